/*
 * Loads what the pay computation needs for one employee and clears what the employee before him
 * left behind. LoadEmployeeContext gathers the inputs from the employee row, the run's set-up and
 * EmployeeRows, lets the rules build a context from them, and has TakeEmployeeContext copy it into
 * the computation's groups. EmployeeRows keeps its statements and window readers from one employee
 * to the next. The order is binding: the exchange rate and the run window come before the rules
 * are called, while the carried no-pay rates and the group shift average use values that exist
 * only after the copy. The later functions sum overtime, shift pay and leave from posted rows.
 */
#include "payengine/employee_loading.h"
#include "payengine/run_columns.h"
#include "payengine/other_cycle_rows.h"

#include "common/values/date_routines.h"
#include "payengine/employee_context.h"
#include "payrules/bonus_helpers.h"
#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "payengine/run_rules.h"

#include <cstring>

namespace velto::payrun {

using payrules::DayCount;

namespace {

// The career columns the run reads, in the order careerAt_ holds them.
enum CareerColumn {
    // Each value is an index into both kCareerColumnNames and the positions in careerAt_, so a new
    // column goes in at the same place in both lists, ahead of kCareerColumnCount.
    kCareerId, kCareerEffective, kCareerProgression, kCareerOldSalary, kCareerNewSalary, kCareerIncrement, kCareerNvc,
    kCareerNvcAccum, kCareerSalaryType, kCareerPercent, kCareerCode, kCareerCompany, kCareerDepartment, kCareerCostCentre,
    kCareerCategory, kCareerGrade, kCareerLeaveType, kCareerMvp, kCareerMvp2000, kCareerColumnCount
};
// The array takes its size from the enum: a name left out would still compile, but would shift the
// names after it and leave a null pointer at the end.
const char* const kCareerColumnNames[kCareerColumnCount] = {
    "ID", "PAY_EFFECTIVE_DATE", "PROGRESSION_DATE", "OLD_SALARY", "NEW_SALARY", "INCREMENT_AMT", "NVC",
    "NVCACCUM", "SALTYPE", "PERCENT", "CODE", "COMPANY", "DEPARTMENT", "COST_CENTRE",
    "CATEGORY", "GRADE", "LEAVE_TYPE", "MVP_INDICATOR", "MVP2000_INDICATOR"};

// The statement names the career columns the table has: the table's
// other columns (reasons, remarks, the old-position codes ...) would each
// be decoded, and each text of them copied by the engine, for every row.
// A column an older database lacks is left out, and reads as NULL.
QString careerSql(db::Database& db)
{
    // The employee code is not among the optional names, because the statement filters and sorts
    // on it and the window reader is given it as its key column.
    QStringList columns{QStringLiteral("EMP_CODE")};
    for (const char* name : kCareerColumnNames)
        if (db.columnExists(QStringLiteral("EMP_PROS"), QLatin1String(name)))
            columns << QLatin1String(name);
    // The date order is needed by the search for the last salary change, which stops at the first
    // row not before the run. The ID settles the order of rows with the same date.
    return QStringLiteral("SELECT ") + columns.join(QLatin1String(", "))
        + QStringLiteral(" FROM EMP_PROS WHERE EMP_CODE IN (:WINDOW) ORDER BY EMP_CODE, PAY_EFFECTIVE_DATE, ID");
}

// Finds the position of each career column once per result, so that reading a row needs no search
// by name. Names are compared without regard to case, since PostgreSQL folds unquoted names to
// lower case.
QList<int> careerColumnsOf(const db::Query& q)
{
    const QStringList names = q.columnNames();
    // A position of -1 marks a column the result does not have; careerRowOf tests for it before
    // reading.
    QList<int> at(kCareerColumnCount, -1);
    for (int c = 0; c < kCareerColumnCount; ++c)
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).compare(QLatin1String(kCareerColumnNames[c]), Qt::CaseInsensitive) == 0) {
                at[c] = i;
                break;
            }
    return at;
}

// The positions must come from the same result as the row, because the columns selected depend on
// what the table has.
payrules::CareerRow careerRowOf(const db::Query& q, const QList<int>& at)
{
    // A column the database lacks reads as NULL.
    auto v = [&](CareerColumn c) { return at[c] < 0 ? db::Value() : q.value(at[c]); };
    payrules::CareerRow r;
    r.id = v(kCareerId).asInt();
    r.effectiveDate = v(kCareerEffective).asDate();
    r.progressionDate = v(kCareerProgression).asDate();
    r.oldSalary = v(kCareerOldSalary).asMoney();
    r.newSalary = v(kCareerNewSalary).asMoney();
    r.incrementAmount = v(kCareerIncrement).asMoney();
    r.nvc = v(kCareerNvc).asMoney();
    r.nvcAccumulated = v(kCareerNvcAccum).asMoney();
    r.salaryType = v(kCareerSalaryType).asString();
    // Numeric columns default to 0, so an unset percentage reads as 0;
    // both mean "not given" (the whole salary).
    const db::Value percent = v(kCareerPercent);
    if (!percent.isNull() && !percent.asMoney().isZero())
        r.percent = percent.asMoney().toDouble();
    r.code = v(kCareerCode).asString();
    r.company = v(kCareerCompany).asString();
    r.department = v(kCareerDepartment).asString();
    r.costCentre = v(kCareerCostCentre).asString();
    r.category = v(kCareerCategory).asString();
    r.grade = v(kCareerGrade).asString();
    r.leaveType = v(kCareerLeaveType).asString();
    // Only the exact text "T" sets the flag; a NULL or any other text leaves it false.
    r.mvp = v(kCareerMvp).asString() == QLatin1String("T");
    r.mvp2000 = v(kCareerMvp2000).asString() == QLatin1String("T");
    return r;
}

// The table, column and type are pasted into the statement, so they must be constants of the
// program and not data; the employee, period and cycle are bound. The order by RID makes the row
// carriedRate takes, the first one, the same on each read.
QString noPayRateSql(const char* table, const char* typeColumn, const char* type)
{
    return QStringLiteral("SELECT RATE FROM %1 WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE AND %2='%3' "
                          "ORDER BY RID")
        .arg(QLatin1String(table), QLatin1String(typeColumn), QLatin1String(type));
}

} // namespace

