/*
 * Runs the report designer: a grid of numbered columns is filled from two pick lists, and stored
 * reports are created, opened, saved, copied, deleted and previewed. The ReportDesigner object
 * holds the working design, and the grid is only a picture of it that refreshGrid redraws. An edit
 * therefore changes the design first, stores its rows where needed and redraws afterwards. Most
 * actions do nothing until a report code is set, and most work runs inside ui::runAction, which
 * puts failures to the user through the prompt. One header dialog is kept for the life of the form
 * and switched between "INS" and "EDT".
 */
#include "reports/udr/forms/Treportform.h"

#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"
#include "reports/customer_variants.h"
#include "reports/udr/forms/TCustomForm.h"
#include "reports/udr/forms/TFormDesigner.h"
#include "reports/udr/forms/TFormPrnRpt.h"
#include "reports/udr/forms/TFreeform.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace velto::reports::udr {

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// Builds a read-only list with whole-row selection. Both pick lists share this shape, so
// searchPicker can work on either of them.
QTableWidget* picker(QWidget* parent, const char* name, const QStringList& titles, const char* hint)
{
    auto* t = new QTableWidget(0, int(titles.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setToolTip(QString::fromLatin1(hint));
    return t;
}

// Keeps the number as an integer under Qt::UserRole beside its text; placing and searching read
// that value and never parse the cell. The table owns the new items.
void setRow(QTableWidget* t, int row, int no, const QString& text)
{
    auto* a = new QTableWidgetItem(QString::number(no));
    a->setData(Qt::UserRole, no);
    t->setItem(row, 0, a);
    t->setItem(row, 1, new QTableWidgetItem(text));
}

// The OK and Cancel buttons of a pick list, a double click on the list
// accepting too.
QHBoxLayout* okCancelRow(QDialog* dialog, QListWidget* list)
{
    auto* ok = new QPushButton(S("&OK"), dialog);
    ok->setObjectName(S("BitBtnOk"));
    // As the default button, OK also answers Enter in a search field, so typing and Enter are
    // enough to choose.
    ok->setDefault(true);
    auto* cancel = new QPushButton(S("Cancel"), dialog);
    cancel->setObjectName(S("BitBtnCancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

// The list of stored reports "&Open" chooses from.
class ReportLookup : public QDialog {
public:
    explicit ReportLookup(const QList<ReportHeader>& reports, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(S("ReportLookup"));
        setWindowTitle(S("Custom Report"));
        list = new QListWidget(this);
        list->setObjectName(S("ReportList"));
        for (const ReportHeader& h : reports) {
            auto* item = new QListWidgetItem(h.code.trimmed() + S("  ") + h.title.trimmed() + S("  ") + h.type, list);
            item->setData(Qt::UserRole, h.code.trimmed());
        }
        QHBoxLayout* buttons = okCancelRow(this, list);
        auto* top = new QVBoxLayout(this);
        top->addWidget(list);
        top->addLayout(buttons);
    }
    // Empty when no row is current, which openReport treats like Cancel.
    QString chosen() const { return list->currentItem() ? list->currentItem()->data(Qt::UserRole).toString() : QString(); }
    QListWidget* list;
};

// A list to choose one entry from, narrowed by what is typed above it:
// the pickers' title search and the period lookup.
class ChoiceLookup : public QDialog {
public:
    ChoiceLookup(const char* name, const QString& caption, const QList<std::pair<QString, QVariant>>& entries, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QString::fromLatin1(name));
        setWindowTitle(caption);
        search = new QLineEdit(this);
        search->setObjectName(S("EditSearch"));
        list = new QListWidget(this);
        list->setObjectName(S("ChoiceList"));
        for (const auto& [text, value] : entries) {
            auto* item = new QListWidgetItem(text, list);
            item->setData(Qt::UserRole, value);
        }
        // With the first row current from the start, OK without typing takes the first entry.
        if (list->count() > 0) list->setCurrentRow(0);
        // Typing moves the current row and hides nothing. With "BASIC" and "BONUS" listed, "bo"
        // goes to "BONUS"; text that matches nothing leaves the row where it was, and an emptied
        // field goes back to the first entry.
        connect(search, &QLineEdit::textChanged, this, [this](const QString& typed) {
            // The first entry beginning with the typed text.
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().startsWith(typed.trimmed(), Qt::CaseInsensitive)) {
                    list->setCurrentRow(i);
                    return;
                }
        });
        QHBoxLayout* buttons = okCancelRow(this, list);
        auto* top = new QVBoxLayout(this);
        top->addWidget(search);
        top->addWidget(list);
        top->addLayout(buttons);
    }
    // An empty list gives an invalid QVariant, which callers can tell apart from an entry whose
    // value is 0.
    QVariant chosen() const { return list->currentItem() ? list->currentItem()->data(Qt::UserRole) : QVariant(); }
    QLineEdit* search;
    QListWidget* list;
};

// The grid's rows from top to bottom. The vertical header labels and the values array in
// refreshGrid follow the same order and must change together with it.
enum { RowNo = 0, RowFrom = 1, RowTo = 2 };

} // namespace

Treportform::Treportform(db::Database& db, const PrintContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                         QWidget* parent)
    : QDialog(parent), db_(db), ctx_(ctx), prompt_(prompt), progress_(progress)
{
    setObjectName(S("reportform"));
    setWindowTitle(S("Report Generator"));
    const Variants variants = Variants::from(ctx_.session.customer);
    // Has to come before the grid and the pay-item list, which take their column count and rows
    // from the design.
    design_ = std::make_unique<ReportDesigner>(
        db_, DesignContext{ctx_.session.user.userId, ctx_.session.period.editPeriod, variants.udrLongNumbering});
    header_ = new TCustomForm(db_, prompt_, this);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(S("TabSet1"));
    pickerTabs_ = PickerTabs(db_, ctx_.session.user.userId, ctx_.maintenanceUserId, variants.udrEmployeeBankTab);
    // Tab positions match positions in pickerTabs_, so showTab can use the tab index directly.
    for (const PickerTab& t : pickerTabs_) tabs_->addTab(t.caption);
    fields_ = picker(this, "wwDBGrid2", {S("NO"), S("HEADING")},
                     "Double click to select Field No# \r\n click Column Title To search");
    payItems_ = picker(this, "wwDBGrid3", {S("No"), S("Description")},
                       "Double click to select Field No# \r\nclick Column Title To search");
    // Connected after the tabs were added and fields_ was made: adding the first tab already
    // signals a change, and showTab would then use a table that does not exist yet. The
    // constructor calls showTab(0) itself instead.
    connect(tabs_, &QTabBar::currentChanged, this, &Treportform::showTab);
    connect(fields_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (const QTableWidgetItem* i = fields_->item(row, 0)) placeItem(i->data(Qt::UserRole).toInt());
    });
    connect(payItems_, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        // Here only a double click on the number column places the item, while the field list
        // takes one in either column.
        if (col != 0 || !reportLoaded()) return;
        if (const QTableWidgetItem* i = payItems_->item(row, 0)) placeItem(i->data(Qt::UserRole).toInt());
    });

    code_ = new QLabel(this);
    code_->setObjectName(S("LabelCode"));
    title_ = new QLineEdit(this);
    title_->setObjectName(S("DBEditTitle"));
    title_->setMaxLength(30);
    width_ = new QLabel(S("0"), this);
    width_->setObjectName(S("LabelWidth"));

    // The limit comes from the design, so the grid has one column for each design column it can
    // hold.
    const int limit = design_->columnLimit();
    grid_ = new QTableWidget(3, limit, this);
    grid_->setObjectName(S("wwDBGrid1"));
    grid_->setVerticalHeaderLabels({S("Column No#"), S("From #"), S("To #")});
    QStringList titles;
    for (int n = 1; n <= limit; ++n) titles << S("COLUMN%1").arg(n);
    grid_->setHorizontalHeaderLabels(titles);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->setToolTip(S("Double click to Change field length  or Column Title\r\nPress F3 to insert Column\r\nPress F4 to delete Column"));
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->installEventFilter(this);
    // Key presses arrive at the table, but a right click arrives at its viewport, so eventFilter
    // has to watch both.
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QTableWidget::cellChanged, this, &Treportform::cellChanged);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        // On the number row a filled column opens its settings, while a column holding 0 has none
        // to show. The two lower rows lead to the period list.
        if (row == RowNo && reportLoaded() && design_->column(currentColumn()).number != 0) fieldSetting();
        if (row != RowNo && reportLoaded()) choosePeriod(row, col);
    });
    connect(fields_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { searchPicker(fields_, section); });
    connect(payItems_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { searchPicker(payItems_, section); });
    payItems_->installEventFilter(this);

    const std::pair<const char*, const char*> buttons[] = {{"BitBtn1", "&New"},      {"BitBtn2", "&Open"},
                                                           {"BitBtn6", "&Save"},     {"BitBtn7", "S&ave As"},
                                                           {"BitBtn3", "&Delete"},   {"BitBtn4", "&Preview"},
                                                           {"BitBtn5", "&Close"}};
    // Paired with the buttons by position, so both arrays must be reordered together: index 3
    // joins "S&ave As" to saveReportAs. The null entry marks "&Close", which simply accepts the
    // dialog.
    void (Treportform::*handlers[])() = {&Treportform::newReport,    &Treportform::openReport, &Treportform::saveReport,
                                         &Treportform::saveReportAs, &Treportform::deleteReport, &Treportform::preview,
                                         nullptr};
    auto* buttonRow = new QHBoxLayout;
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        auto* b = new QPushButton(QString::fromLatin1(buttons[i].second), this);
        b->setObjectName(QString::fromLatin1(buttons[i].first));
        if (handlers[i]) connect(b, &QPushButton::clicked, this, handlers[i]);
        else connect(b, &QPushButton::clicked, this, &QDialog::accept);
        buttonRow->addWidget(b);
    }

    auto* panel = new QHBoxLayout;
    panel->addWidget(new QLabel(S("Report Name :"), this));
    panel->addWidget(code_);
    panel->addWidget(new QLabel(S("Title :"), this));
    panel->addWidget(title_, 1);
    panel->addWidget(new QLabel(S("Width : "), this));
    panel->addWidget(width_);
    auto* pickers = new QHBoxLayout;
    auto* fieldSide = new QVBoxLayout;
    fieldSide->addWidget(tabs_);
    fieldSide->addWidget(fields_);
    pickers->addLayout(fieldSide, 1);
    pickers->addWidget(payItems_, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(pickers, 2);
    top->addLayout(panel);
    top->addWidget(grid_, 1);
    top->addLayout(buttonRow);
    resize(1000, 650);

    refreshPayItems();
    // Runs before showTab(0), so the first field list is read after the heading has been set.
    ui::runAction(prompt_, [&] { SetCustomerItemHeading(db_, variants.customerItemHeading); });
    showTab(0);
    refreshGrid();
    refreshPanel();
}

