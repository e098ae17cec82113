/*
 * Edits the settings of one design column and hands them back by two routes. The constructor gets
 * a view of the column from OpenFieldSetting, and that view decides which controls are shown and
 * enabled. Ranges, valuation and the record filter go back through CloseFieldSetting when the
 * close button runs closeSetting. Heading and width belong to the caller, who sets them before
 * running the dialog and reads them back once it was accepted.
 */
#include "reports/udr/forms/TFreeform.h"

#include "platform/error.h"
#include "platform/ui/boundary.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velto::reports::udr {

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// An empty picker: its minimum date shows as blank.
const QDate NoDate(1752, 9, 14);

QDateEdit* datePicker(QWidget* parent, const char* name, QDate d)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(S("dd/MM/yyyy"));
    e->setMinimumDate(NoDate);
    // Qt switches the special text off when it is empty, so a single space stands for the blank
    // date.
    e->setSpecialValueText(S(" "));
    // QDateEdit ignores an invalid date, so a missing one has to be turned into NoDate to show as
    // blank.
    e->setDate(d.isValid() ? d : NoDate);
    return e;
}

// Turns the picker's blank state back into a null QDate, so NoDate itself stays inside these two
// helpers.
QDate dateOf(const QDateEdit* e)
{
    return e->date() == NoDate ? QDate() : e->date();
}

// Selects the entry by its stored value, not its caption. A value that is not in the list becomes
// the text of an editable combo and leaves a fixed one on its current entry.
void selectData(QComboBox* c, const QString& value)
{
    const int i = c->findData(value.trimmed());
    if (i >= 0) c->setCurrentIndex(i);
    else if (c->isEditable()) c->setEditText(value.trimmed());
}

} // namespace

