#include "employee/query/forms/TFormCalendar.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace velto::employee {

TFormCalendar::TFormCalendar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormCalendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    Calendar1->setSelectedDate(QDate::currentDate());
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Calendar1);
    // A double-click (or Enter) on a day is the pick; moving between
    // months or closing the window is not.
    connect(Calendar1, &QCalendarWidget::activated, this, [this] {
        picked_ = true;
        accept();
    });
}

int TFormCalendar::exec()
{
    picked_ = false;
    return QDialog::exec();
}

QDate TFormCalendar::date() const { return Calendar1->selectedDate(); }

} // namespace velto::employee
