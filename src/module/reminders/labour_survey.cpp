/*
 * Counts a user's employees into the sections of a labour market survey and reads the results back
 * for the return. LabourSurvey::collect() loads the code tables, leave bands and period sums once,
 * lets a SurveyCollector sort each employee into in-memory WorkRows, and writes these to P_HIST3
 * and the faults to ERRORLOG in one transaction. Both tables are keyed by user, and each run first
 * deletes that user's rows. SurveyFigures::read() and SurveyErrorTexts() then read what the run
 * left, so they need a collect() before them. AnnexAList() and SurveyCheckingList() query the
 * employee tables directly and do not depend on a run.
 */
#include "module/reminders/labour_survey.h"

#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "module/module_request.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QLocale>
#include <QMap>
#include <cmath>

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

QString monthName(QDate d)
{
    // Month names of the return are English whatever the desktop's locale.
    return QLocale(QLocale::English).monthName(d.month()).toUpper();
}

// Turns a column name held in the code table into an index: "COL_VAL3" gives 2. An empty or
// unknown name gives -1, which the callers must test before they index a row.
int columnIndex(const QString& column)
{
    static const QStringList names{L("COL_VAL1"), L("COL_VAL2"), L("COL_VAL3"), L("COL_VAL4"), L("COL_VAL5")};
    return int(names.indexOf(column));
}

// The classification fields of one code. Their meaning depends on the category: for an occupation
// apyMsg names the count column, n2 the rank level and n3 the occupation group; for an education
// code n1 names the column.
struct CodeRow {
    QString apyMsg, n1, n2, n3;
};
using CodeMap = QHash<QString, CodeRow>;

QHash<QString, CodeMap> readCodes(db::Database& db)
{
    // Keyed by category, then by code. The classification fields are trimmed, so a field of blanks
    // counts as empty in the later isEmpty() tests; the codes themselves are kept as read and must
    // match the employee's text exactly.
    QHash<QString, CodeMap> out;
    db::Query q(db, L("SELECT CATEGORY, CODE, APY_MSG, N1CLAIM, N2CLAIM, N3CLAIM FROM CODE "
                      "WHERE CATEGORY IN ('OCU', 'TER', 'TEN', 'GR#', 'EDU')"));
    for (q.open(); !q.eof(); q.next())
        out[q.value(L("CATEGORY")).asString()].insert(
            q.value(L("CODE")).asString(),
            {q.value(L("APY_MSG")).asString().trimmed(), q.value(L("N1CLAIM")).asString().trimmed(),
             q.value(L("N2CLAIM")).asString().trimmed(), q.value(L("N3CLAIM")).asString().trimmed()});
    return out;
}

// One band of service years, from and to both inclusive, with the leave days it grants. A to of 0
// marks a band without an upper end.
struct AllocateRow {
    double from = 0, to = 0, entitlement = 0;
};
using AllocateMap = QHash<QString, QList<AllocateRow>>;

// Without onlyCode the bands of every scheme are read. The order by ID and RID within a code
// matters, because entitlementOf() takes the first closed band that fits and the last open one.
AllocateMap readAllocate(db::Database& db, const QString* onlyCode = nullptr)
{
    AllocateMap out;
    db::Query q(db);
    if (onlyCode) {
        q.setSql(L("SELECT CODE, [FROM], [TO], ENTILEMENT FROM ALLOCATE WHERE CODE = :C ORDER BY ID, RID"));
        q.bind(L("C"), *onlyCode);
    } else {
        q.setSql(L("SELECT CODE, [FROM], [TO], ENTILEMENT FROM ALLOCATE ORDER BY CODE, ID, RID"));
    }
    for (q.open(); !q.eof(); q.next())
        out[q.value(L("CODE")).asString()].append(
            {q.value(L("FROM")).asDouble(), q.value(L("TO")).asDouble(), q.value(L("ENTILEMENT")).asDouble()});
    return out;
}

// Returns the leave days for the years served, or 0 if there is no leave year, a date is missing
// or no band fits.
double entitlementOf(const QList<AllocateRow>& rows, QDate hired, const SurveyLeaveYear& leaveYear)
{
    if (!leaveYear.found || !leaveYear.end.isValid() || !hired.isValid())
        return 0;
    // Completed years of service at the end of the leave year.
    const double quotient = std::round(double(hired.daysTo(leaveYear.end)) / 365.25 * 10000.0) / 10000.0;
    // Part years are dropped after rounding to four places: 1461 days give 4.0000 and count as 4
    // years, while 1460 days give 3.9973 and count as 3.
    const double years = std::trunc(quotient);
    double result = 0;
    // With bands 3 to 0 granting 14 days and 5 to 9 granting 18, six years return 18 from the
    // closed band. Twelve years fit no closed band and return the 14 remembered from the open one.
    for (const AllocateRow& r : rows) {
        if (r.from <= years && years <= r.to)
            return r.entitlement;
        // An open-ended band holds unless a later band names the years.
        if (r.from <= years && r.to == 0)
            result = r.entitlement;
    }
    return result;
}

// The leave year's category decides which employee field names the scheme: leave scheme, category
// or, for anything else, job grade. The result is the key into the ALLOCATE bands, so it must be
// taken with the same leave year that entitlementOf() gets.
QString schemeCodeOf(const db::Record& e, const SurveyLeaveYear& leaveYear)
{
    if (leaveYear.category == QLatin1String("L"))
        return e.value(L("LEAVE_SCHEME")).asString();
    if (leaveYear.category == QLatin1String("C"))
        return e.value(L("CATEGORY_CODE")).asString();
    return e.value(L("JOB_GRADE_CODE")).asString();
}

enum class Residency { Citizen, Pr, Foreigner };

// Residency depends on the date asked for. A PR approved on 15 April is a Foreigner on 31 March
// and a Pr on 30 June; a PR without an approval date counts as Pr throughout. Any other levy code
// falls to Foreigner.
Residency residencyAt(const QString& fundLevy, QDate prApproved, QDate d)
{
    if (fundLevy == QLatin1String("CLASS1"))
        return Residency::Citizen;
    if ((fundLevy == QLatin1String("PR") || fundLevy == QLatin1String("PR_ER")) &&
        (!prApproved.isValid() || prApproved <= d))
        return Residency::Pr;
    return Residency::Foreigner;
}

