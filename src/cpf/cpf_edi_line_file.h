#pragma once
// The CPF Board's EDI contribution file ("CPFPAY"): fixed-width lines of
// 255 characters (the period's date line 253), CRLF, ASCII. Three kinds: ""
// ordinary CPF, "MSO" and "VOL" voluntary CPF.
//
// The writer reads the pay records of the period (never writes them),
// checks every field after encoding and writes the file under a temporary
// name, renamed only once it is complete: a run that stops leaves no file.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "cpf/cpf_submission_params.h"
#include "platform/error.h"
#include "platform/money.h"

#include <QDate>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::cpf {

// The logon state the file depends on.
struct CpfEdiContext {
    QString userId;
    QString userRole;                  // with the user id: whose read right the file needs
    QString year;                      // "YYYY" of the logged-on period
    bool multiCompanyMode = false;
    QString selectedCompanyCode;
    bool maintenanceUser = false;      // shows the SDF amount as it is taken
    common::CustomerProfile customer;
    common::FilterContext filters;
};

// A run stopped on a value the file cannot carry; no file was written.
class CpfFileError : public Error {
public:
    using Error::Error;
};

struct CpfEdiResult {
    QString path;                      // the finished file
    int employeeLines = 0;             // employees written (both groups)
    Money summaryCpfTotal;             // the AV1 amount
    Money employeeCpfTotal;            // the employees' CPF amounts
    Money runningTotal;                // the CNT amount
};

// The caption of the file's parameter dialog for a kind.
QString CpfEdiDialogCaption(const QString& kind);

// The CPF submission number (CSN) of 15 characters replaced the short
// employer number in 2009: true when the employer number, trimmed, is not
// of that length on a day from 2009 on.
bool CpfEdiNeedsNewAccountReminder(const QString& employerNumber, const QDate& today);
inline constexpr char CpfEdiNewAccountReminder[] = "Please key in the NEW CPF account for the latest CPF submission!";

// The menu key whose read right an EDI file of the kind ("", "MSO",
// "VOL") needs.
QString CpfEdiMenuKey(const QString& kind);

class CpfEdiLineFile {
public:
    CpfEdiLineFile(db::Database& company, CpfEdiContext context, ui::Prompt& prompt, ui::Progress& progress);

    // Writes the file of the params' kind and period to params.outputPath.
    // Raises CpfFileError (nothing written) for a CSN that is not 15
    // characters, an amount wider than its field, a negative levy total,
    // text that is not ASCII, or a file that cannot be written; and
    // common::AccessDenied for a user without the read right of the kind's
    // command.
    CpfEdiResult write(const CpfSubmissionParams& params);

private:
    db::Database& db_;
    CpfEdiContext ctx_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
};

} // namespace velto::cpf
