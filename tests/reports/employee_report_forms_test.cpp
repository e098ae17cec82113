// The employee report dialogs offscreen, through their widgets, on both
// engines: what their boxes offer, the choices they hand to the report, the
// footer editor's write right and the allowance form of the code listing
// dialog.

#include "register_fixture.h"
#include "reports/forms/report_session_contexts.h"

#include "common/session/command_right.h"
#include "common/session/session.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/employee/employee_profile.h"
#include "reports/employee/forms/TFormRptFooter.h"
#include "reports/employee/forms/TRptParamEmpList.h"
#include "reports/employee/forms/TRptParamEmployee.h"
#include "shell/main/forms/TRptParamCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QPushButton>

namespace velto::test {
namespace {

// Builds the report dialogs over a small seeded company, works their widgets and checks what they
// offer and what they hand to the report. SetUp fills the tables and a session for ADMIN in period
// 202003; most dialogs take that session, and a scripted prompt answers in place of message boxes.
// Where a test clicks the print button, a viewer callback catches the laid-out document, so its
// text can be checked without a preview. Buttons and boxes are mostly found by object name, so
// renaming one in a form makes findChild return null here.
QString q(const char* s) { return QString::fromLatin1(s); }

// Reads the data behind each entry, not its visible text, so the expected lists hold bare codes
// whatever the box displays.
QStringList itemsOf(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemData(i).toString();
    return out;
}

class EmployeeReportFormsTest : public RegisterDbTest {
protected:
    // E003's service row belongs to OTHER while the session user is ADMIN, so the dialogs have to
    // leave it out. The AAA allowance code is of 2019 and the session period of 2020, which makes
    // it the code the year filter has to drop.
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        createTables({"EMP_ALW"});
        addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("1"));
        addEmployee(q("E002"), q("BOB LIM"), q("D2"), q("7171"), q("2"));
        addEmployee(q("E003"), q("OTHER USER"), q("D2"), q("7171"), q("3"));
        db::Query::run(db(), q("UPDATE EMPSERV SET USERID = 'OTHER' WHERE EMP_NO = 'E003'"));
        db::Query::run(db(), q("UPDATE EMPLOYEE SET NEW_IC = 'S1234567D'"));
        addAllowanceCode(q("MEAL"), q("Meal"));
        addAllowanceCode(q("TRANS"), q("Transport"));
        db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2019', 'AAA', 'Old')"));
        // The only allowance entry is E001 with TRANS. E002 and the code MEAL stay without one, so
        // the allowance report has a single row to print.
        db::Query::run(db(), q("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, ID, AMT, IS_PAY_MONTHLY) VALUES "
                               "('E001', 'TRANS', 1, 120, 'T')"));
        session.Db = &db();
        session.UserId = q("ADMIN");
        session.EditCycle = q("E");
        session.CompanyName = q("VELTO DEMO PTE LTD");
        session.setPeriod(q("202003"));
    }

    common::Session session;
    ui::ScriptedPrompt prompt;
};

TEST_P(EmployeeReportFormsTest, QuickListDialogOffersTheUsersEmployeesAndMasks)
{
    reports::TRptParamEmpList dialog(db(), reports::ReportSessionOf(session), prompt, q("LIST-BYEMPNO"));
    EXPECT_EQ(dialog.windowTitle(), q("List by Employee No"));
    // The other user's employee is not offered.
    EXPECT_EQ(itemsOf(dialog.from()), (QStringList{q("E001"), q("E002")}));
    // The range starts as the first and the last value offered, so an untouched dialog covers all
    // the offered employees.
    EXPECT_EQ(dialog.from()->currentText(), q("E001"));
    EXPECT_EQ(dialog.to()->currentText(), q("E002"));
    report::Document shown;
    dialog.setViewer([&](const report::Document& d) { shown = d; });
    dialog.findChild<QPushButton*>(q("Button2"))->click();
    // The masking box starts ticked: S1234567D has nine characters, so it prints as five stars and
    // 567D, once for each of the two employees.
    EXPECT_EQ(shown.textsOf(q("identity")), (QStringList{q("*****567D"), q("*****567D")}));
    dialog.findChild<QCheckBox*>(q("MaskNric"))->setChecked(false);
    // With the upper bound at E001 one employee remains, and the next click replaces the document
    // held in shown.
    dialog.to()->setEditText(q("E001"));
    dialog.findChild<QPushButton*>(q("Button2"))->click();
    EXPECT_EQ(shown.textsOf(q("identity")), QStringList{q("S1234567D")});
    EXPECT_TRUE(prompt.texts().isEmpty());

    reports::TRptParamEmpList byDept(db(), reports::ReportSessionOf(session), prompt, q("LIST-BYDEP"));
    EXPECT_EQ(itemsOf(byDept.from()), (QStringList{q("D1"), q("D2")}));
    // An unknown report key is refused by the constructor, so no half-configured dialog exists.
    EXPECT_THROW(reports::TRptParamEmpList(db(), reports::ReportSessionOf(session), prompt, q("LIST-NONE")),
                 velto::Error);
}

