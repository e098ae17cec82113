#include "journal/forms/gl_setup_form.h"

#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/detail_link.h"
#include "platform/ui/data/record_navigator.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::journal {

namespace {

// The rules of one grid: new rows take the fixed values, a row is not
// saved without its required columns.
class GridRules : public ui::RecordRules {
public:
    explicit GridRules(const GlGridSpec& spec) : spec_(spec) {}
    void newRecord(db::Table& row) override
    {
        for (const auto& [field, value] : spec_.fixed)
            row.setValue(field, value);
    }
    void beforePost(db::Table& row) override
    {
        for (const QString& field : spec_.required)
            if (row.value(field).asString().trimmed().isEmpty())
                throw InputError(titleOf(field) + QStringLiteral(" cannot be blank."));
        for (const ui::GridColumn& c : spec_.columns) {
            const QString v = c.field.isEmpty() ? QString() : row.value(c.field).asString().trimmed();
            if (!c.pickList.isEmpty() && !v.isEmpty() && !c.pickList.contains(v))
                throw InputError(c.displayTitle() + QStringLiteral(" must be one of ") + c.pickList.join(QStringLiteral(", "))
                                 + QLatin1Char('.'));
        }
        if (spec_.beforeWrite)
            spec_.beforeWrite(row);
    }

private:
    QString titleOf(const QString& field) const
    {
        for (const ui::GridColumn& c : spec_.columns)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                return c.displayTitle();
        return field;
    }
    GlGridSpec spec_;
};

} // namespace

struct GlSetupForm::Grid {
    std::unique_ptr<db::Table> table;
    std::unique_ptr<GridRules> rules;
    std::unique_ptr<ui::RecordController> controller;
    QTableView* view = nullptr;
    ui::RecordNavigator* navigator = nullptr;
};

ui::RecordController& GlSetupForm::rows(int grid) { return *grids_.at(size_t(grid))->controller; }
QTableView* GlSetupForm::grid(int grid) const { return grids_.at(size_t(grid))->view; }
ui::RecordNavigator* GlSetupForm::navigator(int grid) const { return grids_.at(size_t(grid))->navigator; }

ui::GridColumn CodeColumn(const char* field, const char* title, int width)
{
    ui::GridColumn c(QString::fromLatin1(field), QString::fromLatin1(title), width);
    c.upperCase = true;
    return c;
}

ui::GridColumn TextColumn(const char* field, const char* title, int width)
{
    return ui::GridColumn(QString::fromLatin1(field), QString::fromLatin1(title), width);
}

ui::GridColumn ChoiceColumn(const char* field, const char* title, const QStringList& values)
{
    ui::GridColumn c = CodeColumn(field, title, 4);
    c.pickList = values;
    return c;
}

GlSetupForm::GlSetupForm(db::Database& db, ui::Prompt& prompt, bool writable, const QString& objectName,
                         const QString& caption, QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt), writable_(writable)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* top = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    top->addLayout(body_, 1);
    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("&Close"), buttons_);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    top->addWidget(buttons_);
    resize(860, 520);
}

GlSetupForm::~GlSetupForm()
{
    // The links and controllers go before the cursors they work on.
    links_.clear();
    for (auto& g : grids_)
        g->controller.reset();
    grids_.clear();
}

ui::RecordController& GlSetupForm::addGrid(const GlGridSpec& spec, const QString& caption)
{
    auto g = std::make_unique<Grid>();
    g->table = std::make_unique<db::Table>(db_, spec.table);
    g->table->setIndex(spec.index);
    g->table->open();
    g->rules = std::make_unique<GridRules>(spec);
    g->controller = std::make_unique<ui::RecordController>(db_, *g->table, prompt_, spec.columns);
    g->controller->setRules(g->rules.get());
    if (!spec.fixed.isEmpty()) {
        QList<db::Value> key;
        for (const auto& kv : spec.fixed)
            key << kv.second;
        g->controller->model().setRange(key, key);
        g->controller->reload();
    }
    if (!caption.isEmpty())
        body_->addWidget(new QLabel(caption, this));
    g->view = new QTableView(this);
    g->view->setObjectName(spec.gridName);
    g->view->horizontalHeader()->setStretchLastSection(true);
    g->view->verticalHeader()->setVisible(false);
    g->navigator = new ui::RecordNavigator(this);
    g->navigator->setObjectName(spec.navigatorName);
    g->navigator->setDeleteQuestion(QStringLiteral("Delete record ?"));
    body_->addWidget(g->view, 1);
    body_->addWidget(g->navigator);
    ui::GridKeys keys;
    keys.f4Question = QStringLiteral("Delete record ?");
    g->controller->attachGrid(g->view, keys);
    g->controller->attachNavigator(g->navigator);
    g->controller->setRights({writable_, writable_});
    g->controller->first();
    grids_.push_back(std::move(g));
    return *grids_.back()->controller;
}

void GlSetupForm::linkGrids(int master, int detail, const QStringList& masterFields, const QStringList& detailFields)
{
    links_.push_back(
        std::make_unique<ui::DetailLink>(rows(master), rows(detail), masterFields, detailFields));
}

QPushButton* GlSetupForm::addButton(const QString& objectName, const QString& text)
{
    auto* b = new QPushButton(text, buttons_);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    static_cast<QHBoxLayout*>(buttons_->layout())->insertWidget(0, b);
    return b;
}

void GlSetupForm::addBodyWidget(QWidget* widget) { body_->addWidget(widget); }

void GlSetupForm::done(int result)
{
    if (!closing_) {
        closing_ = true;
        for (auto& g : grids_) {
            ui::RecordController& c = *g->controller;
            if (!c.isEditing())
                continue;
            const bool save = prompt_.ask(QStringLiteral("Data Changed , Save?"), {ui::Button::Yes, ui::Button::No},
                                          ui::Button::Yes, ui::Icon::Question)
                              == ui::Button::Yes;
            if (!save || !c.post())
                c.cancel();
        }
        closing_ = false;
    }
    QDialog::done(result);
}

} // namespace velto::journal
