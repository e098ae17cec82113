/*
 * Lists claim scheme rows above a set of pages that show and edit the chosen one; the allocation,
 * GST and adjustment grids store their own cells as they change. mode_ steers the form: newRow()
 * and editRow() fill draft_ and leave Browse, and saveRow() or cancelRow() returns to it. rows_
 * runs parallel to gridClaims and current_ is the index shown, so reloadRows() ends in showRow(),
 * which fills the fields and calls updateState(). filling_ is true while code writes to widgets,
 * and the edit handlers return at once then.
 */
#include "module/maintenance/forms/THClaimSetup.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/code_list_delegate.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

// Item data role of a row's rid in the allocation, GST and adjustment grids, set on all cells of a
// row. In the GST and adjustment grids 0 marks a row that is not stored yet.
constexpr int kClaimSetupRid = Qt::UserRole + 1;

// A tilde marks a line break in a heading: "Limit Per ~Visit" is shown on two lines. replace()
// changes the string in place, hence the copy.
QString claimSetupTitle(const QString& t) { return QString(t).replace(QLatin1Char('~'), QLatin1Char('\n')); }

// Up to seven whole digits and two decimals.
QLineEdit* claimAmountEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // "1234567.89" is accepted and "12345678" is not. Empty text also matches, and claimAmountOf()
    // decides what it is worth.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,7}(\\.\\d{0,2})?$")), e));
    return e;
}

QSpinBox* claimPercentBox(const QString& name, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // QSpinBox keeps its value inside the range, so a number outside it is shown as 0 or 100.
    s->setRange(0, 100);
    s->setSingleStep(1);
    return s;
}

// Builds an editable code box of at most eight characters. NoInsert keeps typed text out of the
// list; the boxes connected to acceptTypedCode() have new codes checked there.
QComboBox* claimCodeBox(const QString& name, QWidget* parent)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(name);
    b->setEditable(true);
    b->setInsertPolicy(QComboBox::NoInsert);
    b->lineEdit()->setMaxLength(8);
    return b;
}

// The caption is what the user sees and the value is the item data, so callers read currentData()
// and not the text.
QComboBox* claimChoiceBox(const QString& name, const QList<ClaimSetupChoice>& choices, QWidget* parent)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(name);
    for (const auto& [value, caption] : choices)
        b->addItem(caption, value);
    return b;
}

// findData() gives -1 for a value that is not among the choices. The box then shows no selection,
// and currentData() reads back as an empty string.
void claimSelectChoice(QComboBox* box, const QString& value)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(box->findData(value));
}

// The one place where typed codes are normalised, so " abc " and "ABC" count as the same code when
// they are compared or looked up.
QString claimCodeOf(const QComboBox* box) { return box->currentText().trimmed().toUpper(); }

void claimSetCode(QComboBox* box, const QString& code)
{
    const QSignalBlocker block(box);
    box->setEditText(code);
}

// Text that cannot be parsed, such as an emptied field, becomes a default Money and raises no
// error.
Money claimAmountOf(const QString& text) { return Money::parse(text).value_or(Money()); }

QTableWidgetItem* claimCell(const QString& text, bool editable = true)
{
    auto* it = new QTableWidgetItem(text);
    if (!editable)
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

// The number of columns comes from the titles. The fill and edit methods address cells by index,
// so reordering titles means changing those methods as well.
QTableWidget* claimGrid(const QString& name, const QStringList& titles, QWidget* parent)
{
    auto* g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(name);
    QStringList shown;
    for (const QString& t : titles)
        shown << claimSetupTitle(t);
    g->setHorizontalHeaderLabels(shown);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}


} // namespace

