#pragma once
// "Audit Trail Dialog": the action lines of the audit trail with their field
// rows, the report, the workbook export and, once the day's code has been
// typed (F10), the purge. A thin view over ActionAuditTrail.

#include "shell/audit/action_audit_trail.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

namespace velto::common {
class Session;
}

namespace velto::shell {

struct AuditTrailScreenOptions {
    bool auditSetting = false;       // CUSTOM AUDIT/AUDIT "YES": order choice and export
    QString purgeWord;               // the installation's purge word
    QString guardMenuKey;            // the menu key of the command that opens the screen
    QDate today;                     // invalid: the current date
};

class TFormAudit2 : public QDialog {
    Q_OBJECT
public:
    TFormAudit2(db::Database& db, const common::Session& session, ui::Prompt& prompt, AuditTrailScreenOptions options,
                QWidget* parent = nullptr);

    // Shows the report (default: the preview window).
    std::function<void(const report::Document&)> showReport;
    // Asks for the workbook file; empty: cancelled.
    std::function<QString()> askExportFile;

    void applySelection();
    void authorise();            // F10
    ActionAuditParams params() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void run(const std::function<void()>& action);
    void showDetails();
    void checkIdRange();

    db::Database& db_;
    const common::Session& session_;
    ui::Prompt& prompt_;
    AuditTrailScreenOptions options_;
    ActionAuditTrail trail_;
    QList<ActionLine> lines_;

    QDateEdit* dateFrom_ = nullptr;
    QDateEdit* dateTo_ = nullptr;
    QComboBox* fromId_ = nullptr;
    QComboBox* toId_ = nullptr;
    QComboBox* fromEmp_ = nullptr;
    QComboBox* toEmp_ = nullptr;
    QCheckBox* byEmployee_ = nullptr;
    QCheckBox* excludeLogin_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QTableWidget* details_ = nullptr;
    QComboBox* orderBy_ = nullptr;
    QCheckBox* exportXls_ = nullptr;
    QPushButton* clearAudit_ = nullptr;
};

} // namespace velto::shell
