// Recurring allowances and deductions posted into a run: the due tests,
// and the writes on both engines to the cent.

#include "employee/tables.h"
#include "payengine/tables.h"
#include "payengine/customer_variants.h"
#include "payengine/recurring_items.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace velto;
using namespace velto::payrun;

namespace recurring_items_test {

// These helpers have external linkage, so the distinct namespace name is what keeps them from
// clashing with helpers of the same name in another test file of the same binary.
Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
QString q(const char* text) { return QString::fromLatin1(text); }

// Sets just the code and the pay flag. The months, years and dates stay at their defaults, which
// the due tests treat as no range, so a test that uses the item as it comes checks the flag alone.
RecurringItem monthly(const char* payMonthly)
{
    RecurringItem it;
    it.allowCode = q("TRANS");
    it.isPayMonthly = q(payMonthly);
    return it;
}

// Ten flags against ten run codes give 100 checks. Run "F" takes an item whatever its flag, even a
// blank or unknown one, and "0" stands for the numbered runs: it is due in "3" but not in "E".
TEST(RecurringDue, RunCodeAgainstPayMonthly)
{
    // IS_PAY_MONTHLY -> the run codes it is due in, of M E B S 1 2 3 4 5 F.
    const std::map<std::string, std::string> dueIn = {
        {"T", "EF"}, {"F", "MF"}, {"B", "BF"}, {"S", "SF"}, {"0", "12345F"},
        {"1", "1F"}, {"3", "3F"}, {"5", "5F"}, {"", "F"}, {"X", "F"},
    };
    const QString runs = q("MEBS12345F");
    for (const auto& [flag, codes] : dueIn)
        for (QChar run : runs) {
            // The expectation is a lookup of the run's letter in the list. Flag "B" has "BF", so
            // run "B" expects true and run "M" expects false. A new flag needs one entry in the
            // map and no other change.
            const bool expected = QString::fromStdString(codes).contains(run);
            EXPECT_EQ(RecurringAllowanceDueInRun(monthly(flag.c_str()), QString(run), q("202405")), expected)
                << "IS_PAY_MONTHLY '" << flag << "' run " << QString(run).toStdString();
        }
}

// Both ends of a range count as inside and the comparison is by whole month. March to June 2024
// takes 202403 and 202406 but refuses 202402 and 202407.
TEST(RecurringDue, PeriodRange)
{
    // Zero months and null dates mean "not given". The rows cover month ranges, date ranges,
    // half-open ranges and one item that has both kinds.
    struct Case {
        int startMonth, startYear, endMonth, endYear;
        QDate eff, end;
        const char* period;
        bool in;
    };
    // A start month with end 0/0 is not an open end: the end falls before March 2024, so 202405 is
    // refused. An effective date with no end date does stay open, up to 299912. In the last row
    // the months say January 2030, yet the effective date of 1 May 2024 decides and 202405 is in.
    const Case cases[] = {
        {0, 0, 0, 0, {}, {}, "190001", true},                          // no range at all
        {0, 0, 0, 0, {}, {}, "299912", true},
        {3, 2024, 6, 2024, {}, {}, "202402", false},
        {3, 2024, 6, 2024, {}, {}, "202403", true},
        {3, 2024, 6, 2024, {}, {}, "202406", true},
        {3, 2024, 6, 2024, {}, {}, "202407", false},
        {11, 2023, 2, 2024, {}, {}, "202401", true},                  // across the year end
        {3, 2024, 0, 0, {}, {}, "202405", false},                     // an end month 0 ends before it starts
        {0, 0, 0, 0, QDate(2024, 5, 31), {}, "202404", false},         // effective date: by month
        {0, 0, 0, 0, QDate(2024, 5, 31), {}, "202405", true},
        {0, 0, 0, 0, QDate(2024, 5, 31), {}, "299912", true},          // open end runs to December 2999
        {0, 0, 0, 0, QDate(2024, 5, 31), {}, "300001", false},
        {0, 0, 0, 0, QDate(2024, 5, 1), QDate(2024, 7, 1), "202407", true},
        {0, 0, 0, 0, QDate(2024, 5, 1), QDate(2024, 7, 1), "202408", false},
        {0, 0, 0, 0, {}, QDate(2024, 7, 1), "202001", true},            // an end date alone
        {0, 0, 0, 0, {}, QDate(2024, 7, 1), "202408", false},
        {1, 2030, 1, 2030, QDate(2024, 5, 1), {}, "202405", true},      // dates win over the months
    };
    for (const Case& c : cases) {
        // "T" is due in run "E", so the flag can't hide a wrong range result: the due test at the
        // end of the loop has to give the same answer as the period test.
        RecurringItem it = monthly("T");
        it.startMonth = c.startMonth;
        it.startYear = c.startYear;
        it.endMonth = c.endMonth;
        it.endYear = c.endYear;
        it.effDate = c.eff;
        it.endDate = c.end;
        EXPECT_EQ(RecurringItemInPeriod(it, q(c.period)), c.in)
            << c.startMonth << "/" << c.startYear << "-" << c.endMonth << "/" << c.endYear << " "
            << c.eff.toString(Qt::ISODate).toStdString() << " " << c.end.toString(Qt::ISODate).toStdString() << " "
            << c.period;
        EXPECT_EQ(RecurringAllowanceDueInRun(it, q("E"), q(c.period)), c.in);
    }
}

// The due test works by month, so an item effective on 16 May counts for 202405. Posting in run
// "M" also compares the effective date with the mid date: 16 May is after 15 May, so the item
// waits until June, whose mid date of 15 June lies after it.
TEST(RecurringDue, MidMonthItemEffectiveAfterTheMidDateWaitsForPosting)
{
    RecurringItem it = monthly("F");
    it.effDate = QDate(2024, 5, 16);
    const QDate mid(2024, 5, 15);
    EXPECT_TRUE(RecurringAllowanceDueInRun(it, q("M"), q("202405")));
    EXPECT_FALSE(RecurringAllowanceDueForPosting(it, q("M"), q("202405"), mid));
    EXPECT_TRUE(RecurringAllowanceDueForPosting(it, q("M"), q("202406"), mid.addMonths(1)));
    // An effective date equal to the mid date is still in time; the item is held back when the
    // date is later.
    it.effDate = mid;
    EXPECT_TRUE(RecurringAllowanceDueForPosting(it, q("M"), q("202405"), mid));
    // Run code "F" takes the item without the mid-date rule.
    it.effDate = QDate(2024, 5, 20);
    EXPECT_TRUE(RecurringAllowanceDueForPosting(it, q("F"), q("202405"), mid));
}

// The code has to start with both characters "@$", so "$OTADJU" and "@OT" fail. The value is
// compared as trimmed text, not as a number: "  0 " is blank, while "0.00" is not.
TEST(RecurringDue, BlankAdjustmentCode)
{
    struct Case { const char* code; const char* value; bool blank; };
    const Case cases[] = {
        {"@$OTADJU", "", true}, {"@$OTADJU", "  0 ", true}, {"@$X", "   ", true}, {"@$X", "0.00", false},
        {"@$X", "12", false}, {"$OTADJU", "", false}, {"@OT", "0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBlankAdjustmentCode(q(c.code), q(c.value)), c.blank) << c.code << " '" << c.value << "'";
}

// Serves rates from a map and keeps a log of the requests, so a test can check the converted
// amounts as well as how often, and with which period, run and employee, a rate was asked for.
class FixedRates : public ExchangeRateSource {
public:
    std::map<QString, double> rates;
    QStringList asked;
    std::optional<double> LocateExchangeRate(const QString& currency, const QString& code, const PayItemScope& scope,
                                             payrules::PayLog*) override
    {
        // Period, run code and employee are joined without separators, so "USD SGD 202405EE1"
        // reads as period 202405, run E, employee E1.
        asked << currency + q(" ") + code + q(" ") + scope.period + scope.runCode + scope.empCode;
        const auto it = rates.find(currency);
        // A currency that is not in the map gives an empty optional, not a rate of 0. The poster
        // can then tell a missing rate from a real one and stop.
        return it == rates.end() ? std::nullopt : std::optional<double>(it->second);
    }
};

// The run's flag of the customer who pays foreign-currency items converted.
bool multiCurrency()
{
    // The flag is derived from a customer profile instead of being set to true by hand, so the
    // currency tests also depend on the mapping from the customer's code to the variant.
    common::CustomerProfile c({.customId2 = QStringLiteral("MULTICURRENCY")});
    return Variants::of(c).paysInForeignCurrency;
}

// Gives the posting tests an item table and a pay item table, helpers to fill the one and read the
// other, and a run for May 2024.
class RecurringPostTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, and the table definitions are registered before
        // createTables asks for two of them by name.
        DbTest::SetUp();
        employee::registerTables();
        payengine::registerTables();
        createTables({"EMP_ALW", "P_DTRXAW"});
    }

    // The defaults describe a plain local-currency item with flag "T" and no date range, so a test
    // spells out just the fields it is about. The order of the members matters, because the rows
    // are written as positional lists.
    struct Row {
        const char* emp;
        const char* code;
        int id;
        const char* amt;
        const char* payMonthly = "T";
        const char* recurring = "";
        const char* pcb = "";
        const char* nsp = "";
        const char* curr = "";
        QDate eff = {};
        QDate end = {};
    };
    void alw(const Row& r)
    {
        db::Query::run(db(), q("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, ID, AMT, IS_PAY_MONTHLY, IS_RECURRING, IS_PCB, "
                               "IS_NSP, CURR_CODE, EFFDATE, ENDDATE) VALUES (:E, :C, :I, :A, :P, :R, :B, :N, :K, :F, :T)"),
                       {{q("E"), q(r.emp)}, {q("C"), q(r.code)}, {q("I"), r.id}, {q("A"), m(r.amt)},
                        {q("P"), q(r.payMonthly)}, {q("R"), q(r.recurring)}, {q("B"), q(r.pcb)}, {q("N"), q(r.nsp)},
                        {q("K"), q(r.curr)}, {q("F"), r.eff}, {q("T"), r.end}});
    }

    // "CODE NO AMOUNT RATE [EX_RATE CURR FAMOUNT]" of the run's items.
    QStringList items(const char* emp, const char* cycle = "E")
    {
        // RID comes last in the sort so that two rows with the same code and number still come out
        // in a fixed order and the lists can be compared whole.
        db::Query r(db(), q("SELECT ALLW_DED_CODE, [NO], AMOUNT, RATE, EX_RATE, CURR_CODE, FAMOUNT FROM P_DTRXAW "
                            "WHERE PERIOD='202405' AND CYCLE=:C AND EMPCODE=:E ORDER BY ALLW_DED_CODE, [NO], RID"));
        r.bind(q("C"), q(cycle)).bind(q("E"), q(emp));
        QStringList out;
        for (r.open(); !r.eof(); r.next()) {
            QString line = QStringLiteral("%1 %2 %3 %4")
                               .arg(r.text(q("ALLW_DED_CODE")))
                               .arg(r.integer(q("NO")))
                               .arg(r.money(q("AMOUNT")).toString(2), r.money(q("RATE")).toString(2));
            // The currency part is added only when the row has a currency code. An expected line
            // without it therefore also states that no currency was stored.
            if (!r.text(q("CURR_CODE")).isEmpty())
                line += QStringLiteral(" %1 %2 %3").arg(r.money(q("EX_RATE")).toString(4), r.text(q("CURR_CODE")),
                                                        r.money(q("FAMOUNT")).toString(2));
            out << line;
        }
        return out;
    }

    // The customer switches are left at their defaults, under which zero amounts are posted and
    // foreign amounts are not converted. A test that needs another setting changes its own copy.
    RecurringRun run(const char* cycle = "E") const
    {
        RecurringRun r;
        r.period = q("202405");
        r.runCode = q(cycle);
        r.runStartDate = QDate(2024, 5, 1);
        r.runMidDate = QDate(2024, 5, 15);
        return r;
    }
};

// The item's ID becomes the NO of the pay item, which is what keeps two items with the same code
// apart and lets a rerun find its rows again.
TEST_P(RecurringPostTest, DueItemsBecomePayItems)
{
    alw({"E1", "TRANS", 11, "150.50"});
    alw({"E1", "TRANS", 12, "49.50"});                       // same code, another ID: a row of its own
    alw({"E1", "MEAL", 13, "30.00", "T", "X"});              // "X": one row per code,
    alw({"E1", "MEAL", 14, "35.25", "T", "X"});              //   the later amount wins
    alw({"E1", "UNION", 15, "-12.34"});                      // a deduction
    alw({"E1", "MIDALW", 16, "99.00", "F"});                 // mid-month only
    // Ended on 30 April 2024, so it is outside the 202405 period although its flag fits the run.
    alw({"E1", "OLD", 17, "10.00", "T", "", "", "", "", QDate(2023, 1, 1), QDate(2024, 4, 30)});   // ended
    // The amount of 5.00 shows that such a code is left out whatever its value, not just when the
    // blank test would hold. The item without a code on the next line is left out as well.
    alw({"E1", "@$OTADJU", 18, "5.00"});                     // never posted
    alw({"E1", "", 19, "5.00"});
    alw({"E1", "ZERO", 20, "0"});
    alw({"E2", "TRANS", 21, "77.00"});                       // another employee

    RecurringItemPoster poster(db(), nullptr);
    RecurringEmployee e1{q("E1"), {}, q("F")};
    // With the last argument false the items are written and the result is false even though some
    // were due; the answer is of use in check-only mode.
    EXPECT_FALSE(poster.PostRecurringAllowances(run(), e1, false));
    // MEAL has NO 0 because an "X" item is kept per code and not per ID, and its 35.25 replaces
    // the 30.00 instead of adding up to 65.25.
    const QStringList expected{q("MEAL 0 35.25 0.00"), q("TRANS 11 150.50 0.00"), q("TRANS 12 49.50 0.00"),
                               q("UNION 15 -12.34 0.00"), q("ZERO 20 0.00 0.00")};
    EXPECT_EQ(items("E1"), expected);
    EXPECT_TRUE(items("E2").isEmpty());

    // A rerun updates the same rows instead of adding new ones.
    db::Query::run(db(), q("UPDATE EMP_ALW SET AMT = 160.05 WHERE ID = 11"));
    EXPECT_FALSE(poster.PostRecurringAllowances(run(), e1, false));
    QStringList again = expected;
    again[1] = q("TRANS 11 160.05 0.00");
    EXPECT_EQ(items("E1"), again);

    // The mid-month run takes only the mid-month item.
    EXPECT_FALSE(poster.PostRecurringAllowances(run("M"), e1, false));
    // MIDALW has no effective date, so the mid-date rule does not hold it back. The rows of run
    // "E" are left out of the comparison by the cycle.
    EXPECT_EQ(items("E1", "M"), QStringList{q("MIDALW 16 99.00 0.00")});

    // The customer that pays no zero amounts skips them.
    db::Query::run(db(), q("DELETE FROM P_DTRXAW"));
    RecurringRun exl = run();
    common::CustomerProfile exlRate({.customerId = q("EXL_RATE")});
    exl.skipsZeroItems = Variants::of(exlRate).skipsZeroRecurringItems;
    poster.PostRecurringAllowances(exl, e1, false);
    // Four of the five expected rows remain, without ZERO. The table was emptied beforehand, as
    // the ZERO row of the earlier run would otherwise still be counted.
    EXPECT_EQ(items("E1").size(), 4);
}

// IS_PCB "R" marks an item whose AMT goes into RATE instead of AMOUNT. A rate already in the row
// wins over the item's: 13.00 stays although the item says 12.5.
TEST_P(RecurringPostTest, RateItemsKeepAnEnteredRate)
{
    alw({"E1", "OT15", 31, "12.5", "T", "", "R"});
    alw({"E1", "OT20", 32, "16.75", "T", "", "R"});
    db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT, RATE) "
                           "VALUES ('202405', 'E', 'E1', 'OT15', 31, 250.00, 13.00)"));
    RecurringItemPoster poster(db(), nullptr);
    poster.PostRecurringAllowances(run(), {q("E1"), {}, q("F")}, false);
    // OT15 keeps the rate typed in and its amount; OT20 gets the rate only.
    EXPECT_EQ(items("E1"), (QStringList{q("OT15 31 250.00 13.00"), q("OT20 32 0.00 16.75")}));
}

