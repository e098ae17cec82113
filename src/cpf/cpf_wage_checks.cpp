/*
 * Compares the CPF on a period's pay headers with the year-to-date rows, fills in rows that are
 * lacking, runs and exports console SQL, and reports where employees stand against the yearly wage
 * ceiling. Both classes work from the context given at construction: its period picks the rows,
 * and January of the same year is derived from it. repairYtdempl(), runStatement() and
 * setEarnedAdditionalWage() test the period lock before opening their transaction. The report runs
 * from employees() through figures() into the user's P_HIST1 rows, then reads these back joined
 * with YTDEMPL, so the write has to be committed before the second query starts.
 */
#include "cpf/cpf_wage_checks.h"

#include "common/audit/audit.h"
#include "common/session/stored_settings.h"
#include "common/sql/sql_filter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/prompt.h"
#include "shell/logon/period_lock.h"
#include "statutory/cpf_ceiling.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace velto::cpf {

namespace {

// Keeps the four year digits and puts month 01 behind them: "202405" gives "202401". Periods are
// fixed-width text, so the >= and <= comparisons in the queries below follow the calendar.
QString cpfCheckYearStart(const QString& period) { return period.left(4) + QStringLiteral("01"); }

// The lock is stored once per year, and IsPeriodLocked decides for the month from the two columns.
// A year without a PAYPARA1 row counts as unlocked.
bool cpfCheckPeriodLocked(db::Database& db, const QString& period)
{
    db::Query q(db, QStringLiteral("SELECT LOCK, LOCKPERIOD FROM PAYPARA1 WHERE YEAR = :Y"));
    q.bind(QStringLiteral("Y"), period.left(4));
    q.open();
    return !q.eof() && shell::IsPeriodLocked(q.text(QStringLiteral("LOCK")), q.text(QStringLiteral("LOCKPERIOD")), period);
}

// The user's employees within the session's selections.
common::SqlFilter cpfCheckEmployeeConditions(const CpfCheckContext& ctx)
{
    // employees() and report() both append this to a statement ending in "WHERE 1 = 1", so the
    // report's second query applies the same selections that picked its employees.
    common::SqlFilter f;
    f.append(ctx.filters.employeeFilter);
    f.append(ctx.filters.queryProfileFilter);
    f.append(ctx.filters.hideWageCondition);
    return f;
}

// A console value as a workbook cell: numbers stay numbers, money to the
// cent of its four decimals.
sheet::CellValue cpfConsoleCell(const db::Value& v)
{
    switch (v.kind()) {
    // A database null becomes an empty cell, which keeps it apart from a stored zero.
    case db::Value::Kind::Null: return sheet::CellValue::empty();
    case db::Value::Kind::Int: return sheet::CellValue::num(double(v.asInt()));
    case db::Value::Kind::Double: return sheet::CellValue::num(v.asDouble());
    case db::Value::Kind::Money: return sheet::CellValue::num(v.asMoney());
    case db::Value::Kind::Date: return sheet::CellValue::date(v.asDate());
    case db::Value::Kind::DateTime: return sheet::CellValue::date(v.asDateTime());
    case db::Value::Kind::Bool: return sheet::CellValue::boolean_(v.asBool());
    // Kinds without a case of their own are written as text, so a new value kind still exports,
    // but not as a number.
    default: return sheet::CellValue::str(v.asString());
    }
}

// The older workbook format holds 65536 rows a sheet: a header and 65535
// data rows.
constexpr int kCpfConsoleRowsPerSheet = 65535;

} // namespace

Money CpfWageCheckThreshold()
{
    // employees() compares with >=, so an employee exactly at this amount is listed.
    return Money::fromUnits(102000);
}

// The database and the prompt are held by reference and must outlive this object; the context is
// its own copy, so a later change of the caller's period has no effect here.
CpfConsistencyChecks::CpfConsistencyChecks(db::Database& company, CpfCheckContext context, ui::Prompt& prompt)
    : db_(company)
    , ctx_(std::move(context))
    , prompt_(prompt)
{
}

// Tests the logged-on period. setEarnedAdditionalWage() calls the helper directly instead, because
// there the period comes from the edited row.
bool CpfConsistencyChecks::periodLocked() const
{
    return cpfCheckPeriodLocked(db_, ctx_.period);
}

