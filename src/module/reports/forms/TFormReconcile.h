#pragma once
// "Payroll Reconciliation": the layout choice and "&Preview". The
// reconciliation is BuildReconciliation's; the form moves values.

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

namespace velto::report {
struct Document;
}

namespace velto::module {

struct ModuleContext;

class TFormReconcile : public QDialog {
    Q_OBJECT
public:
    using ShowPreview = std::function<void(const report::Document&)>;

    explicit TFormReconcile(ModuleContext& ctx, QWidget* parent = nullptr);

    // The host's printer and its paper ("A4" or "Letter").
    void setPrinter(const QString& printerName, const QString& paperName);
    const QString& printerName() const { return printerName_; }
    const QString& paperName() const { return paperName_; }
    // The preview window when empty.
    void setShowPreview(ShowPreview show) { showPreview_ = std::move(show); }

    void BitBtn2Click();

    QComboBox* RadioGroup1 = nullptr;   // "Option"
    QPushButton* BitBtn2 = nullptr;     // "&Preview"
    QPushButton* btnClose = nullptr;

private:
    ModuleContext& ctx_;
    QString printerName_, paperName_;
    ShowPreview showPreview_;
};

} // namespace velto::module
