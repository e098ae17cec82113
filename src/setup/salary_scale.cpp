#include "setup/salary_scale.h"

#include "common/sql/employee_sql.h"
#include "common/records/pay_group_period.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <utility>
#include <vector>

namespace velto::setup {

namespace {

const QString kCompleted = QStringLiteral("-- COMPLETED --");

QString previousYear(const QString& year)
{
    bool ok = false;
    const int y = year.toInt(&ok);
    if (!ok || year.size() != 4) throw InputError(QStringLiteral("Invalid year ") + year);
    return QString::number(y - 1).rightJustified(4, QLatin1Char('0'));
}

bool hasNoScale(const QString& scale)
{
    const QString s = scale.trimmed();
    return s.isEmpty() || s == QLatin1String("NONE");
}

// The schedules of one year, read once for a whole run.
class YearSchedules {
public:
    YearSchedules(db::Database& db, const QString& year)
    {
        db::Query q(db, QStringLiteral("SELECT CODE, STEP, VALUE FROM SCALETBL WHERE NYEAR = :Y ORDER BY CODE, STEP"));
        q.bind(QStringLiteral("Y"), year);
        for (q.open(); !q.eof(); q.next())
            steps_[q.text(QStringLiteral("CODE"))].insert(int(q.integer(QStringLiteral("STEP"))), q.money(QStringLiteral("VALUE")));
    }

    // The step an employee on `step` of `scale` moves to, with its amount:
    // the next step when it has an amount, otherwise the highest step that
    // has one. None when the scale has no step with an amount.
    std::optional<ScheduleStep> nextStep(const QString& scale, int step) const
    {
        const auto it = steps_.constFind(scale);
        if (it == steps_.constEnd()) return std::nullopt;
        const QMap<int, Money>& s = *it;
        const auto next = s.constFind(step + 1);
        if (next != s.constEnd() && !next.value().isZero()) return ScheduleStep{next.key(), next.value()};
        for (auto top = s.constEnd(); top != s.constBegin();) {
            --top;
            if (!top.value().isZero()) return ScheduleStep{top.key(), top.value()};
        }
        return std::nullopt;
    }

private:
    QHash<QString, QMap<int, Money>> steps_;
};

// A career record's values by column, taken before the cursor moves.
using RecordValues = std::vector<std::pair<QString, db::Value>>;

// The columns of EMP_PROS that this database has, in catalogue order.
QStringList careerColumns(db::Database& db, const db::Table& pros)
{
    QStringList cols;
    for (const db::ColumnDef& c : pros.definition().columns())
        if (db.columnExists(QStringLiteral("EMP_PROS"), c.name)) cols << c.name.toUpper();
    return cols;
}

class CareerWriter {
public:
    explicit CareerWriter(db::Database& db, const QString& scheduleYear)
        : db_(db), pros_(db, QStringLiteral("EMP_PROS")), schedules_(db, scheduleYear)
    {
        pros_.setIndex(QStringLiteral("PRIMARY"));
        pros_.open();
        columns_ = careerColumns(db, pros_);
    }

    bool hasRecords(const QString& empNo)
    {
        pros_.setRange({empNo}, {empNo});
        return !pros_.eof();
    }

    bool remove(const QString& empNo, const QDate& paid)
    {
        pros_.setRange({empNo}, {empNo});
        if (!pros_.findKey({empNo, paid})) return false;
        db::Transaction tx(db_);
        pros_.remove();
        tx.commit();
        return true;
    }

