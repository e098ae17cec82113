#pragma once
// The one place where a user action's error becomes a message.
//
// Logic raises velto::Error and never shows it; a form's slot runs the
// action through runAction(), which shows the error through the form's
// prompt and ends the action. A run's per-employee step has its own
// boundary (common/sql/run_step.h) that logs instead of showing.
//
//   void TFormX::onSave() { ui::runAction(prompt_, [&] { service_.save(params()); }); }

#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/ui/scripted_prompt.h"

#include <exception>
#include <utility>

namespace velto::ui {

// Runs the action. A velto::Error is shown with its message as an error
// (with the caption, when given); any other std::exception with its text.
// True when the action ended normally. A test's UnexpectedPrompt passes
// through, so that a question nobody scripted still fails the test.
template <class Action>
bool runAction(Prompt& prompt, Action&& action, const QString& caption = QString())
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const UnexpectedPrompt&) {
        throw;
    } catch (const velto::Error& e) {
        prompt.error(e.message(), caption);
    } catch (const std::exception& e) {
        prompt.error(QString::fromUtf8(e.what()), caption);
    }
    return false;
}

// runAction() for an action that answers whether it did its work (a
// command that the user may decline half-way): the action's answer, or
// false when it raised an error.
template <class Action>
bool runActionAnswer(Prompt& prompt, Action&& action, const QString& caption = QString())
{
    bool answer = false;
    runAction(prompt, [&] { answer = std::forward<Action>(action)(); }, caption);
    return answer;
}

} // namespace velto::ui
