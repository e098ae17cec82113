// The customers' own lines of the summary box and the sections printed
// inside it, each checked to the character.

#include "payslip/text_summary.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payslip;

namespace {

Money amt(const char* t)
{
    return Money::parseOrThrow(QString::fromLatin1(t));
}

QString blank(int n)
{
    return QString(n, u' ');
}

// "|" + the 10-character label cell, the two value cells and the balance
// cell, all empty.
const QString kEmptyCells = QStringLiteral("|          |            |            |             |");

TextSlipState summaryState(int pitch, const char* customer = "", const char* id2 = "", const char* id6 = "")
{
    TextSlipState s;
    s.choices.pitch = pitch;
    s.period = QStringLiteral("202611");
    s.sessionCycle = QStringLiteral("E");
    s.periodStart = QDate(2026, 11, 1);
    s.periodEnd = QDate(2026, 11, 30);
    s.otStart = s.periodStart;
    s.otEnd = s.periodEnd;
    s.emp.empCode = QStringLiteral("E001");
    s.emp.payType = QStringLiteral("SM");
    s.emp.localCurrCode = QStringLiteral("T");
    s.emp.nettWage = amt("2400");
    s.emp.grossWage = amt("3000");
    s.emp.cpfWage = amt("3000");
    s.emp.cpfEmployee = amt("-600");
    s.emp.cpfEmployer = amt("510");
    s.emp.totalCpf = amt("1110");
    s.customer = common::CustomerProfile({.customerId = QString::fromLatin1(customer), .customId2 = QString::fromLatin1(id2), .customId6 = QString::fromLatin1(id6)});
    s.flags = Variants::of(s.customer);
    s.variants = SlipSummaryVariantsOf(s.flags, QString());
    return s;
}

// Leave figures by code and mode, as the leave ledger would give them.
Money ledgerFigure(const QString& code, const QString& mode)
{
    const QString key = code + u'/' + mode;
    if (key == QLatin1String("ANNU/C")) return amt("1.5");
    if (key == QLatin1String("ANNU/Y")) return amt("4");
    if (key == QLatin1String("ANNU/B")) return amt("10");
    if (key == QLatin1String("ANNU/E")) return amt("14");
    if (key == QLatin1String("ANNU/X")) return amt("4.5");
    if (key == QLatin1String("ANNU/Z")) return amt("9.5");
    if (key == QLatin1String("SICK/C")) return amt("1");
    if (key == QLatin1String("SICK/Y")) return amt("2");
    if (key == QLatin1String("SICK/B")) return amt("12");
    return Money();
}

// The box line of the summary at 12 cpi: left text, label and values.
QString box12(const QString& left, const QString& label, const char* v1, const char* v2, const char* v3 = nullptr)
{
    auto r = [](const char* t) { return blank(11 - int(qstrlen(t))) + QString::fromLatin1(t); };
    return u'|' + left + blank(43 - int(left.size())) + u'|' + label + blank(10 - int(label.size())) + QStringLiteral("| ")
         + r(v1) + u'|' + r(v2) + QStringLiteral(" |") + (v3 ? r(v3) + QStringLiteral("  ") : blank(13)) + u'|';
}

} // namespace

TEST(SlipCustomerLines, VariantsAskedOfTheProfileInOrder)
{
    common::CustomerProfile cu({.customerId = QStringLiteral("KVELU"), .customId2 = QStringLiteral("LOAN"), .customId6 = QStringLiteral("DAVUVEVI")});
    SlipSummaryVariants v = SlipSummaryVariantsOf(Variants::of(cu), QStringLiteral("ZJK"));
    // CUSTOMID2 "LOAN" is asked before the customer id; CUSTOMID6 first in
    // the second group.
    EXPECT_EQ(v.leave, SlipLeaveSlots::Loan);
    EXPECT_EQ(v.second, SlipSecondSlots::Davuvevi);
    EXPECT_TRUE(v.zjk);
    cu = common::CustomerProfile({.customerId = QStringLiteral("KVELU"), .customId2 = QStringLiteral("ESPP")});
    v = SlipSummaryVariantsOf(Variants::of(cu), QString());
    EXPECT_EQ(v.leave, SlipLeaveSlots::Kvelu);
    EXPECT_EQ(v.second, SlipSecondSlots::Espp);
    EXPECT_FALSE(v.zjk);
    cu = {};
    cu = common::CustomerProfile({.customerId = QStringLiteral("PAYSLIP_PLOMB"), .customId2 = QStringLiteral("TRELVO")});
    v = SlipSummaryVariantsOf(Variants::of(cu), QString());
    EXPECT_TRUE(v.plombSection && v.trelvoLine);
    EXPECT_FALSE(v.claimSection || v.leaveSection);
    EXPECT_EQ(v.leave, SlipLeaveSlots::Standard);
}

