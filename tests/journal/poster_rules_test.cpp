// The lookups the customers' GL IDs add to a line (the section's mapped
// codes, the loan account, the balance-sheet assignment, the cheque
// numbers) and the generic line poster's rules by GL ID, export layout and
// GL option, over a company paid by the pay run.

#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "journal/journal_run.h"
#include "journal/line_store.h"
#include "journal/poster_rules.h"
#include "journal/posting_centre.h"
#include "journal/dispatch_lines.h"
#include "module/library_helpers.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "\n  " << l.join(QStringLiteral("\n  ")).toStdString(); }

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

GlSetup LookupSetup()
{
    GlSetup s;
    s.addCode("DEP", "D1", {{"MAPCODE", "DM1"}});
    s.addCode("SEC", "S1", {{"MAPCODE", "SM1"}});
    s.addCode("CST", "1100", {{"MAPCODE", "HO"}, {"N1CLAIM", "N11"}, {"N2CLAIM", "N21"}});
    s.addCode("CST", "BS9", {{"N1CLAIM", "BSN"}, {"N2CLAIM", "BSQ"}});
    s.addCode("CA2", "N11", {{"DESC", "Cost A"}});
    s.addCode("CA8", "N21", {{"DESC", "Desc A"}});
    s.addCode("CA2", "BSN", {{"DESC", "Balance"}});
    s.accounts.insert(QStringLiteral("6000"), GlAccount{"6000", "Salaries", "P", "", "", ""});
    s.accounts.insert(QStringLiteral("2000"), GlAccount{"2000", "Payable", "B", "", "", ""});
    s.glTypes.push_back({QString(), QStringLiteral("TRANS"), QStringLiteral("1100"), QString(), QString()});
    return s;
}

TEST(PosterLookups, SectionMappedCodesJoinTheMapCodesIntoTheAccountText)
{
    const GlSetup s = LookupSetup();
    struct Case {
        const char* name;
        const char* section;
        const char* costCentre;
        QStringList expected;   // department, CHAR1..CHAR4, cost centre, account
    };
    const Case cases[] = {
        {"every code mapped", "S1", "1100", {"DM1", "SM1", "N11", "6000DM1SM1HON11", "D1", "HO", "6000"}},
        {"a section without a row", "S2", "1100", {"DM1", "", "N11", "6000DM1HON11", "D1", "HO", "6000"}},
        {"a centre without a row loses its code", "S1", "1300", {"DM1", "SM1", "", "6000DM1SM1", "D1", "", "6000"}},
        {"a blank centre: no codes", "S1", "  ", {"", "", "", "", "", "  ", "6000"}},
    };
    for (const Case& c : cases) {
        const SectionCodes r = SectionMappedCodes(s, "D1", QLatin1String(c.section), QLatin1String(c.costCentre), "6000");
        EXPECT_EQ((QStringList{r.department, r.char1, r.char2, r.char3, r.char4, r.costCentre, r.account}), c.expected)
            << c.name;
    }
}

TEST(PosterLookups, BalanceSheetAssignmentLoanAccountChequeAndProfitCentre)
{
    const GlSetup s = LookupSetup();
    struct Case {
        const char* name;
        const char* account;
        const char* item;
        const char* costCentre;
        QStringList expected;   // cost centre, description, CHAR1, CST_DESC, COST_CENTRE_DESC
    };
    const Case cases[] = {
        {"a balance-sheet account takes the header's assignment", "2000", "BASIC", "1200",
         {"BSN", "Nett wages", "BSQ", "Balance", ""}},
        {"a profit-and-loss account keeps its centre's claim codes", "6000", "BASIC", "1100",
         {"N11", "Nett wages", "N21", "Cost A", "Desc A"}},
        {"the pay item's GLTYPE centre first", "6000", "TRANS", "1200", {"N11", "Nett wages", "N21", "Cost A", "Desc A"}},
        {"a centre without a CST row stays as it is", "6000", "BASIC", "1200", {"1200", "Nett wages", "", "", ""}},
        {"an account not in the chart is no balance-sheet account", "9999", "BASIC", "", {"", "Nett wages", "", "", ""}},
    };
    for (const Case& c : cases) {
        const AssignedCentre a =
            BalanceSheetAssignment(s, "Nett wages", QLatin1String(c.account), "BS9", QLatin1String(c.item), QLatin1String(c.costCentre));
        EXPECT_EQ((QStringList{a.costCentre, a.description, a.char1, a.cstDesc, a.costCentreDesc}), c.expected) << c.name;
    }

    const LoanAccount loan = LoanIoField("2000", "LOAN", "CHAR3", "2950-E1", "PC9");
    EXPECT_TRUE(loan.loan);
    EXPECT_EQ(loan.account, QStringLiteral("2950-E1"));
    EXPECT_EQ(loan.char1, QStringLiteral("PC9"));
    for (const auto& [control, field] : {std::pair{"LOAN", ""}, std::pair{"CHEQ", "CHAR3"}}) {
        const LoanAccount other = LoanIoField("2000", QLatin1String(control), QLatin1String(field), "2950-E1", "PC9");
        EXPECT_FALSE(other.loan) << control;
        EXPECT_EQ(other.account, QStringLiteral("2000")) << control;
        EXPECT_TRUE(other.char1.isEmpty()) << control;
    }

    EXPECT_EQ(ChequeNumbers("CHQ NO: ", "4512"), QStringLiteral("CHQ NO: 4512 "));
    EXPECT_EQ(ChequeNumbers("CHQ NO: ", ""), QStringLiteral("CHQ NO: "));

    GlHeaderRow header;
    header.profitCentre = QStringLiteral("PC9");
    EXPECT_EQ(BalanceProfitCentre(true, s.account("2000"), &header), QStringLiteral("PC9"));
    EXPECT_EQ(BalanceProfitCentre(true, s.account("6000"), &header), QString());
    EXPECT_EQ(BalanceProfitCentre(false, s.account("2000"), &header), QString());
    EXPECT_EQ(BalanceProfitCentre(true, nullptr, &header), QString());
}

TEST(PosterLayouts, BonusAndSpecialRunTextsCasualLabourAndTheFippCentre)
{
    GlSetup s = LookupSetup();
    s.addCode("CST", "FIPP", {{"MAPCODE", "F77"}});
    PosterRuleFacts f;
    f.period = QStringLiteral("202602");
    f.accountType = QStringLiteral("P");
    f.headerAssignment = QStringLiteral("2960");
    f.lineControl = QStringLiteral("BONU");
    f.empCode = QStringLiteral("E1");
    PosterVariants skarb;
    skarb.layout = PosterVariants::Layout::PeriodPosting;
    struct Run {
        int selectPeriod;
        const char* char2;
        const char* description;
        const char* account;
    };
    const Run runs[] = {
        {kBonusRun, "BONUS202602", "SJ6011 BONUS POSTING FEBRUARY 2026", "2960"},
        {kSpecialRun, "PAYROLL202602", "SJ6011 CURRENCY DIFFERENCE FOR FEBRUARY 2026 SKARB PAINTS", "6000"},
        {kMidMonth, "PAYROLL202602", "SJ6011 SALARY POSTING FEBRUARY 2026", "6000"},
    };
    for (const Run& r : runs) {
        f.selectPeriod = r.selectPeriod;
        PosterLine l;
        l.account = QStringLiteral("6000");
        l.costCentre = QStringLiteral("1100");
        ApplyPosterLayout(s, skarb, f, l);
        EXPECT_EQ(l.char2, QLatin1String(r.char2)) << r.selectPeriod;
        EXPECT_EQ(l.description, QLatin1String(r.description)) << r.selectPeriod;
        EXPECT_EQ(l.account, QLatin1String(r.account)) << r.selectPeriod;
        EXPECT_EQ(l.costCentre, QStringLiteral("1100")) << r.selectPeriod;
        EXPECT_TRUE(l.char1.isEmpty());
    }

    PosterVariants casual;
    casual.layout = PosterVariants::Layout::CasualLabour;
    for (const auto& [category, line, description] :
         {std::tuple{"PARTTIME", "CASU", "Casual Labour Cost"}, std::tuple{"NONE", "BASIC", "Salaries"}}) {
        f.headerCategory = QLatin1String(category);
        PosterLine l;
        l.lineCode = QStringLiteral("BASIC");
        l.description = QStringLiteral("Salaries");
        ApplyPosterLayout(s, casual, f, l);
        EXPECT_EQ(l.lineCode, QLatin1String(line)) << category;
        EXPECT_EQ(l.description, QLatin1String(description)) << category;
    }

    LineStore log;
    f.currencyCode = QStringLiteral("USD");
    f.categoryCode = QStringLiteral("K1");
    for (const auto& [centre, char2] : {std::pair{"FIPP", "F77"}, std::pair{"1100", ""}}) {
        f.allocCostCentre = QLatin1String(centre);
        PosterLine l;
        l.costCentre = QStringLiteral("OTHER");
        l.department = QStringLiteral("D1");
        ApplyMultiCurrencyCodes(s, PosterVariants::Currency::AllocationFipp, "PC0", {}, true, f, l, log);
        EXPECT_EQ(l.costCentre, QLatin1String(centre));
        EXPECT_EQ(l.char2, QLatin1String(char2)) << centre;
        EXPECT_EQ(l.char1, QStringLiteral("USD-K1"));
        EXPECT_TRUE(l.department.isEmpty());
    }
    EXPECT_TRUE(log.errors().isEmpty());
}

TEST(PostingCentres, EachGlIdsRuleAndTheStandardChoiceBySideAndAccount)
{
    GlSetup s;
    s.addCode("DEP", "D1", {{"DESC", "Finance"}});
    const CostCentreRow alloc{QStringLiteral("A100"), QStringLiteral("AD1"), Money::fromUnits(100), Money()};
    const QString kit = QStringLiteral("KIT");
    using C = PostingVariants::Centre;
    struct Case {
        const char* name;
        C rule;
        const char* side;
        const char* type;      // GLTYPE
        const char* control;   // CONTROL
        bool direct, recurring, hasMisc, casual;
        const char* payDept;
        QStringList expected;   // cost centre, department, the cost report's centre, standard
    };
    const Case cases[] = {
        {"standard debit", C::Standard, "D", "P", "", false, false, true, false, "D1", {"A100", "AD1", "", "1"}},
        {"standard debit to the balance sheet", C::Standard, "D", "B", "", false, false, true, false, "D1", {"", "", "", "1"}},
        {"standard credit to the balance sheet", C::Standard, "C", "B", "", false, false, true, false, "D1", {"", "", "", "1"}},
        {"standard credit to profit and loss", C::Standard, "C", "P", "", false, false, true, false, "D1", {"A100", "AD1", "", "1"}},
        {"a recurring item's credit keeps its centre", C::Standard, "C", "B", "", false, true, true, false, "D1", {"A100", "", "", "1"}},
        {"direct debit: the pay record's centre, the working department", C::Standard, "D", "P", "", true, false, true, false, "D1",
         {"P200", "W1", "", "1"}},
        {"direct credit to profit and loss: no department", C::Standard, "C", "P", "", true, false, true, false, "D1", {"P200", "", "", "1"}},
        {"a casual row's department, whatever the GL ID", C::ProjectBusinessType, "D", "P", "", false, false, true, true, "D1",
         {"KIT", "", "", "0"}},
        {"allocation: also the cost report's centre, on any account", C::Allocation, "C", "B", "", false, false, true, false, "D1",
         {"A100", "AD1", "A100", "0"}},
        {"free field and currency", C::MiscCentreCurrency, "C", "B", "", false, false, true, false, "D1", {"M7", "USD", "", "0"}},
        {"free field of an employee without the row", C::MiscCentreCurrency, "D", "P", "", false, false, false, false, "D1",
         {"", "USD", "", "0"}},
        {"allocation's centre, pay record's department", C::AllocationPayDepartment, "C", "B", "", false, false, true, false, "D1",
         {"A100", "D1", "", "0"}},
        {"the department's description", C::AllocationDepartmentText, "D", "P", "", false, false, true, false, "D1",
         {"A100", "Finance", "", "0"}},
        {"a department without a code row is its code", C::AllocationDepartmentText, "D", "P", "", false, false, true, false, "D2",
         {"A100", "D2", "", "0"}},
        {"no description on the balance sheet", C::AllocationDepartmentText, "D", "B", "", false, false, true, false, "D1",
         {"", "", "", "0"}},
        {"the pay record's department as centre", C::PayDepartmentText, "C", "P", "", false, false, true, false, "D1",
         {"D1", "Finance", "", "0"}},
        {"nor on its balance sheet", C::PayDepartmentText, "C", "B", "", false, false, true, false, "D1", {"", "", "", "0"}},
        {"project and business type", C::ProjectBusinessType, "D", "P", "A", false, false, true, false, "D1", {"PRJ1", "BT1", "", "0"}},
        {"a balance sheet of control A: neither", C::ProjectBusinessType, "C", "B", "A", false, false, true, false, "D1",
         {"", "", "", "0"}},
        {"a balance sheet of control C: no business type", C::ProjectBusinessType, "C", "B", "C", false, false, true, false, "D1",
         {"PRJ1", "", "", "0"}},
        {"a balance sheet of another control keeps both", C::ProjectBusinessType, "C", "B", "N", false, false, true, false, "D1",
         {"PRJ1", "BT1", "", "0"}},
        {"allocation's centre and pay record's department on profit and loss", C::AllocationPayDepartmentButBalance, "C", "P", "",
         false, false, true, false, "D1", {"A100", "D1", "", "0"}},
        {"the standard choice on the balance sheet", C::AllocationPayDepartmentButBalance, "C", "B", "", false, true, true, false,
         "D1", {"A100", "", "", "1"}},
    };
    for (const Case& c : cases) {
        CentreFacts f;
        f.side = QLatin1String(c.side);
        f.accountType = QLatin1String(c.type);
        f.accountControl = QLatin1String(c.control);
        f.alloc = c.direct ? nullptr : &alloc;
        f.payCostCentre = QStringLiteral("P200");
        f.payDepartment = QLatin1String(c.payDept);
        if (c.hasMisc)
            f.miscChar7 = QStringLiteral("M7");
        f.currency = QStringLiteral("USD");
        f.projectCentre = QStringLiteral("PRJ1");
        f.businessType = QStringLiteral("BT1");
        f.workingDepartment = QStringLiteral("W1");
        f.direct = c.direct;
        f.allowanceDetail = true;
        f.itemRecurring = c.recurring;
        f.casualDept = c.casual ? &kit : nullptr;
        const PostingCentre pc = ChoosePostingCentre(s, c.rule, f);
        EXPECT_EQ((QStringList{pc.costCentre, pc.department, pc.reportCostCentre, pc.standard ? "1" : "0"}), c.expected) << c.name;
    }

    using W = PostingVariants::WorkingDepartment;
    EXPECT_EQ(WorkingDepartment(W::AllocationCentre, &alloc), QStringLiteral("A100"));
    EXPECT_EQ(WorkingDepartment(W::AllocationDepartment, &alloc), QStringLiteral("AD1"));
    EXPECT_EQ(WorkingDepartment(W::None, &alloc), QString());
    EXPECT_EQ(WorkingDepartment(W::AllocationCentre, nullptr), QString());
}

