#include "shell/company/company_creation.h"

#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/prompt.h"
#include "shell/users/password_change.h"
#include "shell/company/tables.h"
#include "setup/year_parameter_defaults.h"
#include "statutory/community_fund.h"
#include "statutory/sdf_levy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velto::shell {

namespace {

// A prompt that nobody answers: building a company asks nothing.
class Silent : public ui::Prompt {
public:
    void info(const QString&, const QString&) override {}
    void warning(const QString&, const QString&) override {}
    void error(const QString&, const QString&) override {}
    bool confirm(const QString&, const QString&) override { return false; }
    ui::Button ask(const QString&, const QList<ui::Button>&, ui::Button d, ui::Icon, const QString&) override { return d; }
    std::optional<QString> askText(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};

// The catalogue's tables, the parameter rows of the year and the upgrade
// chain, whose steps add the statutory rows and the catalogue's indexes a
// database lacks.
void completeCompanyDatabase(db::Database& company, CompanyUpgrader& upgrader, const QString& companyName, int year)
{
    db::createMissingTables(company);
    {
        db::Transaction t(company);
        if (db::Query::scalar(company, QStringLiteral("SELECT COUNT(*) FROM PAYPARA")).asInt() == 0)
            db::Query::run(company, QStringLiteral("INSERT INTO PAYPARA (VERSION) VALUES (:V)"),
                           {{QStringLiteral("V"), ProgramDatabaseVersion()}});
        const QString y = QString::number(year);
        if (db::Query::scalar(company, QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE YEAR = :Y"),
                              {{QStringLiteral("Y"), y}})
                .asInt() == 0)
            db::Query::run(company, QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY) VALUES (:Y, :C)"),
                           {{QStringLiteral("Y"), y}, {QStringLiteral("C"), companyName}});
        t.commit();
    }
    // The year's row may be newer than the rows an archive was made with.
    AddCompanyYearDefaults(company, QString::number(year));
    Silent silent;
    upgrader.upgrade(company, silent);
}

} // namespace

void AddCompanyYearDefaults(db::Database& company, const QString& year)
{
    statutory::AddSdfParameters(company, year);
    setup::AddMissingYearParameterDefaults(company, year);
    statutory::AddMissingFundPayItems(company, year);
}

void BuildCompanyDatabase(db::Database& company, CompanyUpgrader& upgrader, const QString& companyName, int year)
{
    completeCompanyDatabase(company, upgrader, companyName, year);
    Silent silent;
    upgrader.buildIndexes(company, silent);
}

QString TemplateArchiveName(bool dictionary)
{
    return dictionary ? QStringLiteral("ZEM8DICT.ZIP") : QStringLiteral("ZEM8DATA.ZIP");
}

namespace {

void writeCompanyName(db::Database& company, const QString& name)
{
    db::Query::run(company, QStringLiteral("UPDATE PAYPARA1 SET COMPANY = :C"), {{QStringLiteral("C"), name}});
}

// An administrator of the template keeps no password of its own: the row
// of the id is made again with the typed one.
void storeAdministrators(db::Database& company, const QList<CompanyCreationContext::Administrator>& administrators,
                         const PasswordHasher& hasher)
{
    db::Transaction tx(company);
    for (const auto& a : administrators) {
        db::Query::run(company, QStringLiteral("DELETE FROM SYSCONT WHERE USERID = :U"), {{QStringLiteral("U"), a.userId}});
        db::Query::run(company, QStringLiteral("INSERT INTO SYSCONT ([LOG], USERID, PASSWORD) VALUES (:L, :U, :P)"),
                       {{QStringLiteral("L"), a.log}, {QStringLiteral("U"), a.userId},
                        {QStringLiteral("P"), hasher.hash(a.password)}});
    }
    tx.commit();
}

} // namespace

void CheckNewCompany(const CompanyCreationContext& ctx, const QString& typedCode, const QString& name)
{
    const QString code = typedCode.trimmed().toUpper();
    if (code.isEmpty())
        throw BlankCompanyEntry(QStringLiteral("Invalid Blank Code !"));
    // Checked before any folder is made: the code becomes a folder name.
    CheckCompanyCode(code);
    if (name.trimmed().isEmpty())
        throw BlankCompanyEntry(QStringLiteral("Invalid Blank Company Name !"));
    // The company list keeps the name whole or not at all.
    const int nameWidth = MCompanyTable().column(QStringLiteral("COMPANY_NAME"))->width;
    if (name.trimmed().size() > nameWidth)
        throw InputError(QStringLiteral("Company Name is longer than %1 characters !").arg(nameWidth));
    const QString folder = ctx.location.companyFolder(code);
    if (QFileInfo::exists(folder) || (ctx.location.onServer() && CompanyDatabaseExists(ctx.location, code)))
        throw InputError(QStringLiteral("Company already exist !"));
}

