// A company made through company creation holds what its first month
// needs: the levy settings, the self-help fund tables and pay items, the
// pay types' hours and the rate formulas a pay group takes, the employee
// form's default codes, the statutory leave codes and annual leave bands,
// the banks and the CPF file layout. A company made before them gets them once at logon, keeping
// every row of its own.
#include "company_fixture.h"

#include "bankfile/bank_template_refresh.h"
#include "common/session/program_version.h"
#include "common/session/session.h"
#include "demo_company.h"
#include "payrun/pay_run.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payrun/pay_run_start.h"
#include "payengine/program_steps.h"
#include "cpf/cpf_pal_layout.h"
#include "dbupgrade/upgrade_chain.h"
#include "dbupgrade/version_steps.h"
#include "leave/leave_allocation_lookup.h"
#include "leave/statutory_leave_codes.h"
#include "platform/ui/progress.h"
#include "setup/built_in_codes.h"
#include "setup/year_parameter_defaults.h"
#include "shell/company/template_archive.h"
#include "statutory/community_fund.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* t) { return QString::fromLatin1(t); }
Money m(const char* t) { return Money::parseOrThrow(QString::fromLatin1(t)); }

class FirstMonthCompanyTest : public CompanyDbTest {
protected:
    std::unique_ptr<db::Database> newCompany(const QString& code = q("FIRST"))
    {
        ui::ScriptedPrompt prompt;
        createCompany(code, q("FIRST MONTH PTE LTD"), prompt);
        return openCompany(code);
    }
    static qint64 count(db::Database& db, const QString& sql, const QList<std::pair<QString, db::Value>>& binds = {})
    {
        db::Query query(db, sql);
        for (const auto& [k, v] : binds) query.bind(k, v);
        query.open();
        return query.value(0).asInt();
    }
    static QString text(db::Database& db, const QString& sql, const QList<std::pair<QString, db::Value>>& binds = {})
    {
        db::Query query(db, sql);
        for (const auto& [k, v] : binds) query.bind(k, v);
        query.open();
        return query.eof() ? q("none") : query.value(0).asString().trimmed();
    }
    static dbupgrade::UpgradeReport logOn(db::Database& db)
    {
        ui::ScriptedPrompt quiet;
        ui::CountingProgress progress;
        const dbupgrade::BankTemplateRefresh refresh = [](dbupgrade::UpgradeContext& ctx) {
            bankfile::RefreshBankTemplates(ctx.db, ctx.prompt);
        };
        const dbupgrade::UpgradeReport report = dbupgrade::RunLogonUpgrade(db, {}, quiet, progress, dbupgrade::CompanyUpgradeChain(refresh));
        EXPECT_TRUE(quiet.shown().isEmpty()) << quiet.texts().join(QLatin1Char('|')).toStdString();
        return report;
    }
    static QString sdl(db::Database& db, const QString& year)
    {
        db::Query query(db, q("SELECT SDF, SDF_MAX, SDF_MIN FROM PAYPARA1 WHERE [YEAR] = :Y"));
        query.bind(q("Y"), year);
        query.open();
        if (query.eof()) return q("none");
        return query.money(q("SDF")).toString(2) + QLatin1Char('/') + query.money(q("SDF_MAX")).toString(2) + QLatin1Char('/')
               + query.money(q("SDF_MIN")).toString(2);
    }
    static QString formulas(db::Database& db, const QString& year)
    {
        db::Query query(db, q("SELECT DAYRATE_FMLR_CODE, NPLRATE_FMLR_CODE, OTRATE_FMLR_CODE, HRS_WRK_PERYR FROM PAYPARA1 WHERE [YEAR] = :Y"));
        query.bind(q("Y"), year);
        query.open();
        if (query.eof()) return q("none");
        return query.text(q("DAYRATE_FMLR_CODE")) + query.text(q("NPLRATE_FMLR_CODE")) + query.text(q("OTRATE_FMLR_CODE"))
               + QLatin1Char('/') + QString::number(query.value(3).asDouble());
    }
    // The ALLOCATE rows of a key in ID order, "FROM-TO:DAYS LEAVE_CODE".
    static QString bands(db::Database& db, const QString& key)
    {
        QStringList rows;
        db::Query query(db, q("SELECT [FROM], [TO], ENTILEMENT, LEAVE_CODE FROM ALLOCATE WHERE CODE = :C ORDER BY ID"));
        query.bind(q("C"), key);
        for (query.open(); !query.eof(); query.next())
            rows << QString::number(query.dbl(q("FROM"))) + QLatin1Char('-') + QString::number(query.dbl(q("TO")))
                        + QLatin1Char(':') + QString::number(query.dbl(q("ENTILEMENT"))) + QLatin1Char(' ')
                        + query.text(q("LEAVE_CODE")).trimmed();
        return rows.join(QLatin1Char(','));
    }
    static const char* statutoryBands()
    {
        return "0-1:7 ,1.0001-2:8 ,2.0001-3:9 ,3.0001-4:10 ,4.0001-5:11 ,5.0001-6:12 ,6.0001-7:13 ,7.0001-99:14 ";
    }
    // The rows the first-month step adds, as counts by kind.
    static QString seededCounts(db::Database& db)
    {
        return QString::number(count(db, q("SELECT COUNT(*) FROM CFUND_NEW WHERE CAT IN ('CDAC', 'SINDA', 'EUCF', 'MOSQ3')"))) + q(" funds, ")
               + QString::number(count(db, q("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'LEA'"))) + q(" leave, ")
               + QString::number(count(db, q("SELECT COUNT(*) FROM CODE WHERE [CODE] = 'NONE'"))) + q(" none, ")
               + QString::number(count(db, q("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID IN ('7171', '7339', '7375', 'CASH', 'CHEQ')")))
               + q(" banks, ") + QString::number(count(db, q("SELECT COUNT(*) FROM CPFRET WHERE CODE = 'CPFPALN'"))) + q(" layout");
    }
};

