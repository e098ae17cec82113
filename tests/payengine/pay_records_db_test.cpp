// The year-to-date row and payment mode of a record, other cycles' totals,
// and the item steps that write pay items, on both engines.

#include "employee/tables.h"
#include "payengine/advance_offsets.h"
#include "payengine/loan_repayments.h"
#include "payengine/pay_adjustments.h"
#include "payengine/pay_assembly.h"
#include "payengine/pay_item_store.h"
#include "payengine/payment_split.h"
#include "payengine/tables.h"
#include "payengine/ytd_record.h"
#include "support/db_fixture.h"

#include "pay_item_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace velto;
using namespace velto::payengine;
using namespace velto::payengine::testing;

namespace {

class PayRecordsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        payengine::registerTables();
        employee::registerTables();
        createTables({"P_DTRXAW", "YTDEMPL", "CYCLE", "EMP_BNK"});
    }

    Money ytd(const char* column, const char* cycle = "E", const char* emp = "E1")
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT ") + QLatin1String(column)
                                           + QStringLiteral(" FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD='202404' AND CYCLE=:C"),
                                 {{"E", emp}, {"C", cycle}})
            .asMoney();
    }

    // The run's items as "CODE NO AMOUNT" lines in key order.
    QStringList itemLines(const RunKey& k)
    {
        PayItemStore store(db());
        QStringList lines;
        for (const PayItem& i : store.items(k))
            lines << QStringLiteral("%1 %2 %3").arg(i.code).arg(i.no).arg(i.amount.toString());
        return lines;
    }

    void addItem(const char* cycle, const char* code, const char* amount, int no = 0, const char* emp = "E1")
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                            "VALUES ('202404', :C, :E, :CODE, :NO, :A)"),
                       {{"C", cycle}, {"E", emp}, {"CODE", code}, {"NO", no}, {"A", m(amount)}});
    }
};

YtdRecordValues values()
{
    YtdRecordValues v;
    v.employeeCpf = m("-800");
    v.employerCpf = m("1020");
    v.cpfTotalWage = m("5500");
    v.cpfOrdinaryWage = m("4000.03");
    v.cpfAdditionalWage = m("1500");
    v.cpfWageFactor = 0.5;
    v.owSnapshot = m("4100");
    v.awSnapshot = m("1600");
    v.actualAwPaid = m("1500");
    v.msoWage = m("5500");
    v.mso = m("2.50");
    v.cpfPercentFraction = m("0.17");
    v.owCpfEmployee = m("-560");
    v.awCpfEmployee = m("-240");
    v.grossWage = m("5812.34");
    v.otWage = m("312.34");
    v.nplDays = 1.5;
    v.workDays = 21;
    v.excessEmployeeCpf = m("50");
    v.excessEmployerCpf = m("60");
    return v;
}

TEST_P(PayRecordsTest, YtdRowWrittenAndRewrittenOnARerun)
{
    YtdStore store(db());
    EXPECT_EQ(store.WriteYtdRecord("E1", "202404", "E", values()), m("1500"));
    EXPECT_EQ(ytd("EMPLOYEECPF"), m("-800"));
    EXPECT_EQ(ytd("EMPLOYERCPF"), m("1020"));
    EXPECT_EQ(ytd("CPFOWWAGE"), m("2000.02"));   // 4000.03 x 0.5 = 2000.015, half away from zero
    EXPECT_EQ(ytd("CPFAWWAGE"), m("1500"));
    EXPECT_EQ(ytd("ORI_OWWAGE"), m("4000.03"));
    EXPECT_EQ(ytd("NSPOT"), m("4100"));
    EXPECT_EQ(ytd("NSPSHIFT"), m("1600"));
    EXPECT_EQ(ytd("CPF_PERCENT"), m("17"));
    EXPECT_EQ(ytd("GROSSWAGE"), m("5812.34"));
    EXPECT_EQ(ytd("OWCPFEMPEE"), m("-560"));
    EXPECT_EQ(ytd("NPLDAY"), m("1.5"));
    EXPECT_EQ(ytd("WORKDAY"), m("21"));
    EXPECT_EQ(ytd("EXCESS_EE"), m("50"));

    // A rerun of the same cycle replaces the row instead of adding one; a
    // levy-class employee's record carries no CPF wages.
    YtdRecordValues again = values();
    again.employeeCpf = m("-700.55");
    again.levyClassEmployee = true;
    again.excessEmployeeCpf = m("70");
    store.WriteYtdRecord("E1", "202404", "E", again);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM YTDEMPL").asInt(), 1);
    EXPECT_EQ(ytd("EMPLOYEECPF"), m("-700.55"));
    EXPECT_EQ(ytd("CPFOWWAGE"), Money());
    EXPECT_EQ(ytd("ORI_AWWAGE"), Money());
    // the run's own row carried the excess, so it is not rewritten
    EXPECT_EQ(ytd("EXCESS_EE"), m("50"));

    // Another cycle of the period finds the excess already taken.
    store.WriteYtdRecord("E1", "202404", "B", values());
    EXPECT_EQ(ytd("EXCESS_EE", "B"), Money());
    EXPECT_EQ(ytd("EXCESS_ER", "B"), Money());
    EXPECT_TRUE(store.HasExcessEmployeeCpf("E1", "202404"));
    EXPECT_FALSE(store.HasExcessEmployeeCpf("E2", "202404"));
}

