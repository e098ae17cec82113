#include "shell/audit/action_audit_trail.h"

#include "common/audit/audit.h"
#include "common/sql/employee_sql.h"
#include "common/session/menu_access.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/prompt.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

namespace velto::shell {

using db::Query;
using db::Value;

namespace {

const QStringList kReportColumns{"USERID", "EMP_NAME", "OPERATION", "DATE", "TIME", "PERIOD", "CYCLE",
                                 "FIELD", "OLD_VALUE", "NEW_VALUE", "EMPCODE"};

} // namespace

ActionAuditTrail::ActionAuditTrail(db::Database& db, const common::UserContext& user,
                                   const common::PeriodContext& period, const common::FilterContext& filters,
                                   ui::Prompt& prompt)
    : db_(db), user_(user), period_(period), filters_(filters), prompt_(prompt)
{
}

QList<ActionLine> ActionAuditTrail::list(const ActionAuditParams& p)
{
    if (p.to < p.from)
        throw InputError(QStringLiteral("Invalid Date Range "));
    QString sql = QStringLiteral("SELECT USERID,[DATE],[TIME],TRNNO,EMPCODE,OPERATION,PERIOD,CYCLE FROM AUDITDET "
                                 "WHERE (USERID>=:USERID1 and USERID<=:USERID2 and [DATE]>=:DATE1 and [DATE]<=:DATE2) ");
    if (p.byEmployee)
        sql += QStringLiteral("and (EMPCODE >=:EMPNO1 and EMPCODE <=:EMPNO2) ");
    if (p.excludeLogin)
        sql += QStringLiteral("and ( (trim(OPERATION) <> 'Login') AND (trim(OPERATION) <> 'Logout') ) ");
    sql += QStringLiteral("ORDER BY USERID,[DATE],[TIME],TRNNO ");
    Query q(db_, sql);
    q.bind("USERID1", p.userFrom).bind("USERID2", p.userTo).bind("DATE1", p.from).bind("DATE2", p.to);
    if (p.byEmployee)
        q.bind("EMPNO1", p.empFrom).bind("EMPNO2", p.empTo);
    QList<ActionLine> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.integer("TRNNO"), q.text("USERID"), q.date("DATE"), q.time("TIME"), q.text("EMPCODE"),
                    q.text("OPERATION"), q.text("PERIOD"), q.text("CYCLE")});
    return out;
}

QList<ActionDetail> ActionAuditTrail::details(const ActionLine& line, bool byEmployee)
{
    const bool hasHide = db_.columnExists(QStringLiteral("AUDITDTL"), QStringLiteral("HIDEWAGE"));
    Query q(db_, QStringLiteral("SELECT * FROM AUDITDTL WHERE TRNNO = :T ORDER BY TRNNO, ID"));
    q.bind("T", line.trnNo);
    const QString employeeFlag = line.empCode.trimmed().isEmpty()
        ? QString()
        : Query::scalar(db_, QStringLiteral("SELECT HIDE_WAGE FROM EMPLOYEE WHERE EMP_NO = :E"), {{"E", line.empCode}}).asString();
    common::HiddenWageCheck hidden(db_, filters_.hideWageQueryCondition);
    QList<ActionDetail> out;
    for (q.open(); !q.eof(); q.next()) {
        const QString oldValue = q.text("OLD_VALUE"), newValue = q.text("NEW_VALUE");
        if (byEmployee ? q.text("FIELD").trimmed().isEmpty() : oldValue == newValue)
            continue;
        // The row's own mark where the table keeps one, else the employee's.
        const QString flag = hasHide ? q.text("HIDEWAGE") : employeeFlag;
        const bool mask = hidden.WageHiddenFromUser(line.empCode, user_.userId, user_.hideWage, flag);
        out.append({q.text("FIELD"), mask ? QStringLiteral("*****") : oldValue.left(50),
                    mask ? QStringLiteral("*****") : newValue.left(50)});
    }
    return out;
}