TEST_P(FirstMonthCompanyTest, CreatedCompanyHoldsWhatItsFirstMonthNeeds)
{
    auto company = newCompany();
    db::Database& db = *company;
    const QString year = QString::number(QDate::currentDate().year());

    // The skills development levy: 0.25 % of the wage up to 4,500.00 (at
    // most 11.25), at least 2.00.
    EXPECT_EQ(sdl(db, year), q("0.25/4500.00/2.00"));
    // A new pay group's formulas: the day by the working days of the month,
    // overtime by 44 hours a week over the year's 2,288 hours.
    EXPECT_EQ(formulas(db, year), q("112/2288"));
    // Every pay type of the employee form at 8 hours a day, SN first of all.
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM PPARA_DR WHERE [YEAR] = :Y AND DAILY_HOUR = 8"), {{q("Y"), year}}), 15);
    EXPECT_EQ(text(db, q("SELECT DAILY_HOUR FROM PPARA_DR WHERE [YEAR] = :Y AND DAY_DESC = 'SN'"), {{q("Y"), year}}), q("8"));

    // The four self-help funds' tables and the pay items the run posts
    // them under.
    for (const auto& [category, rows] : {std::pair{"CDAC", 5}, std::pair{"SINDA", 8}, std::pair{"EUCF", 7}, std::pair{"MOSQ3", 8}})
        EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM CFUND_NEW WHERE CAT = :C"), {{q("C"), q(category)}}), rows) << category;
    for (const char* item : {"CDAC", "SINDA", "EUCF", "MOSQ"})
        EXPECT_EQ(text(db, q("SELECT IS_FUND FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE = :C"), {{q("Y"), year}, {q("C"), q(item)}}), q("N"))
            << item;

    // The employee form's defaults exist, so none opens a code maintenance.
    for (const auto& [category, code] : {std::pair{"CAT", "NONE"}, std::pair{"DEP", "NONE"}, std::pair{"CST", "NONE"},
                                         std::pair{"RAC", "NONE"}, std::pair{"LSC", "NONE"}, std::pair{"BEN", "NONE"},
                                         std::pair{"CTY", "NONE"}, std::pair{"OCU", "NONE"}, std::pair{"NAT", "SING"},
                                         std::pair{"CUR", "SGD"}, std::pair{"RAC", "CHIN"}, std::pair{"RAC", "MALA"},
                                         std::pair{"RAC", "INDI"}, std::pair{"RAC", "EURA"}})
        EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM CODE WHERE CATEGORY = :G AND [CODE] = :C"), {{q("G"), q(category)}, {q("C"), q(code)}}), 1)
            << category << " " << code;

    // The statutory leave codes with their entitlements.
    for (const auto& [code, days, fil] : {std::tuple{"ANNU", "7.00", "B"}, std::tuple{"SICK", "14.00", "B"}, std::tuple{"HOSP", "60.00", "B"},
                                          std::tuple{"MATE", "80.00", "F"}, std::tuple{"PATE", "20.00", "M"},
                                          std::tuple{"CHILDLVE", "6.00", "B"}, std::tuple{"INFANT", "12.00", "B"}}) {
        db::Query leave(db, q("SELECT [DAY], FIL, METHOD FROM CODE WHERE CATEGORY = 'LEA' AND [CODE] = :C"));
        leave.bind(q("C"), q(code));
        leave.open();
        ASSERT_FALSE(leave.eof()) << code;
        EXPECT_EQ(leave.money(q("DAY")).toString(2), q(days)) << code;
        EXPECT_EQ(leave.text(q("FIL")), q(fil)) << code;
        EXPECT_EQ(leave.text(q("METHOD")), q("W")) << code;
    }
    // Outpatient sick leave counts within hospitalisation leave.
    EXPECT_EQ(text(db, q("SELECT N1CLAIM FROM CODE WHERE CATEGORY = 'LEA' AND [CODE] = 'SICK'")), q("HOSP"));

    // The banks the bank formats pay into, by their clearing codes, and
    // the pay modes without a bank.
    for (const auto& [bank, name] : {std::pair{"7171", "DBS BANK LIMITED"}, std::pair{"7339", "OVERSEA-CHINESE BANKING CORPN LIMITED"},
                                     std::pair{"7375", "UNITED OVERSEAS BANK LIMITED"}, std::pair{"CASH", "CASH"}, std::pair{"CHEQ", "CHEQUE"}})
        EXPECT_EQ(text(db, q("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = :B AND COALESCE(BANK_BRANCH, '') = ''"), {{q("B"), q(bank)}}),
                  q(name))
            << bank;

    // The layout of the CPF submission file, all 49 rows.
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM CPFRET WHERE CODE = 'CPFPALN'")), 49);
    EXPECT_EQ(text(db, q("SELECT [VALUE] FROM CPFRET WHERE CODE = 'CPFPALN' AND FIELDTYPE = 'F00'")), q("T"));
    EXPECT_EQ(text(db, q("SELECT COL_TO FROM CPFRET WHERE CODE = 'CPFPALN' AND FIELDTYPE = 'D14'")), q("92"));
}

