#include "module/career_import.h"

#include "common/audit/audit.h"
#include "common/session/customer_profile.h"
#include "common/values/import_bounds.h"
#include "common/values/rounding.h"
#include "module/career_import_template.h"
#include "module/career_import_work.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace velto::module {

namespace {

constexpr int kMaxLineBytes = 4096;
constexpr int kWindow = 100;
// An employee's service points: a count of years and merits, never more.
constexpr int kMaxServicePoint = 9999;

const QString kLaterRow = QStringLiteral(" Last record's pay effecitve date is greater than imported date!");

// The career columns the import reads and writes, each used only when the
// company's table has it.
const char* const kCareerColumns[] = {
    "EMP_CODE", "PAY_EFFECTIVE_DATE", "PROGRESSION_DATE", "CODE", "OLD_SALARY", "INCREMENT_AMT", "NEW_SALARY",
    "DEPARTMENT", "CATEGORY", "SECTION", "COST_CENTRE", "OCCUPATION", "JOBGRADE", "COMPANY", "GRADE", "SALTYPE",
    "DIVISION", "SALARY_SCALE", "REMARKS", "REASONS", "LEAVE_TYPE", "PERCENT", "AIPERCENT", "ANNUALINC", "NVC",
    "NVCPERCENT", "NVCACCUM", "NVCMAX", "OLD_SCALE", "JOBLEVEL", "FCURR_CODE", "CLASSIFICATION_CODE",
    "SUPERVISOR_CODE", "SUPERVISOR_CODE2", "SUPERVISOR_CODE3", "STIN", "STIN2", "STIN3", "PAY_GROUP", "OLD_DIVISION",
    "OLD_JOBGRADE", "OLD_DEPARTMENT", "OLD_CATEGORY", "OLD_SECTION", "OLD_COST_CENTRE", "OLD_OCCUPATION",
    "OLD_PROGRESSION", "OLD_COMPANY", "OLD_GRADE"};

// The organisation values every layout takes from the employee's latest row.
const char* const kOrgColumns[] = {"DEPARTMENT", "CATEGORY", "SECTION", "COST_CENTRE", "OCCUPATION",
                                   "JOBGRADE",   "COMPANY",  "GRADE",   "SALTYPE",     "DIVISION"};

QString dateText(QDate d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool rowBefore(const CareerRowState& a, const CareerRowState& b)
{
    const QDate da = a.date(QStringLiteral("PAY_EFFECTIVE_DATE")), dbb = b.date(QStringLiteral("PAY_EFFECTIVE_DATE"));
    if (da != dbb) {
        if (!da.isValid())
            return true;
        if (!dbb.isValid())
            return false;
        return da < dbb;
    }
    return a.order < b.order;
}

} // namespace

// ---- batch tag, formats, errors, dates ---------------------------------------

QString CareerBatchTag(qint64 period)
{
    return QString::number(period).mid(2, 4);
}

QString CareerPostedMarker(qint64 period)
{
    const QString tag = CareerBatchTag(period);
    if (tag.isEmpty() || !tag.at(0).isDigit())
        return tag;
    return QChar(QLatin1Char(char('A' + tag.at(0).digitValue()))) + tag.mid(1);
}

QStringList CareerFormatCaptions()
{
    return {QStringLiteral("CSV Format 1 - Torvo  "),
            QStringLiteral("CSV Format 2 - Foz"),
            QStringLiteral("CSV Format 3-  Simple format By Increment Amt"),
            QStringLiteral("CSV Format 4- Simple format By New Salary"),
            QStringLiteral("CSV Format 5- Simple format By New Salary - Salary Scale"),
            QStringLiteral("XLS Format 6- Excel Template")};
}

bool IsDelimitedFormat(CareerFormat f)
{
    return f != CareerFormat::Workbook;
}

CareerImportError::CareerImportError(int line, const QString& reason)
    : InputError(line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(reason) : reason), line_(line), reason_(reason)
{
}

CareerDateParser CareerDateParser::forCompany(db::Database& db, int year)
{
    const QString f = db::Query::scalar(db, QStringLiteral("SELECT G_DATEFORMAT FROM PAYPARA1 WHERE [YEAR] = :Y"),
                                        {{QStringLiteral("Y"), QString::number(year)}})
                          .asString()
                          .trimmed();
    return CareerDateParser(f.compare(QLatin1String("MM/DD/YYYY"), Qt::CaseInsensitive) == 0);
}

std::optional<QDate> CareerDateParser::parse(const QString& text, bool strict) const
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    int n[3];
    for (int i = 0; i < 3; ++i) {
        const QString& p = parts[i];
        const int want = i == 2 ? 4 : 2;
        if (p.isEmpty() || p.size() > want || (strict && p.size() != want) || (i == 2 && p.size() != 4))
            return std::nullopt;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        n[i] = p.toInt();
    }
    const int day = monthFirst_ ? n[1] : n[0];
    const int month = monthFirst_ ? n[0] : n[1];
    const QDate d(n[2], month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// ---- the planner ---------------------------------------------------------------

namespace {

struct FileLine {
    int number = 0;
    QString text;
};

QList<FileLine> readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw InputError(QStringLiteral("Unable to open the import file ") + path);
    QList<FileLine> lines;
    int number = 0;
    while (!f.atEnd()) {
        QByteArray raw = f.readLine(kMaxLineBytes + 2);
        ++number;
        if (raw.isEmpty() && !f.atEnd())
            throw CareerImportError(number, QStringLiteral("the line cannot be read"));
        const bool ended = raw.endsWith('\n');
        if (!ended && raw.size() > kMaxLineBytes)
            throw CareerImportError(number, QStringLiteral("the line is longer than %1 characters").arg(kMaxLineBytes));
        if (ended)
            raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.size() > kMaxLineBytes)
            throw CareerImportError(number, QStringLiteral("the line is longer than %1 characters").arg(kMaxLineBytes));
        if (number == 1 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        if (raw.contains('\0'))
            throw CareerImportError(number, QStringLiteral("the line holds binary data"));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(raw);
        if (utf8.hasError())
            text = QString::fromLatin1(raw);   // a file saved in the Windows code page
        lines.append({number, text});
    }
    return lines;
}

class Planner {
public:
    Planner(db::Database& db, const CareerImport& import, const QSet<QString>& columns, MvcCapState& capState,
            CareerImportPlan& plan, ui::Progress& progress)
        : db_(db), import_(import), columns_(columns), cap_(capState), plan_(plan), progress_(progress),
          work_(std::make_shared<CareerImportWork>())
    {
    }

    std::shared_ptr<CareerImportWork> work() const { return work_; }

    void runDelimited(const QString& path, CareerFormat format);
    void runWorkbook(const QString& path);
    void finish();

private:
    // ---- reading values of a line
    QStringList columnsOf(const FileLine& l, CareerFormat format) const;
    Money amount(int line, const QString& text, const QString& what, bool required = true) const;
    std::optional<Money> optionalAmount(int line, const QString& text, const QString& what) const;
    QDate date(int line, const QString& text, const QString& what, bool strict = false) const;

    // ---- employees and rows
    void loadEmployees(const QStringList& codes);
    CareerEmployeeState& employee(int line, const QString& code);
    static int lastIndex(const CareerEmployeeState& e) { return int(e.rows.size()) - 1; }
    int findRow(const CareerEmployeeState& e, QDate effective, const QString& code) const;
    CareerRowState& appendRow(CareerEmployeeState& e, QDate effective);
    CareerRowState* rowByOrder(CareerEmployeeState& e, qint64 order);
    bool has(const char* column) const { return columns_.contains(QLatin1String(column)); }

    // ---- the shared row rules
    void captureCarried(const CareerRowState& latest);
    void applyCarried(CareerRowState& row) const;
    void ensureCode(const QString& category, const QString& code, const QString& description = QString());
    void warnLaterRow(const CareerEmployeeState& e, QDate imported);
    void salaryChain(CareerEmployeeState& e, bool fromYearStart);
    void accumulateMvc(CareerEmployeeState& e);
    void preview(int line, const CareerEmployeeState& e, const CareerRowState& row);
    // Every value the line leaves for the employee fits its column (text
    // widths, the money bound, the import's dates), so the post cannot fail
    // on it; raises CareerImportError for the line.
    void checkLine(int line, const CareerEmployeeState& e) const;
    void checkValue(int line, const db::TableDef* table, const QString& column, const db::Value& v) const;

    // ---- the layouts
    void format1(const FileLine& l, const QStringList& c);
    void format2(const FileLine& l, const QStringList& c);
    void format3(const FileLine& l, const QStringList& c);
    void format4(const FileLine& l, const QStringList& c);
    void format5(const FileLine& l, const QStringList& c);
    void startLine(CareerEmployeeState& e, bool withScale);

    db::Database& db_;
    const CareerImport& import_;
    const QSet<QString>& columns_;
    MvcCapState& cap_;
    CareerImportPlan& plan_;
    ui::Progress& progress_;
    std::shared_ptr<CareerImportWork> work_;
    ColumnValues org_;       // organisation values of the line
    ColumnValues carried_;   // carried career values of the line's employee
    ColumnValues latest_;    // the line's employee's latest row (empty: none)
    QHash<QString, bool> selectedCareerCodes_;
    QSet<QString> visible_;
    bool visibleRead_ = false;
    QString lineEmployee_;   // the employee of the line being planned
    QHash<QString, std::optional<Money>> scaleMaxima_;
};

QStringList Planner::columnsOf(const FileLine& l, CareerFormat format) const
{
    const QStringList c = l.text.split(QLatin1Char(','));
    int expected = 0;
    switch (format) {
    case CareerFormat::Format1: expected = 10; break;
    case CareerFormat::Format2: expected = 12; break;
    case CareerFormat::Format3: expected = c.size() == 5 ? 5 : 8; break;
    case CareerFormat::Format4:
    case CareerFormat::Format5: expected = 6; break;
    case CareerFormat::Workbook: break;
    }
    if (c.size() < expected)
        throw CareerImportError(l.number, QStringLiteral("the line has %1 columns, the format has %2: a column is missing")
                                              .arg(c.size())
                                              .arg(expected));
    if (c.size() > expected)
        throw CareerImportError(l.number, QStringLiteral("the line has %1 columns, the format has %2: a value holds a comma "
                                                         "or the line has columns of another format")
                                              .arg(c.size())
                                              .arg(expected));
    return c;
}

std::optional<Money> Planner::optionalAmount(int line, const QString& text, const QString& what) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    std::optional<Money> m;
    try {
        // The bounds of every import: what a pay record's money holds.
        m = common::CheckImportQuantity(common::ImportQuantity::Amount, t, line, QString());
    } catch (const common::ImportLineError&) {
        throw CareerImportError(line, QStringLiteral("the %1 \"%2\" is out of range").arg(what, t));
    }
    if (!m || t.contains(QLatin1Char(',')))
        throw CareerImportError(line, QStringLiteral("the %1 \"%2\" is not an amount").arg(what, t));
    // The column keeps four decimals: more would be rounded away unseen.
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point >= 0 && t.size() - point - 1 > 4)
        throw CareerImportError(line, QStringLiteral("the %1 \"%2\" has more than four decimals").arg(what, t));
    if (m->isNegative())
        throw CareerImportError(line, QStringLiteral("the %1 \"%2\" is negative").arg(what, t));
    return m;
}

