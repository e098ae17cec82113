/*
 * Builds the tabs, the navigator and the edits from a Layout, and carries values between those
 * edits and CpfRateEditor. Rows come out of the editor through shown() into the edits. Typing is
 * collected as text per column in a pending map, and posting turns that text into values with
 * parsed() and hands them to the editor to save. showRow() and showFix() reload the edits and drop
 * what is pending, so a pending change must be saved or given up before they run. updateState()
 * then derives the buttons and read-only flags from the current row, the visible tab and the two
 * editing flags.
 */
#include "module/statutory/forms/TFormSCPF2016.h"

#include "common/values/format.h"
#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::module {

namespace {

const QString kAgeFrom = QStringLiteral("AGE_FROM");
const QString kAgeTo = QStringLiteral("AGE_TO");
const QString kAgeType = QStringLiteral("CPF_AGE_TYPE");
const QString kAgeCode = QStringLiteral("AGE_CODE");
// The %1 here is part of the column name and no placeholder. Names are joined with +, since
// QString::arg() would replace it.
const QString kFixEr = QStringLiteral("EMP_R%1");
const QString kFixEe = QStringLiteral("EMP_E%1");

// Rates and the added amounts of bands 3 and 4 show four decimals.
bool fourDecimals(const QString& c)
{
    // The choice goes by column name alone: S1_ER% and S3_ADD_ER get four decimals, while
    // S1_ADD_ER and S5_MAXWAGE_ER get two.
    return c.contains(QLatin1Char('%')) || c.startsWith(QLatin1String("S5_EE_OW")) || c.startsWith(QLatin1String("S5_ER_OW"))
           || c.startsWith(QLatin1String("S5_AW_")) || c.startsWith(QLatin1String("S3_ADD_"))
           || c.startsWith(QLatin1String("S4_ADD_"));
}

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // QLabel otherwise detects rich text by itself and could read a caption as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// ---- band lines -----------------------------------------------------------------

CpfBandLine CpfBandLine::none(const QString& panel, const QString& upper)
{
    return {panel,
            {CpfBandCell::caption(QStringLiteral("Not Exceeding")), CpfBandCell::field(upper)},
            {CpfBandCell::caption(QStringLiteral("N.A"))},
            {CpfBandCell::caption(QStringLiteral("N.A"))}};
}

// Column names are composed from the band number and the side. Band 2 for the employer gives
// S2_ADD_ER + (S2_ER% * (Total Wages - S2_MINUS_ER)), so a new band needs columns named in the
// same pattern.
CpfBandLine CpfBandLine::formula(const QString& panel, int band, const QString& lower, const QString& upper)
{
    const auto side = [band](const char* who) {
        const QString s = QStringLiteral("S%1_").arg(band);
        const QString w = QLatin1String(who);
        return QList<CpfBandCell>{CpfBandCell::field(s + QStringLiteral("ADD_") + w),
                                  CpfBandCell::caption(QStringLiteral("+ (")),
                                  CpfBandCell::field(s + w + QLatin1Char('%')),
                                  CpfBandCell::caption(QStringLiteral("*  ( Total Wages  -   ")),
                                  CpfBandCell::field(s + QStringLiteral("MINUS_") + w),
                                  CpfBandCell::caption(QStringLiteral("))"))};
    };
    return {panel,
            {CpfBandCell::caption(QStringLiteral("Exceeding")), CpfBandCell::lowerLimit(lower),
             CpfBandCell::caption(QStringLiteral("Not Exceeding")), CpfBandCell::field(upper)},
            side("ER"),
            side("EE")};
}

// The S5 columns put the side in different places (S5_ER_OW but S5_AW_ER), so the names are passed
// whole. The limit is an ordinary field() here, so its edit lacks the "Lower" suffix and
// lowerFieldOf() does not find it.
CpfBandLine CpfBandLine::top(const QString& panel, const QString& lower)
{
    const auto side = [](const char* ow, const char* aw, const char* max) {
        return QList<CpfBandCell>{CpfBandCell::field(QLatin1String(ow)), CpfBandCell::caption(QStringLiteral("% OW + ")),
                                  CpfBandCell::field(QLatin1String(aw)), CpfBandCell::caption(QStringLiteral("% AW ")),
                                  CpfBandCell::caption(QStringLiteral("max = ")), CpfBandCell::field(QLatin1String(max))};
    };
    return {panel,
            {CpfBandCell::caption(QStringLiteral("Exceeding")), CpfBandCell::field(lower)},
            side("S5_ER_OW", "S5_AW_ER", "S5_MAXWAGE_ER"),
            side("S5_EE_OW", "S5_AW_EE", "S5_MAXWAGE_EE")};
}

// ---- the frame ------------------------------------------------------------------

CpfRateFormBase::CpfRateFormBase(ModuleContext& ctx, CpfEditorKind kind, const Layout& layout, QWidget* parent)
    : QDialog(parent)
    , ctx_(ctx)
    , editor_(ctx.db, CpfEditorSetup::of(ctx, kind))
    , closeQuestion_(layout.closeQuestion)
    , lookupColumns_(layout.lookupColumns)
    , lookupShown_(layout.lookupShown)
    , viewOnly_(ctx.viewOnly())
{
    // The widgets must exist before the rows are read, because fillLookup() writes into the model
    // that build() creates. The layout is used only during this call; what is needed later was
    // copied into members above.
    build(layout);
    // When reading the rows fails, opened_ stays false: FormShow() then does nothing and
    // updateState() keeps every edit read-only.
    opened_ = ui::runAction(ctx_.prompt, [&] {
        editor_.open();
        fillLookup();
    });
}

CpfRateFormBase::~CpfRateFormBase() = default;

void CpfRateFormBase::build(const Layout& layout)
{
    setWindowTitle(layout.caption);
    auto* main = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // The tab order is fixed: onFixTab(), updateState() and setPensionFundVariant() address the
    // pages by the indexes 0 and 1.
    pages_->addTab(buildStandardTab(layout), QStringLiteral("Standard"));
    pages_->addTab(buildFixTab(layout), QStringLiteral("FIX Rate"));
    pages_->setCurrentIndex(0);
    main->addWidget(pages_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildNavigator());
    bottom->addStretch(1);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("BtnClose"));
    // A push button in a QDialog is an auto-default button unless told otherwise, and Enter in an
    // edit would then press it.
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
    bottom->addWidget(close_);
    main->addLayout(bottom);