TEST(SlipCustomerLines, StandardLeaveLinesFromTheLedger)
{
    TextSlipState s = summaryState(12);
    s.choices.printAnnualLeave = true;
    s.choices.printSickLeave = true;
    const SlipLines out = WriteSummaryBox(s, ledgerFigure);
    EXPECT_EQ(out.file[6], box12(QString(), QStringLiteral("ANL.LEAVE"), "1.50", "4.00", "10.00"));
    EXPECT_EQ(out.file[7], box12(QString(), QStringLiteral("SICK LEAVE"), "1.00", "2.00", "12.00"));
    // The current-month balance takes the ledger's taken and balance columns.
    s.choices.currentMonthBalance = true;
    EXPECT_EQ(WriteSummaryBox(s, ledgerFigure).file[6], box12(QString(), QStringLiteral("ANL.LEAVE"), "1.50", "4.50", "9.50"));
}

TEST(SlipCustomerLines, LoanMovements)
{
    TextSlipState s = summaryState(12, "", "LOAN");
    s.extras.loanDeduction = amt("150");
    s.extras.loanAddition = amt("1000");
    s.extras.loanBroughtForward = amt("2000");
    s.extras.loanCarriedForward = amt("2850");
    const SlipLines out = WriteSummaryBox(s, ledgerFigure);
    EXPECT_EQ(out.file[6], QStringLiteral("|Deduction : Addition:    B/F:        C/F:  ") + kEmptyCells);
    EXPECT_EQ(out.file[7], QStringLiteral("|150.00      1000.00     2000.00     2850.00") + kEmptyCells);
}

TEST(SlipCustomerLines, GiroAndChequeKeepFortyThreeCharacters)
{
    for (int pitch : {12, 15}) {
        TextSlipState s = summaryState(pitch, "VOSTRAKEL");
        s.banks = {SlipBankAccount{QStringLiteral("7171"), QStringLiteral("001"), QStringLiteral("0123456789"),
                                   QStringLiteral("E001"), amt("100"), Money()}};
        s.extras.giro = SlipGiroCheque{true, QStringLiteral("7171"), QStringLiteral("0123456789"),
                                       QStringLiteral("PAY BY CHEQUE"), amt("800"), amt("1600")};
        const SlipLines out = WriteSummaryBox(s, ledgerFigure);
        const QString cells = pitch == 15 ? QStringLiteral("|CPF-WAGE  |     3000.00|") + blank(11) + QStringLiteral(" |") + blank(13) + u'|'
                                          : QStringLiteral("|CPF-WAGE  |     3000.00|") + blank(11) + QStringLiteral(" |") + blank(13) + u'|';
        EXPECT_EQ(out.file[4], QStringLiteral("| GIRO : 7171  AC#: 0123456789        800.00") + cells) << pitch;
        EXPECT_EQ(out.file[5], QStringLiteral("| CHEQUE : PAY BY CHEQUE             1600.00|CPF / FWL |     1110.00|")
                                   + blank(11) + QStringLiteral(" |") + blank(13) + u'|')
            << pitch;
        EXPECT_EQ(out.file[4].size(), 96) << pitch;
        // Sick leave not printed: an empty line, the left text too.
        EXPECT_EQ(out.file[7], u'|' + blank(pitch == 15 ? 66 : 43) + kEmptyCells) << pitch;
    }
    // Nothing paid by cheque: no particulars.
    TextSlipState s = summaryState(12, "VOSTRAKEL");
    s.extras.giro = SlipGiroCheque{false, {}, {}, QStringLiteral("PAY BY CHEQUE"), Money(), Money()};
    EXPECT_EQ(WriteSummaryBox(s, ledgerFigure).file[5].left(44), QStringLiteral("| CHEQUE : ") + blank(23) + QStringLiteral("      0.00"));
}

