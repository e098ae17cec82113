#pragma once
// "NSP Setup ": the year's NS pay settings (the pay kinds that take part and
// the daily-rate formula) and the allowance codes flagged for NS pay. The
// changes are kept until the form closes, when the user is asked whether
// to save them. The rules are NspSetup's; the form moves values.

#include "module/maintenance/formula_setup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormNSPsetup : public QDialog {
    Q_OBJECT
public:
    explicit TFormNSPsetup(ModuleContext& ctx, QWidget* parent = nullptr);

    NspSetup& service() { return service_; }
    const QString& yearText() const { return year_; }
    bool modified() const { return modified_; }

    QCheckBox* DBCheckBox1 = nullptr;     // "Overtime "
    QCheckBox* DBCheckBox2 = nullptr;     // "Shift"
    QCheckBox* DBCheckBox3 = nullptr;     // "Rest Day"
    QComboBox* wwDBComboBox1 = nullptr;   // "Formula "
    QTableWidget* wwDBGrid1 = nullptr;    // codes flagged for NS pay
    QPushButton* BitBtn1 = nullptr;       // Close

protected:
    void done(int result) override;

private:
    void FormShow();

    ModuleContext& ctx_;
    QString year_;
    NspSetup service_;
    bool modified_ = false;
    bool closing_ = false;
};

} // namespace velto::module
