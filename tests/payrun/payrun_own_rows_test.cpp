// The rows of the run's own period and cycle that the steps of an employee
// keep between their reads (the year-to-date row's payment mode and excess,
// the pay header, the pay items shared by the item and statutory steps):
// never a value that a read through the connection would not give at that
// moment, on both engines, and the run's figures to the cent.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "payengine/pay_header_store.h"
#include "payengine/pay_item_store.h"
#include "payengine/payment_split.h"
#include "payengine/ytd_record.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/cpf_ceiling.h"
#include "statutory/tables.h"
#include "run_options.h"

#include <gtest/gtest.h>

#include <QMap>

#include <functional>
#include <tuple>

namespace velto::test {
namespace {

using namespace payrun;

QString q(const char* text) { return QString::fromLatin1(text); }

class OwnRowsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        db::createMissingTables(db());
    }

    int count(const QString& sql) { return db::Query::scalar(db(), sql).asInt(); }
    db::Value ytd(const char* column, const char* cycle = "E")
    {
        return db::Query::scalar(db(), q("SELECT %1 FROM YTDEMPL WHERE EMPCODE='E1' AND PERIOD='202604' AND CYCLE=:C").arg(q(column)),
                                 {{q("C"), q(cycle)}});
    }
};

// The writes of the year-to-date row that the run makes itself, with the
// amounts of a record that carries an excess employee CPF of 50.00.
payengine::YtdRecordValues ytdValues(const char* excess)
{
    payengine::YtdRecordValues v;
    v.employeeCpf = m("-1600");
    v.employerCpf = m("1360");
    v.cpfTotalWage = m("8500");
    v.cpfOrdinaryWage = m("8500");
    v.grossWage = m("8500");
    v.excessEmployeeCpf = m(excess);
    v.excessEmployerCpf = m(excess);
    return v;
}

// Both stores of the run's year-to-date row see each other's writes
// without reading the row again, and read it again after anybody else's:
// another statement of the connection, a rolled-back savepoint.
TEST_P(OwnRowsTest, YearToDateRowFollowsEveryWriteOfTheConnection)
{
    db::Transaction batch(db());
    payengine::OwnYtdRow own(db());
    payengine::YtdStore ytdStore(db(), &own);
    payengine::PaymentModeStore modes(db(), &own);
    const QString e = q("E1"), p = q("202604"), c = q("E");

    // First pass: no row yet; the mode store appends it, the split's mode
    // and the record follow.
    EXPECT_EQ(modes.modeOfRun(e, p, c), std::nullopt);
    modes.storeMode(e, p, c, 1);
    ytdStore.WriteYtdRecord(e, p, c, ytdValues("50"));
    EXPECT_EQ(modes.modeOfRun(e, p, c), std::optional<int>(1));
    EXPECT_EQ(ytd("EXCESS_EE").asMoney(), m("50"));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM YTDEMPL")), 1);

    // The run's own row now holds the excess: the second pass leaves it.
    ytdStore.WriteYtdRecord(e, p, c, ytdValues("70"));
    EXPECT_EQ(ytd("EXCESS_EE").asMoney(), m("50"));
    EXPECT_EQ(ytd("EMPLOYEECPF").asMoney(), m("-1600"));

    // Another statement clears the excess and changes the mode: the stores
    // see both.
    db::Query::run(db(), q("UPDATE YTDEMPL SET EXCESS_EE=0, GRP_C_SHIFT=2 WHERE EMPCODE='E1'"));
    EXPECT_EQ(modes.modeOfRun(e, p, c), std::optional<int>(2));
    ytdStore.WriteYtdRecord(e, p, c, ytdValues("70"));
    EXPECT_EQ(ytd("EXCESS_EE").asMoney(), m("70"));

    // Another cycle of the period takes the excess, written elsewhere: the
    // run's own row, back to none, is not given one.
    db::Query::run(db(), q("UPDATE YTDEMPL SET EXCESS_EE=0 WHERE EMPCODE='E1'"));
    ytdStore.WriteYtdRecord(e, p, c, ytdValues("0"));
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EXCESS_EE) VALUES ('E1', '202604', 'M', 30)"));
    ytdStore.WriteYtdRecord(e, p, c, ytdValues("90"));
    EXPECT_EQ(ytd("EXCESS_EE").asMoney(), Money());

    // A rolled-back employee: the row it appended is gone, and so is the
    // mode it stored; the same employee again appends it anew.
    db::Query::run(db(), q("DELETE FROM YTDEMPL"));
    {
        db::Transaction employee(db());
        EXPECT_EQ(modes.modeOfRun(e, p, c), std::nullopt);
        modes.storeMode(e, p, c, 3);
        ytdStore.WriteYtdRecord(e, p, c, ytdValues("50"));
        EXPECT_EQ(modes.modeOfRun(e, p, c), std::optional<int>(3));
    }
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM YTDEMPL")), 0);
    EXPECT_EQ(modes.modeOfRun(e, p, c), std::nullopt);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM YTDEMPL WHERE GRP_C_SHIFT IS NULL")), 1);
    ytdStore.WriteYtdRecord(e, p, c, ytdValues("60"));
    EXPECT_EQ(ytd("EXCESS_EE").asMoney(), m("60"));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM YTDEMPL")), 1);
    batch.commit();
}

// The state of the run's row read ahead (sent with the next exchange, on
// PostgreSQL none of its own) is the row's as the table holds it when
// asked; a write to the table since, another key or another transaction
// has it read again.
TEST_P(OwnRowsTest, YearToDateRowReadAheadIsTheTablesRow)
{
    const QString e = q("E1"), p = q("202604"), c = q("E");
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_C_SHIFT, EXCESS_EE) VALUES "
                           "('E1', '202604', 'E', 2, 0), ('E1', '202604', 'M', NULL, 30)"));
    db::Query other(db(), q("SELECT COUNT(*) FROM EMPLOYEE"));
    const auto modeAndExcess = [](const payengine::OwnYtdRow::State& s) {
        return std::make_tuple(s.found, s.mode, s.ownExcess, s.periodExcessRows);
    };
    {
        db::Transaction batch(db());
        payengine::OwnYtdRow own(db());
        other.open();
        other.close();
        // Sent ahead, answered by the exchange of another read.
        own.readAhead(e, p, c);
        const quint64 trips = db().roundTrips();
        other.open();
        other.close();
        EXPECT_EQ(modeAndExcess(own.state(e, p, c)), std::make_tuple(true, std::optional<int>(2), false, 1));
        if (isPg()) {
            EXPECT_EQ(db().roundTrips() - trips, 1u);
        }

        // Written after it was sent: read again.
        payengine::OwnYtdRow later(db());
        later.readAhead(e, p, c);
        db::Query::run(db(), q("UPDATE YTDEMPL SET GRP_C_SHIFT=4, EXCESS_EE=5 WHERE CYCLE='E'"));
        EXPECT_EQ(modeAndExcess(later.state(e, p, c)), std::make_tuple(true, std::optional<int>(4), true, 2));

        // Sent for another employee: his answer is not taken.
        payengine::OwnYtdRow another(db());
        another.readAhead(q("E2"), p, c);
        EXPECT_EQ(modeAndExcess(another.state(e, p, c)), std::make_tuple(true, std::optional<int>(4), true, 2));
        EXPECT_FALSE(another.state(q("E2"), p, c).found);

        // Waited for when no exchange came since.
        payengine::OwnYtdRow waited(db());
        waited.readAhead(e, p, q("M"));
        EXPECT_EQ(modeAndExcess(waited.state(e, p, q("M"))), std::make_tuple(true, std::optional<int>(), true, 2));
        batch.commit();
    }
    // Sent in a transaction that ended: read again in the next.
    payengine::OwnYtdRow own(db());
    {
        db::Transaction batch(db());
        own.readAhead(e, p, c);
        batch.commit();
    }
    db::Query::run(db(), q("UPDATE YTDEMPL SET GRP_C_SHIFT=6 WHERE CYCLE='E'"));
    db::Transaction batch(db());
    EXPECT_EQ(own.state(e, p, c).mode, std::optional<int>(6));
    batch.commit();
}

