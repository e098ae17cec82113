#include "leave/forms/TFormAllocate.h"
#include "leave/leave_allocation_table.h"
#include "leave_maintenance_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace velto::test {
namespace {

using leave::AllocationBandEditor;
using leave::AllocationFormMode;

class LeaveAllocationTableTest : public LeaveMaintenanceTest {
protected:
    void SetUp() override
    {
        LeaveMaintenanceTest::SetUp();
        exec(QStringLiteral("UPDATE LEAVESET SET CATEGORY = 'L'"), {});
        exec(QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('LSC', 'S1', 'Scheme 1'), ('LSC', 'S2', 'Scheme 2')"), {});
    }
    struct Form {
        AllocationBandEditor editor;
        leave::TFormAllocate form;
        Form(LeaveAllocationTableTest& t, const AllocationFormMode& mode, QList<std::pair<const AllocationBandEditor*, bool>>* calls)
            : editor(t.db(), t.ctx_.period.editPeriod, mode.leaveCode, mode.sickExt)
            , form(editor, leave::AllocationFixedCodeOf(t.db(), mode), leave::AllocationTableColumns(t.db(), mode.leaveCode, t.ctx_.customer),
                   true, t.prompt_, [calls](const AllocationBandEditor& e, bool fixed) { calls->append({&e, fixed}); })
        {
        }
        QTableWidget* grid() { return form.findChild<QTableWidget*>(QStringLiteral("wwDBGridAllocate")); }
        QComboBox* lookup() { return form.findChild<QComboBox*>(QStringLiteral("wwDBLookupCombo1")); }
    };
    QList<std::pair<const AllocationBandEditor*, bool>> recalculations_;
};

TEST_P(LeaveAllocationTableTest, BandsChainAndOnlyRealBandsAreStored)
{
    Form f(*this, AllocationFormMode::annual(), &recalculations_);
    EXPECT_EQ(f.form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), "Leave Scheme Code : ");
    EXPECT_EQ(f.lookup()->currentText(), "S1");
    QTableWidget* g = f.grid();
    // The first code is shown as stored; leaving its lookup adds the
    // empty rows of a code without bands.
    ASSERT_EQ(g->rowCount(), 0);
    emit f.lookup()->lineEdit()->editingFinished();
    ASSERT_EQ(g->rowCount(), 20);
    ASSERT_EQ(g->columnCount(), 5);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "From\nYears");
    g->item(0, 1)->setText(QStringLiteral("2"));
    g->item(0, 2)->setText(QStringLiteral("14"));
    // Enter in the entitlement cell chains the next band.
    g->setCurrentCell(0, 2);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(g, &enter);
    EXPECT_EQ(f.grid()->item(1, 0)->text(), "2");
    f.grid()->item(1, 1)->setText(QStringLiteral("5"));
    f.grid()->item(1, 2)->setText(QStringLiteral("18"));
    prompt_.answerYes(QStringLiteral("Data Change ,Save?"));
    prompt_.answerNo(QStringLiteral("Do you want to recalculate the leave entitlement ?"));
    f.form.closeForm();
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_TRUE(recalculations_.isEmpty());
    db::Query q(db(), QStringLiteral("SELECT [FROM], [TO], ENTILEMENT, LEAVE_CODE FROM ALLOCATE WHERE CODE = 'S1' ORDER BY ID"));
    QStringList stored;
    for (q.open(); !q.eof(); q.next())
        stored << QStringLiteral("%1-%2 %3 [%4]").arg(q.dbl(QStringLiteral("FROM"))).arg(q.dbl(QStringLiteral("TO")))
                      .arg(q.dbl(QStringLiteral("ENTILEMENT"))).arg(q.text(QStringLiteral("LEAVE_CODE")));
    EXPECT_EQ(stored, QStringList({"0-2 14 []", "2-5 18 []"}));
}

