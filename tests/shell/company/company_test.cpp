// Company creation, logon and deletion on both engines.
#include "company_fixture.h"

#include "dbupgrade/index_catalogue.h"
#include "dbupgrade/schema_ops.h"
#include "dbupgrade/upgrade_chain.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using shell::CompanyLogon;

class CompanyTest : public CompanyDbTest {
protected:
    // A master check that answers as told and counts its runs.
    struct FixedMasterCheck : shell::MasterPasswordCheck {
        bool answer = true;
        int runs = 0;
        bool verify(db::Database& company) override
        {
            ++runs;
            // The check runs on the company's own database.
            EXPECT_TRUE(company.tableExists(QStringLiteral("PAYPARA1")));
            return answer;
        }
    };

    bool deleteCompany(const QString& code, ui::Prompt& prompt, FixedMasterCheck& check, bool purge, int* purgeRuns)
    {
        shell::CompanyDeletionContext ctx{location_, *list_, prompt, check, [purge, purgeRuns] {
                                              ++*purgeRuns;
                                              return purge;
                                          }};
        return shell::DeleteCompany(ctx, code);
    }

    CompanyLogon::Outcome logOn(const QString& code, shell::LoginRunner& login, ui::Prompt& prompt,
                                shell::SessionHost* host, std::unique_ptr<CompanyLogon>& logon)
    {
        logonContext_ = std::make_unique<shell::LogonContext>(shell::LogonContext{
            common::settings(), location_, *list_, prompt, *upgrader_, login, host, dir_.path()});
        logon = std::make_unique<CompanyLogon>(*logonContext_);
        return logon->run(code);
    }

    std::unique_ptr<shell::LogonContext> logonContext_;
};

