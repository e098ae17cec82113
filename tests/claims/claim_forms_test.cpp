// The claim form and the claim table form, offscreen: rights, a claim
// entered through the boxes, the employee search, the in-patient page and
// the dependant ages, typed codes and their set-up, the sub-claim's
// allowance code and the boxes the scheme opens, and the grid keys of the
// table form.

#include "claims/claim_limit_tables.h"
#include "claims/claim_service.h"
#include "claims/forms/TFormMedTable.h"
#include "claims/forms/TFormMedical.h"
#include "claims_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::claims;

namespace velto::test {
namespace {

// Each test starts from the same small set of rows and drives a real form through its widgets.
// Widgets are found by object name, so renaming a box in a form breaks these tests at run time,
// not at compile time. What the forms say to the user is read back from prompt_, and what they
// store is read back from the database.
class ClaimFormsTest : public ClaimsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the helper calls below already write rows.
        ClaimsTest::SetUp();
        code(QStringLiteral("MED"), QStringLiteral("GP"));
        // One band: service years 0 to 99 allow 300 a year. The last argument is the employee's
        // share in percent, so a claim of 40 gives the employer 36.
        scheme(QStringLiteral("GOLD"), QStringLiteral("GP"), 1, {{0, 99, 300}}, 10);
        employee(QStringLiteral("E1"), QDate(2015, 1, 1));
        employee(QStringLiteral("E2"), QDate(2016, 1, 1));
        // E2 starts with 250 of the 300 used, which leaves 50, while E1 starts with no claims.
        // Several tests count on E1 being empty, since they read back a new claim by employee
        // number alone.
        claimRow(QStringLiteral("E2"), QStringLiteral("GP"), QDate(2024, 2, 1), 250);
    }
    // Finds a widget at any depth below the form by its object name and type. A non-fatal
    // expectation is used because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value; it prints the missing name before the caller gets the null pointer.
    template <class T>
    T* child(QWidget& form, const char* name)
    {
        T* w = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
};

// New, Save and Cancel need the write right and a form that is not view only. Delete needs the
// remove right on top of that, so the second case hides it although its remove flag is true.
TEST_P(ClaimFormsTest, RightsDecideTheEntryButtons)
{
    ClaimService service(context(), prompt_);
    struct Case {
        const char* name;
        bool write, remove, viewOnly;
        bool entry, del;
    } cases[] = {
        {"all rights", true, true, false, true, true},
        {"no write right", false, true, false, false, false},
        {"write but view only", true, true, true, false, false},
        {"no delete right", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        ClaimFormOptions o;
        o.write = c.write;
        o.remove = c.remove;
        o.viewOnly = c.viewOnly;
        // The rights are handed over at construction, so each case builds its own form.
        TFormMedical form(service, prompt_, o);
        // isVisible() is true only when the parents are shown too; without this call even the
        // permitted buttons would count as invisible.
        form.show();
        for (const char* b : {"btnNew", "btnSave", "btnCancel"})
            EXPECT_EQ(child<QPushButton>(form, b)->isVisible(), c.entry) << c.name << " " << b;
        EXPECT_EQ(child<QPushButton>(form, "btnDelete")->isVisible(), c.del) << c.name;
    }
}

// Follows one claim from the boxes to the table and back to the balance label, with an amount
// large enough to reach the yearly limit.
TEST_P(ClaimFormsTest, ClaimEnteredThroughTheBoxesIsCappedAndSaved)
{
    ClaimService service(context(), prompt_);
    ClaimFormOptions o;
    // Opens the form on E2 instead of the first employee, because E2 has the earlier claim that
    // makes the limit bite.
    o.lastEmployee = QStringLiteral("E2");
    TFormMedical form(service, prompt_, o);
    form.show();
    ASSERT_EQ(form.currentEmployee(), QStringLiteral("E2"));
    // 300 allowed less the 250 already claimed.
    EXPECT_EQ(child<QLabel>(form, "lblBalance")->text(), QStringLiteral("50.00"));

    QTest::mouseClick(child<QPushButton>(form, "btnNew"), Qt::LeftButton);
    ASSERT_TRUE(form.editing());
    auto* code = child<QComboBox>(form, "cbMedicalCode");
    auto* amount = child<QLineEdit>(form, "edClaimAmount");
    // The amount goes in before the code is activated. setText() does not emit editingFinished, so
    // it is the activation below that the expected split is checked after.
    amount->setText(QStringLiteral("200"));
    code->setCurrentIndex(code->findData(QStringLiteral("GP")));
    // setCurrentIndex() emits currentIndexChanged but not activated, which Qt keeps for a choice
    // made by the user. The test emits it by hand to stand for that choice.
    emit code->activated(code->currentIndex());
    // 90 % of 200 is 180; what is left of the year's 300 is 50.
    EXPECT_EQ(child<QLineEdit>(form, "edEmployerAmount")->text(), QStringLiteral("50.00"));
    // The employee bears whatever the employer does not: 200 - 50 = 150, not just the 10 percent
    // share of 20.
    EXPECT_EQ(child<QLineEdit>(form, "edEmployeeAmount")->text(), QStringLiteral("150.00"));
    EXPECT_EQ(child<QComboBox>(form, "cbPatientType")->currentData().toString(), QStringLiteral("O"));
    // Dates are typed day first, so this is 4 March 2024, the date the query below looks for.
    child<QLineEdit>(form, "edClaimDate")->setText(QStringLiteral("04/03/2024"));
    child<QLineEdit>(form, "edVisitDate")->setText(QStringLiteral("04/03/2024"));
    QTest::mouseClick(child<QPushButton>(form, "btnSave"), Qt::LeftButton);
    // On failure the collected prompts are printed, since a refused save explains itself only
    // there.
    EXPECT_FALSE(form.editing()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(child<QTableWidget>(form, "gridClaims")->rowCount(), 2);
    // Selecting by date leaves out E2's earlier claim of 1 February, which would otherwise match
    // as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT EMPLOYER_AMOUNT FROM MEDICAL WHERE MEDICAL_DATE = :D"),
                     {{QStringLiteral("D"), QDate(2024, 3, 4)}})
                  .asMoney()
                  .toString(2),
              QStringLiteral("50.00"));
    // The label is brought up to date by the save: 300 - 250 - 50 leaves nothing.
    EXPECT_EQ(child<QLabel>(form, "lblBalance")->text(), QStringLiteral("0.00"));
}

// A refused save must leave three things alone: the edit state, the text already typed, and the
// table.
TEST_P(ClaimFormsTest, RefusedSaveKeepsTheClaimInEdit)
{
    ClaimService service(context(), prompt_);
    TFormMedical form(service, prompt_, {});
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "btnNew"), Qt::LeftButton);
    child<QLineEdit>(form, "edClaimDate")->setText(QStringLiteral("04/03/2024"));
    // One day before the claim date, the smallest step that breaks the date order.
    child<QLineEdit>(form, "edApprovedDate")->setText(QStringLiteral("03/03/2024"));
    auto* code = child<QComboBox>(form, "cbMedicalCode");
    code->setCurrentIndex(code->findData(QStringLiteral("GP")));
    QTest::mouseClick(child<QPushButton>(form, "btnSave"), Qt::LeftButton);
    EXPECT_TRUE(form.editing());
    EXPECT_EQ(prompt_.texts().last(), QStringLiteral("Approval date must be greater than or equal to Claim Date!"));
    EXPECT_EQ(child<QLineEdit>(form, "edApprovedDate")->text(), QStringLiteral("03/03/2024"));
    // E1 has no claims from the set-up, so a count of zero shows that nothing was written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MEDICAL WHERE EMPCODE = 'E1'")).asInt(), 0);
}

