/*
 * Keeps user-defined matrix layouts and runs them as a cross table of employees. A layout is a
 * MAXTH row naming up to four columns plus MAXTD rows with the values of each axis, six to a row.
 * EmployeeMatrix::run loads the layout, reads the employees once, cuts the X values into blocks of
 * nine columns and then walks Row 2, Row 1 and the Y values, adding head counts or wages in
 * memory. The result passes through the user's MAXRP1 and MAXRP02 rows into the report within one
 * transaction, which also clears those rows again. Column names are pasted into SQL text, so they
 * must come through checkedColumn first.
 */
#include "module/reports/employee_matrix.h"

#include "common/records/pay_group_period.h"
#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "module/library_employees.h"
#include "module/library_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QHash>
#include <memory>

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Indexed by axis number less one. The order X, Y, Row 1, Row 2 is also that of COLUMN1 to COLUMN4
// and of the CAT values '1' to '4'.
const char* const kAxisMessages[] = {"X Axis must not be blank !", "Y Axis must not be blank !",
                                     "Row 1 must not be blank !", "Row 2 must not be blank !"};

// The code category of a column's value lookup.
QString lookupCategory(const QString& column)
{
    // EDUCATION_C0DE is written with a zero here, in labelCategory and in both choice lists. The
    // spellings have to stay alike, or the lookup finds no category. A column that is not in this
    // table gives an empty category.
    static const QHash<QString, QString> m = {
        {L("DEPARTMENT_CODE"), L("DEP")}, {L("COST_CENTRE_CODE"), L("CST")}, {L("OCCUPATION_CODE"), L("OCU")},
        {L("CATEGORY_CODE"), L("CAT")},   {L("CLASSIFICATION_CODE"), L("CLS")}, {L("RACE_CODE"), L("RAC")},
        {L("EDUCATION_C0DE"), L("EDU")},  {L("DIVISION_CODE"), L("DIV")},   {L("SECTION_CODE"), L("SEC")},
        {L("LOCATION_CODE"), L("LOC")},   {L("JOB_GRADE_CODE"), L("JOB")},  {L("BRANCH_CODE"), L("BRH")},
        {L("NATIONAL_CODE"), L("NAT")}};
    return m.value(column);
}

// The code category of a Y value's row label.
QString labelCategory(const QString& column)
{
    // Where a column has no entry the category is empty, and run() then prints the Y value itself
    // as the row label.
    static const QHash<QString, QString> m = {
        {L("OCCUPATION_CODE"), L("OCU")}, {L("SECTION_CODE"), L("SEC")},   {L("CATEGORY_CODE"), L("CAT")},
        {L("DIVISION_CODE"), L("DIV")},   {L("DEPARTMENT_CODE"), L("DEP")}, {L("CLASSIFICATION_CODE"), L("CLS")},
        {L("RELIGION_CODE"), L("REL")},   {L("RACE_CODE"), L("RAC")},      {L("NATIONAL_CODE"), L("NAT")},
        {L("EDUCATION_C0DE"), L("EDU")},  {L("COST_CENTRE_CODE"), L("CST")}};
    return m.value(column);
}

// These columns are read from the user's EMPSERV row and not from EMPLOYEE.
bool fromService(const QString& column)
{
    return column == QLatin1String("AGE") || column == QLatin1String("LEN_OF_SVS_YRS") ||
           column == QLatin1String("LEN_OF_SVS_MTH");
}

// The upper end of the last range on a Y axis, which has no following value to stop it.
const Money kTopOfRange = Money::fromUnits(100000000);
// The step between the end of one range and the start of the next, and also the portion in which
// spreadPercentages hands out its rounding difference.
const Money kCent = Money::fromCents(1);

// Turns an entered range limit into an amount. Text that is no number stops the run with the input
// error instead of counting as zero.
Money rangeValue(const QString& text)
{
    const std::optional<Money> m = Money::parse(text.trimmed());
    if (!m)
        throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *m;
}

// value * 100 / total to two decimals, half away from zero.
Money percentOf(Money value, Money total)
{
    // Worked in 128 bits, because the raw amount multiplied by 100 and by the scale can pass the
    // 64-bit range. 1 of 3 gives 33.33 and 2 of 3 gives 66.67. The total must not be zero; run()
    // checks that before it asks for percentages.
    const __int128 num = __int128(value.raw()) * 100 * Money::Scale;
    const __int128 den = __int128(total.raw()) * 100;   // a result in cents
    __int128 q = num / den, r = num % den;
    // The sign is taken from the operands, since a quotient that was cut to zero no longer shows
    // it.
    const bool negative = (num < 0) != (den < 0);
    const __int128 absR = r < 0 ? -r : r, absDen = den < 0 ? -den : den;
    if (2 * absR >= absDen)
        q += negative ? -1 : 1;
    return Money::fromCents(qint64(q));
}

// What the passes need to know of one employee. The axis values are held as text and compared as
// text, except for Y ranges; row1 and row2 stay empty when the layout does not use them.
struct MatrixEmployee {
    bool inYear = true;
    QString x, y, row1, row2;
    Money basic;
};

// One set of nine column headings. Its code is the place in the block list plus one, as text: the
// first block is "1".
struct WorkBlock {
    QString code;
    QStringList headings;   // nine
};
// One Y value within one block, for one pair of Row 1 and Row 2 values. The block member is the
// index into the block list, not the block's code.
struct WorkRow {
    int block = 0;
    QString row1, row2, desc;
    Money values[9];
};

