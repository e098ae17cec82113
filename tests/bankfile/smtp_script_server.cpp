#include "smtp_script_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <future>

namespace velto::test {

SmtpScriptServer::SmtpScriptServer(QMap<QByteArray, QByteArray> replies) : replies_(std::move(replies))
{
    const QMap<QByteArray, QByteArray> accepted = {
        {"", "220 script.test ESMTP"}, {"EHLO", "250-script.test\r\n250-STARTTLS\r\n250 8BITMIME"}, {"HELO", "250 script.test"},
        {"MAIL", "250 OK"},           {"RCPT", "250 OK"},                         {"DATA", "354 go ahead"},
        {".", "250 queued"},          {"QUIT", "221 bye"},                        {"RSET", "250 OK"},
        {"NOOP", "250 OK"},           {"STARTTLS", "454 TLS not available"}};
    for (auto i = accepted.begin(); i != accepted.end(); ++i)
        if (!replies_.contains(i.key()))
            replies_.insert(i.key(), i.value());

    std::promise<int> ready;
    std::future<int> port = ready.get_future();
    thread_ = std::thread([this, &ready] {
        QTcpServer server;
        ready.set_value(server.listen(QHostAddress::LocalHost, 0) ? int(server.serverPort()) : -1);
        while (!stop_) {
            if (!server.waitForNewConnection(50))
                continue;
            QTcpSocket* socket = server.nextPendingConnection();
            if (!socket)
                continue;
            // False when the connection is to end here.
            auto answer = [this, socket](const QByteArray& verb) {
                const QByteArray reply = replies_.value(verb, "502 command not implemented");
                if (reply == "close")
                    return false;
                if (reply != "silent") {
                    socket->write(reply + "\r\n");
                    socket->waitForBytesWritten(2000);
                }
                return !(verb == "QUIT" && reply.startsWith("221"));
            };
            bool open = answer("");
            bool inData = false;
            while (open && !stop_ && socket->state() == QAbstractSocket::ConnectedState) {
                if (!socket->canReadLine() && !socket->waitForReadyRead(50))
                    continue;
                while (open && socket->canReadLine()) {
                    const QByteArray line = socket->readLine();
                    if (inData) {
                        if (line == ".\r\n" || line == ".\n") {
                            inData = false;
                            {
                                QMutexLocker l(&lock_);
                                commands_ << ".";
                            }
                            if (replies_.value(".").startsWith("250"))
                                ++messages_;
                            open = answer(".");
                        }
                        continue;
                    }
                    const QByteArray command = line.trimmed();
                    {
                        QMutexLocker l(&lock_);
                        commands_ << command;
                    }
                    const int space = command.indexOf(' ');
                    QByteArray verb = (space < 0 ? command : command.left(space)).toUpper();
                    if (verb.contains(':'))
                        verb = verb.left(verb.indexOf(':'));   // MAIL FROM:<..>, RCPT TO:<..>
                    open = answer(verb);
                    if (open && verb == "DATA" && replies_.value("DATA").startsWith("354"))
                        inData = true;
                }
            }
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(1000);
            delete socket;
        }
    });
    port_ = port.get();
}

SmtpScriptServer::~SmtpScriptServer()
{
    stop_ = true;
    thread_.join();
}

QList<QByteArray> SmtpScriptServer::commands() const
{
    QMutexLocker l(&lock_);
    return commands_;
}

} // namespace velto::test
