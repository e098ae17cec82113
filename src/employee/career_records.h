#pragma once
// The career rows of one employee (EMP_PROS) as the career page keeps them:
// a new row built from the previous one and the employee's codes, the
// checks before a row is stored, the change audit, the reconciliation of
// later rows after a save, the MVC chain, and the employee's current codes
// taken from the last row.

#include "employee/career_calc.h"
#include "employee/pay_setup_context.h"
#include "platform/ui/record_rules.h"

#include <QDate>
#include <functional>
#include <optional>

namespace velto::db {
class Database;
class Record;
}
namespace velto::ui {
class Prompt;
}

namespace velto::employee {

// The salary and MVC figures of a career row as stored.
CareerFigures careerFiguresOf(const db::Record& row);
void writeCareerFigures(db::Table& row, const CareerFigures& f);

// The career row in force for the session period (its RID, 0 when the
// employee has none): from the row nearest the hire date, the last row paid
// by the period's reference date - its mid date for cycle "M", else its end
// date. Weekly cycles "1" to "5" take that week's period row; other cycles
// week 5, else week 4, else the period's own row.
qint64 CareerRowForPeriod(db::Database& db, const QString& empNo, const QString& payGroup, int year,
                          const QString& period, const QString& cycle);

// The offer to change a monthly-rated employee's overtime pay type when the
// new salary crosses the overtime ceiling of the employee's classification
// (OTCEILING): "SN" above it may become "SE", "SE" below it "SN". Returns
// the pay type to store when the user agreed.
std::optional<QString> ConvertPayTypeByCeiling(db::Database& db, const QString& classification, const QString& payType,
                                               Money newSalary, ui::Prompt& prompt);

class CareerRecordRules : public ui::RecordRules {
public:
    CareerRecordRules(db::Database& db, PaySetupContext ctx, ui::Prompt& prompt);

    // The employee whose rows are edited, and the values of its record the
    // rules read (HIRED_DATE, the organisation codes, HIDE_WAGE).
    void setEmployee(const QString& empNo, const EmployeeFields& employee);
    const QString& employee() const { return empNo_; }
    bool wagesHidden() const;
    // The employee itself is being created: the dates may still be blank.
    void setEmployeeBeingCreated(bool v) { creating_ = v; }

    // New: the previous row's columns (but not its code, currency, job
    // grade, review date, reasons and remarks), the employee's codes, today's
    // dates, and the salary carried as old = new with no increment. The
    // salary and accumulated MVC at New are remembered.
    void startNewRow(db::Table& row);
    // Edit: the salary and accumulated MVC of the row are remembered.
    void startEdit(const db::Table& row);
    Money salaryAtStart() const { return salaryAtStart_; }
    Money accumAtStart() const { return accumAtStart_; }

    // Save: a user with hidden wages may not have changed the new salary.
    void checkHiddenSalaryUnchanged(const db::Table& row) const;

    // The hire date the employee should take after the question on a
    // joining row (asked before a post and after a cancelled edit).
    std::optional<QDate> hireDateQuestion(const db::Table& row);

    // Later rows re-chained from the first row at the hire date when the
    // user agrees; then the MVC chain and the employee's codes. Returns the
    // cap warnings. The caller owns the transaction.
    QStringList afterSave(qint64 savedRid);
    // The employee columns the last afterSave or applyCareerToEmployee wrote.
    const QList<std::pair<QString, db::Value>>& appliedCodes() const { return applied_; }
    // The employee's current codes from its last row (EMPLOYEE, and the
    // job level of the user's EMPSERV and of EMPLOYMT). Returns the
    // employee columns written and their values.
    QList<std::pair<QString, db::Value>> applyCareerToEmployee();
    // An employee keeps at least one career row.
    void checkDeletionAllowed() const;

    // Where a joining row's hire date answer goes (the employee record is
    // the frame's); unset: the rules write EMPLOYEE.HIRED_DATE themselves.
    void setHireDateSink(std::function<void(QDate)> sink) { hireDateSink_ = std::move(sink); }

    void newRecord(db::Table& row) override;
    void beforePost(db::Table& row) override;
    void beforeDelete(db::Table& row) override;
    void afterPost(db::Table& row, const QList<ui::FieldChange>& changes, bool inserted) override;
    void afterDelete(const QList<ui::FieldChange>& changes) override;

private:
    db::Database& db_;
    PaySetupContext ctx_;
    ui::Prompt& prompt_;
    QString empNo_;
    EmployeeFields employee_;
    bool creating_ = false;
    Money salaryAtStart_;
    Money accumAtStart_;
    std::function<void(QDate)> hireDateSink_;
    QList<std::pair<QString, db::Value>> applied_;
};

} // namespace velto::employee
