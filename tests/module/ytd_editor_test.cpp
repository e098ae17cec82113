// The year-to-date editor: the employees it lists, the year record it makes
// on a first load and keeps on the next, Recalculate's totals, the
// allowance code check, and the form offscreen through its widgets.

#include "module/career/forms/TFormYTD.h"
#include "module/career/forms/career_openers.h"
#include "module/career/ytd_editor.h"
#include "ytd_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

// ShowEmployeeInfo turns the stored codes into panel texts and is handed the texts shown before. A
// code it doesn't know returns the earlier text instead of an empty panel, which is how "XX" and
// "PR" come out as "before".
TEST(YtdEmployeePanels, PanelsByPayTypeAndFundClass)
{
    // The trailing blanks are part of the expected texts: "CLASS1 " has one and "FWL" has none,
    // and the comparison is exact.
    struct Case {
        const char* payType;
        const char* fund;
        const char* type;
        const char* fundText;
    } cases[] = {
        {"SE", "CLASS1", "1-SE ", "CLASS1 "},
        {"SN", "NONE", "2-SN ", "NONE "},
        {"D5", "FWL", "DR-5 ", "FWL"},
        {"HR3", "PR", "HR-3 ", "before"},   // "PR" leaves the panel as it was
        {"XX", "CLASS1", "before", "CLASS1 "},
    };
    for (const Case& c : cases) {
        YtdEmployee e;
        e.payType = QLatin1String(c.payType);
        e.fundLevy = QLatin1String(c.fund);
        e.payGroup = QStringLiteral("MTH");
        e.isSemiMonth = QStringLiteral("T");
        // The two "before" arguments are the earlier type and fund texts, in that order. The
        // period gives the month of "03/E".
        const YtdEmployeePanels p = ShowEmployeeInfo(e, QStringLiteral("202403"), QStringLiteral("before"),
                                                     QStringLiteral("before"));
        EXPECT_EQ(p.type, QLatin1String(c.type)) << c.payType;
        EXPECT_EQ(p.fundLevy, QLatin1String(c.fundText)) << c.fund;
        EXPECT_EQ(p.firstPeriodTo, QStringLiteral("03/E"));
        EXPECT_EQ(p.paid, QStringLiteral("Semi Month"));
        EXPECT_EQ(p.payGroup, QStringLiteral("MTH"));
    }
}

class YtdEditorTest : public YtdTest {
protected:
    void SetUp() override
    {
        YtdTest::SetUp();
        payYear(2024);
        // An empty rest-day fund keeps rest-day pay out of both the ordinary and the additional
        // wages, which the Recalculate test relies on.
        run("INSERT INTO PAYPARA1 ([YEAR], RESTDAY_FUND) VALUES ('2024', '')");
        // Type 1 alone has both a status and a rate. Type 2 lacks the status and type 3 the rate,
        // so each shows one reason for getting no frequency row.
        run("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC, OT_RATE, OT_STATUS, IS_FUND) VALUES "
            "('2024', 1, 'OT 1.5', 1.5, 'T', 'O'), ('2024', 2, 'OT 2.0', 2, '', 'O'), ('2024', 3, 'OT 0', 0, 'T', 'O')");
        // The night shift counts as additional wages ("A"); the free one has rate 0 and must get
        // no row.
        run("INSERT INTO PPARA_SF ([YEAR], SHIFT_STATUS, SHIFT_DESC, RATE, IS_FUND) VALUES "
            "('2024', 1, 'NIGHT', 10, 'A'), ('2024', 2, 'FREE', 0, 'O')");
        // Each code also serves as its own description, so a description of "TRANS" in the tests
        // below comes from this setup. The codes cover the name patterns that Recalculate treats
        // in different ways.
        for (const auto& [code, fund] : {std::pair{"@$ADV", ""}, {"$LOAN", ""}, {"XNPL1", ""}, {"XABS1", ""},
                                         {"TRANS", "O"}, {"BONUS", "A"}})
            allowance("2024", code, code, fund);
        // A code that exists in 2023 alone, used to prove that codes are looked up within the
        // editor's year.
        allowance("2023", "OLD", "Old code", "O");
    }
    std::unique_ptr<YtdEditor> editor(bool mayWrite = true, common::SqlFilter filter = {})
    {
        return std::make_unique<YtdEditor>(db(), QStringLiteral("U1"), 2024, 3, std::move(filter), mayWrite);
    }
    // Flattens the frequency rows to "category/id/description/frequency", sorted by category and
    // id. It reads the whole table, so it suits tests that load a single employee.
    QStringList detailRows()
    {
        QStringList out;
        db::Query r(db(), QStringLiteral("SELECT CATEGORY, ID, [DESC], FREQUENCY FROM YTDDTL ORDER BY CATEGORY, ID"));
        for (r.open(); !r.eof(); r.next())
            out << QStringLiteral("%1/%2/%3/%4").arg(r.text(QStringLiteral("CATEGORY"))).arg(r.integer(QStringLiteral("ID")))
                       .arg(r.text(QStringLiteral("DESC"))).arg(r.dbl(QStringLiteral("FREQUENCY")));
        return out;
    }
};