// The loop's employees read together: each one's rows of the run are found
// and updated in place (the entered rate kept), another cycle's rows and
// the other employees' rows play no part, and a second pass over the same
// employees in the same transaction finds the rows the first one wrote.
TEST_P(RecurringPostTest, LoopWindowFindsEachEmployeesOwnRowsOfTheRun)
{
    const QStringList codes{q("E1"), q("E2"), q("E3")};
    for (const QString& e : codes) {
        // The row holds bare pointers, so this array has to live until both calls below have run.
        const QByteArray emp = e.toLatin1();
        alw({emp.constData(), "OT15", 31, "12.5", "T", "", "R"});
        alw({emp.constData(), "TRANS", 32, "40.00"});
    }
    // Puts in an OT15 row as if it had been entered by hand, with the same NO 31 as the item so
    // that the poster can match it.
    const auto entered = [&](const char* emp, const char* cycle, const char* rate) {
        db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT, RATE) "
                               "VALUES ('202405', :C, :E, 'OT15', 31, 250.00, :R)"),
                       {{q("C"), q(cycle)}, {q("E"), q(emp)}, {q("R"), m(rate)}});
    };
    entered("E1", "E", "13.00");
    entered("E2", "M", "14.00");   // the mid-month run's row: not this run's
    entered("E3", "E", "15.00");
    // Lists the rows with their RID, so a comparison shows whether a row was kept or was deleted
    // and written again with the same contents.
    const auto rids = [&] {
        QStringList out;
        db::Query r(db(), q("SELECT EMPCODE, CYCLE, ALLW_DED_CODE, RID FROM P_DTRXAW ORDER BY EMPCODE, CYCLE, ALLW_DED_CODE, RID"));
        for (r.open(); !r.eof(); r.next())
            out << r.text(q("EMPCODE")) + r.text(q("CYCLE")) + r.text(q("ALLW_DED_CODE")) + q("=") + r.value(3).asString();
        return out;
    };
    const QStringList ridsBefore = rids();

    RecurringItemPoster poster(db(), nullptr);
    // One transaction spans all the employees, as in the loop. The window points at the list of
    // codes, which must outlive it, and the write sequence is read afresh for each employee, after
    // the writes for the one before.
    const auto pass = [&] {
        db::Transaction t(db());
        for (int i = 0; i < codes.size(); ++i) {
            RecurringRun r = run();
            r.employees = EmployeeWindow{&codes, i, db().writeSequence(), -1};
            poster.PostRecurringAllowances(r, {codes.at(i), {}, q("F")}, false);
        }
        t.commit();
    };
    pass();
    const QStringList expected1{q("OT15 31 250.00 13.00"), q("TRANS 32 40.00 0.00")};
    // E2 has an entered row in cycle "M" but none in "E", so a new row gets the item's own 12.50
    // and no amount. Had the other cycle been mixed in, 14.00 would show here.
    const QStringList expected2{q("OT15 31 0.00 12.50"), q("TRANS 32 40.00 0.00")};
    const QStringList expected3{q("OT15 31 250.00 15.00"), q("TRANS 32 40.00 0.00")};
    EXPECT_EQ(items("E1"), expected1);
    EXPECT_EQ(items("E2"), expected2);
    EXPECT_EQ(items("E3"), expected3);
    EXPECT_EQ(items("E2", "M"), QStringList{q("OT15 31 250.00 14.00")});
    const QStringList ridsAfter = rids();
    for (const QString& kept : ridsBefore)
        EXPECT_TRUE(ridsAfter.contains(kept)) << kept.toStdString();
    // Three entered rows plus four new ones: TRANS for all three employees and OT15 for E2.
    ASSERT_EQ(ridsAfter.size(), 7);

    // Again with an amount changed: the same rows, nothing added.
    db::Query::run(db(), q("UPDATE EMP_ALW SET AMT = 41.10 WHERE ALLOW_CODE = 'TRANS'"));
    pass();
    // Comparing the RIDs shows that the second pass updated its rows in place.
    EXPECT_EQ(rids(), ridsAfter);
    for (const char* emp : {"E1", "E2", "E3"})
        EXPECT_EQ(items(emp).value(1), q("TRANS 32 41.10 0.00")) << emp;
    EXPECT_EQ(items("E3").value(0), q("OT15 31 250.00 15.00"));
}

