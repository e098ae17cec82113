#include "shell/company/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace velto::shell {

namespace {

QString socketName(const QString& key)
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("velto-") + QString::fromLatin1(hash);
}

QString displayFilePath(const QString& lockFile)
{
    return lockFile + QLatin1String(".display");
}

} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), key_(socketName(key)) {}

SingleInstance::~SingleInstance()
{
    if (server_)
        QFile::remove(displayFilePath(lock_->fileName()));
}

QString SingleInstance::lockFilePath(const QString& key)
{
    return QDir::temp().filePath(socketName(key) + QLatin1String(".lock"));
}

QString SingleInstance::currentDisplay(const QString& platform)
{
    const QString x11 = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (platform == QLatin1String("wayland") && !wayland.isEmpty())
        return wayland;
    if ((platform.isEmpty() || platform == QLatin1String("xcb")) && !x11.isEmpty())
        return x11;
    if (platform.isEmpty())
        return wayland;
    return platform;
}

bool SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::claim(const QString& display)
{
    runningDisplay_.clear();
    lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(key_ + QLatin1String(".lock")));
    // Age never makes a running copy's lock stale; a copy that is gone is
    // found by its socket below.
    lock_->setStaleLockTime(0);
    bool locked = lock_->tryLock(100);
    if (!locked) {
        // A running copy listens on its socket (a copy that has just taken
        // the lock is given a moment to start listening). Nobody listening
        // means the copy that wrote the lock has ended without releasing
        // it, on this host or another that shares the folder: its lock must
        // not refuse every later start. removeStaleLockFile() leaves a lock
        // that a live process still holds.
        bool running = false;
        for (int attempt = 0; attempt < 3 && !running; ++attempt) {
            running = askRunningCopy();
            if (!running && attempt < 2)
                QThread::msleep(200);
        }
        if (running) {
            QFile info(displayFilePath(lock_->fileName()));
            if (info.open(QIODevice::ReadOnly))
                runningDisplay_ = QString::fromUtf8(info.readAll()).trimmed();
            lock_.reset();
            return false;
        }
        locked = lock_->removeStaleLockFile() && lock_->tryLock(100);
        if (!locked) {
            lock_.reset();
            return false;
        }
    }
    QFile info(displayFilePath(lock_->fileName()));
    if (info.open(QIODevice::WriteOnly | QIODevice::Truncate))
        info.write(display.toUtf8());
    // A socket left by a copy that crashed would refuse the listen.
    QLocalServer::removeServer(key_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            emit activationRequested();
        }
    });
    server_->listen(key_);
    return true;
}

QString AlreadyRunningMessage(const QString& runningDisplay)
{
    QString text = QStringLiteral("You have the program running already!");
    if (!runningDisplay.isEmpty())
        text += QStringLiteral("\nIt shows its windows on display %1.").arg(runningDisplay);
    return text;
}

} // namespace velto::shell