TEST(DispatchOwnLines, EachGlIdsLineItsKeyAndItsColumns)
{
    GlSetup s;
    s.accounts.insert(QStringLiteral("6000"), GlAccount{"6000", "Salaries", "P", "", "", ""});
    s.accounts.insert(QStringLiteral("2000"), GlAccount{"2000", "Payable", "B", "", "", ""});
    s.accounts.insert(QStringLiteral("2900"), GlAccount{"2900", "Kept apart", "B", "Y", "", ""});
    s.costCentreCodes.insert(QStringLiteral("CC1"), QStringLiteral("M1"));
    s.costCentreCodes.insert(QStringLiteral("DP1"), QStringLiteral("MD1"));
    const QHash<QString, QString> invoiceTypes{{QStringLiteral("BT1"), QStringLiteral("G100")}};
    using O = PostingVariants::OwnLine;
    auto posting = [&](const char* side, const char* account, const char* cc, const char* dept, const char* emp, const char* amount,
                       const char* assignment = "") {
        OwnLinePosting p;
        p.side = QLatin1String(side);
        p.account = QLatin1String(account);
        p.acct = s.account(p.account);
        p.costCentre = QLatin1String(cc);
        p.department = QLatin1String(dept);
        p.glLine = QStringLiteral("SAL");
        p.empCode = QLatin1String(emp);
        p.projectCentre = QStringLiteral("PRJ1");
        p.allocCostCentre = QStringLiteral("A100");
        p.headerAssignment = QLatin1String(assignment);
        p.amount = m(amount);
        return p;
    };
    struct Case {
        const char* name;
        O kind;
        OwnLineRules rules;
        std::vector<OwnLinePosting> postings;
        // side|cost centre|account|GL line|department|project|EMPCODE|COST_CENTRE_DESC|description|amount
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"project: the business type's department, the first employee kept", O::Project, {},
         {posting("D", "6000", "CC1", "BT1", "E1", "100"), posting("D", "6000", "CC1", "BT1", "E2", "20.50"),
          posting("D", "6000", "CC2", "BT2", "E3", "7")},
         {"D|CC2|6000||BT2|PRJ1|E3||Salaries|7.00", "D|M1|6000||G100|PRJ1|E1||Salaries|120.50"}},
        {"project: a balance sheet has no cost centre, the header's assignment is its department", O::Project, {},
         {posting("C", "2000", "CC1", "BT1", "E1", "50", "AS9"), posting("C", "2000", "CC9", "BT1", "E2", "25", "AS9")},
         {"C||2000||AS9|PRJ1|E1||Payable|75.00"}},
        {"project: DETAIL YES, each posting its own line", O::Project, {false, true},
         {posting("D", "6000", "CC1", "BT1", "E1", "100"), posting("D", "6000", "CC1", "BT1", "E2", "20")},
         {"D|M1|6000||G100|PRJ1|E1||Salaries|100.00", "D|M1|6000||G100|PRJ1|E2||Salaries|20.00"}},
        {"mapped centres: the cost centre and the department mapped", O::MappedCentres, {},
         {posting("D", "6000", "CC1", "DP1", "E1", "10"), posting("D", "6000", "CC1", "DP1", "E2", "5")},
         {"D|M1|6000||MD1||||Salaries|15.00"}},
        {"mapped centres: DETAILED, nothing merged", O::MappedCentres, {true, false},
         {posting("D", "6000", "CC1", "DP1", "E1", "10"), posting("D", "6000", "CC1", "DP1", "E2", "5")},
         {"D|M1|6000||MD1||||Salaries|10.00", "D|M1|6000||MD1||||Salaries|5.00"}},
        {"department: merged on it under DETAIL YES too, kept in EMPCODE", O::Department, {true, true},
         {posting("D", "6000", "CC1", "DP1", "E1", "10"), posting("D", "6000", "CC1", "DP1", "E2", "5"),
          posting("D", "6000", "CC1", "DP2", "E2", "1")},
         {"D|CC1|6000||DP1||DP1|A100|Salaries|15.00", "D|CC1|6000||DP2||DP2|A100|Salaries|1.00"}},
        {"department: an account of control Y keeps each posting apart", O::Department, {},
         {posting("C", "2900", "", "", "E1", "10"), posting("C", "2900", "", "", "E2", "5")},
         {"C||2900|||||A100|Kept apart|10.00", "C||2900|||||A100|Kept apart|5.00"}},
        {"the allocation's cost centre as department", O::CentreAsDepartment, {},
         {posting("D", "6000", "CC1", "DP1", "E1", "10"), posting("C", "2000", "", "DP1", "E2", "10")},
         {"C||2000||A100||A100|A100|Payable|10.00", "D|CC1|6000||A100||A100|A100|Salaries|10.00"}},
        {"the GL line, every credit on 1000", O::LineAndDepartment, {},
         {posting("D", "6000", "CC1", "DP1", "E1", "10"), posting("C", "2000", "", "", "E1", "4"),
          posting("C", "2000", "", "", "E2", "6")},
         {"C||2000|1000||||A100|Payable|10.00", "D|CC1|6000|SAL|DP1||DP1|A100|Salaries|10.00"}},
    };
    for (const Case& c : cases) {
        LineStore store;
        for (const OwnLinePosting& p : c.postings)
            PostOwnLine(c.kind, s, invoiceTypes, c.rules, p, store);
        QStringList got;
        for (const JournalLine& l : store.lines())
            got << QStringList{l.side(), l.costCentre(), l.account(), l.glLine(), l.key.department, l.project, l.empCode,
                               l.costCentreDescription, l.description, l.amount.toString()}
                       .join(QLatin1Char('|'));
        got.sort();
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Five employees paid for April 2026 by the pay run, in two groups: E1, E3,
// E5 in cost centre 1100-A01 and section S1, E2 and E4 in 1200-B02 and S2.
class GenericPosterRulesTest : public test::DbTest {
protected:
    struct Group {
        const char* costCentre;
        const char* section;
        const char* category;
        const char* division;
        const char* branch;
        const char* grade;
        const char* char15;
    };
    static constexpr Group kOdd{"1100-A01", "S1", "K1", "V1", "B1", "G1", "X1"};
    static constexpr Group kEven{"1200-B02", "S2", "K2", "V2", "B2", "G2", "X2"};

    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
        co = std::make_unique<test::PayCompany>(db(), 2026);
        co->addStandardEmployees(4);
        db::createMissingTables(db());
        if (!db().tableExists(QStringLiteral("EMPMISC")))
            db().createTable(db::Catalogue::instance().get(QStringLiteral("EMPMISC")));
        payApril();
        test::showEmployeesTo(db(), user);
        db::Query q(db(), QStringLiteral("SELECT DISTINCT EMPCODE FROM P_HTRX WHERE PERIOD = '202604' ORDER BY EMPCODE"));
        for (q.open(); !q.eof(); q.next())
            paid << q.value(0).asString();
        for (int i = 0; i < paid.size(); ++i) {
            const Group& g = i % 2 == 0 ? kOdd : kEven;
            const QString e = paid[i];
            sql("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) VALUES (:E, '202604', :C, 100)",
                {{"E", e}, {"C", QLatin1String(g.costCentre)}});
            sql("UPDATE EMPSERV SET COST_CENTRE = :C, SECTION = :S, CATEGORY = :K, JOB_GRADE = :G WHERE EMP_NO = :E",
                {{"C", QLatin1String(g.costCentre)}, {"S", QLatin1String(g.section)}, {"K", QLatin1String(g.category)},
                 {"G", QLatin1String(g.grade)}, {"E", e}});
            sql("UPDATE EMPLOYEE SET DIVISION_CODE = :V, BRANCH_CODE = :B, COMPANY_CODE = 'C01', FCURR_CODE = 'SGD' "
                "WHERE EMP_NO = :E",
                {{"V", QLatin1String(g.division)}, {"B", QLatin1String(g.branch)}, {"E", e}});
            sql("INSERT INTO EMPMISC (EMP_NO, CHAR3, CHAR15) VALUES (:E, :L, :X)",
                {{"E", e}, {"L", QStringLiteral("29") + e}, {"X", QLatin1String(g.char15)}});
        }
        QStringList items;
        db::Query i(db(), QStringLiteral("SELECT DISTINCT ALLW_DED_CODE FROM P_DTRXAW WHERE PERIOD = '202604' ORDER BY 1"));
        for (i.open(); !i.eof(); i.next())
            items << i.value(0).asString();
        test::addStandardGlSetup(db(), items);
        sql("UPDATE GLHEADER SET ASSIGNMENT = 'BS9', PROFIT_CENTER = 'PC9', ITEMTEXT = 'Nett text' WHERE LINE = 'NETT'");
        sql("UPDATE GLHEADER SET ASSIGNMENT = 'AS1', ITEMTEXT = 'Sal text' WHERE LINE = 'SAL'");
        sql("INSERT INTO CODE (CATEGORY, CODE, [DESC], MAPCODE, N1CLAIM, N2CLAIM, LONG_DESC) VALUES "
            "('CST', '1100-A01', 'Head office', 'HO', 'N11', 'N21', 'Head office long'), "
            "('CST', '1200-B02', 'Branch', 'BR', 'N12', 'N22', 'Branch long'), "
            "('CST', 'BS9', 'Assigned', '', 'BSN', 'BSQ', ''), "
            "('CA2', 'N11', 'Cost A', '', '', '', ''), ('CA2', 'N12', 'Cost B', '', '', '', ''), "
            "('CA2', 'BSN', 'Balance', '', '', '', ''), ('CA8', 'N21', 'Desc A', '', '', '', ''), "
            "('CA8', 'N22', 'Desc B', '', '', '', ''), ('CA8', 'BSQ', 'Desc BS', '', '', '', ''), "
            "('DEP', 'D1', 'Finance', 'DM1', '', '', ''), ('SEC', 'S1', 'Sales', 'SM1', 'SA1', 'SB1', ''), "
            "('COM', 'C01', 'Company', 'SGP', '', '', ''), ('DIV', 'V1', 'East', 'DV1', '', '', ''), "
            "('DIV', 'V2', 'West', 'DV2', '', '', '')");
        readPayRecords();
        prompt.clear();
    }

    void sql(const char* text, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        db::Query::run(db(), QLatin1String(text), params);
    }

    void payApril() { test::payAprilByThePayRun(db(), prompt); }

    // What each GL line of the standard set-up takes of an employee's pay
    // records: (line, account, its description, profit and loss) -> amount.
    struct LineOf {
        const char* line;
        const char* account;
        const char* desc;
        const char* accountDesc;
        bool profitLoss;
    };
    static inline const LineOf kLines[] = {
        {"SAL", "6000", "Salaries", "Salaries", true},          {"CPFER", "6100", "Employer CPF", "Employer CPF", true},
        {"SDF", "6200", "SDF", "SDF", true},                     {"NETT", "2000", "Nett wages", "Nett wages payable", false},
        {"CPF", "2100", "CPF payable", "CPF payable", false},    {"SDF", "2200", "SDF payable", "SDF payable", false},
    };
    void readPayRecords()
    {
        db::Query q(db(), QStringLiteral("SELECT EMPCODE, BASIC + OTAMT + SHIFTAMT + RESTAMT + TOTAL_NPL, CPFEMPER, SDF, NETT_WAGE, "
                                         "TOTAL_CPF FROM P_HTRX WHERE PERIOD = '202604' AND CYCLE = 'E'"));
        for (q.open(); !q.eof(); q.next()) {
            std::vector<Money>& a = pay[q.value(0).asString()];
            a = {q.value(1).asMoney(), q.value(2).asMoney(), q.value(3).asMoney(), q.value(4).asMoney(), q.value(5).asMoney(),
                 q.value(3).asMoney()};
        }
        db::Query i(db(), QStringLiteral("SELECT EMPCODE, SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD = '202604' AND CYCLE = 'E' "
                                         "GROUP BY EMPCODE"));
        for (i.open(); !i.eof(); i.next())
            pay[i.value(0).asString()][0] += i.value(1).asMoney();
    }

    // The journal a case expects: each employee's amount of each line on the
    // line its pattern makes of his codes, merged by the pattern's text.
    // Patterns by line code, else "P" (profit and loss) or "B".
    QStringList expected(const std::map<std::string, std::string>& patterns) const
    {
        std::map<QString, Money> lines;
        for (int i = 0; i < paid.size(); ++i) {
            const Group& g = i % 2 == 0 ? kOdd : kEven;
            const bool odd = i % 2 == 0;
            const std::vector<Money>& amounts = pay.at(paid[i]);
            for (size_t k = 0; k < std::size(kLines); ++k) {
                const LineOf& l = kLines[k];
                if (amounts[k].isZero())
                    continue;
                auto p = patterns.find(std::string(l.line) + (l.profitLoss ? "/P" : "/B"));
                if (p == patterns.end())
                    p = patterns.find(l.profitLoss ? "P" : "B");
                QString text = QString::fromStdString(p->second);
                const std::pair<const char*, QString> values[] = {
                    {"{cc}", QLatin1String(g.costCentre)}, {"{acct}", QLatin1String(l.account)},
                    {"{line}", QLatin1String(l.line)},     {"{desc}", QLatin1String(l.desc)},
                    {"{adesc}", QLatin1String(l.accountDesc)}, {"{sec}", QLatin1String(g.section)},
                    {"{cat}", QLatin1String(g.category)},  {"{div}", QLatin1String(g.division)},
                    {"{br}", QLatin1String(g.branch)},     {"{grade}", QLatin1String(g.grade)},
                    {"{x15}", QLatin1String(g.char15)},    {"{emp}", paid[i]},
                    {"{cstdesc}", odd ? QStringLiteral("Head office") : QStringLiteral("Branch")},
                    {"{ccmap}", odd ? QStringLiteral("HO") : QStringLiteral("BR")},
                    {"{cclong}", odd ? QStringLiteral("Head office long") : QStringLiteral("Branch long")},
                    {"{n1}", odd ? QStringLiteral("N11") : QStringLiteral("N12")},
                    {"{n2}", odd ? QStringLiteral("N21") : QStringLiteral("N22")},
                    {"{ca2}", odd ? QStringLiteral("Cost A") : QStringLiteral("Cost B")},
                    {"{ca8}", odd ? QStringLiteral("Desc A") : QStringLiteral("Desc B")},
                    {"{secmap}", odd ? QStringLiteral("SM1") : QString()},
                    {"{secn1}", odd ? QStringLiteral("SA1") : QStringLiteral("S2")},
                    {"{secn2}", odd ? QStringLiteral("SB1") : QStringLiteral("S2")},
                    {"{divmap}", odd ? QStringLiteral("DV1") : QStringLiteral("DV2")},
                    {"{ccpart}", odd ? QStringLiteral("1100") : QStringLiteral("1200")},
                    {"{ccdept}", odd ? QStringLiteral("A01") : QStringLiteral("B02")},
                    {"{loc}", odd ? QStringLiteral("LOC1") : QStringLiteral("LOC2")},
                    {"{m8}", odd ? QStringLiteral("H8") : QString()},
                    {"{cattext}", odd ? QStringLiteral("Staff") : QString()},
                    {"{ccmapped}", odd ? QStringLiteral("Y100") : QStringLiteral("1200-B02")},
                };
                for (const auto& [tag, value] : values)
                    text.replace(QLatin1String(tag), value);
                lines[text] += amounts[k];
            }
        }
        QStringList out;
        for (const auto& [text, amount] : lines)
            out << text + QLatin1Char('|') + amount.toString();
        out.sort();
        return out;
    }

    // The journal of the cost-centre rules' test: each employee's amount of
    // each line, parted over his allocation rows (60/40 % for the first
    // group: the first part rounded half away from zero to the cent, the
    // second the rest) unless whole, on the line its pattern makes, merged
    // by the pattern's text.
    QStringList centreLines(const std::map<std::string, std::string>& patterns, bool whole) const
    {
        struct Alloc {
            const char* costCentre;
            const char* department;
            int percent;
        };
        const Alloc oddRows[] = {{"1100-A01", "AD1", 60}, {"1300-C03", "AD3", 40}};
        const Alloc evenRows[] = {{"1200-B02", "AD2", 100}};
        std::map<QString, Money> out;
        std::map<QString, QString> firstOf;   // {first}: the first employee posted on the line
        for (int i = 0; i < paid.size(); ++i) {
            const bool odd = i % 2 == 0;
            const Group& g = odd ? kOdd : kEven;
            const std::vector<Money>& amounts = pay.at(paid[i]);
            for (size_t k = 0; k < std::size(kLines); ++k) {
                const LineOf& l = kLines[k];
                if (amounts[k].isZero())
                    continue;
                auto p = patterns.find(std::string(l.line) + (l.profitLoss ? "/P" : "/B"));
                if (p == patterns.end())
                    p = patterns.find(l.profitLoss ? "P" : "B");
                std::vector<std::pair<Alloc, Money>> parts;
                if (whole || !odd) {
                    parts.push_back({odd ? oddRows[0] : evenRows[0], amounts[k]});
                } else {
                    const qint64 cents = amounts[k].raw() / 100 * 60;
                    const qint64 first = (cents >= 0 ? cents + 50 : cents - 50) / 100;
                    parts.push_back({oddRows[0], Money::fromCents(first)});
                    parts.push_back({oddRows[1], amounts[k] - Money::fromCents(first)});
                }
                for (const auto& [a, amount] : parts) {
                    QString text = QString::fromStdString(p->second);
                    const std::pair<const char*, QString> values[] = {
                        {"{cc}", QLatin1String(g.costCentre)}, {"{account}", QLatin1String(l.account)},
                        {"{line}", QLatin1String(l.line)},     {"{acc}", QLatin1String(a.costCentre)},
                        {"{adept}", QLatin1String(a.department)}, {"{sec}", QLatin1String(g.section)},
                        {"{desc}", QLatin1String(l.desc)},
                        {"{firstacc}", odd ? QStringLiteral("1100-A01") : QStringLiteral("1200-B02")},
                        {"{firstadept}", odd ? QStringLiteral("AD1") : QStringLiteral("AD2")},
                        {"{pdept}", odd ? QStringLiteral("D1") : QStringLiteral("D2")},
                        {"{ptext}", odd ? QStringLiteral("Finance") : QStringLiteral("D2")},
                        {"{m7}", odd ? QStringLiteral("M7") : QString()},
                        {"{proj}", odd ? QStringLiteral("PRJ1") : QStringLiteral("PRJ2")},
                        {"{buz}", odd ? QStringLiteral("BT1") : QStringLiteral("BT2")},
                        {"{emp}", paid[i]},
                        {"{apart}", QLatin1Char('#') + paid[i] + QLatin1String(a.costCentre)},
                    };
                    for (const auto& [tag, value] : values)
                        text.replace(QLatin1String(tag), value);
                    if (!out.count(text))
                        firstOf[text] = paid[i];
                    out[text] += amount;
                }
            }
        }
        QStringList lines;
        for (const auto& [text, amount] : out)
            lines << QString(text).replace(QLatin1String("{first}"), firstOf.at(text)).section(QLatin1Char('#'), 0, 0)
                         + QLatin1Char('|') + amount.toString();
        lines.sort();
        return lines;
    }

    // The nett wage on the lines of its means of payment (bank, cash,
    // cheque) in place of the standard NETT line, and the cash rounding's.
    void addPaymentModeLines()
    {
        sql("DELETE FROM GLBODY WHERE LINE = 'NETT'");
        sql("DELETE FROM GLHEADER WHERE LINE = 'NETT'");
        sql("DELETE FROM GLLINE WHERE LINE = 'NETT'");
        sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('2010', 'Cash', 'B'), ('2020', 'Cheques', 'B'), "
            "('6900', 'Rounding', 'P')");
        const struct {
            const char *line, *desc, *account, *item;
        } payLines[] = {{"BANK", "Bank", "2000", "NETT_WAGE"}, {"CASH", "Cash", "2010", "NETT_CASH"},
                        {"CHEQ", "Cheques", "2020", "NETT_CHEQ"}, {"RND", "Cash rounding", "6900", nullptr}};
        for (const auto& l : payLines) {
            sql("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('C', :L, :D)",
                {{"L", QLatin1String(l.line)}, {"D", QLatin1String(l.desc)}});
            sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('C', 'NONE', :L, :G)",
                {{"L", QLatin1String(l.line)}, {"G", QLatin1String(l.account)}});
            if (l.item)
                sql("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('C', :L, :I)",
                    {{"L", QLatin1String(l.line)}, {"I", QLatin1String(l.item)}});
        }
    }

    using Options = std::vector<std::pair<const char*, const char*>>;
    // The GL ID with only these options, its pay-period journal of April
    // run for the user with the "Select Period" choice and grouping field.
    JournalResult runWith(const char* glId, const Options& options, int selectPeriod = kEndMonth, const QString& grouping = {},
                          bool trialBalance = false)
    {
        sql("DELETE FROM GLPARA");
        for (const auto& [key, value] : options)
            test::setGlOption(db(), QLatin1String(glId), QLatin1String(key), QLatin1String(value));
        JournalDialogChoices c;
        c.glId = QLatin1String(glId);
        c.period = QStringLiteral("202604");
        c.selectPeriod = selectPeriod;
        c.glGroupingField = grouping;
        c.trialBalance = trialBalance;
        common::UserContext u;
        u.userId = user;
        ui::CountingProgress progress;
        return RunPayPeriodJournal(MakeJournalRunContext(db(), c, u), prompt, progress);
    }
    // The generic poster's journal of the GL ID and export layout.
    JournalResult run(const char* glId, const char* formatId, const Options& options)
    {
        Options all{{"ID", formatId}, {"NSDF", "YES"}, {"CHECKCTR", "NO"}, {"GLLINE", "NEW"}};
        all.insert(all.end(), options.begin(), options.end());
        return runWith(glId, all);
    }
    // side|cost centre|account|CHAR1|CHAR2|GL line|department|CHAR3|CHAR4|CHAR5|CHAR6|EMPCODE|description|CST_DESC|COST_CENTRE_DESC|amount
    static QStringList lines(const JournalResult& r)
    {
        QStringList out;
        for (const JournalLine& l : r.lines)
            out << QStringList{l.side(),   l.costCentre(), l.account(), l.key.char1, l.key.char2, l.glLine(),
                               l.key.department, l.char3, l.char4, l.char5, l.char6, l.empCode, l.description,
                               l.costCentreDesc, l.costCentreDescription, l.amount.toString()}
                       .join(QLatin1Char('|'));
        out.sort();
        return out;
    }

    const QString user = QStringLiteral("GLUSER");
    std::unique_ptr<test::PayCompany> co;
    ui::ScriptedPrompt prompt;
    QStringList paid;
    std::map<QString, std::vector<Money>> pay;
};

