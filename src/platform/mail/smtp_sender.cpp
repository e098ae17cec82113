#include "platform/mail/mail.h"
#include "platform/mail/mail_error.h"
#include "platform/mail/smtp_options.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>

#include <curl/curl.h>
#include <mutex>

namespace mail {

namespace {

void smtpGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A header value: plain ASCII as it stands, anything else as an encoded word.
QByteArray smtpHeaderText(const QString& text)
{
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray smtpAddressList(const QStringList& list)
{
    QByteArray out;
    for (const QString& a : list) {
        if (!out.isEmpty())
            out += ", ";
        out += '<' + a.trimmed().toUtf8() + '>';
    }
    return out;
}

QByteArray smtpBase64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    for (int i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + "\r\n";
    return out;
}

QByteArray smtpMessageText(const MailProfile& profile, const MailMessage& message)
{
    QByteArray m;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m += "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " +0000\r\n";
    QByteArray from = '<' + profile.fromAddress.trimmed().toUtf8() + '>';
    if (!profile.fromName.isEmpty())
        from = smtpHeaderText(profile.fromName) + ' ' + from;
    m += "From: " + from + "\r\n";
    if (!message.to.isEmpty())
        m += "To: " + smtpAddressList(message.to) + "\r\n";
    if (!message.cc.isEmpty())
        m += "Cc: " + smtpAddressList(message.cc) + "\r\n";
    m += "Subject: " + smtpHeaderText(message.subject) + "\r\n";
    m += "Message-ID: <" + QByteArray::number(now.toMSecsSinceEpoch()) + '.'
        + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + "@velto>\r\n";
    m += "MIME-Version: 1.0\r\n";
    const QByteArray body = smtpBase64Lines(message.body.toUtf8());
    if (message.attachments.isEmpty()) {
        m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + body;
        return m;
    }
    const QByteArray boundary = "velto-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + body;
    for (const MailAttachment& a : message.attachments) {
        const QByteArray name = smtpHeaderText(a.fileName);
        m += "--" + boundary + "\r\nContent-Type: " + a.mimeType.toLatin1() + "; name=\"" + name
            + "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n"
            + smtpBase64Lines(a.data);
    }
    m += "--" + boundary + "--\r\n";
    return m;
}

// The password as a server could echo it back: as typed, and as the AUTH
// commands carry it (PLAIN: user and password together, LOGIN: alone).
QStringList smtpPasswordForms(const QString& user, const QString& password)
{
    const QByteArray p = password.toUtf8();
    return {password, QString::fromLatin1(p.toBase64()),
            QString::fromLatin1(('\0' + user.toUtf8() + '\0' + p).toBase64())};
}

struct SmtpUpload {
    QByteArray data;
    qsizetype at = 0;
};

size_t smtpRead(char* buffer, size_t size, size_t count, void* user)
{
    auto* u = static_cast<SmtpUpload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(u->data.size() - u->at);
    const size_t n = left < room ? left : room;
    memcpy(buffer, u->data.constData() + u->at, n);
    u->at += qsizetype(n);
    return n;
}

// The server's replies as they arrive (libcurl hands each reply line to the
// debug function), so a refusal can be shown in the server's own words. Only
// what the server sends is kept: the commands sent, which hold the password
// during AUTH, are not looked at.
struct SmtpReplies {
    QByteArray refusal;     // the last 4xx or 5xx reply, its lines joined
    QByteArray pending;     // the lines of a reply still coming
};

int smtpDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto* r = static_cast<SmtpReplies*>(user);
    for (QByteArray line : QByteArray(data, qsizetype(size)).split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Every line of a reply but its last has a '-' after the code.
        const bool more = line.size() > 3 && line.at(3) == '-';
        if (r->pending.isEmpty())
            r->pending = more ? line.left(3) + ' ' + line.mid(4).trimmed() : line;
        else
            r->pending += ' ' + line.mid(4).trimmed();
        if (!more) {
            // Kept past the QUIT that libcurl may send after a refusal.
            if (r->pending.startsWith('4') || r->pending.startsWith('5'))
                r->refusal = r->pending;
            r->pending.clear();
        }
    }
    return 0;
}

class SmtpSender : public MailSender {
public:
    explicit SmtpSender(QString caFile) : caFile_(std::move(caFile)) {}

    void send(const MailProfile& profile, const MailMessage& message) override
    {
        // The password would cross the network in the clear.
        if (!profile.password.isEmpty() && !profile.startTls)
            throw MailError(0, QStringLiteral("The mail profile has a password but does not use STARTTLS: the "
                                              "password is not sent over a plain connection."));
        if (profile.host.trimmed().isEmpty())
            throw MailError(0, QStringLiteral("The mail profile names no SMTP server."));
        if (profile.fromAddress.trimmed().isEmpty())
            throw MailError(0, QStringLiteral("The mail profile names no sender address."));
        if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty())
            throw MailError(0, QStringLiteral("The message has no recipient."));
        smtpGlobalInit();
        CURL* curl = curl_easy_init();
        if (!curl)
            throw MailError(0, QStringLiteral("The mail transfer could not be prepared."));
        struct Cleanup {
            CURL* c;
            curl_slist* r = nullptr;
            ~Cleanup()
            {
                curl_slist_free_all(r);
                curl_easy_cleanup(c);
            }
        } cleanup{curl};

        const QByteArray url = "smtp://" + profile.host.trimmed().toUtf8() + ':' + QByteArray::number(profile.port);
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(profile.startTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
        const QByteArray ca = caFile_.toLocal8Bit();
        if (!caFile_.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        const QByteArray user = profile.user.toUtf8();
        const QByteArray password = profile.password.toUtf8();
        if (!profile.password.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        }
        const QByteArray from = '<' + profile.fromAddress.trimmed().toUtf8() + '>';
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
            for (const QString& a : *list)
                cleanup.r = curl_slist_append(cleanup.r, ('<' + a.trimmed().toUtf8() + '>').constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, cleanup.r);
        SmtpUpload upload{smtpMessageText(profile, message)};
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, smtpRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(profile.timeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(qMin(profile.timeoutSeconds, 30)));
        // Also the wait for the reply to QUIT when the handle is cleaned up,
        // which the overall time limit does not cover (else two minutes).
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(profile.timeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        char errorText[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        SmtpReplies replies;
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, smtpDebug);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &replies);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);   // the debug function is called only so

        const CURLcode rc = curl_easy_perform(curl);
        if (rc != CURLE_OK) {
            long reply = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
            QString text = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
            // The code of the server's refusal, with its words; when the
            // server accepted the last command (the connection broke or
            // timed out after it) the transfer library's error number.
            if (reply >= 400 && replies.refusal.startsWith(QByteArray::number(reply)))
                text += QStringLiteral(" (the server answered: ") + QString::fromUtf8(replies.refusal) + ')';
            else if (rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR || rc == CURLE_GOT_NOTHING)
                text = QStringLiteral("The mail server closed the connection (") + text + ')';
            if (!profile.password.isEmpty())
                for (const QString& shown : smtpPasswordForms(profile.user, profile.password))
                    text.replace(shown, QStringLiteral("********"));
            throw MailError(reply >= 400 ? int(reply) : int(rc), text);
        }
    }

private:
    QString caFile_;
};

} // namespace

std::unique_ptr<MailSender> makeSmtpSender()
{
    return std::make_unique<SmtpSender>(QString());
}

std::unique_ptr<MailSender> makeSmtpSender(const QString& caFile)
{
    return std::make_unique<SmtpSender>(caFile);
}

} // namespace mail
