#include "setup/TFormCode.h"

#include "common/session/cipher.h"
#include "common/forms/TFormSearch2.h"
#include "common/records/code_setup_opener.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/record_navigator.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::setup {

TFormCode::TFormCode(db::Database& db, common::Session* session, ui::Prompt& prompt, const QString& category, const QString& title,
                     const ui::RecordRights& rights, const QString& presetCode, LeaveEntitlementRecalc* leave, QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt), category_(category), title_(title), rights_(rights), leave_(leave),
      session_(session)
{
    setObjectName(QStringLiteral("FormCode"));
    setWindowTitle(title + QStringLiteral(" Code Maintenance"));
    if (category == QLatin1String("GST") && rights.write) SyncGstCodes(db_);
    if (rights.write) EnsureSetCodeRows(db_);

    auto* top = new QHBoxLayout;
    if (category == QLatin1String("HR")) {
        top->addWidget(new QLabel(QStringLiteral("Setup Code"), this));
        setupCode_ = new QComboBox(this);
        setupCode_->setObjectName(QStringLiteral("ComboSetupCode"));
        for (const SetCodeChoice& c : SetCodeChoices(db_)) setupCode_->addItem(c.description, c.code);
        setupCode_->setCurrentIndex(-1);
        top->addWidget(setupCode_, 1);
        connect(setupCode_, &QComboBox::activated, this,
                [this](int i) { chooseSetupCode(setupCode_->itemData(i).toString()); });
    }
    index_ = new QComboBox(this);
    index_->setObjectName(QStringLiteral("ComboIndex"));
    index_->addItem(QStringLiteral("Code"), QStringLiteral("CATEGORY"));
    index_->addItem(QStringLiteral("Description"), QStringLiteral("CATEGORY_DESC"));
    searchLabel_ = new QLabel(QStringLiteral("Search Code :"), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("EditSearch"));
    search_->setMaxLength(8);
    searchLabel_->setBuddy(search_);
    top->addWidget(index_);
    top->addWidget(searchLabel_);
    top->addWidget(search_, 1);
    top->addWidget(new QLabel(QStringLiteral("Frozen Columns"), this));
    frozen_ = new QSpinBox(this);
    frozen_->setObjectName(QStringLiteral("SpinFrozen"));
    frozen_->setRange(0, 5);
    top->addWidget(frozen_);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->horizontalHeader()->setStretchLastSection(true);
    nav_ = new ui::RecordNavigator(this);
    nav_->setDeleteQuestion(QStringLiteral("Are you sure to delete this code?"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(nav_, 1);
    bottom->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    // The frozen columns: a second view of the same rows beside the grid.
    frozenGrid_ = new QTableView(this);
    frozenGrid_->setObjectName(QStringLiteral("DBGridFrozen"));
    frozenGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenGrid_->setVisible(false);
    auto* grids = new QHBoxLayout;
    grids->setSpacing(0);
    grids->addWidget(frozenGrid_);
    grids->addWidget(grid_, 1);
    lay->addLayout(top);
    lay->addLayout(grids, 1);
    lay->addLayout(bottom);
    grid_->installEventFilter(this);
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, frozenGrid_->verticalScrollBar(), &QScrollBar::setValue);
    connect(frozenGrid_->verticalScrollBar(), &QScrollBar::valueChanged, grid_->verticalScrollBar(), &QScrollBar::setValue);
    connect(frozen_, &QSpinBox::valueChanged, this, &TFormCode::setFrozenColumns);

    const CodeColumnSettings settings =
        session ? CodeColumnSettingsFor(db_, session->companyContext(), session->customer) : CodeColumnSettings{};
    openCategory(category, CodeColumns(category, settings, &db_));

    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(search_, &QLineEdit::textEdited, this, &TFormCode::searchTyped);
    connect(index_, &QComboBox::currentIndexChanged, this, &TFormCode::indexChosen);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (category_ == QLatin1String("NAT") && controller_->model().column(i.column()).field == QLatin1String("N1CLAIM"))
            pickIrasNationality();
    });

    if (!presetCode.isEmpty() && rights.write && controller_->append()) {
        table_->setValue(QStringLiteral("CODE"), presetCode.toUpper());
        controller_->model().rowChanged(controller_->currentRow());
    }
}

void TFormCode::openCategory(const QString& category, const QList<ui::GridColumn>& columns)
{
    if (controller_ && controller_->isEditing() && !controller_->post()) controller_->cancel();
    controller_.reset();
    rules_.reset();
    table_.reset();
    category_ = category;
    table_ = std::make_unique<db::Table>(db_, CodeTableOf(category));
    table_->setIndex(index_->currentData().toString());
    table_->open();
    rules_ = std::make_unique<CodeRules>(db_, category,
                                         session_ ? std::make_optional(session_->userContext()) : std::nullopt,
                                         session_ ? Variants::of(session_->customer) : Variants{}, prompt_, leave_);
    controller_ = std::make_unique<ui::RecordController>(db_, *table_, prompt_, columns);
    controller_->setRules(rules_.get());
    controller_->model().setRange({category}, {category});
    ui::GridKeys keys;
    if (rights_.write) {
        keys.f4Question = QStringLiteral("Are you sure to delete this code?");
        keys.rightClickQuestion = QStringLiteral("Are you sure to delete record ?");
    }
    keys.insertAdds = rights_.write;
    controller_->attachGrid(grid_, keys);
    controller_->attachNavigator(nav_);
    controller_->setRights(rights_);
    controller_->reload();
    connect(controller_.get(), &ui::RecordController::posted, this, [this](qint64) {
        rules_->afterWrite(table_->text(QStringLiteral("CODE")), rules_->lastPostChangedDays());
    });
    setFrozenColumns(frozen_->value());
}

