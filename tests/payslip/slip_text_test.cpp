// The text payslip's writers on their own: field fitting, header, detail
// lines, summary box and sections, checked to the character.

#include "common/values/service_fraction.h"
#include "payslip/text_detail.h"
#include "payslip/text_header.h"
#include "payslip/text_sections.h"
#include "payslip/text_run.h"
#include "payslip/text_summary.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payslip;

namespace {

// Amounts in the tests are written as text so that no binary fraction creeps into an expected
// value. A literal that does not parse throws and fails the test that used it.
Money m(const char* t)
{
    return Money::parseOrThrow(QString::fromLatin1(t));
}

// The base state holds one monthly slip for November 2026. The slip dates are set straight from
// the period, so tests that do not call SetSlipPeriodDates still have a range to print. It is
// returned by value, so a test can change its own state without touching the others.
TextSlipState slipState(int pitch)
{
    TextSlipState s;
    s.choices.pitch = pitch;
    s.choices.payDate = QDate(2026, 11, 28);
    s.period = QStringLiteral("202611");
    s.sessionCycle = QStringLiteral("E");
    s.companyName = QStringLiteral("VELTO DEMO PTE LTD");
    s.periodStart = QDate(2026, 11, 1);
    s.periodEnd = QDate(2026, 11, 30);
    s.slipStart = s.periodStart;
    s.slipEnd = s.periodEnd;
    s.emp.empCode = QStringLiteral("E001");
    s.emp.name = QStringLiteral("TAN AH KOW");
    s.emp.newIc = QStringLiteral("S1234567D");
    s.emp.departmentCode = QStringLiteral("ACC");
    s.emp.payType = QStringLiteral("SM");
    s.emp.localCurrCode = QStringLiteral("T");
    return s;
}

// EXPECT rather than ASSERT lets one run report all the lines of a wrong width, with their text.
// An empty list passes, so callers that rely on a line count have to check it themselves.
void expectWidths(const QStringList& lines, int width)
{
    for (const QString& l : lines)
        EXPECT_EQ(l.size(), width) << qPrintable(l);
}

} // namespace

