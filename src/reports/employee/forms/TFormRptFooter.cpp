/*
 * Lets a user edit the employee profile's footer message as rich text and writes it back as HTML.
 * The constructor loads the stored text and then starts tracking changes, save() stores the text
 * and clears the unsaved state, and done() asks about unsaved changes on the way out.
 */
#include "reports/employee/forms/TFormRptFooter.h"

#include "common/session/command_right.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"
#include "reports/employee/employee_profile.h"

#include <QDialogButtonBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::reports {

TFormRptFooter::TFormRptFooter(db::Database& db, const common::Actor& actor, bool mayWrite, ui::Prompt& prompt,
                               QWidget* parent)
    : QDialog(parent), db_(db), actor_(std::make_unique<common::Actor>(actor)), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormRptFooter"));
    setWindowTitle(QStringLiteral("Report Footer's Message"));
    edit_ = new QTextEdit(this);
    edit_->setObjectName(QStringLiteral("DBRichEdit1"));
    edit_->setAcceptRichText(true);
    // A message saved before as plain text is shown as such.
    const QString text = ProfileFooterText(db);
    // Filled before textChanged is connected below; otherwise loading would mark the text unsaved
    // and closing it untouched would ask to save.
    if (Qt::mightBeRichText(text))
        edit_->setHtml(text);
    else
        edit_->setPlainText(text);
    edit_->setReadOnly(!mayWrite);
    // Any change after the text was read counts as unsaved.
    connect(edit_, &QTextEdit::textChanged, this, [this] { saved_ = false; });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Save)->setObjectName(QStringLiteral("Save"));
    buttons->button(QDialogButtonBox::Save)->setEnabled(mayWrite);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("Close"));
    connect(buttons->button(QDialogButtonBox::Save), &QPushButton::clicked, this, [this] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addWidget(edit_);
    top->addWidget(buttons);
}

// Defined here, where Actor is complete: the header only forward declares it, and the unique_ptr
// needs the full type to delete it.
TFormRptFooter::~TFormRptFooter() = default;

bool TFormRptFooter::save()
{
    // The text goes out as HTML even if it was loaded as plain text, so the next load takes the
    // rich text branch.
    const bool ok = ui::runAction(prompt_, [&] { SaveProfileFooter(db_, *actor_, edit_->toHtml()); });
    if (ok)
        saved_ = true;
    return ok;
}

// The Close button and the window's own close both reach this through reject(), so one override
// covers them.
void TFormRptFooter::done(int r)
{
    if (!saved_ && !edit_->isReadOnly()
        && prompt_.ask(QStringLiteral("Save record ?"), {ui::Button::Yes, ui::Button::No}) == ui::Button::Yes)
        save();
    QDialog::done(r);
}

} // namespace velto::reports
