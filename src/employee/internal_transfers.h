#pragma once
// Internal transfers of an employee (table TRANSFER): the rows the
// employee form keeps, the employee record brought up to the newest one,
// and the monthly "Transfer" command that applies the transfer taking
// effect in the period, with its career movement.

#include "employee/employee_form_context.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}
namespace velto::common {
struct AuditTables;
}
namespace velto::setup {
class CostBreakdownRun;
}

namespace velto::employee {

struct TransferRow {
    QString empNo;
    QDate effectiveDate;
    QString location, division, department, costCentre, branch, section, payGroup;
    QString supervisor1, supervisor2, supervisor3, standIn1, standIn2, standIn3;
    QString remarks;
    QString trfPeriod;
    QString status = QStringLiteral("APPROVED");
};

// The month's cost split of a transferred employee (the cost breakdown's
// transfer days); the run calls it when one is given.
class TransferCostSplit {
public:
    virtual ~TransferCostSplit() = default;
    virtual void buildTransferCostDays(const QString& empNo, const QString& payGroup, const QString& period) = 0;
};

// The split by the days the employee worked in each cost centre of the
// month, rebuilt from his transfers by the cost breakdown.
class TransferCostDays : public TransferCostSplit {
public:
    TransferCostDays(db::Database& db, QString userId, QString loginYear);
    ~TransferCostDays() override;
    void buildTransferCostDays(const QString& empNo, const QString& payGroup, const QString& period) override;

private:
    // One for the command: the pay periods it reads are read once.
    std::unique_ptr<setup::CostBreakdownRun> run_;
};

class InternalTransfers {
public:
    InternalTransfers(db::Database& db, const EmployeeFormContext& ctx);

    // The employee's transfers, newest first.
    QList<TransferRow> transfers(const QString& empNo);
    // A new row: today, the employee's present codes, the supervisors and
    // stand-ins of his newest transfer.
    TransferRow newTransfer(const QString& empNo, QDate today);
    // Saves the row (replacing the employee's row of the same effective
    // date) and brings the employee record up to his newest transfer.
    void saveTransfer(const TransferRow& row);
    void removeTransfer(const QString& empNo, QDate effectiveDate);
    void updateEmployeeFromTransfer(const QString& empNo);

    // The "Transfer" command for the period "YYYYMM". Returns the notices
    // ("Employee# E1 New Salary amount not tally!").
    QStringList applyTransfers(const QString& period, ui::Progress& progress, TransferCostSplit* costSplit = nullptr);

private:
    void recordTransferCareer(const QString& empNo, const TransferRow& transfer, QDate monthEnd, common::AuditTables& audit,
                              QStringList& notices);
    QString sectionCostCentre(const QString& section);

    db::Database& db_;
    const EmployeeFormContext& ctx_;
    QHash<QString, QString> sectionCostCentres_;   // section -> mapped cost centre, during one run
};

} // namespace velto::employee
