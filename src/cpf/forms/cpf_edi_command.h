#pragma once
// "CPF LINE", "CPF LINE - (MSO)" and "CPF LINE - (VOLUNTARY)": the dialog,
// the EDI file and the file in the report viewer.

#include <QDate>
#include <QString>
#include <functional>

class QWidget;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::cpf {

struct CpfEdiCommandContext {
    common::Session& session;
    ui::Prompt& prompt;
    ui::Progress& progress;
    QWidget* parent = nullptr;
    QString reportFolder;        // the report root of the settings
    QString tempFolder;          // where the file goes when there is no report root
    bool maintenanceUser = false;
    QDate today;                 // the day the file is made
    // Shows the finished file; the report viewer unless a caller wants
    // otherwise.
    std::function<void(const QString& filePath)> showFile;
};

// The file's default name: the company's folder of the period under the
// report root when that root exists, else the temporary folder.
QString CpfEdiDefaultPath(const QString& reportFolder, const QString& tempFolder, const QString& companyName,
                          const QString& period);

// Runs the command for a kind ("", "MSO" or "VOL"). Returns the file
// written, empty when the dialog was closed without "&Ok".
QString WriteCpfEdiLineFile(CpfEdiCommandContext& ctx, const QString& kind);

} // namespace velto::cpf
