// The allowance passes over an employee's pay items: computed rows reset,
// leave rows priced, and formulas evaluated from the pay record's formula
// variables; the detail deleters. Both engines.

#include "employee/tables.h"
#include "payengine/allowance_passes.h"
#include "payengine/formula_loader.h"
#include "payengine/tables.h"
#include "payrules/formula_variables.h"
#include "payrules/tables.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include "pay_item_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace velto;
using namespace velto::payengine;
using namespace velto::payengine::testing;

namespace {

// Fixture for the tests below, run against a real database. Its helpers write rows with plain SQL
// and mostly for period 202404 and cycle E, so a RunKey has to name the same period and cycle to
// find them.
class AllowancePassesTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, the four modules then register their
        // tables, and only after that can createTables work from bare table names. A test that
        // touches a further table needs its name in this list.
        DbTest::SetUp();
        payengine::registerTables();
        payrules::registerTables();
        setup::registerTables();
        employee::registerTables();
        createTables({"P_HTRX", "P_DTRXAW", "P_DTRXAS", "P_DTRXND", "P_DTRXNH", "P_DTRXSF", "P_DTRXOT", "P_DTRXRD",
                      "P_DTRXLV", "YTDEMPL", "EMPLOYEE", "EMPMISC", "FORMULA", "FORTRX", "ALLOWNCE", "ADVANCE",
                      "PGRP_TRX"});
    }

    // Inserts one pay item of run 202404/E directly, past any PayItemStore. AMOUNT and FAMOUNT
    // start out equal, so a test can see whether a pass rewrote both.
    // HeldRowsServeOnlyWhileNoOtherWriteCame relies on this write not going through the store.
    void item(const char* code, const char* amount, const char* frequency = "0", int no = 0, const char* emp = "E1")
    {
        db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT, FREQUENCY, FAMOUNT) "
                             "VALUES ('202404', 'E', :E, :C, :NO, :A, :F, :A)",
                       {{"E", emp}, {"C", code}, {"NO", no}, {"A", m(amount)}, {"F", m(frequency)}});
    }
    // Gives a pay code its formula, with the same text in FORMULA_CODE and ACTUAL_FORMULA. The
    // year 2024 matches the one handed to the evaluators, and codeTable() picks the row up later.
    void code(const char* allowCode, const char* formula)
    {
        db::Query::run(db(), "INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, FORMULA_CODE, ACTUAL_FORMULA) VALUES ('2024', :C, :F, :F)",
                       {{"C", allowCode}, {"F", formula}});
    }
    // Defines where a formula variable takes its value from: a field of a table. The column name
    // TABLE is a reserved word in SQL, hence the brackets.
    void variable(const char* field, const char* fieldTable, const char* table)
    {
        db::Query::run(db(), "INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES (:F, :FT, :T)",
                       {{"F", field}, {"FT", fieldTable}, {"T", table}});
    }
    // Reads the run's items through a store of its own, so the result shows what is in the table
    // and not what the store under test may be holding. Each entry is code and amount, as in
    // "TRANS 250.00", and the expected lists follow code order.
    QStringList lines(const RunKey& k)
    {
        PayItemStore store(db());
        QStringList r;
        for (const PayItem& i : store.items(k))
            r << QStringLiteral("%1 %2").arg(i.code, i.amount.toString());
        return r;
    }
    Money column(const char* sql) { return db::Query::scalar(db(), QString::fromLatin1(sql)).asMoney(); }

    // Takes a snapshot of ALLOWNCE, so code() must be called before it; a code added afterwards is
    // missing from the table returned. The passes receive its address, so the caller keeps it in a
    // local that outlives them.
    PayCodeTable codeTable()
    {
        PayCodeTable t;
        db::Query q(db(), "SELECT ALLOW_CODE, FORMULA_CODE FROM ALLOWNCE");
        for (q.open(); !q.eof(); q.next()) {
            PayCodeFlags f;
            f.formulaCode = q.text("FORMULA_CODE");
            t.add(q.text("ALLOW_CODE"), f);
        }
        return t;
    }
};

