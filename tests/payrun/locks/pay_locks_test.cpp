// Period lock and pay-record locks, on both engines.

#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "payrun/pay_locks.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

class PayLocksTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        createTables({"PAYPARA1", "P_HTRX", "AUDITDET", "AUDITDTL", "EMPLOYEE", "EMPSERV"});
        for (const char* year : {"2023", "2024", "2025"})
            db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], [LOCK], LOCKPERIOD) VALUES (:Y, 'T', '202404')"),
                           {{q("Y"), q(year)}});
        session_ = std::make_unique<common::Session>();
        session_->Db = &db();
        session_->UserId = q("U1");
        session_->EditCycle = q("E");
        session_->AuditFlag = q("T");
        session_->setPeriod(q("202405"));
    }
    void TearDown() override
    {
        session_.reset();
        DbTest::TearDown();
    }

    void header(const char* period, const char* cycle, const char* emp, bool locked, const char* dept = "")
    {
        db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ISLOCK, DEPARTMENT) VALUES (:P, :C, :E, :L, :D)"),
                       {{q("P"), q(period)}, {q("C"), q(cycle)}, {q("E"), q(emp)}, {q("L"), locked}, {q("D"), q(dept)}});
    }
    // "PERIOD CYCLE EMPCODE" of the locked headers.
    QStringList lockedHeaders()
    {
        QStringList out;
        db::Query r(db(), q("SELECT PERIOD, CYCLE, EMPCODE FROM P_HTRX WHERE ISLOCK = :T ORDER BY PERIOD, CYCLE, EMPCODE"));
        r.bind(q("T"), true);
        for (r.open(); !r.eof(); r.next())
            out << r.text(q("PERIOD")) + q(" ") + r.text(q("CYCLE")) + q(" ") + r.text(q("EMPCODE"));
        return out;
    }
    // "YEAR LOCK LOCKPERIOD" of every parameter row.
    QStringList yearRows()
    {
        QStringList out;
        db::Query r(db(), q("SELECT [YEAR], [LOCK], LOCKPERIOD FROM PAYPARA1 ORDER BY [YEAR]"));
        for (r.open(); !r.eof(); r.next())
            out << r.text(q("YEAR")) + q(" ") + r.text(q("LOCK")) + q(" ") + r.text(q("LOCKPERIOD"));
        return out;
    }
    QStringList auditRows()
    {
        QStringList out;
        db::Query r(db(), q("SELECT OPERATION, EMPCODE FROM AUDITDET ORDER BY TRNNO"));
        for (r.open(); !r.eof(); r.next())
            out << r.text(q("OPERATION")) + q(" / ") + r.text(q("EMPCODE"));
        db::Query d(db(), q("SELECT FIELD, OLD_VALUE, NEW_VALUE FROM AUDITDTL ORDER BY TRNNO, ID"));
        for (d.open(); !d.eof(); d.next())
            out << d.text(q("FIELD")) + q(" ") + d.text(q("OLD_VALUE")) + q(">") + d.text(q("NEW_VALUE"));
        return out;
    }

    common::Session& session() { return *session_; }
    std::unique_ptr<common::Session> session_;
};

TEST_P(PayLocksTest, LockingAPeriodStampsThatPeriodOnlyAndWritesEveryYearRow)
{
    for (const char* emp : {"E1", "E2"}) {
        header("202404", "E", emp, false);
        header("202405", "M", emp, false);
        header("202405", "E", emp, false);
        header("202406", "E", emp, false);
    }
    header("202403", "E", "E1", true);

    EXPECT_EQ(ReadPeriodLock(session().TableCoSetup()), (PeriodLock{q("T"), q("202404")}));
    SavePeriodLock(session().database(), session().TableCoSetup(), {q("T"), q("202405")});

    // 202404 stays unstamped although the period lock now covers it.
    EXPECT_EQ(lockedHeaders(), (QStringList{q("202403 E E1"), q("202405 E E1"), q("202405 E E2"), q("202405 M E1"),
                                            q("202405 M E2")}));
    EXPECT_EQ(yearRows(), (QStringList{q("2023 T 202405"), q("2024 T 202405"), q("2025 T 202405")}));
    EXPECT_EQ(ReadPeriodLock(session().TableCoSetup()), (PeriodLock{q("T"), q("202405")}));
    EXPECT_TRUE(auditRows().isEmpty());   // saving alone writes no audit

    // Unlocking with 202405 shown frees the headers of 202405 only.
    SavePeriodLock(session().database(), session().TableCoSetup(), {q("F"), q("202405")});
    EXPECT_EQ(lockedHeaders(), QStringList{q("202403 E E1")});
    EXPECT_EQ(yearRows(), (QStringList{q("2023 F 202405"), q("2024 F 202405"), q("2025 F 202405")}));
}

TEST_P(PayLocksTest, BlankLockPeriodIsRefusedBeforeAnythingIsWritten)
{
    header("202405", "E", "E1", false);
    for (const char* blank : {"", "   "}) {
        try {
            SavePeriodLock(session().database(), session().TableCoSetup(), {q("T"), q(blank)});
            FAIL() << "accepted '" << blank << "'";
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), q("Invalid blank Lock Period!"));
        }
    }
    EXPECT_TRUE(lockedHeaders().isEmpty());
    EXPECT_EQ(yearRows(), (QStringList{q("2023 T 202404"), q("2024 T 202404"), q("2025 T 202404")}));
    // Off without a period is allowed.
    EXPECT_NO_THROW(CheckPeriodLock({q("F"), QString()}));
}