// Both forms give the employee code, the date and the work code in that order, and
// CalendarRowReader reads the last two by position, so a change to the column list must be made in
// both forms and in the reader.
QString CalendarDaysSql(const db::Database& db)
{
    // The order is the key index's own (on a server its columns sort NULLs
    // first, which SQLite does for any ascending order), so the engine walks
    // the index instead of sorting each employee's days; the rows read have
    // neither column NULL, so it is the order by code and date.
    // On SQLite the date is selected as the text it is stored as (the
    // unary plus changes no value but drops the declared type, which would
    // have the reader decode it): the reader of the rows takes the day of
    // the row before one step on instead of decoding every date.
    if (db.engine() == db::Engine::PostgreSQL)
        return QStringLiteral("SELECT EMP_NO, DATE, WORKCODE FROM EMP_CLD WHERE EMP_NO IN (:WINDOW) AND DATE>=:FROM "
                              "AND DATE<=:TO ORDER BY EMP_NO NULLS FIRST, DATE NULLS FIRST");
    return QStringLiteral("SELECT EMP_NO, +DATE, WORKCODE FROM EMP_CLD WHERE EMP_NO IN (:WINDOW) AND DATE>=:FROM "
                          "AND DATE<=:TO ORDER BY EMP_NO, DATE");
}

namespace {

// Calendar rows as the reader takes them. An employee's days come in date
// order, mostly one day after another: a date with the year and month of
// the one before is that one moved on by the difference of the days, and
// a work code with the bytes of the one before shares its text.
class CalendarRowReader {
public:
    // datesAsText: the statement selects the date as its stored text.
    explicit CalendarRowReader(bool datesAsText) : datesAsText_(datesAsText) {}

    payrules::CalendarDay operator()(const db::Query& q)
    {
        return payrules::CalendarDay{dateOf(q), codeOf(q)};
    }

private:
    // Moves the remembered date when the year and month are unchanged: after 2024-03-14, the text
    // 2024-03-17 adds 3 days. The distance may be negative, so the next employee's 2024-03-01 goes
    // back 16 days from there. Text with another year or month is decoded in full.
    QDate dateOf(const db::Query& q)
    {
        QByteArrayView text;
        // A date that is not selected as text, or whose raw bytes are not to be had, takes the
        // ordinary decoding and leaves the remembered date as it was.
        if (!datesAsText_ || !q.rawText(1, text))
            return q.value(1).asDate();
        const char* p = text.data();
        const qsizetype n = text.size();
        // "YYYY-MM-DD", anything after it ignored, as the db layer reads it.
        if (n >= 10 && lastDate_.isValid() && QByteArrayView(p, 8) == QByteArrayView(lastHead_, 8) && p[8] >= '0'
            && p[8] <= '9' && p[9] >= '0' && p[9] <= '9') {
            const int day = (p[8] - '0') * 10 + (p[9] - '0');
            // The month is the remembered one, so its length is enough for the check. 2023-02-30
            // after 2023-02-28 gives an invalid date, and the remembered date still stands for the
            // next row.
            if (day < 1 || day > lastMonthDays_)
                return QDate();
            lastDate_ = lastDate_.addDays(day - lastDay_);
            lastDay_ = day;
            return lastDate_;
        }
        const QDate date = db::isoDate(p, n);
        // Only a valid date with both dashes in place is remembered, as the short way compares the
        // first eight bytes as they are and counts on a valid date to start from.
        if (n >= 10 && p[4] == '-' && p[7] == '-' && date.isValid()) {
            std::memcpy(lastHead_, p, 8);
            lastDate_ = date;
            lastDay_ = date.day();
            lastMonthDays_ = date.daysInMonth();
        }
        return date;
    }

    // Converts the bytes to text only when they differ from those of the row before. The null test
    // serves the first row: an empty code would equal the still empty lastBytes_ although nothing
    // has been converted yet.
    QString codeOf(const db::Query& q)
    {
        QByteArrayView code;
        if (!q.rawText(2, code))
            return q.value(2).asString();
        if (code != QByteArrayView(lastBytes_) || last_.isNull()) {
            lastBytes_ = code.toByteArray();
            last_ = QString::fromUtf8(code);
        }
        return last_;
    }

    bool datesAsText_;
    // The bytes "YYYY-MM-" of the last date decoded in full. There is no terminating zero, so they
    // are compared with an explicit length of 8.
    char lastHead_[8] = {};
    QDate lastDate_;
    // Kept equal to the day of lastDate_; the step to the next row is the difference from it, so
    // the two must change together.
    int lastDay_ = 0;
    // Length of the month in lastHead_; it changes only when a new head is stored.
    int lastMonthDays_ = 0;
    QByteArray lastBytes_;
    QString last_;
};

} // namespace

// The statements read several employees at once. Each orders by the
// employee code first: an employee's rows keep the order of his own read,
// and the engine walks the employee's key index instead of sorting the
// window's rows.
EmployeeRows::EmployeeRows(db::Database& db)
    : db_(db)
    , npDay_(db, noPayRateSql("P_DTRXND", "NPL_DAY_TYPE", "NPL Day-C"))
    , npHour_(db, noPayRateSql("P_DTRXNH", "NPL_HOUR_TYPE", "NPL Hr-C"))
    , absent_(db, noPayRateSql("P_DTRXAS", "ABSENT_TYPE", "Absent-C"))
    , carried_(db, QStringLiteral("SELECT EMPCODE, 0 AS T, RATE FROM P_DTRXND WHERE EMPCODE IN (:WINDOW) AND PERIOD=:PERIOD "
                                  "AND CYCLE=:CYCLE AND NPL_DAY_TYPE='NPL Day-C' UNION ALL "
                                  "SELECT EMPCODE, 1 AS T, RATE FROM P_DTRXNH WHERE EMPCODE IN (:WINDOW) AND PERIOD=:PERIOD "
                                  "AND CYCLE=:CYCLE AND NPL_HOUR_TYPE='NPL Hr-C' UNION ALL "
                                  "SELECT EMPCODE, 2 AS T, RATE FROM P_DTRXAS WHERE EMPCODE IN (:WINDOW) AND PERIOD=:PERIOD "
                                  "AND CYCLE=:CYCLE AND ABSENT_TYPE='Absent-C'"),
               QStringLiteral("EMPCODE"), {QStringLiteral("P_DTRXND"), QStringLiteral("P_DTRXNH"), QStringLiteral("P_DTRXAS")},
               [](const db::Query& q) { return CarriedRate{q.value(1).asInt(), q.value(2).asMoney()}; },
               // A rerun clears each employee's no-pay rows before computing
               // him: the rows read for the employees ahead still hold.
               WindowOptions{48, false, true})
    , rates_(db)
{
}

