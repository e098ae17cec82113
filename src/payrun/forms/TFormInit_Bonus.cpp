#include "payrun/forms/TFormInit_Bonus.h"

#include "common/session/session.h"
#include "payrun/pay_run_start.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {

QComboBox* bonusCombo(QWidget* parent, const char* name, const QList<QPair<QString, int>>& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (const auto& [text, value] : items)
        c->addItem(text, value);
    return c;
}

void bonusSelect(QComboBox* c, int value)
{
    const int i = c->findData(value);
    if (i >= 0)
        c->setCurrentIndex(i);
}

QSpinBox* bonusSpin(QWidget* parent, const char* name, int lo, int hi)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    return s;
}

} // namespace

TFormInit_Bonus::TFormInit_Bonus(RunFormContext ctx, QWidget* parent)
    : RunFormBase(std::move(ctx), parent)
{
    common::Session& s = ctx_.session;
    setObjectName(QStringLiteral("FormInit_Bonus"));
    setWindowTitle(QStringLiteral("Bonus Run") + QStringLiteral(" for Period ") + s.EditPeriod);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* param = new QWidget(pages_);
    param->setObjectName(QStringLiteral("TabSheet1"));
    pages_->addTab(param, QStringLiteral("Bonus Parameter"));

    code_ = new QLineEdit(param);
    code_->setObjectName(QStringLiteral("CODE"));
    QList<QPair<QString, int>> bases;
    for (int i = 1; i <= 15; ++i)
        bases.append({BonusBasisText(i), i});
    basis_ = bonusCombo(param, "BONUS_PAYMENT", bases);
    method_ = bonusCombo(param, "CLDR_PRD_MTH", {{BonusMethodText(1), 1}, {BonusMethodText(2), 2}, {BonusMethodText(3), 3}});
    calc_ = bonusCombo(param, "BONUS_CALC_MTH",
                       {{BonusCalcText(1), 1}, {BonusCalcText(2), 2}, {BonusCalcText(3), 3}, {BonusCalcText(5), 5},
                        {BonusCalcText(4), 4}});
    period_ = bonusCombo(param, "BONUS_PERIOD", {{QStringLiteral("Mid-month Period"), 1},
                                                 {QStringLiteral("End-month Period"), 2},
                                                 {QStringLiteral("separately"), 3}});
    npup_ = bonusCombo(param, "NPUP", {{BonusAddOnText(1), 1}, {BonusAddOnText(2), 2}, {BonusAddOnText(3), 3}});
    QList<QPair<QString, int>> cutOffs;
    for (int d = 0; d <= 31; ++d)
        if (d != 13)
            cutOffs.append({QString::number(d), d});
    for (int v : {90, 99, 100, 50})
        cutOffs.append({BonusCutOffText(v), v});
    cutOff_ = bonusCombo(param, "cboCutOff", cutOffs);
    QList<QPair<QString, int>> orders;
    for (int p = 0; p <= 9; ++p)
        orders.append({BonusOrderText(p), p});
    order_ = bonusCombo(param, "cboReportOrder", orders);
    funds_ = bonusCombo(param, "cboFunds", {{QStringLiteral("Yes"), 1}, {QStringLiteral("No"), 0}});
    rounding_ = bonusCombo(param, "ROUNDING",
                           {{QStringLiteral("None"), 1},
                            {QStringLiteral("Round up to Nearest Dollar"), 2},
                            {QStringLiteral("Round down to Nearest Dollar"), 3},
                            {QStringLiteral("> 50cts=One dollar or 50cts=50cts or  < 50cts := 0"), 4},
                            {QStringLiteral("> 50cts=One dollar or <= 50cts=50cts or  0 = 0"), 5}});
    groupBy_ = new QComboBox(param);
    groupBy_->setObjectName(QStringLiteral("cboGroupBy"));
    groupBy_->addItem(QStringLiteral("Category Code"), QStringLiteral("CAT"));
    groupBy_->addItem(QStringLiteral("Appraisal Code"), QStringLiteral("OVL"));
    groupBy_->addItem(QStringLiteral("Job Grade Code"), QStringLiteral("JOB"));
    groupBy_->addItem(QStringLiteral("Classification Code"), QStringLiteral("CLS"));
    if (s.customer.id1Is(QStringLiteral("ZOLBRAK"))) {
        groupBy_->setCurrentIndex(1);
        groupBy_->setEnabled(false);
    }
    factor_ = new QLineEdit(param);
    factor_->setObjectName(QStringLiteral("FACTOR"));
    amount_ = new QLineEdit(param);
    amount_->setObjectName(QStringLiteral("BONUS_AMT"));
    year_ = bonusSpin(param, "YEAR", 1900, 2999);
    month_ = bonusSpin(param, "MONTH", 1, 12);
    year2_ = bonusSpin(param, "YEAR2", 1900, 2999);
    month2_ = bonusSpin(param, "MONTH2", 1, 12);
    payGroupPeriod_ = new QLineEdit(s.EditPeriod, param);
    payGroupPeriod_->setObjectName(QStringLiteral("PayGroupPeriod"));
    excludeUnconfirmed_ = new QCheckBox(QStringLiteral("Exclude unconfirmed staff ? "), param);
    excludeUnconfirmed_->setObjectName(QStringLiteral("chkUnconfirmed"));
    excludeUnconfirmed_->setChecked(true);
    hiredAfter_ = new QCheckBox(QStringLiteral("Exclude Employee Hired after "), param);
    hiredAfter_->setObjectName(QStringLiteral("chkHiredAfter"));
    hiredAfterDate_ = new QDateEdit(QDate::currentDate(), param);
    hiredAfterDate_->setObjectName(QStringLiteral("HIRED_BEFORE"));
    resignedAfter_ = new QCheckBox(QStringLiteral("Exclude Employee Resigned After"), param);
    resignedAfter_->setObjectName(QStringLiteral("chkResignedAfter"));
    resignedAfterDate_ = new QDateEdit(QDate::currentDate(), param);
    resignedAfterDate_->setObjectName(QStringLiteral("TERMINATE_AFTER"));

    auto* form = new QFormLayout(param);
    form->addRow(QStringLiteral("Bonus Code"), code_);
    form->addRow(QStringLiteral("Bonus Payment by "), basis_);
    form->addRow(QStringLiteral("Amount"), amount_);
    form->addRow(QStringLiteral("Bonus Factor"), factor_);
    form->addRow(QStringLiteral("Bonus Method  "), method_);
    auto* window = new QHBoxLayout;
    for (QSpinBox* w : {month_, year_, month2_, year2_})
        window->addWidget(w);
    form->addRow(QStringLiteral("Cut Off Bonus (Mth/Period)  "), window);
    form->addRow(QStringLiteral("Pay Group Period"), payGroupPeriod_);
    form->addRow(QStringLiteral("Bonus Calculation by "), calc_);
    form->addRow(QStringLiteral("Service Month Cut Off Day"), cutOff_);
    form->addRow(QStringLiteral("Which Period to Pay Bonus"), period_);
    form->addRow(QStringLiteral("Include NPVP or Service Point paid on"), npup_);
    form->addRow(QStringLiteral("Rounding Formula"), rounding_);
    form->addRow(QStringLiteral("Contribute Community Funds ?"), funds_);
    form->addRow(QStringLiteral("Report Order by"), order_);
    form->addRow(QStringLiteral("Group by"), groupBy_);
    form->addRow(excludeUnconfirmed_);
    form->addRow(hiredAfter_, hiredAfterDate_);
    form->addRow(resignedAfter_, resignedAfterDate_);

    clear_ = new QPushButton(QStringLiteral("&Clear Record"), this);
    clear_->setObjectName(QStringLiteral("BitBtnClear"));
    trial_ = new QPushButton(QStringLiteral("&Trial Run"), this);
    trial_->setObjectName(QStringLiteral("BitBtnTrial"));
    process_ = new QPushButton(QStringLiteral("&Process"), this);
    process_->setObjectName(QStringLiteral("BitBtn1"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addStretch();
    buttons->addWidget(trial_);
    buttons->addWidget(process_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(new QLabel(QStringLiteral("<F4>-Delete  code  <Insert> - Add Code "), this));
    layout->addLayout(buttons);
    clear_->setVisible(ctx_.mayClear);

    // The amount counts only for the bases that pay an amount.
    connect(basis_, &QComboBox::currentIndexChanged, this, [this] {
        const int v = basis_->currentData().toInt();
        amount_->setEnabled(v == 4 || v == 15);
    });
    connect(calc_, &QComboBox::currentIndexChanged, this,
            [this] { cutOff_->setVisible(calc_->currentData().toInt() == 1); });
    connect(method_, &QComboBox::currentIndexChanged, this, [this] {
        const int v = method_->currentData().toInt();
        payGroupPeriod_->setVisible(v == 2);
        month2_->setVisible(v == 3);
        year2_->setVisible(v == 3);
    });
    connect(trial_, &QPushButton::clicked, this, [this] { BitBtn1Click(true); });
    connect(process_, &QPushButton::clicked, this, [this] { BitBtn1Click(false); });
    connect(clear_, &QPushButton::clicked, this, &TFormInit_Bonus::BitBtnClearClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    ui::runAction(ctx_.prompt, [&] { loaded_ = ReadBonusChoices(s.database(), s.EditPeriod); });
    if (loaded_.code.isEmpty())
        loaded_.code = QStringLiteral("BONUS");
    setChoices(loaded_);
    // A period with an end-of-month run pays the community funds with it.
    bool endMonth = false;
    ui::runAction(ctx_.prompt, [&] { endMonth = HasEndMonthCycle(s.database(), s.EditPeriod); });
    funds_->setEnabled(!endMonth);
}

void TFormInit_Bonus::setChoices(const BonusRunChoices& c)
{
    code_->setText(c.code);
    bonusSelect(basis_, c.bonusPayment);
    bonusSelect(method_, c.cldrPrdMth);
    bonusSelect(calc_, c.bonusCalcMth);
    bonusSelect(period_, c.bonusPeriod);
    bonusSelect(npup_, c.npup);
    bonusSelect(cutOff_, c.cutOff);
    bonusSelect(order_, c.reportOrder);
    bonusSelect(funds_, c.contributeFunds ? 1 : 0);
    bonusSelect(rounding_, c.rounding);
    factor_->setText(c.factor.toString(4));
    amount_->setText(c.bonusAmount.toString(2));
    year_->setValue(c.year);
    month_->setValue(c.month);
    year2_->setValue(c.year2);
    month2_->setValue(c.month2);
    hiredAfter_->setChecked(c.hiredBefore.has_value());
    if (c.hiredBefore)
        hiredAfterDate_->setDate(*c.hiredBefore);
    resignedAfter_->setChecked(c.terminateAfter.has_value());
    if (c.terminateAfter)
        resignedAfterDate_->setDate(*c.terminateAfter);
    excludeUnconfirmed_->setChecked(c.excludeUnconfirmed);
    const int amountBasis = basis_->currentData().toInt();
    amount_->setEnabled(amountBasis == 4 || amountBasis == 15);
}

BonusRunChoices TFormInit_Bonus::choices() const
{
    BonusRunChoices c = loaded_;
    c.code = code_->text().trimmed();
    c.bonusPayment = basis_->currentData().toInt();
    c.cldrPrdMth = method_->currentData().toInt();
    c.bonusCalcMth = calc_->currentData().toInt();
    c.bonusPeriod = period_->currentIndex() < 0 ? 0 : period_->currentData().toInt();
    c.npup = npup_->currentData().toInt();
    c.cutOff = cutOff_->currentData().toInt();
    c.reportOrder = order_->currentData().toInt();
    c.contributeFunds = funds_->currentData().toInt() == 1;
    c.rounding = rounding_->currentData().toInt();
    c.groupBy = groupBy_->currentData().toString();
    c.factor = Money::parse(factor_->text()).value_or(Money());
    c.bonusAmount = Money::parse(amount_->text()).value_or(Money());
    c.year = year_->value();
    c.month = month_->value();
    c.year2 = year2_->value();
    c.month2 = month2_->value();
    c.payGroupPeriod = payGroupPeriod_->text().trimmed();
    c.excludeUnconfirmed = excludeUnconfirmed_->isChecked();
    c.hiredBefore = hiredAfter_->isChecked() ? std::optional<QDate>(hiredAfterDate_->date()) : std::nullopt;
    c.terminateAfter = resignedAfter_->isChecked() ? std::optional<QDate>(resignedAfterDate_->date()) : std::nullopt;
    c.queryName = ctx_.session.QueryDescription;
    return c;
}

void TFormInit_Bonus::BitBtn1Click(bool trial)
{
    const BonusRunChoices c = choices();
    bool ran = false;
    ui::runAction(ctx_.prompt, [&] {
        RunStart r = runStart();
        lastResult_ = RunBonus(r, c, trial);
        ran = true;
    });
    endRun();
    if (ran) {
        common::Session& s = ctx_.session;
        ui::runAction(ctx_.prompt, [&] { showPrepared(BonusReport(s, c)); });
        // The rows belong to the report just shown.
        ui::runAction(ctx_.prompt, [&] { EmptyBonusRows(s.database(), s.UserId); });
    }
    accept();
}

void TFormInit_Bonus::BitBtnClearClick()
{
    const BonusRunChoices c = choices();
    common::Session& s = ctx_.session;
    const bool codeOk = ui::runActionAnswer(ctx_.prompt, [&] {
        if (!IsAllowanceCodeOfYear(s.database(), s.PeriodYear, c.code))
            throw InputError(QStringLiteral("Sorry,Invalid Code selected !"));
        return true;
    });
    if (!codeOk)
        return;
    if (ctx_.prompt.ask(QStringLiteral("Are you sure to clear Bonus Record ?"), {ui::Button::Yes, ui::Button::No},
                        ui::Button::Yes, ui::Icon::Information)
        != ui::Button::Yes) {
        reject();
        return;
    }
    QString notice;
    ui::runAction(ctx_.prompt, [&] {
        RunStart r = runStart();
        notice = ClearBonus(r, c);
    });
    endRun();
    if (!notice.isEmpty())
        ctx_.prompt.info(notice);
    accept();
}

} // namespace velto::payrun
