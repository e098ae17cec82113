/*
 * Runs the import dialog: it takes a file and a format, has CareerImport make a plan, shows the
 * plan's rows, warnings and log, and posts it only after the user agrees. runImport leads this
 * path and uses fillPreview, showLog and showReport for its output. The plan lives only inside one
 * run, so a declined import has to be read again. The format list must keep the order of
 * CareerFormat, because the chosen index is turned into the format by adding 1.
 */
#include "module/career/forms/TFormImport.h"
#include "module/forms/library_form_tools.h"

#include "module/career/forms/TFormInit.h"
#include "module/career/forms/career_import_template_form.h"
#include "module/module_context.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

TFormImport::TFormImport(ModuleContext& ctx, ShowForm show, CareerImportOptions options, QWidget* parent)
    : QDialog(parent), ctx_(ctx), show_(std::move(show))
{
    setObjectName(QStringLiteral("TFormImport"));
    setWindowTitle(QStringLiteral("Data Import  Ver 9.7.23"));
    service_ = std::make_unique<CareerImport>(ctx_.db, std::move(options));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Import file"), this), 0, 0);
    EditFile = new QLineEdit(QDir(QDir::homePath()).filePath(QStringLiteral("career.csv")), this);
    EditFile->setObjectName(QStringLiteral("EditFile"));
    grid->addWidget(EditFile, 0, 1);
    ButtonBrowse = new QPushButton(QStringLiteral("..."), this);
    ButtonBrowse->setObjectName(QStringLiteral("ButtonBrowse"));
    grid->addWidget(ButtonBrowse, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Format"), this), 1, 0);
    ComboFormat = new QComboBox(this);
    ComboFormat->setObjectName(QStringLiteral("ComboFormat"));
    ComboFormat->addItems(CareerFormatCaptions());
    // Filling the list selects its first entry, so the selection is taken away again; runImport
    // reads a negative index as no format chosen.
    ComboFormat->setCurrentIndex(-1);
    grid->addWidget(ComboFormat, 1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    ButtonImport = new QPushButton(QStringLiteral("&IMPORT"), this);
    ButtonImport->setObjectName(QStringLiteral("ButtonImport"));
    ButtonClear = new QPushButton(QStringLiteral("Clear Record"), this);
    ButtonClear->setObjectName(QStringLiteral("ButtonClear"));
    ButtonTemplate = new QPushButton(QStringLiteral("Template"), this);
    ButtonTemplate->setObjectName(QStringLiteral("ButtonTemplate"));
    // The change signal is connected further down and does not fire for the index set above, so
    // the button is hidden here by hand.
    ButtonTemplate->setVisible(false);
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    ButtonClose = new QPushButton(QStringLiteral("&Close"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    for (QPushButton* b : {ButtonImport, ButtonClear, ButtonTemplate})
        buttons->addWidget(b);
    buttons->addWidget(LabelCount, 1);
    buttons->addWidget(ButtonClose);
    layout->addLayout(buttons);

    // The 8 columns, their headings and the cells built in fillPreview must agree in number and
    // order.
    GridPreview = new QTableWidget(0, 8, this);
    GridPreview->setObjectName(QStringLiteral("GridPreview"));
    GridPreview->setHorizontalHeaderLabels({QStringLiteral("Line"), QStringLiteral("Employee#"), QStringLiteral("Code"),
                                            QStringLiteral("Effective"), QStringLiteral("Old Salary"),
                                            QStringLiteral("Increment"), QStringLiteral("New Salary"), QStringLiteral("Row")});
    GridPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPreview->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(GridPreview, 1);

    connect(ButtonBrowse, &QPushButton::clicked, this, &TFormImport::browse);
    connect(ButtonImport, &QPushButton::clicked, this, &TFormImport::runImport);
    connect(ButtonClear, &QPushButton::clicked, this, &TFormImport::clearRecords);
    connect(ButtonTemplate, &QPushButton::clicked, this, &TFormImport::openTemplate);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ComboFormat, &QComboBox::currentIndexChanged, this, &TFormImport::updateTemplateButton);
    resize(760, 480);
}

TFormImport::~TFormImport() = default;

// Shows the template button for the workbook format only. The list counts from 0 and CareerFormat
// from 1, hence the minus 1.
void TFormImport::updateTemplateButton()
{
    ButtonTemplate->setVisible(ComboFormat->currentIndex() == int(CareerFormat::Workbook) - 1);
}

void TFormImport::browse()
{
    // The dialog opens in the folder of the path now in the field; on cancel the name is empty and
    // the field stays as it is.
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Import file"), QFileInfo(EditFile->text()).path(),
                                                      QStringLiteral("*.csv (*.csv);;*.xls (*.xls);;*.xlsx (*.xlsx)"));
    if (!name.isEmpty())
        EditFile->setText(name);
}

// The log window lives on the stack and is gone when this returns, so show_ must finish with it
// before it comes back.
void TFormImport::showLog(const QStringList& lines)
{
    TFormInit log;
    log.setWindowTitle(QStringLiteral("Career Data Import"));
    log.setLines(lines);
    if (show_)
        show_(log);
    else
        log.exec();
}

// The prepared report is laid out into pages first, since ShowReport takes a finished document.
void TFormImport::showReport(const report::PreparedReport& r)
{
    const report::Document doc = report::layout(r);
    ShowReport(doc, showPreview_, this);
}

void TFormImport::fillPreview(const CareerImportPlan& plan)
{
    // Going to 0 rows first deletes the items of the last plan; setting the new count alone would
    // keep those in rows that remain.
    GridPreview->setRowCount(0);
    GridPreview->setRowCount(int(plan.preview.size()));
    for (int i = 0; i < plan.preview.size(); ++i) {
        const CareerPreviewRow& p = plan.preview[i];
        const QStringList cells = {QString::number(p.line),
                                   p.empNo,
                                   p.code,
                                   p.effectiveDate.toString(QStringLiteral("dd/MM/yyyy")),
                                   p.oldSalary.toString(2),
                                   p.increment.toString(2),
                                   p.newSalary.toString(2),
                                   p.isNew ? QStringLiteral("New") : QStringLiteral("Changed")};
        // The table takes ownership of each item, so none is deleted here.
        for (int c = 0; c < cells.size(); ++c)
            GridPreview->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

// The order matters: check the file type, ask, plan, show, ask again, post, report. Nothing is
// posted unless the plan was completed without an error and the last question was answered with
// yes.
void TFormImport::runImport()
{
    QString name = EditFile->text();
    // Quotes around a pasted path would become part of the file name, so they are removed and the
    // field shows the name really used.
    name.remove(QLatin1Char('"'));
    EditFile->setText(name);
    const int index = ComboFormat->currentIndex();
    // Errors thrown inside leave through runAction, which is given the prompt.
    ui::runAction(ctx_.prompt, [&] {
        const QString suffix = QFileInfo(name).suffix().toUpper();
        // With nothing chosen the index is -1 and this value is 0, which names no list entry; the
        // test below checks the index first, and the run ends before the format is used.
        const CareerFormat format = CareerFormat(index + 1);
        // Delimited formats read text, so a workbook is refused before any question is asked. The
        // suffix is in capitals, so "xlsx" and "XLSX" are treated alike.
        if ((index < 0 || IsDelimitedFormat(format)) && (suffix == QLatin1String("XLS") || suffix == QLatin1String("XLSX")))
            throw InputError(QStringLiteral("Unsupported File format. Please save it as CSV format!"));
        if (!ctx_.prompt.confirm(QStringLiteral("Do you backup your database before performing this function ?")))
            return;
        if (!ctx_.prompt.confirm(QStringLiteral("Confirm to perform this function ? ")))
            return;
        if (index < 0)
            return;
        // Emptied before planning, so a run that fails does not leave the rows of an earlier one
        // on screen.
        GridPreview->setRowCount(0);
        CareerImportPlan plan;
        try {
            plan = service_->plan(name, format, ctx_.progress);
        } catch (const CareerImportError& e) {
            // The user reads how far the run came before he reads why it stopped.
            if (format != CareerFormat::Format5)
                showLog(e.log());
            // Passed on unchanged, which also skips the preview and the posting.
            throw;
        }
        // Filled before the question, which asks about the rows listed.
        fillPreview(plan);
        for (const QString& w : plan.warnings)
            ctx_.prompt.warning(w);
        showLog(plan.log);
        // Answering no leaves the preview in place but stores nothing.
        if (!ctx_.prompt.confirm(QStringLiteral("Post the %1 career rows listed ?").arg(plan.preview.size())))
            return;
        service_->post(plan);
        // The count and the increment report belong to this format alone and come after the
        // posting.
        if (format == CareerFormat::Format5) {
            LabelCount->setText(QStringLiteral("Total Count : ") + QString::number(plan.linesRead));
            showReport(service_->incrementReport(ctx_.request.companyName));
        }
        // Asked after the posting, and only for the two formats that show an error log report
        // here.
        if ((format == CareerFormat::Format4 || format == CareerFormat::Workbook) && service_->hasErrorLog())
            showReport(service_->errorLogReport());
        if (format == CareerFormat::Workbook)
            ctx_.prompt.info(QStringLiteral("Import completed "));
    });
}

// A negative result ends without a message; zero still counts as completed.
void TFormImport::clearRecords()
{
    ui::runAction(ctx_.prompt, [&] {
        if (service_->clearBatch(ctx_.prompt) >= 0)
            ctx_.prompt.info(QStringLiteral("- Completed -"));
    });
}

void TFormImport::openTemplate()
{
    // Local like the log window, so show_ must not hold on to it.
    TFormExcelTemplate editor(ctx_);
    editor.setTemplateChooserVisible(false);
    if (show_)
        show_(editor);
    else
        editor.exec();
}

} // namespace velto::module
