// Pay-group period tests and the CPF status letter, on both engines.
#include "common/records/pay_group_period.h"
#include "map_record.h"
#include "platform/db/table.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

class PayGroupPeriodTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        setup::registerTables();
        createTables({"PGRP_TRX"});
        // Pay group M1: calendar months of 2024 with the 15th as mid date;
        // pay group NOMID: June 2024 without a mid date.
        for (int m = 1; m <= 12; ++m) {
            const QDate start(2024, m, 1);
            addPeriod(QStringLiteral("M1"), start, start.addDays(14), start.addMonths(1).addDays(-1));
        }
        addPeriod(QStringLiteral("NOMID"), QDate(2024, 6, 1), QDate(), QDate(2024, 6, 30));
    }

    void addPeriod(const QString& group, QDate start, QDate mid, QDate end)
    {
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, START_DATE, MID_DATE, END_DATE) "
                                      "VALUES (:G, :Y, :P, :S, :M, :E)"),
                       {{QStringLiteral("G"), group},
                        {QStringLiteral("Y"), start.year()},
                        {QStringLiteral("P"), start.toString(QStringLiteral("yyyyMM"))},
                        {QStringLiteral("S"), start},
                        {QStringLiteral("M"), mid},
                        {QStringLiteral("E"), end}});
    }

    struct Recording : common::EmptyPayRecords {
        QStringList written;
        void write(db::Database&, const QString& empNo, const QString& period) override
        {
            written << empNo + QLatin1Char(':') + period;
        }
    };
};

