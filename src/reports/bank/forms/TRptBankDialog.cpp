/*
 * Builds the bank listing dialog for one listing kind and turns the state of its widgets into
 * plain option values. Every widget is created whatever the kind, and those that do not apply are
 * hidden, so options() and valueDate() can read them without a null check. A button stores its
 * letter in outcome_ and closes the dialog; the caller runs exec() and then reads outcome(),
 * choices(), options() and valueDate() while the dialog object still exists.
 */
#include "reports/bank/forms/TRptBankDialog.h"

#include "reports/bank/forms/cycle_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::reports {

namespace {
QString L(const char* t) { return QString::fromLatin1(t); }
} // namespace

TRptBankDialog::TRptBankDialog(BankListingKind kind, const QString& period, const QString& currentCycle, bool claimCycles,
                               QWidget* parent)
    : QDialog(parent), kind_(kind), period_(period)
{
    setObjectName(L("TRptBankDialog"));
    const bool bankKinds = kind == BankListingKind::Bank || kind == BankListingKind::BankDeduction;
    if (kind == BankListingKind::Cheque)
        setWindowTitle(L("cheque Listing for Period ") + period);
    else if (bankKinds)
        setWindowTitle(L("Bank Listing for Period ") + period);
    else
        setWindowTitle(L("Report Period Parameter"));

    auto* layout = new QVBoxLayout(this);
    // The captions are data as well as labels: CycleBoxes hands the chosen one on as itemText,
    // trailing blank included. Positions count too, since the preselection and the last boxed item
    // below are indexes into this list.
    QStringList items = {L("Mid Month"), L("End Month"), L("Special Period"), L("Bonus Period "), L("Full Month")};
    // The claim and week items come after the five fixed ones, so the indexes 0, 1 and 4 of the
    // preselection hold whether or not claims are offered.
    if (claimCycles)
        items << L("1st Claim") << L("2st Claim");
    for (int w = 1; w <= 5; ++w)
        items << QStringLiteral("Week%1").arg(w);
    // Only the mid- and end-month runs take a special, bonus or week run.
    const int preselect = currentCycle == QLatin1String("E") ? 1 : currentCycle == QLatin1String("M") ? 0 : 4;
    cycle_ = new CycleBoxes(this, layout,
                            {L("RadioGroupCycle"), L("Select Pay Cycle"), items, 6, L("Special?"), L("Bonus?"), 1, true},
                            preselect);

    auto* form = new QGridLayout;
    int row = 0;
    form->addWidget(new QLabel(L("Sorted By"), this), row, 0);
    sort_ = new QComboBox(this);
    sort_->setObjectName(L("ComboBoxSort"));
    // The cash listing offers no account to sort by, so index 0 means the employee name there and
    // the account number elsewhere. options() passes the bare index, which has to be read together
    // with the kind.
    if (kind == BankListingKind::Cash)
        sort_->addItems({L("Employee Name"), L("Employee Code")});
    else
        sort_->addItems({L("Bank Account No"), L("Employee Name"), L("Employee Code")});
    sort_->setCurrentIndex(0);
    form->addWidget(sort_, row++, 1);
    form->addWidget(new QLabel(L("Filtered By"), this), row, 0);
    filter_ = new QComboBox(this);
    filter_->setObjectName(L("ComboBoxFilter"));
    filter_->addItems({L("Default - Amount > 0"), L("Include zero & negative")});
    form->addWidget(filter_, row++, 1);
    auto* formatLabel = new QLabel(L("Print Format"), this);
    format_ = new QComboBox(this);
    format_->setObjectName(L("ComboBoxFormat"));
    format_->addItems({L("Portrait Format"), L("Landscape Format")});
    formatLabel->setVisible(kind == BankListingKind::Cheque);
    format_->setVisible(kind == BankListingKind::Cheque);
    form->addWidget(formatLabel, row, 0);
    form->addWidget(format_, row++, 1);
    auto* dateLabel = new QLabel(L("Value Date"), this);
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName(L("DateEditValue"));
    date_->setDisplayFormat(L("dd/MM/yyyy"));
    date_->setCalendarPopup(true);
    dateLabel->setVisible(kind == BankListingKind::PrintCheque);
    date_->setVisible(kind == BankListingKind::PrintCheque);
    form->addWidget(dateLabel, row, 0);
    form->addWidget(date_, row++, 1);
    layout->addLayout(form);

    auto box = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(L(caption), this);
        c->setObjectName(L(name));
        layout->addWidget(c);
        return c;
    };
    branch_ = box("CheckBox1", "Print Branch Subtotal ?");
    bank_ = box("CheckBox2", "Print Bank Subtotal ?");
    footer_ = box("CheckBoxFooter", "Enable 3 inches spaces at the page footer ?");
    sign_ = box("CheckBoxSign", "Disable Signature message?");
    name_ = box("CheckBoxName", "Print Bank Name?");
    nric_ = box("chkNRIC", "Do not show NRIC?");
    percent_ = box("chkPrintPercentage", "Print Percentage?");
    for (QCheckBox* c : {branch_, bank_, footer_, sign_})
        c->setVisible(bankKinds);
    // Hidden boxes are still read by options(). The two subtotal boxes start ticked for the bank
    // kinds and unticked elsewhere, so a hidden one reports false.
    branch_->setChecked(bankKinds);
    bank_->setChecked(bankKinds);

    auto* buttons = new QHBoxLayout;
    // outcome_ is set before accept() or reject() ends exec(), so it is in place when the caller
    // looks.
    auto button = [&](const char* name, const char* caption, char outcome) {
        auto* b = new QPushButton(L(caption), this);
        b->setObjectName(L(name));
        connect(b, &QPushButton::clicked, this, [this, outcome] {
            outcome_ = outcome;
            if (outcome == 'C')
                reject();
            else
                accept();
        });
        buttons->addWidget(b);
        return b;
    };
    button("BitBtnPrint", "&Print", 'P');
    // As the default button, Generate also answers the Enter key.
    button("BitBtnGenerate", "&Generate", 'V')->setDefault(true);
    button("BitBtnClose", "&Close", 'C');
    layout->addLayout(buttons);

}

BankSplitChoices TRptBankDialog::choices() const
{
    BankSplitChoices c;
    c.period = period_;
    c.cycle = cycle_->choice();
    // Item 1 is "Include zero & negative". options() reads the same box, so the rows built and the
    // listing printed follow one setting.
    c.includeZero = filter_->currentIndex() == 1;
    return c;
}

BankListingOptions TRptBankDialog::options() const
{
    BankListingOptions o;
    o.kind = kind_;
    o.period = period_;
    o.sortItem = sort_->currentIndex();
    o.includeZero = filter_->currentIndex() == 1;
    o.branchSubtotal = branch_->isChecked();
    o.bankSubtotal = bank_->isChecked();
    o.footerSpace = footer_->isChecked();
    o.noSignature = sign_->isChecked();
    o.printBankName = name_->isChecked();
    o.hideNric = nric_->isChecked();
    o.landscapeCheque = format_->currentIndex() == 1;
    o.printPercentage = percent_->isChecked();
    return o;
}

// For kinds other than PrintCheque the field is hidden and keeps the day on which the dialog was
// opened.
QDate TRptBankDialog::valueDate() const
{
    return date_->date();
}

} // namespace velto::reports
