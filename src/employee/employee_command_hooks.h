#pragma once
// What the employee form calls in other subsystems that are reached through
// the main window or built later: the approval configuration, the
// supervisor replacement, the module library, the code set-up and the
// quick menu. The program installs the implementation; a form without one
// (hooks null) offers none of these commands.

#include <QString>

class QWidget;

namespace velto::employee {

class EmployeeCommandHooks {
public:
    virtual ~EmployeeCommandHooks() = default;
    // The code set-up form of a category, opened on a missing code typed
    // into a lookup; true when the category holds the code afterwards.
    virtual bool addMissingCode(const QString& category, const QString& code, QWidget* parent) = 0;
    // The "Update Approval Flows" form (supervisor replacement).
    virtual void replaceSupervisor(QWidget* parent) = 0;
    // The approval-flow settings of one employee.
    virtual void editApprovalFlow(const QString& empNo, QWidget* parent) = 0;
    // A module library called through the main window (the library's name,
    // the option text).
    virtual void callModule(const QString& library, const QString& option, QWidget* parent) = 0;
    // A command of the main window by its name (the quick menu's items);
    // the employee number is remembered as the main window's last employee.
    virtual void runMainCommand(const QString& name, const QString& empNo) = 0;
};

} // namespace velto::employee