// The termination date of 30 April is before the window's start on 1 May, so just the item with
// IS_NSP "T" is posted. The comparison is strict: a date of 1 May itself still brings both items.
TEST_P(RecurringPostTest, LeaverGetsOnlyNationalServicePay)
{
    alw({"E1", "TRANS", 41, "100.00"});
    alw({"E1", "NSPAY", 42, "300.00", "T", "", "", "T"});
    RecurringItemPoster poster(db(), nullptr);
    poster.PostRecurringAllowances(run(), {q("E1"), QDate(2024, 4, 30), q("F")}, false);
    EXPECT_EQ(items("E1"), QStringList{q("NSPAY 42 300.00 0.00")});

    // Leaving on the first day of the run window still gets everything.
    db::Query::run(db(), q("DELETE FROM P_DTRXAW"));
    poster.PostRecurringAllowances(run(), {q("E1"), QDate(2024, 5, 1), q("F")}, false);
    EXPECT_EQ(items("E1"), (QStringList{q("NSPAY 42 300.00 0.00"), q("TRANS 41 100.00 0.00")}));
}

// In check-only mode the result says whether the run has something to post. E1 has TRANS due in
// run "E", E2 has only a mid-month item and E3 has no items, so one call gives true and two give
// false.
TEST_P(RecurringPostTest, CheckOnlyWritesNothing)
{
    alw({"E1", "MIDALW", 51, "99.00", "F"});
    alw({"E1", "TRANS", 52, "100.00"});
    alw({"E2", "MIDALW", 53, "99.00", "F"});
    RecurringItemPoster poster(db(), nullptr);
    EXPECT_TRUE(poster.PostRecurringAllowances(run(), {q("E1"), {}, q("F")}, true));
    EXPECT_FALSE(poster.PostRecurringAllowances(run(), {q("E2"), {}, q("F")}, true));
    EXPECT_FALSE(poster.PostRecurringAllowances(run(), {q("E3"), {}, q("F")}, true));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_DTRXAW")).asInt(), 0);
}

