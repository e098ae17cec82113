#include "payeditor/forms/TLvpayForm.h"

#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {

QString lvpayQ(const char* text) { return QString::fromLatin1(text); }

QLineEdit* lvpayBox(QWidget* parent, const char* name, bool readOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(lvpayQ(name));
    box->setReadOnly(readOnly);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

TLvpayForm::TLvpayForm(PayRecordEditor& editor, ui::Prompt& prompt, qint64 allowanceRid, bool hideRates, QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
    , prompt_(prompt)
{
    setObjectName(lvpayQ("LvpayForm"));
    setWindowTitle(lvpayQ("GRP Allowance Entry"));
    code_ = lvpayBox(this, "wwDBEdit1", true);
    day_ = lvpayBox(this, "wwDBEdit2", false);
    hour_ = lvpayBox(this, "wwDBEdit3", false);
    dailyRate_ = lvpayBox(this, "wwDBEdit4", false);
    hourlyRate_ = lvpayBox(this, "wwDBEdit5", false);
    type_ = new QComboBox(this);
    type_->setObjectName(lvpayQ("wwDBComboBox1"));
    type_->addItem(lvpayQ("Current Month"), lvpayQ("C"));
    type_->addItem(lvpayQ("Last Month"), lvpayQ("L"));
    type_->addItem(lvpayQ("Last 2 Month"), lvpayQ("P"));
    dailyAmount_ = lvpayBox(this, "wwDBEdit6", true);
    hourlyAmount_ = lvpayBox(this, "wwDBEdit7", true);
    amount_ = lvpayBox(this, "wwDBEdit8", true);
    auto* form = new QFormLayout;
    form->addRow(lvpayQ("Code"), code_);
    form->addRow(lvpayQ("Day#"), day_);
    form->addRow(lvpayQ("Hour#"), hour_);
    auto* dailyLabel = new QLabel(lvpayQ("Daily rate"), this);
    auto* hourlyLabel = new QLabel(lvpayQ("Hourly Rate"), this);
    form->addRow(dailyLabel, dailyRate_);
    form->addRow(hourlyLabel, hourlyRate_);
    form->addRow(lvpayQ("PayRate Indicator"), type_);
    form->addRow(lvpayQ("Daily Amount"), dailyAmount_);
    form->addRow(lvpayQ("Hourly Amount"), hourlyAmount_);
    form->addRow(lvpayQ("Total Amount"), amount_);
    if (hideRates)
        for (QWidget* w : std::initializer_list<QWidget*>{dailyLabel, hourlyLabel, dailyRate_, hourlyRate_})
            w->hide();
    auto* close = new QPushButton(lvpayQ("&Close"), this);
    close->setObjectName(lvpayQ("BitBtn1"));
    connect(close, &QPushButton::clicked, this, &TLvpayForm::BitBtn1Click);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);

    // Leaving any of the four figures or the indicator computes the amounts.
    for (QLineEdit* box : {day_, hour_, dailyRate_, hourlyRate_})
        connect(box, &QLineEdit::editingFinished, this, &TLvpayForm::valuesEdited);
    connect(type_, &QComboBox::activated, this, &TLvpayForm::valuesEdited);

    QString code;
    for (const EditorRow& r : editor_.allowances())
        if (r.rid == allowanceRid)
            code = r.text(lvpayQ("ALLW_DED_CODE"));
    madeRow_ = !editor_.leavePay(code).has_value();
    showRow(editor_.OpenLeavePay(allowanceRid));
    day_->setFocus();
}

void TLvpayForm::showRow(const EditorLeavePay& lp)
{
    filling_ = true;
    current_ = lp;
    code_->setText(lp.code);
    day_->setText(QString::number(lp.day, 'f', 2));
    hour_->setText(QString::number(lp.hour, 'f', 2));
    dailyRate_->setText(lp.dailyRate.toString(2));
    hourlyRate_->setText(lp.hourlyRate.toString(2));
    type_->setCurrentIndex(type_->findData(lp.type));
    dailyAmount_->setText(lp.dailyAmount.toString(2));
    hourlyAmount_->setText(lp.hourlyAmount.toString(2));
    amount_->setText(lp.amount.toString(2));
    filling_ = false;
}

void TLvpayForm::valuesEdited()
{
    if (filling_)
        return;
    ui::runAction(prompt_, [&] {
        EditorLeavePay lp = current_;
        lp.day = Money::parseOrThrow(day_->text().trimmed()).toDouble();
        lp.hour = Money::parseOrThrow(hour_->text().trimmed()).toDouble();
        lp.dailyRate = Money::parseOrThrow(dailyRate_->text().trimmed());
        lp.hourlyRate = Money::parseOrThrow(hourlyRate_->text().trimmed());
        lp.type = type_->currentData().toString();
        current_ = editor_.SetLeavePay(lp);
    });
    showRow(current_);
}

void TLvpayForm::BitBtn1Click()
{
    valuesEdited();
    closedByButton_ = true;
    accept();
}

void TLvpayForm::done(int result)
{
    ui::runAction(prompt_, [&] { editor_.CloseLeavePay(closedByButton_); });
    QDialog::done(result);
}

} // namespace velto::payrun