TEST_P(AllowancePassesTest, FormulasEvaluatedFromThePayRecordsVariables)
{
    const RunKey k{"202404", "E", "E1"};
    db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, DAILY_RATE, PAYDAY) "
                         "VALUES ('202404', 'E', 'E1', 2500, 115.38, 21)");
    // A second record of the same employee and period under cycle M. A01 must come out as 2500 and
    // not 1200, which shows that the load keeps to the cycle of the run.
    db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, PAYDAY) VALUES ('202404', 'M', 'E1', 1200, 10)");
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, BASE_WAGE, NPLRATE_FMLR_CODE) VALUES ('E1', 3210.50, '4')");
    // Two absence rows of different types, 1.5 and 0.5 days, which A03 must add up to 2.
    db::Query::run(db(), "INSERT INTO P_DTRXAS (PERIOD, CYCLE, EMPCODE, ABSENT_TYPE, FREQUENCY) VALUES ('202404', 'E', 'E1', 'A', 1.5)");
    db::Query::run(db(), "INSERT INTO P_DTRXAS (PERIOD, CYCLE, EMPCODE, ABSENT_TYPE, FREQUENCY) VALUES ('202404', 'E', 'E1', 'B', 0.5)");
    // The memo is a small script and not a plain expression. It yields 2500 / 4 = 625, so the
    // result tells it apart from the 999 in the code's own formula.
    db::Query::run(db(), "INSERT INTO ADVANCE (ALLW_DED_CODE, MEMO) VALUES ('ADV1', :M)",
                   {{"M", "BEGIN\n  Result := [BASIC] / 4;\nEND"}});

    variable("#A01", "BASIC", "P_HTRX");
    variable("#A02", "DAILY_RATE", "P_HTRX");          // lands in DAILY_RATE
    variable("#A03", "", "P_DTRXAS");                   // absence days of the run
    variable("#A04", "BASE_WAGE", "EMPLOYEE");
    variable("#A05", "NPLRATE_FMLR_CODE", "EMPLOYEE");  // the code's divisor: 22
    variable("#A06", "TOTALDAY", "EMP_CLD");
    variable("#B02", "PERIOD", "OTH");
    variable("#ZZZ", "BASIC", "P_HTRX");                // not a variable: passed over

    code("TRANS", "A01 * 10 / 100");
    code("$SHIFT", "DAILY_RATE / 2");
    // A formula can name a pay item in angle brackets next to a variable: 2500 x 0.1 from the
    // BASIC item plus the 2 absence days gives 252.
    code("MEAL", "<BASIC> * 0.1 + A03");
    // B10 has no variable row here; it yields 4, the frequency of the FREQ item being computed.
    code("FREQ", "B10 * 5 + A05 + A06");
    code("WAGE", "A04 / 3");
    code("ADV1", "999");                                // the advance memo wins

    item("BASIC", "2500");
    item("TRANS", "1");
    // The frequency of 3 matters: the formula gives a rate of 57.69, which goes to RATE, and the
    // amount becomes that rate times 3.
    item("$SHIFT", "1", "3");
    item("MEAL", "1");
    item("FREQ", "1", "4");
    item("WAGE", "1");
    item("ADV1", "1");
    // PLAIN has no ALLOWNCE row, so neither the reset nor the formula pass may change it.
    item("PLAIN", "42.42");

    FormulaVariableLoader loader(db());
    // The context carries no run id at first, so the load writes the user's row to FORTRX, where
    // the queries below can look at it.
    FormulaLoadContext ctx;
    ctx.run = k;
    ctx.userId = "U1";
    ctx.periodYear = 2024;
    ctx.periodMonth = 4;
    loader.LoadFormulaVariables(ctx);
    EXPECT_EQ(column("SELECT A01 FROM FORTRX WHERE USERID='U1'"), m("2500"));
    EXPECT_EQ(column("SELECT DAILY_RATE FROM FORTRX WHERE USERID='U1'"), m("115.38"));
    // A02 stays empty because its definition names DAILY_RATE, and the value goes to the column of
    // that name instead.
    EXPECT_EQ(column("SELECT A02 FROM FORTRX WHERE USERID='U1'"), Money());
    EXPECT_EQ(column("SELECT A03 FROM FORTRX WHERE USERID='U1'"), m("2"));
    EXPECT_EQ(column("SELECT A05 FROM FORTRX WHERE USERID='U1'"), m("22"));
    EXPECT_EQ(column("SELECT A06 FROM FORTRX WHERE USERID='U1'"), m("31"));
    EXPECT_EQ(db::Query::scalar(db(), "SELECT B02 FROM FORTRX WHERE USERID='U1'").asString(), "202404");
    // rebuilt, not added to, on the next load
    loader.LoadFormulaVariables(ctx);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM FORTRX").asInt(), 1);

    // A run's own row is held, not written: its formulas see each variable
    // exactly as the table gives the user's row back.
    FormulaLoadContext ofRun = ctx;
    ofRun.runId = payrules::NewFormulaRunId();
    // Nothing is held under a run id until a load has been made for it, so the lookup gives null.
    EXPECT_EQ(loader.heldRow(ofRun.userId, ofRun.runId), nullptr);
    loader.LoadFormulaVariables(ofRun);
    ASSERT_NE(loader.heldRow(ofRun.userId, ofRun.runId), nullptr);
    // The count is still the one row of the user, so the load for the run added nothing to the
    // table.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM FORTRX").asInt(), 1);
    {
        // One runner takes its variables from the FORTRX row, the other from the row held in
        // memory. Comparing them name by name shows that a formula gets the same value and the
        // same type by either route.
        payrules::FormulaScriptRunner fromTable, fromRun;
        fromTable.variables().load(db(), ctx.userId, ctx.runId);
        fromRun.variables().load(loader.heldRow(ofRun.userId, ofRun.runId));
        // Counts the variables that carry a value. Without it the comparison would also pass if
        // both sides were empty throughout.
        int nonEmpty = 0;
        for (const QString& name : payrules::formulaVariableNames()) {
            const script::Value a = fromTable.variables().get(name), b = fromRun.variables().get(name);
            EXPECT_EQ(a.isText(), b.isText()) << name.toStdString();
            if (a.isText())
                EXPECT_EQ(a.toText(), b.toText()) << name.toStdString();
            else
                EXPECT_EQ(a.toReal(), b.toReal()) << name.toStdString();
            if (a.isText() ? !a.toText().isEmpty() : a.toReal() != 0)
                ++nonEmpty;
        }
        // A01, A03 to A06, B02 and DAILY_RATE came from the record.
        EXPECT_EQ(nonEmpty, 7);
    }

    ui::ScriptedPrompt prompt;
    PayItemStore store(db());
    payrules::FormulaScriptRunner runner;
    // Only the user is given, with no run id, so the formulas read the row that was loaded for U1
    // outside a run.
    RunFormulaEvaluator evaluator(db(), store, runner, "2024", {"U1", {}, {}, {}}, prompt);
    evaluator.beginEmployee(k);

    const PayCodeTable codes = codeTable();
    ResetInputs reset;
    reset.codes = &codes;
    // ADV1 also has a formula row. Listing it as an advance code makes the pass take the ADVANCE
    // memo, which gives 625 and not 999.
    reset.advanceCodes = {"ADV1"};
    // The reset comes before the formula pass and sets the rows with a formula or an advance memo
    // to zero, while BASIC and PLAIN keep their amounts.
    EXPECT_TRUE(ResetComputedAllowanceRows(store, k, reset));
    EXPECT_EQ(lines(k), (QStringList{"$SHIFT 0.00", "ADV1 0.00", "BASIC 2500.00", "FREQ 0.00", "MEAL 0.00", "PLAIN 42.42",
                                     "TRANS 0.00", "WAGE 0.00"}));

    FormulaPassInputs pass;
    pass.codes = &codes;
    pass.advanceCodes = {"ADV1"};
    // The pass does not evaluate formulas itself. It calls this function for a row and writes the
    // answer back through the store, so the evaluator must already have been given the employee by
    // beginEmployee.
    pass.evaluate = [&](const QString& kind, const PayItem& row) { return evaluator.evaluate(kind, row); };
    // The return value is zero although the rows now hold amounts well above it, so it must not be
    // read as their total.
    EXPECT_EQ(AllowanceAmountWithFormula(store, k, pass), Money());
    EXPECT_EQ(lines(k), (QStringList{"$SHIFT 173.07",   // rate 57.69 x 3
                                     "ADV1 625.00", "BASIC 2500.00",
                                     "FREQ 73.00",      // 4 x 5 + 22 + 31
                                     "MEAL 252.00", "PLAIN 42.42", "TRANS 250.00",
                                     "WAGE 1070.17"})); // 3210.50 / 3 = 1070.1666...
    EXPECT_EQ(column("SELECT RATE FROM P_DTRXAW WHERE ALLW_DED_CODE='$SHIFT'"), m("57.69"));
    // The rounded result is stored in FAMOUNT as well as in AMOUNT.
    EXPECT_EQ(column("SELECT FAMOUNT FROM P_DTRXAW WHERE ALLW_DED_CODE='WAGE'"), m("1070.17"));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('\n').toStdString();
}

