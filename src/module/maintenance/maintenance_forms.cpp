#include "module/maintenance/maintenance_forms.h"

#include "employee/employee_page_data.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"

#include <QSet>

namespace velto::module {

namespace {

void refuseWithoutRight(bool write)
{
    if (!write)
        throw InputError(QStringLiteral("Sorry, Access Denied!"));
}

const QString kFooterColumn = QStringLiteral("MEMO_CAREER");

} // namespace

// ---- free fields ----

FreeFieldSetup::FreeFieldSetup(db::Database& db, bool mayWrite) : db_(db), write_(mayWrite) {}

int FreeFieldSetup::ensureEmployeeFields()
{
    if (!write_)
        return 0;
    // The employee form's free fields and its own captions of them.
    QList<std::pair<QString, QString>> fields;
    for (int i = 1; i <= 15; ++i)
        fields.append({QStringLiteral("FIELD%1").arg(i), QStringLiteral("Field %1").arg(i)});
    for (int i = 1; i <= 10; ++i)
        fields.append({QStringLiteral("NUM%1").arg(i), QStringLiteral("Numeric %1").arg(i)});
    for (int i = 1; i <= 10; ++i)
        fields.append({QStringLiteral("DATE%1").arg(i), QStringLiteral("Date %1").arg(i)});
    for (int i = 1; i <= 13; ++i)
        fields.append({QStringLiteral("BOOL%1").arg(i), QStringLiteral("Indicator %1").arg(i)});

    QSet<QString> present;
    qint64 line = 0;
    db::Query q(db_, QStringLiteral("SELECT CTLFIELD, LINE FROM FREEFIELD WHERE MODULE = :M"));
    q.bind(QStringLiteral("M"), QStringLiteral("UPD"));
    for (q.open(); !q.eof(); q.next()) {
        present.insert(q.text(QStringLiteral("CTLFIELD")).trimmed().toUpper());
        line = qMax(line, q.integer(QStringLiteral("LINE")));
    }
    int added = 0;
    db::Transaction tx(db_);
    db::Query add(db_, QStringLiteral("INSERT INTO FREEFIELD (MODULE, LINE, CTLFIELD, DESCRIPTION, CAPTION) "
                                      "VALUES (:M, :L, :C, :D, :D)"));
    for (const auto& [control, caption] : fields) {
        if (present.contains(control))
            continue;
        add.bind(QStringLiteral("M"), QStringLiteral("UPD"));
        add.bind(QStringLiteral("L"), ++line);
        add.bind(QStringLiteral("C"), control);
        add.bind(QStringLiteral("D"), caption);
        add.exec();
        ++added;
    }
    tx.commit();
    return added;
}

QList<FreeFieldRow> FreeFieldSetup::rows() const
{
    db::Query q(db_, QStringLiteral("SELECT RID, MODULE, LINE, CTLFIELD, DESCRIPTION, CAPTION FROM FREEFIELD "
                                    "ORDER BY MODULE, LINE, CTLFIELD, RID"));
    QList<FreeFieldRow> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("MODULE")), q.integer(QStringLiteral("LINE")),
                    q.text(QStringLiteral("CTLFIELD")), q.text(QStringLiteral("DESCRIPTION")),
                    q.text(QStringLiteral("CAPTION"))});
    return out;
}

void FreeFieldSetup::save(const FreeFieldRow& row)
{
    refuseWithoutRight(write_);
    QString column = employee::FreeFieldReportColumn(row.control);
    if (column.isEmpty())
        column = row.control.trimmed();
    db::Transaction tx(db_);
    db::Query::run(db_, QStringLiteral("UPDATE FREEFIELD SET DESCRIPTION = :D, CAPTION = :C WHERE RID = :R"),
                   {{QStringLiteral("D"), row.description}, {QStringLiteral("C"), row.caption},
                    {QStringLiteral("R"), row.rid}});
    if (db_.tableExists(QStringLiteral("RTABLE")))
        db::Query::run(db_, QStringLiteral("UPDATE RTABLE SET HEADING = :H WHERE DATABASE1 = :T AND FIELD = :F"),
                       {{QStringLiteral("H"), row.caption}, {QStringLiteral("T"), QStringLiteral("EMPMISC")},
                        {QStringLiteral("F"), column}});
    tx.commit();
}

