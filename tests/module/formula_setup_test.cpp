// The allowance formula set-up and the NS pay set-up on both engines: the
// translation of a formula into what the pay run evaluates, the check
// through the run's formula engine before saving, the listing, and both
// forms offscreen through their widgets, with and without the rights.

#include "module/maintenance/forms/TFormNSPsetup.h"
#include "module/maintenance/forms/TFormulaSetup1.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "module/maintenance/formula_setup.h"
#include "payrules/formula_runner.h"
#include "payrules/tables.h"
#include "platform/script/engine.h"
#include "platform/script/script_error.h"
#include "setup_forms_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace velto::test {
namespace {

using namespace velto::module;

QString fq(const char* s) { return QString::fromLatin1(s); }

// Shared by both set-ups: the tests of the NS pay form build on this fixture and its allowances.
class FormulaSetupTest : public SetupFormsTest {
protected:
    void SetUp() override
    {
        SetupFormsTest::SetUp();
        payrules::registerTables();
        createTables({"ALLOWNCE", "FORMULA", "FORMULA1"});
        // The current year is a setting in PAYPARA1. It decides which allowance codes a formula
        // may name, which is why OLD exists for 2023 only.
        run("UPDATE PAYPARA1 SET [YEAR] = '2024'");
        allowance("2024", "OT1", "Overtime one");
        allowance("2024", "TRANS", "Transport");
        allowance("2023", "OLD", "Last year only");
        // The fields are stored with a leading # but written without it in a formula: #B10 is
        // typed as B10.
        run("INSERT INTO FORMULA (FIELD, [DESC], FIELDTABLE, [TABLE]) VALUES ('#B10', 'Days', 'DAYS', 'OTH'), "
            "('#A01', 'Basic', 'BASIC', 'P_HTRX')");
    }
    // A new allowance has no formula yet, so IS_FORMULA starts as F. The last argument sets the NS
    // pay flag, which is off unless a test asks for it.
    void allowance(const char* year, const char* code, const char* desc, const char* nsp = "F")
    {
        run("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FORMULA, IS_NSP) VALUES (:Y, :C, :D, 'F', :N)",
            {{fq("Y"), fq(year)}, {fq("C"), fq(code)}, {fq("D"), fq(desc)}, {fq("N"), fq(nsp)}});
    }
    // Joins the flag, the text as typed and its translation, so one comparison covers all three. A
    // row without a formula reads "F||".
    QString stored(const char* code)
    {
        db::Query q(db(), fq("SELECT IS_FORMULA, FORMULA_CODE, ACTUAL_FORMULA FROM ALLOWNCE WHERE ALLOW_CODE = :C AND [YEAR] = '2024'"));
        q.bind(fq("C"), fq(code));
        q.open();
        return q.text(fq("IS_FORMULA")) + fq("|") + q.text(fq("FORMULA_CODE")) + fq("|") + q.text(fq("ACTUAL_FORMULA"));
    }
    // What the engine says of the script the run makes of the formula.
    static QString engineMessage(const QString& actual)
    {
        // Compiles the script without running it and gives every allowance code the value zero, so
        // only the syntax can fail. An empty result means that the engine accepts it.
        payrules::FormulaScriptRunner runner;
        try {
            runner.engine().compile(payrules::FormulaScriptText(actual, [](const QString&) { return std::optional<Money>(Money()); }));
        } catch (const script::ScriptError& e) {
            return e.message();
        }
        return QString();
    }
};

TEST_P(FormulaSetupTest, FormulasAreTranslatedForThePayRun)
{
    // A translation is put in brackets, loses its blanks and gets each field as " B10.Value " with
    // a blank on both sides. Codes in angle brackets stay as they are, since the run fills them in
    // later. Function names keep their case, but field names must match it: b10 is refused where
    // B10 is known.
    struct Case {
        const char* formula;
        const char* translated;   // or the refusal
    } cases[] = {
        {"100", "(100)"},
        {"  <OT1> * 1.5 ", "(<OT1>*1.5)"},
        {"INT(B10*2)", "(INT( B10.Value *2))"},
        {"int(B10*2)", "(int( B10.Value *2))"},
        {"Compare(A01, 1500)", "(Compare( A01.Value ,1500))"},
        {"fltround(<TRANS>/3,2)", "(fltround(<TRANS>/3,2))"},
        {"b10*2", "Invalid field b10"},
        {"12a + 1", "Invalid field 12a"},
        {"<OLD> + 1", "Invalid code field <OLD>"},
        {"<NONE>", "Invalid code field <NONE>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        QString got;
        try {
            got = TranslateFormulaCode(db(), fq("2024"), fq(c.formula));
        } catch (const Error& e) {
            // Message and translation go into the same variable, so a formula refused by mistake,
            // or accepted by mistake, shows up as a difference in text.
            got = e.message();
        }
        EXPECT_EQ(got, fq(c.translated));
    }
}

TEST_P(FormulaSetupTest, SavingChecksTheFormulaThroughTheRunsEngine)
{
    // The last two arguments are the rights to change things; the read-only set-up at the end of
    // this test passes false for both.
    FormulaSetup setup(db(), fq("2024"), true, true);
    setup.saveFormula(fq("OT1"), fq("100"));
    EXPECT_EQ(stored("OT1"), fq("T|100|(100)"));

    // What the run evaluates: the stored formula through its engine.
    setup.saveFormula(fq("TRANS"), fq("A01 * 2 + <OT1>"));
    // Both forms are kept: the text as typed, blanks included, for the user to edit again, and the
    // translation for the run.
    EXPECT_EQ(stored("TRANS"), fq("T|A01 * 2 + <OT1>|( A01.Value *2+<OT1>)"));
    payrules::FormulaScriptRunner runner;
    // With A01 at 50 and OT1 at 100 the stored formula gives 50 * 2 + 100 = 200.
    runner.variables().set(fq("A01"), script::Value::fromReal(50.0));
    payrules::FormulaSources sources;
    sources.itemCode = fq("TRANS");
    sources.actualFormula = setup.allowance(fq("TRANS"))->actualFormula;
    EXPECT_EQ(runner.EvaluateFormulaScript(fq("ALLOWANCE"), sources,
                                           [](const QString& code) {
                                               // Any other code has no value, so a formula that
                                               // asked for the wrong one could not reach the
                                               // expected result.
                                               return code == QLatin1String("OT1") ? std::optional<Money>(m("100"))
                                                                                   : std::nullopt;
                                           },
                                           {}, prompt_),
              fq("200"));

    // One that translates but does not read: refused with the engine's
    // message, the row as it was.
    const QString bad = TranslateFormulaCode(db(), fq("2024"), fq("A01 */ 2"));
    // The translation lets this through because it checks names, not grammar. The engine's own
    // message is fetched here so that the test does not depend on its wording.
    const QString message = engineMessage(bad);
    // Without a message there would be nothing to compare with, and the check below would prove
    // nothing.
    ASSERT_FALSE(message.isEmpty());
    try {
        setup.saveFormula(fq("OT1"), fq("A01 */ 2"));
        ADD_FAILURE() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), message);
    }
    EXPECT_EQ(stored("OT1"), fq("T|100|(100)"));
    // Refused one step earlier, by the translation, since OLD has no row in 2024. The stored
    // formula survives this as well.
    EXPECT_THROW(setup.saveFormula(fq("OT1"), fq("<OLD>")), Error);
    EXPECT_EQ(stored("OT1"), fq("T|100|(100)"));

