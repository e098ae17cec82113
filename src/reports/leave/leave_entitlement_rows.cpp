#include "reports/leave/leave_entitlement_rows.h"

#include "common/sql/employee_sql.h"
#include "leave/leave_setup.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

#include <QSet>

namespace velto::reports {

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

} // namespace

EntitlementSetup FindEntitlementSetup(db::Database& db, db::Table& leaveSet, const LeaveReportContext& ctx,
                                      const QString& scheme, ui::Prompt& prompt)
{
    EntitlementSetup out;
    out.label = common::FindLeaveSetup(db, leaveSet, ctx.loginPeriod, scheme, ctx.anniversaryMode, prompt).trimmed();
    // A walk that found no row of its own stands past the end: the last
    // row gives the method and the start.
    if (leaveSet.eof())
        leaveSet.last();
    if (!leaveSet.eof()) {
        out.method = leaveSet.text(s("PRORATE_METHOD")).trimmed();
        const QDate start = leaveSet.date(s("START_DATE"));
        if (start.isValid()) {
            out.startYear = start.year();
            out.startMonth = start.month();
        }
    }
    if (out.startYear == 0)
        out.startYear = ctx.loginYear().toInt();
    return out;
}

QString AnniversaryLabel(const QString& loginPeriod, QDate serviceStart)
{
    if (!serviceStart.isValid())
        return loginPeriod.left(4);
    return common::LeaveYearForDate(loginPeriod, false, serviceStart, QDate());
}

namespace {

RecordLeaveYear anniversaryYear(const RecordLeaveInput& in)
{
    RecordLeaveYear y;
    y.label = AnniversaryLabel(in.loginPeriod, in.serviceStart);
    y.startYear = y.label.toInt();
    y.startMonth = in.serviceStart.isValid() ? in.serviceStart.month() : 1;
    return y;
}

RecordLeaveYear calendarYear(const RecordLeaveInput& in)
{
    RecordLeaveYear y;
    y.label = in.loginPeriod.left(4);
    y.startYear = y.label.toInt();
    y.startMonth = 1;
    return y;
}

RecordLeaveYear setupYear(const EntitlementSetup& setup)
{
    RecordLeaveYear y;
    y.label = setup.label;
    y.startYear = setup.startYear;
    y.startMonth = setup.startMonth;
    return y;
}

} // namespace

RecordLeaveYear EntitlementRecordYear(const EntitlementSetup& setup, const RecordLeaveInput& in)
{
    RecordLeaveYear y;
    if (IsAnniversaryProrate(setup.method)) {
        // Every code counts its months from the anniversary; annual leave
        // also carries the anniversary year, the others by their flag.
        y = anniversaryYear(in);
        y.ledgerLabel = y.label;
        if (in.leaveCode != QLatin1String("ANNU")) {
            if (in.budgetFlag == QLatin1String("C"))
                y.label = in.loginPeriod.left(4);
            else if (in.budgetFlag != QLatin1String("A"))
                y.label = setup.label;
        }
        y.monthNo = common::FinancialMonthNo(in.loginPeriod, y.startYear, y.startMonth);
        return y;
    } else if (in.budgetFlag == QLatin1String("A")) {
        y = anniversaryYear(in);
    } else if (in.budgetFlag == QLatin1String("C")) {
        // A calendar-year code's ledger counts from January, whatever
        // month the company's leave year starts in.
        y = calendarYear(in);
    } else {
        y = setupYear(setup);
    }
    y.ledgerLabel = y.label;
    y.monthNo = common::FinancialMonthNo(in.loginPeriod, y.startYear, y.startMonth);
    return y;
}

RecordLeaveYear SchemeRecordYear(const EntitlementSetup& setup, const RecordLeaveInput& in)
{
    RecordLeaveYear y;
    if (in.budgetFlag == QLatin1String("C"))
        y = calendarYear(in);
    else if (IsAnniversaryProrate(setup.method) || in.budgetFlag == QLatin1String("A"))
        y = anniversaryYear(in);
    else
        y = setupYear(setup);
    y.ledgerLabel = y.label;
    y.monthNo = common::FinancialMonthNo(in.loginPeriod, y.startYear, y.startMonth);
    return y;
}

