#pragma once
// Claim records of one employee: the claim list of the claim year, the
// defaults of a new claim, the entitlement, year-to-date and balance of a
// claim, the scheme's share, the checks before a save, saving and deleting.
//
// Each save and delete is one transaction of its own.

#include "claims/claim_context.h"
#include "claims/customer_variants.h"
#include "claims/claim_rules.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velto::ui {
class Prompt;
}

namespace velto::claims {

// One claim: the columns of its `MEDICAL` row that the claim form keeps.
struct Claim {
    qint64 rid = 0;   // 0 until stored
    QString empCode;
    QString medicalCode;
    QDate medicalDate;
    qint64 serial = 0;   // DATE_SERIALNUM
    QDate visitDate;
    ClaimShares shares;
    bool approved = true;
    QDate approvedDate;
    QString subCode;
    QString patientType;
    QString sectorCode;
    QString eeDep;
    QString hospClinic;
    QString doctorName;
    QString diagnosis;
    QString insuranceNo;
    QString preIllness = QStringLiteral("F");
    QDate fromDate, toDate;
    QString billNo;
    QString reason;
    Money refunded;   // C1
    QString remark;
    QString costCentre;
    bool isAllowance = true;
    QString allwDedCode;
    QString periodToTransfer;
    QString cycle;
    bool transferred = false;
    QString cyear;
    QString medicalNo;
    QString transNo;
    QString status;
    QDate applyDate;
    QString enteredBy;
    QString recId;
    Money gstAmount;
    QString glCode;
    QString glInterface;   // shown only; kept by the journal interface
};

// The employee columns the claims read.
struct ClaimEmployee {
    QString empNo;
    QString name;
    QString payGroup;
    QString benefitScheme;
    QString jobGrade;
    QString category;
    QDate hired;
    QDate confirmOn;
    QDate termination;
    QDate dob;
    QDate serviceStart;   // the context's service-start column
};

// An approved-or-not employer amount of one claim, as the year-to-date
// sums read them.
struct ClaimYtdRow {
    bool approved = false;
    Money employerAmount;
    QString medicalCode;
    QDate medicalDate;
    qint64 serial = 0;
    qint64 rid = 0;
};

// What the claim form holds for the selected employee.
struct ClaimSheet {
    ClaimEmployee employee;
    QList<Claim> claims;            // of the claim year
    QList<ClaimYtdRow> ytdRows;     // 1 January of last year to 31 December of next year
    QStringList transferPeriods;    // the employee's pay-group periods of the year
    double serviceYears = 0;        // for the bands
    double serviceYearsShown = 0;   // months-based, for the caption
};

// The three figures of a claim; not computed when the claim code has
// neither a scheme row nor a code row.
struct ClaimFigures {
    bool computed = false;
    Money maxClaim;
    Money ytdClaim;
    Money balance;
    Money subLimit;
};

struct ClaimSaveResult {
    bool saved = false;
    bool duplicate = false;   // "Duplicate Claim Record found !" was shown
};

// A claim that has an approval date but no approval.
struct UnapprovedClaim {
    QString empCode;
    QString medicalCode;
    QDate medicalDate;
    Money claimAmount;
};

// A code of a look-up list.
struct ClaimCode {
    QString code;
    QString description;
    QString mapField;   // the allowance or deduction code it maps to
    QString n1Claim;
};

struct ClaimDependant {
    QString id;   // identity number
    QString name;
    QString relationship;
    QDate birth;
};

// A dependant's age at a date as the dependant list shows it: the days
// between, in years of 365.25 days and months of 30.41 days, each cut.
struct ClaimAge {
    int years = 0;
    int months = 0;
    QString text() const;   // "%d years, %d months"
};
ClaimAge ClaimDependantAge(QDate birth, QDate at);

// An illness of the employee or of a dependant (ILLNESS).
struct ClaimIllness {
    QString code;
    QString description;   // of its "ILL" code
    QString preIllness;
};

// The optional columns of MEDICAL that this company's table holds.
struct ClaimColumns {
    bool transNo = false;
    bool gstAmount = false;
    bool glInterface = false;
    bool glCode = false;
};

class ClaimService {
public:
    ClaimService(const ClaimContext& ctx, ui::Prompt& prompt);

    const ClaimContext& context() const { return ctx_; }
    const Variants& variants() const { return variants_; }

    // The employees the user may see who are paid in the year, by number
    // or by name.
    QList<ClaimEmployee> employees(bool byName = false) const;
    // One employee (throws InputError when unknown).
    ClaimEmployee employee(const QString& empNo) const;
    // The employee's claims, year-to-date rows and service.
    ClaimSheet load(const QString& empNo) const;

    Claim newClaim(const ClaimSheet& sheet) const;

