#pragma once
// A pay group's weekly working pattern and the generator that turns it into
// a working code per day ("F" full, "H" half, "O" off). The pay-group
// calendar and the employee calendar both walk their days through it.

#include <QDate>
#include <QHash>
#include <QString>

namespace velto::db {
class Record;
}

namespace velto::setup {

struct WorkPattern {
    // "MON_1" .. "SUN_4" -> working code.
    QHash<QString, QString> days;
    bool altWeekSame = false;   // IS_ALT_WEEK_SAME "T": Saturdays alternate SAT_1, SAT_2
    bool advanced = false;      // ADV_SETTING "T": four weeks instead of two

    QString day(const QString& weekday, int week) const;
    static WorkPattern fromRecord(const db::Record& hdr);
    // The pay-group columns of the pattern, "MON_1" .. "SUN_4".
    static QStringList columnNames();
};

// One run over consecutive days. The first day given is in week 1 whatever
// its weekday; a week runs Monday to Sunday and the week counter carries on
// across period boundaries.
class WorkingCalendarGenerator {
public:
    explicit WorkingCalendarGenerator(WorkPattern pattern);
    // The code of the day, advancing the state; days must come in order.
    QString next(QDate date);

private:
    WorkPattern p_;
    int week_ = 1;
    bool altToggle_ = false;
    bool rotation_ = false;
    int rotationPos_ = 1;
};

// Days worked per week derived from the pattern, as saving a pay group
// stores it: a typed figure other than the standard ones stays; the
// standard patterns give their fixed values; otherwise a zero becomes the
// cycle's average rounded to 2 decimals. Returns the value to store and
// whether it was the user's own figure.
struct DaysPerWeek {
    double value = 0;
    bool userFigure = false;
};
DaysPerWeek DeriveDaysPerWeek(const WorkPattern& p, double current);

} // namespace velto::setup