Money AdvanceApproved(Money monthTaken, Money yearEndTaken) { return yearEndTaken - monthTaken; }

Money BalanceAfterAdvance(Money current, Money bf, Money taken, Money advance) { return (current + bf) - (taken + advance); }

std::array<Money, 12> MonthlyTaken(const QList<LedgerTake>& rows, const QString& label)
{
    std::array<Money, 12> out{};
    for (int m = 1; m <= 12; ++m) {
        const QString month = QString::number(m).rightJustified(2, QLatin1Char('0'));
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].year != label || rows[i].month != month)
                continue;
            // The rows are of one employee, code and leave year: the row
            // before in key order is the earlier cumulative figure.
            out[size_t(m - 1)] = i == 0 ? rows[i].take : rows[i].take - rows[i - 1].take;
            break;
        }
    }
    return out;
}

EntitlementSort EntitlementSortOf(const QString& choice, EntitlementLayout layout)
{
    struct Choice {
        const char* text;
        const char* entitlement;
        const char* scheme;
        const char* taken;
        const char* key1;
        const char* key2;
    };
    static const Choice choices[] = {
        {"BY EMPLOYEE CODE", "Sorted by : Employee code", "Sorted by : Employee code", "Sorted by : Employee code",
         "EMPLOYEE.EMP_NO", nullptr},
        {"BY NAME", "Sorted by : Employee Name ", "Sorted by : Employee Name ", "Sorted by : Employee Name ",
         "EMPLOYEE.EMP_NAME", nullptr},
        {"BY DEPARTMENT+EMPCODE", "Sorted by : Department+Employee# ", "Sorted by : Department+Employee#+Leave Code ",
         "Sorted by : Department+Employee# ", "EMPSERV.DEPARTMENT", "EMPLOYEE.EMP_NO"},
        {"BY DEPARTMENT+NAME", "Sorted by : Department+Name ", "Sorted by : Department+Name+Leave Code",
         "Sorted by : Department+Name ", "EMPSERV.DEPARTMENT", "EMPLOYEE.EMP_NAME"},
        {"BY SECTION+EMPCODE", "Sorted by : Section_Employee#", "Sorted by : Section+Employee#+Leave Code ",
         "Sorted by : Section+Employee# ", "EMPLOYEE.SECTION_CODE", "EMPLOYEE.EMP_NO"},
        {"BY SECTION+NAME", "Sorted by : Section+Name", "Sorted by : Section+Name+Leave Code", "Sorted by : Section+Name ",
         "EMPLOYEE.SECTION_CODE", "EMPLOYEE.EMP_NAME"},
    };
    EntitlementSort out;
    for (const Choice& ch : choices) {
        if (choice != QLatin1String(ch.text))
            continue;
        out.known = true;
        out.caption = s(layout == EntitlementLayout::Entitlement    ? ch.entitlement
                        : layout == EntitlementLayout::SchemeLedger ? ch.scheme
                                                                    : ch.taken);
        out.keys << s(ch.key1);
        if (ch.key2)
            out.keys << s(ch.key2);
        out.bySection = choice.startsWith(QLatin1String("BY SECTION"));
        out.byDepartment = choice.startsWith(QLatin1String("BY DEPARTMENT"));
    }
    return out;
}

QString EntitlementOrderBy(const EntitlementSort& sort, const QString& leaveCodeColumn)
{
    if (!sort.known)
        return QString();
    return s(" ORDER BY ") + (sort.keys + QStringList{leaveCodeColumn}).join(s(", "));
}

