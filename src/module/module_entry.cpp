// Entries of the module library KIV8DLL1: the host loads the library for one
// command, calls DLLInitProc and DLLFmPayForm with the parameter block, and
// unloads it again.

#include "module/module_forms.h"
#include "shell/modules/module_block.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#if defined(_WIN32)
#define VELTO_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define VELTO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

VELTO_MODULE_EXPORT void DLLInitProc(void* /*application*/, void* /*screen*/)
{
    // The library shares the host's application object; nothing to adopt.
}

VELTO_MODULE_EXPORT void DLLFmPayForm(const VeltoModuleBlock* block, const char* connectPath)
{
    // Exceptions must not cross the library boundary: every failure is
    // reported here, as the library reports its own errors.
    try {
        velto::module::ModuleRequest request;
        const QString refusal = velto::module::ReadModuleBlock(block, connectPath, request);
        if (!refusal.isEmpty()) {
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                QMessageBox::critical(nullptr, QStringLiteral("KIV8DLL1"), refusal);
            return;
        }
        velto::module::RunModuleForm(request);
    } catch (const std::exception& e) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QMessageBox::critical(nullptr, QStringLiteral("KIV8DLL1"), QString::fromUtf8(e.what()));
    }
}
