/*
 * Loads the GL setup tables of one company database into memory and answers the lookups that turn
 * a pay item into a journal line. The constructor runs the queries once; from then on the finders
 * work on the filled containers, and a miss gives null or an empty string. The free functions
 * build on those finders: they choose the header row, account, posting key, category text, cost
 * centre and side of a line. Those that take a LineStore report setup gaps to its log and still
 * return a usable fallback where there is one, so a run goes on past incomplete setup.
 */
#include "journal/gl_setup.h"

#include "platform/db/query.h"

namespace velto::journal {

namespace {
// The unit separator keeps the two parts apart: without it category "AB" with code "C" and
// category "A" with code "BC" would share one key.
QString codeKey(const QString& category, const QString& code)
{
    return category + QChar(0x1f) + code;
}
} // namespace

// GLLINE has to be read before GLBODY, because the body rows are attached to lines already loaded.
// The year narrows only the pay items; the other tables are read whatever the year.
GlSetup::GlSetup(db::Database& db, int year)
{
    // Holds positions in lines rather than pointers, since a position stays valid while the
    // container grows.
    QHash<QString, size_t> lineAt;
    db::Query l(db, QStringLiteral("SELECT DEBIT_CREDIT, LINE, [DESC], HEADER, CONTROL, SEQNO, ITEMTEXT, WAGETYPE, TAXCODE, "
                                   "TAX_CODE, ACTIVITY_CODE FROM GLLINE ORDER BY DEBIT_CREDIT, LINE"));
    for (l.open(); !l.eof(); l.next()) {
        GlLineRow r;
        r.side = l.value(0).asString();
        r.line = l.value(1).asString();
        r.desc = l.value(2).asString();
        r.header = l.value(3).asString();
        r.control = l.value(4).asString();
        r.seqNo = int(l.value(5).asInt());
        r.itemText = l.value(6).asString();
        r.wageType = l.value(7).asString();
        r.taxCode = l.value(8).asString();
        r.taxCode2 = l.value(9).asString();
        r.activityCode = l.value(10).asString();
        // The size is taken before the row is appended, so it is the index the row is about to
        // get.
        lineAt.insert(r.side + QChar(0x1f) + r.line, lines.size());
        lines.push_back(std::move(r));
    }
    db::Query b(db, QStringLiteral("SELECT DEBIT_CREDIT, LINE, ALLOW_DED_CODE FROM GLBODY "
                                   "ORDER BY ALLOW_DED_CODE, DEBIT_CREDIT, LINE"));
    for (b.open(); !b.eof(); b.next()) {
        const QString side = b.value(0).asString(), line = b.value(1).asString(), item = b.value(2).asString();
        // The item is recorded for its side and line even when GLLINE has no such line; only the
        // line's own item list needs a match. The query's order leaves each line's items in
        // ascending code order.
        bodyByItem[item].emplace_back(side, line);
        const auto it = lineAt.constFind(side + QChar(0x1f) + line);
        if (it != lineAt.cend())
            lines[it.value()].items << item;
    }
    db::Query h(db, QStringLiteral("SELECT DEBIT_CREDIT, CATEGORY, LINE, GLCODE, CR_GLCODE, PROFIT_CENTER, ASSIGNMENT, "
                                   "CHAR1, CHAR2, ITEMTEXT, IOCODE, COST_CENTRE, CHAR3, CHAR4 FROM GLHEADER"));
    for (h.open(); !h.eof(); h.next()) {
        // The values fill the struct by position, so the SELECT list and the field order of
        // GlHeaderRow must change together.
        GlHeaderRow r{h.value(0).asString(), h.value(1).asString(), h.value(2).asString(), h.value(3).asString(),
                      h.value(4).asString(), h.value(5).asString(), h.value(6).asString(), h.value(7).asString(),
                      h.value(8).asString(), h.value(9).asString(), h.value(10).asString(), h.value(11).asString(),
                      h.value(12).asString(), h.value(13).asString()};
        // A second row with the same side, category and line replaces the first.
        headers.insert(headerKey(r.side, r.category, r.line), r);
    }
    db::Query a(db, QStringLiteral("SELECT GLCODE, [DESC], GLTYPE, CONTROL, DR_KEY, CR_KEY, TAX_CODE, PROFIT_CENTER, SEQ, AIS, DESC_OPTION, "
                                   "SEGMENT1, SEGMENT2, SEGMENT3, SEGMENT4, SEGMENT5, SEGMENT6, DOCUMENT_TYPE, FORMULA FROM GLCODE"));
    for (a.open(); !a.eof(); a.next()) {
        GlAccount r{a.value(0).asString(), a.value(1).asString(), a.value(2).asString(), a.value(3).asString(),
                    a.value(4).asString(), a.value(5).asString(), a.value(6).asString(), a.value(7).asString(),
                    int(a.value(8).asInt()), a.value(9).asString(), a.value(10).asString()};
        // Columns 11 to 16 are SEGMENT1 to SEGMENT6; the two reads after the loop depend on that
        // count, so a new segment column would shift them.
        for (int i = 0; i < 6; ++i)
            r.segments[size_t(i)] = a.value(11 + i).asString();
        r.documentType = a.value(17).asString();
        r.formula = a.value(18).asString();
        accounts.insert(r.glCode, r);
    }
    db::Query t(db, QStringLiteral("SELECT COST_CENTRE_CODE, ALLOW_DED_CODE, USE_COSTCENTRE, GLCODE, BREAKITEM FROM GLTYPE "
                                   "ORDER BY ALLOW_DED_CODE, GLCODE, COST_CENTRE_CODE"));
    // The rows keep the query's order, which decides the row glTypeOf finds for an item with
    // several: the one with the lowest GLCODE, then the lowest cost centre.
    for (t.open(); !t.eof(); t.next())
        glTypes.push_back({t.value(0).asString(), t.value(1).asString(), t.value(2).asString(), t.value(3).asString(),
                           t.value(4).asString()});
    db::Query c(db, QStringLiteral("SELECT CODE, COSTCTR, PROFIT_CENTER, IOCODE, PLATFORM, GEOGRAPHY, PROFIT_CENTER1 FROM CTRSETUP"));
    for (c.open(); !c.eof(); c.next()) {
        costCentreCodes.insert(c.value(0).asString(), c.value(1).asString());
        costCentreSetups.insert(c.value(0).asString(), {c.value(2).asString(), c.value(3).asString(), c.value(4).asString(),
                                                        c.value(5).asString(), c.value(6).asString()});
    }
    // A company made before the table has no further map codes.
    if (db.tableExists(QStringLiteral("NEWCODE"))) {
        db::Query n(db, QStringLiteral("SELECT CATEGORY, CODE, MAPCODE FROM NEWCODE"));
        for (n.open(); !n.eof(); n.next())
            newCodeMaps.insert(n.value(0).asString() + QChar(0x1f) + n.value(1).asString(), n.value(2).asString());
    }
    db::Query p(db, QStringLiteral("SELECT ALLOW_CODE, [DESC], IS_FUND, IS_ABSENT, IS_RECURRING, GL_IDENTIFIER FROM ALLOWNCE "
                                   "WHERE [YEAR] = :YEAR"));
    p.bind(QStringLiteral("YEAR"), QString::number(year));
    // An item defined only for another year is not loaded, so payItem gives null for it.
    for (p.open(); !p.eof(); p.next()) {
        PayItemDef r{p.value(0).asString(), p.value(1).asString(), p.value(2).asString(), p.value(3).asString(),
                     p.value(4).asString(), p.value(5).asString()};
        payItems.insert(r.code, r);
    }
    // The code categories the journal lines read.
    db::Query k(db, QStringLiteral("SELECT CATEGORY, CODE, [DESC], MAPCODE, N1CLAIM, N2CLAIM, N3CLAIM, LONG_DESC FROM CODE "
                                   "WHERE CATEGORY IN ('CST', 'DEP', 'SEC', 'DIV', 'JOB', 'COM', 'CAT', 'MAP', 'OCU', 'SUB', 'MED', "
                                   "'CA2', 'CA8', 'GST')"));
    // A category outside the query's list looks the same as one without codes: hasCode is false
    // and codeField is empty unless addCode supplies it.
    for (k.open(); !k.eof(); k.next())
        addCode(k.value(0).asString(), k.value(1).asString(),
                {{QStringLiteral("DESC"), k.value(2).asString()},
                 {QStringLiteral("MAPCODE"), k.value(3).asString()},
                 {QStringLiteral("N1CLAIM"), k.value(4).asString()},
                 {QStringLiteral("N2CLAIM"), k.value(5).asString()},
                 {QStringLiteral("N3CLAIM"), k.value(6).asString()},
                 {QStringLiteral("LONG_DESC"), k.value(7).asString()}});
}

// Replaces the whole column set of a code already present, with no merging. Column names must be
// upper case, because codeField converts the requested name to upper case before it looks.
void GlSetup::addCode(const QString& category, const QString& code, const QHash<QString, QString>& columns)
{
    codes.insert(codeKey(category, code), columns);
}

const GlLineRow* GlSetup::line(const QString& side, const QString& code) const
{
    for (const GlLineRow& r : lines)
        if (r.side == side && r.line == code)
            return &r;
    return nullptr;
}

const GlHeaderRow* GlSetup::header(const QString& side, const QString& category, const QString& line) const
{
    // The pointer handed out refers to the stored row, so it must not outlive the setup or a
    // change to the headers.
    const auto it = headers.constFind(headerKey(side, category, line));
    return it == headers.cend() ? nullptr : &it.value();
}

const GlAccount* GlSetup::account(const QString& code) const
{
    const auto it = accounts.constFind(code);
    return it == accounts.cend() ? nullptr : &it.value();
}

const PayItemDef* GlSetup::payItem(const QString& code) const
{
    const auto it = payItems.constFind(code);
    return it == payItems.cend() ? nullptr : &it.value();
}

// An empty result can mean an unknown code, an unknown column or a blank value; hasCode tells the
// first case from the others.
QString GlSetup::codeField(const QString& category, const QString& code, const QString& column) const
{
    const auto it = codes.constFind(codeKey(category, code));
    return it == codes.cend() ? QString() : it.value().value(column.toUpper());
}

bool GlSetup::hasCode(const QString& category, const QString& code) const
{
    return codes.contains(codeKey(category, code));
}

const GlTypeRow* GlSetup::glTypeOf(const QString& item) const
{
    for (const GlTypeRow& r : glTypes)
        if (r.item == item)
            return &r;
    return nullptr;
}

// Falls back to the given code when it has no CTRSETUP row or its COSTCTR is blank. Spaces alone
// count as blank, so a code mapped to "  " stays itself.
QString GlSetup::mapCostCentre(const QString& costCentre) const
{
    if (costCentre.trimmed().isEmpty())
        return costCentre;
    const QString mapped = costCentreCodes.value(costCentre);
    return mapped.trimmed().isEmpty() ? costCentre : mapped;
}

// The row of the employee's own category wins over the one under "NONE", which serves as the
// default for categories without their own. Null comes back only when both are missing, so callers
// must check for it.
const GlHeaderRow* LocateGlHeaderLine(const GlSetup& setup, const GlLineRow& line, LookupContext& ctx, LineStore& log)
{
    const GlHeaderRow* h = setup.header(line.side, ctx.category, line.line);
    if (!h)
        h = setup.header(line.side, QStringLiteral("NONE"), line.line);
    if (!h) {
        // This writes to the caller's context: after a miss, payItem keeps the line code if it was
        // empty before.
        if (ctx.payItem.isEmpty())
            ctx.payItem = line.line;
        log.log(QStringLiteral("Employee: ") + ctx.empCode + QStringLiteral(" Unable to locate Line : ") + line.line
                + QStringLiteral(" for Category : ") + ctx.category + QStringLiteral(" DR/CR : ") + line.side
                + QStringLiteral(" Field : ") + ctx.payItem);
        return nullptr;
    }
    // An unknown account is only logged; the header row is still returned, and the caller may meet
    // the missing account again.
    if (!setup.account(h->glCode))
        log.log(QStringLiteral("Unable to Locate GL : ") + h->glCode);
    return h;
}

// False means either another account type or an unknown account; only the log entry separates the
// two.
bool IsProfitLossAccount(const GlSetup& setup, const QString& glCode, const QString& category, LineStore& log)
{
    const GlAccount* a = setup.account(glCode);
    if (!a) {
        log.log(QStringLiteral("Unable to locate GLcode :") + glCode + QStringLiteral(" Category : ") + category);
        return false;
    }
    return a->glType == QLatin1String("P");
}

// An account that is unknown or has no key of its own gets the default "40" for side "D" and "50"
// for any other side, so the result is never empty.
QString AccountPostingKey(const GlSetup& setup, const QString& glCode, const QString& side, LineStore& log)
{
    const GlAccount* a = setup.account(glCode);
    if (!a)
        log.log(QStringLiteral("Unable to locate GLCODE : ") + glCode);
    if (side == QLatin1String("D"))
        return a && !a->drKey.isEmpty() ? a->drKey : QStringLiteral("40");
    return a && !a->crKey.isEmpty() ? a->crKey : QStringLiteral("50");
}

// Joins up to three row fields with dashes, skipping unnamed ones after the first: values "A" and
// "B" give "A-B". With mapJobGrade the first value becomes the job's MAPCODE followed by the cost
// centre's two claim codes, so "M", "1" and "2" give "M-12". A named field with an empty value
// still adds its dash.
QString ComposeCategory(const GlSetup& setup, const PayRow& row, const QStringList& fields, bool mapJobGrade,
                        const QString& costCentre)
{
    QString text = fields.value(0).isEmpty() ? QString() : row.value(fields.value(0).toUpper());
    if (mapJobGrade) {
        // A cost centre passed in takes precedence over the one on the pay row.
        const QString cc = costCentre.isEmpty() ? row.value(QStringLiteral("COST_CENTRE_CODE")) : costCentre;
        text = setup.codeField(QStringLiteral("JOB"), text, QStringLiteral("MAPCODE")) + QLatin1Char('-')
               + setup.codeField(QStringLiteral("CST"), cc, QStringLiteral("N1CLAIM"))
               + setup.codeField(QStringLiteral("CST"), cc, QStringLiteral("N2CLAIM"));
    }
    for (int i = 1; i < 3; ++i)
        if (!fields.value(i).isEmpty())
            text += QLatin1Char('-') + row.value(fields.value(i).toUpper());
    return text;
}

// A code missing from the mapping category passes through silently, while one that exists with an
// empty MAPCODE is logged and then also left unchanged.
QString MapCostCentreCode(const GlSetup& setup, const QString& mappingCategory, const QString& costCentre, LineStore& log)
{
    if (mappingCategory.isEmpty() || costCentre.isEmpty() || !setup.hasCode(mappingCategory, costCentre))
        return costCentre;
    const QString mapped = setup.codeField(mappingCategory, costCentre, QStringLiteral("MAPCODE"));
    if (mapped.isEmpty()) {
        log.log(QStringLiteral("Cost Center : %1 with blank mapped code!").arg(costCentre));
        return costCentre;
    }
    return mapped;
}

// Two steps whose order matters: the item's USE_COSTCENTRE replaces the given code first, then
// CTRSETUP maps the result. With "A" given, "B" on the item and "B" mapped to "X", the answer is
// "X". An item without a GLTYPE row keeps "A" even if CTRSETUP maps it.
QString AllowanceCostCentre(const GlSetup& setup, const QString& item, const QString& costCentre)
{
    QString result = costCentre;
    if (const GlTypeRow* t = setup.glTypeOf(item)) {
        if (!t->useCostCentre.isEmpty())
            result = t->useCostCentre;
        const QString mapped = setup.costCentreCodes.value(result);
        if (setup.costCentreCodes.contains(result) && !mapped.isEmpty())
            result = mapped;
    }
    return result;
}

// Swaps the side when the amount's sign contradicts the item's identifier: "+" with -50 on "D"
// gives "C", and "-" with 50 on "C" gives "D". Zero never swaps, and the amount keeps its sign, so
// the caller has to deal with that itself.
QString GlIdentifierSide(const GlSetup& setup, const QString& item, const QString& side, Money amount)
{
    const PayItemDef* p = setup.payItem(item);
    if (!p)
        return side;
    if ((p->glIdentifier == QLatin1String("+") && amount < Money())
        || (p->glIdentifier == QLatin1String("-") && amount > Money()))
        return side == QLatin1String("C") ? QStringLiteral("D") : QStringLiteral("C");
    return side;
}

// Queries the database directly and needs no GlSetup; the codes come back in ascending order, and
// the list is empty when there are none.
QStringList JournalCategoryCodes(db::Database& db)
{
    QStringList out;
    db::Query q(db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = :CATEGORY ORDER BY CODE"));
    q.bind(QStringLiteral("CATEGORY"), QStringLiteral("CAT"));
    for (q.open(); !q.eof(); q.next())
        out << q.value(0).asString();
    return out;
}

} // namespace velto::journal