TEST_P(PayGroupPeriodTest, CpfStatusLetters)
{
    struct Case {
        const char* name;
        const char* group;
        QDate hired, termination, lastPay;
        QDate inc;
        const char* override;
        const char* mode;
        const char* status;
        bool emptyRecords;
    };
    // The period is June 2024: p = 1 June, m = 15 June, q = 30 June; the
    // previous period is May.
    const Case cases[] = {
        {"no period row", "NONE", QDate(2020, 1, 1), {}, {}, {}, "", "", "F", false},
        {"hired and gone in the period", "M1", QDate(2024, 6, 3), QDate(2024, 6, 20), QDate(2024, 6, 20), {}, "", "",
         "O", false},
        {"hired and gone in the previous period", "M1", QDate(2024, 5, 3), QDate(2024, 5, 20), QDate(2024, 5, 20), {},
         "", "", "S", true},
        {"override within the period", "M1", QDate(2010, 1, 1), {}, {}, QDate(2024, 6, 9), "L", "", "L", false},
        {"override outside the period", "M1", QDate(2010, 1, 1), {}, {}, QDate(2024, 7, 9), "L", "", "E", false},
        {"override letter not allowed", "M1", QDate(2010, 1, 1), {}, {}, QDate(2024, 6, 9), "O", "", "E", false},
        {"employed", "M1", QDate(2010, 1, 1), {}, {}, {}, "", "", "E", false},
        {"terminated after the period", "M1", QDate(2010, 1, 1), QDate(2024, 8, 1), {}, {}, "", "", "E", false},
        {"hired in the period", "M1", QDate(2024, 6, 10), {}, {}, {}, "", "", "N", false},
        {"leaving after the mid date", "M1", QDate(2010, 1, 1), QDate(2024, 6, 20), {}, {}, "", "", "L", false},
        {"leaving before the mid date", "M1", QDate(2010, 1, 1), QDate(2024, 6, 10), {}, {}, "", "", "L", false},
        {"gone before the period", "M1", QDate(2010, 1, 1), QDate(2024, 5, 10), {}, {}, "", "", "F", false},
        {"no mid date: a termination before p leaves", "NOMID", QDate(2010, 1, 1), QDate(2024, 4, 10), {}, {}, "",
         "", "L", false},
        {"paid, terminating after the period, hired in it", "M1", QDate(2024, 6, 2), QDate(2024, 9, 1),
         QDate(2024, 6, 30), {}, "", "", "N", false},
        {"paid, terminating after the period", "M1", QDate(2010, 1, 1), QDate(2024, 9, 1), QDate(2024, 6, 30), {},
         "", "", "E", false},
        {"scan: gone and last paid this period", "M1", QDate(2010, 1, 1), QDate(2024, 6, 20), QDate(2024, 6, 30), {},
         "", "", "Z", false},
        {"scan: gone last period, paid now", "M1", QDate(2010, 1, 1), QDate(2024, 5, 20), QDate(2024, 6, 30), {}, "",
         "", "N", false},
        {"scan: the same for the bank file", "M1", QDate(2010, 1, 1), QDate(2024, 5, 20), QDate(2024, 6, 30), {}, "",
         "L", "L", false},
        {"scan: gone two periods ago, paid last period", "M1", QDate(2010, 1, 1), QDate(2024, 4, 20),
         QDate(2024, 5, 31), {}, "", "", "L", true},
        {"scan: paid long ago", "M1", QDate(2010, 1, 1), QDate(2024, 2, 20), QDate(2024, 3, 31), {}, "", "", "F",
         false},
        {"scan: gone this period, paid later", "M1", QDate(2010, 1, 1), QDate(2024, 6, 20), QDate(2024, 7, 31), {},
         "", "", "L", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapRecord emp{{QStringLiteral("EMP_NO"), QStringLiteral("E1")},
                      {QStringLiteral("PAY_GROUP"), QLatin1String(c.group)},
                      {QStringLiteral("HIRED_DATE"), c.hired},
                      {QStringLiteral("TERMINATION_DATE"), c.termination},
                      {QStringLiteral("LAST_PAYMENT_DATE"), c.lastPay},
                      {QStringLiteral("INC_DATE"), c.inc},
                      {QStringLiteral("IS_SOCSO_OLD"), QLatin1String(c.override)},
                      {QStringLiteral("FUND_LEVY"), QStringLiteral("SC")}};
        ui::ScriptedPrompt prompt;
        Recording records;
        EXPECT_EQ(common::CpfEmployeeStatus(db(), emp, QStringLiteral("202406"), QLatin1String(c.mode), prompt, &records),
                  QLatin1String(c.status));
        EXPECT_EQ(records.written,
                  c.emptyRecords ? QStringList{QStringLiteral("E1:202406")} : QStringList());
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_P(PayGroupPeriodTest, PermanentResidenceApprovedInThePeriodIsNew)
{
    MapRecord emp{{QStringLiteral("EMP_NO"), QStringLiteral("E2")},
                  {QStringLiteral("PAY_GROUP"), QStringLiteral("M1")},
                  {QStringLiteral("HIRED_DATE"), QDate(2010, 1, 1)},
                  {QStringLiteral("TERMINATION_DATE"), QDate(2024, 6, 20)},
                  {QStringLiteral("LAST_PAYMENT_DATE"), QDate(2024, 6, 30)},
                  {QStringLiteral("FUND_LEVY"), QStringLiteral("PR")},
                  {QStringLiteral("PR_APPROVE_DATE"), QDate(2024, 6, 5)}};
    ui::ScriptedPrompt prompt;
    EXPECT_EQ(common::CpfEmployeeStatus(db(), emp, QStringLiteral("202406"), QString(), prompt, nullptr),
              QStringLiteral("N"));
    // A last payment outside every period of the group is reported.
    emp.set(QStringLiteral("FUND_LEVY"), QStringLiteral("SC"));
    emp.set(QStringLiteral("LAST_PAYMENT_DATE"), QDate(2025, 3, 31));
    EXPECT_EQ(common::CpfEmployeeStatus(db(), emp, QStringLiteral("202406"), QString(), prompt, nullptr),
              QStringLiteral("F"));
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("Pay Group not found - Employee : E2 Last Payment Date 31/03/2025")});
}

TEST_P(PayGroupPeriodTest, PeriodTests)
{
    MapRecord emp{{QStringLiteral("PAY_GROUP"), QStringLiteral("M1")},
                  {QStringLiteral("HIRED_DATE"), QDate(2024, 6, 10)},
                  {QStringLiteral("TERMINATION_DATE"), QDate(2024, 6, 30)}};
    // Terminated on the period's last day: outside it.
    EXPECT_FALSE(common::EmployeeWithinPeriod(&db(), emp, QStringLiteral("202406")));
    EXPECT_TRUE(common::EmployeeWithinPeriod(&db(), emp, QStringLiteral("202405")) == false);   // hired after May
    emp.set(QStringLiteral("TERMINATION_DATE"), QDate(2024, 7, 1));
    EXPECT_TRUE(common::EmployeeWithinPeriod(&db(), emp, QStringLiteral("202406")));
    EXPECT_TRUE(common::EmployeeWithinPeriod(&db(), emp, QStringLiteral("202501")));   // no row for the period
    EXPECT_TRUE(common::EmployeeWithinPeriod(nullptr, emp, QStringLiteral("202405")));

    // Active in the year: last payment not before the first period's start.
    emp.set(QStringLiteral("LAST_PAYMENT_DATE"), QDate(2023, 12, 31));
    EXPECT_FALSE(common::EmployeeActiveInYear(&db(), emp, QStringLiteral("2024")));
    emp.set(QStringLiteral("LAST_PAYMENT_DATE"), QDate(2024, 1, 1));
    EXPECT_TRUE(common::EmployeeActiveInYear(&db(), emp, QStringLiteral("2024")));
    emp.set(QStringLiteral("LAST_PAYMENT_DATE"), QDate(2023, 12, 31));
    EXPECT_TRUE(common::EmployeeActiveInYear(&db(), emp, QStringLiteral("2023")));   // no period row
    EXPECT_TRUE(common::EmployeeActiveInYear(nullptr, emp, QStringLiteral("2024")));

    db::Table ranges(db(), QStringLiteral("PGRP_TRX"));
    ranges.open();
    EXPECT_TRUE(common::PeriodWithinTableRanges(ranges, QStringLiteral("202403")));
    EXPECT_FALSE(common::PeriodWithinTableRanges(ranges, QStringLiteral("202501")));
}

TEST_P(PayGroupPeriodTest, PayGroupPeriodDefinedByWeekOrPeriod)
{
    const auto week = [&](int n, QDate start, QDate end) {
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, TOTAL, START_DATE, END_DATE) "
                                      "VALUES ('WEEKLY', 2024, :P, :T, :S, :E)"),
                       {{QStringLiteral("P"), n > 0 ? QStringLiteral("202406") : QStringLiteral("202407")},
                        {QStringLiteral("T"), double(n > 0 ? n : -n)},
                        {QStringLiteral("S"), start},
                        {QStringLiteral("E"), end}});
    };
    // June: weeks 1 and 2 complete, week 3 without its end date.
    week(1, QDate(2024, 6, 1), QDate(2024, 6, 7));
    week(2, QDate(2024, 6, 8), QDate(2024, 6, 14));
    week(3, QDate(2024, 6, 15), QDate());
    // July: one row without dates.
    week(-1, QDate(), QDate());
    struct Case {
        const char* group;
        const char* period;
        const char* cycle;
        bool defined;
    };
    const Case cases[] = {
        {"WEEKLY", "202406", "3", true},   {"WEEKLY", "202406", "1", true},  {"WEEKLY", "202406", "E", true},
        {"WEEKLY", "202407", "2", false},  {"WEEKLY", "202407", "E", true},  {"WEEKLY", "202408", "E", false},
        {"M1", "202406", "2", true},       {"M1", "202501", "2", false},     {"M1", "202406", "E", true},
        {"M1", "202501", "M", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.period + " " + c.cycle);
        EXPECT_EQ(common::PayGroupPeriodDefined(db(), QLatin1String(c.group), QLatin1String(c.period),
                                                QLatin1String(c.cycle)),
                  c.defined);
    }
    // Week 1 only counts for cycle "1" when it is complete.
    db::Query::run(db(), QStringLiteral("UPDATE PGRP_TRX SET END_DATE = NULL WHERE PAY_GROUP = 'WEEKLY' AND TOTAL = 1"));
    EXPECT_FALSE(common::PayGroupPeriodDefined(db(), QStringLiteral("WEEKLY"), QStringLiteral("202406"), QStringLiteral("1")));
    EXPECT_TRUE(common::PayGroupPeriodDefined(db(), QStringLiteral("WEEKLY"), QStringLiteral("202406"), QStringLiteral("2")));
}

TEST(PayTypeName, Labels)
{
    const std::pair<const char*, const char*> cases[] = {
        {"SE", "SE-Mthly Rated-Non OT"},   {"SN", "SN-Mthly Rated-Subj OT"},
        {"D1", "D1- Daily Rated Type1 D1"}, {"D6", "D6- Daily Rated Type6 D6"},
        {"D8", "D8- Daily Rated Type8 D8"}, {"D9", ""},
        {"HR1", "HR1-Hourly Rated Type1 HR1"}, {"HR2", "HR2-Hourly Rated Type2"},
        {"HR5", "HR5-Hourly Rated Type5"},  {"HR6", ""},
        {"D1W", "Daily Rated Paid Weekly"}, {"HRW", "Hourly Rated Paid Weekly"},
        {"XX", ""},                         {"", ""},
    };
    for (const auto& [code, label] : cases)
        EXPECT_EQ(common::PayTypeName(QLatin1String(code)), QLatin1String(label)) << code;
}

VELTO_DB_TEST_SUITE(PayGroupPeriodTest);

} // namespace
} // namespace velto::test