common::SqlFilter EntitlementEmployeeFilter(const ReportCriteria& c, const LeaveReportContext& ctx,
                                            const QString& leaveCodeColumn, EntitlementLayout layout)
{
    const EntitlementSort sort = EntitlementSortOf(c.group1Text, layout);
    common::SqlFilter f;
    if (sort.bySection) {
        f.appendText(s("AND (EMPLOYEE.SECTION_CODE >= :DEPT1 AND EMPLOYEE.SECTION_CODE <= :DEPT2) "));
        f.params.append({s("DEPT1"), c.departments.from});
        f.params.append({s("DEPT2"), c.departments.last()});
    } else if (c.selectedDepartments.isEmpty()) {
        f.appendText(s("AND (EMPSERV.DEPARTMENT >= :DEPT1 AND EMPSERV.DEPARTMENT <= :DEPT2) "));
        f.params.append({s("DEPT1"), c.departments.from});
        f.params.append({s("DEPT2"), c.departments.last()});
    }
    if (c.selectedEmployees.isEmpty()) {
        f.appendText(s("AND (EMPLOYEE.EMP_NO >= :EMP_NO1 AND EMPLOYEE.EMP_NO <= :EMP_NO2) "));
        f.params.append({s("EMP_NO1"), c.employees.from});
        f.params.append({s("EMP_NO2"), c.employees.last()});
    }
    f.appendText(s("AND EMPSERV.USERID = :USERID "));
    f.params.append({s("USERID"), ctx.userId});
    f.append(AddSelectionFilters(c));
    f.append(ctx.loginEmployeeFilter);
    f.append(ctx.queryFilter);
    f.appendText(EntitlementOrderBy(sort, leaveCodeColumn));
    return f;
}

namespace entitlement {

QDate Record::serviceStart() const { return common::LeaveServiceStart(changeDate, oldLeaveScheme, hiredDate); }

common::SqlFilter EntitlementStatement(const ReportCriteria& c, const LeaveReportContext& ctx, EntitlementLayout layout,
                                       bool codeCondition, const common::SqlFilter& more)
{
    common::SqlFilter f = common::SqlFilter::constant(
        s("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.LEAVE_SCHEME, EMPLOYEE.OLD_LVSCHEME, EMPLOYEE.PAY_GROUP, "
          "EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, ")
        + (layout == EntitlementLayout::TakenDetail ? s("EMPLOYEE.COMPANY_CODE, ") : s("EMPSERV.COMPANY AS COMPANY_CODE, "))
        + s("EMPLOYEE.SECTION_CODE, EMPSERV.LEN_OF_SVS_YRS, EMPLOYEE.CHANGE_DATE, EMPLOYEE.LAST_PAYMENT_DATE, "
            "EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, EMPENT.[CURRENT] AS FORFEIT, EMPENT.LEAVE_CODE, EMPENT.BF, "
            "EMPENT.AVAIL, EMPENT.FIN_PERIOD, EMPENT.[FULL] AS FULL_DAYS FROM EMPLOYEE, EMPSERV, EMPENT "
            "WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPENT.EMPCODE = EMPLOYEE.EMP_NO "));
    if (codeCondition) {
        if (c.annualAndSickOnly) {
            f.appendText(s("AND (EMPENT.LEAVE_CODE = :LVCODE1 OR EMPENT.LEAVE_CODE = :LVCODE2) "));
            f.params.append({s("LVCODE1"), s("ANNU")});
            f.params.append({s("LVCODE2"), s("SICK")});
        } else if (c.selectedCodes.isEmpty()) {
            f.appendText(s("AND (EMPENT.LEAVE_CODE >= :LVCODE1 AND EMPENT.LEAVE_CODE <= :LVCODE2) "));
            f.params.append({s("LVCODE1"), c.codes.from});
            f.params.append({s("LVCODE2"), c.codes.to});
        }
    }
    f.append(more);
    f.append(EntitlementEmployeeFilter(c, ctx, s("EMPENT.LEAVE_CODE"), layout));
    return f;
}

namespace {

// The statement's columns by name, looked up once: the loops read by
// position.
class ColumnIndex {
public:
    explicit ColumnIndex(const db::Query& q)
    {
        const QStringList names = q.columnNames();
        for (int i = 0; i < names.size(); ++i) {
            QString n = names[i].toUpper();
            const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0) n = n.mid(dot + 1);
            index_.insert(n, i);
        }
    }
    int operator()(const char* name) const
    {
        const auto it = index_.constFind(QString::fromLatin1(name));
        if (it == index_.constEnd())
            throw Error(s("Column not in the statement : ") + s(name));
        return *it;
    }

private:
    QHash<QString, int> index_;
};

} // namespace

