#pragma once
// E-payslip documents: each employee's payslip text (`TPAYSLIP`) of the
// period and cycle as a PDF, encrypted with the employee's password
// (AES-256) so that only the employee opens it, saved in the period's
// e-payslip folder and, when an e-mail profile "PAYSLIP" exists, mailed
// to the employee's address.

#include "common/session/secret_seal.h"
#include "payslip/payslip_context.h"
#include "payslip/payslip_options.h"
#include "platform/mail/mail.h"
#include "platform/money.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace velto::ui {
class Progress;
}

namespace velto {
struct DiskRoom;
}

namespace velto::payslip {

// One employee's payslip as its document shows it.
struct EPayslipDocument {
    QString empNo, name, period, cycle;
    QString text;        // the payslip text lines, separated by "\n"
    Money nettWage;
};

// Makes the PDF of a payslip (the report layer; the forms side provides it).
class PayslipPdfMaker {
public:
    virtual ~PayslipPdfMaker() = default;
    virtual QByteArray makePdf(const EPayslipDocument& doc) = 0;
};

// The e-mail profiles by name (`EMAILPROFILE`, with the password opened);
// empty when there is no such profile.
class MailProfileSource {
public:
    virtual ~MailProfileSource() = default;
    virtual std::optional<mail::MailProfile> profile(const QString& name) = 0;
};

// The PDF encrypted for one password (AES-256, revision 6): it opens only
// with that password. The owner password is random and kept nowhere.
// Raises velto::Error when the PDF cannot be read.
QByteArray EncryptPayslipPdf(const QByteArray& pdf, const QString& userPassword);

struct EPayslipResult {
    int documents = 0;     // PDFs saved
    int mailed = 0;        // messages the server accepted
    QStringList files;     // paths of the PDFs
    QStringList skipped;   // employees without a password (no document)
    QStringList failed;    // "EMPNO: message" of the employees whose step failed
};

struct EPayslipRunParams {
    QString folder;        // the period's e-payslip folder (made when missing)
    QString cycle;         // the e-payslip cycle code
    // Tests only: the room left on the disk that takes the files (null: the real disk's).
    DiskRoom* diskRoom = nullptr;
};

// Makes, saves and mails the e-payslips of the user's employees with a
// `TPAYSLIP` row of the period and cycle. An employee's failure is kept in
// the result and the run goes on with the next.
EPayslipResult DeliverEPayslips(const PayslipContext& ctx, const EPayslipRunParams& params,
                                const common::SecretSeal& seal, PayslipPdfMaker& pdf, MailProfileSource& profiles,
                                mail::MailSender& sender, ui::Progress& progress);

// The e-payslip cycle code of the run's pay-period choice: "M", "E", "S",
// "B", "C", "D", and "E" for any other.
QString EPayslipCycleOf(const PayslipRunOptions& options);

// The period's e-payslip folder under a root: "<root>/EPAYSLIP/<PERIOD>".
QString EPayslipFolder(const QString& root, const QString& period);

// An employee's e-payslip file name ("<EMP>_<PERIOD><CYCLE>.pdf"), kept
// inside its folder whatever characters the employee number holds; the
// mailed attachment takes the same name.
QString EPayslipFileName(const QString& empNo, const QString& period, const QString& cycle);

} // namespace velto::payslip
