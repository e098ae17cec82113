// The line builder's texts and account segments, the employer CPF split by
// pay item, the payment lines and head counts after the employees, and the
// detailed journal's account expansion.

#include "journal/account_expansion.h"
#include "journal/account_segments.h"
#include "journal/builder_rules.h"
#include "journal/generic_poster.h"
#include "journal/employer_cpf.h"
#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "journal/journal_run.h"
#include "journal/line_builder.h"
#include "journal/line_store.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/cpf_limits.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/tables.h"
#include "platform/db/schema.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

#include <algorithm>

// Lists of texts show as text in the messages.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" | ")).toStdString(); }

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

// Fixed inputs and literal texts, so no database or setup rows are needed. Pay type, cost centre,
// account and period together decide which text a line gets, and an empty string is the answer for
// combinations that have none. The rows with an empty expectation therefore guard a rule just as
// the others do.
TEST(JournalLineTexts, PayDateAndPeriodRangeTexts)
{
    struct Case {
        const char* type;
        const char* costCentre;
        const char* account;
        const char* period;
        const char* expected;
    };
    // For PT a blank cost centre means the 13th of the month before up to the 12th of the period's
    // month, so 202401 reaches back to 13 Dec. With cost centre 1054 it is the calendar month, and
    // 202402 ends on the 29th because 2024 is a leap year. FT goes by the account instead:
    // 99002020 and 30001020 give the 13-to-12 range, even with cost centre 1054, while 30001025
    // gives nothing. An unknown type such as XX gets no text, whatever its account.
    const Case ranges[] = {
        {"PT", "", "", "202406", "13 May - 12 Jun"},
        {"PT", "1054", "", "202406", "01 Jun - 30 Jun"},
        {"PT", "", "", "202401", "13 Dec - 12 Jan"},
        {"PT", "1054", "", "202402", "01 Feb - 29 Feb"},
        {"FT", "1054", "99002020", "202406", "13 May - 12 Jun"},
        {"FT", "", "30001020", "202406", "13 May - 12 Jun"},
        {"FT", "", "30001025", "202406", ""},
        {"XX", "", "99002020", "202406", ""},
    };
    // The failure message leaves out the account, so the two FT rows with a blank cost centre
    // print the same label. They are told apart by the expected text, which is a range for
    // 30001020 and empty for 30001025.
    for (const Case& c : ranges)
        EXPECT_EQ(PeriodRangeText(QString::fromLatin1(c.type), QString::fromLatin1(c.costCentre),
                                  QString::fromLatin1(c.account), QString::fromLatin1(c.period)),
                  QString::fromLatin1(c.expected))
            << c.type << " " << c.costCentre << " " << c.period;

    // The fallback pay date. PayDateText takes it last, after an optional date of the employee's
    // own, and the pair of calls on account 30001025 shows which of the two is printed.
    const QDate payDate(2024, 6, 30);
    // The FT text names the month before the period: 202401 gives December 2023, so the year has
    // to roll back with the month. The code A048 brings the text out, and the next call with A049
    // and otherwise equal arguments gets none.
    EXPECT_EQ(PayDateText("FT", "", "A048", "202401", std::nullopt, QDate(2024, 1, 31)), QStringLiteral("For Dec 2023"));
    EXPECT_EQ(PayDateText("FT", "", "A049", "202401", std::nullopt, QDate(2024, 1, 31)), QString());
    // The two blanks after "on" belong to the text. With no date of its own the line prints the
    // fallback, 30 Jun 2024.
    EXPECT_EQ(PayDateText("PT", "30001025", "", "202406", std::nullopt, payDate), QStringLiteral("Pay Date on  30 Jun 2024"));
    // A date passed in the optional argument wins over the fallback: 25 Jun is printed although 30
    // Jun is passed as well.
    EXPECT_EQ(PayDateText("PT", "30001025", "", "202406", QDate(2024, 6, 25), payDate), QStringLiteral("Pay Date on  25 Jun 2024"));
    // The account decides before the dates do. On 30001020 there is no pay-date text even though
    // both dates are present.
    EXPECT_EQ(PayDateText("PT", "30001020", "", "202406", QDate(2024, 6, 25), payDate), QString());
}

TEST(JournalLineTexts, TemplateDescriptionKeepsPrintableTextWithoutDoubleOrTrailingDashes)
{
    // Two rules in one value: the double dash in the middle shrinks to one, and the single dash at
    // the end disappears.
    EXPECT_EQ(CleanTemplateDescription(QStringLiteral("Salary--June-")), QStringLiteral("Salary-June"));
    // Characters outside the printable set that is kept are dropped without a blank in their
    // place, which is why the tab and the braces leave "Payrun" as one word. The semicolon and the
    // tilde go the same way, while brackets, slash, digits and the per cent sign stay.
    EXPECT_EQ(CleanTemplateDescription(QStringLiteral("Pay\t{run}; 06/2024 (SG) ~50%")), QStringLiteral("Payrun 06/2024 (SG) 50%"));
    // Dashes are replaced in a single pass. The first two of the three become one, the third
    // follows unchanged, and the resulting pair is not looked at again. A loop that repeats until
    // no pair is left would return "A-B" and fail here.
    EXPECT_EQ(CleanTemplateDescription(QStringLiteral("A---B")), QStringLiteral("A--B"));
}

// Runs the segment rules on a setup filled in memory, with no database. SetUp leaves one complete
// input in `base`; a test copies it and changes the fields it is about. The log is a member so
// that a test can check the messages of several calls together, in the order they were raised.
class AccountSegmentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // N1CLAIM names the sub-ledger type that selects the rule for a department code, and
        // MAPCODE is the value a rule may place in a segment. The four codes cover Customer, GL
        // and Project, which have a rule, and Asset, which ends in an error. N2CLAIM matters for
        // the project code, where it supplies the project P77.
        setup.addCode("DEP", "D01", {{"N1CLAIM", "Customer"}, {"MAPCODE", "M01"}});
        setup.addCode("DEP", "D02", {{"N1CLAIM", "GL"}, {"MAPCODE", "M02"}});
        setup.addCode("DEP", "D03", {{"N1CLAIM", "Project"}, {"N2CLAIM", "P77"}, {"MAPCODE", "M03"}});
        setup.addCode("DEP", "D04", {{"N1CLAIM", "Asset"}, {"MAPCODE", "M04"}});
        // Must be the category the codes above were added under, since the lookup goes by category
        // and code. With another one the rows would not be found and the calls would log errors.
        base.category = "DEP";
        base.period = "202406";
        base.lineDesc = "Basic Pay";
        base.empNo = "1001";
        base.empName = "TAN AH KOW";
        base.department = "FIN";
        base.empCode = "E7";
        base.account = "6100";
        base.side = "D";
        base.profitLoss = true;
        // Six positions, counted from zero in the result. The second and third are left blank on
        // purpose: when they are filled they override positions 2 and 5 of the result, which would
        // hide what the sub-ledger rules do. A separate test fills them.
        base.accountRow.segments = {"S1", "", "", "", "S5", "S6"};
        base.accountRow.documentType = "Vendor";
    }
    GlSetup setup;
    LineStore log;
    SegmentInput base;
};

// Runs the choice of segments through sub-ledger type, consolidation, kind of account, line
// control and side. In each row char1 is the six segments joined without a separator, so {"S1",
// "", "", "", "S5", ""} gives "S1S5"; a change to a segment has to be made in both columns.
TEST_F(AccountSegmentsTest, SubLedgerTypesAndLineControlsMakeTheSegments)
{
    struct Case {
        const char* code;
        bool consolidated, profitLoss;
        const char* control;
        const char* side;
        QStringList segments;
        const char* char1;
        const char* char2;
        const char* description;
        const char* account;
        const char* separate;
    };
    // Reading aids for the rows. The description starts with the period as YYMM, then JPN01, or
    // SAL when consolidated. "W" plus EMPCODE E7 gives the segment WE7, while "W" plus the
    // employee number gives the W1001 in the text. The project row books on its project, so the
    // account turns from 6100 into P77. The LOAN credit on a balance-sheet account becomes
    // 6100WE7, and there char2 comes from the account's document type, "Vendor" shortened to
    // "Vend", not from the code's "Customer".
    const Case cases[] = {
        {"D01", false, true, "", "D", {"S1", "", "", "", "S5", ""}, "S1S5", "Cust", "2406-JPN01-Basic Pay D01", "6100", ""},
        {"D01", true, true, "", "D", {"S1", "", "", "", "S5", ""}, "S1S5", "Cust", "2406-SAL-Basic Pay D01", "6100", ""},
        {"D02", false, true, "ZOLT", "D", {"", "", "M02", "", "WE7", ""}, "M02WE7", "Ledger",
         "2406-JPN01-Basic Pay-TAN AH KOW- W1001 FIN", "6100", ""},
        {"D02", false, true, "FROLIN", "D", {"", "", "M02", "", "", "M02"}, "M02M02", "Ledger", "2406-JPN01-Basic Pay D02", "6100", ""},
        {"D03", false, true, "OT", "D", {"", "6100", "M03", "P77", "S5", "WE7"}, "6100M03P77S5WE7", "Project",
         "2406-JPN01-Basic Pay-W1001 FIN", "P77", ""},
        {"D01", false, false, "LOAN", "C", {"6100", "", "", "", "S5", "WE7"}, "6100S5WE7", "Vend",
         "2406-JPN01-Basic Pay-W1001-TAN AH KOW FIN", "6100WE7", ""},
        {"D01", false, false, "", "D", {"S1", "", "M01", "", "S5", "S6"}, "S1M01S5S6", "Vend", "2406-JPN01-Basic Pay", "6100", ""},
        {"D01", false, true, "Y", "D", {"S1", "", "", "", "S5", ""}, "S1S5", "Cust", "2406-JPN01-Basic Pay-W1001 FIN", "6100", "Y"},
    };
    // The input is a fresh copy on each pass, so nothing a row sets can leak into the next. The
    // log, by contrast, is shared over the whole loop and checked once after it.
    for (const Case& c : cases) {
        SegmentInput in = base;
        in.code = QString::fromLatin1(c.code);
        in.consolidated = c.consolidated;
        in.profitLoss = c.profitLoss;
        in.lineControl = QString::fromLatin1(c.control);
        in.side = QString::fromLatin1(c.side);
        const AccountSegments s = BuildAccountSegments(setup, in, log);
        SCOPED_TRACE(std::string(c.code) + " " + c.control + " " + c.side);
        EXPECT_EQ(QStringList(s.segments.begin(), s.segments.end()), c.segments);
        EXPECT_EQ(s.char1, QString::fromLatin1(c.char1));
        EXPECT_EQ(s.char2, QString::fromLatin1(c.char2));
        EXPECT_EQ(s.description, QString::fromLatin1(c.description));
        EXPECT_EQ(s.account, QString::fromLatin1(c.account));
        EXPECT_EQ(s.separateFlag, QString::fromLatin1(c.separate));
    }
    // The sub-ledger types used above have a rule and their codes exist, so not one message may
    // have been raised by any row. The messages are joined into the failure text to show what was
    // missing.
    EXPECT_TRUE(log.errors().isEmpty()) << log.errors().join(QLatin1Char('|')).toStdString();
}

// Covers the override by the account row and the two lookup failures. A failure is logged and a
// result still comes back, so a caller has to look at the log to learn that the segments are
// incomplete.
TEST_F(AccountSegmentsTest, AccountSegmentsTwoAndThreeHaveTheLastWordAndMissingRowsAreLogged)
{
    SegmentInput in = base;
    in.code = "D02";
    // The second and third account segments, X2 and X3, land at index 2 and index 5 of the result.
    // The shift in position is the rule itself: position 2 is where a GL-type code otherwise puts
    // its map code, as the ZOLT and FROLIN rows above show with M02.
    in.accountRow.segments = {"", "X2", "X3", "", "", ""};
    const AccountSegments s = BuildAccountSegments(setup, in, log);
    EXPECT_EQ(s.segments[2], QStringLiteral("X2"));
    EXPECT_EQ(s.segments[5], QStringLiteral("X3"));

    // A code without a row leaves char1 empty although X2 and X3 are still in the account row, so
    // the override is not reached. The description is built all the same and ends in the unknown
    // code, which helps in finding the line.
    in.code = "D99";
    const AccountSegments missing = BuildAccountSegments(setup, in, log);
    EXPECT_TRUE(missing.char1.isEmpty());
    EXPECT_EQ(missing.description, QStringLiteral("2406-JPN01-Basic Pay D99"));
    // The result is ignored here; the call is made for its message. Asset is a type with no rule,
    // which is reported differently from a missing code. The earlier D02 call adds nothing, so
    // exactly these two messages remain, in call order.
    in.code = "D04";
    BuildAccountSegments(setup, in, log);
    EXPECT_EQ(log.errors(), (QStringList{QStringLiteral("Unable to locate Department Code!D99"),
                                         QStringLiteral("Code : D04 Unable to locate SubAccount! Type: Asset")}));
}

// AgeInYearsAt counts whole calendar months, divides by twelve and keeps two decimals: 13 months
// are 1.08 and 25 are 2.08. EmployerCpfCategory then reads that figure for permanent residents, so
// the two functions must agree on the rounding at the year limits.
TEST(EmployerCpfCategories, ClassesAndYearsSinceApproval)
{
    // Months before April 2026: 12, 13, 24, 25.
    EXPECT_EQ(AgeInYearsAt(QDate(2025, 4, 30), 2026, 4), m("1.00"));
    // The day of the month has no influence. 30 April 2025 above still counts as a full 12 months
    // and 1 March 2025 as 13, although the days are at opposite ends of their months.
    EXPECT_EQ(AgeInYearsAt(QDate(2025, 3, 1), 2026, 4), m("1.08"));
    EXPECT_EQ(AgeInYearsAt(QDate(2024, 4, 1), 2026, 4), m("2.00"));
    EXPECT_EQ(AgeInYearsAt(QDate(2024, 3, 31), 2026, 4), m("2.08"));
    // The same function gives an age from a date of birth: October 1963 to April 2026 is 750
    // months, 62.50 years.
    EXPECT_EQ(AgeInYearsAt(QDate(1963, 10, 1), 2026, 4), m("62.50"));
    // The limits are inclusive at the top. Exactly 1.00 is still PR1 and exactly 2.00 still PR2,
    // and the first month beyond, 1.08 or 2.08, moves on. Both PR and PR_ER follow the same scale.
    const std::pair<const char*, const char*> years[] = {{"1.00", "PR1"}, {"1.08", "PR2"}, {"2.00", "PR2"}, {"2.08", "PR3"}};
    for (const auto& [y, category] : years) {
        EXPECT_EQ(EmployerCpfCategory("PR", m(y)), QString::fromLatin1(category)) << y;
        EXPECT_EQ(EmployerCpfCategory("PR_ER", m(y)), QString::fromLatin1(category)) << y;
    }
    // CLASS1 maps to "S" and the time since approval plays no part, so zero is passed. The four
    // codes of the next loop are returned as they are, and FOREIGN gets an empty category.
    EXPECT_EQ(EmployerCpfCategory("CLASS1", Money()), QStringLiteral("S"));
    for (const char* own : {"COW", "CSM", "NPE", "PEN"})
        EXPECT_EQ(EmployerCpfCategory(QString::fromLatin1(own), Money()), QString::fromLatin1(own));
    EXPECT_EQ(EmployerCpfCategory("FOREIGN", Money()), QString());
}

// The split walks through the pay items and gives each one its share at the rate, in whole
// dollars, for as long as there is room under a ceiling: the ordinary-wage ceiling less the basic
// pay for items marked "O", the additional wages paid for items marked "A". The table changes one
// limit at a time so that a failing row points at one rule.
TEST(EmployerCpfByItemSplit, WholeDollarsWithinTheCeilingsLeft)
{
    const Money ceiling2015 = statutory::GetCpfLimit("201506", "OWLIMIT");
    const Money ceiling2026 = statutory::GetCpfLimit("202612", "OWLIMIT");
    // The amounts expected below are worked out from these two ceilings. Stopping here when the
    // statutory table returns something else avoids a list of misleading differences in the cases.
    ASSERT_EQ(ceiling2015, m("5000"));
    ASSERT_EQ(ceiling2026, m("8000"));
    struct Case {
        const char* name;
        Money ceiling, basic, awPaid, running;
        std::vector<CpfWageItem> items;
        std::vector<std::pair<const char*, const char*>> expected;   // item, CPF
        const char* total;
    };
    const Money plenty = m("10000");
    // First row: 5000 less 4500 basic leaves 500, so A1 takes 300 x 17 % = 51 and A2 gets the 200
    // left, 34. ZZ has no account, yet its 400 use up the room before A1, which keeps 100 x 17 % =
    // 17. VARCPFER adds its 12.34 to the total as it stands, without a line: 17 + 12.34 = 29.34.
    // FLEXI SC is worked on 100 + 50 - 30 = 120, which is 20.40, cut to 20, and SC/IA then shows a
    // line of zero.
    const std::vector<Case> cases{
        {"the second item limited to 200.00", ceiling2015, m("4500"), {}, plenty,
         {{"A1", "O", m("300")}, {"A2", "O", m("400")}}, {{"A1", "51"}, {"A2", "34"}}, "85"},
        {"the period's own ceiling limits nothing", ceiling2026, m("4500"), {}, plenty,
         {{"A1", "O", m("300")}, {"A2", "O", m("400")}}, {{"A1", "51"}, {"A2", "68"}}, "119"},
        {"cut, not rounded", ceiling2026, m("1000"), {}, plenty, {{"A1", "O", m("99.99")}}, {{"A1", "16"}}, "16"},
        {"no room left under the ceiling", ceiling2015, m("5000"), {}, plenty, {{"A1", "O", m("300")}}, {}, "0"},
        {"an item without an account counts first", ceiling2015, m("4500"), {}, plenty,
         {{"A1", "O", m("300")}, {"ZZ", "O", m("400")}}, {{"A1", "17"}}, "17"},
        {"within the ceiling never above the line", ceiling2026, m("1000"), {}, m("40"), {{"A1", "O", m("300")}}, {{"A1", "40"}}, "40"},
        {"additional wages up to those paid", ceiling2026, m("3000"), m("500"), plenty,
         {{"B1", "A", m("300")}, {"B2", "A", m("400")}}, {{"B1", "51"}, {"B2", "34"}}, "85"},
        {"no additional wages paid", ceiling2026, m("3000"), Money(), plenty, {{"B1", "A", m("300")}}, {}, "0"},
        {"VARCPFER is kept out without a line", ceiling2026, m("3000"), {}, plenty,
         {{"A1", "O", m("100")}, {"VARCPFER", "O", m("12.34")}}, {{"A1", "17"}}, "29.34"},
        {"FLEXI SC takes SC/IA less VARAMT", ceiling2026, m("3000"), {}, plenty,
         {{"FLEXI SC", "O", m("100")}, {"SC/IA", "O", m("50")}, {"VARAMT", "", m("30")}},
         {{"FLEXI SC", "20"}, {"SC/IA", "0"}}, "20"},
        {"FLEXI SC below zero is not posted", ceiling2026, m("3000"), {}, plenty,
         {{"FLEXI SC", "O", m("10")}, {"VARAMT", "", m("30")}}, {}, "0"},
    };
    for (const Case& c : cases) {
        EmployerCpfByItemInput in;
        in.ratePercent = m("17");
        in.owCeiling = c.ceiling;
        in.awPaid = c.awPaid;
        in.basic = c.basic;
        // Any amount other than zero opens the split, and its size is no limit: with 1 here the
        // cases still come to totals such as 119. The upper bound on a line is runningAmount,
        // which turns 51 into 40 in the row named "never above the line".
        in.totalCpf = m("1");
        in.runningAmount = c.running;
        in.items = c.items;
        // The kinds match the items: "1" for the ordinary ones, "3" for the additional ones. "b1"
        // is in lower case on purpose, because the item B1 has to find its account whatever the
        // case. ZZ and VARCPFER are missing here, which is what their rows test.
        in.accounts = {{"A1", "1", "6101"}, {"A2", "1", "6102"}, {"b1", "3", "6103"}, {"B2", "3", "6104"},
                       {"FLEXI SC", "1", "6105"}, {"SC/IA", "1", "6106"}};
        const EmployerCpfByItem r = SplitEmployerCpfByItem(in);
        SCOPED_TRACE(c.name);
        // Has to stop the test, since the loop below reads the expected list by the index of the
        // result. A longer result would otherwise read past its end.
        ASSERT_EQ(r.lines.size(), c.expected.size());
        for (size_t i = 0; i < r.lines.size(); ++i) {
            EXPECT_EQ(r.lines[i].item, QString::fromLatin1(c.expected[i].first));
            EXPECT_EQ(r.lines[i].cpf, m(c.expected[i].second));
        }
        EXPECT_EQ(r.total, m(c.total));
    }
    // Nothing without total CPF.
    EmployerCpfByItemInput none;
    // totalCpf is left at its default of zero here, and that is the point of this input: an item,
    // a rate, a ceiling and an account are present and still neither a line nor a total comes out.
    none.ratePercent = m("17");
    none.owCeiling = ceiling2026;
    none.items = {{"A1", "O", m("300")}};
    none.accounts = {{"A1", "1", "6101"}};
    EXPECT_TRUE(SplitEmployerCpfByItem(none).lines.empty());
    EXPECT_EQ(SplitEmployerCpfByItem(none).total, Money());
}

