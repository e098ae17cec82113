// The customers' summary-box lines and the sections over a company's
// stored rows: the leave ledger, the claims and their schemes, leave days,
// loans, ESPP and report-code items, the provident top-up. Each checked
// line is compared whole, as it is written into the payslip file.

#include "slip_text_db.h"

#include "claims/tables.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "support/qt_print.h"

using namespace velto;
using namespace velto::payslip;

namespace velto::test {
namespace {

QString blanks_(int n)
{
    return QString(n, u' ');
}

const QString kNoCells = QStringLiteral("|          |            |            |             |");

class SlipSectionsDbTest : public SlipTextDbTest {
protected:
    void SetUp() override
    {
        claims::registerTables();
        newyear::registerTables();
        SlipTextDbTest::SetUp();
        createTables({"LEAVESET", "EMP_LVTX", "EMPENT", "MEDSCH", "MEDTBL", "EMPCLAIM", "MEDICAL", "LOANS_RED", "P_DTRXAW",
                      "ALLOWNCE", "P_HIST4", "CPFNEW2"});
        addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"), QStringLiteral("2400"));
        addLine(QStringLiteral("E001"), QStringLiteral("A00"), QStringLiteral("BASIC"), QStringLiteral("3000"),
                QStringLiteral("O"), QStringLiteral("EMPLOYEE CPF"), QStringLiteral("-600"), QStringLiteral("O"));
    }
    void sql(const QString& text, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        db::Query::run(db(), text, params);
    }
    void custom(const char* module, const char* parameter, const char* value, const char* program = "")
    {
        sql(QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE, PROGRAM) VALUES (:M, :P, :V, :G)"),
            {{"M", QString::fromLatin1(module)}, {"P", QString::fromLatin1(parameter)}, {"V", QString::fromLatin1(value)},
             {"G", QString::fromLatin1(program)}});
    }
    void ledgerMonth(const char* code, const char* month, const char* entitle, const char* take, const char* total,
                     const char* balance)
    {
        sql(QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXENTITLE, TXTAKE,"
                           " TXTOTAL, TXBALANCE) VALUES ('2026', 'E001', :C, '2026', :M, :EN, :T, :TO, :B)"),
            {{"C", QString::fromLatin1(code)}, {"M", QString::fromLatin1(month)}, {"EN", money(entitle)},
             {"T", money(take)}, {"TO", money(total)}, {"B", money(balance)}});
    }
    void leaveDay(const char* code, int month, const char* day, const char* approved = "Y")
    {
        sql(QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], [DAY], APPROVED, [YEAR], [MONTH])"
                           " VALUES (:C, 'E001', :D, :N, :A, 2026, :M)"),
            {{"C", QString::fromLatin1(code)}, {"D", QDate(2026, month, 3)}, {"N", money(day)},
             {"A", QString::fromLatin1(approved)}, {"M", month}});
    }
    void item(const char* period, const char* cycle, const char* code, const char* amount)
    {
        sql(QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES (:P, :CY, 'E001', :C, :A)"),
            {{"P", QString::fromLatin1(period)}, {"CY", QString::fromLatin1(cycle)}, {"C", QString::fromLatin1(code)},
             {"A", money(amount)}});
    }
    // Two claim codes of the payslip, the scheme bands of "OUT", the
    // employee's own entitlement of "DEN" and four claims of "OUT".
    void claimSetUp()
    {
        custom("PAYSLIP", "CLAIM1", "OUT");
        custom("PAYSLIP", "CLAIM2", "DEN");
        sql(QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('MED', 'OUT', 'OUTPATIENT')"));
        sql(QStringLiteral("INSERT INTO PAYPARA1 ([YEAR], PRORATE_MEDICAL) VALUES ('2026', 'C')"));
        sql(QStringLiteral("UPDATE EMPLOYEE SET BENEFIT_SCHEME = 'STD', HIRED_DATE = :H"), {{"H", QDate(2020, 3, 1)}});
        sql(QStringLiteral("INSERT INTO MEDSCH (SCHEME_CODE, CLAIM_CODE, TRNNO) VALUES ('STD', 'OUT', 1)"));
        sql(QStringLiteral("INSERT INTO MEDTBL (TRNNO, [FROM], [TO], MAX_CLAIM) VALUES (1, 0, 1, 300)"));
        sql(QStringLiteral("INSERT INTO MEDTBL (TRNNO, [FROM], [TO], MAX_CLAIM) VALUES (1, 1, 99, 500)"));
        sql(QStringLiteral("INSERT INTO EMPCLAIM (EMPCODE, [YEAR], MEDICAL_CODE, ENTITLE) VALUES ('E001', '2026', 'DEN', 250)"));
        auto claim = [&](QDate d, const char* amount, bool approved) {
            sql(QStringLiteral("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, EMPLOYER_AMOUNT, CLAIM_APPROVED)"
                               " VALUES ('E001', 'OUT', :D, :A, :OK)"),
                {{"D", d}, {"A", money(amount)}, {"OK", approved}});
        };
        claim(QDate(2026, 2, 10), "120", true);
        claim(QDate(2026, 11, 5), "80", true);
        claim(QDate(2026, 6, 1), "999", false);    // not approved
        claim(QDate(2025, 12, 20), "50", true);    // before the claim year
    }
    void claimYear()
    {
        sql(QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES ('CLAIM', 2026,"
                           " '202601', :S, :E)"),
            {{"S", QDate(2026, 1, 1)}, {"E", QDate(2026, 1, 31)}});
    }
    static Money money(const char* t) { return Money::parseOrThrow(QString::fromLatin1(t)); }

    // The payslip file's lines.
    QStringList runLines(TextPayslipRunParams p, ui::ScriptedPrompt* prompt = nullptr)
    {
        ui::CountingProgress progress;
        ui::ScriptedPrompt own;
        const TextPayslipRunResult r = RunTextPayslips(db(), p, progress, prompt ? *prompt : own);
        QStringList lines = QString::fromLatin1(readFile(r.filePath)).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
    static QString lineStarting(const QStringList& lines, const QString& prefix)
    {
        for (const QString& l : lines)
            if (l.startsWith(prefix))
                return l;
        return QStringLiteral("<none starting with ") + prefix + u'>';
    }
};

TEST_P(SlipSectionsDbTest, LeaveCellsFromTheLedger)
{
    sql(QStringLiteral("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE) VALUES ('2026', :S, :E)"),
        {{"S", QDate(2026, 1, 1)}, {"E", QDate(2026, 12, 31)}});
    ledgerMonth("ANNU", "10", "11.6667", "3", "14", "8.6667");
    ledgerMonth("ANNU", "11", "12.8333", "4.5", "14", "8.3333");
    ledgerMonth("ANNU", "12", "14", "6", "14", "8");
    ledgerMonth("SICK", "11", "14", "2", "14", "12");
    TextPayslipRunParams p = params(12);
    p.choices.printAnnualLeave = true;
    p.choices.printSickLeave = true;
    const QStringList lines = runLines(p);
    // This month's taken (4.5 less October's 3), the year's taken (December's
    // row) and the entitlement less the year's taken.
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|") + blanks_(43) + QStringLiteral("|ANL.LEAVE")),
              QStringLiteral("|") + blanks_(43) + QStringLiteral("|ANL.LEAVE |        1.50|       6.00 |       6.83  |"));
    // No October row for sick leave: the month's taken is the row's own;
    // no December row: no year figure and no balance.
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|") + blanks_(43) + QStringLiteral("|SICK LEAVE")),
              QStringLiteral("|") + blanks_(43) + QStringLiteral("|SICK LEAVE|        2.00|       0.00 |       0.00  |"));
}

