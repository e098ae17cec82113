/*
 * Turns a comma-separated import file into planned career rows held in memory. The lines are read
 * and their columns checked first, the employees' stored rows are loaded together, and then each
 * line goes, in file order, to the method of its layout. A layout method reads its columns, lets
 * startLine fetch the values of the employee's latest row, and finds or appends the row it fills.
 * The organisation, carried and latest values belong to the current line, while the employees'
 * rows, the log and the warnings build up over the whole file. Anything thrown on the way ends the
 * plan.
 */
#include "module/career/career_import.h"
#include "module/career/career_import_work.h"

#include "common/values/import_bounds.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace velto::module {

namespace {

// An employee's service points: a count of years and merits, never more.
constexpr int kMaxServicePoint = 9999;

// The organisation values every layout takes from the employee's latest row.
const char* const kOrgColumns[] = {"DEPARTMENT", "CATEGORY", "SECTION", "COST_CENTRE", "OCCUPATION",
                                   "JOBGRADE",   "COMPANY",  "GRADE",   "SALTYPE",     "DIVISION"};

// Reads the whole file into numbered lines before any is interpreted. Numbers count from 1 and
// include blank lines, so an error message matches what the user sees in an editor.
QList<CareerFileLine> readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw InputError(QStringLiteral("Unable to open the import file ") + path);
    QList<CareerFileLine> lines;
    int number = 0;
    while (!f.atEnd()) {
        // The two extra bytes leave room for a carriage return and line feed, so a line of exactly
        // the maximum length still arrives with its ending. Reading a bounded piece also keeps a
        // file without line breaks from being loaded as one huge line.
        QByteArray raw = f.readLine(kCareerMaxLineBytes + 2);
        ++number;
        // Even a blank line brings at least its line feed, so nothing read before the end of the
        // file means the read failed. Without this stop the loop would go round forever.
        if (raw.isEmpty() && !f.atEnd())
            throw CareerImportError(number, QStringLiteral("the line cannot be read"));
        const bool ended = raw.endsWith('\n');
        // A full piece without a line feed is only the start of a longer line; the rest would
        // otherwise come back as a separate line and shift the numbers.
        if (!ended && raw.size() > kCareerMaxLineBytes)
            throw CareerImportError(number, QStringLiteral("the line is longer than %1 characters").arg(kCareerMaxLineBytes));
        if (ended)
            raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Checked again without the ending: one byte over the maximum plus a line feed still fits
        // the read buffer and passes the first test.
        if (raw.size() > kCareerMaxLineBytes)
            throw CareerImportError(number, QStringLiteral("the line is longer than %1 characters").arg(kCareerMaxLineBytes));
        // The UTF-8 byte order mark would otherwise become part of the first column, and in most
        // layouts the first line's employee would not be found.
        if (number == 1 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        if (raw.contains('\0'))
            throw CareerImportError(number, QStringLiteral("the line holds binary data"));
        // A fresh stateless decoder for each line reports a character cut off at the line's end as
        // an error instead of holding it back. The fallback is therefore decided line by line, and
        // one file may mix both encodings.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(raw);
        if (utf8.hasError())
            text = QString::fromLatin1(raw);   // a file saved in the Windows code page
        lines.append({number, text});
    }
    return lines;
}

} // namespace

// The start of every line: the employee's latest row gives the line its
// organisation values and carried values; without a row the line has none
// (nothing of the previous line's employee).
void CareerPlanner::startLine(CareerEmployeeState& e, bool withScale)
{
    // These members outlive the line, so they are emptied before anything else. The keys put into
    // org_ next also decide which columns the layouts write to the row.
    org_.clear();
    carried_.clear();
    latest_.clear();
    for (const char* c : kOrgColumns)
        org_.insert(QLatin1String(c), QString());
    // Only formats 4 and 5 ask for the scale; for the others the key is absent, so their loops
    // over org_ leave the row's SALARY_SCALE alone.
    if (withScale)
        org_.insert(QStringLiteral("SALARY_SCALE"), QString());
    if (e.rows.isEmpty()) {
        // A first row keeps the monthly salary type it is created with.
        org_.remove(QStringLiteral("SALTYPE"));
        return;
    }
    // The last entry of the list counts as the latest row, so the list has to stay in order when
    // rows are added or removed. Rows planned by earlier lines of the file take part as well.
    const CareerRowState& last = e.rows.last();
    latest_ = last.v;
    for (auto it = org_.begin(); it != org_.end(); ++it)
        it.value() = last.get(it.key());
    captureCarried(last);
}

