/*
 * Builds a data-entry check report for one period and cycle, showing OT, shift, NPL, absence and
 * rest-day entries per employee. build() loads the detail rows into hashes, writes one work row
 * per employee and kind to P_HIST3 under the user's id, then reads the headings and sums the rows
 * it wrote. prepare() reads the same work rows back and lays them out in bands, taking flags,
 * headings and totals from the result of build(). So build() has to run first, for the same user
 * and parameters, and the result passed on must be from that run. The work rows are keyed by
 * USERID alone, so a second run by one user replaces the rows of the first.
 */
#include "reports/checking/ot_shift_check.h"

#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "reports/payroll_register.h"
#include "reports/report_layouts.h"
#include "reports/report_titles.h"
#include "reports/tables.h"

#include <QHash>

namespace velto::reports {

namespace {

// The choice that leaves a grouping level out. groupColumn() turns it into an empty column name,
// and prepare() adds no group band and no sort key for it.
const QString kNa = QStringLiteral("NA");

// The employee column of a grouping choice; only the offered categories
// name a column, so nothing else reaches the SQL text.
QString groupColumn(const QString& category)
{
    static const QStringList offered = {QStringLiteral("COM"), QStringLiteral("DEP"), QStringLiteral("CST"),
                                        QStringLiteral("SEC"), QStringLiteral("CAT"), QStringLiteral("DIV")};
    // An empty name makes runEmployees() leave the column out of its SELECT, and the employee's
    // group value then stays empty in the work rows.
    if (category == kNa)
        return QString();
    // An empty category is not NA, so it is refused here as well. build() gets both columns before
    // it opens its transaction, so a refused code leaves the user's earlier work rows in place.
    if (!offered.contains(category))
        throw InputError(QStringLiteral("Invalid group code ") + category);
    return common::CodeCategoryField(category);
}

// Captions for the group bands. The codes have to match the list in groupColumn(); a code added
// there but not here would print a group with no caption.
QString groupCaption(const QString& category)
{
    if (category == QLatin1String("DEP")) return QStringLiteral("Department");
    if (category == QLatin1String("COM")) return QStringLiteral("Company");
    if (category == QLatin1String("DIV")) return QStringLiteral("Division");
    if (category == QLatin1String("CAT")) return QStringLiteral("Category");
    if (category == QLatin1String("CST")) return QStringLiteral("Cost Centre");
    if (category == QLatin1String("SEC")) return QStringLiteral("Section");
    return QString();
}

struct Typed {
    QString type;   // NPL, absence or rest-day type
    // A quantity or an amount, depending on quantityMode(), rounded to 4 decimals when read.
    Money value;
};

struct Slotted {
    // From 1 up, the slot is the value's position in the array that slotted() fills.
    qint64 slot = 0;   // OT type or shift status
    Money value;
};

// One employee's work row before it is written.
struct WorkRow {
    // otShiftDetail() picks the printed kind from the first letter of this text, while
    // sumWrittenRows() goes by the first letter of desc[1]. Both have to start with the same
    // letter or a row is printed as one kind and summed as another.
    QString kind;                    // COL_DESC11
    std::array<QString, 9> desc;     // COL_DESC1..8 (index 0 unused)
    // Index 11 is the row total. Indexes 9 and 10 hold plain columns for shift and NPL rows,
    // allowances for rest-day rows, and stay zero for the OT and holiday rows.
    std::array<Money, 12> val{};     // COL_VAL1..11 (index 0 unused)
};

struct Employee {
    // group1 and group2 hold the values of whichever categories were chosen, and are empty for a
    // level set to NA.
    QString empNo, name, costCentre, group1, group2;
};

// OT and shift rows are stored and looked up under the upper-cased employee code, so the reader
// and build() both have to call this.
QString upper(const QString& s) { return s.toUpper(); }

} // namespace

// Names the kinds in front of the report title. The trailing blank separates the prefix from the
// text that OtShiftTitle() adds.
QString OtShiftTitlePrefix(bool ot, bool shift, bool npl, bool restDay)
{
    // The listed combinations keep their texts as printed since the first
    // release; the others name the kinds found in the same pattern.
    struct Case {
        bool ot, shift, npl, rd;
        const char* text;
    };
    static const Case cases[] = {
        {true, true, true, true, "OT/SHIFT/NPL/RD&PH/ABSENT "}, {true, true, true, false, "OT/SHIFT/NPL "},
        {true, true, false, true, "OT/SHIFT/RD&PH/ABSENT "},   {true, true, false, false, "OT/SHIFT "},
        {true, false, true, true, "OT/NPL/RD&PH/ABSENT "},     {true, false, false, true, "OT/RD&PH/ABSENT "},
        {true, false, false, false, "OT "},                    {false, true, true, true, "SHIFT/NPL/RS&PH/ABSENT "},
        {false, true, true, false, "SHIFT/NPL "},              {false, true, false, false, "SHIFT "},
        {false, false, true, true, "NPL/RD&PH/ABSENT "},       {false, false, true, false, "NPL "},
        {false, false, false, true, "RD&PH/ABSENT "},
    };
    // The listed combinations are all different, so at most one can match and their order does not
    // matter.
    for (const Case& c : cases)
        if (c.ot == ot && c.shift == shift && c.npl == npl && c.rd == restDay)
            return QString::fromLatin1(c.text);
    // Of the sixteen combinations three reach this point: OT with NPL gives "OT/NPL ", shift with
    // rest days gives "SHIFT/RD&PH/ABSENT ", and none at all gives an empty prefix without the
    // blank.
    QStringList parts;
    if (ot) parts << QStringLiteral("OT");
    if (shift) parts << QStringLiteral("SHIFT");
    if (npl) parts << QStringLiteral("NPL");
    if (restDay) parts << QStringLiteral("RD&PH/ABSENT");
    return parts.isEmpty() ? QString() : parts.join(QLatin1Char('/')) + QLatin1Char(' ');
}

// OT and shift are named only if a row was written for them, but NPL and rest days are named once
// they were chosen and an employee was processed. A run with OT chosen and no OT rows therefore
// has no "OT" in its title.
QString OtShiftTitle(const OtShiftCheckParams& p, const OtShiftCheckResult& r)
{
    const QString text = p.quantityMode() ? QStringLiteral("DATA ENTRY CHECK REPORT AS AT PERIOD ")
                                          : QStringLiteral("Rate Total List AS AT PERIOD ");
    return OtShiftTitlePrefix(r.otFound, r.shiftFound, r.nplRun, r.restDayRun) + text + p.period
        + QStringLiteral(" Cycle : ") + p.cycleText;
}

OtShiftCheckReport::OtShiftCheckReport(db::Database& db, const ReportSession& session, OtShiftCheckParams params,
                                       ui::Progress& progress)
    : db_(db), session_(session), p_(std::move(params)), progress_(progress)
{
}

namespace {

// The run's detail rows, read once and kept by employee.
struct RunDetail {
    // Keyed by the upper-cased employee code; the hashes below use the code as it was read.
    QHash<QString, QList<Slotted>> ot, shift;
    QHash<QString, QList<Typed>> nplDays, nplHours, absences, restDays;
    // Rest-day type to its column number: 1 to 8 are the rest-day columns, 9 to 16 the
    // public-holiday columns. postRestDayRows() depends on this split.
    QHash<QString, qint64> rdStatus;
    // The first row of each rest-day allowance code per employee.
    QHash<QString, std::pair<Money, Money>> rdAllowance;   // employee -> (code 1, code 2)
    // Marks which of the two codes already has its row. A zero amount cannot serve as that mark,
    // because the first row may itself be zero and must still win over later ones.
    QHash<QString, std::pair<bool, bool>> rdAllowanceFound;
};

// Binds the two parameters shared by the detail queries, so the SQL given to the readers has to
// name both :P and :C.
void bindOtShiftRun(db::Query& q, const OtShiftCheckParams& p)
{
    q.bind(QStringLiteral("P"), p.period).bind(QStringLiteral("C"), p.cycleCode);
}

// The statement has to return EMPCODE, the slot column and the value under the alias V. Rows with
// the same employee and slot are all kept here, in query order; slotted() decides between them
// later.
QHash<QString, QList<Slotted>> readSlotted(db::Database& db, const OtShiftCheckParams& p, const QString& sql,
                                           const QString& slotColumn)
{
    QHash<QString, QList<Slotted>> out;
    db::Query q(db, sql);
    bindOtShiftRun(q, p);
    for (q.open(); !q.eof(); q.next())
        out[upper(q.text(QStringLiteral("EMPCODE")))].append({q.integer(slotColumn), q.money(QStringLiteral("V")).rounded(4)});
    return out;
}

// Reads one of the tables that share the EMPCODE, PERIOD, CYCLE, FREQUENCY and AMOUNT columns. The
// table and type column become part of the SQL text, so callers pass fixed names and never input.
QHash<QString, QList<Typed>> readTyped(db::Database& db, const OtShiftCheckParams& p, const char* table, const char* typeColumn)
{
    const QString valueColumn = p.quantityMode() ? QStringLiteral("FREQUENCY") : QStringLiteral("AMOUNT");
    QHash<QString, QList<Typed>> out;
    const QString type = QString::fromLatin1(typeColumn);
    // The alias T lets one loop read the type whatever its column is called. %1 stands twice in
    // the text and arg() fills both places.
    db::Query q(db, QStringLiteral("SELECT EMPCODE, %1 AS T, %2 AS V FROM %3 WHERE PERIOD = :P AND CYCLE = :C "
                                   "ORDER BY EMPCODE, %1")
                        .arg(type, valueColumn, QString::fromLatin1(table)));
    bindOtShiftRun(q, p);
    for (q.open(); !q.eof(); q.next())
        out[q.text(QStringLiteral("EMPCODE"))].append({q.text(QStringLiteral("T")), q.money(QStringLiteral("V")).rounded(4)});
    return out;
}

// The company's two rest-day allowance codes go to the result; each
// employee's first row of either is kept.
void readRestDayAllowances(db::Database& db, const OtShiftCheckParams& p, OtShiftCheckResult& r, RunDetail& d)
{
    const bool qty = p.quantityMode();
    {
        // Only the first row of PAYPARA counts. Both codes are also the captions of columns 9 and
        // 10 in the rest-day heading row.
        db::Query q(db, QStringLiteral("SELECT TRANS_CODE1, TRANS_CODE2 FROM PAYPARA"));
        q.open();
        if (!q.eof()) {
            r.allowanceCode1 = q.text(QStringLiteral("TRANS_CODE1")).trimmed();
            r.allowanceCode2 = q.text(QStringLiteral("TRANS_CODE2")).trimmed();
        }
    }
    for (int k = 0; k < 2; ++k) {
        const QString code = k == 0 ? r.allowanceCode1 : r.allowanceCode2;
        // Without a code there is nothing to look up, so that column gets no value and its found
        // flag stays unset.
        if (code.isEmpty())
            continue;
        // The two modes read different tables: days come from P_DTRXLV and amounts from P_DTRXAW.
        // The sort after EMPCODE settles which row is an employee's first.
        db::Query q(db, qty ? QStringLiteral("SELECT EMPCODE, DAY AS V FROM P_DTRXLV WHERE PERIOD = :P AND CYCLE = :C "
                                             "AND ALLW_DED_CODE = :A ORDER BY EMPCODE, ID, RID")
                            : QStringLiteral("SELECT EMPCODE, AMOUNT AS V FROM P_DTRXAW WHERE PERIOD = :P AND CYCLE = :C "
                                             "AND ALLW_DED_CODE = :A ORDER BY EMPCODE, NO, RID"));
        bindOtShiftRun(q, p);
        q.bind(QStringLiteral("A"), code);
        for (q.open(); !q.eof(); q.next()) {
            const QString emp = q.text(QStringLiteral("EMPCODE"));
            // operator[] creates the entry with both flags false. The reference into it stays
            // valid through the loop body because the statements below insert into the other hash
            // only.
            auto& found = d.rdAllowanceFound[emp];
            bool& f = k == 0 ? found.first : found.second;
            // Rows of 5 and then 3 for one employee and code leave 5; they are not added up.
            if (f)
                continue;
            f = true;
            (k == 0 ? d.rdAllowance[emp].first : d.rdAllowance[emp].second) = q.money(QStringLiteral("V")).rounded(4);
        }
    }
}

// Collects what the employee loop needs before that loop starts, so the loop does no reading of
// its own. The year is that of the period and selects the rest-day types; the allowance codes are
// placed in r.
RunDetail readRunDetail(db::Database& db, const OtShiftCheckParams& p, const QString& year, OtShiftCheckResult& r)
{
    const bool qty = p.quantityMode();
    RunDetail d;
    // The value is hours or an amount, but in both modes a row is picked by OTAMT <> 0. Hours with
    // a zero amount are thus left out of the quantity list too. The shift query below works the
    // same way with SHIFTAMT.
    d.ot = readSlotted(db, p,
                       qty ? QStringLiteral("SELECT EMPCODE, OTTYPE, OTHRS AS V FROM P_DTRXOT WHERE PERIOD = :P "
                                            "AND CYCLE = :C AND OTAMT <> 0 ORDER BY EMPCODE, OTTYPE")
                           : QStringLiteral("SELECT EMPCODE, OTTYPE, OTAMT AS V FROM P_DTRXOT WHERE PERIOD = :P "
                                            "AND CYCLE = :C AND OTAMT <> 0 ORDER BY EMPCODE, OTTYPE"),
                       QStringLiteral("OTTYPE"));
    d.shift = readSlotted(db, p,
                          qty ? QStringLiteral("SELECT EMPCODE, SHIFT_STATUS, SHIFT_NO AS V FROM P_DTRXSF WHERE PERIOD = :P "
                                               "AND CYCLE = :C AND SHIFTAMT <> 0 ORDER BY EMPCODE, SHIFT_STATUS")
                              : QStringLiteral("SELECT EMPCODE, SHIFT_STATUS, SHIFTAMT AS V FROM P_DTRXSF WHERE PERIOD = :P "
                                               "AND CYCLE = :C AND SHIFTAMT <> 0 ORDER BY EMPCODE, SHIFT_STATUS"),
                          QStringLiteral("SHIFT_STATUS"));
    // These four readers have no filter on zero. Zero rows pass through and are dropped later,
    // when the work row has nothing to show.
    d.nplDays = readTyped(db, p, "P_DTRXND", "NPL_DAY_TYPE");
    d.nplHours = readTyped(db, p, "P_DTRXNH", "NPL_HOUR_TYPE");
    d.absences = readTyped(db, p, "P_DTRXAS", "ABSENT_TYPE");
    d.restDays = readTyped(db, p, "P_DTRXRD", "RESTDAY_TYPE");
    {
        // If a type occurs more than once in the year, the row read last sets its column.
        db::Query q(db, QStringLiteral("SELECT RESTDAY_TYPE, RD_STATUS FROM PPARA_RD WHERE [YEAR] = :Y"));
        q.bind(QStringLiteral("Y"), year);
        for (q.open(); !q.eof(); q.next())
            d.rdStatus.insert(q.text(QStringLiteral("RESTDAY_TYPE")), q.integer(QStringLiteral("RD_STATUS")));
    }
    readRestDayAllowances(db, p, r, d);
    return d;
}

// The employees of the run the user may see.
QList<Employee> runEmployees(db::Database& db, const ReportSession& session, const OtShiftCheckParams& p, const QString& col1,
                             const QString& col2)
{
    // The column names are joined into the SQL text, which is acceptable only because
    // groupColumn() lets nothing but the offered categories through. The join to EMPSERV limits
    // the list to the user's employees and the join to P_HTRX to those in the run. There is no
    // DISTINCT, so an employee is listed once only if each join finds a single row.
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.COST_CENTRE_CODE")
        + (col1.isEmpty() ? QString() : QStringLiteral(", EMPLOYEE.") + col1 + QStringLiteral(" AS G1"))
        + (col2.isEmpty() ? QString() : QStringLiteral(", EMPLOYEE.") + col2 + QStringLiteral(" AS G2"))
        + QStringLiteral(" FROM EMPLOYEE EMPLOYEE JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                         "JOIN P_HTRX P_HTRX ON P_HTRX.EMPCODE = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
    // User, period and cycle go in as parameters; addParam() returns the text that stands for the
    // value in the statement.
    f.appendText(f.addParam(session.user.userId));
    f.appendText(QStringLiteral(" AND P_HTRX.PERIOD = ") + f.addParam(p.period) + QStringLiteral(" AND P_HTRX.CYCLE = ")
                 + f.addParam(p.cycleCode) + QLatin1Char(' '));
    // The code puts only blanks between the fragments, so a filter that is not empty has to bring
    // its own leading AND.
    f.append(session.filters.queryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(session.filters.employeeFilter);
    f.appendText(QStringLiteral(" "));
    f.append(common::HideWageFilter(session.user.hideWage, session.filters.hideWageCondition));
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    QList<Employee> employees;
    {
        db::Query q(db);
        f.applyTo(q);
        // G1 and G2 are read only if their column was selected, since otherwise the query has no
        // such field.
        for (q.open(); !q.eof(); q.next())
            employees.append({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME")),
                              q.text(QStringLiteral("COST_CENTRE_CODE")), col1.isEmpty() ? QString() : q.text(QStringLiteral("G1")),
                              col2.isEmpty() ? QString() : q.text(QStringLiteral("G2"))});
    }
    return employees;
}

// The user's rows of P_HIST3, one prepared insert.
class WorkRowWriter {
public:
    // The statement text comes from a static function, so it can be built while the members are
    // still being initialised.
    WorkRowWriter(db::Database& db, const QString& user) : user_(user), ins_(db, insertSql()) {}

    // Writes one row. Every parameter is bound again on each call, including empty texts and zero
    // values, so nothing from the previous row can carry over into this one.
    void post(const Employee& e, const WorkRow& w)
    {
        // DEPT_CODE receives the first grouping value and CAT_CODE the second, whatever the
        // categories are. Grouping by section first puts section codes into DEPT_CODE, and
        // prepare() reads them back from there.
        ins_.bind(QStringLiteral("U"), user_).bind(QStringLiteral("D"), e.group1).bind(QStringLiteral("CA"), e.group2);
        ins_.bind(QStringLiteral("CS"), e.costCentre).bind(QStringLiteral("E"), e.empNo).bind(QStringLiteral("N"), e.name);
        ins_.bind(QStringLiteral("K"), w.kind);
        for (int i = 1; i <= 8; ++i)
            ins_.bind(QStringLiteral("D%1").arg(i), w.desc[size_t(i)]);
        for (int i = 1; i <= 11; ++i)
            ins_.bind(QStringLiteral("V%1").arg(i), w.val[size_t(i)]);
        ins_.exec();
    }

private:
    // Columns and placeholders are added in step, 7 fixed ones plus 8 texts plus 11 values, 26 of
    // each. A change to one list needs the same change in the other and a matching bind in post().
    // ID is not set here although later queries sort by it.
    static QString insertSql()
    {
        QString insertSql = QStringLiteral("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CAT_CODE, CST_CODE, EMP_CODE, EMP_NAME, COL_DESC11");
        QString values = QStringLiteral(") VALUES (:U, :D, :CA, :CS, :E, :N, :K");
        for (int i = 1; i <= 8; ++i) {
            insertSql += QStringLiteral(", COL_DESC%1").arg(i);
            values += QStringLiteral(", :D%1").arg(i);
        }
        for (int i = 1; i <= 11; ++i) {
            insertSql += QStringLiteral(", COL_VAL%1").arg(i);
            values += QStringLiteral(", :V%1").arg(i);
        }
        return insertSql + values + QLatin1Char(')');
    }

    QString user_;
    db::Query ins_;
};

// Turns a list of rows into an array indexed by slot, with index 0 unused. Slots outside 1 to 16
// are dropped, and of two rows with the same slot the later one stays.
std::array<Money, 17> slotted(const QList<Slotted>& rows)
{
    std::array<Money, 17> byType{};
    for (const Slotted& s : rows)
        if (s.slot >= 1 && s.slot <= 16)
            byType[size_t(s.slot)] = s.value;
    return byType;
}

// Copies count slots, starting at first, into columns 1 and up and adds them into column 11. With
// first 9 and count 8, slots 9 to 16 land in columns 1 to 8. first + count - 1 must not exceed 16,
// and count must not exceed 10 or the total's column would be overwritten.
std::pair<WorkRow, bool> workRowOf(const std::array<Money, 17>& byType, int first, int count, const QString& label)
{
    WorkRow w;
    w.kind = label;
    w.desc[1] = label;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        w.val[size_t(i + 1)] = byType[size_t(first + i)];
        w.val[11] += byType[size_t(first + i)];
        // The flag looks at the single values and not at their sum, so a row with 5 and -5 is
        // still written although its total is zero.
        any = any || !byType[size_t(first + i)].isZero();
    }
    return std::pair{w, any};
}

// Puts NPL days, NPL hours and absences into one row: columns 1 to 4 are the day types, 5 and 6
// the hours, 7 to 10 the absences and 11 the total. The columns follow the order of the
// "headingNPL" captions, so the type lists and the captions have to change together.
void postNplRow(const RunDetail& d, const Employee& e, WorkRowWriter& out)
{
    WorkRow w;
    w.kind = QStringLiteral("NPL");
    // The leading N of this text is what sumWrittenRows() recognises the row by.
    w.desc[1] = QStringLiteral("NPL Day-C");
    w.desc[2] = QStringLiteral("NPL Day-L");
    Money total;
    static const char* dayTypes[] = {"NPL Day-C", "NPL Day-L", "NPL Day-N", "NPL Day-O"};
    for (const Typed& t : d.nplDays.value(e.empNo)) {
        for (int i = 0; i < 4; ++i)
            if (t.type == QLatin1String(dayTypes[i]))
                w.val[size_t(i + 1)] = t.value;
        // The total takes in every row read, whether or not its type matched one of the four
        // columns.
        total += t.value;
    }
    for (const Typed& t : d.nplHours.value(e.empNo)) {
        // Column 5 is for "NPL Hr-C"; any other hour type goes to column 6.
        w.val[t.type == QLatin1String("NPL Hr-C") ? 5 : 6] = t.value;
        total += t.value;
    }
    static const char* absentTypes[] = {"Absent-C", "Absent-L", "Absent-N", "Absent-O"};
    for (const Typed& t : d.absences.value(e.empNo)) {
        for (int i = 0; i < 4; ++i)
            if (t.type == QLatin1String(absentTypes[i]))
                w.val[size_t(i + 7)] = t.value;
        total += t.value;
    }
    // Here the total alone decides whether the row is written, unlike workRowOf(), which looks at
    // the single values.
    if (!total.isZero()) {
        w.val[11] = total;
        out.post(e, w);
    }
}

// Writes up to two rows per employee from the same list, first R for rest days and then P for
// public holidays. The allowances belong to the R row only, so they enter the totals once per
// employee.
void postRestDayRows(const RunDetail& d, const Employee& e, OtShiftCheckResult& r, WorkRowWriter& out)
{
    const QList<Typed> rows = d.restDays.value(e.empNo);
    for (const bool holiday : {false, true}) {
        WorkRow w;
        w.kind = holiday ? QStringLiteral("P") : QStringLiteral("R");
        Money total;
        for (const Typed& t : rows) {
            // A type without a status gets 0, which lies outside both ranges, so neither pass
            // takes it.
            const qint64 status = d.rdStatus.value(t.type, 0);
            // Brings both ranges to columns 1 to 8: status 3 is column 3 of the R row, status 12
            // is column 4 of the P row. The range check below comes before the column is used as
            // an index.
            const qint64 column = holiday ? status - 8 : status;
            if (status < (holiday ? 9 : 1) || status > (holiday ? 16 : 8))
                continue;
            w.desc[size_t(column)] = t.type;
            w.val[size_t(column)] = t.value;
            total += t.value;
        }
        // This has to come after the loop, which may have put a type name into desc[1].
        // sumWrittenRows() needs the R or P there.
        w.desc[1] = w.kind;
        // The total covers columns 1 to 8; the allowances set below are shown beside it and not
        // added in.
        w.val[11] = total;
        bool keep = !total.isZero();
        if (!holiday) {
            const auto found = d.rdAllowanceFound.value(e.empNo);
            const auto amounts = d.rdAllowance.value(e.empNo);
            if (found.first) {
                w.val[9] = amounts.first;
                // The allowance totals are gathered here because sumWrittenRows() adds only
                // columns 1 to 8 and 11 of a rest-day row.
                r.totals.allowance1 += amounts.first;
            }
            if (found.second) {
                w.val[10] = amounts.second;
                r.totals.allowance2 += amounts.second;
            }
            // An employee with an allowance but no rest-day values still gets an R row, so the
            // printed rows agree with the allowance totals.
            keep = keep || !w.val[9].isZero() || !w.val[10].isZero();
        }
        if (keep)
            out.post(e, w);
    }
}

// Headings of the login year's OT and shift types, in key order; a
// short table repeats its last text.
void readHeadings(db::Database& db, const QString& loginYear, OtShiftCheckResult& r)
{
    // Reads at most count texts. Three texts for sixteen places put the third into places 4 to 16
    // as well, while a year without rows gives an empty list and leaves the headings in r
    // untouched.
    auto headings = [&](const QString& sql, const QString& column, int count) {
        QStringList out;
        db::Query q(db, sql);
        q.bind(QStringLiteral("Y"), loginYear);
        for (q.open(); !q.eof() && out.size() < count; q.next())
            out << q.text(column);
        while (!out.isEmpty() && out.size() < count)
            out << out.last();
        return out;
    };
    // The n-th row becomes heading n and OTTYPE itself is not read, so texts and slots line up as
    // long as the types run from 1 without gaps.
    const QStringList otH = headings(QStringLiteral("SELECT OT_DESC FROM PPARA_OT WHERE [YEAR] = :Y ORDER BY [YEAR], OTTYPE, OT_DESC"),
                                     QStringLiteral("OT_DESC"), 16);
    for (int i = 0; i < otH.size(); ++i)
        r.otHeadings[size_t(i + 1)] = otH[i];
    const QStringList sfH = headings(
        QStringLiteral("SELECT SHIFT_DESC FROM PPARA_SF WHERE [YEAR] = :Y ORDER BY [YEAR], SHIFT_STATUS, SHIFT_DESC"),
        QStringLiteral("SHIFT_DESC"), 10);
    for (int i = 0; i < sfH.size(); ++i)
        r.shiftHeadings[size_t(i + 1)] = sfH[i];
}

// The totals over the rows written, in key order.
void sumWrittenRows(db::Database& db, const QString& user, OtShiftCheckResult& r)
{
    // Reads the work rows back and sums them per kind, so the summary agrees with what prepare()
    // prints. It has to run after the rows are written.
    QString sql = QStringLiteral("SELECT EMP_CODE, COL_DESC1");
    for (int i = 1; i <= 11; ++i)
        sql += QStringLiteral(", COL_VAL%1").arg(i);
    db::Query q(db, sql + QStringLiteral(" FROM P_HIST3 WHERE USERID = :U ORDER BY DEPT_CODE, CAT_CODE, CST_CODE, EMP_CODE, ID"));
    q.bind(QStringLiteral("U"), user);
    QString previous;
    bool first = true;
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.text(QStringLiteral("EMP_CODE"));
        // Counts changes of the employee code. That works because the rows of one employee share
        // the three sort keys before EMP_CODE and so stand together. The first flag makes the
        // first row count even if its code is empty, and employees without a work row are not
        // counted.
        if (first || emp != previous)
            ++r.totals.employees;
        first = false;
        previous = emp;
        const QString label = q.text(QStringLiteral("COL_DESC1"));
        // Eight columns suit OT, AOT, rest-day and holiday rows; shift and NPL use ten. For a
        // rest-day row, columns 9 and 10 are allowances that postRestDayRows() has already added
        // up.
        int kind = -1, columns = 8;
        // The first letter of the label tells the kind: OT, AOT, SHF, NPL, R or P. A new kind
        // needs a first letter of its own, here and in otShiftDetail().
        switch (label.isEmpty() ? 0 : label.at(0).unicode()) {
        case 'S': kind = int(CheckKind::Shift); columns = 10; break;
        case 'O': kind = int(CheckKind::Ot); break;
        case 'A': kind = int(CheckKind::Aot); break;
        case 'N': kind = int(CheckKind::Npl); columns = 10; break;
        case 'R': kind = int(CheckKind::RestDay); break;
        case 'P': kind = int(CheckKind::Holiday); break;
        default: break;
        }
        if (kind < 0)
            continue;
        auto& t = r.totals.columns[size_t(kind)];
        for (int i = 1; i <= columns; ++i)
            t[size_t(i)] += q.money(QStringLiteral("COL_VAL%1").arg(i));
        t[11] += q.money(QStringLiteral("COL_VAL11"));
    }
}

} // namespace

// Runs in a fixed order: read the details and employees, replace the work rows under one commit,
// then read the headings and sum what was written.
OtShiftCheckResult OtShiftCheckReport::build()
{
    registerTables();
    OtShiftCheckResult r;
    const QString user = session_.user.userId;
    // The period has to start with its four-digit year; 202403 gives 2024.
    const QString year = p_.period.left(4);
    // The heading texts follow the login year, with the period's year as the fallback, while the
    // rest-day statuses always follow the period's year.
    const QString loginYear = session_.period.periodYear.isEmpty() ? year : session_.period.periodYear;

    const RunDetail d = readRunDetail(db_, p_, year, r);
    const QList<Employee> employees = runEmployees(db_, session_, p_, groupColumn(p_.group1), groupColumn(p_.group2));

    db::Transaction tx(db_);
    {
        // Later queries select by USERID alone, so rows left over from an earlier run would be
        // printed and summed together with the new ones.
        db::Query del(db_, QStringLiteral("DELETE FROM P_HIST3 WHERE USERID = :U"));
        del.bind(QStringLiteral("U"), user);
        del.exec();
    }
    WorkRowWriter out(db_, user);
    {
        ui::ProgressScope scope(progress_, int(employees.size()), QString());
        for (const Employee& e : employees) {
            // Stopping ends only the loop. The rows written so far are still committed, and
            // headings and totals are still produced for them; r.stopped tells the caller that the
            // list is incomplete.
            if (!progress_.step()) {
                r.stopped = true;
                break;
            }
            progress_.setText(QStringLiteral("Process Trx : ") + e.empNo);
            if (p_.ot) {
                const auto byType = slotted(d.ot.value(upper(e.empNo)));
                // The sixteen OT types do not fit one line, so types 1 to 8 go to an OT row and 9
                // to 16 to an AOT row. Either one sets otFound, which later prints the heading and
                // total lines of both.
                if (auto [w, any] = workRowOf(byType, 1, 8, QStringLiteral("OT")); any) {
                    out.post(e, w);
                    r.otFound = true;
                }
                if (auto [w, any] = workRowOf(byType, 9, 8, QStringLiteral("AOT")); any) {
                    out.post(e, w);
                    r.otFound = true;
                }
            }
            if (p_.shift) {
                const auto byType = slotted(d.shift.value(upper(e.empNo)));
                if (auto [w, any] = workRowOf(byType, 1, 10, QStringLiteral("SHF")); any) {
                    out.post(e, w);
                    r.shiftFound = true;
                }
            }
            // nplRun and restDayRun are set by the choice and not by data, so their headings and
            // totals appear even if no such row was written. With no employees to process they
            // stay false.
            if (p_.npl) {
                r.nplRun = true;
                postNplRow(d, e, out);
            }
            if (p_.restDay) {
                r.restDayRun = true;
                postRestDayRows(d, e, r, out);
            }
        }
    }
    tx.commit();

    readHeadings(db_, loginYear, r);
    // Comes after the inserts and adds to the allowance totals already in r.
    sumWrittenRows(db_, user, r);
    return r;
}

namespace {

// The landscape page's width and its eleven value columns.
constexpr double kOtPageW = 297 - 20;
// Eleven columns fit the 277 wide page: column 1 starts at 24, column 11 at 24 + 10 * 22.5 = 249
// and ends at 270. The step is 1.5 wider than a column, which leaves a gap between neighbours.
constexpr double kOtLabelW = 22, kOtColX = 24, kOtColStep = 22.5, kOtColW = 21;

// Columns count from 1, like the COL_VAL fields. Headings, details and totals all take their place
// from here, so they stay aligned.
QRectF otColRect(int i, double y, double h = 4) { return QRectF(kOtColX + (i - 1) * kOtColStep, y, kOtColW, h); }

// Returns the new element so that callers can set its name in the same statement.
report::Element& otText(report::Band& b, const QString& t, QRectF rect, report::Align a = report::Align::Left,
                        const report::Font& f = kSmall)
{
    report::Element& e = b.text(t, rect, a);
    e.font = f;
    return e;
}

// Page header with one heading row per kind found.
void otShiftPageHeader(report::Band& h, const OtShiftCheckResult& res, const QString& heading, const QString& title,
                       const QString& query, const QString& userId)
{
    const double W = kOtPageW;
    otText(h, heading, {0, 0, 200, 5}, report::Align::Left, kTitle).name = QStringLiteral("company");
    otText(h, title, {0, 6, 220, 5}, report::Align::Left, kBold).name = QStringLiteral("title");
    h.add(report::ElementKind::Line, {0, 11.5, W, 0});
    otText(h, QStringLiteral("Query : ") + query, {0, 12.5, 220, 4}).name
        = QStringLiteral("query");
    report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 50, 0, 50, 4});
    pg.text = QStringLiteral("Page %1 of %2");
    pg.font = kSmall;
    pg.align = report::Align::Right;
    report::Element& d = h.add(report::ElementKind::PrintDate, {W - 50, 4, 25, 4});
    d.font = kSmall;
    d.align = report::Align::Right;
    report::Element& tm = h.add(report::ElementKind::PrintTime, {W - 24, 4, 24, 4});
    tm.font = kSmall;
    tm.format = QStringLiteral("hh:nn:ss");
    tm.align = report::Align::Right;
    otText(h, QStringLiteral("Userid : ") + userId, {W - 50, 8, 50, 4}, report::Align::Right).name
        = QStringLiteral("user");
    // y is the running position below the fixed part of the header. A heading row moves it by 4,
    // and the closing line and band height follow from where it ends: OT alone has two rows, so y
    // reaches 26 and the height is 27.5.
    double y = 18;
    auto headingRow = [&](const QString& name, const QStringList& captions) {
        for (int i = 0; i < captions.size(); ++i)
            otText(h, captions[i], otColRect(i + 1, y), report::Align::Right, kBold).name = name;
        y += 4;
    };
    // Heading 9 stands over column 1 in the second row, just as workRowOf() places slot 9 there.
    // The two empty captions fill columns 9 and 10 so that the total falls on column 11.
    auto otRow = [&](int first, const QString& name) {
        QStringList c;
        for (int i = 0; i < 8; ++i)
            c << res.otHeadings[size_t(first + i)];
        c << QString() << QString() << QStringLiteral("OT Total ");
        headingRow(name, c);
    };
    // The heading rows appear in the order in which build() writes an employee's rows, so headings
    // and detail lines read in the same sequence.
    if (res.otFound) {
        otRow(1, QStringLiteral("headingOT"));
        otRow(9, QStringLiteral("headingAOT"));
    }
    if (res.shiftFound) {
        QStringList c;
        for (int i = 1; i <= 10; ++i)
            c << res.shiftHeadings[size_t(i)];
        c << QStringLiteral("Shift Total ");
        headingRow(QStringLiteral("headingSHF"), c);
    }
    if (res.nplRun)
        headingRow(QStringLiteral("headingNPL"),
                   {QStringLiteral("NPL-Day-C"), QStringLiteral("NPL-Day-L"), QStringLiteral("NPL-Day-N"),
                    QStringLiteral("NPL-Day-O"), QStringLiteral("NPL-Hr-C"), QStringLiteral("NPL-Hr-L"),
                    QStringLiteral("Absent-C"), QStringLiteral("Absent-L"), QStringLiteral("Absent-N"),
                    QStringLiteral("Absent-O"), QStringLiteral("NPL Total ")});
    // The first eight captions correspond to statuses 1 to 8 in this row and 9 to 16 in the row
    // below, as postRestDayRows() assigns them.
    if (res.restDayRun) {
        headingRow(QStringLiteral("headingRD"),
                   {QStringLiteral("RD 0.5DC"), QStringLiteral("RD 0.5DL"), QStringLiteral("RD 1.0DC"),
                    QStringLiteral("RD 1.0DL"), QStringLiteral("RD 1.5DC"), QStringLiteral("RD 1.5DL"),
                    QStringLiteral("RD 2.0DC"), QStringLiteral("RD 2.0DL"), res.allowanceCode1, res.allowanceCode2,
                    QStringLiteral("RD Total ")});
        headingRow(QStringLiteral("headingPH"),
                   {QStringLiteral("PH 0.5DC"), QStringLiteral("PH 0.5DL"), QStringLiteral("PH 1.0DC"),
                    QStringLiteral("PH 1.0DL"), QStringLiteral("PH 1.5DC"), QStringLiteral("PH 1.5DL"),
                    QStringLiteral("PH 2.0DC"), QStringLiteral("PH 2.0DL"), QString(), QString(),
                    QStringLiteral("PH Total ")});
    }
    h.add(report::ElementKind::Line, {0, y + 0.5, W, 0});
    h.height = y + 1.5;
}