void CpfConsistencyChecks::checkTables()
{
    // The left join keeps pay headers that have no YTDEMPL row, and a null YTD_EMPCODE then marks
    // them. The query starts from P_HTRX, so a YTDEMPL row without a pay header is not reported.
    db::Query q(db_, QStringLiteral(
        "SELECT P_HTRX.EMPCODE, P_HTRX.CYCLE, P_HTRX.CPFEMPEE, P_HTRX.CPFEMPER, YTDEMPL.EMPCODE AS YTD_EMPCODE, "
        "YTDEMPL.EMPLOYEECPF, YTDEMPL.EMPLOYERCPF FROM P_HTRX LEFT JOIN YTDEMPL ON YTDEMPL.EMPCODE = P_HTRX.EMPCODE "
        "AND YTDEMPL.PERIOD = P_HTRX.PERIOD AND YTDEMPL.CYCLE = P_HTRX.CYCLE WHERE P_HTRX.PERIOD = :P "
        "ORDER BY P_HTRX.EMPCODE, P_HTRX.CYCLE"));
    q.bind(QStringLiteral("P"), ctx_.period);
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.text(QStringLiteral("EMPCODE"));
        if (q.isNull(QStringLiteral("YTD_EMPCODE"))) {
            prompt_.info(QStringLiteral("Employee# ") + emp + QStringLiteral(" unable to locate on the YTDEMPL table."));
            // Without a joined row the CPF columns are null, so comparing them would only add
            // misleading messages to the one just shown.
            continue;
        }
        const QString cycle = q.text(QStringLiteral("CYCLE"));
        // Comparing the two-decimal texts ignores differences below a cent: 100.0010 and 100.0000
        // both read "100.00". Employee and employer CPF are tested separately, so one cycle can
        // raise two messages.
        if (q.money(QStringLiteral("CPFEMPEE")).toString(2) != q.money(QStringLiteral("EMPLOYEECPF")).toString(2))
            prompt_.info(QStringLiteral("Employee# ") + emp + QStringLiteral(" CPFEMPEE! cycle : ") + cycle);
        if (q.money(QStringLiteral("CPFEMPER")).toString(2) != q.money(QStringLiteral("EMPLOYERCPF")).toString(2))
            prompt_.info(QStringLiteral("Employee# ") + emp + QStringLiteral(" CPFEMPER cycle :") + cycle);
    }
    prompt_.info(QStringLiteral("-COMPLETE-"));
}

int CpfConsistencyChecks::repairYtdempl()
{
    if (periodLocked())
        throw Error(shell::PeriodLockedMessage());
    db::Transaction t(db_);
    // NOT EXISTS matches on employee, period and cycle, so existing rows stay untouched even where
    // their CPF differs, and a second run adds nothing. The wage columns are not in the insert and
    // are left to the table's defaults.
    const int added = db::Query::run(
        db_, QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EMPLOYEECPF, EMPLOYERCPF) "
                            "SELECT P_HTRX.EMPCODE, P_HTRX.PERIOD, P_HTRX.CYCLE, P_HTRX.CPFEMPEE, P_HTRX.CPFEMPER "
                            "FROM P_HTRX WHERE P_HTRX.PERIOD = :P AND NOT EXISTS (SELECT 1 FROM YTDEMPL "
                            "WHERE YTDEMPL.EMPCODE = P_HTRX.EMPCODE AND YTDEMPL.PERIOD = P_HTRX.PERIOD "
                            "AND YTDEMPL.CYCLE = P_HTRX.CYCLE)"),
        {{QStringLiteral("P"), ctx_.period}});
    t.commit();
    prompt_.info(QStringLiteral("-YTDEMPL CHECKING COMPLETE-"));
    return added;
}

