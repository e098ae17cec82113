/*
 * Maintains the survey's code mappings in one grid per category and prints the survey return for a
 * chosen format and set of dates. Edits in the grids go straight to the database through
 * SetSurveyCodeField, so there is no separate save step. The format sets the default dates, and
 * the as-at date in turn sets the period. The Report command collects the user's rows, reads the
 * figures back and sends the error listing and the return through printDocuments, which joins
 * neighbouring sections of equal page setup.
 */
#include "module/reminders/forms/TFormSurvey.h"
#include "module/forms/library_form_tools.h"

#include "module/module_context.h"
#include "module/reminders/forms/TFormSurvey2.h"
#include "module/reminders/labour_survey_codes.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

// Decodes Latin-1, so the literals passed in must stay within that character set.
QString L(const char* s) { return QString::fromLatin1(s); }

QDateEdit* dateField(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(L(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(L("dd/MM/yyyy"));
    return d;
}

// Decides whether printDocuments may append one document's pages to another. A document has a
// single page setup for all its pages, so paper, orientation and all four margins must agree.
bool samePage(const report::PageSetup& a, const report::PageSetup& b)
{
    return a.paper == b.paper && a.orientation == b.orientation && a.marginLeft == b.marginLeft &&
           a.marginTop == b.marginTop && a.marginRight == b.marginRight && a.marginBottom == b.marginBottom;
}

} // namespace

TFormSurvey::TFormSurvey(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(L("TFormSurvey"));
    setWindowTitle(L("MOM Survey Dialog"));
    // Taken once when the dialog is built. The year is the first four digits of the period: 202403
    // gives 2024.
    userId_ = ctx.userId();
    period_ = QString::number(ctx.period());
    year_ = period_.left(4).toInt();

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(L("PageControl1"));
    layout->addWidget(PageControl1);

    auto* general = new QWidget(PageControl1);
    general->setObjectName(L("TabGeneral"));
    auto* gl = new QVBoxLayout(general);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(L("Report Format"), general));
    cbFormat = new QComboBox(general);
    cbFormat->setObjectName(L("cbFormat"));
    // The second argument is the value format() returns and the code compares with "F1" and "F2";
    // the caption is for display and plays no part in those tests.
    cbFormat->addItem(L("FORMAT1"), L("F1"));
    cbFormat->addItem(L("FORMAT2"), L("F2"));
    formatRow->addWidget(cbFormat);
    formatRow->addStretch();
    gl->addLayout(formatRow);
    auto* range = new QGroupBox(L("Data Range"), general);
    auto* rl = new QGridLayout(range);
    LabelOpening = new QLabel(L("(a) Date in Part I(a)"), range);
    LabelOpening->setObjectName(L("LabelOpening"));
    wwDBDateTimePicker2 = dateField("wwDBDateTimePicker2", range);
    LabelAsAt = new QLabel(range);
    LabelAsAt->setObjectName(L("LabelAsAt"));
    wwDBDateTimePicker1 = dateField("wwDBDateTimePicker1", range);
    LabelPeriod = new QLabel(range);
    LabelPeriod->setObjectName(L("LabelPeriod"));
    wwDBDateTimePickerB1 = dateField("wwDBDateTimePickerB1", range);
    wwDBDateTimePickerB2 = dateField("wwDBDateTimePickerB2", range);
    rl->addWidget(LabelOpening, 0, 0);
    rl->addWidget(wwDBDateTimePicker2, 0, 1);
    rl->addWidget(LabelAsAt, 1, 0);
    rl->addWidget(wwDBDateTimePicker1, 1, 1);
    rl->addWidget(LabelPeriod, 2, 0);
    rl->addWidget(wwDBDateTimePickerB1, 2, 1);
    rl->addWidget(new QLabel(L("to"), range), 2, 2);
    rl->addWidget(wwDBDateTimePickerB2, 2, 3);
    gl->addWidget(range);
    gl->addStretch();
    PageControl1->addTab(general, L("General"));

    struct Tab {
        const char* caption;
        const char* category;
        const char* grid;
    };
    // The category is the key given to the mapping services, and the grid name is the one FormShow
    // looks up. The two lists must agree: a category entered here alone would get a tab whose grid
    // is never filled.
    const Tab tabs[] = {{"Occupation", "OCU", "gridOCU"},
                        {"Resignation Code", "TER", "gridTER"},
                        {"Employment Status", "TEN", "gridTEN"},
                        {"Weekly Pattern", "GR#", "gridGR"},
                        {"Highest Education", "EDU", "gridEDU"}};
    for (const Tab& t : tabs) {
        auto* page = new QWidget(PageControl1);
        auto* pl = new QVBoxLayout(page);
        pl->addWidget(mappingGrid(L(t.category), L(t.grid)));
        if (QLatin1String(t.category) == QLatin1String("EDU")) {
            // The retrenched employees' Annex C codes are kept beside the
            // education codes they derive from.
            btnEducation = new QPushButton(L("Education Code Mapping"), page);
            btnEducation->setObjectName(L("btnEducation"));
            connect(btnEducation, &QPushButton::clicked, this, &TFormSurvey::btnEducationClick);
            auto* row = new QHBoxLayout;
            row->addStretch();
            row->addWidget(btnEducation);
            pl->addLayout(row);
        }
        PageControl1->addTab(page, L(t.caption));
    }

    auto* bottom = new QHBoxLayout;
    LabelCOUNT = new QLabel(this);
    LabelCOUNT->setObjectName(L("LabelCOUNT"));
    bottom->addWidget(LabelCOUNT, 1);
    BitBtnPreview = new QPushButton(L("Report"), this);
    BitBtnPreview->setObjectName(L("BitBtnPreview"));
    BitBtn1 = new QPushButton(L("Checking Report"), this);
    BitBtn1->setObjectName(L("BitBtn1"));
    btnClose = new QPushButton(L("Close"), this);
    btnClose->setObjectName(L("btnClose"));
    bottom->addWidget(BitBtnPreview);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    // The checking listing is the maintenance user's.
    BitBtn1->setVisible(ctx.isMaintenanceUser());

    connect(BitBtnPreview, &QPushButton::clicked, this, &TFormSurvey::BitBtnPreviewClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormSurvey::BitBtn1Click);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the entries were added, because adding the first one already changes the
    // current index. With an earlier connection formatChanged would run before the labels and date
    // fields exist.
    connect(cbFormat, &QComboBox::currentIndexChanged, this, [this] { formatChanged(); });
    connect(wwDBDateTimePicker1, &QDateEdit::dateChanged, this, [this] { wwDBDateTimePicker1Change(); });

    // Needs the grids, the date fields and the connections above, so it closes the constructor.
    FormShow();
}

