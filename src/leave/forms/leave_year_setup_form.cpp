#include "leave/forms/leave_year_setup_form.h"

#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/grid_column.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::leave {

namespace {

// A date box shows this day as empty.
const QDate kLysNoDate(1899, 12, 30);

QComboBox* lysChoiceBox(QWidget* parent, const char* name, const QList<CodedChoice>& choices)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (const CodedChoice& ch : choices)
        c->addItem(ch.label, ch.code);
    c->setCurrentIndex(-1);
    return c;
}

void lysSetCode(QComboBox* c, const QString& code)
{
    c->setCurrentIndex(c->findData(code));
}

QString lysCode(const QComboBox* c)
{
    return c->currentIndex() < 0 ? QString() : c->currentData().toString();
}

QDateEdit* lysDateBox(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumDate(kLysNoDate);
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(kLysNoDate);
    return d;
}

QDate lysDateOf(const QDateEdit* d)
{
    return d->date() == kLysNoDate ? QDate() : d->date();
}

void lysSetDate(QDateEdit* d, QDate date)
{
    d->setDate(date.isValid() ? date : kLysNoDate);
}

QString lysDateText(QDate d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

enum LysHolidayColumn { LysColDate = 0, LysColDesc = 1, LysColState = 2 };

} // namespace

TFormlvSETUP::TFormlvSETUP(LeaveYearSetupService& service, ui::Prompt& prompt, ui::Progress& progress,
                           LeaveYearFormOptions options, QWidget* parent)
    : QDialog(parent)
    , service_(service)
    , prompt_(prompt)
    , progress_(progress)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("TFormlvSETUP"));
    setWindowTitle(QStringLiteral("Leave Setup"));
    build();
    FormShow();
}

TFormlvSETUP::~TFormlvSETUP() = default;