// The two forms write different class codes into CAT_CODE or the section name, so the first form
// must use classF1() and the second classF2().
QString classF1(Residency r)
{
    return r == Residency::Citizen ? L("L") : r == Residency::Pr ? L("P") : L("F");
}
QString classF2(Residency r)
{
    return r == Residency::Citizen ? L("SG") : r == Residency::Pr ? L("PR") : L("FR");
}

// The work rows of one run, added to in memory and written once at the end
// of the run (inside its transaction).
class WorkRows {
public:
    using Values = std::array<Money, 5>;

    // Finds or creates the row, with the three key parts joined by "|" as write() later splits
    // them. A row exists from its first access on, even if no column of it is ever increased.
    Values& row(const QString& section, const QString& cat = QString(), const QString& sub = QString())
    {
        return rows_[section + QLatin1Char('|') + cat + QLatin1Char('|') + sub];
    }
    // Recomputes the fifth column from the other four and overwrites what it held. It must not be
    // used on rows whose fifth column carries a count of its own.
    static void sumFirstFour(Values& v) { v[4] = v[0] + v[1] + v[2] + v[3]; }

    // A residency row and the section's total row; withSum: COL_VAL5 is the
    // sum of the four occupation columns.
    void addResidency(const QString& section, const QString& cls, const QString& column, bool withSum = true)
    {
        // An unknown column still creates both rows but increases nothing. A citizen of the first
        // form in "COL_VAL2" adds 1 to the second and fifth columns of row "L" and of row "T".
        const int c = columnIndex(column);
        for (const QString& k : {cls, L("T")}) {
            Values& v = row(section, k);
            if (c >= 0)
                v[c] += Money::fromUnits(1);
            if (withSum)
                sumFirstFour(v);
        }
    }
    // Like addResidency(), but for one category code and without a total row.
    void addCategory(const QString& section, const QString& code, const QString& column)
    {
        Values& v = row(section, code);
        const int c = columnIndex(column);
        if (c >= 0)
            v[c] += Money::fromUnits(1);
        sumFirstFour(v);
    }
    // Works on the section's single row without a category. The amount can be a headcount of 1,
    // hours or days; withSum must be off where the columns are not the four occupations.
    void addSection(const QString& section, const QString& column, Money amount, bool withSum)
    {
        Values& v = row(section);
        const int c = columnIndex(column);
        if (c >= 0)
            v[c] += amount;
        if (withSum)
            sumFirstFour(v);
    }

    void write(db::Database& db, const QString& userId) const
    {
        db::Query q(db, L("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CAT_CODE, CST_CODE, EMP_CODE, ID, COL_VAL1, "
                          "COL_VAL2, COL_VAL3, COL_VAL4, COL_VAL5) VALUES (:U, :D, :C, :S, '', 0, :V1, :V2, :V3, :V4, :V5)"));
        // A key such as "PART4_2|3|" splits into section, category and an empty third part. One
        // prepared insert is bound again for each row, and the caller provides the transaction.
        for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
            const QStringList key = it.key().split(QLatin1Char('|'));
            q.bind(L("U"), userId).bind(L("D"), key.value(0)).bind(L("C"), key.value(1)).bind(L("S"), key.value(2));
            for (int i = 0; i < 5; ++i)
                q.bind(QStringLiteral("V%1").arg(i + 1), it.value()[i]);
            q.exec();
        }
    }

private:
    QMap<QString, Values> rows_;
};

} // namespace

// ---- dates --------------------------------------------------------------

SurveyDates SurveyDefaultDates(int year, const QString& format)
{
    // For 2024 the form "F2" gets 31 March as opening and 30 June as as-at date, hence July to
    // September as period. Any other format gets 31 March as as-at date, April to June as period,
    // and no opening date.
    SurveyDates d;
    if (format == QLatin1String("F2")) {
        d.opening = QDate(year, 3, 31);
        d.asAt = QDate(year, 6, 30);
    } else {
        d.asAt = QDate(year, 3, 31);
    }
    SurveyPeriodFromAsAt(d.asAt, d.periodStart, d.periodEnd);
    return d;
}

// The period starts the day after the as-at date and ends with the second month after its first
// one: 31 March gives 1 April to 30 June. An invalid date leaves both outputs as they were.
void SurveyPeriodFromAsAt(QDate asAt, QDate& periodStart, QDate& periodEnd)
{
    if (!asAt.isValid())
        return;
    periodStart = asAt.addDays(1);
    periodEnd = common::MonthEndDate(common::MonthStartDate(periodStart).addMonths(2));
}

// Gives for instance "LABOUR MARKET SURVEY, APRIL - JUNE 2024". The year is that of the period's
// end.
QString SurveyTitle(QDate periodStart, QDate periodEnd)
{
    return L("LABOUR MARKET SURVEY, ") + monthName(periodStart) + L(" - ") + monthName(periodEnd) + QLatin1Char(' ') +
           QString::number(periodEnd.year());
}

// If several leave years cover the date, the one that starts first is taken. If none does, found
// stays false and entitlementOf() gives 0 days.
SurveyLeaveYear ReadSurveyLeaveYear(db::Database& db, QDate date)
{
    SurveyLeaveYear y;
    db::Query q(db, L("SELECT START_DATE, END_DATE, CATEGORY FROM LEAVESET WHERE START_DATE <= :D AND END_DATE >= :D "
                      "ORDER BY START_DATE, RID"));
    q.bind(L("D"), date);
    q.open();
    if (!q.eof()) {
        y.found = true;
        y.start = q.value(L("START_DATE")).asDate();
        y.end = q.value(L("END_DATE")).asDate();
        y.category = q.value(L("CATEGORY")).asString();
    }
    return y;
}

