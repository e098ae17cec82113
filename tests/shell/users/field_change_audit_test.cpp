/*
 * Seeds field changes and user actions, runs FieldChangeAudit over them and reads the laid-out
 * report back by field name. The change helper feeds USERAUDIT, and action feeds AUDITDET with an
 * optional AUDITDTL line; the consolidated option brings both together in USERAUDIT_RPT before it
 * prints. What a report selects and masks depends on the session, so a test sets HideWage or the
 * query filter first and then calls auditOfSession. Dates are fixed in May 2024, with April rows
 * as the ones to be left out.
 */
#include "admin_fixture.h"
#include "support/qt_print.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "shell/audit/field_change_audit.h"
#include "shell/customer_variants.h"
#include "common/sql/query_condition.h"

using namespace velto;
using namespace velto::shell;

namespace {

// The options offered to a company whose CUSTOMID6 code is the one given.
QList<AuditOption> optionsFor(const char* customId6, const char* consoleReportSetting)
{
    common::CustomerProfile c({.customId6 = QString::fromLatin1(customId6)});
    return fieldChangeAuditOptions(Variants::of(c), QString::fromLatin1(consoleReportSetting));
}

class FieldChangeAuditTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        session().CompanyName = "ACME PTE LTD";
        session().UserId = "U1";
        // The last value sets the employees apart for the wage mask: E1 has T, E2 has F. E3 is in
        // department D2, which puts it outside a query profile limited to D1.
        addEmployee({"E1", "Tan Ah Kow", "D1", "T"}, {"U1"});
        addEmployee({"E2", "Lim Bee Hoon", "D1", "F"}, {"U1"});
        addEmployee({"E3", "Outside Profile", "D2", "F"}, {"U1"});
    }

    // The kind goes to SALARY_FIELD and decides which option lists the row: empty for the first
    // option, L for the leave option. The hide mark goes to HIDEWAGE of the row itself. The time
    // is 10:00 for each row, so rows of one employee are told apart in order by their dates.
    void change(const char* emp, const char* field, const char* oldV, const char* newV, QDate date,
                const char* kind = "", const char* table = "EMPLOYEE", const char* hide = "", const char* user = "U1",
                const char* name = "")
    {
        db::Query::run(db(), "INSERT INTO USERAUDIT (EMP_NO, FIELD_NAME, OLD_VALUE, NEW_VALUE, CREATION_DATE, CREATION_TIMES, "
                             "USERID, OPERATION, HIDEWAGE, SALARY_FIELD, TABLE_NAME, EMP_NAME) "
                             "VALUES (:E, :F, :O, :N, :D, :T, :U, 'MODIFY', :H, :K, :TB, :NM)",
                       {{"E", emp}, {"F", field}, {"O", oldV}, {"N", newV}, {"D", date}, {"T", QTime(10, 0)}, {"U", user},
                        {"H", hide}, {"K", kind}, {"TB", table}, {"NM", name}});
    }

    // Writes one action and, if a field is named, one detail line with the values a and b. A null
    // field leaves the action without details, as for Login. Period 202405 is stored even when the
    // date lies in April, so the date alone puts such a row out of range.
    void action(const char* user, const char* emp, const char* operation, QDate date, const char* field = nullptr)
    {
        db::Query::run(db(), "INSERT INTO AUDITDET (USERID, [DATE], [TIME], EMPCODE, OPERATION, PERIOD, CYCLE) "
                             "VALUES (:U, :D, :T, :E, :O, '202405', 'M')",
                       {{"U", user}, {"D", date}, {"T", QTime(9, 0)}, {"E", emp}, {"O", operation}});
        if (field) {
            // The insert above names no TRNNO, so the number is read back. The highest one belongs
            // to the new action as long as numbers rise and nothing else is inserted in between.
            const qint64 trn = count("SELECT MAX(TRNNO) FROM AUDITDET");
            db::Query::run(db(), "INSERT INTO AUDITDTL (TRNNO, FIELD, OLD_VALUE, NEW_VALUE) VALUES (:T, :F, 'a', 'b')",
                           {{"T", trn}, {"F", field}});
        }
    }

    FieldChangeAuditParams params(const QString& optionValue = QString())
    {
        // Covers the whole of May 2024, with user and employee bounds wide enough for U1 and for
        // E1 to E3. The bounds are compared as text, hence a row of Z as the upper end. A fixed
        // print time keeps the output the same on each run.
        FieldChangeAuditParams p;
        p.from = QDate(2024, 5, 1);
        p.to = QDate(2024, 5, 31);
        p.userFrom = "A";
        p.userTo = "ZZZZZZZZ";
        p.empFrom = "E1";
        p.empTo = "E9";
        p.printedAt = QDateTime(QDate(2024, 6, 1), QTime(8, 30));
        // Searches the list with both codes set, because T is missing from the plain one. A null
        // QString equals an empty one in Qt, so the default argument finds the first option, whose
        // value is empty. An unknown value leaves p.option as it was constructed.
        for (const AuditOption& o : optionsFor("AUDIT", "CONSOLEREPORT"))
            if (o.value == optionValue)
                p.option = o;
        return p;
    }

    // The report on the session's contexts as they stand now.
    FieldChangeAudit auditOfSession()
    {
        return FieldChangeAudit(db(), session().userContext(), session().periodContext(), session().filterContext(),
                                session().customer, progress);
    }

    ui::CountingProgress progress;
    FieldChangeAuditParams p_;
};

