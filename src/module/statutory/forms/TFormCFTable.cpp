/*
 * Shows one working year's fund, union and levy rates in a dialog of three tabs and lets the user
 * change them. The constructor first lets the shared FundTableEditor prepare the rows, then gives
 * every fund view its own table cursor, controller and grid, and binds three plain fields to the
 * levy row. Edits run from widget to controller, which checks them against rules owned by the
 * editor before they reach the table. Closing passes through done(), which settles open edits and
 * only then closes the editor.
 */
#include "module/statutory/forms/TFormCFTable.h"

#include "module/module_context.h"
#include "module/statutory/forms/statutory_grid.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/field_binder.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/prompt.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

QString cfText(const char* s) { return QString::fromLatin1(s); }

QList<ui::GridColumn> fundColumns(bool unionGrid)
{
    QList<ui::GridColumn> cols{ui::GridColumn(cfText("CAT"), cfText("CAT")), ui::GridColumn(cfText("CODE"), cfText("CODE")),
                               ui::GridColumn(cfText("FROM_SALARY"), cfText("From"), unionGrid ? 12 : 10),
                               ui::GridColumn(cfText("TO_SALARY"), cfText("To"), unionGrid ? 14 : 11),
                               ui::GridColumn(cfText("RATE"), cfText("Rate"), unionGrid ? 15 : 10)};
    // CAT and CODE stay in the column list although the user does not see them, which is why the
    // money formatting below starts at index 2.
    cols[0].hidden = cols[1].hidden = true;
    for (int i = 2; i < cols.size(); ++i) {
        cols[i].kind = ui::CellKind::Money;
        cols[i].decimals = 2;
    }
    return cols;
}

} // namespace

