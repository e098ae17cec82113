// The rules behind the pay-record editor's companion windows, on both
// engines: what the detail grids show and mark, the panels under hidden
// wages, the CPF information text, the payment page's preconditions, the
// remark row, the allowance code rules (NIL, BONU months, marks) and the
// leave-pay row of a "%" code.

#include "editor_company.h"

#include "common/session/session.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "shell/company/tables.h"

namespace velto::test {
namespace {

using namespace payrun;

class PayRecordWindowsTest : public EditorCompanyTest {
protected:
    static EditorRow rowOf(const QList<EditorRow>& rows, qint64 rid)
    {
        for (const EditorRow& r : rows)
            if (r.rid == rid)
                return r;
        ADD_FAILURE() << "no row " << rid;
        return {};
    }
};

// The rest-day grid shows the run year's description, else 2017's, else
// the type; last month's rows are marked; one customer pays overtime in
// whole dollars.
TEST_P(PayRecordWindowsTest, DetailRowsShowTheirDescriptionsMarksAndRounding)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("DELETE FROM P_DTRXRD WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("DELETE FROM P_DTRXOT WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("DELETE FROM PPARA_RD"));
    db::Query::run(db(), eq("INSERT INTO PPARA_RD (YEAR, RESTDAY_TYPE, RD_DESC) VALUES "
                            "('2026', 'RD1', 'Rest day 2026'), ('2017', 'RD1', 'Rest day 2017'), ('2017', 'PH1', 'Holiday 2017')"));
    db::Query::run(db(), eq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OT_TYPE, OTRATE, OTHRS, OTAMT) "
                            "VALUES ('202604', 'E', 'E1', 1, 'OT 1.5', 'C', 15.30, 2.5, 0), "
                            "('202604', 'E', 'E1', 2, 'OT 1.5 L', 'L', 10, 1, 0)"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    struct DescCase {
        const char* type;
        const char* shown;
    };
    for (const DescCase& c : {DescCase{"RD1", "Rest day 2026"}, DescCase{"PH1", "Holiday 2017"}, DescCase{"PH9", "PH9"}})
        EXPECT_EQ(ed.RestDayDescription(eq(c.type)), eq(c.shown)) << c.type;

    struct MarkCase {
        DetailKind kind;
        const char* column;
        const char* value;
        bool marked;
    };
    const MarkCase marks[] = {
        {DetailKind::NplDay, "NPL_DAY_TYPE", "NPL Day-L", true},  {DetailKind::NplDay, "NPL_DAY_TYPE", "NPL Day-C", false},
        {DetailKind::NplDay, "NPL_DAY_TYPE", "NPL Day-O", false}, {DetailKind::NplHour, "NPL_HOUR_TYPE", "NPL Hr-L", true},
        {DetailKind::NplHour, "NPL_HOUR_TYPE", "NPL Hr-C", false}, {DetailKind::Absent, "ABSENT_TYPE", "Absent-L", true},
        {DetailKind::Absent, "ABSENT_TYPE", "Absent-N", false},   {DetailKind::Overtime, "OT_TYPE", "L", true},
        {DetailKind::Overtime, "OT_TYPE", "C", false},            {DetailKind::RestDay, "RESTDAY_TYPE", "2.0LDay#", true},
        {DetailKind::RestDay, "RESTDAY_TYPE", "1.0LDay#", true},  {DetailKind::RestDay, "RESTDAY_TYPE", "0.5LDay#", true},
        {DetailKind::RestDay, "RESTDAY_TYPE", "2.0Day#", false},  {DetailKind::Shift, "SHIFT_DESC", "L", false},
    };
    for (const MarkCase& c : marks) {
        EditorRow row;
        row.values.insert(eq(c.column), eq(c.value));
        EXPECT_EQ(PayRecordEditor::IsLastMonthRow(c.kind, row), c.marked) << c.value;
    }

