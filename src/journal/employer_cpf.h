#pragma once
// The employer's CPF of the journal: the employer's rate of an employee
// read from the company's own CPF rate rows of the period (the rows the pay
// run reads), and the employer CPF that each configured pay item attracts
// (GLBONUCPFER) within the period's ordinary-wage ceiling and the
// additional wages paid, posted as lines of their own.

#include "platform/money.h"
#include "statutory/cpf_rates.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;
class LineStore;
class SummaryJournal;

// Years between the month of the date and the run's month, to 2 decimals
// (half away from zero); the day of the month plays no part.
Money AgeInYearsAt(const QDate& date, int runYear, int runMonth);

// The category an employee's rate is read under: "CLASS1" "S"; "COW",
// "CSM", "NPE" and "PEN" themselves; "PR" and "PR_ER" "PR1" up to 1.00
// year since approval, "PR2" up to 2.00, "PR3" beyond. Any other class has
// no category (empty).
QString EmployerCpfCategory(const QString& fundClass, Money yearsSinceApproval);

struct CpfRateEmployee {
    QString empCode;
    QDate dob;
    QString fundClass;     // EMPLOYEE.FUND_LEVY
    QDate prApproved;      // EMPLOYEE.PR_APPROVE_DATE
};

// The rate an employee's lookup found: percent (17.0000 for 17 %), or
// none with the error line that says why (empty for a class without CPF).
struct EmployerCpfRate {
    std::optional<Money> percent;
    QString error;
};

// The employer rates of one run's period, each category's rows read once.
class EmployerCpfRates {
public:
    EmployerCpfRates(db::Database& db, const QString& period, int runYear, int runMonth);
    EmployerCpfRate rateOf(const CpfRateEmployee& e) const;
    int rateYear() const { return rateYear_; }
    const QString& table() const { return table_; }

private:
    db::Database& db_;
    QString period_, table_;
    int rateYear_ = 0, runYear_ = 0, runMonth_ = 0;
    mutable QHash<QString, QList<statutory::CpfRateRow>> rows_;
};

// One pay item of the employee's period with its wage class
// (ALLOWNCE IS_FUND: "O" ordinary, "A" additional).
struct CpfWageItem {
    QString code;
    QString isFund;
    Money amount;
};

// A GLBONUCPFER row: the account an item's employer CPF is posted to
// ("XXXX" in it stands for the employee's section).
struct ItemCpfAccount {
    QString item, type, glCode;
};

struct EmployerCpfByItemInput {
    Money ratePercent;
    Money owCeiling;             // the period's ordinary-wage ceiling
    Money awPaid;                // additional wages paid in the period (YTDEMPL ACTUAL_AW_PAID)
    // The pay record's ordinary wages counted before the items.
    Money basic, noPayLeave, overtime, shift, restDay;
    Money totalCpf;              // the pay record's TOTAL_CPF; 0: nothing
    Money runningAmount;         // the line being built: the cap of an item's CPF within the ceiling
    std::vector<CpfWageItem> items;          // in ALLW_DED_CODE order
    std::vector<ItemCpfAccount> accounts;    // GLBONUCPFER
};

struct ItemCpfLine {
    QString item, glCode, type;
    Money cpf;                   // whole dollars
};

struct EmployerCpfByItem {
    std::vector<ItemCpfLine> lines;
    Money total;   // what the line of CPFEMPER gives up: the lines and VARCPFER, signed
};

// The employer CPF of each configured item: whole dollars of the item's
// wage (within the ordinary-wage ceiling left after the pay record's
// ordinary wages and the items without an account, or within the
// additional wages paid) at the rate, cut towards zero.
EmployerCpfByItem SplitEmployerCpfByItem(const EmployerCpfByItemInput& in);

// The GLBONUCPFER rows, by pay item and type.
std::vector<ItemCpfAccount> ReadItemCpfAccounts(db::Database& db);

// One part of an employer CPF amount split over accounts: a debit line
// (PostEmployerCpfLine) on the account with the pay item it is for and the
// line's tag.
struct CpfPart {
    QString account, payItem, lineTag;
    Money amount;
};

// The overtime's share of the employer CPF (whole dollars of OTAMT /
// CPF wage x amount, cut towards zero) on the overtime account, the rest on
// the account; no part of 0. otAccount empty: the header line "OT" is
// missing (the share then has no account).
std::vector<CpfPart> OvertimeCpfSplit(Money amount, Money overtime, Money cpfWage, const QString& account,
                                      const QString& otAccount);

// The value at a cost-centre share: whole dollars of value x percent / 100
// (cut towards zero) below 100 %, the value itself at 100 %.
Money ProratedCpf(Money value, Money percent);