TEST_P(FieldChangeAuditTest, OptionsFollowTheCustomerCodes)
{
    QStringList plain;
    for (const AuditOption& o : optionsFor("", ""))
        plain << o.value;
    EXPECT_EQ(plain, (QStringList{"", "L", "A", "S", "P", "R", "C", "O", "D", "X", "W"}));
    // This customer code adds three options to the eleven of the plain list.
    EXPECT_EQ(optionsFor("AUDIT", "").size(), 14);
    EXPECT_EQ(optionsFor("", "CONSOLEREPORT").last().text, QStringLiteral("Consolidate Report"));
    EXPECT_EQ(optionsFor("CONSOLEREPORT", "").last().value, QStringLiteral("T"));
    // The positions 9 and 1 rest on the order checked at the top of this test.
    EXPECT_FALSE(optionsFor("", "")[9].employeeRange());   // "X"
    EXPECT_TRUE(optionsFor("", "")[1].employeeRange());    // "L"
}

TEST_P(FieldChangeAuditTest, NewSalaryIsMaskedForAUserWhoMayNotSeeTheWage)
{
    // The mask needs both sides: a session with HideWage T and an employee marked T. E2 therefore
    // stays readable, even in the BONUS row that carries its own hide mark.
    session().HideWage = "T";
    change("E1", "NEW_SALARY", "1000.00", "1200.00", QDate(2024, 5, 20));
    change("E1", "BANK_AC", "111", "222", QDate(2024, 5, 19));
    // For E1 the hide mark masks this row, while NEW_SALARY above is masked without one and
    // BANK_AC stays readable.
    change("E1", "ALLOWANCE", "10", "20", QDate(2024, 5, 18), "", "EMPLOYEE", "T");
    change("E2", "NEW_SALARY", "3000.00", "3100.00", QDate(2024, 5, 20));
    change("E2", "BONUS", "1", "2", QDate(2024, 5, 19), "", "EMPLOYEE", "T");
    change("E1", "OTHER KIND", "x", "y", QDate(2024, 5, 20), "L");      // another option
    change("E1", "OUT OF RANGE", "x", "y", QDate(2024, 4, 30));          // before the dates
    change("E1", "PERCENT", "x", "y", QDate(2024, 5, 20));               // never on this option

    FieldChangeAudit audit = auditOfSession();
    const report::Document doc = report::layout(audit.preview(params("")));
    // The one-entry lists below, such as the page number, hold for a report of one page.
    ASSERT_EQ(doc.pageCount(), 1);
    // Rows come by employee, and within one employee from the newest date to the oldest: 20, 19
    // and 18 May for E1, then 20 and 19 May for E2.
    EXPECT_EQ(doc.textsOf("FIELD_NAME"), (QStringList{"NEW_SALARY", "BANK_AC", "ALLOWANCE", "NEW_SALARY", "BONUS"}));
    EXPECT_EQ(doc.textsOf("OLD_VALUE"), (QStringList{"*******", "111", "*******", "3000.00", "1"}));
    EXPECT_EQ(doc.textsOf("NEW_VALUE"), (QStringList{"*******", "222", "*******", "3100.00", "2"}));
    EXPECT_EQ(doc.textsOf("EMP_NAME").first(), QStringLiteral("Tan Ah Kow"));
    EXPECT_EQ(doc.textsOf("CREATION_DATE").first(), QStringLiteral("20/05/2024"));
    EXPECT_EQ(doc.textsOf("company"), QStringList{"ACME PTE LTD"});
    EXPECT_EQ(doc.textsOf("title"), QStringList{"Audit Trail Report (Basic Pay / Bank Act / CPF No)"});
    EXPECT_EQ(doc.textsOf("period"), QStringList{"Period from : 01/05/2024 to 31/05/2024"});
    EXPECT_EQ(doc.textsOf("page"), QStringList{"Page 1 of 1"});
    EXPECT_EQ(doc.textsOf("end"), QStringList{"------- End of report ------"});
    EXPECT_EQ(doc.caption, QStringLiteral("Audit Trial Report"));
    EXPECT_DOUBLE_EQ(doc.previewZoom, 0.8);
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);

    // A user who may see every wage sees the values.
    session().HideWage = "N";
    // A new audit is built after the change of HideWage, so the test does not depend on the first
    // one noticing it.
    FieldChangeAudit seeing = auditOfSession();
    const report::Document open = report::layout(seeing.preview(params("")));
    EXPECT_EQ(open.textsOf("OLD_VALUE"), (QStringList{"1000.00", "111", "10", "3000.00", "1"}));
}

