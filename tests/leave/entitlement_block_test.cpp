// The recalculation of many employees a block at a time against the same
// employees recalculated one by one: every EMPENT, EMP_LVTX and EMPLIEU row
// the same, on a company with carried balances, service bands, a mid-year
// hire, a leaver, lieu days, a parent's child-care codes, and more employees
// than one block holds.

#include "support/qt_print.h"
#include "common/sql/run_step.h"
#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_rows.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "payrules/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"
#include "support/money_literal.h"

using namespace velto;
using namespace velto::leave;
using velto::db::Query;
using velto::test::money;

namespace {

class EntitlementBlocks : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        leave::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        dbupgrade::registerTables();
        payrules::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "CODE", "CUSTOM", "LEAVESET", "LEAVESET_FIN", "EMPENT", "EMP_LVTX",
                      "WKEMPTX", "EMPLIEU", "ALLOCATE", "ALLOCATE_OLD", "LEAV_TRX", "EMPLEAVE", "P_HIST1", "FAMILY",
                      "LVMATRIX", "LV_HIST", "FCL_SCHEME"});
        Query::run(db(), "INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, METHOD_C_A, CUT_OFF_DATE, "
                         "LEAVE_ENTITLEMENT, PRORATE_METHOD, CURRENT_METHOD, CATEGORY, SCHEME) "
                         "VALUES ('2024', :S, :E, '', 0, 'A', 'F', 'F', 'L', '')",
                   {{"S", QDate(2024, 1, 1)}, {"E", QDate(2024, 12, 31)}});
        Query::run(db(), "INSERT INTO CODE (CODE, CATEGORY, [DESC], [DAY], LEAVE_IND, N2CLAIM) VALUES "
                         "('ANNU', 'LEA', 'Annual', 0, '1', ''), ('SICK', 'LEA', 'Sick', 14, '', ''), "
                         "('HOSP', 'LEA', 'Hospital', 60, '', ''), ('STUDY', 'LEA', 'Study', 3, '', 'S1'), "
                         "('ECHILD', 'LEA', 'Extended child care', NULL, '', ''), "
                         "('EXTCHILD', 'LEA', 'Child care', NULL, '', ''), ('S1', 'LSC', 'Scheme 1', NULL, '', '')");
        // Service bands: 14 days under two years, 18 to five, 21 after.
        Query::run(db(), "INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, BF, LEAVE_CODE) VALUES "
                         "('S1', 0, 2, 14, 50, ''), ('S1', 2, 5, 18, 50, ''), ('S1', 5, 99, 21, 50, '')");
        employee("A1", QDate(2016, 3, 5));                      // the top band all year
        employee("A2", QDate(2022, 7, 20));                     // two years' service in July
        employee("A3", QDate(2024, 4, 15));                     // hired in the year
        employee("A4", QDate(2019, 2, 1), QDate(2024, 9, 30));  // leaves in September
        employee("A5", QDate(2018, 6, 11));                     // carries a balance into the year
        employee("A6", QDate(2020, 1, 6));                      // has lieu days
        employee("A7", QDate(2017, 8, 1));                      // a parent
        Query::run(db(), "INSERT INTO FAMILY (EMP_CODE, NAME, RELATIONSHIP, BIRTH_DATE, CITIZENSHIP) "
                         "VALUES ('A7', 'Child', 'SON', :B, 'SG')",
                   {{"B", QDate(2021, 5, 3)}});
        ctx.db = &db();
        ctx.user.userId = "HR1";
        ctx.period.editPeriod = "202406";
        ctx.period.periodYear = "2024";
    }

    void employee(const QString& empNo, QDate hired, QDate terminated = {})
    {
        Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, MARITAL_STATUS, LEAVE_SCHEME, HIRED_DATE, "
                         "TERMINATION_DATE, DAY_WORK_PERWEEK) VALUES (:E, :N, 'F', 'M', 'S1', :H, :T, 5.5)",
                   {{"E", empNo}, {"N", QStringLiteral("Name ") + empNo}, {"H", hired}, {"T", terminated}});
        Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'HR1')", {{"E", empNo}});
        employees << empNo;
    }

    // The rows a recalculation reads and writes, as they stand before it.
    void seedRows()
    {
        for (const char* t : {"EMPENT", "EMP_LVTX", "EMPLIEU"})
            Query::run(db(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // A5: last year's row and this year's, its balance brought forward
        // and two months of it taken; some months stored already.
        Query::run(db(), "INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AENTITLE, AVAIL) "
                         "VALUES ('A5', '2023', 'ANNU', 18, 2, 0, 0, 0), ('A5', '2024', 'ANNU', 18, 6.5, 1, 0, 0)");
        for (int m = 1; m <= 6; ++m)
            Query::run(db(), "INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXTAKE, "
                             "TXENTITLE, TXBALANCE, TXBF) VALUES ('2024', 'A5', 'ANNU', '2024', :M, 0, :T, 0, 0, 6.5)",
                       {{"M", QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))}, {"T", money(m == 3 ? "2" : "0")}});
        // A6: lieu days of the year, approved (Y, A) or not, and last year's.
        const auto lieu = [&](QDate d, const char* days, const char* approval) {
            Query::run(db(), "INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, LVHOUR, APPROVAL) "
                             "VALUES ('A6', 'ANNU', :D, :L, 0, :A)",
                       {{"D", d}, {"L", money(days)}, {"A", QString::fromLatin1(approval)}});
        };
        lieu(QDate(2024, 2, 10), "1", "Y");
        lieu(QDate(2024, 5, 4), "0.5", "A");
        lieu(QDate(2024, 7, 6), "1", "N");
        lieu(QDate(2023, 11, 18), "1", "Y");
    }

    // Every row of the tables, in key order, as text.
    QStringList rows()
    {
        QStringList out;
        const auto dump = [&](const QString& sql) {
            Query q(db(), sql);
            for (q.open(); !q.eof(); q.next()) {
                QStringList values;
                for (int i = 0; i < q.columnCount(); ++i)
                    values << q.value(i).asString();
                out << values.join(QLatin1Char('|'));
            }
        };
        dump("SELECT EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AENTITLE, AVAIL, NPL, FORFEIT FROM EMPENT "
             "ORDER BY EMPCODE, FIN_PERIOD, LEAVE_CODE");
        dump("SELECT FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], ENTITLE_DAY, TXTOTAL, TXBF, TXENTITLE, TXTAKE, "
             "TXBALANCE, [DESC], TXADJU, TXENTITLE_1, START_DATE, END_DATE FROM EMP_LVTX "
             "ORDER BY FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH]");
        dump("SELECT EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, APPROVAL FROM EMPLIEU ORDER BY EMP_NO, LEAVE_DATE");
        return out;
    }

    std::unique_ptr<LeaveEntitlementEngine> engine()
    {
        auto e = std::make_unique<LeaveEntitlementEngine>(ctx, prompt, progress);
        e->state.period = ctx.period.editPeriod;
        e->options.period = ctx.period.editPeriod;
        return e;
    }

    // One employee at a time, each its own run step, as the employee
    // master's recomputation does it; returns the rows and the failures.
    std::pair<QStringList, QStringList> oneByOne(bool allStatutory)
    {
        seedRows();
        auto eng = engine();
        common::RunLogList log;
        for (const QString& e : employees)
            common::runStep(db(), log, e, [&] {
                eng->recalculateEmployee("202406", e, "LEAVE_SCHEME", allStatutory);
            });
        QStringList failed;
        for (const auto& f : log.entries())
            failed << f.step + QLatin1Char(' ') + f.message;
        return {rows(), failed};
    }

    std::pair<QStringList, QStringList> inBlocks(bool allStatutory)
    {
        seedRows();
        auto eng = engine();
        eng->recalculateEmployees("202406", employees, "LEAVE_SCHEME", allStatutory);
        QStringList failed;
        for (const auto& f : eng->runLog.entries())
            failed << f.step + QLatin1Char(' ') + f.message;
        return {rows(), failed};
    }

    QString value(const char* sql)
    {
        return Query::scalar(db(), QString::fromLatin1(sql)).asString();
    }

    LeaveContext ctx;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    QStringList employees;
};

