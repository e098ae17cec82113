#include "leave/leave_adjustment_records.h"
#include "leave_maintenance_fixture.h"
#include "leave/forms/TFormLieu.h"
#include "platform/error.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace velto::test {
namespace {

using leave::LeaveAdjustmentRecords;
using leave::LieuRecord;

class LeaveAdjustmentRecordsTest : public LeaveMaintenanceTest {
protected:
    void SetUp() override
    {
        LeaveMaintenanceTest::SetUp();
        exec(QStringLiteral("UPDATE LEAVESET SET CATEGORY = 'L', CURRENT_METHOD = 'F', SCHEME = ''"), {});
    }
    LeaveAdjustmentRecords records(bool recordHandOvers = true)
    {
        return LeaveAdjustmentRecords(ctx_, prompt_, progress_, common::SqlFilter(),
                                      recordHandOvers ? LeaveAdjustmentRecords::HandOver(
                                                            [this](const LieuRecord&, Money amount, bool cutOff) {
                                                                handOvers_ << amount.toString(2) + (cutOff ? "C" : "");
                                                            })
                                                      : LeaveAdjustmentRecords::HandOver());
    }
    LieuRecord adjustment(const char* code, double day, double hour = 0, QDate date = QDate(2024, 3, 1))
    {
        LieuRecord r = records().newRecord(QStringLiteral("E1"));
        r.leaveCode = QLatin1String(code);
        r.leaveDate = date;
        r.lvDay = days(day);
        r.lvHour = days(hour);
        return r;
    }
    template <class F>
    QString refusal(F&& f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    }

