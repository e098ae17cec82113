#include "payimport/forms/TFormInit_speTorvo.h"

#include "common/session/session.h"
#include "payimport/forms/TFormConfirm.h"
#include "payrun/forms/TFormInit.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "platform/db/database.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {

struct ImportPeriodItem {
    const char* text;
    const char* runCode;
};
const ImportPeriodItem kImportPeriodItems[] = {{"Mid Month", "M"}, {"End Month", "E"}, {"Bonus", "B"}, {"Special", "S"}};

} // namespace

TFormInit_speTorvo::TFormInit_speTorvo(ImportFormContext ctx, QWidget* parent)
    : QDialog(parent)
    , ctx_(std::move(ctx))
{
    setObjectName(QStringLiteral("FormInit_speTorvo"));
    setWindowTitle(QStringLiteral("Process Special Run"));
    confirm_ = new TFormConfirm(this);

    editFile_ = new QLineEdit(QStringLiteral("C:\\Brevanix\\LV8\\BONUS.CSV"), this);
    editFile_->setObjectName(QStringLiteral("EditFile"));
    browse_ = new QToolButton(this);
    browse_->setObjectName(QStringLiteral("SpeedButton1"));
    browse_->setText(QStringLiteral("..."));
    code_ = new QComboBox(this);
    code_->setObjectName(QStringLiteral("ComboCode"));
    code_->setEditable(true);

    periodGroup_ = new QGroupBox(QStringLiteral("Pay Period"), this);
    periodGroup_->setObjectName(QStringLiteral("RadioGroup1"));
    periods_ = new QButtonGroup(this);
    auto* periodLayout = new QGridLayout(periodGroup_);
    QStringList texts;
    for (const ImportPeriodItem& item : kImportPeriodItems)
        texts << QLatin1String(item.text);
    for (int week = 1; week <= 5; ++week)
        texts << QStringLiteral("Week%1").arg(week);
    for (int id = 0; id < texts.size(); ++id) {
        auto* b = new QRadioButton(texts.at(id), periodGroup_);
        b->setObjectName(QStringLiteral("RadioGroup1_%1").arg(id));
        periods_->addButton(b, id);
        periodLayout->addWidget(b, id % 5, id / 5);
    }

    fundGroup_ = new QGroupBox(QStringLiteral("Contribute Community Funds ?"), this);
    fundGroup_->setObjectName(QStringLiteral("RadioGroup2"));
    funds_ = new QButtonGroup(this);
    auto* fundLayout = new QHBoxLayout(fundGroup_);
    for (int id = 0; id < 2; ++id) {
        auto* b = new QRadioButton(id == 0 ? QStringLiteral("Yes") : QStringLiteral("No"), fundGroup_);
        b->setObjectName(QStringLiteral("RadioGroup2_%1").arg(id));
        funds_->addButton(b, id);
        fundLayout->addWidget(b);
    }
    funds_->button(0)->setChecked(true);
    excludeResigned_ = new QCheckBox(QStringLiteral("Exclude resigned employee?"), this);
    excludeResigned_->setObjectName(QStringLiteral("CheckBox1"));

    excelGroup_ = new QGroupBox(QStringLiteral("Excel Format"), this);
    excelGroup_->setObjectName(QStringLiteral("GroupBox2"));
    employeeColumn_ = new QLineEdit(QStringLiteral("A"), excelGroup_);
    employeeColumn_->setObjectName(QStringLiteral("EditEmpColumn"));
    amountColumn_ = new QLineEdit(QStringLiteral("B"), excelGroup_);
    amountColumn_->setObjectName(QStringLiteral("EditAmountColumn"));
    currencyColumn_ = new QLineEdit(QStringLiteral("C"), excelGroup_);
    currencyColumn_->setObjectName(QStringLiteral("EditCurrencyColumn"));
    auto* excelLayout = new QFormLayout(excelGroup_);
    excelLayout->addRow(QStringLiteral("Employee# Column"), employeeColumn_);
    excelLayout->addRow(QStringLiteral("Amount Column"), amountColumn_);
    excelLayout->addRow(QStringLiteral("Currency Code"), currencyColumn_);
    currencyLabel_ = excelLayout->labelForField(currencyColumn_);

    auto* process = new QPushButton(QStringLiteral("Process"), this);
    process->setObjectName(QStringLiteral("BtnProcess"));
    process->setDefault(true);
    auto* clear = new QPushButton(QStringLiteral("&Clear Record"), this);
    clear->setObjectName(QStringLiteral("BtnClear"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File Name"), this));
    fileRow->addWidget(editFile_, 1);
    fileRow->addWidget(browse_);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Code"), this));
    codeRow->addWidget(code_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(process);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(codeRow);
    layout->addWidget(periodGroup_);
    layout->addWidget(fundGroup_);
    layout->addWidget(excludeResigned_);
    layout->addWidget(excelGroup_);
    layout->addLayout(buttons);

    connect(editFile_, &QLineEdit::textChanged, this, &TFormInit_speTorvo::updateChoices);
    connect(periods_, &QButtonGroup::idToggled, this, &TFormInit_speTorvo::updateChoices);
    connect(browse_, &QToolButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(
            this, QString(), QFileInfo(editFile_->text()).absolutePath(),
            QStringLiteral("All files (*);;*.CSV (*.CSV *.csv);;*.XLS (*.XLS *.xls);;*.XLSX (*.XLSX *.xlsx)"));
        if (!chosen.isEmpty())
            editFile_->setText(chosen);
    });
    connect(process, &QPushButton::clicked, this, &TFormInit_speTorvo::ProcessClick);
    connect(clear, &QPushButton::clicked, this, &TFormInit_speTorvo::ClearClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    updateChoices();
}

TFormInit_speTorvo::~TFormInit_speTorvo() = default;

void TFormInit_speTorvo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormInit_speTorvo::FormShow()
{
    common::Session& s = ctx_.session;
    setWindowTitle(QStringLiteral("Process Special Run") + QStringLiteral(" for Period ") + s.EditPeriod);
    periods_->button(s.EditCycle == QLatin1String("M") ? 0 : 1)->setChecked(true);
    ui::runAction(ctx_.prompt, [&] {
        db::Database& db = s.database();
        const bool withCurrency = db.columnExists(QStringLiteral("P_DTRXAW"), QStringLiteral("CURR_CODE"));
        currencyColumn_->setVisible(withCurrency);
        if (currencyLabel_)
            currencyLabel_->setVisible(withCurrency);
        code_->clear();
        code_->addItems(ImportAllowanceCodes(db, s.PeriodYear));
    });
    updateChoices();
}

void TFormInit_speTorvo::updateChoices()
{
    const QString name = editFile_->text().toUpper();
    excelGroup_->setVisible(name.contains(QLatin1String(".XLSX")) || name.contains(QLatin1String(".XLS")));
    fundGroup_->setVisible(periods_->checkedId() == 2);
}

ImportOptions TFormInit_speTorvo::options() const
{
    ImportOptions o;
    o.fileName = editFile_->text();
    o.code = code_->currentText().trimmed();
    const int id = periods_->checkedId();
    o.runCode = id < 0 ? QString() : id < 4 ? QLatin1String(kImportPeriodItems[id].runCode) : QString::number(id - 3);
    o.contributeFunds = funds_->checkedId() != 1;
    o.excludeResigned = excludeResigned_->isChecked();
    o.employeeColumn = employeeColumn_->text();
    o.amountColumn = amountColumn_->text();
    o.currencyColumn = currencyColumn_->text();
    o.showSteps = ctx_.maintenanceUser;
    return o;
}

ui::Progress& TFormInit_speTorvo::progress()
{
    if (ctx_.progress)
        return *ctx_.progress;
    if (!ownProgress_)
        ownProgress_ = std::make_unique<ui::DialogProgress>(this);
    return *ownProgress_;
}

void TFormInit_speTorvo::ProcessClick()
{
    const ImportOptions o = options();
    confirm_->prepare(ImportCycleText(o.runCode));
    confirm_->hideNote();
    const bool confirmed = ctx_.confirm ? ctx_.confirm(*confirm_) : confirm_->exec() == QDialog::Accepted;
    if (!confirmed)
        return;
    bool stayOpen = false;
    ui::runAction(ctx_.prompt, [&] {
        AllowanceImport import(RunLogonOf(ctx_.session), ctx_.prompt, progress(), ctx_.steps);
        const ImportResult r = import.Process(o);
        if (!r.started) {
            stayOpen = true;
            return;
        }
        ctx_.prompt.info(QStringLiteral("Total Records processed : ") + QString::number(r.committed));
    });
    if (!stayOpen)
        accept();
}

void TFormInit_speTorvo::ClearClick()
{
    const ImportOptions o = options();
    bool stayOpen = false;
    ui::runAction(ctx_.prompt, [&] {
        if (!ctx_.clearing)
            throw Error(QStringLiteral("The clear is not available."));
        if (!runWindow_)
            runWindow_ = new TFormInit(this);
        AllowanceImport import(RunLogonOf(ctx_.session), ctx_.prompt, progress(), ctx_.steps);
        runWindow_->clear();
        const AllowanceImport::ClearOutcome outcome = import.Clear(o, *ctx_.clearing, *runWindow_);
        stayOpen = outcome == AllowanceImport::ClearOutcome::InvalidCode;
        if (outcome == AllowanceImport::ClearOutcome::Cleared && runLogModal)
            runWindow_->exec();
    });
    if (!stayOpen)
        accept();
}

} // namespace velto::payrun