TEST_P(SlipSectionsDbTest, ClaimSectionFromTheSchemesAndClaims)
{
    TextPayslipRunParams p = params(12);
    p.customer = common::CustomerProfile({.customerId = QStringLiteral("CLAIMFMT")});
    claimSetUp();

    // Without the claim pay group's first period the run stops.
    try {
        runLines(p);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("CLAIM Pay-group Unable to locate Pay Period!"));
    }

    claimYear();
    const QStringList lines = runLines(p);
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|Claim Description")),
              QStringLiteral("|Claim Description                                      Entitlement$  YTD Taken$     Balance$  |"));
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|OUTPATIENT")),
              QStringLiteral("|OUTPATIENT") + blanks_(33) + QStringLiteral("|          |      500.00|     200.00 |     300.00  |"));
    // No scheme row, but the employee's own entitlement row.
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|DEN ")),
              QStringLiteral("|DEN") + blanks_(40) + QStringLiteral("|          |      250.00|       0.00 |     250.00  |"));

    // A part year: hired on 1 October, 92 of 365 days, the first band's 300
    // prorated to whole dollars (75.62 -> 76).
    sql(QStringLiteral("UPDATE EMPLOYEE SET HIRED_DATE = :H"), {{"H", QDate(2026, 10, 1)}});
    EXPECT_EQ(lineStarting(runLines(p), QStringLiteral("|OUTPATIENT")),
              QStringLiteral("|OUTPATIENT") + blanks_(33) + QStringLiteral("|          |       76.00|     200.00 |    -124.00  |"));
}

