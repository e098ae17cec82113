// A company made through company creation holds the statutory data it
// needs to pay today; an older company gets the years it lacks at logon;
// every table carries the index catalogue's indexes after a logon.
#include "company_fixture.h"

#include "bankfile/bank_template_refresh.h"
#include "demo_company.h"
#include "dbupgrade/levy_rates.h"
#include "dbupgrade/reindex.h"
#include "dbupgrade/schema_ops.h"
#include "dbupgrade/upgrade_chain.h"
#include "dbupgrade/version_steps.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/year_reference_rows.h"
#include "payrun/pay_run.h"
#include "payrun/pay_run_start.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"

#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

class StatutoryCompanyTest : public CompanyDbTest {
protected:
    std::unique_ptr<db::Database> newCompany()
    {
        ui::ScriptedPrompt prompt;
        createCompany(QStringLiteral("GOLIVE"), QStringLiteral("GO LIVE PTE LTD"), prompt);
        return openCompany(QStringLiteral("GOLIVE"));
    }
    static qint64 count(db::Database& db, const QString& sql, const QList<std::pair<QString, db::Value>>& binds = {})
    {
        db::Query q(db, sql);
        for (const auto& [k, v] : binds) q.bind(k, v);
        q.open();
        return q.value(0).asInt();
    }
    static QString levy(db::Database& db, const char* year, const char* cls, const char* part)
    {
        db::Query q(db, QStringLiteral("SELECT MAX_PER_MTH, DAILY_RATE FROM FW_LEVY WHERE [YEAR] = :Y AND [CLASS] = :C AND CATEGORY = 'FWL' "
                                       "AND PERIOD_PART = :P"));
        q.bind(QStringLiteral("Y"), QString::fromLatin1(year)).bind(QStringLiteral("C"), QString::fromLatin1(cls)).bind(QStringLiteral("P"), QString::fromLatin1(part));
        q.open();
        return q.eof() ? QStringLiteral("none") : q.value(0).asMoney().toString(2) + QLatin1Char('/') + q.value(1).asMoney().toString(2);
    }
    // Every index of every table: "TABLE INDEX unique definition".
    static QStringList allIndexes(db::Database& db)
    {
        QStringList r;
        for (const db::TableDef* def : db::Catalogue::instance().all()) {
            if (!db.tableExists(def->name()))
                continue;
            for (const dbupgrade::IndexInfo& i : dbupgrade::tableIndexes(db, def->name()))
                r << def->name() + QLatin1Char(' ') + i.name + (i.unique ? QStringLiteral(" unique ") : QStringLiteral(" plain ")) + i.definition;
        }
        r.sort();
        return r;
    }
    // A unique index of the tag on the table.
    static bool index(db::Database& db, const QString& table, const QString& tag)
    {
        for (const dbupgrade::IndexInfo& i : dbupgrade::tableIndexes(db, table))
            if (i.name == dbupgrade::tagIndexName(table, tag)) return i.unique;
        return false;
    }
    static void dropAllIndexes(db::Database& db)
    {
        for (const db::TableDef* def : db::Catalogue::instance().all())
            dbupgrade::ReindexTable(db, def->name());
        db.clearStatementCache();
    }
    // The company's upgrade chain at logon, as the program runs it.
    static dbupgrade::UpgradeReport logOn(db::Database& db)
    {
        ui::ScriptedPrompt quiet;
        ui::CountingProgress progress;
        const dbupgrade::BankTemplateRefresh refresh = [](dbupgrade::UpgradeContext& ctx) { bankfile::RefreshBankTemplates(ctx.db, ctx.prompt); };
        const dbupgrade::UpgradeReport report = dbupgrade::RunLogonUpgrade(db, {}, quiet, progress, dbupgrade::CompanyUpgradeChain(refresh));
        EXPECT_TRUE(quiet.shown().isEmpty()) << quiet.texts().join(QLatin1Char('|')).toStdString();
        return report;
    }
};

