#include "payrun/forms/run_form_base.h"

#include "payrun/forms/payrun_session_contexts.h"
#include "payrun/forms/TFormInit.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/dialog_progress.h"

namespace velto::payrun {

RunFormBase::RunFormBase(RunFormContext ctx, QWidget* parent)
    : QDialog(parent)
    , ctx_(std::move(ctx))
{
}

RunFormBase::~RunFormBase() = default;

ui::Progress& RunFormBase::progress()
{
    if (ctx_.progress)
        return *ctx_.progress;
    if (!ownProgress_)
        ownProgress_ = std::make_unique<ui::DialogProgress>(this);
    return *ownProgress_;
}

RunStart RunFormBase::runStart()
{
    if (!runWindow_)
        runWindow_ = new TFormInit(this);
    runWindow_->clear();
    runWindow_->show();
    return RunStart{RunLogonOf(ctx_.session), ctx_.prompt, progress(), ctx_.steps, runWindow_};
}

void RunFormBase::endRun()
{
    if (!runWindow_)
        return;
    runWindow_->hide();
    if (runLogModal)
        runWindow_->exec();
}

void RunFormBase::showPrepared(const report::PreparedReport& prepared)
{
    const report::Document doc = report::layout(prepared);
    if (ctx_.showReport)
        ctx_.showReport(doc);
    else
        report::preview(doc, this);
}

} // namespace velto::payrun
