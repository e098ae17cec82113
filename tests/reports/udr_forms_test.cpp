// The user-defined report forms offscreen through their widgets, on both
// engines: a report designed in the Report Generator, saved, reopened and
// run from the print dialog, its shown text against the employees' rows;
// the header dialog's name rules; inserting and deleting design columns
// with the keys; the print dialog's checks and settings; the field setting
// and the column layout dialogs.

#include "udr_fixture.h"

#include "common/forms/TFormViewer.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/udr/forms/TCustomForm.h"
#include "reports/udr/forms/TFormDesigner.h"
#include "reports/udr/forms/TFormPrnRpt.h"
#include "reports/udr/forms/TFreeform.h"
#include "reports/udr/forms/Treportform.h"
#include "shell/company/tables.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QHeaderView>
#include <algorithm>
#include <tuple>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::reports::udr;

namespace {

QString F(const char* s) { return QString::fromLatin1(s); }

// Runs fn on the modal dialog of type T once it shows.
template <class T> void onModal(std::function<void(T*)> fn, int triesLeft = 2000)
{
    QTimer::singleShot(5, [fn, triesLeft] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible())
            fn(d);
        else if (triesLeft > 0)
            onModal<T>(fn, triesLeft - 1);
    });
}

void click(QWidget* parent, const char* name)
{
    auto* b = parent->findChild<QPushButton*>(F(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

void doubleClickRow(QTableWidget* t, int row, int col = 0)
{
    t->scrollToItem(t->item(row, col));
    const QPoint at = t->visualItemRect(t->item(row, col)).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
}

int rowOf(QTableWidget* t, int no)
{
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0)->data(Qt::UserRole).toInt() == no) return r;
    return -1;
}

class UdrFormsTest : public test::UdrDbTest {
protected:
    void SetUp() override
    {
        UdrDbTest::SetUp();
        shell::registerTables();
        createTables({"PASSTBL"});
        grant(F("PayrollDepartmentReport"), true);
    }
    void grant(const QString& menu, bool access)
    {
        db::Query::run(db(), F("INSERT INTO PASSTBL (ID, ITEMNO, MENU, [ACCESS], WRITE_MODE) VALUES ('ADMIN', :I, :M, :A, 'Y')"),
                       {{F("I"), ++rights_}, {F("M"), menu}, {F("A"), access}});
    }
    PrintContext context() const
    {
        PrintContext c;
        c.session = session();
        c.defaultOutputDir = out_.path();
        return c;
    }
    // "&New" through the header dialog.
    void newReport(Treportform& form, const QString& code, const QString& title, bool financial = false)
    {
        onModal<TCustomForm>([code, title, financial](TCustomForm* d) {
            d->findChild<QLineEdit*>(F("DBEditCode"))->setText(code);
            d->findChild<QLineEdit*>(F("DBEditTitle"))->setText(title);
            d->findChild<QComboBox*>(F("DBComboType"))->setCurrentIndex(financial ? 1 : 0);
            click(d, "BitBtn1");
        });
        click(&form, "BitBtn1");
    }
    void pickField(Treportform& form, int no)
    {
        const int row = rowOf(form.fieldPicker(), no);
        ASSERT_GE(row, 0) << no;
        doubleClickRow(form.fieldPicker(), row);
    }
    void pickPayItem(Treportform& form, int trnno)
    {
        int listNo = 0;
        for (const auto& p : form.design().payItems())
            if (p.trnno == trnno) listNo = p.no;
        const int row = rowOf(form.payItemPicker(), listNo);
        ASSERT_GE(row, 0) << trnno;
        doubleClickRow(form.payItemPicker(), row);
    }
    // "&Go" of a print dialog with the viewer's text taken and closed.
    QString goAndView(TFormPrnRpt* d)
    {
        auto shown = std::make_shared<QString>();
        onModal<common::TFormViewer>([shown](common::TFormViewer* v) {
            *shown = v->editor()->toPlainText();
            v->accept();
        });
        click(d, "BitBtn1");
        return *shown;
    }
    // The expected body line of an employee: name 20, department 8, nett 10.
    QStringList expectedLines()
    {
        QStringList out;
        db::Query q(db(), F("SELECT EMPLOYEE.EMP_NAME, EMPLOYEE.DEPARTMENT_CODE, P_HTRX.NETT_WAGE FROM EMPLOYEE, P_HTRX "
                            "WHERE P_HTRX.EMPCODE = EMPLOYEE.EMP_NO AND P_HTRX.PERIOD = '202003' ORDER BY EMPLOYEE.EMP_NO"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(F("EMP_NAME")).leftJustified(20, QLatin1Char(' ')) + F(" ") +
                       q.text(F("DEPARTMENT_CODE")).leftJustified(8, QLatin1Char(' ')) + F(" ") +
                       q.money(F("NETT_WAGE")).toString(2).rightJustified(10, QLatin1Char(' ')) + F(" ");
        return out;
    }
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    int rights_ = 0;
};

TEST_P(UdrFormsTest, DesignedReportSavedReopenedAndRunShowsTheEmployeesRows)
{
    QString shown, again;
    QString datPath;
    {
        Treportform form(db(), context(), prompt_, progress_);
        form.show();
        newReport(form, F("PAYLIST"), F("pay list"));
        ASSERT_EQ(form.design().reportCode(), F("PAYLIST")) << prompt_.texts().join(F("|")).toStdString();
        form.setCurrentColumn(1);
        pickField(form, test::ItemName);
        pickField(form, test::ItemDept);
        pickPayItem(form, test::ItemNett);
        EXPECT_EQ(form.findChild<QLabel*>(F("LabelWidth"))->text(), F("38"));
        click(&form, "BitBtn6");

        const QList<ReportColumn> cols = LoadReportColumns(db(), F("PAYLIST"));
        ASSERT_EQ(cols.size(), 3);
        EXPECT_EQ(cols[0].col, F("1"));
        EXPECT_EQ(cols[2].col, F("501"));
        EXPECT_EQ(cols[2].field2, F("field6"));
        EXPECT_EQ(LoadReportHeader(db(), F("PAYLIST"))->title, F("PAY LIST"));

        const QString outDir = out_.path() + F("/new/inner");
        onModal<TFormPrnRpt>([&](TFormPrnRpt* d) {
            d->findChild<QLineEdit*>(F("EditOutputDir"))->setText(outDir);
            d->findChild<QComboBox*>(F("ComboBoxFilter"))->setCurrentIndex(2);
            d->findChild<QCheckBox*>(F("CheckBoxFile"))->setChecked(true);
            shown = goAndView(d);
            if (d->lastResult()) datPath = d->lastResult()->datPath;
            d->reject();
        });
        click(&form, "BitBtn4");
    }
    ASSERT_FALSE(shown.isEmpty()) << prompt_.texts().join(F("|")).toStdString();
    const QStringList lines = shown.split(QLatin1Char('\n'));
    const QStringList expected = expectedLines();
    ASSERT_EQ(expected.size(), 5);
    for (const QString& e : expected) EXPECT_TRUE(lines.contains(e)) << e.toStdString() << "\n" << shown.toStdString();
    EXPECT_TRUE(lines.contains(F("REPORT TITLE  : PAY LIST REPORT"))) << shown.toStdString();
    // The missing output folder was made and keeps the shown text.
    ASSERT_TRUE(QFile::exists(datPath)) << datPath.toStdString();
    QFile dat(datPath);
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(dat.readAll()).remove(QLatin1Char('\r')).trimmed(), shown.trimmed());
    // The choices stay with the report.
    EXPECT_EQ(LoadReportHeader(db(), F("PAYLIST"))->fontSize, 10);

    // Reopened in a new generator, the same design runs to the same rows.
    Treportform form(db(), context(), prompt_, progress_);
    form.show();
    onModal<QDialog>([](QDialog* d) {
        auto* list = d->findChild<QListWidget*>(F("ReportList"));
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == F("PAYLIST")) list->setCurrentRow(i);
        click(d, "BitBtnOk");
    });
    click(&form, "BitBtn2");
    ASSERT_EQ(form.design().reportCode(), F("PAYLIST"));
    EXPECT_EQ(form.designGrid()->item(0, 0)->text(), F("1"));
    EXPECT_EQ(form.designGrid()->item(0, 1)->text(), F("2"));
    EXPECT_EQ(form.design().itemOf(form.designGrid()->item(0, 2)->text().toInt()), test::ItemNett);
    EXPECT_EQ(form.designGrid()->item(0, 3)->text(), F("0"));
    onModal<TFormPrnRpt>([&](TFormPrnRpt* d) {
        d->findChild<QComboBox*>(F("ComboBoxFilter"))->setCurrentIndex(2);
        again = goAndView(d);
        d->reject();
    });
    click(&form, "BitBtn4");
    // Everything but the printing time of the first line is the same.
    EXPECT_EQ(again.section(QLatin1Char('\n'), 1), shown.section(QLatin1Char('\n'), 1));
}

TEST_P(UdrFormsTest, PreviewBeforeSavingAsksForTheTemplate)
{
    Treportform form(db(), context(), prompt_, progress_);
    form.show();
    click(&form, "BitBtn4");
    newReport(form, F("FRESH"), F("fresh"));
    form.setCurrentColumn(1);
    pickField(form, test::ItemName);
    click(&form, "BitBtn4");
    EXPECT_EQ(prompt_.texts(), QStringList({F("Please save to Report Template!"), F("Please save to Report Template!")}));
}

TEST_P(UdrFormsTest, HeaderDialogNameRules)
{
    storeReport(F("PAYCHK"), F("PAY CHECK"), {{test::ItemName, F("Name"), 12}});
    struct Case {
        const char* mode;
        QString name;
        QString message;   // empty: accepted
    };
    const QList<Case> cases = {
        {"INS", F("ABC["), RefusedNameCharacters() + F(" characters not accepted")},
        {"INS", F("A-B"), RefusedNameCharacters() + F(" characters not accepted")},
        {"INS", QString(), F("Invalid Report Name ")},
        {"INS", F("PAYCHK"), F("Custom Report existed !")},
        {"EDT", F("PAYCHK"), QString()},
        {"INS", F("NEWONE"), QString()},
    };
    for (const Case& c : cases) {
        prompt_.clear();
        TCustomForm d(db(), prompt_);
        d.setMode(F(c.mode));
        if (c.name == F("PAYCHK") && d.mode() == F("EDT")) d.setHeader(*LoadReportHeader(db(), c.name));
        onModal<TCustomForm>([&](TCustomForm* dlg) {
            dlg->findChild<QLineEdit*>(F("DBEditCode"))->setText(c.name);
            click(dlg, "BitBtn1");
            if (dlg->isVisible()) click(dlg, "BitBtn2");
        });
        d.exec();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(d.confirmed()) << c.name.toStdString() << prompt_.texts().join(F("|")).toStdString();
            EXPECT_TRUE(LoadReportHeader(db(), c.name).has_value());
        } else {
            EXPECT_FALSE(d.confirmed()) << c.name.toStdString();
            EXPECT_EQ(prompt_.texts(), QStringList{c.message}) << c.name.toStdString();
        }
    }
    EXPECT_EQ(LoadReportHeader(db(), F("PAYCHK"))->title, F("PAY CHECK"));
}

