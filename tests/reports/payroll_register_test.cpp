// The landscape payroll register and the payment-method summary over a
// fixture month, on both engines: lines, group and company totals against
// plain sums of the pay records, the custom columns, the payment counts,
// and the PDF's text.
#include "register_fixture.h"

#include "common/values/format.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/customer_variants.h"
#include "reports/payment_method_summary.h"
#include "reports/payroll_register.h"
#include "reports/payroll_summary_report.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace velto;
using namespace velto::reports;

namespace velto::test {
namespace {

// Gives each test a prompt and a progress counter to hand to the reports, and an independent sum
// to hold their totals against.
class PayrollRegisterTest : public RegisterDbTest {
protected:
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;

    // A plain sum of a P_HTRX column over the month's visible employees,
    // for one department or all.
    Money plainSum(const QString& column, const QString& dept = QString())
    {
        // The column name is put into the text because SQL cannot bind an identifier. The joins
        // repeat the register's own limits: employees that ADMIN has in EMPSERV, with a wage that
        // is not hidden.
        QString sql = QStringLiteral("SELECT SUM(H.%1) FROM P_HTRX H JOIN EMPLOYEE E ON E.EMP_NO = H.EMPCODE "
                                     "JOIN EMPSERV S ON S.EMP_NO = E.EMP_NO AND S.USERID = 'ADMIN' "
                                     "WHERE H.PERIOD = '202003' AND E.HIDE_WAGE <> 'T'").arg(column);
        // An empty department means the whole company.
        if (!dept.isEmpty())
            sql += QStringLiteral(" AND S.DEPARTMENT = '%1'").arg(dept);
        return db::Query::scalar(db(), sql).asMoney();
    }
};

// Checks one built register from several sides: the company totals in memory, the group totals in
// PHTRXCST, the lines in memory, their rows in P_HIST4 and the allowance lists.
TEST_P(PayrollRegisterTest, LinesAndTotalsEqualPlainSumsOfThePayRecords)
{
    addMonth();
    LandscapeRegister reg(db(), selection(), RegisterVariants(), prompt_, progress_);
    // Nothing below has a meaning unless the build finished, so a failure ends the test here.
    ASSERT_TRUE(reg.build());

    // Group totals, as the footer prints them from PHTRXCST, and company
    // totals, each against the plain sum; the hidden employee is left out.
    const struct {
        const char* column;
        // A pointer to member ties each database column to its field in PayAmounts, so one loop
        // can compare all ten pairs.
        Money PayAmounts::*field;
    } columns[] = {{"BASIC", &PayAmounts::basic},         {"GROSS_WAGE", &PayAmounts::gross},
                   {"TOTAL_ALLOWANCE", &PayAmounts::allowance}, {"TOTAL_DEDUCTION", &PayAmounts::deduction},
                   {"NETT_WAGE", &PayAmounts::nett},      {"CPFEMPEE", &PayAmounts::cpfEe},
                   {"CPFEMPER", &PayAmounts::cpfEr},      {"SDF", &PayAmounts::sdf},
                   {"CPF_WAGE", &PayAmounts::cpfWage},    {"TOTAL_NPL", &PayAmounts::npl}};
    for (const auto& c : columns) {
        const QString col = QString::fromLatin1(c.column);
        EXPECT_EQ(reg.totals().pay.*c.field, plainSum(col)) << c.column;
        for (const char* dept : {"D1", "D2"}) {
            // Reads the group total back from the work table instead of from memory, because the
            // footer takes it from there.
            const Money stored = db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM PHTRXCST WHERE USERID = 'ADMIN' "
                                                                        "AND COST_CENTRE = '%2'").arg(col, QLatin1String(dept))).asMoney();
            EXPECT_EQ(stored, plainSum(col, QString::fromLatin1(dept))) << c.column << " " << dept;
        }
    }
    // Fixed figures beside the computed sums: if the fixture's rows changed, register and plain
    // sum would move together and still agree, but this line would not.
    EXPECT_EQ(reg.totals().pay.nett, mm("4650.40"));
    // Four heads, because the employee with the hidden wage is not counted either.
    EXPECT_EQ(reg.totals().headCount, 4);
    EXPECT_EQ(reg.totals().hired, 1);
    EXPECT_EQ(reg.totals().terminated, 1);
    EXPECT_EQ(reg.totals().lastPayment, 0);
    EXPECT_EQ(reg.groupCount(), 2);
    // The bonus of the group comes from its allowance list.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT BONUS FROM PHTRXCST WHERE USERID = 'ADMIN' AND COST_CENTRE = 'D1'")).asMoney(),
              mm("100.00"));
    EXPECT_EQ(reg.totals().pay.bonus, mm("100.00"));

    // E001's lines: regular pay with the employee CPF, the allowances by
    // code, gross, employer CPF and SDF; the union fee goes to the first
    // line whose deduction column is free (the second).
    QStringList e001;
    // val1 and val5 may have no value; such a cell becomes an empty text, which keeps it apart
    // from a printed 0.00.
    for (const RegisterLine& l : reg.lines())
        if (l.empCode == QLatin1String("E001"))
            e001 << l.descr1 + QLatin1Char('|') + (l.val1 ? l.val1->toString() : QString()) + QLatin1Char('|') + l.descr2
                    + QLatin1Char('|') + (l.val5 ? l.val5->toString() : QString());
    // The gross of 3300.00 is 3000.00 + 100.00 + 200.00. The first line's deduction column is
    // taken by the employee CPF, so the union fee stands beside the bonus although the two have
    // nothing to do with each other.
    EXPECT_EQ(e001, (QStringList{"Regular pay|3000.00|Employee CPF|640.00", "Bonus|100.00|Union Fee|-10.00",
                                 "Transport|200.00||", "Gross Salary|3300.00||", "Employer CPF|527.00||", "SDF|100.00||"}));
    // The leaver's regular-pay line carries his status and payment mode.
    const auto carol = std::find_if(reg.lines().begin(), reg.lines().end(),
                                    [](const RegisterLine& l) { return l.empCode == QLatin1String("E003") && l.statusLine; });
    // The iterator is dereferenced right after this, so the test must end here when no line was
    // found.
    ASSERT_NE(carol, reg.lines().end());
    EXPECT_EQ(carol->term, 1);
    EXPECT_EQ(carol->terminationDate, QDate(2020, 3, 5));
    EXPECT_EQ(carol->bankId, QStringLiteral("CASH"));
    // The work rows hold every line, and the hidden employee's none.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HIST4 WHERE USERID = 'ADMIN'")).asInt(),
              qint64(reg.lines().size()));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HIST4 WHERE EMP_CODE = 'E005'")).asInt(), 0);
    // Lists: the group list of D1 has the two allowances and the deduction.
    ASSERT_NE(reg.groupList(QStringLiteral("D1")), nullptr);
    // The left side holds the allowances, 100.00 bonus + 200.00 transport, and the right side the
    // union fee with its negative sign.
    EXPECT_EQ(reg.groupList(QStringLiteral("D1"))->total(TwoColumnList::Side::Left), mm("300.00"));
    EXPECT_EQ(reg.groupList(QStringLiteral("D1"))->total(TwoColumnList::Side::Right), mm("-10.00"));
    // The company list holds 50.00 more than D1's 300.00; that rest belongs to the other group,
    // D2.
    EXPECT_EQ(reg.companyList().total(TwoColumnList::Side::Left), mm("350.00"));
}

