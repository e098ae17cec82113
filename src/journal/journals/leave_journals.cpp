#include "journal/journals/leave_journals.h"

#include "journal/allocation.h"
#include "journal/gl_setup.h"
#include "journal/journals/journal_frame.h"
#include "journal/statistical_lines.h"
#include "module/library_data.h"
#include "module/library_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>

namespace velto::journal {

namespace {

QString lv(const char* s) { return QString::fromLatin1(s); }

const char* kMonthNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                             "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

QString capitalMonthName(int month) { return month >= 1 && month <= 12 ? lv(kMonthNames[month - 1]) : QString(); }

QString ledgerMonth(int month) { return QString::number(month).rightJustified(2, QLatin1Char('0')); }

QDate leaveMonthEnd(int year, int month) { return QDate(year, month, 1).addMonths(1).addDays(-1); }

// The EMPLOYEE column that keys an employee's annual leave bands: what the
// leave year groups its staff by, as the leave ledger reads the bands (the
// leave scheme, the category or the job grade); the leave scheme where the
// year has no set-up.
QString bandKeyColumn(db::Database& db, const QString& leaveYear)
{
    if (!db.tableExists(lv("LEAVESET")))
        return lv("LEAVE_SCHEME");
    db::Query q(db, lv("SELECT CATEGORY FROM LEAVESET WHERE PERIOD = :Y ORDER BY START_DATE"));
    q.bind(lv("Y"), leaveYear);
    q.open();
    if (q.eof())
        return lv("LEAVE_SCHEME");
    const QString grouping = q.value(0).asString().trimmed();
    if (grouping == QLatin1String("L"))
        return lv("LEAVE_SCHEME");
    if (grouping == QLatin1String("C"))
        return lv("CATEGORY_CODE");
    return lv("JOB_GRADE_CODE");
}

// One row of a leave selection.
struct LeaveRow {
    QString empCode, leaveCode, payGroup, category, section, costCentre;
    Money salary, days;
    double daysAWeek = 0;
};

// The approved leave of the month of the user's employees, summed per
// employee (and leave code with byCode); activeOnly leaves out those who
// left before the month.
std::vector<LeaveRow> selectLeave(const JournalRunContext& ctx, const QString& codeCondition, bool byCode, bool activeOnly)
{
    const common::SqlFilter cond = EmployeeConditions(ctx);
    const QString group = lv("LEAV_TRX.EMPCODE, EMPSERV.NEW_SALARY, EMPLOYEE.DAY_WORK_PERWEEK, EMPLOYEE.PAY_GROUP, "
                             "EMPSERV.CATEGORY, EMPSERV.SECTION, EMPSERV.COST_CENTRE")
                          + (byCode ? lv(", LEAV_TRX.LEAVE_CODE") : QString());
    db::Query q(*ctx.db, lv("SELECT ") + group + lv(", SUM(LEAV_TRX.DAY) FROM LEAV_TRX, EMPLOYEE, EMPSERV "
                                                   "WHERE LEAV_TRX.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                                                   "AND EMPSERV.USERID = :USERID AND LEAV_TRX.APPROVED = 'Y' "
                                                   "AND LEAV_TRX.YEAR = :Y AND LEAV_TRX.MONTH = :M ")
                             + codeCondition
                             + (activeOnly ? lv(" AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= :FIRST)")
                                           : QString())
                             + cond.sql + lv(" GROUP BY ") + group + lv(" ORDER BY LEAV_TRX.EMPCODE")
                             + (byCode ? lv(", LEAV_TRX.LEAVE_CODE") : QString()));
    q.bind(lv("USERID"), ctx.userId()).bind(lv("Y"), ctx.year).bind(lv("M"), ctx.month);
    if (activeOnly)
        q.bind(lv("FIRST"), QDate(ctx.year, ctx.month, 1));
    cond.bindTo(q);
    std::vector<LeaveRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        LeaveRow r;
        r.empCode = q.value(0).asString();
        r.salary = q.value(1).asMoney();
        r.daysAWeek = q.value(2).asDouble();
        r.payGroup = q.value(3).asString();
        r.category = q.value(4).asString();
        r.section = q.value(5).asString();
        r.costCentre = q.value(6).asString();
        int next = 7;
        if (byCode)
            r.leaveCode = q.value(next++).asString();
        r.days = q.value(next).asMoney();
        rows.push_back(std::move(r));
    }
    return rows;
}

QString excludedCodes(const QStringList& codes)
{
    QStringList quoted;
    for (const QString& c : codes)
        quoted << QLatin1Char('\'') + c + QLatin1Char('\'');
    return lv("AND LEAV_TRX.LEAVE_CODE NOT IN (") + quoted.join(lv(", ")) + lv(")");
}

// The warning when the month's annual leave rows differ from the ledger.
void tallyAnnualLeave(const JournalRunContext& ctx, StatisticalFrame& f, const LeaveRow& r)
{
    const Money ledger = module::LeaveTakenOfMonth(*ctx.db, QString::number(ctx.year), QString::number(ctx.month),
                                                   lv("ANNU"), r.empCode, lv("C"));
    if (ledger != r.days)
        f.store.log(lv("Employee : ") + r.empCode
                    + lv(" Annual Leave taken not tally!. Please runs the leave utility to re-calculate the leave entitlement."));
}

void postAnnualLeaveTaken(const JournalRunContext& ctx, StatisticalFrame& f, const HoursADay& hours, ui::Progress& progress)
{
    const std::vector<LeaveRow> rows = selectLeave(ctx, lv("AND LEAV_TRX.LEAVE_CODE = 'ANNU'"), false, false);
    ui::ProgressScope scope(progress, int(rows.size()), lv("Process PY53 ANNU data..."));
    for (const LeaveRow& r : rows) {
        if (!progress.step())
            break;
        f.empCode = r.empCode;
        f.category = r.costCentre;
        tallyAnnualLeave(ctx, f, r);
        const std::optional<Money> rate = f.dailyRate(r.salary, r.daysAWeek);
        if (!rate)
            continue;
        f.postPair(lv("ALTAKEN$"), lv("PY53 AL TAKEN $"), r.costCentre, QString(), rate->mul(r.days.toDouble(), 2), lv("4000"));
        f.postPair(lv("ALTAKEHR"), lv("PY53 AL TAKEN HOURS"), r.costCentre, QString(),
                   r.days.mul(hours.of(r.payGroup).toDouble(), 2), lv("4100"));
    }
}

void postOtherLeaveTaken(const JournalRunContext& ctx, StatisticalFrame& f, const HoursADay& hours, ui::Progress& progress)
{
    const std::vector<LeaveRow> rows =
        selectLeave(ctx, excludedCodes({lv("ANNU"), lv("NPL"), lv("PUL"), lv("BT"), lv("TRG")}), true, true);
    ui::ProgressScope scope(progress, int(rows.size()), lv("Process PY53C data..."));
    for (const LeaveRow& r : rows) {
        if (!progress.step())
            break;
        if (r.days == Money())
            continue;
        f.empCode = r.empCode;
        f.category = r.costCentre;
        const std::optional<Money> rate = f.dailyRate(r.salary, r.daysAWeek);
        if (!rate)
            continue;
        const QString money = r.leaveCode + lv("$");
        for (const QString side : {lv("D"), lv("C")})
            f.post(side, money, r.leaveCode + lv(" PY53(C) All other leave taken (in $)"), r.costCentre, r.leaveCode,
                   r.days.mul(rate->toDouble(), 2), money, lv("4200"), lv("Unable to locate GL Line : ") + money);
        for (const QString side : {lv("D"), lv("C")})
            f.post(side, r.leaveCode, r.leaveCode + lv(" PY53(D) All other leave taken (hours)"), r.costCentre, r.leaveCode,
                   r.days.mul(hours.of(r.payGroup).toDouble(), 2), r.leaveCode, lv("4300"),
                   lv("Unable to locate GL Line : ") + r.leaveCode);
    }
}

QString groupOf(const LeaveRow& r) { return r.category + QLatin1Char('-') + r.section + QLatin1Char('-') + r.costCentre; }

} // namespace

