#pragma once
// "Claim Report Dialog": the claims of a range of claim dates to a
// spreadsheet ("Excel Report"), or one of the two entitlement summaries
// printed to the preview.

#include "claims/claim_context.h"
#include "platform/report/report.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::claims {

struct ClaimReportDialogOptions {
    QString defaultFile;                                       // the "Excel Filename#" proposed
    std::function<void(const QString&)> openFile;              // opens a written file (empty: not opened)
    std::function<void(const report::Document&)> viewer;       // shows a summary (empty: the preview window)
};

class TMediRep1 : public QDialog {
    Q_OBJECT
public:
    TMediRep1(const ClaimContext& ctx, ui::Prompt& prompt, ui::Progress& progress, ClaimReportDialogOptions options,
              QWidget* parent = nullptr);

    void BitBtn2Click();   // "&Generate"

private:
    ClaimContext ctx_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    ClaimReportDialogOptions o_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLineEdit* file_ = nullptr;
    QComboBox* option_ = nullptr;
};

} // namespace velto::claims