// The detail line: the kind, columns 1 to 10 and the total; 9 and 10 blank when zero.
void otShiftDetail(report::Band& d)
{
    const double labelW = kOtLabelW;
    d.height = 4;
    report::Element& k = d.add(report::ElementKind::Computed, {2, 0, labelW - 2, 4});
    k.font = kSmall;
    k.name = QStringLiteral("kind");
    // OT and AOT rows both print as OT. An unknown or empty kind prints nothing.
    k.compute = [](const report::Row& row) {
        const QString kind = row.value(QStringLiteral("COL_DESC11")).asString();
        switch (kind.isEmpty() ? 0 : kind.at(0).unicode()) {
        case 'O':
        case 'A': return QStringLiteral("OT");
        case 'N': return QStringLiteral("NPL");
        case 'S': return QStringLiteral("SHIFT");
        case 'R': return QStringLiteral("RD");
        case 'P': return QStringLiteral("PH");
        default: return QString();
        }
    };
    for (int i = 1; i <= 11; ++i) {
        report::Element& e = d.field(QStringLiteral("COL_VAL%1").arg(i), otColRect(i, 0), report::Align::Right,
                                     QStringLiteral("0.00"));
        e.font = kSmall;
        e.name = QStringLiteral("val%1").arg(i);
        // Columns 9 and 10 are unused in several kinds and would otherwise show 0.00 there. The
        // lambda takes i by value because it is called after this loop has ended.
        if (i == 9 || i == 10)
            e.getText = [i](const report::Row& row, const QString& t) {
                return row.value(QStringLiteral("COL_VAL%1").arg(i)).asMoney().isZero() ? QString() : t;
            };
    }
}