    bool increment(const QString& empNo, const GlobalIncrementParams& p)
    {
        pros_.setRange({empNo}, {empNo});
        if (pros_.eof()) return false;
        // The record dated on the paid date, if any, and the latest other
        // one. A run repeated for the same paid date starts again from the
        // record before it, so the employee moves one step, not two.
        qint64 paidRid = 0;
        Money paidOldSalary;
        qint64 lastRid = 0;
        for (pros_.first(); !pros_.eof(); pros_.next()) {
            if (!paidRid && pros_.date(QStringLiteral("PAY_EFFECTIVE_DATE")) == p.paidDate) {
                paidRid = pros_.rid();
                paidOldSalary = pros_.money(QStringLiteral("OLD_SALARY"));
            } else {
                lastRid = pros_.rid();
            }
        }
        if (!lastRid) lastRid = paidRid;   // the record dated on the paid date is the only one
        pros_.gotoRid(lastRid);
        RecordValues last;
        for (const QString& c : columns_) last.emplace_back(c, pros_.value(c));
        const auto lastValue = [&last](const char* col) {
            for (const auto& [c, v] : last)
                if (c == QLatin1String(col)) return v;
            return db::Value();
        };
        const QString scale = lastValue("SALARY_SCALE").asString();
        if (hasNoScale(scale)) return false;
        const Money base = paidRid ? paidOldSalary : lastValue("NEW_SALARY").asMoney();
        const auto next = schedules_.nextStep(scale, int(lastValue("STEP").asInt()));

        db::Transaction tx(db_);
        if (paidRid) {
            pros_.gotoRid(paidRid);
            pros_.edit();
        } else {
            pros_.append();
            setNewRecordDefaults();
        }
        static const QSet<QString> notCopied{QStringLiteral("ID"), QStringLiteral("INCRE_REVIEW_DATE"),
                                             QStringLiteral("NEXT_INCR_PAY"), QStringLiteral("REASONS"),
                                             QStringLiteral("REMARKS")};
        for (const auto& [c, v] : last)
            if (!notCopied.contains(c)) pros_.setValue(c, v);
        if (has("MVP2000_INDICATOR") && lastValue("MVP2000_INDICATOR").asString().trimmed().isEmpty())
            pros_.setValue(QStringLiteral("MVP2000_INDICATOR"), QStringLiteral("F"));
        pros_.setValue(QStringLiteral("CODE"), p.progressionCode);
        pros_.setValue(QStringLiteral("PROGRESSION_DATE"), p.effectiveDate);
        pros_.setValue(QStringLiteral("PAY_EFFECTIVE_DATE"), p.paidDate);
        if (next) {
            pros_.setValue(QStringLiteral("OLD_SALARY"), base);
            pros_.setValue(QStringLiteral("INCREMENT_AMT"), next->value - base);
            pros_.setValue(QStringLiteral("NEW_SALARY"), next->value);
            pros_.setValue(QStringLiteral("STEP"), next->step);
        }
        pros_.post();
        tx.commit();
        return true;
    }

private:
    bool has(const char* col) const { return columns_.contains(QLatin1String(col)); }
    void setValueIfPresent(const char* col, const db::Value& v)
    {
        if (has(col)) pros_.setValue(QLatin1String(col), v);
    }
    void setNewRecordDefaults()
    {
        for (const char* c : {"MKT_ADJ_INDICATOR", "HOLDER_INDICATOR", "CONFIDENTIAL", "SCALE_INDICATOR", "MVP_INDICATOR",
                              "MVP2000_INDICATOR"})
            setValueIfPresent(c, QStringLiteral("F"));
        for (const char* c : {"MVP", "MVP2000", "GROSS_WAGE", "NEXT_INCR_VALUE", "NEXT_INCR_PAY", "PERCENT"})
            setValueIfPresent(c, Money());
        setValueIfPresent("SALARY_SCALE", QStringLiteral("NONE"));
        setValueIfPresent("COMPANY", QStringLiteral("NONE"));
        setValueIfPresent("SALTYPE", QStringLiteral("M"));
    }

    db::Database& db_;
    db::Table pros_;
    YearSchedules schedules_;
    QStringList columns_;
};

} // namespace

QList<ScheduleStep> ScheduleSteps(db::Database& db, const QString& year, const QString& scale)
{
    QList<ScheduleStep> out;
    db::Query q(db, QStringLiteral("SELECT STEP, VALUE FROM SCALETBL WHERE NYEAR = :Y AND CODE = :C ORDER BY STEP"));
    q.bind(QStringLiteral("Y"), year).bind(QStringLiteral("C"), scale);
    for (q.open(); !q.eof(); q.next())
        out.append({int(q.integer(QStringLiteral("STEP"))), q.money(QStringLiteral("VALUE"))});
    return out;
}

bool LoadSchedule(db::Database& db, const QString& year, const QString& scale, int steps, ui::Prompt* ask)
{
    if (scale.trimmed().isEmpty()) return false;
    const bool any = db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM SCALETBL WHERE NYEAR = :Y AND CODE = :C"),
                                       {{QStringLiteral("Y"), year}, {QStringLiteral("C"), scale}})
                         .asInt() > 0;
    if (any) return true;
    if (ask && !ask->confirm(QStringLiteral("Create Salary Shedule : ") + scale)) return false;
    const QString lastYear = previousYear(year);
    db::Query find(db, QStringLiteral("SELECT VALUE FROM SCALETBL WHERE NYEAR = :Y AND CODE = :C AND STEP = :S"));
    db::Query insert(db, QStringLiteral("INSERT INTO SCALETBL (NYEAR, CODE, STEP, VALUE) VALUES (:Y, :C, :S, :V)"));
    for (int step = 1; step <= std::min(steps, kMaxScheduleSteps); ++step) {
        find.bind(QStringLiteral("Y"), year).bind(QStringLiteral("C"), scale).bind(QStringLiteral("S"), step);
        find.open();
        const bool exists = !find.eof();
        find.close();
        if (exists) continue;
        find.bind(QStringLiteral("Y"), lastYear);
        find.open();
        const Money value = find.eof() ? Money() : find.money(QStringLiteral("VALUE"));
        find.close();
        db::Transaction tx(db);
        insert.bind(QStringLiteral("Y"), year).bind(QStringLiteral("C"), scale).bind(QStringLiteral("S"), step);
        insert.bind(QStringLiteral("V"), value);
        insert.exec();
        tx.commit();
    }
    return true;
}

