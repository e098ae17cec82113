#include "setup_fixture.h"

#include "platform/db/table.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/TFormPayBank.h"
#include "setup/pay_bank.h"
#include "platform/ui/data/lookup.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QTabWidget>
#include <QTableView>

using namespace velto;
using namespace velto::setup;
using ui::ScriptedPrompt;

namespace {

class PayBank : public test::SetupDbTest {
protected:
    void addBank(const QString& id, const QString& branch, const QString& name)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES (:I, :B, :N)"),
                       {{"I", id}, {"B", branch}, {"N", name}});
    }
    qint64 banks(const QString& id, const QString& branch)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = :I AND BANK_BRANCH = :B"),
                     {{"I", id}, {"B", branch}});
    }
    // Employee bank accounts as the employee master keeps them (the
    // columns the usage check reads).
    void addEmployeeAccount(const QString& emp, const QString& id, const QString& branch)
    {
        if (!db().tableExists(QStringLiteral("EMP_BNK")))
            db().createTable(db::TableDef(QStringLiteral("EMP_BNK"),
                                          {{"EMP_CODE", 'C', 12}, {"BANK_ID", 'C', 4}, {"BANK_BRANCH", 'C', 6}, {"BANK_AC_NO", 'C', 18}},
                                          {db::IndexDef("EMP_CODE", "EMP_CODE")}));
        db::Query::run(db(), QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO) VALUES (:E, :I, :B, '123')"),
                       {{"E", emp}, {"I", id}, {"B", branch}});
    }
    std::unique_ptr<TFormPayBank> openForm(ScriptedPrompt& prompt, ui::RecordRights rights = ui::RecordRights())
    {
        auto f = std::make_unique<TFormPayBank>(db(), prompt, usage(), &session_, rights);
        f->show();
        return f;
    }
    static QLineEdit* edit(TFormPayBank& f, const char* name) { return f.findChild<QLineEdit*>(QLatin1String(name)); }
    static ui::RecordNavigator* nav(TFormPayBank& f) { return f.findChild<ui::RecordNavigator*>(); }
    // New row typed on the detail page and saved with the navigator.
    static void typeNew(TFormPayBank& f, const QString& id, const QString& branch, const QString& name)
    {
        test::press(nav(f)->newButton());
        test::typeText(edit(f, "EditBankId"), id);
        test::typeText(edit(f, "EditBranch"), branch);
        test::typeText(edit(f, "EditBankName"), name);
        test::press(nav(f)->saveButton());
    }

    void SetUp() override
    {
        SetupDbTest::SetUp();
        usagePtr_ = std::make_unique<EmployeeBankUsage>(db());
    }
    EmployeeBankUsage& usage() { return *usagePtr_; }
    std::unique_ptr<EmployeeBankUsage> usagePtr_;
};

TEST_P(PayBank, ReservedCodesAndAnyBranchOfOtherBanks)
{
    ScriptedPrompt prompt;
    auto f = openForm(prompt);
    struct Case {
        const char* id;
        const char* branch;
        const char* message;   // empty: saved
    };
    for (const Case& c : {Case{"cash", "", ""},
                          Case{"CASH", "", "Duplicate CASH or CHEQ Code !"},
                          Case{"CASH", "001", "Duplicate CASH or CHEQ Code !"},
                          Case{"CHEQ", "001", "Branch code must be Blank for CASH OR CHEQ code !"},
                          Case{"CHEQ", "", ""},
                          Case{"9999", "001", ""},
                          Case{"9999", "zz9", ""},
                          Case{"9999", "ZZ9", "Key violation: a record with Bank \"9999\", Branch \"ZZ9\" already exists."},
                          Case{"7171", "", ""}}) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.branch);
        prompt.clear();
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM PAY_BANK"));
        typeNew(*f, QLatin1String(c.id), QLatin1String(c.branch), QStringLiteral("Bank ") + QLatin1String(c.id));
        if (*c.message) {
            EXPECT_EQ(prompt.last(), QLatin1String(c.message));
            EXPECT_TRUE(f->controller().isInserting());   // the typing stays
            EXPECT_EQ(edit(*f, "EditBankName")->text(), QStringLiteral("Bank ") + QLatin1String(c.id));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAY_BANK")), before);
            f->controller().cancel();
        } else {
            EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.last().toStdString();
            EXPECT_EQ(banks(QString::fromLatin1(c.id).toUpper(), QString::fromLatin1(c.branch).toUpper()), 1);
        }
    }
    // Typing a reserved id that exists on a new row is refused at once too.
    prompt.clear();
    test::press(nav(*f)->newButton());
    test::typeText(edit(*f, "EditBankId"), QStringLiteral("CHEQ"));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Duplicate CASH or CHEQ Code !")});
    f->controller().cancel();
    // The same in the grid's cell.
    prompt.clear();
    ASSERT_TRUE(f->controller().append());
    auto& m = f->controller().model();
    EXPECT_TRUE(m.setData(m.index(f->controller().currentRow(), 0), QStringLiteral("cash"), Qt::EditRole));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Duplicate CASH or CHEQ Code !")});
    EXPECT_EQ(f->table().text(QStringLiteral("BANK_ID")), QStringLiteral("CASH"));
    f->controller().cancel();
}