    connect(pages_, &QTabWidget::currentChanged, this, [this] { updateState(); });
    // The form sees the keys first: Page Up and Page Down move between the
    // rows, Enter moves between the edits where the editor says so.
    installEventFilter(this);
    // This runs last because it reaches only the children that exist now. A widget added after it
    // would miss the Page Up, Page Down and Enter handling.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QPushButton*>(w)
            || w == lookup_ || w == pages_)
            w->installEventFilter(this);
}

QWidget* CpfRateFormBase::buildStandardTab(const Layout& layout)
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto* v = new QVBoxLayout(tab);

    auto* type = new QHBoxLayout;
    type->addWidget(captionLabel(QStringLiteral("Type"), tab));
    lookup_ = new QComboBox(tab);
    lookup_->setObjectName(layout.lookupName);
    // The model has one column for each lookup column and one row for each editor row, in the same
    // order, so an index in the list is also a row number of the editor.
    lookupModel_ = new QStandardItemModel(0, int(lookupColumns_.size()), lookup_);
    QStringList headings;
    // The closed list shows a single model column, the one whose content matches lookupShown_. In
    // the 2016 layout that is column 1, in the 2007 layout column 0; without a match it stays 0.
    int shownColumn = 0;
    for (int i = 0; i < lookupColumns_.size(); ++i) {
        headings << lookupColumns_[i].first;
        if (lookupColumns_[i].second == lookupShown_)
            shownColumn = i;
    }
    lookupModel_->setHorizontalHeaderLabels(headings);
    auto* view = new QTableView(lookup_);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lookup_->setModel(lookupModel_);
    lookup_->setView(view);
    lookup_->setModelColumn(shownColumn);
    int popupWidth = 0;
    for (int i = 0; i < lookupColumns_.size(); ++i) {
        // Widths are estimated from the average character. The three 2016 columns take 8, 10 and
        // 50 characters, which makes 68 character widths plus 12 pixels for each column, and 24
        // more for the popup as a whole.
        const int chars = lookupColumns_[i].second == LookupColumn::Description ? 50
                          : lookupColumns_[i].second == LookupColumn::Category  ? 8
                                                                                 : 10;
        const int w = view->fontMetrics().averageCharWidth() * chars + 12;
        view->setColumnWidth(i, w);
        popupWidth += w;
    }
    view->setMinimumWidth(popupWidth + 24);
    lookup_->setMinimumContentsLength(10);
    // The activated signal comes from the user's choice only, not from setCurrentIndex(), so
    // showRow() can move the list without coming back here. When the move is refused because the
    // pending save failed, the list is put back on the row still shown.
    connect(lookup_, &QComboBox::activated, this, [this](int row) {
        if (!moveTo(row))
            lookup_->setCurrentIndex(current_);
    });
    type->addWidget(lookup_);
    desc_ = new QLineEdit(tab);
    desc_->setObjectName(QStringLiteral("DBEditDesc"));
    desc_->setReadOnly(true);
    desc_->setMinimumWidth(desc_->fontMetrics().averageCharWidth() * 40);
    type->addWidget(desc_, 1);
    v->addLayout(type);

    auto* ages = new QHBoxLayout;
    from_ = new QRadioButton(QStringLiteral("From"), tab);
    from_->setObjectName(QStringLiteral("RadioButton1"));
    above_ = new QRadioButton(QStringLiteral("Above"), tab);
    above_->setObjectName(QStringLiteral("RadioButton2"));
    // clicked is used instead of toggled because showRow() sets the buttons by code, and that must
    // not be taken for a change of the row.
    connect(from_, &QRadioButton::clicked, this, [this] { ageModeChosen(false); });
    connect(above_, &QRadioButton::clicked, this, [this] { ageModeChosen(true); });
    ages->addWidget(from_);
    ages->addWidget(above_);
    ages->addWidget(makeField(tab, kAgeFrom, false, false));
    toLabel_ = captionLabel(QStringLiteral("To"), tab);
    toLabel_->setObjectName(QStringLiteral("LabelTo"));
    ages->addWidget(toLabel_);
    ages->addWidget(makeField(tab, kAgeTo, false, false));
    auto* seq = captionLabel(QStringLiteral("Seq"), tab);
    seq->setObjectName(QStringLiteral("LabelSeq"));
    seq->hide();
    ages->addWidget(seq);
    // This edit stays hidden, yet it is registered like the others, so showRow() fills it with the
    // row's value.
    QLineEdit* ageType = makeField(tab, kAgeType, false, false);
    ageType->hide();
    ages->addWidget(ageType);
    ages->addStretch(1);
    v->addLayout(ages);

    auto* bands = new QGridLayout;
    for (int c = 0; c < layout.bandHeadings.size(); ++c) {
        auto* h = captionLabel(layout.bandHeadings[c], tab);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        bands->addWidget(h, 0, c);
    }
    int row = 1;
    for (const CpfBandLine& line : layout.bands) {
        // Sides and names run in parallel with the grid columns 0 to 2 and with the headings. The
        // name parts give cells such as PanelBand1Wages or PanelTopEmployee.
        const QList<CpfBandCell>* sides[] = {&line.wage, &line.employer, &line.employee};
        const char* names[] = {"Wages", "Employer", "Employee"};
        for (int c = 0; c < 3; ++c) {
            auto* cell = new QFrame(tab);
            cell->setObjectName(line.panel + QLatin1String(names[c]));
            auto* h = new QHBoxLayout(cell);
            h->setContentsMargins(0, 0, 0, 0);
            for (const CpfBandCell& part : *sides[c]) {
                if (part.column.isEmpty())
                    h->addWidget(captionLabel(part.text, cell));
                else
                    h->addWidget(makeField(cell, part.column, part.lower, false));
            }
            h->addStretch(1);
            bands->addWidget(cell, row, c);
            // Every cell is kept, so that showRow() can disable whole band lines at once. The age
            // edits are outside these frames and stay usable when the bands are locked.
            bandPanels_ << cell;
        }
        ++row;
    }
    v->addLayout(bands);
    noRows_ = captionLabel(QString(), tab);
    noRows_->setObjectName(QStringLiteral("LabelNoRows"));
    noRows_->setWordWrap(true);
    noRows_->hide();
    v->addWidget(noRows_);
    v->addStretch(1);
    return tab;
}

