#pragma once
// The net pay summary by payment channel: per employee of the chosen runs,
// how the net pay goes out (bank, cash, cheque, TT and the negative
// amounts), optionally grouped on two organisation levels. The bank share
// of each account is the bank file's. The figures are kept in the user's
// P_HIST3 rows while the report is laid out, and deleted again.

#include "reports/report_params.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::reports {

struct NetPaySummaryOptions {
    QString period;                 // "YYYYMM"
    // "Mid Month", "End Month", "Mid and End Month", "Special Period",
    // "Bonus Period ", "Week1".."Week5", "1st Claim", "2st Claim", with the
    // special, bonus and week boxes.
    CycleChoice cycle;
    // "COMPANY", "DEPARTMENT", "COST CENTRE", "SECTION", "CATEGORY",
    // "DIVISION" or "NA".
    QString group1 = QStringLiteral("DEPARTMENT"), group2 = QStringLiteral("COST CENTRE");
    bool byName = false;            // "Emplyee Name" as the order within the groups
    bool newPage1 = false, subtotal1 = false, newPage2 = false, subtotal2 = false;
    bool includeZeroNett = false;   // "Include Zero Nett wage?"
    // The run whose pay-record remark (MVPTRX) each line carries: the
    // dialog keeps it from one preview to the next (NetPayRemarkCycle).
    QString remarkCycle;
};

struct NetPayLine {
    QString group1, group2, empCode, empName, remark;
    Money bank, cash, cheque, negative, tt;
    Money total() const { return bank + cash + cheque + negative + tt; }
};

// The EMPSERV column of a grouping; empty for "NA" (or an unknown item).
QString NetPayGroupColumn(const QString& grouping);

// The remark run of an item: "M" for "Mid Month", "E" for "End Month" and
// "Mid and End Month", "S" and "B" for the special and bonus items; the
// week and claim items keep the previous preview's.
QString NetPayRemarkCycle(const QString& itemText, const QString& previous);

// "Mid Month & Special & Week2": the cycle line of the heading.
QString NetPayCycleLine(const CycleChoice& cycle);

class NetPaySummary {
public:
    NetPaySummary(db::Database& db, const ReportSession& session, NetPaySummaryOptions options, ui::Progress& progress);

    // Collects the lines into the user's P_HIST3 rows (emptied first). A
    // line's remark is its pay record's remark of the remark run, with the
    // cheque number when the last amount added to it was a numbered cheque;
    // a company whose P_HIST3 or MVPTRX has no CMSG keeps no remarks.
    // False when the user stopped a pass: the lines so far are kept.
    bool build();
    // The user's P_HIST3 rows in print order.
    QList<NetPayLine> lines() const;
    report::PreparedReport prepare() const;
    // Deletes the user's P_HIST3 rows.
    void clear();

private:
    bool hasRemarkColumn() const;

    db::Database& db_;
    const ReportSession& session_;
    NetPaySummaryOptions o_;
    ui::Progress& progress_;
};

} // namespace velto::reports
