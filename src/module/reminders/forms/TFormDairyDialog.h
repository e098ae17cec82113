#pragma once
// "Quick Search Listing": the employees whose chosen date lies within a
// range (parts of either end may be left blank), by department. The query
// and the report are the date-listing service's; the dialog moves values.

#include "module/reminders/forms/TFormAuto.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::module {

struct ModuleContext;

class TFormDairyDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFormDairyDialog(ModuleContext& ctx, QWidget* parent = nullptr);

    void setViewer(ReportViewer view) { viewer_ = std::move(view); }

    // "OK": builds the listing and prints it; the dialog stays open.
    void BitBtn1Click();
    // The calendar buttons: an end with a blank part becomes today.
    void MaskEdit1ButtonClick();
    void MaskEdit2ButtonClick();

    QComboBox* ComboBox1 = nullptr;      // "Selection"
    QLineEdit* MaskEdit1 = nullptr;      // From
    QLineEdit* MaskEdit2 = nullptr;      // To
    QToolButton* MaskEdit1Button = nullptr;
    QToolButton* MaskEdit2Button = nullptr;
    QCheckBox* CheckBox1 = nullptr;      // "New page for each Department?"
    QPushButton* BitBtn1 = nullptr;      // "OK"
    QPushButton* BitBtn2 = nullptr;      // close

private:
    void FormShow();

    ModuleContext& ctx_;
    ReportViewer viewer_;
};

} // namespace velto::module
