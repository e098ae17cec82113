#include "cpf/cpf_pal_layout.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::cpf {

namespace {

const char kLayout[] =
#include "cpf/cpf_pal_layout.csv.inc"
    ;

} // namespace

const QList<CpfLayoutSeedRow>& BuiltInCpfPalLayout()
{
    static const QList<CpfLayoutSeedRow> rows = [] {
        QList<CpfLayoutSeedRow> r;
        bool header = true;
        for (const QString& line : QString::fromUtf8(kLayout).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('#'))) continue;
            if (header) {   // the column names
                header = false;
                continue;
            }
            const QStringList f = line.trimmed().split(QLatin1Char(','));
            bool fromOk = false, toOk = false;
            CpfLayoutSeedRow row;
            if (f.size() == 6) row = {f[0], f[1], f[2].toInt(&fromOk), f[3].toInt(&toOk), f[4], f[5]};
            if (!fromOk || !toOk) throw Error(QStringLiteral("CPF layout: bad line ") + line);
            r.append(row);
        }
        return r;
    }();
    return rows;
}

int AddMissingCpfPalLayout(db::Database& db)
{
    const QString code = QString::fromLatin1(BuiltInCpfPalLayoutCode);
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CPFRET WHERE CODE = :C"), {{QStringLiteral("C"), code}}).asInt() > 0)
        return 0;
    db::Query insert(db, QStringLiteral("INSERT INTO CPFRET (CODE, FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [DESC], [VALUE]) "
                                        "VALUES (:C, :T, :F, :A, :B, :D, :V)"));
    db::Transaction t(db);
    for (const CpfLayoutSeedRow& r : BuiltInCpfPalLayout()) {
        insert.bind(QStringLiteral("C"), code).bind(QStringLiteral("T"), r.fieldType).bind(QStringLiteral("F"), r.formulaCode);
        insert.bind(QStringLiteral("A"), r.colFrom).bind(QStringLiteral("B"), r.colTo);
        insert.bind(QStringLiteral("D"), r.desc).bind(QStringLiteral("V"), r.value);
        insert.exec();
    }
    t.commit();
    return int(BuiltInCpfPalLayout().size());
}

QString CpfAccountWindowText(const QString& kind)
{
    const char* field = kind == QLatin1String("MSO") ? "MSO A/C#" : kind == QLatin1String("VOL") ? "CPF Voluntary A/C#" : "CPF A/C#";
    return QStringLiteral("The CPF account is kept in \"Company Setup\" (window \"Company Parameter\", page \"Company Profile\", "
                          "field \"%1\").")
        .arg(QLatin1String(field));
}

QString CpfLayoutMissingMessage(const QString& layoutCode)
{
    return QStringLiteral("The company has no CPF file layout \"%1\": no file was written. The layout is kept as the rows "
                          "of layout code %1 in the CPF layout table (CPFRET). ")
               .arg(layoutCode)
           + CpfAccountWindowText(QString());
}

} // namespace velto::cpf
