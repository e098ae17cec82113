/*
 * Maintains the pay groups of a chosen year together with their pay periods. The header controller
 * drives the rest: a move or a change of state in it calls showGroup(), which sets the period rows
 * and, where present, the shift hours to the current group. Saving posts the header, and its
 * posted signal starts the building of periods and the counting of work days, with generate_
 * passed along to ask for new periods. The weekly page has its own cursor and stays on the login
 * year. done() settles open header and period edits before the dialog closes.
 */
#include "setup/TFormCoPeriod.h"
#include "setup/customer_variants.h"

#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/row_pager.h"
#include "platform/ui/prompt.h"
#include "setup/TFormPayGroup.h"
#include "setup/company_parameters.h"
#include "setup/pay_groups.h"
#include "setup/work_pattern.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::setup {

namespace {

// The text is what the user sees, and the value is kept as the item's data. The object name is set
// here so that callers need not do it.
QComboBox* codeCombo(QWidget* parent, const char* name, const QList<std::pair<const char*, const char*>>& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (const auto& [value, text] : items) c->addItem(QLatin1String(text), QLatin1String(value));
    return c;
}

// The list is in display order, and the value is the code, not the position: the fifth entry, Base
// Pay/24, has the code "0". Reordering the entries is harmless, but changing a value changes what
// stored codes mean. The daily rate and the NPL rate share the list.
const QList<std::pair<const char*, const char*>> kRateFormulas{
    {"1", "Working Days/Mth"}, {"2", "Working Days/Week"}, {"3", "Base Pay/26"},          {"4", "Base Pay/22"},
    {"0", "Base Pay/24"},      {"5", "Base Pay/Calendar Days"}, {"7", "Base Pay/14"},     {"8", "Base Pay/30"},
    {"9", "Base Pay/16"},      {"6", "Working Hrs PerYear"}, {"A", "Base Pay * 12/Work Code Formula"}};

} // namespace

