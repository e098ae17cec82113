#include "reports/export/forms/TFormExportDialog.h"

#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace velto::reports {

TFormExportDialog::TFormExportDialog(db::Database& db, ui::Prompt& prompt, ui::Progress& progress,
                                     ExportDialogOptions options, QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt), progress_(progress), o_(std::move(options))
{
    setObjectName(QStringLiteral("FormExportDialog"));
    setWindowTitle(QStringLiteral("Report Dialog"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Filename#"), this), 0, 0);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    grid->addWidget(edit1_, 0, 1);
    speedButton3_ = new QToolButton(this);
    speedButton3_->setObjectName(QStringLiteral("SpeedButton3"));
    speedButton3_->setText(QStringLiteral("..."));
    grid->addWidget(speedButton3_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Order By"), this), 1, 0);
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("wwDBComboBox1"));
    combo_->setMaxVisibleItems(14);
    grid->addWidget(combo_, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    preview_ = new QPushButton(QStringLiteral("&Preview"), this);
    preview_->setObjectName(QStringLiteral("BitBtn4"));
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addStretch();
    buttons->addWidget(preview_);
    buttons->addWidget(close_);
    grid->addLayout(buttons, 2, 0, 1, 3);
    connect(preview_, &QPushButton::clicked, this, &TFormExportDialog::BitBtn4Click);
    connect(speedButton3_, &QToolButton::clicked, this, &TFormExportDialog::SpeedButton3Click);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormExportDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormExportDialog::FormShow()
{
    ui::runAction(prompt_, [&] {
        registerExportTables();
        combo_->clear();
        templateWorkbook_.clear();
        for (const ExportParameter& p : LoadExportParameters(db_, o_.templateId)) {
            if (p.parameter == QLatin1String("TEMPLATE"))
                templateWorkbook_ = p.value.trimmed();
            else if (p.parameter == QLatin1String("FILENAME"))
                edit1_->setText(p.value.trimmed());
            else if (p.parameter == QLatin1String("ORDERBY"))
                combo_->addItem(p.desc, p.value);
        }
        // Without a file name of its own the template proposes its id.
        if (edit1_->text().isEmpty())
            edit1_->setText(QDir::home().filePath(o_.templateId + QStringLiteral(".XLSX")));
        if (combo_->count() > 0)
            combo_->setCurrentIndex(0);
    });
}

void TFormExportDialog::BitBtn4Click()
{
    ui::runAction(prompt_, [&] {
        ExportContext ctx = o_.context;
        ctx.sortOrder = combo_->currentIndex() >= 0 ? combo_->currentData().toString() : QString();
        ctx.firstPeriod = o_.firstPeriod;
        ctx.lastPeriod = o_.lastPeriod;
        ReportExporter exporter(db_, ctx, progress_);
        const QString file = edit1_->text().trimmed();
        exporter.Export(templateWorkbook_, o_.templateId, file);
        ++exports_;
        if (o_.openFile)
            o_.openFile(file);
    });
}

void TFormExportDialog::SpeedButton3Click()
{
    const QString proposed = QStringLiteral("LEAVERPT.XLSX");
    const QString chosen = o_.chooseFile ? o_.chooseFile(proposed)
                                         : QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("XLSX (*.XLSX)"));
    if (!chosen.isEmpty())
        edit1_->setText(chosen);
}

} // namespace velto::reports
