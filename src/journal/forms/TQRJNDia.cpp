#include "journal/forms/TQRJNDia.h"
#include "journal/gl_setup.h"
#include "journal/journals/dialog_journals.h"

#include "common/values/format.h"
#include "journal/forms/TFormGLexcel2.h"
#include "module/customer_variants.h"
#include "module/library_data.h"
#include "module/module_context.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velto::journal {

namespace {

QString jd(const char* s) { return QString::fromLatin1(s); }

QCheckBox* checkBox(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(jd(text), parent);
    b->setObjectName(jd(name));
    return b;
}

} // namespace

TQRJNDia::TQRJNDia(module::ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx), glId_(module::Variants::of(ctx.data).glId)
{
    setObjectName(jd("TQRJNDia"));
    runner_ = RunDialogJournal;
    setWindowTitle(jd("GL interface Dialog"));

    EditPeriod = new QLineEdit(ctx_.periodText(), this);
    EditPeriod->setObjectName(jd("EditPeriod"));
    EditPeriod->setValidator(new QRegularExpressionValidator(QRegularExpression(jd("\\d{0,6}")), EditPeriod));
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel(jd("Period (YYYYMM)"), this));
    periodRow->addWidget(EditPeriod);
    periodRow->addStretch(1);

    RadioGroup1 = new QGroupBox(jd("Select Period"), this);
    RadioGroup1->setObjectName(jd("RadioGroup1"));
    auto* runs = new QGridLayout(RadioGroup1);
    const char* runTexts[] = {"Mid Month", "bonus Run", "Special Run", "End month", "Mid+End Month", "All Pay Run"};
    for (int i = 0; i < 6; ++i) {
        auto* r = new QRadioButton(jd(runTexts[i]), RadioGroup1);
        r->setObjectName(jd("RadioGroup1_%1").arg(i));
        periodChoices << r;
        runs->addWidget(r, i % 3, i / 3);
    }
    periodChoices[kEndMonth]->setChecked(true);

    auto* boxes = new QGridLayout;
    SpecBox1 = checkBox(this, "SpecBox1", "Special Run?");
    BonuBox1 = checkBox(this, "BonuBox1", "Bonus Run?");
    boxes->addWidget(SpecBox1, 0, 0);
    boxes->addWidget(BonuBox1, 1, 0);
    const char* weekNames[] = {"CheckBoxWeek1", "CheckBoxWeek2", "CheckBoxWeek3", "CheckBoxWeek4", "CheckBoxWEEK5"};
    for (int i = 0; i < 5; ++i) {
        QCheckBox* w = checkBox(this, weekNames[i], "");
        w->setText(jd("Week%1?").arg(i + 1));
        weekBoxes << w;
        boxes->addWidget(w, i % 3, 1 + i / 3);
    }
    CheckBoxTrial = checkBox(this, "CheckBoxTrial", "Check trail balance ?");
    CheckBoxPrint = checkBox(this, "CheckBoxPrint", "Print Checking Report ?");

    cboJournalType = new QComboBox(this);
    cboJournalType->setObjectName(jd("cboJournalType"));
    // The report types of the GL ID, when it has its own list.
    const QStringList reportTypes = ReportTypesOf(Variants::of(glId_, QString()));
    cboJournalType->addItems(reportTypes.isEmpty()
                                 ? QStringList{jd("Detail Items (individually)"), jd("Consolidated Items by Department")}
                                 : reportTypes);
    cboEmpDetail = new QComboBox(this);
    cboEmpDetail->setObjectName(jd("cboEmpDetail"));
    cboEmpDetail->addItems({jd("NA"), jd("Exclude Employee No"), jd("Summary Report")});
    cboCategory = new QComboBox(this);
    cboCategory->setObjectName(jd("cboCategory"));
    cboCategory->addItem(QString());
    ui::runAction(ctx_.prompt, [&] { cboCategory->addItems(JournalCategoryCodes(ctx_.db)); });

    auto* options = new QGridLayout;
    options->addWidget(new QLabel(jd("Items"), this), 0, 0);
    options->addWidget(cboJournalType, 0, 1);
    options->addWidget(new QLabel(jd("Employee Detail"), this), 1, 0);
    options->addWidget(cboEmpDetail, 1, 1);
    options->addWidget(new QLabel(jd("Category"), this), 2, 0);
    options->addWidget(cboCategory, 2, 1);

    btnPreview = new QPushButton(jd("&Preview"), this);
    btnPreview->setObjectName(jd("btnPreview"));
    btnExport = new QPushButton(jd("&Export"), this);
    btnExport->setObjectName(jd("btnExport"));
    btnClose = new QPushButton(jd("&Close"), this);
    btnClose->setObjectName(jd("btnClose"));
    btnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnClose);

    auto* top = new QVBoxLayout(this);
    top->addLayout(periodRow);
    top->addWidget(RadioGroup1);
    top->addLayout(boxes);
    top->addWidget(CheckBoxTrial);
    top->addWidget(CheckBoxPrint);
    top->addLayout(options);
    top->addStretch(1);
    top->addLayout(buttons);

    connect(btnPreview, &QPushButton::clicked, this, [this] { preview(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { exportJournal(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

JournalDialogChoices TQRJNDia::choices() const
{
    JournalDialogChoices c;
    c.glId = glId_;
    c.period = EditPeriod->text().trimmed();
    c.selectPeriod = -1;
    for (int i = 0; i < periodChoices.size(); ++i)
        if (periodChoices[i]->isChecked())
            c.selectPeriod = i;
    c.specialRun = SpecBox1->isChecked();
    c.bonusRun = BonuBox1->isChecked();
    for (int i = 0; i < 5; ++i)
        c.weeks[size_t(i)] = weekBoxes[i]->isChecked();
    c.trialBalance = CheckBoxTrial->isChecked();
    c.printCheckingReport = CheckBoxPrint->isChecked();
    c.itemChoice = cboJournalType->currentIndex();
    c.reportType = cboJournalType->currentIndex();
    c.reportTypeText = cboJournalType->currentText();
    c.employeeDetail = cboEmpDetail->currentIndex();
    c.category = cboCategory->currentText();
    for (int i = 0; i < cboCategory->count(); ++i)
        c.categories << cboCategory->itemText(i);
    c.companyCode = ctx_.request.option2;
    c.glGroupingField = ctx_.data.GlGroupingField;
    c.groupByJobGrade = ctx_.data.GroupByJobGrade;
    c.groupByCategory = ctx_.data.GroupByCategory;
    c.groupByDivision = ctx_.data.GroupByDivision;
    return c;
}

JournalReportTitle TQRJNDia::title() const
{
    return {ctx_.request.companyName, glId_, EditPeriod->text().trimmed()};
}

void TQRJNDia::setRunning(bool running)
{
    btnPreview->setEnabled(!running);
    btnExport->setEnabled(!running);
}

bool TQRJNDia::run(bool byPreview)
{
    JournalDialogChoices c = choices();
    c.startedByPreview = byPreview;
    common::UserContext user;
    user.userId = ctx_.userId();
    user.hideWage = ctx_.request.hideWage;
    user.auditFlag = ctx_.request.auditFlag;
    user.viewOnly = ctx_.viewOnly() ? jd("T") : jd("F");
    JournalRunContext rc;
    const bool started = ui::runAction(ctx_.prompt, [&] {
        rc = MakeJournalRunContext(ctx_.db, c, user);
        if (!rc.glIdFound)
            throw Error(glId_ + jd(" GLID not found! ") + glId_);
    });
    if (!started)
        return false;
    layoutId_ = rc.formatId;
    employeeScope_ = rc.hideWageFilter + rc.choices.employeeFilter;
    year_ = rc.year;
    month_ = rc.month;
    setRunning(true);
    runFailed_ = !ui::runAction(ctx_.prompt, [&] { result_ = runner_(rc, ctx_.prompt, ctx_.progress); });
    // A run that failed keeps the lines it posted: they are shown as they are.
    if (runFailed_)
        ui::runAction(ctx_.prompt, [&] { result_ = ReadJournal(ctx_.db, ctx_.userId()); });
    setRunning(false);
    return true;
}

void TQRJNDia::showReport(const report::PreparedReport& r)
{
    // Said through the command's own prompt: inside the module library the
    // program-wide one is not the host's.
    const report::Document doc = report::layout(r);
    if (doc.noRecord()) {
        ctx_.prompt.info(jd("No record found"));
        return;
    }
    report::show(doc, viewer_, this);
}

void TQRJNDia::showErrorReport()
{
    if (const std::optional<report::PreparedReport> errors = JournalErrorReport(result_, title()))
        showReport(*errors);
}

void TQRJNDia::preview()
{
    if (!run(true))
        return;
    ui::runAction(ctx_.prompt, [&] {
        showReport(JournalLinesReport(result_, title()));
        showErrorReport();
    });
}

void TQRJNDia::exportJournal()
{
    if (!run(false))
        return;
    ui::runAction(ctx_.prompt, [&] {
        if (runFailed_ || !result_.exportable()) {
            showErrorReport();
            ctx_.prompt.warning(jd("The journal has errors and was not exported: see the error log report."));
            return;
        }
        if (!result_.balanced()) {
            showErrorReport();
            const QString question = jd("Debit and credit of the journal differ by %1.\nExport it all the same ?")
                                         .arg(common::formatMoney(jd("#,##0.00"), result_.difference()));
            if (ctx_.prompt.ask(question, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning)
                != ui::Button::Yes)
                return;
        }
        JournalExportSetup s;
        s.glId = glId_;
        s.layoutId = layoutId_;
        s.companyId = module::LibraryData::GetGlParam(ctx_.db, glId_, jd("COMID"));
        if (s.companyId.isEmpty())
            s.companyId = ctx_.request.option2;
        if (s.companyId.isEmpty())
            s.companyId = result_.companyId;
        s.journalDate = module::LibraryData::GetGlParam(ctx_.db, glId_, jd("JNDT"));
        s.userId = ctx_.userId();
        s.year = year_;
        s.month = month_;
        s.reportTypeValue = QString::number(cboJournalType->currentIndex());
        s.firstReportType = cboJournalType->currentIndex() == 0;
        s.reportFolder = ctx_.reportFolder;
        s.companyName = ctx_.request.companyName;
        s.printCheckingReport = CheckBoxPrint->isChecked();
        s.openSecret = ctx_.secretOpener();
        s.employeeQueryText = ctx_.request.queryTitle;
        s.employeeScope = employeeScope_;
        s.maintenanceUser = ctx_.isMaintenanceUser();
        TFormGLexcel2 form(ctx_.db, ctx_.prompt, ctx_.progress, s, this);
        setRunning(true);
        if (showForm_)
            showForm_(form);
        else
            form.exec();
        setRunning(false);
    });
}

} // namespace velto::journal