EmployeeRows::~EmployeeRows() = default;

// Makes the statement at the first ask and keeps it for the employees after. The text is used only
// that once, so a given slot must be passed the same statement each time; what varies is bound by
// the caller.
db::Query& EmployeeRows::lazy(std::unique_ptr<db::Query>& q, const QString& sql)
{
    if (!q)
        q = std::make_unique<db::Query>(db_, sql);
    return *q;
}

// Takes the row with the lowest RID among those of the category code, and returns a null string
// when there is none.
QString EmployeeRows::categoryClaim(const QString& category)
{
    db::Query& q = lazy(categoryClaim_, QStringLiteral("SELECT N1CLAIM FROM CODE WHERE CATEGORY='CAT' AND CODE=:CODE ORDER BY RID"));
    q.bind(QStringLiteral("CODE"), category);
    q.open();
    const QString claim = q.eof() ? QString() : q.text(QStringLiteral("N1CLAIM"));
    q.close();
    return claim;
}

// Only the presence of a row counts, so the reader stores a plain true for each one and the answer
// is whether the employee's list is empty. Reading by window spares a statement per employee.
bool EmployeeRows::hasMiscRow(const EmployeeWindow& window, const QString& empNo)
{
    if (!misc_)
        misc_ = std::make_unique<WindowedReader<bool>>(
            db_, QStringLiteral("SELECT EMP_NO, RID FROM EMPMISC WHERE EMP_NO IN (:WINDOW)"), QStringLiteral("EMP_NO"),
            QStringList{QStringLiteral("EMPMISC")}, [](const db::Query&) { return true; });
    return !misc_->rowsOf(window, empNo).isEmpty();
}

// The range includes from and leaves before out: 202401 and 202407 cover January to June. Periods
// are fixed-width text, so the comparison also holds across a year's end. The cycle is not
// filtered, so the rows of a period's several runs add up.
Money EmployeeRows::groupShiftTotal(const QString& empCode, const QString& from, const QString& before)
{
    db::Query& q = lazy(groupShift_, QStringLiteral("SELECT GRP_AVG_SHIFT FROM YTDEMPL WHERE EMPCODE=:EMPCODE "
                                                    "AND PERIOD>=:FROM AND PERIOD<:BEFORE"));
    q.bind(kEmp, empCode).bind(QStringLiteral("FROM"), from).bind(QStringLiteral("BEFORE"), before);
    Money total;
    for (q.open(); !q.eof(); q.next())
        total += q.money(QStringLiteral("GRP_AVG_SHIFT"));
    q.close();
    return total;
}

// Covers the same half-open range as groupShiftTotal but keeps a total per item code, because
// whether a code belongs to the group is known from the set-up, which the caller holds. Without
// rows the result is empty.
QHash<QString, Money> EmployeeRows::itemTotals(const QString& empCode, const QString& from, const QString& before)
{
    db::Query& q = lazy(itemTotals_, QStringLiteral("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE "
                                                    "AND PERIOD>=:FROM AND PERIOD<:BEFORE"));
    q.bind(kEmp, empCode).bind(QStringLiteral("FROM"), from).bind(QStringLiteral("BEFORE"), before);
    QHash<QString, Money> totals;
    for (q.open(); !q.eof(); q.next())
        totals[q.text(QStringLiteral("ALLW_DED_CODE"))] += q.money(QStringLiteral("AMOUNT"));
    q.close();
    return totals;
}

// The column positions are found from the result and then used for its rows, so the two callbacks
// work together through careerAt_. Both hold this object's address, so it must stay in place for
// as long as the reader lives.
std::vector<payrules::CareerRow> EmployeeRows::careerRows(const EmployeeWindow& window, const QString& empCode)
{
    // Made at the first ask, as the table's columns are known then.
    // The salary comes from the career rows: on a server they are locked
    // for the run's batch once read.
    if (!career_)
        career_ = std::make_unique<WindowedReader<payrules::CareerRow>>(
            db_, careerSql(db_), QStringLiteral("EMP_CODE"), QStringList{QStringLiteral("EMP_PROS")},
            [this](const db::Query& q) { return careerRowOf(q, careerAt_); }, WindowOptions{48, true},
            [this](const db::Query& q) { careerAt_ = careerColumnsOf(q); });
    // The rows are copied out, so the employee's career inputs do not depend on the reader's list
    // once it moves on to other employees.
    const QList<payrules::CareerRow>& rows = career_->rowsOf(window, empCode);
    return std::vector<payrules::CareerRow>(rows.cbegin(), rows.cend());
}

// Keeps one reader per date range, with the dates bound when it is made. Employees whose pay
// groups have the same dates share a reader and its window; another range gets its own instead of
// rebinding this one.
std::vector<payrules::CalendarDay> EmployeeRows::calendar(const EmployeeWindow& window, const QString& empCode, QDate from,
                                                          QDate to)
{
    auto& reader = calendars_[qMakePair(from, to)];
    // Looking up a new range has just put an empty pointer into the map, which is how the first
    // ask is recognised.
    if (!reader) {
        reader = std::make_shared<WindowedReader<payrules::CalendarDay>>(
            db_, CalendarDaysSql(db_),
            QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMP_CLD")},
            CalendarRowReader(db_.engine() == db::Engine::SQLite));
        reader->bind(QStringLiteral("FROM"), from).bind(QStringLiteral("TO"), to);
    }
    const QList<payrules::CalendarDay>& days = reader->rowsOf(window, empCode);
    return std::vector<payrules::CalendarDay>(days.cbegin(), days.cend());
}

