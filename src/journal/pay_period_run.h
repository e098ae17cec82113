#pragma once
// The pay-period journal's run, shared by its steps: the set-up and pay
// records read once (pay_period_setup.cpp), the posting of each employee
// (pay_period_posting.cpp, pay_period_cpf.cpp, pay_period_claims.cpp) and
// the steps that complete the lines (pay_period_finish.cpp). Only those
// files include it.

#include "journal/journal_run.h"
#include "journal/project_lines.h"
#include "journal/account_expansion.h"
#include "journal/allocation.h"
#include "journal/casual_cost_codes.h"
#include "journal/claim_gst_lines.h"
#include "journal/costing_rows.h"
#include "journal/employer_claims.h"
#include "journal/manual_gl_lines.h"
#include "journal/employer_cpf.h"
#include "journal/generic_poster.h"
#include "journal/ledger_emitters.h"
#include "journal/line_builder.h"
#include "journal/reference_lines.h"
#include "journal/payment_lines.h"
#include "journal/gltype_lines.h"
#include "journal/posting_category.h"
#include "journal/posting_centre.h"
#include "journal/dispatch_lines.h"
#include "journal/gl_setup.h"
#include "journal/excel_map.h"
#include "journal/customer_steps.h"
#include "journal/finishing_rules.h"
#include "journal/glfile_drivers.h"
#include "journal/layouts.h"
#include "journal/line_services.h"
#include "journal/line_store.h"
#include "journal/sdf_rounding.h"
#include "journal/text_tags.h"
#include "journal/timesheet_costing.h"
#include "payengine/exchange_rates.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>