Money Planner::amount(int line, const QString& text, const QString& what, bool required) const
{
    const std::optional<Money> m = optionalAmount(line, text, what);
    if (!m && required)
        throw CareerImportError(line, QStringLiteral("the %1 is missing").arg(what));
    return m.value_or(Money());
}

QDate Planner::date(int line, const QString& text, const QString& what, bool strict) const
{
    const std::optional<QDate> d = import_.dates().parse(text, strict);
    if (!d) {
        const QString order = import_.dates().monthFirst() ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("dd/mm/yyyy");
        if (text.trimmed().isEmpty())
            throw CareerImportError(line, QStringLiteral("the %1 is missing").arg(what));
        throw CareerImportError(line, QStringLiteral("the %1 \"%2\" is not a date (%3)").arg(what, text.trimmed(), order));
    }
    if (!common::IsImportDate(*d))
        throw CareerImportError(line, common::ImportDateOutsideText(what, text.trimmed()));
    return *d;
}

void Planner::loadEmployees(const QStringList& codes)
{
    QStringList wanted;
    QSet<QString> seen;
    for (const QString& c : codes)
        if (!c.isEmpty() && !work_->employees.contains(c) && !seen.contains(c)) {
            seen.insert(c);
            wanted << c;
        }
    if (wanted.isEmpty())
        return;
    if (!visibleRead_) {
        visible_ = import_.visibleEmployees();
        visibleRead_ = true;
    }
    QStringList selected;
    for (const QString& c : std::as_const(columns_))
        selected << QStringLiteral("[") + c + QStringLiteral("]");
    selected.sort();
    QString in;
    for (int i = 0; i < kWindow; ++i)
        in += (i ? QStringLiteral(",:E") : QStringLiteral(":E")) + QString::number(i);
    db::Query emp(db_, QStringLiteral("SELECT EMP_NO, EMP_NAME, SEX FROM EMPLOYEE WHERE EMP_NO IN (") + in + QStringLiteral(")"));
    db::Query pros(db_, QStringLiteral("SELECT RID, ID, ") + selected.join(QStringLiteral(", "))
                            + QStringLiteral(" FROM EMP_PROS WHERE EMP_CODE IN (") + in
                            + QStringLiteral(") ORDER BY EMP_CODE, PAY_EFFECTIVE_DATE, ID"));
    for (int start = 0; start < wanted.size(); start += kWindow) {
        for (int i = 0; i < kWindow; ++i) {
            const QString& code = wanted[std::min<qsizetype>(start + i, wanted.size() - 1)];
            emp.bind(QStringLiteral("E") + QString::number(i), code);
            pros.bind(QStringLiteral("E") + QString::number(i), code);
        }
        for (emp.open(); !emp.eof(); emp.next()) {
            // An employee the user may not see is, to the import, not there:
            // nothing of his career is read, shown or written.
            if (!visible_.contains(emp.text(QStringLiteral("EMP_NO")).toUpper()))
                continue;
            CareerEmployeeState e;
            e.empNo = emp.text(QStringLiteral("EMP_NO"));
            e.name = emp.text(QStringLiteral("EMP_NAME"));
            e.sex = emp.text(QStringLiteral("SEX"));
            work_->employees.insert(e.empNo, e);
        }
        emp.close();
        for (pros.open(); !pros.eof(); pros.next()) {
            auto it = work_->employees.find(pros.text(QStringLiteral("EMP_CODE")));
            if (it == work_->employees.end())
                continue;
            CareerRowState r;
            r.rid = pros.integer(QStringLiteral("RID"));
            r.order = pros.integer(QStringLiteral("ID"));
            for (const QString& c : std::as_const(columns_))
                r.v.insert(c, pros.value(c));
            r.stored = r.v;
            it->rows.append(r);
        }
        pros.close();
    }
}

CareerEmployeeState& Planner::employee(int line, const QString& code)
{
    if (code.isEmpty())
        throw CareerImportError(line, QStringLiteral("the employee code is missing"));
    auto it = work_->employees.find(code);
    if (it == work_->employees.end())
        throw CareerImportError(line, QStringLiteral("Employee# %1 not found").arg(code));
    lineEmployee_ = code;
    if (!work_->employeesInOrder.contains(code)) {
        work_->employeesInOrder.insert(code);
        work_->employeeOrder << code;
    }
    return *it;
}

int Planner::findRow(const CareerEmployeeState& e, QDate effective, const QString& code) const
{
    int found = -1;
    qint64 foundOrder = 0;
    // The first in the order effective date, code, creation.
    for (int i = 0; i < e.rows.size(); ++i) {
        const CareerRowState& r = e.rows[i];
        if (r.date(QStringLiteral("PAY_EFFECTIVE_DATE")) != effective || r.text(QStringLiteral("CODE")) != code)
            continue;
        if (found < 0 || r.order < foundOrder) {
            found = i;
            foundOrder = r.order;
        }
    }
    return found;
}

CareerRowState& Planner::appendRow(CareerEmployeeState& e, QDate effective)
{
    CareerRowState r;
    r.order = work_->nextOrder++;
    r.set(QStringLiteral("EMP_CODE"), e.empNo);
    r.set(QStringLiteral("PAY_EFFECTIVE_DATE"), effective);
    // What every new row of the import carries.
    r.set(QStringLiteral("LEAVE_TYPE"), import_.batchTag());
    r.set(QStringLiteral("PERCENT"), Money::fromUnits(100));
    r.set(QStringLiteral("SALTYPE"), QStringLiteral("M"));
    const auto pos = std::upper_bound(e.rows.begin(), e.rows.end(), r, rowBefore);
    return *e.rows.insert(pos, r);
}

CareerRowState* Planner::rowByOrder(CareerEmployeeState& e, qint64 order)
{
    for (CareerRowState& r : e.rows)
        if (r.order == order)
            return &r;
    return nullptr;
}

