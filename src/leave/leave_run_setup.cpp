#include "leave/leave_run_setup.h"

namespace velto::leave {

namespace {

template <typename T>
const T& held(QHash<QString, T>& cache, const QString& key, const std::function<T()>& read)
{
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    return *cache.insert(key, read());
}

} // namespace

const LeaveCodeRow& LeaveRunSetup::codeRow(const QString& code, const std::function<LeaveCodeRow()>& read)
{
    return held(codeRows_, code, read);
}

const LeaveCode& LeaveRunSetup::leaveCode(const QString& code, const std::function<LeaveCode()>& read)
{
    return held(codes_, code, read);
}

const LeaveStateDays& LeaveRunSetup::stateDays(const QString& state, const std::function<LeaveStateDays()>& read)
{
    return held(states_, state, read);
}

const QList<LeavePayPeriod>& LeaveRunSetup::payPeriods(const QString& group,
                                                      const std::function<QList<LeavePayPeriod>()>& read)
{
    return held(periods_, group, read);
}

const std::optional<Money>& LeaveRunSetup::hoursWorked(const QString& group, int year,
                                                       const std::function<std::optional<Money>()>& read)
{
    return held(hours_, group + QLatin1Char('\x1f') + QString::number(year), read);
}

} // namespace velto::leave