// ---- report footer ----

ReportFooter::ReportFooter(db::Database& db, bool mayWrite) : db_(db), write_(mayWrite) {}

void ReportFooter::prepare()
{
    if (!write_)
        return;
    if (!db_.columnExists(QStringLiteral("TRNNO"), kFooterColumn))
        db_.addColumn(QStringLiteral("TRNNO"), db::ColumnDef(kFooterColumn, 'M'));
    if (db::Query::scalar(db_, QStringLiteral("SELECT RID FROM TRNNO ORDER BY RID") + db_.dialect().limit(1)).isNull())
        db::Query::run(db_, QStringLiteral("INSERT INTO TRNNO (AUTO2) VALUES (0)"));
}

QString ReportFooter::text() const
{
    if (!db_.columnExists(QStringLiteral("TRNNO"), kFooterColumn))
        return {};
    return db::Query::scalar(db_, QStringLiteral("SELECT MEMO_CAREER FROM TRNNO ORDER BY RID") + db_.dialect().limit(1)).asString();
}

void ReportFooter::save(const QString& text)
{
    refuseWithoutRight(write_);
    prepare();
    db::Transaction tx(db_);
    const db::Value rid = db::Query::scalar(db_, QStringLiteral("SELECT RID FROM TRNNO ORDER BY RID") + db_.dialect().limit(1));
    db::Query::run(db_, QStringLiteral("UPDATE TRNNO SET MEMO_CAREER = :T WHERE RID = :R"),
                   {{QStringLiteral("T"), text}, {QStringLiteral("R"), rid}});
    tx.commit();
}

// ---- working days by state ----

WorkingDays::WorkingDays(db::Database& db, bool mayWrite) : db_(db), write_(mayWrite) {}

QList<WorkingDayRow> WorkingDays::rows() const
{
    db::Query q(db_, QStringLiteral("SELECT RID, STATE_CODE, [DATE], WORKCODE FROM STDATE ORDER BY RID"));
    QList<WorkingDayRow> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("STATE_CODE")), q.date(QStringLiteral("DATE")),
                    q.text(QStringLiteral("WORKCODE"))});
    return out;
}

QList<LibraryCode> WorkingDays::stateCodes() const { return LibraryCodes(db_, QStringLiteral("PRV")); }

void WorkingDays::save(WorkingDayRow& row)
{
    refuseWithoutRight(write_);
    const QString state = LibraryCodeSpelling(db_, QStringLiteral("PRV"), row.stateCode);
    if (state.isEmpty())
        throw InputError(QStringLiteral("Invalid code : ") + row.stateCode.trimmed());
    row.stateCode = state;
    if (row.rid == 0) {
        db::Query q(db_, QStringLiteral("INSERT INTO STDATE (STATE_CODE, [DATE], WORKCODE) VALUES (:S, :D, :W)")
                             + db::Query::returningRid(db_));
        q.bind(QStringLiteral("S"), row.stateCode).bind(QStringLiteral("D"), row.date).bind(QStringLiteral("W"), row.workCode);
        row.rid = q.execInsert()->value();
        return;
    }
    db::Query::run(db_, QStringLiteral("UPDATE STDATE SET STATE_CODE = :S, [DATE] = :D, WORKCODE = :W WHERE RID = :R"),
                   {{QStringLiteral("S"), row.stateCode}, {QStringLiteral("D"), row.date},
                    {QStringLiteral("W"), row.workCode}, {QStringLiteral("R"), row.rid}});
}

const QList<std::pair<QString, QString>>& WorkingDays::WorkCodeChoices()
{
    static const QList<std::pair<QString, QString>> list{{QStringLiteral("F"), QStringLiteral("Full")},
                                                         {QStringLiteral("H"), QStringLiteral("Half")},
                                                         {QStringLiteral("O"), QStringLiteral("OFF")}};
    return list;
}

} // namespace velto::module
