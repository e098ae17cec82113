#pragma once
// A plain SMTP server inside the test, on its own thread (the sender blocks
// while it talks), that answers as it is told: each command verb (EHLO,
// STARTTLS, MAIL, RCPT, DATA, "." for the end of the message, QUIT, and ""
// for the greeting) gets the reply given for it; "close" hangs up there
// instead and "silent" never answers. Verbs not given are accepted, but for
// STARTTLS (offered in the EHLO reply, then refused with 454: the server
// has no TLS).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <atomic>
#include <thread>

namespace velto::test {

class SmtpScriptServer {
public:
    explicit SmtpScriptServer(QMap<QByteArray, QByteArray> replies = {});
    ~SmtpScriptServer();
    int port() const { return port_; }
    // The command lines received, in order (the message text left out).
    QList<QByteArray> commands() const;
    // Messages that reached the end of their data and were answered 250.
    int messages() const { return messages_; }

private:
    QMap<QByteArray, QByteArray> replies_;
    std::atomic<int> port_{0};
    std::atomic<int> messages_{0};
    std::atomic<bool> stop_{false};
    mutable QMutex lock_;
    QList<QByteArray> commands_;
    std::thread thread_;
};

} // namespace velto::test
