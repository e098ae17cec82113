#include "common/forms/progress_window.h"

#include "platform/ui/prompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace velto::common {

namespace {
TFormMsg* g_formMsg = nullptr;
}

TFormMsg::TFormMsg(QWidget* parent, ui::Prompt* prompt)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormMsg"));
    setModal(false);
    resize(436, 53);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setFixedHeight(17);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setFixedHeight(20);
    bar_->setRange(0, 0);
    bar_->setValue(0);
    layout->addWidget(label_);
    layout->addWidget(bar_);
}

TFormMsg::~TFormMsg()
{
    if (g_formMsg == this)
        g_formMsg = nullptr;
}

TFormMsg& TFormMsg::instance()
{
    if (!g_formMsg)
        g_formMsg = new TFormMsg();
    return *g_formMsg;
}

bool TFormMsg::exists() { return g_formMsg != nullptr; }

void TFormMsg::release()
{
    delete g_formMsg;
    g_formMsg = nullptr;
}

void TFormMsg::ProgressStart(int maximum, const QString& text)
{
    setWindowTitle(QStringLiteral("Progress Bar"));
    maximum_ = maximum;
    label_->setText(text);
    show();
}

bool TFormMsg::ProgressStep()
{
    QApplication::processEvents();
    stepBar();
    return !cancel_;
}

void TFormMsg::ProgressEnd()
{
    cancel_ = false;
    hide();
}

void TFormMsg::stepBar()
{
    const int next = bar_->value() + 1;
    bar_->setValue(next > bar_->maximum() ? bar_->minimum() : next);
}

void TFormMsg::setText(const QString& text)
{
    label_->setText(text);
    repaint();
}

void TFormMsg::showEvent(QShowEvent* e)
{
    bar_->setMinimum(0);
    bar_->setMaximum(maximum_);
    QDialog::showEvent(e);
}

void TFormMsg::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        ui::Prompt& p = prompt_ ? *prompt_ : ui::prompt();
        if (p.confirm(QStringLiteral("Terminate processing ?")))
            cancel_ = true;
        return;   // the window itself never closes on Esc
    }
    QDialog::keyPressEvent(e);
}

void TFormMsg::reject()
{
    // No close button and no Esc close: only the run ends the window.
}

void ProgressStart(int maximum, const QString& text) { TFormMsg::instance().ProgressStart(maximum, text); }
bool ProgressStep() { return TFormMsg::instance().ProgressStep(); }
void ProgressEnd() { TFormMsg::instance().ProgressEnd(); }

} // namespace velto::common
