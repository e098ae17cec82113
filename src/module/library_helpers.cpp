/*
 * Works out small values over "YYYYMM" periods, dates, amounts and texts, and makes a few lookups
 * in the database. The routines keep no changing state between calls; what they need comes in as
 * arguments. PeriodStartDate ties the leave searches together: both compare the first day of the
 * month with the start and end of a row. Routines that answer through an `out` or `name` argument
 * write to it only on a hit, so the caller can put a default there first.
 */
#include "module/library_helpers.h"
#include "common/values/date_routines.h"

#include "common/values/service_length.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::module {

Money FiveCentRemainder(Money amount)
{
    // The cents digit and what lies below it, in ten-thousandths of a unit.
    qint64 f = amount.abs().raw() % 1000;
    // Strictly above 500, so that a cents digit of 5 stays 0.05 instead of becoming 0. 12.37 is
    // held as 123700: the remainder 700 becomes 200, that is 0.02; 12.35 leaves 500, that is 0.05.
    if (f > 500)
        f -= 500;
    // The remainder is taken from the absolute amount and the sign put back here, so -12.37 gives
    // -0.02.
    return Money::fromRaw(amount.isNegative() ? -f : f);
}

QString PeriodText(int year, int month)
{
    // The month is padded to two digits because PeriodStartDate cuts the text by position: 2024
    // and 3 give "202403".
    return QString::number(year) + QString::number(month).rightJustified(2, QLatin1Char('0'));
}

QString PrevPeriodText(int year, int month)
{
    return common::Period(year, month).previous().text();
}

QDate PeriodStartDate(const QString& period)
{
    // Text whose year or month part is no number, or whose month is outside 1 to 12, gives an
    // invalid QDate, not an error.
    return QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
}

Money YearsOfServiceAt(const QString& period, QDate date)
{
    return common::ServiceYearsAtPeriod(period, date);
}

// Counts whole months and takes them as a share of twelve. Hired on 20 March of the login year
// with no end date, the start is month 4, so 13 - 4 = 9 months and 900 / 12 = 75. Hired on 15
// March, it is 10 months: 83.3333, rounded to 83.
Money ProRatedYearPercent(int loginYear, QDate hired, QDate end)
{
    int start = 1;
    if (hired.isValid() && hired.year() == loginYear)
        start = hired.month() + (hired.day() > 15 ? 1 : 0);
    // Both ends of the range count as months worked, hence the + 1; 13 stands for the month after
    // December. A hire after 15 December starts at 13 and so gives 0 months.
    const int months = end.isValid() ? end.month() - start + 1 : 13 - start;
    const qint64 share = loginYear == 2004 ? 50 : 100;
    return common::RoundDec(0, Money::fromUnits(months * share).div(qint64(12), 4));
}

void LeavePeriodOfMonth(const QList<LeavePeriodRow>& rows, const QString& period, QString& out)
{
    const QDate day = PeriodStartDate(period);
    // The first match ends the search, so the order of the rows decides when ranges overlap.
    for (const LeavePeriodRow& r : rows)
        if (r.start <= day && day <= r.end) {
            out = r.period;
            return;
        }
}

void SchemePeriodOfMonth(db::Database& db, const QList<LeavePeriodRow>& rows, const QString& period,
                         const QString& schemeCode, QString& out)
{
    const QString scheme = db::Query::scalar(db, QStringLiteral("SELECT N1CLAIM FROM CODE WHERE CATEGORY = 'LSC' AND CODE = :C"),
                                             {{QStringLiteral("C"), schemeCode}})
                               .asString();
    const QDate day = PeriodStartDate(period);
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const LeavePeriodRow& r = rows.at(i);
        if (r.start <= day && day <= r.end) {
            // Written before the scheme is compared, so that a row of another scheme serves as the
            // fallback. Going upwards, each further match replaces the one before: with three rows
            // holding the day and none of the scheme, the topmost is what remains.
            out = r.period;
            if (r.scheme == scheme)
                return;
        }
    }
}

