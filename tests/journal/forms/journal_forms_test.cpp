// The journal dialog and the GL set-up forms as the module library opens
// them by form code, driven through their widgets: rows typed into the
// grids and saved, rights and view-only mode, the dialog's choices, Preview
// with the journal and its error report, Export through the export form.

#include "bankfile/tables_notice.h"
#include "common/session/secret_seal.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "journal/forms/TFormGLexcel2.h"
#include "journal/forms/TQRJNDia.h"
#include "journal/forms/gl_setup_forms.h"
#include "journal/forms/pgp_setup_form.h"
#include "gl_form_driving.h"
#include "journal/tables.h"
#include "journal/writers/external_journal.h"
#include "journal/writers/standard_journal.h"
#include "module/forms/module_dispatch.h"
#include "module/module_context.h"
#include "module/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/report/report.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/data/record_navigator.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

class JournalFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        shell::registerTables();
        payengine::registerTables();
        module::registerTables();
        journal::registerTables();
        createTables({"GLPARA", "GLCODE", "GLLINE", "GLBODY", "GLHEADER", "GLCOST", "GLCOST2", "ERRORLOG", "CODE",
                      "PASSTBL", "OUTGL_D", "CUSTOM", "CTRSETUP", "GLTYPE", "GLFILE", "GLSUPP",
                      "GL_BANKSOURCE", "EXCELMAP"});
        ASSERT_TRUE(reports_.isValid());
    }

    module::ModuleContext& context(bool viewOnly = false)
    {
        module::ModuleRequest r;
        r.userId = qs("U1");
        r.year = 2024;
        r.month = 2;
        r.period = 202402;
        r.viewOnly = viewOnly;
        r.companyName = qs("ACME PTE LTD");
        r.option2 = qs("SEC1");
        ctx_ = std::make_unique<module::ModuleContext>(db(), prompt_, progress_, r);
        ctx_->reportFolder = reports_.path();
        return *ctx_;
    }

    void run(const char* sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        db::Query::run(db(), qs(sql), params);
    }
    QStringList rows(const char* sql) { return rowsWithoutRid(db(), qs(sql)); }

    template <class Form>
    void open(const char* code, const std::function<void(Form&)>& steps, const char* option1 = "")
    {
        module::ModuleContext& ctx = ctx_ ? *ctx_ : context();
        ctx.request.option1 = qs(option1);
        bool shown = false;
        module::DispatchFormCode(ctx, qs(code), [&](QDialog& d) {
            auto* f = dynamic_cast<Form*>(&d);
            ASSERT_NE(f, nullptr) << code << " opened " << d.objectName().toStdString();
            shown = true;
            f->show();
            steps(*f);
            f->accept();
        });
        EXPECT_TRUE(shown) << code << ": " << prompt_.last().toStdString();
    }

    // A line of the user's journal, as a run leaves it.
    void journalLine(const char* user, const char* side, const char* account, const char* amount)
    {
        const Money a = Money::parseOrThrow(QString::fromLatin1(amount));
        const bool debit = qs(side) == qs("D");
        run("INSERT INTO GLCOST (USERID, DEBIT_CREDIT, GLCODE, GLDESC, DESCR, COST_CENTRE, AMOUNT, DEBIT, CREDIT) "
            "VALUES (:U, :S, :G, :G, :G, 'CC1', :A, :D, :C)",
            {{qs("U"), qs(user)}, {qs("S"), qs(side)}, {qs("G"), qs(account)}, {qs("A"), a},
             {qs("D"), debit ? a : Money()}, {qs("C"), debit ? Money() : a}});
    }
    // A journal of the user's lines in place of the pay-period run.
    static journal::JournalResult fakeRun(const journal::JournalRunContext& rc, const std::function<void()>& post)
    {
        post();
        return journal::ReadJournal(*rc.db, rc.userId());
    }
    // The export form the dialog opens after a run that posts one balanced pair for U1, shown to
    // `seen` and then closed.
    void onExportFormOfTheDialog(const std::function<void(journal::TFormGLexcel2&)>& seen)
    {
        open<journal::TQRJNDia>("GLREPORT", [&](journal::TQRJNDia& d) {
            d.setJournalRunner([&](const journal::JournalRunContext& rc, ui::Prompt&, ui::Progress&) {
                return fakeRun(rc, [&] {
                    run("DELETE FROM GLCOST WHERE USERID = 'U1'");
                    journalLine("U1", "D", "5000", "10.00");
                    journalLine("U1", "C", "2100", "10.00");
                });
            });
            d.setShowForm([&](QDialog& form) {
                auto* x = dynamic_cast<journal::TFormGLexcel2*>(&form);
                ASSERT_NE(x, nullptr);
                seen(*x);
                x->reject();
            });
            press(d.btnExport);
        });
    }
    journal::JournalExportRequest exportRequestOfTheDialog()
    {
        journal::JournalExportRequest request;
        onExportFormOfTheDialog([&](journal::TFormGLexcel2& x) { request = x.request(); });
        return request;
    }

    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    std::unique_ptr<module::ModuleContext> ctx_;
    QTemporaryDir reports_;
};

