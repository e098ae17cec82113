// Pay item writers and the employee lookups of a run, on both engines.

#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "payengine/pay_totals.h"
#include "payengine/pay_posting.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace pay_posting_test {

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
QString q(const char* text) { return QString::fromLatin1(text); }

class PayPostingTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        dbupgrade::registerTables();
        createTables({"P_DTRXAW", "P_HTRX", "PGRP_TRX", "ALLOWNCE", "CODE", "PAYPARA1", "EMPLOYEE", "EMPMISC", "FW_LEVY"});
    }

    void item(const char* period, const char* cycle, const char* emp, const char* code, int no, const char* amount,
              const char* rate = "0", const char* freq = "0")
    {
        db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT, RATE, FREQUENCY) "
                               "VALUES (:P, :C, :E, :A, :N, :M, :R, :F)"),
                       {{q("P"), q(period)}, {q("C"), q(cycle)}, {q("E"), q(emp)}, {q("A"), q(code)}, {q("N"), no},
                        {q("M"), m(amount)}, {q("R"), m(rate)}, {q("F"), m(freq)}});
    }

    // "CODE NO AMOUNT RATE FREQUENCY CPF_REF" of the employee's items of a
    // run, in key order.
    QStringList items(const char* period, const char* cycle, const char* emp)
    {
        db::Query r(db(), q("SELECT ALLW_DED_CODE, [NO], AMOUNT, RATE, FREQUENCY, CPF_REF FROM P_DTRXAW "
                            "WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E ORDER BY ALLW_DED_CODE, [NO], RID"));
        r.bind(q("P"), q(period)).bind(q("C"), q(cycle)).bind(q("E"), q(emp));
        QStringList out;
        for (r.open(); !r.eof(); r.next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(r.text(q("ALLW_DED_CODE")))
                       .arg(r.integer(q("NO")))
                       .arg(r.money(q("AMOUNT")).toString(2), r.money(q("RATE")).toString(2),
                            r.money(q("FREQUENCY")).toString(2), r.text(q("CPF_REF")))
                       .trimmed();
        return out;
    }

    void week(const char* group, const char* period, int total, QDate start, QDate end)
    {
        db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, TOTAL, START_DATE, END_DATE) "
                               "VALUES (:G, :Y, :P, :T, :S, :E)"),
                       {{q("G"), q(group)}, {q("Y"), QString::fromLatin1(period).left(4).toInt()}, {q("P"), q(period)},
                        {q("T"), total}, {q("S"), start}, {q("E"), end}});
    }
};

TEST_P(PayPostingTest, WritersFindOrAppendAndKeepTheRowsNumber)
{
    PayPosting posting(db());
    const PayItemScope run{q("202405"), q("E"), q("E1")};
    item("202405", "E", "E1", "TRANS", 7, "100.00", "5.00", "20.00");
    item("202405", "M", "E1", "TRANS", 3, "40.00");

    posting.PostAllowanceDetailAmount(run, m("123.45"), q("TRANS"));     // existing: AMOUNT only
    posting.PostAllowanceDetailAmount(run, m("-50.10"), q("$LOAN"));     // new: NO -9900
    posting.PostAllowanceDetail(run, 12, m("2.5"), m("10.01"), m("25.03"), q("OT15"));   // new: the given NO
    posting.PostAllowanceDetail(run, 99, m("3"), m("10.01"), m("30.03"), q("OT15"));     // existing keeps 12
    posting.PostAllowanceDetail(run, 4, m("1"), m("8.00"), m("8.00"), q("$LOAN"));       // existing keeps -9900

    EXPECT_EQ(items("202405", "E", "E1"), (QStringList{q("$LOAN -9900 8.00 8.00 1.00"), q("OT15 12 30.03 10.01 3.00"),
                                                       q("TRANS 7 123.45 5.00 20.00")}));
    // Another run code of the same employee is a different item.
    EXPECT_EQ(items("202405", "M", "E1"), QStringList{q("TRANS 3 40.00 0.00 0.00")});
}

