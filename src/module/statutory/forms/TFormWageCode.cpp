/*
 * Lets the user choose a span of wage codes and a sex, edit the matching WAGECODE rows in a single
 * grid shared by three tabs, and preview or print them as a report. The same selection bar feeds
 * both dialogs: in the set-up form it becomes the row filter, the rules' selection and the input
 * of the salary check; in the report form it becomes the report's parameters. Edits go through the
 * record controller, and a pending one has to be posted before the filter changes or the report
 * form opens.
 */
#include "module/statutory/forms/TFormWageCode.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "module/statutory/forms/statutory_grid.h"
#include "platform/db/table.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/data/row_pager.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

QString wcText(const char* s) { return QString::fromLatin1(s); }

// The first index is also the tab number, so the bands must stay in the order of the tab captions;
// the second runs parallel to kBandTitles. pageChanged matches grid columns against these same
// names.
const char* const kBandColumns[3][3] = {{"CPF_MIN", "CPF_MAX", "CPF_INCRE"},
                                        {"LEVY_MIN", "LEVY_MAX", "LEVY_INCRE"},
                                        {"N_MIN", "N_MAX", "N_INCRE"}};
const char* const kBandTitles[3] = {"MIN SALARY", "MAX SALARY", "INCREMENT"};

// Gives 13 columns without dates (2 + 2 + 9) and 15 with them. The nine band columns are all built
// at once, and pageChanged hides those that do not belong to the current page.
QList<ui::GridColumn> wageColumns(bool dates)
{
    QList<ui::GridColumn> cols{ui::GridColumn(wcText("WAGE_CODE"), wcText("WAGE CODE"), 12),
                               ui::GridColumn(wcText("SEX"), wcText("SEX"), 6)};
    if (dates) {
        cols.append(ui::GridColumn(wcText("STDATE"), wcText("Start Date"), 10));
        cols.append(ui::GridColumn(wcText("EDDATE"), wcText("End Date"), 10));
    }
    cols.append(ui::GridColumn(wcText("FROM"), wcText("From ~Service Mths"), 10));
    cols.append(ui::GridColumn(wcText("TO"), wcText("To ~Service Mths"), 10));
    for (const auto& band : kBandColumns)
        for (int i = 0; i < 3; ++i) {
            ui::GridColumn c(wcText(band[i]), wcText(kBandTitles[i]), 12);
            c.kind = ui::CellKind::Money;
            c.decimals = 2;
            cols.append(c);
        }
    return cols;
}

QComboBox* codeBox(const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(wcText(name));
    return box;
}

// The selection bar's widgets in a row: "Wage Code:" from "To" to, "Sex:".
QHBoxLayout* selectionRow(WageSelectionBar& bar, QWidget* parent)
{
    // The boxes belong to parent and the bar merely points at them, so it must not outlive the
    // dialog. The returned row has no owner until the caller adds it to a layout.
    bar.fromCode = codeBox("wwDBLookupComboFrom", parent);
    bar.toCode = codeBox("wwDBLookupComboTo", parent);
    bar.sex = new QComboBox(parent);
    bar.sex->setObjectName(wcText("ComboBoxSex"));
    // The item data is what selection() casts back to WageSex, so the captions can change without
    // affecting the query.
    bar.sex->addItem(wcText("MALE"), int(WageSex::Male));
    bar.sex->addItem(wcText("FEMALE"), int(WageSex::Female));
    bar.sex->addItem(wcText("BOTH"), int(WageSex::Both));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(wcText("Wage Code:"), parent));
    row->addWidget(bar.fromCode, 1);
    row->addWidget(new QLabel(wcText("To"), parent));
    row->addWidget(bar.toCode, 1);
    row->addWidget(new QLabel(wcText("Sex:"), parent));
    row->addWidget(bar.sex);
    return row;
}

} // namespace

// Refilling drops the earlier choice and spans the whole list, both sexes. Five codes give indexes
// 0 and 4; an empty list gives -1 for both boxes.
void WageSelectionBar::fill(const QList<WageCode>& codes)
{
    for (QComboBox* box : {fromCode, toCode}) {
        box->clear();
        for (const WageCode& c : codes)
            box->addItem(c.code + wcText("  ") + c.description, c.code);
    }
    fromCode->setCurrentIndex(codes.isEmpty() ? -1 : 0);
    toCode->setCurrentIndex(int(codes.size()) - 1);
    sex->setCurrentIndex(sex->findData(int(WageSex::Both)));
}