    const QList<EditorRow> ot = ed.details(DetailKind::Overtime);
    EXPECT_EQ(ed.DisplayAmount(DetailKind::Overtime, rowOf(ot, ridOf(ot, "OT_DESC", "OT 1.5"))).toString(2), eq("38.25"));
    session_.customer = common::CustomerProfile({.customId6 = eq("DAVUVEVI")});
    PayRecordEditor& whole = openEditor();
    whole.Load(eq("E1"));
    const QList<EditorRow> wholeOt = whole.details(DetailKind::Overtime);
    EXPECT_EQ(whole.DisplayAmount(DetailKind::Overtime, rowOf(wholeOt, ridOf(wholeOt, "OT_DESC", "OT 1.5"))).toString(2),
              eq("38.00"));
}

// The panels, and the days of the no-pay and absence rows, follow each
// edit; with the employee's wages hidden from the user they show the mask.
TEST_P(PayRecordWindowsTest, PanelsFollowEditsAndHideHiddenWages)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("DELETE FROM P_DTRXND WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("DELETE FROM P_DTRXAS WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, RATE, FREQUENCY, AMOUNT) "
                            "VALUES ('202604', 'E', 'E1', 'NPL Day-C', 100, 0, 0)"));
    db::Query::run(db(), eq("INSERT INTO P_DTRXAS (PERIOD, CYCLE, EMPCODE, ABSENT_TYPE, RATE, FREQUENCY, AMOUNT) "
                            "VALUES ('202604', 'E', 'E1', 'Absent-C', 80, 1, -80)"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    EXPECT_FALSE(ed.wagesHidden());
    const Money npl = ed.panelTotals().npl;
    ed.SetQuantity(DetailKind::NplDay, ridOf(ed.details(DetailKind::NplDay), "NPL_DAY_TYPE", "NPL Day-C"), 1.5);
    ed.SetQuantity(DetailKind::Absent, ridOf(ed.details(DetailKind::Absent), "ABSENT_TYPE", "Absent-C"), 0.5);
    EXPECT_EQ(ed.PanelText(ed.panelTotals().npl), (npl - m("150") + m("40")).toString(2));
    EXPECT_EQ(ed.panelTotals().nplDays.toString(2), eq("1.50"));
    EXPECT_EQ(ed.panelTotals().absentDays.toString(2), eq("-0.50"));
    // A recalculation starts the panels again from the computed header.
    ed.Recalculate();
    EXPECT_EQ(ed.panelTotals().nplDays.toString(2), eq("0.00"));
    EXPECT_EQ(ed.panelTotals().npl, ed.headerValue(eq("TOTAL_NPL")).asMoney());

    struct HideCase {
        const char* mode;
        const char* flag;
        bool hidden;
    };
    for (const HideCase& c : {HideCase{"T", "T", true}, HideCase{"T", "F", false}, HideCase{"N", "T", false}}) {
        db::Query::run(db(), eq("UPDATE EMPLOYEE SET HIDE_WAGE=:F WHERE EMP_NO='E1'"), {{eq("F"), eq(c.flag)}});
        EditorOptions o = options();
        o.hideWageMode = eq(c.mode);
        PayRecordEditor& hiding = openEditor(o);
        hiding.Load(eq("E1"));
        EXPECT_EQ(hiding.wagesHidden(), c.hidden) << c.mode << c.flag;
        EXPECT_EQ(hiding.PanelText(m("-150")), c.hidden ? eq("**********") : eq("-150.00")) << c.mode << c.flag;
    }
}

// Eight lines, each value "#,##0.00" fitted to 12 characters; the balance
// is the ceiling less the paid additional wages, or 0.00 without a ceiling.
TEST_P(PayRecordWindowsTest, CpfInformationShowsTheCeilingFigures)
{
    EditorCpfFigures f;
    f.recordAw = m("5000");
    f.otherRecordsAw = m("1000.5");
    f.paidAwThisMonth = m("2000");
    f.paidAwBeforeMonth = m("10000");
    f.actualCpfWage = m("6800");
    f.owUpToPeriod12 = m("60000");
    f.recordOw = m("6000");
    f.otherRecordsOw = m("0");
    f.awUpToMonth = m("12000");
    f.cpfMax = m("30600");
    const QStringList lines = CpfInformationText(f).split(eq("\r\n"));
    const QStringList expected{
        eq(" Cur Mth CPF Additional Wages  : 6,000.50    "), eq(" Cur Mth Paid Additional Wages : 2,000.00    "),
        eq("     YTD Paid Additional Wages : 10,000.00   "), eq("      Cur Mth Actual CPF wages : 6,800.00    "),
        eq("Ordinary Wages up to Period 12 : 66,000.00   "), eq("Additional Wages up to Cur Mth : 18,000.50   "),
        eq("                       CPF Max : 30,600.00   "), eq("               CPF Max Balance : 18,600.00   "),
    };
    EXPECT_EQ(lines, expected) << lines.join(eq("|")).toStdString();
    f.cpfMax = Money();
    EXPECT_EQ(CpfInformationText(f).split(eq("\r\n")).last(), eq("               CPF Max Balance : 0.00        "))
        << CpfInformationText(f).toStdString();
    // A figure wider than the field is cut.
    f.actualCpfWage = m("123456789.12");
    EXPECT_EQ(CpfInformationText(f).split(eq("\r\n")).at(3), eq("      Cur Mth Actual CPF wages : 123,456,789."));

    // The editor's figures are the last computation's: before it none, after
    // it this record's CPF wage as the header stores it.
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    EXPECT_TRUE(ed.cpfFigures().actualCpfWage.isZero());
    ed.Recalculate();
    EXPECT_FALSE(ed.cpfFigures().actualCpfWage.isZero());
    EXPECT_EQ(ed.cpfFigures().actualCpfWage, ed.headerValue(eq("CPF_WAGE")).asMoney());
    // The tool button is there for the payroll kinds that keep the ceiling.
    for (const auto& [mode, shown] : {std::pair{"T", true}, std::pair{"S", true}, std::pair{"F", true}, std::pair{"", false}}) {
        db::Query::run(db(), eq("UPDATE PAYPARA1 SET IS_MALAYSIA_PAYROLL=:M"), {{eq("M"), eq(mode)}});
        EXPECT_EQ(ed.showsCpfInformation(), shown) << mode;
    }
}

// The payment page needs the record's year-to-date row; the mode list
// names giro "B/F" for one customer.
TEST_P(PayRecordWindowsTest, PaymentPageNeedsTheYearToDateRow)
{
    common::CustomerProfile plain;
    common::CustomerProfile bf({.customId6 = eq("DAVUVEVI")});
    const QList<std::pair<QString, QString>> modes = PaymentModeList(plain);
    ASSERT_EQ(modes.size(), 6);
    QStringList texts, codes;
    for (const auto& [text, code] : modes) {
        texts << text;
        codes << code;
    }
    EXPECT_EQ(texts, (QStringList{eq("Cash Payment"), eq("Cheque Payment"), eq("Giro Payment"), eq("Cash Adjustment"),
                                  eq("Cheque Adjustment"), eq("TT Payment")}));
    EXPECT_EQ(codes, (QStringList{eq("2"), eq("1"), eq("0"), eq("3"), eq("4"), eq("5")}));
    EXPECT_EQ(PaymentModeList(bf).at(2).first, eq("B/F Payment"));

    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("UPDATE YTDEMPL SET GRP_C_SHIFT='1' WHERE EMPCODE='E1' AND PERIOD='202604' AND CYCLE='E'"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    EXPECT_EQ(ed.OpenPaymentPage(), eq("1"));
    db::Query::run(db(), eq("DELETE FROM YTDEMPL WHERE EMPCODE='E1'"));
    PayRecordEditor& without = openEditor();
    without.Load(eq("E1"));
    try {
        without.OpenPaymentPage();
        ADD_FAILURE() << "opened without the year-to-date row";
    } catch (const EditorRefused& e) {
        EXPECT_EQ(e.message(), eq("Unable to locate YTDEMPL Record!"));
    }
}

// The remark row is made once for the record, and never on a record that
// may only be viewed; leave taken is not typed when the leave records feed it.
TEST_P(PayRecordWindowsTest, RemarkRowAndLeaveTaken)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO CODE (CODE, CATEGORY, [DESC]) VALUES ('M2', 'MSG', 'Second'), ('M1', 'MSG', 'First'), "
                            "('X1', 'OTH', 'Other')"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.EnsureRemarkRow();
    ed.EnsureRemarkRow();
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM MVPTRX WHERE EMPCODE='E1' AND PERIOD='202604' AND CYCLE='E'")), 1);
    const QList<std::pair<QString, QString>> codes = ed.MessageCodes();
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes.first().second, eq("First"));
    ed.WriteRemark(eq("First"), m("12.50"));
    EXPECT_EQ(ed.remark(), eq("First"));
    EXPECT_EQ(ed.remarkAmount().toString(2), eq("12.50"));

    ed.SetLeaveTaken(2, 1.5);
    EXPECT_EQ(ed.headerValue(eq("ANLV_CUR")).asDouble(), 2);
    EXPECT_EQ(ed.headerValue(eq("SICKLV_CUR")).asDouble(), 1.5);
    db::Query::run(db(), eq("UPDATE PAYPARA1 SET LINK_LEAVE='T'"));
    EXPECT_THROW(ed.SetLeaveTaken(3, 0), EditorRefused);
    EXPECT_EQ(ed.headerValue(eq("ANLV_CUR")).asDouble(), 2);

    db::Query::run(db(), eq("DELETE FROM MVPTRX"));
    db::Query::run(db(), eq("UPDATE P_HTRX SET ISLOCK=:I WHERE EMPCODE='E1'"), {{eq("I"), true}});
    PayRecordEditor& locked = openEditor();
    locked.Load(eq("E1"));
    EXPECT_THROW(locked.EnsureRemarkRow(), EditorRefused);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM MVPTRX")), 0);
}

