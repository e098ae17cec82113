// The time-clock field layout and the company account codes: their
// services, and the forms offscreen through their widgets as the openers
// prepare them, with and without the write right.

#include "dbupgrade/index_catalogue.h"
#include "dbupgrade/schema_ops.h"
#include "module/maintenance/company_codes.h"
#include "module/maintenance/forms/TFormCo.h"
#include "module/maintenance/forms/TFormTime.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "module/maintenance/time_clock_layout.h"
#include "ytd_fixture.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

class TimeClockTest : public YtdTest {
protected:
    void SetUp() override
    {
        YtdTest::SetUp();
        allowance("2024", "TRANS", "Transport", "O");
        allowance("2024", "MEAL", "Meal allowance", "O");
        allowance("2023", "OLD", "Old", "O");
        // The fixed fields the database comes with.
        run("INSERT INTO TCLKDTL (CATEGORY, [TABLE], [TYPE], [DESC], WIDTH) VALUES ('HD', 'EMPLOYEE', 'C', 'Employee No', 8)");
        run("INSERT INTO TCLKDTL (CATEGORY, [TABLE], [TYPE], [DESC], WIDTH) VALUES ('HD', 'P_HTRX', 'N', 'Basic', 10)");
        run("INSERT INTO TCLKDTL (CATEGORY, [TABLE], ALLOW_DED_CODE, [DESC], WIDTH) VALUES ('TD', 'P_DTRXAW', 'TRANS', 'stale', 6)");
        run("INSERT INTO TCLKDTL (CATEGORY, [TABLE], ALLOW_DED_CODE, [DESC], WIDTH) VALUES ('TD', 'P_DTRXAW', 'OLD', 'typed by hand', 5)");
    }
    QStringList payCodeRows()
    {
        QStringList out;
        db::Query r(db(), QStringLiteral("SELECT CATEGORY, [TABLE], ALLOW_DED_CODE, [DESC], WIDTH FROM TCLKDTL "
                                         "WHERE CATEGORY <> 'HD' ORDER BY ID2"));
        for (r.open(); !r.eof(); r.next())
            out << QStringList{r.text(QStringLiteral("CATEGORY")), r.text(QStringLiteral("TABLE")),
                               r.text(QStringLiteral("ALLOW_DED_CODE")), r.text(QStringLiteral("DESC")),
                               QString::number(r.integer(QStringLiteral("WIDTH")))}
                       .join(QLatin1Char('|'));
        return out;
    }
};

TEST_P(TimeClockTest, DescriptionsFollowTheYearsCodesAndOthersStayAsTyped)
{
    TimeClockLayout layout(db(), QStringLiteral("2024"), true);
    EXPECT_EQ(layout.refreshDescriptions(), 1);
    EXPECT_EQ(payCodeRows(), (QStringList{"TD|P_DTRXAW|TRANS|Transport|6", "TD|P_DTRXAW|OLD|typed by hand|5"}));
    // A code changed in the allowance set-up shows up the next time.
    run("UPDATE ALLOWNCE SET [DESC] = 'Transport allowance per month' WHERE ALLOW_CODE = 'TRANS'");
    layout.refreshDescriptions();
    EXPECT_EQ(payCodeRows().first(), QStringLiteral("TD|P_DTRXAW|TRANS|Transport allowance per m|6"));

    const TimeClockField added = layout.appendPayCodeField();
    EXPECT_EQ(added.category, QStringLiteral("TD"));
    EXPECT_GT(added.id2, 0);
    layout.setPayCodeField(added.rid, QStringLiteral("meal"), QStringLiteral("whatever"), 7);
    layout.setFixedWidth(layout.fixedFields().first().rid, 12);
    EXPECT_EQ(payCodeRows().last(), QStringLiteral("TD|P_DTRXAW|MEAL|Meal allowance|7"));
    EXPECT_EQ(scalar("SELECT WIDTH FROM TCLKDTL WHERE [DESC] = 'Employee No'").asInt(), 12);
    layout.removeField(added.rid);
    EXPECT_EQ(payCodeRows().size(), 2);

    TimeClockLayout readOnly(db(), QStringLiteral("2024"), false);
    EXPECT_THROW(readOnly.appendPayCodeField(), InputError);
    EXPECT_THROW(readOnly.setFixedWidth(1, 3), InputError);
}

