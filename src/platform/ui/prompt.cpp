#include "platform/ui/prompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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

QMessageBox::StandardButton toStd(Button b)
{
    switch (b) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::Abort: return QMessageBox::Abort;
    case Button::Retry: return QMessageBox::Retry;
    case Button::Ignore: return QMessageBox::Ignore;
    case Button::YesToAll: return QMessageBox::YesToAll;
    case Button::NoToAll: return QMessageBox::NoToAll;
    case Button::Close: return QMessageBox::Close;
    case Button::Help: return QMessageBox::Help;
    default: return QMessageBox::NoButton;
    }
}

QString appCaption(const QString& caption)
{
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

QWidget* parentOr(QWidget* p) { return p ? p : QApplication::activeWindow(); }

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

void MessageBoxPrompt::info(const QString& text, const QString& caption)
{
    QMessageBox::information(parentOr(parent_), appCaption(caption), text);
}

void MessageBoxPrompt::warning(const QString& text, const QString& caption)
{
    QMessageBox::warning(parentOr(parent_), appCaption(caption), text);
}

void MessageBoxPrompt::error(const QString& text, const QString& caption)
{
    QMessageBox::critical(parentOr(parent_), appCaption(caption), text);
}

bool MessageBoxPrompt::confirm(const QString& text, const QString& caption)
{
    return QMessageBox::question(parentOr(parent_), appCaption(caption), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

Button MessageBoxPrompt::ask(const QString& text, const QList<Button>& buttons, Button defaultButton,
                             Icon icon, const QString& caption)
{
    QMessageBox box(parentOr(parent_));
    box.setWindowTitle(appCaption(caption));
    box.setText(text);
    switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::None: break;
    }
    QList<std::pair<QAbstractButton*, Button>> map;
    for (Button b : buttons) {
        QAbstractButton* w = nullptr;
        if (b == Button::All)
            w = box.addButton(buttonText(b), QMessageBox::AcceptRole);
        else
            w = box.addButton(toStd(b));
        map.append({w, b});
        if (b == defaultButton) box.setDefaultButton(qobject_cast<QPushButton*>(w));
    }
    box.exec();
    for (auto& [w, b] : map)
        if (box.clickedButton() == w) return b;
    return buttons.contains(Button::Cancel) ? Button::Cancel : Button::None;
}

std::optional<QString> MessageBoxPrompt::askText(const QString& caption, const QString& label,
                                                 const QString& initial, bool password)
{
    bool ok = false;
    QString t = QInputDialog::getText(parentOr(parent_), appCaption(caption), label,
                                      password ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return t;
}

Prompt& prompt() { return *g_prompt; }

Prompt* setPrompt(Prompt* p)
{
    Prompt* old = g_prompt;
    g_prompt = p ? p : &g_null;
    return old == &g_null ? nullptr : old;
}

} // namespace velto::ui
