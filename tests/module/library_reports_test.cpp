// The library's leave summary, bank code listing and access rights report:
// the services on both engines and each form offscreen through its
// opener and widgets.

#include "module/maintenance/access_rights_report.h"
#include "module/maintenance/forms/TFormAcess.h"
#include "module/maintenance/forms/TRBBanklist.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "module/maintenance/library_bank_listing.h"
#include "module/reports/forms/TRBFormLvrpt.h"
#include "module/reports/forms/report_openers.h"
#include "module/reports/leave_summary.h"
#include "payengine/tables.h"
#include "platform/report/layout.h"
#include "setup_forms_fixture.h"

#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPushButton>

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

// Seeds a few employees, banks and users, then compares each report's output with exact expected
// text. The service functions are called first with hand-built parameters, and the laid-out
// document is read back by field name in print order. The openers are then driven through a
// callback that receives the dialog, and a viewer function catches the document it would show.
// Both halves of a test read the same seeded rows, so rows must be inserted before a report or
// form is built. The messages collected in prompt_ show what the user was told.
class LibraryReportsTest : public SetupFormsTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base has to be called explicitly, and
        // first.
        SetupFormsTest::SetUp();
        payengine::registerTables();
        // The helpers and tests below fill these tables: pay() writes P_HTRX, days() the three
        // P_DTRX tables, the bank test PAY_BANK, the access test PASS and PASSDEF. EMPLOYEE,
        // EMPSERV, CODE and PASSTBL are used as well but not listed, so they must exist by other
        // means.
        createTables({"P_HTRX", "P_DTRXND", "P_DTRXNH", "P_DTRXAS", "PAY_BANK", "PASS", "PASSDEF"});
    }
    void staff(const char* empNo, const char* name, const char* dept, const char* cat, double annual, double sick,
               QDate lastPayment = QDate(), const char* hideWage = "F")
    {
        // The row has to exist before the UPDATE, which finds it by EMP_NO and would otherwise
        // change nothing without an error.
        employee(empNo, name, QDate(2000, 1, 1), lastPayment);
        run("UPDATE EMPLOYEE SET DEPARTMENT_CODE = :D, CATEGORY_CODE = :C, ANNL_LVE_ENTITLE = :A, "
            "SICK_LVE_ENTITLE = :S, HIDE_WAGE = :H WHERE EMP_NO = :E",
            {{QStringLiteral("D"), QLatin1String(dept)},
             {QStringLiteral("C"), QLatin1String(cat)},
             {QStringLiteral("A"), annual},
             {QStringLiteral("S"), sick},
             {QStringLiteral("H"), QLatin1String(hideWage)},
             {QStringLiteral("E"), QLatin1String(empNo)}});
        // Ties the employee to user U1. The leave report prints nobody without such rows, as the
        // opener test shows by deleting them.
        run("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'U1')", {{QStringLiteral("E"), QLatin1String(empNo)}});
    }
    // The period is text in the form YYYYMM. The cycle is separate, so one month can hold several
    // rows for an employee, and the report has to add them up.
    void pay(const char* empNo, const char* period, const char* cycle, double annual, double sick)
    {
        run("INSERT INTO P_HTRX (EMPCODE, PERIOD, CYCLE, ANLV_CUR, SICKLV_CUR) VALUES (:E, :P, :C, :A, :S)",
            {{QStringLiteral("E"), QLatin1String(empNo)},
             {QStringLiteral("P"), QLatin1String(period)},
             {QStringLiteral("C"), QLatin1String(cycle)},
             {QStringLiteral("A"), annual},
             {QStringLiteral("S"), sick}});
    }
    void days(const char* table, const char* empNo, const char* period, double frequency)
    {
        // A table name cannot be a bound parameter, so it is joined into the statement; callers
        // pass fixed names. The cycle is fixed at 'E'.
        db::Query::run(db(), QStringLiteral("INSERT INTO ") + QLatin1String(table)
                                 + QStringLiteral(" (EMPCODE, PERIOD, CYCLE, FREQUENCY) VALUES (:E, :P, 'E', :F)"),
                       {{QStringLiteral("E"), QLatin1String(empNo)},
                        {QStringLiteral("P"), QLatin1String(period)},
                        {QStringLiteral("F"), frequency}});
    }
    // Fixes two decimals, so amounts are compared as printed text and not as floating-point
    // numbers.
    static QString m(Money v) { return v.toString(2); }
};

