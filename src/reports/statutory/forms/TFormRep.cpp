/*
 * Runs a small dialog that names a checking workbook, has it generated and then opens it. The kind
 * set through setReportKind decides which generator the Generate button calls, so it must be set
 * before that button has any effect. For "SRS" the list of forms also drives the file name, while
 * browsing or typing can replace it. The hooks stand in for the file dialog and for the desktop's
 * opener when they are filled.
 */
#include "reports/statutory/forms/TFormRep.h"

#include "platform/ui/boundary.h"
#include "reports/statutory/retirement_sheets.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace velto::reports {

namespace {

// Joins folder and name and shows the path with the platform's own separators; it does not check
// that the folder exists.
QString repFile(const QString& folder, const char* name)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(QString::fromLatin1(name)));
}

} // namespace

// The database and the prompt are kept as references and must outlive the dialog; the session and
// the hooks are its own.
TFormRep::TFormRep(db::Database& db, ReportSession session, ui::Prompt& prompt, RetirementFormHooks hooks, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , session_(std::move(session))
    , prompt_(prompt)
    , hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("FormRep"));
    setWindowTitle(QStringLiteral("MSO Checking Report"));
    auto* layout = new QVBoxLayout(this);
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("Filename : "), this));
    // Reads hooks_ and not the hooks parameter, which has already been moved from at this point.
    edtFilename = new QLineEdit(repFile(hooks_.outputFolder, "MSO_REPORT.XLSX"), this);
    edtFilename->setObjectName(QStringLiteral("edtFilename"));
    file->addWidget(edtFilename, 1);
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    QFont bold = btnBrowse->font();
    bold.setBold(true);
    btnBrowse->setFont(bold);
    file->addWidget(btnBrowse);
    layout->addLayout(file);
    wwDBComboBox1 = new QComboBox(this);
    wwDBComboBox1->setObjectName(QStringLiteral("wwDBComboBox1"));
    wwDBComboBox1->setEditable(true);
    // Stays hidden until setReportKind receives "SRS".
    wwDBComboBox1->setVisible(false);
    layout->addWidget(wwDBComboBox1);
    auto* buttons = new QHBoxLayout;
    btn1 = new QPushButton(QStringLiteral("&Close"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("Generate "), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    buttons->addStretch();
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    layout->addLayout(buttons);
    // The signals are connected last, so filling the widgets above calls none of the handlers.
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(wwDBComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& t) { wwDBComboBox1Change(t); });
    connect(btn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
}

void TFormRep::setReportKind(const QString& kind)
{
    // Stored before the early return, because btn2Click needs the kind for "MSO" as well.
    kind_ = kind;
    if (kind != QLatin1String("SRS"))
        return;
    setWindowTitle(QStringLiteral("SRS Report Dialog"));
    wwDBComboBox1->setVisible(true);
    wwDBComboBox1->clear();
    // Choosing the first entry is a change of the list: the box takes the
    // detail file's name at once.
    wwDBComboBox1->addItem(QStringLiteral("Detail"), QStringLiteral("Detail"));
    wwDBComboBox1->addItem(QStringLiteral("Summary"), QStringLiteral("Summary"));
    wwDBComboBox1->setCurrentIndex(0);
    // Called directly so that the file name is set even if the list sent no change signal. It
    // replaces whatever name the box held.
    wwDBComboBox1Change(wwDBComboBox1->currentText());
}

void TFormRep::btnBrowseClick()
{
    const QString start = edtFilename->text();
    // The browse hook takes the place of the file dialog when it is set. Both answer a cancel with
    // an empty string, which leaves the current name alone.
    const QString chosen = hooks_.browse ? hooks_.browse(start)
                                         : QFileDialog::getOpenFileName(this, QString(), start, QStringLiteral("XLSX (*.XLSX *.xlsx)"));
    if (!chosen.isEmpty())
        edtFilename->setText(chosen);
}

// Only the two exact texts change the name. The list is editable, so half-typed text arrives here
// too, as does the empty text after a clear; both leave the name as it is.
void TFormRep::wwDBComboBox1Change(const QString& text)
{
    if (text == QLatin1String("Detail"))
        edtFilename->setText(repFile(hooks_.outputFolder, "SRSREPORT_DETAIL.XLSX"));
    else if (text == QLatin1String("Summary"))
        edtFilename->setText(repFile(hooks_.outputFolder, "SRSREPORT_Summary.XLSX"));
}

void TFormRep::btn2Click()
{
    // Disabled during the run so that a second click cannot start another one.
    btn2->setEnabled(false);
    // Read once, so the workbook that is written and the one that is opened have the same name.
    const QString fileName = edtFilename->text();
    ui::runAction(prompt_, [&] {
        if (kind_ == QLatin1String("MSO"))
            GenerateMsoCheckingSheet(db_, session_, prompt_, fileName);
        else if (kind_ == QLatin1String("SRS"))
            GenerateSrsCheckingSheet(db_, session_, fileName, wwDBComboBox1->currentText(), hooks_.templateFolder);
        else
            return;
        // Reached only when the generator returns without an exception. The return above for an
        // unknown kind leaves just the lambda, so nothing is opened and the button is still
        // enabled below.
        if (hooks_.openFile)
            hooks_.openFile(fileName);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
    });
    // Enabled again after a failure too: the user may correct the name.
    btn2->setEnabled(true);
}

} // namespace velto::reports
