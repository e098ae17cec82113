#include "statutory/cpf_limits.h"

#include "platform/error.h"

#include "money_text.h"

#include <gtest/gtest.h>

namespace velto::statutory {
namespace {

using testing::m;

struct LimitCase {
    const char* period;
    const char* key;
    const char* expected;
};

TEST(CpfLimits, TableByPeriodAndKey)
{
    const LimitCase cases[] = {
        // Monthly ordinary-wage ceiling, every step of it.
        {"200312", "OWLIMIT", "6000"},   {"200401", "OWLIMIT", "5500"},   {"200512", "OWLIMIT", "5000"},
        {"200601", "OWLIMIT", "4500"},   {"201108", "OWLIMIT", "4500"},   {"201109", "OWLIMIT", "5000"},
        {"201512", "OWLIMIT", "5000"},   {"201601", "OWLIMIT", "6000"},   {"202308", "OWLIMIT", "6000"},
        {"202309", "OWLIMIT", "6300"},   {"202312", "OWLIMIT", "6300"},   {"202401", "OWLIMIT", "6800"},
        {"202412", "OWLIMIT", "6800"},   {"202501", "OWLIMIT", "7400"},   {"202512", "OWLIMIT", "7400"},
        {"202601", "OWLIMIT", "8000"},   {"202612", "OWLIMIT", "8000"},   {"203001", "OWLIMIT", "8000"},
        {"209912", "OWLIMIT", "8000"},   {"210001", "OWLIMIT", "6000"},
        // Government scheme ceiling.
        {"200312", "OWLIMITGOV", "7000"}, {"200406", "OWLIMITGOV", "6000"}, {"200501", "OWLIMITGOV", "5500"},
        {"201012", "OWLIMITGOV", "5000"}, {"201110", "OWLIMITGOV", "5500"}, {"201512", "OWLIMITGOV", "5500"},
        {"201601", "OWLIMITGOV", "8000"},
        // Yearly ordinary-wage ceiling: 2011's last four months have their own.
        {"200312", "OW", "72000"},  {"200412", "OW", "66000"},  {"200501", "OW", "60000"}, {"201108", "OW", "54000"},
        {"201112", "OW", "23333"},  {"201201", "OW", "60000"},  {"202212", "OW", "72000"}, {"202301", "OW", "73200"},
        {"202412", "OW", "81600"},  {"202506", "OW", "88800"},  {"202601", "OW", "96000"},
        // Yearly ceiling of ordinary and additional wages.
        {"200312", "OWAW", "100000"}, {"200401", "OWAW", "93500"}, {"200512", "OWAW", "85000"},
        {"201108", "OWAW", "76500"},  {"201109", "OWAW", "79333"}, {"201512", "OWAW", "85000"},
        {"201601", "OWAW", "102000"}, {"202612", "OWAW", "102000"},
        // The old percentage cap, a plain amount.
        {"200312", "PERCENT", "40"}, {"200401", "PERCENT", "33"}, {"200412", "PERCENT", "33"}, {"200501", "PERCENT", "30"},
        {"202601", "PERCENT", "30"},
        // Not a period: no limit.
        {"", "OWLIMIT", "0"}, {"2026", "OWLIMIT", "0"}, {"20260A", "OWAW", "0"},
    };
    for (const LimitCase& c : cases)
        EXPECT_EQ(GetCpfLimit(QString::fromLatin1(c.period), QString::fromLatin1(c.key)), m(c.expected))
            << c.period << " " << c.key;
}

TEST(CpfLimits, YearlyCeilingOf2011KeepsTheOldFigureForEarlierLeavers)
{
    const QString p = QStringLiteral("201110");
    // Left with a last payment in August: the old ceiling.
    EXPECT_EQ(GetCpfLimit(p, QStringLiteral("OWAW"), {QDate(2011, 8, 31), QDate(2011, 8, 31)}), m("76500"));
    // Last payment in September, or no termination, or no last payment date.
    EXPECT_EQ(GetCpfLimit(p, QStringLiteral("OWAW"), {QDate(2011, 8, 31), QDate(2011, 9, 1)}), m("79333"));
    EXPECT_EQ(GetCpfLimit(p, QStringLiteral("OWAW"), {QDate(), QDate(2011, 8, 31)}), m("79333"));
    EXPECT_EQ(GetCpfLimit(p, QStringLiteral("OWAW"), {QDate(2011, 8, 31), QDate()}), m("79333"));
    // Outside the four months the employee does not matter.
    EXPECT_EQ(GetCpfLimit(QStringLiteral("201201"), QStringLiteral("OWAW"), {QDate(2011, 8, 31), QDate(2011, 8, 31)}), m("85000"));
}

TEST(CpfLimits, UnknownKeyIsRefusedWithItsName)
{
    for (const char* key : {"owlimit", "OWLIMIT ", "", "AW"}) {
        try {
            GetCpfLimit(QStringLiteral("202601"), QString::fromLatin1(key));
            FAIL() << "no error for " << key;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid Parameter : ") + QString::fromLatin1(key));
        }
    }
}

TEST(CpfLimits, CapOrdinaryWage)
{
    struct Case { const char* period; const char* amount; const char* expected; } cases[] = {
        {"202601", "8500", "8000"}, {"202601", "8000", "8000"}, {"202601", "7999.99", "7999.99"},
        {"202308", "6500", "6000"}, {"202309", "6500", "6300"}, {"202512", "7400.01", "7400"},
        {"202601", "-100", "-100"}, {"202601", "0", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapOrdinaryWage(QString::fromLatin1(c.period), m(c.amount)), m(c.expected)) << c.period << " " << c.amount;
}

TEST(CpfLimits, ProjectionOf2023CapsEachMonthAtItsOwnCeiling)
{
    // September to December at 6,300.
    EXPECT_EQ(ProjectCappedOw2023(8, m("7000"), m("0")), m("25200"));
    // August at 6,000 and the four months after at 6,300.
    EXPECT_EQ(ProjectCappedOw2023(7, m("6500"), m("500")), m("31200"));
    // Below the ceiling the amounts count as they are.
    EXPECT_EQ(ProjectCappedOw2023(9, m("4000"), m("250.50")), m("12751.50"));
    EXPECT_EQ(ProjectCappedOw2023(0, m("6100"), m("0")), m("6000") .mul(qint64(8)) + m("24400"));
    EXPECT_EQ(ProjectCappedOw2023(12, m("7000"), m("0")), Money());
    EXPECT_EQ(ProjectCappedOw2023(13, m("7000"), m("0")), Money());
}

} // namespace
} // namespace velto::statutory