TEST_P(EmployeeReportFormsTest, EmployeeDialogInItsTwoForms)
{
    reports::TRptParamEmployee profile(db(), session, prompt, reports::TRptParamEmployee::Mode::Profile);
    EXPECT_EQ(profile.windowTitle(), q("Print Employee Detail"));
    EXPECT_FALSE(profile.findChild<QGroupBox*>(q("Option"))->isHidden());
    EXPECT_TRUE(profile.findChild<QComboBox*>(q("CodeFrom"))->isHidden());
    EXPECT_EQ(itemsOf(profile.findChild<QComboBox*>(q("EmpFrom"))), (QStringList{q("E001"), q("E002")}));
    // A company whose parameters keep the footer offers it, unticked.
    EXPECT_FALSE(profile.findChild<QCheckBox*>(q("CheckBoxFooter"))->isHidden());
    EXPECT_FALSE(profile.findChild<QCheckBox*>(q("CheckBoxFooter"))->isChecked());
    // With these eight section boxes unticked the report keeps its employee headings but has no
    // detail lines; the empty line check after the click depends on it.
    for (const char* box : {"Payroll", "Progression", "WorkingDays", "JobPersonal", "Confirmation", "Contact", "Bank", "Spouse"})
        profile.findChild<QCheckBox*>(q(box))->setChecked(false);
    profile.findChild<QComboBox*>(q("Group1"))->setCurrentIndex(3);   // NA
    const reports::EmployeeProfileParams pp = profile.profileParams();
    EXPECT_EQ(pp.groupBy, reports::EmployeeGroupBy::None);
    EXPECT_TRUE(pp.maskNric);
    EXPECT_FALSE(pp.sections.payroll);
    // The photo format setting: "BMP" prints the photo at its own size.
    EXPECT_FALSE(pp.photoAtOwnSize);
    // The session changes after the dialog was built, so profileParams has to read the setting at
    // each call and not keep a copy. Case does not matter: BMP and bmp both give true.
    for (const auto& [format, ownSize] : {std::pair{"BMP", true}, std::pair{"bmp", true}, std::pair{"JPG", false}}) {
        session.PictureType = q(format);
        EXPECT_EQ(profile.profileParams().photoAtOwnSize, ownSize) << format;
    }
    report::Document shown;
    profile.setViewer([&](const report::Document& d) { shown = d; });
    profile.findChild<QPushButton*>(q("Button1"))->click();
    EXPECT_EQ(shown.caption, q("Employee Profiles Report"));
    EXPECT_EQ(shown.textsOf(q("employee")).size(), 2);
    EXPECT_TRUE(shown.textsOf(q("line")).isEmpty());

    reports::TRptParamEmployee allowance(db(), session, prompt, reports::TRptParamEmployee::Mode::AllowanceDetail);
    EXPECT_TRUE(allowance.findChild<QGroupBox*>(q("Option"))->isHidden());
    EXPECT_FALSE(allowance.findChild<QComboBox*>(q("CodeFrom"))->isHidden());
    // The login year's codes only.
    EXPECT_EQ(itemsOf(allowance.findChild<QComboBox*>(q("CodeFrom"))), (QStringList{q("MEAL"), q("TRANS")}));
    const reports::AllowanceDetailParams ap = allowance.allowanceParams();
    EXPECT_EQ(ap.codeFrom, q("MEAL"));
    EXPECT_EQ(ap.codeTo, q("TRANS"));
    // Until the click, shown still holds the profile report; the caption check proves that it was
    // replaced.
    allowance.setViewer([&](const report::Document& d) { shown = d; });
    allowance.findChild<QPushButton*>(q("Button1"))->click();
    EXPECT_EQ(shown.caption, q("Employee Allowance Report"));
    // Both codes lie in the range MEAL to TRANS, but a code without an entry gives no row.
    EXPECT_EQ(shown.textsOf(q("allow_code")), QStringList{q("TRANS")});
    EXPECT_EQ(shown.textsOf(q("amt")), QStringList{q("120.00")});
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(q("|")).toStdString();
}

