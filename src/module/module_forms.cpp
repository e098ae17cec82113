#include "module/module_forms.h"

#include <QApplication>
#include <QMessageBox>

namespace velto::module {

namespace {
QString text(const char* p) { return p ? QString::fromUtf8(p) : QString(); }
}

QString ReadModuleBlock(const VeltoModuleBlock* b, const char* connectPath, ModuleRequest& r)
{
    if (!b)
        return QStringLiteral("No parameter block was passed.");
    if (b->version != VELTO_MODULE_BLOCK_VERSION || b->size != sizeof(VeltoModuleBlock))
        return QStringLiteral("Parameter block version %1 (size %2) is not supported.").arg(b->version).arg(b->size);
    r.formCode = text(b->formCode);
    r.option1 = text(b->option1);
    r.option2 = text(b->option2);
    r.userId = text(b->userId);
    r.companyName = text(b->companyName);
    r.connectPath = text(connectPath);
    r.employeeFilter = text(b->employeeFilter);
    r.queryProfile = text(b->queryProfile);
    r.queryTitle = text(b->queryTitle);
    r.userEmployeeSql = text(b->userEmployeeSql);
    r.hideWage = text(b->hideWage);
    r.hideWageCondition = text(b->hideWageCondition);
    r.auditFlag = text(b->auditFlag);
    r.year = b->year;
    r.month = b->month;
    r.period = b->period;
    r.cycle = b->cycle;
    r.printerIndex = b->printerIndex;
    r.viewOnly = b->viewOnly != 0;
    return {};
}

void RunModuleForm(const ModuleRequest& request)
{
    // The library's set-up and report forms are added here by form code as
    // they are built; until then every code is answered as not offered.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::information(nullptr, QStringLiteral("KIV8DLL1"),
                                 QStringLiteral("Form code %1 is not available in this module library.")
                                     .arg(request.formCode));
}

} // namespace velto::module
