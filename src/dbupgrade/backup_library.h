#pragma once
// The backup library of the maintenance screen: ZIPDLL in the program's
// folder, called through the generic library loader for each backup or
// restore with the company's connection.

#include "common/files/outside_programs.h"
#include "dbupgrade/data_maintenance.h"

namespace velto::db {
struct ConnectionSettings;
}

namespace velto::dbupgrade {

// The library's file name as the maintenance screen knows it.
inline constexpr const char* BackupLibraryName = "ZIPDLL";

// The connection the library works on, from the company's settings.
common::LibraryConnection BackupConnection(const db::ConnectionSettings& company);

class ProgramBackupLibrary : public BackupLibrary {
public:
    ProgramBackupLibrary(QString programFolder, common::LibraryConnection company, qint64 windowHandle = 0);
    bool run(const BackupCall& call) override;
    // The library's last answer (the backup file it wrote, or read).
    const QString& lastFile() const { return lastFile_; }

private:
    QString folder_;
    common::LibraryConnection company_;
    qint64 window_;
    QString lastFile_;
};

} // namespace velto::dbupgrade