QList<CpfConsistencyChecks::SplitDifference> CpfConsistencyChecks::owAwDistribution()
{
    const db::Dialect& d = db_.dialect();
    // The alias repeats the column name, so the loop below can read the sum under the name of the
    // column it came from.
    const auto sum = [&](const char* column) { return d.moneySum(QString::fromLatin1(column)) + QStringLiteral(" AS ") + QString::fromLatin1(column); };
    // Cycles are summed before the comparison, so a split 5.00 too high in one cycle and 5.00 too
    // low in another of the same period cancels out. There is no upper limit on the period: rows
    // after the logged-on one are examined too.
    db::Query q(db_, QStringLiteral("SELECT EMPCODE, PERIOD, ") + sum("OWCPFEMPEE") + QStringLiteral(", ") + sum("OWCPFEMPER") +
                         QStringLiteral(", ") + sum("AWCPFEMPEE") + QStringLiteral(", ") + sum("AWCPFEMPER") +
                         QStringLiteral(", ") + sum("EMPLOYEECPF") + QStringLiteral(", ") + sum("EMPLOYERCPF") +
                         QStringLiteral(" FROM YTDEMPL WHERE PERIOD >= :P GROUP BY EMPCODE, PERIOD ORDER BY EMPCODE, PERIOD"));
    q.bind(QStringLiteral("P"), cpfCheckYearStart(ctx_.period));
    QList<SplitDifference> out;
    for (q.open(); !q.eof(); q.next()) {
        // The values are matched to the fields by position. Six of them are Money, so swapping two
        // here or in the struct would still compile and would compare the wrong amounts.
        SplitDifference r{q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("PERIOD")),
                          q.money(QStringLiteral("OWCPFEMPEE")), q.money(QStringLiteral("OWCPFEMPER")),
                          q.money(QStringLiteral("AWCPFEMPEE")), q.money(QStringLiteral("AWCPFEMPER")),
                          q.money(QStringLiteral("EMPLOYEECPF")), q.money(QStringLiteral("EMPLOYERCPF"))};
        // This comparison is exact, unlike the one in checkTables(): employer parts of 400.00 and
        // 100.00 against 500.00 pass, while against 499.99 the period is listed. Either side
        // differing is enough.
        if (r.owEmployee + r.awEmployee != r.employeeCpf || r.owEmployer + r.awEmployer != r.employerCpf)
            out.append(r);
    }
    prompt_.info(QStringLiteral("-YTDEMPL CHECKING COMPLETE-"));
    return out;
}

// Writes one audit header and then the numbered pieces of the statement. It opens no transaction
// itself; both callers hold one, so header and pieces are committed together.
void CpfConsistencyChecks::auditStatement(const QString& sql)
{
    // The statement is kept whole: 50 characters a detail row.
    common::AuditActionTable action(db_);
    common::PeriodContext period;
    period.editPeriod = ctx_.period;
    common::AppendAuditDet(action, ctx_.user, period, QStringLiteral("SQL CONSOLE"), QString(), ctx_.period);
    db::Table detail(db_, QStringLiteral("AUDITDTL"));
    detail.open();
    // A stored value loses its trailing blanks: a piece ends on a character
    // that is not one, and the blanks go to the start of the next piece.
    for (int i = 0, n = 1; i < sql.size(); ++n) {
        // A statement of 120 characters with no blank at a cut gives pieces of 50, 50 and 20,
        // numbered STATEMENT 1 to 3.
        int len = qMin(50, int(sql.size()) - i);
        // If the 50th character is a blank, the piece shrinks to 49 and the next one starts with
        // that blank. Stopping at length 1 keeps the outer loop moving through long runs of
        // blanks. The last piece is not shortened, as nothing follows that could take its blanks.
        while (len > 1 && i + len < sql.size() && sql.at(i + len - 1) == QLatin1Char(' '))
            --len;
        common::AppendAuditDtl(detail, action, QStringLiteral("STATEMENT %1").arg(n), QString(), sql.mid(i, len));
        i += len;
    }
}

void CpfConsistencyChecks::runStatement(const QString& sql)
{
    if (periodLocked())
        throw Error(shell::PeriodLockedMessage());
    // The audit rows and the statement share this transaction. When exec() throws, the commit is
    // not reached, so neither is kept as done.
    db::Transaction t(db_);
    auditStatement(sql);
    db::Query q(db_, sql);
    q.exec();
    t.commit();
}

std::unique_ptr<db::Query> CpfConsistencyChecks::openStatement(const QString& sql)
{
    auto q = std::make_unique<db::Query>(db_, sql);
    // Opening comes before the audit, so a statement the database rejects throws here and leaves
    // no audit rows. The caller receives ownership of the open query.
    q->open();
    db::Transaction t(db_);
    auditStatement(sql);
    t.commit();
    return q;
}