int DeleteSchedule(db::Database& db, const QString& year, const QString& scale, ui::Prompt& prompt)
{
    if (!prompt.confirm(QStringLiteral("Delete Salary Shedule code : ") + scale)) return 0;
    const QList<ScheduleStep> steps = ScheduleSteps(db, year, scale);
    db::Query del(db, QStringLiteral("DELETE FROM SCALETBL WHERE NYEAR = :Y AND CODE = :C AND STEP = :S"));
    int deleted = 0;
    for (const ScheduleStep& s : steps) {
        db::Transaction tx(db);
        del.bind(QStringLiteral("Y"), year).bind(QStringLiteral("C"), scale).bind(QStringLiteral("S"), s.step);
        del.exec();
        deleted += del.rowsAffected();
        tx.commit();
    }
    return deleted;
}

int InitializeSchedules(db::Database& db, const QString& year, int steps, ui::Prompt& prompt, ui::Progress& progress)
{
    if (!prompt.confirm(QStringLiteral("Initialize Salary Shedule for Year : ") + year)) return 0;
    previousYear(year);   // a malformed year stops before anything is written
    QStringList scales;
    db::Query q(db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'SAL' ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next()) scales << q.text(QStringLiteral("CODE"));
    q.close();
    int done = 0;
    progress.start(int(scales.size()), QStringLiteral("Initialize Shedule : "));
    for (const QString& scale : scales) {
        progress.setText(QStringLiteral("Initialize Shedule : ") + scale);
        if (!progress.step()) break;
        LoadSchedule(db, year, scale, steps, nullptr);
        ++done;
    }
    progress.end();
    prompt.info(kCompleted);
    return done;
}

common::SqlFilter GlobalIncrementSelection(const common::EmployeeSqlContext& employees, const common::CompanyContext& company,
                                           const common::FilterContext& filters)
{
    common::SqlFilter f = common::BuildEmployeeSql(employees, company.originalHireDateMode);
    f += filters.queryProfileFilter;
    f += filters.employeeFilter;
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    return f;
}

GlobalIncrementResult RunGlobalIncrement(db::Database& db, const GlobalIncrementParams& p, ui::Prompt& prompt,
                                         ui::Progress& progress)
{
    GlobalIncrementResult r;
    if (!prompt.confirm(QStringLiteral("Global Increment for Year : ") + p.scheduleYear)) return r;
    const bool update = p.option == IncrementOption::UpdateCareer;
    if (!p.paidDate.isValid()) throw InputError(QStringLiteral("Invalid Increment Paid Date"));
    if (update && !p.effectiveDate.isValid()) throw InputError(QStringLiteral("Invalid Increment Effective Date"));

    QStringList employees;
    {
        db::Query q(db);
        p.employees.applyTo(q);
        for (q.open(); !q.eof(); q.next())
            if (common::EmployeeActiveInYear(&db, q, p.activeYear)) employees << q.text(QStringLiteral("EMP_NO"));
    }
    CareerWriter writer(db, p.scheduleYear);
    const QString caption =
        update ? QStringLiteral("Update Career Record Employee# ") : QStringLiteral("Delete Career Record Employee# ");
    progress.start(int(employees.size()), caption);
    for (const QString& empNo : employees) {
        progress.setText(caption + empNo);
        if (!progress.step()) {
            r.stopped = true;
            break;
        }
        if (!writer.hasRecords(empNo)) continue;
        if (update) {
            if (writer.increment(empNo, p))
                ++r.written;
            else
                ++r.skipped;
        } else if (writer.remove(empNo, p.paidDate)) {
            ++r.removed;
        }
    }
    progress.end();
    prompt.info(kCompleted);
    return r;
}

