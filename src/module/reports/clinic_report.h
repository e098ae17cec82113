#pragma once
// The clinic claim report of a pay period: the claims by clinic, cost
// centre and pay item with the employee's and the employer's share, or
// their sums by pay item and cost centre. A claim without a cost centre of
// its own is spread over the employee's cost-centre allocation of the
// period (COSTCTR), the last centre taking what is left so that the
// portions add up to the claim. The user's work rows are `P_HIST3`.

#include "platform/money.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::module {

// Each centre's portion of the amount: amount x percent / 100 to the cent,
// the last one the amount less the others.
QList<Money> SplitByAllocation(Money amount, const QList<double>& percents);

struct ClinicReportParams {
    QString period;               // "YYYYMM"
    QString userId;
    QString fromEmp, toEmp;
    bool companyDoctorOnly = true;   // "Company Doctor": sector "Com" only
    bool detailed = true;
    QString hideWageFlag;         // "T": employees with hidden wages left out
    QStringList codes;            // every ticked claim code; empty: all codes
    QString companyHeading;
    QDateTime printedAt;          // invalid: now
};

// Fills the user's work rows and builds the detail or the summary layout.
// Nothing when the user stopped the progress window: the work rows are
// then left as they were and nothing is printed.
std::optional<report::PreparedReport> ClinicClaimReport(db::Database& db, ui::Prompt& prompt, ui::Progress& progress,
                                                        const ClinicReportParams& p);

} // namespace velto::module
