/*
 * Creates the header table OUTDSK_H and the field table OUTDSK_D, joined by CODE, and reads them
 * back with plain SQL, so that tests check the stored rows and not just the refresh's own report.
 */
#pragma once
// An empty company's two template tables, and readers of what the template
// refresh left in them.

#include "bankfile/tables.h"
#include "platform/db/query.h"
#include "platform/money.h"
#include "support/db_fixture.h"

#include <QString>
#include <QStringList>

namespace velto::test {

class BankTemplateTest : public DbTest {
protected:
    void SetUp() override
    {
        // The order matters: the base prepares the database, and the definitions must be
        // registered before createTables looks them up by name.
        DbTest::SetUp();
        bankfile::registerTables();
        createTables({"OUTDSK_H", "OUTDSK_D"});
    }

    qint64 count(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        return db::Query::scalar(db(), sql, params).asInt();
    }
    qint64 fieldRows(const QString& code)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_D WHERE CODE = :C"), {{QStringLiteral("C"), code}});
    }
    Money version(const QString& code)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT VERSION FROM OUTDSK_H WHERE CODE = :C"), {{QStringLiteral("C"), code}})
            .asMoney();
    }
    QString header(const QString& code, const QString& column)
    {
        // A column name cannot be a bound parameter, so it is joined into the text; the brackets
        // allow reserved words such as DESC.
        return db::Query::scalar(db(), QStringLiteral("SELECT [") + column + QStringLiteral("] FROM OUTDSK_H WHERE CODE = :C"),
                                 {{QStringLiteral("C"), code}})
            .asString();
    }
    // The eleven columns of one field row, COL_FROM and COL_TO as numbers.
    QStringList field(const QString& code, const QString& fieldType)
    {
        db::Query q(db(), QStringLiteral("SELECT CODE, FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [DESC], [VALUE], [FORMAT], "
                                         "TRIMFUNCTION, DELIMITER, XMLTAG FROM OUTDSK_D WHERE CODE = :C AND FIELDTYPE = :F"));
        q.bind(QStringLiteral("C"), code);
        q.bind(QStringLiteral("F"), fieldType);
        q.open();
        // An empty list means that there is no such row; callers test for that.
        if (q.eof()) return {};
        QStringList out;
        // Keep the order of the columns: callers pick them by index, DESC being number 5.
        for (int i = 0; i < 11; ++i) out << (i == 3 || i == 4 ? QString::number(q.value(i).asInt()) : q.value(i).asString());
        return out;
    }
    void run(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        db::Query::run(db(), sql, params);
    }
};

} // namespace velto::test