// Lays the register out in memory and reads the texts by element name, so the printed wording is
// checked without writing a PDF.
TEST_P(PayrollRegisterTest, CompanySectionPrintsActualSdfCountsAndTitle)
{
    addMonth();
    LandscapeRegister reg(db(), selection(), RegisterVariants(), prompt_, progress_);
    ASSERT_TRUE(reg.build());
    // The payment block is not part of the register's own build: its totals are computed here and
    // passed to prepare().
    const PaymentTotals pay = BuildPaymentSummary(db(), selection(), prompt_, progress_);
    const report::Document doc = report::layout(reg.prepare(&pay));
    // The actual SDF prints 123.00 while the company column checked next prints 123.75, so the two
    // figures must not be taken for each other.
    EXPECT_EQ(doc.textsOf(QStringLiteral("actualSdf")), QStringList{QStringLiteral("123.00")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyTotal14")), QStringList{QStringLiteral("123.75")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyHeadCount")),
              QStringList{QStringLiteral("Total Company head counts ( By Query ) = 4")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyGroupCount")),
              QStringList{QStringLiteral("Departmental counts ( By Query ) = 2")});
    // The two spaces before the month are part of the title, as is the closing space in some of
    // the texts below.
    EXPECT_EQ(doc.textsOf(QStringLiteral("title")).value(0), QStringLiteral("PAYROLL DETAIL REPORT AS AT  MARCH 2020"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("monthCounter1")), QStringList{QStringLiteral("Cur Mth Terminated : 1 ")});
    // The payments come to 4,350.40, not the net total of 4,650.40: this line adds what goes out
    // by cash and bank, less the negative pay.
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyPaymentAmount6")), QStringList{QStringLiteral("4,350.40 ")});
    // The group footers: D1's net wages, D2's counters.
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupTotal10")), (QStringList{"3,850.40", "800.00"}));
    // One text per group in print order, so the leaver belongs to the second group, D2.
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupCountTERM")), (QStringList{"0", "1"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupHeader")), (QStringList{"D1 (FINANCE)", "D2 (OPERATIONS)"}));
    // The company section stands on a page of its own.
    EXPECT_TRUE(doc.pages.last().contains(QStringLiteral("COMPANY TOTAL ")));
    EXPECT_FALSE(doc.pages.last().contains(QStringLiteral("Regular pay")));
    // The page total is not known until the layout is finished, which is why the expected text
    // takes it from the document.
    EXPECT_EQ(doc.pages.first().textsOf(QStringLiteral("page")).value(0),
              QStringLiteral("Page : 1 of %1").arg(doc.pageCount()));
}

