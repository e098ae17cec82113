/*
 * Runs two kinds of salary advance. The cycle-bound one stores its setup in PAYPARA, narrows the
 * employees by department, cost centre and exclusion, and hands the work to runPayroll; its
 * records are cleared under the same cycle check. The mid-month one takes a percentage of each
 * salary and writes two EMP_ALW rows of opposite sign, which its report reads back. Processing and
 * report share the filter built by midMonthEmployees, so a change there affects both.
 */
#include "payrun/advance_run_service.h"

#include "common/audit/audit.h"
#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "payrun/pay_run_clear.h"
#include "payrun/pay_run_start.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "shell/logon/period_lock.h"

namespace velto::payrun {

namespace {

// The conditions of the selected departments and cost centres.
common::SqlFilter advanceCodeConditions(const AdvanceSelection& sel)
{
    // The fragments are requested with a leading AND, so the caller must already have a condition
    // for them to follow. Two empty lists give an empty filter.
    common::SqlFilter f;
    if (!sel.departments.isEmpty())
        f.append(common::AppendSelectedCodesFilter(sel.departments, QStringLiteral("DEP"), QStringLiteral("AND")));
    if (!sel.costCentres.isEmpty())
        f.append(common::AppendSelectedCodesFilter(sel.costCentres, QStringLiteral("CST"), QStringLiteral("AND")));
    return f;
}

} // namespace

AdvanceSetup ReadAdvanceSetup(db::Database& db)
{
    AdvanceSetup a;
    // The lowest RID is the row SaveAdvanceSetup updates, so reading and saving meet on the same
    // record. Without a row the defaults come back, five empty deduction codes among them.
    db::Query q(db, QStringLiteral("SELECT * FROM PAYPARA ORDER BY RID"));
    q.open();
    if (q.eof())
        return a;
    a.advanceCode = q.text(QStringLiteral("ADVCODE")).trimmed();
    a.amount = q.money(QStringLiteral("ADVANCE_AMOUNT"));
    for (int i = 0; i < 5; ++i)
        a.deductionCodes[i] = q.text(QStringLiteral("DEDCODE%1").arg(i + 1)).trimmed();
    return a;
}

void SaveAdvanceSetup(db::Database& db, const AdvanceSetup& a)
{
    // The UPDATE below can only change a row that exists, so an empty table first gets a blank
    // one.
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAYPARA")).asInt() == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO PAYPARA (ADVCODE) VALUES ('')"));
    db::Query u(db, QStringLiteral("UPDATE PAYPARA SET ADVCODE=:A, ADVANCE_AMOUNT=:M, DEDCODE1=:D1, DEDCODE2=:D2, "
                                   "DEDCODE3=:D3, DEDCODE4=:D4, DEDCODE5=:D5 WHERE RID=(SELECT MIN(RID) FROM PAYPARA)"));
    u.bind(QStringLiteral("A"), a.advanceCode.left(8)).bind(QStringLiteral("M"), a.amount);
    // A list shorter than five is allowed: value(i) gives an empty string past its end, which
    // blanks the remaining columns.
    for (int i = 0; i < 5; ++i)
        u.bind(QStringLiteral("D%1").arg(i + 1), a.deductionCodes.value(i).left(8));
    u.exec();
}

QList<QPair<QString, QString>> AdvanceCodeList(db::Database& db, const QString& category)
{
    QList<QPair<QString, QString>> out;
    db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY=:C ORDER BY CODE"));
    q.bind(QStringLiteral("C"), category);
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("DESC")).trimmed()});
    return out;
}

QList<QPair<QString, QString>> AdvanceExclusionCandidates(db::Database& db, const AdvanceSelection& sel)
{
    // The EMP_NO condition gives the optional AND fragments a WHERE to attach to. The exclusions
    // already chosen in sel are not applied, so those employees stay in the list.
    common::SqlFilter f =
        common::SqlFilter::constant(QStringLiteral("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO IS NOT NULL "));
    f.append(advanceCodeConditions(sel));
    f.appendText(QStringLiteral(" ORDER BY EMP_NAME, EMP_NO"));
    db::Query q(db);
    f.applyTo(q);
    QList<QPair<QString, QString>> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME"))});
    return out;
}