QWidget* CpfRateFormBase::buildFixTab(const Layout& layout)
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet2"));
    auto* g = new QGridLayout(tab);
    g->addWidget(captionLabel(QStringLiteral("Employer's contribution"), tab), 0, 0);
    g->addWidget(captionLabel(layout.fixEmployeeHeading, tab), 0, 2);
    g->addWidget(makeField(tab, kFixEr, false, true), 1, 0);
    g->addWidget(captionLabel(QStringLiteral("%"), tab), 1, 1);
    g->addWidget(makeField(tab, kFixEe, false, true), 1, 2);
    g->addWidget(captionLabel(QStringLiteral("%"), tab), 1, 3);
    g->setColumnStretch(4, 1);
    g->setRowStretch(2, 1);
    return tab;
}

QWidget* CpfRateFormBase::buildNavigator()
{
    auto* nav = new QWidget(this);
    nav->setObjectName(QStringLiteral("wwDBNavigator1"));
    auto* h = new QHBoxLayout(nav);
    h->setContentsMargins(0, 0, 0, 0);
    // Each button only calls the public action of the same purpose, so a click and a call from
    // code follow the same rules.
    const auto make = [&](const char* name, const QString& text, auto action) {
        auto* b = new QPushButton(text, nav);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        h->addWidget(b);
        return b;
    };
    first_ = make("btnFirst", QStringLiteral("|<"), [this] { first(); });
    prior_ = make("btnPrior", QStringLiteral("<"), [this] { prior(); });
    next_ = make("btnNext", QStringLiteral(">"), [this] { next(); });
    last_ = make("btnLast", QStringLiteral(">|"), [this] { last(); });
    edit_ = make("btnEdit", QStringLiteral("&Edit"), [this] { edit(); });
    post_ = make("btnPost", QStringLiteral("&Post"), [this] { post(); });
    cancel_ = make("btnCancel", QStringLiteral("C&ancel"), [this] { cancel(); });
    refresh_ = make("btnRefresh", QStringLiteral("&Refresh"), [this] { refresh(); });
    return nav;
}