// Uses two employees of its own instead of the shared month, so the custom columns hold nothing
// but the amounts added here.
TEST_P(PayrollRegisterTest, VdqColumnsAddUpTheEmployeeCodeOfTheGroup)
{
    setCustom(QStringLiteral("VDQ"), QStringLiteral("VDQ"), QStringLiteral("VDQ"));
    setCustom(QStringLiteral("VDQ"), QStringLiteral("VDQEE"), QStringLiteral("VDQEE"));
    setCustom(QStringLiteral("VDQ"), QStringLiteral("VDQER"), QStringLiteral("VDQER"));
    // Of the two codes just VDQEE is set up as an allowance and used below; VDQER has no items,
    // which leaves the second column at zero.
    addAllowanceCode(QStringLiteral("VDQEE"), QStringLiteral("VDQ employee"));
    for (const auto& [emp, amount] : {std::pair{"E001", "10.00"}, std::pair{"E002", "20.00"}}) {
        addEmployee(QString::fromLatin1(emp), QStringLiteral("VDQ ") + QString::fromLatin1(emp), QStringLiteral("D1"),
                    QStringLiteral("7171"), QStringLiteral("123"));
        RegisterPay p;
        p.emp = QString::fromLatin1(emp);
        p.basic = "1000.00";
        p.allowance = amount;
        p.nett = "1000.00";
        addPay(p);
        addItem(QString::fromLatin1(emp), QStringLiteral("VDQEE"), amount);
    }
    // Variants() carries no customer setting, so the rows written by setCustom are what turns the
    // VDQ columns on.
    const RegisterVariants v = LoadRegisterVariants(db(), QStringLiteral("2020"), Variants());
    ASSERT_EQ(v.customColumns, RegisterVariants::CustomColumns::Vdq);
    LandscapeRegister reg(db(), selection(), v, prompt_, progress_);
    ASSERT_TRUE(reg.build());
    db::Query q(db(), QStringLiteral("SELECT FIELD1, FIELD2, FIELD3 FROM PHTRXCST WHERE USERID = 'ADMIN' AND COST_CENTRE = 'D1'"));
    q.open();
    ASSERT_FALSE(q.eof());
    // 10.00 + 20.00 = 30.00 for the employee code, nothing for the employer code, and the third
    // column holds the two together.
    EXPECT_EQ(q.money(QStringLiteral("FIELD1")), mm("30.00"));
    EXPECT_EQ(q.money(QStringLiteral("FIELD2")), Money());
    EXPECT_EQ(q.money(QStringLiteral("FIELD3")), mm("30.00"));
    // The array starts at 0 while the fields start at 1: custom[0] goes with FIELD1 and custom[2]
    // with FIELD3. The element names checked below count from 0 as well.
    EXPECT_EQ(reg.totals().custom[0], mm("30.00"));
    EXPECT_EQ(reg.totals().custom[2], mm("30.00"));
    // A null pointer asks for a register without a payment block.
    const report::Document doc = report::layout(reg.prepare(nullptr));
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupCustom2")), QStringList{QStringLiteral("30.00")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyCustom2")), QStringList{QStringLiteral("30.00")});
    EXPECT_TRUE(doc.pages.last().contains(QStringLiteral("TOTAL VDQ")));
}

TEST_P(PayrollRegisterTest, CustomerCodesSwitchTheirRegisterVariants)
{
    // The year asks for the variable component; only its customer shows it.
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET MVC = '2' WHERE [YEAR] = '2020'"));
    // Each case names the code field to fill, the value to put there and the flag that should
    // follow. Two cases share customerId and differ in its value alone.
    const struct {
        QString common::CustomerCodes::*field;
        const char* code;
        bool RegisterVariants::*flag;
    } cases[] = {
        {&common::CustomerCodes::customId3, "DORLAK", &RegisterVariants::allowanceRate},
        {&common::CustomerCodes::customId4, "SHOW_WKDAY", &RegisterVariants::workingDaysAlways},
        {&common::CustomerCodes::customerId, "MOXU", &RegisterVariants::employeeMiscInName},
        {&common::CustomerCodes::customerId, "TALMERID", &RegisterVariants::variableComponent},
    };
    for (const auto& c : cases) {
        common::CustomerCodes codes;
        // Member access binds tighter than the pointer-to-member operator, so this reads c.field
        // first and then sets that field of codes.
        codes.*c.field = QString::fromLatin1(c.code);
        const RegisterVariants v = LoadRegisterVariants(db(), QStringLiteral("2020"), Variants::from(common::CustomerProfile(codes)));
        // Compares all four flags for each code, sixteen checks in all, so a code that switched on
        // a neighbour's variant as well would be noticed.
        for (const auto& other : cases)
            EXPECT_EQ(v.*other.flag, other.flag == c.flag) << c.code << " " << other.code;
    }
    // With an empty profile every flag is off, including the variable component that the year's
    // parameters ask for.
    const RegisterVariants none = LoadRegisterVariants(db(), QStringLiteral("2020"), Variants::from(common::CustomerProfile()));
    for (const auto& c : cases)
        EXPECT_FALSE(none.*c.flag) << c.code;
}

