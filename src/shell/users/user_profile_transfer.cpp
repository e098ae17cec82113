#include "shell/users/user_profile_transfer.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"
#include "shell/users/password_change.h"
#include "shell/users/password_store.h"
#include "shell/company/company_store.h"
#include "platform/error.h"

#include <QFileInfo>
#include <algorithm>

namespace velto::shell {

using db::Query;
using db::Value;

UserProfileTransfer::UserProfileTransfer(db::Database& source, ui::Prompt& prompt, ui::Progress& progress,
                                         Connector connect, QString passwordMethod)
    : source_(source), prompt_(prompt), progress_(progress), connect_(std::move(connect)),
      passwordMethod_(std::move(passwordMethod))
{
}

bool UserProfileTransfer::start(const UserProfileTransferParams& p)
{
    if (p.targetCompany.trimmed().isEmpty()) {
        prompt_.error(QStringLiteral("Please select the valid company !"));
        return false;
    }
    if (p.masterPassword.isEmpty()) {
        prompt_.error(QStringLiteral("Blank Target Master Password not allowed !"));
        return false;
    }
    std::unique_ptr<db::Database> target;
    try {
        target = connect_(p.connectionString ? p.targetCompany : p.targetCompany.trimmed(), p.connectionString);
        if (!target)
            throw velto::Error(QStringLiteral("Please select the valid company !"));
        // The master password of the latest year that holds one, judged in
        // the target as its own logon judges it.
        const bool matches = masterCheck_ ? masterCheck_(*target, p.masterPassword)
                                          : MatchesMasterPassword(*target, p.masterPassword, passwordMethod_);
        if (!matches) {
            prompt_.error(QStringLiteral("Invalid Master Password!"));
            return false;
        }
    } catch (const velto::Error& e) {
        prompt_.error(e.message());
        return false;
    }
    if (!prompt_.confirm(QStringLiteral("Target user profile setting will be overwritten with current User ID and "
                                        "Password setting.\nDo you want to continue?")))
        return false;

    struct Copied { const char* table; const char* key; };
    static const Copied tables[] = {{"PASSTBL", "ID"}, {"PASS", "ID"}, {"CQUERY", "CODE"}, {"PQUERYHD", "CODE"}, {"PQUERY", "CODE"}};
    const QString id = p.userId.trimmed();
    try {
        db::Transaction tx(*target);
        for (const Copied& c : tables) {
            const QString table = QLatin1String(c.table);
            Query::run(*target, QStringLiteral("DELETE FROM %1\nWHERE %2 = :FIELDVALUE ").arg(table, QLatin1String(c.key)),
                       {{"FIELDVALUE", id}});
            // Columns both databases have, without numbering and binary ones.
            QStringList cols;
            for (const db::ColumnInfo& col : source_.columnInfo(table)) {
                if (col.type == '+' || col.type == 'B' || col.type == 'G' || !db::isSafeIdentifier(col.name))
                    continue;
                bool there = false;
                for (const db::ColumnInfo& tc : target->columnInfo(table))
                    if (tc.name == col.name && tc.type != '+')
                        there = true;
                if (there)
                    cols << col.name;
            }
            Query src(source_, QStringLiteral("SELECT * FROM %1 WHERE %2 = :FIELDVALUE ").arg(table, QLatin1String(c.key)));
            src.bind("FIELDVALUE", id);
            const qint64 rows = Query::scalar(source_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :FIELDVALUE")
                                                           .arg(table, QLatin1String(c.key)),
                                              {{"FIELDVALUE", id}})
                                    .asInt();
            if (rows > 0)
                progress_.start(int(rows), QStringLiteral("Transfer Record #") + id + QStringLiteral(" onto Table ") + table);
            QStringList quoted, params;
            for (int i = 0; i < cols.size(); ++i) {
                quoted << QLatin1Char('[') + cols[i] + QLatin1Char(']');
                params << QStringLiteral(":P%1").arg(i);
            }
            Query ins(*target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, quoted.join(", "), params.join(", ")));
            for (src.open(); !src.eof(); src.next()) {
                for (int i = 0; i < cols.size(); ++i)
                    ins.bind(QStringLiteral("P%1").arg(i), src.value(cols[i]));
                ins.exec();
            }
        }
        tx.commit();
    } catch (const velto::Error& e) {
        progress_.end();
        prompt_.error(e.message());
        return false;
    }
    progress_.end();
    prompt_.info(QStringLiteral("- COMPLETED -"));
    return true;
}

QList<QPair<QString, QString>> InstallationCompanies(const CompanyLocation& location)
{
    CompanyList list(location);
    QList<QPair<QString, QString>> out;
    for (const CompanyRow& r : list.rows())
        out.append({r.code, r.name});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

UserProfileTransfer::Connector InstallationConnector(const CompanyLocation& location)
{
    return [location](const QString& companyOrPath, bool isPath) -> std::unique_ptr<db::Database> {
        if (!isPath)
            return OpenCompanyDatabase(location, companyOrPath.trimmed().toUpper());
        const auto samePath = [&](const QString& a, const QString& b) {
            if (location.onServer())
                return a.trimmed() == b;
            return QFileInfo(a.trimmed()).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
        };
        CompanyList list(location);
        for (const CompanyRow& r : list.rows())
            if (samePath(companyOrPath, location.connectPath(r.code)))
                return OpenCompanyDatabase(location, r.code);
        throw Error(QStringLiteral("Unable to connect to ") + companyOrPath.trimmed()
                    + QStringLiteral(": not a company of this installation."));
    };
}

} // namespace velto::shell