// Creates an edit and registers it under its column, which is how showing, typing and read-only
// state find it. The column must be one the editor knows, as its type is asked for by this name.
QLineEdit* CpfRateFormBase::makeField(QWidget* parent, const QString& column, bool lower, bool fix)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName((fix ? QStringLiteral("DBEditFIX_") : QStringLiteral("DBEdit")) + column
                     + (lower ? QStringLiteral("Lower") : QString()));
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 11);
    e->setMaximumWidth(e->fontMetrics().averageCharWidth() * 16);
    // textEdited fires for the user's typing but not for setText(), so filling the edits does not
    // start an edit.
    connect(e, &QLineEdit::textEdited, this, [this, e, column, fix](const QString& text) { userTyped(e, column, fix, text); });
    // A fixed-rate column has one edit. A rate column may have several: ordinary edits go to the
    // front and lower-limit ones to the back, so fieldOf() returns an ordinary edit whenever there
    // is one, whatever the build order.
    if (fix)
        fixFields_.insert(column, e);
    else if (lower)
        rateFields_[column].append(e);
    else
        rateFields_[column].prepend(e);
    return e;
}

QLineEdit* CpfRateFormBase::fieldOf(const QString& column) const
{
    const QList<QLineEdit*> edits = rateFields_.value(column);
    return edits.isEmpty() ? nullptr : edits.first();
}

// The list holds no mark for lower limits, so the "Lower" suffix that makeField() gives the object
// name is the test. Returns null when the column has no such edit.
QLineEdit* CpfRateFormBase::lowerFieldOf(const QString& column) const
{
    for (QLineEdit* e : rateFields_.value(column))
        if (e->objectName().endsWith(QLatin1String("Lower")))
            return e;
    return nullptr;
}

bool CpfRateFormBase::onFixTab() const { return pages_->currentIndex() == 1; }

