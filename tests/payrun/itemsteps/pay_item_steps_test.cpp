// The item steps of the pay run over a real pay record: rate bases from the
// items, the assembly with the statutory pass table's computations
// recorded in their order per run code, the header, the payment split and
// the year-to-date row, and the loan step. Both engines.

#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "payrules/tables.h"
#include "payengine/levies.h"
#include "payengine/pay_item_steps.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"
#include "support/pay_run_period.h"

#include <list>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace {

// Takes the amount as text, so a figure such as 7.125 or 12.34 never passes through a binary
// double before it is compared. Text that is no amount ends in an exception rather than in a
// silent zero.
Money amount(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

// The run's statutory pass table with the CPF, levy and fund computations
// it calls recorded and given fixed results (a fund item posted the way the
// real step does): the passes, their order and the run codes each takes are
// the run's own. The levy daily rate, the customers' variants and the SRS
// steps are the real statutory steps'.
class RecordingStatutory {
public:
    // The recorded computations capture this object, so it must stay where it was built: a copied
    // or moved instance would leave its table writing into the old one. The table is declared
    // last, so the log and the item store exist before the closures that use them are made.
    explicit RecordingStatutory(db::Database& db) : steps(db, nullptr), items(db), table(makeStatutoryPasses(recording())) {}
    StatutorySteps steps;
    QStringList calls;
    payengine::PayItemStore items;
    PayPassTable table;

    // The context points at this object's table, so the recorder has to outlive the item steps
    // built from it. The tests declare it first for that reason.
    PayItemStepsContext context(ui::Prompt& prompt)
    {
        PayItemStepsContext c{steps, prompt};
        c.statutoryPasses = &table;
        return c;
    }

private:
    // Each closure logs a short name and, where the totals need one, sets a fixed result. The
    // amounts are assigned and not added up, so assembling the same record twice gives the same
    // figures.
    StatutoryComputations recording()
    {
        StatutoryComputations c;
        // Only the kSdfLevy row yields money; any other row logs FWL and yields 0. The header's
        // FWL is therefore 0 unless a test puts in an amount of its own.
        c.levy = [this](std::size_t row, const RunContext&, EmployeeServices&, const EmployeeInputs&, StatutorySteps&, const LevyGroups&) {
            if (row == kSdfLevy) {
                calls << "SDF";
                return amount("8.00");
            }
            calls << "FWL";
            return amount("0");
        };
        // Logs the same word as the levy rows other than kSdfLevy, so an expected FWL in a call
        // list does not tell which of the two computations ran.
        c.prMonthWage = [this](StatutorySteps&, EmployeeServices&, const EmployeeInputs&, const RateState&, const PayTotals&, CpfState&,
                               OtherCycleTotals&) { calls << "FWL"; };
        // The employee's share is negative because it is taken from the nett, the employer's is
        // positive. TOTAL_CPF adds their sizes: 640 + 544 = 1184. FundClass is overwritten here,
        // which matters to a test that sets its own class beforehand.
        c.cpfFundClass = [this](StatutorySteps&, EmployeeServices&, const EmployeeInputs&, CpfState& cpf, FundState&, OtherCycleTotals&) {
            calls << "CLASS";
            cpf.FundClass = "CLASS1";
            cpf.EmployeeCpf = amount("-640");
            cpf.EmployerCpf = amount("544");
            cpf.OwCpfEmployee = amount("-640");
        };
        // Posts a real item row, so the assembly has to total the items after this pass to see it:
        // LOAN -300 and CDAC -1 make a TOTAL_DEDUCTION of -301. Posting again sets the amount
        // anew, so repeated passes stay at -301.
        c.communityFunds = [this](StatutorySteps&, EmployeeServices&, const EmployeeInputs& in, const NplState&, PayTotals&, const CpfState&,
                                  FundState&, const OtherCycleTotals&) {
            calls << "FUNDS";
            items.setAmount({in.key.Period, in.key.RunCode, in.key.EmpCode}, "CDAC", amount("-1.00"));
        };
        c.rmbIncomeTax = [this](StatutorySteps&, EmployeeServices&, const EmployeeInputs&, const CpfState&, const OtherCycleTotals&) {
            calls << "RMB";
        };
        return c;
    }
};

// Keeps the reported messages in order, so a test can require both that nothing was reported and
// the exact wording of what was.
struct RecordingLog : payrules::PayLog {
    QStringList messages;
    void logMessage(const QString& message) override { messages << message; }
};

// Builds a setup row in memory. The allowance codes, shift types and CPF rates made with it go
// straight into the run setup and are not stored in the tables.
SetupRow row(std::initializer_list<std::pair<const char*, db::Value>> values)
{
    SetupRow r;
    for (const auto& [column, value] : values)
        r.set(QString::fromLatin1(column), value);
    return r;
}

// Gives each test a run setup, a log and one employee, E1, with a small set of items whose sums
// can be followed by hand. The setup belongs to the fixture, so in a test that loops over cases a
// value set for one case stays until the next one overwrites it.
class PayItemStepsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        payengine::registerTables();
        employee::registerTables();
        setup::registerTables();
        payrules::registerTables();
        dbupgrade::registerTables();
        // FW_LEVY is left out on purpose of this list's common needs: the one test that prices a
        // daily levy creates it itself.
        createTables({"P_HTRX", "P_DTRXAW", "P_DTRXSF", "P_DTRXRD", "P_DTRXOT", "YTDEMPL", "CYCLE", "EMP_BNK", "ADVANCE",
                      "EMP_ALW", "FORMULA", "FORTRX", "ALLOWNCE", "EMPLOYEE", "P_DTRXAS", "P_DTRXND", "P_DTRXNH"});
        setup_.period = "202404";
        setup_.year = 2024;
        setup_.companyParameters = row({{"CODE2", ""}, {"NVCROUND", ""}, {"AUDIT", "F"}});
        // The flags decide where an item counts. IS_FUND O adds TRANS to the ordinary CPF wage and
        // IS_OT T adds it to the overtime rate base, while MEAL with IS_FUND N goes to the non-CPF
        // items.
        setup_.allowanceCodes.insert("TRANS", row({{"ALLOW_CODE", "TRANS"}, {"IS_FUND", "O"}, {"IS_OT", "T"}}));
        setup_.allowanceCodes.insert("MEAL", row({{"ALLOW_CODE", "MEAL"}, {"IS_FUND", "N"}}));
        setup_.allowanceCodes.insert("LOAN", row({{"ALLOW_CODE", "LOAN"}, {"IS_FUND", "N"}}));
        // The code that the recorded fund computation posts, so the posted row has its setup like
        // the other items.
        setup_.allowanceCodes.insert("CDAC", row({{"ALLOW_CODE", "CDAC"}, {"IS_FUND", "N"}}));
        // Shift status 1 counts both in the overtime shift base and in the ordinary wage, so the
        // row of 7.125 x 2 shows up as 14.25 in each.
        setup_.shiftTypes.push_back(row({{"SHIFT_STATUS", 1}, {"IS_OT", "T"}, {"IS_FUND", "O"}}));
        // The two shares make exactly 100 percent, which keeps the bank percentage message out of
        // the log. A test that wants the message replaces these rows.
        db::Query::run(db(), "INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES ('E1', 'DBS', '1', 70)");
        db::Query::run(db(), "INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES ('E1', 'OCBC', '2', 30)");
    }

    // The employee's rate bases of a mode, as after the formula pass.
    static void rateBases(PayItemSteps& steps, EmployeePay& pay, const QString& mode = QString())
    {
        // Hands over the parts of one record separately, as the step takes them. The wages in
        // those parts are the starting point for the items, so a test that calls this again on the
        // same record sets them back first if it checks them.
        steps.ComputeRateBases(pay, pay.in(), pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds, mode, true);
    }

    // One employee's computation of the run code with its items posted.
    std::unique_ptr<EmployeePay> employee(const char* runCode)
    {
        // The run code has to be in the setup before the record is built from it. Other setup
        // changes may come later: tests add an allowance code or turn a switch after this call and
        // expect the assembly to see it.
        setup_.runCode = runCode;
        auto pay = std::make_unique<EmployeePay>(db(), setup_);
        pay->logSink = &log_;
        // Ties the record to a run of its period and code; a test can later reach that run's
        // choices through the same fixture member.
        runs_.attach(*pay, "202404", runCode);
        pay->load().key.Period = "202404";
        pay->load().key.RunCode = runCode;
        pay->load().key.EmpCode = "E1";
        pay->load().key.PeriodYear = 2024;
        pay->load().key.PeriodMonth = 4;
        pay->sessionYear = "2024";
        pay->load().window.RunStartDate = QDate(2024, 4, 1);
        pay->load().window.RunMidDate = QDate(2024, 4, 15);
        pay->load().window.RunEndDate = QDate(2024, 4, 30);
        pay->totals.RunBasic = amount("3000");
        pay->load().career.MonthSalary = amount("3000");
        pay->load().employee.IsMonthlyRated = true;
        // The wages start at the basic, and the rate bases add the items on top: 3000 + 200 +
        // 14.25 = 3214.25. Without a rate base call they stay at 3000.
        pay->funds.MsoWage = pay->cpf.CpfTotalWage = pay->cpf.CpfOrdinaryWage = pay->totals.RunBasic;
        pay->ot.OvertimeAmount = amount("123.45");
        pay->employeeRow.set("PAY_TYPE", "SM");
        // The assembly writes into an existing header and in the editor's mode fails without one,
        // so the row is created here. BASIC is left unset; a formula that reads it from the table
        // needs it stored first.
        db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, PAYDAY) VALUES ('202404', :C, 'E1', 21)", {{"C", runCode}});
        // LOAN carries NO -99, the number by which the loan step finds the items it replaces.
        // TRANS and MEAL have NO 0 and are left alone by that step.
        for (const auto& [code, value, no] : {std::tuple{"TRANS", "200", 0}, std::tuple{"MEAL", "50.55", 0},
                                               std::tuple{"LOAN", "-300", -99}})
            db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                 "VALUES ('202404', :C, 'E1', :CODE, :NO, :A)",
                           {{"C", runCode}, {"CODE", code}, {"NO", no}, {"A", amount(value)}});
        // SHIFTAMT is not given: the rate base pass works it out from rate and number and writes
        // it back.
        db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_RATE, SHIFT_NO) "
                             "VALUES ('202404', :C, 'E1', 1, 7.125, 2)", {{"C", runCode}});
        return pay;
    }

    // Selects by run code alone, which is enough only while the table holds one employee's record.
    // The column is joined into the text because a column name cannot be a bound value.
    Money header(const char* column, const char* cycle = "E")
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT ") + QLatin1String(column)
                                           + QStringLiteral(" FROM P_HTRX WHERE CYCLE=:C"), {{"C", cycle}})
            .asMoney();
    }

    RunSetup setup_;
    test::TestRuns runs_;
    RecordingLog log_;
    ui::ScriptedPrompt prompt_;
};