// Offers the rows of a pick list sorted by the clicked column and places the chosen one in the
// current design column.
void Treportform::searchPicker(QTableWidget* picker, int section)
{
    if (!reportLoaded()) return;
    // Compared without case because one list is titled "NO" and the other "No".
    const bool byNumber = picker->horizontalHeaderItem(section) &&
                          picker->horizontalHeaderItem(section)->text().startsWith(S("No"), Qt::CaseInsensitive);
    QList<std::tuple<int, QString, int>> rows;   // number, text, list number
    for (int r = 0; r < picker->rowCount(); ++r)
        if (picker->item(r, 0) && picker->item(r, 1))
            rows.append({picker->item(r, 0)->data(Qt::UserRole).toInt(), picker->item(r, 1)->text(),
                         picker->item(r, 0)->data(Qt::UserRole).toInt()});
    // Numbers compare as integers, so 9 comes before 10; texts compare without case. The stable
    // sort keeps rows with equal keys in list order.
    std::stable_sort(rows.begin(), rows.end(), [byNumber](const auto& a, const auto& b) {
        return byNumber ? std::get<0>(a) < std::get<0>(b)
                        : std::get<1>(a).compare(std::get<1>(b), Qt::CaseInsensitive) < 0;
    });
    QList<std::pair<QString, QVariant>> entries;
    // The sort key goes first in the text because the lookup matches from the beginning. Item 12
    // "BASIC" reads "12  BASIC" when searching by number and "BASIC  12" when searching by
    // description.
    for (const auto& [no, text, listNo] : rows)
        entries.append({byNumber ? QString::number(no) + S("  ") + text.trimmed() : text.trimmed() + S("  ") + QString::number(no),
                        listNo});
    ChoiceLookup lookup("FieldSearch", S("Search"), entries, this);
    if (lookup.exec() != QDialog::Accepted || !lookup.chosen().isValid()) return;
    placeItem(lookup.chosen().toInt());
}

