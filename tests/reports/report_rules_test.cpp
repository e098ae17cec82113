// The rules of the report parameter form and the report headings: run
// codes of every dialog's cycle choice, the combined code and caption, key
// refinement and dispatch routes, range checks, and the titles.

#include "reports/report_dispatch.h"
#include "reports/report_titles.h"
#include "reports/run_codes.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"
#include "platform/ui/progress.h"

#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::reports;

namespace {

CycleChoice choice(int index, const char* text, bool special = false, bool bonus = false)
{
    return CycleChoice{index, QString::fromLatin1(text), special, bonus};
}

// The form's items with the claim cycles on.
const char* itemText(int index)
{
    static const char* const items[] = {"Mid Month", "End Month", "Special Period", "Bonus Period ", "Full Month",
                                        "Mid And End", "1st Claim", "2nd Claim", "Week1", "Week2", "Week3"};
    return items[index];
}

struct RunCase {
    RunCodeRule rule;
    int index;
    const char* text;   // nullptr: the form's item of that index
    bool special, bonus;
    const char* joined; // the four codes, empty places left out
};

TEST(RunCodes, EveryCaseOfEveryDialog)
{
    const RunCase cases[] = {
        // The parameter form's four codes.
        {RunCodeRule::ParameterForm, 0, nullptr, true, true, "MBSS"},
        {RunCodeRule::ParameterForm, 0, nullptr, false, false, "MMMM"},
        {RunCodeRule::ParameterForm, 0, nullptr, true, false, "MSSS"},
        {RunCodeRule::ParameterForm, 0, nullptr, false, true, "MBBB"},
        {RunCodeRule::ParameterForm, 1, nullptr, false, false, "EEEE"},
        {RunCodeRule::ParameterForm, 1, nullptr, true, true, "EBSS"},
        {RunCodeRule::ParameterForm, 1, nullptr, true, false, "ESSS"},
        {RunCodeRule::ParameterForm, 1, nullptr, false, true, "EBBB"},
        {RunCodeRule::ParameterForm, 2, nullptr, false, true, "SSSB"},
        {RunCodeRule::ParameterForm, 2, nullptr, true, false, "SSSS"},
        {RunCodeRule::ParameterForm, 3, nullptr, true, true, "BBBS"},
        {RunCodeRule::ParameterForm, 3, nullptr, false, true, "BBBB"},
        {RunCodeRule::ParameterForm, 4, nullptr, true, true, "FFFF"},
        {RunCodeRule::ParameterForm, 5, nullptr, true, true, "EMBS"},
        {RunCodeRule::ParameterForm, 5, nullptr, false, false, "EMEM"},
        {RunCodeRule::ParameterForm, 5, nullptr, false, true, "EMBB"},
        {RunCodeRule::ParameterForm, 5, nullptr, true, false, "EMES"},
        {RunCodeRule::ParameterForm, 6, nullptr, false, false, "CCCC"},
        {RunCodeRule::ParameterForm, 7, nullptr, false, false, "DDDD"},
        {RunCodeRule::ParameterForm, 6, nullptr, true, false, ""},
        {RunCodeRule::ParameterForm, 10, nullptr, true, true, "3333"},
        // Claim cycles off: "Week1" is item 6, told by its text.
        {RunCodeRule::ParameterForm, 6, "Week1", false, false, "1111"},
        // The report helpers.
        {RunCodeRule::ReportDialog, 6, nullptr, true, false, "CCSC"},
        {RunCodeRule::ReportDialog, 6, nullptr, false, false, "CCCC"},
        {RunCodeRule::ReportDialog, 7, nullptr, false, true, "DDDB"},
        {RunCodeRule::ReportDialog, 3, nullptr, true, true, "BBSB"},
        {RunCodeRule::ReportDialog, 2, nullptr, true, false, "SSSS"},
        {RunCodeRule::ReportDialog, 4, nullptr, true, true, "FFFF"},
        {RunCodeRule::ReportDialog, 5, nullptr, true, true, "EMSB"},
        {RunCodeRule::ReportDialog, 0, nullptr, true, true, "MBSS"},
        {RunCodeRule::ReportDialog, 1, nullptr, false, true, "EBBB"},
        {RunCodeRule::ReportDialog, 9, nullptr, false, false, "2222"},
        {RunCodeRule::ReportDialog, -1, "", false, false, ""},
        // The payslip dialog.
        {RunCodeRule::Payslip, 4, "", true, true, "EMSB"},
        {RunCodeRule::Payslip, 0, "", false, false, "MMMM"},
        {RunCodeRule::Payslip, 7, "", true, true, "SB"},
        {RunCodeRule::Payslip, 7, "", false, true, "B"},
        {RunCodeRule::Payslip, 7, "", false, false, ""},
        // The landscape summary: a ticked bonus box takes place 3 last.
        {RunCodeRule::LandscapeSummary, 0, nullptr, true, true, "MBBS"},
        {RunCodeRule::LandscapeSummary, 5, nullptr, true, false, "EMSS"},
        {RunCodeRule::LandscapeSummary, 6, nullptr, true, false, "S"},
        {RunCodeRule::LandscapeSummary, 3, nullptr, false, false, "BBBB"},
        // The payment-method summary.
        {RunCodeRule::PaymentSummary, 0, nullptr, true, true, "MBSM"},
        {RunCodeRule::PaymentSummary, 5, nullptr, true, true, "EMBS"},
        {RunCodeRule::PaymentSummary, 6, nullptr, false, true, "CBCC"},
        {RunCodeRule::PaymentSummary, 8, nullptr, true, true, "1111"},
        // The bank split, by item text.
        {RunCodeRule::BankSplit, 0, "Mid Month", true, true, "MBSM"},
        {RunCodeRule::BankSplit, 0, "Special Period", true, true, "SSSS"},
        {RunCodeRule::BankSplit, 0, "2st Claim", false, false, "DDDD"},
    };
    for (const RunCase& c : cases) {
        const CycleChoice ch = choice(c.index, c.text ? c.text : itemText(c.index), c.special, c.bonus);
        EXPECT_EQ(JoinRunCodes(RunCodesFor(c.rule, ch)), QString::fromLatin1(c.joined))
            << int(c.rule) << " " << c.index << " " << ch.itemText.toStdString() << " S" << c.special << " B" << c.bonus;
    }
}

TEST(RunCodes, RunsOfTheCodes)
{
    EXPECT_EQ(RunsOf(RunCodesFor(RunCodeRule::ParameterForm, choice(0, "Mid Month", true, true))),
              (QStringList{"M", "B", "S"}));
    EXPECT_TRUE(RunsOf(RunCodesFor(RunCodeRule::ParameterForm, choice(4, "Full Month"))).isEmpty());
    EXPECT_TRUE(TakesEveryRun(RunCodesFor(RunCodeRule::ParameterForm, choice(4, "Full Month"))));
    // Four empty codes select no run at all (not every run).
    const RunCodes none = RunCodesFor(RunCodeRule::ParameterForm, choice(6, "1st Claim", true));
    EXPECT_FALSE(TakesEveryRun(none));
    EXPECT_TRUE(RunsOf(none).isEmpty());
}

TEST(RunCodes, DialogsWhoseBoxesAddRuns)
{
    struct Case {
        RunCodeRule rule;
        const char* item;
        bool special, bonus, claim1, claim2;
        int weekBox;        // 1 .. 5 ticked, 0 none
        bool every;
        const char* runs;   // comma-separated
    } cases[] = {
        {RunCodeRule::NetPaySummary, "Mid Month", true, true, false, false, 3, false, "M,B,S,3"},
        {RunCodeRule::NetPaySummary, "Mid and End Month", false, true, false, false, 0, false, "E,M,B"},
        {RunCodeRule::NetPaySummary, "Special Period", false, true, false, false, 2, false, "S"},
        {RunCodeRule::NetPaySummary, "Week4", false, false, false, false, 0, false, "4"},
        {RunCodeRule::NetPaySummary, "2st Claim", false, false, false, false, 0, false, "D"},
        {RunCodeRule::UserDefinedReport, "End Month", true, false, true, true, 0, false, "E,S,C,D"},
        {RunCodeRule::UserDefinedReport, "Special Period", false, true, true, false, 0, false, "S,C"},
        {RunCodeRule::UserDefinedReport, "Mid and End Month", true, false, false, false, 0, false, "M,E,S"},
        {RunCodeRule::UserDefinedReport, "Full Month", true, true, true, true, 0, true, ""},
        {RunCodeRule::UserDefinedReport, "Week2", true, true, false, true, 0, false, "2,D"},
        {RunCodeRule::UserDefinedReport, "Nothing", false, false, false, false, 0, false, ""},
        // A four-code rule through the same call.
        {RunCodeRule::ParameterForm, "Full Month", false, false, false, false, 0, true, ""},
    };
    for (const Case& c : cases) {
        CycleChoice ch = choice(QLatin1String(c.item) == QLatin1String("Full Month") ? 4 : -1, c.item, c.special, c.bonus);
        ch.claim1 = c.claim1;
        ch.claim2 = c.claim2;
        if (c.weekBox) ch.weeks[c.weekBox - 1] = true;
        const RunSelection r = RunsFor(c.rule, ch);
        EXPECT_EQ(r.everyRun, c.every) << c.item;
        EXPECT_EQ(r.runs.join(QLatin1Char(',')), QString::fromLatin1(c.runs)) << int(c.rule) << " " << c.item;
    }
}

TEST(ParameterForm, CombinedCodeAndCaption)
{
    struct Case {
        int index;
        bool special, bonus;
        const char* code;
        const char* caption;
    } cases[] = {
        {0, true, true, "MSB", "Month : Mid Month(include Special & bonus Run)"},
        {3, true, true, "BS", "Month : Bonus Month(include Special Run)"},
        {6, true, false, "CS", "Month : 1st Claim(include Special Run)"},
        {5, false, false, "ME", "Month : Mid/End Month"},
        {5, true, true, "MESB", "Month : Mid/End Month(include Special & bonus Run)"},
        {1, false, true, "EB", "Month : End Month(include Bonus Run)"},
        {4, false, false, "F", "Month : Full Month"},
        {9, false, false, "2", "Month : Week2"},
        {2, false, false, "S", "Month : Special Month"},
    };
    for (const Case& c : cases) {
        const CycleChoice ch = choice(c.index, itemText(c.index), c.special, c.bonus);
        EXPECT_EQ(CycleCode(ch), QString::fromLatin1(c.code)) << c.index;
        EXPECT_EQ(CycleCaption(ch), QString::fromUtf8(c.caption)) << c.index;
    }
}

TEST(ParameterForm, KeyRefinement)
{
    struct Case {
        const char* family;
        bool enabled;
        int printBy;
        const char* key;
    } cases[] = {
        {"MTH-Cost", false, 0, "MTH-Cost-Detail"},   {"YTD-Cost", false, 0, "YTD-Cost-Detail"},
        {"Pay-Detail", false, 0, "Pay-Detail"},      {"YTD-Detail", false, 0, "YTD-Detail"},
        {"Pay-Detail", true, 4, "Pay-Summary"},      {"Pay-Detail", true, 3, "Pay-Detail"},
        {"Pay-Detail", true, 0, "Pay-Detail"},       {"Pay-Detail", true, -1, "Pay-Summary"},
        {"MTH-Cost", true, 1, "MTH-Cost-Summary"},   {"MTH-Cost", true, 3, "MTH-Cost-Detail"},
        {"YTD-Detail", true, 2, "YTD-Summary"},      {"YTD-Cost", true, 0, "YTD-Cost-Detail"},
        {"Allw-Ded", true, 0, "Allw-Ded-Detail"},    {"Allw-Ded", true, 1, "Allw-Ded-Summary"},
        {"Allw-Ded", true, -1, "Allw-Ded"},          {"COSTPAID", true, 3, "COSTPAID"},
        {"Paid-Out", true, 2, "Paid-Out-ByCostCentre"}, {"HISTORY", true, 3, "Pay-History-ByCompany"},
        {"HISTORY", true, 0, "Pay-History-ByEmp"},   {"VAR-REPORT", true, 1, "VAR-BYDEPT"},
        {"VAR-REPORT", true, 4, "VAR-BYALLW"},       {"MTHDEPTBRK", true, 2, "MTH-DeptBrk-Summary"},
        {"YTDCOSTBRK", true, 0, "YTD-CostBrk-Detail"}, {"COSTALLOCATE", true, 0, "COSTALLOCATE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefineReportKey(QString::fromLatin1(c.family), c.enabled, c.printBy), QString::fromLatin1(c.key))
            << c.family << " " << c.enabled << " " << c.printBy;
}

TEST(ParameterForm, Routes)
{
    EXPECT_EQ(RouteFor(QStringLiteral("Pay-Summary"), false), ReportRoute::RegisterByDepartment);
    EXPECT_EQ(RouteFor(QStringLiteral("MTH-Cost-Detail"), false), ReportRoute::RegisterByCostCentre);
    EXPECT_EQ(RouteFor(QStringLiteral("Pay-History-ByEmp"), true), ReportRoute::PayHistoryExport);
    EXPECT_EQ(RouteFor(QStringLiteral("Pay-History-ByEmp"), false), ReportRoute::PayHistory);
    EXPECT_EQ(RouteFor(QStringLiteral("VAR-BYCO"), false), ReportRoute::Variance);
    EXPECT_EQ(RouteFor(QStringLiteral("Allw-Ded"), false), ReportRoute::None);
    EXPECT_EQ(RouteFor(QStringLiteral("MTH-Cost"), false), ReportRoute::None);
}

ReportParams rangeParams(const char* from, const char* to, const char* key = "Pay-Detail")
{
    ReportParams p;
    p.reportKey = QString::fromLatin1(key);
    p.periodFrom = QString::fromLatin1(from);
    p.periodTo = QString::fromLatin1(to);
    p.employees = {QStringLiteral("A001"), QStringLiteral("Z999"), true};
    p.departments = {QStringLiteral("ADM"), QStringLiteral("SAL"), true};
    p.costCentres = {QStringLiteral("C1"), QStringLiteral("C2"), false};
    return p;
}

TEST(ParameterForm, RangeChecks)
{
    EXPECT_FALSE(CheckReportRanges(rangeParams("202401", "202412")));
    auto f = CheckReportRanges(rangeParams("202401", "202501"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->message, QStringLiteral("Sorry,Period Selected cannot greater than 12 month !"));
    EXPECT_EQ(f->box, RangeBox::Period);
    EXPECT_FALSE(CheckReportRanges(rangeParams("202312", "202501", "VAR-BYEMP")));

    ReportParams p = rangeParams("202403", "202403");
    p.employees = {QStringLiteral("B"), QStringLiteral("A"), true};
    EXPECT_EQ(CheckReportRanges(p)->message, QStringLiteral("Invalid Employee code Range !"));
    // Character codes: a lower-case code sorts after every upper-case one.
    p.employees = {QStringLiteral("a001"), QStringLiteral("Z999"), true};
    EXPECT_EQ(CheckReportRanges(p)->box, RangeBox::Employee);
    p.employees = {QStringLiteral("A1"), QStringLiteral("A1"), true};
    EXPECT_FALSE(CheckReportRanges(p));

    p.departments = {QStringLiteral("SAL"), QStringLiteral("ADM"), true};
    EXPECT_EQ(CheckReportRanges(p)->message, QStringLiteral("Invalid Department Code Range !"));
    p.departments = {QStringLiteral("ADM"), QStringLiteral("SAL"), true};

    p.periodFrom = QStringLiteral("202404");
    EXPECT_EQ(CheckReportRanges(p)->message, QStringLiteral("Invalid Period Range ! "));
    p.periodFrom = QStringLiteral("202403");

    // An inverted cost-centre range counts only while its boxes are shown.
    p.costCentres = {QStringLiteral("C9"), QStringLiteral("C1"), false};
    EXPECT_FALSE(CheckReportRanges(p));
    p.departmentRangeVisible = false;
    EXPECT_EQ(CheckReportRanges(p)->message, QStringLiteral("Invalid Cost Centre Range !"));

    p.periodTo = QStringLiteral("2024x3");
    EXPECT_THROW(CheckReportRanges(p), InputError);
}

// A blank code of a range means every code on that side: a range of two
// blanks takes all, a blank last code every code from the first.
TEST(ParameterForm, BlankRangeEndsTakeEveryCode)
{
    ReportParams p = rangeParams("202403", "202403");
    p.departments = {QString(), QString(), true};
    p.employees = {QStringLiteral("A001"), QString(), true};
    EXPECT_FALSE(CheckReportRanges(p));
    EXPECT_EQ(p.employees.last(), RangeLastCode(QString()));
    EXPECT_EQ(p.departments.last(), RangeLastCode(QStringLiteral("  ")));
    // Above every code a company keeps, as QString and as the engines'
    // UTF-8 compare them; a typed last code is itself.
    for (const char* code : {"NONE", "ZZZZZZZZ", "zz", "~~~", "A\xc3\xa9"}) {
        const QString c = QString::fromUtf8(code);
        EXPECT_LT(c, RangeLastCode(QString())) << code;
        EXPECT_LT(c.toUtf8(), RangeLastCode(QString()).toUtf8()) << code;
    }
    EXPECT_EQ(RangeLastCode(QStringLiteral("SAL")), QStringLiteral("SAL"));
    // Only a typed last code below the first is refused.
    p.employees = {QStringLiteral("B"), QStringLiteral("A"), true};
    EXPECT_EQ(CheckReportRanges(p)->box, RangeBox::Employee);
}

TEST(ParameterForm, PreviousPeriod)
{
    EXPECT_EQ(PreviousPeriod(QStringLiteral("202401")), QStringLiteral("202312"));
    EXPECT_EQ(PreviousPeriod(QStringLiteral("202411")), QStringLiteral("202410"));
}

TEST(Dispatch, RegisteredKeysRunAndLaterReportsAreRefused)
{
    ReportRegistry registry;
    QStringList ran;
    registry.add({QStringLiteral("Pay-Detail"), QStringLiteral("Pay-Summary")},
                 [&](const ReportParams& p, ReportRunContext&) { ran << p.reportKey; });
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    ReportSession session;
    auto db = test::openTestDatabase(db::Engine::SQLite);
    ReportRunContext ctx{*db, session, prompt, progress};
    ReportParams p;
    p.reportKey = QStringLiteral("Pay-Summary");
    EXPECT_TRUE(DispatchReport(registry, p, ctx));
    EXPECT_EQ(ran, QStringList{QStringLiteral("Pay-Summary")});
    EXPECT_TRUE(prompt.texts().isEmpty());

    p.reportKey = QStringLiteral("VAR-BYDEPT");
    EXPECT_FALSE(DispatchReport(registry, p, ctx));
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_EQ(prompt.texts().first(), ReportNotAvailableMessage(QStringLiteral("VAR-BYDEPT")));
    // A key of no route is left alone, without a message.
    p.reportKey = QStringLiteral("Allw-Ded");
    EXPECT_FALSE(DispatchReport(registry, p, ctx));
    EXPECT_EQ(prompt.texts().size(), 1);
    EXPECT_EQ(ran.size(), 1);
}

TEST(Titles, PeriodCycleTitle)
{
    const char* cases[][3] = {
        {"202403", "E", " MARCH 2024 /END"},     {"202403", "B", " MARCH 2024 /BONU"},
        {"202403", "S", " MARCH 2024 /SPEC"},    {"202403", "ME", " MARCH 2024 /ME"},
        {"202403", "", " MARCH 2024"},           {"202403", "Special", " MARCH 2024 /SPEC"},
        {"202403", "F", " MARCH 2024 /FULL"},    {"202412", "M", " DECEMBER 2024 /MID"},
        {"202413", "E", "  2024 /END"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeriodCycleTitle(QString::fromLatin1(c[0]), QString::fromLatin1(c[1])), QString::fromLatin1(c[2]));
}

TEST(Titles, MonthAbbreviationAndHelpers)
{
    QString s = QStringLiteral("keep");
    MonthAbbreviation(0, s);
    EXPECT_EQ(s, QStringLiteral("keep"));
    MonthAbbreviation(13, s);
    EXPECT_EQ(s, QStringLiteral("keep"));
    MonthAbbreviation(7, s);
    EXPECT_EQ(s, QStringLiteral("JUL"));
    EXPECT_EQ(CycleCodesFromSelection(choice(6, "1st Claim", true, false)), QStringLiteral("CCSC"));
    EXPECT_EQ(CycleCodesFromSelection(choice(3, "Bonus Period ", true, true)), QStringLiteral("BBSB"));
    EXPECT_EQ(PayslipCycleCodesFromSelection(choice(4, "", true, true)), QStringLiteral("EMSB"));
}

TEST(Titles, Subtitle)
{
    ReportSession s;
    s.filters.queryCode = QStringLiteral("ALL");
    s.queryDescription = QStringLiteral("ALL");
    s.user.hideWage = QStringLiteral("N");
    ReportParams p;
    p.employees = {QStringLiteral("A001"), QStringLiteral("Z999"), true};
    p.departments = {QStringLiteral("ADM"), QStringLiteral("SAL"), false};
    EXPECT_EQ(BuildReportSubtitle(s, &p), QStringLiteral("ALL ( ALL )  plus (Emp :A001 To Emp :Z999 )"));
    EXPECT_EQ(BuildReportSubtitle(s, nullptr), QStringLiteral("ALL ( ALL ) "));
    p.departments.shown = true;
    p.costCentres = {QStringLiteral("C1"), QStringLiteral("C2"), true};
    s.queryDescription.clear();
    s.user.hideWage = QStringLiteral("Q");
    EXPECT_EQ(BuildReportSubtitle(s, &p),
              QStringLiteral("ALL  plus (Emp :A001 To Emp :Z999 Dept :ADM  To Dept :SAL  Cst :C1  To Cst :C2 ) "
                             "(Exclude Hide Wage Employee)"));
    s.user.userId = QStringLiteral("PAY1");
    EXPECT_EQ(GetReportUserId(s), QStringLiteral("PAY1"));
}

} // namespace
