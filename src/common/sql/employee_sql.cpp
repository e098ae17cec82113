/*
 * Builds the employee SELECT statements and the clauses that go with them: wage hiding, sort order
 * and code selection. Values that vary, such as user ids, dates and codes, travel as parameters of
 * a `SqlFilter`, while column names come from fixed tables or pass a name check before they are
 * joined into the SQL. `HiddenWageCheck` is the one part that runs a query; it keeps the employee
 * numbers found for one user and answers later questions from them. Wrong input, such as a bad
 * year, sort key or code category, is raised as `InputError`.
 */
#include "common/sql/employee_sql.h"

#include "common/customer_variants.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QDate>

namespace velto::common {

namespace {

// The user restriction: the user id is bound, so an apostrophe in it is
// just a character of the id.
QString esUserRestriction(SqlFilter& f, const QString& userId)
{
    // The parameter is stored in `f`, but the text is only returned. The caller has to add it to
    // the SQL of the same filter, or the parameter has no place in the statement.
    return QStringLiteral("EMPSERV.USERID =") + f.addParam(userId);
}

// Ends each line with a newline, which also separates the words: a line ending in DOB followed by
// one starting with FROM would otherwise run together.
QString esLines(std::initializer_list<const char*> lines)
{
    QString s;
    for (const char* l : lines) {
        s += QLatin1String(l);
        s += QLatin1Char('\n');
    }
    return s;
}

bool esIsPlainName(const QString& s)
{
    return !s.isEmpty() && db::isSafeIdentifier(s);
}

// The session year "YYYY": four ASCII digits, 0002 to 9999 (the cut date
// lies in the year before).
int esPeriodYear(const QString& year)
{
    // The characters are tested one by one because `toInt` alone would accept a sign: "+123" has
    // four characters and converts to 123. The length test comes first, so `at(i)` stays in range.
    bool digits = year.size() == 4;
    for (int i = 0; digits && i < 4; ++i)
        digits = year.at(i) >= QLatin1Char('0') && year.at(i) <= QLatin1Char('9');
    const int y = digits ? year.toInt() : 0;
    // Malformed years arrive here as 0 and are refused along with "0000" and "0001"; for "0001"
    // the cut date would fall in year 0, which `QDate` doesn't have.
    if (y < 2)
        throw velto::InputError(QStringLiteral("Invalid period year \"%1\"").arg(year));
    return y;
}

} // namespace

// Collects what the builders need. The year is stored unchecked; a bad one is raised when
// `BuildEmployeeSql` works out its cut date.
EmployeeSqlContext EmployeeSqlContext::of(const QString& userId, const QString& periodYear, const CustomerProfile& customer)
{
    EmployeeSqlContext c;
    c.userId = userId;
    c.periodYear = periodYear;
    c.datesFromServiceRow = Variants::of(customer).datesFromServiceRow;
    return c;
}

// Puts the statement together in order: the fixed columns, one of three sets of date columns, the
// joins, the user restriction and the cut date. It ends inside the WHERE clause, so a further "and
// ..." condition can be added behind it.
SqlFilter BuildEmployeeSql(const EmployeeSqlContext& ctx, bool originalHireDate)
{
    SqlFilter f;
    f.sql = esLines({
        "SELECT EMPLOYEE.EMP_NAME,EMPLOYEE.EMP_NO,EMPLOYEE.LEAVE_SCHEME,EMPLOYEE.BENEFIT_SCHEME,EMPLOYEE.COMPANY_CODE,",
        "EMPLOYEE.IS_SEMI_MTH,EMPLOYEE.IS_CHG_FUND,EMPLOYEE.CHANGE_DATE,OCCUPATION_CODE,",
        "EMPLOYEE.HIDE_WAGE,EMPLOYEE.NATIONAL_CODE,",
        "EMPLOYEE.PAY_TYPE,EMPLOYEE.PR_APPROVE_DATE,EMPLOYEE.LOCATION_CODE,",
        "EMPLOYEE.PAY_GROUP,EMPLOYEE.DIVISION_CODE,IS_BNK_OLD,",
        "EMPLOYEE.FUND_LEVY,EMPLOYEE.TERMINATION_STATUS,EMPLOYEE.SEX,",
        "EMPLOYEE.FWL_TO_PR_DATE,EMPLOYEE.DAY_WORK_PERWEEK,WP_TYPE,",
        "EMPLOYEE.HRS_WORK_PERYEAR,EMPLOYEE.FUND_INITIAL,",
        "EMPLOYEE.DOB,EMPLOYEE.RACE_CODE,EMPSERV.COST_CENTRE AS COST_CENTRE_CODE,",
        "EMPLOYEE.RFUND_CODE1,EMPLOYEE.RFUND_CODE2,EMPLOYEE.BANK_ID,",
        "EMPLOYEE.DAYRATE_FMLR_CODE,EMPLOYEE.NPLRATE_FMLR_CODE,",
        "EMPLOYEE.REASON_TERMINATE_CODE,EMPLOYEE.IS_CP22A_OLD,",
        "EMPLOYEE.MID_MTH_PERCENT,EMPLOYEE.MID_MTH_AMT,EMPLOYEE.CONFIRM_ON_DATE,",
        "EMPLOYEE.BONUS_FACTOR,EMPLOYEE.SOCSO_CLASS,EMPLOYEE.CLASSIFICATION_CODE,",
        "EMPLOYEE.SERVICE_POINT,EMPLOYEE.POINT_AMT,EMPLOYEE.FUND_CLASS,",
        "EMPLOYEE.EMP_PASS_ISSUE_DATE,EMPLOYEE.EMP_PASS_EXPIRY,VOLNTRY_DESC,MARITAL_STATUS,",
        "EMPLOYEE.SVS_PERIOD,EMPLOYEE.EE_VOLNTRY_FUND,EMPLOYEE.E_PASS,",
        "EMPLOYEE.ER_VOLNTRY_FUND,EMPLOYEE.TOTAL_SERVAMT,EMPLOYEE.CATEGORY,",
        "EMPLOYEE.SECTION_CODE,EMPLOYEE.SERVICE_CODE,EMPLOYEE.SVS_PERCENT,EMPLOYEE.SVS_PERIOD,",
        "EMPSERV.EMP_STATUS,EMPLOYEE.DEPARTMENT_CODE,EMPSERV.OLD_SALARY,EMPSERV.INCREMENT_SALARY,EMPSERV.NEW_SALARY,",
        "EMPLOYEE.CATEGORY_CODE,EMPLOYEE.JOB_GRADE_CODE,EMPLOYEE.WIFE_WORK_STATUS,EMPLOYEE.DEPENDENT_CHILD,",
        "EMPLOYEE.SEX,EMPLOYEE.MARITAL_STATUS,EMPLOYEE.NK_NO,EMPLOYEE.STOP_IND,EMPLOYEE.RENEWAL,EMPLOYEE.EMP_PASS_CANCEL,",
        "EMPLOYEE.IS_SVS_DISPY_YR,EMPSERV.LEN_OF_SVS_MTH AS LEN_OF_SVS_MTH_1,EMPSERV.LEN_OF_SVS_YRS AS LEN_OF_SVS_YRS_1",
        ",EMPLOYEE.CONFIRM_DUE_DATE,EMPLOYEE.FCURR_CODE,EMPLOYEE.LOCAL_CURR_CODE,EMPSERV.GRADE",
        ",EMPLOYEE.STOP_ENDDATE,EMPLOYEE.STOP_STDATE,EMPLOYEE.STOP_IND",
        ",EMPLOYEE.ORIGINAL_HIRED_DATE",
    });
    // All three branches deliver HIRED_DATE, TERMINATION_DATE and LAST_PAYMENT_DATE, so a reader
    // of the result finds the same names in each case. The service-row setting wins over
    // `originalHireDate`. It changes only the selected columns: the cut date below still tests
    // EMPLOYEE.LAST_PAYMENT_DATE.
    if (ctx.datesFromServiceRow)
        f.sql += QStringLiteral(",EMPSERV.START_DATE as HIRED_DATE,EMPSERV.END_DATE AS TERMINATION_DATE,"
                                "EMPSERV.END_DATE AS LAST_PAYMENT_DATE \n");
    else if (originalHireDate)
        f.sql += QStringLiteral(",EMPLOYEE.ORIGINAL_HIRED_DATE as HIRED_DATE,EMPLOYEE.TERMINATION_DATE,"
                                "EMPLOYEE.LAST_PAYMENT_DATE\n");
    else
        f.sql += QStringLiteral(",EMPLOYEE.HIRED_DATE,EMPLOYEE.TERMINATION_DATE,EMPLOYEE.LAST_PAYMENT_DATE\n");
    f.sql += esLines({",FWL1TOFWL2,FWLCHGDATE", ",EMPLOYEE.FUND_AC_NO", ",EMPLOYEE.OLD_LVSCHEME",
                      "FROM EMPLOYEE,EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND "});
    // The user id is added before the cut date, the order in which the two appear in the text.
    f.sql += esUserRestriction(f, ctx.userId) + QLatin1Char('\n');
    // Employees paid last before 1 June of the year before are left out. A
    // year that gives no such date is refused: bound as an empty date it
    // failed on PostgreSQL and let every employee through on SQLite.
    const QDate cut(esPeriodYear(ctx.periodYear) - 1, 6, 1);
    f.sql += QStringLiteral("and (EMPLOYEE.LAST_PAYMENT_DATE IS NULL OR EMPLOYEE.LAST_PAYMENT_DATE >=") +
             f.addParam(cut) + QStringLiteral(")\n");
    return f;
}

// The variant that also joins EMPLOYMT. The join is an inner one without DISTINCT, so an employee
// without an EMPLOYMT row is missing and one with two such rows comes twice. Of the context only
// the user id is used: there is no cut date, and the dates are those of EMPLOYEE.
SqlFilter BuildEmployeeWithEmploymentSql(const EmployeeSqlContext& ctx)
{
    SqlFilter f;
    f.sql = esLines({
        "SELECT EMPLOYEE.EMP_NAME,EMPLOYEE.EMP_NO,EMPLOYEE.LEAVE_SCHEME,EMPLOYEE.BENEFIT_SCHEME,EMPLOYEE.COMPANY_CODE,",
        "EMPLOYEE.IS_SEMI_MTH,EMPLOYEE.IS_CHG_FUND,EMPLOYEE.CHANGE_DATE,EMPLOYEE.BANK_ID,",
        "EMPLOYEE.TERMINATION_DATE,EMPLOYEE.HIDE_WAGE,EMPLOYEE.IS_CP22A_OLD,IS_BNK_OLD,",
        "EMPLOYEE.PAY_TYPE,EMPLOYEE.PR_APPROVE_DATE,EMPLOYEE.CONFIRM_ON_DATE,",
        "EMPLOYEE.PAY_GROUP,EMPLOYEE.HIRED_DATE,EMPLOYEE.FUND_INITIAL,EMPLOYEE.SEX,",
        "EMPLOYEE.FUND_LEVY,EMPLOYEE.TERMINATION_STATUS,EMPLOYEE.DIVISION_CODE,VOLNTRY_DESC,",
        "EMPLOYEE.FWL_TO_PR_DATE,EMPLOYEE.DAY_WORK_PERWEEK,EMPLOYEE.LOCATION_CODE,",
        "EMPLOYEE.HRS_WORK_PERYEAR,",
        "EMPLOYEE.DOB,EMPLOYEE.RACE_CODE,EMPLOYEE.COST_CENTRE_CODE,WP_TYPE,",
        "EMPLOYEE.RFUND_CODE1,EMPLOYEE.RFUND_CODE2,",
        "EMPLOYEE.DAYRATE_FMLR_CODE,EMPLOYEE.NPLRATE_FMLR_CODE,",
        "EMPLOYEE.REASON_TERMINATE_CODE,",
        "EMPLOYEE.MID_MTH_PERCENT,EMPLOYEE.MID_MTH_AMT,EMPLOYEE.STOP_IND,",
        "EMPLOYEE.BONUS_FACTOR,EMPLOYEE.SOCSO_CLASS,EMPLOYEE.CLASSIFICATION_CODE,",
        "EMPLOYEE.SERVICE_POINT,EMPLOYEE.POINT_AMT,EMPLOYEE.FUND_CLASS,",
        "EMPLOYEE.EMP_PASS_ISSUE_DATE,EMPLOYEE.EMP_PASS_EXPIRY,",
        "EMPLOYEE.SVS_PERIOD,EMPLOYEE.EE_VOLNTRY_FUND,EMPLOYEE.BENEFIT_SCHEME,EMPLOYEE.LEAVE_SCHEME,",
        "EMPLOYEE.ER_VOLNTRY_FUND,EMPLOYEE.TOTAL_SERVAMT,EMPLOYEE.CATEGORY,",
        "EMPLOYEE.LAST_PAYMENT_DATE,EMPLOYEE.SERVICE_CODE,EMPLOYEE.SVS_PERCENT,EMPLOYEE.SVS_PERIOD,",
        "EMPLOYEE.FCURR_CODE,EMPLOYEE.LOCAL_CURR_CODE,EMPSERV.EMP_STATUS,EMPLOYEE.DEPARTMENT_CODE,EMPSERV.OLD_SALARY,"
        "EMPSERV.INCREMENT_SALARY,EMPSERV.NEW_SALARY,",
        "EMPLOYEE.CATEGORY_CODE,EMPLOYEE.JOB_GRADE_CODE,EMPLOYEE.WIFE_WORK_STATUS,EMPLOYEE.DEPENDENT_CHILD,",
        "EMPLOYEE.SEX,EMPLOYEE.MARITAL_STATUS,EMPLOYEE.NK_NO,EMPLOYEE.STOP_IND,EMPLOYEE.RENEWAL,EMPLOYEE.EMP_PASS_CANCEL,",
        "EMPSERV.LEN_OF_SVS_MTH AS LEN_OF_SVS_MTH_1,EMPSERV.LEN_OF_SVS_YRS AS LEN_OF_SVS_YRS_1",
        ",EMPLOYEE.STOP_ENDDATE,EMPLOYEE.STOP_STDATE,EMPLOYEE.STOP_IND",
        ",FWL1TOFWL2,FWLCHGDATE",
        "FROM EMPLOYMT ,EMPLOYEE,EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND ",
        "EMPLOYMT.EMP_NO = EMPLOYEE.EMP_NO AND ",
    });
    f.sql += esUserRestriction(f, ctx.userId) + QLatin1Char('\n');
    return f;
}

// Uses just the user id of the context. No payment date limits the rows, so employees who left
// long ago are included, and an invalid period year raises nothing here.
SqlFilter BuildEmployeePasswordSql(const EmployeeSqlContext& ctx)
{
    SqlFilter f;
    f.sql = esLines({"SELECT EMPLOYEE.EMP_NAME,EMPLOYEE.EMP_NO,E_PASS,NEW_IC,EMP_PASS_AC_NO,PASSPORT_NO,DOB",
                     "FROM EMPLOYEE,EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND "});
    f.sql += esUserRestriction(f, ctx.userId) + QLatin1Char('\n');
    return f;
}

// Employees with at least one leave row in the listed mobile states. A row with APRROVED 'Y'
// counts only if CANCEL_FLAG is set; other rows count either way, and NULL needs its own test
// because NULL <> 'Y' is not true in SQL. The GROUP BY repeats the selected columns, so an
// employee with several such rows comes once; a column added to the SELECT belongs in the GROUP BY
// as well. No user restriction applies.
SqlFilter BuildMobileLeaveEmployeeSql()
{
    return SqlFilter::constant(esLines({
        "SELECT EMPLOYEE.EMP_NO,EMPLOYEE.EMP_NAME,EMPLOYEE.LEAVE_SCHEME,OLD_LVSCHEME,",
        "EMPLOYEE.TERMINATION_DATE,EMPLOYEE.HIDE_WAGE,EMPLOYEE.NATIONAL_CODE,",
        "EMPLOYEE.PAY_GROUP,CHANGE_DATE,",
        "EMPLOYEE.FUND_LEVY,EMPLOYEE.TERMINATION_STATUS,EMPLOYEE.SEX,",
        "EMPLOYEE.DOB,PAY_TYPE,IS_SVS_DISPY_YR,",
        "EMPLOYEE.CONFIRM_ON_DATE,",
        "MARITAL_STATUS,COMPANY_CODE,FUND_LEVY,NATIONAL_CODE,",
        "EMPLOYEE.DEPARTMENT_CODE,",
        "EMPLOYEE.CATEGORY_CODE,EMPLOYEE.JOB_GRADE_CODE,",
        "EMPLOYEE.SEX,EMPLOYEE.MARITAL_STATUS,",
        "EMPLOYEE.CONFIRM_DUE_DATE",
        ",EMPLOYEE.HIRED_DATE,LAST_PAYMENT_DATE,IS_SEMI_MTH",
        "FROM EMPLOYEE,EMPLEAVE ",
        "WHERE EMPLOYEE.EMP_NO = EMPLEAVE.EMPCODE AND ZAX_MOBILE_APPROVED IN ('AA','AR','CA','CR') and "
        "((APRROVED='Y' AND CANCEL_FLAG IS NOT NULL ) OR (APRROVED<>'Y' OR APRROVED IS NULL )) ",
        "GROUP BY EMPLOYEE.EMP_NAME,EMPLOYEE.EMP_NO,EMPLOYEE.LEAVE_SCHEME,OLD_LVSCHEME,",
        "EMPLOYEE.TERMINATION_DATE,EMPLOYEE.HIDE_WAGE,EMPLOYEE.NATIONAL_CODE,",
        "EMPLOYEE.PAY_GROUP,CHANGE_DATE,",
        "EMPLOYEE.FUND_LEVY,EMPLOYEE.TERMINATION_STATUS,EMPLOYEE.SEX,",
        "EMPLOYEE.DOB,PAY_TYPE,IS_SVS_DISPY_YR,",
        "EMPLOYEE.CONFIRM_ON_DATE,",
        "MARITAL_STATUS,COMPANY_CODE,FUND_LEVY,NATIONAL_CODE,",
        "EMPLOYEE.DEPARTMENT_CODE,",
        "EMPLOYEE.CATEGORY_CODE,EMPLOYEE.JOB_GRADE_CODE,",
        "EMPLOYEE.SEX,EMPLOYEE.MARITAL_STATUS,",
        "EMPLOYEE.CONFIRM_DUE_DATE,",
        "EMPLOYEE.HIRED_DATE,LAST_PAYMENT_DATE,IS_SEMI_MTH",
    }));
}

// Selects all columns of both tables, so EMP_NO comes twice in the result. The user test closes
// its own bracket and leaves the WHERE clause open for more conditions.
SqlFilter UserEmployeeSql(const QString& userId)
{
    SqlFilter f;
    f.sql = QStringLiteral("SELECT * FROM EMPLOYEE EMPLOYEE , EMPSERV EMPSERV WHERE ( EMPLOYEE.EMP_NO = "
                           "EMPSERV.EMP_NO ) and (EMPSERV.USERID=") +
            f.addParam(userId) + QLatin1Char(')');
    return f;
}

// Gives the clause that leaves hidden employees out of a statement. Mode "T" goes by the
// employee's own flag, mode "Q" by the condition handed in, and another mode adds nothing.
SqlFilter HideWageFilter(const QString& hideWageMode, const SqlFilter& sessionCondition)
{
    if (hideWageMode == QLatin1String("T"))
        // An empty or NULL flag is not "T": such an employee stays in.
        return SqlFilter::constant(QStringLiteral("and (COALESCE(EMPLOYEE.HIDE_WAGE, '') <> 'T' ) "));
    if (hideWageMode == QLatin1String("Q"))
        return sessionCondition;
    return SqlFilter();
}

// Turns a condition into one that keeps exactly the rows it doesn't match. The CASE is there for
// NULL: with SEX = 'F' and an empty SEX, a plain NOT would still be unknown and drop the row,
// whereas the CASE gives 0 and the row stays.
SqlFilter NegatedFilterClause(const SqlFilter& condition)
{
    QString body = condition.sql.trimmed();
    // Drops a leading AND only as a whole word: "AND(X = 1)" loses it, "ANDROID = 1" keeps its
    // name. An "AND" standing alone leaves nothing and is refused as blank.
    if (body.startsWith(QLatin1String("AND"), Qt::CaseInsensitive) &&
        (body.size() == 3 || !body.at(3).isLetterOrNumber()))
        body = body.mid(3).trimmed();
    if (body.isEmpty())
        throw velto::InputError(QStringLiteral("Invalid blank Query profile!"));
    SqlFilter f;
    f.sql = QStringLiteral("AND NOT (CASE WHEN ") + body + QStringLiteral(" THEN 1 ELSE 0 END = 1) ");
    // The body keeps its placeholders, once each and in the same order, so the parameters carry
    // over unchanged.
    f.params = condition.params;
    return f;
}

// Runs no query; the employee numbers are read by the first `WageHiddenFromUser` call that needs
// them.
HiddenWageCheck::HiddenWageCheck(db::Database& db, SqlFilter hideCondition)
    : db_(db), condition_(std::move(hideCondition))
{
}

// Leaves :USERID as a named placeholder, which isn't among the filter's own parameters; whoever
// runs the statement must bind it.
SqlFilter HiddenWageCheck::checkSql() const
{
    SqlFilter f = SqlFilter::constant(QStringLiteral("select EMPLOYEE.EMP_NO FROM EMPLOYEE,EMPSERV WHERE "
                                                     "EMPLOYEE.EMP_NO=EMPSERV.EMP_NO and EMPSERV.USERID =:USERID "));
    f.append(condition_);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO "));
    return f;
}

// Mode "T" is decided by the flag passed in, without the database. Mode "Q" looks the employee up
// in the set of those who match the hide condition for this user. Another mode, or an empty
// employee number in mode "Q", hides nothing.
bool HiddenWageCheck::WageHiddenFromUser(const QString& empNo, const QString& userId, const QString& hideWageMode,
                                         const QString& employeeHideFlag)
{
    if (hideWageMode == QLatin1String("T"))
        return employeeHideFlag == QLatin1String("T");
    if (hideWageMode != QLatin1String("Q") || empNo.isEmpty())
        return false;
    // One query serves all employees of a user. The set is read again when a different user id is
    // asked for, so switching between two users on one object costs a query at each switch.
    if (!loaded_ || loadedFor_ != userId) {
        hidden_.clear();
        db::Query q(db_);
        // The statement is put into the query first, then the user id is bound to the placeholder
        // it contains.
        checkSql().applyTo(q);
        q.bind(QStringLiteral("USERID"), userId);
        for (q.open(); !q.eof(); q.next())
            hidden_.insert(q.text(QStringLiteral("EMP_NO")).trimmed().toUpper());
        loaded_ = true;
        loadedFor_ = userId;
    }
    // Both sides are trimmed and in upper case, so " e01" finds "E01".
    return hidden_.contains(empNo.trimmed().toUpper());
}

namespace {

// One item of a sort list: [TABLE.]COLUMN or [TABLE.]"COLUMN", with an
// optional ASC or DESC. Anything else would be pasted into the SQL as it is.
bool esIsSortItem(const QString& item)
{
    // `simplified` folds runs of spaces, so an item splits cleanly into one or two words. An empty
    // item, as in "A,,B", gives one empty word and fails the name check at the end.
    QStringList words = item.simplified().split(QLatin1Char(' '));
    if (words.size() == 2) {
        const QString dir = words.last().toUpper();
        if (dir != QLatin1String("ASC") && dir != QLatin1String("DESC"))
            return false;
        words.removeLast();
    }
    if (words.size() != 1)
        return false;
    const QString ref = words.first();
    const qsizetype dot = ref.indexOf(QLatin1Char('.'));
    const QString table = dot >= 0 ? ref.left(dot) : QString();
    QString column = dot >= 0 ? ref.mid(dot + 1) : ref;
    if (dot >= 0 && !esIsPlainName(table))
        return false;
    // The quotes come off before the name is checked, so quoting doesn't widen what is allowed. A
    // quoted name with a space in it has already failed as two words.
    if (column.size() >= 2 && column.startsWith(QLatin1Char('"')) && column.endsWith(QLatin1Char('"')))
        column = column.mid(1, column.size() - 2);
    return esIsPlainName(column);
}

// Checks each item of the list, then returns the text as given apart from outer spaces. A blank
// text gives an empty string, which the caller takes as nothing to add.
QString esCheckedTrailing(const QString& trailing)
{
    if (trailing.trimmed().isEmpty())
        return QString();
    for (const QString& item : trailing.split(QLatin1Char(',')))
        if (!esIsSortItem(item))
            throw velto::InputError(QStringLiteral("Invalid sort key : ") + item.trimmed());
    return trailing.trimmed();
}

} // namespace

// Builds the ORDER BY from up to three keys and a trailing list, where "NA" marks an unused key.
// For example, EMPLOYEE. with DEPARTMENT, then NA, then EMPLOYEE. with EMP_NO and no trailing list
// give ORDER BY EMPSERV.DEPARTMENT,EMPLOYEE.EMP_NO.
QString BuildSortOrderClause(const QString& prefix1, const QString& prefix2, const QString& prefix3,
                             const QString& key1, const QString& key2, const QString& key3,
                             const QString& trailing)
{
    const QString na = QStringLiteral("NA");
    // Checked before anything else, because the special case below returns early and uses this
    // text too.
    const QString tail = esCheckedTrailing(trailing);
    // Sorting by name alone ahead of the leave date would mix the rows of two employees with the
    // same name; the employee number in between keeps each one's rows together. The prefixes play
    // no part here.
    if (key1 == na && key2 == na && key3 == QLatin1String("EMP_NAME") &&
        tail.contains(QLatin1String("EMPLEAVE.\"START_DATE\"")))
        return QStringLiteral("ORDER BY EMPLOYEE.EMP_NAME,EMPLOYEE.EMP_NO,") + tail;

    // For these three keys the prefix changes from EMPLOYEE to EMPSERV; other prefixes and keys
    // pass through as they are.
    auto prefixFor = [](QString prefix, const QString& key) {
        if (prefix == QLatin1String("EMPLOYEE.") &&
            (key == QLatin1String("DEPARTMENT") || key == QLatin1String("COST_CENTRE") || key == QLatin1String("COMPANY")))
            prefix = QStringLiteral("EMPSERV.");
        return prefix;
    };
    // A prefix must be empty or a plain name ending in a point. The prefix is tested as it was
    // passed in; what `prefixFor` may put in its place is a fixed text.
    auto check = [](const QString& prefix, const QString& key) {
        const QString table = prefix.endsWith(QLatin1Char('.')) ? prefix.chopped(1) : prefix;
        if (!esIsPlainName(key) || !(prefix.isEmpty() || (prefix.endsWith(QLatin1Char('.')) && esIsPlainName(table))))
            throw velto::InputError(QStringLiteral("Invalid sort key : ") + prefix + key);
    };

    // The items joined by commas: a key left out ("NA") leaves no comma
    // behind, and nothing to sort by gives no clause at all rather than a
    // bare "ORDER BY ".
    QStringList items;
    const QString keys[3] = {key1, key2, key3};
    const QString prefixes[3] = {prefix1, prefix2, prefix3};
    for (int i = 0; i < 3; ++i) {
        if (keys[i] == na)
            continue;
        check(prefixes[i], keys[i]);
        items << prefixFor(prefixes[i], keys[i]) + keys[i];
    }
    if (!tail.isEmpty())
        items << tail;
    if (items.isEmpty())
        return QString();
    return QStringLiteral("ORDER BY ") + items.join(QLatin1Char(','));
}

namespace {

// `column` is the SQL text placed before the IN list; `valueColumn` is the name returned by
// `SelectedCodesValueColumn`.
struct EsCodeCategory {
    const char* category;
    const char* column;
    const char* valueColumn;
};

// Finds the entry by exact, case-sensitive match, or returns null. The table is static, so the
// pointer stays valid. Entries without a table name, such as LEAVE_CODE, rely on the surrounding
// statement to make the column unambiguous.
const EsCodeCategory* esCodeCategory(const QString& category)
{
    static const EsCodeCategory table[] = {
        {"JOB", "EMPSERV.job_grade", "CODE"},
        {"PRO", "EMP_PROS.CODE", "CODE"},
        {"MED", "MEDICAL.MEDICAL_CODE", "CODE"},
        {"DEP", "EMPLOYEE.DEPARTMENT_CODE", "CODE"},
        {"DIV", "EMPLOYEE.DIVISION_CODE", "CODE"},
        {"CST", "EMPLOYEE.COST_CENTRE_CODE", "CODE"},
        {"EMPSERV_DEP", "DEPARTMENT", "CODE"},
        {"EMPSERV_CST", "COST_CENTRE", "CODE"},
        {"SEC", "EMPLOYEE.SECTION_CODE", "CODE"},
        {"COM", "EMPLOYEE.COMPANY_CODE", "CODE"},
        {"LEA", "LEAVE_CODE", "CODE"},
        {"LV1", "CODE", "CODE"},
        {"EMP_NO", "EMPLOYEE.EMP_NO", "EMP_NO"},
        {"EMP_NAME", "EMPLOYEE.EMP_NAME", "EMP_NAME"},
    };
    for (const auto& c : table)
        if (category == QLatin1String(c.category))
            return &c;
    return nullptr;
}

} // namespace

// An unknown category gives an empty name here, while `AppendSelectedCodesFilter` raises an error
// for it.
QString SelectedCodesValueColumn(const QString& codeCategory)
{
    const EsCodeCategory* c = esCodeCategory(codeCategory);
    return c ? QString::fromLatin1(c->valueColumn) : QString();
}

// Writes the test for the chosen codes. With A and B, category DEP and connective "and", the
// result is and EMPLOYEE.DEPARTMENT_CODE in (...), with one parameter per code. No space is put
// before the connective, so the text in front must end with one.
SqlFilter AppendSelectedCodesFilter(const QStringList& selectedCodes, const QString& codeCategory,
                                    const QString& connective)
{
    const EsCodeCategory* c = esCodeCategory(codeCategory);
    if (!c)
        throw velto::InputError(QStringLiteral("Invalid code category : ") + codeCategory);
    // The connective goes into the SQL as text, so only AND, OR, WHERE or nothing is let through,
    // in upper or lower case.
    const QString conn = connective.trimmed();
    if (!(conn.isEmpty() || conn.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0 ||
          conn.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0 ||
          conn.compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0))
        throw velto::InputError(QStringLiteral("Invalid connective : ") + connective);
    SqlFilter f;
    // No selected codes means no rows, not all rows. The constant test also avoids an empty IN
    // list, which PostgreSQL rejects.
    if (selectedCodes.isEmpty()) {
        f.sql = conn + QStringLiteral(" 1 = 0 ");
        return f;
    }
    QStringList refs;
    for (const QString& code : selectedCodes)
        refs << f.addParam(code);
    f.sql = conn + QLatin1Char(' ') + QLatin1String(c->column) + QStringLiteral(" in (") + refs.join(QStringLiteral(", ")) +
            QStringLiteral(") ");
    return f;
}

namespace {
// Code category, the employee column that holds its code, and its table.
struct EsCodeKind {
    const char* category;
    const char* field;
    const char* table;
};
// Serves two lookups that can be chained: DEP leads to DEPARTMENT_CODE, and that leads to the
// table DEPARTMENT.
constexpr EsCodeKind kEsCodeKinds[] = {
    {"COM", "COMPANY_CODE", "COMPANY"},         {"DEP", "DEPARTMENT_CODE", "DEPARTMENT"},
    {"CST", "COST_CENTRE_CODE", "COST_CENTRE"}, {"SEC", "SECTION_CODE", "SECTION"},
    {"CAT", "CATEGORY_CODE", "CATEGORY"},       {"DIV", "DIVISION_CODE", "DIVISION"},
};
} // namespace

QString CodeCategoryField(const QString& category)
{
    for (const EsCodeKind& k : kEsCodeKinds)
        if (category == QLatin1String(k.category)) return QLatin1String(k.field);
    // An unknown category comes back unchanged, so a name that is already a field passes through.
    return category;
}

// The second lookup goes by field name, not by category: "DEP" itself finds nothing and gives an
// empty string.
QString CodeFieldTable(const QString& field)
{
    for (const EsCodeKind& k : kEsCodeKinds)
        if (field == QLatin1String(k.field)) return QLatin1String(k.table);
    return QString();
}

} // namespace velto::common