void TFormlvSETUP::build()
{
    auto* top = new QVBoxLayout(this);

    auto* admin = new QGroupBox(QStringLiteral("Leave Administration"), this);
    admin->setObjectName(QStringLiteral("GroupBoxAdmin"));
    auto* af = new QFormLayout(admin);
    cboPeriod = new QComboBox(admin);
    cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    cboPeriod->setEditable(true);
    cboPeriod->setInsertPolicy(QComboBox::NoInsert);
    cboPeriod->lineEdit()->setMaxLength(4);
    af->addRow(QStringLiteral("Annual Code "), cboPeriod);
    dtpStart = lysDateBox(admin, "dtpStart");
    af->addRow(QStringLiteral("Start date  "), dtpStart);
    edtEnd = new QLineEdit(admin);
    edtEnd->setObjectName(QStringLiteral("edtEnd"));
    edtEnd->setReadOnly(true);
    af->addRow(QStringLiteral("End date  "), edtEnd);
    top->addWidget(admin);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheetMethods = new QWidget(PageControl1);
    TabSheetMethods->setObjectName(QStringLiteral("TabSheetMethods"));
    auto* ml = new QHBoxLayout(TabSheetMethods);
    ml->addWidget(buildMethods());
    ml->addWidget(buildHolidays(), 1);
    PageControl1->addTab(TabSheetMethods, QStringLiteral("Method/Holiday Table"));
    TabSheetCarry = buildCarryForward();
    PageControl1->addTab(TabSheetCarry, QStringLiteral("B/F Method (E Module)"));
    top->addWidget(PageControl1, 1);

    lblHelp = new QLabel(QStringLiteral("   <F4> - Delete  PH   <Insert>/<Right Click>  - Insert New PH     "), this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    top->addWidget(lblHelp);

    auto* buttons = new QHBoxLayout;
    btnInsert = new QPushButton(QStringLiteral("Insert"), this);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    buttons->addWidget(btnInsert);
    buttons->addStretch();
    BitBtnSave = new QPushButton(QStringLiteral("&Save"), this);
    BitBtnSave->setObjectName(QStringLiteral("BitBtnSave"));
    BitBtnSave->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    btnInsert->setAutoDefault(false);
    buttons->addWidget(BitBtnSave);
    buttons->addWidget(BitBtn1);
    top->addLayout(buttons);

    connect(cboPeriod, qOverload<int>(&QComboBox::activated), this, [this](int i) { periodChosen(i); });
    connect(dtpStart, &QDateEdit::dateChanged, this, [this](QDate) {
        if (loading_)
            return;
        edtEnd->setText(lysDateText(EndDateOfLeaveYear(lysDateOf(dtpStart))));
        dataChanged();
    });
    connect(dtpStart, &QDateEdit::editingFinished, this, [this] { startDateLeft(); });
    connect(dtpPaternity, &QDateEdit::editingFinished, this, [this] { startDateLeft(); });
    connect(spnCutOff, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { cutOffChanged(v); });
    for (QComboBox* c : {cboScheme, cboProrate, cboCurrent, cboCategory, cboAlternate, cboLeaveBF, cboSickProrate,
                         cboLeaveAdjust, cboPaternityExpiry, cboPaternityWeeks, cboInitRound, cboInitCF})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { dataChanged(); });
    connect(dtpPaternity, &QDateEdit::dateChanged, this, [this](QDate) { dataChanged(); });
    connect(edtInitDay, &QLineEdit::textEdited, this, [this](const QString&) { dataChanged(); });
    connect(chkInitAdju, &QCheckBox::toggled, this, [this](bool) { dataChanged(); });
    connect(BitBtnSave, &QPushButton::clicked, this, [this] { BitBtnSaveClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnInsert, &QPushButton::clicked, this, [this] { insertYear(); });
}

QWidget* TFormlvSETUP::buildMethods()
{
    GroupBoxMethods = new QGroupBox(TabSheetMethods);
    GroupBoxMethods->setObjectName(QStringLiteral("GroupBoxMethods"));
    auto* f = new QFormLayout(GroupBoxMethods);
    cboScheme = new QComboBox(GroupBoxMethods);
    cboScheme->setObjectName(QStringLiteral("cboScheme"));
    for (const QString& g : service_.schemeGroups())
        cboScheme->addItem(g, g);
    cboScheme->setCurrentIndex(-1);
    lblScheme = new QLabel(QStringLiteral("Leave Scheme Group"), GroupBoxMethods);
    f->addRow(lblScheme, cboScheme);
    cboProrate = lysChoiceBox(GroupBoxMethods, "cboProrate", ProrateMethodChoices());
    f->addRow(QStringLiteral("Prorate Entitlement"), cboProrate);
    cboCurrent = lysChoiceBox(GroupBoxMethods, "cboCurrent", CurrentMethodChoices());
    f->addRow(QStringLiteral("Current Leave "), cboCurrent);
    spnCutOff = new QSpinBox(GroupBoxMethods);
    spnCutOff->setObjectName(QStringLiteral("spnCutOff"));
    spnCutOff->setRange(0, 99);
    spnCutOff->setSingleStep(1);
    f->addRow(QStringLiteral("Leave Cut Off Day"), spnCutOff);
    cboCategory = lysChoiceBox(GroupBoxMethods, "cboCategory", CategoryChoices());
    f->addRow(QStringLiteral("Entitlement by"), cboCategory);
    cboAlternate = lysChoiceBox(GroupBoxMethods, "cboAlternate", AlternateChoices());
    f->addRow(QStringLiteral(" Saturday  as Full day"), cboAlternate);
    cboLeaveBF = lysChoiceBox(GroupBoxMethods, "cboLeaveBF", LeaveEntitlementChoices());
    f->addRow(QStringLiteral("Leave B/F method "), cboLeaveBF);
    cboSickProrate = lysChoiceBox(GroupBoxMethods, "cboSickProrate", SickProrateChoices());
    f->addRow(QStringLiteral("Prorate Sick Leave"), cboSickProrate);
    cboLeaveAdjust = lysChoiceBox(GroupBoxMethods, "cboLeaveAdjust", LeaveAdjustmentChoices());
    lblLeaveAdjust = new QLabel(QStringLiteral("Leave adjustment\nwith effective date"), GroupBoxMethods);
    f->addRow(lblLeaveAdjust, cboLeaveAdjust);
    cboPaternityExpiry = lysChoiceBox(GroupBoxMethods, "cboPaternityExpiry", PaternityExpiryChoices());
    f->addRow(QStringLiteral("Paternity Leave \nOne Year Expiry"), cboPaternityExpiry);
    cboPaternityWeeks = lysChoiceBox(GroupBoxMethods, "cboPaternityWeeks", PaternityWeekChoices());
    lblPaternityWeeks = new QLabel(QStringLiteral("Govt Paid \nPaternity Weeks"), GroupBoxMethods);
    f->addRow(lblPaternityWeeks, cboPaternityWeeks);
    dtpPaternity = lysDateBox(GroupBoxMethods, "dtpPaternity");
    lblPaternityDate = new QLabel(QStringLiteral("Enhanced Paternity\neffective date "), GroupBoxMethods);
    f->addRow(lblPaternityDate, dtpPaternity);
    return GroupBoxMethods;
}

QWidget* TFormlvSETUP::buildCarryForward()
{
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheetCarry"));
    auto* f = new QFormLayout(page);
    cboInitRound = lysChoiceBox(page, "cboInitRound", InitRoundChoices());
    f->addRow(QStringLiteral("Round Carry Forward Annual Leave "), cboInitRound);
    cboInitCF = lysChoiceBox(page, "cboInitCF", InitCarryForwardChoices());
    f->addRow(QStringLiteral("Carry Forward Leave Methods"), cboInitCF);
    edtInitDay = new QLineEdit(page);
    edtInitDay->setObjectName(QStringLiteral("edtInitDay"));
    edtInitDay->setMaxLength(6);
    edtInitDay->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,2})?")), edtInitDay));
    f->addRow(QStringLiteral("Max Carry Forward  (0..180 days/hours)"), edtInitDay);
    chkInitAdju = new QCheckBox(QStringLiteral("Carry Forward Leave Method to Include Annual Leave Adjustment"), page);
    chkInitAdju->setObjectName(QStringLiteral("chkInitAdju"));
    f->addRow(chkInitAdju);
    return page;
}