// A line's fields: side, cost centre, account, CHAR1, CHAR2, GL line,
// department, CHAR3, CHAR4, CHAR5, CHAR6, EMPCODE, description, CST_DESC,
// COST_CENTRE_DESC.
std::string Row(std::initializer_list<const char*> fields)
{
    EXPECT_EQ(fields.size(), 15u);
    std::string out;
    size_t i = 0;
    for (const char* f : fields)
        out += (i++ == 0 ? "" : "|") + std::string(f);
    return out;
}

TEST_P(GenericPosterRulesTest, CustomersRulesLayoutsAndOptionsMakeTheirLines)
{
    ASSERT_EQ(paid.size(), 5);
    struct Case {
        const char* glId;
        const char* formatId;
        std::vector<std::pair<const char*, const char*>> options;
        std::map<std::string, std::string> patterns;
        // Set-up of this case only, undone after it.
        std::vector<const char*> prepare = {};
    };
    const std::string plainP = Row({"D", "{cc}", "{acct}", "", "", "{line}", "", "", "", "", "", "", "{desc}", "{cstdesc}", ""});
    const std::string plainB = Row({"C", "", "{acct}", "", "", "{line}", "", "", "", "", "", "", "{desc}", "", ""});
    const char* skarb = "SJ6011 SALARY POSTING APRIL 2026";
    const char* caldrian = "{cat} {desc} - 25 Apr 2026";
    const char* dorvekP = "2604-JPN01-{desc} D1";
    const char* dorvekB = "2604-JPN01-{desc}";
    const std::vector<Case> cases{
        {"GNEW", "GNEW", {}, {{"P", plainP}, {"B", plainB}}},
        {"STAVERIN", "STAVERIN", {},
         {{"P", Row({"D", "{cc}", "{acct}", "{cat}", "SGP", "{line}", "", "", "", "", "", "", "{desc}", "{cstdesc}", ""})},
          {"B", Row({"C", "", "{acct}", "{cat}", "SGP", "{line}", "", "", "", "", "", "", "{desc}", "", ""})}}},
        {"TOPH", "TOPH", {},
         {{"P", Row({"D", "{cc}", "{acct}", "{div}", "{sec}", "{line}", "SGP", "C01", "", "", "", "", "{desc}", "{cstdesc}", ""})},
          {"B", Row({"C", "", "{acct}", "", "", "{line}", "SGP", "", "", "", "", "", "{desc}", "", ""})}}},
        {"KWANEW", "KWANEW", {},
         {{"P", Row({"D", "D1", "{acct}", "{sec}", "{br}", "{line}", "", "", "", "", "", "", "{desc}", "{cstdesc}", ""})},
          {"B", Row({"C", "9500", "{acct}", "0000", "00", "{line}", "", "", "", "", "", "", "{desc}", "", ""})}}},
        {"QH", "QH", {},
         {{"P", Row({"D", "{n1}", "{acct}", "{n2}", "", "{line}", "", "", "", "", "", "", "{desc}", "{ca2}", "{ca8}"})},
          {"NETT/B", Row({"C", "BSN", "2000", "BSQ", "", "NETT", "", "", "", "", "", "", "Nett wages", "Balance", "Desc BS"})},
          {"B", plainB}}},
        {"FELDOR", "FELDOR", {},
         {{"P", Row({"D", "{ccmap}", "{acct}", "{secmap}", "{n1}", "{line}", "DM1", "{acct}DM1{secmap}{ccmap}{n1}", "D1", "", "",
                     "", "{desc}", "{cstdesc}", ""})},
          {"B", plainB}}},
        {"CALDRIAN", "CALDRIAN", {{"PDATE", "25 Apr 2026"}},
         {{"P", Row({"D", "D1", "{acct}", "{x15}", "{secn2}", "{line}", "{grade}", "{secn1}", "", "{cat}", "", "", caldrian,
                     "{cstdesc}", ""})},
          {"B", Row({"C", "000", "{acct}", "000", "0000", "{line}", "00", "00", "", "{cat}", "", "", caldrian, "", ""})}}},
        {"GNEH", "NEH", {},
         {{"SAL/P", Row({"D", "{ccmap}", "6000", "Sal text", "AS1", "SAL", "{ccmap}", "{sec}", "{ccmap}", "{cclong}", "Salaries", "",
                         "Salaries - {cclong}", "{cstdesc}", ""})},
          {"NETT/B", Row({"C", "", "2000", "Nett text", "BS9", "NETT", "{ccmap}", "{sec}", "{ccmap}", "{cclong}", "Nett wages", "",
                          "Nett wages", "", ""})},
          {"P", Row({"D", "{ccmap}", "{acct}", "", "", "{line}", "{ccmap}", "{sec}", "{ccmap}", "{cclong}", "{desc}", "",
                     "{desc} - {cclong}", "{cstdesc}", ""})},
          {"B", Row({"C", "", "{acct}", "", "", "{line}", "{ccmap}", "{sec}", "{ccmap}", "{cclong}", "{desc}", "", "{desc}", "", ""})}}},
        // The account's text; a centre's own text in CHAR1 (the header's
        // assignment without one), the header's profit centre as centre,
        // "ZZ" for none and as department.
        {"MULVEN", "MULVEN", {},
         {{"P", Row({"D", "{cc}", "{acct}", "{cstdesc}", "", "{line}", "ZZ", "", "", "", "", "", "{adesc}", "{cstdesc}", ""})},
          {"NETT/B", Row({"C", "PC9", "2000", "BS9", "", "NETT", "ZZ", "", "", "", "", "", "Nett wages payable", "", ""})},
          {"B", Row({"C", "ZZ", "{acct}", "", "", "{line}", "ZZ", "", "", "", "", "", "{adesc}", "", ""})}}},
        {"GSKA", "SKARB", {},
         {{"P", Row({"D", "{cc}", "{acct}", "", "PAYROLL202604", "{line}", "", "", "", "", "", "", skarb, "{cstdesc}", ""})},
          {"NETT/B", Row({"C", "BS9", "2000", "", "PAYROLL202604", "NETT", "", "", "", "", "", "", skarb, "", ""})},
          {"B", Row({"C", "", "{acct}", "", "PAYROLL202604", "{line}", "", "", "", "", "", "", skarb, "", ""})}}},
        {"GVOR", "VORKENNW", {},
         {{"P", Row({"D", "{cc}", "{acct}", "C01", "SGP", "{line}", "{br}", "", "", "", "", "", "{desc}", "{cstdesc}", ""})},
          {"B", Row({"C", "", "{acct}", "C01", "SGP", "{line}", "", "", "", "", "", "", "{desc}", "", ""})}}},
        {"GBLE", "BLENOVUM", {},
         {{"SAL/P", Row({"D", "{cc}", "6000", "", "", "SAL", "", "", "", "", "", "", "{cstdesc} Salaries", "{cstdesc}", ""})},
          {"P", Row({"D", "{cc}", "{acct}", "", "", "{line}", "", "", "", "", "", "", "{adesc}", "{cstdesc}", ""})},
          {"B", Row({"C", "", "{acct}", "", "", "{line}", "", "", "", "", "", "", "{adesc}", "", ""})}}},
        {"TOZ", "TOZ", {},
         {{"P", Row({"D", "{cc}", "{acct}", "", "{ccpart}", "{line}", "{ccdept}", "", "", "", "", "", "{desc}", "{cstdesc}", ""})},
          {"B", plainB}}},
        {"KOSHREL", "KOSHREL", {},
         {{"P", Row({"D", "{divmap}", "{acct}", "", "", "{line}", "", "", "", "", "", "", "{desc}", "", ""})}, {"B", plainB}}},
        {"HULPE", "HULPE", {{"MCURRENCY", "YES"}, {"PROFIT_CENTER", "PC0"}},
         {{"P", Row({"D", "{cc}", "{acct}", "SGD-{cat}", "{cc}", "{line}", "", "SGD", "{sec}", "", "", "", "{desc}", "{cstdesc}", ""})},
          {"B", Row({"C", "", "{acct}", "SGD-{cat}", "", "{line}", "PC0", "SGD", "{sec}", "", "", "", "{desc}", "", ""})}}},
        {"GOPT", "GOPT", {{"IS_CTR_PFT", "YES"}, {"IOField", "CHAR3"}},
         {{"P", plainP},
          {"NETT/B", Row({"C", "", "29{emp}", "PC9", "", "NETT", "PC9", "", "", "", "", "", "Nett wages", "", ""})},
          {"B", plainB}}},
        {"GFMT", "GFMT", {{"CODEFORMAT", "<#GLCODE><#COST_CENTRE>"}, {"BS_CODEFORMAT", "B<#GLCODE><#COST_CENTRE>"}},
         {{"P", Row({"D", "{cc}", "{acct}.{cc}", "", "", "{line}", "", "", "", "", "", "", "{desc}", "{cstdesc}", ""})},
          {"NETT/B", Row({"C", "", "B2000.PC9", "", "", "NETT", "", "", "", "", "", "", "Nett wages", "", ""})},
          {"B", Row({"C", "", "B{acct}", "", "", "{line}", "", "", "", "", "", "", "{desc}", "", ""})}}},
        // The user's mapped id, the line's text, the month, the job level
        // and the category's map code.
        {"POLDE", "POLDE", {},
         {{"P", Row({"D", "{cc}", "{acct}", "", "", "{line}", "", "", "", "", "", "", "MU1{desc}04L3CM", "{cstdesc}", ""})},
          {"B", Row({"C", "", "{acct}", "", "", "{line}", "", "", "", "", "", "", "MU1{desc}04L3CM", "", ""})}}},
        // The ledger segments of the allocation's department D1 (a "GL"
        // sub-ledger): its map code, the account's own segments over it.
        {"DORVEK", "DORVEK", {},
         {{"SAL/P", Row({"D", "{cc}", "6000", "X2", "Ledger", "SAL", "", "", "", "", "", "", "2604-JPN01-Salaries D1",
                         "{cstdesc}", ""})},
          {"P", Row({"D", "{cc}", "{acct}", "DM1", "Ledger", "{line}", "", "", "", "", "", "", dorvekP, "{cstdesc}", ""})},
          {"NETT/B", Row({"C", "", "2000", "S1S6", "Vend", "NETT", "", "", "", "", "", "", "2604-JPN01-Nett wages", "", ""})},
          {"B", Row({"C", "", "{acct}", "", "", "{line}", "", "", "", "", "", "", dorvekB, "", ""})}},
         {"UPDATE COSTCTR SET DEPARTMENT = 'D1'", "UPDATE CODE SET N1CLAIM = 'GL' WHERE CATEGORY = 'DEP' AND CODE = 'D1'"}},
        // The division and the line's activity code (00000 without one);
        // the balance sheet on SR/0000/00000.
        {"GBLQ", "BLIQ", {},
         {{"SAL/P", Row({"D", "{cc}", "6000", "{div}", "A1020", "SAL", "", "", "", "", "", "", "Salaries", "{cstdesc}", ""})},
          {"P", Row({"D", "{cc}", "{acct}", "{div}", "00000", "{line}", "", "", "", "", "", "", "{desc}", "{cstdesc}", ""})},
          {"B", Row({"C", "0000", "{acct}", "SR", "00000", "{line}", "", "", "", "", "", "", "{desc}", "", ""})}}},
        // The balance sheet by location; CHAR1 the formula of the account
        // of control "F".
        {"GGES", "GESTRIN", {},
         {{"CPFER/P", Row({"D", "{cc}", "6100", "{cat}/{loc}/{sec}", "", "CPFER", "", "", "", "", "", "", "Employer CPF",
                           "{cstdesc}", ""})},
          {"P", plainP},
          {"B", Row({"C", "", "{acct}", "", "", "{line}", "{loc}", "", "", "", "", "", "{desc}", "", ""})}},
         {"UPDATE GLCODE SET CONTROL = 'F', FORMULA = 'CATEGORY + ''/'' + LOCATION + ''/'' + SECTION' WHERE GLCODE = '6100'"}},
        // Any other GL ID: the formula of an account without control gives
        // the cost centre; one of control "F" and a line without cost
        // centre keep theirs.
        {"GFORM", "GFORM", {},
         {{"SDF/P", Row({"D", "{cat}-{ccpart}", "6200", "", "", "SDF", "", "", "", "", "", "", "SDF", "{cstdesc}", ""})},
          {"P", plainP},
          {"B", plainB}},
         {"UPDATE GLCODE SET FORMULA = 'CATEGORY + ''-'' + Copy(COSTCENTRE, 1, 4)' WHERE GLCODE IN ('6200', '2200')",
          "UPDATE GLCODE SET CONTROL = 'F', FORMULA = 'UpperCase(SECTION)' WHERE GLCODE = '6100'"}},
    };
    sql("UPDATE EMPSERV SET JOBLEVEL = 'L3'");
    // The users' table as the logon keeps it, with the mapped user id.
    if (!db().tableExists(QStringLiteral("PASS")))
        sql("CREATE TABLE PASS (ID VARCHAR(12), MAP_USERID VARCHAR(8))");
    sql("INSERT INTO PASS (ID, MAP_USERID) VALUES ('GLUSER', 'MU1')");
    sql("INSERT INTO CODE (CATEGORY, CODE, [DESC], MAPCODE) VALUES ('CAT', 'K1', 'Cat 1', 'CM'), ('CAT', 'K2', 'Cat 2', 'CM')");
    sql("UPDATE GLLINE SET ACTIVITY_CODE = 'A1020' WHERE LINE = 'SAL'");
    sql("UPDATE GLCODE SET SEGMENT2 = 'X2' WHERE GLCODE = '6000'");
    sql("UPDATE GLCODE SET SEGMENT1 = 'S1', SEGMENT6 = 'S6', DOCUMENT_TYPE = 'Vendor' WHERE GLCODE = '2000'");
    for (int i = 0; i < paid.size(); ++i)
        sql("UPDATE EMPLOYEE SET LOCATION_CODE = :L WHERE EMP_NO = :E",
            {{"L", i % 2 == 0 ? QStringLiteral("LOC1") : QStringLiteral("LOC2")}, {"E", paid[i]}});

    sql("UPDATE GLCODE SET DESC_OPTION = 'Y' WHERE GLCODE = '6000'");
    // The chart holds the accounts the loan field and the code formats make.
    QStringList made{QStringLiteral("B2000.PC9"), QStringLiteral("B2100"), QStringLiteral("B2200")};
    for (const QString& e : paid)
        made << QStringLiteral("29") + e;
    for (const char* a : {"6000", "6100", "6200"})
        for (const char* cc : {kOdd.costCentre, kEven.costCentre})
            made << QLatin1String(a) + QLatin1Char('.') + QLatin1String(cc);
    for (const QString& a : made)
        sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, 'Made', :T)",
            {{"G", a}, {"T", a.startsWith(QLatin1Char('6')) ? QStringLiteral("P") : QStringLiteral("B")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glId);
        // The loan line only under the GL ID with an IOField.
        sql(std::string(c.glId) == "GOPT" ? "UPDATE GLLINE SET CONTROL = 'LOAN' WHERE LINE = 'NETT'"
                                          : "UPDATE GLLINE SET CONTROL = '' WHERE LINE = 'NETT'");
        for (const char* text : c.prepare)
            sql(text);
        const JournalResult r = run(c.glId, c.formatId, c.options);
        EXPECT_EQ(lines(r), expected(c.patterns));
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
        sql("UPDATE COSTCTR SET DEPARTMENT = NULL");
        sql("UPDATE CODE SET N1CLAIM = '' WHERE CATEGORY = 'DEP' AND CODE = 'D1'");
        sql("UPDATE GLCODE SET CONTROL = NULL, FORMULA = NULL WHERE GLCODE IN ('6100', '6200', '2200')");
    }
}

