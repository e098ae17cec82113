#include "platform/ui/data/date_typing.h"

#include "platform/ui/grid_column.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

namespace velto::ui {

EmptyDateTyping* EmptyDateTyping::install(QDateEdit* edit, std::function<void(const QString&)> refused)
{
    auto* t = new EmptyDateTyping(edit, std::move(refused));
    edit->installEventFilter(t);
    if (t->line_) t->line_->installEventFilter(t);
    return t;
}

EmptyDateTyping::EmptyDateTyping(QDateEdit* edit, std::function<void(const QString&)> refused)
    : QObject(edit), edit_(edit), line_(edit->findChild<QLineEdit*>()), refused_(std::move(refused))
{
}

bool EmptyDateTyping::blank() const { return edit_->date() == edit_->minimumDate(); }

void EmptyDateTyping::showTyped()
{
    if (!line_) return;
    // The edit's validator reads a partial text as a date and rewrites it;
    // it is set aside while the user types and back once the typing ends.
    if (typing_ && line_->validator()) {
        validator_ = line_->validator();
        line_->setValidator(nullptr);
    } else if (!typing_ && validator_) {
        line_->setValidator(validator_);
        validator_ = nullptr;
    }
    // The edit's own reading of its text stays out of the way until the
    // typing is finished.
    const QSignalBlocker block(line_);
    line_->setText(typed_.isEmpty() ? edit_->specialValueText() : typed_);
    line_->setCursorPosition(int(line_->text().size()));
}

void EmptyDateTyping::drop()
{
    typing_ = false;
    typed_.clear();
    showTyped();
}

bool EmptyDateTyping::finish()
{
    const QString text = typed_.trimmed();
    drop();
    if (text.isEmpty()) return true;
    const QDate d = readTypedDate(text, edit_->displayFormat());
    if (!d.isValid() || d <= edit_->minimumDate() || d > edit_->maximumDate()) {
        if (refused_) refused_(text);
        return false;
    }
    edit_->setDate(d);
    return true;
}

bool EmptyDateTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ && watched != line_) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (!typing_) {
            const QString t = k->text();
            const bool printable = !t.isEmpty() && t.at(0).isPrint()
                                   && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (!printable || !blank() || edit_->isReadOnly() || !edit_->isEnabled()) return false;
            typing_ = true;
            typed_ = t;
            showTyped();
            return true;
        }
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A date taken: the edit and the dialog see the key as well; a
            // refused text is the end of it.
            return !finish();
        case Qt::Key_Escape:
            drop();
            return true;
        case Qt::Key_Backspace:
            typed_.chop(1);
            showTyped();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            finish();
            return false;
        default:
            break;
        }
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).isPrint()) {
            typed_ += t;
            showTyped();
        }
        return true;
    }
    case QEvent::KeyRelease:
        return typing_;
    case QEvent::FocusOut: {
        // Another window or a popup taking the focus for a while is not the
        // user leaving the field.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (typing_ && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) finish();
        return false;
    }
    default:
        return false;
    }
}

} // namespace velto::ui

