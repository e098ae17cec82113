#pragma once
// Turning a leave application into its day rows: one `LEAV_TRX` row per
// leave day (or the scratch rows of `TEMPLEAVE`), each with the part of the
// day or the hours taken, the leave year and month it counts in, the pay
// period and cycle that pay or deduct it and its day-row type; an approved
// lieu application also consumes the employee's off-in-lieu records.
//
// Works inside the caller's transaction and never commits.

#include "leave/leave_calendar.h"
#include "leave/leave_context.h"
#include "leave/leave_run_setup.h"
#include "leave/leave_year.h"
#include "platform/error.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace velto::ui {
class Prompt;
}

namespace velto::leave {

// The application cannot be turned into day rows as it stands (more days
// than its range holds, a day missing from the calendar, a lieu balance
// that does not cover it). Nothing is written that the caller keeps: it
// rolls its change back.
class DayRowRefused : public Error {
public:
    using Error::Error;
};

enum class DayRowTarget { LeaveTrx, TempLeave };

struct DayRowOptions {
    // "Manual overide reason?": lieu consumption leaves the remarks and
    // reference alone.
    bool manualReason = false;
    // The lieu record's remarks are added to the application's (batch
    // entry turns it off).
    bool lieuRemarks = true;
    // The application was inserted by the caller's own transaction, so no
    // day row carries its number yet: the writer inserts without looking
    // for rows to update.
    bool newApplication = false;
};

// A day row as the writer stored it. The steps after the writer in the
// same transaction (ledger, the application's YEAR, MONTH and END_DATE)
// take them from here instead of reading them back.
struct WrittenDayRow {
    QDate date;
    int year = 0;    // YEAR: the leave year it counts in
    int month = 0;   // MONTH
};

struct DayRowResult {
    bool written = false;
    // The hour writers: the application's day total as they leave it
    // (hours), and for the per-working-day customers the hours written,
    // which the caller stores into the application's HOUR.
    bool dayTotalSet = false;
    Money dayTotal;
    bool hoursWrittenSet = false;
    Money hoursWritten;
    // Lieu consumption changed the application's remarks or reference;
    // the caller posts it.
    bool applicationChanged = false;
    // The leave year of the last day processed.
    QString leaveYear;
    // Every row written into the target, in date order.
    QList<WrittenDayRow> rows;
};

// The status a day row or application carries for an approval code.
QString StatusOfApproval(const QString& approval);

// Pay period, cycle and day-row type of a day.
struct DayRowPeriod {
    bool found = false;
    QString period;
    QString cycle;
    QString type;   // C_L_TYPE
};

class LeaveDayRowWriter {
public:
    LeaveDayRowWriter(const LeaveContext& ctx, ui::Prompt& prompt, const LeaveEmployee& employee,
                      const LeaveCode& code, const LeaveYears& years);
    ~LeaveDayRowWriter();
    LeaveDayRowWriter(const LeaveDayRowWriter&) = delete;
    LeaveDayRowWriter& operator=(const LeaveDayRowWriter&) = delete;

    // Writes the application's day rows into the target. The application's
    // REMARKS and REFERENCE may change (lieu consumption); the caller posts
    // it. Raises DayRowRefused; database errors propagate.
    DayRowResult Save_Lv_record(LeaveApplication& app, DayRowTarget target, bool rebuild,
                                const DayRowOptions& options = {});

    // The leave year label and month of a day row's date.
    struct YearMonth {
        int year = 0;
        int month = 0;
        QString leaveYear;   // the leave year text (LEAVESET.PERIOD or the label used)
    };
    YearMonth DayRowLeaveYearMonth(const LeaveApplication& app, QDate date);
    YearMonth HourRowLeaveYearMonth(const LeaveApplication& app, QDate date);

    // Pay period, cycle and type of the day; nsMonth is the national-service
    // month ("YYYYMM" of the end date for that code, else empty).
    DayRowPeriod AssignDayRowPeriod(const QString& leaveCode, QDate date, const QString& nsMonth);
    // The period of the leave calendar (or the employee's pay group) that
    // covers the date; empty when none.
    QString LeavePeriodOfDate(QDate date);

    LeaveCalendar& calendar() { return *calendar_; }
    // The employee's career rows (progression date, increment; oldest
    // first) read by the caller: the writer does not read them itself.
    void holdCareer(const QList<QPair<QDate, Money>>& rows);

private:
    using PayPeriodRow = LeavePayPeriod;
    const QList<PayPeriodRow>& groupRows(const QString& group);
    const PayPeriodRow* findRow(const QString& group, int year, const QString& period);
    bool groupHasYear(const QString& group, int year);
    QString DayRowPayType(const QString& leaveCode, QDate date, const PayPeriodRow& row, QString& period);
    DayRowResult writeRows(LeaveApplication& app, DayRowTarget target, bool rebuild, const DayRowOptions& options);
    void writeDayRow(const LeaveApplication& app, DayRowTarget target, QDate date, const YearMonth& ym,
                     const QString& nsMonth, Money day, std::optional<Money> hour, bool hourRow);
    void MarkApplicationRowsUnapproved(const LeaveApplication& app);
    void ConsumeLieuBalance(LeaveApplication& app, Money amount, QDate day, const DayRowOptions& options,
                            DayRowResult& result);
    void WriteHourRows(LeaveApplication& app, DayRowTarget target, DayRowResult& result);
    void WriteHourRowsPerWorkingDay(LeaveApplication& app, DayRowTarget target, DayRowResult& result);
    void WriteHourRow(const LeaveApplication& app, DayRowTarget target, QDate date, Money hours,
                      DayRowResult& result, bool addToTotal);

    const LeaveContext& ctx_;
    ui::Prompt& prompt_;
    const LeaveEmployee& employee_;
    LeaveCode code_;
    const LeaveYears& years_;
    std::unique_ptr<LeaveCalendar> calendar_;
    QHash<QString, QList<PayPeriodRow>> payRows_;
    QString leaveYear_;   // the leave year of the last day processed
    // The rows the application already has in the target, by date.
    QHash<QDate, qint64> existing_;
    // The rows written by the current Save_Lv_record.
    QList<WrittenDayRow> written_;
    void loadExisting(const LeaveApplication& app, DayRowTarget target);
    // The employee's career rows (progression date, increment), oldest first.
    QList<QPair<QDate, Money>> career_;
    bool careerLoaded_ = false;
    bool trxHasStatus_ = false, trxHasAmPm_ = false;
};

} // namespace velto::leave
