#pragma once
// Driving a window the program opens modally from a test: the action runs
// once the window is up (asked every 10 ms, 30 seconds at the most), and
// the shown top-level window of a kind is found by its class.

#include <QApplication>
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

template <class T> T* shownTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

} // namespace velto::test