// The steps' held item rows stand for a read of the table: the row of the
// code held is rewritten by its RID, a code not held is added; a row whose
// RID is not told yet (below 0) or two rows of the code send the writer to
// the table (the first by its NO).
TEST_P(PayPostingTest, HeldItemRowsStandForTheTablesRows)
{
    PayPosting posting(db());
    const PayItemScope run{q("202405"), q("E"), q("E1")};
    item("202405", "E", "E1", "BACK", 0, "10.00");
    item("202405", "E", "E1", "PAIR", 0, "1.00");
    item("202405", "E", "E1", "PAIR", 4, "2.00");
    const qint64 backRid =
        db::Query::scalar(db(), q("SELECT RID FROM P_DTRXAW WHERE ALLW_DED_CODE='BACK'")).asInt();

    const auto held = [](const char* code, int no, qint64 rid) {
        payengine::PayItem r;
        r.code = q(code);
        r.no = no;
        r.rid = rid;
        return r;
    };
    const QList<payengine::PayItem> heldBack{held("BACK", 0, backRid)};
    posting.PostAllowanceDetailAmount(run, m("11.00"), q("BACK"), &heldBack);
    posting.PostAllowanceDetailAmount(run, m("5.00"), q("NEWC"), &heldBack);
    // The store's own new row, its RID still to come: the table has it.
    const QList<payengine::PayItem> placeholder{held("BACK", 0, -1)};
    posting.PostAllowanceDetailAmount(run, m("12.00"), q("BACK"), &placeholder);
    const QList<payengine::PayItem> pair{held("PAIR", 4, 1), held("PAIR", 0, 2)};
    posting.PostAllowanceDetailAmount(run, m("3.00"), q("PAIR"), &pair);

    EXPECT_EQ(items("202405", "E", "E1"),
              (QStringList{q("BACK 0 12.00 0.00 0.00"), q("NEWC -9900 5.00 0.00 0.00"), q("PAIR 0 3.00 0.00 0.00"),
                           q("PAIR 4 2.00 0.00 0.00")}));
}

TEST_P(PayPostingTest, DetailValueAndCommunityFundSum)
{
    PayPosting posting(db());
    item("202405", "E", "E1", "CDAC", 0, "-1.00");
    item("202405", "E", "E1", "MOSQ", 0, "-5.55");
    item("202405", "E", "E1", "EUCF", 0, "-2.05");
    item("202405", "E", "E1", "SINDA", 0, "-3.00");
    item("202405", "E", "E1", "CDACX", 0, "-9.00");   // not a fund code
    item("202405", "E", "E2", "CDAC", 0, "-7.00");    // another employee
    item("202405", "M", "E1", "CDAC", 0, "-0.50");    // another run code
    item("202405", "E", "E1", "NPL", 0, "-123.4567", "61.7284", "2");

    EXPECT_EQ(posting.SumCommunityFundItems({q("202405"), q("E"), q("E1")}), m("-11.60"));
    EXPECT_EQ(posting.SumCommunityFundItems({q("202405"), q("E"), q("E9")}), m("0"));

    EXPECT_EQ(posting.GetAllowanceDetailValue(q("E1"), q("202405"), q("E"), q("NPL"), q("AMOUNT")), m("123.4567"));
    EXPECT_EQ(posting.GetAllowanceDetailValue(q("E1"), q("202405"), q("E"), q("NPL"), q("RATE")), m("61.7284"));
    EXPECT_EQ(posting.GetAllowanceDetailValue(q("E1"), q("202405"), q("E"), q("NPL"), q("frequency")), m("2"));
    EXPECT_EQ(posting.GetAllowanceDetailValue(q("E1"), q("202405"), q("M"), q("NPL"), q("AMOUNT")), m("0"));
    // A column name is an identifier, never SQL.
    EXPECT_THROW(posting.GetAllowanceDetailValue(q("E1"), q("202405"), q("E"), q("NPL"), q("AMOUNT FROM EMPLOYEE --")),
                 Error);
    EXPECT_THROW(posting.GetAllowanceDetailValue(q("E1"), q("202405"), q("E"), q("NPL"), q("NOSUCH")), Error);
}

TEST_P(PayPostingTest, CarryForwardNett)
{
    PayPosting posting(db());
    const PayItemScope may{q("202405"), q("E"), q("E1")};
    // Last period's adjustment is carried with its sign turned; this run's
    // own adjustment and earlier carry-forward go.
    item("202404", "E", "E1", "$ADJU", 0, "120.00");
    item("202405", "E", "E1", "$ADJU", 0, "35.00");
    item("202405", "E", "E1", "$NETT_CF", 0, "9.99");
    item("202405", "E", "E1", "BASIC", 0, "2000.00");
    EXPECT_EQ(posting.CarryForwardNett(may), m("-120.00"));
    EXPECT_EQ(items("202405", "E", "E1"), (QStringList{q("$NETT_CF 0 -120.00 0.00 0.00"), q("BASIC 0 2000.00 0.00 0.00")}));

    // Without an adjustment, last period's end-of-month bank amount; a
    // January run looks at December of the year before.
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BANKAMT) VALUES ('202312', 'E', 'E2', 456.78)"));
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BANKAMT) VALUES ('202312', 'M', 'E2', 111.11)"));
    EXPECT_EQ(posting.CarryForwardNett({q("202401"), q("E"), q("E2")}), m("456.78"));
    EXPECT_EQ(items("202401", "E", "E2"), QStringList{q("$NETT_CF 0 456.78 0.00 0.00")});

    // Nothing to carry: no item remains.
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BANKAMT) VALUES ('202405', 'E', 'E3', 0)"));
    item("202406", "E", "E3", "$NETT_CF", 0, "15.00");
    EXPECT_EQ(posting.CarryForwardNett({q("202406"), q("E"), q("E3")}), m("0"));
    EXPECT_TRUE(items("202406", "E", "E3").isEmpty());
}

