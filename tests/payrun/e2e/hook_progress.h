#pragma once
// A run's progress that lets a test act between employees: another user's
// change or a second run started at a known point of the first.

#include "platform/ui/progress.h"

#include <functional>
#include <utility>

namespace velto::test {

// Calls the hook when the run reaches the given employee (1 = the first).
class HookProgress : public ui::CountingProgress {
public:
    HookProgress(int at, std::function<void()> hook) : at_(at), hook_(std::move(hook)) {}
    bool step() override
    {
        const bool go = CountingProgress::step();
        if (steps() == at_ && hook_)
            hook_();
        return go;
    }

private:
    int at_;
    std::function<void()> hook_;
};

} // namespace velto::test
