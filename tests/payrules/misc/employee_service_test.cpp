// The date tests shared by leave entitlement and the MSO listing.

#include "payrules/employee_service.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace velto::payrules;

namespace {

TEST(DateTests, BoundsAndEmptyText)
{
    const QDate lo(2024, 1, 1), hi(2024, 1, 31);
    struct Case {
        QDate date;
        bool within;
    } cases[] = {{lo, true}, {hi, true}, {QDate(2024, 1, 15), true}, {QDate(2023, 12, 31), false}, {QDate(2024, 2, 1), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DateWithinRange(c.date, lo, hi), c.within);
    }
    EXPECT_FALSE(DateIsLater(lo, lo));
    EXPECT_FALSE(DateIsEarlier(lo, lo));
    EXPECT_TRUE(DateIsLater(hi, lo));
    EXPECT_TRUE(DateIsEarlier(lo, hi));
    EXPECT_FALSE(DateIsEarlierWhen(QString(), lo, hi));
    EXPECT_TRUE(DateIsEarlierWhen(QStringLiteral("X"), lo, hi));
    EXPECT_FALSE(DateIsEarlierWhen(QStringLiteral("X"), hi, lo));
}

} // namespace