// --- leave taken ---------------------------------------------------------

JournalResult PostLeaveTakenJournals(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        const HoursADay hours(*ctx.db, ctx.year);
        postAnnualLeaveTaken(ctx, f, hours, progress);
        postOtherLeaveTaken(ctx, f, hours, progress);
        return FinishJournal(ctx, f.store);
    });
}

JournalResult PostLeaveTakenValueJournal(const JournalRunContext& ctx, ui::Progress& progress, bool groupBySection)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        QStringList excluded{lv("ABSENT"), lv("ANNU"), lv("BT"), lv("NPL"), lv("NPLHOUR"), lv("PRL3"), lv("UL")};
        if (ctx.variants.longLeaveExclusions)
            excluded << lv("COURSE") << lv("WFH") << lv("REQOIL") << lv("REQOIL2") << lv("REQTBL") << lv("LIEU_TBL")
                     << lv("BL") << lv("TBL") << lv("LIEU_OIL") << lv("LIEU_OL2");
        const std::vector<LeaveRow> rows = selectLeave(ctx, excludedCodes(excluded), true, true);
        ui::ProgressScope scope(progress, int(rows.size()), lv("Process PY50B data..."));
        for (const LeaveRow& r : rows) {
            if (!progress.step())
                break;
            if (r.days == Money())
                continue;
            f.empCode = r.empCode;
            f.category = groupBySection ? r.section + QLatin1Char('-') + r.category + QLatin1Char('-') + r.costCentre
                                        : groupOf(r);
            const std::optional<Money> rate = f.dailyRate(r.salary, r.daysAWeek);
            if (!rate)
                continue;
            const Money value = r.days.mul(rate->toDouble(), 2);
            const QString line = r.leaveCode == QLatin1String("NSP") ? lv("NS") : r.leaveCode;
            f.post(lv("D"), line, lv("PY50(B)"), r.costCentre, r.leaveCode, value, line, lv("4000"),
                   lv("Unable to locate GL Line : ") + (groupBySection ? r.leaveCode : line));
            f.post(lv("C"), lv("LVTAKEN"), lv("PY50(B) All other leave taken (in $)"), r.costCentre, QString(), value,
                   lv("LVTAKEN"), lv("4000"), lv("Unable to locate GL Line : LVTAKEN"));
        }
        return FinishJournal(ctx, f.store);
    });
}

