/*
 * Drives the company parameter form through real clicks and keys, and checks both the widgets and
 * the rows that are saved. Lookups and the bank form open as dialogs during an input event, so
 * each test arms a handler first and then sends the event that opens the dialog. Answers to save
 * questions are likewise queued on a ScriptedPrompt before the form is closed. The fixture
 * supplies banks, allowance codes and parameter rows, which the tests then find in the lookups or
 * read back by SQL.
 */
#include "setup_fixture.h"

#include "payrules/tables.h"
#include "platform/db/schema.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/TFormPayBank.h"
#include "setup/TFormPayParam.h"
#include "setup/company_parameters.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

using namespace velto;
using namespace velto::setup;
using ui::ScriptedPrompt;

namespace {

// Fixture for the form tests, with the rows that the lookups list and helpers to read a saved
// column and to answer a lookup dialog.
class PayParamLookups : public test::SetupDbTest {
protected:
    void SetUp() override
    {
        SetupDbTest::SetUp();
        // Comes before createTables, which is given nothing but table names.
        payrules::registerTables();
        createTables({"PAYPARA1", "PAYPARA", "CUSTOM", "CODE", "ALLOWNCE", "RTABLE", "PPARA_OT", "PPARA_SF", "PPARA_RD",
                      "PPARA_DR", "PPARA_PR", "OTCEILING", "ADVANCE", "FORMULA"});
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY) VALUES ('2024', 'ACME')"));
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (CHILDCARE_MTH) VALUES ('Y')"));
        // Two branches share the id DBS, so a lookup has to return the branch as well to tell them
        // apart. PAY_BANK is not in the list above and must already exist at this point.
        for (const char* b : {"DBS|001|DBS Bank", "DBS|002|DBS Bank Orchard", "UOB|010|United Overseas"}) {
            const QStringList v = QString::fromLatin1(b).split(QLatin1Char('|'));
            db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES (:I, :B, :N)"),
                           {{"I", v[0]}, {"B", v[1]}, {"N", v[2]}});
        }
        // The 2023 code must never appear in a 2024 lookup. NSP is inserted before ENCASH, so a
        // list that starts with ENCASH has been sorted by code.
        db::Query::run(db(), QStringLiteral("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_TAX, IS_FUND, IS_OT, IS_NPL, IS_GRP) "
                                            "VALUES ('2024', 'NSP', 'National service', 1, 'Y', 'N', 'Y', 'N'), "
                                            "('2024', 'ENCASH', 'Leave encashment', 0, 'N', 'N', 'N', 'N'), "
                                            "('2023', 'OLD', 'Last year', 0, 'N', 'N', 'N', 'N')"));
    }
    // Reads from the database and not from the form, so it shows a value only once that value has
    // been saved.
    QString para1(const char* col)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM PAYPARA1 WHERE YEAR = '2024'").arg(QLatin1String(col))).asString();
    }
    // Picks the row whose first column is `code` in the lookup that opens
    // next, and records what the lookup listed.
    void pickNext(const QString& code, QList<QStringList>* listed = nullptr, QStringList* headers = nullptr)
    {
        // Must be called before the event that opens the lookup, because the handler does its work
        // while that event is still being handled. The two pointers are kept until then, so the
        // lists they point to have to outlive the dialog.
        test::whenShown<QDialog>([code, listed, headers](QDialog& d) {
            auto* grid = d.findChild<QTableWidget*>(QStringLiteral("GridLookup"));
            ASSERT_TRUE(grid != nullptr);
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < grid->columnCount(); ++c) row << grid->item(r, c)->text();
                if (listed) listed->append(row);
                // A code may be given as "DBS/002", matching the first two columns, or as the
                // first column alone. "DBS" would match two rows, so bank lookups use the longer
                // form.
                if (row.value(0) + QLatin1Char('/') + row.value(1) == code || row.value(0) == code) grid->selectRow(r);
            }
            if (headers)
                for (int c = 0; c < grid->columnCount(); ++c) headers->append(grid->horizontalHeaderItem(c)->text());
            test::press(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
    }
};

