#include "reports/leave/leave_entitlement_rows.h"

#include "common/sql/employee_sql.h"
#include "leave/leave_setup.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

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
        f.params.append({s("DEPT2"), c.departments.to});
    } else if (c.selectedDepartments.isEmpty()) {
        f.appendText(s("AND (EMPSERV.DEPARTMENT >= :DEPT1 AND EMPSERV.DEPARTMENT <= :DEPT2) "));
        f.params.append({s("DEPT1"), c.departments.from});
        f.params.append({s("DEPT2"), c.departments.to});
    }
    if (c.selectedEmployees.isEmpty()) {
        f.appendText(s("AND (EMPLOYEE.EMP_NO >= :EMP_NO1 AND EMPLOYEE.EMP_NO <= :EMP_NO2) "));
        f.params.append({s("EMP_NO1"), c.employees.from});
        f.params.append({s("EMP_NO2"), c.employees.to});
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

QList<Record> ReadRecords(db::Database& db, const common::SqlFilter& statement, bool workTable)
{
    QList<Record> out;
    db::Query q(db);
    statement.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        Record r;
        r.empNo = q.text(s("EMP_NO")).trimmed();
        r.empName = q.text(s("EMP_NAME")).trimmed();
        r.payGroup = q.text(s("PAY_GROUP")).trimmed();
        r.departmentCode = q.text(s("DEPARTMENT_CODE")).trimmed();
        r.sectionCode = q.text(s("SECTION_CODE")).trimmed();
        r.leaveCode = q.text(s("LEAVE_CODE")).trimmed();
        r.leaveScheme = q.text(s("LEAVE_SCHEME")).trimmed();
        r.oldLeaveScheme = q.text(s("OLD_LVSCHEME")).trimmed();
        r.finPeriod = q.text(s("FIN_PERIOD")).trimmed();
        r.lengthOfService = q.dbl(s("LEN_OF_SVS_YRS"));
        r.changeDate = q.date(s("CHANGE_DATE"));
        r.lastPaymentDate = q.date(s("LAST_PAYMENT_DATE"));
        r.hiredDate = q.date(s("HIRED_DATE"));
        r.terminationDate = q.date(s("TERMINATION_DATE"));
        r.full = q.money(s("FULL_DAYS"));
        r.bf = q.money(s("BF"));
        r.avail = q.money(s("AVAIL"));
        r.forfeit = q.money(s("FORFEIT"));
        if (workTable) {
            r.allocated = q.money(s("ALLOCATED_DAYS"));
            r.current = q.money(s("CURRENT_DAYS"));
            r.aEntitle = q.money(s("AENTITLE_DAYS"));
            r.taken = q.money(s("TAKEN"));
            r.balance = q.money(s("BALANCE"));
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

Ledger::Ledger(db::Database& db) : db_(db) {}

Ledger::~Ledger() = default;

void Ledger::load(const QString& empNo)
{
    if (loaded_ && empNo == empNo_)
        return;
    if (!query_)
        query_ = std::make_unique<db::Query>(
            db_, s("SELECT FIN_PERIOD, LEAVE_CODE, [YEAR], [MONTH], [DESC], ENTITLE_DAY, TXTOTAL, TXBF, TXENTITLE, TXTAKE, "
                   "TXBALANCE FROM EMP_LVTX WHERE EMPCODE = :EMPCODE ORDER BY FIN_PERIOD, LEAVE_CODE, [YEAR], [MONTH]"));
    rows_.clear();
    query_->bind(s("EMPCODE"), empNo);
    for (query_->open(); !query_->eof(); query_->next()) {
        LedgerRow r;
        r.finPeriod = query_->text(s("FIN_PERIOD")).trimmed();
        r.leaveCode = query_->text(s("LEAVE_CODE")).trimmed();
        r.year = query_->text(s("YEAR")).trimmed();
        r.month = query_->text(s("MONTH")).trimmed();
        r.desc = query_->text(s("DESC")).trimmed();
        r.entitleDay = query_->money(s("ENTITLE_DAY"));
        r.total = query_->money(s("TXTOTAL"));
        r.bf = query_->money(s("TXBF"));
        r.entitle = query_->money(s("TXENTITLE"));
        r.take = query_->money(s("TXTAKE"));
        r.balance = query_->money(s("TXBALANCE"));
        rows_.append(r);
    }
    query_->close();
    empNo_ = empNo;
    loaded_ = true;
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
                          const QString& title, const QString& sortCaption, double width)
{
    using report::Align;
    using report::ElementKind;
    report::Band& head = r.pageHeader;
    report::Font bold;
    bold.bold = true;
    bold.points = 10;
    head.text(ctx.companyName, QRectF(0, 0, width * 0.6, 5)).name = s("company");
    head.elements.last().font = bold;
    head.text(title, QRectF(0, 5, width * 0.6, 5)).name = s("title");
    head.elements.last().font = bold;
    head.add(ElementKind::PageOfPages, QRectF(width - 40, 0, 40, 5)).text = s("Page %1 of %2");
    head.elements.last().align = Align::Right;
    head.add(ElementKind::PrintDate, QRectF(width - 40, 5, 40, 5)).align = Align::Right;
    head.add(ElementKind::PrintTime, QRectF(width - 40, 10, 40, 5)).align = Align::Right;
    head.text(s("Leave Code : From ") + c.codes.from + s(" To ") + c.codes.to, QRectF(0, 10, 80, 4)).name = s("codes");
    head.text(sortCaption, QRectF(80, 10, 70, 4)).name = s("sorted");
    head.text(s("Query : ") + ctx.queryCode, QRectF(0, 14, 80, 4)).name = s("query");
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

} // namespace entitlement

} // namespace velto::reports
