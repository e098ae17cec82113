// Entries of the module library KIV8DLL1: the host loads the library for one
// command, calls DLLInitProc and DLLFmPayForm with the parameter block, and
// unloads it again.

#include "module/forms/library_form_tools.h"
#include "module/forms/module_call.h"
#include "module/module_request.h"
#include "platform/ui/message_box_prompt.h"
#include "platform/ui/prompt.h"
#include "shell/modules/module_block.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#if defined(_WIN32)
#define VELTO_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define VELTO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

VELTO_MODULE_EXPORT void DLLInitProc(void* /*application*/, void* /*screen*/)
{
    // The library shares the host's application object, icon included.
}

VELTO_MODULE_EXPORT void DLLFmPayForm(const VeltoModuleBlock* block, const char* connectPath)
{
    // Exceptions must not cross the library boundary: every failure is
    // reported here, as the library reports its own errors.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    try {
        velto::module::ModuleRequest request;
        const QString refusal = velto::module::ReadModuleBlock(block, connectPath, request);
        if (!refusal.isEmpty()) {
            QMessageBox::critical(nullptr, QStringLiteral("KIV8DLL1"), refusal);
            return;
        }
        // The library's windows are modal to the host's window.
        QWidget* host = request.windowHandle ? QWidget::find(WId(request.windowHandle)) : nullptr;
        velto::ui::MessageBoxPrompt prompt(host);
        // The report views tell an empty report ("No record found") through
        // the process's prompt: inside the library that is its message box,
        // not the silent one the library starts with.
        struct PromptScope {
            velto::ui::Prompt* previous;
            ~PromptScope() { velto::ui::setPrompt(previous); }
        } scope{velto::ui::setPrompt(&prompt)};
        velto::module::RunModuleCall(request, QCoreApplication::applicationDirPath(), prompt,
                                     [](QDialog& form) { velto::module::ShowModal(form); });
        // Forms let go with deleteLater go now, while the library is loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("KIV8DLL1"), QString::fromUtf8(e.what()));
    }
}
