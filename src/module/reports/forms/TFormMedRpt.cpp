/*
 * Collects the choices for the medical claim reports and shows or exports the result. The
 * constructor builds the widgets and then calls FormShow, which fills them and adapts them to the
 * request's option1. Button1Click fixes the period in period_, stores changed claim code ticks and
 * runs one of three Print methods. Two of these take their parameters from listingParams, while
 * the clinic report gathers its own. Several combo boxes are read by index, so the order of their
 * items is part of the logic.
 */
#include "module/reports/forms/TFormMedRpt.h"
#include "module/forms/library_form_tools.h"

#include "common/files/excel_writer.h"
#include "common/values/date_routines.h"
#include "module/library_employees.h"
#include "module/library_helpers.h"
#include "module/module_context.h"
#include "module/reports/clinic_report.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Sets the object name and returns the pointer with its own type, so a widget can be created,
// named and assigned in one expression.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QComboBox* list(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = named(new QComboBox(parent), name);
    box->addItems(items);
    return box;
}

} // namespace

TFormMedRpt::TFormMedRpt(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(L("TFormMedRpt"));
    setWindowTitle(L("Medical Report"));
    auto* top = new QVBoxLayout(this);
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    top->addWidget(PageControl1, 1);

    auto* dialog = new QWidget(PageControl1);
    auto* form = new QFormLayout(dialog);
    // The returned row has no parent yet; QFormLayout takes it over when it is passed to addRow.
    auto pair = [&](QWidget* a, QLabel* label, QWidget* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(a, 1);
        row->addWidget(label);
        row->addWidget(b, 1);
        return row;
    };
    wwDBLookupCombo1 = named(new QComboBox(dialog), "wwDBLookupCombo1");
    wwDBLookupCombo2 = named(new QComboBox(dialog), "wwDBLookupCombo2");
    form->addRow(L("From Employee#"), pair(wwDBLookupCombo1, new QLabel(L("To"), dialog), wwDBLookupCombo2));
    wwDBDateTimePicker1 = named(new QDateEdit(dialog), "wwDBDateTimePicker1");
    wwDBDateTimePicker2 = named(new QDateEdit(dialog), "wwDBDateTimePicker2");
    for (QDateEdit* e : {wwDBDateTimePicker1, wwDBDateTimePicker2}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(L("dd/MM/yyyy"));
    }
    form->addRow(L("From Claim Date"), pair(wwDBDateTimePicker1, new QLabel(L("To"), dialog), wwDBDateTimePicker2));
    wwDBComboBox1 = named(new QComboBox(dialog), "wwDBComboBox1");
    wwCbPrintPeriod2 = named(new QComboBox(dialog), "wwCbPrintPeriod2");
    LabelPeriod2 = named(new QLabel(L("To"), dialog), "LabelPeriod2");
    form->addRow(L("Print Period"), pair(wwDBComboBox1, LabelPeriod2, wwCbPrintPeriod2));
    // Index 0 means by pay period and 1 by date range, as read in wwDBComboBoxPrintChange and
    // listingParams.
    wwDBComboBoxPrint = list(dialog, "wwDBComboBoxPrint", {L("Pay Period"), L("Date Range")});
    LabelPrint = named(new QLabel(L("Print by"), dialog), "LabelPrint");
    form->addRow(LabelPrint, wwDBComboBoxPrint);
    // The index is cast to ClaimSort, so the items must follow the enum's order.
    // wwDBComboBoxTypeChange also relies on "Name" being at index 1.
    wwDBComboBoxSort = list(dialog, "wwDBComboBoxSort", {L("Record No/BatchNo"), L("Name"), L("Employee No")});
    LabelSort = named(new QLabel(L("Sort by"), dialog), "LabelSort");
    form->addRow(LabelSort, wwDBComboBoxSort);
    wwDBComboBoxType = list(dialog, "wwDBComboBoxType", {L("Max 5 Claim code"), L("Max 10 Claim Code")});
    LabelType = named(new QLabel(L("Report Type"), dialog), "LabelType");
    form->addRow(LabelType, wwDBComboBoxType);
    // This order must match the statuses array in listingParams, which is indexed with the
    // selected position.
    wwDBComboBoxAppr = list(dialog, "wwDBComboBoxAppr", {L("Approved"), L("Not Approved"), L("Verified"), L("Pending")});
    LabelAppr = named(new QLabel(L("Status"), dialog), "LabelAppr");
    form->addRow(LabelAppr, wwDBComboBoxAppr);
    // The index is cast to ClaimEntry, and the text is passed along as well, so a reordering here
    // would change which claims are asked for.
    wwDBComboBoxClm = list(dialog, "wwDBComboBoxClm",
                           {L("Entered in Both system"), L("Entered in Lumivale8"), L("Entered in ECLAIM")});
    LabelClm = named(new QLabel(L("Data Entry Via"), dialog), "LabelClm");
    form->addRow(LabelClm, wwDBComboBoxClm);
    CheckBoxTerm = named(new QCheckBox(L("Exclude Previous year Resigned Employee?"), dialog), "CheckBoxTerm");
    CheckBoxTerm->setChecked(true);
    CheckBoxBatch = named(new QCheckBox(L("Show Batch No?"), dialog), "CheckBoxBatch");
    CheckBoxDetail = named(new QCheckBox(L("Print in Detailed Format "), dialog), "CheckBoxDetail");
    CheckBoxDetail->setChecked(true);
    wwCbFlexi = named(new QCheckBox(L("Print Flexi Report?"), dialog), "wwCbFlexi");
    wwCbFileType = list(dialog, "wwCbFileType", {L("PDF"), L("Excel")});
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxTerm, CheckBoxBatch, CheckBoxDetail})
        form->addRow(w);
    form->addRow(pair(wwCbFlexi, new QLabel(dialog), wwCbFileType));
    PageControl1->addTab(dialog, L("Print Dialog"));

    auto* setup = new QWidget(PageControl1);
    auto* setupLayout = new QVBoxLayout(setup);
    wwDBGrid1 = named(new QTableWidget(0, 3, setup), "wwDBGrid1");
    wwDBGrid1->setHorizontalHeaderLabels({L("SELECTED"), L("CODE"), L("DESC")});
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // This stops typing in the cells. The ticks in column 0 can still be clicked because their
    // items are user-checkable.
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setupLayout->addWidget(wwDBGrid1);
    PageControl1->addTab(setup, L("Setup"));

    auto* buttons = new QHBoxLayout;
    Button1 = named(new QPushButton(L("&Preview"), this), "Button1");
    BitBtn1 = named(new QPushButton(L("Close"), this), "BitBtn1");
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(BitBtn1);
    top->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TFormMedRpt::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // These connections are made after the lists are filled, so the starting selections have
    // raised no signal; FormShow calls the print-by and flexi handlers itself to set the first
    // state.
    connect(wwDBComboBoxPrint, &QComboBox::currentIndexChanged, this, &TFormMedRpt::wwDBComboBoxPrintChange);
    connect(wwDBComboBoxType, &QComboBox::currentIndexChanged, this, &TFormMedRpt::wwDBComboBoxTypeChange);
    connect(wwCbFlexi, &QCheckBox::toggled, this, &TFormMedRpt::wwCbFlexiClick);
    // Only the tick column counts as a change to save. FormShow blocks the grid's signals while it
    // fills the rows, so loading does not set the flag.
    connect(wwDBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 0)
            ticksChanged_ = true;
    });
    FormShow();
}

