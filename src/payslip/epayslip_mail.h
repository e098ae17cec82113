#pragma once
// "Email" on the payslip form: each employee's e-payslip of the period and
// cycle, as its password-protected PDF, mailed to the employee's address
// through the company's mail profile ("Email Setup").
//
// Every message the server accepts is marked at once (`EPAYSLIP_SENT`,
// committed on its own right after the send), so a mailing cut off
// part-way (a crash, a lost connection, the user's cancel) mails, when it
// is started again, only the employees not yet mailed.

#include "common/session/secret_seal.h"
#include "payslip/epayslip.h"
#include "payslip/payslip_context.h"
#include "platform/mail/mail.h"

#include <QString>
#include <QStringList>

namespace velto::ui {
class Progress;
}

namespace velto::payslip {

struct EPayslipMailResult {
    int mailed = 0;            // messages the server accepted in this mailing
    int alreadySent = 0;       // employees an earlier mailing reached
    QStringList noAddress;     // employees without an e-mail address
    QStringList noPassword;    // employees without an e-payslip password (nothing is sent)
    QStringList failed;        // "EMPNO: message" of the employees whose mail failed
    bool cancelled = false;
};

// Mails the e-payslips (`TPAYSLIP` rows of the login period and the cycle)
// of the user's employees that have not been mailed yet. One employee's
// failure is listed and the mailing goes on with the next.
EPayslipMailResult MailEPayslips(const PayslipContext& ctx, const QString& cycle, const common::SecretSeal& seal,
                                 PayslipPdfMaker& pdf, const mail::MailProfile& profile, mail::MailSender& sender,
                                 ui::Progress& progress);

// The message shown when a mailing ends.
QString EPayslipMailSummary(const EPayslipMailResult& r);

} // namespace velto::payslip