TEST_P(PayRecordsTest, OtherCyclesTotals)
{
    const auto row = [&](const char* emp, const char* period, const char* cycle, const char* ow, const char* aw,
                         const char* eeCpf, const char* excess, const char* nspOt) {
        db::Query::run(db(), "INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ORI_OWWAGE, ORI_AWWAGE, "
                             "EMPLOYEECPF, EXCESS_EE, NSPOT, GROSSWAGE, MSOWAGE, ACTUAL_AW_PAID) "
                             "VALUES (:E, :P, :C, :OW, :AW, :OW, :AW, :EE, :X, :NSP, :G, :OW, :AW)",
                       {{"E", emp}, {"P", period}, {"C", cycle}, {"OW", m(ow)}, {"AW", m(aw)}, {"EE", m(eeCpf)},
                        {"X", m(excess)}, {"NSP", m(nspOt)}, {"G", (m(ow) + m(aw)).toDouble()}});
    };
    row("E1", "202403", "E", "9999", "0", "-1", "0", "0");     // earlier period
    row("E1", "202404", "1", "1000.10", "0", "-200.02", "0", "5");
    row("E1", "202404", "2", "1000", "0", "-200", "50", "0");
    row("E1", "202404", "B", "0", "3000", "-600", "30", "7");
    row("E1", "202404", "E", "4000", "0", "-800", "0", "0");   // the run's own row (a rerun)
    row("E1", "202405", "M", "8888", "0", "-1", "0", "0");     // later period
    row("E2", "202404", "M", "7777", "0", "-1", "0", "0");     // another employee

    YtdStore store(db());
    OtherCycleTotals t = store.LoadOtherCycleTotals("E1", "202404", "E");
    EXPECT_EQ(t.bonusCycleFlag, QString());
    EXPECT_FALSE(t.runCycleRowFound);
    EXPECT_EQ(t.cpfOwWage, m("2000.10"));
    EXPECT_EQ(t.cpfAwWage, m("3000"));
    EXPECT_EQ(t.cpfWage, m("5000.10"));
    EXPECT_EQ(t.owWage, m("2000.10"));
    EXPECT_EQ(t.employeeCpf, m("-1000.02"));
    EXPECT_EQ(t.grossWage, m("5000.10"));
    EXPECT_EQ(t.actualAwPaid, m("3000"));
    EXPECT_EQ(t.nspOtB, m("12"));
    EXPECT_EQ(t.nspOt, m("12"));
    // the first cycle in key order that has an excess, not the sum
    EXPECT_EQ(t.excessEmployee, m("50"));

    // With the bonus cycle kept apart ("L"), the bonus row's CPF is not
    // counted, only its wages.
    db::Query::run(db(), "INSERT INTO CYCLE (PERIOD, CYCLE, FLAG) VALUES ('202404', 'B', 'L')");
    db::Query::run(db(), "INSERT INTO CYCLE (PERIOD, CYCLE, DEDUCT_FUND) VALUES ('202404', 'E', 'T')");
    t = store.LoadOtherCycleTotals("E1", "202404", "E");
    EXPECT_EQ(t.bonusCycleFlag, "L");
    EXPECT_TRUE(t.runCycleRowFound);
    EXPECT_EQ(t.deductFund, "T");
    EXPECT_EQ(t.cpfAwWage, Money());
    EXPECT_EQ(t.awWage, Money());
    EXPECT_EQ(t.employeeCpf, m("-400.02"));
    EXPECT_EQ(t.cpfWage, m("5000.10"));
    EXPECT_EQ(t.grossWage, m("5000.10"));
    EXPECT_EQ(t.excessEmployee, m("50"));

    // The bonus run itself counts no other cycle's CPF.
    t = store.LoadOtherCycleTotals("E1", "202404", "B");
    EXPECT_EQ(t.employeeCpf, Money());
    EXPECT_EQ(t.cpfOwWage, Money());
    EXPECT_EQ(t.cpfWage, m("6000.10"));
    EXPECT_EQ(t.nspOt, m("5"));

    // Only its own row: everything 0.
    t = store.LoadOtherCycleTotals("E2", "202404", "M");
    EXPECT_EQ(t.cpfWage, Money());
    EXPECT_EQ(t.grossWage, Money());
    EXPECT_EQ(t.bonusCycleFlag, "L");
}

