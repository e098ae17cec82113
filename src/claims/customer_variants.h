#pragma once
// What the customer codes change in the medical claims (the claim form and
// service, the entitlement run), asked of the customer profile in one place
// (Variants::of) where a service, run or form starts; the rest reads these
// flags, never the codes.

#include "common/session/customer_profile.h"

namespace velto::claims {

struct Variants {
    // Service counts from the confirmation date instead of the hire date,
    // and a visit before confirmation is refused.
    bool serviceFromConfirmationDate = false;
    // Before confirmation an employee is entitled to nothing; after it the
    // whole limit, unprorated.
    bool entitledOnlyOnceConfirmed = false;
    // Dependants have no age limit.
    bool noDependantAgeLimit = false;
    // The pension-scheme customer: the dependants' age limit is the
    // customer code's value, the scheme shares and the employer's part
    // follow its patient types and sectors, and the form lists sectors in
    // its order.
    bool pensionSchemeClaims = false;
    int pensionSchemeDependantAge = 0;
    // The year-end run posts the next year's entitlement by service band
    // for the whole company.
    bool nextYearByServiceBand = false;
    // The year-end run posts the next year's flexible entitlement.
    bool nextYearFlexible = false;
    // Flexible benefits: the flexible codes are entitled by their own rule
    // and no limit is prorated.
    bool flexibleBenefits = false;
    // The entitlement year runs from the employee's birthday.
    bool birthdayYear = false;
    // Claims are paid in the period and cycle of the edit period unless
    // they name theirs.
    bool claimsCutOffToEditPeriod = false;
    // Dental visits before confirmation are refused.
    bool dentalOnlyOnceConfirmed = false;
    // The cost-centre list of the claim form is the "KU" code list.
    bool ownCostCentreList = false;
    // Employees are selected by their original hire date.
    bool originalHireDate = false;
    // The next year's main claim code of the service-band and flexible
    // schemes.
    QString nextYearMainCode;

    static Variants of(const common::CustomerProfile& c)
    {
        Variants v;
        v.serviceFromConfirmationDate = c.is(QStringLiteral("CONFIRM_ON_DATE"));
        v.entitledOnlyOnceConfirmed = c.is(QStringLiteral("CONFIRM_ON"));
        v.noDependantAgeLimit = c.id2Is(QStringLiteral("NOAGELIMIT"));
        v.pensionSchemeClaims = c.is(QStringLiteral("BRELLOXAN"));
        v.pensionSchemeDependantAge = v.pensionSchemeClaims ? c.CustomerIdValue.trimmed().toInt() : 0;
        v.nextYearByServiceBand = c.id1Is(QStringLiteral("KZV"));
        v.nextYearFlexible = c.id1Is(QStringLiteral("FLEXI"));
        v.flexibleBenefits = c.id4Is(QStringLiteral("FLEXI"));
        v.birthdayYear = c.id4Is(QStringLiteral("DOB"));
        v.claimsCutOffToEditPeriod = c.id1Is(QStringLiteral("CLAIM_CUT_OFF"));
        v.dentalOnlyOnceConfirmed = c.is(QStringLiteral("PELMORA"));
        v.ownCostCentreList = c.is(QStringLiteral("KU"));
        v.originalHireDate = c.originalHireDate();
        v.nextYearMainCode = c.CustomId1Value;
        return v;
    }
};

} // namespace velto::claims
