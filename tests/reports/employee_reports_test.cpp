// The employee reports over a small company, on both engines: the quick
// employee list, the allowance detail, the employee profile and the
// allowance and deduction listing, with the masking of identity numbers,
// the hidden wages, the year's cut and the user's own employees.

#include "register_fixture.h"

#include "common/session/command_right.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "reports/employee/allowance_detail.h"
#include "reports/employee/employee_profile.h"
#include "reports/employee/quick_employee_list.h"
#include "reports/report_params.h"
#include "shell/main/allowance_listing.h"
#include "shell/company/tables.h"
#include "shell/main/code_listing.h"

#include <QBuffer>
#include <QImage>

namespace velto::test {
namespace {

// Seeds six employees, each chosen to pass or fail one rule of the reports, then runs the report
// functions without any dialog. A test sets the user, wage and company options in session_, fills
// a parameter struct, calls the report function and passes the result to report::layout; the texts
// are then read back by item name. The reports do not share one rule for leaving people out: the
// quick list, its lookups, the allowance detail and the profile treat hidden wages and late hires
// differently, and the expected lists pin those differences.
QString q(const char* s) { return QString::fromLatin1(s); }

class EmployeeReportsTest : public RegisterDbTest {
protected:
    // The base SetUp runs first because the helpers below need its database. Each test starts from
    // these rows, so a changed date, department or flag here moves the expected lists of several
    // tests.
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        createTables({"EMP_ALW", "LEAV_TRX"});
        // Only the first and the last period of 2020 are needed, as they bound the payroll year:
        // it runs from 26 December 2019 to 25 December 2020, not over the calendar year.
        db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES "
                               "('MTH', 2020, '202001', :S1, :E1), ('MTH', 2020, '202012', :S12, :E12)"),
                       {{"S1", QDate(2019, 12, 26)}, {"E1", QDate(2020, 1, 25)}, {"S12", QDate(2020, 11, 26)},
                        {"E12", QDate(2020, 12, 25)}});
        addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("0811234567"));
        // D9 has no code row, so this employee shows how reports and lookups treat a department
        // they cannot describe. The hire date of 10 March lies inside the payroll year.
        addEmployee(q("E002"), q("BOB LIM"), q("D9"), q("7339"), q("0929876543"), QDate(2020, 3, 10));
        addEmployee(q("E003"), q("CAROL HIDDEN"), q("D1"), q("7171"), q("0815550000"), QDate(2015, 1, 5), QDate(),
                    q("T"));
        // Paid last before the year's first period began.
        addEmployee(q("E004"), q("DORA GONE"), q("D2"), q("CASH"), QString(), QDate(2010, 1, 1), QDate(2019, 12, 20));
        // Hired after the year's last period ended.
        addEmployee(q("E005"), q("EVE LATER"), q("D2"), q("CASH"), QString(), QDate(2020, 12, 28));
        // Another user's employee only.
        addEmployee(q("E006"), q("FRED OTHER"), q("D2"), q("CASH"), QString());
        db::Query::run(db(), q("UPDATE EMPSERV SET USERID = 'OTHER' WHERE EMP_NO = 'E006'"));
        db::Query::run(db(), q("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE = :D WHERE EMP_NO = 'E004'"),
                       {{"D", QDate(2019, 12, 20)}});
        // Each number has its own masking outcome: NEW_IC and FUND_AC_NO are long enough to be
        // masked, T99 is too short, and the passport number is printed in full.
        db::Query::run(db(), q("UPDATE EMPLOYEE SET NEW_IC = 'S1234567D', FUND_AC_NO = 'S1234567D', "
                               "INCOME_TAX_AC_NO = 'T99', PASSPORT_NO = 'P7777777', AGE = 41.5 WHERE EMP_NO = 'E001'"));
        // An empty NEW_IC makes the quick list fall back on the passport number.
        db::Query::run(db(), q("UPDATE EMPLOYEE SET NEW_IC = '', PASSPORT_NO = 'K12345678' WHERE EMP_NO = 'E002'"));
        db::Query::run(db(), q("UPDATE EMPLOYEE SET NEW_IC = 'S7654321A' WHERE EMP_NO = 'E003'"));
        // Applies to each service row, so the wages of all employees are equal and only masking
        // can make them differ in print. The amounts agree with each other: 3000.50 plus 250.25 is
        // 3250.75.
        db::Query::run(db(), q("UPDATE EMPSERV SET NEW_SALARY = :S, OLD_SALARY = :O, INCREMENT_SALARY = :I, AGE = 41.5"),
                       {{"S", mm("3250.75")}, {"O", mm("3000.50")}, {"I", mm("250.25")}});
        session_.user.userId = q("ADMIN");
        // Wages are open unless a test sets this to T. That value affects only employees flagged T
        // themselves, here E003.
        session_.user.hideWage = q("N");
        session_.period.editPeriod = q("202003");
        session_.companyHeading = q("VELTO DEMO PTE LTD");
        session_.filters.queryCode = q("ALL");
    }

    // GoogleTest builds a new fixture object for each test, so a test may change these settings
    // without restoring them.
    reports::ReportSession session_;
};