TEST(SlipCustomerLines, EntitlementHeadingsOfKvelu)
{
    TextSlipState s = summaryState(12, "KVELU");
    const SlipLines out = WriteSummaryBox(s, ledgerFigure);
    EXPECT_EQ(out.file[6], box12(QString(), QString(), "YTD Entitle", "YTD Taken  ", "YTD Balance"));
    // The entitlement in the first column, then the taken and balance.
    EXPECT_EQ(out.file[7], box12(QString(), QStringLiteral("ANL.LEAVE"), "14.00", "4.50", "9.50"));
}

TEST(SlipCustomerLines, ProvidentTopUpParts)
{
    struct Case { const char* base; const char* er; const char* cap; const char* a; const char* b; };
    const Case cases[] = {
        {"10000", "0", "800", "800.00", "200.00"},      // no employer CPF: up to the cap in A
        {"5000", "0", "800", "500.00", "0.00"},
        {"10000", "1000", "800", "0.00", "0.00"},      // 10 % equal to the employer CPF
        {"10000", "800", "800", "0.00", "200.00"},     // the cap already reached
        {"20000", "500", "1360", "860.00", "640.00"},
        {"10000", "500", "1360", "860.00", "0.00"},    // B never below 0
        {"1234.565", "0", "1360", "123.46", "0.00"},   // 10 % to the cent, half away
    };
    for (const Case& c : cases) {
        const SlipTopUp t = ProvidentTopUpOfPeriod(amt(c.base), amt(c.er), amt(c.cap));
        EXPECT_EQ(t.currentA, amt(c.a)) << c.base << " " << c.er;
        EXPECT_EQ(t.currentB, amt(c.b)) << c.base << " " << c.er;
    }
    TextSlipState s = summaryState(12, "QUARDELINTH");
    s.extras.topUp = SlipTopUp{amt("860"), amt("640"), amt("1720"), amt("1280")};
    const SlipLines out = WriteSummaryBox(s, ledgerFigure);
    EXPECT_EQ(out.file[6], box12(QStringLiteral("CPF Equivalent Account"), QString(), "860.00", "1720.00"));
    EXPECT_EQ(out.file[7], box12(QStringLiteral("CPF Member's Account"), QString(), "640.00", "1280.00"));
}

TEST(SlipCustomerLines, SalaryWithAndWithoutBenefits)
{
    TextSlipState s = summaryState(12, "TOLVEX");
    s.choices.customFormat = true;
    s.choices.printSickLeave = true;
    s.extras.wbSalary = amt("4500");
    const SlipLines out = WriteSummaryBox(s, ledgerFigure);
    EXPECT_EQ(out.file[5], box12(QStringLiteral("WB : Salary with benefits"), QStringLiteral("CPF / FWL"), "1110.00", ""));
    EXPECT_EQ(out.file[6], box12(QStringLiteral("WOB: Salary without benefits"), QString(), "", ""));
    EXPECT_EQ(out.file[7], box12(QStringLiteral("Total WB Salary : S$ 4500.00"), QStringLiteral("SICK LEAVE"), "1.00",
                                 "2.00", "12.00"));
    s.choices.customFormat = false;
    EXPECT_EQ(MidMonthSummaryText(s, 43, QStringLiteral("TOLVEX")), blank(43));
}