void CheckAdvanceCycle(const QString& runCode)
{
    if (runCode == QLatin1String("E") || runCode == QLatin1String("M"))
        throw InputError(QStringLiteral("Advance payment is not applicable for Mid/end Cycle processing!"));
}

// The cycle check stands before the first write, so a refused run leaves the setup, the audit
// trail and the cycle row as they were. The cycle is marked and the prior period locked before the
// payroll itself starts.
PayRunResult RunAdvance(RunStart& r, const AdvanceSetup& setup, const AdvanceSelection& sel)
{
    const RunLogon& s = r.logon;
    db::Database& db = s.db;
    CheckAdvanceCycle(s.period.editCycle);
    SaveAdvanceSetup(db, setup);
    common::AppendAuditDet(s.audit().TableAuditHD, s.user, s.period, QStringLiteral("Initialize Special record Log in"), QString());
    common::SqlFilter extra = advanceCodeConditions(sel);
    // With nothing excluded the block must be skipped, or the SQL would hold a NOT around empty
    // brackets. The code filter is requested without a leading operator because it stands first
    // inside the bracket.
    if (!sel.excluded.isEmpty()) {
        extra.appendText(QStringLiteral(" AND NOT ("));
        extra.append(common::AppendSelectedCodesFilter(sel.excluded, QStringLiteral("EMP_NO"), QString()));
        extra.appendText(QStringLiteral(")"));
    }
    PayRunOptions o = BaseRunOptions(s, s.period.editCycle, QStringLiteral("SADVANCE"), QStringLiteral(" - [Advance Run]"));
    o.employeeCodes = SelectFormEmployees(s, extra);
    // The run takes the code and amount from the setup passed in, not from the PAYPARA row, where
    // the codes are cut to 8 characters.
    o.advance.specialAdvanceCode = setup.advanceCode;
    o.advance.specialAdvanceAmount = setup.amount;
    MarkRunCycle(db, s.period.editPeriod, s.period.editCycle, true);
    shell::LockPriorPeriod(s.db, s.yearParameters(), s.audit, s.user, s.period);
    return runPayroll(db, s.run, o, r.steps, r.prompt, r.progress, r.window);
}

void ClearAdvance(RunStart& r)
{
    const RunLogon& s = r.logon;
    CheckAdvanceCycle(s.period.editCycle);
    common::AppendAuditDet(s.audit().TableAuditHD, s.user, s.period, QStringLiteral("Clear Special Record Allowance code :"),
                           QString());
    // No department, cost-centre or exclusion conditions are passed, so the clearing may reach
    // more employees than the last advance run paid.
    const QStringList employees = SelectFormEmployees(s);
    // Takes the output lines when the caller has no window, and is dropped on return.
    LineCollector lines;
    PayRunClearing(r.prompt).ClearRun(s, s.period.editPeriod, s.period.editCycle, employees, r.window ? *r.window : lines);
}

Money MidMonthAdvanceAmount(Money salary, int percent)
{
    // Exact: in millionths of a dollar, rounded half away from zero.
    const qint64 millionths = salary.raw() * percent;
    // Division of integers cuts toward zero, so half a dollar is added with the sign of the
    // amount. A salary of 1234.50 at 40 percent gives 12345000 * 40 = 493800000; adding 500000 and
    // dividing by 1000000 gives 494.
    const qint64 half = millionths < 0 ? -500000 : 500000;
    return Money::fromUnits((millionths + half) / 1000000);
}

int MidMonthAdvancePercent(db::Database& db, const QString& year, const QString& fundLevy,
                           const MidMonthAdvanceChoices& c)
{
    // Decided before the query, so this class needs no FW_LEVY row.
    if (fundLevy.trimmed() == QLatin1String("NONE"))
        return c.employmentPassPercent;
    db::Query q(db, QStringLiteral("SELECT CATEGORY FROM FW_LEVY WHERE [YEAR]=:Y AND CLASS=:C ORDER BY CLASS, RID"));
    q.bind(QStringLiteral("Y"), year).bind(QStringLiteral("C"), fundLevy.trimmed());
    q.open();
    // Only the first row by RID is looked at. A class without a row for the year falls through to
    // the CPF percentage, just like one of another category.
    if (!q.eof() && q.text(QStringLiteral("CATEGORY")).trimmed() == QLatin1String("FWL"))
        return c.fwlPercent;
    return c.cpfPercent;
}