// Two runs of one user at once (two sessions of the same user): each run's
// formula variables are its own, whichever run loaded last, held by the run
// and never written to the user's table.
TEST_P(AllowancePassesTest, TwoRunsOfOneUserKeepTheirOwnVariables)
{
    db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC) VALUES ('202404', 'E', 'E1', 2500), "
                         "('202404', 'E', 'E2', 4000)");
    variable("#A01", "BASIC", "P_HTRX");
    code("TRANS", "A01 * 10 / 100");
    item("TRANS", "0", "0", 0, "E1");
    item("TRANS", "0", "0", 0, "E2");
    const RunKey k1{"202404", "E", "E1"}, k2{"202404", "E", "E2"};

    ui::ScriptedPrompt prompt;
    PayItemStore store(db());
    const PayCodeTable codes = codeTable();
    // All that one run owns. Members are destroyed in reverse order, so the evaluator goes first,
    // before the runner and the loader it was built on; keep it declared last.
    struct Run {
        QString id = payrules::NewFormulaRunId();
        std::unique_ptr<FormulaVariableLoader> loader;
        payrules::FormulaScriptRunner runner;
        std::unique_ptr<RunFormulaEvaluator> evaluator;
    };
    Run a, b;
    ASSERT_NE(a.id, b.id);
    ASSERT_EQ(a.id.size(), 36);
    // Walks over pointers so that a and b themselves are filled. The evaluators are tied to the
    // runner and loader inside these objects, so the objects must stay where they are.
    for (Run* r : {&a, &b}) {
        r->loader = std::make_unique<FormulaVariableLoader>(db());
        RunFormulaEvaluator::Settings settings;
        settings.userId = "U1";
        settings.runId = r->id;
        // Handing over the loader lets the evaluator find the row held for its run id, since
        // FORTRX has none for it.
        settings.variables = r->loader.get();
        r->evaluator = std::make_unique<RunFormulaEvaluator>(db(), store, r->runner, "2024", settings, prompt);
    }
    const auto load = [&](Run& r, const RunKey& k) {
        FormulaLoadContext ctx;
        ctx.run = k;
        ctx.userId = "U1";
        ctx.runId = r.id;
        r.loader->LoadFormulaVariables(ctx);
    };
    // Computes one employee for one run and reads TRANS back through the shared store. It does not
    // load variables, so the result depends on what that run loaded last.
    const auto compute = [&](Run& r, const RunKey& k) {
        r.evaluator->beginEmployee(k);
        FormulaPassInputs pass;
        pass.codes = &codes;
        pass.evaluate = [&](const QString& kind, const PayItem& row) { return r.evaluator->evaluate(kind, row); };
        AllowanceAmountWithFormula(store, k, pass);
        return store.amountOf(k, "TRANS");
    };
    // Run A loads E1, run B loads E2 before A evaluates E1's formula.
    load(a, k1);
    load(b, k2);
    // Run A still sees the 2500 of E1 although run B loaded 4000 since: 2500 x 10 / 100 = 250.
    // Shared variables would give 400 here.
    EXPECT_EQ(compute(a, k1), m("250"));
    EXPECT_EQ(compute(b, k2), m("400"));
    // The runs' rows are their own, held by each run: none in the table.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM FORTRX WHERE USERID='U1'").asInt(), 0);
    // The user's own row outside a run is neither read nor touched by them.
    payrules::SetVariableValue(db(), "U1", "A01", m("99"));
    // Run A moves on to E2 and replaces the row it held for E1. Run B is not loaded again and
    // still computes from its earlier load.
    load(a, k2);
    EXPECT_EQ(compute(a, k2), m("400"));
    EXPECT_EQ(compute(b, k2), m("400"));
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM FORTRX").asInt(), 1);
    EXPECT_EQ(column("SELECT A01 FROM FORTRX WHERE USERID='U1' AND RUNID=''"), m("99"));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(AllowancePassesTest, ShareDeductionCappedByTheYear)
{
    code("ESPP", "-300");
    code("MEAL", "12");
    // The share-purchase year starts on 1 February, so 202402 is the first period counted. Were
    // the 999 of 202401 counted too, the total of 5899 would already be over the maximum and
    // nothing would be left to deduct.
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE) VALUES ('ESPP', '202401', :D)",
                   {{"D", QDate(2024, 2, 1)}});
    const auto past = [&](const char* period, const char* code, const char* amount) {
        db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES (:P, 'E', 'E1', :C, :A)",
                       {{"P", period}, {"C", code}, {"A", m(amount)}});
    };
    past("202401", "ESPP", "-999");    // before the share-purchase year's first period
    past("202402", "ESPP", "-2900");
    // A row under ESPPW counts towards the same maximum. Without it only 2900 would be used up and
    // the full 300 would still fit.
    past("202403", "ESPPW", "-2000");
    item("ESPP", "0");
    // E2 has a MEAL item but no ESPP row in any period, which sets up the message checked at the
    // end.
    item("MEAL", "0", "0", 0, "E2");

    ui::ScriptedPrompt prompt;
    PayItemStore store(db());
    payrules::FormulaScriptRunner runner;
    // No variables are loaded in this test, because both formulas are plain constants.
    RunFormulaEvaluator::Settings settings;
    settings.userId = "U1";
    settings.esppCustomer = true;
    settings.esppMaximum = m("5000");
    RunFormulaEvaluator evaluator(db(), store, runner, "2024", settings, prompt);
    const PayCodeTable codes = codeTable();
    FormulaPassInputs pass;
    pass.codes = &codes;
    pass.evaluate = [&](const QString& kind, const PayItem& row) { return evaluator.evaluate(kind, row); };

    const RunKey k{"202404", "E", "E1"};
    evaluator.beginEmployee(k);
    AllowanceAmountWithFormula(store, k, pass);
    // 5000 less the 4900 taken from 202402 to 202403 leaves 100 of the 300
    EXPECT_EQ(store.amountOf(k, "ESPP"), m("-100"));
    EXPECT_TRUE(prompt.texts().isEmpty());

    const RunKey other{"202404", "E", "E2"};
    evaluator.beginEmployee(other);
    AllowanceAmountWithFormula(store, other, pass);
    // The message does not stop the pass: MEAL still gets the 12 of its formula.
    EXPECT_EQ(store.amountOf(other, "MEAL"), m("12"));
    EXPECT_EQ(prompt.texts(), QStringList{"Employee# E2System unable to locate ESPP record!"});
}

