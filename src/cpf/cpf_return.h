#pragma once
// The CPF return of the login period: the employees in three parts (A
// stayed, B left, C new) with a hash total of their CPF account numbers and
// its reconciliation, the community fund returns and the amounts due.
// Built from the two queries the CPF-RETURN commands open.

#include "cpf/cpf_context.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::shell {
struct CpfReturnData;
}

namespace velto::cpf {

enum class CpfReturnKind { Ordinary, Voluntary, Mso };
enum class CpfReturnPart { None, A, B, C };

struct CpfReturnEmployee {
    QString empCode, name, fundAccount, fundLevy, status;
    QDate hired, terminated, lastPayment;
    Money cpfWage, owWage, awWage, totalCpf, volCpf;
    CpfReturnPart part = CpfReturnPart::None;
    Money contribution;     // what the return lists for the employee
    QString code;           // "" or "LSP"
};

struct CpfReturnFundRow {
    QString empCode, code, name, fundAccount;
    Money amount;           // absolute
};

struct CpfReturnPartTotals {
    int count = 0;
    qint64 hash = 0;
    Money contribution;
};

struct CpfReturnFundTotals {
    int count = 0;
    Money total;
};

// The funds of the return in the order of their pages.
inline const char* const kCpfReturnFunds[] = {"CDAC", "MOSQ", "SINDA", "EUCF", "COMC"};

struct CpfReturnContent {
    CpfReturnKind kind = CpfReturnKind::Ordinary;
    QString monthTitle;             // " MAY 2024"
    QString loginPeriod;
    QString employerRef;            // account + " (" + company + " )"
    QString companyName, companyPhone;
    bool pmbsWording = false;       // OEA_IRA "3"
    bool duplex = false;
    bool print = false;             // print, then preview; else preview only
    QList<CpfReturnEmployee> employees;     // every row, its part set
    QList<CpfReturnFundRow> fundRows;       // rows of the five funds
    CpfReturnPartTotals partA, partB, partC;
    QHash<QString, CpfReturnFundTotals> funds;
    Money fwlTotal, sdfTotal;
    int fwlCount = 0, sdfCount = 0;
    Money cpfInterest, fwlInterest;         // absolute
    QString missingYearMessage;             // "DATABASE YEAR NOT DEFINED !" when the year's row is missing

    bool fundPagesShown() const { return kind == CpfReturnKind::Ordinary; }
    int employeeCount() const { return partA.count + partB.count + partC.count; }
    Money totalContribution() const { return partA.contribution + partB.contribution + partC.contribution; }
    CpfReturnFundTotals fund(const QString& code) const { return funds.value(code); }
    Money sdfWholeDollars() const;
    Money totalDue() const;
    // The hash reconciliation: brought forward, less B, as per A, add C,
    // carried forward.
    qint64 hashBroughtForward() const { return partA.hash + partB.hash; }
    qint64 hashCarriedForward() const { return partA.hash + partB.hash - partB.hash + partC.hash; }
};

// The digits before the first "." of a CPF account as a number (0 when
// there are none): "S1234567D" gives 1234567.
qint64 CpfAccountHash(const QString& fundAccount);

// Which part an employee belongs to. levyCategory is the CATEGORY of the
// employee's fund-levy class.
CpfReturnPart CpfReturnPartOf(const QString& levyCategory, CpfReturnKind kind, Money owWage, Money awWage,
                              const QString& status);

// "LSP" for a resigned employee paid after leaving, else "".
QString CpfReturnLeaverCode(const QDate& hired, const QDate& terminated, const QDate& lastPayment,
                            const QString& status, const QString& loginPeriod);

// Reads the rows of the return's queries and computes its parts and totals.
CpfReturnContent BuildCpfReturn(db::Database& db, const CpfSubmissionContext& context, const shell::CpfReturnData& data);

} // namespace velto::cpf