// Rebuilds the list after a load or a save, since a description may have changed. Emptying the
// model loses the selection, so a showRow() has to follow to restore it.
void CpfRateFormBase::fillLookup()
{
    lookupModel_->setRowCount(0);
    for (const CpfEditorRow& r : editor_.rows()) {
        QList<QStandardItem*> items;
        for (const auto& [heading, content] : lookupColumns_) {
            const QString text = content == LookupColumn::Category      ? r.category()
                                 : content == LookupColumn::DisplayCode ? CpfRateEditor::DisplayCode(r.category())
                                                                        : editor_.description(r);
            items << new QStandardItem(text);
        }
        lookupModel_->appendRow(items);
    }
}

// Needs the constructor's load to have succeeded. For the pension variant, setPensionFundVariant()
// has to come first, because the hidden Standard tab is what suppresses the missing-rows warning.
void CpfRateFormBase::FormShow()
{
    if (!opened_)
        return;
    if (viewOnly_) {
        // Looking only: the rows can still be paged through and chosen.
        SetFormReadOnly(*this, false);
        // Must follow SetFormReadOnly(), so that the list ends up enabled. The navigator buttons
        // get their state from the showRow() below.
        lookup_->setEnabled(true);
    }
    showRow(editor_.startRow());
    showFix();
    const QString missing = editor_.missingRowsMessage();
    if (!missing.isEmpty() && pages_->isTabVisible(0)) {
        noRows_->setText(missing);
        noRows_->show();
        ctx_.prompt.warning(missing);
    }
}

// Turns a stored value into the text of its edit. Null gives a blank, which parsed() turns back
// into null for numeric columns.
QString CpfRateFormBase::shown(const QString& column, const db::Value& v) const
{
    if (v.isNull())
        return QString();
    const char type = editor_.columnType(column);
    // Ages skip the money and rate formats whatever their column type, so 55 shows as 55 and not
    // as 55.00.
    if (column == kAgeFrom || column == kAgeTo)
        return common::floatToStr(v.asDouble());
    // The provident editor shows all its numeric columns with two decimals, also those that would
    // get four elsewhere.
    if (editor_.kind() == CpfEditorKind::Provident) {
        if (type == '$' || type == 'Z' || type == 'N')
            return common::formatMoney(QStringLiteral("0.00"), Money::fromDouble(v.asDouble()));
        return v.asString();
    }
    if (type == '$')
        return common::formatMoney(fourDecimals(column) ? QStringLiteral("0.0000") : QStringLiteral("0.00"), v.asMoney());
    if (type == 'Z' || type == 'N')
        return common::floatToStr(v.asDouble());
    return v.asString().trimmed();
}

// Converts pending text by column type and throws InputError at the first text that does not fit.
// It must therefore be called inside ui::runAction(), and since it runs before the save it feeds,
// one bad entry means that nothing is saved.
QHash<QString, db::Value> CpfRateFormBase::parsed(const QHash<QString, QString>& texts) const
{
    QHash<QString, db::Value> out;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QString text = it.value().trimmed();
        const char type = editor_.columnType(it.key());
        // Text columns keep an empty entry as an empty string; the blank-to-null rule below is for
        // the other types.
        if (type == 'C' || type == 'M') {
            out.insert(it.key(), text);
            continue;
        }
        if (text.isEmpty()) {
            out.insert(it.key(), db::Value());
            continue;
        }
        if (type == '$') {
            const std::optional<Money> m = Money::parse(text);
            if (!m)
                throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
            out.insert(it.key(), *m);
        } else if (type == 'S' || type == 'I') {
            // Whole numbers only: "55" is accepted, "55.5" is refused with the message below.
            bool ok = false;
            const int n = text.toInt(&ok);
            if (!ok)
                throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(text));
            out.insert(it.key(), n);
        } else {
            const std::optional<double> d = common::tryStrToFloat(text);
            if (!d)
                throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
            out.insert(it.key(), *d);
        }
    }
    return out;
}

