#include "leave/leave_setup.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/prompt.h"

#include <QDate>

namespace velto::common {

namespace {

QString leaveCodeColumn(db::Database& db, const QString& category, const QString& code, const QString& column)
{
    db::Query q(db, QStringLiteral("SELECT %1 FROM CODE WHERE CATEGORY = :CATEGORY AND CODE = :CODE").arg(column));
    q.bind(QStringLiteral("CATEGORY"), category);
    q.bind(QStringLiteral("CODE"), code);
    q.open();
    return q.eof() ? QString() : q.text(column);
}

QDate leavePeriodFirstDay(const QString& period)
{
    bool okY = false, okM = false;
    const int y = period.left(4).toInt(&okY);
    const int m = period.mid(4, 2).toInt(&okM);
    if (period.size() != 6 || !okY || !okM)
        return QDate();
    return QDate(y, m, 1);
}

} // namespace

QString FindLeaveSetup(db::Database& db, db::Table& leaveSetup, const QString& period,
                       const QString& scheme, bool anniversaryMode, ui::Prompt& prompt)
{
    QString key;
    QString group;
    const QDate d = leavePeriodFirstDay(period);
    if (anniversaryMode && !scheme.isEmpty())
        group = leaveCodeColumn(db, QStringLiteral("LSC"), scheme, QStringLiteral("N1CLAIM"));

    if (!leaveSetup.isOpen())
        leaveSetup.open();
    for (leaveSetup.first(); !leaveSetup.eof(); leaveSetup.next()) {
        const QDate start = leaveSetup.date(QStringLiteral("START_DATE"));
        const QDate end = leaveSetup.date(QStringLiteral("END_DATE"));
        if (!d.isValid() || !start.isValid() || !end.isValid() || start > d || d > end)
            continue;
        key = leaveSetup.text(QStringLiteral("PERIOD"));
        if (!anniversaryMode || group.isEmpty())
            return key;
        if (leaveSetup.text(QStringLiteral("SCHEME")) == group)
            return key;
    }
    if (anniversaryMode && !group.isEmpty())
        prompt.info(QStringLiteral("Leave Scheme : ") + scheme + QStringLiteral(" Leave Scheme Group : ") + group
                          + QStringLiteral(" Unable to locate Setup!"));
    return key;
}

QString LeaveVarBudgetFlag(db::Database& db, const QString& leaveCode)
{
    const QString v = leaveCodeColumn(db, QStringLiteral("LEA"), leaveCode, QStringLiteral("VAR_BUDGET"));
    return v == QLatin1String("C") || v == QLatin1String("A") ? v : QString();
}

} // namespace velto::common