namespace velto::journal::payperiod {

// The pay items whose amount is the pay record's field of the same name.
inline const QStringList kHeaderItems{"NETT_CHEQ", "NETT_CASH", "NETT_WAGE", "BASIC", "TOTAL_NPL", "CPFEMPER",
                                      "CPFEMPEE", "TOTAL_CPF", "OTAMT", "SHIFTAMT", "RESTAMT", "SDF", "FWL",
                                      "ANLV_BAL", "NPL_AMT", "ABSENT_AMT", "LATENESS_AMT"};
inline const QStringList kNettItems{"NETT_CHEQ", "NETT_CASH", "NETT_WAGE"};
inline const QStringList kFundItems{"COMC", "CDAC", "SINDA", "MOSQ", "EUCF"};
// The pay record's summed fields of the employee query.
inline const QStringList kSumFields{"PAYDAY", "BASIC", "TOTAL_NPL", "NPL_AMT", "ABSENT_AMT", "LATENESS_AMT", "CPFEMPER",
                                    "CPFEMPEE", "FWL", "SDF", "ANLV_BAL", "OTAMT", "SHIFTAMT", "RESTAMT", "CPF_WAGE",
                                    "TOTAL_CPF", "NETT_WAGE", "CASHAMT", "CHEQAMT", "BANKAMT", "GROSS_WAGE"};
// The employee's codes of the employee query: (alias, column).
inline const std::vector<std::pair<const char*, const char*>> kCodeFields{
    {"DEPARTMENT_CODE", "EMPSERV.DEPARTMENT"}, {"CATEGORY_CODE", "EMPSERV.CATEGORY"},
    {"SECTION_CODE", "EMPSERV.SECTION"},       {"COST_CENTRE_CODE", "EMPSERV.COST_CENTRE"},
    {"JOB_GRADE_CODE", "EMPSERV.JOB_GRADE"},   {"JOBLEVEL", "EMPSERV.JOBLEVEL"},
    {"EMP_NAME", "EMPLOYEE.EMP_NAME"},         {"PAY_TYPE", "EMPLOYEE.PAY_TYPE"},
    {"CLASSIFICATION_CODE", "EMPLOYEE.CLASSIFICATION_CODE"}, {"LOCATION_CODE", "EMPLOYEE.LOCATION_CODE"},
    {"DIVISION_CODE", "EMPLOYEE.DIVISION_CODE"}, {"FCURR_CODE", "EMPLOYEE.FCURR_CODE"},
    {"OCCUPATION_CODE", "EMPLOYEE.OCCUPATION_CODE"}, {"BRANCH_CODE", "EMPLOYEE.BRANCH_CODE"},
    {"COMPANY_CODE", "EMPLOYEE.COMPANY_CODE"},  {"PAY_GROUP", "EMPLOYEE.PAY_GROUP"}};

inline int indexOf(const QString& name, const QHash<QString, int>& map)
{
    return map.value(name, -1);
}
inline const QHash<QString, int>& sumIndex()
{
    static const QHash<QString, int> m = [] {
        QHash<QString, int> r;
        for (int i = 0; i < kSumFields.size(); ++i)
            r.insert(kSumFields[i], i);
        return r;
    }();
    return m;
}
inline const QHash<QString, int>& codeIndex()
{
    static const QHash<QString, int> m = [] {
        QHash<QString, int> r;
        for (size_t i = 0; i < kCodeFields.size(); ++i)
            r.insert(QLatin1String(kCodeFields[i].first), int(i));
        return r;
    }();
    return m;
}

// Positions of the fields the run reads most (kSumFields, kCodeFields).
enum SumAt : size_t { kSumSdf = 9, kSumNettWage = 16, kSumCash = 17, kSumCheque = 18, kSumBank = 19 };
enum CodeAt : size_t { kCodeDepartment = 0, kCodeSection = 2, kCodeCostCentre = 3, kCodeJobLevel = 5, kCodeEmpName = 6,
                       kCodeDivision = 10, kCodeCurrency = 11, kCodeCompany = 14 };

// What the posting rules ask of a pay item, worked out once per GL line.
struct ItemInfo {
    QString code;
    int slot = -1;                       // HeaderSlot
    const PayItemDef* def = nullptr;     // ALLOWNCE of the year
    bool nett = false;                   // NETT_WAGE, NETT_CASH, NETT_CHEQ
    bool fund = false;                   // a community fund
    bool fundSide = false;               // CDAC, MOSQ, SINDA, EUCF: their side by the fund total
    bool positiveOnly = false;           // CPFEMPER, SDF, TOTAL_CPF: never negative
};

// How the employees are grouped into GL categories by the library's setting.
enum class Grouping { None, Department, Division, CostCentre, JobLevel, Company };

// Where a header item's amount comes from: the sum of that position, or
// one of the nett wage's means of payment.
enum HeaderSlot : int { kNotHeader = -1, kNettBank = -2, kNettCash = -3, kNettCheque = -4 };
inline int HeaderSlotOf(const QString& item)
{
    if (!kHeaderItems.contains(item))
        return kNotHeader;
    if (item == QLatin1String("NETT_WAGE"))
        return kNettBank;
    if (item == QLatin1String("NETT_CASH"))
        return kNettCash;
    if (item == QLatin1String("NETT_CHEQ"))
        return kNettCheque;
    return int(kSumFields.indexOf(item));
}

inline constexpr size_t kCodeCount = 16;   // kCodeFields
inline constexpr size_t kSumCount = 21;    // kSumFields

// The order the databases keep text keys in (SQLite's binary collation,
// PostgreSQL's "C"): by code point, where QString's own order, by UTF-16
// unit, puts a character above U+FFFF before U+E000 to U+FFFF.
inline bool KeyOrderLess(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0xD800 && y >= 0xD800) {
            // Surrogates (a character above U+FFFF) after U+E000 to U+FFFF.
            auto up = [](char16_t u) { return u < 0xE000 ? char16_t(u + 0x2000) : char16_t(u - 0x800); };
            x = up(x);
            y = up(y);
        }
        return x < y;
    }
    return a.size() < b.size();
}