TEST_P(EmployeeReportsTest, QuickListIdentityNumbers)
{
    struct Case {
        const char* newIc;
        const char* passport;
        bool mask;
        const char* shown;
    };
    // Masking applies only to the NEW_IC number and only beyond its last four characters, so 1234
    // gets no star. With both numbers empty the result is empty, not a row of stars.
    const Case cases[] = {
        {"S1234567D", "P1", true, "*****567D"},   // nine characters: five stars and the last four
        {"S1234567D", "P1", false, "S1234567D"},
        {"", "K12345678", true, "K12345678"},      // the passport number as it stands
        {"1234", "", true, "1234"},
        {"", "", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reports::QuickListIdentity(q(c.newIc), q(c.passport), c.mask), q(c.shown)) << c.newIc;
}

TEST_P(EmployeeReportsTest, QuickListByNumberPrintsTheUsersEmployeesOfTheYear)
{
    // Set before the report is built, since the wage rule is taken from the session and not from
    // the parameters.
    session_.user.hideWage = q("T");
    reports::QuickListParams p;
    p.reportKey = q("LIST-BYEMPNO");
    p.from = q("E001");
    p.to = q("E999");
    p.printedAt = QDateTime(QDate(2020, 3, 31), QTime(9, 0));
    const report::Document doc = report::layout(reports::QuickEmployeeListReport(db(), session_, p));
    EXPECT_EQ(doc.caption, q("Employee Listing Report"));
    // The range reaches E999, so it is the other rules that stop E004, E005 and E006: paid last
    // before the year, hired after it, and owned by another user.
    EXPECT_EQ(doc.textsOf(q("emp_no")), (QStringList{q("E001"), q("E002"), q("E003")}));
    EXPECT_EQ(doc.textsOf(q("identity")), (QStringList{q("*****567D"), q("K12345678"), q("*****321A")}));
    // Hidden wages are masked but the employee is still listed and counted.
    EXPECT_EQ(doc.textsOf(q("base")), (QStringList{q("3,250.75"), q("3,250.75"), q("*.**")}));
    EXPECT_EQ(doc.textsOf(q("age")), (QStringList{q("41.50"), q("41.50"), q("41.50")}));
    EXPECT_EQ(doc.textsOf(q("total")), QStringList{q("Total Employee #3")});
    EXPECT_EQ(doc.textsOf(q("title")), QStringList{q("LIST BY EMPLOYEE NO")});
    EXPECT_EQ(doc.textsOf(q("from")), QStringList{q("From Employee : E001")});
    // Company headings belong to multi-company mode, which is off here.
    EXPECT_TRUE(doc.textsOf(q("companyGroup")).isEmpty());

    // The first run relied on masking being on by default. Switching it off changes E001 and E003
    // but not E002, whose passport number was never masked.
    p.maskNric = false;
    const report::Document plain = report::layout(reports::QuickEmployeeListReport(db(), session_, p));
    EXPECT_EQ(plain.textsOf(q("identity")), (QStringList{q("S1234567D"), q("K12345678"), q("S7654321A")}));
}

TEST_P(EmployeeReportsTest, QuickListLookupsOfferOnlyTheEmployeesTheUserMaySee)
{
    // The lookup is wider than the printed list: E005, hired on 28 December 2020, is offered here
    // although the report by number leaves it out.
    QStringList offered;
    for (const auto& c : reports::QuickListChoices(db(), session_, q("LIST-BYEMPNO")))
        offered << c.value;
    // E004 was paid last before the year; E006 is another user's employee.
    EXPECT_EQ(offered, (QStringList{q("E001"), q("E002"), q("E003"), q("E005")}));
    QStringList byName;
    for (const auto& c : reports::QuickListChoices(db(), session_, q("LIST-BYEMPNAME")))
        byName << c.value;
    EXPECT_EQ(byName, (QStringList{q("ALICE TAN"), q("BOB LIM"), q("CAROL HIDDEN"), q("EVE LATER")}));
    QStringList departments;
    for (const auto& c : reports::QuickListChoices(db(), session_, q("LIST-BYDEP")))
        departments << c.value;
    // D9 is missing although E002, whom the user may see, works there: it has no code row.
    EXPECT_EQ(departments, (QStringList{q("D1"), q("D2")}));
    // An unknown key throws; an empty list would look like a company without employees.
    EXPECT_THROW(reports::QuickListChoices(db(), session_, q("LIST-X")), velto::Error);
}

TEST_P(EmployeeReportsTest, QuickListByDepartmentInAMultiCompanyDatabase)
{
    session_.multiCompanyMode = true;
    // E002 alone goes to C2 and the rest to C1, so the company groups differ in size and a swapped
    // subtotal would show.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET COMPANY_CODE = 'C2' WHERE EMP_NO = 'E002'"));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET COMPANY_CODE = 'C1' WHERE EMP_NO <> 'E002'"));
    // Only C1 gets a description. Its heading reads C1 (FIRST CO), while C2 falls back on the bare
    // code without empty brackets.
    db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('COM', 'C1', 'FIRST CO')"));
    reports::QuickListParams p;
    p.reportKey = q("LIST-BYDEP");
    p.from = q("D1");
    p.to = q("D9");
    const report::Document doc = report::layout(reports::QuickEmployeeListReport(db(), session_, p));
    EXPECT_EQ(doc.textsOf(q("companyGroup")), (QStringList{q("C1 (FIRST CO)"), q("C2")}));
    // The counts cover printed employees only. C1 also holds E004, E005 and E006, whose department
    // D2 lies within D1 to D9, but the year and user rules remove them, leaving E001 and E003.
    EXPECT_EQ(doc.textsOf(q("subtotal")), (QStringList{q("Subtotal Employee # 2"), q("Subtotal Employee # 1")}));
    // Company comes before department in the order: E002 is last because it belongs to C2.
    EXPECT_EQ(doc.textsOf(q("emp_no")), (QStringList{q("E001"), q("E003"), q("E002")}));
    EXPECT_EQ(doc.textsOf(q("total")), QStringList{q("Total Employee #3")});
}

TEST_P(EmployeeReportsTest, AllowanceDetailEntriesGroupsAndHiddenWages)
{
    addAllowanceCode(q("TRANS"), q("Transport"));
    addAllowanceCode(q("MEAL"), q("Meal"));
    // Inserts one entry running from 1/2020 to 12/2020 with twelve repayments. The total is
    // derived as twelve times the amount, so 1234.50 gives 14814.00 and the printed total can be
    // checked against it.
    const auto entry = [&](const char* emp, const char* code, const char* amt, const char* monthly, int id) {
        db::Query::run(db(), q("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, ID, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, "
                               "END_MTH, END_YEAR, REPAYMENT_TIMES, TAMT, STARTDATE) VALUES (:E, :C, :I, :A, :M, 1, 2020, "
                               "12, 2020, 12, :T, :D)"),
                       {{"E", q(emp)}, {"C", q(code)}, {"I", id}, {"A", mm(amt)}, {"M", q(monthly)},
                        {"T", mm(amt).mul(qint64(12))}, {"D", QDate(2020, 1, 1)}});
    };
    entry("E001", "TRANS", "1234.50", "T", 1);
    entry("E001", "MEAL", "80.00", "F", 2);
    // Covers two gaps at once: OLDX has no code row, so its description becomes a fixed text, and
    // its empty monthly flag is neither T nor F, so it prints Err.
    entry("E001", "OLDX", "5.00", "", 3);
    entry("E003", "TRANS", "99.00", "T", 4);
    entry("E004", "TRANS", "10.00", "T", 5);   // terminated before the year
    reports::AllowanceDetailParams p;
    p.empFrom = q("E001");
    p.empTo = q("E999");
    p.codeFrom = q("A");
    p.codeTo = q("Z");
    p.groupBy = reports::EmployeeGroupBy::None;
    session_.user.hideWage = q("T");
    const report::Document doc = report::layout(reports::AllowanceDetailReport(db(), session_, p));
    EXPECT_EQ(doc.caption, q("Employee Allowance Report"));
    EXPECT_EQ(doc.textsOf(q("empNo")), QStringList{q("E001")});   // E003 hidden, E004 gone before the year
    // The entries went in as TRANS, MEAL, OLDX and come out in code order. The lists below follow
    // this same order, so position 0 is MEAL in each of them.
    EXPECT_EQ(doc.textsOf(q("allow_code")), (QStringList{q("MEAL"), q("OLDX"), q("TRANS")}));
    EXPECT_EQ(doc.textsOf(q("desc")), (QStringList{q("Meal"), q("Unknown Allowance Code"), q("Transport")}));
    // The flag F prints as Mid, an empty flag as Err and T as End.
    EXPECT_EQ(doc.textsOf(q("me")), (QStringList{q("Mid"), q("Err"), q("End")}));
    EXPECT_EQ(doc.textsOf(q("amt")), (QStringList{q("80.00"), q("5.00"), q("1,234.50")}));
    EXPECT_EQ(doc.textsOf(q("tamt")), (QStringList{q("960.00"), q("60.00"), q("14,814.00")}));
    EXPECT_EQ(doc.textsOf(q("start")), (QStringList{q("1/2020"), q("1/2020"), q("1/2020")}));
    EXPECT_EQ(doc.textsOf(q("startdate")).value(0), q("01/01/2020"));
    EXPECT_TRUE(doc.textsOf(q("groupHead")).isEmpty());
    ASSERT_FALSE(doc.pages.isEmpty());
    // Unlike the quick list, which masks the wage, this report drops a hidden employee altogether,
    // so its heading has to tell the reader that someone is left out.
    EXPECT_TRUE(doc.pages[0].texts().join(q("|")).contains(q(" (Exclude Hide Wage Employee)")));

    // With wages open E003 comes back, while E004 stays out because the year rule does not depend
    // on this setting.
    session_.user.hideWage = q("N");
    p.groupBy = reports::EmployeeGroupBy::Department;
    const report::Document grouped = report::layout(reports::AllowanceDetailReport(db(), session_, p));
    EXPECT_EQ(grouped.textsOf(q("empNo")), (QStringList{q("E001"), q("E003")}));
    // E001 and E003 share department D1, so there is one heading, and it shows the department's
    // description, not its code.
    EXPECT_EQ(grouped.textsOf(q("groupHead")), QStringList{q("FINANCE")});

    // A reversed range is not swapped round; it matches nothing and the document reports no
    // record.
    p.codeFrom = q("Z");
    p.codeTo = q("A");
    EXPECT_TRUE(report::layout(reports::AllowanceDetailReport(db(), session_, p)).noRecord());
}

TEST_P(EmployeeReportsTest, ProfileMasksNumbersHidesWagesAndSwitchesSections)
{
    session_.user.hideWage = q("T");
    reports::EmployeeProfileParams p;
    p.empFrom = q("E001");
    p.empTo = q("E999");
    // Asks for the profiles as data, before layout, so that order and lines can be checked without
    // regard to pages.
    const QList<reports::EmployeeProfile> all = reports::EmployeeProfiles(db(), session_, p);
    QStringList numbers;
    for (const auto& e : all)
        numbers << e.empNo;
    // E004 was paid last before the January period; E006 is not the user's.
    EXPECT_EQ(numbers, (QStringList{q("E001"), q("E003"), q("E005"), q("E002")}));   // by department, D9 last
    // Joins the lines of all sections into one text, so the checks below do not depend on which
    // section holds a line.
    const auto lines = [](const reports::EmployeeProfile& e) {
        QStringList out;
        for (const auto& s : e.sections)
            out << s.lines;
        return out.join(q("\n"));
    };
    const QString alice = lines(all[0]);
    EXPECT_TRUE(alice.contains(q("IC#  [*****567D]"))) << alice.toStdString();
    // The fund account number follows the same masking rule as the identity number, and the same
    // option governs both.
    EXPECT_TRUE(alice.contains(q("CPF A/C# [ *****567D]")));
    EXPECT_TRUE(alice.contains(q("Income Tax Ref# [T99]")));   // four characters or fewer stay
    EXPECT_TRUE(alice.contains(q("Passport#  [P7777777]")));
    // Basic Salary comes from OLD_SALARY and Total Wages from NEW_SALARY, with the increment as
    // the difference between them.
    EXPECT_TRUE(alice.contains(q("Basic Salary  [3,000.50]")));
    EXPECT_TRUE(alice.contains(q("Total Wages  [3,250.75]")));
    EXPECT_TRUE(alice.contains(q("Department  [D1] (FINANCE)")));
    EXPECT_EQ(all[0].employeeLine, q("Employee Code [ E001 ]  Name [ALICE TAN]  Pay Group  [MTH]"));
    const QString carol = lines(all[1]);
    // All three amounts have to be masked together: any two of them would give away the third.
    EXPECT_TRUE(carol.contains(q("Basic Salary  [*.**]")));
    EXPECT_TRUE(carol.contains(q("Increment  [*.**]")));
    EXPECT_TRUE(carol.contains(q("Total Wages  [*.**]")));
    // A department without a code row: the code with an empty description.
    EXPECT_TRUE(lines(all[3]).contains(q("Department  [D9] ()")));
    // Dates the record does not hold are empty, never the zero date 30/12/1899.
    EXPECT_TRUE(alice.contains(q("Retirement Date  []"))) << alice.toStdString();
    EXPECT_TRUE(alice.contains(q("Termination Date []")));
    EXPECT_FALSE(alice.contains(q("1899")));

    p.maskNric = false;
    // Eight flags, one for each section, all off. The values are positional, so a flag added to or
    // moved within the struct changes what this line means.
    p.sections = {false, false, false, false, false, false, false, false};
    const QList<reports::EmployeeProfile> bare = reports::EmployeeProfiles(db(), session_, p);
    ASSERT_EQ(bare.size(), 4);
    EXPECT_TRUE(bare[0].sections.isEmpty());
    // Switching off the sections removes the detail lines but not the employees: four headings are
    // still printed.
    const report::Document doc = report::layout(reports::EmployeeProfileReport(db(), session_, p));
    EXPECT_EQ(doc.caption, q("Employee Profiles Report"));
    EXPECT_EQ(doc.textsOf(q("employee")).size(), 4);
    EXPECT_TRUE(doc.textsOf(q("line")).isEmpty());
}

TEST_P(EmployeeReportsTest, ProfileFooterNeedsItsColumnAndTheWriteRight)
{
    shell::registerTables();
    createTables({"PASSTBL"});
    db::Query::run(db(), q("INSERT INTO PAYPARA (RPTEMPFOOTER) VALUES ('Private and confidential')"));
    ASSERT_TRUE(reports::ProfileFooterAvailable(db()));
    EXPECT_EQ(reports::ProfileFooterText(db()), q("Private and confidential"));
    reports::EmployeeProfileParams p;
    // A single employee is enough, as the footer belongs to the page and not to the employee.
    p.empFrom = p.empTo = q("E001");
    p.printFooter = true;
    const report::Document doc = report::layout(reports::EmployeeProfileReport(db(), session_, p));
    EXPECT_EQ(doc.textsOf(q("footer")).value(0), q("Private and confidential"));
    p.printFooter = false;
    EXPECT_TRUE(report::layout(reports::EmployeeProfileReport(db(), session_, p)).textsOf(q("footer")).isEmpty());

    // A clerk without the write right of the profile's menu item may not
    // change it; the text stays.
    db::Query::run(db(), q("INSERT INTO PASSTBL (ID, CATEGORY, ITEMNO, ACCESS, MENU, WRITE_MODE, DELETE_MODE) "
                           "VALUES ('CLERK', 'REPORT', 1, :A, 'MainInformation', 'N', 'N')"),
                   {{"A", true}});
    common::Actor clerk{q("CLERK"), QString(), QString()};
    // The clerk's row grants access to the menu item but has WRITE_MODE N, so being able to open
    // the report does not include changing its footer. The refusal comes as an exception, and the
    // next line proves that nothing was written before it.
    EXPECT_THROW(reports::SaveProfileFooter(db(), clerk, q("Changed")), common::AccessDenied);
    EXPECT_EQ(reports::ProfileFooterText(db()), q("Private and confidential"));
    common::Actor writer{q("ADMIN"), QString(), QString()};
    // No PASSTBL row is inserted here for ADMIN, yet the save succeeds; together with the clerk's
    // case this shows that the refusal follows the user's rights.
    reports::SaveProfileFooter(db(), writer, q("Changed"));
    EXPECT_EQ(reports::ProfileFooterText(db()), q("Changed"));

    // A company whose parameters have no footer column offers none.
    db::Query::run(db(), q("ALTER TABLE PAYPARA DROP COLUMN RPTEMPFOOTER"));
    EXPECT_FALSE(reports::ProfileFooterAvailable(db()));
    // Reading must tolerate the missing column and give an empty text, so a caller need not ask
    // first whether the footer is available.
    EXPECT_EQ(reports::ProfileFooterText(db()), QString());
}

// The employee's photo stands at the right of the payroll section, level
// with its title: stretched to its 22 x 26 mm frame, or at its own size
// from the frame's right edge under the "BMP" photo setting; an employee
// without a photo, or a profile without the payroll section, prints none.
TEST_P(EmployeeReportsTest, ProfilePhotoBesideThePayrollSection)
{
    QImage image(20, 30, QImage::Format_RGB32);   // 10 x 15 mm at 2 dots a millimetre
    image.fill(Qt::darkGreen);
    // The resolution has to be set before saving, because the PNG carries it and the own-size case
    // is computed from it: 20 dots at 2000 a metre are 10 mm, 30 dots are 15 mm.
    image.setDotsPerMeterX(2000);
    image.setDotsPerMeterY(2000);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET PHOTO_ID = :P WHERE EMP_NO = 'E001'"), {{"P", db::Value::blob(png)}});

    struct Case {
        const char* name;
        bool payroll;
        bool ownSize;
        QRectF frame;            // left, width and height on the page; top: the section title's
        int photos;
    };
    // A4 with 10 mm margins: the frame's right edge at 198 mm.
    const Case cases[] = {
        {"stretched to its frame", true, false, {176, 0, 22, 26}, 1},
        {"at its own size", true, true, {188, 0, 10, 15}, 1},
        {"without the payroll section", false, false, {}, 0},
    };
    // In both photo cases left plus width is 198: 176 + 22 and 188 + 10. The own-size picture
    // therefore keeps the right edge and moves its left one. The top of 0 in the table is not
    // compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports::EmployeeProfileParams p;
        p.empFrom = q("E001");
        p.empTo = q("E002");
        p.sections.payroll = c.payroll;
        p.photoAtOwnSize = c.ownSize;
        const report::Document doc = report::layout(reports::EmployeeProfileReport(db(), session_, p));
        // Two employees are printed but only E001 has a photo, so a count of one also shows that
        // E002 leaves no empty frame.
        ASSERT_EQ(doc.textsOf(q("employee")).size(), 2);
        QList<const report::PageItem*> photos;
        const report::PageItem* title = nullptr;
        // The pointers collected here refer to items inside doc, so they stay valid only within
        // this pass of the outer loop.
        for (const report::PageItem& i : doc.pages[0].items) {
            if (i.name == QLatin1String("photo"))
                photos.append(&i);
            // Both employees have this section; keeping the first match pairs the photo with
            // E001's title, as D1 is printed before D9.
            if (i.name == QLatin1String("section") && i.text == QLatin1String("Main Payroll Data") && !title)
                title = &i;
        }
        ASSERT_EQ(photos.size(), c.photos);
        // Without the payroll section there is neither a photo nor a title, so the checks below
        // would have nothing to point to.
        if (!c.photos)
            continue;
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(photos[0]->kind, report::PageItem::Kind::Image);
        // The page item holds the stored bytes unchanged; scaling shows only in its rectangle.
        EXPECT_EQ(photos[0]->image, png);
        EXPECT_NEAR(photos[0]->rect.top(), title->rect.top(), 1e-6);
        EXPECT_NEAR(photos[0]->rect.left(), c.frame.left(), 1e-6);
        EXPECT_NEAR(photos[0]->rect.width(), c.frame.width(), 1e-6);
        EXPECT_NEAR(photos[0]->rect.height(), c.frame.height(), 1e-6);
        // The frame ends with the payroll section's lines, above the next section.
        double nextSection = 1e9;
        // Finds the nearest section title below the payroll title. If there is none on the page,
        // the large starting value stands and the check that follows holds trivially.
        for (const report::PageItem& i : doc.pages[0].items)
            if (i.name == QLatin1String("section") && i.rect.top() > title->rect.top())
                nextSection = std::min(nextSection, i.rect.top());
        EXPECT_LE(photos[0]->rect.bottom(), nextSection);
    }
}

