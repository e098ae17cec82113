/*
 * Runs the CPF adjustment over a range of years, and also clears its records and supplies its
 * report rows. The run goes year by year, employee by employee and month by month, calling the
 * adjustment steps in a fixed order; each period with wages leaves a work row in P_HIST1, and,
 * when transfer is on, its differences are recorded too. P_HIST1 is the link to the report, which
 * reads back the rows of the same user. One period lock, read from PAYPARA1, holds back both
 * recording and clearing.
 */
#include "payrun/cpf_adjustment_run.h"

#include "payrun/cpf_adjustment.h"
#include "payengine/employee_loading.h"
#include "payengine/employee_pay.h"
#include "payrun/pay_run.h"
#include "payengine/statutory_steps.h"

#include "payrules/career_salary.h"
#include "payrules/day_rates.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

namespace velto::payrun {

namespace {

// Zero-padded like "202303", so that the text comparison with the approval month in the run works.
QString cpfAdjMonth(int year, int month) { return QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0')); }

// The window's lines double as the run's log.
class CpfAdjWindowLog : public payrules::PayLog {
public:
    explicit CpfAdjWindowLog(const std::function<void(const QString&)>& line) : line_(line) {}
    void logMessage(const QString& message) override
    {
        // Calling an empty std::function throws, so without a window the message is dropped.
        if (line_) line_(message);
    }

private:
    // A reference, not a copy: the function passed in must outlive the log. In the run it belongs
    // to the options, which last for the whole call.
    const std::function<void(const QString&)>& line_;
};

// The period lock: LOCK "T" holds every period up to LOCKPERIOD.
QString cpfAdjLockPeriod(db::Database& db)
{
    // Sorted downwards so that the first row has the latest locked period. An empty result means
    // that no period is locked.
    db::Query q(db, QStringLiteral("SELECT [LOCK], LOCKPERIOD FROM PAYPARA1 WHERE [LOCK] = 'T' ORDER BY LOCKPERIOD DESC"));
    q.open();
    return q.eof() ? QString() : q.text(QStringLiteral("LOCKPERIOD")).trimmed();
}

bool cpfAdjPeriodLocked(const QString& lockPeriod, const QString& period)
{
    // The lock covers its own period and all earlier ones: "202306" holds 202306 and 202301 but
    // not 202307.
    return !lockPeriod.isEmpty() && lockPeriod.toInt() >= period.toInt();
}

// Employees of these classes are always taken up; for any other class the run asks for a valid
// approval date instead.
bool cpfAdjPrClass(const QString& fundClass)
{
    return fundClass == QLatin1String("CLASS1") || fundClass == QLatin1String("PR") || fundClass == QLatin1String("PR_ER");
}

} // namespace

// Lists the employees tied to the user through EMPSERV who have a pay header in the year. EXISTS
// is used rather than a join on P_HTRX, so that several headers do not repeat an employee.
QStringList CpfAdjustmentEmployees(db::Database& db, const QString& year, const QString& userId,
                                   const common::SqlFilter& condition)
{
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE EMPLOYEE, EMPSERV EMPSERV WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
        "AND EMPSERV.USERID = :USERID AND EXISTS (SELECT 1 FROM P_HTRX P_HTRX WHERE P_HTRX.EMPCODE = EMPLOYEE.EMP_NO "
        "AND P_HTRX.PERIOD >= :PERIOD1 AND P_HTRX.PERIOD <= :PERIOD2) "));
    // The caller's condition lands between the WHERE clause and the ORDER BY, so it has to
    // continue that clause. The sort can only be added after it.
    f.append(condition);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db);
    f.applyTo(q);
    q.bind(QStringLiteral("USERID"), userId)
        .bind(QStringLiteral("PERIOD1"), year + QStringLiteral("01"))
        .bind(QStringLiteral("PERIOD2"), year + QStringLiteral("12"));
    QStringList codes;
    for (q.open(); !q.eof(); q.next()) codes.append(q.text(QStringLiteral("EMP_NO")));
    return codes;
}

