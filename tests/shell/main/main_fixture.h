#pragma once
// A company with users, company parameters for 2024 and 2025, audit tables
// and a session of an ordinary user, for the main-window tests.

#include "common/session/session.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/logon/login_fixture.h"

namespace velto::test {

class MainDbTest : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        createTables({"AUDITDET", "AUDITDTL"});
        db().execScript(QStringLiteral(
            "CREATE TABLE PAYPARA2 (TYPE VARCHAR(3), CODE VARCHAR(8), COMPANY VARCHAR(60), CFUND_NO VARCHAR(20), "
            "CBANK_ACCOUNT_NO VARCHAR(40))"));
        common::Session& s = session();
        s.UserId = QStringLiteral("U1");
        s.CompanyCode = QStringLiteral("ACME");
        s.EditCycle = QStringLiteral("E");
        s.AuditFlag = QStringLiteral("T");
        s.setPeriod(QStringLiteral("202405"));
    }

    void setLock(const QString& year, const QString& lock, const QString& lockPeriod)
    {
        db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET [LOCK] = :L, LOCKPERIOD = :P WHERE [YEAR] = :Y"),
                       {{QStringLiteral("L"), lock}, {QStringLiteral("P"), lockPeriod}, {QStringLiteral("Y"), year}});
    }
    QString paypara1(const QString& year, const char* column)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM PAYPARA1 WHERE [YEAR] = :Y").arg(QLatin1String(column)),
                                 {{QStringLiteral("Y"), year}})
            .asString();
    }
    QStringList auditOperations()
    {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT OPERATION FROM AUDITDET ORDER BY TRNNO"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(QStringLiteral("OPERATION"));
        return out;
    }

    ui::ScriptedPrompt prompt_;
};

} // namespace velto::test