// Builds all pages first, since loading writes to widgets on several of them, then connects the
// signals, reads the year's data and finally loads the rows through applyClaimType(). Both user
// rights are handed to service_, and the form reads them back from service_.rights().
THClaimSetup::THClaimSetup(ModuleContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      service_(ctx.db, QString::number(ctx.year()), ctx.request.option2,
               {ctx.mayWrite(QStringLiteral("MedicalClaimTable2")),
                ctx.hasMenuRight(QStringLiteral("MedicalClaimTable2"), QStringLiteral("D"))})
{
    setObjectName(QStringLiteral("THClaimSetup"));
    setWindowTitle(QStringLiteral("Claim Setup"));
    auto* top = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    RadioGroup1 = new QGroupBox(QStringLiteral("Claim Type"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* types = new QHBoxLayout(RadioGroup1);
    rbClaim = new QRadioButton(QStringLiteral("Claim"), RadioGroup1);
    rbClaim->setObjectName(QStringLiteral("rbClaim"));
    rbSubClaim = new QRadioButton(QStringLiteral("Sub Claim"), RadioGroup1);
    rbSubClaim->setObjectName(QStringLiteral("rbSubClaim"));
    // Set before toggled is connected, so it loads nothing; the first load is the
    // applyClaimType(0) at the end.
    rbClaim->setChecked(true);
    types->addWidget(rbClaim);
    types->addWidget(rbSubClaim);
    header->addWidget(RadioGroup1);
    auto* switches = new QFormLayout;
    cbProrate = claimChoiceBox(QStringLiteral("cbProrate"), ClaimSchemeSetup::ProrateChoices(), this);
    cbOverwrite = claimChoiceBox(QStringLiteral("cbOverwrite"), ClaimSchemeSetup::OverwriteChoices(), this);
    switches->addRow(QStringLiteral("Claim Prorate by"), cbProrate);
    switches->addRow(QStringLiteral("Overwrite Exceeded Claim "), cbOverwrite);
    header->addLayout(switches);
    header->addStretch();
    top->addLayout(header);

    gridClaims = claimGrid(QStringLiteral("gridClaims"),
                      {QStringLiteral("Scheme"), QStringLiteral("Claim Code"), QStringLiteral("Sub Claim"),
                       QStringLiteral("Limit Per ~Visit"), QStringLiteral("Employee ~Out patient%"),
                       QStringLiteral("Dependant ~Out patient%"), QStringLiteral("Employee ~In-patient% "),
                       QStringLiteral("Dependant  ~In-patient% "), QStringLiteral("Illness ~Indicator"),
                       QStringLiteral("Medical ~Indicator")},
                      this);
    // Scheme rows are edited through the pages below, under the control of mode_, and not in the
    // grid.
    gridClaims->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridClaims->setSelectionBehavior(QAbstractItemView::SelectRows);
    top->addWidget(gridClaims, 1);

    auto* buttons = new QHBoxLayout;
    navClaims = new QWidget(this);
    navClaims->setObjectName(QStringLiteral("navClaims"));
    auto* nav = new QHBoxLayout(navClaims);
    nav->setContentsMargins(0, 0, 0, 0);
    auto button = [this](const char* name, const QString& text, QLayout* into) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // keyPressEvent() uses Enter to move between controls, so no button may claim it as the
        // dialog's default.
        b->setAutoDefault(false);
        into->addWidget(b);
        return b;
    };
    btnFirst = button("btnFirst", QStringLiteral("|<"), nav);
    btnPrior = button("btnPrior", QStringLiteral("<"), nav);
    btnNext = button("btnNext", QStringLiteral(">"), nav);
    btnLast = button("btnLast", QStringLiteral(">|"), nav);
    buttons->addWidget(navClaims);
    buttons->addStretch();
    btnNew = button("btnNew", QStringLiteral("&New"), buttons);
    btnEdit = button("btnEdit", QStringLiteral("&Edit"), buttons);
    btnDelete = button("btnDelete", QStringLiteral("&Delete"), buttons);
    btnSave = button("btnSave", QStringLiteral("&Save"), buttons);
    btnCancel = button("btnCancel", QStringLiteral("Cancel"), buttons);
    btnClose = button("btnClose", QStringLiteral("Close"), buttons);
    top->addLayout(buttons);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto page = [this](const char* name, const QString& caption) {
        // The page has no parent yet; addTab() takes ownership of it.
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(w, caption);
        return w;
    };
    TabSetup = page("TabSetup", QStringLiteral("Setup"));
    TabAllocation = page("TabAllocation", QStringLiteral("Max Claim Allocation"));
    TabGst = page("TabGst", QStringLiteral("GST"));
    TabAdjustment = page("TabAdjustment", QStringLiteral("Claim Entitlement Adjustment"));
    TabOther = page("TabOther", QStringLiteral("Other"));
    TabCopy = page("TabCopy", QStringLiteral("Copy Claim Setup"));
    top->addWidget(PageControl1, 1);
    buildSetupPage(TabSetup);

    buildAllocationPage(TabAllocation);
    buildGstPage(TabGst);
    buildAdjustmentPage(TabAdjustment);
    buildOtherPage(TabOther);
    buildCopyPage(TabCopy);

    // Switching type toggles both radio buttons. Reacting only to the one turned on makes a switch
    // load the rows once and not twice.
    connect(rbClaim, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            applyClaimType(0);
    });
    connect(rbSubClaim, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            applyClaimType(1);
    });
    // A move to another column of the same row shows nothing new, and rows written by reloadRows()
    // are not the user's choice. Outside Browse the fields belong to draft_ and must not be
    // overwritten.
    connect(gridClaims, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (!filling_ && row != previous && mode_ == Mode::Browse)
            showRow(row);
    });
    connect(btnFirst, &QPushButton::clicked, this, [this] { gridClaims->setCurrentCell(0, 0); });
    // The target is kept inside the grid: from row 0 it stays at 0, and in the next handler row 4
    // of 5 gives qMin(4, 5) = 4. The move goes through the grid, so the currentCellChanged handler
    // shows the row.
    connect(btnPrior, &QPushButton::clicked, this, [this] { gridClaims->setCurrentCell(qMax(0, current_ - 1), 0); });
    connect(btnNext, &QPushButton::clicked, this,
            [this] { gridClaims->setCurrentCell(qMin(gridClaims->rowCount() - 1, current_ + 1), 0); });
    connect(btnLast, &QPushButton::clicked, this, [this] { gridClaims->setCurrentCell(gridClaims->rowCount() - 1, 0); });
    connect(btnNew, &QPushButton::clicked, this, &THClaimSetup::newRow);
    connect(btnEdit, &QPushButton::clicked, this, &THClaimSetup::editRow);
    connect(btnSave, &QPushButton::clicked, this, &THClaimSetup::saveRow);
    connect(btnCancel, &QPushButton::clicked, this, &THClaimSetup::cancelRow);
    connect(btnDelete, &QPushButton::clicked, this, &THClaimSetup::deleteRow);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(PageControl1, &QTabWidget::currentChanged, this, &THClaimSetup::tabChanged);
    // activated fires for a user's choice and not for claimSelectChoice(). The two switches are
    // stored at once and take no part in the draft of a scheme row.
    connect(cbProrate, &QComboBox::activated, this, [this] {
        ui::runAction(ctx_.prompt, [&] { service_.setProrateMedical(cbProrate->currentData().toString()); });
    });
    connect(cbOverwrite, &QComboBox::activated, this, [this] {
        ui::runAction(ctx_.prompt, [&] { service_.setOverwriteExceeded(cbOverwrite->currentData().toString()); });
    });

    // Opening: the year's switches, the page the option asks for, the
    // rows of the claim type.
    ui::runAction(ctx_.prompt, [&] {
        // Comes before the year's switches are read. The whole block is one action, so a failure
        // at any step skips the steps after it.
        service_.prepareYear();
        if (service_.hasYearRow()) {
            claimSelectChoice(cbProrate, service_.prorateMedical());
            claimSelectChoice(cbOverwrite, service_.overwriteExceeded());
        }
        // These four boxes offer the same category, so acceptTypedCode() refills all four when a
        // code is added to it.
        for (QComboBox* b : {cbScheme, cbFilter, cbCopyFrom, cbCopyTo})
            fillCodes(b, QStringLiteral("BEN"));
        fillCodes(cbClaimCode, QStringLiteral("MED"));
        fillCodes(cbSubClaim, QStringLiteral("SUB"));
        const bool rate = service_.hasGstRate();
        lblGstRate->setVisible(rate);
        edGstRate->setVisible(rate);
        if (rate)
            edGstRate->setText(QString::number(service_.gstRate(), 'f', 2));
        gridGst->setVisible(service_.twoTier());
        // The page holds two separate things: the code grid for two tiers and the rate field where
        // a rate is kept. With a rate but no second tier the page appears with the rate alone.
        PageControl1->setTabVisible(PageControl1->indexOf(TabGst), service_.twoTier() || rate);
        if (service_.twoTier())
            reloadGst();
        reloadAdjustments();
    });
    const bool write = service_.rights().write;
    PageControl1->setTabVisible(PageControl1->indexOf(TabCopy), write);
    btnDelete->setVisible(service_.rights().remove);
    // Besides the right, the switches need a year row to be stored in.
    cbProrate->setEnabled(write && service_.hasYearRow());
    cbOverwrite->setEnabled(write && service_.hasYearRow());
    edGstRate->setReadOnly(!write);
    // gridAllocation is not in this list because reloadAllocations() sets its triggers again on
    // each load. Adding and deleting do not use edit triggers and check the right themselves.
    for (QTableWidget* g : {gridGst, gridAdjustment})
        if (!write)
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Comes last because it loads and shows the first rows, which needs the pages, the signals and
    // the code lists in place.
    applyClaimType(0);
    PageControl1->setCurrentWidget(TabSetup);
    resize(900, 640);
}

THClaimSetup::~THClaimSetup() = default;