// Table 0 is the no-pay day rate, 1 the no-pay hour rate and any other number the absence rate, in
// line with the T column of the windowed statement. An empty result means no row, which differs
// from a stored rate of zero.
std::optional<Money> EmployeeRows::carriedRate(int table, const QString& empCode, const QString& period,
                                               const QString& cycle)
{
    db::Query& q = table == 0 ? npDay_ : table == 1 ? npHour_ : absent_;
    q.bind(kEmp, empCode).bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle);
    q.open();
    std::optional<Money> rate;
    if (!q.eof())
        rate = q.money(QStringLiteral("RATE"));
    q.close();
    return rate;
}

// Reads the three rates for a window of employees in one statement, where carriedRate asks for one
// rate of one employee. The position in the result is the row's T: an employee with only an hour
// rate of 12.50 gets an empty value, 12.50 and an empty value.
std::array<std::optional<Money>, 3> EmployeeRows::carriedRates(const EmployeeWindow& window, const QString& empCode,
                                                              const QString& period, const QString& cycle)
{
    // Each type is one row at most: the tables are keyed on it.
    std::array<std::optional<Money>, 3> rates;
    // The period and cycle are bound before the rows are asked for, since that request may run the
    // statement for a new window.
    carried_.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle);
    for (const CarriedRate& row : carried_.rowsOf(window, empCode)) {
        const qint64 t = row.type;
        // A type outside 0 to 2 is skipped rather than used as an index, and the first row of a
        // type is kept if another follows.
        if (t >= 0 && t < 3 && !rates[std::size_t(t)])
            rates[std::size_t(t)] = row.rate;
    }
    return rates;
}

// Carries the row's columns over without judging them: the semi-monthly flag stays text until the
// rules compare it with "T", and hours or days of zero are passed on for the rules to refuse.
// IS_CP22A_OLD supplies the work code, which later selects the year's working days.
payengine::EmployeeRecord employeeRecordOf(const SetupRow& row)
{
    payengine::EmployeeRecord e;
    e.empNo = row.text(QStringLiteral("EMP_NO"));
    e.payGroup = row.text(QStringLiteral("PAY_GROUP"));
    e.payType = row.text(QStringLiteral("PAY_TYPE"));
    e.isSemiMonthly = row.text(QStringLiteral("IS_SEMI_MTH"));
    e.hoursWorkedPerYear = row.money(QStringLiteral("HRS_WORK_PERYEAR"));
    e.daysWorkedPerWeek = row.money(QStringLiteral("DAY_WORK_PERWEEK"));
    e.nplRateCode = row.text(QStringLiteral("NPLRATE_FMLR_CODE"));
    e.dayRateCode = row.text(QStringLiteral("DAYRATE_FMLR_CODE"));
    e.workCode = row.text(QStringLiteral("IS_CP22A_OLD"));
    e.hiredDate = row.date(QStringLiteral("HIRED_DATE"));
    e.terminationDate = row.date(QStringLiteral("TERMINATION_DATE"));
    e.fundInitial = row.text(QStringLiteral("FUND_INITIAL"));
    e.fundLevy = row.text(QStringLiteral("FUND_LEVY"));
    e.prApproveDate = row.date(QStringLiteral("PR_APPROVE_DATE"));
    e.midMonthPercent = row.dbl(QStringLiteral("MID_MTH_PERCENT"));
    e.midMonthAmount = row.money(QStringLiteral("MID_MTH_AMT"));
    e.stopIndicator = row.text(QStringLiteral("STOP_IND"));
    e.benefitScheme = row.text(QStringLiteral("BENEFIT_SCHEME"));
    return e;
}

// Decides from the employee's first EMPMISC row whether the marking holds for this run, and if so
// replaces the fund class. It must therefore run after the class has been taken from the context
// and the run start date has been set.
void LoadSrsStatus(db::Database& db, const RecordKey& key, const RunDates& window, const RunSwitches& switches, CpfState& cpf)
{
    // Cleared before the switch is tested, so that a marking of the employee before does not stay
    // on.
    cpf.SrsActive = false;
    cpf.SrsPrDate = QDate();
    if (!switches.srs)
        return;
    db::Query misc(db, QStringLiteral("SELECT CHECKFLAG2, DATE2 FROM EMPMISC WHERE EMP_NO=:EMP_NO ORDER BY RID"));
    misc.bind(QStringLiteral("EMP_NO"), key.EmpCode);
    misc.open();
    if (!misc.eof() && misc.boolean(QStringLiteral("CHECKFLAG2"))) {
        const QDate marked = misc.date(QStringLiteral("DATE2"));
        // The marking must have taken effect by the first day of the run: for a run from 1 June,
        // 10 May counts and 15 June does not. A marking without a date is ignored, and the fund
        // class then stays as the context gave it.
        if (marked.isValid() && marked <= window.RunStartDate) {
            cpf.SrsActive = true;
            cpf.SrsPrDate = marked;
        }
    }
    misc.close();
    if (!cpf.SrsActive)
        return;
    // A member counts as a permanent resident from the date of the marking.
    cpf.FundClass = cpf.SrsPrDate.toString(QStringLiteral("yyyyMM")) > key.Period ? QStringLiteral("NONE") : QStringLiteral("PR");
}

