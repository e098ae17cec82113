/*
 * Runs a user-defined report from its stored definition to its output. The definition is checked
 * against the catalogue first, because its table and column names become SQL text. A work table
 * then receives a row for the selected employees, on top of HR rows when an HR preparer has filled
 * some, and the rows are read back in report order for the text, DAT, CSV, dbf and spreadsheet
 * forms. A single Run object holds the state shared by these steps, so prepare() must finish
 * before the query, the row filling or the output methods are used.
 */
#include "reports/udr/report_run.h"
#include "reports/customer_variants.h"

#include "reports/udr/payroll_columns.h"
#include "reports/udr/text_layout.h"
#include "reports/udr/udr_dbf.h"
#include "reports/udr/udr_spreadsheet.h"
#include "common/records/pay_group_period.h"
#include "common/records/pay_helpers.h"
#include "common/session/menu_access.h"
#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "leave/leave_approver.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <cmath>
#include <optional>

namespace velto::reports::udr {

using db::Query;
using db::Value;

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

bool in(const QString& v, std::initializer_list<const char*> list)
{
    // The comparison is exact and case-sensitive, so callers trim a value first where blanks may
    // surround it.
    for (const char* s : list)
        if (v == QLatin1String(s)) return true;
    return false;
}

// EMPLOYEE's organisation codes are read from the user's service row.
QString serviceColumnOf(const QString& employeeField)
{
    // A report column on EMPLOYEE.DEPARTMENT_CODE is thus selected as EMPSERV.DEPARTMENT, from the
    // row that belongs to the user running the report.
    static const std::pair<const char*, const char*> map[] = {
        {"DEPARTMENT_CODE", "DEPARTMENT"}, {"SECTION_CODE", "SECTION"},   {"COST_CENTRE_CODE", "COST_CENTRE"},
        {"OCCUPATION_CODE", "OCCUPATION"}, {"COMPANY_CODE", "COMPANY"},   {"CATEGORY_CODE", "CATEGORY"},
        {"DIVISION_CODE", "DIVISION"},     {"JOB_GRADE_CODE", "JOB_GRADE"}};
    for (const auto& [f, s] : map)
        if (employeeField == QLatin1String(f)) return QString::fromLatin1(s);
    // Empty means that the field has no counterpart in the service row and is read from EMPLOYEE
    // itself.
    return QString();
}

bool noSelectEntry(const ReportColumn& c)
{
    // columnValue() looks these names up per employee through separate queries or the leave
    // approver, so the employee query must not ask for them as columns.
    return in(c.field, {"WK_DESC", "SUPVRNAME", "SUPVRNAME2", "SUPVRNAME3"}) || c.field.startsWith(QLatin1String("STINNAME"));
}

// The employee column a code-description column reads its code from.
std::pair<QString, QString> codeSourceOf(const ReportColumn& c)
{
    // This one code lives in EMPLOYMT, which is why prepare() also joins that table for a CODE
    // column with code SUBTOCCP.
    if (c.code == QLatin1String("SUBTOCCP")) return {S("EMPLOYMT"), c.code};
    if (in(c.code, {"DEPARTMENT", "OCCUPATION", "CATEGORY", "FCURR_CODE", "TENURE_SERV", "COST_CENTRE", "OLD_DEPARTMENT",
                    "OLD_OCCUPATION", "OLD_CATEGORY", "OLD_COMPANY", "OLD_SECTION", "OLD_JOBGRADE", "OLD_GRADE",
                    "OLD_SCALE", "OLD_DIVISION", "OLD_COST_CENTRE"}))
        return {S("EMPSERV"), c.code};
    // A code not listed above is taken as a column of EMPLOYEE, and requireColumn() refuses the
    // report if it is not one.
    return {S("EMPLOYEE"), c.code};
}

// The select-list entry (table, column) of a report column; empty when the
// column's value does not come from the employee query.
std::pair<QString, QString> selectEntryOf(const ReportColumn& c)
{
    const QString& d = c.database1;
    // This test comes before the table tests because the looked-up fields would otherwise be taken
    // for plain columns.
    if (noSelectEntry(c)) return {};
    if (d == QLatin1String("EMPLOYEE")) {
        const QString serv = serviceColumnOf(c.field);
        return serv.isEmpty() ? std::pair{S("EMPLOYEE"), c.field} : std::pair{S("EMPSERV"), serv};
    }
    // With a code set, the entry selects the code column and columnValue() later turns its content
    // into a description, using the field as the category. Without one, the field itself is the
    // column.
    if (d == QLatin1String("EMPLOYMT")) return {S("EMPLOYMT"), c.code.isEmpty() ? c.field : c.code};
    if (d == QLatin1String("EMPMISC") || d == QLatin1String("EMPSERV")) return {d, c.field};
    if (d == QLatin1String("CODE") || d == QLatin1String("CODE2")) return codeSourceOf(c);
    // Payroll, bank, formula and HR table columns end here; their values are obtained outside the
    // employee query.
    return {};
}

void requireColumn(const QString& table, const QString& column, const ReportColumn& c)
{
    // Names cannot be bound as parameters, so a name must both have an acceptable form and exist
    // in the catalogue before it may be joined into a statement.
    if (!db::isSafeColumnName(column) || !db::Catalogue::instance().hasColumn(table, column))
        throw InputError(S("Report column %1 (%2): the column \"%3\" is not a column of %4.")
                             .arg(c.id).arg(c.heading.trimmed(), column, table));
}

// A column of an HR table: its values come from the HR data preparation.
bool filledByHrPreparation(const ReportColumn& c)
{
    const QString& d = c.database1;
    // These two items are worked out by columnValue() whatever table the column names, so HR rows
    // never supply them.
    if (c.item() == 9006 || c.item() == 9900) return false;
    // What remains after the directly read tables and the payroll sources are ruled out counts as
    // HR. FORMULA is excluded too, so formulas are computed even on a row that already holds HR
    // values.
    return !in(d, {"EMPLOYEE", "EMPLOYMT", "EMPMISC", "EMPSERV", "CODE", "CODE2", "PAY_BANK", "FORMULA"}) &&
           PayrollSourceTable(d).isEmpty();
}

// Indexed by the sort key less one, so the order is part of the meaning: key 1 is EMP_NO, key 10
// is BASE_WAGE and key 11 is PAY_TYPE. fillEmployeeRow() relies on key 10 being the amount.
const char* const SortColumns[] = {"EMP_NO",        "EMP_NAME",        "SEX",          "MARITAL_STATUS",
                                   "RACE_CODE",     "NATIONAL_CODE",   "DEPARTMENT_CODE", "OCCUPATION_CODE",
                                   "CATEGORY_CODE", "BASE_WAGE",       "PAY_TYPE"};

} // namespace

// ---- checks ----------------------------------------------------------------

