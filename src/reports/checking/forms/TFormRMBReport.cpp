/*
 * Asks for an employee range and builds, lays out and shows the RMB tax report for a period fixed
 * at construction. reloadEmployees() fills the two lists from the database, params() turns their
 * text into employee numbers, and preview() passes those through RmbTaxReport and report::layout
 * to report::show. The loading and the preview both run inside ui::runAction with the form's
 * prompt. The lines and the document of the last preview stay in the form for its accessors.
 */
#include "reports/checking/forms/TFormRMBReport.h"

#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::reports {

TFormRMBReport::TFormRMBReport(db::Database& db, ReportSession session, QString period, ui::Prompt& prompt,
                               std::function<void(const report::Document&)> viewer, QWidget* parent)
    : QDialog(parent), db_(db), session_(std::move(session)), period_(std::move(period)), prompt_(prompt),
      viewer_(std::move(viewer))
{
    setObjectName(QStringLiteral("TFormRMBReport"));
    setWindowTitle(QStringLiteral("Report Dialog"));
    from_ = new QComboBox(this);
    from_->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    from_->setEditable(true);
    to_ = new QComboBox(this);
    to_->setObjectName(QStringLiteral("wwDBLookupCombo2"));
    to_->setEditable(true);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("From Employee"), this), 0, 0);
    grid->addWidget(from_, 0, 1);
    grid->addWidget(to_, 0, 2);
    auto* previewButton = new QPushButton(QStringLiteral("&Preview"), this);
    previewButton->setObjectName(QStringLiteral("Preview"));
    previewButton->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(previewButton);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    connect(previewButton, &QPushButton::clicked, this, [this] { preview(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Must come after from_ and to_ exist. Loading here as well as in showEvent gives params() a
    // range even before the form is shown.
    reloadEmployees();
}

void TFormRMBReport::showEvent(QShowEvent* e)
{
    // Replaces a range picked before this show with first to last employee.
    reloadEmployees();
    QDialog::showEvent(e);
}

void TFormRMBReport::reloadEmployees()
{
    ui::runAction(prompt_, [this] {
        // The query runs before either list is cleared, so an exception from it leaves the old
        // lines and range in place.
        const QList<RmbTaxEmployee> list = RmbTaxReport(db_, session_).employees();
        for (QComboBox* c : {from_, to_}) {
            c->clear();
            for (const RmbTaxEmployee& e : list)
                c->addItem(e.empNo + QStringLiteral(" - ") + e.name, e.empNo);
        }
        // The range starts as the whole list, in the order employees() gives. With no employees
        // nothing is selected and params() returns empty numbers.
        if (!list.isEmpty()) {
            from_->setCurrentIndex(0);
            to_->setCurrentIndex(int(list.size()) - 1);
        }
    });
}

RmbTaxParams TFormRMBReport::params() const
{
    auto number = [](const QComboBox* c) {
        // A typed number stands as typed; a chosen line gives its number.
        const int i = c->findText(c->currentText());
        // The line "0012 - NAME" gives its data "0012"; typed " 0012 " matches no line and is
        // trimmed to "0012", without a check that the employee exists.
        return i >= 0 ? c->itemData(i).toString() : c->currentText().trimmed();
    };
    return {period_, number(from_), number(to_)};
}

void TFormRMBReport::preview()
{
    ui::runAction(prompt_, [this] {
        const RmbTaxReport rep(db_, session_);
        // Read once, so build() and prepare() work from the same range.
        const RmbTaxParams p = params();
        lastLines_ = rep.build(p);
        lastDocument_ = report::layout(rep.prepare(p, *lastLines_));
        report::show(*lastDocument_, viewer_, this);
    });
}

} // namespace velto::reports