// One date serves as both effective and progression date, and the increment is worked out rather
// than read: an old salary of 3000 and a new one of 3200 give 200, and a lower new salary gives a
// negative increment. Columns 1 to 3 and 5 are not used here.
void CareerPlanner::format1(const CareerFileLine& l, const QStringList& c)
{
    CareerEmployeeState& e = employee(l.number, c[0]);
    const Money oldSalary = amount(l.number, c[4], QStringLiteral("old salary"));
    const std::optional<Money> servicePoint = optionalAmount(l.number, c[6], QStringLiteral("service point"));
    // The limit itself is accepted: 9999 passes, 9999.01 is refused.
    if (servicePoint && *servicePoint > Money::fromUnits(kMaxServicePoint))
        throw CareerImportError(l.number, QStringLiteral("the service point \"%1\" is outside 0 to %2")
                                              .arg(c[6].trimmed())
                                              .arg(kMaxServicePoint));
    const Money newSalary = amount(l.number, c[7], QStringLiteral("new salary"));
    const QString code = c[8];
    const QDate when = date(l.number, c[9], QStringLiteral("date"));
    // Has to come before appendRow, because afterwards the employee's latest row could be the new
    // one, which has no values to hand on.
    startLine(e, false);
    // A row with the same date and code is overwritten instead of doubled, so importing a
    // corrected file again updates the earlier result.
    const int found = findRow(e, when, code);
    CareerRowState& row = found >= 0 ? e.rows[found] : appendRow(e, when);
    for (auto it = org_.cbegin(); it != org_.cend(); ++it)
        row.set(it.key(), it.value());
    row.set(QStringLiteral("CODE"), code);
    row.set(QStringLiteral("EMP_CODE"), e.empNo);
    row.set(QStringLiteral("OLD_SALARY"), oldSalary);
    row.set(QStringLiteral("NEW_SALARY"), newSalary);
    row.set(QStringLiteral("INCREMENT_AMT"), newSalary - oldSalary);
    row.set(QStringLiteral("PROGRESSION_DATE"), when);
    applyCarried(row);
    preview(l.number, e, row);
    warnLaterRow(e, when);
    // A blank column leaves the employee's stored service points as they are; only a given figure,
    // zero included, is written.
    if (servicePoint)
        e.employeeSet.insert(QStringLiteral("SERVICE_POINT"), *servicePoint);
    plan_.log << QStringLiteral("Update Career Employee : ") + e.empNo;
}