// Checks the totals over the company first, then the rows per department, and last that a rerun
// replaces the user's own rows.
TEST_P(PayrollRegisterTest, PaymentSummaryCountsNegativeCashBeforeTheCheque)
{
    addMonth();
    const PaymentTotals t = BuildPaymentSummary(db(), selection(), prompt_, progress_);
    // The negative pay is counted in a class of its own, and its record adds nothing to the cheque
    // figures.
    EXPECT_EQ(t.negativeCount, 1);
    EXPECT_EQ(t.negativeAmount, mm("-50.00"));
    EXPECT_EQ(t.chequeCount, 0);
    EXPECT_EQ(t.chequeAmount, Money());
    EXPECT_EQ(t.cashCount, 1);
    EXPECT_EQ(t.cashAmount, mm("550.00"));
    EXPECT_EQ(t.bankCount, 2);
    EXPECT_EQ(t.bankAmount, mm("3850.40"));
    // 550.00 cash + 3850.40 bank - 50.00 negative = 4350.40; the negative class lowers the total.
    EXPECT_EQ(t.totalAmount(), mm("4350.40"));
    // Per department in P_HIST3: D2 holds the cash payee and the negative pay.
    const GroupPayment d2 = ReadGroupPayment(db(), QStringLiteral("ADMIN"), QStringLiteral("D2"));
    EXPECT_EQ(d2.negative, mm("-50.00"));
    EXPECT_EQ(d2.negativeN, 1);
    EXPECT_EQ(d2.chequeN, 0);
    EXPECT_EQ(d2.cash, mm("550.00"));
    EXPECT_EQ(d2.cashN, 1);
    // D1 holds the whole bank amount, so the two departments together give the company figures
    // above.
    const GroupPayment d1 = ReadGroupPayment(db(), QStringLiteral("ADMIN"), QStringLiteral("D1"));
    EXPECT_EQ(d1.bank, mm("3850.40"));
    EXPECT_EQ(d1.bankN, 2);
    // Another user's rows stay.
    db::Query::run(db(), QStringLiteral("INSERT INTO P_HIST3 (USERID, DEPT_CODE, COL_VAL1) VALUES ('OTHER', 'D1', 5)"));
    BuildPaymentSummary(db(), selection(), prompt_, progress_);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'OTHER'")).asInt(), 1);
    // Still one row for each of the two departments after the second run: the user's old rows are
    // removed before new ones are written, otherwise there would be four.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'ADMIN'")).asInt(), 2);
}

// A fixed amount above the employee's bank amount is the bank file's
// refusal, not the register's: the shares are listed as they fall (the
// fixed account its amount, the main account the negative rest) and the
// month's total stays the pay's.
TEST_P(PayrollRegisterTest, PaymentSummaryListsAFixedAmountAboveTheBankAmount)
{
    addMonth();
    // Gives E001 a second account with a fixed 5000, more than the 2650.00 that goes to the bank
    // for the month (3300.00 gross less 640.00 CPF and 10.00 union fee).
    db::Query::run(db(), QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, BANK_CODE, PERCENT, "
                                        "AMOUNT, CYCLE) VALUES ('E001', '7339', '081', '0929000001', '', 0, 5000, '')"));
    const PaymentTotals t = BuildPaymentSummary(db(), selection(), prompt_, progress_);
    // E001's 2650.00 is replaced by the fixed 5000.00: 3850.40 - 2650.00 + 5000.00 = 6200.40. The
    // count stays at 2, as the main account's share has moved to the negative class.
    EXPECT_EQ(t.bankAmount, mm("6200.40"));
    EXPECT_EQ(t.bankCount, 2);
    // The main account's rest is 2650.00 - 5000.00 = -2350.00, which joins the -50.00 already
    // there. 6200.40 + 550.00 - 2400.00 gives the same total as without the fixed amount.
    EXPECT_EQ(t.negativeAmount, mm("-2400.00"));
    EXPECT_EQ(t.negativeCount, 2);
    EXPECT_EQ(t.totalAmount(), mm("4350.40"));
    // Searches the recorded prompts for the wording of the refusal; on failure all recorded texts
    // are printed.
    EXPECT_TRUE(prompt_.texts().filter(QStringLiteral("Fixed Amount")).isEmpty()) << prompt_.texts().join(QStringLiteral("|")).toStdString();
}

