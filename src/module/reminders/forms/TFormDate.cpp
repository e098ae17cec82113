/*
 * Produces the listing for a from and to date in two stages: BuildDateList fills the user's work
 * rows, then HireListing prepares the report from them. Both receive the same HireListingParams,
 * so the rows and the printed report share one range. The constructor sets the dates to the month
 * held by the context, and the preview command reads the widgets at each click.
 */
#include "module/reminders/forms/TFormDate.h"

#include "common/values/date_routines.h"
#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "module/reminders/date_listing.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::module {

TFormDate::TFormDate(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TFormDate"));
    setWindowTitle(QStringLiteral("Confirm & hire Listing"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The system locale's short format also decides the texts that BitBtn2Click passes on as
    // fromText and toText; the range itself travels as QDate values and does not depend on it.
    const QString shortDate = QLocale().dateFormat(QLocale::ShortFormat);
    DateEdit1 = new QDateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit2 = new QDateEdit(this);
    DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
    for (QDateEdit* e : {DateEdit1, DateEdit2}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(shortDate);
    }
    form->addRow(QStringLiteral("From Date"), DateEdit1);
    form->addRow(QStringLiteral("To Date"), DateEdit2);
    CheckBox1 = new QCheckBox(QStringLiteral("New Page for each Title Group ?"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    form->addRow(CheckBox1);
    top->addLayout(form);
    auto* buttons = new QHBoxLayout;
    BitBtn2 = new QPushButton(QStringLiteral("&Preview"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    top->addLayout(buttons);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormDate::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // April 2024 gives 1 to 30 April. If the context holds no valid month, the two fields keep the
    // date a new QDateEdit starts with.
    const QDate first(ctx_.year(), ctx_.month(), 1);
    if (first.isValid()) {
        DateEdit1->setDate(first);
        DateEdit2->setDate(common::MonthEndDate(first));
    }
}

// The rows must be built before HireListing is called. A cancelled build leaves the action at
// once, so no report is shown from a partly filled set, and the dialog stays open for another try.
void TFormDate::BitBtn2Click()
{
    ui::runAction(ctx_.prompt, [&] {
        HireListingParams p;
        p.userId = ctx_.userId();
        p.from = DateEdit1->date();
        p.to = DateEdit2->date();
        p.year = ctx_.year();
        p.newPagePerTitle = CheckBox1->isChecked();
        p.companyHeading = ctx_.request.companyName;
        p.queryDescription = ctx_.request.queryTitle;
        p.fromText = DateEdit1->text();
        p.toText = DateEdit2->text();
        if (BuildDateList(ctx_.db, p, ctx_.progress).cancelled)
            return;
        report::PreparedReport prepared = HireListing(ctx_.db, p);
        // Set ahead of layout(), since the page size decides where the pages break. Names other
        // than "A4" give Letter.
        prepared.report.page.paper =
            DefaultPaperName(int(ctx_.request.printerIndex)) == QLatin1String("A4") ? report::Paper::A4 : report::Paper::Letter;
        const report::Document doc = report::layout(prepared);
        ShowReport(doc, viewer_, this);
    });
}

} // namespace velto::module