// ---- leave ----

TEST_P(LibraryReportsTest, LeaveOfMarchCoversJanuaryToMarch)
{
    code("DEP", "ADM", "Administration");
    staff("E1", "ADAM LIM", "ADM", "C1", 14, 14);
    staff("E2", "BETTY GOH", "ADM", "C1", 10, 7);
    staff("E3", "CARL ONG", "ADM", "C1", 10, 7, QDate(2000, 12, 31));   // paid last before the year
    staff("E4", "DORA NG", "ADM", "C1", 10, 7, QDate(), "T");           // hidden wages
    pay("E1", "200101", "E", 1, 0.5);
    pay("E1", "200102", "E", 2, 0);
    pay("E1", "200103", "M", 1, 1);
    pay("E1", "200103", "E", 0.5, 0);
    // April 2001 and December 2000 lie just outside the range. Their large values would show at
    // once if a period bound were off by a month.
    pay("E1", "200104", "E", 9, 9);
    pay("E1", "200012", "E", 9, 9);
    days("P_DTRXND", "E1", "200101", 2);
    days("P_DTRXND", "E1", "200103", 1);
    days("P_DTRXNH", "E1", "200103", 3.5);
    days("P_DTRXAS", "E1", "200102", 1);

    LeaveSummaryParams p;
    p.userId = QStringLiteral("U1");
    p.year = 2001;
    p.month = 3;
    // With this flag set, E4, whose HIDE_WAGE is 'T', is left out of the lines.
    p.hideWageFlag = QStringLiteral("T");
    const QList<LeaveSummaryLine> lines = LeaveSummaryLines(db(), p);
    // E3 and E4 drop out, leaving E1 and E2. This is fatal on failure because both lines are
    // indexed below.
    ASSERT_EQ(lines.size(), 2);
    const LeaveSummaryLine& a = lines[0];
    EXPECT_EQ(a.empNo, QStringLiteral("E1"));
    // The description comes from the DEP code added above. No code row was added for category C1,
    // and it prints bare.
    EXPECT_EQ(a.department, QStringLiteral("ADM ( Administration )"));
    EXPECT_EQ(a.category, QStringLiteral("C1"));
    // March has two cycles, so current annual leave is 1 + 0.5 = 1.50. The year to date is 1 + 2 +
    // 1.5 = 4.50, which leaves 14 - 4.50 = 9.50. Sick leave is 1 + 0 = 1.00 for March and 0.5 + 0
    // + 1 = 1.50 for the year, leaving 12.50.
    EXPECT_EQ((QStringList{m(a.curAnnual), m(a.ytdAnnual), m(a.annualBalance), m(a.curSick), m(a.ytdSick),
                           m(a.sickBalance)}),
              (QStringList{"1.50", "4.50", "9.50", "1.00", "1.50", "12.50"}));
    // P_DTRXND gives 1 for March and 2 + 1 = 3 for the year, P_DTRXNH 3.5 for both. The one
    // P_DTRXAS row is in February, so it counts for the year but not for the month.
    EXPECT_EQ((QStringList{m(a.curNpl), m(a.ytdNpl), m(a.curHours), m(a.ytdHours), m(a.curAbsence), m(a.ytdAbsence)}),
              (QStringList{"1.00", "3.00", "3.50", "3.50", "0.00", "1.00"}));
    // No pay records: nothing taken, the full entitlement left.
    const LeaveSummaryLine& b = lines[1];
    EXPECT_EQ(b.empNo, QStringLiteral("E2"));
    EXPECT_EQ((QStringList{m(b.ytdAnnual), m(b.annualBalance), m(b.ytdSick), m(b.sickBalance)}),
              (QStringList{"0.00", "10.00", "0.00", "7.00"}));

    const report::Document doc = report::layout(LeaveSummaryReport(db(), p));
    // Both employees share one department, so the department count appears once. The grand totals
    // add the two lines: 4.50 + 0 taken and 9.50 + 10 left.
    EXPECT_EQ(doc.textsOf(QStringLiteral("deptCount")), QStringList{QStringLiteral("(2 Empl)")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("totalCount")), QStringList{QStringLiteral("(Total Emp 2)")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("grand_YTDANLV")), QStringList{QStringLiteral("4.50")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("grand_ANLVBAL")), QStringList{QStringLiteral("19.50")});
}