    ui::CountingProgress progress_;
    QStringList handOvers_;
};

TEST_P(LeaveAdjustmentRecordsTest, NewRowDefaultsAndLieuExpiry)
{
    const LieuRecord r = records().newRecord(QStringLiteral("E1"));
    EXPECT_EQ(r.leaveCode, "ANNU");
    EXPECT_EQ(r.leaveDate, QDate::currentDate());
    EXPECT_EQ(r.approval, "Y");
    EXPECT_EQ(r.taken, Money());
    EXPECT_EQ(LeaveAdjustmentRecords::expiryAfter(QDate(2023, 11, 30)), QDate(2024, 2, 29));
    EXPECT_EQ(LeaveAdjustmentRecords::expiryAfter(QDate(2024, 1, 31)), QDate(2024, 4, 30));
    EXPECT_EQ(refusal([] { LeaveAdjustmentRecords::checkApproval(QStringLiteral("X")); }), "Invalid approval status!");
    ctx_.user.accessLock = QStringLiteral("E1");
    EXPECT_EQ(refusal([&] { records().newRecord(QStringLiteral("E1")); }), "Add Record is denied by access control!");
}

TEST_P(LeaveAdjustmentRecordsTest, EditingAnApprovedAdjustmentWithdrawsTheOldAmountAndHandsOverTheNew)
{
    LeaveAdjustmentRecords rec = records();
    LieuRecord r = adjustment("COMP", 2);
    rec.save(r, rec.startNew());
    EXPECT_EQ(money(QStringLiteral("SELECT BALANCE FROM EMPLIEU")), days(2));
    EXPECT_EQ(handOvers_, QStringList({"2.00"}));
    // Code, date, days, hours, expiry, approval and remarks of the new row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE TABLE_NAME = 'EMPADJU' AND OPERATION = 'NEW'")), 7);

    handOvers_.clear();
    LieuRecord edited = rec.rows(QStringLiteral("E1")).first();
    const auto start = rec.startEdit(edited);
    edited.lvDay = days(3);
    rec.save(edited, start);
    EXPECT_EQ(handOvers_, QStringList({"-2.00", "3.00"}));
    EXPECT_EQ(money(QStringLiteral("SELECT BALANCE FROM EMPLIEU")), days(3));

    handOvers_.clear();
    LieuRecord rejected = rec.rows(QStringLiteral("E1")).first();
    const auto start2 = rec.startEdit(rejected);
    rejected.approval = QStringLiteral("N");
    rec.save(rejected, start2);
    EXPECT_EQ(handOvers_, QStringList({"-3.00"}));

    handOvers_.clear();
    LieuRecord again = rec.rows(QStringLiteral("E1")).first();
    const auto start3 = rec.startEdit(again);
    again.approval = QStringLiteral("A");
    rec.save(again, start3);
    EXPECT_EQ(handOvers_, QStringList({"3.00"}));
}

TEST_P(LeaveAdjustmentRecordsTest, RefusalsLeaveNothingStored)
{
    LeaveAdjustmentRecords rec = records();
    LieuRecord hours = adjustment("COMP", 0, 1.5);
    EXPECT_EQ(refusal([&] { rec.save(hours, rec.startNew()); }),
              "Invalid Hour frequency! Leave Method : Working Day/Calendar Day.");
    LieuRecord dayOnHours = adjustment("HRS", 1);
    entitlement(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("HRS"));
    EXPECT_EQ(refusal([&] { rec.save(dayOnHours, rec.startNew()); }), " Invalid Day frequency! Leave Method : By Hour.");
    LieuRecord annu = adjustment("ANNU", 1);
    EXPECT_EQ(refusal([&] { rec.save(annu, rec.startNew()); }), "Leave Entitlement undefined !");
    exec(QStringLiteral("UPDATE EMPLOYEE SET TERMINATION_DATE = :T WHERE EMP_NO = 'E1'"), {{QStringLiteral("T"), QDate(2024, 2, 29)}});
    LieuRecord late = adjustment("COMP", 1);
    EXPECT_EQ(refusal([&] { rec.save(late, rec.startNew()); }), "effective date must be within the Termination Date!");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLIEU")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT")), 0);
    EXPECT_TRUE(handOvers_.isEmpty());

    // 1.5 days on the day code is accepted; an applied row cannot go.
    exec(QStringLiteral("UPDATE EMPLOYEE SET TERMINATION_DATE = NULL"), {});
    LieuRecord ok = adjustment("COMP", 1.5);
    rec.save(ok, rec.startNew());
    exec(QStringLiteral("UPDATE EMPLIEU SET TAKEN = 0.5"), {});
    const LieuRecord applied = rec.rows(QStringLiteral("E1")).first();
    EXPECT_EQ(refusal([&] { rec.remove(applied, QStringLiteral("E1")); }),
              "This record is already applied, Deletion is not allowed !");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLIEU")), 1);
}