// A formula that fails for a line is an error line of the journal (so it
// is not exported) and the line keeps its own cost centre.
TEST_P(GenericPosterRulesTest, AnAccountFormulaThatFailsIsAnErrorLineAndTheLineKeepsItsCentre)
{
    sql("UPDATE GLCODE SET FORMULA = 'IntToStr(StrToInt(CATEGORY) + 1)' WHERE GLCODE = '6200'");
    const JournalResult r = run("GFORM", "GFORM", {});
    const std::string plainP = Row({"D", "{cc}", "{acct}", "", "", "{line}", "", "", "", "", "", "", "{desc}", "{cstdesc}", ""});
    const std::string plainB = Row({"C", "", "{acct}", "", "", "{line}", "", "", "", "", "", "", "{desc}", "", ""});
    EXPECT_EQ(lines(r), expected({{"P", plainP}, {"B", plainB}}));
    EXPECT_TRUE(r.balanced());
    QStringList failed;
    for (const QString& e : r.errors) {
        const QString prefix = QStringLiteral("Invalid formula of GLcode 6200 Employee# ");
        if (e.startsWith(prefix))
            failed << e.mid(prefix.size()).section(QLatin1Char(' '), 0, 0);
    }
    failed.removeDuplicates();
    // Every employee paid SDF has his line's error.
    QStringList withSdf;
    for (const QString& e : paid)
        if (!pay.at(e)[2].isZero())
            withSdf << e;
    EXPECT_EQ(failed, withSdf) << r.errors.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(withSdf.isEmpty());
}