// Conversion needs both the run's setting and the employee's "T". A converted rate item fills both
// columns: RATE keeps the 3.33 as entered and AMOUNT takes the converted 4.48.
TEST_P(RecurringPostTest, ForeignCurrencyItemsAtTheRunsRate)
{
    alw({"E1", "HOUSING", 61, "1000.01", "T", "", "", "", "USD"});
    alw({"E1", "SGDITEM", 62, "10.00", "T", "", "", "", "SGD"});
    alw({"E1", "RATEFX", 63, "3.33", "T", "", "R", "", "USD"});
    FixedRates rates;
    rates.rates[q("USD")] = 1.3456;
    RecurringItemPoster poster(db(), &rates);
    RecurringRun multi = run();
    multi.paysInForeignCurrency = multiCurrency();

    poster.PostRecurringAllowances(multi, {q("E1"), {}, q("T")}, false);
    // 1000.01 x 1.3456 = 1345.613456 -> 1345.61; 3.33 x 1.3456 = 4.480848 -> 4.48
    EXPECT_EQ(items("E1"), (QStringList{q("HOUSING 61 1345.61 0.00 1.3456 USD 1000.01"), q("RATEFX 63 4.48 3.33 1.3456 USD 3.33"),
                                        q("SGDITEM 62 10.00 0.00")}));
    // SGDITEM is already in SGD and asks for no rate. The two USD items ask once each, so a rate
    // is not carried over from one item to the next.
    EXPECT_EQ(rates.asked, (QStringList{q("USD SGD 202405EE1"), q("USD SGD 202405EE1")}));

    // Without the local-currency switch or the setting, the amount is taken as it is.
    db::Query::run(db(), q("DELETE FROM P_DTRXAW"));
    // The two calls each leave out one condition: first the employee's switch is "F", then the run
    // is without the setting.
    poster.PostRecurringAllowances(multi, {q("E1"), {}, q("F")}, false);
    poster.PostRecurringAllowances(run(), {q("E1"), {}, q("T")}, false);
    EXPECT_EQ(items("E1"), (QStringList{q("HOUSING 61 1000.01 0.00"), q("RATEFX 63 0.00 3.33"), q("SGDITEM 62 10.00 0.00")}));
}

// The rate source is empty, so the EUR item gets no rate and the poster throws. The message names
// the employee and the currency, which is what the user needs to enter the missing rate.
TEST_P(RecurringPostTest, MissingExchangeRateStopsWithoutWritingTheItem)
{
    alw({"E1", "AAA", 71, "5.00"});
    alw({"E1", "HOUSING", 72, "1000.00", "T", "", "", "", "EUR"});
    FixedRates rates;
    RecurringItemPoster poster(db(), &rates);
    RecurringRun multi = run();
    multi.paysInForeignCurrency = multiCurrency();
    try {
        poster.PostRecurringAllowances(multi, {q("E1"), {}, q("T")}, false);
        // Reached only when nothing was thrown; without it the test would pass over a missing
        // error, since the check of the message sits in the handler.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("Employee# E1 Curr Code EUR Unable to Locate Exchange Rate !"));
    }
    // The items before it are written (the caller rolls the employee back).
    EXPECT_EQ(items("E1"), QStringList{q("AAA 71 5.00 0.00")});
}

// TEST_P bodies run only when the suite is instantiated with parameters, so a new fixture in this
// file needs such a line as well.
VELTO_DB_TEST_SUITE(RecurringPostTest);

} // namespace