TEST_P(PayBank, DeletionOfReservedAndUsedCodesIsRefused)
{
    addBank(QStringLiteral("CASH"), QString(), QStringLiteral("Cash"));
    addBank(QStringLiteral("DBS"), QStringLiteral("001"), QStringLiteral("DBS Bank"));
    addBank(QStringLiteral("DBS"), QStringLiteral("002"), QStringLiteral("DBS Bank Tampines"));
    addBank(QStringLiteral("OCBC"), QStringLiteral("501"), QStringLiteral("OCBC"));
    addEmployeeAccount(QStringLiteral("E001"), QStringLiteral("DBS"), QStringLiteral("002"));
    ScriptedPrompt prompt;
    auto f = openForm(prompt);
    auto* grid = f->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grid);
    auto deleteRow = [&](int row, bool rightClick) {
        f->controller().gotoRow(row);
        prompt.clear();
        if (rightClick) {
            prompt.answerYes(QStringLiteral("Are you sure to delete record ?"));
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), grid->viewport()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(grid->viewport(), &e);
        } else {
            prompt.answerYes(QStringLiteral("You you sure to delete this code ?"));
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_F4);
        }
        EXPECT_EQ(prompt.pendingAnswers(), 0);
    };
    // Rows by BANK_ID;BANK_BRANCH: CASH, DBS/001, DBS/002, OCBC/501.
    deleteRow(0, false);
    EXPECT_EQ(prompt.last(), QStringLiteral("Deletion not allowed for reserved bank code !"));
    deleteRow(2, true);
    EXPECT_EQ(prompt.last(), QStringLiteral("Bank Code existed in Update Employee!"));
    EXPECT_EQ(banks(QStringLiteral("DBS"), QStringLiteral("002")), 1);
    // The other branch of the same bank is not in use.
    deleteRow(1, false);
    EXPECT_EQ(banks(QStringLiteral("DBS"), QStringLiteral("001")), 0);
    EXPECT_EQ(f->controller().model().valueAt(f->controller().currentRow(), QStringLiteral("BANK_BRANCH")).asString(),
              QStringLiteral("002"));
    deleteRow(2, true);
    EXPECT_EQ(banks(QStringLiteral("OCBC"), QStringLiteral("501")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAY_BANK")), 2);
    // Deletions are in the field-change log.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'DELETE' AND TABLE_NAME = 'PAY_BANK' "
                                   "AND FIELD_NAME = 'BANK_ID' AND OLD_VALUE = 'OCBC'")),
              1);
}