// The layout ZOLT: every line's department the employee's section; the nett
// wage by pay record on the means of payment (the bank accounts' shares,
// the cash and the cheque), cash and cheque rounded down to the five cents
// with the rest on RND at the employee's cost centre.
TEST_P(GenericPosterRulesTest, PaymentModeLayoutPostsTheNettByMeansOfPaymentAndTheCashRounding)
{
    ASSERT_EQ(paid.size(), 5);
    addPaymentModeLines();
    // The first paid in cash but 1,234.57; the fourth to the bank but a
    // fixed 500.03 by cheque account; the fifth by cheque; the others to
    // the bank without an account on file.
    auto nett = [&](int i) { return pay.at(paid[i])[3]; };
    sql("UPDATE P_HTRX SET BANKAMT = NETT_WAGE, CASHAMT = 0, CHEQAMT = 0 WHERE PERIOD = '202604'");
    sql("UPDATE P_HTRX SET BANKAMT = NETT_WAGE - 1234.57, CASHAMT = 1234.57 WHERE EMPCODE = :E", {{"E", paid[0]}});
    sql("UPDATE P_HTRX SET BANKAMT = 0, CHEQAMT = NETT_WAGE WHERE EMPCODE = :E", {{"E", paid[4]}});
    sql("DELETE FROM EMP_BNK");
    sql("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, BANK_CODE, AMOUNT, PERCENT, CYCLE) VALUES "
        "(:A, 'DBS', '001', '7171', 0, 100, ''), (:B, 'DBS', '002', '7171', 0, 0, ''), (:B, 'CHEQ', '003', '', 500.03, 0, '')",
        {{"A", paid[0]}, {"B", paid[3]}});
    const JournalResult r = run("GZOLT", "ZOLT", {});

    const std::string p = Row({"D", "{cc}", "{acct}", "", "", "{line}", "{sec}", "", "", "", "", "", "{desc}", "{cstdesc}", ""});
    const std::string b = Row({"C", "", "{acct}", "", "", "{line}", "{sec}", "", "", "", "", "", "{desc}", "", ""});
    QStringList want = expected({{"P", p}, {"B", b}, {"NETT/B", "gone"}});
    want.erase(std::remove_if(want.begin(), want.end(), [](const QString& l) { return l.startsWith(QLatin1String("gone")); }),
               want.end());
    auto line = [&](const char* account, const char* glLine, const QString& centre, const char* section, const QString& emp,
                    const char* desc, Money amount) {
        want << QStringList{QStringLiteral("C"), centre, QLatin1String(account), QString(), QString(), QLatin1String(glLine),
                            QLatin1String(section), QString(), QString(), QString(), QString(), emp, QLatin1String(desc),
                            QString(), QString(), amount.toString()}
                    .join(QLatin1Char('|'));
    };
    ASSERT_GT(nett(0), m("1234.57"));
    ASSERT_GT(nett(3), m("500.03"));
    const Money cheque = nett(4) - module::FiveCentRemainder(nett(4));
    line("2000", "BANK", {}, "S1", {}, "Bank", nett(0) - m("1234.57") + nett(2));
    line("2000", "BANK", {}, "S2", {}, "Bank", nett(1) + nett(3) - m("500.03"));
    line("2010", "CASH", {}, "S1", paid[0], "Cash", m("1234.55"));
    line("6900", "RND", QLatin1String(kOdd.costCentre), "S1", {}, "Cash rounding", m("0.02"));
    line("2020", "CHEQ", {}, "S2", paid[3], "Cheques", m("500.00"));
    line("6900", "RND", QLatin1String(kEven.costCentre), "S2", {}, "Cash rounding", m("0.03"));
    line("2020", "CHEQ", {}, "S1", paid[4], "Cheques", cheque);
    if (cheque != nett(4))
        line("6900", "RND", QLatin1String(kOdd.costCentre), "S1", {}, "Cash rounding", nett(4) - cheque);
    want.sort();
    EXPECT_EQ(lines(r), want);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
}

// The payments are the employee's pay records', whichever of his nett
// items carries them: paid wholly in cash or by cheque (his bank item is
// zero), by bank and cash, over two allocation rows (each nett item
// posted twice), each payment is posted once.
TEST_P(GenericPosterRulesTest, PaymentModeLayoutPostsEachEmployeesPaymentsOnceWhicheverNettItemCarriesThem)
{
    ASSERT_EQ(paid.size(), 5);
    addPaymentModeLines();
    sql("DELETE FROM COSTCTR");
    for (int i = 0; i < paid.size(); ++i) {
        if (i % 2 == 0)
            sql("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, DEPARTMENT, PERCENT) VALUES "
                "(:E, '202604', '1100-A01', 'AD1', 60), (:E, '202604', '1300-C03', 'AD3', 40)",
                {{"E", paid[i]}});
        else
            sql("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, DEPARTMENT, PERCENT) VALUES (:E, '202604', '1200-B02', 'AD2', 100)",
                {{"E", paid[i]}});
    }
    auto nett = [&](int i) { return pay.at(paid[i])[3]; };
    ASSERT_GT(nett(0), m("50.06"));
    ASSERT_TRUE(nett(2).isZero());
    ASSERT_GT(nett(3), m("700.00"));
    // The first to an account held back (a cheque) but 20.04 in cash and
    // 30.02 by cheque, the second wholly by a cheque account, the fourth a
    // fixed 700.00 to the bank and the rest by a cash account, the fifth
    // wholly by a cash account; the third is paid nothing.
    sql("UPDATE P_HTRX SET BANKAMT = NETT_WAGE, CASHAMT = 0, CHEQAMT = 0 WHERE PERIOD = '202604'");
    sql("UPDATE P_HTRX SET BANKAMT = NETT_WAGE - 50.06, CASHAMT = 20.04, CHEQAMT = 30.02 WHERE EMPCODE = :E", {{"E", paid[0]}});
    sql("DELETE FROM EMP_BNK");
    sql("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, BANK_CODE, AMOUNT, PERCENT, CYCLE) VALUES "
        "(:A, 'HOLD', '011', '', 0, 100, ''), (:B, 'CHEQ', '021', '', 0, 100, ''), "
        "(:D, 'DBS', '041', '7171', 700, 0, ''), (:D, 'CASH', '042', '', 0, 0, ''), (:E, 'CASH', '051', '', 0, 100, '')",
        {{"A", paid[0]}, {"B", paid[1]}, {"D", paid[3]}, {"E", paid[4]}});
    const JournalResult r = run("GZOLT", "ZOLT", {});

    // side|cost centre|account|GL line|department|EMPCODE|description|amount
    QStringList want = centreLines({{"P", "D|{acc}|{account}|{line}|{sec}||{desc}"},
                                    {"B", "C||{account}|{line}|{sec}||{desc}"},
                                    {"NETT/B", "gone"}},
                                   false);
    want.removeIf([](const QString& l) { return l.startsWith(QLatin1String("gone")); });
    auto line = [&](const char* account, const char* glLine, const QString& centre, const char* section, const QString& emp,
                    const char* desc, Money amount) {
        if (!amount.isZero())
            want << QStringList{QStringLiteral("C"), centre, QLatin1String(account), QLatin1String(glLine),
                                QLatin1String(section), emp, QLatin1String(desc), amount.toString()}
                        .join(QLatin1Char('|'));
    };
    // Cash and cheques down to the five cents, the rest on the rounding
    // line of the employee's own cost centre.
    auto rounded = [&](const char* account, const char* glLine, int i, const char* desc, Money amount) {
        const Group& g = i % 2 == 0 ? kOdd : kEven;
        const Money rest = module::FiveCentRemainder(amount);
        line(account, glLine, {}, g.section, paid[i], desc, amount - rest);
        line("6900", "RND", QLatin1String(g.costCentre), g.section, {}, "Cash rounding", rest);
    };
    rounded("2020", "CHEQ", 0, "Cheques", nett(0) - m("50.06"));
    rounded("2010", "CASH", 0, "Cash", m("20.04"));
    rounded("2020", "CHEQ", 0, "Cheques", m("30.02"));
    rounded("2020", "CHEQ", 1, "Cheques", nett(1));
    line("2000", "BANK", {}, "S2", {}, "Bank", m("700.00"));
    rounded("2010", "CASH", 3, "Cash", nett(3) - m("700.00"));
    rounded("2010", "CASH", 4, "Cash", nett(4));
    want.sort();
    QStringList got;
    for (const JournalLine& l : r.lines)
        got << QStringList{l.side(), l.costCentre(), l.account(), l.glLine(), l.key.department, l.empCode, l.description,
                           l.amount.toString()}
                   .join(QLatin1Char('|'));
    got.sort();
    EXPECT_EQ(got, want);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
}

TEST_P(GenericPosterRulesTest, GlIdsLookTheirAccountsUpUnderTheCategoryOfTheirOwnParts)
{
    // The first group's own codes the categories are made of.
    sql("UPDATE COSTCTR SET DEPARTMENT = 'AD1' WHERE COST_CENTRE = '1100-A01'");
    sql("UPDATE EMPSERV SET JOBLEVEL = 'L1' WHERE COST_CENTRE = '1100-A01'");
    sql("UPDATE EMPLOYEE SET CLASSIFICATION_CODE = 'CL1' WHERE DIVISION_CODE = 'V1'");
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6010', 'Salaries of the category', 'P')");
    struct Case {
        const char* glId;
        const char* grouping;
        QString category;
        QStringList employees;   // those whose salaries go to the category's account
        // Its balance-sheet lines want their account's profit centre, which
        // this chart leaves blank.
        bool profitCentreLines = false;
    };
    const QStringList odd{paid[0], paid[2], paid[4]};
    const std::vector<Case> cases{
        {"HEPRU", "", "AD1", odd},
        {"TOPH", "", "C01-1100-A01-V1-S1", odd},
        {"PALUDERO", "", "C01-D1", paid},
        {"DURIMP", "", "C01-1100-A01", odd},
        {"VRESK", "", "1100-A01-S1", odd},
        {"QZW", "", "K1-S1-1100-A01", odd},
        {"JEX", "", "S1-K1-1100-A01", odd},
        {"GEL", "", "1100-A01", odd},
        {"VOR", "", "C01-1100-A01-K1", odd},
        {"POLDE", "", "1100-A01-K1-L1", odd},
        {"PLOV", "", "CL1", odd},
        {"TOLVAN", "", "V1", odd, true},
        {"VORKEN", "", "B1", odd},
        {"ZOB", "", "C01", paid},
        {"PEY", "", paid[0], {paid[0]}},
        {"PEY", "CLASS", "V1", odd},
        {"MEV", "CLASS", "V1", odd},
        {"MEV", "", "V1", {}},
        {"PLOMIR", "", "K1", odd},
        {"MOXU2", "BRANCH_CODE", "B1", odd},
        {"GL2", "", "K1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.glId) + " " + c.grouping);
        sql("DELETE FROM GLHEADER WHERE GLCODE = '6010'");
        sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', :C, 'SAL', '6010')",
            {{"C", c.category}});
        const JournalResult r = runWith(c.glId, {{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}}, kEndMonth,
                                        QLatin1String(c.grouping));
        Money own, others;
        for (const QString& e : paid)
            (c.employees.contains(e) ? own : others) += pay.at(e)[0];
        Money on6010, on6000;
        for (const JournalLine& l : r.lines) {
            if (l.account() == QLatin1String("6010"))
                on6010 += l.debit - l.credit;
            if (l.account() == QLatin1String("6000"))
                on6000 += l.debit - l.credit;
        }
        EXPECT_EQ(on6010, own);
        EXPECT_EQ(on6000, others);
        QStringList errors = r.errors;
        if (c.profitCentreLines) {
            EXPECT_FALSE(errors.isEmpty());
            errors.removeIf([](const QString& e) { return e.startsWith(QLatin1String("Blank Profit Center Code. GLcode# 2")); });
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.balanced());
    }
}