// Three ways to share employer CPF, tested on plain numbers. They differ in rounding: the overtime
// share and a prorated amount are cut to whole dollars, while a bonus item's share at the rate is
// rounded to the nearest dollar. What the shares leave over goes back to the ordinary account, so
// the parts add up to the amount passed in.
TEST(EmployerCpfShares, OvertimeAndBonusRunShares)
{
    // Writes a part as account/pay item/amount. A blank field leaves two slashes next to each
    // other, so "6100//142.00" is a part without a pay item and "//28.00" one without an account
    // either.
    auto parts = [](const std::vector<CpfPart>& ps) {
        QStringList out;
        for (const CpfPart& p : ps)
            out << p.account + QLatin1Char('/') + p.payItem + QLatin1Char('/') + p.amount.toString();
        return out;
    };
    // 500 of overtime in a CPF wage of 3,000: 28.33 of 170.00, cut to 28.
    EXPECT_EQ(parts(OvertimeCpfSplit(m("170"), m("500"), m("3000"), "6100", "6300")),
              (QStringList{"6100//142.00", "6300//28.00"}));
    // Without overtime there is one part, not a second one of zero.
    EXPECT_EQ(parts(OvertimeCpfSplit(m("170"), Money(), m("3000"), "6100", "6300")), QStringList{"6100//170.00"});
    // A negative amount is split like its positive twin. -28.33 becomes -28, cut toward zero;
    // rounding down would give -29 and leave -141 for the ordinary account.
    EXPECT_EQ(parts(OvertimeCpfSplit(m("-170"), m("500"), m("3000"), "6100", "6300")),
              (QStringList{"6100//-142.00", "6300//-28.00"}));
    // A blank overtime account does not cancel the split. The 28.00 still come out as a part of
    // their own, so that the missing account can be reported with its amount and is not hidden in
    // the ordinary line.
    EXPECT_EQ(parts(OvertimeCpfSplit(m("170"), m("500"), m("3000"), "6100", "")), (QStringList{"6100//142.00", "//28.00"}));

    // 333.33 x 60 % is 199.998, cut to 199. At 100 % the amount passes through unchanged and keeps
    // its cents, as the next check shows, so full and partial allocations do not round alike.
    EXPECT_EQ(ProratedCpf(m("333.33"), m("60")), m("199"));
    EXPECT_EQ(ProratedCpf(m("333.33"), m("100")), m("333.33"));

    BonusCpfInput in;
    in.amount = m("500");
    in.ratePercent = m("10");
    in.account = "6100";
    // Rows hold pay item, kind and account. B3 is of kind "1" and gets no part in the results
    // below although 900 were paid on it, because the split takes the rows of kind "2".
    in.rows = {{"B1", "2", "6401"}, {"B2", "2", "6402"}, {"B3", "1", "6403"}, {"BONUSY", "2", "6409"}};
    in.itemTotals = {{"B1", m("600")}, {"B2", m("700")}, {"B3", m("900")}};
    // 100 of bonus CPF: 60 on the first item, the 40 left on the second.
    in.bonusCpf = m("100");
    // At 10 % the items would take 60 and 70, but the bonus CPF of 100 is used up in row order, so
    // B2 ends with 40. The 400.00 on 6100 are the amount of 500 less the bonus CPF.
    EXPECT_EQ(parts(BonusLineCpfSplit(in)), (QStringList{"6401/B1/60.00", "6402/B2/40.00", "6100//400.00"}));
    // 200: 60 and 70, the 70 left on the last item's account (no BONUSY paid).
    in.bonusCpf = m("200");
    // Now both items are served in full and 70 of the 200 remain. They become a further part on
    // the last item's account, so 6402 appears twice; the equal figures are a coincidence of these
    // numbers.
    EXPECT_EQ(parts(BonusLineCpfSplit(in)), (QStringList{"6401/B1/60.00", "6402/B2/70.00", "6402/B2/70.00", "6100//300.00"}));
    // ... or on BONUSY's account when it was paid; 4.5 at 10 % is 0.45, 0 dollars; 5 is 1.
    in.itemTotals = {{"B1", m("600")}, {"B2", m("5")}, {"BONUSY", m("4.5")}};
    // B2 is 5 x 10 % = 0.50 and rounds up to 1, BONUSY is 0.45 and rounds to 0 but keeps its part.
    // The rest, 200 - 60 - 1 - 0 = 139, follows as a second BONUSY part, and 6100 holds 500 - 200
    // = 300.
    EXPECT_EQ(parts(BonusLineCpfSplit(in)), (QStringList{"6401/B1/60.00", "6402/B2/1.00", "6409/BONUSY/0.00", "6409/BONUSY/139.00", "6100//300.00"}));
}

// In this layout the bonus share is one part in proportion to the whole, not one part for each
// bonus item. The pay item on it is the first row that was paid, here B1, and the tag BOCPF goes
// on both parts, the rest included.
TEST(EmployerCpfShares, BonusLineShareOnTheBonusCpfAccountOfTheFirstBonusItemPaid)
{
    BonusCpfInput in;
    in.amount = m("170");
    in.totalCpf = m("500");
    in.bonusCpf = m("333.33");
    in.ratePercent = m("10");
    in.account = "6100";
    in.rows = {{"B0", "2", "6400"}, {"B1", "2", "6401"}, {"B2", "2", "6402"}};
    in.itemTotals = {{"B1", m("600")}, {"B2", m("700")}};
    in.shareOnBonusLine = true;
    struct Case {
        const char* name;
        const char* bonusLineAccount;
        bool grant;
        QStringList parts;
    };
    // 333.33 x 170 / 500 = 113.33, cut to 113; B0 was not paid.
    const Case cases[] = {
        {"the header line BC's account", "6450", false, {"6450/B1/BOCPF/113.00", "6100//BOCPF/57.00"}},
        {"without it the item's own", "", false, {"6401/B1/BOCPF/113.00", "6100//BOCPF/57.00"}},
        {"category GRANT keeps the account", "6450", true, {"6100/B1/BOCPF/113.00", "6100//BOCPF/57.00"}},
    };
    // The same input object is used for the three rows, so the two fields that vary are set on
    // each pass. GRANT wins over the header account: 6450 is given in the last row as well and
    // 6100 is used. In each row 113 + 57 make up the 170 passed in.
    for (const Case& c : cases) {
        in.bonusLineAccount = QLatin1String(c.bonusLineAccount);
        in.grantCategory = c.grant;
        QStringList out;
        for (const CpfPart& p : BonusLineCpfSplit(in))
            out << p.account + QLatin1Char('/') + p.payItem + QLatin1Char('/') + p.lineTag + QLatin1Char('/') + p.amount.toString();
        EXPECT_EQ(out, c.parts) << c.name;
    }
    // Without the layout the bonus items take the bonus CPF at the rate.
    in.shareOnBonusLine = false;
    in.bonusCpf = m("100");
    // With the layout off, the first part is back to the item's own rate share, 600 x 10 % = 60.
    // It stays below the bonus CPF of 100 and is therefore not limited.
    EXPECT_EQ(BonusLineCpfSplit(in).front().amount, m("60"));
}

// The CPF of a pay run is divided over that run's bonus items in proportion to what was paid on
// them. The tag separates the two kinds of share: BX for the bonus run and CN for the special run.
TEST(EmployerCpfShares, CycleSplitSharesEachPayRunsCpfOverItsBonusItems)
{
    CycleCpfInput base;
    base.amount = m("1000");
    base.totalCpf = m("1000");
    base.account = "6100";
    // The three runs add up to the 1,000 of totalCpf and amount, so the base case is an allocation
    // of 100 %. A row that changes the amount without totalCpf therefore makes a partial
    // allocation.
    base.cycleCpf = {{"E", m("599")}, {"B", m("301")}, {"S", m("100")}};
    // The second field is the run a row belongs to. X1 has "1", which is no run here, and its
    // account 6999 must not turn up in any result.
    base.rows = {{"B1", "B", "6401"}, {"B2", "B", "6402"}, {"B3", "B", "6403"}, {"S1", "S", "6501"}, {"X1", "1", "6999"}};
    // B1 also has 99 in the month's run. If those were counted with the bonus run, the proportions
    // 1 : 2 : 3 would no longer hold, so this entry checks that a run's CPF is shared by the items
    // of that run alone.
    base.cycleItems = {{"B", {{"B1", m("1000")}, {"B2", m("2000")}, {"B3", m("3000")}}}, {"S", {{"S1", m("500")}}},
                       {"E", {{"B1", m("99")}}}};
    struct Case {
        const char* name;
        int selectPeriod;
        std::function<void(CycleCpfInput&)> change;
        QStringList parts;
    };
    // The remainder goes to the last row of the run, and only if that item was paid. With B3
    // removed the base is 3,000, B1 and B2 get 100.33 and 200.67, both cut, and the dollar left
    // over is not given to B2: it stays in the ordinary 700.00.
    const std::vector<Case> cases{
        // 301 over 1,000 / 2,000 / 3,000: 50.16 and 100.33 cut, the last the 151 left.
        {"the bonus run", kBonusRun, {}, {"6401/B1/BX/50.00", "6402/B2/BX/100.00", "6403/B3/BX/151.00", "6100///699.00"}},
        {"every pay run: the special run as commission", kAllPayRuns, {},
         {"6401/B1/BX/50.00", "6402/B2/BX/100.00", "6403/B3/BX/151.00", "6501/S1/CN/100.00", "6100///599.00"}},
        {"an unpaid bonus item: no item takes the remainder, the ordinary line does", kBonusRun,
         [](CycleCpfInput& in) { in.cycleItems["B"].remove("B3"); },
         {"6401/B1/BX/100.00", "6402/B2/BX/200.00", "6100///700.00"}},
        {"the month's run has no bonus items", kEndMonth, {}, {"6100///1000.00"}},
        {"no bonus run record", kBonusRun, [](CycleCpfInput& in) { in.cycleCpf.remove("B"); }, {"6100///1000.00"}},
        {"60 % of the allocation: the shares of the prorated run CPF", kBonusRun,
         [](CycleCpfInput& in) {
             // The run's CPF is scaled by amount over totalCpf before it is shared: 180 x 600 /
             // 1,000 = 108, which over 1 : 2 : 3 gives 18, 36 and 54 and leaves 492 of the 600. In
             // the row after this one totalCpf is zero: the shares are then zero, their parts
             // remain, and there is no division by zero.
             in.amount = m("600");
             in.cycleCpf["B"] = ProratedCpf(m("301"), m("60"));   // 180
         },
         {"6401/B1/BX/18.00", "6402/B2/BX/36.00", "6403/B3/BX/54.00", "6100///492.00"}},
        {"no employer CPF on the pay record: no share", kBonusRun, [](CycleCpfInput& in) { in.totalCpf = Money(); },
         {"6401/B1/BX/0.00", "6402/B2/BX/0.00", "6403/B3/BX/0.00", "6100///1000.00"}},
    };
    for (const Case& c : cases) {
        CycleCpfInput in = base;
        in.selectPeriod = c.selectPeriod;
        // A row without a change holds an empty std::function, and calling that would throw
        // std::bad_function_call.
        if (c.change)
            c.change(in);
        QStringList out;
        Money total;
        for (const CpfPart& p : CycleCpfSplit(in)) {
            out << p.account + QLatin1Char('/') + p.payItem + QLatin1Char('/') + p.lineTag + QLatin1Char('/') + p.amount.toString();
            total += p.amount;
        }
        EXPECT_EQ(out, c.parts) << c.name;
        // Holds for each row whatever the rounding did: the parts add up to the amount. Cents and
        // dollars lost in the cuts must therefore show up in the ordinary part, or the journal
        // would not balance.
        EXPECT_EQ(total, in.amount) << c.name;
    }
}