void Treportform::choosePeriod(int row, int col)
{
    const auto h = LoadReportHeader(db_, design_->reportCode());
    // The period list is for financial reports; in others the double click ends here.
    if (!h || !h->financial()) return;
    QList<std::pair<QString, QVariant>> entries;
    ui::runAction(prompt_, [&] {
        for (const QString& p : PayGroupPeriods(db_)) entries.append({p, p.toInt()});
    });
    // If reading the periods failed, the list is empty and the choice invalid, so the design stays
    // untouched.
    ChoiceLookup lookup("PeriodLookup", S("Period"), entries, this);
    if (lookup.exec() != QDialog::Accepted || !lookup.chosen().isValid()) return;
    const int period = lookup.chosen().toInt();
    ui::runAction(prompt_, [&] {
        // Design columns count from 1 and grid columns from 0, so grid column 2 is design column
        // 3. The caller has already ruled out the number row, which leaves From and To.
        DesignColumn& c = design_->column(col + 1);
        (row == RowFrom ? c.from : c.to) = period;
        design_->storeDesignRows();
    });
    refreshGrid();
    refreshPanel();
}

Treportform::~Treportform() = default;

// A blank report code means that no report is loaded. The editing actions test this before they
// touch the design.
bool Treportform::reportLoaded() const
{
    return !design_->reportCode().trimmed().isEmpty();
}