// Each band is stored as the grid's current row leaves it, in every mode;
// an empty row is never stored and a band emptied is taken out.
TEST_P(LeaveAllocationTableTest, EachBandIsStoredAsItsRowIsLeft)
{
    struct Case {
        AllocationFormMode mode;
        const char* code;        // CODE of the stored bands
        const char* leaveCode;   // their LEAVE_CODE
    } cases[] = {
        {AllocationFormMode::annual(), "S1", ""},
        {AllocationFormMode::extendedSick(), "SICKEXT", ""},
        {AllocationFormMode::ofCode(QStringLiteral("HOSP")), "S1", "HOSP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + QString::fromLatin1(c.leaveCode).toStdString());
        exec(QStringLiteral("DELETE FROM ALLOCATE"), {});
        Form f(*this, c.mode, &recalculations_);
        if (!c.mode.sickExt)
            emit f.lookup()->lineEdit()->editingFinished();
        QTableWidget* g = f.grid();
        ASSERT_EQ(g->rowCount(), 20);
        const auto stored = [&] {
            db::Query q(db(), QStringLiteral("SELECT CODE, [FROM], [TO], ENTILEMENT, LEAVE_CODE FROM ALLOCATE ORDER BY ID"));
            QStringList out;
            for (q.open(); !q.eof(); q.next())
                out << QStringLiteral("%1 %2-%3 %4 [%5]").arg(q.text(QStringLiteral("CODE"))).arg(q.dbl(QStringLiteral("FROM")))
                           .arg(q.dbl(QStringLiteral("TO"))).arg(q.dbl(QStringLiteral("ENTILEMENT"))).arg(q.text(QStringLiteral("LEAVE_CODE")));
            return out;
        };
        const QString head = QString::fromLatin1(c.code) + QLatin1Char(' ');
        const QString tail = QStringLiteral(" [%1]").arg(QString::fromLatin1(c.leaveCode));
        g->setFocus();
        g->setCurrentCell(0, 1);
        g->item(0, 1)->setText(QStringLiteral("2"));
        g->item(0, 2)->setText(QStringLiteral("14"));
        EXPECT_TRUE(stored().isEmpty());   // still on the row
        QTest::keyClick(g, Qt::Key_Down);
        EXPECT_EQ(g->currentRow(), 1);
        EXPECT_EQ(stored(), QStringList({head + "0-2 14" + tail}));
        // An empty row left behind is not stored.
        QTest::keyClick(g, Qt::Key_Down);
        EXPECT_EQ(stored().size(), 1);
        // A stored band changed is updated in place.
        g->setCurrentCell(0, 1);
        g->item(0, 1)->setText(QStringLiteral("3"));
        g->setCurrentCell(4, 1);
        EXPECT_EQ(stored(), QStringList({head + "0-3 14" + tail}));
        g->item(4, 1)->setText(QStringLiteral("9"));
        g->item(4, 2)->setText(QStringLiteral("21"));
        g->setCurrentCell(0, 1);
        EXPECT_EQ(stored(), QStringList({head + "0-3 14" + tail, head + "0-9 21" + tail}));
        // A band emptied is taken out as its row is left.
        g->item(0, 1)->setText(QStringLiteral("0"));
        g->item(0, 2)->setText(QStringLiteral("0"));
        g->setCurrentCell(1, 1);
        EXPECT_EQ(stored(), QStringList({head + "0-9 21" + tail}));
        // Nothing is pending: closing asks only about the recalculation.
        prompt_.answerNo(QStringLiteral("Do you want to recalculate the leave entitlement ?"));
        f.form.closeForm();
        EXPECT_EQ(prompt_.pendingAnswers(), 0);
        EXPECT_FALSE(prompt_.texts().contains(QStringLiteral("Data Change ,Save?")));
        EXPECT_EQ(stored(), QStringList({head + "0-9 21" + tail}));
    }
}

// Enter in the entitlement cell stores the band and the next band, which
// starts where the first ends.
TEST_P(LeaveAllocationTableTest, ChainingStoresTheBandAndTheNextOne)
{
    Form f(*this, AllocationFormMode::annual(), &recalculations_);
    emit f.lookup()->lineEdit()->editingFinished();
    QTableWidget* g = f.grid();
    g->setCurrentCell(0, 2);
    g->item(0, 1)->setText(QStringLiteral("2.5"));
    g->item(0, 2)->setText(QStringLiteral("14"));
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->item(1, 0)->text(), "2.5");
    db::Query q(db(), QStringLiteral("SELECT [FROM], [TO], ENTILEMENT FROM ALLOCATE WHERE CODE = 'S1' ORDER BY ID"));
    QStringList rows;
    for (q.open(); !q.eof(); q.next())
        rows << QStringLiteral("%1-%2 %3").arg(q.dbl(QStringLiteral("FROM"))).arg(q.dbl(QStringLiteral("TO"))).arg(q.dbl(QStringLiteral("ENTILEMENT")));
    EXPECT_EQ(rows, QStringList({"0-2.5 14", "2.5-0 0"}));
}

