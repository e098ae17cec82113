#include "leave/forms/TFormAllocate.h"
#include "leave/leave_allocation_table.h"
#include "leave_maintenance_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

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
