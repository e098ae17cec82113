#pragma once
// What Preview shows: the journal lines of a run with their debit and
// credit totals, and the error log report of the run (its error lines and,
// when debits and credits differ, the difference).

#include "journal/journal_run.h"
#include "platform/report/report.h"

#include <QString>
#include <optional>

namespace velto::journal {

struct JournalReportTitle {
    QString companyName;
    QString glId;
    QString period;          // "YYYYMM"
};

// "Journal out of balance: debit D, credit C, difference X": the line the
// error report holds for a journal whose debits and credits differ; empty
// for a balanced one.
QString OutOfBalanceText(const JournalResult& r);

// The journal lines, one row each (side, account, cost centre, GL line,
// description, employee, debit, credit), with the totals.
report::PreparedReport JournalLinesReport(const JournalResult& r, const JournalReportTitle& title);

// "ERROR LOG REPORT": the run's error lines, then the out-of-balance line;
// nullopt when there is nothing to report.
std::optional<report::PreparedReport> JournalErrorReport(const JournalResult& r, const JournalReportTitle& title);

} // namespace velto::journal