TEST_P(PayRecordsTest, PaymentModeDecidedOnceAndKeptForTheRecord)
{
    db::Query::run(db(), "INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES ('E1', 'CASH', '', 100)");
    PaymentModeStore store(db());
    const auto split = [&](Money nett) {
        PaymentSplitInput in;
        in.empCode = "E1";
        in.runCode = "E";
        in.nett = nett;
        in.storedMode = store.modeOfRun("E1", "202404", "E");
        const PaymentSplit s = SplitNettWage(in, GetPaymentMode(store.accounts("E1")));
        store.storeMode("E1", "202404", "E", s.mode);
        return s;
    };
    PaymentSplit s = split(m("2345.67"));
    EXPECT_EQ(s.mode, 2);
    EXPECT_EQ(s.cash, m("2345.67"));
    EXPECT_EQ(ytd("GRP_C_SHIFT"), m("2"));

    // The employee now has a bank account, but the record of this period
    // and cycle keeps paying cash.
    db::Query::run(db(), "DELETE FROM EMP_BNK");
    db::Query::run(db(), "INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES ('E1', 'DBS', '123', 100)");
    s = split(m("2000.01"));
    EXPECT_EQ(s.mode, 2);
    EXPECT_EQ(s.cash, m("2000.01"));
    EXPECT_EQ(s.bank, Money());
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM YTDEMPL").asInt(), 1);

    // A new record (mode undecided) starts with NULL, then banks.
    EXPECT_EQ(store.modeOfRun("E1", "202404", "M"), std::nullopt);
    EXPECT_TRUE(db::Query::scalar(db(), "SELECT GRP_C_SHIFT FROM YTDEMPL WHERE CYCLE='M'").isNull());
    const QList<BankAccountRow> rows = store.accounts("E1");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().percent, m("100"));
    EXPECT_EQ(GetPaymentMode(rows), "BANK");
}