// "NIL" passes on a row numbered 0 only; codes of the year and an empty
// code pass; anything else is refused.
TEST_P(PayRecordWindowsTest, AllowanceCodeCheck)
{
    runApril({e1()}, {eq("E1")});
    // A row numbered 0, as older runs wrote them.
    db::Query::run(db(), eq("UPDATE P_DTRXAW SET NO=0 WHERE EMPCODE='E1' AND ALLW_DED_CODE='TRANS'"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    const qint64 trans = ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS");
    const qint64 typed = ed.AddAllowance(eq("UNION"), m("-1"));
    struct CodeCase {
        qint64 rid;
        const char* code;
        const char* stored; // nullptr: refused
    };
    const CodeCase cases[] = {
        {trans, "nil", "NIL"},      {typed, "NIL", nullptr}, {trans, "NOSUCH", nullptr},
        {trans, "union", "UNION"}, {typed, "", ""},          {typed, "TRANS", "TRANS"},
    };
    for (const CodeCase& c : cases) {
        const QString before = rowOf(ed.allowances(), c.rid).text(eq("ALLW_DED_CODE"));
        if (c.stored) {
            ed.SetAllowanceCode(c.rid, eq(c.code));
            EXPECT_EQ(rowOf(ed.allowances(), c.rid).text(eq("ALLW_DED_CODE")), eq(c.stored)) << c.code;
        } else {
            try {
                ed.SetAllowanceCode(c.rid, eq(c.code));
                ADD_FAILURE() << c.code << " was taken";
            } catch (const EditorRefused& e) {
                EXPECT_EQ(e.message(), eq("Invalid Allowance code !"));
            }
            EXPECT_EQ(rowOf(ed.allowances(), c.rid).text(eq("ALLW_DED_CODE")), before) << c.code;
        }
    }
    EXPECT_EQ(PayRecordEditor::DeleteAllowanceQuestion(eq("TRANS")), eq("Delete allowance TRANS"));
}

// The marks of a code: formula or advance codes, prorate codes, and the
// employee's recurring allowance without start and end month.
TEST_P(PayRecordWindowsTest, AllowanceMarksAndLeavePayRateFields)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, IS_ACTIVE, FORMULA_CODE, IS_GROSS_RATEPAY) VALUES "
                            "('2026', 'FML', 'Formula', 'O', 'T', 'F01', ''), ('2026', 'ADV', 'Advance', 'O', 'T', '', '1'), "
                            "('2026', 'PRO', 'Prorated', 'O', 'T', '', '2'), ('2026', 'BOTH', 'Both', 'O', 'T', 'F02', '3')"));
    db::Query::run(db(), eq("INSERT INTO ADVANCE (ALLW_DED_CODE) VALUES ('ADV')"));
    db::Query::run(db(), eq("INSERT INTO PPARA_PR (PRORATE_CODE) VALUES ('PRO'), ('BOTH')"));
    db::Query::run(db(), eq("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, START_MTH, END_MTH) VALUES "
                            "('E1', 'PRO', 0, 0), ('E1', 'FML', 1, 12), ('E2', 'ADV', 0, 0)"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    struct MarkCase {
        const char* code;
        bool formula;
        bool prorate;
        bool recurring;
    };
    for (const MarkCase& c : {MarkCase{"FML", true, false, false}, MarkCase{"ADV", true, false, false},
                              MarkCase{"PRO", false, true, true}, MarkCase{"BOTH", true, false, false},
                              MarkCase{"TRANS", false, false, false}}) {
        const EditorAllowanceMarks marks = ed.AllowanceMarks(eq(c.code));
        EXPECT_EQ(marks.formulaOrAdvance, c.formula) << c.code;
        EXPECT_EQ(marks.prorate, c.prorate) << c.code;
        EXPECT_EQ(marks.openRecurring, c.recurring) << c.code;
    }
    EXPECT_EQ(ed.AllowanceCpfMark(eq("FML")), eq("O"));
    // The main grid hides the rate fields up to "2", the wide window at "1".
    struct RateCase {
        const char* code;
        bool main;
        bool wide;
    };
    for (const RateCase& c : {RateCase{"FML", true, false}, RateCase{"ADV", true, true}, RateCase{"PRO", true, false},
                              RateCase{"BOTH", false, false}}) {
        EXPECT_EQ(ed.LeavePayHidesRates(eq(c.code), false), c.main) << c.code;
        EXPECT_EQ(ed.LeavePayHidesRates(eq(c.code), true), c.wide) << c.code;
    }
    const QList<EditorAllowanceCode> list = ed.AllowanceCodeList();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_TRUE(std::is_sorted(list.cbegin(), list.cend(), [](const auto& a, const auto& b) { return a.code < b.code; }));
    EXPECT_EQ(std::find_if(list.cbegin(), list.cend(), [](const auto& c) { return c.code == eq("FML"); })->flags.value(eq("IS_ACTIVE")),
              eq("T"));
}

// A "BONU" amount of 1 to 12 on a monthly employee is months of salary.
TEST_P(PayRecordWindowsTest, BonusMonthsBecomeTheAmount)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, IS_ACTIVE) VALUES "
                            "('2026', 'BONUS', 'Bonus', 'A', 'T')"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    struct BonusCase {
        const char* typed;
        bool taken;
        const char* amount;
    };
    for (const BonusCase& c : {BonusCase{"2", true, "500.00"}, BonusCase{"1", true, "250.00"}, BonusCase{"12", true, "3000.00"},
                               BonusCase{"13", false, "13.00"}, BonusCase{"0.5", false, "0.50"}}) {
        const qint64 rid = ed.AddAllowance(eq("BONUS"), m(c.typed));
        EXPECT_EQ(ed.ApplyBonusMonths(rid), c.taken) << c.typed;
        EXPECT_EQ(rowOf(ed.allowances(), rid).money(eq("AMOUNT")).toString(2), eq(c.amount)) << c.typed;
        ed.DeleteAllowance(rid);
    }
    // Other codes are amounts, whatever their size.
    const qint64 trans = ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS");
    ed.SetAllowanceAmount(trans, m("2"));
    EXPECT_FALSE(ed.ApplyBonusMonths(trans));
    // Working out the salary left the record's stored rows as they were.
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("100.00"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE='BONUS'")), 0);
}