// Makes the row current and fills the edits from the editor's copy, which also drops any pending
// rate change. An index out of range gives current_ = -1, and the form then shows blanks with
// "From" chosen.
void CpfRateFormBase::showRow(int row)
{
    const QList<CpfEditorRow>& rows = editor_.rows();
    current_ = row >= 0 && row < rows.size() ? row : -1;
    rateEditing_ = false;
    pendingRate_.clear();
    const CpfEditorRow* r = current_ >= 0 ? &rows[current_] : nullptr;
    for (auto it = rateFields_.cbegin(); it != rateFields_.cend(); ++it)
        for (QLineEdit* e : it.value())
            e->setText(r ? shown(it.key(), r->value(it.key())) : QString());
    desc_->setText(r ? editor_.description(*r) : QString());
    const bool above = r && r->text(kAgeCode) == QLatin1String("A");
    from_->setChecked(!above);
    above_->setChecked(above);
    showAgeMode(above);
    {
        // Keeps the list quiet while it follows the row, as the move has already been made.
        const QSignalBlocker block(lookup_);
        lookup_->setCurrentIndex(current_);
    }
    // The statutory categories keep their bands: only the ages change.
    const bool locked = r && CpfRateEditor::BandsLocked(editor_.kind(), r->category());
    for (QWidget* p : bandPanels_)
        p->setEnabled(!locked);
    updateState();
}

// The fixed row belongs to no rate row, so it has its own edit flag and pending map, and moving
// between rate rows leaves a change to it pending.
void CpfRateFormBase::showFix()
{
    fixEditing_ = false;
    pendingFix_.clear();
    const std::optional<CpfEditorRow>& fix = editor_.fixRow();
    for (auto it = fixFields_.cbegin(); it != fixFields_.cend(); ++it)
        it.value()->setText(fix ? shown(it.key(), fix->value(it.key())) : QString());
    updateState();
}

// "Above" has a single limit, so the "To" label and edit are hidden. This changes only the
// display; the stored code is handled by ageModeChosen().
void CpfRateFormBase::showAgeMode(bool above)
{
    toLabel_->setVisible(!above);
    for (QLineEdit* e : rateFields_.value(kAgeTo))
        e->setVisible(!above);
}

void CpfRateFormBase::updateState()
{
    // The navigator may not be built yet when this is called, and the buttons below would still be
    // null.
    if (!edit_)
        return;
    const bool write = editor_.mayWrite() && opened_;
    const bool rows = pages_->isTabVisible(0) && !editor_.rows().isEmpty();
    const bool fixTab = onFixTab();
    for (auto it = rateFields_.cbegin(); it != rateFields_.cend(); ++it)
        for (QLineEdit* e : it.value())
            e->setReadOnly(!write || current_ < 0);
    for (QLineEdit* e : fixFields_)
        e->setReadOnly(!write || !editor_.fixRow());
    first_->setEnabled(rows && current_ > 0);
    prior_->setEnabled(rows && current_ > 0);
    // With three rows, "next" and "last" are enabled on rows 0 and 1 and disabled on row 2.
    // Without rows all four are off.
    next_->setEnabled(rows && current_ < editor_.rows().size() - 1);
    last_->setEnabled(rows && current_ < editor_.rows().size() - 1);
    // Edit, Post and Cancel follow the visible tab only, whereas Refresh is off while either tab
    // has an edit open, because reloading shows both rows afresh.
    const bool editing = fixTab ? fixEditing_ : rateEditing_;
    const bool hasRow = fixTab ? editor_.fixRow().has_value() : current_ >= 0;
    edit_->setEnabled(write && hasRow && !editing);
    post_->setEnabled(write && editing);
    cancel_->setEnabled(editing);
    refresh_->setEnabled(!rateEditing_ && !fixEditing_);
}

// Only the latest text of a column is kept, so typing 1, 12, 12.5 leaves 12.5 to be saved. Nothing
// is checked until the post, which lets half-typed numbers stand.
void CpfRateFormBase::userTyped(QLineEdit* edit, const QString& column, bool fix, const QString& text)
{
    if (!editor_.mayWrite())
        return;
    if (fix) {
        fixEditing_ = true;
        pendingFix_.insert(column, text);
    } else {
        if (current_ < 0)
            return;
        rateEditing_ = true;
        pendingRate_.insert(column, text);
        // The other edit of the same limit shows what was typed.
        for (QLineEdit* e : rateFields_.value(column))
            if (e != edit)
                e->setText(text);
    }
    updateState();
}