TEST_P(LeaveAdjustmentRecordsTest, LieuRowsNeedNoEntitlementAndExpiredOldOnesAreNotListed)
{
    LeaveAdjustmentRecords rec = records();
    for (const QDate d : {QDate(2022, 12, 15), QDate(2023, 1, 2)}) {
        LieuRecord r = adjustment("LIEU", 1, 0, d);
        r.expiredDate = LeaveAdjustmentRecords::expiryAfter(d);
        rec.save(r, rec.startNew());
    }
    LieuRecord old = adjustment("LIEU", 1, 0, QDate(2020, 5, 4));
    old.expiredDate = QDate(2030, 1, 1);
    rec.save(old, rec.startNew());
    EXPECT_TRUE(handOvers_.isEmpty());
    QStringList listed;
    for (const LieuRecord& r : rec.rows(QStringLiteral("E1"), QDateTime(QDate(2024, 3, 1), QTime(9, 0))))
        listed << r.leaveDate.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(listed, QStringList({"04/05/2020", "02/01/2023"}));
    // A lieu row expiring today is forfeit already.
    LieuRecord today = adjustment("LIEU", 2);
    today.balance = days(2);
    today.expiredDate = QDate(2024, 3, 1);
    const leave::LieuDisplay d = leave::LieuDisplayOf(today, QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    EXPECT_EQ(d.forfeit, days(2));
    EXPECT_EQ(d.actualBalance, Money());
    EXPECT_EQ(d.approvalDesc, "Yes");
    // Removal asks first; Yes deletes the row without any recalculation.
    prompt_.answerYes(QStringLiteral("Delete Record"));
    EXPECT_TRUE(rec.remove(rec.rows(QStringLiteral("E1")).first(), QStringLiteral("E1")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLIEU")), 2);
    EXPECT_TRUE(handOvers_.isEmpty());
}

TEST_P(LeaveAdjustmentRecordsTest, RemovingACutOffRowTakesItsDaysOffCurrent)
{
    exec(QStringLiteral("UPDATE EMPENT SET [CURRENT] = 10 WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'COMP'"), {});
    exec(QStringLiteral("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, APPROVAL, TAKEN, BALANCE, REMARKS) "
                        "VALUES ('E1', 'COMP', :D, 2, 'Y', 0, 2, 'LEAVE CUTOFF ADJUSTMENT')"),
         {{QStringLiteral("D"), QDate(2024, 3, 1)}});
    LeaveAdjustmentRecords rec = records(false);
    prompt_.answerYes(QStringLiteral("Delete Record"));
    ASSERT_TRUE(rec.remove(rec.rows(QStringLiteral("E1")).first(), QStringLiteral("E1")))
        << prompt_.texts().join(" | ").toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLIEU")), 0);
    EXPECT_EQ(money(QStringLiteral("SELECT [CURRENT] FROM EMPENT WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'COMP'")), days(8));
}

TEST_P(LeaveAdjustmentRecordsTest, AFailedRecalculationTakesTheRowChangeBack)
{
    LeaveAdjustmentRecords rec(ctx_, prompt_, progress_, common::SqlFilter(),
                               [](const LieuRecord&, Money, bool) { throw Error(QStringLiteral("recalculation failed")); });
    LieuRecord r = adjustment("COMP", 2);
    EXPECT_EQ(refusal([&] { rec.save(r, rec.startNew()); }), "recalculation failed");
    EXPECT_EQ(r.rid, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLIEU")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT")), 0);
}

// ---- the form ----------------------------------------------------------------------------

TEST_P(LeaveAdjustmentRecordsTest, FormWithoutTheWriteRightOnlyShows)
{
    LeaveAdjustmentRecords rec = records();
    leave::LieuFormOptions options;
    options.write = false;
    leave::TFormLieu form(rec, prompt_, options);
    for (const char* b : {"BitBtnInsert", "BitBtnEdit", "BitBtnDelete", "BitBtnSave", "BitBtnCancel"})
        EXPECT_FALSE(form.findChild<QPushButton*>(QLatin1String(b))->isVisibleTo(&form)) << b;
    options.write = true;
    options.remove = false;
    leave::TFormLieu writer(rec, prompt_, options);
    EXPECT_TRUE(writer.findChild<QPushButton*>(QStringLiteral("BitBtnInsert"))->isVisibleTo(&writer));
    EXPECT_FALSE(writer.findChild<QPushButton*>(QStringLiteral("BitBtnDelete"))->isVisibleTo(&writer));
}

TEST_P(LeaveAdjustmentRecordsTest, FormEntersALieuRowWithItsExpiryAndRefusesRemovingAnAppliedOne)
{
    LeaveAdjustmentRecords rec = records();
    leave::LieuFormOptions options;
    options.lastEmployee = QStringLiteral("e2");
    leave::TFormLieu form(rec, prompt_, options);
    EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("wwDBLookupCombo1"))->currentText(), "E2");
    form.findChild<QPushButton*>(QStringLiteral("BitBtnInsert"))->click();
    auto* code = form.findChild<QComboBox*>(QStringLiteral("cbLeaveCode"));
    auto* effective = form.findChild<QDateEdit*>(QStringLiteral("dtEffective"));
    auto* expiry = form.findChild<QDateEdit*>(QStringLiteral("dtExpiry"));
    EXPECT_EQ(code->currentText(), "ANNU");
    EXPECT_FALSE(expiry->isEnabled());
    code->setCurrentText(QStringLiteral("LIEU"));
    EXPECT_TRUE(expiry->isEnabled());
    effective->setDate(QDate(2023, 11, 30));
    EXPECT_EQ(expiry->date(), QDate(2024, 2, 29));
    form.findChild<QLineEdit*>(QStringLiteral("edDay"))->setText(QStringLiteral("1.50"));
    form.findChild<QPushButton*>(QStringLiteral("BitBtnSave"))->click();
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(" | ").toStdString();
    auto* grid = form.findChild<QTableWidget*>(QStringLiteral("wwDBGrid1"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "LIEU");
    EXPECT_EQ(grid->item(0, 5)->text(), "1.50");
    EXPECT_EQ(grid->item(0, 8)->text(), "29/02/2024");
    EXPECT_EQ(scalar(QStringLiteral("SELECT EMP_NO FROM EMPLIEU")).asString(), "E2");

    exec(QStringLiteral("UPDATE EMPLIEU SET TAKEN = 0.5"), {});
    form.showEmployee(QStringLiteral("E1"));
    form.showEmployee(QStringLiteral("E2"));
    form.findChild<QPushButton*>(QStringLiteral("BitBtnDelete"))->click();
    EXPECT_EQ(prompt_.texts(), QStringList({"This record is already applied, Deletion is not allowed !"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLIEU")), 1);
    EXPECT_EQ(form.lastEmployee(), "E2");
}

TEST_P(LeaveAdjustmentRecordsTest, NameLookupListsByNameAndEnterInALookupGoesToNew)
{
    for (const auto& [emp, name] : {std::pair{"E1", "Zed"}, std::pair{"E2", "Amy"}, std::pair{"E3", "Mia"}})
        exec(QStringLiteral("UPDATE EMPLOYEE SET EMP_NAME = :N WHERE EMP_NO = :E"),
             {{QStringLiteral("N"), QLatin1String(name)}, {QStringLiteral("E"), QLatin1String(emp)}});
    LeaveAdjustmentRecords rec = records();
    leave::LieuFormOptions options;
    options.lastEmployee = QStringLiteral("E3");
    leave::TFormLieu form(rec, prompt_, options);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* number = form.findChild<QComboBox*>(QStringLiteral("wwDBLookupCombo1"));
    auto* name = form.findChild<QComboBox*>(QStringLiteral("wwDBLookupCombo2"));
    auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(items(number), QStringList({"E1", "E2", "E3"}));
    // Entering the name lookup lists by name; the shown employee stays.
    name->setFocus();
    EXPECT_EQ(items(name), QStringList({"Amy", "Mia", "Zed"}));
    EXPECT_EQ(items(number), QStringList({"E2", "E3", "E1"}));
    EXPECT_EQ(name->currentText(), "Mia");
    EXPECT_EQ(number->currentText(), "E3");
    // Picking by name shows that employee; the number follows.
    name->setCurrentIndex(2);
    emit name->activated(2);
    EXPECT_EQ(form.lastEmployee(), "E1");
    EXPECT_EQ(number->currentText(), "E1");
    // Enter in a lookup moves on to "&New".
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.findChild<QPushButton*>(QStringLiteral("BitBtnInsert")));
    // Back in the number lookup the list is by number again.
    number->setFocus();
    EXPECT_EQ(items(number), QStringList({"E1", "E2", "E3"}));
    EXPECT_EQ(number->currentText(), "E1");
    QTest::keyClick(number, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), form.findChild<QPushButton*>(QStringLiteral("BitBtnInsert")));
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(" | ").toStdString();
}

VELTO_DB_TEST_SUITE(LeaveAdjustmentRecordsTest);

} // namespace
} // namespace velto::test
