#pragma once
// The CPF return commands of the payroll-report menu (ordinary, voluntary
// and MSO returns): the options, the two summary queries of the login period
// and the user's selection, and the hand-over to the CPF return report,
// which prints.

#include "common/sql/sql_filter.h"
#include "platform/money.h"

#include <QString>
#include <functional>

namespace velto::db {
class Database;
class Query;
}
namespace velto::common {
class Session;
}

namespace velto::shell {

enum class CpfReturnVariant { Ordinary = 0, Voluntary = 98, Mso = 99 };

// What the period dialog gives back.
struct CpfReturnDialogResult {
    bool cancelled = false;
    int sort = -1;                 // 0 "CPF Account No", 1 "Employee Name", -1 none chosen
    QString cpfInterest;           // edit texts, read as decimal numbers
    QString fwlInterest;
    QString fwl;
    bool duplex = false;           // "Print Double Sized page?"
    bool excludeFwl = true;        // "Exclude FWL payment ?"
    QString outputLetter;          // "P" print (then preview), otherwise preview
};

// The values and the open queries the CPF return report prints from.
struct CpfReturnData {
    QString variantText;           // "", "VOL", "MSO"
    QString monthTitle;            // " MAY 2024"
    Money fwlInterest, cpfInterest, fwl;
    bool duplex = false;
    bool excludeFwl = true;
    QString outputLetter;          // "P" print, then preview; otherwise preview only
    db::Query* employees = nullptr;      // one row per employee
    db::Query* allowances = nullptr;     // one row per employee and allowance or deduction code
};

// The CPF return report form, built with the CPF subsystem; it prints what
// it is handed.
class CpfReturnPrinter {
public:
    virtual ~CpfReturnPrinter() = default;
    virtual void print(const CpfReturnData& data) = 0;
};

// The SQL of the two queries (parameters USERID and PERIOD plus those of
// the session's filters).
common::SqlFilter cpfReturnEmployeeQuery(const common::Session& s, CpfReturnVariant v, int sort);
common::SqlFilter cpfReturnAllowanceQuery(const common::Session& s, int sort);

// An edit text as money scaled by 10,000 and rounded: "1.5" -> 15000 raw.
Money interestFromText(const QString& text);

class CpfReturnCommand {
public:
    // refreshStatus brings the user's employee status rows up to date for the
    // period (the employee-status refresh of the shared routines).
    CpfReturnCommand(db::Database& db, common::Session& session, CpfReturnPrinter& printer,
                     std::function<void()> refreshStatus);

    // Runs one return: the dialog answers through `dialog`, which receives
    // the stored "Exclude FWL payment ?" choice. Returns whether it printed.
    bool run(CpfReturnVariant variant, const std::function<CpfReturnDialogResult(bool storedExcludeFwl)>& dialog);

private:
    db::Database& db_;
    common::Session& session_;
    CpfReturnPrinter& printer_;
    std::function<void()> refreshStatus_;
};

} // namespace velto::shell
