// The export templates form of the library, offscreen through its widgets:
// opened by its form code, a template typed into its grids is kept and
// read back by the export; a template the export could not run is refused
// with its reason; without the write right nothing can be changed.

#include "module/forms/module_dispatch.h"
#include "module/maintenance/forms/TFormExport.h"
#include "module/module_context.h"
#include "module/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/export/export_template.h"
#include "support/db_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Each test works the form through its widgets and then reads the tables with the loaders the
// export itself uses, so form and export must agree on what is stored.
class ExportTemplatesFormTest : public DbTest {
protected:
    // The tables are created by name, so their definitions have to be registered first. PASSTBL
    // holds the user's rights and starts empty here.
    void SetUp() override
    {
        DbTest::SetUp();
        reports::registerExportTables();
        module::registerProgramTables();
        createTables({"EXPORT_PARAMETERS", "EXPORT", "PASSTBL"});
    }
    // Builds a new context for every opening and keeps it in the member, so that it outlives the
    // dialog. The next call destroys it, so don't hold on to the reference.
    ModuleContext& context()
    {
        ModuleRequest r;
        r.formCode = L("EXPORT");
        r.userId = L("U1");
        r.year = 2026;
        r.month = 12;
        r.period = 202612;
        ctx_ = std::make_unique<ModuleContext>(db(), prompt_, progress_, r);
        return *ctx_;
    }
    // Opens the form by its form code, as the menu item "Export File -
    // Employee/Leave" does, and lets the test work it.
    void open(const std::function<void(TFormExport&)>& work)
    {
        bool shown = false;
        DispatchFormCode(context(), L("EXPORT"), [&](QDialog& d) {
            auto* form = dynamic_cast<TFormExport*>(&d);
            // This leaves the callback only. The flag stays false, and the check below then fails
            // with the messages the prompt has collected.
            ASSERT_NE(form, nullptr);
            shown = true;
            work(*form);
        });
        EXPECT_TRUE(shown) << prompt_.texts().join(L("|")).toStdString();
    }
    // Fills a row from the left; cells beyond the list keep what they had. The row must exist
    // already, since the cells are used without a check.
    static void type(QTableWidget& grid, int row, const QStringList& values)
    {
        for (int c = 0; c < values.size(); ++c)
            grid.item(row, c)->setText(values[c]);
    }
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    // Declared last, so it is destroyed before the prompt and the progress it was built with.
    std::unique_ptr<ModuleContext> ctx_;
};

