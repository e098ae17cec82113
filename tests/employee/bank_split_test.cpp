#include "employee/bank_split.h"

#include <gtest/gtest.h>

using namespace velto::employee;

namespace {

BankSplitRow row(const char* bank, const char* ac, double percent, double amount = 0, const char* branch = "001")
{
    BankSplitRow r;
    r.bankId = bank;
    r.branch = branch;
    r.accountNo = ac;
    r.percent = percent;
    r.amount = amount;
    return r;
}

} // namespace

TEST(BankSplit, ClosingCheck)
{
    struct Case {
        QList<BankSplitRow> rows;
        bool payBank;
        bool close;
        QStringList messages;
    };
    const QList<Case> cases{
        {{row("7171", "111", 70), row("7339", "222", 30)}, true, true, {}},
        {{row("7171", "111", 70), row("7339", "222", 20)}, true, false, {"Percent must be 100% !"}},
        {{row("7171", "111", 100), row("7339", "222", 0, 500)}, true, false,
         {"Sorry,Cannot have Both Percentage and Amount!"}},
        {{row("7171", "111", 0, 500), row("7339", "222", 0)}, true, true, {}},
        {{row("7171", "111", 0)}, true, false,
         {"Invalid bank account!. Please ensure the bank account has the percentage/fixed amount value"}},
        {{row("7171", "111", 50), row("7171", "111", 50)}, true, false, {"Duplicated Account found! : 111"}},
        {{row("7171", "111", 50), row("7339", "111", 50)}, true, true, {}},
        {{}, false, true, {"No Bank record found!"}},
        {{}, true, false, {"Employee must have at least a bank !", "Percent must be 100%!"}},
        {{row("7171", "111", 33.3333), row("7339", "222", 66.6667)}, true, true, {}},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const SplitCheck c = checkSplit(cases[i].rows, cases[i].payBank);
        EXPECT_EQ(c.outcome == SplitCheck::Outcome::Close, cases[i].close) << i;
        EXPECT_EQ(c.messages, cases[i].messages) << i;
    }
    EXPECT_EQ(checkSplit({row("7171", "111", 70), row("7339", "222", 30)}, true).cycles, (QStringList{"A", "B"}));
}

TEST(BankSplit, SaveNotice)
{
    EXPECT_EQ(splitTotalNotice("E1", {row("7171", "1", 60), row("7171", "2", 40)}), "");
    EXPECT_EQ(splitTotalNotice("E1", {row("7171", "1", 60), row("7171", "2", 30)}),
              "ERROR 3000. Employee #E1 Bank Percentage must be 100%");
    EXPECT_EQ(splitTotalNotice("E1", {row("7171", "1", -10)}), "ERROR 3001. Employee #E1 Bank Percentage must be 100%");
    EXPECT_EQ(splitTotalNotice("E1", {row("7171", "1", 0, 100), row("7171", "2", 0, 50)}), "");
}