// A run without shift rows reads none per employee; a shift row written
// later in the same batch is read again.
TEST_P(PayItemStepsTest, ShiftRowsWrittenInTheBatchAreCounted)
{
    RecordingStatutory statutory(db());
    PayItemSteps steps(db(), statutory.context(prompt_));
    auto pay = employee("E");
    // Takes away the shift row that the helper has just posted, so the first call in the batch
    // finds none.
    db::Query::run(db(), "DELETE FROM P_DTRXSF");
    // Both calls must share this transaction. What is at stake is an answer about missing shift
    // rows that is kept for the batch and has to be dropped once a row is written.
    db::Transaction batch(db());
    rateBases(steps, *pay);
    EXPECT_EQ(pay->ot.OtShiftRateBase, Money());
    EXPECT_EQ(pay->cpf.CpfOrdinaryWage, amount("3200"));
    db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_RATE, SHIFT_NO) "
                         "VALUES ('202404', 'E', 'E1', 1, 7.125, 2)");
    // Sets the wages back to the basic and the shift base to nothing, so the second result stands
    // alone: 3000 + 200 + 14.25 = 3214.25. Without the reset the first call's 200 would already be
    // in the wage.
    pay->funds.MsoWage = pay->cpf.CpfTotalWage = pay->cpf.CpfOrdinaryWage = pay->totals.RunBasic;
    pay->ot.OtShiftRateBase = Money();
    rateBases(steps, *pay);
    EXPECT_EQ(pay->ot.OtShiftRateBase, amount("14.25"));
    EXPECT_EQ(pay->cpf.CpfOrdinaryWage, amount("3214.25"));
    batch.commit();
}

