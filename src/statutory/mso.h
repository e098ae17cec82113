#pragma once
// The MSO: 2 % of the employee's ordinary wages (with a monthly cap and a
// floor of 50 on low wages) and of the additional wages (with a yearly
// cap), for companies whose PAYPARA1 OEA_IRA is "1" or "2". The month's
// amount less what the period's other cycles recorded; the result goes to
// the pay header's ANLV_BAL.

#include "platform/money.h"

#include <QString>

namespace velto::statutory {

struct MsoInput {
    QString period;
    QString oeaIra;            // PAYPARA1 OEA_IRA: "1" rounds up, "2" half up
    QString employeeFundClass; // EMPLOYEE FUND_CLASS: "T" or "A" take part
    Money msoMax;              // PAYPARA1 MSOMAX: monthly cap
    Money msoAddMax;           // PAYPARA1 MSOADDMAX: yearly cap of the additional MSO (0: none)
    Money basicAllCycles;      // BASIC of the run's header and the period's other headers
    Money monthSalary;
    Money cpfOrdinaryWage, cpfAdditionalWage;
    Money otherCyclesCpfOwWage, otherCyclesCpfAwWage;
    Money ytdAwPaid;
    Money ytdMsoAdd;
    Money otherCyclesMso, otherCyclesMsoAdd;
};

struct MsoResult {
    Money mso;
    Money msoAdd;
    Money msoWage, otherCyclesMsoWage;
    Money msoAddWage, otherCyclesMsoAddWage, ytdMsoAddWage;
    Money otherCyclesMsoAdd;   // cleared when there is no additional cap
    QString anlvBal;           // "0.00" text, or "0"
    bool capLogged = false;    // no additional cap: the run logs the MSO
};

// The rules from 2022 and those before.
MsoResult ComputeMso(const MsoInput& in);

} // namespace velto::statutory
