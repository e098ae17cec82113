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
#include <memory>
#include <optional>

namespace velto::journal {

namespace {

// The pay items whose amount is the pay record's field of the same name.
const QStringList kHeaderItems{"NETT_CHEQ", "NETT_CASH", "NETT_WAGE", "BASIC", "TOTAL_NPL", "CPFEMPER",
                               "CPFEMPEE", "TOTAL_CPF", "OTAMT", "SHIFTAMT", "RESTAMT", "SDF", "FWL",
                               "ANLV_BAL", "NPL_AMT", "ABSENT_AMT", "LATENESS_AMT"};
const QStringList kNettItems{"NETT_CHEQ", "NETT_CASH", "NETT_WAGE"};
const QStringList kFundItems{"COMC", "CDAC", "SINDA", "MOSQ", "EUCF"};
// The pay record's summed fields of the employee query.
const QStringList kSumFields{"PAYDAY", "BASIC", "TOTAL_NPL", "NPL_AMT", "ABSENT_AMT", "LATENESS_AMT", "CPFEMPER",
                             "CPFEMPEE", "FWL", "SDF", "ANLV_BAL", "OTAMT", "SHIFTAMT", "RESTAMT", "CPF_WAGE",
                             "TOTAL_CPF", "NETT_WAGE", "CASHAMT", "CHEQAMT", "BANKAMT", "GROSS_WAGE"};
// The employee's codes of the employee query: (alias, column).
const std::vector<std::pair<const char*, const char*>> kCodeFields{
    {"DEPARTMENT_CODE", "EMPSERV.DEPARTMENT"}, {"CATEGORY_CODE", "EMPSERV.CATEGORY"},
    {"SECTION_CODE", "EMPSERV.SECTION"},       {"COST_CENTRE_CODE", "EMPSERV.COST_CENTRE"},
    {"JOB_GRADE_CODE", "EMPSERV.JOB_GRADE"},   {"JOBLEVEL", "EMPSERV.JOBLEVEL"},
    {"EMP_NAME", "EMPLOYEE.EMP_NAME"},         {"PAY_TYPE", "EMPLOYEE.PAY_TYPE"},
    {"CLASSIFICATION_CODE", "EMPLOYEE.CLASSIFICATION_CODE"}, {"LOCATION_CODE", "EMPLOYEE.LOCATION_CODE"},
    {"DIVISION_CODE", "EMPLOYEE.DIVISION_CODE"}, {"FCURR_CODE", "EMPLOYEE.FCURR_CODE"},
    {"OCCUPATION_CODE", "EMPLOYEE.OCCUPATION_CODE"}, {"BRANCH_CODE", "EMPLOYEE.BRANCH_CODE"},
    {"COMPANY_CODE", "EMPLOYEE.COMPANY_CODE"},  {"PAY_GROUP", "EMPLOYEE.PAY_GROUP"}};

int indexOf(const QString& name, const QHash<QString, int>& map)
{
    return map.value(name, -1);
}
const QHash<QString, int>& sumIndex()
{
    static const QHash<QString, int> m = [] {
        QHash<QString, int> r;
        for (int i = 0; i < kSumFields.size(); ++i)
            r.insert(kSumFields[i], i);
        return r;
    }();
    return m;
}
const QHash<QString, int>& codeIndex()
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
int HeaderSlotOf(const QString& item)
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

// One employee's pay records of the period: his codes and the sums.
struct EmployeeRow {
    QString empCode;
    std::vector<QString> codeValues;   // in kCodeFields order
    QString projectCentre, businessType;   // COSTCENTE, BUZ_TYPE_NEW (when the GL ID reads them)
    std::vector<Money> sumValues;      // in kSumFields order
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
        return i < 0 ? Money() : sumValues[size_t(i)];
    }
    Money sumAt(SumAt i) const { return sumValues[i]; }
    const QString& codeAt(CodeAt i) const { return codeValues[i]; }
    QString code(const char* f) const { return codeOf(QLatin1String(f)); }
    QString codeOf(const QString& f) const
    {
        if (f == QLatin1String("EMPCODE"))
            return empCode;
        const int i = indexOf(f, codeIndex());
        return i < 0 ? QString() : codeValues[size_t(i)];
    }
    // The codes by name, for the category made of named fields.
    PayRow codes() const
    {
        PayRow r;
        for (size_t i = 0; i < kCodeFields.size(); ++i)
            r.insert(QLatin1String(kCodeFields[i].first), codeValues[i]);
        r.insert(QStringLiteral("EMPCODE"), empCode);
        return r;
    }
};

// The values a line's LINEDESC text is made of.
struct LineDescKey {
    std::array<QString, 8> values;
    bool operator==(const LineDescKey&) const = default;
};
size_t qHash(const LineDescKey& k, size_t seed = 0)
{
    return qHashRange(k.values.begin(), k.values.end(), seed);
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
    common::SqlFilter employeeConditions() const;
    QString cycleCondition(const QString& column) const;
    void bindCycles(db::Query& q) const;
    void readPayRecords();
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
    ItemInfo itemInfo(const QString& code) const;
    bool tryGlTypeMapping(const EmployeeRow& e, const QString& item, const GlLineRow& line);
    std::optional<double> glTypeRate(const QString& currency);
    std::optional<QHash<QString, GlTypeMisc>> glTypeMisc_;
    QHash<QString, std::optional<double>> glTypeRates_;
    PosterEmployee posterEmployee(const EmployeeRow& e) const;
    QHash<QString, Money> bonusAndSpecialRunCpf(const QString& empCode);
    void postEmployerCpfForBonus(const EmployeeRow& e, const GlLineRow& line, const PosterEmployee& pe, const PosterPosting& pp,
                                 const CostCentreRow* alloc, const GlAccount* acct);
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
    QHash<QString, size_t> employeeAt_;                 // employee -> index in employees_
    QList<std::pair<QString, Money>> itemTotals_;       // pay item -> the period's total
    std::unique_ptr<CostCentreHistory> history_;
    std::unique_ptr<CasualAllocation> casual_;
    // Casual labour by department and company, and the cost-centre rows
    // it made, kept as the employees' by an export only.
    std::unique_ptr<CasualCostCodes> casualCodes_;
    std::vector<std::pair<QString, std::vector<CostCentreRow>>> casualCostRows_;
    std::unique_ptr<ManualGlLines> manualGl_;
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
    // The header line of each GL line, by category.
    QHash<QString, std::vector<const GlHeaderRow*>> headerCache_;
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

common::SqlFilter PayPeriodRun::employeeConditions() const
{
    common::SqlFilter f = ctx_.hideWageFilter;
    f.append(ctx_.choices.employeeFilter);
    return f;
}

QString PayPeriodRun::cycleCondition(const QString& column) const
{
    return CycleCondition(column, ctx_.cycles);
}

void PayPeriodRun::bindCycles(db::Query& q) const
{
    BindCycles(q, ctx_.cycles);
}

// The pay records are read row by row and summed per employee here: the
// rows of several pay runs of a period add up, without the database
// grouping the whole period.
void PayPeriodRun::readPayRecords()
{
    QStringList codeCols, sumCols;
    for (const auto& [alias, column] : kCodeFields)
        codeCols << QLatin1String(column);
    for (const QString& f : kSumFields)
        sumCols << QStringLiteral("P_HTRX.") + f;
    // The project codes of the pay record: a company whose records have
    // no business type reads it empty.
    const bool projectCodes = ctx_.variants.posting.projectCodes;
    if (projectCodes)
        sumCols << QStringLiteral("P_HTRX.COSTCENTE")
                << (db_.columnExists(QStringLiteral("P_HTRX"), QStringLiteral("BUZ_TYPE_NEW")) ? QStringLiteral("P_HTRX.BUZ_TYPE_NEW")
                                                                                               : QStringLiteral("''"));
    const common::SqlFilter cond = employeeConditions();
    db::Query q(db_, QStringLiteral("SELECT P_HTRX.EMPCODE, ") + codeCols.join(QStringLiteral(", ")) + QStringLiteral(", ")
                         + sumCols.join(QStringLiteral(", "))
                         + QStringLiteral(" FROM P_HTRX, EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = P_HTRX.EMPCODE "
                                          "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                                          "AND P_HTRX.PERIOD = :PERIOD")
                         + cycleCondition(QStringLiteral("P_HTRX.CYCLE")) + QLatin1Char(' ') + cond.sql
                         + QStringLiteral(" ORDER BY P_HTRX.EMPCODE"));
    q.bind(QStringLiteral("USERID"), ctx_.userId()).bind(QStringLiteral("PERIOD"), ctx_.period);
    bindCycles(q);
    cond.bindTo(q);
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.value(0).asString();
        const int sumsAt = 1 + int(kCodeFields.size());
        if (!employees_.empty() && employees_.back().empCode == emp) {
            EmployeeRow& e = employees_.back();
            for (int i = 0; i < kSumFields.size(); ++i)
                e.sumValues[size_t(i)] += q.value(sumsAt + i).asMoney();
            continue;
        }
        EmployeeRow e;
        e.empCode = emp;
        e.codeValues.reserve(kCodeFields.size());
        for (int c = 1; c < sumsAt; ++c)
            e.codeValues.push_back(q.value(c).asString());
        e.sumValues.reserve(size_t(kSumFields.size()));
        for (int i = 0; i < kSumFields.size(); ++i)
            e.sumValues.push_back(q.value(sumsAt + i).asMoney());
        if (projectCodes) {
            e.projectCentre = q.value(sumsAt + int(kSumFields.size())).asString();
            e.businessType = q.value(sumsAt + int(kSumFields.size()) + 1).asString();
        }
        employeeAt_.insert(emp, employees_.size());
        employees_.push_back(std::move(e));
    }
}

// The pay items of the employees of the run: the rows of the period's pay
// runs, summed per employee and item.
void PayPeriodRun::readPayItems()
{
    db::Query q(db_, QStringLiteral("SELECT EMPCODE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD = :PERIOD")
                         + cycleCondition(QStringLiteral("CYCLE")));
    q.bind(QStringLiteral("PERIOD"), ctx_.period);
    bindCycles(q);
    QHash<QString, int> totalAt;
    for (q.open(); !q.eof(); q.next()) {
        const auto at = employeeAt_.constFind(q.value(0).asString());
        if (at == employeeAt_.cend())
            continue;
        EmployeeRow& e = employees_[at.value()];
        const QString item = q.value(1).asString();
        const Money amount = q.value(2).asMoney();
        auto row = std::find_if(e.items.begin(), e.items.end(), [&](const auto& r) { return r.first == item; });
        if (row == e.items.end())
            e.items.emplace_back(item, amount);
        else
            row->second += amount;
        const auto it = totalAt.constFind(item);
        if (it == totalAt.cend()) {
            totalAt.insert(item, int(itemTotals_.size()));
            itemTotals_.append({item, amount});
        } else {
            itemTotals_[it.value()].second += amount;
        }
    }
    std::sort(itemTotals_.begin(), itemTotals_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void PayPeriodRun::readBanks()
{
    db::Query q(db_, QStringLiteral("SELECT EMP_CODE, BANK_ID, BANK_AC_NO, BANK_CODE, AMOUNT, PERCENT FROM EMP_BNK "
                                    "ORDER BY EMP_CODE, BANK_ID, BANK_AC_NO"));
    for (q.open(); !q.eof(); q.next()) {
        const auto at = employeeAt_.constFind(q.value(0).asString());
        if (at == employeeAt_.cend())
            continue;
        auto& list = employees_[at.value()].banks;
        BankAccount a{q.value(1).asString(), q.value(2).asString(), q.value(3).asString(), q.value(4).asMoney(),
                      q.value(5).asMoney()};
        // An account kept for several pay cycles counts once.
        if (std::none_of(list.begin(), list.end(), [&](const BankAccount& b) {
                return b.bankId == a.bankId && b.accountNo == a.accountNo;
            }))
            list.push_back(a);
    }
}

void PayPeriodRun::readCostCentres()
{
    db::Query q(db_, QStringLiteral("SELECT EMPCODE, COST_CENTRE, DEPARTMENT, PERCENT, MAN_DAYS FROM COSTCTR "
                                    "WHERE PERIOD = :P ORDER BY EMPCODE, COST_CENTRE"));
    q.bind(QStringLiteral("P"), ctx_.period);
    for (q.open(); !q.eof(); q.next()) {
        const auto at = employeeAt_.constFind(q.value(0).asString());
        if (at != employeeAt_.cend())
            employees_[at.value()].costCentres.push_back(
                {q.value(1).asString(), q.value(2).asString(), q.value(3).asMoney(), q.value(4).asMoney()});
    }
}

void PayPeriodRun::addPseudo(const QString& empCode, const QString& key, Money amount)
{
    const auto at = employeeAt_.constFind(empCode);
    if (at == employeeAt_.cend())
        return;
    auto& list = employees_[at.value()].pseudo;
    for (auto& [k, a] : list)
        if (k == key) {
            a += amount;
            return;
        }
    list.emplace_back(key, amount);
}

// The amounts of the pseudo items the lines take: shift and overtime pay by
// status and type (with SHIFT_OT_TRX), and the employer CPF on ordinary and
// additional wages.
void PayPeriodRun::readPseudoItems()
{
    bool shift = false, ot = false, cpf = false;
    for (const GlLineRow& l : setup_.lines)
        for (const QString& item : l.items) {
            shift = shift || item.startsWith(QLatin1String("#SHIFT"));
            ot = ot || item.startsWith(QLatin1String("#OT"));
            cpf = cpf || item == QLatin1String("#AWCPFER") || item == QLatin1String("#OWCPFER");
        }
    auto read = [&](const QString& sql, const QString& prefix) {
        db::Query q(db_, sql + cycleCondition(QStringLiteral("CYCLE")));
        q.bind(QStringLiteral("PERIOD"), ctx_.period);
        bindCycles(q);
        for (q.open(); !q.eof(); q.next())
            addPseudo(q.value(0).asString(), prefix + q.value(1).asString().trimmed(), q.value(2).asMoney());
    };
    if (opt_.shiftOtDetail && shift)
        read(QStringLiteral("SELECT EMPCODE, SHIFT_STATUS, SHIFTAMT FROM P_DTRXSF WHERE PERIOD = :PERIOD"), QStringLiteral("#SHIFT"));
    if (opt_.shiftOtDetail && ot)
        read(QStringLiteral("SELECT EMPCODE, OTTYPE, OTAMT FROM P_DTRXOT WHERE PERIOD = :PERIOD"), QStringLiteral("#OT"));
    if (cpf) {
        const EmployerCpfTotals totals(db_, ctx_.period, ctx_.cycles);
        for (const EmployeeRow& e : employees_)
            for (const QString item : {QStringLiteral("#OWCPFER"), QStringLiteral("#AWCPFER")})
                addPseudo(e.empCode, item, totals.total(e.empCode, item));
    }
}

void PayPeriodRun::readClaims()
{
    const ClaimVariants& cv = ctx_.variants.claims;
    claimLinesByItem_ = opt_.claimOn || opt_.gstOn || cv.withoutOption;
    if (!claimLinesByItem_ && !cv.taxCoded && !opt_.postMedicalClaims && !ctx_.variants.claimGstLines)
        return;
    // The claim texts the GL ID's claim lines read: a row for each of
    // their values; the amounts summed.
    using F = ClaimVariants::Format;
    QStringList texts, sums;
    if (opt_.subClaimOn || cv.format == F::PosterLine || cv.format == F::Detailed)
        texts << QStringLiteral("SUBCODE") << QStringLiteral("MEDICAL_CODE");
    if (cv.format == F::PosterLine || cv.format == F::Detailed)
        texts << QStringLiteral("NOTE");
    if (cv.format == F::Detailed) {
        texts << QStringLiteral("REMARK");
        sums << QStringLiteral("CURRENCY3") << QStringLiteral("CURRENCY4") << QStringLiteral("CURRENCY5");
    }
    if (cv.format == F::SapReference)
        texts << QStringLiteral("STRING1") << QStringLiteral("STRING11");
    if (cv.taxCoded)
        texts << QStringLiteral("STRING2");
    QString textCols, sumCols;
    for (const QString& t : texts)
        textCols += QStringLiteral(", MEDICAL.") + t;
    for (const QString& t : sums)
        sumCols += QStringLiteral(", SUM(MEDICAL.") + t + QLatin1Char(')');
    const common::SqlFilter cond = employeeConditions();
    db::Query q(db_, QStringLiteral("SELECT MEDICAL.COST_CENTRE, MEDICAL.EMPCODE, MEDICAL.ALLW_DED_CODE, "
                                    "SUM(MEDICAL.EMPLOYEE_AMOUNT), SUM(MEDICAL.EMPLOYER_AMOUNT), SUM(MEDICAL.GST_AMOUNT)")
                         + textCols + sumCols
                         + QStringLiteral(" FROM MEDICAL, EMPLOYEE, EMPSERV WHERE MEDICAL.PERIOD_TO_TRANSFER = :PERIOD "
                                          "AND MEDICAL.CLAIM_APPROVED = :APPROVED AND EMPLOYEE.EMP_NO = MEDICAL.EMPCODE "
                                          "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID")
                         + cycleCondition(QStringLiteral("MEDICAL.CYCLE")) + QLatin1Char(' ') + cond.sql
                         + QStringLiteral(" GROUP BY MEDICAL.EMPCODE, MEDICAL.ALLW_DED_CODE, MEDICAL.COST_CENTRE") + textCols
                         + QStringLiteral(" ORDER BY MEDICAL.EMPCODE, MEDICAL.ALLW_DED_CODE, MEDICAL.COST_CENTRE") + textCols);
    q.bind(QStringLiteral("PERIOD"), ctx_.period).bind(QStringLiteral("APPROVED"), true).bind(QStringLiteral("USERID"), ctx_.userId());
    bindCycles(q);
    cond.bindTo(q);
    for (q.open(); !q.eof(); q.next()) {
        EmployerClaim c;
        c.costCentre = q.value(0).asString();
        c.empCode = q.value(1).asString();
        c.item = q.value(2).asString();
        c.employee = q.value(3).asMoney();
        c.employer = q.value(4).asMoney();
        c.gst = q.value(5).asMoney();
        int at = 6;
        for (const QString& t : texts) {
            const QString v = q.value(at++).asString();
            QString* field = t == QLatin1String("SUBCODE")        ? &c.subCode
                             : t == QLatin1String("MEDICAL_CODE") ? &c.medicalCode
                             : t == QLatin1String("NOTE")         ? &c.note
                             : t == QLatin1String("REMARK")       ? &c.remark
                             : t == QLatin1String("STRING1")      ? &c.string1
                             : t == QLatin1String("STRING11")     ? &c.string11
                                                                  : &c.string2;
            *field = v;
        }
        for (Money* m : sums.isEmpty() ? std::vector<Money*>{} : std::vector<Money*>{&c.currency3, &c.currency4, &c.currency5})
            *m = q.value(at++).asMoney();
        claims_.push_back(std::move(c));
    }
    for (const EmployerClaim& c : claims_)
        claimsOf_[c.empCode + QChar(0x1f) + c.item].push_back(&c);
    if (claimLinesByItem_ || cv.taxCoded)
        makeClaimPoster();
}

void PayPeriodRun::makeClaimPoster()
{
    ClaimRules r;
    r.variants = ctx_.variants.claims;
    r.subClaim = opt_.subClaimOn;
    r.gstOn = opt_.gstOn;
    r.gstAccount = opt_.gstCode;
    r.mapCodes = glOptions_.value(QStringLiteral("MAPCODE")) == QLatin1String("YES");
    r.profitCentre = glOptions_.value(QStringLiteral("PCTR"));
    r.lineTextOption = glOptions_.value(QStringLiteral("ALLOW_CT")) == QLatin1String("YES");
    claimPoster_ = std::make_unique<EmployerClaimPoster>(
        r, setup_, store_, [this](const ClaimLine& c) { postClaimLine(c, false); },
        [this](const ClaimLine& c) { postClaimLine(c, true); });
}

// The employer's share of the employee's claims of the item, posted by the
// claim lines in place of the item's amount.
void PayPeriodRun::postItemClaims(const EmployeeRow& e, size_t lineIndex, const QString& item, Money paid,
                                  const std::vector<const EmployerClaim*>& claims)
{
    const ClaimEmployee ce{e.empCode, e.codeAt(kCodeEmpName), e.codeAt(kCodeSection), e.codeAt(kCodeCostCentre), category_,
                           e.costCentres.empty() ? nullptr : &e.costCentres.front()};
    claimEmployee_ = &e;
    claimItem_ = item;
    if (claimLinesByItem_)
        claimPoster_->post(ce, item, paid, claims);
    else
        claimPoster_->postTaxCoded(ce, setup_.lines[lineIndex], item, paid, claims);
}

// A claim's line as the GL line mode makes its lines: the line builder
// ("T"), the generic poster ("NEW", for the claims it takes), else a line
// of the claim's key.
void PayPeriodRun::postClaimLine(const ClaimLine& c, bool generic)
{
    if (c.amount.isZero())
        return;
    const EmployeeRow& e = *claimEmployee_;
    const CostCentreRow* alloc = e.costCentres.empty() ? nullptr : &e.costCentres.front();
    const GlLineRow* line = setup_.line(c.side, c.lineCode);
    const PosterPosting pp{c.side, c.costCentre, c.account, c.lineCode, line ? line->control : QString(), c.description,
                           claimItem_, category_, alloc ? alloc->costCentre : QString(), alloc ? alloc->department : QString(),
                           std::nullopt, c.amount, c.header};
    int at = -1;
    if (builder_ && !generic) {
        at = builder_->post(posterEmployee(e), pp);
    } else if (poster_ && generic) {
        at = poster_->post(posterEmployee(e), pp);
    } else {
        const GlAccount* a = setup_.account(c.account);
        if (!a)
            store_.log(QStringLiteral("Unable to locate GLcode :") + c.account + QStringLiteral(" Category : ") + category_);
        JournalLine l;
        l.key = {c.side, a && a->glType == QLatin1String("P") ? c.costCentre : QString(), c.account, QString(), QString(),
                 c.lineCode, QString()};
        l.description = c.description;
        if (ctx_.trialBalance())
            l.empCode = e.empCode;
        at = store_.findMergeLine(MergeRules{ctx_.trialBalance(), QString(), a ? a->control : QString()}, l);
        store_.post(at, l, c.amount);
        at = at < 0 ? int(store_.lines().size()) - 1 : at;
    }
    if (at >= 0 && at < int(store_.lines().size()) && !c.gstType.isEmpty())
        store_.lines()[size_t(at)].gstType = c.gstType;
}

// The claims as lines coded from the employees' EMPMISC codes.
void PayPeriodRun::postClaimGstLines()
{
    QHash<QString, std::pair<QString, QString>> misc;
    {
        db::Query m(db_, QStringLiteral("SELECT EMP_NO, CHAR8, CHAR9 FROM EMPMISC"));
        for (m.open(); !m.eof(); m.next())
            misc.insert(m.value(0).asString(), {m.value(1).asString(), m.value(2).asString()});
    }
    std::vector<CodedClaim> claims;
    for (const ClaimRow& c : claims_)
        claims.push_back({c.empCode, c.item, c.costCentre, c.employer, c.gst});
    QHash<QString, CodedEmployee> coded;
    PostClaimGstLines(
        setup_, claims,
        [&](const QString& emp) -> const CodedEmployee* {
            auto it = coded.find(emp);
            if (it == coded.end()) {
                CodedEmployee c{emp, {}, {}, {}};
                if (const auto at = employeeAt_.constFind(emp); at != employeeAt_.cend()) {
                    c.category = employees_[at.value()].code("CATEGORY_CODE");
                    c.costCentres = employees_[at.value()].costCentres;
                }
                if (const auto m = misc.constFind(emp); m != misc.cend())
                    c.misc = m.value();
                it = coded.insert(emp, c);
            }
            return &it.value();
        },
        opt_.gstCode, store_);
}

// The employer's share of the approved claims, on the line of the claim's
// pay item, with its GST on the GST account when the GL ID has one.
void PayPeriodRun::postMedicalClaimLines()
{
    // The employer's claims of each employee and item against what the pay
    // records paid of the item: a difference is an error line.
    QList<std::pair<QString, Money>> claimTotals;
    for (const ClaimRow& c : claims_) {
        const QString key = c.empCode + QChar(0x1f) + c.item;
        auto t = std::find_if(claimTotals.begin(), claimTotals.end(), [&](const auto& r) { return r.first == key; });
        if (t == claimTotals.end())
            claimTotals.append({key, c.employer});
        else
            t->second += c.employer;
    }
    for (const auto& [key, total] : claimTotals) {
        const QString emp = key.section(QChar(0x1f), 0, 0), item = key.section(QChar(0x1f), 1);
        const auto at = employeeAt_.constFind(emp);
        const Money* paid = at == employeeAt_.cend() ? nullptr : employees_[at.value()].item(item);
        if (!paid || *paid != total)
            store_.log(QStringLiteral("Field# ") + item + QStringLiteral(" Employee# ") + emp
                       + QStringLiteral(" claim amount not tally with the payroll amount!"));
    }
    for (const ClaimRow& c : claims_) {
        const auto at = employeeAt_.constFind(c.empCode);
        const EmployeeRow* e = at == employeeAt_.cend() ? nullptr : &employees_[at.value()];
        const QString category = e ? employeeCategory(*e) : QStringLiteral("CST");
        const auto body = setup_.bodyByItem.constFind(c.item);
        const GlHeaderRow* header = body == setup_.bodyByItem.cend() || body->empty()
            ? nullptr
            : setup_.header(body->front().first, category, body->front().second);
        if (!header) {
            // Never a claim left out of the journal unsaid.
            store_.log(QStringLiteral("Glcode undefined for item ") + c.item);
            continue;
        }
        const QString side = body->front().first;
        QString cc = c.costCentre, account = header->glCode, empText;
        if (const GlTypeRow* t = [&]() -> const GlTypeRow* {
                for (const GlTypeRow& r : setup_.glTypes)
                    if (r.costCentreCode == c.costCentre && r.item.isEmpty())
                        return &r;
                return nullptr;
            }()) {
            account = t->glCode;
            if (account.isEmpty())
                store_.log(QStringLiteral("Undefined GLCode! [AdsTableGLTYPE]"));
            cc = t->useCostCentre;
            if (t->breakItem == QLatin1String("T"))
                empText = c.item;
        }
        if (side == QLatin1String("C") && !opt_.allowanceDetail)
            cc.clear();
        const GlAccount* acct = setup_.account(account);
        JournalLine l;
        l.key.side = side;
        l.key.account = account;
        l.description = acct ? acct->desc : QString();
        if (!opt_.gstCode.isEmpty()) {
            l.key.costCentre = e ? e->codeAt(kCodeCostCentre) : QString();
            l.key.department = QStringLiteral("0000");
            l.project = c.costCentre;
            store_.postMerged(MergeRules{}, l, c.employer - c.gst, c.costCentre);
            JournalLine tax;
            tax.key.side = side;
            tax.key.account = opt_.gstCode;
            tax.key.department = QStringLiteral("0000");
            tax.project = QStringLiteral("000");
            if (const GlAccount* g = setup_.account(opt_.gstCode))
                tax.description = g->desc;
            store_.postMerged(MergeRules{}, tax, c.gst);
        } else {
            l.key.costCentre = cc;
            l.empCode = empText;
            store_.postMerged(MergeRules{}, l, c.employer, empText);
        }
    }
}

// The pay items of the period without a line: one "X" line per item with
// the period's total, and the set-up faults of the mapped ones.
bool PayPeriodRun::checkPayItemSetup()
{
    QHash<QString, int> unmapped;
    for (const auto& [item, amount] : itemTotals_) {
        if (item.isEmpty())
            continue;
        const auto body = setup_.bodyByItem.constFind(item);
        const PayItemDef* def = setup_.payItem(item);
        if (body != setup_.bodyByItem.cend() && !body->empty()) {
            const QString& line = body->front().second;
            if (!setup_.line(QStringLiteral("D"), line) && !setup_.line(QStringLiteral("C"), line))
                store_.log(QStringLiteral("Error code : 3000. GLLine undefined : ") + line + QStringLiteral(" pay item : ") + item);
            const bool credit = std::any_of(body->begin(), body->end(),
                                            [](const auto& r) { return r.first == QLatin1String("C"); });
            if (amount > Money() && credit && def && def->isAbsent != QLatin1String("X"))
                store_.log(QStringLiteral("Error code : 1000 Invalid Credit setup pay item : ") + item
                           + QStringLiteral(" amount is positive value."));
            continue;
        }
        const QString desc = def ? def->desc : item;
        if (def && def->isAbsent == QLatin1String("X") && !opt_.includeAbsence)
            continue;
        if (desc.trimmed().isEmpty())
            continue;
        JournalLine x;
        x.key.side = QStringLiteral("X");
        x.key.costCentre = QStringLiteral("X");
        x.key.account = desc;
        x.empCode = item;
        store_.postMerged(MergeRules{}, x, amount);
    }
    return std::any_of(store_.lines().begin(), store_.lines().end(),
                       [](const JournalLine& l) { return l.side() == QLatin1String("X") && !l.account().isEmpty(); });
}

QString PayPeriodRun::employeeCategory(const EmployeeRow& e) const
{
    if (opt_.mapByCode == QLatin1String("CODE"))
        return setup_.codeField(opt_.mapCategory, e.code("JOB_GRADE_CODE"), QStringLiteral("MAPCODE"));
    const QString& g = ctx_.choices.glGroupingField;
    if (g == QLatin1String("CLASSIFICATION_CODE") || g == QLatin1String("SECTION_CODE"))
        return e.codeOf(g);
    if (g == QLatin1String("OCCP"))
        return e.code("OCCUPATION_CODE");
    if (ctx_.choices.groupByJobGrade)
        return e.code("JOB_GRADE_CODE");
    if (ctx_.choices.groupByCategory)
        return e.code("CATEGORY_CODE");
    if (ctx_.choices.groupByDivision)
        return e.code("DIVISION_CODE");
    return QStringLiteral("CST");
}

ItemInfo PayPeriodRun::itemInfo(const QString& code) const
{
    ItemInfo i;
    i.code = code;
    i.slot = HeaderSlotOf(code);
    i.def = setup_.payItem(code);
    i.nett = kNettItems.contains(code);
    i.fund = kFundItems.contains(code);
    i.fundSide = code == QLatin1String("CDAC") || code == QLatin1String("MOSQ") || code == QLatin1String("SINDA")
                 || code == QLatin1String("EUCF");
    i.positiveOnly = code == QLatin1String("CPFEMPER") || code == QLatin1String("SDF") || code == QLatin1String("TOTAL_CPF");
    return i;
}

Money PayPeriodRun::headerAmount(const EmployeeRow& e, const QString& item, int slot) const
{
    switch (slot) {
    case kNettBank: return nett_.bank;
    case kNettCash: return nett_.cash;
    case kNettCheque: return nett_.cheque;
    case kNotHeader: return Money();
    default: break;
    }
    const Money v = e.sumValues[size_t(slot)];
    if (item == QLatin1String("CPFEMPEE") && v < Money())
        return -v;
    return v;
}

// The header of a line for a category, found once per category: a line
// without one is looked up (and logged) at each posting.
const GlHeaderRow* PayPeriodRun::headerOf(size_t lineIndex, const GlLineRow& line, const QString& category,
                                          LookupContext& look)
{
    auto it = headerCache_.find(category);
    if (it == headerCache_.end()) {
        std::vector<const GlHeaderRow*> headers;
        headers.reserve(setup_.lines.size());
        for (const GlLineRow& l : setup_.lines) {
            const GlHeaderRow* h = setup_.header(l.side, category, l.line);
            headers.push_back(h ? h : setup_.header(l.side, QStringLiteral("NONE"), l.line));
        }
        it = headerCache_.insert(category, std::move(headers));
    }
    const GlHeaderRow* h = it.value()[lineIndex];
    if (!h || !setup_.account(h->glCode))
        return LocateGlHeaderLine(setup_, line, look, store_);
    return h;
}

ItemCpfEmployee PayPeriodRun::itemCpfEmployee(const EmployeeRow& e)
{
    ItemCpfEmployee c;
    c.empCode = e.empCode;
    c.sectionCode = e.codeAt(kCodeSection);
    c.basic = e.sum(QStringLiteral("BASIC"));
    c.noPayLeave = e.sum(QStringLiteral("TOTAL_NPL"));
    c.overtime = e.sum(QStringLiteral("OTAMT"));
    c.shift = e.sum(QStringLiteral("SHIFTAMT"));
    c.restDay = e.sum(QStringLiteral("RESTAMT"));
    c.totalCpf = e.sum(QStringLiteral("TOTAL_CPF"));
    c.items = e.items;
    return c;
}

void PayPeriodRun::postEmployee(EmployeeRow& e)
{
    timesheetHours_ = costing_ && costing_->costEmployee(e.empCode);
    if (casualCodes_) {
        e.costCentres = CasualHourRows(db_, e.empCode, ctx_.period, ctx_.cycles);
        casualCostRows_.push_back({e.empCode, e.costCentres});
    } else if (casual_) {
        e.casual = casual_->DoCasualAllocation(e.empCode, ctx_.period, ctx_.cycles);
        e.costCentres = ReadCostCentreRows(db_, e.empCode, ctx_.period);
    } else if (history_) {
        history_->DoAllocation(e.empCode, ctx_.period, e.code("PAY_GROUP"), e.code("JOBLEVEL"), e.code("DEPARTMENT_CODE"), store_);
        e.costCentres = ReadCostCentreRows(db_, e.empCode, ctx_.period);
    }
    sdfPosted_ += e.sumAt(kSumSdf);
    category_ = employeeCategory(e);
    nett_ = SplitNettWage(e.empCode, e.sumAt(kSumNettWage), e.sumAt(kSumBank), e.sumAt(kSumCash), e.sumAt(kSumCheque), e.banks,
                          ctx_.variants.nettWholeToBank, store_);
    // Posted by his cost-distributed rows, else the GLFILE journals post
    // him through their own driver; a costed employee without rows the
    // standard way.
    if (postCostingRows(e)) {
        progress_.setText(QStringLiteral("Process GLFile1 Employee #") + e.empCode);
    } else if (glFileDriver_ && !(costingRows_ && (timesheetHours_ || ctx_.variants.costingRowsAlways))) {
        postGlFileEmployee(e);
    } else {
        for (size_t i = 0; i < setup_.lines.size(); ++i) {
            const GlLineRow& line = setup_.lines[i];
            try {
                postLine(e, i);
            } catch (const velto::Error& err) {
                // The rest of the line's items are not posted; the error line
                // keeps the journal from being exported short.
                store_.log(err.message() + QStringLiteral(" Employee# ") + e.empCode + QStringLiteral(" Line : ") + line.line);
            }
        }
    }
    if (opt_.bankTransferCharge > Money())
        postBankTransferFee(e);
    if (ctx_.variants.publicHolidayAccrual) {
        const SalaryAndWeek sw = salaries_.value(e.empCode);
        PostPublicHolidayAccrual(setup_,
                                 {e.empCode, e.code("PAY_TYPE"), category_, e.codeAt(kCodeCostCentre), e.codeAt(kCodeDepartment),
                                  sw.salary, sw.daysPerWeek, e.costCentres},
                                 publicHolidays_, store_);
    }
    if (ctx_.variants.workedHoursStatistic)
        PostWorkedHoursStatistic(setup_, e.codeAt(kCodeCostCentre),
                                 WorkedHours(e.sum(QStringLiteral("PAYDAY")), overtimeHours_.value(e.empCode)), store_);
}

bool PayPeriodRun::postCostingRows(const EmployeeRow& e)
{
    if (!costingRows_ || !(ctx_.variants.costingRowsAlways || timesheetHours_))
        return false;
    return costingRows_->postRows({e.empCode, e.code("CATEGORY_CODE"), e.codeAt(kCodeEmpName)});
}

void PayPeriodRun::postLine(const EmployeeRow& e, size_t lineIndex)
{
    const GlLineRow& line = setup_.lines[lineIndex];
    const std::vector<ItemInfo>& infos = itemInfos_[lineIndex];
    Money running;
    int gathered = 0;   // the items whose amounts the running amount holds
    for (const ItemInfo& walked : infos) {
        const QString& code = walked.code;
        if (fwlOption_ == QLatin1String("FWL_CODE_ONLY") && code != QLatin1String("FWL"))
            continue;
        if (fwlOption_ == QLatin1String("EXCLUDE_FWL_CODE") && code == QLatin1String("FWL"))
            continue;
        if (opt_.detailOn() && line.side == QLatin1String("C") && walked.nett)
            continue;
        if ((!setup_.glTypes.empty() || (opt_.allowanceDetail && opt_.postMedicalClaims)) && tryGlTypeMapping(e, code, line))
            continue;
        itemIsRecurring_ = false;
        if (walked.def) {
            if (!opt_.includeAbsence && walked.def->isAbsent == QLatin1String("X"))
                continue;
            itemIsRecurring_ = walked.def->isRecurring == QLatin1String("T");
        }
        // The item MSO is posted as the pay record's ANLV_BAL.
        const ItemInfo& item = code == QLatin1String("MSO") ? msoItem_ : walked;
        fundTotal_ = Money();
        if (ctx_.variants.posting.basicByPayItem && code == QLatin1String("BASIC")) {
            // The pay item BASIC is posted on its own, once: the pay
            // record's BASIC it stands for is not gathered with the line.
            if (const Money* basic = e.item(code)) {
                route(e, lineIndex, item, *basic, true);
                continue;
            }
        }
        if (item.slot != kNotHeader) {
            running += headerAmount(e, item.code, item.slot);
            if (item.nett && ctx_.variants.posting.nettZeroOnSpecialRun && ctx_.choices.selectPeriod == kSpecialRun)
                running = Money();
            if (cpfByItem_ && item.code == QLatin1String("CPFEMPER"))
                running -= cpfByItem_->post(itemCpfEmployee(e), running, store_, summary_.get());
        } else if (!perItem_ && ((opt_.shiftOtDetail && (code.startsWith(QLatin1String("#SHIFT")) || code.startsWith(QLatin1String("#OT"))))
                                 || code == QLatin1String("#AWCPFER") || code == QLatin1String("#OWCPFER"))) {
            // A pseudo item posts what the line gathered so far with it.
            const QString key = code.startsWith(QLatin1String("#SHIFT")) ? QStringLiteral("#SHIFT") + code.mid(6, 1)
                                : code.startsWith(QLatin1String("#OT"))  ? QStringLiteral("#OT") + code.mid(3, 2).trimmed()
                                                                         : code;
            running += e.pseudoAmount(key);
            route(e, lineIndex, item, running, gathered == 0);
            running = Money();
            gathered = 0;
            continue;
        } else {
            const Money* row = e.item(code);
            if (!row)
                continue;
            const Money amount = *row;
            if (!perItem_ && item.def
                && ((item.def->glIdentifier == QLatin1String("+") && amount < Money())
                    || (item.def->glIdentifier == QLatin1String("-") && amount > Money()))) {
                route(e, lineIndex, item, amount, true);
                continue;
            }
            if (claimPoster_) {
                // The claims of the item post it in place of its amount.
                const auto claims = claimsOf_.constFind(e.empCode + QChar(0x1f) + code);
                if (claims != claimsOf_.cend()) {
                    postItemClaims(e, lineIndex, code, amount, claims.value());
                    continue;
                }
            }
            if (ctx_.variants.posting.flexiLessVariable && code == QLatin1String("FLEXI SC")) {
                // What the line gathered before it stays on the line.
                running += amount - EmployeePayItemTotal(db_, e.empCode, ctx_.period, QStringLiteral("VARAMT"));
            } else if (item.fund) {
                running += amount < Money() ? -amount : amount;
                fundTotal_ = amount;
            } else if (opt_.postMedicalClaims) {
                // The employer's share of the item's claims is posted by the
                // claim lines.
                Money employerClaims;
                for (const ClaimRow& c : claims_)
                    if (c.empCode == e.empCode && c.item == code)
                        employerClaims += c.employer;
                running += amount - employerClaims;
            } else {
                running += amount;
            }
        }
        ++gathered;
        if (perItem_ && running != Money()) {
            route(e, lineIndex, item, running, gathered == 1);
            running = Money();
            gathered = 0;
        }
    }
    if (!perItem_ && running != Money() && !infos.empty())
        route(e, lineIndex, infos.back(), running, gathered == 1);
}

void PayPeriodRun::route(const EmployeeRow& e, size_t lineIndex, const ItemInfo& item, Money amount, bool oneItem)
{
    amount = amount.rounded(2);
    if (amount == Money())
        return;
    if (opt_.costCentreDirect) {
        postPayItemLine(e, lineIndex, item, amount, nullptr, oneItem);
        return;
    }
    if (opt_.includeAbsence && item.def && item.def->isAbsent == QLatin1String("X") && amount < Money())
        amount = -amount;
    // A costed item of an employee with time-sheet hours: its rows by cost
    // centre (the amount of one item only, never a line's gathered amount).
    if (timesheetHours_ && oneItem && costing_->isCostedPayItem(item.code)) {
        const GlLineRow& line = setup_.lines[lineIndex];
        LookupContext look{e.empCode, category_, item.code};
        if (const GlHeaderRow* header = headerOf(lineIndex, line, category_, look)) {
            const GlAccount* acct = setup_.account(header->glCode);
            costingRows_->postCostedLines(e.empCode, item.code, line.side, header->glCode, line.line, line.desc,
                                          acct ? acct->control : QString());
        }
        return;
    }
    if (casual_) {
        // Casual labour: the item's amounts as the departments earned them.
        Money total;
        for (const CasualAmount& c : e.casual)
            if (c.payCode == item.code)
                total += c.amount;
        if (total != Money()) {
            if (total != amount)
                store_.log(QStringLiteral("Amount not tally with Casual record! : Code : ") + item.code);
            for (const CasualAmount& c : e.casual)
                if (c.payCode == item.code)
                    postPayItemLine(e, lineIndex, item, c.amount, nullptr, oneItem, &c.department);
            return;
        }
    }
    if (casualCodes_) {
        const QString last = e.costCentres.empty() ? QString() : e.costCentres.back().costCentre;
        casualCodes_->split(setup_, setup_.lines[lineIndex], e.empCode, item.code, amount, e.costCentres, last,
                            ctx_.trialBalance(), store_);
        return;
    }
    if (ctx_.variants.noCostCentreSplit) {
        postPayItemLine(e, lineIndex, item, amount, nullptr, oneItem);
        return;
    }
    const std::vector<CostCentreRow>& rows = e.costCentres;
    std::vector<Money> percents;
    Money total;
    for (const CostCentreRow& r : rows) {
        percents.push_back(r.percent);
        total += r.percent;
    }
    const std::vector<Money> parts = SplitByPercent(amount, percents);
    for (size_t i = 0; i < rows.size(); ++i)
        postPayItemLine(e, lineIndex, item, parts[i], &rows[i], oneItem);
    if (total != Money::fromUnits(100))
        store_.log(QStringLiteral("Empcode ") + e.empCode + QStringLiteral(" CostCtr must be 100% !"));
}

// The LINEDESC text of a line: its tags read the line's values alone, so
// each set of them is worked out once.
QString PayPeriodRun::lineDescription(const EmployeeRow& e, const GlLineRow& line, const QString& account,
                                      const QString& cc, const QString& allocCc, const QString& dept)
{
    const QString& section = e.codeAt(kCodeSection);
    const QString& payCc = e.codeAt(kCodeCostCentre);
    const QString& division = e.codeAt(kCodeDivision);
    const LineDescKey key{{account, cc, allocCc, dept, line.desc, section, payCc, division}};
    const auto known = lineDescTexts_.constFind(key);
    if (known != lineDescTexts_.cend())
        return known.value();
    const QString text = lineDesc_->expand(lineTags(e, line, account, cc, allocCc, dept), setup_);
    lineDescTexts_.insert(key, text);
    return text;
}

LineTagContext PayPeriodRun::lineTags(const EmployeeRow& e, const GlLineRow& line, const QString& account, const QString& cc,
                                      const QString& allocCc, const QString& dept) const
{
    const QString& section = e.codeAt(kCodeSection);
    const QString& payCc = e.codeAt(kCodeCostCentre);
    const QString& division = e.codeAt(kCodeDivision);
    LineTagContext t;
    t.glCode = account;
    t.costCentre = cc;
    t.sourceCostCentre = allocCc;
    t.department = dept;
    t.descText = line.desc;
    t.lineDesc = line.desc;
    t.sectionCode = section;
    t.costCentreCode = payCc;
    t.divisionCode = division;
    t.glId = ctx_.glId;
    t.year = ctx_.year;
    t.month = ctx_.month;
    t.selectPeriod = ctx_.choices.selectPeriod;
    t.companyId = ctx_.choices.companyCode;
    t.glOptions = glOptions_;
    t.divisionMapCode = ctx_.variants.divisionMapCode;
    t.today = today_;
    t.now = now_;
    return t;
}

// PostEmployerCpfLine: a debit line of the part, merged with the lines of
// the same account, tag and pay item (the pay item kept in EMPCODE), each
// posting its own line in the trial listing.
void PayPeriodRun::postEmployerCpfLine(const EmployeeRow& e, const QString& costCentre, const CpfPart& part)
{
    JournalLine l;
    l.key.side = QStringLiteral("D");
    l.key.costCentre = costCentre;
    l.key.account = part.account;
    l.key.glLine = part.lineTag;
    if (!part.payItem.isEmpty()) {
        const PayItemDef* def = setup_.payItem(part.payItem);
        l.description = QStringLiteral("CPF - ") + (def ? def->desc : part.payItem);
    } else if (const GlAccount* a = setup_.account(part.account)) {
        l.description = a->desc;
    }
    if (ctx_.trialBalance()) {
        l.empCode = e.empCode;
        store_.post(-1, l, part.amount.rounded(2));
        return;
    }
    l.empCode = part.payItem;
    store_.postMerged(MergeRules{}, l, part.amount.rounded(2), part.payItem);
}

// PostBonusLineCpf: outside the bonus runs the employer CPF is one line
// "BCPF"; in them the bonus and special runs' employer CPF goes over the
// bonus items at the employee's rate and the rest stays on the account.
void PayPeriodRun::postBonusLineCpf(const EmployeeRow& e, const QString& costCentre, const QString& account, Money amount,
                                    Money allocPercent)
{
    const int choice = ctx_.choices.selectPeriod;
    if (choice != kBonusRun && choice != kAllPayRuns) {
        postEmployerCpfLine(e, costCentre, {account, QString(), QStringLiteral("BCPF"), amount});
        return;
    }
    if (!employeeRates_) {
        employeeRates_ = std::make_unique<EmployeeCpfRates>(db_, ctx_.period, ctx_.year, ctx_.month);
        bonusCpfAccounts_ = ReadItemCpfAccounts(db_);
    }
    BonusCpfInput in;
    in.amount = amount;
    for (const Money& cpf : bonusAndSpecialRunCpf(e.empCode))
        in.bonusCpf += ProratedCpf(cpf, allocPercent);
    const EmployerCpfRate rate = employeeRates_->rateOf(e.empCode);
    if (!rate.error.isEmpty())
        store_.log(rate.error);
    in.ratePercent = rate.percent.value_or(Money());
    in.account = account;
    in.rows = bonusCpfAccounts_;
    in.itemTotals = e.items;
    in.shareOnBonusLine = ctx_.variants.bonusCpfShareOnBonusLine;
    in.totalCpf = e.sum(QStringLiteral("CPFEMPER"));
    const GlHeaderRow* bc = setup_.header(QStringLiteral("D"), category_, QStringLiteral("BC"));
    in.bonusLineAccount = bc ? bc->glCode : QString();
    in.grantCategory = category_ == QLatin1String("GRANT");
    for (const CpfPart& p : BonusLineCpfSplit(in))
        postEmployerCpfLine(e, costCentre, p);
}

// PostCycleCpfSplit: the employer CPF of the bonus line shared out by pay
// run over each run's bonus items, the rest on the account.
void PayPeriodRun::postCycleCpfSplit(const EmployeeRow& e, const QString& costCentre, const QString& account, Money amount,
                                     Money allocPercent)
{
    if (!cycleItems_) {
        cycleItems_.emplace();
        db::Query q(db_, QStringLiteral("SELECT EMPCODE, CYCLE, CPFEMPER FROM P_HTRX WHERE PERIOD = :P"));
        q.bind(QStringLiteral("P"), ctx_.period);
        for (q.open(); !q.eof(); q.next())
            (*cycleItems_)[q.value(0).asString()].cpf[q.value(1).asString().toUpper()] += q.value(2).asMoney();
        db::Query d(db_, QStringLiteral("SELECT EMPCODE, CYCLE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD = :P"));
        d.bind(QStringLiteral("P"), ctx_.period);
        for (d.open(); !d.eof(); d.next())
            (*cycleItems_)[d.value(0).asString()].items[d.value(1).asString().toUpper()][d.value(2).asString()] += d.value(3).asMoney();
        if (bonusCpfAccounts_.empty())
            bonusCpfAccounts_ = ReadItemCpfAccounts(db_);
    }
    const CycleRuns& runs = (*cycleItems_)[e.empCode];
    CycleCpfInput in;
    in.amount = amount;
    in.totalCpf = e.sum(QStringLiteral("CPFEMPER"));
    in.selectPeriod = ctx_.choices.selectPeriod;
    in.account = account;
    for (auto it = runs.cpf.cbegin(); it != runs.cpf.cend(); ++it)
        in.cycleCpf.insert(it.key(), ProratedCpf(it.value(), allocPercent));
    in.rows = bonusCpfAccounts_;
    in.cycleItems = runs.items;
    const QString cc = setup_.mapCostCentre(costCentre);
    for (const CpfPart& p : CycleCpfSplit(in)) {
        if (p.lineTag.isEmpty()) {
            postEmployerCpfLine(e, cc, p);
            continue;
        }
        if (!setup_.account(p.account))
            store_.log(QStringLiteral("Unable to locate ") + p.account);
        // PostBonusCpfSplitLine: merged by the account and tag.
        JournalLine l;
        l.key = {QStringLiteral("D"), cc, p.account, QString(), QString(), p.lineTag, QString()};
        l.description = p.lineTag == QLatin1String("CN") ? QStringLiteral("CPF - COMMISSION ") : QStringLiteral("CPF - BONUS ");
        if (ctx_.trialBalance())
            l.empCode = e.empCode;
        store_.postMerged(MergeRules{ctx_.trialBalance(), QString(), QString()}, l, p.amount);
    }
}

void PayPeriodRun::postPayItemLine(const EmployeeRow& e, size_t lineIndex, const ItemInfo& itemInfo, Money amount,
                                   const CostCentreRow* alloc, bool oneItem, const QString* casualDept)
{
    const GlLineRow& line = setup_.lines[lineIndex];
    const QString& item = itemInfo.code;
    // Every posting starts from nothing: no text of another line is kept.
    QString category = category_;
    QString workingDept;   // the department a direct debit starts with
    const bool mapJob = opt_.mapByCode == QLatin1String("CODE");
    if (opt_.groupByCr && line.side == QLatin1String("C"))
        category = ComposeCategory(setup_, e.codes(), opt_.crFields, mapJob);
    else if (opt_.groupByDr)
        category = ComposeCategory(setup_, e.codes(), opt_.drFields, mapJob, casualDept ? *casualDept : QString());
    else if (const PostingVariants& pv = ctx_.variants.posting; pv.category != PostingVariants::Category::Standard)
        category = GlIdCategory(pv.category, e.codes(), alloc ? alloc->department : QString()).value_or(category);
    else
        switch (grouping_) {
        case Grouping::Department: category = e.codeAt(kCodeDepartment); break;
        case Grouping::Division: category = e.codeAt(kCodeDivision); break;
        case Grouping::CostCentre: category = e.codeAt(kCodeCostCentre); break;
        case Grouping::JobLevel: category = history_ && alloc ? alloc->costCentre : e.codeAt(kCodeJobLevel); break;
        case Grouping::Company: category = e.codeAt(kCodeCompany); break;
        case Grouping::None:
            if (pv.groupingFieldAsCategory && !ctx_.choices.glGroupingField.trimmed().isEmpty())
                category = e.codeOf(ctx_.choices.glGroupingField);
            else if (pv.workingDepartment != PostingVariants::WorkingDepartment::None)
                // Posted by the pay record's cost centre there is no row
                // being allocated: the employee's first one stands for it.
                workingDept = WorkingDepartment(pv.workingDepartment,
                                                alloc ? alloc : e.costCentres.empty() ? nullptr : &e.costCentres.front());
            else if (pv.fallback != PostingVariants::Fallback::Standard)
                category = FallbackCategory(pv.fallback, ctx_.choices.glGroupingField, e.codes()).value_or(category);
            break;
        }

    LookupContext look{e.empCode, category, item};
    const GlHeaderRow* header = headerOf(lineIndex, line, category, look);
    if (!header)
        return;
    const QString account = header->glCode;
    const GlAccount* acct = setup_.account(account);
    const QString accountControl = acct ? acct->control : QStringLiteral("N");
    const QString glType = acct ? acct->glType : QString();
    const bool balanceSheet = glType == QLatin1String("B");

    const QString allocCc = alloc ? alloc->costCentre : QString();
    const QString allocDept = alloc ? alloc->department : QString();
    const PostingCentre centre = postingCentre(e, line, acct, alloc, workingDept, casualDept);
    QString cc = centre.costCentre;
    const QString dept = centre.department;
    if (centre.standard && classGrouping_ && !(line.side != QLatin1String("C") && balanceSheet))
        cc = setup_.mapCostCentre(cc);
    cc = setup_.mapCostCentre(cc);
    if (layout_ && postLayoutLine(*layout_, e, line, item, amount, alloc, account, acct, &centre))
        return;

    const QString lineItemCode = perItem_ ? item : QString();
    QString side = line.side;
    // Sides and signs: a payment is never negative; an item against its
    // sign moves to the other side.
    if (itemInfo.nett) {
        if (amount < Money()) {
            amount = -amount;
            side = QStringLiteral("D");
        }
    } else if (const PayItemDef* def = oneItem ? itemInfo.def : nullptr) {
        // An item against the sign its GL identifier gives it moves to the
        // other side with its size: a negative debit is a credit, never a
        // positive debit. A line's gathered amount is no one item's.
        if ((def->glIdentifier == QLatin1String("+") && amount < Money())
            || (def->glIdentifier == QLatin1String("-") && amount > Money())) {
            side = FlipSide(side);
            if (amount < Money())
                amount = -amount;
        }
    }
    if (ctx_.choices.selectPeriod != kAllPayRuns && !perItem_) {
        if (itemInfo.fundSide && fundTotal_ > Money())
            side = FlipSide(side);
        if (itemInfo.positiveOnly && amount < Money()) {
            amount = -amount;
            side = FlipSide(side);
        }
    }

    JournalLine posting;
    posting.key.side = side;
    posting.key.costCentre = cc;
    posting.key.account = account;
    posting.key.glLine = line.line;
    posting.key.department = opt_.deptOn || ctx_.variants.posting.lineDepartment ? dept : QString();
    posting.description = acct ? acct->desc : QString();
    if (lineDesc_)
        posting.description = lineDescription(e, line, account, cc, allocCc, dept);
    if (line.control == QLatin1String("BASIC"))
        posting.headcount = 1;

    if (ledger_) {
        LedgerEmployee le = ledgerEmployees_.value(e.empCode);
        le.empCode = e.empCode;
        le.name = e.codeAt(kCodeEmpName);
        le.companyCode = e.codeAt(kCodeCompany);
        le.departmentCode = e.codeAt(kCodeDepartment);
        le.categoryCode = e.code("CATEGORY_CODE");
        const bool monthLedger = ctx_.variants.ledger.emitter == LedgerEmitterVariants::Emitter::MonthLedger;
        const LedgerPosting lp{side, monthLedger ? allocCc : cc, account, monthLedger ? allocDept : dept, amount, item, &line,
                               header, allocCc};
        // No cost report work table is kept: the cost report's columns go nowhere.
        if (RouteLedgerPosting(*ledger_, opt_.glLineMode == QLatin1String("MEV"), le, lp, nullptr))
            return;
    }
    if (ctx_.variants.cycleCpfSplit && item == QLatin1String("CPFEMPER") && header->line == QLatin1String("BO")) {
        postCycleCpfSplit(e, cc, account, side == QLatin1String("D") ? amount : -amount,
                          alloc ? alloc->percent : Money::fromUnits(100));
        return;
    }
    if (builder_) {
        // The GL line mode "T": the per-item line builder.
        const PosterEmployee pe = posterEmployee(e);
        const PosterPosting pp{side, cc, account, line.line, line.control, line.desc, item, category, allocCc, allocDept,
                               std::nullopt, amount};
        // The employer CPF with a bonus line "BO" (or of the GL IDs that
        // lay it out as their customer does) is split by pay run.
        if (item == QLatin1String("CPFEMPER")
            && (ctx_.variants.builder.bonusCpfByLayout || setup_.line(QStringLiteral("D"), QStringLiteral("BO")))) {
            postEmployerCpfForBonus(e, line, pe, pp, alloc, acct);
            return;
        }
        if (summary_)
            summary_->AddSummaryLine(line.header, line.desc,
                                     line.side == QLatin1String("D") && line.seqNo == 1 ? -amount : amount,
                                     e.codeAt(kCodeSection), QStringLiteral("SEC"), QString::number(line.seqNo), line.line);
        builder_->post(pe, pp, opt_.char1Option.isEmpty() ? std::nullopt : std::optional<QString>(e.codeOf(opt_.char1Option)));
        return;
    }
    // The employer CPF split over accounts: the bonus runs' share by bonus
    // item on the line "BO", the overtime's share with CPFDIST. Its lines
    // are debits: an amount moved to the credit side is a negative debit,
    // which the finishing pass turns into a credit of its size.
    const Money cpfAmount = side == QLatin1String("D") ? amount : -amount;
    if (item == QLatin1String("CPFEMPER") && header->line == QLatin1String("BO")) {
        postBonusLineCpf(e, cc, account, cpfAmount, alloc ? alloc->percent : Money::fromUnits(100));
        return;
    }
    if (item == QLatin1String("CPFEMPER") && opt_.cpfDistribution && !e.sum(QStringLiteral("CPF_WAGE")).isZero()) {
        const GlHeaderRow* ot = setup_.header(QStringLiteral("D"), category, QStringLiteral("OT"));
        if (!ot)
            ot = setup_.header(QStringLiteral("D"), QStringLiteral("NONE"), QStringLiteral("OT"));
        const std::vector<CpfPart> parts =
            OvertimeCpfSplit(cpfAmount, e.sum(QStringLiteral("OTAMT")), e.sum(QStringLiteral("CPF_WAGE")), account,
                             ot ? ot->glCode : QString());
        if (!ot && parts.size() > 1)
            store_.log(QStringLiteral("CATEGORY ") + category + QStringLiteral(" AMOUNT ") + parts.back().amount.toString(2));
        for (const CpfPart& p : parts)
            postEmployerCpfLine(e, cc, p);
        return;
    }
    if (ctx_.trialBalance()) {
        // The trial listing: every posting a line of its own, with the
        // employee, the pay item and his name.
        posting.empCode = e.empCode;
        posting.key.char1 = item;
        posting.key.char2 = e.codeAt(kCodeEmpName);
        store_.post(-1, posting, amount);
        return;
    }
    if (poster_) {
        // The GL line mode "NEW": the generic poster.
        const PosterEmployee pe = posterEmployee(e);
        PosterPosting pp{side, cc, account, line.line, line.control, line.desc, item, category, allocCc, allocDept, std::nullopt,
                         amount, header};
        if (lineDesc_)
            pp.templateText = posting.description;
        posterTags_ = lineTags(e, line, account, cc, allocCc, dept);
        poster_->post(pe, pp);
        return;
    }
    if (summary_) {
        // The cost report's summary: by the line's group and the employee's
        // section; the first debit line counts against the others.
        const Money summaryAmount = line.side == QLatin1String("D") && line.seqNo == 1 ? -amount : amount;
        summary_->AddSummaryLine(line.header, line.desc, summaryAmount, e.code("SECTION_CODE"), QStringLiteral("SEC"),
                                 QString::number(line.seqNo), line.line);
    }
    if (ctx_.variants.posting.ownLine != PostingVariants::OwnLine::None) {
        postOwnLine(e, line, *header, acct, alloc, side, cc, dept, amount);
        return;
    }
    posting.empCode = lineItemCode;
    int at = -1;
    if (line.line != QLatin1String("CH") && opt_.detail != QLatin1String("DETAILED") && accountControl != QLatin1String("Y")
        && !opt_.detailOn())
        at = store_.findMergeLine(MergeRules{false, QString(), accountControl}, posting, lineItemCode);
    if (opt_.multiCurrency) {
        const QString& currency = e.codeAt(kCodeCurrency);
        double rate = 1.0;
        if (!currency.isEmpty() && currency != QLatin1String("SGD")) {
            const payrun::ExchangeRateLookup r = rates_->Find(currency, QStringLiteral("SGD"), ctx_.period,
                                                              ctx_.cycles.value(0), e.empCode);
            if (!r.rate || *r.rate <= 0) {
                // Never posted at a made-up rate.
                store_.log(QStringLiteral("Unable to locate Exchnage rate Table. Contracted Currency %1  Transacted Currency SGD")
                               .arg(currency)
                           + QStringLiteral(" Employee# ") + e.empCode + QStringLiteral(" Field : ") + item);
                return;
            }
            rate = *r.rate;
        }
        store_.postForeign(at, posting, amount, rate, lineItemCode);
        return;
    }
    store_.post(at, posting, amount, lineItemCode);
}

// The employee's pay through GLFILE: the summary items and pay items by
// their GLFILE rows, shared over his cost centres.
void PayPeriodRun::postGlFileEmployee(const EmployeeRow& e)
{
    GlFileDriverEmployee d;
    d.e.empCode = e.empCode;
    d.e.miscChar1 = empMisc_.value(e.empCode.trimmed()).char1;
    d.e.sectionCode = e.codeAt(kCodeSection);
    d.e.company = e.codeAt(kCodeCompany);
    d.e.currency = e.codeAt(kCodeCurrency);
    d.e.category = e.code("CATEGORY_CODE");
    d.classification = e.code("CLASSIFICATION_CODE");
    for (const auto& [code, amount] : e.items)
        d.items.push_back({code, amount, QString()});
    d.costCentres = e.costCentres;
    // The claims of the period, when the run reads them, posted claim by
    // claim.
    for (const ClaimRow& c : claims_)
        if (c.empCode == e.empCode)
            d.claims.push_back({c.item, c.costCentre, c.employer, c.gst});
    d.glCategory = category_;
    d.summaryAmount = [&](const QString& item) -> std::optional<Money> {
        const int slot = HeaderSlotOf(item);
        if (slot == kNotHeader)
            return std::nullopt;
        return headerAmount(e, item, slot);
    };
    glFileDriver_->post(d);
}

// The customer's layout takes the posting, but for the items it leaves to
// the employer CPF lines.
// The employee as the line builder and the generic poster read him: his
// pay record's codes and his EMPMISC fields of the run.
PosterEmployee PayPeriodRun::posterEmployee(const EmployeeRow& e) const
{
    const PosterEmployeeFields f = posterFields_.value(e.empCode);
    PosterEmployee pe{e.empCode, e.codeAt(kCodeEmpName), e.codeAt(kCodeCompany), e.codeAt(kCodeDepartment),
                      f.hasMisc, f.char1, f.char2, f.freeFieldSet, f.chequeNumber};
    pe.sectionCode = e.codeAt(kCodeSection);
    pe.categoryCode = e.code("CATEGORY_CODE");
    pe.jobLevel = e.codeAt(kCodeJobLevel);
    pe.divisionCode = e.codeAt(kCodeDivision);
    pe.currencyCode = e.codeAt(kCodeCurrency);
    pe.branchCode = e.code("BRANCH_CODE");
    pe.locationCode = e.code("LOCATION_CODE");
    pe.jobGradeCode = e.code("JOB_GRADE_CODE");
    pe.costCentreCode = e.codeAt(kCodeCostCentre);
    pe.occupationCode = e.code("OCCUPATION_CODE");
    pe.miscChar15 = f.char15;
    pe.ioValue = f.ioValue;
    pe.miscChar11 = f.char11;
    pe.miscBoolean1 = f.boolean1;
    pe.foreignTextValue = f.foreignText;
    pe.miscNumeric1 = f.numeric1;
    return pe;
}

// The employer CPF of the employee's bonus ("B") and special ("S") pay
// runs of the period, read once for the run.
QHash<QString, Money> PayPeriodRun::bonusAndSpecialRunCpf(const QString& empCode)
{
    if (!cycleCpf_) {
        cycleCpf_.emplace();
        db::Query q(db_, QStringLiteral("SELECT EMPCODE, CYCLE, CPFEMPER FROM P_HTRX WHERE PERIOD = :P AND CYCLE IN ('B', 'S')"));
        q.bind(QStringLiteral("P"), ctx_.period);
        for (q.open(); !q.eof(); q.next())
            (*cycleCpf_)[q.value(0).asString()][q.value(1).asString()] += q.value(2).asMoney();
    }
    return cycleCpf_->value(empCode);
}

// PostEmployerCpfForBonus: the bonus run's (and the special run's) share
// of the employer CPF on the lines "BO" (and "SP"), the rest on the line.
void PayPeriodRun::postEmployerCpfForBonus(const EmployeeRow& e, const GlLineRow& line, const PosterEmployee& pe,
                                           const PosterPosting& pp, const CostCentreRow* alloc, const GlAccount* acct)
{
    auto headerOf = [&](const char* tag) {
        const GlHeaderRow* h = setup_.header(QStringLiteral("D"), pp.category, QLatin1String(tag));
        return h ? h : setup_.header(QStringLiteral("D"), QStringLiteral("NONE"), QLatin1String(tag));
    };
    const GlHeaderRow* bo = headerOf("BO");
    if (!bo)
        store_.log(QStringLiteral("Unable to locate GL header Line : BO  Category :") + pp.category + QStringLiteral(" Employee# ")
                   + e.empCode);
    const GlHeaderRow* sp = headerOf("SP");
    const QHash<QString, Money> cycles = bonusAndSpecialRunCpf(e.empCode);
    const bool byLayout = ctx_.variants.builder.bonusCpfByLayout;
    BonusRunCpfInput in;
    in.amount = pp.amount;
    in.allPayRuns = ctx_.choices.selectPeriod == kAllPayRuns;
    if (cycles.contains(QStringLiteral("B")))
        in.bonusRun = cycles.value(QStringLiteral("B"));
    if (cycles.contains(QStringLiteral("S")))
        in.specialRun = cycles.value(QStringLiteral("S"));
    in.specialAccount = sp && !sp->glCode.isEmpty();
    in.allocPercent = alloc ? alloc->percent : Money::fromUnits(100);
    in.specialApart = !byLayout;
    const BonusRunCpfShares shares = EmployerCpfForBonusShares(in);
    const QString boAccount = bo ? bo->glCode : QString();
    if (byLayout) {
        if (!bonusLayout_) {
            bonusLayout_ = std::make_unique<LayoutWriter>(LineLayout::EmpMiscChar, LayoutRulesOf(ctx_, false), setup_, store_, &prompt_);
            if (empMisc_.isEmpty())
                empMisc_ = ReadEmpMiscCodes(db_);
        }
        GlLineRow boLine = line;
        boLine.line = QStringLiteral("BO");
        if (!shares.rest.isZero())
            postLayoutLine(*bonusLayout_, e, line, pp.payItem, shares.rest, alloc, pp.account, acct);
        if (!shares.bonus.isZero())
            postLayoutLine(*bonusLayout_, e, boLine, pp.payItem, shares.bonus, alloc, boAccount, setup_.account(boAccount));
        return;
    }
    if (!bonusPoster_)
        bonusPoster_ = std::make_unique<GenericPoster>(GenericPoster::RulesOf(opt_, glOptions_, ctx_.trialBalance()), setup_, store_);
    auto post = [&](Money amount, const QString& account, const QString& tag, const QString& description) {
        if (amount.isZero())
            return;
        PosterPosting p = pp;
        p.amount = amount;
        p.account = account;
        p.lineCode = tag;
        p.description = description;
        bonusPoster_->post(pe, p);
    };
    post(shares.rest, pp.account, pp.lineCode, pp.description);
    post(shares.bonus, boAccount, QStringLiteral("BO"), QStringLiteral("Employer'CPF for Bonus"));
    // The special run's share on the account of its own line.
    const GlLineRow* spLine = setup_.line(QStringLiteral("D"), QStringLiteral("SP"));
    post(shares.special, sp ? sp->glCode : QString(), QStringLiteral("SP"), spLine ? spLine->desc : QString());
}

void PayPeriodRun::postOwnLine(const EmployeeRow& e, const GlLineRow& line, const GlHeaderRow& header, const GlAccount* acct,
                              const CostCentreRow* alloc, const QString& side, const QString& cc, const QString& dept, Money amount)
{
    using O = PostingVariants::OwnLine;
    const O kind = ctx_.variants.posting.ownLine;
    // Posted by the pay record's cost centre, the employee's first
    // allocation row stands for the row being allocated.
    if (!alloc && !e.costCentres.empty())
        alloc = &e.costCentres.front();
    if (kind != O::Project && kind != O::MappedCentres && glOptions_.value(QStringLiteral("EXRATE")) == QLatin1String("YES")) {
        const QString& currency = e.codeAt(kCodeCurrency);
        const std::optional<double> rate = glTypeRate(currency);
        // Never posted at a made-up rate: the rest of the GL line is not
        // posted and the error line keeps the journal from export.
        if (!rate || *rate <= 0)
            throw velto::Error(QStringLiteral("Unable to locate exchange rate table!. Currency code : ") + currency);
        amount = amount.mul(*rate, 2);
    }
    OwnLinePosting p;
    p.side = side;
    p.costCentre = cc;
    p.department = dept;
    p.account = header.glCode;
    p.acct = acct;
    p.glLine = line.line;
    p.empCode = e.empCode;
    p.projectCentre = e.projectCentre;
    p.allocCostCentre = alloc ? alloc->costCentre : QString();
    p.headerAssignment = header.assignment;
    p.amount = amount.rounded(2);
    PostOwnLine(kind, setup_, invoiceTypes_, OwnLineRules{opt_.detail == QLatin1String("DETAILED"), opt_.detailOn()}, p, store_);
}

PostingCentre PayPeriodRun::postingCentre(const EmployeeRow& e, const GlLineRow& line, const GlAccount* acct,
                                          const CostCentreRow* alloc, const QString& workingDept, const QString* casualDept) const
{
    CentreFacts f;
    f.side = line.side;
    if (acct) {
        f.accountType = acct->glType;
        f.accountControl = acct->control;
    }
    f.alloc = alloc;
    f.payCostCentre = e.codeAt(kCodeCostCentre);
    f.payDepartment = e.codeAt(kCodeDepartment);
    if (const auto misc = empMiscChar7_.constFind(e.empCode.trimmed()); misc != empMiscChar7_.cend())
        f.miscChar7 = misc.value();
    f.currency = e.codeAt(kCodeCurrency);
    f.projectCentre = e.projectCentre;
    f.businessType = e.businessType;
    f.workingDepartment = workingDept;
    f.direct = opt_.costCentreDirect;
    f.allowanceDetail = opt_.allowanceDetail;
    f.itemRecurring = itemIsRecurring_;
    f.casualDept = casualDept;
    return ChoosePostingCentre(setup_, ctx_.variants.posting.centre, f);
}

bool PayPeriodRun::postLayoutLine(LayoutWriter& writer, const EmployeeRow& e, const GlLineRow& line, const QString& item, Money amount,
                                  const CostCentreRow* alloc, const QString& account, const GlAccount* acct,
                                  const PostingCentre* centre)
{
    if (ctx_.variants.layoutLeavesEmployerCpf && item == QLatin1String("CPFEMPER"))
        return false;
    if (!ctx_.variants.layoutLeavesLine.isEmpty() && line.line == ctx_.variants.layoutLeavesLine)
        return false;
    LayoutEmployee le;
    le.empCode = e.empCode.trimmed();
    le.name = le.payName = e.codeAt(kCodeEmpName);
    le.company = e.codeAt(kCodeCompany);
    le.department = e.codeAt(kCodeDepartment);
    le.jobGrade = e.code("JOB_GRADE_CODE");
    le.occupation = e.code("OCCUPATION_CODE");
    le.category = e.code("CATEGORY_CODE");
    if (const auto it = empMisc_.constFind(le.empCode); it != empMisc_.constEnd()) {
        le.hasMisc = true;
        le.miscChar1 = it->char1;
        le.miscChar2 = it->char2;
        le.miscChar10 = it->char10;
    }
    LayoutPosting p;
    p.side = line.side;
    p.allocCostCentre = alloc ? alloc->costCentre : QString();
    p.costCentre = opt_.costCentreDirect || !alloc ? e.codeAt(kCodeCostCentre) : alloc->costCentre;
    p.glCode = account;
    p.lineCode = line.line;
    p.lineDesc = line.desc;
    p.lineControl = line.control;
    p.payItem = item;
    p.bodyItem = item;
    p.amount = amount;
    // The layouts of the GL IDs with a cost-centre rule of their own take
    // its cost centre, and its department as their segment text.
    if (centre && ctx_.variants.posting.centre != PostingVariants::Centre::Standard) {
        p.costCentre = centre->costCentre;
        p.segment = centre->department;
    }
    writer.post(le, p);
    return true;
}

bool PayPeriodRun::tryGlTypeMapping(const EmployeeRow& e, const QString& item, const GlLineRow& line)
{
    const GlTypeVariants& v = ctx_.variants.glType;
    const CostCentreRow* alloc = e.costCentres.empty() ? nullptr : &e.costCentres.front();
    const GlTypeRow* t = nullptr;
    if (glOptions_.value(QStringLiteral("ALLOW_CT")) == QLatin1String("YES")) {
        // By the cost centre of the employee's allocation (or his own row).
        if (!alloc) {
            store_.log(e.empCode + QStringLiteral(" Unable to locate Costctr Allocation!"));
            return true;
        }
        auto rowOf = [&](const QString& code) -> const GlTypeRow* {
            for (const GlTypeRow& r : setup_.glTypes)
                if (r.costCentreCode == code && r.item == item)
                    return &r;
            return nullptr;
        };
        if (v.employeeRowFirst)
            t = rowOf(e.empCode);
        if (!t)
            t = rowOf(alloc->costCentre);
        if (!t)
            return false;
    } else {
        if (opt_.allowanceCostCentreMapping)
            return false;
        t = setup_.glTypeOf(item);
        if (!t || t->glCode.isEmpty())
            return false;
    }
    Money amount;
    if (const Money* row = e.item(item))
        amount = *row;
    else if (kHeaderItems.contains(item))
        amount = headerAmount(e, item);
    amount = amount.rounded(2);
    if (amount == Money())
        return true;
    const auto body = setup_.bodyByItem.constFind(item);
    if (body == setup_.bodyByItem.cend() || body->empty()) {
        store_.log(item + QStringLiteral(" not found in GLbody Table!"));
        return true;
    }
    GlTypeItem in;
    in.empCode = e.empCode;
    in.item = item;
    in.glCode = t->glCode;
    in.useCostCentre = t->useCostCentre;
    in.breakItem = t->breakItem;
    in.bodySide = body->front().first;
    in.costCentre = t->useCostCentre == QLatin1String("DEFAULT") ? e.code("COST_CENTRE_CODE") : t->useCostCentre;
    in.amount = amount;
    if (alloc) {
        in.allocCostCentre = alloc->costCentre;
        in.allocDepartment = alloc->department;
    }
    if (const PayItemDef* def = setup_.payItem(item))
        in.itemDesc = def->desc;
    in.lineDesc = line.desc;
    in.period = ctx_.period;
    if (v.layout == GlTypeVariants::Layout::Converted && glOptions_.value(QStringLiteral("EXRATE")) == QLatin1String("YES")) {
        in.convert = true;
        in.currency = e.codeAt(kCodeCurrency);
        in.rate = glTypeRate(in.currency);
    }
    if (v.layout == GlTypeVariants::Layout::EmployeeCodes || v.layout == GlTypeVariants::Layout::GstType) {
        if (!glTypeMisc_) {
            glTypeMisc_.emplace();
            db::Query m(db_, QStringLiteral("SELECT EMP_NO, CHAR1, CHAR8, CHAR9 FROM EMPMISC"));
            for (m.open(); !m.eof(); m.next())
                glTypeMisc_->insert(m.value(0).asString(), {m.value(1).asString(), m.value(2).asString(), m.value(3).asString()});
        }
        const auto it = glTypeMisc_->constFind(e.empCode);
        in.misc = it == glTypeMisc_->cend() ? nullptr : &it.value();
    }
    PostGlTypeItem(store_, setup_, v, in);
    return true;
}

// The EXRATE rate of a currency in the period (the first row of CURR and
// PERIOD), read once per currency.
std::optional<double> PayPeriodRun::glTypeRate(const QString& currency)
{
    const auto known = glTypeRates_.constFind(currency);
    if (known != glTypeRates_.cend())
        return known.value();
    db::Query q(db_, QStringLiteral("SELECT EX_RATE FROM EXRATE WHERE CURR = :C AND PERIOD = :P ORDER BY EXCODE"));
    q.bind(QStringLiteral("C"), currency).bind(QStringLiteral("P"), ctx_.period);
    q.open();
    const std::optional<double> rate = q.eof() ? std::nullopt : std::optional<double>(q.value(0).asDouble());
    glTypeRates_.insert(currency, rate);
    return rate;
}

void PayPeriodRun::postBankTransferFee(const EmployeeRow& e)
{
    if (e.sum(QStringLiteral("BANKAMT")) <= Money())
        return;
    const QString category = e.code("COMPANY_CODE").trimmed() + QLatin1Char('-') + e.code("DEPARTMENT_CODE").trimmed();
    QString desc;
    auto fee = [&](const QString& side, const QString& cc) {
        JournalLine l;
        l.key.side = side;
        l.key.costCentre = cc;
        l.key.glLine = QStringLiteral("1000");
        const GlHeaderRow* h = setup_.header(side, category, QStringLiteral("BTRX"));
        if (!h)
            return false;
        if (const GlLineRow* line = setup_.line(side, QStringLiteral("BTRX")))
            desc = line->desc;
        l.key.account = h->glCode.trimmed();
        l.description = desc;
        store_.postMerged(MergeRules{}, l, opt_.bankTransferCharge);
        return true;
    };
    if (!fee(QStringLiteral("D"), category))
        store_.log(QStringLiteral("ERROR 1002. Unable to locate GL Line : BTRX DR/CR : DR Field Bank Charges DEPT ") + category);
    if (!fee(QStringLiteral("C"), QString()))
        store_.log(QStringLiteral("ERROR 1004. Unable to locate GL Line : BTRX  D/CR : CR Field : Bank Charges DEPT ") + category);
}

void PayPeriodRun::postBankCharges()
{
    if (!opt_.bankChargeOn)
        return;
    for (const EmployeeRow& e : employees_) {
        if (e.sum(QStringLiteral("BANKAMT")) == Money())
            continue;
        const QString category = employeeCategory(e);
        for (const QString side : {QStringLiteral("D"), QStringLiteral("C")}) {
            const GlLineRow* line = setup_.line(side, QStringLiteral("CHRG"));
            if (!line) {
                store_.log(QStringLiteral("Unable to locate GL Line : CHRG DR/CR : ") + side);
                continue;
            }
            LookupContext look{QString(), category, QString()};
            const GlHeaderRow* h = LocateGlHeaderLine(setup_, *line, look, store_);
            if (!h) {
                store_.log(QStringLiteral("Unable to locate Category : ") + category + QStringLiteral(" DR/CR : ") + side);
                continue;
            }
            JournalLine l;
            l.key.side = side;
            l.key.account = h->glCode;
            l.key.glLine = QStringLiteral("CHRG");
            if (side == QLatin1String("D") && IsProfitLossAccount(setup_, h->glCode, category, store_))
                l.key.costCentre = e.code("COST_CENTRE_CODE");
            store_.postMerged(MergeRules{ctx_.trialBalance(), QString(), QString()}, l, opt_.bankCharge);
        }
    }
}

void PayPeriodRun::applySupplementaryGl()
{
    db::Query q(db_, QStringLiteral("SELECT COST_CENTRE, STD_GL, SUPP_GL FROM GLSUPP"));
    QHash<QString, QString> supp;
    for (q.open(); !q.eof(); q.next())
        supp.insert(q.value(0).asString() + QChar(0x1f) + q.value(1).asString(), q.value(2).asString());
    if (supp.isEmpty())
        return;
    for (JournalLine& l : store_.lines()) {
        const auto it = supp.constFind(l.costCentre() + QChar(0x1f) + l.account());
        if (it != supp.cend() && !it.value().isEmpty())
            l.key.account = it.value();
    }
}

// The finishing pass: no zero line, every amount positive on its side.
void PayPeriodRun::finish()
{
    store_.removeIf([](const JournalLine& l) { return l.amount == Money(); });
    if (ctx_.variants.numberLines) {
        // Numbered in the journal's key order (side, cost centre, account,
        // employee) from 0, all in journal 1.
        std::vector<JournalLine*> order;
        for (JournalLine& l : store_.lines())
            order.push_back(&l);
        std::stable_sort(order.begin(), order.end(), [](const JournalLine* a, const JournalLine* b) {
            return std::tie(a->key.side, a->key.costCentre, a->key.account, a->empCode)
                   < std::tie(b->key.side, b->key.costCentre, b->key.account, b->empCode);
        });
        for (size_t i = 0; i < order.size(); ++i) {
            order[i]->journalNo = 1;
            order[i]->journalLineNo = int(i);
        }
    }
    for (JournalLine& l : store_.lines()) {
        if (l.side() == QLatin1String("X"))
            continue;
        const bool turned = l.amount < Money();
        if (turned) {
            l.amount = -l.amount;
            l.foreignAmount = -l.foreignAmount;
            l.key.side = FlipSide(l.key.side);
        }
        if (ctx_.variants.levyLineZero && l.glLine() == QLatin1String("FWL"))
            l.key.glLine = QStringLiteral("0000");
        l.debit = l.side() == QLatin1String("D") ? l.amount : Money();
        l.credit = l.side() == QLatin1String("D") ? Money() : l.amount;
        if (l.ownPostingKey && !turned)
            continue;
        l.postingKey = AccountPostingKey(setup_, l.chartAccount.isEmpty() ? l.account() : l.chartAccount,
                                         l.debit > Money() ? QStringLiteral("D") : QStringLiteral("C"), store_);
    }
}

void PayPeriodRun::checkCostCentres()
{
    for (const EmployeeRow& e : employees_) {
        const auto& rows = e.costCentres;
        const QString cc = e.code("COST_CENTRE_CODE");
        if (std::none_of(rows.begin(), rows.end(), [&](const CostCentreRow& r) { return r.costCentre == cc; }))
            store_.log(QStringLiteral("Cost centre does not matched with Update Employee# ") + e.empCode);
    }
}

JournalResult PayPeriodRun::result(bool aborted, bool unmapped)
{
    db_.begin();
    try {
        store_.write(db_, ctx_.userId());
        if (summary_)
            summary_->write(db_, ctx_.userId());
        if ((reference_ || ledger_) && !summary_)
            db::Query::run(db_, QStringLiteral("DELETE FROM GLCOST2 WHERE USERID = :U"), {{QStringLiteral("U"), ctx_.userId()}});
        if (reference_)
            reference_->writeDetails(db_, ctx_.userId());
        if (ledger_)
            ledger_->writeSecondJournal(db_, ctx_.userId());
        // The codes a customer keeps in his employees' free fields are
        // written by an export only: a preview changes no employee.
        if (builder_ && !ctx_.choices.startedByPreview)
            WriteEmployeeCodes(db_, builder_->state());
        if (!ctx_.choices.startedByPreview)
            for (auto& [emp, rows] : casualCostRows_)
                ReplaceCostCentreRows(db_, emp, ctx_.period, rows);
        db_.commit();
    } catch (...) {
        db_.rollback();
        throw;
    }
    JournalResult r;
    r.aborted = aborted;
    r.unmappedItems = unmapped;
    r.errors = store_.errors();
    r.employeeCount = int(employees_.size());
    if (builder_)
        r.companyId = builder_->state().companyId;
    r.lines = store_.lines();
    std::stable_sort(r.lines.begin(), r.lines.end(), [](const JournalLine& a, const JournalLine& b) { return a.key < b.key; });
    for (const JournalLine& l : r.lines) {
        r.debit += l.debit;
        r.credit += l.credit;
    }
    return r;
}

JournalResult PayPeriodRun::run()
{
    if (!ctx_.glIdFound)
        throw velto::Error(ctx_.glId + QStringLiteral(" GLID not found! ") + ctx_.glId);
    if (opt_.hasFwlOptRow) {
        if (ctx_.choices.itemChoice == 1)
            fwlOption_ = QStringLiteral("FWL_CODE_ONLY");
        else if (ctx_.choices.itemChoice == 0)
            fwlOption_ = QStringLiteral("EXCLUDE_FWL_CODE");
        else
            throw velto::Error(QStringLiteral("Invalid FWL indicator!"));
    }
    {
        db::Query g(db_, QStringLiteral("SELECT [KEY], PARAMETER FROM GLPARA WHERE CODE = :CODE"));
        g.bind(QStringLiteral("CODE"), ctx_.glId);
        for (g.open(); !g.eof(); g.next())
            glOptions_.insert(g.value(0).asString(), g.value(1).asString());
    }
    for (const GlLineRow& line : setup_.lines) {
        std::vector<ItemInfo> infos;
        for (const QString& item : line.items)
            infos.push_back(itemInfo(item));
        itemInfos_.push_back(std::move(infos));
    }
    perItem_ = opt_.detail == QLatin1String("PAYITEM");
    msoItem_ = itemInfo(QStringLiteral("ANLV_BAL"));
    const QString& g = ctx_.choices.glGroupingField;
    if (g == QLatin1String("DEPT") || g == QLatin1String("DEPARTMENT_CODE"))
        grouping_ = Grouping::Department;
    else if (g == QLatin1String("DIVISION_CODE"))
        grouping_ = Grouping::Division;
    else if (g == QLatin1String("COST_CENTRE_CODE"))
        grouping_ = Grouping::CostCentre;
    else if (g == QLatin1String("JOBLEVEL"))
        grouping_ = Grouping::JobLevel;
    else if (g == QLatin1String("COMPANY_CODE"))
        grouping_ = Grouping::Company;
    classGrouping_ = g == QLatin1String("CLASS");
    if (ctx_.variants.casualCostCodes)
        casualCodes_ = std::make_unique<CasualCostCodes>(db_, ctx_.year, ctx_.month);
    if (ctx_.variants.manualGlLines)
        manualGl_ = std::make_unique<ManualGlLines>(db_, ctx_.userId());
    if (opt_.jobCost)
        costing_ = std::make_unique<TimesheetCosting>(db_, ctx_.period, ctx_.year, ctx_.month, ctx_.cycles);
    if (costing_ || ctx_.variants.costingRowsAlways)
        costingRows_ = std::make_unique<CostingRowPoster>(
            db_, ctx_.period,
            CostingRowPoster::Rules{ctx_.trialBalance(), fwlOption_, ctx_.variants.costingRowsLineControl, opt_.ioField},
            setup_, store_);
    if (opt_.casual) {
        casual_ = std::make_unique<CasualAllocation>(db_, ctx_.userId());
        casual_->clear();
    } else if (opt_.costCentreHistory) {
        history_ = std::make_unique<CostCentreHistory>(db_);
    }
    // The cost report's copy: by the option, or for every posting of the
    // line builder of a GL ID that books its section in the account.
    if (opt_.costReport || (opt_.glLineMode == QLatin1String("T") && ctx_.variants.builder.sectionInAccount))
        summary_ = std::make_unique<SummaryJournal>(setup_);
    if (!opt_.lineDescOption.isEmpty())
        lineDesc_.emplace(opt_.lineDescOption);
    if (opt_.glLineMode == QLatin1String("NEW")) {
        poster_ = std::make_unique<GenericPoster>(
            GenericPoster::RulesOf(opt_, glOptions_, ctx_.trialBalance(), ctx_.variants.poster, ctx_.period,
                                   ctx_.choices.selectPeriod),
            setup_, store_, [this](const QString& text, const QString& account, const QString& cc) {
                return posterTemplate(text, account, cc);
            });
        posterFields_ = ReadPosterEmployeeFields(db_, ctx_.period, opt_.freeFieldOption, opt_.ioField);
    } else if (opt_.glLineMode == QLatin1String("T")) {
        PostingTexts texts;
        if (glOptions_.contains(QStringLiteral("PAYDESC")))
            texts.payDescription = glOptions_.value(QStringLiteral("PAYDESC"));
        if (glOptions_.contains(QStringLiteral("PCTR")))
            texts.profitCentre = glOptions_.value(QStringLiteral("PCTR"));
        texts.mapCodes = glOptions_.value(QStringLiteral("MAPCODE")) == QLatin1String("YES");
        texts.lineTextOption = glOptions_.value(QStringLiteral("ALLOW_CT")) == QLatin1String("YES");
        texts.specialRun = ctx_.choices.selectPeriod == kSpecialRun;
        texts.debitAccount = opt_.debitOption;
        builder_ = std::make_unique<LineBuilder>(
            LineBuilder::RulesOf(opt_, ctx_.trialBalance(), ctx_.periodEnd, ctx_.variants.builder, texts), setup_, store_);
        posterFields_ = ReadPosterEmployeeFields(db_, ctx_.period, QString(), QString(), opt_.foreignTextField);
        if (ctx_.variants.builder.referenceLines) {
            reference_ = std::make_unique<ReferenceLinePoster>(ctx_.periodEnd, QString(), QString());
            builder_->postReferencesTo(reference_.get(), ReadReferenceSources(db_, ctx_.period, ctx_.cycles));
        }
    }
    if (ctx_.variants.employerCpfByItem)
        cpfByItem_ = std::make_unique<EmployerCpfItemLines>(db_, setup_, ctx_.period, ctx_.year, ctx_.month,
                                                            ctx_.trialBalance());
    if (ctx_.variants.publicHolidayAccrual) {
        publicHolidays_ = PublicHolidaysOfMonth(db_, ctx_.year, ctx_.month);
        salaries_ = ReadSalariesAndWeeks(db_, ctx_.userId());
    }
    if (ctx_.variants.workedHoursStatistic)
        overtimeHours_ = ReadOvertimeHours(db_, ctx_.period, ctx_.cycles);
    // The GLFILE journals: the account-pair and currency lines, and (for
    // the other GL IDs with a CATEGORY option) the placeholder lines the
    // account expansion turns into the items' GLFILE accounts. The other
    // GL IDs' DETAIL journals keep the pay-item loop.
    const bool pairLines = ctx_.variants.accountPairLines || ctx_.variants.currencyPairLines;
    glFilePlaceholders_ = !pairLines && !opt_.categoryOption.isEmpty();
    if ((pairLines && (ctx_.variants.glFileClassified || !opt_.categoryOption.isEmpty() || opt_.detailOn())) || glFilePlaceholders_) {
        if (ctx_.variants.glFileSectionDepartments && !summary_)
            summary_ = std::make_unique<SummaryJournal>(setup_);
        glFileLines_ = std::make_unique<GlFileLines>(setup_, GlFileRulesOf(ctx_), store_, glFileState_,
                                                     ctx_.variants.glFileSectionDepartments ? summary_.get() : nullptr);
        glFileLines_->readCurrencyTables(db_);
        glFileDriver_ = std::make_unique<GlFileDriver>(ctx_, setup_, ReadGlFileRows(db_), *glFileLines_, glFileState_, store_);
        empMisc_ = ReadEmpMiscCodes(db_);
    }
    if (ctx_.variants.posting.centre == PostingVariants::Centre::MiscCentreCurrency)
        empMiscChar7_ = ReadEmpMiscChar7(db_);
    if (ctx_.variants.posting.ownLine == PostingVariants::OwnLine::Project)
        invoiceTypes_ = ReadInvoiceTypes(db_);
    if (ctx_.variants.layout != LineLayout::None) {
        layout_ = std::make_unique<LayoutWriter>(ctx_.variants.layout, LayoutRulesOf(ctx_, false), setup_, store_, &prompt_);
        empMisc_ = ReadEmpMiscCodes(db_);
    }
    if (ctx_.variants.excelMap)
        BuildExcelMap(db_, setup_, ctx_.period, ctx_.variants.excelMapBonusLine);
    if (opt_.glLineMode == QLatin1String("MEV") || ctx_.variants.ledger.emitter != LedgerEmitterVariants::Emitter::None) {
        ledger_ = std::make_unique<LedgerEmitters>(
            LedgerEmitters::RulesOf(db_, ctx_.trialBalance(), glOptions_, ctx_.period, ctx_.variants.ledger), setup_, store_);
        ledgerEmployees_ = ReadLedgerEmployees(db_);
    }
    if (opt_.multiCurrency)
        rates_ = std::make_unique<payrun::ExchangeRates>(db_);
    readPayRecords();
    readPayItems();
    readBanks();
    readCostCentres();
    readPseudoItems();
    readClaims();

    if (!opt_.detailOn() && checkPayItemSetup() && !ctx_.variants.unmappedItemsDoNotStop)
        return result(false, true);
    store_.removeIf([](const JournalLine& l) { return l.side() == QLatin1String("X"); });

    if (glFileDriver_) {
        // The part below a dollar of the period's SDF, given up by the
        // first SDF posting.
        Money sdf;
        for (const EmployeeRow& e : employees_)
            sdf += e.sumAt(kSumSdf);
        glFileState_.sdfRemainder = SdfRemainder(sdf);
    }
    bool aborted = false;
    progress_.start(int(employees_.size()), QStringLiteral("Process GL"));
    QString previous;
    for (EmployeeRow& e : employees_) {
        progress_.setText(QStringLiteral("Process Employee #") + previous);
        if (!progress_.step() && prompt_.confirm(QStringLiteral("Quit Process Function ?"))) {
            aborted = true;
            break;
        }
        progress_.setText(QStringLiteral("Process Employee: ") + e.empCode);
        if (manualGl_ && manualGl_->has(e.empCode))
            continue;
        postEmployee(e);
        if (glFileDriver_)
            progress_.setText((glFileDriver_->classified() && !ctx_.variants.glFileItemProgressText
                                   ? QStringLiteral("Process GLFile1 Employee #")
                                   : QStringLiteral("Process GLFile Employee #"))
                              + e.empCode);
        previous = e.empCode;
    }
    progress_.end();
    if (reference_)
        reference_->appendLinesTo(store_);
    if (manualGl_)
        manualGl_->post(setup_, ctx_.year, ctx_.month, store_);
    if (aborted)
        return result(true, false);
    if (ctx_.variants.claimGstLines)
        postClaimGstLines();
    if (opt_.detailOn() || glFilePlaceholders_)
        ExpandPayItemAccounts(db_, setup_, store_,
                              {ExpansionGroups(ctx_.choices.glGroupingField), ctx_.variants.expandedAmountText});

    if (opt_.postMedicalClaims)
        postMedicalClaimLines();
    else if (ctx_.variants.numberProjectLines)
        NumberProjectLines(store_);
    else if (!ctx_.variants.noFinishing && !ctx_.trialBalance()
        && opt_.sdfOption != QLatin1String("YES") && !opt_.hasNsdfRow) {
        if (opt_.detail != QLatin1String("PAYITEM") && opt_.hasSdfRow) {
            if (ctx_.variants.sdfByGroup)
                RoundSdfGroups(store_);
            else if (fwlOption_ != QLatin1String("FWL_CODE_ONLY")) {
                int sides = 0;
                const Money remainder = RoundSdfLines(store_, sdfPosted_, prompt_, &sides);
                if (ctx_.variants.sdfSummaryLines && summary_ && sides > 0)
                    AdjustSummarySdfLines(summary_->lines(), remainder);
            }
        } else {
            AdjustSdfLines(store_, setup_, sdfPosted_, opt_.detail);
        }
    }
    if (opt_.detailOn())
        applySupplementaryGl();
    postBankCharges();
    if (ctx_.variants.nettWagePaymentLines)
        PostNettWagePaymentLines(ctx_, setup_,
                                 ctx_.variants.paymentCategoryNone ? QStringLiteral("NONE") : QStringLiteral("CST"),
                                 employeeConditions(), store_);
    if (!ctx_.variants.noFinishing)
        finish();
    if (opt_.checkCostCentre && !ctx_.variants.noCostCentreCheck)
        checkCostCentres();
    if (ctx_.variants.classificationHeadcount) {
        std::vector<HeadcountEmployee> counted;
        counted.reserve(employees_.size());
        for (const EmployeeRow& e : employees_) {
            HeadcountEmployee h{e.empCode, e.codeAt(kCodeEmpName), e.code("OCCUPATION_CODE"), e.sum(QStringLiteral("GROSS_WAGE")), {}};
            for (const CostCentreRow& c : e.costCentres)
                h.costCentres << c.costCentre;
            counted.push_back(std::move(h));
        }
        BuildClassificationHeadcount(ctx_, setup_, counted);
    }
    if (casualCodes_) {
        Money cpf, sdf;
        for (const EmployeeRow& e : employees_) {
            cpf += e.sum(QStringLiteral("TOTAL_CPF"));
            sdf += e.sumAt(kSumSdf);
        }
        casualCodes_->postTotals(cpf, sdf, store_);
    } else if (ctx_.variants.controlTotals) {
        ApplyControlTotals(setup_, glOptions_, store_);
    }
    if (ctx_.variants.gstSplit)
        SplitGstLines(setup_, opt_.gstCode, store_);
    JournalResult r = result(false, false);
    // Written after the summary journal, which would replace it.
    if (ctx_.variants.templateJournal)
        BuildTemplateJournal(db_, ctx_.userId(), ctx_.year, ctx_.month);
    return r;
}

} // namespace

JournalResult ReadJournal(db::Database& db, const QString& userId)
{
    JournalResult r;
    db::Query q(db, QStringLiteral(
        "SELECT DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR1, CHAR2, CHAR3, CHAR4, CHAR5, CHAR6, GLLINE, DEPARTMENT, "
        "DESCR, EMPCODE, AMOUNT, DEBIT, CREDIT, POSTINGKEY FROM GLCOST WHERE USERID = :USERID "
        "ORDER BY DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR1, CHAR2, GLLINE, DEPARTMENT, ID"));
    q.bind(QStringLiteral("USERID"), userId);
    for (q.open(); !q.eof(); q.next()) {
        JournalLine l;
        l.key = {q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                 q.value(4).asString(), q.value(9).asString(), q.value(10).asString()};
        l.char3 = q.value(5).asString();
        l.char4 = q.value(6).asString();
        l.char5 = q.value(7).asString();
        l.char6 = q.value(8).asString();
        l.description = q.value(11).asString();
        l.empCode = q.value(12).asString();
        l.amount = q.value(13).asMoney();
        l.debit = q.value(14).asMoney();
        l.credit = q.value(15).asMoney();
        l.postingKey = q.value(16).asString();
        if (l.side() == QLatin1String("X"))
            r.unmappedItems = true;
        r.debit += l.debit;
        r.credit += l.credit;
        r.lines.push_back(std::move(l));
    }
    db::Query log(db, QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID = :USERID ORDER BY RID"));
    log.bind(QStringLiteral("USERID"), userId);
    for (log.open(); !log.eof(); log.next())
        r.errors << log.value(0).asString();
    return r;
}

JournalResult RunPayPeriodJournal(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
{
    if (!ctx.db)
        throw velto::Error(QStringLiteral("The journal has no company database."));
    PayPeriodRun run(ctx, prompt, progress);
    return run.run();
}

} // namespace velto::journal