TEST_P(EntitlementBlocks, BlocksWriteTheRowsOfOneByOne)
{
    // More employees than a block: the second block starts past the first.
    for (int i = 0; i < kEntitlementBlockSize + 5; ++i)
        employee(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), QDate(2015 + i % 10, 1 + i % 12, 1 + i % 28));
    for (const bool allStatutory : {false, true}) {
        const auto [single, singleFailed] = oneByOne(allStatutory);
        const auto [blocks, blocksFailed] = inBlocks(allStatutory);
        EXPECT_TRUE(singleFailed.isEmpty()) << singleFailed.join(u' ').toStdString();
        EXPECT_TRUE(blocksFailed.isEmpty()) << blocksFailed.join(u' ').toStdString();
        ASSERT_EQ(blocks.size(), single.size()) << allStatutory;
        for (qsizetype i = 0; i < single.size(); ++i)
            ASSERT_EQ(blocks[i], single[i]) << "row " << i << " all statutory " << allStatutory;

        // What the rows say, so that the comparison is of rows that matter.
        EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM EMP_LVTX WHERE LEAVE_CODE = 'ANNU' AND FIN_PERIOD = '2024'")
                      .asInt(),
                  12 * employees.size());
        const auto annual = [&](const char* empNo, const char* column) {
            return Query::scalar(db(), QStringLiteral("SELECT %1 FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = '2024' "
                                                      "AND LEAVE_CODE = 'ANNU'").arg(QLatin1String(column)),
                                 {{"E", QString::fromLatin1(empNo)}})
                .asMoney();
        };
        EXPECT_EQ(annual("A1", "[FULL]"), money("21"));   // over five years' service
        EXPECT_EQ(annual("A2", "[FULL]"), money("18"));   // two years in July
        EXPECT_EQ(annual("A3", "[FULL]"), money("10.5")); // 14 days for nine months
        EXPECT_EQ(annual("A5", "BF"), money("6.5"));
        EXPECT_EQ(annual("A6", "AVAIL"), money("1.5"));  // the approved lieu days of the year
        EXPECT_EQ(Query::scalar(db(), "SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'A5' AND FIN_PERIOD = '2024' "
                                      "AND LEAVE_CODE = 'ANNU' AND [MONTH] = '03'").asMoney(),
                  money("2"));
        EXPECT_EQ(Query::scalar(db(), "SELECT TXBALANCE FROM EMP_LVTX WHERE EMPCODE = 'A6' AND FIN_PERIOD = '2024' "
                                      "AND LEAVE_CODE = 'ANNU' AND [MONTH] = '12'").asMoney(),
                  money("19.5"));
        // The parent's extended child care, written with the statutory codes.
        const db::Value echild = Query::scalar(db(), "SELECT [FULL] FROM EMPENT WHERE EMPCODE = 'A7' AND "
                                                     "FIN_PERIOD = '2024' AND LEAVE_CODE = 'ECHILD'");
        if (allStatutory)
            EXPECT_EQ(echild.asMoney(), money("6"));
        else
            EXPECT_TRUE(echild.isNull());
    }
}