QWidget* TFormlvSETUP::buildHolidays()
{
    auto* box = new QGroupBox(QStringLiteral("Holiday Table"), TabSheetMethods);
    box->setObjectName(QStringLiteral("GroupBoxHoliday"));
    auto* l = new QVBoxLayout(box);
    cboRegion = new QComboBox(box);
    cboRegion->setObjectName(QStringLiteral("cboRegion"));
    cboRegion->setEditable(true);
    cboRegion->setInsertPolicy(QComboBox::NoInsert);
    cboRegion->lineEdit()->setMaxLength(8);
    cboRegion->addItem(QString());
    for (const HolidayRegion& r : service_.regions())
        cboRegion->addItem(r.code + QStringLiteral("  ") + r.desc, r.code);
    cboRegion->setCurrentIndex(0);
    l->addWidget(cboRegion);
    gridHoliday = new QTableWidget(0, 3, box);
    gridHoliday->setObjectName(QStringLiteral("gridHoliday"));
    gridHoliday->setHorizontalHeaderLabels({QStringLiteral("Holiday"), QStringLiteral("Description"), QStringLiteral("STATE")});
    gridHoliday->horizontalHeader()->setStretchLastSection(true);
    gridHoliday->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridHoliday->installEventFilter(this);
    gridHoliday->viewport()->installEventFilter(this);
    l->addWidget(gridHoliday, 1);

    connect(cboRegion, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i >= 0)
            cboRegion->setEditText(cboRegion->itemData(i).toString());
        reloadHolidays();
    });
    connect(cboRegion->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            cboRegion->setEditText(t.toUpper());
    });
    connect(cboRegion->lineEdit(), &QLineEdit::editingFinished, this, [this] { reloadHolidays(); });
    connect(gridHoliday, &QTableWidget::cellChanged, this, [this](int row, int column) { holidayEdited(row, column); });
    connect(gridHoliday, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (loading_ || row == previous || previous < 0 || previous >= holidays_.size())
            return;
        if (holidays_[previous].dirty)
            postHoliday(previous);
    });
    return box;
}