// Works through deleting, the global update and closing in one form. The steps build on each
// other: the delete leaves only code A, and that row's amount is what the update then gives the
// employee.
TEST_P(ClaimFormsTest, TableFormKeysAndClosing)
{
    code(QStringLiteral("CAT"), QStringLiteral("A"));
    code(QStringLiteral("CAT"), QStringLiteral("B"));
    // The table object is declared outside the inner block because the form works on it and its
    // rows are looked at again after the form is gone.
    ClaimLimitTables tables(db(), QStringLiteral("2024"), ClaimTableMode::Training);
    tables.addRow(QStringLiteral("A"), Money::fromUnits(100));
    tables.addRow(QStringLiteral("B"), Money::fromUnits(200));
    // The 5 differs from both table amounts, so it is plain whether the update has touched the
    // row.
    exec(QStringLiteral("INSERT INTO EMP_MAXC (EMPCODE, [YEAR], MAXCLAIM) VALUES ('E1', '2024', 5)"), {});
    {
        TFormMedTable form(tables, prompt_, {});
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Training Claim Setup Table By Category"));
        ASSERT_EQ(form.grid()->rowCount(), 2);
        // F4 on the second row deletes that row only.
        form.grid()->setCurrentCell(1, 0);
        // Answers are queued before the key or click, because the question is asked and answered
        // while that event is still being handled.
        prompt_.answerYes(QStringLiteral("Delete code ?"));
        // The key goes to the form itself, not to the grid, so this covers the form's own key
        // handling.
        QTest::keyClick(&form, Qt::Key_F4);
        ASSERT_EQ(tables.rows().size(), 1);
        EXPECT_EQ(tables.rows().first().code, QStringLiteral("A"));

        // No to the global update changes nothing and says nothing.
        prompt_.clear();
        prompt_.answerNo(QStringLiteral("Global Update Training entitlement?"));
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("btnGlobalUpdate")), Qt::LeftButton);
        // The one text is the question itself; a second would mean that a completion message
        // followed the No.
        EXPECT_EQ(prompt_.texts().size(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT MAXCLAIM FROM EMP_MAXC")).asMoney().toString(2), QStringLiteral("5.00"));
        prompt_.answerYes(QStringLiteral("Global Update Training entitlement?"));
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("btnGlobalUpdate")), Qt::LeftButton);
        EXPECT_EQ(prompt_.texts().last(), QStringLiteral("Update completed!"));
        // E1 goes from 5 to 100, the amount of the remaining code A.
        EXPECT_EQ(scalar(QStringLiteral("SELECT MAXCLAIM FROM EMP_MAXC")).asMoney().toString(2), QStringLiteral("100.00"));

        // A half-entered new row, No at closing: nothing is stored.
        form.appendRow();
        // With signals blocked, the grid does not report the changed cell, so the form sees the
        // text only when it closes. This is what makes the row half-entered.
        form.grid()->blockSignals(true);
        form.grid()->item(1, 0)->setText(QStringLiteral("B"));
        form.grid()->blockSignals(false);
        prompt_.answerNo(QStringLiteral("Save record ?"));
        // Closing through reject() is what raises the save question answered above.
        form.reject();
    }
    // Only A is left: B was deleted earlier, and its retyped code was dropped with the unsaved
    // row.
    EXPECT_EQ(tables.rows().size(), 1);
}