struct BonusCpfInput {
    Money amount;                 // the employer CPF being posted
    Money bonusCpf;               // the bonus and special runs' employer CPF, prorated
    Money ratePercent;            // the employee's employer rate
    QString account;              // the account of the employer CPF line
    std::vector<ItemCpfAccount> rows;                        // GLBONUCPFER by pay item and type
    std::vector<std::pair<QString, Money>> itemTotals;       // the employee's pay items of the period
    // The layouts that book the bonus CPF as one share of the employer CPF
    // on the bonus CPF account of the first bonus item paid (the header
    // line "BC", else the item's own account; the given account under
    // category GRANT): whole dollars of bonus CPF x amount / the pay
    // record's employer CPF, tagged "BOCPF" like the rest.
    bool shareOnBonusLine = false;
    Money totalCpf;               // the pay record's CPFEMPER
    QString bonusLineAccount;     // the header line "BC" of the category; empty without one
    bool grantCategory = false;
};

// PostBonusLineCpf's parts: the bonus runs' employer CPF over the bonus
// items of GLBONUCPFER (each its amount at the rate, in whole dollars half
// away from zero, until the bonus CPF is used up; what is left to BONUSY's
// account, else the last item's), then the rest of the amount on the
// account.
std::vector<CpfPart> BonusLineCpfSplit(const BonusCpfInput& in);

// PostCycleCpfSplit: the employer CPF of each pay run the dialog's period
// choice takes ("E", then "B", then "S") shared over that run's GLBONUCPFER
// items by their amounts (whole dollars of amount x the run's CPF / the
// pay record's employer CPF, cut towards zero; the last item takes what
// is left when every item of the run was paid), each on its account
// tagged "BX" ("CN" for the special run); then the rest on the account.
struct CycleCpfInput {
    Money amount;                 // the employer CPF being posted
    Money totalCpf;               // the pay record's CPFEMPER
    int selectPeriod = -1;
    QString account;
    QHash<QString, Money> cycleCpf;                       // the CPFEMPER of each run the employee has, prorated
    std::vector<ItemCpfAccount> rows;                     // GLBONUCPFER
    QHash<QString, QHash<QString, Money>> cycleItems;     // run -> pay item -> its P_DTRXAW amount
};
std::vector<CpfPart> CycleCpfSplit(const CycleCpfInput& in);

// PostEmployerCpfForBonus: an employer CPF amount's share of the bonus run
// and of the special run (only when every pay run is journalled), each cut
// to whole dollars of the allocation's percentage (also at 100 %), and the
// rest. Without an account of its own the special run's CPF is part of the
// bonus share; with specialApart off it stays in the rest.
struct BonusRunCpfInput {
    Money amount;
    bool allPayRuns = false;
    std::optional<Money> bonusRun, specialRun;   // CPFEMPER of the employee's "B" and "S" pay records
    bool specialAccount = false;                 // the debit line "SP" has an account
    Money allocPercent = Money::fromUnits(100);
    bool specialApart = true;
};
struct BonusRunCpfShares {
    Money rest, bonus, special;
};
BonusRunCpfShares EmployerCpfForBonusShares(const BonusRunCpfInput& in);

// The employee whose employer CPF is split by item: the pay record's sums
// of the run and his pay items.
struct ItemCpfEmployee {
    QString empCode, sectionCode;
    Money basic, noPayLeave, overtime, shift, restDay, totalCpf;
    std::vector<std::pair<QString, Money>> items;
};

// The employer rate of each employee of a run: his CPF particulars read
// once (EMPLOYEE DOB, FUND_LEVY, PR_APPROVE_DATE), his rate row from the
// period's rates.
class EmployeeCpfRates {
public:
    EmployeeCpfRates(db::Database& db, const QString& period, int runYear, int runMonth);
    EmployerCpfRate rateOf(const QString& empCode) const;

private:
    EmployerCpfRates rates_;
    QHash<QString, CpfRateEmployee> employees_;
};

// The employer CPF lines by pay item of a run: set up once (the accounts,
// the employees' CPF particulars, the additional wages paid, the period's
// ceiling and rates), then each employee's lines posted.
class EmployerCpfItemLines {
public:
    EmployerCpfItemLines(db::Database& db, const GlSetup& setup, const QString& period, int runYear, int runMonth,
                         bool trialBalance);
    ~EmployerCpfItemLines();
    // Posts a debit line per item that attracts employer CPF ("EMPLOYER
    // CPF - " and the item's description, on its account, GL line the
    // item) and its summary line; gives what the employer CPF line keeps
    // out (0 without a rate, which is an error line).
    Money post(const ItemCpfEmployee& e, Money runningAmount, LineStore& store, SummaryJournal* summary);
    Money ordinaryWageCeiling() const { return owCeiling_; }

private:
    const GlSetup& setup_;
    EmployeeCpfRates rates_;
    bool trialBalance_;
    Money owCeiling_;
    std::vector<ItemCpfAccount> accounts_;
    QHash<QString, Money> awPaid_;
};

} // namespace velto::journal
