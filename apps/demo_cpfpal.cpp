#include "demo_cpfpal.h"
#include "demo_cpfpal_data.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QStringList>

namespace velto::app {

void SeedDemoCpfPal(db::Database& db, const DemoMonths& months)
{
    (void)months;
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET CFUND_NO = :C WHERE CFUND_NO IS NULL OR CFUND_NO = ''"),
                   {{QStringLiteral("C"), QString::fromLatin1(kDemoCpfSubmissionNumber)}});
    db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET FUND_AC_NO = NEW_IC WHERE FUND_AC_NO IS NULL OR FUND_AC_NO = ''"));
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CPFRET WHERE CODE = 'CPFPALN'")).asInt() > 0)
        return;
    const QStringList lines = QString::fromLatin1(kDemoCpfPalnExample).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    db::Query insert(db, QStringLiteral("INSERT INTO CPFRET (CODE, FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [DESC], [VALUE]) "
                                        "VALUES ('CPFPALN', :T, :F, :A, :B, :D, :V)"));
    db::Transaction t(db);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].trimmed().split(QLatin1Char(','));
        if (f.size() != 6) throw Error(QStringLiteral("Example CPF layout line %1 has %2 fields").arg(i + 1).arg(f.size()));
        insert.bind(QStringLiteral("T"), f[0]).bind(QStringLiteral("F"), f[1]);
        insert.bind(QStringLiteral("A"), f[2].toInt()).bind(QStringLiteral("B"), f[3].toInt());
        insert.bind(QStringLiteral("D"), f[4]).bind(QStringLiteral("V"), f[5]);
        insert.exec();
    }
    t.commit();
}

} // namespace velto::app