// The maximum claims by years of service of the chosen row.
void THClaimSetup::buildAllocationPage(QWidget* page)
{
    auto* lay = new QVBoxLayout(page);
    // Two tiers give four columns and one tier gives three. reloadAllocations() and
    // allocationEdited() choose their column indexes by the same twoTier() test, so the three have
    // to change together.
    gridAllocation = claimGrid(QStringLiteral("gridAllocation"),
                          service_.twoTier()
                              ? QStringList{QStringLiteral("1st Tier~Max Claim"), QStringLiteral("2nd Tier~Max Claim"),
                                            QStringLiteral("From ~Svs Year"), QStringLiteral("To ~Svs Year")}
                              : QStringList{QStringLiteral("Max Claim$"), QStringLiteral("From Service Year "),
                                            QStringLiteral("To Service Year")},
                          page);
    lay->addWidget(gridAllocation);
    connect(gridAllocation, &QTableWidget::cellChanged, this, &THClaimSetup::allocationEdited);
}

// The GST codes and, where the company keeps one, the GST rate.
void THClaimSetup::buildGstPage(QWidget* page)
{
    auto* lay = new QVBoxLayout(page);
    gridGst = claimGrid(QStringLiteral("gridGst"),
                   {QStringLiteral("GSTCODE"), QStringLiteral("PERCENT"), QStringLiteral("EFFECTIVE_DATE"),
                    QStringLiteral("EXPIRY_DATE"), QStringLiteral("GST_TITLE")},
                   page);
    gridGst->setToolTip(QStringLiteral("Press Insert or double click below the rows to add a record, F4 to delete it"));
    // The grid receives the keys Insert and F4, and its viewport receives the double click.
    gridGst->installEventFilter(this);
    gridGst->viewport()->installEventFilter(this);
    lay->addWidget(gridGst, 1);
    auto* rate = new QHBoxLayout;
    lblGstRate = new QLabel(QStringLiteral("GST RATE"), page);
    lblGstRate->setObjectName(QStringLiteral("lblGstRate"));
    edGstRate = new QLineEdit(page);
    edGstRate->setObjectName(QStringLiteral("edGstRate"));
    // Limits the digits and not the amount: "100.00" and "999.99" are accepted, "1000" is not.
    edGstRate->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,3}(\\.\\d{0,2})?$")),
                                                            edGstRate));
    rate->addWidget(lblGstRate);
    rate->addWidget(edGstRate);
    rate->addStretch();
    lay->addLayout(rate);
    connect(gridGst, &QTableWidget::cellChanged, this, &THClaimSetup::gstEdited);
    connect(edGstRate, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field is merely left, so an unchanged rate is not
        // written again.
        if (edGstRate->isModified())
            ui::runAction(ctx_.prompt, [&] {
                service_.setGstRate(edGstRate->text().toDouble());
                // Reached only when the rate was stored. After a failure the field still counts as
                // modified, so leaving it again or closing the dialog tries once more.
                edGstRate->setModified(false);
            });
    });
}

// The employees' adjusted entitlements by claim code.
void THClaimSetup::buildAdjustmentPage(QWidget* page)
{
    auto* lay = new QVBoxLayout(page);
    gridAdjustment = claimGrid(QStringLiteral("gridAdjustment"),
                          service_.twoTier()
                              ? QStringList{QStringLiteral("Employee#"), QStringLiteral("Claim Code#"),
                                            QStringLiteral("1st Tier Max Claim"), QStringLiteral("2nd Tier Max Claim")}
                              : QStringList{QStringLiteral("Employee#"), QStringLiteral("Claim Code"),
                                            QStringLiteral("Entitlement$")},
                          page);
    gridAdjustment->setToolTip(QStringLiteral("Press Insert or double click below the rows to add a record, F4 to delete it"));
    gridAdjustment->installEventFilter(this);
    // The employees are read when the delegate asks for them, so the list is not fixed at the time
    // the page is built. The claim code column below works the same way.
    gridAdjustment->setItemDelegateForColumn(0, new ui::CodeListDelegate(
                                                    [this] {
                                                        QList<ui::CodeListDelegate::Code> out;
                                                        for (const LibraryEmployee& e : service_.employees())
                                                            out.append({e.empNo, e.name});
                                                        return out;
                                                    },
                                                    {}, gridAdjustment));
    gridAdjustment->setItemDelegateForColumn(1, new ui::CodeListDelegate(
                                                    [this] {
                                                        QList<ui::CodeListDelegate::Code> out;
                                                        for (const LibraryCode& c : service_.codes(QStringLiteral("MED")))
                                                            out.append({c.code, c.description});
                                                        return out;
                                                    },
                                                    {}, gridAdjustment));
    lay->addWidget(gridAdjustment);
    connect(gridAdjustment, &QTableWidget::cellChanged, this, &THClaimSetup::adjustmentEdited);
    gridAdjustment->viewport()->installEventFilter(this);
}

// Copying one scheme's set-up to a new scheme code.
void THClaimSetup::buildCopyPage(QWidget* page)
{
    auto* lay = new QFormLayout(page);
    cbCopyFrom = claimCodeBox(QStringLiteral("cbCopyFrom"), page);
    cbCopyTo = claimCodeBox(QStringLiteral("cbCopyTo"), page);
    btnCopy = new QPushButton(QStringLiteral("&Copy"), page);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setAutoDefault(false);
    lay->addRow(QStringLiteral("Copy this Scheme Code"), cbCopyFrom);
    lay->addRow(QStringLiteral("To New Scheme Code"), cbCopyTo);
    lay->addRow(QString(), btnCopy);
    connect(btnCopy, &QPushButton::clicked, this, &THClaimSetup::copyScheme);
    // The target may be a code that does not exist yet, so leaving the box offers to add it. The
    // source box has no such check, and its text goes to the service as it stands.
    connect(cbCopyTo->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { acceptTypedCode(cbCopyTo, QStringLiteral("BEN"), QStringLiteral("Benefit Table")); });
}

