#pragma once
// What the customer lines and sections of the summary box read for each
// employee: claims and their scheme entitlements, leave days and the leave
// ledger's figures, loans, ESPP and report-code sums, the provident top-up,
// the giro details, days worked and salary with benefits. One reader per
// run: the company settings are read once, the per-employee reads go
// through prepared statements, and only what the customer prints is read.

#include "leave/leave_ledger_reader.h"
#include "payslip/text_summary.h"
#include "platform/db/query.h"

#include <QHash>
#include <memory>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::payslip {

// " AND <column> IN (:CY1, ...)" for the run's cycles, empty for all; and
// the binding of those cycles.
QString SlipCycleCondition(const QString& column, const QStringList& cycles);
void SlipBindCycles(db::Query& q, const QStringList& cycles);

struct SlipSectionSetup {
    QString userId;
    QString period;                  // "YYYYMM"
    QString sessionCycle;
    QStringList cycles;              // the run's cycle set; empty: every cycle
    bool anniversaryLeave = false;   // leave years follow each scheme's group
};

class SlipSectionReader {
public:
    // Reads the company's claim codes and the claim year when the customer
    // prints the claim section: no "CLAIM" pay-group row for the first
    // period of the year raises "CLAIM Pay-group Unable to locate Pay Period!".
    SlipSectionReader(db::Database& db, ui::Prompt& prompt, const SlipSectionSetup& setup,
                      const SlipSummaryVariants& variants, const Variants& flags,
                      const common::CustomerProfile& customer);
    ~SlipSectionReader();

    // Fills s.extras for the employee of s (s.emp, s.mid and s.banks set);
    // `warnings` collects the messages shown while the run goes on.
    void read(TextSlipState& s, QStringList& warnings);
    // The leave ledger's figure of the employee (days) by leave code and mode.
    SlipLeaveFigure leaveFigure(const SlipEmployee& e);

    // Claim amount taken: the approved claims' employer amounts dated
    // from..to, or, when the company counts pay codes as claims, the pay
    // items of the code over the year to the period.
    Money claimTakenByDates(const QString& empCode, const QString& code, QDate from, QDate to);
    Money claimTakenByPeriods(const QString& empCode, const QString& code, const QString& first, const QString& last);

private:
    void readLoan(TextSlipState& s);
    void readGiro(TextSlipState& s, QStringList& warnings);
    void readTopUp(TextSlipState& s);
    void readReportCodeSums(TextSlipState& s);
    void readPlombLeave(TextSlipState& s, const QDate& hire);

    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace velto::payslip
