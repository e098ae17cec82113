/*
 * Turns the master data of a range of employees into titled blocks of finished text lines, and
 * those blocks into a printable report. EmployeeProfiles runs the query and does the formatting,
 * wage masking included; EmployeeProfileReport calls it, sets up the page bands and spreads the
 * blocks over rows, so the layout works from strings and a photo. The two are tied together by the
 * section titles and the row field names. The footer message goes its own way: it sits in PAYPARA,
 * is saved after a right check, and is reduced to plain text on reading when it was kept as RTF.
 */
#include "reports/employee/employee_profile.h"

#include "common/records/pay_group_period.h"
#include "common/session/command_right.h"
#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "common/values/service_length.h"
#include "common/values/text_routines.h"
#include "leave/leave_approver.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/report/report.h"
#include "reports/customer_variants.h"
#include "reports/employee/employee_report_common.h"
#include "reports/report_params.h"

#include <QHash>
#include <QSet>

namespace velto::reports {

namespace {

// Each byte of the literal becomes one character, so literals passed here must stay within
// Latin-1.
QString q(const char* s) { return QString::fromLatin1(s); }

// Used for the existence test only; the SELECT and the UPDATE below spell the column name out
// themselves, so a rename has to reach all three.
const QString kFooterColumn = QStringLiteral("RptEmpFooter");

QString dmy(const QDate& d) { return common::formatDate(q("dd/mm/yyyy"), d); }

// "label" + value + "]": the labels carry their opening bracket.
QString item(const char* label, const QString& value) { return q(label) + value + q("]"); }
// Puts three blanks between the items of one printed line; an item without a value still prints
// its label and brackets.
QString join(std::initializer_list<QString> items) { return QStringList(items).join(q("   ")); }

// Supervisor names: the supervisor list where the company holds one, else
// the employees' own names.
class SupervisorNames {
public:
    // The table test runs once here, and both queries are kept and bound again for each code.
    // list_ is opened only where hasList_ is true, since a company may have no SUPVRTBL.
    explicit SupervisorNames(db::Database& db)
        : db_(db), hasList_(db.tableExists(q("SUPVRTBL"))),
          list_(db, q("SELECT EMP_NAME FROM SUPVRTBL WHERE EMP_NO = :E")),
          employees_(db, q("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"))
    {
    }
    // An empty code gives an empty name without a query. A code missing from the supervisor list
    // is still looked up among the employees, and one found in neither gives an empty name.
    QString of(const QString& code)
    {
        if (code.isEmpty())
            return {};
        if (hasList_) {
            list_.bind(q("E"), code);
            list_.open();
            // A hit in the list is final, even if its EMP_NAME is empty.
            if (!list_.eof())
                return list_.text(q("EMP_NAME"));
        }
        employees_.bind(q("E"), code);
        employees_.open();
        return employees_.eof() ? QString() : employees_.text(q("EMP_NAME"));
    }

private:
    db::Database& db_;
    bool hasList_;
    db::Query list_, employees_;
};

} // namespace

QString RateBasisName(const QString& code)
{
    static const QHash<QString, QString> names = {
        {q("1"), q("Working Day/Mths")},     {q("2"), q("Working Day/Week")},
        {q("3"), q("Base Pay/26")},          {q("4"), q("Base Pay/22")},
        {q("5"), q("Base Pay/Calender Day")}, {q("6"), q("Base Pay(GRP)/Calender")},
    };
    // The code is its own default, so an unknown basis prints as stored instead of as a blank.
    return names.value(code, code);
}

QString MaritalStatusName(const QString& code)
{
    // The lookup is case-sensitive: "M" gives MARRIED, while "m" comes back as "m".
    static const QHash<QString, QString> names = {
        {q("M"), q("MARRIED")}, {q("S"), q("SINGLE")},  {q("D"), q("DIVORCE")},
        {q("P"), q("SEPARATED")}, {q("W"), q("WIDOWED")},
    };
    return names.value(code, code);
}

bool ProfileFooterAvailable(db::Database& db)
{
    // Both the reader and the writer ask this first, because their SQL names the column and would
    // fail in a company without it.
    return db.columnExists(q("PAYPARA"), kFooterColumn);
}

// Reads the text once from left to right. An opening brace saves the skip state, a closing brace
// restores it, and characters reach the result only while skip is off.
QString PlainTextOfRtf(const QString& rtf)
{
    // Destinations whose text is not the document's own.
    static const QSet<QString> skipped = {
        q("fonttbl"), q("colortbl"), q("stylesheet"), q("info"), q("pict"), q("header"), q("footer"),
        q("headerl"), q("headerr"), q("footerl"), q("footerr"), q("object"), q("themedata"), q("datastore"),
        q("latentstyles"), q("listtable"), q("listoverridetable"), q("rsidtbl"), q("generator"), q("xmlnstbl"),
        q("fldinst")};
    // Code page 1252 where it differs from Latin-1.
    static const QHash<int, QChar> windows1252 = {
        {0x80, QChar(0x20AC)}, {0x91, QChar(0x2018)}, {0x92, QChar(0x2019)}, {0x93, QChar(0x201C)},
        {0x94, QChar(0x201D)}, {0x95, QChar(0x2022)}, {0x96, QChar(0x2013)}, {0x97, QChar(0x2014)}};
    QString out;
    QList<bool> groups;       // the skip state of each open group
    bool skip = false;
    int fallback = 0;         // characters after a \u that stand in for it
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    const auto put = [&](QChar c) {
        if (fallback > 0) {
            --fallback;
            return;
        }
        if (!skip)
            out += c;
    };
    while (i < n) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            // In {\fonttbl{\f0 Arial;}} the outer brace saves false and fonttbl turns skip on; the
            // inner brace saves true and restores true, so Arial stays out, and the last brace
            // brings false back.
            groups.append(skip);
            ++i;
        } else if (c == QLatin1Char('}')) {
            // A closing brace without an open group leaves skip off, so the text after it is still
            // read.
            skip = groups.isEmpty() ? false : groups.takeLast();
            ++i;
        } else if (c == QLatin1Char('\\')) {
            ++i;
            if (i >= n)
                break;
            const QChar d = rtf.at(i);
            if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}')) {
                put(d);
                ++i;
            } else if (d == QLatin1Char('*')) {
                // RTF marks with \* a destination that a reader may ignore if it does not know it.
                // All of them are ignored here, up to the end of their group.
                skip = true;
                ++i;
            } else if (d == QLatin1Char('\'')) {
                bool ok = false;
                // For \'92 the two digits give 0x92, which the table turns into the right single
                // quote U+2019; a code outside the table, such as 0xE9, is taken as Latin-1. The
                // index then moves past the quote and both digits, and digits that are not
                // hexadecimal print nothing.
                const int code = rtf.mid(i + 1, 2).toInt(&ok, 16);
                i += 3;
                if (ok)
                    put(windows1252.value(code, QChar(code)));
            } else if (d == QLatin1Char('~')) {
                put(QLatin1Char(' '));
                ++i;
            } else if (d == QLatin1Char('_')) {
                put(QLatin1Char('-'));
                ++i;
            } else if (!d.isLetter()) {
                ++i;   // \- and the other control symbols print nothing
            } else {
                // A control word is its letters, then an optional signed number, then at most one
                // blank that belongs to the word. So "\par Next" gives a line break and "Next"
                // without a leading blank.
                const qsizetype start = i;
                while (i < n && rtf.at(i).isLetter())
                    ++i;
                const QString word = rtf.mid(start, i - start);
                const qsizetype digits = i;
                if (i < n && rtf.at(i) == QLatin1Char('-'))
                    ++i;
                while (i < n && rtf.at(i).isDigit())
                    ++i;
                // A word without a number gets 0, since toInt returns 0 for empty text.
                const int param = rtf.mid(digits, i - digits).toInt();
                if (i < n && rtf.at(i) == QLatin1Char(' '))
                    ++i;
                if (skipped.contains(word))
                    skip = true;
                // The index already stands behind the word, so continuing here cannot loop on it.
                // Breaks and tabs inside a skipped destination are dropped this way.
                if (skip)
                    continue;
                fallback = 0;
                if (word == QLatin1String("par") || word == QLatin1String("line"))
                    out += QLatin1Char('\n');
                else if (word == QLatin1String("tab"))
                    out += QLatin1Char('\t');
                else if (word == QLatin1String("u")) {
                    out += QChar(char16_t(param < 0 ? param + 65536 : param));
                    fallback = 1;
                }
            }
        } else {
            // Raw line ends only wrap the RTF source; real breaks come from \par and \line.
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                put(c);
            ++i;
        }
    }
    // Takes off the empty line that a closing \par would leave, along with other white space at
    // both ends.
    return out.trimmed();
}