TEST_P(StatutoryCompanyTest, CreatedCompanyHoldsTheStatutoryDataOfToday)
{
    auto company = newCompany();
    db::Database& db = *company;
    // Every built-in CPF rate set.
    for (const auto& [year, rows] : {std::pair{2022, 110}, std::pair{2023, 110}, std::pair{2024, 106}, std::pair{2025, 106},
                                     std::pair{2026, 106}, std::pair{2027, 106}})
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = :Y"), {{QStringLiteral("Y"), QString::number(year)}}), rows)
            << year;
    // The public holidays of every year held, 2026 with its observed days.
    for (const auto& [year, days] : {std::pair{"2019", 14}, std::pair{"2023", 15}, std::pair{"2025", 11}, std::pair{"2026", 14}})
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM PUBLIC WHERE FINPERIOD = :Y"), {{QStringLiteral("Y"), QString::fromLatin1(year)}}), days)
            << year;
    for (const QDate d : {QDate(2026, 3, 21), QDate(2026, 6, 1), QDate(2026, 8, 10), QDate(2026, 11, 9)})
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM PUBLIC WHERE [DATE] = :D"), {{QStringLiteral("D"), d}}), 1) << d.toString().toStdString();
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM PUBLIC WHERE [DATE] = :D"), {{QStringLiteral("D"), QDate(2026, 3, 20)}}), 0);
    // The levy rates in force: the S Pass at 650 the whole of 2026, the
    // construction, marine and process classes at MOM's current rates.
    EXPECT_EQ(levy(db, "2026", "SPASS", "1"), QStringLiteral("650.00/21.37"));
    EXPECT_EQ(levy(db, "2026", "SPASS", "2"), QStringLiteral("650.00/21.37"));
    EXPECT_EQ(levy(db, "2025", "SPASS", "1"), QStringLiteral("550.00/18.09"));
    EXPECT_EQ(levy(db, "2025", "SPASS", "2"), QStringLiteral("650.00/21.37"));
    EXPECT_EQ(levy(db, "2026", "CW1", "1"), QStringLiteral("300.00/9.87"));
    EXPECT_EQ(levy(db, "2026", "CW2", "2"), QStringLiteral("700.00/23.02"));
    EXPECT_EQ(levy(db, "2026", "CWNTS-S", "1"), QStringLiteral("500.00/16.44"));
    EXPECT_EQ(levy(db, "2026", "CWNTS-U", "1"), QStringLiteral("900.00/29.59"));
    EXPECT_EQ(levy(db, "2026", "MARINE-S", "1"), QStringLiteral("350.00/11.51"));
    EXPECT_EQ(levy(db, "2026", "MARINE-U", "1"), QStringLiteral("500.00/16.44"));
    EXPECT_EQ(levy(db, "2026", "PROCESS2", "1"), QStringLiteral("450.00/14.80"));
    EXPECT_EQ(levy(db, "2026", "PRCNTS-U", "2"), QStringLiteral("650.00/21.37"));
    EXPECT_EQ(levy(db, "2027", "SPASS", "1"), QStringLiteral("650.00/21.37"));
    // The MYE-waiver classes ended with 2023: a run of 2026 names them.
    EXPECT_EQ(levy(db, "2026", "CW3", "1"), QStringLiteral("none"));
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = '2026'")), 70);

    // The run of December 2026 passes its CPF rate check ...
    EXPECT_NO_THROW(payrun::CheckYearCpfRates(db, QStringLiteral("202612"), true));
    EXPECT_NO_THROW(payrun::CheckYearCpfRates(db, QStringLiteral("202701"), true));
    // ... and its rates give the CPF Board's 2026 figures to the cent: a
    // Singaporean of 57 on 5,000.00 (16 % and 18 %), one of 30 on 9,000.00
    // up to the 8,000.00 ceiling (17 % and 20 %).
    const std::optional<newyear::CpfRateRecord> senior = newyear::FindCpfRateRow(db, QStringLiteral("2026"), QStringLiteral("S"), 57);
    ASSERT_TRUE(senior);
    const newyear::CpfShares s = newyear::CpfContribution(*senior, Money::fromUnits(5000), Money::fromUnits(5000), Money(), Money::fromUnits(8000));
    EXPECT_EQ(s.group, 5);
    EXPECT_EQ(s.employee, Money::fromUnits(900));
    EXPECT_EQ(s.employer, Money::fromUnits(800));
    const std::optional<newyear::CpfRateRecord> young = newyear::FindCpfRateRow(db, QStringLiteral("2026"), QStringLiteral("S"), 30);
    ASSERT_TRUE(young);
    const newyear::CpfShares y = newyear::CpfContribution(*young, Money::fromUnits(9000), Money::fromUnits(9000), Money(), Money::fromUnits(8000));
    EXPECT_EQ(y.employee, Money::fromUnits(1600));
    EXPECT_EQ(y.employer, Money::fromUnits(1360));
    // The row's own caps carry the 8,000.00 ceiling.
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT S5_MAXWAGE_EE FROM CPFNEW2 WHERE [YEAR] = '2026' AND CPF_CAT = 'S' AND CPF_AGE_TYPE = '1'"))
                  .asMoney(),
              Money::fromUnits(1600));
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT S5_MAXWAGE_ER FROM CPFNEW2 WHERE [YEAR] = '2026' AND CPF_CAT = 'S' AND CPF_AGE_TYPE = '1'"))
                  .asMoney(),
              Money::fromUnits(1360));
}

