#pragma once
// How an employee's amounts are shared out: over his cost-centre rows of
// the period by percent, the percents of his cost-centre history by the
// working days spent in each cost centre, and his nett wage over his bank
// accounts and means of payment. Every split rounds each part half away
// from zero to 2 decimals and gives the last part the remainder, so that
// the parts add up to the whole.

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

class LineStore;

// The parts of an amount by percent: each but the last amount x percent /
// 100 rounded to 2 decimals, the last the amount less the others.
std::vector<Money> SplitByPercent(Money amount, const std::vector<Money>& percents);

// The percents of man-days: each but the last man-days / total x 100
// rounded to 2 decimals, the last 100 less the others; with no man-days
// at all the earlier rows 0 and the last 100.
std::vector<Money> PercentsOfManDays(const std::vector<Money>& manDays);

// One COSTCTR row of an employee and period.
struct CostCentreRow {
    QString costCentre, department;
    Money percent;
    Money manDays;
    QString glCode, descr;   // GLCODE, DESCR: the account and text of the share, where kept
};

// The employee's COSTCTR rows of the period, in cost-centre order.
std::vector<CostCentreRow> ReadCostCentreRows(db::Database& db, const QString& empCode, const QString& period);
// Replaces the employee's COSTCTR rows of the period by the rows, their
// percents made from their man-days (set on the rows too).
void ReplaceCostCentreRows(db::Database& db, const QString& empCode, const QString& period, std::vector<CostCentreRow>& rows);

// The cost-centre history allocation: rebuilds the employee's COSTCTR rows
// of the period from his transfers (TRANSFER; without any, his pay and
// promotion history EMP_PROS) cut at their effective dates, each segment
// counted in working days of his calendar (EMP_CLD: "F" 1, "H" 0.5).
class CostCentreHistory {
public:
    explicit CostCentreHistory(db::Database& db);
    // The period's dates come from the pay group's PGRP_TRX row; without
    // one "Unable to locate Paygroup : " is logged and the dates of the
    // previous employee stay.
    void DoAllocation(const QString& empCode, const QString& period, const QString& payGroup,
                      const QString& defaultCostCentre, const QString& defaultDepartment, LineStore& log);
    // Working days of the calendar between two dates, both included.
    Money WorkDays(const QString& empCode, QDate first, QDate last);

private:
    void addManDays(const QString& costCentre, const QString& department, Money manDays);

    db::Database& db_;
    QString empCode_, period_;
    QDate start_, end_;
    std::vector<CostCentreRow> rows_;
};

// One casual-labour amount of an employee: a pay code's amount earned in a
// department (P_HIST3 DEPT_CODE, CST_CODE, COL_VAL1 of the run's user).
struct CasualAmount {
    QString department, payCode;
    Money amount;
};

// The casual-labour allocation: an employee's hours of the period by
// department (CASUAL) become his COSTCTR rows (the department as cost
// centre, hours as man-days), and his casual pay by department and pay code
// the user's P_HIST3 rows, from which each pay item is posted department by
// department.
class CasualAllocation {
public:
    CasualAllocation(db::Database& db, QString userId);
    // InitCasual: deletes the user's P_HIST3 rows.
    void clear();
    // DoCasualAllocation for the pay runs of the cycles; gives the
    // employee's amounts.
    std::vector<CasualAmount> DoCasualAllocation(const QString& empCode, const QString& period, const QStringList& cycles);

private:
    db::Database& db_;
    QString userId_;
};

// One bank account of an employee (EMP_BNK).
struct BankAccount {
    QString bankId, accountNo, bankCode;
    Money amount;    // fixed amount; 0: a percentage account
    Money percent;
};

// GetActualEmpBankDistribution: the part of the employee's bank amount that
// goes to one of his accounts. One account takes it all; with fixed
// amounts an account takes its fixed amount and the account without one
// the rest; else each account its percent. Fixed amounts above a positive
// bank amount are an error line and the account without a fixed amount
// gets nothing (never a negative share).
Money BankShare(const QString& empCode, Money bankAmount, const std::vector<BankAccount>& accounts,
                const BankAccount& account, LineStore& log);

struct NettSplit {
    Money bank, cheque, cash;
};

// SplitNettWage: the nett wage by means of payment. A negative nett wage
// goes wholly to the bank; else each account's share to cash ("CASH"),
// cheque ("CHEQ", "HOLD", "RESIGN") or bank (without any account the bank
// amount itself), then the pay records' cash and cheque amounts.
NettSplit SplitNettWage(const QString& empCode, Money nettWage, Money bankAmount, Money cashAmount, Money chequeAmount,
                        const std::vector<BankAccount>& accounts, bool wholeToBank, LineStore& log);

// The spreadsheet column of the n-th mapped pay item (from 1): D, E, ...
// Z, AA, ... AZ, BA ...
QString ExcelMapColumn(int n);
// The spreadsheet column letters of a column number (1 = A).
QString ColumnLetters(int column);

} // namespace velto::journal
