#pragma once
// "Audit Trial": the field-change audit report for a range of users, dates
// and employees, one kind of change at a time, or the user-profile report.
// A thin view over FieldChangeAudit.

#include "shell/audit/field_change_audit.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;

namespace velto::ui {
class Prompt;
}

namespace velto::common {
class Session;
}

namespace velto::shell {

struct AuditReportScreenOptions {
    bool userProfileMode = false;      // "PASSWORD" mode
    QString consoleReportSetting;      // CUSTOM CONSOLEREPORT/CONSOLEREPORT
    QString companyWindowName;
    QDate today;                       // invalid: the current date
};

class TFormAudit : public QDialog {
    Q_OBJECT
public:
    TFormAudit(db::Database& db, const common::Session& session, ui::Prompt& prompt, ui::Progress& progress,
               AuditReportScreenOptions options, QWidget* parent = nullptr);

    std::function<void(const report::Document&)> showReport;   // default: the preview window
    FieldChangeAuditParams params() const;
    void previewReport();

private:
    void optionChanged();

    const common::Session& session_;
    ui::Prompt& prompt_;
    AuditReportScreenOptions options_;
    FieldChangeAudit audit_;
    QList<AuditOption> optionList_;
    QDateEdit* dateFrom_ = nullptr;
    QDateEdit* dateTo_ = nullptr;
    QComboBox* fromUser_ = nullptr;
    QComboBox* toUser_ = nullptr;
    QComboBox* fromEmp_ = nullptr;
    QComboBox* toEmp_ = nullptr;
    QLabel* labelFromEmp_ = nullptr;
    QLabel* labelToEmp_ = nullptr;
    QComboBox* option_ = nullptr;
    QLabel* labelOption_ = nullptr;
};

} // namespace velto::shell