namespace {

// The select text must already name EMPLOYEE and EMPSERV in its FROM, and EMP_ALW as well when an
// allowance code is given, because the conditions here join those tables.
common::SqlFilter midMonthEmployees(const RunLogon& s, const QString& select, const QString& allowanceCode)
{
    common::SqlFilter f = common::SqlFilter::constant(select);
    f.appendText(QStringLiteral(" WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
    f.appendText(f.addParam(s.user.userId) + QStringLiteral(" AND EMPLOYEE.IS_SEMI_MTH = 'T'"));
    // The 'F' flag matches the advance row that ProcessMidMonthAdvance inserts; the deduction row
    // of the pair carries 'T' and stays out.
    if (!allowanceCode.isEmpty()) {
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO = EMP_ALW.EMP_NO AND EMP_ALW.ALLOW_CODE = "));
        f.appendText(f.addParam(allowanceCode) + QStringLiteral(" AND EMP_ALW.IS_PAY_MONTHLY = 'F'"));
    }
    // Keeps employees hired by the end of the period's year whose last payment date is empty or
    // falls inside that year. Someone last paid before yearStart drops out.
    f.appendText(QStringLiteral(" AND EMPLOYEE.HIRED_DATE <= "));
    f.appendText(f.addParam(s.period.yearEnd));
    f.appendText(QStringLiteral(" AND ((EMPLOYEE.LAST_PAYMENT_DATE >= "));
    f.appendText(f.addParam(s.period.yearStart) + QStringLiteral(" AND EMPLOYEE.LAST_PAYMENT_DATE <= "));
    f.appendText(f.addParam(s.period.yearEnd) + QStringLiteral(") OR EMPLOYEE.LAST_PAYMENT_DATE IS NULL) "));
    f.append(s.filters.queryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(s.filters.employeeFilter);
    return f;
}

} // namespace

int ProcessMidMonthAdvance(const RunLogon& s, const MidMonthAdvanceChoices& c, ui::Progress& progress)
{
    if (c.allowanceCode.trimmed().isEmpty() || c.deductionCode.trimmed().isEmpty())
        throw InputError(QStringLiteral("Invalid Blank Code!"));
    db::Database& db = s.db;
    // The report trims and cuts its allowance code the same way, so both address the same EMP_ALW
    // rows.
    const QString alw = c.allowanceCode.trimmed().left(8);
    const QString ded = c.deductionCode.trimmed().left(8);
    common::SqlFilter f = midMonthEmployees(
        s, QStringLiteral("SELECT EMPSERV.NEW_SALARY, EMPLOYEE.EMP_NO, EMPLOYEE.FUND_LEVY FROM EMPLOYEE, EMPSERV"), QString());
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db);
    f.applyTo(q);
    struct Row {
        QString emp;
        Money salary;
        QString levy;
    };
    // The employees are read in full and the query closed before any write. The updates then do
    // not run under an open cursor on the same tables, and the progress bar knows its total.
    QList<Row> rows;
    for (q.open(); !q.eof(); q.next())
        rows.append({q.text(QStringLiteral("EMP_NO")), q.money(QStringLiteral("NEW_SALARY")),
                     q.text(QStringLiteral("FUND_LEVY"))});
    q.close();

    // Removing both codes first makes a repeated run replace the pair instead of adding a second
    // one. It also removes rows of these codes that came from elsewhere.
    db::Query del(db, QStringLiteral("DELETE FROM EMP_ALW WHERE EMP_NO=:E AND ALLOW_CODE IN (:A, :D)"));
    db::Query ins(db, QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, IS_PCB, IS_RECURRING, IS_PAY_MONTHLY, AMT) "
                                     "VALUES (:E, :C, 'A', 'X', :M, :AMT)"));
    db::Query pct(db, QStringLiteral("UPDATE EMPLOYEE SET MID_MTH_PERCENT=0 WHERE EMP_NO=:E"));
    progress.start(int(rows.size()), QStringLiteral("Processing..."));
    int done = 0;
    for (const Row& row : rows) {
        // A stop takes effect between employees: those already committed keep their new rows, and
        // the returned count covers just them.
        if (!progress.step())
            break;
        const Money amount = MidMonthAdvanceAmount(row.salary, MidMonthAdvancePercent(db, s.period.periodYear, row.levy, c));
        // The delete, both inserts and the percentage reset belong together, so an employee never
        // ends up with an advance but no matching deduction.
        db::Transaction t(db);
        del.bind(QStringLiteral("E"), row.emp).bind(QStringLiteral("A"), alw).bind(QStringLiteral("D"), ded);
        del.exec();
        ins.bind(QStringLiteral("E"), row.emp).bind(QStringLiteral("C"), alw).bind(QStringLiteral("M"), QStringLiteral("F"))
            .bind(QStringLiteral("AMT"), amount);
        ins.exec();
        // The same amount with the sign turned: a salary of 3000.00 at 40 percent gives an 'F' row
        // of 1200 and a 'T' row of -1200, which cancel out over the month.
        ins.bind(QStringLiteral("E"), row.emp).bind(QStringLiteral("C"), ded).bind(QStringLiteral("M"), QStringLiteral("T"))
            .bind(QStringLiteral("AMT"), -amount);
        ins.exec();
        pct.bind(QStringLiteral("E"), row.emp);
        pct.exec();
        t.commit();
        ++done;
    }
    progress.end();
    return done;
}