void THClaimSetup::buildSetupPage(QWidget* page)
{
    auto* lay = new QGridLayout(page);
    cbScheme = claimCodeBox(QStringLiteral("cbScheme"), page);
    cbClaimCode = claimCodeBox(QStringLiteral("cbClaimCode"), page);
    cbSubClaim = claimCodeBox(QStringLiteral("cbSubClaim"), page);
    lay->addWidget(new QLabel(QStringLiteral("Scheme Code"), page), 0, 0);
    lay->addWidget(cbScheme, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("Claim Code"), page), 1, 0);
    lay->addWidget(cbClaimCode, 1, 1);
    lblSubClaim = new QLabel(QStringLiteral("Sub Claim"), page);
    lblSubClaim->setObjectName(QStringLiteral("lblSubClaim"));
    lay->addWidget(lblSubClaim, 2, 0);
    lay->addWidget(cbSubClaim, 2, 1);

    // The box pointers are passed by reference, so one helper creates both groups and sets the
    // members spOutEe, spOutDep, spInEe and spInDep.
    auto shares = [page](const QString& caption, const QString& ee, const QString& dep, QSpinBox*& eeBox,
                         QSpinBox*& depBox) {
        auto* g = new QGroupBox(caption, page);
        auto* f = new QFormLayout(g);
        eeBox = claimPercentBox(ee, g);
        depBox = claimPercentBox(dep, g);
        f->addRow(QStringLiteral("Employee Paid % "), eeBox);
        f->addRow(QStringLiteral("Dependants Paid %"), depBox);
        return g;
    };
    lay->addWidget(shares(QStringLiteral("Out-patient  Co-payment percentage"), QStringLiteral("spOutEe"),
                          QStringLiteral("spOutDep"), spOutEe, spOutDep),
                   0, 2, 2, 1);
    lay->addWidget(shares(QStringLiteral("In-patient  Co-payment percentage"), QStringLiteral("spInEe"),
                          QStringLiteral("spInDep"), spInEe, spInDep),
                   0, 3, 2, 1);
    edLimitPte = claimAmountEdit(QStringLiteral("edLimitPte"), page);
    lay->addWidget(new QLabel(QStringLiteral("Limit Per visit for  Private  Doctor "), page), 3, 0);
    lay->addWidget(edLimitPte, 3, 1);
    // This label is a member, unlike most on the page, because applyClaimType() shows and hides it
    // together with its field.
    lblSubLimit = new QLabel(QStringLiteral("Limit Per Claim"), page);
    lblSubLimit->setObjectName(QStringLiteral("lblSubLimit"));
    edSubLimit = claimAmountEdit(QStringLiteral("edSubLimit"), page);
    lay->addWidget(lblSubLimit, 4, 0);
    lay->addWidget(edSubLimit, 4, 1);
    chkPreIllness = new QCheckBox(QStringLiteral("Apply Pre illness Claim Override Co-payment  "), page);
    chkPreIllness->setObjectName(QStringLiteral("chkPreIllness"));
    chkItemType = new QCheckBox(QStringLiteral("Medical Claim Indicator link to Medical Profile"), page);
    chkItemType->setObjectName(QStringLiteral("chkItemType"));
    chkItemType->setToolTip(
        QStringLiteral("Enable option will strictly follow the HIC or OPD setting in the Medical Profiles"));
    lay->addWidget(chkPreIllness, 3, 2, 1, 2);
    lay->addWidget(chkItemType, 4, 2, 1, 2);
    cbFilter = claimCodeBox(QStringLiteral("cbFilter"), page);
    lay->addWidget(new QLabel(QStringLiteral("Filtered By "), page), 5, 0);
    lay->addWidget(cbFilter, 5, 1);
    lay->setRowStretch(6, 1);

    // Leaving the box checks the typed code. While the box is disabled, outside Insert,
    // acceptTypedCode() returns without doing anything.
    connect(cbScheme->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { acceptTypedCode(cbScheme, QStringLiteral("BEN"), QStringLiteral("Benefit Table")); });
    connect(cbClaimCode->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { acceptTypedCode(cbClaimCode, QStringLiteral("MED"), QStringLiteral("Claim Table")); });
    connect(cbSubClaim->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { acceptTypedCode(cbSubClaim, QStringLiteral("SUB"), QStringLiteral("Sub Claim Table")); });
    // A pick in the list arrives by activated and typed text by editingFinished. One choice can
    // raise both, and schemeFilterChosen() ignores a scheme that is already in force.
    connect(cbFilter, &QComboBox::activated, this, &THClaimSetup::schemeFilterChosen);
    connect(cbFilter->lineEdit(), &QLineEdit::editingFinished, this, &THClaimSetup::schemeFilterChosen);
}

// These controls belong to the same scheme row as the Setup page: showDraft() fills them and
// draftFromFields() reads them. applyClaimType() shows the page only where service_.otherFields()
// holds.
void THClaimSetup::buildOtherPage(QWidget* page)
{
    auto* lay = new QGridLayout(page);
    chkProbation = new QCheckBox(QStringLiteral("Probation Period  ?"), page);
    chkProbation->setObjectName(QStringLiteral("chkProbation"));
    chkToBill = new QCheckBox(QStringLiteral("To Bill?"), page);
    chkToBill->setObjectName(QStringLiteral("chkToBill"));
    chkToPay = new QCheckBox(QStringLiteral("To pay?"), page);
    chkToPay->setObjectName(QStringLiteral("chkToPay"));
    lay->addWidget(chkProbation, 0, 0);
    lay->addWidget(chkToBill, 1, 0);
    lay->addWidget(chkToPay, 2, 0);
    cbLimitType = claimChoiceBox(QStringLiteral("cbLimitType"), ClaimSchemeSetup::LimitTypeChoices(), page);
    edAnnualLimit = claimAmountEdit(QStringLiteral("edAnnualLimit"), page);
    cbSubLimitType = claimChoiceBox(QStringLiteral("cbSubLimitType"), ClaimSchemeSetup::SubLimitTypeChoices(), page);
    edAnnualLimit2 = claimAmountEdit(QStringLiteral("edAnnualLimit2"), page);
    lay->addWidget(new QLabel(QStringLiteral("Claim limits Type"), page), 0, 1);
    lay->addWidget(cbLimitType, 0, 2);
    lay->addWidget(new QLabel(QStringLiteral("Entitlement$"), page), 0, 3);
    lay->addWidget(edAnnualLimit, 0, 4);
    lay->addWidget(new QLabel(QStringLiteral("Sub Claim Type"), page), 1, 1);
    lay->addWidget(cbSubLimitType, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("Entitlement$"), page), 1, 3);
    lay->addWidget(edAnnualLimit2, 1, 4);
    lay->setRowStretch(3, 1);
}

// Gives null when no row is chosen or the index is out of range. The pointer leads into rows_ and
// dies with the next reloadRows(), so callers that go on to reload copy the row first.
const ClaimSchemeRow* THClaimSetup::currentRow() const
{
    return current_ >= 0 && current_ < rows_.size() ? &rows_.at(current_) : nullptr;
}

void THClaimSetup::fillCodes(QComboBox* box, const QString& category)
{
    // clear() also empties the edit line, so the text is taken before and put back after the list
    // is rebuilt. Signals are blocked meanwhile, as no choice was made.
    const QString keep = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    for (const LibraryCode& c : service_.codes(category)) {
        box->addItem(c.code, c.code);
        box->setItemData(box->count() - 1, c.description, Qt::ToolTipRole);
    }
    box->setEditText(keep);
}