TEST_P(GenericPosterRulesTest, SpecialRunWithoutNettWagesAndFlexibleCreditsLessTheVariableAmount)
{
    auto run = [&](const char* glId, int selectPeriod) {
        return runWith(glId, {{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}}, selectPeriod);
    };
    auto net = [](const JournalResult& r, const char* account) {
        Money t;
        for (const JournalLine& l : r.lines)
            if (l.account() == QLatin1String(account))
                t += l.debit - l.credit;
        return t;
    };
    // The month paid as a special run.
    sql("UPDATE P_HTRX SET CYCLE = 'S' WHERE PERIOD = '202604'");
    sql("UPDATE P_DTRXAW SET CYCLE = 'S' WHERE PERIOD = '202604'");
    Money nett, salaries;
    for (const QString& e : paid) {
        nett += pay.at(e)[3];
        salaries += pay.at(e)[0];
    }
    const JournalResult skarb = run("SKARB", kSpecialRun);
    EXPECT_EQ(net(skarb, "2000"), Money());
    EXPECT_EQ(net(skarb, "6000"), salaries);
    const JournalResult other = run("GL2", kSpecialRun);
    EXPECT_EQ(-net(other, "2000"), nett);
    EXPECT_EQ(net(other, "6000"), salaries);
    EXPECT_TRUE(other.balanced());
    EXPECT_TRUE(other.errors.isEmpty()) << other.errors.join(QLatin1Char('|')).toStdString();

    // FLEXI SC of 100.00 and VARAMT of 30.00 on the first employee's record,
    // the first on a line of its own after his salary, the second credited.
    sql("UPDATE P_HTRX SET CYCLE = 'E' WHERE PERIOD = '202604'");
    sql("UPDATE P_DTRXAW SET CYCLE = 'E' WHERE PERIOD = '202604'");
    test::addPayItem(db(), paid[0], QStringLiteral("FLEXI SC"), m("100"));
    test::addPayItem(db(), paid[0], QStringLiteral("VARAMT"), m("30"));
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('2300', 'Variable', 'B')");
    sql("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('C', 'VAR', 'Variable')");
    sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('C', 'NONE', 'VAR', '2300')");
    sql("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('D', 'SAL', 'FLEXI SC'), ('C', 'VAR', 'VARAMT')");
    const JournalResult narpis = run("NARPIS", kEndMonth);
    EXPECT_EQ(net(narpis, "6000"), salaries + m("70"));
    EXPECT_EQ(-net(narpis, "2300"), m("30"));
    EXPECT_EQ(-net(narpis, "2000"), nett);
    const JournalResult plain = run("GL2", kEndMonth);
    EXPECT_EQ(net(plain, "6000"), salaries + m("100"));
}

TEST_P(GenericPosterRulesTest, GlTypeItemsPostedAsTheLayoutWantsThem)
{
    // The employees' TRANS of the month, by employee (two more given it by hand).
    test::addPayItem(db(), paid[1], QStringLiteral("TRANS"), m("45.50"));
    test::addPayItem(db(), paid[2], QStringLiteral("TRANS"), m("12.25"));
    std::map<QString, Money> trans;
    db::Query q(db(), QStringLiteral("SELECT EMPCODE, SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD = '202604' AND ALLW_DED_CODE = 'TRANS' "
                                     "GROUP BY EMPCODE"));
    for (q.open(); !q.eof(); q.next())
        trans[q.value(0).asString()] = q.value(1).asMoney();
    ASSERT_GE(trans.size(), 3u);
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6400', 'Transport', 'P'), ('6401', 'Own transport', 'P'), "
        "('6402', 'Branch transport', 'P')");
    sql("INSERT INTO CTRSETUP (CODE, COSTCTR, PROFIT_CENTER) VALUES ('1100-A01', '', 'PC1')");
    sql("UPDATE COSTCTR SET DEPARTMENT = 'AD1' WHERE COST_CENTRE = '1100-A01'");
    sql("UPDATE EMPMISC SET CHAR1 = 'GT1' WHERE CHAR15 = 'X1'");
    sql("INSERT INTO EXRATE (CURR, EXCODE, PERIOD, EX_RATE) VALUES ('SGD', 'USD', '202604', 0.75)");
    struct Case {
        const char* glId;
        const char* formatId;
        std::vector<std::pair<const char*, const char*>> options;
        std::vector<std::tuple<const char*, const char*, const char*>> glTypes;   // centre or employee, item, account
        // side|cost centre|account|CHAR1|CHAR2|GL line|department|EMPCODE|description|posting key|GL_TYPE|GST_TYPE|COST_CENTRE_DESC
        std::string odd, even, first;   // first: the first employee's line when it differs from odd
        double factor = 1;
    };
    const std::vector<std::tuple<const char*, const char*, const char*>> byItem{{"", "TRANS", "6400"}};
    const std::vector<Case> cases{
        {"GL2", "STD", {}, byItem, "D|{cc}|6400|||Z|||Transport|40|||", "D|{cc}|6400|||Z|||Transport|40|||", ""},
        {"GPEY", "PEY", {}, byItem, "D|{cc}|6400|DEFAULT|PC1||||Transport|40|||", "D|{cc}|6400|DEFAULT|||||Transport|40|||", ""},
        {"ZQJ", "PEY", {}, byItem, "D|DEFAULT|6400|AD1|||AD1||APR'26 - Salaries|40|||{cc}",
         "D|DEFAULT|6400||||||APR'26 - Salaries|40|||{cc}", ""},
        {"GYU", "YUPH", {{"EXRATE", "YES"}}, byItem, "D|DEFAULT|6400||||||Transport|40|||", "D|DEFAULT|6400||||||Transport|40|||", "",
         0.75},
        {"GKU", "KU", {}, byItem, "D|{cc}|6400|G01|000|Z|0000||Transport|40|||", "D|{cc}|6400|G01|000|Z|0000||Transport|40|||", ""},
        {"GKOS", "KOSHREL", {}, byItem, "D|{cc}|6400|||Z|||Transport|40|A|GT1|", "D|{cc}|6400|||Z|||Transport|40|A||", ""},
        {"PEY", "STD", {{"ALLOW_CT", "YES"}},
         {{"1100-A01", "TRANS", "6400"}, {"1200-B02", "TRANS", "6402"}, {"E1", "TRANS", "6401"}},
         "D|{cc}|6400|||Z|||Transport|40|||", "D|{cc}|6402|||Z|||Branch transport|40|||", "D|{cc}|6401|||Z|||Own transport|40|||"},
        {"GACT", "STD", {{"ALLOW_CT", "YES"}},
         {{"1100-A01", "TRANS", "6400"}, {"1200-B02", "TRANS", "6402"}, {"E1", "TRANS", "6401"}},
         "D|{cc}|6400|||Z|||Transport|40|||", "D|{cc}|6402|||Z|||Branch transport|40|||", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.glId) + " " + c.formatId);
        sql("DELETE FROM GLTYPE");
        for (const auto& [centre, item, account] : c.glTypes)
            sql("INSERT INTO GLTYPE (COST_CENTRE_CODE, ALLOW_DED_CODE, USE_COSTCENTRE, GLCODE, BREAKITEM) "
                "VALUES (:C, :I, 'DEFAULT', :G, '')",
                {{"C", QLatin1String(centre)}, {"I", QLatin1String(item)}, {"G", QLatin1String(account)}});
        const JournalResult r = run(c.glId, c.formatId, c.options);
        std::map<QString, Money> want;
        for (int i = 0; i < paid.size(); ++i) {
            const auto t = trans.find(paid[i]);
            if (t == trans.end())
                continue;
            const Group& g = i % 2 == 0 ? kOdd : kEven;
            QString row = QString::fromStdString(i == 0 && !c.first.empty() ? c.first : i % 2 == 0 ? c.odd : c.even);
            row.replace(QLatin1String("{cc}"), QLatin1String(g.costCentre));
            want[row] += t->second.mul(c.factor, 2);
        }
        QStringList expected, got;
        for (const auto& [row, amount] : want)
            expected << row + QLatin1Char('|') + amount.toString();
        for (const JournalLine& l : r.lines)
            if (l.account().startsWith(QLatin1String("64")))
                got << QStringList{l.side(), l.costCentre(), l.account(), l.key.char1, l.key.char2, l.glLine(), l.key.department,
                                   l.empCode, l.description, l.postingKey, l.glType, l.gstType, l.costCentreDescription,
                                   l.amount.toString()}
                           .join(QLatin1Char('|'));
        expected.sort();
        got.sort();
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    }
    // Without the currency's rate of the period nothing is converted at a
    // made-up rate: the item is an error line.
    sql("DELETE FROM EXRATE");
    sql("DELETE FROM GLTYPE");
    sql("INSERT INTO GLTYPE (COST_CENTRE_CODE, ALLOW_DED_CODE, USE_COSTCENTRE, GLCODE, BREAKITEM) "
        "VALUES ('', 'TRANS', 'DEFAULT', '6400', '')");
    const JournalResult noRate = run("GYU", "YUPH", {{"EXRATE", "YES"}});
    for (const JournalLine& l : noRate.lines)
        EXPECT_NE(l.account(), QStringLiteral("6400"));
    EXPECT_TRUE(noRate.errors.contains(QStringLiteral("Unable to locate exchange rate table!. Currency code : SGD")));
}

