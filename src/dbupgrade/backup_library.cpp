#include "dbupgrade/backup_library.h"

#include "platform/db/database.h"

namespace velto::dbupgrade {

common::LibraryConnection BackupConnection(const db::ConnectionSettings& company)
{
    common::LibraryConnection c;
    c.server = company.engine == db::Engine::PostgreSQL;
    c.path = company.path;
    c.host = company.host;
    c.port = company.port;
    c.user = company.user;
    c.password = company.password;
    c.database = company.database;
    return c;
}

ProgramBackupLibrary::ProgramBackupLibrary(QString programFolder, common::LibraryConnection company,
                                           qint64 windowHandle)
    : folder_(std::move(programFolder)), company_(std::move(company)), window_(windowHandle)
{
}

bool ProgramBackupLibrary::run(const BackupCall& call)
{
    const QString library = QLatin1String(BackupLibraryName);
    const common::LibraryAnswer answer = common::CallDllPayForm(
        folder_, library, {call.companyFolder, call.mode, call.companyCode, call.workFolder, QString(), QString()},
        company_, window_);
    using Result = common::LibraryAnswer::Result;
    if (!answer.called)
        throw Error(library + QStringLiteral(" has no entry DLLFmPayForm."));
    switch (answer.result) {
    case Result::Done:
        lastFile_ = answer.message;
        return true;
    case Result::Cancelled:
        return false;
    case Result::Failed:
        throw Error(answer.message);
    case Result::NoAnswer:
        break;
    }
    // A library of another build leaves the block unanswered.
    throw Error(library + QStringLiteral(" gave no answer."));
}

} // namespace velto::dbupgrade