// An employee is listed when an EMPSERV row ties him to the user and he was hired by the end of
// the year. E4 is inserted without such a row and E3 is hired in 2025, so both stay out.
TEST_P(YtdEditorTest, TheListHoldsTheUsersEmployeesOfTheYearUnderTheTypedFilter)
{
    employee("E1", "ALICE", QDate(2010, 1, 1));
    employee("E2", "O'BRIEN", QDate(2012, 1, 1));
    employee("E3", "LATE", QDate(2025, 2, 1));   // hired after the year
    run("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE) VALUES ('E4', 'OTHER USER', 'MTH', :H)",
        {{QStringLiteral("H"), QDate(2010, 1, 1)}});
    run("UPDATE EMPLOYEE SET DEPARTMENT_CODE = 'FIN' WHERE EMP_NO = 'E2'");
    QStringList numbers;
    for (const YtdEmployee& e : editor()->employees())
        numbers << e.empNo;
    EXPECT_EQ(numbers, (QStringList{"E1", "E2"}));
    QStringList names;
    for (const YtdEmployee& e : editor()->employees(true))
        names << e.name;
    EXPECT_EQ(names, (QStringList{"ALICE", "O'BRIEN"}));

    common::SqlFilter filter;
    // The name goes in as a parameter and the SQL text holds just its placeholder. Pasted in
    // directly, the apostrophe of O'BRIEN would end the string literal and break the query.
    filter.sql = QStringLiteral(" AND EMPLOYEE.EMP_NAME = ") + filter.addParam(QStringLiteral("O'BRIEN"));
    const auto filtered = editor(true, filter)->employees();
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(filtered[0].empNo, QStringLiteral("E2"));
    EXPECT_EQ(filtered[0].fundLevy, QStringLiteral("CLASS1"));
    EXPECT_TRUE(editor()->employee(QStringLiteral("e1")).has_value());   // found without case
    // Asking by number follows the same rules as the list, so E3 can't be reached that way either.
    EXPECT_FALSE(editor()->employee(QStringLiteral("E3")).has_value());
}

