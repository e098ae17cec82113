#include "payeditor/forms/TFormPayTrxOth.h"

#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {

QString othQ(const char* text) { return QString::fromLatin1(text); }

QLineEdit* othBox(QWidget* parent, const char* name, bool readOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(othQ(name));
    box->setReadOnly(readOnly);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

TFormPayTrxOth::TFormPayTrxOth(PayRecordEditor& editor, ui::Prompt& prompt, Page page, const QString& caption,
                               QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
    , prompt_(prompt)
{
    setObjectName(othQ("FormPayTrxOth"));
    setWindowTitle(caption);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(othQ("PageControl1"));

    auto* leave = new QWidget(pages_);
    leave->setObjectName(othQ("TabSheet1"));
    annual_ = othBox(leave, "wwDBEdit1", false);
    annual_->setMaxLength(5);
    sick_ = othBox(leave, "wwDBEdit2", false);
    auto* leaveForm = new QFormLayout(leave);
    leaveForm->addRow(othQ("Lve. Annual"), annual_);
    leaveForm->addRow(othQ("Sick Leave"), sick_);
    pages_->addTab(leave, othQ("Leave Taken"));

    auto* bankPage = new QWidget(pages_);
    bankPage->setObjectName(othQ("TabSheet2"));
    bank_ = othBox(bankPage, "dbedtBANKAMT", true);
    cheque_ = othBox(bankPage, "dbedtCHEQAMT", false);
    cash_ = othBox(bankPage, "dbedtCASHAMT", false);
    nett_ = othBox(bankPage, "dbedtNETT_WAGE", true);
    chequeNo_ = othBox(bankPage, "dbedtCHEQNO", false);
    mode_ = new QComboBox(bankPage);
    mode_->setObjectName(othQ("wwDBComboBox1"));
    for (const auto& [text, code] : PaymentModeList(editor_.customer()))
        mode_->addItem(text, code);
    remark_ = new QComboBox(bankPage);
    remark_->setObjectName(othQ("wwDBLookupCombo1"));
    remarkLabel_ = new QLabel(othQ("Remark"), bankPage);
    remark_->setVisible(false);
    remarkLabel_->setVisible(false);
    auto* bankForm = new QFormLayout(bankPage);
    bankForm->addRow(othQ("Bank Giro"), bank_);
    bankForm->addRow(othQ("Cheque"), cheque_);
    bankForm->addRow(othQ("Cash"), cash_);
    bankForm->addRow(othQ("Nett wage"), nett_);
    bankForm->addRow(othQ("Payment mode"), mode_);
    bankForm->addRow(othQ("Cheque#"), chequeNo_);
    bankForm->addRow(remarkLabel_, remark_);
    pages_->addTab(bankPage, othQ("Bank Payment"));

    auto* dayPage = new QWidget(pages_);
    dayPage->setObjectName(othQ("TabSheet3"));
    daysWorked_ = othBox(dayPage, "wwDBEdit3", page != Page::DayWorked || editor_.isViewOnly());
    auto* dayForm = new QFormLayout(dayPage);
    dayForm->addRow(othQ("Day Worked"), daysWorked_);
    pages_->addTab(dayPage, othQ("Day Worked"));

    pages_->setTabVisible(0, page == Page::LeaveTaken);
    pages_->setTabVisible(1, page == Page::BankPayment);
    pages_->setTabVisible(2, page == Page::DayWorked);
    pages_->setCurrentIndex(int(page));

    connect(cheque_, &QLineEdit::editingFinished, this, [this] { amountEdited(cheque_, &PayRecordEditor::SetChequeAmount); });
    connect(cash_, &QLineEdit::editingFinished, this, [this] { amountEdited(cash_, &PayRecordEditor::SetCashAmount); });
    connect(chequeNo_, &QLineEdit::editingFinished, this, [this] { amountEdited(chequeNo_, &PayRecordEditor::SetChequeNo); });
    connect(annual_, &QLineEdit::editingFinished, this, &TFormPayTrxOth::leaveEdited);
    connect(sick_, &QLineEdit::editingFinished, this, &TFormPayTrxOth::leaveEdited);
    connect(mode_, &QComboBox::activated, this, [this](int index) {
        ui::runAction(prompt_, [&] { editor_.SetPaymentMode(mode_->itemData(index).toString()); });
        refresh();
    });
    connect(remark_, &QComboBox::activated, this, [this](int index) {
        ui::runAction(prompt_, [&] { editor_.WriteRemark(remark_->itemText(index), editor_.remarkAmount()); });
    });

    auto* close = new QPushButton(othQ("Close"), this);
    close->setObjectName(othQ("BitBtn1"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);
    refresh();
}

void TFormPayTrxOth::showEvent(QShowEvent* event)
{
    // The remark row is made for the record; the window opens with its
    // header fields even when that cannot be done (a view-only record).
    if (!editor_.isViewOnly() && !editor_.currentEmployee().isEmpty()) {
        try {
            editor_.EnsureRemarkRow();
            remark_->clear();
            for (const auto& [code, desc] : editor_.MessageCodes())
                remark_->addItem(desc.left(60), code);
            remark_->setCurrentIndex(remark_->findText(editor_.remark()));
            remark_->setVisible(true);
            remarkLabel_->setVisible(true);
        } catch (const std::exception&) {
            remark_->setVisible(false);
            remarkLabel_->setVisible(false);
        }
    }
    QDialog::showEvent(event);
}

void TFormPayTrxOth::amountEdited(QLineEdit* box, void (PayRecordEditor::*set)(Money))
{
    if (filling_ || !box->isModified())
        return;
    ui::runAction(prompt_, [&] { (editor_.*set)(Money::parseOrThrow(box->text())); });
    refresh();
}

void TFormPayTrxOth::leaveEdited()
{
    if (filling_ || (!annual_->isModified() && !sick_->isModified()))
        return;
    ui::runAction(prompt_, [&] {
        const std::optional<Money> annual = Money::parse(annual_->text().trimmed());
        const std::optional<Money> sick = Money::parse(sick_->text().trimmed());
        if (!annual || !sick)
            throw EditorRefused(othQ("'") + (annual ? sick_->text() : annual_->text()) + othQ("' is not a valid number."));
        editor_.SetLeaveTaken(annual->toDouble(), sick->toDouble());
    });
    refresh();
}

std::optional<double> TFormPayTrxOth::daysWorked() const
{
    const std::optional<Money> days = Money::parse(daysWorked_->text().trimmed());
    return days ? std::optional<double>(days->toDouble()) : std::nullopt;
}

void TFormPayTrxOth::refresh()
{
    filling_ = true;
    const std::optional<EditorRow> h = editor_.currentEmployee().isEmpty() ? std::nullopt : editor_.header();
    const auto money = [&](const char* column) { return h ? h->money(othQ(column)).toString(2) : QString(); };
    const auto number = [&](const char* column) {
        return h ? QString::number(h->value(othQ(column)).asDouble(), 'f', 2) : QString();
    };
    bank_->setText(money("BANKAMT"));
    cheque_->setText(money("CHEQAMT"));
    cash_->setText(money("CASHAMT"));
    nett_->setText(money("NETT_WAGE"));
    chequeNo_->setText(h ? h->money(othQ("CHEQNO")).toString(0) : QString());
    annual_->setText(number("ANLV_CUR"));
    sick_->setText(number("SICKLV_CUR"));
    daysWorked_->setText(number("SICKLV_BAL"));
    const bool editable = h && !editor_.isViewOnly();
    for (QLineEdit* box : {cheque_, cash_, chequeNo_})
        box->setReadOnly(!editable);
    // Leave taken comes from the leave records when they are linked.
    const bool leaveTyped = editable && !editor_.linkLeave();
    annual_->setReadOnly(!leaveTyped);
    sick_->setReadOnly(!leaveTyped);
    for (QLineEdit* box : {annual_, sick_, cheque_, cash_, chequeNo_})
        box->setModified(false);
    mode_->setEnabled(editable);
    mode_->setCurrentIndex(mode_->findData(editor_.paymentMode()));
    filling_ = false;
}

} // namespace velto::payrun