// The search itself is a callback supplied by the program; the form only acts on the employee
// number it returns.
TEST_P(ClaimFormsTest, SearchButtonMovesToTheChosenEmployee)
{
    ClaimService service(context(), prompt_);
    {
        TFormMedical form(service, prompt_, {});
        form.show();
        // Without the program's search there is nothing to search with.
        EXPECT_FALSE(child<QPushButton>(form, "btnSearch")->isEnabled());
    }
    QString chosen = QStringLiteral("E2");
    ClaimFormOptions o;
    // Captured by reference, so changing the variable later changes what the next click returns
    // without building another form. The variable must therefore outlive the form.
    o.pickEmployee = [&chosen] { return chosen; };
    TFormMedical form(service, prompt_, o);
    form.show();
    // With no last employee given, the form opens on the first in the list, so the move to E2 is a
    // real change.
    ASSERT_EQ(form.currentEmployee(), QStringLiteral("E1"));
    QTest::mouseClick(child<QPushButton>(form, "btnSearch"), Qt::LeftButton);
    EXPECT_EQ(form.currentEmployee(), QStringLiteral("E2"));
    EXPECT_EQ(child<QComboBox>(form, "cbEmpName")->currentText(), QStringLiteral("Name E2"));
    // The grid is reloaded along with the employee and shows E2's single claim from the set-up.
    EXPECT_EQ(child<QTableWidget>(form, "gridClaims")->rowCount(), 1);
    // E2 joined on 1 January 2016, so 8 years and 3 months is reached in April 2024. The expected
    // text depends on the date the form counts to.
    EXPECT_EQ(child<QLabel>(form, "lblServiceYear")->text(), QStringLiteral("Service Year : 8 year 3 month "));
    // Cancelled, or a number outside the list: the employee stays.
    for (const char* other : {"", "NOBODY"}) {
        chosen = QString::fromLatin1(other);
        QTest::mouseClick(child<QPushButton>(form, "btnSearch"), Qt::LeftButton);
        EXPECT_EQ(form.currentEmployee(), QStringLiteral("E2")) << other;
    }
    // Not while a claim is being entered.
    QTest::mouseClick(child<QPushButton>(form, "btnNew"), Qt::LeftButton);
    // The button is disabled during entry, so the employee cannot change under a claim that is not
    // yet saved.
    EXPECT_FALSE(child<QPushButton>(form, "btnSearch")->isEnabled());
}

// The number and name boxes are two views of one employee, sorted differently, so the same row
// index means different people in each.
TEST_P(ClaimFormsTest, EmployeeBoxesFollowATypedNumberOrName)
{
    employee(QStringLiteral("E3"), QDate(2020, 1, 1));
    // The new name sorts before "Name E1" while the number E3 sorts last. That makes a mix-up of
    // the two orders show.
    exec(QStringLiteral("UPDATE EMPLOYEE SET EMP_NAME = 'Aaron Tan' WHERE EMP_NO = 'E3'"), {});
    ClaimService service(context(), prompt_);
    TFormMedical form(service, prompt_, {});
    form.show();
    auto* number = child<QComboBox>(form, "cbEmpNo");
    auto* name = child<QComboBox>(form, "cbEmpName");
    // The name box lists by name, the number box by number.
    EXPECT_EQ(name->itemText(0), QStringLiteral("Aaron Tan"));
    EXPECT_EQ(number->itemText(0), QStringLiteral("E1"));
    // Setting the text from code emits neither textEdited nor editingFinished, so the helper emits
    // them. With leave set to false it stops after the typing step, as if the cursor were still in
    // the box.
    auto typeInto = [](QComboBox* box, const char* text, bool leave) {
        box->lineEdit()->setText(QString::fromLatin1(text));
        emit box->lineEdit()->textEdited(box->lineEdit()->text());
        if (leave)
            emit box->lineEdit()->editingFinished();
    };
    // Lower case on purpose: the number is matched without regard to case.
    typeInto(number, "e2", true);
    EXPECT_EQ(form.currentEmployee(), QStringLiteral("E2"));
    EXPECT_EQ(name->currentText(), QStringLiteral("Name E2"));
    EXPECT_EQ(child<QTableWidget>(form, "gridClaims")->rowCount(), 1);
    // While typing the other box follows; the employee changes on leaving.
    typeInto(number, "E1", false);
    EXPECT_EQ(name->currentText(), QStringLiteral("Name E1"));
    EXPECT_EQ(form.currentEmployee(), QStringLiteral("E2"));
    // Leaving the box is the step that commits what was typed above.
    emit number->lineEdit()->editingFinished();
    EXPECT_EQ(form.currentEmployee(), QStringLiteral("E1"));
    // Three letters in lower case are enough to find "Aaron Tan" by the start of the name.
    typeInto(name, "aar", true);
    EXPECT_EQ(form.currentEmployee(), QStringLiteral("E3"));
    EXPECT_EQ(number->currentText(), QStringLiteral("E3"));
    // Nobody by that name: both boxes show the employee again.
    typeInto(name, "Nobody", true);
    EXPECT_EQ(form.currentEmployee(), QStringLiteral("E3"));
    EXPECT_EQ(name->currentText(), QStringLiteral("Aaron Tan"));
    EXPECT_EQ(number->currentText(), QStringLiteral("E3"));
}