TEST_P(TimeClockTest, TheFormThroughItsWidgets)
{
    bool shown = false;
    OpenTimeClockLayout(context(2024, 3), [&](QDialog& d) {
        shown = true;
        d.show();
        EXPECT_EQ(d.objectName(), QStringLiteral("TFormTime"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Timeclock Interface Program"));
        auto* fixed = child<QTableWidget>(d, "wwDBGrid1");
        auto* codes = child<QTableWidget>(d, "wwDBGrid2");
        ASSERT_EQ(fixed->rowCount(), 2);
        EXPECT_EQ(fixed->item(0, 1)->text(), QStringLiteral("Employee No"));
        EXPECT_FALSE(fixed->item(0, 1)->flags() & Qt::ItemIsEditable);
        ASSERT_EQ(codes->rowCount(), 2);
        EXPECT_EQ(codes->item(0, 2)->text(), QStringLiteral("Transport"));
        EXPECT_EQ(codes->horizontalHeaderItem(2)->text(), QStringLiteral("Desciption"));

        fixed->item(1, 2)->setText(QStringLiteral("11"));
        EXPECT_EQ(scalar("SELECT WIDTH FROM TCLKDTL WHERE [DESC] = 'Basic'").asInt(), 11);

        // A double click below the rows appends a field without a code.
        QTest::mouseDClick(codes->viewport(), Qt::LeftButton, {}, QPoint(5, codes->viewport()->height() - 3));
        ASSERT_EQ(codes->rowCount(), 3);
        EXPECT_EQ(payCodeRows().last(), QStringLiteral("TD|P_DTRXAW|||0"));
        codes->item(2, 1)->setText(QStringLiteral("MEAL"));
        EXPECT_EQ(codes->item(2, 2)->text(), QStringLiteral("Meal allowance"));

        codes->setCurrentCell(2, 0);
        prompt_.answerNo(QStringLiteral("Delete reccord ?"));
        QTest::keyClick(codes, Qt::Key_F4);
        EXPECT_EQ(codes->rowCount(), 3);
        const QRect cell = codes->visualItemRect(codes->item(2, 0));
        prompt_.answerYes(QStringLiteral("Are you sure to delete record ?"));
        QTest::mouseClick(codes->viewport(), Qt::RightButton, {}, cell.center());
        EXPECT_EQ(codes->rowCount(), 2);
        EXPECT_EQ(prompt_.pendingAnswers(), 0);
    });
    EXPECT_TRUE(shown);
}

TEST_P(TimeClockTest, ACellBeingEditedIsKeptOnClosing)
{
    OpenTimeClockLayout(context(2024, 3), [&](QDialog& d) {
        d.show();
        auto* codes = child<QTableWidget>(d, "wwDBGrid2");
        codes->setCurrentCell(1, 3);
        codes->editItem(codes->item(1, 3));
        auto* editor = codes->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->setText(QStringLiteral("9"));
        child<QPushButton>(d, "btnClose")->click();
    });
    EXPECT_EQ(payCodeRows().last(), QStringLiteral("TD|P_DTRXAW|OLD|typed by hand|9"));
    EXPECT_TRUE(prompt_.texts().isEmpty());
}

TEST_P(TimeClockTest, WithoutTheRightTheLayoutIsOnlyShown)
{
    right("TimeClkSetup1", "N");
    OpenTimeClockLayout(context(2024, 3), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormTime&>(d);
        EXPECT_EQ(child<QTableWidget>(d, "wwDBGrid2")->editTriggers(), QAbstractItemView::NoEditTriggers);
        form.appendPayCodeField();
        QTest::keyClick(child<QTableWidget>(d, "wwDBGrid2"), Qt::Key_F4);
    });
    // Not even the descriptions were refreshed.
    EXPECT_EQ(payCodeRows(), (QStringList{"TD|P_DTRXAW|TRANS|stale|6", "TD|P_DTRXAW|OLD|typed by hand|5"}));
}

// ---- account codes ----

class CompanyCodesTest : public YtdTest {
protected:
    void SetUp() override
    {
        YtdTest::SetUp();
        createTables({"PAYPARA2"});
        run("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('COM', 'C1', 'Company one'), ('SEC', 'S1', 'Section one'), "
            "('CPF', 'P1', 'CPF one')");
        run("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '001', 'DBS'), ('7339', '501', 'OCBC')");
        run("INSERT INTO PAYPARA2 ([TYPE], CODE, COMPANY, CADDR1) VALUES ('COM', 'C1', 'Acme', 'Road 1'), "
            "('SEC', 'S1', 'Sales', ''), ('COM', 'C0', 'Older', '')");
    }
};

TEST_P(CompanyCodesTest, TypesCaptionsAndCodeLists)
{
    struct Case {
        const char* type;
        const char* caption;
        const char* category;
        bool dropDown;
    } cases[] = {
        {"COM", "Company Code Setup", "COM", true},
        {"CPF", "CPF Account Code Setup", "CPF", false},
        {"BRH", "Bank Account Code Setup by Branch Code", "BRH", false},
        {"SEC", "Section Code Setup", "SEC", true},
        {"XYZ", "Section Code Setup", "SEC", true},
    };
    for (const Case& c : cases) {
        const CompanyCodeKind k = CompanyCodeKindOf(QLatin1String(c.type));
        EXPECT_EQ(k.caption, QLatin1String(c.caption)) << c.type;
        EXPECT_EQ(k.codeCategory, QLatin1String(c.category)) << c.type;
        EXPECT_EQ(k.codeDropDown, c.dropDown) << c.type;
    }
    CompanyCodes com(db(), QStringLiteral("COM"), true);
    QStringList codes;
    for (const CompanyCodeRow& r : com.rows())
        codes << r.value(QStringLiteral("CODE"));
    EXPECT_EQ(codes, (QStringList{"C0", "C1"}));
    EXPECT_TRUE(com.showsPayMessages());
    EXPECT_FALSE(CompanyCodes(db(), QStringLiteral("SEC"), true).showsPayMessages());
    EXPECT_EQ(com.branchOf(QStringLiteral("7339")), QStringLiteral("501"));

    const qint64 rid = com.add({{QStringLiteral("CODE"), QStringLiteral("C2")}, {QStringLiteral("CFUND_NO"), QStringLiteral("123")}});
    EXPECT_EQ(scalar("SELECT [TYPE] FROM PAYPARA2 WHERE RID = :R", {{QStringLiteral("R"), rid}}).asString(), QStringLiteral("COM"));
    // A row of another type is out of this form's reach.
    const qint64 section = scalar("SELECT RID FROM PAYPARA2 WHERE CODE = 'S1'").asInt();
    com.update(section, {{QStringLiteral("COMPANY"), QStringLiteral("changed")}});
    com.remove(section);
    EXPECT_EQ(scalar("SELECT COMPANY FROM PAYPARA2 WHERE CODE = 'S1'").asString(), QStringLiteral("Sales"));
    EXPECT_THROW(com.update(rid, {{QStringLiteral("TYPE"), QStringLiteral("SEC")}}), Error);

    CompanyCodes readOnly(db(), QStringLiteral("COM"), false);
    EXPECT_THROW(readOnly.add({{QStringLiteral("CODE"), QStringLiteral("C9")}}), InputError);
    EXPECT_THROW(readOnly.remove(rid), InputError);
}

TEST_P(CompanyCodesTest, TheCompanyFormThroughItsWidgets)
{
    bool shown = false;
    OpenCompanyCodes(context(2024, 3, QStringLiteral("COM")), [&](QDialog& d) {
        shown = true;
        d.show();
        auto& form = dynamic_cast<TFormCo&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Company Code Setup"));
        auto* tabs = child<QTabWidget>(d, "PageControl1");
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(2), QStringLiteral("Pay Advice Message"));
        auto* grid = child<QTableWidget>(d, "wwDBGrid1");
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("RCB No#"));
        EXPECT_EQ(grid->horizontalHeaderItem(9)->text(), QStringLiteral("Voluntory CPF#"));
        ASSERT_EQ(grid->rowCount(), 3);   // two rows and the new one
        EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("Acme"));
        EXPECT_TRUE(child<QLabel>(d, "LabelEmail")->isHidden());

        // The address of the current row.
        grid->setCurrentCell(1, 0);
        EXPECT_EQ(form.edits.value(QStringLiteral("CADDR1"))->text(), QStringLiteral("Road 1"));
        form.edits.value(QStringLiteral("PAY_MESSAGE1"))->setText(QStringLiteral("Thank you"));
        emit form.edits.value(QStringLiteral("PAY_MESSAGE1"))->editingFinished();
        EXPECT_EQ(scalar("SELECT PAY_MESSAGE1 FROM PAYPARA2 WHERE CODE = 'C1'").asString(), QStringLiteral("Thank you"));

        // A new row takes the form's type.
        grid->item(2, 0)->setText(QStringLiteral("C5"));
        EXPECT_EQ(scalar("SELECT [TYPE] FROM PAYPARA2 WHERE CODE = 'C5'").asString(), QStringLiteral("COM"));
        ASSERT_EQ(grid->rowCount(), 4);

        // A typed bank leaves the branch; a chosen one fills it.
        grid->item(1, 5)->setText(QStringLiteral("9999"));
        EXPECT_EQ(scalar("SELECT CBANK_BRANCH FROM PAYPARA2 WHERE CODE = 'C1'").asString(), QString());
        grid->setCurrentCell(1, 5);
        grid->editItem(grid->item(1, 5));
        auto* banks = grid->findChild<QComboBox*>(QStringLiteral("wwDBLookupCombo2"));
        ASSERT_TRUE(banks);
        banks->setCurrentIndex(banks->findText(QStringLiteral("7339"), Qt::MatchStartsWith));
        emit grid->itemDelegateForColumn(5)->commitData(banks);
        EXPECT_EQ(scalar("SELECT CBANK_CODE FROM PAYPARA2 WHERE CODE = 'C1'").asString(), QStringLiteral("7339"));
        EXPECT_EQ(scalar("SELECT CBANK_BRANCH FROM PAYPARA2 WHERE CODE = 'C1'").asString(), QStringLiteral("501"));

        prompt_.answerYes(QStringLiteral("Are you sure to delete this code ?"));
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_F4);
        EXPECT_EQ(count("SELECT COUNT(*) FROM PAYPARA2 WHERE CODE = 'C0'"), 0);
    });
    EXPECT_TRUE(shown);
}