TEST_P(SlipSectionsDbTest, LeaveSectionAndLeaveDays)
{
    sql(QStringLiteral("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE) VALUES ('2026', :S, :E)"),
        {{"S", QDate(2026, 1, 1)}, {"E", QDate(2026, 12, 31)}});
    sql(QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF, AVAIL) VALUES ('E001', '2026', 'ANNU', 2, 1)"));
    ledgerMonth("ANNU", "11", "12.8333", "3", "16", "11.5");
    ledgerMonth("ANNU", "12", "14", "4.5", "16", "11");
    item("202611", "E", "BONUS", "500");
    item("202605", "E", "BONUSX", "1000");
    item("202611", "E", "BON", "70");            // not a bonus code
    TextPayslipRunParams p = params(12);
    p.customer = common::CustomerProfile({.customerId = QStringLiteral("LEAVEFMT")});
    p.choices.printYtd = true;
    const QStringList leave = runLines(p);
    EXPECT_EQ(lineStarting(leave, QStringLiteral("|Annual Leave")),
              QStringLiteral("|Annual Leave") + blanks_(15)
                  + QStringLiteral("          2.00        16.00         4.50         1.00        11.50 |"));
    // The CPF-wage cells of this layout hold the bonus items; the third
    // CPF-wage line is printed only with both CPF shares.
    const int at = leave.indexOf(QStringLiteral("|BANK:7171001 AC#:0123456789                |CPF-WAGE  |      500.00|    1500.00 |")
                                 + blanks_(13) + u'|');
    ASSERT_GT(at, 0);
    EXPECT_TRUE(leave[at - 1].startsWith(QStringLiteral("|") + blanks_(43) + QStringLiteral("|GROSS WAGE")));
    EXPECT_EQ(leave.filter(QStringLiteral("CPF-WAGE")).size(), 1);
    p.choices.printYtd = false;

    leaveDay("NPL", 11, "1");
    leaveDay("NPL", 3, "2");
    leaveDay("NPL", 11, "0.5", "N");     // not approved
    leaveDay("FORFEIT", 11, "1");
    sql(QStringLiteral("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, TAKEN) VALUES ('E001', 'LIEU', :D, 2, 0.5)"),
        {{"D", QDate(2026, 6, 1)}});
    p.customer = common::CustomerProfile({.customerId = QStringLiteral("PAYSLIP_PLOMB")});
    const QStringList lines = runLines(p);
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|Unpaid Leave")),
              QStringLiteral("|Unpaid Leave    :    1.00 Days |  3.00 Days|          |Employer CPF             |       510.00|"));
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|Annual Leave")),
              QStringLiteral("|Annual Leave    :    3.00 Days |  4.50 Days|11.50 Days|") + blanks_(25) + u'|' + blanks_(13) + u'|');
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|Ann. Lv In Lieu")),
              QStringLiteral("|Ann. Lv In Lieu :    0.00 Days |  0.00 Days| 1.50 Days|") + blanks_(25) + u'|' + blanks_(13) + u'|');
    const int forfeit = lines.indexOf(lineStarting(lines, QStringLiteral("|Forfeit Leave")));
    EXPECT_EQ(lines[forfeit], QStringLiteral("|Forfeit Leave   :    1.00 Days |  1.00 Days| 0.00 Days|") + blanks_(25) + u'|' + blanks_(13) + u'|');
    EXPECT_TRUE(lines[forfeit + 1].startsWith(QStringLiteral("|Other Paid Lve  :")));
}