// A company made through company creation pays a month of 2026 through the
// pay run with the rates it was made with: the run's own CPF check passes
// and the CPF Board's 2026 contributions come out to the cent.
TEST_P(StatutoryCompanyTest, CreatedCompanyPaysA2026Month)
{
    auto company = newCompany();
    db::Database& db = *company;
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 12, 15));
    ASSERT_EQ(months.paidPeriod, QStringLiteral("202611"));
    // The rates are the company's own: the demo's set-up loads none.
    ASSERT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2026'")), 106);
    const QString before = db::Query::scalar(db, QStringLiteral("SELECT MAX(RID) FROM CPFNEW2")).asString();
    app::AddDemoPayroll(db, months, QStringLiteral("MASTER"));
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT MAX(RID) FROM CPFNEW2")).asString(), before);
    struct Expect {
        const char* emp;
        const char* wage;
        const char* employee;
        const char* employer;
    };
    // Under 55, 20 % and 17 %: the total rounded to the dollar, the
    // employee's share down to the dollar, the employer the rest.
    for (const Expect e : {Expect{"D001", "3400.00", "680.00", "578.00"}, Expect{"D002", "4650.00", "930.00", "791.00"},
                           Expect{"D003", "3000.50", "600.00", "510.00"}}) {
        SCOPED_TRACE(e.emp);
        db::Query q(db, QStringLiteral("SELECT CPF_WAGE, CPFEMPEE, CPFEMPER FROM P_HTRX WHERE PERIOD = '202611' AND CYCLE = 'E' AND EMPCODE = :E"));
        q.bind(QStringLiteral("E"), QString::fromLatin1(e.emp));
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.value(0).asMoney().toString(2), QLatin1String(e.wage));
        EXPECT_EQ(q.value(1).asMoney().abs().toString(2), QLatin1String(e.employee));
        EXPECT_EQ(q.value(2).asMoney().abs().toString(2), QLatin1String(e.employer));
    }
}

// An archive an earlier build made lacks a table, this year's parameters,
// the newer rate years, holidays and levy rows and its indexes: the company
// made from it has them all.
TEST_P(StatutoryCompanyTest, CompanyFromALaggingArchiveIsCurrent)
{
    if (isPg()) {
        GTEST_SKIP() << "server companies are built from the catalogue";
    }
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("ZEM8DATA.db"));
    {
        auto old = db::Database::openSqlite(file);
        shell::BuildCompanyDatabase(*old, *upgrader_, QString(), 2024);
        old->dropTable(QStringLiteral("RUNLOCK"));
        for (const char* sql : {"DELETE FROM CPFNEW2 WHERE [YEAR] >= '2025'", "DELETE FROM PUBLIC WHERE FINPERIOD >= '2025'",
                                "DELETE FROM FW_LEVY WHERE [YEAR] >= '2026'"})
            db::Query::run(*old, QLatin1String(sql));
        dropAllIndexes(*old);
    }
    const QString archive = data_ + QLatin1String("ZEM8DATA.ZIP");
    QFile::remove(archive);
    shell::WriteTemplateArchive(archive, file, QStringLiteral("ZEM8DATA.db"), QLatin1String(ArchivePassword));

    auto company = newCompany();
    db::Database& db = *company;
    EXPECT_TRUE(db.tableExists(QStringLiteral("RUNLOCK")));
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE [YEAR] = :Y"), {{QStringLiteral("Y"), year}}), 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2026'")), 106);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM PUBLIC WHERE FINPERIOD = '2026'")), 14);
    EXPECT_EQ(levy(db, "2026", "SPASS", "1"), QStringLiteral("650.00/21.37"));
    EXPECT_TRUE(index(db, QStringLiteral("CPFNEW2"), QStringLiteral("PRIMARY")));
    EXPECT_TRUE(index(db, QStringLiteral("EMPLOYEE"), QStringLiteral("EMPLOYEE")));
    EXPECT_NO_THROW(payrun::CheckYearCpfRates(db, QStringLiteral("202612"), true));
    // Every row carries the company's name.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE COMPANY <> 'GO LIVE PTE LTD'")), 0);
}

