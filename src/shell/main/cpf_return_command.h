#pragma once
// The CPF return commands of the payroll-report menu (ordinary, voluntary
// and MSO returns): the options, the two summary queries of the login period
// and the user's selection, and the hand-over to the CPF return report,
// which prints.

#include "common/session/session_context.h"
#include "common/sql/sql_filter.h"
#include "platform/money.h"
#include "shell/customer_variants.h"

#include <QString>
#include <functional>

namespace velto::db {
class Database;
class Query;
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

// Whose return it is: the logged-on user (the employees of the user's
// status rows, the hidden wages), the login period, the user's employee
// filters and the customer's variants.
struct CpfReturnContext {
    common::UserContext user;
    common::PeriodContext period;
    common::FilterContext filters;
    Variants variants;
};

// The SQL of the two queries (parameters USERID and PERIOD plus those of
// the filters).
common::SqlFilter cpfReturnEmployeeQuery(const CpfReturnContext& ctx, CpfReturnVariant v, int sort);
common::SqlFilter cpfReturnAllowanceQuery(const CpfReturnContext& ctx, int sort);

// An edit text as money scaled by 10,000 and rounded: "1.5" -> 15000 raw.
Money interestFromText(const QString& text);

class CpfReturnCommand {
public:
    // refreshStatus brings the user's employee status rows up to date for the
    // period (the employee-status refresh of the shared routines).
    CpfReturnCommand(db::Database& db, CpfReturnContext context, CpfReturnPrinter& printer,
                     std::function<void()> refreshStatus);

    // Runs one return: the dialog answers through `dialog`, which receives
    // the stored "Exclude FWL payment ?" choice. Returns whether it printed.
    bool run(CpfReturnVariant variant, const std::function<CpfReturnDialogResult(bool storedExcludeFwl)>& dialog);

private:
    db::Database& db_;
    CpfReturnContext ctx_;
    CpfReturnPrinter& printer_;
    std::function<void()> refreshStatus_;
};

} // namespace velto::shell