// The simpler split into three sums, rest, bonus run and special run, when the shares are not
// broken down by item. The percentage reduces the two run shares alone; the amount is taken as
// already belonging to the allocation.
TEST(EmployerCpfShares, BonusAndSpecialRunSharesInWholeDollarsOfTheAllocation)
{
    struct Case {
        const char* name;
        const char* amount;
        bool allPayRuns;
        std::optional<const char*> bonusRun, specialRun;
        bool specialAccount;
        const char* percent;
        bool specialApart;
        const char* rest;
        const char* bonus;
        const char* special;
    };
    // With 540 and both runs at 60 %: 150.50 gives 90.30, cut to 90, and 49.99 gives 29.99, cut to
    // 29, so 540 - 119 = 421 remain. Without an account for the special run its 50 join the bonus
    // share and make 200. With specialApart off they stay in the rest: 540 - 150 = 390.
    const Case cases[] = {
        {"one pay run: no share", "340", false, "150", "50", true, "100", true, "340.00", "0.00", "0.00"},
        {"every pay run, the special run in the bonus share", "540", true, "150", "50", false, "100", true, "340.00", "200.00", "0.00"},
        {"the special run's account", "540", true, "150.50", "49.99", true, "100", true, "341.00", "150.00", "49.00"},
        {"60 % of 333.33 is 199.00", "500", true, "333.33", std::nullopt, false, "60", true, "301.00", "199.00", "0.00"},
        {"both shares at 60 %", "540", true, "150.50", "49.99", true, "60", true, "421.00", "90.00", "29.00"},
        {"the special share kept in the rest", "540", true, "150", "50", true, "100", false, "390.00", "150.00", "0.00"},
        {"no bonus record", "340", true, std::nullopt, std::nullopt, true, "100", true, "340.00", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        BonusRunCpfInput in;
        in.amount = m(c.amount);
        in.allPayRuns = c.allPayRuns;
        // A run without a pay record is left unset, which is not the same input as a record with
        // zero CPF. The optional in the table keeps that difference up to the call.
        if (c.bonusRun)
            in.bonusRun = m(*c.bonusRun);
        if (c.specialRun)
            in.specialRun = m(*c.specialRun);
        in.specialAccount = c.specialAccount;
        in.allocPercent = m(c.percent);
        in.specialApart = c.specialApart;
        const BonusRunCpfShares s = EmployerCpfForBonusShares(in);
        EXPECT_EQ(s.rest.toString() + QLatin1Char('/') + s.bonus.toString() + QLatin1Char('/') + s.special.toString(),
                  QString::fromLatin1(c.rest) + QLatin1Char('/') + QLatin1String(c.bonus) + QLatin1Char('/') + QLatin1String(c.special))
            << c.name;
    }
}

// The category that selects the GL header row can be composed of codes, and the GL ID decides
// which codes and in what order. CC1 is the allocation's cost centre, the others come from the pay
// record, and a dash joins them: DURIMP puts the company first, POLDE ends with the job level.
TEST(LineBuilderRulesTest, CustomersRebuildTheCategoryFromTheAllocationAndThePayRecord)
{
    PosterEmployee e;
    e.companyCode = QStringLiteral("C01");
    e.sectionCode = QStringLiteral("S1");
    e.categoryCode = QStringLiteral("K1");
    e.jobLevel = QStringLiteral("J2");
    const std::vector<std::pair<const char*, const char*>> cases{
        {"VRESK", "CC1-S1"}, {"DURIMP", "C01-CC1"}, {"VOR", "C01-CC1-K1"}, {"POLDE", "CC1-K1-J2"}};
    for (const auto& [glId, category] : cases)
        EXPECT_EQ(CustomerCategory(Variants::of(QString::fromLatin1(glId), {}).builder, e, QStringLiteral("CC1")),
                  std::optional<QString>(QString::fromLatin1(category)))
            << glId;
    // A GL ID without such a rule returns nothing at all, not an empty text. That tells the caller
    // to keep the category it already has.
    EXPECT_EQ(CustomerCategory(Variants::of(QStringLiteral("GT"), {}).builder, e, QStringLiteral("CC1")), std::nullopt);
}

// Drives LineBuilder directly, with a chart of accounts made by hand. post() returns the index of
// the line it booked on, which shows whether a posting merged into an existing line or opened a
// new one.
TEST(LineBuilderRulesTest, ZeroAmountsKeepTheirLineAndEachPostingIsRoundedBeforeItIsAdded)
{
    GlSetup setup;
    setup.accounts.insert(QStringLiteral("6000"), GlAccount{QStringLiteral("6000"), QStringLiteral("Salaries"), QStringLiteral("P")});
    JournalOptions o;
    o.deptOn = true;
    // Makes the employee's free text the department of the line. The posting below carries
    // department D9 as well, and the check for FT1 proves which of the two is used.
    o.foreignTextField = QStringLiteral("CHAR3");
    LineStore store;
    LineBuilder builder(LineBuilder::RulesOf(o, false, QDate(2026, 4, 30)), setup, store);
    PosterEmployee e;
    e.empCode = QStringLiteral("E1");
    e.hasMisc = true;
    e.foreignTextValue = QStringLiteral("FT1");
    // Filled by position, so the order matters: side, cost centre, account, GL line, then texts,
    // pay item, category, the allocation's cost centre and department, and last the amount, here
    // zero.
    PosterPosting p{QStringLiteral("D"), QStringLiteral("CC1"), QStringLiteral("6000"), QStringLiteral("SAL"), {},
                    QStringLiteral("Salaries"), QStringLiteral("BASIC"), QStringLiteral("NONE"), QStringLiteral("CC1"),
                    QStringLiteral("D9"), std::nullopt, Money()};
    // The zero amount makes the line; the FTFIELD column is its department.
    EXPECT_EQ(builder.post(e, p), 0);
    // The size is checked with an assertion because the next statements read the first line. A
    // builder that skipped zero amounts would leave the list empty.
    ASSERT_EQ(store.lines().size(), 1u);
    EXPECT_EQ(store.lines()[0].amount.toString(), QStringLiteral("0.00"));
    EXPECT_EQ(store.lines()[0].key.department, QStringLiteral("FT1"));
    // The third decimal is there to catch the order of rounding. Two postings of 10.004, each
    // rounded first, add up to 20.00; adding first gives 20.008 and would show 20.01. Index 0 from
    // both calls confirms that they went onto the line the zero amount had opened.
    p.amount = m("10.004");
    EXPECT_EQ(builder.post(e, p), 0);
    EXPECT_EQ(builder.post(e, p), 0);
    EXPECT_EQ(store.lines()[0].amount.toString(), QStringLiteral("20.00"));
    // A balance-sheet account takes no department from the free field.
    setup.accounts.insert(QStringLiteral("2000"), GlAccount{QStringLiteral("2000"), QStringLiteral("Payable"), QStringLiteral("B")});
    p.account = QStringLiteral("2000");
    p.side = QStringLiteral("C");
    // Another side and account make another key, so the second line is opened. It has neither the
    // free text as department nor CC1 as cost centre, because the account's type is "B" and not
    // "P".
    EXPECT_EQ(builder.post(e, p), 1);
    EXPECT_EQ(store.lines()[1].key.department, QString());
    EXPECT_EQ(store.lines()[1].key.costCentre, QString());
    EXPECT_EQ(store.lines()[1].amount.toString(), QStringLiteral("10.00"));
}

// Hand-made pay records of April 2026 for the steps after the employees.
class JournalStepsTest : public test::DbTest {
protected:
    // The base class must set up the database first, since the journal's tables are created
    // through its connection.
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
    }
    // Runs one statement with named parameters. Values that vary are bound here and not pasted
    // into the text, which also lets a date be passed as a date.
    void sql(const QString& text, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        db::Query::run(db(), text, params);
    }
    // One journal of April 2026 for the fixture's user. The default selection covers the mid-month
    // and end-month runs, so pay records of the bonus run "B" or the special run "S" stay out
    // unless a test asks for them.
    JournalResult run(const QString& glId, int selectPeriod = kMidAndEndMonth)
    {
        JournalDialogChoices c;
        c.glId = glId;
        c.period = QStringLiteral("202604");
        c.selectPeriod = selectPeriod;
        common::UserContext u;
        u.userId = user;
        ui::CountingProgress progress;
        return RunPayPeriodJournal(MakeJournalRunContext(db(), c, u), prompt, progress);
    }
    // GL lines SAL (debit, 6000 P, BASIC) and NETT (credit, 2000 B, the nett
    // wage by bank and cheque); E1 in CC1 with EMPMISC codes A1/B1, E2 in CC2
    // without, both of department D9 and company C01; E2 paid by cheque 4512.
    void addSalaryAndNettOfTwoEmployees()
    {
        // A GL line is spread over four tables that have to agree: GLLINE has its text, GLHEADER
        // leads from the line to the account, GLCODE gives the account's type and GLBODY says
        // which pay item feeds the line. Leave one of them out and the amount has no complete path
        // into the journal.
        for (const auto& [side, line, desc, account, type, item] :
             {std::tuple{"D", "SAL", "Salaries", "6000", "P", "BASIC"}, std::tuple{"C", "NETT", "Nett wages", "2000", "B", "NETT_WAGE"}}) {
            sql(QStringLiteral("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES (:S, :L, :D)"),
                {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"D", QString::fromLatin1(desc)}});
            sql(QStringLiteral("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES (:S, 'NONE', :L, :G)"),
                {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"G", QString::fromLatin1(account)}});
            sql(QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, :D, :T)"),
                {{"G", QString::fromLatin1(account)}, {"D", QString::fromLatin1(desc)}, {"T", QString::fromLatin1(type)}});
            sql(QStringLiteral("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES (:S, :L, :I)"),
                {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"I", QString::fromLatin1(item)}});
        }
        // A second item on the credit line for nett wages paid by cheque. E2 is paid that way, so
        // his 2,000 depend on this row.
        sql(QStringLiteral("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('C', 'NETT', 'NETT_CHEQ')"));
        // CC1 gets a description and CC2 does not even get a row. That is why the expected lines
        // of the tests end in "Head office" for E1 and in a blank for E2.
        sql(QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], MAPCODE) VALUES ('DEP', 'D9', 'Finance', '90'), "
                           "('COM', 'C01', 'Company', 'SG'), ('CST', 'CC1', 'Head office', '')"));
        test::addJournalEmployee(db(), QStringLiteral("E1"), user, QStringLiteral("CC1"));
        test::addJournalEmployee(db(), QStringLiteral("E2"), user, QStringLiteral("CC2"));
        // Without a condition, so the allocations of both employees get the department.
        sql(QStringLiteral("UPDATE COSTCTR SET DEPARTMENT = 'D9'"));
        if (!db().tableExists(QStringLiteral("EMPMISC")))
            db().createTable(db::Catalogue::instance().get(QStringLiteral("EMPMISC")));
        // E2 is left out on purpose. The builders look up his row for each posting, and the
        // messages about EMPMISC in the tests below come from this gap.
        sql(QStringLiteral("INSERT INTO EMPMISC (EMP_NO, CHAR1, CHAR2) VALUES ('E1', 'A1', 'B1')"));
        // The nett wage equals the basic pay and is repeated under its means of payment, bank for
        // E1 and cheque for E2. Debits and credits are 5,000 each, so a journal of these two has
        // to balance.
        test::addPayRecord(db(), QStringLiteral("E1"), {{"BASIC", m("3000")}, {"NETT_WAGE", m("3000")}, {"BANKAMT", m("3000")}});
        test::addPayRecord(db(), QStringLiteral("E2"), {{"BASIC", m("2000")}, {"NETT_WAGE", m("2000")}, {"CHEQAMT", m("2000")}});
        sql(QStringLiteral("UPDATE P_HTRX SET CHEQNO = 4512 WHERE EMPCODE = 'E2'"));
    }
    // The GL ID's options of a journal of the line builder (GL line mode "T").
    void builderGlId(const char* glId)
    {
        for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
                 {"ID", glId}, {"NSDF", "YES"}, {"CHECKCTR", "NO"}, {"GLLINE", "T"}})
            test::setGlOption(db(), glId, key, value);
    }
    // Written out as 'GLUSER' in several queries of the tests, which have to change along with it.
    // The journal's rows are stored by user, so rows of another user are a separate set.
    const QString user = QStringLiteral("GLUSER");
    ui::ScriptedPrompt prompt;
};

// Two GL IDs over the same pay records. The GL line is the letter of the pay run plus "GIRO", and
// the account comes from the header row of the means of payment. No GLBODY row exists, so the
// lines cannot come from the usual mapping of pay items.
TEST_P(JournalStepsTest, NettWageIsPaidOnTheGiroLineOfItsPayRunByMeansOfPayment)
{
    for (const char* id : {"JQ", "FAZ"}) {
        test::setGlOption(db(), id, "ID", id);
        test::setGlOption(db(), id, "NSDF", "YES");
        test::setGlOption(db(), id, "CHECKCTR", "NO");
    }
    // JQ takes the accounts of category CST and FAZ those of NONE. Since NONE has no CASH row, the
    // 200.00 E2 gets in cash appear in the first journal and are missing from the second.
    for (const auto& [category, means, account] : {std::tuple{"CST", "BANK", "2310"}, std::tuple{"CST", "CASH", "2320"},
                                                   std::tuple{"NONE", "BANK", "2410"}}) {
        sql(QStringLiteral("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('C', :C, :L, :G)"),
            {{"C", QString::fromLatin1(category)}, {"L", QString::fromLatin1(means)}, {"G", QString::fromLatin1(account)}});
    }
    // Only BANK has a text, so the cash line on 2320 ends in a blank description.
    sql(QStringLiteral("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('C', 'BANK', 'Salary by GIRO')"));
    for (const char* g : {"2310", "2320", "2410"})
        sql(QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, 'Payable', 'B')"), {{"G", QString::fromLatin1(g)}});
    struct Pay {
        const char* emp;
        const char* cycle;
        const char* nett;
        const char* bank;
        const char* cash;
        const char* cheque;
    };
    // The four cases: paid in one way, paid in two ways in the mid-month run, a negative wage, and
    // a means of payment without a header row. The -80.00 become a debit of 80.00 on the same
    // account and are not set off against the credit of 1,000.00, because the side is part of a
    // line's key.
    const Pay pays[] = {
        {"E1", "E", "1000.00", "1000.00", "0", "0"},
        {"E2", "M", "600.00", "400.00", "200.00", "0"},
        {"E3", "E", "-80.00", "-80.00", "0", "0"},
        {"E4", "E", "300.00", "0", "0", "300.00"},   // no CHEQ header line: not posted
    };
    for (const Pay& p : pays) {
        test::addJournalEmployee(db(), QString::fromLatin1(p.emp), user, QStringLiteral("CC1"));
        test::addPayRecord(db(), QString::fromLatin1(p.emp),
                           {{"NETT_WAGE", m(p.nett)}, {"BANKAMT", m(p.bank)}, {"CASHAMT", m(p.cash)}, {"CHEQAMT", m(p.cheque)}},
                           QString::fromLatin1(p.cycle));
    }
    auto lines = [](const JournalResult& r) {
        QStringList out;
        for (const JournalLine& l : r.lines)
            out << l.side() + QLatin1Char(' ') + l.account() + QLatin1Char(' ') + l.glLine() + QLatin1Char(' ')
                       + l.costCentre() + QLatin1Char(' ') + l.amount.toString() + QLatin1Char(' ') + l.description;
        return out;
    };
    // The cost centre is blank in each line although the employees are in CC1: the nett wage is
    // booked to balance-sheet accounts.
    const JournalResult jq = run(QStringLiteral("JQ"));
    EXPECT_EQ(lines(jq), (QStringList{QStringLiteral("C 2310 EGIRO  1000.00 Salary by GIRO"),
                                      QStringLiteral("C 2310 MGIRO  400.00 Salary by GIRO"),
                                      QStringLiteral("C 2320 MGIRO  200.00 "),
                                      QStringLiteral("D 2310 EGIRO  80.00 Salary by GIRO")}))
        << jq.errors.join(QLatin1Char('|')).toStdString();
    const JournalResult faz = run(QStringLiteral("FAZ"));
    EXPECT_EQ(lines(faz), (QStringList{QStringLiteral("C 2410 EGIRO  1000.00 Salary by GIRO"),
                                       QStringLiteral("C 2410 MGIRO  400.00 Salary by GIRO"),
                                       QStringLiteral("D 2410 EGIRO  80.00 Salary by GIRO")}));
    // Another GL ID has no such lines.
    test::setGlOption(db(), "GL9", "ID", "GL9");
    test::setGlOption(db(), "GL9", "NSDF", "YES");
    test::setGlOption(db(), "GL9", "CHECKCTR", "NO");
    // Proves that the lines above belong to the two GL IDs and not to the data. The same pay
    // records and header rows give an ordinary GL ID nothing to post.
    EXPECT_TRUE(run(QStringLiteral("GL9")).lines.empty());
}

// The category ledger's employer CPF, journalled over every pay run: the
// bonus run's share on the bonus line "BO", the rest on its own line, each
// a month ledger line of the employee and a row of the category summary.
TEST_P(JournalStepsTest, CategoryLedgerSplitsTheEmployerCpfByPayRunIntoTheMonthLedger)
{
    // The helper writes one option at a time, and ID is set to the GL ID itself.
    for (const auto& [key, value] : {std::pair{"ID", "FAZ"}, std::pair{"NSDF", "YES"}, std::pair{"CHECKCTR", "NO"}})
        test::setGlOption(db(), "FAZ", key, value);
    sql(QStringLiteral("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('D', 'CPFER', 'Employer CPF')"));
    sql(QStringLiteral("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('D', 'CPFER', 'CPFEMPER')"));
    // BO has an account here but neither a GLLINE nor a GLBODY row. The bonus share therefore
    // cannot take a text of its own and uses that of the employer CPF line.
    sql(QStringLiteral("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'NONE', 'CPFER', '6100'), "
                       "('D', 'NONE', 'BO', '6150')"));
    sql(QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6100', 'Employer CPF', 'P'), ('6150', 'Bonus CPF', 'P')"));
    sql(QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CST', 'CC1', 'Head office')"));
    test::addJournalEmployee(db(), QStringLiteral("E1"), user, QStringLiteral("CC1"));
    // Two records of the same employee in different pay runs. Together they are 683.00; the bonus
    // run's 170.60 are cut to 170.00, and 512.40 plus the 0.60 left over make the 513.00 expected
    // below.
    test::addPayRecord(db(), QStringLiteral("E1"), {{"CPFEMPER", m("512.40")}}, QStringLiteral("E"));
    test::addPayRecord(db(), QStringLiteral("E1"), {{"CPFEMPER", m("170.60")}}, QStringLiteral("B"));
    // Shows up again in the DEPARTMENT column of the summary, which groups by the employee's
    // category.
    sql(QStringLiteral("UPDATE EMPSERV SET CATEGORY = 'STAFF'"));

    const JournalResult r = run(QStringLiteral("FAZ"), kAllPayRuns);
    QStringList lines;
    for (const JournalLine& l : r.lines)
        lines << QStringList{l.side(), l.account(), l.glLine(), l.costCentre(), l.amount.toString(), l.empCode, l.description}.join(
            QLatin1Char('|'));
    // Sorted because the test is about the content of the lines and not about their order.
    std::sort(lines.begin(), lines.end());
    // The bonus share in whole dollars, the cents stay with the rest.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("D|6100|CPFER|CC1|513.00|E1|Apr 26 Employer CPF - Head office"),
                                  QStringLiteral("D|6150|BO|CC1|170.00|E1|Apr 26 Employer CPF - Head office")}))
        << r.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    // The summary in GLCOST2 must tell the same story as the lines: the same sides, accounts and
    // amounts, with the category in place of the employee.
    QStringList summary;
    db::Query q(db(), QStringLiteral("SELECT DEBIT_CREDIT, GLCODE, GLLINE, COST_CENTRE, DEPARTMENT, AMOUNT FROM GLCOST2 "
                                     "ORDER BY GLCODE"));
    for (q.open(); !q.eof(); q.next())
        summary << QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                               q.value(4).asString(), q.value(5).asMoney().toString()}
                       .join(QLatin1Char('|'));
    EXPECT_EQ(summary, (QStringList{QStringLiteral("D|6100|CPFER|CC1|STAFF|513.00"), QStringLiteral("D|6150|BO|CC1|STAFF|170.00")}));

    // A bonus share without its line is an error (and is booked without an
    // account, which the ledger and its summary report too); the end of
    // month alone needs no such line.
    sql(QStringLiteral("DELETE FROM GLHEADER WHERE LINE = 'BO'"));
    // One missing header row is reported three times, by the split, by the ledger and by its
    // summary. The wording of the three differs, as does their spacing, and the list is compared
    // in order.
    EXPECT_EQ(run(QStringLiteral("FAZ"), kAllPayRuns).errors,
              (QStringList{QStringLiteral("Unable to locate GL header Line : BO  Category :CST Employee# E1"),
                           QStringLiteral("Unable to locate GLcode :"), QStringLiteral("Unable to locate GLCODE : ")}));
    // The default selection leaves the bonus run out, so no share is made and the missing line is
    // not asked for. The amount keeps its cents, 512.40, since nothing was cut.
    const JournalResult endOfMonth = run(QStringLiteral("FAZ"));
    EXPECT_TRUE(endOfMonth.errors.isEmpty()) << endOfMonth.errors.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(endOfMonth.lines.size(), 1u);
    EXPECT_EQ(endOfMonth.lines[0].amount, m("512.40"));
}

// This GL ID counts heads by the classification of the occupation. OC1 and OC2 share class A, so
// three employees of two occupations fall into one group; OC3 has no class, which is harmless for
// as long as nobody paid has that occupation.
TEST_P(JournalStepsTest, HeadCountsByClassificationAndCostCentre)
{
    test::setGlOption(db(), "KEDRIL", "ID", "KEDRIL");
    test::setGlOption(db(), "KEDRIL", "NSDF", "YES");
    sql(QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], N3CLAIM) VALUES ('OCU', 'OC1', 'Clerk', 'A'), "
                       "('OCU', 'OC2', 'Driver', 'A'), ('OCU', 'OC3', 'Cook', '')"));
    // E4 has a gross wage of zero and is not counted. This is what lets the first run succeed
    // despite his occupation without a class.
    for (const auto& [emp, occupation, costCentre, gross] :
         {std::tuple{"E1", "OC1", "X", "3000"}, std::tuple{"E2", "OC2", "X", "2000"}, std::tuple{"E3", "OC1", "X", "1000"},
          std::tuple{"E4", "OC3", "Y", "0"}}) {
        test::addJournalEmployee(db(), QString::fromLatin1(emp), user, QString::fromLatin1(costCentre));
        sql(QStringLiteral("UPDATE EMPLOYEE SET OCCUPATION_CODE = :O WHERE EMP_NO = :E"),
            {{"O", QString::fromLatin1(occupation)}, {"E", QString::fromLatin1(emp)}});
        test::addPayRecord(db(), QString::fromLatin1(emp), {{"GROSS_WAGE", m(gross)}, {"NETT_WAGE", m(gross)}});
    }
    // Two rows from earlier counts. The one of the running user has to disappear, the one of
    // another user has to survive, so the cleaning must go by USERID.
    sql(QStringLiteral("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CAT_CODE, COL_VAL1) VALUES ('GLUSER', 'OLD', 'OLD', 9), "
                       "('OTHER', 'A', 'X', 5)"));
    run(QStringLiteral("KEDRIL"));
    QStringList rows;
    db::Query q(db(), QStringLiteral("SELECT USERID, DEPT_CODE, CAT_CODE, CST_CODE, EMP_CODE, EMP_NAME, COL_VAL1 FROM P_HIST3"));
    for (q.open(); !q.eof(); q.next())
        rows << QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                            q.value(4).asString(), q.value(5).asString(), q.value(6).asMoney().toString(2)}
                    .join(QLatin1Char('|'));
    std::sort(rows.begin(), rows.end());
    // Three kinds of rows: "@MASTER" with one row per counted employee, the count for class and
    // cost centre, and totals marked "#01" in the place of the field they sum over. The totals
    // equal the single count of 3 here because there is just one class and one cost centre.
    EXPECT_EQ(rows, (QStringList{"@MASTER|A|OC1|X|E1|Name of E1|0.00", "@MASTER|A|OC1|X|E3|Name of E3|0.00",
                                 "@MASTER|A|OC2|X|E2|Name of E2|0.00", "GLUSER|#01|X||||3.00", "GLUSER|A|#01||||3.00",
                                 "GLUSER|A|X||||3.00", "OTHER|A|X||||5.00"}))
        << rows.join(QLatin1Char('\n')).toStdString();

    // A paid employee whose occupation has no classification stops the count.
    sql(QStringLiteral("UPDATE P_HTRX SET GROSS_WAGE = 100 WHERE EMPCODE = 'E4'"));
    // The failure is recorded right after the call, so a run that throws nothing does not pass
    // unnoticed. The handler then compares the whole message, including its two different
    // line-break sequences.
    try {
        run(QStringLiteral("KEDRIL"));
        ADD_FAILURE() << "no error";
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("OCCUPATION : OC3\r\nMapping Field [N3CLAIM] Invalid blank Classification code!."
                                              "\n\rCustom Program : Kedril.dll"));
    }
}