TFormCFTable::TFormCFTable(ModuleContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), editor_(ctx)
{
    setObjectName(cfText("TFormCFTable"));
    setWindowTitle(cfText("Community Fund Table"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    // The union rows and the levy row's figures are written before the
    // grids read them.
    ui::runAction(ctx_.prompt, [&] { editor_.open(); });
    const bool writable = editor_.writable();
    db::Database& db = ctx_.db;

    pages_ = new QTabWidget(this);
    pages_->setObjectName(cfText("PageControl1"));
    auto* fundPage = new QWidget(pages_);
    auto* fundLayout = new QVBoxLayout(fundPage);
    auto* fundGrids = new QHBoxLayout;
    fundLayout->addLayout(fundGrids, 1);

    static const char* const names[] = {"wwDBGridCDAC", "wwDBGridSINDA", "wwDBGridEUCF",
                                        "wwDBGridMOSQ", "wwDBGridUnion", "wwDBGridUnion2"};
    // The editor has to deliver exactly six views, in the order of names: the index picks the
    // object name, and fundRows() and done() dereference the controller of every slot. The vector
    // is sized once here, so the Grid references handed to makeGrid() stay valid.
    grids_.resize(6);
    const QList<FundView> views = editor_.views();
    QWidget* unionPage = nullptr;
    QWidget* bonusPage = nullptr;
    for (int i = 0; i < views.size(); ++i) {
        Grid& g = grids_[size_t(i)];
        g.view = views.at(i);
        // An empty title, not the category, marks a union grid. Titled views share the first tab
        // side by side; the untitled ones each get a tab of their own.
        const bool unionGrid = g.view.title.isEmpty();
        QWidget* w = makeGrid(g, unionGrid, names[i]);
        if (!unionGrid) {
            auto* box = new QGroupBox(g.view.title, fundPage);
            box->setObjectName(QString::fromLatin1(names[i]) + cfText("Box"));
            auto* bl = new QVBoxLayout(box);
            bl->addWidget(w);
            fundGrids->addWidget(box);
        } else {
            auto* page = new QWidget(pages_);
            auto* pl = new QVBoxLayout(page);
            // UNION fills the union tab and the other untitled view the bonus tab. Both pointers
            // have to be set when the loop ends, because addTab() below takes them.
            pl->addWidget(w);
            (g.view.category == QLatin1String("UNION") ? unionPage : bonusPage) = page;
        }
    }

    // The skills-development levy of the working year.
    auto* sdf = new QGroupBox(cfText("SDF Setup"), fundPage);
    sdf->setObjectName(cfText("GroupBoxSDF"));
    auto* sf = new QFormLayout(sdf);
    editSdf_ = new QLineEdit(sdf);
    editSdf_->setObjectName(cfText("wwDBEditSDF"));
    editSdfMax_ = new QLineEdit(sdf);
    editSdfMax_->setObjectName(cfText("wwDBEditSDFMax"));
    editSdfMin_ = new QLineEdit(sdf);
    editSdfMin_->setObjectName(cfText("wwDBEditSDFMin"));
    sf->addRow(cfText("SDF percent %"), editSdf_);
    sf->addRow(cfText("Max Salary"), editSdfMax_);
    sf->addRow(cfText("Minimum Contribution"), editSdfMin_);
    fundLayout->addWidget(sdf);

    para_ = std::make_unique<db::Table>(db, cfText("PAYPARA1"));
    para_->setIndex(cfText("YEAR"));
    para_->open();
    sdl_ = std::make_unique<ui::RecordController>(db, *para_, ctx_.prompt);
    // The grid model keeps the range; the cursor follows it.
    sdl_->model().setRange({editor_.period().sdlYear}, {editor_.period().sdlYear});
    sdl_->reload();
    sdl_->setRules(&editor_.sdlRules());
    // The fund grids pass writable for both rights; the levy row gets it for the first only, so
    // the second stays off even for a user who may write.
    sdl_->setRights({writable, false});
    // The argument counts the digits before the decimal point: amount(5) leaves room for 99999.99,
    // amount(3) for 999.99.
    auto amount = [](int digits) {
        ui::FieldBinder::Options o;
        o.kind = ui::CellKind::Money;
        o.decimals = 2;
        o.integerDigits = digits;
        return o;
    };
    ui::runAction(ctx_.prompt, [&] {
        sdl_->binder().bind(editSdf_, cfText("SDF"), amount(3));
        sdl_->binder().bind(editSdfMax_, cfText("SDF_MAX"), amount(5));
        sdl_->binder().bind(editSdfMin_, cfText("SDF_MIN"), amount(3));
        sdl_->binder().load();
    });
    // Without the year's row the fields have nothing to show or change.
    for (QLineEdit* e : {editSdf_, editSdfMax_, editSdfMin_})
        e->setEnabled(editor_.hasSdlRow());

    pages_->addTab(fundPage, cfText("Fund Setup"));
    pages_->addTab(unionPage, cfText("Union Table"));
    pages_->addTab(bonusPage, cfText("Union Table for Bonus"));

    close_ = new QPushButton(cfText("&Close"), this);
    close_->setObjectName(cfText("BitBtnClose"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a levy field
    // would then press Close instead of just moving on.
    close_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* top = new QVBoxLayout(this);
    top->addWidget(pages_, 1);
    top->addLayout(buttons);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    // Enter walks the levy fields down to Close.
    connect(editSdf_, &QLineEdit::returnPressed, editSdfMax_, [this] { editSdfMax_->setFocus(); });
    connect(editSdfMax_, &QLineEdit::returnPressed, editSdfMin_, [this] { editSdfMin_->setFocus(); });
    connect(editSdfMin_, &QLineEdit::returnPressed, close_, [this] { close_->setFocus(); });

    pages_->setCurrentIndex(0);
}

TFormCFTable::~TFormCFTable()
{
    // A controller is built on a reference to its table, so each one goes before the table it
    // uses. The grid widgets are children of the dialog and are deleted later still, by the base
    // class destructor.
    sdl_.reset();
    para_.reset();
    for (Grid& g : grids_) {
        g.rows.reset();
        g.table.reset();
    }
}

// Fills the table, rows and widget of g, whose view must be set already, and returns the grid for
// the caller to place in a layout. Every grid opens its own cursor on the same rate table, so
// range, current row and edit state of one category do not disturb another.
QWidget* TFormCFTable::makeGrid(Grid& g, bool unionGrid, const char* name)
{
    db::Database& db = ctx_.db;
    const QString table = editor_.period().table;
    g.table = std::make_unique<db::Table>(db, table);
    g.table->setIndex(cfText("PRIMARY"));
    g.table->open();
    g.rows = std::make_unique<ui::RecordController>(db, *g.table, ctx_.prompt, fundColumns(unionGrid));
    // The same category as lower and upper bound leaves just that category's rows. The range is
    // set before reload(), so the first read is already limited to it.
    g.rows->model().setRange({g.view.category}, {g.view.category});
    g.rows->reload();
    // The rules are passed by address and belong to editor_, which is declared before grids_ and
    // therefore outlives the controllers.
    g.rows->setRules(&editor_.rulesOf(g.view.category));
    g.rows->setRights({editor_.writable(), editor_.writable()});
    g.widget = new StatutoryGrid(this);
    g.widget->setObjectName(QString::fromLatin1(name));
    g.widget->setItemDelegate(new EnterNextDelegate(g.widget));
    g.widget->verticalHeader()->setVisible(false);
    ui::GridKeys keys;
    if (unionGrid)
        keys.f4Question = cfText("Delete Record ?");
    g.rows->attachGrid(g.widget, keys);
    return g.widget;
}

ui::RecordController& TFormCFTable::fundRows(const QString& category)
{
    // The match is exact, including case. An unknown category throws instead of returning some
    // other grid, and the reference is good only as long as the dialog lives.
    for (Grid& g : grids_)
        if (g.view.category == category)
            return *g.rows;
    throw Error(cfText("No fund grid for category ") + category);
}

void TFormCFTable::done(int result)
{
    // done() can be reached more than once, through Close, Esc or the window's close button; the
    // flag keeps the question and the editor's closing to a single run.
    if (!closed_) {
        closed_ = true;
        QList<ui::RecordController*> pending;
        for (Grid& g : grids_)
            if (g.rows->isEditing())
                pending << g.rows.get();
        if (sdl_->isEditing())
            pending << sdl_.get();
        // One answer covers all open rows. With a CDAC row and the levy row both in edit, No
        // cancels both without trying post(), while Yes posts each in turn and cancels only one
        // that is refused.
        if (!pending.isEmpty()) {
            const bool save = ctx_.prompt.confirm(cfText("Data Changed, Save Record ?"));
            // The form closes whatever the saves answer: a refused row is
            // dropped after its message.
            for (ui::RecordController* c : pending)
                if (!save || !c->post())
                    c->cancel();
        }
        // Comes after the loop, so no row is still in edit when the editor closes.
        ui::runAction(ctx_.prompt, [&] { editor_.close(); });
    }
    QDialog::done(result);
}

} // namespace velto::module
