#pragma once
// The fixture of the pay-record editor tests: a company on disk (SQLite)
// or in a schema of its own (PostgreSQL), so that each editor can have a
// connection of its own, with April's end-of-month run processed.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "payeditor/pay_record_editor.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace velto::test {

inline QString eq(const char* text) { return QString::fromLatin1(text); }

class EditorCompanyTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (!isPg()) {
            dir_ = std::make_unique<QTemporaryDir>();
            db_ = db::Database::openSqlite(dir_->filePath(eq("company.db")));
        }
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
    }
    void TearDown() override
    {
        editors_.clear();
        others_.clear();
        company_.reset();
        DbTest::TearDown();
    }

    PayCompany& co() { return *company_; }

    // The employees, the user's EMPSERV rows and April's run of the given ones.
    void runApril(const QList<FixtureEmployee>& employees, const QStringList& processed)
    {
        for (const FixtureEmployee& e : employees) {
            co().addEmployee(e);
            db::Query::run(db(), eq("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'PAYROLL')"), {{eq("E"), e.code}});
        }
        payrun::PayRunOptions o;
        o.period = eq("202604");
        o.runCode = eq("E");
        o.runYear = 2026;
        o.processDescription = eq(" - [Process :  ]");
        o.employeeCodes = processed;
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        payrun::ProgramPayRunSteps steps(db(), prompt_);
        const payrun::PayRunResult r = payrun::runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
        ASSERT_EQ(r.processed, processed.size());
    }

    // E1 monthly 3,000.00 with transport 100.00 and union -10.00.
    FixtureEmployee e1() const
    {
        FixtureEmployee e = co_const().standardEmployees(4).first();
        e.items = {{eq("TRANS"), Money::fromUnits(100)}, {eq("UNION"), Money::fromUnits(-10)}};
        return e;
    }
    const PayCompany& co_const() const { return *company_; }

    // Another connection to the company's database.
    std::unique_ptr<db::Database> connect()
    {
        if (isPg())
            return std::make_unique<db::Database>(db().settings());
        return db::Database::openSqlite(dir_->filePath(eq("company.db")));
    }

    payrun::EditorOptions options() const
    {
        payrun::EditorOptions o;
        o.period = eq("202604");
        o.runCode = eq("E");
        o.userId = eq("PAYROLL");
        o.user.userId = eq("PAYROLL");
        return o;
    }

    // An editor on a connection of its own (kept until the test ends).
    payrun::PayRecordEditor& openEditor(const payrun::EditorOptions& o)
    {
        others_.push_back(connect());
        editors_.push_back(std::make_unique<payrun::PayRecordEditor>(*others_.back(), session_, o, prompt_));
        return *editors_.back();
    }
    payrun::PayRecordEditor& openEditor() { return openEditor(options()); }

    Money stored(const char* sql, const char* emp = "E1")
    {
        return db::Query::scalar(db(), eq(sql), {{eq("E"), eq(emp)}}).asMoney();
    }
    int count(const QString& sql) { return int(db::Query::scalar(db(), sql).asInt()); }

    static qint64 ridOf(const QList<payrun::EditorRow>& rows, const char* column, const char* value)
    {
        for (const payrun::EditorRow& r : rows)
            if (r.text(eq(column)) == eq(value))
                return r.rid;
        ADD_FAILURE() << "no row " << value;
        return 0;
    }

    // The amount of the code's row in the editor's working copy.
    static QString amountOf(payrun::PayRecordEditor& ed, const char* code)
    {
        for (const payrun::EditorRow& r : ed.allowances())
            if (r.text(eq("ALLW_DED_CODE")) == eq(code))
                return r.money(eq("AMOUNT")).toString(2);
        return eq("none");
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<PayCompany> company_;
    std::vector<std::unique_ptr<db::Database>> others_;
    std::vector<std::unique_ptr<payrun::PayRecordEditor>> editors_;
    payrun::PayRunSession session_ = [] {
        payrun::PayRunSession s;
        s.userId = eq("PAYROLL");
        s.sessionYear = eq("2026");
        s.leaveYear = eq("2026");
        return s;
    }();
};

} // namespace velto::test