TEST_P(JournalFormsTest, AccountsTypedIntoTheGlTableAreSaved)
{
    open<journal::TFormGLTABLE>("FORMGLTABLE", [&](journal::TFormGLTABLE& f) {
        QTableView* grid = f.grid();
        EXPECT_EQ(grid->objectName(), qs("wwDBGrid1"));
        press(f.navigator()->newButton());
        typeCell(grid, "GL Code", qs("5000"));
        typeCell(grid, "Description", qs("Salaries"));
        typeCell(grid, "Type", qs("p"));
        typeCell(grid, "Segment 2", qs("x2"));
        typeCell(grid, "Segment 6", qs("acsala"));
        press(f.navigator()->saveButton());
        EXPECT_FALSE(f.rows().isEditing()) << prompt_.last().toStdString();

        // A type that is neither P nor B is refused, and so is a blank code.
        press(f.navigator()->newButton());
        typeCell(grid, "GL Code", qs("2100"));
        typeCell(grid, "Type", qs("Q"));
        press(f.navigator()->saveButton());
        EXPECT_EQ(prompt_.last(), qs("Type must be one of P, B."));
        EXPECT_TRUE(f.rows().isEditing());
        f.rows().cancel();
        press(f.navigator()->newButton());
        typeCell(grid, "Description", qs("No code"));
        press(f.navigator()->saveButton());
        EXPECT_EQ(prompt_.last(), qs("GL Code cannot be blank."));
        f.rows().cancel();

        // The GL options open from the GL table; a new option is the
        // company's GL ID's.
        f.setShowForm([&](QDialog& d) {
            auto* para = dynamic_cast<journal::TFormGLPARA*>(&d);
            ASSERT_NE(para, nullptr);
            para->show();
            press(para->navigator()->newButton());
            typeCell(para->grid(), "Key", qs("ID"));
            typeCell(para->grid(), "Parameter", qs("STD1"));
            press(para->navigator()->saveButton());
            EXPECT_FALSE(para->rows().isEditing()) << prompt_.last().toStdString();
            para->accept();
        });
        press(f.findChild<QPushButton*>(qs("btnGLPARA")));
    });
    EXPECT_EQ(rows("SELECT GLCODE, [DESC], GLTYPE, SEGMENT1, SEGMENT2, SEGMENT6 FROM GLCODE"),
              (QStringList{qs("GLCODE=5000;DESC=Salaries;GLTYPE=P;SEGMENT1=;SEGMENT2=X2;SEGMENT6=ACSALA")}));
    EXPECT_EQ(rows("SELECT CODE, [KEY], PARAMETER FROM GLPARA"), (QStringList{qs("CODE=WUB;KEY=ID;PARAMETER=STD1")}));
}