TEST_P(FieldChangeAuditTest, QueryProfileLimitsTheFirstOptionOnly)
{
    addQueryLine("PQUERY", "U1", "DEPARTMENT_CODE", "=", "D1");
    // Has to follow addQueryLine, since the filter is built from the stored lines. The check below
    // stops the test if no filter came out, as the listing would then prove nothing about the
    // profile.
    session().QueryProfileFilter = common::BuildUserQueryFilter(db(), "PQUERY", "U1", "F", {});
    ASSERT_FALSE(session().QueryProfileFilter.isEmpty());
    change("E1", "BANK_AC", "1", "2", QDate(2024, 5, 10));
    change("E3", "BANK_AC", "3", "4", QDate(2024, 5, 10));
    change("", "COMPANY", "5", "6", QDate(2024, 5, 10));
    change("E3", "LEAVE", "7", "8", QDate(2024, 5, 10), "L");
    FieldChangeAudit audit = auditOfSession();
    p_ = params("");
    p_.empFrom = "";   // rows without an employee number are in range
    // The company row has no employee and passes the profile; the row of E3 with value 3 is held
    // back.
    EXPECT_EQ(report::layout(audit.preview(p_)).textsOf("OLD_VALUE"), (QStringList{"5", "1"}));
    p_.option = params("L").option;
    // The same employee E3 is listed here, so the profile does not reach the leave option.
    EXPECT_EQ(report::layout(audit.preview(p_)).textsOf("OLD_VALUE"), QStringList{"7"});
}

TEST_P(FieldChangeAuditTest, UserProfileReportIsNeverMasked)
{
    // Both marks that hide a wage on the ordinary report are set for E1, yet its value 1 has to be
    // printed.
    session().HideWage = "T";
    change("NEWU", "EMPLOYEE", "FALSE", "TRUE", QDate(2024, 5, 3), "X", "Security Access menu");
    change("E1", "NEW_SALARY", "1", "2", QDate(2024, 5, 3), "X", "PASSWORD", "T");
    change("E1", "NEW_SALARY", "1", "2", QDate(2024, 5, 3));   // not a profile change
    FieldChangeAuditParams p = params("");
    // The mode takes the rows of kind X although the option is still the first one. It also passes
    // over the employee range: NEWU lies outside E1 to E9 and is listed all the same.
    p.userProfileMode = true;
    FieldChangeAudit audit = auditOfSession();
    const report::Document doc = report::layout(audit.preview(p));
    EXPECT_EQ(doc.textsOf("title"), QStringList{" User Password  Audit Trial Report "});
    EXPECT_EQ(doc.textsOf("OLD_VALUE"), (QStringList{"FALSE", "1"}));
    EXPECT_TRUE(doc.pages[0].contains("Account  ID"));
    EXPECT_TRUE(doc.pages[0].contains("Updated by"));
    EXPECT_FALSE(doc.pages[0].contains("EMP_NAME"));
}