QString TFormSurvey::format() const
{
    return cbFormat->currentData().toString();
}

// The opening date is filled in for either format, but formatChanged shows and sets its field for
// F2 alone; under F1 the value is whatever the hidden field holds.
SurveyDates TFormSurvey::dates() const
{
    SurveyDates d;
    d.asAt = wwDBDateTimePicker1->date();
    d.opening = wwDBDateTimePicker2->date();
    d.periodStart = wwDBDateTimePickerB1->date();
    d.periodEnd = wwDBDateTimePickerB2->date();
    return d;
}

// The order matters. formatChanged sets the period end from which the leave year is read, and the
// missing pay group codes are added before the grids are filled, so that they can appear among the
// rows.
void TFormSurvey::FormShow()
{
    PageControl1->setCurrentIndex(0);
    formatChanged();
    ui::runAction(ctx_.prompt, [&] {
        leaveYear_ = ReadSurveyLeaveYear(ctx_.db, wwDBDateTimePickerB2->date());
        AddMissingPayGroupCodes(ctx_.db, year_);
    });
    for (const char* c : {"OCU", "TER", "TEN", "GR#", "EDU"}) {
        // The object name is "grid" plus the category, as in "gridOCU", except that "GR#" drops
        // its last character. A name without a matching grid is passed over silently.
        const QString name = QLatin1String(c) == QLatin1String("GR#") ? L("gridGR") : L("grid") + L(c);
        if (auto* grid = findChild<QTableWidget*>(name))
            fillGrid(grid, L(c));
    }
}

// Each change of format puts the default dates back, so dates the user had chosen are replaced.
// The opening date is left alone when switching to F1, where its field is hidden.
void TFormSurvey::formatChanged()
{
    const bool f2 = format() == QLatin1String("F2");
    LabelOpening->setVisible(f2);
    wwDBDateTimePicker2->setVisible(f2);
    const SurveyDates d = SurveyDefaultDates(year_, f2 ? L("F2") : L("F1"));
    if (f2) {
        wwDBDateTimePicker2->setDate(d.opening);
        LabelAsAt->setText(L("(b) Date in Part I(b)"));
        LabelPeriod->setText(L("(c) Date Range Part (II)/(III)"));
    } else {
        LabelAsAt->setText(L("(a) Total number of paid employees as at"));
        LabelPeriod->setText(L("(b and c) Number of new employees who\njoined/left your establishment"));
    }
    wwDBDateTimePicker1->setDate(d.asAt);
    // Unchanged dates send no change: the period is set here as well.
    wwDBDateTimePicker1Change();
}

