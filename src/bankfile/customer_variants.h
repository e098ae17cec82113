#pragma once
// What the customer codes change in the bank files, their set-up and their
// listings, asked of the customer profile in one place (Variants::of) once
// per run, form step or source; the rest reads these flags, never the codes.

#include "common/session/customer_profile.h"

namespace velto::bankfile {

struct Variants {
    // Transfers are collections: the payment type defaults to "Collection"
    // and the UOB cover letter says so.
    bool collectionPayments = false;
    // The DBS file goes to the path the company keeps in TRNNO.
    bool fileNameFromTransferTable = false;
    // DBS payments are split per account limit (the form's DBS group, the
    // split source).
    bool dbsSplitPayments = false;
    // The DBS product id offered first is 20, not 22.
    bool dbsProductId20 = false;
    // The PROID field is always 20.
    bool fixedProductId20 = false;
    // The DEPT field carries the department's description.
    bool departmentInFile = false;
    // The CITI files carry the cost centre's description.
    bool costCentreInFile = false;
    // Allowance items are paid by bank beside the nett: an employee with an
    // allowance is taken, and the accounts' fixed amounts count them.
    bool allowancesByBank = false;
    // An account without an amount of its own is left out only when the
    // employee has no allowance either.
    bool zeroAccountKeptForAllowances = false;
    // The claim transfer pays only the claims marked for giro ($CLMGIRO).
    bool claimGiroOnly = false;
    // BTMU exports print the giro summary report.
    bool btmuGiroSummary = false;
    // The DBS split's account limit, as the customer keeps it (checked
    // where the split reads it).
    QString dbsAccountLimit;
    // The allowance item paid by bank beside the nett, and the deduction
    // split's item.
    QString bankAllowanceItem;

    static Variants of(const common::CustomerProfile& c)
    {
        Variants v;
        v.collectionPayments = c.id1Is(QStringLiteral("JEQ")) && c.CustomId1Value == QLatin1String("30");
        v.fileNameFromTransferTable = c.is(QStringLiteral("HELDORMAXIN"));
        v.dbsSplitPayments = c.id4Is(QStringLiteral("DBS5000"));
        v.dbsProductId20 = c.is(QStringLiteral("WFY-GROUP")) && c.CustomerIdValue == QLatin1String("20");
        v.fixedProductId20 = c.id4Is(QStringLiteral("PROID"));
        v.departmentInFile = c.id1Is(QStringLiteral("SHOW_DEPT"));
        v.costCentreInFile = c.id1Is(QStringLiteral("SHOW_CST"));
        v.allowancesByBank = c.id1Is(QStringLiteral("BANKPAYMENT"));
        v.zeroAccountKeptForAllowances = c.is(QStringLiteral("BANKPAYMENT"));
        v.claimGiroOnly = c.id1Is(QStringLiteral("ECLAIMGIRO"));
        v.btmuGiroSummary = c.is(QStringLiteral("RPTCUSTOMIZED")) && c.CustomerIdValue == QLatin1String("YES");
        v.dbsAccountLimit = c.CustomId4Value;
        v.bankAllowanceItem = c.CustomId1Value;
        return v;
    }
};

} // namespace velto::bankfile
