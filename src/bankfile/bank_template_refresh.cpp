#include "bankfile/bank_template_refresh.h"

#include "bankfile/bank_catalogue.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <QHash>

namespace velto::bankfile {

namespace {

const QString kRetiredTemplate = QStringLiteral("OCBCPN");

QString bankTemplateText(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The writes of one refresh, their statements prepared once.
class BankTemplateWriter {
public:
    explicit BankTemplateWriter(db::Database& db)
        : db_(db)
        , withXsi_(db.columnExists(QStringLiteral("OUTDSK_H"), QStringLiteral("DOCUMENTXSI")))
        , insertField_(db, QStringLiteral(
              "INSERT INTO OUTDSK_D (CODE, FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [DESC], [VALUE], [FORMAT], "
              "TRIMFUNCTION, DELIMITER, XMLTAG) VALUES (:CODE, :FIELDTYPE, :FORMULA_CODE, :COL_FROM, :COL_TO, :DESC, "
              ":VALUE, :FORMAT, :TRIMFUNCTION, :DELIMITER, :XMLTAG)"))
    {
    }

    void write(const BankCatalogueTemplate& t)
    {
        const QString code = bankTemplateText(t.code);
        switch (t.seeding) {
        case BankTemplateSeeding::Plain:
            deleteRows(QStringLiteral("OUTDSK_H"), code);
            insertHeader(t);
            deleteRows(QStringLiteral("OUTDSK_D"), code);
            for (const BankCatalogueField& f : BankCatalogueFields(t)) insertField(code, f, false);
            break;
        case BankTemplateSeeding::HeaderOnly:
            deleteRows(QStringLiteral("OUTDSK_H"), code);
            insertHeader(t);
            break;
        case BankTemplateSeeding::KeepHeaderUpdateRows:
            if (db::Query::scalar(db_, QStringLiteral("SELECT RID FROM OUTDSK_H WHERE CODE = :CODE"), {{QStringLiteral("CODE"), code}})
                    .isNull())
                insertHeader(t);
            for (const BankCatalogueField& f : BankCatalogueFields(t)) updateOrInsertField(code, f);
            break;
        }
    }

private:
    void deleteRows(const QString& table, const QString& code)
    {
        // table is one of the two template tables named above, never data.
        db::Query::run(db_, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE CODE = :CODE"),
                       {{QStringLiteral("CODE"), code}});
    }

    void insertHeader(const BankCatalogueTemplate& t)
    {
        QString columns = QStringLiteral("CODE, [DESC], INTERNAL, MSG1, MSG2, MSG3, BANKFORMAT, VERSION, XMLPROLOG, DOCUMENTXMLNS");
        QString values = QStringLiteral(":CODE, :DESC, :INTERNAL, :MSG1, :MSG2, :MSG3, :BANKFORMAT, :VERSION, :XMLPROLOG, :DOCUMENTXMLNS");
        if (withXsi_) {
            columns += QStringLiteral(", DOCUMENTXSI");
            values += QStringLiteral(", :DOCUMENTXSI");
        }
        db::Query q(db_, QStringLiteral("INSERT INTO OUTDSK_H (") + columns + QStringLiteral(") VALUES (") + values + QLatin1Char(')'));
        q.bind(QStringLiteral("CODE"), bankTemplateText(t.code));
        // The column holds 40 characters; a longer catalogue description
        // keeps its beginning, stored like any value without trailing blanks.
        QString desc = bankTemplateText(t.desc).left(40);
        while (desc.endsWith(QLatin1Char(' '))) desc.chop(1);
        q.bind(QStringLiteral("DESC"), desc);
        // Built-in templates are never internal ones.
        q.bind(QStringLiteral("INTERNAL"), QStringLiteral("F"));
        q.bind(QStringLiteral("MSG1"), bankTemplateText(t.msg1));
        q.bind(QStringLiteral("MSG2"), bankTemplateText(t.msg2));
        q.bind(QStringLiteral("MSG3"), bankTemplateText(t.msg3));
        q.bind(QStringLiteral("BANKFORMAT"), bankTemplateText(t.bankFormat));
        q.bind(QStringLiteral("VERSION"), Money::parseOrThrow(bankTemplateText(t.version)));
        q.bind(QStringLiteral("XMLPROLOG"), bankTemplateText(t.xmlProlog));
        q.bind(QStringLiteral("DOCUMENTXMLNS"), bankTemplateText(t.documentXmlns));
        if (withXsi_) q.bind(QStringLiteral("DOCUMENTXSI"), bankTemplateText(t.documentXsi));
        q.exec();
    }

    void bindField(db::Query& q, const BankCatalogueField& f, bool cutDesc)
    {
        const QString desc = bankTemplateText(f.desc);
        q.bind(QStringLiteral("FORMULA_CODE"), bankTemplateText(f.formulaCode));
        q.bind(QStringLiteral("COL_FROM"), qint64(f.colFrom));
        q.bind(QStringLiteral("COL_TO"), qint64(f.colTo));
        q.bind(QStringLiteral("DESC"), cutDesc ? desc.left(40) : desc);
        q.bind(QStringLiteral("VALUE"), bankTemplateText(f.value));
        q.bind(QStringLiteral("FORMAT"), bankTemplateText(f.format));
        q.bind(QStringLiteral("TRIMFUNCTION"), bankTemplateText(f.trimFunction));
        q.bind(QStringLiteral("DELIMITER"), bankTemplateText(f.delimiter));
        q.bind(QStringLiteral("XMLTAG"), bankTemplateText(f.xmlTag));
    }

    void insertField(const QString& code, const BankCatalogueField& f, bool cutDesc)
    {
        insertField_.bind(QStringLiteral("CODE"), code);
        insertField_.bind(QStringLiteral("FIELDTYPE"), bankTemplateText(f.fieldType));
        bindField(insertField_, f, cutDesc);
        insertField_.exec();
    }

    // A row kept in place gets the catalogue's columns; the others of the
    // template stay as they are.
    void updateOrInsertField(const QString& code, const BankCatalogueField& f)
    {
        const db::Value rid = db::Query::scalar(db_, QStringLiteral("SELECT RID FROM OUTDSK_D WHERE CODE = :CODE AND FIELDTYPE = :FIELDTYPE"),
                                                {{QStringLiteral("CODE"), code}, {QStringLiteral("FIELDTYPE"), bankTemplateText(f.fieldType)}});
        if (rid.isNull()) {
            insertField(code, f, true);
            return;
        }
        db::Query q(db_, QStringLiteral(
            "UPDATE OUTDSK_D SET FORMULA_CODE = :FORMULA_CODE, COL_FROM = :COL_FROM, COL_TO = :COL_TO, [DESC] = :DESC, "
            "[VALUE] = :VALUE, [FORMAT] = :FORMAT, TRIMFUNCTION = :TRIMFUNCTION, DELIMITER = :DELIMITER, XMLTAG = :XMLTAG "
            "WHERE RID = :RID"));
        bindField(q, f, true);
        q.bind(QStringLiteral("RID"), rid);
        q.exec();
    }

    db::Database& db_;
    bool withXsi_;
    db::Query insertField_;
};

} // namespace

BankTemplateRefresh::BankTemplateRefresh(db::Database& db)
    : db_(db)
{
}

bool BankTemplateRefresh::ResetBankTemplateVersions()
{
    if (!db_.columnExists(QStringLiteral("PAYPARA"), QStringLiteral("MINOR_VERSION"))) return false;
    const db::Value minor = db::Query::scalar(db_, QStringLiteral("SELECT MINOR_VERSION FROM PAYPARA"));
    const Money eight = Money::fromUnits(8);
    if (!minor.isNull() && minor.asMoney() >= eight) return false;
    db::Transaction tx(db_);
    db::Query::run(db_, QStringLiteral("UPDATE OUTDSK_H SET VERSION = 0 WHERE NOT EXISTS "
                                       "(SELECT 1 FROM OUTDSK_D WHERE OUTDSK_D.CODE = OUTDSK_H.CODE)"));
    db::Query::run(db_, QStringLiteral("UPDATE PAYPARA SET MINOR_VERSION = :V"), {{QStringLiteral("V"), eight}});
    tx.commit();
    return true;
}

bool BankTemplateRefresh::RemoveRetiredTemplates()
{
    // Asked first, so that a database without it is not written at all.
    const auto present = [&](const char* table) {
        return !db::Query::scalar(db_, QStringLiteral("SELECT RID FROM ") + QLatin1String(table) + QStringLiteral(" WHERE CODE = :CODE"),
                                  {{QStringLiteral("CODE"), kRetiredTemplate}})
                    .isNull();
    };
    if (!present("OUTDSK_H") && !present("OUTDSK_D")) return false;
    db::Transaction tx(db_);
    db::Query::run(db_, QStringLiteral("DELETE FROM OUTDSK_H WHERE CODE = :CODE"), {{QStringLiteral("CODE"), kRetiredTemplate}});
    db::Query::run(db_, QStringLiteral("DELETE FROM OUTDSK_D WHERE CODE = :CODE"), {{QStringLiteral("CODE"), kRetiredTemplate}});
    tx.commit();
    return true;
}

BankTemplateRefreshReport BankTemplateRefresh::run()
{
    BankTemplateRefreshReport report;
    report.versionsReset = ResetBankTemplateVersions();

    // The stored versions by code in capitals: a code differing only in
    // letter case, at the catalogue's version, counts as present, and
    // versions compare as numbers (1.50 is "1.5").
    QHash<QString, QList<Money>> stored;
    {
        db::Query q(db_, QStringLiteral("SELECT CODE, VERSION FROM OUTDSK_H"));
        for (q.open(); !q.eof(); q.next())
            if (!q.isNull(QStringLiteral("VERSION")))
                stored[q.text(QStringLiteral("CODE")).toUpper()] << q.money(QStringLiteral("VERSION"));
    }

    BankTemplateWriter writer(db_);
    for (int step = 1; step <= 3; ++step) {
        for (const BankCatalogueTemplate& t : BankCatalogueTemplates()) {
            if (t.step != step) continue;
            const QString code = bankTemplateText(t.code);
            const Money version = Money::parseOrThrow(bankTemplateText(t.version));
            if (stored.value(code.toUpper()).contains(version)) continue;
            try {
                db::Transaction tx(db_);
                writer.write(t);
                tx.commit();
                report.written << code;
            } catch (const Error& e) {
                report.failed << code + QStringLiteral(": ") + e.message();
            }
        }
    }
    report.retiredRemoved = RemoveRetiredTemplates();
    return report;
}

BankTemplateRefreshReport RefreshBankTemplates(db::Database& db, ui::Prompt& prompt)
{
    BankTemplateRefreshReport report = BankTemplateRefresh(db).run();
    if (!report.failed.isEmpty())
        prompt.error(QStringLiteral("These bank file templates could not be updated; the next logon tries again:\r\n")
                     + report.failed.join(QStringLiteral("\r\n")));
    return report;
}

} // namespace velto::bankfile
