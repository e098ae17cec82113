/*
 * Turns a chosen kind of date and a from and to date into a listing by department. The constructor
 * builds and connects the widgets, then lets FormShow fill in the month held by the context. OK
 * gathers the widget values into QuickSearchParams, has QuickSearchListing prepare the report,
 * sets its paper, lays it out and passes it to the viewer. The values live in the widgets alone,
 * so each OK reads them afresh.
 */
#include "module/reminders/forms/TFormDairyDialog.h"

#include "common/values/date_routines.h"
#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "module/reminders/date_listing.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velto::module {

namespace {

// The space after the semicolon makes a blank the mask's filler, so an unfilled position still
// takes up its place: with just March 2024 typed the field shows "  /03/2024".
QLineEdit* dateMask(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Any part may stay blank: the listing then bounds only by the others.
    e->setInputMask(QStringLiteral("99/99/9999; "));
    return e;
}

// Replaces the whole date as soon as one part is missing: "  /03/2024" becomes today's date, and
// the typed month and year are lost with it. Text that ParseDateParts rejects with an Error falls
// back to a default DateParts and goes through the same test. A complete date is left as typed.
void todayWhenIncomplete(QLineEdit* edit)
{
    const DateParts p = [&] {
        try {
            return ParseDateParts(edit->displayText());
        } catch (const Error&) {
            return DateParts{};
        }
    }();
    if (!p.day || !p.month || !p.year)
        edit->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace

TFormDairyDialog::TFormDairyDialog(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TFormDairyDialog"));
    setWindowTitle(QStringLiteral("Quick Search Listing"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order here matters: BitBtn1Click passes the entry's index as the selection, so sorting
    // the box or adding an entry of its own would choose a different date.
    for (const QuickSearchSelection& s : QuickSearchSelections())
        ComboBox1->addItem(QString::fromLatin1(s.entry));
    form->addRow(QStringLiteral("Selection"), ComboBox1);
    MaskEdit1 = dateMask(QStringLiteral("MaskEdit1"), this);
    MaskEdit2 = dateMask(QStringLiteral("MaskEdit2"), this);
    MaskEdit1Button = new QToolButton(this);
    MaskEdit1Button->setObjectName(QStringLiteral("MaskEdit1Button"));
    MaskEdit2Button = new QToolButton(this);
    MaskEdit2Button->setObjectName(QStringLiteral("MaskEdit2Button"));
    for (QToolButton* b : {MaskEdit1Button, MaskEdit2Button})
        b->setText(QStringLiteral("..."));
    auto* from = new QHBoxLayout;
    from->addWidget(MaskEdit1);
    from->addWidget(MaskEdit1Button);
    auto* to = new QHBoxLayout;
    to->addWidget(MaskEdit2);
    to->addWidget(MaskEdit2Button);
    form->addRow(QStringLiteral("From Date (dd/mm/yy]"), from);
    form->addRow(QStringLiteral("To Date [dd/mm/yy]"), to);
    CheckBox1 = new QCheckBox(QStringLiteral("New page for each Department?"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    form->addRow(CheckBox1);
    top->addLayout(form);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    top->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormDairyDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(MaskEdit1Button, &QToolButton::clicked, this, &TFormDairyDialog::MaskEdit1ButtonClick);
    connect(MaskEdit2Button, &QToolButton::clicked, this, &TFormDairyDialog::MaskEdit2ButtonClick);
    // Comes last because it writes to the widgets created above. It runs once per dialog object,
    // so hiding and showing the same object again keeps what was typed.
    FormShow();
}

// February 2024 gives 01/02/2024 and 29/02/2024. When the context's year and month form no valid
// date, such as month 0, both fields stay blank.
void TFormDairyDialog::FormShow()
{
    ComboBox1->setCurrentIndex(0);
    const QDate first(ctx_.year(), ctx_.month(), 1);
    if (first.isValid()) {
        MaskEdit1->setText(first.toString(QStringLiteral("dd/MM/yyyy")));
        MaskEdit2->setText(common::MonthEndDate(first).toString(QStringLiteral("dd/MM/yyyy")));
    }
}

void TFormDairyDialog::MaskEdit1ButtonClick() { todayWhenIncomplete(MaskEdit1); }
void TFormDairyDialog::MaskEdit2ButtonClick() { todayWhenIncomplete(MaskEdit2); }

void TFormDairyDialog::BitBtn1Click()
{
    ui::runAction(ctx_.prompt, [&] {
        QuickSearchParams p;
        p.userId = ctx_.userId();
        p.selection = ComboBox1->currentIndex();
        // displayText() keeps the blanks in their places, whereas text() strips them from a masked
        // field: "  /03/2024" would arrive as "/03/2024".
        p.fromText = MaskEdit1->displayText();
        p.toText = MaskEdit2->displayText();
        p.newPagePerDepartment = CheckBox1->isChecked();
        p.companyHeading = ctx_.request.companyName;
        // A filter made up of spaces counts as no query.
        p.withQuery = !ctx_.request.employeeFilter.trimmed().isEmpty();
        p.queryDescription = ctx_.request.queryTitle;
        report::PreparedReport prepared = QuickSearchListing(ctx_.db, p);
        // The paper has to be set before layout(), which produces the finished pages from it.
        // Every name other than "A4" ends up as Letter.
        prepared.report.page.paper =
            DefaultPaperName(int(ctx_.request.printerIndex)) == QLatin1String("A4") ? report::Paper::A4 : report::Paper::Letter;
        const report::Document doc = report::layout(prepared);
        ShowReport(doc, viewer_, this);
    });
}

} // namespace velto::module