// The roll-over's levy copy into 2026 on a created company: January to
// August pay the 650 of September 2025, not the 550 of its first part.
TEST_P(StatutoryCompanyTest, LevyCopyInto2026KeepsTheSPassRateInForce)
{
    auto company = newCompany();
    db::Query::run(*company, QStringLiteral("DELETE FROM FW_LEVY WHERE [YEAR] = '2026'"));
    newyear::CopyLevyTable(*company, 2025);
    EXPECT_EQ(levy(*company, "2026", "SPASS", "1"), QStringLiteral("650.00/21.37"));
    EXPECT_EQ(levy(*company, "2026", "SPASS", "2"), QStringLiteral("650.00/21.37"));
}

// A company from before these years: the logon adds every row it lacks and
// changes none it holds.
TEST_P(StatutoryCompanyTest, LogonAddsTheMissingYearsAndKeepsTheCompanysRows)
{
    auto company = newCompany();
    db::Database& db = *company;
    db::Query::run(db, QStringLiteral("DELETE FROM CPFNEW2 WHERE [YEAR] IN ('2026', '2027')"));
    db::Query::run(db, QStringLiteral("DELETE FROM PUBLIC WHERE FINPERIOD IN ('2025', '2026')"));
    db::Query::run(db, QStringLiteral("DELETE FROM FW_LEVY WHERE [YEAR] >= '2026'"));
    // The company's own rows: a changed rate, a fixed-rate row, its own
    // name for a holiday and a levy amount of its own.
    db::Query::run(db, QStringLiteral("UPDATE CPFNEW2 SET S5_EE_OW = 19 WHERE [YEAR] = '2025' AND CPF_CAT = 'S' AND CPF_AGE_TYPE = '1'"));
    db::Query::run(db, QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, [EMP_R%1], [EMP_E%1]) VALUES ('2026', 'FIX', '1', 0, 10, 5)"));
    db::Query::run(db, QStringLiteral("INSERT INTO PUBLIC (FINPERIOD, [DATE], [STATE], [DESC]) VALUES ('2026', :D, '', 'Our National Day')"),
                   {{QStringLiteral("D"), QDate(2026, 8, 10)}});
    dbupgrade::PostFwLevyRate(db, QStringLiteral("2026"), QStringLiteral("SPASS"), QStringLiteral("FWL"), QStringLiteral("OWN"), Money(),
                              Money::fromUnits(700), QStringLiteral("1"), false);
    EXPECT_THROW(payrun::CheckYearCpfRates(db, QStringLiteral("202612"), true), payrun::PayRunRefused);

    const dbupgrade::UpgradeReport report = logOn(db);
    EXPECT_TRUE(report.changed.contains(QStringLiteral("STATUTORY_YEARS"))) << report.changed.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2026'")), 107);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2027'")), 106);
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT [EMP_R%1] FROM CPFNEW2 WHERE [YEAR] = '2026' AND CPF_CAT = 'FIX'")).asMoney(), Money::fromUnits(10));
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT S5_EE_OW FROM CPFNEW2 WHERE [YEAR] = '2025' AND CPF_CAT = 'S' AND CPF_AGE_TYPE = '1'")).asMoney(),
              Money::fromUnits(19));
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM PUBLIC WHERE FINPERIOD = '2026'")), 14);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM PUBLIC WHERE FINPERIOD = '2025'")), 11);
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT [DESC] FROM PUBLIC WHERE [DATE] = :D"), {{QStringLiteral("D"), QDate(2026, 8, 10)}}).asString(),
              QStringLiteral("Our National Day"));
    EXPECT_EQ(levy(db, "2026", "SPASS", "1"), QStringLiteral("700.00/23.02"));
    EXPECT_EQ(levy(db, "2026", "SPASS", "2"), QStringLiteral("650.00/21.37"));
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = '2027'")), 70);
    EXPECT_NO_THROW(payrun::CheckYearCpfRates(db, QStringLiteral("202612"), true));

    // A second logon finds nothing to add.
    const dbupgrade::UpgradeReport again = logOn(db);
    EXPECT_TRUE(again.changed.isEmpty()) << again.changed.join(QLatin1Char(',')).toStdString();
}

