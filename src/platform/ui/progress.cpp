#include "platform/ui/progress.h"

namespace velto::ui {

void CountingProgress::start(int maximum, const QString& text)
{
    max_ = maximum;
    text_ = text;
    ++starts_;
    ended_ = false;
}

bool CountingProgress::step()
{
    ++steps_;
    return stopAfter_ < 0 || steps_ <= stopAfter_;
}

} // namespace velto::ui