// The amount pass prices its group rate base with the rate bases of before
// the formulas: they count no item into the CPF wages. The rate bases after
// it count the items (TRANS 200.00) and the shift row (14.25) once.
TEST_P(PayItemStepsTest, AmountPassLeavesTheItemsToTheRateBasesAfterIt)
{
    RecordingStatutory statutory(db());
    PayItemSteps steps(db(), statutory.context(prompt_));
    auto pay = employee("E");
    db::Transaction batch(db());
    // The shift base is already priced here, yet the CPF wages keep the basic of 3000 and the
    // formula pass is not marked as done.
    steps.AllowanceAmount(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->npl, pay->totals, pay->cpf, pay->funds, false);
    EXPECT_EQ(pay->ot.OtShiftRateBase, amount("14.25"));
    EXPECT_EQ(pay->cpf.CpfOrdinaryWage, amount("3000"));
    EXPECT_EQ(pay->cpf.CpfTotalWage, amount("3000"));
    EXPECT_FALSE(pay->flags.FormulaPassDone);

    // Runs on the same record with nothing reset in between. Had the amount pass already counted
    // the items and the shift row, the wage would come to 3428.50 and not 3214.25.
    AllowanceAmountAndRateBases(steps, *pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->npl, pay->totals, pay->cpf,
                                pay->funds, pay->flags);
    EXPECT_EQ(pay->cpf.CpfOrdinaryWage, amount("3214.25"));
    EXPECT_EQ(pay->cpf.CpfTotalWage, amount("3214.25"));
    EXPECT_EQ(pay->totals.NonCpfPositiveItems, amount("50.55"));
    EXPECT_TRUE(pay->flags.FormulaPassDone);
    batch.commit();
}

