#include "payengine/empty_pay_records.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/money.h"

namespace velto::payengine {

namespace {

// Adds the row with the key and zero amounts unless a row of that key is
// there already.
void addZeroRowOnce(db::Database& company, const QString& table, std::initializer_list<const char*> amounts,
                    const QString& empNo, const QString& period)
{
    const qint64 present = db::Query::scalar(company,
                                             QStringLiteral("SELECT COUNT(*) FROM ") + table
                                                 + QStringLiteral(" WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'E'"),
                                             {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), period}})
                               .asInt();
    if (present > 0)
        return;
    QStringList columns{QStringLiteral("EMPCODE"), QStringLiteral("PERIOD"), QStringLiteral("CYCLE")};
    QStringList marks{QStringLiteral(":E"), QStringLiteral(":P"), QStringLiteral("'E'")};
    for (const char* c : amounts) {
        columns << QLatin1String(c);
        marks << QStringLiteral(":Z");
    }
    db::Query::run(company,
                   QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
                       + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                   {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), period}, {QStringLiteral("Z"), Money()}});
}

} // namespace

void ZeroPayRecords::write(db::Database& company, const QString& empNo, const QString& period)
{
    addZeroRowOnce(company, QStringLiteral("P_HTRX"),
                   {"BASIC", "TOTAL_NPL", "CPFEMPEE", "CPFEMPER", "FWL", "SDF", "GROSS_WAGE", "CPF_WAGE", "NETT_WAGE",
                    "OTAMT", "RESTAMT", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "SHIFTAMT", "TOTAL_CPF"},
                   empNo, period);
    addZeroRowOnce(company, QStringLiteral("YTDEMPL"), {"CPFOWWAGE", "CPFAWWAGE", "EMPLOYEECPF", "EMPLOYERCPF"}, empNo,
                   period);
}

} // namespace velto::payengine
