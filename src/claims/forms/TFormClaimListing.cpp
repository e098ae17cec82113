#include "claims/forms/TFormClaimListing.h"

#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace velto::claims {

TFormClaimListing::TFormClaimListing(const ClaimContext& ctx, ui::Prompt& prompt, QString companyName, QString queryName,
                                     std::function<void(const report::Document&)> viewer, QWidget* parent)
    : QDialog(parent), ctx_(ctx), prompt_(prompt), companyName_(std::move(companyName)), queryName_(std::move(queryName)),
      viewer_(std::move(viewer))
{
    setObjectName(QStringLiteral("FormClaimListing"));
    setWindowTitle(QStringLiteral("Claim Report dialog"));
    auto* form = new QFormLayout(this);
    codeFrom_ = new QLineEdit(this);
    codeFrom_->setObjectName(QStringLiteral("CodeFrom"));
    codeTo_ = new QLineEdit(QStringLiteral("ZZZZZZZZ"), this);
    codeTo_->setObjectName(QStringLiteral("CodeTo"));
    criteria_ = new QComboBox(this);
    criteria_->setObjectName(QStringLiteral("Criteria"));
    criteria_->addItems({QStringLiteral("ALL RECORD"), QStringLiteral("CURRENT PERIOD"), QStringLiteral("YTD PERIOD"),
                         QStringLiteral("DATE RANGE")});
    const QDate first(ctx_.period.periodYear.toInt(), 1, 1);
    from_ = new QDateEdit(first, this);
    from_->setObjectName(QStringLiteral("DateFrom"));
    from_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    to_ = new QDateEdit(QDate(first.year(), 12, 31), this);
    to_->setObjectName(QStringLiteral("DateTo"));
    to_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    byCode_ = new QCheckBox(QStringLiteral("Sorted by Claim Code ?"), this);
    byCode_->setObjectName(QStringLiteral("SortByCode"));
    summary_ = new QCheckBox(QStringLiteral("Summary ?"), this);
    summary_->setObjectName(QStringLiteral("Summary"));
    form->addRow(QStringLiteral("Claim Code From"), codeFrom_);
    form->addRow(QStringLiteral("To"), codeTo_);
    form->addRow(QStringLiteral("Criteria"), criteria_);
    form->addRow(QStringLiteral("From Date"), from_);
    form->addRow(QStringLiteral("To Date"), to_);
    form->addRow(byCode_);
    form->addRow(summary_);
    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("Print"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    form->addRow(buttons);
    connect(print, &QPushButton::clicked, this, &TFormClaimListing::PrintClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

ClaimListingParams TFormClaimListing::params() const
{
    ClaimListingParams p;
    p.codeFrom = codeFrom_->text().trimmed();
    p.codeTo = codeTo_->text().trimmed();
    p.criteria = criteria_->currentText();
    p.dateFrom = from_->date();
    p.dateTo = to_->date();
    p.byClaimCode = byCode_->isChecked();
    p.summary = summary_->isChecked();
    p.companyName = companyName_;
    p.queryName = queryName_;
    return p;
}

void TFormClaimListing::PrintClick()
{
    ui::runAction(prompt_, [&] {
        const ClaimListingParams p = params();
        if (p.codeFrom > p.codeTo)
            throw InputError(QStringLiteral("Invalid Claim Code Range !"));
        ClaimListingReport listing(ctx_, p);
        listing.build();
        report::show(report::layout(listing.prepare()), viewer_, this);
    });
}

} // namespace velto::claims
