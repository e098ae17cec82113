#include "payengine/pay_item_steps.h"
#include "payengine/employee_time_rows.h"
#include "payengine/bonus_passes.h"
#include "payengine/backpay_passes.h"
#include "payengine/npl_passes.h"
#include "payengine/other_cycle_rows.h"
#include "payengine/other_cycle_totals.h"
#include "payengine/ot_passes.h"
#include "payengine/rate_base_passes.h"
#include "payengine/levies.h"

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

RunKey keyOf(const EmployeePay& pay) { return {pay.key.Period, pay.key.RunCode, pay.key.EmpCode}; }

void bindStepRun(db::Query& q, const EmployeePay& pay)
{
    q.bind(QStringLiteral("PERIOD"), pay.key.Period).bind(QStringLiteral("CYCLE"), pay.key.RunCode).bind(QStringLiteral("EMPCODE"), pay.key.EmpCode);
}

QString companyText(const EmployeePay& pay, const char* column)
{
    const auto& p = pay.setup().companyParameters;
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
    explicit ComputationLog(EmployeePay& pay) : pay_(pay) {}
    void logMessage(const QString& message) override { pay_.LogMessage(message); }
    EmployeePay& pay_;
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

const payengine::FormulaItemTexts* PayItemSteps::runFormulaTexts(const EmployeePay& pay)
{
    // The texts the run read at its start, when the computation is of that
    // run's period.
    const RunSetup& setup = pay.setup();
    return setup.period == pay.key.Period && setup.formulaTexts ? &*setup.formulaTexts : nullptr;
}

void PayItemSteps::loadRunTables(EmployeePay& pay)
{
    if (loadedRunId_ == pay.runId())
        return;
    loadedRunId_ = pay.runId();
    codes_ = PayCodeTable();
    for (auto it = pay.setup().allowanceCodes.cbegin(); it != pay.setup().allowanceCodes.cend(); ++it)
        codes_.add(it.key(), flagsOf(it.value()));
    advanceCodes_.clear();
    if (const payengine::FormulaItemTexts* texts = runFormulaTexts(pay)) {
        for (auto it = texts->advanceMemos.cbegin(); it != texts->advanceMemos.cend(); ++it)
            advanceCodes_.insert(it.key());
    } else {
        db::Query q(db_, QStringLiteral("SELECT ALLW_DED_CODE FROM ADVANCE"));
        for (q.open(); !q.eof(); q.next())
            advanceCodes_.insert(q.text(QStringLiteral("ALLW_DED_CODE")));
    }
    // The rate bases ask for these several times an employee.
    fixedNpl_ = companyText(pay, "IS_FIX_NPL") == QLatin1String("T");
    fixedGroup_ = companyText(pay, "IS_FIX_GRP") == QLatin1String("T");
    fixedOt_ = companyText(pay, "IS_FIX_OT") == QLatin1String("T");
    prorateCodes_.clear();
    for (const SetupRow& r : pay.setup().prorationCodes)
        prorateCodes_.insert(r.text(QStringLiteral("PRORATE_CODE")), true);
    shiftParams_.clear();
    for (const SetupRow& p : pay.setup().shiftTypes)
        shiftParams_.insert(int(p.integer(QStringLiteral("SHIFT_STATUS"))),
                            {p.text(QStringLiteral("IS_OT")), p.text(QStringLiteral("IS_SOCSO")), p.text(QStringLiteral("IS_FUND")),
                             p.text(QStringLiteral("IS_NPL"))});
    restParams_.clear();
    for (const SetupRow& p : pay.setup().restDayTypes)
        restParams_.insert(p.text(QStringLiteral("RESTDAY_TYPE")),
                           {p.text(QStringLiteral("RESTDAY_MSO")), p.text(QStringLiteral("RESTDAY_OT")),
                            p.text(QStringLiteral("RESTDAY_FUND")), p.text(QStringLiteral("RESTDAY_NPL"))});
}

QList<RecurringAllowance> PayItemSteps::recurringRows(const EmployeePay& pay)
{
    return recurring_.rowsOf(pay.RunEmployees, pay.key.EmpCode);
}

QList<BankAccountRow> PayItemSteps::bankAccounts(const EmployeePay& pay)
{
    return bankAccounts_.rowsOf(pay.RunEmployees, pay.key.EmpCode);
}

const QList<payengine::PayItem>* PayItemSteps::heldItems(const EmployeePay& pay) const
{
    return items_.heldItems(keyOf(pay));
}

bool PayItemSteps::ResetComputedAllowanceRows(EmployeePay& pay)
{
    loadRunTables(pay);
    ResetInputs in;
    in.nkNo = pay.employeeRow.text(QStringLiteral("NK_NO"));
    in.audit = companyText(pay, "AUDIT") == QLatin1String("T");
    in.advanceCodes = advanceCodes_;
    in.codes = &codes_;
    in.rfundCode1 = pay.employeeRow.text(QStringLiteral("RFUND_CODE1"));
    in.rfundCode2 = pay.employeeRow.text(QStringLiteral("RFUND_CODE2"));
    if (in.audit) {
        // The adjustment of the run month, keyed by its start month and year.
        for (const RecurringAllowance& r : recurringRows(pay)) {
            if (r.code == QLatin1String("ADJU") && r.startMonth == pay.key.PeriodMonth && r.startYear == pay.key.PeriodYear) {
                in.recurringAdjustment = r.amount;
                break;
            }
        }
    }
    // The run's year-to-date row is first asked for by the assembly; its
    // read goes with the items' read that follows, unless the loop's read
    // of the period's rows tells it.
    if (!tellYtdStateFromWindow(pay))
        ownYtd_.readAhead(pay.key.EmpCode, pay.key.Period, pay.key.RunCode);
    return payengine::ResetComputedAllowanceRows(items_, keyOf(pay), in);
}

bool PayItemSteps::tellYtdStateFromWindow(const EmployeePay& pay)
{
    // On a server one statement for the loop's next employees instead of
    // one each; in the process a read of one costs next to nothing. The
    // window's rows hold while the employee wrote none since he was taken.
    const quint64 taken = pay.RunEmployees.startWrites;
    if (db_.engine() != db::Engine::PostgreSQL || !pay.RunEmployees.serves(pay.key.EmpCode) || db_.transactionDepth() == 0
        || taken == 0 || db_.lastWriteTo(QStringLiteral("YTDEMPL")) > taken
        || ownYtd_.held(pay.key.EmpCode, pay.key.Period, pay.key.RunCode))
        return false;
    ytdPeriodRows_.bind(QStringLiteral("PERIOD"), pay.key.Period);
    payengine::OwnYtdRow::State state;
    int own = 0;
    for (const YtdPeriodRow& row : ytdPeriodRows_.rowsOf(pay.RunEmployees, pay.key.EmpCode)) {
        if (row.excess)
            ++state.periodExcessRows;
        if (row.cycle != pay.key.RunCode || ++own > 1)
            continue;
        state.found = true;
        state.mode = row.mode;
        state.ownExcess = row.excess;
    }
    // Two rows of the run's own key: the read of the state tells what
    // becomes of them.
    if (own > 1)
        return false;
    ownYtd_.tell(pay.key.EmpCode, pay.key.Period, pay.key.RunCode, state);
    return true;
}

void PayItemSteps::AllowanceAmount(EmployeePay& pay)
{
    const RunKey k = keyOf(pay);
    AllowancePassHooks hooks;
    hooks.recomputeRecurringRows = pay.choices.RecomputeRecurringRows;
    hooks.variableServicePoints = pay.customer.variableServicePoints();
    hooks.deleteRebuiltRows = [&] { items_.deleteByNo(k, -998); };
    hooks.prorateAllowanceRow = [this, &pay](const PayItem& row) {
        pay.rates.CurrentItemCode = row.code;
        proration().ProrateAllowanceRow(pay, items_, row);
    };
    hooks.variableServiceIncrement = [&pay] { ComputeVariableServiceIncrement(pay); };
    if (AllowanceRowRules* rules = ctx_.rules) {
        hooks.priceLeaveDetailRow = [&pay, rules](const PayItem& row) {
            pay.rates.CurrentItemCode = row.code;
            return rules->PriceLeaveDetailRow(pay, row);
        };
        hooks.groupRateBase = [&pay, rules] { rules->RateBaseByCode(pay, QStringLiteral("GRP")); };
    }
    // Leave-linked rows by their rate rules; without one the group rate base.
    const RateBasePass rateBases = [this, &pay](const QString& mode) { ComputeRateBases(pay, mode); };
    if (!hooks.priceLeaveDetailRow)
        hooks.priceLeaveDetailRow = [&pay, rateBases](const PayItem& row) {
            pay.rates.CurrentItemCode = row.code;
            return PriceLeaveDetailRow(pay, rateBases);
        };
    if (!hooks.groupRateBase)
        hooks.groupRateBase = [&pay, rateBases] { RateBaseByCode(pay, QStringLiteral("GRP"), QString(), rateBases); };
    payengine::AllowanceAmount(items_, k, hooks);
}

AllowanceProrationPass& PayItemSteps::proration()
{
    if (!proration_)
        // The employee's allowance rows the rate bases read serve the
        // proration too.
        proration_ = std::make_unique<AllowanceProrationPass>(db_, &runHeader_,
                                                              [this](const EmployeePay& pay) { return recurringRows(pay); });
    return *proration_;
}

FormulaVariableLoader& PayItemSteps::variableLoader(const EmployeePay& pay)
{
    if (!variableLoader_)
        variableLoader_ = std::make_unique<FormulaVariableLoader>(
            db_, &runHeader_, pay.setup().period == pay.key.Period && pay.setup().formulaSources ? &*pay.setup().formulaSources : nullptr);
    return *variableLoader_;
}

void PayItemSteps::LoadFormulaVariables(EmployeePay& pay)
{
    FormulaLoadContext ctx;
    ctx.run = keyOf(pay);
    ctx.userId = pay.choices.UserId;
    ctx.runId = formulaRunId_;
    ctx.customer = pay.customer;
    ctx.firstHalfWorkDays = pay.window.FirstHalfWorkDays.toDouble();
    ctx.secondHalfWorkDays = pay.window.SecondHalfWorkDays.toDouble();
    ctx.periodYear = pay.key.PeriodYear;
    ctx.periodMonth = pay.key.PeriodMonth;
    ctx.runStartDate = pay.window.RunStartDate;
    ctx.runEndDate = pay.window.RunEndDate;
    ctx.hiredDate = pay.employeeRow.date(QStringLiteral("HIRED_DATE"));
    ctx.terminationDate = pay.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    ctx.backPayWorkDays = [&pay] { return BackPayWorkDays(pay).toDouble(); };
    if (!formulaEmployee_) {
        formulaEmployee_ = std::make_unique<WindowedRows>(db_, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO IN (:WINDOW)"),
                                                          QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMPLOYEE")});
        formulaMisc_ = std::make_unique<WindowedRows>(db_, QStringLiteral("SELECT * FROM EMPMISC WHERE EMP_NO IN (:WINDOW)"),
                                                      QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMPMISC")});
    }
    const auto firstRow = [&pay](WindowedRows& reader) -> std::optional<QHash<QString, db::Value>> {
        const QList<SetupRow>& rows = reader.rowsOf(pay.RunEmployees, pay.key.EmpCode);
        if (rows.isEmpty())
            return std::nullopt;
        QHash<QString, db::Value> values;
        for (const QString& column : rows.first().columns())
            values.insert(column, rows.first().value(column));
        return values;
    };
    ctx.employeeRow = [&] { return firstRow(*formulaEmployee_); };
    ctx.miscRow = [&] { return firstRow(*formulaMisc_); };
    variableLoader(pay).LoadFormulaVariables(ctx);
}

RunFormulaEvaluator& PayItemSteps::formulaEvaluator(EmployeePay& pay)
{
    if (!runner_)
        runner_ = std::make_unique<payrules::FormulaScriptRunner>();
    if (!evaluator_) {
        RunFormulaEvaluator::Settings s;
        s.userId = pay.choices.UserId;
        s.runId = formulaRunId_;
        s.variables = &variableLoader(pay);
        s.insurancePlanCode = pay.switches.insurancePlan;
        if (!s.insurancePlanCode.isEmpty())
            s.insuranceCapLimit = payrules::BenefitCappingLimit(pay.switches.benefitCapping);
        s.context = ctx_.formulaRun;
        s.esppCustomer = pay.customer.capsEsppContributions();
        if (s.esppCustomer)
            s.esppMaximum = Money::parse(pay.customer.CustomerIdValue).value_or(Money());
        const payengine::FormulaItemTexts* texts = pay.key.PeriodYear == pay.setup().year ? runFormulaTexts(pay) : nullptr;
        evaluator_ = std::make_unique<RunFormulaEvaluator>(db_, items_, *runner_, QString::number(pay.key.PeriodYear), s,
                                                           ctx_.prompt, texts);
    }
    return *evaluator_;
}

Money PayItemSteps::AllowanceAmountWithFormula(EmployeePay& pay)
{
    loadRunTables(pay);
    formulaEvaluator(pay);
    evaluator_->beginEmployee(keyOf(pay));
    FormulaPassInputs in;
    in.codes = &codes_;
    in.advanceCodes = advanceCodes_;
    in.otAdjustMode = pay.ot.OtAdjustMode;
    in.proration = proration().FormulaItemProration(pay);
    in.evaluate = [&](const QString& kind, const PayItem& row) {
        pay.rates.CurrentItemCode = row.code;
        QString value = evaluator_->evaluate(kind, row);
        // The item is paid 0.00 and the employee goes on; the log and the
        // run's summary say why.
        if (const QString& error = evaluator_->formulaError(); !error.isEmpty()) {
            pay.LogMessage(QStringLiteral("Employee #") + pay.key.EmpCode + QStringLiteral(" Item ") + row.code.trimmed()
                          + QStringLiteral(" formula error: ") + error + QStringLiteral(" (paid 0.00)"));
            if (pay.logSink)
                pay.logSink->noteEmployeeError();
        }
        return value;
    };
    return payengine::AllowanceAmountWithFormula(items_, keyOf(pay), in);
}

bool PayItemSteps::PriceLeavePayByFormula(EmployeePay& pay)
{
    const QString code = pay.rates.CurrentItemCode;
    const SetupRow* allowance = pay.setup().allowance(code);
    if (!allowance || allowance->text(QStringLiteral("FORMULA_CODE")).trimmed().isEmpty())
        return false;
    loadRunTables(pay);
    LoadFormulaVariables(pay);
    RunFormulaEvaluator& evaluator = formulaEvaluator(pay);
    evaluator.beginEmployee(keyOf(pay));
    // The record's row of the code (its frequency is the formula's B10).
    PayItem item;
    item.code = code;
    for (const PayItem& row : items_.items(keyOf(pay)))
        if (row.code == code) {
            item = row;
            break;
        }
    const QString value = evaluator.evaluate(QStringLiteral("FORMULA_CODE"), item);
    // A formula that fails gives no rate: the user is told, and the row
    // keeps the rates it had.
    if (const QString& error = evaluator.formulaError(); !error.isEmpty())
        throw Error(QStringLiteral("Employee #") + pay.key.EmpCode + QStringLiteral(" Item ") + code.trimmed()
                    + QStringLiteral(" formula error: ") + error);
    const Money hourlyRate = Money::parseOrThrow(value.trimmed());
    const Money dailyRate = Money::fromDouble(runner_->variables().get(QStringLiteral("DAILY_RATE")).toReal());

    db::Query find(db_, QStringLiteral("SELECT RID, [DAY], [HOUR] FROM P_DTRXLV") + stepRunWhere
                            + QStringLiteral(" AND ALLW_DED_CODE=:CODE ORDER BY ID, RID"));
    bindStepRun(find, pay);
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

void PayItemSteps::ZeroNegativeNett(EmployeePay& pay)
{
    loadRunTables(pay);
    const RunKey k = keyOf(pay);
    const std::optional<RunHeaderRow::Row>& row = runHeader_.row(pay.key.Period, pay.key.RunCode, pay.key.EmpCode);
    if (!row)
        return;
    const HeaderRecord header(*row);
    NettPayment p{header.money(QStringLiteral("TOTAL_ALLOWANCE")), header.money(QStringLiteral("TOTAL_DEDUCTION")),
                  pay.totals.GrossWage, header.money(QStringLiteral("NETT_WAGE")), header.money(QStringLiteral("BANKAMT")),
                  header.money(QStringLiteral("CHEQAMT")), header.money(QStringLiteral("CASHAMT"))};
    if (!p.nettWage.isNegative())
        return;
    ComputationLog log(pay);
    const PayItemTotals t = SumPayItemTotals(items_.items(k), codes_, companyText(pay, "CODE2"), pay.key.EmpCode, pay.key.Period, log);
    payengine::ZeroNegativeNett(items_, k, t, p);
    pay.totals.GrossWage = p.grossWage;
    const auto cents = [](Money v) { return common::RoundDec(2, v); };
    bindStepRun(nettUpdate_, pay);
    nettUpdate_.bind(QStringLiteral("TOTAL_ALLOWANCE"), cents(p.totalAllowance));
    nettUpdate_.bind(QStringLiteral("TOTAL_DEDUCTION"), cents(p.totalDeduction));
    nettUpdate_.bind(QStringLiteral("GROSS_WAGE"), cents(p.grossWage)).bind(QStringLiteral("NETT_WAGE"), cents(p.nettWage));
    nettUpdate_.bind(QStringLiteral("BANKAMT"), cents(p.bank)).bind(QStringLiteral("CHEQAMT"), cents(p.cheque));
    nettUpdate_.bind(QStringLiteral("CASHAMT"), cents(p.cash));
    nettUpdate_.exec();
}

void PayItemSteps::ProcessBonusRunItems(EmployeePay& pay, const QString& kind)
{
    RunBonusItems(pay, kind, &items_);
    // Outside a bonus run code the shift allowance sits before the amount
    // pass, rest-day and overtime pay between the rate bases, and the
    // no-pay and absence deductions after them.
    const bool bonusCode = pay.key.RunCode == QLatin1String("B");
    if (!bonusCode)
        payrun::ComputeShiftAllowance(pay);
    pay.flags.FormulaPassDone = false;
    AllowanceAmount(pay);
    pay.flags.FormulaPassDone = true;
    ComputeRateBases(pay, QString());
    if (!bonusCode) {
        payrun::ComputeRestDayPay(pay);
        payrun::ComputeOvertimePay(pay);
    }
    ComputeRateBases(pay, QStringLiteral("OTNPL"));
    if (pay.key.RunCode != QLatin1String("B")) {
        ComputeNplDayDeductions(pay);
        ComputeNplHourDeductions(pay);
        ComputeAbsentDeductions(pay);
    }
}

void PayItemSteps::ProcessSpecialRunItems(EmployeePay& pay, const QString& kind)
{
    // The claims transfer sits after the shift allowance, before the bonus
    // items; rest-day and overtime pay between the rate bases, and the
    // no-pay and absence deductions after them.
    payrun::ComputeShiftAllowance(pay);
    RunBonusItems(pay, kind, &items_);
    pay.flags.FormulaPassDone = false;
    AllowanceAmount(pay);
    pay.flags.FormulaPassDone = true;
    ComputeRateBases(pay, QString());
    payrun::ComputeRestDayPay(pay);
    payrun::ComputeOvertimePay(pay);
    ComputeRateBases(pay, QStringLiteral("OTNPL"));
    ComputeNplDayDeductions(pay);
    ComputeNplHourDeductions(pay);
    ComputeAbsentDeductions(pay);
}

RateBaseInputs PayItemSteps::rateInputs(EmployeePay& pay)
{
    loadRunTables(pay);
    RateBaseInputs in;
    in.runCode = pay.key.RunCode;
    in.periodYear = pay.key.PeriodYear;
    in.periodMonth = pay.key.PeriodMonth;
    in.formulaPassDone = pay.flags.FormulaPassDone;
    in.employee.fundClass = pay.employeeRow.text(QStringLiteral("FUND_CLASS"));
    in.employee.serviceCode = pay.employeeRow.text(QStringLiteral("SERVICE_CODE"));
    in.employee.totalServiceAmount = pay.employeeRow.money(QStringLiteral("TOTAL_SERVAMT"));
    in.employee.pointAmount = pay.employeeRow.money(QStringLiteral("POINT_AMT"));
    in.employee.servicePoint = pay.employeeRow.dbl(QStringLiteral("SERVICE_POINT"));
    in.settings.customer = pay.customer;
    in.settings.fixedNpl = fixedNpl_;
    in.settings.fixedGroup = fixedGroup_;
    in.settings.fixedOt = fixedOt_;
    in.codes = &codes_;
    in.recurring = recurringRows(pay);
    in.prorateCodes = prorateCodes_;
    QList<PayItem> otherCycles;
    if (const QList<OtherCycleRows::Row>* held = pay.otherCycleRows().rowsOf(pay)) {
        for (const OtherCycleRows::Row& r : *held)
            if (r.table == OtherCycleRows::Table::Items)
                otherCycles.append({r.code, 0, r.a});
    } else {
        bindStepRun(otherCycleItems_, pay);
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
        in.prorateOrdinaryItem = [&pay, rules](const PayItem& row) { return rules->ProrateOrdinaryItem(pay, row); };
    return in;
}

bool PayItemSteps::runMayHaveRows(const QString& table, const EmployeePay& pay)
{
    // A record computed alone reads its own rows at once: the probe would
    // cost as much as the read it spares, and the read goes with the
    // record's other reads.
    if (pay.RunEmployees.codes && pay.RunEmployees.codes->size() == 1 && pay.RunEmployees.serves(pay.key.EmpCode))
        return true;
    const quint64 transaction = db_.transactionSerial();
    // Once the run has rows it is only asked again for another run: a
    // "may have" only costs the employee's own read, which then finds
    // what is there.
    const auto answered = [&](const QString& t) -> std::optional<bool> {
        const auto it = runRows_.constFind(t);
        if (it == runRows_.constEnd() || !it->known || it->period != pay.key.Period || it->cycle != pay.key.RunCode)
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
    q.bind(QStringLiteral("PERIOD"), pay.key.Period).bind(QStringLiteral("CYCLE"), pay.key.RunCode);
    q.open();
    for (int i = 0; i < asked.size(); ++i) {
        RunRowsProbe& probe = runRows_[asked.at(i)];
        probe.any = q.value(i).asInt() != 0;
        probe.period = pay.key.Period;
        probe.cycle = pay.key.RunCode;
        probe.seq = db_.lastWriteTo(asked.at(i));
        probe.transaction = transaction;
        probe.known = true;
    }
    q.close();
    return runRows_[table].any;
}

void PayItemSteps::ComputeRateBases(EmployeePay& pay, const QString& mode)
{
    if (mode == QLatin1String("OTNPL")) {
        // OT pay flagged for the no-pay and group bases, once overtime is known.
        if (!runMayHaveRows(QStringLiteral("P_DTRXOT"), pay))
            return;
        for (const OtDetailRow& row : pay.timeRows().overtime(pay)) {
            const qint64 type = row.otType;
            for (const SetupRow& p : pay.setup().overtimeTypes) {
                if (p.integer(QStringLiteral("OTTYPE")) != type)
                    continue;
                const Money amount = row.amount.asMoney();
                if (p.flag(QStringLiteral("IS_NPL")))
                    pay.rates.NplRateBase += amount;
                if (p.flag(QStringLiteral("IS_GRP")))
                    pay.rates.GroupRateBase += amount;
                break;
            }
        }
        return;
    }

    RateBaseInputs in = rateInputs(pay);
    WageClasses w;
    // The run's accumulators go in and come back with the items' shares.
    w.msoWage = pay.funds.MsoWage;
    w.cpfTotalWage = pay.cpf.CpfTotalWage;
    w.cpfOrdinaryWage = pay.cpf.CpfOrdinaryWage;
    w.cpfAdditionalWage = pay.cpf.CpfAdditionalWage;
    w.nonCpfPositiveItems = pay.totals.NonCpfPositiveItems;
    w.sindaWageAddition = pay.funds.SindaWageAddition;
    pay.totals.GrossItemsTotalG = Money();
    pay.totals.GrossAddItemsTotal = Money();

    const Money itemsOt = ClassifyPayItems(in, items_.items(keyOf(pay)), w);
    int otAdjustMode = 0;
    const Money otAdjustment = OtAdjustmentAmount(in, pay.totals.AllowancePassResult, otAdjustMode);
    pay.ot.OtAdjustMode = otAdjustMode;

    QList<ShiftRow> shifts;
    QList<qint64> shiftRids;
    QList<db::Value> shiftAmounts; // as stored: a row whose amount stands is not written again
    if (runMayHaveRows(QStringLiteral("P_DTRXSF"), pay)) {
        // By status, each status's rows in RID order.
        std::vector<ShiftDetailRow> held = pay.timeRows().shifts(pay);
        std::stable_sort(held.begin(), held.end(), [](const ShiftDetailRow& a, const ShiftDetailRow& b) { return a.status < b.status; });
        for (const ShiftDetailRow& r : held) {
            shifts.append({r.status, r.rate.asDouble(), r.count.asDouble(), {}});
            shiftRids.append(r.rid);
            shiftAmounts.append(r.amount);
        }
    }
    const Money averageShift = payrun::AverageShiftAllowance(pay);
    const Money shiftOt = ClassifyShiftRows(in, shifts, shiftParams_, averageShift, w);
    for (int i = 0; i < shifts.size(); ++i) {
        if (!shiftAmounts[i].isNull() && shiftAmounts[i].asMoney() == shifts[i].amount)
            continue;
        const qint64 rid = shiftRids[i];
        const Money amount = shifts[i].amount;
        pay.timeRows().writeShift(
            pay,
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
    if (runMayHaveRows(QStringLiteral("P_DTRXRD"), pay)) {
        // By type, each type's rows in RID order.
        std::vector<RestDayDetailRow> held = pay.timeRows().restDays(pay);
        std::stable_sort(held.begin(), held.end(), [](const RestDayDetailRow& a, const RestDayDetailRow& b) { return a.type < b.type; });
        for (const RestDayDetailRow& r : held) {
            rests.append({r.type, r.rate.asMoney(), r.frequency.asDouble(), {}});
            restRids.append(r.rid);
            restAmounts.append(r.amount);
        }
    }
    ComputationLog log(pay);
    const Money restOt = ClassifyRestDayRows(in, rests, restParams_, w, log);
    for (int i = 0; i < rests.size(); ++i) {
        if (!restAmounts[i].isNull() && restAmounts[i].asMoney() == rests[i].amount)
            continue;
        const qint64 rid = restRids[i];
        const Money amount = rests[i].amount;
        pay.timeRows().writeRestDay(
            pay,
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

    pay.rates.NplRateBase = w.nplRateBase;
    pay.rates.GroupRateBase = w.groupRateBase;
    pay.ot.OtItemsRateBase = itemsOt + otAdjustment;
    pay.ot.OtShiftRateBase = shiftOt;
    pay.ot.OtRestDayRateBase = restOt;
    pay.funds.UniWageBase = w.uniWageBase;
    pay.funds.UnionWage = w.unionWage;
    pay.funds.MsoWage = w.msoWage;
    pay.funds.MsoAddWage = w.msoAddWage;
    pay.cpf.CpfTotalWage = w.cpfTotalWage;
    pay.cpf.CpfOrdinaryWage = w.cpfOrdinaryWage;
    pay.cpf.CpfAdditionalWage = w.cpfAdditionalWage;
    pay.totals.NonCpfPositiveItems = w.nonCpfPositiveItems;
    pay.npl.NplWage = w.nplWage;
    pay.rates.ProratedOwItems = w.proratedOwItems;
    pay.funds.FundWageAddition = w.fundWageAddition;
    pay.funds.SindaWageAddition = w.sindaWageAddition;
}

void PayItemSteps::PostLoanRepayments(EmployeePay& pay)
{
    if (!ctx_.loans)
        return;
    LoanRunOptions opt;
    opt.runCode = pay.key.RunCode;
    opt.specialRunsTakeInstalment = pay.customer.specialRunsTakeLoanInstalment();
    opt.adjustmentForm = pay.customer.loanRepaymentsByAdjustmentForm();
    payengine::PostLoanRepayments(items_, keyOf(pay), ctx_.loans(pay), opt);
}

void PayItemSteps::LoadOtherCycleTotals(EmployeePay& pay)
{
    ApplyOtherCycleTotals(pay, ytd_.LoadOtherCycleTotals(pay.key.EmpCode, pay.key.Period, pay.key.RunCode));
}

void PayItemSteps::DeleteEmployeeRunRows(EmployeePay& pay)
{
    const RunKey k = keyOf(pay);
    deleters_.DeleteAllowanceDetailRows(k);
    deleters_.DeleteOvertimeDetailRows(k);
    deleters_.DeleteShiftDetailRows(k);
    deleters_.DeleteRestDayDetailRows(k);
    deleters_.DeleteNplDayDetailRows(k);
    deleters_.DeleteNplHourDetailRows(k);
    deleters_.DeleteAbsentDetailRows(k);
    deleters_.DeleteYtdAndLeaveDetailRows(k);
}

void PayItemSteps::splitPayment(EmployeePay& pay, Header& h)
{
    PaymentSplitInput in;
    in.empCode = pay.key.EmpCode;
    in.runCode = pay.key.RunCode;
    in.specialRunPaymentMode = pay.choices.SpecialRunPaymentMode;
    in.isBnkOld = pay.employeeRow.text(QStringLiteral("IS_BNK_OLD"));
    in.allToBankCustomer = pay.customer.paysAllToBank();
    in.storedMode = modes_.modeOfRun(pay.key.EmpCode, pay.key.Period, pay.key.RunCode);
    in.nett = h.nettWage;
    in.bank = h.bank;
    in.cheque = h.cheque;
    in.cash = h.cash;
    const PaymentSplit s = SplitNettWage(in, GetPaymentMode(bankAccounts(pay)));
    modes_.storeMode(pay.key.EmpCode, pay.key.Period, pay.key.RunCode, s.mode);
    h.bank = s.bank;
    h.cheque = s.cheque;
    h.cash = s.cash;
}

void PayItemSteps::checkBankPercentages(EmployeePay& pay)
{
    if (const auto notice = CheckBankPercentages(pay.key.EmpCode, bankAccounts(pay)))
        pay.LogMessage(*notice);
}

// The state one record's assembly hands from each of its steps to the next.
struct PayItemSteps::Assembly {
    explicit Assembly(const QString& kind) : kind(kind) {}
    const QString& kind;
    RunKey k;
    Header h;
    bool srs = false;
    bool cpfAllowCustomer = false;
    FundEmployee fundEmployee;
    QDate prApproval;
    bool prInWindow = false;
    // The employee's facts the statutory passes decide by.
    EmployeeInputs in;
    QString grossRule;
    PayItemTotals t;
    HeaderWageParts parts;
    QString fundLevyCode;
    // From the statutory passes to the end of the assembly: the passes'
    // own services and shares, and the record's MSO held for the header's
    // one write (released however the assembly ends).
    std::optional<StatutoryPassScope> statutoryScope;
    struct MsoRelease {
        StatutorySteps& st;
        ~MsoRelease() { st.holdMso(false); }
    };
    std::optional<MsoRelease> msoRelease;
};

// The assembly's steps in their order; the statutory passes are one of
// them, and run their own table in its place.
const std::vector<PayItemSteps::AssemblyStep>& PayItemSteps::assemblySteps()
{
    static const std::vector<AssemblyStep> steps{
        {"the record's header read", &PayItemSteps::readHeader},
        {"advances of the earlier runs taken back", &PayItemSteps::offsetEarlierAdvances},
        {"SRS amounts cleared", &PayItemSteps::clearSrsAmounts},
        {"CPF-on-allowance rows prepared", &PayItemSteps::prepareCpfAllowanceRows},
        {"CPF deduction item dropped", &PayItemSteps::dropCpfDeductionItem},
        {"nett carried forward", &PayItemSteps::carryNettForward},
        {"basic and its non-variable component", &PayItemSteps::basicAndNvc},
        {"levy taken back for no-pay days", &PayItemSteps::levyForNoPayDays},
        {"overtime capped by category", &PayItemSteps::capOvertimeByCategory},
        {"header amounts and wage snapshots", &PayItemSteps::headerAmounts},
        {"statutory passes", &PayItemSteps::runStatutoryPasses},
        {"voluntary employer CPF", &PayItemSteps::voluntaryEmployerCpf},
        {"CPF wage factor", &PayItemSteps::cpfWageFactor},
        {"CPF wage of the record", &PayItemSteps::cpfWageOfRecord},
        {"totals, gross and nett", &PayItemSteps::totalsGrossAndNett},
        {"CPF on allowances and SRS postings", &PayItemSteps::cpfOnAllowancesAndSrs},
        {"working-day warning", &PayItemSteps::workingDayWarning},
        {"payment split and career columns", &PayItemSteps::paymentSplit},
        {"CPF reference", &PayItemSteps::cpfReference},
        {"employer CPF variants", &PayItemSteps::employerCpfVariants},
        {"negative nett made up to 0", &PayItemSteps::negativeNettMadeUp},
        {"header posted", &PayItemSteps::postHeader},
        {"year-to-date row written", &PayItemSteps::writeYtdRecord},
        {"notices", &PayItemSteps::notices},
        {"no-pay deduction codes and bank percentages", &PayItemSteps::deductionCodesAndBankCheck},
    };
    return steps;
}

QStringList PayItemSteps::AssemblyStepNames()
{
    QStringList out;
    for (const AssemblyStep& s : assemblySteps())
        out << QLatin1String(s.name);
    return out;
}

void PayItemSteps::AssemblePayRecord(EmployeePay& pay, const QString& kind)
{
    Assembly a(kind);
    for (const AssemblyStep& s : assemblySteps())
        (this->*s.run)(pay, a);
}

void PayItemSteps::readHeader(EmployeePay& pay, Assembly& a)
{
    const LevyTable& levyRows = levies();
    Header& h = a.h;
    loadRunTables(pay);
    a.k = keyOf(pay);

    const std::optional<RunHeaderRow::Row>& row = runHeader_.row(pay.key.Period, pay.key.RunCode, pay.key.EmpCode);
    if (!row) {
        throw Error(QStringLiteral("Employee# ") + pay.key.EmpCode + QStringLiteral(" pay record of ") + pay.key.Period
                    + QStringLiteral(" cycle ") + pay.key.RunCode + QStringLiteral(" not found!"));
    }
    const HeaderRecord header(*row);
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
    pay.cpf.AwCpfEmployee = pay.cpf.AwCpfEmployer = pay.cpf.OwCpfEmployee = pay.cpf.OwCpfEmployer = pay.cpf.ActualAwPaid = Money();
}

void PayItemSteps::offsetEarlierAdvances(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    const RunKey& k = a.k;
    // Advances paid in the period's earlier runs.
    if (cust.takesBackEarlierAdvances()) {
        OffsetOtherCyclePayItems(items_, k, QStringLiteral("@$ADVS"), QStringLiteral("ADVSADJ"),
                                 pay.otherCycleRows().mayHave(pay, OtherCycleRows::Table::Items));
    } else if (cust.takesBackMidMonthAdvance()) {
        OffsetOtherCyclePayItems(items_, k, cust.midMonthAdvanceItem(), cust.midMonthAdvanceItem(),
                                 pay.otherCycleRows().mayHave(pay, OtherCycleRows::Table::Items));
    } else if (cust.paysWeeklyAdvances()) {
        WeeklyAdvanceOptions opt;
        const SetupRow& para = pay.setup().generalParameters;
        opt.advanceCode = para.text(QStringLiteral("ADVCODE"));
        for (int i = 1; i <= 5; ++i)
            opt.deductionCodes << para.text(QStringLiteral("DEDCODE%1").arg(i));
        opt.firstHalfHireOrTermination = payrules::ProrationRuleByRun(pay.ruleContext(), pay.window.RunStartDate, pay.window.RunMidDate);
        QList<WeeklyAdvance> paid;
        periodItems_.bind(QStringLiteral("EMPCODE"), pay.key.EmpCode).bind(QStringLiteral("PERIOD"), pay.key.Period);
        for (periodItems_.open(); !periodItems_.eof(); periodItems_.next())
            paid.append({periodItems_.text(QStringLiteral("CYCLE")), periodItems_.text(QStringLiteral("ALLW_DED_CODE")),
                         periodItems_.money(QStringLiteral("AMOUNT"))});
        periodItems_.close();
        PostWeeklyAdvanceDeductions(items_, k, paid, opt);
    }
}

void PayItemSteps::clearSrsAmounts(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    a.srs = st.SrsActive(pay);
    if (a.srs)
        st.ClearSrsAmounts(pay);
}

void PayItemSteps::prepareCpfAllowanceRows(EmployeePay& pay, Assembly& a)
{
    const RunKey& k = a.k;
    // CPF-on-allowance rows, filled with their amounts in step 20.
    pay.cpf.CpfAllowItemFound = false;
    a.cpfAllowCustomer = pay.switches.cpfOnAllowanceItems;
    if (a.cpfAllowCustomer) {
        const auto hasRecurring = [&](const QString& code) {
            for (const RecurringAllowance& r : recurringRows(pay))
                if (r.code == code)
                    return true;
            return false;
        };
        const PayItemScope scope{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
        if (pay.switches.cpfOnAllowances) {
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
            pay.cpf.CpfAllowItemFound = found;
        } else if (items_.amountOf(k, QStringLiteral("$CPFALLO"))) {
            items_.setAmount(k, QStringLiteral("$CPFALLO"), Money());
            pay.cpf.CpfAllowItemFound = true;
        } else if (hasRecurring(QStringLiteral("$CPFALLO"))) {
            posting_.PostAllowanceDetailAmount(scope, Money(), QStringLiteral("$CPFALLO"));
            pay.cpf.CpfAllowItemFound = true;
        }
    }
}

void PayItemSteps::dropCpfDeductionItem(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    const RunKey& k = a.k;
    if (cust.dropsCpfDeductionItem())
        items_.deleteCode(k, QStringLiteral("$CPFDED"));
}

void PayItemSteps::carryNettForward(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    // The nett carried forward from last period.
    if (cust.carriesNettForward())
        posting_.CarryForwardNett({pay.key.Period, pay.key.RunCode, pay.key.EmpCode});
}

void PayItemSteps::basicAndNvc(EmployeePay& pay, Assembly& a)
{
    Header& h = a.h;
    // Basic and its non-variable component.
    h.basic = pay.totals.RunBasic;
    NvcInput nvc;
    nvc.runBasic = pay.totals.RunBasic;
    nvc.nvcAccumulated = pay.career.NvcAccumulated;
    nvc.monthSalary = pay.career.MonthSalary;
    nvc.monthlyOrSemiMonthly = pay.employee.IsMonthlyRated || pay.employee.IsSemiMonthly;
    nvc.payDays = h.payDay;
    nvc.nvcRound = companyText(pay, "NVCROUND");
    const NvcResult nvcResult = ComputeNvc(nvc);
    h.nvc = nvcResult.nvc;
    h.basicNvc = nvcResult.basicNvc;
}

void PayItemSteps::levyForNoPayDays(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const RunKey& k = a.k;
    // The levy taken back for no-pay and absent days. (The no-pay and
    // absence totals of the header come from the no-pay step.)
    if (companyText(pay, "CODE4") == QLatin1String("T") && !pay.npl.NplAbsentDays.isZero()) {
        if (const std::optional<Money> dailyRate = st.LevyDailyRate(pay)) {
            LevyDailyRateInput levy;
            levy.companyDeductsLevy = true;
            levy.nplAbsentDays = pay.npl.NplAbsentDays.toDouble();
            levy.levyRowIsFwl = true;
            levy.levyAppliesToClass = true;
            levy.dailyRate = *dailyRate;
            PostLevyDailyRateItem(items_, k, levy);
        }
    }
}

void PayItemSteps::capOvertimeByCategory(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    Header& h = a.h;
    const RunKey& k = a.k;
    // Basic plus overtime capped for some categories.
    if (cust.capsOvertimeByCategory()) {
        const QString mapCode = posting_.GetCategoryCodeField(QStringLiteral("CAT"),
                                                              pay.employeeRow.text(QStringLiteral("CATEGORY_CODE")),
                                                              QStringLiteral("MAPCODE"));
        OvertimeCapState s;
        s.basic = h.basic;
        s.overtimeAmount = pay.ot.OvertimeAmount;
        s.cpfTotalWage = pay.cpf.CpfTotalWage;
        s.cpfOrdinaryWage = pay.cpf.CpfOrdinaryWage;
        s.cpfAdditionalWage = pay.cpf.CpfAdditionalWage;
        if (!pay.setup().overtimeTypes.empty())
            s.otFundClass = pay.setup().overtimeTypes.front().text(QStringLiteral("IS_FUND"));
        // A customer value that is not an amount caps at 0.00.
        const Money limit = OvertimeLimitForCategory(Money::parse(cust.CustomerIdValue).value_or(Money()),
                                                     mapCode.isEmpty() ? std::nullopt : std::optional<QString>(mapCode));
        CapOvertimeByCategory(items_, k, limit, s);
        pay.ot.OvertimeAmount = s.overtimeAmount;
        pay.cpf.CpfTotalWage = s.cpfTotalWage;
        pay.cpf.CpfOrdinaryWage = s.cpfOrdinaryWage;
        pay.cpf.CpfAdditionalWage = s.cpfAdditionalWage;
    }
}

void PayItemSteps::headerAmounts(EmployeePay& pay, Assembly& a)
{
    Header& h = a.h;
    h.nplAmount = pay.npl.NplAmount;
    h.latenessAmount = pay.npl.LatenessAmount;
    h.absentAmount = pay.npl.AbsentAmount;
    h.totalNpl = pay.npl.TotalNpl;
    h.shiftAmount = pay.ot.ShiftAmount;
    h.otAmount = pay.ot.OvertimeAmount;
    h.restAmount = pay.ot.RestDayAmount;
    pay.cpf.OwSnapshot = pay.cpf.CpfOrdinaryWage;
    pay.cpf.AwSnapshot = pay.cpf.CpfAdditionalWage;
}

void PayItemSteps::runStatutoryPasses(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const QString& run = pay.key.RunCode;
    const RunContext& runContext = pay.run();
    Header& h = a.h;
    const RunKey& k = a.k;
    EmployeeInputs& in = a.in;
    // Levies, fund class, funds and the CPF shares of the header.
    a.statutoryScope.emplace(pay, st);
    pay.shares.takesComputedAmounts = !pay.choices.SingleRecordMode || !pay.choices.KeepsTypedStatutory();
    pay.shares.levies = h.levies;
    pay.shares.cpfEmployee = h.cpfEmployee;
    pay.shares.cpfEmployer = h.cpfEmployer;
    if (!pay.shares.takesComputedAmounts) {
        const TypedStatutoryAmounts& typed = *pay.choices.EditorInput->typed;
        pay.shares.cpfEmployee = typed.cpfEmployee;
        pay.shares.cpfEmployer = typed.cpfEmployer;
        for (std::size_t row = 0; row < pay.shares.levies.size() && row < typed.levies.size(); ++row)
            pay.shares.levies[row] = typed.levies[row];
    }
    pay.services.loadOtherCycleTotals = [this, &pay] { LoadOtherCycleTotals(pay); };
    a.fundEmployee = FundEmployee{pay.key.EmpCode, pay.employeeRow.date(QStringLiteral("PR_APPROVE_DATE")),
                                    pay.employeeRow.text(QStringLiteral("FUND_LEVY"))};
    a.prApproval = PrApprovalDate(a.fundEmployee);
    a.prInWindow = a.prApproval.isValid() && a.prApproval >= pay.window.RunStartDate && a.prApproval <= pay.window.RunEndDate;
    in.empCode = pay.key.EmpCode;
    in.singleRecord = pay.choices.SingleRecordMode;
    in.terminatedFirstHalf = pay.employee.TerminationCode == QLatin1String("M");
    in.prApprovedInWindow = a.prInWindow;
    in.weeksInPeriod = pay.window.WeeksInPeriod;
    {
        const QDate terminated = pay.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
        const QDate lastPaid = pay.employeeRow.date(QStringLiteral("LAST_PAYMENT_DATE"));
        in.paidIntoWindow = terminated.isValid() && terminated < pay.window.RunStartDate && lastPaid.isValid()
            && lastPaid >= pay.window.RunStartDate;
    }
    if (a.kind == QLatin1String("BONUS") && run == QLatin1String("B")) {
        ComputationLog log(pay);
        const PayItemTotals t = SumPayItemTotals(items_.items(k), codes_, companyText(pay, "CODE2"), pay.key.EmpCode,
                                                 pay.key.Period, log);
        in.hasBonusRunItems = !t.positiveItemsTotal.isZero() || !t.negativeItemsTotal.isZero() || !t.bonusItemsTotal.isZero();
    }
    // The record's MSO goes with the header's write below.
    st.holdMso(true);
    a.msoRelease.emplace(st);
    runPasses(ctx_.statutoryPasses ? *ctx_.statutoryPasses : statutoryPasses(), runContext, in, pay);
    h.levies = pay.shares.levies;
    h.levyCleared = pay.shares.levyCleared;
    h.cpfEmployee = pay.shares.cpfEmployee;
    h.cpfEmployer = pay.shares.cpfEmployer;
}

void PayItemSteps::voluntaryEmployerCpf(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    const QString& run = pay.key.RunCode;
    Header& h = a.h;
    const RunKey& k = a.k;
    // Voluntary employer contributions.
    const QString voluntary = pay.employeeRow.text(QStringLiteral("VOLNTRY_DESC"));
    bool voluntaryApplied = false;
    if (voluntary == QLatin1String("$CPFVOL3.0")) {
        const Money owLimit = [&] {
            // The period's OW ceiling from the CPF rate rows of the year.
            Money limit;
            for (const SetupRow& r : pay.setup().cpfRates)
                if (r.has(QStringLiteral("OWLIMIT")) && !r.money(QStringLiteral("OWLIMIT")).isZero())
                    return r.money(QStringLiteral("OWLIMIT"));
            return limit;
        }();
        const Money amount = PercentVoluntaryEmployerCpf(pay.cpf.CpfOrdinaryWage, pay.cpf.ActualAwPaid,
                                                         cust.CustomerIdValue.toDouble(), pay.key.Period, owLimit);
        items_.setAmount(k, QStringLiteral("VOLEMPER"), amount);
        h.cpfEmployer += amount;
        voluntaryApplied = true;
    } else if (voluntary == QLatin1String("$CPFVOL1.5")) {
        const Money amount = FixedRateVoluntaryEmployerCpf(pay.cpf.CpfOrdinaryWage, pay.cpf.ActualAwPaid);
        items_.setAmount(k, QStringLiteral("VOLEMPER"), amount);
        h.cpfEmployer += amount;
        voluntaryApplied = true;
    } else if (voluntary == QLatin1String("FIXCPF")) {
        if (run != QLatin1String("E")) {
            h.cpfEmployee = h.cpfEmployer = h.totalCpf = Money();
        } else {
            h.cpfEmployee += pay.employeeRow.money(QStringLiteral("EE_VOLNTRY_FUND"));
            h.cpfEmployer += pay.employeeRow.money(QStringLiteral("ER_VOLNTRY_FUND"));
            voluntaryApplied = true;
        }
    }
    if (voluntaryApplied) {
        pay.cpf.EmployeeCpf = h.cpfEmployee;
        pay.cpf.EmployerCpf = h.cpfEmployer;
        h.totalCpf = h.cpfEmployer + h.cpfEmployee.abs();
    }
}

void PayItemSteps::cpfWageFactor(EmployeePay& pay, Assembly& a)
{
    // CPF wage with a wage factor.
    if (pay.cpf.CpfWageFactor != 1.0) {
        CpfWageFactorInput f;
        f.factor = pay.cpf.CpfWageFactor;
        f.ordinaryWage = pay.cpf.CpfOrdinaryWage;
        f.additionalWage = pay.cpf.CpfAdditionalWage;
        f.otherCyclesOwWage = pay.otherCycles.OtherCyclesOwWage;
        f.otherCyclesAwWage = pay.otherCycles.OtherCyclesAwWage;
        f.otherCyclesCpfOwWage = pay.otherCycles.OtherCyclesCpfOwWage;
        f.otherCyclesCpfAwWage = pay.otherCycles.OtherCyclesCpfAwWage;
        const CpfWageFactorResult r = ApplyCpfWageFactor(f);
        pay.cpf.CpfBandWage = r.bandWage;
        pay.cpf.CpfPeriodWage = r.periodWage;
        pay.cpf.CpfTotalWage = r.totalWage;
    }
}

void PayItemSteps::cpfWageOfRecord(EmployeePay& pay, Assembly& a)
{
    Header& h = a.h;
    // CPF wage of the record.
    CpfWageInput cw;
    cw.ordinaryWage = pay.cpf.CpfOrdinaryWage;
    cw.additionalWage = pay.cpf.CpfAdditionalWage;
    cw.cpfTotalWage = pay.cpf.CpfTotalWage;
    cw.owSnapshot = pay.cpf.OwSnapshot;
    cw.awSnapshot = pay.cpf.AwSnapshot;
    cw.prApprovedInRunWindow = a.prInWindow;
    cw.prApprovedInPeriod = a.prApproval.isValid() && a.prApproval.toString(QStringLiteral("yyyyMM")) == pay.key.Period;
    cw.fundLevyCode = FundLevyCode(a.fundEmployee);
    a.fundLevyCode = cw.fundLevyCode;
    cw.headerFwl = h.levies[kFwlLevy];
    cw.treatAsPr = pay.cpf.TreatAsPr;
    cw.fundClass = pay.cpf.FundClass;
    cw.otherCyclesNspOtB = pay.otherCycles.OtherCyclesNspOtB;
    const CpfWageResult cpfWage = CpfWageOfRecord(cw);
    h.cpfWage = cpfWage.cpfWage;
    h.anlvYtd = cpfWage.anlvYtd;
}

void PayItemSteps::totalsGrossAndNett(EmployeePay& pay, Assembly& a)
{
    Header& h = a.h;
    const RunKey& k = a.k;
    HeaderWageParts& parts = a.parts;
    const PayItemTotals& t = a.t;
    const QString& grossRule = a.grossRule;
    // Totals, gross and nett.
    h.sickLvYtd = pay.totals.NonCpfPositiveItems;
    a.grossRule = companyText(pay, "CODE2");
    ComputationLog log(pay);
    a.t = SumPayItemTotals(items_.items(k), codes_, a.grossRule, pay.key.EmpCode, pay.key.Period, log);
    pay.totals.GrossItemsTotalG = t.grossItemsTotalG;
    pay.totals.GrossAddItemsTotal = t.grossAddItemsTotal;
    pay.totals.GrossDeductItemsTotal = t.grossDeductItemsTotal;
    pay.totals.GrossAdjustment = t.grossAdjustment;
    pay.totals.BonusItemsTotal = t.bonusItemsTotal;
    pay.totals.PositiveItemsTotal = t.positiveItemsTotal;
    pay.totals.NegativeItemsTotal = t.negativeItemsTotal;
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
    pay.totals.GrossWage = totals.grossWage;
}

void PayItemSteps::cpfOnAllowancesAndSrs(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const LevyTable& levyRows = levies();
    const RunContext& runContext = pay.run();
    Header& h = a.h;
    const RunKey& k = a.k;
    EmployeeInputs& in = a.in;
    const bool srs = a.srs;
    const bool cpfAllowCustomer = a.cpfAllowCustomer;
    HeaderWageParts& parts = a.parts;
    const QString& grossRule = a.grossRule;
    ComputationLog log(pay);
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
                    pay.funds.SindaWageAddition += change;
                if (f->isSickLv == QLatin1String("T"))
                    pay.funds.FundWageAddition += change;
            }
        };
        const auto recomputeLevies = [&] {
            if (!pay.shares.takesComputedAmounts)
                return;
            for (std::size_t row = 0; row < levyRows.size(); ++row) {
                if (!pay.shares.levyComputed[row] || !levyRows[row].recompute)
                    continue;
                pay.shares.takeLevy(row, levyRows[row].recompute(runContext, in, pay));
                h.levies[row] = pay.shares.levies[row];
                h.levyCleared[row] = pay.shares.levyCleared[row];
            }
        };
        if (pay.switches.cpfOnAllowances && pay.cpf.CpfAllowItemFound) {
            cpfItemsBefore = cpfItemAmounts({"$CPFALWO", "$CPFALLA"});
            st.ComputeCpfOnAllowanceItems(pay, ah);
            if (!cpfItemsBefore.isEmpty()) {
                addItemChanges(cpfItemAmounts({"$CPFALWO", "$CPFALLA"}));
                if (pay.shares.fundsPosted)
                    st.PostCommunityFunds(pay);
                recomputeLevies();
                // The fund deductions may have changed: the totals again,
                // now without the employee's CPF.
                const PayItemTotals t2 = SumPayItemTotals(items_.items(k), codes_, grossRule, pay.key.EmpCode, pay.key.Period, log);
                HeaderWageParts p2 = parts;
                p2.cpfEmployee = Money();
                const AssembledTotals again = AssembleTotals(t2, p2, grossRule);
                ah.totalAllowance = again.totalAllowance;
                ah.totalDeduction = again.totalDeduction;
                ah.grossWage = again.grossWage;
                ah.nettWage = again.nettWage;
                pay.totals.GrossWage = again.grossWage;
            }
        } else if (cpfAllowCustomer) {
            cpfItemsBefore = cpfItemAmounts({"$CPFALLO"});
            st.ConvertCpfToAllowanceItem(pay, ah);
            if (!cpfItemsBefore.isEmpty()) {
                addItemChanges(cpfItemAmounts({"$CPFALLO"}));
                recomputeLevies();
            }
        }
        if (srs)
            st.PostSrsAmounts(pay, pay.cpf.EmployeeCpf, pay.cpf.EmployerCpf, ah);
        h.nettWage = ah.nettWage;
        h.grossWage = ah.grossWage;
        h.totalAllowance = ah.totalAllowance;
        h.totalDeduction = ah.totalDeduction;
        h.cpfEmployee = ah.cpfEmployee;
        h.cpfEmployer = ah.cpfEmployer;
        h.totalCpf = ah.totalCpf;
    }
}

void PayItemSteps::workingDayWarning(EmployeePay& pay, Assembly& a)
{
    const QString& run = pay.key.RunCode;
    Header& h = a.h;
    if ((run == QLatin1String("M") || run == QLatin1String("E")) && h.basic.isZero() && h.payDay == 0)
        pay.LogMessage(QStringLiteral("Employee# ") + pay.key.EmpCode
                      + QStringLiteral(" Warning,Working Day is null Value.Please verify the Basic salary is computed."));
}

void PayItemSteps::paymentSplit(EmployeePay& pay, Assembly& a)
{
    Header& h = a.h;
    splitPayment(pay, h);
    h.totalCpf = h.cpfEmployer - h.cpfEmployee;
    h.department = pay.career.CareerDepartment;
    h.costCentre = pay.career.CareerCostCentre;
    h.company = pay.career.CareerCompany;
    h.category = pay.career.CareerCategory;
}

void PayItemSteps::cpfReference(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    Header& h = a.h;
    // CPF reference of the items and the header.
    if (cust.setsCpfReference())
        h.cpfRef = posting_.SetCpfReference({pay.key.Period, pay.key.RunCode, pay.key.EmpCode}, QString(), pay.RunEmployees);
    else if (cust.setsCpfReferenceByCompany())
        h.cpfRef = posting_.SetCpfReference({pay.key.Period, pay.key.RunCode, pay.key.EmpCode}, pay.career.CareerCompany, pay.RunEmployees);
}

void PayItemSteps::employerCpfVariants(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    StatutorySteps& st = ctx_.statutory;
    Header& h = a.h;
    if (cust.employerCpfAfterNoPay()) {
        AssembledHeader ah;
        ah.basic = h.basic;
        ah.totalNpl = h.totalNpl;
        ah.cpfEmployer = h.cpfEmployer;
        ah.totalCpf = h.totalCpf;
        st.EmployerCpfAfterNpl(pay, ah);
    }
    else if (cust.variableServicePoints())
        st.ComputeVariableCpf(pay);
}

void PayItemSteps::negativeNettMadeUp(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    Header& h = a.h;
    const RunKey& k = a.k;
    const PayItemTotals& t = a.t;
    // A negative nett made up to 0.
    if (cust.carriesNettForward()) {
        NettPayment p{h.totalAllowance, h.totalDeduction, pay.totals.GrossWage, h.nettWage, h.bank, h.cheque, h.cash};
        payengine::ZeroNegativeNett(items_, k, t, p);
        h.totalAllowance = p.totalAllowance;
        h.totalDeduction = p.totalDeduction;
        h.grossWage = p.grossWage;
        h.nettWage = p.nettWage;
        h.bank = p.bank;
        h.cheque = p.cheque;
        h.cash = p.cash;
    }
}

void PayItemSteps::postHeader(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const LevyTable& levyRows = levies();
    Header& h = a.h;
    // Post the header. The row the steps read stays in memory with the
    // values written (the formula variables of the second pass read it).
    {
        const std::optional<Money> mso = st.takeHeldMso(pay);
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
        const bool held = runHeader_.holds(pay.key.Period, pay.key.RunCode, pay.key.EmpCode);
        if (db_.transactionDepth() > 0) {
            // A second pass assembles the record again and writes every
            // one of these columns: this write waits (until the commit, or
            // a statement that may see the header), and that pass's takes
            // its place, with the column only this one set.
            const QString key = pay.key.Period + QChar(0x1f) + pay.key.RunCode + QChar(0x1f) + pay.key.EmpCode;
            db::Database::HeldWrite w{QStringLiteral("P_HTRX"), key, q.sql(), {}};
            if (const auto earlier = db_.takeHeldWrite(w.table, key))
                for (const auto& [column, value] : earlier->binds)
                    if (column == QLatin1String("ANLV_BAL") && !mso) {
                        columns.append({column, value});
                        w.sql = headerUpdateWithMso_.sql();
                    }
            for (const auto& [column, value] : columns)
                w.binds.emplace_back(column, value);
            w.binds.emplace_back(QStringLiteral("PERIOD"), pay.key.Period);
            w.binds.emplace_back(QStringLiteral("CYCLE"), pay.key.RunCode);
            w.binds.emplace_back(QStringLiteral("EMPCODE"), pay.key.EmpCode);
            db_.holdWrite(std::move(w));
        } else {
            bindStepRun(q, pay);
            for (const auto& [column, value] : columns)
                q.bind(column, value);
            q.exec();
        }
        if (held)
            runHeader_.wrote(columns);
    }
}

void PayItemSteps::writeYtdRecord(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    Header& h = a.h;
    // The year-to-date row.
    YtdRecordValues v;
    v.employeeCpf = pay.cpf.EmployeeCpf;
    v.employerCpf = pay.cpf.EmployerCpf;
    v.cpfTotalWage = pay.cpf.CpfTotalWage;
    v.cpfOrdinaryWage = pay.cpf.CpfOrdinaryWage;
    v.cpfAdditionalWage = pay.cpf.CpfAdditionalWage;
    v.cpfWageFactor = pay.cpf.CpfWageFactor;
    v.levyClassEmployee = posting_.IsLevyClassEmployee(pay.cpf.FundClass, a.prApproval, pay.sessionYear.toInt());
    v.owSnapshot = pay.cpf.OwSnapshot;
    v.awSnapshot = pay.cpf.AwSnapshot;
    v.actualAwPaid = pay.cpf.ActualAwPaid;
    v.nplWage = pay.npl.NplWage;
    v.adjustedCpfWage = pay.cpf.AdjustedCpfWage;
    v.msoWage = pay.funds.MsoWage;
    v.unionWage = pay.funds.UnionWage;
    v.mso = h.anlvBal;
    v.msoExcess = pay.funds.MsoExcess;
    v.cpfPercentFraction = pay.cpf.CpfPercentFraction;
    v.msoAdd = pay.funds.MsoAdd;
    v.msoAddWage = pay.funds.MsoAddWage;
    v.awCpfEmployee = pay.cpf.AwCpfEmployee;
    v.owCpfEmployee = pay.cpf.OwCpfEmployee;
    v.awCpfEmployer = pay.cpf.AwCpfEmployer;
    v.owCpfEmployer = pay.cpf.OwCpfEmployer;
    v.grossWage = pay.totals.GrossWage;
    v.otWage = pay.ot.OtWage;
    v.nplDays = pay.npl.NplDays.toDouble();
    v.absentDays = pay.npl.AbsentDays.toDouble();
    v.workDays = h.payDay;
    v.excessEmployeeCpf = pay.cpf.ExcessEmployeeCpf;
    v.excessEmployerCpf = pay.cpf.ExcessEmployerCpf;
    const quint64 ytdWritesBefore = db_.lastWriteTo(QStringLiteral("YTDEMPL"));
    pay.cpf.ActualAwPaidTotal += ytd_.WriteYtdRecord(pay.key.EmpCode, pay.key.Period, pay.key.RunCode, v);
    {
        // The CPF wages of the row as it reads back, for the ceiling of the
        // second pass.
        const bool noCpfWage = v.cpfTotalWage.isZero() || v.levyClassEmployee;
        StatutorySteps::OwnYtdWages wages;
        wages.ordinaryWage = noCpfWage ? Money() : common::RoundDec(2, v.cpfOrdinaryWage.mul(v.cpfWageFactor));
        wages.additionalWage = noCpfWage ? Money() : v.cpfAdditionalWage;
        wages.actualAwPaid = v.actualAwPaid;
        wages.msoAdd = v.msoAdd;
        st.OwnYtdRowWritten(pay, ytdWritesBefore, wages);
    }
    st.CompleteCpfTrail(pay);
}

void PayItemSteps::notices(EmployeePay& pay, Assembly& a)
{
    const QString& run = pay.key.RunCode;
    Header& h = a.h;
    const bool srs = a.srs;
    // Notices.
    if (pay.employeeRow.text(QStringLiteral("PAY_TYPE")).startsWith(QLatin1Char('S')) && h.basic > pay.career.MonthSalary)
        pay.LogMessage(QStringLiteral("Warning 9002. Employee# ") + pay.key.EmpCode
                      + QStringLiteral(" Modified Salaries greater than Basic Salaries!."));
    const bool midWithoutCpf = companyText(pay, "DEDUCT_MID_CPF") == QLatin1String("F") && run == QLatin1String("M");
    const QString& levyCode = a.fundLevyCode;
    if (!midWithoutCpf && !srs
        && (levyCode == QLatin1String("CLASS1") || levyCode == QLatin1String("PR") || levyCode == QLatin1String("PR_ER"))
        && h.cpfEmployee.isZero() && h.cpfEmployer.isZero() && pay.otherCycles.OtherCyclesEmployeeCpf.isZero()
        && pay.otherCycles.OtherCyclesEmployerCpf.isZero() && h.grossWage > Money::fromUnits(50) && !pay.cpf.AwCeilingBalance.isZero())
        pay.LogMessage(QStringLiteral("Warning 9003. Employee# ") + pay.key.EmpCode + QStringLiteral(" CPF contribution is zero value!"));
}

void PayItemSteps::deductionCodesAndBankCheck(EmployeePay& pay, Assembly& a)
{
    PostNplAbsentDeductionCodes(pay);
    checkBankPercentages(pay);
}


} // namespace velto::payrun
