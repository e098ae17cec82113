#include "payrun/forms/TFormInit_LV.h"

#include "common/session/session.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {

QComboBox* lvCombo(QWidget* parent, const char* name, const QList<QPair<QString, QString>>& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (const auto& [text, value] : items)
        c->addItem(text, value);
    return c;
}

void lvSelect(QComboBox* c, const QString& value)
{
    const int i = c->findData(value);
    if (i >= 0)
        c->setCurrentIndex(i);
}

QLineEdit* lvEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

TFormInit_LV::TFormInit_LV(RunFormContext ctx, const QString& kind, QWidget* parent)
    : RunFormBase(std::move(ctx), parent)
    , kind_(kind)
{
    common::Session& s = ctx_.session;
    setObjectName(QStringLiteral("FormInit_LV"));
    setWindowTitle(SupplementaryCaption(kind_, s.EditPeriod));
    ui::runAction(ctx_.prompt, [&] {
        loaded_ = WithOpeningDefaults(ReadSupplementaryParameters(s.database()), kind_);
        // The calculation basis is fixed to the base salary.
        SupplementaryParameters stored = ReadSupplementaryParameters(s.database());
        if (stored.baseType != loaded_.baseType || kind_ == QLatin1String("ENC"))
            SaveSupplementaryParameters(s.database(), loaded_);
    });
    const SupplementaryParameters& p = loaded_;

    prorate_ = new QCheckBox(QStringLiteral("Do you wish to prorate Allowance ?   "), this);
    prorate_->setObjectName(QStringLiteral("chkProrate"));
    claimPayPeriod_ = lvCombo(this, "cboClaimPayPeriod",
                              {{QStringLiteral("Mid Month"), QStringLiteral("Mid Month")},
                               {QStringLiteral("End Month"), QStringLiteral("End Month")},
                               {QStringLiteral("Separately"), QStringLiteral("Separately")}});
    lvSelect(claimPayPeriod_, QStringLiteral("End Month"));
    encashBy_ = lvCombo(this, "cboEncashBy", {{QStringLiteral("By Day"), QStringLiteral("D")},
                                              {QStringLiteral("By Percentage"), QStringLiteral("P")}});
    QList<QPair<QString, QString>> periods;
    for (int m = 1; m <= 12; ++m) {
        const QString period = s.PeriodYear + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        periods.append({period, period});
    }
    cutOff_ = lvCombo(this, "cboCutOffPeriod", periods);
    lvSelect(cutOff_, s.EditPeriod);
    paymentMode_ = lvCombo(this, "cboPaymentMode", {{QStringLiteral("Encashment"), QStringLiteral("E")},
                                                    {QStringLiteral("Deduction"), QStringLiteral("D")}});
    servicePoint_ = lvCombo(this, "cboServicePoint", {{QStringLiteral("ServicePoint"), QStringLiteral("ServicePoint")},
                                                      {QStringLiteral("NOT APPLICABLE"), QStringLiteral("NOT APPLICABLE")}});
    lvSelect(servicePoint_, QStringLiteral("NOT APPLICABLE"));
    days_ = lvEdit(this, "DAYENCASH", p.dayEncash);
    annualCode_ = lvEdit(this, "ANNUALCODE", p.annualCode);
    encashMethod_ = lvCombo(this, "ENCASH_MTD", {{QStringLiteral("Current Year BF"), QStringLiteral("C")},
                                                 {QStringLiteral("Current Year BF With Last Year Basic"), QStringLiteral("L")},
                                                 {QStringLiteral("Current Year Balance"), QStringLiteral("B")}});
    lvSelect(encashMethod_, p.encashMethod);
    advanceCode_ = lvEdit(this, "ALWCODE1", p.advanceCode);
    deductionCode_ = lvEdit(this, "ALWCODE2", p.deductionCode);
    festival_ = lvCombo(this, "FESTIVAL", {{QStringLiteral("Chinese New Year"), QStringLiteral("C")},
                                           {QStringLiteral("Christmas"), QStringLiteral("X")},
                                           {QStringLiteral("Depavalli"), QStringLiteral("D")},
                                           {QStringLiteral("Hari Raya"), QStringLiteral("H")}});
    festival_->setCurrentIndex(festival_->findData(p.festival));
    payMode_ = lvCombo(this, "PAYMODE", {{QStringLiteral("Percentage"), QStringLiteral("P")},
                                         {QStringLiteral("Fixed amount"), QStringLiteral("F")}});
    lvSelect(payMode_, p.payMode);
    payAmount_ = lvEdit(this, "PAYAMT", p.payAmount.toString(2));
    repay_ = lvCombo(this, "REPAYMTH", {{QStringLiteral("1 month repayment "), QStringLiteral("1")},
                                        {QStringLiteral("2 months repayment"), QStringLiteral("2")},
                                        {QStringLiteral("3 months repayment"), QStringLiteral("3")},
                                        {QStringLiteral("4 months repayment"), QStringLiteral("4")},
                                        {QStringLiteral("Current month"), QStringLiteral("5")}});
    // A stored value outside the list stays as stored until chosen again.
    repay_->setCurrentIndex(repay_->findData(p.repayMonths));
    baseType_ = lvCombo(this, "STYPE", {{QStringLiteral("Base Salary"), QStringLiteral("B")},
                                        {QStringLiteral("Grosswage (Base Salary + MVC97-2002)"), QStringLiteral("G")},
                                        {QStringLiteral("Grosswage (Base Salary + MVC97)"), QStringLiteral("M")}});
    lvSelect(baseType_, QStringLiteral("B"));
    baseType_->setEnabled(false);
    deductionCycle_ = lvCombo(this, "CYCLE", {{QStringLiteral("End Month"), QStringLiteral("E")},
                                              {QStringLiteral("Special Month"), QStringLiteral("S")}});
    deductionCycle_->setCurrentIndex(deductionCycle_->findData(p.cycle.isEmpty() ? QStringLiteral("S") : p.cycle));
    festivalPayPeriod_ = lvCombo(this, "cboFestivalPayPeriod",
                                 {{QStringLiteral("Mid Month"), QStringLiteral("Mid Month")},
                                  {QStringLiteral("End Month"), QStringLiteral("End Month")},
                                  {QStringLiteral("Separately"), QStringLiteral("Separately")}});
    lvSelect(festivalPayPeriod_, QStringLiteral("Separately"));
    rounding_ = lvCombo(this, "cboRounding", {{QStringLiteral("Normal Rounding"), QStringLiteral("1")},
                                              {QStringLiteral("Round to Dollar"), QStringLiteral("2")},
                                              {QStringLiteral("5.00 round up 10.00 or  < 5 round down  0"), QStringLiteral("3")}});
    lvSelect(rounding_, QStringLiteral("3"));
    reportOrder_ = lvCombo(this, "cboReportOrder", {{QStringLiteral("COMPANY+EMPLOYEE#"), QStringLiteral("1")},
                                                    {QStringLiteral("COMPANY+NAME"), QStringLiteral("2")},
                                                    {QStringLiteral("EMPLOYEE#"), QStringLiteral("3")},
                                                    {QStringLiteral("NAME"), QStringLiteral("4")}});
    processOption_ = lvCombo(this, "cboProcessOption", {{QStringLiteral("All"), QStringLiteral("A")},
                                                        {QStringLiteral("Excludes Unconfirmed staff"), QStringLiteral("E")}});
    funds_ = lvCombo(this, "cboFunds", {{QStringLiteral("Yes"), QStringLiteral("T")}, {QStringLiteral("No"), QStringLiteral("F")}});
    vizCode_ = lvEdit(this, "CVPCODE", p.vizCode);
    vizMonth_ = lvCombo(this, "VIZ_MONTH", {{QStringLiteral("6"), QStringLiteral("6")}, {QStringLiteral("7"), QStringLiteral("7")}});
    vizMonth_->setCurrentIndex(vizMonth_->findData(p.vizMonth));
    svsCode_ = lvEdit(this, "SVSCODE", p.serviceAwardCode);
    cfCode_ = lvEdit(this, "CFCODE", p.cfCode);
    cfAmount_ = lvEdit(this, "CFAMOUNT", p.cfAmount.toString(2));

    // The service-year awards: Description, Yes/No, Years; a blank last
    // row takes a new rule.
    awards_ = new QTableWidget(0, 3, this);
    awards_->setObjectName(QStringLiteral("wwDBGrid1"));
    awards_->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Yes/No"), QStringLiteral("Years")});
    awards_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    awards_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    awards_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Room for the descriptions beside the two narrow columns.
    awards_->setMinimumWidth(420);
    if (kind_ == QLatin1String("SVS")) {
        QList<ServiceAwardRule> rules;
        ui::runAction(ctx_.prompt, [&] { rules = ReadServiceAwardRules(s.database()); });
        rules.append(ServiceAwardRule{});
        awards_->setRowCount(int(rules.size()));
        for (int i = 0; i < rules.size(); ++i) {
            const ServiceAwardRule& r = rules.at(i);
            auto* desc = new QTableWidgetItem(r.description);
            desc->setData(Qt::UserRole, r.code);
            awards_->setItem(i, 0, desc);
            auto* enabled = new QTableWidgetItem;
            enabled->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            enabled->setCheckState(r.enabled ? Qt::Checked : Qt::Unchecked);
            awards_->setItem(i, 1, enabled);
            awards_->setItem(i, 2, new QTableWidgetItem(r.code.isEmpty() ? QString() : QString::number(r.years)));
        }
    }

    auto* form = new QFormLayout;
    const auto add = [&](const QString& label, QWidget* w) { form->addRow(label, w); };
    if (kind_ == QLatin1String("LEA") || kind_ == QLatin1String("MED") || kind_ == QLatin1String("ENC")) {
        if (kind_ != QLatin1String("ENC"))
            form->addRow(prorate_);
        if (kind_ == QLatin1String("MED"))
            add(QStringLiteral("Pay Period"), claimPayPeriod_);
        if (kind_ != QLatin1String("MED"))
            add(QStringLiteral("Encashment method"), encashBy_);
        add(QStringLiteral("Cut Off Period"), cutOff_);
        if (kind_ == QLatin1String("ENC")) {
            add(QStringLiteral("Include Service Point paid on"), servicePoint_);
            add(QStringLiteral("Payment Mode"), paymentMode_);
            add(QStringLiteral("No of Days Annual Leave Encashment"), days_);
            add(QStringLiteral("Annual Leave code"), annualCode_);
            add(QStringLiteral("Encashment Method by "), encashMethod_);
        }
    } else if (kind_ == QLatin1String("ADV")) {
        add(QStringLiteral("Advance Allowance Code"), advanceCode_);
        add(QStringLiteral("Advance Deduction Code"), deductionCode_);
        add(QStringLiteral("Festival advance"), festival_);
        add(QStringLiteral("Payment method"), payMode_);
        add(QStringLiteral("Percentage"), payAmount_);
        add(QStringLiteral("Re-payment Frequency"), repay_);
        add(QStringLiteral("Advance Calculation By"), baseType_);
        add(QStringLiteral("Deduction Cycle"), deductionCycle_);
        add(QStringLiteral("Pay Period"), festivalPayPeriod_);
        add(QStringLiteral("Rounding Formula"), rounding_);
        add(QStringLiteral("Report Order by"), reportOrder_);
        add(QStringLiteral("Process Option"), processOption_);
        add(QStringLiteral("Contribute Community Funds ?"), funds_);
    } else if (kind_ == QLatin1String("VIZ")) {
        add(QStringLiteral("VIZ  Allowance Code"), vizCode_);
        add(QStringLiteral("No of Month"), vizMonth_);
    } else if (kind_ == QLatin1String("SVS")) {
        add(QStringLiteral("Long Service Award Code"), svsCode_);
        add(QStringLiteral("Craftsmen Incentive"), cfCode_);
        add(QStringLiteral("Craftsmen Incentive$"), cfAmount_);
        form->addRow(awards_);
    }

    // The fields of the other kinds' pages stay hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{
             prorate_, claimPayPeriod_, encashBy_, cutOff_, paymentMode_, servicePoint_, days_, annualCode_,
             encashMethod_, advanceCode_, deductionCode_, festival_, payMode_, payAmount_, repay_, baseType_,
             deductionCycle_, festivalPayPeriod_, rounding_, reportOrder_, processOption_, funds_, vizCode_, vizMonth_,
             svsCode_, cfCode_, cfAmount_, awards_})
        if (form->indexOf(w) < 0)
            w->hide();

    process_ = new QPushButton(QStringLiteral("&Process"), this);
    process_->setObjectName(QStringLiteral("BitBtn1"));
    process_->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(process_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(paymentMode_, &QComboBox::currentIndexChanged, this, [this, form] {
        const bool deduction = paymentMode_->currentData().toString() == QLatin1String("D");
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(days_)))
            label->setText(deduction ? QStringLiteral("No of Days Annual Leave Deduction")
                                     : QStringLiteral("No of Days Annual Leave Encashment"));
        encashMethod_->setEnabled(!deduction);
    });
    connect(payMode_, &QComboBox::currentIndexChanged, this, [this, form] {
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(payAmount_)))
            label->setText(payMode_->currentData().toString() == QLatin1String("F") ? QStringLiteral("Fix Amount")
                                                                                   : QStringLiteral("Percentage"));
    });
    connect(process_, &QPushButton::clicked, this, &TFormInit_LV::BitBtn1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

SupplementaryChoices TFormInit_LV::choices() const
{
    SupplementaryChoices c;
    c.kind = kind_;
    c.prorate = prorate_->isChecked();
    c.claimPayPeriod = claimPayPeriod_->currentData().toString();
    c.encashBy = encashBy_->currentData().toString();
    c.cutOffPeriod = cutOff_->currentData().toString();
    c.paymentMode = paymentMode_->currentData().toString();
    c.servicePointChoice = servicePoint_->currentData().toString();
    c.festivalPayPeriod = festivalPayPeriod_->currentData().toString();
    c.rounding = rounding_->currentData().toString().toInt();
    c.reportOrder = reportOrder_->currentData().toString().toInt();
    c.processOption = processOption_->currentData().toString();
    c.contributeFunds = funds_->currentData().toString() == QLatin1String("T");
    return c;
}

SupplementaryParameters TFormInit_LV::parameters() const
{
    SupplementaryParameters p = loaded_;
    const auto data = [](QComboBox* c, const QString& kept) {
        return c->currentIndex() < 0 ? kept : c->currentData().toString();
    };
    p.dayEncash = days_->text().trimmed();
    p.annualCode = annualCode_->text().trimmed();
    p.encashMethod = data(encashMethod_, p.encashMethod);
    p.advanceCode = advanceCode_->text().trimmed();
    p.deductionCode = deductionCode_->text().trimmed();
    p.festival = data(festival_, p.festival);
    p.payMode = data(payMode_, p.payMode);
    p.payAmount = Money::parse(payAmount_->text()).value_or(Money());
    p.repayMonths = data(repay_, p.repayMonths);
    p.baseType = data(baseType_, p.baseType);
    p.cycle = data(deductionCycle_, p.cycle);
    p.vizCode = vizCode_->text().trimmed();
    p.vizMonth = data(vizMonth_, p.vizMonth);
    p.serviceAwardCode = svsCode_->text().trimmed();
    p.cfCode = cfCode_->text().trimmed();
    p.cfAmount = Money::parse(cfAmount_->text()).value_or(Money());
    return p;
}

QList<ServiceAwardRule> TFormInit_LV::serviceAwardRules() const
{
    QList<ServiceAwardRule> rules;
    for (int i = 0; i < awards_->rowCount(); ++i) {
        const QTableWidgetItem* desc = awards_->item(i, 0);
        const QTableWidgetItem* enabled = awards_->item(i, 1);
        const QTableWidgetItem* years = awards_->item(i, 2);
        const QString text = desc ? desc->text().trimmed() : QString();
        const QString value = years ? years->text().trimmed() : QString();
        if (text.isEmpty() && value.isEmpty())
            continue;
        ServiceAwardRule r;
        r.code = desc ? desc->data(Qt::UserRole).toString() : QString();
        r.description = text;
        r.enabled = enabled && enabled->checkState() == Qt::Checked;
        bool ok = true;
        r.years = value.isEmpty() ? 0 : value.toDouble(&ok);
        if (!ok)
            throw InputError(QStringLiteral("'") + value + QStringLiteral("' is not a valid number of years."));
        rules.append(r);
    }
    return rules;
}

void TFormInit_LV::BitBtn1Click()
{
    const SupplementaryChoices c = choices();
    const SupplementaryParameters p = parameters();
    const bool ran = ui::runAction(ctx_.prompt, [&] {
        // The grid's edits are stored before the run reads the milestones.
        if (kind_ == QLatin1String("SVS"))
            SaveServiceAwardRules(ctx_.session.database(), serviceAwardRules());
        RunStart r = runStart();
        lastResult_ = RunSupplementary(r, c, p);
    });
    endRun();
    if (ran && SupplementaryKindHasReport(kind_)) {
        ui::runAction(ctx_.prompt, [&] {
            const RunLogon s = RunLogonOf(ctx_.session);
            if (kind_ == QLatin1String("ENC"))
                showPrepared(LeaveEncashmentReport(s, c, p));
            else if (kind_ == QLatin1String("ADV"))
                showPrepared(FestivalAdvanceListing(s, c, p));
            else
                showPrepared(LongServiceAwardReport(s));
        });
    }
    accept();
}

} // namespace velto::payrun