QList<QList<Value>> ActionAuditTrail::reportRows(const ActionAuditParams& p)
{
    if (p.to < p.from)
        throw InputError(QStringLiteral("Invalid Date Range "));
    QSet<QString> visible;
    const bool filterOn = !filters_.queryProfileFilter.isEmpty();
    if (filterOn) {
        Query v(db_, QStringLiteral("select EMPLOYEE.EMP_NO FROM EMPLOYEE,EMPSERV WHERE EMPLOYEE.EMP_NO=EMPSERV.EMP_NO "
                                    "and EMPSERV.USERID =:USERID ")
                         + filters_.queryProfileFilter.sql + QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO "));
        v.bind("USERID", user_.userId);
        filters_.queryProfileFilter.bindTo(v);
        for (v.open(); !v.eof(); v.next())
            visible.insert(v.text("EMP_NO").trimmed().toUpper());
    }
    const bool hasHide = db_.columnExists(QStringLiteral("AUDITDTL"), QStringLiteral("HIDEWAGE"));
    QString sql = QStringLiteral(
        "SELECT AUDITDET.USERID, AUDITDET.[DATE], AUDITDET.[TIME], AUDITDET.EMPCODE, AUDITDET.OPERATION, AUDITDET.PERIOD, "
        "AUDITDET.CYCLE, AUDITDTL.FIELD, AUDITDTL.OLD_VALUE, AUDITDTL.NEW_VALUE, %1 AS ROW_HIDE, EMPLOYEE.EMP_NAME, "
        "EMPLOYEE.HIDE_WAGE FROM AUDITDET LEFT JOIN AUDITDTL on AUDITDET.TRNNO=AUDITDTL.TRNNO "
        "LEFT JOIN EMPLOYEE ON EMPLOYEE.EMP_NO=AUDITDET.EMPCODE "
        "WHERE (AUDITDET.USERID>=:USERID1 and AUDITDET.USERID<=:USERID2 and AUDITDET.[DATE]>=:DATE1 and "
        "AUDITDET.[DATE]<=:DATE2) and (AUDITDET.USERID<>'Admin') ")
                      .arg(hasHide ? QStringLiteral("AUDITDTL.HIDEWAGE") : QStringLiteral("NULL"));
    if (p.byEmployee)
        sql += QStringLiteral("and (EMPCODE >=:EMPNO1 and EMPCODE <=:EMPNO2) ");
    if (p.excludeLogin)
        sql += QStringLiteral("and ( (OPERATION <> 'Login') AND (OPERATION <> 'Logout') ) ");
    sql += p.orderByDateTime ? QStringLiteral("ORDER BY AUDITDET.[DATE],AUDITDET.[TIME],AUDITDET.USERID,AUDITDET.TRNNO,AUDITDTL.ID ")
                             : QStringLiteral("ORDER BY AUDITDET.USERID,AUDITDET.[DATE],AUDITDET.[TIME],AUDITDET.TRNNO,AUDITDTL.ID ");
    Query q(db_, sql);
    q.bind("USERID1", p.userFrom).bind("USERID2", p.userTo).bind("DATE1", p.from).bind("DATE2", p.to);
    if (p.byEmployee)
        q.bind("EMPNO1", p.empFrom).bind("EMPNO2", p.empTo);
    common::HiddenWageCheck hidden(db_, filters_.hideWageQueryCondition);
    QList<QList<Value>> rows;
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.text("EMPCODE").trimmed();
        if (filterOn && !emp.isEmpty() && !visible.contains(emp.toUpper()))
            continue;
        const QString flag = hasHide ? q.text("ROW_HIDE") : q.text("HIDE_WAGE");
        const bool mask = hidden.WageHiddenFromUser(emp, user_.userId, user_.hideWage, flag);
        rows.append({q.text("USERID"), q.text("EMP_NAME"), q.text("OPERATION"), q.value("DATE"), q.value("TIME"),
                     q.text("PERIOD"), q.text("CYCLE"), q.text("FIELD"),
                     mask ? QStringLiteral("*******") : q.text("OLD_VALUE"),
                     mask ? QStringLiteral("*******") : q.text("NEW_VALUE"), emp});
    }
    return rows;
}

report::PreparedReport ActionAuditTrail::preview(const ActionAuditParams& p)
{
    using namespace report;
    Report r;
    r.name = QStringLiteral("AUDIT TRAIL REPORT");
    r.caption = QStringLiteral("AUDIT TRAIL REPORT");
    r.page.orientation = Orientation::Landscape;
    r.printedAt = p.printedAt;
    Band& h = r.pageHeader;
    h.height = 24;
    Font bold;
    bold.bold = true;
    bold.points = 11;
    h.text(period_.companyName, {0, 0, 180, 6}).name = QStringLiteral("company");
    h.elements.last().font = bold;
    h.text(QStringLiteral("AUDIT TRAIL REPORT"), {0, 7, 180, 6}).name = QStringLiteral("title");
    h.elements.last().font = bold;
    h.add(ElementKind::PageOfPages, {217, 0, 60, 5}).name = QStringLiteral("page");
    h.elements.last().align = Align::Right;
    h.add(ElementKind::PrintDate, {217, 5, 30, 5});
    h.add(ElementKind::PrintTime, {247, 5, 30, 5});
    h.add(ElementKind::Line, {0, 23.5, 277, 0});
    struct Col { const char* caption; const char* field; double x; double w; };
    const Col cols[] = {{"USERID", "USERID", 0, 16}, {"EMPLOYEE NAME", "EMP_NAME", 16, 36}, {"OPERATION", "OPERATION", 52, 42},
                        {"DATE", "DATE", 94, 19}, {"TIME", "TIME", 113, 15}, {"PERIOD", "PERIOD", 128, 13},
                        {"CYCLE", "CYCLE", 141, 10}, {"FIELD", "FIELD", 151, 32}, {"OLD VALUE", "OLD_VALUE", 183, 35},
                        {"NEW VALUE", "NEW_VALUE", 218, 35}, {"EMP_NO#", "EMPCODE", 253, 24}};
    r.detail.height = 5;
    for (const Col& c : cols) {
        h.text(QLatin1String(c.caption), {c.x, 18, c.w, 5}).font.bold = true;
        Element& e = r.detail.add(QLatin1String(c.field) == QLatin1String("OPERATION") ? ElementKind::Memo : ElementKind::Field,
                                  {c.x, 0, c.w - 1, 5});
        e.field = QLatin1String(c.field);
        e.name = QLatin1String(c.field);
        e.stretch = true;   // a long operation goes on over several lines
    }
    PreparedReport prepared(std::move(r), kReportColumns);
    for (QList<Value>& row : reportRows(p))
        prepared.add(std::move(row));
    return prepared;
}

