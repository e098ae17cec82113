#pragma once
// The employer's share of an employee's approved claims of a pay item,
// posted claim row by claim row from the claim records instead of the pay
// item: each on the claim's own cost centre and line, the GST it holds on
// a line of its own, and the claims checked against what the pay records
// paid of the item. The GL ID's claim format decides the lines.

#include "journal/allocation.h"
#include "journal/customer_variants.h"
#include "platform/money.h"

#include <QString>

#include <functional>
#include <vector>

namespace velto::journal {

class GlSetup;
class LineStore;
struct GlHeaderRow;
struct GlLineRow;

// One row of the period's approved claims: an employee's claims of a pay
// item and cost centre (and of the texts the claim format reads), summed.
struct EmployerClaim {
    QString empCode, item, costCentre;
    Money employee, employer, gst;
    QString subCode, medicalCode, note, remark, string1, string11, string2;
    Money currency3, currency4, currency5;
};

// The employee the claims belong to.
struct ClaimEmployee {
    QString empCode, name, sectionCode, costCentreCode, category;
    const CostCentreRow* costCentre = nullptr;   // his first COSTCTR row of the period; none without one
};

// A line a claim hands to the run's own line making: the per-item line
// builder (the claim's lines) or the generic poster (PosterLine). amount
// is positive on side.
struct ClaimLine {
    QString side, costCentre, account, lineCode, description, gstType;
    Money amount;
    const GlHeaderRow* header = nullptr;
};

// The GL options the claim lines read.
struct ClaimRules {
    ClaimVariants variants;
    bool subClaim = false;        // IS_SUBCLAIM: the line by the claim's sub-code (or code)
    bool gstOn = false;           // IS_GST
    QString gstAccount;           // GSTCODE
    bool mapCodes = false;        // MAPCODE "YES" (tax-coded lines)
    QString profitCentre;         // PCTR
    bool lineTextOption = false;  // ALLOW_CT "YES"
};

class EmployerClaimPoster {
public:
    using Sink = std::function<void(const ClaimLine&)>;
    // buildLine: BuildJournalLine of the run; journalLine: its PostJournalLine.
    EmployerClaimPoster(const ClaimRules& rules, const GlSetup& setup, LineStore& store, Sink buildLine, Sink journalLine)
        : rules_(rules), setup_(setup), store_(store), buildLine_(std::move(buildLine)), journalLine_(std::move(journalLine))
    {
    }

    // PostEmployerClaimLines: the claim rows of the employee's item; paid
    // is what his pay records paid of it.
    void post(const ClaimEmployee& e, const QString& item, Money paid, const std::vector<const EmployerClaim*>& claims);

    // PostItemisedClaimLines: each claim row a line of its tax code on the
    // account of the item's GL line.
    void postTaxCoded(const ClaimEmployee& e, const GlLineRow& line, const QString& item, Money paid,
                      const std::vector<const EmployerClaim*>& claims);

    // ClaimTaxCode: "ZZ", or the claim code's GST row's N1CLAIM (with GST)
    // or N2CLAIM (without).
    QString claimTaxCode(const QString& claimCode, Money gst) const;
    // ClaimDescription: the note, else the sub-code's or the code's text.
    QString claimDescription(const EmployerClaim& c) const;

private:
    void postDetailed(const ClaimEmployee& e, const EmployerClaim& c, QString costCentre, const GlLineRow& line,
                      const QString& account);
    void postSapReference(const EmployerClaim& c, const QString& side, const QString& costCentre, const GlLineRow& line,
                          const QString& account, Money net);
    void postTaxCodedLine(const ClaimEmployee& e, const GlLineRow& line, const QString& taxCode, const QString& costCentre,
                          const QString& account, Money amount);

    ClaimRules rules_;
    const GlSetup& setup_;
    LineStore& store_;
    Sink buildLine_, journalLine_;
};

// The tax code of a tax-coded claim line: "5%" P5, "7%" P7, "BO"/"B0" B0,
// "NO" PX, "ZERO" P0, anything else B0.
QString ClaimLineTaxCode(const QString& claimTaxCode);

// Characters from..from+29 (1-based) of a text: its 30-character parts.
QString TextPart(const QString& text, int part);

} // namespace velto::journal
