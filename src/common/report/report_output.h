#pragma once
// Copies of bank files, CPF files and reports kept per company and period
// under the report root (the settings' report folder). When the root does
// not exist nothing changes: the routines give the file name back as it was
// and print nothing.

#include "common/report/report_paths.h"
#include "platform/report/report.h"

#include <QString>
#include <functional>

namespace velto::common {

// When the root exists: lays the report out (producer) and writes it as PDF
// to root/<company without \ and />/<folder>/<fileName>; returns that path.
// Otherwise produces and prints nothing and returns an empty text.
QString PrintReportToPdfFile(const std::function<report::Document()>& producer, const QString& reportRoot,
                             const QString& company, const QString& folder, const QString& fileName);

} // namespace velto::common
