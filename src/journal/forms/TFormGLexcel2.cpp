#include "journal/forms/TFormGLexcel2.h"

#include "common/report/report_output.h"
#include "journal/gl_setup.h"
#include "journal/text_tags.h"
#include "journal/writers/external_journal.h"
#include "journal/writers/journal_export.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVBoxLayout>

namespace velto::journal {

namespace {

QString xf(const char* s) { return QString::fromLatin1(s); }

} // namespace

QString ConfinedExportFile(const JournalExportSetup& s, const QString& name)
{
    if (name.trimmed().isEmpty())
        throw InputError(xf("File path cannot blank"));
    if (s.reportFolder.isEmpty())
        throw Error(xf("No reports folder is set: the journal cannot be exported."));
    if (!QDir().mkpath(s.reportFolder))
        throw Error(xf("Cannot create folder %1").arg(QDir::toNativeSeparators(s.reportFolder)));
    const QString period = QStringLiteral("%1%2").arg(s.year, 4, 10, QLatin1Char('0')).arg(s.month, 2, 10, QLatin1Char('0'));
    const QString company = s.companyName.trimmed().isEmpty() ? s.glId : s.companyName;
    const QString path = common::ReportOutputPath(s.reportFolder, company, period, name.trimmed());
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(xf("Cannot create folder %1").arg(QDir::toNativeSeparators(folder)));
    return path;
}

TFormGLexcel2::TFormGLexcel2(db::Database& db, ui::Prompt& prompt, ui::Progress& progress, JournalExportSetup setup,
                             QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt), progress_(progress), setup_(std::move(setup))
{
    setObjectName(xf("TFormGLexcel2"));
    setWindowTitle(xf("Export Program"));

    auto fileRow = [this](QLabel*& label, QLineEdit*& box, QToolButton*& browseButton, const char* boxName,
                          const char* buttonName) {
        label = new QLabel(xf("Filename"), this);
        box = new QLineEdit(this);
        box->setObjectName(xf(boxName));
        browseButton = new QToolButton(this);
        browseButton->setObjectName(xf(buttonName));
        browseButton->setText(xf("..."));
        connect(browseButton, &QToolButton::clicked, this, [this, box] { browse(box); });
    };
    fileRow(Label1, Edit1, SpeedButton1, "Edit1", "SpeedButton1");
    fileRow(Label2, EditName, SpeedButton2, "EditName", "SpeedButton2");
    LabelPayDate = new QLabel(xf("Pay Date"), this);
    wwDBDtpPayDate = new QDateEdit(this);
    wwDBDtpPayDate->setObjectName(xf("wwDBDtpPayDate"));
    wwDBDtpPayDate->setDisplayFormat(xf("dd/MM/yyyy"));
    DirectoryEdit1 = new QLineEdit(this);
    DirectoryEdit1->setObjectName(xf("DirectoryEdit1"));
    cbb1 = new QComboBox(this);
    cbb1->setObjectName(xf("cbb1"));
    cbb1->addItem(xf("GROUP-A"), xf("A"));
    cbb1->addItem(xf("GROUP-B"), xf("B"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(DirectoryEdit1, 0, 1);
    grid->addWidget(SpeedButton1, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(EditName, 1, 1);
    grid->addWidget(SpeedButton2, 1, 2);
    grid->addWidget(LabelPayDate, 2, 0);
    grid->addWidget(wwDBDtpPayDate, 2, 1);
    grid->addWidget(cbb1, 3, 1);

    Button1 = new QPushButton(xf("Generate File"), this);
    Button1->setObjectName(xf("Button1"));
    BitBtn1 = new QPushButton(xf("&Close"), this);
    BitBtn1->setObjectName(xf("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    lblGLLabel1 = new QLabel(this);
    lblGLLabel1->setObjectName(xf("lblGLLabel1"));
    edtGLEdit1 = new QLineEdit(this);
    edtGLEdit1->setObjectName(xf("edtGLEdit1"));
    lblGLLabel2 = new QLabel(this);
    lblGLLabel2->setObjectName(xf("lblGLLabel2"));
    edtGLEdit2 = new QLineEdit(this);
    edtGLEdit2->setObjectName(xf("edtGLEdit2"));
    grid->addWidget(lblGLLabel1, 4, 0);
    grid->addWidget(edtGLEdit1, 4, 1);
    grid->addWidget(lblGLLabel2, 5, 0);
    grid->addWidget(edtGLEdit2, 5, 1);
    btnGLButton1 = new QPushButton(xf("Save"), this);
    btnGLButton1->setObjectName(xf("btnGLButton1"));
    btnGLButton1->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnGLButton1);
    bottom->addStretch(1);
    bottom->addWidget(Button1);
    bottom->addWidget(BitBtn1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addStretch(1);
    top->addLayout(bottom);
    resize(560, 180);

    // What the GL ID and the layout ID show and propose.
    ExportNameInput in;
    in.glId = setup_.glId;
    in.layoutId = setup_.layoutId;
    in.reportTypeValue = setup_.reportTypeValue;
    in.firstReportType = setup_.firstReportType;
    in.year = setup_.year;
    in.month = setup_.month;
    // The stored names' tags are the run's: its period, dates and company.
    in.expandTags = [this](const QString& text) {
        return ExpandLineTags(text, RunTagContext(db_, setup_.glId, setup_.year, setup_.month, setup_.companyId,
                                                  QDateTime::currentDateTime()),
                              GlSetup());
    };
    ExportFileNames names;
    ui::runAction(prompt_, [&] { names = ProposeExportFileNames(db_, in); });
    Edit1->setText(names.first);
    EditName->setText(names.second);
    DirectoryEdit1->setText(names.folder);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(EditName),
                       static_cast<QWidget*>(SpeedButton2)})
        w->setVisible(names.secondShown);
    Edit1->setVisible(!names.folderShown);
    DirectoryEdit1->setVisible(names.folderShown);
    if (names.folderShown)
        Label1->setText(xf("Folder "));
    LabelPayDate->setVisible(names.payDateShown);
    wwDBDtpPayDate->setVisible(names.payDateShown);
    wwDBDtpPayDate->setDate(QDate::currentDate());
    cbb1->setVisible(names.groupListShown);

    setupEntryControls();
    connect(Button1, &QPushButton::clicked, this, [this] { generate(); });
    connect(btnGLButton1, &QPushButton::clicked, this, [this] { sendExternal(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormGLexcel2::browse(QLineEdit* box)
{
    const QString chosen = QFileDialog::getSaveFileName(this, windowTitle(), box->text(), xf("XLS (*.XLS)"));
    if (!chosen.isEmpty())
        box->setText(chosen);
}

void TFormGLexcel2::setupEntryControls()
{
    ExternalEntryControls c;
    ui::runAction(prompt_, [&] { c = ReadExternalEntryControls(db_); });
    lblGLLabel1->setVisible(c.label1);
    lblGLLabel1->setText(c.label1Text);
    edtGLEdit1->setVisible(c.edit1);
    edtGLEdit1->setText(c.edit1Text);
    lblGLLabel2->setVisible(c.label2);
    lblGLLabel2->setText(c.label2Text);
    edtGLEdit2->setVisible(c.edit2);
    edtGLEdit2->setText(c.edit2Text);
    btnGLButton1->setVisible(c.button);
    btnGLButton1->setText(c.buttonText);
    if (!c.any)
        resize(width(), 269);
}

void TFormGLexcel2::sendExternal()
{
    ui::runAction(prompt_, [&] {
        ExternalEntryControls c;
        c.label1Text = lblGLLabel1->text();
        c.label2Text = lblGLLabel2->text();
        const ExternalInsertResult result = RunExternalJournal(db_, request(), c, prompt_);
        if (result.unprocessed)
            showRows(*result.unprocessed);
    });
}

void TFormGLexcel2::showRows(const ExternalRows& rows)
{
    auto* d = new QDialog(this);
    d->setObjectName(xf("TFormUnprocessedRows"));
    d->setWindowTitle(lblGLLabel2->text() + xf(" ") + edtGLEdit2->text());
    d->setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QTableWidget(int(rows.rows.size()), int(rows.columns.size()), d);
    grid->setObjectName(xf("Grid"));
    grid->setHorizontalHeaderLabels(rows.columns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < rows.rows.size(); ++r)
        for (int c = 0; c < rows.columns.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows.rows[r].value(c)));
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(grid);
    d->open();
}

JournalExportRequest TFormGLexcel2::request() const
{
    JournalExportRequest r;
    r.glId = setup_.glId;
    r.layoutId = setup_.layoutId;
    r.companyId = setup_.companyId;
    r.userId = setup_.userId;
    r.year = setup_.year;
    r.month = setup_.month;
    r.periodNumber = setup_.year * 100 + setup_.month;
    r.reportTypeValue = setup_.reportTypeValue;
    r.reportTypeIndex = setup_.reportTypeValue.toInt();
    r.companyHeading = setup_.companyName;
    r.journalDate = setup_.journalDate;
    r.groupValue = cbb1->currentData().toString();
    r.edit1Text = edtGLEdit1->text();
    r.edit2Text = edtGLEdit2->text();
    r.printCheckingReport = setup_.printCheckingReport;
    r.openSecret = setup_.openSecret;
    r.payDate = wwDBDtpPayDate->date();
    r.employeeQueryText = setup_.employeeQueryText;
    r.employeeScope = setup_.employeeScope;
    r.maintenanceUser = setup_.maintenanceUser;
    r.openFile = setup_.openFile ? setup_.openFile
                                 : [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return r;
}

bool TFormGLexcel2::generate()
{
    bool written = false;
    ui::runAction(prompt_, [&] {
        JournalExportRequest r = request();
        // A layout that writes a folder of files takes the folder box.
        r.file1 = ConfinedExportFile(setup_, Edit1->isHidden() ? DirectoryEdit1->text() : Edit1->text());
        if (!EditName->isHidden())
            r.file2 = ConfinedExportFile(setup_, EditName->text());
        JournalWriterChoice choice;
        written = RunJournalExport(db_, r, prompt_, progress_, &choice);
        if (written && choice.closesForm)
            accept();
    });
    return written;
}

} // namespace velto::journal