QString ProfileFooterText(db::Database& db)
{
    // Without the column the message is empty, the same as for a company that has not written one.
    if (!ProfileFooterAvailable(db))
        return {};
    const QString text =
        db::Query::scalar(db, q("SELECT RptEmpFooter FROM PAYPARA ORDER BY RID") + db.dialect().limit(1)).asString();
    // Only text that starts with the RTF signature is converted; HTML and plain text go through
    // unchanged.
    return text.startsWith(QLatin1String("{\\rtf")) ? PlainTextOfRtf(text) : text;
}

void SaveProfileFooter(db::Database& db, const common::Actor& actor, const QString& text)
{
    // The right is checked before the column, so a user without it is refused whether or not the
    // company keeps a message.
    common::RequireRight(db, actor, common::MenuRight::write(q("MainInformation"), q("Report Footer's Message")));
    if (!ProfileFooterAvailable(db))
        throw velto::InputError(q("This company keeps no report footer message."));
    // The text goes into every row of PAYPARA, so ProfileFooterText finds it whichever row comes
    // first by RID.
    db::Query::run(db, q("UPDATE PAYPARA SET RptEmpFooter = :T"), {{q("T"), text}});
}

// Builds one filter, loads the lookups that serve the whole run, then walks the employees once.
// The lambdas inside the loop read the current row of e, so they must be used before e moves on.
QList<EmployeeProfile> EmployeeProfiles(db::Database& db, const ReportSession& session, const EmployeeProfileParams& p)
{
    const QString period = session.period.editPeriod;
    const QString groupColumn = GroupColumnOf(p.groupBy);
    const QString orderColumn = p.orderBy == EmployeeOrderBy::Name ? q("EMP_NAME") : q("EMP_NO");
    // The salary figures come from the user's own EMPSERV rows, not from EMPLOYEE. The alias
    // SERV_GROSS_WAGE keeps the EMPSERV gross wage apart from the columns that EMPLOYEE.* brings.
    common::SqlFilter f = common::SqlFilter::constant(q(
        "SELECT EMPLOYEE.*, EMPSERV.OLD_SALARY, EMPSERV.INCREMENT_SALARY, EMPSERV.NEW_SALARY, "
        "EMPSERV.GROSS_WAGE AS SERV_GROSS_WAGE FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
        "AND EMPLOYEE.EMP_NO >= "));
    // addParam takes the value and returns the text that stands for it, so each call must directly
    // follow the comparison it completes. Both ends of the range are included.
    f.sql += f.addParam(p.empFrom);
    f.appendText(q(" AND EMPLOYEE.EMP_NO <= "));
    f.sql += f.addParam(p.empTo);
    f.appendText(q(" AND EMPSERV.USERID = "));
    f.sql += f.addParam(session.user.userId);
    f.appendText(q(" "));
    // The session's conditions follow a finished comparison with just a blank between, so they
    // have to bring their own AND.
    f.append(EmployeeReportConditions(session));
    QStringList order;
    // The group column leads, so that the employees of one group stand together. The number closes
    // the list, so employees with the same name keep a fixed order.
    if (!groupColumn.isEmpty())
        order << q("EMPLOYEE.") + groupColumn;
    order << q("EMPLOYEE.") + orderColumn << q("EMPLOYEE.EMP_NO");
    f.appendText(q(" ORDER BY ") + order.join(q(", ")));

    // The edit period is year and month in one string: "202403" gives the year "2024".
    const PayGroupYear year(db, period.left(4));
    const CodeTexts codes(db);
    const Variants variants = Variants::from(session.customer);
    common::HiddenWageCheck hidden(db, session.filters.hideWageQueryCondition);
    SupervisorNames supervisors(db);
    // The banks' names, read once.
    QHash<QString, QString> bankNames;
    {
        // The separator character in the key keeps the two parts apart; without it bank "1" with
        // branch "23" and bank "12" with branch "3" would share the key "123".
        db::Query b(db, q("SELECT BANK_ID, BANK_BRANCH, BANK_NAME FROM PAY_BANK"));
        for (b.open(); !b.eof(); b.next())
            bankNames.insert(b.text(q("BANK_ID")) + QLatin1Char('\x1f') + b.text(q("BANK_BRANCH")), b.text(q("BANK_NAME")));
    }
    // Stays 0 where the company has no LEAVESET table, and is passed on to the service and age
    // texts in that form.
    int cutOffDay = 0;
    if (db.tableExists(q("LEAVESET")))
        cutOffDay = int(db::Query::scalar(db, q("SELECT CUT_OFF_DATE FROM LEAVESET WHERE PERIOD = :P"), {{q("P"), period}}).asInt());

    QList<EmployeeProfile> out;
    db::Query e(db);
    f.applyTo(e);
    for (e.open(); !e.eof(); e.next()) {
        const auto t = [&e](const char* column) { return e.text(q(column)); };
        // A date the record does not hold prints empty, not as the zero date.
        const auto d = [&e](const char* column) {
            const QDate date = e.date(q(column));
            return date.isValid() ? dmy(date) : QString();
        };
        // Builds, for example, "Section  [A1] (Assembly)". A code without a description prints
        // empty round brackets, because desc returns an empty text for it.
        const auto codeAndDesc = [&](const char* label, const char* category, const char* column) {
            return q(label) + t(column) + q("] ") + q("(") + codes.desc(q(category), t(column)) + q(")");
        };
        const QString group = t("PAY_GROUP");
        const QDate lastPayment = e.date(q("LAST_PAYMENT_DATE"));
        // start() falls back to 1 January for a group it holds no date for, so hasJanuary is asked
        // first; where it says no, the employee stays in. With a January period starting on 1
        // January 2024, a last payment on 31 December 2023 drops the employee, while one on 1
        // January or no date at all keeps him.
        if (year.hasJanuary(group) && lastPayment.isValid() && lastPayment < year.start(group))
            continue;
        const QString empNo = t("EMP_NO");
        // Decided once per employee, from the user's settings and the record's own HIDE_WAGE flag;
        // the wage lambda below then prints "*.**" in place of an amount.
        const bool wageHidden = hidden.WageHiddenFromUser(empNo, session.user.userId, session.user.hideWage, t("HIDE_WAGE"));
        const auto wage = [&](const char* column) {
            return wageHidden ? q("*.**") : common::formatMoney(q("##,##0.00"), e.money(q(column)));
        };
        const auto masked = [&](const char* column) { return common::MaskExceptLast4(t(column), p.maskNric); };

        EmployeeProfile prof;
        prof.empNo = empNo;
        prof.companyLine = session.companyHeading;
        // The session's heading is replaced only when grouping by company. The has() test matters
        // because desc gives an empty text for an unknown code, which would leave the heading
        // blank.
        if (p.groupBy == EmployeeGroupBy::Company && codes.has(q("COM"), t("COMPANY_CODE")))
            prof.companyLine = codes.desc(q("COM"), t("COMPANY_CODE"));
        prof.employeeLine = q("Employee Code [ ") + empNo + q(" ]  Name [") + t("EMP_NAME") + q("]  Pay Group  [") + group + q("]");

        // The order of these blocks is the order in print; the switches only leave blocks out.
        if (p.sections.payroll) {
            // EmployeeProfileReport compares this title to decide which rows carry the photo, so
            // both texts must change together.
            ProfileSection s{q("Main Payroll Data"), {}};
            // ServiceLengthText is handed the open query itself and so works on the employee the
            // loop stands on.
            s.lines << join({item("Hired Date  [", d("HIRED_DATE")) + q(" ") + common::ServiceLengthText(e, q("SERVICE"), period, cutOffDay),
                             item("Birth Date  [", d("DOB")) + q(" ") + common::ServiceLengthText(e, q("AGE"), period, cutOffDay)});
            s.lines << join({item(" Type  [", common::PayTypeName(t("PAY_TYPE"))),
                             item("Mid Mth Pay  [", common::formatMoney(q("0.0"), e.money(q("MID_MTH_AMT")))),
                             item("Semi Monthly ?", YesNoText(t("IS_SEMI_MTH"))),
                             item("Bonus Factor  [", common::floatToStr(e.dbl(q("BONUS_FACTOR"))))});
            s.lines << join({item("Basic Salary  [", wage("OLD_SALARY")), item("Increment  [", wage("INCREMENT_SALARY")),
                             item("Total Wages  [", wage("NEW_SALARY"))});
            s.lines << item("Hide Wages Data   [", YesNoText(t("HIDE_WAGE")));
            // Printed only for customers whose variant asks for it; the amount is masked like the
            // other wages.
            if (variants.profileGrossWage)
                s.lines << item("Gross Wages  [", wage("SERV_GROSS_WAGE"));
            prof.sections << s;
            // The photo is read inside this block, so switching the payroll section off also saves
            // loading it.
            prof.photo = e.blob(q("PHOTO_ID"));
        }
        if (p.sections.progression) {
            ProfileSection s{q("Progression Data"), {}};
            s.lines << codeAndDesc("Department  [", "DEP", "DEPARTMENT_CODE") << codeAndDesc("Cost Centre  [", "CST", "COST_CENTRE_CODE")
                    << codeAndDesc("Section  [", "SEC", "SECTION_CODE") << codeAndDesc("Category  [", "CAT", "CATEGORY_CODE")
                    << codeAndDesc("Occupation  [", "OCU", "OCCUPATION_CODE") << codeAndDesc("    Company [", "COM", "COMPANY_CODE");
            s.lines << q("Benefit Scheme: ") + join({codeAndDesc("Leave [", "LSC", "LEAVE_SCHEME"), codeAndDesc("Benefit [", "BEN", "BENEFIT_SCHEME")});
            prof.sections << s;
        }
        // One switch for two sections: the working days and the identity, fund and levy data.
        if (p.sections.workingDays) {
            ProfileSection s{q("Working Days/Hours"), {}};
            s.lines << join({item("Day worked/Week  [", common::floatToStr(e.dbl(q("DAY_WORK_PERWEEK")))),
                             item("Hours Worked/Year  [", common::floatToStr(e.dbl(q("HRS_WORK_PERYEAR"))))});
            s.lines << join({item("Daily Rate  [", RateBasisName(t("DAYRATE_FMLR_CODE"))),
                             item("NPL Rate  [", RateBasisName(t("NPLRATE_FMLR_CODE")))});
            prof.sections << s;
            ProfileSection c{q("IC/CPF/FWL"), {}};
            c.lines << join({item("Race   [", codes.desc(q("RAC"), t("RACE_CODE"))),
                             item("Nationality  [", codes.desc(q("NAT"), t("NATIONAL_CODE")))});
            c.lines << join({item("Fund Code 1  [", t("RFUND_CODE1")), item("Fund Code 2  [", t("RFUND_CODE2"))});
            c.lines << q("IC#  [") + masked("NEW_IC") + q("]  Fund/Levy  [") + t("FUND_LEVY") + q("]   ")
                           + item("CPF A/C# [ ", masked("FUND_AC_NO"));
            prof.sections << c;
        }
        // This switch brings five sections: job, personal, foreigner, passport and service points.
        if (p.sections.jobPersonal) {
            ProfileSection s{q("Job Identification"), {}};
            s.lines << codeAndDesc("Location  [", "LOC", "LOCATION_CODE") << codeAndDesc("Branch Code  [", "BRH", "BRANCH_CODE")
                    << codeAndDesc("Division [", "DIV", "DIVISION_CODE") << codeAndDesc("Job Code  [", "JOB", "JOB_GRADE_CODE")
                    << codeAndDesc("Class Code  [", "CLS", "CLASSIFICATION_CODE");
            prof.sections << s;
            ProfileSection pe{q("Personal/Additional Info"), {}};
            pe.lines << join({item("Batch No [", t("BATCH_NO")),
                              item("Sex/Title [", t("SEX") == QLatin1String("M") ? q("Male") : q("Female")),
                              item("Marital [", MaritalStatusName(t("MARITAL_STATUS")))});
            pe.lines << join({item("Religion Code [", codes.desc(q("REL"), t("RELIGION_CODE"))),
                              item("Education Code [", codes.desc(q("EDU"), t("EDUCATION_C0DE")))});
            pe.lines << join({item("Dependent Children[", t("DEPENDENT_CHILD")), item("Blood Type [", t("BLOOD_TYPE"))});
            pe.lines << join({item("Income Tax Ref# [", masked("INCOME_TAX_AC_NO")), item(" Change CPF? [", YesNoText(t("IS_CHG_FUND")))});
            // Either source yields an employee code, and the same lookup then finds its name. With
            // the approval setting on, the record's SUPERVISOR_CODE is not used, even when no
            // approver is found.
            const QString supervisor = p.supervisorFromApproval
                                           ? common::GetLeaveApprover(db, empNo, QString(), q("1"))
                                           : t("SUPERVISOR_CODE");
            pe.lines << q("Supervisor [") + supervisor + q("] (") + supervisors.of(supervisor) + q(")");
            prof.sections << pe;
            ProfileSection fw{q("Foreigner Info"), {}};
            fw.lines << join({item("Work Permit/Emp Pass#  [", t("EMP_PASS_AC_NO")), item("Issued Date [", d("EMP_PASS_ISSUE_DATE"))});
            fw.lines << join({item("Valid Period  [", t("WORKPERMIT_DURATION")), item("Expired  Date[", d("EMP_PASS_EXPIRY"))});
            fw.lines << join({item("PR Approval Date [", d("PR_APPROVE_DATE")), item("FWL. To PR-Date [", d("FWL_TO_PR_DATE"))});
            prof.sections << fw;
            ProfileSection pp{q("Passport"), {}};
            pp.lines << join({item("Passport#  [", t("PASSPORT_NO")), item("Valid Period  [", t("PASSPORT_DURATION"))});
            pp.lines << join({item("Effective Date [", d("PASSPORT_ISSUE_DATE")), item("Expired  [", d("PASSPORT_EXPIRE_DATE"))});
            pp.lines << item("Remark  [", t("REMARK1") + q(" ") + t("REMARK2"));
            pp.lines << item("Payslip Message [", t("MESSAGE1") + q(" ") + t("MESSAGE2"));
            prof.sections << pp;
            ProfileSection sp{q("Service Points"), {}};
            // raw() holds an amount times 10000, which the closing division takes out again: 12.5
            // points at 2.00 are 12.5 x 20000 = 250000, divided by 10000 = 25.00. Multiplying
            // first matters, since 12.5 / 10000 = 0.00125 needs more than four decimals.
            sp.lines << join({item("Service Points  [", common::floatToStr(e.money(q("SERVICE_POINT")))),
                              item("Allowance Code  [", t("SERVICE_CODE")),
                              item("Amount/Rate [", common::floatToStr(e.money(q("POINT_AMT")))),
                              item("Total Amount [", common::formatMoney(q("#,##0.00"), e.money(q("SERVICE_POINT")).mul(e.money(q("POINT_AMT")).raw()).div(qint64(10000))))});
            prof.sections << sp;
        }
        if (p.sections.confirmation) {
            ProfileSection s{q("Employment Confirmation/Termination"), {}};
            s.lines << join({item("Probation Period  [", common::floatToStr(e.dbl(q("PROBATION_PRD")))),
                             item("Notice Period [", common::floatToStr(e.dbl(q("NOTICE_PRD"))))});
            s.lines << join({item("Confirmation Due [", d("CONFIRM_DUE_DATE")), item("Confirmation On [", d("CONFIRM_ON_DATE"))});
            s.lines << join({item("Termination Reason  [", codes.desc(q("TER"), t("REASON_TERMINATE_CODE"))),
                             item("Termination Date [", d("TERMINATION_DATE"))});
            s.lines << join({item("Last Payment Date [", d("LAST_PAYMENT_DATE")),
                             item("Termination Status  [", YesNoText(t("TERMINATION_STATUS")))});
            s.lines << join({item("Retirement Age  [", common::floatToStr(e.dbl(q("RETIRE_AGE")))),
                             item("Retirement Date  [", d("RETIRE_AGE_DATE")), item("Currency [", t("FCURR_CODE"))});
            prof.sections << s;
        }
        if (p.sections.contact) {
            ProfileSection s{q("Address/Contact"), {}};
            s.lines << item("Alias  [", t("EMP_ALIAS"));
            // trimmed() removes the blanks that empty first or last address parts leave at the
            // ends.
            s.lines << item("Address [", QStringList{t("ADDR1"), t("ADDR2"), t("ADDR3")}.join(q(" ")).trimmed());
            s.lines << join({item("Postal Code [", t("POSTAL_CODE")), item("Phone Number [", t("TEL_NO"))});
            s.lines << join({item("Pager  [", t("PAGER_NO")), item("Mobile Phone [", t("MOBILE_PHONE"))});
            s.lines << item("Email Address  [", t("EMAIL_AC_NO"));
            // A relation that is not in the code list prints as it was entered, through
            // descOrCode.
            const QString relation = t("EMG_CONTACT_RELATION");
            s.lines << join({item("Emergency Contact [", t("EMERGENCY_CONTACT")),
                             item("Relation :  [", codes.descOrCode(q("RE"), relation)), item("Tel  [", t("EMG_TEL"))});
            prof.sections << s;
        }
        if (p.sections.spouse) {
            ProfileSection s{q("Spouse's Details"), {}};
            s.lines << join({item("Spouse Name  [", t("SPOUSE_NAME")), item("Spouse IC [", t("SPOUSE_NEW_IC"))});
            s.lines << codeAndDesc("Occupation [", "SOU", "SPOUSE_JOB_CODE");
            s.lines << item("Income Tax # [", t("SPOUSE_INCOME_TAX"));
            s.lines << item("Address  [", QStringList{t("SPOUSE_ADDRESS1"), t("SPOUSE_ADDRESS2"), t("SPOUSE_ADDRESS3")}.join(q(" ")).trimmed());
            s.lines << join({item("Postal Code [", t("SPOUSE_POSTAL")), item("Phone Number [", t("SPOUSE_PHONE"))});
            s.lines << join({item("Pager [", t("SPOUSE_PGR")), item("Mobile Phone [", t("SPOUSE_MPHONE"))});
            s.lines << item("Email Address  [", t("SPOUSE_EMAIL"));
            prof.sections << s;
        }
        if (p.sections.bank) {
            ProfileSection s{q("Main Bank Info"), {}};
            // Must be built exactly like the keys of bankNames above, separator included. A bank
            // and branch pair that is not listed prints the bank's ID as its name.
            const QString bankKey = t("BANK_ID") + QLatin1Char('\x1f') + t("BANK_BRANCH_CODE");
            s.lines << item("Bank Name  [", bankNames.contains(bankKey) ? bankNames.value(bankKey) : t("BANK_ID"));
            s.lines << join({item("Bank Code  [", t("BANK_ID")), item("Branch Code  [", t("BANK_BRANCH_CODE")),
                             item("Account #  [", t("BANK_AC_NO"))});
            prof.sections << s;
        }
        out << prof;
    }
    return out;
}

