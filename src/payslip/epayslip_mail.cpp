#include "payslip/epayslip_mail.h"

#include "payslip/epayslip.h"

#include "payslip/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QDateTime>

namespace velto::payslip {

namespace {

struct MailRow {
    QString empNo, name, text, sealedPassword, email;
};

} // namespace

EPayslipMailResult MailEPayslips(const PayslipContext& ctx, const QString& cycle, const common::SecretSeal& seal,
                                 PayslipPdfMaker& pdf, const mail::MailProfile& profile, mail::MailSender& sender,
                                 ui::Progress& progress)
{
    db::Database& db = ctx.database();
    EnsurePayslipTable(db, QStringLiteral("EPAYSLIP_SENT"));
    const QString period = ctx.period.editPeriod;
    EPayslipMailResult result;

    common::SqlFilter f;
    f.append(ctx.filters.employeeFilter);
    f.append(ctx.filters.queryProfileFilter);
    db::Query q(db, QStringLiteral("SELECT TPAYSLIP.EMPCODE, TPAYSLIP.PAYSLIP, EMPLOYEE.EMP_NAME, EMPLOYEE.E_PASS, "
                                   "EMPLOYEE.EMAIL_AC_NO, S.EMPCODE AS SENT FROM TPAYSLIP "
                                   "JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = TPAYSLIP.EMPCODE "
                                   "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :EP_USER "
                                   "LEFT JOIN EPAYSLIP_SENT S ON S.EMPCODE = TPAYSLIP.EMPCODE AND S.PERIOD = TPAYSLIP.PERIOD "
                                   "AND S.CYCLE = TPAYSLIP.CYCLE "
                                   "WHERE TPAYSLIP.PERIOD = :EP_P AND TPAYSLIP.CYCLE = :EP_C")
                        + f.sql + QStringLiteral(" ORDER BY TPAYSLIP.EMPCODE"));
    q.bind(QStringLiteral("EP_USER"), ctx.user.userId).bind(QStringLiteral("EP_P"), period).bind(QStringLiteral("EP_C"), cycle);
    f.bindTo(q);
    QList<MailRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        if (!q.isNull(QStringLiteral("SENT"))) {
            ++result.alreadySent;
            continue;
        }
        rows.append({q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("EMP_NAME")), q.text(QStringLiteral("PAYSLIP")),
                     q.text(QStringLiteral("E_PASS")), q.text(QStringLiteral("EMAIL_AC_NO")).trimmed()});
    }
    q.close();

    db::Query nett(db, QStringLiteral("SELECT SUM(NETT_WAGE) FROM P_HTRX WHERE PERIOD = :P AND EMPCODE = :E AND CYCLE = :C"));
    db::Query mark(db, QStringLiteral("INSERT INTO EPAYSLIP_SENT (EMPCODE, PERIOD, CYCLE, SENT_AT, EMAIL) "
                                      "VALUES (:E, :P, :C, :T, :M)"));
    progress.start(int(rows.size()), QStringLiteral("E-Payslip"));
    for (const MailRow& r : rows) {
        progress.setText(QStringLiteral("E-Mail Payslip : ") + r.empNo);
        try {
            if (r.email.isEmpty()) {
                result.noAddress.append(r.empNo);
            } else {
                const QString password = seal.open(r.sealedPassword);
                if (password.isEmpty()) {
                    // Never mail a payslip that anyone could open.
                    result.noPassword.append(r.empNo);
                } else {
                    EPayslipDocument doc{r.empNo, r.name, period, cycle, r.text, Money()};
                    nett.bind(QStringLiteral("P"), period).bind(QStringLiteral("E"), r.empNo).bind(QStringLiteral("C"), cycle);
                    nett.open();
                    doc.nettWage = nett.value(0).asMoney();
                    nett.close();
                    const QByteArray encrypted = EncryptPayslipPdf(pdf.makePdf(doc), password);
                    mail::MailMessage m;
                    m.to = QStringList{r.email};
                    m.subject = QStringLiteral("Payslip ") + period;
                    m.body = QStringLiteral("Dear %1,\n\nYour payslip for %2 is attached. It opens with your e-payslip "
                                            "password.\n")
                                 .arg(r.name, period);
                    m.attachments.append({EPayslipFileName(r.empNo, period, cycle), encrypted,
                                          QStringLiteral("application/pdf")});
                    sender.send(profile, m);
                    // The mark stands on its own: whatever stops the mailing
                    // later, this employee is not mailed twice.
                    mark.bind(QStringLiteral("E"), r.empNo)
                        .bind(QStringLiteral("P"), period)
                        .bind(QStringLiteral("C"), cycle)
                        .bind(QStringLiteral("T"), QDateTime::currentDateTime())
                        .bind(QStringLiteral("M"), r.email.left(80));
                    mark.exec();
                    ++result.mailed;
                }
            }
        } catch (const velto::Error& e) {
            result.failed.append(r.empNo + QStringLiteral(": ") + e.message());
        }
        if (!progress.step()) {
            result.cancelled = true;
            break;
        }
    }
    progress.end();
    return result;
}

QString EPayslipMailSummary(const EPayslipMailResult& r)
{
    QString text = QStringLiteral("E-payslips mailed: %1").arg(r.mailed);
    if (r.alreadySent > 0)
        text += QStringLiteral("\nAlready mailed before: %1").arg(r.alreadySent);
    if (!r.noAddress.isEmpty())
        text += QStringLiteral("\nNo e-mail address: ") + r.noAddress.join(QStringLiteral(", "));
    if (!r.noPassword.isEmpty())
        text += QStringLiteral("\nNo e-payslip password: ") + r.noPassword.join(QStringLiteral(", "));
    if (!r.failed.isEmpty())
        text += QStringLiteral("\nNot mailed:\n") + r.failed.join(QLatin1Char('\n'));
    if (r.cancelled)
        text += QStringLiteral("\nThe mailing was stopped; the employees not yet mailed are mailed when it is started again.");
    return text;
}

} // namespace velto::payslip
