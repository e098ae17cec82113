#pragma once
// The rules of an employee's recurring allowance rows (EMP_ALW) as the
// "Allow/Dedu" page edits them: the defaults of a new row, the code and
// period checks before a row is stored, the change audit, and the access
// lock.

#include "common/audit/audit.h"
#include "employee/pay_setup_context.h"
#include "platform/ui/record_rules.h"

#include <QSet>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::employee {

// The login year's allowance code as the page needs it.
struct AllowanceCodeInfo {
    QString code;
    QString desc;
    bool active = true;
    bool hasFormula = false;
};

class AllowanceRecordRules : public ui::RecordRules {
public:
    AllowanceRecordRules(db::Database& db, PaySetupContext ctx);

    void setEmployee(const QString& empNo) { empNo_ = empNo; }
    const QString& employee() const { return empNo_; }

    // The code in the login year's ALLOWNCE rows.
    std::optional<AllowanceCodeInfo> code(const QString& allowCode) const;
    // A typed code: "Invalid Allowance code !" when the year lacks it, "<code>
    // Allowance code is non active!" when it is switched off.
    void checkCode(const QString& allowCode) const;

    void newRecord(db::Table& row) override;
    void beforePost(db::Table& row) override;
    void beforeDelete(db::Table& row) override;
    void afterPost(db::Table& row, const QList<ui::FieldChange>& changes, bool inserted) override;
    void afterDelete(const QList<ui::FieldChange>& changes) override;

private:
    void refuseLocked() const;
    // The transaction audit (session flag) and the last-update record (the
    // customer that keeps it) of the row about to be stored.
    void auditBeforePost(db::Table& row);
    common::AuditContext auditContext() const;

    db::Database& db_;
    PaySetupContext ctx_;
    QString empNo_;
};

// The colours of the allowance grid: a row paid by the last payment date
// stands out whole; a code cell shows whether the code is computed by a
// formula or prorated; the run cell warns of a code with no times.
enum class AllowanceColour { Default, Lime, Aqua, Yellow, Red };
enum class AllowanceCell { Code, PayRun, Other };

// The codes of the login year that colour a code cell, read once per load.
struct AllowanceColourCodes {
    QSet<QString> formula;   // ALLOWNCE rows with a FORMULA_CODE
    QSet<QString> prorate;   // PPARA_PR proration codes
};
AllowanceColourCodes ReadAllowanceColourCodes(db::Database& db, int year);

struct AllowanceColourRow {
    QString allowCode;
    int repaymentTimes = 0;
    bool nsp = false;   // IS_NSP "T"
};
AllowanceColour AllowanceCellColour(AllowanceCell cell, const AllowanceColourRow& row, const AllowanceColourCodes& codes);

} // namespace velto::employee
