// The payslip line table: which lines a pay record gives, where the
// deductions stand, and how several records of one employee meet.

#include "slip_fixture.h"

#include "newyear/cpf_rate_table.h"
#include "payslip/payslip_lines.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "statutory/cpf_cap_source.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::test;
using payslip::PayslipRunKind;
using payslip::PayslipRunOptions;

namespace {

class PayslipLinesTest : public SlipDbTest {
protected:
    payslip::PayslipLineBuild build(const PayslipRunOptions& o)
    {
        ui::CountingProgress progress;
        return payslip::BuildPayslipLines(context(), o, progress);
    }
    static PayslipRunOptions endMonth()
    {
        PayslipRunOptions o;
        o.runKind = PayslipRunKind::EndMonth;
        o.runCode = QStringLiteral("E");
        o.rangeFrom = QStringLiteral("A");
        o.rangeTo = QStringLiteral("ZZZ");
        return o;
    }
};

TEST_P(PayslipLinesTest, MidAndEndMonthGivesOneBasicLineWithBothRecords)
{
    addEmployee("E1", "Alice");
    addPayRecord("E1", "M", slipM("1500.00"), slipM("150.00"));
    addPayRecord("E1", "E", slipM("1500.00"), slipM("180.00"));
    PayslipRunOptions o = endMonth();
    o.runKind = PayslipRunKind::MidAndEndMonth;
    o.runCode = QStringLiteral("E");
    const auto r = build(o);
    EXPECT_EQ(r.payRecords, 2);
    EXPECT_EQ(lines("E1"), QStringList{"A00|BASIC|3000.00|EMPLOYEE CPF|330.00|"});

    // End Month alone takes the "E" record only.
    build(endMonth());
    EXPECT_EQ(lines("E1"), QStringList{"A00|BASIC|1500.00|EMPLOYEE CPF|180.00|"});
}

TEST_P(PayslipLinesTest, DeductionsFillFreeRightSidesThenNewKLines)
{
    addEmployee("E1", "Alice");
    addPayRecord("E1", "E", slipM("3000.00"), slipM("600.00"));
    for (const char* c : {"A1", "A2", "A3"})
        addAllowanceCode(c, QStringLiteral("Allowance ") + c);
    for (const char* c : {"D1", "D2", "D3", "D4", "D5"})
        addAllowanceCode(c, QStringLiteral("Deduction ") + c);
    addItem("E1", "E", "A1", slipM("100.00"));
    addItem("E1", "E", "A2", slipM("200.00"));
    addItem("E1", "E", "A3", slipM("300.00"));
    addItem("E1", "E", "D1", slipM("-1.00"));
    addItem("E1", "E", "D2", slipM("-2.00"));
    addItem("E1", "E", "D3", slipM("-3.00"));
    addItem("E1", "E", "D4", slipM("-4.00"));
    addItem("E1", "E", "D5", slipM("-5.50"));
    build(endMonth());
    EXPECT_EQ(lines("E1"), (QStringList{
        "A00|BASIC|3000.00|EMPLOYEE CPF|600.00|",
        "J01|Allowance A1|100.00|Deduction D1|-1.00|O",
        "J02|Allowance A2|200.00|Deduction D2|-2.00|O",
        "J03|Allowance A3|300.00|Deduction D3|-3.00|O",
        "K01|||Deduction D4|-4.00|O",
        "K02|||Deduction D5|-5.50|O",
    }));
}

TEST_P(PayslipLinesTest, ZeroBasicBecomesK99OnlyWhenBasicIsNotAlwaysPrinted)
{
    addEmployee("E1", "Alice");
    addPayRecord("E1", "E", Money(), slipM("25.00"));
    PayslipRunOptions o = endMonth();
    build(o);
    EXPECT_EQ(lines("E1"), QStringList{"A00|BASIC|0.00|EMPLOYEE CPF|25.00|"});

    o.alwaysPrintBasic = false;
    build(o);
    EXPECT_EQ(lines("E1"), QStringList{"K99|||EMPLOYEE CPF|25.00|"});
    db::Query q(db(), QStringLiteral("SELECT * FROM PAYSLIP WHERE USERID = 'U1'"));
    q.open();
    EXPECT_TRUE(q.isNull(QStringLiteral("DAYS")));
    EXPECT_TRUE(q.isNull(QStringLiteral("AMT1")));
    EXPECT_EQ(q.text(QStringLiteral("RATE1")), QString());

    // A basic that is not zero stays "A00" either way.
    addEmployee("E2", "Bob");
    addPayRecord("E2", "E", slipM("10.00"), Money());
    build(o);
    EXPECT_EQ(lines("E2"), QStringList{"A00|BASIC|10.00||0.00|"});
}

TEST_P(PayslipLinesTest, GroupedAndFundDeductionsShareLines)
{
    addEmployee("E1", "Alice");
    addPayRecord("E1", "E", slipM("2000.00"), Money());
    addAllowanceCode("GRP", "Loans", "N");
    addAllowanceCode("L1", "Car loan", "N", "GRP");
    addAllowanceCode("L2", "House loan", "N", "GRP");
    addAllowanceCode("CDAC", "Fund");
    addAllowanceCode("MOSQ", "Fund");
    addAllowanceCode("X1", "Same");
    addAllowanceCode("X2", "Same");
    addItem("E1", "E", "L1", slipM("-10.00"));
    addItem("E1", "E", "L2", slipM("-15.00"));
    addItem("E1", "E", "CDAC", slipM("-1.00"));
    addItem("E1", "E", "MOSQ", slipM("-2.00"));
    addItem("E1", "E", "X1", slipM("-3.00"));
    addItem("E1", "E", "X2", slipM("-4.00"));
    addItem("E1", "E", "ZZ", slipM("-5.00"));   // no allowance row
    build(endMonth());
    // No YTD CPF: the basic line's right side is free and takes the first.
    EXPECT_EQ(lines("E1"), (QStringList{
        "A00|BASIC|2000.00|Fund|-3.00|O",
        "K01|||Loans|-25.00|N",
        "K02|||Same|-3.00|O",
        "K03|||Same|-4.00|O",
        "K04|||N/A|-5.00|",
    }));
}

TEST_P(PayslipLinesTest, OvertimeOfEqualDescriptionAndRateMerges)
{
    addEmployee("E1", "Alice");
    addPayRecord("E1", "E", slipM("2000.00"), Money());
    run(QStringLiteral("INSERT INTO PPARA_OT (YEAR, OTTYPE, OT_DESC, IS_FUND) VALUES ('2026', 1, 'OT 1.5', 'O')"));
    run(QStringLiteral("INSERT INTO PPARA_OT (YEAR, OTTYPE, OT_DESC, IS_FUND) VALUES ('2026', 2, 'OT 1.5', 'O')"));
    run(QStringLiteral("INSERT INTO PPARA_OT (YEAR, OTTYPE, OT_DESC, IS_FUND) VALUES ('2026', 3, 'OT 1.5', 'A')"));
    const auto ot = [&](int type, const char* rate, const char* hours, const char* amount) {
        run(QStringLiteral("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTHRS, OTRATE, OTAMT) "
                           "VALUES ('202604', 'E', 'E1', :T, 'x', :H, :R, :A)"),
            {{"T", type}, {"H", QString::fromLatin1(hours).toDouble()}, {"R", slipM(rate)}, {"A", slipM(amount)}});
    };
    ot(1, "15.00", "2", "30.00");
    ot(2, "15.00", "3", "45.00");
    ot(3, "20.00", "1", "20.00");
    build(endMonth());
    EXPECT_EQ(lines("E1"), (QStringList{
        "A00|BASIC|2000.00||0.00|",
        "F02|OT 1.5|75.00|||",
        "F03|OT 1.5|20.00|||",
        "F99|TOTAL OT       |95.00|||",
    }));
    db::Query q(db(), QStringLiteral("SELECT HOURS, RATE1, TYPE1 FROM PAYSLIP WHERE PRTLINE = 'F02'"));
    q.open();
    EXPECT_EQ(q.money(QStringLiteral("HOURS")), slipM("5.00"));
    EXPECT_EQ(q.text(QStringLiteral("RATE1")), QStringLiteral(" 15.00"));
}

TEST_P(PayslipLinesTest, ShowNplSecondRecordHasOnlyItsOwnProrationLines)
{
    customer = common::CustomerProfile({.customId2 = QStringLiteral("SHOWNPL")});
    addEmployee("E1", "Alice");
    addPayRecord("E1", "M", slipM("1000.00"), Money());
    addPayRecord("E1", "E", slipM("1000.00"), Money(), {{QStringLiteral("TOTAL_NPL"), slipM("-50.00")}});
    addAllowanceCode("TRANS", "Transport", "O");
    run(QStringLiteral("INSERT INTO PPARA_PR (PRORATE_CODE) VALUES ('TRANS')"));
    // Paid monthly ("T": end of month) and mid-month ("F").
    run(QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, END_MTH, "
                       "END_YEAR) VALUES ('E1', 'TRANS', 200, 'T', 1, 2026, 12, 2026)"));
    run(QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, END_MTH, "
                       "END_YEAR) VALUES ('E1', 'TRANS', 200, 'F', 1, 2026, 12, 2026)"));
    addItem("E1", "M", "TRANS", slipM("150.00"));
    addItem("E1", "E", "TRANS", slipM("180.00"));
    run(QStringLiteral("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, RATE, FREQUENCY, AMOUNT) "
                       "VALUES ('202604', 'E', 'E1', 'NPL Day-C', 50, 1, -50)"));
    PayslipRunOptions o = endMonth();
    o.runKind = PayslipRunKind::MidAndEndMonth;
    build(o);
    // The M record's shortfall of 50.00 and the E record's of 20.00 each
    // appear once; the E record adds its no-pay count and total.
    EXPECT_EQ(lines("E1"), (QStringList{
        "A00|BASIC|2000.00|Transport|-50.00|O",
        "J01|Transport|200.00|NPL Day-C||",
        "J01|Transport|200.00|TOTAL NPL|-50.00|O",
        "K01|||Transport|-20.00|O",
    }));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = 'U1'")).asInt(), 2);
}

