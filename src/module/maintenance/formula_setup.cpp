/*
 * Translates typed allowance formulas into script text, checks and stores them, and keeps the
 * formula help rows, the formula listing and the NS pay switches. Saving a formula goes from the
 * write right and the row look-up through translation and a trial compile to the UPDATE, so a
 * refused formula leaves the stored row as it was. Refusals are thrown as InputError. Both set-up
 * classes work on the database and year given at construction; the year selects the ALLOWNCE and
 * PAYPARA1 rows, while the help rows have none.
 */
#include "module/maintenance/formula_setup.h"

#include "payrules/formula_runner.h"
#include "payrules/formula_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/script/script_error.h"

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// These characters end a token in TranslateFormulaCode. The point and the angle brackets are not
// among them, so 1.5 and <OT> each stay one token.
bool isOperator(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('*') || c == QLatin1Char('+')
           || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('/');
}

// An empty token would pass as a number; the translator tests for emptiness before it asks.
bool isNumberToken(const QString& t)
{
    for (QChar c : t)
        if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    return true;
}

// The result is 0 when the table has no column of exactly that name, and callers take 0 as an
// unknown width.
int columnWidth(db::Database& db, const QString& table, const QString& column)
{
    for (const db::ColumnInfo& c : db.columnInfo(table))
        if (c.name == column)
            return c.width;
    return 0;
}

// A variable of the FORMULA table, spelt exactly as the row has it: its
// FIELD, or the FORTRX column that FIELD names after its marker
// character (the name the pay run's engine knows it by).
bool isFormulaVariable(db::Database& db, const QString& token)
{
    // The underscore in LIKE stands for exactly one character, here the marker. The query can
    // return too much: an underscore inside the token is a wildcard as well, and the database may
    // ignore case. The loop therefore compares each row exactly.
    db::Query q(db, L("SELECT FIELD FROM FORMULA WHERE FIELD = :F OR FIELD LIKE :M ORDER BY RID"));
    q.bind(L("F"), token).bind(L("M"), L("_") + token);
    for (q.open(); !q.eof(); q.next()) {
        const QString field = q.text(L("FIELD")).trimmed();
        if (field == token || field.mid(1) == token)
            return true;
    }
    return false;
}

// Each writing method calls this first, so a user without the right is refused before a statement
// runs.
void requireWrite(bool write)
{
    if (!write)
        throw InputError(L("Sorry, Access Denied!"));
}

} // namespace

// Copies the formula token by token, each one handled when the operator after it is reached. With
// allowance OT in the year and variable BASIC in FORMULA, "<OT>*2+BASIC" becomes "(<OT>*2+
// BASIC.Value )". Codes keep their angle brackets, for FormulaScriptText to replace later.
QString TranslateFormulaCode(db::Database& db, const QString& year, const QString& formula)
{
    // The closing bracket is also what flushes the last token; without it the end of the formula
    // would be lost unchecked.
    const QString text = L("(") + formula.trimmed() + L(")");
    QString token, out;
    for (QChar c : text) {
        if (!isOperator(c)) {
            token += c;
            continue;
        }
        const QString t = token.trimmed();
        const QString upper = t.toUpper();
        // Function names are matched in any letter case, kept as typed, and tested first so that
        // they are not looked up as variables.
        if (upper == QLatin1String("COMPARE") || upper == QLatin1String("INT") || upper == QLatin1String("FLTROUND")) {
            out += t + c;
        } else if (!t.isEmpty() && !t.startsWith(QLatin1Char('<'))) {
            // The variable look-up comes before the number test, so a FORMULA row whose name is
            // all digits wins over the number.
            if (isFormulaVariable(db, t))
                out += L(" ") + t + L(".Value ") + c;
            else if (isNumberToken(t))
                out += t + c;
            else
                throw InputError(L("Invalid field ") + t);
        } else if (t.startsWith(QLatin1Char('<'))) {
            // Drops the first and last character: "<OT>" has size 4, so mid(1, 2) gives "OT".
            const QString code = t.mid(1, t.size() - 2);
            const bool known = db::Query::scalar(db, L("SELECT COUNT(*) FROM ALLOWNCE WHERE ALLOW_CODE = :C AND [YEAR] = :Y"),
                                                 {{L("C"), code}, {L("Y"), year}})
                                   .asInt()
                               > 0;
            if (!known)
                throw InputError(L("Invalid code field ") + t);
            out += t + c;
        } else {
            // Nothing stood before this operator, as between the two characters of ")*", so only
            // the operator is copied.
            out += c;
        }
        token.clear();
    }
    return out;
}