TEST_P(PayrollRegisterTest, DeptAndCostCentrePaymentBlockIsTheDepartments)
{
    // A cost-centre key printed by department and cost centre: the
    // departments' employees sit in cost centres that cut across them.
    addMonth();
    // The shared month has no cheque counted, so this employee is added to put an amount on the
    // cheque line.
    addEmployee(QStringLiteral("E006"), QStringLiteral("FAY CHUA"), QStringLiteral("D1"), QStringLiteral("CHEQ"), QString());
    RegisterPay f;
    f.emp = QStringLiteral("E006");
    f.basic = "400.25"; f.nett = "400.25"; f.cheque = "400.25";
    addPay(f);
    for (const auto& [emp, cst] : {std::pair{"E001", "C1"}, std::pair{"E002", "C2"}, std::pair{"E003", "C2"},
                                   std::pair{"E004", "C1"}, std::pair{"E005", "C1"}, std::pair{"E006", "C2"}})
        setCostCentre(QString::fromLatin1(emp), QString::fromLatin1(cst));
    // The key, the format and the department flag work together: the selection is by cost centre
    // while the groups printed are departments.
    RegisterSelection s = selection(QStringLiteral("MTH-Cost-Detail"));
    s.format = 2;
    s.byDeptCostCentre = true;
    // The range is wide enough for both C1 and C2, so no employee drops out because of the cost
    // centre.
    s.costFrom = QStringLiteral("C1");
    s.costTo = QStringLiteral("C9");

    const PaymentTotals pay = BuildPaymentSummary(db(), s, prompt_, progress_);
    LandscapeRegister reg(db(), s, RegisterVariants(), prompt_, progress_);
    ASSERT_TRUE(reg.build());
    const report::Document doc = report::layout(reg.prepare(&pay));
    // Confirms the grouping before any amount is compared, since the lists below are read as D1
    // first and D2 second.
    ASSERT_EQ(doc.textsOf(QStringLiteral("groupHeader")), (QStringList{"D1 (FINANCE)", "D2 (OPERATIONS)"}));

    // Each line of the block, D1 then D2, and the plain sum of the pay
    // records it stands for (the hidden employee left out).
    const struct {
        // The number is the ending of the element names, as in groupPaymentAmount3, and the
        // condition is the SQL rule for the records on that line.
        int line;
        const char* column;
        const char* condition;
        const char* d1;
        int d1N;
        const char* d2;
        int d2N;
    } lines[] = {
        {0, "CASHAMT", "H.CASHAMT > 0", "0.00", 0, "550.00", 1},
        {1, "BANKAMT", "H.BANKAMT > 0 AND E.BANK_ID NOT IN ('CASH', 'CHEQ')", "3,850.40", 2, "0.00", 0},
        {3, "CHEQAMT", "H.CHEQAMT > 0 AND H.CASHAMT >= 0", "400.25", 1, "0.00", 0},
        {4, "CASHAMT", "H.CASHAMT < 0", "0.00", 0, "-50.00", 1},
    };
    for (const auto& l : lines) {
        const QString n = QString::number(l.line);
        // The printed texts are compared first, then the same amounts are summed straight from
        // P_HTRX, so the expectations themselves are checked against the data.
        EXPECT_EQ(doc.textsOf(QStringLiteral("groupPaymentAmount") + n), (QStringList{l.d1, l.d2})) << l.line;
        EXPECT_EQ(doc.textsOf(QStringLiteral("groupPaymentCount") + n),
                  (QStringList{QString::number(l.d1N), QString::number(l.d2N)})) << l.line;
        for (const auto& [dept, amount, count] : {std::tuple{"D1", l.d1, l.d1N}, std::tuple{"D2", l.d2, l.d2N}}) {
            // COALESCE turns the empty sum of a department without matching records into 0, which
            // is what the block prints. Column and condition come from the table above; the
            // department is bound as a parameter.
            db::Query q(db(), QStringLiteral("SELECT COALESCE(SUM(H.%1), 0) AS AMOUNT, COUNT(*) AS N FROM P_HTRX H "
                                             "JOIN EMPLOYEE E ON E.EMP_NO = H.EMPCODE "
                                             "JOIN EMPSERV S ON S.EMP_NO = E.EMP_NO AND S.USERID = 'ADMIN' "
                                             "WHERE H.PERIOD = '202003' AND E.HIDE_WAGE <> 'T' AND S.DEPARTMENT = :D AND %2")
                                  .arg(QLatin1String(l.column), QLatin1String(l.condition)));
            q.bind(QStringLiteral("D"), QString::fromLatin1(dept));
            q.open();
            // The sum is formatted with the thousands separator and two decimals so that it can be
            // compared with the printed text as it stands.
            EXPECT_EQ(common::formatMoney(QStringLiteral("#,##0.00"), q.money(QStringLiteral("AMOUNT"))),
                      QString::fromLatin1(amount)) << l.line << " " << dept;
            EXPECT_EQ(q.value(QStringLiteral("N")).asInt(), count) << l.line << " " << dept;
        }
    }
    // No other nor zero pay; the totals close the block (D2's cheque went
    // with its negative cash).
    for (int line : {2, 5})
        EXPECT_EQ(doc.textsOf(QStringLiteral("groupPaymentAmount") + QString::number(line)), (QStringList{"0.00", "0.00"}));
    // D1 is 3,850.40 + 400.25 = 4,250.65 and D2 is 550.00 - 50.00 = 500.00. The counts add up in
    // the same way, 2 + 1 and 1 + 1.
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupPaymentAmount6")), (QStringList{"4,250.65", "500.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupPaymentCount6")), (QStringList{"3", "2"}));
    // The company block is the two departments'.
    EXPECT_EQ(pay.totalAmount(), mm("4750.65"));
    // Three payments of D1 and two of D2.
    EXPECT_EQ(pay.totalCount(), 5);
}