// The run's pattern inside the employee's transaction: the first pass
// writes the new row with its figures, the payment mode follows, and the
// second pass writes the figures again. The row ends with the second
// pass's figures and the mode; a read between sees the first pass's.
TEST_P(PayRecordsTest, NewYtdRowTakesTheModeAndTheSecondPassFigures)
{
    OwnYtdRow own(db(), OwnYtdRow::NewRow::WithValues);
    YtdStore store(db(), &own);
    PaymentModeStore modes(db(), &own);
    // The first pass finds no excess; the second does, and writes it with
    // the figures.
    YtdRecordValues first = values();
    first.excessEmployeeCpf = Money();
    first.excessEmployerCpf = Money();
    YtdRecordValues second = values();
    second.employeeCpf = m("-812.45");
    second.cpfOrdinaryWage = m("4100.01");
    second.grossWage = m("5900");
    second.excessEmployeeCpf = m("12.5");
    second.excessEmployerCpf = m("7.5");
    // Case: whether a read of the table comes between the passes, and
    // whether the employee's second pass is rolled back.
    struct Case {
        const char* name;
        bool readBetween;
        bool secondRolledBack;
    } cases[] = {{"passes alone", false, false}, {"a read between", true, false}, {"second pass rolled back", false, true}};
    for (const Case& c : cases) {
        db::Query::run(db(), QStringLiteral("DELETE FROM YTDEMPL"));
        {
            db::Transaction t(db());
            EXPECT_EQ(modes.modeOfRun("E1", "202404", "E"), std::nullopt) << c.name;
            store.WriteYtdRecord("E1", "202404", "E", first);
            if (c.readBetween) {
                EXPECT_EQ(ytd("EMPLOYEECPF"), m("-800")) << c.name;
                EXPECT_TRUE(db::Query::scalar(db(), QStringLiteral("SELECT GRP_C_SHIFT FROM YTDEMPL")).isNull()) << c.name;
            }
            const auto secondPass = [&] {
                modes.storeMode("E1", "202404", "E", 3);
                store.WriteYtdRecord("E1", "202404", "E", second);
            };
            if (c.secondRolledBack) {
                db::Transaction pass(db());
                secondPass();
            } else {
                secondPass();
            }
            t.commit();
        }
        const YtdRecordValues& kept = c.secondRolledBack ? first : second;
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM YTDEMPL")).asInt(), 1) << c.name;
        EXPECT_EQ(ytd("EMPLOYEECPF"), kept.employeeCpf) << c.name;
        EXPECT_EQ(ytd("ORI_OWWAGE"), kept.cpfOrdinaryWage) << c.name;
        EXPECT_EQ(ytd("GROSSWAGE"), kept.grossWage) << c.name;
        EXPECT_EQ(ytd("EXCESS_EE"), kept.excessEmployeeCpf) << c.name;
        EXPECT_EQ(ytd("EXCESS_ER"), kept.excessEmployerCpf) << c.name;
        const db::Value mode = db::Query::scalar(db(), QStringLiteral("SELECT GRP_C_SHIFT FROM YTDEMPL"));
        if (c.secondRolledBack)
            EXPECT_TRUE(mode.isNull()) << c.name;
        else
            EXPECT_EQ(mode.asInt(), 3) << c.name;
    }
}

TEST_P(PayRecordsTest, LoanItemsRebuiltOnEveryRun)
{
    const RunKey k{"202404", "E", "E1"};
    addItem("E", "BASIC", "3000", -9900);
    addItem("E", "OLDLOAN", "-99", LoanItemNo);   // from an earlier computation
    LoanInstalment car;
    car.empNo = "E1";
    car.allowCode = "LNCAR";
    car.amount = m("450.50");
    car.adjustAmt1 = Money();
    LoanInstalment last = car;      // final instalment: what is left of the balance
    last.allowCode = "LNPC";
    last.amount = m("120.33");
    LoanInstalment other = car;
    other.empNo = "E2";
    PayItemStore store(db());
    for (int pass = 0; pass < 2; ++pass) {
        PostLoanRepayments(store, k, {car, last, other}, {"E"});
        EXPECT_EQ(itemLines(k), (QStringList{"BASIC -9900 3000.00", "LNCAR -99 -450.50", "LNPC -99 -120.33"}));
    }
    // A later row of the same code replaces the earlier amount.
    LoanInstalment adjusted = car;
    adjusted.adjustAmt1 = m("200");
    PostLoanRepayments(store, k, {car, adjusted}, {"E"});
    EXPECT_EQ(itemLines(k), (QStringList{"BASIC -9900 3000.00", "LNCAR -99 -200.00"}));
    // A bonus run with no bonus amount posts nothing.
    PostLoanRepayments(store, k, {car}, {"B"});
    EXPECT_EQ(itemLines(k), (QStringList{"BASIC -9900 3000.00"}));

    // Adjustment form: rows of the period add up under one code.
    LoanInstalment a1;
    a1.empNo = "E1";
    a1.allowCode = "LNADJ";
    a1.period = "202404";
    a1.adjustEnd = m("10.10");
    a1.adjustMid = m("99");
    LoanInstalment a2 = a1;
    a2.adjustEnd = m("20.20");
    LoanInstalment a3 = a1;
    a3.period = "202405";
    LoanRunOptions opt{"E"};
    opt.adjustmentForm = true;
    PostLoanRepayments(store, k, {a1, a2, a3}, opt);
    EXPECT_EQ(itemLines(k), (QStringList{"BASIC -9900 3000.00", "LNADJ -99 -30.30"}));
    PostLoanRepayments(store, k, {a1, a2, a3}, opt);
    EXPECT_EQ(itemLines(k), (QStringList{"BASIC -9900 3000.00", "LNADJ -99 -30.30"}));
}

