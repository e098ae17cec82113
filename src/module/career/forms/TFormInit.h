#pragma once
// The run log window of the career import: the lines of a run in a memo
// and a button that closes the window.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace velto::module {

class TFormInit : public QDialog {
    Q_OBJECT
public:
    explicit TFormInit(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace velto::module
