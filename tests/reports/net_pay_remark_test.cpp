// The net pay summary's remark column on both engines: the pay record's
// remark of the remark run, trimmed, with the cheque number of the last
// amount added when that was a numbered cheque; kept in P_HIST3's CMSG and
// printed under "Remarks"; an older company without the column lists no
// remarks until the logon step adds it.

#include "register_fixture.h"

#include "dbupgrade/upgrade_chain.h"
#include "dbupgrade/version_steps.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/bank/net_pay_summary.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* t) { return QString::fromLatin1(t); }

TEST(NetPayRemarkCycle, ByItemAndThePreviousPreviews)
{
    const struct {
        const char* item;
        const char* previous;
        const char* code;
    } cases[] = {
        {"Mid Month", "", "M"},
        {"End Month", "M", "E"},
        {"Mid and End Month", "", "E"},
        {"Special Period", "E", "S"},
        {"Bonus Period ", "E", "B"},
        {"Week1", "", ""},
        {"Week3", "M", "M"},
        {"1st Claim", "S", "S"},
        {"2st Claim", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reports::NetPayRemarkCycle(q(c.item), q(c.previous)), q(c.code)) << c.item << " after " << c.previous;
}

class NetPayRemarkTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        createTables({"MVPTRX"});
        session_.user.userId = q("ADMIN");
        session_.period.editPeriod = q("202003");
        session_.companyHeading = q("VELTO DEMO PTE LTD");
    }
    void pay(const char* emp, const char* bank, const char* cheque, const char* cash, qint64 chequeNo,
             const char* cycle = "E")
    {
        addEmployee(q(emp), q(emp) + q(" NAME"), q("D1"), q("7171"), q(emp) + q("-AC"));
        RegisterPay p;
        p.emp = q(emp);
        p.cycle = q(cycle);
        p.basic = p.nett = "1";
        p.bank = bank;
        p.cheque = cheque;
        p.cash = cash;
        addPay(p);
        db::Query::run(db(), q("UPDATE P_HTRX SET CHEQNO = :N WHERE EMPCODE = :E"), {{"N", Money::fromUnits(chequeNo)}, {"E", q(emp)}});
    }
    void remark(const char* emp, const char* cycle, const char* text, const char* code = "")
    {
        db::Query::run(db(), q("INSERT INTO MVPTRX (EMPCODE, PERIOD, ALLW_DED_CODE, CYCLE, CMSG) VALUES (:E, '202003', :A, :C, :M)"),
                       {{"E", q(emp)}, {"A", q(code)}, {"C", q(cycle)}, {"M", q(text)}});
    }
    reports::NetPaySummaryOptions options(const char* item = "End Month")
    {
        reports::NetPaySummaryOptions o;
        o.period = q("202003");
        o.cycle.itemText = q(item);
        o.group1 = o.group2 = q("NA");
        o.remarkCycle = reports::NetPayRemarkCycle(o.cycle.itemText, QString());
        return o;
    }
    // "EMP_CODE|CMSG" of the user's work rows, as stored.
    QStringList stored()
    {
        QStringList out;
        db::Query r(db(), q("SELECT EMP_CODE, CMSG FROM P_HIST3 WHERE USERID = 'ADMIN' ORDER BY EMP_CODE"));
        for (r.open(); !r.eof(); r.next())
            out << r.text(q("EMP_CODE")) + q("|") + r.text(q("CMSG"));
        return out;
    }

    reports::ReportSession session_;
};