void Planner::captureCarried(const CareerRowState& latest)
{
    for (const char* c : {"JOBLEVEL", "FCURR_CODE"})
        if (has(c))
            carried_.insert(QLatin1String(c), latest.get(QLatin1String(c)));
    if (has("CLASSIFICATION_CODE"))
        for (const char* c : {"SUPERVISOR_CODE", "SUPERVISOR_CODE2", "SUPERVISOR_CODE3", "CLASSIFICATION_CODE", "STIN",
                              "STIN2", "STIN3", "PAY_GROUP"})
            if (has(c))
                carried_.insert(QLatin1String(c), latest.get(QLatin1String(c)));
}

void Planner::applyCarried(CareerRowState& row) const
{
    for (auto it = carried_.cbegin(); it != carried_.cend(); ++it)
        row.set(it.key(), it.value());
    const Money old = row.money(QStringLiteral("OLD_SALARY"));
    const Money inc = row.money(QStringLiteral("INCREMENT_AMT"));
    if (!old.isZero())
        row.set(QStringLiteral("AIPERCENT"), common::RoundDec(2, PercentOf(inc, old)));
    row.set(QStringLiteral("ANNUALINC"), inc);
    row.set(QStringLiteral("NVC"), ImportedRowMvcAmount(import_.mvc(), row.money(QStringLiteral("NEW_SALARY")),
                                                        row.money(QStringLiteral("NVCPERCENT"))));
}

void Planner::ensureCode(const QString& category, const QString& code, const QString& description)
{
    if (code.isEmpty())
        return;
    for (CareerCodeEntry& c : work_->codes)
        if (c.category == category && c.code == code) {
            if (!description.isEmpty())
                c.description = description;
            return;
        }
    CareerCodeEntry c;
    c.category = category;
    c.code = code;
    if (!description.isEmpty())
        c.description = description;
    c.exists = db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = :C AND CODE = :K"),
                                 {{QStringLiteral("C"), category}, {QStringLiteral("K"), code}})
                   .asInt()
               > 0;
    work_->codes.append(c);
}

void Planner::warnLaterRow(const CareerEmployeeState& e, QDate imported)
{
    if (e.rows.isEmpty())
        return;
    if (e.rows.last().date(QStringLiteral("PAY_EFFECTIVE_DATE")) != imported)
        plan_.warnings << QStringLiteral("Employee# ") + e.empNo + kLaterRow;
}

void Planner::salaryChain(CareerEmployeeState& e, bool fromYearStart)
{
    if (e.rows.isEmpty())
        return;
    const QDate yearStart(import_.options().year, 1, 1);
    Money running = e.rows[0].money(QStringLiteral("OLD_SALARY")) + e.rows[0].money(QStringLiteral("INCREMENT_AMT"));
    for (int i = 1; i < e.rows.size(); ++i) {
        CareerRowState& r = e.rows[i];
        if (fromYearStart && r.date(QStringLiteral("PAY_EFFECTIVE_DATE")) < yearStart) {
            running = r.money(QStringLiteral("NEW_SALARY"));
            continue;
        }
        r.set(QStringLiteral("OLD_SALARY"), running);
        running = r.money(QStringLiteral("INCREMENT_AMT")) + running;
        r.set(QStringLiteral("NEW_SALARY"), running);
    }
}

void Planner::accumulateMvc(CareerEmployeeState& e)
{
    QList<employee::MvcRow> rows;
    rows.reserve(e.rows.size());
    for (const CareerRowState& r : std::as_const(e.rows)) {
        employee::MvcRow m;
        m.f.code = r.text(QStringLiteral("CODE"));
        m.f.oldSalary = r.money(QStringLiteral("OLD_SALARY"));
        m.f.incrementAmt = r.money(QStringLiteral("INCREMENT_AMT"));
        m.f.newSalary = r.money(QStringLiteral("NEW_SALARY"));
        m.f.nvc = r.money(QStringLiteral("NVC"));
        m.f.nvcPercent = r.money(QStringLiteral("NVCPERCENT"));
        m.nvcAccum = r.money(QStringLiteral("NVCACCUM"));
        m.nvcMax = r.money(QStringLiteral("NVCMAX"));
        rows << m;
    }
    plan_.warnings << AccumulateMvc(rows, import_.mvc(), e.empNo, cap_);
    for (int i = 0; i < rows.size(); ++i) {
        CareerRowState& r = e.rows[i];
        if (r.money(QStringLiteral("NEW_SALARY")).isZero())
            continue;   // skipped by the accumulation: left as it is
        const auto setIfChanged = [&](const char* c, Money m) {
            if (r.money(QLatin1String(c)) != m)
                r.set(QLatin1String(c), m);
        };
        setIfChanged("NVCACCUM", rows[i].nvcAccum);
        setIfChanged("NVCMAX", rows[i].nvcMax);
        setIfChanged("NVC", rows[i].f.nvc);
        setIfChanged("NVCPERCENT", rows[i].f.nvcPercent);
    }
}

void Planner::preview(int line, const CareerEmployeeState& e, const CareerRowState& row)
{
    work_->previewRefs.append({line, e.empNo, row.order});
}

void Planner::checkValue(int line, const db::TableDef* table, const QString& column, const db::Value& v) const
{
    const db::ColumnDef* def = table ? table->column(column) : nullptr;
    if (!def || v.isNull())
        return;
    if (def->type == 'C' && def->width > 0 && v.asString().size() > def->width)
        throw CareerImportError(line, QStringLiteral("the %1 \"%2\" is longer than the %3 characters its column holds")
                                          .arg(column, v.asString())
                                          .arg(def->width));
    if (def->type == '$' && v.kind() == db::Value::Kind::Money) {
        const Money m = v.asMoney();
        if (m > common::kImportAmountBound || m < -common::kImportAmountBound)
            throw CareerImportError(line, QStringLiteral("the %1 %2 is more than a pay record holds").arg(column, m.toString(2)));
    }
    if (def->type == 'D' && v.kind() == db::Value::Kind::Date && v.asDate().isValid() && !common::IsImportDate(v.asDate()))
        throw CareerImportError(line, common::ImportDateOutsideText(column, dateText(v.asDate())));
}

void Planner::checkLine(int line, const CareerEmployeeState& e) const
{
    const db::Catalogue& cat = db::Catalogue::instance();
    const db::TableDef* pros = cat.find(QStringLiteral("EMP_PROS"));
    for (const CareerRowState& r : e.rows)
        for (auto it = r.v.cbegin(); it != r.v.cend(); ++it)
            if (r.isNew() || !(r.stored.value(it.key()) == it.value()))
                checkValue(line, pros, it.key(), it.value());
    const db::TableDef* employee = cat.find(QStringLiteral("EMPLOYEE"));
    for (auto it = e.employeeSet.cbegin(); it != e.employeeSet.cend(); ++it)
        checkValue(line, employee, it.key(), it.value());
    if (e.employmentJobLevel)
        checkValue(line, cat.find(QStringLiteral("EMPLOYMT")), QStringLiteral("JOBLEVEL"), *e.employmentJobLevel);
    const db::TableDef* code = cat.find(QStringLiteral("CODE"));
    for (const CareerCodeEntry& c : work_->codes) {
        checkValue(line, code, QStringLiteral("CODE"), c.code);
        if (c.description)
            checkValue(line, code, QStringLiteral("DESC"), *c.description);
    }
}

// The start of every line: the employee's latest row gives the line its
// organisation values and carried values; without a row the line has none
// (nothing of the previous line's employee).
void Planner::startLine(CareerEmployeeState& e, bool withScale)
{
    org_.clear();
    carried_.clear();
    latest_.clear();
    for (const char* c : kOrgColumns)
        org_.insert(QLatin1String(c), QString());
    if (withScale)
        org_.insert(QStringLiteral("SALARY_SCALE"), QString());
    if (e.rows.isEmpty()) {
        // A first row keeps the monthly salary type it is created with.
        org_.remove(QStringLiteral("SALTYPE"));
        return;
    }
    const CareerRowState& last = e.rows.last();
    latest_ = last.v;
    for (auto it = org_.begin(); it != org_.end(); ++it)
        it.value() = last.get(it.key());
    captureCarried(last);
}

void Planner::format1(const FileLine& l, const QStringList& c)
{
    CareerEmployeeState& e = employee(l.number, c[0]);
    const Money oldSalary = amount(l.number, c[4], QStringLiteral("old salary"));
    const std::optional<Money> servicePoint = optionalAmount(l.number, c[6], QStringLiteral("service point"));
    if (servicePoint && *servicePoint > Money::fromUnits(kMaxServicePoint))
        throw CareerImportError(l.number, QStringLiteral("the service point \"%1\" is outside 0 to %2")
                                              .arg(c[6].trimmed())
                                              .arg(kMaxServicePoint));
    const Money newSalary = amount(l.number, c[7], QStringLiteral("new salary"));
    const QString code = c[8];
    const QDate when = date(l.number, c[9], QStringLiteral("date"));
    startLine(e, false);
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
    if (servicePoint)
        e.employeeSet.insert(QStringLiteral("SERVICE_POINT"), *servicePoint);
    plan_.log << QStringLiteral("Update Career Employee : ") + e.empNo;
}