// Whether the run has shift and overtime rows is asked of the tables
// together: each table's answer is its own, whichever holds rows.
TEST_P(PayItemStepsTest, EachTimeTableAnswersForItself)
{
    // Overtime type 1 is the only setup here flagged IS_NPL, so the NPL rate base is 30 when an
    // overtime row exists and 0 when only the shift row does.
    setup_.overtimeTypes.push_back(row({{"OTTYPE", 1}, {"IS_NPL", "T"}}));
    struct Case {
        bool shift, overtime;
        const char* shiftBase;
        const char* nplBase;
    } cases[] = {{true, false, "14.25", "0"}, {false, true, "0", "30"}, {true, true, "14.25", "30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shift ? "shift" : "") + (c.overtime ? " overtime" : ""));
        // New steps for each case, so an answer about which tables hold rows cannot carry over
        // from the case before.
        RecordingStatutory statutory(db());
        PayItemSteps steps(db(), statutory.context(prompt_));
        // The helper posts a full set of rows on every call, so the earlier case's rows go first;
        // otherwise the shift and overtime rows would be counted along with the new ones.
        for (const char* table : {"P_HTRX", "P_DTRXAW", "P_DTRXSF", "P_DTRXOT"})
            db::Query::run(db(), QStringLiteral("DELETE FROM ") + QLatin1String(table));
        auto pay = employee("E");
        if (!c.shift)
            db::Query::run(db(), "DELETE FROM P_DTRXSF");
        if (c.overtime)
            db::Query::run(db(), "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTAMT) VALUES ('202404', 'E', 'E1', 1, 30)");
        db::Transaction batch(db());
        rateBases(steps, *pay);
        // The second mode runs on the same record without a reset, and the shift base is still
        // expected at 14.25, counted once over both calls.
        rateBases(steps, *pay, QStringLiteral("OTNPL"));
        EXPECT_EQ(pay->ot.OtShiftRateBase, amount(c.shiftBase));
        EXPECT_EQ(pay->rates.NplRateBase, amount(c.nplBase));
    }
}

// Follows one record from the rate bases through the header to the year-to-date row, then
// assembles it again to show that nothing is counted twice. It ends with bank shares that do not
// reach 100 percent.
TEST_P(PayItemStepsTest, EndOfMonthRecordAssembledToTheCent)
{
    RecordingStatutory statutory(db());
    PayItemSteps steps(db(), statutory.context(prompt_));
    auto pay = employee("E");
    setup_.allowanceCodes.insert("SICKN", row({{"ALLOW_CODE", "SICKN"}, {"IS_FUND", "N"}, {"IS_SICK_LV", "T"}}));
    // Belongs to the M run of the same period. It may raise the fund wage by 12.34 but must stay
    // out of this run's items, which is why TOTAL_ALLOWANCE below is 200 + 50.55 and no more.
    db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('202404', 'M', 'E1', 'SICKN', 12.34)");
    // Has to come before the assembly, which takes over the wages found in the record. Without it
    // CPF_WAGE would rest on the bare basic of 3000.
    rateBases(steps, *pay);
    // the mid-month run's non-CPF item flagged for the funds
    EXPECT_EQ(pay->funds.FundWageAddition, amount("12.34"));
    // basic + TRANS + the shift row (7.125 x 2 = 14.25) are ordinary wage
    EXPECT_EQ(pay->cpf.CpfOrdinaryWage, amount("3214.25"));
    EXPECT_EQ(pay->cpf.CpfTotalWage, amount("3214.25"));
    // MEAL alone: TRANS is in the CPF wage, the loan is negative and SICKN belongs to the other
    // run.
    EXPECT_EQ(pay->totals.NonCpfPositiveItems, amount("50.55"));
    EXPECT_EQ(pay->ot.OtItemsRateBase, amount("200"));
    EXPECT_EQ(pay->ot.OtShiftRateBase, amount("14.25"));
    // The pass also stores the shift amount in the row, which was posted without one.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT SHIFTAMT FROM P_DTRXSF").asMoney(), amount("14.25"));

    // The second round must give the same calls and figures as the first, so the log is cleared at
    // the start of each round and the expected list covers one assembly.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        statutory.calls.clear();
        steps.AssemblePayRecord(*pay, QString());
        EXPECT_EQ(statutory.calls, (QStringList{"FWL", "CLASS", "SDF", "FUNDS", "RMB"}));
        EXPECT_EQ(header("BASIC"), amount("3000"));
        EXPECT_EQ(header("BASICNVC"), amount("3000"));
        EXPECT_EQ(header("OTAMT"), amount("123.45"));
        EXPECT_EQ(header("TOTAL_ALLOWANCE"), amount("250.55"));
        EXPECT_EQ(header("TOTAL_DEDUCTION"), amount("-301"));     // the fund item posted by the CPF step counts
        // Gross is 3000 + 123.45 + 250.55 = 3374. Deductions and the employee's CPF only come off
        // in the nett.
        EXPECT_EQ(header("GROSS_WAGE"), amount("3374"));
        EXPECT_EQ(header("NETT_WAGE"), amount("2433"));           // 3000 + 123.45 + 250.55 - 301 - 640
        EXPECT_EQ(header("CPFEMPEE"), amount("-640"));
        EXPECT_EQ(header("CPFEMPER"), amount("544"));
        EXPECT_EQ(header("TOTAL_CPF"), amount("1184"));
        EXPECT_EQ(header("CPF_WAGE"), amount("3214.25"));
        // Despite the column's name this is the non-CPF items' 50.55, not the 12.34 of the SICKN
        // item.
        EXPECT_EQ(header("SICKLV_YTD"), amount("50.55"));
        EXPECT_EQ(header("SDF"), amount("8"));
        // The two accounts together take the whole nett, so nothing is left over for cash.
        EXPECT_EQ(header("BANKAMT"), amount("2433"));
        EXPECT_EQ(header("CASHAMT"), Money());
        // Still one row after the second round: the year-to-date row is replaced, not added to.
        EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM YTDEMPL").asInt(), 1);
        EXPECT_EQ(db::Query::scalar(db(), "SELECT GRP_C_SHIFT FROM YTDEMPL").asMoney(), Money());
        EXPECT_EQ(db::Query::scalar(db(), "SELECT EMPLOYEECPF FROM YTDEMPL").asMoney(), amount("-640"));
        EXPECT_EQ(db::Query::scalar(db(), "SELECT CPFOWWAGE FROM YTDEMPL").asMoney(), amount("3214.25"));
        EXPECT_EQ(db::Query::scalar(db(), "SELECT NSPOT FROM YTDEMPL").asMoney(), amount("3214.25"));
        EXPECT_EQ(db::Query::scalar(db(), "SELECT GROSSWAGE FROM YTDEMPL").asMoney(), amount("3374"));
        EXPECT_EQ(db::Query::scalar(db(), "SELECT OWCPFEMPEE FROM YTDEMPL").asMoney(), amount("-640"));
    }
    // percentages make 100 and the basic is paid: nothing to report
    EXPECT_TRUE(log_.messages.isEmpty()) << log_.messages.join('\n').toStdString();

    // A cheque account only: the stored mode keeps the record banked.
    db::Query::run(db(), "DELETE FROM EMP_BNK");
    db::Query::run(db(), "INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES ('E1', 'CHEQ', '', 60)");
    steps.AssemblePayRecord(*pay, QString());
    EXPECT_EQ(header("BANKAMT"), amount("2433"));
    EXPECT_EQ(header("CHEQAMT"), Money());
    // Compares the whole list, so this also shows that the short percentage is reported once and
    // that nothing else is.
    EXPECT_EQ(log_.messages, QStringList{"ERROR 3000. Employee #E1 Bank Percentage must be 100%"});
}

