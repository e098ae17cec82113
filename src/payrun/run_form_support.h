#pragma once
// What the supplementary run forms (bonus, special, transfer, encashment,
// festival advance, VIZ, service award, advance) share around runPayroll:
// the logon values a run reads, the item-code check of the login year, the
// session's employee selection with a form's own conditions, the CYCLE
// row of a separately paid run, and how their reports print values.

#include "common/session/session_context.h"
#include "common/sql/sql_filter.h"
#include "payrun/pay_run.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace velto::db {
class Database;
class Table;
class Value;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::payrun {

// The logon as a run started from a form sees it: the contexts the session
// hands out, taken when the form starts the run (so a query chosen while
// the form is open is the one the run selects by).
struct RunLogon {
    db::Database& db;
    // PAYPARA1 on the row of the period's year (the logon's own cursor,
    // which the period lock is read from and posted through); opened when
    // first asked.
    std::function<db::Table&()> yearParameters;
    common::AuditTablesSource audit;
    common::UserContext user;
    common::PeriodContext period;
    common::FilterContext filters;
    PayRunSession run;         // what runPayroll reads of the logon
    int workers = 0;           // the installation's pay-run workers; 0: the run's default
};

// What a run started from a form works with. window may be none.
struct RunStart {
    RunLogon logon;
    ui::Prompt& prompt;
    ui::Progress& progress;
    PayRunSteps steps;
    RunWindow* window = nullptr;
};

// The run parameters every form sets: period, run code, year, kind, the
// existing-record mode "0", the caption suffix and the session's workers;
// askBeforeRerun off (the forms do not ask).
PayRunOptions BaseRunOptions(const RunLogon& s, const QString& runCode, const QString& kind,
                             const QString& captionSuffix);

// Whether code is an ALLOWNCE code of the year.
bool IsAllowanceCodeOfYear(db::Database& db, const QString& year, const QString& code);

// The session's employees (standard selection, query, profile and, with
// hideWages, the hidden wages) narrowed by extra (" AND ..." conditions on
// EMPLOYEE), by EMP_NO, each once.
QStringList SelectFormEmployees(const RunLogon& s, const common::SqlFilter& extra = {}, bool hideWages = true);

// The CYCLE row of (period, run code), added when missing, with DEDUCT_FUND
// "T"/"F" and, when flag is given, FLAG.
void MarkRunCycle(db::Database& db, const QString& period, const QString& runCode, bool contributeFunds,
                  const QString& flag = QString());

// Whether the period has an end-of-month ("E") CYCLE row.
bool HasEndMonthCycle(db::Database& db, const QString& period);

// A value of the run reports: money and numbers with a format through the
// system's number pattern, anything else as plain text.
QString RunReportValue(const db::Value& v, const QString& format);

// The run window's lines are shown to the user when the form has no window.
class LineCollector : public RunWindow {
public:
    void setCaption(const QString& caption) override { caption_ = caption; }
    void addLine(const QString& line) override { lines_ << line; }
    void clear() override { lines_.clear(); }
    const QStringList& lines() const { return lines_; }
    const QString& caption() const { return caption_; }

private:
    QString caption_;
    QStringList lines_;
};

} // namespace velto::payrun
