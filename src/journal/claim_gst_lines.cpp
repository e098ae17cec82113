#include "journal/claim_gst_lines.h"

#include "journal/gl_setup.h"
#include "journal/line_store.h"
#include "platform/error.h"

namespace velto::journal {

void PostEmpMiscCodedLine(const GlSetup& setup, const CodedEmployee& e, const QString& glCode, const QString& side,
                          const QString& rawCostCentre, QString costCentre, const QString& headerChar1,
                          const QString& headerChar2, Money amount, LineStore& store)
{
    const GlAccount* account = setup.account(glCode);
    QString department;
    if (account && account->glType == QLatin1String("P") && !e.costCentres.empty())
        department = e.costCentres.front().department;
    if (department.isEmpty())
        department = QStringLiteral("0000");
    if (!e.misc)
        throw Error(QStringLiteral("Unable to locate EMPMISC. Employee#") + e.empCode);
    QString char1 = e.misc->first, char2 = e.misc->second;
    if (char1.isEmpty())
        char1 = QStringLiteral("G01");
    else
        costCentre = rawCostCentre;
    if (char2.isEmpty())
        char2 = QStringLiteral("000");
    if (!account)
        store.log(QStringLiteral("Unable to locate GLcode :") + glCode);
    if (!headerChar1.isEmpty() || !headerChar2.isEmpty()) {
        char1 = headerChar2;
        char2 = headerChar1;
    }
    if (account && account->glType == QLatin1String("B"))
        costCentre.clear();
    JournalLine l;
    l.key = {side, costCentre, glCode, char1, char2, QStringLiteral("X"), department};
    l.description = account ? account->desc : QString();
    l.costCentreDescription = rawCostCentre;
    l.empCode = e.empCode;
    const MergeRules rules{false, {}, account ? account->control : QString()};
    store.post(store.findMergeLine(rules, l), l, amount);
}

void PostClaimGstLines(const GlSetup& setup, const std::vector<CodedClaim>& claims,
                       const std::function<const CodedEmployee*(const QString&)>& employee, const QString& gstAccount,
                       LineStore& store)
{
    for (const CodedClaim& c : claims) {
        const CodedEmployee* e = employee(c.empCode);
        CodedEmployee none{c.empCode, {}, {}, {}};
        if (!e)
            e = &none;
        QString cc = c.costCentre;
        if (e->misc && !e->misc->first.isEmpty() && !e->costCentres.empty())
            cc = e->costCentres.front().costCentre;
        const auto body = setup.bodyByItem.constFind(c.item);
        const GlHeaderRow* header = body == setup.bodyByItem.cend() || body->empty()
            ? nullptr
            : setup.header(body->front().first, e->category, body->front().second);
        if (!header)
            throw Error(QStringLiteral("Glcode undefined for item ") + c.item);
        const QString& side = body->front().first;
        if (!gstAccount.isEmpty()) {
            PostEmpMiscCodedLine(setup, *e, header->glCode, side, cc, cc, header->char1, header->char2, c.employer - c.gst, store);
            PostEmpMiscCodedLine(setup, *e, gstAccount, side, QString(), QString(), header->char1, header->char2, c.gst, store);
        } else {
            PostEmpMiscCodedLine(setup, *e, header->glCode, side, cc, cc, header->char1, header->char2, c.employer, store);
        }
    }
}

} // namespace velto::journal