TEST_P(PayslipLinesTest, OtherUsersLinesStayAndRangeSelects)
{
    addEmployee("E1", "Alice");
    addEmployee("E2", "Bob");
    addPayRecord("E1", "E", slipM("100.00"), Money());
    addPayRecord("E2", "E", slipM("200.00"), Money());
    run(QStringLiteral("INSERT INTO PAYSLIP (USERID, PERIOD, CYCLE, EMP_NO, PRTLINE, DESC1) "
                       "VALUES ('U2', '202604', 'E', 'E1', 'A00', 'OTHER')"));
    PayslipRunOptions o = endMonth();
    o.rangeFrom = QStringLiteral("E2");
    o.rangeTo = QStringLiteral("E2");
    build(o);
    EXPECT_TRUE(lines("E1").isEmpty());
    EXPECT_EQ(lines("E2"), QStringList{"A00|BASIC|200.00||0.00|"});
    EXPECT_EQ(lines("E1", QStringLiteral("U2")), QStringList{"A00|OTHER|0.00||0.00|"});

    // By name: "Alice" only.
    o.sort = payslip::PayslipSort::Name;
    o.rangeFrom = QStringLiteral("A");
    o.rangeTo = QStringLiteral("B");
    build(o);
    EXPECT_EQ(lines("E1"), QStringList{"A00|BASIC|100.00||0.00|"});
    EXPECT_TRUE(lines("E2").isEmpty());
}

