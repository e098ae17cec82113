// The library's NS make-up pay report on both engines: its figures against
// the pay run's own NS pay of the same employee, the fourteen-month note,
// who is selected, a month without working days, a stopped run, and the
// dialog offscreen through its widgets.

#include "pay_company.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include "module/module_context.h"
#include "module/reports/forms/TFormNSPNEW.h"
#include "module/reports/forms/report_openers.h"
#include "module/reports/ns_makeup_report.h"
#include "module/tables.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

QString nq(const char* s) { return QString::fromLatin1(s); }

class NsReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        module::registerProgramTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
    }

    void addEmployee(const char* code, QDate hired = QDate(2024, 1, 1), const char* sex = "M", bool calendar = true,
                     const char* user = "U1")
    {
        FixtureEmployee e;
        e.code = nq(code);
        e.salary = m("4400");
        e.hired = hired;
        company_->addEmployee(e, calendar);
        db::Query::run(db(), nq("UPDATE EMPLOYEE SET SEX=:S, EMP_NAME=:N WHERE EMP_NO=:E"),
                       {{nq("S"), nq(sex)}, {nq("N"), nq("NAME ") + nq(code)}, {nq("E"), nq(code)}});
        db::Query::run(db(), nq("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, :U)"), {{nq("E"), nq(code)}, {nq("U"), nq(user)}});
    }
    // NS leave on the working days from `from` to `to`.
    void nsLeave(const char* emp, int id, QDate from = QDate(2026, 4, 6), QDate to = QDate(2026, 4, 17),
                 const char* approved = "Y")
    {
        db::Query::run(db(), nq("INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, END_DATE, APRROVED) "
                                "VALUES (:ID, :E, 'NSP', :S, :T, :A)"),
                       {{nq("ID"), id}, {nq("E"), nq(emp)}, {nq("S"), from}, {nq("T"), to}, {nq("A"), nq(approved)}});
        for (QDate d = from; d <= to; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                db::Query::run(db(), nq("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED) "
                                        "VALUES ('NSP', :E, :D, :ID, 1, 'Y')"),
                               {{nq("E"), nq(emp)}, {nq("D"), d}, {nq("ID"), id}});
    }
    // March 2025 to March 2026: OW 4,400.00 a month, AW in nine of the
    // twelve months of April's window (7,000.00 without the two largest).
    void wages(const char* emp)
    {
        const char* aw[] = {"1000", "0", "1000", "5000", "1000", "0", "1000", "3000", "1000", "0", "1000", "1000", "1000"};
        QDate month(2025, 3, 1);
        for (const char* a : aw) {
            db::Query::run(db(), nq("INSERT INTO YTDEMPL (PERIOD, CYCLE, EMPCODE, CPFOWWAGE, CPFAWWAGE) VALUES (:P, 'E', :E, :OW, :AW)"),
                           {{nq("P"), month.toString(nq("yyyyMM"))}, {nq("E"), nq(emp)},
                            {nq("OW"), month == QDate(2026, 3, 1) ? m("4840") : m("4400")}, {nq("AW"), m(a)}});
            month = month.addMonths(1);
        }
    }

    module::ModuleContext& context(ui::Progress& progress, const char* hideWage = "")
    {
        module::ModuleRequest r;
        r.formCode = nq("NSPRPT");
        r.userId = nq("U1");
        r.year = 2026;
        r.month = 4;
        r.period = 202604;
        r.companyName = nq("NS TEST PTE LTD");
        r.queryTitle = nq("ALL STAFF");
        r.hideWage = nq(hideWage);
        ctx_ = std::make_unique<module::ModuleContext>(db(), prompt_, progress, r);
        return *ctx_;
    }

    std::optional<report::PreparedReport> report(const char* first = "A", const char* last = "ZZZ", const char* hideWage = "")
    {
        return module::NsMakeUpPayReport(context(progress_, hideWage)).PrintNspReport(nq(first), nq(last));
    }

    // The pay run of April for user PAYROLL.
    void payRun(const QStringList& codes)
    {
        ProgramPayRunSteps steps(db(), prompt_);
        PayRunOptions o;
        o.period = nq("202604");
        o.runCode = nq("E");
        o.runYear = 2026;
        o.processDescription = nq(" - [Process :  ]");
        o.employeeCodes = codes;
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        PayRunSession session{nq("PAYROLL"), {}, nq("2026"), nq("2026")};
        session.customer = common::CustomerProfile({.customerId = nq("PROCESSNSP")});
        const PayRunResult r = runPayroll(db(), session, o, steps.steps(), prompt_, progress);
        ASSERT_EQ(r.failed, 0);
    }
    Money runItem(const char* emp)
    {
        return db::Query::scalar(db(), nq("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD='202604' AND EMPCODE=:E AND ALLW_DED_CODE='NSP'"),
                                 {{nq("E"), nq(emp)}})
            .asMoney();
    }
    // A user's work rows of an employee, every figure to the cent.
    QStringList workRows(const char* user, const char* emp)
    {
        QStringList out;
        db::Query r(db(), nq("SELECT * FROM P_HIST1 WHERE USERID=:U AND EMPCODE=:E AND ALW_CODE='#NSP' ORDER BY ID"));
        r.bind(nq("U"), nq(user)).bind(nq("E"), nq(emp));
        for (r.open(); !r.eof(); r.next()) {
            QStringList cells{QString::number(r.integer(nq("ID"))), QString::number(r.integer(nq("RECORDID")))};
            for (const char* c : {"JAN", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "DEC", "SEP", "OCT"})
                cells << r.money(nq(c)).toString(2);
            for (int i = 1; i <= 12; ++i) {
                const QString nn = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
                cells << r.money(nq("YTD") + nn).toString(2) << r.text(nq("DESC") + nn);
            }
            cells << r.text(nq("ALW_DESC"));
            out << cells.join(nq(" "));
        }
        return out;
    }
    int userRows(const char* user)
    {
        return int(db::Query::scalar(db(), nq("SELECT COUNT(*) FROM P_HIST1 WHERE USERID=:U"), {{nq("U"), nq(user)}}).asInt());
    }
    static QStringList employeesOf(const report::PreparedReport& r)
    {
        QStringList out;
        const int col = int(r.fields.indexOf(nq("EMPCODE")));
        for (const auto& row : r.rows)
            out << row.value(col).asString() + nq("/") + row.value(int(r.fields.indexOf(nq("ID")))).asString();
        return out;
    }

    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    std::unique_ptr<PayCompany> company_;
    std::unique_ptr<module::ModuleContext> ctx_;
};