void Treportform::showTab(int index)
{
    // Emptied first, so that an index without a tab or a failed read leaves an empty list and not
    // the rows of the previous tab.
    fields_->setRowCount(0);
    if (index < 0 || index >= pickerTabs_.size()) return;
    ui::runAction(prompt_, [&] {
        const QList<CatalogueItem> items = PickerItems(db_, pickerTabs_[index]);
        fields_->setRowCount(int(items.size()));
        for (int r = 0; r < items.size(); ++r) setRow(fields_, r, items[r].no, items[r].heading);
        if (!items.isEmpty()) fields_->setCurrentCell(0, 0);
    });
}

void Treportform::refreshPayItems()
{
    const QList<ReportDesigner::PayItem> items = design_->payItems();
    payItems_->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) setRow(payItems_, r, items[r].no, items[r].description);
    if (!items.isEmpty()) payItems_->setCurrentCell(0, 0);
}

void Treportform::refreshGrid()
{
    // Setting items makes the table signal cellChanged. The flag makes that handler return at
    // once, so a redraw is not taken for user input.
    refreshing_ = true;
    const bool loaded = reportLoaded();
    // True as well when no header is found, so the stricter editing rules are the fallback.
    const bool tabular = [&] {
        const auto h = loaded ? LoadReportHeader(db_, design_->reportCode()) : std::nullopt;
        return !h || !h->financial();
    }();
    for (int n = 1; n <= design_->columnLimit(); ++n) {
        const DesignColumn& c = design_->column(n);
        const int item = design_->itemOf(c.number);
        // In a report that is not financial, From and To can be edited only for items 9000 to
        // 9005. A column whose item is 9003 has them open, one with item 9006 has them locked. A
        // financial report opens all three rows.
        const bool computed = item >= 9000 && item <= 9005;
        const int values[] = {c.number, c.from, c.to};
        for (int row = RowNo; row <= RowTo; ++row) {
            auto* cell = new QTableWidgetItem(QString::number(values[row]));
            bool editable = loaded;
            if (loaded && tabular && row != RowNo) editable = computed;
            // Without a loaded report every cell gets here, so nothing can be typed into an empty
            // design.
            if (!editable) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(row, n - 1, cell);
        }
    }
    refreshing_ = false;
}