TEST_P(AllowancePassesTest, ResetRulesAndFundRows)
{
    const RunKey k{"202404", "E", "E1"};
    // Gives E1 a row with a formula. The fund rows are reset only when the employee has a formula
    // or advance row, so without F1 they would keep their amounts.
    code("F1", "1");
    item("UNION", "-5");
    item("ADJU", "70");
    item("MOSQ", "-2");
    item("CDAC", "-3");
    item("SINDA", "-4");
    item("F1", "11");
    PayItemStore store(db());
    const PayCodeTable codes = codeTable();

    ResetInputs in;
    in.codes = &codes;
    in.nkNo = "T";
    in.audit = true;
    in.recurringAdjustment = m("80.80");
    // Two of the three fund items are named as the employee's own. CDAC is not, so it keeps its
    // -3.00 while MOSQ and SINDA go to zero.
    in.rfundCode1 = "MOSQ";
    in.rfundCode2 = "SINDA";
    EXPECT_TRUE(ResetComputedAllowanceRows(store, k, in));
    // the ADJU row is rebuilt from the recurring amount; only the
    // employee's own fund codes are zeroed
    EXPECT_EQ(lines(k), (QStringList{"ADJU 80.80", "CDAC -3.00", "F1 0.00", "MOSQ 0.00", "SINDA 0.00", "UNION 0.00"}));

    // Without a formula or advance row the fund rows stay.
    item("MOSQ", "-2", "0", 0, "E2");
    in.nkNo.clear();
    // False does not mean that nothing was written: E2 had no ADJU row, and the call still creates
    // one with the recurring 80.80.
    EXPECT_FALSE(ResetComputedAllowanceRows(store, {"202404", "E", "E2"}, in));
    EXPECT_EQ(lines({"202404", "E", "E2"}), (QStringList{"ADJU 80.80", "MOSQ -2.00"}));
}