// While an edit is open the new mode joins the pending changes. Otherwise it is saved at once,
// without a Post.
void CpfRateFormBase::ageModeChosen(bool above)
{
    showAgeMode(above);
    if (current_ < 0 || !editor_.mayWrite())
        return;
    const QString code = above ? QStringLiteral("A") : QStringLiteral("F");
    if (rateEditing_) {
        pendingRate_.insert(kAgeCode, code);
        return;
    }
    const CpfEditorRow& r = editor_.rows()[current_];
    // Choosing the mode the row already has saves nothing.
    if ((r.text(kAgeCode) == QLatin1String("A")) == above)
        return;
    const int row = current_;
    if (ui::runAction(ctx_.prompt, [&] { editor_.saveRow(row, {{kAgeCode, code}}); })) {
        fillLookup();
    }
    // Runs after a failed save too, and so puts the radio buttons back to the stored mode.
    showRow(row);
}

// Having nothing to post counts as success, so callers can use it as a check before going on. On
// failure the typed text and the edit flag stay, and the user can correct the entry.
bool CpfRateFormBase::postRate()
{
    if (!rateEditing_)
        return true;
    const int row = current_;
    const bool ok = ui::runAction(ctx_.prompt, [&] { editor_.saveRow(row, parsed(pendingRate_)); });
    if (!ok)
        return false;
    fillLookup();
    showRow(row);
    return true;
}

bool CpfRateFormBase::postFix()
{
    if (!fixEditing_)
        return true;
    if (!ui::runAction(ctx_.prompt, [&] { editor_.saveFixRow(parsed(pendingFix_)); }))
        return false;
    showFix();
    return true;
}

// All row changes by list, button or key end here. A row outside the range is refused before
// anything is saved, and choosing the current row leaves its pending edit open.
bool CpfRateFormBase::moveTo(int row)
{
    if (row < 0 || row >= editor_.rows().size())
        return false;
    if (row == current_)
        return true;
    // A pending change is saved before the editor moves on, as a data
    // set's move does.
    if (!postRate())
        return false;
    showRow(row);
    return true;
}

bool CpfRateFormBase::first() { return moveTo(0); }
bool CpfRateFormBase::prior() { return moveTo(current_ - 1); }
bool CpfRateFormBase::next() { return moveTo(current_ + 1); }
bool CpfRateFormBase::last() { return moveTo(int(editor_.rows().size()) - 1); }
bool CpfRateFormBase::goToRow(int row) { return moveTo(row); }

// Opens an edit without any typing. A Post straight after it calls the save with an empty set of
// changes.
bool CpfRateFormBase::edit()
{
    if (!editor_.mayWrite())
        return false;
    if (onFixTab()) {
        if (!editor_.fixRow())
            return false;
        fixEditing_ = true;
    } else {
        if (current_ < 0)
            return false;
        rateEditing_ = true;
    }
    updateState();
    return true;
}

bool CpfRateFormBase::post() { return onFixTab() ? postFix() : postRate(); }

void CpfRateFormBase::cancel()
{
    if (onFixTab())
        showFix();
    else
        showRow(current_);
}

bool CpfRateFormBase::refresh()
{
    // A reload would throw away what was typed, so it is refused while either tab is being edited.
    if (rateEditing_ || fixEditing_)
        return false;
    const int row = current_;
    if (!ui::runAction(ctx_.prompt, [&] { editor_.reload(); }))
        return false;
    fillLookup();
    // The list may have become shorter: row 5 with four rows left becomes row 3, and with no rows
    // left the result is -1.
    showRow(qMin(row, int(editor_.rows().size()) - 1));
    showFix();
    return true;
}

// The question has to come before next() or prior(), because moveTo() would save the pending edit
// without asking. The key counts as handled in every case, also when the save failed or there is
// no further row.
bool CpfRateFormBase::pageKey(bool down)
{
    if (rateEditing_) {
        const ui::Button b = ctx_.prompt.ask(QStringLiteral("Data Change, Save?"), {ui::Button::Ok, ui::Button::No},
                                             ui::Button::Ok, ui::Icon::Warning);
        if (b == ui::Button::Ok) {
            if (!postRate())
                return true;
        } else {
            showRow(current_);
        }
    }
    if (down)
        next();
    else
        prior();
    return true;
}