TEST_P(EmployeeReportFormsTest, FooterEditorSavesOnlyWithTheWriteRight)
{
    db::Query::run(db(), q("INSERT INTO PAYPARA (RPTEMPFOOTER) VALUES ('Old text')"));
    const common::Actor actor{q("ADMIN"), QString(), QString()};
    {
        // The third argument is the write right: without it the text can be read but neither
        // edited nor saved. The inner scope destroys this form before the editable one is built.
        reports::TFormRptFooter readOnly(db(), actor, false, prompt);
        EXPECT_EQ(readOnly.editor()->toPlainText(), q("Old text"));
        EXPECT_TRUE(readOnly.editor()->isReadOnly());
        EXPECT_FALSE(readOnly.findChild<QPushButton*>(q("Save"))->isEnabled());
    }
    reports::TFormRptFooter editor(db(), actor, true, prompt);
    EXPECT_TRUE(editor.editor()->acceptRichText());
    editor.editor()->setHtml(q("New <b>bold</b> text"));
    // Closing with a change asks to save it.
    prompt.answerYes(q("Save record ?"));
    // The yes has to be queued before this call, since reject asks the question itself. The edited
    // text is then read back from the database, not from this form.
    editor.reject();
    // Kept as formatted text: the bold word stays bold when it is read again.
    const QString kept = reports::ProfileFooterText(db());
    EXPECT_TRUE(Qt::mightBeRichText(kept)) << kept.toStdString();
    reports::TFormRptFooter again(db(), actor, true, prompt);
    EXPECT_EQ(again.editor()->toPlainText(), q("New bold text"));
    QTextCursor at(again.editor()->document());
    // charFormat describes the character before the cursor: position 5, the length of "New b",
    // looks at the bold b, and position 1 looks at the plain N.
    at.setPosition(q("New b").size());
    EXPECT_GT(at.charFormat().fontWeight(), int(QFont::Normal));
    at.setPosition(q("N").size());
    EXPECT_EQ(at.charFormat().fontWeight(), int(QFont::Normal));
}

TEST_P(EmployeeReportFormsTest, CodeListingDialogInItsAllowanceForm)
{
    // Here listing returns the document directly, so neither a viewer nor a button click is
    // needed.
    const auto dialog = shell::TRptParamCode::allowanceListing(db(), session, prompt);
    EXPECT_EQ(dialog->windowTitle(), q("Print Code parameter dialog"));
    EXPECT_EQ(dialog->from()->currentText(), q("MEAL"));
    EXPECT_EQ(dialog->to()->currentText(), q("TRANS"));
    const report::Document doc = dialog->listing();
    EXPECT_EQ(doc.caption, q("Allowance/Deductions Listing"));
    EXPECT_EQ(doc.textsOf(q("allow_code")), (QStringList{q("MEAL"), q("TRANS")}));
    // An empty upper bound selects nothing; it is not read as an open end.
    dialog->to()->setEditText(QString());
    EXPECT_TRUE(dialog->listing().textsOf(q("allow_code")).isEmpty());
}

VELTO_DB_TEST_SUITE(EmployeeReportFormsTest);

} // namespace
} // namespace velto::test
