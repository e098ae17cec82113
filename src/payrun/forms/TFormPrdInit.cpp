#include "payrun/forms/TFormPrdInit.h"

#include "common/audit/audit.h"
#include "common/session/session.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payrun/forms/TFormInit.h"
#include "payrun/forms/run_error_listing.h"
#include "payrun/pay_run_start.h"
#include "payrun/run_workers.h"
#include "payrun/payroll_tables.h"
#include "payrun/run_error_log.h"
#include "payrun/run_form_support.h"
#include "payrun/time_clock.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"
#include "shell/logon/period_lock.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {

QLabel* heading(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

const QString kNoTimeClock = QStringLiteral("The time-clock file cannot be processed: the time-clock import is not available.");

QLabel* importantNote(QWidget* parent, const char* name)
{
    auto* l = new QLabel(QStringLiteral("IMPORTANT NOTE:"), parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    return l;
}

} // namespace

TFormPrdInit::TFormPrdInit(PayRunFormContext ctx, QWidget* parent)
    : QDialog(parent)
    , ctx_(std::move(ctx))
{
    setObjectName(QStringLiteral("FormPrdInit"));
    setWindowTitle(QStringLiteral("Period Initialize") + QStringLiteral(" for Period ") + ctx_.session.EditPeriod);

    // The notice a first run of the period confirms.
    pnlPrePInit_ = new QWidget(this);
    pnlPrePInit_->setObjectName(QStringLiteral("pnlPrePInit"));
    auto* notice = new QLabel(QStringLiteral("Please ensure all resignees are updated before processing  the payroll.\r\n"
                                             "This is to ensure that the Leave Encashment, CPF Calculations and Salaries "
                                             "are calculated correctly. Press PROCESS to proceed."),
                              pnlPrePInit_);
    notice->setObjectName(QStringLiteral("lblPreNotice"));
    notice->setWordWrap(true);
    preProcess_ = new QPushButton(QStringLiteral("&Process"), pnlPrePInit_);
    preProcess_->setObjectName(QStringLiteral("BitBtn2"));
    auto* preCancel = new QPushButton(QStringLiteral("&Cancel"), pnlPrePInit_);
    preCancel->setObjectName(QStringLiteral("BitBtn4"));
    {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(preProcess_);
        buttons->addWidget(preCancel);
        auto* l = new QVBoxLayout(pnlPrePInit_);
        l->addWidget(heading(QStringLiteral("Process Pay Transaction"), pnlPrePInit_));
        l->addWidget(importantNote(pnlPrePInit_, "lblPreImportant"));
        l->addWidget(notice);
        l->addLayout(buttons);
    }

    // The options of a run that exists already.
    pnlPInit_ = new QWidget(this);
    pnlPInit_->setObjectName(QStringLiteral("pnlPInit"));
    panel1_ = heading(QStringLiteral("Process Pay Transaction"), pnlPInit_, "Panel1");
    groupBox1_ = new QGroupBox(pnlPInit_);
    groupBox1_->setObjectName(QStringLiteral("GroupBox1"));
    label1_ = importantNote(groupBox1_, "Label1");
    auto* label4 = new QLabel(QStringLiteral("Please update the resignation before processing the payroll to ensure the "
                                             "Payroll calculations are correct."),
                              groupBox1_);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setWordWrap(true);
    radio1_ = new QRadioButton(QStringLiteral("Reprocess earlier Selected Staff  without  clearing variable entries"), groupBox1_);
    radio1_->setObjectName(QStringLiteral("RadioButton1"));
    radio2_ = new QRadioButton(QStringLiteral("Reprocess earlier Selected Staff with clearing variable entries"), groupBox1_);
    radio2_->setObjectName(QStringLiteral("RadioButton2"));
    radio3_ = new QRadioButton(QStringLiteral("Do not reprocess earlier Selected Staff"), groupBox1_);
    radio3_->setObjectName(QStringLiteral("RadioButton3"));
    radio3_->setChecked(true);
    {
        auto* l = new QVBoxLayout(groupBox1_);
        l->addWidget(label1_);
        l->addWidget(label4);
        l->addWidget(radio1_);
        l->addWidget(radio2_);
        l->addWidget(radio3_);
    }
    clear_ = new QPushButton(QStringLiteral("Clear record"), pnlPInit_);
    clear_->setObjectName(QStringLiteral("BitBtnClear"));
    checkBox1_ = new QCheckBox(QStringLiteral("calculate GRP rate only for internal use"), pnlPInit_);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), pnlPInit_);
    cancel->setObjectName(QStringLiteral("BitBtn3"));
    process_ = new QPushButton(QStringLiteral("&Process"), pnlPInit_);
    process_->setObjectName(QStringLiteral("BitBtn1"));
    {
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(clear_);
        bottom->addWidget(checkBox1_);
        bottom->addStretch();
        bottom->addWidget(cancel);
        bottom->addWidget(process_);
        auto* l = new QVBoxLayout(pnlPInit_);
        l->addWidget(panel1_);
        l->addWidget(groupBox1_);
        l->addLayout(bottom);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlPrePInit_);
    layout->addWidget(pnlPInit_);
    setSizeGripEnabled(false);
    label1_->setVisible(true);
    clear_->setVisible(ctx_.mayClear && ctx_.clearing);

    connect(preProcess_, &QPushButton::clicked, this, &TFormPrdInit::BitBtn2Click);
    connect(preCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(process_, &QPushButton::clicked, this, &TFormPrdInit::BitBtn1Click);
    connect(clear_, &QPushButton::clicked, this, &TFormPrdInit::BitBtnClearClick);

    // A company that lacks one of the run's tables is told now; the form
    // then closes when it is shown.
    tablesMissing_ = !ui::runAction(ctx_.prompt, [&] { OpenPayrollTables(ctx_.session.database(), progress()); });
    // The listing printed when the form closes holds this form's runs only.
    ui::runAction(ctx_.prompt, [&] { ClearErrorLog(ctx_.session.database(), ctx_.session.UserId); });
}