// 14 days give "3" and 14.5 days give "4". Zero days, which is also what entitlementOf() returns
// when it finds nothing, give "2".
QString LeaveEntitlementCategory(double days)
{
    // The survey's bands close at their upper end ("14 days & below",
    // "15 to 21 days", "over 21 days"), so a part day above a band's end
    // belongs to the next band.
    if (days <= 6)
        return L("2");
    if (days <= 14)
        return L("3");
    if (days <= 21)
        return L("4");
    return L("5");
}

// Returns the index into the arrays of SurveyRun::older, or -1 if a date is missing or the birth
// date lies after the other date.
int OlderWorkerBand(QDate dob, QDate at)
{
    if (!dob.isValid() || !at.isValid() || dob > at)
        return -1;
    const int age = common::DateDiffParts(dob, at).years;
    // Lower ends are inclusive and upper ends exclusive, so age 61 falls in band 3 and age 62 in
    // band 4. Each upper end must equal the next lower end, or some ages would fit no band. The
    // number of bands is repeated in the loop.
    static const int lower[] = {0, 40, 50, 55, 62, 65, 67, 71};
    static const int upper[] = {40, 50, 55, 62, 65, 67, 71, 999};
    for (int i = 0; i < 8; ++i)
        if (age >= lower[i] && age < upper[i])
            return i;
    return -1;
}

// ---- the collection -----------------------------------------------------

LabourSurvey::LabourSurvey(db::Database& db, QString userId, int year) : db_(db), userId_(std::move(userId)), year_(year)
{
}

// Answers for one scheme with its own query, where collect() reads all bands at once. Both end in
// entitlementOf(), so they follow the same rules; an unknown scheme gives 0.
double LabourSurvey::annualLeaveEntitlement(const QString& schemeCode, QDate hired,
                                            const SurveyLeaveYear& leaveYear) const
{
    const AllocateMap rows = readAllocate(db_, &schemeCode);
    return entitlementOf(rows.value(schemeCode), hired, leaveYear);
}

namespace {

// The supporting sums of the period, read once and searched by employee.
struct SurveySupport {
    // These maps are keyed by employee number. A missing key means no records in the period, and
    // addFormOne() then adds nothing for that item.
    QHash<QString, Money> otPay;
    QHash<QString, double> otHours, sickDays, hospDays;
    QHash<QString, Money> hoursPerDay;   // by pay group
};

// The overtime sums cover the last month of the period alone, while the sick and hospital days
// cover the whole period. The sums are not limited to the user's employees; the collector picks
// out those it needs.
SurveySupport readSurveySupport(db::Database& db, const SurveyDates& dates, int year)
{
    SurveySupport out;
    // Year and month are padded with zeros to match PERIOD: a period ending in June 2024 gives
    // "202406".
    const QString month = QStringLiteral("%1%2").arg(dates.periodEnd.year(), 4, 10, QLatin1Char('0'))
                              .arg(dates.periodEnd.month(), 2, 10, QLatin1Char('0'));
    {
        db::Query q(db, L("SELECT EMPCODE, SUM(OTAMT) AS T FROM P_HTRX WHERE PERIOD = :P GROUP BY EMPCODE"));
        q.bind(L("P"), month);
        for (q.open(); !q.eof(); q.next())
            out.otPay.insert(q.value(0).asString(), q.value(1).asMoney());
        q.setSql(L("SELECT EMPCODE, SUM(OTHRS) AS T FROM P_DTRXOT WHERE PERIOD = :P GROUP BY EMPCODE"));
        q.bind(L("P"), month);
        for (q.open(); !q.eof(); q.next())
            out.otHours.insert(q.value(0).asString(), q.value(1).asDouble());
        q.setSql(L("SELECT EMPCODE, LEAVE_CODE, SUM([DAY]) AS T FROM LEAV_TRX WHERE [DATE] >= :S AND [DATE] <= :E "
                   "AND LEAVE_CODE IN ('SICK', 'HOSP') GROUP BY EMPCODE, LEAVE_CODE"));
        q.bind(L("S"), dates.periodStart).bind(L("E"), dates.periodEnd);
        // The query lets through the two codes SICK and HOSP, so whatever is not SICK belongs to
        // the hospital days.
        for (q.open(); !q.eof(); q.next())
            (q.value(1).asString() == QLatin1String("SICK") ? out.sickDays : out.hospDays)
                .insert(q.value(0).asString(), q.value(2).asDouble());
    }
    {
        db::Query q(db, L("SELECT PAY_GROUP, HOURWORK FROM PGRP_HDR WHERE [YEAR] = :Y"));
        q.bind(L("Y"), year);
        for (q.open(); !q.eof(); q.next())
            out.hoursPerDay.insert(q.value(0).asString(), q.value(1).asMoney());
    }
    return out;
}

// One selected employee in the form the collector needs. The scheme is already chosen for the
// leave year, and terminated is empty for those still employed at the period end.
struct SurveyEmployee {
    QString empNo, fundLevy, occupation, reason, payGroup, education, scheme, tenure;
    bool hasEmploymt = false;
    QDate hired, terminated, prApproved, dob;
    double daysPerWeek = 0;
};

QList<SurveyEmployee> readSurveyEmployees(db::Database& db, const QString& userId, bool f2, const SurveyDates& dates,
                                          const SurveyLeaveYear& leaveYear)
{
    // The selection: the employees the user may see, hired by the period
    // end and not gone before the first headcount date. The host's query
    // texts are not pasted into the SQL.
    const QString base = L(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.FUND_LEVY, "
        "EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.OCCUPATION_CODE, EMPLOYEE.REASON_TERMINATE_CODE, EMPLOYEE.PAY_GROUP, "
        "EMPLOYEE.DAY_WORK_PERWEEK, EMPLOYEE.DOB, EMPLOYEE.EDUCATION_C0DE, EMPLOYEE.LEAVE_SCHEME, "
        "EMPLOYEE.CATEGORY_CODE, EMPLOYEE.JOB_GRADE_CODE, EMPLOYMT.TENURE_SERV, EMPLOYMT.EMP_NO AS EMPLOYMT_NO "
        "FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
        "LEFT JOIN EMPLOYMT ON EMPLOYMT.EMP_NO = EMPLOYEE.EMP_NO "
        "WHERE EMPSERV.USERID = :USERID AND EMPLOYEE.HIRED_DATE <= :PE ");
    // The two forms start differently. The second compares with the first day of the opening
    // month, so with an opening date of 31 March someone who left on 10 March is still selected
    // and counted at the opening. The first takes leavers from the day after the as-at date.
    db::Query sel(db, base + (f2 ? L("AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= :D1) ")
                                  : L("AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE > :D1) ")) +
                             L("ORDER BY EMPLOYEE.EMP_NO"));
    sel.bind(L("USERID"), userId).bind(L("PE"), dates.periodEnd)
        .bind(L("D1"), f2 ? common::MonthStartDate(dates.opening) : dates.asAt);
    QList<SurveyEmployee> emps;
    for (sel.open(); !sel.eof(); sel.next()) {
        SurveyEmployee e;
        e.empNo = sel.value(L("EMP_NO")).asString();
        e.fundLevy = sel.value(L("FUND_LEVY")).asString();
        e.occupation = sel.value(L("OCCUPATION_CODE")).asString();
        e.reason = sel.value(L("REASON_TERMINATE_CODE")).asString();
        e.payGroup = sel.value(L("PAY_GROUP")).asString();
        e.education = sel.value(L("EDUCATION_C0DE")).asString();
        e.scheme = schemeCodeOf(sel, leaveYear);
        e.tenure = sel.value(L("TENURE_SERV")).asString();
        // The joined key is null when the employee has no EMPLOYMT row, which an empty TENURE_SERV
        // alone could not tell.
        e.hasEmploymt = !sel.value(L("EMPLOYMT_NO")).isNull();
        e.hired = sel.value(L("HIRED_DATE")).asDate();
        e.terminated = sel.value(L("TERMINATION_DATE")).asDate();
        // A termination after the period end is no termination for the
        // survey.
        if (e.terminated.isValid() && e.terminated > dates.periodEnd)
            e.terminated = QDate();
        e.prApproved = sel.value(L("PR_APPROVE_DATE")).asDate();
        e.dob = sel.value(L("DOB")).asDate();
        e.daysPerWeek = sel.value(L("DAY_WORK_PERWEEK")).asDouble();
        emps.append(e);
    }
    sel.close();
    return emps;
}

// Adds each employee's counts to the work rows and his faults to the error
// log: what every return takes, then the first form's sections or the
// second's.
class SurveyCollector {
public:
    // The code maps are held as members of its own, the rest as references: allocate, support,
    // dates, leaveYear, run, rows and errors must outlive the collector.
    SurveyCollector(const QHash<QString, CodeMap>& codes, const AllocateMap& allocate, const SurveySupport& support,
                    const SurveyDates& dates, const SurveyLeaveYear& leaveYear, SurveyRun& run, WorkRows& rows,
                    QStringList& errors)
        : ocu(codes.value(L("OCU"))), ter(codes.value(L("TER"))), ten(codes.value(L("TEN"))), gr(codes.value(L("GR#"))),
          edu(codes.value(L("EDU"))), allocate(allocate), otPay(support.otPay), otHours(support.otHours),
          sickDays(support.sickDays), hospDays(support.hospDays), hoursPerDay(support.hoursPerDay), dates(dates),
          leaveYear(leaveYear), run(run), rows(rows), errors(errors)
    {
    }

