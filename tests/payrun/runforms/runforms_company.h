/*
 * Gives each test a database with the payroll tables created, a 2024 company in it, and the
 * objects a run is started with. SetUp builds these in order of need: tables first, then the
 * company and its allowance codes, then the session and the run steps on the same database. Tests
 * add employees, call start() for the bundle a run takes, and read the outcome back through small
 * query helpers that turn rows into strings or amounts to compare. TearDown lets go of the session
 * and steps before the base class cleans up.
 */
#pragma once
// A small company of 2024 for the supplementary run services and forms:
// the pay-run fixture's set-up, the run items of the runs, and a logged-on
// session of user U1 for December 2024 that sees the employees it adds.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "common/session/session.h"
#include "dbupgrade/tables.h"
#include "payengine/program_steps.h"
#include "payrun/run_form_support.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payrun/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "statutory/tables.h"

#include <optional>

namespace velto::test {

inline QString rfq(const char* text) { return QString::fromLatin1(text); }

class RunFormsCompanyTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        payrun::registerTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        shell::registerTables();
        // Works from the registrations above, so a table registered after this call would be
        // missing when the inserts below need it.
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2024);
        // The year matches the PayCompany above. The advance codes get IS_FUND 'N' and the others
        // 'A'; :C is bound once and fills both code and description.
        for (const auto& [code, fund] : {std::pair{"BONUS", "A"}, std::pair{"SPX", "A"}, std::pair{"ADV", "N"},
                                         std::pair{"ADVREP", "N"}, std::pair{"ADVS", "N"}, std::pair{"ADVD", "N"},
                                         std::pair{"VIZ", "A"}, std::pair{"SVS", "A"}})
            db::Query::run(db(), rfq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING) "
                                     "VALUES ('2024', :C, :C, :F, 'F')"),
                           {{rfq("C"), rfq(code)}, {rfq("F"), rfq(fund)}});
        session_ = std::make_unique<common::Session>();
        session_->Db = &db();
        session_->UserId = rfq("U1");
        session_->EditCycle = rfq("E");
        session_->QueryCode = rfq("ALL");
        // The version is held as Money, so 978 cents reads as 9.78.
        session_->DatabaseVersion = Money::fromCents(978);
        session_->setPeriod(rfq("202412"));
        steps_ = std::make_unique<payrun::ProgramPayRunSteps>(db(), prompt_);
    }
    void TearDown() override
    {
        // steps_ was built on db() and session_ holds its address, so both go before the base
        // class tears the database down.
        steps_.reset();
        session_.reset();
        DbTest::TearDown();
    }

    // A monthly employee of U1's selection, aged 40 in 2024.
    void addEmployee(const char* code, QDate hired, const char* salary = "3000")
    {
        FixtureEmployee e;
        e.code = rfq(code);
        e.salary = m(salary);
        e.hired = hired;
        company_->addEmployee(e);
        db::Query::run(db(), rfq("UPDATE EMPLOYEE SET DOB=:D WHERE EMP_NO=:E"), {{rfq("D"), QDate(1984, 6, 1)}, {rfq("E"), rfq(code)}});
        db::Query::run(db(), rfq("INSERT INTO EMPSERV (EMP_NO, USERID, NEW_SALARY) VALUES (:E, 'U1', :S)"),
                       {{rfq("E"), rfq(code)}, {rfq("S"), m(salary)}});
    }

    // RunLogonOf is called afresh each time, so a test that changes session_, such as its
    // EditCycle, must do so before calling start(). The runs of one test share window_.
    payrun::RunStart start() { return payrun::RunStart{payrun::RunLogonOf(*session_), prompt_, progress_, steps_->steps(), &window_}; }

    std::optional<Money> item(const char* cycle, const char* emp, const char* code, const char* period = "202412")
    {
        db::Query q(db(), rfq("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E AND ALLW_DED_CODE=:K"));
        q.bind(rfq("P"), rfq(period)).bind(rfq("C"), rfq(cycle)).bind(rfq("E"), rfq(emp)).bind(rfq("K"), rfq(code));
        q.open();
        // No row gives nullopt, which keeps a removed item apart from one paid as zero.
        return q.eof() ? std::nullopt : std::optional<Money>(q.money(rfq("AMOUNT")));
    }
    qint64 count(const char* sql) { return db::Query::scalar(db(), rfq(sql)).asInt(); }
    QStringList auditOperations()
    {
        QStringList out;
        db::Query a(db(), rfq("SELECT OPERATION FROM AUDITDET ORDER BY TRNNO"));
        for (a.open(); !a.eof(); a.next())
            out << a.text(rfq("OPERATION"));
        return out;
    }
    // "CYCLE FLAG DEDUCT_FUND" of the period's CYCLE rows.
    QStringList cycles()
    {
        QStringList out;
        db::Query q(db(), rfq("SELECT CYCLE, FLAG, DEDUCT_FUND FROM CYCLE WHERE PERIOD='202412' ORDER BY CYCLE"));
        // An empty FLAG leaves two spaces side by side, as in "S  F".
        for (q.open(); !q.eof(); q.next())
            out << q.text(rfq("CYCLE")) + rfq(" ") + q.text(rfq("FLAG")) + rfq(" ") + q.text(rfq("DEDUCT_FUND"));
        return out;
    }

    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    payrun::LineCollector window_;
    std::unique_ptr<PayCompany> company_;
    std::unique_ptr<common::Session> session_;
    std::unique_ptr<payrun::ProgramPayRunSteps> steps_;
};

} // namespace velto::test