// One claim is kept in entry while the dependant list, the illness grid and the medical info are
// checked, then it is saved with the in-patient fields filled in.
TEST_P(ClaimFormsTest, InPatientPageDependantAgesIllnessesAndMedicalInfo)
{
    // Inserts a dependant of E1; the name is made from the number, as in "Child S1".
    auto family = [&](const char* id, const char* relationship, QDate birth) {
        exec(QStringLiteral("INSERT INTO FAMILY (EMP_CODE, IC_PASSPORT_NUM, NAME, RELATIONSHIP, BIRTH_DATE, DEP_INDICATOR) "
                            "VALUES ('E1', :I, :N, :R, :B, 'T')"),
             {{QStringLiteral("I"), QString::fromLatin1(id)}, {QStringLiteral("N"), QStringLiteral("Child ") + QString::fromLatin1(id)},
              {QStringLiteral("R"), QString::fromLatin1(relationship)}, {QStringLiteral("B"), birth}});
    };
    family("S1", "SON", QDate(2006, 5, 9));
    family("W1", "WIFE", QDate(1985, 1, 20));
    // The company's illness records, kept by the employee's medical pages.
    exec(QStringLiteral("CREATE TABLE ILLNESS (EMP_NO VARCHAR(12), DEP_ID VARCHAR(16), ILLNESS_CODE VARCHAR(8), "
                        "PREILLNESS VARCHAR(1))"), {});
    exec(QStringLiteral("INSERT INTO ILLNESS (EMP_NO, DEP_ID, ILLNESS_CODE, PREILLNESS) VALUES ('E1', '', 'ASTH', 'T')"), {});
    exec(QStringLiteral("INSERT INTO ILLNESS (EMP_NO, DEP_ID, ILLNESS_CODE, PREILLNESS) VALUES ('E1', 'S1', 'ECZ', 'F')"), {});
    // The same dependant number under another employee. If the form looked up illnesses by
    // dependant alone, FLU would appear next to ECZ and the row count below would be 2.
    exec(QStringLiteral("INSERT INTO ILLNESS (EMP_NO, DEP_ID, ILLNESS_CODE, PREILLNESS) VALUES ('E2', 'S1', 'FLU', 'F')"), {});
    // Gives ECZ an entry in the illness code list, from which its description can be shown; ASTH
    // has none.
    code(QStringLiteral("ILL"), QStringLiteral("ECZ"));

    ClaimService service(context(), prompt_);
    TFormMedical form(service, prompt_, {});
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "btnNew"), Qt::LeftButton);
    ASSERT_TRUE(form.editing());
    auto* visit = child<QLineEdit>(form, "edVisitDate");
    visit->setText(QStringLiteral("10/05/2024"));
    // The ages are worked out when the visit date box is left, so the signal has to follow the
    // text.
    emit visit->editingFinished();
    auto* dep = child<QComboBox>(form, "cbDependant");
    // The drop-down has several columns, so the cells are read from its model instead of the item
    // texts.
    auto* model = qobject_cast<QStandardItemModel*>(dep->model());
    ASSERT_TRUE(model);
    ASSERT_EQ(model->rowCount(), 3);   // the employee himself, then the two dependants by name
    EXPECT_EQ(model->horizontalHeaderItem(0)->text(), QStringLiteral("DEPID#"));
    EXPECT_EQ(model->horizontalHeaderItem(4)->text(), QStringLiteral("AGE"));
    EXPECT_EQ(model->item(1, 0)->text(), QStringLiteral("S1"));
    EXPECT_EQ(model->item(1, 2)->text(), QStringLiteral("09/05/2006"));
    EXPECT_EQ(model->item(1, 3)->text(), QStringLiteral("SON"));
    // A day past the 18th birthday: 6576 days.
    EXPECT_EQ(model->item(1, 4)->text(), QStringLiteral("18 years, 0 months"));
    // From 20 January 1985 to 10 May 2024 is 39 years, 3 months and some days; the odd days are
    // dropped.
    EXPECT_EQ(model->item(2, 4)->text(), QStringLiteral("39 years, 3 months"));
    // The ages follow the visit date.
    visit->setText(QStringLiteral("10/11/2024"));
    emit visit->editingFinished();
    // The model is asked for again, so the check does not depend on the old one surviving the
    // refill. From 9 May to 10 November adds 6 full months.
    EXPECT_EQ(qobject_cast<QStandardItemModel*>(dep->model())->item(1, 4)->text(), QStringLiteral("18 years, 6 months"));

    // The employee's own illnesses, then the chosen dependant's.
    auto* illness = child<QTableWidget>(form, "gridIllness");
    ASSERT_EQ(illness->rowCount(), 1);
    EXPECT_EQ(illness->item(0, 0)->text(), QStringLiteral("ASTH"));
    EXPECT_EQ(illness->item(0, 2)->text(), QStringLiteral("T"));
    dep->setCurrentIndex(dep->findData(QStringLiteral("S1")));
    // Choosing a dependant replaces the rows in the illness grid; it does not add to them, so the
    // count stays at 1.
    emit dep->activated(dep->currentIndex());
    ASSERT_EQ(illness->rowCount(), 1);
    EXPECT_EQ(illness->item(0, 0)->text(), QStringLiteral("ECZ"));
    EXPECT_EQ(illness->item(0, 1)->text(), QStringLiteral("ECZ"));

    // "View Medical Info": none kept, then the dependant's record.
    prompt_.clear();
    // At this point the MEDINFO table does not exist yet. The form must treat that like a missing
    // record and give the same message, not a database error.
    QTest::mouseClick(child<QPushButton>(form, "btnViewMedicalInfo"), Qt::LeftButton);
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Record not found !")});
    exec(QStringLiteral("CREATE TABLE MEDINFO (EMP_NO VARCHAR(12), DEPENDANT_ID VARCHAR(16), MEDICAL_SCHEME VARCHAR(8), "
                        "HIC_ELIG VARCHAR(1), OPD_ELIG VARCHAR(1), HIC_EXPIRED_DATE DATE)"), {});
    exec(QStringLiteral("INSERT INTO MEDINFO (EMP_NO, DEPENDANT_ID, MEDICAL_SCHEME, HIC_ELIG, OPD_ELIG, HIC_EXPIRED_DATE) "
                        "VALUES ('E1', 'S1', 'GOLD', 'T', 'F', :D)"), {{QStringLiteral("D"), QDate(2025, 6, 30)}});
    prompt_.clear();
    QTest::mouseClick(child<QPushButton>(form, "btnViewMedicalInfo"), Qt::LeftButton);
    // One field to a line as name and value, with the date written day first. The employee number
    // is not among the fields shown.
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("MEDICAL_SCHEME : GOLD\nDEPENDANT_ID : S1\nHIC_ELIG : T\n"
                                                          "OPD_ELIG : F\nHIC_EXPIRED_DATE : 30/06/2025")});
    // Row 0 is the employee himself. Only S1 has a record, so the message must be the not-found
    // one again and not the dependant's details.
    dep->setCurrentIndex(0);
    emit dep->activated(0);
    prompt_.clear();
    QTest::mouseClick(child<QPushButton>(form, "btnViewMedicalInfo"), Qt::LeftButton);
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Record not found !")});

    // The stay, the bill and the refund are stored with the claim.
    auto* code = child<QComboBox>(form, "cbMedicalCode");
    code->setCurrentIndex(code->findData(QStringLiteral("GP")));
    emit code->activated(code->currentIndex());
    child<QLineEdit>(form, "edClaimDate")->setText(QStringLiteral("10/05/2024"));
    child<QLineEdit>(form, "edFromDate")->setText(QStringLiteral("01/05/2024"));
    child<QLineEdit>(form, "edToDate")->setText(QStringLiteral("04/05/2024"));
    child<QLineEdit>(form, "edBillNo")->setText(QStringLiteral("B-778"));
    child<QLineEdit>(form, "edReason")->setText(QStringLiteral("Observation"));
    // The refund has no column of its own name; it is read back from C1 below.
    child<QLineEdit>(form, "edRefundedAmount")->setText(QStringLiteral("12.35"));
    QTest::mouseClick(child<QPushButton>(form, "btnSave"), Qt::LeftButton);
    ASSERT_FALSE(form.editing()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    db::Query q(db(), QStringLiteral("SELECT FROM_DATE, TO_DATE, BILL_NO, REASON, C1 FROM MEDICAL WHERE EMPCODE = 'E1'"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.date(QStringLiteral("FROM_DATE")), QDate(2024, 5, 1));
    EXPECT_EQ(q.date(QStringLiteral("TO_DATE")), QDate(2024, 5, 4));
    EXPECT_EQ(q.text(QStringLiteral("BILL_NO")), QStringLiteral("B-778"));
    EXPECT_EQ(q.text(QStringLiteral("REASON")), QStringLiteral("Observation"));
    EXPECT_EQ(q.money(QStringLiteral("C1")).toString(2), QStringLiteral("12.35"));
    // After the save the form still shows the amount as it was stored.
    EXPECT_EQ(child<QLineEdit>(form, "edRefundedAmount")->text(), QStringLiteral("12.35"));
}

// Typing a code has three possible ends: it is found in the list, it is taken by the set-up
// callback, or it is refused and the box goes back to its former value.
TEST_P(ClaimFormsTest, TypedUnknownCodesGoToTheirCodeSetup)
{
    code(QStringLiteral("HOS"), QStringLiteral("CL1"));
    code(QStringLiteral("HOS"), QStringLiteral("CL2"));
    // Gives E2 a panel of one clinic, while E1 has none and so can use the full clinic list.
    exec(QStringLiteral("INSERT INTO PANEL (CODE, EMPCODE) VALUES ('CL1', 'E2')"), {});
    QStringList setups, allowanceSetups;
    ClaimFormOptions o;
    // Stands in for the set-up window. It logs every call, then accepts two codes by really adding
    // them to the code table and returning true; any other code is refused with false.
    o.openCodeSetup = [&](const QString& category, const QString& title, const QString& c) {
        setups << category + QLatin1Char('/') + title + QLatin1Char('/') + c;
        if (c != QLatin1String("NEWDIA") && c != QLatin1String("CL9"))
            return false;
        code(category, c);
        return true;
    };
    o.openAllowanceSetup = [&](const QString& c) {
        allowanceSetups << c;
        return false;
    };
    ClaimService service(context(), prompt_);
    TFormMedical form(service, prompt_, o);
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "btnNew"), Qt::LeftButton);
    // Types a text, leaves the box and returns the code that is then selected, which is empty when
    // nothing is.
    auto type = [&](const char* box, const char* text) {
        auto* c = child<QComboBox>(form, box);
        c->lineEdit()->setText(QString::fromLatin1(text));
        emit c->lineEdit()->editingFinished();
        return c->currentData().toString();
    };
    // A known claim code typed in lower case is picked and its rules run.
    EXPECT_EQ(type("cbMedicalCode", "gp"), QStringLiteral("GP"));
    // Patient type and sector are filled in by the claim code's rules, which shows that a typed
    // code sets off the same steps as one picked from the list.
    EXPECT_EQ(child<QComboBox>(form, "cbPatientType")->currentData().toString(), QStringLiteral("O"));
    EXPECT_EQ(child<QComboBox>(form, "cbSector")->currentData().toString(), QStringLiteral("Pub"));
    // Unknown: the set-up that takes it adds it to the list; one that does
    // not leaves the box as it was.
    EXPECT_EQ(type("cbDiagnosis", "NEWDIA"), QStringLiteral("NEWDIA"));
    EXPECT_EQ(type("cbDiagnosis", "BADDIA"), QStringLiteral("NEWDIA"));
    EXPECT_TRUE(child<QComboBox>(form, "cbDiagnosis")->currentText().startsWith(QStringLiteral("NEWDIA")));
    // Refused, so the box falls back to GP, the code chosen before it.
    EXPECT_EQ(type("cbMedicalCode", "DENT"), QStringLiteral("GP"));
    EXPECT_EQ(type("cbClinic", "CL9"), QStringLiteral("CL9"));
    // Picking a clinic also fills in the doctor's name; here the clinic's description is the same
    // text as its code.
    EXPECT_EQ(child<QLineEdit>(form, "edDoctorName")->text(), QStringLiteral("CL9"));
    // Refused while the box was still empty, so there is no earlier code to go back to.
    EXPECT_EQ(type("cbAllowDed", "ALW9"), QString());
    // The exact list also proves what is absent: the known code "gp" opened no set-up, and the
    // allowance code went to its own callback.
    EXPECT_EQ(setups, (QStringList{QStringLiteral("DIA/Diagnosis/NEWDIA"), QStringLiteral("DIA/Diagnosis/BADDIA"),
                                   QStringLiteral("MED/Medical/DENT"), QStringLiteral("HOS/Hospital/Clinic/CL9")}));
    EXPECT_EQ(allowanceSetups, QStringList{QStringLiteral("ALW9")});
    // Entry is ended before moving on to the next employee.
    QTest::mouseClick(child<QPushButton>(form, "btnCancel"), Qt::LeftButton);

    // E2 has a panel clinic: his list is his panel, and no clinic is added to it.
    QTest::mouseClick(child<QPushButton>(form, "btnNext"), Qt::LeftButton);
    ASSERT_EQ(form.currentEmployee(), QStringLiteral("E2"));
    QTest::mouseClick(child<QPushButton>(form, "btnNew"), Qt::LeftButton);
    // CL2 is a valid clinic in the code table, but it is not on E2's panel, so the box stays
    // empty.
    EXPECT_EQ(type("cbClinic", "CL2"), QString());
    EXPECT_EQ(type("cbClinic", "CL1"), QStringLiteral("CL1"));
    // Still the four calls made for E1: for an employee with a panel, an unlisted clinic does not
    // open the set-up.
    EXPECT_EQ(setups.size(), 4);
}

