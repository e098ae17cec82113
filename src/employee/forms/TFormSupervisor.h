#pragma once
// "Update Approval Flows": a supervisor's successor takes his place for all
// employees or for those of the current employee query.

#include "employee/approval_flows.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
}

namespace velto::employee {

class TFormSupervisor : public QDialog {
    Q_OBJECT
public:
    // supervisors: the shared folder's database (SUPVRTBL).
    TFormSupervisor(common::Session& session, db::Database& supervisors, ui::Prompt& prompt, QWidget* parent = nullptr);

    // The two buttons; true when the update ran to its end.
    bool globalUpdate();
    bool queryUpdate();

    QComboBox* CurrentSupervisor = nullptr;
    QComboBox* ReplaceBy = nullptr;
    QPushButton* GlobalButton = nullptr;
    QPushButton* QueryButton = nullptr;
    QLabel* Status = nullptr;

private:
    common::Session& session_;
    ApprovalFlows service_;
    ui::Prompt& prompt_;
};

} // namespace velto::employee