// The pay record's assembly: a new year-to-date row waits for its values,
// and goes in with them and the payment mode as one insert; a rolled-back
// employee leaves nothing waiting, and his next attempt starts undecided.
TEST_P(OwnRowsTest, NewYearToDateRowOfTheRecordIsOneInsert)
{
    db::Transaction batch(db());
    payengine::OwnYtdRow own(db(), payengine::OwnYtdRow::NewRow::WithValues);
    payengine::YtdStore ytdStore(db(), &own);
    payengine::PaymentModeStore modes(db(), &own);
    const QString e = q("E1"), p = q("202604"), c = q("E");

    {
        db::Transaction employee(db());
        const quint64 before = db().writeSequence();
        EXPECT_EQ(modes.modeOfRun(e, p, c), std::nullopt);
        modes.storeMode(e, p, c, 2);
        EXPECT_EQ(modes.modeOfRun(e, p, c), std::optional<int>(2));
        EXPECT_EQ(db().writeSequence(), before);
        EXPECT_EQ(count(q("SELECT COUNT(*) FROM YTDEMPL")), 0);
        ytdStore.WriteYtdRecord(e, p, c, ytdValues("50"));
        EXPECT_EQ(db().writeSequence(), before + 1);
        employee.commit();
    }
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM YTDEMPL")), 1);
    EXPECT_EQ(ytd("GRP_C_SHIFT").asInt(), 2);
    EXPECT_EQ(ytd("EXCESS_EE").asMoney(), m("50"));
    EXPECT_EQ(ytd("EXCESS_ER").asMoney(), m("50"));
    EXPECT_EQ(ytd("EMPLOYEECPF").asMoney(), m("-1600"));
    EXPECT_EQ(ytd("EMPLOYERCPF").asMoney(), m("1360"));
    EXPECT_EQ(ytd("CPFOWWAGE").asMoney(), m("8500"));
    EXPECT_EQ(ytd("GROSSWAGE").asMoney(), m("8500"));

    // The second pass updates the row once; its own excess stays.
    {
        const quint64 before = db().writeSequence();
        EXPECT_EQ(modes.modeOfRun(e, p, c), std::optional<int>(2));
        modes.storeMode(e, p, c, 2);
        ytdStore.WriteYtdRecord(e, p, c, ytdValues("70"));
        EXPECT_EQ(db().writeSequence(), before + 2);
        EXPECT_EQ(ytd("EXCESS_EE").asMoney(), m("50"));
        EXPECT_EQ(count(q("SELECT COUNT(*) FROM YTDEMPL")), 1);
    }

    // Another employee whose attempt is rolled back after the split, and
    // tried again in the same batch.
    const QString e2 = q("E2");
    {
        db::Transaction employee(db());
        EXPECT_EQ(modes.modeOfRun(e2, p, c), std::nullopt);
        modes.storeMode(e2, p, c, 1);
    }
    {
        db::Transaction employee(db());
        EXPECT_EQ(modes.modeOfRun(e2, p, c), std::nullopt);
        ytdStore.WriteYtdRecord(e2, p, c, ytdValues("0"));
        employee.commit();
    }
    EXPECT_TRUE(db::Query::scalar(db(), q("SELECT GRP_C_SHIFT FROM YTDEMPL WHERE EMPCODE='E2'")).isNull());
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT EMPLOYEECPF FROM YTDEMPL WHERE EMPCODE='E2'")).asMoney(), m("-1600"));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM YTDEMPL")), 2);
    batch.commit();
}

// The header row of the run is read again after any write to P_HTRX, a
// rollback, or for another employee or cycle.
TEST_P(OwnRowsTest, HeaderRowIsReadAgainAfterAWrite)
{
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, PAYDAY) VALUES "
                           "('202604', 'E', 'E1', 8500, 22), ('202604', 'M', 'E1', 4000, 11), ('202604', 'E', 'E2', 3000, 22)"));
    db::Transaction batch(db());
    payengine::RunHeaderRow header(db());
    const auto basic = [&](const char* cycle, const char* emp) {
        const auto& row = header.row(q("202604"), q(cycle), q(emp));
        return row ? payengine::HeaderRecord(*row).money(q("BASIC")).toString(2) : q("none");
    };
    EXPECT_EQ(basic("E", "E1"), q("8500.00"));
    EXPECT_EQ(basic("M", "E1"), q("4000.00"));
    EXPECT_EQ(basic("E", "E2"), q("3000.00"));
    EXPECT_EQ(basic("E", "E3"), q("none"));

    EXPECT_EQ(basic("E", "E1"), q("8500.00"));
    db::Query::run(db(), q("UPDATE P_HTRX SET BASIC=9000.55 WHERE EMPCODE='E1' AND CYCLE='E'"));
    EXPECT_EQ(basic("E", "E1"), q("9000.55"));
    {
        db::Transaction employee(db());
        db::Query::run(db(), q("UPDATE P_HTRX SET BASIC=1 WHERE EMPCODE='E1'"));
        EXPECT_EQ(basic("E", "E1"), q("1.00"));
    }
    EXPECT_EQ(basic("E", "E1"), q("9000.55"));
    db::Query::run(db(), q("DELETE FROM P_HTRX WHERE EMPCODE='E1' AND CYCLE='E'"));
    EXPECT_EQ(basic("E", "E1"), q("none"));
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC) VALUES ('202604', 'E', 'E1', 12.34)"));
    EXPECT_EQ(basic("E", "E1"), q("12.34"));
    batch.commit();
}

// One pay-item store for the item and the statutory steps: each sees the
// rows the other wrote, and both see another statement's write.
TEST_P(OwnRowsTest, SharedItemStoreSeesEveryWriter)
{
    db::Transaction batch(db());
    payengine::PayItemStore shared(db());
    const payengine::RunKey k{q("202604"), q("E"), q("E1")};
    shared.setAmount(k, q("TRANS"), m("200"));
    shared.setAmount(k, q("CDAC"), m("-3"), -9900);
    EXPECT_EQ(shared.amountOf(k, q("CDAC")), std::optional<Money>(m("-3")));
    shared.setAmount(k, q("CDAC"), m("-2"));
    EXPECT_EQ(shared.amountOf(k, q("CDAC")), std::optional<Money>(m("-2")));
    db::Query::run(db(), q("UPDATE P_DTRXAW SET AMOUNT=-1.5 WHERE ALLW_DED_CODE='CDAC'"));
    EXPECT_EQ(shared.amountOf(k, q("CDAC")), std::optional<Money>(m("-1.5")));
    QStringList rows;
    for (const payengine::PayItem& item : shared.items(k))
        rows << item.code + q(" ") + QString::number(item.no) + q(" ") + item.amount.toString(2);
    EXPECT_EQ(rows, (QStringList{q("CDAC -9900 -1.50"), q("TRANS 0 200.00")}));
    batch.commit();
}

