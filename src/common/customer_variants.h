#pragma once
// What the customer codes change in the shared records and values (service
// length, the cost-centre rows of a year), asked of the customer profile in
// one place (Variants::of); the rest reads these flags, never the codes.

#include "common/session/customer_profile.h"

namespace velto::common {

struct Variants {
    // Service counts from the date of birth when a start is asked for.
    bool serviceFromBirthday = false;
    // Service counts from the confirmation date when a start is asked for,
    // and a year's fraction is on 365 days even in a leap year.
    bool serviceFromConfirmationDate = false;
    // The cost-centre rows of a year take the company code as department.
    bool costCentreByCompany = false;
    // The employee selections take the hired, termination and last payment
    // dates from the user's service row (EMPSERV) instead of the employee.
    bool datesFromServiceRow = false;
    // The leave lookups bring their figures to a half.
    bool leaveFiguresToHalf = false;
    // The leave lookups read balances at month 12.
    bool leaveBalancesAtMonth12 = false;
    // The logon copies each employee's latest career record into his
    // service row instead of the one in force, and leaves the status of an
    // employee never paid alone.
    bool careerFromLatestRecord = false;
    // The installation runs in the ZUNDERO mode of the main window.
    bool zunderoInstallation = false;
    // Employee selection and leave allocation use ORIGINAL_HIRED_DATE.
    bool originalHireDate = false;
    // The last value of every employee field is kept in LASTUPDREC.
    bool keepsLastUpdateRecord = false;
    // Random employee passwords need no special character.
    bool standardPasswordRules = false;

    static Variants of(const CustomerProfile& c)
    {
        Variants v;
        v.serviceFromBirthday = c.id4Is(QStringLiteral("DOB")) || c.is(QStringLiteral("DOB"));
        v.serviceFromConfirmationDate = c.is(QStringLiteral("CONFIRM_ON_DATE"));
        v.costCentreByCompany = c.id1Is(QStringLiteral("DUZUDEZOV"));
        v.datesFromServiceRow = c.id6Is(QStringLiteral("DAVUVEVI"));
        v.leaveFiguresToHalf = c.is(QStringLiteral("NURVEX"));
        v.leaveBalancesAtMonth12 = c.is(QStringLiteral("PESTIV"));
        v.careerFromLatestRecord = c.is(QStringLiteral("HOLVANE_DRIMSEK"));
        v.zunderoInstallation = c.is(QStringLiteral("ZUNDERO"));
        v.originalHireDate = c.originalHireDate();
        v.keepsLastUpdateRecord = c.keepsLastUpdateRecord();
        v.standardPasswordRules = c.standardPasswordRules();
        return v;
    }
};

} // namespace velto::common
