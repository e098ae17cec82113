/*
 * Gives the tests built on it a ready Session and prompt before each case and takes both down
 * after it. SetUp needs the base class first, since the tables and the session's Db pointer rest
 * on its database; TearDown goes the opposite way and drops the session before the base class
 * cleans up.
 */
#pragma once
// A company database with the user, rights, audit and employee tables, a
// session of the administrator and a scripted prompt.

#include "common/session/session.h"
#include "common/sql/users_fixture.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/users/password_store.h"

#include <memory>

namespace velto::test {

class AdminDbTest : public UsersDbTest {
protected:
    void SetUp() override
    {
        UsersDbTest::SetUp();
        createTables({"PASSDEF", "PASSDEF2", "PASSWORK", "PQUERYHD", "AUDITDET", "AUDITDTL", "E_SETUP0", "USERAUDIT_RPT"});
        shell::setPasswordHashLimitsForTests({1, 8192});
        session_ = std::make_unique<common::Session>();
        session_->Db = &db();
        session_->UserId = QStringLiteral("SYSCON");
        session_->EditPeriod = QStringLiteral("202405");
        session_->EditCycle = QStringLiteral("M");
        prompt_ = std::make_unique<ui::ScriptedPrompt>();
    }

    void TearDown() override
    {
        prompt_.reset();
        session_.reset();
        // Replaces the limits set in SetUp with a default value, so that they do not carry over to
        // later tests.
        shell::setPasswordHashLimitsForTests({});
        UsersDbTest::TearDown();
    }

    common::Session& session() { return *session_; }
    ui::ScriptedPrompt& prompt() { return *prompt_; }

    // Any query with one numeric result will do; callers also read MAX(TRNNO) through it.
    qint64 count(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        return db::Query::scalar(db(), sql, params).asInt();
    }

    std::unique_ptr<common::Session> session_;
    std::unique_ptr<ui::ScriptedPrompt> prompt_;
};

} // namespace velto::test