void TFormlvSETUP::FormShow()
{
    loading_ = true;
    const bool anniversary = service_.anniversaryMode();
    const bool newYear = options_.mode == LeaveYearSetupMode::NewYear;
    lblScheme->setVisible(anniversary);
    cboScheme->setVisible(anniversary);
    btnInsert->setVisible(anniversary && !newYear);
    lblLeaveAdjust->setVisible(service_.hasLeaveAdjustment());
    cboLeaveAdjust->setVisible(service_.hasLeaveAdjustment());
    lblPaternityWeeks->setVisible(service_.hasPaternityWeeks());
    cboPaternityWeeks->setVisible(service_.hasPaternityWeeks());
    lblPaternityDate->setVisible(service_.hasPaternityEffectiveDate());
    dtpPaternity->setVisible(service_.hasPaternityEffectiveDate());
    BitBtnSave->setEnabled(service_.canWrite());
    gridHoliday->setEditTriggers(service_.canWrite() ? QAbstractItemView::AllEditTriggers
                                                     : QAbstractItemView::NoEditTriggers);

    years_ = service_.years();
    fillPeriods();
    if (newYear) {
        // Only the dates and the holidays of the coming year are the user's
        // to confirm.
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheetCarry), false);
        GroupBoxMethods->setVisible(false);
        BitBtnSave->setText(QStringLiteral("Proceed to initialise"));
        BitBtn1->setVisible(false);
        const LeaveYearSetup row = options_.newYearRow ? *options_.newYearRow
                                                       : service_.prepareNewYear(QString());
        std::optional<LeaveYearKey> key;
        if (service_.find({row.period, row.scheme}))
            key = LeaveYearKey{row.period, row.scheme};
        loading_ = false;
        showYear(row, key);
        cboPeriod->setEnabled(false);
        // The row is the roll-over's to write: nothing here is saved on
        // leaving.
        dirty_ = false;
        return;
    }
    loading_ = false;
    if (const auto y = service_.covering(options_.loginPeriod)) {
        showYear(*y, LeaveYearKey{y->period, y->scheme});
    } else if (!years_.isEmpty()) {
        // No year covers the login month: the last row is current and the
        // period box stays empty until one is chosen.
        const LeaveYearSetup& last = years_.last();
        showYear(last, LeaveYearKey{last.period, last.scheme});
        cboPeriod->setEditText(QString());
    } else {
        showYear(service_.newYear(QString()), std::nullopt);
    }
    dirty_ = false;
}

void TFormlvSETUP::fillPeriods()
{
    const bool was = loading_;
    loading_ = true;
    const QString text = cboPeriod->currentText();
    cboPeriod->clear();
    for (const LeaveYearSetup& y : years_)
        cboPeriod->addItem(y.period + (y.scheme.isEmpty() ? QString() : QStringLiteral(" ") + y.scheme)
                               + QStringLiteral("   ") + lysDateText(y.startDate) + QStringLiteral(" - ")
                               + lysDateText(y.endDate),
                           y.period);
    cboPeriod->setEditText(text);
    loading_ = was;
}

