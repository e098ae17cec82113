#include "shell/audit/field_change_audit.h"
#include "shell/customer_variants.h"

#include "common/sql/employee_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

#include <QHash>
#include <QSet>

namespace velto::shell {

using db::Query;
using db::Value;

namespace {

const QString kMask = QStringLiteral("*******");
const QStringList kColumns{"EMP_NO", "EMP_NAME", "CREATION_DATE", "CREATION_TIMES", "USERID",
                           "OPERATION", "FIELD_NAME", "OLD_VALUE", "NEW_VALUE"};

QString dmy(QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The condition of an option on USERAUDIT.
QString optionCondition(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("and COALESCE(SALARY_FIELD, '') = '' and COALESCE(FIELD_NAME, '') <> 'PERCENT' "
                              "and COALESCE(TABLE_NAME, '') <> 'CPF' ");
    if (value == QLatin1String("SALARY") || value == QLatin1String("BANK") || value == QLatin1String("PAY")
        || value == QLatin1String("O"))
        return QStringLiteral("and TABLE_NAME='%1' ").arg(value);
    return QStringLiteral("and SALARY_FIELD='%1' ").arg(value);
}

} // namespace

bool AuditOption::employeeRange() const
{
    static const QSet<QString> without{"A", "P", "C", "O", "X"};
    return !without.contains(value);
}

QList<AuditOption> fieldChangeAuditOptions(const Variants& variants, const QString& consoleReportSetting)
{
    QList<AuditOption> out{{"(Basic Pay / Bank Act / CPF No)", ""},
                           {"(Leave Transaction)", "L"},
                           {"(Allowance Setup)", "A"},
                           {"(Auto Import System)", "S"},
                           {"(Company Profile)", "P"},
                           {"(Rename Employee No#)", "R"},
                           {"(CPF Table/Comm Fund/SDL", "C"},
                           {"[Leave and Code Setup]", "O"},
                           {"Calendar WorkCode", "D"},
                           {"Payroll Transaction(Interface)", "X"},
                           {"CPF Additional Wages", "W"}};
    if (variants.auditsSalaryBankAndPay)
        out += QList<AuditOption>{{"Salary & Allowance", "SALARY"}, {"Bank Detail", "BANK"}, {"Payroll", "PAY"}};
    if (variants.consolidatedAuditReport || consoleReportSetting == QLatin1String("CONSOLEREPORT"))
        out.append(AuditOption{"Consolidate Report", "T"});
    return out;
}

FieldChangeAudit::FieldChangeAudit(db::Database& db, const common::UserContext& user,
                                   const common::PeriodContext& period, const common::FilterContext& filters,
                                   const common::CustomerProfile& customer, ui::Progress& progress)
    : db_(db), user_(user), period_(period), filters_(filters), customer_(customer), progress_(progress)
{
}

report::PreparedReport FieldChangeAudit::preview(const FieldChangeAuditParams& p)
{
    const QString range = QStringLiteral("and USERID >=:USERID1 and USERID <=:USERID2 ");
    const QString dates = QStringLiteral("and CREATION_DATE>=:CREATION_DATE1 and CREATION_DATE<=:CREATION_DATE2 ");
    const QString v = p.option.value;
    if (!p.userProfileMode && (v == QLatin1String("C") || v == QLatin1String("P")))
        return changeReport(p, QStringLiteral("SELECT * FROM USERAUDIT WHERE 1=1 ") + dates + range + optionCondition(v)
                                   + QStringLiteral("ORDER BY USERID ,CREATION_DATE "),
                            false, false, true);
    if (p.userProfileMode)
        return changeReport(p, QStringLiteral("SELECT * FROM USERAUDIT WHERE 1=1 ") + dates + range
                                   + QStringLiteral("and SALARY_FIELD='X' ORDER BY USERID ,CREATION_DATE "),
                            false, false, false);
    if (v == QLatin1String("T")) {
        buildConsolidated(p);
        return changeReport(p, QStringLiteral("SELECT * FROM USERAUDIT_RPT WHERE GENERATE_BY = :GENERATE_BY "
                                              "ORDER BY SEQ_GRP, EMP_NO, CREATION_DATE DESC "),
                            false, false, true);
    }
    const bool emp = p.option.employeeRange();
    QString sql = QStringLiteral("SELECT * FROM USERAUDIT WHERE 1=1 ") + range + dates;
    if (emp)
        sql += QStringLiteral("and EMP_NO >=:EMP_NO1 and EMP_NO <=:EMP_NO2 ");
    sql += optionCondition(v) + QStringLiteral("ORDER BY EMP_NO,CREATION_DATE DESC ");
    return changeReport(p, sql, emp, v.isEmpty(), true);
}

report::PreparedReport FieldChangeAudit::changeReport(const FieldChangeAuditParams& p, const QString& sql,
                                                      bool employeeRange, bool visibilityFilter, bool masked)
{
    // Set-up read once: the employee list (names, hide flags) and, for the
    // first option, the employees the user may see.
    QHash<QString, std::pair<QString, QString>> employees;
    {
        Query q(db_, QStringLiteral("SELECT EMP_NO, EMP_NAME, HIDE_WAGE FROM EMPLOYEE"));
        for (q.open(); !q.eof(); q.next())
            employees.insert(q.text("EMP_NO").trimmed().toUpper(), {q.text("EMP_NAME"), q.text("HIDE_WAGE")});
    }
    QSet<QString> visible;
    const bool filterOn = visibilityFilter && !filters_.queryProfileFilter.isEmpty();
    if (filterOn) {
        Query q(db_, QStringLiteral("select EMPLOYEE.EMP_NO FROM EMPLOYEE,EMPSERV WHERE EMPLOYEE.EMP_NO=EMPSERV.EMP_NO "
                                    "and EMPSERV.USERID =:USERID ")
                         + filters_.queryProfileFilter.sql + QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO "));
        q.bind("USERID", user_.userId);
        filters_.queryProfileFilter.bindTo(q);
        for (q.open(); !q.eof(); q.next())
            visible.insert(q.text("EMP_NO").trimmed().toUpper());
    }
    common::HiddenWageCheck hidden(db_, filters_.hideWageQueryCondition);

    Query q(db_, sql);
    const QStringList names = q.parameterNames();
    auto bindIf = [&](const char* name, const Value& value) {
        if (names.contains(QLatin1String(name), Qt::CaseInsensitive))
            q.bind(QLatin1String(name), value);
    };
    bindIf("USERID1", p.userFrom);
    bindIf("USERID2", p.userTo);
    bindIf("CREATION_DATE1", p.from);
    bindIf("CREATION_DATE2", p.to);
    bindIf("GENERATE_BY", user_.userId);
    if (employeeRange) {
        bindIf("EMP_NO1", p.empFrom);
        bindIf("EMP_NO2", p.empTo);
    }
    report::PreparedReport rows(layout(p, p.userProfileMode), kColumns);
    for (q.open(); !q.eof(); q.next()) {
        const QString empNo = q.text("EMP_NO").trimmed();
        const QString key = empNo.toUpper();
        if (filterOn && !empNo.isEmpty() && !visible.contains(key))
            continue;
        QString name = q.text("EMP_NAME");
        if (name.trimmed().isEmpty())
            name = employees.value(key).first;
        QString oldValue = q.text("OLD_VALUE");
        QString newValue = q.text("NEW_VALUE");
        if (masked && (q.text("FIELD_NAME").trimmed() == QLatin1String("NEW_SALARY") || q.text("HIDEWAGE") == QLatin1String("T"))
            && hidden.WageHiddenFromUser(empNo, user_.userId, user_.hideWage, employees.value(key).second)) {
            oldValue = kMask;
            newValue = kMask;
        }
        rows.add({empNo, name, q.value("CREATION_DATE"), q.value("CREATION_TIMES"), q.text("USERID"),
                  q.text("OPERATION"), q.text("FIELD_NAME"), oldValue, newValue});
    }
    return rows;
}

report::Report FieldChangeAudit::layout(const FieldChangeAuditParams& p, bool userProfile) const
{
    using namespace report;
    Report r;
    r.name = QStringLiteral("Audit Trial Report");
    r.caption = QStringLiteral("Audit Trial Report");
    r.previewZoom = 0.8;
    r.page.orientation = Orientation::Landscape;
    r.printedAt = p.printedAt;
    QString company = period_.companyName;
    if (Variants::of(customer_).auditTrail)
        company += QStringLiteral(" ( ") + p.companyWindowName + QStringLiteral(" )");
    QString title;
    if (userProfile)
        title = QStringLiteral(" User Password  Audit Trial Report ");
    else if (p.option.value == QLatin1String("SALARY"))
        title = QStringLiteral("Audit Trail Report -  Changes of Salary and allowance transaction");
    else if (p.option.value == QLatin1String("BANK"))
        title = QStringLiteral("Audit Trail Report  - Changes of Bank Account information transaction");
    else
        title = QStringLiteral("Audit Trail Report ") + p.option.text;

    Band& h = r.pageHeader;
    h.height = 30;
    Font bold;
    bold.bold = true;
    bold.points = 11;
    h.text(company, {0, 0, 180, 6}).name = QStringLiteral("company");
    h.elements.last().font = bold;
    h.add(ElementKind::PageOfPages, {217, 0, 60, 5}).name = QStringLiteral("page");
    h.elements.last().align = Align::Right;
    h.add(ElementKind::PrintDate, {217, 5, 30, 5}).name = QStringLiteral("printDate");
    h.add(ElementKind::PrintTime, {247, 5, 30, 5}).name = QStringLiteral("printTime");
    h.text(title, {0, 8, 200, 6}).name = QStringLiteral("title");
    h.elements.last().font = bold;
    h.text(QStringLiteral("Period from : ") + dmy(p.from) + QStringLiteral(" to ") + dmy(p.to), {0, 14, 200, 5}).name =
        QStringLiteral("period");
    h.add(ElementKind::Line, {0, 29.5, 277, 0});

    struct Col { const char* caption; const char* field; double x; double w; };
    QList<Col> cols;
    if (userProfile)
        cols = {{"DATE", "CREATION_DATE", 0, 22}, {"TIME", "CREATION_TIMES", 22, 18}, {"Account  ID", "EMP_NO", 40, 22},
                {"Updated by", "USERID", 62, 22}, {"OPERATION", "OPERATION", 84, 40}, {"Menu", "FIELD_NAME", 124, 61},
                {"OLD_VALUE", "OLD_VALUE", 185, 46}, {"NEW_VALUE", "NEW_VALUE", 231, 46}};
    else
        cols = {{"EMP_NO", "EMP_NO", 0, 22}, {"EMP_NAME", "EMP_NAME", 22, 45}, {"DATE", "CREATION_DATE", 67, 20},
                {"TIME", "CREATION_TIMES", 87, 16}, {"USERID", "USERID", 103, 18}, {"OPERATION", "OPERATION", 121, 30},
                {"FIELD_NAME", "FIELD_NAME", 151, 40}, {"OLD_VALUE", "OLD_VALUE", 191, 43}, {"NEW_VALUE", "NEW_VALUE", 234, 43}};
    r.detail.height = 5;
    for (const Col& c : cols) {
        h.text(QLatin1String(c.caption), {c.x, 23, c.w, 5}).font.bold = true;
        r.detail.field(QLatin1String(c.field), {c.x, 0, c.w - 1, 5}).name = QLatin1String(c.field);
    }
    r.summary.height = 10;
    r.summary.text(QStringLiteral("------- End of report ------"), {0, 3, 100, 5}).name = QStringLiteral("end");
    return r;
}

void FieldChangeAudit::buildConsolidated(const FieldChangeAuditParams& p)
{
    progress_.start(10, QStringLiteral("Report generating ... "));
    try {
        db::Transaction tx(db_);
        Query::run(db_, QStringLiteral("DELETE FROM USERAUDIT_RPT WHERE GENERATE_BY = :GENERATE_BY"),
                   {{"GENERATE_BY", user_.userId}});
        progress_.step();
        const QString cols = QStringLiteral("EMP_NO, EMP_NAME, CREATION_DATE, CREATION_TIMES, USERID, OPERATION, FIELD_NAME, "
                                            "OLD_VALUE, NEW_VALUE, TABLE_NAME, HIDEWAGE, GENERATE_BY, SEQ_GRP");
        const QString base = QStringLiteral("SELECT EMP_NO, EMP_NAME, CREATION_DATE, CREATION_TIMES, USERID, OPERATION, "
                                            "FIELD_NAME, OLD_VALUE, NEW_VALUE, TABLE_NAME, HIDEWAGE, :GENERATE_BY, %1 "
                                            "FROM USERAUDIT WHERE USERID >= :USERID1 AND USERID <= :USERID2 "
                                            "AND CREATION_DATE >= :DATE1 AND CREATION_DATE <= :DATE2 ");
        const QString emp = QStringLiteral("AND EMP_NO >= :EMPNO1 AND EMP_NO <= :EMPNO2 ");
        struct Part { const char* condition; bool employeeRange; int group; };
        const Part parts[] = {
            {"AND COALESCE(SALARY_FIELD, '') = '' AND COALESCE(FIELD_NAME, '') <> 'PERCENT' AND COALESCE(TABLE_NAME, '') <> 'CPF' ", true, 10},
            {"AND TABLE_NAME = 'BANK' ", true, 30},
            {"AND TABLE_NAME = 'SALARY' ", true, 10},
            {"AND SALARY_FIELD = 'C' ", true, 30},
            {"AND SALARY_FIELD = 'S' ", true, 30},
            {"AND SALARY_FIELD = 'L' ", true, 10},
            {"AND SALARY_FIELD = 'R' ", true, 10},
            {"AND SALARY_FIELD = 'P' ", true, 30},
            {"AND TABLE_NAME = 'PAY' ", true, 10},
            {"AND TABLE_NAME = 'O' ", false, 30},
            {"AND SALARY_FIELD = 'A' ", false, 30},
        };
        QStringList selects;
        for (const Part& part : parts)
            selects << base.arg(part.group) + (part.employeeRange ? emp : QString()) + QLatin1String(part.condition);
        const std::initializer_list<std::pair<QString, Value>> binds{
            {"GENERATE_BY", user_.userId}, {"USERID1", p.userFrom}, {"USERID2", p.userTo},
            {"DATE1", p.from}, {"DATE2", p.to}, {"EMPNO1", p.empFrom}, {"EMPNO2", p.empTo}};
        Query::run(db_, QStringLiteral("INSERT INTO USERAUDIT_RPT (%1) ").arg(cols) + selects.join(QStringLiteral("UNION ALL ")),
                   binds);
        progress_.step();

        // Actions with their field rows. An action without an employee has
        // an empty code (or none, in older rows).
        const QString actions = QStringLiteral(
            "SELECT D.EMPCODE, %1, D.[DATE], D.[TIME], D.USERID, D.OPERATION, L.FIELD, L.OLD_VALUE, L.NEW_VALUE, "
            "D.TABLENAME, %2, :GENERATE_BY, %3 "
            "FROM AUDITDET D LEFT JOIN AUDITDTL L ON D.TRNNO = L.TRNNO LEFT JOIN EMPLOYEE E ON E.EMP_NO = D.EMPCODE "
            "WHERE D.USERID >= :USERID1 AND D.USERID <= :USERID2 AND D.[DATE] >= :DATE1 AND D.[DATE] <= :DATE2 ");
        const QStringList actionSelects{
            actions.arg("E.EMP_NAME", "E.HIDE_WAGE", "10")
                + QStringLiteral("AND COALESCE(D.EMPCODE, '') <> '' AND D.EMPCODE >= :EMPNO1 AND D.EMPCODE <= :EMPNO2 "
                                 "AND D.OPERATION <> 'Login' AND D.OPERATION <> 'Logout' "),
            actions.arg("''", "''", "88")
                + QStringLiteral("AND COALESCE(D.EMPCODE, '') = '' AND D.OPERATION <> 'Login' AND D.OPERATION <> 'Logout' "),
            actions.arg("''", "''", "99") + QStringLiteral("AND (D.OPERATION = 'Login' OR D.OPERATION = 'Logout') ")};
        Query::run(db_, QStringLiteral("INSERT INTO USERAUDIT_RPT (%1) ").arg(cols) + actionSelects.join(QStringLiteral("UNION ALL ")),
                   binds);
        tx.commit();
    } catch (...) {
        progress_.end();
        throw;
    }
    progress_.end();
}

namespace {
QStringList firstColumn(db::Database& db, const QString& sql)
{
    QStringList out;
    db::Query q(db, sql);
    for (q.open(); !q.eof(); q.next())
        out << q.value(0).asString();
    return out;
}
} // namespace

QStringList AuditUserIds(db::Database& db)
{
    return firstColumn(db, QStringLiteral("SELECT ID FROM PASS ORDER BY ID"));
}

QStringList AuditEmployeeNos(db::Database& db)
{
    return firstColumn(db, QStringLiteral("SELECT EMP_NO FROM EMPLOYEE ORDER BY EMP_NO"));
}

} // namespace velto::shell
