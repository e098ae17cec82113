#pragma once
// The column templates of the workbook import (EXCELTEMPLATE): which
// spreadsheet column fills which column of a table, one row per column,
// in SEQ_NO order. The career import reads the template "CAREER".

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::module {

struct CareerTemplateColumn {
    int seqNo = 0;
    QString fieldCode;     // the table's column
    QString columnNo;      // spreadsheet column letters
    QString mapColumnNo;   // letters of a description column, optional
    QString mapDesc;
};

QList<CareerTemplateColumn> ReadCareerTemplate(db::Database& db, const QString& templateCode);

// Replaces the template's rows in one transaction. A field code must be a
// column of the table (the choices below) and the column letters must be
// spreadsheet columns; raises InputError otherwise and stores nothing.
void SaveCareerTemplate(db::Database& db, const QString& templateCode, const QList<CareerTemplateColumn>& rows);

// The table of a template ("CAREER": EMP_PROS) and its columns in table
// order: the choices of FIELD_CODE.
QString TemplateTable(const QString& templateCode);
QStringList TemplateFieldChoices(db::Database& db, const QString& templateCode);

} // namespace velto::module