// Checks how the chosen cycle and the two tick boxes become a list of cycle codes.
TEST_P(PayrollRegisterTest, PaymentCyclesFollowTheCycleChoice)
{
    const struct {
        int index;
        const char* item;
        bool special, bonus;
        // The order counts in the comparison: the chosen cycle comes first, then "B" for bonus and
        // "S" for special. The full month gives an empty list even with special ticked, and Week3
        // ignores both boxes.
        QStringList cycles;
    } cases[] = {
        {0, "Mid Month", true, true, {"M", "B", "S"}},
        {1, "End Month", false, false, {"E"}},
        {4, "Full Month", true, false, {}},
        {5, "Mid And End", false, true, {"E", "M", "B"}},
        {8, "Week3", true, true, {"3"}},
        {6, "1st Claim", false, false, {"C"}},
    };
    for (const auto& c : cases) {
        // A fresh selection for each case, so no tick carries over from the one before.
        RegisterSelection s;
        s.cycleIndex = c.index;
        s.cycleItem = QString::fromLatin1(c.item);
        s.includeSpecial = c.special;
        s.includeBonus = c.bonus;
        EXPECT_EQ(PaymentCycles(s), c.cycles) << c.item;
    }
}

// A run that is stopped on the way must leave nothing that a later print could take for a finished
// register.
TEST_P(PayrollRegisterTest, StoppedRunKeepsNoRowsAndPrintsNothing)
{
    addMonth();
    // The limit of 2 makes the progress object stop the run early, in place of a user pressing
    // cancel.
    ui::CountingProgress stop(2);
    LandscapeRegister reg(db(), selection(), RegisterVariants(), prompt_, stop);
    EXPECT_FALSE(reg.build());
    // All four work tables are counted without a user condition, so a row left under any user
    // would be found.
    for (const char* t : {"P_HIST4", "PHTRXCST", "P_HIST2", "P_HIST2A"})
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).asInt(), 0) << t;
}