namespace employee_loading {

// The employee's context, as the rules made it, into the computation's
// groups; the accumulators and flags of the previous employee do not
// carry over.
void TakeEmployeeContext(EmployeePay& pay)
{
    // Everything below is assigned outright, never added to, because the same groups serve one
    // employee after another and would otherwise keep the amounts of the last one.
    EmployeeInputs& loaded = pay.load();
    const payengine::EmployeeContext& ec = pay.employeeContext;
    const payrules::PayRuleContext& c = ec.rules;

    loaded.window.FirstHalfWorkDays = c.firstHalfWorkDays;
    loaded.window.SecondHalfWorkDays = c.secondHalfWorkDays;
    loaded.window.PayGroupWorkDays = c.payGroupWorkDays;
    pay.cpf.TreatAsPr = false;
    pay.rates.NplRateBase = pay.rates.GroupRateBase = pay.cpf.CpfTotalWage = pay.totals.NonCpfPositiveItems = Money();
    pay.cpf.EmployeeCpf = pay.cpf.EmployerCpf = Money();
    pay.cpf.VolCpfPending = QStringLiteral("Y");
    loaded.window.RunStartDate = c.runStartDate;
    loaded.window.RunMidDate = c.runMidDate;
    loaded.window.RunEndDate = c.runEndDate;
    // In a mode that keeps typed statutory amounts, this result survives from before the load; in
    // the others it starts at zero like the rest.
    if (!pay.mode.KeepsTypedStatutory())
        pay.totals.AllowancePassResult = Money();
    pay.ot.OtAdjustMode = 0;
    pay.flags.FormulaPassDone = false;
    pay.flags.PreviousSchemeLeavePosted = false;
    pay.funds.SindaWageAddition = pay.funds.FundWageAddition = Money();
    pay.cpf.CpfYearRecompute = false;
    pay.cpf.CpfWageForRecompute = Money();
    loaded.employee.IsSemiMonthly = c.employee.isSemiMonthly;
    loaded.employee.IsHourlyRated = c.isHourlyRated();
    loaded.employee.IsDailyRated = c.isDailyRated();
    // Monthly is whatever is left over, so a pay type the rules know neither as hourly nor as
    // daily is treated as monthly.
    loaded.employee.IsMonthlyRated = !loaded.employee.IsHourlyRated && !loaded.employee.IsDailyRated;
    loaded.employee.DailyHours = c.dailyHours;
    pay.npl.NplWage = pay.npl.NplDays = pay.npl.AbsentDays = pay.totals.PayDays = Money();
    pay.cpf.SkipOtherCycleLoad = false;
    loaded.employee.HoursPerYear = c.hoursPerYear;
    loaded.employee.DaysPerWeek = c.daysPerWeek;
    loaded.window.YearWorkingDays = c.yearWorkingDays;
    loaded.key.PreviousPeriod = ec.previousPeriod;
    loaded.key.PeriodYear = c.periodYear();
    loaded.key.PeriodMonth = c.periodMonth();
    loaded.window.CalendarWarnings = c.calendarWarnings;

    // The state is as the rules' last salary look-up, the one for the current salary, left it;
    // last month's salary and the rate base were taken out beforehand and come from the context
    // itself.
    const payrules::CareerState& cs = ec.career;
    loaded.career.StartEventSalary = cs.startEventSalary;
    loaded.career.OldSalary = cs.oldSalary;
    loaded.career.EndEventDate = cs.endEventDate;
    loaded.career.StartEventDate = cs.startEventDate;
    loaded.career.MvpIndicator = cs.mvpIndicator;
    loaded.career.Mvp2000Indicator = cs.mvp2000Indicator;
    loaded.career.NoRecentSalaryChange = ec.noRecentSalaryChange;
    pay.totals.NpvpBaseWage = Money();
    pay.cpf.AwEarnedPlusCharged = Money();
    loaded.career.RateBaseSalary = ec.rateBaseSalary;
    loaded.career.LastMonthSalary = c.lastMonthSalary;
    loaded.career.MonthSalary = c.monthSalary;
    loaded.career.SalaryEffectiveDate = cs.salaryEffectiveDate;
    loaded.career.SalaryProgressionDate = cs.salaryProgressionDate;
    loaded.career.SalaryIsMonthly = cs.salaryIsMonthly;
    loaded.career.PeriodIncrementTotal = cs.periodIncrementTotal;
    loaded.career.LastIncrementAmount = cs.lastIncrementAmount;
    loaded.career.CareerCode = cs.careerCode;
    loaded.career.CareerCompany = cs.careerCompany;
    loaded.career.CareerDepartment = cs.careerDepartment;
    loaded.career.CareerCostCentre = cs.careerCostCentre;
    loaded.career.CareerCategory = cs.careerCategory;
    loaded.career.CareerGrade = cs.careerGrade;
    loaded.career.NvcAccumulated = cs.nvcAccumulated;
    loaded.employee.PaidMonthsPerYear = c.paidMonthsPerYear;
    loaded.employee.MonthsPerYear = ec.monthsPerYear;
    pay.rates.DailyRate = ec.dailyRate;
    pay.rates.HourlyRate = ec.hourlyRate;
    pay.cpf.FundClass = ec.fundClass;
    // Comes last because it compares with the run start date copied above and may overwrite the
    // fund class set just before.
    LoadSrsStatus(pay.database(), loaded.key, loaded.window, pay.switches, pay.cpf);
}

} // namespace employee_loading