    ClaimFigures figures(const ClaimSheet& sheet, const Claim& claim) const;
    // Approved employer amounts of the employee's claims of the code dated
    // from..to, over the sheet's year-to-date rows.
    static Money SumApprovedEmployerAmounts(const QList<ClaimYtdRow>& rows, const QString& empNo, const QString& code,
                                            QDate from, QDate to);

    // The scheme row of the employee's benefit scheme, claim code and
    // sub-claim.
    std::optional<ClaimScheme> schemeRow(const QString& scheme, const QString& code, const QString& sub) const;
    // The hospital ("HIC_ELIG") or out-patient ("OPD_ELIG") flag of the
    // claim's patient: "T" or "F".
    QString medInfoFlag(const Claim& claim, const QString& column) const;
    // The dependant is a parent or spouse, or younger than the age limit at
    // the visit date. Throws InputError " Invalid Dependant ID !" for a
    // dependant row without an identity number.
    bool isEligibleDependant(const Claim& claim) const;
    // Splits the claim by the employee's scheme, capped at the balance that
    // is left (the claim's own stored amount added back).
    void applySchemeShares(const ClaimSheet& sheet, Claim& claim, Money originalEmployerAmount) const;

    // The checks before a save, in order; throws InputError with the first
    // refusal.
    void checkClaim(const ClaimSheet& sheet, const Claim& claim) const;
    // Checks and writes the claim. A claim already taken into payroll asks
    // first; No saves nothing. The balance is read again from the stored
    // claims, so two claims entered in one sitting cannot both use it whole.
    ClaimSaveResult save(const ClaimSheet& sheet, Claim& claim, Money originalEmployerAmount);
    // Deletes a stored claim; one taken into payroll is refused.
    void remove(const Claim& claim);

    // Look-up lists: codes of a category by code; the employee's panel
    // clinics (all "HOS" codes when he has none); the sub-claims of the
    // scheme's claim code; the employee's dependants; the year's
    // allowance and deduction codes.
    QList<ClaimCode> codes(const QString& category) const;
    QList<ClaimCode> clinics(const QString& empNo, bool* panelOnly = nullptr) const;
    QList<ClaimCode> subClaims(const QString& scheme, const QString& code) const;
    QList<ClaimDependant> dependants(const QString& empNo) const;
    QList<ClaimCode> allowanceCodes() const;
    // Whether the code is in the category's codes.
    bool codeExists(const QString& category, const QString& code) const;

    // A sub-claim picked: its "SUB" code's allowance or deduction code
    // replaces a different one after the user agrees; an empty one takes
    // the code's N1CLAIM.
    void applySubClaimCode(Claim& claim) const;
    // The scheme row of the claim asks for hospital or out-patient
    // eligibility (ITEMTYPE "T").
    bool schemeNeedsEligibility(const ClaimSheet& sheet, const Claim& claim) const;

    ClaimColumns columns() const;
    // The illnesses of the employee (depId empty) or of a dependant; none
    // while the company keeps no illness records.
    QList<ClaimIllness> illnesses(const QString& empNo, const QString& depId) const;
    // The medical scheme information of the patient, (column, value) in the
    // record view's order; empty when there is no such record.
    QList<std::pair<QString, QString>> medicalInfo(const QString& empNo, const QString& depId) const;

    // Claims with an approval date from 2007 but no approval, of the
    // employees the user may see.
    QList<UnapprovedClaim> claimsWithoutApproval() const;

private:
    struct CodeRow {
        bool found = false;
        QString method;
        int satNum = 0;
        int urgentDy = 0;
        QString mapField;
    };
    CodeRow codeRow(const QString& category, const QString& code) const;
    double proration(const ClaimEmployee& e) const;
    Money bandEntitlement(const ClaimSheet& sheet, const Claim& claim, const QList<ClaimBand>& bands, double years,
                          double fraction) const;
    QList<ClaimBand> schemeBands(const QString& scheme, const QString& code, bool* found) const;
    QList<ClaimBand> limitTableBands(const QString& group, const QString& code) const;
    std::optional<Money> manualEntitlement(const QString& empNo, const QString& code) const;
    std::optional<Money> yearlyEntitlement(const QString& empNo, const QString& code) const;
    Money balanceFromStore(const ClaimSheet& sheet, const Claim& claim) const;
    void checkServiceLength(const ClaimEmployee& e, const Claim& claim) const;
    void writeClaim(Claim& claim);
    void auditClaim(const Claim& before, const Claim& now, const QString& mode);
    std::optional<Claim> storedClaim(qint64 rid) const;

    ClaimContext ctx_;
    Variants variants_;   // what the customer codes change in the claims
    ui::Prompt& prompt_;
};

// The service years and year fractions of an employee at the period.
double ClaimServiceYears(const ClaimContext& ctx, const ClaimEmployee& e, const QString& mode, bool prorate,
                         int cutOffDay, QDate leaveYearEnd);

} // namespace velto::claims
