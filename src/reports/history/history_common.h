#pragma once
// What the history and variance reports share: the employee conditions of
// the session that their queries append, the code descriptions of their
// headings, the standard page heading and the report fonts.

#include "reports/report_params.h"
#include "common/sql/sql_filter.h"
#include "platform/report/report.h"

#include <QHash>
#include <optional>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::reports::history {

// The access profile, the employee query (in company mode the query
// selection without its company clause) and the hide-wage condition of
// the session, joined with AND, as the history rows were selected.
common::SqlFilter EmployeeConditions(const ReportSession& session);

// `CODE` descriptions by category and code, read once.
class CodeDescriptions {
public:
    CodeDescriptions(db::Database& db, const QStringList& categories);
    // The description, or nothing when the code has no row.
    std::optional<QString> find(const QString& category, const QString& code) const;
    // code + open + description + close when found; the code alone otherwise.
    QString label(const QString& category, const QString& code, const QString& open, const QString& close) const;

private:
    QHash<QString, QString> desc_;   // category + '\x1f' + code
};

inline const report::Font kText{QStringLiteral("Arial"), 7.5};
inline const report::Font kTextBold{QStringLiteral("Arial"), 7.5, true};
inline const report::Font kHeading{QStringLiteral("Arial"), 11, true};

// The formatter of these reports: amounts by the element's format
// ("#,##0.00" when it has none), an empty amount as 0 in that format where
// the element has a format, dates dd/mm/yyyy.
QString HistoryText(const db::Value& v, const QString& format);

struct HeadingInput {
    double width = 194;
    QString company, title, subtitle, userId;
    bool showQuery = true;   // "Query : " line
    bool showUser = true;    // "Userid : " label
};
// Company name, title, "Query : " + subtitle, "Page : n of m", date and
// time, "Userid : " + user: the page heading's first 18 mm.
void AddPageHeading(report::Band& band, const HeadingInput& in);

// An element of the band: a text, or a value computed from the row.
report::Element& AddText(report::Band& b, const QString& text, QRectF rect, report::Align a = report::Align::Left,
                         const report::Font& f = kText, const QString& name = QString());
report::Element& AddComputed(report::Band& b, std::function<QString(const report::Row&)> fn, QRectF rect,
                             report::Align a = report::Align::Left, const report::Font& f = kText,
                             const QString& name = QString());

} // namespace velto::reports::history