TEST_P(UdrFormsTest, InsertAndDeleteKeysMoveColumnsAndTheirOperands)
{
    Treportform form(db(), context(), prompt_, progress_);
    form.show();
    newReport(form, F("CALC"), F("calc"));
    form.setCurrentColumn(1);
    pickField(form, test::ItemName);
    pickPayItem(form, test::ItemBasic);
    pickPayItem(form, test::ItemTrans);
    pickPayItem(form, 9003);
    QTableWidget* grid = form.designGrid();
    // c4 = c2 - c3, typed into its "From #" and "To #" cells.
    grid->item(1, 3)->setText(F("2"));
    grid->item(2, 3)->setText(F("3"));
    QCoreApplication::processEvents();
    ASSERT_EQ(form.design().column(4).from, 2) << prompt_.texts().join(F("|")).toStdString();
    ColumnParameters marked = *form.design().parameters(3);
    marked.fixAllw = F("F");
    form.design().setParameters(3, marked);

    grid->setFocus();
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.design().column(2).number, 0);
    EXPECT_EQ(form.design().itemOf(form.design().column(5).number), 9003);
    EXPECT_EQ(form.design().column(5).from, 3);
    EXPECT_EQ(form.design().column(5).to, 4);
    EXPECT_EQ(grid->item(1, 4)->text(), F("3"));
    EXPECT_EQ(form.design().parameters(4)->fixAllw, F("F"));

    // Deleting the blank column 2 again: back to c4 = c2 - c3.
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_F4);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.design().itemOf(form.design().column(4).number), 9003);
    EXPECT_EQ(form.design().column(4).from, 2);
    EXPECT_EQ(form.design().column(4).to, 3);
    EXPECT_EQ(form.design().column(5).number, 0);
    EXPECT_EQ(form.design().parameters(3)->fixAllw, F("F"));
    EXPECT_EQ(form.findChild<QLabel*>(F("LabelWidth"))->text(), QString::number(20 + 10 + 10 + 10));
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(F("|")).toStdString();
}

