#pragma once
// Driving a window the program opens modally from a test: the action runs
// once the window is up (asked every 10 ms, 30 seconds at the most), the
// shown top-level window of a kind is found by its class, and the print
// previews the program opens meanwhile are closed.

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace velto::test {

inline void whenShown(std::function<bool()> ready, std::function<void()> action, int triesLeft = 3000)
{
    QTimer::singleShot(10, [ready, action, triesLeft] {
        if (ready())
            action();
        else if (triesLeft > 0)
            whenShown(ready, action, triesLeft - 1);
    });
}

// With `objectName`, only the window of that name.
template <class T> T* shownTopLevel(const QString& objectName = QString())
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && (objectName.isEmpty() || t->objectName() == objectName))
            return t;
    return nullptr;
}

// Runs `step` every `intervalMs` in every event loop (a modal window's
// too) while it lives. Its timer goes with it: a chain of single shots
// would leave one queued that calls a finished test's locals later.
class Repeating {
public:
    explicit Repeating(std::function<void()> step, int intervalMs = 20)
    {
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, std::move(step));
        timer_.start();
    }

private:
    QTimer timer_;
};

// Every print preview shown while it lives is rejected; their titles are
// kept in the order shown. (Found by class name, so that a test that only
// counts previews needs no print support of its own.)
class PreviewCloser {
public:
    // `read`, when given, reads each preview before it is closed.
    explicit PreviewCloser(std::function<void(QDialog&)> read = {})
        : read_(std::move(read)),
          poll_([this] {
              for (QWidget* w : QApplication::topLevelWidgets())
                  if (auto* p = qobject_cast<QDialog*>(w); p && p->isVisible() && p->inherits("QPrintPreviewDialog")) {
                      // A copy of its own: the title a module library gave
                      // may point into the library, unloaded after its command.
                      const QString title = p->windowTitle();
                      titles_ << QString(title.constData(), title.size());
                      if (read_)
                          read_(*p);
                      p->reject();
                      return;
                  }
          })
    {
    }
    int count() const { return int(titles_.size()); }
    const QStringList& titles() const { return titles_; }

private:
    std::function<void(QDialog&)> read_;
    QStringList titles_;
    Repeating poll_;
};

} // namespace velto::test