void TFormlvSETUP::showYear(const LeaveYearSetup& y, const std::optional<LeaveYearKey>& key, bool fillPeriod,
                            bool withHolidays)
{
    loading_ = true;
    current_ = y;
    storedKey_ = key;
    if (fillPeriod)
        cboPeriod->setEditText(y.period);
    lysSetDate(dtpStart, y.startDate);
    edtEnd->setText(lysDateText(y.endDate.isValid() ? y.endDate : EndDateOfLeaveYear(y.startDate)));
    if (cboScheme->findData(y.scheme) < 0 && !y.scheme.isEmpty())
        cboScheme->addItem(y.scheme, y.scheme);
    lysSetCode(cboScheme, y.scheme);
    lysSetCode(cboProrate, y.prorateMethod);
    lysSetCode(cboCurrent, y.currentMethod);
    spnCutOff->setValue(y.cutOffDate);
    lastCutOff_ = y.cutOffDate;
    lysSetCode(cboCategory, y.category);
    lysSetCode(cboAlternate, y.alternate);
    lysSetCode(cboLeaveBF, y.leaveEntitlement);
    lysSetCode(cboSickProrate, y.methodCA);
    lysSetCode(cboLeaveAdjust, y.leaveAdjustment.value_or(QString()));
    lysSetCode(cboPaternityExpiry, y.paternityExpiryDate);
    lysSetCode(cboPaternityWeeks, y.paternityWeeks ? QString::number(*y.paternityWeeks) : QString());
    lysSetDate(dtpPaternity, y.paternityEffectiveDate.value_or(QDate()));
    lysSetCode(cboInitRound, QString::number(y.initRound));
    lysSetCode(cboInitCF, QString::number(y.initCf));
    edtInitDay->setText(QString::number(y.initDay));
    chkInitAdju->setChecked(y.initAdju == 1);
    loading_ = false;
    dirty_ = false;
    dtpStart->setEnabled(service_.startDateEditable(key));
    updateEnabled();
    if (withHolidays)
        reloadHolidays();
}

LeaveYearSetup TFormlvSETUP::values() const
{
    LeaveYearSetup v = current_;
    v.period = cboPeriod->currentText().trimmed();
    // A chosen list entry shows its dates too: the code is its first word.
    if (const int i = cboPeriod->findText(cboPeriod->currentText()); i >= 0)
        v.period = cboPeriod->itemData(i).toString();
    v.startDate = lysDateOf(dtpStart);
    v.endDate = EndDateOfLeaveYear(v.startDate);
    if (service_.anniversaryMode())
        v.scheme = lysCode(cboScheme);
    v.prorateMethod = lysCode(cboProrate);
    v.currentMethod = lysCode(cboCurrent);
    v.cutOffDate = spnCutOff->value();
    v.category = lysCode(cboCategory);
    v.alternate = lysCode(cboAlternate);
    v.leaveEntitlement = lysCode(cboLeaveBF);
    v.methodCA = lysCode(cboSickProrate);
    if (service_.hasLeaveAdjustment())
        v.leaveAdjustment = lysCode(cboLeaveAdjust);
    v.paternityExpiryDate = lysCode(cboPaternityExpiry);
    if (service_.hasPaternityWeeks())
        v.paternityWeeks = lysCode(cboPaternityWeeks).toInt();
    if (service_.hasPaternityEffectiveDate())
        v.paternityEffectiveDate = lysDateOf(dtpPaternity);
    v.initRound = lysCode(cboInitRound).toInt();
    v.initCf = lysCode(cboInitCF).toInt();
    v.initDay = int(edtInitDay->text().trimmed().toDouble());
    v.initAdju = chkInitAdju->isChecked() ? 1 : 0;
    return v;
}

void TFormlvSETUP::periodChosen(int index)
{
    if (loading_ || index < 0 || index >= years_.size())
        return;
    const LeaveYearSetup y = years_.at(index);
    showYear(y, LeaveYearKey{y.period, y.scheme});
}

void TFormlvSETUP::startDateLeft()
{
    if (loading_)
        return;
    const QDate start = lysDateOf(dtpStart);
    const QDate normal = NormalisedStartDate(start, lysCode(cboProrate));
    if (normal != start) {
        lysSetDate(dtpStart, normal);   // the end date follows
    }
    edtEnd->setText(lysDateText(EndDateOfLeaveYear(normal)));
}

void TFormlvSETUP::cutOffChanged(int value)
{
    if (loading_)
        return;
    if (!IsValidCutOffDay(value)) {
        prompt_.error(QString::fromLatin1(CutOffDayMessage));
        loading_ = true;
        spnCutOff->setValue(lastCutOff_);
        loading_ = false;
        return;
    }
    lastCutOff_ = value;
    dataChanged();
}

void TFormlvSETUP::dataChanged()
{
    if (loading_)
        return;
    dirty_ = true;
    updateEnabled();
}

void TFormlvSETUP::updateEnabled()
{
    const QString p = lysCode(cboProrate);
    cboLeaveBF->setEnabled(p == QLatin1String("Z") || p == QLatin1String("A") || p == QLatin1String("B"));
    if (options_.mode == LeaveYearSetupMode::Menu)
        cboPeriod->setEnabled(storedKey_.has_value() || years_.isEmpty());
}

