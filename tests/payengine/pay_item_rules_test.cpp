// Rules of the item and assembly steps that need no database: wage classes
// and rate bases of pay items, the non-variable component, the CPF wage of
// the record, voluntary employer CPF, salary adjustment and loan amounts.

#include "payengine/loan_repayments.h"
#include "payengine/pay_adjustments.h"
#include "payengine/pay_assembly.h"
#include "payengine/rate_bases.h"
#include "platform/error.h"

#include "pay_item_test_support.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payengine;
using namespace velto::payengine::testing;

namespace {

PayCodeFlags flags(const char* fund, std::initializer_list<const char*> onFlags = {})
{
    PayCodeFlags f;
    f.isFund = QString::fromLatin1(fund);
    for (const char* name : onFlags) {
        const QString n = QString::fromLatin1(name);
        if (n == "PCB") f.isPcb = "T";
        if (n == "VOL") f.isVol = "T";
        if (n == "SICK") f.isSickLv = "T";
        if (n == "NPL") f.isNpl = "T";
        if (n == "GRP") f.isGrp = "T";
        if (n == "OT") f.isOt = "T";
        if (n == "PRORATE") f.isProrate = "T";
    }
    return f;
}

TEST(RateBases, ItemsSortedIntoOrdinaryAdditionalAndNonCpfWages)
{
    PayCodeTable codes;
    codes.add("TRANS", flags("O", {"NPL", "OT", "PCB"}));
    codes.add("BONUS", flags("A", {"PCB"}));
    codes.add("AWNEG", flags("A"));
    codes.add("MEAL", flags("N", {"VOL", "GRP"}));
    codes.add("SICK", flags("N", {"SICK"}));
    codes.add("UNI", flags("O", {"PRORATE"}));
    codes.add("PRO", flags("O"));

    RateBaseInputs in;
    in.codes = &codes;
    in.runCode = "E";
    in.periodYear = 2024;
    in.periodMonth = 4;
    in.otherCycleFundWage = m("5");
    in.otherCycleNplBase = m("7");
    in.otherCycleGroupBase = m("11");
    // PRO is prorated elsewhere: its amount stays out of the CPF sums
    in.prorateOrdinaryItem = [](const PayItem& item) { return item.code == "PRO" ? m("33.33") : Money(); };

    const QList<PayItem> items = {{"TRANS", 0, m("300.10")}, {"BONUS", 0, m("2000")}, {"AWNEG", 0, m("-50")},
                                  {"MEAL", 0, m("80")},      {"SICK", 0, m("20")},    {"UNI", -1, m("40")},
                                  {"UNI", 0, m("60")},       {"PRO", 0, m("100")},    {"NOCODE", 0, m("999")}};
    WageClasses w;
    w.cpfOrdinaryWage = m("3000");   // the basic the run already counted
    w.cpfTotalWage = m("3000");
    const Money otBase = ClassifyPayItems(in, items, w);

    EXPECT_EQ(otBase, m("300.10"));
    EXPECT_EQ(w.cpfOrdinaryWage, m("3400.10"));    // 3000 + 300.10 + UNI 40 + 60
    EXPECT_EQ(w.cpfAdditionalWage, m("2000"));
    EXPECT_EQ(w.cpfTotalWage, m("5400.10"));
    EXPECT_EQ(w.nplWage, m("-50"));
    EXPECT_EQ(w.nonCpfPositiveItems, m("100"));    // MEAL + SICK
    EXPECT_EQ(w.proratedOwItems, m("33.33"));
    EXPECT_EQ(w.sindaWageAddition, m("80"));
    EXPECT_EQ(w.fundWageAddition, m("25"));
    // an additional-wage item counts for MSO unless the employee's fund
    // class is "A"
    EXPECT_EQ(w.msoWage, m("2300.10"));
    EXPECT_EQ(w.msoAddWage, Money());
    EXPECT_EQ(w.uniWageBase, m("40"));
    EXPECT_EQ(w.unionWage, m("60"));
    EXPECT_EQ(w.nplRateBase, m("307.10"));
    EXPECT_EQ(w.groupRateBase, m("91"));

    // Before the formula pass only the bases move, not the wage classes.
    WageClasses early;
    in.formulaPassDone = false;
    ClassifyPayItems(in, items, early);
    EXPECT_EQ(early.cpfTotalWage, Money());
    EXPECT_EQ(early.nonCpfPositiveItems, Money());
    EXPECT_EQ(early.nplRateBase, m("307.10"));
}

TEST(RateBases, OtherCyclesNonCpfItems)
{
    PayCodeTable codes;
    codes.add("SICK", flags("N", {"SICK", "NPL"}));
    codes.add("GRPN", flags("N", {"GRP"}));
    codes.add("OWNPL", flags("O", {"SICK", "NPL", "GRP"}));   // CPF-liable: never counted
    const QList<PayItem> items = {{"SICK", 0, m("10.10")}, {"SICK", 0, m("5")}, {"GRPN", 0, m("7.07")},
                                  {"OWNPL", 0, m("99")}, {"UNKNOWN", 0, m("1")}};
    OtherCycleFlaggedSums s = SumOtherCycleFlaggedItems(items, codes, false, false);
    EXPECT_EQ(s.fundWage, m("15.10"));
    EXPECT_EQ(s.nplBase, Money());
    EXPECT_EQ(s.groupBase, Money());
    s = SumOtherCycleFlaggedItems(items, codes, true, true);
    EXPECT_EQ(s.nplBase, m("15.10"));
    EXPECT_EQ(s.groupBase, m("7.07"));
}

TEST(RateBases, FixedOvertimeTakesTheRecurringAmountOncePerCode)
{
    PayCodeTable codes;
    codes.add("FIXOT", flags("O", {"OT"}));
    codes.add("OTHER", flags("O", {"OT"}));
    RateBaseInputs in;
    in.codes = &codes;
    in.periodYear = 2024;
    in.periodMonth = 4;
    in.settings.fixedOt = true;
    in.prorateCodes.insert("FIXOT", true);
    RecurringAllowance old{"FIXOT", 1, 2023, 12, 2023, {}, {}, m("90"), "T"};
    RecurringAllowance current{"FIXOT", 0, 0, 0, 0, QDate(2024, 3, 15), QDate(), m("120"), "T"};
    in.recurring = {old, current};
    WageClasses w;
    const Money ot = ClassifyPayItems(in, {{"FIXOT", 0, m("60")}, {"FIXOT", 1, m("60")}, {"OTHER", 0, m("10")}}, w);
    // the two FIXOT rows count once, at the recurring 120; OTHER is not a
    // prorate code and keeps its amount
    EXPECT_EQ(ot, m("130"));

    EXPECT_EQ(EmpAllowanceForPeriod(in, "FIXOT", m("1")), m("120"));
    in.periodYear = 2023;
    in.periodMonth = 6;
    EXPECT_EQ(EmpAllowanceForPeriod(in, "FIXOT", m("1")), m("90"));
    in.periodYear = 2022;
    EXPECT_EQ(EmpAllowanceForPeriod(in, "FIXOT", m("1")), m("1"));
    in.employee.serviceCode = "FIXOT";
    in.employee.totalServiceAmount = m("777");
    EXPECT_EQ(EmpAllowanceForPeriod(in, "FIXOT", m("1")), m("777"));
}

TEST(RateBases, ShiftAndRestDayRows)
{
    RateBaseInputs in;
    WageClasses w;
    QList<ShiftRow> shifts = {{1, 12.345, 3, {}}, {2, 10, 2.5, {}}, {9, 5, 1, {}}};
    const QHash<int, ShiftParams> sp = {{1, {"T", "T", "O", "T"}}, {2, {"F", "F", "A", "F"}}};
    const Money shiftOt = ClassifyShiftRows(in, shifts, sp, m("4.44"), w);
    EXPECT_EQ(shifts[0].amount, m("37.04"));   // 37.035 half away from zero
    EXPECT_EQ(shifts[1].amount, m("25"));
    EXPECT_EQ(shifts[2].amount, m("5"));       // written even without parameters
    EXPECT_EQ(shiftOt, m("37.04"));
    EXPECT_EQ(w.cpfOrdinaryWage, m("37.04"));
    EXPECT_EQ(w.cpfAdditionalWage, m("25"));
    EXPECT_EQ(w.msoWage, m("37.04"));
    EXPECT_EQ(w.nplRateBase, m("37.04"));
    EXPECT_EQ(w.groupRateBase, m("4.44"));

    RecordingLog log;
    QList<RestDayRow> rest = {{"SUN", m("115.385"), 2, {}}};
    const QHash<QString, RestDayParams> rp = {{"SUN", {"F", "T", "X", "F"}}};
    EXPECT_EQ(ClassifyRestDayRows(in, rest, rp, w, log), m("230.77"));
    EXPECT_EQ(w.nonCpfPositiveItems, m("230.77"));

    rest.append({"PH", m("1"), 1, {}});
    EXPECT_THROW(ClassifyRestDayRows(in, rest, rp, w, log), InputError);
    EXPECT_EQ(log.messages, QStringList{"Undefined Parameter RESTDAY :PH"});
}

TEST(RateBases, OvertimeAdjustmentPaidInItsRunOnly)
{
    PayCodeTable codes;
    RateBaseInputs in;
    in.codes = &codes;
    in.periodYear = 2024;
    in.periodMonth = 4;
    in.recurring = {{"@$OTADJU", 0, 0, 0, 0, {}, {}, m("55.50"), "T"}};
    int mode = -1;
    in.runCode = "E";
    EXPECT_EQ(OtAdjustmentAmount(in, m("1"), mode), m("55.50"));
    EXPECT_EQ(mode, 1);
    in.runCode = "M";
    EXPECT_EQ(OtAdjustmentAmount(in, m("1"), mode), Money());
    EXPECT_EQ(mode, 0);
    PayCodeFlags f;
    f.formulaCode = "F1";
    codes.add("@$OTADJU", f);
    in.runCode = "E";
    EXPECT_EQ(OtAdjustmentAmount(in, m("12.34"), mode), m("12.34"));
    EXPECT_EQ(mode, 2);

    EXPECT_EQ(ShiftRateValue(4, m("3"), m("1200"), 2400, 2), m("12"));
    EXPECT_EQ(ShiftRateValue(3, m("3"), m("1000"), 2288, 2), m("7.87"));
    EXPECT_EQ(ShiftRateValue(5, m("3.25"), m("1200"), 2400, 2), m("3.25"));
}

TEST(PayAssembly, NonVariableComponent)
{
    NvcInput in;
    in.runBasic = m("3000");
    in.monthSalary = m("3000");
    in.nvcAccumulated = m("0.4");
    in.nvcRound = "3";
    EXPECT_EQ(ComputeNvc(in).nvc, m("1"));
    EXPECT_EQ(ComputeNvc(in).basicNvc, m("2999"));

    in.nvcRound = "";
    in.runBasic = m("1500");
    in.nvcAccumulated = m("333.33");
    EXPECT_EQ(ComputeNvc(in).nvc, m("166.67"));   // 333.33 x 1500 / 3000 = 166.665
    in.nvcAccumulated = m("-20");
    EXPECT_EQ(ComputeNvc(in).nvc, m("-20"));
    EXPECT_EQ(ComputeNvc(in).basicNvc, m("1520"));

    in.monthlyOrSemiMonthly = false;
    in.nvcAccumulated = m("12.5");
    in.payDays = 21.5;
    in.nvcRound = "1";
    EXPECT_EQ(ComputeNvc(in).nvc, m("269"));      // 268.75 up to the next half
    in.nvcRound = "4";
    EXPECT_EQ(ComputeNvc(in).nvc, m("269"));
    in.nvcAccumulated = Money();
    EXPECT_EQ(ComputeNvc(in).nvc, Money());
    EXPECT_EQ(ComputeNvc(in).basicNvc, m("1500"));
}

TEST(PayAssembly, VoluntaryEmployerCpf)
{
    EXPECT_EQ(FixedRateVoluntaryEmployerCpf(m("4600"), Money()), m("22"));
    EXPECT_EQ(FixedRateVoluntaryEmployerCpf(m("4600"), m("1000")), m("28"));
    EXPECT_EQ(FixedRateVoluntaryEmployerCpf(m("3100"), Money()), m("16"));     // 15.50 to whole dollars
    EXPECT_EQ(FixedRateVoluntaryEmployerCpf(m("3100"), m("300")), m("18"));    // 16 + 1.50, to whole dollars
    EXPECT_EQ(FixedRateVoluntaryEmployerCpf(Money(), m("-500")), Money());

    EXPECT_EQ(PercentVoluntaryEmployerCpf(m("6000"), Money(), 3, "201512", m("99999")), m("150"));
    EXPECT_EQ(PercentVoluntaryEmployerCpf(m("6000"), Money(), 3, "201108", m("99999")), m("180"));
    EXPECT_EQ(PercentVoluntaryEmployerCpf(m("6000"), m("1000"), 3, "202404", m("6000")), m("210"));
    EXPECT_EQ(PercentVoluntaryEmployerCpf(m("7000"), Money(), 3, "202404", m("6000")), m("180"));
}

TEST(PayAssembly, CpfWageOfTheRecord)
{
    CpfWageFactorInput f;
    f.factor = 0.5;
    f.ordinaryWage = m("4001");
    f.additionalWage = m("100");
    f.otherCyclesOwWage = m("1001");
    f.otherCyclesCpfOwWage = m("480.50");
    const CpfWageFactorResult r = ApplyCpfWageFactor(f);
    EXPECT_EQ(r.bandWage, m("2601"));     // (1001 + 4001) x 0.5 + 100
    EXPECT_EQ(r.periodWage, m("2581"));   // 2000.50 + 480.50 + 100
    EXPECT_EQ(r.totalWage, m("2080.50")); // 2100.50 less the 20 the band is above
    f.otherCyclesCpfOwWage = m("540.50");
    EXPECT_EQ(ApplyCpfWageFactor(f).totalWage, m("2060.50")); // d = -40 is added

    CpfWageInput in;
    in.ordinaryWage = m("3000");
    in.additionalWage = m("500");
    in.cpfTotalWage = m("3400");
    in.owSnapshot = m("3100");
    in.awSnapshot = m("400");
    in.fundClass = "PR";
    EXPECT_EQ(CpfWageOfRecord(in).cpfWage, m("3400"));
    EXPECT_EQ(CpfWageOfRecord(in).anlvYtd, Money());
    in.prApprovedInRunWindow = true;
    EXPECT_EQ(CpfWageOfRecord(in).cpfWage, m("3500"));
    in.prApprovedInRunWindow = false;
    in.headerFwl = m("300");
    EXPECT_EQ(CpfWageOfRecord(in).cpfWage, Money());
    EXPECT_EQ(CpfWageOfRecord(in).anlvYtd, m("3500"));
    in.treatAsPr = true;
    EXPECT_EQ(CpfWageOfRecord(in).cpfWage, m("3400"));
    in.fundClass = "NONE";
    EXPECT_EQ(CpfWageOfRecord(in).cpfWage, Money());
    in.prApprovedInPeriod = true;
    in.otherCyclesNspOtB = m("10");
    EXPECT_EQ(CpfWageOfRecord(in).cpfWage, m("3400"));
    EXPECT_EQ(CpfWageOfRecord(in).anlvYtd, Money());
}

TEST(PayAdjustments, SalaryByTypePercentAndCurrency)
{
    SalaryAdjustment a;
    a.salaryType = "Y";
    EXPECT_EQ(AdjustSalaryByTypeAndCurrency(m("60000"), a), m("5000"));
    a.salaryType = "M";
    a.percent = 50;
    EXPECT_EQ(AdjustSalaryByTypeAndCurrency(m("3000"), a), m("1500"));
    a.percent = 120;
    EXPECT_EQ(AdjustSalaryByTypeAndCurrency(m("3000"), a), m("3000"));
    a.percent = 33.333;
    EXPECT_EQ(AdjustSalaryByTypeAndCurrency(m("1000.03"), a), m("333.34"));
    a.percent = 100;
    a.multiCurrency = true;
    a.localCurrency = true;
    a.foreignCurrency = "MYR";
    a.exchangeRate = 3.4567;
    EXPECT_EQ(AdjustSalaryByTypeAndCurrency(m("1000"), a), m("3456.70"));
    EXPECT_EQ(DivideByExchangeRate(m("1000"), a), m("1000"));
    a.localCurrency = false;
    EXPECT_EQ(DivideByExchangeRate(m("1000"), a), m("289.29"));
    a.exchangeRate = 0;
    EXPECT_THROW(DivideByExchangeRate(m("1000"), a), InputError);

    EXPECT_EQ(OvertimeLimitForCategory(m("3000"), QString("WORKMEN")), m("4500"));
    EXPECT_EQ(OvertimeLimitForCategory(m("3000"), QString("NOCAP")), m("99999"));
    EXPECT_EQ(OvertimeLimitForCategory(m("3000"), std::nullopt), m("3000"));

    EXPECT_EQ(LevyYearText("202404", "2024"), "2009");
    EXPECT_EQ(LevyYearText("200712", "2024"), "2008");
    EXPECT_EQ(LevyYearText("200506", "2005"), "2005");
    EXPECT_EQ(LevyYearText("200507", "2005"), "2006");
}

TEST(LoanRepayments, AmountByRunCode)
{
    LoanInstalment row;
    row.amount = m("250");
    EXPECT_EQ(LoanRepaymentOf(row, {"B"}), m("250"));   // no adjustment columns
    row.adjustAmt1 = Money();
    row.adjustAmt2 = m("400");
    row.adjustAmt3 = Money();
    struct Case {
        const char* run;
        bool loanCustomer;
        const char* amount;
    } cases[] = {{"E", false, "250"}, {"M", false, "250"}, {"B", false, "400"}, {"S", false, "0"},
                 {"S", true, "250"},  {"C", false, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(LoanRepaymentOf(row, {c.run, c.loanCustomer}), m(c.amount)) << c.run;
    row.adjustAmt1 = m("123.45");
    EXPECT_EQ(LoanRepaymentOf(row, {"E"}), m("123.45"));
    row.adjustAmt2 = Money();
    EXPECT_EQ(LoanRepaymentOf(row, {"B"}), Money());
}

} // namespace