// --- leave earned and taken ----------------------------------------------

JournalResult PostLeaveAccrualJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        db::Database& db = *ctx.db;
        const HoursADay hours(db, ctx.year);
        const common::SqlFilter cond = EmployeeConditions(ctx);
        const QString year = QString::number(ctx.year), month = ledgerMonth(ctx.month);
        db::Query q(db, lv("SELECT EMP_LVTX.EMPCODE, EMPSERV.NEW_SALARY, EMPLOYEE.DAY_WORK_PERWEEK, EMPLOYEE.PAY_GROUP, "
                           "EMPSERV.CATEGORY, EMPSERV.SECTION, EMPSERV.COST_CENTRE, EMP_LVTX.TXTOTAL "
                           "FROM EMP_LVTX, EMPLOYEE, EMPSERV WHERE EMP_LVTX.EMPCODE = EMPLOYEE.EMP_NO "
                           "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID AND EMP_LVTX.FIN_PERIOD = :Y "
                           "AND EMP_LVTX.YEAR = :Y AND EMP_LVTX.MONTH = :M AND EMP_LVTX.LEAVE_CODE = 'ANNU' "
                           "AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= :FIRST)")
                            + cond.sql + lv(" ORDER BY EMP_LVTX.EMPCODE"));
        q.bind(lv("USERID"), ctx.userId()).bind(lv("Y"), year).bind(lv("M"), month)
            .bind(lv("FIRST"), QDate(ctx.year, ctx.month, 1));
        cond.bindTo(q);
        std::vector<LeaveRow> earned;
        for (q.open(); !q.eof(); q.next()) {
            LeaveRow r{q.value(0).asString(), QString(), q.value(3).asString(), q.value(4).asString(), q.value(5).asString(),
                       q.value(6).asString(), q.value(1).asMoney(), q.value(7).asMoney(), q.value(2).asDouble()};
            earned.push_back(std::move(r));
        }
        // The month's earned days: its year-to-date figure less the month
        // before's (the whole figure in January).
        db::Query before(db, lv("SELECT TXTOTAL FROM EMP_LVTX WHERE FIN_PERIOD = :Y AND EMPCODE = :E AND LEAVE_CODE = 'ANNU' "
                                "AND YEAR = :Y AND MONTH = :M"));
        {
            ui::ProgressScope scope(progress, int(earned.size()), lv("Process PY53 data..."));
            for (LeaveRow& r : earned) {
                if (!progress.step())
                    break;
                f.empCode = r.empCode;
                f.category = groupOf(r);
                if (ctx.month > 1) {
                    before.bind(lv("Y"), year).bind(lv("E"), r.empCode).bind(lv("M"), ledgerMonth(ctx.month - 1));
                    before.open();
                    if (!before.eof())
                        r.days -= before.value(0).asMoney();
                    before.close();
                }
                const std::optional<Money> rate = f.dailyRate(r.salary, r.daysAWeek);
                if (!rate)
                    continue;
                const Money value = r.days.mul(rate->toDouble(), 2);
                if (value != Money())
                    f.postPair(lv("ANLEARN"), lv("PY53 AL Earned ") + capitalMonthName(ctx.month) + QLatin1Char(' ') + year,
                               r.costCentre, QString(), value, lv("4000"));
            }
        }
        const std::vector<LeaveRow> taken = selectLeave(ctx, lv("AND LEAV_TRX.LEAVE_CODE = 'ANNU'"), false, false);
        ui::ProgressScope scope(progress, int(taken.size()), lv("Process PY53 ANNU data..."));
        for (const LeaveRow& r : taken) {
            if (!progress.step())
                break;
            f.empCode = r.empCode;
            f.category = groupOf(r);
            tallyAnnualLeave(ctx, f, r);
            const std::optional<Money> rate = f.dailyRate(r.salary, r.daysAWeek);
            if (!rate)
                continue;
            f.postPair(lv("VACATION$"), lv("PY53 AL taken $"), r.costCentre, QString(), rate->mul(r.days.toDouble(), 2),
                       lv("6100"));
            if (r.category == QLatin1String("MGT"))
                f.postPair(lv("HR"), lv("PY53 AL taken hours"), r.costCentre, QString(),
                           r.days.mul(hours.of(r.payGroup).toDouble(), 2), lv("8100"));
        }
        return FinishJournal(ctx, f.store);
    });
}