// The align letter names the side that gets the blanks' opposite text: 'R' fills on the right and
// 'L' on the left. Text that is too long loses its tail in both cases, so "ABCDEF" at width 4
// gives "ABCD" either way.
TEST(SlipLayout, FitPayslipFieldCutsOrPads)
{
    struct Case { const char* text; int width; char align; const char* want; };
    const Case cases[] = {
        {"ABC", 5, 'R', "ABC  "},
        {"ABC", 5, 'L', "  ABC"},
        {"ABCDEF", 4, 'R', "ABCD"},
        {"ABCDEF", 4, 'L', "ABCD"},
        {"", 3, 'X', "   "},
        {"ABC", 0, 'R', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPayslipField(QString::fromLatin1(c.text), c.width, QChar::fromLatin1(c.align)),
                  QString::fromLatin1(c.want)) << c.text << " " << c.width;
}

TEST(SlipHeader, StandardHeaderAtBothPitches)
{
    for (int pitch : {12, 15}) {
        // A new state for each pitch keeps anything the header writer may change from reaching the
        // next round.
        TextSlipState s = slipState(pitch);
        const SlipLines h = WriteStandardHeader(s);
        // The count is asserted before the lines are looked at by index further down. A shorter
        // header then ends the test instead of reading past the list.
        ASSERT_EQ(h.file.size(), 6);
        // The two page widths used throughout are 119 characters at 15 cpi and 96 at 12 cpi, frame
        // included.
        expectWidths(h.file, pitch == 15 ? 119 : 96);
        expectWidths(h.memo, pitch == 15 ? 119 : 96);
    }
    TextSlipState s = slipState(12);
    const SlipLines h = WriteStandardHeader(s);
    EXPECT_EQ(h.file[0], QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+"));
    EXPECT_EQ(h.file[1], QStringLiteral("| VELTO DEMO PTE LTD") + QString(33, u' ') + QStringLiteral("PAYSLIP FOR : 01/NOV/2026  TO 30/NOV/2026 |"));
    // The name cell is 44 wide at 12 cpi: "| NAME: " takes 8 columns, the ten letters of the name
    // run to 18, and 34 blanks fill up to 52. The remaining 44 characters hold the employee code,
    // pay date and frame.
    EXPECT_EQ(h.file[2], QStringLiteral("| NAME: TAN AH KOW") + QString(34, u' ') + QStringLiteral(" EMP #: E001         PAY DATE  28/NOV/2026 |"));
    // The department code starts at column 9 and ends at 12, so 34 + 6 + 42 = 82 blanks and the
    // closing two characters make 96.
    EXPECT_EQ(h.file[3], QStringLiteral("| DEPT#: ACC") + QString(34 + 6 + 42, u' ') + QStringLiteral(" |"));
    EXPECT_EQ(h.file[4], QStringLiteral("|") + QString(94, u'-') + QStringLiteral("|"));
    EXPECT_EQ(h.file[5], QStringLiteral("|DESCRIPTION   HOUR   DAY    RATE        EARNINGS") + QString(35, u' ') + QStringLiteral("DEDUCTIONS |"));
}

TEST(SlipHeader, NricMaskedAndLongNameCut)
{
    TextSlipState s = slipState(12);
    s.choices.thirdLine = QStringLiteral("7");
    // The name is 60 long and changes letter exactly where the 44 wide cell ends, so a cut one
    // column too late would show a B.
    s.emp.name = QString(44, u'A') + QString(16, u'B');
    SlipLines h = WriteStandardHeader(s);
    // The first five of the nine characters are masked and the last four stay: S1234567D prints as
    // *****567D. The text is 18 long, and 77 blanks plus the frame bring it to 96.
    EXPECT_EQ(h.file[3], QStringLiteral("| NRIC#: *****567D") + QString(77, u' ') + QStringLiteral("|"));
    EXPECT_EQ(h.file[2].mid(8, 44), QString(44, u'A'));
    EXPECT_FALSE(h.file[2].contains(u'B'));

    // The old format has room for at least 50 characters of the name, so six of the B's now
    // appear. The line must still total 96, which means the extra columns come out of the rest of
    // the line.
    s.choices.oldFormat = true;
    h = WriteStandardHeader(s);
    EXPECT_EQ(h.file[2].mid(8, 50), QString(44, u'A') + QString(6, u'B'));
    expectWidths(h.file, 96);

    // A number that is no NRIC prints the tax number under "FIN #: ".
    s.emp.newIc = QStringLiteral("G7654321N");
    // The state still has the third line set to "7" and the old format on, so only the identity
    // number decides the label here. The blank after TAX-77 in the check shows that nothing
    // follows the tax number directly.
    s.emp.incomeTaxNo = QStringLiteral("TAX-77");
    h = WriteStandardHeader(s);
    EXPECT_TRUE(h.file[3].startsWith(QStringLiteral("| FIN #: TAX-77 "))) << qPrintable(h.file[3]);
}

TEST(SlipHeader, RemovedLinesBlankTheFileButNotTheCopy)
{
    TextSlipState s = slipState(15);
    // The header comes back in two versions, file and memo. Removing lines affects only the first,
    // so both have to be checked.
    s.choices.removeLines = true;
    const SlipLines h = WriteStandardHeader(s);
    for (const QString& l : h.file) {
        EXPECT_FALSE(l.contains(u'|') || l.contains(u'+')) << qPrintable(l);
        // Only a run of two hyphens counts as a ruled line; a single hyphen inside the text would
        // not fail this check.
        EXPECT_FALSE(l.contains(QStringLiteral("--"))) << qPrintable(l);
    }
    EXPECT_EQ(h.memo.first(), QStringLiteral("+") + QString(117, u'-') + QStringLiteral("+"));
    EXPECT_TRUE(h.memo[1].startsWith(u'|') && h.memo[1].endsWith(u'|'));
}

TEST(SlipHeader, PeriodDatesClippedToHireAndTermination)
{
    TextSlipState s = slipState(12);
    s.emp.hiredDate = QDate(2026, 11, 10);
    s.emp.terminationDate = QDate(2026, 11, 20);
    // The three dates are the start, middle and end of the pay group's period. Hire on the 10th is
    // later than the 1st and termination on the 20th is earlier than the 30th, so both replace the
    // period's own dates.
    SetSlipPeriodDates(s, SlipPayGroupPeriod{QDate(2026, 11, 1), QDate(2026, 11, 15), QDate(2026, 11, 30)});
    EXPECT_EQ(s.slipStart, QDate(2026, 11, 10));
    EXPECT_EQ(s.slipEnd, QDate(2026, 11, 20));

    // A semi-monthly employee's End Month payslip starts after mid-month.
    s.emp.hiredDate = {};
    // Both employment dates are cleared to null, which means no clipping. With the hire date left
    // in place, the start could not be told apart from the effect of the semi-monthly rule.
    s.emp.terminationDate = {};
    s.emp.isSemiMonthly = QStringLiteral("T");
    SetSlipPeriodDates(s, SlipPayGroupPeriod{QDate(2026, 11, 1), QDate(2026, 11, 15), QDate(2026, 11, 30)});
    // The mid date is the 15th and belongs to the first half, so the second half begins a day
    // later.
    EXPECT_EQ(s.slipStart, QDate(2026, 11, 16));
    // showFull overrides the semi-monthly start and brings back the whole period from the 1st. The
    // dates are worked out anew on each call, so the 16th from the call before does not stick.
    s.showFull = true;
    SetSlipPeriodDates(s, SlipPayGroupPeriod{QDate(2026, 11, 1), QDate(2026, 11, 15), QDate(2026, 11, 30)});
    EXPECT_EQ(s.slipStart, QDate(2026, 11, 1));
}

TEST(SlipHeader, PeriodLabels)
{
    TextSlipState s = slipState(12);
    // The period start in the state is still November 2026, so a label that reads January 2008 can
    // only come from this period text.
    s.period = QStringLiteral("200801");
    s.choices.payPeriod = SlipPayPeriod::MidMonth;
    EXPECT_EQ(PayslipPeriodLabel(s, 13), QStringLiteral("MID-JAN 2008 "));
    s.choices.payPeriod = SlipPayPeriod::Week3;
    EXPECT_EQ(PayslipPeriodLabel(s, 13), QStringLiteral("WK3-JAN 2008 "));
    s.choices.payPeriod = SlipPayPeriod::BonusPeriod;
    // A bonus run has no prefix in front of the month. The label is still filled to the requested
    // 13 columns: 8 characters and 5 blanks.
    s.sessionCycle = QStringLiteral("B");
    EXPECT_EQ(PayslipPeriodLabel(s, 13), QStringLiteral("JAN 2008     "));
}

TEST(SlipHeader, AddressLinePostal)
{
    TextSlipState s = slipState(12);
    s.emp.postalCode = QStringLiteral("018989");
    // With no third address line there is no leading blank before the bracket. The bracketed code
    // takes 9 columns and 3 blanks fill the 12.
    EXPECT_EQ(PayslipAddressLine(s, QStringLiteral("POSTAL"), 12), QStringLiteral("( 018989)   "));
    s.emp.addr3 = QStringLiteral("SINGAPORE");
    EXPECT_EQ(PayslipAddressLine(s, QStringLiteral("POSTAL"), 22), QStringLiteral("SINGAPORE ( 018989)   "));
    s.emp.postalCode.clear();
    s.emp.addr3.clear();
    // Without a postal code the brackets disappear as well, and the result is blank at the
    // requested width.
    EXPECT_EQ(PayslipAddressLine(s, QStringLiteral("POSTAL"), 4), QStringLiteral("    "));
}

TEST(SlipDetail, LinesTotalsAndFlags)
{
    // Both rows are written through the same state because the writer adds to its totals as it
    // goes. The order of the calls therefore matters for the sums checked at the end.
    TextSlipState s = slipState(15);
    SlipDetailRow basic;
    basic.prtLine = QStringLiteral("A00");
    basic.desc1 = QStringLiteral("BASIC");
    basic.type1 = QStringLiteral("O");
    basic.amt1 = m("3000");
    basic.desc2 = QStringLiteral("EMPLOYEE CPF");
    basic.amt2 = m("-600");
    // Type O counts towards the totals and prints as O. Type X on the next row prints as N and is
    // left out.
    basic.type2 = QStringLiteral("O");
    SlipDetailRow nonPay;
    nonPay.prtLine = QStringLiteral("K01");
    nonPay.desc2 = QStringLiteral("CLUB FEE");
    nonPay.amt2 = m("-25");
    nonPay.type2 = QStringLiteral("X");
    const SlipLines a = WriteDetailLine(s, basic);
    const SlipLines b = WriteDetailLine(s, nonPay);
    expectWidths(a.file + b.file, 119);
    // At 15 cpi the earnings description is 48 wide and the deductions description 37. With the
    // two amount cells and the frame that gives 49 + 18 + 37 + 15 = 119.
    EXPECT_EQ(a.file[0], QStringLiteral("|BASIC") + QString(43, u' ') + QStringLiteral("|      3000.00 O |EMPLOYEE CPF")
                             + QString(25, u' ') + QStringLiteral("|    -600.00 O|"));
    EXPECT_TRUE(b.file[0].endsWith(QStringLiteral("|     -25.00 N|"))) << qPrintable(b.file[0]);
    // The non-payroll deduction prints but does not count; the copy does not count twice.
    EXPECT_EQ(s.totals.earnings, m("3000"));
    // Counting the club fee would give -625, and counting the copy as well as the file would give
    // -1200.
    EXPECT_EQ(s.totals.deductions, m("-600"));
}

TEST(SlipDetail, AmountsInsideTheDescription)
{
    TextSlipState s = slipState(15);
    SlipDetailRow mvc;
    mvc.prtLine = QStringLiteral("A01");
    mvc.desc1 = QStringLiteral("MVC");
    mvc.amt1 = m("120");
    // For this row the amount moves into the description: 3 letters, 22 blanks and 6 digits end at
    // column 31, and the rest of the 48 is blank.
    EXPECT_EQ(DetailDescriptionCell(s, mvc, 48, 1), slipLeft(QStringLiteral("MVC") + QString(22, u' ') + QStringLiteral("120.00"), 48));
    // The amount cell must then stay blank, and the 120 must not reach the earnings total, or the
    // figure would show twice and be added to the pay.
    EXPECT_EQ(DetailAmountCell(s, mvc, 15, 1, true), QString(15, u' '));
    EXPECT_EQ(s.totals.earnings, Money());

    SlipDetailRow ot;
    ot.prtLine = QStringLiteral("F01");
    ot.desc1 = QStringLiteral("OT 1.5");
    ot.hours = m("10");
    ot.rate1 = QStringLiteral(" 15.00");
    ot.isOt = QStringLiteral("T");
    ot.amt1 = m("150");
    ot.type1 = QStringLiteral("O");
    s.choices.printOtRates = true;
    // Hours, rate, then the amount at column 36.
    const QString described = QStringLiteral("OT 1.5") + QString(6, u' ') + QStringLiteral(" 10.00") + QString(6, u' ')
                            + QStringLiteral(" @  15.00");
    // The 33 is made up of 6 for the name, 6 blanks, 6 for the hours, 6 blanks and 9 for the rate.
    // The amount part adds 15 and fills the 48 wide cell exactly.
    EXPECT_EQ(described.size(), 33);
    EXPECT_EQ(DetailDescriptionCell(s, ot, 48, 1), described + QStringLiteral("       150.00 O"));
    // At 12 cpi the description cell is 33 wide and the amount falls outside.
    EXPECT_EQ(DetailDescriptionCell(s, ot, 33, 1), described);
}

TEST(SlipDetail, PageContinuesWithSummaryAndKeepsTotals)
{
    TextSlipState s = slipState(12);
    // Three rows against a capacity of two force one page change.
    s.detailCapacity = 2;
    QList<SlipDetailRow> rows;
    for (int i = 0; i < 3; ++i) {
        SlipDetailRow r;
        r.prtLine = QStringLiteral("J0%1").arg(i);
        r.desc1 = QStringLiteral("ITEM %1").arg(i);
        r.amt1 = m("10");
        rows << r;
    }
    int breaks = 0;
    Money atBreak;
    // The callback supplies the lines that close one page and open the next. It reads the totals
    // from the same state the writer is updating, so it sees the sums as they stand at the break.
    const SlipLines out = WriteDetailLines(s, rows, [&]() {
        ++breaks;
        atBreak = s.totals.earnings;
        SlipLines l;
        l.add(QStringLiteral("<break>"), QStringLiteral("<break>"));
        return l;
    });
    EXPECT_EQ(breaks, 1);
    // Both rows of the full page are already counted when the callback runs. The total then goes
    // on to 30 because a page change does not reset it.
    EXPECT_EQ(atBreak, m("20"));
    EXPECT_EQ(s.totals.earnings, m("30"));
    ASSERT_EQ(out.file.size(), 2 + 1 + 1 + 1);   // two rows, break, one row, one blank line
    EXPECT_EQ(out.file[2], QStringLiteral("<break>"));
}

TEST(SlipSummary, BoxLinesKeepTheirWidth)
{
    for (int pitch : {12, 15}) {
        for (bool ytd : {false, true}) {
            TextSlipState s = slipState(pitch);
            // The optional parts are switched on together so that the width holds with the box at
            // its fullest, for both pitches and with and without the year-to-date figures.
            s.ePayslip = true;
            s.choices.printYtd = ytd;
            s.choices.printSdf = true;
            s.choices.printMedisave = true;
            s.choices.printApproval = true;
            s.emp.nettWage = m("2400");
            s.emp.grossWage = m("3000");
            s.emp.cpfWage = m("3000");
            s.emp.totalCpf = m("1110");
            s.ytd = SlipYtd{};
            const SlipLines out = WriteSummaryBox(s, {});
            const int w = pitch == 15 ? 119 : 96;
            for (int i = 0; i + 1 < out.file.size(); ++i)
                EXPECT_EQ(out.file[i].size(), w) << pitch << " " << qPrintable(out.file[i]);
            for (int i = 0; i + 1 < out.memo.size(); ++i)
                EXPECT_EQ(out.memo[i].size(), w) << pitch << " " << qPrintable(out.memo[i]);
            // The last line is left out of the loops because it is 96 wide even at 15 cpi, where
            // the box itself is 119.
            EXPECT_EQ(out.file.last().size(), 96);
        }
    }
}

TEST(SlipSummary, CpfLabelsFollowTheAmounts)
{
    TextSlipState s = slipState(12);
    s.emp.nettWage = m("1000");
    s.emp.grossWage = m("1000");
    const SlipLines out = WriteSummaryBox(s, {});
    // No CPF wage and neither CPF nor levy: label and values blank.
    EXPECT_EQ(out.file[4], QStringLiteral("|") + QString(43, u' ') + QStringLiteral("|          |            |           ")
                               + QStringLiteral(" |             |"));
    EXPECT_EQ(out.file[5], out.file[4]);
    s.emp.totalCpf = m("370");
    s.emp.cpfWage = m("1000");
    const SlipLines withCpf = WriteSummaryBox(s, {});
    EXPECT_EQ(withCpf.file[4], QStringLiteral("|") + QString(43, u' ') + QStringLiteral("|CPF-WAGE  |     1000.00|           ")
                                   + QStringLiteral(" |             |"));
    EXPECT_EQ(withCpf.file[5], QStringLiteral("|") + QString(43, u' ') + QStringLiteral("|CPF / FWL |      370.00|           ")
                                   + QStringLiteral(" |             |"));
}

TEST(SlipSummary, PercentageSplitOverTwoAccounts)
{
    TextSlipState s = slipState(12);
    s.emp.bankAmount = m("100");
    // The fifth value is the percentage and the sixth the fixed amount. With no fixed amounts, 60
    // and 40 percent of a bank amount of 100 give the two sums directly.
    s.banks = {SlipBankAccount{QStringLiteral("7171"), QStringLiteral("001"), QStringLiteral("111"), QString(), m("60"), Money()},
               SlipBankAccount{QStringLiteral("7339"), QStringLiteral("002"), QStringLiteral("222"), QStringLiteral("E001"),
                               m("40"), Money()}};
    EXPECT_EQ(BankAccountAmount(s, 0), m("60"));
    EXPECT_EQ(BankAccountAmount(s, 1), m("40"));
    s.choices.printBankAmount = true;
    EXPECT_EQ(SummaryLeftText(s, 43, 1), QStringLiteral("BANK:7171001 AC#:111") + QString(18, u' ') + QStringLiteral("60.00"));
    EXPECT_EQ(SummaryLeftText(s, 43, 2), QStringLiteral("BANK:7339002 AC#:222") + QString(18, u' ') + QStringLiteral("40.00"));

    // Shares that do not add up: the main account takes the remainder.
    s.banks[0].percent = m("33.333");
    EXPECT_EQ(BankAccountAmount(s, 0), m("33.33"));
    // The second account still says 40 percent, but it receives 100.00 less the rounded 33.33.
    // Working from the rounded figure keeps the two printed amounts equal to the bank amount.
    EXPECT_EQ(BankAccountAmount(s, 1), m("66.67"));

    // Fixed amounts above the bank amount warn and still print.
    s.banks[0].amount = m("150");
    QStringList warnings;
    // The percentage of 33.333 is still set on this account, so the result also shows that a fixed
    // amount takes precedence over it. The warnings list is optional, and the earlier calls leave
    // it out.
    EXPECT_EQ(BankAccountAmount(s, 0, &warnings), m("150"));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Employee #E001 Fixed Amount cannot greater than nettwage !")});
}

TEST(SlipSummary, ChequeNumbers)
{
    TextSlipState s = slipState(12);
    // Zero entries are skipped without leaving a stray comma. If nothing else remains, the label
    // goes too and the text is empty.
    s.chequeNumbers = {m("0"), m("1234"), m("5678")};
    EXPECT_EQ(ChequeNumbersText(s), QStringLiteral("Cheque# : 1234,5678"));
    s.chequeNumbers = {m("0")};
    EXPECT_EQ(ChequeNumbersText(s), QString());

    s.chequeNumbers = {m("1234"), m("5678")};
    s.emp.chequeAmount = m("1500");
    s.choices.printBankAmount = true;
    EXPECT_EQ(SummaryLeftText(s, 43, 4), slipLeft(QStringLiteral("CHEQUE: 1,500.00         Cheque# : 1234,5678"), 43));
}

TEST(SlipSummary, RemovedLinesKeepTheCopyFramed)
{
    TextSlipState s = slipState(12);
    s.ePayslip = true;
    s.choices.removeLines = true;
    const SlipLines out = WriteSummaryBox(s, {});
    for (const QString& l : out.file)
        EXPECT_FALSE(l.contains(u'|') || l.contains(u'+')) << qPrintable(l);
    EXPECT_TRUE(out.memo[0].startsWith(u'|'));
    EXPECT_TRUE(out.memo[1].startsWith(QStringLiteral("+---")));
    // The full rule is searched for anywhere in the copy, so this check does not depend on how
    // many lines come before it.
    EXPECT_TRUE(out.memo.contains(QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+")));
}

TEST(SlipSummary, PasswordFooterOnlyInTheFile)
{
    TextSlipState s = slipState(12);
    s.ePayslip = true;
    s.choices.printEPassword = true;
    s.emp.ePass = QStringLiteral("567D05Mar1990");
    const SlipLines out = WriteSummaryBox(s, {});
    EXPECT_TRUE(out.file.join(u'\n').contains(QStringLiteral("Payslip Password :567D05Mar1990")));
    // The value itself is searched for, not its label, so the copy fails even if the password
    // turned up there under another heading.
    EXPECT_FALSE(out.memo.join(u'\n').contains(QStringLiteral("567D05Mar1990")));
}

TEST(SlipSections, MedicalProration)
{
    struct Case { const char* code; double fraction; const char* want; };
    // Code C rounds to whole units, so 500 x 0.251 = 125.5 becomes 126. S and D give 166.65, T
    // keeps a third decimal with 166.675, and X is not prorated at all.
    const Case cases[] = {
        {"C", 0.25, "125"}, {"C", 0.251, "126"}, {"S", 0.3333, "166.65"}, {"D", 0.3333, "166.65"},
        {"T", 0.33335, "166.675"}, {"S", 1.0, "500"}, {"X", 0.5, "500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::ProrateMedicalMaximum(m("500"), c.fraction, QString::fromLatin1(c.code)), m(c.want))
            << c.code << " " << c.fraction;
}

TEST(SlipSections, ClaimAndLeaveLines)
{
    // The balance is the limit less the amount claimed and may go negative: 500 - 620 = -120. The
    // first claim is at index 1 because another line precedes it.
    const QStringList claims = BuildClaimSection({SlipClaimLine{QStringLiteral("OUTPATIENT"), m("500"), m("620"), false},
                                                  SlipClaimLine{QStringLiteral("DENTAL"), Money(), Money(), true}});
    expectWidths(claims, 96);
    EXPECT_EQ(claims[1], QStringLiteral("|OUTPATIENT") + QString(33, u' ')
                             + QStringLiteral("|          | ") + QStringLiteral("     500.00|     620.00 |    -120.00  |"));
    // The claim and leave builders take no slip state, so their lines are 96 wide whatever the
    // pitch. The figures agree as 2 + 14 - 3.5 = 12.5, but only the width is checked here.
    expectWidths(BuildLeaveSection(SlipLeaveLine{m("2"), m("14"), m("3.5"), Money(), m("12.5")}), 96);
    SlipPlombLeave p;
    // This cell is handed over as finished text, already padded, while the leave figures left at
    // their defaults print as 0.00.
    p.employerCpfCell = QStringLiteral("       370.00");
    const QStringList plomb = BuildPlombLeaveLines(p);
    ASSERT_EQ(plomb.size(), 7);
    expectWidths(plomb, 96);
    EXPECT_TRUE(plomb[0].startsWith(QStringLiteral("|Unpaid Leave    :    0.00 Days | ")));
}

TEST(SlipRun, SeparatorLinesAlternateAndRestart)
{
    TextSlipChoices c;
    c.printer = SlipPrinter::Epson12;
    c.payslipGap = 9;
    const common::CustomerProfile cu;
    // The gap state carries the alternation from one payslip to the next, so one object has to
    // serve the whole run.
    SlipGapState g;
    g.toggle = true;
    QList<int> counts;
    for (int i = 0; i < 20; ++i)
        counts << PayslipGapLineCount(c, Variants::of(cu), g, 0);
    // The lines alternate between 9 and 10 up to the fifteenth call. The sixteenth gives 9 where
    // 10 was due, and the seventeenth starts the pattern again with 9.
    const QList<int> want{9, 10, 9, 10, 9, 10, 9, 10, 9, 10, 9, 10, 9, 10, 9, 9, 9, 10, 9, 10};
    EXPECT_EQ(counts, want);

    c.payslipGap = 3;
    // A gap of 3 does not alternate, even though the state passed in is in the middle of a
    // sequence.
    EXPECT_EQ(PayslipGapLineCount(c, Variants::of(cu), g, 0), 3);

    // Two payslips a page on the graphical printer.
    c.printer = SlipPrinter::Graphical;
    c.payslipCtrlSize = 17;
    SlipGapState gg;
    gg.toggle = false;
    EXPECT_EQ(PayslipGapLineCount(c, Variants::of(cu), gg, 0), 1);
    // The short and the long gap together make 17, the same as the payslip control size, so a pair
    // of slips always advances by the same amount here.
    EXPECT_EQ(PayslipGapLineCount(c, Variants::of(cu), gg, 0), 16);
    EXPECT_EQ(PayslipGapLineCount(c, Variants::of(cu), gg, 0), 1);
    // A last argument other than zero replaces the computed gap: the alternation would have given
    // 16 at this point.
    EXPECT_EQ(PayslipGapLineCount(c, Variants::of(cu), gg, 5), 5);
}

TEST(SlipRun, DetailCapacity)
{
    common::CustomerProfile cu;
    TextSlipChoices c;
    c.controlSize = 17;
    c.payslipCtrlSize = 17;
    c.customFormat = true;
    cu = common::CustomerProfile({.customerId = QStringLiteral("PAYSLIP_FMT1")});
    EXPECT_EQ(SlipDetailCapacity(c, Variants::of(cu), QString()), 11);
    // The approval line costs one detail row, from 11 to 10. The flag stays on for the remaining
    // checks in this test.
    c.printApproval = true;
    EXPECT_EQ(SlipDetailCapacity(c, Variants::of(cu), QString()), 10);
    cu = common::CustomerProfile({.customerId = QStringLiteral("PAYSLIP_PLOMB")});
    // A result below 1 is not used, since a page without detail rows could not hold anything; the
    // capacity stays at 12.
    EXPECT_EQ(SlipDetailCapacity(c, Variants::of(cu), QString()), 12);   // 12 - 11 - 1 is below 1
    cu = common::CustomerProfile();
    c.controlSize = c.payslipCtrlSize = 29;
    EXPECT_EQ(SlipDetailCapacity(c, Variants::of(cu), QStringLiteral("ZJK")), 19);
    cu = common::CustomerProfile({.customId6 = QStringLiteral("PAYSLIP_GAP"), .customId6Value = QStringLiteral("3")});
    EXPECT_EQ(SlipDetailCapacity(c, Variants::of(cu), QString()), 25);
}

TEST(SlipRun, CycleSets)
{
    TextSlipChoices c;
    c.payPeriod = SlipPayPeriod::MidAndEndMonth;
    c.bonus = true;
    // The week flags count from 0, so index 1 is the second week and yields the code "2".
    c.weeks[1] = true;
    EXPECT_EQ(SlipCycleSet(c), (QStringList{QStringLiteral("E"), QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("2")}));
    c.payPeriod = SlipPayPeriod::AllRun;
    // AllRun overrides the bonus and week flags, which are still set. Its empty list therefore
    // does not mean that nothing was chosen.
    EXPECT_TRUE(SlipCycleSet(c).isEmpty());
    EXPECT_EQ(EPayslipCycleCode(SlipPayPeriod::SecondClaim), QStringLiteral("D"));
    // The cycle code of an electronic payslip differs from the cycle set above: week 2 is "E" here
    // and "2" there.
    EXPECT_EQ(EPayslipCycleCode(SlipPayPeriod::Week2), QStringLiteral("E"));
}

TEST(SlipSummary, ForeignCurrencySummary)
{
    for (int pitch : {12, 15}) {
        TextSlipState s = slipState(pitch);
        s.choices.printOvertimePeriod = true;
        // The overtime period has dates of its own and may begin before the pay period, here on 21
        // October for a November slip.
        s.otStart = QDate(2026, 10, 21);
        s.otEnd = QDate(2026, 11, 20);
        s.emp.nettWage = m("2400");
        // The transfers arrive as finished text, so the summary only places them: 1000.00 at
        // 0.7500 is already given as 750.00.
        const QList<SlipBankTransfer> transfers{
            {QStringLiteral("Bank:DBS AC#:111"), QStringLiteral("SGD    1000.00"), QStringLiteral("0.7500"), QStringLiteral("USD   750.00")},
            {QStringLiteral("Bank:OCBC AC#:222"), QStringLiteral("SGD    1400.00"), QStringLiteral("1.0000"), QStringLiteral("SGD  1400.00")},
            {QStringLiteral("Bank:UOB AC#:333"), QStringLiteral("SGD       0.00"), QStringLiteral("1.0000"), QStringLiteral("SGD     0.00")}};
        const QStringList out = WriteForeignPaySummary(s, transfers);
        ASSERT_EQ(out.size(), 11);
        const int w = pitch == 15 ? 119 : 96;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(out[i].size(), w) << pitch << " " << i << " " << qPrintable(out[i]);
        // The closing blank line keeps 96 columns at both pitches, which is why the loop above
        // stops before it.
        EXPECT_EQ(out[10], QString(96, u' '));
        EXPECT_TRUE(out[3].contains(QStringLiteral("SGD2400.00|"))) << qPrintable(out[3]);
        EXPECT_TRUE(out[5].startsWith(QStringLiteral("|Bank:DBS AC#:111 "))) << qPrintable(out[5]);
        EXPECT_TRUE(out[6].startsWith(QStringLiteral("|Bank:OCBC AC#:222 ")));
        EXPECT_FALSE(out.join(u'\n').contains(QStringLiteral("UOB")));   // only the first two transfers
        // The overtime line sits one line lower at 15 cpi than at 12 cpi.
        const QString otLine = pitch == 15 ? out[8] : out[7];
        EXPECT_TRUE(otLine.startsWith(QStringLiteral("|OVERTIME PERIOD: 21/OCT/2026 TO "))) << qPrintable(otLine);
    }
}