// A first load inserts the year record and a frequency row for each usable type. A next load must
// not insert again or reset what was keyed; it brings the descriptions up to date.
TEST_P(YtdEditorTest, AFirstLoadMakesTheRecordAndANextLoadKeepsIt)
{
    employee("E1", "ALICE", QDate(2010, 1, 1));
    auto ed = editor();
    ed->LoadEmployeeYtd(QStringLiteral("E1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDPHTX WHERE PERIOD = '2024' AND EMPCODE = 'E1'"), 1);
    // Overtime types without a status or a rate, and shifts without a
    // rate, get no row.
    const QStringList made{"NPL Day-C/1/NPL Day-C/0", "NPL Day-C/2/Absent Day-C/0", "NPL Hour-C/1/NPL Hour-C/0",
                           "OT/1/OT 1.5/0",           "RD/1/0.5D Day/0",            "RD/2/1.0D Day/0",
                           "RD/3/2.0D Day/0",         "SHIFT/1/NIGHT/0"};
    EXPECT_EQ(detailRows(), made);

    // Three categories are given 4.5 while shifts and no-pay hours stay at 0, so the last
    // comparison shows kept values and untouched zeros side by side.
    for (const char* category : {"OT", "NPL Day-C", "RD"})
        for (const YtdFrequencyRow& r : ed->frequencies(QStringLiteral("E1"), QLatin1String(category)))
            ed->setFrequency(r.rid, 4.5);
    // Renames the type between the two loads. The second load must show "OT X" and still hold 4.5,
    // so it updates the row in place rather than making it again.
    run("UPDATE PPARA_OT SET OT_DESC = 'OT X' WHERE OTTYPE = 1");
    YtdHeader h = ed->header(QStringLiteral("E1"));
    h.set(QStringLiteral("BASIC"), m("10.00"));
    ed->saveHeader(h);
    ed->LoadEmployeeYtd(QStringLiteral("E1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDPHTX"), 1);
    EXPECT_EQ(money("SELECT BASIC FROM YTDPHTX"), m("10.00"));
    EXPECT_EQ(detailRows(), (QStringList{"NPL Day-C/1/NPL Day-C/4.5", "NPL Day-C/2/Absent Day-C/4.5",
                                         "NPL Hour-C/1/NPL Hour-C/0", "OT/1/OT X/4.5", "RD/1/0.5D Day/4.5",
                                         "RD/2/1.0D Day/4.5", "RD/3/2.0D Day/4.5", "SHIFT/1/NIGHT/0"}));
}

