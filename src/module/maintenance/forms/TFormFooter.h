#pragma once
// "Report Footer 's Messages": the text printed in the reports' footers.

#include "module/maintenance/maintenance_forms.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace velto::module {

struct ModuleContext;

class TFormFooter : public QDialog {
    Q_OBJECT
public:
    // mayWrite: the message may be changed; without it, it is only shown.
    TFormFooter(ModuleContext& ctx, bool mayWrite, QWidget* parent = nullptr);

    ReportFooter& service() { return service_; }

    QPlainTextEdit* DBMemo1 = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void done(int result) override;

private:
    ModuleContext& ctx_;
    ReportFooter service_;
};

} // namespace velto::module