TEST_P(PayslipLinesTest, LabelsComeFromTheParametersFittedToTheirWidth)
{
    setPayPara(QStringLiteral("TOTAL_NPL"), QString());
    setPayPara(QStringLiteral("BASIC"), QStringLiteral("A VERY LONG BASIC PA"));
    addEmployee("E1", "Alice");
    addPayRecord("E1", "E", slipM("1000.00"), Money(), {{QStringLiteral("TOTAL_NPL"), slipM("-80.00")}});
    run(QStringLiteral("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, RATE, FREQUENCY, AMOUNT) "
                       "VALUES ('202604', 'E', 'E1', 'Unpaid', 40, 2, -80)"));
    const auto r = build(endMonth());
    EXPECT_EQ(r.labels.basic, QStringLiteral("A VERY LONG BASIC "));
    // A caption left blank prints the standard text.
    EXPECT_EQ(r.labels.nplTotal, QStringLiteral("TOTAL NPL      "));
    EXPECT_EQ(r.labels.otTotal, QStringLiteral("TOTAL OT       "));
    EXPECT_EQ(r.columnSeparator, QStringLiteral("|"));
    EXPECT_EQ(r.salaryColumn, QStringLiteral("NEW_SALARY"));
    // The no-pay line is an additional wage ("A"); its total takes TOTAL_NPL.
    EXPECT_EQ(lines("E1"), (QStringList{"A00|BASIC|1000.00||0.00|", "B01|Unpaid|-80.00|||",
                                        "E00|TOTAL NPL      |-80.00|||"}));
}

// The employer CPF cap of the provident top-up follows the statutory
// ceiling and rate of the period, not a fixed figure.
TEST_P(PayslipLinesTest, EmployerCpfCapFollowsTheStatutoryCeiling)
{
    newyear::LoadCpfRateTable(db(), 2026);
    newyear::LoadCpfRateTable(db(), 2025);
    EXPECT_EQ(statutory::EmployerCpfCapOfPeriod(db(), QStringLiteral("202604")), slipM("1360.00"));
    EXPECT_EQ(statutory::EmployerCpfCapOfPeriod(db(), QStringLiteral("202506")), slipM("1258.00"));
    EXPECT_EQ(statutory::EmployerCpfCapOfPeriod(db(), QStringLiteral("201106")), slipM("698.00"));
}

VELTO_DB_TEST_SUITE(PayslipLinesTest);

} // namespace
