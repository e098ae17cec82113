#pragma once
// Opening the code maintenance from a lookup when a typed code does not
// exist, and the printer helpers of the report forms.
//
// The code maintenance form belongs to the set-up subsystem; the caller
// hands over the function that shows it for a request.

#include "common/session/session_context.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::common {

struct CodeSetupRequest {
    QString category;
    QString caption;      // prefix + " Code Maintenance"
    QString startCode;
    bool fromLookup = true;
    // Category "BAT" works on the batch table instead of `CODE`.
    QString table;        // "CODE" or "BATCH"
};

// Checks the write right on "OthersCodeTable1"; when it is refused, shows
// "Code Write Access Denied!", sets accept to false and opens nothing.
// Otherwise shows the form and answers whether the code exists in the
// category afterwards.
bool OpenCodeSetup(db::Database& db, const UserContext& user, ui::Prompt& prompt, const std::function<void(const CodeSetupRequest&)>& showForm,
                   const QString& category, const QString& captionPrefix, const QString& code, bool& accept);

// Whether the code exists in the category (of `BATCH` for "BAT").
bool CodeExists(db::Database& db, const QString& category, const QString& code);

// The user's printer: "Default" when none was chosen (index below 0 or
// past the list), else its name in the printer list.
QString SelectedPrinterName(int printerIndex, const QStringList& printers);
// "Letter" for the device paper size 1, "A4" for any other size and for a
// printer without device settings.
QString PrinterPaperSize(std::optional<int> devicePaperSize);

} // namespace velto::common
