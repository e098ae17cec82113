#pragma once
// "Approval Flow Dialog": an employee's approvers level by level, and
// "Global Approval Flow Update" that copies them to the employees of the
// current query.

#include "employee/approval_flows.h"
#include "platform/ui/prompt.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace velto::ui {
class Prompt;
}

namespace velto::common {
class Session;
}

namespace velto::employee {

class TFormApproval : public QDialog {
    Q_OBJECT
public:
    TFormApproval(common::Session& session, db::Database& supervisors, ui::Prompt& prompt, const QString& empNo,
                  const QString& module = QStringLiteral("Leave"), const QString& flow = QStringLiteral("leave"),
                  QWidget* parent = nullptr);

    void addRow();
    bool deleteCurrentRow();   // F4, asks first
    QList<ApprovalRow> gridRows() const;
    // "&Close": the rows stored; false keeps the dialog (the refusal shown).
    bool store();

    QTableWidget* Grid = nullptr;
    QPushButton* GlobalButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

private:
    void showRow(int r, const ApprovalRow& row);

    ApprovalFlows service_;
    ui::Prompt& prompt_;
    QString empNo_, module_, flow_;
    QHash<QString, QString> names_;
    common::Session& session_;
    db::Database& supervisors_;
};

class TFormGlobalApprovalFlow : public QDialog {
    Q_OBJECT
public:
    TFormGlobalApprovalFlow(common::Session& session, db::Database& supervisors, ui::Prompt& prompt,
                            QList<ApprovalRow> rows, QWidget* parent = nullptr);

    bool selectQuery();    // "1-> Select Query"
    bool confirmQuery();   // "2-> Confirm Query"
    bool processQuery();   // "3-> Process Query"

    QPushButton* SelectButton = nullptr;
    QPushButton* ConfirmButton = nullptr;
    QPushButton* ProcessButton = nullptr;
    QTableWidget* Employees = nullptr;
    QPlainTextEdit* Log = nullptr;

private:
    common::Session& session_;
    ApprovalFlows service_;
    ui::Prompt& prompt_;
    QList<ApprovalRow> rows_;
    QStringList listed_;
};

} // namespace velto::employee
