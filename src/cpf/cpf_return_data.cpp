/*
 * Answers the questions the submission writers ask while they go through employee rows: who the
 * employer is, and whether a row or an employee belongs in the file. Answers about levy classes
 * are remembered for the life of the object, while the employer and the exclusion mark are read
 * anew at each call. The two free functions keep one dialog choice in the company parameters and
 * share no state with the class.
 */
#include "cpf/cpf_return_data.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::cpf {

QString CpfEmployer::numberOfKind(const QString& kind) const
{
    if (kind == QLatin1String("MSO"))
        return msoNumber;
    if (kind == QLatin1String("VOL"))
        return voluntaryNumber;
    // An unknown kind also ends here and submits under the ordinary number.
    return cpfNumber;
}

// Both references are kept, so the database and the prompt must outlive this object.
CpfReturnData::CpfReturnData(db::Database& company, ui::Prompt& prompt)
    : db_(company)
    , prompt_(prompt)
{
}

CpfEmployer CpfReturnData::readEmployer(const CpfEmployerSource& source)
{
    const bool byCompany = source.multiCompanyMode && !source.selectedCompanyCode.isEmpty();
    db::Query q(db_);
    if (byCompany) {
        q.setSql(QStringLiteral("SELECT COMPANY, CFUND_NO, CSOCSO_NO, OTH_ACCT_NO2 FROM PAYPARA2 WHERE CODE = :K"));
        q.bind(QStringLiteral("K"), source.selectedCompanyCode);
    } else {
        q.setSql(QStringLiteral("SELECT COMPANY, CFUND_NO, CSOCSO_NO, OTH_ACCT_NO2 FROM PAYPARA1 WHERE YEAR = :K"));
        q.bind(QStringLiteral("K"), source.year);
    }
    q.open();
    if (q.eof()) {
        prompt_.info(byCompany ? QStringLiteral("ERR CPF001 Undefined Company Code : ") + source.selectedCompanyCode
                               : QStringLiteral("DATABASE YEAR NOT DEFINED !"));
        return {};
    }
    // The values fill the struct by position, so this order must follow its fields; a swap would
    // compile and submit under the wrong number.
    return {q.text(QStringLiteral("COMPANY")), q.text(QStringLiteral("CFUND_NO")), q.text(QStringLiteral("CSOCSO_NO")),
            q.text(QStringLiteral("OTH_ACCT_NO2"))};
}

std::optional<QString> CpfReturnData::levyCategory(const QString& levyClass)
{
    // The iterator tells a class not yet asked for from one known to be undefined, whose stored
    // value is nullopt.
    const auto found = categories_.constFind(levyClass);
    if (found != categories_.constEnd())
        return *found;
    db::Query q(db_, QStringLiteral("SELECT CATEGORY FROM FW_LEVY WHERE CLASS = :C ORDER BY RID") + db_.dialect().limit(1));
    q.bind(QStringLiteral("C"), levyClass);
    q.open();
    std::optional<QString> category;
    if (!q.eof())
        category = q.text(QStringLiteral("CATEGORY"));
    // Undefined classes are stored too, so each class costs one query, and a class added to the
    // table later is not seen by this object.
    categories_.insert(levyClass, category);
    return category;
}

bool CpfReturnData::acceptsRecord(const db::Record& row)
{
    const QString levyClass = row.text(QStringLiteral("FUND_LEVY"));
    const std::optional<QString> category = levyCategory(levyClass);
    // Only an undefined class is refused here; a defined class with an empty category passes on
    // and is accepted.
    if (!category) {
        prompt_.info(QStringLiteral("Invalid Fund Levy ") + levyClass + QStringLiteral(" Employee# ") +
                     row.text(QStringLiteral("EMPCODE")));
        return false;
    }
    // Refused without a message, unlike the case above: a "NON" row with TOTAL_CPF 0.00 stays out,
    // one with 25.00 goes in.
    if (*category == QLatin1String("NON") || *category == QLatin1String("FWL"))
        return !row.money(QStringLiteral("TOTAL_CPF")).isZero();
    return true;
}

bool CpfReturnData::IsCpfExcludedEmployee(const QString& empNo)
{
    const db::Value v = db::Query::scalar(db_, QStringLiteral("SELECT BOOLEAN10 FROM EMPMISC WHERE EMP_NO = :E"),
                                          {{QStringLiteral("E"), empNo}});
    return v.isT();
}

} // namespace velto::cpf

namespace velto::cpf {

bool ExcludeFwlChoice(db::Database& company)
{
    return db::Query::scalar(company, QStringLiteral("SELECT BOOLEAN5 FROM PAYPARA ORDER BY RID") + company.dialect().limit(1))
        .asBool();
}

void StoreExcludeFwlChoice(db::Database& company, bool exclude)
{
    // There is no WHERE, so every parameter row takes the choice and the first one by RID, which
    // the read uses, always agrees.
    db::Query::run(company, QStringLiteral("UPDATE PAYPARA SET BOOLEAN5 = :B"), {{QStringLiteral("B"), exclude}});
}

} // namespace velto::cpf