// In this journal the lines first carry the pay item where the account belongs.
// ExpandPayItemAccounts replaces each of them by a debit and a credit on the accounts that GLFILE
// gives for the item, and the test does so once line by line and once grouped.
TEST_P(JournalStepsTest, PayItemPlaceholdersBecomeDebitAndCreditLinesOnTheirAccounts)
{
    // HALF has a debit account but no credit account. It is rejected as a whole, so no
    // single-sided entry can come out of it.
    sql(QStringLiteral("INSERT INTO GLFILE (ALLOW_DED_CODE, GROUP_CODE, DR_ACCOUNT, CR_ACCOUNT) VALUES "
                       "('BASIC', 'NONE', '6100', '2100'), ('BONUS', 'NONE', '4100', '2200'), ('HALF', 'NONE', '6300', '')"));
    // A supplementary account for one cost centre: what would be debited to 6100 goes to 6110 for
    // C10, while C20 stays on 6100.
    sql(QStringLiteral("INSERT INTO GLSUPP (COST_CENTRE, STD_GL, SUPP_GL) VALUES ('C10', '6100', '6110')"));
    for (const auto& [code, type] : {std::pair{"6100", "P"}, std::pair{"6110", "P"}, std::pair{"4100", "P"},
                                     std::pair{"2100", "B"}, std::pair{"2200", "B"}})
        sql(QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, :D, :T)"),
            {{"G", QString::fromLatin1(code)}, {"D", QStringLiteral("Account ") + QString::fromLatin1(code)},
             {"T", QString::fromLatin1(type)}});
    // Reads the setup when it is constructed, so it has to come after the inserts above.
    const GlSetup setup(db(), 2026);
    // Side "X" marks a line that is still to be expanded. Two fields are borrowed for the time
    // being: account holds the pay item and empCode the category, which becomes the prefix of a
    // grouped account. The function fills a store anew because the expansion changes it in place.
    auto placeholders = [](LineStore& store) {
        for (const auto& [item, category, cc, amount] :
             {std::tuple{"BASIC", "MGT", "C20", "-500.00"}, std::tuple{"BASIC", "MGT", "C20", "250.00"},
              std::tuple{"BASIC", "MGT", "C10", "100.00"}, std::tuple{"BONUS", "MGT", "C20", "1500.50"},
              std::tuple{"MEAL", "MGT", "C20", "40.00"}, std::tuple{"HALF", "MGT", "C20", "10.00"}}) {
            JournalLine l;
            l.key.side = QStringLiteral("X");
            l.key.account = QString::fromLatin1(item);
            l.key.costCentre = QString::fromLatin1(cc);
            l.empCode = QString::fromLatin1(category);
            l.amount = m(amount);
            store.append(l);
        }
    };
    auto dump = [](const LineStore& store) {
        QStringList out;
        for (const JournalLine& l : store.lines())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(l.side(), l.account(), l.costCentre(), l.amount.toString(), QString::number(l.journalLineNo),
                            l.amountText, l.description);
        return out;
    };
    // Both items leave a message and no line. The two expansions are given the same placeholders
    // and must report the same two errors, whatever the options.
    const QStringList errors{QStringLiteral("Unable to locate GLFILE. Pay item : MEAL Amount : 40.00"),
                             QStringLiteral("Undefined GL account for payitem HALF")};

    LineStore plain;
    placeholders(plain);
    ExpandPayItemAccounts(db(), setup, plain, {});
    // The result follows the cost centres, so C10 comes first although it was added third. The
    // -500.00 are booked as 500.00 on both sides, and the two BASIC amounts of C20 stay separate
    // pairs. The credits on "B" accounts have no cost centre.
    EXPECT_EQ(dump(plain), (QStringList{"D 6110 C10 100.00 1  Account 6110", "C 2100  100.00 2  Account 2100",
                                        "D 6100 C20 500.00 3  Account 6100", "C 2100  500.00 4  Account 2100",
                                        "D 6100 C20 250.00 5  Account 6100", "C 2100  250.00 6  Account 2100",
                                        "D 4100 C20 1500.50 7  Account 4100", "C 2200  1500.50 8  Account 2200"}));
    EXPECT_EQ(plain.errors(), errors);

    LineStore grouped;
    placeholders(grouped);
    ExpandPayItemAccounts(db(), setup, grouped, {true, true});
    // Grouped, the debits get the category in front, MGT6110, and equal keys merge: 500 + 250 =
    // 750, and 100 + 500 + 250 = 850 on 2100. The debits on 6100 and 6110 lose their cost centre,
    // the one on 4100 keeps C20. The amount's text has no decimals when the sum is whole, 850
    // against 1500.50.
    EXPECT_EQ(dump(grouped), (QStringList{"D MGT6110  100.00 1 100 Account 6110", "C 2100  850.00 3 850 Account 2100",
                                          "D MGT6100  750.00 3 750 Account 6100", "D MGT4100 C20 1500.50 4 1500.50 Account 4100",
                                          "C 2200  1500.50 5 1500.50 Account 2200"}));
    EXPECT_EQ(grouped.errors(), errors);

    // The amount's text reaches the user's journal as written.
    grouped.write(db(), user);
    // Reads the row back from the table to make sure the amount's text is stored as it was formed
    // and not made again from the number.
    EXPECT_EQ(test::rowsWithoutRid(db(), QStringLiteral("SELECT GLCODE, FORMAT_AMOUNT, LINE FROM GLCOST WHERE USERID = 'GLUSER' "
                                                        "AND GLCODE = 'MGT4100'")),
              QStringList{QStringLiteral("GLCODE=MGT4100;FORMAT_AMOUNT=1500.50;LINE=4")});
}

// Two ways of dividing the employer CPF in a whole journal run: over the bonus items for BON and
// off to the overtime line for OTD. Here the rate is not handed in as in the unit tests above; it
// comes from the rate table and the employee's data.
TEST_P(JournalStepsTest, EmployerCpfOfTheBonusLineGoesOverTheBonusItemsAndOvertimesShareToItsLine)
{
    // The table definitions have to be registered before the catalogue can hand out CPFNEW2, and
    // the table must exist before the rates are loaded into it.
    newyear::registerTables();
    if (!db().tableExists(QStringLiteral("CPFNEW2")))
        db().createTable(db::Catalogue::instance().get(QStringLiteral("CPFNEW2")));
    newyear::LoadCpfRateTable(db(), 2026);
    for (const char* id : {"BON", "OTD"}) {
        test::setGlOption(db(), id, "ID", id);
        test::setGlOption(db(), id, "NSDF", "YES");
        test::setGlOption(db(), id, "CHECKCTR", "NO");
    }
    // The switch for the overtime share is set for OTD alone, so the BON journals show the bonus
    // split without it.
    test::setGlOption(db(), "OTD", "CPFDIST", "YES");
    // Their texts come back in the journal as "CPF - Bonus" and "CPF - Quarter bonus".
    sql(QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'BONUS', 'Bonus', 'A'), "
                       "('2026', 'BONUSQ', 'Quarter bonus', 'A')"));
    for (const auto& [side, line, desc, account, type] :
         {std::tuple{"D", "SAL", "Salaries", "6000", "P"}, std::tuple{"D", "BO", "Employer CPF", "6100", "P"},
          std::tuple{"D", "OT", "Employer CPF on overtime", "6300", "P"}, std::tuple{"C", "NETT", "Nett", "2000", "B"},
          std::tuple{"C", "CPF", "CPF payable", "2100", "B"}}) {
        sql(QStringLiteral("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES (:S, :L, :D)"),
            {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"D", QString::fromLatin1(desc)}});
        sql(QStringLiteral("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES (:S, 'NONE', :L, :G)"),
            {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"G", QString::fromLatin1(account)}});
        sql(QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, :D, :T)"),
            {{"G", QString::fromLatin1(account)}, {"D", QString::fromLatin1(desc)}, {"T", QString::fromLatin1(type)}});
    }
    for (const char* g : {"6401", "6402"})
        sql(QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, 'Bonus CPF', 'P')"), {{"G", QString::fromLatin1(g)}});
    for (const auto& [side, line, item] : {std::tuple{"D", "SAL", "BASIC"}, std::tuple{"D", "SAL", "BONUS"},
                                           std::tuple{"D", "SAL", "BONUSQ"}, std::tuple{"D", "SAL", "OTAMT"}, std::tuple{"D", "BO", "CPFEMPER"},
                                           std::tuple{"C", "NETT", "NETT_WAGE"}, std::tuple{"C", "CPF", "TOTAL_CPF"}})
        sql(QStringLiteral("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES (:S, :L, :I)"),
            {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"I", QString::fromLatin1(item)}});
    sql(QStringLiteral("INSERT INTO GLBONUCPFER ([TYPE], ALLW_DED_CODE, GLCODE) VALUES ('2', 'BONUS', '6401'), ('2', 'BONUSQ', '6402')"));
    test::addJournalEmployee(db(), QStringLiteral("E1"), user, QStringLiteral("CC1"));
    // Class and date of birth select the rate: CLASS1 is category "S", and born in 1996 he is 30
    // in the period. The expected figures rest on the 17 % that follow.
    sql(QStringLiteral("UPDATE EMPLOYEE SET DOB = :D, FUND_LEVY = 'CLASS1'"), {{"D", QDate(1996, 1, 2)}});
    // Overtime of 500 in a CPF wage of 3,000 is the ratio the overtime share is worked with.
    // TOTAL_CPF equals the employer's part in both records, so the credit matches the debit
    // without an employee deduction.
    test::addPayRecord(db(), QStringLiteral("E1"), {{"BASIC", m("2500")}, {"OTAMT", m("500")}, {"CPF_WAGE", m("3000")},
                                                    {"CPFEMPER", m("340")}, {"TOTAL_CPF", m("340")}, {"NETT_WAGE", m("3000")},
                                                    {"BANKAMT", m("3000")}});
    // The bonus run, with a nett wage of 1,300 for the two items added below, 600 and 700. It has
    // no basic pay of its own.
    test::addPayRecord(db(), QStringLiteral("E1"), {{"CPFEMPER", m("150")}, {"TOTAL_CPF", m("150")}, {"NETT_WAGE", m("1300")},
                                                    {"BANKAMT", m("1300")}}, QStringLiteral("B"));
    test::addPayItem(db(), QStringLiteral("E1"), QStringLiteral("BONUS"), m("600"), QStringLiteral("B"));
    test::addPayItem(db(), QStringLiteral("E1"), QStringLiteral("BONUSQ"), m("700"), QStringLiteral("B"));
    auto debits = [](const JournalResult& r) {
        QStringList out;
        for (const JournalLine& l : r.lines)
            if (l.side() == QLatin1String("D"))
                out << l.account() + QLatin1Char(' ') + l.costCentre() + QLatin1Char(' ') + l.glLine() + QLatin1Char(' ')
                           + l.empCode + QLatin1Char(' ') + l.amount.toString() + QLatin1Char(' ') + l.description;
        return out;
    };

    // Every pay run: the bonus run's 150.00 at 17 %: 102 for the bonus
    // (600.00), the 48 left for the quarter bonus; 340.00 stay.
    const JournalResult all = run(QStringLiteral("BON"), kAllPayRuns);
    // Both sides come to 4,790: salaries 4,300 and CPF 340 + 102 + 48 on the debit, nett wages
    // 4,300 and CPF payable 490 on the credit. The quarter bonus would be due 700 x 17 % = 119 but
    // gets the 48 that are left.
    EXPECT_TRUE(all.errors.isEmpty()) << all.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(debits(all), (QStringList{"6000 CC1 SAL  4300.00 Salaries", "6100 CC1   340.00 Employer CPF",
                                        "6401 CC1  BONUS 102.00 CPF - Bonus", "6402 CC1  BONUSQ 48.00 CPF - Quarter bonus"}));
    EXPECT_TRUE(all.balanced()) << all.debit.toString().toStdString() << " " << all.credit.toString().toStdString();
    // The end of month alone: one line "BCPF".
    const JournalResult month = run(QStringLiteral("BON"), kEndMonth);
    EXPECT_EQ(debits(month), (QStringList{"6000 CC1 SAL  3000.00 Salaries", "6100 CC1 BCPF  340.00 Employer CPF"}));
    EXPECT_TRUE(month.balanced());

    // With CPFDIST the overtime's 500 of the CPF wage of 3,000 takes 56 of
    // the 340.00 to the line "OT".
    sql(QStringLiteral("UPDATE GLHEADER SET LINE = 'CPFER' WHERE LINE = 'BO'"));
    // The line has to get its new name in the header, the text and the body alike, since the three
    // tables are matched by it. A name changed in one of them alone would break the path from the
    // item to the account.
    sql(QStringLiteral("UPDATE GLLINE SET LINE = 'CPFER' WHERE LINE = 'BO'"));
    sql(QStringLiteral("UPDATE GLBODY SET LINE = 'CPFER' WHERE LINE = 'BO'"));
    const JournalResult ot = run(QStringLiteral("OTD"), kEndMonth);
    EXPECT_TRUE(ot.errors.isEmpty()) << ot.errors.join(QLatin1Char('|')).toStdString();
    // 340 x 500 / 3,000 is 56.67, cut to 56, and 284 stay on the employer CPF account. The
    // overtime part takes its text from the line "OT".
    EXPECT_EQ(debits(ot), (QStringList{"6000 CC1 SAL  3000.00 Salaries", "6100 CC1   284.00 Employer CPF",
                                       "6300 CC1   56.00 Employer CPF on overtime"}));
    EXPECT_TRUE(ot.balanced());
    // Without an account for the overtime line the share is not put back quietly: the run reports
    // it together with the amount, 56.00.
    sql(QStringLiteral("DELETE FROM GLHEADER WHERE LINE = 'OT'"));
    EXPECT_TRUE(run(QStringLiteral("OTD"), kEndMonth).errors.contains(QStringLiteral("CATEGORY CST AMOUNT 56.00")));
}

// The journal of the generic poster, GL line mode "NEW", is steered by options alone. The pay
// records stay the same through the cases, so a difference between two expected lists comes from
// the options or from the control of the two GL lines.
TEST_P(JournalStepsTest, GenericPosterMakesTheLinesFromTheGlOptions)
{
    addSalaryAndNettOfTwoEmployees();

    // A case is a set of extra options plus a control for the debit and for the credit line. Debit
    // control "T" makes a line for each employee with the name in the text; credit control "CHEQ"
    // does so with the cheque number, and E1, who has none, keeps a trailing blank.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> options;
        const char* salControl;
        const char* nettControl;
        QStringList lines, errors;
    };
    // Raised once for each posting of E2, debit and credit, hence twice in the lists. The case
    // with control "T" adds a third message of different wording, because that line also wants his
    // analysis code.
    const QString noMisc = QStringLiteral("Unable to locate Employee# E2 in EMPMISC");
    // side|cost centre|account|CHAR1|CHAR2|GL line|department|EMPCODE|amount|description|cost centre's description
    const std::vector<Case> cases{
        {"the lines by their keys", {}, "", "",
         {"C||2000|||NETT|||5000.00|Nett wages|", "D|CC1|6000|||SAL|||3000.00|Salaries|Head office",
          "D|CC2|6000|||SAL|||2000.00|Salaries|"},
         {noMisc, noMisc}},
        {"the employee's analysis codes", {{"IS_CHAR1", "Y"}, {"IS_CHAR2", "Y"}}, "", "",
         {"C||2000|||NETT|||2000.00|Nett wages|", "C||2000|A1|B1|NETT|||3000.00|Nett wages|",
          "D|CC1|6000|A1|B1|SAL|||3000.00|Salaries|Head office", "D|CC2|6000|||SAL|||2000.00|Salaries|"},
         {noMisc, noMisc}},
        {"the allocation's department mapped, the company's map code",
         {{"IS_DEPT", "YES"}, {"DEPT_MAPPING", "DEP"}, {"COMPANY_MAPPING", "COM"}, {"COMPANY_MAPPING_CH2", "YES"}}, "", "",
         {"C||2000|SG|SG|NETT|||5000.00|Nett wages|", "D|CC1|6000|SG|SG|SAL|90||3000.00|Salaries|Head office",
          "D|CC2|6000|SG|SG|SAL|90||2000.00|Salaries|"},
         {noMisc, noMisc}},
        {"a line of each employee, with his name or cheque number", {}, "T", "CHEQ",
         {"C||2000|||NETT|||3000.00|Nett wages |", "C||2000|||NETT|||2000.00|Nett wages 4512|",
          "D|CC1|6000|A1||SAL||E1|3000.00|Salaries Name of E1|Head office", "D|CC2|6000|||SAL||E2|2000.00|Salaries Name of E2|"},
         {noMisc, noMisc, QStringLiteral(" EMPMISC record not found! Employee# E2")}},
        {"the default balance-sheet cost centre, the line template",
         {{"DEFAULT_BS", "BS1"}, {"LINEDESC", "<#LINEDESC>--<#GLCODE>-~"}}, "", "",
         {"C|BS1|2000|||NETT|BS1||5000.00|Nett wages-2000|", "D|CC1|6000|||SAL|||3000.00|Salaries-6000|Head office",
          "D|CC2|6000|||SAL|||2000.00|Salaries-6000|"},
         {noMisc, noMisc}},
    };
    // The last case runs its template through the same cleaning as the text tests above:
    // "<#LINEDESC>--<#GLCODE>-~" gives "Nett wages-2000", with the double dash reduced and both
    // the tilde and the closing dash gone. In the mapping case, department D9 shows as 90 and
    // company C01 as SG.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Options outlive a case, so they are cleared first; otherwise IS_CHAR1 of one case would
        // still split the lines of the next.
        sql(QStringLiteral("DELETE FROM GLPARA"));
        for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
                 {"ID", "GNEW"}, {"NSDF", "YES"}, {"CHECKCTR", "NO"}, {"GLLINE", "NEW"}})
            test::setGlOption(db(), "GNEW", key, value);
        for (const auto& [key, value] : c.options)
            test::setGlOption(db(), "GNEW", key, value);
        // Both controls are written on each pass, blank ones included, for the same reason: it
        // undoes what the case before left.
        sql(QStringLiteral("UPDATE GLLINE SET CONTROL = :C WHERE LINE = 'SAL'"), {{"C", QString::fromLatin1(c.salControl)}});
        sql(QStringLiteral("UPDATE GLLINE SET CONTROL = :C WHERE LINE = 'NETT'"), {{"C", QString::fromLatin1(c.nettControl)}});
        const JournalResult r = run(QStringLiteral("GNEW"), kEndMonth);
        QStringList lines;
        for (const JournalLine& l : r.lines)
            lines << QStringList{l.side(), l.costCentre(), l.account(), l.key.char1, l.key.char2, l.glLine(), l.key.department,
                                 l.empCode, l.amount.toString(), l.description, l.costCentreDesc}
                         .join(QLatin1Char('|'));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_TRUE(r.balanced());
    }
}