// Returns true when the box ends up with a code that exists, either found or just added. An
// unknown code opens the code form, and the box is emptied if nothing was added there.
bool THClaimSetup::acceptTypedCode(QComboBox* box, const QString& category, const QString& caption)
{
    // The code form takes the focus away from the box, which can raise editingFinished again.
    // askingCode_ keeps that from opening a second form on top of the first.
    if (askingCode_ || filling_ || !box->isEnabled())
        return false;
    const QString typed = claimCodeOf(box);
    if (typed.isEmpty())
        return false;
    bool known = false;
    ui::runAction(ctx_.prompt, [&] { known = service_.codeExists(category, typed); });
    if (known) {
        claimSetCode(box, typed);
        return true;
    }
    askingCode_ = true;
    bool added = false;
    ui::runAction(ctx_.prompt,
                  [&] { added = ShowCodeMaintenance(ctx_, category, caption, typed, this, codeFormShow_); });
    askingCode_ = false;
    if (!added) {
        claimSetCode(box, QString());
        return false;
    }
    // The lists of that category take the new code.
    ui::runAction(ctx_.prompt, [&] {
        if (category == QLatin1String("BEN"))
            for (QComboBox* b : {cbScheme, cbFilter, cbCopyFrom, cbCopyTo})
                fillCodes(b, category);
        else
            fillCodes(box, category);
    });
    // The text is set again after the refill, so the box shows the normalised code: "abc" ends as
    // "ABC".
    claimSetCode(box, typed);
    return true;
}

// The type serves as an index for new rows and as the text "0" or "1" for filtering. Choosing a
// type also restores the type filter that a cleared scheme filter had removed.
void THClaimSetup::applyClaimType(int index)
{
    claimTypeIndex_ = index;
    typeFilter_ = QString::number(index);
    const bool sub = index == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{lblSubClaim, cbSubClaim, lblSubLimit, edSubLimit})
        w->setVisible(sub);
    PageControl1->setTabVisible(PageControl1->indexOf(TabOther), service_.otherFields());
    reloadRows();
}

void THClaimSetup::schemeFilterChosen()
{
    if (filling_)
        return;
    const QString scheme = claimCodeOf(cbFilter);
    // An unchanged scheme needs no reload, with one exception: an empty scheme while a type filter
    // is still set. With scheme "" and type "0" the method goes on and clears the type; the next
    // call finds both empty and returns.
    if (scheme == schemeFilter_ && !(scheme.isEmpty() && !typeFilter_.isEmpty()))
        return;
    schemeFilter_ = scheme;
    // A cleared filter lists the rows of both claim types until a claim
    // type is chosen again.
    typeFilter_ = scheme.isEmpty() ? QString() : QString::number(claimTypeIndex_);
    reloadRows();
}

// Reads the rows again and selects the one with keepRid. Given 0 it keeps the current row, and if
// the wanted row is not in the result it falls back to the first.
void THClaimSetup::reloadRows(qint64 keepRid)
{
    // While a row is being added or edited, a reload would overwrite the fields that hold the
    // user's input.
    if (mode_ != Mode::Browse)
        return;
    // Has to come before rows_.clear(), since currentRow() points into that list.
    if (keepRid == 0 && currentRow())
        keepRid = currentRow()->rid;
    filling_ = true;
    rows_.clear();
    ui::runAction(ctx_.prompt, [&] { rows_ = service_.rows(typeFilter_, schemeFilter_); });
    gridClaims->setRowCount(int(rows_.size()));
    int keep = rows_.isEmpty() ? -1 : 0;
    for (int r = 0; r < rows_.size(); ++r) {
        const ClaimSchemeRow& s = rows_.at(r);
        // The order has to match the titles given to gridClaims in the constructor.
        const QStringList texts{s.schemeCode,
                                s.claimCode,
                                s.subClaim,
                                s.limitPte.toString(2),
                                QString::number(s.outEe),
                                QString::number(s.outDep),
                                QString::number(s.inEe),
                                QString::number(s.inDep),
                                s.applyPreIllness,
                                s.itemType};
        for (int c = 0; c < texts.size(); ++c)
            gridClaims->setItem(r, c, claimCell(texts.at(c), false));
        if (s.rid == keepRid)
            keep = r;
    }
    filling_ = false;
    if (keep >= 0)
        gridClaims->setCurrentCell(keep, 0);
    // setCurrentCell() emits nothing when the cell was already current, so the row is shown
    // explicitly. With no rows keep is -1, and the fields are blanked.
    showRow(keep);
}

void THClaimSetup::showRow(int index)
{
    current_ = index;
    const ClaimSchemeRow* r = currentRow();
    // Without a row a default ClaimSchemeRow is shown, which clears the fields left from the row
    // before.
    showDraft(r ? *r : ClaimSchemeRow());
    updateState();
}

void THClaimSetup::showDraft(const ClaimSchemeRow& r)
{
    filling_ = true;
    claimSetCode(cbScheme, r.schemeCode);
    claimSetCode(cbClaimCode, r.claimCode);
    claimSetCode(cbSubClaim, r.subClaim);
    spOutEe->setValue(int(r.outEe));
    spOutDep->setValue(int(r.outDep));
    spInEe->setValue(int(r.inEe));
    spInDep->setValue(int(r.inDep));
    edLimitPte->setText(r.limitPte.toString(2));
    edSubLimit->setText(r.subLimit.toString(2));
    chkPreIllness->setChecked(r.applyPreIllness == QLatin1String("T"));
    chkItemType->setChecked(r.itemType == QLatin1String("T"));
    chkProbation->setChecked(r.probation == QLatin1String("T"));
    chkToBill->setChecked(r.toBill == QLatin1String("T"));
    chkToPay->setChecked(r.toPay == QLatin1String("T"));
    claimSelectChoice(cbLimitType, r.limitType);
    claimSelectChoice(cbSubLimitType, r.subLimitType);
    edAnnualLimit->setText(r.annualLimit.toString(2));
    edAnnualLimit2->setText(r.annualLimit2.toString(2));
    // reloadAllocations() sets and clears the same flag. It is called after this block because
    // calling it inside would drop the flag while fields were still being written.
    filling_ = false;
    reloadAllocations(r.trnNo);
}

ClaimSchemeRow THClaimSetup::draftFromFields() const
{
    // Starts from draft_ so that values with no control on the pages, such as the rid, allocation
    // number and claim type, reach the save unchanged.
    ClaimSchemeRow r = draft_;
    // In Edit the scheme, claim and sub claim codes stay those of the stored row, whatever the
    // boxes show.
    if (mode_ == Mode::Insert) {
        r.schemeCode = claimCodeOf(cbScheme);
        r.claimCode = claimCodeOf(cbClaimCode);
        // Only a row of type "1" has a sub claim; text left in the hidden box is not stored for
        // the other type.
        r.subClaim = r.claimType == QLatin1String("1") ? claimCodeOf(cbSubClaim) : QString();
    }
    r.outEe = spOutEe->value();
    r.outDep = spOutDep->value();
    r.inEe = spInEe->value();
    r.inDep = spInDep->value();
    r.limitPte = claimAmountOf(edLimitPte->text());
    r.subLimit = claimAmountOf(edSubLimit->text());
    r.applyPreIllness = chkPreIllness->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    r.itemType = chkItemType->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    // Unticked is stored as empty text for these three fields but as "F" for the two above.
    // showDraft() tests for "T", so both read back as unticked.
    r.probation = chkProbation->isChecked() ? QStringLiteral("T") : QString();
    r.toBill = chkToBill->isChecked() ? QStringLiteral("T") : QString();
    r.toPay = chkToPay->isChecked() ? QStringLiteral("T") : QString();
    r.limitType = cbLimitType->currentData().toString();
    r.subLimitType = cbSubLimitType->currentData().toString();
    r.annualLimit = claimAmountOf(edAnnualLimit->text());
    r.annualLimit2 = claimAmountOf(edAnnualLimit2->text());
    return r;
}