// The store leaves out a delete of rows it holds none of: a row another
// statement of the connection added since the store read is still deleted.
TEST_P(OwnRowsTest, ItemStoreDeletesWhatIsThereOnly)
{
    db::Transaction batch(db());
    payengine::PayItemStore store(db());
    const payengine::RunKey k{q("202604"), q("E"), q("E1")};
    store.setAmount(k, q("TRANS"), m("200"), 5);
    ASSERT_EQ(store.items(k).size(), 1);
    store.deleteByNo(k, -998);
    store.deleteCode(k, q("MEAL"));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM P_DTRXAW")), 1);

    db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                           "VALUES ('202604', 'E', 'E1', 'MEAL', -998, 60)"));
    store.deleteByNo(k, -998);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM P_DTRXAW WHERE NO=-998")), 0);
    db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                           "VALUES ('202604', 'E', 'E1', 'MEAL', 3, 60)"));
    store.deleteCode(k, q("MEAL"));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE='MEAL'")), 0);
    // The store's own view after its deletes: the one row it wrote.
    QStringList rows;
    for (const payengine::PayItem& item : store.items(k))
        rows << item.code + q(" ") + QString::number(item.no) + q(" ") + item.amount.toString(2);
    EXPECT_EQ(rows, (QStringList{q("TRANS 5 200.00")}));
    batch.commit();
}

// The year's CPFMAX row that the first pass wrote is edited by the second
// without looking for it; a row removed or rolled back in between is
// appended again.
TEST_P(OwnRowsTest, CpfMaxRowWrittenOnceAndEditedAfter)
{
    const auto row = [&](const char* emp) {
        db::Query r(db(), q("SELECT CPFMAX, OWWAGE, AWWAGE FROM CPFMAX WHERE EMPCODE=:E AND [YEAR]='2026'"));
        r.bind(q("E"), q(emp));
        QStringList out;
        for (r.open(); !r.eof(); r.next())
            out << r.money(q("CPFMAX")).toString(2) + q(" ") + r.money(q("OWWAGE")).toString(2) + q(" ")
                    + r.money(q("AWWAGE")).toString(2);
        return out;
    };
    db::Transaction batch(db());
    statutory::CpfMaxStore store(db());
    store.store(q("E1"), q("2026"), m("6000.01"), m("96000"), m("500"));
    store.store(q("E1"), q("2026"), m("5999.99"), m("96000.02"), std::nullopt);
    EXPECT_EQ(row("E1"), QStringList{q("5999.99 96000.02 500.00")});
    store.store(q("E2"), q("2026"), m("1"), m("2"), m("3"));
    store.store(q("E1"), q("2026"), m("10"), m("20"), m("30"));
    EXPECT_EQ(row("E1"), QStringList{q("10.00 20.00 30.00")});
    EXPECT_EQ(row("E2"), QStringList{q("1.00 2.00 3.00")});

    db::Query::run(db(), q("DELETE FROM CPFMAX WHERE EMPCODE='E1'"));
    store.store(q("E1"), q("2026"), m("11"), m("21"), std::nullopt);
    EXPECT_EQ(row("E1"), QStringList{q("11.00 21.00 0.00")});
    {
        db::Transaction employee(db());
        db::Query::run(db(), q("DELETE FROM CPFMAX WHERE EMPCODE='E3'"));
        store.store(q("E3"), q("2026"), m("7"), m("8"), m("9"));
        EXPECT_EQ(row("E3"), QStringList{q("7.00 8.00 9.00")});
    }
    EXPECT_EQ(row("E3"), QStringList{});
    store.store(q("E3"), q("2026"), m("4"), m("5"), m("6"));
    EXPECT_EQ(row("E3"), QStringList{q("4.00 5.00 6.00")});
    batch.commit();
}

// The wages of the year read with the RID of the year's CPFMAX row: the
// store that follows writes the row the read found, or appends one, unless
// another statement wrote CPFMAX in between.
TEST_P(OwnRowsTest, CpfMaxRowReadWithTheYearsWages)
{
    for (const char* period : {"202601", "202602", "202603"})
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, MSOADD) "
                               "VALUES ('E1', :P, 'E', 8000.05, 100, 50.5, 1)"),
                       {{q("P"), q(period)}});
    const auto cpfMax = [&] {
        db::Query r(db(), q("SELECT CPFMAX, OWWAGE, AWWAGE FROM CPFMAX WHERE EMPCODE='E1' AND [YEAR]='2026'"));
        QStringList out;
        for (r.open(); !r.eof(); r.next())
            out << r.money(q("CPFMAX")).toString(2) + q(" ") + r.money(q("OWWAGE")).toString(2) + q(" ")
                    + r.money(q("AWWAGE")).toString(2);
        return out;
    };
    const auto text = [](const QList<statutory::YtdCpfRow>& rows) {
        QStringList out;
        for (const statutory::YtdCpfRow& r : rows)
            out << r.period + r.cycle + q(" ") + r.ordinaryWage.toString(2) + q(" ") + r.additionalWage.toString(2) + q(" ")
                    + r.actualAwPaid.toString(2) + q(" ") + r.msoAdd.toString(2);
        return out;
    };
    // What another statement does between the read and the store, and the
    // AWWAGE the row keeps (the store leaves it), without and with a row of
    // 9.00 before the read.
    struct Case {
        const char* name;
        const char* sql;
        const char* awWithoutRow;
        const char* awWithRow;
    };
    const std::vector<Case> cases = {
        {"nothing", nullptr, "0.00", "9.00"},
        {"appended elsewhere", "INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX, OWWAGE, AWWAGE) VALUES ('E1', '2026', 1, 1, 1)", "1.00",
         nullptr},
        {"removed elsewhere", "DELETE FROM CPFMAX WHERE EMPCODE='E1'", "0.00", "0.00"},
    };
    for (const bool rowFirst : {false, true}) {
        for (const Case& c : cases) {
            const char* aw = rowFirst ? c.awWithRow : c.awWithoutRow;
            if (!aw)
                continue; // the key is unique
            db::Query::run(db(), q("DELETE FROM CPFMAX"));
            if (rowFirst)
                db::Query::run(db(), q("INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX, OWWAGE, AWWAGE) VALUES ('E1', '2026', 9, 9, 9)"));
            db::Transaction batch(db());
            statutory::CpfMaxStore store(db());
            const QList<statutory::YtdCpfRow> rows = store.loadYtdRows(q("E1"), q("202601"), q("202604"), q("2026"));
            EXPECT_EQ(text(rows), text(statutory::LoadYtdCpfRows(db(), q("E1"), q("202601"), q("202604")))) << c.name;
            EXPECT_EQ(text(rows), (QStringList{q("202601E 8000.05 100.00 50.50 1.00"), q("202602E 8000.05 100.00 50.50 1.00"),
                                               q("202603E 8000.05 100.00 50.50 1.00")}))
                << c.name;
            if (c.sql)
                db::Query::run(db(), q(c.sql));
            store.store(q("E1"), q("2026"), m("6000.01"), m("96000.02"), std::nullopt);
            EXPECT_EQ(cpfMax(), QStringList{q("6000.01 96000.02 ") + q(aw)}) << c.name << " " << rowFirst;
            batch.commit();
        }
    }
}