// The layout that can move an employee: five of its columns may replace organisation values, which
// go to the career row and to the employee record alike. Salaries and increment are stored as the
// file gives them, with no arithmetic between them.
void CareerPlanner::format2(const CareerFileLine& l, const QStringList& c)
{
    CareerEmployeeState& e = employee(l.number, c[0]);
    const std::optional<Money> oldSalary = optionalAmount(l.number, c[7], QStringLiteral("old salary"));
    const std::optional<Money> increment = optionalAmount(l.number, c[8], QStringLiteral("increment"));
    const std::optional<Money> newSalary = optionalAmount(l.number, c[9], QStringLiteral("new salary"));
    const QDate progression = date(l.number, c[10], QStringLiteral("progression date"));
    const QDate when = date(l.number, c[11], QStringLiteral("pay effective date"));
    startLine(e, false);
    const char* replaced[] = {"DEPARTMENT", "CATEGORY", "SECTION", "COST_CENTRE", "OCCUPATION"};
    // A blank column keeps the latest row's value. With "HR" as department and an empty category,
    // the row gets HR and the old category.
    for (int i = 0; i < 5; ++i)
        if (!c[1 + i].isEmpty())
            org_.insert(QLatin1String(replaced[i]), c[1 + i]);
    const QString code = c[6];
    // Runs after the replacements, so the codes checked are the ones the row will really carry,
    // whether they came from the file or from the latest row.
    ensureCode(QStringLiteral("DEP"), org_.value(QStringLiteral("DEPARTMENT")).asString());
    ensureCode(QStringLiteral("CAT"), org_.value(QStringLiteral("CATEGORY")).asString());
    ensureCode(QStringLiteral("SEC"), org_.value(QStringLiteral("SECTION")).asString());
    ensureCode(QStringLiteral("OCU"), org_.value(QStringLiteral("OCCUPATION")).asString());
    ensureCode(QStringLiteral("PRO"), code);
    const int found = findRow(e, when, code);
    CareerRowState& row = found >= 0 ? e.rows[found] : appendRow(e, when);
    for (auto it = org_.cbegin(); it != org_.cend(); ++it)
        row.set(it.key(), it.value());
    row.set(QStringLiteral("CODE"), code);
    row.set(QStringLiteral("EMP_CODE"), e.empNo);
    // A blank amount is stored as an empty value and not as zero, also when an existing row is
    // updated, where it replaces the amount held there.
    row.set(QStringLiteral("OLD_SALARY"), oldSalary ? db::Value(*oldSalary) : db::Value());
    row.set(QStringLiteral("INCREMENT_AMT"), increment ? db::Value(*increment) : db::Value());
    row.set(QStringLiteral("NEW_SALARY"), newSalary ? db::Value(*newSalary) : db::Value());
    row.set(QStringLiteral("PROGRESSION_DATE"), progression);
    applyCarried(row);
    preview(l.number, e, row);
    warnLaterRow(e, when);
    // Taken from the merged values, not from the columns, so a blank column does not wipe the
    // employee's code.
    e.employeeSet.insert(QStringLiteral("DEPARTMENT_CODE"), org_.value(QStringLiteral("DEPARTMENT")));
    e.employeeSet.insert(QStringLiteral("CATEGORY_CODE"), org_.value(QStringLiteral("CATEGORY")));
    e.employeeSet.insert(QStringLiteral("OCCUPATION_CODE"), org_.value(QStringLiteral("OCCUPATION")));
    e.employeeSet.insert(QStringLiteral("COST_CENTRE_CODE"), org_.value(QStringLiteral("COST_CENTRE")));
    e.employeeSet.insert(QStringLiteral("SECTION_CODE"), org_.value(QStringLiteral("SECTION")));
    plan_.log << QStringLiteral("Update Career Employee : ") + e.empNo;
}