// The grid's amount of a "%" code is a count of days (hours for an hourly
// formula); the close button hands the leave-pay total to the row, any
// other close puts the days back; the row goes with its allowance.
TEST_P(PayRecordWindowsTest, LeavePayRowOfAPercentCode)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, IS_ACTIVE, ACTUAL_FORMULA) VALUES "
                            "('2026', '%LEAVE', 'Leave pay', 'O', 'T', ''), ('2026', '%HRS', 'Hour pay', 'O', 'T', 'HOURLY RATE')"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    const qint64 leave = ed.AddAllowance(eq("%LEAVE"), m("3"));
    const qint64 hours = ed.AddAllowance(eq("%HRS"), m("4"));
    const qint64 wide = ed.AddAllowance(eq("%LEAVE"), m("31"));
    EXPECT_TRUE(ed.OpensLeavePay(leave));
    EXPECT_FALSE(ed.OpensLeavePay(wide));
    EXPECT_FALSE(ed.OpensLeavePay(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS")));
    ed.DeleteAllowance(wide);

    EditorLeavePay lp = ed.OpenLeavePay(leave);
    EXPECT_EQ(lp.day, 3);
    EXPECT_EQ(lp.hour, 0);
    EXPECT_EQ(lp.type, eq("C"));
    lp.dailyRate = m("136.36");
    lp.hour = 2.5;
    lp.hourlyRate = m("17.045");
    lp = ed.SetLeavePay(lp);
    EXPECT_EQ(lp.dailyAmount.toString(4), eq("409.0800"));
    EXPECT_EQ(lp.hourlyAmount.toString(4), eq("42.6100")); // 42.6125
    EXPECT_EQ(lp.amount.toString(4), eq("451.6900"));
    ed.CloseLeavePay(true);
    EXPECT_EQ(rowOf(ed.allowances(), leave).money(eq("AMOUNT")).toString(2), eq("451.69"));

    EditorLeavePay h = ed.OpenLeavePay(hours);
    EXPECT_EQ(h.hour, 4);
    EXPECT_EQ(h.day, 0);
    h.hour = 6;
    h.hourlyRate = m("10");
    ed.SetLeavePay(h);
    ed.CloseLeavePay(false);
    EXPECT_EQ(ed.leavePay(eq("%HRS"))->hour, 4);
    EXPECT_EQ(ed.leavePay(eq("%HRS"))->amount.toString(2), eq("40.00"));
    EXPECT_EQ(rowOf(ed.allowances(), hours).money(eq("AMOUNT")).toString(2), eq("4.00"));
    // A second opening finds the row with its days and takes no count.
    EXPECT_EQ(ed.OpenLeavePay(leave).day, 3);
    ed.CloseLeavePay(false);
    lp.type = eq("X");
    EXPECT_THROW(ed.SetLeavePay(lp), EditorRefused);

    // Saved with the record, whose computation prices the days and hours
    // again; deleted with its allowance row.
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(db::Query::scalar(db(), eq("SELECT DAY FROM P_DTRXLV WHERE EMPCODE='E1' AND ALLW_DED_CODE='%LEAVE'")).asDouble(), 3);
    EXPECT_EQ(db::Query::scalar(db(), eq("SELECT HOUR FROM P_DTRXLV WHERE EMPCODE='E1' AND ALLW_DED_CODE='%LEAVE'")).asDouble(), 2.5);
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='%LEAVE'"),
              stored("SELECT AMOUNT FROM P_DTRXLV WHERE EMPCODE=:E AND ALLW_DED_CODE='%LEAVE'"));
    // Loaded again, the record brings its leave-pay rows along.
    ed.Load(eq("E1"));
    ASSERT_TRUE(ed.leavePay(eq("%LEAVE")).has_value());
    EXPECT_EQ(ed.leavePay(eq("%LEAVE"))->day, 3);
    EXPECT_EQ(ed.leavePay(eq("%LEAVE"))->hour, 2.5);
    EXPECT_EQ(ed.leavePay(eq("%LEAVE"))->amount.toString(2),
              stored("SELECT AMOUNT FROM P_DTRXLV WHERE EMPCODE=:E AND ALLW_DED_CODE='%LEAVE'").toString(2));
    // and saved again as loaded, keeps them.
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(db::Query::scalar(db(), eq("SELECT DAY FROM P_DTRXLV WHERE EMPCODE='E1' AND ALLW_DED_CODE='%LEAVE'")).asDouble(), 3);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_DTRXLV WHERE EMPCODE='E1'")), 2);
    ed.DeleteAllowance(ridOf(ed.allowances(), "ALLW_DED_CODE", "%LEAVE"));
    EXPECT_FALSE(ed.leavePay(eq("%LEAVE")).has_value());
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_DTRXLV WHERE ALLW_DED_CODE='%LEAVE'")), 0);
}