// The GL ID whose approved claims are keyed by account type also keeps
// debtor-control (V) and fixed-asset (F) accounts; any other GL ID refuses
// them.
TEST_P(JournalFormsTest, DebtorControlAndFixedAssetAccountsOnlyUnderTheGlIdThatKeysClaimsByThem)
{
    struct Case {
        const char* glId;
        const char* refusal;
        QStringList kept;
    };
    const Case cases[] = {
        {"WUB", "Type must be one of P, B.", {}},
        {"PEY", "Type must be one of P, B, V, F.", {qs("GLCODE=1500;GLTYPE=F"), qs("GLCODE=V100;GLTYPE=V")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glId);
        run("DELETE FROM GLCODE");
        context().data.takeGlId(qs(c.glId));
        open<journal::TFormGLTABLE>("FORMGLTABLE", [&](journal::TFormGLTABLE& f) {
            QTableView* grid = f.grid();
            for (const auto& [code, type] : {std::pair{"V100", "V"}, std::pair{"1500", "F"}, std::pair{"9000", "Q"}}) {
                press(f.navigator()->newButton());
                typeCell(grid, "GL Code", qs(code));
                typeCell(grid, "Type", qs(type));
                press(f.navigator()->saveButton());
                if (f.rows().isEditing()) {
                    EXPECT_EQ(prompt_.last(), qs(c.refusal)) << code;
                    f.rows().cancel();
                }
            }
        });
        EXPECT_EQ(rows("SELECT GLCODE, GLTYPE FROM GLCODE ORDER BY GLCODE"), c.kept);
    }
}

// An account's cost-centre formula is saved as typed only when it reads;
// one that does not is refused with where it goes wrong, the row kept in
// edit for the user to mend.
TEST_P(JournalFormsTest, AnAccountFormulaIsKeptOnlyWhenItReads)
{
    open<journal::TFormGLTABLE>("FORMGLTABLE", [&](journal::TFormGLTABLE& f) {
        QTableView* grid = f.grid();
        press(f.navigator()->newButton());
        typeCell(grid, "GL Code", qs("6000"));
        typeCell(grid, "Type", qs("P"));
        typeCell(grid, "Formula", qs("Category + '-' + "));
        press(f.navigator()->saveButton());
        EXPECT_EQ(prompt_.last(), qs("The formula of GL Code 6000 cannot be read. At the end: Expression expected but 'end' found"));
        EXPECT_TRUE(f.rows().isEditing());
        typeCell(grid, "Formula", qs("Category + '-' + Location'"));
        press(f.navigator()->saveButton());
        EXPECT_EQ(prompt_.last(), qs("The formula of GL Code 6000 cannot be read. Column 26: Unterminated string"));
        EXPECT_TRUE(f.rows().isEditing());
        typeCell(grid, "Formula", qs("Category + '-' + Copy(Location, 1, 2)"));
        press(f.navigator()->saveButton());
        EXPECT_FALSE(f.rows().isEditing()) << prompt_.last().toStdString();
        // An account without a formula needs none.
        press(f.navigator()->newButton());
        typeCell(grid, "GL Code", qs("2000"));
        typeCell(grid, "Type", qs("B"));
        press(f.navigator()->saveButton());
        EXPECT_FALSE(f.rows().isEditing()) << prompt_.last().toStdString();
    });
    EXPECT_EQ(rows("SELECT GLCODE, FORMULA FROM GLCODE ORDER BY GLCODE"),
              (QStringList{qs("GLCODE=2000;FORMULA="), qs("GLCODE=6000;FORMULA=Category + '-' + Copy(Location, 1, 2)")}));
}

// The export layout's cells are kept from the GL table: a new row belongs
// to the layout the GL ID exports with, and the standard journal then
// writes its lines into those cells.
TEST_P(JournalFormsTest, ExportLayoutCellsKeptFromTheGlTableUnderTheGlIdsLayout)
{
    run("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES ('WUB', 'ID', 'STD1')");
    open<journal::TFormGLTABLE>("FORMGLTABLE", [&](journal::TFormGLTABLE& f) {
        f.setShowForm([&](QDialog& d) {
            auto* layout = dynamic_cast<journal::TFormGLLayout*>(&d);
            ASSERT_NE(layout, nullptr);
            layout->show();
            EXPECT_EQ(layout->windowTitle(), qs("Export Layout"));
            for (const auto& [field, cell, formula] :
                 {std::tuple{"D10", "A", "ACT#"}, std::tuple{"D11", "B", "DR"}, std::tuple{"D12", "C", "CR"}})
                addRow(*layout, 0, {{"Field", qs(field)}, {"Cell", qs(cell)}, {"Formula", qs(formula)}}, prompt_);
            // A row without its field is refused.
            press(layout->navigator()->newButton());
            typeCell(layout->grid(), "Cell", qs("D"));
            press(layout->navigator()->saveButton());
            EXPECT_TRUE(layout->rows().isEditing());
            layout->rows().cancel();
            layout->accept();
        });
        press(f.findChild<QPushButton*>(qs("btnLayout")));
    });
    EXPECT_EQ(rows("SELECT CODE, FIELDTYPE, CELL, FORMULA_CODE FROM OUTGL_D ORDER BY FIELDTYPE"),
              (QStringList{qs("CODE=STD1;FIELDTYPE=D10;CELL=A;FORMULA_CODE=ACT#"),
                           qs("CODE=STD1;FIELDTYPE=D11;CELL=B;FORMULA_CODE=DR"),
                           qs("CODE=STD1;FIELDTYPE=D12;CELL=C;FORMULA_CODE=CR")}));

    journalLine("U1", "D", "6000", "1234.56");
    journalLine("U1", "C", "2000", "1234.56");
    const QString path = QDir(reports_.path()).filePath(qs("layout.xls"));
    journal::StandardJournalInput in;
    in.layoutId = qs("STD1");
    in.userId = qs("U1");
    in.year = 2026;
    in.month = 4;
    in.fileName = path;
    const std::optional<sheet::Workbook> book = journal::BuildStandardJournal(db(), in, progress_);
    ASSERT_TRUE(book);
    const sheet::Sheet& sh = book->sheets().at(0);
    EXPECT_EQ((QStringList{sh.value(1, 0).text, sh.value(1, 1).text, sh.value(1, 2).text}),
              (QStringList{qs("2000"), QString(), qs("1234.56")}));
    EXPECT_EQ((QStringList{sh.value(2, 0).text, sh.value(2, 1).text, sh.value(2, 2).text}),
              (QStringList{qs("6000"), qs("1234.56"), QString()}));
}

TEST_P(JournalFormsTest, WithoutTheRightOrInViewOnlyModeRowsOnlyShow)
{
    run("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('5000', 'Salaries', 'P')");
    for (bool viewOnly : {true, false}) {
        ctx_.reset();
        context(viewOnly);
        if (!viewOnly)
            run("INSERT INTO PASSTBL (ID, ITEMNO, MENU, WRITE_MODE, DELETE_MODE) VALUES ('U1', 1, 'GeneralLedger1', 'N', 'N')");
        open<journal::TFormGLTABLE>("FORMGLTABLE", [&](journal::TFormGLTABLE& f) {
            EXPECT_FALSE(f.writable());
            EXPECT_FALSE(f.navigator()->newButton()->isVisible()) << "view only " << viewOnly;
            EXPECT_EQ(f.rows().rowCount(), 1);
            EXPECT_FALSE(f.rows().append());
            const QModelIndex cell = f.grid()->model()->index(0, 1);
            EXPECT_FALSE(f.grid()->model()->flags(cell) & Qt::ItemIsEditable);
            // The column mappings it opens are kept under the same right.
            bool mappings = false;
            f.setShowForm([&](QDialog& d) {
                auto* m = dynamic_cast<journal::TFormColumnMapSetup*>(&d);
                ASSERT_NE(m, nullptr);
                mappings = true;
                EXPECT_FALSE(m->writable());
                EXPECT_FALSE(m->rows().append());
            });
            press(f.findChild<QPushButton*>(qs("btnColumnMap")));
            EXPECT_TRUE(mappings);
        });
    }
    EXPECT_EQ(rows("SELECT GLCODE, [DESC] FROM GLCODE"), (QStringList{qs("GLCODE=5000;DESC=Salaries")}));
}

TEST_P(JournalFormsTest, LineSetupKeepsThePayItemsOfEachLine)
{
    open<journal::TformGLine>("FORMLINE", [&](journal::TformGLine& f) {
        EXPECT_EQ(f.yearText(), qs("2024"));
        ASSERT_EQ(f.gridCount(), 2);
        press(f.navigator(0)->newButton());
        typeCell(f.grid(0), "Dr/Cr", qs("d"));
        typeCell(f.grid(0), "Line", qs("basic"));
        typeCell(f.grid(0), "Description", qs("Basic Pay"));
        typeCell(f.grid(0), "Activity", qs("a1020"));
        press(f.navigator(0)->saveButton());
        ASSERT_FALSE(f.rows(0).isEditing()) << prompt_.last().toStdString();
        press(f.navigator(1)->newButton());
        typeCell(f.grid(1), "Pay Item", qs("ALW1"));
        press(f.navigator(1)->saveButton());
        EXPECT_FALSE(f.rows(1).isEditing()) << prompt_.last().toStdString();
    });
    EXPECT_EQ(rows("SELECT DEBIT_CREDIT, LINE, [DESC], ACTIVITY_CODE FROM GLLINE"),
              (QStringList{qs("DEBIT_CREDIT=D;LINE=BASIC;DESC=Basic Pay;ACTIVITY_CODE=A1020")}));
    EXPECT_EQ(rows("SELECT DEBIT_CREDIT, LINE, ALLOW_DED_CODE FROM GLBODY"),
              (QStringList{qs("DEBIT_CREDIT=D;LINE=BASIC;ALLOW_DED_CODE=ALW1")}));
}

TEST_P(JournalFormsTest, LineAccountsOfOneSide)
{
    run("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'NONE', 'BASIC', '5000')");
    run("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('C', 'NONE', 'NETT', '1100')");
    open<journal::TFormGL>("FORMGL", [&](journal::TFormGL& f) {
        EXPECT_EQ(f.windowTitle(), qs("Summary General Ledger(Cr) Setup"));
        EXPECT_EQ(f.rows().rowCount(), 1);
        press(f.navigator()->newButton());
        typeCell(f.grid(), "Category", qs("NONE"));
        typeCell(f.grid(), "Line", qs("CPF"));
        typeCell(f.grid(), "GL Code", qs("2100"));
        press(f.navigator()->saveButton());
        EXPECT_FALSE(f.rows().isEditing()) << prompt_.last().toStdString();
    }, "C");
    EXPECT_EQ(rows("SELECT DEBIT_CREDIT, LINE, GLCODE FROM GLHEADER WHERE DEBIT_CREDIT = 'C' ORDER BY LINE"),
              (QStringList{qs("DEBIT_CREDIT=C;LINE=CPF;GLCODE=2100"), qs("DEBIT_CREDIT=C;LINE=NETT;GLCODE=1100")}));
}

TEST_P(JournalFormsTest, DialogChoicesComeFromItsControls)
{
    run("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CAT', 'STF', 'Staff')");
    run("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CAT', 'MGR', 'Managers')");
    open<journal::TQRJNDia>("GLREPORT", [&](journal::TQRJNDia& d) {
        EXPECT_EQ(d.windowTitle(), qs("GL interface Dialog"));
        journal::JournalDialogChoices c = d.choices();
        EXPECT_EQ(c.glId, qs("WUB"));
        EXPECT_EQ(c.period, qs("202402"));
        EXPECT_EQ(c.selectPeriod, journal::kEndMonth);
        EXPECT_FALSE(c.trialBalance);
        EXPECT_FALSE(c.printCheckingReport);
        EXPECT_EQ(c.categories, (QStringList{QString(), qs("MGR"), qs("STF")}));

        auto* mixed = d.findChild<QRadioButton*>(qs("RadioGroup1_4"));
        ASSERT_NE(mixed, nullptr);
        EXPECT_EQ(mixed->text(), qs("Mid+End Month"));
        press(mixed);
        press(d.findChild<QCheckBox*>(qs("SpecBox1")));
        press(d.findChild<QCheckBox*>(qs("CheckBoxWeek2")));
        press(d.findChild<QCheckBox*>(qs("CheckBoxWEEK5")));
        press(d.findChild<QCheckBox*>(qs("CheckBoxTrial")));
        press(d.findChild<QCheckBox*>(qs("CheckBoxPrint")));
        d.findChild<QComboBox*>(qs("cboJournalType"))->setCurrentIndex(1);
        d.findChild<QComboBox*>(qs("cboEmpDetail"))->setCurrentIndex(2);
        d.findChild<QComboBox*>(qs("cboCategory"))->setCurrentIndex(1);
        c = d.choices();
        EXPECT_EQ(c.selectPeriod, journal::kMidAndEndMonth);
        EXPECT_TRUE(c.specialRun);
        EXPECT_FALSE(c.bonusRun);
        EXPECT_EQ(c.weeks, (std::array<bool, 5>{false, true, false, false, true}));
        EXPECT_TRUE(c.trialBalance);
        EXPECT_TRUE(c.printCheckingReport);
        EXPECT_EQ(c.itemChoice, 1);
        EXPECT_EQ(c.employeeDetail, 2);
        EXPECT_EQ(c.category, qs("MGR"));
        EXPECT_EQ(c.companyCode, qs("SEC1"));

        // Without its "ID" row the GL ID has no journal: nothing runs.
        bool ran = false;
        d.setJournalRunner([&](const journal::JournalRunContext&, ui::Prompt&, ui::Progress&) {
            ran = true;
            return journal::JournalResult();
        });
        press(d.btnPreview);
        EXPECT_FALSE(ran);
        EXPECT_EQ(prompt_.last(), qs("WUB GLID not found! WUB"));
    });
}

// The external journal database's password typed into the GL options is
// written sealed under the installation's seal and shown sealed; the
// export form's request opens it for the connection. A password stored in
// clear before keeps working, and without a seal none is written in clear.
TEST_P(JournalFormsTest, ExternalDatabasePasswordKeptSealedAndOpenedByTheExportForm)
{
    const common::SecretSeal seal(QByteArray(common::SecretSeal::KeyBytes, 'k'));
    const QString secret = qs("Tiger#2026");
    auto typeOption = [&](journal::GlSetupForm& para, const char* key, const QString& value) {
        press(para.navigator()->newButton());
        typeCell(para.grid(), "GL ID", qs("GLORA"));
        typeCell(para.grid(), "Key", qs(key));
        typeCell(para.grid(), "Parameter", value);
        press(para.navigator()->saveButton());
    };
    auto shownParameters = [](journal::GlSetupForm& para) {
        QStringList shown;
        QAbstractItemModel* m = para.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            shown << m->index(r, columnTitled(para.grid(), "Parameter")).data().toString();
        return shown;
    };
    run("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES ('WUB', 'ID', 'STD1')");

    context().installationSeal = [&] { return seal; };
    open<journal::TFormGLTABLE>("FORMGLTABLE", [&](journal::TFormGLTABLE& f) {
        f.setShowForm([&](QDialog& d) {
            auto* para = dynamic_cast<journal::TFormGLPARA*>(&d);
            ASSERT_NE(para, nullptr);
            para->show();
            typeOption(*para, "DBUSERID", qs("scott"));
            typeOption(*para, "DBPASSWORD", secret);
            EXPECT_FALSE(para->rows().isEditing()) << prompt_.last().toStdString();
            const QStringList shown = shownParameters(*para);
            EXPECT_TRUE(shown.contains(qs("scott"))) << shown.join(qs(" | ")).toStdString();
            for (const QString& v : shown)
                EXPECT_FALSE(v.contains(secret)) << v.toStdString();
            para->accept();
        });
        press(f.findChild<QPushButton*>(qs("btnGLPARA")));
    });
    QStringList stored = rows("SELECT PARAMETER FROM GLPARA WHERE CODE = 'GLORA' AND [KEY] = 'DBPASSWORD'");
    ASSERT_EQ(stored.size(), 1);
    stored[0].remove(0, qs("PARAMETER=").size());
    EXPECT_TRUE(common::SecretSeal::isSealed(stored[0])) << stored[0].toStdString();
    EXPECT_EQ(seal.open(stored[0]), secret);
    EXPECT_EQ(rows("SELECT PARAMETER FROM GLPARA WHERE CODE = 'GLORA' AND [KEY] = 'DBUSERID'"),
              (QStringList{qs("PARAMETER=scott")}));
    for (const QString& said : prompt_.texts())
        EXPECT_FALSE(said.contains(secret)) << said.toStdString();

    journal::JournalExportRequest r = exportRequestOfTheDialog();
    ASSERT_TRUE(r.openSecret) << prompt_.texts().join(qs(" | ")).toStdString();
    const journal::ExternalConnectionSettings opened = journal::ReadExternalConnectionSettings(db(), r);
    EXPECT_EQ(opened.password, secret);
    EXPECT_EQ(opened.user, qs("scott"));

    // A password of an older company, stored in clear, reaches the
    // connection unchanged.
    run("UPDATE GLPARA SET PARAMETER = 'old-clear' WHERE CODE = 'GLORA' AND [KEY] = 'DBPASSWORD'");
    EXPECT_EQ(journal::ReadExternalConnectionSettings(db(), exportRequestOfTheDialog()).password, qs("old-clear"));

    // Without the installation's seal a new password is refused, not
    // written in clear.
    context();
    run("DELETE FROM GLPARA WHERE CODE = 'GLORA' AND [KEY] = 'DBPASSWORD'");
    open<journal::TFormGLTABLE>("FORMGLTABLE", [&](journal::TFormGLTABLE& f) {
        f.setShowForm([&](QDialog& d) {
            auto* para = dynamic_cast<journal::TFormGLPARA*>(&d);
            ASSERT_NE(para, nullptr);
            para->show();
            typeOption(*para, "DBPASSWORD", qs("new-clear"));
            EXPECT_EQ(prompt_.last(), qs("The password cannot be kept sealed here."));
            EXPECT_TRUE(para->rows().isEditing());
            para->rows().cancel();
            para->accept();
        });
        press(f.findChild<QPushButton*>(qs("btnGLPARA")));
    });
    EXPECT_EQ(rows("SELECT PARAMETER FROM GLPARA WHERE CODE = 'GLORA' AND [KEY] = 'DBPASSWORD'"), QStringList());
}

// "PGP Setup" under the GL table: the parameters typed into its grid, the
// sender's pass phrase into its masked box, kept sealed and never shown
// again; a blank box leaves the kept one; without the seal nothing is kept
// in clear. With the PGP/SETUP setting it keeps the export modes' rows of
// PGPBANKSETUP, which hold no pass phrase.
TEST_P(JournalFormsTest, PgpSetupKeepsTheParametersAndTheSealedPassPhrase)
{
    bankfile::registerBankNoticeTables();
    createTables({"PGPSETUP", "PGPBANKSETUP"});
    const common::SecretSeal seal(QByteArray(common::SecretSeal::KeyBytes, 'p'));
    const QString phrase = qs("Sender pass phrase 2026");
    auto onPgpSetup = [&](const std::function<void(journal::TFormPgpSetup&)>& steps) {
        open<journal::TFormGLTABLE>("FORMGLTABLE", [&](journal::TFormGLTABLE& f) {
            bool shown = false;
            f.setShowForm([&](QDialog& d) {
                auto* pgp = dynamic_cast<journal::TFormPgpSetup*>(&d);
                ASSERT_NE(pgp, nullptr);
                shown = true;
                pgp->show();
                steps(*pgp);
                pgp->accept();
            });
            press(f.findChild<QPushButton*>(qs("btnPgpSetup")));
            EXPECT_TRUE(shown) << prompt_.texts().join(qs(" | ")).toStdString();
        });
    };
    auto storedPhrase = [&] {
        const QStringList v = rows("SELECT SENDERPASSPHRASE FROM PGPSETUP");
        return v.size() == 1 ? v[0].mid(qs("SENDERPASSPHRASE=").size()) : v.join(qs(" | "));
    };
    auto shownNowhere = [&](journal::TFormPgpSetup& f, const QString& secret) {
        QAbstractItemModel* m = f.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                EXPECT_FALSE(m->index(r, c).data().toString().contains(secret));
        EXPECT_TRUE(f.EditPassPhrase->text().isEmpty());
        for (const QString& said : prompt_.texts())
            EXPECT_FALSE(said.contains(secret)) << said.toStdString();
    };

    context().installationSeal = [&] { return seal; };
    onPgpSetup([&](journal::TFormPgpSetup& f) {
        EXPECT_EQ(f.table(), qs("PGPSETUP"));
        EXPECT_EQ(f.LabelPassPhrase->text(), qs("No pass phrase is kept."));
        EXPECT_EQ(f.EditPassPhrase->echoMode(), QLineEdit::Password);
        press(f.navigator()->newButton());
        typeCell(f.grid(), "Program", qs("/usr/bin/gpg"));
        typeCell(f.grid(), "Recipient Key", qs("finance@example.com"));
        typeCell(f.grid(), "Output", qs("C:\\OUT\\JOURNAL.ASC"));
        f.EditPassPhrase->setText(phrase);
        press(f.navigator()->saveButton());
        ASSERT_FALSE(f.rows().isEditing()) << prompt_.last().toStdString();
        EXPECT_EQ(f.LabelPassPhrase->text(), qs("A pass phrase is kept."));
        shownNowhere(f, phrase);
    });
    EXPECT_EQ(rows("SELECT PARAMETER, PGPEXEPATH, CLIENTPUBLICKEYID, OUTPUTTO FROM PGPSETUP"),
              (QStringList{qs("PARAMETER=;PGPEXEPATH=/usr/bin/gpg;CLIENTPUBLICKEYID=finance@example.com;"
                              "OUTPUTTO=C:\\OUT\\JOURNAL.ASC")}));
    const QString sealed = storedPhrase();
    EXPECT_TRUE(common::SecretSeal::isSealed(sealed)) << sealed.toStdString();
    EXPECT_EQ(seal.open(sealed), phrase);

    // Opened again: the box is empty; a row changed with the box blank
    // keeps the pass phrase; one typed and kept by the button replaces it.
    onPgpSetup([&](journal::TFormPgpSetup& f) {
        EXPECT_EQ(f.LabelPassPhrase->text(), qs("A pass phrase is kept."));
        shownNowhere(f, phrase);
        typeCell(f.grid(), "Output", qs("C:\\OUT\\J2.ASC"));
        press(f.navigator()->saveButton());
        ASSERT_FALSE(f.rows().isEditing()) << prompt_.last().toStdString();
        EXPECT_EQ(storedPhrase(), sealed);
        f.EditPassPhrase->setText(qs("a newer phrase"));
        press(f.BtnPassPhrase);
        EXPECT_FALSE(f.rows().isEditing()) << prompt_.last().toStdString();
        shownNowhere(f, qs("a newer phrase"));
    });
    EXPECT_EQ(seal.open(storedPhrase()), qs("a newer phrase"));
    EXPECT_EQ(rows("SELECT OUTPUTTO FROM PGPSETUP"), QStringList{qs("OUTPUTTO=C:\\OUT\\J2.ASC")});

    // The export form opens it for the journal's PGP step.
    run("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES ('WUB', 'ID', 'TWEMBO')");
    const journal::JournalExportRequest request = exportRequestOfTheDialog();
    ASSERT_TRUE(request.openSecret);
    EXPECT_EQ(request.openSecret(storedPhrase()), qs("a newer phrase"));

    // Without the installation's seal a typed pass phrase is refused and
    // the kept one stays.
    const QString kept = storedPhrase();
    context();
    onPgpSetup([&](journal::TFormPgpSetup& f) {
        f.EditPassPhrase->setText(qs("clear text"));
        press(f.BtnPassPhrase);
        EXPECT_EQ(prompt_.last(), qs("The pass phrase cannot be kept sealed here."));
        f.rows().cancel();
    });
    EXPECT_EQ(storedPhrase(), kept);

    // View only: the box and its button are off.
    ctx_.reset();
    context(true);
    onPgpSetup([&](journal::TFormPgpSetup& f) {
        EXPECT_FALSE(f.writable());
        EXPECT_FALSE(f.EditPassPhrase->isEnabled());
        EXPECT_FALSE(f.BtnPassPhrase->isEnabled());
        EXPECT_FALSE(f.rows().append());
    });

    // The bank files' own table, one row per export mode.
    ctx_.reset();
    context();
    run("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PGP', 'SETUP', 'BANK')");
    onPgpSetup([&](journal::TFormPgpSetup& f) {
        EXPECT_EQ(f.table(), qs("PGPBANKSETUP"));
        EXPECT_EQ(f.EditPassPhrase, nullptr);
        for (const char* mode : {"STD", "SRS"})
            addRow(f, 0, {{"Export Mode", qs(mode)}, {"Program", qs("/usr/bin/gpg")}, {"Recipient Key", qs(mode) + qs("@bank")},
                          {"Output", qs("C:\\OUT\\") + qs(mode) + qs(".PGP")}},
                   prompt_);
    });
    EXPECT_EQ(rows("SELECT SOURCEID, CLIENTPUBLICKEYID FROM PGPBANKSETUP ORDER BY SOURCEID"),
              (QStringList{qs("SOURCEID=SRS;CLIENTPUBLICKEYID=SRS@bank"), qs("SOURCEID=STD;CLIENTPUBLICKEYID=STD@bank")}));
    EXPECT_EQ(rows("SELECT COUNT(*) AS N FROM PGPSETUP"), QStringList{qs("N=1")});
}

TEST_P(JournalFormsTest, PreviewShowsTheJournalAndExportWritesTheStandardJournal)
{
    run("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES ('WUB', 'ID', 'STD1')");
    run("INSERT INTO OUTGL_D (CODE, FIELDTYPE, CELL, FORMULA_CODE) VALUES ('STD1', 'D10', 'A', 'ACT#')");
    run("INSERT INTO OUTGL_D (CODE, FIELDTYPE, CELL, FORMULA_CODE) VALUES ('STD1', 'D11', 'B', 'AMT')");
    // Another user's journal is neither shown nor exported.
    journalLine("U2", "D", "9000", "5.00");
    open<journal::TQRJNDia>("GLREPORT", [&](journal::TQRJNDia& d) {
        d.setJournalRunner([&](const journal::JournalRunContext& rc, ui::Prompt&, ui::Progress&) {
            return fakeRun(rc, [&] {
                run("DELETE FROM GLCOST WHERE USERID = 'U1'");
                journalLine("U1", "D", "5000", "3250.50");
                journalLine("U1", "C", "2100", "3250.50");
            });
        });
        QList<report::Document> shown;
        d.setReportViewer([&](const report::Document& doc) { shown << doc; });
        press(d.btnPreview);
        ASSERT_EQ(shown.size(), 1) << prompt_.last().toStdString();
        EXPECT_EQ(shown[0].textsOf(qs("GLCODE")), (QStringList{qs("2100"), qs("5000")}));
        EXPECT_EQ(shown[0].textsOf(qs("totalDebit")), (QStringList{qs("3,250.50")}));
        EXPECT_EQ(shown[0].textsOf(qs("totalCredit")), (QStringList{qs("3,250.50")}));

        bool exported = false;
        d.setShowForm([&](QDialog& form) {
            auto* x = dynamic_cast<journal::TFormGLexcel2*>(&form);
            ASSERT_NE(x, nullptr);
            x->show();
            EXPECT_EQ(x->windowTitle(), qs("Export Program"));
            EXPECT_EQ(x->Edit1->text(), qs("C:\\BREVANIX\\GLREPORT.XLS"));
            EXPECT_FALSE(x->EditName->isVisible());
            // A name that would leave the reports folder is refused.
            x->Edit1->setText(qs("..\\..\\GLREPORT.XLS"));
            press(x->Button1);
            EXPECT_TRUE(prompt_.last().startsWith(qs("Invalid report file name"))) << prompt_.last().toStdString();
            x->Edit1->setText(qs("C:\\BREVANIX\\GL_FEB.XLS"));
            press(x->Button1);
            exported = true;
            x->accept();
        });
        press(d.btnExport);
        EXPECT_TRUE(exported);
    });
    const QString path = QDir(reports_.path()).filePath(qs("ACME PTE LTD/202402/BREVANIX/GL_FEB.XLS"));
    ASSERT_TRUE(QFile::exists(path)) << prompt_.texts().join(qs(" | ")).toStdString();
    EXPECT_EQ(prompt_.last(), qs("File successfully generated in ") + path);
    const sheet::Workbook book = sheet::read(path);
    ASSERT_EQ(book.sheets().size(), 1);
    const sheet::Sheet& s = book.sheets()[0];
    EXPECT_EQ(s.value(qs("A2")).text, qs("2100"));
    EXPECT_EQ(s.value(qs("B2")).text, qs("3250.50"));
    EXPECT_EQ(s.value(qs("A3")).text, qs("5000"));
    EXPECT_TRUE(s.value(qs("A4")).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(reports_.path()).filePath(qs("GLREPORT.XLS"))));
}

