#pragma once
// "Panel 's Doctor": the panel clinics of the employee chosen at the top,
// in a grid, and the listing of every employee's clinics. The rules are
// PanelDoctors'; the form moves values.

#include "module/forms/module_openers.h"
#include "module/maintenance/panel_doctors.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace velto::report {
struct Document;
}

namespace velto::module {

struct ModuleContext;

class TFormPanel : public QDialog {
    Q_OBJECT
public:
    using ShowPreview = std::function<void(const report::Document&)>;

    // mayWrite: the panel table may be changed (the write right on
    // "Panel1"); without it the rows are only shown.
    TFormPanel(ModuleContext& ctx, bool mayWrite, QWidget* parent = nullptr);

    PanelDoctors& service() { return service_; }
    // How the code maintenance for a typed clinic is shown (modally when
    // empty), and the listing's preview (the preview window when empty).
    void setCodeFormShow(ShowForm show) { codeFormShow_ = std::move(show); }
    void setShowPreview(ShowPreview show) { showPreview_ = std::move(show); }

    const QString& periodText() const { return period_; }
    const QString& yearText() const { return year_; }
    QString currentEmployee() const { return empNo_; }
    // Stands on the employee (of the year's list); false when he is not in it.
    bool chooseEmployee(const QString& empNo);

    // The grid's actions: a row added (Insert, double click), the current
    // row deleted after the question (F4, right mouse button).
    void appendRow();
    void deleteCurrentRow(const QString& question);
    void preview();

    QComboBox* wwDBLookupComboDlg2 = nullptr;   // "Employee #"
    QComboBox* wwDBLookupComboDlg1 = nullptr;   // "Name"
    QTableWidget* wwDBGrid1 = nullptr;
    QPushButton* Button1 = nullptr;             // "&Preview"
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void reloadEmployees();
    void reloadRows();
    void codeEdited(int row, int column);
    void numberTyped();
    void nameTyped();
    void commitEditor();

    ModuleContext& ctx_;
    PanelDoctors service_;
    ShowForm codeFormShow_;
    ShowPreview showPreview_;
    QString period_, year_;
    QString empNo_;
    QList<LibraryEmployee> byNumber_, byName_;
    bool filling_ = false;
};

} // namespace velto::module