// The report over the user's work rows: blocks of nine columns, the row
// splits as groups, the grand total line.
report::Report matrixReport(const MatrixDefinition& def, const QString (&cols)[4], const MatrixRunOptions& o, int year,
                            QStringList& fields)
{
    const bool percent = o.mode == MatrixMode::HeadCountPercent || o.mode == MatrixMode::BasicWagePercent;
    const bool hasRow1 = !cols[2].isEmpty(), hasRow2 = !cols[3].isEmpty();
    const QString& type = def.type;
    // addMatrixReportRows fills its rows by position in this same order: the four keys, nine
    // values, the total, nine headings. A change in one place needs the same change in the other.
    fields = {L("CODE"), L("ROW1"), L("ROW2"), L("DESC"), L("VALUE1"), L("VALUE2"), L("VALUE3"),
                                L("VALUE4"), L("VALUE5"), L("VALUE6"), L("VALUE7"), L("VALUE8"), L("VALUE9"),
                                L("TOTAL"), L("DESC1"), L("DESC2"), L("DESC3"), L("DESC4"), L("DESC5"), L("DESC6"),
                                L("DESC7"), L("DESC8"), L("DESC9")};
    report::Report r;
    // Nulls and texts take the plain path, so the money format is applied only to a value that can
    // be an amount.
    r.formatter = [](const db::Value& v, const QString& format) {
        if (!format.isEmpty() && !v.isNull() && v.kind() != db::Value::Kind::Text)
            return common::formatMoney(format, v.asMoney());
        return report::plainText(v, format);
    };
    r.name = L("Maxtric Report");
    r.caption = r.name;
    r.page.orientation = report::Orientation::Landscape;
    // Picked by the number of the mode, so the order must follow that of MatrixMode.
    const QString modeTitle[] = {L(" (HEAD COUNT) "), L(" (HEAD COUNT PERCENTAGE) "), L(" (TOTAL PAID BASE WAGE) "),
                                 L(" (TOTAL PAID BASE WAGE PERCENTAGE) ")};
    // The month is characters five and six of the "YYYYMM" text; the year in the title comes from
    // the year handed to the object.
    const int month = o.periodText.mid(4, 2).toInt();
    r.pageHeader.height = 30;
    r.pageHeader.text(o.companyHeading, {0, 0, 277, 6}).name = L("company");
    r.pageHeader.text(L("MATRIX REPORT"), {0, 6, 30, 5});
    r.pageHeader.text(def.code + L(" FOR THE FULL MONTH OF ") + common::MonthName(month).toUpper() + L(" ") +
                          QString::number(year),
                      {30, 6, 200, 5})
        .name = L("monthTitle");
    r.pageHeader.text(L("REPORT TITLE"), {0, 11, 30, 5});
    r.pageHeader.text(def.name + modeTitle[int(o.mode)], {30, 11, 200, 5}).name = L("reportTitle");
    r.pageHeader.text(L("Query : ALL"), {0, 16, 60, 5});
    r.pageHeader.text(L("Date : "), {200, 16, 12, 5});
    r.pageHeader.add(report::ElementKind::PrintDate, {212, 16, 25, 5}).name = L("printDate");
    r.pageHeader.text(L("Page : "), {240, 16, 14, 5});
    r.pageHeader.add(report::ElementKind::PageNumber, {254, 16, 20, 5}).name = L("page");

    const double descWidth = 55, cellWidth = 20;
    // Cells 0 to 8 are the value columns and cell 9 is the total. Cell 0 starts at 55, cell 9 at
    // 55 + 9 x 20 = 235 and ends at 255.
    const auto cellRect = [&](int c) { return QRectF(descWidth + c * cellWidth, 0, cellWidth, 5); };
    // The figure of a column without a heading prints blank; the first
    // column always prints.
    const auto blankUnheaded = [](int c) {
        // The column number is captured by value because the function is called long after this
        // loop step is over. The heading is looked up in the row itself, which is why each report
        // row carries its block's nine headings.
        return [c](const report::Row& row, const QString& text) {
            if (c == 0 || c == 9)
                return text;
            return row.value(QStringLiteral("DESC%1").arg(c + 1)).asString().trimmed().isEmpty() ? QString() : text;
        };
    };
    const QString money = L("0.00");

    // The outermost group. Its header prints the headings of the block, so they change exactly
    // where the rows move on to the next nine columns.
    report::Group blockGroup;
    blockGroup.field = L("CODE");
    blockGroup.header.height = 7;
    for (int c = 0; c < 9; ++c) {
        report::Element& e = blockGroup.header.field(QStringLiteral("DESC%1").arg(c + 1), cellRect(c), report::Align::Right);
        e.name = QStringLiteral("heading%1").arg(c + 1);
    }
    blockGroup.header.text(L("Total"), cellRect(9), report::Align::Right).name = L("headingTotal");
    blockGroup.footer.height = 6;
    blockGroup.footer.text(L("Subtotal"), {0, 0, descWidth, 5}).name = L("subtotalLabel");
    for (int c = 0; c < 10; ++c) {
        report::Element& e = blockGroup.footer.add(report::ElementKind::Sum, cellRect(c));
        e.field = c < 9 ? QStringLiteral("VALUE%1").arg(c + 1) : L("TOTAL");
        e.format = money;
        e.align = report::Align::Right;
        e.getText = blankUnheaded(c);
        e.name = QStringLiteral("subtotal%1").arg(c + 1);
    }
    r.groups.append(blockGroup);

    const QString typeText = type == QLatin1String("R") ? L("Range") : type == QLatin1String("A") ? L("Actual") : QString();
    // Builds the group of Row 1 or Row 2. The axis counts from one and the column array from zero,
    // hence the index axis - 1.
    const auto splitGroup = [&](const QString& field, int axis, const QString& footerLabel, const QString& prefix) {
        report::Group g;
        g.field = field;
        g.header.height = 6;
        g.header.field(field, {0, 0, 30, 5}).name = prefix + L("Value");
        g.header.text(MatrixColumnText(axis, cols[axis - 1]), {32, 0, 60, 5}).name = prefix + L("Column");
        g.footer.height = 6;
        g.footer.text(footerLabel, {0, 0, descWidth, 5}).name = prefix + L("TotalLabel");
        for (int c = 0; c < 10; ++c) {
            report::Element& e = g.footer.add(report::ElementKind::Sum, cellRect(c));
            e.field = c < 9 ? QStringLiteral("VALUE%1").arg(c + 1) : L("TOTAL");
            e.format = money;
            e.align = report::Align::Right;
            e.getText = blankUnheaded(c);
            e.name = prefix + QStringLiteral("Total%1").arg(c + 1);
        }
        return g;
    };
    // Row 1 is added before Row 2 so that it encloses it. Block, Row 1, Row 2 is also the sort of
    // addMatrixReportRows, and the two must agree for the subtotals to come out once per value.
    if (hasRow1)
        r.groups.append(splitGroup(L("ROW1"), 3, typeText + L(" Total"), L("row1")));
    if (hasRow2)
        r.groups.append(splitGroup(L("ROW2"), 4, MatrixColumnText(3, cols[2]) + L(" Total"), L("row2")));

    r.detail.height = 5;
    r.detail.field(L("DESC"), {0, 0, descWidth, 5}).name = L("DESC");
    for (int c = 0; c < 10; ++c) {
        report::Element& e = r.detail.field(c < 9 ? QStringLiteral("VALUE%1").arg(c + 1) : L("TOTAL"), cellRect(c),
                                            report::Align::Right, money);
        e.getText = blankUnheaded(c);
        e.name = c < 9 ? QStringLiteral("VALUE%1").arg(c + 1) : L("TOTAL");
    }

    r.summary.height = 7;
    r.summary.text(L("Total"), {0, 1, descWidth, 5}).name = L("totalLabel");
    for (int c = 0; c < 10; ++c) {
        report::Element& e = r.summary.add(report::ElementKind::Sum, cellRect(c).translated(0, 1));
        e.field = c < 9 ? QStringLiteral("VALUE%1").arg(c + 1) : L("TOTAL");
        e.format = money;
        e.align = report::Align::Right;
        // Sums over the whole report and not over a group. Columns continue from block to block
        // here: the first figure adds up the first column of every block.
        e.scope = -1;
        if (percent)
            e.getText = [](const report::Row&, const QString& text) { return text + L("%"); };
        e.name = QStringLiteral("grand%1").arg(c + 1);
    }

    return r;
}

} // namespace

