// Item totals, gross and nett wage under the three gross rules, and the
// payment split of the nett wage.

#include "payengine/pay_assembly.h"
#include "payengine/pay_totals.h"
#include "payengine/payment_split.h"
#include "platform/error.h"

#include "pay_item_test_support.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payengine;
using namespace velto::payengine::testing;

namespace {

PayCodeTable codeTable()
{
    PayCodeTable t;
    const auto add = [&](const char* code, const char* isGross, qint64 isTax = 1, const char* isAbsent = "") {
        PayCodeFlags f;
        f.isGross = QString::fromLatin1(isGross);
        f.isTax = isTax;
        f.isAbsent = QString::fromLatin1(isAbsent);
        t.add(QString::fromLatin1(code), f);
    };
    add("TRANS", "");
    add("BONUS", "A");
    add("@$ADJ", "", 0);     // adjustment the company does not tax
    add("$NPL", "A");
    add("LOAN", "D");
    add("EXCL", "A", 1, "X"); // left out of every total
    return t;
}

QList<PayItem> items()
{
    return {{"TRANS", 0, m("200")},  {"BONUS", 0, m("1000")}, {"@$ADJ", 0, m("50")}, {"$NPL", 0, m("-100")},
            {"LOAN", -99, m("-300")}, {"EXCL", 0, m("999")},  {"ZZZ", 0, m("10")},   {"", 0, Money()}};
}

HeaderWageParts header()
{
    HeaderWageParts h;
    h.basic = m("3000");
    h.otAmount = m("150.25");
    h.cpfEmployee = m("-620");
    return h;
}

TEST(PayTotals, GrossAndNettUnderEachGrossRule)
{
    struct Case {
        const char* rule;
        const char* allowance;
        const char* deduction;
        const char* gross;
        const char* nett;
        int messages;
    } cases[] = {
        // blank: gross = basic + positive items less the untaxed adjustment,
        // with no-pay items; the untaxed adjustment is still paid
        {"", "260", "-400", "4260.25", "3390.25", 1},
        // "G": items flagged A (any sign) and positive unflagged items
        {"G", "260", "-400", "4300.25", "3390.25", 1},
        // other rule: A items add, D items deduct; unflagged codes logged
        {"X", "-100", "-300", "4050.25", "3130.25", 3},
    };
    const PayCodeTable codes = codeTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        RecordingLog log;
        const QString rule = QString::fromLatin1(c.rule);
        const PayItemTotals t = SumPayItemTotals(items(), codes, rule, "E1", "202404", log);
        EXPECT_EQ(t.bonusItemsTotal, m("1000"));
        EXPECT_EQ(t.positiveItemsTotal, m("1260"));
        EXPECT_EQ(t.negativeItemsTotal, m("-400"));
        EXPECT_EQ(t.grossAdjustment, m("-150"));
        const AssembledTotals a = AssembleTotals(t, header(), rule);
        EXPECT_EQ(a.totalAllowance, m(c.allowance));
        EXPECT_EQ(a.totalDeduction, m(c.deduction));
        EXPECT_EQ(a.grossWage, m(c.gross));
        EXPECT_EQ(a.nettWage, m(c.nett));
        EXPECT_EQ(log.messages.size(), c.messages) << log.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log.messages.contains("Period : 202404Employee#E1 Undefined Allowance/Deduction : ZZZ !"));
    }
}

TEST(PayTotals, UndefinedGrossFlagMessageAndBlankCodeFailure)
{
    RecordingLog log;
    SumPayItemTotals({{"TRANS", 0, m("1")}}, codeTable(), "X", "E7", "202404", log);
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages.first(), "Employee# E7 Allowance/Deduction TRANS Undefined Tax GrossWage!");

    try {
        SumPayItemTotals({{"TRANS", 0, m("1")}, {"", 0, m("0.01")}}, codeTable(), "", "E7", "202404", log);
        FAIL() << "a blank code with an amount must stop the employee";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), "Employee# E7 Invalid blank Allowance code !");
    }
}

