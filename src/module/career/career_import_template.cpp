#include "module/career/career_import_template.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"

namespace velto::module {

QList<CareerTemplateColumn> ReadCareerTemplate(db::Database& db, const QString& templateCode)
{
    QList<CareerTemplateColumn> out;
    db::Query q(db, QStringLiteral("SELECT SEQ_NO, FIELD_CODE, COLUMN_NO, MAP_COLUMN_NO, MAPDESC FROM EXCELTEMPLATE "
                                   "WHERE TABLENAME = :TEMPLATE ORDER BY SEQ_NO, RID"));
    q.bind(QStringLiteral("TEMPLATE"), templateCode);
    for (q.open(); !q.eof(); q.next()) {
        CareerTemplateColumn c;
        c.seqNo = int(q.integer(QStringLiteral("SEQ_NO")));
        c.fieldCode = q.text(QStringLiteral("FIELD_CODE")).trimmed();
        c.columnNo = q.text(QStringLiteral("COLUMN_NO")).trimmed().toUpper();
        c.mapColumnNo = q.text(QStringLiteral("MAP_COLUMN_NO")).trimmed().toUpper();
        c.mapDesc = q.text(QStringLiteral("MAPDESC"));
        out << c;
    }
    return out;
}

QString TemplateTable(const QString& templateCode)
{
    return templateCode == QLatin1String("CAREER") ? QStringLiteral("EMP_PROS") : QString();
}

QStringList TemplateFieldChoices(db::Database& db, const QString& templateCode)
{
    QStringList out;
    const QString table = TemplateTable(templateCode);
    if (table.isEmpty())
        return out;
    for (const auto& c : db.columnInfo(table))
        out << c.name.toUpper();
    return out;
}

void SaveCareerTemplate(db::Database& db, const QString& templateCode, const QList<CareerTemplateColumn>& rows)
{
    const QStringList choices = TemplateFieldChoices(db, templateCode);
    for (const CareerTemplateColumn& r : rows) {
        if (!choices.contains(r.fieldCode.trimmed().toUpper()))
            throw InputError(QStringLiteral("\"%1\" is not a column of %2.").arg(r.fieldCode, TemplateTable(templateCode)));
        if (sheet::columnIndex(r.columnNo.trimmed().toUpper()) < 0)
            throw InputError(QStringLiteral("\"%1\" is not a spreadsheet column.").arg(r.columnNo));
        if (!r.mapColumnNo.trimmed().isEmpty() && sheet::columnIndex(r.mapColumnNo.trimmed().toUpper()) < 0)
            throw InputError(QStringLiteral("\"%1\" is not a spreadsheet column.").arg(r.mapColumnNo));
    }
    db::Transaction t(db);
    db::Query::run(db, QStringLiteral("DELETE FROM EXCELTEMPLATE WHERE TABLENAME = :T"), {{QStringLiteral("T"), templateCode}});
    db::Query add(db, QStringLiteral("INSERT INTO EXCELTEMPLATE (TABLENAME, SEQ_NO, FIELD_CODE, COLUMN_NO, MAP_COLUMN_NO, MAPDESC) "
                                     "VALUES (:T, :S, :F, :C, :M, :D)"));
    for (const CareerTemplateColumn& r : rows) {
        add.bind(QStringLiteral("T"), templateCode).bind(QStringLiteral("S"), r.seqNo);
        add.bind(QStringLiteral("F"), r.fieldCode.trimmed().toUpper()).bind(QStringLiteral("C"), r.columnNo.trimmed().toUpper());
        add.bind(QStringLiteral("M"), r.mapColumnNo.trimmed().toUpper()).bind(QStringLiteral("D"), r.mapDesc);
        add.exec();
    }
    t.commit();
}

} // namespace velto::module