// Opening the leave-pay window gives the row the rates of the pay rules
// (the run's own leave rate rules), so the amount shown is the one the
// recalculation pays; another pay-rate indicator gives that month's rates.
TEST_P(PayRecordWindowsTest, LeavePayRatesComeFromThePayRules)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, IS_ACTIVE, ACTUAL_FORMULA) VALUES "
                            "('2026', '%LEAVE', 'Leave pay', 'O', 'T', '')"));
    // A raise to 3,120.00 from April: March's salary was 3,000.00.
    db::Query::run(db(), eq("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                            "INCREMENT_AMT, NEW_SALARY, PERCENT) VALUES ('E1', :D, :D, 'INC', 3000, 120, 3120, 100)"),
                   {{eq("D"), QDate(2026, 4, 1)}});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    const qint64 leave = ed.AddAllowance(eq("%LEAVE"), m("3"));
    EditorLeavePay lp = ed.OpenLeavePay(leave);
    EXPECT_EQ(lp.day, 3);
    // 12 x 3,120.00 / 2,080 hours a year.
    EXPECT_EQ(lp.hourlyRate.toString(4).toStdString(), "18.0000");
    lp.day = 0;
    lp.hour = 2.5;
    lp = ed.SetLeavePay(lp);
    EXPECT_EQ(lp.amount.toString(2), eq("45.00"));
    // Last month's pay rate: 12 x 3,000.00 / 2,080 = 17.3077.
    lp.type = eq("L");
    lp = ed.SetLeavePay(lp);
    EXPECT_EQ(lp.hourlyRate.toString(4), eq("17.3100"));
    EXPECT_EQ(lp.hourlyAmount.toString(2), eq("43.28")); // 43.275
    EXPECT_EQ(lp.amount.toString(2), eq("43.28"));
    ed.CloseLeavePay(true);
    EXPECT_EQ(amountOf(ed, "%LEAVE"), eq("43.28"));
    ed.Recalculate();
    EXPECT_EQ(amountOf(ed, "%LEAVE"), eq("43.28"));
    EXPECT_EQ(ed.leavePay(eq("%LEAVE"))->hourlyRate.toString(4), eq("17.3100"));
}