WageCodeSelection WageSelectionBar::selection() const
{
    // Reads the item data because the visible text also holds the description. With no current
    // item the data is an invalid QVariant, so the code comes back as an empty string.
    WageCodeSelection s;
    s.fromCode = fromCode->currentData().toString();
    s.toCode = toCode->currentData().toString();
    s.sex = WageSex(sex->currentData().toInt());
    return s;
}

// ---- report form ----

TFormWageReport::TFormWageReport(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(wcText("TFormWageReport"));
    setWindowTitle(wcText("Wage Code Report"));
    auto* top = new QVBoxLayout(this);
    top->addLayout(selectionRow(bar_, this));
    preview_ = new QPushButton(wcText("P&review"), this);
    preview_->setObjectName(wcText("BitBtnNew"));
    auto* print = new QPushButton(wcText("&Print"), this);
    print->setObjectName(wcText("BitBtn1"));
    auto* close = new QPushButton(wcText("Close"), this);
    close->setObjectName(wcText("BitBtnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(preview_);
    buttons->addWidget(print);
    buttons->addWidget(close);
    top->addLayout(buttons);
    ui::runAction(ctx_.prompt, [&] { bar_.fill(WageCodes(ctx_.db)); });
    connect(preview_, &QPushButton::clicked, this, &TFormWageReport::BitBtnNewClick);
    connect(print, &QPushButton::clicked, this, &TFormWageReport::BitBtn1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes the selection as it stands at the click, so preview and print each run the report query
// anew.
report::Document TFormWageReport::build() const
{
    WageReportParams p;
    p.selection = bar_.selection();
    p.companyHeading = ctx_.request.companyName;
    report::PreparedReport prepared = WageCodeReport(ctx_.db, p);
    // Has to be set before layout(), which works from the prepared report. A default paper name
    // other than exactly "A4" gives Letter.
    prepared.report.page.paper =
        DefaultPaperName(int(ctx_.request.printerIndex)) == QLatin1String("A4") ? report::Paper::A4 : report::Paper::Letter;
    return report::layout(prepared);
}

void TFormWageReport::view(const report::Document& doc)
{
    ShowReport(doc, viewer_, this);
}

void TFormWageReport::BitBtnNewClick()
{
    // Disabled while the report is built and shown, so a second click cannot start another one
    // meanwhile.
    preview_->setEnabled(false);
    ui::runAction(ctx_.prompt, [&] { view(build()); });
    preview_->setEnabled(true);
}

void TFormWageReport::BitBtn1Click()
{
    ui::runAction(ctx_.prompt, [&] {
        // One document goes to both the printer and the viewer, so what is shown is what was
        // printed. An exception while building or printing skips the view.
        const report::Document doc = build();
        if (printer_) {
            printer_(doc);
        } else {
            // A negative index, such as -1, is not looked up: print() then gets an empty printer
            // name.
            const int index = int(ctx_.request.printerIndex);
            report::print(doc, index < 0 ? QString() : PrinterNameByIndex(index));
        }
        view(doc);
    });
}

// ---- set-up form ----

TFormWageCode::TFormWageCode(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(wcText("TFormWageCode"));
    setWindowTitle(wcText("Wage Code Setup"));
    db::Database& db = ctx_.db;

    auto* top = new QVBoxLayout(this);
    QHBoxLayout* bar = selectionRow(bar_, this);
    auto* apply = new QPushButton(wcText("Range Selection "), this);
    apply->setObjectName(wcText("SpeedButton1"));
    apply->setToolTip(wcText("Apply Query"));
    apply->setAutoDefault(false);
    bar->addWidget(apply);
    top->addLayout(bar);

    // Needed before the columns are built, and kept because pageChanged chooses the visible band
    // by it.
    dates_ = WageCodeHasDates(db);
    table_ = std::make_unique<db::Table>(db, wcText("WAGECODE"));
    table_->setIndex(wcText("WAGE_CODE"));
    table_->open();
    // The controller is built on a reference to the table, so the table must exist first and be
    // released last.
    rows_ = std::make_unique<ui::RecordController>(db, *table_, ctx_.prompt, wageColumns(dates_));
    rows_->setRules(&rules_);
    // The form has no menu right of its own; view-only still changes nothing.
    rows_->setRights({!ctx_.viewOnly(), !ctx_.viewOnly()});

    pages_ = new QTabWidget(this);
    pages_->setObjectName(wcText("PageControl1"));
    // Qt reads a single & in a tab caption as a shortcut mark, so && displays one &. Each page
    // gets just an empty layout, into which pageChanged moves the grid.
    for (const char* caption : {"With CPF", "With Levy", "Without CPF && Levy"}) {
        auto* page = new QWidget(pages_);
        new QVBoxLayout(page);
        pages_->addTab(page, wcText(caption));
    }
    grid_ = new StatutoryGrid(this);
    grid_->setObjectName(wcText("wwDBGrid1"));
    grid_->verticalHeader()->setVisible(false);
    grid_->setItemDelegate(new EnterNextDelegate(grid_));
    // A column delegate takes precedence over the grid-wide one set above, and ChoiceDelegate
    // inherits the same Enter handling. The code list is queried whenever an editor opens, so it
    // follows changes to the wage codes.
    grid_->setItemDelegateForColumn(rows_->model().columnOf(wcText("WAGE_CODE")),
                                    new ChoiceDelegate(
                                        [this] {
                                            ChoiceDelegate::Choices out;
                                            ui::runAction(ctx_.prompt, [&] {
                                                for (const WageCode& c : WageCodes(ctx_.db))
                                                    out.append({c.code + wcText("  ") + c.description, c.code});
                                            });
                                            return out;
                                        },
                                        wcText("wwDBLookupComboWage"), grid_));
    grid_->setItemDelegateForColumn(rows_->model().columnOf(wcText("SEX")),
                                    new ChoiceDelegate(
                                        [] {
                                            // The row stores the letters M and F, not the WageSex
                                            // numbers used in the selection bar.
                                            return ChoiceDelegate::Choices{{wcText("MALE"), wcText("M")},
                                                                           {wcText("FEMALE"), wcText("F")}};
                                        },
                                        wcText("wwDBComboBoxSex"), grid_));
    rows_->attachGrid(grid_);
    top->addWidget(pages_, 1);

    struct ButtonDef {
        const char* name;
        const char* text;
    };
    auto* buttons = new QHBoxLayout;
    QList<QPushButton*> made;
    for (const ButtonDef& b : {ButtonDef{"BitBtnNew", "&New"}, ButtonDef{"BitBtnSave", "&Save"},
                               ButtonDef{"BitBtnDelete", "&Delete"}, ButtonDef{"BitBtnCancel", "&Cancel"},
                               ButtonDef{"BitBtnPreview", "&Preview"}, ButtonDef{"BitBtnClose", "&Close"}}) {
        auto* btn = new QPushButton(wcText(b.text), this);
        btn->setObjectName(wcText(b.name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
        // one instead of serving the grid.
        btn->setAutoDefault(false);
        buttons->addWidget(btn);
        made << btn;
    }
    // Position 4 falls after Cancel, which pushes Preview and Close to the right edge.
    buttons->insertStretch(4, 1);
    top->addLayout(buttons);
    const bool writable = !ctx_.viewOnly();
    // The first four buttons change rows. Preview and Close stay enabled for view-only users, so
    // the order of the list above matters here.
    for (int i = 0; i < 4; ++i)
        made[i]->setEnabled(writable);
    connect(made[0], &QPushButton::clicked, this, [this] { rows_->append(); });
    connect(made[1], &QPushButton::clicked, this, [this] { rows_->post(); });
    connect(made[2], &QPushButton::clicked, this, [this] {
        if (rows_->currentRow() >= 0)
            rows_->remove();
    });
    connect(made[3], &QPushButton::clicked, this, [this] { rows_->cancel(); });
    connect(made[4], &QPushButton::clicked, this, &TFormWageCode::BitBtnPreviewClick);
    connect(made[5], &QPushButton::clicked, this, &QDialog::accept);
    connect(apply, &QPushButton::clicked, this, &TFormWageCode::SpeedButton1Click);
    connect(pages_, &QTabWidget::currentChanged, this, &TFormWageCode::pageChanged);
    resize(900, 520);

    // FormShow: the first and last codes, both sexes, the first page.
    ui::runAction(ctx_.prompt, [&] { bar_.fill(WageCodes(db)); });
    // Must follow fill(), since it filters by whatever the bar holds.
    SpeedButton1Click();
    pages_->setCurrentIndex(0);
    // Tab 0 has been current since the first addTab, so setCurrentIndex(0) emits no signal;
    // without this direct call the grid would sit on no page.
    pageChanged(0);
}

TFormWageCode::~TFormWageCode()
{
    // The controller refers to the table and so goes first. Both are gone before the QWidget base
    // class deletes the child grid.
    rows_.reset();
    table_.reset();
}

void TFormWageCode::pageChanged(int page)
{
    // QTabWidget reports -1 when it has no current page.
    if (page < 0)
        return;
    // Adding the grid to another page's layout also reparents it, so one grid with one model and
    // one current row serves all three tabs.
    pages_->widget(page)->layout()->addWidget(grid_);
    const ui::TableGridModel& m = rows_->model();
    for (int c = 0; c < m.columnCount(); ++c) {
        const QString field = m.column(c).field;
        // Columns outside the bands, such as WAGE_CODE or FROM, keep this default and show on
        // every page.
        bool shown = true;
        // Without dates, page 1 shows LEVY_MIN, LEVY_MAX and LEVY_INCRE and hides the CPF_ and N_
        // columns. With dates the page number plays no part: the N_ columns show and the other two
        // bands stay hidden.
        for (int band = 0; band < 3; ++band)
            for (const char* col : kBandColumns[band])
                if (field == QLatin1String(col))
                    shown = dates_ ? band == 2 : band == page;
        grid_->setColumnHidden(c, !shown);
    }
}

void TFormWageCode::SpeedButton1Click()
{
    ui::runAction(ctx_.prompt, [&] {
        // If the pending edit is refused, the old filter and the row being edited are left as they
        // are.
        if (rows_->isEditing() && !rows_->post())
            return;
        // Remembered apart from the bar, so that the rules, the filter and checkSalary agree on
        // the applied range even after the user alters the boxes without applying them.
        shown_ = bar_.selection();
        rules_.setSelection(shown_);
        ui::RowFilter f;
        f.add(wcText("WAGE_CODE"), wcText(">="), shown_.fromCode)
            .add(wcText("WAGE_CODE"), wcText("<="), shown_.toCode)
            .add(wcText("SEX"), wcText(">="), shown_.sexLow())
            .add(wcText("SEX"), wcText("<="), shown_.sexHigh());
        // The filter is set first because reload() is what brings the grid in line with it.
        rows_->model().setFilter(f);
        rows_->reload();
    });
}

QString TFormWageCode::checkSalary(const QString& wageCode, const QString& bandType, Money salary)
{
    QString answer;
    // The bands are fetched on each call for the applied selection, not taken from the grid's
    // cells.
    ui::runAction(ctx_.prompt, [&] { answer = CheckWageSalary(WageBands(ctx_.db, shown_), wageCode, bandType, salary); });
    return answer;
}

void TFormWageCode::BitBtnPreviewClick()
{
    // The report queries the database, so an open edit is posted first; if that is refused, the
    // report form does not open.
    if (rows_->isEditing() && !rows_->post())
        return;
    TFormWageReport form(ctx_, this);
    if (showReport_)
        showReport_(form);
    else
        form.exec();
}

void TFormWageCode::done(int result)
{
    // Set before the question is asked, so a further call of done() goes straight to closing. The
    // flag is not cleared again, so the question belongs to the first closing alone.
    if (!closed_) {
        closed_ = true;
        if (rows_->isEditing()) {
            const bool save = ctx_.prompt.ask(wcText("Save record ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::Yes,
                                              ui::Icon::Information)
                              == ui::Button::Yes;
            // A declined save and a refused post both end in cancel(), so an invalid row cannot
            // keep the dialog open.
            if (!save || !rows_->post())
                rows_->cancel();
        }
    }
    QDialog::done(result);
}

} // namespace velto::module