// Expects the employee's row and record key to be in place already. An exchange rate that cannot
// be found, or hours or days the rules refuse, leaves by an Error with the groups only partly
// filled; other gaps are logged and loading goes on.
void LoadEmployeeContext(EmployeePay& pay, EmployeeRows& rows)
{
    EmployeeInputs& loaded = pay.load();
    const RunSetup& setup = pay.setup();
    const SetupRow& row = pay.employeeRow;
    const QString empNo = row.text(QStringLiteral("EMP_NO"));

    if (empNo != loaded.key.EmpCode)
        pay.LogMessage(QStringLiteral("ERR code 9000 Employee#") + loaded.key.EmpCode + QStringLiteral(" Record not consistent."));
    // The first employee fixes the period of the run. If it was 202405 and a later record says
    // 202406, that record is set back to 202405, here, before any window or previous period is
    // derived from it.
    if (loaded.key.FirstEmployeePeriod.isEmpty()) {
        loaded.key.FirstEmployeePeriod = loaded.key.Period;
    } else if (loaded.key.Period != loaded.key.FirstEmployeePeriod) {
        pay.LogMessage(QStringLiteral("ERR code 5000. Period is reset to : ") + loaded.key.FirstEmployeePeriod
                      + QStringLiteral(" Employee#") + loaded.key.EmpCode);
        loaded.key.Period = loaded.key.FirstEmployeePeriod;
    }

    // A rate of 1 leaves amounts unchanged and stands for those paid in local currency; without
    // this reset the rate of the employee before would apply.
    loaded.employee.ExchangeRate = 1;
    pay.cpf.CpfWageFactor = 1;
    pay.cpf.CpfOrdinaryWage = pay.cpf.CpfAdditionalWage = Money();
    pay.rates.ProratedOwItems = Money();

    payengine::EmployeeContextInputs in;
    in.period = loaded.key.Period;
    in.runCode = loaded.key.RunCode;
    in.employee = employeeRecordOf(row);

    const bool multiCurrency = pay.variants.paysInForeignCurrency;
    const QString foreignCurrency = row.text(QStringLiteral("FCURR_CODE"));
    const QString localFlag = row.text(QStringLiteral("LOCAL_CURR_CODE"));
    if (multiCurrency && localFlag == QLatin1String("T") && foreignCurrency != QLatin1String("SGD")) {
        // The employee's own rate of the run before the company's.
        const ExchangeRateLookup rate =
            rows.exchangeRates().Find(foreignCurrency, QStringLiteral("SGD"), loaded.key.Period, loaded.key.RunCode, loaded.key.EmpCode);
        // Logged before the rate is tested, so that the notice is not lost when the Error below
        // ends the load.
        if (!rate.notice.isEmpty())
            pay.LogMessage(rate.notice);
        // No fallback to 1 is made here, since that would take a foreign amount as the same number
        // of local dollars.
        if (!rate.rate)
            throw Error(QStringLiteral("Employee# ") + empNo + QStringLiteral(" Curr Code ") + foreignCurrency
                        + QStringLiteral(" Unable to Locate Exchange Rate !"));
        loaded.employee.ExchangeRate = *rate.rate;
    }

    if (pay.variants.readsCategoryClaimValue)
        loaded.employee.CategoryN1Claim = rows.categoryClaim(row.text(QStringLiteral("CATEGORY_CODE")));
    // This customer's calendars leave days out on purpose: a missing day is
    // no notice, and a window without calendar rows counts as half a month.
    const bool quietCalendar = pay.variants.calendarWithoutNotices;
    in.calendarWarnings = !quietCalendar;

    // Run window: the pay group's period; a weekly pay type in a weekly run
    // takes its week of the WEEKLY group instead.
    const PayGroupWindow* group = setup.periodWindow(in.employee.payGroup, loaded.key.Period);
    if (group)
        in.window = payengine::PayGroupPeriod{group->start, group->mid, group->end};
    // The fifth week is tried first: a period with week 5 defined has 5 weeks, one with only week
    // 4 has 4, and with neither, or outside a weekly run, the count stays 0.
    loaded.window.WeeksInPeriod = 0;
    if (isWeeklyPayType(in.employee.payType) && isWeeklyRunCode(loaded.key.RunCode)) {
        if (setup.weeklyWindow(loaded.key.Period, 5))
            loaded.window.WeeksInPeriod = 5;
        else if (setup.weeklyWindow(loaded.key.Period, 4))
            loaded.window.WeeksInPeriod = 4;
        payengine::PayGroupPeriod w = in.window.value_or(payengine::PayGroupPeriod{});
        // The group's start is dropped before the week is looked up, so an undefined week leaves
        // no start date instead of passing the month's start off as the week's.
        w.start = QDate();
        // The run code is the number of the week, so "3" takes the third. With the mid date at the
        // week's end, the rules count the whole week as the first half, and the second half, which
        // would begin the day after, has no days.
        if (const PayGroupWindow* week = setup.weeklyWindow(loaded.key.Period, loaded.key.RunCode.toInt())) {
            w.start = week->start;
            w.end = week->end;
            w.mid = week->end;
        } else {
            pay.LogMessage(QStringLiteral("ERROR C1000. Undefined [WEEKLY] Pay Group : ") + loaded.key.RunCode);
        }
        in.window = w;
    }
    const QString previousPeriod = common::PrevPeriod(loaded.key.Period);
    if (const PayGroupWindow* prev = setup.periodWindow(in.employee.payGroup, previousPeriod))
        in.previousWindow = payengine::PayGroupPeriod{prev->start, prev->mid, prev->end};
    // The key is folded first, so a weekly pay type finds the hours of its base type.
    in.dailyHours = setup.dailyHoursFor(payengine::dailyHoursKey(in.employee.payType));
    // The set-up keys these values by leave year and work code joined with a bar, as in "2024|W5".
    // An absent entry leaves the input empty, and the rules decide whether that deserves a notice.
    const auto wd = setup.yearWorkingDays.constFind(pay.sessionLeaveYear + QLatin1Char('|') + in.employee.workCode);
    if (wd != setup.yearWorkingDays.constEnd())
        in.yearWorkingDays = *wd;
    in.leaveYear = pay.sessionLeaveYear;
    // An empty row stands in when the company has no parameters, so the reads below need no test
    // of their own.
    const SetupRow company = setup.companyParameters.value_or(SetupRow());
    in.rateBaseRule = company.text(QStringLiteral("CODE1"));
    in.company.isHireTerminationProrate = company.text(QStringLiteral("IS_HIRE_TRMT_PRORATE"));
    in.company.hireTerminationFlatDay = company.text(QStringLiteral("HIRE_TRMT_FLATDAY"));
    in.company.hireTerminateProrate = company.text(QStringLiteral("HIRE_TERMINATE_PRORATE"));
    in.company.premium = company.text(QStringLiteral("PREMIUM"));
    in.settings.takeCustomer(pay.customer);

    // The calendar rows the day counts of the run walk: from the earlier of
    // the previous period's and the run's start to the run's end.
    QDate from = in.window ? in.window->start : QDate();
    QDate to = in.window ? in.window->end : QDate();
    if (in.previousWindow && in.previousWindow->start.isValid() && (!from.isValid() || in.previousWindow->start < from))
        from = in.previousWindow->start;
    // Without any start date the range opens on 1 January of the year before: 202405 gives 1
    // January 2023. If there is no end either, two years are added, up to 1 January 2025, which
    // takes in the whole year of the period.
    if (!from.isValid())
        from = QDate(loaded.key.Period.left(4).toInt(), 1, 1).addYears(-1);
    if (!to.isValid())
        to = from.addYears(2);
    // Stored in pay and not in a local, because the context keeps only a pointer to the calendar
    // and is used after this function has returned.
    pay.employeeCalendar = payrules::EmployeeCalendar(rows.calendar(pay.RunEmployees, loaded.key.EmpCode, from, to));
    in.calendar = &pay.employeeCalendar;

    in.career.rows = rows.careerRows(pay.RunEmployees, loaded.key.EmpCode);
    const QString& pg = in.employee.payGroup;
    // For period 202405 the two look-ups give the end of April and the start of March. A period
    // the pay group does not define leaves its date unset.
    if (const PayGroupWindow* w = setup.periodWindow(pg, previousPeriod))
        in.career.payGroup.previousPeriodEnd = w->end;
    if (const PayGroupWindow* w = setup.periodWindow(pg, common::PrevPeriod(previousPeriod)))
        in.career.payGroup.twoBackPeriodStart = w->start;
    // These two go by the set-up's year, not the record's period: for 2024 they look up 202312 and
    // 202401.
    if (const PayGroupWindow* w = setup.periodWindow(pg, QString::number(setup.year - 1) + QStringLiteral("12")))
        in.career.payGroup.lastDecemberEnd = w->end;
    if (const PayGroupWindow* w = setup.periodWindow(pg, QString::number(setup.year) + QStringLiteral("01")))
        in.career.payGroup.januaryEnd = w->end;
    // This compares text: "1" and "2" switch the tracking on, blank and "0" do not, and a letter,
    // which sorts after the digits, switches it on too.
    in.career.nvcTracked = company.text(QStringLiteral("MVC")) >= QLatin1String("1");
    in.career.skippedTerminationCode = pay.variants.skippedTerminationCode;
    in.career.multiCurrency = multiCurrency;
    in.career.foreignCurrencyCode = foreignCurrency;
    in.career.localCurrencyFlag = localFlag;
    // Must follow the exchange rate look-up above; for those paid in local currency it is the 1
    // set at the start.
    in.career.exchangeRate = loaded.employee.ExchangeRate;

    pay.employeeContext = payengine::LoadEmployeeContext(in, pay.ruleLog());
    pay.employeeContext.rules.calendar = &pay.employeeCalendar;
    // Moved only after the rules have read it; from here on in.career is spent, and the code below
    // uses nothing of in but the rate base rule.
    pay.careerInputs = std::move(in.career);
    if (pay.variants.salaryByPensionScheme && !rows.hasMiscRow(pay.RunEmployees, empNo))
        pay.LogMessage(QStringLiteral("Unable to locate Employee# ") + empNo + QStringLiteral(" in EmpMisc Table!"));
    // The steps after this one depend on it: the carried rates need the previous period, and the
    // group shift average needs both salaries, which it copies into the loaded groups.
    employee_loading::TakeEmployeeContext(pay);

    // No-pay rates of the previous period carry into mid- and end-of-month
    // runs.
    pay.npl.PrevNplDayRate = pay.npl.PrevAbsentRate = pay.npl.PrevNplHourRate = Money();
    if (loaded.key.RunCode == QLatin1String("M") || loaded.key.RunCode == QLatin1String("E")) {
        // The same cycle of the period before is read: the "M" run of 202405 takes the "M" rows of
        // 202404. A rate without a row becomes zero.
        const auto rates = rows.carriedRates(pay.RunEmployees, loaded.key.EmpCode, loaded.key.PreviousPeriod, loaded.key.RunCode);
        pay.npl.PrevNplDayRate = rates[0].value_or(Money());
        pay.npl.PrevNplHourRate = rates[1].value_or(Money());
        pay.npl.PrevAbsentRate = rates[2].value_or(Money());
        if (pay.variants.dropsCarriedNoPayRates)
            pay.npl.PrevNplDayRate = pay.npl.PrevAbsentRate = pay.npl.PrevNplHourRate = Money();
    }

    pay.ot.PrevPeriodOtWage = Money();
    // The empty cycle asks for the previous period whole, with the overtime of its several runs
    // together.
    if (in.rateBaseRule == QLatin1String("R"))
        pay.ot.PrevPeriodOtWage = SumYtdOtWage(pay, QString(), loaded.key.PreviousPeriod);
    pay.rates.GroupAverageShiftBase = Money();
    const QString grade = row.text(QStringLiteral("JOB_GRADE_CODE"));
    if (pay.variants.groupShiftAverageInBase
        && (grade.startsWith(QLatin1String("PE")) || grade.startsWith(QLatin1String("PF")))) {
        // One average is added to both last month's and the current salary, so the shift history
        // is read once.
        const Money average = GroupShiftAverage(pay.setup(), loaded.key, pay.employeeRow, rows);
        pay.rates.GroupAverageShiftLastBase = average + loaded.career.LastMonthSalary;
        pay.rates.GroupAverageShiftBase = average + loaded.career.MonthSalary;
    }
    // The rules hand the context back with notices on, and the copy has taken that over, so both
    // places are switched off again for the day counts later in the run.
    if (quietCalendar) {
        loaded.window.CalendarWarnings = false;
        pay.employeeContext.rules.calendarWarnings = false;
    }
}