// The footer message is printed as formatted text: its HTML goes to the
// page as it is kept, and it reads as its plain text on every page.
TEST_P(EmployeeReportsTest, ProfileFooterPrintedAsFormattedText)
{
    // Bound as a parameter below, so the quotes inside the markup need no escaping in the SQL.
    const QString html = q("<p>Private <b>and</b> <span style=\"color:#c00000\">confidential</span></p>");
    db::Query::run(db(), q("INSERT INTO PAYPARA (RPTEMPFOOTER) VALUES (:T)"), {{"T", html}});
    reports::EmployeeProfileParams p;
    p.empFrom = q("E001");
    p.empTo = q("E003");
    p.printFooter = true;
    const report::Document doc = report::layout(reports::EmployeeProfileReport(db(), session_, p));
    ASSERT_GE(doc.pageCount(), 1);
    // Checked page by page, because a total alone would not notice two footers on one page and
    // none on another.
    for (const report::Page& page : doc.pages) {
        int footers = 0;
        for (const report::PageItem& i : page.items)
            if (i.name == QLatin1String("footer")) {
                ++footers;
                EXPECT_EQ(i.kind, report::PageItem::Kind::RichText);
                // The markup and the plain text are kept side by side: the first has to stay
                // exactly as stored for painting, the second lets the text be compared and
                // searched.
                EXPECT_EQ(i.html, html);
                EXPECT_EQ(i.text, q("Private and confidential"));
                EXPECT_EQ(i.band, q("pageFooter"));
            }
        EXPECT_EQ(footers, 1);
    }
}

