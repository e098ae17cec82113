#pragma once
// A local SMTP server inside the test, on its own thread (the sender blocks
// while it talks): enough of the protocol for plain delivery, each message
// kept with its recipients; recipients in the refused list get a 550.

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

namespace velto::test {

struct FakeSmtpMessage {
    QStringList recipients;
    QByteArray data;
};

class FakeSmtpServer {
public:
    explicit FakeSmtpServer(QStringList refused = {});
    ~FakeSmtpServer();
    int port() const { return port_; }
    QList<FakeSmtpMessage> messages() const;
    // The recipients of the messages received, in order.
    QStringList recipients() const;

private:
    void serve();

    QStringList refused_;
    std::atomic<int> port_{0};
    std::atomic<bool> stop_{false};
    mutable QMutex lock_;
    QList<FakeSmtpMessage> messages_;
    std::thread thread_;
};

} // namespace velto::test