const QList<MatrixColumnChoice>& MatrixAxisChoices()
{
    // The columns allowed for X, Row 1 and Row 2, as the text shown and the EMPLOYEE column behind
    // it. The list is built on first use and lives on, so the returned reference stays valid.
    static const QList<MatrixColumnChoice> c = {
        {"DEPARTMENT", "DEPARTMENT_CODE"}, {"COST CENTRE", "COST_CENTRE_CODE"}, {"OCCUPATION", "OCCUPATION_CODE"},
        {"LOCATION", "LOCATION_CODE"},     {"CATEGORY", "CATEGORY_CODE"},       {"JOB GRADE", "JOB_GRADE_CODE"},
        {"SPOUSE OCCUPATION", "SPOUSE_JOB_CODE"}, {"SECTION", "SECTION_CODE"},  {"DIVISION", "DIVISION_CODE"},
        {"CLASSIFICATION", "CLASSIFICATION_CODE"}, {"RELIGION", "RELIGION_CODE"}, {"EDUCATION", "EDUCATION_C0DE"},
        {"RACE", "RACE_CODE"},             {"SEX", "SEX"},                      {"NATIONLITY", "NATIONAL_CODE"},
        {"MARITAL", "MARITAL_STATUS"},     {"PAY TYPE", "PAY_TYPE"},            {"FUND CLASS", "FUND_LEVY"}};
    return c;
}

const QList<MatrixColumnChoice>& MatrixYChoices()
{
    // Y allows more columns than the other axes, among them the wage, the age and the length of
    // service, which are taken from the user's service row.
    static const QList<MatrixColumnChoice> c = {
        {"DEPARTMENT", "DEPARTMENT_CODE"}, {"COST CENTRE", "COST_CENTRE_CODE"}, {"OCCUPATION", "OCCUPATION_CODE"},
        {"SPOUSE OCCUPATION", "SPOUSE_JOB_CODE"}, {"CATEGORY", "CATEGORY_CODE"}, {"EDUCATION", "EDUCATION_C0DE"},
        {"SECTION", "SECTION_CODE"},       {"DIVISION", "DIVISION_CODE"},       {"LOCATION", "LOCATION_CODE"},
        {"JOB GRADE", "JOB_GRADE_CODE"},   {"BRANCH", "BRANCH_CODE"},           {"CLASSIFICATION", "CLASSIFICATION_CODE"},
        {"RELIGION", "RELIGION_CODE"},     {"RACE", "RACE_CODE"},               {"SEX", "SEX"},
        {"NATIONLITY", "NATIONAL_CODE"},   {"MARITAL", "MARITAL_STATUS"},       {"PAID BASE WAGE", "BASIC"},
        {"AGE", "AGE"},                    {"SERVICE YEAR", "LEN_OF_SVS_YRS"},  {"SERVICE MTH", "LEN_OF_SVS_MTH"},
        {"SEMI MONTHLY", "IS_SEMI_MTH"},   {"FUND CLASS", "FUND_LEVY"},         {"TYPE", "PAY_TYPE"}};
    return c;
}

QString MatrixColumnText(int axis, const QString& column)
{
    // Doubles as the test whether an axis may use a column: "BASIC" gives "PAID BASE WAGE" for
    // axis 2 and an empty text for axis 1. checkedColumn refuses a column on the strength of that
    // empty text.
    for (const MatrixColumnChoice& c : axis == 2 ? MatrixYChoices() : MatrixAxisChoices())
        if (column == QLatin1String(c.column))
            return QString::fromLatin1(c.text);
    return {};
}

bool IsNumericMatrixColumn(const QString& column)
{
    return fromService(column) || column == QLatin1String("BASIC");
}

QString MatrixTypeForYColumn(const QString& column, const QString& current)
{
    // A switch to age or length of service keeps the type already chosen; any other column puts it
    // back to "A", the matching of actual values.
    if (fromService(column))
        return current;
    return L("A");
}

QStringList MatrixModeTexts()
{
    // In the same order as the titles in matrixReport, so a position in this list stands for the
    // same mode there.
    return {L("By  Head Count"), L("By Head Count Percentage"), L("By  Basic Wage"), L("By  Basic Wage Percentage")};
}

EmployeeMatrix::EmployeeMatrix(db::Database& db, QString userId, int year)
    : db_(db), userId_(std::move(userId)), year_(year)
{
}

