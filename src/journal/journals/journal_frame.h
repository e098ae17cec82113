#pragma once
// What the journals of the dialog besides the pay-period journal share:
// the conditions on the user's employees, and the end of a run, where the
// lines it built become the user's GLCOST rows (and its messages his
// ERRORLOG rows) and are read back as the dialog shows them.

#include "journal/journal_context.h"
#include "journal/journal_run.h"
#include "journal/gl_setup.h"
#include "journal/line_store.h"
#include "journal/statistical_lines.h"

#include <QHash>
#include <optional>

#include <functional>

namespace velto::db {
class Query;
}

namespace velto::journal {

// The hide-wage condition and the host's employee selection, on EMPLOYEE
// and EMPSERV columns.
common::SqlFilter EmployeeConditions(const JournalRunContext& ctx);

// Writes the store as the user's lines and messages, with the work of
// alsoInTransaction (the marks or transfers an export makes) in the same
// transaction, and reads the lines back.
JournalResult FinishJournal(const JournalRunContext& ctx, const LineStore& store,
                            const std::function<void()>& alsoInTransaction = {});
// The same for a journal that adds its lines to those the user's last
// journal left.
JournalResult FinishContinuedJournal(const JournalRunContext& ctx, const LineStore& store);

// Runs a journal body over the store; when the body fails, the lines it
// posted so far are written all the same (nothing else of the run is), and
// the failure goes on to the dialog.
// continued: the body adds to the lines of the user's last journal.
JournalResult RunKeepingLines(const JournalRunContext& ctx, LineStore& store,
                              const std::function<JournalResult()>& body, bool continued = false);

// PayCodeHeaderField: the pay code's GL line of the side (its first GLBODY
// row), then "GLCODE" or "ITEMTEXT" of that line's header in the category
// (no fall-back to "NONE"), or "DESC" of the line; the pay code and " ERR",
// with the missing row logged, when the set-up lacks them.
QString PayCodeHeaderField(const GlSetup& setup, LineStore& log, const QString& side, const QString& payCode,
                           const QString& field, const QString& category);

// The lines of the pay-code journals: a line found by the journal's own key,
// else appended; the amount added. Its texts: the line text in CHAR2 and
// DESCR, the account text in GLDESC and COST_CENTRE_DESC.
class PayCodeLines {
public:
    explicit PayCodeLines(LineStore& store) : store_(store) {}
    void post(const QStringList& key, const QString& side, const QString& costCentre, const QString& glCode,
              const QString& char1, const QString& lineText, const QString& glLine, const QString& empCode,
              const QString& accountText, Money amount);

private:
    LineStore& store_;
    QHash<QString, int> index_;
};

// Daily rate of the leave journals: salary x 12 / (days a week x 52), to
// 2 decimals; nullopt when the employee has no working days a week.
std::optional<Money> LeaveDailyRate(Money salary, double daysAWeek);

// The posting frame of the statistical journals: the set-up read once, the
// lines of the run, and the employee and category of the posting at hand.
class StatisticalFrame {
public:
    explicit StatisticalFrame(const JournalRunContext& ctx);

    LineStore store;
    QString empCode, category;

    const GlSetup& setup() const { return setup_; }

    // The posting step: the GL line of the side (else the message, when
    // given, and no posting), its account for the category, the line
    // routine at 2 decimals.
    void post(const QString& side, const QString& glLine, const QString& desc, const QString& costCentre,
              const QString& suffix, Money amount, const QString& lineName, const QString& tag,
              const QString& missingLine);
    // A debit and a credit of the same line, each with the message
    // "Unable to locate GL Line :  LINE  DR/CR : SIDE" when its row is missing.
    void postPair(const QString& glLine, const QString& desc, const QString& costCentre, const QString& suffix,
                  Money amount, const QString& tag);
    // The daily rate of the employee; a missing working week is an error line.
    std::optional<Money> dailyRate(Money salary, double daysAWeek);

private:
    // DEPARTMENT of the employee's COSTCTR row of the cost centre in the period.
    QString costCentreDepartment(const QString& costCentre);

    const JournalRunContext& ctx_;
    GlSetup setup_;
    JournalNumbering numbering_;
    std::optional<QHash<QString, QString>> departments_;
};

// Hours of work a day of the pay groups for the year; 8 without a row.
class HoursADay {
public:
    HoursADay(db::Database& db, int year);
    Money of(const QString& payGroup) const { return hours_.value(payGroup, Money::fromUnits(8)); }

private:
    QHash<QString, Money> hours_;
};

// The "Unable to locate GL Line :  LINE  DR/CR : SIDE" message of a pair.
QString MissingGlLine(const QString& glLine, const QString& side);

} // namespace velto::journal
