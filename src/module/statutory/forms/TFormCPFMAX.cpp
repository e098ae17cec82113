/*
 * Lets the user enter and correct CPFMAX rows in one sortable, searchable grid. CpfMaxEntry
 * decides which cells may be edited and reacts to each changed field, while the controller handles
 * reading, posting and cancelling of rows. A typed value is already in the table row when
 * cellEdited() passes it to the entry object, so a refusal has to be undone there. Sorting and
 * closing both deal with a row still in edit first.
 */
#include "module/statutory/forms/TFormCPFMAX.h"

#include "module/module_context.h"
#include "module/statutory/forms/statutory_grid.h"
#include "platform/db/table.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::module {

namespace {

QString maxFormText(const char* s) { return QString::fromLatin1(s); }


QList<ui::GridColumn> maxColumns()
{
    ui::GridColumn category(QString(), maxFormText("Category"), 8);
    // Category is worked out from the row's ordinary and additional wages whenever it is shown and
    // has no field behind it. cellAllowed() therefore keeps it closed to typing.
    category.calculate = [](const ui::RowValues& r) {
        return db::Value(CpfMaxCategory(r.value(maxFormText("OWWAGE")).asMoney(), r.value(maxFormText("AWWAGE")).asMoney()));
    };
    return {StatutoryColumn("EMPCODE", "Empcode", 11),         StatutoryColumn("EMP_NAME", "Name", 25),
            StatutoryColumn("YEAR", "Year", 4),                 StatutoryColumn("AWWAGE", "Add Wages", 11, true),
            StatutoryColumn("OWWAGE", "Ord Wages", 10, true),   category,
            StatutoryColumn("BASIC", "Cur Yr Basic", 11, true), StatutoryColumn("CPFMAX", "     CPF Max", 11, true)};
}

} // namespace