TEST_P(CompanyTest, CreatedCompanyHasEveryCatalogueTableIndexAndTheNewestVersion)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("acme"), QStringLiteral("ACME PTE LTD"), prompt);

    // The code is stored and named in upper case.
    const auto row = list_->find(QStringLiteral("ACME"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, QStringLiteral("ACME PTE LTD"));
    EXPECT_EQ(row->totalStaff, 0);
    EXPECT_EQ(row->accessNo, 0);
    EXPECT_TRUE(QFileInfo(data_ + QLatin1String("COMPANY/ACME")).isDir());
    if (!isPg()) {
        EXPECT_TRUE(QFileInfo::exists(data_ + QLatin1String("COMPANY/ACME/ACME.db")));
    }

    auto company = openCompany(QStringLiteral("ACME"));
    for (const db::TableDef* def : db::Catalogue::instance().all())
        ASSERT_TRUE(company->tableExists(def->name())) << def->name().toStdString();
    // Every unconditional tag of the index catalogue on the tables the
    // company has.
    const auto& indexes = dbupgrade::IndexCatalogue::builtIn();
    int checked = 0;
    for (const QString& key : indexes.routineKeys()) {
        const dbupgrade::ReindexRoutine* r = indexes.routine(key);
        if (!company->tableExists(r->table))
            continue;
        QHash<QString, bool> built;   // index name -> unique
        for (const dbupgrade::IndexInfo& i : dbupgrade::tableIndexes(*company, r->table))
            built.insert(i.name, i.unique);
        for (const dbupgrade::IndexTag& tag : r->tags) {
            if (!tag.when.isEmpty() || !tag.uniqueWhen.isEmpty())
                continue;
            const QString name = dbupgrade::tagIndexName(r->table, tag.name);
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(built.contains(name));
            EXPECT_EQ(built.value(name), tag.unique);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    // For example the CPF rate table's unique key.
    bool cpfKey = false;
    for (const dbupgrade::IndexInfo& i : dbupgrade::tableIndexes(*company, QStringLiteral("CPFNEW2")))
        if (i.unique && i.definition.contains(QStringLiteral("CPF_AGE_TYPE"), Qt::CaseInsensitive) &&
            i.definition.contains(QStringLiteral("AGE_FROM"), Qt::CaseInsensitive))
            cpfKey = true;
    EXPECT_TRUE(cpfKey);
    // The version markers are at their newest: the logon's chain has
    // nothing left to do.
    ui::ScriptedPrompt quiet;
    ui::CountingProgress progress;
    const auto report = dbupgrade::RunLogonUpgrade(*company, {}, quiet, progress);
    EXPECT_TRUE(report.changed.isEmpty()) << report.changed.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(report.ran.isEmpty());
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT VERSION FROM PAYPARA")).asMoney(),
              shell::ProgramDatabaseVersion());
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM PAYPARA")).asInt(), 1);
    // Every company-parameter row carries the new name.
    db::Query years(*company, QStringLiteral("SELECT YEAR, COMPANY FROM PAYPARA1"));
    int n = 0;
    for (years.open(); !years.eof(); years.next(), ++n)
        EXPECT_EQ(years.text(QStringLiteral("COMPANY")), QStringLiteral("ACME PTE LTD"));
    EXPECT_GE(n, 1);
}

TEST_P(CompanyTest, ExistingCodeAndPathLikeCodesAreRefusedBeforeAnythingIsMade)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    auto ctx = creation(prompt);
    try {
        shell::CreateCompany(ctx, QStringLiteral("ACME"), QStringLiteral("OTHER"));
        FAIL() << "an existing company was created again";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Company already exist !"));
    }
    EXPECT_EQ(list_->find(QStringLiteral("ACME"))->name, QStringLiteral("ACME PTE LTD"));

    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"../X", "Invalid Company Code : ../X"},
        {"A/B", "Invalid Company Code : A/B"},
        {"..", "Invalid Company Code : .."},
        {"A\\B", "Invalid Company Code : A\\B"},
        {"#M", "Invalid Company Code : #M"},
        {"TOOLONG99", "Invalid Company Code : TOOLONG99 (longer than 8 characters)"},
        {"TOO/LONG9", "Invalid Company Code : TOO/LONG9"},
        {"", "Invalid Blank Code !"},
        {"   ", "Invalid Blank Code !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        try {
            shell::CreateCompany(ctx, QString::fromUtf8(c.code), QStringLiteral("X"));
            ADD_FAILURE() << "created";
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            // The window keeps its new row for a blank entry only.
            EXPECT_EQ(dynamic_cast<const shell::BlankCompanyEntry*>(&e) != nullptr, !*c.code || QByteArray(c.code).trimmed().isEmpty());
        }
    }
    // A blank name, and a master password against the logon's rules.
    struct NameCase {
        const char* name;
        const char* password;
        const char* message;
    };
    const NameCase names[] = {
        {"", "", "Invalid Blank Company Name !"},
        {"   ", "good-pw-1", "Invalid Blank Company Name !"},
        {"NEW CO", "short", "Please input Password with Minimum 6 digits!"},
        // One character past the list's column: refused whole, never cut.
        {"NEW COMPANY NAME THAT IS FORTY-ONE CHARS.", "good-pw-1", "Company Name is longer than 40 characters !"},
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.name);
        ctx.masterPassword = QString::fromUtf8(c.password);
        try {
            shell::CreateCompany(ctx, QStringLiteral("NEWCO"), QString::fromUtf8(c.name));
            ADD_FAILURE() << "created";
            usedCodes_ << QStringLiteral("NEWCO");
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(dynamic_cast<const shell::BlankCompanyEntry*>(&e) != nullptr, QByteArray(c.name).trimmed().isEmpty());
        }
    }
    EXPECT_FALSE(list_->find(QStringLiteral("NEWCO")));
    EXPECT_FALSE(shell::CompanyDatabaseExists(location_, QStringLiteral("NEWCO")));
    // Nothing was made anywhere: the data folder holds the list, the one
    // company and nothing else.
    EXPECT_EQ(QDir(data_ + QLatin1String("COMPANY")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ACME")});
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("X"))));
    EXPECT_FALSE(QFileInfo::exists(data_ + QLatin1String("X")));
    EXPECT_EQ(list_->rows().size(), 1);
}