TEST_P(PayRecordsTest, AdvancesOfOtherCyclesTakenBack)
{
    addItem("M", "@$ADVS", "500");
    addItem("1", "@$ADVS", "25.25");
    addItem("E", "@$ADVS", "1000");           // the run's own item is not offset
    addItem("M", "@$ADVS", "100", 0, "E2");
    PayItemStore store(db());
    const RunKey k{"202404", "E", "E1"};
    EXPECT_EQ(OffsetOtherCyclePayItems(store, k, "@$ADVS", "ADVSADJ"), m("525.25"));
    EXPECT_EQ(store.amountOf(k, "ADVSADJ"), m("-525.25"));
    EXPECT_EQ(OffsetOtherCyclePayItems(store, {"202404", "M", "E1"}, "@$ADVS", "ADVSADJ"), Money());
    EXPECT_EQ(OffsetOtherCyclePayItems(store, k, "NOPAID", "NOADJ"), Money());
    EXPECT_EQ(store.amountOf(k, "NOADJ"), std::nullopt);

    WeeklyAdvanceOptions opt;
    opt.advanceCode = "WADV";
    opt.deductionCodes = {"WD1", "WD2", "WD3", "WD4", "WD5"};
    const QList<WeeklyAdvance> paid = {{"1", "WADV", m("100")}, {"3", "WADV", m("150.50")}, {"2", "WADV", Money()},
                                       {"M", "WADV", m("70")},  {"4", "OTHER", m("80")}};
    // mid-month run without a first-half hire or termination: nothing
    PostWeeklyAdvanceDeductions(store, {"202404", "M", "E1"}, paid, opt);
    EXPECT_EQ(itemLines({"202404", "M", "E1"}), QStringList{"@$ADVS 0 500.00"});
    PostWeeklyAdvanceDeductions(store, k, paid, opt);
    EXPECT_EQ(itemLines(k),
              (QStringList{"@$ADVS 0 1000.00", "ADVSADJ 0 -525.25", "WD1 0 -100.00", "WD3 0 -150.50"}));
}

TEST_P(PayRecordsTest, OvertimeCapAndLevyDailyItem)
{
    struct Case {
        const char* otAllowance;   // "" none
        const char* overtime;
        const char* limit;
        const char* fundClass;
        const char* otAfter;
        const char* allowanceAfter; // "" deleted / none
        const char* ordinaryAfter;
        const char* additionalAfter;
        const char* totalAfter;
    } cases[] = {
        {"", "2000", "4500", "O", "1500", "", "4500", "0", "4500"},
        {"300", "1500", "4500", "A", "1500", "", "5000", "-300", "4700"},
        {"300", "1400", "4500", "A", "1400", "100", "5000", "-200", "4800"},
        {"300", "1000", "4500", "N", "1000", "300", "5000", "0", "5000"},   // under the cap
        {"300", "1400", "4500", "N", "1400", "100", "5000", "0", "5000"},   // N leaves the wages
    };
    PayItemStore store(db());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const RunKey k{"202404", "E", QStringLiteral("C%1").arg(n++)};
        if (*c.otAllowance)
            store.setAmount(k, "OTALLW", m(c.otAllowance));
        OvertimeCapState s;
        s.basic = m("3000");
        s.overtimeAmount = m(c.overtime);
        s.cpfOrdinaryWage = m("5000");
        s.cpfTotalWage = m("5000");
        s.otFundClass = c.fundClass;
        CapOvertimeByCategory(store, k, m(c.limit), s);
        EXPECT_EQ(s.overtimeAmount, m(c.otAfter));
        EXPECT_EQ(store.amountOf(k, "OTALLW"), *c.allowanceAfter ? std::optional<Money>(m(c.allowanceAfter)) : std::nullopt);
        EXPECT_EQ(s.cpfOrdinaryWage, m(c.ordinaryAfter));
        EXPECT_EQ(s.cpfAdditionalWage, m(c.additionalAfter));
        EXPECT_EQ(s.cpfTotalWage, m(c.totalAfter));
    }

    const RunKey k{"202404", "E", "E1"};
    LevyDailyRateInput levy;
    levy.companyDeductsLevy = true;
    levy.nplAbsentDays = 2.5;
    levy.levyRowIsFwl = true;
    levy.levyAppliesToClass = true;
    levy.dailyRate = m("14.7945");
    PostLevyDailyRateItem(store, k, levy);
    EXPECT_EQ(store.amountOf(k, "FWL"), m("-36.99"));   // 36.98625
    levy.nplAbsentDays = 0;
    levy.dailyRate = m("1");
    PostLevyDailyRateItem(store, k, levy);
    EXPECT_EQ(store.amountOf(k, "FWL"), m("-36.99"));
}

