#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QApplication>
#include <QProgressDialog>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace velto::ui;

TEST(ScriptedPrompt, RecordsAndAnswers)
{
    ScriptedPrompt sp;
    EXPECT_EQ(&prompt(), &sp);
    prompt().info(QStringLiteral("Saved."));
    sp.answerYes(QStringLiteral("Save?"));
    sp.answer(Button::Cancel);
    sp.answerText(QStringLiteral("abc"));
    EXPECT_TRUE(prompt().confirm(QStringLiteral("Data Changed , Save?")));
    EXPECT_EQ(prompt().ask(QStringLiteral("Continue?"), {Button::Yes, Button::No, Button::Cancel}), Button::Cancel);
    EXPECT_EQ(prompt().askText(QStringLiteral("Password"), QStringLiteral("Enter")).value(), QStringLiteral("abc"));
    EXPECT_EQ(sp.texts(), (QStringList{"Saved.", "Data Changed , Save?", "Continue?", "Enter"}));
    EXPECT_TRUE(sp.wasShown(QStringLiteral("Saved.")));
    EXPECT_FALSE(sp.wasShown(QStringLiteral("Saved")));
    EXPECT_EQ(sp.pendingAnswers(), 0);
}

TEST(ScriptedPrompt, UnexpectedQuestionsFail)
{
    ScriptedPrompt sp;
    EXPECT_THROW(prompt().confirm(QStringLiteral("Delete?")), UnexpectedPrompt);
    sp.answerYes(QStringLiteral("Delete"));
    EXPECT_THROW(prompt().confirm(QStringLiteral("Save?")), UnexpectedPrompt);   // other question
    sp.answer(Button::Ok);
    EXPECT_THROW(prompt().ask(QStringLiteral("Q"), {Button::Yes, Button::No}), UnexpectedPrompt);   // not a button
    sp.answer(Button::Ok);
    EXPECT_THROW(prompt().confirm(QStringLiteral("Q")), UnexpectedPrompt);   // Yes/No only
}

TEST(ScriptedPrompt, RestoresPrevious)
{
    ScriptedPrompt outer;
    {
        ScriptedPrompt inner;
        prompt().info(QStringLiteral("in"));
        EXPECT_TRUE(inner.wasShown(QStringLiteral("in")));
    }
    prompt().info(QStringLiteral("out"));
    EXPECT_TRUE(outer.wasShown(QStringLiteral("out")));
    EXPECT_FALSE(outer.wasShown(QStringLiteral("in")));
}

TEST(CountingProgress, StopsAfterGivenSteps)
{
    CountingProgress p(2);
    p.start(10, QStringLiteral("Working"));
    EXPECT_TRUE(p.step());
    EXPECT_TRUE(p.step());
    EXPECT_FALSE(p.step());
    p.end();
    EXPECT_EQ(p.maximum(), 10);
    EXPECT_TRUE(p.ended());
}

TEST(DialogProgress, CancelStopsTheRun)
{
    DialogProgress p;
    p.start(3, QStringLiteral("Copy Data in progress!"));
    EXPECT_TRUE(p.step());
    QProgressDialog* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w)) dlg = d;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->labelText(), QStringLiteral("Copy Data in progress!"));
    EXPECT_EQ(dlg->value(), 1);
    dlg->cancel();
    EXPECT_FALSE(p.step());
    p.end();
    EXPECT_FALSE(dlg->isVisible());
}

TEST(RunAction, ShowsWhatTheActionRaisesAndEnds)
{
    struct Case {
        const char* name;
        std::function<void()> action;
        bool finished;
        QString shown;
    };
    int after = 0;
    const QList<Case> cases{
        {"normal end", [&] { ++after; }, true, QString()},
        {"system error", [&] { throw velto::Error(QStringLiteral("Invalid Period !")); ++after; }, false,
         QStringLiteral("Invalid Period !")},
        {"input error", [&] { throw velto::InputError(QStringLiteral("Invalid blank Login cycle!")); }, false,
         QStringLiteral("Invalid blank Login cycle!")},
        {"other exception", [&] { throw std::runtime_error("bad_alloc-like"); }, false, QStringLiteral("bad_alloc-like")},
    };
    for (const Case& c : cases) {
        ScriptedPrompt program;   // the program's prompt must stay untouched
        ScriptedPrompt form;
        EXPECT_EQ(runAction(form, c.action, QStringLiteral("Login")), c.finished) << c.name;
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(form.shown().isEmpty()) << c.name;
        } else {
            ASSERT_EQ(form.shown().size(), 1) << c.name;
            EXPECT_EQ(form.shown().first().kind, ScriptedPrompt::Kind::Error) << c.name;
            EXPECT_EQ(form.last(), c.shown) << c.name;
            EXPECT_EQ(form.shown().first().caption, QStringLiteral("Login")) << c.name;
        }
        EXPECT_TRUE(program.shown().isEmpty()) << c.name;
    }
    EXPECT_EQ(after, 1);
}

TEST(RunAction, UnscriptedQuestionStillFailsTheTest)
{
    ScriptedPrompt sp;
    EXPECT_THROW(runAction(sp, [&] { sp.confirm(QStringLiteral("Delete?"), QString()); }), UnexpectedPrompt);
}

TEST(RunActionAnswer, TheActionsAnswerOrFalseAfterItsError)
{
    struct RunActionAnswerCase {
        const char* name;
        std::function<bool()> action;
        bool answer;
        QString shown;
    };
    const RunActionAnswerCase cases[] = {
        {"done", [] { return true; }, true, QString()},
        {"declined half-way", [] { return false; }, false, QString()},
        {"refused", []() -> bool { throw velto::InputError(QStringLiteral("Invalid blank code!")); }, false,
         QStringLiteral("Invalid blank code!")},
    };
    for (const RunActionAnswerCase& c : cases) {
        ScriptedPrompt form;
        EXPECT_EQ(runActionAnswer(form, c.action), c.answer) << c.name;
        EXPECT_EQ(form.last(), c.shown) << c.name;
        EXPECT_EQ(form.shown().size(), c.shown.isEmpty() ? 0 : 1) << c.name;
    }
    ScriptedPrompt sp;
    EXPECT_THROW(runActionAnswer(sp, [&] { return sp.confirm(QStringLiteral("Delete?"), QString()); }), UnexpectedPrompt);
}
