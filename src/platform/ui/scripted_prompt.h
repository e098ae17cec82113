#pragma once
// A Prompt for tests: records every text shown and answers questions from a
// queue. A question with no queued answer throws UnexpectedPrompt, so the
// test that did not expect it fails.

#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QList>
#include <QString>
#include <deque>
#include <variant>

namespace velto::ui {

class UnexpectedPrompt : public velto::Error {
public:
    using Error::Error;
};

class ScriptedPrompt : public Prompt {
public:
    enum class Kind { Info, Warning, Error, Confirm, Ask, AskText };
    struct Shown {
        Kind kind;
        QString text;
        QString caption;
    };

    ScriptedPrompt();             // installs itself as prompt()
    ~ScriptedPrompt() override;   // puts the previous one back

    // Answers, used in order. An answer may carry an expected text part:
    // a question whose text does not contain it throws UnexpectedPrompt.
    void answer(Button b, const QString& expectContains = QString());
    void answerYes(const QString& expectContains = QString()) { answer(Button::Yes, expectContains); }
    void answerNo(const QString& expectContains = QString()) { answer(Button::No, expectContains); }
    void answerText(const std::optional<QString>& text, const QString& expectContains = QString());
    int pendingAnswers() const { return int(answers_.size()); }

    const QList<Shown>& shown() const { return shown_; }
    QStringList texts() const;                    // every text, in order
    bool wasShown(const QString& text) const;     // an exact text
    bool anyContains(const QString& part) const;
    QString last() const;                         // text of the last one
    void clear() { shown_.clear(); }

    void info(const QString& text, const QString& caption) override;
    void warning(const QString& text, const QString& caption) override;
    void error(const QString& text, const QString& caption) override;
    bool confirm(const QString& text, const QString& caption) override;
    Button ask(const QString& text, const QList<Button>& buttons, Button defaultButton, Icon icon,
               const QString& caption) override;
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial,
                                   bool password) override;

private:
    struct Answer {
        std::variant<Button, std::optional<QString>> value;
        QString expect;
    };
    Answer take(Kind kind, const QString& text);

    QList<Shown> shown_;
    std::deque<Answer> answers_;
    Prompt* previous_ = nullptr;
};

} // namespace velto::ui
