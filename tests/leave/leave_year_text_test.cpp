#include "leave/leave_year_text.h"

#include "platform/db/query.h"
#include "platform/error.h"

#include <QHash>
#include "support/money_literal.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::common;
using velto::test::money;

namespace {

class EmployeeRow : public db::Record {
public:
    QHash<QString, db::Value> fields;
    db::Value value(const QString& column) const override { return fields.value(column.toUpper()); }
};

} // namespace

TEST(FinancialMonthNo, MonthOfLeaveYear)
{
    const struct {
        const char* period;
        int startYear;
        int startMonth;
        const char* expected;
    } cases[] = {
        {"202403", 2023, 4, "12"}, {"202404", 2023, 4, "0"},  {"202304", 2023, 4, "01"},
        {"202303", 2023, 4, "0"},  {"202312", 2023, 4, "09"}, {"202401", 2023, 4, "10"},
        {"202401", 2024, 1, "01"}, {"202412", 2024, 1, "12"}, {"199901", 2024, 1, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinancialMonthNo(QString::fromLatin1(c.period), c.startYear, c.startMonth, "A"),
                  QString::fromLatin1(c.expected))
            << c.period;
    EXPECT_THROW(FinancialMonthNo("20AB03", 2023, 4), InputError);
    // Month 13 or 00 is no period, not the next or previous year's month.
    for (const char* bad : {"202313", "202400", "2024", "2024033", "2024-3"})
        EXPECT_THROW(FinancialMonthNo(QString::fromLatin1(bad), 2023, 4), InputError) << bad;
}

TEST(LeaveYearForDate, ByPeriodAndByDate)
{
    const QDate april15(2019, 4, 15);
    EXPECT_EQ(LeaveYearForDate("202402", false, april15, QDate()), "2023");
    EXPECT_EQ(LeaveYearForDate("202405", false, april15, QDate()), "2024");
    EXPECT_EQ(LeaveYearForDate("202404", false, april15, QDate()), "2024");
    EXPECT_EQ(LeaveYearForDate("201902", false, april15, QDate()), "2019"); // start year itself
    EXPECT_EQ(LeaveYearForDate("202402", false, QDate(2019, 1, 15), QDate()), "2024");
    EXPECT_EQ(LeaveYearForDate("202412", false, QDate(2019, 1, 15), QDate()), "2024");
    // With the date: a date after the start day in the start month counts
    // as the next month.
    EXPECT_EQ(LeaveYearForDate("199901", true, april15, QDate(2024, 4, 20)), "2024");
    EXPECT_EQ(LeaveYearForDate("199901", true, april15, QDate(2024, 4, 10)), "2024");
    EXPECT_EQ(LeaveYearForDate("199901", true, april15, QDate(2024, 3, 10)), "2023");
    EXPECT_EQ(LeaveYearForDate("199901", true, QDate(2019, 12, 15), QDate(2024, 12, 31)), "2024");
    // The period is read only without the date, and then it must be one.
    EXPECT_EQ(LeaveYearForDate(QString(), true, april15, QDate(2024, 3, 10)), "2023");
    EXPECT_THROW(LeaveYearForDate("202413", false, april15, QDate()), InputError);
    EXPECT_THROW(LeaveYearForDate("202400", false, april15, QDate()), InputError);
}

TEST(LeaveServiceStart, ChangeDateUnlessOldScheme)
{
    const QDate hired(2015, 6, 1);
    const QDate changed(2020, 1, 1);
    EXPECT_EQ(LeaveServiceStart(changed, "", hired), changed);
    EXPECT_EQ(LeaveServiceStart(changed, "OLD1", hired), hired);
    EXPECT_EQ(LeaveServiceStart(QDate(), "", hired), hired);

    EmployeeRow row;
    row.fields["HIRED_DATE"] = hired;
    row.fields["CHANGE_DATE"] = changed;
    EXPECT_EQ(LeaveServiceStart(row), changed);
    row.fields["OLD_LVSCHEME"] = QStringLiteral("SCHEME-A");
    EXPECT_EQ(LeaveServiceStart(row), hired);
    row.fields["OLD_LVSCHEME"] = db::Value();
    row.fields["CHANGE_DATE"] = db::Value();
    EXPECT_EQ(LeaveServiceStart(row), hired);
}

TEST(YearsToYearMonthText, Texts)
{
    const struct {
        const char* years;
        const char* text;
    } cases[] = {
        {"2.5", "2 year 6 month "},  {"0.25", "3 month "},    {"0", "0 month "},
        {"-0.5", "-6 month "},       {"0.99", "12 month "},   {"1.08", "1 year 1 month "},
        {"-2.5", "-2 year 6 month "}, {"10", "10 year 0 month "}, {"0.004", "0 month "},
        {"0.0449", "0 month "},      // taken as 0.04 first: 0.48 of a month
        {"0.0451", "1 month "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YearsToYearMonthText(money(c.years)), QString::fromLatin1(c.text)) << c.years;
}