// Leaves the title alone, so a title typed but not yet saved survives a redraw.
void Treportform::refreshPanel()
{
    code_->setText(design_->reportCode());
    width_->setText(QString::number(DesignWidth(*design_)));
}

int Treportform::currentColumn() const
{
    // The grid reports -1 when no cell is current, which becomes design column 1.
    return qMax(0, grid_->currentColumn()) + 1;
}

void Treportform::setCurrentColumn(int column)
{
    // Clamped to the design's columns, so asking for one past the last stays on the last.
    grid_->setCurrentCell(qMax(0, grid_->currentRow()), qBound(1, column, design_->columnLimit()) - 1);
}

void Treportform::placeItem(int number)
{
    if (!reportLoaded()) return;
    ui::runAction(prompt_, [&] {
        const int n = currentColumn();
        // Must be worked out before the number is overwritten; EnsureColumnParameters is told
        // whether the column now holds another item.
        const bool changed = design_->column(n).number != number;
        // Written before the next two calls, which get just the column's position and have to find
        // the new number in the design.
        design_->column(n).number = number;
        TakeItemMemory(db_, *design_, n);
        design_->EnsureColumnParameters(n, ParameterMode::FromDesign, nullptr, changed);
        design_->storeDesignRows();
        refreshGrid();
        refreshPanel();
        // Moves on, so that repeated double clicks fill neighbouring columns from left to right.
        // On the last column it stays put.
        setCurrentColumn(n + 1);
        grid_->setFocus();
    });
}

// Takes a typed cell into the design. Input is checked first, and a refused value is replaced by
// the design's own before the message appears; the design changes only after both checks have
// passed.
void Treportform::cellChanged(int row, int col)
{
    if (refreshing_) return;
    const int n = col + 1;
    bool ok = false;
    // Blank text does not parse but yields 0 and is accepted as such, so clearing a cell means 0.
    // Text such as "12a" is refused just below.
    const int value = grid_->item(row, col)->text().trimmed().toInt(&ok);
    const auto revert = [&] { refreshGrid(); };
    ui::runAction(prompt_, [&] {
        const DesignRow which = row == RowNo ? DesignRow::ColumnNo : row == RowFrom ? DesignRow::From : DesignRow::To;
        if (!ok && !grid_->item(row, col)->text().trimmed().isEmpty()) {
            revert();
            throw InputError(row == RowNo ? S("Invalid No Selected ") : S("Invalid Month "));
        }
        if (const auto message = design_->ValidateColumnCell(which, value)) {
            revert();
            throw InputError(*message);
        }
        DesignColumn& c = design_->column(n);
        if (row == RowNo) {
            const bool changed = c.number != value;
            // Typing the same number again must not replace a heading or width the user has set
            // for this column.
            if (!changed) return;
            c.number = value;
            // Number 0 empties the column, so what belonged to the former item goes too.
            if (value == 0) {
                c.heading.clear();
                c.width = 0;
                c.formula.clear();
            } else {
                TakeItemMemory(db_, *design_, n);
            }
            // Passes true without a test because an unchanged number has already returned above.
            design_->EnsureColumnParameters(n, ParameterMode::FromDesign, nullptr, true);
        } else if (row == RowFrom) {
            c.from = value;
        } else {
            c.to = value;
        }
        design_->storeDesignRows();
    });
    // The cell's editing rules follow its column's item.
    QMetaObject::invokeMethod(this, [this] { refreshGrid(); refreshPanel(); }, Qt::QueuedConnection);
}