void Planner::format2(const FileLine& l, const QStringList& c)
{
    CareerEmployeeState& e = employee(l.number, c[0]);
    const std::optional<Money> oldSalary = optionalAmount(l.number, c[7], QStringLiteral("old salary"));
    const std::optional<Money> increment = optionalAmount(l.number, c[8], QStringLiteral("increment"));
    const std::optional<Money> newSalary = optionalAmount(l.number, c[9], QStringLiteral("new salary"));
    const QDate progression = date(l.number, c[10], QStringLiteral("progression date"));
    const QDate when = date(l.number, c[11], QStringLiteral("pay effective date"));
    startLine(e, false);
    const char* replaced[] = {"DEPARTMENT", "CATEGORY", "SECTION", "COST_CENTRE", "OCCUPATION"};
    for (int i = 0; i < 5; ++i)
        if (!c[1 + i].isEmpty())
            org_.insert(QLatin1String(replaced[i]), c[1 + i]);
    const QString code = c[6];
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
    row.set(QStringLiteral("OLD_SALARY"), oldSalary ? db::Value(*oldSalary) : db::Value());
    row.set(QStringLiteral("INCREMENT_AMT"), increment ? db::Value(*increment) : db::Value());
    row.set(QStringLiteral("NEW_SALARY"), newSalary ? db::Value(*newSalary) : db::Value());
    row.set(QStringLiteral("PROGRESSION_DATE"), progression);
    applyCarried(row);
    preview(l.number, e, row);
    warnLaterRow(e, when);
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
// is engaged before it is read. From here to the end of the workbook layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void Planner::format3(const FileLine& l, const QStringList& c)
{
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
    const qint64 order = row.order;
    for (auto it = org_.cbegin(); it != org_.cend(); ++it)
        row.set(it.key(), it.value());
    row.set(QStringLiteral("CODE"), code);
    row.set(QStringLiteral("EMP_CODE"), e.empNo);
    row.set(QStringLiteral("INCREMENT_AMT"), increment);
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
        if (da != dbb)
            return !da.isValid() || (dbb.isValid() && da < dbb);
        const QString ca = a.text(QStringLiteral("CODE")), cb = b.text(QStringLiteral("CODE"));
        if (ca != cb)
            return ca < cb;
        return a.order < b.order;
    };
    const CareerRowState* before = nullptr;
    const CareerRowState& self = *rowByOrder(e, order);
    for (const CareerRowState& r : std::as_const(e.rows))
        if (r.order != order && byDateAndCode(r, self) && (!before || byDateAndCode(*before, r)))
            before = &r;
    CareerRowState& posted = *rowByOrder(e, order);
    if (before) {
        const Money base = before->money(QStringLiteral("NEW_SALARY"));
        posted.set(QStringLiteral("OLD_SALARY"), base);
        posted.set(QStringLiteral("NEW_SALARY"), posted.money(QStringLiteral("INCREMENT_AMT")) + base);
        if (import_.mvc().basis != QLatin1String("M"))
            posted.set(QStringLiteral("NVCMAX"), percentTotal);
        else if (!posted.money(QStringLiteral("NEW_SALARY")).isZero())
            posted.set(QStringLiteral("NVCMAX"), common::RoundDec(2, PercentOf(posted.money(QStringLiteral("NVCACCUM")),
                                                                               posted.money(QStringLiteral("NEW_SALARY")))));
    }
    preview(l.number, e, posted);
}

void Planner::format4(const FileLine& l, const QStringList& c)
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
        const qint64 own = found >= 0 ? e.rows[found].order : -1;
        for (const CareerRowState& r : std::as_const(e.rows)) {
            if (r.order == own)
                continue;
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
    preview(l.number, e, *rowByOrder(e, order));
}

void Planner::format5(const FileLine& l, const QStringList& c)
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

    auto selected = selectedCareerCodes_.find(code);
    if (selected == selectedCareerCodes_.end())
        selected = selectedCareerCodes_.insert(
            code, db::Query::scalar(db_, QStringLiteral("SELECT SELECTED FROM CODE WHERE CATEGORY = 'PRO' AND CODE = :C"),
                                    {{QStringLiteral("C"), code}})
                          .asString()
                      == QLatin1String("Y"));
    if (*selected) {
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
            const Money room = **maximum - old;
            if (room > Money()) {
                granted = std::min(increment, room);
                const Money excess = increment - room > Money() ? increment - room : Money();
                work_->incrementLines.append({e.empNo, old, imported, **maximum, granted, excess});
            } else {
                work_->incrementLines.append({e.empNo, old, imported, **maximum, Money(), increment});
                plan_.log << QStringLiteral("Update Career Employee : ") + e.empNo + QStringLiteral(" Salary : ")
                                 + latest_.value(QStringLiteral("NEW_SALARY")).asMoney().toString(2);
                return;
            }
        } else {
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
    for (const auto& [to, from] : olds)
        if (has(to))
            row.set(QLatin1String(to), org_.value(QLatin1String(from)));
    row.set(QStringLiteral("OLD_SCALE"), scale);
    row.set(QStringLiteral("OLD_SALARY"), old);
    row.set(QStringLiteral("INCREMENT_AMT"), granted);
    row.set(QStringLiteral("NEW_SALARY"), old + granted);
    row.set(QStringLiteral("PROGRESSION_DATE"), progression);
    applyCarried(row);
    plan_.log << QStringLiteral("Update Career Employee : ") + e.empNo + QStringLiteral(" Salary : ") + (old + granted).toString(2);
    salaryChain(e, false);
    preview(l.number, e, *rowByOrder(e, order));
}

void Planner::runDelimited(const QString& path, CareerFormat format)
{
    const QList<FileLine> lines = readLines(path);
    plan_.linesRead = int(lines.size());
    // Check the shape of every line and gather the employees first, so the
    // career rows are read in a few queries, not one a line.
    QList<std::pair<FileLine, QStringList>> todo;
    QStringList codes;
    for (const FileLine& l : lines) {
        if (format == CareerFormat::Format5 && l.number == 1)
            continue;   // the heading
        if (l.text.trimmed().isEmpty())
            continue;
        QStringList c = columnsOf(l, format);
        codes << (format == CareerFormat::Format3 ? c[0].trimmed() : c[0]);
        todo.append({l, std::move(c)});
    }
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
        for (q.open(); !q.eof(); q.next()) {
            const QString emp = q.text(QStringLiteral("EMP_CODE"));
            if (visible.contains(emp.toUpper()))
                work_->batchDeletes << emp;
        }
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

    for (const auto& [l, c] : todo) {
        switch (format) {
        case CareerFormat::Format1: format1(l, c); break;
        case CareerFormat::Format2: format2(l, c); break;
        case CareerFormat::Format3: format3(l, c); break;
        case CareerFormat::Format4: format4(l, c); break;
        case CareerFormat::Format5: format5(l, c); break;
        case CareerFormat::Workbook: break;
        }
        checkLine(l.number, work_->employees[lineEmployee_]);
    }
}

// ---- the workbook -------------------------------------------------------------

