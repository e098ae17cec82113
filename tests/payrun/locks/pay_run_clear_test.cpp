// Clearing a run's records, on both engines.

#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "payrun/pay_run_clear.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace pay_run_clear_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class LinesWindow : public RunWindow {
public:
    QString caption;
    QStringList lines;
    void setCaption(const QString& c) override { caption = c; }
    void addLine(const QString& line) override { lines << line; }
    void clear() override { lines.clear(); }
};

class PayRunClearTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        createTables({"PAYPARA1", "AUDITDET", "AUDITDTL", "P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD",
                      "P_DTRXND", "P_DTRXNH", "P_DTRXAS", "P_DTRXLV", "YTDEMPL", "CPFTRX", "CYCLE"});
        db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], [LOCK], LOCKPERIOD) VALUES ('2024', 'T', '202403')"));
        db::Query::run(db(), q("INSERT INTO CYCLE (PERIOD, CYCLE) VALUES ('202405', 'E')"));
        for (const char* emp : {"E1", "E2", "E3"})
            record("202405", "E", emp);
        record("202405", "M", "E1");   // another run of the period
        db::Query::run(db(), q("UPDATE P_HTRX SET ISLOCK = :T WHERE EMPCODE = 'E2' AND CYCLE = 'E'"), {{q("T"), true}});
        session_ = std::make_unique<common::Session>();
        session_->Db = &db();
        session_->UserId = q("U1");
        session_->EditCycle = q("E");
        session_->setPeriod(q("202405"));
    }
    void TearDown() override
    {
        session_.reset();
        DbTest::TearDown();
    }

    void record(const char* period, const char* cycle, const char* emp)
    {
        const std::initializer_list<std::pair<QString, db::Value>> p = {{q("P"), q(period)}, {q("C"), q(cycle)}, {q("E"), q(emp)}};
        db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ISLOCK) VALUES (:P, :C, :E, :F)"),
                       {{q("P"), q(period)}, {q("C"), q(cycle)}, {q("E"), q(emp)}, {q("F"), false}});
        for (const char* table : {"P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD", "P_DTRXND", "P_DTRXNH", "P_DTRXAS",
                                  "P_DTRXLV", "YTDEMPL"})
            db::Query::run(db(), q("INSERT INTO %1 (PERIOD, CYCLE, EMPCODE) VALUES (:P, :C, :E)").arg(q(table)), p);
        db::Query::run(db(), q("INSERT INTO CPFTRX (PPERIOD, EMPCODE, PERIOD) VALUES (:P, :E, '202404')"),
                       {{q("P"), q(period)}, {q("E"), q(emp)}});
    }
    // Rows of every pay table per employee and run: "E1E:11".
    QStringList rowsPerRecord()
    {
        QStringList out;
        for (const char* emp : {"E1", "E2", "E3"})
            for (const char* cycle : {"E", "M"}) {
                qint64 n = 0;
                for (const char* table : {"P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD", "P_DTRXND",
                                          "P_DTRXNH", "P_DTRXAS", "P_DTRXLV", "YTDEMPL"})
                    if (db().tableExists(q(table)))
                        n += db::Query::scalar(db(), q("SELECT COUNT(*) FROM %1 WHERE PERIOD='202405' AND CYCLE=:C AND EMPCODE=:E")
                                                     .arg(q(table)),
                                           {{q("C"), q(cycle)}, {q("E"), q(emp)}})
                             .asInt();
                if (cycle == QLatin1String("E"))
                    n += db::Query::scalar(db(), q("SELECT COUNT(*) FROM CPFTRX WHERE PPERIOD='202405' AND EMPCODE=:E"),
                                           {{q("E"), q(emp)}})
                             .asInt();
                out << q(emp) + q(cycle) + q(":") + QString::number(n);
            }
        return out;
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<common::Session> session_;
};

TEST_P(PayRunClearTest, LockedRecordStaysAndKeepsTheRunsCycleRow)
{
    PayRunClearing clearing(prompt_);
    LinesWindow window;
    clearing.ClearRun(RunLogonOf(*session_), q("202405"), q("E"), {q("E1"), q("E2"), q("E3"), q("E9")}, window);
    EXPECT_EQ(window.caption, q("Process End Month"));
    EXPECT_EQ(window.lines, (QStringList{q("Employee Code [E1 ] - Clear record "), q("Employee Code [E2 ] - Record locked. "),
                                         q("Employee Code [E3 ] - Clear record "), q("- COMPLETED - ")}));
    EXPECT_EQ(rowsPerRecord(), (QStringList{q("E1E:0"), q("E1M:10"), q("E2E:11"), q("E2M:0"), q("E3E:0"), q("E3M:0")}));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM CYCLE")).asInt(), 1);
    db::Query a(db(), q("SELECT OPERATION, EMPCODE, PERIOD, CYCLE, USERID FROM AUDITDET ORDER BY TRNNO"));
    QStringList audit;
    for (a.open(); !a.eof(); a.next())
        audit << a.text(q("OPERATION")) + q(" ") + a.text(q("EMPCODE")) + q(" ") + a.text(q("PERIOD")) + a.text(q("CYCLE"))
                     + q(" ") + a.text(q("USERID"));
    EXPECT_EQ(audit, (QStringList{q("Pay record deleted E1 202405E U1"), q("Pay record deleted E3 202405E U1")}));
    EXPECT_TRUE(prompt_.shown().isEmpty());

    // Unlocked, the last record goes and the run's CYCLE row with it.
    db::Query::run(db(), q("UPDATE P_HTRX SET ISLOCK = :F"), {{q("F"), false}});
    clearing.ClearRun(RunLogonOf(*session_), q("202405"), q("E"), {q("E2")}, window);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM CYCLE")).asInt(), 0);
    EXPECT_EQ(rowsPerRecord().at(2), q("E2E:0"));
}

