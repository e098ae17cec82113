#pragma once
// "NSP Report Dialog Ver 9.02": the range of employees whose NS make-up pay
// of the login month is previewed. The figures are NsMakeUpPayReport's;
// the form moves the two numbers and shows the report.

#include "module/reports/ns_makeup_report.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

namespace velto::report {
struct Document;
}

namespace velto::module {

struct ModuleContext;

class TFormNSPNEW : public QDialog {
    Q_OBJECT
public:
    using ShowPreview = std::function<void(const report::Document&)>;

    explicit TFormNSPNEW(ModuleContext& ctx, QWidget* parent = nullptr);

    NsMakeUpPayReport& service() { return service_; }
    // The report's preview (the preview window, maximised, when empty).
    void setShowPreview(ShowPreview show) { showPreview_ = std::move(show); }
    void preview();

    QComboBox* wwDBLookupCombo1 = nullptr;   // "From Employee "
    QComboBox* wwDBLookupCombo2 = nullptr;   // "To Employee"
    QPushButton* BitBtn2 = nullptr;          // "&Preview"
    QPushButton* BitBtn1 = nullptr;          // Close

private:
    void FormShow();

    ModuleContext& ctx_;
    NsMakeUpPayReport service_;
    ShowPreview showPreview_;
};

} // namespace velto::module
