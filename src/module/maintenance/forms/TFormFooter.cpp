#include "module/maintenance/forms/TFormFooter.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "platform/ui/boundary.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::module {

TFormFooter::TFormFooter(ModuleContext& ctx, bool mayWrite, QWidget* parent)
    : QDialog(parent), ctx_(ctx), service_(ctx.db, mayWrite)
{
    setObjectName(QStringLiteral("TFormFooter"));
    setWindowTitle(QStringLiteral("Report Footer 's Messages"));
    auto* top = new QVBoxLayout(this);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    top->addWidget(DBMemo1, 1);
    btnClose = AddCloseButton(*this, *top);
    resize(560, 360);

    ui::runAction(ctx_.prompt, [&] {
        service_.prepare();
        DBMemo1->setPlainText(service_.text());
    });
    DBMemo1->document()->setModified(false);
    if (!mayWrite)
        SetFormReadOnly(*this, false);
}

void TFormFooter::done(int result)
{
    if (service_.mayWrite() && DBMemo1->document()->isModified()) {
        if (ctx_.prompt.ask(QStringLiteral("Save record ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::None,
                            ui::Icon::Information)
            == ui::Button::Yes) {
            if (!ui::runAction(ctx_.prompt, [&] { service_.save(DBMemo1->toPlainText()); }))
                return;
        }
        DBMemo1->document()->setModified(false);
    }
    QDialog::done(result);
}

} // namespace velto::module
