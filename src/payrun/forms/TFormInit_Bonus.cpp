#include "payrun/forms/TFormInit_Bonus.h"

#include "payengine/customer_variants.h"

#include "common/session/session.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payrun/bonus_form_rows.h"
#include "payrun/pay_run_start.h"
#include "payrun/run_form_support.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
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
    if (Variants::of(s.customer).bonusByAppraisalOnly) {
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
    // Leave that keeps an employee from the bonus from a number of days on.
    auto* exclusion = new QGroupBox(QStringLiteral("Leave  Exclusion "), param);
    exclusion->setObjectName(QStringLiteral("grpLeaveExclusion"));
    leaveExclusion_ = exclusion;
    auto* exclusionForm = new QGridLayout(exclusion);
    const char* const leaveNames[5] = {"Exclude NPL", "Exclude Sick Leave", "Exclude Annual leave", "Exclude Absent leave",
                                       "Exclude Hospitalisation leave"};
    for (int i = 0; i < 5; ++i) {
        excludeLeave_[i] = new QCheckBox(QString::fromLatin1(leaveNames[i]), exclusion);
        excludeLeave_[i]->setObjectName(QStringLiteral("chkExclude%1").arg(i + 1));
        excludeDays_[i] = bonusSpin(exclusion, QStringLiteral("edtExcludeDays%1").arg(i + 1).toLatin1().constData(), 0, 99);
        exclusionForm->addWidget(excludeLeave_[i], i, 0);
        exclusionForm->addWidget(excludeDays_[i], i, 1);
    }
    form->addRow(exclusion);
    form->addRow(excludeUnconfirmed_);
    form->addRow(hiredAfter_, hiredAfterDate_);
    form->addRow(resignedAfter_, resignedAfterDate_);

    pages_->addTab(factorPage(QStringLiteral("1"), QStringLiteral("Category")), QStringLiteral("Group "));
    pages_->addTab(factorPage(QStringLiteral("2"), QStringLiteral("Emp No")), QStringLiteral("Individual"));
    pages_->addTab(factorPage(QStringLiteral("3"), QStringLiteral("Emp No")), QStringLiteral("Update Bonus Factor"));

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
    connect(calc_, &QComboBox::currentIndexChanged, this, [this] {
        cutOff_->setVisible(calc_->currentData().toInt() == 1);
        // No calculation method, no leave exclusion.
        leaveExclusion_->setVisible(calc_->currentData().toInt() != 4);
    });
    connect(method_, &QComboBox::currentIndexChanged, this, [this] {
        const int v = method_->currentData().toInt();
        payGroupPeriod_->setVisible(v == 2);
        month2_->setVisible(v == 3);
        year2_->setVisible(v == 3);
    });
    // The run buttons belong to the parameter page.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        trial_->setVisible(index == 0);
        process_->setVisible(index == 0);
        clear_->setVisible(index == 0 && ctx_.mayClear);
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

QWidget* TFormInit_Bonus::factorPage(const QString& type, const QString& title)
{
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("TabFactor") + type);
    auto* grid = new QTableWidget(page);
    grid->setObjectName(QStringLiteral("gridFactor") + type);
    const QStringList columns = type == QLatin1String("3")
                                    ? QStringList{title, QStringLiteral("Employee"), QStringLiteral("Bonus Factor")}
                                    : QStringList{title, type == QLatin1String("1") ? QStringLiteral("Description")
                                                                                   : QStringLiteral("Employee"),
                                                  QStringLiteral("Hours/Days Worked"), QStringLiteral("Bonus Factor"),
                                                  QStringLiteral("Fix amount"), QStringLiteral("Variable Bonus1"),
                                                  QStringLiteral("Variable Bonus2")};
    grid->setColumnCount(int(columns.size()));
    grid->setHorizontalHeaderLabels(columns);
    grids_[type.toInt() - 1] = grid;
    auto* generate = new QPushButton(QStringLiteral("Generate Record"), page);
    generate->setObjectName(QStringLiteral("btnGenerate") + type);
    auto* clear = new QPushButton(QStringLiteral("Clear Record"), page);
    clear->setObjectName(QStringLiteral("btnClear") + type);
    auto* buttons = new QHBoxLayout;
    if (type == QLatin1String("2")) {
        retrieveFactor_ = new QCheckBox(QStringLiteral("Retrieve Bonus factor from Update employee ?  "), page);
        retrieveFactor_->setObjectName(QStringLiteral("chkRetrieveFactor"));
        updateFactor_ = new QCheckBox(QStringLiteral("Update Bonus factor to Update Employee?"), page);
        updateFactor_->setObjectName(QStringLiteral("chkUpdateFactor"));
        buttons->addWidget(retrieveFactor_);
        buttons->addWidget(updateFactor_);
    }
    buttons->addStretch();
    buttons->addWidget(generate);
    buttons->addWidget(clear);
    auto* l = new QVBoxLayout(page);
    l->addWidget(grid);
    l->addLayout(buttons);
    connect(generate, &QPushButton::clicked, this, [this, type] { GenerateRecords(type); });
    connect(clear, &QPushButton::clicked, this, [this, type] { ClearRecords(type); });
    connect(grid, &QTableWidget::cellChanged, this, [this, type](int row, int column) { factorEdited(type, row, column); });
    grid->setProperty("factorType", type);
    grid->installEventFilter(this);
    fillFactorGrid(type);
    return page;
}

QTableWidget* TFormInit_Bonus::factorGrid(const QString& type) const
{
    return grids_[qBound(1, type.toInt(), 3) - 1];
}

