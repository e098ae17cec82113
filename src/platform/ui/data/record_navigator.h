#pragma once
// The record navigator: first, prior, next, last, new, edit, save, cancel
// and delete buttons that act on a RecordController and follow its state
// and the user's rights. Without the write right the buttons that change
// data are hidden; without the delete right the delete button is.

#include <QPushButton>
#include <QWidget>

namespace velto::ui {

class RecordController;

class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget* parent = nullptr);
    void setController(RecordController* c);
    // Yes/No warning asked before the delete button deletes; empty: none.
    void setDeleteQuestion(const QString& q) { deleteQuestion_ = q; }
    void updateState();

    QPushButton* firstButton() const { return first_; }
    QPushButton* priorButton() const { return prior_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* lastButton() const { return last_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* deleteButton() const { return delete_; }

private:
    QPushButton* make(const char* name, const QString& text);
    RecordController* c_ = nullptr;
    QString deleteQuestion_ = QStringLiteral("Delete record?");
    QPushButton *first_, *prior_, *next_, *last_, *new_, *edit_, *save_, *cancel_, *delete_;
};

} // namespace velto::ui
