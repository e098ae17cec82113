/*
 * Builds the report of users' access rights as a prepared report: rows of values plus the layout
 * that prints them. The menu descriptions are read first into a hash, then a join of users and
 * rights yields one printed line per right. The profile flags are repeated on each of a user's
 * lines so that the group header can show them. The table kFlags drives the field list, the row
 * values and the header boxes, and these must stay in step. Field names link the values to the
 * layout.
 */
#include "module/maintenance/access_rights_report.h"

#include "platform/db/query.h"

#include <QHash>

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

QString yesNo(bool granted) { return granted ? L("Yes") : L("No"); }

// `column` is at once the column read from PASS, the field name in the report and the name of the
// printed element.
struct Flag {
    const char* column;
    const char* caption;
};
// The order matters: HIDEWAGE must stay first, because the row loop prints entry 0 with
// HideWageFlagText and the others with ProfileFlagText. A new flag also has to be added to the
// SELECT of AccessRightsReport, and an eighth entry is the last that fits the four header rows.
const Flag kFlags[] = {{"HIDEWAGE", "Hide Wage"},
                       {"VIEWDATA", "Read Only"},
                       {"QUERY", "Access Query"},
                       {"AUDIT", "Audit Trail"},
                       {"ACCESS_LOCK", "Restrict User's Record access  "},
                       {"ENABLED_CAREER", "Disable update Salary in Career Record"},
                       {"LOCK_BASIC", "Lock Modify Basic Salary"}};

} // namespace

QList<AccessUser> AccessReportUsers(db::Database& db)
{
    db::Query q(db, L("SELECT ID, PASS_NAME FROM PASS ORDER BY ID"));
    QList<AccessUser> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(L("ID")), q.text(L("PASS_NAME"))});
    return out;
}

QString HideWageFlagText(const QString& flag)
{
    if (flag == QLatin1String("T"))
        return L("YES");
    if (flag == QLatin1String("F"))
        return L(" NO");
    if (flag == QLatin1String("C"))
        return L("QUERY");
    // An unknown value is printed as it stands, so that it shows up on the report and does not
    // pass for "NO".
    return flag;
}

// Whatever is not exactly "T", an empty flag included, reads as " NO".
QString ProfileFlagText(const QString& flag) { return flag == QLatin1String("T") ? L("YES") : L(" NO"); }