// A code with a formula of its own prices its leave-pay row by it: the
// formula's value is the hourly rate, the daily rate the one it leaves in
// DAILY_RATE (here the header's, through the formula variables, or set by
// the formula itself); a formula that fails is told and leaves the rates.
TEST_P(PayRecordWindowsTest, LeavePayRatesOfACodesOwnFormula)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, IS_ACTIVE, FORMULA_CODE, ACTUAL_FORMULA) VALUES "
                            "('2026', '%LVF', 'Leave by formula', 'O', 'T', 'BASIC / 160', 'A01 / 160'), "
                            "('2026', '&LVS', 'Leave set daily', 'O', 'T', 'BASIC / 200', 'A01 / 200; DAILY_RATE := 150.125'), "
                            "('2026', '%LVX', 'Leave bad formula', 'O', 'T', 'BASIC /', 'A01 /'), "
                            "('2026', '%LVR', 'Leave by rules', 'O', 'T', '', 'A01 / 160')"));
    db::Query::run(db(), eq("INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES ('#A01', 'BASIC', 'P_HTRX'), "
                            "('#A02', 'DAILY_RATE', 'P_HTRX')"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    const Money headerDaily = ed.headerValue(eq("DAILY_RATE")).asMoney();
    ASSERT_EQ(headerDaily.toString(4), eq("115.3800"));

    EditorLeavePay lp = ed.OpenLeavePay(ed.AddAllowance(eq("%LVF"), m("2")));
    EXPECT_EQ(lp.day, 2);
    // 3,000.00 / 160 hours; the daily rate is the header's.
    EXPECT_EQ(lp.hourlyRate.toString(4), eq("18.7500"));
    EXPECT_EQ(lp.dailyRate.toString(4), eq("115.3800"));
    EXPECT_EQ(lp.dailyAmount.toString(2), eq("230.76"));
    lp.hour = 3;
    lp = ed.SetLeavePay(lp);
    EXPECT_EQ(lp.hourlyAmount.toString(2), eq("56.25"));
    EXPECT_EQ(lp.amount.toString(2), eq("287.01"));
    // Another pay-rate indicator: the formula gives the rates again.
    lp.type = eq("L");
    lp = ed.SetLeavePay(lp);
    EXPECT_EQ(lp.hourlyRate.toString(4), eq("18.7500"));
    EXPECT_EQ(lp.amount.toString(2), eq("287.01"));
    ed.CloseLeavePay(true);
    EXPECT_EQ(amountOf(ed, "%LVF"), eq("287.01"));

    lp = ed.OpenLeavePay(ed.AddAllowance(eq("&LVS"), m("1.5")));
    EXPECT_EQ(lp.hourlyRate.toString(4), eq("15.0000"));
    EXPECT_EQ(lp.dailyRate.toString(4), eq("150.1250"));
    EXPECT_EQ(lp.dailyAmount.toString(2), eq("225.19")); // 225.1875
    EXPECT_EQ(lp.amount.toString(2), eq("225.19"));
    ed.CloseLeavePay(true);

    // The rules' own rates where the code has no formula: 12 x 3,000.00 /
    // 2,080 hours.
    lp = ed.OpenLeavePay(ed.AddAllowance(eq("%LVR"), m("1")));
    EXPECT_EQ(lp.hourlyRate.toString(4), eq("17.3100"));
    ed.CloseLeavePay(false);

    const qint64 bad = ed.AddAllowance(eq("%LVX"), m("2"));
    try {
        ed.OpenLeavePay(bad);
        ADD_FAILURE() << "a formula that fails gave rates";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(eq("Employee #E1 Item %LVX formula error: "))) << e.message().toStdString();
    }
    const std::optional<EditorLeavePay> kept = ed.leavePay(eq("%LVX"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->hourlyRate.toString(4), eq("0.0000"));
    EXPECT_EQ(kept->amount.toString(2), eq("0.00"));
}

// The CPF box opens for an employee whose CPF is changed by hand once a
// recalculation computed the CPF; what is typed survives the next
// recalculation and the save, which audits it.
TEST_P(PayRecordWindowsTest, ManualCpfIsKeptAndAudited)
{
    runApril({e1()}, {eq("E1")});
    const Money computed = stored("SELECT CPFEMPEE FROM P_HTRX WHERE EMPCODE=:E");
    ASSERT_FALSE(computed.isZero()) << "E1 pays CPF";
    {
        // Not changed by hand: the box stays shut.
        PayRecordEditor& ed = openEditor();
        ed.Load(eq("E1"));
        ed.Recalculate();
        EXPECT_FALSE(ed.cpfBoxOpen());
        EXPECT_THROW(ed.SetCpfBoxValue(eq("CPFEMPEE"), m("-500")), EditorRefused);
    }
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET IS_CHG_FUND='T' WHERE EMP_NO='E1'"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    EXPECT_FALSE(ed.cpfBoxOpen()) << "before a recalculation";
    ed.Recalculate();
    ASSERT_TRUE(ed.cpfBoxOpen());
    EXPECT_TRUE(ed.cpfBoxFieldOpen(eq("FWL")));
    EXPECT_FALSE(ed.cpfBoxFieldOpen(eq("NETT_WAGE")));
    ed.SetCpfBoxValue(eq("CPFEMPEE"), m("-500.004"));
    EXPECT_EQ(ed.headerValue(eq("CPFEMPEE")).asMoney().toString(4), eq("-500.0000"));
    const Money nettBefore = ed.headerValue(eq("NETT_WAGE")).asMoney();
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(stored("SELECT CPFEMPEE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("-500.00"));
    // The nett wage follows the typed CPF.
    EXPECT_EQ(stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E"), nettBefore + computed.abs() - m("500"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDTL WHERE FIELD='CPFEMPEE' AND HIDEWAGE='T' AND OLD_VALUE='")
                    + computed.toString(2) + eq("' AND NEW_VALUE='-500.00'")),
              1);
    // The save's recalculation kept the figure and shut the box.
    EXPECT_FALSE(ed.cpfBoxOpen());
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("CPFEMPEE")).asMoney(), computed) << "a recalculation with the box shut computes CPF again";
}