report::PreparedReport MidMonthAdvanceReport(const RunLogon& s, const MidMonthAdvanceChoices& c)
{
    using report::Align;
    using report::ElementKind;
    common::SqlFilter f = midMonthEmployees(
        s, QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMP_ALW.AMT FROM EMPLOYEE, EMPSERV, EMP_ALW"),
        c.allowanceCode.trimmed().left(8));
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO"));
    db::Query q(s.db);
    f.applyTo(q);

    report::Report rep;
    rep.name = QStringLiteral("Mid Month Advance Report");
    rep.caption = QStringLiteral("Mid Month Advance Report");
    rep.previewZoom = 0.85;
    // The printable width between the margins; the right-hand columns are placed back from it, so
    // they follow a change of page size.
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;
    report::Band& head = rep.pageHeader;
    head.height = 26;
    report::Element& title = head.text(QStringLiteral("Mid Month Advance Report"), QRectF(0, 0, width, 6), Align::Centre);
    title.font.bold = true;
    title.name = QStringLiteral("title");
    head.text(s.period.companyName, QRectF(0, 7, width, 5), Align::Centre).name = QStringLiteral("company");
    head.text(QStringLiteral("Userid : ") + s.user.userId, QRectF(0, 13, 60, 4)).name = QStringLiteral("user");
    head.add(ElementKind::PrintDate, QRectF(width - 60, 13, 60, 4)).align = Align::Right;
    head.text(QStringLiteral("EMPLOYEE "), QRectF(0, 20, 30, 4));
    head.text(QStringLiteral("NAME"), QRectF(32, 20, 100, 4));
    head.text(QStringLiteral("AMOUNT"), QRectF(width - 35, 20, 35, 4), Align::Right);
    rep.detail.height = 4.5;
    // The detail fields and the sum below refer to the columns of the SELECT by name, so renaming
    // a column there means renaming it here too.
    rep.detail.field(QStringLiteral("EMP_NO"), QRectF(0, 0, 30, 4.5)).name = QStringLiteral("EMP_NO");
    rep.detail.field(QStringLiteral("EMP_NAME"), QRectF(32, 0, 100, 4.5)).name = QStringLiteral("EMP_NAME");
    rep.detail.field(QStringLiteral("AMT"), QRectF(width - 35, 0, 35, 4.5), Align::Right, QStringLiteral("0.00")).name =
        QStringLiteral("AMT");
    rep.summary.height = 6;
    rep.summary.text(QStringLiteral("Total Employee Count :"), QRectF(0, 1, 45, 4.5));
    report::Element& n = rep.summary.add(ElementKind::Count, QRectF(46, 1, 20, 4.5));
    n.scope = -1;
    n.name = QStringLiteral("count");
    report::Element& t = rep.summary.add(ElementKind::Sum, QRectF(width - 35, 1, 35, 4.5));
    t.field = QStringLiteral("AMT");
    t.format = QStringLiteral("0.00");
    t.align = Align::Right;
    t.scope = -1;
    t.name = QStringLiteral("total");
    report::PreparedReport prepared(rep, {});
    prepared.addRows(q);
    return prepared;
}

} // namespace velto::payrun