void Treportform::insertColumn()
{
    if (!reportLoaded()) return;
    // The grid is redrawn even if this fails, so it shows what the design really holds.
    // deleteColumn works the same way.
    ui::runAction(prompt_, [&] { InsertDesignColumn(db_, *design_, currentColumn()); });
    refreshGrid();
    refreshPanel();
}

void Treportform::deleteColumn()
{
    if (!reportLoaded()) return;
    ui::runAction(prompt_, [&] { DeleteDesignColumn(db_, *design_, currentColumn()); });
    refreshGrid();
    refreshPanel();
}

void Treportform::fieldSetting()
{
    const int n = currentColumn();
    ui::runAction(prompt_, [&] {
        DesignColumn& c = design_->column(n);
        // A column without a heading takes its item's remembered settings first, so that the
        // dialog does not open blank.
        if (c.heading.trimmed().isEmpty()) TakeItemMemory(db_, *design_, n);
        const auto h = LoadReportHeader(db_, design_->reportCode());
        TFreeform dialog(db_, *design_, n, ctx_.session.period.editPeriod, h && h->financial(), prompt_, this);
        dialog.SetHeading(c.heading);
        dialog.SetWidth(c.width);
        if (dialog.exec() == QDialog::Accepted) {
            // Looked up again because the dialog works on the same design while it is open.
            // Heading and width are copied only after OK; a refused setting leaves both as they
            // were.
            DesignColumn& after = design_->column(n);
            after.heading = dialog.GetHeading();
            after.width = dialog.GetWidth();
        }
    });
    refreshPanel();
}

// Edits the columns in a separate dialog. The design goes there and back as layout rows stored
// under the user's id, so filling the rows has to come before load.
void Treportform::columnLayout()
{
    if (!reportLoaded()) return;
    const int keep = grid_->currentRow();
    ui::runAction(prompt_, [&] {
        const QString& user = ctx_.session.user.userId;
        TFormDesigner dialog(db_, user, prompt_, this);
        FillLayoutRows(db_, user, *design_);
        dialog.load();
        dialog.exec();
        // The dialog's result is not consulted: the rows stored by the time it closes are what the
        // design takes over.
        ApplyLayoutRows(*design_, LoadLayoutRows(db_, user));
    });
    refreshGrid();
    refreshPanel();
    grid_->setCurrentCell(qMax(0, keep), grid_->currentColumn());
}

