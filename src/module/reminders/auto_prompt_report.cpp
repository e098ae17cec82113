// The "AUTO PROMPTING REPORT": the user's reminders grouped by heading,
// then the child-care submissions and the enhanced child-care leave taken.

#include "module/reminders/auto_prompt.h"

#include "module/library_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <memory>

namespace velto::module {

namespace {

// Unlike QStringLiteral, which needs a literal in place, this also takes a constant such as
// kChildCareSubmissionCode.
QString rpText(const char* s) { return QString::fromLatin1(s); }

// Rows held for a section printed inside the summary.
std::function<std::unique_ptr<report::DataSource>(const report::Row&)> heldRows(const report::PreparedReport& rows)
{
    // The lambda keeps its own copies, because the report passed in is a local of AutoPromptReport
    // and is gone by the time the returned report is printed. Each call builds a new source from
    // them, so the section starts at its first row every time. The summary row it is handed plays
    // no part.
    auto fields = rows.fields;
    auto values = rows.rows;
    return [fields, values](const report::Row&) {
        auto src = std::make_unique<report::RowListSource>(fields);
        for (const auto& v : values)
            src->add(v);
        return std::unique_ptr<report::DataSource>(std::move(src));
    };
}

// Reminders whose date column shows the text written beside them: the
// leave and child-care lines, and those without a date (demerit totals).
QString dateColumnText(const report::Row& row)
{
    // The two headings are compared as whole strings after trimming, so a change to the wording
    // stored in DESCR1 would send those rows to the date branch.
    const QString heading = row.value(rpText("DESCR1")).asString().trimmed();
    if (heading == QLatin1String("NPL LEAVE TAKEN") || heading == QLatin1String("ENHANCED CHILDCARE SUBMISSION DATE") ||
        row.value(rpText("DATE1")).isNull())
        return row.value(rpText("DESCRIPTION")).asString();
    return report::plainText(row.value(rpText("DATE1")), QString());
}

} // namespace

// The layout, with its summary sections, is built first and the main reminders are added to it
// last. The computed columns run later, on the finished rows, so they capture by value and depend
// on the columns the queries select.
report::PreparedReport AutoPromptReport(db::Database& db, const AutoPromptReportParams& p)
{
    using report::Align;
    using report::ElementKind;
    const bool wide = p.landscape;
    // The printable width in millimetres: A4's 210 or 297 less 20 for the margins. Right-hand
    // boxes are placed from it.
    const double width = wide ? 277 : 190;

    report::Report r;
    r.name = QStringLiteral("Auto Prompting Report");
    r.caption = QStringLiteral("Auto Prompt Report");
    r.previewZoom = 1.0;
    r.page.paper = report::Paper::A4;
    r.page.orientation = wide ? report::Orientation::Landscape : report::Orientation::Portrait;

    report::Band& h = r.pageHeader;
    h.height = 27;
    h.text(p.companyHeading, {0, 0, width, 6}, Align::Centre).name = rpText("company");
    // elements.last() is the text added just before, so this must stay directly after that call.
    h.elements.last().font.bold = true;
    h.text(QStringLiteral("AUTO PROMPTING REPORT"), {0, 7, width, 6}, Align::Centre).name = rpText("title");
    h.elements.last().font.bold = true;
    h.add(ElementKind::PrintDate, {0, 14, 25, 5}).name = rpText("printDate");
    h.add(ElementKind::PrintTime, {26, 14, 20, 5}).name = rpText("printTime");
    auto& page = h.add(ElementKind::PageOfPages, {width - 40, 14, 40, 5});
    page.text = QStringLiteral("Page %1 of %2");
    page.align = Align::Right;
    page.name = rpText("page");

    // Columns: employee, name, date, department, hire date (and company).
    const QList<double> x = wide ? QList<double>{0, 28, 98, 128, 178, 203, 277} : QList<double>{0, 25, 85, 113, 163, 190};
    // The date and hire date columns get no caption here, because theirs change with the group and
    // are computed in the group header.
    h.text(QStringLiteral("EMPLOYEE#"), {x[0], 21, x[1] - x[0], 5}).font.bold = true;
    h.text(QStringLiteral("NAME"), {x[1], 21, x[2] - x[1], 5}).font.bold = true;
    h.text(QStringLiteral("DEPARTMENT"), {x[3], 21, x[4] - x[3], 5}).font.bold = true;
    // Only the landscape list has a seventh edge, so x[6] may be read only when wide is set.
    if (wide)
        h.text(QStringLiteral("COMPANY"), {x[5], 21, x[6] - x[5], 5}).font.bold = true;
    // Column captions are recognised by their top of 21. The company and title texts, at 0 and 7,
    // keep the names given above. If the caption row moves, this number must move with it.
    for (report::Element& e : h.elements)
        if (e.kind == ElementKind::Text && e.rect.top() == 21)
            e.name = rpText("caption");
    h.add(ElementKind::Line, {0, 26.5, width, 0});

    // A new group begins where DESCR1 changes, which relies on the main query sorting by DESCR1
    // first; otherwise one heading would print several times.
    report::Group g;
    g.field = QStringLiteral("DESCR1");
    g.header.height = 12;
    auto& heading = g.header.field(QStringLiteral("DESCR1"), {0, 1, x[2], 5});
    heading.font.bold = true;
    heading.font.underline = true;
    heading.name = rpText("heading");
    auto& dateCaption = g.header.add(ElementKind::Computed, {x[2], 6, x[3] - x[2], 5});
    dateCaption.name = rpText("dateCaption");
    dateCaption.font.bold = true;
    // Demerit rows carry a total instead of a date, so the portrait layout captions the column to
    // match. Landscape uses the one caption for every heading.
    dateCaption.compute = [wide](const report::Row& row) {
        if (!wide && row.value(rpText("DESCR1")).asString().trimmed() == QLatin1String("DEMERIT POINT"))
            return QStringLiteral("POINT");
        return QStringLiteral("DATE");
    };
    auto& hireCaption = g.header.add(ElementKind::Computed, {x[4], 6, x[5] - x[4], 5});
    hireCaption.name = rpText("hireCaption");
    hireCaption.font.bold = true;
    // Landscape decides by whether the row has a DATE2, portrait by the rule being OTH 01. Only
    // the caption depends on this: the DATE2 field of the detail is printed in both layouts.
    hireCaption.compute = [wide](const report::Row& row) {
        if (wide)
            return row.value(rpText("DATE2")).isNull() ? QString() : QStringLiteral("Hired Date");
        return row.value(rpText("RPTTYPE")).asString().trimmed() == QLatin1String("OTH") &&
                       row.value(rpText("REPCODE")).asString().trimmed() == QLatin1String("01")
                   ? QStringLiteral("HIRED DATE")
                   : QString();
    };
    g.footer.height = 8;
    g.footer.text(QStringLiteral("Total Employee :"), {x[1], 1, 40, 5});
    auto& count = g.footer.add(ElementKind::Count, {x[1] + 40, 1, 20, 5});
    count.name = rpText("groupCount");
    // The list takes a copy, so the group is appended only once its header and footer are
    // complete.
    r.groups.append(g);

    r.detail.height = 5;
    r.detail.field(QStringLiteral("EMP_NO"), {x[0], 0, x[1] - x[0], 5}).name = rpText("EMP_NO");
    r.detail.field(QStringLiteral("EMP_NAME"), {x[1], 0, x[2] - x[1], 5}).name = rpText("EMP_NAME");
    auto& date = r.detail.add(ElementKind::Computed, {x[2], 0, x[3] - x[2], 5});
    // The column is named DATE1 but may show DESCRIPTION instead, as dateColumnText decides row by
    // row.
    date.compute = dateColumnText;
    date.name = rpText("DATE1");
    r.detail.field(QStringLiteral("DESCR3"), {x[3], 0, x[4] - x[3], 5}).name = rpText("DESCR3");
    r.detail.field(QStringLiteral("DATE2"), {x[4], 0, x[5] - x[4], 5}).name = rpText("DATE2");
    if (wide)
        r.detail.field(QStringLiteral("DESCR2"), {x[5], 0, x[6] - x[5], 5}).name = rpText("DESCR2");

    // The child-care submissions, in their own section.
    report::PreparedReport submissions;
    {
        // The braces end this query's scope; another q is declared later in the function. RID as
        // the last sort key keeps the order of equal names and dates stable.
        db::Query q(db, QStringLiteral("SELECT EMP_NO, EMP_NAME, DESCR1, DESCR2, DESCR3, DESCRIPTION, DATE1 FROM PROMPT "
                                       "WHERE USERID = :U AND REPCODE = :C ORDER BY EMP_NAME, DATE1, RID"));
        q.bind(QStringLiteral("U"), p.userId).bind(QStringLiteral("C"), rpText(kChildCareSubmissionCode));
        submissions.addRows(q);
    }
    // With the option set the submissions are printed nowhere, since the main query leaves their
    // code out as well. The emptiness test also protects the rows.first() below.
    if (!p.withoutChildCareLeave && !submissions.rows.isEmpty()) {
        auto sub = std::make_shared<report::Report>();
        sub->title.height = 12;
        // The section's heading is its rule's, the same on every row.
        const QString title = report::Row(submissions.fields, submissions.rows.first()).value(rpText("DESCR1")).asString();
        sub->title.text(title, {0, 2, x[2], 5}).name = rpText("childCareTitle");
        sub->title.elements.last().font.bold = true;
        sub->title.text(QStringLiteral("DATE"), {x[2], 7, x[3] - x[2], 5}).font.bold = true;
        sub->detail.height = 5;
        sub->detail.field(QStringLiteral("EMP_NO"), {x[0], 0, x[1] - x[0], 5}).name = rpText("childCareEmpNo");
        sub->detail.field(QStringLiteral("EMP_NAME"), {x[1], 0, x[2] - x[1], 5});
        // The day text gets 20 more than the date column and DESCR3 gives up the same 20, so its
        // right edge stays at x[4]. In portrait the text runs from 85 to 133 and DESCR3 from 133
        // to 163.
        sub->detail.field(QStringLiteral("DESCRIPTION"), {x[2], 0, x[3] - x[2] + 20, 5}).name = rpText("childCareDay");
        sub->detail.field(QStringLiteral("DESCR3"), {x[3] + 20, 0, x[4] - x[3] - 20, 5});
        if (wide)
            sub->detail.field(QStringLiteral("DESCR2"), {x[5], 0, x[6] - x[5], 5});
        sub->summary.height = 8;
        sub->summary.text(QStringLiteral("Total Records :"), {x[1], 1, 40, 5});
        sub->summary.add(ElementKind::Count, {x[1] + 40, 1, 20, 5}).name = rpText("childCareCount");
        r.summary.subReports.append({sub, heldRows(submissions)});
    }

    // Enhanced child-care leave used up in the month.
    if (!p.withoutChildCareLeave) {
        report::PreparedReport taken;
        // A row counts as used up when something was taken and nothing is left: 6 taken of 6 is
        // listed, 4 of 6 is not, nor is an entitlement of 0 with none taken. The join to EMPSERV
        // limits the list to employees entered there for this user, and the left join keeps leave
        // codes that have no description.
        db::Query q(db, QStringLiteral("SELECT L.EMPCODE AS EMP_NO, E.EMP_NAME, E.DEPARTMENT_CODE, E.COMPANY_CODE, L.LEAVE_CODE, "
                                       "C.[DESC] AS LEAVE_DESC, L.TXTOTAL, L.TXTAKE, L.TXBALANCE FROM EMP_LVTX L "
                                       "INNER JOIN EMPLOYEE E ON E.EMP_NO = L.EMPCODE "
                                       "INNER JOIN EMPSERV S ON S.EMP_NO = E.EMP_NO AND S.USERID = :U "
                                       "LEFT JOIN CODE C ON C.CATEGORY = 'LEA' AND C.CODE = L.LEAVE_CODE "
                                       "WHERE L.LEAVE_CODE IN ('EMATE', 'ECHILD', 'SPATE') AND L.TXBALANCE = 0 AND L.TXTAKE > 0 "
                                       "AND L.[YEAR] = :Y AND L.[MONTH] = :M ORDER BY L.LEAVE_CODE, E.EMP_NAME, L.RID"));
        // Year and month are bound as text, the month padded to two digits: 3 becomes "03".
        q.bind(QStringLiteral("U"), p.userId)
            .bind(QStringLiteral("Y"), QString::number(p.year))
            .bind(QStringLiteral("M"), QStringLiteral("%1").arg(p.month, 2, 10, QLatin1Char('0')));
        taken.addRows(q);
        if (!taken.rows.isEmpty()) {
            auto sub = std::make_shared<report::Report>();
            sub->title.height = 14;
            sub->title.text(QStringLiteral("Enhanced Child Care Leave taken Report"), {0, 2, width, 5}).name = rpText("leaveTakenTitle");
            sub->title.elements.last().font.bold = true;
            const QList<double> c{0, 25, 85, 130, 155, 180, 205};
            const char* caps[] = {"EMP_NO", "EMP_NAME", "LEAVE CODE", "Entitlement", "Ytd Taken", "Balance"};
            // Seven edges bound six columns, so c[i + 1] stays in range. The last three captions
            // are right-aligned to stand over their amounts.
            for (int i = 0; i < 6; ++i)
                sub->title.text(QString::fromLatin1(caps[i]), {c[i], 8, c[i + 1] - c[i], 5}, i >= 3 ? Align::Right : Align::Left)
                    .font.bold = true;
            sub->detail.height = 5;
            sub->detail.field(QStringLiteral("EMP_NO"), {c[0], 0, c[1] - c[0], 5}).name = rpText("leaveTakenEmpNo");
            sub->detail.field(QStringLiteral("EMP_NAME"), {c[1], 0, c[2] - c[1], 5});
            auto& leave = sub->detail.add(ElementKind::Computed, {c[2], 0, c[3] - c[2], 5});
            leave.name = rpText("leaveTakenCode");
            // Falls back to the bare code when the left join found no description.
            leave.compute = [](const report::Row& row) {
                const QString d = row.value(rpText("LEAVE_DESC")).asString();
                return d.isEmpty() ? row.value(rpText("LEAVE_CODE")).asString() : d;
            };
            const char* amounts[] = {"TXTOTAL", "TXTAKE", "TXBALANCE"};
            // The amounts start at the fourth column, hence the offset: TXTOTAL lies between c[3]
            // and c[4], TXBALANCE between c[5] and c[6].
            for (int i = 0; i < 3; ++i)
                sub->detail.field(QString::fromLatin1(amounts[i]), {c[3 + i], 0, c[4 + i] - c[3 + i], 5}, Align::Right, rpText("0.00"))
                    .name = QString::fromLatin1(amounts[i]);
            r.summary.subReports.append({sub, heldRows(taken)});
        }
    }

    report::PreparedReport out(r, {});
    // RPTTYPE and REPCODE are not printed but must stay selected, because the portrait hire date
    // caption reads them. The code filter is the reverse of the submissions query's, so no
    // reminder appears in both places.
    db::Query q(db, QStringLiteral("SELECT EMP_NO, EMP_NAME, RPTTYPE, REPCODE, DESCR1, DESCR2, DESCR3, DATE1, DATE2, DESCRIPTION "
                                   "FROM PROMPT WHERE USERID = :U AND REPCODE <> :C ORDER BY DESCR1, DATE1, EMP_NO, RID"));
    q.bind(QStringLiteral("U"), p.userId).bind(QStringLiteral("C"), rpText(kChildCareSubmissionCode));
    out.addRows(q);
    return out;
}

} // namespace velto::module