void THClaimSetup::reloadAllocations(qint64 trnNo)
{
    filling_ = true;
    // Emptied before the read, so after a failed read the grid does not keep the allocations of
    // another row.
    gridAllocation->setRowCount(0);
    QList<ClaimAllocation> rows;
    ui::runAction(ctx_.prompt, [&] { rows = service_.allocations(trnNo); });
    gridAllocation->setRowCount(int(rows.size()));
    const bool two = service_.twoTier();
    for (int r = 0; r < rows.size(); ++r) {
        const ClaimAllocation& a = rows.at(r);
        QStringList texts{a.maxClaim.toString(2)};
        if (two)
            texts << a.maxClaim2.toString(2);
        // The years follow the amounts, so they stand in columns 1 and 2 with one tier and in 2
        // and 3 with two.
        texts << QString::number(a.from) << QString::number(a.to);
        for (int c = 0; c < texts.size(); ++c) {
            auto* it = claimCell(texts.at(c));
            it->setData(kClaimSetupRid, a.rid);
            gridAllocation->setItem(r, c, it);
        }
    }
    // Without an allocation number (no row) or the write right the rows
    // are only shown.
    gridAllocation->setEditTriggers(trnNo != 0 && service_.rights().write
                                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                              | QAbstractItemView::AnyKeyPressed
                                        : QAbstractItemView::NoEditTriggers);
    filling_ = false;
}

// Stores the whole allocation row as soon as one of its cells changes, in any mode. It does not
// wait for saveRow().
void THClaimSetup::allocationEdited(int row, int)
{
    if (filling_)
        return;
    const bool two = service_.twoTier();
    auto text = [&](int c) { return gridAllocation->item(row, c) ? gridAllocation->item(row, c)->text() : QString(); };
    ClaimAllocation a;
    a.rid = gridAllocation->item(row, 0)->data(kClaimSetupRid).toLongLong();
    a.maxClaim = claimAmountOf(text(0));
    a.maxClaim2 = two ? claimAmountOf(text(1)) : Money();
    // With two tiers the second amount takes column 1 and moves the years one place to the right.
    // Text that is not a number counts as 0.
    a.from = text(two ? 2 : 1).toDouble();
    a.to = text(two ? 3 : 2).toDouble();
    const bool ok = ui::runAction(ctx_.prompt, [&] { service_.saveAllocation(a); });
    if (!ok) {
        // A refused edit is undone by reading the stored rows again. In Browse the allocation
        // number comes from the current row, or is 0 without one; otherwise it comes from draft_,
        // as a new row is not in rows_ yet.
        reloadAllocations(mode_ == Mode::Browse ? (currentRow() ? currentRow()->trnNo : 0) : draft_.trnNo);
        return;
    }
    filling_ = true;
    // Shows the amount as it was understood: a typed "50" becomes "50.00". filling_ keeps this
    // from being handled as another edit.
    gridAllocation->item(row, 0)->setText(a.maxClaim.toString(2));
    if (two)
        gridAllocation->item(row, 1)->setText(a.maxClaim2.toString(2));
    filling_ = false;
}

void THClaimSetup::reloadAdjustments()
{
    filling_ = true;
    gridAdjustment->setRowCount(0);
    QList<ClaimAdjustment> rows;
    // A company whose adjustment rows cannot be read shows the page empty.
    try {
        // The error is caught here and not by runAction, which lets the constructor's loading
        // action carry on.
        rows = service_.adjustments();
    } catch (const velto::Error&) {
        rows.clear();
    }
    gridAdjustment->setRowCount(int(rows.size()));
    const bool two = service_.twoTier();
    for (int r = 0; r < rows.size(); ++r) {
        const ClaimAdjustment& a = rows.at(r);
        QStringList texts{a.empCode, a.claimCode, a.entitle.toString(2)};
        if (two)
            texts << a.entitle2.toString(2);
        for (int c = 0; c < texts.size(); ++c) {
            auto* it = claimCell(texts.at(c));
            it->setData(kClaimSetupRid, a.rid);
            gridAdjustment->setItem(r, c, it);
        }
    }
    filling_ = false;
}

// Adds a row to the grid only. adjustmentEdited() stores it later, once both codes are filled in.
void THClaimSetup::appendAdjustment()
{
    if (!ui::runAction(ctx_.prompt, [&] {
            // Thrown inside the action so that a missing right takes the same path as a service
            // error, and runAction returns false.
            if (!service_.rights().write)
                throw InputError(QStringLiteral("Sorry, Access Denied!"));
        }))
        return;
    filling_ = true;
    const int r = gridAdjustment->rowCount();
    gridAdjustment->insertRow(r);
    for (int c = 0; c < gridAdjustment->columnCount(); ++c) {
        // Columns 0 and 1 hold the codes and start empty; the one or two amount columns start at
        // zero.
        auto* it = claimCell(c >= 2 ? QStringLiteral("0.00") : QString());
        it->setData(kClaimSetupRid, qint64(0));
        gridAdjustment->setItem(r, c, it);
    }
    filling_ = false;
    gridAdjustment->setCurrentCell(r, 0);
}

