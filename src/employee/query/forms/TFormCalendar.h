#pragma once
// "Calendar": a month calendar from which a date is picked by a
// double-click; closing it any other way picks nothing.

#include <QDate>
#include <QDialog>

class QCalendarWidget;

namespace velto::employee {

class TFormCalendar : public QDialog {
    Q_OBJECT
public:
    explicit TFormCalendar(QWidget* parent = nullptr);
    // Clears the picked flag, then shows the form modally.
    int exec() override;
    bool picked() const { return picked_; }
    QDate date() const;
    QCalendarWidget* Calendar1 = nullptr;

private:
    bool picked_ = false;
};

} // namespace velto::employee
