/*
 * Runs a dialog that prints one report over a from/to range of codes. The constructor builds the
 * widgets and fills both lists from the same entries; a click then passes the two selected codes
 * to the derived class's build, and the result is laid out and shown. setPrinter has to come
 * before the click to affect the paper, which is otherwise A4.
 */
#include "module/maintenance/forms/range_report_form.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "platform/report/layout.h"
#include "platform/ui/boundary.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::module {

RangeReportForm::RangeReportForm(ModuleContext& ctx, const Labels& labels, const std::function<QList<Entry>()>& entries,
                                 QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QLatin1String(labels.objectName));
    setWindowTitle(QLatin1String(labels.caption));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    wwDBLookupCombo1 = new QComboBox(this);
    wwDBLookupCombo1->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    wwDBLookupCombo2 = new QComboBox(this);
    wwDBLookupCombo2->setObjectName(QStringLiteral("wwDBLookupCombo2"));
    form->addRow(QLatin1String(labels.from), wwDBLookupCombo1);
    form->addRow(QLatin1String(labels.to), wwDBLookupCombo2);
    top->addLayout(form);
    auto* buttons = new QHBoxLayout;
    BitBtn2 = new QPushButton(QLatin1String(labels.print), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    top->addLayout(buttons);
    connect(BitBtn2, &QPushButton::clicked, this, &RangeReportForm::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // The lists are read after all widgets and connections exist, so a failed read is reported by
    // runAction and still leaves a dialog that can be closed.
    ui::runAction(ctx_.prompt, [&] {
        const QList<Entry> list = entries();
        for (QComboBox* box : {wwDBLookupCombo1, wwDBLookupCombo2})
            for (const Entry& e : list)
                box->addItem(e.code + QStringLiteral("  ") + e.text, e.code);
        // The default is the whole range: with three entries the boxes stand on 0 and 2. With
        // none, both get -1, which is no selection.
        wwDBLookupCombo1->setCurrentIndex(list.isEmpty() ? -1 : 0);
        wwDBLookupCombo2->setCurrentIndex(int(list.size()) - 1);
    });
}

void RangeReportForm::setPrinter(const QString& printerName, const QString& paperName)
{
    printerName_ = printerName;
    paperName_ = paperName;
}

void RangeReportForm::BitBtn2Click()
{
    // The derived build is virtual and may be called here, since the object is complete by the
    // time a button is clicked.
    ui::runAction(ctx_.prompt, [&] {
        // The item data carries the bare code, while the visible text also has the description.
        // Without a selection both codes reach build as empty strings.
        report::PreparedReport rep = build(wwDBLookupCombo1->currentData().toString(),
                                           wwDBLookupCombo2->currentData().toString(), ctx_.request.companyName);
        if (rep.rows.isEmpty()) {
            ctx_.prompt.info(QStringLiteral("No record found"));
            return;
        }
        // The paper is set on the report before layout, which needs the page size. Only the exact
        // name A4 selects A4; another name gives Letter.
        rep.report.page.paper = paperName_ == QLatin1String("A4") ? report::Paper::A4 : report::Paper::Letter;
        ShowReport(report::layout(rep), viewer_, this);
    });
}

} // namespace velto::module
