#include "reports/report_params.h"

namespace velto::reports {

QString RangeLastCode(const QString& to)
{
    // U+FFFF: above every character of the codes as QString compares them
    // (UTF-16 units) and as SQLite and PostgreSQL compare them (its UTF-8
    // bytes EF BF BF sort above every character a code is typed with).
    return to.trimmed().isEmpty() ? QString(QChar(0xFFFF)) : to;
}

QString CodeRange::last() const
{
    return RangeLastCode(to);
}

} // namespace velto::reports
