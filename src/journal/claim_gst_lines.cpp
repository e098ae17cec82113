#include "journal/claim_gst_lines.h"

#include "journal/gl_setup.h"
#include "journal/line_store.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::journal {

CodedEmployees::CodedEmployees(db::Database& db)
{
    db::Query m(db, QStringLiteral("SELECT EMP_NO, CHAR8, CHAR9 FROM EMPMISC"));
    for (m.open(); !m.eof(); m.next())
        misc_.insert(m.value(0).asString(), {m.value(1).asString(), m.value(2).asString()});
}

const CodedEmployee& CodedEmployees::of(const QString& empCode, const QString& category, const std::vector<CostCentreRow>& rows)
{
    auto it = employees_.find(empCode);
    if (it == employees_.end()) {
        CodedEmployee c{empCode, category, rows, {}};
        if (const auto m = misc_.constFind(empCode); m != misc_.cend())
            c.misc = m.value();
        it = employees_.insert(empCode, c);
    }
    return it.value();
}

void PostEmpMiscCodedLine(const GlSetup& setup, const CodedEmployee& e, const CodedPosting& p,
                          const CodedLineOptions& options, LineStore& store)
{
    const GlAccount* account = setup.account(p.glCode);
    QString costCentre = p.costCentre;
    QString department;
    if (account && account->glType == QLatin1String("P"))
        department = p.allocationDepartment;
    if (department.isEmpty())
        department = QStringLiteral("0000");
    if (!e.misc)
        throw Error(QStringLiteral("Unable to locate EMPMISC. Employee#") + e.empCode);
    QString char1 = e.misc->first, char2 = e.misc->second;
    if (char1.isEmpty())
        char1 = QStringLiteral("G01");
    else
        costCentre = p.rawCostCentre;
    if (char2.isEmpty())
        char2 = QStringLiteral("000");
    if (!account)
        store.log(QStringLiteral("Unable to locate GLcode :") + p.glCode);
    const GlHeaderRow* h = p.header;
    if (h && (!h->char1.isEmpty() || !h->char2.isEmpty())) {
        char1 = h->char2;
        char2 = h->char1;
        if (!h->char3.isEmpty())
            costCentre = h->char3;
        if (!h->char4.isEmpty())
            department = h->char4;
    } else if (account && account->control == QLatin1String("X") && (!h || h->profitCentre.isEmpty())) {
        char1 = options.fund;
        char2 = options.project;
    }
    if (account && account->glType == QLatin1String("B"))
        costCentre.clear();
    JournalLine l;
    l.key = {p.side, costCentre, p.glCode, char1, char2, QStringLiteral("X"), department};
    l.description = account ? account->desc : QString();
    l.costCentreDescription = p.rawCostCentre;
    l.empCode = e.empCode;
    const MergeRules rules{false, {}, account ? account->control : QString()};
    store.post(store.findMergeLine(rules, l), l, p.amount);
}

void PostClaimGstLines(const GlSetup& setup, const std::vector<CodedClaim>& claims,
                       const std::function<const CodedEmployee*(const QString&)>& employee, const QString& gstAccount,
                       const CodedLineOptions& options, LineStore& store)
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
        // Claims book on the department of the employee's first allocation.
        const QString dept = e->costCentres.empty() ? QString() : e->costCentres.front().department;
        if (!gstAccount.isEmpty()) {
            PostEmpMiscCodedLine(setup, *e, {header->glCode, side, cc, cc, dept, header, c.employer - c.gst}, options, store);
            PostEmpMiscCodedLine(setup, *e, {gstAccount, side, QString(), QString(), dept, header, c.gst}, options, store);
        } else {
            PostEmpMiscCodedLine(setup, *e, {header->glCode, side, cc, cc, dept, header, c.employer}, options, store);
        }
    }
}

} // namespace velto::journal
