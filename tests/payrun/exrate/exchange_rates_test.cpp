// Exchange rates of a run: which EXRATE row a lookup takes on each keying
// of the table, and a multi-currency pay run through the program's step
// set, where the rate converts the salary and the foreign recurring items
// to the cent and a missing rate stops only its employee.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "payengine/exchange_rates.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payrun/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"
#include "../run_options.h"

#include <gtest/gtest.h>

namespace velto::test::exchange_rates_test {

using namespace payrun;

QString q(const char* text) { return QString::fromLatin1(text); }

class ExchangeRatesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        payrun::registerTables();
    }

    void rate(const char* curr, const char* period, const char* cycle, const char* emp, double value)
    {
        db::Query::run(db(), q("INSERT INTO EXRATE (CURR, EXCODE, PERIOD, CYCLE, EMP_NO, EX_RATE) "
                               "VALUES (:C, 'SGD', :P, :Y, :E, :R)"),
                       {{q("C"), q(curr)}, {q("P"), q(period)}, {q("Y"), q(cycle)}, {q("E"), q(emp)}, {q("R"), value}});
    }
};

TEST_P(ExchangeRatesTest, EmployeesOwnRowBeforeTheCompanyRowOfTheSameCycle)
{
    createTables({"EXRATE"});
    rate("USD", "202604", "E", "NONE", 1.3);
    rate("USD", "202604", "E", "A1", 1.34575);
    rate("USD", "202604", "M", "B2", 9.99);     // B2's row of another run
    rate("USD", "202605", "E", "B2", 8.88);     // and of another period
    rate("EUR", "202604", "M", "NONE", 1.4567); // mid-month only
    rate("USD", "202604", "E", "Z3", 0);        // a rate never filled in

    ExchangeRates rates(db());
    EXPECT_EQ(rates.keying(), ExchangeRateKeying::Employee);
    struct Case {
        const char* curr;
        const char* cycle;
        const char* emp;
        double rate;   // 0: none
    };
    const Case cases[] = {
        {"USD", "E", "A1", 1.34575}, // his own row, though a company row exists
        {"USD", "E", "B2", 1.3},     // no row of his in this run: the company's
        {"USD", "M", "B2", 9.99},
        {"USD", "M", "A1", 0},       // the company's row is of the end-of-month run only
        {"EUR", "M", "A1", 1.4567},
        {"EUR", "E", "A1", 0},
        {"JPY", "E", "A1", 0},
        {"USD", "E", "Z3", 0},       // his zero rate is no rate; the company's does not replace it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.curr) + c.cycle + c.emp);
        const ExchangeRateLookup r = rates.Find(q(c.curr), q("SGD"), q("202604"), q(c.cycle), q(c.emp));
        if (c.rate == 0) {
            EXPECT_FALSE(r.rate);
            EXPECT_EQ(r.notice, q("ERR 9000. Unable to locate exchange rate. Employee# ") + q(c.emp) + q(" Curr Code ")
                                    + q(c.curr) + q(" Trx Code SGD cycle : ") + q(c.cycle));
        } else {
            ASSERT_TRUE(r.rate);
            EXPECT_DOUBLE_EQ(*r.rate, c.rate);
            EXPECT_TRUE(r.notice.isEmpty());
        }
    }
    // The rate is of the currency pair as asked: no SGD-to-USD row.
    EXPECT_FALSE(rates.Find(q("SGD"), q("USD"), q("202604"), q("E"), q("A1")).rate);

    // Through the run's interface the notice goes to the log it is given.
    struct Notices : payrules::PayLog {
        QStringList lines;
        void logMessage(const QString& message) override { lines << message; }
    } notices;
    ExchangeRates reporting(db());
    EXPECT_DOUBLE_EQ(reporting.LocateExchangeRate(q("USD"), q("SGD"), {q("202604"), q("E"), q("A1")}, &notices).value_or(0),
                     1.34575);
    EXPECT_TRUE(notices.lines.isEmpty());
    EXPECT_FALSE(reporting.LocateExchangeRate(q("GBP"), q("SGD"), {q("202604"), q("E"), q("A1")}, &notices));
    EXPECT_EQ(notices.lines, QStringList{q("ERR 9000. Unable to locate exchange rate. Employee# A1 Curr Code GBP Trx Code SGD cycle : E")});
    // Without a log the lookup notes nothing.
    EXPECT_FALSE(reporting.LocateExchangeRate(q("GBP"), q("SGD"), {q("202604"), q("E"), q("A1")}, nullptr));
}