TEST_P(PayLocksTest, AuditOfTheLockWindowWritesOnlyTheFieldsThatChanged)
{
    AuditPeriodLockChange(session().auditTablesSource(), session().userContext(), session().periodContext(), {q("T"), q("202404")}, {q("T"), q("202404")});
    EXPECT_TRUE(auditRows().isEmpty());

    AuditPeriodLockChange(session().auditTablesSource(), session().userContext(), session().periodContext(), {q("T"), q("202404")}, {q("T"), q("202405")});
    EXPECT_EQ(auditRows(), (QStringList{q("Lock Period Log in / U1"), q("LOCK_PERIOD 202404>202405")}));

    db::Query::run(db(), q("DELETE FROM AUDITDET"));
    db::Query::run(db(), q("DELETE FROM AUDITDTL"));
    AuditPeriodLockChange(session().auditTablesSource(), session().userContext(), session().periodContext(), {q("T"), q("202405")}, {q("F"), q("202406")});
    EXPECT_EQ(auditRows(), (QStringList{q("Lock Period Log in / U1"), q("LOCK_PERIOD 202405>202406"), q("LOCK T>F")}));
}

TEST_P(PayLocksTest, WithoutTheRecordLockColumnOnlyThePeriodLockIsSaved)
{
    db().execScript(q("DROP TABLE P_HTRX"));
    db().execScript(q("CREATE TABLE P_HTRX (PERIOD VARCHAR(6), CYCLE VARCHAR(1), EMPCODE VARCHAR(12))"));
    EXPECT_FALSE(HasRecordLocks(db()));
    SavePeriodLock(session().database(), session().TableCoSetup(), {q("T"), q("202405")});
    EXPECT_EQ(yearRows(), (QStringList{q("2023 T 202405"), q("2024 T 202405"), q("2025 T 202405")}));
}

TEST(PayLocks, LockPeriodChoicesOfTheLoginYear)
{
    const QStringList choices = LockPeriodChoices(q("202405"));
    ASSERT_EQ(choices.size(), 12);
    EXPECT_EQ(choices.first(), q("202401\t202401"));
    EXPECT_EQ(choices.at(8), q("202409\t202409"));
    EXPECT_EQ(choices.last(), q("202412\t202412"));
}

TEST_P(PayLocksTest, RecordLocksOfTheListedEmployees)
{
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E1', 'ZOE'), ('E2', 'ADAM'), ('E3', 'MAY'), "
                           "('E4', 'HIDDEN')"));
    for (const char* emp : {"E1", "E2", "E3"})
        db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'U1')"), {{q("E"), q(emp)}});
    db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E4', 'U2')"));
    header("202405", "E", "E1", true, "D1");
    header("202405", "E", "E2", false, "D2");
    header("202405", "E", "E4", true, "D4");    // not the user's to see
    header("202405", "M", "E3", true, "D3");    // another cycle
    header("202404", "E", "E3", true, "D3");    // another period

    const auto list = RecordLockList(session().database(), session().userContext(), session().filterContext(), q("202405"), q("E"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].empNo, q("E2"));
    EXPECT_EQ(list[0].empName, q("ADAM"));
    EXPECT_EQ(list[0].department, q("D2"));
    EXPECT_FALSE(list[0].locked);
    EXPECT_EQ(list[1].empNo, q("E1"));
    EXPECT_TRUE(list[1].locked);
    ASSERT_EQ(RecordLockList(session().database(), session().userContext(), session().filterContext(), q("202405"), q("M")).size(), 1u);
    EXPECT_TRUE(RecordLockList(session().database(), session().userContext(), session().filterContext(), q("202405"), q("M"))[0].locked);

    // E1's tick removed, E2 ticked; E4 outside the list keeps its lock, and
    // a listed employee without a header is passed over.
    SaveRecordLocks(db(), q("202405"), q("E"), {q("E2"), q("E1"), q("E9")}, {q("E2")});
    EXPECT_EQ(lockedHeaders(), (QStringList{q("202404 E E3"), q("202405 E E2"), q("202405 E E4"), q("202405 M E3")}));
    SaveRecordLocks(db(), q("202405"), q("E"), {q("E2"), q("E1")}, {q("E1"), q("E2")});
    EXPECT_EQ(lockedHeaders(), (QStringList{q("202404 E E3"), q("202405 E E1"), q("202405 E E2"), q("202405 E E4"),
                                            q("202405 M E3")}));
}

TEST(PayLocks, RecordLockCycles)
{
    QStringList shown;
    for (const auto& c : RecordLockCycles())
        shown << c.text + q("=") + c.code;
    EXPECT_EQ(shown, (QStringList{q("Mid Month=M"), q("End Month=E"), q("Special Run=S"), q("Bonus Run=B"), q("Week1=1"),
                                  q("Week2=2"), q("Week3=3"), q("Week4=4"), q("Week5=5")}));
}

VELTO_DB_TEST_SUITE(PayLocksTest);

} // namespace
