#include "journal/statistical_lines.h"

#include "journal/gl_setup.h"
#include "journal/line_store.h"

#include <algorithm>

namespace velto::journal {

namespace {

void finishLine(JournalLine& l, const QString& description, JournalNumbering& numbering)
{
    l.description = description;
    if (l.side() == QLatin1String("D"))
        l.debit = l.amount;
    else
        l.credit = l.amount;
    l.journalNo = ++numbering.journalNo;
    l.journalLineNo = 1;
}

// The line a posting goes to: (side, cost centre, account, tag, CHAR2, line
// name), with its employee in trial-balance mode.
JournalLine StatisticalKey(const StatisticalPosting& p, const QString& costCentre, const QString& char2)
{
    JournalLine key;
    key.key.side = p.side;
    key.key.costCentre = costCentre;
    key.key.account = p.glCode;
    key.key.char1 = p.tag;
    key.key.char2 = char2;
    key.key.glLine = p.lineName;
    if (p.trialBalance)
        key.empCode = p.empCode;
    return key;
}

int postInto(LineStore& store, const StatisticalPosting& p, const JournalLine& key, Money amount)
{
    const int at = store.findMergeLine(MergeRules{p.trialBalance, QString(), QString()}, key);
    if (at >= 0) {
        store.lines()[size_t(at)].amount += amount;
        return at;
    }
    // A posting that rounds to nothing still makes its line.
    JournalLine l = key;
    l.amount = amount;
    return store.append(l);
}

} // namespace

void PostJournalLine(LineStore& store, const GlSetup& setup, const GlLineRow& line, const StatisticalPosting& p,
                     Money amount, int decimals, JournalNumbering& numbering)
{
    if (amount == Money())
        return;
    QString desc = p.description, cc = p.costCentre;
    if (const GlAccount* a = setup.account(p.glCode)) {
        if (a->glType == QLatin1String("B")) {
            cc.clear();
            desc += QLatin1Char(' ') + p.suffix;
        }
        const QString category = p.tag == QLatin1String("7000") ? QStringLiteral("DEP") : QStringLiteral("CST");
        if (!cc.isEmpty() && setup.hasCode(category, cc))
            desc = desc + QLatin1Char(' ') + cc + QLatin1Char(' ') + setup.codeField(category, cc, QStringLiteral("DESC"))
                   + QLatin1Char(' ') + p.suffix;
    } else {
        store.log(QStringLiteral("Unable to locate GLcode :") + p.glCode);
    }
    const int at = postInto(store, p, StatisticalKey(p, cc, QString()), amount.rounded(std::clamp(decimals, 0, 4)));
    finishLine(store.lines()[size_t(at)], desc + QLatin1Char(' ') + line.desc, numbering);
}

void PostAccrualLine(LineStore& store, const GlSetup& setup, const GlLineRow& line, const GlHeaderRow& header,
                     const StatisticalPosting& p, Money amount, JournalNumbering& numbering)
{
    if (amount == Money())
        return;
    QString desc = p.description, cc = p.costCentre, char2 = header.assignment;
    if (const GlAccount* a = setup.account(p.glCode)) {
        if (a->glType == QLatin1String("B")) {
            cc.clear();
        } else {
            char2 = cc;
            if (!cc.isEmpty() && setup.hasCode(QStringLiteral("CST"), cc))
                desc = cc + QLatin1Char(' ') + p.suffix;
        }
        if (a->glType == QLatin1String("P"))
            cc = setup.mapCostCentre(cc);
    } else {
        store.log(QStringLiteral("Unable to locate GLcode :") + p.glCode);
    }
    const int at = postInto(store, p, StatisticalKey(p, cc, char2), amount.rounded(2));
    JournalLine& l = store.lines()[size_t(at)];
    finishLine(l, desc + QLatin1Char(' ') + line.desc, numbering);
    if (!p.costCentre.isEmpty() && setup.hasCode(QStringLiteral("CST"), p.costCentre))
        l.costCentreDesc = setup.codeField(QStringLiteral("CST"), p.costCentre, QStringLiteral("DESC"));
}

} // namespace velto::journal
