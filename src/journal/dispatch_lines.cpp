#include "journal/dispatch_lines.h"

#include "journal/gl_setup.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::journal {

void PostOwnLine(PostingVariants::OwnLine kind, const GlSetup& setup, const QHash<QString, QString>& invoiceTypes,
                 const OwnLineRules& rules, OwnLinePosting p, LineStore& store)
{
    using O = PostingVariants::OwnLine;
    const QString control = p.acct ? p.acct->control : QString();
    const bool keptApart = control == QLatin1String("Y");
    JournalLine l;
    l.key.side = p.side;
    l.key.account = p.account;
    l.description = p.acct ? p.acct->desc : QString();
    QString identity;
    bool merge = !keptApart;
    switch (kind) {
    case O::None: return;
    case O::Project:
        if (p.acct && p.acct->glType == QLatin1String("B"))
            p.costCentre.clear();
        p.costCentre = setup.mapCostCentre(p.costCentre);
        if (const auto gl = invoiceTypes.constFind(p.department); gl != invoiceTypes.cend())
            p.department = gl.value();
        if (!p.headerAssignment.trimmed().isEmpty())
            p.department = p.headerAssignment;
        l.empCode = p.empCode;
        l.project = p.projectCentre;
        identity = p.projectCentre;
        merge = merge && !rules.detailed && !rules.detailOn;
        break;
    case O::MappedCentres:
        p.costCentre = setup.mapCostCentre(p.costCentre);
        p.department = setup.mapCostCentre(p.department);
        merge = merge && !rules.detailed && !rules.detailOn;
        break;
    case O::Department:
    case O::CentreAsDepartment:
    case O::LineAndDepartment:
        if (kind == O::CentreAsDepartment)
            p.department = p.allocCostCentre;
        if (kind == O::LineAndDepartment)
            l.key.glLine = p.side == QLatin1String("C") ? QStringLiteral("1000") : p.glLine;
        l.empCode = p.department;
        l.costCentreDescription = p.allocCostCentre;
        break;
    }
    l.key.costCentre = p.costCentre;
    l.key.department = p.department;
    const int at = merge ? store.findMergeLine(MergeRules{}, l, identity) : -1;
    store.post(at, l, p.amount, identity);
}

QHash<QString, QString> ReadInvoiceTypes(db::Database& db)
{
    QHash<QString, QString> types;
    // A company made before the table keeps every business type as it is.
    if (!db.tableExists(QStringLiteral("INVOICE_TYPE_NEW")))
        return types;
    db::Query q(db, QStringLiteral("SELECT INVOICE_TYPE_NEW_ID, GL_CODE FROM INVOICE_TYPE_NEW"));
    for (q.open(); !q.eof(); q.next())
        types.insert(q.value(0).asString(), q.value(1).asString());
    return types;
}

} // namespace velto::journal