QWidget* CpfRateFormBase::enterTarget(QWidget*) { return nullptr; }

// The focus chain is a ring, so the walk ends when it is back at the start and then returns null.
// Visibility is tested relative to the window, which excludes the edits of the tab not shown.
QWidget* CpfRateFormBase::nextFocusable(QWidget* from)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(from->window()) && w->isEnabled())
            return w;
    return nullptr;
}

bool CpfRateFormBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)
            return pageKey(key->key() == Qt::Key_PageDown);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QWidget* to = enterTarget(qobject_cast<QWidget*>(watched))) {
                // The Tab reason makes a line edit select its text, as it does when Tab itself
                // moves there.
                to->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns whether the dialog may close. With Yes the rate row is saved before the fixed row; if
// the second save fails, the first one stands and only the fixed row is still pending.
bool CpfRateFormBase::closeQuery()
{
    if (!rateEditing_ && !fixEditing_)
        return true;
    const ui::Button b = ctx_.prompt.ask(closeQuestion_, {ui::Button::Yes, ui::Button::No}, ui::Button::Yes,
                                         ui::Icon::Information);
    if (b == ui::Button::Yes) {
        // A save that fails keeps the form open with the typing.
        return postRate() && postFix();
    }
    showRow(current_);
    showFix();
    return true;
}

// QDialog brings Close, Escape and the window's close button here through reject(), so the
// question is asked in one place. closing_ ignores a second close request that arrives while the
// question or a save is still running.
void CpfRateFormBase::done(int result)
{
    if (closing_)
        return;
    closing_ = true;
    const bool ok = closeQuery();
    closing_ = false;
    if (ok)
        QDialog::done(result);
}

// ---- from 2016 --------------------------------------------------------------------

namespace {

CpfRateFormBase::Layout layout2016()
{
    using LC = CpfRateFormBase::LookupColumn;
    CpfRateFormBase::Layout l;
    l.caption = QStringLiteral("SINGAPORE CPF SETUP");
    l.closeQuestion = QStringLiteral("Setup Table Changed, Save Information ?");
    l.fixEmployeeHeading = QStringLiteral("Employee's contribution");
    l.lookupName = QStringLiteral("wwDBLookupCombo1");
    l.lookupColumns = {{QStringLiteral("Code"), LC::Category},
                       {QStringLiteral("Desciption"), LC::DisplayCode},
                       {QStringLiteral("Description"), LC::Description}};
    l.lookupShown = LC::DisplayCode;
    l.bandHeadings = {QStringLiteral("Total Wages"), QStringLiteral("Employer"), QStringLiteral("Employee")};
    // Bands 3 and 4 have no line here, so this form neither shows nor changes their S3_ and S4_
    // columns.
    l.bands = {CpfBandLine::none(QStringLiteral("PanelNone"), QStringLiteral("SALARY_TO1")),
               CpfBandLine::formula(QStringLiteral("PanelBand1"), 1, QStringLiteral("SALARY_TO1"), QStringLiteral("SALARY_TO2")),
               CpfBandLine::formula(QStringLiteral("PanelBand2"), 2, QStringLiteral("SALARY_TO2"), QStringLiteral("SALARY_TO3")),
               CpfBandLine::top(QStringLiteral("PanelTop"), QStringLiteral("SALARY_TO5"))};
    return l;
}

} // namespace

TFormSCPF2016::TFormSCPF2016(ModuleContext& ctx, QWidget* parent)
    : CpfRateFormBase(ctx, CpfEditorKind::From2016, layout2016(), parent)
{
    setObjectName(QStringLiteral("TFormSCPF2016"));
}

// The Standard tab is hidden, not removed, so the fixed-rate tab keeps index 1. updateState() also
// turns the row buttons off when it finds tab 0 hidden.
void TFormSCPF2016::setPensionFundVariant()
{
    pension_ = true;
    pages()->setTabVisible(0, false);
    pages()->setCurrentIndex(1);
    pages()->setTabText(1, QStringLiteral("Pension"));
    setWindowTitle(QStringLiteral("Pensionable Fund Table"));
}

} // namespace velto::module