// Which of the employee query's codes and sums were read. The run reads
// those its set-up asks for; the first rule that asks for another has the
// rest read for every employee (readRest), so that no rule ever sees a
// field that was not read.
struct PayRecordFields {
    std::bitset<kCodeCount> codes;
    std::bitset<kSumCount> sums;
    std::function<void()> readRest;
    void needCode(size_t i) const
    {
        if (!codes[i])
            readRest();
    }
    void needSum(size_t i) const
    {
        if (!sums[i])
            readRest();
    }
};

// One employee's pay records of the period: his codes and the sums.
class EmployeeRow {
public:
    QString empCode;
    QString projectCentre, businessType;   // COSTCENTE, BUZ_TYPE_NEW (when the GL ID reads them)
    std::vector<std::pair<QString, Money>> items;   // pay items of the period, summed
    std::vector<CostCentreRow> costCentres;          // COSTCTR rows of the period
    std::vector<BankAccount> banks;                  // EMP_BNK accounts
    std::vector<CasualAmount> casual;                // casual labour's pay by department and code
    // The pseudo items' amounts: "#SHIFT" + status, "#OT" + type, "#AWCPFER", "#OWCPFER".
    std::vector<std::pair<QString, Money>> pseudo;
    Money pseudoAmount(const QString& key) const
    {
        for (const auto& [k, a] : pseudo)
            if (k == key)
                return a;
        return Money();
    }
    const Money* item(const QString& code) const
    {
        for (const auto& [c, a] : items)
            if (c == code)
                return &a;
        return nullptr;
    }
    Money sum(const QString& f) const
    {
        const int i = indexOf(f, sumIndex());
        return i < 0 ? Money() : sumAt(size_t(i));
    }
    Money sumAt(size_t i) const
    {
        fields_->needSum(i);
        return sumValues_[i];
    }
    const QString& codeAt(size_t i) const
    {
        fields_->needCode(i);
        return codeValues_[i];
    }
    QString code(const char* f) const { return codeOf(QLatin1String(f)); }
    QString codeOf(const QString& f) const
    {
        if (f == QLatin1String("EMPCODE"))
            return empCode;
        const int i = indexOf(f, codeIndex());
        return i < 0 ? QString() : codeAt(size_t(i));
    }
    // The codes by name, for the category made of named fields.
    PayRow codes() const
    {
        PayRow r;
        for (size_t i = 0; i < kCodeFields.size(); ++i)
            r.insert(QLatin1String(kCodeFields[i].first), codeAt(i));
        r.insert(QStringLiteral("EMPCODE"), empCode);
        return r;
    }

private:
    friend class PayPeriodRun;
    const PayRecordFields* fields_ = nullptr;
    std::array<QString, kCodeCount> codeValues_;   // in kCodeFields order
    std::array<Money, kSumCount> sumValues_;       // in kSumFields order
};

// The values a line's LINEDESC text is made of.
struct LineDescKey {
    std::array<QString, 8> values;
    bool operator==(const LineDescKey&) const = default;
};
inline size_t qHash(const LineDescKey& k, size_t seed = 0)
{
    for (const QString& v : k.values)
        seed = JournalTextHash(v, seed);
    return seed;
}