    // Emptied: no formula and no flag.
    setup.saveFormula(fq("OT1"), fq("   "));
    // Blanks alone count as empty. The flag has to go with the text, or the row would be marked as
    // having a formula with none to evaluate.
    EXPECT_EQ(stored("OT1"), fq("F||"));

    // A translation longer than the column keeps is refused, not cut.
    QStringList terms;
    // It is the translation that is too long: fourteen fields joined by plus signs are 55
    // characters as typed, but each A01 becomes 11, which with 13 signs and two brackets makes
    // 169.
    for (int i = 0; i < 14; ++i)
        terms << fq("A01");
    EXPECT_THROW(setup.saveFormula(fq("OT1"), terms.join(fq("+"))), Error);
    EXPECT_EQ(stored("OT1"), fq("F||"));

    FormulaSetup readOnly(db(), fq("2024"), false, false);
    // The same formula was accepted at the start of the test, so only the missing right can be the
    // reason.
    EXPECT_THROW(readOnly.saveFormula(fq("OT1"), fq("100")), Error);
    EXPECT_EQ(stored("OT1"), fq("F||"));
}

TEST_P(FormulaSetupTest, TheFormOfTheFormulas)
{
    // FORMULA1 feeds the help grid of the form, which is separate from the allowances and their
    // formulas.
    run("INSERT INTO FORMULA1 (NO1, DESC1) VALUES ('1', 'Basic')");
    report::Document shown;
    bool opened = false;
    OpenFormulaSetup(context(fq("FORMULA")), [&](QDialog& d) {
        opened = true;
        auto& form = dynamic_cast<TFormulaSetup1&>(d);
        EXPECT_EQ(form.objectName(), fq("TFormulaSetup1"));
        EXPECT_EQ(form.windowTitle(), fq("Formula Setup"));
        EXPECT_EQ(form.yearText(), fq("2024"));
        auto* code = child<QComboBox>(form, "wwDBLookupComboDlg1");
        auto* edit = child<QLineEdit>(form, "wwDBEdit1");
        auto* save = child<QPushButton>(form, "BitBtn2");
        auto* help = child<QTableWidget>(form, "wwDBGrid1");
        ASSERT_TRUE(code && edit && save && help);
        // OT1 and TRANS. OLD is missing because the list holds the codes of the form's year.
        EXPECT_EQ(code->count(), 2);
        ASSERT_EQ(help->rowCount(), 1);
        EXPECT_EQ(help->item(0, 1)->text(), fq("Basic"));
        help->item(0, 3)->setText(fq("Transport"));
        // An edit in the help grid is stored at once, without the save button; the fourth grid
        // column is DESC2.
        EXPECT_EQ(scalar("SELECT DESC2 FROM FORMULA1").asString(), fq("Transport"));

        code->setCurrentIndex(0);
        // Changing the index from code does not send this signal, which is kept for a choice made
        // by the user, so the test sends it itself.
        emit code->activated(0);
        edit->setText(fq("100"));
        save->click();
        EXPECT_EQ(stored("OT1"), fq("T|100|(100)"));
        // Refused: the message, the text kept in the edit.
        edit->setText(fq("b10 * 2"));
        save->click();
        EXPECT_TRUE(prompt_.texts().contains(fq("Invalid field b10"))) << prompt_.texts().join(fq("|")).toStdString();
        // The rejected text stays for the user to correct, while the table keeps the last formula
        // that was accepted.
        EXPECT_EQ(edit->text(), fq("b10 * 2"));
        EXPECT_EQ(stored("OT1"), fq("T|100|(100)"));

        // Has to be set before the report button is clicked. The document is copied out so that it
        // can be checked after the form has closed.
        form.setShowPreview([&](const report::Document& doc) { shown = doc; });
        child<QPushButton>(form, "BitBtn3")->click();
    });
    ASSERT_TRUE(opened);
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_TRUE(shown.pages.at(0).contains(fq("Allowance (Formula ) Listing")));
    // TRANS is left out: it has no formula, and the listing shows only allowances that have one.
    EXPECT_EQ(shown.textsOf(fq("ALLOW_CODE")), QStringList{fq("OT1")});
    EXPECT_EQ(shown.textsOf(fq("ACTUAL_FORMULA")), QStringList{fq("(100)")});
    EXPECT_EQ(shown.textsOf(fq("line")), QStringList{fq("1")});
}

