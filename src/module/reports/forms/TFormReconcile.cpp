/*
 * Offers a choice of two layouts and previews the payroll reconciliation of the login month. A
 * click copies user, period and request flags from the context into the options, runs the
 * reconciliation with the context's progress object, sets the paper and only then lays the pages
 * out. The opener is expected to call setPrinter before the form is shown, since the paper name is
 * read at preview time.
 */
#include "module/reports/forms/TFormReconcile.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "module/reports/payroll_reconcile.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::module {

TFormReconcile::TFormReconcile(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TFormReconcile"));
    setWindowTitle(QStringLiteral("Payroll Reconciliation"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    RadioGroup1 = new QComboBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // The order matters: BitBtn2Click takes index 1 as landscape and anything else as the standard
    // format.
    RadioGroup1->addItems({QStringLiteral("Standard Format"), QStringLiteral("Landscape Format ")});
    form->addRow(QStringLiteral("Option"), RadioGroup1);
    top->addLayout(form);
    BitBtn2 = new QPushButton(QStringLiteral("&Preview"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    top->addWidget(BitBtn2);
    btnClose = AddCloseButton(*this, *top);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormReconcile::BitBtn2Click);
}

void TFormReconcile::setPrinter(const QString& printerName, const QString& paperName)
{
    printerName_ = printerName;
    paperName_ = paperName;
}

void TFormReconcile::BitBtn2Click()
{
    ui::runAction(ctx_.prompt, [&] {
        ReconcileOptions o;
        o.userId = ctx_.userId();
        o.year = ctx_.year();
        o.month = ctx_.month();
        o.hideWageFlag = ctx_.request.hideWage;
        o.option2 = ctx_.request.option2;
        o.companyHeading = ctx_.request.companyName;
        o.landscape = RadioGroup1->currentIndex() == 1;
        ReconcileRun run = BuildReconciliation(ctx_.db, o, ctx_.progress);
        // A stopped run shows nothing of what it had found.
        if (run.cancelled)
            return;
        // Only the exact name "Letter" selects Letter; any other name, and the empty one a form
        // has before setPrinter, gives A4. The paper is set before layout, which works from the
        // finished report.
        run.report.report.page.paper = paperName_ == QLatin1String("Letter") ? report::Paper::Letter : report::Paper::A4;
        const report::Document doc = report::layout(run.report);
        ShowReport(doc, showPreview_, this);
    });
}

} // namespace velto::module
