// Service length and age.
#include "common/session/customer_profile.h"
#include "common/values/service_length.h"
#include "map_record.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using common::LeaveServiceYears;
using common::ServiceLengthText;
using common::ServiceYearsAtPeriod;

TEST(ServiceYearsAtPeriod, MonthsCountedBothEndsRoundedTwice)
{
    struct Case {
        const char* period;
        QDate start;
        qint64 cents;
    };
    const Case cases[] = {
        {"202412", QDate(2024, 1, 15), 100},   {"202401", QDate(2024, 1, 31), 8},
        {"202401", QDate(), 0},                {"202401", QDate(1899, 12, 30), 0},
        {"202512", QDate(1990, 3, 1), 3583},   // 430 months: the age of the login refresh
        {"202406", QDate(2024, 1, 1), 50},     {"202402", QDate(2024, 1, 1), 17},   // 0.1667 -> 0.17
        {"202403", QDate(2024, 1, 1), 25},     {"202312", QDate(2024, 2, 1), -8},   // before the start
        {"202404", QDate(2024, 1, 1), 33},     // 0.3333
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(ServiceYearsAtPeriod(QLatin1String(c.period), c.start), Money::fromCents(c.cents));
    }
}

TEST(ServiceLengthText, ServiceWithCutOffAndAge)
{
    struct Case {
        const char* kind;
        QDate hired;
        QDate dob;
        const char* period;
        int cutOff;
        const char* text;
    };
    const Case cases[] = {
        {"SERVICE", QDate(2023, 3, 20), QDate(), "202412", 15, "1 year 9 month "},
        {"SERVICE", QDate(2023, 3, 20), QDate(), "202412", 0, "1 year 10 month "},
        {"SERVICE", QDate(2023, 3, 15), QDate(), "202412", 15, "1 year 10 month "},
        {"SERVICE", QDate(2024, 12, 20), QDate(), "202412", 15, "0 month "},   // own month after the cut-off
        {"SERVICE", QDate(2024, 12, 2), QDate(), "202412", 15, "1 month "},
        {"SERVICE", QDate(2025, 2, 1), QDate(), "202412", 0, "-1 month "},
        {"SERVICE", QDate(2012, 1, 1), QDate(), "202412", 0, "13 year 0 month "},
        {"AGE", QDate(), QDate(1990, 3, 9), "202512", 15, "35 year 10 month "},   // 35.83
        {"AGE", QDate(), QDate(), "202512", 0, ""},
        {"AGE", QDate(), QDate(2025, 12, 1), "202512", 0, "1 month "},
        {"AGE", QDate(), QDate(2026, 1, 1), "202512", 0, "-0 month "},
        {"OTHER", QDate(2020, 1, 1), QDate(1990, 1, 1), "202512", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.period + " " + c.hired.toString().toStdString());
        MapRecord emp{{QStringLiteral("HIRED_DATE"), c.hired}, {QStringLiteral("DOB"), c.dob}};
        EXPECT_EQ(ServiceLengthText(emp, QLatin1String(c.kind), QLatin1String(c.period), c.cutOff),
                  QString::fromUtf8(c.text));
    }
}

