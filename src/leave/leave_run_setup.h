#pragma once
// The company set-up that a run over many employees reads once instead of
// once per employee: the leave codes' rows, each state's working-day
// exceptions and holidays, each pay group's periods and hours per day.
// A run holds one for its length and hands it on in its LeaveContext; the
// readers take from it when it is there and read afresh otherwise (a
// window that stays open sees the set-up as it is changed meanwhile).

#include "leave/leave_rule_inputs.h"
#include "leave/leave_year.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace velto::leave {

// A pay period of a pay group's `PGRP_TRX` rows.
struct LeavePayPeriod {
    int year = 0;
    QString period;
    QDate start, mid, end;
};

// A state's working-day exceptions (`STDATE`) and the holidays that apply
// to it (`PUBLIC`).
struct LeaveStateDays {
    QHash<QDate, QString> workCodes;
    QSet<QDate> holidays;
};

class LeaveRunSetup {
public:
    // Each returns the held value, reading it through `read` the first time.
    const LeaveCodeRow& codeRow(const QString& code, const std::function<LeaveCodeRow()>& read);
    const LeaveCode& leaveCode(const QString& code, const std::function<LeaveCode()>& read);
    const LeaveStateDays& stateDays(const QString& state, const std::function<LeaveStateDays()>& read);
    const QList<LeavePayPeriod>& payPeriods(const QString& group, const std::function<QList<LeavePayPeriod>()>& read);
    // PGRP_HDR.HOURWORK of the group and year; nothing without a row.
    const std::optional<Money>& hoursWorked(const QString& group, int year, const std::function<std::optional<Money>()>& read);

private:
    QHash<QString, LeaveCodeRow> codeRows_;
    QHash<QString, LeaveCode> codes_;
    QHash<QString, LeaveStateDays> states_;
    QHash<QString, QList<LeavePayPeriod>> periods_;
    QHash<QString, std::optional<Money>> hours_;
};

} // namespace velto::leave