namespace {

enum class FieldKind { Key, Date, Code, Value, Ignored };

struct FieldRule {
    const char* field;
    FieldKind kind;
    const char* category;
};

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

void Planner::runWorkbook(const QString& path)
{
    const QList<CareerTemplateColumn> tmpl = ReadCareerTemplate(db_, QStringLiteral("CAREER"));
    if (tmpl.isEmpty())
        throw InputError(QStringLiteral("The career template has no columns: set them up with \"Template\"."));
    for (const CareerTemplateColumn& t : tmpl) {
        if (sheet::columnIndex(t.columnNo.trimmed()) < 0)
            throw InputError(QStringLiteral("The career template's column \"%1\" of %2 is not a column.").arg(t.columnNo, t.fieldCode));
        if (!t.mapColumnNo.trimmed().isEmpty() && sheet::columnIndex(t.mapColumnNo.trimmed()) < 0)
            throw InputError(QStringLiteral("The career template's column \"%1\" of %2 is not a column.").arg(t.mapColumnNo, t.fieldCode));
    }
    sheet::Workbook wb;
    try {
        wb = sheet::read(path);
    } catch (const Error& e) {
        throw InputError(QStringLiteral("The workbook cannot be read: ") + e.message());
    }
    if (wb.sheets().isEmpty())
        throw InputError(QStringLiteral("The workbook has no worksheet."));
    const sheet::Sheet& ws = wb.sheets().first();
    work_->clearErrorLog = true;
    plan_.log << QStringLiteral("Import data ....");

    const auto cellText = [&](int row, const QString& letters, bool dateField, QDate* dateOut) -> QString {
        const sheet::CellValue v = ws.value(row, sheet::columnIndex(letters.trimmed()));
        QString text;
        switch (v.type) {
        case sheet::CellValue::Type::Empty: break;
        case sheet::CellValue::Type::Date:
            if (dateField && dateOut) {
                *dateOut = v.dateTime.date();
                return dateText(*dateOut);
            }
            text = v.toText();
            break;
        case sheet::CellValue::Type::Text:
        case sheet::CellValue::Type::Formula: text = v.text; break;
        default: text = v.toText(); break;
        }
        if (text.size() > kMaxLineBytes)
            throw CareerImportError(row + 1, QStringLiteral("the cell %1%2 is longer than %3 characters")
                                                 .arg(letters.trimmed())
                                                 .arg(row + 1)
                                                 .arg(kMaxLineBytes));
        return text.trimmed();
    };

    // First the employees of every row, read together.
    QStringList codes;
    QString keyColumn;
    for (const CareerTemplateColumn& t : tmpl)
        if (t.fieldCode.compare(QLatin1String("EMP_CODE"), Qt::CaseInsensitive) == 0)
            keyColumn = t.columnNo;
    int lastRow = 1;
    while (!cellText(lastRow, tmpl.first().columnNo, false, nullptr).isEmpty()) {
        if (!keyColumn.isEmpty())
            codes << cellText(lastRow, keyColumn, false, nullptr);
        ++lastRow;
    }
    if (lastRow == 1)
        throw InputError(QStringLiteral("The workbook has no rows to import."));
    loadEmployees(codes);
    plan_.linesRead = lastRow;

    ui::ProgressScope progressScope(progress_, lastRow - 1, QStringLiteral("Import data ...."));
    for (int r = 1; r < lastRow; ++r) {
        const int line = r + 1;
        if (!progress_.step()) {
            plan_.cancelled = true;
            plan_.linesRead = r;
            plan_.log << QStringLiteral("Import stopped by the user before row ") + QString::number(line);
            break;
        }
        plan_.log << QStringLiteral("Import data Rows : ") + QString::number(line) + QStringLiteral(" Employee# ")
                         + cellText(r, tmpl.first().columnNo, false, nullptr);
        // Nothing of an earlier row stays in this one.
        ColumnValues values;
        for (const char* c : kWorkbookCodes)
            values.insert(QLatin1String(c), QStringLiteral("NONE"));
        QString empNo;
        std::optional<Money> oldSalary, newSalary, increment, nvc, nvcPercent, aiPercent;
        QString remarks, reasons;
        QDate progression, effective;
        bool givesNewSalaries = false, givesIncrements = false;
        carried_.clear();
        CareerEmployeeState* e = nullptr;

        for (const CareerTemplateColumn& t : tmpl) {
            const FieldRule* rule = fieldRule(t.fieldCode.trimmed());
            if (!rule || rule->kind == FieldKind::Ignored)
                continue;
            const QString field = QLatin1String(rule->field);
            QDate cellDate;
            const QString text = cellText(r, t.columnNo, rule->kind == FieldKind::Date, &cellDate);
            switch (rule->kind) {
            case FieldKind::Key: {
                empNo = text;
                e = &employee(line, empNo);
                for (const char* c : kWorkbookCodes)
                    values.insert(QLatin1String(c), QStringLiteral("NONE"));
                nvc.reset();
                nvcPercent.reset();
                aiPercent.reset();
                remarks.clear();
                reasons.clear();
                oldSalary.reset();
                newSalary.reset();
                carried_.clear();
                if (e->rows.isEmpty()) {
                    plan_.warnings << QStringLiteral("Unable to load Career data Employee#") + empNo;
                    break;
                }
                const CareerRowState& last = e->rows.last();
                for (const char* c : kWorkbookCodes)
                    if (has(c))
                        values.insert(QLatin1String(c), last.get(QLatin1String(c)).asString());
                oldSalary = newSalary = last.money(QStringLiteral("NEW_SALARY"));
                captureCarried(last);
                break;
            }
            case FieldKind::Date: {
                const QString what = field.toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
                const QDate d = cellDate.isValid() ? cellDate : date(line, text, what, true);
                if (!common::IsImportDate(d))
                    throw CareerImportError(line, common::ImportDateOutsideText(what, dateText(d)));
                (field == QLatin1String("PROGRESSION_DATE") ? progression : effective) = d;
                break;
            }
            case FieldKind::Code:
                if (text.isEmpty())
                    break;
                values.insert(field, text);
                if (field == QLatin1String("JOBLEVEL") && has("JOBLEVEL"))
                    carried_.insert(field, text);
                if (!t.mapColumnNo.trimmed().isEmpty())
                    ensureCode(QLatin1String(rule->category), text, cellText(r, t.mapColumnNo, false, nullptr));
                break;
            case FieldKind::Value:
                if (field == QLatin1String("NEW_SALARY") || field == QLatin1String("INCREMENT_AMT")) {
                    (field == QLatin1String("NEW_SALARY") ? givesNewSalaries : givesIncrements) = true;
                    if (!text.isEmpty())
                        (field == QLatin1String("NEW_SALARY") ? newSalary : increment)
                            = optionalAmount(line, text, field == QLatin1String("NEW_SALARY") ? QStringLiteral("new salary")
                                                                                               : QStringLiteral("increment"));
                    break;
                }
                if (text.isEmpty())
                    break;
                if (field == QLatin1String("OLD_SALARY"))
                    oldSalary = optionalAmount(line, text, QStringLiteral("old salary"));
                else if (field == QLatin1String("NVC"))
                    nvc = optionalAmount(line, text, QStringLiteral("MVC amount"));
                else if (field == QLatin1String("NVCPERCENT"))
                    nvcPercent = optionalAmount(line, text, QStringLiteral("MVC percentage"));
                else if (field == QLatin1String("AIPERCENT"))
                    aiPercent = optionalAmount(line, text, QStringLiteral("increment percentage"));
                else if (field == QLatin1String("REMARKS"))
                    remarks = text;
                else if (field == QLatin1String("REASONS"))
                    reasons = text;
                else if (field == QLatin1String("CLASSIFICATION_CODE") || field == QLatin1String("PAY_GROUP")) {
                    if (has(rule->field))
                        carried_.insert(field, text);
                } else
                    values.insert(field, text);
                break;
            case FieldKind::Ignored: break;
            }
        }
        if (!e)
            throw CareerImportError(line, QStringLiteral("the template has no EMP_CODE column"));
        if (!effective.isValid())
            throw CareerImportError(line, QStringLiteral("the pay effective date is missing"));

        // The row's old organisation values: the employee's latest row.
        ColumnValues olds;
        if (!e->rows.isEmpty()) {
            const CareerRowState& last = e->rows.last();
            const std::pair<const char*, const char*> map[] = {
                {"OLD_DIVISION", "DIVISION"},     {"OLD_JOBGRADE", "JOBGRADE"},       {"OLD_DEPARTMENT", "DEPARTMENT"},
                {"OLD_CATEGORY", "CATEGORY"},     {"OLD_SECTION", "SECTION"},         {"OLD_COST_CENTRE", "COST_CENTRE"},
                {"OLD_OCCUPATION", "OCCUPATION"}, {"OLD_PROGRESSION", "CODE"},        {"OLD_COMPANY", "COMPANY"},
                {"OLD_GRADE", "GRADE"}};
            for (const auto& [to, from] : map)
                if (has(to))
                    olds.insert(QLatin1String(to), last.get(QLatin1String(from)));
        }
        const QString code = values.value(QStringLiteral("CODE")).asString();
        const int found = findRow(*e, effective, code);
        CareerRowState* row = found >= 0 ? &e->rows[found] : &appendRow(*e, effective);
        const qint64 order = row->order;
        if (found < 0) {
            row->set(QStringLiteral("SALTYPE"), values.value(QStringLiteral("SALTYPE")));
            for (auto it = olds.cbegin(); it != olds.cend(); ++it)
                row->set(it.key(), it.value());
            if (has("FCURR_CODE"))
                row->set(QStringLiteral("FCURR_CODE"), values.value(QStringLiteral("FCURR_CODE")));
            applyCarried(*row);
        }
        for (const char* c : {"COMPANY", "GRADE", "JOBGRADE", "DIVISION", "DEPARTMENT", "CATEGORY", "SECTION",
                              "COST_CENTRE", "OCCUPATION", "SALARY_SCALE", "CODE"})
            if (has(c))
                row->set(QLatin1String(c), values.value(QLatin1String(c)));
        if (has("JOBLEVEL"))
            row->set(QStringLiteral("JOBLEVEL"), carried_.value(QStringLiteral("JOBLEVEL")));
        if (has("FCURR_CODE"))
            row->set(QStringLiteral("FCURR_CODE"), values.value(QStringLiteral("FCURR_CODE")));
        row->set(QStringLiteral("REMARKS"), remarks);
        row->set(QStringLiteral("REASONS"), reasons);
        row->set(QStringLiteral("NVC"), nvc ? db::Value(*nvc) : db::Value());
        row->set(QStringLiteral("NVCPERCENT"), nvcPercent ? db::Value(*nvcPercent) : db::Value());
        row->set(QStringLiteral("AIPERCENT"), aiPercent ? db::Value(*aiPercent) : db::Value());
        const Money o = oldSalary.value_or(Money()), n = newSalary.value_or(Money()), i = increment.value_or(Money());
        row->set(QStringLiteral("OLD_SALARY"), o);
        if (givesNewSalaries && !givesIncrements) {
            row->set(QStringLiteral("NEW_SALARY"), n);
            row->set(QStringLiteral("INCREMENT_AMT"), n - o);
        } else {
            row->set(QStringLiteral("INCREMENT_AMT"), i);
            row->set(QStringLiteral("NEW_SALARY"), o + i);
        }
        row->set(QStringLiteral("PROGRESSION_DATE"), progression.isValid() ? progression : effective);
        applyCarried(*row);

        // The employee takes the codes of his last row.
        const CareerRowState& last = e->rows.last();
        const std::pair<const char*, const char*> codesToEmployee[] = {
            {"COMPANY_CODE", "COMPANY"},       {"JOB_GRADE_CODE", "JOBGRADE"},   {"DEPARTMENT_CODE", "DEPARTMENT"},
            {"CATEGORY_CODE", "CATEGORY"},     {"OCCUPATION_CODE", "OCCUPATION"}, {"COST_CENTRE_CODE", "COST_CENTRE"},
            {"SECTION_CODE", "SECTION"},       {"DIVISION_CODE", "DIVISION"}};
        for (const auto& [to, from] : codesToEmployee)
            e->employeeSet.insert(QLatin1String(to), last.get(QLatin1String(from)));
        if (has("FCURR_CODE") && db_.columnExists(QStringLiteral("EMPLOYEE"), QStringLiteral("FCURR_CODE")))
            e->employeeSet.insert(QStringLiteral("FCURR_CODE"), last.get(QStringLiteral("FCURR_CODE")));
        if (has("JOBLEVEL"))
            e->employmentJobLevel = last.text(QStringLiteral("JOBLEVEL"));
        if (last.date(QStringLiteral("PAY_EFFECTIVE_DATE")) != effective)
            work_->errorLog << QStringLiteral("Employee# ") + last.text(QStringLiteral("EMP_CODE")) + kLaterRow;
        accumulateMvc(*e);
        checkLine(line, *e);
        plan_.log << QStringLiteral("Update Career Employee : ") + e->empNo;
        preview(line, *e, *rowByOrder(*e, order));
    }
}

#pragma GCC diagnostic pop

void Planner::finish()
{
    for (const CareerPreviewRef& ref : std::as_const(work_->previewRefs)) {
        CareerEmployeeState& e = work_->employees[ref.empNo];
        const CareerRowState* r = rowByOrder(e, ref.order);
        if (!r)
            continue;
        CareerPreviewRow p;
        p.line = ref.line;
        p.empNo = e.empNo;
        p.code = r->text(QStringLiteral("CODE"));
        p.effectiveDate = r->date(QStringLiteral("PAY_EFFECTIVE_DATE"));
        p.oldSalary = r->money(QStringLiteral("OLD_SALARY"));
        p.increment = r->money(QStringLiteral("INCREMENT_AMT"));
        p.newSalary = r->money(QStringLiteral("NEW_SALARY"));
        p.isNew = r->isNew();
        plan_.preview << p;
    }
    plan_.errorLog = work_->errorLog;
    plan_.incrementLines = work_->incrementLines;
}

} // namespace