TEST_P(PayRecordsTest, NegativeNettMadeUpToZero)
{
    PayItemStore store(db());
    const RunKey k{"202404", "E", "E1"};
    PayItemTotals t;
    t.positiveItemsTotal = m("100");
    t.negativeItemsTotal = m("-1300.25");
    NettPayment p{m("100"), m("-1300.25"), m("1100"), m("-200.25"), m("-200.25"), Money(), Money()};
    ZeroNegativeNett(store, k, t, p);
    EXPECT_EQ(store.amountOf(k, "$ADJU"), m("200.25"));
    EXPECT_EQ(p.totalAllowance, m("300.25"));
    EXPECT_EQ(p.totalDeduction, m("-1300.25"));
    EXPECT_EQ(p.grossWage, m("1300.25"));
    EXPECT_EQ(p.nettWage, Money());
    EXPECT_EQ(p.bank, Money());
    EXPECT_EQ(itemLines(k), QStringList{"$ADJU -9900 200.25"});
}

// The store keeps the employee's rows it read in step with its own writes
// and reads again after anybody else's: after every step its rows are the
// table's, as a store that has read nothing sees them. A row of a new code
// it inserts joins the rows it holds, in their order, once an earlier
// insert's row was read back (its RID told by the insert: on PostgreSQL
// with the next exchange).
TEST_P(PayRecordsTest, ItemRowsFollowEveryWrite)
{
    const RunKey k{QStringLiteral("202404"), QStringLiteral("E"), QStringLiteral("E1")};
    PayItemStore store(db());
    const auto rowsOf = [](const QList<PayItem>& items) {
        QStringList out;
        for (const PayItem& i : items)
            out << i.code + QLatin1Char('/') + QString::number(i.no) + QLatin1Char('=') + i.amount.toString(2)
                    + QLatin1Char('x') + i.frequency.toString(2) + QStringLiteral(" rid ") + QString::number(i.rid);
        return out;
    };
    // A row the store says holds its amount in both columns does (the
    // store may not know it of a row that does: it then writes again).
    const auto fullAmountsTrue = [&] {
        const QList<PayItem> fresh = PayItemStore(db()).items(k);
        for (const PayItem& held : store.items(k))
            for (const PayItem& row : fresh)
                if (row.rid == held.rid && held.fullAmountHeld && !row.fullAmountHeld)
                    return false;
        return true;
    };
    const auto fresh = [&] { return rowsOf(PayItemStore(db()).items(k)); };
    const auto ridOf = [&](const char* code) {
        for (const PayItem& i : store.items(k))
            if (i.code == QLatin1String(code))
                return i.rid;
        return qint64(0);
    };
    db::Transaction t(db());
    store.setAmount(k, QStringLiteral("TRANS"), m("150"), 1);
    store.setAmount(k, QStringLiteral("MEAL"), m("60"), 2);
    store.setAmount(k, QStringLiteral("LOAN"), m("-80"), -99);
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"read", [] {}},
        {"amount of a code", [&] { store.setAmount(k, QStringLiteral("TRANS"), m("175.50")); }},
        {"row amount", [&] { store.setRowAmount(ridOf("MEAL"), m("65")); }},
        {"rate and amount", [&] { store.setRowRateAndAmount(ridOf("MEAL"), m("2"), m("130")); }},
        {"zeroed", [&] { store.zeroRow(ridOf("TRANS")); }},
        {"by NO", [&] { store.deleteByNo(k, -99); }},
        {"new code", [&] { store.setAmount(k, QStringLiteral("BONUS"), m("500"), 3); }},
        {"NO changed", [&] { store.setAmountAndNo(k, QStringLiteral("BONUS"), m("400"), 4); }},
        {"new code held first", [&] { store.setAmount(k, QStringLiteral("AAA"), m("0"), 5); }},
        {"new code held last", [&] { store.setAmount(k, QStringLiteral("ZZZ"), m("-3.5"), 6); }},
        {"new code held between", [&] { store.setAmount(k, QStringLiteral("CDAC"), m("-1"), -2); }},
        // Rewritten by the RID the held rows gave before the insert's
        // answer came (on PostgreSQL a placeholder until then).
        {"new code rewritten by its held RID", [&] {
             store.setAmount(k, QStringLiteral("SHOES"), m("7"), 8);
             qint64 held = 0;
             for (const PayItem& i : *store.heldItems(k))
                 if (i.code == QLatin1String("SHOES"))
                     held = i.rid;
             store.setRowAmount(held, m("8.25"));
         }},
        {"by code", [&] { store.deleteCode(k, QStringLiteral("MEAL")); }},
        {"written by others", [&] {
             db::Query::run(db(), QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=1 WHERE ALLW_DED_CODE='BONUS'"));
         }},
        {"after the others", [&] { store.setAmount(k, QStringLiteral("TRANS"), m("9.99")); }},
        {"all", [&] { store.deleteAll(k); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        if (QByteArray(name).startsWith("new code held")) {
            // The insert's RID came with an exchange made since: the rows
            // are handed out without one of their own.
            db::Query::scalar(db(), QStringLiteral("SELECT 1"));
            const quint64 trips = db().roundTrips();
            EXPECT_NE(store.heldItems(k), nullptr) << name;
            EXPECT_EQ(db().roundTrips(), trips) << name;
        }
        EXPECT_EQ(rowsOf(store.items(k)), fresh()) << name;
        EXPECT_TRUE(fullAmountsTrue()) << name;
        EXPECT_EQ(store.amountOf(k, QStringLiteral("TRANS")), PayItemStore(db()).amountOf(k, QStringLiteral("TRANS"))) << name;
    }
    EXPECT_TRUE(store.items(k).isEmpty());
    t.commit();
}

// Rows appended by one statement: the store's next read of the key gives
// the rows the table holds (those there before among them, in key order,
// with the columns the table filled), and on PostgreSQL, inside a
// transaction, takes them from the append's own answer, which the next
// exchange brings, unless the table was written since.
TEST_P(PayRecordsTest, AppendedRowsReadAsTheTableHoldsThem)
{
    const RunKey k{QStringLiteral("202404"), QStringLiteral("E"), QStringLiteral("E1")};
    const auto rowsOf = [](const QList<PayItem>& items) {
        QStringList out;
        for (const PayItem& i : items)
            out << i.code + QLatin1Char('/') + QString::number(i.no) + QLatin1Char('=') + i.amount.toString(2) + QLatin1Char('x')
                    + i.frequency.toString(2) + QStringLiteral(" rid ") + QString::number(i.rid)
                    + (i.fullAmountHeld ? QStringLiteral(" full") : QString());
        return out;
    };
    const auto fresh = [&] { return rowsOf(PayItemStore(db()).items(k)); };
    const std::vector<NewItemRow> rows = {{QStringLiteral("MEAL"), 2, m("60"), m("0"), m("0"), QString(), m("0")},
                                          {QStringLiteral("AAA"), 3, m("-12.34"), m("1.5"), m("1.25"), QStringLiteral("USD"), m("-9.87")},
                                          {QStringLiteral("TRANS"), 4, m("5"), m("0"), m("0"), QString(), m("5")}};
    // Case: whether inside a transaction, and a write of the table between
    // the append and the read.
    struct Case {
        const char* name;
        bool inTransaction;
        bool writeBetween;
    } cases[] = {{"in a transaction", true, false}, {"written between", true, true}, {"outside a transaction", false, false}};
    for (const Case& c : cases) {
        db::Query::run(db(), QStringLiteral("DELETE FROM P_DTRXAW"));
        addItem("E", "TRANS", "10", 1);
        addItem("E", "ZZZ", "1", 0);
        addItem("M", "MEAL", "7", 2);          // another cycle's
        addItem("E", "MEAL", "8", 2, "E2");    // another employee's
        PayItemStore store(db());
        std::optional<db::Transaction> t;
        if (c.inTransaction)
            t.emplace(db());
        EXPECT_EQ(store.items(k).size(), 2) << c.name;
        store.appendRows(k, rows);
        if (c.writeBetween)
            db::Query::run(db(), QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=3 WHERE ALLW_DED_CODE='ZZZ'"));
        db::Query::scalar(db(), QStringLiteral("SELECT 1"));
        const quint64 trips = db().roundTrips();
        const QStringList held = rowsOf(store.items(k));
        if (isPg() && c.inTransaction && !c.writeBetween) {
            EXPECT_EQ(db().roundTrips(), trips) << c.name;
        }
        EXPECT_EQ(held, fresh()) << c.name;
        EXPECT_EQ(held.size(), 5) << c.name;
        EXPECT_EQ(store.amountOf(k, QStringLiteral("AAA")), m("-12.34")) << c.name;
        EXPECT_EQ(store.amountOf(k, QStringLiteral("ZZZ")), m(c.writeBetween ? "3" : "1")) << c.name;
        db::Query q(db(), QStringLiteral("SELECT RATE, EX_RATE, CURR_CODE, FAMOUNT FROM P_DTRXAW WHERE ALLW_DED_CODE='AAA'"));
        q.open();
        EXPECT_EQ(q.money(QStringLiteral("RATE")), m("1.5")) << c.name;
        EXPECT_EQ(q.money(QStringLiteral("EX_RATE")), m("1.25")) << c.name;
        EXPECT_EQ(q.text(QStringLiteral("CURR_CODE")), QStringLiteral("USD")) << c.name;
        EXPECT_EQ(q.money(QStringLiteral("FAMOUNT")), m("-9.87")) << c.name;
        q.close();
        if (t)
            t->commit();
    }
}

// The writes of a row's amounts wait inside the transaction, a later write
// taking the place of one it covers: what the table holds at the commit is
// what the writes in their order leave, AMOUNT and FAMOUNT apart.
TEST_P(PayRecordsTest, HeldRowAmountsLeaveWhatTheWritesInOrderLeave)
{
    const RunKey k{QStringLiteral("202404"), QStringLiteral("E"), QStringLiteral("E1")};
    using Step = std::function<void(PayItemStore&, qint64)>;
    const Step zero = [](PayItemStore& s, qint64 rid) { s.zeroRow(rid); };
    const auto full = [](const char* amount) { return Step([=](PayItemStore& s, qint64 rid) { s.setRowAmount(rid, m(amount)); }); };
    const auto byCode = [&](const char* amount) {
        return Step([=](PayItemStore& s, qint64) { s.setAmount(k, QStringLiteral("TRANS"), m(amount)); });
    };
    const Step rate = [](PayItemStore& s, qint64 rid) { s.setRowRateAndAmount(rid, m("2"), m("40")); };
    const Step otherRow = [&](PayItemStore& s, qint64) { s.setAmount(k, QStringLiteral("MEAL"), m("5"), 2); };
    const Step readBetween = [&](PayItemStore&, qint64) {
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE ALLW_DED_CODE='TRANS'")).asMoney(),
                  m("0"));
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* amount;
        const char* fullAmount;
        int rows = 1;
    } cases[] = {
        {"zero, then the amount", {zero, full("25")}, "25", "25"},
        {"the amount, then zero", {full("25"), zero}, "0", "25"},
        {"the amount, then AMOUNT alone", {full("25"), byCode("30")}, "30", "25"},
        {"zero, then AMOUNT alone", {zero, byCode("30")}, "30", "10"},
        {"the amount, then rate and amount", {full("25"), rate}, "40", "40"},
        {"zero, another row's insert, the amount", {zero, otherRow, full("25")}, "25", "25", 2},
        {"zero, a read, the amount", {zero, readBetween, full("25")}, "25", "25"},
    };
    for (const Case& c : cases) {
        db::Query::run(db(), QStringLiteral("DELETE FROM P_DTRXAW"));
        addItem("E", "TRANS", "10", 1);
        db::Query::run(db(), QStringLiteral("UPDATE P_DTRXAW SET FAMOUNT=AMOUNT"));
        PayItemStore store(db());
        const qint64 rid = store.items(k).first().rid;
        {
            db::Transaction t(db());
            for (const Step& step : c.steps)
                step(store, rid);
            // A rolled-back level takes its own held writes alone.
            {
                db::Transaction inner(db());
                store.zeroRow(rid);
            }
            t.commit();
        }
        db::Query q(db(), QStringLiteral("SELECT AMOUNT, FAMOUNT FROM P_DTRXAW WHERE RID=:R"));
        q.bind(QStringLiteral("R"), rid);
        q.open();
        EXPECT_EQ(q.money(QStringLiteral("AMOUNT")), m(c.amount)) << c.name;
        EXPECT_EQ(q.money(QStringLiteral("FAMOUNT")), m(c.fullAmount)) << c.name;
        q.close();
        EXPECT_EQ(itemLines(k).size(), c.rows) << c.name;
    }
}

VELTO_DB_TEST_SUITE(PayRecordsTest);

} // namespace