QList<Record> ReadRecords(db::Database& db, const common::SqlFilter& statement, bool workTable)
{
    QList<Record> out;
    db::Query q(db);
    statement.applyTo(q);
    q.open();
    if (q.eof())
        return out;
    const ColumnIndex col(q);
    const int empNo = col("EMP_NO"), empName = col("EMP_NAME"), payGroup = col("PAY_GROUP"), dept = col("DEPARTMENT_CODE"),
              section = col("SECTION_CODE"), code = col("LEAVE_CODE"), scheme = col("LEAVE_SCHEME"),
              oldScheme = col("OLD_LVSCHEME"), fin = col("FIN_PERIOD"), service = col("LEN_OF_SVS_YRS"),
              change = col("CHANGE_DATE"), lastPay = col("LAST_PAYMENT_DATE"), hired = col("HIRED_DATE"),
              terminated = col("TERMINATION_DATE"), full = col("FULL_DAYS"), bf = col("BF"), avail = col("AVAIL"),
              forfeit = col("FORFEIT");
    int allocated = -1, current = -1, aEntitle = -1, taken = -1, balance = -1;
    if (workTable) {
        allocated = col("ALLOCATED_DAYS");
        current = col("CURRENT_DAYS");
        aEntitle = col("AENTITLE_DAYS");
        taken = col("TAKEN");
        balance = col("BALANCE");
    }
    for (; !q.eof(); q.next()) {
        Record r;
        r.empNo = q.value(empNo).asString().trimmed();
        r.empName = q.value(empName).asString().trimmed();
        r.payGroup = q.value(payGroup).asString().trimmed();
        r.departmentCode = q.value(dept).asString().trimmed();
        r.sectionCode = q.value(section).asString().trimmed();
        r.leaveCode = q.value(code).asString().trimmed();
        r.leaveScheme = q.value(scheme).asString().trimmed();
        r.oldLeaveScheme = q.value(oldScheme).asString().trimmed();
        r.finPeriod = q.value(fin).asString().trimmed();
        r.lengthOfService = q.value(service).asDouble();
        r.changeDate = q.value(change).asDate();
        r.lastPaymentDate = q.value(lastPay).asDate();
        r.hiredDate = q.value(hired).asDate();
        r.terminationDate = q.value(terminated).asDate();
        r.full = q.value(full).asMoney();
        r.bf = q.value(bf).asMoney();
        r.avail = q.value(avail).asMoney();
        r.forfeit = q.value(forfeit).asMoney();
        if (workTable) {
            r.allocated = q.value(allocated).asMoney();
            r.current = q.value(current).asMoney();
            r.aEntitle = q.value(aEntitle).asMoney();
            r.taken = q.value(taken).asMoney();
            r.balance = q.value(balance).asMoney();
        }
        out.append(r);
    }
    return out;
}

bool PassesEmployeeAndCode(const Record& r, const ReportCriteria& c, const LeaveReportContext& ctx)
{
    const int loginYear = ctx.loginYear().toInt();
    if (r.terminationDate.isValid()) {
        if (r.terminationDate.year() < loginYear)
            return false;
        if (!c.includeTerminated
            && r.terminationDate.year() * 12 + r.terminationDate.month() <= loginYear * 12 + ctx.loginMonth())
            return false;
    }
    if (c.annualAndSickOnly)
        return r.leaveCode == QLatin1String("ANNU") || r.leaveCode == QLatin1String("SICK");
    // Plain character order, as the range lists hold the codes.
    return c.codes.from.toUtf8() <= r.leaveCode.toUtf8() && r.leaveCode.toUtf8() <= c.codes.to.toUtf8();
}

