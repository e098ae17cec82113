#pragma once
// "MSO Checking Report" / "SRS Report Dialog": the file name of the
// checking workbook and, for SRS, its detail or summary form; "Generate "
// writes the workbook and opens it in the spreadsheet program. The dialog
// stays open for another run.

#include "reports/report_params.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports {

struct RetirementFormHooks {
    // The folder of the default file names (the settings' temp folder).
    QString outputFolder;
    // The folder of the SRS templates ("pivotDetail.xlsx", "pivotSummary.xlsx").
    QString templateFolder;
    // Asks for a file starting from the given name; an empty answer is a
    // cancel. Empty: the open-file dialog.
    std::function<QString(const QString& start)> browse;
    // Opens the written workbook; empty: the desktop's spreadsheet program.
    std::function<void(const QString& path)> openFile;
};

class TFormRep : public QDialog {
    Q_OBJECT
public:
    TFormRep(db::Database& db, ReportSession session, ui::Prompt& prompt, RetirementFormHooks hooks,
             QWidget* parent = nullptr);

    // "MSO" or "SRS"; any other kind makes "Generate " do nothing. The SRS
    // opener shows the detail/summary list and its caption.
    void setReportKind(const QString& kind);
    const QString& reportKind() const { return kind_; }

    void btnBrowseClick();
    void wwDBComboBox1Change(const QString& text);
    void btn2Click();

private:
    db::Database& db_;
    ReportSession session_;
    ui::Prompt& prompt_;
    RetirementFormHooks hooks_;
    QString kind_;
    QLineEdit* edtFilename = nullptr;
    QPushButton* btnBrowse = nullptr;
    QComboBox* wwDBComboBox1 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
};

} // namespace velto::reports