// ---- the service ----------------------------------------------------------------

namespace {

QSet<QString> careerColumns(db::Database& db)
{
    QSet<QString> columns;
    for (const char* c : kCareerColumns)
        if (db.columnExists(QStringLiteral("EMP_PROS"), QLatin1String(c)))
            columns.insert(QLatin1String(c));
    return columns;
}

} // namespace

CareerImport::CareerImport(db::Database& db, CareerImportOptions options)
    : db_(db), options_(std::move(options)), dates_(CareerDateParser::forCompany(db, options_.year)),
      mvc_(ReadMvcSettings(db, options_.year))
{
}

CareerImport::~CareerImport() = default;

CareerImportPlan CareerImport::plan(const QString& fileName, CareerFormat format)
{
    ui::CountingProgress noWindow;
    return plan(fileName, format, noWindow);
}

CareerImportPlan CareerImport::plan(const QString& fileName, CareerFormat format, ui::Progress& progress)
{
    CareerImportPlan plan;
    plan.format = format;
    plan.fileName = fileName;
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    const bool workbookFile = suffix == QLatin1String("XLS") || suffix == QLatin1String("XLSX");
    if (IsDelimitedFormat(format) && workbookFile)
        throw InputError(QStringLiteral("Unsupported File format. Please save it as CSV format!"));
    if (!IsDelimitedFormat(format) && !workbookFile)
        throw InputError(QStringLiteral("Please select the XLS file format!"));
    if (!QFileInfo::exists(fileName))
        throw InputError(QStringLiteral("Unable to open the import file ") + fileName);
    const QSet<QString> columns = careerColumns(db_);
    Planner planner(db_, *this, columns, capState_, plan, progress);
    try {
        if (IsDelimitedFormat(format))
            planner.runDelimited(fileName, format);
        else
            planner.runWorkbook(fileName);
        planner.finish();
    } catch (CareerImportError& e) {
        e.setLog(plan.log);
        throw;
    }
    plan.work = planner.work();
    return plan;
}

common::MenuRight CareerImportRight()
{
    return common::MenuRight::write(QStringLiteral("CAREERIMP"), QStringLiteral("CAREER"));
}