// An employee without wages in the year yet (a hire, the year's first
// run): the read still finds his CPFMAX row, so the store edits that row,
// or appends one when there is none, without another lookup; another
// statement's write in between is still seen.
TEST_P(OwnRowsTest, CpfMaxRowReadWithoutWagesOfTheYear)
{
    // Wages of another employee and of E1's last year only.
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE) VALUES ('E2', '202601', 'E', 100), "
                           "('E1', '202512', 'E', 200)"));
    const auto cpfMax = [&] {
        db::Query r(db(), q("SELECT CPFMAX, OWWAGE, AWWAGE FROM CPFMAX WHERE EMPCODE='E1' AND [YEAR]='2026'"));
        QStringList out;
        for (r.open(); !r.eof(); r.next())
            out << r.money(q("CPFMAX")).toString(2) + q(" ") + r.money(q("OWWAGE")).toString(2) + q(" ")
                    + r.money(q("AWWAGE")).toString(2);
        return out;
    };
    struct Case {
        const char* name;
        bool rowFirst;
        const char* between;
        const char* after;
    };
    const std::vector<Case> cases = {
        {"no row", false, nullptr, "6000.01 96000.02 0.00"},
        {"a row", true, nullptr, "6000.01 96000.02 9.00"},
        {"appended elsewhere", false,
         "INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX, OWWAGE, AWWAGE) VALUES ('E1', '2026', 1, 1, 1)", "6000.01 96000.02 1.00"},
        {"removed elsewhere", true, "DELETE FROM CPFMAX WHERE EMPCODE='E1'", "6000.01 96000.02 0.00"},
    };
    for (const Case& c : cases) {
        db::Query::run(db(), q("DELETE FROM CPFMAX"));
        if (c.rowFirst)
            db::Query::run(db(), q("INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX, OWWAGE, AWWAGE) VALUES ('E1', '2026', 9, 9, 9)"));
        db::Transaction batch(db());
        statutory::CpfMaxStore store(db());
        EXPECT_TRUE(store.loadYtdRows(q("E1"), q("202601"), q("202604"), q("2026")).isEmpty()) << c.name;
        if (c.between)
            db::Query::run(db(), q(c.between));
        store.store(q("E1"), q("2026"), m("6000.01"), m("96000.02"), std::nullopt);
        EXPECT_EQ(cpfMax(), QStringList{q(c.after)}) << c.name;
        batch.commit();
    }
}

// The updates of a row a caller follows (the editor's recalculation makes
// the rows the computation leaves from them instead of reading them back):
// each store tells what its update set, and the table then holds those
// values; any other write of the table in between, a rolled-back savepoint
// or the transaction's end leaves the caller nothing, so that it reads.
TEST_P(OwnRowsTest, FollowedUpdatesAreWhatTheTableTook)
{
    const QString e = q("E1"), p = q("202604"), c = q("E");
    // The last value each followed update set, against the table's row.
    const auto tableHolds = [&](const std::vector<db::FollowedRowWrites::Columns>& writes, const QString& select) {
        QMap<QString, db::Value> last;
        for (const db::FollowedRowWrites::Columns& columns : writes)
            for (const auto& [column, value] : columns)
                last.insert(column, value);
        db::Query r(db(), select);
        r.open();
        QStringList differ;
        for (auto it = last.cbegin(); it != last.cend(); ++it)
            if (it.value().kind() == db::Value::Kind::Text ? r.value(it.key()).asString() != it.value().asString()
                                                             : r.value(it.key()).asMoney() != it.value().asMoney())
                differ << it.key() + q("=") + r.value(it.key()).asString();
        return differ;
    };
    struct Case {
        const char* name;
        std::function<void(payengine::YtdStore&, statutory::CpfMaxStore&)> between; // after the first update of each row
        bool followed;
    };
    const std::vector<Case> cases = {
        {"nothing else", [](auto&, auto&) {}, true},
        {"another statement", [&](auto&, auto&) {
             db::Query::run(db(), q("UPDATE YTDEMPL SET NPLDAY=2 WHERE EMPCODE='E2'"));
             db::Query::run(db(), q("UPDATE CPFMAX SET BASIC=2 WHERE EMPCODE='E2'"));
         }, false},
        {"another employee", [&](payengine::YtdStore& ytd, statutory::CpfMaxStore& ceiling) {
             ytd.WriteYtdRecord(q("E2"), p, c, ytdValues("0"));
             ceiling.store(q("E2"), q("2026"), m("1"), m("2"), m("3"));
         }, false},
        {"a rolled-back savepoint", [&](auto&, auto&) {
             db::Transaction inner(db());
             db::Query::run(db(), q("UPDATE EMPLOYEE SET EMP_NAME='X' WHERE EMP_NO='E9'"));
         }, false},
    };
    for (const Case& k : cases) {
        db::Query::run(db(), q("DELETE FROM YTDEMPL"));
        db::Query::run(db(), q("DELETE FROM CPFMAX"));
        for (const char* emp : {"E1", "E2"}) {
            db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_C_SHIFT) VALUES (:E, '202604', 'E', 0)"),
                           {{q("E"), q(emp)}});
            db::Query::run(db(), q("INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX, OWWAGE, AWWAGE, BASIC) VALUES (:E, '2026', 9, 9, 9, 9)"),
                           {{q("E"), q(emp)}});
        }
        db::Transaction batch(db());
        payengine::OwnYtdRow own(db());
        payengine::YtdStore ytdStore(db(), &own);
        payengine::PaymentModeStore modes(db(), &own);
        statutory::CpfMaxStore ceiling(db());
        const QString key = payengine::OwnYtdRow::rowKey(e, p, c);
        // As a computation reads the year's wages, with the row's RID, first.
        ceiling.loadYtdRows(e, q("202601"), p, q("2026"));
        own.followed().follow(key);
        ceiling.followed().follow(e);
        modes.storeMode(e, p, c, 1);
        ceiling.store(e, q("2026"), m("6000.01"), m("96000.02"), m("500"));
        k.between(ytdStore, ceiling);
        ytdStore.WriteYtdRecord(e, p, c, ytdValues("50"));
        ceiling.store(e, q("2026"), m("5999.99"), m("96000.03"), std::nullopt);
        const auto* ytdWrites = own.followed().writes(key);
        const auto* cpfMaxWrites = ceiling.followed().writes(e);
        ASSERT_EQ(ytdWrites != nullptr, k.followed) << k.name;
        ASSERT_EQ(cpfMaxWrites != nullptr, k.followed) << k.name;
        if (k.followed) {
            EXPECT_EQ(ytdWrites->size(), 2u) << k.name;
            EXPECT_EQ(cpfMaxWrites->size(), 2u) << k.name;
            // Read: the updates that waited held go first.
            EXPECT_EQ(tableHolds(*ytdWrites, q("SELECT * FROM YTDEMPL WHERE EMPCODE='E1'")), QStringList{}) << k.name;
            EXPECT_EQ(tableHolds(*cpfMaxWrites, q("SELECT * FROM CPFMAX WHERE EMPCODE='E1'")), QStringList{}) << k.name;
            EXPECT_EQ(ytd("GRP_C_SHIFT").asMoney(), m("1")) << k.name;
            EXPECT_EQ(ytd("EMPLOYEECPF").asMoney(), m("-1600")) << k.name;
        }
        batch.commit();
        EXPECT_EQ(own.followed().writes(key), nullptr) << k.name << ": the transaction ended";
        EXPECT_EQ(ceiling.followed().writes(e), nullptr) << k.name << ": the transaction ended";
    }
    // A new row is no update of a row known: following ends.
    db::Query::run(db(), q("DELETE FROM CPFMAX"));
    db::Transaction batch(db());
    statutory::CpfMaxStore ceiling(db());
    ceiling.followed().follow(e);
    ceiling.store(e, q("2026"), m("1"), m("2"), m("3"));
    EXPECT_EQ(ceiling.followed().writes(e), nullptr);
    batch.commit();
}

