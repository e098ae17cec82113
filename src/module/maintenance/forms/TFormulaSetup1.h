#pragma once
// "Formula Setup": the formula of an allowance code of the year, checked
// and translated when saved, the help list of formula names, and the
// listing of the year's formula allowances. The rules are FormulaSetup's;
// the form moves values.

#include "module/maintenance/formula_setup.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velto::report {
struct Document;
}

namespace velto::module {

struct ModuleContext;

class TFormulaSetup1 : public QDialog {
    Q_OBJECT
public:
    using ShowPreview = std::function<void(const report::Document&)>;

    explicit TFormulaSetup1(ModuleContext& ctx, QWidget* parent = nullptr);

    FormulaSetup& service() { return service_; }
    const QString& yearText() const { return year_; }
    void setShowPreview(ShowPreview show) { showPreview_ = std::move(show); }

    // The code of the first look-up: its formula into the edit.
    void chooseCode(const QString& code);
    void save();
    void report();
    void appendHelpRow();

    QTableWidget* wwDBGrid1 = nullptr;            // the help list
    QGroupBox* GroupBox1 = nullptr;               // "Formula Code "
    QComboBox* wwDBLookupComboDlg1 = nullptr;     // the code whose formula is edited
    QLineEdit* wwDBEdit1 = nullptr;               // FORMULA_CODE
    QComboBox* wwDBLookupComboDlg2 = nullptr;     // codes to look up only
    QPushButton* BitBtn2 = nullptr;               // "&Save"
    QPushButton* BitBtn1 = nullptr;               // Close
    QPushButton* BitBtn3 = nullptr;               // "Report"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void reloadCodes();
    void reloadHelp();
    void helpEdited(int row, int column);

    ModuleContext& ctx_;
    QString year_;
    FormulaSetup service_;
    ShowPreview showPreview_;
    QString code_;
    bool filling_ = false;
};

} // namespace velto::module