TEST_P(SlipSectionsDbTest, LoanEsppAndReportCodeLines)
{
    auto loan = [&](const char* period, int instalment, const char* principal, const char* balance, const char* paid) {
        sql(QStringLiteral("INSERT INTO LOANS_RED (EMP_NO, PERIOD, NO_OF_INSTALLMENT, TOTAL_PRINCIPAL_AMT, BALANCE,"
                           " TOTAL_MONTHLY_PAY) VALUES ('E001', :P, :N, :PR, :B, :M)"),
            {{"P", QString::fromLatin1(period)}, {"N", instalment}, {"PR", money(principal)}, {"B", money(balance)},
             {"M", money(paid)}});
    };
    loan("202610", 5, "3000", "2000", "100");
    loan("202611", 6, "3000", "1900", "100");
    loan("202611", 1, "1000", "950", "50");     // a new loan this month
    TextPayslipRunParams p = params(12);
    p.customer = common::CustomerProfile({.customId2 = QStringLiteral("LOAN")});
    EXPECT_EQ(lineStarting(runLines(p), QStringLiteral("|150.00")),
              QStringLiteral("|150.00      1000.00     2000.00     2850.00") + kNoCells);

    item("202611", "E", "ESPPA", "-100");
    item("202611", "M", "ESPPB", "-50");
    item("202603", "E", "ESPPA", "-400");
    item("202611", "E", "ESP", "-999");          // another prefix
    p.customer = common::CustomerProfile({.customId2 = QStringLiteral("ESPP"), .customId2Value = QStringLiteral("ESPP")});
    EXPECT_EQ(lineStarting(runLines(p), QStringLiteral("|") + blanks_(43) + QStringLiteral("|ESPP")),
              QStringLiteral("|") + blanks_(43) + QStringLiteral("|ESPP      |     -150.00|    -550.00 |") + blanks_(13) + u'|');

    custom("", "ZJK", "", "LOCATIONID");
    custom("PAYROLL", "", "TRN", "TRANSPORTID");
    sql(QStringLiteral("INSERT INTO ALLOWNCE (ALLOW_CODE, RPTCODE) VALUES ('TPT', 'TRN')"));
    item("202611", "E", "TPT", "1000");
    item("202610", "E", "TPT", "1500");
    item("202611", "M", "TPT", "30");            // not a cycle of this run
    p.customer = {};
    const QStringList lines = runLines(p);
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|") + blanks_(43) + QStringLiteral("|Transport")),
              QStringLiteral("|") + blanks_(43) + QStringLiteral("|Transport |    1,000.00|   2,500.00 |") + blanks_(13) + u'|');
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|") + blanks_(43) + QStringLiteral("|Bonus")),
              QStringLiteral("|") + blanks_(43) + QStringLiteral("|Bonus     |        0.00|       0.00 |") + blanks_(13) + u'|');
}

TEST_P(SlipSectionsDbTest, ProvidentTopUpUnderTheStatutoryCap)
{
    newyear::LoadCpfRateTable(db(), 2026);
    // October: no employer CPF; 10 % of 14000 + 1000 back pay is 1500, of
    // which the 2026 cap of 1,360.00 goes to part A. November: 10 % of 3000
    // is below the employer's 510.00.
    sql(QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, CPFEMPER) VALUES ('202610', 'E', 'E001', 14000, 0)"));
    item("202610", "E", "BACK", "1000");
    sql(QStringLiteral("INSERT INTO EMPMISC (EMP_NO, NUMERIC3) VALUES ('E001', 10)"));
    TextPayslipRunParams p = params(12);
    p.customer = common::CustomerProfile({.customerId = QStringLiteral("QUARDELINTH")});
    const QStringList lines = runLines(p);
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|CPF Equivalent Account")),
              QStringLiteral("|CPF Equivalent Account") + blanks_(21) + QStringLiteral("|          |        0.00|    1370.00 |")
                  + blanks_(13) + u'|');
    EXPECT_EQ(lineStarting(lines, QStringLiteral("|CPF Member's Account")),
              QStringLiteral("|CPF Member's Account") + blanks_(23) + QStringLiteral("|          |        0.00|     140.00 |")
                  + blanks_(13) + u'|');
}


