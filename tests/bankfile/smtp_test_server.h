#pragma once
// A local SMTP server (python3 aiosmtpd) for the mail tests, with AUTH and,
// when asked, STARTTLS under a throwaway certificate made by openssl.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velto::test {

class SmtpTestServer {
public:
    // Empty when the server can run; else why not (the test skips).
    static QString unavailableReason();

    SmtpTestServer() = default;
    ~SmtpTestServer();
    // Starts the server; false with error() set when it did not come up.
    // options go to the script as they are (--hang-up-on-wrong-login).
    bool start(bool startTls, const QString& user, const QString& password, const QStringList& options = {});
    int port() const { return port_; }
    QString caFile() const { return dir_.filePath(QStringLiteral("cert.pem")); }
    const QString& error() const { return error_; }
    // Messages received so far (headers of the server, a blank line, the message).
    QStringList messages() const;
    // Waits until n messages are there (up to 10 s).
    bool waitForMessages(int n) const;
    // Connections that reached EHLO.
    int connections() const;

private:
    QTemporaryDir dir_;
    QProcess server_;
    int port_ = 0;
    QString error_;
};

} // namespace velto::test