TEST_P(UdrFormsTest, DesignCellsAreChecked)
{
    Treportform form(db(), context(), prompt_, progress_);
    form.show();
    newReport(form, F("CELLS"), F("cells"));
    QTableWidget* grid = form.designGrid();
    grid->item(0, 0)->setText(F("7777"));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.design().column(1).number, 0);
    EXPECT_EQ(grid->item(0, 0)->text(), F("0"));
    grid->item(0, 0)->setText(QString::number(test::ItemDept));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.design().column(1).number, test::ItemDept);
    EXPECT_EQ(form.design().column(1).width, 8);
    EXPECT_EQ(prompt_.texts(), QStringList{F("Invalid No Selected ")});
}

TEST_P(UdrFormsTest, PrintDialogChecksAndSettings)
{
    storeReport(F("PAYCHK"), F("PAY CHECK"), {{test::ItemName, F("Name"), 12}, {test::ItemNett, F("Nett"), 10}});
    storeReport(F("FINREP"), F("FIN"), {{test::ItemNett, F("Nett"), 10, 202003, 202003}}, F("F"));
    db::Query::run(db(), F("UPDATE RTPHD SET SORTREP = 0, FONTSIZE = 0 WHERE CODE = 'PAYCHK'"));
    TFormPrnRpt d(db(), context(), prompt_, progress_);
    d.show();
    auto* report = d.findChild<QComboBox*>(F("wwDBLookupCombo1"));
    auto* column1 = d.findChild<QComboBox*>(F("wwDBLookupCombo3"));
    auto* go = d.findChild<QPushButton*>(F("BitBtn1"));

    // An empty report box does nothing.
    go->click();
    EXPECT_TRUE(prompt_.texts().isEmpty());
    EXPECT_FALSE(d.lastResult().has_value());

    struct Case {
        QString code;
        QString firstColumn;
        QString message;
    };
    const QList<Case> cases = {
        {F("NOSUCH"), QString(), F("Invalid Report Selected !")},
        {F("PAYCHK"), F("field9"), F("Invalid first column sort !")},
    };
    for (const Case& c : cases) {
        prompt_.clear();
        report->setEditText(c.code);
        column1->setEditText(c.firstColumn);
        go->click();
        EXPECT_EQ(prompt_.texts().value(0), c.message) << c.code.toStdString();
        EXPECT_TRUE(go->isEnabled());
    }

    // Showing a report mends a stored sort choice and size of 0.
    prompt_.clear();
    d.setReportCode(F("PAYCHK"));
    EXPECT_EQ(LoadReportHeader(db(), F("PAYCHK"))->sortRep, 1);
    EXPECT_EQ(LoadReportHeader(db(), F("PAYCHK"))->fontSize, 10);
    EXPECT_EQ(d.findChild<QSpinBox*>(F("wwDBSpinEdit1"))->value(), 10);
    // A sort column typed in another case is the report's and is kept.
    column1->setEditText(F("FIELD5"));
    column1->lineEdit()->editingFinished();
    EXPECT_EQ(d.findChild<QLineEdit*>(F("EditHeading1"))->text(), F("Nett"));
    d.findChild<QCheckBox*>(F("CheckBoxPreview"))->setChecked(false);
    d.findChild<QComboBox*>(F("wwDBComboBox1"))->setCurrentIndex(12);
    go->click();
    ASSERT_TRUE(d.lastResult().has_value()) << prompt_.texts().join(F("|")).toStdString();
    EXPECT_TRUE(d.lastResult()->ran);
    EXPECT_EQ(LoadReportHeader(db(), F("PAYCHK"))->column1, F("FIELD5"));
    EXPECT_EQ(LoadReportHeader(db(), F("PAYCHK"))->sortRep, 13);

    // A financial report takes "Mid and End Month" with both extra runs;
    // "Full Month" clears and disables them.
    report->setEditText(F("FINREP"));
    report->lineEdit()->editingFinished();
    auto* special = d.findChild<QCheckBox*>(F("CheckBoxSpecial"));
    auto* bonus = d.findChild<QCheckBox*>(F("CheckBoxBonus"));
    EXPECT_TRUE(d.findChild<QRadioButton*>(F("RadioGroup1_2"))->isChecked());
    EXPECT_TRUE(special->isChecked());
    EXPECT_TRUE(bonus->isChecked());
    d.findChild<QRadioButton*>(F("RadioGroup1_5"))->click();
    EXPECT_FALSE(special->isChecked());
    EXPECT_FALSE(special->isEnabled());
    EXPECT_FALSE(bonus->isEnabled());
    EXPECT_EQ(d.choices().options.payPeriod.index, 5);

    // "Excluded Report Heading" only with "Export ".
    auto* heading = d.findChild<QCheckBox*>(F("CheckBoxExclHeading"));
    EXPECT_FALSE(heading->isEnabled());
    d.findChild<QCheckBox*>(F("CheckBox5"))->setChecked(true);
    EXPECT_TRUE(heading->isEnabled());
}