// The annual leave of the Employment Act by length of service, read as the
// entitlement lookup reads the bands of the employee form's default key:
// the service at the leave year's end, n whole years being the n-th year.
TEST_P(FirstMonthCompanyTest, CreatedCompanyGivesTheStatutoryAnnualLeave)
{
    auto company = newCompany();
    db::Database& db = *company;
    EXPECT_EQ(bands(db, q("NONE")), q(statutoryBands()));
    leave::AllocationLookup lookup(db, {});
    lookup.OpenBandsForKey(q("NONE"));
    const struct {
        double years;
        const char* days;
    } cases[] = {
        {0, "7.00"},     {0.25, "7.00"},  {0.99, "7.00"},  {0.9999, "7.00"}, {1, "7.00"},     {1.0001, "8.00"},
        {1.5, "8.00"},   {2, "8.00"},     {2.0001, "9.00"}, {2.92, "9.00"},  {3, "9.00"},     {3.0001, "10.00"},
        {4, "10.00"},    {4.5, "11.00"},  {5, "11.00"},    {5.0001, "12.00"}, {6, "12.00"},   {6.0001, "13.00"},
        {6.99, "13.00"}, {7, "13.00"},    {7.0001, "14.00"}, {7.01, "14.00"}, {12, "14.00"},  {40, "14.00"},
    };
    for (const auto& c : cases) {
        lookup.LookupAllocatedDays(std::llround(c.years * 10000));
        EXPECT_EQ(lookup.allocatedDays.toString(2), q(c.days)) << c.years;
    }
}

