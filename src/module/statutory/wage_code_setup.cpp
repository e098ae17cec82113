/*
 * Reads the salary bands of a selection of wage codes for the salary check and the printed report.
 * WageBands turns the selection into a range query and gives trimmed codes and amounts rounded to
 * cents. CheckWageSalary works on such a list in memory, without the database, while
 * WageCodeReport runs the query itself for its detail rows. WageCodeRules starts new rows from the
 * selection last given to it.
 */
#include "module/statutory/wage_code_setup.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QHash>

namespace velto::module {

namespace {

QString wageText(const char* s) { return QString::fromLatin1(s); }

// Float columns: amounts are read at cents, as the employee form reads them.
Money amountOf(const db::Query& q, const char* column)
{
    return q.value(QLatin1String(column)).asMoney().rounded(2);
}

} // namespace

QList<WageCode> WageCodes(db::Database& db)
{
    QList<WageCode> out;
    db::Query q(db, wageText("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = 'SAL' ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(wageText("CODE")).trimmed(), q.text(wageText("DESC")).trimmed()});
    return out;
}

QString WageCodeSelection::sexLow() const
{
    // "F" sorts before "M", so for both sexes the range must run from "F" up to "M"; the other way
    // round it would match nothing.
    return sex == WageSex::Male ? wageText("M") : wageText("F");
}

QString WageCodeSelection::sexHigh() const
{
    return sex == WageSex::Female ? wageText("F") : wageText("M");
}

QString WageCodeSelection::newRowSex() const
{
    return sex == WageSex::Female ? wageText("F") : wageText("M");
}

QList<WageBand> WageBands(db::Database& db, const WageCodeSelection& s)
{
    QList<WageBand> out;
    // A from code that sorts after the to code selects no rows. FROM and TO are reserved words in
    // SQL, hence the brackets.
    db::Query q(db, wageText("SELECT WAGE_CODE, SEX, [FROM], [TO], CPF_MIN, CPF_MAX, CPF_INCRE, LEVY_MIN, LEVY_MAX, LEVY_INCRE, "
                             "N_MIN, N_MAX, N_INCRE FROM WAGECODE WHERE WAGE_CODE >= :F AND WAGE_CODE <= :T "
                             "AND SEX >= :SL AND SEX <= :SH ORDER BY WAGE_CODE, RID"));
    q.bind(wageText("F"), s.fromCode).bind(wageText("T"), s.toCode).bind(wageText("SL"), s.sexLow()).bind(wageText("SH"), s.sexHigh());
    for (q.open(); !q.eof(); q.next()) {
        WageBand b;
        b.wageCode = q.text(wageText("WAGE_CODE")).trimmed();
        b.sex = q.text(wageText("SEX")).trimmed();
        b.fromMonths = q.integer(wageText("FROM"));
        b.toMonths = q.integer(wageText("TO"));
        b.cpfMin = amountOf(q, "CPF_MIN");
        b.cpfMax = amountOf(q, "CPF_MAX");
        b.cpfIncre = amountOf(q, "CPF_INCRE");
        b.levyMin = amountOf(q, "LEVY_MIN");
        b.levyMax = amountOf(q, "LEVY_MAX");
        b.levyIncre = amountOf(q, "LEVY_INCRE");
        b.nMin = amountOf(q, "N_MIN");
        b.nMax = amountOf(q, "N_MAX");
        b.nIncre = amountOf(q, "N_INCRE");
        out.append(b);
    }
    return out;
}

QString CheckWageSalary(const QList<WageBand>& shown, const QString& wageCode, const QString& bandType, Money salary)
{
    for (const WageBand& b : shown) {
        // The codes of the bands are expected trimmed, as WageBands gives them; only the argument
        // is trimmed here.
        if (b.wageCode != wageCode.trimmed())
            continue;
        Money min, max;
        if (bandType == QLatin1String("1")) {
            min = b.cpfMin;
            max = b.cpfMax;
        } else if (bandType == QLatin1String("2")) {
            min = b.levyMin;
            max = b.levyMax;
        } else if (bandType == QLatin1String("3")) {
            min = b.nMin;
            max = b.nMax;
        } else {
            return QString();
        }
        // With limits 1,000.00 and 2,000.00, a salary of 2,000.01 gives "MAX", 999.99 gives "MIN",
        // and both limits themselves pass.
        if (salary > max)
            return wageText("MAX");
        if (salary < min)
            return wageText("MIN");
        // The first row of the code settles the answer, so the order of the list passed in
        // matters.
        return QString();
    }
    return QString();
}

bool WageCodeHasDates(db::Database& db)
{
    return db.columnExists(wageText("WAGECODE"), wageText("STDATE"));
}

void WageCodeRules::newRecord(db::Table& row)
{
    // Until setSelection is called the code is empty and the sex "M", from the defaults of
    // WageCodeSelection.
    row.setValue(wageText("WAGE_CODE"), selection_.fromCode);
    row.setValue(wageText("SEX"), selection_.newRowSex());
}

report::PreparedReport WageCodeReport(db::Database& db, const WageReportParams& p)
{
    using namespace report;
    // The descriptions serve only the two ends of the range in the page heading; an end that is no
    // "SAL" code prints empty brackets.
    QHash<QString, QString> descriptions;
    for (const WageCode& c : WageCodes(db))
        descriptions.insert(c.code, c.description);

    // These names give both the data fields and the detail columns. Row values are added by
    // position, four keys and then nine amounts, so a name moved here must move in prepared.add
    // too, or amounts print under the wrong caption.
    static const char* const amounts[] = {"CPF_MIN", "CPF_MAX", "CPF_INCRE", "LEVY_MIN", "LEVY_MAX",
                                          "LEVY_INCRE", "N_MIN", "N_MAX", "N_INCRE"};
    QStringList fields{wageText("WAGE_CODE"), wageText("SEX"), wageText("FROM"), wageText("TO")};
    for (const char* a : amounts)
        fields << wageText(a);
    PreparedReport prepared(Report(), fields);
    for (const WageBand& b : WageBands(db, p.selection))
        prepared.add({b.wageCode, b.sex, b.fromMonths, b.toMonths, b.cpfMin, b.cpfMax, b.cpfIncre, b.levyMin, b.levyMax,
                      b.levyIncre, b.nMin, b.nMax, b.nIncre});

    Report& r = prepared.report;
    r.name = wageText("Wage Code Report");
    r.caption = wageText("Wage Code Report");
    r.page.orientation = Orientation::Landscape;
    r.printedAt = p.printedAt;
    Font bold;
    bold.bold = true;
    bold.points = 11;

    Band& h = r.pageHeader;
    h.height = 33;
    h.text(p.companyHeading, {0, 0, 200, 6}).name = wageText("company");
    // elements.last() is the text just added, so the font must be set before anything else joins
    // the band.
    h.elements.last().font = bold;
    h.text(wageText("Date :"), {220, 0, 15, 5}).name = wageText("dateCaption");
    h.add(ElementKind::PrintDate, {235, 0, 40, 5}).name = wageText("date");
    h.text(wageText("Wage Code Report"), {0, 7, 150, 6}).name = wageText("title");
    h.elements.last().font = bold;
    h.text(wageText("Query :"), {0, 14, 20, 5}).name = wageText("queryCaption");
    h.text(wageText("Wage Code Range From [") + descriptions.value(p.selection.fromCode) + wageText("] To [")
               + descriptions.value(p.selection.toCode) + wageText("]"),
           {22, 14, 200, 5})
        .name = wageText("range");

    // Nine columns of 22 starting at 78 end at 78 + 9 * 22 = 276, just inside the line of 277
    // drawn under the captions.
    const double amountLeft = 78, amountWidth = 22;
    h.text(wageText("Age"), {45, 20, 28, 5}, Align::Centre).name = wageText("ageCaption");
    const char* groups[] = {"with CPF", "with Levy", "without CPF & Levy"};
    // Each group spans three columns, so the group captions start at 78, 144 and 210.
    for (int g = 0; g < 3; ++g)
        h.text(wageText(groups[g]), {amountLeft + g * 3 * amountWidth, 20, 3 * amountWidth, 5}, Align::Centre).name =
            wageText("groupCaption");
    h.text(wageText("Wage Code"), {0, 26, 30, 5}).name = wageText("columnCaption");
    h.text(wageText("Sex"), {32, 26, 10, 5}).name = wageText("columnCaption");
    h.text(wageText("From"), {45, 26, 13, 5}, Align::Right).name = wageText("columnCaption");
    h.text(wageText("To"), {60, 26, 13, 5}, Align::Right).name = wageText("columnCaption");
    const char* captions[] = {"Min Salary", "Max Salary", "Increment"};
    // The captions repeat every three columns: i = 4 is "Max Salary" at 78 + 4 * 22 = 166, above
    // LEVY_MAX. The width of 21 leaves a gap of 1 between the right-aligned columns.
    for (int i = 0; i < 9; ++i)
        h.text(wageText(captions[i % 3]), {amountLeft + i * amountWidth, 26, amountWidth - 1, 5}, Align::Right).name =
            wageText("columnCaption");
    h.add(ElementKind::Line, {0, 32, 277, 0});

    // Lefts and widths repeat those of the captions in the page header; change both together, or
    // the values no longer stand under their captions.
    Band& d = r.detail;
    d.height = 5;
    d.field(wageText("WAGE_CODE"), {0, 0, 30, 5}).name = wageText("wageCode");
    d.field(wageText("SEX"), {32, 0, 10, 5}).name = wageText("sex");
    d.field(wageText("FROM"), {45, 0, 13, 5}, Align::Right).name = wageText("from");
    d.field(wageText("TO"), {60, 0, 13, 5}, Align::Right).name = wageText("to");
    for (int i = 0; i < 9; ++i)
        d.field(wageText(amounts[i]), {amountLeft + i * amountWidth, 0, amountWidth - 1, 5}, Align::Right).name =
            wageText(amounts[i]).toLower();
    return prepared;
}

} // namespace velto::module