// Covers the boxes that depend on the chosen codes and on the columns the claim table has, ending
// with a save that reads the values back.
TEST_P(ClaimFormsTest, SubClaimCodeEligibilitySchemesAndTheGstAndGlBoxes)
{
    // Inserted directly because the row needs MAPFIELD and N1CLAIM. The two hold different codes,
    // so the test can tell which one was used.
    exec(QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], MAPFIELD, N1CLAIM) VALUES ('SUB', 'SPEC', 'Specialist', "
                        "'ALWX', 'ALWN')"), {});
    scheme(QStringLiteral("GOLD"), QStringLiteral("GP"), 2, {}, 10, QStringLiteral("F"), QStringLiteral("SPEC"));
    code(QStringLiteral("MED"), QStringLiteral("HOSP"));
    // The "T" here is the eligibility flag that keeps the reimbursement box shut for HOSP; the GP
    // scheme does not set it.
    scheme(QStringLiteral("GOLD"), QStringLiteral("HOSP"), 3, {{0, 99, 500}}, 0, QStringLiteral("T"));
    ClaimService service(context(), prompt_);
    TFormMedical form(service, prompt_, {});
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "btnNew"), Qt::LeftButton);
    // Picks by stored code, not by position. findData() gives -1 for a missing code, which would
    // quietly clear the box, so the index is checked before the signal goes out.
    auto pick = [&](const char* box, const char* data) {
        auto* c = child<QComboBox>(form, box);
        c->setCurrentIndex(c->findData(QString::fromLatin1(data)));
        EXPECT_GE(c->currentIndex(), 0) << box << " " << data;
        emit c->activated(c->currentIndex());
    };
    // A scheme that asks for HIC or OPD eligibility keeps "Reimbursement ?" shut.
    auto* reimbursement = child<QCheckBox>(form, "chkReimbursement");
    pick("cbMedicalCode", "HOSP");
    EXPECT_FALSE(reimbursement->isEnabled());
    // Going back to GP shows that the box is opened again and does not stay shut after HOSP.
    pick("cbMedicalCode", "GP");
    EXPECT_TRUE(reimbursement->isEnabled());
    // An empty allowance code takes the sub-claim's N1CLAIM; a different one
    // its MAPFIELD once the user agrees.
    pick("cbSubCode", "SPEC");
    EXPECT_EQ(child<QComboBox>(form, "cbAllowDed")->currentData().toString(), QStringLiteral("ALWN"));
    prompt_.answerNo(QStringLiteral("Do you wish to update Allowance/Deduction code ?"));
    // ALWN is in the box by now and differs from ALWX, so the form has to ask. Picking the same
    // sub-claim again is enough to bring up the question.
    pick("cbSubCode", "SPEC");
    EXPECT_EQ(child<QComboBox>(form, "cbAllowDed")->currentData().toString(), QStringLiteral("ALWN"));
    prompt_.answerYes(QStringLiteral("Do you wish to update Allowance/Deduction code ?"));
    pick("cbSubCode", "SPEC");
    EXPECT_EQ(child<QComboBox>(form, "cbAllowDed")->currentData().toString(), QStringLiteral("ALWX"));
    // Both queued answers were used, so the question really came up for the second and the third
    // pick.
    EXPECT_EQ(prompt_.pendingAnswers(), 0);

    // The company's table has the GST and GL columns: both boxes are shown
    // and stored.
    auto* gst = child<QLineEdit>(form, "edGstAmount");
    auto* gl = child<QLineEdit>(form, "edGlCode");
    // isHidden() tells whether the box itself was hidden. isVisible() would also be false if only
    // the page holding it were not in front.
    EXPECT_FALSE(gst->isHidden());
    EXPECT_FALSE(gl->isHidden());
    gst->setText(QStringLiteral("6.30"));
    gl->setText(QStringLiteral("6100-200"));
    child<QLineEdit>(form, "edClaimDate")->setText(QStringLiteral("05/03/2024"));
    child<QLineEdit>(form, "edClaimAmount")->setText(QStringLiteral("70"));
    QTest::mouseClick(child<QPushButton>(form, "btnSave"), Qt::LeftButton);
    ASSERT_FALSE(form.editing()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    db::Query q(db(), QStringLiteral("SELECT GST_AMOUNT, GLCODE, ALLW_DED_CODE FROM MEDICAL WHERE EMPCODE = 'E1'"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.money(QStringLiteral("GST_AMOUNT")).toString(2), QStringLiteral("6.30"));
    EXPECT_EQ(q.text(QStringLiteral("GLCODE")), QStringLiteral("6100-200"));
    EXPECT_EQ(q.text(QStringLiteral("ALLW_DED_CODE")), QStringLiteral("ALWX"));
    // The transaction columns lead the grid when the table has them.
    auto* grid = child<QTableWidget>(form, "gridClaims");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("TransID#"));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("GL_Interface"));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Code"));
    // The GST amount sits in column 8, counted with the three transaction columns in front.
    EXPECT_EQ(grid->item(0, 8)->text(), QStringLiteral("6.30"));
}