void CheckFormulaScript(const QString& actualFormula)
{
    // The script exactly as the run builds it, codes standing for amounts.
    payrules::FormulaScriptRunner runner;
    // The callback answers every code with a default Money, so the script text can be built
    // without real amounts.
    const QString script = payrules::FormulaScriptText(actualFormula, [](const QString&) { return std::optional<Money>(Money()); });
    try {
        // The script is compiled but not run. A script error is passed on as InputError, the same
        // type as the translator's refusals.
        runner.engine().compile(script);
    } catch (const script::ScriptError& e) {
        throw InputError(e.message());
    }
}

// ---- formula set-up ----

FormulaSetup::FormulaSetup(db::Database& db, QString year, bool mayWriteFormulas, bool mayWriteHelp)
    : db_(db), year_(std::move(year)), writeFormulas_(mayWriteFormulas), writeHelp_(mayWriteHelp)
{
}

// Rows sharing a code come in RID order, which decides the one that allowance() finds.
QList<FormulaAllowance> FormulaSetup::allowances() const
{
    db::Query q(db_, L("SELECT ALLOW_CODE, [DESC], IS_FORMULA, FORMULA_CODE, ACTUAL_FORMULA FROM ALLOWNCE "
                       "WHERE [YEAR] = :Y ORDER BY ALLOW_CODE, RID"));
    q.bind(L("Y"), year_);
    QList<FormulaAllowance> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(L("ALLOW_CODE")), q.text(L("DESC")), q.text(L("IS_FORMULA")) == QLatin1String("T"),
                    q.text(L("FORMULA_CODE")), q.text(L("ACTUAL_FORMULA"))});
    return out;
}

// Reads the year's whole list and returns the first row whose code matches exactly, letter case
// included.
std::optional<FormulaAllowance> FormulaSetup::allowance(const QString& code) const
{
    for (const FormulaAllowance& a : allowances())
        if (a.code == code)
            return a;
    return std::nullopt;
}

// Falls back to 100 characters when the column's width is unknown.
int FormulaSetup::formulaWidth() const
{
    const int w = columnWidth(db_, L("ALLOWNCE"), L("FORMULA_CODE"));
    return w > 0 ? w : 100;
}

// Returns the row as stored, so the caller can show it without reading again. The description is
// carried over from the row found.
FormulaAllowance FormulaSetup::saveFormula(const QString& code, const QString& formula)
{
    requireWrite(writeFormulas_);
    std::optional<FormulaAllowance> row = allowance(code);
    if (!row)
        throw InputError(L("Invalid code : ") + code);
    FormulaAllowance saved = *row;
    // A blank formula means the allowance has none: the flag and both texts are cleared, and
    // translation is skipped, which would otherwise yield just "()".
    if (formula.trimmed().isEmpty()) {
        saved.isFormula = false;
        saved.formula.clear();
        saved.actualFormula.clear();
    } else {
        // The length counts the text as typed, outer spaces included, because that is what is
        // stored; only the translation is trimmed.
        if (formula.size() > formulaWidth())
            throw InputError(L("The formula is longer than %1 characters.").arg(formulaWidth()));
        const QString actual = TranslateFormulaCode(db_, year_, formula);
        CheckFormulaScript(actual);
        // A translation cut to the column's width would be another formula.
        const int width = columnWidth(db_, L("ALLOWNCE"), L("ACTUAL_FORMULA"));
        // The translation outgrows the typed text: two characters for the brackets and eight for
        // each variable, so "A+B" with two variables goes from 3 to 21. An unknown width skips the
        // test.
        if (width > 0 && actual.size() > width)
            throw InputError(L("The formula is too long: its translation needs %1 of the %2 characters kept.")
                                 .arg(actual.size())
                                 .arg(width));
        saved.isFormula = true;
        saved.formula = formula;
        saved.actualFormula = actual;
    }
    // The row is addressed by code and year, not by RID, so rows sharing the code in that year all
    // get the same formula.
    db::Query::run(db_, L("UPDATE ALLOWNCE SET IS_FORMULA = :I, FORMULA_CODE = :F, ACTUAL_FORMULA = :A "
                          "WHERE ALLOW_CODE = :C AND [YEAR] = :Y"),
                   {{L("I"), saved.isFormula ? L("T") : L("F")},
                    {L("F"), saved.formula},
                    {L("A"), saved.actualFormula},
                    {L("C"), code},
                    {L("Y"), year_}});
    return saved;
}