// Companies whose table has no EMP_NO key the rate by cycle; older ones by
// period alone, and a rate missing there is not reported.
TEST_P(ExchangeRatesTest, OlderTablesKeyTheRateByCycleOrByPeriod)
{
    db().createTable(db::TableDef(q("EXRATE"), {{"CURR", 'C', 8}, {"EXCODE", 'C', 8}, {"PERIOD", 'C', 6}, {"CYCLE", 'C', 1},
                                                {"EX_RATE", 'Z'}}));
    db::Query::run(db(), q("INSERT INTO EXRATE (CURR, EXCODE, PERIOD, CYCLE, EX_RATE) VALUES "
                           "('USD', 'SGD', '202604', 'E', 1.35), ('USD', 'SGD', '202604', 'M', 1.33)"));
    {
        ExchangeRates rates(db());
        EXPECT_EQ(rates.keying(), ExchangeRateKeying::Cycle);
        EXPECT_DOUBLE_EQ(rates.Find(q("USD"), q("SGD"), q("202604"), q("M"), q("A1")).rate.value_or(0), 1.33);
        EXPECT_DOUBLE_EQ(rates.Find(q("USD"), q("SGD"), q("202604"), q("E"), q("A1")).rate.value_or(0), 1.35);
        const ExchangeRateLookup missing = rates.Find(q("USD"), q("SGD"), q("202604"), q("S"), q("A1"));
        EXPECT_FALSE(missing.rate);
        EXPECT_EQ(missing.notice, q("ERR 9000. Unable to locate exchange rate. Employee# A1 Curr Code USD Trx Code SGD cycle : S"));
    }

    db().dropTable(q("EXRATE"));
    db().createTable(db::TableDef(q("EXRATE"), {{"CURR", 'C', 8}, {"EXCODE", 'C', 8}, {"PERIOD", 'C', 6}, {"EX_RATE", 'Z'}}));
    db::Query::run(db(), q("INSERT INTO EXRATE (CURR, EXCODE, PERIOD, EX_RATE) VALUES ('USD', 'SGD', '202604', 1.36)"));
    {
        ExchangeRates rates(db());
        EXPECT_EQ(rates.keying(), ExchangeRateKeying::Period);
        EXPECT_DOUBLE_EQ(rates.Find(q("USD"), q("SGD"), q("202604"), q("S"), q("A1")).rate.value_or(0), 1.36);
        const ExchangeRateLookup missing = rates.Find(q("USD"), q("SGD"), q("202605"), q("E"), q("A1"));
        EXPECT_FALSE(missing.rate);
        EXPECT_TRUE(missing.notice.isEmpty());
    }

    db().dropTable(q("EXRATE"));
    ExchangeRates none(db());
    EXPECT_EQ(none.keying(), ExchangeRateKeying::None);
    const ExchangeRateLookup r = none.Find(q("USD"), q("SGD"), q("202604"), q("E"), q("A1"));
    EXPECT_FALSE(r.rate);
    EXPECT_TRUE(r.notice.isEmpty());
}

VELTO_DB_TEST_SUITE(ExchangeRatesTest);