// Checks which computations each run code calls and in what order. The order differs by code: SDF
// comes before FUNDS in the weekly run 4, but last in S and C.
TEST_P(PayItemStepsTest, StatutoryStepsByRunCode)
{
    // In the M rows the SDF switch adds FUNDS and SDF, and the customer's variant adds a FUNDS of
    // its own, so with both FUNDS is expected twice. Of four weeks, run 4 is the last and gets FWL
    // and FUNDS as well, while run 2 stops after SDF.
    struct Case {
        const char* run;
        int weeks;
        bool sdfEnabled;
        QStringList calls;
        const char* sdf;   // nullptr: written empty
        const char* customer = "";
    } cases[] = {
        {"M", 0, false, {"FWL", "CLASS"}, "0"},
        {"M", 0, true, {"FWL", "CLASS", "FUNDS", "SDF"}, "8"},
        {"M", 0, false, {"FWL", "CLASS", "FUNDS"}, nullptr, "HOLVANE_DRIMSEK"},
        {"M", 0, true, {"FWL", "CLASS", "FUNDS", "FUNDS", "SDF"}, "8", "HOLVANE_DRIMSEK"},
        {"4", 4, false, {"CLASS", "SDF", "FWL", "FUNDS"}, "8"},
        {"2", 4, false, {"CLASS", "SDF"}, "8"},
        {"S", 0, false, {"CLASS", "FUNDS", "RMB", "SDF"}, "8"},
        {"C", 0, false, {"CLASS", "FUNDS", "RMB", "SDF"}, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        RecordingStatutory statutory(db());
        PayItemSteps steps(db(), statutory.context(prompt_));
        // Set in every case, also to an empty id, because the setup outlives the loop's turn and
        // would otherwise keep the previous customer.
        setup_.customer = common::CustomerProfile({.customerId = c.customer});
        auto pay = employee(c.run);
        pay->load().window.WeeksInPeriod = c.weeks;
        setup_.switches.sdf = c.sdfEnabled;
        steps.AssemblePayRecord(*pay, QString());
        EXPECT_EQ(statutory.calls, c.calls);
        // An empty column and a stored 0 are different results: without the switch the plain M run
        // writes 0, the customer's variant leaves the column empty.
        if (c.sdf)
            EXPECT_EQ(header("SDF", c.run), amount(c.sdf));
        else
            EXPECT_TRUE(db::Query::scalar(db(), "SELECT SDF FROM P_HTRX").isNull());
        // The query for the empty SDF has no run code in it, so it is right only if no earlier
        // case's header is left. The items go too, since several cases share run code M.
        db::Query::run(db(), "DELETE FROM P_HTRX");
        db::Query::run(db(), "DELETE FROM P_DTRXAW");
        db::Query::run(db(), "DELETE FROM P_DTRXSF");
        db::Query::run(db(), "DELETE FROM YTDEMPL");
    }
}

// A new levy is one line of the statutory table: it runs after the passes
// before it, only for its run codes, and its amount reaches the header.
TEST_P(PayItemStepsTest, LevyAddedByOneTableLineRunsForItsRunCodesOnly)
{
    // Runs E and C take the added pass; M and 4 show that it neither runs nor changes the amount
    // there.
    struct LevyLineCase {
        const char* run;
        QStringList calls;
        const char* fwl;
    } cases[] = {
        {"E", {"FWL", "CLASS", "SDF", "FUNDS", "RMB", "LEVY"}, "12.34"},
        {"C", {"CLASS", "FUNDS", "RMB", "SDF", "LEVY"}, "12.34"},
        {"M", {"FWL", "CLASS"}, "0"},
        {"4", {"CLASS", "SDF", "FWL", "FUNDS"}, "0"},
    };
    for (const LevyLineCase& c : cases) {
        SCOPED_TRACE(c.run);
        RecordingStatutory statutory(db());
        // A copy, so the added line does not touch the recorder's own table. The copied passes
        // still log into the same recorder, which keeps all calls in one list.
        PayPassTable table = statutory.table;
        // Appended at the end, hence LEVY closes the expected lists. It adds to the levy share
        // instead of writing a header column: the recorded levy gives 0, so the header shows 0 +
        // 12.34.
        table.push_back(passFor({{"E", "C"}}, [&statutory](const RunContext&, const EmployeeInputs&, const PassServices&, EmployeePay& pay) {
            statutory.calls << "LEVY";
            pay.shares.levy(kFwlLevy) += amount("12.34");
        }));
        PayItemStepsContext ctx = statutory.context(prompt_);
        // Replaces the pointer to the recorder's table before the steps are built. The local table
        // is declared ahead of them and so outlives them.
        ctx.statutoryPasses = &table;
        PayItemSteps steps(db(), ctx);
        auto pay = employee(c.run);
        pay->load().window.WeeksInPeriod = 4;
        steps.AssemblePayRecord(*pay, QString());
        EXPECT_EQ(statutory.calls, c.calls);
        EXPECT_EQ(header("FWL", c.run), amount(c.fwl));
        db::Query::run(db(), "DELETE FROM P_HTRX");
        db::Query::run(db(), "DELETE FROM P_DTRXAW");
        db::Query::run(db(), "DELETE FROM P_DTRXSF");
        db::Query::run(db(), "DELETE FROM YTDEMPL");
    }
}

// The editor's recalculation keeps the CPF, SDF and levy the user typed
// when its CPF boxes are open, whatever the record held before; with the
// boxes read-only it takes the computed amounts, like a batch run.
TEST_P(PayItemStepsTest, EditorKeepsTypedCpfAndAMissingRecordFails)
{
    // The inner pair is in the order of the levy rows, SDF 3.33 and then FWL 12.50; swapped values
    // would land in each other's header column.
    const TypedStatutoryAmounts typed{amount("-100.10"), amount("200.20"), {amount("3.33"), amount("12.50")}};
    // The flag for CPF written from the computation is expected only for the editor with read-only
    // boxes. The batch run stores the same computed amounts but leaves it false.
    struct Case {
        const char* name;
        std::optional<PayRecordEditorInput> editor;
        const char* employee;
        const char* employer;
        const char* sdf;
        const char* fwl;
        bool writtenFromComputation;
        const char* nett;
    } cases[] = {
        // 3000 + 123.45 + 250.55 - 301 - 100.10
        {"typed", PayRecordEditorInput{typed, false}, "-100.10", "200.20", "3.33", "12.50", false, "2972.90"},
        {"read-only boxes", PayRecordEditorInput{std::nullopt, true}, "-640", "544", "8", "0", true, "2433"},
        {"batch run", std::nullopt, "-640", "544", "8", "0", false, "2433"},
    };
    for (const Case& c : cases) {
        RecordingStatutory statutory(db());
        PayItemSteps steps(db(), statutory.context(prompt_));
        // The stored amounts set below differ from both the typed and the computed ones, so an old
        // figure that is kept by mistake cannot pass for either.
        auto pay = employee("E");
        // What the record held before the user typed.
        db::Query::run(db(), "UPDATE P_HTRX SET CPFEMPEE=-90, CPFEMPER=180, SDF=2, FWL=7");
        pay->mode.SingleRecordMode = c.editor.has_value();
        pay->mode.EditorInput = c.editor;
        steps.AssemblePayRecord(*pay, QString());
        EXPECT_EQ(header("CPFEMPEE"), amount(c.employee)) << c.name;
        EXPECT_EQ(header("CPFEMPER"), amount(c.employer)) << c.name;
        EXPECT_EQ(header("SDF"), amount(c.sdf)) << c.name;
        EXPECT_EQ(header("FWL"), amount(c.fwl)) << c.name;
        // The record in memory must agree with the header, because the nett and the year-to-date
        // row have to rest on the same CPF: typed -100.10 gives a nett of 2972.90, computed -640
        // gives 2433.
        EXPECT_EQ(pay->cpf.EmployeeCpf, amount(c.employee)) << c.name;
        EXPECT_EQ(pay->cpf.EmployerCpf, amount(c.employer)) << c.name;
        EXPECT_EQ(pay->flags.CpfWrittenFromComputation, c.writtenFromComputation) << c.name;
        EXPECT_EQ(header("NETT_WAGE"), amount(c.nett)) << c.name;
        EXPECT_EQ(db::Query::scalar(db(), "SELECT EMPLOYEECPF FROM YTDEMPL").asMoney(), amount(c.employee)) << c.name;

        // Points the key at an employee without a header. Only the editor's mode is held to throw
        // here; the batch case is left out.
        if (c.editor) {
            pay->load().key.EmpCode = "NOBODY";
            EXPECT_THROW(steps.AssemblePayRecord(*pay, QString()), Error) << c.name;
        }
        db::Query::run(db(), "DELETE FROM P_HTRX");
        db::Query::run(db(), "DELETE FROM P_DTRXAW");
        db::Query::run(db(), "DELETE FROM P_DTRXSF");
        db::Query::run(db(), "DELETE FROM YTDEMPL");
    }
}

// Loads what the period's other runs have already paid, here an M run and a B run, before the E
// run is computed. The bonus run counts in some totals and is kept out of others.
TEST_P(PayItemStepsTest, OtherCyclesIntoTheComputation)
{
    db::Query::run(db(), "INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EMPLOYEECPF, EMPLOYERCPF, CPFOWWAGE, ORI_OWWAGE, "
                         "ACTUAL_AW_PAID, GROSSWAGE) VALUES ('E1', '202404', 'M', -300.30, 400.40, 1500.15, 1500.15, 0, 1600.16)");
    db::Query::run(db(), "INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EMPLOYEECPF, CPFAWWAGE, ACTUAL_AW_PAID) "
                         "VALUES ('E1', '202404', 'B', -200, 1000, 1000)");
    db::Query::run(db(), "INSERT INTO CYCLE (PERIOD, CYCLE, FLAG) VALUES ('202404', 'B', 'L')");
    RecordingStatutory statutory(db());
    PayItemSteps steps(db(), statutory.context(prompt_));
    auto pay = employee("E");
    // A leftover value, so the zero expected at the end shows that loading overwrites the total
    // and does not add to it.
    pay->cpf.ActualAwPaidTotal = amount("77");
    steps.LoadOtherCycleTotals(pay->in(), pay->cpf, pay->otherCycles);
    EXPECT_EQ(pay->otherCycles.OtherCyclesEmployeeCpf, amount("-300.30"));   // the bonus kept apart
    EXPECT_EQ(pay->otherCycles.OtherCyclesEmployerCpf, amount("400.40"));
    EXPECT_EQ(pay->otherCycles.OtherCyclesCpfOwWage, amount("1500.15"));
    // The M run's ordinary wage and the B run's additional wage: 1500.15 + 1000. The B run's CPF
    // of -200 and its 1000 of additional wage paid are not in the other totals checked here.
    EXPECT_EQ(pay->otherCycles.OtherCyclesCpfWage, amount("2500.15"));
    EXPECT_EQ(pay->otherCycles.OtherCyclesGrossWage, amount("1600.16"));
    EXPECT_EQ(pay->otherCycles.OtherCyclesActualAwPaid, Money());
    EXPECT_EQ(pay->cpf.BonusCycleFlag, "L");
    EXPECT_EQ(pay->cpf.ActualAwPaidTotal, Money());
}

// The step replaces the items numbered -99 with the instalments that the context's loan source
// returns, however often it is run.
TEST_P(PayItemStepsTest, LoanItemsFromTheRunsLoanRows)
{
    RecordingStatutory statutory(db());
    int asked = 0;
    PayItemStepsContext ctx = statutory.context(prompt_);
    // Returns a positive instalment; the step posts it with the sign turned, as -333.34. The
    // counter shows that the source is asked on each call and that its answer is not kept from the
    // first.
    ctx.loans = [&](const EmployeeServices&, const RecordKey& key) {
        ++asked;
        payengine::LoanInstalment car;
        car.empNo = key.EmpCode;
        car.allowCode = "LNCAR";
        car.amount = amount("333.34");
        return QList<payengine::LoanInstalment>{car};
    };
    PayItemSteps steps(db(), ctx);
    auto pay = employee("E");
    steps.PostLoanRepayments(*pay, pay->in());
    // The second call must replace the instalment posted by the first. If it only added, two rows
    // would carry NO -99.
    steps.PostLoanRepayments(*pay, pay->in());
    EXPECT_EQ(asked, 2);
    // the old loan item (NO -99) is replaced by this run's instalment
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM P_DTRXAW WHERE NO=-99").asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT AMOUNT FROM P_DTRXAW WHERE ALLW_DED_CODE='LNCAR'").asMoney(), amount("-333.34"));
}

