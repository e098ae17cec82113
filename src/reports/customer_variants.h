#pragma once
// What the customer codes change in the payroll reports, asked once and
// carried as named flags.

#include "common/session/customer_profile.h"

#include <QString>
#include <QStringList>

namespace velto::reports {

struct Variants {
    // Service fees instead of salary: "SVS FEES", "Gross Svs Fees", "Nett
    // Svs Fees" in the history rows.
    bool serviceFees = false;
    // Net pay in the history rows less three items (the codes in order).
    bool netLessThreeItems = false;
    QStringList netLessCodes;
    // The unutilised MSO reimbursement claims (medical code) in the history rows.
    bool msoReimbursement = false;
    QString msoClaimCode;
    // The report company heading carries this currency while the report
    // parameter form is open; empty: none.
    QString headingCurrency;
    // The pay history offers its e-pay history publishing.
    bool epayHistory = false;

    static Variants from(const common::CustomerProfile& c);
};

} // namespace velto::reports
