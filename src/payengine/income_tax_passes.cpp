#include "payengine/income_tax_passes.h"

#include "payrules/income_tax.h"
#include "payengine/employee_pay.h"
#include "payengine/pay_posting.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <vector>

namespace velto::payrun {

namespace {

const QString kTaxCode = QStringLiteral("IIT");

std::vector<payrules::IncomeTaxBracket> brackets(db::Database& db, const QString& taxYear)
{
    std::vector<payrules::IncomeTaxBracket> out;
    try {
        db::Query q(db, QStringLiteral("SELECT TAX_MIN, TAX_MAX, RATE, QUICK_RECKONING FROM RMBTAX WHERE TAXYEAR=:Y "
                                       "ORDER BY TAXYEAR, TAX_MIN, RID"));
        q.bind(QStringLiteral("Y"), taxYear);
        for (q.open(); !q.eof(); q.next())
            out.push_back({q.money(QStringLiteral("TAX_MIN")), q.money(QStringLiteral("TAX_MAX")),
                           q.dbl(QStringLiteral("RATE")), q.money(QStringLiteral("QUICK_RECKONING"))});
    } catch (const std::exception& e) {
        throw Error(QString::fromUtf8(e.what()) + QStringLiteral(" RMBTAX"));
    }
    return out;
}

} // namespace

Money ComputeRmbIncomeTax(db::Database& db, const RecordKey& key, const Variants& variants, const CpfState& cpf, const OtherCycleTotals& otherCycles)
{
    if (!variants.rmbIncomeTax)
        return Money();
    const Money income = cpf.OwSnapshot + cpf.AwSnapshot + otherCycles.OtherCyclesNspOt + otherCycles.OtherCyclesNspShift;
    const Money taxable = payrules::TaxableIncome(income, key.Period);
    const std::vector<payrules::IncomeTaxBracket> rows = brackets(db, payrules::IncomeTaxYear(key.Period));

    db::Query other(db, QStringLiteral("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                       "AND CYCLE<>:CYCLE AND ALLW_DED_CODE=:CODE"));
    other.bind(QStringLiteral("EMPCODE"), key.EmpCode).bind(QStringLiteral("PERIOD"), key.Period);
    other.bind(QStringLiteral("CYCLE"), key.RunCode).bind(QStringLiteral("CODE"), kTaxCode);
    other.open();
    const Money otherRuns = other.eof() ? Money() : other.value(0).asMoney();
    other.close();

    const payrules::IncomeTaxResult tax = payrules::IncomeTaxDeduction(taxable, rows, otherRuns);
    if (tax.posts)
        PayPosting(db).PostAllowanceDetailAmount({key.Period, key.RunCode, key.EmpCode}, tax.amount, kTaxCode);
    return tax.amount;
}

} // namespace velto::payrun
