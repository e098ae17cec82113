#pragma once
// The CPF consistency checks of the year-to-date CPF rows (`YTDEMPL`)
// against the pay headers (`P_HTRX`), the maintenance console, and the CPF
// wage check of the employees whose CPF wages of the year reach the yearly
// ceiling.

#include "cpf/cpf_context.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace velto::db {
class Database;
class Query;
}
namespace velto::ui {
class Prompt;
}

namespace velto::cpf {

// The yearly ceiling of ordinary plus additional wages from which an
// employee's CPF wages are checked.
Money CpfWageCheckThreshold();

class CpfConsistencyChecks {
public:
    CpfConsistencyChecks(db::Database& company, CpfCheckContext context, ui::Prompt& prompt);

    // "Check Tables": every pay header of the period against its YTDEMPL row
    // (missing row, employee or employer CPF differing at two decimals),
    // then "-COMPLETE-".
    void checkTables();
    // "Check  YTDEMPL": adds the YTDEMPL row a pay header of the period
    // lacks (its CPF copied), then "-YTDEMPL CHECKING COMPLETE-". A locked
    // period is refused. Returns the rows added.
    int repairYtdempl();

    // A period whose CPF split into ordinary and additional wages does not
    // add up to the CPF of the period.
    struct SplitDifference {
        QString empCode, period;
        Money owEmployee, owEmployer, awEmployee, awEmployer;
        Money employeeCpf, employerCpf;
    };
    // "Check  CPF OW && AW Distribution ": the periods from January of the
    // logged-on year on, per employee, where the split differs.
    QList<SplitDifference> owAwDistribution();

    // The console: a statement without rows ("UPDATE SQL"), written to the
    // user's audit trail before it runs. A statement the database rejects
    // raises its error and changes nothing; in a locked period none runs.
    void runStatement(const QString& sql);
    // The console's query ("OPEN"), open on its first row for the grid;
    // audited once the database took it.
    std::unique_ptr<db::Query> openStatement(const QString& sql);
    // "Export": the rows of the console's query into the workbook file
    // (replaced), then "-Export completed-". Returns the rows written.
    int exportStatement(const QString& sql, const QString& path);

private:
    bool periodLocked() const;
    void auditStatement(const QString& sql);

    db::Database& db_;
    CpfCheckContext ctx_;
    ui::Prompt& prompt_;
};

// One year-to-date CPF row of an employee.
struct CpfWageRow {
    QString period, cycle;
    Money employeeCpf, employerCpf, ordinaryWage, additionalWage, earnedAdditionalWage;
};

struct CpfWageEmployee {
    QString empNo, name;
    Money cpfWages;   // the year's CPF wages to the logged-on period
};

// The employee's ceiling position at the logged-on period, as the dialog
// shows it and the report prints it (report fields YTD01 to YTD07).
struct CpfWageFigures {
    Money cpfMax;                    // "CPF Max": the year's ceiling left for additional wages
    Money lessAdditionalWages;       // the additional wages earned so far
    Money cpfMaxBalance;             // "CPF Max" less the earned additional wages
    Money effectiveOrdinaryWages;    // capped month by month, the months to come projected
    Money effectiveAdditionalWages;  // the earned additional wages again
    Money ytdOrdinaryWages;
    Money ytdAdditionalWages;
    QList<Money> inReportOrder() const
    {
        return {cpfMax, lessAdditionalWages, cpfMaxBalance, effectiveOrdinaryWages, effectiveAdditionalWages,
                ytdOrdinaryWages, ytdAdditionalWages};
    }
};

// One employee of the "CPF Wages Checking Report".
struct CpfWageReportEmployee {
    QString empNo, name;
    QDate hired, terminated, lastPayment;
    CpfWageFigures figures;
    QList<CpfWageRow> rows;
};

class CpfWageCheck {
public:
    CpfWageCheck(db::Database& company, CpfCheckContext context);

    // The user's employees whose CPF wages from January to the logged-on
    // period reach the threshold, by employee number.
    QList<CpfWageEmployee> employees() const;
    // The employee's rows from January to the logged-on period.
    QList<CpfWageRow> rows(const QString& empNo) const;

    // Changes the earned additional wages of a row of the current employee.
    // Refused: a row of another employee ("Invalid Employee#!"), more than
    // the row's additional wages ("Earned AW Wages must be equal to less
    // than CPF Additional Wages!"), a locked period ("Pay Period is Locked
    // !"). A change writes two `USERAUDIT` rows (the period, and the old and
    // new amounts) in the same transaction as the row.
    void setEarnedAdditionalWage(const QString& currentEmpNo, const QString& rowEmpNo, const QString& period,
                                 const QString& cycle, Money earned);

    // The employee's ceiling figures at the logged-on period; the
    // employee's CPFMAX row of the year is written on the way.
    CpfWageFigures figures(const QString& empNo);

    // "&Report": the figures of every listed employee kept as the user's
    // report work rows (P_HIST1, replaced), then read back with each
    // employee's rows from January to the logged-on period, by employee.
    QList<CpfWageReportEmployee> report();

private:
    db::Database& db_;
    CpfCheckContext ctx_;
};

} // namespace velto::cpf
