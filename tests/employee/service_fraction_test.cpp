#include "common/values/service_fraction.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::common;

TEST(ServiceFraction, ModesAndCutOff)
{
    struct Case {
        const char* mode;
        bool prorate;
        QDate start;
        QDate termination;
        int cutOff;
        double years;
    };
    const Case cases[] = {
        // Hired in April: April to December are 9 months.
        {"MTH", false, QDate(2024, 4, 10), {}, 0, 9 / 12.0},
        // A start after the cut-off day does not count its month.
        {"MTH", false, QDate(2024, 4, 20), {}, 15, 8 / 12.0},
        {"MTH", false, QDate(2024, 4, 20), {}, 50, 8 / 12.0},
        // Leaving on or before the cut-off does not count the last month.
        {"MTH", false, QDate(2024, 1, 1), QDate(2024, 6, 10), 15, 5 / 12.0},
        // Prorated from 1 January for an earlier hire.
        {"MTH", true, QDate(2019, 8, 1), QDate(2024, 3, 31), 0, 3 / 12.0},
        {"MTH", false, QDate(2025, 3, 1), {}, 0, 0},
        {"DAY", true, QDate(2024, 7, 1), {}, 0, 184 / 366.0},
        {"DAY", true, QDate(2023, 7, 1), QDate(2025, 1, 31), 0, 31 / 365.0},
        {"", false, QDate(2023, 3, 1), {}, 0, 15 / 12.0},
    };
    for (const Case& c : cases) {
        ServiceInput in;
        in.start = c.start;
        in.termination = c.termination;
        in.cutOffDay = c.cutOff;
        const QString period = c.termination.isValid() && c.termination.year() == 2025 ? "202501" : "202405";
        EXPECT_DOUBLE_EQ(ServiceFraction(period, c.mode, c.prorate, in), c.years) << c.mode << " " << c.start.toString().toStdString();
    }
    ServiceInput set;
    set.start = QDate(2024, 2, 1);
    set.setupEndDate = QDate(2024, 12, 31);
    EXPECT_DOUBLE_EQ(ServiceFraction("202405", "SET", false, set), 11);
    EXPECT_DOUBLE_EQ(ServiceFraction("", "MTH", false, set), 0);
    ServiceInput confirm;
    confirm.start = QDate(2024, 1, 1);
    confirm.confirmOnDate = true;
    EXPECT_DOUBLE_EQ(ServiceFraction("202405", "DAY", false, confirm), 366 / 365.0);
    EXPECT_EQ(ServiceStartField("", "DOB", ""), "HIRED_DATE");
    EXPECT_EQ(ServiceStartField("CUSTOM", "X", "DOB"), "DOB");
    EXPECT_EQ(ServiceStartField("CUSTOM", "CONFIRM_ON_DATE", ""), "CONFIRM_ON_DATE");
    EXPECT_EQ(ServiceStartField("CUSTOM", "X", ""), "HIRED_DATE");
}

TEST(ServiceFraction, MedicalProration)
{
    const Money max = Money::fromUnits(500);
    EXPECT_EQ(ProrateMedicalMaximum(max, 7 / 12.0, "T").toString(4), "291.6667");
    EXPECT_EQ(ProrateMedicalMaximum(max, 7 / 12.0, "S").toString(4), "291.6700");
    EXPECT_EQ(ProrateMedicalMaximum(max, 7 / 12.0, "C").toString(4), "292.0000");
    EXPECT_EQ(ProrateMedicalMaximum(max, 0.5, "C").toString(4), "250.0000");
    EXPECT_EQ(ProrateMedicalMaximum(max, 7 / 12.0, "N"), max);
    EXPECT_EQ(ProrateMedicalMaximum(max, 1.2, "T"), max);
}

TEST(ServiceYears, AnniversariesAndText)
{
    EXPECT_EQ(PrevServiceYearEnd(QDate(2020, 3, 15), QDate(2024, 5, 1)), QDate(2024, 3, 14));
    EXPECT_EQ(PrevServiceYearEnd(QDate(2020, 3, 15), QDate(2024, 3, 14)), QDate(2023, 3, 14));
    EXPECT_EQ(PrevServiceYearEnd(QDate(2024, 6, 1), QDate(2024, 5, 1)), QDate(2024, 5, 31));
    EXPECT_DOUBLE_EQ(ServiceYearsExact(QDate(2020, 3, 15), QDate(2024, 3, 24)), 4 + 10 / 366.0);
    EXPECT_DOUBLE_EQ(ServiceYearsExact(QDate(2022, 1, 1), QDate(2023, 1, 10)), 1 + 10 / 365.0);
    EXPECT_EQ(YearsBetweenText(QDate(2023, 1, 1), QDate(2024, 7, 2)), "1.50");
    EXPECT_EQ(YearsBetweenText(QDate(2024, 1, 1), QDate(2023, 1, 1)), "0.00");
    EXPECT_EQ(YearsBetweenText(QDate(), QDate(2023, 1, 1)), "0.00");
}