TEST_P(UdrFormsTest, FieldSettingRefusesRateOnFinancialReports)
{
    // The financial report first: the parameter rows of a design key stay
    // for the next design of the key.
    for (const bool financial : {true, false}) {
        prompt_.clear();
        Treportform form(db(), context(), prompt_, progress_);
        form.show();
        newReport(form, financial ? F("FIN") : F("TAB"), F("t"), financial);
        form.setCurrentColumn(1);
        pickPayItem(form, test::ItemTrans);
        form.setCurrentColumn(1);
        onModal<TFreeform>([](TFreeform* f) {
            auto* kind = f->findChild<QComboBox*>(F("wwDBComboBox1"));
            kind->setCurrentIndex(kind->findData(F("R")));
            f->findChild<QLineEdit*>(F("EditDesc"))->setText(F("Trans Rate"));
            click(f, "BitBtn1");
        });
        doubleClickRow(form.designGrid(), 0, 0);
        if (financial) {
            EXPECT_EQ(prompt_.texts(), QStringList{F("Invalid Field selected!")});
            EXPECT_EQ(form.design().column(1).heading, F("Transport"));
            EXPECT_NE(form.design().parameters(1)->fixAllw, F("R"));
        } else {
            EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(F("|")).toStdString();
            EXPECT_EQ(form.design().column(1).heading, F("Trans Rate"));
            EXPECT_EQ(form.design().parameters(1)->fixAllw, F("R"));
        }
    }
}