void TFormMedRpt::setPrinter(const QString& printerName, const QString& paperName)
{
    printerName_ = printerName;
    paperName_ = paperName;
}

// Meant to run once: the employee and period boxes and the grid are appended to without being
// cleared, so a second call would list everything twice.
void TFormMedRpt::FormShow()
{
    ui::runAction(ctx_.prompt, [&] {
        const QList<LibraryEmployee> emps = LibraryEmployees(ctx_.db, QString::number(ctx_.year())).employees();
        for (QComboBox* box : {wwDBLookupCombo1, wwDBLookupCombo2})
            for (const LibraryEmployee& e : emps)
                box->addItem(e.empNo + L("  ") + e.name, e.empNo);
        // The default range covers all employees: with 40 of them the boxes stand at 0 and 39.
        // With none, both get -1 and the numbers passed on are empty.
        wwDBLookupCombo1->setCurrentIndex(emps.isEmpty() ? -1 : 0);
        wwDBLookupCombo2->setCurrentIndex(int(emps.size()) - 1);

        for (QComboBox* box : {wwDBComboBox1, wwCbPrintPeriod2}) {
            for (int m = 1; m <= 12; ++m)
                box->addItem(PeriodText(ctx_.year(), m));
            // Months count from 1 and items from 0, so month 3 selects index 2 in both boxes.
            box->setCurrentIndex(ctx_.month() - 1);
        }
        const QDate first(ctx_.year(), ctx_.month(), 1);
        // A month outside 1 to 12 makes the date invalid, and the pickers then keep the dates they
        // were created with.
        if (first.isValid()) {
            wwDBDateTimePicker1->setDate(first);
            wwDBDateTimePicker2->setDate(common::MonthEndDate(first));
        }

        // Without the blocker, placing the tick items would set ticksChanged_, and the next
        // preview would save ticks nobody had touched.
        const QSignalBlocker block(wwDBGrid1);
        for (const ClaimCodeTick& t : ClaimCodeTicks(ctx_.db, ctx_.userId())) {
            const int r = wwDBGrid1->rowCount();
            wwDBGrid1->insertRow(r);
            auto* tick = new QTableWidgetItem;
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            tick->setCheckState(t.ticked ? Qt::Checked : Qt::Unchecked);
            wwDBGrid1->setItem(r, 0, tick);
            wwDBGrid1->setItem(r, 1, new QTableWidgetItem(t.code));
            wwDBGrid1->setItem(r, 2, new QTableWidgetItem(t.description));
        }
    });
    CheckBoxDetail->setVisible(false);
    // Both handlers run before the option1 branch, so the settings made there have the last word.
    wwCbFlexiClick();
    wwDBComboBoxPrintChange();
    // Option "1" sets the dialog up for the clinic claim report. Controls that report does not
    // read are hidden, and the date pickers and the print-by choice are locked, since it works
    // from a single period.
    if (ctx_.request.option1 == QLatin1String("1")) {
        for (QWidget* w : std::initializer_list<QWidget*>{LabelAppr, wwDBComboBoxAppr, CheckBoxBatch, LabelType,
                                                          wwDBComboBoxType, LabelClm, wwDBComboBoxClm, CheckBoxTerm})
            w->setVisible(false);
        CheckBoxDetail->setVisible(true);
        LabelSort->setText(L("Option"));
        const QSignalBlocker block(wwDBComboBoxSort);
        // The sort box is reused for another question: index 0 now means company doctor only,
        // which PrintClinicClaimReport reads, and index 1 means all.
        wwDBComboBoxSort->clear();
        wwDBComboBoxSort->addItems({L("Company Doctor"), L("All")});
        wwDBComboBoxSort->setCurrentIndex(0);
        wwDBDateTimePicker1->setEnabled(false);
        wwDBDateTimePicker2->setEnabled(false);
        wwDBComboBoxPrint->setEnabled(false);
    }
}