// Gives back the trimmed name, or an empty text for an axis that is not used; whether an axis may
// be left empty is up to the caller. A name outside the axis's list is refused, which matters
// because the result becomes part of an SQL text, where a name cannot be bound as a parameter.
QString EmployeeMatrix::checkedColumn(int axis, const QString& column) const
{
    const QString c = column.trimmed();
    if (c.isEmpty())
        return c;
    if (MatrixColumnText(axis, c).isEmpty())
        throw InputError(QStringLiteral("Column %1 cannot be used in a matrix").arg(c));
    // The Y axis's numeric columns are the user's service row's; every other
    // is an employee column the company's table must hold.
    const bool service = axis == 2 && IsNumericMatrixColumn(c);
    if (!service && !db_.columnExists(L("EMPLOYEE"), c))
        throw InputError(QStringLiteral("Column %1 cannot be used in a matrix").arg(c));
    return c;
}

QList<MatrixLookupRow> EmployeeMatrix::definitions() const
{
    QList<MatrixLookupRow> out;
    db::Query q(db_, L("SELECT CODE, [DESC] FROM MAXTH ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(L("CODE")), q.text(L("DESC"))});
    return out;
}

std::optional<MatrixDefinition> EmployeeMatrix::definition(const QString& code) const
{
    // COLUMN1 to COLUMN4 land in places 0 to 3. They are trimmed so that a column stored as blanks
    // counts as unused.
    db::Query q(db_, L("SELECT * FROM MAXTH WHERE CODE = :C"));
    q.bind(L("C"), code.trimmed());
    q.open();
    if (q.eof())
        return std::nullopt;
    MatrixDefinition d;
    d.code = q.text(L("CODE"));
    d.name = q.text(L("DESC"));
    for (int i = 0; i < 4; ++i)
        d.columns[i] = q.text(QStringLiteral("COLUMN%1").arg(i + 1)).trimmed();
    d.type = q.text(L("TYPE")).trimmed();
    return d;
}

// Rows come back in ID order, which fixes the order of columns and lines in the report and, for
// ranges, which value ends the one before. Each row has exactly six values, empty ones included,
// so callers can index 0 to 5 without a check.
QList<MatrixAxisRow> EmployeeMatrix::axisRows(const QString& code, int axis) const
{
    QList<MatrixAxisRow> out;
    db::Query q(db_, L("SELECT * FROM MAXTD WHERE CODE = :C AND CAT = :A ORDER BY ID"));
    q.bind(L("C"), code.trimmed()).bind(L("A"), QString::number(axis));
    for (q.open(); !q.eof(); q.next()) {
        MatrixAxisRow r;
        r.id = q.integer(L("ID"));
        for (int i = 1; i <= 6; ++i)
            r.values << q.text(QStringLiteral("VALUE%1").arg(i)).trimmed();
        out.append(r);
    }
    return out;
}

// Stores the head of a layout. The axis values are written separately by addAxisRow and
// fillAxisValues, and must be there already: a chosen column without any value row is refused.
// These checks run before the transaction, so a refusal changes nothing.
void EmployeeMatrix::save(const MatrixDefinition& def)
{
    const QString code = def.code.trimmed();
    if (code.isEmpty())
        throw InputError(L("Code must not be blank !"));
    QString cols[4];
    for (int i = 0; i < 4; ++i)
        cols[i] = checkedColumn(i + 1, def.columns[i]);
    for (int i = 0; i < 4; ++i)
        if (!cols[i].isEmpty() && axisRows(code, i + 1).isEmpty())
            throw InputError(QString::fromLatin1(kAxisMessages[i]));

    db::Transaction t(db_);
    const bool exists = definition(code).has_value();
    // Both statements use the same parameter names, so one set of binds serves either of them.
    db::Query q(db_, exists ? L("UPDATE MAXTH SET [DESC] = :N, COLUMN1 = :C1, COLUMN2 = :C2, COLUMN3 = :C3, "
                                "COLUMN4 = :C4, [TYPE] = :T WHERE CODE = :C")
                            : L("INSERT INTO MAXTH (CODE, [DESC], COLUMN1, COLUMN2, COLUMN3, COLUMN4, [TYPE]) "
                                "VALUES (:C, :N, :C1, :C2, :C3, :C4, :T)"));
    q.bind(L("C"), code).bind(L("N"), def.name).bind(L("T"), def.type.trimmed());
    for (int i = 0; i < 4; ++i)
        q.bind(QStringLiteral("C%1").arg(i + 1), cols[i]);
    q.exec();
    // An axis whose column was cleared loses its values too; otherwise run() would still read them
    // and walk an axis that has no column.
    for (int i = 0; i < 4; ++i)
        if (cols[i].isEmpty())
            db::Query::run(db_, L("DELETE FROM MAXTD WHERE CODE = :C AND CAT = :A"),
                           {{L("C"), code}, {L("A"), QString::number(i + 1)}});
    t.commit();
}

// The value rows go first, then the head they belong to, in one transaction so that neither
// remains without the other.
void EmployeeMatrix::remove(const QString& code)
{
    db::Transaction t(db_);
    db::Query::run(db_, L("DELETE FROM MAXTD WHERE CODE = :C"), {{L("C"), code.trimmed()}});
    db::Query::run(db_, L("DELETE FROM MAXTH WHERE CODE = :C"), {{L("C"), code.trimmed()}});
    t.commit();
}

qint64 EmployeeMatrix::addAxisRow(const QString& code, int axis, const QStringList& values)
{
    if (code.trimmed().isEmpty())
        throw InputError(L("Code must not be blank !"));
    db::Query q(db_, L("INSERT INTO MAXTD (CODE, CAT, VALUE1, VALUE2, VALUE3, VALUE4, VALUE5, VALUE6) "
                       "VALUES (:C, :A, :V1, :V2, :V3, :V4, :V5, :V6)") +
                         db::Query::returningRid(db_));
    q.bind(L("C"), code.trimmed()).bind(L("A"), QString::number(axis));
    // A list shorter than six is filled up with empty texts, because value(i) gives an empty
    // string past the end. Each value is trimmed and cut to twelve characters.
    for (int i = 0; i < 6; ++i)
        q.bind(QStringLiteral("V%1").arg(i + 1), values.value(i).trimmed().left(12));
    // The insert hands back the RID, while the other methods address a row by its ID, so the ID is
    // looked up before returning.
    const qint64 rid = q.execInsert()->value();
    return db::Query::scalar(db_, L("SELECT ID FROM MAXTD WHERE RID = :R"), {{L("R"), rid}}).asInt();
}

void EmployeeMatrix::setAxisValue(qint64 id, int place, const QString& value)
{
    // The place becomes part of the column name, so anything outside 1 to 6 is ignored before the
    // SQL text is put together.
    if (place < 1 || place > 6)
        return;
    db::Query::run(db_, QStringLiteral("UPDATE MAXTD SET VALUE%1 = :V WHERE ID = :I").arg(place),
                   {{L("V"), value.trimmed().left(12)}, {L("I"), id}});
}

void EmployeeMatrix::removeAxisRow(qint64 id)
{
    db::Query::run(db_, L("DELETE FROM MAXTD WHERE ID = :I"), {{L("I"), id}});
}

// Replaces an axis's values with those found among the user's employees, or just clears them when
// select is false. A numeric Y column is left untouched in both cases, and selecting with a blank
// column returns before anything is deleted.
void EmployeeMatrix::fillAxisValues(const QString& code, int axis, const QString& column, bool select)
{
    const QString c = column.trimmed();
    if (axis == 2 && IsNumericMatrixColumn(c))
        return;
    if (select && c.isEmpty())
        return;
    // Only the selecting path puts the name into SQL, so only that path has to have it checked.
    const QString checked = select ? checkedColumn(axis, c) : c;
    db::Transaction t(db_);
    db::Query::run(db_, L("DELETE FROM MAXTD WHERE CODE = :C AND CAT = :A"),
                   {{L("C"), code.trimmed()}, {L("A"), QString::number(axis)}});
    if (select) {
        db::Query q(db_, QStringLiteral("SELECT EMPLOYEE.[%1] AS V FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = "
                                        "EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :U GROUP BY EMPLOYEE.[%1] "
                                        "ORDER BY EMPLOYEE.[%1]")
                             .arg(checked));
        q.bind(L("U"), userId_);
        QStringList row;
        // Writes the collected values as one axis row. Fourteen values make rows of six, six and
        // two; the call after the loop writes the last short row, and the empty test prevents a
        // blank one when the count divides by six.
        const auto flush = [&] {
            if (row.isEmpty())
                return;
            addAxisRow(code, axis, row);
            row.clear();
        };
        for (q.open(); !q.eof(); q.next()) {
            const QString v = q.value(L("V")).asString().trimmed();
            // Blank values are passed over, so an employee without a department adds no empty
            // place to the axis.
            if (v.isEmpty())
                continue;
            row << v;
            if (row.size() == 6)
                flush();
        }
        flush();
    }
    t.commit();
}

QList<MatrixLookupRow> EmployeeMatrix::valueLookup(const QString& column) const
{
    // Offers the possible values of a column with their descriptions. Levy classes are those of
    // the object's year, semi-monthly flags are whatever the employees hold, and coded columns
    // come from the code library. A column with no source, or one whose table does not exist,
    // gives an empty list.
    QList<MatrixLookupRow> out;
    const QString c = column.trimmed();
    if (c == QLatin1String("FUND_LEVY")) {
        db::Query q(db_, L("SELECT CLASS, [DESC] FROM FW_LEVY WHERE [YEAR] = :Y ORDER BY CLASS"));
        q.bind(L("Y"), QString::number(year_));
        if (!db_.tableExists(L("FW_LEVY")))
            return out;
        for (q.open(); !q.eof(); q.next())
            out.append({q.text(L("CLASS")), q.text(L("DESC"))});
    } else if (c == QLatin1String("PAY_TYPE")) {
        if (!db_.tableExists(L("LIST")))
            return out;
        db::Query q(db_, L("SELECT [VALUE], [DESC] FROM LIST WHERE [TYPE] = 'PAYTYPE' ORDER BY [VALUE]"));
        for (q.open(); !q.eof(); q.next())
            out.append({q.text(L("VALUE")), q.text(L("DESC"))});
    } else if (c == QLatin1String("IS_SEMI_MTH")) {
        db::Query q(db_, L("SELECT IS_SEMI_MTH FROM EMPLOYEE GROUP BY IS_SEMI_MTH ORDER BY IS_SEMI_MTH"));
        for (q.open(); !q.eof(); q.next())
            out.append({q.text(L("IS_SEMI_MTH")), QString()});
    } else if (const QString cat = lookupCategory(c); !cat.isEmpty()) {
        for (const LibraryCode& code : LibraryCodes(db_, cat))
            out.append({code.code, code.description});
    }
    return out;
}

namespace {

// The user's employees with the chosen columns, read once.
QList<MatrixEmployee> readMatrixEmployees(db::Database& db, const QString& userId, int year, const MatrixRunOptions& o,
                                          const QString (&cols)[4])
{
    const bool hasRow1 = !cols[2].isEmpty(), hasRow2 = !cols[3].isEmpty();
    // The pay group and the dates are not read in this function; they are selected because the
    // whole query is handed to IsEmployeeInPayYear. Everything in the sort below is also selected,
    // as DISTINCT requires.
    QString sql = L("SELECT DISTINCT EMPLOYEE.EMP_NO, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, "
                    "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE, EMPSERV.NEW_SALARY AS BASIC");
    sql += QStringLiteral(", EMPLOYEE.[%1] AS AX").arg(cols[0]);
    // The Y value has three sources, and the alias AY hides the difference from the reading loop
    // and the sort.
    if (cols[1] == QLatin1String("BASIC"))
        sql += L(", EMPSERV.NEW_SALARY AS AY");
    else if (fromService(cols[1]))
        sql += QStringLiteral(", EMPSERV.[%1] AS AY").arg(cols[1]);
    else
        sql += QStringLiteral(", EMPLOYEE.[%1] AS AY").arg(cols[1]);
    if (hasRow1)
        sql += QStringLiteral(", EMPLOYEE.[%1] AS AR1").arg(cols[2]);
    if (hasRow2)
        sql += QStringLiteral(", EMPLOYEE.[%1] AS AR2").arg(cols[3]);
    sql += L(" FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :USERID");
    QDate stDate, endDate;
    // Keeps an employee who left on or after the first day of the period, and one with no leaving
    // date who was hired by its last day. Somebody who left the day before the period starts is
    // out; somebody who left on its first day is still in.
    if (o.excludeTerminated) {
        sql += L(" AND (EMPLOYEE.TERMINATION_DATE >= :STDATE OR (EMPLOYEE.HIRED_DATE <= :ENDDATE AND "
                 "EMPLOYEE.TERMINATION_DATE IS NULL))");
        // Pay groups may start and end on different days, so the widest span is taken: the
        // earliest start and the latest end.
        db::Query p(db, L("SELECT MIN(START_DATE) AS S, MAX(END_DATE) AS E FROM PGRP_TRX WHERE PERIOD = :P AND "
                          "PAY_GROUP NOT IN ('LEAVE', 'CLAIM', 'ECLAIM')"));
        p.bind(L("P"), o.periodText);
        p.open();
        stDate = p.value(L("S")).asDate();
        endDate = p.value(L("E")).asDate();
        // A company without the period's pay-group rows: its calendar month.
        if (!stDate.isValid())
            stDate = PeriodStartDate(o.periodText);
        // First day of the next month less one day, which gives the right end for months of any
        // length, February in a leap year included.
        if (!endDate.isValid())
            endDate = PeriodStartDate(o.periodText).addMonths(1).addDays(-1);
    }
    sql += L(" ORDER BY AX, AY");
    if (hasRow1)
        sql += L(", AR1");
    if (hasRow2)
        sql += L(", AR2");
    sql += L(", EMPLOYEE.EMP_NO");

    // Without the table the pointer stays null, and IsEmployeeInPayYear is then called with that
    // null.
    std::unique_ptr<common::PayGroupPeriods> periods;
    if (db.tableExists(L("PGRP_TRX")))
        periods = std::make_unique<common::PayGroupPeriods>(db);
    QList<MatrixEmployee> employees;
    {
        db::Query q(db, sql);
        q.bind(L("USERID"), userId);
        // Bound under the same condition that put the two placeholders into the SQL.
        if (o.excludeTerminated)
            q.bind(L("STDATE"), stDate).bind(L("ENDDATE"), endDate);
        for (q.open(); !q.eof(); q.next()) {
            MatrixEmployee e;
            // An employee outside the pay year stays in the list with the flag off; member() in
            // run() is what keeps him from being counted.
            e.inYear = IsEmployeeInPayYear(periods.get(), q, year);
            e.x = q.value(L("AX")).asString();
            e.y = q.value(L("AY")).asString();
            if (hasRow1)
                e.row1 = q.value(L("AR1")).asString();
            if (hasRow2)
                e.row2 = q.value(L("AR2")).asString();
            e.basic = q.money(L("BASIC"));
            employees.append(e);
        }
    }
    return employees;
}

// The column headings of the X axis: nine to a block; an empty place still
// takes a column. False when the user cancelled.
bool fillHeadingBlocks(const QList<MatrixAxisRow>& xRows, ui::Progress& progress, QList<WorkBlock>& blocks)
{
    bool cancelled = false;
    // The first block exists even if the X axis has no rows, so last() below always has a block to
    // work on.
    blocks.append({L("1"), QStringList(9, QString())});
    {
        ui::ProgressScope scope(progress, int(xRows.size()), L("Process record "));
        int column = 0;
        for (const MatrixAxisRow& r : xRows) {
            if (!progress.step()) {
                cancelled = true;
                break;
            }
            for (const QString& v : r.values) {
                // Two axis rows have twelve places: nine fill the first block and three begin the
                // second. The fourth value of the second row is place 10, so it becomes column 1
                // of block 2.
                if (++column > 9) {
                    blocks.append({QString::number(blocks.size() + 1), QStringList(9, QString())});
                    column = 1;
                }
                // run() compares employees with the heading as it is stored here, not with the
                // axis value it came from.
                blocks.last().headings[column - 1] = v.left(15);
            }
        }
    }
    return !cancelled;
}

// Percentages of the grand total at two decimals; what their rounding
// leaves short of (or over) 100 goes a cent a cell onto the last block's
// cells, from its last row and column back.
void spreadPercentages(QList<WorkRow>& rows, const QList<WorkBlock>& blocks, Money grandTotal)
{
    Money sum;
    for (WorkRow& r : rows)
        for (Money& v : r.values) {
            // Each cell is rounded on its own, so the cells need not add up to 100: three equal
            // cells give 3 x 33.33 = 99.99.
            v = percentOf(v, grandTotal);
            sum += v;
        }
    // What is missing from 100; negative when the rounded cells add up to more. In the example it
    // is 0.01, and the last cell that holds a value becomes 33.34.
    const Money found = Money::fromUnits(100) - sum;
    Money residue = found;
    // The blocks follow in the text order of their numbers ("10" before
    // "9"): the last is the greatest text.
    int lastBlock = 0;
    // With ten blocks the one chosen is "9", not "10", because the codes are compared as text.
    for (int b = 1; b < blocks.size(); ++b)
        if (blocks[b].code > blocks[lastBlock].code)
            lastBlock = b;
    // The rows of the last block in their key order (row 1, row 2, entry).
    QList<int> order;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].block == lastBlock)
            order.append(i);
    // The sort must be stable: rows with equal Row 1 and Row 2 values keep the order in which the
    // Y values were entered.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (rows[a].row1 != rows[b].row1)
            return rows[a].row1 < rows[b].row1;
        return rows[a].row2 < rows[b].row2;
    });
    bool stop = false;
    for (int k = int(order.size()) - 1; k >= 0 && !stop; --k)
        for (int c = 8; c >= 0; --c) {
            Money& v = rows[order[k]].values[c];
            // An empty cell must stay zero. A cent put there would show a share where no employee
            // was counted, and could bring a line into the report that writeMatrixWorkRows leaves
            // out.
            if (v.isZero())
                continue;
            // Tested before a cell is changed, so cells that already add up to exactly 100 are
            // left alone.
            if (residue.isZero()) {
                stop = true;
                break;
            }
            // The direction depends on the difference first found, which stays fixed while the
            // residue moves towards zero.
            if (found > Money()) {
                v += kCent;
                residue -= kCent;
            } else {
                v -= kCent;
                residue += kCent;
            }
        }
}

