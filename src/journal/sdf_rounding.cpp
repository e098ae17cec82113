#include "journal/sdf_rounding.h"

#include "journal/gl_setup.h"
#include "journal/line_services.h"
#include "journal/line_store.h"
#include "platform/ui/prompt.h"

#include <QStringList>

#include <algorithm>

namespace velto::journal {

Money SdfRemainder(Money total)
{
    return Money::fromRaw(total.raw() % Money::Scale);
}

Money RoundSdfLines(LineStore& store, Money sdfTotal, ui::Prompt& prompt, int* adjustedSides)
{
    const Money remainder = SdfRemainder(sdfTotal);
    int adjusted = 0;
    for (const char* side : {"D", "C"}) {
        for (JournalLine& l : store.lines())
            if (l.side() == QLatin1String(side) && l.glLine() == QLatin1String("SDF") && l.amount != Money()) {
                l.amount -= remainder;
                ++adjusted;
                break;
            }
    }
    if (adjusted < 2 && remainder != Money())
        prompt.error(adjusted == 0 ? QStringLiteral("ERROR :100 SDF Round Function fails!")
                                   : QStringLiteral("ERROR :101 SDF Round Function fails!"));
    if (adjustedSides)
        *adjustedSides = adjusted;
    return remainder;
}

void AdjustSummarySdfLines(std::vector<SummaryLine>& lines, Money remainder)
{
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const SummaryLine& l) { return l.glLine == QLatin1String("SDF"); });
    if (first == lines.end() || remainder == Money())
        return;
    const QString section = first->costCentre;
    for (const char* group : {"1.Payroll - P&L", "2.Payroll - Balance Sheet"})
        for (SummaryLine& l : lines)
            if (l.glLine == QLatin1String("SDF") && l.costCentre == section && l.group == QLatin1String(group)) {
                l.amount -= remainder;
                break;
            }
}

void RoundSdfGroups(LineStore& store)
{
    QList<std::pair<QString, QString>> groups;
    for (const JournalLine& l : store.lines())
        if (l.glLine() == QLatin1String("SDF") && !groups.contains({l.side(), l.key.char2}))
            groups.append({l.side(), l.key.char2});
    for (const auto& [side, char2] : groups) {
        if (char2.isEmpty())
            continue;
        Money sum;
        JournalLine* first = nullptr;
        for (JournalLine& l : store.lines())
            if (l.glLine() == QLatin1String("SDF") && l.side() == side && l.key.char2 == char2) {
                sum += l.amount;
                if (!first)
                    first = &l;
            }
        if (first)
            first->amount -= SdfRemainder(sum);
    }
}

namespace {

// The accounts of the side's header lines whose GL line takes the item
// "SDF", by category and account, that have a line with an amount.
QStringList SdfAccounts(const LineStore& store, const GlSetup& setup, const QString& side)
{
    QList<std::pair<QString, QString>> found;
    for (const GlHeaderRow& h : setup.headers) {
        if (h.side != side)
            continue;
        const GlLineRow* line = setup.line(side, h.line);
        if (!line || !line->items.contains(QStringLiteral("SDF")))
            continue;
        const bool used = std::any_of(store.lines().begin(), store.lines().end(), [&](const JournalLine& l) {
            return l.account() == h.glCode && l.amount != Money();
        });
        if (used)
            found.append({h.category, h.glCode});
    }
    std::sort(found.begin(), found.end());
    QStringList accounts;
    for (const auto& f : found)
        if (!accounts.contains(f.second))
            accounts << f.second;
    return accounts;
}

} // namespace

Money AdjustSdfLines(LineStore& store, const GlSetup& setup, Money sdfTotal, const QString& detail)
{
    const Money remainder = SdfRemainder(sdfTotal);
    if (detail == QLatin1String("YES")) {
        for (JournalLine& l : store.lines())
            if (l.account() == QLatin1String("SDF") && l.amount != Money()) {
                l.amount -= remainder;
                break;
            }
        return remainder;
    }
    const bool perItem = detail == QLatin1String("PAYITEM");
    const Money one = Money::fromUnits(1);
    bool done = false;
    for (const QString& account : SdfAccounts(store, setup, QStringLiteral("D"))) {
        for (JournalLine& l : store.lines()) {
            if (l.side() == QLatin1String("C") || l.account() != account)
                continue;
            const bool qualifies = perItem ? l.empCode == QLatin1String("SDF")
                                           : (l.glLine() == QLatin1String("SDF") || l.amount > one);
            if (qualifies) {
                l.amount -= remainder;
                done = true;
                break;
            }
        }
        if (done)
            break;
    }
    const QStringList credit = SdfAccounts(store, setup, QStringLiteral("C"));
    if (!credit.isEmpty())
        for (JournalLine& l : store.lines()) {
            if (l.side() == QLatin1String("D") || l.account() != credit.front())
                continue;
            if (perItem ? l.empCode == QLatin1String("SDF") : l.amount > one) {
                l.amount -= remainder;
                break;
            }
        }
    return remainder;
}

} // namespace velto::journal