TEST_P(FieldChangeAuditTest, ConsolidatedReportGroupsAndRewritesOnlyTheUsersRows)
{
    // Another user's report rows, and an older run of this user.
    db::Query::run(db(), "INSERT INTO USERAUDIT_RPT (EMP_NO, GENERATE_BY, SEQ_GRP, OPERATION) VALUES ('E1', 'U2', 10, 'theirs')");
    db::Query::run(db(), "INSERT INTO USERAUDIT_RPT (EMP_NO, GENERATE_BY, SEQ_GRP, OPERATION) VALUES ('E1', 'U1', 10, 'stale')");
    change("E1", "BASIC", "1", "2", QDate(2024, 5, 5));                       // 10
    // A bank row with no kind meets both the first selection (10) and the
    // bank selection (30), and is listed in both groups.
    change("E2", "BANK_AC", "1", "2", QDate(2024, 5, 5), "", "BANK");
    change("E2", "CODE", "1", "2", QDate(2024, 5, 5), "A", "ALLOW");          // 30, no employee range
    action("U1", "E1", "Modify Employee", QDate(2024, 5, 6), "EMP_NAME");     // 10
    action("U1", "", "Company Setup", QDate(2024, 5, 6), "COMPANY");          // 88
    action("U1", "", "Login", QDate(2024, 5, 6));                             // 99
    action("U1", "", "Logout", QDate(2024, 5, 6));                            // 99
    action("U1", "", "Login", QDate(2024, 4, 6));                             // before the dates

    FieldChangeAudit audit = auditOfSession();
    // The preview itself fills USERAUDIT_RPT, so the table can be read only after this call.
    const report::Document doc = report::layout(audit.preview(params("T")));
    QList<qint64> groups;
    db::Query q(db(), "SELECT SEQ_GRP, OPERATION FROM USERAUDIT_RPT WHERE GENERATE_BY = 'U1' ORDER BY SEQ_GRP, EMP_NO, RID");
    QStringList operations;
    for (q.open(); !q.eof(); q.next()) {
        groups << q.integer("SEQ_GRP");
        operations << q.text("OPERATION");
    }
    // Seven source rows give eight report rows. Group 10 holds BASIC, BANK_AC and Modify Employee,
    // group 30 holds BANK_AC again and CODE, 88 the company setup, and 99 Login and Logout.
    EXPECT_EQ(groups, (QList<qint64>{10, 10, 10, 30, 30, 88, 99, 99}));
    EXPECT_EQ(operations.count("Login"), 1);
    EXPECT_FALSE(operations.contains("stale"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT_RPT WHERE GENERATE_BY = 'U2' AND OPERATION = 'theirs'"), 1);
    // The action stored just the employee number; the name has to come from EMPLOYEE and the field
    // from the detail line.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT_RPT WHERE GENERATE_BY = 'U1' AND SEQ_GRP = 10 AND EMP_NAME = 'Tan Ah Kow' "
                    "AND FIELD_NAME = 'EMP_NAME'"), 1);
    EXPECT_EQ(progress.maximum(), 10);
    EXPECT_TRUE(progress.ended());

    // The printed order follows the groups: 10, 30, 88, 99.
    const QStringList printed = doc.textsOf("OPERATION");
    // Guards the positions used next: 0 to 4 are groups 10 and 30, 5 is group 88, and 6 and 7 are
    // group 99. Login and Logout share a group, so they are counted and not tied to a place.
    ASSERT_EQ(printed.size(), 8);
    EXPECT_EQ(printed[5], QStringLiteral("Company Setup"));
    EXPECT_EQ(QStringList(printed.mid(6)).count("Login"), 1);
    EXPECT_EQ(QStringList(printed.mid(6)).count("Logout"), 1);

    // A second run replaces, never adds.
    audit.preview(params("T"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT_RPT WHERE GENERATE_BY = 'U1'"), 8);
}

VELTO_DB_TEST_SUITE(FieldChangeAuditTest);

} // namespace
