#include "reports/history/history_common.h"

#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::reports::history {

common::SqlFilter EmployeeConditions(const ReportSession& s)
{
    common::SqlFilter f;
    f.append(s.filters.queryProfileFilter);
    f.append(common::HideWageFilter(s.user.hideWage, s.filters.hideWageCondition));
    const bool companyMode = s.multiCompanyMode && !s.period.selectedCompanyCode.isEmpty();
    f.append(companyMode ? s.querySelectionFilter : s.filters.employeeFilter);
    return f;
}

CodeDescriptions::CodeDescriptions(db::Database& db, const QStringList& categories)
{
    db::Query q(db, QStringLiteral("SELECT CATEGORY, CODE, [DESC] FROM CODE WHERE CATEGORY = :C"));
    for (const QString& c : categories) {
        q.bind(QStringLiteral("C"), c);
        for (q.open(); !q.eof(); q.next())
            desc_.insert(c + QChar(0x1f) + q.value(1).asString(), q.value(2).asString());
        q.close();
    }
}

std::optional<QString> CodeDescriptions::find(const QString& category, const QString& code) const
{
    auto it = desc_.constFind(category + QChar(0x1f) + code);
    if (it == desc_.constEnd()) return std::nullopt;
    return *it;
}

QString CodeDescriptions::label(const QString& category, const QString& code, const QString& open,
                                const QString& close) const
{
    const std::optional<QString> d = find(category, code);
    return d ? code + open + *d + close : code;
}

QString HistoryText(const db::Value& v, const QString& format)
{
    const QString pattern = format.isEmpty() ? QStringLiteral("#,##0.00") : format;
    switch (v.kind()) {
    case db::Value::Kind::Null:
        // An amount column without a value prints as zero; other fields blank.
        return format.isEmpty() ? QString() : common::formatMoney(pattern, Money());
    case db::Value::Kind::Int:
    case db::Value::Kind::Double:
    case db::Value::Kind::Money: return common::formatMoney(pattern, v.asMoney());
    case db::Value::Kind::Date:
        return v.asDate().isValid() ? common::formatDate(QStringLiteral("dd/mm/yyyy"), v.asDate()) : QString();
    default: return v.asString();
    }
}

report::Element& AddText(report::Band& b, const QString& text, QRectF rect, report::Align a, const report::Font& f,
                         const QString& name)
{
    report::Element& e = b.text(text, rect, a);
    e.font = f;
    e.name = name;
    return e;
}

report::Element& AddComputed(report::Band& b, std::function<QString(const report::Row&)> fn, QRectF rect,
                             report::Align a, const report::Font& f, const QString& name)
{
    report::Element& e = b.add(report::ElementKind::Computed, rect);
    e.compute = std::move(fn);
    e.align = a;
    e.font = f;
    e.name = name;
    return e;
}

void AddPageHeading(report::Band& h, const HeadingInput& in)
{
    const double W = in.width;
    AddText(h, in.company, {0, 0, W - 62, 6}, report::Align::Left, kHeading, QStringLiteral("company"));
    AddText(h, in.title, {0, 6, W - 62, 5}, report::Align::Left, kTextBold, QStringLiteral("title"));
    if (in.showQuery)
        AddText(h, QStringLiteral("Query : ") + in.subtitle, {0, 11, W - 62, 4}, report::Align::Left, kText,
                QStringLiteral("query"));
    report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 60, 0, 60, 4});
    pg.text = QStringLiteral("Page : %1 of %2");
    pg.font = kText;
    pg.align = report::Align::Right;
    pg.name = QStringLiteral("page");
    report::Element& d = h.add(report::ElementKind::PrintDate, {W - 60, 4, 32, 4});
    d.font = kText;
    d.getText = [](const report::Row&, const QString& t) { return QStringLiteral("Date : ") + t; };
    report::Element& t = h.add(report::ElementKind::PrintTime, {W - 28, 4, 28, 4});
    t.font = kText;
    t.align = report::Align::Right;
    t.format = QStringLiteral("hh:nn:ss");
    if (in.showUser)
        AddText(h, QStringLiteral("Userid : ") + in.userId, {W - 60, 8, 60, 4}, report::Align::Right, kText,
                QStringLiteral("user"));
}

} // namespace velto::reports::history
