#pragma once
// The main window's "Initialize New Year": the roll-over form over the
// session's company, its reports shown in the preview and archived.

#include "common/commands/forms/command_table.h"
#include "newyear/new_year_rollover.h"

#include <functional>

class QWidget;

namespace velto::common {
class Session;
}
namespace velto::report {
struct Document;
}

namespace velto::newyear {

void RegisterNewYearCommands(shell::CommandTable& commands);

// The roll-over's context from the session: the write right on the leave
// set-up, the employee conditions and the report heading.
NewYearContext NewYearContextOf(common::Session& s);

// The year-end reports laid out, shown (by default in the preview) and
// copied as PDF under the report root's folder of the company and period
// when the root exists.
class NewYearReportViewer : public NewYearReportOutput {
public:
    using Show = std::function<void(const report::Document&)>;
    NewYearReportViewer(QString reportRoot, QString company, QString period, QWidget* parent, Show show = {});
    void show(const report::PreparedReport& report, const QString& archiveName) override;
    // The PDF copies written, in order.
    const QStringList& archived() const { return archived_; }

private:
    QString root_, company_, period_;
    QWidget* parent_;
    Show show_;
    QStringList archived_;
};

} // namespace velto::newyear