TEST_P(PayPostingTest, CpfReferenceOfTheItems)
{
    PayPosting posting(db());
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, SECTION_CODE) VALUES ('E1', 'SEC1'), ('E2', 'SEC2'), ('E3', 'NONE')"));
    db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, CHAR1, CHAR2) VALUES ('E2', 'MIDREF', 'ENDREF'), ('E3', '', '')"));
    for (const char* cycle : {"E", "M"})
        for (const char* emp : {"E1", "E2", "E3"}) {
            item("202405", cycle, emp, "BASIC", 0, "1.00");
            item("202405", cycle, emp, "TRANS", 1, "2.00");
        }

    struct Case { const char* emp; const char* cycle; const char* reference; const char* expected; };
    const Case cases[] = {
        {"E1", "E", "", "SEC1"},            // no EMPMISC row: the section code
        {"E2", "E", "", "ENDREF"},          // CHAR2 outside a mid-month run
        {"E2", "M", "", "MIDREF"},          // CHAR1 in a mid-month run
        {"E1", "M", "CO9", "CO9"},          // a given reference wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.emp) + c.cycle);
        EXPECT_EQ(posting.SetCpfReference({q("202405"), q(c.cycle), q(c.emp)}, q(c.reference)), q(c.expected));
        EXPECT_EQ(items("202405", c.cycle, c.emp),
                  (QStringList{q("BASIC 0 1.00 0.00 0.00 ") + q(c.expected), q("TRANS 1 2.00 0.00 0.00 ") + q(c.expected)}));
    }
    // E3's items have not been touched.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_DTRXAW WHERE CPF_REF = ''")).asInt(), 4);

    try {
        posting.SetCpfReference({q("202405"), q("E"), q("E3")}, QString());
        FAIL() << "NONE accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("Invalid none section Code Employee# E3"));
    }
    EXPECT_EQ(items("202405", "E", "E3"), (QStringList{q("BASIC 0 1.00 0.00 0.00"), q("TRANS 1 2.00 0.00 0.00")}));
}

TEST_P(PayPostingTest, PayGroupPeriodOfAWeeklyGroup)
{
    PayPosting posting(db());
    week("WEEKLY", "202405", 1, QDate(2024, 5, 1), QDate(2024, 5, 5));
    week("WEEKLY", "202405", 4, QDate(2024, 5, 20), QDate(2024, 5, 26));
    week("WEEKLY", "202405", 5, QDate(2024, 5, 27), QDate());            // week 5 without an end
    week("WEEKLY", "202406", 1, QDate(2024, 6, 1), QDate(2024, 6, 7));
    week("WEEKLY", "202406", 4, QDate(2024, 6, 22), QDate(2024, 6, 28));
    week("WEEKLY", "202406", 5, QDate(2024, 6, 29), QDate(2024, 6, 30));
    week("WEEKLY", "202407", 1, QDate(2024, 7, 1), QDate(2024, 7, 7));
    week("MONTH", "202405", 0, QDate(2024, 5, 1), QDate(2024, 5, 31));

    struct Case { const char* group; const char* period; const char* run; bool weekly; int total; QDate start; };
    const Case cases[] = {
        {"WEEKLY", "202405", "E", true, 4, QDate(2024, 5, 20)},   // week 5 has no end date: week 4
        {"WEEKLY", "202406", "E", true, 5, QDate(2024, 6, 29)},   // the last week of the month
        {"WEEKLY", "202407", "E", true, 1, QDate(2024, 7, 1)},    // neither: the plain period row
        {"WEEKLY", "202405", "E", false, 1, QDate(2024, 5, 1)},   // without the weekly payroll: first row
        {"WEEKLY", "202405", "4", true, 4, QDate(2024, 5, 20)},   // a week run takes its week
        {"MONTH", "202405", "E", true, 0, QDate(2024, 5, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + c.period + c.run);
        const auto row = posting.FindPayGroupPeriod(q(c.group), q(c.period), q(c.run), c.weekly);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->total, c.total);
        EXPECT_EQ(row->startDate, c.start);
    }
    EXPECT_FALSE(posting.FindPayGroupPeriod(q("WEEKLY"), q("202405"), q("5"), true).has_value());
    EXPECT_FALSE(posting.FindPayGroupPeriod(q("WEEKLY"), q("202405"), q("2"), true).has_value());
    EXPECT_FALSE(posting.FindPayGroupPeriod(q("MONTH"), q("202406"), q("E"), true).has_value());
}