TEST(LeaveServiceYears, ModesStartFieldsAndTermination)
{
    common::CustomerProfile standard;
    struct Case {
        const char* name;
        const char* choice;
        const char* mode;
        bool yearStart;
        QDate hired;
        QDate original;
        QDate termination;
        int cutOff;
        const char* period;
        double years;
    };
    const Case cases[] = {
        {"MTH hire after cut-off", "", "MTH", false, QDate(2024, 3, 16), {}, {}, 15, "202406", 0.75},
        {"MTH hire on cut-off", "", "MTH", false, QDate(2024, 3, 15), {}, {}, 15, "202406", 10 / 12.0},
        {"MTH cut-off 50", "", "MTH", false, QDate(2024, 3, 16), {}, {}, 50, "202406", 0.75},
        {"MTH no cut-off", "", "MTH", false, QDate(2024, 3, 16), {}, {}, 20, "202406", 10 / 12.0},
        {"MTH year start", "", "MTH", true, QDate(2019, 7, 1), {}, {}, 15, "202406", 1.0},
        {"MTH terminated 10 June", "", "MTH", false, QDate(2019, 7, 1), {}, QDate(2024, 6, 10), 15, "202406",
         (2024 * 12 + 5 - (2019 * 12 + 7) + 1) / 12.0},
        {"MTH termination after period", "", "MTH", true, QDate(2019, 7, 1), {}, QDate(2024, 9, 30), 15, "202406",
         1.0},
        {"DAY leap year, year start", "", "DAY", true, QDate(2019, 7, 1), {}, {}, 0, "202403", 1.0},
        {"DAY plain year", "", "DAY", false, QDate(2023, 7, 2), {}, {}, 0, "202303", 183 / 365.0},
        {"DAY terminated", "", "DAY", false, QDate(2025, 1, 1), {}, QDate(2025, 1, 31), 0, "202501", 31 / 365.0},
        {"up to period", "", "", false, QDate(2023, 3, 10), {}, {}, 15, "202412", 22 / 12.0},
        {"up to period, start month never counts", "", "", false, QDate(2023, 3, 1), {}, {}, 20, "202412",
         21 / 12.0},
        {"up to period, no cut-off stored", "", "", false, QDate(2023, 3, 1), {}, {}, 0, "202412", 22 / 12.0},
        {"original hire date", "ORIGINAL_HIRED_DATE", "", false, QDate(2023, 3, 1), QDate(2020, 3, 1), {}, 0,
         "202412", 58 / 12.0},
        {"termination before start", "", "", false, QDate(2024, 5, 1), {}, QDate(2024, 1, 31), 15, "202412", 0},
        {"MTH termination before start", "", "MTH", false, QDate(2024, 5, 1), {}, QDate(2024, 1, 31), 15,
         "202412", 0},
        {"empty period", "", "MTH", false, QDate(2024, 5, 1), {}, {}, 15, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapRecord emp{{QStringLiteral("HIRED_DATE"), c.hired},
                      {QStringLiteral("ORIGINAL_HIRED_DATE"), c.original},
                      {QStringLiteral("TERMINATION_DATE"), c.termination}};
        EXPECT_DOUBLE_EQ(LeaveServiceYears(QLatin1String(c.choice), QLatin1String(c.period), QLatin1String(c.mode),
                                           c.yearStart, emp, c.cutOff, standard),
                         c.years);
    }
}

TEST(LeaveServiceYears, CustomerStartFieldAndLeapYearRule)
{
    MapRecord emp{{QStringLiteral("HIRED_DATE"), QDate(2024, 1, 1)},
                  {QStringLiteral("DOB"), QDate(2023, 1, 1)},
                  {QStringLiteral("CONFIRM_ON_DATE"), QDate(2024, 7, 1)}};
    common::CustomerProfile dob({.customerId = QStringLiteral("DOB")});
    common::CustomerProfile confirm({.customerId = QStringLiteral("CONFIRM_ON_DATE")});
    common::CustomerProfile standard;
    // "CUSTOM" picks the customer's field; other customers keep HIRED_DATE.
    EXPECT_DOUBLE_EQ(LeaveServiceYears(QStringLiteral("CUSTOM"), QStringLiteral("202412"), QString(), false, emp, 0, dob),
                     24 / 12.0);
    EXPECT_DOUBLE_EQ(LeaveServiceYears(QStringLiteral("CUSTOM"), QStringLiteral("202412"), QString(), false, emp, 0,
                                       standard),
                     12 / 12.0);
    // Days in a leap year: 366 for everybody but CONFIRM_ON_DATE customers.
    EXPECT_DOUBLE_EQ(LeaveServiceYears(QStringLiteral("CUSTOM"), QStringLiteral("202412"), QStringLiteral("DAY"), false,
                                       emp, 0, confirm),
                     184 / 365.0);
    EXPECT_DOUBLE_EQ(LeaveServiceYears(QString(), QStringLiteral("202412"), QStringLiteral("DAY"), false, emp, 0,
                                       standard),
                     1.0);
}

} // namespace
} // namespace velto::test