// The order is shared with the cells of FormulaHelpRow and the column numbers of setHelpCell:
// column 2 is NO2.
const QStringList& FormulaSetup::helpColumns()
{
    static const QStringList c{L("NO1"), L("DESC1"), L("NO2"), L("DESC2"), L("NO3"), L("DESC3")};
    return c;
}

QList<FormulaHelpRow> FormulaSetup::helpRows() const
{
    QList<FormulaHelpRow> out;
    // A database without the help table gives an empty list instead of a failed query.
    if (!db_.tableExists(L("FORMULA1")))
        return out;
    db::Query q(db_, L("SELECT RID, NO1, DESC1, NO2, DESC2, NO3, DESC3 FROM FORMULA1 ORDER BY RID"));
    for (q.open(); !q.eof(); q.next()) {
        FormulaHelpRow r;
        r.rid = q.integer(L("RID"));
        for (int i = 0; i < 6; ++i)
            r.cells[i] = q.text(helpColumns().at(i));
        out.append(r);
    }
    return out;
}

// The new row has an empty NO1 as its only given value; its RID is returned so that setHelpCell
// can fill the cells.
qint64 FormulaSetup::addHelpRow()
{
    requireWrite(writeHelp_);
    db::Query q(db_, L("INSERT INTO FORMULA1 (NO1) VALUES ('')") + db::Query::returningRid(db_));
    return q.execInsert()->value();
}

void FormulaSetup::setHelpCell(qint64 rid, int column, const QString& text)
{
    requireWrite(writeHelp_);
    // The range is checked before the index is used, since at() must not be called outside the
    // list.
    if (column < 0 || column >= 6)
        throw InputError(L("Invalid column"));
    // The column name comes from the fixed list above, never from input.
    db::Query::run(db_, L("UPDATE FORMULA1 SET %1 = :V WHERE RID = :R").arg(helpColumns().at(column)),
                   {{L("V"), text}, {L("R"), rid}});
}

report::PreparedReport FormulaSetup::listing(const QString& companyHeading) const
{
    using namespace report;
    Report r;
    r.name = L("Allowance (Formula ) Listing");
    r.caption = r.name;
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Landscape;
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
    // A4 landscape is 297 mm wide; two margins of 6.35 leave 284.3, rounded down to 284.
    const double width = 284;
    Band& h = r.pageHeader;
    h.height = 30;
    Element& co = h.text(companyHeading, {0, 0, width, 6}, Align::Centre);
    co.font.bold = true;
    co.name = L("company");
    h.text(L("Allowance (Formula ) Listing"), {0, 7, width, 6}, Align::Centre).name = L("title");
    h.text(L("Date:"), {0, 14, 12, 5});
    h.add(ElementKind::PrintDate, {12, 14, 25, 5}).name = L("printDate");
    h.add(ElementKind::PrintTime, {38, 14, 20, 5}).name = L("printTime");
    Element& page = h.add(ElementKind::PageOfPages, {230, 14, 54, 5});
    page.text = L("Page %1 of %2");
    page.name = L("page");
    h.text(L("Line"), {0, 22, 15, 5}).font.bold = true;
    h.text(L("Code"), {15, 22, 25, 5}).font.bold = true;
    h.text(L("Formula"), {40, 22, 240, 5}).font.bold = true;
    h.add(ElementKind::Line, {0, 28, width, 0});
    r.detail.height = 5;
    Element& line = r.detail.add(ElementKind::Count, {0, 0, 15, 5});
    line.scope = -1;
    line.name = L("line");
    r.detail.field(L("ALLOW_CODE"), {15, 0, 25, 5}).name = L("ALLOW_CODE");
    // The last column starts at 40 and is 244 wide, so it ends at the full width of 284.
    r.detail.field(L("ACTUAL_FORMULA"), {40, 0, 244, 5}).name = L("ACTUAL_FORMULA");

    PreparedReport out(r, {});
    // Lists the translated text, not the typed one, and leaves out allowances whose formula was
    // cleared, as saveFormula sets their flag to F.
    db::Query q(db_, L("SELECT ALLOW_CODE, ACTUAL_FORMULA FROM ALLOWNCE WHERE [YEAR] = :YEAR AND IS_FORMULA = 'T' "
                       "ORDER BY ALLOW_CODE, RID"));
    q.bind(L("YEAR"), year_);
    out.addRows(q);
    return out;
}