TEST_P(CompanyCodesTest, ClosingAsksWhetherToSaveTheCellBeingEdited)
{
    for (const bool save : {false, true}) {
        OpenCompanyCodes(context(2024, 3, QStringLiteral("COM")), [&](QDialog& d) {
            d.show();
            auto* grid = child<QTableWidget>(d, "wwDBGrid1");
            grid->setCurrentCell(1, 2);
            grid->editItem(grid->item(1, 2));
            auto* editor = grid->viewport()->findChild<QLineEdit*>();
            ASSERT_TRUE(editor);
            editor->setText(save ? QStringLiteral("Saved") : QStringLiteral("Dropped"));
            if (save)
                prompt_.answerYes(QStringLiteral("Save record ?"));
            else
                prompt_.answerNo(QStringLiteral("Save record ?"));
            child<QPushButton>(d, "btnClose")->click();
        });
        EXPECT_EQ(prompt_.pendingAnswers(), 0);
        EXPECT_EQ(scalar("SELECT COMPANY FROM PAYPARA2 WHERE CODE = 'C1'").asString(),
                  save ? QStringLiteral("Saved") : QStringLiteral("Acme"));
    }
}

TEST_P(CompanyCodesTest, OtherTypesAndThePhilippineColumns)
{
    OpenCompanyCodes(context(2024, 3, QStringLiteral("SEC"), QStringLiteral("PHIL")), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Section Code Setup"));
        EXPECT_EQ(child<QTabWidget>(d, "PageControl1")->count(), 2);
        EXPECT_FALSE(child<QLabel>(d, "LabelEmail")->isHidden());
        EXPECT_FALSE(child<QLineEdit>(d, "EMAIL")->isHidden());
        auto* grid = child<QTableWidget>(d, "wwDBGrid1");
        EXPECT_EQ(grid->columnCount(), 9);
        EXPECT_EQ(grid->horizontalHeaderItem(6)->text(), QStringLiteral("TIN No#"));
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("S1"));
    });
    OpenCompanyCodes(context(2024, 3, QStringLiteral("CPF")), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("CPF Account Code Setup"));
        EXPECT_EQ(child<QTableWidget>(d, "wwDBGrid1")->rowCount(), 1);
    });
}