// Opens lookups by double click and by Alt+Down, and checks that each lists the right rows and
// columns and that the choice reaches the database on saving.
TEST_P(PayParamLookups, BankLookupBringsTheBranchAndCodeLookupsListTheYearsAllowances)
{
    ScriptedPrompt prompt;
    TFormPayParam form(session_, prompt, ui::RecordRights(), PayParamUsers{});
    form.show();
    auto* bank = form.findChild<QLineEdit*>(QStringLiteral("FieldCBANK_CODE"));
    QList<QStringList> banks;
    pickNext(QStringLiteral("DBS/002"), &banks);
    QTest::mouseDClick(bank, Qt::LeftButton);
    EXPECT_EQ(banks, (QList<QStringList>{{"DBS", "001", "DBS Bank"}, {"DBS", "002", "DBS Bank Orchard"}, {"UOB", "010", "United Overseas"}}));
    // One choice fills two fields: the id goes into the field that was clicked and the branch into
    // its neighbour.
    EXPECT_EQ(bank->text(), QStringLiteral("DBS"));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("FieldCBANK_BRANCH"))->text(), QStringLiteral("002"));

    // The NSP code lists the year's codes with their flags.
    QList<QStringList> nsp;
    QStringList headers;
    pickNext(QStringLiteral("NSP"), &nsp, &headers);
    QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("FieldCP38_CODE")), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(headers, (QStringList{"Code", "Description", "TAX", "CPF", "OT", "NPL", "GRP"}));
    // Only the two codes of 2024 are listed, and the flags appear as they are stored, IS_TAX as a
    // number and the others as letters.
    EXPECT_EQ(nsp, (QList<QStringList>{{"ENCASH", "Leave encashment", "0", "N", "N", "N", "N"},
                                       {"NSP", "National service", "1", "Y", "N", "Y", "N"}}));
    // The encashment code: code and description only.
    QList<QStringList> encash;
    pickNext(QStringLiteral("ENCASH"), &encash);
    QTest::mouseDClick(form.findChild<QLineEdit*>(QStringLiteral("FieldANNUALCODE")), Qt::LeftButton);
    EXPECT_EQ(encash.value(0), (QStringList{"ENCASH", "Leave encashment"}));

    // The text has to match the form's question exactly, its odd spacing included.
    prompt.answerYes(QStringLiteral("Data Change ,Save?"));
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(para1("CBANK_CODE") + QLatin1Char('/') + para1("CBANK_BRANCH") + QLatin1Char('/') + para1("CP38_CODE"),
              QStringLiteral("DBS/002/NSP"));
    // ANNUALCODE is kept in PAYPARA while the other fields belong to PAYPARA1, so closing has to
    // save both records.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT ANNUALCODE FROM PAYPARA")).asString(), QStringLiteral("ENCASH"));
}

