// The record's bank allotment rows as the run and the recalculation write
// them, and as clearing the run removes them, on both engines.

#include "recalc_company.h"

#include "common/session/session.h"
#include "payrun/pay_run_clear.h"
#include "payrun/forms/payrun_session_contexts.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;


const char kMismatch[] = "Employee# E1 $ALLOT amount is not tally with Bank allotmant amount!";

class BankAllotmentTest : public RecalcCompanyTest {
protected:
    void SetUp() override
    {
        RecalcCompanyTest::SetUp();
        db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', '$ALLOT', 'Allotment', 'N')"));
        co().addEmployee(co().standardEmployees(4).first());   // E1
    }

    // The employee's bank rows with their allotments; the TRXIDs they got.
    QList<qint64> accounts(std::initializer_list<const char*> allotments)
    {
        QList<qint64> ids;
        int n = 0;
        // The nett pay shared evenly between the accounts.
        const double percent = 100.0 / double(allotments.size());
        for (const char* a : allotments) {
            db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT, ALLOT_AMOUNT) "
                                   "VALUES ('E1', '7171', :AC, :P, :A)"),
                           {{q("AC"), q("00012345") + QString::number(++n)}, {q("P"), percent},
                            {q("A"), Money::parseOrThrow(q(a)).toDouble()}});
            ids << db::Query::scalar(db(), q("SELECT MAX(TRXID) FROM EMP_BNK")).asInt();
        }
        return ids;
    }

    void allotItem(const char* amount)
    {
        db::Query::run(db(), q("DELETE FROM P_DTRXAW WHERE EMPCODE='E1' AND ALLW_DED_CODE='$ALLOT'"));
        if (amount)
            db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                   "VALUES ('202604', 'E', 'E1', '$ALLOT', 0, :A)"),
                           {{q("A"), Money::parseOrThrow(q(amount))}});
    }

    // "TRXID amount" per row, in TRXID order.
    QStringList rows()
    {
        QStringList out;
        db::Query r(db(), q("SELECT TRXID, BANK_AMT FROM BANKTRX WHERE EMPCODE='E1' AND PERIOD='202604' AND CYCLE='E' ORDER BY TRXID"));
        for (r.open(); !r.eof(); r.next())
            out << QString::number(r.integer(q("TRXID"))) + q(" ") + r.money(q("BANK_AMT")).toString(2);
        return out;
    }

    QStringList log() { return column(q("SELECT MSG FROM ERRORLOG ORDER BY RID")); }
};

TEST_P(BankAllotmentTest, RunWritesOneRowPerAccountWhenTheItemMatches)
{
    struct Case {
        const char* item;                          // "$ALLOT" of the record; none: no item
        std::initializer_list<const char*> allotments;
        bool written;
        bool mismatch;
    };
    const Case cases[] = {
        {"-500.00", {"300.00", "200.00"}, true, false},
        {"500.00", {"300.00", "200.00"}, true, false},    // the item's sign does not matter
        {"0.01", {"0.01"}, true, false},
        {"500.00", {"300.00", "150.00"}, false, true},
        {"-500.00", {"300.00", "200.01"}, false, true},  // a cent apart
        {nullptr, {"300.00", "200.00"}, false, false},
    };
    for (const Case& c : cases) {
        const std::string label = c.item ? c.item : "no item";
        db::Query::run(db(), q("DELETE FROM EMP_BNK"));
        db::Query::run(db(), q("DELETE FROM BANKTRX"));
        const QList<qint64> ids = accounts(c.allotments);
        allotItem(c.item);
        const PayRunResult r = run({q("E1")});
        ASSERT_EQ(r.processed, 1) << label << failures(r).toStdString();
        QStringList expected;
        if (c.written) {
            int i = 0;
            for (const char* a : c.allotments)
                expected << QString::number(ids[i++]) + q(" ") + q(a);
        }
        EXPECT_EQ(rows(), expected) << label;
        EXPECT_EQ(log().contains(q(kMismatch)), c.mismatch) << label << log().join(q("|")).toStdString();
        // The item is paid as the record's deduction or allowance.
        EXPECT_EQ(headerValue("E1", "NETT_WAGE"), headerValue("E1", "BANKAMT")) << label;
    }
}

// The rows follow each recalculation of the record: a mismatch takes the
// rows of the last matching computation away, and so does removing the
// item.
TEST_P(BankAllotmentTest, RecalculationKeepsTheRowsInStepWithTheRecord)
{
    const QList<qint64> ids = accounts({"300.00", "200.00"});
    allotItem("-500.00");
    ASSERT_EQ(run({q("E1")}).processed, 1);
    const QStringList written{QString::number(ids[0]) + q(" 300.00"), QString::number(ids[1]) + q(" 200.00")};
    ASSERT_EQ(rows(), written);

    db::Query::run(db(), q("UPDATE EMP_BNK SET ALLOT_AMOUNT=150 WHERE TRXID=:T"), {{q("T"), ids[1]}});
    EXPECT_EQ(recalculate({q("E1")}), QList<bool>{true});
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(log(), QStringList{q(kMismatch)});

    db::Query::run(db(), q("UPDATE EMP_BNK SET ALLOT_AMOUNT=200 WHERE TRXID=:T"), {{q("T"), ids[1]}});
    recalculate({q("E1")});
    EXPECT_EQ(rows(), written);

    allotItem(nullptr);
    recalculate({q("E1")});
    EXPECT_TRUE(rows().isEmpty());
}

// Clearing the run takes the record's allotment rows with it; another
// run's rows stay.
TEST_P(BankAllotmentTest, ClearingTheRunRemovesTheRows)
{
    accounts({"300.00", "200.00"});
    allotItem("-500.00");
    ASSERT_EQ(run({q("E1")}).processed, 1);
    db::Query::run(db(), q("INSERT INTO BANKTRX (EMPCODE, PERIOD, CYCLE, TRXID, BANK_AMT) VALUES ('E1', '202604', 'M', 1, 50)"));
    ASSERT_EQ(rows().size(), 2);
    common::Session s;
    s.Db = &db();
    s.UserId = q("PAYROLL");
    s.setPeriod(q("202604"));
    PayRunClearing clearing(prompt_);
    struct Window : RunWindow {
        void setCaption(const QString&) override {}
        void addLine(const QString&) override {}
        void clear() override {}
    } window;
    clearing.ClearRun(RunLogonOf(s), q("202604"), q("E"), {q("E1")}, window);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(column(q("SELECT EMPCODE, CYCLE, BANK_AMT FROM BANKTRX")), QStringList{q("E1 M 50")});
}

VELTO_DB_TEST_SUITE(BankAllotmentTest);

} // namespace
} // namespace velto::test
