#pragma once
// An installation in a temporary folder on the engine of the test: the
// data folder's company list and the companies as files (SQLite) or as
// databases on the test cluster (PostgreSQL), the template archives built
// from the catalogue, installation secrets and the lowest hash cost.

#include "program_start.h"

#include "common/session/cipher.h"
#include "support/qt_print.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/logon/forms/logon_service.h"
#include "shell/logon/forms/logon_sequence.h"
#include "shell/users/password_change.h"
#include "shell/users/password_store.h"
#include "shell/company/template_archive.h"
#include "support/db_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sodium.h>
#include <atomic>

namespace velto::test {

// The login as the dialog's close check runs it, through the logon service.
class ServiceLogin : public shell::LoginRunner {
public:
    ServiceLogin(ui::Prompt& prompt, QString user, QString password, QString period)
        : prompt_(prompt), user_(std::move(user)), password_(std::move(password)), period_(std::move(period))
    {
    }
    bool runLogin(common::Session& s) override
    {
        ++runs;
        shell::LogonService service(s, prompt_, common::settings());
        shell::LogonRequest request;
        request.userId = user_;
        request.password = password_;
        request.period = period_;
        request.cycle = QStringLiteral("E");
        try {
            service.logOn(request);
        } catch (const shell::LogonRefused&) {
            return false;
        }
        s.setPeriod(period_);
        s.EditCycle = QStringLiteral("E");
        return true;
    }
    int runs = 0;

private:
    ui::Prompt& prompt_;
    QString user_, password_, period_;
};

// Records what the windows after the login are asked to do, and the
// company list as the main window sees it.
class RecordingHost : public shell::SessionHost {
public:
    explicit RecordingHost(shell::CompanyList& list) : list_(list) {}
    void initialiseLogin(common::Session& s) override { calls << QStringLiteral("init:") + s.UserId; }
    void runMainWindow(common::Session& s) override
    {
        calls << QStringLiteral("main:") + s.CompanyCode + QLatin1Char(':') + s.EditPeriod;
        accessDuringSession = list_.find(s.CompanyCode)->accessNo;
    }
    void runUserAdministration(common::Session& s) override { calls << QStringLiteral("admin:") + s.UserId; }
    QStringList calls;
    int accessDuringSession = -1;

private:
    shell::CompanyList& list_;
};

class CompanyDbTest : public DbTest {
protected:
    static constexpr const char* CipherKey = "QW3RTZ8";
    static constexpr const char* ArchivePassword = "tmpl-Pw-91";

    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        ASSERT_TRUE(dir_.isValid());
        data_ = dir_.filePath(QStringLiteral("data/"));
        QDir().mkpath(data_);
        QFile ini(dir_.filePath(QStringLiteral("VELTO.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        const QString key = QLatin1String(CipherKey);
        QString text = QStringLiteral("[PATH]\nDIR=%1\n[SECURITY]\nCIPHERKEY=%2\nDEFAULT_DB_PASSWORD=%3\n")
                           .arg(data_, key, common::DesEncipherHex(QLatin1String(ArchivePassword), key));
        if (isPg()) {
            // The companies on the test cluster, under a name of this test's own.
            static std::atomic<int> seq{0};
            base_ = QStringLiteral("vtco_%1_%2").arg(QCoreApplication::applicationPid()).arg(seq++);
            server_ = db().settings();
            server_.schema.clear();
            text += QStringLiteral("[SETTING]\nSERVERTYPE=REMOTE\n[SERVER]\nHOST=%1\nPORT=%2\nUSER=%3\nDATABASE=%4\n")
                        .arg(server_.host)
                        .arg(server_.port)
                        .arg(server_.user, base_);
        }
        ini.write(text.toUtf8());
        ini.close();
        common::setSettings(common::SettingsFile::loadFile(ini.fileName(), dir_.path()));
        shell::setPasswordHashLimitsForTests({1, crypto_pwhash_MEMLIMIT_MIN});
        location_ = shell::CompanyLocation::fromSettings(common::settings());
        ASSERT_EQ(location_.onServer(), isPg());
        list_ = std::make_unique<shell::CompanyList>(location_);
        upgrader_ = app::makeUpgrader(common::settings());
        if (!isPg())
            installTemplateArchive();
    }

    void TearDown() override
    {
        list_.reset();
        if (isPg()) {
            for (const QString& code : usedCodes_)
                db::Database::dropPgDatabase(server_, location_.companyDatabaseName(code));
            db::Database::dropPgDatabase(server_, base_);
            db::Database::dropPgDatabase(server_, base_ + QLatin1String("_share_folder"));
        }
        shell::setPasswordHashLimitsForTests({});
        common::setSettings(common::SettingsFile());
        DbTest::TearDown();
    }

    shell::CompanyCreationContext creation(ui::Prompt& prompt)
    {
        shell::CompanyCreationContext ctx{location_, *list_, prompt, *upgrader_, false,
                                          QLatin1String(ArchivePassword), {}, {}, shell::minimumPasswordHashLimits()};
        ctx.extractor = app::makeCompanyWindowServices(*upgrader_).extractor;
        return ctx;
    }

    // Creates the company and gives it a master password.
    void createCompany(const QString& code, const QString& name, ui::Prompt& prompt)
    {
        usedCodes_ << code;
        auto ctx = creation(prompt);
        shell::CreateCompany(ctx, code, name);
        auto company = shell::OpenCompanyDatabase(location_, code);
        shell::StoreMasterPassword(*company, QStringLiteral("master-pw"), shell::PasswordHasher());
    }

    // The template archive in the data folder, built from the catalogue as
    // the build makes it (once per test program).
    void installTemplateArchive()
    {
        static QTemporaryDir cache;
        const QString archive = cache.filePath(QStringLiteral("ZEM8DATA.ZIP"));
        if (!QFile::exists(archive)) {
            const QString file = cache.filePath(QStringLiteral("ZEM8DATA.db"));
            {
                auto db = db::Database::openSqlite(file);
                ui::ScriptedPrompt quiet;
                shell::BuildCompanyDatabase(*db, *upgrader_, QString(), QDate::currentDate().year());
            }
            shell::WriteTemplateArchive(archive, file, QStringLiteral("ZEM8DATA.db"), QLatin1String(ArchivePassword));
        }
        QFile::remove(data_ + QLatin1String("ZEM8DATA.ZIP"));
        ASSERT_TRUE(QFile::copy(archive, data_ + QLatin1String("ZEM8DATA.ZIP")));
    }

    std::unique_ptr<db::Database> openCompany(const QString& code) { return shell::OpenCompanyDatabase(location_, code); }

    QTemporaryDir dir_;
    QString data_;
    QString base_;
    db::ConnectionSettings server_;
    shell::CompanyLocation location_;
    std::unique_ptr<shell::CompanyList> list_;
    std::unique_ptr<shell::CompanyUpgrader> upgrader_;
    QStringList usedCodes_;
};

} // namespace velto::test