TEST_P(UdrFormsTest, LeaveEntitlementColumnStartsWithTheLoginMonth)
{
    addCatalogueItem(700, F("Leave Entitled"), F("EMP_LVTX"), F("LEA"), F("LEAVE_CODE"), 8, F("N"));
    Treportform form(db(), context(), prompt_, progress_);
    form.show();
    newReport(form, F("LEAVE"), F("leave"));
    form.designGrid()->item(0, 0)->setText(F("700"));
    QCoreApplication::processEvents();
    ASSERT_EQ(form.design().column(1).number, 700) << prompt_.texts().join(F("|")).toStdString();
    form.setCurrentColumn(1);
    QString from, to;
    bool leaveShown = false;
    onModal<TFreeform>([&](TFreeform* f) {
        from = f->findChild<QComboBox*>(F("ComboFromPeriod"))->currentText();
        to = f->findChild<QComboBox*>(F("ComboToPeriod"))->currentText();
        leaveShown = f->view().leavePeriod;
        click(f, "BitBtn1");
    });
    doubleClickRow(form.designGrid(), 0, 0);
    EXPECT_TRUE(leaveShown);
    EXPECT_EQ(from, F("03"));
    EXPECT_EQ(to, F("03"));
    EXPECT_EQ(form.design().parameters(1)->frPeriod, F("03"));
}

