#pragma once
// The diagnostics of a report run that failed: the error and the SQL text,
// appended to the user's own log (ReportSession::userLogPath), which no
// other user reads. Without a log path nothing is written.

#include "reports/report_params.h"

#include <QString>

namespace velto::reports {

void LogFailedSql(const ReportSession& session, const QString& message, const QString& sql);

} // namespace velto::reports