// Without the write right, or view-only, nothing changes; the look-ups and
// the report still work.
TEST_P(FormulaSetupTest, WithoutTheRightNothingChanges)
{
    run("INSERT INTO FORMULA1 (NO1, DESC1) VALUES ('1', 'Basic')");
    run("UPDATE ALLOWNCE SET IS_FORMULA = 'T', FORMULA_CODE = '100', ACTUAL_FORMULA = '(100)' WHERE ALLOW_CODE = 'OT1'");
    for (bool viewOnly : {false, true}) {
        SCOPED_TRACE(viewOnly);
        // Set before the context is built for the opening below, so that each pass gets its own
        // state.
        viewOnly_ = viewOnly;
        if (!viewOnly)
            right("FormulaSetup2", "N");
        bool reported = false;
        OpenFormulaSetup(context(fq("FORMULA")), [&](QDialog& d) {
            auto& form = dynamic_cast<TFormulaSetup1&>(d);
            auto* code = child<QComboBox>(form, "wwDBLookupComboDlg1");
            code->setCurrentIndex(0);
            emit code->activated(0);
            // Looking up a code still loads its formula; only changing it is blocked.
            EXPECT_EQ(form.wwDBEdit1->text(), fq("100"));
            EXPECT_TRUE(form.wwDBEdit1->isReadOnly());
            EXPECT_FALSE(form.BitBtn2->isEnabled());
            EXPECT_THROW(form.service().saveFormula(fq("OT1"), fq("200")), Error);
            // The two cases differ here: the help grid is locked when the program is view-only,
            // but not when just the right to FormulaSetup2 is missing.
            EXPECT_EQ(form.wwDBGrid1->editTriggers() == QAbstractItemView::NoEditTriggers, viewOnly);
            // Set from inside the preview, so it also stays false when no report is shown at all.
            form.setShowPreview([&](const report::Document& doc) { reported = doc.textsOf(fq("ALLOW_CODE")) == QStringList{fq("OT1")}; });
            form.BitBtn3->click();
        });
        EXPECT_TRUE(reported);
        EXPECT_EQ(stored("OT1"), fq("T|100|(100)"));
    }
}