TFreeform::TFreeform(db::Database& db, ReportDesigner& design, int column, const QString& loginPeriod, bool financial,
                     ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), design_(design), column_(column), financial_(financial), prompt_(prompt)
{
    setObjectName(S("Freeform"));
    setWindowTitle(S("Field Setting"));
    // The view has to be read before the controls are built, since its flags and values set them
    // up.
    view_ = OpenFieldSetting(db, design, column, loginPeriod);
    const ColumnParameters& p = view_.parameters;

    pages_ = new QTabWidget(this);
    pages_->setObjectName(S("PageControl1"));
    auto* descPage = new QWidget;
    descPage->setObjectName(S("TabSheet1"));
    heading_ = new QLineEdit(descPage);
    heading_->setObjectName(S("EditDesc"));
    heading_->setMaxLength(30);
    width_ = new QSpinBox(descPage);
    width_->setObjectName(S("EditWidth"));
    width_->setRange(0, 999);
    fixAllw_ = new QComboBox(descPage);
    fixAllw_->setObjectName(S("wwDBComboBox1"));
    const std::pair<const char*, const char*> kinds[] = {
        {"Transaction", ""}, {"Fixed Allowance", "F"}, {"Rate", "R"}, {"Frequency", "Q"},
        {"Claim. Cur.Amount# ", "1"}, {"Claim. YTD.Amount# ", "2"}, {"Claim. YTD Balance# ", "3"}, {"Claim. Entitlement# ", "4"}};
    for (const auto& [text, value] : kinds) fixAllw_->addItem(QString::fromLatin1(text), QString::fromLatin1(value));
    fixAllw_->setCurrentIndex(0);
    selectData(fixAllw_, p.fixAllw);
    auto* fixLabel = new QLabel(S("Field Parameter"), descPage);
    auto* descForm = new QFormLayout(descPage);
    descForm->addRow(S("Description   "), heading_);
    descForm->addRow(S("Field Width "), width_);
    descForm->addRow(fixLabel, fixAllw_);
    fixLabel->setVisible(view_.fieldParameter);
    fixAllw_->setVisible(view_.fieldParameter);
    pages_->addTab(descPage, S("Desc/Width"));

    auto* paramPage = new QWidget;
    paramPage->setObjectName(S("TabSheet2"));
    fromCode_ = new QComboBox(paramPage);
    fromCode_->setObjectName(S("wwDBLookupCombo1"));
    toCode_ = new QComboBox(paramPage);
    toCode_->setObjectName(S("wwDBLookupCombo2"));
    for (QComboBox* c : {fromCode_, toCode_}) {
        c->setEditable(true);
        for (const CodeChoice& code : view_.codes) c->addItem(code.code + S("  ") + code.desc, code.code);
        c->setEnabled(view_.codesEnabled);
        // The list shows code and description, but closeSetting reads the edit text as the code.
        // Choosing "A1  Basic" therefore has to leave just "A1" in the field.
        connect(c, qOverload<int>(&QComboBox::activated), c, [c](int i) { c->setEditText(c->itemData(i).toString()); });
    }
    // Filling the list makes its first entry current, which would look like a chosen range.
    // Setting the text replaces that with the stored code, or with nothing when codes do not
    // apply.
    fromCode_->setEditText(view_.codesEnabled ? p.frCode.trimmed() : QString());
    toCode_->setEditText(view_.codesEnabled ? p.toCode.trimmed() : QString());
    fromDate_ = datePicker(paramPage, "DateTimePicker1", view_.fromDate);
    toDate_ = datePicker(paramPage, "DateTimePicker2", view_.toDate);
    fromDate_->setEnabled(view_.datesEnabled);
    toDate_->setEnabled(view_.datesEnabled);
    leavePeriod_ = new QGroupBox(S("Leave Period"), paramPage);
    leavePeriod_->setObjectName(S("GroupBoxLeave"));
    fromPeriod_ = new QComboBox(leavePeriod_);
    fromPeriod_->setObjectName(S("ComboFromPeriod"));
    toPeriod_ = new QComboBox(leavePeriod_);
    toPeriod_->setObjectName(S("ComboToPeriod"));
    for (QComboBox* c : {fromPeriod_, toPeriod_}) {
        c->addItem(QString(), QString());
        for (int m = 1; m <= 12; ++m) c->addItem(QString::asprintf("%02d", m), QString::asprintf("%02d", m));
    }
    selectData(fromPeriod_, p.frPeriod);
    selectData(toPeriod_, p.toPeriod);
    auto* leaveForm = new QFormLayout(leavePeriod_);
    leaveForm->addRow(S("From Period"), fromPeriod_);
    leaveForm->addRow(S("To Period"), toPeriod_);
    leavePeriod_->setVisible(view_.leavePeriod);
    para1_ = new QComboBox(paramPage);
    para1_->setObjectName(S("wwDBComboBox2"));
    para1_->addItem(S("All Record"), QString());
    para1_->addItem(S("Last Record"), S("L"));
    selectData(para1_, p.para1);
    auto* paramForm = new QFormLayout(paramPage);
    paramForm->addRow(S("From Code >= "), fromCode_);
    paramForm->addRow(S("To Code    <="), toCode_);
    paramForm->addRow(S("From Date >= "), fromDate_);
    paramForm->addRow(S("To Date    <="), toDate_);
    paramForm->addRow(leavePeriod_);
    paramForm->addRow(S("Filtered Parameter"), para1_);
    if (view_.parameterPage) pages_->addTab(paramPage, S("Parameter"));
    else {
        // Without a tab nothing owns this page, so the dialog takes it over. Its controls must
        // exist in this case too, because closeSetting reads both date pickers whether or not the
        // page is shown.
        paramPage->setParent(this);
        paramPage->hide();
    }
    pages_->setCurrentIndex(0);

    auto* close = new QPushButton(S("&Close"), this);
    close->setObjectName(S("BitBtn1"));
    connect(close, &QPushButton::clicked, this, &TFreeform::closeSetting);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addWidget(pages_);
    top->addLayout(buttons);
}

QString TFreeform::GetHeading() const { return heading_->text(); }
// Text beyond the field's 30 characters is cut off here by QLineEdit.
void TFreeform::SetHeading(const QString& h) { heading_->setText(h.trimmed()); }
int TFreeform::GetWidth() const { return width_->value(); }
// The spin box clamps to 0 to 999, so a width of 1200 would come back from GetWidth as 999.
void TFreeform::SetWidth(int w) { width_->setValue(w); }

void TFreeform::closeSetting()
{
    // Starts from a copy of the settings as opened, so those whose controls were hidden or
    // disabled go back unchanged.
    ColumnParameters p = view_.parameters;
    if (view_.fieldParameter) p.fixAllw = fixAllw_->currentData().toString();
    if (view_.parameterPage) {
        if (view_.codesEnabled) {
            // Reads the text rather than the item data, because a code may be typed without being
            // in the list.
            p.frCode = fromCode_->currentText().trimmed();
            p.toCode = toCode_->currentText().trimmed();
        }
        if (view_.leavePeriod) {
            p.frPeriod = fromPeriod_->currentData().toString();
            p.toPeriod = toPeriod_->currentData().toString();
        }
        p.para1 = para1_->currentData().toString();
    }
    const bool ok = ui::runAction(prompt_, [&] {
        // The dates travel beside the parameters and without a test of datesEnabled; disabled
        // pickers still hold the dates of the view.
        CloseFieldSetting(design_, column_, view_, p, dateOf(fromDate_), dateOf(toDate_), financial_);
    });
    if (ok) accept();
    else reject();
}

} // namespace velto::reports::udr
