#pragma once
// "Company Code Setup" and its variants by type: the PAYPARA2 rows of one
// kind of code in a grid, with the address and the pay-advice lines of the
// current row on their own pages. The rules are CompanyCodes'; the form
// moves values.

#include "module/maintenance/company_codes.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormCo : public QDialog {
    Q_OBJECT
public:
    // mayWrite: the rows may be changed (the write right on "CompanySetup1").
    TFormCo(ModuleContext& ctx, bool mayWrite, QWidget* parent = nullptr);

    // The option text: "PHIL" shows the e-mail and the Philippine columns.
    void ApplyOptionColumns(const QString& option);
    void setType(const QString& type);
    const QString& type() const { return type_; }
    // FormShow: the caption, the codes and the rows of the type.
    void FormShow();
    CompanyCodes* service() { return service_.get(); }

    // F4: the current row deleted after "Are you sure to delete this code ?".
    void deleteCurrentRow();

    QTabWidget* PageControl1 = nullptr;
    QTableWidget* wwDBGrid1 = nullptr;
    QHash<QString, QLineEdit*> edits;   // address and message edits, by field
    QLabel* LabelEmail = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A cell being edited: "Save record ?", Yes keeps it, No drops it.
    void done(int result) override;

private:
    void reload();
    void cellEdited(int row, int column);
    void rowChanged();
    void editFinished(const QString& field);
    int columnOf(const QString& field) const;

    ModuleContext& ctx_;
    bool write_ = false;
    bool phil_ = false;
    QString type_;
    std::unique_ptr<CompanyCodes> service_;
    QList<CompanyCodeRow> rows_;
    QWidget* messagePage_ = nullptr;
    bool filling_ = false;
};

} // namespace velto::module