TEST_P(PayPostingTest, LevyClassAndCodeLookups)
{
    PayPosting posting(db());
    db::Query::run(db(), q("INSERT INTO FW_LEVY ([YEAR], [CLASS], CATEGORY, PERIOD_PART) VALUES "
                           "('2024', 'WP', 'FWL', '1'), ('2024', 'SP', 'SDF', '1'), ('2024', 'PR', 'FWL', '1'), "
                           "('2023', 'EP', 'FWL', '1')"));
    struct Case { const char* fundClass; QDate pr; int year; bool levy; };
    const Case cases[] = {
        {"WP", QDate(), 2024, true},
        {"WP", QDate(2020, 1, 1), 2024, false},   // a PR approval date settles it
        {"SP", QDate(), 2024, false},             // category other than FWL
        {"PR", QDate(), 2024, false},             // PR classes never, whatever the table says
        {"VOL2", QDate(), 2024, false},
        {"EP", QDate(), 2024, false},             // no row of the logon year
        {"EP", QDate(), 2023, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(posting.IsLevyClassEmployee(q(c.fundClass), c.pr, c.year), c.levy) << c.fundClass << " " << c.year;

    db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, N1CLAIM) VALUES ('CAT', 'MGR', 'CLM01')"));
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, IS_FUND) VALUES ('2024', 'BACK', 'O'), "
                           "('2023', 'BACKNCPF', 'N')"));
    EXPECT_EQ(posting.GetCategoryCodeField(q("CAT"), q("MGR"), q("N1CLAIM")), q("CLM01"));
    EXPECT_EQ(posting.GetCategoryCodeField(q("CAT"), q("STAFF"), q("N1CLAIM")), QString());
    EXPECT_EQ(posting.GetAllowanceCodeField(q("BACK"), 2024, q("IS_FUND")), q("O"));
    EXPECT_EQ(posting.GetAllowanceCodeField(q("BACKNCPF"), 2024, q("IS_FUND")), q("NA"));
    EXPECT_EQ(posting.GetAllowanceCodeField(q("BACKNCPF"), 2023, q("IS_FUND")), q("N"));
    EXPECT_EQ(posting.GetAllowanceCodeField(q("OTHER"), 2024, q("IS_FUND")), QString());
    EXPECT_THROW(posting.GetCategoryCodeField(q("CAT"), q("MGR"), q("N1CLAIM; DROP TABLE CODE")), Error);

    db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], CODE5) VALUES ('2024', '6'), ('2025', '2')"));
    EXPECT_EQ(posting.SetRateDecimals(q("2024")).decimals, 6);
    EXPECT_EQ(posting.SetRateDecimals(q("2024")).format, q("0.000000"));
    EXPECT_EQ(posting.SetRateDecimals(q("2025")).decimals, 2);
    EXPECT_EQ(posting.SetRateDecimals(q("2026")).format, q("0.00"));
}

TEST(PayPostingRules, FlagsAndFundOverrides)
{
    EXPECT_TRUE(IsFlaggedX(false, true, q("X")));
    EXPECT_FALSE(IsFlaggedX(true, true, q("X")));
    EXPECT_TRUE(IsFlaggedX(true, false, q("X")));
    EXPECT_FALSE(IsFlaggedX(false, false, q("x")));
    EXPECT_FALSE(IsFlaggedX(false, false, q("")));

    const FundEmployee emp{q("E1"), QDate(2021, 3, 15), q("WP")};
    const SrsFundOverride srs{QDate(), q("PR")};
    EXPECT_EQ(PrApprovalDate(emp), QDate(2021, 3, 15));
    EXPECT_EQ(FundLevyCode(emp), q("WP"));
    EXPECT_EQ(PrApprovalDate(emp, &srs), QDate());
    EXPECT_EQ(FundLevyCode(emp, &srs), q("PR"));
}

VELTO_DB_TEST_SUITE(PayPostingTest);

} // namespace
