#pragma once
// The two checking workbooks of the retirement schemes: the MSO checking
// listing (every month of the year so far for each of the user's paid
// employees) and the SRS contribution report of the login period in its
// detail or summary form.

#include "reports/report_params.h"

#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports {

// The MSO listing of the session's period: the stored monthly MSO wages
// (never recomputed), written to fileName (replaced). Employees whose wages
// are hidden from the user are left out.
void GenerateMsoCheckingSheet(db::Database& db, const ReportSession& session, ui::Prompt& prompt, const QString& fileName);

// The SRS contributions of the session's period: kind "Detail" fills the
// detail template, any other text the summary template of templateFolder.
void GenerateSrsCheckingSheet(db::Database& db, const ReportSession& session, const QString& fileName,
                              const QString& kind, const QString& templateFolder);

} // namespace velto::reports