// --- annual leave balance ------------------------------------------------

LeaveBalance AnnualLeaveBalance(const LeaveBalanceInputs& in)
{
    LeaveBalance b;
    const QDate serviceStart = in.oldScheme.isEmpty() && in.changed.isValid() ? in.changed : in.hired;
    const QDate accrualStart = serviceStart.isValid() && serviceStart.year() == in.year ? serviceStart : QDate(in.year, 1, 1);
    const QDate periodEnd = leaveMonthEnd(in.year, in.month);
    // Staff on notice are valued at the end of the month.
    const QDate end = in.terminated.isValid() && in.terminated < periodEnd ? in.terminated : periodEnd;
    const int years = serviceStart.isValid() ? end.year() - serviceStart.year() + 1 : 0;
    for (const LeaveBand& band : in.bands)
        if (band.from < years && years <= band.to) {
            b.entitlement = band.entitlement;
            break;
        }
    b.daysServed = int(accrualStart.daysTo(end)) + 1;
    b.earned = b.entitlement.mul(qint64(b.daysServed)).div(qint64(QDate::isLeapYear(end.year()) ? 366 : 365), 4);
    b.days = b.earned + in.broughtForward - in.taken;
    return b;
}

JournalResult PostLeaveEntitlementJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        db::Database& db = *ctx.db;
        const common::SqlFilter cond = EmployeeConditions(ctx);
        const QString year = QString::number(ctx.year), month = ledgerMonth(ctx.month);
        const QDate periodEnd = leaveMonthEnd(ctx.year, ctx.month);
        // The bands of each key, in FROM order.
        QHash<QString, std::vector<LeaveBand>> bands;
        {
            db::Query b(db, lv("SELECT CODE, [FROM], [TO], ENTILEMENT FROM ALLOCATE ORDER BY CODE, [FROM], ID"));
            for (b.open(); !b.eof(); b.next())
                bands[b.value(0).asString()].push_back({b.value(1).asDouble(), b.value(2).asDouble(), b.value(3).asMoney()});
        }
        db::Query q(db, lv("SELECT EMP_LVTX.EMPCODE, EMPLOYEE.HIRED_DATE, EMPLOYEE.CHANGE_DATE, EMPLOYEE.OLD_LVSCHEME, "
                           "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.") + bandKeyColumn(db, year)
                            + lv(", EMPSERV.NEW_SALARY, EMPLOYEE.DAY_WORK_PERWEEK, "
                           "EMPSERV.COST_CENTRE, EMP_LVTX.TXBF, EMP_LVTX.TXTAKE "
                           "FROM EMP_LVTX, EMPLOYEE, EMPSERV WHERE EMP_LVTX.EMPCODE = EMPLOYEE.EMP_NO "
                           "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID AND EMP_LVTX.FIN_PERIOD = :Y "
                           "AND EMP_LVTX.YEAR = :Y AND EMP_LVTX.MONTH = :M AND EMP_LVTX.LEAVE_CODE = 'ANNU' "
                           "AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE > :LAST)")
                            + cond.sql + lv(" ORDER BY EMP_LVTX.EMPCODE"));
        q.bind(lv("USERID"), ctx.userId()).bind(lv("Y"), year).bind(lv("M"), month).bind(lv("LAST"), periodEnd);
        cond.bindTo(q);
        struct Row {
            QString empCode, bandKey, costCentre;
            LeaveBalanceInputs in;
            Money salary;
            double daysAWeek = 0;
        };
        std::vector<Row> rows;
        for (q.open(); !q.eof(); q.next()) {
            Row r;
            r.empCode = q.value(0).asString();
            r.in.hired = q.value(1).asDate();
            r.in.changed = q.value(2).asDate();
            r.in.oldScheme = q.value(3).asString();
            r.in.terminated = q.value(4).asDate();
            r.bandKey = q.value(5).asString();
            r.salary = q.value(6).asMoney();
            r.daysAWeek = q.value(7).asDouble();
            r.costCentre = q.value(8).asString();
            // The ledger's brought forward already holds the entitlement
            // row's adjustment (and the dated adjustments where the year
            // keeps those instead): added again it would be counted twice.
            r.in.broughtForward = q.value(9).asMoney();
            r.in.taken = q.value(10).asMoney();
            r.in.year = ctx.year;
            r.in.month = ctx.month;
            rows.push_back(std::move(r));
        }
        ui::ProgressScope scope(progress, int(rows.size()), lv("Process JE16 data..."));
        const QString desc = lv("JE16 AL Earned ") + capitalMonthName(ctx.month) + QLatin1Char(' ') + year;
        for (Row& r : rows) {
            if (!progress.step())
                break;
            f.empCode = r.empCode;
            f.category = r.costCentre;
            const std::optional<Money> rate = f.dailyRate(r.salary, r.daysAWeek);
            if (!rate)
                continue;
            r.in.bands = bands.value(r.bandKey);
            const LeaveBalance b = AnnualLeaveBalance(r.in);
            f.postPair(lv("ANLBAL"), desc, r.costCentre, QString(), b.days.mul(rate->toDouble(), 4), lv("8000"));
        }
        return FinishJournal(ctx, f.store);
    });
}