TEST_P(NetPayRemarkTest, TheRecordsRemarkAndTheChequeNumber)
{
    pay("E001", "1000.05", "0", "0", 0);
    remark("E001", "E", "  BONUS ADJUSTED  ");
    pay("E002", "0", "300.00", "0", 123456);
    remark("E002", "E", "PAID BY CHEQUE");
    // A cheque numbered 0 has no number.
    pay("E003", "0", "200.00", "0", 0);
    remark("E003", "E", "X");
    // No remark row: no remark, not even the cheque number.
    pay("E004", "0", "150.00", "0", 777);
    // The cash amount is added after the cheque: the cheque number goes.
    pay("E005", "0", "100.00", "50.00", 555);
    remark("E005", "E", "SPLIT");
    // A remark of another run is not this run's.
    pay("E006", "80.00", "0", "0", 0);
    remark("E006", "M", "MID MONTH NOTE");
    // The record's first remark row is its remark.
    pay("E007", "0", "40.00", "0", 42);
    remark("E007", "E", "FIRST", "A");
    remark("E007", "E", "SECOND", "B");

    ui::CountingProgress progress;
    reports::NetPaySummary s(db(), session_, options(), progress);
    ASSERT_TRUE(s.build());
    const QStringList expected = {q("E001|BONUS ADJUSTED"), q("E002|PAID BY CHEQUE CHEQUE: 123456"), q("E003|X"), q("E004|"),
                                  q("E005|SPLIT"), q("E006|"), q("E007|FIRST CHEQUE: 42")};
    EXPECT_EQ(stored(), expected);
    const QList<reports::NetPayLine> lines = s.lines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1].remark, q("PAID BY CHEQUE CHEQUE: 123456"));
    EXPECT_EQ(lines[1].cheque, mm("300.00"));
    EXPECT_EQ(lines[4].cheque, mm("100.00"));
    EXPECT_EQ(lines[4].cash, mm("50.00"));
    EXPECT_EQ(lines[4].total(), mm("150.00"));
    const report::Document doc = report::layout(s.prepare());
    EXPECT_EQ(doc.textsOf(q("REMARK")), (QStringList{q("BONUS ADJUSTED"), q("PAID BY CHEQUE CHEQUE: 123456"), q("X"), QString(),
                                                    q("SPLIT"), QString(), q("FIRST CHEQUE: 42")}));
    EXPECT_EQ(doc.textsOf(q("summaryTOTAL")), QStringList{q("1920.05")});
}

TEST_P(NetPayRemarkTest, TheRemarkRunOfTheItem)
{
    pay("E001", "500.00", "0", "0", 0, "M");
    remark("E001", "M", "MID");
    remark("E001", "E", "END");
    pay("E002", "600.00", "0", "0", 0, "E");
    remark("E002", "E", "END ONLY");
    const struct {
        const char* item;
        QStringList rows;
    } cases[] = {
        {"Mid Month", {q("E001|MID")}},
        {"End Month", {q("E002|END ONLY")}},
        // Both runs are listed; the remark is the end of month's.
        {"Mid and End Month", {q("E001|END"), q("E002|END ONLY")}},
    };
    for (const auto& c : cases) {
        ui::CountingProgress progress;
        reports::NetPaySummary s(db(), session_, options(c.item), progress);
        ASSERT_TRUE(s.build());
        EXPECT_EQ(stored(), c.rows) << c.item;
    }
    // A week item keeps the remark run it is given (the previous preview's).
    reports::NetPaySummaryOptions week = options("Week1");
    EXPECT_TRUE(week.remarkCycle.isEmpty());
    week.cycle.itemText = q("Mid Month");
    week.remarkCycle = reports::NetPayRemarkCycle(q("Week1"), q("E"));
    ui::CountingProgress progress;
    reports::NetPaySummary s(db(), session_, week, progress);
    ASSERT_TRUE(s.build());
    EXPECT_EQ(stored(), QStringList{q("E001|END")});
}

TEST_P(NetPayRemarkTest, AnOlderCompanyListsRemarksOnceTheLogonStepAddsTheColumn)
{
    // P_HIST3 as an older company has it: no CMSG.
    const db::TableDef& def = db::Catalogue::instance().get(q("P_HIST3"));
    QList<db::ColumnDef> cols;
    for (const db::ColumnDef& c : def.columns())
        if (c.name != QLatin1String("CMSG"))
            cols << c;
    db().dropTable(q("P_HIST3"));
    db().createTable(db::TableDef(def.name(), cols, def.indexes()));
    ASSERT_FALSE(db().columnExists(q("P_HIST3"), q("CMSG")));
    pay("E002", "0", "300.00", "0", 123456);
    remark("E002", "E", "PAID BY CHEQUE");

    auto run = [&] {
        ui::CountingProgress progress;
        reports::NetPaySummary s(db(), session_, options(), progress);
        EXPECT_TRUE(s.build());
        const QList<reports::NetPayLine> lines = s.lines();
        EXPECT_EQ(lines.size(), 1);
        return lines.isEmpty() ? reports::NetPayLine{} : lines.first();
    };
    const reports::NetPayLine before = run();
    EXPECT_EQ(before.cheque, mm("300.00"));
    EXPECT_TRUE(before.remark.isEmpty());

    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    dbupgrade::UpgradeContext ctx{db(), prompt, progress};
    EXPECT_TRUE(dbupgrade::ReportWorkTables(ctx));
    EXPECT_TRUE(db().columnExists(q("P_HIST3"), q("CMSG")));
    EXPECT_EQ(run().remark, q("PAID BY CHEQUE CHEQUE: 123456"));
}

VELTO_DB_TEST_SUITE(NetPayRemarkTest);

} // namespace
} // namespace velto::test