class PayPeriodRun {
public:
    PayPeriodRun(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
        : ctx_(ctx), db_(*ctx.db), prompt_(prompt), progress_(progress), setup_(*ctx.db, ctx.year),
          store_(ctx.variants.mergeKeyWithChar3Char5), opt_(ctx.options)
    {
    }

    JournalResult run();

private:
    // The run's steps, in turn.
    void readOptions();
    void makeWriters();
    bool postEmployees();   // true: the user quit the run
    void completeLines();
    common::SqlFilter employeeConditions() const;
    common::SqlFilter cycleFilter(const QString& column, const common::SqlFilter& more = {}) const;
    common::SqlFilter payRecordFilter(const common::SqlFilter& more = {}) const;
    void readPayRecords();
    PayRecordFields fieldsAskedFor() const;
    void readPayRecordFields(const PayRecordFields& fields, bool more);
    void readRestOfPayRecords();
    void readPayItems();
    void readBanks();
    void readCostCentres();
    void readPseudoItems();
    void readClaims();
    void postMedicalClaimLines();
    void addPseudo(const QString& empCode, const QString& key, Money amount);
    bool checkPayItemSetup();
    QString employeeCategory(const EmployeeRow& e) const;
    void postEmployee(EmployeeRow& e);
    static ItemCpfEmployee itemCpfEmployee(const EmployeeRow& e);
    void postEmployerCpfLine(const EmployeeRow& e, const QString& costCentre, const CpfPart& part);
    void postBonusLineCpf(const EmployeeRow& e, const QString& costCentre, const QString& account, Money amount,
                          Money allocPercent);
    void postCycleCpfSplit(const EmployeeRow& e, const QString& costCentre, const QString& account, Money amount,
                           Money allocPercent);
    // The employees' pay records and pay items of each pay run of the
    // period, read when the cycle split first needs them.
    struct CycleRuns {
        QHash<QString, Money> cpf;                        // run -> CPFEMPER
        QHash<QString, QHash<QString, Money>> items;      // run -> pay item -> amount
    };
    std::optional<QHash<QString, CycleRuns>> cycleItems_;
    QString lineDescription(const EmployeeRow& e, const GlLineRow& line, const QString& account, const QString& cc,
                            const QString& allocCc, const QString& dept);
    LineTagContext lineTags(const EmployeeRow& e, const GlLineRow& line, const QString& account, const QString& cc,
                            const QString& allocCc, const QString& dept) const;
    // The generic poster's templates (CODEFORMAT, the GL line's text) with
    // the tags of the posting at hand.
    QString posterTemplate(const QString& text, const QString& account, const QString& cc) const
    {
        LineTagContext t = posterTags_;
        t.glCode = account;
        t.costCentre = cc;
        return ExpandLineTags(text, t, setup_);
    }
    void postLine(const EmployeeRow& e, size_t lineIndex);
    void route(const EmployeeRow& e, size_t lineIndex, const ItemInfo& item, Money amount, bool oneItem);
    void postPayItemLine(const EmployeeRow& e, size_t lineIndex, const ItemInfo& item, Money amount,
                         const CostCentreRow* alloc, bool oneItem, const QString* casualDept = nullptr);
    QString postingCategory(const EmployeeRow& e, const GlLineRow& line, const CostCentreRow* alloc,
                            const QString* casualDept, QString& workingDept) const;
    void orientPosting(const ItemInfo& item, bool oneItem, QString& side, Money& amount) const;
    void postStandardLine(const EmployeeRow& e, const GlLineRow& line, const GlAccount* acct, JournalLine& posting, Money amount,
                          const QString& item, const QString& lineItemCode, const QString& category);
    bool empMiscRead_ = false;   // empMisc_ read for the standard lines
    ItemInfo itemInfo(const QString& code) const;
    bool tryGlTypeMapping(const EmployeeRow& e, const QString& item, const GlLineRow& line);
    std::optional<double> glTypeRate(const QString& currency);
    std::optional<QHash<QString, GlTypeMisc>> glTypeMisc_;
    QHash<QString, std::optional<double>> glTypeRates_;
    PosterEmployee posterEmployee(const EmployeeRow& e) const;
    QHash<QString, Money> bonusAndSpecialRunCpf(const QString& empCode);
    // The bonus runs' (and the special run's) share of an employer CPF
    // amount, with the header lines "BO" and "SP" they are booked on.
    struct BonusCpfSplit {
        const GlHeaderRow* bonusHeader = nullptr;
        const GlHeaderRow* specialHeader = nullptr;
        BonusRunCpfShares shares;
    };
    void logMissingBonusLine(const EmployeeRow& e, const QString& category);
    BonusCpfSplit bonusCpfSplit(const EmployeeRow& e, const QString& category, Money amount, const CostCentreRow* alloc,
                                bool specialApart);
    void postEmployerCpfForBonus(const EmployeeRow& e, const GlLineRow& line, const PosterEmployee& pe, const PosterPosting& pp,
                                 const CostCentreRow* alloc, const GlAccount* acct);
    void postCategoryLedgerCpf(const EmployeeRow& e, const LedgerEmployee& le, const LedgerPosting& lp, const QString& category,
                               const CostCentreRow* alloc);
    bool postLayoutLine(LayoutWriter& writer, const EmployeeRow& e, const GlLineRow& line, const QString& item, Money amount,
                        const CostCentreRow* alloc, const QString& account, const GlAccount* acct,
                        const PostingCentre* centre = nullptr);
    PostingCentre postingCentre(const EmployeeRow& e, const GlLineRow& line, const GlAccount* acct, const CostCentreRow* alloc,
                                const QString& workingDept, const QString* casualDept) const;
    Money headerAmount(const EmployeeRow& e, const QString& item) const { return headerAmount(e, item, HeaderSlotOf(item)); }
    Money headerAmount(const EmployeeRow& e, const QString& item, int slot) const;
    const GlHeaderRow* headerOf(size_t lineIndex, const GlLineRow& line, const QString& category, LookupContext& look);
    void postBankTransferFee(const EmployeeRow& e);
    void postBankCharges();
    void applySupplementaryGl();
    void finish();
    void checkCostCentres();
    JournalResult result(bool aborted, bool unmapped);

    const JournalRunContext& ctx_;
    db::Database& db_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    GlSetup setup_;
    LineStore store_;
    const JournalOptions& opt_;
    std::vector<EmployeeRow> employees_;
    PayRecordFields read_;                              // of employees_
    QHash<QString, size_t> employeeAt_;                 // employee -> index in employees_
    QList<std::pair<QString, Money>> itemTotals_;       // pay item -> the period's total
    std::unique_ptr<CostCentreHistory> history_;
    std::unique_ptr<CasualAllocation> casual_;
    // Casual labour by department and company, and the cost-centre rows
    // it made, kept as the employees' by an export only.
    std::unique_ptr<CasualCostCodes> casualCodes_;
    std::vector<std::pair<QString, std::vector<CostCentreRow>>> casualCostRows_;
    std::unique_ptr<ManualGlLines> manualGl_;
    std::unique_ptr<CodedEmployees> codedEmployees_;   // read when a coded line is first posted
    QHash<QString, PayDetailTexts> payDetailTexts_;     // by PayDetailKey, for the builder's rules that read them
    // Job costing: the employees' pay shared over their time-sheet hours,
    // and the posting of those rows; whether the employee at hand has hours.
    std::unique_ptr<TimesheetCosting> costing_;
    std::unique_ptr<CostingRowPoster> costingRows_;
    bool timesheetHours_ = false;
    bool postCostingRows(const EmployeeRow& e);
    std::unique_ptr<payrun::ExchangeRates> rates_;
    QHash<QString, QString> glOptions_;
    std::unique_ptr<SummaryJournal> summary_;   // the cost report's summary journal (CSTREP)
    std::unique_ptr<EmployerCpfItemLines> cpfByItem_;
    // The generic poster of the GL line mode "NEW", with the employees'
    // free fields and cheque numbers it reads.
    std::unique_ptr<GenericPoster> poster_;
    LineTagContext posterTags_;
    std::unique_ptr<LineBuilder> builder_;   // the GL line mode "T"
    std::unique_ptr<ReferenceLinePoster> reference_;   // its document-numbered lines
    // The customers' ledger emitters, with the employees' fields they read.
    std::unique_ptr<LedgerEmitters> ledger_;
    QHash<QString, LedgerEmployee> ledgerEmployees_;
    QHash<QString, PosterEmployeeFields> posterFields_;
    // The employer rates, bonus CPF accounts and bonus and special runs'
    // employer CPF of the line "BO", read when it is first posted.
    std::unique_ptr<EmployeeCpfRates> employeeRates_;
    std::vector<ItemCpfAccount> bonusCpfAccounts_;
    // The LINEDESC template, split once, and the run's date and time its
    // tags show.
    std::optional<LineTemplate> lineDesc_;
    QHash<LineDescKey, QString> lineDescTexts_;
    QDate today_ = QDate::currentDate();
    QTime now_ = QTime::currentTime();
    std::unique_ptr<LayoutWriter> layout_;      // the customer's line layout
    // The employer CPF split by pay run under the GL line mode "T": the
    // generic poster, or the layout the customer's CPF lines take; the
    // employees' CPF of the bonus and special runs.
    std::unique_ptr<GenericPoster> bonusPoster_;
    std::unique_ptr<LayoutWriter> bonusLayout_;
    std::optional<QHash<QString, QHash<QString, Money>>> cycleCpf_;
    // The GLFILE journals' drivers and line writers.
    GlFileState glFileState_;
    bool glFilePlaceholders_ = false;
    std::unique_ptr<GlFileLines> glFileLines_;
    std::unique_ptr<GlFileDriver> glFileDriver_;
    void postGlFileEmployee(const EmployeeRow& e);
    // The public holidays' accrual and the worked hours of each employee.
    int publicHolidays_ = 0;
    QHash<QString, SalaryAndWeek> salaries_;
    QHash<QString, double> overtimeHours_;
    QHash<QString, EmpMiscCodes> empMisc_;
    QHash<QString, QString> empMiscChar7_;   // the cost centre of the GL ID that posts to it
    QHash<QString, QString> invoiceTypes_;   // INVOICE_TYPE_NEW: a business type's department
    void postOwnLine(const EmployeeRow& e, const GlLineRow& line, const GlHeaderRow& header, const GlAccount* acct,
                     const CostCentreRow* alloc, const QString& side, const QString& cc, const QString& dept, Money amount);
    ItemInfo msoItem_;
    // The period's approved claims (MEDICAL) of the employees, by employee,
    // pay item and cost centre.
    using ClaimRow = EmployerClaim;
    std::vector<ClaimRow> claims_;
    // The claim rows of each employee's item, and the claim lines' poster
    // with the employee and item it posts for.
    QHash<QString, std::vector<const EmployerClaim*>> claimsOf_;
    std::unique_ptr<EmployerClaimPoster> claimPoster_;
    bool claimLinesByItem_ = false;   // PostEmployerClaimLines, else the tax-coded lines
    const EmployeeRow* claimEmployee_ = nullptr;
    QString claimItem_;
    void makeClaimPoster();
    void postItemClaims(const EmployeeRow& e, size_t lineIndex, const QString& item, Money paid,
                        const std::vector<const EmployerClaim*>& claims);
    void postClaimLine(const ClaimLine& c, bool generic);
    void postClaimGstLines();
    Money postProjectClaimGst(const EmployeeRow& e, const QString& item, Money amount);
    CodedEmployees& codedEmployees();
    // The header line of each GL line, by category.
    QHash<QString, std::vector<const GlHeaderRow*>> headerCache_;
    QString lastHeaderCategory_;
    const std::vector<const GlHeaderRow*>* lastHeaders_ = nullptr;   // in headerCache_, of lastHeaderCategory_
    // Per GL line, what the rules ask of each of its items.
    std::vector<std::vector<ItemInfo>> itemInfos_;
    Grouping grouping_ = Grouping::None;
    bool classGrouping_ = false;   // the grouping "CLASS": cost centres mapped through CTRSETUP first
    bool perItem_ = false;
    // The employee being posted.
    NettSplit nett_;
    QString category_;
    Money fundTotal_;
    bool itemIsRecurring_ = false;
    Money sdfPosted_;
    QString fwlOption_ = QStringLiteral("XXXX");
};

} // namespace velto::journal::payperiod
