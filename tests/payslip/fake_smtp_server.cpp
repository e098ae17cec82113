#include "fake_smtp_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <future>

namespace velto::test {

FakeSmtpServer::FakeSmtpServer(QStringList refused) : refused_(std::move(refused))
{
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
            auto say = [socket](const char* line) {
                socket->write(line);
                socket->write("\r\n");
                socket->waitForBytesWritten(2000);
            };
            say("220 fake.test ESMTP");
            QByteArray buffer;
            FakeSmtpMessage current;
            bool inData = false;
            bool open = true;
            while (open && !stop_ && socket->state() == QAbstractSocket::ConnectedState) {
                if (!socket->canReadLine() && !socket->waitForReadyRead(100))
                    continue;
                while (open && socket->canReadLine()) {
                    const QByteArray raw = socket->readLine();
                    if (inData) {
                        if (raw == ".\r\n" || raw == ".\n") {
                            inData = false;
                            {
                                QMutexLocker l(&lock_);
                                messages_.append(current);
                            }
                            current = {};
                            say("250 queued");
                        } else {
                            current.data += raw;
                        }
                        continue;
                    }
                    const QByteArray line = raw.trimmed();
                    const QByteArray verb = line.left(4).toUpper();
                    if (verb == "EHLO" || verb == "HELO") {
                        socket->write("250-fake.test\r\n");
                        say("250 OK");
                    } else if (verb == "MAIL") {
                        current = {};
                        say("250 OK");
                    } else if (verb == "RCPT") {
                        QByteArray to = line.mid(line.indexOf(':') + 1).trimmed();
                        to.replace('<', "").replace('>', "");
                        if (refused_.contains(QString::fromUtf8(to))) {
                            say("550 no such user");
                        } else {
                            current.recipients << QString::fromUtf8(to);
                            say("250 OK");
                        }
                    } else if (verb == "DATA") {
                        inData = true;
                        say("354 go ahead");
                    } else if (verb == "QUIT") {
                        say("221 bye");
                        open = false;
                    } else {
                        say("250 OK");
                    }
                }
            }
            socket->disconnectFromHost();
            delete socket;
        }
    });
    port_ = port.get();
}

FakeSmtpServer::~FakeSmtpServer()
{
    stop_ = true;
    thread_.join();
}

QList<FakeSmtpMessage> FakeSmtpServer::messages() const
{
    QMutexLocker l(&lock_);
    return messages_;
}

QStringList FakeSmtpServer::recipients() const
{
    QStringList out;
    for (const FakeSmtpMessage& m : messages())
        out << m.recipients;
    return out;
}

} // namespace velto::test