VELTO_DB_TEST_SUITE(OwnRowsTest);

// A run through the program's own steps, with a hook between the formula
// pass and the rest of the second pass: what a step writes to the header
// there is what the pass goes on with.
class OwnRowsRunTest : public OwnRowsTest {
protected:
    void SetUp() override
    {
        OwnRowsTest::SetUp();
        company_ = std::make_unique<PayCompany>(db(), 2026);
        db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'CDAC', 'CDAC', 'N')"));
        company_->addCdacRates();
        // 5 % of the header's basic plus the transport item.
        db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) "
                               "VALUES ('2026', 'TRANS2', 'TRANS2', 'O', 'F', 'A01 * 5 / 100 + <TRANS>')"));
        db::Query::run(db(), q("INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES ('#A01', 'BASIC', 'P_HTRX')"));
        for (const char* code : {"C1", "C2"}) {
            FixtureEmployee e;
            e.code = q(code);
            e.salary = m("8500");
            e.hired = QDate(2020, 1, 6);
            e.items = {{q("TRANS"), m("200")}, {q("UNION"), m("-10")}, {q("TRANS2"), m("1")}};
            company_->addEmployee(e);
            db::Query::run(db(), q("UPDATE EMPLOYEE SET DOB=:D, RFUND_CODE1='CDAC' WHERE EMP_NO=:E"),
                           {{q("D"), QDate(1990, 6, 1)}, {q("E"), e.code}});
            db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES (:E, 'DBS', '0123456789', 100)"),
                           {{q("E"), e.code}});
        }
    }

    // The second pass's formula step, then the hook.
    struct HookedPasses : RecomputePasses {
        explicit HookedPasses(PayItemSteps& items)
            : inner(items)
        {
        }
        Money AllowanceAmountWithFormula(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot) override
        {
            const Money r = inner.AllowanceAmountWithFormula(env, in, ot);
            if (between)
                between(in);
            return r;
        }
        void ZeroNegativeNett(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals) override
        {
            inner.ZeroNegativeNett(env, in, totals);
        }
        ItemRecomputePasses inner;
        std::function<void(const EmployeeInputs&)> between;
    };

    // The program's step set, shared stores and all, with the hook.
    struct Steps {
        Steps(db::Database& db, ui::Prompt& prompt)
            : store(db)
            , header(db)
            , statutory(db, &prompt, &store)
            , items(db, PayItemStepsContext{statutory, prompt, {}, {}, &store, &header})
            , passes(items)
            , recurring(db, items, &passes, &header)
        {
        }
        PayRunSteps steps() { return {recurring, items}; }
        payengine::PayItemStore store;
        payengine::RunHeaderRow header;
        StatutorySteps statutory;
        PayItemSteps items;
        HookedPasses passes;
        RunRecurringItemSteps recurring;
    };

    PayRunResult run(Steps& steps, const QStringList& codes, const char* runCode = "E")
    {
        PayRunOptions o = monthRunOptions(codes, "202604", runCode);
        ui::CountingProgress progress;
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    QStringList record(const char* emp)
    {
        QStringList out;
        db::Query h(db(), q("SELECT * FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E"));
        h.bind(q("E"), q(emp));
        h.open();
        if (h.eof())
            return {q("no header")};
        for (const char* c : {"BASIC", "TOTAL_ALLOWANCE", "GROSS_WAGE", "CPF_WAGE", "CPFEMPEE", "CPFEMPER", "NETT_WAGE", "BANKAMT"})
            out << q(c) + q("=") + h.money(q(c)).toString(2);
        h.close();
        db::Query d(db(), q("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E "
                            "ORDER BY ALLW_DED_CODE"));
        d.bind(q("E"), q(emp));
        for (d.open(); !d.eof(); d.next())
            out << d.text(q("ALLW_DED_CODE")) + q(" ") + d.money(q("AMOUNT")).toString(2);
        db::Query y(db(), q("SELECT * FROM YTDEMPL WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E"));
        y.bind(q("E"), q(emp));
        int rows = 0;
        for (y.open(); !y.eof(); y.next()) {
            ++rows;
            for (const char* c : {"EMPLOYEECPF", "EMPLOYERCPF", "CPFOWWAGE", "GROSSWAGE", "GRP_C_SHIFT"})
                out << q("Y.") + q(c) + q("=") + (y.isNull(q(c)) ? q("NULL") : y.money(q(c)).toString(2));
        }
        out << q("Y.ROWS=") + QString::number(rows);
        return out;
    }

    static QString failures(const PayRunResult& r)
    {
        QStringList out;
        for (const PayRunFailure& f : r.failures)
            out << f.empCode + q(": ") + f.message;
        return out.join(q(" | "));
    }

    // C1 and C2 as the plain run pays them: TRANS2 = 5 % of 8,500.00 +
    // 200.00 = 625.00; gross 9,325.00; the CPF on the ceiling's 8,000.00
    // (1,600.00 / 1,360.00); CDAC 3.00 above 7,500.00; nett 9,325.00 -
    // 10.00 - 3.00 - 1,600.00 = 7,712.00, all to the bank (mode 0).
    static QStringList plainRecord()
    {
        return {q("BASIC=8500.00"), q("TOTAL_ALLOWANCE=825.00"), q("GROSS_WAGE=9325.00"), q("CPF_WAGE=9325.00"),
                q("CPFEMPEE=-1600.00"), q("CPFEMPER=1360.00"), q("NETT_WAGE=7712.00"), q("BANKAMT=7712.00"),
                q("CDAC -3.00"), q("TRANS 200.00"), q("TRANS2 625.00"), q("UNION -10.00"),
                q("Y.EMPLOYEECPF=-1600.00"), q("Y.EMPLOYERCPF=1360.00"), q("Y.CPFOWWAGE=9325.00"),
                q("Y.GROSSWAGE=9325.00"), q("Y.GRP_C_SHIFT=0.00"), q("Y.ROWS=1")};
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_{q("PAYROLL"), {}, q("2026"), q("2026")};
};

TEST_P(OwnRowsRunTest, PlainRunPaysToTheCent)
{
    Steps steps(db(), prompt_);
    const PayRunResult r = run(steps, {q("C1"), q("C2")});
    ASSERT_EQ(r.processed, 2) << failures(r).toStdString();
    EXPECT_EQ(record("C1"), plainRecord());
    EXPECT_EQ(record("C2"), plainRecord());
}

// A step that raises C1's basic in the header after the formula pass: the
// second pass starts from the header's new basic (the formula item keeps
// what it was computed from). 9,000.00 + 200.00 + 625.00 = 9,825.00; nett
// 9,825.00 - 10.00 - 3.00 - 1,600.00 = 8,212.00. C2, untouched, is paid as
// before.
TEST_P(OwnRowsRunTest, HeaderWrittenBetweenThePassesIsReadBack)
{
    Steps steps(db(), prompt_);
    steps.passes.between = [&](const EmployeeInputs& in) {
        if (in.key.EmpCode == q("C1"))
            db::Query::run(db(), q("UPDATE P_HTRX SET BASIC=9000 WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE='C1'"));
    };
    const PayRunResult r = run(steps, {q("C1"), q("C2")});
    ASSERT_EQ(r.processed, 2) << failures(r).toStdString();
    EXPECT_EQ(record("C1"),
              (QStringList{q("BASIC=9000.00"), q("TOTAL_ALLOWANCE=825.00"), q("GROSS_WAGE=9825.00"), q("CPF_WAGE=9825.00"),
                           q("CPFEMPEE=-1600.00"), q("CPFEMPER=1360.00"), q("NETT_WAGE=8212.00"), q("BANKAMT=8212.00"),
                           q("CDAC -3.00"), q("TRANS 200.00"), q("TRANS2 625.00"), q("UNION -10.00"),
                           q("Y.EMPLOYEECPF=-1600.00"), q("Y.EMPLOYERCPF=1360.00"), q("Y.CPFOWWAGE=9825.00"),
                           q("Y.GROSSWAGE=9825.00"), q("Y.GRP_C_SHIFT=0.00"), q("Y.ROWS=1")}));
    EXPECT_EQ(record("C2"), plainRecord());
}

// Another statement changes the run's own year-to-date row and a pay item
// between the passes: the payment mode it stored (cheque, 1) is the one the
// second pass's split takes, and the item it changed is counted: union
// 20.00, nett 7,702.00, all by cheque.
TEST_P(OwnRowsRunTest, OwnRowsWrittenBetweenThePassesAreReadBack)
{
    Steps steps(db(), prompt_);
    steps.passes.between = [&](const EmployeeInputs& in) {
        if (in.key.EmpCode != q("C1"))
            return;
        db::Query::run(db(), q("UPDATE YTDEMPL SET GRP_C_SHIFT=1 WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE='C1'"));
        db::Query::run(db(), q("UPDATE P_DTRXAW SET AMOUNT=-20 WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE='C1' "
                               "AND ALLW_DED_CODE='UNION'"));
    };
    const PayRunResult r = run(steps, {q("C1"), q("C2")});
    ASSERT_EQ(r.processed, 2) << failures(r).toStdString();
    EXPECT_EQ(record("C1"),
              (QStringList{q("BASIC=8500.00"), q("TOTAL_ALLOWANCE=825.00"), q("GROSS_WAGE=9325.00"), q("CPF_WAGE=9325.00"),
                           q("CPFEMPEE=-1600.00"), q("CPFEMPER=1360.00"), q("NETT_WAGE=7702.00"), q("BANKAMT=0.00"),
                           q("CDAC -3.00"), q("TRANS 200.00"), q("TRANS2 625.00"), q("UNION -20.00"),
                           q("Y.EMPLOYEECPF=-1600.00"), q("Y.EMPLOYERCPF=1360.00"), q("Y.CPFOWWAGE=9325.00"),
                           q("Y.GROSSWAGE=9325.00"), q("Y.GRP_C_SHIFT=1.00"), q("Y.ROWS=1")}));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT CHEQAMT FROM P_HTRX WHERE EMPCODE='C1'")).asMoney(), m("7702"));
    EXPECT_EQ(record("C2"), plainRecord());
}

// Another statement gives C1 a day of no-pay leave on the row the first
// no-pay pass wrote, between the passes: the second pass rates that day
// (it knows the rows the first left only while no one else wrote them).
TEST_P(OwnRowsRunTest, NoPayRowWrittenBetweenThePassesIsRatedAgain)
{
    Steps steps(db(), prompt_);
    steps.passes.between = [&](const EmployeeInputs& in) {
        if (in.key.EmpCode == q("C1"))
            db::Query::run(db(), q("UPDATE P_DTRXND SET FREQUENCY=1 WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE='C1' "
                                   "AND NPL_DAY_TYPE='NPL Day-C'"));
    };
    const PayRunResult r = run(steps, {q("C1"), q("C2")});
    ASSERT_EQ(r.processed, 2) << failures(r).toStdString();
    const auto npl = [&](const char* emp, const char* column) {
        return db::Query::scalar(db(), q("SELECT %1 FROM P_DTRXND WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E "
                                         "AND NPL_DAY_TYPE='NPL Day-C'").arg(q(column)),
                                 {{q("E"), q(emp)}}).asMoney();
    };
    const auto header = [&](const char* emp, const char* column) {
        return db::Query::scalar(db(), q("SELECT %1 FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E").arg(q(column)),
                                 {{q("E"), q(emp)}}).asMoney();
    };
    // One day at 8,500.00 x 12 / 312 = 326.92: gross 9,325.00 - 326.92 =
    // 8,998.08; the CPF stays on the ceiling's 8,000.00; nett 7,712.00 -
    // 326.92 = 7,385.08.
    EXPECT_EQ(npl("C1", "AMOUNT"), m("-326.92"));
    EXPECT_EQ(header("C1", "TOTAL_NPL"), m("-326.92"));
    EXPECT_EQ(record("C1"),
              (QStringList{q("BASIC=8500.00"), q("TOTAL_ALLOWANCE=825.00"), q("GROSS_WAGE=8998.08"), q("CPF_WAGE=8998.08"),
                           q("CPFEMPEE=-1600.00"), q("CPFEMPER=1360.00"), q("NETT_WAGE=7385.08"), q("BANKAMT=7385.08"),
                           q("CDAC -3.00"), q("TRANS 200.00"), q("TRANS2 625.00"), q("UNION -10.00"),
                           q("Y.EMPLOYEECPF=-1600.00"), q("Y.EMPLOYERCPF=1360.00"), q("Y.CPFOWWAGE=8998.08"),
                           q("Y.GROSSWAGE=8998.08"), q("Y.GRP_C_SHIFT=0.00"), q("Y.ROWS=1")}));
    EXPECT_EQ(npl("C2", "AMOUNT"), Money());
    EXPECT_EQ(record("C2"), plainRecord());
}

// C1 fails in its second pass, after its header, items and year-to-date
// row were written and read: its savepoint is rolled back and C2 is paid
// in full. Run again, C1 is paid as if nothing had happened.
TEST_P(OwnRowsRunTest, RolledBackEmployeeThenRerunOfTheSameEmployee)
{
    Steps steps(db(), prompt_);
    bool fail = true;
    steps.passes.between = [&](const EmployeeInputs& in) {
        if (fail && in.key.EmpCode == q("C1"))
            throw Error(q("Employee# C1 stopped between the passes"));
    };
    const PayRunResult first = run(steps, {q("C1"), q("C2")});
    EXPECT_EQ(first.processed, 1);
    ASSERT_EQ(first.failed, 1);
    EXPECT_EQ(first.failures.first().message, q("Employee# C1 stopped between the passes"));
    EXPECT_EQ(record("C1"), QStringList{q("no header")});
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE='C1'")), 0);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='C1'")), 0);
    EXPECT_EQ(record("C2"), plainRecord());

    fail = false;
    const PayRunResult second = run(steps, {q("C1")});
    ASSERT_EQ(second.processed, 1) << failures(second).toStdString();
    EXPECT_EQ(record("C1"), plainRecord());
}