// Averages the group shift pay of the months before the period, six at most. Someone hired in
// February 2024 has 3 months by 202405, namely 202402 to 202404. Without a hire date, or with one
// after the period, six months are used.
Money GroupShiftAverage(const RunSetup& setup, const RecordKey& key, const SetupRow& employeeRow, EmployeeRows& rows)
{
    const int year = key.Period.left(4).toInt();
    const int month = key.Period.mid(4, 2).toInt();
    const QDate hired = employeeRow.date(QStringLiteral("HIRED_DATE"));
    int months = hired.isValid() ? (year * 12 + month) - (hired.year() * 12 + hired.month()) : 6;
    if (months < 0 || months > 6)
        months = 6;
    // Hired in the month of the run: there is no earlier month to average, and the division below
    // would be by zero.
    if (months == 0)
        return Money();
    // Steps back one period at a time, so the year's end needs no special case: six steps from
    // 202403 lead to 202309.
    QString from = key.Period;
    for (int i = 0; i < months; ++i)
        from = common::PrevPeriod(from);
    Money total = rows.groupShiftTotal(key.EmpCode, from, key.Period);
    const QHash<QString, Money> items = rows.itemTotals(key.EmpCode, from, key.Period);
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        // Only items the set-up flags as group items are added to the shift total; a code it does
        // not know adds nothing.
        const SetupRow* code = setup.allowance(it.key());
        if (code && code->flag(QStringLiteral("IS_GRP")))
            total += it.value();
    }
    // The divisor is the number of months and not of rows found, so a month without shift pay
    // lowers the average: 900 over 6 months gives 150.
    return total.div(qint64(months), 2);
}

