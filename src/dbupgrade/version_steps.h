#pragma once
// The version steps of the logon chain that carry seed data: the 9.22
// maintenance step with the 9.7.24 minor-version steps, the 2017 year-end
// step with the minor-version steps 5.7 to 15.0, and the bank-code step.
// Each tests its own markers, so a current database passes with reads.

#include "dbupgrade/upgrade_chain.h"

#include <QList>
#include <QString>
#include <functional>

namespace velto::dbupgrade {

// The bank-file format catalogue's refresh of its built-in templates, which
// UPDATE_IBG runs at its end. The bank-file subsystem hands it in; without
// it there are no templates to refresh.
using BankTemplateRefresh = std::function<void(UpgradeContext&)>;

// The standard chain with the steps below inserted in their places.
UpgradeChain CompanyUpgradeChain(const BankTemplateRefresh& refresh = {});
void AddVersionSteps(UpgradeChain& chain, const BankTemplateRefresh& refresh = {});

bool CreateAllTables_2016(UpgradeContext& ctx);
bool UpdateVersion9724(UpgradeContext& ctx);
bool UpdateVersion9724Rows(UpgradeContext& ctx);
void RefreshLevyRates2016(db::Database& db);
void LoadCpfRates2017(db::Database& db);

bool YearEndCR2017Update(UpgradeContext& ctx);
bool UpdateMinorVersionSteps(UpgradeContext& ctx);
void AddRestDayRowsBefore2017(db::Database& db);
void AddPayslipPrintFlags(UpgradeContext& ctx);

// True when the column is a character column of exactly that width.
bool IsCharColumnOfSize(db::Database& db, const QString& table, const QString& column, int size);
// Turns `P_DTRXOT`.`OTTYPE` into an integer column keeping every row.
void ConvertOvertimeTypeColumn(UpgradeContext& ctx);

bool UPDATE_IBG(UpgradeContext& ctx, const BankTemplateRefresh& refresh = {});
// The employee family table (spouse and children), or its missing columns.
bool FamilyTable(UpgradeContext& ctx);

// The formula variable rows (`FORTRX`) keyed by user and run: adds the RUNID
// column to a company that lacks it, with the key index of both.
bool FormulaVariablesByRun(UpgradeContext& ctx);
// The table naming who runs a period's payroll (`RUNLOCK`), when missing.
bool RunLockTable(UpgradeContext& ctx);
bool UserAuditReportTable(UpgradeContext& ctx);
// The remark columns of MVPTRX (CMSG, NMSG), when missing.
bool MvpRemarkColumns(UpgradeContext& ctx);
// The pay items' columns an older company lacks (the diem code and amount).
bool PayItemColumns(UpgradeContext& ctx);
bool TransferTable(UpgradeContext& ctx);
// The leave record tables and columns, when missing, and the paternity
// rule of LEAVESET as a letter column.
bool LeaveRecordTables(UpgradeContext& ctx);
// The index on the identity column of the leave tables looked up by it
// alone (EMPLEAVE AUTOINC), when missing.
bool LeaveIdentityIndexes(UpgradeContext& ctx);
// The sealed e-payslip password columns (E_PASS of EMPLOYEE and EMAIL_PASS,
// PASSSAVE PASSWORD) at 128 characters, and PASSSAVE COMPANY.
bool SealedPasswordColumns(UpgradeContext& ctx);
// The payslip sort of PAYPARA1 two characters wide ("10" and "11"), and its
// payslip gap (blank lines between text payslips) when missing.
bool PayslipSortGapColumns(UpgradeContext& ctx);
// The bank-file lock columns of CYCLE and the mail and PGP tables, when missing.
bool BankNoticeTables(UpgradeContext& ctx);
// The sender's pass phrase of PGPSETUP, when missing.
bool PgpPassPhraseColumn(UpgradeContext& ctx);
// The customer-rule and reference columns of GLCOST and GLCOST2, when missing.
bool JournalReferenceColumns(UpgradeContext& ctx);
// The segment and formula columns of GLCODE and GLLINE ACTIVITY_CODE, when missing.
bool GlAccountFormulaColumns(UpgradeContext& ctx);
// GLHEADER CHAR3/CHAR4, COSTCTR GLCODE/DESCR and the analysis texts of
// P_DTRXAW, when missing.
bool JournalCustomerColumns(UpgradeContext& ctx);
// The business type and run mark of P_HTRX, when missing.
bool PayRecordProjectColumns(UpgradeContext& ctx);
bool BankRunTables(UpgradeContext& ctx);
bool ReminderRuleTable(UpgradeContext& ctx);
// APPR, TEMPINCREMENT, INSTALLMENT and LEAV_TRX_RETRO, when missing.
bool PayRunSourceTables(UpgradeContext& ctx);
// The module library's tables and the columns its forms keep in the
// program's tables, for companies made before the library held them.
bool ModuleLibraryTables(UpgradeContext& ctx);
// The payroll reports' per-user work tables and their columns, when missing.
bool ReportWorkTables(UpgradeContext& ctx);
// EMPLOYEE DAYRATE_FMLR_CODE and NPLRATE_FMLR_CODE at 8 characters.
bool FormulaCodeColumns(UpgradeContext& ctx);
// The 2026 employer rates above 55 of the PR1_ER and PR2_ER rows an earlier
// build loaded with those of 2025.
bool CpfFullEmployerRates2026(UpgradeContext& ctx);
// The built-in CPF rate rows, public holidays and current levy rows the
// company lacks; adds only.
bool StatutoryReferenceRows(UpgradeContext& ctx);
// The index catalogue's tags the company's tables lack.
bool ShippedCompanyRows(UpgradeContext& ctx);
bool NpvpItemsPerYear(UpgradeContext& ctx);
bool CatalogueIndexes(UpgradeContext& ctx);
// The banks of the built-in bank codes (BuiltInBicCodes) that the company
// has no PAY_BANK row of, each as a bank without a branch, and the pay
// modes CASH and CHEQ. Returns the rows added.
int AddMissingPayBanks(db::Database& db);
// The rows a new company starts with, added once to a company made before
// them (marker PAYPARA SEED_ROWS): the self-help fund tables, the employee
// form's default codes, the statutory leave codes and annual leave bands,
// the banks, the CPF file layout "CPFPALN" and, for each year of the
// company parameters from last year on, the year's defaults
// (shell::AddCompanyYearDefaults). Rows the company holds stay.
bool FirstMonthRows(UpgradeContext& ctx);
void AddBicCode(db::Database& db, const QString& code, const QString& name, const QString& bic);
void AddBankBranch(db::Database& db, const QString& bankId, const QString& branch, const QString& name);

struct BankCodeRow {
    int group = 0;
    QString code, name, bic;
};
struct BankBranchRow {
    int group = 0;
    QString bankId, branch, name;
};
const QList<BankCodeRow>& BuiltInBicCodes();
const QList<BankBranchRow>& BuiltInBankBranches();

} // namespace velto::dbupgrade