// The user's work rows: one heading row a block, one row a line that holds
// a value.
void writeMatrixWorkRows(db::Database& db, const QString& userId, const QList<WorkBlock>& blocks, const QList<WorkRow>& rows)
{
    // Clears what the user has in both tables before writing, so the report cannot pick up rows of
    // another run. The caller holds the transaction around this and the reading that follows.
    db::Query::run(db, L("DELETE FROM MAXRP02 WHERE USERID = :U"), {{L("U"), userId}});
    db::Query::run(db, L("DELETE FROM MAXRP1 WHERE USERID = :U"), {{L("U"), userId}});
    {
        db::Query ins(db, L("INSERT INTO MAXRP1 (USERID, CODE, DESC1, DESC2, DESC3, DESC4, DESC5, DESC6, DESC7, "
                            "DESC8, DESC9) VALUES (:U, :C, :D1, :D2, :D3, :D4, :D5, :D6, :D7, :D8, :D9)"));
        // A heading row is written for each block, even one without values, since the report query
        // joins the value rows to it by code.
        for (const WorkBlock& b : blocks) {
            ins.bind(L("U"), userId).bind(L("C"), b.code);
            for (int i = 0; i < 9; ++i)
                ins.bind(QStringLiteral("D%1").arg(i + 1), b.headings[i]);
            ins.exec();
        }
        db::Query row(db, L("INSERT INTO MAXRP02 (USERID, CODE, ROW1, ROW2, [DESC], VALUE1, VALUE2, VALUE3, VALUE4, "
                            "VALUE5, VALUE6, VALUE7, VALUE8, VALUE9) VALUES (:U, :C, :R1, :R2, :D, :V1, :V2, :V3, "
                            ":V4, :V5, :V6, :V7, :V8, :V9)"));
        for (const WorkRow& r : rows) {
            // A line whose nine cells are all zero is not stored and so does not print. The test
            // is made per block: a Y value can appear under one set of headings and be missing
            // under another.
            bool any = false;
            for (const Money& v : r.values)
                any = any || !v.isZero();
            if (!any)
                continue;
            row.bind(L("U"), userId).bind(L("C"), blocks[r.block].code).bind(L("R1"), r.row1).bind(L("R2"), r.row2);
            row.bind(L("D"), r.desc);
            for (int i = 0; i < 9; ++i)
                row.bind(QStringLiteral("V%1").arg(i + 1), r.values[i]);
            row.exec();
        }
    }
}