// The same period run again with the same steps after the employee's items
// changed: the rerun's records carry the new amounts, not the first run's.
// Transport 300.00: TRANS2 725.00, gross 9,525.00, nett 7,912.00.
TEST_P(OwnRowsRunTest, SecondRunOfThePeriodSeesItsOwnNewValues)
{
    Steps steps(db(), prompt_);
    const PayRunResult first = run(steps, {q("C1"), q("C2")});
    ASSERT_EQ(first.processed, 2) << failures(first).toStdString();
    db::Query::run(db(), q("UPDATE EMP_ALW SET AMT=300 WHERE ALLOW_CODE='TRANS'"));
    const PayRunResult second = run(steps, {q("C1"), q("C2")});
    ASSERT_EQ(second.processed, 2) << failures(second).toStdString();
    const QStringList c1{q("BASIC=8500.00"), q("TOTAL_ALLOWANCE=1025.00"), q("GROSS_WAGE=9525.00"), q("CPF_WAGE=9525.00"),
                         q("CPFEMPEE=-1600.00"), q("CPFEMPER=1360.00"), q("NETT_WAGE=7912.00"), q("BANKAMT=7912.00"),
                         q("CDAC -3.00"), q("TRANS 300.00"), q("TRANS2 725.00"), q("UNION -10.00"),
                         q("Y.EMPLOYEECPF=-1600.00"), q("Y.EMPLOYERCPF=1360.00"), q("Y.CPFOWWAGE=9525.00"),
                         q("Y.GROSSWAGE=9525.00"), q("Y.GRP_C_SHIFT=0.00"), q("Y.ROWS=1")};
    EXPECT_EQ(record("C1"), c1);
    EXPECT_EQ(record("C2"), c1);
}