TEST_P(LibraryReportsTest, LeaveReportPreviewsAtOnceFromItsOpener)
{
    staff("E1", "ADAM LIM", "ADM", "C1", 14, 14);
    pay("E1", "202403", "E", 2, 0);
    ModuleContext& ctx = context(QStringLiteral("LVREPORT"));
    ctx.request.companyName = QStringLiteral("DEMO PTE LTD");
    ctx.request.queryTitle = QStringLiteral("ALL STAFF");
    int previews = 0;
    OpenLeaveSummaryReport(ctx, [&](QDialog& d) {
        ++previews;
        // The cast fails if the opener shows a parameter form instead of going straight to the
        // preview.
        EXPECT_TRUE(dynamic_cast<QPrintPreviewDialog*>(&d));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Leave Report"));
    });
    EXPECT_EQ(previews, 1);

    // The opener hands out just the preview dialog, so the form is used directly here to get at
    // the document's text.
    TRBFormLvrpt form(ctx);
    report::Document shown;
    form.PrintLeaveReport([&](const report::Document& doc) { shown = doc; });
    EXPECT_EQ(shown.textsOf(QStringLiteral("query")), QStringList{QStringLiteral("QUERY ALL STAFF")});
    EXPECT_EQ(shown.textsOf(QStringLiteral("userId")), QStringList{QStringLiteral("U1")});
    EXPECT_EQ(shown.textsOf(QStringLiteral("CURANLV")), QStringList{QStringLiteral("2.00")});
    EXPECT_TRUE(prompt_.texts().isEmpty());

    // Nobody to print: told, nothing shown.
    run("DELETE FROM EMPSERV");
    // The employee and pay rows are still there; removing the EMPSERV rows is enough to empty the
    // report. The preview count must stay at 1.
    OpenLeaveSummaryReport(ctx, [&](QDialog&) { ++previews; });
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(prompt_.last(), QStringLiteral("No record found"));
}

// ---- bank codes ----

