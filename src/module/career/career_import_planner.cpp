#include "module/career/career_import.h"
#include "module/career/career_import_work.h"

#include "common/values/import_bounds.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <algorithm>

namespace velto::module {

namespace {

constexpr int kWindow = 100;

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

QStringList CareerPlanner::columnsOf(const CareerFileLine& l, CareerFormat format) const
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

std::optional<Money> CareerPlanner::optionalAmount(int line, const QString& text, const QString& what) const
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

Money CareerPlanner::amount(int line, const QString& text, const QString& what, bool required) const
{
    const std::optional<Money> m = optionalAmount(line, text, what);
    if (!m && required)
        throw CareerImportError(line, QStringLiteral("the %1 is missing").arg(what));
    return m.value_or(Money());
}

QDate CareerPlanner::date(int line, const QString& text, const QString& what, bool strict) const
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

void CareerPlanner::loadEmployees(const QStringList& codes)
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

CareerEmployeeState& CareerPlanner::employee(int line, const QString& code)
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

int CareerPlanner::findRow(const CareerEmployeeState& e, QDate effective, const QString& code) const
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

CareerRowState& CareerPlanner::appendRow(CareerEmployeeState& e, QDate effective)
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

CareerRowState* CareerPlanner::rowByOrder(CareerEmployeeState& e, qint64 order)
{
    for (CareerRowState& r : e.rows)
        if (r.order == order)
            return &r;
    return nullptr;
}

void CareerPlanner::captureCarried(const CareerRowState& latest)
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

void CareerPlanner::applyCarried(CareerRowState& row) const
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

void CareerPlanner::ensureCode(const QString& category, const QString& code, const QString& description)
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

void CareerPlanner::warnLaterRow(const CareerEmployeeState& e, QDate imported)
{
    if (e.rows.isEmpty())
        return;
    if (e.rows.last().date(QStringLiteral("PAY_EFFECTIVE_DATE")) != imported)
        plan_.warnings << QStringLiteral("Employee# ") + e.empNo + kCareerLaterRow;
}

void CareerPlanner::salaryChain(CareerEmployeeState& e, bool fromYearStart)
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

void CareerPlanner::accumulateMvc(CareerEmployeeState& e)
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

void CareerPlanner::preview(int line, const CareerEmployeeState& e, const CareerRowState& row)
{
    work_->previewRefs.append({line, e.empNo, row.order});
}

void CareerPlanner::checkValue(int line, const db::TableDef* table, const QString& column, const db::Value& v) const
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
        throw CareerImportError(line, common::ImportDateOutsideText(column, CareerDateText(v.asDate())));
}

void CareerPlanner::checkLine(int line, const CareerEmployeeState& e) const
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

void CareerPlanner::finish()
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

} // namespace velto::module