// ---- the NS pay set-up ----

class NspSetupTest : public FormulaSetupTest {
protected:
    void SetUp() override
    {
        FormulaSetupTest::SetUp();
        // SITE exists in both years with the flag on. A save that forgot the year would clear the
        // 2023 row too.
        allowance("2024", "SHIFT", "Shift allowance", "T");
        allowance("2024", "SITE", "Site allowance", "T");
        allowance("2023", "SITE", "Site allowance", "T");
        run("UPDATE PAYPARA1 SET OT_NSP = 'F', SHF_NSP = 'T', REST_NSP = 'F', NSP_FORMULA = '3'");
    }
    // Closes the form through its button after the work is done. The question about saving comes
    // at that moment, so the work has to prepare the answer beforehand.
    template <class Work>
    void open(Work work)
    {
        bool opened = false;
        OpenNspSetup(context(fq("NSPFORMULA")), [&](QDialog& d) {
            opened = true;
            auto& form = dynamic_cast<TFormNSPsetup&>(d);
            EXPECT_EQ(form.objectName(), fq("TFormNSPsetup"));
            EXPECT_EQ(form.windowTitle(), fq("NSP Setup "));
            work(form);
            child<QPushButton>(form, "BitBtn1")->click();
        });
        EXPECT_TRUE(opened);
    }
    QString settings()
    {
        db::Query q(db(), fq("SELECT OT_NSP, SHF_NSP, REST_NSP, NSP_FORMULA FROM PAYPARA1 WHERE [YEAR] = '2024'"));
        q.open();
        return QStringList{q.text(fq("OT_NSP")), q.text(fq("SHF_NSP")), q.text(fq("REST_NSP")), q.text(fq("NSP_FORMULA"))}.join(fq(","));
    }
    // The codes in the first column, in the order of the grid. Row 0 is SHIFT and row 1 is SITE,
    // which the tests rely on when they clear a flag by its row.
    QStringList listed(TFormNSPsetup& form)
    {
        QStringList out;
        for (int r = 0; r < form.wwDBGrid1->rowCount(); ++r)
            out << form.wwDBGrid1->item(r, 0)->text();
        return out;
    }
};