// The rows a later step takes instead of reading them again are the
// store's only while no other statement of the connection wrote pay items:
// its own writes keep them in step, any other write hands the read back.
TEST_P(AllowancePassesTest, HeldRowsServeOnlyWhileNoOtherWriteCame)
{
    item("$ALLOT", "300.00");
    item("TRANS", "50.00");
    const RunKey k{"202404", "E", "E1"};
    // Tells three states apart: "none" when the store has no rows it can vouch for, "no item" when
    // it holds the run's rows but $ALLOT is not among them, and otherwise the amount held.
    const auto heldAllot = [&](PayItemStore& store, const RunKey& key) -> QString {
        const QList<PayItem>* held = store.heldItems(key);
        if (!held)
            return "none";
        for (const PayItem& row : *held)
            if (row.code == "$ALLOT")
                return row.amount.toString();
        return "no item";
    };
    PayItemStore store(db());
    EXPECT_EQ(heldAllot(store, k), "none"); // nothing read yet
    ASSERT_EQ(store.items(k).size(), 2);
    EXPECT_EQ(heldAllot(store, k), "300.00");
    // What is held belongs to one exact key. Another employee or another cycle gets nothing, even
    // straight after a read.
    EXPECT_EQ(heldAllot(store, RunKey{"202404", "E", "E2"}), "none");
    EXPECT_EQ(heldAllot(store, RunKey{"202404", "M", "E1"}), "none");
    store.setAmount(k, "$ALLOT", m("320.00"));
    EXPECT_EQ(heldAllot(store, k), "320.00");
    store.deleteCode(k, "$ALLOT");
    EXPECT_EQ(heldAllot(store, k), "no item");
    // Another statement's write: the rows held may no longer be the table's.
    item("$ALLOT", "410.00");
    EXPECT_EQ(heldAllot(store, k), "none");
    // Reading again takes the table's current rows, and from then on the store can serve them once
    // more.
    ASSERT_EQ(store.items(k).size(), 2);
    EXPECT_EQ(heldAllot(store, k), "410.00");
    // This update leaves the number of rows as it was, so a check that only counted rows would
    // miss it.
    db::Query::run(db(), "UPDATE P_DTRXAW SET AMOUNT=420 WHERE ALLW_DED_CODE='$ALLOT'");
    EXPECT_EQ(heldAllot(store, k), "none");
}