// A company whose tables carry no index gets at logon every index of the
// index catalogue: the same indexes, keys and unique options as the
// maintenance screen's Optimize builds. A second logon builds none.
TEST_P(StatutoryCompanyTest, LogonBuildsEveryCatalogueIndexOnce)
{
    auto company = newCompany();
    db::Database& db = *company;
    dropAllIndexes(db);
    ui::ScriptedPrompt quiet;
    dbupgrade::Reindexer(db, quiet).ReindexAll();
    const QStringList optimized = allIndexes(db);
    EXPECT_GT(optimized.size(), 300);

    dropAllIndexes(db);
    ASSERT_TRUE(allIndexes(db).isEmpty());
    const dbupgrade::UpgradeReport report = logOn(db);
    EXPECT_TRUE(report.changed.contains(QStringLiteral("CATALOGUE_INDEXES")));
    const QStringList atLogon = allIndexes(db);
    QStringList missing, extra;
    for (const QString& i : optimized) if (!atLogon.contains(i)) missing << i;
    for (const QString& i : atLogon) if (!optimized.contains(i)) extra << i;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    // Beyond Optimize's: the tags of the rebuilds by name that Optimize's
    // list does not run, on their tables only.
    const dbupgrade::IndexCatalogue& catalogue = dbupgrade::IndexCatalogue::builtIn();
    QSet<QString> optimizedTables;
    for (const dbupgrade::ReindexGroup& g : catalogue.reindexAll())
        for (const dbupgrade::ReindexItem& item : g.items) {
            const dbupgrade::ReindexRoutine* r = item.byName ? catalogue.byNameEntry(item.key) : catalogue.routine(item.key);
            if (!r) continue;
            optimizedTables.insert(r->table.toUpper().remove(QLatin1String(".ADT")));
            for (const QString& f : r->followers) optimizedTables.insert(f.toUpper());
        }
    QSet<QString> byNameOnly;
    for (const QString& name : catalogue.byNameOrder())
        if (!optimizedTables.contains(name.toUpper())) byNameOnly.insert(name.toUpper());
    for (const QString& i : extra) EXPECT_TRUE(byNameOnly.contains(i.section(QLatin1Char(' '), 0, 0))) << i.toStdString();
    EXPECT_TRUE(std::any_of(extra.begin(), extra.end(), [](const QString& i) { return i.startsWith(QLatin1String("USEPS USEPS_DATE1 plain ")); }));
    // For example the CPF rate table's key and the levy table's, both unique.
    bool cpfKey = false, levyKey = false;
    for (const QString& i : optimized) {
        cpfKey |= i.startsWith(QLatin1String("CPFNEW2 CPFNEW2_PRIMARY unique ")) && i.contains(QLatin1String("AGE_FROM"), Qt::CaseInsensitive);
        levyKey |= i.startsWith(QLatin1String("FW_LEVY FW_LEVY_PRIMARY unique ")) && i.contains(QLatin1String("PERIOD_PART"), Qt::CaseInsensitive);
    }
    EXPECT_TRUE(cpfKey);
    EXPECT_TRUE(levyKey);

    const dbupgrade::UpgradeReport again = logOn(db);
    EXPECT_FALSE(again.changed.contains(QStringLiteral("CATALOGUE_INDEXES")));
    EXPECT_TRUE(dbupgrade::Reindexer(db, quiet).AddMissingIndexes().isEmpty());
    EXPECT_EQ(allIndexes(db), atLogon);
    EXPECT_TRUE(quiet.shown().isEmpty()) << quiet.texts().join(QLatin1Char('|')).toStdString();
}

VELTO_DB_TEST_SUITE(StatutoryCompanyTest);

} // namespace
} // namespace velto::test