// Retro history and bank allotment rows that an earlier run of the period
// left: the rerun of both employees removes each one's rows of the run (a
// row of the second employee read with the first's window included), and
// keeps the rows of other periods and cycles and of employees not in the
// run. The records are paid as before.
TEST_P(OwnRowsRunTest, RerunRemovesTheEarlierRunsRetroAndAllotmentRows)
{
    const auto retro = [&](const char* emp, const char* period, const char* cycle, const char* code) {
        db::Query::run(db(), q("INSERT INTO P_HTRX_RETRO (EMPCODE, RETROPERIOD, PAYPERIOD, PAYCYCLE, PAYCODE, ACTUALAMT, "
                               "RETROAMOUNT) VALUES (:E, :P, :P, :C, :CODE, -50, -50)"),
                       {{q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}, {q("CODE"), q(code)}});
    };
    const auto allotment = [&](const char* emp, const char* period, const char* cycle) {
        db::Query::run(db(), q("INSERT INTO BANKTRX (EMPCODE, PERIOD, CYCLE, TRXID, BANK_AMT) VALUES (:E, :P, :C, 1, 100)"),
                       {{q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}});
    };
    const auto rows = [&](const char* sql) {
        QStringList out;
        db::Query r(db(), q(sql));
        for (r.open(); !r.eof(); r.next())
            out << r.value(0).asString() + q(" ") + r.value(1).asString() + q(" ") + r.value(2).asString()
                       + q(" ") + r.value(3).asString();
        return out;
    };
    Steps steps(db(), prompt_);
    for (int round = 0; round < 2; ++round) {
        retro("C1", "202604", "E", "$DEDNPL");
        retro("C2", "202604", "E", "$DEDABS");
        retro("C2", "202604", "E", "$DEDNPL");
        retro("C2", "202603", "E", "$DEDNPL");
        retro("C1", "202604", "M", "$DEDNPL");
        retro("C9", "202604", "E", "$DEDNPL");
        allotment("C2", "202604", "E");
        allotment("C1", "202603", "E");
        allotment("C9", "202604", "E");
        const PayRunResult r = run(steps, {q("C1"), q("C2")});
        ASSERT_EQ(r.processed, 2) << failures(r).toStdString();
        EXPECT_EQ(rows("SELECT EMPCODE, RETROPERIOD, PAYCYCLE, PAYCODE FROM P_HTRX_RETRO ORDER BY EMPCODE, RETROPERIOD, PAYCYCLE"),
                  (QStringList{q("C1 202604 M $DEDNPL"), q("C2 202603 E $DEDNPL"), q("C9 202604 E $DEDNPL")}))
            << "round " << round;
        EXPECT_EQ(rows("SELECT EMPCODE, PERIOD, CYCLE, TRXID FROM BANKTRX ORDER BY EMPCODE, PERIOD"),
                  (QStringList{q("C1 202603 E 1"), q("C9 202604 E 1")}))
            << "round " << round;
        EXPECT_EQ(record("C1"), plainRecord());
        EXPECT_EQ(record("C2"), plainRecord());
        db::Query::run(db(), q("DELETE FROM P_HTRX_RETRO"));
        db::Query::run(db(), q("DELETE FROM BANKTRX"));
    }
}

// A rerun of the period with nothing changed gives every row of the
// record again, column for column: the header (the MSO included), the
// items, the year-to-date row.
TEST_P(OwnRowsRunTest, RerunOfThePeriodReplacesTheRecordIdentically)
{
    const auto whole = [&](const char* table, const char* order) {
        return rowsWithoutRid(db(), q("SELECT * FROM %1 WHERE PERIOD='202604' AND CYCLE='E' ORDER BY %2").arg(q(table), q(order)));
    };
    const auto snapshot = [&] {
        return QList<QStringList>{whole("P_HTRX", "EMPCODE"), whole("P_DTRXAW", "EMPCODE, ALLW_DED_CODE, [NO]"),
                                  whole("YTDEMPL", "EMPCODE")};
    };
    Steps steps(db(), prompt_);
    const PayRunResult first = run(steps, {q("C1"), q("C2")});
    ASSERT_EQ(first.processed, 2) << failures(first).toStdString();
    const QList<QStringList> before = snapshot();
    ASSERT_EQ(before.at(0).size(), 2);
    const PayRunResult second = run(steps, {q("C1"), q("C2")});
    ASSERT_EQ(second.processed, 2) << failures(second).toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(record("C1"), plainRecord());
}