// Needs no database, so it is a plain TEST and runs once, not once per engine.
TEST(ProfileFooterRtf, PlainTextOfTheDocument)
{
    struct Case {
        const char* rtf;
        const char* text;
    };
    // Font, colour and style tables and the starred generator group give no text. Both par and
    // line break the line, but the final par of the first case leaves no trailing break. After a u
    // escape one fallback character is skipped, so u8364 followed by ?6 gives the euro sign and
    // then 6.
    const Case cases[] = {
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl ;\red255\green0\blue0;}\viewkind4\uc1\pard\f0\fs20 Private and {\b confidential}\par Second line\par})",
         "Private and confidential\nSecond line"},
        {R"({\rtf1 Caf\'e9 \{x\} back\\slash\tab end})", "Caf\u00e9 {x} back\\slash\tend"},
        {R"({\rtf1\uc1 Price \u8364\'80 5 or \u8364?6})", "Price \u20ac 5 or \u20ac6"},
        {R"({\rtf1{\*\generator Riched20 10.0;}{\stylesheet{\s0 Normal;}}Hello\line world})", "Hello\nworld"},
        {R"({\rtf1 \'93quoted\'94 \endash\~ok})", "\u201cquoted\u201d  ok"},
    };
    // Both sides are decoded as UTF-8, because the expected texts contain accented letters, curly
    // quotes and the euro sign; the q helper would read those bytes as Latin-1.
    for (const Case& c : cases)
        EXPECT_EQ(reports::PlainTextOfRtf(QString::fromUtf8(c.rtf)), QString::fromUtf8(c.text)) << c.rtf;
}

