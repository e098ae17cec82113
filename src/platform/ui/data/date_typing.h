#pragma once
// Typing a date into an empty date edit. A bound date edit shows its empty
// date (its minimum) blank, and a QDateEdit edits the sections of a date it
// shows: a blank one takes no typed digits. While the edit is blank, the
// keys typed are gathered as text in the edit and read in the edit's
// display format when the user presses Enter or leaves the edit; a text
// that is no date is refused and the edit shows blank again.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QDateEdit;
class QLineEdit;
class QValidator;

namespace velto::ui {

class EmptyDateTyping : public QObject {
public:
    // Installs the typing on the edit (the edit owns it). refused is told
    // a typed text that does not read as a date.
    static EmptyDateTyping* install(QDateEdit* edit, std::function<void(const QString&)> refused);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // True while the user is typing into the blank edit.
    bool typing() const { return typing_; }

private:
    EmptyDateTyping(QDateEdit* edit, std::function<void(const QString&)> refused);
    bool blank() const;
    void showTyped();
    // Reads what was typed; false when it was refused.
    bool finish();
    void drop();

    QDateEdit* edit_;
    QLineEdit* line_;
    std::function<void(const QString&)> refused_;
    QString typed_;
    QPointer<const QValidator> validator_;
    bool typing_ = false;
};

} // namespace velto::ui