Money LeaveTakenOfMonth(db::Database& db, const QString& year, const QString& month, const QString& leaveCode,
                        const QString& employee, const QString& mode)
{
    // Two digits, so that "1" also meets the "01" test below and months compare in calendar order
    // as text.
    const QString mm = month.rightJustified(2, QLatin1Char('0'));
    const std::initializer_list<std::pair<QString, db::Value>> key{{QStringLiteral("Y"), year},
                                                                    {QStringLiteral("E"), employee},
                                                                    {QStringLiteral("L"), leaveCode},
                                                                    {QStringLiteral("M"), mm}};
    const db::Value taken = db::Query::scalar(
        db, QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE FIN_PERIOD = :Y AND EMPCODE = :E AND LEAVE_CODE = :L "
                           "AND YEAR = :Y AND MONTH = :M"),
        key);
    // No ledger row, or no figure in it, counts as nothing taken.
    if (taken.isNull())
        return Money();
    Money result = taken.asMoney();
    // January has no earlier month in its year to take off. For later months the nearest earlier
    // row counts, which need not be the month directly before: with 3 in February, no row for
    // March and 5 in April, April gives 2.
    if (mode == QLatin1String("C") && mm != QLatin1String("01")) {
        // The row before in the ledger's order, when it is the same
        // employee's same leave.
        const db::Value before = db::Query::scalar(
            db, QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE FIN_PERIOD = :Y AND EMPCODE = :E AND LEAVE_CODE = :L "
                               "AND (YEAR < :Y OR (YEAR = :Y AND MONTH < :M)) ORDER BY YEAR DESC, MONTH DESC ")
                    + db.dialect().limit(1),
            key);
        if (!before.isNull())
            result -= before.asMoney();
    }
    return result;
}

AnniversaryYear LeaveYearByAnniversary(int cutOffCode, QDate hired, QDate changed, const QString& period, QDate today)
{
    // Numbers the months without a gap, so that they compare across years: December 2023 is 24288
    // and January 2024 is 24289.
    auto idx = [](QDate d) { return d.year() * 12 + d.month(); };
    // The last day of the month plus 330 days: the end of an anniversary year.
    auto yearEnd = [](int y, int m) { return QDate(y, m, 1).addMonths(1).addDays(-1).addDays(330); };
    const int p = period.left(4).toInt() * 12 + period.mid(4, 2).toInt();
    // With cut-off code 50 a change after the 15th counts from the next month: 20 March 2023
    // becomes 1 April 2023, while 15 March stays as it is.
    QDate adjusted = changed;
    if (changed.isValid() && cutOffCode == 50 && changed.day() > 15)
        adjusted = QDate(changed.year(), changed.month(), 1).addMonths(1);
    const int a = adjusted.isValid() ? idx(adjusted) : 0;
    // Strictly before the period: in the month of the adjusted change itself the leave year still
    // runs from the hire month.
    const bool byChange = changed.isValid() && a < p;

    AnniversaryYear out;
    int year = common::LeaveYearForDate(period, false, hired, today).toInt();
    int s = year * 12 + hired.month();
    int d = idx(yearEnd(year, hired.month()));
    if (changed.isValid()) {
        s = changed.year() * 12 + changed.month();
        d = idx(yearEnd(changed.year(), changed.month()));
    }
    if (!byChange) {
        out.month = hired.month();
        out.year = year;
        out.yearText = QString::number(year);
        return out;
    }
    out.month = adjusted.month();
    out.year = common::LeaveYearForDate(period, false, adjusted, today).toInt();
    // The year in which the anniversary year ends. A start in January ends in the same year (31
    // January plus 330 days is in December), a later start in the next one.
    const int y2 = yearEnd(out.year, out.month).year();
    // The window closes by the unadjusted change date. Changed on 20 March 2023 with code 50, the
    // window runs from April 2023 to February 2024, since 31 March 2023 plus 330 days is 24
    // February 2024. With a leave year of 2023 the text is then "3024".
    const bool firstYearAfterChange = a <= p && p <= d && s <= a && a <= d;
    out.yearText = QString::number(firstYearAfterChange ? y2 + 1000 : y2);
    return out;
}

QString JulianDateText(const QString& dateText, const QString& dateFormat)
{
    const QString pattern = dateFormat == QLatin1String("MM/DD/CCYY") ? QStringLiteral("MM/dd/yyyy")
                                                                       : QStringLiteral("dd/MM/yyyy");
    const QDate d = QDate::fromString(dateText.trimmed(), pattern);
    if (!d.isValid())
        return {};
    // Only the day is padded: 1 February 2024 gives "124032", but 31 December 1999 gives the
    // shorter "99365".
    return QString::number(d.year() - 1900) + QString::number(d.dayOfYear()).rightJustified(3, QLatin1Char('0'));
}

// Goes by single UTF-16 units and ASCII ranges, so accented letters, quotes and tabs are dropped,
// not replaced: "Café's.doc" becomes "Cafs.doc".
QString KeepPrintableChars(const QString& text)
{
    // The backslash stays: the text is often a file name with its folders.
    static const QString kept = QStringLiteral("-\\_:/.,!@#$%^&*()[] ");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || kept.contains(c))
            out += c;
    }
    return out;
}