// Just one pair of boxes is open at a time: the periods or the claim dates.
void TFormMedRpt::wwDBComboBoxPrintChange()
{
    const bool byPeriod = wwDBComboBoxPrint->currentIndex() == 0;
    wwDBComboBox1->setEnabled(byPeriod);
    wwCbPrintPeriod2->setEnabled(byPeriod);
    wwDBDateTimePicker1->setEnabled(!byPeriod);
    wwDBDateTimePicker2->setEnabled(!byPeriod);
}

// The report with ten codes is held to sorting by name, so the box is moved to index 1 and locked.
// Going back to five codes unlocks it but leaves it on "Name".
void TFormMedRpt::wwDBComboBoxTypeChange()
{
    const bool five = wwDBComboBoxType->currentIndex() == 0;
    wwDBComboBoxSort->setEnabled(five);
    if (!five)
        wwDBComboBoxSort->setCurrentIndex(1);
}

// The file type and the second period apply to the flexi report, so they show only while it is
// ticked.
void TFormMedRpt::wwCbFlexiClick()
{
    const bool on = wwCbFlexi->isChecked();
    wwCbFileType->setVisible(on);
    wwCbPrintPeriod2->setVisible(on);
    LabelPeriod2->setVisible(on);
}

// Returns the ticks in grid order. Each row was given all three items in FormShow, so the items
// can be read without a null check.
QList<ClaimCodeTick> TFormMedRpt::gridTicks() const
{
    QList<ClaimCodeTick> out;
    for (int r = 0; r < wwDBGrid1->rowCount(); ++r)
        out.append({wwDBGrid1->item(r, 1)->text(), wwDBGrid1->item(r, 2)->text(),
                    wwDBGrid1->item(r, 0)->checkState() == Qt::Checked});
    return out;
}

