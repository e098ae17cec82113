#pragma once
// Every message and question the system shows goes through a Prompt, so that
// logic never opens a message box itself and tests can answer in its place.

#include <QList>
#include <QString>
#include <optional>

namespace velto::ui {

enum class Button { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore, All, YesToAll, NoToAll, Close, Help };
enum class Icon { None, Information, Warning, Error, Question };

QString buttonText(Button b);

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual void info(const QString& text, const QString& caption = QString()) = 0;
    virtual void warning(const QString& text, const QString& caption = QString()) = 0;
    virtual void error(const QString& text, const QString& caption = QString()) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirm(const QString& text, const QString& caption = QString()) = 0;
    // A question with the given buttons; returns the one chosen.
    virtual Button ask(const QString& text, const QList<Button>& buttons,
                       Button defaultButton = Button::None, Icon icon = Icon::Question,
                       const QString& caption = QString()) = 0;
    // A line of text; nullopt when cancelled. Password mode hides the typing.
    virtual std::optional<QString> askText(const QString& caption, const QString& label,
                                           const QString& initial = QString(), bool password = false) = 0;
};

// The prompt in use by the running program (the application installs a
// MessageBoxPrompt at start, a test a ScriptedPrompt). Code that receives a
// Prompt explicitly uses that one.
Prompt& prompt();
// Installs p (not owned) and returns the one it replaces.
Prompt* setPrompt(Prompt* p);

} // namespace velto::ui