QList<MatchedRecord> MatchRecords(db::Database& db, const common::SqlFilter& statement, const ReportCriteria& c,
                                  const LeaveReportContext& ctx, ui::Prompt& prompt, bool byScheme)
{
    db::Table leaveSet(db, s("LEAVESET"));
    leaveSet.setIndex(s("PERIOD"));
    leaveSet.open();
    const QHash<QString, QString> flags = budgetFlags(db);
    QHash<QString, EntitlementSetup> setups;
    const auto setupOf = [&](const QString& scheme) -> const EntitlementSetup& {
        const QString key = byScheme ? scheme : QString();
        auto it = setups.find(key);
        if (it == setups.end())
            it = setups.insert(key, FindEntitlementSetup(db, leaveSet, ctx, key, prompt));
        return *it;
    };
    QList<MatchedRecord> out;
    for (const Record& rec : ReadRecords(db, statement, false)) {
        if (!PassesEmployeeAndCode(rec, c, ctx))
            continue;
        const RecordLeaveInput in{ctx.loginPeriod, rec.leaveCode, flags.value(rec.leaveCode), rec.serviceStart()};
        const EntitlementSetup& setup = setupOf(rec.leaveScheme);
        const RecordLeaveYear year = byScheme ? SchemeRecordYear(setup, in) : EntitlementRecordYear(setup, in);
        if (rec.finPeriod != year.label)
            continue;
        out.append({rec, year});
    }
    return out;
}

namespace {

constexpr int kEmployeesReadOneByOne = 100;

const QString& ledgerColumns()
{
    static const QString c = s("SELECT EMPCODE, FIN_PERIOD, LEAVE_CODE, [YEAR], [MONTH], [DESC], ENTITLE_DAY, TXTOTAL, TXBF, "
                               "TXENTITLE, TXTAKE, TXBALANCE FROM EMP_LVTX ");
    return c;
}

// The columns in the order ledgerColumns() names them (EMPCODE first).
LedgerRow ledgerRowOf(const db::Query& q)
{
    LedgerRow r;
    r.finPeriod = q.value(1).asString().trimmed();
    r.leaveCode = q.value(2).asString().trimmed();
    r.year = q.value(3).asString().trimmed();
    r.month = q.value(4).asString().trimmed();
    r.desc = q.value(5).asString().trimmed();
    r.entitleDay = q.value(6).asMoney();
    r.total = q.value(7).asMoney();
    r.bf = q.value(8).asMoney();
    r.entitle = q.value(9).asMoney();
    r.take = q.value(10).asMoney();
    r.balance = q.value(11).asMoney();
    return r;
}

} // namespace

Ledger::Ledger(db::Database& db, const QList<MatchedRecord>& records) : db_(db)
{
    QSet<QString> employees;
    QStringList years;
    for (const MatchedRecord& m : records) {
        employees.insert(m.record.empNo);
        for (const QString& y : {m.year.label, m.year.ledgerLabel})
            if (!years.contains(y))
                years.append(y);
    }
    bulk_ = employees.size() > kEmployeesReadOneByOne;
    if (!bulk_)
        return;
    // Many employees: the years' rows in one read, kept by employee.
    common::SqlFilter f = common::SqlFilter::constant(ledgerColumns() + s("WHERE FIN_PERIOD IN ("));
    QStringList refs;
    for (const QString& y : years) refs << f.addParam(y);
    f.appendText(refs.join(s(", ")) + s(") ORDER BY EMPCODE, FIN_PERIOD, LEAVE_CODE, [YEAR], [MONTH]"));
    db::Query q(db_);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.value(0).asString().trimmed();
        if (employees.contains(emp))
            byEmployee_[emp].append(ledgerRowOf(q));
    }
}

Ledger::~Ledger() = default;

void Ledger::load(const QString& empNo)
{
    if (loaded_ && empNo == empNo_)
        return;
    empNo_ = empNo;
    loaded_ = true;
    if (bulk_) {
        rows_ = byEmployee_.value(empNo);
        return;
    }
    if (!query_)
        query_ = std::make_unique<db::Query>(
            db_, ledgerColumns() + s("WHERE EMPCODE = :EMPCODE ORDER BY FIN_PERIOD, LEAVE_CODE, [YEAR], [MONTH]"));
    rows_.clear();
    query_->bind(s("EMPCODE"), empNo);
    for (query_->open(); !query_->eof(); query_->next())
        rows_.append(ledgerRowOf(*query_));
    query_->close();
}