// Differences are committed period by period, so a cancelled run keeps what it has recorded so
// far. An end year before the start year processes nothing and still reports completion.
CpfAdjustmentRunResult ProcessCpfAdjustment(db::Database& db, const CpfAdjustmentRunOptions& o, ui::Progress& progress)
{
    CpfAdjustmentRunResult result;
    auto line = [&](const QString& text) {
        if (o.windowLine) o.windowLine(text);
    };
    // The work rows are the user's own: another user's report stays.
    db::Query::run(db, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID = :U"), {{QStringLiteral("U"), o.userId}});
    db::Query insertWork(db, QStringLiteral(
        "INSERT INTO P_HIST1 (USERID, EMPCODE, ID, ALW_CODE, ALW_DESC, JAN, FEB, MAR, APR, MAY, JUN, JUL, AUG, SEP, OCT, NOV) "
        "VALUES (:U, :E, 0, :P, :D, :JAN, :FEB, :MAR, :APR, :MAY, :JUN, :JUL, :AUG, :SEP, :OCT, :NOV)"));
    // Cycle "C" is excluded so that a rerun measures against the CPF recorded by the ordinary
    // cycles and not against its own earlier adjustment.
    db::Query recorded(db, QStringLiteral(
        "SELECT SUM(EMPLOYEECPF) AS EMPLOYEECPF, SUM(EMPLOYERCPF) AS EMPLOYERCPF, SUM(CPFAWWAGE) AS CPFAWWAGE, "
        "SUM(CPFOWWAGE) AS CPFOWWAGE, SUM(ACTUAL_AW_PAID) AS ACTUAL_AW_PAID FROM YTDEMPL "
        "WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE <> 'C'"));
    db::Query employeeRow(db, QStringLiteral("SELECT EMP_NO, FUND_LEVY, PR_APPROVE_DATE, DOB, STOP_IND FROM EMPLOYEE WHERE EMP_NO = :E"));
    db::Query yearRow(db, QStringLiteral("SELECT [YEAR] FROM PAYPARA1 WHERE [YEAR] = :Y"));
    const QString lockPeriod = cpfAdjLockPeriod(db);

    const int first = o.startYear.toInt(), last = o.endYear.toInt();
    EmployeeRows rows(db);
    RunSetup setup;
    CpfAdjWindowLog log(o.windowLine);
    for (int year = first; year <= last && !result.cancelled; ++year) {
        const QString y = QString::number(year);
        yearRow.bind(QStringLiteral("Y"), y);
        yearRow.open();
        // A year without a company profile is only mentioned in the window; the year is still
        // processed.
        if (yearRow.eof()) line(QStringLiteral("Company profile [YEAR] : ") + y);
        yearRow.close();
        // Built anew for each year, and with it the steps object and its caches. It is declared
        // before steps, which keeps a reference to it and is therefore destroyed first.
        StatutorySteps cpf(db, y + QStringLiteral("01"), QStringLiteral("C"));
        CpfAdjustmentSteps steps(db, cpf);
        const QStringList employees = CpfAdjustmentEmployees(db, y, o.userId, o.employeeCondition);
        // The adjustment of a year is a run of its own: cycle C of the year.
        RunContext yearRun = RunContext::forRun(setup, y + QStringLiteral("12"), QStringLiteral("C"), QString(), false);
        yearRun.choices.RunYear = year;
        progress.start(int(employees.size()), QStringLiteral("CPF Adjustment ") + y);
        for (const QString& code : employees) {
            if (!progress.step()) {
                // Leaves the employee loop only; the flag then ends the year loop, and
                // progress.end() still runs in between.
                result.cancelled = true;
                break;
            }
            employeeRow.bind(QStringLiteral("E"), code);
            employeeRow.open();
            const QString fundClass = employeeRow.text(QStringLiteral("FUND_LEVY"));
            const QDate prDate = employeeRow.date(QStringLiteral("PR_APPROVE_DATE"));
            const QDate dob = employeeRow.date(QStringLiteral("DOB"));
            const QString stopIndicator = employeeRow.text(QStringLiteral("STOP_IND"));
            employeeRow.close();
            if (!cpfAdjPrClass(fundClass) && !prDate.isValid()) continue;

            // A new object for each employee, so no wage, category or window carries over from the
            // one before.
            EmployeePay pay(db, setup);
            pay.logSink = &log;
            pay.attachRun(yearRun);
            pay.load().key.EmpCode = code;
            pay.load().key.RunCode = QStringLiteral("C");
            pay.cpf.FundClass = fundClass;
            pay.load().employee.TerminationCode = QStringLiteral("N");
            // December stands in for the whole year here, since YearReachedOwAwLimit looks only at
            // the year part. The month loop sets the real period afterwards.
            pay.load().key.Period = y + QStringLiteral("12");
            if (o.skipAtCeiling && steps.YearReachedOwAwLimit(pay.key)) continue;
            pay.employeeCalendar = payrules::EmployeeCalendar(rows.calendar(EmployeeWindow(), code, QDate(year, 1, 1), QDate(year, 12, 31)));
            pay.careerInputs = payrules::CareerInputs();
            pay.careerInputs.rows = rows.careerRows(EmployeeWindow(), code);

            for (int month = 1; month <= 12; ++month) {
                const QString p = cpfAdjMonth(year, month);
                // Months before the approval month are skipped, the approval month itself is not:
                // with approval on 15 May 2023, 202304 is passed over and 202305 is processed,
                // prorated by AdjustmentPayGroupDates.
                if (prDate.isValid() && prDate.toString(QStringLiteral("yyyyMM")) > p) continue;
                pay.load().key.Period = p;
                // The same pay object serves all twelve months, so the results of the month before
                // are cleared first.
                pay.cpf.EmployeeCpf = pay.cpf.EmployerCpf = pay.cpf.ActualAwPaid = Money();
                pay.cpf.CpfOrdinaryWage = pay.cpf.CpfAdditionalWage = pay.cpf.CpfTotalWage = Money();
                EnsureCycleRow(db, p, QStringLiteral("C"), QStringLiteral("APPEND"));

                steps.ComputeAdjustmentAwCeiling(pay.key, pay.cpf, pay.otherCycles);
                // The ceiling step has left another month's wages in these fields, and
                // CollectStoredWages adds to whatever it finds. Without this reset the period
                // would carry December's wages as well as its own.
                pay.cpf.CpfOrdinaryWage = pay.cpf.CpfAdditionalWage = pay.cpf.CpfTotalWage = Money();
                steps.CollectStoredWages(pay.key, pay.cpf);

                CpfAdjustmentPeriod v;
                recorded.bind(QStringLiteral("E"), code).bind(QStringLiteral("P"), p);
                recorded.open();
                // A SUM without GROUP BY returns one row even when nothing matches, so a period
                // without year-to-date rows still comes through here.
                if (!recorded.eof()) {
                    v.storedOw = recorded.money(QStringLiteral("CPFOWWAGE"));
                    v.storedAw = recorded.money(QStringLiteral("CPFAWWAGE"));
                    v.storedEmployerCpf = recorded.money(QStringLiteral("EMPLOYERCPF"));
                    v.storedEmployeeCpf = recorded.money(QStringLiteral("EMPLOYEECPF"));
                    v.storedActualAwPaid = recorded.money(QStringLiteral("ACTUAL_AW_PAID"));
                }
                recorded.close();

                // Set before the next call, which overwrites it only when it prorates and
                // otherwise leaves it as it stands.
                v.collectedOw = pay.cpf.CpfOrdinaryWage;
                steps.AdjustmentPayGroupDates(pay, pay.load(), pay.cpf, v);
                // The additional wage is taken as collected; only the ordinary wage is prorated.
                v.collectedAw = pay.cpf.CpfAdditionalWage;
                // The salary in force at the month's end: the ceilings that
                // project the months to come read it.
                {
                    // Needs the run window that AdjustmentPayGroupDates has just filled in, so the
                    // two cannot change places.
                    payrules::PayRuleContext sc = pay.ruleContext();
                    sc.period = p;
                    sc.runCode = QStringLiteral("C");
                    sc.runStartDate = pay.window.RunStartDate;
                    sc.runMidDate = pay.window.RunMidDate;
                    sc.runEndDate = pay.window.RunEndDate;
                    sc.employee.stopIndicator = stopIndicator;
                    payrules::CareerState state;
                    pay.load().career.MonthSalary = payrules::GetCareerSalaryAsAt(sc, pay.careerInputs, state, QStringLiteral("NEW"));
                }
                // A period without wages gets neither a work row nor a record. The test comes
                // after the proration, so it sees the prorated ordinary wage.
                if (v.collectedOw.isZero() && v.collectedAw.isZero()) continue;

                pay.cpf.AgeYears = payrules::YearsToPeriod(p, dob);
                // AdjustmentCpfCategory sets the band for the PR classes only, so a value from the
                // month before has to be cleared here.
                pay.cpf.CpfBand = 0;
                line(QStringLiteral("Employee Code [") + code + QStringLiteral("] Period :") + p);
                steps.AdjustmentCpfCategory(pay.key, pay.cpf);
                // No rate row for the category and age: nothing to set
                // against the recorded CPF, so no differences.
                const bool computed = steps.RecomputeCpfForAdjustment(pay, pay.in(), pay.cpf, pay.funds, pay.otherCycles,
                                                                       pay.cpf.CpfCategory, v);
                if (!computed) {
                    // The work row is still written for such a period: it shows zero as the
                    // recomputed CPF, the collected wages as the CPF wage, and no differences.
                    pay.cpf.EmployeeCpf = pay.cpf.EmployerCpf = Money();
                    pay.cpf.CpfTotalWage = v.collectedOw + v.collectedAw;
                    line(QStringLiteral("Employee Code [") + code + QStringLiteral("] Period :") + p
                         + QStringLiteral(" no CPF rate for category ") + pay.cpf.CpfCategory + QStringLiteral("; no adjustment."));
                }
                // Copied now because WriteAdjustmentRecords clears v.awToRecord once it has
                // written.
                const Money awHanded = computed ? v.awToRecord : Money();
                const Money employerDiff = computed ? v.employerDifference : Money();
                const Money employeeDiff = computed ? v.employeeDifference : Money();
                insertWork.bind(QStringLiteral("U"), o.userId).bind(QStringLiteral("E"), code).bind(QStringLiteral("P"), p);
                // The report shows this text as it stands, for example "PR Age 45.50Prd : 202305".
                insertWork.bind(QStringLiteral("D"), fundClass + QStringLiteral(" Age ") + pay.cpf.AgeYears.toString(2)
                                                         + QStringLiteral("Prd : ") + p);
                // The month columns hold no months; they are reused for amounts. JAN to MAR are
                // the employer's stored CPF, recomputed CPF and difference, APR to JUN the same
                // for the employee. JUL is the CPF wage, AUG the collected wages, SEP the change
                // in AW paid, and OCT and NOV the collected OW and AW.
                insertWork.bind(QStringLiteral("JAN"), v.storedEmployerCpf).bind(QStringLiteral("FEB"), pay.cpf.EmployerCpf);
                insertWork.bind(QStringLiteral("MAR"), employerDiff).bind(QStringLiteral("APR"), v.storedEmployeeCpf);
                insertWork.bind(QStringLiteral("MAY"), pay.cpf.EmployeeCpf).bind(QStringLiteral("JUN"), employeeDiff);
                insertWork.bind(QStringLiteral("JUL"), pay.cpf.CpfTotalWage).bind(QStringLiteral("AUG"), v.collectedOw + v.collectedAw);
                // Mirrors what goes into ACTUAL_AW_PAID: 2,000 collected against 1,500 stored
                // shows 500, and a period that charged no AW shows zero.
                insertWork.bind(QStringLiteral("SEP"), awHanded.isZero() ? Money() : v.collectedAw - v.storedActualAwPaid);
                insertWork.bind(QStringLiteral("OCT"), v.collectedOw).bind(QStringLiteral("NOV"), v.collectedAw);
                insertWork.exec();
                ++result.workRows;

                // With transfer off the run only fills the report. A period without a rate is
                // never recorded, since it has no differences to write.
                if (!o.transfer || !computed) continue;
                // The lock is tested after the work row is inserted, so a locked period still
                // shows its differences in the report.
                if (cpfAdjPeriodLocked(lockPeriod, p)) {
                    line(QStringLiteral("Employee Code [") + code + QStringLiteral(" ] - Period ") + p
                         + QStringLiteral(" is locked; the CPF adjustment is not recorded."));
                    continue;
                }
                // Header and year-to-date row are committed together. When the steps refuse the
                // period nothing has been written, so the commit is empty and the period is not
                // counted as recorded.
                db::Transaction t(db);
                if (steps.WriteAdjustmentRecords(*pay.ruleLog(), pay.key, pay.cpf, v)) ++result.recorded;
                t.commit();
            }
        }
        progress.end();
    }
    line(QStringLiteral("- Completed -"));
    return result;
}

// Clears whole years, January of the first to December of the last, in a single transaction for
// all the employees: a failure part-way is not committed for any of them. Locked periods are
// reported, not treated as errors.
CpfAdjustmentClearResult ClearCpfAdjustmentRecords(db::Database& db, const QString& startYear, const QString& endYear,
                                                   const QStringList& employees)
{
    CpfAdjustmentClearResult result;
    const QString lockPeriod = cpfAdjLockPeriod(db);
    const QString from = startYear + QStringLiteral("01"), to = endYear + QStringLiteral("12");
    db::Query headers(db, QStringLiteral("SELECT PERIOD, ISLOCK FROM P_HTRX WHERE EMPCODE = :E AND CYCLE = 'C' "
                                         "AND PERIOD >= :P1 AND PERIOD <= :P2 AND CPFADJ = :M ORDER BY PERIOD"));
    static const char* const detailTables[] = {"P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD"};
    db::Transaction t(db);
    for (const QString& e : employees) {
        headers.bind(QStringLiteral("E"), e).bind(QStringLiteral("P1"), from).bind(QStringLiteral("P2"), to).bind(QStringLiteral("M"), true);
        // The periods are gathered first and deleted after the query is closed, so no row is
        // removed from P_HTRX while it is still being read.
        QStringList periods;
        for (headers.open(); !headers.eof(); headers.next()) {
            const QString p = headers.text(QStringLiteral("PERIOD"));
            // Either lock is enough, the record's own or the company's period lock. The entry has
            // the form "code period", such as "E1 202305", and the year-to-date pass below
            // searches for exactly that text.
            if (headers.boolean(QStringLiteral("ISLOCK")) || cpfAdjPeriodLocked(lockPeriod, p)) result.locked.append(e + QLatin1Char(' ') + p);
            else periods.append(p);
        }
        headers.close();
        for (const QString& p : periods) {
            // Detail rows go before their header, and a table that the database does not have is
            // skipped instead of failing the whole transaction.
            for (const char* table : detailTables)
                if (db.tableExists(QString::fromLatin1(table)))
                    db::Query::run(db, QStringLiteral("DELETE FROM ") + QString::fromLatin1(table)
                                           + QStringLiteral(" WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'"),
                                   {{QStringLiteral("E"), e}, {QStringLiteral("P"), p}});
            db::Query::run(db, QStringLiteral("DELETE FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'"),
                           {{QStringLiteral("E"), e}, {QStringLiteral("P"), p}});
            // Counts headers only; the year-to-date rows removed below do not add to it.
            ++result.headers;
        }
        // The adjustment's year-to-date rows, also one left without its header.
        db::Query ytd(db, QStringLiteral("SELECT PERIOD FROM YTDEMPL WHERE EMPCODE = :E AND CYCLE = 'C' AND PERIOD >= :P1 "
                                         "AND PERIOD <= :P2 AND CPFADJ = :M"));
        ytd.bind(QStringLiteral("E"), e).bind(QStringLiteral("P1"), from).bind(QStringLiteral("P2"), to).bind(QStringLiteral("M"), true);
        QStringList ytdPeriods;
        for (ytd.open(); !ytd.eof(); ytd.next()) ytdPeriods.append(ytd.text(QStringLiteral("PERIOD")));
        ytd.close();
        for (const QString& p : ytdPeriods) {
            // A locked header protects its year-to-date row as well. The period lock is tested
            // again because a row without a header never reached the locked list.
            if (result.locked.contains(e + QLatin1Char(' ') + p) || cpfAdjPeriodLocked(lockPeriod, p)) continue;
            db::Query::run(db, QStringLiteral("DELETE FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C' AND CPFADJ = :M"),
                           {{QStringLiteral("E"), e}, {QStringLiteral("P"), p}, {QStringLiteral("M"), true}});
        }
    }
    t.commit();
    return result;
}

// The query comes back open on its first row and belongs to the caller; the database must outlive
// it. Sorting by code after name keeps two employees of the same name apart, and ALW_CODE, which
// holds the period, puts each one's rows in date order. Work rows whose employee no longer exists
// drop out through the join.
std::unique_ptr<db::Query> CpfAdjustmentReportRows(db::Database& db, const QString& userId)
{
    auto q = std::make_unique<db::Query>(db, QStringLiteral(
        "SELECT P_HIST1.EMPCODE, EMPLOYEE.EMP_NAME, EMPLOYEE.NEW_IC, P_HIST1.ALW_CODE, P_HIST1.ALW_DESC, P_HIST1.JAN, "
        "P_HIST1.FEB, P_HIST1.MAR, P_HIST1.APR, P_HIST1.MAY, P_HIST1.JUN, P_HIST1.JUL, P_HIST1.AUG, P_HIST1.SEP, "
        "P_HIST1.OCT, P_HIST1.NOV FROM P_HIST1 P_HIST1, EMPLOYEE EMPLOYEE WHERE P_HIST1.EMPCODE = EMPLOYEE.EMP_NO "
        "AND P_HIST1.USERID = :U ORDER BY EMPLOYEE.EMP_NAME, P_HIST1.EMPCODE, P_HIST1.ALW_CODE"));
    q->bind(QStringLiteral("U"), userId);
    q->open();
    return q;
}

} // namespace velto::payrun