TEST_P(UdrFormsTest, ColumnLayoutRowsComeBackIntoTheDesign)
{
    Treportform form(db(), context(), prompt_, progress_);
    form.show();
    newReport(form, F("LAYOUT"), F("layout"));
    form.setCurrentColumn(1);
    pickField(form, test::ItemName);
    pickField(form, test::ItemDept);
    for (const char* heading : {"First", "Second"}) {
        onModal<TFormDesigner>([heading](TFormDesigner* d) {
            QTableWidget* g = d->grid();
            // Each opening shows only its own rows: one per design column.
            EXPECT_EQ(g->rowCount(), 100);
            EXPECT_FALSE(g->item(0, 1)->flags() & Qt::ItemIsEditable);
            g->item(0, 4)->setText(QString::fromLatin1(heading));
            g->item(0, 5)->setText(F("15"));
            click(d, "BitBtn1");
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
        QApplication::sendEvent(form.designGrid()->viewport(), &menu);
        EXPECT_EQ(form.design().column(1).heading, QString::fromLatin1(heading));
    }
    EXPECT_EQ(form.design().column(1).width, 15);
    EXPECT_EQ(form.design().column(2).heading, F("Dept"));
    EXPECT_EQ(db::Query::scalar(db(), F("SELECT COUNT(*) FROM REPCOL WHERE USERID = 'ADMIN'")).asInt(), 100);
    EXPECT_EQ(form.findChild<QLabel*>(F("LabelWidth"))->text(), F("23"));
}

TEST_P(UdrFormsTest, AdHocQueryLimitsTheRunAndTheClipboardTakesTheText)
{
    storeReport(F("NAMES"), F("NAMES"), {{test::ItemName, F("Name"), 20}});
    PrintContext c = context();
    c.adHocFilter = common::SqlFilter::constant(F(" AND EMPLOYEE.EMP_NO = :ONLY"));
    c.adHocFilter.params.append({F("ONLY"), F("E002")});
    TFormPrnRpt d(db(), c, prompt_, progress_);
    d.show();
    d.setReportCode(F("NAMES"));
    d.findChild<QComboBox*>(F("ComboBoxFilter"))->setCurrentIndex(2);
    d.findChild<QComboBox*>(F("wwDBLookupCombo2"))->setEditText(F("AD-HOC"));
    d.findChild<QCheckBox*>(F("CheckBoxClipboard"))->setChecked(true);
    const QString shown = goAndView(&d);
    ASSERT_TRUE(d.lastResult().has_value()) << prompt_.texts().join(F("|")).toStdString();
    EXPECT_EQ(d.lastResult()->employees, 1);
    EXPECT_TRUE(shown.contains(F("BOB LIM"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(F("ALICE TAN")));
    EXPECT_EQ(QApplication::clipboard()->text(), shown);
}

TEST_P(UdrFormsTest, PickerTabsFollowTheReadRights)
{
    const auto captions = [&] {
        Treportform form(db(), context(), prompt_, progress_);
        QStringList out;
        for (int i = 0; i < form.tabs()->count(); ++i) out << form.tabs()->tabText(i);
        return out;
    };
    EXPECT_EQ(captions(), QStringList{F("Update")});
    grant(F("Training1"), true);
    grant(F("Loan1"), false);
    EXPECT_EQ(captions(), QStringList({F("Update"), F("Training")}));
    EXPECT_EQ(PickerTabs(db(), F("ADMIN"), QString(), true).last().sources, QStringList{F("EMP_BNK")});

    // A report reading a table whose menu the user may not read is refused
    // before it runs.
    db::Query::run(db(), F("DELETE FROM PASSTBL WHERE MENU = 'PayrollDepartmentReport'"));
    storeReport(F("PAYCHK"), F("PAY CHECK"), {{test::ItemNett, F("Nett"), 10}});
    TFormPrnRpt d(db(), context(), prompt_, progress_);
    d.setReportCode(F("PAYCHK"));
    d.findChild<QPushButton*>(F("BitBtn1"))->click();
    EXPECT_FALSE(d.lastResult().has_value());
    ASSERT_EQ(prompt_.texts().size(), 1);
    EXPECT_TRUE(prompt_.texts()[0].contains(F("PayrollDepartmentReport"))) << prompt_.texts()[0].toStdString();
}

// The entries of a lookup list, in order.
QStringList entriesOf(QDialog* d)
{
    QStringList out;
    auto* list = d->findChild<QListWidget*>(F("ChoiceList"));
    for (int i = 0; list && i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

TEST_P(UdrFormsTest, FinancialPeriodsAreChosenFromThePayGroupPeriods)
{
    for (const char* period : {"202001", "202002"})
        db::Query::run(db(), F("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD) VALUES ('MTH', 2020, :P)"), {{F("P"), F(period)}});
    db::Query::run(db(), F("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD) VALUES ('WKLY', 2020, '202002')"));
    Treportform form(db(), context(), prompt_, progress_);
    form.show();
    newReport(form, F("FIN"), F("fin"), true);
    form.setCurrentColumn(1);
    pickPayItem(form, test::ItemBasic);
    QTableWidget* grid = form.designGrid();
    auto seen = std::make_shared<QStringList>();
    onModal<QDialog>([seen](QDialog* d) {
        ASSERT_EQ(d->objectName(), F("PeriodLookup"));
        *seen = entriesOf(d);
        d->findChild<QLineEdit*>(F("EditSearch"))->setText(F("202002"));
        click(d, "BitBtnOk");
    });
    doubleClickRow(grid, 2, 0);   // "To #" of column 1
    QCoreApplication::processEvents();
    EXPECT_EQ(*seen, (QStringList{F("202001"), F("202002"), F("202003")}));
    EXPECT_EQ(form.design().column(1).to, 202002);
    EXPECT_EQ(form.design().column(1).from, 0);
    EXPECT_EQ(grid->item(2, 0)->text(), F("202002"));
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(F("|")).toStdString();
}

TEST_P(UdrFormsTest, TitleClicksSearchThePickersAndTypingMovesThePayItems)
{
    Treportform form(db(), context(), prompt_, progress_);
    form.show();
    // No report yet: a title click opens nothing.
    form.fieldPicker()->horizontalHeader()->sectionClicked(1);
    newReport(form, F("SRCH"), F("search"));
    form.setCurrentColumn(1);

    auto seen = std::make_shared<QStringList>();
    onModal<QDialog>([seen](QDialog* d) {
        ASSERT_EQ(d->objectName(), F("FieldSearch"));
        *seen = entriesOf(d);
        d->findChild<QLineEdit*>(F("EditSearch"))->setText(F("dep"));
        click(d, "BitBtnOk");
    });
    form.fieldPicker()->horizontalHeader()->sectionClicked(1);   // "HEADING": by heading
    QCoreApplication::processEvents();
    ASSERT_GE(seen->size(), 3);
    EXPECT_TRUE(std::is_sorted(seen->begin(), seen->end(),
                               [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }))
        << seen->join(F("|")).toStdString();
    EXPECT_EQ(form.design().column(1).number, test::ItemDept);
    EXPECT_EQ(form.design().column(1).width, 8);

    // The pay items by number: the chosen one goes into the next column.
    int nettNo = 0;
    for (const auto& p : form.design().payItems())
        if (p.trnno == test::ItemNett) nettNo = p.no;
    onModal<QDialog>([seen, nettNo](QDialog* d) {
        *seen = entriesOf(d);
        d->findChild<QLineEdit*>(F("EditSearch"))->setText(QString::number(nettNo) + F(" "));
        click(d, "BitBtnOk");
    });
    form.payItemPicker()->horizontalHeader()->sectionClicked(0);   // "No": by number
    QCoreApplication::processEvents();
    QList<int> numbers;
    for (const QString& e : *seen) numbers << e.section(QLatin1Char(' '), 0, 0).toInt();
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_EQ(form.design().column(2).number, nettNo);

    // A typed character: the first item of that letter, else the next after it.
    QTableWidget* items = form.payItemPicker();
    items->setFocus();
    const auto descriptionAfter = [&](char key) {
        QTest::keyClick(items, key);
        return items->item(items->currentRow(), 1)->text();
    };
    EXPECT_EQ(descriptionAfter('n'), F("Nett"));
    EXPECT_EQ(descriptionAfter('T'), F("TRANS - Transport"));
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(F("|")).toStdString();
}

TEST(UdrFormRules, TypedCharacterRow)
{
    const QStringList rows{F("Basic"), F("Meal"), F("Nett"), F("nett bonus"), F("Transport")};
    const struct {
        char typed;
        int row;
    } cases[] = {{'b', 0}, {'M', 1}, {'n', 2}, {'t', 4}, {'C', 1}, {'O', 4}, {'Z', 4}, {'A', 0}};
    for (const auto& c : cases) EXPECT_EQ(RowForTypedCharacter(rows, QLatin1Char(c.typed)), c.row) << c.typed;
    EXPECT_EQ(RowForTypedCharacter({}, QLatin1Char('A')), -1);
}

TEST_P(UdrFormsTest, TheCustomerItemIsHeadedByTheCustomerId)
{
    addCatalogueItem(9900, F("Customer"), F("EMPLOYEE"), F("EMP_NO"), QString(), 12, F("A"));
    PrintContext c = context();
    c.session.customer = common::CustomerProfile({.customerId = F("ACME HOLDINGS")});
    Treportform form(db(), c, prompt_, progress_);
    EXPECT_EQ(db::Query::scalar(db(), F("SELECT HEADING FROM RTABLE WHERE [NO] = 9900")).asString().trimmed(),
              F("ACME HOLDINGS"));
    EXPECT_EQ(db::Query::scalar(db(), F("SELECT HEADING FROM RTABLE WHERE [NO] = 1")).asString().trimmed(), F("Name"));
}

TEST_P(UdrFormsTest, EnterInTheReportDesignerMovesToTheNextCell)
{
    TFormDesigner d(db(), F("ADMIN"), prompt_);
    for (const auto& [no, column, description, width] : {std::tuple{1, 1, "Name", 20}, std::tuple{2, 500, "Basic", 10}})
        db::Query::run(db(), F("INSERT INTO REPCOL (USERID, [NO], [COLUMN], FROMCOL, TOCOL, DESCRIPTION, WIDTH) "
                               "VALUES ('ADMIN', :N, :C, 0, 0, :D, :W)"),
                       {{F("N"), no}, {F("C"), column}, {F("D"), F(description)}, {F("W"), width}});
    d.load();
    d.show();
    QTableWidget* grid = d.grid();
    grid->setFocus();
    grid->setCurrentCell(0, 4);   // DESCRIPTION
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), 5);
    grid->setCurrentCell(0, 6);   // the last column: on to the next row
    QTest::keyClick(grid, Qt::Key_Enter);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);

    // A cell being edited keeps what was typed.
    grid->setCurrentCell(1, 4);
    grid->editItem(grid->item(1, 4));
    QCoreApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, F("BASIC PAY"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->item(1, 4)->text(), F("BASIC PAY"));
    EXPECT_EQ(grid->currentColumn(), 5);
    d.accept();
    EXPECT_EQ(LoadLayoutRows(db(), F("ADMIN")).value(1).description, F("BASIC PAY"));
}

VELTO_DB_TEST_SUITE(UdrFormsTest);

} // namespace