// A footer kept as RTF by older data reads, is edited and prints as its text.
TEST_P(EmployeeReportsTest, ProfileFooterKeptAsRtfPrintsItsText)
{
    db::Query::run(db(), q("INSERT INTO PAYPARA (RPTEMPFOOTER) VALUES (:T)"),
                   {{"T", q("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Private and {\\b confidential}\\par Page footer}")}});
    // The conversion happens on reading: the row still holds RTF, while the caller gets plain text
    // with par turned into a line break.
    EXPECT_EQ(reports::ProfileFooterText(db()), q("Private and confidential\nPage footer"));
    reports::EmployeeProfileParams p;
    p.empFrom = p.empTo = q("E001");
    p.printFooter = true;
    const report::Document doc = report::layout(reports::EmployeeProfileReport(db(), session_, p));
    // At the foot of every page.
    const QStringList footers = doc.textsOf(q("footer"));
    // The count equals the number of pages, and the loop then compares each text, so a page with a
    // raw RTF footer would fail.
    EXPECT_EQ(footers.size(), doc.pageCount());
    for (const QString& f : footers)
        EXPECT_EQ(f, q("Private and confidential\nPage footer"));
}

TEST_P(EmployeeReportsTest, AllowanceListingOfTheLoginYear)
{
    // The rows mix the flag spellings the listing has to accept: letters, a number and an empty
    // string. TRANS goes in before BONUS to show that the order comes from the query, and the 2019
    // row must not appear.
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_TAX, IS_OT, IS_NSP, IS_NPL, "
                           "IS_GRP, IS_GROSS_RATEPAY) VALUES "
                           "('2020', 'TRANS', 'Transport', 'Y', 1, 'T', 'N', '', 'Y', '3'), "
                           "('2020', 'BONUS', 'Annual bonus', 'A', 0, 'N', 'Y', 'T', 'N', '9'), "
                           "('2019', 'OLD', 'Old code', 'Y', 1, 'T', 'T', 'T', 'T', '1')"));
    const QList<shell::CategoryCode> codes = shell::YearAllowanceCodes(db(), q("2020"));
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[0].code, q("BONUS"));
    EXPECT_EQ(codes[1].code, q("TRANS"));
    shell::AllowanceListingParams p{q("2020"), q("A"), q("ZZZ"), false, q("VELTO DEMO"), q("ADMIN"), {}};
    const report::Document doc = report::layout(shell::AllowanceListingDocument(db(), p));
    EXPECT_EQ(doc.caption, q("Allowance/Deductions Listing"));
    EXPECT_EQ(doc.textsOf(q("allow_code")), (QStringList{q("BONUS"), q("TRANS")}));
    // This column prints the stored letter itself in brackets, whereas the yes and no columns
    // translate theirs: T becomes YES, N or an empty value becomes NO.
    EXPECT_EQ(doc.textsOf(q("is_fund")), (QStringList{q("[A]"), q("[Y]")}));
    EXPECT_EQ(doc.textsOf(q("is_tax")), (QStringList{q("[0]"), q("[1]")}));
    EXPECT_EQ(doc.textsOf(q("is_ot")), (QStringList{q("[NO]"), q("[YES]")}));
    EXPECT_EQ(doc.textsOf(q("is_npl")), (QStringList{q("[YES]"), q("[NO]")}));
    // The stored 3 selects Base Pay/26; the 9 of BONUS has no formula text and prints None.
    EXPECT_EQ(doc.textsOf(q("formula")), (QStringList{q("None"), q("Base Pay/26")}));
    // The range still fits the codes in this mode: Transport sorts after TRANS, so an upper bound
    // applied to descriptions would have dropped it.
    p.byDescription = true;
    p.from = q("A");
    p.to = q("TRANS");
    EXPECT_EQ(report::layout(shell::AllowanceListingDocument(db(), p)).textsOf(q("desc")),
              (QStringList{q("Annual bonus"), q("Transport")}));
    p.to.clear();
    // As in the dialog, a cleared upper bound gives an empty listing and no error.
    EXPECT_TRUE(report::layout(shell::AllowanceListingDocument(db(), p)).textsOf(q("allow_code")).isEmpty());
}

// TEST_P bodies run only for the parameters the suite is instantiated with, so this line has to
// stay for the database tests above to run.
VELTO_DB_TEST_SUITE(EmployeeReportsTest);

} // namespace
} // namespace velto::test
