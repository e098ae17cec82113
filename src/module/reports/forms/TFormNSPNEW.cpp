/*
 * Lets the user choose a first and a last employee and previews the make-up pay report for that
 * range. The constructor builds the two look-ups and the buttons, then fills the look-ups once
 * from the service. Previewing passes the texts of both boxes to the same service, lays out what
 * comes back and hands it to the injected viewer or, with none set, to a modal print preview. Both
 * service calls run inside ui::runAction with the context's prompt.
 */
#include "module/reports/forms/TFormNSPNEW.h"

#include "module/module_context.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::module {

namespace {

// A look-up of the employees: the number in the box, number and name in
// its list.
QComboBox* nspEmployeeBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // A typed number is not added to the list, so the text of the box need not match a row in it.
    box->setInsertPolicy(QComboBox::NoInsert);
    auto* view = new QTableView(box);
    view->horizontalHeader()->setVisible(false);
    view->verticalHeader()->setVisible(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // FormShow casts the box's model back to QStandardItemModel, so this type has to stay. Column
    // 0 becomes the text of the box; column 1 is seen only in the drop-down list.
    box->setModel(new QStandardItemModel(0, 2, box));
    box->setView(view);
    box->setModelColumn(0);
    view->setColumnWidth(0, 12 * box->fontMetrics().averageCharWidth() + 8);
    view->setColumnWidth(1, 40 * box->fontMetrics().averageCharWidth() + 8);
    return box;
}

} // namespace

TFormNSPNEW::TFormNSPNEW(ModuleContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), service_(ctx)
{
    setObjectName(QStringLiteral("TFormNSPNEW"));
    setWindowTitle(QStringLiteral("NSP Report Dialog Ver 9.02"));
    auto* top = new QVBoxLayout(this);
    auto* boxes = new QFormLayout;
    wwDBLookupCombo1 = nspEmployeeBox(QStringLiteral("wwDBLookupCombo1"), this);
    wwDBLookupCombo2 = nspEmployeeBox(QStringLiteral("wwDBLookupCombo2"), this);
    boxes->addRow(QStringLiteral("From Employee "), wwDBLookupCombo1);
    boxes->addRow(QStringLiteral("To Employee"), wwDBLookupCombo2);
    top->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Preview"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // An auto-default button takes over as default while it has the focus; with that off for
    // Close, Enter stays with Preview.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    top->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormNSPNEW::preview);
    FormShow();
}

// Called once, at the end of the constructor, when both boxes exist. It appends without clearing,
// so a second call would list each employee twice.
void TFormNSPNEW::FormShow()
{
    QList<LibraryEmployee> employees;
    ui::runAction(ctx_.prompt, [&] { employees = service_.employees(); });
    for (QComboBox* box : {wwDBLookupCombo1, wwDBLookupCombo2}) {
        auto* model = static_cast<QStandardItemModel*>(box->model());
        for (const LibraryEmployee& e : std::as_const(employees))
            model->appendRow({new QStandardItem(e.empNo), new QStandardItem(e.name)});
    }
    // The range starts as the whole list: with 3 employees the boxes stand at rows 0 and 2. An
    // empty list leaves both boxes blank.
    if (!employees.isEmpty()) {
        wwDBLookupCombo1->setCurrentIndex(0);
        wwDBLookupCombo2->setCurrentIndex(int(employees.size()) - 1);
    }
}

void TFormNSPNEW::preview()
{
    ui::runAction(ctx_.prompt, [&] {
        // The texts are read rather than the selected rows, so a number typed by hand reaches the
        // service as it stands.
        const std::optional<report::PreparedReport> prepared =
            service_.PrintNspReport(wwDBLookupCombo1->currentText(), wwDBLookupCombo2->currentText());
        // Stopped by the user: nothing to show.
        if (!prepared)
            return;
        const report::Document doc = report::layout(*prepared);
        if (showPreview_) {
            showPreview_(doc);
            return;
        }
        std::unique_ptr<QPrintPreviewDialog> dlg = report::makePreview(doc, this);
        dlg->setWindowTitle(QStringLiteral("NSP Report"));
        dlg->setWindowState(Qt::WindowMaximized);
        // Blocks until the window is closed, so doc outlives the preview made from it.
        dlg->exec();
    });
}

} // namespace velto::module