TEST_P(AllowancePassesTest, LeaveRowsPricedAndNotANumberStopsThePass)
{
    const RunKey k{"202404", "E", "E1"};
    item("%ANL", "10");
    item("&SIC", "20");
    item("REC", "30");
    PayItemStore store(db());
    QStringList prorated;
    bool groupBase = false;
    AllowancePassHooks hooks;
    // With this set, the plain REC row is passed to the proration hook. The hook only notes the
    // code, so the amount of 30.00 stays.
    hooks.recomputeRecurringRows = true;
    hooks.prorateAllowanceRow = [&](const PayItem& row) { prorated << row.code; };
    // the annual-leave row prices at 0 and keeps its amount
    hooks.priceLeaveDetailRow = [&](const PayItem& row) { return row.code == "&SIC" ? m("-55.55") : Money(); };
    hooks.groupRateBase = [&] { groupBase = true; };
    AllowanceAmount(store, k, hooks);
    EXPECT_EQ(lines(k), (QStringList{"%ANL 10.00", "&SIC -55.55", "REC 30.00"}));
    EXPECT_EQ(prorated, QStringList{"REC"});
    EXPECT_FALSE(groupBase);

    // The first pass needed no formula. REC gets one now, so that the formula pass calls evaluate
    // for it; the text of the formula is irrelevant because the stub ignores it.
    code("REC", "x");
    const PayCodeTable codes = codeTable();
    FormulaPassInputs pass;
    pass.codes = &codes;
    // The answer comes back as text and has to be a number. For "abc" the pass throws InputError
    // instead of storing a zero.
    pass.evaluate = [](const QString&, const PayItem&) { return QStringLiteral("abc"); };
    EXPECT_THROW(AllowanceAmountWithFormula(store, k, pass), InputError);
}