TEST_P(NspSetupTest, ChangesAreSavedOnClosingWhenTheUserSaysSo)
{
    open([&](TFormNSPsetup& form) {
        EXPECT_FALSE(child<QCheckBox>(form, "DBCheckBox1")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(form, "DBCheckBox2")->isChecked());
        // NSP_FORMULA holds 3 here, and choosing index 1 further down is stored as 2: the stored
        // number is the position in the list counted from 1.
        EXPECT_EQ(child<QComboBox>(form, "wwDBComboBox1")->currentText(), fq("Salary/Calendar days"));
        EXPECT_EQ(listed(form), (QStringList{fq("SHIFT"), fq("SITE")}));
        form.DBCheckBox1->setChecked(true);
        form.wwDBComboBox1->setCurrentIndex(1);
        form.wwDBGrid1->item(1, 2)->setCheckState(Qt::Unchecked);
        // Nothing is written while the form is open, so No must leave both the settings and the
        // flags untouched.
        prompt_.answerNo(fq("Data modified , Save ?"));
    });
    EXPECT_EQ(settings(), fq("F,T,F,3"));
    // SHIFT, SITE of 2024 and SITE of 2023.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ALLOWNCE WHERE IS_NSP = 'T'"), 3);

    open([&](TFormNSPsetup& form) {
        form.DBCheckBox1->setChecked(true);
        form.DBCheckBox3->setChecked(true);
        form.wwDBComboBox1->setCurrentIndex(1);
        form.wwDBGrid1->item(1, 2)->setCheckState(Qt::Unchecked);
        prompt_.answerYes(fq("Data modified , Save ?"));
    });
    EXPECT_EQ(settings(), fq("T,T,T,2"));
    // Only the year's code loses its flag; it leaves the list.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ALLOWNCE WHERE ALLOW_CODE = 'SITE' AND IS_NSP = 'T'"), 1);
    open([&](TFormNSPsetup& form) { EXPECT_EQ(listed(form), QStringList{fq("SHIFT")}); });
    // Closing without a change asks nothing.
    EXPECT_EQ(prompt_.texts().count(fq("Data modified , Save ?")), 2);
}

// Both passes have to end with the settings unchanged, whether the right is missing or the program
// is view-only.
TEST_P(NspSetupTest, WithoutTheRightNothingCanBeChanged)
{
    for (bool viewOnly : {false, true}) {
        SCOPED_TRACE(viewOnly);
        viewOnly_ = viewOnly;
        if (!viewOnly)
            right("NationalServicePay1", "N");
        open([&](TFormNSPsetup& form) {
            EXPECT_FALSE(form.DBCheckBox1->isEnabled());
            EXPECT_FALSE(form.wwDBComboBox1->isEnabled());
            // The box of each row is locked by its own item flags, apart from the two controls
            // above, so it is checked separately.
            EXPECT_FALSE(form.wwDBGrid1->item(0, 2)->flags() & Qt::ItemIsUserCheckable);
            // The service must refuse even values that differ from the stored ones in every
            // setting, without help from the widgets.
            EXPECT_THROW(form.service().save({true, true, true, 1}, {}), Error);
        });
        EXPECT_EQ(settings(), fq("F,T,F,3"));
    }
    // With nothing to change there is nothing to save, so the form closes without asking.
    EXPECT_FALSE(prompt_.texts().contains(fq("Data modified , Save ?")));
}

VELTO_DB_TEST_SUITE(FormulaSetupTest);
// The derived fixture needs its own line. The cases of its base class are not repeated for it, as
// a case belongs to the suite it is declared in.
VELTO_DB_TEST_SUITE(NspSetupTest);

} // namespace
} // namespace velto::test
