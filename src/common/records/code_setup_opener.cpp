#include "common/records/code_setup_opener.h"

#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::common {

bool CodeExists(db::Database& db, const QString& category, const QString& code)
{
    const bool batch = category == QLatin1String("BAT");
    const QString sql = batch ? QStringLiteral("SELECT COUNT(*) FROM BATCH WHERE CATEGORY = :C AND CODE = :K")
                              : QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = :C AND CODE = :K");
    return db::Query::scalar(db, sql, {{QStringLiteral("C"), category}, {QStringLiteral("K"), code}}).asInt() > 0;
}

bool OpenCodeSetup(db::Database& db, const UserContext& user, ui::Prompt& prompt, const std::function<void(const CodeSetupRequest&)>& showForm,
                   const QString& category, const QString& captionPrefix, const QString& code, bool& accept)
{
    if (!CheckMenuAccess(db, user, false, QStringLiteral("Code"), QStringLiteral("OthersCodeTable1"), QStringLiteral("W"))) {
        accept = false;
        prompt.info(QStringLiteral("Code Write Access Denied!"));
        return false;
    }
    CodeSetupRequest r;
    r.category = category;
    r.caption = captionPrefix + QStringLiteral(" Code Maintenance");
    r.startCode = code;
    r.table = category == QLatin1String("BAT") ? QStringLiteral("BATCH") : QStringLiteral("CODE");
    showForm(r);
    return CodeExists(db, category, code);
}

QString SelectedPrinterName(int printerIndex, const QStringList& printers)
{
    if (printerIndex < 0 || printerIndex >= printers.size())
        return QStringLiteral("Default");
    return printers.at(printerIndex);
}

QString PrinterPaperSize(std::optional<int> devicePaperSize)
{
    return devicePaperSize && *devicePaperSize == 1 ? QStringLiteral("Letter") : QStringLiteral("A4");
}

} // namespace velto::common
