#pragma once
// Who approves whom: moving every reference to a supervisor's number
// (supervisor levels, stand-ins, HR approver, notification lists, leave
// applications, approval flows, overtime groups) to his successor, for all
// employees or for those of the current employee query.

#include "common/session/session_context.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <utility>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::employee {

// One approver row of an employee's approval flow (CFG_APPROVAL).
struct ApprovalRow {
    QString supNo;
    int level = 0;
    int standInLevel = 0;   // 0: the level's main approver (stored as NULL)
    QString module = QStringLiteral("Leave");
    QString flow = QStringLiteral("leave");
    QString category;
};

// The employee's main and alternate approver of one level of a module's
// flow: a blank number removes that row, another one sets or adds it.
void SetApprover(db::Database& db, const QString& empNo, const QString& supNo, const QString& alternateNo, int level,
                 const QString& module, const QString& flow);

// A notification list of the self-service set-up is a run of items
// "<employee>a<company>az"; the first item of the old number in that
// company becomes the new number's, other companies' items stay.
QString ReplaceSupervisorInList(const QString& list, const QString& oldNo, const QString& newNo,
                                const QString& companyCode);

class ApprovalFlows {
public:
    // supervisors: the database that holds the installation's supervisor
    // list (SUPVRTBL, in the shared folder). The action and detail rows go
    // to audit.
    ApprovalFlows(db::Database& db, const common::AuditTablesSource& audit, const common::UserContext& user,
                  const common::PeriodContext& period, db::Database& supervisors);

    // The supervisor list, by number: number and name.
    QList<std::pair<QString, QString>> supervisorList();

    // The employee's approver rows of a module, by level.
    QList<ApprovalRow> approvalRows(const QString& empNo, const QString& module);
    // Replaces them (one transaction). A number not in the supervisor list
    // is refused with "Invalid Employee# <number> found!".
    void saveApprovalRows(const QString& empNo, const QString& module, const QList<ApprovalRow>& rows);
    // The level a new row takes: one above the last row's.
    static int nextLevel(const QList<ApprovalRow>& rows);
    // The employees of the current query (the filters as they stand when
    // asked) the user sees.
    QList<std::pair<QString, QString>> queryEmployees(const common::FilterContext& filters);
    // Each listed employee's leave flow becomes a copy of the rows given,
    // one transaction per employee; the log lines.
    QStringList copyApprovalFlow(const QList<ApprovalRow>& rows, const QStringList& employees);

    // Throws InputError "System unable to locate supervisor!" unless both
    // numbers are in the supervisor list.
    void checkSupervisors(const QString& oldNo, const QString& newNo);

    // Every employee and set-up row of the period's company. False when
    // the numbers are equal (nothing to do). Steps done stay done when a
    // later one fails (the error passes on).
    bool replaceSupervisorGlobally(const QString& oldNo, const QString& newNo, ui::Progress& progress);

    // One employee's own rows, with a detail line under the current action
    // row of the audit tables.
    void replaceSupervisorForEmployee(const QString& empNo, const QString& oldNo, const QString& newNo);

    // The employees of the current query (InputError "No Query
    // found!,system is unable to perform the operation!" without one), one
    // by one until the progress is cancelled; an employee that fails is
    // listed and the next taken.
    struct QueryUpdate {
        int employees = 0;
        QStringList errors;   // "Error updating. Message:\r\n" + message
    };
    QueryUpdate replaceSupervisorForQuery(const common::FilterContext& filters, const QString& oldNo,
                                          const QString& newNo, ui::Progress& progress);

private:
    void replaceInEmployeeTables(const QString& oldNo, const QString& newNo, const QString& empNo);

    db::Database& db_;
    common::AuditTablesSource audit_;
    common::UserContext user_;
    common::PeriodContext period_;
    db::Database& supervisors_;
};

} // namespace velto::employee