TEST_P(PayBank, AddBankCodeReturnsWhatWasSaved)
{
    addBank(QStringLiteral("DBS"), QStringLiteral("001"), QStringLiteral("DBS Bank"));
    ScriptedPrompt prompt;
    {
        // Cancelled: false, and the caller's values stay as they were.
        TFormPayBank f(db(), prompt, usage(), &session_, ui::RecordRights());
        QString id = QStringLiteral("uob"), branch = QStringLiteral("7");
        test::whenShown<TFormPayBank>([&](TFormPayBank& d) {
            EXPECT_FALSE(d.findChild<QTabWidget*>()->isTabVisible(0));   // no "Browse" page
            EXPECT_EQ(edit(d, "EditBankId")->text(), QStringLiteral("UOB"));
            EXPECT_EQ(edit(d, "EditBranch")->text(), QStringLiteral("7"));
            prompt.answerNo(QStringLiteral("Data Changed , Save?"));
            test::press(d.findChild<QPushButton*>(QStringLiteral("BtnClose")));
        });
        EXPECT_FALSE(f.AddBankCode(id, branch));
        EXPECT_EQ(id, QStringLiteral("uob"));
        EXPECT_EQ(branch, QStringLiteral("7"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAY_BANK")), 1);
    }
    {
        // Saved on closing: true with the stored values.
        TFormPayBank f(db(), prompt, usage(), &session_, ui::RecordRights());
        QString id = QStringLiteral("uob"), branch = QStringLiteral("7");
        test::whenShown<TFormPayBank>([&](TFormPayBank& d) {
            test::typeText(edit(d, "EditBankName"), QStringLiteral("United Overseas Bank"));
            prompt.answerYes(QStringLiteral("Data Changed , Save?"));
            d.close();
        });
        EXPECT_TRUE(f.AddBankCode(id, branch));
        EXPECT_EQ(id, QStringLiteral("UOB"));
        EXPECT_EQ(branch, QStringLiteral("7"));
        EXPECT_EQ(banks(QStringLiteral("UOB"), QStringLiteral("7")), 1);
    }
    {
        // A refused save on closing keeps the form open with the typing.
        TFormPayBank f(db(), prompt, usage(), &session_, ui::RecordRights());
        QString id = QStringLiteral("DBS"), branch = QStringLiteral("001");
        test::whenShown<TFormPayBank>([&](TFormPayBank& d) {
            prompt.answerYes(QStringLiteral("Data Changed , Save?"));
            d.close();
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(prompt.anyContains(QStringLiteral("Key violation")));
            test::typeText(edit(d, "EditBranch"), QStringLiteral("003"));
            test::press(nav(d)->saveButton());
            d.close();
        });
        EXPECT_TRUE(f.AddBankCode(id, branch));
        EXPECT_EQ(branch, QStringLiteral("003"));
    }
    EXPECT_EQ(prompt.pendingAnswers(), 0);
}

TEST_P(PayBank, RightsOfTheMenuKey)
{
    addBank(QStringLiteral("DBS"), QStringLiteral("001"), QStringLiteral("DBS Bank"));
    ScriptedPrompt prompt;
    struct Case {
        const char* deny;      // PASSTBL column refused
        const char* viewOnly;
        bool write, remove;
    };
    for (const Case& c : {Case{"", "F", true, true}, Case{"WRITE_MODE", "F", false, true},
                          Case{"DELETE_MODE", "F", true, false}, Case{"", "T", false, true}}) {
        SCOPED_TRACE(std::string(c.deny) + " view-only " + c.viewOnly);
        db().execScript(QStringLiteral("DELETE FROM PASSTBL"));
        if (*c.deny) denyRight(QStringLiteral("BankCodes1"), c.deny);
        session_.ViewOnly = QLatin1String(c.viewOnly);
        const ui::RecordRights r = BankCodeRights(session_);
        EXPECT_EQ(r.write, c.write);
        EXPECT_EQ(r.remove, c.remove);
        auto f = openForm(prompt, r);
        EXPECT_EQ(nav(*f)->newButton()->isVisible(), c.write);
        EXPECT_EQ(nav(*f)->saveButton()->isVisible(), c.write);
        EXPECT_EQ(nav(*f)->deleteButton()->isVisible(), c.write && c.remove);
        EXPECT_EQ(edit(*f, "EditBankName")->isEnabled(), c.write);
        // Searching still works without the write right.
        EXPECT_TRUE(edit(*f, "EditSearch")->isEnabled());
        if (!c.write) {
            auto* grid = f->findChild<QTableView*>(QStringLiteral("DBGrid1"));
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Insert);
            EXPECT_FALSE(f->controller().isEditing());
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAY_BANK")), 1);
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(PayBank, SearchSortAuditAndOpening)
{
    addBank(QStringLiteral("CITI"), QStringLiteral("001"), QStringLiteral("Zeta Citibank"));
    addBank(QStringLiteral("DBS"), QStringLiteral("001"), QStringLiteral("Alpha DBS"));
    addBank(QStringLiteral("OCBC"), QStringLiteral("501"), QStringLiteral("Mid OCBC"));
    ScriptedPrompt prompt;
    {
        auto f = openForm(prompt);
        test::typeText(edit(*f, "EditSearch"), QStringLiteral("oc"));
        EXPECT_EQ(edit(*f, "EditBankId")->text(), QStringLiteral("OCBC"));
        auto* sort = f->findChild<QComboBox*>(QStringLiteral("ComboSortBy"));
        sort->setCurrentIndex(1);
        QStringList names;
        for (int r = 0; r < f->controller().rowCount(); ++r)
            names << f->controller().model().valueAt(r, QStringLiteral("BANK_NAME")).asString();
        EXPECT_EQ(names, (QStringList{"Alpha DBS", "Mid OCBC", "Zeta Citibank"}));
        test::typeText(edit(*f, "EditSearch"), QStringLiteral("Z"));
        EXPECT_EQ(edit(*f, "EditBankId")->text(), QStringLiteral("CITI"));
        // A change of one field: one USERAUDIT row with both values.
        test::typeText(edit(*f, "EditBankName"), QStringLiteral("Citibank N.A."));
        test::press(nav(*f)->saveButton());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT")), 1);
        db::Query q(db(), QStringLiteral("SELECT OPERATION, TABLE_NAME, FIELD_NAME, OLD_VALUE, NEW_VALUE, USERID FROM USERAUDIT"));
        q.open();
        EXPECT_EQ(q.text(QStringLiteral("OPERATION")), QStringLiteral("EDIT"));
        EXPECT_EQ(q.text(QStringLiteral("TABLE_NAME")), QStringLiteral("PAY_BANK"));
        EXPECT_EQ(q.text(QStringLiteral("FIELD_NAME")), QStringLiteral("BANK_NAME"));
        EXPECT_EQ(q.text(QStringLiteral("OLD_VALUE")), QStringLiteral("Zeta Citibank"));
        EXPECT_EQ(q.text(QStringLiteral("NEW_VALUE")), QStringLiteral("Citibank N.A."));
        EXPECT_EQ(q.text(QStringLiteral("USERID")), QStringLiteral("CLERK"));
        // Enter on the detail page moves to the next field.
        QApplication::setActiveWindow(f.get());
        f->findChild<QTabWidget*>()->setCurrentIndex(1);
        edit(*f, "EditBankName")->setFocus();
        QTest::keyClick(edit(*f, "EditBankName"), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), edit(*f, "EditAddr1"));
        EXPECT_FALSE(f->controller().isEditing());
        EXPECT_TRUE(f->isVisible());
    }
    // The menu command logs the opening and shows the form.
    test::whenShown<TFormPayBank>([](TFormPayBank& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Bank Code Maintenance"));
        d.close();
    });
    ShowBankCodes(session_, prompt, nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Bank Log in' AND USERID = 'CLERK'")), 1);
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(PayBank, LookupsOverTheSetUpTables)
{
    createTables({"CODE"});
    addBank(QStringLiteral("DBS"), QStringLiteral("001"), QStringLiteral("DBS Bank"));
    for (const auto& [cat, code, desc] : {std::tuple{"DEP", "FIN", "Finance"}, std::tuple{"DEP", "HR", "Human Resource"},
                                          std::tuple{"SEC", "FIN", "Finance section"}})
        db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES (:C, :K, :D)"),
                       {{"C", cat}, {"K", code}, {"D", desc}});
    ui::LookupSource banks(db(), ui::LookupDef::banks());
    EXPECT_EQ(banks.description(QStringLiteral("DBS")).value_or(QString()), QStringLiteral("DBS Bank"));
    EXPECT_FALSE(banks.contains(QStringLiteral("UOB")));
    ui::LookupSource departments(db(), ui::LookupDef::codeCategory(QStringLiteral("DEP")));
    EXPECT_EQ(departments.description(QStringLiteral("FIN")).value_or(QString()), QStringLiteral("Finance"));
    ui::LookupSource sections(db(), ui::LookupDef::codeCategory(QStringLiteral("SEC")));
    EXPECT_EQ(sections.description(QStringLiteral("FIN")).value_or(QString()), QStringLiteral("Finance section"));
    EXPECT_FALSE(sections.contains(QStringLiteral("HR")));
    ui::LookupSource employees(db(), ui::LookupDef::employees());
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E1', 'Tan Ah Kow')"));
    EXPECT_EQ(employees.description(QStringLiteral("E1")).value_or(QString()), QStringLiteral("Tan Ah Kow"));
}

VELTO_DB_TEST_SUITE(PayBank);

} // namespace