QString RightText(const QString& text, int n)
{
    // Needed for a negative n, for which QString::right would return the whole text.
    if (n <= 0 || text.isEmpty())
        return {};
    return text.right(n);
}

QString DateRangeText(const QString& text, const QString& dateFormat)
{
    return dateFormat == QLatin1String("DD-DD MMM YYYY") ? text : QString();
}

QString HideWageClause(const QString& flag, const QString& queryClause)
{
    // The clause begins with "and", so it has to follow a condition in the caller's WHERE.
    if (flag == QLatin1String("T"))
        // Bracketed, so that the column is named as each engine stores it.
        return QStringLiteral("and EMPLOYEE.[HIDE_WAGE] <> 'T'");
    if (flag == QLatin1String("Q"))
        return queryClause;
    return {};
}

bool RunSqlOrShowError(db::Query& query, const QString& sql, bool open, ui::Prompt& prompt)
{
    // The SQL text is set inside the try as well, so that a failure there is reported the same
    // way. After a successful open the query stays open for the caller to read.
    try {
        query.setSql(sql);
        if (open)
            query.open();
        else
            query.exec();
        return true;
    } catch (const std::exception& e) {
        query.close();
        prompt.error(QString::fromUtf8(e.what()));
        return false;
    }
}

void BuildEmployeeQuery(db::Query& query, const QString& userId)
{
    // The inner join leaves out employees without an EMPSERV row. EMP_NO is in both tables and
    // must stay qualified.
    query.setSql(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO, COST_CENTRE_CODE, IS_SEMI_MTH, IS_CHG_FUND, TERMINATION_DATE, "
        "HIDE_WAGE, PAY_TYPE, PR_APPROVE_DATE, PAY_GROUP, HIRED_DATE, FUND_LEVY, TERMINATION_STATUS, FWL_TO_PR_DATE, "
        "DAY_WORK_PERWEEK, HRS_WORK_PERYEAR, SURNAME, EMP_ALIAS, DOB, RACE_CODE, RFUND_CODE1, RFUND_CODE2, "
        "DAYRATE_FMLR_CODE, NPLRATE_FMLR_CODE, REASON_TERMINATE_CODE, BASE_WAGE, MID_MTH_PERCENT, MID_MTH_AMT, "
        "INCREMENT, TOT_WAGES, BONUS_FACTOR, SOCSO_CLASS, SERVICE_POINT, POINT_AMT, EMP_PASS_ISSUE_DATE, "
        "EMP_PASS_EXPIRY, SVS_PERIOD, EE_VOLNTRY_FUND, ER_VOLNTRY_FUND, TOTAL_SERVAMT, LAST_PAYMENT_DATE, "
        "SERVICE_CODE, SVS_PERCENT, EMPSERV.EMP_STATUS, DEPARTMENT_CODE, CATEGORY_CODE, JOB_GRADE_CODE, "
        "WIFE_WORK_STATUS, DEPENDENT_CHILD, SEX, MARITAL_STATUS, EMPSERV.LEN_OF_SVS_MTH AS LEN_OF_SVS_MTH_1, "
        "EMPSERV.LEN_OF_SVS_YRS AS LEN_OF_SVS_YRS_1, FWL1TOFWL2, FWLCHGDATE "
        "FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :USERID"));
    query.bind(QStringLiteral("USERID"), userId);
}

void CompanyNameOfYear(db::Database& db, const QString& year, QString& name)
{
    db::Query q(db, QStringLiteral("SELECT COMPANY FROM PAYPARA1 WHERE YEAR = :Y"));
    q.bind(QStringLiteral("Y"), year);
    q.open();
    // A row that is found replaces the name even when its COMPANY is blank.
    if (!q.eof())
        name = q.text(QStringLiteral("COMPANY"));
}

bool GlParamEquals(db::Database& db, const QString& code, const QString& key, const QString& value)
{
    db::Query q(db, QStringLiteral("SELECT PARAMETER FROM GLPARA WHERE CODE = :C AND [KEY] = :K"));
    q.bind(QStringLiteral("C"), code).bind(QStringLiteral("K"), key);
    q.open();
    // A missing row answers false, even when the value asked for is empty. The comparison is
    // case-sensitive.
    return !q.eof() && q.text(QStringLiteral("PARAMETER")) == value;
}

} // namespace velto::module
