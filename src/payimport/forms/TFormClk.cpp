#include "payimport/forms/TFormClk.h"

#include "common/session/session.h"
#include "payrun/forms/TFormInit.h"
#include "payimport/time_clock_import.h"
#include "platform/ui/boundary.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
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

struct ClockPeriodItem {
    const char* text;
    const char* runCode;
};
const ClockPeriodItem kClockPeriodItems[] = {{"Mid Month", "M"}, {"End Month", "E"}, {"Special Month", "S"}, {"Bonus", "B"}};

} // namespace

TFormClk::TFormClk(PayRunFormContext ctx, QWidget* parent)
    : QDialog(parent)
    , ctx_(std::move(ctx))
{
    setObjectName(QStringLiteral("FormClk"));
    setWindowTitle(QStringLiteral("Time Clock Interface"));

    editFile_ = new QLineEdit(this);
    editFile_->setObjectName(QStringLiteral("Editfile"));
    browse_ = new QToolButton(this);
    browse_->setObjectName(QStringLiteral("SpeedButton1"));
    browse_->setText(QStringLiteral("..."));
    radioGroup1_ = new QGroupBox(QStringLiteral("Pay Period"), this);
    radioGroup1_->setObjectName(QStringLiteral("RadioGroup1"));
    periods_ = new QButtonGroup(this);
    auto* periodLayout = new QGridLayout(radioGroup1_);
    int id = 0;
    for (const ClockPeriodItem& item : kClockPeriodItems) {
        auto* b = new QRadioButton(QLatin1String(item.text), radioGroup1_);
        b->setObjectName(QStringLiteral("RadioGroup1_%1").arg(id));
        periods_->addButton(b, id);
        periodLayout->addWidget(b, id % 5, id / 5);
        ++id;
    }
    process_ = new QPushButton(QStringLiteral("Process"), this);
    process_->setObjectName(QStringLiteral("BitBtn2"));
    process_->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Filename"), this));
    fileRow->addWidget(editFile_, 1);
    fileRow->addWidget(browse_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(process_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(radioGroup1_);
    layout->addLayout(buttons);

    connect(browse_, &QToolButton::clicked, this, &TFormClk::SpeedButton1Click);
    connect(process_, &QPushButton::clicked, this, &TFormClk::BitBtn2Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormClk::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormClk::FormShow()
{
    auto* periodLayout = static_cast<QGridLayout*>(radioGroup1_->layout());
    for (int week = 1; week <= 5; ++week) {
        const int id = periods_->buttons().size();
        auto* b = new QRadioButton(QStringLiteral("Week%1").arg(week), radioGroup1_);
        b->setObjectName(QStringLiteral("RadioGroup1_%1").arg(id));
        periods_->addButton(b, id);
        periodLayout->addWidget(b, id % 5, id / 5);
    }
    common::Session& s = ctx_.session;
    ui::runAction(ctx_.prompt, [&] { editFile_->setText(StoredTimeClockFileName(s.database())); });
    periods_->button(s.EditCycle == QLatin1String("M") ? 0 : 1)->setChecked(true);
}

void TFormClk::SpeedButton1Click()
{
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QFileInfo(editFile_->text()).absolutePath(),
                                                        QStringLiteral("*.TXT (*.TXT);;*.* (*)"));
    if (!chosen.isEmpty())
        editFile_->setText(chosen);
}

QString TFormClk::selectedRunCode() const
{
    const int id = periods_->checkedId();
    if (id < 0)
        return QString();
    if (id < 4)
        return QLatin1String(kClockPeriodItems[id].runCode);
    return QString::number(id - 3);
}

void TFormClk::BitBtn2Click()
{
    common::Session& s = ctx_.session;
    const QString fileName = editFile_->text();
    lastRunLines_.clear();
    ui::runAction(ctx_.prompt, [&] {
        TFormPrdInit run(ctx_, this);
        run.ProcessPeriod = s.EditPeriod;
        run.ProcessCycle = selectedRunCode();
        run.ProcessKind = TimeClockKindOf(s.customer);
        run.TimeClockFileName = fileName;
        run.runLogModal = runLogModal;
        run.BitBtn1Click();
        if (run.runWindow())
            lastRunLines_ = run.runWindow()->lines();
    });
    // The name typed is kept whatever became of the run.
    ui::runAction(ctx_.prompt, [&] { StoreTimeClockFileName(s.database(), fileName); });
    accept();
}

} // namespace velto::payrun
