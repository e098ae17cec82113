/*
 * Shows the working year's foreign worker levy rows in one grid for adding, changing and deleting.
 * The editor adds its published rates before the table is opened, and a year range plus a category
 * filter then pick the rows to show. Deleting does not go through the grid's built-in keys: the
 * dialog filters F4 and the context menu itself and sends both to deleteCurrentRow(), which names
 * the levy class in its question.
 */
#include "module/statutory/forms/TFormFWLevy.h"

#include "module/module_context.h"
#include "module/statutory/forms/statutory_grid.h"
#include "platform/db/table.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/data/row_pager.h"
#include "platform/ui/prompt.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::module {

namespace {

QString fwlText(const char* s) { return QString::fromLatin1(s); }


// The tax-withheld layout adds IS_TAXWH and has its own headings and a narrower description. The
// choice follows hasTaxWithheld(), so the IS_TAXWH column is requested only when the editor
// reports it.
QList<ui::GridColumn> levyColumns(bool taxWithheld)
{
    if (!taxWithheld)
        return {StatutoryColumn("CLASS", "CLASS", 11), StatutoryColumn("DESC", "DESCRIPTION", 45),
                StatutoryColumn("DAILY_RATE", "DAILY_RATE", 11, true), StatutoryColumn("MAX_PER_MTH", "MAX_PER_MTH", 11, true),
                StatutoryColumn("PERIOD_PART", "Part (1)/(2)  ", 11)};
    return {StatutoryColumn("CLASS", "Class", 11),
            StatutoryColumn("DESC", "Description", 30),
            StatutoryColumn("DAILY_RATE", "Daily~Rate$", 11, true),
            StatutoryColumn("MAX_PER_MTH", "Monthly~Levy$", 11, true),
            StatutoryColumn("PERIOD_PART", "Part~(1)/(2)", 11),
            StatutoryColumn("IS_TAXWH", "Tax~Withheld", 11)};
}

} // namespace

TFormFWLevy::TFormFWLevy(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx), editor_(ctx)
{
    setObjectName(fwlText("TFormFWLevy"));
    setWindowTitle(fwlText("Foreign Levy Table"));
    db::Database& db = ctx_.db;

    // Has to run before the grid reads its rows, or rates added here would not show until a later
    // reload.
    ui::runAction(ctx_.prompt, [&] { editor_.addPublishedRates(); });

    auto* heading = new QLabel(fwlText("Non - Permanent Resident Foreign Worker Levy Scheme"), this);
    heading->setObjectName(fwlText("Label1"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);

    table_ = std::make_unique<db::Table>(db, fwlText("FW_LEVY"));
    table_->setIndex(fwlText("YEAR;CLASS;CATEGORY"));
    table_->open();
    rows_ = std::make_unique<ui::RecordController>(db, *table_, ctx_.prompt, levyColumns(editor_.hasTaxWithheld()));
    // The range can fix only the year, the leading column of the index. CLASS stands between YEAR
    // and CATEGORY there, so the category is narrowed by a filter instead.
    rows_->model().setRange({editor_.year()}, {editor_.year()});
    rows_->model().setFilter(ui::RowFilter().add(fwlText("CATEGORY"), fwlText("="), fwlText("FWL")));
    rows_->setRules(&editor_.rules());
    rows_->setRights({editor_.writable(), editor_.writable()});

    grid_ = new StatutoryGrid(this);
    grid_->setObjectName(fwlText("wwDBGrid1"));
    grid_->setItemDelegate(new EnterNextDelegate(grid_));
    grid_->verticalHeader()->setVisible(false);
    // No delete question is set here because the dialog handles F4 and the right button in
    // eventFilter().
    ui::GridKeys keys;
    keys.doubleClickAdds = true;
    rows_->attachGrid(grid_, keys);
    rows_->reload();
    // Key presses arrive at the grid but context menu events at its viewport, so both are watched.
    // Qt runs the filter installed last first, so this one comes ahead of any that attachGrid()
    // has set on the same objects.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);

    auto* hint = new QLabel(fwlText("<F4>/<Right Click>-Delete code  <Double Click>/<Insert> - Add Code    "), this);
    hint->setObjectName(fwlText("LabelHint"));
    auto* close = new QPushButton(fwlText("&Close"), this);
    close->setObjectName(fwlText("BitBtnClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading);
    top->addWidget(grid_, 1);
    top->addLayout(bottom);
    resize(720, 480);
}

TFormFWLevy::~TFormFWLevy()
{
    // Released before the table it refers to.
    rows_.reset();
    table_.reset();
}

void TFormFWLevy::deleteCurrentRow()
{
    if (!rows_->rights().remove || rows_->currentRow() < 0)
        return;
    // A row still being inserted is not stored yet, so it is dropped without a question.
    if (rows_->isInserting()) {
        rows_->cancel();
        return;
    }
    // The class in the question is read at the table's cursor, so the cursor must already be on
    // the row meant; the right-click branch of eventFilter() moves it there first.
    rows_->remove(LevyTableEditor::deleteQuestion(table_->text(fwlText("CLASS")).trimmed()));
}

bool TFormFWLevy::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        deleteCurrentRow();
        return true;
    }
    if (watched == grid_->viewport() && event->type() == QEvent::ContextMenu) {
        // The event position is in viewport coordinates, as rowAt() expects. Below the last row it
        // returns -1, and the current row remains the one asked about.
        const int r = grid_->rowAt(static_cast<QContextMenuEvent*>(event)->pos().y());
        if (r >= 0 && r != rows_->currentRow())
            rows_->gotoRow(r);
        deleteCurrentRow();
        // Returning true ends the event here, so the grid does not handle the same click a second
        // time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormFWLevy::done(int result)
{
    if (!closed_) {
        closed_ = true;
        // An insert is tested first and dropped without a question; only a changed existing row
        // gets the choice. If saving that row is refused, the change is cancelled and the dialog
        // still closes.
        if (rows_->isInserting()) {
            rows_->cancel();
        } else if (rows_->isEditing()) {
            const bool save = ctx_.prompt.ask(fwlText("Data modified , Save ?"), {ui::Button::Yes, ui::Button::No},
                                              ui::Button::Yes, ui::Icon::Information)
                              == ui::Button::Yes;
            if (!save || !rows_->post())
                rows_->cancel();
        }
    }
    QDialog::done(result);
}

} // namespace velto::module