// --- provisions ------------------------------------------------------------

namespace {

// The provision journals' posting: an amount split over the employee's
// cost centres of the period on the accrual line routine.
class ProvisionFrame {
public:
    ProvisionFrame(const JournalRunContext& ctx) : ctx_(ctx), setup_(*ctx.db, ctx.year) {}

    LineStore store;
    QString empCode, category;
    const GlSetup& setup() const { return setup_; }

    const GlHeaderRow* header(const GlLineRow& line)
    {
        LookupContext lc{empCode, category, QString()};
        return LocateGlHeaderLine(setup_, line, lc, store);
    }

    void postSplit(const GlLineRow& line, const GlHeaderRow& header, const QString& side, const QString& tag,
                   Money amount, const QString& suffix)
    {
        const std::vector<CostCentreRow> rows = ReadCostCentreRows(*ctx_.db, empCode, ctx_.period);
        std::vector<Money> percents;
        Money total;
        for (const CostCentreRow& r : rows) {
            percents.push_back(r.percent);
            total += r.percent;
        }
        if (total != Money::fromUnits(100))
            store.log(lv("ERROR #101 Empcode : ") + empCode + lv(" CostCtr must be 100% ! Value :") + total.toString(2));
        if (rows.empty())
            return;
        const std::vector<Money> parts = SplitByPercent(amount, percents);
        for (size_t i = 0; i < rows.size(); ++i)
            postOne(line, header, side, tag, rows[i].costCentre, parts[i], suffix, rows[i].department);
    }

