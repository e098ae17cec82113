/*
 * Turns a dialog's cycle choice into pay runs by searching two constant tables in order, where the
 * first row that fits decides. RunCodesFor searches the four-code table, copies the row's codes
 * and then lets ticked boxes overwrite single places. RunsFor is the wider entry: it tries the
 * run-set table first and falls back to RunCodesFor for rules that have no rows there. RunsOf and
 * JoinRunCodes only reshape four codes that are already chosen. Row order is therefore part of the
 * logic, and moving a row can change the result.
 */
#include "reports/run_codes.h"

namespace velto::reports {

namespace {

// What a row demands of a checkbox: No and Yes need that exact state, while Any accepts both.
enum class Tick { Any, No, Yes };
// Text needs the whole item text to be equal and TextPrefix only its start; both are
// case-sensitive. Index goes by position in the list.
enum class Match { Index, Text, TextPrefix };

// One case: the choice it matches, its codes ('w' stands for the week
// item's digit), then where a ticked box puts its code (place 1 .. 4, 0:
// nowhere).
struct RunCase {
    RunCodeRule rule;
    Match match;
    // Zero-based list position, read only for Match::Index. There -1 accepts every position, so
    // such a row belongs after the numbered rows of its rule, or it would hide them.
    int index;
    // Null in the Index rows, which is harmless only because matches() reads it for the two text
    // kinds alone.
    const char* text;
    Tick special, bonus;
    // Must hold at least four characters, since RunCodesFor reads exactly four. A blank leaves its
    // place empty.
    const char* codes;
    // Counted from 1, so that 0 can mean that the box changes nothing. When both places are equal,
    // the bonus code is written last and stays.
    int specialPlace;   // a ticked "Included Special" puts "S" here
    int bonusPlace;     // a ticked "Included Bonus" puts "B" here
};

using R = RunCodeRule;
using M = Match;
constexpr Tick A = Tick::Any, N = Tick::No, Y = Tick::Yes;

// First matching case of the rule wins.
constexpr RunCase kCases[] = {
    // The report helpers.
    {R::ReportDialog, M::Text, -1, "1st Claim", N, N, "CCCC", 0, 0},
    {R::ReportDialog, M::Text, -1, "2nd Claim", N, N, "DDDD", 0, 0},
    {R::ReportDialog, M::TextPrefix, -1, "Week", A, A, "wwww", 0, 0},
    {R::ReportDialog, M::Index, 1, nullptr, N, N, "EEEE", 0, 0},
    {R::ReportDialog, M::Index, 0, nullptr, N, N, "MMMM", 0, 0},
    {R::ReportDialog, M::Index, 3, nullptr, A, A, "BBBB", 3, 4},
    {R::ReportDialog, M::Index, 2, nullptr, A, A, "SSSS", 3, 4},
    {R::ReportDialog, M::Index, 4, nullptr, A, A, "FFFF", 0, 0},
    {R::ReportDialog, M::Index, 5, nullptr, A, A, "EMEM", 3, 4},
    {R::ReportDialog, M::Index, 6, nullptr, A, A, "CCCC", 3, 4},
    {R::ReportDialog, M::Index, 7, nullptr, A, A, "DDDD", 3, 4},
    {R::ReportDialog, M::Index, 1, nullptr, N, Y, "EBBB", 0, 0},
    {R::ReportDialog, M::Index, 1, nullptr, Y, N, "ESSS", 0, 0},
    {R::ReportDialog, M::Index, 0, nullptr, Y, N, "MSSS", 0, 0},
    {R::ReportDialog, M::Index, 0, nullptr, N, Y, "MBBB", 0, 0},
    {R::ReportDialog, M::Index, 0, nullptr, Y, Y, "MBSS", 0, 0},
    {R::ReportDialog, M::Index, 1, nullptr, Y, Y, "EBSS", 0, 0},

    // The report parameter form.
    {R::ParameterForm, M::Text, -1, "1st Claim", N, N, "CCCC", 0, 0},
    {R::ParameterForm, M::Text, -1, "2nd Claim", N, N, "DDDD", 0, 0},
    {R::ParameterForm, M::TextPrefix, -1, "Week", A, A, "wwww", 0, 0},
    {R::ParameterForm, M::Index, 1, nullptr, N, N, "EEEE", 0, 0},
    {R::ParameterForm, M::Index, 0, nullptr, N, N, "MMMM", 0, 0},
    {R::ParameterForm, M::Index, 3, nullptr, A, A, "BBBB", 4, 0},
    {R::ParameterForm, M::Index, 2, nullptr, A, A, "SSSS", 0, 4},
    {R::ParameterForm, M::Index, 4, nullptr, A, A, "FFFF", 0, 0},
    {R::ParameterForm, M::Index, 5, nullptr, Y, Y, "EMBS", 0, 0},
    {R::ParameterForm, M::Index, 5, nullptr, N, N, "EMEM", 0, 0},
    {R::ParameterForm, M::Index, 5, nullptr, N, Y, "EMBB", 0, 0},
    {R::ParameterForm, M::Index, 5, nullptr, Y, N, "EMES", 0, 0},
    {R::ParameterForm, M::Index, 1, nullptr, N, Y, "EBBB", 0, 0},
    {R::ParameterForm, M::Index, 1, nullptr, Y, N, "ESSS", 0, 0},
    {R::ParameterForm, M::Index, 0, nullptr, Y, N, "MSSS", 0, 0},
    {R::ParameterForm, M::Index, 0, nullptr, N, Y, "MBBB", 0, 0},
    {R::ParameterForm, M::Index, 0, nullptr, Y, Y, "MBSS", 0, 0},
    {R::ParameterForm, M::Index, 1, nullptr, Y, Y, "EBSS", 0, 0},

    // The payslip dialog: the boxes apply whatever the index (below).
    {R::Payslip, M::Index, 0, nullptr, A, A, "MMMM", 3, 4},
    {R::Payslip, M::Index, 1, nullptr, A, A, "EEEE", 3, 4},
    {R::Payslip, M::Index, 2, nullptr, A, A, "SSSS", 3, 4},
    {R::Payslip, M::Index, 3, nullptr, A, A, "BBBB", 3, 4},
    {R::Payslip, M::Index, 4, nullptr, A, A, "EMEM", 3, 4},
    {R::Payslip, M::Index, -1, nullptr, A, A, "    ", 3, 4},

    // The landscape payroll summary: after its case a ticked special box
    // puts "S" in place 3 and a ticked bonus box then "B" (bonus wins).
    {R::LandscapeSummary, M::Text, -1, "1st Claim", N, N, "CCCC", 3, 3},
    {R::LandscapeSummary, M::Text, -1, "2nd Claim", N, N, "DDDD", 3, 3},
    {R::LandscapeSummary, M::TextPrefix, -1, "Week", A, A, "wwww", 3, 3},
    {R::LandscapeSummary, M::Index, 1, nullptr, N, N, "EEEE", 3, 3},
    {R::LandscapeSummary, M::Index, 0, nullptr, N, N, "MMMM", 3, 3},
    {R::LandscapeSummary, M::Index, 3, nullptr, A, A, "BBBB", 3, 3},
    {R::LandscapeSummary, M::Index, 2, nullptr, A, A, "SSSS", 3, 3},
    {R::LandscapeSummary, M::Index, 4, nullptr, A, A, "FFFF", 3, 3},
    {R::LandscapeSummary, M::Index, 5, nullptr, Y, Y, "EMBS", 3, 3},
    {R::LandscapeSummary, M::Index, 5, nullptr, N, N, "EMEM", 3, 3},
    {R::LandscapeSummary, M::Index, 5, nullptr, N, Y, "EMBB", 3, 3},
    {R::LandscapeSummary, M::Index, 5, nullptr, Y, N, "EMES", 3, 3},
    {R::LandscapeSummary, M::Index, 1, nullptr, N, Y, "EBBB", 3, 3},
    {R::LandscapeSummary, M::Index, 1, nullptr, Y, N, "ESSS", 3, 3},
    {R::LandscapeSummary, M::Index, 0, nullptr, Y, N, "MSSS", 3, 3},
    {R::LandscapeSummary, M::Index, 0, nullptr, N, Y, "MBBB", 3, 3},
    {R::LandscapeSummary, M::Index, 0, nullptr, Y, Y, "MBSS", 3, 3},
    {R::LandscapeSummary, M::Index, 1, nullptr, Y, Y, "EBSS", 3, 3},
    {R::LandscapeSummary, M::Index, -1, nullptr, A, A, "    ", 3, 3},

    // The payment-method summary: the run of the item, with bonus and
    // special runs when their boxes are ticked.
    {R::PaymentSummary, M::TextPrefix, -1, "Week", A, A, "wwww", 0, 0},
    {R::PaymentSummary, M::Index, 0, nullptr, A, A, "MMMM", 3, 2},
    {R::PaymentSummary, M::Index, 1, nullptr, A, A, "EEEE", 3, 2},
    {R::PaymentSummary, M::Index, 2, nullptr, A, A, "SSSS", 3, 2},
    {R::PaymentSummary, M::Index, 3, nullptr, A, A, "BBBB", 3, 2},
    {R::PaymentSummary, M::Index, 4, nullptr, A, A, "FFFF", 0, 0},
    {R::PaymentSummary, M::Index, 5, nullptr, A, A, "EMEM", 4, 3},
    {R::PaymentSummary, M::Index, 6, nullptr, A, A, "CCCC", 3, 2},
    {R::PaymentSummary, M::Index, 7, nullptr, A, A, "DDDD", 3, 2},

    // The bank split, by the bank listing dialog's item texts.
    {R::BankSplit, M::Text, -1, "Mid Month", A, A, "MMMM", 3, 2},
    {R::BankSplit, M::Text, -1, "End Month", A, A, "EEEE", 3, 2},
    {R::BankSplit, M::Text, -1, "Special Period", A, A, "SSSS", 0, 0},
    {R::BankSplit, M::TextPrefix, -1, "Bonus Period", A, A, "BBBB", 0, 0},
    {R::BankSplit, M::Text, -1, "Full Month", A, A, "FFFF", 0, 0},
    {R::BankSplit, M::Text, -1, "1st Claim", A, A, "CCCC", 0, 0},
    {R::BankSplit, M::Text, -1, "2st Claim", A, A, "DDDD", 0, 0},
    {R::BankSplit, M::TextPrefix, -1, "Week", A, A, "wwww", 0, 0},
};

// The rules whose boxes add runs: the item's runs ('*' every run, 'w' the
// week item's digit), then which boxes add theirs.
struct RunSet {
    RunCodeRule rule;
    Match match;
    const char* text;
    // One character for each run, in the order the runs are to be listed; unlike the codes of
    // RunCase it may be of any length.
    const char* runs;
    bool specialAndBonus;   // "S" and "B" for their ticked boxes
    bool weekBoxes;         // the digit of every ticked week box
    bool claimBoxes;        // "C" and "D" for the ticked claim boxes
};

// Searched from the top for the first row whose rule and text both fit. A rule with at least one
// row here never reaches the four-code table.
constexpr RunSet kRunSets[] = {
    {R::NetPaySummary, M::Text, "Mid Month", "M", true, true, false},
    {R::NetPaySummary, M::Text, "End Month", "E", true, true, false},
    {R::NetPaySummary, M::Text, "Mid and End Month", "EM", true, true, false},
    {R::NetPaySummary, M::Text, "Special Period", "S", false, false, false},
    {R::NetPaySummary, M::TextPrefix, "Bonus Period", "B", false, false, false},
    {R::NetPaySummary, M::TextPrefix, "Week", "w", false, false, false},
    {R::NetPaySummary, M::Text, "1st Claim", "C", false, false, false},
    {R::NetPaySummary, M::Text, "2st Claim", "D", false, false, false},
    // The special and bonus boxes count with the first three items only.
    {R::UserDefinedReport, M::Text, "Mid Month", "M", true, false, true},
    {R::UserDefinedReport, M::Text, "End Month", "E", true, false, true},
    {R::UserDefinedReport, M::Text, "Mid and End Month", "ME", true, false, true},
    {R::UserDefinedReport, M::Text, "Special Period", "S", false, false, true},
    {R::UserDefinedReport, M::TextPrefix, "Bonus Period", "B", false, false, true},
    {R::UserDefinedReport, M::Text, "Full Month", "*", false, false, false},
    {R::UserDefinedReport, M::TextPrefix, "Week", "w", false, false, true},
};

// For No and Yes the comparison asks whether the box is in the wanted state: No with an empty box
// compares false with false and fits, No with a ticked box does not.
bool ticks(Tick t, bool box)
{
    return t == Tick::Any || (t == Tick::Yes) == box;
}

// The item is tested first, then both boxes. A "1st Claim" row that wants empty boxes therefore
// fails once a box is ticked, and the search goes on to the position rows further down.
bool matches(const RunCase& c, const CycleChoice& choice)
{
    switch (c.match) {
    case Match::Text:
        if (choice.itemText != QLatin1String(c.text)) return false;
        break;
    case Match::TextPrefix:
        if (!choice.itemText.startsWith(QLatin1String(c.text))) return false;
        break;
    case Match::Index:
        // A week item is told by its text, never by its position; -1
        // stands for any other position.
        if (c.index >= 0 && choice.index != c.index) return false;
        break;
    }
    return ticks(c.special, choice.special) && ticks(c.bonus, choice.bonus);
}

} // namespace

// Copies the first fitting row and then applies the boxes. Under ReportDialog, position 6 with
// only the special box ticked starts as "CCCC" and ends as C, C, S, C.
RunCodes RunCodesFor(RunCodeRule rule, const CycleChoice& choice)
{
    RunCodes out;
    for (const RunCase& c : kCases) {
        if (c.rule != rule || !matches(c, choice)) continue;
        // The week digit is the fifth character of the item text: "Week3" gives 3 and so the codes
        // 3, 3, 3, 3. The size test keeps at(4) within the text; a shorter text gives a null
        // character and empty codes.
        const QChar week = choice.itemText.size() >= 5 ? choice.itemText.at(4) : QChar();
        for (int i = 0; i < 4; ++i) {
            const char ch = c.codes[i];
            if (ch == 'w')
                out[i] = week.isNull() ? QString() : QString(week);
            else if (ch != ' ')
                out[i] = QString(QLatin1Char(ch));
        }
        // Runs after the copy, because the box replaces a code that the row has already set.
        // Places count from 1 and the array from 0, hence the - 1.
        if (choice.special && c.specialPlace > 0) out[c.specialPlace - 1] = QStringLiteral("S");
        // Comes after the special box so that bonus wins a shared place. Under LandscapeSummary,
        // position 0 with both boxes goes from "MBSS" to "MBBS".
        if (choice.bonus && c.bonusPlace > 0) out[c.bonusPlace - 1] = QStringLiteral("B");
        return out;
    }
    // No row fitted: the four codes are still the empty strings they were built as. The rules
    // listed only in kRunSets end here too.
    return out;
}

// Gives every rule the same kind of answer. Under NetPaySummary, "Mid and End Month" with bonus,
// special and the second week box ticked yields E, M, B, S, 2.
RunSelection RunsFor(RunCodeRule rule, const CycleChoice& choice)
{
    bool setRule = false;
    for (const RunSet& r : kRunSets) {
        if (r.rule != rule) continue;
        // Set before the text is compared, so it records that the rule has rows here even when
        // none of them fits the item.
        setRule = true;
        const bool hit = r.match == Match::TextPrefix ? choice.itemText.startsWith(QLatin1String(r.text))
                                                      : choice.itemText == QLatin1String(r.text);
        if (!hit) continue;
        RunSelection sel;
        QStringList& runs = sel.runs;
        // Drops empty and repeated runs while keeping the order of first appearance. An item text
        // without a fifth character thus adds no week run.
        auto add = [&runs](const QString& c) {
            if (!c.isEmpty() && !runs.contains(c)) runs << c;
        };
        for (const char* c = r.runs; *c; ++c) {
            // Leaves at once with an empty list: everyRun alone carries the meaning, and the boxes
            // add nothing to it.
            if (*c == '*') return RunSelection{true, {}};
            add(*c == 'w' ? choice.itemText.mid(4, 1) : QString(QLatin1Char(*c)));
        }
        if (r.specialAndBonus) {
            // Bonus goes in before special, which fixes their order in the list.
            if (choice.bonus) add(QStringLiteral("B"));
            if (choice.special) add(QStringLiteral("S"));
        }
        // The boxes are numbered from 0 and the runs from 1, so weeks[0] adds "1" and weeks[4]
        // adds "5".
        if (r.weekBoxes)
            for (int i = 0; i < 5; ++i)
                if (choice.weeks[i]) add(QString::number(i + 1));
        if (r.claimBoxes) {
            if (choice.claim1) add(QStringLiteral("C"));
            if (choice.claim2) add(QStringLiteral("D"));
        }
        return sel;
    }
    // The empty list with everyRun false means that no pay record counts, which is not the same as
    // the empty list of an every-run answer.
    if (setRule) return RunSelection{};   // not an item of the dialog: no run
    const RunCodes codes = RunCodesFor(rule, choice);
    // Both parts come from the same codes: "FFFF" gives true with an empty list, "MBSS" gives
    // false with M, B, S.
    return RunSelection{TakesEveryRun(codes), RunsOf(codes)};
}

// Empty places vanish in the joining, so the length can be under four and a letter's position no
// longer tells its place: two empty codes, S and B give "SB".
QString JoinRunCodes(const RunCodes& codes)
{
    QString s;
    for (const QString& c : codes) s += c;
    return s;
}

QStringList RunsOf(const RunCodes& codes)
{
    // An empty list comes back both for every run and for four empty codes. Callers that must tell
    // these apart need TakesEveryRun, as RunsFor does.
    if (TakesEveryRun(codes)) return {};
    QStringList runs;
    // Keeps the first of each repeated code: E, M, E, M gives E, M, and B, B, S, B gives B, S.
    for (const QString& c : codes)
        if (!c.isEmpty() && !runs.contains(c)) runs << c;
    return runs;
}

} // namespace velto::reports