// Moving the as-at date recalculates both ends of the period and overwrites ends entered by hand.
// A user who wants a different period must therefore set the as-at date first.
void TFormSurvey::wwDBDateTimePicker1Change()
{
    QDate start, end;
    SurveyPeriodFromAsAt(wwDBDateTimePicker1->date(), start, end);
    wwDBDateTimePickerB1->setDate(start);
    wwDBDateTimePickerB2->setDate(end);
}

// Creates the headings and the write-back; fillGrid adds the rows later. Columns 0 and 1 are the
// code and its description, and the category's mapping columns follow from column 2. The grid
// moves under its tab page when it is added to the layout there, yet findChild still reaches it
// because it searches all levels.
QTableWidget* TFormSurvey::mappingGrid(const QString& category, const QString& objectName)
{
    auto* grid = new QTableWidget(this);
    grid->setObjectName(objectName);
    grid->setProperty("category", category);
    QStringList heads{L("Code"), L("Description")};
    for (const SurveyMappingColumn& c : SurveyMappingColumns(category))
        heads << c.caption;
    grid->setColumnCount(int(heads.size()));
    grid->setHorizontalHeaderLabels(heads);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    connect(grid, &QTableWidget::itemChanged, this, [this, grid, category](QTableWidgetItem* item) {
        // Placing an item in the table also raises itemChanged, so without the filling_ test
        // loading a grid would write every text value back to the database. The first two columns
        // are not mapping fields, and subtracting 2 below would give a negative index for them.
        if (filling_ || item->column() < 2)
            return;
        const auto columns = SurveyMappingColumns(category);
        // An edit in column 3 belongs to mapping column 1.
        const SurveyMappingColumn& col = columns.at(item->column() - 2);
        const QString code = grid->item(item->row(), 0)->text();
        ui::runAction(ctx_.prompt, [&] { SetSurveyCodeField(ctx_.db, category, code, col.field, item->text().trimmed()); });
    });
    return grid;
}

void TFormSurvey::fillGrid(QTableWidget* grid, const QString& category)
{
    // Stays set for the whole fill, because each setItem below reaches the itemChanged handler.
    filling_ = true;
    QList<SurveyCodeRow> rows;
    ui::runAction(ctx_.prompt, [&] { rows = SurveyCodeRows(ctx_.db, category); });
    const auto columns = SurveyMappingColumns(category);
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const SurveyCodeRow& row = rows[r];
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? row.code : row.description);
            // The code is the key the handlers write under, so it must not be editable; the
            // description is locked along with it.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(r, c, item);
        }
        for (int i = 0; i < columns.size(); ++i) {
            const SurveyMappingColumn& col = columns[i];
            // Any field not named in this chain is shown from n3Claim, so a new mapping field
            // needs its own branch here.
            const QString value = col.field == QLatin1String("APY_MSG")   ? row.apyMsg
                                  : col.field == QLatin1String("N1CLAIM") ? row.n1Claim
                                  : col.field == QLatin1String("N2CLAIM") ? row.n2Claim
                                                                          : row.n3Claim;
            const int column = i + 2;
            const QString code = row.code;
            const QString field = col.field;
            if (col.tick) {
                auto* box = new QCheckBox(grid);
                box->setObjectName(QStringLiteral("%1_%2_%3").arg(grid->objectName(), code, field));
                // Set before the signal is connected, so showing the stored state writes nothing.
                // The filling_ flag would not help here, as a cell widget does not go through
                // itemChanged.
                box->setChecked(value == QLatin1String("T"));
                // The code and field are captured by value, since the loop's variables are gone by
                // the time the box is clicked. Ticking stores "T" and clearing stores an empty
                // string.
                connect(box, &QCheckBox::toggled, this, [this, category, code, field](bool on) {
                    ui::runAction(ctx_.prompt,
                                  [&] { SetSurveyCodeField(ctx_.db, category, code, field, on ? L("T") : QString()); });
                });
                grid->setCellWidget(r, column, box);
            } else if (!col.choices.isEmpty()) {
                auto* list = new QComboBox(grid);
                list->setObjectName(QStringLiteral("%1_%2_%3").arg(grid->objectName(), code, field));
                list->addItem(QString(), QString());
                for (const SurveyChoice& ch : col.choices)
                    list->addItem(ch.first, ch.second);
                // The blank entry sits at index 0, so the second choice is found at index 2. A
                // stored value that is not among the choices shows as blank but stays in the
                // database until the user picks another entry, because the signal is connected
                // after the index is set.
                const int at = list->findData(value);
                list->setCurrentIndex(at < 0 ? 0 : at);
                connect(list, &QComboBox::currentIndexChanged, this, [this, list, category, code, field] {
                    ui::runAction(ctx_.prompt, [&] {
                        SetSurveyCodeField(ctx_.db, category, code, field, list->currentData().toString());
                    });
                });
                grid->setCellWidget(r, column, list);
            } else {
                // Free text needs no connection of its own: the grid's itemChanged handler from
                // mappingGrid stores later edits.
                grid->setItem(r, column, new QTableWidgetItem(value));
            }
        }
    }
    filling_ = false;
}

