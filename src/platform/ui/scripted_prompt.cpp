#include "platform/ui/scripted_prompt.h"

namespace velto::ui {

ScriptedPrompt::ScriptedPrompt() { previous_ = setPrompt(this); }

ScriptedPrompt::~ScriptedPrompt() { setPrompt(previous_); }

void ScriptedPrompt::answer(Button b, const QString& expectContains)
{
    answers_.push_back({b, expectContains});
}

void ScriptedPrompt::answerText(const std::optional<QString>& text, const QString& expectContains)
{
    answers_.push_back({text, expectContains});
}

QStringList ScriptedPrompt::texts() const
{
    QStringList r;
    for (const auto& s : shown_) r << s.text;
    return r;
}

bool ScriptedPrompt::wasShown(const QString& text) const
{
    for (const auto& s : shown_)
        if (s.text == text) return true;
    return false;
}

bool ScriptedPrompt::anyContains(const QString& part) const
{
    for (const auto& s : shown_)
        if (s.text.contains(part)) return true;
    return false;
}

QString ScriptedPrompt::last() const { return shown_.isEmpty() ? QString() : shown_.last().text; }

void ScriptedPrompt::info(const QString& text, const QString& caption) { shown_.append({Kind::Info, text, caption}); }
void ScriptedPrompt::warning(const QString& text, const QString& caption) { shown_.append({Kind::Warning, text, caption}); }
void ScriptedPrompt::error(const QString& text, const QString& caption) { shown_.append({Kind::Error, text, caption}); }

ScriptedPrompt::Answer ScriptedPrompt::take(Kind kind, const QString& text)
{
    if (answers_.empty())
        throw UnexpectedPrompt(QStringLiteral("Unexpected question: ") + text);
    Answer a = answers_.front();
    answers_.pop_front();
    if (!a.expect.isEmpty() && !text.contains(a.expect))
        throw UnexpectedPrompt(QStringLiteral("Question \"%1\" where \"%2\" was expected").arg(text, a.expect));
    const bool wantsText = kind == Kind::AskText;
    const bool isText = std::holds_alternative<std::optional<QString>>(a.value);
    if (wantsText != isText)
        throw UnexpectedPrompt(QStringLiteral("Answer of the wrong kind for: ") + text);
    return a;
}

bool ScriptedPrompt::confirm(const QString& text, const QString& caption)
{
    shown_.append({Kind::Confirm, text, caption});
    Button b = std::get<Button>(take(Kind::Confirm, text).value);
    if (b != Button::Yes && b != Button::No)
        throw UnexpectedPrompt(QStringLiteral("Yes/No question answered otherwise: ") + text);
    return b == Button::Yes;
}

Button ScriptedPrompt::ask(const QString& text, const QList<Button>& buttons, Button, Icon, const QString& caption)
{
    shown_.append({Kind::Ask, text, caption});
    Button b = std::get<Button>(take(Kind::Ask, text).value);
    if (!buttons.contains(b))
        throw UnexpectedPrompt(QStringLiteral("Answer %1 is not a button of: %2").arg(buttonText(b), text));
    return b;
}

std::optional<QString> ScriptedPrompt::askText(const QString& caption, const QString& label, const QString&, bool)
{
    shown_.append({Kind::AskText, label, caption});
    return std::get<std::optional<QString>>(take(Kind::AskText, label).value);
}

} // namespace velto::ui