// A detail row's changed quantity is audited against the stored row of its
// own type (not the first stored row), with the row's description as the
// field; an unchanged row writes no line.
TEST_P(PayRecordWindowsTest, SavedDetailQuantityIsAuditedAgainstItsOwnStoredRow)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("DELETE FROM P_DTRXOT WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTRATE, OTHRS, OTAMT) "
                            "VALUES ('202604', 'E', 'E1', 1, 'OT 1.5', 15.30, 2.5, 0), "
                            "('202604', 'E', 'E1', 2, 'OT 2.0', 20.40, 1, 0)"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.SetQuantity(DetailKind::Overtime, ridOf(ed.details(DetailKind::Overtime), "OT_DESC", "OT 2.0"), 4);
    ASSERT_TRUE(ed.Save());
    db::Query lines(db(), eq("SELECT FIELD, OLD_VALUE, NEW_VALUE FROM AUDITDTL WHERE FIELD LIKE 'OT %' ORDER BY FIELD"));
    QStringList got;
    for (lines.open(); !lines.eof(); lines.next())
        got << lines.text(eq("FIELD")).trimmed() + eq(" ") + lines.text(eq("OLD_VALUE")).trimmed() + eq(" -> ")
                   + lines.text(eq("NEW_VALUE")).trimmed();
    EXPECT_EQ(got.join(eq(" | ")).toStdString(), "OT 2.0 1.00 -> 4.00");
}

// The calculator's value goes to the field of the control last entered,
// to cents; other controls drop it.
TEST_P(PayRecordWindowsTest, CalculatorWritesTheLastEnteredField)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("DELETE FROM P_DTRXOT WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTRATE, OTHRS, OTAMT) "
                            "VALUES ('202604', 'E', 'E1', 1, 'OT 1.5', 15.30, 0, 0)"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    const qint64 trans = ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS");
    const qint64 ot = ridOf(ed.details(DetailKind::Overtime), "OT_DESC", "OT 1.5");
    EXPECT_TRUE(ed.ApplyCalculatorValue(eq("wwDBGrid7"), trans, 123.456));
    EXPECT_EQ(rowOf(ed.allowances(), trans).money(eq("AMOUNT")).toString(4), eq("123.4600"));
    EXPECT_TRUE(ed.ApplyCalculatorValue(eq("WWDBGRID4"), ot, 2.5));
    EXPECT_EQ(ed.details(DetailKind::Overtime).first().value(eq("OTHRS")).asDouble(), 2.5);
    EXPECT_TRUE(ed.ApplyCalculatorValue(eq("WWDBEDIT2"), 0, 3100.005));
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("3100.01"));
    // The pay days are not among its targets.
    const double payDay = ed.headerValue(eq("PAYDAY")).asDouble();
    EXPECT_FALSE(ed.ApplyCalculatorValue(eq("WWDBEDIT1"), 0, 9));
    EXPECT_EQ(ed.headerValue(eq("PAYDAY")).asDouble(), payDay);
}

// The status line names the hire and termination dates in the pay group's
// window; the panels name the period, other cycles, pay type and class.
TEST_P(PayRecordWindowsTest, StatusLineAndTypePanels)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("DELETE FROM PGRP_TRX WHERE PAY_GROUP='MTH' AND PERIOD='202604'"));
    db::Query::run(db(), eq("INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, START_DATE, END_DATE) "
                            "VALUES ('MTH', 2026, '202604', :S, :N)"),
                   {{eq("S"), QDate(2026, 4, 1)}, {eq("N"), QDate(2026, 4, 30)}});
    db::Query::run(db(), eq("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE) VALUES ('E1', '202604', 'M'), ('E1', '202604', 'B')"));
    struct Case {
        const char* payType;
        const char* levy;
        QDate prApproved;
        QDate hired;
        QDate terminated;
        QDate lastPayment;
        const char* semi;
        const char* type;
        const char* fundClass;
        const char* status;
        bool red;
    };
    const QDate none;
    const Case cases[] = {
        {"SE", "CLASS1", none, QDate(2020, 1, 6), none, none, "F", "1-SE ", "CLASS1 ", "", false},
        {"D3", "NONE", none, QDate(2026, 4, 6), none, none, "T", "DR-3 ", "NONE ", "Hired Date : 06/04/2026", false},
        {"HR2", "PR", QDate(2025, 6, 1), QDate(2026, 4, 6), QDate(2026, 4, 20), none, "F", "HR-2 ", "PR1 ",
         "Hired Date : 06/04/2026 Termination Date : 20/04/2026", true},
        {"S", "PR", QDate(2024, 6, 1), QDate(2020, 1, 6), QDate(2026, 4, 30), none, "F", "", "PR2 ",
         "Termination Date : 30/04/2026", true},
        {"S", "PR", QDate(2020, 6, 1), QDate(2020, 1, 6), QDate(2026, 3, 15), QDate(2026, 4, 15), "F", "", "PR3 ",
         "Termination Date : 15/03/2026 Last Payment Date : 15/04/2026", true},
        {"D9", "CLASS2", none, QDate(2020, 1, 6), QDate(2026, 5, 2), none, "F", "", "", "", false},
    };
    for (const Case& c : cases) {
        db::Query::run(db(), eq("UPDATE EMPLOYEE SET PAY_TYPE=:T, FUND_LEVY=:L, PR_APPROVE_DATE=:A, HIRED_DATE=:H, "
                                "TERMINATION_DATE=:D, LAST_PAYMENT_DATE=:P, IS_SEMI_MTH=:S WHERE EMP_NO='E1'"),
                       {{eq("T"), eq(c.payType)}, {eq("L"), eq(c.levy)}, {eq("A"), c.prApproved}, {eq("H"), c.hired},
                        {eq("D"), c.terminated}, {eq("P"), c.lastPayment}, {eq("S"), eq(c.semi)}});
        PayRecordEditor& ed = openEditor();
        ed.Load(eq("E1"));
        const EditorRecordPanels p = ed.RecordPanels();
        EXPECT_EQ(p.payType, eq(c.type)) << c.payType;
        EXPECT_EQ(p.fundClass, eq(c.fundClass)) << c.payType;
        EXPECT_EQ(p.status, eq(c.status)) << c.payType;
        EXPECT_EQ(p.statusRed, c.red) << c.payType;
        EXPECT_EQ(p.frequency, eq(c.semi) == eq("T") ? eq("Semi Month") : eq("Monthly"));
        EXPECT_EQ(p.workDayLabel, eq(c.payType).startsWith(QLatin1Char('H')) ? eq("Hour Worked") : eq("Days Worked"));
        EXPECT_EQ(p.period, eq("04/E "));
        EXPECT_EQ(p.otherCycles, eq("MB"));
        EXPECT_EQ(p.payGroup, eq("MTH"));
    }
}