// Builds everything before the first load: setYear() near the end reaches the tables, the fields,
// the buttons and the panels. The signals are connected after that load, so filling the form does
// not set off their handlers.
TFormCoPeriod::TFormCoPeriod(common::Session& session, ui::Prompt& prompt, const ui::RecordRights& rights, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt), rights_(rights)
{
    db::Database& db = session.database();
    const int loginYear = session.PeriodYear.toInt();
    setObjectName(QStringLiteral("FormCoPeriod"));
    setWindowTitle(QStringLiteral("Payroll Period Maintenance"));

    hdr_ = std::make_unique<db::Table>(db, QStringLiteral("PGRP_HDR"));
    hdr_->setIndex(QStringLiteral("PAY_GROUP"));
    hdr_->open();
    trx_ = std::make_unique<db::Table>(db, QStringLiteral("PGRP_TRX"));
    trx_->setIndex(QStringLiteral("PAY_GROUP"));
    trx_->open();
    // A second cursor on PGRP_TRX: the weekly page and the period grid each need a range and a
    // position of their own.
    weekly_ = std::make_unique<db::Table>(db, QStringLiteral("PGRP_TRX"));
    weekly_->setIndex(QStringLiteral("PAY_GROUP"));
    weekly_->open();

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    auto* main = new QWidget(pages_);
    main->setObjectName(QStringLiteral("TabGlobal"));
    pages_->addTab(main, QStringLiteral("Global Pay Group Setting"));

    year_ = new QSpinBox(main);
    year_->setObjectName(QStringLiteral("SpinYear"));
    // The login year and the one after it can be chosen, so next year's groups can be prepared.
    // With login year 2024 the box runs from 2024 to 2025.
    year_->setRange(loginYear, loginYear + 1);
    year_->setValue(loginYear);

    // The rules get functions instead of values, so they see the year that is in the box when they
    // run, not the one at construction.
    hdrRules_ = std::make_unique<PayGroupRules>([this]() -> db::Table& { return session_.TableCoSetup(); },
                                                [this] { return year(); });
    hdrCtl_ = std::make_unique<ui::RecordController>(
        db, *hdr_, prompt_, QList<ui::GridColumn>{ui::GridColumn(QStringLiteral("PAY_GROUP"), QStringLiteral("Pay Group"), 8)});
    hdrCtl_->setRules(hdrRules_.get());
    auto* groups = new QTableView(main);
    groups->setObjectName(QStringLiteral("DBGridPayGroup"));

    auto& b = hdrCtl_->binder();
    // This call creates code_, and the next one weekly_Setting_ and weeks34_. The layouts and
    // showGroup() below use them, so both calls must come first.
    QFormLayout* fields = buildGroupFields(main, b);

    QCheckBox* adv = buildWeeklyPattern(main, b);

    holidays_ = new QCheckBox(QStringLiteral(" Public Holiday  as Off Day ?"), main);
    holidays_->setObjectName(QStringLiteral("CheckPublicHoliday"));
    // Set before toggled is connected, so showing the stored setting does not write it back. The
    // setting belongs to the session's year, not to the year in the box.
    holidays_->setChecked(PublicHolidaysOff(db, session.PeriodYear));
    holidays_->setEnabled(rights.write);

    trxRules_ = std::make_unique<PeriodRules>();
    trxCtl_ = std::make_unique<ui::RecordController>(db, *trx_, prompt_, periodColumns(db));
    trxCtl_->setRules(trxRules_.get());
    auto* periodGrid = new QTableView(main);
    periodGrid->setObjectName(QStringLiteral("DBGridPeriod"));

    auto button = [&](const char* name, const char* text) {
        auto* p = new QPushButton(QLatin1String(text), this);
        p->setObjectName(QLatin1String(name));
        p->setAutoDefault(false);
        return p;
    };
    count_ = button("BtnCountWorkDay", "Count Work Day");
    regen_ = button("BtnReGenerate", "Re-Generate");
    calendar_ = button("BtnWorkingCalendar", "Working Calendar");
    new_ = button("BtnNew", "&New");
    cancel_ = button("BtnCancel", "&Cancel");
    delete_ = button("BtnDelete", "&Delete");
    save_ = button("BtnSave", "&Save");
    auto* close = button("BtnClose", "Close");

    auto* left = new QVBoxLayout;
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Year"), main));
    yearRow->addWidget(year_);
    left->addLayout(yearRow);
    left->addWidget(groups, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(weekly_Setting_);
    right->addWidget(holidays_);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto* pbuttons = new QHBoxLayout;
    pbuttons->addWidget(count_);
    pbuttons->addWidget(regen_);
    pbuttons->addWidget(calendar_);
    pbuttons->addStretch();
    auto* ml = new QVBoxLayout(main);
    ml->addLayout(top);
    ml->addWidget(periodGrid, 1);
    ml->addLayout(pbuttons);

    // Working hours per work code: only the customers whose pay groups work
    // in shifts have the page.
    if (Variants::of(session_.customer).shiftWorkingHours) buildShiftHours();

    // The "WEEKLY" group's week rows of the login year.
    auto* weeklyPage = new QWidget(pages_);
    weeklyPage->setObjectName(QStringLiteral("TabWeekly"));
    pages_->addTab(weeklyPage, QStringLiteral("Weekly Pay Group"));
    // Making the missing rows writes to the database, so it is left out for users without the
    // write right. It comes before the page's reload, which then finds the new rows.
    if (rights.write) {
        ui::runAction(prompt_, [&] {
            EnsureWeeklyRows(db, loginYear);
        });
    }
    QList<ui::GridColumn> wcols{ui::GridColumn(QStringLiteral("PERIOD"), QStringLiteral("Period"), 6),
                                ui::GridColumn(QStringLiteral("TOTAL"), QStringLiteral("Week"), 4),
                                ui::GridColumn(QStringLiteral("START_DATE"), QStringLiteral("Start Date"), 10),
                                ui::GridColumn(QStringLiteral("MID_DATE"), QStringLiteral("Mid Date"), 10),
                                ui::GridColumn(QStringLiteral("END_DATE"), QStringLiteral("End Date"), 10),
                                ui::GridColumn(QStringLiteral("WORK_DAY1"), QStringLiteral("1st Half"), 6),
                                ui::GridColumn(QStringLiteral("WORK_DAY2"), QStringLiteral("2rd Half"), 6)};
    weeklyCtl_ = std::make_unique<ui::RecordController>(db, *weekly_, prompt_, wcols);
    // Both bounds are the same group and year. The range is not touched again, so a change of the
    // year box leaves this page on the login year.
    weeklyCtl_->model().setRange({QLatin1String(kWeeklyPayGroup), loginYear}, {QLatin1String(kWeeklyPayGroup), loginYear});
    auto* weeklyGrid = new QTableView(weeklyPage);
    weeklyGrid->setObjectName(QStringLiteral("DBGridWeekly"));
    auto* wl = new QVBoxLayout(weeklyPage);
    wl->addWidget(weeklyGrid);

    auto* bottom = new QHBoxLayout;
    for (QPushButton* p : {new_, cancel_, delete_, save_}) bottom->addWidget(p);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pages_, 1);
    lay->addLayout(bottom);

    ui::GridKeys none;
    // Insert in the group grid adds nothing: a new group must come through newGroup(), which also
    // sets generate_.
    none.insertAdds = false;
    hdrCtl_->attachGrid(groups, none);
    hdrCtl_->setRights(rights);
    ui::GridKeys pkeys;
    pkeys.insertAdds = false;
    trxCtl_->attachGrid(periodGrid, pkeys);
    ui::RecordRights prights = rights;
    // Period rows are made by the period builder, so they can be edited here but not deleted one
    // by one.
    prights.remove = false;
    trxCtl_->setRights(prights);
    ui::GridKeys wkeys;
    wkeys.insertAdds = rights.write;
    weeklyCtl_->attachGrid(weeklyGrid, wkeys);
    weeklyCtl_->setRights(rights);
    weeklyCtl_->reload();
    for (QPushButton* p : {count_, regen_, new_, save_, cancel_, delete_, calendar_}) p->setVisible(rights.write);

    // The box already holds this year, so the call goes straight to filtering and loading.
    setYear(loginYear);

    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(year_, &QSpinBox::valueChanged, this, [this](int y) { setYear(y); });
    connect(new_, &QPushButton::clicked, this, [this] { newGroup(); });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
    connect(delete_, &QPushButton::clicked, this, [this] { removeGroup(); });
    connect(count_, &QPushButton::clicked, this, [this] { countWorkDays(); });
    connect(regen_, &QPushButton::clicked, this, [this] { regenerate(); });
    connect(calendar_, &QPushButton::clicked, this, [this] { openWorkingCalendar(); });
    connect(hdrCtl_.get(), &ui::RecordController::currentChanged, this, [this](int) { showGroup(); });
    // Starting, cancelling or finishing an edit changes which buttons may be used, even when the
    // current row stays the same.
    connect(hdrCtl_.get(), &ui::RecordController::stateChanged, this, [this] { showGroup(); });
    // Hooked to the posted signal, not to the Save button, so a header posted by another route
    // gets its periods and work days as well.
    connect(hdrCtl_.get(), &ui::RecordController::posted, this, [this](qint64) { afterHeaderPosted(); });
    connect(adv, &QCheckBox::toggled, this, [this] { updatePatternPanels(); });
    // Each toggle is written at once. Save and Cancel have no part in it.
    connect(holidays_, &QCheckBox::toggled, this, [this](bool on) {
        ui::runAction(prompt_, [&] {
            SetPublicHolidaysOff(session_.database(), session_.PeriodYear, on);
        });
    });
    // The four buttons act on the pay group, so they show on the first page alone. The global page
    // is added first and keeps index 0 whether or not the shift page exists; without the write
    // right they stay hidden there too.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int i) {
        const bool first = i == 0 && rights_.write;
        for (QPushButton* p : {new_, cancel_, delete_, save_}) p->setVisible(first);
    });
}