TEST(PayTotals, NegativeMarksThatLowerTheGross)
{
    RecordingLog log;
    const PayItemTotals t = SumPayItemTotals(
        {{"ABSENT", 0, m("-10.10")}, {"XABS", 0, m("-20.20")}, {"XNPL1", 0, m("-30.30")}, {"$ANY", 0, m("-1.01")},
         {"CANTEEN", 0, m("-40.40")}, {"@$ADJ", 0, m("-5")}, {"bonus2", 0, m("7.77")}},
        PayCodeTable(), "", "E1", "202404", log);
    // characters 2 to 4 "ABS" or "NPL", or a leading "$"
    EXPECT_EQ(t.grossAdjustment, m("-51.51"));
    EXPECT_EQ(t.negativeItemsTotal, m("-107.01"));
    EXPECT_EQ(t.bonusItemsTotal, m("7.77"));
    EXPECT_EQ(log.messages.size(), 7);
}

QList<BankAccountRow> accounts(std::initializer_list<std::tuple<const char*, const char*, const char*>> rows)
{
    QList<BankAccountRow> r;
    for (const auto& [id, percent, amount] : rows)
        r.append({QString::fromLatin1(id), m(percent), m(amount)});
    return r;
}

TEST(PaymentSplit, PaymentModeFromTheAccountKinds)
{
    struct Case {
        QList<BankAccountRow> rows;
        const char* mode;
    } cases[] = {
        {{}, "BANK"},
        {accounts({{"TT", "100", "0"}}), "TT"},
        {accounts({{"TT", "50", "0"}, {"CASH", "50", "0"}}), "TT"},
        {accounts({{"CASH", "100", "0"}}), "CASH"},
        {accounts({{"CASH", "40", "0"}, {"DBS", "60", "0"}}), "BANK"},
        {accounts({{"CHEQ", "100", "0"}}), "CHEQ"},
        {accounts({{"CHEQ", "50", "0"}, {"TT", "50", "0"}}), "CHEQ"},
        {accounts({{"CHEQ", "50", "0"}, {"CASH", "50", "0"}}), "BANK"},
        {accounts({{"OCBC", "100", "0"}}), "BANK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPaymentMode(c.rows), QString::fromLatin1(c.mode));
}

TEST(PaymentSplit, BankPercentageNotices)
{
    const QString e3000 = "ERROR 3000. Employee #E1 Bank Percentage must be 100%";
    const QString e3001 = "ERROR 3001. Employee #E1 Bank Percentage must be 100%";
    EXPECT_EQ(CheckBankPercentages("E1", accounts({{"DBS", "60", "0"}, {"OCBC", "40", "0"}})), std::nullopt);
    EXPECT_EQ(CheckBankPercentages("E1", accounts({{"DBS", "60", "0"}})), e3000);
    EXPECT_EQ(CheckBankPercentages("E1", {}), e3001);
    EXPECT_EQ(CheckBankPercentages("E1", accounts({{"DBS", "0", "500"}})), std::nullopt);
    EXPECT_EQ(CheckBankPercentages("E1", accounts({{"DBS", "0", "500"}, {"OCBC", "60", "0"}})), e3001);
    EXPECT_EQ(CheckBankPercentages("E1", accounts({{"DBS", "0", "500"}, {"OCBC", "100", "0"}})), std::nullopt);
    // percentages are compared exactly
    EXPECT_EQ(CheckBankPercentages("E1", accounts({{"DBS", "33.3333", "0"}, {"OCBC", "66.6666", "0"}})), e3000);
}

TEST(PaymentSplit, NettSplitByStoredModeAndAccounts)
{
    struct Case {
        const char* name;
        std::optional<int> stored;
        const char* accountsMode;
        const char* bank;
        const char* cheque;
        const char* cash;
        int mode;
        const char* outBank;
        const char* outCheque;
        const char* outCash;
    } cases[] = {
        {"undecided, cash account", std::nullopt, "CASH", "0", "0", "0", 2, "0", "0", "1500.55"},
        {"undecided, TT account", std::nullopt, "TT", "0", "0", "0", 5, "1500.55", "0", "0"},
        {"undecided, bank", std::nullopt, "BANK", "1", "2", "3", 0, "1500.55", "0", "0"},
        {"undecided, cheque", std::nullopt, "CHEQ", "0", "0", "0", 1, "0", "1500.55", "0"},
        {"stored cash ignores accounts", 2, "BANK", "0", "0", "0", 2, "0", "0", "1500.55"},
        {"stored cheque", 1, "BANK", "9", "0", "0", 1, "0", "1500.55", "0"},
        {"stored 5", 5, "CASH", "0", "0", "0", 5, "1500.55", "0", "0"},
        {"entered cash, bank takes the rest", 3, "BANK", "0", "0", "200", 3, "1300.55", "0", "200"},
        {"entered cash, only cash account", 3, "CASH", "0", "0", "200", 3, "0", "0", "1500.55"},
        {"entered cheque, only cheque account", 4, "CHEQ", "0", "100.05", "0", 4, "0", "1500.55", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentSplitInput in;
        in.empCode = "E1";
        in.runCode = "E";
        in.storedMode = c.stored;
        in.nett = m("1500.55");
        in.bank = m(c.bank);
        in.cheque = m(c.cheque);
        in.cash = m(c.cash);
        const PaymentSplit s = SplitNettWage(in, QString::fromLatin1(c.accountsMode));
        EXPECT_EQ(s.mode, c.mode);
        EXPECT_EQ(s.bank, m(c.outBank));
        EXPECT_EQ(s.cheque, m(c.outCheque));
        EXPECT_EQ(s.cash, m(c.outCash));
        EXPECT_EQ(s.bank + s.cheque + s.cash, in.nett);
    }
}

TEST(PaymentSplit, OverridesEnteredAmountsAndMismatch)
{
    PaymentSplitInput in;
    in.empCode = "E9";
    in.runCode = "E";
    in.nett = m("1000");

    // Cash entered above the nett: the bank would go negative, so cash
    // takes the whole nett.
    in.storedMode = 4;
    in.cash = m("1200");
    PaymentSplit s = SplitNettWage(in, "BANK");
    EXPECT_EQ(s.bank, Money());
    EXPECT_EQ(s.cash, m("1000"));

    // Mode 9 keeps what the user entered even when it does not add up.
    in.storedMode = 9;
    in.bank = m("10");
    in.cheque = m("20");
    in.cash = m("30");
    s = SplitNettWage(in, "BANK");
    EXPECT_EQ(s.mode, 9);
    EXPECT_EQ(s.bank, m("10"));
    EXPECT_EQ(s.cheque, m("20"));
    EXPECT_EQ(s.cash, m("30"));

    // Special run paid by cheque; the employee's IS_BNK_OLD "C" wins.
    in.storedMode = 0;
    in.runCode = "S";
    in.specialRunPaymentMode = "CHEQ";
    s = SplitNettWage(in, "BANK");
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.cheque, m("1000"));
    in.isBnkOld = "C";
    s = SplitNettWage(in, "BANK");
    EXPECT_EQ(s.mode, 2);
    EXPECT_EQ(s.cash, m("1000"));
    in.allToBankCustomer = true;
    s = SplitNettWage(in, "CASH");
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.bank, m("1000"));

    // Cheque and cash both entered above the nett: the cheque takes it.
    in.allToBankCustomer = false;
    in.isBnkOld.clear();
    in.runCode = "E";
    in.storedMode = 3;
    in.bank = Money();
    in.cheque = m("700");
    in.cash = m("400");
    s = SplitNettWage(in, "BANK");
    EXPECT_EQ(s.mode, 3);
    EXPECT_EQ(s.bank, Money());
    EXPECT_EQ(s.cheque, m("1000"));
    EXPECT_EQ(s.cash, Money());
}

} // namespace