void TFormInit_Bonus::fillFactorGrid(const QString& type)
{
    QTableWidget* grid = factorGrid(type);
    QList<BonusFactorRow> rows;
    ui::runAction(ctx_.prompt, [&] { rows = ReadBonusFactorRows(ctx_.session.database(), ctx_.session.UserId, type); });
    filling_ = true;
    grid->setRowCount(int(rows.size()));
    // Items are kept and their texts set: a refill runs inside an item's own
    // change signal.
    const auto cell = [grid](int r, int c, const QString& text, bool editable) {
        if (QTableWidgetItem* existing = grid->item(r, c)) {
            existing->setText(text);
            return;
        }
        auto* item = new QTableWidgetItem(text);
        if (!editable)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid->setItem(r, c, item);
    };
    for (int r = 0; r < rows.size(); ++r) {
        const BonusFactorRow& b = rows.at(r);
        const bool group = type == QLatin1String("1");
        cell(r, 0, group ? b.category : b.empNo, false);
        cell(r, 1, b.empName, false);
        if (type == QLatin1String("3")) {
            cell(r, 2, b.factor.toString(4), true);
            continue;
        }
        cell(r, 2, b.hourly.toString(2), true);
        cell(r, 3, b.factor.toString(4), true);
        cell(r, 4, b.fixAmount.toString(2), true);
        cell(r, 5, b.var1.toString(2), true);
        cell(r, 6, b.var2.toString(2), true);
    }
    filling_ = false;
}

void TFormInit_Bonus::factorEdited(const QString& type, int row, int column)
{
    if (filling_)
        return;
    QTableWidget* grid = factorGrid(type);
    const auto amount = [grid, row](int c) {
        const QTableWidgetItem* item = grid->item(row, c);
        return item ? Money::parse(item->text()).value_or(Money()) : Money();
    };
    BonusFactorRow b;
    const QString key = grid->item(row, 0) ? grid->item(row, 0)->text() : QString();
    if (type == QLatin1String("1"))
        b.category = key;
    else
        b.empNo = key;
    if (type == QLatin1String("3")) {
        b.factor = amount(2);
    } else {
        b.hourly = amount(2);
        b.factor = amount(3);
        b.fixAmount = amount(4);
        b.var1 = amount(5);
        b.var2 = amount(6);
    }
    const bool updateStanding = updateFactor_ && updateFactor_->isChecked();
    ui::runAction(ctx_.prompt, [&] {
        SaveBonusFactorRow(ctx_.session.database(), ctx_.session.UserId, type, b, updateStanding);
    });
    // A refused change shows the stored values again.
    fillFactorGrid(type);
    Q_UNUSED(column);
}

bool TFormInit_Bonus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        const QString type = watched->property("factorType").toString();
        if (!type.isEmpty()) {
            DeleteFactorRow(type);
            return true;
        }
    }
    return RunFormBase::eventFilter(watched, event);
}

void TFormInit_Bonus::DeleteFactorRow(const QString& type)
{
    QTableWidget* grid = factorGrid(type);
    const QTableWidgetItem* key = grid->item(grid->currentRow(), 0);
    if (!key)
        return;
    if (ctx_.prompt.ask(QStringLiteral("Are you sure to delete this record ?"), {ui::Button::Yes, ui::Button::No},
                        ui::Button::No, ui::Icon::Warning)
        != ui::Button::Yes)
        return;
    const QString keyText = key->text();
    ui::runAction(ctx_.prompt,
                  [&] { DeleteBonusFactorRow(ctx_.session.database(), ctx_.session.UserId, type, keyText); });
    fillFactorGrid(type);
}

void TFormInit_Bonus::GenerateRecords(const QString& type)
{
    common::Session& s = ctx_.session;
    const QString groupBy = groupBy_->currentData().toString();
    const bool retrieve = retrieveFactor_ && retrieveFactor_->isChecked();
    ui::runAction(ctx_.prompt, [&] {
        if (type == QLatin1String("1"))
            GenerateGroupFactorRows(s.database(), s.UserId, groupBy);
        else
            GenerateEmployeeFactorRows(s.database(), s.UserId, type, SelectFormEmployees(RunLogonOf(s)), retrieve);
    });
    fillFactorGrid(type);
}

void TFormInit_Bonus::ClearRecords(const QString& type)
{
    ui::runAction(ctx_.prompt, [&] { ClearBonusFactorRows(ctx_.session.database(), ctx_.session.UserId, type); });
    fillFactorGrid(type);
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
    const bool excluded[5] = {c.excludeNpl, c.excludeSick, c.excludeAnnual, c.excludeAbsent, c.excludeHosp};
    const int days[5] = {c.excludeNplDays, c.excludeSickDays, c.excludeAnnualDays, c.excludeAbsentDays, c.excludeHospDays};
    for (int i = 0; i < 5; ++i) {
        excludeLeave_[i]->setChecked(excluded[i]);
        excludeDays_[i]->setValue(days[i]);
    }
    leaveExclusion_->setVisible(c.bonusCalcMth != 4);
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
    bool* excluded[5] = {&c.excludeNpl, &c.excludeSick, &c.excludeAnnual, &c.excludeAbsent, &c.excludeHosp};
    int* days[5] = {&c.excludeNplDays, &c.excludeSickDays, &c.excludeAnnualDays, &c.excludeAbsentDays, &c.excludeHospDays};
    for (int i = 0; i < 5; ++i) {
        *excluded[i] = excludeLeave_[i]->isChecked();
        *days[i] = excludeDays_[i]->value();
    }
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
        ui::runAction(ctx_.prompt, [&] { showPrepared(BonusReport(RunLogonOf(s), c)); });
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