// The automation layout's export closes the form once its file is written;
// the template pair takes the form's pay date into its second workbook.
TEST_P(JournalFormsTest, ExportFormClosesAfterTheAutomationJournalAndPassesItsPayDate)
{
    employee::registerTables();
    createTables({"EMPLOYEE"});
    run("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES ('WUB', 'ID', 'ZUNT')");
    run("INSERT INTO OUTGL_D (CODE, FIELDTYPE, CELL, FORMULA_CODE) VALUES ('ZUNT', 'D10', 'C', 'ACT#')");
    run("INSERT INTO OUTGL_D (CODE, FIELDTYPE, CELL, FORMULA_CODE, [VALUE]) VALUES ('BORVINT2', 'D10', 'A', 'DATE', '')");
    QStringList layouts{qs("ZUNT"), qs("BORVINTA")};
    for (const QString& layoutId : layouts) {
        run("UPDATE GLPARA SET PARAMETER = :P WHERE CODE = 'WUB' AND [KEY] = 'ID'", {{qs("P"), layoutId}});
        open<journal::TQRJNDia>("GLREPORT", [&](journal::TQRJNDia& d) {
            d.setJournalRunner([&](const journal::JournalRunContext& rc, ui::Prompt&, ui::Progress&) {
                return fakeRun(rc, [&] {
                    run("DELETE FROM GLCOST WHERE USERID = 'U1'");
                    run("DELETE FROM GLCOST2");
                    journalLine("U1", "D", "5000", "3250.50");
                    journalLine("U1", "C", "2100", "3250.50");
                    run("INSERT INTO GLCOST2 (USERID, DEBIT_CREDIT, GLCODE, AMOUNT, EMPCODE) VALUES ('U1', 'D', '5000', 10000, 'E1')");
                });
            });
            d.setReportViewer([](const report::Document&) {});
            bool closed = false;
            d.setShowForm([&](QDialog& form) {
                auto* x = dynamic_cast<journal::TFormGLexcel2*>(&form);
                ASSERT_NE(x, nullptr);
                x->show();
                x->Edit1->setText(qs("C:\\BREVANIX\\PAIR.XLS"));
                EXPECT_EQ(x->EditName->isVisible(), layoutId == qs("BORVINTA"));
                x->EditName->setText(qs("C:\\BREVANIX\\PAIR2.XLS"));
                x->wwDBDtpPayDate->setDate(QDate(2024, 2, 29));
                press(x->Button1);
                closed = !x->isVisible();
                if (!closed)
                    x->accept();
            });
            press(d.btnExport);
            EXPECT_EQ(closed, layoutId == qs("ZUNT")) << prompt_.texts().join(qs(" | ")).toStdString();
        });
    }
    const QString folder = QDir(reports_.path()).filePath(qs("ACME PTE LTD/202402/BREVANIX/"));
    ASSERT_TRUE(QFile::exists(folder + qs("PAIR2.XLS"))) << prompt_.texts().join(qs(" | ")).toStdString();
    const sheet::Workbook pair = sheet::read(folder + qs("PAIR2.XLS"));
    ASSERT_EQ(pair.sheets().size(), 1);
    EXPECT_EQ(pair.sheets()[0].value(qs("A2")).text, qs("'2024/02/29"));
}