int CpfConsistencyChecks::exportStatement(const QString& sql, const QString& path)
{
    db::Query q(db_, sql);
    q.open();
    const QStringList columns = q.columnNames();
    sheet::Workbook book;
    sheet::Sheet* current = nullptr;
    // Starting with a "full" sheet makes the first row create the first sheet through the same
    // branch that later starts the following ones.
    int rows = 0, onSheet = kCpfConsoleRowsPerSheet;
    for (; !q.eof(); q.next(), ++rows) {
        // With 65536 rows, the first 65535 fill "Export file" and the last one lands on "Export
        // file 2", below a repeated header.
        if (onSheet == kCpfConsoleRowsPerSheet) {
            const int number = int(book.sheets().size()) + 1;
            current = &book.addSheet(number == 1 ? QStringLiteral("Export file") : QStringLiteral("Export file %1").arg(number));
            for (int c = 0; c < columns.size(); ++c)
                current->set(0, c, sheet::CellValue::str(columns.at(c)));
            onSheet = 0;
        }
        // Counted before writing, so data starts at row 1 and the header in row 0 is not
        // overwritten.
        ++onSheet;
        for (int c = 0; c < columns.size(); ++c)
            current->set(onSheet, c, cpfConsoleCell(q.value(c)));
    }
    // A query without rows has created no sheet so far; this one still shows the column names, and
    // the method returns 0.
    if (book.sheets().isEmpty()) {
        sheet::Sheet& empty = book.addSheet(QStringLiteral("Export file"));
        for (int c = 0; c < columns.size(); ++c)
            empty.set(0, c, sheet::CellValue::str(columns.at(c)));
    }
    QFile::remove(path);
    // The file name's extension picks the format regardless of case; anything other than xlsx,
    // including no extension, is written in the older format.
    const bool xlsx = QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
    sheet::write(book, path, xlsx ? sheet::Format::Xlsx : sheet::Format::Xls);
    prompt_.info(QStringLiteral("-Export completed-"));
    return rows;
}

CpfWageCheck::CpfWageCheck(db::Database& company, CpfCheckContext context)
    : db_(company)
    , ctx_(std::move(context))
{
}

QList<CpfWageEmployee> CpfWageCheck::employees() const
{
    const db::Dialect& d = db_.dialect();
    // The inner join to P_HTRX drops employees without a pay header in the range. EMPSERV has to
    // hold one row per user and employee, since a duplicate would multiply the summed wages.
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, ") + d.moneySum(QStringLiteral("P_HTRX.CPF_WAGE")) +
        QStringLiteral(" AS CPF_WAGE FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                       "AND EMPSERV.USERID = :CPF_USER JOIN P_HTRX ON P_HTRX.EMPCODE = EMPLOYEE.EMP_NO "
                       "AND P_HTRX.PERIOD >= :CPF_FROM AND P_HTRX.PERIOD <= :CPF_TO WHERE 1 = 1"));
    // The conditions must go in before the GROUP BY text, because they extend the WHERE clause.
    f.append(cpfCheckEmployeeConditions(ctx_));
    f.appendText(QStringLiteral(" GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME HAVING ") +
                 d.moneySum(QStringLiteral("P_HTRX.CPF_WAGE")) + QStringLiteral(" >= :CPF_LIMIT ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db_);
    // Hands the assembled text to the query, which was created without one, so the named
    // parameters exist when they are bound.
    f.applyTo(q);
    q.bind(QStringLiteral("CPF_USER"), ctx_.user.userId);
    q.bind(QStringLiteral("CPF_FROM"), cpfCheckYearStart(ctx_.period));
    q.bind(QStringLiteral("CPF_TO"), ctx_.period);
    q.bind(QStringLiteral("CPF_LIMIT"), CpfWageCheckThreshold());
    QList<CpfWageEmployee> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME")), q.money(QStringLiteral("CPF_WAGE"))});
    return out;
}

QList<CpfWageRow> CpfWageCheck::rows(const QString& empNo) const
{
    // Both ends of the range are included: for 202405 the rows run from 202401 to 202405, one for
    // each stored cycle.
    db::Query q(db_, QStringLiteral("SELECT PERIOD, CYCLE, EMPLOYEECPF, EMPLOYERCPF, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID "
                                    "FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD >= :F AND PERIOD <= :T ORDER BY PERIOD, CYCLE"));
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("F"), cpfCheckYearStart(ctx_.period));
    q.bind(QStringLiteral("T"), ctx_.period);
    QList<CpfWageRow> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("PERIOD")), q.text(QStringLiteral("CYCLE")), q.money(QStringLiteral("EMPLOYEECPF")),
                    q.money(QStringLiteral("EMPLOYERCPF")), q.money(QStringLiteral("CPFOWWAGE")),
                    q.money(QStringLiteral("CPFAWWAGE")), q.money(QStringLiteral("ACTUAL_AW_PAID"))});
    return out;
}