    // Call once per employee. Counts go to the work rows and the older worker arrays of the run,
    // faults to the list of texts; nothing reaches the database from here.
    void add(const SurveyEmployee& e, bool f2);

private:
    // Cuts the text to 255 characters before it is kept for ERRORLOG.
    void log(const QString& text) { errors << text.left(255); }
    void addFormOne(const SurveyEmployee& e, CodeMap::const_iterator occIt, const QString& occColumn, Residency resAsAt,
                    bool employedAtAsAt, const QString& tag);
    void addFormTwo(const SurveyEmployee& e, CodeMap::const_iterator occIt, const QString& occColumn, Residency resAsAt,
                    const QString& tag);

    // These maps are const, so the iterator that add() finds in ocu stays valid and can be
    // compared with ocu.constEnd() in the form methods it is passed to.
    const CodeMap ocu, ter, ten, gr, edu;
    const AllocateMap& allocate;
    const QHash<QString, Money>& otPay;
    const QHash<QString, double>& otHours;
    const QHash<QString, double>& sickDays;
    const QHash<QString, double>& hospDays;
    const QHash<QString, Money>& hoursPerDay;
    const SurveyDates& dates;
    const SurveyLeaveYear& leaveYear;
    SurveyRun& run;
    WorkRows& rows;
    QStringList& errors;
    const QString one = L("COL_VAL1");
};

// A code that cannot be resolved is logged and leaves its column empty, but the employee is still
// processed, since other sections may not need that column.
void SurveyCollector::add(const SurveyEmployee& e, bool f2)
{
    const QString tag = L(" Employee# ") + e.empNo;

    QString occColumn;
    const auto occIt = ocu.constFind(e.occupation);
    if (occIt == ocu.constEnd())
        log(L("Unable to locate Occupation Code : ") + e.occupation + tag);
    else if (occIt->apyMsg.isEmpty())
        log(L("Unable to locate Occupation Classification Code : ") + e.occupation + tag);
    else
        occColumn = occIt->apyMsg;

    // Highest qualification, at the as-at date.
    QString eduLevel;
    const auto eduIt = edu.constFind(e.education);
    if (eduIt == edu.constEnd() || eduIt->n1.isEmpty())
        log(L("Unable to locate EDUCATION_CODE : ") + e.education + tag);
    else
        eduLevel = eduIt->n1;
    // Here the last day itself is compared: someone who left before the as-at date does not count
    // in PARTE, even if he left in the same month.
    const bool employedAtAsAt =
        e.hired <= dates.asAt && (!e.terminated.isValid() || e.terminated >= dates.asAt);
    const Residency resAsAt = residencyAt(e.fundLevy, e.prApproved, dates.asAt);
    // The columns of PARTE are education levels, not occupations, and the fifth can be a level of
    // its own. It must therefore not be replaced by the sum of the other four.
    if (employedAtAsAt)
        rows.addResidency(L("PARTE"), classF1(resAsAt), eduLevel, false);
    if (!f2)
        addFormOne(e, occIt, occColumn, resAsAt, employedAtAsAt, tag);
    else
        addFormTwo(e, occIt, occColumn, resAsAt, tag);
}

// The sections of the first form. Leavers go into the resignation sections of part 1, and those
// still employed at the period end into parts 2 and 4.
void SurveyCollector::addFormOne(const SurveyEmployee& e, CodeMap::const_iterator occIt, const QString& occColumn,
                                 Residency resAsAt, bool employedAtAsAt, const QString& tag)
{
    if (employedAtAsAt)
        rows.addResidency(L("PART1_a"), classF1(resAsAt), occColumn);
    // A new hire is classed by his residency at the as-at date, not at the hire date. A PR
    // approved during the period therefore counts as "F".
    if (e.hired >= dates.periodStart && e.hired <= dates.periodEnd)
        rows.addResidency(L("PART1_b"), classF1(resAsAt), occColumn);

    // Older workers are counted for citizens and PRs only. The rank level M, J or R picks the
    // array and the age band its element.
    if (resAsAt != Residency::Foreigner) {
        const QString level = occIt == ocu.constEnd() ? QString() : occIt->n2;
        const int band = OlderWorkerBand(e.dob, dates.asAt);
        if (level == QLatin1String("M") || level == QLatin1String("J") || level == QLatin1String("R")) {
            // Without a usable birth date the band is -1 and cannot index an array, so the
            // employee is left out of these counts.
            if (band >= 0)
                ++(level == QLatin1String("M")   ? run.older.senior
                   : level == QLatin1String("J") ? run.older.junior
                                                 : run.older.rankAndFile)[size_t(band)];
        } else {
            log(L("Invalid Rank/File code : ") + e.occupation + tag);
        }
    }

    // The result is the part 2 column of the employment status. A missing EMPLOYMT row, an unknown
    // or blank tenure class and "CONTRACT" are all taken as "COL_VAL1".
    const QString status = [&] {
        if (!e.hasEmploymt)
            return one;
        const auto t = ten.constFind(e.tenure);
        if (t == ten.constEnd() || t->apyMsg.isEmpty() || t->apyMsg == QLatin1String("CONTRACT"))
            return one;
        return t->apyMsg;
    }();
    // The third column stands for part-time staff, who are kept out of the pay group and leave
    // entitlement sections below.
    const bool partTime = status == QLatin1String("COL_VAL3");

    if (e.terminated.isValid()) {
        const bool inPeriod = e.terminated >= dates.asAt;
        if (inPeriod)
            rows.addResidency(L("PART1_c"), classF1(resAsAt), occColumn);
        const auto t = ter.constFind(e.reason);
        QString section;
        if (t == ter.constEnd()) {
            log(L("Unable to locate Resignation Code : ") + e.reason + tag);
        } else {
            if (t->apyMsg.isEmpty())
                log(L("Unable to locate Resignation Classification Code : ") + e.reason);
            static const QStringList classes{L("C1"), L("C2"), L("C3"), L("C4"), L("C5"),
                                             L("C6"), L("C7"), L("C8"), L("C9"), L("C10")};
            // The position in the list gives the section: "C3" is index 2 and becomes PART1_c3,
            // "C9" becomes PART1_f and "C10" becomes PART1_g. The order of the list must therefore
            // stay as it is.
            const int n = int(classes.indexOf(t->apyMsg));
            if (n < 0)
                log(L("Unable to locate Resignation Code or invalid mapping code : ") + e.reason + tag);
            else
                section = n < 8 ? QStringLiteral("PART1_c%1").arg(n + 1) : n == 8 ? L("PART1_f") : L("PART1_g");
        }
        // This split comes on top of the PART1_c count above, which takes leavers whatever their
        // reason, even one whose code is unknown.
        if (inPeriod && !section.isEmpty())
            rows.addResidency(section, classF1(resAsAt), occColumn);
    } else {
        // The classification of the pay group becomes the category of the PART4_1 row. An unknown
        // pay group is logged and skips this section alone.
        const auto g = gr.constFind(e.payGroup);
        if (g == gr.constEnd()) {
            log(L("Unable to locate pay group Code : ") + e.payGroup);
        } else if (!partTime) {
            rows.addCategory(L("PART4_1"), g->apyMsg, occColumn);
            if (occColumn.isEmpty())
                log(L("Undefined mapping code. Section : ") + g->apyMsg + L(" Part ") + L("PART4_1"));
        }
        if (!partTime) {
            // The days come from the scheme's bands and the completed years of service, and are
            // then turned into the survey's category: 18 days count under "4".
            const QString category =
                LeaveEntitlementCategory(entitlementOf(allocate.value(e.scheme), e.hired, leaveYear));
            rows.addCategory(L("PART4_2"), category, occColumn);
            if (occColumn.isEmpty())
                log(L("Undefined mapping code. Section : ") + category + L(" Part ") + L("PART4_2"));
        }
        // The sick leave sections have the four occupation columns and no sum, so an occupation
        // mapped to "COL_VAL5" is treated like an unknown one.
        const bool occupationSplit = columnIndex(occColumn) >= 0 && columnIndex(occColumn) < 4;
        // Adds 1 to the section of persons and the days to the section of days. With 2.5 sick days
        // PART4_a1 grows by 1 and PART4_a2 by 2.5. An employee without such leave is passed over
        // before the occupation is tested, so no fault is logged for him.
        auto sick = [&](const QHash<QString, double>& days, const char* count, const char* total) {
            const auto d = days.constFind(e.empNo);
            if (d == days.constEnd())
                return;
            if (!occupationSplit) {
                log(L("Unable to locate Occupation Code : ") + e.occupation + tag);
                return;
            }
            rows.addSection(L(count), occColumn, Money::fromUnits(1), false);
            rows.addSection(L(total), occColumn, Money::fromDouble(*d), false);
        };
        sick(sickDays, "PART4_a1", "PART4_a2");
        sick(hospDays, "PART4_b1", "PART4_b2");

        // Part 2 knows full-time and part-time staff; a status that names another column is logged
        // and adds nothing here.
        if (status != one && !partTime) {
            log(L("Unable to locate Employment_status : ") + status + L(" EMP_NO ") + e.empNo);
        } else {
            // A pay group with no hours, or with no row for the year, is taken as 8 hours a day.
            // At 5.5 days a week that adds 44 hours to PART2_b.
            Money perDay = hoursPerDay.value(e.payGroup);
            if (perDay.isZero())
                perDay = Money::fromUnits(8);
            rows.addSection(L("PART2_b"), status, perDay.mul(e.daysPerWeek, 2), false);
            rows.addSection(L("PART2_a"), status, Money::fromUnits(1), false);
            // Overtime pay above zero decides who counts. Overtime hours of someone without such
            // pay are not added to PART2_d.
            if (otPay.value(e.empNo) > Money()) {
                rows.addSection(L("PART2_c"), status, Money::fromUnits(1), false);
                const auto h = otHours.constFind(e.empNo);
                if (h != otHours.constEnd())
                    rows.addSection(L("PART2_d"), status, Money::fromDouble(*h), false);
            }
        }
    }
}

// The sections of the second form: headcounts at two dates and the redundancy groups of the
// period. Residency is worked out for each date, so one person can be "FR" in PARTa_ and "PR" in
// PARTb_.
void SurveyCollector::addFormTwo(const SurveyEmployee& e, CodeMap::const_iterator occIt, const QString& occColumn,
                                 Residency resAsAt, const QString& tag)
{
    const Residency resOpening = residencyAt(e.fundLevy, e.prApproved, dates.opening);
    const bool leftInPeriod =
        e.terminated.isValid() && e.terminated >= dates.periodStart && e.terminated <= dates.periodEnd;
    // The occupation group is not used in the counts; AnnexAList() shows it for leavers who are
    // citizens or PRs. It is therefore reported missing just for those who left in the period.
    if (occIt != ocu.constEnd() && !occIt->apyMsg.isEmpty() && occIt->n3.isEmpty() &&
        resOpening != Residency::Foreigner && leftInPeriod)
        log(L("Unable to locate Occupation Group Code : ") + e.occupation + tag);

    // Counts once in the class section and once in the total, for instance PARTa_SG and PARTa_T.
    // Here the class is part of the section name, not a category, so the figures are read back
    // with section().
    auto countIn = [&](const QString& prefix, const QString& cls, const QString& total) {
        for (const QString& section : {prefix + cls, prefix + total}) {
            if (occColumn.isEmpty())
                log(L("Undefined mapping code. occuption Section  Part ") + section);
            else
                rows.addSection(section, occColumn, Money::fromUnits(1), true);
        }
    };
    // Whoever worked at all in the month of the date still counts: for 30 June a last day of 3
    // June is in, one of 31 May is out.
    auto employedAt = [&](QDate d) {
        return e.hired <= d && (!e.terminated.isValid() || e.terminated >= common::MonthStartDate(d));
    };
    if (employedAt(dates.opening))
        countIn(L("PARTa_"), classF2(resOpening), L("T"));
    if (employedAt(dates.asAt))
        countIn(L("PARTb_"), classF2(resAsAt), L("T"));

    if (leftInPeriod) {
        const auto t = ter.constFind(e.reason);
        if (t != ter.constEnd()) {
            if (t->apyMsg.isEmpty())
                log(L("Invalid blank Resignation class Code : ") + e.reason + tag);
            // Four resignation classes form the groups A to D, so a citizen leaving under "C5"
            // counts in B_SG and B_TOT. The other classes give an empty text and are not counted.
            static const QHash<QString, QString> redundancy{
                {L("C4"), L("A")}, {L("C5"), L("B")}, {L("C9"), L("C")}, {L("C10"), L("D")}};
            const QString cls = redundancy.value(t->apyMsg);
            if (!cls.isEmpty())
                countIn(cls + QLatin1Char('_'), classF2(resAsAt), L("TOT"));
        }
    }
}

} // namespace

