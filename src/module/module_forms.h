#pragma once
// The module library's side of a call: the block read into plain values and
// the form codes the library answers.

#include "shell/modules/module_block.h"

#include <QString>

namespace velto::module {

struct ModuleRequest {
    QString formCode, option1, option2;
    QString userId, companyName, connectPath;
    QString employeeFilter, queryProfile, queryTitle, userEmployeeSql, hideWage, hideWageCondition, auditFlag;
    qint64 year = 0, month = 0, period = 0, cycle = 0, printerIndex = -1;
    bool viewOnly = false;
};

// Reads the block; returns the reason for refusing it (unknown version or
// size, null block), or an empty text.
QString ReadModuleBlock(const VeltoModuleBlock* block, const char* connectPath, ModuleRequest& out);

// Opens the library form of the request's form code. A form code the
// library does not offer is reported to the user and nothing opens.
void RunModuleForm(const ModuleRequest& request);

} // namespace velto::module
