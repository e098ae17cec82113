/*
 * Shows the program's messages and questions as modal Qt boxes. Each call settles its parent and
 * caption through the two helpers below, then blocks until the user answers. The fixed questions
 * use Qt's ready-made boxes, while ask() builds its own to offer a free choice of buttons.
 */
#include "platform/ui/message_box_prompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace velto::ui {

namespace {

// Button::All has no case because ask() adds that button itself, by its text.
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

// Looked up at every call, so without a fixed parent the box belongs to whichever window is active
// at that moment.
QWidget* parentOr(QWidget* p) { return p ? p : QApplication::activeWindow(); }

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

// Yes is the default button, so Enter confirms. Any result other than Yes counts as a refusal.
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
    // Remembers which Button each widget stands for, since a button added by text has no standard
    // code to translate back.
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
    // Reached when the clicked button is none of those in the map. The answer is Cancel only if
    // the caller offered it, so callers that did not must be ready for None.
    return buttons.contains(Button::Cancel) ? Button::Cancel : Button::None;
}

std::optional<QString> MessageBoxPrompt::askText(const QString& caption, const QString& label,
                                                 const QString& initial, bool password)
{
    bool ok = false;
    QString t = QInputDialog::getText(parentOr(parent_), appCaption(caption), label,
                                      password ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    // Cancelling gives nullopt, which keeps it apart from an empty text that was accepted with OK.
    if (!ok) return std::nullopt;
    return t;
}

} // namespace velto::ui