// Takes the period from period_ rather than from its box, so Button1Click must have set it first.
ClaimListingParams TFormMedRpt::listingParams() const
{
    ClaimListingParams p;
    p.userId = ctx_.userId();
    p.blockYear = ctx_.year();
    p.period = period_;
    p.period2 = wwCbPrintPeriod2->currentText();
    p.byDateRange = wwDBComboBoxPrint->currentIndex() == 1;
    p.fromDate = wwDBDateTimePicker1->date();
    p.toDate = wwDBDateTimePicker2->date();
    p.fromEmp = wwDBLookupCombo1->currentData().toString();
    p.toEmp = wwDBLookupCombo2->currentData().toString();
    // A box without a selection reports -1; max turns that into the first entry here and for the
    // status and entry boxes below.
    p.sort = ClaimSort(std::max(0, wwDBComboBoxSort->currentIndex()));
    p.tenCodes = wwDBComboBoxType->currentIndex() == 1;
    const ClaimStatus statuses[] = {ClaimStatus::Approved, ClaimStatus::NotApproved, ClaimStatus::Verified,
                                    ClaimStatus::Pending};
    p.status = statuses[std::max(0, wwDBComboBoxAppr->currentIndex())];
    p.entry = ClaimEntry(std::max(0, wwDBComboBoxClm->currentIndex()));
    p.entryText = wwDBComboBoxClm->currentText();
    p.excludeResigned = CheckBoxTerm->isChecked();
    p.showBatch = CheckBoxBatch->isChecked();
    p.hideWageFlag = ctx_.request.hideWage;
    p.companyHeading = ctx_.request.companyName;
    const QList<ClaimCodeTick> ticks = gridTicks();
    // The second argument follows the report type, 10 or 5, as the two reports have room for
    // different numbers of codes.
    p.codes = TakenClaimCodes(ticks, p.tenCodes ? 10 : 5);
    // Titles are added in the order of p.codes so that both lists run in parallel: codes C and A
    // give the description of C first, then that of A. This holds as long as a code appears once
    // in the grid.
    for (const QString& code : p.codes)
        for (const ClaimCodeTick& t : ticks)
            if (t.code == code)
                p.codeTitles << t.description;
    return p;
}

void TFormMedRpt::view(report::Document doc)
{
    ShowReport(doc, viewer_, this);
}