// The report and the pay run on one fixture: the same work rows, and the
// report's total is what the run deducts.
TEST_P(NsReportTest, FiguresAreThePayRunsNsPay)
{
    addEmployee("N1");
    nsLeave("N1", 7);
    wages("N1");
    // Into May: two parts, each with its own window.
    addEmployee("N6");
    nsLeave("N6", 11, QDate(2026, 4, 27), QDate(2026, 5, 8));
    wages("N6");
    payRun({nq("N1"), nq("N6")});
    const std::optional<report::PreparedReport> r = report();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(employeesOf(*r), (QStringList{nq("N1/1"), nq("N6/1"), nq("N6/2")}));
    for (const char* emp : {"N1", "N6"}) {
        SCOPED_TRACE(emp);
        const QStringList rows = workRows("U1", emp);
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows, workRows("PAYROLL", emp));
        Money total;
        db::Query q(db(), nq("SELECT [DEC] FROM P_HIST1 WHERE USERID='U1' AND EMPCODE=:E"));
        q.bind(nq("E"), nq(emp));
        for (q.open(); !q.eof(); q.next())
            total += q.money(nq("DEC"));
        EXPECT_EQ(-total, runItem(emp));
    }
    EXPECT_EQ(runItem("N1").toString(2), nq("-2318.18"));
    EXPECT_EQ(runItem("N6").toString(2), nq("-2438.18"));

    const report::Document doc = report::layout(*r);
    ASSERT_EQ(doc.pageCount(), 2);
    const report::Page& first = doc.pages.at(0);
    for (const char* text : {"NS TEST PTE LTD", "NSP REPORT AS AT  202604", "QUERY : ALL STAFF", "Userid : U1",
                             "Period of NS activity : 06/04/2026 To 17/04/2026", "Duration : Apr 2026 : 12.00",
                             "Total number of days in Apr 2026 : 30.00", "Number of working days during NS activities : 10.00",
                             "Total number of working days : 22.00", "Calculation of Civilian Income Loss",
                             "Ordinary Wages (OW) for Apr 2026 = 4400.00",
                             "Aggregrated Additional Wages (AW) for 12 months from Apr 2026 inclusive : 7000.00 (See below) ",
                             "Average month AW :$7,000.00/10 = $700.00",
                             "OW loss during NS activity :$4,400.00 x (10.00/22.00) =$2,000.00",
                             "AW loss during NS activity :$700.00 x (10.00/22.00) =$318.18",
                             "Total civilian income loss during NS activity : $2,000.00 + $318.18 = $2,318.18"})
        EXPECT_TRUE(first.contains(QLatin1String(text))) << text;
    EXPECT_EQ(first.textsOf(nq("DESC12")), QStringList{nq("Feb 26")});
    EXPECT_EQ(first.textsOf(nq("YTD04")), QStringList{nq("5000.00")});
    // The employee whose leave runs on: both parts on his page, the final
    // total of both under them; the one-part employee has none.
    EXPECT_TRUE(first.textsOf(nq("finalTotal")).isEmpty());
    const report::Page& second = doc.pages.at(1);
    EXPECT_EQ(second.textsOf(nq("EMP_NO")), QStringList{nq("N6")});
    EXPECT_EQ(second.textsOf(nq("finalTotal")), QStringList{nq("$2,438.18")});
    EXPECT_TRUE(second.contains(nq("Ordinary Wages (OW) for May 2026 = 4840.00")));
    EXPECT_EQ(second.textsOf(nq("DESC12")), (QStringList{nq("Feb 26"), nq("Mar 26")}));
    EXPECT_EQ(second.textsOf(nq("note")), (QStringList{QString(), QString()}));
}