// First a plain customer, where F10 opens the box, then a customer whose own rules open it by
// patient type and sector and ignore F10.
TEST_P(ClaimFormsTest, EmployerAmountBoxOpensByF10OrTheCustomersRules)
{
    ClaimService plain(context(), prompt_);
    {
        TFormMedical form(plain, prompt_, {});
        form.show();
        QTest::mouseClick(child<QPushButton>(form, "btnNew"), Qt::LeftButton);
        EXPECT_TRUE(child<QLineEdit>(form, "edEmployerAmount")->isReadOnly());
        QTest::keyClick(&form, Qt::Key_F10);
        EXPECT_FALSE(child<QLineEdit>(form, "edEmployerAmount")->isReadOnly());
        // The employee's boxes also need co-payment.
        EXPECT_TRUE(child<QLineEdit>(form, "edEmployeeAmount")->isReadOnly());
    }
    // Set before the second service is built, because that service gets its customer through
    // context(). The first form is already gone with its block.
    customer_ = common::CustomerProfile({.customerId = QStringLiteral("BRELLOXAN"), .customerIdValue = QStringLiteral("21")});
    ClaimService brelloxan(context(), prompt_);
    TFormMedical form(brelloxan, prompt_, {});
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "btnNew"), Qt::LeftButton);
    auto pick = [&](const char* box, const char* data) {
        auto* c = child<QComboBox>(form, box);
        c->setCurrentIndex(c->findData(QString::fromLatin1(data)));
        emit c->activated(c->currentIndex());
    };
    // The company doctor's sector lists before Chinese medicine there.
    auto* sector = child<QComboBox>(form, "cbSector");
    // The order of the sector list is part of the customer's rules, so this one check goes by
    // position.
    EXPECT_EQ(sector->itemData(3).toString(), QStringLiteral("Com"));
    pick("cbMedicalCode", "GP");   // out-patient, public sector
    auto* employer = child<QLineEdit>(form, "edEmployerAmount");
    EXPECT_TRUE(employer->isReadOnly());
    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_TRUE(employer->isReadOnly());   // F10 does not open it for this customer
    // The two picks count together: out-patient and public kept the box shut, while this type with
    // the private sector opens it.
    pick("cbPatientType", "S");
    pick("cbSector", "Pri");
    EXPECT_FALSE(employer->isReadOnly());
    pick("cbPatientType", "I");
    EXPECT_TRUE(employer->isReadOnly());   // in-patient, private: only under the CCS scheme
    // The patient type stays at in-patient and only the sector changes, so the box must be judged
    // again after each pick and not just once.
    pick("cbSector", "Com");
    EXPECT_FALSE(employer->isReadOnly());
    EXPECT_TRUE(child<QCheckBox>(form, "chkReimbursement")->isEnabled());
}