// The report's rows: the work rows with their block's headings and the
// line's total.
void addMatrixReportRows(db::Database& db, const QString& userId, report::PreparedReport& report)
{
    // Sorted by block, Row 1 and Row 2 to suit the report's groups; the ID comes last and keeps
    // the lines in the order in which they were written.
    db::Query q(db, L("SELECT R.CODE, R.ROW1, R.ROW2, R.[DESC], R.VALUE1, R.VALUE2, R.VALUE3, R.VALUE4, R.VALUE5, "
                      "R.VALUE6, R.VALUE7, R.VALUE8, R.VALUE9, H.DESC1, H.DESC2, H.DESC3, H.DESC4, H.DESC5, "
                      "H.DESC6, H.DESC7, H.DESC8, H.DESC9 FROM MAXRP02 R JOIN MAXRP1 H ON H.USERID = R.USERID "
                      "AND H.CODE = R.CODE WHERE R.USERID = :U ORDER BY R.CODE, R.ROW1, R.ROW2, R.ID"));
    q.bind(L("U"), userId);
    for (q.open(); !q.eof(); q.next()) {
        QList<db::Value> v = {q.value(L("CODE")), q.value(L("ROW1")), q.value(L("ROW2")), q.value(L("DESC"))};
        // The total covers the nine columns of this block only, so a matrix with twelve headings
        // shows two totals for the same Y value, one in each block.
        Money total;
        for (int i = 1; i <= 9; ++i) {
            const Money m = q.money(QStringLiteral("VALUE%1").arg(i));
            total += m;
            v.append(db::Value(m));
        }
        v.append(db::Value(total));
        for (int i = 1; i <= 9; ++i)
            v.append(q.value(QStringLiteral("DESC%1").arg(i)));
        report.add(v);
    }
}

} // namespace

