/*
 * Reads the first sheet of a workbook through the CAREER template and turns its rows into planned
 * career rows of the employees. runWorkbook checks the template, finds the end of the data and
 * loads the employees; then, row by row, readWorkbookRow fills a CareerWorkbookRow and
 * placeWorkbookRow writes it to a found or new career row. The two steps also share carried_, a
 * member of the planner, which the first clears and fills and the second applies, so they must run
 * in pairs and in that order. A bad template or file ends in an InputError, a bad line in a
 * CareerImportError with its number.
 */
#include "module/career/career_import.h"
#include "module/career/career_import_work.h"

#include "common/values/import_bounds.h"
#include "module/career/career_import_template.h"
#include "platform/db/database.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"

namespace velto::module {

// The cells of the workbook's first sheet, by the template's column letters.
class CareerWorkbookCells {
public:
    explicit CareerWorkbookCells(const sheet::Sheet& ws) : ws_(ws) {}
    // The cell's text, trimmed; a date cell of a date field gives its date
    // as well, and its text as the import writes dates.
    QString text(int row, const QString& letters, bool dateField, QDate* dateOut) const;

private:
    // Only a reference, so the workbook that owns the sheet must outlive this object.
    const sheet::Sheet& ws_;
};

// What one row of the workbook gives, read through the template.
struct CareerWorkbookRow {
    // Keyed by career column name; starts as NONE, then takes the employee's last row, then the
    // filled cells.
    ColumnValues values;
    QString empNo;
    // Unset means that neither the employee's last row nor a cell gave an amount, which is not the
    // same as a zero.
    std::optional<Money> oldSalary, newSalary, increment, nvc, nvcPercent, aiPercent;
    QString remarks, reasons;
    QDate progression, effective;
    // These tell that the template has the column, not that the cell was filled; placeWorkbookRow
    // chooses the salary calculation by them.
    bool givesNewSalaries = false, givesIncrements = false;
    // Points to the planner's own employee state, so changes through it change the plan; stays
    // null when the template has no EMP_CODE.
    CareerEmployeeState* e = nullptr;
};


namespace {

// Chooses the branch a column takes in readWorkbookRow. Key loads the employee and the defaults,
// Date must lie in the import range, Code and Value replace defaults, and Ignored is a known field
// that is passed over.
enum class FieldKind { Key, Date, Code, Value, Ignored };

// The category is what ensureCode files a new code under, so a Code rule needs one; the other
// kinds leave it null.
struct FieldRule {
    const char* field;
    FieldKind kind;
    const char* category;
};

// A template field without a rule here is skipped with no message, so a new field needs an entry.
// The spelling in this table becomes the key in the row's values, whatever case the template uses.
const FieldRule kFieldRules[] = {
    {"EMP_CODE", FieldKind::Key, nullptr},          {"PROGRESSION_DATE", FieldKind::Date, nullptr},
    {"PAY_EFFECTIVE_DATE", FieldKind::Date, nullptr}, {"CODE", FieldKind::Code, "PRO"},
    {"JOBGRADE", FieldKind::Code, "JOB"},           {"DEPARTMENT", FieldKind::Code, "DEP"},
    {"CATEGORY", FieldKind::Code, "CAT"},           {"SECTION", FieldKind::Code, "SEC"},
    {"COST_CENTRE", FieldKind::Code, "CST"},        {"DIVISION", FieldKind::Code, "DIV"},
    {"SALARY_SCALE", FieldKind::Code, "SAL"},       {"OCCUPATION", FieldKind::Code, "OCU"},
    {"COMPANY", FieldKind::Code, "COM"},            {"JOBLEVEL", FieldKind::Code, "LVL"},
    {"OLD_SALARY", FieldKind::Value, nullptr},      {"NEW_SALARY", FieldKind::Value, nullptr},
    {"INCREMENT_AMT", FieldKind::Value, nullptr},   {"NVC", FieldKind::Value, nullptr},
    {"NVCPERCENT", FieldKind::Value, nullptr},      {"AIPERCENT", FieldKind::Value, nullptr},
    {"GRADE", FieldKind::Value, nullptr},           {"SALTYPE", FieldKind::Value, nullptr},
    {"FCURR_CODE", FieldKind::Value, nullptr},      {"REMARKS", FieldKind::Value, nullptr},
    {"REASONS", FieldKind::Value, nullptr},         {"CLASSIFICATION_CODE", FieldKind::Value, nullptr},
    {"PAY_GROUP", FieldKind::Value, nullptr},       {"SCALE", FieldKind::Ignored, nullptr},
};

// Ignores case, so "emp_code" finds the EMP_CODE rule. The result points into the static table, or
// is null for an unknown field.
const FieldRule* fieldRule(const QString& field)
{
    for (const FieldRule& r : kFieldRules)
        if (field.compare(QLatin1String(r.field), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

// The values a workbook row keeps under the names of the career columns.
const char* const kWorkbookCodes[] = {"DEPARTMENT", "CATEGORY", "SECTION", "COST_CENTRE", "OCCUPATION",
                                      "JOBGRADE",   "COMPANY",  "GRADE",   "SALTYPE",     "DIVISION",
                                      "CODE",       "SALARY_SCALE", "FCURR_CODE", "JOBLEVEL"};

} // namespace

// Rows count from 0 here and from 1 in messages: row 4 of column C is reported as C5. dateOut is
// set only for a true date cell of a date field; a date typed as text comes back as text, and the
// caller has to parse it.
QString CareerWorkbookCells::text(int row, const QString& letters, bool dateField, QDate* dateOut) const
{
    const sheet::CellValue v = ws_.value(row, sheet::columnIndex(letters.trimmed()));
    QString text;
    switch (v.type) {
    case sheet::CellValue::Type::Empty: break;
    case sheet::CellValue::Type::Date:
        // Without dateField a date cell falls through to its plain text, for instance a date that
        // stands in a remarks column.
        if (dateField && dateOut) {
            *dateOut = v.dateTime.date();
            return CareerDateText(*dateOut);
        }
        text = v.toText();
        break;
    case sheet::CellValue::Type::Text:
    case sheet::CellValue::Type::Formula: text = v.text; break;
    default: text = v.toText(); break;
    }
    // The length is checked before trimming, so blanks around the text count towards the limit.
    if (text.size() > kCareerMaxLineBytes)
        throw CareerImportError(row + 1, QStringLiteral("the cell %1%2 is longer than %3 characters")
                                             .arg(letters.trimmed())
                                             .arg(row + 1)
                                             .arg(kCareerMaxLineBytes));
    return text.trimmed();
}

// GCC 12 takes the optional amounts of a row, set from one column and read
// after another, for values read before they were set (its -O2 flow
// analysis of std::optional); each is engaged before it is read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void CareerPlanner::runWorkbook(const QString& path)
{
    // The whole template is checked before the file is opened, so a wrong column letter stops the
    // run here and not halfway through the rows.
    const QList<CareerTemplateColumn> tmpl = ReadCareerTemplate(db_, QStringLiteral("CAREER"));
    if (tmpl.isEmpty())
        throw InputError(QStringLiteral("The career template has no columns: set them up with \"Template\"."));
    for (const CareerTemplateColumn& t : tmpl) {
        if (sheet::columnIndex(t.columnNo.trimmed()) < 0)
            throw InputError(QStringLiteral("The career template's column \"%1\" of %2 is not a column.").arg(t.columnNo, t.fieldCode));
        // The mapping column is optional: blank is accepted, but a filled one must be a real
        // column like the main one.
        if (!t.mapColumnNo.trimmed().isEmpty() && sheet::columnIndex(t.mapColumnNo.trimmed()) < 0)
            throw InputError(QStringLiteral("The career template's column \"%1\" of %2 is not a column.").arg(t.mapColumnNo, t.fieldCode));
    }
    sheet::Workbook wb;
    // A read error is passed on as an InputError, the same type as the other faults of the file.
    try {
        wb = sheet::read(path);
    } catch (const Error& e) {
        throw InputError(QStringLiteral("The workbook cannot be read: ") + e.message());
    }
    if (wb.sheets().isEmpty())
        throw InputError(QStringLiteral("The workbook has no worksheet."));
    // ws and cells both refer to the sheet held by wb, so wb must stay in scope until the last row
    // is read.
    const sheet::Sheet& ws = wb.sheets().first();
    // Set only after the template and the workbook have been accepted; a file refused above leaves
    // the flag untouched.
    work_->clearErrorLog = true;
    plan_.log << QStringLiteral("Import data ....");
    const CareerWorkbookCells cells(ws);

    // First the employees of every row, read together.
    QStringList codes;
    QString keyColumn;
    for (const CareerTemplateColumn& t : tmpl)
        if (t.fieldCode.compare(QLatin1String("EMP_CODE"), Qt::CaseInsensitive) == 0)
            keyColumn = t.columnNo;
    // Row 0 holds the headings, so the data starts at row 1. The first template column marks the
    // end: the first blank cell in it stops the reading, and rows below that gap are not imported.
    int lastRow = 1;
    while (!cells.text(lastRow, tmpl.first().columnNo, false, nullptr).isEmpty()) {
        if (!keyColumn.isEmpty())
            codes << cells.text(lastRow, keyColumn, false, nullptr);
        ++lastRow;
    }
    // No data row was counted, only the heading.
    if (lastRow == 1)
        throw InputError(QStringLiteral("The workbook has no rows to import."));
    loadEmployees(codes);
    // The heading counts as a line: with data in rows 1 to 3 the loop above ends at lastRow 4, so
    // 4 lines are read and the progress below has 3 steps.
    plan_.linesRead = lastRow;

    ui::ProgressScope progressScope(progress_, lastRow - 1, QStringLiteral("Import data ...."));
    for (int r = 1; r < lastRow; ++r) {
        const int line = r + 1;
        // Rows placed before the stop remain in the plan. Stopped at r = 3, the log names row 4
        // and linesRead is 3: the heading and two data rows.
        if (!progress_.step()) {
            plan_.cancelled = true;
            plan_.linesRead = r;
            plan_.log << QStringLiteral("Import stopped by the user before row ") + QString::number(line);
            break;
        }
        plan_.log << QStringLiteral("Import data Rows : ") + QString::number(line) + QStringLiteral(" Employee# ")
                         + cells.text(r, tmpl.first().columnNo, false, nullptr);
        // A fresh row each time, so no amount, date or flag passes to the next line; carried_
        // belongs to the planner and is cleared in readWorkbookRow instead.
        CareerWorkbookRow w;
        readWorkbookRow(cells, tmpl, r, w);
        placeWorkbookRow(line, w);
    }
}

// Goes through the columns in template order. The key column resets the codes, most amounts and
// the texts to the employee's defaults, so EMP_CODE has to come before the columns that are meant
// to replace them.
void CareerPlanner::readWorkbookRow(const CareerWorkbookCells& cells, const QList<CareerTemplateColumn>& tmpl, int r,
                                    CareerWorkbookRow& w)
{
    const int line = r + 1;
    // Nothing of an earlier row stays in this one.
    for (const char* c : kWorkbookCodes)
        w.values.insert(QLatin1String(c), QStringLiteral("NONE"));
    carried_.clear();

    for (const CareerTemplateColumn& t : tmpl) {
        const FieldRule* rule = fieldRule(t.fieldCode.trimmed());
        if (!rule || rule->kind == FieldKind::Ignored)
            continue;
        const QString field = QLatin1String(rule->field);
        QDate cellDate;
        // cellDate stays invalid unless the cell is a true date, which the Date branch uses to
        // decide whether the text must be parsed.
        const QString text = cells.text(r, t.columnNo, rule->kind == FieldKind::Date, &cellDate);
        switch (rule->kind) {
        case FieldKind::Key: {
            w.empNo = text;
            w.e = &employee(line, w.empNo);
            for (const char* c : kWorkbookCodes)
                w.values.insert(QLatin1String(c), QStringLiteral("NONE"));
            w.nvc.reset();
            w.nvcPercent.reset();
            w.aiPercent.reset();
            w.remarks.clear();
            w.reasons.clear();
            w.oldSalary.reset();
            w.newSalary.reset();
            carried_.clear();
            // An employee without career rows is only warned about: the codes stay NONE, the
            // salaries stay unset, and the break leaves the switch, so the other columns are still
            // read and the row is still placed.
            if (w.e->rows.isEmpty()) {
                plan_.warnings << QStringLiteral("Unable to load Career data Employee#") + w.empNo;
                break;
            }
            const CareerRowState& last = w.e->rows.last();
            for (const char* c : kWorkbookCodes)
                if (has(c))
                    w.values.insert(QLatin1String(c), last.get(QLatin1String(c)).asString());
            // Both salaries start from the latest NEW_SALARY. If that is 3000.00 and the row gives
            // only an increment of 200.00, the old salary is 3000.00 and the new one becomes
            // 3200.00.
            w.oldSalary = w.newSalary = last.money(QStringLiteral("NEW_SALARY"));
            // Must follow the clear above, which would otherwise drop what is taken from the last
            // row.
            captureCarried(last);
            break;
        }
        case FieldKind::Date: {
            // Makes the name for messages from the field: PROGRESSION_DATE becomes "progression
            // date".
            const QString what = field.toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
            const QDate d = cellDate.isValid() ? cellDate : date(line, text, what, true);
            // The range is checked for date cells and typed dates alike, since both arrive here as
            // d.
            if (!common::IsImportDate(d))
                throw CareerImportError(line, common::ImportDateOutsideText(what, CareerDateText(d)));
            (field == QLatin1String("PROGRESSION_DATE") ? w.progression : w.effective) = d;
            break;
        }
        case FieldKind::Code:
            // An empty cell keeps the code of the employee's last row, or NONE if there is none.
            if (text.isEmpty())
                break;
            w.values.insert(field, text);
            // placeWorkbookRow takes the job level from carried_ and not from the values, so a
            // filled cell must be put there as well.
            if (field == QLatin1String("JOBLEVEL") && has("JOBLEVEL"))
                carried_.insert(field, text);
            // The mapping column holds the text that goes with the code; for DEPARTMENT both are
            // handed to ensureCode under category DEP.
            if (!t.mapColumnNo.trimmed().isEmpty())
                ensureCode(QLatin1String(rule->category), text, cells.text(r, t.mapColumnNo, false, nullptr));
            break;
        case FieldKind::Value:
            // The flag is raised before the cell is looked at, so an empty cell still counts as a
            // column that is given. With NEW_SALARY empty the new salary stays at the employee's
            // last one.
            if (field == QLatin1String("NEW_SALARY") || field == QLatin1String("INCREMENT_AMT")) {
                (field == QLatin1String("NEW_SALARY") ? w.givesNewSalaries : w.givesIncrements) = true;
                if (!text.isEmpty())
                    (field == QLatin1String("NEW_SALARY") ? w.newSalary : w.increment)
                        = optionalAmount(line, text, field == QLatin1String("NEW_SALARY") ? QStringLiteral("new salary")
                                                                                           : QStringLiteral("increment"));
                break;
            }
            if (text.isEmpty())
                break;
            if (field == QLatin1String("OLD_SALARY"))
                w.oldSalary = optionalAmount(line, text, QStringLiteral("old salary"));
            else if (field == QLatin1String("NVC"))
                w.nvc = optionalAmount(line, text, QStringLiteral("MVC amount"));
            else if (field == QLatin1String("NVCPERCENT"))
                w.nvcPercent = optionalAmount(line, text, QStringLiteral("MVC percentage"));
            else if (field == QLatin1String("AIPERCENT"))
                w.aiPercent = optionalAmount(line, text, QStringLiteral("increment percentage"));
            else if (field == QLatin1String("REMARKS"))
                w.remarks = text;
            else if (field == QLatin1String("REASONS"))
                w.reasons = text;
            else if (field == QLatin1String("CLASSIFICATION_CODE") || field == QLatin1String("PAY_GROUP")) {
                // These two travel in carried_ and are kept only if has() accepts the column.
                if (has(rule->field))
                    carried_.insert(field, text);
            } else
                w.values.insert(field, text);
            break;
        case FieldKind::Ignored: break;
        }
    }
}

// Finds or adds the career row for the effective date and code, fills it, and then brings the
// employee's own fields in line with his last row. The values are written first because the steps
// at the end work on the finished row.
void CareerPlanner::placeWorkbookRow(int line, CareerWorkbookRow& w)
{
    // Only the key column sets w.e, so null means that no template column was EMP_CODE.
    if (!w.e)
        throw CareerImportError(line, QStringLiteral("the template has no EMP_CODE column"));
    // Catches a template without PAY_EFFECTIVE_DATE; the row cannot be looked up without that
    // date.
    if (!w.effective.isValid())
        throw CareerImportError(line, QStringLiteral("the pay effective date is missing"));

    // The row's old organisation w.values: the employee's latest row.
    ColumnValues olds;
    // Copied before appendRow adds to the rows, so these are the codes the employee had before
    // this line.
    if (!w.e->rows.isEmpty()) {
        const CareerRowState& last = w.e->rows.last();
        const std::pair<const char*, const char*> map[] = {
            {"OLD_DIVISION", "DIVISION"},     {"OLD_JOBGRADE", "JOBGRADE"},       {"OLD_DEPARTMENT", "DEPARTMENT"},
            {"OLD_CATEGORY", "CATEGORY"},     {"OLD_SECTION", "SECTION"},         {"OLD_COST_CENTRE", "COST_CENTRE"},
            {"OLD_OCCUPATION", "OCCUPATION"}, {"OLD_PROGRESSION", "CODE"},        {"OLD_COMPANY", "COMPANY"},
            {"OLD_GRADE", "GRADE"}};
        for (const auto& [to, from] : map)
            if (has(to))
                olds.insert(QLatin1String(to), last.get(QLatin1String(from)));
    }
    const QString code = w.values.value(QStringLiteral("CODE")).asString();
    // Date and code together identify a row: the same date with another code gives a new row, the
    // same pair changes the one already there.
    const int found = findRow(*w.e, w.effective, code);
    CareerRowState* row = found >= 0 ? &w.e->rows[found] : &appendRow(*w.e, w.effective);
    // The order is kept so that the preview can look the row up again after the steps that work on
    // all the employee's rows.
    const qint64 order = row->order;
    // Only a new row receives the pay type and the old codes; a row that was found keeps its own.
    if (found < 0) {
        row->set(QStringLiteral("SALTYPE"), w.values.value(QStringLiteral("SALTYPE")));
        for (auto it = olds.cbegin(); it != olds.cend(); ++it)
            row->set(it.key(), it.value());
        if (has("FCURR_CODE"))
            row->set(QStringLiteral("FCURR_CODE"), w.values.value(QStringLiteral("FCURR_CODE")));
        applyCarried(*row);
    }
    for (const char* c : {"COMPANY", "GRADE", "JOBGRADE", "DIVISION", "DEPARTMENT", "CATEGORY", "SECTION",
                          "COST_CENTRE", "OCCUPATION", "SALARY_SCALE", "CODE"})
        if (has(c))
            row->set(QLatin1String(c), w.values.value(QLatin1String(c)));
    if (has("JOBLEVEL"))
        row->set(QStringLiteral("JOBLEVEL"), carried_.value(QStringLiteral("JOBLEVEL")));
    if (has("FCURR_CODE"))
        row->set(QStringLiteral("FCURR_CODE"), w.values.value(QStringLiteral("FCURR_CODE")));
    row->set(QStringLiteral("REMARKS"), w.remarks);
    row->set(QStringLiteral("REASONS"), w.reasons);
    // An amount that was not given is written as an empty value, so it also clears what a found
    // row held.
    row->set(QStringLiteral("NVC"), w.nvc ? db::Value(*w.nvc) : db::Value());
    row->set(QStringLiteral("NVCPERCENT"), w.nvcPercent ? db::Value(*w.nvcPercent) : db::Value());
    row->set(QStringLiteral("AIPERCENT"), w.aiPercent ? db::Value(*w.aiPercent) : db::Value());
    const Money o = w.oldSalary.value_or(Money()), n = w.newSalary.value_or(Money()), i = w.increment.value_or(Money());
    row->set(QStringLiteral("OLD_SALARY"), o);
    // With only a NEW_SALARY column the increment is derived: old 3000.00 and new 3300.00 give
    // 300.00.
    if (w.givesNewSalaries && !w.givesIncrements) {
        row->set(QStringLiteral("NEW_SALARY"), n);
        row->set(QStringLiteral("INCREMENT_AMT"), n - o);
    } else {
        // An INCREMENT_AMT column wins even if NEW_SALARY is given too: old 3000.00 and increment
        // 250.00 give 3250.00, and the new salary cell is not used. With neither column the new
        // salary is the old one plus a default amount.
        row->set(QStringLiteral("INCREMENT_AMT"), i);
        row->set(QStringLiteral("NEW_SALARY"), o + i);
    }
    // Without a progression date the row takes its pay effective date.
    row->set(QStringLiteral("PROGRESSION_DATE"), w.progression.isValid() ? w.progression : w.effective);
    applyCarried(*row);

    // The employee takes the codes of his last row.
    const CareerRowState& last = w.e->rows.last();
    const std::pair<const char*, const char*> codesToEmployee[] = {
        {"COMPANY_CODE", "COMPANY"},       {"JOB_GRADE_CODE", "JOBGRADE"},   {"DEPARTMENT_CODE", "DEPARTMENT"},
        {"CATEGORY_CODE", "CATEGORY"},     {"OCCUPATION_CODE", "OCCUPATION"}, {"COST_CENTRE_CODE", "COST_CENTRE"},
        {"SECTION_CODE", "SECTION"},       {"DIVISION_CODE", "DIVISION"}};
    for (const auto& [to, from] : codesToEmployee)
        w.e->employeeSet.insert(QLatin1String(to), last.get(QLatin1String(from)));
    // The career column and the EMPLOYEE column are checked separately, because one can exist
    // without the other.
    if (has("FCURR_CODE") && db_.columnExists(QStringLiteral("EMPLOYEE"), QStringLiteral("FCURR_CODE")))
        w.e->employeeSet.insert(QStringLiteral("FCURR_CODE"), last.get(QStringLiteral("FCURR_CODE")));
    if (has("JOBLEVEL"))
        w.e->employmentJobLevel = last.text(QStringLiteral("JOBLEVEL"));
    // A later row exists, so this is noted in the error log; the line is still imported.
    if (last.date(QStringLiteral("PAY_EFFECTIVE_DATE")) != w.effective)
        work_->errorLog << QStringLiteral("Employee# ") + last.text(QStringLiteral("EMP_CODE")) + kCareerLaterRow;
    // The preview comes last, so it shows the row after the MVC amounts are worked out, and a line
    // that fails before it is not listed.
    accumulateMvc(*w.e);
    checkLine(line, *w.e);
    plan_.log << QStringLiteral("Update Career Employee : ") + w.e->empNo;
    preview(line, *w.e, *rowByOrder(*w.e, order));
}

#pragma GCC diagnostic pop

} // namespace velto::module
