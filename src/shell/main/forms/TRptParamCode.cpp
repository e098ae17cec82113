/*
 * Asks for a range of codes and a sort order, then previews the matching listing. One dialog
 * serves two listings: the codes of a category, or the allowance codes of the year being edited.
 * The constructor used decides which, and allowances_ records it for listing(). Both constructors
 * fetch their codes and starting range and leave the widgets to build(), while preview() lays out
 * the report afresh from the current entries on each click.
 */
#include "shell/main/forms/TRptParamCode.h"

#include "common/session/session.h"
#include "platform/db/database.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/ui/boundary.h"
#include "shell/main/allowance_listing.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velto::shell {

TRptParamCode::TRptParamCode(db::Database& company, const common::Session& session, ui::Prompt& prompt,
                             const QString& category, QWidget* parent)
    : QDialog(parent), company_(company), session_(session), prompt_(prompt), category_(category)
{
    const auto [first, last] = CodeRange(company, category);
    build(CategoryCodes(company, category), first, last);
}

// The unnamed AllowanceMode parameter carries no data; it only selects this overload. category_
// stays empty here, and listing() does not read it in this mode.
TRptParamCode::TRptParamCode(db::Database& company, const common::Session& session, ui::Prompt& prompt, AllowanceMode,
                             QWidget* parent)
    : QDialog(parent), company_(company), session_(session), prompt_(prompt), allowances_(true)
{
    // The year is the first four characters of the period, so "202403" gives "2024". listing()
    // cuts it the same way, which keeps the offered codes and the report on the same year.
    const QList<CategoryCode> codes = YearAllowanceCodes(company, session.EditPeriod.left(4));
    // first() and last() must not be called on an empty list, so a year without codes starts with
    // both bounds empty. Otherwise the range runs from the first to the last code in the order the
    // list arrives.
    build(codes, codes.isEmpty() ? QString() : codes.first().code, codes.isEmpty() ? QString() : codes.last().code);
}

std::unique_ptr<TRptParamCode> TRptParamCode::allowanceListing(db::Database& company, const common::Session& session,
                                                               ui::Prompt& prompt, QWidget* parent)
{
    // The caller owns the dialog through the pointer. If a parent is given, the pointer must be
    // released before the parent is destroyed, because a Qt parent deletes its children too.
    return std::unique_ptr<TRptParamCode>(new TRptParamCode(company, session, prompt, AllowanceMode{}, parent));
}

void TRptParamCode::build(const QList<CategoryCode>& codes, const QString& first, const QString& last)
{
    setObjectName(QStringLiteral("RptParamCode"));
    setWindowTitle(QStringLiteral("Print Code parameter dialog"));
    auto* form = new QFormLayout;
    from_ = new QComboBox(this);
    from_->setObjectName(QStringLiteral("From"));
    to_ = new QComboBox(this);
    to_->setObjectName(QStringLiteral("To"));
    for (const CategoryCode& c : codes) {
        const QString label = c.code + QLatin1Char(' ') + c.description;
        from_->addItem(label, c.code);
        to_->addItem(label, c.code);
    }
    for (QComboBox* box : {from_, to_}) {
        // An editable box also accepts a bound that is not in the list. Choosing an entry would
        // leave its whole label in the edit field, which listing() reads as the bound, so "A01
        // Transport" is cut back to "A01".
        box->setEditable(true);
        // The box holds the code itself; the list shows code and description.
        connect(box, qOverload<int>(&QComboBox::activated), box,
                [box](int i) { box->setEditText(box->itemData(i).toString()); });
    }
    // Has to follow setEditable(), since setEditText() does nothing on a box that is not editable.
    from_->setEditText(first);
    to_->setEditText(last);
    form->addRow(QStringLiteral("From"), from_);
    form->addRow(QStringLiteral("To"), to_);

    auto* sort = new QGroupBox(QStringLiteral("Sort By"), this);
    byCode_ = new QRadioButton(QStringLiteral("By Code"), sort);
    byCode_->setObjectName(QStringLiteral("ByCode"));
    // The two buttons share a parent, so checking one clears the other, and listing() needs to
    // read only byDescription_.
    byCode_->setChecked(true);
    byDescription_ = new QRadioButton(QStringLiteral("By Description"), sort);
    byDescription_->setObjectName(QStringLiteral("ByDescription"));
    auto* sortLayout = new QVBoxLayout(sort);
    sortLayout->addWidget(byCode_);
    sortLayout->addWidget(byDescription_);

    auto* btnPreview = new QPushButton(QStringLiteral("Preview"), this);
    btnPreview->setObjectName(QStringLiteral("BitBtn1"));
    auto* btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("BitBtn2"));
    connect(btnPreview, &QPushButton::clicked, this, &TRptParamCode::preview);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnClose);

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(sort);
    top->addLayout(buttons);
}

report::Document TRptParamCode::listing()
{
    // The allowance listing returns from here and leaves the boxes as typed; only the category
    // listing below writes its bounds back.
    if (allowances_) {
        AllowanceListingParams a;
        a.year = session_.EditPeriod.left(4);
        a.from = from_->currentText().trimmed();
        a.to = to_->currentText().trimmed();
        a.byDescription = byDescription_->isChecked();
        a.companyName = session_.CompanyName;
        a.userId = session_.UserId;
        return report::layout(AllowanceListingDocument(company_, a));
    }
    CodeListingParams p;
    p.category = category_;
    p.from = from_->currentText().trimmed();
    p.to = to_->currentText().trimmed();
    p.byDescription = byDescription_->isChecked();
    p.companyName = session_.CompanyName;
    p.userId = session_.UserId;
    report::Document doc = report::layout(CodeListingDocument(company_, p));
    // Puts back the bounds as p holds them once the document is built, so the boxes match the
    // listing: a typed " A01 " at least loses its spaces.
    from_->setEditText(p.from);
    to_->setEditText(p.to);
    return doc;
}

void TRptParamCode::preview()
{
    // listing() is called inside the action, so an error while the report is built is handled in
    // the same place as one while it is shown. The parameter dialog stays open afterwards for
    // another range.
    ui::runAction(prompt_, [&] {
        const auto dlg = report::makePreview(listing(), this);
        dlg->setObjectName(QStringLiteral("CodeListingPreview"));
        dlg->showMaximized();
        dlg->exec();
    });
}

} // namespace velto::shell
