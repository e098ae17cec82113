#include "module/maintenance/panel_doctors.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::module {

namespace {
const QString kClinics = QStringLiteral("HOS");
}

PanelDoctors::PanelDoctors(db::Database& db, QString year, bool mayWrite)
    : db_(db), year_(std::move(year)), write_(mayWrite)
{
}

void PanelDoctors::requireWrite() const
{
    if (!write_)
        throw InputError(QStringLiteral("Sorry, Access Denied!"));
}

QList<LibraryEmployee> PanelDoctors::employees(bool byName) const { return LibraryEmployees(db_, year_).employees(byName); }

QList<LibraryCode> PanelDoctors::clinics() const { return LibraryCodes(db_, kClinics); }

QString PanelDoctors::clinic(const QString& code) const { return LibraryCodeSpelling(db_, kClinics, code); }

QString PanelDoctors::checkedClinic(const QString& code) const
{
    const QString c = clinic(code);
    if (c.isEmpty())
        throw InputError(QStringLiteral("Invalid code : ") + code.trimmed());
    return c;
}

QList<PanelClinicRow> PanelDoctors::rows(const QString& empNo) const
{
    db::Query q(db_, QStringLiteral("SELECT P.RID, P.CODE, C.[DESC] AS DESCRIPTION FROM PANEL P "
                                    "LEFT JOIN CODE C ON C.CATEGORY = :H AND C.CODE = P.CODE "
                                    "WHERE P.EMPCODE = :E ORDER BY P.ID, P.RID"));
    q.bind(QStringLiteral("H"), kClinics).bind(QStringLiteral("E"), empNo);
    QList<PanelClinicRow> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESCRIPTION"))});
    return out;
}

qint64 PanelDoctors::addRow(const QString& empNo, const QString& code)
{
    requireWrite();
    const QString c = checkedClinic(code);
    if (empNo.trimmed().isEmpty())
        throw InputError(QStringLiteral("Invalid Employee Code!"));
    db::Query q(db_, QStringLiteral("INSERT INTO PANEL (CODE, EMPCODE) VALUES (:C, :E)") + db::Query::returningRid(db_));
    q.bind(QStringLiteral("C"), c).bind(QStringLiteral("E"), empNo.trimmed());
    return q.execInsert()->value();
}

void PanelDoctors::setCode(qint64 rid, const QString& code)
{
    requireWrite();
    db::Query::run(db_, QStringLiteral("UPDATE PANEL SET CODE = :C WHERE RID = :R"),
                   {{QStringLiteral("C"), checkedClinic(code)}, {QStringLiteral("R"), rid}});
}

void PanelDoctors::removeRow(qint64 rid)
{
    requireWrite();
    db::Query::run(db_, QStringLiteral("DELETE FROM PANEL WHERE RID = :R"), {{QStringLiteral("R"), rid}});
}

report::PreparedReport PanelDoctors::listing() const
{
    report::Report r;
    r.name = QStringLiteral("Panel Hospital/Clinic Listing");
    r.caption = r.name;
    r.page.paper = report::Paper::A4;
    r.pageHeader.height = 24;
    r.pageHeader.text(QStringLiteral("Panel Hospital/Clinic Listing"), {0, 0, 190, 7}, report::Align::Centre).font.bold = true;
    r.pageHeader.text(QStringLiteral("Date : "), {0, 9, 12, 5});
    r.pageHeader.add(report::ElementKind::PrintDate, {12, 9, 25, 5}).name = QStringLiteral("printDate");
    r.pageHeader.add(report::ElementKind::PrintTime, {38, 9, 20, 5}).name = QStringLiteral("printTime");
    r.pageHeader.text(QStringLiteral("Page : "), {160, 9, 14, 5});
    r.pageHeader.add(report::ElementKind::PageNumber, {174, 9, 16, 5}).name = QStringLiteral("page");
    const double x[] = {0, 30, 100, 125, 190};
    const char* heads[] = {"Employee", "Name", "Code", "Description"};
    const char* fields[] = {"EMPCODE", "EMP_NAME", "CODE", "DESCRIPTION"};
    for (int i = 0; i < 4; ++i) {
        r.pageHeader.text(QString::fromLatin1(heads[i]), {x[i], 17, x[i + 1] - x[i], 5}).font.bold = true;
        r.detail.field(QString::fromLatin1(fields[i]), {x[i], 0, x[i + 1] - x[i], 5}).name = QString::fromLatin1(fields[i]);
    }
    r.pageHeader.add(report::ElementKind::Line, {0, 23, 190, 0});
    r.detail.height = 5;

    report::PreparedReport out(r, {});
    db::Query q(db_, QStringLiteral("SELECT P.EMPCODE, E.EMP_NAME, P.CODE, C.[DESC] AS DESCRIPTION FROM PANEL P "
                                    "INNER JOIN CODE C ON C.CATEGORY = :H AND C.CODE = P.CODE "
                                    "INNER JOIN EMPLOYEE E ON E.EMP_NO = P.EMPCODE "
                                    "ORDER BY E.EMP_NAME, P.EMPCODE, P.ID, P.RID"));
    q.bind(QStringLiteral("H"), kClinics);
    out.addRows(q);
    return out;
}

} // namespace velto::module