// The same two employees through the line builder, GL line mode "T". The posting key is 40 for
// debits and 50 for credits, and the cost centre appears on the salary account, type "P", and not
// on the payable, type "B".
TEST_P(JournalStepsTest, LineBuilderCompletesTheLinesFromTheChartAndTheEmployee)
{
    addSalaryAndNettOfTwoEmployees();
    // The fields name what a case may touch: the trial switch, the control of the debit line, the
    // control of the credit account and the name of the credit line. "E" and "Y" on the debit line
    // both make a line for each employee; the first puts the name in the text, the second in
    // CHAR1. "Y" on the credit account splits the 5,000 by the codes A1 and B1, which E2 does not
    // have.
    struct Case {
        const char* name;
        bool trial;
        const char* salControl;
        const char* nettAccountControl;
        const char* nettLine;
        QStringList lines;
    };
    // side|cost centre|account|CHAR1|CHAR2|GL line|department|EMPCODE|amount|posting key|description|cost centre's description
    const std::vector<Case> cases{
        {"debits and credits without the employee's codes", false, "", "", "NETT",
         {"C||2000|||NETT|||5000.00|50|Nett wages|", "D|CC1|6000|||SAL|||3000.00|40|Salaries|Head office",
          "D|CC2|6000|||SAL|||2000.00|40|Salaries|"}},
        {"a control account's credits keep the employee's codes apart", false, "", "Y", "NETT",
         {"C||2000|||NETT|||2000.00|50|Nett wages|", "C||2000|A1|B1|NETT|||3000.00|50|Nett wages|",
          "D|CC1|6000|||SAL|||3000.00|40|Salaries|Head office", "D|CC2|6000|||SAL|||2000.00|40|Salaries|"}},
        {"a GL line of each employee: his name in the text or in CHAR1", false, "E", "", "NETT",
         {"C||2000|||NETT|||5000.00|50|Nett wages|", "D|CC1|6000|||SAL|||3000.00|40|Salaries Name of E1|Head office",
          "D|CC2|6000|||SAL|||2000.00|40|Salaries Name of E2|"}},
        {"the name in CHAR1", false, "Y", "", "NETT",
         {"C||2000|||NETT|||5000.00|50|Nett wages|", "D|CC1|6000|Name of E1||SAL|||3000.00|40|Salaries|Head office",
          "D|CC2|6000|Name of E2||SAL|||2000.00|40|Salaries|"}},
        {"the trial listing", true, "", "", "NETT",
         {"C||2000|E1|Name of E1|NETT||E1|3000.00|50|Nett wages|", "C||2000|E2|Name of E2|NETT||E2|2000.00|50|Nett wages|",
          "D|CC1|6000|E1|Name of E1|SAL||E1|3000.00|40|Salaries|Head office",
          "D|CC2|6000|E2|Name of E2|SAL||E2|2000.00|40|Salaries|"}},
        {"the cheque payment line", false, "", "", "CX",
         {"C||2000|||CX|||3000.00|50|CHQ NO:  Name of E1 - Salary for Apr 2026|",
          "C||2000|||CX|||2000.00|50|CHQ NO: 4512  Name of E2 - Salary for Apr 2026|",
          "D|CC1|6000|||SAL|||3000.00|40|Salaries|Head office", "D|CC2|6000|||SAL|||2000.00|40|Salaries|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("DELETE FROM GLPARA"));
        for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
                 {"ID", "GT"}, {"NSDF", "YES"}, {"CHECKCTR", "NO"}, {"GLLINE", "T"}})
            test::setGlOption(db(), "GT", key, value);
        sql(QStringLiteral("UPDATE GLLINE SET CONTROL = :C WHERE DEBIT_CREDIT = 'D'"), {{"C", QString::fromLatin1(c.salControl)}});
        sql(QStringLiteral("UPDATE GLCODE SET CONTROL = :C WHERE GLCODE = '2000'"), {{"C", QString::fromLatin1(c.nettAccountControl)}});
        // The credit line is renamed in the three tables that share its name. The condition goes
        // by side and not by the old name, because the case before may have left another one. The
        // table name is put into the text since SQL parameters can stand for values only.
        for (const char* table : {"GLLINE", "GLHEADER", "GLBODY"})
            sql(QStringLiteral("UPDATE %1 SET LINE = :L WHERE DEBIT_CREDIT = 'C'").arg(QLatin1String(table)),
                {{"L", QString::fromLatin1(c.nettLine)}});
        // Set up by hand here because the fixture's run() has no argument for the trial listing.
        JournalDialogChoices choices;
        choices.glId = QStringLiteral("GT");
        choices.period = QStringLiteral("202604");
        choices.trialBalance = c.trial;
        common::UserContext u;
        u.userId = user;
        ui::CountingProgress progress;
        const JournalResult r = RunPayPeriodJournal(MakeJournalRunContext(db(), choices, u), prompt, progress);
        QStringList lines;
        for (const JournalLine& l : r.lines)
            lines << QStringList{l.side(), l.costCentre(), l.account(), l.key.char1, l.key.char2, l.glLine(), l.key.department,
                                 l.empCode, l.amount.toString(), l.postingKey, l.description, l.costCentreDesc}
                         .join(QLatin1Char('|'));
        EXPECT_EQ(lines, c.lines);
        // The same pair of messages in each case: E2's missing row is reported for his debit and
        // his credit, whatever the layout of the lines.
        EXPECT_EQ(r.errors, (QStringList{QStringLiteral("Unable to locate Employee# E2 in EMPMISC"),
                                         QStringLiteral("Unable to locate Employee# E2 in EMPMISC")}));
        EXPECT_TRUE(r.balanced());
    }
}