// The form must fit itself to the columns it finds: it hides the boxes, leaves out the grid
// columns and saves without the missing fields.
TEST_P(ClaimFormsTest, OptionalColumnsTheTableLacksAreNotShown)
{
    // A company table made before the GST and journal columns.
    for (const char* column : {"GST_AMOUNT", "GLCODE", "GL_INTERFACE"})
        exec(QStringLiteral("ALTER TABLE MEDICAL DROP COLUMN %1").arg(QString::fromLatin1(column)), {});
    // The set-up has already run statements against the old table. Dropping the cached ones makes
    // later queries see the changed columns.
    db().clearStatementCache();
    ClaimService service(context(), prompt_);
    TFormMedical form(service, prompt_, {});
    form.show();
    EXPECT_TRUE(child<QLineEdit>(form, "edGstAmount")->isHidden());
    EXPECT_TRUE(child<QLineEdit>(form, "edGlCode")->isHidden());
    auto* grid = child<QTableWidget>(form, "gridClaims");
    // RecID stays in second place, and Code moves up from column 3 to column 2 because
    // GL_Interface is gone.
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("RecID"));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Code"));
    // A claim is still stored, without those columns.
    QTest::mouseClick(child<QPushButton>(form, "btnNew"), Qt::LeftButton);
    auto* code = child<QComboBox>(form, "cbMedicalCode");
    code->setCurrentIndex(code->findData(QStringLiteral("GP")));
    emit code->activated(code->currentIndex());
    child<QLineEdit>(form, "edClaimDate")->setText(QStringLiteral("06/03/2024"));
    auto* amount = child<QLineEdit>(form, "edClaimAmount");
    amount->setText(QStringLiteral("40"));
    // Here the amount is entered after the code, the other way round from the capped claim, so
    // leaving the amount box has to trigger the split.
    emit amount->editingFinished();
    QTest::mouseClick(child<QPushButton>(form, "btnSave"), Qt::LeftButton);
    ASSERT_FALSE(form.editing()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    // 40 less the employee's 10 percent is 36, well inside E1's unused 300.
    EXPECT_EQ(scalar(QStringLiteral("SELECT EMPLOYER_AMOUNT FROM MEDICAL WHERE EMPCODE = 'E1'")).asMoney().toString(2),
              QStringLiteral("36.00"));
}