// GCC 12 takes the optional amounts of a line (format 3's MVC figures, the
// workbook's cells), set from one column and read after another, for values
// read before they were set (its -O2 flow analysis of std::optional); each
// is engaged before it is read. From here to the end of the layouts.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void CareerPlanner::format3(const CareerFileLine& l, const QStringList& c)
{
    // The layout has a short form and one of eight columns; the short form carries no MVC figures
    // and no remarks.
    const bool full = c.size() == 8;
    CareerEmployeeState& e = employee(l.number, c[0].trimmed());
    const QString code = c[1];
    const QDate progression = date(l.number, c[2], QStringLiteral("progression date"));
    const QDate when = date(l.number, c[3], QStringLiteral("pay effective date"));
    const Money increment = amount(l.number, c[4], QStringLiteral("increment"));
    const std::optional<Money> mvcPercent = full ? optionalAmount(l.number, c[5], QStringLiteral("MVC percentage")) : std::nullopt;
    const std::optional<Money> mvcAmount = full ? optionalAmount(l.number, c[6], QStringLiteral("MVC amount")) : std::nullopt;
    const QString remarks = full ? c[7] : QString();
    startLine(e, false);
    const Money prevAccum = latest_.value(QStringLiteral("NVCACCUM")).asMoney();
    const Money prevPercent = latest_.value(QStringLiteral("NVCPERCENT")).asMoney();
    const int found = findRow(e, when, code);
    const QString logStart = found >= 0 ? QStringLiteral("1. Update Career Employee : ") : QStringLiteral("1. Append Career Employee : ");
    plan_.log << logStart + e.empNo + QStringLiteral(" Date : ") + c[3];
    CareerRowState& row = found >= 0 ? e.rows[found] : appendRow(e, when);
    // Identifies the row for the later lookups, which no longer depend on its place in the list.
    const qint64 order = row.order;
    for (auto it = org_.cbegin(); it != org_.cend(); ++it)
        row.set(it.key(), it.value());
    row.set(QStringLiteral("CODE"), code);
    row.set(QStringLiteral("EMP_CODE"), e.empNo);
    row.set(QStringLiteral("INCREMENT_AMT"), increment);
    // Adds to the figure of the latest row: 500 there and an amount of 120 here give 620. A blank
    // amount counts as zero.
    if (mvcPercent)
        row.set(QStringLiteral("NVCACCUM"), mvcAmount.value_or(Money()) + prevAccum);
    if (mvcAmount)
        row.set(QStringLiteral("NVC"), *mvcAmount);
    if (mvcPercent)
        row.set(QStringLiteral("NVCPERCENT"), *mvcPercent);
    const Money percentTotal = row.money(QStringLiteral("NVCPERCENT")) + prevPercent;
    row.set(QStringLiteral("REMARKS"), remarks);
    row.set(QStringLiteral("PROGRESSION_DATE"), progression);
    applyCarried(row);
    // The row before it, in the order effective date, code, creation,
    // gives the base salary.
    const auto byDateAndCode = [](const CareerRowState& a, const CareerRowState& b) {
        const QDate da = a.date(QStringLiteral("PAY_EFFECTIVE_DATE")), dbb = b.date(QStringLiteral("PAY_EFFECTIVE_DATE"));
        // Undated rows sort before all dated ones, and two undated rows go on to the code. The
        // creation order decides last, so no two different rows compare as equal.
        if (da != dbb)
            return !da.isValid() || (dbb.isValid() && da < dbb);
        const QString ca = a.text(QStringLiteral("CODE")), cb = b.text(QStringLiteral("CODE"));
        if (ca != cb)
            return ca < cb;
        return a.order < b.order;
    };
    const CareerRowState* before = nullptr;
    const CareerRowState& self = *rowByOrder(e, order);
    // Finds the nearest row below this one, without relying on the list's order. With rows of 1
    // January, 1 March code A and 1 March code C, a line for 1 March code B picks the 1 March code
    // A row.
    for (const CareerRowState& r : std::as_const(e.rows))
        if (r.order != order && byDateAndCode(r, self) && (!before || byDateAndCode(*before, r)))
            before = &r;
    CareerRowState& posted = *rowByOrder(e, order);
    // The file brings only the increment, so the salaries come from the row before: a base of 3000
    // and an increment of 150 give 3150. Without such a row the two salaries and NVCMAX are not
    // set here.
    if (before) {
        const Money base = before->money(QStringLiteral("NEW_SALARY"));
        posted.set(QStringLiteral("OLD_SALARY"), base);
        posted.set(QStringLiteral("NEW_SALARY"), posted.money(QStringLiteral("INCREMENT_AMT")) + base);
        // Basis "M" measures the accumulated amount against the new salary; any other basis uses
        // the sum of the percentages. A new salary of zero leaves NVCMAX untouched, as there is
        // nothing to take a percentage of.
        if (import_.mvc().basis != QLatin1String("M"))
            posted.set(QStringLiteral("NVCMAX"), percentTotal);
        else if (!posted.money(QStringLiteral("NEW_SALARY")).isZero())
            posted.set(QStringLiteral("NVCMAX"), common::RoundDec(2, PercentOf(posted.money(QStringLiteral("NVCACCUM")),
                                                                               posted.money(QStringLiteral("NEW_SALARY")))));
    }
    preview(l.number, e, posted);
}

