#pragma once
// Copies of bank files, CPF files and reports kept per company and period
// under the report root (the settings' report folder). When the root does
// not exist nothing changes: the routines give the file name back as it was
// and print nothing.

#include "platform/report/report.h"

#include <QString>
#include <functional>

namespace velto::common {

// root/<company without \ * $ />/<folder>/<file name without its drive
// prefix ("C:\") or folder>; the folders are created. The file name as given
// when the root does not exist.
QString ReportOutputPath(const QString& reportRoot, const QString& company, const QString& folder,
                         const QString& fileName);
// As ReportOutputPath with the whole file name.
QString ReportOutputPathFull(const QString& reportRoot, const QString& company, const QString& folder,
                             const QString& fileName);
// When the root exists: lays the report out (producer) and writes it as PDF
// to root/<company without \ and />/<folder>/<fileName>; returns that path.
// Otherwise produces and prints nothing and returns an empty text.
QString PrintReportToPdfFile(const std::function<report::Document()>& producer, const QString& reportRoot,
                             const QString& company, const QString& folder, const QString& fileName);

} // namespace velto::common
