#pragma once
// Supervisor Setup Table: the shared supervisor list, filled by picking
// employees of any company. Built on the record controller.

#include "platform/ui/data/record_controller.h"
#include "setup/supervisor_setup.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QTableView;

namespace velto::common {
class Session;
}

namespace velto::ui {
class Prompt;
class RecordNavigator;
}

namespace velto::setup {

class TFormSupvrSetup : public QDialog {
    Q_OBJECT
public:
    // shared: the shared folder's database (SUPVRTBL); current: the company
    // whose employees are listed first.
    TFormSupvrSetup(db::Database& shared, db::Database& current, CompanyDirectory& companies, ui::Prompt& prompt,
                    const ui::RecordRights& rights, QWidget* parent = nullptr);
    ~TFormSupvrSetup() override;

    // Connects to the company and lists its employees.
    void selectCompany(const QString& code);
    void reloadEmployees();
    const QList<SupervisorCandidate>& employees() const { return employees_; }
    // Writes the employee (by number, of the list) into the row; false when
    // the row cannot be edited or the employee is not in the list.
    bool pickEmployee(int row, const QString& empNo);

    ui::RecordController& controller() { return *controller_; }

private:
    db::Database& current_;
    CompanyDirectory& companies_;
    ui::Prompt& prompt_;
    std::unique_ptr<db::Database> chosen_;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<ui::RecordController> controller_;
    QList<SupervisorCandidate> employees_;
    QComboBox* company_ = nullptr;
    QCheckBox* supervisorsOnly_ = nullptr;
    QTableView* grid_ = nullptr;
    ui::RecordNavigator* nav_ = nullptr;
};

// The rights of the "Supervisor Setup" command (menu key SupervisorSetup1).
ui::RecordRights SupervisorSetupRights(const common::Session& session);
// The main window's "Supervisor Setup" command: the form over the shared
// folder's database, modal, with the rights of the session's user.
void ShowSupervisorSetup(common::Session& session, db::Database& shared, CompanyDirectory& companies,
                         ui::Prompt& prompt, QWidget* parent = nullptr);

} // namespace velto::setup
