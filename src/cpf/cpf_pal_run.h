#pragma once
// The run that writes the layout-driven CPF submission file (".DTL") of
// the login period: it selects the employees the user may see and their
// community-fund deductions, checks that the pay records and the
// year-to-date CPF rows agree, and runs the record writers over them.
//
// The file is written under a temporary name beside its final one and
// renamed once complete: a stopped or cancelled run leaves no file.

#include "cpf/cpf_context.h"
#include "cpf/cpf_pal_params.h"
#include "cpf/cpf_pal_writer.h"
#include "cpf/cpf_return_data.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::cpf {

// The CPF payment advice printed after the file (the payroll report forms
// provide it). mode "EFILE", or "D" after the diskette command.
class CpfPaymentAdvice {
public:
    virtual ~CpfPaymentAdvice() = default;
    virtual void PrintAdvice(const CpfPalParams& params, const QString& kind, const QString& mode) = 0;
};

// The employer account of the kind: ordinary CFUND_NO, "MSO" CSOCSO_NO,
// "VOL" OTH_ACCT_NO2, of the year's company parameters or, in multi-company
// mode with a company chosen, of that company's row (PAYPARA2). Empty
// without the row.
QString CpfEmployerAccount(db::Database& db, const CpfEmployerSource& source, const QString& kind);
// The employer row the session submits for in the login period.
CpfEmployerSource CpfEmployerSourceOf(const CpfSubmissionContext& context);

// folder + (CSN account or nothing) + for "CPFPALN" "MMMYYYY" + the advice
// code + ".DTL", for "CPFPAL" ".DTL" alone. folder ends with a separator or
// is empty.
QString CpfPalFileName(const QString& folder, const QString& employerAccount, const QString& layoutCode,
                       const QString& period, const QString& adviceCode);

// The message that stops "&Generate", or an empty text: the format against
// the date and period, the advice code, the community chest factor.
QString CheckCpfPalParams(const CpfPalParams& params);

// The selection of the run.
struct CpfPalSelection {
    QList<CpfPalEmployee> employees;   // in CPF account order
    QList<CpfPalFund> funds;           // by employee, then fund code
    // The employees the levy-class filter lets through (by employee code).
    QSet<QString> passLevyFilter;
    // The employee statement as it ran.
    QString employeeSql;
};
CpfPalSelection SelectCpfPalRows(db::Database& db, const CpfSubmissionContext& context, const CpfPalParams& params,
                                 ui::Prompt& prompt);

// Pay headers of the period whose CPF differs from their year-to-date row:
// one warning each, the run goes on.
void CheckCpfTally(db::Database& db, const QString& period, ui::Prompt& prompt, ui::Progress& progress);

// What the maintenance user is shown of a run: the tally check marked by
// two messages, the fund rows and then the employee rows, and the employee
// statement kept in a file.
struct CpfPalDiagnostics {
    std::function<void(const QString& caption, const QStringList& titles, const QList<QStringList>& rows)> showRows;
    QString sqlFile;
};

struct CpfPalRunResult {
    QString path;          // the written file; empty when nothing was written
    bool cancelled = false;
};

// The menu key whose read right a submission file of the kind ("",
// "MSO", "VOL", the diskette return "D") needs.
QString CpfPalMenuKey(const QString& kind);

class CpfPalRun {
public:
    CpfPalRun(db::Database& db, const CpfSubmissionContext& context, ui::Prompt& prompt, ui::Progress& progress);
    // Writes the file of params.outputPath. Raises velto::Error for what
    // stops the run (nothing is left on disk then), common::AccessDenied
    // first for a user without the read right of the kind's command.
    CpfPalRunResult WriteCpfSubmissionFile(const CpfPalParams& params);
    // The maker's support number of the closing warning (a setting).
    void setSupportPhone(const QString& phone) { supportPhone_ = phone; }
    // For the maintenance user only.
    void setDiagnostics(CpfPalDiagnostics diagnostics) { diagnostics_ = std::move(diagnostics); }

private:
    db::Database& db_;
    CpfSubmissionContext ctx_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    void showDiagnostics(const CpfPalSelection& sel);

    QString supportPhone_;
    std::optional<CpfPalDiagnostics> diagnostics_;
};

// Whether the CPF dialogs last excluded the levy payment (PAYPARA
// BOOLEAN5), and keeping the new choice.
bool StoredExcludeFwl(db::Database& db);
void StoreExcludeFwl(db::Database& db, bool exclude);

// The closing warning when a terminated employee's line was written.
QString CpfTerminationWarningText(const QString& supportPhone);

} // namespace velto::cpf