// The file gives only the new salary; the old salary and the increment come from the employee's
// rows. The later rows are then brought into line, and the preview is taken last so that it shows
// the final figures.
void CareerPlanner::format4(const CareerFileLine& l, const QStringList& c)
{
    CareerEmployeeState& e = employee(l.number, c[0]);
    const QString code = c[1];
    const QDate progression = date(l.number, c[2], QStringLiteral("progression date"));
    const QDate when = date(l.number, c[3], QStringLiteral("pay effective date"));
    const Money newSalary = amount(l.number, c[4], QStringLiteral("new salary"));
    startLine(e, true);
    const int found = findRow(e, when, code);
    // The salary in force before this row: the new salary of the
    // employee's last row up to its date (none: no salary before it).
    Money oldSalary;
    {
        // When an existing row is updated, its own stored salary must not serve as its old salary.
        // The search runs before appendRow, so a new row needs no such exclusion.
        const qint64 own = found >= 0 ? e.rows[found].order : -1;
        for (const CareerRowState& r : std::as_const(e.rows)) {
            if (r.order == own)
                continue;
            // Each match replaces the one before, so the last in list order wins; undated rows and
            // rows of the same day count too. With 3000 from January and 3300 from June, a March
            // line of 3100 gets the old salary 3000 and the increment 100.
            const QDate d = r.date(QStringLiteral("PAY_EFFECTIVE_DATE"));
            if (!d.isValid() || d <= when)
                oldSalary = r.money(QStringLiteral("NEW_SALARY"));
        }
    }
    CareerRowState& row = found >= 0 ? e.rows[found] : appendRow(e, when);
    const qint64 order = row.order;
    for (auto it = org_.cbegin(); it != org_.cend(); ++it)
        row.set(it.key(), it.value());
    row.set(QStringLiteral("CODE"), code);
    row.set(QStringLiteral("OLD_SALARY"), oldSalary);
    row.set(QStringLiteral("NEW_SALARY"), newSalary);
    row.set(QStringLiteral("INCREMENT_AMT"), newSalary - oldSalary);
    row.set(QStringLiteral("NVCACCUM"), latest_.value(QStringLiteral("NVCACCUM")).asMoney());
    row.set(QStringLiteral("NVCPERCENT"), latest_.value(QStringLiteral("NVCPERCENT")).asMoney());
    row.set(QStringLiteral("REMARKS"), c[5]);
    row.set(QStringLiteral("PROGRESSION_DATE"), progression);
    applyCarried(row);
    plan_.log << QStringLiteral("Update Career Employee : ") + e.empNo + QStringLiteral(" Salary : ") + newSalary.toString(2);
    salaryChain(e, true);
    accumulateMvc(e);
    // Looked up afresh, because salaryChain and accumulateMvc have worked on the employee's rows
    // since the row was filled.
    preview(l.number, e, *rowByOrder(e, order));
}