void CheckReportDefinition(const ReportHeader& header, const QList<ReportColumn>& columns)
{
    // Throws InputError at the first column that does not fit and returns silently otherwise.
    // prepare() calls it before the layout and the employee query are built, since both use names
    // from the definition.
    const db::Catalogue& cat = db::Catalogue::instance();
    for (const ReportColumn& c : columns) {
        const QString& d = c.database1;
        // Calling this does not return, so the code after each call may assume that the table was
        // accepted.
        const auto refuseTable = [&] {
            throw InputError(S("Report column %1 (%2): the table \"%3\" is not a table of the company.")
                                 .arg(c.id).arg(c.heading.trimmed(), d));
        };
        if (!db::isSafeIdentifier(d)) refuseTable();
        // A formula reads values already on the work row and has no database column to verify.
        if (d == QLatin1String("FORMULA")) continue;
        if (d == QLatin1String("CODE") || d == QLatin1String("CODE2")) {
            // The description comes from CODE, but what can be wrong in the definition is the
            // column holding the code. A CODE column with code DEPARTMENT is therefore checked as
            // EMPSERV.DEPARTMENT.
            const auto [table, column] = codeSourceOf(c);
            requireColumn(table, column, c);
            continue;
        }
        // columnValue() reads a fixed column of this table with the employee's bank and branch, so
        // nothing named by the definition is used.
        if (d == QLatin1String("PAY_BANK")) continue;
        if (!cat.find(d) && PayrollSourceTable(d).isEmpty()) refuseTable();
        if (const QString src = PayrollSourceTable(d); !src.isEmpty()) {
            // For P_DTRXAW these fixAllw values select the figure without a column name in code.
            // Other values need code to be a real column of the source table.
            const bool needsCode = !(src == QLatin1String("P_DTRXAW") &&
                                     in(c.fixAllw, {"1", "2", "3", "4", "F", "C", "X", "A", "Q"}));
            // Two more cases pass without a column check: TTAMT on P_HTRX, and fixAllw R on
            // P_DTRXAW when the report is not financial.
            const bool special = src == QLatin1String("P_HTRX") && c.code == QLatin1String("TTAMT");
            if (needsCode && !special && !(src == QLatin1String("P_DTRXAW") && c.fixAllw == QLatin1String("R") &&
                                           !header.financial()))
                requireColumn(src, c.code, c);
            continue;
        }
        if (in(d, {"EMPLOYEE", "EMPLOYMT", "EMPMISC", "EMPSERV"})) {
            if (d == QLatin1String("EMPSERV") && in(c.col, {"137", "138", "139"})) continue;
            if (d == QLatin1String("EMPLOYEE") && c.item() == 9006) continue;
            const auto [table, column] = selectEntryOf(c);
            if (!table.isEmpty()) requireColumn(table, column, c);
            continue;
        }
        // An HR table: the column it reads must be one of its own.
        const QString column = c.code.isEmpty() ? c.field : c.code;
        // An empty name and these three words are accepted as they stand, without being looked up
        // among the columns of the HR table.
        if (column.isEmpty() || in(column, {"FULL", "TXALLOCATE", "TX_ALLOCATE"})) continue;
        requireColumn(d, column, c);
    }
    // The sort columns must be work columns of the report.
    const auto isWorkColumn = [&](const QString& name) {
        // Sort columns are matched against field2, the name a column has in the work table, and
        // not against its source field. Case and blanks around the header's name do not matter.
        for (const ReportColumn& c : columns)
            if (c.field2.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    // A blank sort column is valid and simply sets no sort.
    if (!header.column1.trimmed().isEmpty() && !isWorkColumn(header.column1)) throw InputError(S("Invalid first column sort !"));
    if (!header.column2.trimmed().isEmpty() && !isWorkColumn(header.column2)) throw InputError(S("Invalid second column sort !"));
}

void CheckReportReadRights(db::Database& db, const QList<ReportColumn>& columns, const QString& userId,
                           const QString& maintenanceUserId)
{
    // Keyed by the real source table, so several report columns, or several payroll names that
    // resolve to one table, cause one rights check.
    QStringList seen;
    for (const ReportColumn& c : columns) {
        const QString table = PayrollSourceTable(c.database1).isEmpty() ? c.database1 : PayrollSourceTable(c.database1);
        if (seen.contains(table)) continue;
        seen << table;
        // An empty menu name means that no read right is attached to the table here, and the check
        // is skipped.
        const QString menu = ReadRightMenuOf(table);
        if (!menu.isEmpty()) common::CheckTableReadRight(db, menu, userId, S("Y"), table, maintenanceUserId);
    }
}

QString ServiceYearsMonthsText(QDate hired, QDate terminated, QDate today)
{
    // A leaver's service stops at the termination date; for others it runs to today.
    const QDate end = terminated.isValid() ? terminated : today;
    // Without a hire date the span is 0 days, which comes out as "0.00 Months".
    const qint64 days = hired.isValid() ? common::DaySpanInclusive(hired, end) : 0;
    // Years to four decimals, as a whole number of ten-thousandths.
    const qint64 scaled = qint64(std::llround(double(days) * 10000.0 / 365.0));
    // 1000 days give 27397 ten-thousandths: 27397 / 10000 is 2 years, and the rest, 7397 * 12 /
    // 10000, is 8 months, so the text is "2.00 years 8.00 months". The integer division cuts
    // downwards, so the months stay between 0 and 11 and a rest of 9999 still gives 11.
    const qint64 years = scaled / 10000;
    const qint64 months = (scaled % 10000) * 12 / 10000;
    const QString m = QString::number(months) + S(".00");
    // The year part is left out below one year: 364 days give 9973, hence "11.00 Months". The
    // capital M appears in this short form only.
    if (years != 0) return QString::number(years) + S(".00 years ") + m + S(" months");
    return m + S(" Months");
}

QString DependantAgeText(QDate birth, QDate today)
{
    // 30 December 1899 is day zero of the OLE Automation date type, so a stored zero date is
    // treated like a missing one and gives an empty text.
    if (!birth.isValid() || birth == QDate(1899, 12, 30)) return QString();
    const common::DateDiff d = common::DateDiffParts(birth, today);
    const QString months = QString::number(d.months) + S(" Months");
    // The longer form ends in a blank, as in "3 Years 4 Months ". RewriteDependantAges() compares
    // the whole text, so changing that blank would make it rewrite every such stored age once.
    if (d.years != 0) return QString::number(d.years) + S(" Years ") + months + QLatin1Char(' ');
    return months;
}

void RewriteDependantAges(db::Database& db, QDate today)
{
    // The changes are collected first and written after the reading query has gone out of scope,
    // so no row is updated while the same table is being read.
    std::vector<std::pair<qint64, QString>> changed;
    {
        Query q(db, S("SELECT RID, BIRTH_DATE, DEP_AGE FROM FAMILY ORDER BY RID"));
        for (q.open(); !q.eof(); q.next()) {
            const QString age = DependantAgeText(q.date(S("BIRTH_DATE")), today);
            // A NULL age is stored anew even when the computed text is empty; otherwise only rows
            // whose text differs are touched.
            if (q.isNull(S("DEP_AGE")) || q.text(S("DEP_AGE")) != age) changed.emplace_back(q.integer(S("RID")), age);
        }
    }
    // When all ages are current, no transaction is opened at all.
    if (changed.empty()) return;
    db::Transaction tx(db);
    Query update(db, S("UPDATE FAMILY SET DEP_AGE = :A WHERE RID = :R"));
    for (const auto& [rid, age] : changed) {
        update.bind(S("A"), age);
        update.bind(S("R"), rid);
        update.exec();
    }
    tx.commit();
}

QHash<QString, QString> RateFormulaDescriptions(db::Database& db)
{
    QHash<QString, QString> out;
    // A database without this table gives an empty map, not an error.
    if (!db.tableExists(S("LIST"))) return out;
    Query q(db, S("SELECT [VALUE], [DESC] FROM LIST WHERE [TYPE] = 'REP' ORDER BY [TYPE], [ID]"));
    for (q.open(); !q.eof(); q.next()) {
        const QString code = q.text(S("VALUE")).trimmed();
        // The rows arrive by ID, so for a code listed twice the description with the lower ID is
        // kept.
        if (!out.contains(code)) out.insert(code, q.text(S("DESC")));
    }
    return out;
}

QString WorkPassTypeLabel(const QString& type)
{
    // The match is on the exact code, so the caller trims it first: "E7" becomes "TEP". A type
    // that is not listed is returned unchanged.
    static const std::pair<const char*, const char*> labels[] = {
        {"E7", "TEP"}, {"TW", "TWP"}, {"E5", "EPE"}, {"E6", "SEP"}, {"PE", "PEP"},
        {"LP", "LTVP"}, {"L+", "LTVP+"}, {"ST", "STP"}, {"LC", "LOC"}, {"PC", "PLOC"}};
    for (const auto& [code, label] : labels)
        if (type == QLatin1String(code)) return QString::fromLatin1(label);
    return type;
}

// ---- the run ---------------------------------------------------------------

namespace {

// The statements that write the run's work rows: one row inserted or
// updated with every column bound, and new rows inserted by the batch.
struct UdrWorkRowWriter {
    // The queries are built from the parameter db and not from db_. Members are initialised in the
    // order of their declaration, and db_ is declared after the queries, so it would not be bound
    // yet.
    UdrWorkRowWriter(db::Database& db, const db::TableDef& def, const QString& table)
        : insert(db), update(db), firstRow(db), dropRow(db), sameId(db), db_(db), def_(def), table_(table)
    {
        QStringList places;
        for (const db::ColumnDef& c : def_.columns()) {
            names << c.name;
            places << S(":") + c.name.toUpper();
        }
        // The parameters are named after the columns in capitals, which is what upperNames holds
        // and bindRow() binds by.
        insert.setSql(S("INSERT INTO %1 (%2) VALUES (%3)").arg(table_, names.join(S(", ")), places.join(S(", "))));
        QStringList sets;
        for (const QString& n : names) sets << n + S(" = :") + n.toUpper();
        // The UDR_ prefix keeps the row's own key apart from the column parameters in the same
        // statement.
        update.setSql(S("UPDATE %1 SET %2 WHERE RID = :UDR_RID").arg(table_, sets.join(S(", "))));
        // The lowest RID counts as the employee's first HR record; writeEmployeeRows() merges his
        // report values into that row.
        firstRow.setSql(S("SELECT * FROM %1 WHERE EMP_NO = :E ORDER BY RID").arg(table_) + db_.dialect().limit(1));
        dropRow.setSql(S("DELETE FROM %1 WHERE RID = :UDR_RID").arg(table_));
        // Only rows without an ID are numbered, so a row that already has its number keeps it.
        sameId.setSql(S("UPDATE %1 SET ID = :UDR_ID WHERE EMP_NO = :E AND ID IS NULL").arg(table_));
        for (const QString& n : names) {
            upperNames << n.toUpper();
            lowerNames << n.toLower();
        }
        // New work rows go in by the batch, one statement for many rows
        // rather than an exchange with the server per employee; each row's
        // parameters are its columns' names with the row's place in the batch.
        batchRows_ = std::max(1, std::min(50, 30000 / std::max(1, int(names.size()))));
        // With 40 columns 30000 / 40 is 750, so the cap of 50 rows applies; with 1000 columns it
        // is 30 rows. This holds a statement to 30000 parameters, short of a single row that needs
        // more. The third row's EMP_NO is bound as EMP_NO_R2.
        batchPlaces_.resize(static_cast<size_t>(batchRows_));
        for (int j = 0; j < batchRows_; ++j)
            for (const QString& u : upperNames) batchPlaces_[size_t(j)] << u + S("_R") + QString::number(j);
    }

    void bindRow(Query& q, const QHash<QString, Value>& row) const { bindRowAs(q, row, upperNames); }

    // A new row of the batch; nothing reads the work table before the
    // loop ends.
    void add(QHash<QString, Value> row)
    {
        pending_.push_back(std::move(row));
        if (int(pending_.size()) >= batchRows_) flush();
    }

    void flush()
    {
        // Without this an empty list would produce an INSERT with no value groups.
        if (pending_.empty()) return;
        const int n = int(pending_.size());
        std::unique_ptr<Query> partial;
        // The text of a full batch is the same each time, so its query is made once and reused. A
        // shorter remainder needs fewer value groups and gets a query of its own.
        if (n == batchRows_ && !fullBatch_) fullBatch_ = std::make_unique<Query>(db_, batchSql(n));
        if (n != batchRows_) partial = std::make_unique<Query>(db_, batchSql(n));
        Query& q = n == batchRows_ ? *fullBatch_ : *partial;
        for (int j = 0; j < n; ++j) bindRowAs(q, pending_[size_t(j)], batchPlaces_[size_t(j)]);
        q.exec();
        // Cleared after the insert has succeeded; if exec() throws, the rows are still in the
        // list.
        pending_.clear();
    }

    QStringList names, upperNames, lowerNames;
    Query insert, update, firstRow, dropRow, sameId;

private:
    void bindRowAs(Query& q, const QHash<QString, Value>& row, const QStringList& places) const
    {
        // Columns, lowerNames and places are parallel lists matched by position, so all three must
        // follow the order of the table definition.
        const QList<db::ColumnDef>& defs = def_.columns();
        for (int i = 0; i < defs.size(); ++i) {
            const db::ColumnDef& def = defs[i];
            // Row keys are lower case. A column that was never filled yields a null value here and
            // is still bound, so a reused query carries nothing over from the row before.
            const Value v = row.value(lowerNames[i]);
            const QString& place = places[i];
            // Text, memo and money columns never receive NULL: they get an empty text or a zero
            // amount instead. Text is also cut to the column width, so 14 characters for a width
            // of 10 lose the last 4. Other types, such as dates, may stay NULL.
            if (def.type == 'C') q.bind(place, v.isNull() ? QString() : v.asString().left(def.width));
            else if (def.type == '$') q.bind(place, v.isNull() ? Money() : AmountOf(v));
            else if (def.type == 'M') q.bind(place, v.isNull() ? QString() : v.asString());
            else q.bind(place, v);
        }
    }
    QString batchSql(int n) const
    {
        QStringList groups;
        // Two rows give groups of the form (:EMP_NO_R0, :EMP_NAME_R0), (:EMP_NO_R1, :EMP_NAME_R1).
        for (int j = 0; j < n; ++j) groups << S("(:") + batchPlaces_[size_t(j)].join(S(", :")) + S(")");
        return S("INSERT INTO %1 (%2) VALUES %3").arg(table_, names.join(S(", ")), groups.join(S(", ")));
    }

    db::Database& db_;
    // Held by reference: the definition must outlive the writer. Run keeps it in layout_ for the
    // whole run.
    const db::TableDef& def_;
    const QString table_;
    int batchRows_ = 1;
    std::vector<QStringList> batchPlaces_;
    std::unique_ptr<Query> fullBatch_;
    std::vector<QHash<QString, Value>> pending_;
};

class Run {
public:
    // Session, options, prompt and progress are kept as references and must stay alive until run()
    // returns.
    Run(db::Database& db, const ReportSession& s, const UdrRunOptions& o, ui::Prompt& prompt, ui::Progress& progress)
        : db_(db), s_(s), o_(o), prompt_(prompt), progress_(progress), variants_(Variants::from(s.customer)),
          hidden_(db, s.filters.hideWageQueryCondition)
    {
    }

    UdrRunResult run(HrDataPreparer* hr);

private:
    // The report's header, columns and work table layout, the joins and
    // the period range they ask; false when the report has no column.
    bool prepare();
    // Whether the HR data preparer put the employees' HR rows into the work
    // table.
    bool prepareHrRows(HrDataPreparer* hr, const WorkTable& table);
    // The work row of each employee of the selection, committed by 500.
    void writeEmployeeRows(UdrWorkRowWriter& w, bool hrRows, UdrRunResult& result);
    // The employee's values onto his work row (which holds his first HR
    // record's values when fromHr); true when a number column is not zero.
    bool fillEmployeeRow(QHash<QString, Value>& row, const Query& emp, const QString& empNo, bool hidden, int counter,
                         bool fromHr);
    void computeHrFormulas(UdrWorkRowWriter& w, const WorkTable& table);
    WorkRows readBack(const QStringList& names, const WorkTable& table);
    // The sort text that prepare() builds from the sort key and the header's sort columns, used
    // when the rows are read back.
    QString order_;
    common::SqlFilter employeeQuery() const;
    bool includeEmployee(const Query& e);
    bool includeEmployee(const HrDataPreparer::EmployeeFacts& e);
    Value columnValue(const ReportColumn& c, const Query& e, const QHash<QString, Value>& row);
    // The employee of the current row, as the pay columns read him.
    PayrollEmployee payee_;
    Value codeDescription(const QString& category, const QString& code);
    void writeOutputs(UdrRunResult& result, const WorkRows& rows);
    std::optional<common::PayGroupPeriodDates> groupPeriod(const QString& group, const QString& period, const QString& cycle);

    db::Database& db_;
    const ReportSession& s_;
    const UdrRunOptions& o_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    const Variants variants_;
    common::HiddenWageCheck hidden_;
    ReportHeader header_;
    QList<ReportColumn> columns_;
    WorkTableLayout layout_;
    bool joinEmploymt_ = false, joinEmpmisc_ = false;
    // Earliest and latest period of the columns of a financial report, as text; both equal the
    // edited period when no column sets a range.
    QString rangeFrom_, rangeTo_;
    std::unique_ptr<PayrollColumns> payroll_;
    ComputedColumns computed_;
    // Descriptions by category and code. Codes without a description are kept as empty texts, so
    // they are not queried again.
    QHash<QString, Value> codeCache_;
    // A pay group period that was not found is remembered too, as an empty optional.
    QHash<QString, std::optional<common::PayGroupPeriodDates>> groupCache_;
    // Each is created at its first use and then bound again for every further employee, so a
    // report that does not need one never prepares it.
    std::unique_ptr<Query> cpfMax_, bankName_, supervisor_, yrCode_, paidInRange_, loginPay_;
    // When set, supervisor details come from the leave approver instead of the employee's
    // supervisor codes.
    bool approvals_ = false;
};

common::SqlFilter Run::employeeQuery() const
{
    // The select list has two parts: fixed columns needed for choosing employees and for special
    // values, and one entry per report column under its work table name, which columnValue() reads
    // back by that alias.
    const db::Catalogue& cat = db::Catalogue::instance();
    QStringList select = {S("EMPLOYEE.EMP_NO AS EMP_NO"), S("EMPLOYEE.EMP_NAME AS EMP_NAME")};
    for (const char* c : {"HIRED_DATE", "TERMINATION_DATE", "LAST_PAYMENT_DATE", "PAY_GROUP", "BANK_ID", "BANK_BRANCH_CODE",
                          "IS_CP22A_OLD", "SUPERVISOR_CODE", "SUPERVISOR_CODE2", "SUPERVISOR_CODE3", "PR_APPROVE_DATE",
                          "BENEFIT_SCHEME", "HIDE_WAGE", "IS_SEMI_MTH", "DEPARTMENT_CODE", "CATEGORY_CODE"})
        if (cat.hasColumn(S("EMPLOYEE"), QLatin1String(c))) select << S("EMPLOYEE.%1 AS %1").arg(QLatin1String(c));
    select << S("EMPLOYEE.FUND_LEVY AS FUNDLEVY") << S("EMPSERV.LEN_OF_SVS_MTH AS SVS_MTH")
           << S("EMPSERV.LEN_OF_SVS_YRS AS SVS_YRS") << S("EMPSERV.AGE AS SVS_AGE");
    // Higher keys have no entry in SortColumns and must not index it.
    if (o_.sortKey <= 11) select << S("EMPLOYEE.%1 AS SORT1").arg(QLatin1String(SortColumns[o_.sortKey - 1]));
    for (const ReportColumn& c : columns_) {
        const auto [table, column] = selectEntryOf(c);
        if (table.isEmpty()) continue;
        // Checked against the catalogue before the run began.
        select << S("%1.%2 AS %3").arg(table, db_.dialect().quote(column), c.field2.toLower());
    }
    // EMPSERV can hold rows of several users, so the user id belongs to the join; without it an
    // employee would appear once for each user with a row for him. An employee without a row for
    // this user is not reported.
    QString from = S(" FROM EMPLOYEE, EMPSERV");
    QString where = S(" WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :UDR_USERID");
    // This is an inner join: an employee without an EMPLOYMT row drops out of the report. It is
    // therefore added only when a column reads that table, and the same holds for EMPMISC below.
    if (joinEmploymt_) {
        from += S(", EMPLOYMT");
        where += S(" AND EMPLOYMT.EMP_NO = EMPLOYEE.EMP_NO");
    }
    if (joinEmpmisc_) {
        from += S(", EMPMISC");
        where += S(" AND EMPMISC.EMP_NO = EMPLOYEE.EMP_NO");
    }
    // The filters are appended as text behind the WHERE conditions, so this part must come first
    // and the ORDER BY last.
    common::SqlFilter f = common::SqlFilter::constant(S("SELECT ") + select.join(S(", ")) + from + where + S(" "));
    f.params.append({S("UDR_USERID"), s_.user.userId});
    f.append(s_.filters.queryProfileFilter);
    f.append(s_.filters.employeeFilter);
    if (!o_.queryFilter.sql.trimmed().isEmpty()) f.append(o_.queryFilter);
    f.appendText(S(" ORDER BY EMPLOYEE.EMP_NO"));
    return f;
}

std::optional<common::PayGroupPeriodDates> Run::groupPeriod(const QString& group, const QString& period, const QString& cycle)
{
    // The separators keep neighbouring parts from running together into the same key.
    const QString key = group + QLatin1Char('|') + period + QLatin1Char('|') + cycle;
    const auto it = groupCache_.constFind(key);
    if (it != groupCache_.cend()) return *it;
    const auto found = common::FindPayGroupPeriod(db_, group, period, cycle);
    groupCache_.insert(key, found);
    return found;
}

bool Run::includeEmployee(const Query& e)
{
    if (o_.employees == EmployeeChoice::All) return true;
    // Where the column does not exist in the database, an empty text stands in for it and the
    // mid-month test does not apply.
    return includeEmployee(HrDataPreparer::EmployeeFacts{e.text(S("EMP_NO")), e.date(S("HIRED_DATE")),
                                                         e.date(S("LAST_PAYMENT_DATE")), e.text(S("PAY_GROUP")),
                                                         e.hasColumn(S("IS_SEMI_MTH")) ? e.text(S("IS_SEMI_MTH")) : QString()});
}

bool Run::includeEmployee(const HrDataPreparer::EmployeeFacts& e)
{
    // Repeated here because the HR preparer calls this overload directly, without passing through
    // the one above.
    if (o_.employees == EmployeeChoice::All) return true;
    const QDate lastPay = e.lastPayment, hired = e.hired;
    const QString rawGroup = e.payGroup.trimmed();
    const QString cycle = s_.period.editCycle;
    const QString period = s_.period.editPeriod;
    if (header_.financial()) {
        // In a financial report, employees with no pay group or with WEEKLY are measured against
        // the periods of STD.
        const QString group = rawGroup.isEmpty() || rawGroup == QLatin1String("WEEKLY") ? S("STD") : rawGroup;
        // An undefined first or last period ends the whole run with an error; it does not merely
        // leave out the employee.
        for (const QString& p : {rangeFrom_, rangeTo_})
            if (!common::PayGroupPeriodDefined(db_, group, p, cycle))
                throw velto::Error(S("Unable to locate Pay Group : ") + group + S(" Period : ") + p);
        const auto first = groupPeriod(group, rangeFrom_, cycle), last = groupPeriod(group, rangeTo_, cycle);
        const QDate start = first ? first->start : QDate(), end = last ? last->end : QDate();
        // Someone hired after the range is in only if he was paid within it. For 202401 to 202403
        // ending on 31 March, a hire on 5 April needs a P_HTRX row in those periods.
        if (hired.isValid() && end.isValid() && hired > end) {
            if (!paidInRange_)
                paidInRange_ = std::make_unique<Query>(db_, S("SELECT PERIOD FROM P_HTRX WHERE EMPCODE = :E AND PERIOD >= :P1 "
                                                              "AND PERIOD <= :P2 ORDER BY EMPCODE, PERIOD, CYCLE") +
                                                                db_.dialect().limit(1));
            paidInRange_->bind(S("E"), e.empNo);
            paidInRange_->bind(S("P1"), rangeFrom_);
            paidInRange_->bind(S("P2"), rangeTo_);
            paidInRange_->open();
            return !paidInRange_->eof();
        }
        // Leavers stay in when the last payment falls on or after the first day of the range. A
        // missing date on either side also keeps them in.
        return !lastPay.isValid() || !start.isValid() || lastPay >= start;
    }
    const int year = period.left(4).toInt();
    // The calendar year is the fallback; the group's own January start and December end replace it
    // when they are defined. For WEEKLY the year runs from cycle 1 of January to cycle 5 of
    // December.
    QDate yearStart(year, 1, 1), yearEnd(year, 12, 31);
    const bool weekly = rawGroup == QLatin1String("WEEKLY");
    if (const auto jan = groupPeriod(rawGroup, QString::number(year) + S("01"), weekly ? S("1") : cycle)) yearStart = jan->start;
    if (const auto dec = groupPeriod(rawGroup, QString::number(year) + S("12"), weekly ? S("5") : cycle)) yearEnd = dec->end;
    const auto now = groupPeriod(rawGroup, period, cycle);
    // Without a defined period there are no dates to compare, so the employee is kept.
    if (!now) return true;
    // The employment must overlap the period, with both boundary days counting as inside. A
    // missing date does not exclude.
    bool include = (!lastPay.isValid() || lastPay >= now->start) && (!hired.isValid() || now->end >= hired);
    // At the end-of-month run, a semi-monthly employee whose last payment is on or before the
    // middle date is left out, although his dates overlap the month.
    if (include && o_.payPeriod.endMonth() && e.semiMonthly == QLatin1String("T") && lastPay.isValid() &&
        now->mid.isValid() && lastPay <= now->mid)
        include = false;
    // This brings leavers of the year back: in period 202406 a last payment on 10 February 2024
    // fails the overlap but lies between 1 January and 31 December, so he is included.
    if (!include && o_.employees == EmployeeChoice::IncludeTerminated && lastPay.isValid() && lastPay >= yearStart &&
        lastPay <= yearEnd)
        include = true;
    // Last resort: an employee ruled out so far is included after all when the first P_HTRX row of
    // the period shows a non-zero net wage, and the user is told.
    if (!include && o_.showLog) {
        if (!loginPay_)
            loginPay_ = std::make_unique<Query>(db_, S("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P "
                                                       "ORDER BY EMPCODE, PERIOD, CYCLE") + db_.dialect().limit(1));
        loginPay_->bind(S("E"), e.empNo);
        loginPay_->bind(S("P"), period);
        loginPay_->open();
        if (!loginPay_->eof() && loginPay_->money(S("NETT_WAGE")) != Money()) {
            prompt_.info(S("Warning. Employee# ") + e.empNo + S(" has payroll transaction with resignation date on ") +
                         lastPay.toString(S("dd/MM/yyyy")));
            include = true;
        }
    }
    return include;
}

Value Run::codeDescription(const QString& category, const QString& code)
{
    const QString key = category + QLatin1Char('|') + code;
    const auto it = codeCache_.constFind(key);
    if (it != codeCache_.cend()) return *it;
    const Value v = Query::scalar(db_, S("SELECT [DESC] FROM CODE WHERE CATEGORY = :C AND CODE = :K"),
                                  {{S("C"), category}, {S("K"), code}});
    // An unknown code becomes an empty text here, so callers never receive a null value.
    const Value out(v.isNull() ? QString() : v.asString());
    codeCache_.insert(key, out);
    return out;
}

Value Run::columnValue(const ReportColumn& c, const Query& e, const QHash<QString, Value>& row)
{
    // The order of the tests matters: numbered items and specially looked-up fields are handled
    // first, and the conversion by type further down serves the remaining plain columns.
    const QString& d = c.database1;
    const QString& f = c.field;
    const int item = c.item();
    const QString& alias = c.field2;
    // Null when the column has no entry in the employee query.
    const auto own = [&] { return e.hasColumn(alias) ? e.value(alias) : Value(); };
    // Whole years only: 5.75 years of service give 5 here, and the next item turns the remaining
    // 0.75 into 9 months.
    if (d == QLatin1String("EMPSERV") && item == 137) return Value(Money::fromUnits(qint64(e.dbl(S("SVS_YRS")))));
    if (d == QLatin1String("EMPSERV") && item == 138) {
        const double yrs = e.dbl(S("SVS_YRS"));
        return Value(common::RoundDec(0, Money::fromDouble((yrs - std::trunc(yrs)) * 12)));
    }
    if (d == QLatin1String("EMPSERV") && item == 139) return Value(QString::number(qint64(e.dbl(S("SVS_AGE")))));
    // Service is counted up to the day of the run, not to the end of the reported period.
    if (item == 9006)
        return Value(ServiceYearsMonthsText(e.date(S("HIRED_DATE")), e.date(S("TERMINATION_DATE")), QDate::currentDate()));
    if (item == 9900) return Value(variants_.customerItemValue);
    if (d == QLatin1String("PAY_BANK")) {
        if (!bankName_)
            bankName_ = std::make_unique<Query>(db_, S("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = :B AND BANK_BRANCH = :R"));
        bankName_->bind(S("B"), e.text(S("BANK_ID")));
        bankName_->bind(S("R"), e.text(S("BANK_BRANCH_CODE")));
        bankName_->open();
        return Value(bankName_->eof() ? QString() : bankName_->text(S("BANK_NAME")));
    }
    if (d == QLatin1String("EMPLOYEE")) {
        const QString emp = e.text(S("EMP_NO"));
        // Must be tested before the shorter STIN prefix below, which would match these names too.
        // The level is the ninth character: "2" for STINNAME2.
        if (f.startsWith(QLatin1String("STINNAME")))
            return Value(approvals_ ? common::GetLeaveApprover(db_, emp, S("STINNAME"), f.mid(8, 1)) : QString());
        if (in(f, {"SUPVRNAME", "SUPVRNAME2", "SUPVRNAME3"})) {
            // SUPVRNAME has nine characters, so a tenth is the level; the plain name means level
            // 1.
            const QString level = f.size() > 9 ? f.mid(9, 1) : S("1");
            if (approvals_) return Value(common::GetLeaveApprover(db_, emp, S("EMP_NAME"), level));
            // The first supervisor's column carries no digit, while levels 2 and 3 append theirs.
            const QString col = level == QLatin1String("1") ? S("SUPERVISOR_CODE") : S("SUPERVISOR_CODE") + level;
            const QString code = e.hasColumn(col) ? e.text(col).trimmed() : QString();
            if (code.isEmpty()) return Value(QString());
            if (!supervisor_) supervisor_ = std::make_unique<Query>(db_, S("SELECT EMP_NAME FROM SUPVRTBL WHERE EMP_NO = :E"));
            supervisor_->bind(S("E"), code);
            supervisor_->open();
            return Value(supervisor_->eof() ? QString() : supervisor_->text(S("EMP_NAME")));
        }
        // SUPERVISOR_CODE has 15 characters, and a sixteenth is the level. Without approvals these
        // fields fall through to the plain handling below and show the stored code.
        if (approvals_ && in(f, {"SUPERVISOR_CODE", "SUPERVISOR_CODE2", "SUPERVISOR_CODE3"}))
            return Value(common::GetLeaveApprover(db_, emp, S("SUP_NO"), f.size() > 15 ? f.mid(15, 1) : S("1")));
        if (approvals_ && f.startsWith(QLatin1String("STIN")))
            return Value(common::GetLeaveApprover(db_, emp, S("STIN"), f.mid(4, 1)));
        if (f == QLatin1String("WP_TYPE")) return Value(WorkPassTypeLabel(own().asString().trimmed()));
        if (f == QLatin1String("WK_DESC")) {
            if (!yrCode_) yrCode_ = std::make_unique<Query>(db_, S("SELECT DESCR FROM YRCODE WHERE YRCODE = :Y AND CODE = :C"));
            // The description is the one valid for the year of the edited period: 202406 looks
            // under 2024.
            yrCode_->bind(S("Y"), s_.period.editPeriod.left(4));
            yrCode_->bind(S("C"), e.text(S("IS_CP22A_OLD")));
            yrCode_->open();
            return Value(yrCode_->eof() ? QString() : yrCode_->text(S("DESCR")));
        }
        if (f == QLatin1String("FUND_LEVY"))
            return Value(common::ResolvePrFundClass(e.text(S("FUNDLEVY")), e.date(S("PR_APPROVE_DATE")), s_.period.editPeriod,
                                                    s_.period.editPeriod));
        if (f == QLatin1String("CPF_MAX")) {
            if (!cpfMax_) cpfMax_ = std::make_unique<Query>(db_, S("SELECT CPFMAX FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y"));
            // Only a positive amount of the current year counts. Otherwise the year before is read
            // and its amount taken as it is, and with no row there either the value is null.
            const int year = s_.period.editPeriod.left(4).toInt();
            cpfMax_->bind(S("E"), emp);
            cpfMax_->bind(S("Y"), QString::number(year));
            cpfMax_->open();
            if (!cpfMax_->eof() && cpfMax_->money(S("CPFMAX")) > Money()) return Value(cpfMax_->money(S("CPFMAX")));
            cpfMax_->bind(S("Y"), QString::number(year - 1));
            cpfMax_->open();
            return cpfMax_->eof() ? Value() : Value(cpfMax_->money(S("CPFMAX")));
        }
    }
    // Anything but Y, a missing value included, reads as No.
    if (d == QLatin1String("EMPMISC") && f.startsWith(QLatin1String("CHECKBONUS")))
        return Value(own().asString().trimmed() == QLatin1String("Y") ? S("Yes") : S("No"));
    // The query has delivered the code; the column's field is the category under which its
    // description is found.
    if ((d == QLatin1String("EMPLOYMT") && !c.code.isEmpty()) || d == QLatin1String("CODE") || d == QLatin1String("CODE2"))
        return codeDescription(f, own().asString().trimmed());
    if (in(d, {"EMPLOYMT", "EMPMISC", "EMPLOYEE", "EMPSERV"})) {
        const Value v = own();
        // A missing number becomes zero, so totals and the zero test always have an amount. A
        // missing date further down stays null instead.
        if (c.type1 == QLatin1String("N")) return Value(v.isNull() ? Money() : v.asMoney());
        if (c.type1 == QLatin1String("A")) {
            if (f.startsWith(QLatin1String("BOOLEAN"))) return Value(v.asString().trimmed() == QLatin1String("T") ? S("Y") : S("N"));
            return Value(v.asString());
        }
        if (c.type1 == QLatin1String("D")) {
            const QDate date = v.asDate();
            if (!date.isValid()) return Value();
            // Mail merge receives the date as text, day first; other outputs keep a real date.
            return o_.mailMerge ? Value(date.toString(S("dd/MM/yyyy"))) : Value(date);
        }
        if (c.type1 == QLatin1String("M") || c.type1 == QLatin1String("L")) return Value(v.asString());
        return Value();
    }
    if (!PayrollSourceTable(d).isEmpty()) {
        // payee_ must already describe this employee; writeEmployeeRows() sets it before the row
        // is filled.
        return payroll_->value(c, payee_);
    }
    // The row holds what was put there before this column, so a formula can use only earlier
    // columns and values already taken from an HR record.
    if (d == QLatin1String("FORMULA")) return computed_.value(c, row);
    // An HR table column ends here when no HR record supplied its value, and stays null.
    return Value();
}

bool Run::prepare()
{
    // Every check happens here, before run() creates the work table, so a refused definition
    // leaves no table behind.
    const auto header = LoadReportHeader(db_, o_.reportCode);
    if (!header) throw InputError(S("Invalid Report Selected !"));
    header_ = *header;
    const QString code = header_.code.trimmed();
    // The code becomes the name of the DAT, CSV and dbf files, so characters refused in file names
    // and blanks inside it stop the run.
    for (const QChar ch : code)
        if (RefusedNameCharacters().contains(ch) || ch.isSpace()) throw InputError(S("Invalid Report Selected !"));
    columns_ = LoadReportColumns(db_, code);
    // An empty report is only a warning: run() then returns its result without marking it as run.
    if (columns_.isEmpty()) {
        prompt_.warning(S("No column has been chosen for the report ") + code + S(" !"));
        return false;
    }
    CheckReportDefinition(header_, columns_);
    layout_ = BuildWorkTableLayout(WorkTableName(s_.user.userId, QDateTime::currentDateTime()), o_.sortKey, columns_, o_.mailMerge);
    order_ = WorkTableOrderClause(o_.sortKey, o_.descending, header_.column1, header_.column2, layout_);
    for (const QString& m : layout_.messages) prompt_.warning(m);
    for (const ReportColumn& c : columns_) {
        // These flags decide which tables employeeQuery() joins and must agree with the tables
        // that selectEntryOf() returns.
        if (c.database1 == QLatin1String("EMPLOYMT") || (c.database1 == QLatin1String("CODE") && c.code == QLatin1String("SUBTOCCP")))
            joinEmploymt_ = true;
        if (c.database1 == QLatin1String("EMPMISC")) joinEmpmisc_ = true;
        // Periods are numbers such as 202401; a smaller value like 0 means that the column sets no
        // period.
        if (header_.financial() && c.fromPeriod > 100000) {
            const QString fp = QString::number(c.fromPeriod), tp = QString::number(c.toPeriod);
            // Comparing as text gives the order in time because the periods have the same number
            // of digits.
            if (rangeFrom_.isEmpty() || fp < rangeFrom_) rangeFrom_ = fp;
            if (rangeTo_.isEmpty() || tp > rangeTo_) rangeTo_ = tp;
        }
    }
    if (rangeFrom_.isEmpty()) rangeFrom_ = rangeTo_ = s_.period.editPeriod;
    bool dependantAge = false;
    for (const ReportColumn& c : columns_)
        dependantAge = dependantAge || (c.database1.trimmed() == QLatin1String("FAMILY") && c.field.trimmed() == QLatin1String("DEP_AGE"));
    // Stored ages go stale, so they are brought to the print date before the HR preparer runs.
    if (dependantAge) RewriteDependantAges(db_, o_.printedAt.isValid() ? o_.printedAt.date() : QDate::currentDate());
    approvals_ = Query::scalar(db_, S("SELECT PARAMETER_VALUE FROM CUSTOM WHERE MODULE = 'ELEAVE' AND PARAMETER = 'CFG_APPROVAL'"))
                     .asString().trimmed() == QLatin1String("Y");
    payroll_ = std::make_unique<PayrollColumns>(db_, PayrollColumnContext{s_.period.editPeriod, header_.financial(), o_.payPeriod},
                                                columns_);
    return true;
}

bool Run::prepareHrRows(HrDataPreparer* hr, const WorkTable& table)
{
    // Without a preparer, the work rows are built from the employee query alone.
    if (!hr) return false;
    try {
        // The preparer is handed the selection rule as a callback, so its rows and those of
        // writeEmployeeRows() follow the same choice of employees.
        HrDataPreparer::Request r{header_.code.trimmed(), s_.period.editPeriod, o_.sortKey, table.name(), &o_, &s_,
                                  [this](const HrDataPreparer::EmployeeFacts& e) { return includeEmployee(e); }};
        return hr->PrepareData(db_, r);
    } catch (const velto::Error& e) {
        // The user sees the error and the run continues as if no HR rows had been prepared.
        prompt_.error(e.message() + S(" ERR on DataModule1.PrepareData"));
    }
    return false;
}

bool Run::fillEmployeeRow(QHash<QString, Value>& row, const Query& emp, const QString& empNo, bool hidden, int counter,
                          bool fromHr)
{
    row.insert(S("id"), Value(counter));
    row.insert(S("emp_name"), Value(emp.text(S("EMP_NAME"))));
    row.insert(S("emp_no"), Value(empNo));
    row.insert(S("hide_wage"), Value(hidden ? S("T") : S("F")));
    if (o_.sortKey <= 11) {
        // Blank sort values are grouped under NONE. Key 10 is the base wage and is stored as an
        // amount, so that it sorts by size and not as text.
        const QString v = emp.value(S("SORT1")).asString().trimmed();
        if (o_.sortKey == 10) row.insert(S("field1"), Value(emp.isNull(S("SORT1")) ? Money() : emp.money(S("SORT1"))));
        else row.insert(S("field1"), Value(v.isEmpty() ? S("NONE") : v));
    } else if (o_.sortKey == 12) {
        // Key 12 sorts by three values at once: department, category and name.
        row.insert(S("field1"), Value(emp.text(S("DEPARTMENT_CODE"))));
        row.insert(S("field2"), Value(emp.text(S("CATEGORY_CODE"))));
        row.insert(S("field3"), Value(emp.text(S("EMP_NAME"))));
    }
    bool anyAmount = false;
    for (const ReportColumn& c : layout_.printed) {
        // The HR record's own value is already on the row and must not be replaced.
        if (fromHr && filledByHrPreparation(c)) continue;
        Value v = columnValue(c, emp, row);
        // The amount is zeroed before the test below, so a hidden wage alone does not keep an
        // employee in a report that leaves out zero rows.
        if (c.type1 == QLatin1String("N") && c.hideWage == QLatin1String("T") && hidden &&
            (s_.user.hideWage == QLatin1String("Q") || s_.user.hideWage == QLatin1String("T")))
            v = Value(Money());
        if (c.type1 == QLatin1String("N") && AmountOf(v) != Money()) anyAmount = true;
        // Stored at once, because a formula later in the list may read it.
        row.insert(c.field2, v);
    }
    if (!layout_.printed.isEmpty()) {
        // The periods come from the last printed column and are cut to six digits.
        row.insert(S("col1"), Value(QString::number(layout_.printed.back().fromPeriod).left(6)));
        row.insert(S("col2"), Value(QString::number(layout_.printed.back().toPeriod).left(6)));
    }
    return anyAmount;
}

void Run::writeEmployeeRows(UdrWorkRowWriter& w, bool hrRows, UdrRunResult& result)
{
    // Per employee the order is fixed: choose, decide on hidden wages, set payee_, find his HR
    // row, fill the row, write it. Transactions open with the first employee that reaches that
    // point and close after 500 written ones.
    Query emp(db_);
    employeeQuery().applyTo(emp);
    emp.open();
    progress_.start(0, S("Process Trx Record : "));
    int counter = 0, inBatch = 0;
    std::optional<db::Transaction> tx;
    const QString hideMode = s_.user.hideWage;
    for (; !emp.eof(); emp.next()) {
        if (!includeEmployee(emp)) continue;
        const QString empNo = emp.text(S("EMP_NO"));
        const bool hidden = hidden_.WageHiddenFromUser(empNo, s_.user.userId, hideMode, emp.text(S("HIDE_WAGE")));
        // A mail merge leaves such employees out entirely, where a report shows zero for the
        // hidden amounts.
        if (o_.mailMerge && hidden) continue;
        progress_.setText(S("Process Trx Record : ") + empNo);
        payee_ = PayrollEmployee{empNo, emp.text(S("BENEFIT_SCHEME")), emp.date(S("HIRED_DATE")), emp.date(S("TERMINATION_DATE"))};
        // A refused step stops the loop, but the rows gathered so far are still flushed and
        // committed below.
        if (!progress_.step()) break;
        if (!tx) tx.emplace(db_, db::Transaction::Local{});
        std::optional<qint64> existing;
        if (hrRows) {
            w.firstRow.bind(S("E"), empNo);
            w.firstRow.open();
            if (!w.firstRow.eof()) existing = w.firstRow.integer(S("RID"));
            // An employee without an HR record is skipped unless the options ask for everyone.
            if (!existing && !o_.includeAllEmployeesForHr) continue;
        }
        QHash<QString, Value> row;
        // The employee's first HR record is on this row: its values stay.
        if (existing)
            for (const QString& n : w.lowerNames) row.insert(n, w.firstRow.value(n));
        // Closed only after its values have been copied, since the query is bound again for the
        // next employee.
        if (hrRows) w.firstRow.close();
        ++counter;
        const bool anyAmount = fillEmployeeRow(row, emp, empNo, hidden, counter, existing.has_value());
        if (o_.excludeZero && !anyAmount) {
            // The number is given back so that the IDs of the written rows have no gaps.
            --counter;
            if (existing) {
                w.dropRow.bind(S("UDR_RID"), *existing);
                w.dropRow.exec();
            }
            continue;
        }
        // Without HR rows nothing in the loop reads the table, so rows may wait in the batch. With
        // them the row is written at once, as further statements of the loop work on the stored
        // rows.
        if (!hrRows) {
            w.add(std::move(row));
        } else {
            Query& write = existing ? w.update : w.insert;
            w.bindRow(write, row);
            if (existing) write.bind(S("UDR_RID"), *existing);
            write.exec();
        }
        if (existing) {
            // The employee's further HR rows sort with his first one.
            w.sameId.bind(S("UDR_ID"), counter);
            w.sameId.bind(S("E"), empNo);
            w.sameId.exec();
        }
        ++result.employees;
        if (++inBatch >= 500) {
            // Waiting rows must go in before the commit, or they would fall outside the
            // transaction they were counted in.
            w.flush();
            tx->commit();
            tx.reset();
            inBatch = 0;
        }
    }
    // Writes the remainder of fewer than 500. If no employee was written, there may be neither
    // rows nor a transaction.
    w.flush();
    if (tx) tx->commit();
    progress_.end();
}

// The rows of the HR data beyond each employee's first take the computed
// columns of their own values.
void Run::computeHrFormulas(UdrWorkRowWriter& w, const WorkTable& table)
{
    // fillEmployeeRow() handles only the first record of each employee, so formulas are worked out
    // again here for every row. All rows are read before the first update, so the reading is not
    // disturbed by the writing.
    db::Transaction ftx(db_, db::Transaction::Local{});
    Query all(db_, S("SELECT * FROM %1 ORDER BY RID").arg(table.name()));
    std::vector<std::pair<qint64, QHash<QString, Value>>> changed;
    for (all.open(); !all.eof(); all.next()) {
        QHash<QString, Value> r;
        for (const QString& n : w.names) r.insert(n.toLower(), all.value(n));
        // Results go into the same row in column order, so a formula may build on an earlier one.
        for (const ReportColumn& c : layout_.printed)
            if (c.database1 == QLatin1String("FORMULA")) r.insert(c.field2, computed_.value(c, r));
        changed.emplace_back(all.integer(S("RID")), r);
    }
    for (const auto& [rid, r] : changed) {
        w.bindRow(w.update, r);
        w.update.bind(S("UDR_RID"), rid);
        w.update.exec();
    }
    ftx.commit();
}

WorkRows Run::readBack(const QStringList& names, const WorkTable& table)
{
    WorkRows rows;
    // Field names are lower case and in the order of the selected columns, since the values below
    // are fetched by position.
    for (const QString& n : names) rows.fields << n.toLower();
    // RID last: an employee's HR rows in the order of their records.
    Query back(db_, S("SELECT %1 FROM %2 ORDER BY %3, RID").arg(names.join(S(", ")), table.name(), order_));
    for (back.open(); !back.eof(); back.next()) {
        std::vector<Value> r;
        r.reserve(size_t(names.size()));
        for (int i = 0; i < names.size(); ++i) r.push_back(back.value(i));
        rows.rows.push_back(std::move(r));
    }
    back.close();
    return rows;
}

UdrRunResult Run::run(HrDataPreparer* hr)
{
    UdrRunResult result;
    if (!prepare()) return result;
    // Shared ownership lets a mail merge hand the table to the caller, where it outlives this run.
    auto table = std::make_shared<WorkTable>(db_, layout_.def);
    // The HR rows must be in the table before the employee loop, which looks there for each
    // employee's first record.
    const bool hrRows = prepareHrRows(hr, *table);
    UdrWorkRowWriter writer(db_, layout_.def, table->name());
    writeEmployeeRows(writer, hrRows, result);
    bool anyFormula = false;
    for (const ReportColumn& c : layout_.printed) anyFormula = anyFormula || c.database1 == QLatin1String("FORMULA");
    if (hrRows && anyFormula) computeHrFormulas(writer, *table);

    result.ran = true;
    // The merge reads the work table itself, so the table is neither read back nor dropped here.
    if (o_.mailMerge) {
        result.workTable = table;
        return result;
    }
    const WorkRows rows = readBack(writer.names, *table);
    if (o_.dbf) {
        if (o_.outputDir.trimmed().isEmpty()) throw InputError(S("The output folder of the report is not set."));
        QDir().mkpath(o_.outputDir);
        result.dbfPath = QDir(o_.outputDir).absolutePath() + QLatin1Char('/') + header_.code.trimmed() + S(".dbf");
        // The dbf is written from the table and must come before the drop; the other outputs use
        // the rows held in memory.
        WriteWorkTableDbf(db_, layout_.def, table->name(), result.dbfPath);
    }
    table->drop();
    writeOutputs(result, rows);
    return result;
}

QByteArray linesToBytes(const QStringList& lines)
{
    // Each line, the last one included, ends in CR LF: "a" and "b" give "a\r\nb\r\n", and no lines
    // give no bytes.
    QByteArray out;
    for (const QString& l : lines) {
        out += l.toUtf8();
        out += "\r\n";
    }
    return out;
}

void Run::writeOutputs(UdrRunResult& result, const WorkRows& rows)
{
    // The local name hides the helper function in() for the rest of this method.
    TextLayoutInput in{header_, layout_.printed, o_, s_.companyHeading, s_.filters.selectedCpfNo, s_.period.editPeriod,
                       o_.printedAt.isValid() ? o_.printedAt : QDateTime::currentDateTime()};
    // The descriptions are queried once, and only when a printed column needs them.
    for (const ReportColumn& c : layout_.printed)
        if (IsRateFormulaField(c.field)) {
            in.rateFormulaNames = RateFormulaDescriptions(db_);
            break;
        }
    // The text is produced even when no file is asked for; the DAT file holds these same lines,
    // while the CSV is laid out separately.
    result.text = WriteCustomReport(in, rows, false);
    const QString code = header_.code.trimmed();
    const bool files = o_.file || o_.exportCsv || o_.excel;
    if (files) {
        if (o_.outputDir.trimmed().isEmpty()) throw InputError(S("The output folder of the report is not set."));
        QDir().mkpath(o_.outputDir);
    }
    const QString dir = QDir(o_.outputDir).absolutePath() + QLatin1Char('/');
    if (o_.file) {
        result.datPath = dir + code + S(".DAT");
        WriteFileSafely(result.datPath, linesToBytes(result.text));
    }
    if (o_.exportCsv) {
        result.csvPath = dir + code + S(".CSV");
        WriteFileSafely(result.csvPath, linesToBytes(WriteCustomReport(in, rows, true)));
    }
    if (o_.excel) {
        SpreadsheetInput si{header_, columns_, o_, s_.companyHeading, s_.filters.selectedCpfNo, s_.period.editPeriod};
        const sheet::Workbook book = BuildReportWorkbook(si, rows, progress_);
        result.xlsxPath = dir + ReportWorkbookName();
        try {
            sheet::writeXlsx(book, result.xlsxPath);
        } catch (const velto::Error& e) {
            // A workbook that cannot be written is reported and its path cleared, so the result
            // names no missing file. Errors while writing the DAT or CSV file are not caught here
            // and reach the caller.
            prompt_.error(e.message() + S("\n\r Filename : ") + result.xlsxPath);
            result.xlsxPath.clear();
        }
    }
}

} // namespace

UdrRunResult RunUserDefinedReport(db::Database& db, const ReportSession& session, const UdrRunOptions& options,
                                  ui::Prompt& prompt, ui::Progress& progress, HrDataPreparer* hr)
{
    // One Run serves one report: its caches, prepared queries and period range must not carry over
    // to the next.
    Run run(db, session, options, prompt, progress);
    return run.run(hr);
}

} // namespace velto::reports::udr