TEST(SlipCustomerLines, DaysWorkedAndComputerGeneratedNote)
{
    TextSlipState s = summaryState(12, "", "", "DAVUVEVI");
    s.extras.daysWorked = amt("22");
    const SlipLines out = WriteSummaryBox(s, ledgerFigure);
    EXPECT_EQ(out.file[6], QStringLiteral("|Days Worked : 22.00") + blank(24) + kEmptyCells);
    EXPECT_EQ(out.file[7], u'|' + blank(43) + kEmptyCells);
    // No overtime line; the note closes the payslip.
    EXPECT_EQ(out.file[8], QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+"));
    EXPECT_EQ(out.file.last(), QStringLiteral("  this document is computer generated, no signature is required.") + blank(32));
}

TEST(SlipCustomerLines, PayCodeClaimAndEsppLines)
{
    TextSlipState k = summaryState(12, "", "KELDINOTH");
    k.extras.payCodeClaimDescription = QStringLiteral("MEDICAL CLAIM");
    k.extras.payCodeClaimMonth = amt("120");
    k.extras.payCodeClaimYear = amt("480");
    EXPECT_EQ(WriteSummaryBox(k, ledgerFigure).file[7], box12(QStringLiteral("MEDICAL CLAIM"), QString(), "120.00", "480.00"));

    for (int pitch : {12, 15}) {
        TextSlipState e = summaryState(pitch, "", "ESPP");
        e.extras.esppCurrent = amt("-250");
        e.extras.esppYtd = amt("-2750");
        const QString line = WriteSummaryBox(e, ledgerFigure).file[7];
        EXPECT_EQ(line, u'|' + blank(pitch == 15 ? 66 : 43) + QStringLiteral("|ESPP      |     -250.00|   -2750.00 |") + blank(13) + u'|');
    }
}

TEST(SlipCustomerLines, LocationLinesAfterTheOvertimeLine)
{
    TextSlipState s = summaryState(12);
    s.variants.zjk = true;
    const char* sums[6] = {"1250", "3750", "0", "12000.5", "500", "500"};
    for (int i = 0; i < 6; ++i)
        s.extras.reportCodeSums[i] = amt(sums[i]);
    const SlipLines out = WriteSummaryBox(s, ledgerFigure);
    EXPECT_EQ(out.file[9], box12(QString(), QStringLiteral("Transport"), "1,250.00", "3,750.00", ""));
    EXPECT_EQ(out.file[10], box12(QString(), QStringLiteral("Commission"), "0.00", "12,000.50", ""));
    EXPECT_EQ(out.file[11], box12(QString(), QStringLiteral("Bonus"), "500.00", "500.00", ""));
    EXPECT_EQ(out.file[12], QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+"));
    EXPECT_EQ(ReportCodeAmountText(s, 11, QStringLiteral("A")), blank(11));
}

TEST(SlipCustomerLines, CompanyLineAtTwelvePitchOnly)
{
    TextSlipState s = summaryState(12, "", "TRELVO");
    s.ePayslip = true;
    s.choices.removeLines = true;
    s.trelvoCompany = QStringLiteral("VELTO DEMO PTE LTD");
    s.trelvoUen = QStringLiteral("201912345K");
    s.trelvoEan = QStringLiteral("8888123456789");
    const QString text = QStringLiteral("VELTO DEMO PTE LTD, 201912345K, 8888123456789");
    const SlipLines out = WriteSummaryBox(s, ledgerFigure);
    EXPECT_EQ(out.file[9], QStringLiteral("  ") + text + blank(93 - int(text.size())) + u' ');
    EXPECT_TRUE(out.memo.contains(QStringLiteral("| ") + text + blank(93 - int(text.size())) + u'|'));
    // Without a UEN the company is followed by the EAN directly.
    s.trelvoUen.clear();
    EXPECT_TRUE(WriteSummaryBox(s, ledgerFigure).file[9].startsWith(QStringLiteral("  VELTO DEMO PTE LTD, 8888123456789 ")));
    s.choices.pitch = 15;
    EXPECT_EQ(WriteSummaryBox(s, ledgerFigure).file[9], blank(119));   // the bottom rule, blank with removed lines
}

TEST(SlipCustomerLines, SectionsBeforeTheBottomRule)
{
    TextSlipState c = summaryState(12, "CLAIMFMT");
    c.ePayslip = true;
    c.extras.claims = {SlipClaimLine{QStringLiteral("OUTPATIENT"), amt("500"), amt("620"), false},
                       SlipClaimLine{QStringLiteral("DENTAL"), amt("300"), amt("0"), false},
                       SlipClaimLine{QString(), Money(), Money(), true}};
    const SlipLines claims = WriteSummaryBox(c, ledgerFigure);
    EXPECT_EQ(claims.file[9], QStringLiteral("|Claim Description                                      Entitlement$  YTD Taken$     Balance$  |"));
    EXPECT_EQ(claims.file[10], QStringLiteral("|OUTPATIENT") + blank(33) + QStringLiteral("|          |      500.00|     620.00 |    -120.00  |"));
    EXPECT_EQ(claims.file[11], QStringLiteral("|DENTAL") + blank(37) + QStringLiteral("|          |      300.00|       0.00 |     300.00  |"));
    EXPECT_EQ(claims.file[12], u'|' + blank(43) + kEmptyCells);
    EXPECT_EQ(claims.file[13], QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+"));
    for (int i = 9; i < 13; ++i)
        EXPECT_TRUE(claims.memo.contains(claims.file[i])) << i;

    TextSlipState l = summaryState(12, "LEAVEFMT");
    l.extras.annualLeave = SlipLeaveLine{amt("2"), amt("14"), amt("3.5"), amt("1"), amt("12.5")};
    const SlipLines leave = WriteSummaryBox(l, ledgerFigure);
    // The CPF wage line is printed twice for this layout.
    const int at = leave.file.indexOf(QStringLiteral("|Description                           BF       Entitle        Taken   Adjustment      Balance |"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(leave.file[at + 1], QStringLiteral("|Annual Leave") + blank(15) + QStringLiteral("          2.00        14.00         3.50         1.00        12.50 |"));
    EXPECT_EQ(leave.file[at + 2], QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+"));

    // With both CPF shares the leave layout prints a third CPF-wage line.
    l.choices.cpfOption = SlipCpfOption::BothEeEr;
    l.extras.bonusCurrent = amt("500");
    const SlipLines both = WriteSummaryBox(l, ledgerFigure);
    EXPECT_EQ(both.file[4], box12(QString(), QStringLiteral("CPF-WAGE"), "500.00", ""));
    EXPECT_EQ(both.file[5], box12(QString(), QStringLiteral("EE.CPF"), "600.00", ""));

    TextSlipState p = summaryState(12, "PAYSLIP_PLOMB");
    p.extras.plomb.forfeitMonth = amt("1");
    p.extras.plomb.otherMonth = amt("2");
    const SlipLines plomb = WriteSummaryBox(p, ledgerFigure);
    // No leave lines in the box: the section follows the overtime line.
    EXPECT_EQ(plomb.file[6], u'|' + blank(43) + kEmptyCells);
    EXPECT_EQ(plomb.file[7], QStringLiteral("|----------------<-- Current -->-<- Y.T.D.-><-Balance->----------------------------------------|"));
    const char* const order[7] = {"|Unpaid Leave    :", "|Medical Leave   :", "|Annual Leave    :", "|Extra Duty      :",
                                  "|Forfeit Leave   :", "|Other Paid Lve  :", "|Ann. Lv In Lieu :"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(plomb.file[8 + i].startsWith(QString::fromLatin1(order[i]))) << i << qPrintable(plomb.file[8 + i]);
        EXPECT_EQ(plomb.file[8 + i].size(), 96);
    }
    EXPECT_EQ(plomb.file[8], QStringLiteral("|Unpaid Leave    :    0.00 Days |  0.00 Days|          |Employer CPF             |       510.00|"));
    EXPECT_EQ(plomb.file[12], QStringLiteral("|Forfeit Leave   :    1.00 Days |  0.00 Days| 0.00 Days|") + blank(25) + u'|' + blank(13) + u'|');
}