// Goes the whole way to a real file and reads it back with pdftotext, which has to be installed
// for the test to pass.
TEST_P(PayrollRegisterTest, PdfHoldsEveryEmployeeLineAndTheTotals)
{
    addMonth();
    LandscapeRegister reg(db(), selection(), RegisterVariants(), prompt_, progress_);
    ASSERT_TRUE(reg.build());
    const PaymentTotals pay = BuildPaymentSummary(db(), selection(), prompt_, progress_);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("register.pdf"));
    report::savePdf(report::layout(reg.prepare(&pay)), path);
    QProcess p;
    // The -layout option keeps texts that stand side by side on one line, and "-" writes to
    // standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Setting this variable prints the extracted text, which helps when one of the phrases below
    // is not found.
    if (qEnvironmentVariableIsSet("DUMP_PDF_TEXT"))
        qWarning("%s", qPrintable(text));
    // Each phrase is looked up anywhere in the text, so the test does not fix the order or the
    // page. The same report prints amounts both with and without a thousands separator, hence
    // "3,850.40" beside "4650.40".
    for (const char* t : {"E001 ALICE TAN", "E002 BOB LIM", "E003 CAROL ONG", "E004 DAVID NG", "Regular pay",
                          "Gross Salary", "Terminated Date 05/03/2020", "Hired Date :10/03/2020", "3,850.40", "4650.40",
                          "123.00", "COMPANY TOTAL", "Total Company head counts ( By Query ) = 4"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(text.contains(QStringLiteral("ERIC HIDDEN")));
    // Clearing afterwards empties the line table; the rows are work data for one report and not a
    // record to keep.
    reg.clearLines();
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HIST4")).asInt(), 0);
}

// One employee with every kind of line: overtime, a shift with a negative
// amount, rest days with and without days, an absence allowance, more
// deductions than lines, an hourly rate.
TEST_P(PayrollRegisterTest, LinesOfEveryKindAndExtraDeductionLines)
{
    // ABSA and LOAN get descriptions here, while UNION, FINE, BUS and PARK get none in this test
    // and are therefore listed under their bare codes.
    addAllowanceCode(QStringLiteral("ABSA"), QStringLiteral("Absence Allw"), QStringLiteral("N"), QStringLiteral("X"));
    addAllowanceCode(QStringLiteral("LOAN"), QStringLiteral("Loan"), QStringLiteral("N"));
    addEmployee(QStringLiteral("E100"), QStringLiteral("HOURLY HO"), QStringLiteral("D1"), QStringLiteral("7171"), QStringLiteral("1"));
    // Pay type H makes this an hourly employee, which decides the column that the 52 set below is
    // shown in.
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET PAY_TYPE = 'H' WHERE EMP_NO = 'E100'"));
    RegisterPay p;
    p.emp = QStringLiteral("E100");
    p.basic = "800.00"; p.nett = "700.00"; p.bank = "700.00"; p.ot = "60.00";
    addPay(p);
    db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET PAYDAY = 52 WHERE EMPCODE = 'E100'"));
    db::Query::run(db(), QStringLiteral("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC) VALUES (2020, 1, 'OT 1.5')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS, OTAMT) "
                                        "VALUES ('202003', 'E', 'E100', 1, 4, 60)"));
    // The negative shift amount gets no line in the expected list.
    db::Query::run(db(), QStringLiteral("INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO, SHIFTAMT) "
                                        "VALUES ('202003', 'E', 'E100', 1, 2, -5)"));
    // Two rest-day rows: SUN has an amount but zero days and gets no line, while SAT with 1.5 days
    // does.
    db::Query::run(db(), QStringLiteral("INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, FREQUENCY, AMOUNT) "
                                        "VALUES ('202003', 'E', 'E100', 'SUN', 0, 40), ('202003', 'E', 'E100', 'SAT', 1.5, 30)"));
    db::Query::run(db(), QStringLiteral("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY, AMOUNT) "
                                        "VALUES ('202003', 'E', 'E100', 'NPL', 1.5, -45)"));
    addItem(QStringLiteral("E100"), QStringLiteral("ABSA"), "25.00");
    // Added out of alphabetical order on purpose for the check: the register must sort them to
    // BUS, FINE, LOAN, PARK, UNION. Five deductions are also more than the pay lines can take at
    // first.
    for (const char* code : {"LOAN", "UNION", "FINE", "BUS", "PARK"})
        addItem(QStringLiteral("E100"), QString::fromLatin1(code), "-1.00");
    LandscapeRegister reg(db(), selection(), RegisterVariants(), prompt_, progress_);
    ASSERT_TRUE(reg.build());
    QStringList lines;
    // Reduces each line to its kind, the two descriptions and the deduction amount, the parts that
    // show how the columns were filled.
    for (const RegisterLine& l : reg.lines())
        lines << l.kind.toString() + QLatin1Char('|') + l.descr1 + QLatin1Char('|') + l.descr2 + QLatin1Char('|')
                     + (l.val5 ? l.val5->toString() : QString());
    // Deductions fill the free deduction column of the earlier lines first
    // (by code), then the no-pay days; the last two need lines of their own.
    EXPECT_EQ(lines, (QStringList{"1.00|Regular pay|BUS|-1.00", "2.00|OT 1.5|FINE|-1.00", "5.00|SAT|Loan|-1.00",
                                  "11.00|Gross Salary|PARK|-1.00", "6.00|Absence Allw|UNION|-1.00",
                                  "7.00||NPL (1.5 day)|-45.00"}));
    // An hourly employee's days worked stand under Hours.
    EXPECT_EQ(reg.lines().first().val2, mm("52"));
    // The days column has no value at all, as the 52 was moved to the hours.
    EXPECT_FALSE(reg.lines().first().val7.has_value());
    // The third line is the Saturday rest day, which does show its 1.5 days.
    EXPECT_EQ(reg.lines()[2].val7, mm("1.5"));
}

// The same month under a year-to-date key: the title changes and several elements are left out
// altogether.
TEST_P(PayrollRegisterTest, YearToDateKeyHasNoSalaryColumnNorPayments)
{
    addMonth();
    RegisterSelection s = selection(QStringLiteral("YTD-Detail"));
    // Moves the start back to January, which the title prints as the first period.
    s.periodFrom = QStringLiteral("202001");
    LandscapeRegister reg(db(), s, RegisterVariants(), prompt_, progress_);
    ASSERT_TRUE(reg.build());
    const report::Document doc = report::layout(reg.prepare(nullptr));
    EXPECT_EQ(doc.textsOf(QStringLiteral("title")).value(0), QStringLiteral("PAYROLL YTD DETAIL REPORT FROM PERIOD 202001 to 202003"));
    // An empty list means the element was not laid out at all; a zero amount would still give one
    // text.
    EXPECT_TRUE(doc.textsOf(QStringLiteral("salary")).isEmpty());
    EXPECT_TRUE(doc.textsOf(QStringLiteral("groupPaymentAmount0")).isEmpty());
    EXPECT_TRUE(doc.textsOf(QStringLiteral("companyPaymentAmount0")).isEmpty());
    EXPECT_TRUE(doc.textsOf(QStringLiteral("monthCounter0")).isEmpty());
    // The actual SDF line stays in this form of the report, with the same figure as in the monthly
    // one.
    EXPECT_EQ(doc.textsOf(QStringLiteral("actualSdf")), QStringList{QStringLiteral("123.00")});
}

// Two users' runs keep their own work rows: each run deletes and writes
// only its user's lines, group totals and lists.
TEST_P(PayrollRegisterTest, TwoUsersKeepTheirOwnWorkRows)
{
    addMonth();
    // OTHER sees only D2.
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, EMP_STATUS, DEPARTMENT, CATEGORY, COST_CENTRE) "
                                        "SELECT EMP_NO, 'OTHER', EMP_STATUS, DEPARTMENT, CATEGORY, COST_CENTRE FROM EMPSERV "
                                        "WHERE USERID = 'ADMIN' AND DEPARTMENT = 'D2'"));
    LandscapeRegister admin(db(), selection(), RegisterVariants(), prompt_, progress_);
    ASSERT_TRUE(admin.build());
    // Takes ADMIN's selection and changes the user alone, so a difference in the results can come
    // from nothing but the EMPSERV rows.
    RegisterSelection other = selection();
    other.userId = QStringLiteral("OTHER");
    LandscapeRegister second(db(), other, RegisterVariants(), prompt_, progress_);
    ASSERT_TRUE(second.build());
    // 800.00 is D2's net wages, the part of the company this user may see.
    EXPECT_EQ(second.totals().pay.nett, mm("800.00"));
    // Counts the rows of one user in one work table; both names are constants from this test, so
    // they are put straight into the text.
    auto count = [&](const char* table, const char* user) {
        return db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE USERID = '%2'")
                                           .arg(QLatin1String(table), QLatin1String(user))).asInt();
    };
    for (const char* t : {"P_HIST4", "PHTRXCST", "P_HIST2"})
        EXPECT_GT(count(t, "ADMIN"), 0) << t;
    // One row per group: ADMIN has D1 and D2, the other user has D2 alone.
    EXPECT_EQ(count("PHTRXCST", "ADMIN"), 2);
    EXPECT_EQ(count("PHTRXCST", "OTHER"), 1);
    EXPECT_EQ(count("P_HIST4", "ADMIN"), admin.lines().size());
    EXPECT_EQ(count("P_HIST4", "OTHER"), second.lines().size());
    // ADMIN's rerun leaves OTHER's rows.
    ASSERT_TRUE(admin.build());
    // The rerun deleted and rewrote ADMIN's lines, and the other user's row count still matches
    // the register built before it.
    EXPECT_EQ(count("P_HIST4", "OTHER"), second.lines().size());
    EXPECT_EQ(count("PHTRXCST", "OTHER"), 1);
}