TEST_P(PayRunClearTest, PeriodLockKeepsEveryRecord)
{
    db::Query::run(db(), q("UPDATE PAYPARA1 SET LOCKPERIOD = '202405'"));
    session_->setPeriod(q("202405"));
    PayRunClearing clearing(prompt_);
    LinesWindow window;
    clearing.ClearRun(RunLogonOf(*session_), q("202405"), q("M"), {q("E1")}, window);
    EXPECT_EQ(window.caption, q("Process Mid Month "));
    EXPECT_EQ(window.lines, (QStringList{q("Employee Code [E1 ] - Record locked. "), q("- COMPLETED - ")}));
    EXPECT_EQ(rowsPerRecord().at(1), q("E1M:10"));
}

TEST_P(PayRunClearTest, FailedStepRollsTheEmployeeBackAndNamesTheStep)
{
    db().execScript(q("DROP TABLE P_DTRXSF"));
    PayRunClearing clearing(prompt_);
    LinesWindow window;
    clearing.ClearRun(RunLogonOf(*session_), q("202405"), q("E"), {q("E1"), q("E3")}, window);
    ASSERT_EQ(prompt_.shown().size(), 2);
    for (const auto& shown : prompt_.shown())
        EXPECT_TRUE(shown.text.endsWith(q(" Line :3018"))) << shown.text.toStdString();
    // Both employees keep every row (the shift table is gone).
    EXPECT_EQ(rowsPerRecord().at(0), q("E1E:11"));   // with the CPF rows of its mid-month run
    EXPECT_EQ(rowsPerRecord().at(4), q("E3E:10"));
    EXPECT_EQ(window.lines.last(), q("- COMPLETED - "));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM CYCLE")).asInt(), 1);
}

// Cycle "C" holds the claim runs' records and the CPF adjustment run's,
// marked: clearing the claim run takes the claim records only, and the run's
// CYCLE row stays with the adjustment records.
TEST_P(PayRunClearTest, ClaimRunKeepsTheCpfAdjustmentRecords)
{
    db::Query::run(db(), q("INSERT INTO CYCLE (PERIOD, CYCLE) VALUES ('202405', 'C')"));
    record("202405", "C", "E1");   // a claim record
    record("202405", "C", "E3");   // the adjustment run's record
    db::Query::run(db(), q("UPDATE P_HTRX SET CPFADJ=:T WHERE CYCLE='C' AND EMPCODE='E3'"), {{q("T"), true}});
    db::Query::run(db(), q("UPDATE YTDEMPL SET CPFADJ=:T WHERE CYCLE='C' AND EMPCODE='E3'"), {{q("T"), true}});
    const auto rowsOf = [&](const char* emp, const char* cycle = "C") {
        qint64 n = 0;
        for (const char* table : {"P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD", "P_DTRXND", "P_DTRXNH", "P_DTRXAS",
                                  "P_DTRXLV", "YTDEMPL"})
            n += db::Query::scalar(db(), q("SELECT COUNT(*) FROM %1 WHERE PERIOD='202405' AND CYCLE=:C AND EMPCODE=:E").arg(q(table)),
                                   {{q("C"), q(cycle)}, {q("E"), q(emp)}})
                     .asInt();
        return n;
    };
    ASSERT_EQ(rowsOf("E1"), 10);
    ASSERT_EQ(rowsOf("E3"), 10);

    PayRunClearing clearing(prompt_);
    LinesWindow window;
    clearing.ClearRun(RunLogonOf(*session_), q("202405"), q("C"), {q("E1"), q("E3")}, window);
    EXPECT_EQ(window.caption, q("Process Claim Run "));
    EXPECT_EQ(window.lines, (QStringList{q("Employee Code [E1 ] - Clear record "), q("- COMPLETED - ")}));
    EXPECT_EQ(rowsOf("E1"), 0);
    EXPECT_EQ(rowsOf("E3"), 10);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM CYCLE WHERE CYCLE='C'")).asInt(), 1);
    // The end-of-month record of the period is no business of the claim run.
    EXPECT_EQ(rowsOf("E1", "E"), 10);
}

TEST(PayRunClear, Captions)
{
    const std::pair<const char*, const char*> cases[] = {
        {"M", "Process Mid Month "}, {"E", "Process End Month"}, {"B", "Process Bonus"}, {"S", "Process Special Run "},
        {"C", "Process Claim Run "}, {"D", "Process Claim Run "}, {"3", "Process Weekly Run 3"}};
    for (const auto& [code, caption] : cases)
        EXPECT_EQ(ClearRunCaption(q(code)), q(caption));
}

VELTO_DB_TEST_SUITE(PayRunClearTest);

} // namespace pay_run_clear_test
