#pragma once
// The MSO: 2 % of the employee's ordinary wages (with a monthly cap and a
// floor of 50 on low wages) and of the additional wages (with a yearly
// cap), for companies whose PAYPARA1 OEA_IRA is "1" or "2". The month's
// amount less what the period's other cycles recorded; the result goes to
// the pay header's ANLV_BAL.

#include "platform/money.h"

#include <QString>
#include <optional>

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

// The customers' own MSO schemes. Each gives the record's MSO (the pay
// header's ANLV_BAL) from the month's MSO wage (this run's and the
// period's other cycles'), less what the other cycles recorded; an
// entitlement short of the month's amount leaves the rest as an excess.
struct MsoSchemeInput {
    QString fundClass;         // EMPLOYEE FUND_CLASS: "F" or empty take no part
    QString oeaIra;            // "1": whole dollars rounded up, otherwise half up
    Money msoMax, msoAddMax;   // PAYPARA1 MSOMAX, MSOADDMAX
    Money msoWage, otherCyclesMsoWage;
    Money otherCyclesMso, otherCyclesMsoExcess;
    Money ytdMso;              // ANLV_BAL of the year's records before the period
    // The Medisave scheme: the year's ceiling (the customer code's value,
    // empty: 1,500.00) and the employee's Medisave of the year.
    QString ceilingText;
    Money medisave;
    bool partTime = false;     // EMPLOYMT TENURE_SERV "PT"
};
struct MsoSchemeResult {
    std::optional<Money> mso;  // nullopt: the scheme leaves the record alone
    std::optional<Money> excess;
};
// 2 % of the wage within what the year's ceiling leaves after the MSO paid
// and the Medisave.
MsoSchemeResult MsoWithMedisave(const MsoSchemeInput& in);
// 1 % of the wage, MSOMAX the least paid, MSOADDMAX the most.
MsoSchemeResult MsoPartTimeCapped(const MsoSchemeInput& in);
// MSOMAX percent of the wage (1 % for part-timers), 16.00 the least, within
// the year's entitlement MSOADDMAX.
MsoSchemeResult MsoAnnualEntitlement(const MsoSchemeInput& in);

} // namespace velto::statutory
