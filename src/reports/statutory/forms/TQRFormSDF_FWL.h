#pragma once
// "FWL & SDF Report": the levy report's dialog. It stays open after each
// report, so that several reports can be run in turn.

#include "platform/report/report.h"
#include "reports/report_params.h"
#include "reports/statutory/levy_report.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports {

struct LevyFormHooks {
    // Shows the preview; empty: the preview window.
    std::function<void(const report::Document&)> showPreview;
    QString reportRoot;       // the PDF copy's folder root
    QDateTime printedAt;      // invalid: now
};

class TQRFormSDF_FWL : public QDialog {
    Q_OBJECT
public:
    TQRFormSDF_FWL(db::Database& db, ReportSession session, ui::Prompt& prompt, LevyFormHooks hooks,
                   QWidget* parent = nullptr);

    // "&Report": the report of the choices previewed, then filed as PDF.
    void ReportClick();

    LevyReportOptions options() const;
    const LevyReport& lastReport() const { return report_; }
    const report::Document& lastDocument() const { return document_; }
    const QString& pdfPath() const { return pdfPath_; }

private:
    db::Database& db_;
    ReportSession session_;
    ui::Prompt& prompt_;
    LevyFormHooks hooks_;
    LevyReport report_;
    report::Document document_;
    QString pdfPath_;
    QComboBox* wwDBComboBox1 = nullptr;
    QComboBox* wwDBComboBoxCPFSort = nullptr;
    QPushButton* BitBtnReport = nullptr;
    QPushButton* BitBtnClose = nullptr;
};

} // namespace velto::reports