void THClaimSetup::adjustmentEdited(int row, int column)
{
    if (filling_)
        return;
    auto* first = gridAdjustment->item(row, 0);
    if (!first)
        return;
    auto text = [&](int c) { return gridAdjustment->item(row, c) ? gridAdjustment->item(row, c)->text().trimmed() : QString(); };
    // A claim code has to exist before the row can be stored, so an unknown one opens the code
    // form first. Edits in other columns skip this check.
    if (column == 1 && !text(1).isEmpty()) {
        bool known = false;
        ui::runAction(ctx_.prompt, [&] { known = service_.codeExists(QStringLiteral("MED"), text(1)); });
        if (!known) {
            bool added = false;
            ui::runAction(ctx_.prompt, [&] {
                added = ShowCodeMaintenance(ctx_, QStringLiteral("MED"), QStringLiteral("Claim Table"), text(1), this,
                                            codeFormShow_);
            });
            if (!added) {
                // Emptying the cell emits cellChanged again, which would start this method a
                // second time without the flag.
                filling_ = true;
                gridAdjustment->item(row, 1)->setText(QString());
                filling_ = false;
                return;
            }
        }
    }
    ClaimAdjustment a;
    a.rid = first->data(kClaimSetupRid).toLongLong();
    a.empCode = text(0).toUpper();
    a.claimCode = text(1).toUpper();
    a.entitle = claimAmountOf(text(2));
    if (service_.twoTier())
        a.entitle2 = claimAmountOf(text(3));
    // A new row is stored once it names the employee and the claim code.
    if (a.rid == 0 && (a.empCode.isEmpty() || a.claimCode.isEmpty()))
        return;
    // On success the rid held in a is written to all cells, so the next edit addresses the stored
    // row and does not count as new. The codes and the amount are shown again in stored form.
    if (ui::runAction(ctx_.prompt, [&] { service_.saveAdjustment(a); })) {
        filling_ = true;
        for (int c = 0; c < gridAdjustment->columnCount(); ++c)
            if (auto* it = gridAdjustment->item(row, c))
                it->setData(kClaimSetupRid, a.rid);
        gridAdjustment->item(row, 0)->setText(a.empCode);
        gridAdjustment->item(row, 1)->setText(a.claimCode);
        if (auto* it = gridAdjustment->item(row, 2))
            it->setText(a.entitle.toString(2));
        filling_ = false;
    } else if (a.rid != 0) {
        // A stored row falls back to its saved values. A new row that was refused stays as typed,
        // so the user can correct it.
        reloadAdjustments();
    }
}

void THClaimSetup::deleteAdjustment()
{
    deleteGridRow(gridAdjustment, [&](qint64 rid) { service_.removeAdjustment(rid); }, [&] { reloadAdjustments(); });
}

void THClaimSetup::reloadGst()
{
    filling_ = true;
    gridGst->setRowCount(0);
    QList<GstCodeRow> rows;
    ui::runAction(ctx_.prompt, [&] { rows = service_.gstCodes(); });
    gridGst->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const GstCodeRow& g = rows.at(r);
        // An invalid date gives empty text, so a missing date shows as an empty cell. gstEdited()
        // reads the dates back in this same format.
        const QStringList texts{g.code, QString::number(g.percent), g.effective.toString(QStringLiteral("dd/MM/yyyy")),
                                g.expiry.toString(QStringLiteral("dd/MM/yyyy")), g.title};
        for (int c = 0; c < texts.size(); ++c) {
            auto* it = claimCell(texts.at(c));
            it->setData(kClaimSetupRid, g.rid);
            gridGst->setItem(r, c, it);
        }
    }
    filling_ = false;
}

void THClaimSetup::appendGst()
{
    if (!ui::runAction(ctx_.prompt, [&] {
            if (!service_.rights().write)
                throw InputError(QStringLiteral("Sorry, Access Denied!"));
        }))
        return;
    filling_ = true;
    const int r = gridGst->rowCount();
    gridGst->insertRow(r);
    for (int c = 0; c < gridGst->columnCount(); ++c) {
        // All cells start empty, and the rid of 0 makes gstEdited() treat the row as new until it
        // is saved.
        auto* it = claimCell(QString());
        it->setData(kClaimSetupRid, qint64(0));
        gridGst->setItem(r, c, it);
    }
    filling_ = false;
    gridGst->setCurrentCell(r, 0);
}

void THClaimSetup::gstEdited(int row, int)
{
    if (filling_ || !gridGst->item(row, 0))
        return;
    auto text = [&](int c) { return gridGst->item(row, c) ? gridGst->item(row, c)->text().trimmed() : QString(); };
    GstCodeRow g;
    g.rid = gridGst->item(row, 0)->data(kClaimSetupRid).toLongLong();
    g.code = text(0);
    g.percent = text(1).toDouble();
    g.effective = ui::readTypedDate(text(2), QStringLiteral("dd/MM/yyyy"));
    g.expiry = ui::readTypedDate(text(3), QStringLiteral("dd/MM/yyyy"));
    g.title = text(4);
    // A new row needs its code before it is stored, so filling in other cells first writes
    // nothing. A stored row is passed on even if its code was emptied, and the service decides.
    if (g.rid == 0 && g.code.isEmpty())
        return;
    if (ui::runAction(ctx_.prompt, [&] { service_.saveGstCode(g); })) {
        filling_ = true;
        // After the save the cells take the rid held in g, so further edits go to that row and no
        // longer count as a new one.
        for (int c = 0; c < gridGst->columnCount(); ++c)
            if (auto* it = gridGst->item(row, c))
                it->setData(kClaimSetupRid, g.rid);
        gridGst->item(row, 0)->setText(g.code);
        filling_ = false;
    } else if (g.rid != 0) {
        // Brings back the stored values after a refused change. A refused new row is left in the
        // grid for correction.
        reloadGst();
    }
}

void THClaimSetup::deleteGst()
{
    deleteGridRow(gridGst, [&](qint64 rid) { service_.removeGstCode(rid); }, [&] { reloadGst(); });
}

// Shared by the GST and adjustment grids: the callers supply what to remove and how to reload. The
// write right is checked by a callback that throws, so a refusal is an error like one from the
// service.
void THClaimSetup::deleteGridRow(QTableWidget* grid, const std::function<void(qint64)>& remove,
                                 const std::function<void()>& reload)
{
    DeleteGridRow(*grid, ctx_.prompt,
                  {kClaimSetupRid, QStringLiteral("Delete Record? "),
                   [&] {
                       if (!service_.rights().write)
                           throw InputError(QStringLiteral("Sorry, Access Denied!"));
                   },
                   remove, reload, ui::Icon::Question, ui::Button::None});
}

// Derives what is enabled from mode_, the rights, the current row and the open page. It has to run
// after a change to one of these; showRow() and tabChanged() do so for their callers.
void THClaimSetup::updateState()
{
    const bool write = service_.rights().write;
    const bool browse = mode_ == Mode::Browse;
    // The adjustment page works on its own grid, so the buttons for scheme rows are switched off
    // while it is open.
    const bool adjusting = PageControl1->currentWidget() == TabAdjustment;
    btnNew->setEnabled(write && browse && !adjusting);
    btnEdit->setEnabled(write && browse && currentRow() && !adjusting);
    btnDelete->setEnabled(write && browse && currentRow() && !adjusting);
    btnSave->setEnabled(write && !browse && !adjusting);
    btnCancel->setEnabled(write && !browse && !adjusting);
    navClaims->setVisible(!adjusting);
    for (QWidget* w : {btnFirst, btnPrior, btnNext, btnLast})
        w->setEnabled(browse);
    // The claim type, list and filter are locked outside Browse, so the row behind the draft
    // cannot be changed during the work.
    RadioGroup1->setEnabled(browse);
    gridClaims->setEnabled(browse);
    cbFilter->setEnabled(browse);
    // The keys are chosen only while a row is being added.
    for (QWidget* w : std::initializer_list<QWidget*>{cbScheme, cbClaimCode, cbSubClaim})
        w->setEnabled(mode_ == Mode::Insert);
    for (QWidget* w : std::initializer_list<QWidget*>{spOutEe, spOutDep, spInEe, spInDep, edLimitPte, edSubLimit,
                                                      chkPreIllness, chkItemType, chkProbation, chkToBill, chkToPay,
                                                      cbLimitType, edAnnualLimit, cbSubLimitType, edAnnualLimit2})
        w->setEnabled(!browse);
}

