#include "journal/statistical_lines.h"

#include "journal/customer_variants.h"
#include "journal/gl_setup.h"
#include "journal/line_store.h"

#include <QLocale>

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

StatisticalWording WordingOf(const Variants& v, int payYear, int payMonth)
{
    StatisticalWording w;
    w.byTag = v.statWordsByTag;
    w.lineDescOnly = v.statLineDescOnly;
    w.noLineDesc = v.statNoLineDesc;
    w.costCentreRowAlways = v.statCostCentreRowAlways;
    w.tagFromAccountControl = v.statTagFromAccountControl;
    w.companyMapChar2 = v.statCompanyMapChar2;
    w.payYear = payYear;
    w.payMonth = payMonth;
    return w;
}

std::optional<QString> TagWording(const StatisticalPosting& p, const QString& cc, const QString& desc)
{
    const QString place = cc + QLatin1Char(' ') + desc;
    const QString payRun = QStringLiteral(" Pay Run");
    const QString& t = p.tag;
    auto is = [&](std::initializer_list<const char*> tags) {
        return std::any_of(tags.begin(), tags.end(), [&](const char* x) { return t == QLatin1String(x); });
    };
    if (is({"4000"}))
        return QStringLiteral("ANNU Taken $ ") + place;
    if (is({"4100"}))
        return QStringLiteral("ANNU Hour Taken ") + place;
    if (is({"4200"}))
        return p.lineName + QStringLiteral(" Taken $ ") + place;
    if (is({"4300"}))
        return p.lineName + QStringLiteral(" Hours Taken ") + place;
    if (is({"5500"}))
        return QStringLiteral("Regular Work Hrs ") + place + payRun;
    if (is({"6000", "6001"}))
        return QStringLiteral("NPL Taken Hrs ") + place + payRun;
    if (is({"6500", "6501"}))
        return p.suffix + QLatin1Char(' ') + place + payRun;
    if (is({"1000", "1001", "5100", "5200"}))
        return p.suffix + QLatin1Char(' ') + place;
    if (is({"7000"}))
        return QStringLiteral("Actual Paid Hrs ") + place + payRun;
    if (is({"8000"})) {
        const QString month = p.wording.payMonth >= 1 && p.wording.payMonth <= 12
                                  ? QLocale::c().monthName(p.wording.payMonth, QLocale::ShortFormat).toUpper()
                                  : QString();
        return QStringLiteral("AL Balance ") + month + QLatin1Char(' ') + QString::number(p.wording.payYear) +
               QLatin1Char(' ') + place;
    }
    return std::nullopt;
}

void PostJournalLine(LineStore& store, const GlSetup& setup, const GlLineRow& line, const StatisticalPosting& p,
                     Money amount, int decimals, JournalNumbering& numbering)
{
    if (amount == Money())
        return;
    const StatisticalWording& w = p.wording;
    StatisticalPosting posted = p;
    const GlAccount* a = setup.account(p.glCode);
    if (w.tagFromAccountControl)
        posted.tag = a && a->control == QLatin1String("X") ? p.costCentreDepartment : QString();
    QString desc = p.description, cc = p.costCentre;
    if (a) {
        if (a->glType == QLatin1String("B")) {
            if (!w.lineDescOnly)
                cc.clear();
            desc += QLatin1Char(' ') + p.suffix;
        }
        const QString category = posted.tag == QLatin1String("7000") && !w.costCentreRowAlways ? QStringLiteral("DEP")
                                                                                                : QStringLiteral("CST");
        if (!cc.isEmpty() && setup.hasCode(category, cc)) {
            const QString codeDesc = setup.codeField(category, cc, QStringLiteral("DESC"));
            if (!w.byTag)
                desc = desc + QLatin1Char(' ') + cc + QLatin1Char(' ') + codeDesc + QLatin1Char(' ') + p.suffix;
            else if (const std::optional<QString> worded = TagWording(posted, cc, codeDesc))
                desc = *worded;
        }
    } else {
        store.log(QStringLiteral("Unable to locate GLcode :") + p.glCode);
    }
    const int at = postInto(store, posted, StatisticalKey(posted, cc, QString()), amount.rounded(std::clamp(decimals, 0, 4)));
    const QString finalDesc = w.lineDescOnly ? line.desc : w.noLineDesc ? desc : desc + QLatin1Char(' ') + line.desc;
    finishLine(store.lines()[size_t(at)], finalDesc, numbering);
}

void PostAccrualLine(LineStore& store, const GlSetup& setup, const GlLineRow& line, const GlHeaderRow& header,
                     const StatisticalPosting& p, Money amount, JournalNumbering& numbering)
{
    if (amount == Money())
        return;
    QString desc = p.description, cc = p.costCentre, char2 = header.assignment;
    StatisticalPosting posted = p;
    if (p.wording.companyMapChar2 && setup.hasCode(QStringLiteral("COM"), p.companyCode))
        char2 = setup.codeField(QStringLiteral("COM"), p.companyCode, QStringLiteral("MAPCODE"));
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
        if (a->control == QLatin1String("X")) {
            posted.tag = p.costCentreDepartment;
            if (!posted.tag.isEmpty() && setup.hasCode(QStringLiteral("DEP"), posted.tag))
                posted.tag = setup.codeField(QStringLiteral("DEP"), posted.tag, QStringLiteral("MAPCODE"));
        }
    } else {
        store.log(QStringLiteral("Unable to locate GLcode :") + p.glCode);
    }
    const int at = postInto(store, posted, StatisticalKey(posted, cc, char2), amount.rounded(2));
    JournalLine& l = store.lines()[size_t(at)];
    finishLine(l, desc + QLatin1Char(' ') + line.desc, numbering);
    if (!p.costCentre.isEmpty() && setup.hasCode(QStringLiteral("CST"), p.costCentre))
        l.costCentreDesc = setup.codeField(QStringLiteral("CST"), p.costCentre, QStringLiteral("DESC"));
}

} // namespace velto::journal