// Sets up the bands first and adds the rows last. Both work with the same field names, which are
// listed once more when the report is prepared.
report::PreparedReport EmployeeProfileReport(db::Database& db, const ReportSession& session, const EmployeeProfileParams& p)
{
    const QList<EmployeeProfile> profiles = EmployeeProfiles(db, session, p);

    report::Report rep;
    rep.name = q("Employee Profiles Report");
    rep.caption = q("Employee Profiles Report");
    rep.page.paper = report::Paper::A4;
    rep.printedAt = p.printedAt;
    // The printable width in millimetres; the elements below are placed from it, so a change of
    // margin moves them along.
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;

    // One row per printed line; the employee and the section are groups.
    report::Group emp;
    emp.field = q("EMP_NO");
    emp.header.height = 20;
    report::Element& co = emp.header.field(q("COMPANY_LINE"), QRectF(0, 0, width - 70, 6));
    co.font.bold = true;
    co.font.points = 11;
    co.name = q("company");
    emp.header.text(q("Print date  :"), QRectF(width - 68, 0, 20, 5));
    emp.header.add(report::ElementKind::PrintDate, QRectF(width - 47, 0, 22, 5));
    emp.header.add(report::ElementKind::PrintTime, QRectF(width - 24, 0, 24, 5));
    report::Element& el = emp.header.field(q("EMPLOYEE_LINE"), QRectF(0, 8, width, 6));
    el.font.bold = true;
    el.name = q("employee");
    emp.header.add(report::ElementKind::Line, QRectF(0, 16, width, 0));
    emp.footer.height = 4;
    // The group is copied into the report here, so its elements must be complete by now; later
    // changes have to go through rep.groups.
    rep.groups.append(emp);

    report::Group sec;
    // The employee number is part of the key, so the same section title under the next employee
    // counts as a new group.
    sec.key = [](const report::Row& r) {
        return r.value(QStringLiteral("EMP_NO")).asString() + QLatin1Char('\x1f') + r.value(QStringLiteral("SECTION")).asString();
    };
    sec.header.height = 7;
    report::Element& st = sec.header.field(q("SECTION"), QRectF(0, 1, width, 5));
    st.font.bold = true;
    st.font.underline = true;
    st.name = q("section");
    // The photo stands at the right of the payroll section, beside its
    // lines (the rows of that section carry it).
    report::Element& photo = sec.header.add(report::ElementKind::Image, QRectF(width - 24, 1, 22, 26));
    // The frame runs from 1 to 27 mm in a band only 7 mm high, so it reaches 20 mm further down,
    // the height of four detail lines.
    photo.field = q("PHOTO");
    photo.imageFit = p.photoAtOwnSize ? report::ImageFit::OwnSize : report::ImageFit::Stretch;
    photo.align = report::Align::Right;
    photo.name = q("photo");
    rep.groups.append(sec);

    rep.detail.height = 5;
    report::Element& line = rep.detail.field(q("LINE"), QRectF(4, 0, width - 4, 5));
    line.font.points = 8;
    line.name = q("line");
    // An employee without sections has one row with empty SECTION and LINE. This condition and the
    // next keep that row from printing a blank line and an empty title, while the employee heading
    // still appears.
    rep.detail.printIf = [](const report::Row& r) { return !r.value(QStringLiteral("LINE")).asString().isEmpty(); };
    // Index 1 is the section group, because the employee group was appended before it.
    rep.groups[1].header.printIf = [](const report::Row& r) { return !r.value(QStringLiteral("SECTION")).asString().isEmpty(); };

    // Without the switch or the column the page footer band is left as it is, with no height set
    // for a message.
    if (p.printFooter && ProfileFooterAvailable(db)) {
        rep.pageFooter.height = 14;
        report::Element& foot = rep.pageFooter.add(report::ElementKind::RichText, QRectF(0, 1, width, 12));
        foot.text = ProfileFooterText(db);
        foot.font.points = 8;
        foot.name = q("footer");
    }

    // rep is moved from here and must not be used afterwards. The order of these names is the
    // order of the values in each add() below.
    report::PreparedReport prepared(std::move(rep),
                                    {q("EMP_NO"), q("COMPANY_LINE"), q("EMPLOYEE_LINE"), q("SECTION"), q("LINE"), q("PHOTO")});
    for (const EmployeeProfile& prof : profiles) {
        // With all sections switched off there would be no line to carry the employee, so one bare
        // row keeps the heading in print.
        if (prof.sections.isEmpty())
            prepared.add({prof.empNo, prof.companyLine, prof.employeeLine, QString(), QString(), db::Value()});
        for (const ProfileSection& s : prof.sections) {
            // Every line of the payroll section carries the photo, so the section header finds it
            // on whichever of these rows it is printed from; other sections get a null value.
            const db::Value photo = s.title == QLatin1String("Main Payroll Data") && !prof.photo.isEmpty()
                                        ? db::Value::blob(prof.photo)
                                        : db::Value();
            for (const QString& l : s.lines)
                prepared.add({prof.empNo, prof.companyLine, prof.employeeLine, s.title, l, photo});
        }
    }
    return prepared;
}

} // namespace velto::reports