void TFormMedRpt::Button1Click()
{
    period_ = wwDBComboBox1->currentText();
    ui::runAction(ctx_.prompt, [&] {
        // The ticks are saved before the report is made. The flag is cleared only after the save,
        // so if that throws, the next click tries again.
        if (ticksChanged_) {
            SaveClaimCodeTicks(ctx_.db, ctx_.userId(), gridTicks());
            ticksChanged_ = false;
        }
        // The flexi tick takes precedence over option1, which otherwise decides between the
        // listing and the clinic report.
        if (wwCbFlexi->isChecked())
            PrintFlexiBenefitReport();
        else if (ctx_.request.option1 == QLatin1String("0"))
            PrintBenefitListing();
        else
            PrintClinicClaimReport();
    });
}

void TFormMedRpt::PrintBenefitListing()
{
    const ClaimListingParams p = listingParams();
    report::PreparedReport listing = BenefitListing(ctx_.db, p);
    if (listing.rows.isEmpty()) {
        ctx_.prompt.info(L("No record found"));
        return;
    }
    // Only the report with five codes follows the printer's paper, with Letter for any name but
    // "A4". The one with ten codes keeps the paper that BenefitListing set.
    if (!p.tenCodes)
        listing.report.page.paper = paperName_ == QLatin1String("A4") ? report::Paper::A4 : report::Paper::Letter;
    view(report::layout(listing));
}

void TFormMedRpt::PrintClinicClaimReport()
{
    ClinicReportParams p;
    p.period = period_;
    p.userId = ctx_.userId();
    p.fromEmp = wwDBLookupCombo1->currentData().toString();
    p.toEmp = wwDBLookupCombo2->currentData().toString();
    p.companyDoctorOnly = wwDBComboBoxSort->currentIndex() == 0;
    p.detailed = CheckBoxDetail->isChecked();
    p.hideWageFlag = ctx_.request.hideWage;
    p.codes = TakenClaimCodes(gridTicks(), 0);
    p.companyHeading = ctx_.request.companyName;
    std::optional<report::PreparedReport> rep = ClinicClaimReport(ctx_.db, ctx_.prompt, ctx_.progress, p);
    // An empty optional means there is no report to show, and the method ends without a message of
    // its own; a report without rows gets the message below.
    if (!rep)
        return;
    if (rep->rows.isEmpty()) {
        ctx_.prompt.info(L("No record found"));
        return;
    }
    rep->report.page.paper = paperName_ == QLatin1String("A4") ? report::Paper::A4 : report::Paper::Letter;
    view(report::layout(*rep));
}

void TFormMedRpt::PrintFlexiBenefitReport()
{
    const ClaimListingParams p = listingParams();
    const QList<FlexiClaim> claims = FlexiBenefitClaims(ctx_.db, p);
    // The workbook branch comes before the check for empty claims, so a workbook is written even
    // when there are none.
    if (wwCbFileType->currentIndex() == 1) {
        const QString suggested = FlexiWorkbookFileName(
            ctx_.data.DocFolder.isEmpty() ? QDir::currentPath() : ctx_.data.DocFolder, QDate::currentDate());
        // workbookPath_, when set, supplies the path in place of the save dialog; an empty path
        // ends the export without writing anything.
        const QString path = workbookPath_ ? workbookPath_()
                                           : QFileDialog::getSaveFileName(this, windowTitle(), suggested,
                                                                          L("*.xls (*.xls)"));
        if (path.isEmpty())
            return;
        common::ExcelWriter writer(ctx_.prompt);
        WriteFlexiWorkbook(writer, claims, path);
        ctx_.prompt.info(L("PROCESS COMPLETED."));
        // openWorkbook_, when set, receives the finished file; otherwise the desktop opens it with
        // the program registered for it.
        if (openWorkbook_)
            openWorkbook_(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    if (claims.isEmpty()) {
        ctx_.prompt.info(L("No record found"));
        return;
    }
    view(report::layout(FlexiBenefitReport(claims)));
}

} // namespace velto::module
