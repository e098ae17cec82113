#pragma once
// "CPF Adjustment Period": starts the CPF adjustment run over a range of
// years and shows its report. The run is payrun/cpf_adjustment_run.h.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::payrun {

class TFormInit;

class TFormPrdInit_cpf : public QDialog {
    Q_OBJECT
public:
    // progress: the progress window of the run (a dialog when null).
    TFormPrdInit_cpf(common::Session& session, ui::Prompt& prompt, ui::Progress* progress = nullptr,
                     QWidget* parent = nullptr);

    // "&Process": the run; the run window shows its lines.
    void BitBtn1Click();
    // "Report": the user's rows of the last run, previewed.
    void BitBtn2Click();
    // The run window's lines of the last run.
    const QStringList& runLines() const { return lines_; }

private:
    common::Session& session_;
    ui::Prompt& prompt_;
    ui::Progress* progress_;
    QStringList lines_;
    TFormInit* window_ = nullptr;
    QLineEdit* edtPeriod = nullptr;
    QLineEdit* edtEND = nullptr;
    QCheckBox* chk1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* chkCPFMAX = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

} // namespace velto::payrun