// A multi-currency company: staff paid in a foreign currency (LOCAL_CURR_CODE
// "T") have salary and foreign items converted to SGD at the run's rate.
class MultiCurrencyRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        payrun::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        session_.userId = q("PAYROLL");
        session_.sessionYear = q("2026");
        session_.leaveYear = q("2026");
        session_.customer = common::CustomerProfile({.customId2 = q("MULTICURRENCY")});
    }

    void addForeignEmployee(const char* code, const char* salary, const char* currency, QList<FixtureItem> items = {})
    {
        FixtureEmployee e;
        e.code = q(code);
        e.salary = m(salary);
        e.hired = QDate(2020, 1, 6);
        e.items = std::move(items);
        company_->addEmployee(e);
        db::Query::run(db(), q("UPDATE EMPLOYEE SET DOB=:D, LOCAL_CURR_CODE='T', FCURR_CODE=:C WHERE EMP_NO=:E"),
                       {{q("D"), QDate(1990, 6, 1)}, {q("C"), q(currency)}, {q("E"), q(code)}});
    }
    void itemCurrency(const char* emp, const char* code, const char* currency)
    {
        db::Query::run(db(), q("UPDATE EMP_ALW SET CURR_CODE=:C WHERE EMP_NO=:E AND ALLOW_CODE=:A"),
                       {{q("C"), q(currency)}, {q("E"), q(emp)}, {q("A"), q(code)}});
    }
    void rate(const char* curr, const char* emp, double value, const char* cycle = "E")
    {
        db::Query::run(db(), q("INSERT INTO EXRATE (CURR, EXCODE, PERIOD, CYCLE, EMP_NO, EX_RATE) "
                               "VALUES (:C, 'SGD', '202604', :Y, :E, :R)"),
                       {{q("C"), q(curr)}, {q("Y"), q(cycle)}, {q("E"), q(emp)}, {q("R"), value}});
    }

    PayRunResult run(const QStringList& codes)
    {
        PayRunOptions o = monthRunOptions(codes);
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    Money basic(const char* emp)
    {
        return db::Query::scalar(db(), q("SELECT BASIC FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E"),
                                 {{q("E"), q(emp)}})
            .asMoney();
    }
    // The employee's items as "CODE AMOUNT RATE CURR FAMOUNT".
    QStringList items(const char* emp)
    {
        db::Query d(db(), q("SELECT ALLW_DED_CODE, AMOUNT, EX_RATE, CURR_CODE, FAMOUNT FROM P_DTRXAW WHERE PERIOD='202604' "
                            "AND CYCLE='E' AND EMPCODE=:E ORDER BY ALLW_DED_CODE"));
        d.bind(q("E"), q(emp));
        QStringList out;
        for (d.open(); !d.eof(); d.next())
            out << d.text(q("ALLW_DED_CODE")) + q(" ") + d.money(q("AMOUNT")).toString(2) + q(" ")
                    + d.money(q("EX_RATE")).toString(4) + q(" ") + d.text(q("CURR_CODE")) + q(" ")
                    + d.money(q("FAMOUNT")).toString(2);
        return out;
    }
    QStringList errorLog()
    {
        db::Query l(db(), q("SELECT MSG FROM ERRORLOG WHERE USERID='PAYROLL' ORDER BY RID"));
        QStringList out;
        for (l.open(); !l.eof(); l.next())
            out << l.text(q("MSG"));
        return out;
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_;
};

TEST_P(MultiCurrencyRunTest, SalaryAndForeignItemsConvertedAtTheRunsRate)
{
    // F1 has a rate of his own; F2 takes the company's; a row of the
    // mid-month run is never taken by the end-of-month run.
    addForeignEmployee("F1", "3125.55", "USD", {{q("TRANS"), m("200")}, {q("MEAL"), m("2480.40")}});
    itemCurrency("F1", "TRANS", "EUR");
    itemCurrency("F1", "MEAL", "JPY");
    addForeignEmployee("F2", "2000", "USD");
    rate("USD", "NONE", 1.3);
    rate("USD", "F1", 1.34575);
    rate("USD", "F2", 7.77, "M");
    rate("EUR", "NONE", 1.4567);
    rate("JPY", "F1", 0.0121);

    const PayRunResult r = run({q("F1"), q("F2")});
    ASSERT_EQ(r.processed, 2) << (r.failures.isEmpty() ? std::string() : r.failures.first().message.toStdString());

    // 3,125.55 USD x 1.34575 = 4,206.2089125 -> 4,206.21 SGD.
    EXPECT_EQ(basic("F1"), m("4206.21"));
    // 2,000.00 USD x 1.3 (the company's rate) = 2,600.00.
    EXPECT_EQ(basic("F2"), m("2600.00"));
    // Each item at the rate of its own currency: 200.00 EUR x 1.4567 =
    // 291.34; 2,480.40 JPY x 0.0121 = 30.01284 -> 30.01. The foreign amount
    // and the rate stay on the row.
    EXPECT_EQ(items("F1"), (QStringList{q("MEAL 30.01 0.0121 JPY 2480.40"), q("TRANS 291.34 1.4567 EUR 200.00")}));
    EXPECT_TRUE(errorLog().filter(q("ERR 9000")).isEmpty()) << errorLog().join(q(" | ")).toStdString();
}

TEST_P(MultiCurrencyRunTest, MissingRateStopsOnlyItsEmployee)
{
    // G1's salary currency has no rate; G2's salary does, but one of his
    // items is in a currency without one; G3 is complete.
    addForeignEmployee("G1", "3000", "JPY");
    addForeignEmployee("G2", "1000", "SGD", {{q("TRANS"), m("150")}});
    itemCurrency("G2", "TRANS", "GBP");
    addForeignEmployee("G3", "1000", "USD");
    rate("USD", "NONE", 1.3);
    rate("GBP", "NONE", 1.7, "M");

    const PayRunResult r = run({q("G1"), q("G2"), q("G3")});
    EXPECT_EQ(r.processed, 1);
    EXPECT_EQ(r.failed, 2);
    ASSERT_EQ(r.failures.size(), 2);
    EXPECT_EQ(r.failures[0].empCode, q("G1"));
    EXPECT_EQ(r.failures[0].message, q("Employee# G1 Curr Code JPY Unable to Locate Exchange Rate !"));
    EXPECT_EQ(r.failures[1].empCode, q("G2"));
    EXPECT_EQ(r.failures[1].message, q("Employee# G2 Curr Code GBP Unable to Locate Exchange Rate !"));

    // The failed employees' rows are rolled back; the notice of the lookup
    // and the failure stay in the user's log, in that order (G3's notice of
    // his missing bank account follows).
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE IN ('G1', 'G2')")).asInt(), 0);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE IN ('G1', 'G2')")).asInt(), 0);
    EXPECT_EQ(errorLog().mid(0, 4).join(q(" | ")), (QStringList{q("ERR 9000. Unable to locate exchange rate. Employee# G1 Curr Code JPY Trx Code SGD cycle : E"),
                                       q("Employee# G1 Curr Code JPY Unable to Locate Exchange Rate !"),
                                       q("ERR 9000. Unable to locate exchange rate. Employee# G2 Curr Code GBP Trx Code SGD cycle : E"),
                                       q("Employee# G2 Curr Code GBP Unable to Locate Exchange Rate !")}).join(q(" | ")));
    EXPECT_EQ(errorLog().size(), 5);
    // 1,000.00 USD x 1.3.
    EXPECT_EQ(basic("G3"), m("1300.00"));
}

