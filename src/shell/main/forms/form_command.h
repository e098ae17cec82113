#pragma once
// The standard command of a menu item that opens a form.

#include "shell/main/command_table.h"

#include <QString>
#include <functional>
#include <memory>

class QDialog;

namespace velto::shell {

// The standard form command: create the form, hand values over (in the
// factory), apply the "W" and "D" rights of the rights key, write the audit
// line before the form is shown or after it closes, show it modally, and
// release it, also when it raises.
struct FormCommand {
    std::function<std::unique_ptr<QDialog>(CommandContext&)> create;
    QString rightsKey;                 // empty: no rights applied
    bool checkDelete = false;
    // Told the outcome of the rights checks (write allowed, delete allowed).
    std::function<void(QDialog&, bool, bool)> applyRights;
    QString auditText;                 // empty: no audit line
    bool auditBefore = false;
};
CommandHandler MakeFormCommand(FormCommand spec);

} // namespace velto::shell