void CareerImport::post(const CareerImportPlan& plan)
{
    common::RequireRight(db_, {options_.userId, {}, {}}, CareerImportRight());
    if (!plan.work)
        throw Error(QStringLiteral("The import has not been read."));
    const CareerImportWork& w = *plan.work;
    const QSet<QString> columnSet = careerColumns(db_);
    QStringList columns(columnSet.begin(), columnSet.end());
    columns.sort();

    common::CustomerProfile customer;
    customer.loadCustomRows(db_);
    const bool lastUpdate = customer.keepsLastUpdateRecord();
    common::AuditContext auditContext{db_, {}, {}, customer};
    auditContext.user.userId = options_.userId;

    QString insertCols, insertVals, updateSet;
    QStringList params;
    for (int i = 0; i < columns.size(); ++i) {
        params << QStringLiteral("C") + QString::number(i);
        const QString p = QLatin1Char(':') + params.last();
        insertCols += (i ? QStringLiteral(", [") : QStringLiteral("[")) + columns[i] + QStringLiteral("]");
        insertVals += (i ? QStringLiteral(", ") : QString()) + p;
        updateSet += (i ? QStringLiteral(", [") : QStringLiteral("[")) + columns[i] + QStringLiteral("] = ") + p;
    }

    db::Transaction t(db_);
    db::Query insert(db_, QStringLiteral("INSERT INTO EMP_PROS (") + insertCols + QStringLiteral(") VALUES (") + insertVals
                              + QStringLiteral(")"));
    db::Query update(db_, QStringLiteral("UPDATE EMP_PROS SET ") + updateSet + QStringLiteral(" WHERE RID = :RID"));
    common::UserAuditWriter audit(db_);
    const QString user = options_.userId;

    if (w.clearErrorLog)
        db::Query::run(db_, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID = :U"), {{QStringLiteral("U"), user}});
    if (!w.batchDeletes.isEmpty()) {
        db::Query del(db_, QStringLiteral("DELETE FROM EMP_PROS WHERE LEAVE_TYPE = :T AND EMP_CODE = :E"));
        for (const QString& emp : w.batchDeletes) {
            del.bind(QStringLiteral("T"), batchTag()).bind(QStringLiteral("E"), emp);
            del.exec();
        }
    }
    for (const CareerCodeEntry& c : w.codes) {
        if (!c.exists)
            db::Query::run(db_, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES (:C, :K, :D)"),
                           {{QStringLiteral("C"), c.category}, {QStringLiteral("K"), c.code},
                            {QStringLiteral("D"), c.description.value_or(c.code)}});
        else if (c.description)
            db::Query::run(db_, QStringLiteral("UPDATE CODE SET [DESC] = :D WHERE CATEGORY = :C AND CODE = :K"),
                           {{QStringLiteral("C"), c.category}, {QStringLiteral("K"), c.code},
                            {QStringLiteral("D"), *c.description}});
    }

    QHash<QString, std::shared_ptr<db::Query>> employeeUpdates;
    db::Query employment(db_, QStringLiteral("UPDATE EMPLOYMT SET JOBLEVEL = :J WHERE EMP_NO = :E"));
    int employeesWritten = 0;
    for (const QString& empNo : w.employeeOrder) {
        const CareerEmployeeState& e = *w.employees.constFind(empNo);
        for (const CareerRowState& r : e.rows) {
            if (!r.isNew() && r.v == r.stored)
                continue;
            db::Query& q = r.isNew() ? insert : update;
            for (int i = 0; i < columns.size(); ++i)
                q.bind(params[i], r.get(columns[i]));
            if (!r.isNew())
                q.bind(QStringLiteral("RID"), r.rid);
            q.exec();
            const QString effective = dateText(r.date(QStringLiteral("PAY_EFFECTIVE_DATE")));
            const QString newSalary = r.money(QStringLiteral("NEW_SALARY")).toString(2);
            if (r.isNew())
                audit.write(user, QStringLiteral("IMPORT-NEW"), QStringLiteral("CAREER"), QStringLiteral("NEW_SALARY"),
                            QStringLiteral("0.00"), newSalary, &e.empNo, &e.name);
            else
                audit.write(user, QStringLiteral("IMPORT-CHANGE"), QStringLiteral("CAREER"), QStringLiteral("NEW_SALARY"),
                            r.stored.value(QStringLiteral("NEW_SALARY")).asMoney().toString(2), newSalary, &e.empNo, &e.name);
            audit.write(user, r.isNew() ? QStringLiteral("IMPORT-NEW") : QStringLiteral("IMPORT-CHANGE"),
                        QStringLiteral("CAREER"), QStringLiteral("PAY_EFFECTIVE_DATE"), QString(), effective, &e.empNo,
                        &e.name);
            if (lastUpdate) {
                common::EditedRecord rec;
                rec.state = r.isNew() ? common::EditedRecord::State::Insert : common::EditedRecord::State::Edit;
                for (const QString& c : std::as_const(columns)) {
                    common::AuditField f;
                    f.name = c;
                    f.oldValue = r.stored.value(c);
                    f.newValue = r.get(c);
                    rec.fields.append(f);
                }
                common::RecordLastUpdate(auditContext, rec, QStringLiteral("EMP_PROS"), QStringLiteral("EMP_CODE"));
            }
        }
        if (!e.employeeSet.isEmpty()) {
            QStringList keys = e.employeeSet.keys();
            keys.sort();
            const QString shape = keys.join(QLatin1Char(','));
            auto it = employeeUpdates.find(shape);
            if (it == employeeUpdates.end()) {
                QString set;
                for (int i = 0; i < keys.size(); ++i)
                    set += (i ? QStringLiteral(", [") : QStringLiteral("[")) + keys[i] + QStringLiteral("] = :V")
                           + QString::number(i);
                it = employeeUpdates.insert(
                    shape, std::make_shared<db::Query>(db_, QStringLiteral("UPDATE EMPLOYEE SET ") + set
                                                                + QStringLiteral(" WHERE EMP_NO = :E")));
            }
            for (int i = 0; i < keys.size(); ++i)
                (*it)->bind(QStringLiteral("V") + QString::number(i), e.employeeSet.value(keys[i]));
            (*it)->bind(QStringLiteral("E"), e.empNo);
            (*it)->exec();
        }
        if (e.employmentJobLevel) {
            employment.bind(QStringLiteral("J"), *e.employmentJobLevel).bind(QStringLiteral("E"), e.empNo);
            employment.exec();
        }
        // The audit lines go out a few employees at a time: one statement
        // of a few rows, mostly the same text each time (a writer holding
        // the whole file's lines would bind them all in one statement).
        if (++employeesWritten % 8 == 0)
            audit.flush();
    }
    if (w.writeIncrementLines) {
        db::Query::run(db_, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID = :U"), {{QStringLiteral("U"), user}});
        db::Query add(db_, QStringLiteral("INSERT INTO P_HIST1 (USERID, EMPCODE, ID, YTD01, YTD02, YTD03, YTD04, YTD05) "
                                          "VALUES (:U, :E, 0, :A, :B, :C, :D, :X)"));
        QSet<QString> done;
        for (const CareerIncrementLine& l : w.incrementLines) {
            if (done.contains(l.empNo))
                continue;
            done.insert(l.empNo);
            add.bind(QStringLiteral("U"), user).bind(QStringLiteral("E"), l.empNo).bind(QStringLiteral("A"), l.oldSalary);
            add.bind(QStringLiteral("B"), l.importedSalary).bind(QStringLiteral("C"), l.scaleMaximum);
            add.bind(QStringLiteral("D"), l.granted).bind(QStringLiteral("X"), l.excess);
            add.exec();
        }
    }
    if (!w.errorLog.isEmpty()) {
        db::Query add(db_, QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:U, :M)"));
        for (const QString& m : w.errorLog) {
            add.bind(QStringLiteral("U"), user).bind(QStringLiteral("M"), m);
            add.exec();
        }
    }
    audit.flush();
    t.commit();
}

QSet<QString> CareerImport::visibleEmployees() const
{
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                       "AND EMPSERV.USERID = :USERID "));
    f.append(options_.employeeFilter);
    f.appendText(QStringLiteral(" GROUP BY EMPLOYEE.EMP_NO ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db_);
    f.applyTo(q);
    q.bind(QStringLiteral("USERID"), options_.userId);
    QSet<QString> out;
    for (q.open(); !q.eof(); q.next())
        out.insert(q.text(QStringLiteral("EMP_NO")).toUpper());
    return out;
}

void CareerImport::requireBatchUnpaid() const
{
    const QString marker = CareerPostedMarker(options_.period);
    const QString posted =
        QStringLiteral("The imported data has been posted onto the payroll. Clear data is not allowed!  ID :") + marker;
    if (db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM EMP_PROS WHERE LEAVE_TYPE = :PERIOD AND LEAVE_TYPE IS NOT NULL"),
                          {{QStringLiteral("PERIOD"), marker}})
            .asInt()
        > 0)
        throw InputError(posted);
    // A batch row the payroll has paid: a pay record of its employee in the
    // month it takes effect or later. The payroll's own mark on the row is
    // not relied on alone; the pay records are what was paid.
    if (!db_.tableExists(QStringLiteral("P_HTRX")))
        return;
    db::Query rows(db_, QStringLiteral("SELECT EMP_CODE, PAY_EFFECTIVE_DATE FROM EMP_PROS WHERE LEAVE_TYPE = :T ORDER BY RID"));
    rows.bind(QStringLiteral("T"), batchTag());
    QList<std::pair<QString, QString>> batch;
    for (rows.open(); !rows.eof(); rows.next()) {
        const QDate d = rows.date(QStringLiteral("PAY_EFFECTIVE_DATE"));
        batch.append({rows.text(QStringLiteral("EMP_CODE")), d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString()});
    }
    db::Query paid(db_, QStringLiteral("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE = :E AND PERIOD >= :P"));
    for (const auto& [empNo, from] : std::as_const(batch)) {
        paid.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("P"), from);
        paid.open();
        const bool isPaid = paid.value(0).asInt() > 0;
        paid.close();
        if (isPaid)
            throw InputError(posted);
    }
}

