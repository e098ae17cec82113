#pragma once
// The rules by which medical claims are paid, as the claim set-up keeps
// them: the scheme rows of claim codes and sub-claims (MEDSCH) with their
// maximum claims by years of service (MEDTBL), the employees' entitlement
// adjustments of the year (EMPCLAIM), the GST codes and rate, the claim
// switches of the year's PAYPARA1 row, and the copy of a whole scheme.
//
// Every change needs the write right on the claim table; deleting a scheme
// row needs the delete right as well. The claim service of the program
// reads the same rows when a claim is entered.

#include "module/library_employees.h"
#include "module/customer_variants.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace velto::db {
class Database;
}

namespace velto::module {

struct ClaimSetupRights {
    bool write = false;    // the write right, and not view-only
    bool remove = false;   // the delete right
};

// One MEDSCH row. Its keys (claim type, scheme, claim code, sub claim) are
// fixed once it is stored.
struct ClaimSchemeRow {
    qint64 rid = 0;   // 0 until stored
    QString claimType = QStringLiteral("0");   // "0" claim, "1" sub claim
    QString schemeCode, claimCode, subClaim;
    double outEe = 0, outDep = 0, inEe = 0, inDep = 0;   // employee-paid percent
    Money limitPte;   // limit per visit to a private doctor
    Money subLimit;   // limit per claim of a sub claim
    QString applyPreIllness = QStringLiteral("F");
    QString itemType = QStringLiteral("F");
    qint64 trnNo = 0;   // the allocation rows' number
    // The "Other" page's fields (option "TRELVO").
    QString probation, toBill, toPay;   // "T" or "False"
    QString limitType;      // CLAIM_TYPE: "CON", "MTH", "YR"
    QString subLimitType;   // CLAIM_TYPE2: "CLM", "KM", "MTH"
    Money annualLimit, annualLimit2;
};

// One MEDTBL row: the maximum claim for service years from..to.
struct ClaimAllocation {
    qint64 rid = 0;
    Money maxClaim;
    Money maxClaim2;   // the second tier (option "RUDA")
    double from = 0, to = 0;
};

// One EMPCLAIM row of the year.
struct ClaimAdjustment {
    qint64 rid = 0;   // 0 until stored
    QString empCode;
    QString claimCode;
    Money entitle;
    Money entitle2;   // the second tier (option "RUDA")
};

// One GSTCODE row.
struct GstCodeRow {
    qint64 rid = 0;   // 0 until stored
    QString code;
    double percent = 0;
    QDate effective, expiry;
    QString title;
};

// A stored value and its caption in a choice list.
using ClaimSetupChoice = std::pair<QString, QString>;   // (value, caption)

class ClaimSchemeSetup {
public:
    static constexpr int kAllocationRows = 20;

    // year: the form year (EMPCLAIM.YEAR, the PAYPARA1 row); option: the
    // command's second option text ("RUDA" two tiers and GST codes,
    // "TRELVO" the contract-limit fields).
    ClaimSchemeSetup(db::Database& db, QString year, QString option, ClaimSetupRights rights);

    const QString& year() const { return year_; }
    const ClaimSetupRights& rights() const { return rights_; }
    bool twoTier() const { return Variants::ofOption(option_).twoTierClaims; }
    bool otherFields() const { return Variants::ofOption(option_).claimContractFields; }

    // Scheme rows by claim type, scheme, claim code and sub claim: of one
    // claim type ("0", "1"; empty for both) and one scheme (empty for all).
    QList<ClaimSchemeRow> rows(const QString& claimType, const QString& scheme) const;
    std::optional<ClaimSchemeRow> row(qint64 rid) const;

    // A new row of the claim type (0 claim, 1 sub claim) in the scheme of
    // the filter: takes the next running number and writes its 20
    // allocation rows at once, the first for service years 0 to 99. The
    // number is used up whether the row is saved or not.
    ClaimSchemeRow beginNew(int claimTypeIndex, const QString& schemeFilter);
    // Drops the allocation rows of a new row that is not saved.
    void cancelNew(const ClaimSchemeRow& draft);
    // Checks the codes ("Invalid Scheme Code !", "Invalid Claim Code !",
    // "Invalid Sub Claim Code !") and writes the row: a new one (rid 0) is
    // added, a stored one has its other fields updated. The codes are kept
    // as their code table spells them.
    void save(ClaimSchemeRow& row);
    // Deletes the row and its allocation rows (those another row shares
    // stay).
    void remove(const ClaimSchemeRow& row);

    QList<ClaimAllocation> allocations(qint64 trnNo) const;
    void saveAllocation(const ClaimAllocation& allocation);

    // The adjustments of the form year, by employee and claim code.
    QList<ClaimAdjustment> adjustments() const;
    // Adds (rid 0) or updates an adjustment of the form year.
    void saveAdjustment(ClaimAdjustment& adjustment);
    void removeAdjustment(qint64 rid);

    // The GST codes (kept with option "RUDA"), by code and effective date.
    QList<GstCodeRow> gstCodes() const;
    void saveGstCode(GstCodeRow& row);
    void removeGstCode(qint64 rid);
    // The GST rate of the running-number row, where that table keeps one.
    bool hasGstRate() const;
    double gstRate() const;
    void setGstRate(double rate);

    // PAYPARA1 of the form year: PRORATE_MEDICAL and CODE8.
    bool hasYearRow() const;
    QString prorateMedical() const;
    void setProrateMedical(const QString& value);
    QString overwriteExceeded() const;
    void setOverwriteExceeded(const QString& value);
    // An empty CODE8 becomes "F" (with the write right).
    void prepareYear();

    static const QList<ClaimSetupChoice>& ProrateChoices();
    static const QList<ClaimSetupChoice>& OverwriteChoices();
    static const QList<ClaimSetupChoice>& LimitTypeChoices();
    static const QList<ClaimSetupChoice>& SubLimitTypeChoices();

    // "BEN" scheme codes, "MED" claim codes, "SUB" sub-claim codes.
    QList<LibraryCode> codes(const QString& category) const;
    bool codeExists(const QString& category, const QString& code) const;
    // The employees of the form year, for the adjustments.
    QList<LibraryEmployee> employees() const;

    // Copies every scheme row of one scheme that the other lacks, with
    // its allocation rows ("Unable to locate Benefit code : " for a code
    // that is not a scheme code). Returns the rows copied.
    int copyScheme(const QString& from, const QString& to);

private:
    void requireWrite() const;
    qint64 nextRunningNumber();
    void writeAllocationRows(qint64 trnNo);

    db::Database& db_;
    QString year_;
    QString option_;
    ClaimSetupRights rights_;
};

} // namespace velto::module
