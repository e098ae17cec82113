#pragma once
// One running copy of the program per user and installation: the first
// copy holds a lock file and listens on a local socket; a second copy finds
// the lock held, asks the first to come to the foreground and ends.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace velto::shell {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the installation (for example a hash of its settings file).
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True for the first copy (it now holds the lock and listens). False
    // when another copy runs: that copy has been asked to come forward.
    bool claim();

signals:
    // In the first copy: another copy asked it to come forward.
    void activationRequested();

private:
    QString key_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace velto::shell