// Runs one shared pay set through the rules tied to GL IDs. A row stands for one GL ID with the
// data its rule needs, and after each row the same data is journalled under GT, which has no
// special rule. A row that would pass without the rule is thereby caught.
TEST_P(JournalStepsTest, CustomerRulesOfTheLineBuilder)
{
    // Done once for the whole table, so the rows share this data and build on it being unchanged
    // when they start.
    addSalaryAndNettOfTwoEmployees();
    // The trailing fields have defaults so that a row can stop after its lines. Empty `columns` or
    // `texts` mean "not compared", whereas companyId is compared in each row and expected to be
    // empty unless given.
    struct Case {
        // A GL ID may occur more than once when its rule has branches. NARPIS, for instance,
        // replaces the XXXX of account 60XXXX: E1 has section S1 with map code 1234 and gets
        // 601234, while E2 has no section and gets his cost centre, 60CC2.
        const char* glId;
        std::vector<const char*> setUp, tearDown;   // the case's own set-up, and what undoes it
        // Options beyond the four common ones. PEY shows their weight: under ALLOW_CT the negative
        // 100 of E2 change sides and posting keys, under MAPCODE the codes come from CTRSETUP for
        // the allocation's cost centre, and E2's centre CC2 has no row there, so his fields stay
        // blank.
        std::vector<std::pair<const char*, const char*>> options;
        // Credits come before debits, then cost centre, account and the codes in that order, so a
        // rule that moves a value into a key field also moves its line in the list. FANSIDE uses
        // the department D9 as cost centre, and the debits of both employees merge into one of
        // 5,000.
        QStringList lines;
        // Used by one row, where BLASKERIN puts the employee's number in front of the texts and
        // splits the lines by employee. The same GL ID without the trial merges the credits.
        bool trial = false;
        // JEX is the row that needs another value. Its setUp moves the pay records to run "S", so
        // the journal has to select the special run or it would find nothing to post.
        int selectPeriod = kEndMonth;
        // TAXCODE|PROFIT_CENTER|FORMAT_AMOUNT|PAYCODE|HEADER|DIVISION|LOCATION|PROJECT|EMP_NAME|EMPCODE|JDTNUM|DESCR empty
        QStringList columns;
        // ITEMTEXT|ASSIGNMENT|COMPANY|DIVISION|LOCATION|ISSUE as the user's GLCOST rows keep them
        QStringList texts;
        // GRTK expects C01 here. Its rule also joins two map codes into the cost centre, SG of the
        // company and 90 of the department, which makes SG90 for both employees and one debit of
        // 5,000.
        const char* companyId = "";   // the export templates' company id the run sets
    };
    // Control "Y" on the payable asks the builder to keep employees apart. Customers treat it
    // differently: RUBLA puts the employee number into CHAR1 and gets two credits, BLASKERIN still
    // books 5,000 in one line.
    const std::vector<const char*> creditControl{"UPDATE GLCODE SET CONTROL = 'Y' WHERE GLCODE = '2000'"};
    // Undoes the control set above. The rows that use creditControl name this list as their
    // tearDown.
    const std::vector<const char*> noCreditControl{"UPDATE GLCODE SET CONTROL = '' WHERE GLCODE = '2000'"};
    // The header's assignment turns up in different fields: as cost centre for MESTORAV and
    // BUXARN, as CHAR2 for TASKE and TANME1. TANME2 has the same setup and shows the company's map
    // code SG in CHAR2 instead.
    const std::vector<const char*> creditAssignment{"UPDATE GLHEADER SET ASSIGNMENT = 'AS1' WHERE DEBIT_CREDIT = 'C'"};
    // Clears the assignment on the credit headers again; a leftover AS1 would become the cost
    // centre of a later customer's credit.
    const std::vector<const char*> noCreditAssignment{"UPDATE GLHEADER SET ASSIGNMENT = '' WHERE DEBIT_CREDIT = 'C'"};
    // side|cost centre|account|CHAR1|CHAR2|GL line|department|amount|posting key|GLDESC|DESCR|CST_DESC|
    // COST_CENTRE_DESC|CHAR3|CHAR4|CHAR5|LINE
    const std::vector<Case> cases{
        {"GURTI", {}, {}, {},
         {"C|00|2000|||NETT||5000.00|50|Nett wages|||||||0", "D|CC1|6000|||SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|||||||0"}},
        {"ZN",
         {"INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('D', '1008', 'Other')",
          "INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'NONE', '1008', '6000')",
          "INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('D', '1008', 'BASIC')",
          "UPDATE GLLINE SET LINE = 'CHEQ' WHERE DEBIT_CREDIT = 'C'", "UPDATE GLHEADER SET LINE = 'CHEQ' WHERE DEBIT_CREDIT = 'C'",
          "UPDATE GLBODY SET LINE = 'CHEQ' WHERE DEBIT_CREDIT = 'C'"},
         {"DELETE FROM GLLINE WHERE LINE = '1008'", "DELETE FROM GLHEADER WHERE LINE = '1008'",
          "DELETE FROM GLBODY WHERE LINE = '1008'", "UPDATE GLLINE SET LINE = 'NETT' WHERE DEBIT_CREDIT = 'C'",
          "UPDATE GLHEADER SET LINE = 'NETT' WHERE DEBIT_CREDIT = 'C'", "UPDATE GLBODY SET LINE = 'NETT' WHERE DEBIT_CREDIT = 'C'"},
         {},
         {"C||2000|Name of E1||CHEQ||3000.00|50|Name of E1 - Nett wages|Name of E1 - Nett wages||||||0",
          "C||2000|Name of E2||CHEQ||2000.00|50|Name of E2 - Nett wages|Name of E2 - Nett wages||||||1",
          "D|CC1|6000|||SAL||3000.00|40|Salaries||Head office|||||2", "D|CC2|6000|||SAL||2000.00|40|Salaries|||||||3"}},
        {"739QUELD", {"UPDATE GLCODE SET [DESC] = 'Payroll cost' WHERE GLCODE = '6000'",
                      "INSERT INTO CODE (CATEGORY, CODE, MAPCODE) VALUES ('MAP', 'CC1', 'M1')"},
         {"UPDATE GLCODE SET [DESC] = 'Salaries' WHERE GLCODE = '6000'", "DELETE FROM CODE WHERE CATEGORY = 'MAP'"},
         {{"PAYDESC", "APR26"}, {"COST_CENTRE_MAPPING", "MAP"}},
         {"C||2000|||NETT||5000.00|50|Nett wages APR26|Nett wages||||||0",
          "D|CC1|6000|||SAL|M1|3000.00|40|Payroll cost APR26|Payroll cost|Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Payroll cost APR26|Payroll cost||||||0"}},
        {"BLASKERIN", creditControl, noCreditControl, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|||||||0", "D|CC1|6000|||SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|||||||0"}},
        {"RUBLA", creditControl, noCreditControl, {},
         {"C||2000|E1||NETT||3000.00|50|Nett wages|||||||0", "C||2000|E2||NETT||2000.00|50|Nett wages|||||||0",
          "D|CC1|6000|||SAL||3000.00|40|Salaries||Head office|||||0", "D|CC2|6000|||SAL||2000.00|40|Salaries|||||||0"}},
        {"MESTORAV", {creditControl[0], creditAssignment[0]}, {noCreditControl[0], noCreditAssignment[0]}, {},
         {"C|AS1|2000|SG|E1|NETT||3000.00|50|Nett wages|||||||0", "C|AS1|2000|SG|E2|NETT||2000.00|50|Nett wages|||||||0",
          "D|CC1|6000|SG||SAL||3000.00|40|Salaries||Head office|||||0", "D|CC2|6000|SG||SAL||2000.00|40|Salaries|||||||0"}},
        {"BUXARN", creditAssignment, noCreditAssignment, {},
         {"C|AS1|2000|||NETT||5000.00|50|Nett wages|||||||0", "D|CC1|6000|||SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|||||||0"}},
        {"TASKE", creditAssignment, noCreditAssignment, {},
         {"C||2000|E1|AS1|NETT||3000.00|50|Nett wages|Nett wages||||||0",
          "C||2000|E2|AS1|NETT||2000.00|50|Nett wages|Nett wages||||||0",
          "D|CC1|6000|E1||SAL||3000.00|40|Salaries|Salaries|Head office|Head office||||0",
          "D|CC2|6000|E2||SAL||2000.00|40|Salaries|Salaries||||||0"}},
        {"UY", {}, {}, {},
         {"C|C01|2000|||NETT||5000.00|50|Nett wages|||||||0", "D|C01|6000|CC1||SAL||3000.00|40|Salaries||Head office|||||0",
          "D|C01|6000|CC2||SAL||2000.00|40|Salaries|||||||0"}},
        {"KOLP", {"UPDATE GLHEADER SET GLCODE = '6042' WHERE DEBIT_CREDIT = 'D'",
                  "INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6042', 'Salaries', 'P')"},
         {"UPDATE GLHEADER SET GLCODE = '6000' WHERE DEBIT_CREDIT = 'D'", "DELETE FROM GLCODE WHERE GLCODE = '6042'"}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|||||||0", "D|CC1|6042|350||SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6042|350||SAL||2000.00|40|Salaries|||||||0"}},
        {"LORMEP", {}, {}, {},
         {"C||2000|1||NETT||5000.00|50|Nett wages||||063000|1004|401|2",
          "D|CC1|6000|1||SAL||3000.00|40|Salaries||Head office||063000|1004|401|1",
          "D|CC2|6000|1||SAL||2000.00|40|Salaries||||063000|1004|401|1"}},
        {"LORMEP", {"UPDATE COSTCTR SET COST_CENTRE = '2450' WHERE EMPCODE = 'E1'"},
         {"UPDATE COSTCTR SET COST_CENTRE = 'CC1' WHERE EMPCODE = 'E1'"}, {},
         {"C||2000|1||NETT||2000.00|50|Nett wages||||063000|1004|401|1", "C||2000|2|2000|NETT||3000.00|50|Nett wages|||||||1",
          "D|2450|6000|2|2000|SAL||3000.00|40|Salaries|||||||1", "D|CC2|6000|1||SAL||2000.00|40|Salaries||||063000|1004|401|1"}},
        {"TIQ", {"UPDATE COSTCTR SET DEPARTMENT = 'C99' WHERE EMPCODE = 'E1'"},
         {"UPDATE COSTCTR SET DEPARTMENT = 'D9' WHERE EMPCODE = 'E1'"}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|||||||0", "D|C99|6000|CC1||SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|||||||0"}},
        {"FANTOREK", {}, {}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|||||||0", "D|CC1|600090|||SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|600090|||SAL||2000.00|40|Salaries|||||||0"}},
        {"PEXRO", {}, {}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages - Salary for Apr 2026|||||||0",
          "D|CC1|6000|||SAL||3000.00|40|Salaries - Salary for Apr 2026||Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries - Salary for Apr 2026|||||||0"}},
        {"KEVACC", {"UPDATE EMPSERV SET CATEGORY = 'K1'", "INSERT INTO CODE (CATEGORY, CODE, MAPCODE) VALUES ('CAT', 'K1', 'KM')"},
         {"UPDATE EMPSERV SET CATEGORY = ''", "DELETE FROM CODE WHERE CATEGORY = 'CAT'"}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|Nett wages||CC2||||0",
          "D|CC1|6000|KM||SAL||3000.00|40|Salaries|Salaries|Head office|CC1||||0",
          "D|CC2|6000|KM||SAL||2000.00|40|Salaries|Salaries||CC2||||0"}},
        {"ZQJ", {}, {}, {},
         {"C||2000|||NETT|D9|5000.00|50|APR'26 - Nett wages|Nett wages||CC2||||0",
          "D|CC1|6000|D9||SAL|D9|3000.00|40|APR'26 - Salaries|Salaries|Head office|CC1||||0",
          "D|CC2|6000|D9||SAL|D9|2000.00|40|APR'26 - Salaries|Salaries||CC2||||0"}},
        {"PLUD", {}, {}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|Nett wages||CC2||||0",
          "D|CC1|6000|||SAL||3000.00|40|Salaries|Salaries|Head office|CC1||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|Salaries||CC2||||0"}},
        {"KOSH", {"UPDATE GLLINE SET CONTROL = 'E' WHERE DEBIT_CREDIT = 'D'"},
         {"UPDATE GLLINE SET CONTROL = '' WHERE DEBIT_CREDIT = 'D'"}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|Nett wages||||||0",
          "D|CC1|6000|||SAL||3000.00|40|Salaries|Salaries|Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|Salaries||||||0"}},
        {"PUSKEL", {}, {}, {{"PCTR", "PC7"}},
         {"C||2000|||NETT|PC7|5000.00|50|Nett wages|||||||0", "D|CC1|6000|||SAL|D9|3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|||SAL|D9|2000.00|40|Salaries|||||||0"}},
        {"TOZ", {"UPDATE GLCODE SET PROFIT_CENTER = 'PF1' WHERE GLCODE = '6000'",
                 "UPDATE COSTCTR SET COST_CENTRE = '4711-ABC' WHERE EMPCODE = 'E1'"},
         {"UPDATE GLCODE SET PROFIT_CENTER = '' WHERE GLCODE = '6000'",
          "UPDATE COSTCTR SET COST_CENTRE = 'CC1' WHERE EMPCODE = 'E1'"}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|||||||0", "D|4711-ABC|6000|PF1|4711|SAL|ABC|3000.00|40|Salaries|||||||0",
          "D|CC2|6000|PF1|CC2|SAL||2000.00|40|Salaries|||||||0"}},
        {"VRESK", {"UPDATE EMPSERV SET SECTION = 'S1'",
                   "INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'CC1-S1', 'SAL', '6100')",
                   "INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6100', 'Office salaries', 'P')"},
         {"UPDATE EMPSERV SET SECTION = ''", "DELETE FROM GLHEADER WHERE CATEGORY = 'CC1-S1'",
          "DELETE FROM GLCODE WHERE GLCODE = '6100'"}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|||||||0", "D|CC1|6100|CC1||SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|CC2||SAL||2000.00|40|Salaries|||||||0"}},
        {"XW", {}, {}, {},
         {"C|CC1|2000||CC1|NETT||3000.00|50|Nett wages|||||||0", "C|CC2|2000||CC2|NETT||2000.00|50|Nett wages|||||||0",
          "D|CC1|6000|||SAL||3000.00|40|Salaries||Head office|||||0", "D|CC2|6000|||SAL||2000.00|40|Salaries|||||||0"}},
        {"XW", {"INSERT INTO CTRSETUP (CODE, COSTCTR) VALUES ('CC1', 'K100')",
                "UPDATE GLHEADER SET PROFIT_CENTER = 'PFD' WHERE DEBIT_CREDIT = 'D'"},
         {"DELETE FROM CTRSETUP", "UPDATE GLHEADER SET PROFIT_CENTER = '' WHERE DEBIT_CREDIT = 'D'"}, {},
         {"C|CC2|2000||CC2|NETT||2000.00|50|Nett wages|||||||0", "C|K100|2000||K100|NETT||3000.00|50|Nett wages|||||||0",
          "D|PFD|6000|||SAL||5000.00|40|Salaries||Head office|||||0"}},
        {"YEK", creditControl, noCreditControl, {},
         {"C||2000|42||NETT||2000.00|50|Nett wages Apr 2026|Nett wages||||||0",
          "C||2000|A1||NETT||3000.00|50|Nett wages Apr 2026|Nett wages||||||0",
          "D|CC1|6000|B1||SAL||3000.00|40|Salaries Apr 2026|Salaries|Head office|||||0",
          "D|CC2|6000|42||SAL||2000.00|40|Salaries Apr 2026|Salaries||||||0"}},
        {"VOSTRAME", {}, {}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|Nett wages||||||0",
          "D|CC1|6000|||SAL||3000.00|40|Apr-26 -Salaries-Head office|Salaries|Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|Salaries||||||0"}},
        {"TANME1", {"UPDATE GLCODE SET CONTROL = 'X' WHERE GLCODE = '6000'", creditAssignment[0]},
         {"UPDATE GLCODE SET CONTROL = '' WHERE GLCODE = '6000'", noCreditAssignment[0]}, {},
         {"C||2000||AS1|NONE||5000.00|50|Nett wages|Nett wages||||||0",
          "D|CC1|6000|D9||NONE||3000.00|40|Salaries|Salaries|Head office|||||0",
          "D|CC2|6000|D9||NONE||2000.00|40|Salaries|Salaries||||||0"}},
        {"TANME2", {"UPDATE GLCODE SET CONTROL = 'X' WHERE GLCODE = '6000'", creditAssignment[0]},
         {"UPDATE GLCODE SET CONTROL = '' WHERE GLCODE = '6000'", noCreditAssignment[0]}, {},
         {"C||2000||SG|NONE||5000.00|50|Nett wages|Nett wages||||||3",
          "D|CC1|6000|D9|SG|NONE||3000.00|40|Salaries|Salaries|Head office|||||2",
          "D|CC2|6000|D9|SG|NONE||2000.00|40|Salaries|Salaries||||||4"},
         false, kEndMonth,
         {"||||||||||1|", "||||||||||1|", "||||||||||1|"}},
        {"PLOV", {creditControl[0], "UPDATE EMPMISC SET CHAR11 = 'K11'", "UPDATE EMPLOYEE SET DIVISION_CODE = 'DV1' WHERE EMP_NO = 'E1'"},
         {noCreditControl[0], "UPDATE EMPMISC SET CHAR11 = ''", "UPDATE EMPLOYEE SET DIVISION_CODE = ''"}, {},
         {"C||2000|||NETT||2000.00|50|Nett wages|Nett wages||CC2||||0",
          "C||2000|K11||NETT||3000.00|50|Nett wages|Nett wages||CC1||||0",
          "D|CC1|6000||DV1|SAL||3000.00|40|Salaries|Salaries|Head office|CC1||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|Salaries||CC2||||0"}},
        {"BLASKERIN", {}, {}, {},
         {"C||2000|E1|Name of E1|NETT||3000.00|50|E1 - Nett wages|E1 - Nett wages||||||0",
          "C||2000|E2|Name of E2|NETT||2000.00|50|E2 - Nett wages|E2 - Nett wages||||||0",
          "D|CC1|6000|E1|Name of E1|SAL||3000.00|40|E1 - Salaries|E1 - Salaries|Head office|||||0",
          "D|CC2|6000|E2|Name of E2|SAL||2000.00|40|E2 - Salaries|E2 - Salaries||||||0"},
         true},
        {"POZ", creditControl, noCreditControl, {},
         {"C||2000|Name of E1|A1|NETT||3000.00|50|Nett wages|||||||0",
          "C||2000|Name of E2||NETT||2000.00|50|Nett wages|||||||0",
          "D|CC1|6000|Salaries||SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|Salaries||SAL||2000.00|40|Salaries|||||||0"}},
        {"VORKEN", {"UPDATE GLCODE SET PROFIT_CENTER = 'PC9' WHERE GLCODE = '2000'",
                    "UPDATE GLLINE SET CONTROL = 'Y' WHERE DEBIT_CREDIT = 'D'"},
         {"UPDATE GLCODE SET PROFIT_CENTER = '' WHERE GLCODE = '2000'", "UPDATE GLLINE SET CONTROL = '' WHERE DEBIT_CREDIT = 'D'"},
         {},
         {"C|PC9|2000|||||5000.00|50|Nett wages|||||||0",
          "D|CC1|6000|||SAL||3000.00|40|Salaries - Name of E1|Salaries|Head office|Head office||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries - Name of E2|Salaries||||||0"}},
        // A negative debit is a credit of its size, with the credit's key
        // (a negative nett wage reaches the builder as a debit).
        {"PEY", {"UPDATE GLCODE SET GLTYPE = 'V' WHERE GLCODE = '2000'",
                 "UPDATE GLHEADER SET PROFIT_CENTER = 'PH', IOCODE = 'IO1' WHERE DEBIT_CREDIT = 'D'",
                 "UPDATE P_HTRX SET BASIC = -100, NETT_WAGE = -100, CHEQAMT = 0 WHERE EMPCODE = 'E2'"},
         {"UPDATE GLCODE SET GLTYPE = 'B' WHERE GLCODE = '2000'",
          "UPDATE GLHEADER SET PROFIT_CENTER = '', IOCODE = '' WHERE DEBIT_CREDIT = 'D'",
          "UPDATE P_HTRX SET BASIC = 2000, NETT_WAGE = 2000, CHEQAMT = 2000 WHERE EMPCODE = 'E2'"},
         {{"ALLOW_CT", "YES"}},
         {"C||2000|||NETT||3000.00|31|Nett wages|Nett wages||||||0",
          "C|CC2|6000|IO1|PH|SAL||100.00|50|Salaries|Salaries||||||0",
          "D||2000|||NETT||100.00|25|Nett wages|Nett wages||||||0",
          "D|CC1|6000|IO1|PH|SAL||3000.00|40|Salaries|Salaries|Head office|||||0"},
         false, kEndMonth,
         {"||31||||||||0|", "||50||||||||0|", "||25||||||||0|", "||40||||||||0|"}},
        // With MAPCODE the codes come from the allocation's cost centre.
        {"PEY", {"INSERT INTO CTRSETUP (CODE, COSTCTR, PROFIT_CENTER, IOCODE) VALUES ('CC1', '', 'PX', 'IX')",
                 "UPDATE GLHEADER SET PROFIT_CENTER = 'PH', IOCODE = 'IO1'"},
         {"DELETE FROM CTRSETUP", "UPDATE GLHEADER SET PROFIT_CENTER = '', IOCODE = ''"},
         {{"MAPCODE", "YES"}},
         {"C||2000|||NETT||2000.00|50|Nett wages|||||||0", "C||2000||PX|NETT||3000.00|50|Nett wages|||||||0",
          "D|CC1|6000|IX|PX|SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|||||||0"}},
        {"MONDRIK", {}, {}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|||||||0",
          "D|CC1|6000|||SAL||3000.00|40|Salaries - Head office Salaries||Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|||||||0"},
         false, kEndMonth,
         {"||||||||||0|Y", "||||||||||0|Y", "||||||||||0|Y"}},
        {"GOLVER", {"UPDATE EMPMISC SET BOOLEAN1 = 'Y'", "UPDATE CODE SET MAPCODE = 'HO' WHERE CATEGORY = 'CST'"},
         {"UPDATE EMPMISC SET BOOLEAN1 = ''", "UPDATE CODE SET MAPCODE = '' WHERE CATEGORY = 'CST'"}, {},
         {"C||2000|||NETT||5000.00|50|2000|Nett wages||||||0", "D||6000|90||SAL||2000.00|40|600090|Salaries||||||0",
          "D|HO|6000|||SAL||3000.00|40|6000HO|Salaries|Head office|||||0"}},
        {"ZARVO", {"UPDATE GLCODE SET TAX_CODE = 'T0', PROFIT_CENTER = 'ZP', DR_KEY = '41' WHERE GLCODE = '6000'",
                   "UPDATE CODE SET MAPCODE = 'HO', N1CLAIM = 'N1' WHERE CATEGORY = 'CST'"},
         {"UPDATE GLCODE SET TAX_CODE = '', PROFIT_CENTER = '', DR_KEY = '' WHERE GLCODE = '6000'",
          "UPDATE CODE SET MAPCODE = '', N1CLAIM = '' WHERE CATEGORY = 'CST'"},
         {},
         {"C||2000|||NETT||2000.00||Nett wages|||||||0", "C||2000||N1|NETT||3000.00||Nett wages|||||||0",
          "D|CCC1|6000|HO|N1|SAL||3000.00|41|Salaries||Head office|||||0", "D|CCC2|6000|||SAL||2000.00|41|Salaries|||||||0"},
         false, kEndMonth,
         {"||||||||||0|", "||||||||||0|", "T0|ZP|||||||||0|", "T0|ZP|||||||||0|"}},
        {"QZW", {}, {}, {},
         {"C||2000|1000||NETT||5000.00|50|PY50(A) Pay Run  Nett wages|Nett wages||||||0",
          "D|CC1|6000|1000||SAL||3000.00|40|PY50(A) Pay Run CC1 Head office Salaries|Salaries|Head office|||||0",
          "D|CC2|6000|1000||SAL||2000.00|40|PY50(A) Pay Run CC2 Salaries|Salaries||||||0"}},
        {"JEX", {"UPDATE P_HTRX SET CYCLE = 'S'"}, {"UPDATE P_HTRX SET CYCLE = 'E'"}, {},
         {"C||2000|1000||NETT||5000.00|50|Accrued OT Nett wages|Nett wages||||||0",
          "D|CC1|6000|1000||SAL||3000.00|40|Accrued OT Head office Salaries|Salaries|Head office|||||0",
          "D|CC2|6000|1000||SAL||2000.00|40|Accrued OT Salaries|Salaries||||||0"},
         false, kSpecialRun},
        {"GEL", {}, {}, {},
         {"C||2000|||NETT||5000.00|50|PY50 - Pay Run  Nett wages|NETT Nett wages  Pay Run||||||0",
          "D|CC1|6000|||SAL||3000.00|40|PY50 - Pay Run CC1 Head office Salaries|SAL Salaries CC1 Head office Pay Run|Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|PY50 - Pay Run CC2 Salaries|SAL Salaries CC2 Pay Run||||||0"}},
        {"KOLPNEW", {}, {}, {},
         {"C||2000|GL Account||NETT||5000.00|50|Nett wages|||||||0",
          "D|CC1|6000|GL Account|CC1 - Head office|SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|GL Account||SAL||2000.00|40|Salaries|||||||0"}},
        // The employees' department as cost centre merges their lines; the
        // last posting's occupation and centre name the line.
        {"FANSIDE", {"UPDATE EMPLOYEE SET OCCUPATION_CODE = 'O1' WHERE EMP_NO = 'E2'",
                     "INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('OCU', 'O1', 'Clerk')"},
         {"UPDATE EMPLOYEE SET OCCUPATION_CODE = ''", "DELETE FROM CODE WHERE CATEGORY = 'OCU'"}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|Nett wages||CC2||||0",
          "D|D9|6000|||SAL||5000.00|40|Clerk - Salaries|Salaries|Head office|CC2||||0"}},
        {"SKEVIN", {"INSERT INTO CTRSETUP (CODE, COSTCTR) VALUES ('CC1', 'K100')", "UPDATE GLCODE SET SEQ = 7 WHERE GLCODE = '6000'"},
         {"DELETE FROM CTRSETUP", "UPDATE GLCODE SET SEQ = 0 WHERE GLCODE = '6000'"}, {},
         {"C||2000|PAYROLLAPR26|K100|NETT||5000.00|50|Nett wages|||||||0",
          "D|CC2|6000|PAYROLLAPR26||SAL||2000.00|40|Salaries|||||||7",
          "D|K100|6000|PAYROLLAPR26|K100|SAL|CC1|3000.00|40|Salaries||Head office|||||7"},
         false, kEndMonth,
         {"||||||SGD||||0|", "||||||SGD||||0|", "||||||SGD||||0|"}},
        // The bank account's line: no CHAR2, its pay code by the amount's sign.
        {"SKEVIN", {"UPDATE GLHEADER SET GLCODE = '1005601703' WHERE DEBIT_CREDIT = 'C'",
                    "INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('1005601703', 'Bank', 'B')",
                    "INSERT INTO CTRSETUP (CODE, COSTCTR) VALUES ('CC1', 'K100')"},
         {"UPDATE GLHEADER SET GLCODE = '2000' WHERE DEBIT_CREDIT = 'C'", "DELETE FROM GLCODE WHERE GLCODE = '1005601703'",
          "DELETE FROM CTRSETUP"},
         {},
         {"C||1005601703|PAYROLLAPR26||NETT||5000.00|50|Nett wages|||||||0",
          "D|CC2|6000|PAYROLLAPR26||SAL||2000.00|40|Salaries|||||||0",
          "D|K100|6000|PAYROLLAPR26|K100|SAL|CC1|3000.00|40|Salaries||Head office|||||0"},
         false, kEndMonth,
         {"|||92100|1005601703||SGD||||0|", "||||||SGD||||0|", "||||||SGD||||0|"}},
        {"TARNWICK", {"UPDATE EMPLOYEE SET OCCUPATION_CODE = 'O1', LOCATION_CODE = 'L1' WHERE EMP_NO = 'E1'",
                      "INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('OCU', 'O1', 'Clerk')",
                      "UPDATE GLCODE SET PROFIT_CENTER = 'TP' WHERE GLCODE = '2000'"},
         {"UPDATE EMPLOYEE SET OCCUPATION_CODE = '', LOCATION_CODE = ''", "DELETE FROM CODE WHERE CATEGORY = 'OCU'",
          "UPDATE GLCODE SET PROFIT_CENTER = '' WHERE GLCODE = '2000'"},
         {},
         {"C||2000|||NETT||5000.00|50|Nett wages||Clerk|||||0", "D|CC1|6000|||SAL||3000.00|40|Salaries||Clerk|||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|||||||0"},
         false, kEndMonth,
         {"|||||C01|00000|TP|Name of E2|E2|0|", "|||||C01|L1||Name of E1|E1|0|", "|||||C01|||Name of E2|E2|0|"}},
        // Every posting its own line, CHAR2 the account where no code fills
        // it; the item texts and assignments of the header, the employee on
        // the control account's lines.
        {"BRAXOLT", {"UPDATE GLCODE SET CONTROL = 'D' WHERE GLCODE = '2000'", "UPDATE GLCODE SET TAX_CODE = 'SR' WHERE GLCODE = '6000'",
                     "UPDATE GLHEADER SET ITEMTEXT = 'Salary', ASSIGNMENT = 'AS9' WHERE DEBIT_CREDIT = 'D'",
                     "UPDATE GLHEADER SET ITEMTEXT = 'Nett pay' WHERE DEBIT_CREDIT = 'C'",
                     "UPDATE EMPLOYEE SET DIVISION_CODE = 'DV1' WHERE EMP_NO = 'E1'",
                     "UPDATE EMPLOYEE SET COMPANY_CODE = '7' WHERE EMP_NO = 'E2'"},
         {"UPDATE GLCODE SET CONTROL = '', TAX_CODE = ''", "UPDATE GLHEADER SET ITEMTEXT = '', ASSIGNMENT = ''",
          "UPDATE EMPLOYEE SET DIVISION_CODE = '', COMPANY_CODE = 'C01'"},
         {},
         {"C||2000|E1|DV1|NETT||3000.00|50|Nett wages|||||||0", "C||2000|E2|2000|NETT||2000.00|50|Nett wages|||||||0",
          "D|CC1|6000|00000000|6000|SAL|C01|3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|00000000|6000|SAL|007|2000.00|40|Salaries|||||||0"},
         false, kEndMonth,
         {"||||||||||0|", "||||||||||0|", "SR||||||||||0|", "SR||||||||||0|"},
         {"Nett pay - APR 26 - Name of E1|E1||||", "Nett pay - APR 26 - Name of E2|E2||||", "Salary - APR 26|AS9||||",
          "Salary - APR 26|AS9||||"}},
        // The company and tax-code lines take the posting in place of the
        // builder: the period before the line's text, the account's SEQ as
        // EMPCODE, the company's map code.
        {"BORVINTA", {}, {}, {},
         {"C||2000|||NETT||5000.00|50|202604 Nett wages|||||||0", "D|CC1|6000|||SAL||3000.00|40|202604 Salaries||CC1-Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|202604 Salaries|||||||0"},
         false, kEndMonth,
         {"|||||||||0|0|", "|||||||||0|0|", "|||||||||0|0|"},
         {"||SG|||", "||SG|||", "||SG|||"}},
        // The employee's CHAR1 cut into segments; the department its
        // fourth and fifth characters on "P" lines, "00" on the others.
        {"TRENKO", {"UPDATE EMPMISC SET CHAR1 = 'SG1HRDV1LC2IS07' WHERE EMP_NO = 'E1'"},
         {"UPDATE EMPMISC SET CHAR1 = 'A1' WHERE EMP_NO = 'E1'"},
         {},
         {"C||2000|||NETT|00|2000.00|50|Nett wages FOR 04/26|Nett wages||||||0",
          "C||2000|SG1HRDV1LC2IS07||NETT|00|3000.00|50|Nett wages FOR 04/26|Nett wages||||||0",
          "D||6000|||SAL||2000.00|40|Salaries FOR 04/26|Salaries||||||0",
          "D||6000|SG1HRDV1LC2IS07||SAL|HR|3000.00|40|Salaries FOR 04/26|Salaries|Head office|||||0"},
         false, kEndMonth, {},
         {"|||000|000|0000", "||SG1|000|000|0000", "|||||", "||SG1|DV1|LC2|IS07"}},
        {"HALMIREN", {"INSERT INTO CTRSETUP (CODE, COSTCTR, PLATFORM, GEOGRAPHY, PROFIT_CENTER1) VALUES ('CC2', '', 'PL2', 'GE2', 'PF2')"},
         {"DELETE FROM CTRSETUP"}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|||||||0", "D|CC1|6000|B1|A1|SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|PL2|GE2|SAL||2000.00|40|Salaries|||||||0"}},
        // The header's codes: the debits of both employees in one line.
        {"BLENO", {"UPDATE GLHEADER SET ASSIGNMENT = 'AS9', CHAR1 = 'H1', CHAR2 = 'HC2' WHERE DEBIT_CREDIT = 'D'"},
         {"UPDATE GLHEADER SET ASSIGNMENT = '', CHAR1 = '', CHAR2 = '' WHERE DEBIT_CREDIT = 'D'"}, {},
         {"C||2000|||NETT||5000.00|50|Nett wages|Nett wages||||||0",
          "D|HC2|6000|AS9|H1|SAL|H1|5000.00|40|Salaries - Head office|Salaries - Head office|Head office|||||0"}},
        {"NARPIS", {"UPDATE GLHEADER SET GLCODE = '60XXXX' WHERE DEBIT_CREDIT = 'D'",
                    "INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('60XXXX', 'Salaries', 'P')",
                    "UPDATE EMPSERV SET SECTION = 'S1' WHERE EMP_NO = 'E1'",
                    "INSERT INTO CODE (CATEGORY, CODE, MAPCODE) VALUES ('SEC', 'S1', '1234')"},
         {"UPDATE GLHEADER SET GLCODE = '6000' WHERE DEBIT_CREDIT = 'D'", "DELETE FROM GLCODE WHERE GLCODE = '60XXXX'",
          "UPDATE EMPSERV SET SECTION = ''", "DELETE FROM CODE WHERE CATEGORY = 'SEC'"},
         {},
         {"C||2000|||NETT||5000.00|50|Nett wages|||||||0", "D||601234|||SAL||3000.00|40|Salaries||Head office|||||0",
          "D||60CC2|||SAL||2000.00|40|Salaries|||||||0"}},
        // The pay record's cost centre (COSTCTR): the company's and the
        // department's map codes; the credits without one take N2CLAIM.
        {"GRTK", {"UPDATE CODE SET N2CLAIM = 'N2' WHERE CATEGORY = 'COM'"}, {"UPDATE CODE SET N2CLAIM = '' WHERE CATEGORY = 'COM'"},
         {{"COSTCTR", "YES"}},
         {"C||2000|N2||NETT||5000.00|50|Nett wages|Nett wages||||||0",
          "D|SG90|6000|||SAL|D9|5000.00|40|Salaries Finance|Salaries Finance||||||0"},
         false, kEndMonth, {}, {}, "C01"},
        // The pay month before the texts, the payable's date-coded cost
        // centre; the debits of department "H" offset onto the DEBIT account,
        // both employees' on one offset line.
        {"ZEMORK", {"UPDATE GLHEADER SET GLCODE = '2152999' WHERE DEBIT_CREDIT = 'C'",
                    "INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('2152999', 'Payable', 'B'), ('1999', 'Offset', 'B')",
                    "UPDATE COSTCTR SET DEPARTMENT = 'H'"},
         {"UPDATE GLHEADER SET GLCODE = '2000' WHERE DEBIT_CREDIT = 'C'", "DELETE FROM GLCODE WHERE GLCODE IN ('2152999', '1999')",
          "UPDATE COSTCTR SET DEPARTMENT = 'D9'"},
         {{"DEBIT", "1999"}},
         {"C|20260430888|2152999|||NETT||5000.00|50|202604 - Nett wages|202604 - Nett wages||||||0",
          "C|CC1|6000|||9000||3000.00|50|202604 - Salaries|||||||0", "C|CC2|6000|||9000||2000.00|50|202604 - Salaries|||||||0",
          "D||1999|||9001||5000.00|40|202604 - Salaries|||||||0",
          "D|CC1|6000|||SAL||3000.00|40|202604 - Salaries|202604 - Salaries|Head office|||||0",
          "D|CC2|6000|||SAL||2000.00|40|202604 - Salaries|202604 - Salaries||||||0"}},
        // The cost centre's staff kind: an expatriate's centre takes his
        // NUMERIC1, the item text names the kind; "J" staff take CHAR2 "C3".
        {"ZEMORK", {"INSERT INTO NEWCODE (CATEGORY, CODE, MAPCODE) VALUES ('CST', 'CC1', 'E'), ('CST', 'CC2', 'J')",
                    "UPDATE EMPMISC SET NUMERIC1 = 632 WHERE EMP_NO = 'E1'"},
         {"DELETE FROM NEWCODE", "UPDATE EMPMISC SET NUMERIC1 = NULL"},
         {},
         {"C||2000|||NETT||5000.00|50|202604 - Nett wages|202604 - Nett wages||||||0",
          "D|CC1-632|6000|||SAL||3000.00|40|202604 - Salaries|202604 - Salaries|Head office|||||0",
          "D|CC2|6000||C3|SAL||2000.00|40|202604 - Salaries|202604 - Salaries||||||0"},
         false, kEndMonth, {},
         {"|||||", "WUJ STAFF|||||", "WUJ STAFF|||||"}},
        // A debit on "DEFAULT" books on the allocated share's own account,
        // under its text where it has one.
        {"ZEMORK", {"UPDATE GLHEADER SET GLCODE = 'DEFAULT' WHERE DEBIT_CREDIT = 'D'",
                    "INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('DEFAULT', 'Allocated', 'P')",
                    "UPDATE COSTCTR SET GLCODE = '6300', DESCR = 'Project wages' WHERE EMPCODE = 'E1'",
                    "UPDATE COSTCTR SET GLCODE = '6400', DESCR = ' ' WHERE EMPCODE = 'E2'"},
         {"UPDATE GLHEADER SET GLCODE = '6000' WHERE DEBIT_CREDIT = 'D'", "DELETE FROM GLCODE WHERE GLCODE = 'DEFAULT'",
          "UPDATE COSTCTR SET GLCODE = NULL, DESCR = NULL"},
         {},
         {"C||2000|||NETT||5000.00|50|202604 - Nett wages|202604 - Nett wages||||||0",
          "D|CC1|6300|||SAL||3000.00|40|Project wages|Project wages|Head office|||||0",
          "D|CC2|6400|||SAL||2000.00|40|202604 - Salaries|202604 - Salaries||||||0"}},
        // The account's and line's texts with the item's project, country
        // and division where its pay-detail row has a GL text ...
        {"FANBOSKI", {"INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT, GL_DESC, PROJECT_CODE, COUNTRY_CODE, "
                      "BIZ_DIVISION) VALUES ('202604', 'E', 'E1', 'BASIC', 1, 3000, 'Wages', 'PJ1', 'SG', 'BD1'), "
                      "('202604', 'E', 'E2', 'BASIC', 1, 2000, '', 'PJ2', 'MY', 'BD2')"},
         {"DELETE FROM P_DTRXAW"},
         {},
         {"C||2000|Nett wages/Nett wages||NETT||5000.00|50|Nett wages|||||||0",
          "D|CC1|6000|Salaries/Salaries/PJ1/SG/BD1||SAL||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|Salaries/Salaries||SAL||2000.00|40|Salaries|||||||0"}},
        // ... and on the salary debit "1000" wherever it has a row (found
        // whatever the case); without one the debit is "SALARY -H2S".
        {"FANBOSKI", {"UPDATE GLLINE SET LINE = '1000' WHERE DEBIT_CREDIT = 'D'", "UPDATE GLHEADER SET LINE = '1000' WHERE DEBIT_CREDIT = 'D'",
                      "UPDATE GLBODY SET LINE = '1000' WHERE DEBIT_CREDIT = 'D'",
                      "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT, GL_DESC, PROJECT_CODE, COUNTRY_CODE, "
                      "BIZ_DIVISION) VALUES ('202604', 'E', 'e1', 'basic', 1, 3000, '', 'PJ1', 'SG', 'BD1')"},
         {"UPDATE GLLINE SET LINE = 'SAL' WHERE DEBIT_CREDIT = 'D'", "UPDATE GLHEADER SET LINE = 'SAL' WHERE DEBIT_CREDIT = 'D'",
          "UPDATE GLBODY SET LINE = 'SAL' WHERE DEBIT_CREDIT = 'D'", "DELETE FROM P_DTRXAW"},
         {},
         {"C||2000|Nett wages/Nett wages||NETT||5000.00|50|Nett wages|||||||0",
          "D|CC1|6000|Salaries/Salaries/PJ1/SG/BD1||1000||3000.00|40|Salaries||Head office|||||0",
          "D|CC2|6000|SALARY -H2S||1000||2000.00|40|Salaries|||||||0"}},
        {"ZUNT", {"UPDATE GLLINE SET CONTROL = 'C' WHERE DEBIT_CREDIT = 'C'"},
         {"UPDATE GLLINE SET CONTROL = '' WHERE DEBIT_CREDIT = 'C'"}, {},
         {"C||2000|||NETT|D9|5000.00|50|Apr 26 Nett wages|Nett wages||CC2||||0",
          "D|CC1|6000|||SAL||3000.00|40|Salaries|Salaries|Head office|CC1||||0",
          "D|CC2|6000|||SAL||2000.00|40|Salaries|Salaries||CC2||||0"}},
    };
    // The further tables that the customers' rules may read. They are created empty when the
    // fixture has not made them, and of the three only NEWCODE is given rows, by the ZEMORK row on
    // the kind of staff.
    for (const char* table : {"PUBLIC", "GLHEADER2", "NEWCODE"})
        if (!db().tableExists(QLatin1String(table)))
            db().createTable(db::Catalogue::instance().get(QLatin1String(table)));
    // Filled by the function below as a side effect, next to the lines it returns. Each call
    // overwrites them, so they describe the latest journal alone.
    QStringList columns;   // the further columns of the last journal
    QString companyId;     // and its company id
    // The GL ID is a separate argument so that one row can be run twice, under its own GL ID and
    // under GT, with the same options, period and selection. What differs between the two journals
    // is then due to the customer's rules.
    auto journalOf = [&](const QString& glId, const Case& c) {
        // Options are stored by GL ID and stay behind, so the table is emptied before the ones for
        // this run are written.
        sql(QStringLiteral("DELETE FROM GLPARA"));
        // The option ID has the value GT under whichever GL ID it is stored. The rules are picked
        // by the GL ID in the dialog's choices, which is why the journals still differ.
        for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
                 {"ID", "GT"}, {"NSDF", "YES"}, {"CHECKCTR", "NO"}, {"GLLINE", "T"}})
            test::setGlOption(db(), glId, key, value);
        for (const auto& [key, value] : c.options)
            test::setGlOption(db(), glId, key, value);
        JournalDialogChoices choices;
        choices.glId = glId;
        choices.period = QStringLiteral("202604");
        choices.trialBalance = c.trial;
        choices.selectPeriod = c.selectPeriod;
        common::UserContext u;
        u.userId = user;
        ui::CountingProgress progress;
        const JournalResult r = RunPayPeriodJournal(MakeJournalRunContext(db(), choices, u), prompt, progress);
        // The balance is demanded of the customer's journal. The GT run over the same data is
        // there for comparison, and its totals are not checked.
        if (glId != QLatin1String("GT"))
            EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
        QStringList lines;
        columns.clear();
        companyId = r.companyId;
        for (const JournalLine& l : r.lines) {
            // Seventeen fields, in the order given above the table. The last one is the line
            // number, zero for the GL IDs that do not number their lines; LORMEP, ZN, TANME2 and
            // SKEVIN expect other values.
            lines << QStringList{l.side(), l.costCentre(), l.account(), l.key.char1, l.key.char2, l.glLine(), l.key.department,
                                 l.amount.toString(), l.postingKey, l.description, l.detail, l.costCentreDesc,
                                 l.costCentreDescription, l.char3, l.char4, l.char5, QString::number(l.journalLineNo)}
                         .join(QLatin1Char('|'));
            // Kept apart from the main list because few customers fill these fields. blankDetail
            // becomes "Y", which is the one field where a customer such as MONDRIK differs from
            // the rest.
            columns << QStringList{l.taxCode, l.profitCentre, l.amountText, l.payCode, l.header, l.division, l.location,
                                   l.project, l.empName, l.empCode, QString::number(l.journalNo),
                                   l.blankDetail ? QStringLiteral("Y") : QString()}
                           .join(QLatin1Char('|'));
        }
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glId);
        // Runs before the journal and may change the chart, the pay records or the allocations.
        // TOZ gives E1 the cost centre 4711-ABC, which its rule divides at the dash into CHAR2
        // 4711 and department ABC; the description is then blank, as no code row has that name.
        for (const char* s : c.setUp)
            sql(QString::fromLatin1(s));
        const QStringList lines = journalOf(QString::fromLatin1(c.glId), c);
        EXPECT_EQ(lines, c.lines);
        // Has to be checked before the GT run further down, which overwrites the further columns.
        if (!c.columns.isEmpty())
            EXPECT_EQ(columns, c.columns);
        // Also read before the second run, for the same reason.
        EXPECT_EQ(companyId, QLatin1String(c.companyId));
        // These values are taken from the stored rows and so depend on them still being the
        // customer's: the GT run writes the user's journal again. The helper returns NAME=value
        // pairs with semicolons, and the two replacements turn that into the bare form of the
        // table. TRENKO is an example of what arrives: SG1HRDV1LC2IS07 is cut into SG1, HR, DV1,
        // LC2 and IS07.
        if (!c.texts.isEmpty())
            EXPECT_EQ(test::rowsWithoutRid(db(), QStringLiteral(
                          "SELECT ITEMTEXT, ASSIGNMENT, COMPANY, DIVISION, LOCATION, ISSUE FROM GLCOST WHERE USERID = 'GLUSER' "
                          "ORDER BY DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR1, CHAR2, GLLINE, DEPARTMENT, ID"))
                          .replaceInStrings(QRegularExpression(QStringLiteral("[A-Z_]+=")), QString())
                          .replaceInStrings(QStringLiteral(";"), QStringLiteral("|")),
                      c.texts);
        // The same set-up without the customer's rules makes another journal.
        EXPECT_NE(journalOf(QStringLiteral("GT"), c), lines);
        // Reached even when a comparison above has failed, because the EXPECT macros do not leave
        // the function. One bad row therefore does not spoil the data for the following ones.
        for (const char* s : c.tearDown)
            sql(QString::fromLatin1(s));
    }
}