// Thirteen months from the hire month to the base month (February) print
// the note instead of the computation; fourteen make it.
TEST_P(NsReportTest, FourteenMonthsOfHistoryBeforeTheComputation)
{
    addEmployee("H13", QDate(2025, 2, 10));
    nsLeave("H13", 1);
    wages("H13");
    addEmployee("H14", QDate(2025, 1, 31));
    nsLeave("H14", 2);
    wages("H14");
    const std::optional<report::PreparedReport> r = report();
    ASSERT_TRUE(r.has_value());
    const report::Document doc = report::layout(*r);
    ASSERT_EQ(doc.pageCount(), 2);

    const report::Page& short13 = doc.pages.at(0);
    EXPECT_EQ(short13.textsOf(nq("EMP_NO")), QStringList{nq("H13")});
    EXPECT_EQ(short13.textsOf(nq("noteCaption")), QStringList{nq("Note ")});
    EXPECT_TRUE(short13.textsOf(nq("note")).join(QString()).replace(QLatin1Char('\n'), QLatin1Char(' ')).contains(
        nq("does not have at least 14 months of payroll data")));
    EXPECT_EQ(short13.textsOf(nq("owLine")), QStringList{QString()});
    EXPECT_EQ(short13.textsOf(nq("aggAwLine")), QStringList{QString()});
    EXPECT_EQ(short13.textsOf(nq("owLoss")), QStringList{QString()});
    EXPECT_TRUE(workRows("U1", "H13").value(0).contains(nq(" 0.00 0.00 0.00 0.00 12.00 ")));

    // JUL = APR x JAN / MAR = 4,400.00 x 10 / 22.
    const report::Page& full14 = doc.pages.at(1);
    EXPECT_EQ(full14.textsOf(nq("EMP_NO")), QStringList{nq("H14")});
    EXPECT_EQ(full14.textsOf(nq("owLoss")), QStringList{nq("OW loss during NS activity :$4,400.00 x (10.00/22.00) =$2,000.00")});
    EXPECT_EQ(full14.textsOf(nq("noteCaption")), QStringList{QString()});
}

TEST_P(NsReportTest, OnlyTheUsersMenWithApprovedLeaveStartingInTheMonth)
{
    for (const char* e : {"A1", "A2", "A3", "A4", "A5", "A6", "A7"})
        wages(e);
    addEmployee("A1");
    nsLeave("A1", 1);
    addEmployee("A2", QDate(2024, 1, 1), "F");                       // a woman
    nsLeave("A2", 2);
    addEmployee("A3");
    nsLeave("A3", 3, QDate(2026, 4, 6), QDate(2026, 4, 17), "N");    // not approved
    addEmployee("A4");
    nsLeave("A4", 4, QDate(2026, 3, 23), QDate(2026, 4, 3));         // started in March
    addEmployee("A5", QDate(2024, 1, 1), "M", true, "OTHER");        // another user's employee
    nsLeave("A5", 5);
    addEmployee("A6");
    nsLeave("A6", 6);
    addEmployee("A7");                                               // wages hidden from the user
    nsLeave("A7", 7);
    db::Query::run(db(), nq("UPDATE EMPLOYEE SET HIDE_WAGE='T' WHERE EMP_NO='A7'"));

    std::optional<report::PreparedReport> r = report("A1", "A7", "T");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(employeesOf(*r), (QStringList{nq("A1/1"), nq("A6/1")}));
    // Out of the range of numbers.
    r = report("A2", "A9");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(employeesOf(*r), (QStringList{nq("A6/1"), nq("A7/1")}));
    // None at all: the report is empty.
    r = report("B1", "B9");
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->rows.isEmpty());
    EXPECT_EQ(userRows("U1"), 0);
}