    void postOne(const GlLineRow& line, const GlHeaderRow& header, const QString& side, const QString& tag,
                 const QString& costCentre, Money amount, const QString& suffix, const QString& department = {})
    {
        StatisticalPosting p{QString(), costCentre, tag, side, header.glCode, line.line, suffix, empCode, ctx_.trialBalance(),
                             WordingOf(ctx_.variants, ctx_.year, ctx_.month), department, companyOf(empCode)};
        PostAccrualLine(store, setup_, line, header, p, amount, numbering_);
    }

    // The employee's company, read once for a run whose lines name it.
    QString companyOf(const QString& emp)
    {
        if (!ctx_.variants.statCompanyMapChar2)
            return {};
        if (!companies_) {
            companies_.emplace();
            db::Query q(*ctx_.db, lv("SELECT EMP_NO, COMPANY_CODE FROM EMPLOYEE"));
            for (q.open(); !q.eof(); q.next())
                companies_->insert(q.value(0).asString(), q.value(1).asString());
        }
        return companies_->value(emp);
    }

    // The employer CPF of an amount at the employee's rate of the period,
    // in whole dollars.
    Money employerCpf(ui::Prompt& prompt, Money amount)
    {
        db::Query e(*ctx_.db, lv("SELECT EMP_NO, DOB, FUND_LEVY, PR_APPROVE_DATE FROM EMPLOYEE WHERE EMP_NO = :E"));
        e.bind(lv("E"), empCode);
        e.open();
        if (e.eof())
            return Money();
        const Money rate = module::LibraryData::EmployerCpfRate(*ctx_.db, prompt, e, ctx_.year, ctx_.month,
                                                                 ctx_.period.toLongLong());
        return amount.mul(rate.toDouble(), 0);
    }

    JournalResult finish()
    {
        if (ctx_.variants.provisionChar2Cleared)
            for (JournalLine& l : store.lines())
                l.key.char2.clear();
        return FinishJournal(ctx_, store);
    }

private:
    const JournalRunContext& ctx_;
    GlSetup setup_;
    JournalNumbering numbering_;
    std::optional<QHash<QString, QString>> companies_;
};

} // namespace