// The summary: the grand totals of each kind found, the employee count.
void otShiftSummary(report::Band& s, const OtShiftCheckResult& res)
{
    const double W = kOtPageW, labelW = kOtLabelW;
    double y = 1;
    s.add(report::ElementKind::Line, {0, 0.5, W, 0});
    // Prints one total line and moves y down by 4.5. Columns past the given count stay empty,
    // which leaves 9 and 10 free for the allowances when the count is 8. Column 11 prints the
    // stored total, which does not include allowances.
    auto line = [&](const QString& caption, const QString& name, const std::array<Money, 12>& t, int columns,
                    bool allowances = false) {
        otText(s, caption, {0, y, labelW + 2, 4}, report::Align::Left, kBold).name = name;
        for (int i = 1; i <= columns; ++i)
            otText(s, common::formatMoney(QStringLiteral("0.00"), t[size_t(i)]), otColRect(i, y), report::Align::Right, kBold)
                .name = name + QStringLiteral("_%1").arg(i);
        // A zero allowance total is left blank, in line with the blank zeros of the detail rows.
        if (allowances) {
            if (!res.totals.allowance1.isZero())
                otText(s, common::formatMoney(QStringLiteral("0.00"), res.totals.allowance1), otColRect(9, y),
                       report::Align::Right, kBold).name = name + QStringLiteral("_9");
            if (!res.totals.allowance2.isZero())
                otText(s, common::formatMoney(QStringLiteral("0.00"), res.totals.allowance2), otColRect(10, y),
                       report::Align::Right, kBold).name = name + QStringLiteral("_10");
        }
        otText(s, common::formatMoney(QStringLiteral("0.00"), t[11]), otColRect(11, y), report::Align::Right, kBold).name
            = name + QStringLiteral("_11");
        y += 4.5;
    };
    const auto& t = res.totals;
    if (res.otFound) {
        line(QStringLiteral("Total OT"), QStringLiteral("totalOT"), t.of(CheckKind::Ot), 8);
        // This line has the same caption as the one above and differs only in its element names;
        // it holds types 9 to 16.
        line(QStringLiteral("Total OT"), QStringLiteral("totalAOT"), t.of(CheckKind::Aot), 8);
    }
    if (res.shiftFound)
        line(QStringLiteral("Total SHF"), QStringLiteral("totalSHF"), t.of(CheckKind::Shift), 10);
    if (res.nplRun)
        line(QStringLiteral("Total  NPL"), QStringLiteral("totalNPL"), t.of(CheckKind::Npl), 10);
    if (res.restDayRun) {
        line(QStringLiteral("Total RD"), QStringLiteral("totalRD"), t.of(CheckKind::RestDay), 8, true);
        line(QStringLiteral("Total PH"), QStringLiteral("totalPH"), t.of(CheckKind::Holiday), 8);
    }
    // Counts employees with at least one work row, so it can be lower than the number of employees
    // processed.
    otText(s, QStringLiteral("Total Employee Count : ") + QString::number(t.employees), {0, y + 1, 100, 4},
           report::Align::Left, kBold).name = QStringLiteral("employeeCount");
    s.height = y + 6;
}

} // namespace

