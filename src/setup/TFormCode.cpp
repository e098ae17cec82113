#include "setup/TFormCode.h"

#include "common/cipher.h"
#include "common/code_setup_opener.h"
#include "common/menu_access.h"
#include "common/session.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/data/record_navigator.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::setup {

QList<ui::GridColumn> CodeColumns(const QString& c)
{
    auto col = [](const char* f, const char* t, int w) { return ui::GridColumn(QLatin1String(f), QLatin1String(t), w); };
    QList<ui::GridColumn> cols;
    if (c == QLatin1String("BIC")) {
        cols = {col("CODE", "Bank ID", 10), col("DESC", "Description", 45), col("APY_MSG", "BIC Code", 20)};
    } else if (c == QLatin1String("IOC")) {
        cols = {col("CODE", "Code", 10), col("MAPCODE", "Internal Order", 20), col("DESC", "Description", 40)};
    } else if (c == QLatin1String("LSC")) {
        cols = {col("CODE", "Code", 10), col("DESC", "Description", 40), col("LEAVE_IND", "Sick Leave ~Method", 15)};
    } else if (c == QLatin1String("GST")) {
        cols = {col("CODE", "Code", 10), col("DESC", "Description", 40), col("N1CLAIM", "GSTCode", 10), col("N2CLAIM", "NonGSTCode", 10)};
    } else if (c == QLatin1String("MED") || c == QLatin1String("SUB")) {
        cols = {col("CODE", "Code", 10), col("DESC", "Description", 40), col("MAPFIELD", "Allow Code", 15), col("APY_MSG", "Benefit In Kind", 30)};
    } else if (c == QLatin1String("WKC")) {
        cols = {col("CODE", "Code", 10), col("DESC", "Description", 40), col("DAY", "Working Days", 3)};
    } else if (c == QLatin1String("TEN")) {
        cols = {col("CODE", "Code", 10), col("DESC", "Description", 40), col("MAPCODE", "Type of Employee", 20)};
        cols[2].pickList = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    } else if (c == QLatin1String("NAT")) {
        cols = {col("CODE", "Code", 10), col("DESC", "Description", 40), col("MAPCODE", "MAPCODE", 8), col("N1CLAIM", "IRAS CODE", 8)};
    } else if (c == QLatin1String("LEA")) {
        cols = {col("CODE", "Code", 10),           col("DESC", "Description", 40),        col("METHOD", "Method", 15),
                col("SELECTED", "Saturday~ Full", 8), col("DAY", "Entitle~Days", 7),      col("LEAVE_IND", "B/F ~Method", 6),
                col("FIL", "Gender", 6),            col("N1CLAIM", "Leave ~Group", 9),     col("N2CLAIM", "Leave ~Scheme", 9),
                col("MAXBF", "Max BF", 6),          col("CONFIRM_APPLY", "Applicable~Service Month", 6),
                col("PERIOD_APPLY", "Effective~Days", 9), col("SATNUM", "Max Saturday~Half Days", 3),
                col("ALLOW_CODE", "Payroll~Deduction Code", 3), col("MAPCODE", "Mapping Code", 8),
                col("ISENTITLED", "Prorated~Entitlement!", 10), col("VAR_BUDGET", "Leave Method", 3)};
        cols[2].pickList = {QStringLiteral("C"), QStringLiteral("W"), QStringLiteral("H"), QString()};
        cols[3].pickList = {QStringLiteral("Y"), QStringLiteral("N")};
        cols[6].pickList = {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("B")};
        for (int i : {7, 8, 13}) cols[i].upperCase = true;
    } else {
        cols = {col("CODE", "Code", 10), col("DESC", "Description", 45), col("MAPCODE", "Map Code", 20)};
    }
    cols[0].upperCase = true;
    return cols;
}

TFormCode::TFormCode(db::Database& db, common::Session* session, ui::Prompt& prompt, const QString& category, const QString& title,
                     const ui::RecordRights& rights, const QString& presetCode, LeaveEntitlementRecalc* leave, QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt), category_(category), session_(session)
{
    setObjectName(QStringLiteral("FormCode"));
    setWindowTitle(title + QStringLiteral(" Code Maintenance"));
    if (category == QLatin1String("GST") && rights.write) SyncGstCodes(db_);
    if (rights.write) EnsureSetCodeRows(db_);

    table_ = std::make_unique<db::Table>(db_, QStringLiteral("CODE"));
    table_->setIndex(QStringLiteral("CATEGORY"));
    table_->open();
    rules_ = std::make_unique<CodeRules>(db_, category, session, prompt_, leave);
    controller_ = std::make_unique<ui::RecordController>(db_, *table_, prompt_, CodeColumns(category));
    controller_->setRules(rules_.get());
    controller_->model().setRange({category}, {category});

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Search Code :"), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("EditSearch"));
    search_->setMaxLength(8);
    label->setBuddy(search_);
    top->addWidget(label);
    top->addWidget(search_, 1);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->horizontalHeader()->setStretchLastSection(true);
    auto* nav = new ui::RecordNavigator(this);
    nav->setDeleteQuestion(QStringLiteral("Are you sure to delete this code?"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(nav, 1);
    bottom->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(grid_, 1);
    lay->addLayout(bottom);

    ui::GridKeys keys;
    if (rights.write) {
        keys.f4Question = QStringLiteral("Are you sure to delete this code?");
        keys.rightClickQuestion = QStringLiteral("Are you sure to delete record ?");
    }
    keys.insertAdds = rights.write;
    controller_->attachGrid(grid_, keys);
    grid_->installEventFilter(this);
    controller_->attachNavigator(nav);
    controller_->setRights(rights);
    controller_->reload();

    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(search_, &QLineEdit::textEdited, this, &TFormCode::searchTyped);
    connect(controller_.get(), &ui::RecordController::posted, this, [this](qint64) {
        rules_->afterWrite(table_->text(QStringLiteral("CODE")), rules_->lastPostChangedDays());
    });

    if (!presetCode.isEmpty() && rights.write && controller_->append()) {
        table_->setValue(QStringLiteral("CODE"), presetCode.toUpper());
        controller_->model().rowChanged(controller_->currentRow());
    }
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
    search_->setText(text.toUpper());
    controller_->findNearest({db::Value(category_), db::Value(text.toUpper())});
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
    r.write = session.ViewOnly != QLatin1String("T") && common::CheckMenuAccess(session, false, QStringLiteral("Code"), key, QStringLiteral("W"));
    r.remove = r.write;
    return r;
}

void OpenCodeForm(common::Session& session, ui::Prompt& prompt, const QString& category, const QString& title, QWidget* parent)
{
    TFormCode form(session.database(), &session, prompt, category, title, CodeTableRights(session, category), QString(), nullptr, parent);
    form.setMasterUserId(common::StoredMaintenanceUserId());
    form.exec();
}

bool OpenCodeSetup(common::Session& session, ui::Prompt& prompt, const QString& category, const QString& title, const QString& code,
                   QWidget* parent)
{
    bool accept = true;
    return common::OpenCodeSetup(
        session, prompt,
        [&](const common::CodeSetupRequest& r) {
            TFormCode form(session.database(), &session, prompt, r.category, title, ui::RecordRights(), r.startCode, nullptr, parent);
            form.exec();
        },
        category, title, code.toUpper(), accept);
}

} // namespace velto::setup