// Loading still returns a header to look at, but leaves both tables empty. The editor refuses the
// writes itself, so a caller that forgets to disable its buttons can't get past the right.
TEST_P(YtdEditorTest, WithoutTheWriteRightNothingIsStored)
{
    employee("E1", "ALICE", QDate(2010, 1, 1));
    auto ed = editor(false);
    const YtdHeader h = ed->LoadEmployeeYtd(QStringLiteral("E1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDPHTX"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDDTL"), 0);
    EXPECT_THROW(ed->saveHeader(h), InputError);
    EXPECT_THROW(ed->addAllowance(QStringLiteral("E1"), QStringLiteral("TRANS"), m("1")), InputError);
}

// Each allowance counts by its fund, by its sign and by the pattern of its code. The amounts are
// chosen so that leaving one out, or counting it twice, changes at least one total.
TEST_P(YtdEditorTest, RecalculateCountsEachAllowanceByItsCode)
{
    employee("E1", "ALICE", QDate(2010, 1, 1));
    auto ed = editor();
    YtdHeader h = ed->LoadEmployeeYtd(QStringLiteral("E1"));
    for (const auto& [c, v] : {std::pair{"BASIC", "1000.00"}, {"TOTAL_NPL", "-100.00"}, {"OTAMT", "50.00"},
                               {"SHIFTAMT", "30.00"}, {"RESTAMT", "20.00"}, {"CPFEMPEE", "-200.00"}, {"CPFEMPER", "170.00"}})
        h.set(QLatin1String(c), m(v));
    // addAllowance stores each row at once, and Recalculate reads them from the database, not from
    // h. It also checks the code, which is why the foreign code below has to be inserted by SQL.
    for (const auto& [code, amount] : {std::pair{"@$ADV", "40.00"}, {"$LOAN", "-25.00"}, {"XNPL1", "-10.00"},
                                       {"XABS1", "-5.00"}, {"TRANS", "60.00"}, {"BONUS", "300.00"}})
        ed->addAllowance(QStringLiteral("E1"), QLatin1String(code), m(amount));
    // A code of another year counts for nothing.
    run("INSERT INTO YTDAW (PERIOD, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('2024', 'E1', 'OLD', 999)");

    // employee() returns an optional; taking its value unchecked is valid here because E1 was
    // inserted above and belongs to the user's list.
    const YtdEmployee e = *ed->employee(QStringLiteral("E1"));
    // Fills the totals into h and returns the two wage sums. Nothing here stores the header;
    // saveHeader does that.
    const YtdWages w = ed->RecalculateYtdTotals(h, e);
    // 1,000 - 100 + 50 + 60 = 1,010. No-pay is keyed negative, so it is added like the rest.
    EXPECT_EQ(w.ordinary, m("1010.00"));    // basic, no-pay, overtime ("O") and transport
    EXPECT_EQ(w.additional, m("330.00"));   // shift ("A") and bonus; rest-day pay goes to neither
    // The sign splits the totals: 40 + 60 + 300 = 400 of allowances and -25 - 10 - 5 = -40 of
    // deductions. The row with the foreign code would have added 999.
    EXPECT_EQ(h.value(QStringLiteral("TOTAL_ALLOWANCE")), m("400.00"));
    EXPECT_EQ(h.value(QStringLiteral("TOTAL_DEDUCTION")), m("-40.00"));
    // The "@$" advance and the "$", "NPL" and "ABS" deductions adjust the
    // gross; the nett counts them once.
    EXPECT_EQ(h.value(QStringLiteral("GROSS_WAGE")), m("1320.00"));
    // The nett doesn't take the advance out: 1,400 - 40 of deductions - 200 of employee CPF =
    // 1,160.
    EXPECT_EQ(h.value(QStringLiteral("NETT_WAGE")), m("1160.00"));
    EXPECT_EQ(h.value(QStringLiteral("TOTAL_CPF")), m("370.00"));
    // The CPF wage is the ordinary and the additional wages together, 1,010 + 330.
    EXPECT_EQ(h.value(QStringLiteral("CPF_WAGE")), m("1340.00"));

    // No CPF keyed: no CPF wage.
    h.set(QStringLiteral("CPFEMPEE"), Money());
    // Both CPF amounts have to be zero for the wage to be cleared, so the employer's is cleared
    // along with the employee's.
    h.set(QStringLiteral("CPFEMPER"), Money());
    ed->RecalculateYtdTotals(h, e);
    EXPECT_EQ(h.value(QStringLiteral("CPF_WAGE")), Money());
    // A fund class without CPF keeps the stored CPF wage.
    YtdEmployee none = e;
    none.fundLevy = QStringLiteral("NONE");
    h.set(QStringLiteral("CPF_WAGE"), m("77.00"));
    // With an amount keyed again, the rule for "no CPF keyed" can't be what decides the CPF wage;
    // the fund class alone is under test.
    h.set(QStringLiteral("CPFEMPER"), m("5.00"));
    ed->RecalculateYtdTotals(h, none);
    EXPECT_EQ(h.value(QStringLiteral("CPF_WAGE")), m("77.00"));
}

TEST_P(YtdEditorTest, AnAllowanceCodeMustBeOneOfTheYear)
{
    employee("E1", "ALICE", QDate(2010, 1, 1));
    auto ed = editor();
    try {
        ed->addAllowance(QStringLiteral("E1"), QStringLiteral("OLD"), m("1"));
        FAIL() << "a code of another year passed";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid Allowance code !"));
    }
    // An empty code is accepted, so a row can exist before its code is chosen; the check applies
    // to codes that are filled in.
    const qint64 rid = ed->addAllowance(QStringLiteral("E1"), QString(), m("1"));
    // The code is found without regard to case and comes back as the year's table spells it, so
    // "trans" reads as "TRANS". Its description and fund come from that table too.
    ed->setAllowance(rid, QStringLiteral("trans"), m("2.50"));
    const QList<YtdAllowanceRow> rows = ed->allowances(QStringLiteral("E1"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].code, QStringLiteral("TRANS"));
    EXPECT_EQ(rows[0].description, QStringLiteral("TRANS"));
    EXPECT_EQ(rows[0].fund, QStringLiteral("O"));
    EXPECT_EQ(rows[0].amount, m("2.50"));
    EXPECT_THROW(ed->setAllowance(rid, QStringLiteral("NOPE"), m("1")), InputError);
}

// ---- the form ----

class YtdFormTest : public YtdEditorTest {
protected:
    std::unique_ptr<TFormYTD> open(bool mayWrite = true)
    {
        return std::make_unique<TFormYTD>(context(2024, 3), common::SqlFilter(), mayWrite);
    }
    // Setting the text of a line edit does not emit editingFinished, which Qt sends on Return or
    // when focus leaves. The helper emits it, as the lookup acts on that signal. The combo box
    // must be editable, or it has no line edit.
    void type(QComboBox* box, const QString& text)
    {
        box->lineEdit()->setText(text);
        emit box->lineEdit()->editingFinished();
    }
};

TEST_P(YtdFormTest, ChoosingAnEmployeeKeyingAndSavingThroughTheWidgets)
{
    employee("E1", "ALICE", QDate(2010, 1, 1));
    employee("E2", "BOB", QDate(2011, 1, 1));
    auto form = open();
    auto& f = *form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Modify Employee YTD record"));
    // Nothing shows before an employee is chosen; Save then does nothing.
    EXPECT_EQ(child<QTableWidget>(f, "GridOvertime")->rowCount(), 0);
    // With no employee chosen the click must neither write nor leave the button disabled.
    child<QPushButton>(f, "BitBtn3")->click();
    EXPECT_TRUE(child<QPushButton>(f, "BitBtn3")->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 0);

    type(child<QComboBox>(f, "wwDBLookupCombo1"), QStringLiteral("ZZ"));
    EXPECT_EQ(prompt_.last(), QStringLiteral("Employee NoZZ not found !"));
    // The second box looks up by name and the first by number, both without regard to case; either
    // one changes the current employee.
    type(child<QComboBox>(f, "wwDBLookupCombo2"), QStringLiteral("bob"));
    EXPECT_EQ(f.currentEmployee(), QStringLiteral("E2"));
    type(child<QComboBox>(f, "wwDBLookupCombo1"), QStringLiteral("e1"));
    EXPECT_EQ(f.currentEmployee(), QStringLiteral("E1"));
    EXPECT_EQ(child<QLabel>(f, "PanelPeriod")->text(), QStringLiteral("03/E"));
    EXPECT_EQ(child<QLabel>(f, "PanelFund")->text(), QStringLiteral("CLASS1 "));
    EXPECT_EQ(child<QLabel>(f, "PanelType")->text(), QStringLiteral("1-SE "));
    // The entry holds more than the name, parted by two blanks, so the text is cut there before it
    // is compared.
    EXPECT_EQ(child<QComboBox>(f, "wwDBLookupCombo2")->currentText().section(QStringLiteral("  "), 0, 0), QStringLiteral("ALICE"));
    EXPECT_EQ(child<QTableWidget>(f, "GridOvertime")->item(0, 0)->text(), QStringLiteral("OT 1.5"));
    EXPECT_EQ(child<QTableWidget>(f, "GridRestDay")->rowCount(), 3);

    // An allowance typed into the new row, a wrong one refused.
    auto* grid = child<QTableWidget>(f, "wwDBGrid1");
    // The single row is the blank one for adding. It must exist before item(0, 0) is used, since
    // item() returns null for a cell that isn't there.
    ASSERT_EQ(grid->rowCount(), 1);
    // Changing an item's text sends the table's change signal at once, so the check has run and
    // its message is there when setText returns.
    grid->item(0, 0)->setText(QStringLiteral("NOPE"));
    EXPECT_EQ(prompt_.last(), QStringLiteral("Invalid Allowance code !"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDAW"), 0);
    grid->item(0, 0)->setText(QStringLiteral("TRANS"));
    // An accepted code turns the blank row into a stored one and a fresh blank row follows it. The
    // refused code above stored nothing.
    ASSERT_EQ(grid->rowCount(), 2);
    grid->item(0, 2)->setText(QStringLiteral("90.00"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("TRANS"));
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("O"));
    EXPECT_EQ(money("SELECT AMOUNT FROM YTDAW WHERE EMPCODE = 'E1'"), m("90.00"));

    // A frequency typed in is kept at once.
    child<QTableWidget>(f, "GridOvertime")->item(0, 1)->setText(QStringLiteral("6"));
    // Frequencies and allowances are written as they are typed. The header fields differ: they
    // wait for Save.
    EXPECT_DOUBLE_EQ(scalar("SELECT FREQUENCY FROM YTDDTL WHERE EMPCODE = 'E1' AND CATEGORY = 'OT'").asDouble(), 6.0);

    f.fields.value(QStringLiteral("BASIC"))->setText(QStringLiteral("300"));
    child<QPushButton>(f, "BitBtn4")->click();
    // 300.00 of basic and the 90.00 allowance. The fields now show the new totals, while the
    // stored record keeps its old basic pay until Save.
    EXPECT_EQ(f.fields.value(QStringLiteral("GROSS_WAGE"))->text(), QStringLiteral("390.00"));
    EXPECT_EQ(money("SELECT BASIC FROM YTDPHTX WHERE EMPCODE = 'E1'"), Money());   // stored only by Save

    child<QPushButton>(f, "BitBtn3")->click();
    EXPECT_EQ(money("SELECT BASIC FROM YTDPHTX WHERE EMPCODE = 'E1'"), m("300.00"));
    // Save also runs the distribution: the login month is March, so 300.00 gives 100.00 a month,
    // and the 90.00 and 6 hours are spread over the same three months.
    EXPECT_EQ(money("SELECT BASIC FROM P_HTRX WHERE EMPCODE = 'E1' AND PERIOD = '202403'"), m("100.00"));
    EXPECT_EQ(money("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE EMPCODE = 'E1'"), m("90.00"));
    EXPECT_DOUBLE_EQ(scalar("SELECT SUM(OTHRS) FROM P_DTRXOT WHERE EMPCODE = 'E1'").asDouble(), 6.0);
    EXPECT_TRUE(child<QPushButton>(f, "BitBtn3")->isEnabled());

    // F4 deletes the allowance after its question.
    grid->setCurrentCell(0, 0);
    // The answer is set before the key press because the question comes up while the key is being
    // handled. Cancel must keep the row, and the same key followed by Yes then deletes it.
    prompt_.answer(ui::Button::Cancel, QStringLiteral("Delete allowance TRANS"));
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDAW"), 1);
    prompt_.answerYes(QStringLiteral("Delete allowance TRANS"));
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDAW"), 0);

    // First, Next, Last move through the list.
    child<QPushButton>(f, "BtnLast")->click();
    EXPECT_EQ(f.currentEmployee(), QStringLiteral("E2"));
    // With two employees, the step back from the last one lands on E1.
    child<QPushButton>(f, "BtnPrior")->click();
    EXPECT_EQ(f.currentEmployee(), QStringLiteral("E1"));
}

// Text that is no amount or no frequency is refused in its cell with its
// message, and the stored value stays: a letter O for a zero, a word, an
// exponent, "nan", a negative or absurd frequency.
TEST_P(YtdFormTest, BadTextInACellIsRefusedAndTheStoredValueStays)
{
    employee("E1", "ALICE", QDate(2010, 1, 1));
    auto form = open();
    auto& f = *form;
    type(child<QComboBox>(f, "wwDBLookupCombo1"), QStringLiteral("E1"));
    auto* grid = child<QTableWidget>(f, "wwDBGrid1");
    grid->item(0, 0)->setText(QStringLiteral("TRANS"));
    grid->item(0, 2)->setText(QStringLiteral("1200.00"));
    ASSERT_EQ(money("SELECT AMOUNT FROM YTDAW WHERE EMPCODE = 'E1'"), m("1200.00"));
    // Beyond plain non-numbers the list holds forms a lenient number parser might take: an
    // exponent, a thousands comma, twelve digits and a third decimal. Each would otherwise store
    // another amount than the user meant or the column can hold.
    for (const char* text : {"12O0", "abc", "1e3", "nan", "1,200", "123456789012.00", "1.005"}) {
        SCOPED_TRACE(text);
        // Emptied on each round so that the comparison below sees the messages of this text alone.
        prompt_.clear();
        grid->item(0, 2)->setText(QLatin1String(text));
        // Exactly one message is expected. Putting the old amount back changes the cell again, and
        // that change must not start a second check with a message of its own.
        EXPECT_EQ(prompt_.texts(),
                  QStringList{QStringLiteral("\"%1\" is not an amount: type up to eleven digits with at most two decimals, "
                                             "a minus in front for a deduction.")
                                  .arg(QLatin1String(text))});
        EXPECT_EQ(money("SELECT AMOUNT FROM YTDAW WHERE EMPCODE = 'E1'"), m("1200.00"));
        // The cell goes back to the stored amount, so what the grid shows and what the table holds
        // don't part.
        EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("1200.00"));
    }
    // One decimal is enough and a minus is allowed, since a deduction is a negative allowance;
    // "-45.5" is stored as -45.50.
    grid->item(0, 2)->setText(QStringLiteral("-45.5"));
    EXPECT_EQ(money("SELECT AMOUNT FROM YTDAW WHERE EMPCODE = 'E1'"), m("-45.50"));

    auto* ot = child<QTableWidget>(f, "GridOvertime");
    ot->item(0, 1)->setText(QStringLiteral("12.5"));
    const char* otFrequency = "SELECT FREQUENCY FROM YTDDTL WHERE EMPCODE = 'E1' AND CATEGORY = 'OT'";
    ASSERT_DOUBLE_EQ(scalar(otFrequency).asDouble(), 12.5);
    // "8784.01" lies just above the limit, and 8784 itself is accepted further down, so the upper
    // bound is inclusive. "1e3" is refused for its form although 1000 would be in range.
    for (const char* text : {"-40", "1e300", "99,999", "99999", "8784.01", "nan", "inf", "1e3", "abc"}) {
        SCOPED_TRACE(text);
        prompt_.clear();
        ot->item(0, 1)->setText(QLatin1String(text));
        EXPECT_EQ(prompt_.texts(),
                  QStringList{QStringLiteral("\"%1\" is not a frequency: type the hours or days of the year, 0 to 8784, "
                                             "with at most two decimals.")
                                  .arg(QLatin1String(text))});
        EXPECT_DOUBLE_EQ(scalar(otFrequency).asDouble(), 12.5);
        // Restored with two decimals: 12.5 was typed and 12.50 comes back.
        EXPECT_EQ(ot->item(0, 1)->text(), QStringLiteral("12.50"));
    }
    ot->item(0, 1)->setText(QStringLiteral("8784"));
    EXPECT_DOUBLE_EQ(scalar(otFrequency).asDouble(), 8784.0);

    // A header field holding no amount stops Recalculate with its message.
    f.fields.value(QStringLiteral("BASIC"))->setText(QStringLiteral("-"));
    prompt_.clear();
    child<QPushButton>(f, "BitBtn4")->click();
    // value(0) gives an empty string when no message came, so the check fails cleanly instead of
    // reading past the end of the list.
    EXPECT_TRUE(prompt_.texts().value(0).startsWith(QStringLiteral("\"-\" is not an amount:")));

    // The service refuses what is not a frequency whatever its caller.
    YtdEditor ed(db(), QStringLiteral("U1"), 2024, 3);
    const qint64 rid = scalar("SELECT RID FROM YTDDTL WHERE EMPCODE = 'E1' AND CATEGORY = 'OT'").asInt();
    // These calls go around the text check of the grid. NaN needs its own case: every ordering
    // comparison with it is false, so a test for "below 0 or above 8784" alone would let it
    // through.
    for (double bad : {-40.0, 1e300, std::nan(""), 99999.0})
        EXPECT_THROW(ed.setFrequency(rid, bad), InputError) << bad;
    EXPECT_DOUBLE_EQ(scalar(otFrequency).asDouble(), 8784.0);
}

TEST_P(YtdFormTest, EnteringALookupDropsUnsavedHeaderChanges)
{
    employee("E1", "ALICE", QDate(2010, 1, 1));
    auto form = open();
    form->show();
    ASSERT_TRUE(form->chooseEmployee(QStringLiteral("E1")));
    form->fields.value(QStringLiteral("BASIC"))->setText(QStringLiteral("300"));
    // Added after the form was opened, so the count of 2 below proves that entering the box reads
    // the list again.
    employee("E2", "BOB", QDate(2011, 1, 1));
    QFocusEvent in(QEvent::FocusIn);
    // The focus event is sent straight to the box, so the test doesn't depend on the window really
    // getting the focus.
    QCoreApplication::sendEvent(child<QComboBox>(*form, "wwDBLookupCombo2"), &in);
    // The typed 300 is dropped for the stored zero, while the chosen employee stays the same.
    EXPECT_EQ(form->fields.value(QStringLiteral("BASIC"))->text(), QStringLiteral("0.00"));
    EXPECT_EQ(child<QComboBox>(*form, "wwDBLookupCombo1")->count(), 2);   // the list read again
    EXPECT_EQ(form->currentEmployee(), QStringLiteral("E1"));
}

TEST_P(YtdFormTest, ALockedPeriodIsShownAndNothingIsWritten)
{
    employee("E1", "ALICE", QDate(2010, 1, 1));
    // Locking up to February is enough to refuse a save whose span runs from January to March.
    run("UPDATE PAYPARA1 SET [LOCK] = 'T', LOCKPERIOD = '202402'");
    auto form = open();
    ASSERT_TRUE(form->chooseEmployee(QStringLiteral("E1")));
    form->fields.value(QStringLiteral("BASIC"))->setText(QStringLiteral("300"));
    child<QPushButton>(*form, "BitBtn3")->click();
    // The form catches the refusal of the distribution and shows its text instead of letting the
    // error escape from the click.
    EXPECT_EQ(prompt_.last(), QStringLiteral("Pay Period is Locked !"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 0);
    EXPECT_EQ(money("SELECT BASIC FROM YTDPHTX"), Money());
}

TEST_P(YtdFormTest, TheOpenerShowsTheFormReadOnlyWithoutTheRight)
{
    employee("E1", "ALICE", QDate(2010, 1, 1));
    right("YearToDateUpdate1", "N");
    bool shown = false;
    // The opener hands the finished dialog to the callback, which lets the test inspect it there.
    // It reads the right itself, so the test sets the right and passes no flag.
    OpenYearToDateEditor(context(2024, 3), [&](QDialog& d) {
        shown = true;
        // A cast to a reference throws when the dialog is of another class, so a wrong form fails
        // at this point.
        auto& form = dynamic_cast<TFormYTD&>(d);
        EXPECT_EQ(form.objectName(), QStringLiteral("TFormYTD"));
        // ASSERT returns from the lambda alone, not from the test; the checks after the call still
        // run.
        ASSERT_TRUE(form.chooseEmployee(QStringLiteral("E1")));
        EXPECT_FALSE(child<QPushButton>(form, "BitBtn3")->isEnabled());
        EXPECT_TRUE(form.fields.value(QStringLiteral("BASIC"))->isReadOnly());
        // A user with the right gets one blank row here. Without it there is none, and the grid
        // takes no editing either.
        EXPECT_EQ(child<QTableWidget>(form, "wwDBGrid1")->rowCount(), 0);   // no row to add into
        EXPECT_EQ(child<QTableWidget>(form, "wwDBGrid1")->editTriggers(), QAbstractItemView::NoEditTriggers);
    });
    // Without this flag an opener that never called back would skip all the checks above and still
    // pass.
    EXPECT_TRUE(shown);
    // Choosing an employee loads him, and without the right that load must not make the year
    // record.
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDPHTX"), 0);
}

VELTO_DB_TEST_SUITE(YtdEditorTest);
// The form suite needs its own line although its class derives from the editor's: GoogleTest ties
// instantiations to the suite's name, and a derived fixture doesn't take over the tests of its
// base.
VELTO_DB_TEST_SUITE(YtdFormTest);

} // namespace
} // namespace velto::test