void CreateCompany(CompanyCreationContext& ctx, const QString& typedCode, const QString& name)
{
    CheckNewCompany(ctx, typedCode, name);
    if (!ctx.masterPassword.isEmpty())
        CheckNewPassword(ctx.masterPassword, ctx.masterPassword);
    for (const auto& a : ctx.administrators)
        CheckNewPassword(a.password, a.password);
    const QString code = typedCode.trimmed().toUpper();
    const QString folder = ctx.location.companyFolder(code);
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Unable to create Directory : ") + folder);
    if (!ctx.list.find(code))
        ctx.list.insert(code, name);

    const QString connectPath = ctx.location.connectPath(code);
    if (ctx.location.onServer() || !ctx.extractor) {
        if (ctx.location.onServer())
            db::Database::createPgDatabase(ctx.location.serverSettings(), ctx.location.companyDatabaseName(code));
        db::Database company(ctx.location.companyConnection(code));
        BuildCompanyDatabase(company, ctx.upgrader, name, QDate::currentDate().year());
    } else {
        const QString archiveName = TemplateArchiveName(ctx.dictionary);
        const QString archive = ctx.location.root().trimmed() + archiveName;
        if (!QFileInfo::exists(archive))
            throw Error(archive + QStringLiteral(" Database File ZIVori not exist"));
        ctx.extractor(archive, folder, ctx.archivePassword);
        const QString base = QFileInfo(archiveName).completeBaseName();
        const QString from = folder + QLatin1Char('/') + base + QLatin1String(".db");
        if (!QFile::rename(from, ctx.location.companyConnection(code).path)) {
            throw Error(QStringLiteral("Rename Data Dictionary ADD File Fail!") + from);
        }
    }

    try {
        auto company = OpenCompanyDatabase(ctx.location, code);
        // An archive an earlier build made may lack what was declared
        // since (tables, this year's parameters, statutory rows, indexes):
        // the company gets them now, as a company built here would.
        if (!ctx.location.onServer() && ctx.extractor)
            completeCompanyDatabase(*company, ctx.upgrader, name, QDate::currentDate().year());
        writeCompanyName(*company, name);
        if (!ctx.masterPassword.isEmpty())
            StoreMasterPassword(*company, ctx.masterPassword, PasswordHasher(ctx.passwordHashLimits));
        if (!ctx.administrators.isEmpty())
            storeAdministrators(*company, ctx.administrators, PasswordHasher(ctx.passwordHashLimits));
    } catch (const Error& e) {
        throw Error(e.message() + QStringLiteral("\n\rPath : ") + connectPath);
    }
}

bool ConfirmWithMasterPassword(db::Database& company, MasterPasswordCheck& check, ui::Prompt& prompt,
                               const QString& message)
{
    if (!check.verify(company)) {
        prompt.info(message);
        return false;
    }
    const QList<ui::Button> yesNo{ui::Button::Yes, ui::Button::No};
    if (prompt.ask(QStringLiteral("Warning! Please backup data before proceed, OK to proceed? "), yesNo,
                   ui::Button::No, ui::Icon::Warning) != ui::Button::Yes)
        return false;
    return prompt.ask(QStringLiteral("Warning! Are you sure to proceed? "), yesNo, ui::Button::No,
                      ui::Icon::Warning) == ui::Button::Yes;
}

bool DeleteCompany(CompanyDeletionContext& ctx, const QString& code)
{
    // Checked before anything is removed: the code names the folder.
    CheckCompanyCode(code, true);
    const QString folder = ctx.location.companyFolder(code);
    const bool hasDatabase = CompanyDatabaseExists(ctx.location, code);
    if (!QFileInfo::exists(folder) && !hasDatabase) {
        if (!ctx.purgeConfirmed())
            return false;
        ctx.list.remove(code);
        return true;
    }

    {
        std::unique_ptr<db::Database> company;
        try {
            company = OpenCompanyDatabase(ctx.location, code);
        } catch (const Error& e) {
            throw Error(e.message() + QStringLiteral(" Path : ") + ctx.location.connectPath(code));
        }
        if (!ctx.purgeConfirmed())
            return false;
        if (!ConfirmWithMasterPassword(*company, ctx.masterCheck, ctx.prompt,
                                       QStringLiteral("Sorry, you don't have the right to delete.")))
            return false;
    }   // the company's connection is closed before its files go

    if (ctx.location.onServer() && hasDatabase)
        db::Database::dropPgDatabase(ctx.location.serverSettings(), ctx.location.companyDatabaseName(code));

    QDir dir(folder);
    if (dir.exists()) {
        const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& f : files)
            if (!dir.remove(f))
                ctx.prompt.info(QStringLiteral("Unable to delete : ") + folder + QLatin1Char('/') + f);
        if (!QDir().rmdir(folder))
            ctx.prompt.info(QStringLiteral("Unable to delete directory : ") + folder);
    }
    if (QFileInfo::exists(folder))
        return false;
    ctx.list.remove(code);
    return true;
}

} // namespace velto::shell