report::PreparedReport AccessRightsReport(db::Database& db, const AccessReportParams& p)
{
    using namespace report;
    // The menu descriptions by category and menu name: the first row of each.
    QHash<QString, QString> descriptions;
    {
        db::Query d(db, L("SELECT CATEGORY, MENU, DESCRIPTION FROM PASSDEF ORDER BY CATEGORY, ITEMNO, RID"));
        for (d.open(); !d.eof(); d.next()) {
            // The unit separator keeps the two parts apart: without it "A" with "BC" and "AB" with
            // "C" would share a key.
            const QString key = d.text(L("CATEGORY")) + QLatin1Char('\x1f') + d.text(L("MENU"));
            // QHash::insert replaces an existing entry, so this test is what keeps the first row
            // by ITEMNO and RID.
            if (!descriptions.contains(key))
                descriptions.insert(key, d.text(L("DESCRIPTION")));
        }
    }
    // The join needs a rights row: a user without one is not printed.
    db::Query q(db, L("SELECT P.ID, P.PASS_NAME, P.QUERY, P.VIEWDATA, P.HIDEWAGE, P.AUDIT, P.ENABLED_CAREER, "
                      "P.ACCESS_LOCK, P.LOCK_BASIC, T.ITEMNO, T.MENU, T.ACCESS, T.WRITE_MODE, T.DELETE_MODE, T.CATEGORY "
                      "FROM PASS P JOIN PASSTBL T ON T.ID = P.ID WHERE P.ID >= :F AND P.ID <= :T "
                      "ORDER BY P.ID, T.CATEGORY, T.ITEMNO, T.RID"));
    // The ids are compared in the database, so its collation decides which users fall between From
    // and To.
    q.bind(L("F"), p.fromId).bind(L("T"), p.toId);
    // The order must be that of the values added for each row below: seven fixed fields, then the
    // flags as kFlags lists them.
    QStringList fields{L("ID"), L("PASS_NAME"), L("LINE"), L("DESCRIPTION"), L("ACCESS"), L("WRITE"), L("DELETE")};
    for (const Flag& f : kFlags)
        fields << L(f.column);
    PreparedReport out(Report(), fields);
    // Not reset when the user changes: the item numbers run on through the whole report.
    int line = 0;
    for (q.open(); !q.eof(); q.next()) {
        const QString menu = q.text(L("MENU"));
        // A menu without a description prints its own name.
        const QString description =
            descriptions.value(q.text(L("CATEGORY")) + QLatin1Char('\x1f') + menu, menu);
        // ACCESS is read as a boolean, while the write and delete modes are texts in which only
        // "Y" grants.
        QList<db::Value> v{q.value(L("ID")), q.value(L("PASS_NAME")), QString::number(++line), description,
                           yesNo(q.boolean(L("ACCESS"))), yesNo(q.text(L("WRITE_MODE")) == QLatin1String("Y")),
                           yesNo(q.text(L("DELETE_MODE")) == QLatin1String("Y"))};
        v << HideWageFlagText(q.text(L("HIDEWAGE")));
        for (int i = 1; i < int(std::size(kFlags)); ++i)
            v << ProfileFlagText(q.text(L(kFlags[i].column)));
        out.add(v);
    }

    // A reference into `out`, so the layout below lands in the report that is returned.
    Report& r = out.report;
    r.name = L("Access Rights Report");
    r.caption = L("Access Rights Report");
    r.printedAt = p.printedAt;
    Band& h = r.pageHeader;
    h.text(p.companyHeading, {0, 0, 190, 6}, Align::Centre).name = L("company");
    h.text(L("USER ACCESS RIGHTS REPORT "), {0, 6, 190, 6}, Align::Centre).name = L("title");
    h.add(ElementKind::PageOfPages, {150, 12, 40, 5}).text = L("Page %1 of %2");
    h.add(ElementKind::PrintDate, {150, 17, 20, 5}).format = L("dd/MM/yyyy");
    h.add(ElementKind::PrintTime, {171, 17, 19, 5});
    h.text(L("Items   Description"), {0, 24, 100, 5}).font.bold = true;
    h.text(L("Access Right"), {110, 24, 25, 5}).font.bold = true;
    h.text(L("Write Right"), {137, 24, 25, 5}).font.bold = true;
    h.text(L("Delete Right"), {164, 24, 26, 5}).font.bold = true;
    h.height = 31;
    h.add(ElementKind::Line, {0, 30, 190, 0});

    // Grouping on ID relies on the query sorting by P.ID first, which brings a user's rows
    // together.
    Group user;
    user.field = L("ID");
    user.keepTogether = true;
    Band& g = user.header;
    g.text(L("UserID"), {0, 0, 15, 5});
    g.field(L("ID"), {15, 0, 30, 5}).name = L("userId");
    g.text(L("Name"), {50, 0, 15, 5});
    g.field(L("PASS_NAME"), {65, 0, 80, 5}).name = L("userName");
    for (int i = 0; i < int(std::size(kFlags)); ++i) {
        // Two boxes to a row, filled from left to right: entry 3 goes to the right column (x = 95)
        // of the second row (y = 11).
        const double x = (i % 2) * 95, y = 6 + (i / 2) * 5;
        g.text(L(kFlags[i].caption), {x, y, 70, 5});
        g.field(L(kFlags[i].column), {x + 70, y, 20, 5}).name = L(kFlags[i].column);
    }
    // The name line of 6, four flag rows of 5 and a gap of 2. Seven flags need four rows, the last
    // holding one box.
    g.height = 6 + 4 * 5 + 2;
    r.groups << user;

    r.detail.height = 5;
    // The x positions of the three rights columns repeat those of their headings in the page
    // header (110, 137, 164); move them together.
    r.detail.field(L("LINE"), {0, 0, 12, 5}).name = L("LINE");
    r.detail.field(L("DESCRIPTION"), {14, 0, 94, 5}).name = L("DESCRIPTION");
    r.detail.field(L("ACCESS"), {110, 0, 25, 5}).name = L("ACCESS");
    r.detail.field(L("WRITE"), {137, 0, 25, 5}).name = L("WRITE");
    r.detail.field(L("DELETE"), {164, 0, 26, 5}).name = L("DELETE");
    return out;
}

} // namespace velto::module