// Runs the whole collection for the user. The deletes, the new work rows and the error texts share
// one transaction, so they take effect together at the commit.
SurveyRun LabourSurvey::collect(const QString& format, const SurveyDates& dates, const SurveyLeaveYear& leaveYear,
                                ui::Progress& progress)
{
    const bool f2 = format == QLatin1String("F2");
    SurveyRun run;
    WorkRows rows;
    QStringList errors;

    db::Transaction tx(db_);
    db::Query::run(db_, L("DELETE FROM P_HIST3 WHERE USERID = :USERID"), {{L("USERID"), userId_}});
    db::Query::run(db_, L("DELETE FROM ERRORLOG WHERE USERID = :USERID"), {{L("USERID"), userId_}});

    const QHash<QString, CodeMap> codes = readCodes(db_);
    const AllocateMap allocate = readAllocate(db_);
    const SurveySupport support = readSurveySupport(db_, dates, year_);
    const QList<SurveyEmployee> emps = readSurveyEmployees(db_, userId_, f2, dates, leaveYear);
    // selected is the size of the selection and processed the number really counted; they differ
    // when the user stops the run.
    run.selected = int(emps.size());
    run.countText = L("TOTAL EMPLOYEE COUNT : ") + QString::number(run.selected) + L(" DATES ") +
                    dates.asAt.toString(L("dd/MM/yyyy")) + L(" DATES2 ") + dates.periodEnd.toString(L("dd/MM/yyyy"));

    // The order of the two dates is tested only in the second form and only if someone was
    // selected. The exception leaves before any employee is counted and before the commit is
    // reached.
    if (f2 && !emps.isEmpty() && dates.asAt < dates.opening)
        throw SurveyDateError(L("(a) Date in Part I(a)") + L(" Date must be less than ") + L("(b) Date in Part I(b)") +
                              L(" Date"));

    SurveyCollector collector(codes, allocate, support, dates, leaveYear, run, rows, errors);
    ui::ProgressScope scope(progress, run.selected, L("Procesiing "));
    for (const SurveyEmployee& e : emps) {
        // A stop ends the loop but not the run: what has been counted so far is still written and
        // committed, and stopped tells the caller that the figures are partial.
        if (!progress.step()) {
            run.stopped = true;
            break;
        }
        collector.add(e, f2);
        ++run.processed;
    }

    rows.write(db_, userId_);
    db::Query logRow(db_, L("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:U, :M)"));
    for (const QString& text : errors)
        logRow.bind(L("U"), userId_).bind(L("M"), text).exec();
    run.errors = int(errors.size());
    tx.commit();
    return run;
}

