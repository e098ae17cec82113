#pragma once
// The spreadsheet export dialog ("Report Dialog"): the caller names the
// template and the period range; the dialog offers the template's output
// file name and sort orders, and "&Preview" writes the workbook through
// the template and opens it.

#include "reports/export/export_template.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

struct ExportDialogOptions {
    QString templateId;
    QString firstPeriod, lastPeriod;
    ExportContext context;                            // the logon's values
    // Opens a written file in the spreadsheet program (empty: not opened).
    std::function<void(const QString& path)> openFile;
    // The save dialog: the chosen file or empty (empty: the Qt dialog).
    std::function<QString(const QString& proposed)> chooseFile;
};

class TFormExportDialog : public QDialog {
    Q_OBJECT
public:
    TFormExportDialog(db::Database& db, ui::Prompt& prompt, ui::Progress& progress, ExportDialogOptions options,
                      QWidget* parent = nullptr);

    void FormShow();
    void BitBtn4Click();      // "&Preview"
    void SpeedButton3Click(); // browse

    QString templateWorkbook() const { return templateWorkbook_; }
    int exports() const { return exports_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    db::Database& db_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    ExportDialogOptions o_;
    QString templateWorkbook_;
    int exports_ = 0;
    bool shown_ = false;
    QLineEdit* edit1_ = nullptr;
    QToolButton* speedButton3_ = nullptr;
    QComboBox* combo_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace velto::reports