TEST_P(CompanyCodesTest, WithoutTheWriteRightEveryTypeIsOnlyShown)
{
    right("CompanySetup1", "N");
    for (const char* type : {"COM", "SEC", "CPF", "BRH"})
        OpenCompanyCodes(context(2024, 3, QLatin1String(type)), [&](QDialog& d) {
            auto& form = dynamic_cast<TFormCo&>(d);
            auto* grid = child<QTableWidget>(d, "wwDBGrid1");
            EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers) << type;
            EXPECT_TRUE(form.edits.value(QStringLiteral("CADDR1"))->isReadOnly()) << type;
            if (grid->rowCount() > 0) {
                grid->setCurrentCell(0, 0);
                QTest::keyClick(grid, Qt::Key_F4);   // no question, no deletion
            }
        });
    EXPECT_EQ(count("SELECT COUNT(*) FROM PAYPARA2"), 3);
}

TEST_P(CompanyCodesTest, WithoutPayMessageColumnsTheTabStaysHidden)
{
    run("DROP TABLE PAYPARA2");
    run("CREATE TABLE PAYPARA2 (RID INTEGER PRIMARY KEY, [TYPE] VARCHAR(3), CODE VARCHAR(20), COMPANY VARCHAR(60))");
    run("INSERT INTO PAYPARA2 (RID, [TYPE], CODE, COMPANY) VALUES (1, 'COM', 'C1', 'Acme')");
    OpenCompanyCodes(context(2024, 3, QStringLiteral("COM")), [&](QDialog& d) {
        EXPECT_EQ(child<QTabWidget>(d, "PageControl1")->count(), 2);
        EXPECT_EQ(child<QTableWidget>(d, "wwDBGrid1")->item(0, 2)->text(), QStringLiteral("Acme"));
    });
}

