#pragma once
// "Confirm & hire Listing": the employees hired, confirmed and terminated
// within a range, from the user's own work rows. The rules are the
// date-listing service's; the dialog moves values.

#include "module/reminders/forms/TFormAuto.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;

namespace velto::module {

struct ModuleContext;

class TFormDate : public QDialog {
    Q_OBJECT
public:
    explicit TFormDate(ModuleContext& ctx, QWidget* parent = nullptr);

    void setViewer(ReportViewer view) { viewer_ = std::move(view); }

    // "&Preview": checks the range, fills the user's rows and prints them.
    void BitBtn2Click();

    QDateEdit* DateEdit1 = nullptr;      // "From Date"
    QDateEdit* DateEdit2 = nullptr;      // "To Date"
    QCheckBox* CheckBox1 = nullptr;      // "New Page for each Title Group ?"
    QPushButton* BitBtn2 = nullptr;      // "&Preview"
    QPushButton* BitBtn1 = nullptr;      // close

private:
    ModuleContext& ctx_;
    ReportViewer viewer_;
};

} // namespace velto::module
