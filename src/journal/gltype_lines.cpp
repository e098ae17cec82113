#include "journal/gltype_lines.h"

#include "journal/gl_setup.h"
#include "journal/line_store.h"

#include <QLocale>

namespace velto::journal {

namespace gltype_lines {

// The line of the key, appended when it has none (or always, for an item
// broken out by employee); the amount added.
void postKeyed(LineStore& store, const JournalLine& key, bool alwaysNew, Money amount, const QString& identity = {})
{
    const int at = alwaysNew ? -1 : store.findMergeLine(MergeRules{}, key, identity);
    if (at < 0) {
        JournalLine l = key;
        l.amount = amount;
        store.append(l, identity);
    } else {
        store.lines()[size_t(at)].amount += amount;
    }
}

QString centreOf(const GlSetup& setup, const QString& costCentre)
{
    return setup.mapCostCentre(costCentre);
}

} // namespace gltype_lines

using namespace gltype_lines;

void PostGlTypeItem(LineStore& store, const GlSetup& setup, const GlTypeVariants& v, const GlTypeItem& in)
{
    const bool broken = in.breakItem == QLatin1String("T");
    const QString empKey = broken ? in.empCode : QString();
    const GlAccount* acct = setup.account(in.glCode);
    using L = GlTypeVariants::Layout;
    switch (v.layout) {
    case L::Itemised: {
        if (!acct)
            store.log(QStringLiteral("Unable to locate GL# ") + in.glCode);
        const QString type = acct ? acct->glType : QString();
        const bool debit = in.amount >= Money();
        const QString key = debit ? (type == QLatin1String("V") ? QStringLiteral("25") : type == QLatin1String("F") ? QStringLiteral("70") : QStringLiteral("40"))
                                  : (type == QLatin1String("V") ? QStringLiteral("31") : type == QLatin1String("F") ? QStringLiteral("75") : QStringLiteral("50"));
        JournalLine l;
        l.key.side = debit ? QStringLiteral("D") : QStringLiteral("C");
        l.key.account = in.glCode;
        l.key.char1 = in.useCostCentre;
        l.key.costCentre = in.allocCostCentre;
        const auto mapped = setup.costCentreCodes.constFind(in.allocCostCentre);
        if (mapped != setup.costCentreCodes.cend()) {
            l.key.char2 = setup.costCentreSetups.value(in.allocCostCentre).profitCentre;
            if (!mapped.value().isEmpty())
                l.key.costCentre = mapped.value();
        }
        if (v.monthTexts) {
            l.key.char1 = type == QLatin1String("P") ? in.allocDepartment : QString();
            l.key.char2.clear();
            l.key.costCentre = in.useCostCentre;
            l.key.department = in.allocDepartment;
            l.description = QLocale(QLocale::English).monthName(in.period.mid(4, 2).toInt(), QLocale::ShortFormat).toUpper()
                            + QLatin1Char('\'') + in.period.mid(2, 2) + QStringLiteral(" - ") + in.lineDesc;
            l.detail = l.description;
            l.costCentreDescription = in.allocCostCentre;
        } else {
            l.description = in.itemDesc;
        }
        l.amountText = key;
        l.postingKey = key;
        l.ownPostingKey = true;
        l.empCode = empKey;
        // A negative amount is a credit of its size.
        postKeyed(store, l, broken, debit ? in.amount : -in.amount, empKey);
        return;
    }
    case L::Converted: {
        if (!acct)
            store.log(QStringLiteral("Unable to locate GL# ") + in.glCode);
        Money amount = in.amount;
        if (in.convert) {
            if (!in.rate) {
                // Never posted at a made-up rate.
                store.log(QStringLiteral("Unable to locate exchange rate table!. Currency code : ") + in.currency);
                return;
            }
            amount = amount.mul(*in.rate, 2);
        }
        JournalLine l;
        l.key.side = acct && acct->glType == QLatin1String("B") ? QStringLiteral("C") : QStringLiteral("D");
        l.key.account = in.glCode;
        l.key.costCentre = centreOf(setup, in.useCostCentre);
        l.description = in.itemDesc;
        l.empCode = empKey;
        // As on the other credit lines, a deduction's negative amount is a credit of its size.
        postKeyed(store, l, broken, l.side() == QLatin1String("C") ? -amount : amount, empKey);
        return;
    }
    case L::Standard:
    case L::EmployeeCodes:
    case L::GstType:
        break;
    }
    JournalLine l;
    l.key.side = in.bodySide;
    l.key.costCentre = centreOf(setup, in.costCentre);
    l.key.account = in.glCode;
    l.key.glLine = QStringLiteral("Z");
    l.description = acct ? acct->desc : QString();
    if (v.layout == L::EmployeeCodes && !in.misc) {
        store.log(QStringLiteral("Unable to locate EMPMISC. Employee#") + in.empCode);
        return;
    }
    if (v.layout == L::EmployeeCodes) {
        // Merged by employee, not by department.
        l.key.char1 = in.misc->char8.isEmpty() ? QStringLiteral("G01") : in.misc->char8;
        l.key.char2 = in.misc->char9.isEmpty() ? QStringLiteral("000") : in.misc->char9;
        l.key.department = QStringLiteral("0000");
        l.project = QStringLiteral("000");
    } else if (v.layout == L::GstType) {
        l.glType = QStringLiteral("A");
        l.gstType = in.misc ? in.misc->char1 : QString();
    }
    l.empCode = empKey;
    const Money amount = l.side() == QLatin1String("C") ? -in.amount : (in.amount < Money() ? -in.amount : in.amount);
    store.postMerged(MergeRules{}, l, amount, empKey);
}

} // namespace velto::journal