// The button is off while the command runs, so a second click cannot start another collection for
// the same user on top of the first.
void TFormSurvey::BitBtnPreviewClick()
{
    BitBtnPreview->setEnabled(false);
    ui::runAction(ctx_.prompt, [&] {
        // Read once, so that the annex, the collection and the title all use the same dates even
        // if a field changes meanwhile.
        const SurveyDates d = dates();
        SurveyReturnInput in;
        in.format = format();
        in.dates = d;
        {
            // The inner block limits the life of this scope: it ends before the sections are
            // prepared and previewed.
            ui::ProgressScope scope(ctx_.progress, 100, L("Processing..."));
            if (in.format == QLatin1String("F2"))
                in.annexA = AnnexAList(ctx_.db, userId_, ctx_.request.hideWage, d.periodStart, d.periodEnd);
            LabourSurvey survey(ctx_.db, userId_, ctx_.year());
            // Kept in a member so that lastRun() can report it after the command has ended.
            run_ = survey.collect(in.format, d, leaveYear_, ctx_.progress);
            LabelCOUNT->setText(run_.countText);
            // The company found is the dialog's; the block keeps its heading,
            // so that a second run finds the company the same way.
            company_ = ReadSurveyCompany(ctx_.db, ctx_.request, ctx_.prompt);
        }
        in.title = SurveyTitle(d.periodStart, d.periodEnd);
        in.companyName = company_.name;
        in.registrationNo = company_.registrationNo;
        in.older = run_.older;
        // A stopped run is still printed, with the return marked as incomplete and the counts
        // reached so far.
        in.complete = !run_.stopped;
        in.processed = run_.processed;
        in.selected = run_.selected;
        QList<report::PreparedReport> reports;
        // Read after the collection and placed ahead of the return, so the user meets the errors
        // before the figures. Without errors the return stands alone.
        const QStringList errors = SurveyErrorTexts(ctx_.db, userId_);
        if (!errors.isEmpty())
            reports << SurveyErrorListing(errors);
        reports << SurveyReturnSections(SurveyFigures::read(ctx_.db, userId_), in);
        printDocuments(reports);
    });
    BitBtnPreview->setEnabled(true);
}

// Uses the format and dates as they stand on the form and does not call collect() itself. An empty
// result gives a message in place of an empty preview.
void TFormSurvey::BitBtn1Click()
{
    ui::runAction(ctx_.prompt, [&] {
        const QList<SurveyCheckRow> rows = SurveyCheckingList(ctx_.db, userId_, format(), dates());
        if (rows.isEmpty()) {
            ctx_.prompt.info(L("No record found"));
            return;
        }
        printDocuments({SurveyCheckingListing(rows)});
    });
}

void TFormSurvey::btnEducationClick()
{
    // The form lives on the stack, so a function set through setMappingShow must be done with the
    // reference when it returns; showing the form without waiting would leave it destroyed.
    TFormSurvey2 form(ctx_, this);
    if (mappingShow_)
        mappingShow_(form);
    else
        form.exec();
}

void TFormSurvey::printDocuments(const QList<report::PreparedReport>& reports)
{
    // Sections on the same paper go to one preview, one after the other;
    // each starts its own page.
    QList<report::Document> docs;
    for (const report::PreparedReport& r : reports) {
        report::Document doc = report::layout(r);
        // Compares with the last document alone, which keeps the sections in order. Portrait,
        // portrait, landscape, portrait on otherwise equal pages gives three documents, the first
        // holding two sections.
        if (!docs.isEmpty() && samePage(docs.last().page, doc.page))
            docs.last().pages.append(doc.pages);
        else
            docs.append(std::move(doc));
    }
    // Starts after every section has been laid out, so each preview receives its document with all
    // joined pages.
    for (const report::Document& doc : docs) {
        ShowReport(doc, showPreview_, this);
    }
}

} // namespace velto::module
