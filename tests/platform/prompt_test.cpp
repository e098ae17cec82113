#include "platform/ui/dialog_progress.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QApplication>
#include <QProgressDialog>
#include <gtest/gtest.h>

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