// The pay group's fields: its dates, rate formulas and working time.
QFormLayout* TFormCoPeriod::buildGroupFields(QWidget* main, ui::FieldBinder& b)
{
    // Each control is bound to a column of the header row through the binder, so moving to another
    // group needs no copying of fields here.
    auto* fields = new QFormLayout;
    code_ = new QLineEdit(main);
    code_->setObjectName(QStringLiteral("EditPayGroup"));
    ui::FieldBinder::Options upper;
    upper.upperCase = true;
    b.bind(code_, QStringLiteral("PAY_GROUP"), upper);
    fields->addRow(QStringLiteral("Pay Group"), code_);
    auto* start = new QDateEdit(main);
    start->setObjectName(QStringLiteral("DateStart"));
    b.bind(start, QStringLiteral("START_DATE"));
    fields->addRow(QStringLiteral("Start Date"), start);
    auto* end = new QDateEdit(main);
    end->setObjectName(QStringLiteral("DateEnd"));
    ui::FieldBinder::Options ro;
    // The end date is shown but cannot be typed.
    ro.readOnly = true;
    b.bind(end, QStringLiteral("END_DATE"), ro);
    fields->addRow(QStringLiteral("End Date"), end);
    auto* daily = codeCombo(main, "ComboDailyRate", kRateFormulas);
    b.bind(daily, QStringLiteral("DAILR_RATE_FORMULA"));
    fields->addRow(QStringLiteral("Daily Rate Formula :"), daily);
    auto* npl = codeCombo(main, "ComboNplRate", kRateFormulas);
    b.bind(npl, QStringLiteral("NPL_FORMULA"));
    fields->addRow(QStringLiteral("NPL Rate formula  :"), npl);
    auto* ot = codeCombo(main, "ComboOtFormula",
                         {{"1", "Hours/Year - User Defined"}, {"2", "44 Hours/Week"}, {"3", "48 Hours/Week"}, {"4", "40 Hours (5 days * 8 hours)"}});
    b.bind(ot, QStringLiteral("OT_FORMULA"));
    fields->addRow(QStringLiteral("OT Hour formula  :"), ot);
    // Object name, column and caption stand together, so a further plain field takes just one more
    // tuple.
    for (const auto& [name, col, caption] : {std::tuple{"EditDayWorkPerWeek", "DAY_WORKPERWEEK", "Day Worked Per Week"},
                                             std::tuple{"EditHourWorkPerYear", "HOUR_WORKPERYEAR", "Hour Worked Per Year"},
                                             std::tuple{"EditHourWork", "HOURWORK", "Working Hours"}}) {
        auto* e = new QLineEdit(main);
        e->setObjectName(QLatin1String(name));
        b.bind(e, QLatin1String(col));
        fields->addRow(QLatin1String(caption), e);
    }
    return fields;
}