TEST_P(CompanyTest, LogonRunsTheSessionAndLeavesTheAccessCountWhereItStarted)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    auto company = openCompany(QStringLiteral("ACME"));
    const QString y = db::Query::scalar(*company, QStringLiteral("SELECT MAX(YEAR) FROM PAYPARA1")).asString();
    company.reset();

    RecordingHost host(*list_);
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), y + QLatin1String("03"));
    std::unique_ptr<CompanyLogon> logon;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(logOn(QStringLiteral("ACME"), login, prompt, &host, logon), CompanyLogon::Outcome::SessionEnded);
        EXPECT_EQ(host.accessDuringSession, 1);
        EXPECT_EQ(list_->find(QStringLiteral("ACME"))->accessNo, 0);
    }
    EXPECT_EQ(login.runs, 2);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("init:MASTER"), QStringLiteral("main:ACME:") + y + "03",
                                       QStringLiteral("init:MASTER"), QStringLiteral("main:ACME:") + y + "03"}));
    const common::Session& s = *logon->session();
    EXPECT_EQ(s.CompanyCode, QStringLiteral("ACME"));
    EXPECT_EQ(s.SelectedCompanyCode, QStringLiteral("ACME"));
    EXPECT_FALSE(s.MergedDatabase);
    EXPECT_EQ(s.DatabaseVersion, shell::ProgramDatabaseVersion());
    EXPECT_EQ(s.WorkFolder, data_ + QLatin1String("VELTOTMP/"));
    EXPECT_TRUE(QFileInfo(s.WorkFolder).isDir());
    EXPECT_EQ(logon->pendingNewYear(), QString());
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // The list takes the name of the session year's parameters back.
    db::Query::run(*logon->database(), QStringLiteral("UPDATE PAYPARA1 SET COMPANY = 'ACME RENAMED'"));
    EXPECT_EQ(logOn(QStringLiteral("ACME"), login, prompt, &host, logon), CompanyLogon::Outcome::SessionEnded);
    EXPECT_EQ(list_->find(QStringLiteral("ACME"))->name, QStringLiteral("ACME RENAMED"));
}

TEST_P(CompanyTest, LogonToAYearWithoutParametersOffersTheLastYearsDecember)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    {
        auto company = openCompany(QStringLiteral("ACME"));
        db::Query::run(*company, QStringLiteral("DELETE FROM PAYPARA1"));
        for (const char* y : {"2024", "2025"})
            db::Query::run(*company, QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY) VALUES (:Y, 'ACME')"),
                           {{QStringLiteral("Y"), QLatin1String(y)}});
        shell::StoreMasterPassword(*company, QStringLiteral("master-pw"), shell::PasswordHasher());
        EXPECT_EQ(shell::YearToInitialise(*company, QStringLiteral("202601")), QString("2025"));
        EXPECT_EQ(shell::YearToInitialise(*company, QStringLiteral("202407")), std::nullopt);
    }
    const QString question = QStringLiteral(
        "Database not initialised.\r\nSystem will logon to Period 202512 to perform initialise New Year!\r\n"
        "Do you want to initialize New Year?");
    RecordingHost host(*list_);
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), QStringLiteral("202601"));
    std::unique_ptr<CompanyLogon> logon;

    prompt.answer(ui::Button::Cancel, question);
    EXPECT_EQ(logOn(QStringLiteral("ACME"), login, prompt, &host, logon), CompanyLogon::Outcome::PeriodCancelled);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(list_->find(QStringLiteral("ACME"))->accessNo, 0);

    prompt.answerYes(question);
    EXPECT_EQ(logOn(QStringLiteral("ACME"), login, prompt, &host, logon), CompanyLogon::Outcome::SessionEnded);
    EXPECT_EQ(logon->session()->EditPeriod, QStringLiteral("202512"));
    EXPECT_EQ(logon->session()->PeriodYear, QStringLiteral("2025"));
    EXPECT_EQ(logon->pendingNewYear(), QStringLiteral("2025"));
    EXPECT_EQ(host.calls.last(), QStringLiteral("main:ACME:202512"));
    EXPECT_EQ(prompt.pendingAnswers(), 0);
}