// A company given the first month's rows before the bands came: the logon
// adds the bands once, and only to a key the company keeps no row of; the
// rows the user removed since are not given again.
TEST_P(FirstMonthCompanyTest, OlderCompanyGetsTheAnnualLeaveBandsOnceAtLogon)
{
    const struct {
        const char* code;
        const char* ownRow;   // the company's own ALLOCATE row of NONE, if any
        const char* after;
    } cases[] = {
        {"OLD1", nullptr, statutoryBands()},
        {"OLD2", "INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, LEAVE_CODE) VALUES ('NONE', 0, 99, 21, '')",
         "0-99:21 "},
        {"OLD3", "INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, LEAVE_CODE) VALUES ('NONE', 0, 99, 14, 'SICK')",
         "0-99:14 SICK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto company = newCompany(q(c.code));
        db::Database& db = *company;
        db::Query::run(db, q("DELETE FROM ALLOCATE"));
        db::Query::run(db, q("DELETE FROM PAY_BANK WHERE BANK_ID = '7339'"));
        db::Query::run(db, q("UPDATE PAYPARA SET SEED_ROWS = 1"));
        db::Query::run(db, q("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, LEAVE_CODE) VALUES ('STAFF', 0, 99, 18, '')"));
        if (c.ownRow) db::Query::run(db, QLatin1String(c.ownRow));

        const dbupgrade::UpgradeReport report = logOn(db);
        EXPECT_TRUE(report.changed.contains(q("FIRST_MONTH_ROWS"))) << report.changed.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(bands(db, q("NONE")), q(c.after));
        EXPECT_EQ(bands(db, q("STAFF")), q("0-99:18 "));
        EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = '7339'")), 0);

        // Removed by the user, the bands are not given again.
        db::Query::run(db, q("DELETE FROM ALLOCATE WHERE CODE = 'NONE'"));
        const dbupgrade::UpgradeReport again = logOn(db);
        EXPECT_FALSE(again.changed.contains(q("FIRST_MONTH_ROWS")));
        EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM ALLOCATE WHERE CODE = 'NONE'")), 0);
    }
}

// The deduction of each fund at the edges of its wage bands, to the cent.
TEST_P(FirstMonthCompanyTest, FundTablesGiveThePublishedDeductions)
{
    auto company = newCompany();
    const QList<statutory::CommunityFundRange> ranges = statutory::LoadCommunityFundRanges(*company, q("202612"));
    const struct {
        const char* fund;
        const char* wage;
        const char* amount;
    } cases[] = {
        {"CDAC", "2000.00", "0.50"},   {"CDAC", "2000.01", "1.00"},   {"CDAC", "5000.00", "1.50"},   {"CDAC", "7500.01", "3.00"},
        {"SINDA", "1000.00", "1.00"},  {"SINDA", "4500.00", "7.00"},  {"SINDA", "4500.01", "9.00"},  {"SINDA", "15000.01", "30.00"},
        {"EUCF", "1000.00", "2.00"},   {"EUCF", "4000.00", "9.00"},   {"EUCF", "7000.01", "16.00"},  {"EUCF", "10000.01", "20.00"},
        {"MOSQ", "1000.00", "3.00"},   {"MOSQ", "3000.00", "6.50"},   {"MOSQ", "3000.01", "15.00"},  {"MOSQ", "10000.01", "26.00"},
        {"CDAC", "0.00", "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statutory::CommunityFundAmount(ranges, q(c.fund), q("202612"), m(c.wage)).toString(2), q(c.amount))
            << c.fund << " " << c.wage;
}

// A company made before the rows: the logon gives them once; a row, a
// table or a value of its own stays; what the user removes afterwards is
// not given again.
TEST_P(FirstMonthCompanyTest, OlderCompanyGetsTheRowsOnceAtLogonAndKeepsItsOwn)
{
    auto company = newCompany();
    db::Database& db = *company;
    const QString year = QString::number(QDate::currentDate().year());
    // As a company from before: none of the rows, and no marker column.
    for (const char* sql : {"DELETE FROM CFUND_NEW", "DELETE FROM ALLOWNCE", "DELETE FROM PPARA_DR", "DELETE FROM CPFRET",
                            "DELETE FROM CODE WHERE CATEGORY <> 'BIC' AND NOT (CATEGORY = 'LEA' AND [CODE] = 'SPL')",
                            "DELETE FROM PAY_BANK WHERE COALESCE(BANK_BRANCH, '') = '' AND BANK_ID <> 'TRBU' AND BANK_ID <> '9636'",
                            "UPDATE PAYPARA1 SET SDF = 0, SDF_MAX = 0, SDF_MIN = 0, DAYRATE_FMLR_CODE = '', NPLRATE_FMLR_CODE = '', "
                            "OTRATE_FMLR_CODE = '', HRS_WRK_PERYR = 0"})
        db::Query::run(db, QLatin1String(sql));
    db::Query::run(db, q("ALTER TABLE PAYPARA DROP COLUMN SEED_ROWS"));
    db.clearStatementCache();
    ASSERT_EQ(seededCounts(db), q("0 funds, 1 leave, 0 none, 0 banks, 0 layout"));
    // The company's own: a CDAC table of one band, its own annual leave,
    // its own DBS branch, its own day-rate formula and a second year whose
    // levy it set itself.
    db::Query::run(db, q("INSERT INTO CFUND_NEW (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES ('CDAC', '1', 0, 99999999, 2)"));
    db::Query::run(db, q("INSERT INTO CODE (CATEGORY, [CODE], [DESC], [DAY]) VALUES ('LEA', 'ANNU', 'OUR ANNUAL LEAVE', 18)"));
    db::Query::run(db, q("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '081', 'DBS RAFFLES PLACE')"));
    db::Query::run(db, q("UPDATE PAYPARA1 SET DAYRATE_FMLR_CODE = '3' WHERE [YEAR] = :Y"), {{q("Y"), year}});
    const QString lastYear = QString::number(QDate::currentDate().year() - 1);
    db::Query::run(db, q("INSERT INTO PAYPARA1 ([YEAR], COMPANY, SDF, SDF_MAX, SDF_MIN) VALUES (:Y, 'FIRST MONTH PTE LTD', 1, 4500, 2)"),
                   {{q("Y"), lastYear}});
    // A year of the company's history, paid as it stands.
    db::Query::run(db, q("INSERT INTO PAYPARA1 ([YEAR], COMPANY) VALUES ('2019', 'FIRST MONTH PTE LTD')"));

    const dbupgrade::UpgradeReport report = logOn(db);
    EXPECT_TRUE(report.changed.contains(q("FIRST_MONTH_ROWS"))) << report.changed.join(QLatin1Char(',')).toStdString();
    // CDAC keeps its one band; SINDA, EUCF and MOSQ3 come whole.
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM CFUND_NEW WHERE CAT = 'CDAC'")), 1);
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM CFUND_NEW WHERE CAT IN ('SINDA', 'EUCF', 'MOSQ3')")), 23);
    EXPECT_EQ(text(db, q("SELECT [DESC] FROM CODE WHERE CATEGORY = 'LEA' AND [CODE] = 'ANNU'")), q("OUR ANNUAL LEAVE"));
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'LEA'")), 10);
    // DBS has a row of the company's: no bank row is added beside it.
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = '7171'")), 1);
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID IN ('7339', '7375', 'CASH', 'CHEQ')")), 4);
    EXPECT_EQ(formulas(db, year), q("312/2288"));
    EXPECT_EQ(sdl(db, year), q("0.25/4500.00/2.00"));
    EXPECT_EQ(sdl(db, lastYear), q("1.00/4500.00/2.00"));
    // This year and last get their pay types and fund pay items; history
    // stays as it was.
    for (const QString& y : {year, lastYear}) {
        EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM PPARA_DR WHERE [YEAR] = :Y"), {{q("Y"), y}}), 15) << y.toStdString();
        EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM ALLOWNCE WHERE [YEAR] = :Y"), {{q("Y"), y}}), 4) << y.toStdString();
    }
    EXPECT_EQ(sdl(db, q("2019")), q("0.00/0.00/0.00"));
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM PPARA_DR WHERE [YEAR] = '2019'")), 0);
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM CPFRET WHERE CODE = 'CPFPALN'")), 49);

    // The user removes a bank and a fund table; the next logon gives
    // neither again.
    db::Query::run(db, q("DELETE FROM PAY_BANK WHERE BANK_ID = '7339'"));
    db::Query::run(db, q("DELETE FROM CFUND_NEW WHERE CAT = 'EUCF'"));
    const dbupgrade::UpgradeReport again = logOn(db);
    EXPECT_FALSE(again.changed.contains(q("FIRST_MONTH_ROWS")));
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = '7339'")), 0);
    EXPECT_EQ(count(db, q("SELECT COUNT(*) FROM CFUND_NEW WHERE CAT = 'EUCF'")), 0);
}

// A created company's month paid through the pay run deducts each
// employee's self-help fund from the company's own tables and pay items,
// and the levy from its own settings, to the cent.
TEST_P(FirstMonthCompanyTest, PayRunDeductsTheFundOfEachRace)
{
    auto company = newCompany();
    db::Database& db = *company;
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 12, 15));
    app::AddDemoPayroll(db, months, q("MASTER"));
    // The funds the employee form gives by race: CDAC for the Chinese,
    // SINDA for the Indian, the mosque fund for a Malay.
    for (const auto& [emp, race, fund] : {std::tuple{"D001", "CHIN", "CDAC"}, std::tuple{"D002", "INDI", "SINDA"},
                                          std::tuple{"D003", "MALA", "MOSQ"}})
        db::Query::run(db, q("UPDATE EMPLOYEE SET RACE_CODE = :R, RFUND_CODE1 = :F WHERE EMP_NO = :E"),
                       {{q("R"), q(race)}, {q("F"), q(fund)}, {q("E"), q(emp)}});

    common::Session session;
    session.Db = &db;
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.setPeriod(months.demoPeriod);
    payrun::PayRunOptions options;
    options.period = months.demoPeriod;
    options.runCode = q("E");
    options.runYear = 2026;
    options.processDescription = q(" - [Process :  ]");
    options.employeeCodes = payrun::SelectRunEmployees(payrun::RunLogonOf(session), QString());
    options.askBeforeRerun = false;
    payrun::PayRunSession run;
    run.userId = q("MASTER");
    run.sessionYear = q("2026");
    run.leaveYear = run.sessionYear;
    run.programVersion = common::ProgramDatabaseVersion();
    run.shortDateFormat = q("dd/MM/yyyy");
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    payrun::ProgramPayRunSteps steps(db, prompt);
    const payrun::PayRunResult paid = payrun::runPayroll(db, run, options, steps.steps(), prompt, progress);
    ASSERT_EQ(paid.processed, 3) << prompt.texts().join(q("|")).toStdString();

    const struct {
        const char* emp;
        const char* fund;
        const char* gross;
        const char* deduction;
        const char* sdl;
    } cases[] = {
        // CDAC's band 2,000.01 to 3,500.00; the levy 0.25 % of 3,400.00.
        {"D001", "CDAC", "3400.00", "-1.00", "8.50"},
        // SINDA's band 4,500.01 to 7,500.00; the levy at its 11.25 maximum.
        {"D002", "SINDA", "4650.00", "-9.00", "11.25"},
        // The mosque fund's band 3,000.01 to 4,000.00; 7.50125 to the cent.
        {"D003", "MOSQ", "3000.50", "-15.00", "7.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emp);
        EXPECT_EQ(db::Query::scalar(db, q("SELECT GROSS_WAGE FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'E' AND EMPCODE = :E"),
                                    {{q("P"), months.demoPeriod}, {q("E"), q(c.emp)}})
                      .asMoney()
                      .toString(2),
                  q(c.gross));
        db::Query item(db, q("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD = :P AND CYCLE = 'E' AND EMPCODE = :E AND ALLW_DED_CODE = :C"));
        item.bind(q("P"), months.demoPeriod).bind(q("E"), q(c.emp)).bind(q("C"), q(c.fund));
        item.open();
        EXPECT_EQ(item.value(0).asMoney().toString(2), q(c.deduction));
        db::Query levy(db, q("SELECT SDF FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'E' AND EMPCODE = :E"));
        levy.bind(q("P"), months.demoPeriod).bind(q("E"), q(c.emp));
        levy.open();
        EXPECT_EQ(levy.value(0).asMoney().toString(2), q(c.sdl));
    }
    EXPECT_FALSE(prompt.anyContains(q("Undefined Paycode"))) << prompt.texts().join(q("|")).toStdString();
}

// A company made in a later year than its template archive: the year the
// creation adds gets its defaults too.
TEST_P(FirstMonthCompanyTest, YearNewerThanTheArchiveGetsItsDefaults)
{
    if (isPg()) {
        GTEST_SKIP() << "server companies are built from the catalogue";
    }
    QTemporaryDir work;
    const QString file = work.filePath(q("ZEM8DATA.db"));
    {
        auto old = db::Database::openSqlite(file);
        shell::BuildCompanyDatabase(*old, *upgrader_, QString(), 2019);
    }
    const QString archive = data_ + QLatin1String("ZEM8DATA.ZIP");
    QFile::remove(archive);
    shell::WriteTemplateArchive(archive, file, q("ZEM8DATA.db"), QLatin1String(ArchivePassword));

    auto company = newCompany();
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(sdl(*company, year), q("0.25/4500.00/2.00"));
    EXPECT_EQ(formulas(*company, year), q("112/2288"));
    EXPECT_EQ(count(*company, q("SELECT COUNT(*) FROM PPARA_DR WHERE [YEAR] = :Y"), {{q("Y"), year}}), 15);
    EXPECT_EQ(count(*company, q("SELECT COUNT(*) FROM ALLOWNCE WHERE [YEAR] = :Y"), {{q("Y"), year}}), 4);
}

// The data files load whole: a sample of their rows.
TEST(FirstMonthData, BuiltInRowsLoad)
{
    EXPECT_EQ(statutory::BuiltInFunds().size(), 4);
    EXPECT_EQ(statutory::BuiltInFundRanges().size(), 28);
    EXPECT_EQ(statutory::BuiltInFundRanges().last().rate, m("26.00"));
    EXPECT_EQ(setup::BuiltInPayTypeHours().size(), 15);
    EXPECT_EQ(setup::BuiltInPayTypeHours().first().payType, q("SN"));
    EXPECT_EQ(setup::BuiltInYearParameterDefaults().size(), 4);
    EXPECT_EQ(leave::StatutoryLeaveCodes().size(), 9);
    EXPECT_EQ(leave::StatutoryAnnualLeaveBands().size(), 8);
    EXPECT_EQ(leave::StatutoryAnnualLeaveBands().last().days, 14);
    EXPECT_EQ(cpf::BuiltInCpfPalLayout().size(), 49);
    EXPECT_EQ(cpf::BuiltInCpfPalLayout().first().fieldType, q("H00"));
    EXPECT_EQ(cpf::BuiltInCpfPalLayout().last().colTo, 145);
    bool sing = false;
    for (const setup::BuiltInCodeRow& r : setup::BuiltInDefaultCodes()) sing |= r.category == q("NAT") && r.code == q("SING");
    EXPECT_TRUE(sing);
}

VELTO_DB_TEST_SUITE(FirstMonthCompanyTest);

} // namespace
} // namespace velto::test
