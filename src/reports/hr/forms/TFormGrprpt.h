#pragma once
// The gross rate pay checking report's form: given the login period and
// cycle by the menu command, it prints the report to the preview once and
// keeps the laid-out document it showed. It is never shown itself.

#include "platform/report/report.h"
#include "reports/hr/hr_report_context.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::reports {

class TFormGrprpt : public QWidget {
    Q_OBJECT
public:
    TFormGrprpt(db::Database& db, HrReportContext ctx, QWidget* parent = nullptr);

    void setPeriod(const QString& period, const QString& cycle);
    // Where the report goes (a test's); empty: the preview window.
    void setViewer(std::function<void(const report::Document&)> v) { viewer_ = std::move(v); }
    const std::optional<report::Document>& lastDocument() const { return last_; }

    void PrintReport();

private:
    db::Database& db_;
    HrReportContext ctx_;
    std::function<void(const report::Document&)> viewer_;
    std::optional<report::Document> last_;
};

} // namespace velto::reports