TEST_P(LibraryReportsTest, BankListingOfARangeListsEveryBranch)
{
    // Branch 002 of bank 7171 is inserted before 001, so the expected 001, 002 proves that the
    // listing sorts and does not follow insertion order.
    struct Bank {
        const char* id;
        const char* branch;
        const char* name;
    } banks[] = {{"7171", "002", "DBS"}, {"7171", "001", "DBS"}, {"7339", "001", "OCBC"}, {"9999", "", "CASH"}};
    for (const Bank& b : banks)
        run("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME, BK_OFFICER) VALUES (:I, :B, :N, 'Mr Tan')",
            {{QStringLiteral("I"), QLatin1String(b.id)},
             {QStringLiteral("B"), QLatin1String(b.branch)},
             {QStringLiteral("N"), QLatin1String(b.name)}});
    // Both ends of the range belong to it: 7171 and 7339 are listed, 9999 is not.
    BankListingParams p;
    p.fromBank = QStringLiteral("7171");
    p.toBank = QStringLiteral("7339");
    p.companyHeading = QStringLiteral("DEMO PTE LTD");
    const report::Document doc = report::layout(LibraryBankListing(db(), p));
    EXPECT_EQ(doc.textsOf(QStringLiteral("LINE")), (QStringList{"1.", "2.", "3."}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("BANK_BRANCH")), (QStringList{"001", "002", "001"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("BK_OFFICER")).size(), 3);
    EXPECT_EQ(doc.caption, QStringLiteral("Bank Listing Report"));
    // From 9999 to 7339 is a reversed range. It gives no rows; the ends are not swapped.
    p.fromBank = QStringLiteral("9999");
    EXPECT_TRUE(LibraryBankListing(db(), p).rows.isEmpty());

    report::Document shown;
    bool opened = false;
    OpenLibraryBankListing(context(QStringLiteral("BANKLIST")), [&](QDialog& d) {
        opened = true;
        auto& form = dynamic_cast<TRBBanklist&>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Bank Listing"));
        auto* from = child<QComboBox>(form, "wwDBLookupCombo1");
        auto* to = child<QComboBox>(form, "wwDBLookupCombo2");
        // The form starts with the first bank in From and the last in To, so the first click lists
        // all four rows.
        EXPECT_EQ(from->currentData().toString(), QStringLiteral("7171"));
        EXPECT_EQ(to->currentData().toString(), QStringLiteral("9999"));
        form.setViewer([&](const report::Document& doc) { shown = doc; });
        child<QPushButton>(form, "BitBtn2")->click();
        EXPECT_EQ(shown.textsOf(QStringLiteral("LINE")).size(), 4);
        // From after To: nothing listed.
        from->setCurrentIndex(from->count() - 1);
        to->setCurrentIndex(0);
        // Cleared so that the zero page count below speaks for the second click and not for the
        // four-row document left from the first.
        shown = {};
        child<QPushButton>(form, "BitBtn2")->click();
        EXPECT_EQ(shown.pageCount(), 0);
        EXPECT_EQ(prompt_.last(), QStringLiteral("No record found"));
        child<QPushButton>(form, "BitBtn1")->click();
    });
    // Without this the test would pass unnoticed if the opener never called back, since the form's
    // checks sit inside the callback.
    EXPECT_TRUE(opened);
}

// ---- access rights ----

TEST_P(LibraryReportsTest, AccessRightsOfUsersWithRightsRowsAndNoPassword)
{
    struct User {
        const char* id;
        const char* name;
        const char* hideWage;
    } users[] = {{"ANN", "Ann Lee", "C"}, {"BOB", "Bob Tan", "T"}, {"CAT", "Cat Ng", "F"}};
    for (const User& u : users)
        run("INSERT INTO PASS (ID, PASS_NAME, PASSWORD, HIDEWAGE, VIEWDATA, AUDIT) VALUES (:I, :N, 'S3cretHash$x', :H, 'T', 'F')",
            {{QStringLiteral("I"), QLatin1String(u.id)},
             {QStringLiteral("N"), QLatin1String(u.name)},
             {QStringLiteral("H"), QLatin1String(u.hideWage)}});
    // PASSDEF describes item 1 alone. ANN's item 2 therefore has no description, and the report
    // prints its menu name, Custom9.
    run("INSERT INTO PASSDEF (CATEGORY, ITEMNO, DESCRIPTION, MENU) VALUES ('PAYROLL', 1, 'Pay Record', 'PayRec1')");
    // ANN's item 2 is inserted before item 1 to show that the report sorts by item. An empty mode
    // and "N" are both used because both must print as "No".
    struct Right {
        const char* id;
        int item;
        const char* menu;
        bool access;
        const char* write;
        const char* remove;
    } rights[] = {{"ANN", 2, "Custom9", false, "N", "N"}, {"ANN", 1, "PayRec1", true, "Y", ""},
                  {"CAT", 1, "PayRec1", true, "", "Y"}};
    for (const Right& r : rights)
        run("INSERT INTO PASSTBL (ID, CATEGORY, ITEMNO, MENU, ACCESS, WRITE_MODE, DELETE_MODE) "
            "VALUES (:I, 'PAYROLL', :N, :M, :A, :W, :D)",
            {{QStringLiteral("I"), QLatin1String(r.id)},
             {QStringLiteral("N"), r.item},
             {QStringLiteral("M"), QLatin1String(r.menu)},
             {QStringLiteral("A"), r.access},
             {QStringLiteral("W"), QLatin1String(r.write)},
             {QStringLiteral("D"), QLatin1String(r.remove)}});

    AccessReportParams p;
    p.fromId = QStringLiteral("ANN");
    p.toId = QStringLiteral("CAT");
    const report::Document doc = report::layout(AccessRightsReport(db(), p));
    // BOB has no rights rows: not printed.
    EXPECT_EQ(doc.textsOf(QStringLiteral("userId")), (QStringList{"ANN", "CAT"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("LINE")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("DESCRIPTION")), (QStringList{"Pay Record", "Custom9", "Pay Record"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("ACCESS")), (QStringList{"Yes", "No", "Yes"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("WRITE")), (QStringList{"Yes", "No", "No"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("DELETE")), (QStringList{"No", "No", "Yes"}));
    // Printed once per user: ANN's "C" becomes QUERY and CAT's "F" becomes " NO", where the
    // leading space is part of the expected text.
    EXPECT_EQ(doc.textsOf(QStringLiteral("HIDEWAGE")), (QStringList{"QUERY", " NO"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("VIEWDATA")), (QStringList{"YES", "YES"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("AUDIT")), (QStringList{" NO", " NO"}));
    // Searches the texts of all pages, not just the known fields, so a password printed anywhere
    // fails the test.
    for (const report::Page& page : doc.pages)
        for (const QString& t : page.texts())
            EXPECT_FALSE(t.contains(QStringLiteral("S3cret"))) << t.toStdString();
    // BOB's "T" never reaches the page, so its text is checked directly. An unknown flag comes
    // back unchanged.
    EXPECT_EQ(HideWageFlagText(QStringLiteral("T")), QStringLiteral("YES"));
    EXPECT_EQ(HideWageFlagText(QStringLiteral("X")), QStringLiteral("X"));

    // The dialog, opened by the maintenance user: its two diagnostics.
    ModuleContext& ctx = context(QStringLiteral("ACCESS"));
    ctx.maintenanceUserId = QStringLiteral("U1");
    report::Document shown;
    OpenAccessRightsReport(ctx, [&](QDialog& d) {
        auto& form = dynamic_cast<TFormAcess&>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Access Rights Report"));
        EXPECT_EQ(child<QComboBox>(form, "wwDBLookupCombo1")->currentData().toString(), QStringLiteral("ANN"));
        EXPECT_EQ(child<QComboBox>(form, "wwDBLookupCombo2")->currentData().toString(), QStringLiteral("CAT"));
        form.setViewer([&](const report::Document& doc) { shown = doc; });
        child<QPushButton>(form, "BitBtn2")->click();
        child<QPushButton>(form, "BitBtn1")->click();
    });
    // An exact comparison: the two messages in this order and no other, so the report did not end
    // in "No record found".
    EXPECT_EQ(prompt_.texts(), (QStringList{"CREATE FormAcess !", "CREATE FormAcess showmodal!"}));
    EXPECT_EQ(shown.textsOf(QStringLiteral("LINE")).size(), 3);
    EXPECT_EQ(shown.caption, QStringLiteral("Access Rights Report"));
}

// TEST_P only defines the tests; this line instantiates them for the database engines.
VELTO_DB_TEST_SUITE(LibraryReportsTest);

} // namespace
} // namespace velto::test
