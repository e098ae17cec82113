#include "journal/dispatch_lines.h"

#include "journal/gl_setup.h"
#include "journal/journal_run.h"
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

void PostProjectGstLine(const GlSetup& setup, const QHash<QString, QString>& invoiceTypes, const QString& gstAccount,
                        const QString& businessType, const QString& project, Money gst, LineStore& store)
{
    JournalLine l;
    l.key.side = QStringLiteral("D");
    l.key.account = gstAccount;
    l.key.department = invoiceTypes.value(businessType, businessType);
    l.project = project;
    const GlAccount* acct = setup.account(gstAccount);
    l.description = acct ? acct->desc : QString();
    store.postMerged(MergeRules{}, l, gst, project);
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

namespace {

// The GLDESC of the pay record's items on a JOC line.
const std::pair<const char*, const char*> kJocItemTexts[] = {
    {"TOTAL_CPF", "CPF Contribution"}, {"FWL", "FWL"},           {"SDF", "SDF"},
    {"TOTAL_NPL", "Total NPL"},        {"OTAMT", "Total Overtime"}, {"SHIFTAMT", "Total Shift Premium"},
    {"NETT_CHEQ", "Cheque Payment"},   {"NETT_CASH", "Cash Payment"}, {"CPFEMPER", "Employer CPF"},
    {"CPFEMPEE", "Employee CPF"},      {"RESTAMT", "Total Rest Day"}};

bool IsBalanceSheet(const QString& accountType)
{
    return accountType == QLatin1String("B");
}

} // namespace

QString StandardLineCentre(const PostingVariants& rules, const GlSetup& setup, const QString& costCentre,
                           const QString& accountType)
{
    QString cc = costCentre;
    if (rules.lineProfitCentreMapped && accountType == QLatin1String("P"))
        cc = setup.mapCostCentre(cc);
    if (rules.lineCodes == PostingVariants::LineCodes::LocationDivision && cc.isEmpty())
        cc = QStringLiteral("000");
    return cc;
}

std::optional<QString> StandardLineText(const PostingVariants& rules, const GlSetup& setup, const StandardLineFacts& f)
{
    if (rules.lineTextOfGlLine)
        return f.line->desc;
    if (rules.lineCodes != PostingVariants::LineCodes::ItemTexts || f.lineItemCode.isEmpty())
        return std::nullopt;
    std::optional<QString> text;
    for (const auto& [item, own] : kJocItemTexts)
        if (f.lineItemCode == QLatin1String(item))
            text = QLatin1String(own);
    if (const PayItemDef* def = setup.payItem(f.lineItemCode))
        text = def->desc;
    return text;
}

void SetStandardLineColumns(const PostingVariants& rules, const GlSetup& setup, const StandardLineFacts& f, JournalLine& l)
{
    using LC = PostingVariants::LineColumns;
    using LK = PostingVariants::LineCodes;
    const QString& cc = l.key.costCentre;
    switch (rules.lineColumns) {
    case LC::None: break;
    case LC::LineRunText: {
        QString text = f.line->line + QLatin1Char(' ') + f.line->desc + QLatin1Char(' ') + cc;
        if (setup.hasCode(QStringLiteral("CST"), cc))
            text += QLatin1Char(' ') + setup.codeField(QStringLiteral("CST"), cc, QStringLiteral("DESC"));
        l.detail = text + QStringLiteral(" Pay Run");
        break;
    }
    case LC::DivisionCategory:
        l.division = f.division;
        l.key.department = f.payCategory;
        if (!f.payCategory.trimmed().isEmpty() && setup.hasCode(QStringLiteral("CAT"), f.payCategory))
            l.key.char1 = setup.codeField(QStringLiteral("CAT"), f.payCategory, QStringLiteral("DESC"));
        break;
    case LC::CategoryText: l.costCentreDesc = f.category; break;
    }
    switch (rules.lineCodes) {
    case LK::None: break;
    case LK::ItemTexts: break;   // the text: StandardLineText
    case LK::LocationDivision:
        l.location = f.location;
        l.division = IsBalanceSheet(f.accountType) ? QStringLiteral("0000") : f.division;
        break;
    case LK::MiscChar8:
        if (f.miscChar8)
            l.key.char1 = *f.miscChar8;
        break;
    }
    if (f.accountControl == QLatin1String("Y") && f.miscChar1)
        l.key.char1 = *f.miscChar1;
    if (const std::optional<QString> text = StandardLineText(rules, setup, f))
        l.description = *text;
    if (!rules.lineTextOfGlLine && rules.lineSectionAndEmployee)
        l.key.char1 = IsBalanceSheet(f.accountType) ? QString() : f.section;
}

} // namespace velto::journal