TEST_P(LeaveAllocationTableTest, UnknownCodeIsRefusedAndStoredBandsComeWithBlankRows)
{
    exec(QStringLiteral("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, LEAVE_CODE) VALUES ('S2', 0, 0, 10, '')"), {});
    Form f(*this, AllocationFormMode::annual(), &recalculations_);
    f.form.chooseCode(QStringLiteral("S9"));
    EXPECT_EQ(prompt_.texts(), QStringList({"Invalid code !"}));
    EXPECT_EQ(f.lookup()->currentText(), "S1");
    f.form.chooseCode(QStringLiteral("S2"));
    EXPECT_EQ(f.grid()->rowCount(), 21);
    EXPECT_EQ(f.grid()->item(0, 2)->text(), "10");
    // Nothing changed: only the recalculation is offered, and Yes runs it
    // for the chosen code.
    prompt_.answerYes(QStringLiteral("Do you want to recalculate the leave entitlement ?"));
    f.form.closeForm();
    ASSERT_EQ(recalculations_.size(), 1);
    EXPECT_EQ(recalculations_[0].first->key(), "S2");
    EXPECT_FALSE(recalculations_[0].second);
}

TEST_P(LeaveAllocationTableTest, EmptyRowsFollowTheChosenCodesBandsAndAreNeverStored)
{
    auto bands = [&](const char* code, int n) {
        for (int i = 0; i < n; ++i)
            exec(QStringLiteral("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, LEAVE_CODE) VALUES (:C, :F, :T, 7, '')"),
                 {{QStringLiteral("C"), QString::fromLatin1(code)}, {QStringLiteral("F"), i}, {QStringLiteral("T"), i + 1}});
    };
    bands("S1", 5);
    bands("S2", 20);
    auto stored = [&] { return db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ALLOCATE")).asInt(); };
    Form f(*this, AllocationFormMode::annual(), &recalculations_);
    EXPECT_EQ(f.lookup()->currentText(), "S1");
    EXPECT_EQ(f.grid()->rowCount(), 5);
    // Choosing through the lookup: 20 bands get no empty rows, 5 get 20.
    f.lookup()->setCurrentText(QStringLiteral("S2"));
    emit f.lookup()->lineEdit()->editingFinished();
    EXPECT_EQ(f.grid()->rowCount(), 20);
    f.lookup()->setCurrentText(QStringLiteral("S1"));
    emit f.lookup()->lineEdit()->editingFinished();
    EXPECT_EQ(f.grid()->rowCount(), 25);
    EXPECT_EQ(f.grid()->item(24, 2)->text(), "0");
    // Leaving the lookup again on the same code adds nothing more.
    emit f.lookup()->lineEdit()->editingFinished();
    EXPECT_EQ(f.grid()->rowCount(), 25);
    prompt_.answerNo(QStringLiteral("Do you want to recalculate the leave entitlement ?"));
    f.form.closeForm();
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_EQ(stored(), 25);
}

TEST_P(LeaveAllocationTableTest, ExtendedSickModeShowsEmptyRowsOnlyWithoutBands)
{
    {
        Form f(*this, AllocationFormMode::extendedSick(), &recalculations_);
        EXPECT_EQ(f.grid()->rowCount(), 20);
    }
    exec(QStringLiteral("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, LEAVE_CODE) VALUES ('SICKEXT', 0, 2, 30, ''), "
                        "('SICKEXT', 2, 5, 45, ''), ('SICKEXT', 5, 0, 60, '')"),
         {});
    Form f(*this, AllocationFormMode::extendedSick(), &recalculations_);
    ASSERT_EQ(f.grid()->rowCount(), 3);
    EXPECT_EQ(f.grid()->item(2, 2)->text(), "60");
}

TEST_P(LeaveAllocationTableTest, ExtendedSickModeIsFixedToItsCode)
{
    Form f(*this, AllocationFormMode::extendedSick(), &recalculations_);
    EXPECT_FALSE(f.lookup()->isEnabled());
    EXPECT_EQ(f.lookup()->currentText(), "SICKEXT");
    EXPECT_EQ(f.form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), "Extended Sick Leave : ");
    EXPECT_EQ(f.editor.key(), "SICKEXT");
    prompt_.answerYes(QStringLiteral("Do you want to recalculate"));
    f.form.closeForm();
    ASSERT_EQ(recalculations_.size(), 1);
    EXPECT_TRUE(recalculations_[0].second);
    EXPECT_EQ(recalculations_[0].first->recalculationCode(), "SICKEXT");
    // A leave code's form shows the default four columns.
    const auto columns = leave::AllocationTableColumns(db(), QStringLiteral("SICK"), ctx_.customer);
    ASSERT_EQ(columns.size(), 4);
    EXPECT_EQ(columns[0].title, " Service Year\nFrom");
}

VELTO_DB_TEST_SUITE(LeaveAllocationTableTest);

} // namespace
} // namespace velto::test