// The tables these forms keep carry the indexes the reindex of an
// upgrade names, so that a company made from the catalogue has them.
class LibraryTableIndexesTest : public YtdTest {};

TEST_P(LibraryTableIndexesTest, EveryUnconditionalTagIsBuilt)
{
    createTables({"PAYPARA2"});
    const auto& catalogue = dbupgrade::IndexCatalogue::builtIn();
    int checked = 0;
    for (const char* table : {"YTDPHTX", "YTDAW", "YTDDTL", "PAYPARA2", "TCLKDTL"}) {
        const dbupgrade::ReindexRoutine* r = catalogue.routine(QLatin1String(table));
        ASSERT_TRUE(r) << table;
        QHash<QString, bool> built;
        for (const dbupgrade::IndexInfo& i : dbupgrade::tableIndexes(db(), QLatin1String(table)))
            built.insert(i.name, i.unique);
        for (const dbupgrade::IndexTag& tag : r->tags) {
            if (!tag.when.isEmpty() || !tag.uniqueWhen.isEmpty())
                continue;
            const QString name = dbupgrade::tagIndexName(QLatin1String(table), tag.name);
            ASSERT_TRUE(built.contains(name)) << name.toStdString();
            EXPECT_EQ(built.value(name), tag.unique) << name.toStdString();
            ++checked;
        }
    }
    EXPECT_GE(checked, 10);
}

VELTO_DB_TEST_SUITE(LibraryTableIndexesTest);
VELTO_DB_TEST_SUITE(TimeClockTest);
VELTO_DB_TEST_SUITE(CompanyCodesTest);

} // namespace
} // namespace velto::test
