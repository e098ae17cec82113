#pragma once
// What the company logon reads before and after the login: the year whose
// company parameters it settles on, the company's name for the company
// list, the backup mark, and the work folder and multi-company switch the
// settings give. Plain values: the logon's forms side stores them.

#include <QString>
#include <optional>

namespace velto::common {
class SettingsFile;
}
namespace velto::db {
class Database;
}

namespace velto::shell {

// The year whose `PAYPARA1` row a logon to the period uses: none when the
// period's year has its row; otherwise the last year that has one (empty
// when there is none at all).
std::optional<QString> YearToInitialise(db::Database& company, const QString& period);

// `COMPANY` of the year's `PAYPARA1` row ("" when the year has none).
QString CompanyNameOfYear(db::Database& company, const QString& year);

// Whether a backup or restore holds the company (PAYPARA.BACKUP_RESTORE "T").
bool BackupRestoreRunning(db::Database& db);

// The work folder of a logon: PATH/VELTOTMP + "VELTOTMP/" when set, else
// data folder + "VELTOTMP/".
QString SessionWorkFolder(const common::SettingsFile& settings, const QString& dataFolder);

// The file in the program folder whose presence switches multi-company
// mode on at logon.
inline constexpr const char* CompanyVersionMarkerFile = "CO_VERSION.VLT";

// Multi-company mode at logon: the marker file beside the program, or the
// settings' CO_VERSION switch.
bool MultiCompanyAtLogon(const common::SettingsFile& settings, const QString& programFolder);

} // namespace velto::shell