// The checks run from cheapest to most specific: right employee, unlocked period, existing row,
// allowed amount. Each throws before the row is edited.
void CpfWageCheck::setEarnedAdditionalWage(const QString& currentEmpNo, const QString& rowEmpNo, const QString& period,
                                           const QString& cycle, Money earned)
{
    if (rowEmpNo != currentEmpNo)
        throw Error(QStringLiteral("Invalid Employee#!"));
    if (cpfCheckPeriodLocked(db_, period))
        throw Error(shell::PeriodLockedMessage());
    db::Transaction t(db_);
    db::Table ytd(db_, QStringLiteral("YTDEMPL"));
    ytd.setIndex(QStringLiteral("PRIMARY"));
    ytd.open();
    // The key values must follow the order of the primary index: employee, period, cycle.
    if (!ytd.findKey({rowEmpNo, period, cycle}))
        throw Error(QStringLiteral("Unable to locate Employee# ") + rowEmpNo);
    // Equality is accepted: with CPFAWWAGE at 2000.00, an earned amount of 2000.00 passes and
    // 2000.01 is refused.
    if (earned > ytd.money(QStringLiteral("CPFAWWAGE")))
        throw Error(QStringLiteral("Earned AW Wages must be equal to less than CPF Additional Wages!"));
    // Read before the edit, as the audit needs the old amount after the row has been posted. An
    // unchanged amount returns here, with no write and no audit row.
    const Money before = ytd.money(QStringLiteral("ACTUAL_AW_PAID"));
    if (before == earned)
        return;
    ytd.edit();
    ytd.setValue(QStringLiteral("ACTUAL_AW_PAID"), earned);
    ytd.post();

    db::Query employee(db_, QStringLiteral("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"));
    employee.bind(QStringLiteral("E"), rowEmpNo);
    employee.open();
    db::Table audit(db_, QStringLiteral("USERAUDIT"));
    audit.open();
    // The pointer refers to the local query's current row, so that query must stay open until both
    // audit calls are done. It is null when EMPLOYEE has no such number.
    const db::Record* emp = employee.eof() ? nullptr : &employee;
    common::WriteUserAudit(ctx_.user.userId, QStringLiteral("EDIT"), QStringLiteral("CPFWAGES"), QStringLiteral("PERIOD"),
                           period, QString(), audit, emp);
    common::WriteUserAudit(ctx_.user.userId, QStringLiteral("EDIT"), QStringLiteral("CPFWAGES"),
                           QStringLiteral("Earned CPF Wages"), before.toString(2), earned.toString(2), audit, emp);
    t.commit();
}

// Maps the shared ceiling computation to the report's fields. The earned additional wages fill two
// of them, and the year's ordinary wages are the uncapped sum, while the effective ones come from
// the projection.
CpfWageFigures CpfWageCheck::figures(const QString& empNo)
{
    // Only the exact value "YES" turns this flag on; a different spelling or case leaves it off.
    const bool overAccount = common::GetCustomSetting(db_, QStringLiteral("PAYROLL"), QStringLiteral("GETCPFMAX")) == QLatin1String("YES");
    const statutory::YtdCeilingResult r = statutory::ComputeYtdCpfCeilingFor(db_, empNo, ctx_.period, overAccount);
    CpfWageFigures f;
    f.cpfMax = r.cpfMax;
    f.lessAdditionalWages = r.ytdActualAwPaid;
    f.cpfMaxBalance = r.cpfMaxBalance;
    f.effectiveOrdinaryWages = r.projectedOrdinaryWage;
    f.effectiveAdditionalWages = r.ytdActualAwPaid;
    f.ytdOrdinaryWages = r.ytdOrdinaryWageUncapped;
    f.ytdAdditionalWages = r.ytdAdditionalWage;
    return f;
}