int CareerImport::clearBatch(ui::Prompt& prompt)
{
    if (!options_.mayDelete)
        throw InputError(QStringLiteral("The Clear import data operation is denied. Please contacts administrator to "
                                        "grant the deletion right!"));
    requireBatchUnpaid();
    const QString tag = batchTag();
    struct BatchRow {
        qint64 rid;
        QString empNo;
        Money newSalary;
        QDate effective;
    };
    QList<BatchRow> rows;
    {
        db::Query q(db_, QStringLiteral("SELECT RID, EMP_CODE, NEW_SALARY, PAY_EFFECTIVE_DATE FROM EMP_PROS "
                                        "WHERE LEAVE_TYPE = :PERIOD AND LEAVE_TYPE IS NOT NULL ORDER BY RID"));
        q.bind(QStringLiteral("PERIOD"), tag);
        for (q.open(); !q.eof(); q.next())
            rows.append({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("EMP_CODE")),
                         q.money(QStringLiteral("NEW_SALARY")), q.date(QStringLiteral("PAY_EFFECTIVE_DATE"))});
    }
    const QSet<QString> visible = visibleEmployees();
    if (!prompt.confirm(QStringLiteral("Please backup the database prior to clearing the Imported Data?")))
        return -1;

    db::Transaction t(db_);
    common::UserAuditWriter audit(db_);
    audit.write(options_.userId, QStringLiteral("DELETE"), QStringLiteral("CAREER"), QStringLiteral("CLEAR CAREER DATA"),
                QString(), QString(), nullptr, nullptr);
    db::Query employee(db_, QStringLiteral("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"));
    db::Query del(db_, QStringLiteral("DELETE FROM EMP_PROS WHERE RID = :RID"));
    db::Query latest(db_, QStringLiteral("SELECT DEPARTMENT, COST_CENTRE, COMPANY, CATEGORY, SECTION, DIVISION, JOBGRADE, "
                                         "OCCUPATION FROM EMP_PROS WHERE EMP_CODE = :EMP_CODE AND (LEAVE_TYPE <> :PERIOD "
                                         "OR LEAVE_TYPE IS NULL OR COALESCE(LEAVE_TYPE, '') = '') "
                                         "ORDER BY PAY_EFFECTIVE_DATE DESC, ID DESC"));
    db::Query restore(db_, QStringLiteral("UPDATE EMPLOYEE SET DEPARTMENT_CODE = :DEP, COST_CENTRE_CODE = :CST, "
                                          "COMPANY_CODE = :COM, CATEGORY_CODE = :CAT, SECTION_CODE = :SEC, "
                                          "DIVISION_CODE = :DIV, JOB_GRADE_CODE = :JOB, OCCUPATION_CODE = :OCU "
                                          "WHERE EMP_NO = :E"));
    int deleted = 0;
    QStringList restored;
    for (const BatchRow& r : rows) {
        if (!visible.contains(r.empNo.toUpper()))
            continue;
        employee.bind(QStringLiteral("E"), r.empNo);
        employee.open();
        if (employee.eof())
            throw InputError(QStringLiteral("Unable to locate Employee# ") + r.empNo);
        const QString name = employee.text(QStringLiteral("EMP_NAME"));
        employee.close();
        audit.write(options_.userId, QStringLiteral("IMPORT-DELETE"), QStringLiteral("CAREER"), QStringLiteral("NEW_SALARY"),
                    r.newSalary.toString(2), r.newSalary.toString(2), &r.empNo, &name);
        audit.write(options_.userId, QStringLiteral("IMPORT-DELETE"), QStringLiteral("CAREER"),
                    QStringLiteral("PAY_EFFECTIVE_DATE"), QString(), dateText(r.effective), &r.empNo, &name);
        del.bind(QStringLiteral("RID"), r.rid);
        del.exec();
        ++deleted;
        if (!restored.contains(r.empNo))
            restored << r.empNo;
    }
    for (const QString& empNo : std::as_const(restored)) {
        latest.bind(QStringLiteral("EMP_CODE"), empNo).bind(QStringLiteral("PERIOD"), tag);
        latest.open();
        if (!latest.eof()) {
            restore.bind(QStringLiteral("DEP"), latest.value(QStringLiteral("DEPARTMENT")));
            restore.bind(QStringLiteral("CST"), latest.value(QStringLiteral("COST_CENTRE")));
            restore.bind(QStringLiteral("COM"), latest.value(QStringLiteral("COMPANY")));
            restore.bind(QStringLiteral("CAT"), latest.value(QStringLiteral("CATEGORY")));
            restore.bind(QStringLiteral("SEC"), latest.value(QStringLiteral("SECTION")));
            restore.bind(QStringLiteral("DIV"), latest.value(QStringLiteral("DIVISION")));
            restore.bind(QStringLiteral("JOB"), latest.value(QStringLiteral("JOBGRADE")));
            restore.bind(QStringLiteral("OCU"), latest.value(QStringLiteral("OCCUPATION")));
            restore.bind(QStringLiteral("E"), empNo);
            latest.close();
            restore.exec();
        } else {
            latest.close();
        }
    }
    audit.flush();
    t.commit();
    return deleted;
}

// ---- reports -------------------------------------------------------------------

bool CareerImport::hasErrorLog() const
{
    return db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM ERRORLOG WHERE USERID = :USERID"),
                             {{QStringLiteral("USERID"), options_.userId}})
               .asInt()
           > 0;
}

report::PreparedReport CareerImport::errorLogReport() const
{
    report::Report r;
    r.name = QStringLiteral("ERROR LOG");
    r.caption = r.name;
    r.page.paper = report::Paper::A4;
    r.title.height = 12;
    r.title.text(QStringLiteral("ERROR LOG"), {0, 0, 190, 8}, report::Align::Centre).font.bold = true;
    r.pageHeader.height = 7;
    r.pageHeader.text(QStringLiteral("MSG"), {0, 0, 190, 5}).font.bold = true;
    r.detail.height = 5;
    r.detail.field(QStringLiteral("MSG"), {0, 0, 190, 5}).name = QStringLiteral("MSG");
    r.pageFooter.height = 7;
    r.pageFooter.add(report::ElementKind::PrintDate, {0, 1, 25, 5}).name = QStringLiteral("printDate");
    r.pageFooter.add(report::ElementKind::PrintTime, {26, 1, 20, 5}).name = QStringLiteral("printTime");
    r.pageFooter.add(report::ElementKind::PageNumber, {170, 1, 20, 5}).name = QStringLiteral("page");
    report::PreparedReport out(r, {});
    db::Query q(db_, QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID = :USERID ORDER BY RID"));
    q.bind(QStringLiteral("USERID"), options_.userId);
    out.addRows(q);
    return out;
}

report::PreparedReport CareerImport::incrementReport(const QString& companyName) const
{
    report::Report r;
    r.name = QStringLiteral("Salary Increment Report ");
    r.caption = r.name;
    r.page.paper = report::Paper::A4;
    r.pageHeader.height = 30;
    r.pageHeader.text(companyName, {0, 0, 190, 6}, report::Align::Centre).font.bold = true;
    r.pageHeader.text(QStringLiteral("Salary Increment Report ") + QStringLiteral(" as at Period : ")
                          + QString::number(options_.period),
                      {0, 7, 190, 6}, report::Align::Centre);
    r.pageHeader.add(report::ElementKind::PrintDate, {0, 14, 25, 5}).name = QStringLiteral("printDate");
    r.pageHeader.add(report::ElementKind::PrintTime, {26, 14, 20, 5}).name = QStringLiteral("printTime");
    auto& pages = r.pageHeader.add(report::ElementKind::PageOfPages, {150, 14, 40, 5});
    pages.text = QStringLiteral("Page %1 of %2");
    pages.name = QStringLiteral("page");
    r.pageHeader.text(QStringLiteral("Actual"), {95, 19, 25, 5}, report::Align::Centre);
    r.pageHeader.text(QStringLiteral("Imported"), {120, 19, 25, 5}, report::Align::Centre);
    const double x[] = {0, 12, 35, 85, 105, 125, 145, 168, 190};
    const char* heads[] = {"Line", "Employee#", "Employee Name", "Old Salary", "Salary", "Max Salary", "Increment$", "Variance$"};
    const char* fields[] = {"LINENO", "EMP_NO", "EMP_NAME", "YTD01", "YTD02", "YTD03", "YTD04", "YTD05"};
    for (int i = 0; i < 8; ++i) {
        r.pageHeader.text(QLatin1String(heads[i]), {x[i], 24, x[i + 1] - x[i], 5}).font.bold = true;
        auto& f = r.detail.field(QLatin1String(fields[i]), {x[i], 0, x[i + 1] - x[i], 5},
                                 i >= 3 ? report::Align::Right : report::Align::Left,
                                 i >= 3 ? QStringLiteral("##,##0.00") : QString());
        f.name = QLatin1String(fields[i]);
    }
    r.detail.height = 5;
    r.summary.height = 7;
    r.summary.text(QStringLiteral("Total Employee : "), {0, 1, 35, 5});
    auto& count = r.summary.add(report::ElementKind::Count, {35, 1, 20, 5});
    count.scope = -1;
    count.name = QStringLiteral("count");
    report::PreparedReport out(r, {});
    db::Query q(db_, QStringLiteral("SELECT EMP_NAME, EMP_NO, P_HIST1.*, ROW_NUMBER() OVER (ORDER BY EMP_NAME, EMP_NO) AS LINENO "
                                    "FROM EMPLOYEE, P_HIST1 "
                                    "WHERE EMPLOYEE.EMP_NO = P_HIST1.EMPCODE AND P_HIST1.USERID = :USERID "
                                    "ORDER BY EMP_NAME"));
    q.bind(QStringLiteral("USERID"), options_.userId);
    out.addRows(q);
    return out;
}

} // namespace velto::module
