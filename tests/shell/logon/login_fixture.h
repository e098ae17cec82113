/*
 * Builds the ground the logon tests stand on: tables, an ini file with enciphered built-in users,
 * cheap password hashing, pay parameters for two years and a session bound to the test database.
 * Tests then add users, drive the dialogs with simulated keys and clicks, and read the PASS row
 * back to see what a logon stored. Settings and hash limits are shared by the whole process, so
 * TearDown puts them back.
 */
#pragma once
// A company database with users, a session on it and installation settings
// for the logon tests. Password hashing runs at its lowest cost here
// (through the test-only path; the settings cannot lower it).

#include "common/session/cipher.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/sql/users_fixture.h"
#include "leave/tables.h"
#include "shell/users/forms/TFormPassword.h"
#include "shell/users/password_store.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sodium.h>
#include <functional>
#include <memory>

namespace velto::test {

class LoginDbTest : public UsersDbTest {
protected:
    // The same key goes into the CIPHERKEY line of the ini file and enciphers the three values
    // beside it, so the two uses must stay in step.
    static constexpr const char* CipherKey = "K7Q2XZP";

    void SetUp() override
    {
        UsersDbTest::SetUp();
        leave::registerTables();
        createTables({"PAYPARA", "PAYPARA1", "CUSTOM", "LEAVESET", "CODE"});
        createPayGroupTables();

        QFile ini(dir_.filePath(QStringLiteral("VELTO.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        const QString key = QLatin1String(CipherKey);
        // The multi-argument arg fills the places by number, not by their order in the text: %4,
        // the enciphered maintenance id, stands before %3, the alternative master password.
        ini.write(QStringLiteral("[SECURITY]\nCIPHERKEY=%1\nMASTER_USER_PASSWORD=%2\nMAINTENANCE_USER=%4\n"
                                 "MASTER_PASSWORD_ALT=%3\nPWHASH_OPSLIMIT=1\nPWHASH_MEMLIMIT=8192\n")
                      .arg(key, common::DesEncipherHex(QStringLiteral("maint-pw"), key),
                           common::DesEncipherHex(QStringLiteral("alt-pw1"), key),
                           common::DesEncipherHex(QStringLiteral("ZMAINT"), key))
                      .toUtf8());
        ini.close();
        common::setSettings(common::SettingsFile::loadFile(ini.fileName(), dir_.path()));
        // The settings file asks for a cost below the floor, which the
        // program ignores; the suite lowers it through the test-only path.
        shell::setPasswordHashLimitsForTests({1, crypto_pwhash_MEMLIMIT_MIN});

        // Replacement passwords typed in the tests have at least these eight characters, as
        // renewed1 does.
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (MIN_PASSWORD) VALUES (8)"));
        for (const char* year : {"2024", "2025"})
            db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY, MASTER) VALUES (:Y, 'ACME', :M)"),
                           {{QStringLiteral("Y"), QLatin1String(year)},
                            {QStringLiteral("M"), shell::HashPassword(QStringLiteral("master-pw"))}});

        session_ = std::make_unique<common::Session>();
        session_->Db = &db();
    }

    void TearDown() override
    {
        // The session holds a plain pointer to the database, so it must go before the base class
        // tears the database down.
        session_.reset();
        shell::setPasswordHashLimitsForTests({});
        common::setSettings(common::SettingsFile());
        UsersDbTest::TearDown();
    }

    common::Session& session() { return *session_; }

    // One PASS row before it is inserted. Tests fill it by position, id then password, so those
    // two fields must stay first. The defaults describe somebody who has logged on before, has no
    // expiry date and was logged out properly; a null accessDate means a first logon instead,
    // which forces a password change.
    struct User {
        QString id;
        QString password;              // stored as given (see hashed)
        bool hashed = true;
        QDate accessDate = QDate(2024, 1, 2);
        QDate expiredDate;
        int renewPeriod = 0;
        QString query = QStringLiteral("N");
        QString hideWage = QStringLiteral("N");
        QString viewData = QStringLiteral("N");
        QString lock = QStringLiteral("F");
        QString period;
        QString cycle;
        QString printer;
        QString printerName;
    };

    // The columns after PRINTERNAME get fixed values that tests look for later: E9 arrives in the
    // session as AccessLock, and ACCESSNUM starts at 2 so that the 0 read after a logon proves it
    // was reset.
    void addUser(const User& u)
    {
        db::Query::run(
            db(),
            QStringLiteral("INSERT INTO PASS (ID, PASSWORD, QUERY, HIDEWAGE, VIEWDATA, ACCESS_DATE, EXPIRED_DATE, "
                           "RENEW_PERIOD, [LOCK], PERIOD, CYCLE, PRINTER, PRINTERNAME, ACCESS_LOCK, EMPID, ALLOW_VIEW, "
                           "LOCK_BASIC, ENABLED_CAREER, ACCESSNUM, ENABLED_AUTO) VALUES (:I, :P, :Q, :H, :V, :A, :E, :R, :L, :PE, :C, "
                           ":PR, :PN, 'T', 'E9', 'T', 'T', 'T', 2, 'T')"),
            {{QStringLiteral("I"), u.id},
             {QStringLiteral("P"), u.hashed ? shell::HashPassword(u.password) : u.password},
             {QStringLiteral("Q"), u.query},
             {QStringLiteral("H"), u.hideWage},
             {QStringLiteral("V"), u.viewData},
             {QStringLiteral("A"), u.accessDate},
             {QStringLiteral("E"), u.expiredDate},
             {QStringLiteral("R"), u.renewPeriod},
             {QStringLiteral("L"), u.lock},
             {QStringLiteral("PE"), u.period},
             {QStringLiteral("C"), u.cycle},
             {QStringLiteral("PR"), u.printer},
             {QStringLiteral("PN"), u.printerName}});
    }

    // The log value decides the session's role; AUDITOR, for instance, becomes AUDIT.
    void addSysCont(const QString& log, const QString& id, const QString& password)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO SYSCONT ([LOG], USERID, PASSWORD) VALUES (:L, :U, :P)"),
                       {{QStringLiteral("L"), log}, {QStringLiteral("U"), id},
                        {QStringLiteral("P"), shell::HashPassword(password)}});
    }

    // The id is bound as a parameter, but the column name is pasted into the SQL, so a reserved
    // word needs its brackets, as in "[LOCK]".
    QString passValue(const QString& id, const char* column)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM PASS WHERE ID = :I").arg(QLatin1String(column)),
                                 {{QStringLiteral("I"), id}})
            .asString();
    }
    QDate passDate(const QString& id, const char* column)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM PASS WHERE ID = :I").arg(QLatin1String(column)),
                                 {{QStringLiteral("I"), id}})
            .asDate();
    }

    static void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // A missing button ends only this helper; the calling test goes on with a recorded failure.
    static void click(QWidget* dialog, const char* button)
    {
        auto* b = dialog->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Acts on the password dialog once the parent opens it (modally).
    static void whenPasswordDialogShows(QObject* parent, std::function<void(shell::TFormPassword*)> act)
    {
        // The modal dialog blocks the caller, so this must be armed before the click that opens
        // it; the timer then fires inside the dialog's own event loop.
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, parent, act] {
            auto* d = parent->findChild<shell::TFormPassword*>();
            if (d && d->isVisible()) {
                // Stopping before act runs keeps the action to one call, even if act processes
                // events for longer than the interval.
                timer->stop();
                timer->deleteLater();
                act(d);
            }
        });
        timer->start();
    }

    QTemporaryDir dir_;
    std::unique_ptr<common::Session> session_;
};

} // namespace velto::test