const LedgerRow* Ledger::find(const QString& fin, const QString& code, const QString& year, const QString& month) const
{
    for (const LedgerRow& r : rows_)
        if (r.finPeriod == fin && r.leaveCode == code && r.year == year && r.month == month)
            return &r;
    return nullptr;
}

QList<LedgerRow> Ledger::rowsOf(const QString& fin, const QString& code) const
{
    QList<LedgerRow> out;
    for (const LedgerRow& r : rows_)
        if (r.finPeriod == fin && r.leaveCode == code)
            out.append(r);
    return out;
}

Descriptions::Descriptions(db::Database& db)
{
    db::Query q(db, s("SELECT CATEGORY, CODE, [DESC] FROM CODE WHERE CATEGORY IN ('LEA', 'DEP', 'SEC')"));
    for (q.open(); !q.eof(); q.next())
        d_.insert(q.text(s("CATEGORY")).trimmed() + QLatin1Char('|') + q.text(s("CODE")).trimmed(),
                  q.text(s("DESC")).trimmed());
}

QString Descriptions::of(const QString& category, const QString& code) const
{
    const auto it = d_.constFind(category + QLatin1Char('|') + code);
    return it == d_.constEnd() ? code : *it;
}

QString HiredOrEffectiveText(QDate changeDate, QDate hiredDate)
{
    if (changeDate.isValid())
        return s("Effective Date : ") + changeDate.toString(s("dd/MM/yyyy"));
    return s("Hired Date : ") + (hiredDate.isValid() ? hiredDate.toString(s("dd/MM/yyyy")) : QString());
}

void AddEntitlementHeader(report::Report& r, const LeaveReportContext& ctx, const ReportCriteria& c,
                          const QString& title, const QString& sortCaption, double width, const QString& queryCaption)
{
    using report::Align;
    using report::ElementKind;
    report::Band& head = r.pageHeader;
    report::Font bold;
    bold.bold = true;
    bold.points = 10;
    head.text(ctx.companyName, QRectF(0, 0, width * 0.6, 5)).name = s("company");
    head.elements.last().font = bold;
    if (!title.isEmpty()) {
        head.text(title, QRectF(0, 5, width * 0.6, 5)).name = s("title");
        head.elements.last().font = bold;
    }
    head.add(ElementKind::PageOfPages, QRectF(width - 40, 0, 40, 5)).text = s("Page %1 of %2");
    head.elements.last().align = Align::Right;
    head.add(ElementKind::PrintDate, QRectF(width - 40, 5, 40, 5)).align = Align::Right;
    head.add(ElementKind::PrintTime, QRectF(width - 40, 10, 40, 5)).align = Align::Right;
    head.text(s("Leave Code : From ") + c.codes.from + s(" To ") + c.codes.to, QRectF(0, 10, 80, 4)).name = s("codes");
    head.text(sortCaption, QRectF(80, 10, 70, 4)).name = s("sorted");
    head.text(queryCaption + ctx.queryCode, QRectF(0, 14, 80, 4)).name = s("query");
    head.text(s("USERID : ") + ctx.userId, QRectF(80, 14, 60, 4)).name = s("userid");
}

// The budget flag ("A", "C" or empty) of every leave code, read once.
QHash<QString, QString> budgetFlags(db::Database& db)
{
    QHash<QString, QString> out;
    db::Query q(db, s("SELECT CODE, VAR_BUDGET FROM CODE WHERE CATEGORY = 'LEA'"));
    for (q.open(); !q.eof(); q.next()) {
        const QString v = q.text(s("VAR_BUDGET")).trimmed();
        out.insert(q.text(s("CODE")).trimmed(), v == QLatin1String("A") || v == QLatin1String("C") ? v : QString());
    }
    return out;
}

