#pragma once
// A pay item that the GLTYPE table maps to its own account, posted as the
// export layout of the GL ID wants it: by the sign's posting key and the
// allocation's centre, in the employee's currency, with the employee's
// codes, or as a plain line of the account.

#include "journal/customer_variants.h"
#include "platform/money.h"

#include <QString>

#include <optional>

namespace velto::journal {

class GlSetup;
class LineStore;

// The employee's EMPMISC codes the layouts read.
struct GlTypeMisc {
    QString char1, char8, char9;
};

struct GlTypeItem {
    QString empCode, item, glCode, useCostCentre, breakItem;
    QString bodySide;                            // DEBIT_CREDIT of the item's GLBODY row
    QString costCentre;                          // USE_COSTCENTRE, "DEFAULT" made the employee's
    Money amount;                                // signed
    QString allocCostCentre, allocDepartment;    // the employee's cost-centre row
    QString itemDesc;                            // ALLOWNCE DESC of the year
    QString lineDesc;                            // DESC of the GL line walked
    QString period;                              // "YYYYMM"
    bool convert = false;                        // EXRATE "YES"
    QString currency;                            // the employee's FCURR_CODE
    std::optional<double> rate;                  // EXRATE of the currency and period
    const GlTypeMisc* misc = nullptr;            // nullptr: no EMPMISC row
};

// PostGlTypeItem: a missing account, EMPMISC row or exchange rate is an
// error line and (for the last two) the item is not posted.
void PostGlTypeItem(LineStore& store, const GlSetup& setup, const GlTypeVariants& v, const GlTypeItem& in);

} // namespace velto::journal