// Prices a formula item from the stored header and another item, then lets the assembly post the
// daily levy, and checks that both arrive in the totals and the nett.
TEST_P(PayItemStepsTest, FormulaItemAndDailyLevyReachTheNett)
{
    setup_.allowanceCodes.insert("TRANS2", row({{"ALLOW_CODE", "TRANS2"}, {"IS_FUND", "O"}, {"FORMULA_CODE", "F"}}));
    setup_.allowanceCodes.insert("FWL", row({{"ALLOW_CODE", "FWL"}, {"IS_FUND", "N"}}));
    setup_.companyParameters->set("CODE4", "T");
    // A01 stands for the header's BASIC through the FORMULA row below, and <TRANS> for that item's
    // amount: 3000 x 5 / 100 + 200 = 350.
    db::Query::run(db(), "INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, FORMULA_CODE, ACTUAL_FORMULA) "
                         "VALUES ('2024', 'TRANS2', 'F', 'A01 * 5 / 100 + <TRANS>')");
    db::Query::run(db(), "INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES ('#A01', 'BASIC', 'P_HTRX')");
    // The work-pass holder's levy row of the year's first part: 450.00 a
    // month, 14.7945 a day.
    createTables({"FW_LEVY"});
    // The second part's daily rate of 99 is there to be noticed: 2.5 days would cost 247.50 at
    // that rate. The first part gives 14.7945 x 2.5 = 36.98625, posted as -36.99.
    db::Query::run(db(), "INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY, PERIOD_PART, MAX_PER_MTH, DAILY_RATE) "
                         "VALUES ('2024', 'WPB', 'FWL', '1', 450, 14.7945), ('2024', 'WPB', 'FWL', '2', 450, 99)");
    RecordingStatutory statutory(db());
    PayItemSteps steps(db(), statutory.context(prompt_));
    auto pay = employee("E");
    // Must match the CLASS of the levy rows. The recorded CPF computation changes it to CLASS1,
    // which has no levy row, so the rate has to be taken while the class is still WPB.
    pay->cpf.FundClass = "WPB";
    runs_.of(*pay).choices.UserId = "U7";
    pay->npl.NplAbsentDays = amount("2.5");
    // The formula reads the basic from the stored header, not from the record in memory, and the
    // helper inserts the header without it.
    db::Query::run(db(), "UPDATE P_HTRX SET BASIC=3000");
    db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('202404', 'E', 'E1', 'TRANS2', 1)");

    // The order matters: computed items are reset, then the variables are loaded, and only then is
    // the formula worked out. The 1 posted for TRANS2 is just a starting value that the 350
    // replaces.
    EXPECT_TRUE(steps.ResetComputedAllowanceRows(*pay, pay->in()));
    steps.LoadFormulaVariables(*pay, pay->in());
    EXPECT_EQ(steps.AllowanceAmountWithFormula(*pay, pay->in(), pay->ot), Money());
    // 3000 x 5 % + the TRANS item's 200
    EXPECT_EQ(db::Query::scalar(db(), "SELECT AMOUNT FROM P_DTRXAW WHERE ALLW_DED_CODE='TRANS2'").asMoney(), amount("350"));

    steps.AssemblePayRecord(*pay, QString());
    EXPECT_EQ(db::Query::scalar(db(), "SELECT AMOUNT FROM P_DTRXAW WHERE ALLW_DED_CODE='FWL'").asMoney(), amount("-36.99"));
    EXPECT_EQ(header("TOTAL_ALLOWANCE"), amount("600.55"));
    // LOAN -300, CDAC -1 and the levy's -36.99. On the other side the allowances are 200 + 50.55 +
    // 350 = 600.55.
    EXPECT_EQ(header("TOTAL_DEDUCTION"), amount("-337.99"));
    // 3000 + 123.45 + 600.55 - 337.99 - 640
    EXPECT_EQ(header("NETT_WAGE"), amount("2746.01"));
    EXPECT_EQ(header("BANKAMT"), amount("2746.01"));
}