// Typing a bank and branch that are not on file opens the bank form with both filled in, and the
// pair saved there replaces what was typed.
TEST_P(PayParamLookups, UnknownBranchIsOfferedToTheBankForm)
{
    ScriptedPrompt prompt;
    TFormPayParam form(session_, prompt, ui::RecordRights(), PayParamUsers{});
    form.show();
    form.activateWindow();
    test::typeText(form.findChild<QLineEdit*>(QStringLiteral("FieldCBANK_CODE")), QStringLiteral("OCBC"));
    auto* branch = form.findChild<QLineEdit*>(QStringLiteral("FieldCBANK_BRANCH"));
    test::typeText(branch, QStringLiteral("7"));
    bool offered = false;
    // The handler plays the user's part: it corrects the branch from 7 to 070, adds a name, and
    // closes with the save confirmed, all before the key press below returns.
    test::whenShown<TFormPayBank>([&](TFormPayBank& d) {
        offered = true;
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditBankId"))->text(), QStringLiteral("OCBC"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditBranch"))->text(), QStringLiteral("7"));
        test::typeText(d.findChild<QLineEdit*>(QStringLiteral("EditBranch")), QStringLiteral("070"));
        test::typeText(d.findChild<QLineEdit*>(QStringLiteral("EditBankName")), QStringLiteral("OCBC Bank"));
        prompt.answerYes(QStringLiteral("Data Changed , Save?"));
        d.close();
    });
    QTest::keyClick(branch, Qt::Key_Return);
    // Without this stop a bank form that never opened would show up only as confusing failures in
    // the checks that follow.
    ASSERT_TRUE(offered);
    // What was saved there comes back into the record.
    EXPECT_EQ(branch->text(), QStringLiteral("070"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = 'OCBC' AND BANK_BRANCH = '070'"), 1);
    prompt.answerYes(QStringLiteral("Data Change ,Save?"));
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(para1("CBANK_BRANCH"), QStringLiteral("070"));

    // A known pair, or the "no bank" id, asks nothing.
    TFormPayParam again(session_, prompt, ui::RecordRights(), PayParamUsers{});
    again.show();
    auto* b2 = again.findChild<QLineEdit*>(QStringLiteral("FieldCBANK_BRANCH"));
    test::typeText(again.findChild<QLineEdit*>(QStringLiteral("FieldCBANK_CODE")), QStringLiteral("9999"));
    test::typeText(b2, QStringLiteral("1"));
    QTest::keyClick(b2, Qt::Key_Return);
    // Three banks from the set-up and the OCBC branch saved above make 4; "9999" has added
    // nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PAY_BANK"), 4);
}

// Builds a formula from two double-clicked fields and an operator, each inserted where the cursor
// stands.
TEST_P(PayParamLookups, FormulaFieldsAndOperatorsGoInAtTheCursor)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO FORMULA (FIELD, [DESC]) VALUES ('@A01', 'Basic pay'), ('@A02', 'Gross pay')"));
    ScriptedPrompt prompt;
    TFormPayParam form(session_, prompt, ui::RecordRights(), PayParamUsers{QString(), session_.UserId});
    form.show();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    // The page has to be in front before visualRect is used, since the click positions depend on
    // the grid being laid out.
    pages->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("TabAdvance")));
    auto* fields = form.findChild<QTableView*>(QStringLiteral("DBGridFormula"));
    ASSERT_TRUE(fields != nullptr);
    ASSERT_EQ(fields->model()->rowCount(), 2);
    auto* op = form.findChild<QComboBox*>(QStringLiteral("ComboOperator"));
    EXPECT_EQ(op->currentText(), QStringLiteral(" + "));
    auto* editor = form.findChild<QPlainTextEdit*>(QStringLiteral("MemoFormula"));
    editor->setPlainText(QStringLiteral("Result := "));
    // setPlainText leaves the cursor at the start, so without this move the pieces would go in
    // before "Result := ".
    editor->moveCursor(QTextCursor::End);

    const QRect cell = fields->visualRect(fields->model()->index(1, 0));
    // A double click: press and release, then the second press.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(fields->viewport(), Qt::LeftButton, {}, cell.center());
    op->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the test emits it itself.
    emit op->activated(4);
    const QRect first = fields->visualRect(fields->model()->index(0, 1));
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(fields->viewport(), Qt::LeftButton, {}, first.center());
    // The second row gives @A02, entry 4 gives " * ", and the first row gives @A01. The clicks
    // were in different columns, so either one inserts the field's name with ".value" added, and
    // each double click inserts it just once.
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Result := @A02.value * @A01.value"));
    // The names stay as they are.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FORMULA"), 2);
}

// The page is created only when the database has the amountPoint table, and the form decides this
// while it is being constructed.
TEST_P(PayParamLookups, ServicePointPageOnlyWhereTheTableIs)
{
    ScriptedPrompt prompt;
    {
        TFormPayParam form(session_, prompt, ui::RecordRights(), PayParamUsers{});
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("TabServicePoint")), nullptr);
    }
    // A company database that carries the service point table.
    db().createTable(db::TableDef(QStringLiteral("amountPoint"), {{"FROM_DATE", 'D'}, {"TO_DATE", 'D'}, {"POINT", '$'}}));
    db::Query::run(db(), QStringLiteral("INSERT INTO amountPoint (FROM_DATE, TO_DATE, POINT) VALUES (:F, :T, 12.5)"),
                   {{"F", QDate(2024, 1, 1)}, {"T", QDate(2024, 12, 31)}});
    TFormPayParam form(session_, prompt, ui::RecordRights(), PayParamUsers{});
    form.show();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    QWidget* tab = form.findChild<QWidget*>(QStringLiteral("TabServicePoint"));
    ASSERT_TRUE(tab != nullptr);
    EXPECT_EQ(pages->tabText(pages->indexOf(tab)), QStringLiteral("Service PointTable"));
    auto* grid = form.findChild<QTableView*>(QStringLiteral("DBGridServicePoint"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Service Point"));
    // A '$' column is shown with two decimals, so the stored 12.5 reads "12.50".
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("12.50"));
}

VELTO_DB_TEST_SUITE(PayParamLookups);

} // namespace