TEST_P(AllowancePassesTest, DeletersRemoveOnlyTheEmployeesRunRows)
{
    // Puts one row into each of the nine detail tables for the given employee and cycle. Three
    // calls give each table three rows, of which just E1 in cycle E may go.
    const auto fill = [&](const char* emp, const char* cycle) {
        db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('202404', :C, :E, 'X', 1)",
                       {{"C", cycle}, {"E", emp}});
        db::Query::run(db(), "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE) VALUES ('202404', :C, :E, 1)", {{"C", cycle}, {"E", emp}});
        db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS) VALUES ('202404', :C, :E, 1)", {{"C", cycle}, {"E", emp}});
        db::Query::run(db(), "INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE) VALUES ('202404', :C, :E, 'S')", {{"C", cycle}, {"E", emp}});
        db::Query::run(db(), "INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE) VALUES ('202404', :C, :E, 'N')", {{"C", cycle}, {"E", emp}});
        db::Query::run(db(), "INSERT INTO P_DTRXNH (PERIOD, CYCLE, EMPCODE, NPL_HOUR_TYPE) VALUES ('202404', :C, :E, 'N')", {{"C", cycle}, {"E", emp}});
        db::Query::run(db(), "INSERT INTO P_DTRXAS (PERIOD, CYCLE, EMPCODE, ABSENT_TYPE) VALUES ('202404', :C, :E, 'A')", {{"C", cycle}, {"E", emp}});
        db::Query::run(db(), "INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE) VALUES ('202404', :C, :E, '%A')", {{"C", cycle}, {"E", emp}});
        db::Query::run(db(), "INSERT INTO YTDEMPL (PERIOD, CYCLE, EMPCODE) VALUES ('202404', :C, :E)", {{"C", cycle}, {"E", emp}});
    };
    fill("E1", "E");
    fill("E1", "M");
    fill("E2", "E");
    DetailDeleters d(db());
    const RunKey k{"202404", "E", "E1"};
    d.DeleteAllowanceDetailRows(k);
    d.DeleteOvertimeDetailRows(k);
    d.DeleteShiftDetailRows(k);
    d.DeleteRestDayDetailRows(k);
    d.DeleteNplDayDetailRows(k);
    d.DeleteNplHourDetailRows(k);
    d.DeleteAbsentDetailRows(k);
    // This one call clears two tables, P_DTRXLV and YTDEMPL, which is how eight calls cover nine
    // tables.
    d.DeleteYtdAndLeaveDetailRows(k);
    for (const char* t : {"P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD", "P_DTRXND", "P_DTRXNH", "P_DTRXAS", "P_DTRXLV", "YTDEMPL"}) {
        SCOPED_TRACE(t);
        // Both checks are needed: two rows left shows that no more than one was deleted, and the
        // next query shows that it was the right one.
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).asInt(), 2);
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)
                                              + QStringLiteral(" WHERE EMPCODE='E1' AND CYCLE='E'")).asInt(), 0);
    }
}

// Tests written with TEST_P run only once their suite is instantiated, which happens here.
VELTO_DB_TEST_SUITE(AllowancePassesTest);

} // namespace