// ---- reading back -------------------------------------------------------

SurveyFigures SurveyFigures::read(db::Database& db, const QString& userId)
{
    // Each row is stored under "section|category|sub". The first row of a section is stored again
    // under "section||*", which is the key section() asks for.
    SurveyFigures f;
    db::Query q(db, L("SELECT DEPT_CODE, CAT_CODE, CST_CODE, COL_VAL1, COL_VAL2, COL_VAL3, COL_VAL4, COL_VAL5 "
                      "FROM P_HIST3 WHERE USERID = :U ORDER BY DEPT_CODE, CAT_CODE, CST_CODE, EMP_CODE, ID, RID"));
    q.bind(L("U"), userId);
    for (q.open(); !q.eof(); q.next()) {
        const QString section = q.value(0).asString();
        std::array<Money, 5> v;
        for (int i = 0; i < 5; ++i)
            v[size_t(i)] = q.value(3 + i).asMoney();
        const QString key = section + QLatin1Char('|') + q.value(1).asString() + QLatin1Char('|') + q.value(2).asString();
        if (!f.rows_.contains(key))
            f.rows_.insert(key, v);
        // The section figure is the section's first row.
        const QString first = section + L("||*");
        // The query's order decides which row comes first. That row is the section's figure when
        // it has no category, as addSection() writes it; in a section split by class it is merely
        // the class that sorts first.
        if (!f.rows_.contains(first))
            f.rows_.insert(first, v);
    }
    return f;
}