// The customer's rules of the assembly, as the run's codes give them: the
// CPF deduction item dropped, and the percent voluntary employer CPF at the
// customer value's rate of the ordinary wage up to the period's ceiling.
TEST_P(PayItemStepsTest, CustomerRulesOfTheAssembly)
{
    // Where the customer has a value, its rate wins over the employee's text: 1.5 beside
    // $CPFVOL3.0 gives 45, not 90. With no value the item is still posted at 0, which differs from
    // no item at all. The amount is added to the employer's share, for instance 544 + 90 = 634,
    // and so to TOTAL_CPF.
    struct Case {
        const char* customer;
        const char* value;
        const char* voluntary;   // the employee's VOLNTRY_DESC
        bool cpfDeductionKept;
        const char* volEmployer; // nullptr: no VOLEMPER item
        const char* cpfEmployer;
        const char* totalCpf;
    } cases[] = {
        {"", "", "", true, nullptr, "544", "1184"},
        {"$CPFDED", "", "", false, nullptr, "544", "1184"},
        {"OTHER", "3", "$CPFVOL3.0", true, "90", "634", "1274"},     // 3 % of 3000.00
        {"OTHER", "1.5", "$CPFVOL3.0", true, "45", "589", "1229"},
        {"OTHER", "", "$CPFVOL3.0", true, "0", "544", "1184"},       // no value: no contribution
        {"", "", "$CPFVOL1.5", true, "15", "559", "1199"},           // 0.5 % of 3000.00, whole dollars
    };
    setup_.allowanceCodes.insert("$CPFDED", row({{"ALLOW_CODE", "$CPFDED"}, {"IS_FUND", "N"}}));
    setup_.allowanceCodes.insert("VOLEMPER", row({{"ALLOW_CODE", "VOLEMPER"}, {"IS_FUND", "N"}}));
    // The ceiling of 6800 lies above the wage of 3000, so it does not limit the contribution in
    // any of these cases.
    setup_.cpfRates.push_back(row({{"OWLIMIT", amount("6800")}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.customer) + " " + c.value + " " + c.voluntary);
        setup_.customer = common::CustomerProfile({.customerId = c.customer, .customerIdValue = c.value});
        RecordingStatutory statutory(db());
        PayItemSteps steps(db(), statutory.context(prompt_));
        // No rate bases are computed in this test, so the ordinary wage stays at the basic and the
        // percentages are taken of exactly 3000.
        auto pay = employee("E");
        pay->employeeRow.set("VOLNTRY_DESC", c.voluntary);
        db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) "
                             "VALUES ('202404', 'E', 'E1', '$CPFDED', -10)");
        steps.AssemblePayRecord(*pay, QString());
        EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE='$CPFDED'").asInt(),
                  c.cpfDeductionKept ? 1 : 0);
        // The scalar is null when no such row exists, which is how a missing item is told from one
        // posted at 0.
        const db::Value vol = db::Query::scalar(db(), "SELECT AMOUNT FROM P_DTRXAW WHERE ALLW_DED_CODE='VOLEMPER'");
        if (c.volEmployer)
            EXPECT_EQ(vol.asMoney(), amount(c.volEmployer));
        else
            EXPECT_TRUE(vol.isNull());
        EXPECT_EQ(header("CPFEMPER"), amount(c.cpfEmployer));
        EXPECT_EQ(header("TOTAL_CPF"), amount(c.totalCpf));
        for (const char* table : {"P_HTRX", "P_DTRXAW", "P_DTRXSF", "YTDEMPL"})
            db::Query::run(db(), QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
}