JournalResult PostLeaveBalanceProvision(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
{
    ProvisionFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        db::Database& db = *ctx.db;
        const common::SqlFilter cond = EmployeeConditions(ctx);
        db::Query q(db, lv("SELECT EMP_LVTX.EMPCODE, EMPSERV.NEW_SALARY, EMPLOYEE.DAY_WORK_PERWEEK, EMPSERV.CATEGORY, "
                           "EMP_LVTX.TXBALANCE FROM EMP_LVTX, EMPLOYEE, EMPSERV WHERE EMP_LVTX.EMPCODE = EMPLOYEE.EMP_NO "
                           "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                           "AND EMP_LVTX.YEAR = :Y AND EMP_LVTX.MONTH = :M AND EMP_LVTX.LEAVE_CODE = 'ANNU' "
                           "AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE > :LAST)")
                            + cond.sql + lv(" ORDER BY EMP_LVTX.EMPCODE, EMP_LVTX.FIN_PERIOD"));
        q.bind(lv("USERID"), ctx.userId()).bind(lv("Y"), QString::number(ctx.year)).bind(lv("M"), ledgerMonth(ctx.month))
            .bind(lv("LAST"), leaveMonthEnd(ctx.year, ctx.month));
        cond.bindTo(q);
        struct Row {
            QString empCode, category;
            Money salary, balance;
            double daysAWeek = 0;
        };
        std::vector<Row> rows;
        for (q.open(); !q.eof(); q.next())
            rows.push_back({q.value(0).asString(), q.value(3).asString(), q.value(1).asMoney(), q.value(4).asMoney(),
                            q.value(2).asDouble()});
        const GlLineRow* expense = f.setup().line(lv("D"), lv("ANLV"));
        const GlLineRow* cpfLine = f.setup().line(lv("D"), lv("ALCPF"));
        const GlLineRow* provision = f.setup().line(lv("C"), lv("ANLV"));
        ui::ProgressScope scope(progress, int(rows.size()), lv("Process LEAVE data..."));
        for (const Row& r : rows) {
            if (!progress.step())
                break;
            f.empCode = r.empCode;
            f.category = r.category;
            const std::optional<Money> rate = LeaveDailyRate(r.salary, r.daysAWeek);
            if (!rate) {
                f.store.log(lv("Employee : ") + r.empCode
                            + lv(" has no working days a week (DAY_WORK_PERWEEK): his leave is not valued."));
                continue;
            }
            const Money value = r.balance.mul(rate->toDouble(), 2);
            if (value == Money())
                continue;
            if (expense) {
                if (const GlHeaderRow* h = f.header(*expense))
                    f.postSplit(*expense, *h, lv("D"), lv("4000"), value, QString());
                else
                    f.store.log(lv("ERROR #102 Empcode : ") + r.empCode + lv(" Unable to locate Category line ") + r.category);
            }
            const Money cpf = f.employerCpf(prompt, value);
            if (!cpfLine)
                f.store.log(lv("ERROR #103 Empcode : ") + r.empCode + lv(" Unable to locate Category line ") + r.category);
            else if (cpf != Money())
                if (const GlHeaderRow* h = f.header(*cpfLine))
                    f.postSplit(*cpfLine, *h, lv("D"), lv("5000"), cpf, QString());
            if (provision && value + cpf != Money())
                if (const GlHeaderRow* h = f.header(*provision))
                    f.postSplit(*provision, *h, lv("C"), lv("6000"), value + cpf, QString());
        }
        return f.finish();
    });
}

BonusService BonusServiceMonths(QDate hired, int year, int month)
{
    BonusService s;
    if (hired.isValid() && hired.year() == year) {
        s.months = hired.day() > 15 ? 12 - hired.month() : 13 - hired.month();
        s.elapsed = std::max(0, month - (12 - s.months));
    } else {
        s.months = 12;
        s.elapsed = month;
    }
    return s;
}

