#include "program_main.h"
#include "program_start.h"

#include "common/forms/form_sizes_file.h"
#include "common/session/settings_file.h"
#include "platform/ui/message_box_prompt.h"
#include "platform/memory_tuning.h"
#include "platform/ui/prompt.h"
#include "shell/company/single_instance.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// An error that reaches the event loop is shown and the program goes on.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const velto::Error& e) {
            velto::ui::prompt().error(e.message());
        } catch (const std::exception& e) {
            velto::ui::prompt().error(QString::fromUtf8(e.what()));
        }
        return false;
    }
};

} // namespace

int velto::app::RunProgram(int argc, char** argv, const editions::Edition& edition)
{
    velto::platform::tuneAllocatorForThreads();
    Application app(argc, argv);
    app.setApplicationName(QLatin1String(velto::shell::ApplicationTitle));
    app.setApplicationDisplayName(QLatin1String(velto::shell::ApplicationTitle));

    velto::ui::MessageBoxPrompt prompt;
    velto::ui::setPrompt(&prompt);

    const QString programFolder = QCoreApplication::applicationDirPath();
    velto::common::setSettings(velto::common::SettingsFile::load(programFolder));
    const velto::common::SettingsFile& settings = velto::common::settings();
    // Every window opens readable and at the size its user last gave it.
    velto::common::FormSizesFile formSizes(settings.path());
    velto::ui::ReadableForms readableForms(&formSizes);
    app.installEventFilter(&readableForms);

    velto::shell::SingleInstance instance(QFileInfo(settings.path()).absoluteFilePath() + QLatin1Char('|') +
                                          settings.dataFolder);
    if (!instance.claim(velto::shell::SingleInstance::currentDisplay(QGuiApplication::platformName()))) {
        prompt.warning(velto::shell::AlreadyRunningMessage(instance.runningDisplay()), QString());
        return 0;
    }

    velto::app::ProgramWindows windows(settings, programFolder, prompt, edition);
    auto& window = windows.companyWindow();
    QObject::connect(&instance, &velto::shell::SingleInstance::activationRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.show();
    return app.exec();
}