// The GL ID's stored file names are proposed with their tags replaced by
// the run's values (February 2024, the company id), blanks trimmed and
// characters that cannot be printed removed; FILEJN wins for the first
// report type.
TEST_P(JournalFormsTest, StoredFileNamesAreProposedWithTheRunsTags)
{
    run("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES ('WUB', 'ID', 'STD1')");
    run("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES ('WUB', 'COMID', 'AC01')");
    const QString today = QDate::currentDate().toString(qs("yyyyMMdd"));
    const struct {
        const char* key;
        const char* stored;
        QString proposed;
    } cases[] = {
        {"FILENAME", "  C:/GL/PAY_<#YYYYMMDD>\t.XLS ", qs("C:/GL/PAY_20240229.XLS")},
        {"FILEJN", "C:/GL/<#COMPANYID>_<#MMM>_<#yyyymmdd>.XLS", qs("C:/GL/AC01_Feb_") + today + qs(".XLS")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        run("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES ('WUB', :K, :P)", {{qs("K"), qs(c.key)}, {qs("P"), qs(c.stored)}});
        QString proposed;
        onExportFormOfTheDialog([&](journal::TFormGLexcel2& x) { proposed = x.Edit1->text(); });
        EXPECT_EQ(proposed, c.proposed) << prompt_.texts().join(qs(" | ")).toStdString();
    }
}

TEST_P(JournalFormsTest, UnbalancedOrFaultyJournalsAreReportedBeforeExport)
{
    run("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES ('WUB', 'ID', 'STD1')");
    open<journal::TQRJNDia>("GLREPORT", [&](journal::TQRJNDia& d) {
        QString error;
        d.setJournalRunner([&](const journal::JournalRunContext& rc, ui::Prompt&, ui::Progress&) {
            return fakeRun(rc, [&] {
                run("DELETE FROM GLCOST WHERE USERID = 'U1'");
                run("DELETE FROM ERRORLOG");
                journalLine("U1", "D", "5000", "100.00");
                journalLine("U1", "C", "2100", "99.99");
                if (!error.isEmpty())
                    run("INSERT INTO ERRORLOG (USERID, MSG) VALUES ('U1', :M)", {{qs("M"), error}});
            });
        });
        QList<report::Document> shown;
        d.setReportViewer([&](const report::Document& doc) { shown << doc; });
        int exportForms = 0;
        d.setShowForm([&](QDialog&) { ++exportForms; });

        // Preview: the journal, then its error report with the difference.
        press(d.btnPreview);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[1].textsOf(qs("MSG")),
                  (QStringList{qs("Journal out of balance: debit 100.00, credit 99.99, difference 0.01")}));

        // Export asks before it writes an unbalanced journal.
        shown.clear();
        prompt_.answerNo(qs("differ by 0.01"));
        press(d.btnExport);
        EXPECT_EQ(exportForms, 0);
        EXPECT_EQ(shown.size(), 1);
        prompt_.answerYes(qs("differ by 0.01"));
        press(d.btnExport);
        EXPECT_EQ(exportForms, 1);

        // An error line stops the export with the error report.
        error = qs("Unable to locate GLcode :2100");
        shown.clear();
        press(d.btnExport);
        EXPECT_EQ(exportForms, 1);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].textsOf(qs("MSG")).value(0), error);
        EXPECT_EQ(prompt_.last(), qs("The journal has errors and was not exported: see the error log report."));
        EXPECT_EQ(prompt_.pendingAnswers(), 0);
    });
}

TEST_P(JournalFormsTest, FailedRunShowsItsMessageAndTheLinesPostedSoFar)
{
    run("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES ('WUB', 'ID', 'STD1')");
    open<journal::TQRJNDia>("GLREPORT", [&](journal::TQRJNDia& d) {
        d.setJournalRunner([&](const journal::JournalRunContext&, ui::Prompt&, ui::Progress&) -> journal::JournalResult {
            journalLine("U1", "D", "5000", "10.00");
            throw Error(qs("Invalid FWL indicator!"));
        });
        QList<report::Document> shown;
        d.setReportViewer([&](const report::Document& doc) { shown << doc; });
        int exportForms = 0;
        d.setShowForm([&](QDialog&) { ++exportForms; });
        press(d.btnPreview);
        EXPECT_TRUE(prompt_.wasShown(qs("Invalid FWL indicator!")));
        ASSERT_GE(shown.size(), 1);
        EXPECT_EQ(shown[0].textsOf(qs("GLCODE")), (QStringList{qs("5000")}));
        press(d.btnExport);
        EXPECT_EQ(exportForms, 0);
    });
}

VELTO_DB_TEST_SUITE(JournalFormsTest);

} // namespace
} // namespace velto::test
