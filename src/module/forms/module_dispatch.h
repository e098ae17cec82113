#pragma once
// The module library's one command: the form code's row of the dispatch
// table, after the company's GL ID and date order are read.

#include "module/forms/module_openers.h"

#include <QString>
#include <vector>

namespace velto::module {

struct ModuleContext;

// One form code the library answers. `open` is empty for a code whose form
// is not in this library yet; `feature` names what it will open.
struct FormRow {
    const char* code;
    FormOpener open;
    const char* feature;
};

// Every form code, in the order the library compares them (exactly, case
// and all).
const std::vector<FormRow>& FormCodeTable();
// The row of the code; nullptr for a code the library does not know.
const FormRow* FindFormRow(const QString& code);

// The answer to a code the library does not know.
inline constexpr const char* UnknownFormCodeMessage = "Not yet implemented,p/s CONTACT BREVANIX";
// The answer to a known code whose form is still to come.
QString NotBuiltMessage(const QString& code, const char* feature);

// Opens the form of the code (unknown and not built: the message). A
// failure while the form is made or shown is shown as its message.
void DispatchFormCode(ModuleContext& ctx, const QString& formCode, const ShowForm& show);

// The command after the connection: the company's date order and GL ID
// (a failure there ends the command with its message), the GL ID's
// rewriting of the form code, the dispatch.
void RunModuleCommand(ModuleContext& ctx, const ShowForm& show);

} // namespace velto::module