TEST_P(GenericPosterRulesTest, SummarySdfLinesOfTheSectionLoseTheCentsTheJournalLoses)
{
    // Whatever the month paid, the first two employees' SDF made 12.40 and 7.75.
    sql("UPDATE P_HTRX SET SDF = 0 WHERE PERIOD = '202604'");
    sql("UPDATE P_HTRX SET SDF = 12.40 WHERE PERIOD = '202604' AND EMPCODE = :E", {{"E", paid[0]}});
    sql("UPDATE P_HTRX SET SDF = 7.75 WHERE PERIOD = '202604' AND EMPCODE = :E", {{"E", paid[1]}});
    sql("UPDATE GLLINE SET HEADER = '1.Payroll - P&L' WHERE DEBIT_CREDIT = 'D'");
    sql("UPDATE GLLINE SET HEADER = '2.Payroll - Balance Sheet' WHERE DEBIT_CREDIT = 'C'");
    auto summarySdf = [&] {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT CHAR1, COST_CENTRE, AMOUNT FROM GLCOST2 WHERE USERID = :U AND GLLINE = 'SDF' "
                                         "ORDER BY CHAR1, COST_CENTRE"));
        q.bind(QStringLiteral("U"), user);
        for (q.open(); !q.eof(); q.next())
            out << q.value(0).asString() + QLatin1Char('|') + q.value(1).asString() + QLatin1Char('|')
                       + q.value(2).asMoney().toString();
        return out;
    };
    auto sdf = [](const JournalResult& r, const char* side) {
        Money t;
        for (const JournalLine& l : r.lines)
            if (l.glLine() == QLatin1String("SDF") && l.side() == QLatin1String(side))
                t += l.amount;
        return t;
    };
    struct Case {
        const char* glId;
        QStringList summary;
    };
    const Case cases[] = {
        {"NARPIS", {"1.Payroll - P&L|S1|12.25", "1.Payroll - P&L|S2|7.75", "2.Payroll - Balance Sheet|S1|12.25",
                    "2.Payroll - Balance Sheet|S2|7.75"}},
        {"GL2", {"1.Payroll - P&L|S1|12.40", "1.Payroll - P&L|S2|7.75", "2.Payroll - Balance Sheet|S1|12.40",
                 "2.Payroll - Balance Sheet|S2|7.75"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glId);
        const JournalResult r = runWith(c.glId, {{"ID", "STD"}, {"CHECKCTR", "NO"}, {"SDF", ""}, {"CSTREP", "YES"}});
        EXPECT_EQ(sdf(r, "D"), m("20.00"));
        EXPECT_EQ(sdf(r, "C"), m("20.00"));
        EXPECT_TRUE(r.balanced());
        EXPECT_EQ(summarySdf(), c.summary);
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(GenericPosterRulesTest, GlIdsPostToTheCostCentreAndDepartmentOfTheirOwnRule)
{
    // The first group's allocation over two cost centres, 60 and 40 %, the
    // second's 100 % on its own; their departments, free fields and the
    // project codes of their pay records.
    sql("DELETE FROM COSTCTR");
    for (int i = 0; i < paid.size(); ++i) {
        const bool odd = i % 2 == 0;
        const QString e = paid[i];
        if (odd)
            sql("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, DEPARTMENT, PERCENT) VALUES "
                "(:E, '202604', '1100-A01', 'AD1', 60), (:E, '202604', '1300-C03', 'AD3', 40)",
                {{"E", e}});
        else
            sql("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, DEPARTMENT, PERCENT) VALUES (:E, '202604', '1200-B02', 'AD2', 100)",
                {{"E", e}});
        sql("UPDATE EMPSERV SET DEPARTMENT = :D WHERE EMP_NO = :E", {{"D", odd ? QStringLiteral("D1") : QStringLiteral("D2")}, {"E", e}});
        sql("UPDATE EMPMISC SET CHAR7 = :C WHERE EMP_NO = :E", {{"C", odd ? QStringLiteral("M7") : QString()}, {"E", e}});
        sql("UPDATE P_HTRX SET COSTCENTE = :P, BUZ_TYPE_NEW = :B, TRELVO_CYCLE = '4' WHERE EMPCODE = :E AND PERIOD = '202604'",
            {{"P", odd ? QStringLiteral("PRJ1") : QStringLiteral("PRJ2")}, {"B", odd ? QStringLiteral("BT1") : QStringLiteral("BT2")},
             {"E", e}});
    }
    sql("INSERT INTO CODE (CATEGORY, CODE, [DESC], MAPCODE) VALUES ('CST', '1300-C03', 'Store', 'ST')");
    // The nett wage's account of control "C", the CPF's of control "A".
    sql("UPDATE GLCODE SET CONTROL = 'C' WHERE GLCODE = '2000'");
    sql("UPDATE GLCODE SET CONTROL = 'A' WHERE GLCODE = '2100'");

    struct Case {
        const char* glId;
        Options options;
        // The line of a profit-and-loss debit and of a balance-sheet
        // credit (by GL line first): side|cost centre|account|GL
        // line|department|project|EMPCODE; {apart}: each posting a line of
        // its own; {first}: the first employee posted on the line.
        std::map<std::string, std::string> patterns;
    };
    const Options dept{{"IS_DEPT", "YES"}};
    const Options direct{{"IS_DEPT", "YES"}, {"COSTCTR", "YES"}};
    const std::vector<Case> cases{
        {"GL2", dept, {{"P", "D|{acc}|{account}|{line}|{adept}||"}, {"B", "C||{account}|{line}|||"}}},
        {"GL2", direct, {{"P", "D|{cc}|{account}|{line}|||"}, {"B", "C||{account}|{line}|||"}}},
        // Their own lines: the department in EMPCODE too, no GL line; the
        // allocation's cost centre as department (ZOT); the GL line, but
        // "1000" on a credit (YUPH).
        {"ZOB", {}, {{"P", "D|{acc}|{account}||{adept}||{adept}"}, {"B", "C||{account}||||"}}},
        {"ZOT", {}, {{"P", "D|{acc}|{account}||{acc}||{acc}"}, {"B", "C||{account}||{acc}||{acc}"}}},
        {"ZOT", direct, {{"P", "D|{cc}|{account}||{firstacc}||{firstacc}"}, {"B", "C||{account}||{firstacc}||{firstacc}"}}},
        {"KRA", direct, {{"P", "D|{cc}|{account}||{firstadept}||{firstadept}"}, {"B", "C||{account}||||"}}},
        {"YUPH", {}, {{"P", "D|{acc}|{account}|{line}|{adept}||{adept}"}, {"B", "C||{account}|1000|||"}}},
        // A line per employee, his code in EMPCODE.
        {"WEZRAN", {}, {{"P", "D|{m7}|{account}|{line}|SGD||{emp}"}, {"B", "C|{m7}|{account}|{line}|SGD||{emp}"}}},
        {"BLENO", dept, {{"P", "D|{acc}|{account}|{line}|{pdept}||"}, {"B", "C|{acc}|{account}|{line}|{pdept}||"}}},
        {"VUN", {}, {{"P", "D|{acc}|{account}|{line}|{pdept}||"}, {"B", "C||{account}|{line}|||"}}},
        // By project and business type; a balance sheet without a cost
        // centre and, by its control, without the business type; the
        // first employee of the project on the line.
        // The header's assignment in place of the business type.
        {"TRELVO", {},
         {{"SAL/P", "D|{proj}|6000||AS1|{proj}|{first}"}, {"P", "D|{proj}|{account}||{buz}|{proj}|{first}"},
          {"NETT/B", "C||2000||BS9|{proj}|{first}"}, {"CPF/B", "C||2100|||{proj}|{first}"},
          {"B", "C||{account}||{buz}|{proj}|{first}"}}},
        {"JIV", {}, {{"P", "D|{acc}|{account}|||{ptext}|"}, {"B", "C||{account}||||"}}},
        {"MOXU", {}, {{"P", "D|{pdept}|{account}|||{ptext}|{emp}"}, {"B", "C||{account}||||{apart}"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.glId) + (c.options.size() > 1 ? " COSTCTR" : ""));
        Options all{{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}};
        all.insert(all.end(), c.options.begin(), c.options.end());
        const JournalResult r = runWith(c.glId, all);
        QStringList got;
        for (const JournalLine& l : r.lines)
            got << QStringList{l.side(), l.costCentre(), l.account(), l.glLine(), l.key.department, l.project, l.empCode,
                               l.amount.toString()}
                       .join(QLatin1Char('|'));
        got.sort();
        EXPECT_EQ(got, centreLines(c.patterns, c.glId == std::string("TRELVO")));
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
    }
}

// The user's GLCOST rows as written: side|cost centre|account|CHAR1|GL
// line|department|EMPCODE|DESCR|GLDESC|DIVISION|LOCATION|CST_DESC|amount.
QStringList WrittenLines(db::Database& db, const QString& user)
{
    QStringList out;
    db::Query q(db, QStringLiteral("SELECT DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR1, GLLINE, DEPARTMENT, EMPCODE, DESCR, GLDESC, "
                                   "DIVISION, LOCATION, CST_DESC, AMOUNT FROM GLCOST WHERE USERID = :U"));
    q.bind(QStringLiteral("U"), user);
    for (q.open(); !q.eof(); q.next()) {
        QStringList f;
        for (int i = 0; i < 12; ++i)
            f << q.value(i).asString().trimmed();
        f << q.value(12).asMoney().toString();
        out << f.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

TEST_P(GenericPosterRulesTest, StandardLinesCarryTheCustomerColumnsOfTheirGlId)
{
    // The employees' locations, EMPMISC CHAR8 (the first group's only) and
    // CHAR1; the first category's text.
    for (int i = 0; i < paid.size(); ++i) {
        const bool odd = i % 2 == 0;
        sql("UPDATE EMPLOYEE SET LOCATION_CODE = :L WHERE EMP_NO = :E",
            {{"L", odd ? QStringLiteral("LOC1") : QStringLiteral("LOC2")}, {"E", paid[i]}});
        sql("UPDATE EMPMISC SET CHAR8 = :C8, CHAR1 = :C1 WHERE EMP_NO = :E",
            {{"C8", odd ? QStringLiteral("H8") : QString()}, {"C1", QStringLiteral("Q") + paid[i]}, {"E", paid[i]}});
    }
    sql("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CAT', 'K1', 'Staff')");

    struct Case {
        const char* glId;
        const char* control6100;   // CONTROL of the employer CPF's account
        // Pattern by GL line (line/P or line/B), else by the account's
        // type; the balance sheet's lines gather every employee under the
        // first one's (odd group) columns.
        std::map<std::string, std::string> patterns;
    };
    const std::vector<Case> cases{
        {"GL2", "", {{"P", "D|{cc}|{acct}||{line}|||{adesc}|{adesc}|||"}, {"B", "C||{acct}||{line}|||{adesc}|{adesc}|||"}}},
        // The line, its text, the cost centre and its text, "Pay Run".
        {"GEL", "",
         {{"P", "D|{cc}|{acct}||{line}|||{line} {desc} {cc} {cstdesc} Pay Run|{adesc}|||"},
          {"B", "C||{acct}||{line}|||{line} {desc}  Pay Run|{adesc}|||"}}},
        // The division; the category as department, its text in CHAR1.
        {"MAVRI", "",
         {{"P", "D|{cc}|{acct}|{cattext}|{line}|{cat}||{adesc}|{adesc}|{div}||"},
          {"B", "C||{acct}|Staff|{line}|K1||{adesc}|{adesc}|V1||"}}},
        // The category (the employee's, by the GL ID's fallback) as CST_DESC.
        {"PLOMIR", "",
         {{"P", "D|{cc}|{acct}||{line}|||{adesc}|{adesc}|||{cat}"}, {"B", "C||{acct}||{line}|||{adesc}|{adesc}|||K1"}}},
        // "000" for no cost centre; the location and division, "0000" on
        // a balance sheet.
        {"MUPO", "",
         {{"P", "D|{cc}|{acct}||{line}|||{adesc}|{adesc}|{div}|{loc}|"},
          {"B", "C|000|{acct}||{line}|||{adesc}|{adesc}|0000|LOC1|"}}},
        // A line per employee: CHAR8 in CHAR1, the currency as department.
        {"WEZRAN", "",
         {{"P", "D||{acct}|{m8}|{line}|SGD|{emp}|{adesc}|{adesc}|||"},
          {"B", "C||{acct}|{m8}|{line}|SGD|{emp}|{adesc}|{adesc}|||"}}},
        // A line per employee with his section, none on a balance sheet.
        {"LUZP", "",
         {{"P", "D|{cc}|{acct}|{sec}|{line}||{emp}|{adesc}|{adesc}|||"},
          {"B", "C||{acct}||{line}||{emp}|{adesc}|{adesc}|||"}}},
        // The GL line's text as GLDESC.
        {"FJX", "", {{"P", "D|{cc}|{acct}||{line}|||{desc}|{desc}|||"}, {"B", "C||{acct}||{line}|||{desc}|{desc}|||"}}},
        // An account kept apart takes the employee's EMPMISC CHAR1.
        {"GL2", "Y",
         {{"CPFER/P", "D|{cc}|{acct}|Q{emp}|{line}|||{adesc}|{adesc}|||"}, {"P", "D|{cc}|{acct}||{line}|||{adesc}|{adesc}|||"},
          {"B", "C||{acct}||{line}|||{adesc}|{adesc}|||"}}},
        // Last, with the CTRSETUP rows: a profit-and-loss line's cost
        // centre mapped once more (1100-A01 -> X100 -> Y100).
        {"PRILMOTE", "",
         {{"P", "D|{ccmapped}|{acct}||{line}|||{adesc}|{adesc}|||"}, {"B", "C||{acct}||{line}|||{adesc}|{adesc}|||"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.glId) + " control " + c.control6100);
        if (c.glId == std::string("PRILMOTE"))
            sql("INSERT INTO CTRSETUP (CODE, COSTCTR) VALUES ('1100-A01', 'X100'), ('X100', 'Y100')");
        sql("UPDATE GLCODE SET CONTROL = :C WHERE GLCODE = '6100'", {{"C", QLatin1String(c.control6100)}});
        const JournalResult r = runWith(c.glId, {{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}});
        const QStringList want = expected(c.patterns);
        EXPECT_EQ(WrittenLines(db(), user), want);
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
    }
}

TEST_P(GenericPosterRulesTest, ANegativeDeductionIsPostedWithItsSizeOnItsSideByTheGlIdThatAsksIt)
{
    // A refund of GL identifier "-", paid back as -50.00, on a debit and a
    // credit line of its own.
    sql("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, GL_IDENTIFIER) VALUES ('2026', 'REFUND', 'Refund', 'N', '-')");
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6300', 'Refunds', 'P'), ('2300', 'Refunds payable', 'B')");
    sql("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('D', 'ADJ', 'Refund'), ('C', 'ADJ', 'Refund')");
    sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'NONE', 'ADJ', '6300'), ('C', 'NONE', 'ADJ', '2300')");
    sql("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('D', 'ADJ', 'REFUND'), ('C', 'ADJ', 'REFUND')");
    test::addPayItem(db(), paid[0], QStringLiteral("REFUND"), m("-50.00"));

    struct Case {
        const char* glId;
        QStringList refundLines;   // side|cost centre|account|department|amount
    };
    const Case cases[] = {
        // Made positive, it stays a debit and a credit.
        {"VUN", {"C||2300||50.00", "D|1100-A01|6300|D1|50.00"}},
        // Elsewhere the negative debit is a credit of its size and the
        // negative credit a debit.
        {"GL2", {"C|1100-A01|6300||50.00", "D||2300||50.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glId);
        const JournalResult r = runWith(c.glId, {{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}});
        QStringList got;
        for (const JournalLine& l : r.lines)
            if (l.glLine() == QLatin1String("ADJ"))
                got << QStringList{l.side(), l.costCentre(), l.account(), l.key.department, l.amount.toString()}.join(QLatin1Char('|'));
        got.sort();
        EXPECT_EQ(got, c.refundLines);
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
    }
}

TEST_P(GenericPosterRulesTest, TheTrialListingOfTheGlIdThatAsksItTakesTheAllocationsCostCentre)
{
    struct Case {
        const char* glId;
        std::map<std::string, std::string> patterns;   // side|cost centre|account|GL line|EMPCODE|CHAR2
    };
    const Case cases[] = {
        // A posting a line, the balance sheet's too on the allocation's
        // cost centre.
        {"ZOT", {{"P", "D|{cc}|{acct}|{line}|{emp}"}, {"B", "C|{cc}|{acct}|{line}|{emp}"}}},
        {"GL2", {{"P", "D|{cc}|{acct}|{line}|{emp}"}, {"B", "C||{acct}|{line}|{emp}"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glId);
        const JournalResult r = runWith(c.glId, {{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}}, kEndMonth, {}, true);
        QStringList got;
        for (const JournalLine& l : r.lines)
            got << QStringList{l.side(), l.costCentre(), l.account(), l.glLine(), l.empCode, l.amount.toString()}.join(QLatin1Char('|'));
        got.sort();
        EXPECT_EQ(got, expected(c.patterns));
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
    }
}

TEST_P(GenericPosterRulesTest, EachPayItemsLineOfTheItemTextGlIdTakesTheItemsText)
{
    // Posted item by item: the pay record's items by the GL ID's own
    // texts, the pay items by their ALLOWNCE text, the others by the
    // account's.
    const JournalResult r = runWith("JOC", {{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}, {"DETAIL", "PAYITEM"}});
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
    const std::map<QString, QString> ownTexts{{"CPFEMPER", "Employer CPF"}, {"TOTAL_CPF", "CPF Contribution"}, {"SDF", "SDF"},
                                              {"OTAMT", "Total Overtime"}, {"NETT_CASH", "Cash Payment"}};
    std::map<QString, QString> itemTexts;
    db::Query a(db(), QStringLiteral("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = '2026'"));
    for (a.open(); !a.eof(); a.next())
        itemTexts[a.value(0).asString()] = a.value(1).asString();
    // Each item's line by cost centre, account and item, to the cent.
    std::map<QString, Money> want;
    for (int i = 0; i < paid.size(); ++i) {
        const QString cc = QLatin1String(i % 2 == 0 ? kOdd.costCentre : kEven.costCentre);
        db::Query h(db(), QStringLiteral("SELECT BASIC, OTAMT, CPFEMPER, SDF, NETT_WAGE - CASHAMT - CHEQAMT, CASHAMT, TOTAL_CPF "
                                         "FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = '202604' AND CYCLE = 'E'"));
        h.bind(QStringLiteral("E"), paid[i]);
        h.open();
        ASSERT_FALSE(h.eof());
        const std::pair<const char*, const char*> fields[] = {{"D|6000", "BASIC"}, {"D|6000", "OTAMT"}, {"D|6100", "CPFEMPER"},
                                                              {"D|6200", "SDF"},   {"C|2000", "NETT_WAGE"}, {"C|2000", "NETT_CASH"},
                                                              {"C|2100", "TOTAL_CPF"}, {"C|2200", "SDF"}};
        for (int f = 0; f < 8; ++f) {
            const QString key = QLatin1String(fields[f].first);
            const bool pl = key.startsWith(QLatin1Char('D'));
            want[key.left(2) + (pl ? cc : QString()) + key.mid(1) + QLatin1Char('|') + QLatin1String(fields[f].second)] +=
                h.value(f == 7 ? 3 : f).asMoney();
        }
        db::Query d(db(), QStringLiteral("SELECT ALLW_DED_CODE, SUM(AMOUNT) FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = '202604' "
                                         "AND CYCLE = 'E' GROUP BY ALLW_DED_CODE"));
        d.bind(QStringLiteral("E"), paid[i]);
        for (d.open(); !d.eof(); d.next())
            want[QStringLiteral("D|") + cc + QStringLiteral("|6000|") + d.value(0).asString()] += d.value(1).asMoney();
    }
    QStringList wantLines;
    for (const auto& [key, amount] : want) {
        if (amount.isZero())
            continue;
        const QString item = key.section(QLatin1Char('|'), 3);
        const QString account = key.section(QLatin1Char('|'), 2, 2);
        QString text;
        for (const LineOf& l : kLines)
            if (account == QLatin1String(l.account))
                text = QLatin1String(l.accountDesc);
        if (ownTexts.count(item))
            text = ownTexts.at(item);
        if (itemTexts.count(item))
            text = itemTexts.at(item);
        // A negative amount ends on the other side, with its size.
        const QString side = amount < Money() ? (key.startsWith(QLatin1Char('D')) ? QStringLiteral("C") : QStringLiteral("D"))
                                              : key.left(1);
        wantLines << side + key.mid(1) + QLatin1Char('|') + text + QLatin1Char('|') + (amount < Money() ? -amount : amount).toString();
    }
    wantLines.sort();
    QStringList got;
    for (const JournalLine& l : r.lines)
        got << QStringList{l.side(), l.costCentre(), l.account(), l.empCode, l.description, l.amount.toString()}.join(QLatin1Char('|'));
    got.sort();
    EXPECT_EQ(got, wantLines);
}

TEST_P(GenericPosterRulesTest, TheProjectJournalPostsAPayItemBasicOnceInPlaceOfThePayRecords)
{
    // The first employee's basic pay also kept as his pay item BASIC, of
    // another amount.
    const Money recordBasic = db::Query::scalar(db(), QStringLiteral("SELECT SUM(BASIC) FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = '202604'"),
                                                {{QStringLiteral("E"), paid[0]}})
                                  .asMoney();
    ASSERT_FALSE(recordBasic.isZero());
    test::addPayItem(db(), paid[0], QStringLiteral("BASIC"), m("2345.67"));
    // A company made before the business types' table runs the journal too.
    sql("DROP TABLE INVOICE_TYPE_NEW");
    sql("UPDATE P_HTRX SET TRELVO_CYCLE = '4'");
    // The salaries' account, and the journal's debits less its credits.
    auto salaries = [&](const char* glId) {
        const JournalResult r = runWith(glId, {{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}});
        EXPECT_TRUE(r.errors.isEmpty()) << glId << " " << r.errors.join(QLatin1Char('|')).toStdString();
        Money total;
        for (const JournalLine& l : r.lines)
            if (l.account() == QLatin1String("6000"))
                total += l.debit - l.credit;
        return std::pair{total, r.debit - r.credit};
    };
    Money salaryTotal;
    for (const QString& e : paid)
        salaryTotal += pay.at(e)[0];
    // The pay item in place of the record's basic pay, not beside it: the
    // journal is out by the difference of the two alone.
    const auto [trelvo, trelvoDiff] = salaries("TRELVO");
    EXPECT_EQ(trelvo, salaryTotal - recordBasic + m("2345.67"));
    EXPECT_EQ(trelvoDiff, m("2345.67") - recordBasic);
    // Other GL IDs take the pay record's basic pay alone.
    const auto [plain, plainDiff] = salaries("GL2");
    EXPECT_EQ(plain, salaryTotal);
    EXPECT_EQ(plainDiff, Money());
}

// The project journal's own run condition: the records of the employer's
// mark of the "Select Period" choice, whatever their pay run.
TEST_P(GenericPosterRulesTest, TheProjectJournalTakesThePayRecordsOfItsOwnMark)
{
    // The second and third employees' records marked for the end of the
    // month ('4'), the others' for the middle ('1').
    for (int i = 0; i < paid.size(); ++i)
        sql("UPDATE P_HTRX SET TRELVO_CYCLE = :T, COSTCENTE = 'PRJ1' WHERE EMPCODE = :E AND PERIOD = '202604'",
            {{"T", i == 1 || i == 2 ? QStringLiteral("4") : QStringLiteral("1")}, {"E", paid[i]}});
    // A claim taken into the first employee's record, 4.00 of it GST: the
    // claims too are those of the chosen records.
    db::Query item(db(), QStringLiteral("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = '202604' "
                                        "AND AMOUNT > 0 ORDER BY ALLW_DED_CODE"));
    item.bind(QStringLiteral("E"), paid[0]);
    item.open();
    ASSERT_FALSE(item.eof());
    sql("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, DATE_SERIALNUM, ALLW_DED_CODE, EMPLOYEE_AMOUNT, EMPLOYER_AMOUNT, "
        "GST_AMOUNT, CLAIM_APPROVED, PERIOD_TO_TRANSFER, CYCLE) VALUES (:E, 'MED', '2026-04-10', 1, :I, 0, :A, 4, :T, '202604', 'E')",
        {{"E", paid[0]}, {"I", item.value(0).asString()}, {"A", item.value(1).asMoney()}, {"T", true}});
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('2400', 'GST input tax', 'B')");
    const struct {
        int choice;
        std::vector<int> employees;
        const char* gst;
    } cases[] = {{kEndMonth, {1, 2}, "0"}, {kMidMonth, {0, 3, 4}, "4.00"}, {kSpecialRun, {}, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        const JournalResult r =
            runWith("TRELVO", {{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}, {"GSTCODE", "2400"}}, c.choice);
        EXPECT_EQ(r.employeeCount, int(c.employees.size()));
        // Each account's total is the chosen employees' pay, to the cent.
        std::map<QString, Money> want, got;
        for (int i : c.employees)
            for (size_t k = 0; k < std::size(kLines); ++k)
                want[QLatin1String(kLines[k].account)] += pay.at(paid[i])[k];
        want[QStringLiteral("6000")] -= m(c.gst);
        want[QStringLiteral("2400")] += m(c.gst);
        for (auto it = want.begin(); it != want.end();)
            it = it->second.isZero() ? want.erase(it) : std::next(it);
        for (const JournalLine& l : r.lines)
            got[l.account()] += l.debit + l.credit;
        EXPECT_EQ(got, want);
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
    }
}

// A claim item of the project journal is posted less its claims' GST, the
// GST on the GST account by the business type's GL code and the project.
TEST_P(GenericPosterRulesTest, TheProjectJournalPostsAClaimItemLessItsGstAndTheGstByBusinessType)
{
    for (int i = 0; i < paid.size(); ++i) {
        const bool odd = i % 2 == 0;
        sql("UPDATE P_HTRX SET TRELVO_CYCLE = '4', COSTCENTE = :P, BUZ_TYPE_NEW = :B WHERE EMPCODE = :E AND PERIOD = '202604'",
            {{"P", odd ? QStringLiteral("PRJ1") : QStringLiteral("PRJ2")}, {"B", odd ? QStringLiteral("BT1") : QStringLiteral("BT2")},
             {"E", paid[i]}});
    }
    sql("INSERT INTO INVOICE_TYPE_NEW (INVOICE_TYPE_NEW_ID, GL_CODE) VALUES ('BT1', 'GST-BT1')");
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('2400', 'GST input tax', 'B')");
    // The first employee's first pay item claimed whole, 13.08 of it GST;
    // the second's by two claims of one cost centre each, 5.00 of GST in all.
    auto firstItem = [&](const QString& emp) {
        db::Query q(db(), QStringLiteral("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = '202604' "
                                         "AND AMOUNT > 0 ORDER BY ALLW_DED_CODE"));
        q.bind(QStringLiteral("E"), emp);
        q.open();
        EXPECT_FALSE(q.eof()) << emp.toStdString();
        return std::pair{q.value(0).asString(), q.value(1).asMoney()};
    };
    const auto [item1, paid1] = firstItem(paid[0]);
    const auto [item2, paid2] = firstItem(paid[1]);
    auto claim = [&](const QString& emp, const QString& item, const char* cc, Money employer, const char* gst, int serial) {
        sql("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, DATE_SERIALNUM, ALLW_DED_CODE, COST_CENTRE, "
            "EMPLOYEE_AMOUNT, EMPLOYER_AMOUNT, GST_AMOUNT, CLAIM_APPROVED, PERIOD_TO_TRANSFER, CYCLE) "
            "VALUES (:E, 'MED', '2026-04-10', :N, :I, :C, 0, :A, :G, :T, '202604', 'E')",
            {{"E", emp}, {"N", serial}, {"I", item}, {"C", QLatin1String(cc)}, {"A", employer}, {"G", m(gst)}, {"T", true}});
    };
    claim(paid[0], item1, "", paid1, "13.08", 1);
    claim(paid[1], item2, "1200-B02", m("10.00"), "2.00", 2);
    claim(paid[1], item2, "1300-C03", paid2 - m("10.00"), "3.00", 3);
    const Options options{{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}, {"GSTCODE", "2400"}};
    Money salaries;
    for (const QString& e : paid)
        salaries += pay.at(e)[0];

    auto check = [&](const QStringList& errors) {
        const JournalResult r = runWith("TRELVO", options);
        QStringList gst;
        Money salaryLines;
        for (const JournalLine& l : r.lines) {
            if (l.account() == QLatin1String("2400"))
                gst << QStringList{l.side(), l.costCentre(), l.key.department, l.project, l.empCode, l.description,
                                   l.amount.toString()}
                           .join(QLatin1Char('|'));
            if (l.account() == QLatin1String("6000"))
                salaryLines += l.debit - l.credit;
        }
        gst.sort();
        // The business type without a GL code stays the department.
        EXPECT_EQ(gst, (QStringList{"D||BT2|PRJ2||GST input tax|5.00", "D||GST-BT1|PRJ1||GST input tax|13.08"}));
        EXPECT_EQ(salaryLines, salaries - m("18.08"));
        EXPECT_EQ(r.errors, errors);
        EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
    };
    check({});
    // Claims above what the item paid are reported, and posted all the same.
    sql("UPDATE MEDICAL SET EMPLOYER_AMOUNT = EMPLOYER_AMOUNT + 0.01 WHERE EMPCODE = :E", {{"E", paid[0]}});
    check({QStringLiteral("Employee# ") + paid[0] + QStringLiteral(" Claim#") + item1 + QStringLiteral(" not tally!")});
}

TEST_P(GenericPosterRulesTest, TheDepartmentJournalConvertsByTheExchangeRateAndNeverAtAMissingOne)
{
    auto salaries = [&](const JournalResult& r) {
        Money t;
        for (const JournalLine& l : r.lines)
            if (l.account() == QLatin1String("6000"))
                t += l.debit - l.credit;
        return t;
    };
    const Options options{{"ID", "STD"}, {"CHECKCTR", "NO"}, {"NSDF", "YES"}, {"EXRATE", "YES"}};
    // Without the month's rate of the employees' currency: an error line
    // each, nothing posted at a made-up rate.
    const JournalResult missing = runWith("ZOB", options);
    EXPECT_EQ(salaries(missing), Money());
    ASSERT_FALSE(missing.errors.isEmpty());
    for (const QString& e : missing.errors)
        EXPECT_TRUE(e.startsWith(QStringLiteral("Unable to locate exchange rate table!. Currency code : SGD Employee# ")))
            << e.toStdString();
    EXPECT_FALSE(missing.exportable());

    // With it, each posting converted and rounded to the cent.
    sql("INSERT INTO EXRATE (CURR, EXCODE, PERIOD, CYCLE, EMP_NO, EX_RATE) VALUES ('SGD', 'SGD', '202604', 'E', 'NONE', 1.333)");
    const JournalResult r = runWith("ZOB", options);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    Money expected;
    for (const QString& e : paid)
        expected += pay.at(e)[0].mul(1.333, 2);
    EXPECT_EQ(salaries(r), expected);
}

VELTO_DB_TEST_SUITE(GenericPosterRulesTest);

} // namespace