// An employee without any amount but with a day rate: listed, counted in
// the month counters but not in the head count, only with "Includes Zero
// payment?".
TEST_P(PayrollRegisterTest, ZeroPaidEmployeeOnlyWithIncludesZeroPayment)
{
    addMonth();
    // The hiring date in March is what makes the month's counter of new hires move when this
    // employee is included.
    addEmployee(QStringLiteral("E009"), QStringLiteral("ZERO NEW"), QStringLiteral("D2"), QStringLiteral("7171"),
                QStringLiteral("9"), QDate(2020, 3, 20));
    RegisterPay z;
    z.emp = QStringLiteral("E009");
    addPay(z);   // every amount 0, a day rate of 100
    // Both settings run over the same data, and every expectation is tied to the flag, so the
    // difference comes from the option alone.
    for (const bool include : {false, true}) {
        RegisterSelection s = selection();
        s.includeZero = include;
        LandscapeRegister reg(db(), s, RegisterVariants(), prompt_, progress_);
        ASSERT_TRUE(reg.build());
        const bool listed = std::any_of(reg.lines().begin(), reg.lines().end(),
                                        [](const RegisterLine& l) { return l.empCode == QLatin1String("E009"); });
        EXPECT_EQ(listed, include);
        // The landscape head count stays at 4 even when E009 is listed, while the hired counter
        // goes from 1 to 2.
        EXPECT_EQ(reg.totals().headCount, 4);
        EXPECT_EQ(reg.totals().hired, include ? 2 : 1);
        PortraitRegister portrait(db(), s, RegisterVariants(), prompt_, progress_);
        ASSERT_TRUE(portrait.build());
        EXPECT_EQ(portrait.rows().size(), include ? 5 : 4);
        // The portrait register differs from the landscape one here: once listed, E009 counts as a
        // head, which gives 5.
        EXPECT_EQ(portrait.totals().headCount, include ? 5 : 4);
    }
}

VELTO_DB_TEST_SUITE(PayrollRegisterTest);

} // namespace
} // namespace velto::test