// In course fee mode the codes come from the ED list. The CAT code is added only to show that it
// is not offered.
TEST_P(ClaimFormsTest, TableFormCodeColumnOffersTheCategoryCodes)
{
    code(QStringLiteral("ED"), QStringLiteral("FIRSTAID"));
    code(QStringLiteral("ED"), QStringLiteral("CPR"));
    code(QStringLiteral("CAT"), QStringLiteral("A"));
    ClaimLimitTables tables(db(), QStringLiteral("2024"), ClaimTableMode::CourseFee);
    QStringList setups;
    // Logs the call and refuses every code, so a typed unknown code can never get into the table
    // here.
    TFormMedTable form(tables, prompt_, [&](const QString& category, const QString& title, const QString& c) {
        setups << category + QLatin1Char('/') + title + QLatin1Char('/') + c;
        return false;
    });
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Course Fee Setup Table "));
    form.appendRow();
    QTableWidget* grid = form.grid();
    // The combo box exists only while a cell is being edited, so the edit has to start before the
    // box can be looked up.
    grid->editItem(grid->item(0, 0));
    auto* editor = grid->findChild<QComboBox*>(QStringLiteral("cbMedTableCode"));
    ASSERT_TRUE(editor);
    QStringList offered;
    for (int i = 0; i < editor->count(); ++i)
        offered << editor->itemText(i);
    // The course codes, by code; no category codes.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("CPR  CPR"), QStringLiteral("FIRSTAID  FIRSTAID")}));
    editor->setCurrentIndex(editor->findData(QStringLiteral("FIRSTAID")));
    emit editor->activated(editor->currentIndex());
    // Choosing a code stores the row at once; the fee need not be entered first.
    ASSERT_EQ(tables.rows().size(), 1);
    EXPECT_EQ(tables.rows().first().code, QStringLiteral("FIRSTAID"));
    EXPECT_EQ(grid->currentColumn(), 2);   // on to the fee

    // A typed code the category lacks goes to the code set-up; refused there,
    // it stays out of the row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the first editor goes
    ASSERT_EQ(grid->findChildren<QComboBox*>(QStringLiteral("cbMedTableCode")).size(), 0);
    form.appendRow();
    grid->editItem(grid->item(1, 0));
    editor = grid->findChild<QComboBox*>(QStringLiteral("cbMedTableCode"));
    ASSERT_TRUE(editor);
    editor->lineEdit()->setText(QStringLiteral("zz"));
    // Return commits the typed text. It is turned into upper case before the lookup, so both the
    // set-up and the message get ZZ.
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(setups, QStringList{QStringLiteral("ED/Course Code/ZZ")});
    EXPECT_EQ(tables.rows().size(), 1);
    EXPECT_EQ(grid->item(1, 0)->text(), QString());
    EXPECT_EQ(prompt_.texts().last(), QStringLiteral("Invalid code : ZZ"));
    prompt_.clear();
    // The second row is still there but empty, and an empty row raises no save question at
    // closing, unlike the half-entered one in the earlier table form test.
    form.reject();
    EXPECT_TRUE(prompt_.texts().isEmpty());
}

// TEST_P bodies are only patterns; they run once the suite is instantiated with its parameters, so
// this line has to stay with the class.
VELTO_DB_TEST_SUITE(ClaimFormsTest);

} // namespace
} // namespace velto::test