void TFormlvSETUP::insertYear()
{
    ui::runAction(prompt_, [&] {
        if (!service_.canWrite())
            throw Error(QStringLiteral("Code Write Access Denied!"));
        const QString period = cboPeriod->currentText().trimmed().left(4);
        showYear(service_.newYear(period), std::nullopt);
        cboPeriod->setEditText(period);
        cboPeriod->setEnabled(false);
        dirty_ = true;
    });
}

bool TFormlvSETUP::saveYear()
{
    const LeaveYearSetup v = values();
    const bool ok = ui::runAction(prompt_, [&] {
        const LeaveYearSaveResult r = service_.save(v, storedKey_, options_.mode, options_.carry, prompt_, progress_);
        storedKey_ = r.key;
    });
    if (!ok) {
        // A menu-mode recompute fails after the row was stored: the row
        // shown is then the stored one, and a second Save changes it.
        const LeaveYearKey key{v.period, service_.anniversaryMode() ? v.scheme : QString()};
        const auto stored = service_.find(key);
        if (!stored || !(*stored == v))
            return false;
        storedKey_ = key;
    }
    years_ = service_.years();
    fillPeriods();
    if (const auto stored = service_.find(*storedKey_)) {
        // The holidays shown stay, an unsaved one too, unless the year
        // now covers other dates.
        const bool sameDates = stored->startDate == current_.startDate && stored->endDate == current_.endDate
                               && stored->period == current_.period;
        showYear(*stored, storedKey_, true, !sameDates);
    }
    return ok;
}

void TFormlvSETUP::BitBtnSaveClick()
{
    // The holiday in hand first: saving the year shows its holidays again.
    postDirtyHoliday();
    if (options_.mode == LeaveYearSetupMode::NewYear) {
        // Checked here so that the user corrects refused values in the
        // window; the roll-over writes the year once the window is closed,
        // not while the user looks at it.
        const LeaveYearSetup v = values();
        if (!ui::runAction(prompt_, [&] { confirmedYear_ = service_.validate(v, options_.mode); }))
            return;
        initialiseRequested_ = true;
        closing_ = true;
        accept();
        return;
    }
    saveYear();
    cboPeriod->setEnabled(true);
}

// ---- holidays -------------------------------------------------------------------

void TFormlvSETUP::reloadHolidays()
{
    const bool was = loading_;
    loading_ = true;
    const QString region = cboRegion->currentText().trimmed().section(QLatin1Char(' '), 0, 0);
    holidays_.clear();
    for (const PublicHoliday& h : service_.holidays(current_, region))
        holidays_.append({h, h, false});
    gridHoliday->setRowCount(int(holidays_.size()));
    for (int r = 0; r < holidays_.size(); ++r)
        fillHolidayRow(r);
    if (!holidays_.isEmpty())
        gridHoliday->setCurrentCell(0, LysColDate);
    loading_ = was;
}

void TFormlvSETUP::fillHolidayRow(int row)
{
    const bool was = loading_;
    loading_ = true;
    const PublicHoliday& h = holidays_.at(row).value;
    gridHoliday->setItem(row, LysColDate, new QTableWidgetItem(lysDateText(h.date)));
    gridHoliday->setItem(row, LysColDesc, new QTableWidgetItem(h.desc));
    gridHoliday->setItem(row, LysColState, new QTableWidgetItem(h.state));
    loading_ = was;
}