// The residency class is stored in CAT_CODE like any other category, so both look up the same key.
Money SurveyFigures::residency(const QString& section, const QString& cls, int column) const
{
    return category(section, cls, column);
}

// Columns count from 1 here: column 5 of "PART1_a" and "T" reads key "PART1_a|T|" at index 4. A
// column outside 1 to 5 or a row that was never written gives zero, so callers need no test of
// their own.
Money SurveyFigures::category(const QString& section, const QString& code, int column) const
{
    if (column < 1 || column > 5)
        return {};
    const auto it = rows_.constFind(section + QLatin1Char('|') + code + QLatin1Char('|'));
    return it == rows_.constEnd() ? Money() : (*it)[size_t(column - 1)];
}

// For sections without a category. It follows the same rules on columns and missing rows as
// category().
Money SurveyFigures::section(const QString& section, int column) const
{
    if (column < 1 || column > 5)
        return {};
    const auto it = rows_.constFind(section + L("||*"));
    return it == rows_.constEnd() ? Money() : (*it)[size_t(column - 1)];
}

// Takes the company from PAYPARA2 if the request says "COID" and names a code, else from PAYPARA1
// by year. If the row is missing the user is warned and gets an empty company back, so the caller
// must be ready for blank fields.
SurveyCompany ReadSurveyCompany(db::Database& db, const ModuleRequest& request, ui::Prompt& prompt)
{
    SurveyCompany c;
    db::Query q(db);
    const QString code = request.option2.trimmed();
    if (request.companyName == QLatin1String("COID") && !code.isEmpty()) {
        q.setSql(L("SELECT CO_REG, COMPANY FROM PAYPARA2 WHERE CODE = :C"));
        q.bind(L("C"), code);
        q.open();
        if (q.eof()) {
            prompt.warning(L("Undefined Company Code at Company Code Setup [MCO version] :") + code);
            return c;
        }
    } else {
        q.setSql(L("SELECT CO_REG, COMPANY FROM PAYPARA1 WHERE [YEAR] = :Y"));
        q.bind(L("Y"), QString::number(request.year));
        q.open();
        if (q.eof()) {
            prompt.warning(L("DATABASE YEAR NOT DEFINED !"));
            return c;
        }
    }
    c.registrationNo = q.value(L("CO_REG")).asString();
    c.name = q.value(L("COMPANY")).asString();
    return c;
}

QStringList SurveyErrorTexts(db::Database& db, const QString& userId)
{
    // Holds the faults of the user's latest run, since collect() deletes the older ones before it
    // writes.
    QStringList out;
    db::Query q(db, L("SELECT MSG FROM ERRORLOG WHERE USERID = :U ORDER BY RID"));
    q.bind(L("U"), userId);
    for (q.open(); !q.eof(); q.next())
        out << q.value(0).asString();
    return out;
}

