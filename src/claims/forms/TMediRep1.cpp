#include "claims/forms/TMediRep1.h"

#include "claims/claim_summaries.h"
#include "common/values/date_routines.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace velto::claims {

TMediRep1::TMediRep1(const ClaimContext& ctx, ui::Prompt& prompt, ui::Progress& progress, ClaimReportDialogOptions options,
                     QWidget* parent)
    : QDialog(parent), ctx_(ctx), prompt_(prompt), progress_(progress), o_(std::move(options))
{
    setObjectName(QStringLiteral("MediRep1"));
    setWindowTitle(QStringLiteral("Claim Report Dialog"));
    auto* form = new QFormLayout(this);
    const QDate first(ctx_.period.periodYear.toInt(), 1, 1);
    from_ = new QDateEdit(first, this);
    from_->setObjectName(QStringLiteral("DateEdit1"));
    from_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    to_ = new QDateEdit(common::MonthEndDate(first), this);
    to_->setObjectName(QStringLiteral("DateEdit2"));
    to_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    file_ = new QLineEdit(o_.defaultFile, this);
    file_->setObjectName(QStringLiteral("edt1"));
    option_ = new QComboBox(this);
    option_->setObjectName(QStringLiteral("cbb1"));
    option_->addItems({QStringLiteral("Excel Report"), QStringLiteral("Entitlement Summary Report 1"),
                       QStringLiteral("Entitlement Summary Report 2")});
    form->addRow(QStringLiteral("From Date"), from_);
    form->addRow(QStringLiteral("To Date"), to_);
    form->addRow(QStringLiteral("Excel Filename#"), file_);
    form->addRow(QStringLiteral("Option"), option_);
    auto* buttons = new QHBoxLayout;
    auto* generate = new QPushButton(QStringLiteral("&Generate"), this);
    generate->setObjectName(QStringLiteral("BitBtn2"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addStretch();
    buttons->addWidget(generate);
    buttons->addWidget(close);
    form->addRow(buttons);
    connect(generate, &QPushButton::clicked, this, &TMediRep1::BitBtn2Click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TMediRep1::BitBtn2Click()
{
    ui::runAction(prompt_, [&] {
        if (option_->currentIndex() <= 0) {
            const QString file = file_->text().trimmed();
            ExportClaims(ctx_, from_->date(), to_->date(), file);
            prompt_.info(ClaimExportCompletedMessage());
            if (o_.openFile)
                o_.openFile(file);
            return;
        }
        ClaimEntitlementSummary summary(ctx_, option_->currentIndex() == 1 ? ClaimSummaryKind::Summary1 : ClaimSummaryKind::Summary2,
                                        from_->date(), to_->date(), progress_);
        summary.BuildEntitlementSummary();
        report::show(report::layout(summary.prepare()), o_.viewer, this);
    });
}

} // namespace velto::claims