TEST_P(CompanyTest, FailedUpgradeOrNewerDatabaseStopsTheLogonBeforeTheLogin)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    RecordingHost host(*list_);
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), QStringLiteral("202503"));
    std::unique_ptr<CompanyLogon> logon;

    // A database written by a newer program.
    {
        auto company = openCompany(QStringLiteral("ACME"));
        db::Query::run(*company, QStringLiteral("UPDATE PAYPARA SET VERSION = :V"),
                       {{QStringLiteral("V"), Money::fromDouble(9.80)}});
    }
    EXPECT_EQ(logOn(QStringLiteral("ACME"), login, prompt, &host, logon), CompanyLogon::Outcome::UpgradeStopped);
    ASSERT_EQ(prompt.shown().size(), 1);
    EXPECT_EQ(prompt.shown()[0].kind, ui::ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(prompt.last().contains(QStringLiteral("9.80"))) << prompt.last().toStdString();
    EXPECT_EQ(login.runs, 0);
    EXPECT_EQ(db::Query::scalar(*openCompany(QStringLiteral("ACME")), QStringLiteral("SELECT VERSION FROM PAYPARA"))
                  .asMoney(),
              Money::fromDouble(9.80));

    // A step that fails: its message, and no login.
    struct Failing : shell::CompanyUpgrader {
        void upgrade(db::Database&, ui::Prompt&) override { throw Error(QStringLiteral("step UPDATE_IBG failed")); }
        void buildIndexes(db::Database&, ui::Prompt&) override {}
    } failing;
    prompt.clear();
    shell::LogonContext ctx{common::settings(), location_, *list_, prompt, failing, login, &host, dir_.path()};
    CompanyLogon failingLogon(ctx);
    EXPECT_EQ(failingLogon.run(QStringLiteral("ACME")), CompanyLogon::Outcome::UpgradeStopped);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("step UPDATE_IBG failed")});
    EXPECT_EQ(login.runs, 0);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_P(CompanyTest, LogonToAMissingCompanyNamesItsDatabase)
{
    ui::ScriptedPrompt prompt;
    list_->insert(QStringLiteral("GHOST"), QStringLiteral("NO DATABASE"));
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), QStringLiteral("202503"));
    std::unique_ptr<CompanyLogon> logon;
    EXPECT_EQ(logOn(QStringLiteral("GHOST"), login, prompt, nullptr, logon), CompanyLogon::Outcome::NotConnected);
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.last().endsWith(QStringLiteral("\n\r DB ") + location_.connectPath(QStringLiteral("GHOST"))))
        << prompt.last().toStdString();
    EXPECT_EQ(login.runs, 0);
}

TEST_P(CompanyTest, SystemControlUserGetsOnlyTheUserAdministration)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    {
        auto company = openCompany(QStringLiteral("ACME"));
        db::Query::run(*company, QStringLiteral("INSERT INTO SYSCONT ([LOG], USERID, PASSWORD) VALUES ('T', 'SYSCON', :P)"),
                       {{QStringLiteral("P"), shell::HashPassword(QStringLiteral("sys-pw"))}});
    }
    const QString y = db::Query::scalar(*openCompany(QStringLiteral("ACME")), QStringLiteral("SELECT MAX(YEAR) FROM PAYPARA1"))
                          .asString();
    RecordingHost host(*list_);
    ServiceLogin login(prompt, QStringLiteral("SYSCON"), QStringLiteral("sys-pw"), y + QLatin1String("01"));
    std::unique_ptr<CompanyLogon> logon;
    EXPECT_EQ(logOn(QStringLiteral("ACME"), login, prompt, &host, logon), CompanyLogon::Outcome::UserAdministration);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("admin:SYSCON")});
    EXPECT_EQ(list_->find(QStringLiteral("ACME"))->accessNo, 0);
}

TEST_P(CompanyTest, DeletionAsksThePurgeFormTheMasterPasswordAndTwoWarnings)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    FixedMasterCheck check;
    int purges = 0;

    // Purge form closed: nothing asked further, nothing deleted.
    EXPECT_FALSE(deleteCompany(QStringLiteral("ACME"), prompt, check, false, &purges));
    EXPECT_EQ(check.runs, 0);

    // Wrong master password.
    check.answer = false;
    EXPECT_FALSE(deleteCompany(QStringLiteral("ACME"), prompt, check, true, &purges));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Sorry, you don't have the right to delete.")});

    // No to the first, then to the second warning.
    check.answer = true;
    prompt.clear();
    prompt.answerNo(QStringLiteral("Warning! Please backup data before proceed, OK to proceed? "));
    EXPECT_FALSE(deleteCompany(QStringLiteral("ACME"), prompt, check, true, &purges));
    prompt.answerYes(QStringLiteral("Warning! Please backup data before proceed, OK to proceed? "));
    prompt.answerNo(QStringLiteral("Warning! Are you sure to proceed? "));
    EXPECT_FALSE(deleteCompany(QStringLiteral("ACME"), prompt, check, true, &purges));
    EXPECT_TRUE(list_->find(QStringLiteral("ACME")));
    EXPECT_TRUE(shell::CompanyDatabaseExists(location_, QStringLiteral("ACME")));
    EXPECT_EQ(purges, 4);

    prompt.answerYes();
    prompt.answerYes();
    EXPECT_TRUE(deleteCompany(QStringLiteral("ACME"), prompt, check, true, &purges));
    EXPECT_FALSE(list_->find(QStringLiteral("ACME")));
    EXPECT_FALSE(QFileInfo::exists(data_ + QLatin1String("COMPANY/ACME")));
    EXPECT_FALSE(shell::CompanyDatabaseExists(location_, QStringLiteral("ACME")));
    EXPECT_EQ(check.runs, 4);
    EXPECT_EQ(prompt.pendingAnswers(), 0);

    // The code can be used again.
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME TWO"), prompt);
    EXPECT_EQ(list_->find(QStringLiteral("ACME"))->name, QStringLiteral("ACME TWO"));
}