void TFormCode::setFrozenColumns(int n)
{
    QAbstractItemModel* model = grid_->model();
    if (!model) return;
    if (frozenGrid_->model() != model) {
        frozenGrid_->setModel(model);
        frozenGrid_->setSelectionModel(grid_->selectionModel());
    }
    const int columns = model->columnCount();
    n = qBound(0, n, columns);
    int width = frozenGrid_->verticalHeader()->width() + 2 * frozenGrid_->frameWidth();
    for (int c = 0; c < columns; ++c) {
        grid_->setColumnHidden(c, c < n);
        frozenGrid_->setColumnHidden(c, c >= n);
        if (c < n) width += frozenGrid_->columnWidth(c);
    }
    grid_->verticalHeader()->setVisible(n == 0);
    frozenGrid_->setFixedWidth(width);
    frozenGrid_->setVisible(n > 0);
}

void TFormCode::chooseSetupCode(const QString& category)
{
    if (category.isEmpty() || category == category_) return;
    openCategory(category, HrSetupColumns(category));
}

void TFormCode::indexChosen(int index)
{
    searchLabel_->setText(index == 0 ? QStringLiteral("Search Code :") : QStringLiteral("Search Desc :"));
    ui::runAction(prompt_, [&] {
        controller_->model().setIndex(index_->itemData(index).toString());
        controller_->reload();
    });
}

void TFormCode::pickIrasNationality()
{
    if (!rights_.write || controller_->currentRow() < 0) return;
    const QString code = common::SearchDialog2Pick(db_, IrasNationalitySearch(), prompt_, this);
    if (code.isEmpty() || !controller_->edit()) return;
    table_->setValue(QStringLiteral("N1CLAIM"), code);
    controller_->model().rowChanged(controller_->currentRow());
}

TFormCode::~TFormCode() = default;

bool TFormCode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F8) {
        if (session_ && !masterUserId_.isEmpty() && session_->UserId == masterUserId_)
            controller_->remove(QStringLiteral("Are you sure to delete this code ?"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCode::searchTyped(const QString& text)
{
    if (index_->currentIndex() == 0) search_->setText(text.toUpper());
    // The description index searches as typed; codes are upper case.
    const QString key = index_->currentIndex() == 0 ? text.toUpper() : text;
    ui::runAction(prompt_, [&] { controller_->findNearest({db::Value(category_), db::Value(key)}); });
}

void TFormCode::done(int r)
{
    if (controller_->isEditing()) {
        const ui::Button b = prompt_.ask(QStringLiteral("Save record ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::Yes,
                                         ui::Icon::Information);
        if (b == ui::Button::Yes) {
            if (!controller_->post()) controller_->cancel();
        } else {
            controller_->cancel();
        }
    }
    QDialog::done(r);
}

ui::RecordRights CodeTableRights(const common::Session& session, const QString& category)
{
    const QString key = category == QLatin1String("BIC")   ? QStringLiteral("BankCodes1")
                        : category == QLatin1String("LEA") ? QStringLiteral("LeaveCode1")
                                                           : QStringLiteral("OthersCodeTable1");
    ui::RecordRights r;
    r.write = session.ViewOnly != QLatin1String("T") && common::CheckMenuAccess(session.database(), session.userContext(), false, QStringLiteral("Code"), key, QStringLiteral("W"));
    r.remove = r.write;
    return r;
}

void OpenCodeForm(common::Session& session, ui::Prompt& prompt, const QString& category, const QString& title, QWidget* parent)
{
    TFormCode form(session.database(), &session, prompt, category, title, CodeTableRights(session, category), QString(), nullptr, parent);
    form.setMasterUserId(common::StoredMaintenanceUserId(common::settings()));
    form.exec();
}

bool OpenCodeSetup(common::Session& session, ui::Prompt& prompt, const QString& category, const QString& title, const QString& code,
                   QWidget* parent)
{
    bool accept = true;
    return common::OpenCodeSetup(
        session.database(), session.userContext(), prompt,
        [&](const common::CodeSetupRequest& r) {
            TFormCode form(session.database(), &session, prompt, r.category, title, ui::RecordRights(), r.startCode, nullptr, parent);
            form.exec();
        },
        category, title, code.toUpper(), accept);
}

} // namespace velto::setup
