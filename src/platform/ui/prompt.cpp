#include "platform/ui/prompt.h"

namespace velto::ui {

QString buttonText(Button b)
{
    switch (b) {
    case Button::None: return QString();
    case Button::Ok: return QStringLiteral("OK");
    case Button::Cancel: return QStringLiteral("Cancel");
    case Button::Yes: return QStringLiteral("Yes");
    case Button::No: return QStringLiteral("No");
    case Button::Abort: return QStringLiteral("Abort");
    case Button::Retry: return QStringLiteral("Retry");
    case Button::Ignore: return QStringLiteral("Ignore");
    case Button::All: return QStringLiteral("All");
    case Button::YesToAll: return QStringLiteral("Yes to All");
    case Button::NoToAll: return QStringLiteral("No to All");
    case Button::Close: return QStringLiteral("Close");
    case Button::Help: return QStringLiteral("Help");
    }
    return QString();
}

namespace {

class NullPrompt : public Prompt {
public:
    void info(const QString&, const QString&) override {}
    void warning(const QString&, const QString&) override {}
    void error(const QString&, const QString&) override {}
    bool confirm(const QString&, const QString&) override { return false; }
    Button ask(const QString&, const QList<Button>&, Button d, Icon, const QString&) override { return d; }
    std::optional<QString> askText(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};

NullPrompt g_null;
Prompt* g_prompt = &g_null;

} // namespace

Prompt& prompt() { return *g_prompt; }

Prompt* setPrompt(Prompt* p)
{
    Prompt* old = g_prompt;
    g_prompt = p ? p : &g_null;
    return old == &g_null ? nullptr : old;
}

} // namespace velto::ui