TEST_P(ExportTemplatesFormTest, ATemplateTypedIntoTheGridsIsKeptAndABadOneRefused)
{
    open([&](TFormExport& f) {
        EXPECT_EQ(f.windowTitle(), L("Export Templates"));
        EXPECT_EQ(f.gridParameters->rowCount(), 0);
        f.cboTemplate->setEditText(L("LEAVERPT"));
        // Setting the text from code does not send this signal, which the line edit sends when the
        // user presses Enter or leaves the field. The test has to send it for the form to take up
        // the name.
        emit f.cboTemplate->lineEdit()->editingFinished();
        for (int i = 0; i < 4; ++i)
            f.btnAddParameter->click();
        // The cells are id, parameter, value and sequence number, with the database type in the
        // sixth. The two query parts have no id; PARAM and HEADER rows do.
        type(*f.gridParameters, 0, {QString(), L("SELECT"), L("SELECT W.EMP_NO, W.EMP_NAME, W.AVAIL FROM WKLEAVE W"), L("1")});
        type(*f.gridParameters, 1, {QString(), L("FILTERS"), L("WHERE W.USERID = :USERID"), L("2")});
        type(*f.gridParameters, 2, {L("PARAM"), L("USERID"), L("USERID"), L("3"), QString(), L("C")});
        type(*f.gridParameters, 3, {L("HEADER"), L("A1"), L("<#COMPANY>"), L("4")});
        f.btnAddColumn->click();
        f.btnAddColumn->click();
        // The cells are number, sheet column, heading, field and type.
        type(*f.gridColumns, 0, {L("1"), L("A"), L("Employee#"), L("EMP_NO"), L("C")});
        type(*f.gridColumns, 1, {L("2"), L("B"), L("Balance"), L("AVAIL"), L("N")});
        f.btnSave->click();
        // This first save is the only one that succeeds. Everything read back further down comes
        // from it.
        EXPECT_EQ(prompt_.last(), L("Template LEAVERPT saved."));

        // A header that is no cell: refused, the kept rows stay.
        f.gridParameters->item(3, 1)->setText(L("TOP"));
        prompt_.clear();
        f.btnSave->click();
        // The message counts rows from 1, so grid row 3 is row 4 for the user. Comparing the whole
        // list also shows that nothing else was reported.
        EXPECT_EQ(prompt_.texts(), QStringList{L("Parameter row 4: \"TOP\" is not a cell such as A1.")});
        // A query that calls a function the export refuses.
        f.gridParameters->item(3, 1)->setText(L("A1"));
        f.gridParameters->item(0, 2)->setText(L("SELECT setval('employee_rid_seq', 1) AS EMP_NO"));
        prompt_.clear();
        f.btnSave->click();
        ASSERT_EQ(prompt_.texts().size(), 1);
        // Only part of the message is compared, so the rest of its wording may change.
        EXPECT_TRUE(prompt_.texts()[0].contains(L("it calls a function"))) << prompt_.texts()[0].toStdString();
        // A number column holding no number.
        f.gridParameters->item(0, 2)->setText(L("SELECT W.EMP_NO, W.EMP_NAME, W.AVAIL FROM WKLEAVE W"));
        f.gridColumns->item(1, 0)->setText(L("two"));
        prompt_.clear();
        f.btnSave->click();
        EXPECT_EQ(prompt_.texts(), QStringList{L("Column row 2: \"two\" is not a whole number.")});
    });
    // What the export reads of it.
    const QList<reports::ExportParameter> params = reports::LoadExportParameters(db(), L("LEAVERPT"));
    ASSERT_EQ(params.size(), 4);
    // The original query, although one with setval was tried in between: a refused save writes
    // none of its rows.
    EXPECT_EQ(params[0].value, L("SELECT W.EMP_NO, W.EMP_NAME, W.AVAIL FROM WKLEAVE W"));
    EXPECT_EQ(params[2].id, L("PARAM"));
    EXPECT_EQ(params[2].dbType, L("C"));
    EXPECT_EQ(params[3].parameter, L("A1"));
    const QList<reports::ExportColumn> columns = reports::LoadExportColumns(db(), L("LEAVERPT"));
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[1].column, L("B"));
    EXPECT_EQ(columns[1].fieldName, L("AVAIL"));
    EXPECT_EQ(columns[1].type, L("N"));

    // Opened again, the template is offered and shown; Delete asks first.
    open([&](TFormExport& f) {
        // The stored template is shown as soon as the form opens, without being chosen.
        EXPECT_EQ(f.cboTemplate->currentText(), L("LEAVERPT"));
        EXPECT_EQ(f.gridParameters->rowCount(), 4);
        EXPECT_EQ(f.gridColumns->item(0, 3)->text(), L("EMP_NO"));
        prompt_.answerNo(L("Delete template LEAVERPT ?"));
        f.btnDelete->click();
        // After No both column rows are still there. The same click after Yes clears the grid and,
        // as checked below, both tables.
        EXPECT_EQ(reports::LoadExportColumns(db(), L("LEAVERPT")).size(), 2);
        prompt_.answerYes(L("Delete template LEAVERPT ?"));
        f.btnDelete->click();
        EXPECT_EQ(f.gridParameters->rowCount(), 0);
    });
    EXPECT_TRUE(reports::LoadExportParameters(db(), L("LEAVERPT")).isEmpty());
    EXPECT_TRUE(reports::LoadExportColumns(db(), L("LEAVERPT")).isEmpty());
}

TEST_P(ExportTemplatesFormTest, WithoutTheWriteRightTheTemplatesAreOnlyShown)
{
    // Written by SQL, as the form can't create a template without the right.
    db::Query::run(db(), L("INSERT INTO EXPORT_PARAMETERS (TABLEID, PARAMETER, PARAMETER_VALUE, SEQNO) "
                           "VALUES ('PAYHISRPT', 'FILENAME', 'PAYHIS.XLSX', 1)"));
    // The right is looked up under EXPORT1, not under the form code EXPORT that opens the form.
    db::Query::run(db(), L("INSERT INTO PASSTBL (ID, ITEMNO, MENU, WRITE_MODE, DELETE_MODE) VALUES ('U1', 1, 'EXPORT1', 'N', '')"));
    open([&](TFormExport& f) {
        EXPECT_EQ(f.cboTemplate->currentText(), L("PAYHISRPT"));
        ASSERT_EQ(f.gridParameters->rowCount(), 1);
        EXPECT_EQ(f.gridParameters->item(0, 2)->text(), L("PAYHIS.XLSX"));
        for (QPushButton* b : {f.btnSave, f.btnDelete, f.btnAddParameter, f.btnAddColumn})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_NE(f.gridParameters->editTriggers(), QAbstractItemView::AllEditTriggers);
        // The disabled buttons are not the only barrier: the service refuses the same save when it
        // is called directly.
        EXPECT_THROW(f.service().save(f.shownTemplate()), InputError);
    });
    EXPECT_EQ(reports::LoadExportParameters(db(), L("PAYHISRPT")).size(), 1);
}

VELTO_DB_TEST_SUITE(ExportTemplatesFormTest);

} // namespace
} // namespace velto::test