TEST_P(CompanyTest, DeletingACompanyWithoutFolderAsksOnlyThePurgeForm)
{
    ui::ScriptedPrompt prompt;
    list_->insert(QStringLiteral("GONE"), QStringLiteral("GONE LTD"));
    FixedMasterCheck check;
    int purges = 0;
    EXPECT_TRUE(deleteCompany(QStringLiteral("GONE"), prompt, check, true, &purges));
    EXPECT_EQ(purges, 1);
    EXPECT_EQ(check.runs, 0);
    EXPECT_FALSE(list_->find(QStringLiteral("GONE")));

    // A code that would name a path is refused before anything is removed.
    QDir().mkpath(dir_.filePath(QStringLiteral("victim")));
    try {
        deleteCompany(QStringLiteral("../../victim"), prompt, check, true, &purges);
        ADD_FAILURE() << "deleted";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid Company Code : ../../victim"));
    }
    EXPECT_TRUE(QFileInfo(dir_.filePath(QStringLiteral("victim"))).isDir());
    EXPECT_EQ(purges, 1);
}

TEST_P(CompanyTest, MergedDatabaseCodesAreLeftOutOfTheTotals)
{
    list_->insert(QStringLiteral("A1"), QStringLiteral("ONE"));
    list_->insert(QStringLiteral("#M"), QStringLiteral("MERGED"));
    list_->insert(QStringLiteral("B2"), QStringLiteral("TWO"));
    db::Query::run(list_->database(), QStringLiteral("UPDATE MCOMPANY SET TOTAL_STAFF = 10 WHERE COMPANY_CODE = 'A1'"));
    db::Query::run(list_->database(), QStringLiteral("UPDATE MCOMPANY SET TOTAL_STAFF = 500 WHERE COMPANY_CODE = '#M'"));
    db::Query::run(list_->database(), QStringLiteral("UPDATE MCOMPANY SET TOTAL_STAFF = 7 WHERE COMPANY_CODE = 'B2'"));
    const auto rows = list_->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].code, QStringLiteral("#M"));
    const auto totals = shell::CompanyList::totals(rows);
    EXPECT_EQ(totals.companies, 2);
    EXPECT_EQ(totals.staff, 17);
    EXPECT_THROW(list_->insert(QStringLiteral(" "), QStringLiteral("X")), InputError);
}

TEST_P(CompanyTest, CompanyFromTheTemplateArchive)
{
    if (isPg()) {
        GTEST_SKIP() << "server companies are built from the catalogue";
    }
    ui::ScriptedPrompt prompt;
    QFile::remove(data_ + QLatin1String("ZEM8DATA.ZIP"));
    auto missing = creation(prompt);
    usedCodes_ << QStringLiteral("NOZIP");
    try {
        shell::CreateCompany(missing, QStringLiteral("NOZIP"), QStringLiteral("X"));
        ADD_FAILURE() << "created without the archive";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), data_ + QStringLiteral("ZEM8DATA.ZIP Database File ZIVori not exist"));
    }
    // The row and the empty folder stay, as the user is told.
    EXPECT_TRUE(list_->find(QStringLiteral("NOZIP")));

    installTemplateArchive();
    createCompany(QStringLiteral("ZIP1"), QStringLiteral("FROM ARCHIVE"), prompt);
    auto company = openCompany(QStringLiteral("ZIP1"));
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COMPANY FROM PAYPARA1")).asString(),
              QStringLiteral("FROM ARCHIVE"));
    // The template's file carries the company's name.
    EXPECT_EQ(QDir(data_ + QLatin1String("COMPANY/ZIP1")).entryList({QStringLiteral("*.db")}, QDir::Files),
              QStringList{"ZIP1.db"});

    // A wrong password is the archive library's error.
    auto wrong = creation(prompt);
    wrong.archivePassword = QStringLiteral("not-it");
    EXPECT_THROW(shell::CreateCompany(wrong, QStringLiteral("ZIP2"), QStringLiteral("X")), Error);
}

VELTO_DB_TEST_SUITE(CompanyTest);

} // namespace
} // namespace velto::test