report::Report baseReport(const QString& caption)
{
    report::Report r;
    r.name = caption;
    r.caption = s("Leave Entitlement Report");
    r.previewZoom = 0.85;
    r.page.marginTop = r.page.marginBottom = 6.35;
    r.page.marginLeft = r.page.marginRight = 6.35;
    return r;
}

double usableWidth(const report::Report& r) { return r.page.sizeMm().width() - r.page.marginLeft - r.page.marginRight; }

QString asAt(const LeaveReportContext& ctx) { return ctx.loginPeriod.mid(4, 2) + QLatin1Char('/') + ctx.loginYear(); }


void addColumns(report::Report& r, const QList<Column>& cols, double top)
{
    using report::Align;
    report::Font small;
    small.points = 7;
    for (const Column& col : cols) {
        const bool text = !col.summed && QLatin1String(col.field) != QLatin1String("ALLOCATED_DAYS");
        r.pageHeader.text(s(col.heading), QRectF(col.x, top, col.w, 4), text ? Align::Left : Align::Right).font = small;
        r.pageHeader.elements.last().name = s("heading:") + s(col.field);
        auto& e = r.detail.field(s(col.field), QRectF(col.x, 0, col.w, 4), text ? Align::Left : Align::Right);
        e.font = small;
        e.name = s(col.field);
    }
    r.detail.height = 4;
}

void addTotals(report::Band& band, const QList<Column>& cols, const QString& caption, const QString& prefix)
{
    report::Font small;
    small.points = 7;
    small.bold = true;
    band.text(caption, QRectF(0, 0, 40, 5)).name = prefix + s("caption");
    for (const Column& col : cols) {
        if (!col.summed)
            continue;
        auto& e = band.add(report::ElementKind::Sum, QRectF(col.x, 0, col.w, 5));
        e.field = s(col.field);
        e.align = report::Align::Right;
        e.font = small;
        e.name = prefix + s(col.field);
    }
    band.height = 6;
}

void addEmployeeLines(report::Band& b, bool bySection)
{
    b.text(s("Employee : "), QRectF(0, 0, 18, 4));
    b.field(s("EMP_NO"), QRectF(18, 0, 22, 4)).name = s("employee");
    b.text(s("Name :"), QRectF(42, 0, 12, 4));
    b.field(s("EMP_NAME"), QRectF(54, 0, 60, 4)).name = s("name");
    b.field(s("DATE_TEXT"), QRectF(116, 0, 60, 4)).name = s("datetext");
    b.text(bySection ? s("Section :") : s("Department :"), QRectF(0, 5, 22, 4)).name = s("deptlabel");
    b.field(s("DEPT_TEXT"), QRectF(22, 5, 70, 4)).name = s("depttext");
}

void addGroups(report::Report& r, const ReportCriteria& c, const EntitlementSort& sort, bool employeeHeader,
               const QList<Column>& cols)
{
    report::Group dep;
    dep.field = sort.bySection ? s("SECTION_CODE") : s("DEPARTMENT_CODE");
    dep.newPage = (sort.byDepartment || sort.bySection) && c.newPageEmployee;
    if (c.subTotal)
        addTotals(dep.footer, cols, s("Subtotal"), s("subtotal:"));
    else
        dep.footer.visible = false;
    report::Group emp;
    emp.key = [](const report::Row& row) { return row.value(s("EMP_KEY")).asString(); };
    emp.newPage = !(sort.byDepartment || sort.bySection) && c.newPageEmployee;
    if (employeeHeader) {
        report::Band& h = emp.header;
        h.height = 10;
        addEmployeeLines(h, sort.bySection);
        h.text(s("Service Year : "), QRectF(116, 5, 24, 4));
        h.field(s("LEN_OF_SVS_YRS"), QRectF(140, 5, 20, 4)).name = s("serviceyears");
    }
    r.groups << dep << emp;
    if (c.subTotal)
        addTotals(r.summary, cols, s("Grand Total"), s("grand:"));
    else
        r.summary.visible = false;
}

} // namespace entitlement

} // namespace velto::reports