// Which runs leave hidden-wage employees out of the editor's list: with the
// right to see wages every run; the customers who hide records every run
// while the user's setting hides any; the others the bonus and special runs.
TEST_P(PayRecordWindowsTest, HiddenWageEmployeesLeftOutByRun)
{
    shell::registerTables();
    db::createMissingTables(db());
    common::Session s;
    s.Db = &db();
    s.UserId = eq("PAYROLL");
    s.EditPeriod = eq("202604");
    s.HideWage = eq("T");
    struct Case {
        const char* allowView;
        const char* id4;
        const char* hideWage;
        const char* runCode;
        bool leftOut;
    };
    const Case cases[] = {
        {"T", "", "T", "E", true},           {"F", "", "T", "E", false},
        {"F", "", "T", "B", true},           {"F", "", "T", "S", true},
        {"F", "HIDE_RECORD", "T", "E", true}, {"F", "HIDE_RECORD", "N", "B", false},
        {"F", "HIDE_RECORD", "N", "E", false},
    };
    for (const Case& c : cases) {
        s.AllowView = eq(c.allowView);
        s.customer = common::CustomerProfile({.customId4 = eq(c.id4)});
        s.HideWage = eq(c.hideWage);
        const EditorOptions o = EditorOptionsOf(RunLogonOf(s), EditorCommand{eq("EmployeeModifyRecord1"), eq(c.runCode), QString()});
        EXPECT_EQ(o.employeeFilter.sql.contains(eq("HIDE_WAGE")), c.leftOut)
            << c.allowView << " " << c.id4 << " " << c.hideWage << " " << c.runCode;
    }
}

// A record that does not belong in the end-of-month run is offered for
// clearing; a stopped employee is only told about.
TEST_P(PayRecordWindowsTest, LoadedRecordStatus)
{
    runApril({e1()}, {eq("E1")});
    struct Case {
        QDate hired;
        QDate terminated;
        const char* empStatus;
        const char* text;
        bool ask;
    };
    const Case cases[] = {
        {QDate(2020, 1, 6), QDate(), "", "", false},
        {QDate(2020, 1, 6), QDate(2026, 3, 15), "", "Clear Employee record [E1 ] - Monthly Staff 15/03/2026", true},
        {QDate(2026, 5, 11), QDate(), "", "Clear Employee record [E1 ] - not hired 11/05/2026", true},
        {QDate(2020, 1, 6), QDate(2026, 3, 15), "S", "Employee Code [E1 ] - Terminated", false},
    };
    for (const Case& c : cases) {
        db::Query::run(db(), eq("UPDATE EMPLOYEE SET HIRED_DATE=:H, TERMINATION_DATE=:T, LAST_PAYMENT_DATE=:T WHERE EMP_NO='E1'"),
                       {{eq("H"), c.hired}, {eq("T"), c.terminated}});
        db::Query::run(db(), eq("UPDATE EMPSERV SET EMP_STATUS=:S WHERE EMP_NO='E1'"), {{eq("S"), eq(c.empStatus)}});
        PayRecordEditor& ed = openEditor();
        ed.Load(eq("E1"));
        const EditorLoadStatus st = ed.ExistingRecordStatus();
        EXPECT_EQ(st.text, eq(c.text)) << c.text;
        EXPECT_EQ(st.askClear, c.ask) << c.text;
        // Finding the status changed nothing of the record.
        EXPECT_FALSE(ed.hasUnsavedChanges());
    }
}

} // namespace

VELTO_DB_TEST_SUITE(PayRecordWindowsTest);

} // namespace velto::test
