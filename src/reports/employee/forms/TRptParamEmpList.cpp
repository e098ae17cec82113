/*
 * Builds the range dialog for one quick employee list and shows the resulting report. The report
 * key picks the list's caption and choices when the dialog is built, and the same key goes into
 * the parameters at each preview. Preview reads the boxes afresh, so the user can change the range
 * and run again without reopening the dialog.
 */
#include "reports/employee/forms/TRptParamEmpList.h"

#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::reports {

TRptParamEmpList::TRptParamEmpList(db::Database& db, const ReportSession& session, ui::Prompt& prompt,
                                   const QString& reportKey, QWidget* parent)
    : QDialog(parent), db_(db), session_(session), prompt_(prompt), reportKey_(reportKey)
{
    // Checked before any widget is made, so an unknown key ends the construction with an error
    // instead of an empty dialog.
    const QuickListKind* kind = QuickListKindOf(reportKey);
    if (!kind)
        throw velto::InputError(QStringLiteral("Unknown employee list: ") + reportKey);
    setObjectName(QStringLiteral("RptParamEmpList"));
    setWindowTitle(kind->caption);
    from_ = new QComboBox(this);
    from_->setObjectName(QStringLiteral("From"));
    to_ = new QComboBox(this);
    to_->setObjectName(QStringLiteral("To"));
    const QList<QuickListChoice> choices = QuickListChoices(db, session_, reportKey);
    // The label is what the list shows, while the bare value travels as item data and is what the
    // query compares against.
    for (const QuickListChoice& c : choices)
        for (QComboBox* box : {from_, to_})
            box->addItem(c.label, c.value);
    for (QComboBox* box : {from_, to_}) {
        box->setEditable(true);
        // Picking an entry puts its whole label into the edit field; this replaces it with the
        // bare value, which params() reads back.
        connect(box, qOverload<int>(&QComboBox::activated), box,
                [box](int i) { box->setEditText(box->itemData(i).toString()); });
    }
    // The choices come sorted by the list's own column, so the first and last value together cover
    // the whole range.
    from_->setEditText(choices.isEmpty() ? QString() : choices.first().value);
    to_->setEditText(choices.isEmpty() ? QString() : choices.last().value);
    mask_ = new QCheckBox(QStringLiteral("Mask NRIC?"), this);
    mask_->setObjectName(QStringLiteral("MaskNric"));
    mask_->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From"), from_);
    form->addRow(QStringLiteral("To"), to_);
    form->addRow(QString(), mask_);
    auto* preview = new QPushButton(QStringLiteral("Preview"), this);
    preview->setObjectName(QStringLiteral("Button2"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    connect(preview, &QPushButton::clicked, this, &TRptParamEmpList::preview);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(preview);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
}

// Takes the edit text rather than the selected index, so a typed value that is not in the list
// works too.
QuickListParams TRptParamEmpList::params() const
{
    QuickListParams p;
    p.reportKey = reportKey_;
    p.from = from_->currentText().trimmed();
    p.to = to_->currentText().trimmed();
    p.maskNric = mask_->isChecked();
    return p;
}

void TRptParamEmpList::preview()
{
    // The query and the layout run inside the action, so an error raised there is reported through
    // the prompt and the dialog stays open.
    ui::runAction(prompt_, [&] {
        const report::Document doc = report::layout(QuickEmployeeListReport(db_, session_, params()));
        // A viewer that has been set receives the document in place of the modal preview window.
        if (viewer_) {
            viewer_(doc);
            return;
        }
        const auto dlg = report::makePreview(doc, this);
        dlg->setObjectName(QStringLiteral("EmployeeListPreview"));
        dlg->showMaximized();
        dlg->exec();
    });
}

} // namespace velto::reports
