#include "payrun/pay_item_steps.h"
#include "payrun/employee_time_rows.h"
#include "payrun/bonus_passes.h"
#include "payrun/backpay_passes.h"
#include "payrun/npl_passes.h"
#include "payrun/other_cycle_rows.h"
#include "payrun/other_cycle_totals.h"
#include "payrun/ot_passes.h"
#include "payrun/rate_base_passes.h"
#include "payrun/levies.h"

#include "common/values/rounding.h"
#include "payengine/advance_offsets.h"
#include "payengine/pay_adjustments.h"
#include "payengine/pay_assembly.h"
#include "payengine/pay_totals.h"
#include "payrules/formula_caps.h"
#include "payrules/hire_proration.h"
#include "platform/db/database.h"
#include "platform/error.h"

namespace velto::payrun {

using namespace payengine;

namespace {

const QString stepRunWhere = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");

// The header's update, with a column for each levy of the table.
QString headerUpdateSql()
{
    QString sql = QStringLiteral(
        "UPDATE P_HTRX SET BASIC=:BASIC, NVC=:NVC, BASICNVC=:BASICNVC, NPL_AMT=:NPL_AMT, LATENESS_AMT=:LATENESS_AMT, "
        "ABSENT_AMT=:ABSENT_AMT, TOTAL_NPL=:TOTAL_NPL, SHIFTAMT=:SHIFTAMT, OTAMT=:OTAMT, RESTAMT=:RESTAMT, "
        "CPFEMPEE=:CPFEMPEE, CPFEMPER=:CPFEMPER, TOTAL_CPF=:TOTAL_CPF, CPF_WAGE=:CPF_WAGE, ANLV_YTD=:ANLV_YTD, "
        "SICKLV_YTD=:SICKLV_YTD, TOTAL_ALLOWANCE=:TOTAL_ALLOWANCE, TOTAL_DEDUCTION=:TOTAL_DEDUCTION, "
        "GROSS_WAGE=:GROSS_WAGE, NETT_WAGE=:NETT_WAGE, BANKAMT=:BANKAMT, CHEQAMT=:CHEQAMT, CASHAMT=:CASHAMT, "
        "DEPARTMENT=:DEPARTMENT, COSTCENTE=:COSTCENTE, COMPANY=:COMPANY, CATEGORY=:CATEGORY, CPF_REF=:CPF_REF");
    for (const Levy& levy : levies())
        sql += QStringLiteral(", %1=:%1").arg(levy.headerColumn);
    return sql;
}

RunKey keyOf(const PayComputation& pc) { return {pc.key.Period, pc.key.RunCode, pc.key.EmpCode}; }

void bindStepRun(db::Query& q, const PayComputation& pc)
{
    q.bind(QStringLiteral("PERIOD"), pc.key.Period).bind(QStringLiteral("CYCLE"), pc.key.RunCode).bind(QStringLiteral("EMPCODE"), pc.key.EmpCode);
}

QString companyText(const PayComputation& pc, const char* column)
{
    const auto& p = pc.setup().companyParameters;
    return p ? p->text(QString::fromLatin1(column)) : QString();
}

PayCodeFlags flagsOf(const SetupRow& row)
{
    PayCodeFlags f;
    f.isAbsent = row.text(QStringLiteral("IS_ABSENT"));
    f.isGross = row.text(QStringLiteral("IS_GROSS"));
    f.isTax = row.integer(QStringLiteral("IS_TAX"));
    f.isFund = row.text(QStringLiteral("IS_FUND"));
    f.isPcb = row.text(QStringLiteral("IS_PCB"));
    f.isVol = row.text(QStringLiteral("IS_VOL"));
    f.isSickLv = row.text(QStringLiteral("IS_SICK_LV"));
    f.isNpl = row.text(QStringLiteral("IS_NPL"));
    f.isGrp = row.text(QStringLiteral("IS_GRP"));
    f.isOt = row.text(QStringLiteral("IS_OT"));
    f.isProrate = row.text(QStringLiteral("IS_PRORATE"));
    f.formulaCode = row.text(QStringLiteral("FORMULA_CODE"));
    return f;
}

// The run's error log through the computation.
struct ComputationLog : payrules::PayLog {
    explicit ComputationLog(PayComputation& pc) : pc_(pc) {}
    void logMessage(const QString& message) override { pc_.LogMessage(message); }
    PayComputation& pc_;
};

} // namespace

// The pay header columns the assembly reads and writes.
struct PayItemSteps::Header {
    Money basic, nvc, basicNvc, nplAmount, latenessAmount, absentAmount, totalNpl, shiftAmount, otAmount, restAmount;
    Money cpfEmployee, cpfEmployer, totalCpf, cpfWage, totalAllowance, totalDeduction, grossWage, nettWage;
    Money bank, cheque, cash;
    Money anlvYtd, sickLvYtd, anlvBal;   // wages without CPF, wages outside the CPF classes, MSO
    double payDay = 0;
    QString department, costCentre, company, category, cpfRef;
    // The levies by their row of levies(), and which are written empty.
    std::vector<Money> levies;
    std::vector<char> levyCleared;
};

PayItemSteps::PayItemSteps(db::Database& db, PayItemStepsContext ctx)
    : db_(db)
    , ctx_(std::move(ctx))
    , itemsHere_(ctx_.items ? nullptr : std::make_unique<payengine::PayItemStore>(db))
    , items_(ctx_.items ? *ctx_.items : *itemsHere_)
    , runHeaderHere_(ctx_.runHeader ? nullptr : std::make_unique<payengine::RunHeaderRow>(db))
    , runHeader_(ctx_.runHeader ? *ctx_.runHeader : *runHeaderHere_)
    , ownYtd_(db, payengine::OwnYtdRow::NewRow::WithValues)
    , ytd_(db, &ownYtd_)
    , modes_(db, &ownYtd_)
    , deleters_(db)
    , posting_(db)
    , recurring_(db, QStringLiteral("SELECT EMP_NO, ALLOW_CODE, START_MTH, START_YEAR, END_MTH, END_YEAR, EFFDATE, ENDDATE, AMT, "
                                    "IS_PAY_MONTHLY, ID, STARTDATE, RID FROM EMP_ALW WHERE EMP_NO IN (:WINDOW) "
                                    "ORDER BY EMP_NO, ALLOW_CODE, ID"),
                 QStringLiteral("EMP_NO"), {QStringLiteral("EMP_ALW")},
                 [](const db::Query& q) {
                     RecurringAllowance r;
                     r.code = q.value(1).asString();
                     r.startMonth = int(q.value(2).asInt());
                     r.startYear = int(q.value(3).asInt());
                     r.endMonth = int(q.value(4).asInt());
                     r.endYear = int(q.value(5).asInt());
                     r.effDate = q.value(6).asDate();
                     r.endDate = q.value(7).asDate();
                     r.amount = q.value(8).asMoney();
                     r.isPayMonthly = q.value(9).asString();
                     r.id = q.value(10).asInt();
                     r.startDate = q.value(11).asDate();
                     r.rid = q.value(12).asInt();
                     return r;
                 })
    , bankAccounts_(db, QStringLiteral("SELECT EMP_CODE, BANK_ID, PERCENT, AMOUNT FROM EMP_BNK WHERE EMP_CODE IN (:WINDOW) "
                                       "ORDER BY EMP_CODE, RID"),
                    QStringLiteral("EMP_CODE"), {QStringLiteral("EMP_BNK")},
                    [](const db::Query& q) {
                        return BankAccountRow{q.value(1).asString(), q.value(2).asMoney(), q.value(3).asMoney()};
                    })
    // The run writes an employee's rows only while it computes him.
    , ytdPeriodRows_(db, QStringLiteral("SELECT EMPCODE, CYCLE, GRP_C_SHIFT, EXCESS_EE FROM YTDEMPL WHERE PERIOD=:PERIOD "
                                        "AND EMPCODE IN (:WINDOW) ORDER BY EMPCODE, CYCLE, RID"),
                     QStringLiteral("EMPCODE"), {QStringLiteral("YTDEMPL")},
                     [](const db::Query& q) {
                         const db::Value mode = q.value(2);
                         const db::Value excess = q.value(3);
                         return YtdPeriodRow{q.value(1).asString(), mode.isNull() ? std::nullopt : std::optional(int(mode.asInt())),
                                             !excess.isNull() && !excess.asMoney().isZero()};
                     },
                     WindowOptions{48, false, true})
    , headerUpdate_(db, headerUpdateSql() + stepRunWhere)
    , headerUpdateWithMso_(db, headerUpdateSql() + QStringLiteral(", ANLV_BAL=:ANLV_BAL") + stepRunWhere)
    , shiftUpdate_(db, QStringLiteral("UPDATE P_DTRXSF SET SHIFTAMT=:AMOUNT WHERE RID=:RID"))
    , restUpdate_(db, QStringLiteral("UPDATE P_DTRXRD SET AMOUNT=:AMOUNT WHERE RID=:RID"))
    , periodItems_(db, QStringLiteral("SELECT CYCLE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                      "ORDER BY CYCLE, ALLW_DED_CODE, RID"))
    , otherCycleItems_(db, QStringLiteral("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                          "AND CYCLE<>:CYCLE ORDER BY CYCLE, ALLW_DED_CODE, RID"))
    , nettUpdate_(db, QStringLiteral("UPDATE P_HTRX SET TOTAL_ALLOWANCE=:TOTAL_ALLOWANCE, TOTAL_DEDUCTION=:TOTAL_DEDUCTION, "
                                     "GROSS_WAGE=:GROSS_WAGE, NETT_WAGE=:NETT_WAGE, BANKAMT=:BANKAMT, CHEQAMT=:CHEQAMT, "
                                     "CASHAMT=:CASHAMT") + stepRunWhere)
{
}

PayItemSteps::~PayItemSteps() = default;

const payengine::FormulaItemTexts* PayItemSteps::runFormulaTexts(const PayComputation& pc)
{
    // The texts the run read at its start, when the computation is of that
    // run's period.
    const RunSetup& setup = pc.setup();
    return setup.period == pc.key.Period && setup.formulaTexts ? &*setup.formulaTexts : nullptr;
}

void PayItemSteps::loadRunTables(PayComputation& pc)
{
    if (loadedRunId_ == pc.runId())
        return;
    loadedRunId_ = pc.runId();
    runContext_ = RunContext::of(pc);
    codes_ = PayCodeTable();
    for (auto it = pc.setup().allowanceCodes.cbegin(); it != pc.setup().allowanceCodes.cend(); ++it)
        codes_.add(it.key(), flagsOf(it.value()));
    advanceCodes_.clear();
    if (const payengine::FormulaItemTexts* texts = runFormulaTexts(pc)) {
        for (auto it = texts->advanceMemos.cbegin(); it != texts->advanceMemos.cend(); ++it)
            advanceCodes_.insert(it.key());
    } else {
        db::Query q(db_, QStringLiteral("SELECT ALLW_DED_CODE FROM ADVANCE"));
        for (q.open(); !q.eof(); q.next())
            advanceCodes_.insert(q.text(QStringLiteral("ALLW_DED_CODE")));
    }
    // The rate bases ask for these several times an employee.
    fixedNpl_ = companyText(pc, "IS_FIX_NPL") == QLatin1String("T");
    fixedGroup_ = companyText(pc, "IS_FIX_GRP") == QLatin1String("T");
    fixedOt_ = companyText(pc, "IS_FIX_OT") == QLatin1String("T");
    prorateCodes_.clear();
    for (const SetupRow& r : pc.setup().prorationCodes)
        prorateCodes_.insert(r.text(QStringLiteral("PRORATE_CODE")), true);
    shiftParams_.clear();
    for (const SetupRow& p : pc.setup().shiftTypes)
        shiftParams_.insert(int(p.integer(QStringLiteral("SHIFT_STATUS"))),
                            {p.text(QStringLiteral("IS_OT")), p.text(QStringLiteral("IS_SOCSO")), p.text(QStringLiteral("IS_FUND")),
                             p.text(QStringLiteral("IS_NPL"))});
    restParams_.clear();
    for (const SetupRow& p : pc.setup().restDayTypes)
        restParams_.insert(p.text(QStringLiteral("RESTDAY_TYPE")),
                           {p.text(QStringLiteral("RESTDAY_MSO")), p.text(QStringLiteral("RESTDAY_OT")),
                            p.text(QStringLiteral("RESTDAY_FUND")), p.text(QStringLiteral("RESTDAY_NPL"))});
}

QList<RecurringAllowance> PayItemSteps::recurringRows(const PayComputation& pc)
{
    return recurring_.rowsOf(pc.RunEmployees, pc.key.EmpCode);
}

QList<BankAccountRow> PayItemSteps::bankAccounts(const PayComputation& pc)
{
    return bankAccounts_.rowsOf(pc.RunEmployees, pc.key.EmpCode);
}

const QList<payengine::PayItem>* PayItemSteps::heldItems(const PayComputation& pc) const
{
    return items_.heldItems(keyOf(pc));
}

bool PayItemSteps::ResetComputedAllowanceRows(PayComputation& pc)
{
    loadRunTables(pc);
    ResetInputs in;
    in.nkNo = pc.employeeRow.text(QStringLiteral("NK_NO"));
    in.audit = companyText(pc, "AUDIT") == QLatin1String("T");
    in.advanceCodes = advanceCodes_;
    in.codes = &codes_;
    in.rfundCode1 = pc.employeeRow.text(QStringLiteral("RFUND_CODE1"));
    in.rfundCode2 = pc.employeeRow.text(QStringLiteral("RFUND_CODE2"));
    if (in.audit) {
        // The adjustment of the run month, keyed by its start month and year.
        for (const RecurringAllowance& r : recurringRows(pc)) {
            if (r.code == QLatin1String("ADJU") && r.startMonth == pc.key.PeriodMonth && r.startYear == pc.key.PeriodYear) {
                in.recurringAdjustment = r.amount;
                break;
            }
        }
    }
    // The run's year-to-date row is first asked for by the assembly; its
    // read goes with the items' read that follows, unless the loop's read
    // of the period's rows tells it.
    if (!tellYtdStateFromWindow(pc))
        ownYtd_.readAhead(pc.key.EmpCode, pc.key.Period, pc.key.RunCode);
    return payengine::ResetComputedAllowanceRows(items_, keyOf(pc), in);
}

bool PayItemSteps::tellYtdStateFromWindow(const PayComputation& pc)
{
    // On a server one statement for the loop's next employees instead of
    // one each; in the process a read of one costs next to nothing. The
    // window's rows hold while the employee wrote none since he was taken.
    const quint64 taken = pc.RunEmployees.startWrites;
    if (db_.engine() != db::Engine::PostgreSQL || !pc.RunEmployees.serves(pc.key.EmpCode) || db_.transactionDepth() == 0
        || taken == 0 || db_.lastWriteTo(QStringLiteral("YTDEMPL")) > taken
        || ownYtd_.held(pc.key.EmpCode, pc.key.Period, pc.key.RunCode))
        return false;
    ytdPeriodRows_.bind(QStringLiteral("PERIOD"), pc.key.Period);
    payengine::OwnYtdRow::State state;
    int own = 0;
    for (const YtdPeriodRow& row : ytdPeriodRows_.rowsOf(pc.RunEmployees, pc.key.EmpCode)) {
        if (row.excess)
            ++state.periodExcessRows;
        if (row.cycle != pc.key.RunCode || ++own > 1)
            continue;
        state.found = true;
        state.mode = row.mode;
        state.ownExcess = row.excess;
    }
    // Two rows of the run's own key: the read of the state tells what
    // becomes of them.
    if (own > 1)
        return false;
    ownYtd_.tell(pc.key.EmpCode, pc.key.Period, pc.key.RunCode, state);
    return true;
}

void PayItemSteps::AllowanceAmount(PayComputation& pc)
{
    const RunKey k = keyOf(pc);
    AllowancePassHooks hooks;
    hooks.recomputeRecurringRows = pc.choices.RecomputeRecurringRows;
    hooks.variableServicePoints = pc.customer.variableServicePoints();
    hooks.deleteRebuiltRows = [&] { items_.deleteByNo(k, -998); };
    hooks.prorateAllowanceRow = [this, &pc](const PayItem& row) {
        pc.rates.CurrentItemCode = row.code;
        proration().ProrateAllowanceRow(pc, items_, row);
    };
    hooks.variableServiceIncrement = [&pc] { ComputeVariableServiceIncrement(pc); };
    if (AllowanceRowRules* rules = ctx_.rules) {
        hooks.priceLeaveDetailRow = [&pc, rules](const PayItem& row) {
            pc.rates.CurrentItemCode = row.code;
            return rules->PriceLeaveDetailRow(pc, row);
        };
        hooks.groupRateBase = [&pc, rules] { rules->RateBaseByCode(pc, QStringLiteral("GRP")); };
    }
    // Leave-linked rows by their rate rules; without one the group rate base.
    const RateBasePass rateBases = [this, &pc](const QString& mode) { ComputeRateBases(pc, mode); };
    if (!hooks.priceLeaveDetailRow)
        hooks.priceLeaveDetailRow = [&pc, rateBases](const PayItem& row) {
            pc.rates.CurrentItemCode = row.code;
            return PriceLeaveDetailRow(pc, rateBases);
        };
    if (!hooks.groupRateBase)
        hooks.groupRateBase = [&pc, rateBases] { RateBaseByCode(pc, QStringLiteral("GRP"), QString(), rateBases); };
    payengine::AllowanceAmount(items_, k, hooks);
}

AllowanceProrationPass& PayItemSteps::proration()
{
    if (!proration_)
        // The employee's allowance rows the rate bases read serve the
        // proration too.
        proration_ = std::make_unique<AllowanceProrationPass>(db_, &runHeader_,
                                                              [this](const PayComputation& pc) { return recurringRows(pc); });
    return *proration_;
}

FormulaVariableLoader& PayItemSteps::variableLoader(const PayComputation& pc)
{
    if (!variableLoader_)
        variableLoader_ = std::make_unique<FormulaVariableLoader>(
            db_, &runHeader_, pc.setup().period == pc.key.Period && pc.setup().formulaSources ? &*pc.setup().formulaSources : nullptr);
    return *variableLoader_;
}

void PayItemSteps::LoadFormulaVariables(PayComputation& pc)
{
    FormulaLoadContext ctx;
    ctx.run = keyOf(pc);
    ctx.userId = pc.choices.UserId;
    ctx.runId = formulaRunId_;
    ctx.customer = pc.customer;
    ctx.firstHalfWorkDays = pc.window.FirstHalfWorkDays.toDouble();
    ctx.secondHalfWorkDays = pc.window.SecondHalfWorkDays.toDouble();
    ctx.periodYear = pc.key.PeriodYear;
    ctx.periodMonth = pc.key.PeriodMonth;
    ctx.runStartDate = pc.window.RunStartDate;
    ctx.runEndDate = pc.window.RunEndDate;
    ctx.hiredDate = pc.employeeRow.date(QStringLiteral("HIRED_DATE"));
    ctx.terminationDate = pc.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    ctx.backPayWorkDays = [&pc] { return BackPayWorkDays(pc).toDouble(); };
    if (!formulaEmployee_) {
        formulaEmployee_ = std::make_unique<WindowedRows>(db_, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO IN (:WINDOW)"),
                                                          QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMPLOYEE")});
        formulaMisc_ = std::make_unique<WindowedRows>(db_, QStringLiteral("SELECT * FROM EMPMISC WHERE EMP_NO IN (:WINDOW)"),
                                                      QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMPMISC")});
    }
    const auto firstRow = [&pc](WindowedRows& reader) -> std::optional<QHash<QString, db::Value>> {
        const QList<SetupRow>& rows = reader.rowsOf(pc.RunEmployees, pc.key.EmpCode);
        if (rows.isEmpty())
            return std::nullopt;
        QHash<QString, db::Value> values;
        for (const QString& column : rows.first().columns())
            values.insert(column, rows.first().value(column));
        return values;
    };
    ctx.employeeRow = [&] { return firstRow(*formulaEmployee_); };
    ctx.miscRow = [&] { return firstRow(*formulaMisc_); };
    variableLoader(pc).LoadFormulaVariables(ctx);
}

RunFormulaEvaluator& PayItemSteps::formulaEvaluator(PayComputation& pc)
{
    if (!runner_)
        runner_ = std::make_unique<payrules::FormulaScriptRunner>();
    if (!evaluator_) {
        RunFormulaEvaluator::Settings s;
        s.userId = pc.choices.UserId;
        s.runId = formulaRunId_;
        s.variables = &variableLoader(pc);
        s.insurancePlanCode = pc.switches.insurancePlan;
        if (!s.insurancePlanCode.isEmpty())
            s.insuranceCapLimit = payrules::BenefitCappingLimit(pc.switches.benefitCapping);
        s.context = ctx_.formulaRun;
        s.esppCustomer = pc.customer.capsEsppContributions();
        if (s.esppCustomer)
            s.esppMaximum = Money::parse(pc.customer.CustomerIdValue).value_or(Money());
        const payengine::FormulaItemTexts* texts = pc.key.PeriodYear == pc.setup().year ? runFormulaTexts(pc) : nullptr;
        evaluator_ = std::make_unique<RunFormulaEvaluator>(db_, items_, *runner_, QString::number(pc.key.PeriodYear), s,
                                                           ctx_.prompt, texts);
    }
    return *evaluator_;
}

Money PayItemSteps::AllowanceAmountWithFormula(PayComputation& pc)
{
    loadRunTables(pc);
    formulaEvaluator(pc);
    evaluator_->beginEmployee(keyOf(pc));
    FormulaPassInputs in;
    in.codes = &codes_;
    in.advanceCodes = advanceCodes_;
    in.otAdjustMode = pc.ot.OtAdjustMode;
    in.proration = proration().FormulaItemProration(pc);
    in.evaluate = [&](const QString& kind, const PayItem& row) {
        pc.rates.CurrentItemCode = row.code;
        QString value = evaluator_->evaluate(kind, row);
        // The item is paid 0.00 and the employee goes on; the log and the
        // run's summary say why.
        if (const QString& error = evaluator_->formulaError(); !error.isEmpty()) {
            pc.LogMessage(QStringLiteral("Employee #") + pc.key.EmpCode + QStringLiteral(" Item ") + row.code.trimmed()
                          + QStringLiteral(" formula error: ") + error + QStringLiteral(" (paid 0.00)"));
            if (pc.logSink)
                pc.logSink->noteEmployeeError();
        }
        return value;
    };
    return payengine::AllowanceAmountWithFormula(items_, keyOf(pc), in);
}

bool PayItemSteps::PriceLeavePayByFormula(PayComputation& pc)
{
    const QString code = pc.rates.CurrentItemCode;
    const SetupRow* allowance = pc.setup().allowance(code);
    if (!allowance || allowance->text(QStringLiteral("FORMULA_CODE")).trimmed().isEmpty())
        return false;
    loadRunTables(pc);
    LoadFormulaVariables(pc);
    RunFormulaEvaluator& evaluator = formulaEvaluator(pc);
    evaluator.beginEmployee(keyOf(pc));
    // The record's row of the code (its frequency is the formula's B10).
    PayItem item;
    item.code = code;
    for (const PayItem& row : items_.items(keyOf(pc)))
        if (row.code == code) {
            item = row;
            break;
        }
    const QString value = evaluator.evaluate(QStringLiteral("FORMULA_CODE"), item);
    // A formula that fails gives no rate: the user is told, and the row
    // keeps the rates it had.
    if (const QString& error = evaluator.formulaError(); !error.isEmpty())
        throw Error(QStringLiteral("Employee #") + pc.key.EmpCode + QStringLiteral(" Item ") + code.trimmed()
                    + QStringLiteral(" formula error: ") + error);
    const Money hourlyRate = Money::parseOrThrow(value.trimmed());
    const Money dailyRate = Money::fromDouble(runner_->variables().get(QStringLiteral("DAILY_RATE")).toReal());

    db::Query find(db_, QStringLiteral("SELECT RID, [DAY], [HOUR] FROM P_DTRXLV") + stepRunWhere
                            + QStringLiteral(" AND ALLW_DED_CODE=:CODE ORDER BY ID, RID"));
    bindStepRun(find, pc);
    find.bind(QStringLiteral("CODE"), code);
    find.open();
    if (find.eof())
        return false;
    const qint64 rid = find.integer(QStringLiteral("RID"));
    const LeaveDetailAmounts a = PriceLeaveDetail(find.dbl(QStringLiteral("DAY")), find.dbl(QStringLiteral("HOUR")), dailyRate,
                                                  hourlyRate);
    find.close();
    db::Query::run(db_, QStringLiteral("UPDATE P_DTRXLV SET DAILYRATE=:DR, HOURLYRATE=:HR, DAILYAMT=:DA, HOURLYAMT=:HA, "
                                       "AMOUNT=:A WHERE RID=:RID"),
                   {{QStringLiteral("DR"), dailyRate}, {QStringLiteral("HR"), hourlyRate}, {QStringLiteral("DA"), a.daily},
                    {QStringLiteral("HA"), a.hourly}, {QStringLiteral("A"), a.total}, {QStringLiteral("RID"), rid}});
    return true;
}

void PayItemSteps::ZeroNegativeNett(PayComputation& pc)
{
    loadRunTables(pc);
    const RunKey k = keyOf(pc);
    const std::optional<RunHeaderRow::Row>& row = runHeader_.row(pc.key.Period, pc.key.RunCode, pc.key.EmpCode);
    if (!row)
        return;
    const HeaderRecord header(*row);
    NettPayment p{header.money(QStringLiteral("TOTAL_ALLOWANCE")), header.money(QStringLiteral("TOTAL_DEDUCTION")),
                  pc.totals.GrossWage, header.money(QStringLiteral("NETT_WAGE")), header.money(QStringLiteral("BANKAMT")),
                  header.money(QStringLiteral("CHEQAMT")), header.money(QStringLiteral("CASHAMT"))};
    if (!p.nettWage.isNegative())
        return;
    ComputationLog log(pc);
    const PayItemTotals t = SumPayItemTotals(items_.items(k), codes_, companyText(pc, "CODE2"), pc.key.EmpCode, pc.key.Period, log);
    payengine::ZeroNegativeNett(items_, k, t, p);
    pc.totals.GrossWage = p.grossWage;
    const auto cents = [](Money v) { return common::RoundDec(2, v); };
    bindStepRun(nettUpdate_, pc);
    nettUpdate_.bind(QStringLiteral("TOTAL_ALLOWANCE"), cents(p.totalAllowance));
    nettUpdate_.bind(QStringLiteral("TOTAL_DEDUCTION"), cents(p.totalDeduction));
    nettUpdate_.bind(QStringLiteral("GROSS_WAGE"), cents(p.grossWage)).bind(QStringLiteral("NETT_WAGE"), cents(p.nettWage));
    nettUpdate_.bind(QStringLiteral("BANKAMT"), cents(p.bank)).bind(QStringLiteral("CHEQAMT"), cents(p.cheque));
    nettUpdate_.bind(QStringLiteral("CASHAMT"), cents(p.cash));
    nettUpdate_.exec();
}

void PayItemSteps::ProcessBonusRunItems(PayComputation& pc, const QString& kind)
{
    RunBonusItems(pc, kind, &items_);
    // Outside a bonus run code the shift allowance sits before the amount
    // pass, rest-day and overtime pay between the rate bases, and the
    // no-pay and absence deductions after them.
    const bool bonusCode = pc.key.RunCode == QLatin1String("B");
    if (!bonusCode)
        payrun::ComputeShiftAllowance(pc);
    pc.flags.FormulaPassDone = false;
    AllowanceAmount(pc);
    pc.flags.FormulaPassDone = true;
    ComputeRateBases(pc, QString());
    if (!bonusCode) {
        payrun::ComputeRestDayPay(pc);
        payrun::ComputeOvertimePay(pc);
    }
    ComputeRateBases(pc, QStringLiteral("OTNPL"));
    if (pc.key.RunCode != QLatin1String("B")) {
        ComputeNplDayDeductions(pc);
        ComputeNplHourDeductions(pc);
        ComputeAbsentDeductions(pc);
    }
}

void PayItemSteps::ProcessSpecialRunItems(PayComputation& pc, const QString& kind)
{
    // The claims transfer sits after the shift allowance, before the bonus
    // items; rest-day and overtime pay between the rate bases, and the
    // no-pay and absence deductions after them.
    payrun::ComputeShiftAllowance(pc);
    RunBonusItems(pc, kind, &items_);
    pc.flags.FormulaPassDone = false;
    AllowanceAmount(pc);
    pc.flags.FormulaPassDone = true;
    ComputeRateBases(pc, QString());
    payrun::ComputeRestDayPay(pc);
    payrun::ComputeOvertimePay(pc);
    ComputeRateBases(pc, QStringLiteral("OTNPL"));
    ComputeNplDayDeductions(pc);
    ComputeNplHourDeductions(pc);
    ComputeAbsentDeductions(pc);
}

RateBaseInputs PayItemSteps::rateInputs(PayComputation& pc)
{
    loadRunTables(pc);
    RateBaseInputs in;
    in.runCode = pc.key.RunCode;
    in.periodYear = pc.key.PeriodYear;
    in.periodMonth = pc.key.PeriodMonth;
    in.formulaPassDone = pc.flags.FormulaPassDone;
    in.employee.fundClass = pc.employeeRow.text(QStringLiteral("FUND_CLASS"));
    in.employee.serviceCode = pc.employeeRow.text(QStringLiteral("SERVICE_CODE"));
    in.employee.totalServiceAmount = pc.employeeRow.money(QStringLiteral("TOTAL_SERVAMT"));
    in.employee.pointAmount = pc.employeeRow.money(QStringLiteral("POINT_AMT"));
    in.employee.servicePoint = pc.employeeRow.dbl(QStringLiteral("SERVICE_POINT"));
    in.settings.customer = pc.customer;
    in.settings.fixedNpl = fixedNpl_;
    in.settings.fixedGroup = fixedGroup_;
    in.settings.fixedOt = fixedOt_;
    in.codes = &codes_;
    in.recurring = recurringRows(pc);
    in.prorateCodes = prorateCodes_;
    QList<PayItem> otherCycles;
    if (const QList<OtherCycleRows::Row>* held = pc.otherCycleRows().rowsOf(pc)) {
        for (const OtherCycleRows::Row& r : *held)
            if (r.table == OtherCycleRows::Table::Items)
                otherCycles.append({r.code, 0, r.a});
    } else {
        bindStepRun(otherCycleItems_, pc);
        for (otherCycleItems_.open(); !otherCycleItems_.eof(); otherCycleItems_.next())
            otherCycles.append({otherCycleItems_.text(QStringLiteral("ALLW_DED_CODE")), 0,
                                otherCycleItems_.money(QStringLiteral("AMOUNT"))});
        otherCycleItems_.close();
    }
    const OtherCycleFlaggedSums other = SumOtherCycleFlaggedItems(otherCycles, codes_, in.settings.fixedNpl,
                                                                  in.settings.fixedGroup);
    in.otherCycleFundWage = other.fundWage;
    in.otherCycleNplBase = other.nplBase;
    in.otherCycleGroupBase = other.groupBase;
    if (AllowanceRowRules* rules = ctx_.rules)
        in.prorateOrdinaryItem = [&pc, rules](const PayItem& row) { return rules->ProrateOrdinaryItem(pc, row); };
    return in;
}

bool PayItemSteps::runMayHaveRows(const QString& table, const PayComputation& pc)
{
    // A record computed alone reads its own rows at once: the probe would
    // cost as much as the read it spares, and the read goes with the
    // record's other reads.
    if (pc.RunEmployees.codes && pc.RunEmployees.codes->size() == 1 && pc.RunEmployees.serves(pc.key.EmpCode))
        return true;
    const quint64 transaction = db_.transactionSerial();
    // Once the run has rows it is only asked again for another run: a
    // "may have" only costs the employee's own read, which then finds
    // what is there.
    const auto answered = [&](const QString& t) -> std::optional<bool> {
        const auto it = runRows_.constFind(t);
        if (it == runRows_.constEnd() || !it->known || it->period != pc.key.Period || it->cycle != pc.key.RunCode)
            return std::nullopt;
        if (it->any)
            return true;
        if (it->seq == db_.lastWriteTo(t) && it->transaction == transaction && transaction != 0 && db_.transactionDepth() > 0)
            return false;
        return std::nullopt;
    };
    if (const std::optional<bool> known = answered(table))
        return *known;
    // The employee's sequence asks for the three time tables one after the
    // other: those it would ask again are asked with this one, in one
    // statement. (The table names are this file's own.)
    static const char* const timeTables[] = {"P_DTRXSF", "P_DTRXRD", "P_DTRXOT"};
    QStringList asked{table};
    for (const char* t : timeTables)
        if (const QString name = QLatin1String(t); name != table && !answered(name))
            asked << name;
    QString sql = QStringLiteral("SELECT ");
    for (int i = 0; i < asked.size(); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM ") + asked.at(i)
               + QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE) THEN 1 ELSE 0 END AS ANY_ROW%1").arg(i);
    db::Query q(db_, sql);
    q.bind(QStringLiteral("PERIOD"), pc.key.Period).bind(QStringLiteral("CYCLE"), pc.key.RunCode);
    q.open();
    for (int i = 0; i < asked.size(); ++i) {
        RunRowsProbe& probe = runRows_[asked.at(i)];
        probe.any = q.value(i).asInt() != 0;
        probe.period = pc.key.Period;
        probe.cycle = pc.key.RunCode;
        probe.seq = db_.lastWriteTo(asked.at(i));
        probe.transaction = transaction;
        probe.known = true;
    }
    q.close();
    return runRows_[table].any;
}

void PayItemSteps::ComputeRateBases(PayComputation& pc, const QString& mode)
{
    if (mode == QLatin1String("OTNPL")) {
        // OT pay flagged for the no-pay and group bases, once overtime is known.
        if (!runMayHaveRows(QStringLiteral("P_DTRXOT"), pc))
            return;
        for (const OtDetailRow& row : pc.timeRows().overtime(pc)) {
            const qint64 type = row.otType;
            for (const SetupRow& p : pc.setup().overtimeTypes) {
                if (p.integer(QStringLiteral("OTTYPE")) != type)
                    continue;
                const Money amount = row.amount.asMoney();
                if (p.flag(QStringLiteral("IS_NPL")))
                    pc.rates.NplRateBase += amount;
                if (p.flag(QStringLiteral("IS_GRP")))
                    pc.rates.GroupRateBase += amount;
                break;
            }
        }
        return;
    }

    RateBaseInputs in = rateInputs(pc);
    WageClasses w;
    // The run's accumulators go in and come back with the items' shares.
    w.msoWage = pc.funds.MsoWage;
    w.cpfTotalWage = pc.cpf.CpfTotalWage;
    w.cpfOrdinaryWage = pc.cpf.CpfOrdinaryWage;
    w.cpfAdditionalWage = pc.cpf.CpfAdditionalWage;
    w.nonCpfPositiveItems = pc.totals.NonCpfPositiveItems;
    w.sindaWageAddition = pc.funds.SindaWageAddition;
    pc.totals.GrossItemsTotalG = Money();
    pc.totals.GrossAddItemsTotal = Money();

    const Money itemsOt = ClassifyPayItems(in, items_.items(keyOf(pc)), w);
    int otAdjustMode = 0;
    const Money otAdjustment = OtAdjustmentAmount(in, pc.totals.AllowancePassResult, otAdjustMode);
    pc.ot.OtAdjustMode = otAdjustMode;

    QList<ShiftRow> shifts;
    QList<qint64> shiftRids;
    QList<db::Value> shiftAmounts; // as stored: a row whose amount stands is not written again
    if (runMayHaveRows(QStringLiteral("P_DTRXSF"), pc)) {
        // By status, each status's rows in RID order.
        std::vector<ShiftDetailRow> held = pc.timeRows().shifts(pc);
        std::stable_sort(held.begin(), held.end(), [](const ShiftDetailRow& a, const ShiftDetailRow& b) { return a.status < b.status; });
        for (const ShiftDetailRow& r : held) {
            shifts.append({r.status, r.rate.asDouble(), r.count.asDouble(), {}});
            shiftRids.append(r.rid);
            shiftAmounts.append(r.amount);
        }
    }
    const Money averageShift = payrun::AverageShiftAllowance(pc);
    const Money shiftOt = ClassifyShiftRows(in, shifts, shiftParams_, averageShift, w);
    for (int i = 0; i < shifts.size(); ++i) {
        if (!shiftAmounts[i].isNull() && shiftAmounts[i].asMoney() == shifts[i].amount)
            continue;
        const qint64 rid = shiftRids[i];
        const Money amount = shifts[i].amount;
        pc.timeRows().writeShift(
            pc,
            [&] {
                shiftUpdate_.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RID"), rid);
                shiftUpdate_.exec();
            },
            [&](std::vector<ShiftDetailRow>& kept) {
                for (ShiftDetailRow& r : kept)
                    if (r.rid == rid)
                        r.amount = db::Value(amount);
            });
    }

    QList<RestDayRow> rests;
    QList<qint64> restRids;
    QList<db::Value> restAmounts; // as stored
    if (runMayHaveRows(QStringLiteral("P_DTRXRD"), pc)) {
        // By type, each type's rows in RID order.
        std::vector<RestDayDetailRow> held = pc.timeRows().restDays(pc);
        std::stable_sort(held.begin(), held.end(), [](const RestDayDetailRow& a, const RestDayDetailRow& b) { return a.type < b.type; });
        for (const RestDayDetailRow& r : held) {
            rests.append({r.type, r.rate.asMoney(), r.frequency.asDouble(), {}});
            restRids.append(r.rid);
            restAmounts.append(r.amount);
        }
    }
    ComputationLog log(pc);
    const Money restOt = ClassifyRestDayRows(in, rests, restParams_, w, log);
    for (int i = 0; i < rests.size(); ++i) {
        if (!restAmounts[i].isNull() && restAmounts[i].asMoney() == rests[i].amount)
            continue;
        const qint64 rid = restRids[i];
        const Money amount = rests[i].amount;
        pc.timeRows().writeRestDay(
            pc,
            [&] {
                restUpdate_.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RID"), rid);
                restUpdate_.exec();
            },
            [&](std::vector<RestDayDetailRow>& kept) {
                for (RestDayDetailRow& r : kept)
                    if (r.rid == rid)
                        r.amount = db::Value(amount);
            });
    }

    pc.rates.NplRateBase = w.nplRateBase;
    pc.rates.GroupRateBase = w.groupRateBase;
    pc.ot.OtItemsRateBase = itemsOt + otAdjustment;
    pc.ot.OtShiftRateBase = shiftOt;
    pc.ot.OtRestDayRateBase = restOt;
    pc.funds.UniWageBase = w.uniWageBase;
    pc.funds.UnionWage = w.unionWage;
    pc.funds.MsoWage = w.msoWage;
    pc.funds.MsoAddWage = w.msoAddWage;
    pc.cpf.CpfTotalWage = w.cpfTotalWage;
    pc.cpf.CpfOrdinaryWage = w.cpfOrdinaryWage;
    pc.cpf.CpfAdditionalWage = w.cpfAdditionalWage;
    pc.totals.NonCpfPositiveItems = w.nonCpfPositiveItems;
    pc.npl.NplWage = w.nplWage;
    pc.rates.ProratedOwItems = w.proratedOwItems;
    pc.funds.FundWageAddition = w.fundWageAddition;
    pc.funds.SindaWageAddition = w.sindaWageAddition;
}

void PayItemSteps::PostLoanRepayments(PayComputation& pc)
{
    if (!ctx_.loans)
        return;
    LoanRunOptions opt;
    opt.runCode = pc.key.RunCode;
    opt.specialRunsTakeInstalment = pc.customer.specialRunsTakeLoanInstalment();
    opt.adjustmentForm = pc.customer.loanRepaymentsByAdjustmentForm();
    payengine::PostLoanRepayments(items_, keyOf(pc), ctx_.loans(pc), opt);
}

void PayItemSteps::LoadOtherCycleTotals(PayComputation& pc)
{
    ApplyOtherCycleTotals(pc, ytd_.LoadOtherCycleTotals(pc.key.EmpCode, pc.key.Period, pc.key.RunCode));
}

void PayItemSteps::DeleteEmployeeRunRows(PayComputation& pc)
{
    const RunKey k = keyOf(pc);
    deleters_.DeleteAllowanceDetailRows(k);
    deleters_.DeleteOvertimeDetailRows(k);
    deleters_.DeleteShiftDetailRows(k);
    deleters_.DeleteRestDayDetailRows(k);
    deleters_.DeleteNplDayDetailRows(k);
    deleters_.DeleteNplHourDetailRows(k);
    deleters_.DeleteAbsentDetailRows(k);
    deleters_.DeleteYtdAndLeaveDetailRows(k);
}

void PayItemSteps::splitPayment(PayComputation& pc, Header& h)
{
    PaymentSplitInput in;
    in.empCode = pc.key.EmpCode;
    in.runCode = pc.key.RunCode;
    in.specialRunPaymentMode = pc.choices.SpecialRunPaymentMode;
    in.isBnkOld = pc.employeeRow.text(QStringLiteral("IS_BNK_OLD"));
    in.allToBankCustomer = pc.customer.paysAllToBank();
    in.storedMode = modes_.modeOfRun(pc.key.EmpCode, pc.key.Period, pc.key.RunCode);
    in.nett = h.nettWage;
    in.bank = h.bank;
    in.cheque = h.cheque;
    in.cash = h.cash;
    const PaymentSplit s = SplitNettWage(in, GetPaymentMode(bankAccounts(pc)));
    modes_.storeMode(pc.key.EmpCode, pc.key.Period, pc.key.RunCode, s.mode);
    h.bank = s.bank;
    h.cheque = s.cheque;
    h.cash = s.cash;
}

void PayItemSteps::checkBankPercentages(PayComputation& pc)
{
    if (const auto notice = CheckBankPercentages(pc.key.EmpCode, bankAccounts(pc)))
        pc.LogMessage(*notice);
}

void PayItemSteps::AssemblePayRecord(PayComputation& pc, const QString& kind)
{
    loadRunTables(pc);
    const RunKey k = keyOf(pc);
    const common::CustomerProfile& cust = pc.customer;
    StatutorySteps& st = ctx_.statutory;

    Header h;
    const std::optional<RunHeaderRow::Row>& row = runHeader_.row(pc.key.Period, pc.key.RunCode, pc.key.EmpCode);
    if (!row) {
        throw Error(QStringLiteral("Employee# ") + pc.key.EmpCode + QStringLiteral(" pay record of ") + pc.key.Period
                    + QStringLiteral(" cycle ") + pc.key.RunCode + QStringLiteral(" not found!"));
    }
    const HeaderRecord header(*row);
    const LevyTable& levyRows = levies();
    for (const Levy& levy : levyRows)
        h.levies.push_back(header.money(levy.headerColumn));
    h.levyCleared.assign(levyRows.size(), false);
    h.cpfEmployee = header.money(QStringLiteral("CPFEMPEE"));
    h.cpfEmployer = header.money(QStringLiteral("CPFEMPER"));
    h.totalCpf = header.money(QStringLiteral("TOTAL_CPF"));
    h.payDay = header.dbl(QStringLiteral("PAYDAY"));
    h.anlvBal = header.money(QStringLiteral("ANLV_BAL"));
    h.bank = header.money(QStringLiteral("BANKAMT"));
    h.cheque = header.money(QStringLiteral("CHEQAMT"));
    h.cash = header.money(QStringLiteral("CASHAMT"));
    h.cpfRef = header.text(QStringLiteral("CPF_REF"));

    // CPF parts of this assembly start from nothing.
    pc.cpf.AwCpfEmployee = pc.cpf.AwCpfEmployer = pc.cpf.OwCpfEmployee = pc.cpf.OwCpfEmployer = pc.cpf.ActualAwPaid = Money();

    // Advances paid in the period's earlier runs.
    if (cust.takesBackEarlierAdvances()) {
        OffsetOtherCyclePayItems(items_, k, QStringLiteral("@$ADVS"), QStringLiteral("ADVSADJ"),
                                 pc.otherCycleRows().mayHave(pc, OtherCycleRows::Table::Items));
    } else if (cust.takesBackMidMonthAdvance()) {
        OffsetOtherCyclePayItems(items_, k, cust.midMonthAdvanceItem(), cust.midMonthAdvanceItem(),
                                 pc.otherCycleRows().mayHave(pc, OtherCycleRows::Table::Items));
    } else if (cust.paysWeeklyAdvances()) {
        WeeklyAdvanceOptions opt;
        const SetupRow& para = pc.setup().generalParameters;
        opt.advanceCode = para.text(QStringLiteral("ADVCODE"));
        for (int i = 1; i <= 5; ++i)
            opt.deductionCodes << para.text(QStringLiteral("DEDCODE%1").arg(i));
        opt.firstHalfHireOrTermination = payrules::ProrationRuleByRun(pc.ruleContext(), pc.window.RunStartDate, pc.window.RunMidDate);
        QList<WeeklyAdvance> paid;
        periodItems_.bind(QStringLiteral("EMPCODE"), pc.key.EmpCode).bind(QStringLiteral("PERIOD"), pc.key.Period);
        for (periodItems_.open(); !periodItems_.eof(); periodItems_.next())
            paid.append({periodItems_.text(QStringLiteral("CYCLE")), periodItems_.text(QStringLiteral("ALLW_DED_CODE")),
                         periodItems_.money(QStringLiteral("AMOUNT"))});
        periodItems_.close();
        PostWeeklyAdvanceDeductions(items_, k, paid, opt);
    }

    const bool srs = st.SrsActive(pc);
    if (srs)
        st.ClearSrsAmounts(pc);

    // CPF-on-allowance rows, filled with their amounts in step 20.
    pc.cpf.CpfAllowItemFound = false;
    const bool cpfAllowCustomer = pc.switches.cpfOnAllowanceItems;
    if (cpfAllowCustomer) {
        const auto hasRecurring = [&](const QString& code) {
            for (const RecurringAllowance& r : recurringRows(pc))
                if (r.code == code)
                    return true;
            return false;
        };
        const PayItemScope scope{pc.key.Period, pc.key.RunCode, pc.key.EmpCode};
        if (pc.switches.cpfOnAllowances) {
            bool found = false;
            for (const QString& code : {QStringLiteral("$CPFALWO"), QStringLiteral("$CPFALLA")}) {
                if (items_.amountOf(k, code)) {
                    items_.setAmount(k, code, Money());
                    found = true;
                }
            }
            if (!found && hasRecurring(QStringLiteral("$CPFALLA"))) {
                posting_.PostAllowanceDetailAmount(scope, Money(), QStringLiteral("$CPFALWO"));
                posting_.PostAllowanceDetailAmount(scope, Money(), QStringLiteral("$CPFALLA"));
                found = true;
            }
            pc.cpf.CpfAllowItemFound = found;
        } else if (items_.amountOf(k, QStringLiteral("$CPFALLO"))) {
            items_.setAmount(k, QStringLiteral("$CPFALLO"), Money());
            pc.cpf.CpfAllowItemFound = true;
        } else if (hasRecurring(QStringLiteral("$CPFALLO"))) {
            posting_.PostAllowanceDetailAmount(scope, Money(), QStringLiteral("$CPFALLO"));
            pc.cpf.CpfAllowItemFound = true;
        }
    }

    if (cust.dropsCpfDeductionItem())
        items_.deleteCode(k, QStringLiteral("$CPFDED"));

    // The nett carried forward from last period.
    if (cust.carriesNettForward())
        posting_.CarryForwardNett({pc.key.Period, pc.key.RunCode, pc.key.EmpCode});

    // Basic and its non-variable component.
    h.basic = pc.totals.RunBasic;
    NvcInput nvc;
    nvc.runBasic = pc.totals.RunBasic;
    nvc.nvcAccumulated = pc.career.NvcAccumulated;
    nvc.monthSalary = pc.career.MonthSalary;
    nvc.monthlyOrSemiMonthly = pc.employee.IsMonthlyRated || pc.employee.IsSemiMonthly;
    nvc.payDays = h.payDay;
    nvc.nvcRound = companyText(pc, "NVCROUND");
    const NvcResult nvcResult = ComputeNvc(nvc);
    h.nvc = nvcResult.nvc;
    h.basicNvc = nvcResult.basicNvc;

    // The levy taken back for no-pay and absent days. (The no-pay and
    // absence totals of the header come from the no-pay step.)
    if (companyText(pc, "CODE4") == QLatin1String("T") && !pc.npl.NplAbsentDays.isZero()) {
        if (const std::optional<Money> dailyRate = st.LevyDailyRate(pc)) {
            LevyDailyRateInput levy;
            levy.companyDeductsLevy = true;
            levy.nplAbsentDays = pc.npl.NplAbsentDays.toDouble();
            levy.levyRowIsFwl = true;
            levy.levyAppliesToClass = true;
            levy.dailyRate = *dailyRate;
            PostLevyDailyRateItem(items_, k, levy);
        }
    }

    // Basic plus overtime capped for some categories.
    if (cust.capsOvertimeByCategory()) {
        const QString mapCode = posting_.GetCategoryCodeField(QStringLiteral("CAT"),
                                                              pc.employeeRow.text(QStringLiteral("CATEGORY_CODE")),
                                                              QStringLiteral("MAPCODE"));
        OvertimeCapState s;
        s.basic = h.basic;
        s.overtimeAmount = pc.ot.OvertimeAmount;
        s.cpfTotalWage = pc.cpf.CpfTotalWage;
        s.cpfOrdinaryWage = pc.cpf.CpfOrdinaryWage;
        s.cpfAdditionalWage = pc.cpf.CpfAdditionalWage;
        if (!pc.setup().overtimeTypes.empty())
            s.otFundClass = pc.setup().overtimeTypes.front().text(QStringLiteral("IS_FUND"));
        // A customer value that is not an amount caps at 0.00.
        const Money limit = OvertimeLimitForCategory(Money::parse(cust.CustomerIdValue).value_or(Money()),
                                                     mapCode.isEmpty() ? std::nullopt : std::optional<QString>(mapCode));
        CapOvertimeByCategory(items_, k, limit, s);
        pc.ot.OvertimeAmount = s.overtimeAmount;
        pc.cpf.CpfTotalWage = s.cpfTotalWage;
        pc.cpf.CpfOrdinaryWage = s.cpfOrdinaryWage;
        pc.cpf.CpfAdditionalWage = s.cpfAdditionalWage;
    }

    h.nplAmount = pc.npl.NplAmount;
    h.latenessAmount = pc.npl.LatenessAmount;
    h.absentAmount = pc.npl.AbsentAmount;
    h.totalNpl = pc.npl.TotalNpl;
    h.shiftAmount = pc.ot.ShiftAmount;
    h.otAmount = pc.ot.OvertimeAmount;
    h.restAmount = pc.ot.RestDayAmount;
    pc.cpf.OwSnapshot = pc.cpf.CpfOrdinaryWage;
    pc.cpf.AwSnapshot = pc.cpf.CpfAdditionalWage;

    // Levies, fund class, funds and the CPF shares of the header.
    EmployeePay pay(pc, st);
    pay.takesComputedAmounts = !pc.choices.SingleRecordMode || !pc.choices.KeepsTypedStatutory();
    pay.levies = h.levies;
    pay.cpfEmployee = h.cpfEmployee;
    pay.cpfEmployer = h.cpfEmployer;
    if (!pay.takesComputedAmounts) {
        const TypedStatutoryAmounts& typed = *pc.choices.EditorInput->typed;
        pay.cpfEmployee = typed.cpfEmployee;
        pay.cpfEmployer = typed.cpfEmployer;
        for (std::size_t row = 0; row < pay.levies.size() && row < typed.levies.size(); ++row)
            pay.levies[row] = typed.levies[row];
    }
    pay.loadOtherCycleTotals = [this, &pc] { LoadOtherCycleTotals(pc); };
    const FundEmployee fundEmployee{pc.key.EmpCode, pc.employeeRow.date(QStringLiteral("PR_APPROVE_DATE")),
                                    pc.employeeRow.text(QStringLiteral("FUND_LEVY"))};
    const QDate prApproval = PrApprovalDate(fundEmployee);
    const bool prInWindow = prApproval.isValid() && prApproval >= pc.window.RunStartDate && prApproval <= pc.window.RunEndDate;
    const QString& run = pc.key.RunCode;
    EmployeeInputs in;
    in.empCode = pc.key.EmpCode;
    in.terminatedFirstHalf = pc.employee.TerminationCode == QLatin1String("M");
    in.prApprovedInWindow = prInWindow;
    in.weeksInPeriod = pc.window.WeeksInPeriod;
    {
        const QDate terminated = pc.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
        const QDate lastPaid = pc.employeeRow.date(QStringLiteral("LAST_PAYMENT_DATE"));
        in.paidIntoWindow = terminated.isValid() && terminated < pc.window.RunStartDate && lastPaid.isValid()
            && lastPaid >= pc.window.RunStartDate;
    }
    if (kind == QLatin1String("BONUS") && run == QLatin1String("B")) {
        ComputationLog log(pc);
        const PayItemTotals t = SumPayItemTotals(items_.items(k), codes_, companyText(pc, "CODE2"), pc.key.EmpCode,
                                                 pc.key.Period, log);
        in.hasBonusRunItems = !t.positiveItemsTotal.isZero() || !t.negativeItemsTotal.isZero() || !t.bonusItemsTotal.isZero();
    }
    // The record's MSO goes with the header's write below.
    st.holdMso(true);
    struct MsoRelease {
        StatutorySteps& st;
        ~MsoRelease() { st.holdMso(false); }
    } msoRelease{st};
    runPasses(ctx_.statutoryPasses ? *ctx_.statutoryPasses : statutoryPasses(), runContext_, in, pay);
    h.levies = pay.levies;
    h.levyCleared = pay.levyCleared;
    h.cpfEmployee = pay.cpfEmployee;
    h.cpfEmployer = pay.cpfEmployer;

    // Voluntary employer contributions.
    const QString voluntary = pc.employeeRow.text(QStringLiteral("VOLNTRY_DESC"));
    bool voluntaryApplied = false;
    if (voluntary == QLatin1String("$CPFVOL3.0")) {
        const Money owLimit = [&] {
            // The period's OW ceiling from the CPF rate rows of the year.
            Money limit;
            for (const SetupRow& r : pc.setup().cpfRates)
                if (r.has(QStringLiteral("OWLIMIT")) && !r.money(QStringLiteral("OWLIMIT")).isZero())
                    return r.money(QStringLiteral("OWLIMIT"));
            return limit;
        }();
        const Money amount = PercentVoluntaryEmployerCpf(pc.cpf.CpfOrdinaryWage, pc.cpf.ActualAwPaid,
                                                         cust.CustomerIdValue.toDouble(), pc.key.Period, owLimit);
        items_.setAmount(k, QStringLiteral("VOLEMPER"), amount);
        h.cpfEmployer += amount;
        voluntaryApplied = true;
    } else if (voluntary == QLatin1String("$CPFVOL1.5")) {
        const Money amount = FixedRateVoluntaryEmployerCpf(pc.cpf.CpfOrdinaryWage, pc.cpf.ActualAwPaid);
        items_.setAmount(k, QStringLiteral("VOLEMPER"), amount);
        h.cpfEmployer += amount;
        voluntaryApplied = true;
    } else if (voluntary == QLatin1String("FIXCPF")) {
        if (run != QLatin1String("E")) {
            h.cpfEmployee = h.cpfEmployer = h.totalCpf = Money();
        } else {
            h.cpfEmployee += pc.employeeRow.money(QStringLiteral("EE_VOLNTRY_FUND"));
            h.cpfEmployer += pc.employeeRow.money(QStringLiteral("ER_VOLNTRY_FUND"));
            voluntaryApplied = true;
        }
    }
    if (voluntaryApplied) {
        pc.cpf.EmployeeCpf = h.cpfEmployee;
        pc.cpf.EmployerCpf = h.cpfEmployer;
        h.totalCpf = h.cpfEmployer + h.cpfEmployee.abs();
    }

    // CPF wage with a wage factor.
    if (pc.cpf.CpfWageFactor != 1.0) {
        CpfWageFactorInput f;
        f.factor = pc.cpf.CpfWageFactor;
        f.ordinaryWage = pc.cpf.CpfOrdinaryWage;
        f.additionalWage = pc.cpf.CpfAdditionalWage;
        f.otherCyclesOwWage = pc.otherCycles.OtherCyclesOwWage;
        f.otherCyclesAwWage = pc.otherCycles.OtherCyclesAwWage;
        f.otherCyclesCpfOwWage = pc.otherCycles.OtherCyclesCpfOwWage;
        f.otherCyclesCpfAwWage = pc.otherCycles.OtherCyclesCpfAwWage;
        const CpfWageFactorResult r = ApplyCpfWageFactor(f);
        pc.cpf.CpfBandWage = r.bandWage;
        pc.cpf.CpfPeriodWage = r.periodWage;
        pc.cpf.CpfTotalWage = r.totalWage;
    }

    // CPF wage of the record.
    CpfWageInput cw;
    cw.ordinaryWage = pc.cpf.CpfOrdinaryWage;
    cw.additionalWage = pc.cpf.CpfAdditionalWage;
    cw.cpfTotalWage = pc.cpf.CpfTotalWage;
    cw.owSnapshot = pc.cpf.OwSnapshot;
    cw.awSnapshot = pc.cpf.AwSnapshot;
    cw.prApprovedInRunWindow = prInWindow;
    cw.prApprovedInPeriod = prApproval.isValid() && prApproval.toString(QStringLiteral("yyyyMM")) == pc.key.Period;
    cw.fundLevyCode = FundLevyCode(fundEmployee);
    cw.headerFwl = h.levies[kFwlLevy];
    cw.treatAsPr = pc.cpf.TreatAsPr;
    cw.fundClass = pc.cpf.FundClass;
    cw.otherCyclesNspOtB = pc.otherCycles.OtherCyclesNspOtB;
    const CpfWageResult cpfWage = CpfWageOfRecord(cw);
    h.cpfWage = cpfWage.cpfWage;
    h.anlvYtd = cpfWage.anlvYtd;

    // Totals, gross and nett.
    h.sickLvYtd = pc.totals.NonCpfPositiveItems;
    const QString grossRule = companyText(pc, "CODE2");
    ComputationLog log(pc);
    const PayItemTotals t = SumPayItemTotals(items_.items(k), codes_, grossRule, pc.key.EmpCode, pc.key.Period, log);
    pc.totals.GrossItemsTotalG = t.grossItemsTotalG;
    pc.totals.GrossAddItemsTotal = t.grossAddItemsTotal;
    pc.totals.GrossDeductItemsTotal = t.grossDeductItemsTotal;
    pc.totals.GrossAdjustment = t.grossAdjustment;
    pc.totals.BonusItemsTotal = t.bonusItemsTotal;
    pc.totals.PositiveItemsTotal = t.positiveItemsTotal;
    pc.totals.NegativeItemsTotal = t.negativeItemsTotal;
    HeaderWageParts parts;
    parts.basic = h.basic;
    parts.totalNpl = h.totalNpl;
    parts.shiftAmount = h.shiftAmount;
    parts.otAmount = h.otAmount;
    parts.restAmount = h.restAmount;
    parts.cpfEmployee = h.cpfEmployee;
    const AssembledTotals totals = AssembleTotals(t, parts, grossRule);
    h.totalAllowance = totals.totalAllowance;
    h.totalDeduction = totals.totalDeduction;
    h.grossWage = totals.grossWage;
    h.nettWage = totals.nettWage;
    pc.totals.GrossWage = totals.grossWage;

    {
        AssembledHeader ah{h.nettWage, h.grossWage, h.totalAllowance, h.totalDeduction, h.cpfEmployee, h.cpfEmployer, h.totalCpf};
        // The employer's CPF paid as items changes the voluntary and
        // sick-leave items that the SDF and fund wages read: the levies the
        // passes computed are recomputed on the new amounts.
        QHash<QString, Money> cpfItemsBefore;
        const auto cpfItemAmounts = [&](std::initializer_list<const char*> codes) {
            QHash<QString, Money> out;
            for (const char* c : codes)
                if (const std::optional<Money> a = items_.amountOf(k, QLatin1String(c)))
                    out.insert(QLatin1String(c), *a);
            return out;
        };
        const auto addItemChanges = [&](const QHash<QString, Money>& after) {
            for (auto it = after.cbegin(); it != after.cend(); ++it) {
                const PayCodeFlags* f = codes_.find(it.key());
                if (!f || f->isFund != QLatin1String("N"))
                    continue;
                const Money change = it.value() - cpfItemsBefore.value(it.key());
                if (f->isVol == QLatin1String("T"))
                    pc.funds.SindaWageAddition += change;
                if (f->isSickLv == QLatin1String("T"))
                    pc.funds.FundWageAddition += change;
            }
        };
        const auto recomputeLevies = [&] {
            if (!pay.takesComputedAmounts)
                return;
            for (std::size_t row = 0; row < levyRows.size(); ++row) {
                if (!pay.levyComputed[row] || !levyRows[row].recompute)
                    continue;
                pay.takeLevy(row, levyRows[row].recompute(runContext_, in, pay));
                h.levies[row] = pay.levies[row];
                h.levyCleared[row] = pay.levyCleared[row];
            }
        };
        if (pc.switches.cpfOnAllowances && pc.cpf.CpfAllowItemFound) {
            cpfItemsBefore = cpfItemAmounts({"$CPFALWO", "$CPFALLA"});
            st.ComputeCpfOnAllowanceItems(pc, ah);
            if (!cpfItemsBefore.isEmpty()) {
                addItemChanges(cpfItemAmounts({"$CPFALWO", "$CPFALLA"}));
                if (pay.fundsPosted)
                    st.PostCommunityFunds(pc);
                recomputeLevies();
                // The fund deductions may have changed: the totals again,
                // now without the employee's CPF.
                const PayItemTotals t2 = SumPayItemTotals(items_.items(k), codes_, grossRule, pc.key.EmpCode, pc.key.Period, log);
                HeaderWageParts p2 = parts;
                p2.cpfEmployee = Money();
                const AssembledTotals again = AssembleTotals(t2, p2, grossRule);
                ah.totalAllowance = again.totalAllowance;
                ah.totalDeduction = again.totalDeduction;
                ah.grossWage = again.grossWage;
                ah.nettWage = again.nettWage;
                pc.totals.GrossWage = again.grossWage;
            }
        } else if (cpfAllowCustomer) {
            cpfItemsBefore = cpfItemAmounts({"$CPFALLO"});
            st.ConvertCpfToAllowanceItem(pc, ah);
            if (!cpfItemsBefore.isEmpty()) {
                addItemChanges(cpfItemAmounts({"$CPFALLO"}));
                recomputeLevies();
            }
        }
        if (srs)
            st.PostSrsAmounts(pc, pc.cpf.EmployeeCpf, pc.cpf.EmployerCpf, ah);
        h.nettWage = ah.nettWage;
        h.grossWage = ah.grossWage;
        h.totalAllowance = ah.totalAllowance;
        h.totalDeduction = ah.totalDeduction;
        h.cpfEmployee = ah.cpfEmployee;
        h.cpfEmployer = ah.cpfEmployer;
        h.totalCpf = ah.totalCpf;
    }

    if ((run == QLatin1String("M") || run == QLatin1String("E")) && h.basic.isZero() && h.payDay == 0)
        pc.LogMessage(QStringLiteral("Employee# ") + pc.key.EmpCode
                      + QStringLiteral(" Warning,Working Day is null Value.Please verify the Basic salary is computed."));

    splitPayment(pc, h);
    h.totalCpf = h.cpfEmployer - h.cpfEmployee;
    h.department = pc.career.CareerDepartment;
    h.costCentre = pc.career.CareerCostCentre;
    h.company = pc.career.CareerCompany;
    h.category = pc.career.CareerCategory;

    // CPF reference of the items and the header.
    if (cust.setsCpfReference())
        h.cpfRef = posting_.SetCpfReference({pc.key.Period, pc.key.RunCode, pc.key.EmpCode}, QString(), pc.RunEmployees);
    else if (cust.setsCpfReferenceByCompany())
        h.cpfRef = posting_.SetCpfReference({pc.key.Period, pc.key.RunCode, pc.key.EmpCode}, pc.career.CareerCompany, pc.RunEmployees);

    if (cust.employerCpfAfterNoPay()) {
        AssembledHeader ah;
        ah.basic = h.basic;
        ah.totalNpl = h.totalNpl;
        ah.cpfEmployer = h.cpfEmployer;
        ah.totalCpf = h.totalCpf;
        st.EmployerCpfAfterNpl(pc, ah);
    }
    else if (cust.variableServicePoints())
        st.ComputeVariableCpf(pc);

    // A negative nett made up to 0.
    if (cust.carriesNettForward()) {
        NettPayment p{h.totalAllowance, h.totalDeduction, pc.totals.GrossWage, h.nettWage, h.bank, h.cheque, h.cash};
        payengine::ZeroNegativeNett(items_, k, t, p);
        h.totalAllowance = p.totalAllowance;
        h.totalDeduction = p.totalDeduction;
        h.grossWage = p.grossWage;
        h.nettWage = p.nettWage;
        h.bank = p.bank;
        h.cheque = p.cheque;
        h.cash = p.cash;
    }

    // Post the header. The row the steps read stays in memory with the
    // values written (the formula variables of the second pass read it).
    {
        const std::optional<Money> mso = st.takeHeldMso(pc);
        db::Query& q = mso ? headerUpdateWithMso_ : headerUpdate_;
        const auto cents = [](Money v) { return db::Value(common::RoundDec(2, v)); };
        QList<std::pair<QString, db::Value>> columns{
            {QStringLiteral("BASIC"), cents(h.basic)},
            {QStringLiteral("NVC"), cents(h.nvc)},
            {QStringLiteral("BASICNVC"), cents(h.basicNvc)},
            {QStringLiteral("NPL_AMT"), cents(h.nplAmount)},
            {QStringLiteral("LATENESS_AMT"), cents(h.latenessAmount)},
            {QStringLiteral("ABSENT_AMT"), cents(h.absentAmount)},
            {QStringLiteral("TOTAL_NPL"), cents(h.totalNpl)},
            {QStringLiteral("SHIFTAMT"), cents(h.shiftAmount)},
            {QStringLiteral("OTAMT"), cents(h.otAmount)},
            {QStringLiteral("RESTAMT"), cents(h.restAmount)},
            {QStringLiteral("CPFEMPEE"), cents(h.cpfEmployee)},
            {QStringLiteral("CPFEMPER"), cents(h.cpfEmployer)},
            {QStringLiteral("TOTAL_CPF"), cents(h.totalCpf)},
            {QStringLiteral("CPF_WAGE"), cents(h.cpfWage)},
            {QStringLiteral("ANLV_YTD"), db::Value(h.anlvYtd)},
            {QStringLiteral("SICKLV_YTD"), db::Value(h.sickLvYtd)},
            {QStringLiteral("TOTAL_ALLOWANCE"), cents(h.totalAllowance)},
            {QStringLiteral("TOTAL_DEDUCTION"), cents(h.totalDeduction)},
            {QStringLiteral("GROSS_WAGE"), cents(h.grossWage)},
            {QStringLiteral("NETT_WAGE"), cents(h.nettWage)},
            {QStringLiteral("BANKAMT"), db::Value(h.bank)},
            {QStringLiteral("CHEQAMT"), db::Value(h.cheque)},
            {QStringLiteral("CASHAMT"), db::Value(h.cash)},
            {QStringLiteral("DEPARTMENT"), db::Value(h.department)},
            {QStringLiteral("COSTCENTE"), db::Value(h.costCentre)},
            {QStringLiteral("COMPANY"), db::Value(h.company)},
            {QStringLiteral("CATEGORY"), db::Value(h.category)},
            {QStringLiteral("CPF_REF"), db::Value(h.cpfRef)},
        };
        for (std::size_t row = 0; row < levyRows.size(); ++row)
            columns.append({levyRows[row].headerColumn,
                            levyRows[row].clearedAsNull && h.levyCleared[row] ? db::Value() : cents(h.levies[row])});
        if (mso)
            columns.append({QStringLiteral("ANLV_BAL"), db::Value(*mso)});
        const bool held = runHeader_.holds(pc.key.Period, pc.key.RunCode, pc.key.EmpCode);
        if (db_.transactionDepth() > 0) {
            // A second pass assembles the record again and writes every
            // one of these columns: this write waits (until the commit, or
            // a statement that may see the header), and that pass's takes
            // its place, with the column only this one set.
            const QString key = pc.key.Period + QChar(0x1f) + pc.key.RunCode + QChar(0x1f) + pc.key.EmpCode;
            db::Database::HeldWrite w{QStringLiteral("P_HTRX"), key, q.sql(), {}};
            if (const auto earlier = db_.takeHeldWrite(w.table, key))
                for (const auto& [column, value] : earlier->binds)
                    if (column == QLatin1String("ANLV_BAL") && !mso) {
                        columns.append({column, value});
                        w.sql = headerUpdateWithMso_.sql();
                    }
            for (const auto& [column, value] : columns)
                w.binds.emplace_back(column, value);
            w.binds.emplace_back(QStringLiteral("PERIOD"), pc.key.Period);
            w.binds.emplace_back(QStringLiteral("CYCLE"), pc.key.RunCode);
            w.binds.emplace_back(QStringLiteral("EMPCODE"), pc.key.EmpCode);
            db_.holdWrite(std::move(w));
        } else {
            bindStepRun(q, pc);
            for (const auto& [column, value] : columns)
                q.bind(column, value);
            q.exec();
        }
        if (held)
            runHeader_.wrote(columns);
    }

    // The year-to-date row.
    YtdRecordValues v;
    v.employeeCpf = pc.cpf.EmployeeCpf;
    v.employerCpf = pc.cpf.EmployerCpf;
    v.cpfTotalWage = pc.cpf.CpfTotalWage;
    v.cpfOrdinaryWage = pc.cpf.CpfOrdinaryWage;
    v.cpfAdditionalWage = pc.cpf.CpfAdditionalWage;
    v.cpfWageFactor = pc.cpf.CpfWageFactor;
    v.levyClassEmployee = posting_.IsLevyClassEmployee(pc.cpf.FundClass, prApproval, pc.sessionYear.toInt());
    v.owSnapshot = pc.cpf.OwSnapshot;
    v.awSnapshot = pc.cpf.AwSnapshot;
    v.actualAwPaid = pc.cpf.ActualAwPaid;
    v.nplWage = pc.npl.NplWage;
    v.adjustedCpfWage = pc.cpf.AdjustedCpfWage;
    v.msoWage = pc.funds.MsoWage;
    v.unionWage = pc.funds.UnionWage;
    v.mso = h.anlvBal;
    v.msoExcess = pc.funds.MsoExcess;
    v.cpfPercentFraction = pc.cpf.CpfPercentFraction;
    v.msoAdd = pc.funds.MsoAdd;
    v.msoAddWage = pc.funds.MsoAddWage;
    v.awCpfEmployee = pc.cpf.AwCpfEmployee;
    v.owCpfEmployee = pc.cpf.OwCpfEmployee;
    v.awCpfEmployer = pc.cpf.AwCpfEmployer;
    v.owCpfEmployer = pc.cpf.OwCpfEmployer;
    v.grossWage = pc.totals.GrossWage;
    v.otWage = pc.ot.OtWage;
    v.nplDays = pc.npl.NplDays.toDouble();
    v.absentDays = pc.npl.AbsentDays.toDouble();
    v.workDays = h.payDay;
    v.excessEmployeeCpf = pc.cpf.ExcessEmployeeCpf;
    v.excessEmployerCpf = pc.cpf.ExcessEmployerCpf;
    const quint64 ytdWritesBefore = db_.lastWriteTo(QStringLiteral("YTDEMPL"));
    pc.cpf.ActualAwPaidTotal += ytd_.WriteYtdRecord(pc.key.EmpCode, pc.key.Period, pc.key.RunCode, v);
    {
        // The CPF wages of the row as it reads back, for the ceiling of the
        // second pass.
        const bool noCpfWage = v.cpfTotalWage.isZero() || v.levyClassEmployee;
        StatutorySteps::OwnYtdWages wages;
        wages.ordinaryWage = noCpfWage ? Money() : common::RoundDec(2, v.cpfOrdinaryWage.mul(v.cpfWageFactor));
        wages.additionalWage = noCpfWage ? Money() : v.cpfAdditionalWage;
        wages.actualAwPaid = v.actualAwPaid;
        wages.msoAdd = v.msoAdd;
        st.OwnYtdRowWritten(pc, ytdWritesBefore, wages);
    }
    st.CompleteCpfTrail(pc);

    // Notices.
    if (pc.employeeRow.text(QStringLiteral("PAY_TYPE")).startsWith(QLatin1Char('S')) && h.basic > pc.career.MonthSalary)
        pc.LogMessage(QStringLiteral("Warning 9002. Employee# ") + pc.key.EmpCode
                      + QStringLiteral(" Modified Salaries greater than Basic Salaries!."));
    const bool midWithoutCpf = companyText(pc, "DEDUCT_MID_CPF") == QLatin1String("F") && run == QLatin1String("M");
    const QString levyCode = cw.fundLevyCode;
    if (!midWithoutCpf && !srs
        && (levyCode == QLatin1String("CLASS1") || levyCode == QLatin1String("PR") || levyCode == QLatin1String("PR_ER"))
        && h.cpfEmployee.isZero() && h.cpfEmployer.isZero() && pc.otherCycles.OtherCyclesEmployeeCpf.isZero()
        && pc.otherCycles.OtherCyclesEmployerCpf.isZero() && h.grossWage > Money::fromUnits(50) && !pc.cpf.AwCeilingBalance.isZero())
        pc.LogMessage(QStringLiteral("Warning 9003. Employee# ") + pc.key.EmpCode + QStringLiteral(" CPF contribution is zero value!"));

    PostNplAbsentDeductionCodes(pc);
    checkBankPercentages(pc);
}

} // namespace velto::payrun