// Returning true swallows the event, so F3, F4 and the handled characters do not also reach the
// table's own key handling.
bool Treportform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_F3) {
            insertColumn();
            return true;
        }
        if (k->key() == Qt::Key_F4) {
            deleteColumn();
            return true;
        }
    }
    if (watched == payItems_ && event->type() == QEvent::KeyPress) {
        // A typed character moves the pay-item list to its nearest row.
        const auto* k = static_cast<QKeyEvent*>(event);
        const QString typed = k->text();
        // Control characters, spaces and Ctrl or Alt combinations are left to the table.
        if (typed.size() == 1 && typed[0].isPrint() && !typed[0].isSpace() &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QStringList texts;
            // Every row adds an entry, blank if its cell is missing, so the index that comes back
            // is a row number.
            for (int r = 0; r < payItems_->rowCount(); ++r) texts << (payItems_->item(r, 1) ? payItems_->item(r, 1)->text() : QString());
            const int row = RowForTypedCharacter(texts, typed[0]);
            // A negative result means no row fits and the selection stays, though the key is still
            // used up.
            if (row >= 0) payItems_->setCurrentCell(row, payItems_->currentColumn() < 0 ? 0 : payItems_->currentColumn());
            return true;
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::ContextMenu) {
        columnLayout();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Treportform::newReport()
{
    header_->setMode(S("INS"));
    header_->setLookupVisible(false);
    const bool accepted = header_->exec() == QDialog::Accepted;
    // The design is reset and stored whichever way the dialog closed. Only a confirmed header then
    // gives it a code and a title; otherwise the title is cleared.
    design_->ResetDesign();
    ui::runAction(prompt_, [&] { design_->storeDesignRows(); });
    if (accepted && header_->confirmed()) {
        design_->setReportCode(header_->code());
        title_->setText(header_->header().title);
        header_->setMode(S("EDT"));
    } else {
        title_->clear();
    }
    refreshGrid();
    refreshPanel();
    setCurrentColumn(1);
}

void Treportform::openReport()
{
    ReportLookup lookup(ListReports(db_), this);
    if (lookup.exec() != QDialog::Accepted || lookup.chosen().isEmpty()) return;
    loadReport(lookup.chosen());
}

// The design is loaded first, so if that fails the header dialog and the title keep their earlier
// contents.
void Treportform::loadReport(const QString& code)
{
    ui::runAction(prompt_, [&] {
        design_->LoadReport(code);
        const auto h = LoadReportHeader(db_, code);
        if (h) {
            header_->setHeader(*h);
            title_->setText(h->title.trimmed());
        }
        header_->setMode(S("EDT"));
    });
    refreshGrid();
    refreshPanel();
    setCurrentColumn(1);
}

void Treportform::saveReport()
{
    if (!reportLoaded()) return;
    ui::runAction(prompt_, [&] {
        // The title typed on the form goes with the design.
        if (auto h = LoadReportHeader(db_, design_->reportCode())) {
            // Trimmed before it is cut, so leading blanks do not use up the 30 characters: "
            // staff list " is stored as "STAFF LIST". The other header values are read afresh and
            // written back as they were.
            h->title = title_->text().trimmed().toUpper().left(30);
            SaveReportHeader(db_, *h);
        }
        // Comes after the header, so a failed header save also stops the design from being saved.
        design_->SaveReport();
    });
    refreshGrid();
    setCurrentColumn(1);
}

void Treportform::saveReportAs()
{
    if (!reportLoaded()) return;
    header_->setMode(S("INS"));
    header_->setLookupVisible(false);
    const bool accepted = header_->exec() == QDialog::Accepted && header_->confirmed();
    // Put back before the result is tested, so a cancelled copy does not leave the header dialog
    // in insert mode.
    header_->setMode(S("EDT"));
    if (!accepted) return;
    ui::runAction(prompt_, [&] { design_->SaveReportAs(header_->code()); });
    // Refills the header dialog from the stored record of the report the design now names.
    if (const auto h = LoadReportHeader(db_, design_->reportCode())) header_->setHeader(*h);
}

void Treportform::deleteReport()
{
    ui::runAction(prompt_, [&] {
        // DeleteReport is given the prompt and can return false; the stored rows and the title
        // then stay as they are.
        if (design_->DeleteReport(prompt_)) {
            design_->storeDesignRows();
            title_->clear();
        }
    });
    refreshGrid();
    refreshPanel();
}

void Treportform::preview()
{
    ui::runAction(prompt_, [&] {
        // Looks at the stored columns, not at the grid. The print dialog receives the report code
        // and not the design, so a design that was never saved has nothing to print.
        if (!reportLoaded() || LoadReportColumns(db_, design_->reportCode()).isEmpty())
            throw InputError(S("Please save to Report Template!"));
        TFormPrnRpt dialog(db_, ctx_, prompt_, progress_, this);
        dialog.setReportCode(design_->reportCode());
        dialog.exec();
    });
}

} // namespace velto::reports::udr