// An employee whose rows the database refuses: the block is done again one
// employee at a time, he alone fails and the others' rows are those of one
// by one.
TEST_P(EntitlementBlocks, AFailingEmployeeFailsAlone)
{
    employee("BAD", QDate(2019, 1, 7));
    employee("C1", QDate(2021, 10, 4));
    if (GetParam() == db::Engine::SQLite)
        Query::run(db(), "CREATE TRIGGER REFUSE_BAD BEFORE INSERT ON EMPENT WHEN NEW.EMPCODE = 'BAD' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    else
        Query::run(db(), "ALTER TABLE EMPENT ADD CONSTRAINT REFUSE_BAD CHECK (EMPCODE <> 'BAD')");
    const auto [single, singleFailed] = oneByOne(false);
    const auto [blocks, blocksFailed] = inBlocks(false);
    // The database's refusal, under the employee's number.
    for (const QStringList& failed : {singleFailed, blocksFailed}) {
        ASSERT_EQ(failed.size(), 1);
        EXPECT_TRUE(failed.first().startsWith(QLatin1String("BAD "))) << failed.first().toStdString();
        EXPECT_TRUE(failed.first().contains(QLatin1String("INSERT INTO EMPENT"))) << failed.first().toStdString();
    }
    EXPECT_EQ(blocks, single);
    EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM EMPENT WHERE EMPCODE = 'C1' AND FIN_PERIOD = '2024'").asInt(), 4);
}

} // namespace

VELTO_DB_TEST_SUITE(EntitlementBlocks);