// Works in memory until the whole table is counted and only then opens the transaction. A cancel
// at any step before that returns with the flag set and an empty report, and the database is left
// as it was.
MatrixRun EmployeeMatrix::run(const MatrixRunOptions& o, ui::Progress& progress)
{
    const std::optional<MatrixDefinition> found = definition(o.code);
    if (!found)
        throw InputError(QStringLiteral("Matrix %1 not found").arg(o.code));
    const MatrixDefinition& def = *found;
    QString cols[4];
    // Checked again although save() did so, because the columns come from a stored row and are
    // about to be put into the SQL of readMatrixEmployees.
    for (int i = 0; i < 4; ++i)
        cols[i] = checkedColumn(i + 1, def.columns[i]);
    if (cols[0].isEmpty() || cols[1].isEmpty())
        throw InputError(L("X Axis and Y Axis must be selected !"));
    const bool basicMeasure = o.mode == MatrixMode::BasicWage || o.mode == MatrixMode::BasicWagePercent;
    const bool percent = o.mode == MatrixMode::HeadCountPercent || o.mode == MatrixMode::BasicWagePercent;
    const bool hasRow1 = !cols[2].isEmpty(), hasRow2 = !cols[3].isEmpty();
    const QString& type = def.type;

    const QList<MatrixEmployee> employees = readMatrixEmployees(db_, userId_, year_, o, cols);

    const QList<MatrixAxisRow> xRows = axisRows(def.code, 1);
    const QList<MatrixAxisRow> yRows = axisRows(def.code, 2);
    const QList<MatrixAxisRow> r1Rows = axisRows(def.code, 3);
    const QList<MatrixAxisRow> r2Rows = axisRows(def.code, 4);
    QList<WorkBlock> blocks;
    if (!fillHeadingBlocks(xRows, progress, blocks))
        return {true, {}};

    QList<WorkRow> rows;
    Money grandTotal;
    QString curRow1, curRow2;
    QHash<QString, QString> labels;
    // Ranges print their limits as the label, so descriptions are loaded only when the type is not
    // "R".
    const QString yCategory = type == QLatin1String("R") ? QString() : labelCategory(cols[1]);
    if (!yCategory.isEmpty())
        for (const LibraryCode& c : LibraryCodes(db_, yCategory))
            labels.insert(c.code, c.description);

    // Decides whether an employee belongs in a cell. It reads curRow1 and curRow2 from outside, so
    // those must be set before a pass begins. A type other than "A" or "R" sets no condition
    // beyond the pay year.
    const auto member = [&](const MatrixEmployee& e, const QString& heading, const QString& yValue, Money lo,
                            Money hi) {
        if (!e.inYear)
            return false;
        if (type != QLatin1String("A") && type != QLatin1String("R"))
            return true;
        if (e.x != heading)
            return false;
        if (type == QLatin1String("A")) {
            if (e.y != yValue)
                return false;
        } else {
            // A Y value that is empty or no number counts as 0.00 and so falls into a range that
            // starts at zero. Both limits belong to the range.
            const Money v = Money::parse(e.y.trimmed()).value_or(Money());
            if (v < lo || v > hi)
                return false;
        }
        if (hasRow1 && e.row1 != curRow1)
            return false;
        // Row 2 is compared only together with Row 1, as a split inside it.
        if (hasRow1 && hasRow2 && e.row2 != curRow2)
            return false;
        return true;
    };

    // Walks all Y values for the Row 1 and Row 2 values now set and appends one WorkRow per value
    // and block, zeros included. False means that the user stopped, and the callers pass it on.
    const auto yPass = [&]() -> bool {
        ui::ProgressScope scope(progress, int(yRows.size()), L("Process record "));
        for (int ri = 0; ri < yRows.size(); ++ri) {
            if (!progress.step())
                return false;
            const QStringList& vals = yRows[ri].values;
            for (int p = 0; p < 6; ++p) {
                const QString v = vals[p];
                if (v.isEmpty())
                    continue;
                Money lo, hi;
                QString desc;
                if (type == QLatin1String("R")) {
                    lo = rangeValue(v);
                    // A range ends a cent below the next value, which may be the first one of the
                    // following axis row. The values 0, 5 and 10 give 0.00 to 4.99, 5.00 to 9.99
                    // and 10.00 up to the top. An empty next place also opens the range to the
                    // top.
                    const QString next = p < 5 ? vals[p + 1] : (ri + 1 < yRows.size() ? yRows[ri + 1].values[0] : QString());
                    hi = next.isEmpty() ? kTopOfRange : rangeValue(next) - kCent;
                    desc = common::formatMoney(L("0.00"), lo) + L(" To ") + common::formatMoney(L("0.00"), hi);
                } else {
                    desc = labels.value(v, v);
                }
                for (int b = 0; b < blocks.size(); ++b) {
                    WorkRow row;
                    row.block = b;
                    // Only the stored text is shortened to eight characters; member() compares
                    // with the full value.
                    row.row1 = hasRow1 ? curRow1.left(8) : QString();
                    row.row2 = hasRow2 ? curRow2.left(8) : QString();
                    row.desc = desc.left(25);
                    for (int c = 0; c < 9; ++c) {
                        const QString& heading = blocks[b].headings[c];
                        // A place without a heading keeps its column at zero and does not look at
                        // the employees at all.
                        if (heading.isEmpty())
                            continue;
                        for (const MatrixEmployee& e : employees) {
                            // Asked for each employee, the innermost loop, so that a stop takes
                            // effect quickly on a large matrix.
                            if (!progress.step())
                                return false;
                            if (!member(e, heading, v, lo, hi))
                                continue;
                            // A wage mode adds the employee's basic pay, a head-count mode adds
                            // one. The same amount goes into the grand total, so percentages are
                            // taken of what was counted in the cells and not of all employees
                            // read.
                            const Money add = basicMeasure ? e.basic : Money::fromUnits(1);
                            row.values[c] += add;
                            grandTotal += add;
                        }
                    }
                    rows.append(row);
                }
            }
        }
        return true;
    };
    const auto row1Pass = [&]() -> bool {
        // Without Row 1 values there is a single pass over the Y axis, with curRow1 still empty.
        if (r1Rows.isEmpty())
            return yPass();
        for (const MatrixAxisRow& r : r1Rows)
            for (const QString& v : r.values) {
                if (v.isEmpty())
                    continue;
                curRow1 = v;
                if (!yPass())
                    return false;
            }
        return true;
    };
    bool done = true;
    // Row 2 is walked only when both row axes begin with a value that is not blank. Otherwise Row
    // 1 is walked once and curRow2 remains empty.
    if (!r2Rows.isEmpty() && !r2Rows.first().values[0].isEmpty() && !r1Rows.isEmpty() &&
        !r1Rows.first().values[0].isEmpty()) {
        ui::ProgressScope scope(progress, int(r2Rows.size()), L("Process record "));
        for (const MatrixAxisRow& r : r2Rows) {
            if (!done)
                break;
            if (!progress.step()) {
                done = false;
                break;
            }
            for (const QString& v : r.values) {
                if (v.isEmpty())
                    continue;
                curRow2 = v;
                if (!row1Pass()) {
                    done = false;
                    break;
                }
            }
        }
    } else {
        done = row1Pass();
    }
    if (!done)
        return {true, {}};

    // With nobody counted the total is zero and the division in percentOf would fail, so the cells
    // are left at zero.
    if (percent && !grandTotal.isZero())
        spreadPercentages(rows, blocks, grandTotal);

    // The work rows, then the report over them, in one transaction.
    MatrixRun out;
    // Writing, reading back and clearing the work rows share one transaction, so they are never
    // left behind half done.
    db::Transaction t(db_);
    writeMatrixWorkRows(db_, userId_, blocks, rows);

    QStringList fields;
    // This call also fills the field list, so it has to come before the prepared report is made
    // from the two.
    const report::Report r = matrixReport(def, cols, o, year_, fields);
    out.report = report::PreparedReport(r, fields);
    addMatrixReportRows(db_, userId_, out.report);
    // The work rows live for one preview.
    db::Query::run(db_, L("DELETE FROM MAXRP02 WHERE USERID = :U"), {{L("U"), userId_}});
    db::Query::run(db_, L("DELETE FROM MAXRP1 WHERE USERID = :U"), {{L("U"), userId_}});
    t.commit();
    return out;
}

} // namespace velto::module