QList<CpfWageReportEmployee> CpfWageCheck::report()
{
    const QList<CpfWageEmployee> listed = employees();
    {
        db::Transaction t(db_);
        // Runs even when no employee is listed; otherwise the join below would bring back the
        // user's previous report.
        db::Query::run(db_, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID = :U"), {{QStringLiteral("U"), ctx_.user.userId}});
        db::Query insert(db_, QStringLiteral("INSERT INTO P_HIST1 (USERID, EMPCODE, YTD01, YTD02, YTD03, YTD04, YTD05, YTD06, YTD07) "
                                             "VALUES (:U, :E, :Y1, :Y2, :Y3, :Y4, :Y5, :Y6, :Y7)"));
        for (const CpfWageEmployee& e : listed) {
            const QList<Money> values = figures(e.empNo).inReportOrder();
            insert.bind(QStringLiteral("U"), ctx_.user.userId).bind(QStringLiteral("E"), e.empNo);
            // Binds Y1 to Y7 in the order of inReportOrder(), which therefore fixes what YTD01 to
            // YTD07 mean. Changing that order requires changing the read-back below as well.
            for (int i = 0; i < values.size(); ++i)
                insert.bind(QStringLiteral("Y%1").arg(i + 1), values.at(i).rounded(2));
            insert.exec();
        }
        t.commit();
    }

    // The period limits sit in the join condition, not in WHERE, so an employee without YTDEMPL
    // rows in the range still appears, with figures and an empty row list.
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, "
                       "EMPLOYEE.LAST_PAYMENT_DATE, P_HIST1.YTD01, P_HIST1.YTD02, P_HIST1.YTD03, P_HIST1.YTD04, P_HIST1.YTD05, "
                       "P_HIST1.YTD06, P_HIST1.YTD07, YTDEMPL.PERIOD, YTDEMPL.CYCLE, YTDEMPL.EMPLOYEECPF, YTDEMPL.EMPLOYERCPF, "
                       "YTDEMPL.CPFOWWAGE, YTDEMPL.CPFAWWAGE, YTDEMPL.ACTUAL_AW_PAID FROM EMPLOYEE "
                       "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :CPF_USER "
                       "JOIN P_HIST1 ON P_HIST1.EMPCODE = EMPLOYEE.EMP_NO AND P_HIST1.USERID = :CPF_USER "
                       "LEFT JOIN YTDEMPL ON YTDEMPL.EMPCODE = EMPLOYEE.EMP_NO AND YTDEMPL.PERIOD >= :CPF_FROM "
                       "AND YTDEMPL.PERIOD <= :CPF_TO WHERE 1 = 1"));
    f.append(cpfCheckEmployeeConditions(ctx_));
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO, YTDEMPL.PERIOD, YTDEMPL.CYCLE"));
    db::Query q(db_);
    f.applyTo(q);
    q.bind(QStringLiteral("CPF_USER"), ctx_.user.userId);
    q.bind(QStringLiteral("CPF_FROM"), cpfCheckYearStart(ctx_.period));
    q.bind(QStringLiteral("CPF_TO"), ctx_.period);
    QList<CpfWageReportEmployee> out;
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.text(QStringLiteral("EMP_NO"));
        // A new employee starts when the number differs from the last one added. This relies on
        // the query being ordered by EMP_NO first; otherwise one employee would be split over
        // several entries.
        if (out.isEmpty() || out.last().empNo != emp) {
            CpfWageReportEmployee e;
            e.empNo = emp;
            e.name = q.text(QStringLiteral("EMP_NAME"));
            e.hired = q.date(QStringLiteral("HIRED_DATE"));
            e.terminated = q.date(QStringLiteral("TERMINATION_DATE"));
            e.lastPayment = q.date(QStringLiteral("LAST_PAYMENT_DATE"));
            // The figures repeat on each joined row and are taken from the employee's first. They
            // come back as stored, rounded to two decimals.
            e.figures.cpfMax = q.money(QStringLiteral("YTD01"));
            e.figures.lessAdditionalWages = q.money(QStringLiteral("YTD02"));
            e.figures.cpfMaxBalance = q.money(QStringLiteral("YTD03"));
            e.figures.effectiveOrdinaryWages = q.money(QStringLiteral("YTD04"));
            e.figures.effectiveAdditionalWages = q.money(QStringLiteral("YTD05"));
            e.figures.ytdOrdinaryWages = q.money(QStringLiteral("YTD06"));
            e.figures.ytdAdditionalWages = q.money(QStringLiteral("YTD07"));
            out.append(e);
        }
        // A null period means the left join found no YTDEMPL row, so no blank line is added.
        if (!q.isNull(QStringLiteral("PERIOD")))
            out.last().rows.append({q.text(QStringLiteral("PERIOD")), q.text(QStringLiteral("CYCLE")),
                                    q.money(QStringLiteral("EMPLOYEECPF")), q.money(QStringLiteral("EMPLOYERCPF")),
                                    q.money(QStringLiteral("CPFOWWAGE")), q.money(QStringLiteral("CPFAWWAGE")),
                                    q.money(QStringLiteral("ACTUAL_AW_PAID"))});
    }
    return out;
}

} // namespace velto::cpf
