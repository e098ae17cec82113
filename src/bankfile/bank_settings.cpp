#include "bankfile/bank_settings.h"

#include "bankfile/bank_format.h"

#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::bankfile {

namespace {
QString bankSettingColumn(const QString& column)
{
    const QString name = column.toUpper();
    if (!CodeIn(name, {"PARA1", "PARA2", "PARA3", "PARA4"}))
        throw Error(QStringLiteral("Field '%1' not found").arg(column));
    return name;
}

bool bankSettingExists(db::Database& db, const QString& code)
{
    return !db::Query::scalar(db, QStringLiteral("SELECT RID FROM PAYPARA6 WHERE CODE = :CODE"),
                              {{QStringLiteral("CODE"), code}})
                .isNull();
}
} // namespace

void SetBankFormatSetting(db::Database& db, const QString& code, const QString& column, const QString& value)
{
    const QString c = bankSettingColumn(column);
    if (!bankSettingExists(db, code))
        db::Query::run(db, QStringLiteral("INSERT INTO PAYPARA6 (CODE) VALUES (:CODE)"), {{QStringLiteral("CODE"), code}});
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA6 SET %1 = :V WHERE CODE = :CODE").arg(c),
                   {{QStringLiteral("V"), value}, {QStringLiteral("CODE"), code}});
}

QString GetBankFormatSetting(db::Database& db, const QString& code, const QString& column)
{
    const QString c = bankSettingColumn(column);
    if (!bankSettingExists(db, code)) {
        db::Query::run(db, QStringLiteral("INSERT INTO PAYPARA6 (CODE) VALUES (:CODE)"), {{QStringLiteral("CODE"), code}});
        return QString();
    }
    return db::Query::scalar(db, QStringLiteral("SELECT %1 FROM PAYPARA6 WHERE CODE = :CODE").arg(c),
                             {{QStringLiteral("CODE"), code}})
        .asString();
}

} // namespace velto::bankfile