// The nett floor of the second pass: a stored negative nett is made up by
// a "$ADJU" item, the totals take it, and nothing is paid; a record paid
// something is left alone.
TEST_P(PayItemStepsTest, NegativeNettIsMadeUpToNothing)
{
    RecordingStatutory statutory(db());
    PayItemSteps steps(db(), statutory.context(prompt_));
    auto pay = employee("E");
    // The step adjusts the gross in memory as well as in the header, so both start from the same
    // 3250.55 and both have to end at 3400.80.
    pay->totals.GrossWage = amount("3250.55");
    db::Query::run(db(), "UPDATE P_HTRX SET TOTAL_ALLOWANCE=250.55, TOTAL_DEDUCTION=-300, GROSS_WAGE=3250.55, "
                         "NETT_WAGE=150.25, BANKAMT=105.18, CHEQAMT=45.07, CASHAMT=0");
    // With a positive nett the step must change nothing and post no item.
    steps.ZeroNegativeNett(*pay, pay->in(), pay->totals);
    EXPECT_EQ(header("NETT_WAGE"), amount("150.25"));
    EXPECT_EQ(header("BANKAMT"), amount("105.18"));
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE='$ADJU'").asInt(), 0);

    // The same figures with the sign turned, so the difference in outcome comes from the sign
    // alone.
    db::Query::run(db(), "UPDATE P_HTRX SET NETT_WAGE=-150.25, BANKAMT=-105.18, CHEQAMT=-45.07");
    steps.ZeroNegativeNett(*pay, pay->in(), pay->totals);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT AMOUNT FROM P_DTRXAW WHERE ALLW_DED_CODE='$ADJU'").asMoney(), amount("150.25"));
    // 150.25 made up + the items' 200.00 and 50.55; the loan's -300.00.
    EXPECT_EQ(header("TOTAL_ALLOWANCE"), amount("400.80"));
    EXPECT_EQ(header("TOTAL_DEDUCTION"), amount("-300"));
    EXPECT_EQ(header("GROSS_WAGE"), amount("3400.80"));
    EXPECT_EQ(pay->totals.GrossWage, amount("3400.80"));
    // The amount made up equals the shortfall, -150.25 + 150.25 = 0, and the negative bank and
    // cheque amounts have to be cleared along with the nett.
    for (const char* c : {"NETT_WAGE", "BANKAMT", "CHEQAMT", "CASHAMT"})
        EXPECT_EQ(header(c), Money()) << c;
}

// Inside the employee's transaction the second assembly's write of the
// header takes the place of the first one's: the record committed is the
// second's to the cent, a read between the two sees the first's, and a
// rollback leaves the header as it was.
TEST_P(PayItemStepsTest, SecondAssemblyInTheTransactionLeavesItsOwnFigures)
{
    RecordingStatutory statutory(db());
    PayItemSteps steps(db(), statutory.context(prompt_));
    auto pay = employee("E");
    // Changes one item between the two assemblies. Going from 50.55 to 60 lifts the allowances to
    // 260.00 and the nett by 9.45, from 2433 to 2442.45, so the result shows which assembly it
    // came from.
    const auto setMeal = [&](const char* value) {
        db::Query::run(db(), "UPDATE P_DTRXAW SET AMOUNT=:A WHERE ALLW_DED_CODE='MEAL'", {{"A", amount(value)}});
    };
    struct Case {
        const char* name;
        bool readBetween;
        bool commit;
        const char* nett;   // committed; nullptr: as before the run
        const char* allowances;
    };
    for (const Case& c : {Case{"folded", false, true, "2442.45", "260.00"}, Case{"read between", true, true, "2442.45", "260.00"},
                          Case{"rolled back", false, false, nullptr, nullptr}}) {
        SCOPED_TRACE(c.name);
        // Runs outside the transaction, so a rollback returns to these figures. They match neither
        // assembly's result and cannot be mistaken for one.
        db::Query::run(db(), "UPDATE P_HTRX SET NETT_WAGE=1.23, TOTAL_ALLOWANCE=4.56, BANKAMT=0");
        setMeal("50.55");
        {
            // The inner block ends the transaction: when it was not committed, leaving the block
            // rolls it back. The checks after it therefore see only what was really stored.
            db::Transaction t(db());
            rateBases(steps, *pay);
            steps.AssemblePayRecord(*pay, QString());
            // Reading the header here must already show the first assembly's nett, even if its
            // write was being held for the second one to replace. The case without the read covers
            // the path where nobody looks in between.
            if (c.readBetween) {
                EXPECT_EQ(header("NETT_WAGE"), amount("2433"));
            }
            setMeal("60");
            steps.AssemblePayRecord(*pay, QString());
            if (c.commit)
                t.commit();
        }
        EXPECT_EQ(header("NETT_WAGE"), amount(c.nett ? c.nett : "1.23"));
        EXPECT_EQ(header("TOTAL_ALLOWANCE"), amount(c.allowances ? c.allowances : "4.56"));
        // The bank amount follows the nett in the committed cases and goes back to the stored 0
        // after the rollback.
        EXPECT_EQ(header("BANKAMT"), c.nett ? amount(c.nett) : Money());
    }
}

// A TEST_P body runs only when its suite is instantiated with parameters; without this line none
// of the tests above would be carried out.
VELTO_DB_TEST_SUITE(PayItemStepsTest);

} // namespace