// Under the GL line mode "T" with a bonus line "BO" the employer CPF of
// every pay run is split: the bonus run's on "BO", the special run's on
// "SP", the rest on its own line; the GL IDs whose customers lay out their
// CPF lines keep the special run's in the rest.
TEST_P(JournalStepsTest, EmployerCpfOfEveryPayRunIsSplitOverTheBonusAndSpecialRunLines)
{
    // BO and SP have accounts and texts but no pay item in GLBODY, so nothing but the split can
    // put an amount on them.
    for (const auto& [side, line, desc, account, type] :
         {std::tuple{"D", "SAL", "Salaries", "6000", "P"}, std::tuple{"D", "CPFER", "Employer CPF", "6100", "P"},
          std::tuple{"D", "BO", "Bonus CPF", "6401", "P"}, std::tuple{"D", "SP", "Special run CPF", "6402", "P"},
          std::tuple{"C", "NETT", "Nett", "2000", "B"}, std::tuple{"C", "CPF", "CPF payable", "2100", "B"}}) {
        sql(QStringLiteral("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES (:S, :L, :D)"),
            {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"D", QString::fromLatin1(desc)}});
        sql(QStringLiteral("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES (:S, 'NONE', :L, :G)"),
            {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"G", QString::fromLatin1(account)}});
        sql(QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, :D, :T)"),
            {{"G", QString::fromLatin1(account)}, {"D", QString::fromLatin1(desc)}, {"T", QString::fromLatin1(type)}});
    }
    for (const auto& [side, line, item] : {std::tuple{"D", "SAL", "BASIC"}, std::tuple{"D", "CPFER", "CPFEMPER"},
                                           std::tuple{"C", "NETT", "NETT_WAGE"}, std::tuple{"C", "CPF", "TOTAL_CPF"}})
        sql(QStringLiteral("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES (:S, :L, :I)"),
            {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"I", QString::fromLatin1(item)}});
    // Unlike the shared setup of the other tests, the one employee here has his EMPMISC row, so
    // the runs below can demand an empty error list.
    if (!db().tableExists(QStringLiteral("EMPMISC")))
        db().createTable(db::Catalogue::instance().get(QStringLiteral("EMPMISC")));
    sql(QStringLiteral("INSERT INTO EMPMISC (EMP_NO, CHAR1, CHAR2) VALUES ('E1', 'A1', 'B1')"));
    test::addJournalEmployee(db(), QStringLiteral("E1"), user, QStringLiteral("CC1"));
    // Three runs with employer CPF of 340, 150 and 50, whole dollars each, so no cents move
    // between the lines and the 540 can be followed by eye.
    test::addPayRecord(db(), QStringLiteral("E1"), {{"BASIC", m("2000")}, {"CPFEMPER", m("340")}, {"TOTAL_CPF", m("340")},
                                                    {"NETT_WAGE", m("2000")}, {"BANKAMT", m("2000")}});
    test::addPayRecord(db(), QStringLiteral("E1"), {{"BASIC", m("1000")}, {"CPFEMPER", m("150")}, {"TOTAL_CPF", m("150")},
                                                    {"NETT_WAGE", m("1000")}, {"BANKAMT", m("1000")}}, QStringLiteral("B"));
    test::addPayRecord(db(), QStringLiteral("E1"), {{"BASIC", m("500")}, {"CPFEMPER", m("50")}, {"TOTAL_CPF", m("50")},
                                                    {"NETT_WAGE", m("500")}, {"BANKAMT", m("500")}}, QStringLiteral("S"));
    // Clears the options, runs the journal and returns the CPF debits. The salary account 6000 is
    // left out because it is the same kind of line in each layout and has no bearing on the split.
    auto debits = [&](const char* glId, int selectPeriod) {
        sql(QStringLiteral("DELETE FROM GLPARA"));
        builderGlId(glId);
        const JournalResult r = run(QString::fromLatin1(glId), selectPeriod);
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.balanced()) << glId << " " << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
        QStringList out;
        for (const JournalLine& l : r.lines)
            if (l.side() == QLatin1String("D") && l.account() != QLatin1String("6000"))
                out << l.account() + QLatin1Char(' ') + l.costCentre() + QLatin1Char(' ') + l.glLine() + QLatin1Char(' ')
                           + l.amount.toString() + QLatin1Char(' ') + l.description;
        return out;
    };
    // Each run's CPF on its own line. The text of the bonus line is set by the rule, "Employer'CPF
    // for Bonus", and not taken from GLLINE, while the special run keeps the GLLINE text.
    EXPECT_EQ(debits("GT", kAllPayRuns), (QStringList{"6100 CC1 CPFER 340.00 Employer CPF",
                                                      "6401 CC1 BO 150.00 Employer'CPF for Bonus",
                                                      "6402 CC1 SP 50.00 Special run CPF"}));
    // The end of the month alone: no share.
    EXPECT_EQ(debits("GT", kEndMonth), (QStringList{"6100 CC1 CPFER 340.00 Employer CPF"}));
    // Laid out as the customer's CPF lines: the special run's CPF stays.
    const QStringList laidOut = debits("PLUD", kAllPayRuns);
    // Texts are left aside and only account and amount are compared, the first and fourth of the
    // blank-separated fields. The special run's 50 join the 340, which makes 390, and the bonus
    // line is unchanged at 150.
    QStringList amounts;
    for (const QString& l : laidOut)
        amounts << l.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + l.section(QLatin1Char(' '), 3, 3);
    EXPECT_EQ(amounts, (QStringList{"6100 390.00", "6401 150.00"})) << laidOut.join(QLatin1Char('|')).toStdString();
}

