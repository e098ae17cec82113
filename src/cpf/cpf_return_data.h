#pragma once
// What the CPF submission writers share: the employer's row of company
// parameters, the levy-class check that decides whether an employee row
// reaches a CPF file, and the mark that keeps an employee out of CPF
// submissions.

#include <QHash>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
class Record;
}
namespace velto::ui {
class Prompt;
}

namespace velto::cpf {

// The employer as the CPF Board knows him: the company name and the three
// submission numbers (ordinary, MSO, voluntary).
struct CpfEmployer {
    QString companyName;
    QString cpfNumber;          // CFUND_NO
    QString msoNumber;          // CSOCSO_NO
    QString voluntaryNumber;    // OTH_ACCT_NO2
    // The number the kind ("", "MSO", "VOL") submits under.
    QString numberOfKind(const QString& kind) const;
};

// Which employer row to read: the company parameters of the logged-on year,
// or, in multi-company mode with a company chosen, that company's row.
struct CpfEmployerSource {
    QString year;               // "YYYY"
    bool multiCompanyMode = false;
    QString selectedCompanyCode;
};

class CpfReturnData {
public:
    CpfReturnData(db::Database& company, ui::Prompt& prompt);

    // Reads the employer row. A missing row is told to the user ("DATABASE
    // YEAR NOT DEFINED !" or "ERR CPF001 Undefined Company Code : <code>")
    // and gives an empty employer; the writers go on with it.
    CpfEmployer readEmployer(const CpfEmployerSource& source);

    // The levy-class check of an employee row carrying FUND_LEVY, EMPCODE and
    // TOTAL_CPF: a class that is not in `FW_LEVY` rejects the row and says so
    // (each time it is asked); a class of category "NON" or "FWL" accepts
    // only a row with CPF; every other class accepts.
    bool acceptsRecord(const db::Record& row);

    // The employee's `EMPMISC` row marks him as kept out of CPF submissions.
    bool IsCpfExcludedEmployee(const QString& empNo);

private:
    // The category of a levy class: the first row of that class, of
    // whatever year; nullopt when the class is not defined.
    std::optional<QString> levyCategory(const QString& levyClass);

    db::Database& db_;
    ui::Prompt& prompt_;
    QHash<QString, std::optional<QString>> categories_;
};

} // namespace velto::cpf

namespace velto::cpf {

// "Excludes FWL payment?" as the CPF dialogs last left it (`PAYPARA`
// BOOLEAN5), and storing a new choice.
bool ExcludeFwlChoice(db::Database& company);
void StoreExcludeFwlChoice(db::Database& company, bool exclude);

} // namespace velto::cpf
