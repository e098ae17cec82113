#pragma once
// "What to do with this query ?": make the closed query the session's
// employee query, or leave the current one.

#include <QDialog>

class QRadioButton;

namespace velto::employee {

class TFormQueryOp : public QDialog {
    Q_OBJECT
public:
    explicit TFormQueryOp(QWidget* parent = nullptr);
    bool useQuery() const;
    QRadioButton* UseQuery = nullptr;
    QRadioButton* KeepCurrent = nullptr;
};

} // namespace velto::employee