// The GL ID that books the section in the account copies every posting
// into the cost report: by the line's header and sequence and the
// employee's section, the first sequence's debits counted against the rest.
TEST_P(JournalStepsTest, SectionInTheAccountCopiesEveryPostingIntoTheCostReport)
{
    addSalaryAndNettOfTwoEmployees();
    builderGlId("NARPIS");
    // HEADER and SEQNO are the key of the cost report. Sequence 1 on the debits and 2 on the
    // credits decides the sign further down.
    sql(QStringLiteral("UPDATE GLLINE SET HEADER = 'PAY', SEQNO = 1 WHERE DEBIT_CREDIT = 'D'"));
    sql(QStringLiteral("UPDATE GLLINE SET HEADER = 'PAY', SEQNO = 2 WHERE DEBIT_CREDIT = 'C'"));
    // E2 stays without a section, so the report gets one group for S1 and one for a blank section.
    sql(QStringLiteral("UPDATE EMPSERV SET SECTION = 'S1' WHERE EMP_NO = 'E1'"));
    const JournalResult r = run(QStringLiteral("NARPIS"), kEndMonth);
    EXPECT_TRUE(r.balanced());
    QStringList report;
    db::Query q(db(), QStringLiteral("SELECT CHAR1, COST_CENTRE, GLLINE, LINE, GLDESC, AMOUNT FROM GLCOST2 WHERE USERID = :U "
                                     "ORDER BY COST_CENTRE, LINE"));
    q.bind(QStringLiteral("U"), user);
    for (q.open(); !q.eof(); q.next())
        report << QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                              q.value(4).asString(), q.value(5).asMoney().toString()}
                      .join(QLatin1Char('|'));
    // The header stands in CHAR1, the section in COST_CENTRE and the sequence in LINE. The debits
    // of the first sequence are stored negative, so a section's rows add up to zero: -3,000 and
    // 3,000 for S1, -2,000 and 2,000 for the blank one.
    EXPECT_EQ(report, (QStringList{"PAY||SAL|1|Salaries|-2000.00", "PAY||NETT|2|Nett wages|2000.00",
                                   "PAY|S1|SAL|1|Salaries|-3000.00", "PAY|S1|NETT|2|Nett wages|3000.00"}));
}

// The cost centre's codes a customer keeps in the employees' free fields
// are written by an export; a preview changes no employee.
TEST_P(JournalStepsTest, OnlyAnExportKeepsTheLineCodesInTheEmployeesFreeFields)
{
    addSalaryAndNettOfTwoEmployees();
    builderGlId("HALMIREN");
    // Gives E1's cost centre all three codes. Two of them compete with his own codes A1 and B1,
    // and the third, the profit centre, has no such rival.
    sql(QStringLiteral("INSERT INTO CTRSETUP (CODE, COSTCTR, PLATFORM, GEOGRAPHY, PROFIT_CENTER1) VALUES ('CC1', '', 'PL1', 'GE1', 'PF1')"));
    // Reads the three fields afresh from the database on each call, so that the state before and
    // after the export can be compared.
    auto freeFields = [&] {
        db::Query q(db(), QStringLiteral("SELECT CHAR8, CHAR9, CHAR10 FROM EMPMISC WHERE EMP_NO = 'E1'"));
        q.open();
        return QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString()}.join(QLatin1Char('|'));
    };
    auto journal = [&](bool preview) {
        JournalDialogChoices choices;
        choices.glId = QStringLiteral("HALMIREN");
        choices.period = QStringLiteral("202604");
        choices.startedByPreview = preview;
        common::UserContext u;
        u.userId = user;
        ui::CountingProgress progress;
        return RunPayPeriodJournal(MakeJournalRunContext(db(), choices, u), prompt, progress);
    };
    // The preview has to run first. After an export the fields would be filled and a preview that
    // wrote nothing could no longer be told from one that did.
    const JournalResult preview = journal(true);
    // One credit and two debits. The next check takes the second line, E1's debit in CC1, so the
    // size is asserted first.
    ASSERT_EQ(preview.lines.size(), 3u);
    // The employee's own codes come before the centre's platform and geography.
    EXPECT_EQ(preview.lines[1].key.char1 + QLatin1Char('|') + preview.lines[1].key.char2, QStringLiteral("B1|A1"));
    EXPECT_EQ(freeFields(), QStringLiteral("||"));
    const JournalResult exported = journal(false);
    EXPECT_EQ(exported.lines.size(), 3u);
    EXPECT_TRUE(exported.balanced());
    // CHAR8 takes the centre's profit centre PF1, and CHAR9 and CHAR10 take CHAR1 and CHAR2 of his
    // line, B1 and A1. The centre's PL1 and GE1 appear in neither place.
    EXPECT_EQ(freeFields(), QStringLiteral("PF1|B1|A1"));
}

// The document-numbered journal: every line of the builder goes to the
// reference poster with the GL line's control as record type. Loan ("L"),
// reference ("R") and employee ("E") lines stay apart with their
// references; other lines merge and keep the first posting's document
// number, which every posting's detail row in GLCOST2 repeats.
TEST_P(JournalStepsTest, DocumentNumberedJournalKeepsReferencesOnItsLinesAndEveryPostingAsADetailRow)
{
    addSalaryAndNettOfTwoEmployees();
    builderGlId("MOXU2");
    if (!db().tableExists(QStringLiteral("EMP_ALW")))
        db().createTable(db::Catalogue::instance().get(QStringLiteral("EMP_ALW")));
    // Puts both employees into one cost centre, so that their salaries can merge into a single
    // line of 5,000.
    sql(QStringLiteral("UPDATE COSTCTR SET COST_CENTRE = 'CC1'"));
    // Five characters on purpose: the document number uses the first four, ABCD, while CHAR1 and
    // CHAR2 show the whole code.
    sql(QStringLiteral("UPDATE CODE SET MAPCODE = 'ABCDE', N1CLAIM = '' WHERE CATEGORY = 'COM'"));
    sql(QStringLiteral("UPDATE GLHEADER SET ASSIGNMENT = 'VND01' WHERE LINE = 'SAL'"));
    // With "E" the nett wages stay separate by employee, and CPTID becomes "S" plus the employee
    // number, SE1 and SE2. The lines without this control take the header's assignment, such as
    // VND01.
    sql(QStringLiteral("UPDATE GLLINE SET CONTROL = 'E' WHERE LINE = 'NETT'"));
    // Adds the two other record types: a loan deduction "L" with an assignment and a medical claim
    // "R" without one, whose CPTID is therefore blank.
    for (const auto& [side, line, desc, account, type, item, control, assignment] :
         {std::tuple{"C", "LOAN", "Staff loan", "2300", "B", "LOANDED", "L", "LNV"},
          std::tuple{"D", "MED", "Medical", "6500", "P", "MEDCLM", "R", ""}}) {
        sql(QStringLiteral("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC], CONTROL) VALUES (:S, :L, :D, :C)"),
            {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"D", QString::fromLatin1(desc)},
             {"C", QString::fromLatin1(control)}});
        sql(QStringLiteral("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE, ASSIGNMENT) VALUES (:S, 'NONE', :L, :G, :A)"),
            {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"G", QString::fromLatin1(account)},
             {"A", QString::fromLatin1(assignment)}});
        sql(QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, :D, :T)"),
            {{"G", QString::fromLatin1(account)}, {"D", QString::fromLatin1(desc)}, {"T", QString::fromLatin1(type)}});
        sql(QStringLiteral("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES (:S, :L, :I)"),
            {{"S", QString::fromLatin1(side)}, {"L", QString::fromLatin1(line)}, {"I", QString::fromLatin1(item)}});
    }
    // E1 repays 100.00 of his loan LN-7 (the ended loan LN-1 is not his
    // reference any more); E2 is refunded 50.00 of a clinic visit.
    sql(QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, EFFDATE, ENDDATE, REF_NO) VALUES "
                       "('E1', 'LOANDED', :OLD, :END, 'LN-1'), ('E1', 'LOANDED', :NEW, NULL, 'LN-7')"),
        {{"OLD", QDate(2025, 1, 1)}, {"END", QDate(2025, 12, 31)}, {"NEW", QDate(2026, 1, 1)}});
    // The loan number LN-7 is not on the pay item. It is found through EMP_ALW by employee and
    // item, and of the two rows there the one still running in April 2026 counts.
    test::addPayItem(db(), QStringLiteral("E1"), QStringLiteral("LOANDED"), m("100"));
    test::addPayItem(db(), QStringLiteral("E2"), QStringLiteral("MEDCLM"), m("50"));
    // The reference of a claim sits in a column this table does not have yet, so it is added
    // before the update that fills it.
    sql(QStringLiteral("ALTER TABLE P_DTRXAW ADD REF_NO VARCHAR(10)"));
    sql(QStringLiteral("UPDATE P_DTRXAW SET REF_NO = 'R9' WHERE ALLW_DED_CODE = 'MEDCLM'"));
    sql(QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('REF', 'R9', 'Clinic visit')"));
    // Keeps the journal in balance: 3,000 less the loan of 100 for E1, and below it 2,000 plus the
    // claim of 50 for E2. Debits of 5,000 + 50 then meet credits of 100 + 2,900 + 2,050.
    sql(QStringLiteral("UPDATE P_HTRX SET NETT_WAGE = 2900, BANKAMT = 2900 WHERE EMPCODE = 'E1'"));
    sql(QStringLiteral("UPDATE P_HTRX SET NETT_WAGE = 2050, CHEQAMT = 2050 WHERE EMPCODE = 'E2'"));

    const JournalResult r = run(QStringLiteral("MOXU2"));
    // The builder's checks come before the poster takes the line over.
    EXPECT_EQ(r.errors, QStringList(3, QStringLiteral("Unable to locate Employee# E2 in EMPMISC")));
    // Counts the merged lines once. Adding the detail rows of GLCOST2 to them would double the
    // figure.
    EXPECT_EQ(r.debit, m("5050.00"));
    EXPECT_TRUE(r.balanced());
    // Reads a table in the order the rows were written, which is what the document numbers follow.
    // The amount columns go through the money type so that they print with two decimals; the
    // others are taken as text.
    auto rows = [&](const QString& table, const QString& columns) {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table
                              + QStringLiteral(" WHERE USERID = :U ORDER BY ID"));
        q.bind(QStringLiteral("U"), user);
        for (q.open(); !q.eof(); q.next()) {
            QStringList cells;
            const QStringList names = q.columnNames();
            for (int i = 0; i < names.size(); ++i) {
                const QString n = names.at(i).toUpper();
                cells << (n == QLatin1String("AMOUNT") || n == QLatin1String("DEBIT") || n == QLatin1String("CREDIT")
                              ? q.value(i).asMoney().toString()
                              : q.value(i).asString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    // In this layout CST_DESC holds the document number, CPTID the assignment or employee and
    // DOC_DESC the reference, whatever the column names suggest.
    const QString cols = QStringLiteral("DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR1, CHAR2, GLLINE, AMOUNT, DEBIT, CREDIT, GLDESC, "
                                        "DESCR, CST_DESC, CPTID, DOC_DESC, REC_TYPE");
    // A number is SG, the period as YYMM, four characters of the map code and a five-digit
    // counter, given when a line is opened. E2's salary opens none: it joins number 00003, which
    // is why there are five lines for six postings.
    EXPECT_EQ(rows(QStringLiteral("GLCOST"), cols),
              (QStringList{"C||2300|ABCDE|ABCDE|LOAN|100.00|0.00|100.00|Staff loan|Staff loan|SG2604ABCD00001|LNV|LN-7|",
                           "C||2000|ABCDE|ABCDE|NETT|2900.00|0.00|2900.00|Nett wages|Nett wages|SG2604ABCD00002|SE1||",
                           "D|CC1|6000|ABCDE|ABCDE|SAL|5000.00|5000.00|0.00|Salaries|Salaries|SG2604ABCD00003|VND01||",
                           "C||2000|ABCDE|ABCDE|NETT|2050.00|0.00|2050.00|Nett wages|Nett wages|SG2604ABCD00004|SE2||",
                           "D|CC1|6500|ABCDE|ABCDE|MED|50.00|50.00|0.00|Medical|Medical|SG2604ABCD00005||R9 - Clinic visit|"}));
    // Six rows, one for each posting, marked "D" in REC_TYPE. The two salary rows of 3,000 and
    // 2,000 both repeat 00003, which ties them to the merged line of 5,000.
    EXPECT_EQ(rows(QStringLiteral("GLCOST2"), cols + QStringLiteral(", EMPCODE, EMP_NAME")),
              (QStringList{"C||2300|ABCDE|ABCDE|LOAN|100.00|0.00|100.00|Staff loan|Staff loan|SG2604ABCD00001|LNV|LN-7|D|E1|Name of E1",
                           "C||2000|ABCDE|ABCDE|NETT|2900.00|0.00|2900.00|Nett wages|Nett wages|SG2604ABCD00002|SE1||D|E1|Name of E1",
                           "D|CC1|6000|ABCDE|ABCDE|SAL|3000.00|3000.00|0.00|Salaries|Salaries|SG2604ABCD00003|VND01||D|E1|Name of E1",
                           "C||2000|ABCDE|ABCDE|NETT|2050.00|0.00|2050.00|Nett wages|Nett wages|SG2604ABCD00004|SE2||D|E2|Name of E2",
                           "D|CC1|6500|ABCDE|ABCDE|MED|50.00|50.00|0.00|Medical|Medical|SG2604ABCD00005||R9 - Clinic visit|D|E2|Name of E2",
                           "D|CC1|6000|ABCDE|ABCDE|SAL|2000.00|2000.00|0.00|Salaries|Salaries|SG2604ABCD00003|VND01||D|E2|Name of E2"}));
    // Without the customer's rule the same pay makes plain builder lines.
    builderGlId("GT");
    const JournalResult plain = run(QStringLiteral("GT"));
    EXPECT_TRUE(plain.balanced());
    EXPECT_EQ(plain.debit, m("5050.00"));
    // Still five lines, but with no document party and no reference on any of them. The two fields
    // come from the customer's rule and not from the data.
    EXPECT_EQ(rows(QStringLiteral("GLCOST"), QStringLiteral("CPTID, DOC_DESC")), (QStringList{"|", "|", "|", "|", "|"}));
}

// The company and tax-code journal copies every posting into the user's
// GLCOST2 rows with the GL line's wage type; a second run replaces them.
TEST_P(JournalStepsTest, CompanyTaxJournalCopiesEveryPostingIntoTheSecondJournal)
{
    addSalaryAndNettOfTwoEmployees();
    builderGlId("BORVINTA");
    // The wage type becomes CHAR1 of the debit copies. The credit line has none, so its copies
    // stay blank there.
    sql(QStringLiteral("UPDATE GLLINE SET WAGETYPE = 'W1' WHERE LINE = 'SAL'"));
    sql(QStringLiteral("UPDATE GLCODE SET TAX_CODE = 'SR' WHERE GLCODE = '6000'"));
    // Returns the user's copies in the order they were written: eleven text columns and then the
    // amount, which is formatted as money.
    auto copies = [&] {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT EMPCODE, DEBIT_CREDIT, GLCODE, COST_CENTRE, CHAR1, CHAR2, GLLINE, COMPANY, TAXCODE, "
                                         "GLDESC, CST_DESC, AMOUNT FROM GLCOST2 WHERE USERID = :U ORDER BY ID"));
        q.bind(QStringLiteral("U"), user);
        for (q.open(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < 11; ++i)
                cells << q.value(i).asString();
            out << cells.join(QLatin1Char('|')) + QLatin1Char('|') + q.value(11).asMoney().toString();
        }
        return out;
    };
    // By employee, and within an employee the credit before the debit. The copies are not merged,
    // so E1 and E2 each have a credit row of their own on account 2000. The tax code belongs to
    // account 6000 and the company column shows the map code SG.
    const QStringList expected{"E1|C|2000||||NETT|SG||Nett wages||3000.00", "E1|D|6000|CC1|W1||SAL|SG|SR|Salaries|CC1-Head office|3000.00",
                               "E2|C|2000||||NETT|SG||Nett wages||2000.00", "E2|D|6000|CC2|W1||SAL|SG|SR|Salaries||2000.00"};
    // The second pass is the real check. If the copies of the first run were not removed, the list
    // would have eight rows instead of four.
    for (int runs = 0; runs < 2; ++runs) {
        const JournalResult r = run(QStringLiteral("BORVINTA"));
        EXPECT_TRUE(r.balanced());
        EXPECT_EQ(r.debit, m("5000.00"));
        EXPECT_EQ(copies(), expected);
    }
}

// GoogleTest runs a TEST_P body only for parameters that a suite instantiation supplies, so the
// fixture has to be named here for its tests to run.
VELTO_DB_TEST_SUITE(JournalStepsTest);

} // namespace
