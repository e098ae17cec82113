#pragma once
// One running copy of the program per user and installation: the first
// copy holds a lock file, notes beside it the display it shows its windows
// on, and listens on a local socket; a second copy finds the lock held,
// asks the first to come to the foreground and ends, telling the user where
// the first copy runs.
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

    // True for the first copy (it now holds the lock and listens; display
    // is noted for a second copy to name). False when another copy runs:
    // that copy has been asked to come forward. A lock left by a copy that
    // ended without releasing it (nobody listens on its socket) is removed
    // and taken.
    bool claim(const QString& display = QString());

    // After a refused claim: the display the running copy named, empty
    // when it named none.
    QString runningDisplay() const { return runningDisplay_; }

    // The lock file of an installation key.
    static QString lockFilePath(const QString& key);

    // The display this process shows its windows on, as a user would name
    // it (the X11 or Wayland display, else the Qt platform's name).
    // platformName: the Gui application's platform (empty without one).
    static QString currentDisplay(const QString& platformName);

signals:
    // In the first copy: another copy asked it to come forward.
    void activationRequested();

private:
    bool askRunningCopy();

    QString key_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    QString runningDisplay_;
};

// The refusal a second copy shows.
QString AlreadyRunningMessage(const QString& runningDisplay);

} // namespace velto::shell
