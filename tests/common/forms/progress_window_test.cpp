#include "support/qt_print.h"
#include "common/forms/progress_window.h"
#include "platform/ui/scripted_prompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

using velto::common::TFormMsg;

namespace {

// Esc as the user presses it: a key event waiting in the queue, which the
// next step processes.
void pressEscLater(QWidget* w)
{
    QApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

} // namespace

TEST(ProgressWindow, StepsAndEnds)
{
    TFormMsg w;
    w.ProgressStart(3, QStringLiteral("Initialize Leave record"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Progress Bar"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Initialize Leave record"));
    QProgressBar* bar = w.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_TRUE(w.ProgressStep());
    EXPECT_TRUE(w.ProgressStep());
    EXPECT_TRUE(w.ProgressStep());
    EXPECT_EQ(bar->value(), 3);
    EXPECT_TRUE(w.ProgressStep());   // past the maximum the bar wraps
    EXPECT_EQ(bar->value(), 0);
    w.ProgressEnd();
    EXPECT_FALSE(w.isVisible());
}

TEST(ProgressWindow, EscQuestionGoesThroughTheFormsPrompt)
{
    velto::ui::ScriptedPrompt formPrompt;
    velto::ui::ScriptedPrompt programPrompt;   // installed last: the program's prompt
    TFormMsg w(nullptr, &formPrompt);
    w.ProgressStart(5, QStringLiteral("Copy Data in progress!"));
    formPrompt.answerYes(QStringLiteral("Terminate processing ?"));
    pressEscLater(&w);
    EXPECT_FALSE(w.ProgressStep());
    EXPECT_EQ(formPrompt.texts(), QStringList{QStringLiteral("Terminate processing ?")});
    EXPECT_TRUE(programPrompt.shown().isEmpty());
    w.ProgressEnd();
}

TEST(ProgressWindow, ConfirmedEscEndsTheRun)
{
    velto::ui::ScriptedPrompt sp;
    TFormMsg w;
    w.ProgressStart(10, QStringLiteral("Delete Record in progress"));

    sp.answerNo(QStringLiteral("Terminate processing ?"));
    pressEscLater(&w);
    EXPECT_TRUE(w.ProgressStep());   // No: the run goes on
    EXPECT_TRUE(w.isVisible());      // Esc never closes the window

    sp.answerYes(QStringLiteral("Terminate processing ?"));
    pressEscLater(&w);
    EXPECT_FALSE(w.ProgressStep());
    EXPECT_FALSE(w.ProgressStep());  // stays stopped until the end
    EXPECT_EQ(sp.texts(), (QStringList{QStringLiteral("Terminate processing ?"), QStringLiteral("Terminate processing ?")}));
    EXPECT_EQ(sp.shown().first().kind, velto::ui::ScriptedPrompt::Kind::Confirm);
    w.ProgressEnd();

    // The next run starts with the flag down.
    w.ProgressStart(2, QStringLiteral("next"));
    EXPECT_TRUE(w.ProgressStep());
    w.ProgressEnd();
    EXPECT_EQ(sp.pendingAnswers(), 0);
}

TEST(ProgressWindow, MaximumAppliesWhenShown)
{
    TFormMsg w;
    QProgressBar* bar = w.ProgressBar1();
    w.ProgressStart(5, QStringLiteral("outer"));
    w.ProgressStep();
    // An inner run on the visible window keeps the outer maximum...
    w.ProgressStart(50, QStringLiteral("inner"));
    EXPECT_EQ(bar->maximum(), 5);
    // ...and its end hides the window the outer run still uses.
    w.ProgressEnd();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.ProgressStep());
    // Shown again: the stored maximum applies, the position is kept.
    const int pos = bar->value();
    w.show();
    EXPECT_EQ(bar->maximum(), 50);
    EXPECT_EQ(bar->value(), pos);
    w.ProgressEnd();
}

TEST(ProgressWindow, ProgramWideInstanceAndProgressInterface)
{
    velto::ui::ScriptedPrompt sp;
    EXPECT_FALSE(TFormMsg::exists());
    velto::common::ProgressStart(4, QStringLiteral("Copy Data in progress!"));
    EXPECT_TRUE(TFormMsg::exists());
    velto::ui::Progress& p = TFormMsg::instance();
    EXPECT_TRUE(p.step());
    sp.answerYes();
    pressEscLater(&TFormMsg::instance());
    EXPECT_FALSE(velto::common::ProgressStep());
    p.end();
    EXPECT_TRUE(velto::common::ProgressStep());
    velto::common::ProgressEnd();
    TFormMsg::release();
    EXPECT_FALSE(TFormMsg::exists());
}