bool IncrementEmployee(db::Database& db, const QString& empNo, const GlobalIncrementParams& p)
{
    CareerWriter writer(db, p.scheduleYear);
    return writer.increment(empNo, p);
}

bool RemoveIncrement(db::Database& db, const QString& empNo, const QDate& paidDate)
{
    CareerWriter writer(db, QString());
    return writer.remove(empNo, paidDate);
}

report::PreparedReport ScheduleReport(db::Database& db, const ScheduleReportParams& p)
{
    using namespace report;
    QString company = p.companyName;
    if (company.isEmpty())
        company = db::Query::scalar(db, QStringLiteral("SELECT COMPANY FROM PAYPARA1 WHERE YEAR = :Y"),
                                    {{QStringLiteral("Y"), p.year}})
                      .asString();
    QHash<QString, QString> descriptions;
    {
        db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = 'SAL'"));
        for (q.open(); !q.eof(); q.next()) descriptions.insert(q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESC")));
    }
    PreparedReport prepared(Report(), {QStringLiteral("CODE"), QStringLiteral("STEP"), QStringLiteral("VALUE")});
    {
        db::Query q(db, QStringLiteral("SELECT CODE, STEP, VALUE FROM SCALETBL WHERE NYEAR = :Y AND CODE >= :F AND CODE <= :T "
                                       "ORDER BY CODE, STEP"));
        q.bind(QStringLiteral("Y"), p.year).bind(QStringLiteral("F"), p.fromScale).bind(QStringLiteral("T"), p.toScale);
        for (q.open(); !q.eof(); q.next())
            prepared.add({q.value(QStringLiteral("CODE")), q.value(QStringLiteral("STEP")), q.value(QStringLiteral("VALUE"))});
    }

    Report& r = prepared.report;
    r.name = QStringLiteral("SALARY SCHEDULE REPORT");
    r.caption = QStringLiteral("SALARY SCHEDULE REPORT");
    r.previewZoom = 1.0;
    r.page.paper = p.paper;
    r.printedAt = p.printedAt;
    Font bold;
    bold.bold = true;
    bold.points = 11;
    Band& h = r.pageHeader;
    h.height = 24;
    h.text(company, {0, 0, 150, 6}).name = QStringLiteral("company");
    h.elements.last().font = bold;
    h.text(QStringLiteral("Page : "), {160, 0, 15, 5}).name = QStringLiteral("pageCaption");
    h.add(ElementKind::PageNumber, {175, 0, 15, 5}).name = QStringLiteral("page");
    h.text(QStringLiteral("SALARY SCHEDULE REPORT FOR YEAR   ") + p.year, {0, 7, 150, 6}).name = QStringLiteral("title");
    h.elements.last().font = bold;
    h.text(QStringLiteral("STEP"), {10, 16, 20, 5}).name = QStringLiteral("stepCaption");
    h.text(QStringLiteral("SALARY"), {40, 16, 35, 5}, Align::Right).name = QStringLiteral("salaryCaption");
    h.add(ElementKind::Line, {0, 23, 190, 0});

    Group g;
    g.field = QStringLiteral("CODE");
    g.header.height = 7;
    g.header.add(ElementKind::Computed, {0, 1, 150, 5}).compute = [descriptions](const Row& row) {
        const QString code = row.value(QStringLiteral("CODE")).asString();
        return code + QStringLiteral(" ( ") + descriptions.value(code) + QStringLiteral(" )");
    };
    g.header.elements.last().name = QStringLiteral("scale");
    g.header.elements.last().font.bold = true;
    r.groups.append(g);

    Band& d = r.detail;
    d.height = 5;
    d.field(QStringLiteral("STEP"), {10, 0, 20, 5}).name = QStringLiteral("step");
    d.field(QStringLiteral("VALUE"), {40, 0, 35, 5}, Align::Right).name = QStringLiteral("salary");
    return prepared;
}

} // namespace velto::setup
