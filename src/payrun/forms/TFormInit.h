#pragma once
// "Payroll Initialization": the run window. A run sets its caption and adds
// one line per employee; the user reads the log and closes it.

#include "payrun/pay_run.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace velto::payrun {

class TFormInit : public QDialog, public RunWindow {
    Q_OBJECT
public:
    explicit TFormInit(QWidget* parent = nullptr);

    void setCaption(const QString& caption) override;
    void addLine(const QString& line) override;
    void clear() override;
    QStringList lines() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace velto::payrun