// ---- NS pay set-up ----

NspSetup::NspSetup(db::Database& db, QString year, bool mayWrite)
    : db_(db), year_(std::move(year)), write_(mayWrite)
{
}

const QStringList& NspSetup::formulaTexts()
{
    static const QStringList t{L("Salary/Working Day"), L("Salary * 12/(52*day/week)"), L("Salary/Calendar days")};
    return t;
}

NspSettings NspSetup::settings() const
{
    NspSettings s;
    db::Query q(db_, L("SELECT OT_NSP, SHF_NSP, REST_NSP, NSP_FORMULA FROM PAYPARA1 WHERE [YEAR] = :Y ORDER BY RID"));
    q.bind(L("Y"), year_);
    q.open();
    // A year without a PAYPARA1 row yields the default settings, not an error.
    if (q.eof())
        return s;
    s.overtime = q.text(L("OT_NSP")) == QLatin1String("T");
    s.shift = q.text(L("SHF_NSP")) == QLatin1String("T");
    s.restDay = q.text(L("REST_NSP")) == QLatin1String("T");
    // An empty or non-numeric text converts to 0, which matches save: it stores 0 as an empty
    // string.
    s.formula = q.text(L("NSP_FORMULA")).trimmed().toInt();
    return s;
}

// Only flagged allowances are selected, so the flag of each entry is set to true without reading
// the column.
QList<NspAllowance> NspSetup::allowances() const
{
    db::Query q(db_, L("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y AND IS_NSP = 'T' ORDER BY ALLOW_CODE, RID"));
    q.bind(L("Y"), year_);
    QList<NspAllowance> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(L("ALLOW_CODE")), q.text(L("DESC")), true});
    return out;
}

// Only the allowances in the list are touched. One to be switched off must be passed with flagged
// false; leaving it out keeps its old flag.
void NspSetup::save(const NspSettings& s, const QList<NspAllowance>& flags)
{
    requireWrite(write_);
    if (s.formula < 0 || s.formula > 3)
        throw InputError(L("Invalid formula"));
    const auto flag = [](bool b) { return b ? L("T") : L("F"); };
    // The switches and the allowance flags are written in one transaction, so they take effect
    // together at the commit.
    db::Transaction tx(db_);
    db::Query::run(db_, L("UPDATE PAYPARA1 SET OT_NSP = :O, SHF_NSP = :S, REST_NSP = :R, NSP_FORMULA = :F WHERE [YEAR] = :Y"),
                   {{L("O"), flag(s.overtime)},
                    {L("S"), flag(s.shift)},
                    {L("R"), flag(s.restDay)},
                    {L("F"), s.formula > 0 ? QString::number(s.formula) : QString()},
                    {L("Y"), year_}});
    // One statement serves the whole list and is bound afresh for each allowance.
    db::Query u(db_, L("UPDATE ALLOWNCE SET IS_NSP = :N WHERE ALLOW_CODE = :C AND [YEAR] = :Y"));
    for (const NspAllowance& a : flags) {
        u.bind(L("N"), flag(a.flagged)).bind(L("C"), a.code).bind(L("Y"), year_);
        u.exec();
    }
    tx.commit();
}

} // namespace velto::module