// Lists citizens and PRs who left in the period for a reason marked "T". The reason code is joined
// strictly, so a leaver whose reason is not in the code table is missing here; the other codes are
// joined loosely and just leave their field blank.
QList<AnnexAEmployee> AnnexAList(db::Database& db, const QString& userId, const QString& hideWageFlag,
                                 QDate periodStart, QDate periodEnd)
{
    common::SqlFilter f = common::SqlFilter::constant(L(
        "SELECT EMPLOYEE.TERMINATION_DATE, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_LEVY, EMPLOYEE.NEW_IC, EMPLOYEE.SEX, "
        "EMPLOYEE.MOBILE_PHONE, EMPLOYEE.TEL_NO, OCU.N3CLAIM AS OCU_GROUP, EDU.APY_MSG AS EDU_CLASS, "
        "TEN.APY_MSG AS TENURE_CLASS, EMPLOYMT.EMP_NO AS EMPLOYMT_NO "
        "FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
        "JOIN CODE TER ON TER.CATEGORY = 'TER' AND TER.CODE = EMPLOYEE.REASON_TERMINATE_CODE "
        "LEFT JOIN CODE OCU ON OCU.CATEGORY = 'OCU' AND OCU.CODE = EMPLOYEE.OCCUPATION_CODE "
        "LEFT JOIN CODE EDU ON EDU.CATEGORY = 'EDU' AND EDU.CODE = EMPLOYEE.EDUCATION_C0DE "
        "LEFT JOIN EMPLOYMT ON EMPLOYMT.EMP_NO = EMPLOYEE.EMP_NO "
        "LEFT JOIN CODE TEN ON TEN.CATEGORY = 'TEN' AND TEN.CODE = EMPLOYMT.TENURE_SERV "
        "WHERE EMPSERV.USERID = :USERID AND EMPLOYEE.TERMINATION_DATE >= :PS AND EMPLOYEE.TERMINATION_DATE <= :PE "
        "AND TER.N1CLAIM = 'T' AND EMPLOYEE.FUND_LEVY IN ('CLASS1', 'PR', 'PR_ER') "));
    // The user's hide-wage flag "T" as the program writes it; the host's
    // condition text of flag "Q" is not SQL this library may paste.
    f.append(common::HideWageFilter(hideWageFlag));
    // The sort order must be added last, because the hide-wage condition still extends the WHERE
    // clause.
    f.appendText(L(" ORDER BY EMPLOYEE.TERMINATION_DATE, EMPLOYEE.EMP_NO"));
    db::Query q(db);
    f.applyTo(q);
    q.bind(L("USERID"), userId).bind(L("PS"), periodStart).bind(L("PE"), periodEnd);
    QList<AnnexAEmployee> out;
    for (q.open(); !q.eof(); q.next()) {
        AnnexAEmployee a;
        a.terminated = q.value(L("TERMINATION_DATE")).asDate();
        a.name = q.value(L("EMP_NAME")).asString();
        // The query admits the levy codes CLASS1, PR and PR_ER, so whoever is not CLASS1 is a PR.
        // The approval date plays no part here, unlike in residencyAt().
        a.citizenship = q.value(L("FUND_LEVY")).asString() == QLatin1String("CLASS1") ? L("SG Citizen") : L("PR");
        a.nric = q.value(L("NEW_IC")).asString();
        // Without an EMPLOYMT row the type stays blank. With one, any tenure class other than
        // "CONTRACT", even a missing one, gives "Permanent".
        if (!q.value(L("EMPLOYMT_NO")).isNull())
            a.type = q.value(L("TENURE_CLASS")).asString() == QLatin1String("CONTRACT") ? L("Term Contract")
                                                                                       : L("Permanent");
        const QString sex = q.value(L("SEX")).asString();
        // A value other than M or F is passed on as stored.
        a.gender = sex == QLatin1String("M") ? L("Male") : sex == QLatin1String("F") ? L("Female") : sex;
        a.occupationGroup = q.value(L("OCU_GROUP")).asString();
        a.education = q.value(L("EDU_CLASS")).asString();
        const QString mobile = q.value(L("MOBILE_PHONE")).asString();
        // The fixed line stands in when the mobile number is empty or consists of blanks.
        a.telephone = mobile.trimmed().isEmpty() ? q.value(L("TEL_NO")).asString() : mobile;
        out.append(a);
    }
    return out;
}

// Lists the employees with the raw fields that the counts rest on, so that the figures can be
// checked by hand.
QList<SurveyCheckRow> SurveyCheckingList(db::Database& db, const QString& userId, const QString& format,
                                         const SurveyDates& dates)
{
    // Both forms go back to the first of the month here. With an as-at date of 31 March, the first
    // form's list also shows someone who left on 10 March, whom collect() does not select.
    const QDate from = common::MonthStartDate(format == QLatin1String("F2") ? dates.opening : dates.asAt);
    db::Query q(db, L("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.LEAVE_SCHEME, EMPLOYEE.CATEGORY_CODE, EMPLOYEE.JOB_GRADE_CODE, "
                      "EMPSERV.AGE, EMPLOYEE.DAY_WORK_PERWEEK, EMPLOYEE.FUND_LEVY, EMPLOYEE.REASON_TERMINATE_CODE, "
                      "EMPLOYEE.HIRED_DATE, EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.TERMINATION_DATE, "
                      "EMPLOYEE.OCCUPATION_CODE "
                      "FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                      "WHERE EMPSERV.USERID = :USERID AND EMPLOYEE.HIRED_DATE <= :PE "
                      "AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= :D1) "
                      "ORDER BY EMPLOYEE.EMP_NO"));
    q.bind(L("USERID"), userId).bind(L("PE"), dates.periodEnd).bind(L("D1"), from);
    QList<SurveyCheckRow> out;
    for (q.open(); !q.eof(); q.next()) {
        SurveyCheckRow r;
        r.empNo = q.value(L("EMP_NO")).asString();
        r.leaveScheme = q.value(L("LEAVE_SCHEME")).asString();
        r.category = q.value(L("CATEGORY_CODE")).asString();
        r.jobGrade = q.value(L("JOB_GRADE_CODE")).asString();
        r.age = q.value(L("AGE")).asDouble();
        r.daysPerWeek = q.value(L("DAY_WORK_PERWEEK")).asDouble();
        r.fundLevy = q.value(L("FUND_LEVY")).asString();
        r.reason = q.value(L("REASON_TERMINATE_CODE")).asString();
        r.hired = q.value(L("HIRED_DATE")).asDate();
        r.prApproved = q.value(L("PR_APPROVE_DATE")).asDate();
        const QDate t = q.value(L("TERMINATION_DATE")).asDate();
        // A termination after the period end is left blank, as in the collection, so that the list
        // shows the employee as the survey sees him.
        if (t.isValid() && t <= dates.periodEnd)
            r.terminated = t;
        r.occupation = q.value(L("OCCUPATION_CODE")).asString();
        out.append(r);
    }
    return out;
}

} // namespace velto::module