// The end-of-month basic of a semi-monthly employee is the salary less the
// mid-month header's basic, read together with the lock of the run's own
// header: whatever the mid-month header holds when the end-of-month run
// starts, and only the mid-month run's own header once that run wrote it.
TEST_P(OwnRowsRunTest, MidMonthHeaderReadWithTheLock)
{
    FixtureEmployee e;
    e.code = q("S1");
    e.salary = m("8500");
    e.hired = QDate(2020, 1, 6);
    e.semiMonthly = q("T");
    company_->addEmployee(e);
    db::Query::run(db(), q("UPDATE EMPLOYEE SET DOB=:D, MID_MTH_PERCENT=40 WHERE EMP_NO='S1'"), {{q("D"), QDate(1990, 6, 1)}});
    const auto basic = [&](const char* cycle) {
        const db::Value v = db::Query::scalar(db(), q("SELECT BASIC FROM P_HTRX WHERE PERIOD='202604' AND CYCLE=:C AND EMPCODE='S1'"),
                                              {{q("C"), q(cycle)}});
        return v.isNull() ? q("none") : v.asMoney().toString(2);
    };
    Steps steps(db(), prompt_);

    // No mid-month header: 60 % of the salary at the end of the month.
    PayRunResult r = run(steps, {q("S1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(basic("M"), q("none"));
    EXPECT_EQ(basic("E"), q("5100.00"));

    // The mid-month run pays 40 %, twice over the same header.
    for (int pass = 0; pass < 2; ++pass) {
        r = run(steps, {q("S1")}, "M");
        ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
        EXPECT_EQ(basic("M"), q("3400.00")) << pass;
    }
    // The end of the month takes the rest of what the mid-month header
    // holds, as changed between the runs.
    for (const char* mid : {"3400.00", "3000.55", "0.00"}) {
        db::Query::run(db(), q("UPDATE P_HTRX SET BASIC=:B WHERE CYCLE='M' AND EMPCODE='S1'"), {{q("B"), m(mid)}});
        r = run(steps, {q("S1")});
        ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
        EXPECT_EQ(basic("E"), (m("8500") - m(mid)).toString(2)) << mid;
        EXPECT_EQ(basic("M"), q(mid));
    }
}

// A standing item of the employee's fund (no start or end month) above
// the table's 3.00 is what the fund deducts: C1's CDAC of 5.00, the first
// of the code in ID order (the 4.00 after it is passed over), nett 2.00
// less; C2, without one, pays the table's 3.00.
TEST_P(OwnRowsRunTest, StandingFundItemRaisesTheFund)
{
    db::Query::run(db(), q("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, START_MTH, END_MTH) VALUES "
                           "('C1', 'TRANS3', 7, 0, 0), ('C1', 'CDAC', -5, 0, 0), ('C1', 'CDAC', -4, 0, 0)"));
    Steps steps(db(), prompt_);
    const PayRunResult r = run(steps, {q("C1"), q("C2")});
    ASSERT_EQ(r.processed, 2) << failures(r).toStdString();
    const auto money = [&](const char* sql, const char* emp) {
        return db::Query::scalar(db(), q(sql), {{q("E"), q(emp)}}).asMoney().toString(2);
    };
    for (const auto& [emp, cdac, nett] : {std::tuple{"C1", "-5.00", "7710.00"}, std::tuple{"C2", "-3.00", "7712.00"}}) {
        EXPECT_EQ(money("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E "
                        "AND ALLW_DED_CODE='CDAC'", emp), q(cdac)) << emp;
        EXPECT_EQ(money("SELECT NETT_WAGE FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E", emp), q(nett))
            << emp;
    }
}

// The CPF ceiling of the second pass takes the wages its first read gave,
// with the run's own year-to-date row as the first pass wrote it, and reads
// the table again when another statement wrote it between the passes. On a
// ceiling that projects the year (C1 earns 3,000.00, under the month's OW
// ceiling): in December the end-of-month row the first pass wrote leaves
// the month's projection out of the adjusted CPF wage (3,000.00 + 200.00
// + TRANS2's 350.00); in April a row of March written between the passes
// counts for C1's ceiling. C2 earns 8,500.00 and is written nothing.
TEST_P(OwnRowsRunTest, CeilingOfTheSecondPassSeesTheOwnRowAndRowsWrittenBetween)
{
    db::Query::run(db(), q("UPDATE PAYPARA1 SET IS_MALAYSIA_PAYROLL='T'"));
    db::Query::run(db(), q("UPDATE EMP_PROS SET INCREMENT_AMT=3000, NEW_SALARY=3000 WHERE EMP_CODE='C1'"));
    struct Case {
        const char* name;
        const char* period;
        const char* between; // for C1, after the formula pass
        QStringList figures; // CPFMAX, OWWAGE, AWWAGE; the run's ADJCPFWAGE
    };
    const QList<Case> cases{
        {"December, own row written by the first pass", "202612", nullptr,
         {q("C1 98450.00 3550.00 0.00 3550.00"), q("C2 94000.00 8000.00 0.00 8000.00")}},
        {"April, a row of March written between", "202604",
         "INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, MSOADD) "
         "VALUES ('C1', '202603', 'E', 7000, 30000, 30000, 0)",
         {q("C1 65842.00 36158.00 30000.00 34253.00"), q("C2 30000.00 72000.00 0.00 24000.00")}},
    };
    for (const Case& c : cases) {
        Steps steps(db(), prompt_);
        steps.passes.between = [&](const EmployeeInputs& in) {
            if (c.between && in.key.EmpCode == q("C1"))
                db::Query::run(db(), q(c.between));
        };
        PayRunOptions o = monthRunOptions({q("C1"), q("C2")}, c.period);
        ui::CountingProgress progress;
        const PayRunResult r = runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
        ASSERT_EQ(r.processed, 2) << c.name << ": " << failures(r).toStdString();
        QStringList figures;
        db::Query f(db(), q("SELECT C.EMPCODE, C.CPFMAX, C.OWWAGE, C.AWWAGE, Y.ADJCPFWAGE FROM CPFMAX C JOIN YTDEMPL Y "
                            "ON Y.EMPCODE = C.EMPCODE AND Y.PERIOD = :P AND Y.CYCLE = 'E' WHERE C.[YEAR] = '2026' "
                            "ORDER BY C.EMPCODE"));
        f.bind(q("P"), q(c.period));
        for (f.open(); !f.eof(); f.next()) {
            QStringList row{f.text(q("EMPCODE"))};
            for (const char* column : {"CPFMAX", "OWWAGE", "AWWAGE", "ADJCPFWAGE"})
                row << f.money(q(column)).toString(2);
            figures << row.join(q(" "));
        }
        EXPECT_EQ(figures.join(q(" | ")).toStdString(), c.figures.join(q(" | ")).toStdString()) << c.name;
    }
}

VELTO_DB_TEST_SUITE(OwnRowsRunTest);

} // namespace
} // namespace velto::test