// Without working days in the calendar the loss cannot be shared by them:
// the run stops with the message and keeps the rows it had.
TEST_P(NsReportTest, AMonthWithoutWorkingDaysStopsTheReport)
{
    addEmployee("C1");
    nsLeave("C1", 1);
    wages("C1");
    ASSERT_TRUE(report().has_value());
    const QStringList before = workRows("U1", "C1");
    ASSERT_EQ(before.size(), 1);
    addEmployee("C2", QDate(2024, 1, 1), "M", false);
    nsLeave("C2", 2);
    wages("C2");

    bool shown = false;
    module::OpenNsMakeUpPayReport(context(progress_), [&](QDialog& d) {
        auto& form = dynamic_cast<module::TFormNSPNEW&>(d);
        form.setShowPreview([&](const report::Document&) { shown = true; });
        form.BitBtn2->click();
    });
    EXPECT_FALSE(shown);
    EXPECT_TRUE(prompt_.texts().contains(
        nq("Employee: C2 has no working days in Apr 2026 in the calendar, hence the NS make-up pay cannot be worked out.")))
        << prompt_.texts().join(nq(" | ")).toStdString();
    EXPECT_EQ(workRows("U1", "C1"), before);
    EXPECT_TRUE(workRows("U1", "C2").isEmpty());
}

// Stopped half way: nothing is shown and the rows of the run before stay.
TEST_P(NsReportTest, AStoppedRunShowsNothing)
{
    for (const char* e : {"D1", "D2"}) {
        addEmployee(e);
        wages(e);
    }
    nsLeave("D1", 1);
    nsLeave("D2", 2);
    ASSERT_TRUE(report("D1", "D1").has_value());
    ASSERT_EQ(userRows("U1"), 1);

    ui::CountingProgress stopsAtSecond(1);
    bool shown = false;
    module::OpenNsMakeUpPayReport(context(stopsAtSecond), [&](QDialog& d) {
        auto& form = dynamic_cast<module::TFormNSPNEW&>(d);
        form.setShowPreview([&](const report::Document&) { shown = true; });
        form.BitBtn2->click();
    });
    EXPECT_FALSE(shown);
    EXPECT_EQ(stopsAtSecond.steps(), 2);
    EXPECT_TRUE(stopsAtSecond.ended());
    EXPECT_EQ(workRows("U1", "D1").size(), 1);
    EXPECT_TRUE(workRows("U1", "D2").isEmpty());
}

TEST_P(NsReportTest, TheDialogOffersTheYearsEmployeesAndPreviewsTheRange)
{
    for (const char* e : {"E1", "E2", "E3"}) {
        addEmployee(e);
        wages(e);
        nsLeave(e, QString::fromLatin1(e).mid(1).toInt());
    }
    report::Document shown;
    bool opened = false;
    module::OpenNsMakeUpPayReport(context(progress_), [&](QDialog& d) {
        opened = true;
        EXPECT_EQ(d.objectName(), nq("TFormNSPNEW"));
        EXPECT_EQ(d.windowTitle(), nq("NSP Report Dialog Ver 9.02"));
        auto* from = d.findChild<QComboBox*>(nq("wwDBLookupCombo1"));
        auto* to = d.findChild<QComboBox*>(nq("wwDBLookupCombo2"));
        auto* preview = d.findChild<QPushButton*>(nq("BitBtn2"));
        ASSERT_TRUE(from && to && preview);
        EXPECT_EQ(preview->text(), nq("&Preview"));
        EXPECT_EQ(from->currentText(), nq("E1"));
        EXPECT_EQ(to->currentText(), nq("E3"));
        to->setEditText(nq("E2"));
        dynamic_cast<module::TFormNSPNEW&>(d).setShowPreview([&](const report::Document& doc) { shown = doc; });
        preview->click();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(shown.textsOf(nq("EMP_NO")), (QStringList{nq("E1"), nq("E2")}));
    EXPECT_EQ(shown.caption, nq("NSP Report"));
}

VELTO_DB_TEST_SUITE(NsReportTest);

} // namespace
} // namespace velto::test