// Lays out the rows that build() left in P_HIST3 and writes nothing itself. res supplies the
// title, headings and summary, so it has to belong to the rows now in the table.
report::PreparedReport OtShiftCheckReport::prepare(const OtShiftCheckResult& res) const
{
    // The list serves both as the SELECT list and as the field names of the report, so value i of
    // the query belongs to field i.
    static const QStringList fields = [] {
        QStringList f = {QStringLiteral("DEPT_CODE"), QStringLiteral("CAT_CODE"), QStringLiteral("EMP_CODE"),
                         QStringLiteral("EMP_NAME"), QStringLiteral("COL_DESC11")};
        for (int i = 1; i <= 11; ++i)
            f << QStringLiteral("COL_VAL%1").arg(i);
        return f;
    }();
    report::PreparedReport prepared;
    prepared.fields = fields;
    const bool g1 = p_.group1 != kNa, g2 = p_.group2 != kNa;
    {
        // The sort keys have to follow the order of the groups added below, or the rows of one
        // group would be scattered. ID comes last and is meant to keep an employee's lines in the
        // order they were written.
        QString order;
        if (g1) order += QStringLiteral("DEPT_CODE, ");
        if (g2) order += QStringLiteral("CAT_CODE, ");
        // Two employees of one name keep their rows apart.
        order += p_.orderByName ? QStringLiteral("EMP_NAME, EMP_CODE, ID") : QStringLiteral("EMP_CODE, ID");
        db::Query q(db_, QStringLiteral("SELECT ") + fields.join(QStringLiteral(", "))
                             + QStringLiteral(" FROM P_HIST3 WHERE USERID = :U ORDER BY ") + order);
        q.bind(QStringLiteral("U"), session_.user.userId);
        for (q.open(); !q.eof(); q.next()) {
            QList<db::Value> v;
            for (int i = 0; i < fields.size(); ++i)
                v.append(q.value(i));
            prepared.add(std::move(v));
        }
    }
    // Code descriptions of the grouping values.
    QHash<QString, QString> descriptions;   // category + "\t" + code
    for (const QString& cat : {p_.group1, p_.group2}) {
        if (cat == kNa)
            continue;
        db::Query q(db_, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C"));
        q.bind(QStringLiteral("C"), cat);
        for (q.open(); !q.eof(); q.next())
            descriptions.insert(cat + QLatin1Char('\t') + q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESC")));
    }

    report::Report& r = prepared.report;
    r.name = QStringLiteral("Data Entry Checking Report");
    r.caption = QStringLiteral("Data Entry Checking Report");
    r.previewZoom = 0.85;
    r.page.paper = report::Paper::A4;
    r.page.orientation = report::Orientation::Landscape;
    r.formatter = RegisterText;

    otShiftPageHeader(r.pageHeader, res, session_.companyHeading, OtShiftTitle(p_, res), BuildReportSubtitle(session_, nullptr),
                      GetReportUserId(session_));

    // The groups: the two organisation levels that are chosen, then the employee.
    auto groupBand = [&](const QString& field, const QString& category, bool newPage, const QString& name) {
        report::Group g;
        g.field = field;
        g.newPage = newPage;
        g.header.height = 6;
        otText(g.header, groupCaption(category), {0, 0.5, 25, 4}, report::Align::Left, kBold);
        report::Element& v = g.header.add(report::ElementKind::Computed, {26, 0.5, 180, 4});
        v.font = kBold;
        v.name = name;
        // The captures are copies because the lambda is kept in the report and called after this
        // function has returned.
        v.compute = [descriptions, category, field](const report::Row& row) {
            const QString code = row.value(field).asString();
            const auto it = descriptions.constFind(category + QLatin1Char('\t') + code);
            // Code A1 with the text Stores prints as "A1 (Stores )"; a code without a description
            // prints alone.
            return it == descriptions.constEnd() ? code : code + QStringLiteral(" (") + *it + QStringLiteral(" )");
        };
        g.header.add(report::ElementKind::Line, {0, 5.2, kOtPageW, 0});
        r.groups.append(g);
    };
    // Groups are appended from the outside in: first level, second level, then the employee.
    if (g1)
        groupBand(QStringLiteral("DEPT_CODE"), p_.group1, p_.newPage1, QStringLiteral("group1"));
    if (g2)
        groupBand(QStringLiteral("CAT_CODE"), p_.group2, p_.newPage2, QStringLiteral("group2"));
    {
        report::Group g;
        // Grouping goes by the code and not the name, so two employees with the same name get
        // separate headers.
        g.field = QStringLiteral("EMP_CODE");
        g.header.height = 4.5;
        otText(g.header, QStringLiteral("Employee#"), {0, 0.5, kOtLabelW, 4}, report::Align::Left, kBold);
        report::Element& v = g.header.add(report::ElementKind::Computed, {kOtColX, 0.5, 150, 4});
        v.font = kBold;
        v.name = QStringLiteral("employee");
        v.compute = [](const report::Row& row) {
            return row.value(QStringLiteral("EMP_CODE")).asString() + QLatin1Char(' ')
                + row.value(QStringLiteral("EMP_NAME")).asString();
        };
        r.groups.append(g);
    }

    otShiftDetail(r.detail);

    // The summary is filled with finished figures from res and does not add up the prepared rows.
    otShiftSummary(r.summary, res);
    return prepared;
}

} // namespace velto::reports