// Grants an increment only up to the maximum of the employee's salary scale, and only for career
// codes marked as selected; other codes get the full increment and no report line. It always
// appends, as runDelimited has already taken the period's earlier batch out of the rows.
void CareerPlanner::format5(const CareerFileLine& l, const QStringList& c)
{
    CareerEmployeeState& e = employee(l.number, c[0]);
    const QString code = c[1];
    const QDate progression = date(l.number, c[2], QStringLiteral("progression date"));
    const QDate when = date(l.number, c[3], QStringLiteral("pay effective date"));
    const Money old = amount(l.number, c[4], QStringLiteral("current salary"));
    const Money increment = amount(l.number, c[5], QStringLiteral("increment"));
    startLine(e, true);
    const Money imported = old + increment;
    const QString scale = org_.value(QStringLiteral("SALARY_SCALE")).asString();
    Money granted = increment;

    // Remembered for each code, so a file of many lines with few codes asks the database once a
    // code.
    auto selected = selectedCareerCodes_.find(code);
    if (selected == selectedCareerCodes_.end())
        selected = selectedCareerCodes_.insert(
            code, db::Query::scalar(db_, QStringLiteral("SELECT SELECTED FROM CODE WHERE CATEGORY = 'PRO' AND CODE = :C"),
                                    {{QStringLiteral("C"), code}})
                          .asString()
                      == QLatin1String("Y"));
    if (*selected) {
        // A scale without a wage code is remembered as an empty entry, so it is not queried again,
        // though each of its lines still adds the warning below.
        auto maximum = scaleMaxima_.find(scale);
        if (maximum == scaleMaxima_.end()) {
            db::Query q(db_, QStringLiteral("SELECT CPF_MAX FROM WAGECODE WHERE WAGE_CODE = :W AND SEX = 'M' "
                                            "ORDER BY [FROM], [TO], RID"));
            q.bind(QStringLiteral("W"), scale);
            q.open();
            maximum = scaleMaxima_.insert(scale, q.eof() ? std::nullopt
                                                         : std::optional<Money>(common::RoundDec(4, q.money(QStringLiteral("CPF_MAX")))));
        }
        if (*maximum) {
            // What the salary may still grow. With a maximum of 3200, an old salary of 3000 and an
            // increment of 300, the room is 200: 200 is granted, 100 is excess and the new salary
            // is 3200. An increment of 150 is granted whole with an excess of zero.
            const Money room = **maximum - old;
            if (room > Money()) {
                granted = std::min(increment, room);
                const Money excess = increment - room > Money() ? increment - room : Money();
                work_->incrementLines.append({e.empNo, old, imported, **maximum, granted, excess});
            } else {
                // At or above the maximum nothing is granted: the whole increment is reported as
                // excess and no career row is planned. The log then shows the salary of the latest
                // row.
                work_->incrementLines.append({e.empNo, old, imported, **maximum, Money(), increment});
                plan_.log << QStringLiteral("Update Career Employee : ") + e.empNo + QStringLiteral(" Salary : ")
                                 + latest_.value(QStringLiteral("NEW_SALARY")).asMoney().toString(2);
                return;
            }
        } else {
            // Without a maximum there is no cap: the full increment stands, and the user is only
            // warned.
            plan_.warnings << QStringLiteral("Employee#") + e.empNo + QStringLiteral(" Unable To Locate Wage Code : ") + scale;
        }
    }
    CareerRowState& row = appendRow(e, when);
    const qint64 order = row.order;
    for (auto it = org_.cbegin(); it != org_.cend(); ++it)
        row.set(it.key(), it.value());
    row.set(QStringLiteral("CODE"), code);
    const std::pair<const char*, const char*> olds[] = {
        {"OLD_COMPANY", "COMPANY"},   {"OLD_GRADE", "GRADE"},         {"OLD_JOBGRADE", "JOBGRADE"},
        {"OLD_DEPARTMENT", "DEPARTMENT"}, {"OLD_CATEGORY", "CATEGORY"}, {"OLD_SECTION", "SECTION"},
        {"OLD_DIVISION", "DIVISION"}, {"OLD_COST_CENTRE", "COST_CENTRE"}, {"OLD_OCCUPATION", "OCCUPATION"}};
    // This layout has no organisation columns, so each old value equals the current one; a column
    // is filled only where has() confirms it.
    for (const auto& [to, from] : olds)
        if (has(to))
            row.set(QLatin1String(to), org_.value(QLatin1String(from)));
    row.set(QStringLiteral("OLD_SCALE"), scale);
    row.set(QStringLiteral("OLD_SALARY"), old);
    row.set(QStringLiteral("INCREMENT_AMT"), granted);
    // Built on the granted amount, so a capped line ends exactly at the scale's maximum and not at
    // the imported sum.
    row.set(QStringLiteral("NEW_SALARY"), old + granted);
    row.set(QStringLiteral("PROGRESSION_DATE"), progression);
    applyCarried(row);
    plan_.log << QStringLiteral("Update Career Employee : ") + e.empNo + QStringLiteral(" Salary : ") + (old + granted).toString(2);
    salaryChain(e, false);
    preview(l.number, e, *rowByOrder(e, order));
}