// The weeks' working days; "More than two weeks setting" shows weeks 3 and 4.
QCheckBox* TFormCoPeriod::buildWeeklyPattern(QWidget* main, ui::FieldBinder& b)
{
    // Creates the group box and the panel for weeks 3 and 4 that updatePatternPanels() shows and
    // hides. The check box is returned so that the constructor can connect it once the form is
    // loaded.
    weekly_Setting_ = new QGroupBox(QStringLiteral("Global Weekly Setting"), main);
    weekly_Setting_->setObjectName(QStringLiteral("GroupWeekly"));
    auto* pattern = new QGridLayout(weekly_Setting_);
    weeks34_ = new QWidget(weekly_Setting_);
    weeks34_->setObjectName(QStringLiteral("PanelWeeks34"));
    auto* pattern34 = new QGridLayout(weeks34_);
    const char* days[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    for (int w = 1; w <= 4; ++w) {
        // Weeks 1 and 2 go into the outer grid, weeks 3 and 4 into the panel that can be hidden,
        // where rows start again at 1. SAT_3, for example, has w = 3 and d = 5, so it lands in the
        // panel at row 1, column 6.
        QGridLayout* g = w <= 2 ? pattern : pattern34;
        QWidget* owner = w <= 2 ? static_cast<QWidget*>(weekly_Setting_) : weeks34_;
        const int row = w <= 2 ? w : w - 2;
        g->addWidget(new QLabel(QStringLiteral("Week %1").arg(w), owner), row, 0);
        for (int d = 0; d < 7; ++d) {
            // The day names are added once, above week 1; weeks 3 and 4 line up below without a
            // heading of their own.
            if (w == 1) pattern->addWidget(new QLabel(QLatin1String(days[d]), owner), 0, d + 1);
            QList<std::pair<const char*, const char*>> items{{"F", "FULL"}, {"O", "OFF"}, {"H", "HALF"}};
            // NA is offered for the Sunday of week 1 and for all days of week 4, and nowhere else.
            if ((w == 1 && d == 6) || w == 4) items.append(std::pair<const char*, const char*>{"N", "NA"});
            // The column name is built from day and week, such as MON_1, so the day texts above
            // are part of the database names and must not be translated or changed.
            const QString col = QStringLiteral("%1_%2").arg(QLatin1String(days[d])).arg(w);
            auto* c = codeCombo(owner, "", items);
            c->setObjectName(QStringLiteral("Combo") + col);
            b.bind(c, col);
            g->addWidget(c, row, d + 1);
        }
    }
    auto* alt = new QCheckBox(QStringLiteral("Is alternate Saturday ?"), weekly_Setting_);
    alt->setObjectName(QStringLiteral("CheckAltWeek"));
    ui::FieldBinder::Options flag;
    flag.kind = ui::CellKind::Flag;
    b.bind(alt, QStringLiteral("IS_ALT_WEEK_SAME"), flag);
    auto* adv = new QCheckBox(QStringLiteral("More than two weeks setting  ?"), weekly_Setting_);
    adv->setObjectName(QStringLiteral("CheckAdvSetting"));
    b.bind(adv, QStringLiteral("ADV_SETTING"), flag);
    pattern->addWidget(alt, 3, 0, 1, 4);
    pattern->addWidget(adv, 3, 4, 1, 4);
    // Rows 0 to 2 hold the headings and weeks 1 and 2, and row 3 the check boxes. The panel spans
    // 8 columns: the week label and seven days.
    pattern->addWidget(weeks34_, 4, 0, 1, 8);
    return adv;
}

// The periods of the pay group, with the overtime dates where the company has them.
QList<ui::GridColumn> TFormCoPeriod::periodColumns(db::Database& db)
{
    // The total has no field name because it is worked out from the row and not stored: 11.5 and
    // 10 days show as 21.5.
    ui::GridColumn total(QString(), QStringLiteral("Total"), 6);
    total.calculate = [](const ui::RowValues& r) {
        return db::Value(r.value(QStringLiteral("WORK_DAY1")).asDouble() + r.value(QStringLiteral("WORK_DAY2")).asDouble());
    };
    QList<ui::GridColumn> pcols{ui::GridColumn(QStringLiteral("PERIOD"), QStringLiteral("Period"), 6),
                                ui::GridColumn(QStringLiteral("START_DATE"), QStringLiteral("Start Date"), 10),
                                ui::GridColumn(QStringLiteral("MID_DATE"), QStringLiteral("Mid Date"), 10),
                                ui::GridColumn(QStringLiteral("END_DATE"), QStringLiteral("End Date"), 10),
                                ui::GridColumn(QStringLiteral("WORK_DAY1"), QStringLiteral("1st Half"), 6),
                                ui::GridColumn(QStringLiteral("WORK_DAY2"), QStringLiteral("2rd Half"), 6),
                                total};
    // Positions count from 0 in the list above: 0 is PERIOD, 4 and 5 are the two halves' work
    // days. Those two are filled by the count, so they are not typed. A column inserted before
    // them means changing these numbers.
    pcols[0].readOnly = pcols[4].readOnly = pcols[5].readOnly = true;
    pcols[4].decimals = pcols[5].decimals = 1;
    // One check stands for all three overtime dates; they are taken to exist together.
    if (db.columnExists(QStringLiteral("PGRP_TRX"), QStringLiteral("OT_START_DATE")))
        pcols << ui::GridColumn(QStringLiteral("OT_START_DATE"), QStringLiteral("Overtime~Start Date"), 10)
              << ui::GridColumn(QStringLiteral("OT_MID_DATE"), QStringLiteral("Overtime~Mid Date"), 10)
              << ui::GridColumn(QStringLiteral("OT_END_DATE"), QStringLiteral("Overtime~End Date"), 10);
    return pcols;
}

TFormCoPeriod::~TFormCoPeriod() = default;

int TFormCoPeriod::year() const { return year_->value(); }

void TFormCoPeriod::setYear(int y)
{
    // Once the signal is connected, a change made here runs this method a second time from inside
    // setValue. In that inner call the box already has the value, so it does not go round again.
    if (year_->value() != y) year_->setValue(y);   // comes back through valueChanged
    ui::RowFilter f;
    f.add(QStringLiteral("YEAR"), QStringLiteral("="), y);
    hdrCtl_->model().setFilter(f);
    hdrCtl_->reload();
    hdrCtl_->first();
    // Called directly because the first load runs before the controller's signals are connected.
    showGroup();
}

// Needs pages_, hdr_ and rights_ to be set. A null shiftCtl_ afterwards marks the page as absent,
// which showGroup() tests for.
void TFormCoPeriod::buildShiftHours()
{
    try {
        db::Database& db = session_.database();
        shift_ = std::make_unique<db::Table>(db, QStringLiteral("lv_paygrp_shift"));
        shift_->setIndex(QStringLiteral("PRIMARY"));
        shift_->open();
        ui::GridColumn ampm(QStringLiteral("AM_PM"), QStringLiteral("AM_PM"), 6);
        ampm.pickList = {QStringLiteral("AM"), QStringLiteral("PM"), QString()};
        QList<ui::GridColumn> cols{ui::GridColumn(QStringLiteral("SHIFT"), QStringLiteral("Work Code"), 8),
                                   ui::GridColumn(QStringLiteral("SHIFT_DESCR"), QStringLiteral("Description"), 30),
                                   ui::GridColumn(QStringLiteral("HOUR"), QStringLiteral("Working Hour"), 8), ampm};
        cols[0].upperCase = true;
        // The rules are given the header table, so they can look at the pay group the user is on.
        shiftRules_ = std::make_unique<ShiftHourRules>(*hdr_);
        shiftCtl_ = std::make_unique<ui::RecordController>(db, *shift_, prompt_, cols);
        shiftCtl_->setRules(shiftRules_.get());
        auto* page = new QWidget(pages_);
        page->setObjectName(QStringLiteral("TabWorkingHour"));
        auto* grid = new QTableView(page);
        grid->setObjectName(QStringLiteral("DBGridWorkingHour"));
        auto* l = new QVBoxLayout(page);
        l->addWidget(grid);
        ui::GridKeys keys;
        keys.insertAdds = rights_.write;
        if (rights_.write) keys.f4Question = QStringLiteral("Are you sure to delete record ?");
        shiftCtl_->attachGrid(grid, keys);
        shiftCtl_->setRights(rights_);
        // The tab is added last, so a table that fails to open leaves no empty page behind.
        pages_->addTab(page, QStringLiteral("Working Hour Setup"));
    } catch (const velto::Error&) {
        // Without the table the page stays away.
        shiftCtl_.reset();
        // Released in the reverse order of their making: the controller uses the rules and the
        // table, so it had to go first.
        shiftRules_.reset();
        shift_.reset();
    }
}

// Brings all that depends on the current header row into line with it. It runs on each move and
// state change and after actions that may leave the row the same, so it has to bear being called
// repeatedly.
void TFormCoPeriod::showGroup()
{
    // A shift row being edited is left alone, since a reload would take the row away from under
    // the user. With no header row the range is set to an empty group code.
    if (shiftCtl_ && !shiftCtl_->isEditing()) {
        const QString group = hdr_->eof() ? QString() : hdr_->text(QStringLiteral("PAY_GROUP"));
        shiftCtl_->model().setRange({group}, {group});
        shiftCtl_->reload();
    }
    const bool inserting = hdrCtl_->isInserting();
    // The code can be typed only while the group is new. Period rows are found by it, so a later
    // change would part them from their header.
    code_->setReadOnly(!inserting);
    // These three work on a group that is already stored, which a group still being entered is
    // not.
    count_->setEnabled(!inserting);
    calendar_->setEnabled(!inserting);
    regen_->setEnabled(!inserting);
    updatePatternPanels();
    reloadPeriods();
}

void TFormCoPeriod::updatePatternPanels()
{
    // Taken from the row's field, not from the check box, so the panel is also right after a move
    // to another group.
    weeks34_->setVisible(hdr_->text(QStringLiteral("ADV_SETTING")) == QLatin1String("T"));
    const QString group = hdr_->text(QStringLiteral("PAY_GROUP"));
    bool grid = false;
    try {
        // An empty code skips the query. A group that has a grid for the year uses that in place
        // of the weekly settings, which are then hidden.
        grid = !group.isEmpty() && GroupHasGrid(session_.database(), group, year());
    } catch (const velto::Error&) {
        // Only decides which panel shows: a grid that cannot be read
        // leaves the weekly settings in view, without a message on every move.
    }
    weekly_Setting_->setVisible(!grid);
}

void TFormCoPeriod::reloadPeriods()
{
    // The control character is a code that no typed pay group would have, so a new group or an
    // empty year shows an empty period grid.
    const QString group = hdrCtl_->isInserting() || hdr_->eof() ? QStringLiteral("\x01") : hdr_->text(QStringLiteral("PAY_GROUP"));
    trxCtl_->model().setRange({group, year()}, {group, year()});
    trxCtl_->reload();
}

bool TFormCoPeriod::newGroup()
{
    if (!hdrCtl_->append()) return false;
    // Set only after the append has succeeded. The flag waits until the header is posted, and
    // cancel() clears it.
    generate_ = true;
    showGroup();
    code_->setFocus();
    return true;
}

void TFormCoPeriod::afterHeaderPosted()
{
    const QString group = hdr_->text(QStringLiteral("PAY_GROUP"));
    ui::runAction(prompt_, [&] {
        // generate_ is true after New or Re-Generate and false after a plain change of the header.
        BuildPeriodsAndWorkDays(session_.database(), group, year(), generate_, session_.PeriodYear);
    });
    // The request counts for one posting; left set, it would ask for new periods at the next
    // ordinary save too.
    generate_ = false;
    showGroup();
}

bool TFormCoPeriod::save()
{
    // The open period row is posted first, because posting the header leads to a reload of the
    // period grid.
    if (trxCtl_->isEditing() && !trxCtl_->post()) return false;
    // The header is put into edit even when nothing in it changed, so that the post goes through
    // and the posted signal brings the rebuild or recount. regenerate() relies on this.
    if (!hdrCtl_->isEditing() && !hdrCtl_->edit()) return false;
    if (!hdrCtl_->post()) return false;
    ui::runAction(prompt_, [&] {
        // Comes after the post, whose signal has the periods built, so it compares the header with
        // the new rows. The outcome does not change the result: the header is already stored.
        CheckHeaderMatchesPeriods(session_.database(), hdr_->text(QStringLiteral("PAY_GROUP")), year());
    });
    return true;
}

void TFormCoPeriod::cancel()
{
    // Period edits go first, as the header's cancel can reload their grid. Clearing generate_
    // keeps an abandoned new group from affecting the next save.
    trxCtl_->cancel();
    hdrCtl_->cancel();
    generate_ = false;
    showGroup();
}

bool TFormCoPeriod::removeGroup()
{
    // A new group has no stored rows to delete; cancel() is the way out of it.
    if (hdrCtl_->isInserting() || hdr_->eof()) return false;
    const QString group = hdr_->text(QStringLiteral("PAY_GROUP"));
    const bool removed = ui::runActionAnswer(prompt_, [&] {
        // Thrown inside the action, so the refusal takes the same route as a database error, and
        // it comes before the user is asked to confirm.
        if (group == QLatin1String(kReservedPayGroup)) throw velto::Error(QStringLiteral("This is the reserved code, deletion denied."));
        if (!prompt_.confirm(QStringLiteral("Are you sure to delete Pay Group "))) return false;
        DeletePayGroup(session_.database(), group, year());
        return true;
    });
    if (!removed) return false;
    generate_ = false;
    // The deletion went past the controller, so its rows are read again and the position set to
    // the first remaining group.
    hdrCtl_->reload();
    hdrCtl_->first();
    showGroup();
    return true;
}

void TFormCoPeriod::countWorkDays()
{
    if (hdr_->eof()) return;
    ui::runAction(prompt_, [&] {
        // Passing false counts the days of the existing periods without asking for new ones. The
        // header is not posted, so just the period grid needs a reload.
        BuildPeriodsAndWorkDays(session_.database(), hdr_->text(QStringLiteral("PAY_GROUP")), year(), false, session_.PeriodYear);
    });
    reloadPeriods();
}

void TFormCoPeriod::regenerate()
{
    if (hdr_->eof()) return;
    // The work is done by the posted signal during save(), which passes the flag on to the
    // builder.
    generate_ = true;
    save();
}

void TFormCoPeriod::openWorkingCalendar()
{
    if (hdr_->eof()) return;
    // The calendar is opened with the stored code, year and start date, so an open edit is saved
    // first; if that fails, the calendar does not open.
    if (hdrCtl_->isEditing() && !save()) return;
    {
        TFormPayGroup form(session_, prompt_, hdr_->text(QStringLiteral("PAY_GROUP")), year(), hdr_->date(QStringLiteral("START_DATE")),
                           rights_, this);
        form.exec();
    }
    // The calendar may have given the group a grid or removed it, which decides whether the weekly
    // settings show.
    updatePatternPanels();
}

void TFormCoPeriod::done(int r)
{
    if (hdrCtl_->isEditing() || trxCtl_->isEditing()) {
        if (prompt_.confirm(QStringLiteral("Parameter modified,save changes ?"))) {
            // A failed save keeps the dialog open so that the entry can be corrected.
            if (!save()) return;
        } else {
            cancel();
        }
    }
    // The weekly page is not part of the question above: its open row is posted without asking,
    // and cancelled if it cannot be.
    if (weeklyCtl_->isEditing() && !weeklyCtl_->post()) weeklyCtl_->cancel();
    QDialog::done(r);
}

// A view-only session is refused before the menu right is looked up, and deletion goes with the
// write right.
ui::RecordRights PayPeriodRights(const common::Session& session)
{
    ui::RecordRights r;
    r.write = session.ViewOnly != QLatin1String("T")
              && common::CheckMenuAccess(session.database(), session.userContext(), false, QStringLiteral("Process payroll"), QStringLiteral("PayPeriodPayGroup1"), QStringLiteral("W"));
    r.remove = r.write;
    return r;
}

void ShowPayPeriods(common::Session& session, ui::Prompt& prompt, QWidget* parent)
{
    // The missing year is reported, but the form opens all the same.
    if (!CompanyYearDefined(session.database(), session.PeriodYear))
        prompt.error(QStringLiteral("Database Year not Defined !"));
    TFormCoPeriod form(session, prompt, PayPeriodRights(session), parent);
    form.exec();
}

} // namespace velto::setup