// Asks the database directly and takes the row with the lowest RID. When there is none the user is
// told and zero is returned instead of an Error, so a caller that divides by the hours has to test
// for it.
Money DailyHoursForPayType(db::Database& db, const QString& sessionYear, const SetupRow& employeeRow, ui::Prompt& prompt)
{
    db::Query q(db, QStringLiteral("SELECT DAILY_HOUR FROM PPARA_DR WHERE YEAR=:YEAR AND DAY_DESC=:KEY ORDER BY RID"));
    q.bind(QStringLiteral("YEAR"), sessionYear).bind(QStringLiteral("KEY"), employeeRow.text(QStringLiteral("PAY_TYPE")));
    q.open();
    if (q.eof()) {
        prompt.info(QStringLiteral("Dummy DataBase Error : No such Daily rate found in MISC.Param.!"));
        return Money();
    }
    return q.money(QStringLiteral("DAILY_HOUR"));
}

// Adds the overtime wage of one period. Cycle "M" restricts it to the mid-month row; any other
// value, blank included, takes the rows of the period whatever their cycle. Several cases for "M"
// return zero before a statement is made.
Money SumYtdOtWage(EmployeeServices& env, const QString& cycle, const QString& period)
{
    // Asked for every OT rate: the company's row is not copied.
    const std::optional<SetupRow>& company = env.setup().companyParameters;
    const RecordKey& key = env.record().key;
    const bool mid = cycle == QLatin1String("M");
    if (mid && company && company->text(QStringLiteral("CODE1")) == QLatin1String("R"))
        return Money();
    // Besides limiting the mid-month part to runs "E" and "S", this keeps an "M" run from counting
    // its own row, which the next test relies on.
    if (mid && key.RunCode != QLatin1String("E") && key.RunCode != QLatin1String("S"))
        return Money();
    // The run's own cycle is not "M" here: the mid-month row is another cycle's.
    if (mid && period == key.Period && !env.otherCycleRows().mayHave(env.record(), OtherCycleRows::Table::Ytd))
        return Money();
    db::Query q(env.database(), mid ? QStringLiteral("SELECT OTWAGE FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE='M'")
                                   : QStringLiteral("SELECT OTWAGE FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD"));
    q.bind(kEmp, key.EmpCode).bind(QStringLiteral("PERIOD"), period);
    Money total;
    for (q.open(); !q.eof(); q.next())
        total += q.money(QStringLiteral("OTWAGE"));
    return total;
}

// Adds one column of one table over the calendar year of the record's period: 202405 gives the
// range 202401 to 202412. The rows are summed here and not by the engine, and without rows the
// result is zero.
Money YearToDateFieldSum(db::Database& db, const RecordKey& key, const QString& table, const QString& column)
{
    // Names of tables and columns cannot be bound as parameters and go into the statement as text,
    // so both are checked before it is put together.
    if (!db::isSafeIdentifier(table) || !db::isSafeIdentifier(column))
        throw Error(QStringLiteral("Invalid column ") + table + QLatin1Char('.') + column);
    const QString year = key.Period.left(4);
    db::Query q(db, QStringLiteral("SELECT %1 AS V FROM %2 WHERE EMPCODE=:EMPCODE AND PERIOD>=:FROM AND PERIOD<=:TO")
                                   .arg(column, table));
    q.bind(kEmp, key.EmpCode).bind(QStringLiteral("FROM"), year + QStringLiteral("01")).bind(QStringLiteral("TO"), year + QStringLiteral("12"));
    Money total;
    for (q.open(); !q.eof(); q.next())
        total += q.money(QStringLiteral("V"));
    return total;
}

// Takes the leave from one of two sources. With leave linked, or for "HOSP" in any case, the dated
// leave rows between the two dates count; otherwise the posted pay rows of the year are summed,
// and the dates play no part. A code known to neither gives zero.
Money LeaveDaysForCode(db::Database& db, const RunSetup& setup, const RecordKey& key, const QString& leaveCode, QDate startDate, QDate endDate)
{
    const SetupRow company = setup.companyParameters.value_or(SetupRow());
    if (company.flag(QStringLiteral("LINK_LEAVE")) || leaveCode == QLatin1String("HOSP")) {
        // A database without the leave table has no leave to report, so the answer is zero and not
        // a failed statement.
        if (!db.tableExists(QStringLiteral("LEAV_TRX")))
            return Money();
        // The approval is read but not filtered on here; it goes with the days and hours to
        // LeaveTakenInRange, which works out the total.
        db::Query q(db, QStringLiteral("SELECT * FROM LEAV_TRX WHERE LEAVE_CODE=:CODE AND EMPCODE=:EMPCODE "
                                                  "AND DATE>=:FROM AND DATE<=:TO ORDER BY DATE, RID"));
        q.bind(QStringLiteral("CODE"), leaveCode).bind(kEmp, key.EmpCode).bind(QStringLiteral("FROM"), startDate).bind(QStringLiteral("TO"), endDate);
        std::vector<payrules::LeaveTaken> rows;
        for (q.open(); !q.eof(); q.next())
            rows.push_back({q.text(QStringLiteral("LEAVE_CODE")), q.date(QStringLiteral("DATE")), q.text(QStringLiteral("APPROVED")),
                            q.money(QStringLiteral("DAY")), q.money(QStringLiteral("HOUR"))});
        return payrules::LeaveTakenInRange(rows, leaveCode, startDate, endDate);
    }
    // Sick and annual leave have a column of their own in P_HTRX, while no-pay leave and absence
    // are taken from the frequency of their own transaction tables.
    if (leaveCode == QLatin1String("SICK"))
        return YearToDateFieldSum(db, key, QStringLiteral("P_HTRX"), QStringLiteral("SICKLV_CUR"));
    if (leaveCode == QLatin1String("ANNU"))
        return YearToDateFieldSum(db, key, QStringLiteral("P_HTRX"), QStringLiteral("ANLV_CUR"));
    if (leaveCode == QLatin1String("NPL"))
        return YearToDateFieldSum(db, key, QStringLiteral("P_DTRXND"), QStringLiteral("FREQUENCY"));
    if (leaveCode == QLatin1String("ABSENT"))
        return YearToDateFieldSum(db, key, QStringLiteral("P_DTRXAS"), QStringLiteral("FREQUENCY"));
    return Money();
}

} // namespace velto::payrun