// Works in two passes: the first checks columns and collects employees, the second fills rows. A
// line with the wrong columns therefore stops the import before any employee is loaded.
void CareerPlanner::runDelimited(const QString& path, CareerFormat format)
{
    const QList<CareerFileLine> lines = readLines(path);
    plan_.linesRead = int(lines.size());
    // Check the shape of every line and gather the employees first, so the
    // career rows are read in a few queries, not one a line.
    QList<std::pair<CareerFileLine, QStringList>> todo;
    QStringList codes;
    for (const CareerFileLine& l : lines) {
        if (format == CareerFormat::Format5 && l.number == 1)
            continue;   // the heading
        if (l.text.trimmed().isEmpty())
            continue;
        QStringList c = columnsOf(l, format);
        // Must trim just as the layout does, since format3 looks the employee up by the trimmed
        // number and the others by the column as it stands.
        codes << (format == CareerFormat::Format3 ? c[0].trimmed() : c[0]);
        todo.append({l, std::move(c)});
    }
    // Also covers a format 5 file holding only its heading; stopping here means that such a file
    // never plans the removal of the period's batch.
    if (todo.isEmpty())
        throw InputError(QStringLiteral("The import file has no lines to import."));
    loadEmployees(codes);

    if (format == CareerFormat::Format5) {
        // The period's batch goes first, for the employees the user sees;
        // the rows are left out of the employees' rows read above.
        if (!import_.options().mayDelete)
            throw InputError(QStringLiteral("The Clear import data operation is denied. Please contacts administrator to "
                                            "grant the deletion right!"));
        // Rows the payroll has paid are never replaced.
        import_.requireBatchUnpaid();
        const QSet<QString> visible = import_.visibleEmployees();
        db::Query q(db_, QStringLiteral("SELECT DISTINCT EMP_CODE FROM EMP_PROS WHERE LEAVE_TYPE = :T ORDER BY EMP_CODE"));
        q.bind(QStringLiteral("T"), import_.batchTag());
        // Only collects the employees whose batch rows are to go; nothing is deleted while
        // planning. The comparison is in upper case because visibleEmployees returns its numbers
        // that way.
        for (q.open(); !q.eof(); q.next()) {
            const QString emp = q.text(QStringLiteral("EMP_CODE"));
            if (visible.contains(emp.toUpper()))
                work_->batchDeletes << emp;
        }
        // The old batch rows must leave memory before the first line is worked, or startLine would
        // take last run's result as the employee's latest row. Employees who are not in the file
        // have no rows here, but stay in the list of deletions.
        for (const QString& emp : std::as_const(work_->batchDeletes)) {
            auto it = work_->employees.find(emp);
            if (it == work_->employees.end())
                continue;
            it->rows.erase(std::remove_if(it->rows.begin(), it->rows.end(),
                                          [&](const CareerRowState& r) {
                                              return !r.isNew() && r.text(QStringLiteral("LEAVE_TYPE")) == import_.batchTag();
                                          }),
                           it->rows.end());
        }
        work_->writeIncrementLines = true;
    }
    if (format == CareerFormat::Format4)
        work_->clearErrorLog = true;

    // File order matters: a second line for the same employee builds on the rows as the first one
    // left them.
    for (const auto& [l, c] : todo) {
        switch (format) {
        case CareerFormat::Format1: format1(l, c); break;
        case CareerFormat::Format2: format2(l, c); break;
        case CareerFormat::Format3: format3(l, c); break;
        case CareerFormat::Format4: format4(l, c); break;
        case CareerFormat::Format5: format5(l, c); break;
        // Workbooks are not read by this method; the case keeps the switch complete without a
        // default.
        case CareerFormat::Workbook: break;
        }
        // Runs even when the layout planned no row, as with a format 5 line at its maximum. The
        // key has to be one already loaded, since the index operator would otherwise create an
        // empty employee.
        checkLine(l.number, work_->employees[lineEmployee_]);
    }
}

#pragma GCC diagnostic pop

} // namespace velto::module