Money BonusAccrual(Money bonusMonths, Money salary, const BonusService& service)
{
    if (service.elapsed <= 0)
        return Money();
    return salary.mul(bonusMonths.toDouble(), 4).mul(qint64(service.elapsed)).div(qint64(12), 2);
}

JournalResult PostBonusAccrualJournal(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                                      const QString& groupingField)
{
    ProvisionFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        db::Database& db = *ctx.db;
        const common::SqlFilter cond = EmployeeConditions(ctx);
        const QDate last = leaveMonthEnd(ctx.year, ctx.month);
        db::Query q(db, lv("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.HIRED_DATE, EMPSERV.NEW_SALARY, EMPSERV.CATEGORY, "
                           "EMPSERV.SECTION, EMPSERV.COST_CENTRE FROM EMPLOYEE, EMPSERV WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                           "AND EMPSERV.USERID = :USERID AND EMPLOYEE.HIRED_DATE <= :LAST "
                           "AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE > :LAST)")
                            + cond.sql + lv(" ORDER BY EMPLOYEE.EMP_NO"));
        q.bind(lv("USERID"), ctx.userId()).bind(lv("LAST"), last);
        cond.bindTo(q);
        struct Row {
            QString empCode, group;
            QDate hired;
            Money salary;
        };
        std::vector<Row> rows;
        for (q.open(); !q.eof(); q.next()) {
            const QString cat = q.value(3).asString();
            const QString group = groupingField == QLatin1String("CATEGORY_CODE")
                ? cat
                : cat + QLatin1Char('-') + q.value(4).asString() + QLatin1Char('-') + q.value(5).asString();
            rows.push_back({q.value(0).asString(), group, q.value(1).asDate(), q.value(2).asMoney()});
        }
        auto lineOrStop = [&](const char* side, const char* line) {
            const GlLineRow* l = f.setup().line(lv(side), lv(line));
            if (!l)
                throw Error(lv("Unable to locate GLLINE [") + lv(line) + lv("]  DR/CR : [") + lv(side) + lv("]"));
            return l;
        };
        db::Query bonusMonths(db, lv("SELECT DAY FROM CODE WHERE CATEGORY = 'CAT' AND CODE = :C"));
        ui::ProgressScope scope(progress, int(rows.size()), lv("Process Accrual Bonus data..."));
        for (const Row& r : rows) {
            if (!progress.step())
                break;
            f.category = r.group;
            f.empCode = r.empCode;
            const BonusService service = BonusServiceMonths(r.hired, ctx.year, ctx.month);
            Money accrual;
            if (service.elapsed > 0) {
                bonusMonths.bind(lv("C"), r.group);
                bonusMonths.open();
                const Money months = bonusMonths.eof() ? Money() : bonusMonths.value(0).asMoney();
                bonusMonths.close();
                if (months == Money())
                    throw Error(lv("Category : ") + r.group + lv("  is zero value!. Please update the provisional Bonus month!"));
                accrual = BonusAccrual(months, r.salary, service);
            }
            if (accrual == Money())
                continue;
            const GlLineRow* expense = lineOrStop("D", "ACCB");
            if (const GlHeaderRow* h = f.header(*expense))
                f.postSplit(*expense, *h, lv("D"), lv("4000"), accrual, QString());
            const Money cpf = f.employerCpf(prompt, accrual);
            const GlLineRow* cpfLine = lineOrStop("D", "BCPF");
            if (cpf != Money())
                if (const GlHeaderRow* h = f.header(*cpfLine))
                    f.postSplit(*cpfLine, *h, lv("D"), lv("5000"), cpf, QString());
            const GlLineRow* credit = lineOrStop("C", "ACCB");
            if (accrual + cpf != Money())
                if (const GlHeaderRow* h = f.header(*credit))
                    f.postOne(*credit, *h, lv("C"), lv("6000"), QString(), accrual + cpf, QString());
        }
        return f.finish();
    });
}

} // namespace velto::journal