TFormPrdInit::~TFormPrdInit() = default;

bool TFormPrdInit::timeClockUnavailable() const
{
    return IsTimeClockKind(ProcessKind) && !ctx_.timeClock;
}

void TFormPrdInit::done(int result)
{
    QDialog::done(result);
    showErrorListing();
}

void TFormPrdInit::showErrorListing()
{
    if (listingShown_)
        return;
    listingShown_ = true;
    common::Session& s = ctx_.session;
    ui::runAction(ctx_.prompt, [&] {
        if (!HasErrorLog(s.database(), s.UserId))
            return;
        const report::Document listing = ErrorListingDocument(s.database(), s.UserId);
        if (ctx_.showReport)
            ctx_.showReport(listing);
        else
            report::preview(listing, parentWidget());
    });
}

void TFormPrdInit::setVoluntaryCpf()
{
    ProcessKind = QStringLiteral("VOLCPF");
    ProcessCycle = QStringLiteral("E");
    groupBox1_->hide();
    clear_->hide();
    panel1_->setText(QStringLiteral("Process Voluntary CPF Contribution"));
}

void TFormPrdInit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormPrdInit::FormShow()
{
    common::Session& s = ctx_.session;
    checkBox1_->setVisible(!ctx_.maintenanceUserId.isEmpty() && s.UserId == ctx_.maintenanceUserId);
    bool runExists = false;
    const bool ok = ui::runAction(ctx_.prompt, [&] {
        runExists = EnsureCycleRow(s.database(), ProcessPeriod, ProcessCycle, QString());
    });
    if (ok && runExists) {
        // The user chooses how to treat the records the run has already.
        radio1_->setChecked(false);
        radio2_->setChecked(false);
        radio3_->setChecked(true);
        pnlPrePInit_->hide();
        pnlPInit_->show();
        process_->setDefault(true);
    } else {
        radio1_->setEnabled(false);
        radio2_->setEnabled(false);
        radio3_->setEnabled(false);
        pnlPInit_->hide();
        pnlPrePInit_->show();
        preProcess_->setDefault(true);
    }
    radio2_->setVisible(clear_->isVisibleTo(this));
    if (tablesMissing_) {
        process_->setEnabled(false);
        preProcess_->setEnabled(false);
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // Without the time-clock readers a time-clock kind has nothing to run.
    if (timeClockUnavailable()) {
        process_->setEnabled(false);
        preProcess_->setEnabled(false);
    }
    if (!HasYearParameters(s.TableCoSetup(), s.PeriodYear)) {
        ctx_.prompt.info(QStringLiteral("Database Year not defined ! "));
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void TFormPrdInit::BitBtn2Click()
{
    pnlPrePInit_->hide();
    pnlPInit_->show();
    radio1_->setChecked(true);
    process_->click();
}

ui::Progress& TFormPrdInit::progress()
{
    if (ctx_.progress)
        return *ctx_.progress;
    if (!ownProgress_)
        ownProgress_ = std::make_unique<ui::DialogProgress>(this);
    return *ownProgress_;
}

void TFormPrdInit::BitBtn1Click()
{
    common::Session& s = ctx_.session;
    db::Database& db = s.database();
    ui::runAction(ctx_.prompt, [&] {
        // The time-clock interface runs this form unshown: refuse before
        // anything is written.
        if (timeClockUnavailable())
            throw InputError(kNoTimeClock);
        const QString version = VersionWarning(StoredDatabaseVersion(db), s.DatabaseVersion);
        if (!version.isEmpty())
            ctx_.prompt.warning(version);

        // The runs that pay one kind of item take the company's run
        // parameters, checked before anything is written.
        AdvanceRunOptions advance;
        if (QStringList{"ADV", "VIZ", "SVS", "SADVANCE"}.contains(ProcessKind)) {
            advance = ReadAdvanceRunOptions(db);
            const QString problem = AdvanceRunOptionsProblem(advance, ProcessKind, {});
            if (!problem.isEmpty()) {
                ctx_.prompt.error(problem);
                return;
            }
        }

        const ExistingRecords choice = radio1_->isChecked() ? ExistingRecords::KeepEntries
                                       : radio2_->isChecked() ? ExistingRecords::ClearEntries
                                                              : ExistingRecords::LeaveAlone;
        auto& audit = s.auditTables();
        common::AppendAuditDet(audit.TableAuditHD, s.userContext(), s.periodContext(), InitAuditText(choice, s.QueryCode), QString());
        if (!HasYearParameters(s.TableCoSetup(), s.PeriodYear))
            ctx_.prompt.info(QStringLiteral("Database Year not defined !"));

        PayRunOptions o;
        o.period = ProcessPeriod;
        o.runCode = ProcessCycle;
        o.runYear = s.PeriodYear.toInt();
        o.advance = advance;
        o.workers = s.PayRunWorkers > 0 ? s.PayRunWorkers : DefaultRunWorkers(s.database().engine());
        // A selection that cannot be read leaves the run without employees.
        ui::runAction(ctx_.prompt, [&] { o.employeeCodes = SelectRunEmployees(RunLogonOf(s), ProcessKind); });

        if (ProcessKind == QLatin1String("TIMECLK"))
            o.processOption = QStringLiteral("0");
        else if (radio3_->isEnabled() && radio3_->isChecked())
            o.processOption = ExistingRecordMode(ExistingRecords::LeaveAlone);
        else if (radio2_->isEnabled() && radio2_->isChecked())
            o.processOption = ExistingRecordMode(ExistingRecords::ClearEntries);
        else
            o.processOption = ExistingRecordMode(ExistingRecords::KeepEntries);
        // The run walks the employees of the file's lines.
        if (ProcessKind == QLatin1String("TIMECLK"))
            o.timeClock.employees = ctx_.timeClock->LoadTimeClockFile(TimeClockFileName.trimmed());

        if (ProcessKind != QLatin1String("VOLCPF") && EnsureCycleRow(db, ProcessPeriod, ProcessCycle, QString())
            && ctx_.prompt.ask(QStringLiteral("Reprocess Transaction, Do you want to Proceed?"),
                               {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning)
                   != ui::Button::Yes)
            return;

        // A run of a period locks every period before it.
        shell::LockPriorPeriod(s.database(), s.TableCoSetup(), s.auditTablesSource(), s.userContext(), s.periodContext());
        CheckFormCpfRates(db, ProcessPeriod);

        ProcessKind = RunKindFor(ProcessKind, ProcessCycle);
        CheckWeekFive(db, ProcessPeriod, ProcessCycle);
        o.kind = ProcessKind;
        if (checkBox1_->isVisible() && checkBox1_->isChecked()) {
            // The gross-rate-of-pay figures only.
            o.processOption = QStringLiteral("0");
            o.runCode = QStringLiteral("E");
            o.kind = QStringLiteral("GRP");
        }
        o.processDescription = QStringLiteral(" - [Process : ") + o.kind + QStringLiteral(" ]");
        // The form has asked already, before the earlier periods were locked.
        o.askBeforeRerun = false;
        lastOptions_ = o;

        PayRunSession rs = RunSessionOf(s);
        rs.maintenanceUser = !ctx_.maintenanceUserId.isEmpty() && s.UserId == ctx_.maintenanceUserId;

        if (!runWindow_)
            runWindow_ = new TFormInit(this);
        runWindow_->clear();
        runWindow_->show();
        if (ProcessKind == QLatin1String("YJZ") || ProcessKind == QLatin1String("QUARVE")) {
            // These files change the run's records and recalculate them;
            // no run of its own.
            ctx_.timeClock->ImportTimeClockFile(ProcessKind, TimeClockFileName.trimmed(), ProcessPeriod, ProcessCycle,
                                                o.employeeCodes, *runWindow_);
        } else {
            lastResult_ = runPayroll(db, rs, o, ctx_.steps, ctx_.prompt, progress(), runWindow_);
        }
        runWindow_->hide();
        if (runLogModal)
            runWindow_->exec();
    });
    finish();
}

void TFormPrdInit::BitBtnClearClick()
{
    common::Session& s = ctx_.session;
    if (ctx_.prompt.ask(QStringLiteral("Are you sure to Clear record ?"), {ui::Button::Yes, ui::Button::No},
                        ui::Button::Yes, ui::Icon::Information)
        != ui::Button::Yes) {
        finish();
        return;
    }
    ui::runAction(ctx_.prompt, [&] {
        auto& audit = s.auditTables();
        common::AppendAuditDet(audit.TableAuditHD, s.userContext(), s.periodContext(), QStringLiteral("Clear Pay record Log in"), QString());
        QStringList employees;
        ui::runAction(ctx_.prompt, [&] { employees = SelectRunEmployees(RunLogonOf(s), QString()); });
        if (!HasYearParameters(s.TableCoSetup(), s.PeriodYear))
            ctx_.prompt.info(QStringLiteral("Database Year not defined !"));
        if (!runWindow_)
            runWindow_ = new TFormInit(this);
        runWindow_->clear();
        runWindow_->show();
        ctx_.clearing->ClearRun(RunLogonOf(s), ProcessPeriod, ProcessCycle, employees, *runWindow_);
        runWindow_->hide();
        if (runLogModal)
            runWindow_->exec();
    });
    finish();
}

void TFormPrdInit::finish()
{
    // Every path of a run or a clear ends with the form closed.
    accept();
}

} // namespace velto::payrun