TFormCPFMAX::TFormCPFMAX(ModuleContext& ctx, const QString& currentYear, QWidget* parent)
    : QDialog(parent), ctx_(ctx), entry_(ctx, currentYear)
{
    setObjectName(maxFormText("TFormCPFMAX"));
    setWindowTitle(maxFormText("YTD CPF Max Entry"));
    db::Database& db = ctx_.db;

    // The names are filled in before the grid reads the rows.
    ui::runAction(ctx_.prompt, [&] { entry_.open(); });

    sortBy_ = new QComboBox(this);
    sortBy_->setObjectName(maxFormText("wwKeyCombo1"));
    // The text is what the user sees, the item data is the index name that sortChosen() hands to
    // the model: picking EMP_NAME;YEAR switches to index CPFMAX1. PRIMARY comes first to match the
    // index the table is opened with below.
    sortBy_->addItem(maxFormText("EMPCODE;YEAR"), maxFormText("PRIMARY"));
    sortBy_->addItem(maxFormText("EMP_NAME;YEAR"), maxFormText("CPFMAX1"));
    sortBy_->addItem(maxFormText("EMPCODE"), maxFormText("EMPLOYEE"));
    searchName_ = new QLineEdit(this);
    searchName_->setObjectName(maxFormText("wwIncrementalSearch1"));
    auto* panel = new QHBoxLayout;
    panel->addWidget(new QLabel(maxFormText("Sort by"), this));
    panel->addWidget(sortBy_);
    panel->addSpacing(16);
    panel->addWidget(new QLabel(maxFormText("Search Name"), this));
    panel->addWidget(searchName_, 1);

    table_ = std::make_unique<db::Table>(db, maxFormText("CPFMAX"));
    table_->setIndex(maxFormText("PRIMARY"));
    table_->open();
    rows_ = std::make_unique<ui::RecordController>(db, *table_, ctx_.prompt, maxColumns());
    rows_->setRules(&entry_.rules());
    rows_->setRights({entry_.writable(), entry_.writable()});

    grid_ = new StatutoryGrid(this);
    grid_->setObjectName(maxFormText("wwDBGrid1"));
    grid_->verticalHeader()->setVisible(false);
    grid_->setItemDelegate(new EnterNextDelegate(grid_));
    // Looked up by field name, so the employee list stays on the right column when maxColumns() is
    // reordered.
    const int empColumn = rows_->model().columnOf(maxFormText("EMPCODE"));
    // The list is built when the delegate asks for it, not here. Each choice pairs the shown text
    // with the stored value: code E001 is offered as the code, two spaces and the name, but only
    // E001 goes into the cell. If employees() fails, the list comes back empty.
    grid_->setItemDelegateForColumn(empColumn, new ChoiceDelegate(
                                                   [this] {
                                                       ChoiceDelegate::Choices out;
                                                       ui::runAction(ctx_.prompt, [&] {
                                                           for (const auto& [code, name] : entry_.employees())
                                                               out.append({code + maxFormText("  ") + name, code});
                                                       });
                                                       return out;
                                                   },
                                                   maxFormText("wwDBLookupComboEmp"), grid_));
    grid_->setCellGate([this](const QModelIndex& i) { return cellAllowed(i); });
    ui::GridKeys keys;
    keys.doubleClickAdds = true;
    keys.f4Question = maxFormText("Are you sure to delete record ?");
    keys.rightClickQuestion = keys.f4Question;
    rows_->attachGrid(grid_, keys);

    auto* close = new QPushButton(maxFormText("&Close"), this);
    close->setObjectName(maxFormText("BitBtnClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* top = new QVBoxLayout(this);
    top->addLayout(panel);
    top->addWidget(grid_, 1);
    top->addLayout(buttons);
    resize(860, 480);

    // Connected last on purpose: the first addItem() moves the combo from no selection to index 0
    // and emits this signal, and sortChosen() would then run before rows_ exists.
    connect(sortBy_, &QComboBox::currentIndexChanged, this, &TFormCPFMAX::sortChosen);
    // textEdited reports only what the user types; a setText() from code starts no search.
    connect(searchName_, &QLineEdit::textEdited, this, &TFormCPFMAX::search);
    connect(&rows_->model(), &ui::TableGridModel::cellEdited, this, &TFormCPFMAX::cellEdited);
}

TFormCPFMAX::~TFormCPFMAX()
{
    // The controller works on a reference to the table, so it has to go first.
    rows_.reset();
    table_.reset();
}

bool TFormCPFMAX::cellAllowed(const QModelIndex& index) const
{
    const ui::GridColumn& c = rows_->model().column(index.column());
    if (c.calculated())
        return false;
    // Only the current row can be the one being inserted. Any other row counts as existing even
    // while an insert is open, and mayEdit() gets that distinction together with the row's own
    // year.
    const bool newRow = rows_->isInserting() && index.row() == rows_->currentRow();
    const QString year = rows_->model().valueAt(index.row(), maxFormText("YEAR")).asString();
    return entry_.mayEdit(c.field, year, newRow);
}

void TFormCPFMAX::sortChosen()
{
    ui::runAction(ctx_.prompt, [&] {
        // The open row is posted before the index changes, since the reload would read the rows
        // anew underneath it. If the post is refused, the method leaves without touching the
        // order, and the edit stays open for correction.
        if (rows_->isEditing() && !rows_->post())
            return;
        rows_->model().setIndex(sortBy_->currentData().toString());
        rows_->reload();
    });
}

void TFormCPFMAX::search(const QString& text)
{
    // Clearing the search box leaves the current row where it is.
    if (!text.isEmpty())
        rows_->findNearest({text});
}

void TFormCPFMAX::cellEdited(int row, const QString& field)
{
    // Writing the old value back below can report another cell edit; without this guard the
    // restored value would be checked again as if the user had typed it.
    if (restoring_)
        return;
    const bool ok = ui::runAction(ctx_.prompt, [&] { entry_.fieldChanged(*table_, field); });
    if (!ok) {
        // A refused value does not stay in the row: the cell shows what it
        // held when the row's edit began.
        restoring_ = true;
        // changes() holds the values from the start of the row's edit, not from the last
        // keystroke. If a wage of 1,000.00 is changed to 2,000.00 and accepted, and 9,000.00 is
        // then refused, the cell returns to 1,000.00.
        for (const ui::FieldChange& c : rows_->changes())
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                table_->setValue(field, c.before);
        restoring_ = false;
    }
    // Needed after success and refusal alike: the calculated Category depends on the two wage
    // cells, so more than the edited cell may have to be redrawn.
    rows_->model().rowChanged(row);
}

void TFormCPFMAX::done(int result)
{
    if (!closed_) {
        closed_ = true;
        if (rows_->isEditing()) {
            const bool save = ctx_.prompt.ask(maxFormText("Save record ?"), {ui::Button::Yes, ui::Button::No},
                                              ui::Button::Yes, ui::Icon::Information)
                              == ui::Button::Yes;
            // After No, post() is not called at all. After Yes, a row that cannot be posted is
            // cancelled, so the dialog closes with no edit left open.
            if (!save || !rows_->post())
                rows_->cancel();
        }
    }
    QDialog::done(result);
}

} // namespace velto::module
