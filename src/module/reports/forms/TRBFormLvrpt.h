#pragma once
// The leave report's form: never shown; PrintLeaveReport builds
// "ANNUAL/SICK/NPL/ABSENT LEAVE REPORT " (module/leave_summary.h) and
// hands it to the viewer.

#include "platform/report/report.h"

#include <QDialog>
#include <functional>

namespace velto::module {

struct ModuleContext;

class TRBFormLvrpt : public QDialog {
    Q_OBJECT
public:
    using Viewer = std::function<void(const report::Document&)>;
    explicit TRBFormLvrpt(ModuleContext& ctx, QWidget* parent = nullptr);

    void setPrinter(const QString& printerName, const QString& paperName);
    const QString& printerName() const { return printerName_; }

    // Builds the report and shows it through the viewer; an error is shown
    // as a message and nothing is printed.
    void PrintLeaveReport(const Viewer& view);

private:
    ModuleContext& ctx_;
    QString printerName_, paperName_ = QStringLiteral("A4");
};

} // namespace velto::module