void TFormlvSETUP::holidayEdited(int row, int column)
{
    if (loading_ || row < 0 || row >= holidays_.size())
        return;
    HolidayRow& h = holidays_[row];
    const QString text = gridHoliday->item(row, column) ? gridHoliday->item(row, column)->text() : QString();
    if (column == LysColDate) {
        h.value.date = ui::readTypedDate(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    } else if (column == LysColDesc) {
        h.value.desc = text.left(25);
    } else if (column == LysColState) {
        const QString code = text.trimmed().toUpper().left(8);
        bool accepted = code.isEmpty() || service_.regionExists(code);
        if (!accepted && options_.openRegionSetup)
            accepted = options_.openRegionSetup(code) && service_.regionExists(code);
        if (accepted) {
            h.value.state = code;
            if (!code.isEmpty() && cboRegion->findData(code) < 0) {
                cboRegion->addItem(code, code);
            }
        }
        fillHolidayRow(row);
    }
    h.dirty = true;
}

bool TFormlvSETUP::postHoliday(int row)
{
    if (row < 0 || row >= holidays_.size() || !holidays_[row].dirty)
        return true;
    HolidayRow& h = holidays_[row];
    const bool ok = ui::runAction(prompt_, [&] {
        service_.saveHoliday(current_, h.value, h.stored);
        h.stored = h.value;
        h.dirty = false;
    });
    return ok;
}

bool TFormlvSETUP::postDirtyHoliday()
{
    bool ok = true;
    for (int r = 0; r < holidays_.size(); ++r)
        if (holidays_[r].dirty)
            ok = postHoliday(r) && ok;
    return ok;
}

bool TFormlvSETUP::holidayChanges() const
{
    for (const HolidayRow& h : holidays_)
        if (h.dirty)
            return true;
    return false;
}

void TFormlvSETUP::insertHoliday()
{
    if (!service_.canWrite())
        return;
    const int at = gridHoliday->currentRow() < 0 ? int(holidays_.size()) : gridHoliday->currentRow();
    if (at < holidays_.size() && holidays_[at].dirty && !postHoliday(at))
        return;
    const QString region = cboRegion->currentText().trimmed().section(QLatin1Char(' '), 0, 0);
    HolidayRow h{service_.newHoliday(current_, region), std::nullopt, true};
    const bool was = loading_;
    loading_ = true;
    holidays_.insert(at, h);
    gridHoliday->insertRow(at);
    fillHolidayRow(at);
    gridHoliday->setCurrentCell(at, LysColDate);
    loading_ = was;
}

void TFormlvSETUP::deleteHoliday()
{
    const int row = gridHoliday->currentRow();
    if (row < 0 || row >= holidays_.size() || !service_.canWrite())
        return;
    if (prompt_.ask(QStringLiteral("Are you sure to delete Public Holiday ?"), {ui::Button::Yes, ui::Button::No},
                    ui::Button::No, ui::Icon::Warning)
        != ui::Button::Yes)
        return;
    ui::runAction(prompt_, [&] {
        if (holidays_[row].stored)
            service_.deleteHoliday(*holidays_[row].stored);
        const bool was = loading_;
        loading_ = true;
        holidays_.removeAt(row);
        gridHoliday->removeRow(row);
        loading_ = was;
    });
}

// ---- keys and closing ----------------------------------------------------------------

bool TFormlvSETUP::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == gridHoliday && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F4) {
            deleteHoliday();
            return true;
        }
        if (k->key() == Qt::Key_Insert) {
            insertHoliday();
            return true;
        }
    }
    if (watched == gridHoliday->viewport() && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        gridHoliday->setCurrentCell(-1, -1);
        insertHoliday();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TFormlvSETUP::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFormlvSETUP::confirmClose()
{
    if (closing_)
        return;
    closing_ = true;
    // New-year mode: leaving without proceeding keeps nothing of the year.
    if (options_.mode == LeaveYearSetupMode::NewYear)
        return;
    if (!dirty_ && !holidayChanges())
        return;
    if (prompt_.ask(QStringLiteral("Data Change ,Save?"), {ui::Button::Yes, ui::Button::No}, ui::Button::Yes,
                    ui::Icon::Information)
        != ui::Button::Yes)
        return;
    // Saved here, the row runs its after-save step (the recompute questions).
    postDirtyHoliday();
    if (dirty_)
        saveYear();
}

void TFormlvSETUP::reject()
{
    confirmClose();
    QDialog::reject();
}

void TFormlvSETUP::closeEvent(QCloseEvent* e)
{
    confirmClose();
    QDialog::closeEvent(e);
}

} // namespace velto::leave