// Staff paid in SGD, and companies without the multi-currency setting, are
// never converted, whatever rate rows there are.
TEST_P(MultiCurrencyRunTest, NoConversionWithoutTheSettingOrForLocalStaff)
{
    addForeignEmployee("H1", "3000", "USD", {{q("TRANS"), m("200")}});
    itemCurrency("H1", "TRANS", "EUR");
    addForeignEmployee("H2", "3000", "USD");
    db::Query::run(db(), q("UPDATE EMPLOYEE SET LOCAL_CURR_CODE='F' WHERE EMP_NO='H2'"));
    rate("USD", "NONE", 1.3);
    rate("EUR", "NONE", 1.4567);

    session_.customer = common::CustomerProfile();
    PayRunResult r = run({q("H1")});
    ASSERT_EQ(r.processed, 1);
    EXPECT_EQ(basic("H1"), m("3000.00"));
    EXPECT_EQ(items("H1"), QStringList{q("TRANS 200.00 0.0000  0.00")});

    session_.customer = common::CustomerProfile({.customId2 = q("MULTICURRENCY")});
    r = run({q("H2")});
    ASSERT_EQ(r.processed, 1);
    EXPECT_EQ(basic("H2"), m("3000.00"));
}

VELTO_DB_TEST_SUITE(MultiCurrencyRunTest);

} // namespace velto::test::exchange_rates_test