void ActionAuditTrail::exportWorkbook(const ActionAuditParams& p, const QString& path)
{
    sheet::Workbook wb;
    sheet::Sheet& s = wb.addSheet(QStringLiteral("AUDITRPT"));
    const QStringList headings{"USERID", "EMPLOYEE NAME", "OPERATION", "DATE", "TIME", "PERIOD", "CYCLE",
                               "FIELD", "OLD VALUE", "NEW VALUE", "EMP_NO#"};
    for (int c = 0; c < headings.size(); ++c) {
        s.set(0, c, sheet::CellValue::str(headings[c]));
        s.format({0, c}).bold = true;
    }
    int r = 1;
    for (const QList<Value>& row : reportRows(p)) {
        for (int c = 0; c < row.size(); ++c) {
            const Value& v = row[c];
            if (v.kind() == Value::Kind::Date)
                s.set(r, c, sheet::CellValue::date(v.asDate()));
            else if (v.kind() == Value::Kind::Time)
                s.set(r, c, sheet::CellValue::str(v.asTime().toString(QStringLiteral("HH:mm:ss"))));
            else
                s.set(r, c, sheet::CellValue::str(v.asString()));
        }
        ++r;
    }
    sheet::write(wb, path, path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? sheet::Format::Xls : sheet::Format::Xlsx);
}

QString ActionAuditTrail::purgeCode(QDate day, const QString& word)
{
    // Eight characters from a hash of the word and the day: readable over
    // the telephone, worthless the next day.
    const QByteArray digest = QCryptographicHash::hash((word.trimmed().toUpper() + QLatin1Char('|')
                                                        + day.toString(QStringLiteral("yyyyMMdd"))).toUtf8(),
                                                       QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(8)).toUpper();
}

bool ActionAuditTrail::authorised(const QString& typed, QDate day, const QString& word)
{
    return !word.trimmed().isEmpty() && typed.trimmed().toUpper() == purgeCode(day, word);
}

int ActionAuditTrail::purge(const ActionAuditParams& p, const QString& guardMenuKey)
{
    if (!prompt_.confirm(QStringLiteral("Clear Audit record ?")))
        return 0;
    if (!prompt_.confirm(QStringLiteral("Warning, Clear Audit record will delete permanently ?")))
        return 0;
    common::CheckMenuAccess(db_, user_, true, QString(), guardMenuKey, QStringLiteral("D"));
    // Exactly the listed lines, by number: lines other users append while
    // this runs are not in the list and keep their field rows.
    const QList<ActionLine> lines = list(p);
    db::Transaction tx(db_);
    Query detail(db_, QStringLiteral("DELETE FROM AUDITDTL WHERE TRNNO = :T"));
    Query action(db_, QStringLiteral("DELETE FROM AUDITDET WHERE TRNNO = :T"));
    for (const ActionLine& l : lines) {
        detail.bind("T", l.trnNo);
        detail.exec();
        action.bind("T", l.trnNo);
        action.exec();
    }
    common::AuditActionTable log(db_);
    common::AppendAuditDet(log, user_, period_,
                           QStringLiteral("Clear Audit record : %1 lines %2 - %3")
                               .arg(lines.size())
                               .arg(p.from.toString(QStringLiteral("dd/MM/yyyy")), p.to.toString(QStringLiteral("dd/MM/yyyy"))),
                           QString());
    tx.commit();
    return int(lines.size());
}

} // namespace velto::shell