void THClaimSetup::tabChanged(int)
{
    // Has to come before the reload below, which would discard a cell still being typed.
    commitEditors();
    if (PageControl1->currentWidget() == TabAdjustment)
        reloadAdjustments();
    updateState();
}

void THClaimSetup::newRow()
{
    if (mode_ != Mode::Browse)
        return;
    ClaimSchemeRow draft;
    // The service prepares the draft from the claim type and the scheme filter. If it fails, the
    // form stays in Browse with the current row shown.
    if (!ui::runAction(ctx_.prompt, [&] { draft = service_.beginNew(claimTypeIndex_, schemeFilter_); }))
        return;
    draft_ = draft;
    mode_ = Mode::Insert;
    showDraft(draft_);
    updateState();
    PageControl1->setCurrentWidget(TabSetup);
    // A disabled box cannot take the focus, so this has to follow updateState(), which enables it
    // for Insert.
    cbScheme->setFocus();
}

void THClaimSetup::editRow()
{
    if (mode_ != Mode::Browse || !currentRow())
        return;
    if (!ui::runAction(ctx_.prompt, [&] {
            if (!service_.rights().write)
                throw InputError(QStringLiteral("Sorry, Access Denied!"));
        }))
        return;
    // A copy, so rows_ keeps the stored values until the save. The fields already show this row
    // and need no refill.
    draft_ = *currentRow();
    mode_ = Mode::Edit;
    updateState();
}

// Returns true when nothing is left unsaved, including when no row was in work. False means that
// the save failed; the mode and the typed values are then kept, and done() stays open.
bool THClaimSetup::saveRow()
{
    if (mode_ == Mode::Browse)
        return true;
    ClaimSchemeRow r = draftFromFields();
    if (!ui::runAction(ctx_.prompt, [&] { service_.save(r); }))
        return false;
    // Has to be set before reloadRows(), which returns at once in any other mode.
    mode_ = Mode::Browse;
    draft_ = ClaimSchemeRow();
    // Uses the rid held in r after the save, so the saved row is selected. If the filter leaves it
    // out, the first row is shown.
    reloadRows(r.rid);
    return true;
}

void THClaimSetup::cancelRow()
{
    if (mode_ == Mode::Browse)
        return;
    // Undoes what beginNew() prepared. An edit needs no such call, because its draft was never
    // passed to the service.
    if (mode_ == Mode::Insert)
        ui::runAction(ctx_.prompt, [&] { service_.cancelNew(draft_); });
    mode_ = Mode::Browse;
    draft_ = ClaimSchemeRow();
    // current_ did not change during the work, so the row shown before comes back with its stored
    // values.
    showRow(current_);
}

void THClaimSetup::deleteRow()
{
    if (mode_ != Mode::Browse || !currentRow())
        return;
    if (ctx_.prompt.ask(QStringLiteral("Delete Record? "), {ui::Button::Yes, ui::Button::No}) != ui::Button::Yes)
        return;
    // Copied because the reload below empties rows_.
    const ClaimSchemeRow r = *currentRow();
    if (ui::runAction(ctx_.prompt, [&] { service_.remove(r); })) {
        // With no current row reloadRows() does not look for the deleted rid, and it selects the
        // first remaining row.
        current_ = -1;
        reloadRows();
    }
}

void THClaimSetup::copyScheme()
{
    const QString from = claimCodeOf(cbCopyFrom), to = claimCodeOf(cbCopyTo);
    if (ui::runAction(ctx_.prompt, [&] { service_.copyScheme(from, to); })) {
        ctx_.prompt.info(QStringLiteral("- Copy Claim Setup Completed -"));
        // Shows the copied rows if the filter admits them. While a row is being added or edited
        // this does nothing, and the reload after the save picks them up.
        reloadRows();
    }
}

void THClaimSetup::commitEditors()
{
    // Moving a claimGrid's current claimCell ends its open editor and stores the claimCell.
    for (QTableWidget* g : {gridAllocation, gridGst, gridAdjustment})
        g->setCurrentIndex(QModelIndex());
}

void THClaimSetup::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on to the next control, as the form's users expect.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        // The key is not passed on to QDialog, which would press a default button.
        return;
    }
    QDialog::keyPressEvent(e);
}

bool THClaimSetup::eventFilter(QObject* watched, QEvent* event)
{
    // A double click below the last row adds one.
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The position is relative to the watched viewport, which is what indexAt() of that grid
        // expects. On an existing row the index is valid, and the event goes on to open the cell's
        // editor.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == gridAdjustment->viewport() && !gridAdjustment->indexAt(at).isValid()) {
            appendAdjustment();
            return true;
        }
        if (watched == gridGst->viewport() && !gridGst->indexAt(at).isValid()) {
            appendGst();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Insert and F4 are matched by grid, so the same keys add or delete in whichever of the
        // two has the focus. Keys pressed inside an open cell editor go to the editor and do not
        // come through here.
        if (watched == gridAdjustment) {
            if (key->key() == Qt::Key_F4) {
                deleteAdjustment();
                return true;
            }
            if (key->key() == Qt::Key_Insert) {
                appendAdjustment();
                return true;
            }
        }
        if (watched == gridGst) {
            if (key->key() == Qt::Key_F4) {
                deleteGst();
                return true;
            }
            if (key->key() == Qt::Key_Insert) {
                appendGst();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Accepting and rejecting both end here, so cell edits, the rate and an unfinished row are dealt
// with however the dialog is closed.
void THClaimSetup::done(int result)
{
    commitEditors();
    // Closing by key need not take the focus from the rate field, so its handler is triggered by
    // hand. An unmodified rate is skipped.
    if (edGstRate->isVisible() && edGstRate->isModified())
        emit edGstRate->editingFinished();
    if (mode_ == Mode::Insert) {
        if (ctx_.prompt.ask(QStringLiteral("Save Record? "), {ui::Button::Yes, ui::Button::No}) == ui::Button::Yes) {
            // A failed save leaves without calling QDialog::done(), which keeps the dialog open
            // with the typed values.
            if (!saveRow())
                return;
        } else {
            cancelRow();
        }
    } else if (mode_ == Mode::Edit) {
        if (ctx_.prompt.ask(QStringLiteral("Save Record? "), {ui::Button::Yes, ui::Button::No}) == ui::Button::Yes) {
            if (!saveRow())
                return;
        } else {
            // Any answer but Yes drops the draft, and the closing continues.
            cancelRow();
        }
    }
    QDialog::done(result);
}

} // namespace velto::module