// The whole payslip of a company that prints the claim section, on the
// 4-inch form at 12 characters per inch, drawn by hand from the layout: the
// box has no leave lines and the claims close it.
TEST_P(SlipSectionsDbTest, GoldenPayslipWithTheClaimSection)
{
    claimSetUp();
    claimYear();
    TextPayslipRunParams p = params(12);
    p.customer = common::CustomerProfile({.customerId = QStringLiteral("CLAIMFMT")});
    ui::CountingProgress progress;
    ui::ScriptedPrompt prompt;
    const TextPayslipRunResult r = RunTextPayslips(db(), p, progress, prompt);
    EXPECT_EQ(r.payslips, 1);

    const auto sp = blanks_;
    QStringList l;
    l << QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+");
    l << QStringLiteral("| VELTO DEMO PTE LTD") + sp(33) + QStringLiteral("PAYSLIP FOR : 01/NOV/2026  TO 30/NOV/2026 |");
    l << QStringLiteral("| NAME: TAN AH KOW") + sp(34) + QStringLiteral(" EMP #: E001         PAY DATE  28/NOV/2026 |");
    l << QStringLiteral("| DEPT#: ACCOUNTS") + sp(77) + QStringLiteral(" |");
    l << QStringLiteral("|") + QString(94, u'-') + QStringLiteral("|");
    l << QStringLiteral("|DESCRIPTION   HOUR   DAY    RATE        EARNINGS") + sp(35) + QStringLiteral("DEDUCTIONS |");
    l << QStringLiteral("|BASIC") + sp(28) + QStringLiteral("|     3000.00 O |EMPLOYEE CPF") + sp(18) + QStringLiteral("|    -600.00 O|");
    // Ten detail lines on this form.
    for (int i = 0; i < 9; ++i)
        l << QStringLiteral("|") + sp(33) + QStringLiteral("|") + sp(14) + QStringLiteral(" |") + sp(30) + QStringLiteral("|")
                 + sp(13) + QStringLiteral("|");
    l << QStringLiteral("|") + sp(14) + QStringLiteral("SGD TOTAL EARNINGS |     3000.00   |") + sp(9)
             + QStringLiteral("SGD TOTAL DEDUCTIONS |    -600.00  |");
    l << QStringLiteral("+") + QString(50, u'-') + QStringLiteral("-----<- CURRENT->---------------------------|");
    l << QStringLiteral("|THANK YOU") + sp(34) + QStringLiteral("|NETT WAGE |     2400.00|") + sp(11) + QStringLiteral(" |") + sp(13)
             + QStringLiteral("|");
    l << QStringLiteral("|") + sp(43) + QStringLiteral("|GROSS WAGE|     3000.00|") + sp(11) + QStringLiteral(" |") + sp(13)
             + QStringLiteral("|");
    l << QStringLiteral("|BANK:7171001 AC#:0123456789") + sp(16) + QStringLiteral("|CPF-WAGE  |     3000.00|") + sp(11)
             + QStringLiteral(" |") + sp(13) + QStringLiteral("|");
    l << QStringLiteral("|") + sp(43) + QStringLiteral("|CPF / FWL |     1110.00|") + sp(11) + QStringLiteral(" |") + sp(13)
             + QStringLiteral("|");
    l << QStringLiteral("|") + sp(43) + kNoCells;   // the overtime line, not asked for
    l << QStringLiteral("|Claim Description                                      Entitlement$  YTD Taken$     Balance$  |");
    l << QStringLiteral("|OUTPATIENT") + sp(33) + QStringLiteral("|          |      500.00|     200.00 |     300.00  |");
    l << QStringLiteral("|DEN") + sp(40) + QStringLiteral("|          |      250.00|       0.00 |     250.00  |");
    l << QStringLiteral("|") + sp(43) + kNoCells;   // no third claim code
    l << QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+");
    QByteArray want;
    for (const QString& line : l)
        want += line.toLatin1() + "\r\n";
    EXPECT_EQ(readFile(r.filePath), want);
}

} // namespace

VELTO_DB_TEST_SUITE(SlipSectionsDbTest);

} // namespace velto::test
