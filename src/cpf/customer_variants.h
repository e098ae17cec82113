#pragma once
// What the customer codes change in the CPF files, listings and payment
// advice, asked of the customer profile in one place (Variants::of) where a
// file or report starts; the rest reads these flags, never the codes.

#include "common/session/customer_profile.h"

namespace velto::cpf {

struct Variants {
    // Employees without FWL, SDF or CPF are left out of the files and
    // reports.
    bool leavesOutZeroCpf = false;
    // The MSO file takes the employees with an MSO balance, not those of
    // fund class T or A.
    bool msoByBalance = false;
    // Employees marked in EMPMISC (BOOLEAN10) are left out of CPF.
    bool excludesMarkedEmployees = false;
    // CPF is computed on allowance items: an employee without a CPF account
    // and without CPF is left out, and the ordinary file skips the tally.
    bool cpfOnAllowanceItems = false;

    static Variants of(const common::CustomerProfile& c)
    {
        Variants v;
        v.leavesOutZeroCpf = c.is(QStringLiteral("HOLVANE_DRIMSEK"));
        v.msoByBalance = c.is(QStringLiteral("HOLWERST"));
        v.excludesMarkedEmployees = c.is(QStringLiteral("CPF_EXCLUSION"));
        v.cpfOnAllowanceItems = c.cpfOnAllowanceItems();
        return v;
    }
};

} // namespace velto::cpf
