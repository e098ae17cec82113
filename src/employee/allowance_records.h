#pragma once
// The rules of an employee's recurring allowance rows (EMP_ALW) as the
// "Allow/Dedu" page edits them: the defaults of a new row, the code and
// period checks before a row is stored, the change audit, and the access
// lock.

#include "employee/pay_setup_context.h"
#include "platform/ui/record_rules.h"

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

    db::Database& db_;
    PaySetupContext ctx_;
    QString empNo_;
};

} // namespace velto::employee
