#include "smtp_test_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace velto::test {

namespace {

QString smtpTestPython()
{
    for (const QString& py : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(py, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return py;
    }
    return {};
}

} // namespace

QString SmtpTestServer::unavailableReason()
{
    static const QString python = smtpTestPython();
    if (python.isEmpty())
        return QStringLiteral("python3 -m aiosmtpd is not installed (package python3-aiosmtpd)");
    return {};
}

SmtpTestServer::~SmtpTestServer()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.closeWriteChannel();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(2000);
        }
    }
}

bool SmtpTestServer::start(bool startTls, const QString& user, const QString& password, const QStringList& options)
{
    const QString python = smtpTestPython();
    QStringList args = {QStringLiteral(VELTO_BANKFILE_TEST_DATA "/smtp_test_server.py"), QStringLiteral("--out"),
                        dir_.path(), QStringLiteral("--user"), user, QStringLiteral("--password"), password};
    args << options;
    if (startTls) {
        QProcess ssl;
        ssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir_.filePath(QStringLiteral("key.pem")),
                   QStringLiteral("-out"), caFile(), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!ssl.waitForFinished(60000) || ssl.exitCode() != 0) {
            error_ = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(ssl.readAllStandardError());
            return false;
        }
        args << QStringLiteral("--cert") << caFile() << QStringLiteral("--key") << dir_.filePath(QStringLiteral("key.pem"));
    }
    server_.start(python, args);
    if (!server_.waitForStarted(10000)) {
        error_ = server_.errorString();
        return false;
    }
    QElapsedTimer t;
    t.start();
    QByteArray out;
    while (t.elapsed() < 20000) {
        server_.waitForReadyRead(500);
        out += server_.readAllStandardOutput();
        const int at = out.indexOf("READY ");
        if (at >= 0 && out.indexOf('\n', at) > at) {
            port_ = out.mid(at + 6, out.indexOf('\n', at) - at - 6).trimmed().toInt();
            return port_ > 0;
        }
        if (server_.state() == QProcess::NotRunning)
            break;
    }
    error_ = QStringLiteral("the SMTP server did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
    return false;
}

QStringList SmtpTestServer::messages() const
{
    QStringList out;
    for (int i = 0;; ++i) {
        QFile f(dir_.filePath(QStringLiteral("msg%1.eml").arg(i)));
        if (!f.open(QIODevice::ReadOnly))
            break;
        out << QString::fromUtf8(f.readAll());
    }
    return out;
}

bool SmtpTestServer::waitForMessages(int n) const
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        if (messages().size() >= n)
            return true;
        QThread::msleep(50);
    }
    return false;
}

int SmtpTestServer::connections() const
{
    QFile f(dir_.filePath(QStringLiteral("connections.log")));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count('\n'));
}

} // namespace velto::test
