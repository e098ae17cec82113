#pragma once
// The Prompt of the running program: real message boxes.

#include "platform/ui/prompt.h"

class QWidget;

namespace velto::ui {

// The program's prompt: message boxes on the active window.
class MessageBoxPrompt : public Prompt {
public:
    explicit MessageBoxPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    void info(const QString& text, const QString& caption) override;
    void warning(const QString& text, const QString& caption) override;
    void error(const QString& text, const QString& caption) override;
    bool confirm(const QString& text, const QString& caption) override;
    Button ask(const QString& text, const QList<Button>& buttons, Button defaultButton, Icon icon,
               const QString& caption) override;
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial,
                                   bool password) override;

private:
    QWidget* parent_;
};

} // namespace velto::ui
