#include "setup/TFormPayBank.h"

#include "common/audit/audit.h"
#include "common/forms/form_editing.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/record_navigator.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::setup {

namespace {

QList<ui::GridColumn> browseColumns()
{
    QList<ui::GridColumn> cols{ui::GridColumn(QStringLiteral("BANK_ID"), QStringLiteral("Bank"), 6),
                               ui::GridColumn(QStringLiteral("BANK_BRANCH"), QStringLiteral("Branch"), 8),
                               ui::GridColumn(QStringLiteral("BANK_NAME"), QStringLiteral("Name"), 40),
                               ui::GridColumn(QStringLiteral("IBG_BANKCODE"), QStringLiteral("IBG Bank Code"), 20)};
    cols[0].upperCase = true;
    cols[1].upperCase = true;
    return cols;
}

} // namespace

TFormPayBank::TFormPayBank(db::Database& db, ui::Prompt& prompt, BankCodeUsage& usage, common::Session* session,
                           const ui::RecordRights& rights, QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormPayBank"));
    setWindowTitle(QStringLiteral("Bank Code Maintenance"));
    table_ = std::make_unique<db::Table>(db_, QStringLiteral("PAY_BANK"));
    table_->setIndex(QStringLiteral("BANK_ID"));
    table_->open();
    rules_ = std::make_unique<PayBankRules>(db_, usage, session ? std::make_optional(session->userContext()) : std::nullopt);
    controller_ = std::make_unique<ui::RecordController>(db_, *table_, prompt_, browseColumns());
    controller_->setRules(rules_.get());

    auto* top = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("Search Code"), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("EditSearch"));
    searchLabel->setBuddy(search_);
    auto* sortLabel = new QLabel(QStringLiteral("Sort By"), this);
    sortBy_ = new QComboBox(this);
    sortBy_->setObjectName(QStringLiteral("ComboSortBy"));
    sortBy_->addItem(QStringLiteral("Bank Code"), QStringLiteral("BANK_ID"));
    sortBy_->addItem(QStringLiteral("Bank Name"), QStringLiteral("BANK_NAME"));
    top->addWidget(searchLabel);
    top->addWidget(search_, 1);
    top->addWidget(sortLabel);
    top->addWidget(sortBy_);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    browse_ = new QWidget(pages_);
    browse_->setObjectName(QStringLiteral("TabBrowse"));
    grid_ = new QTableView(browse_);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->horizontalHeader()->setStretchLastSection(true);
    auto* bl = new QVBoxLayout(browse_);
    bl->addWidget(grid_);
    detail_ = new QWidget(pages_);
    detail_->setObjectName(QStringLiteral("TabDetail"));
    buildDetail(detail_);
    pages_->addTab(browse_, QStringLiteral("Browse"));
    pages_->addTab(detail_, QStringLiteral("Detail"));

    nav_ = new ui::RecordNavigator(this);
    nav_->setDeleteQuestion(QStringLiteral("Are you sure to delete record ?"));
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("BtnClose"));
    close_->setAutoDefault(false);
    close_->setToolTip(QStringLiteral("<F4>/<Right Click>  - Delete  code   <Insert>/<Double Click> - Add Code      "));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(nav_, 1);
    bottom->addWidget(close_);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(pages_, 1);
    lay->addLayout(bottom);

    ui::GridKeys keys;
    keys.f4Question = QStringLiteral("You you sure to delete this code ?");
    keys.rightClickQuestion = QStringLiteral("Are you sure to delete record ?");
    keys.insertAdds = true;
    keys.doubleClickAdds = true;
    keys.escCancels = true;
    controller_->attachGrid(grid_, keys);
    controller_->attachNavigator(nav_);
    controller_->setRights(rights);
    common::SetFormEditable(detail_, rights.write);
    controller_->binder().load();

    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(sortBy_, &QComboBox::currentIndexChanged, this, &TFormPayBank::sortChanged);
    connect(search_, &QLineEdit::textEdited, this, &TFormPayBank::searchTyped);
    connect(controller_.get(), &ui::RecordController::posted, this, [this](qint64) { saved_ = true; });
    connect(controller_.get(), &ui::RecordController::cancelled, this, [this] { saved_ = false; });
    connect(&controller_->binder(), &ui::FieldBinder::fieldEdited, this, &TFormPayBank::fieldChanged);
    connect(&controller_->model(), &ui::TableGridModel::cellEdited, this,
            [this](int, const QString& column) { fieldChanged(column); });
}

TFormPayBank::~TFormPayBank() = default;

void TFormPayBank::buildDetail(QWidget* page)
{
    auto* form = new QFormLayout(page);
    auto add = [&](const char* name, const QString& label, const QString& column, bool upper = false) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        form->addRow(label, e);
        ui::FieldBinder::Options o;
        o.upperCase = upper;
        controller_->binder().bind(e, column, o);
    };
    add("EditBankId", QStringLiteral("Bank"), QStringLiteral("BANK_ID"), true);
    add("EditBranch", QStringLiteral("Branch"), QStringLiteral("BANK_BRANCH"), true);
    add("EditBankName", QStringLiteral("Name"), QStringLiteral("BANK_NAME"));
    add("EditAddr1", QStringLiteral("Address"), QStringLiteral("BK_ADDR1"));
    add("EditAddr2", QString(), QStringLiteral("BK_ADDR2"));
    add("EditAddr3", QString(), QStringLiteral("BK_ADDR3"));
    add("EditAddr4", QString(), QStringLiteral("BK_ADDR4"));
    add("EditPostcode", QStringLiteral("Postcode"), QStringLiteral("BK_POSTCODE"));
    add("EditOfficer", QStringLiteral("Officer"), QStringLiteral("BK_OFFICER"));
    add("EditEmail", QStringLiteral("E-mail"), QStringLiteral("BK_EMAIL"));
    add("EditTel", QStringLiteral("Tel"), QStringLiteral("BK_TEL"));
    add("EditFax", QStringLiteral("Fax"), QStringLiteral("BK_FAX"));
    add("EditIbgCode", QStringLiteral("IBG Bank Code"), QStringLiteral("IBG_BANKCODE"));
}

bool TFormPayBank::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the detail page moves to the next field.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* w = qobject_cast<QWidget*>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && w && detail_->isAncestorOf(w)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPayBank::fieldChanged(const QString& column)
{
    // A reserved id typed on a new row is refused at once (in the grid or
    // on the detail page); the post refuses it again.
    if (column != QLatin1String("BANK_ID") || !controller_->isInserting()) return;
    ui::runAction(prompt_, [&] {
        CheckNewBankId(db_, table_->text(QStringLiteral("BANK_ID")));
    });
}

void TFormPayBank::sortChanged(int index)
{
    if (controller_->isEditing() && !controller_->post()) return;
    ui::runAction(prompt_, [&] {
        controller_->model().setIndex(sortBy_->itemData(index).toString());
    });
    controller_->reload();
}

void TFormPayBank::searchTyped(const QString& text)
{
    const bool byCode = sortBy_->currentData().toString() == QLatin1String("BANK_ID");
    controller_->findNearest({db::Value(byCode ? text.toUpper() : text)});
}

void TFormPayBank::prepareAddBankCode(const QString& bankId, const QString& branch)
{
    pages_->setTabVisible(pages_->indexOf(browse_), false);
    pages_->setCurrentWidget(detail_);
    if (!controller_->append()) return;
    table_->setValue(QStringLiteral("BANK_ID"), bankId.toUpper());
    table_->setValue(QStringLiteral("BANK_BRANCH"), branch.toUpper());
    controller_->binder().load();
    controller_->model().rowChanged(controller_->currentRow());
    saved_ = false;
}

bool TFormPayBank::AddBankCode(QString& bankId, QString& branch)
{
    prepareAddBankCode(bankId, branch);
    exec();
    if (!saved_) return false;
    bankId = table_->text(QStringLiteral("BANK_ID"));
    branch = table_->text(QStringLiteral("BANK_BRANCH"));
    return true;
}

void TFormPayBank::done(int r)
{
    // Closing with a row in edit asks whether to keep it; a refused save
    // keeps the form open.
    if (controller_->isEditing()) {
        const ui::Button b = prompt_.ask(QStringLiteral("Data Changed , Save?"), {ui::Button::Yes, ui::Button::No},
                                         ui::Button::Yes, ui::Icon::Information);
        if (b == ui::Button::Yes) {
            if (!controller_->post()) return;
        } else {
            controller_->cancel();
        }
    }
    QDialog::done(r);
}

ui::RecordRights BankCodeRights(const common::Session& session)
{
    ui::RecordRights r;
    r.write = session.ViewOnly != QLatin1String("T") &&
              common::CheckMenuAccess(session.database(), session.userContext(), false, QStringLiteral("Bank Codes"), QStringLiteral("BankCodes1"), QStringLiteral("W"));
    r.remove = common::CheckMenuAccess(session.database(), session.userContext(), false, QStringLiteral("Bank Codes"), QStringLiteral("BankCodes1"), QStringLiteral("D"));
    return r;
}

void ShowBankCodes(common::Session& session, ui::Prompt& prompt, QWidget* parent)
{
    common::AppendAuditDet(session.auditTables().TableAuditHD, session.userContext(), session.periodContext(), QStringLiteral("Bank Log in"), QString());
    EmployeeBankUsage usage(session.database());
    TFormPayBank form(session.database(), prompt, usage, &session, BankCodeRights(session), parent);
    form.exec();
}

} // namespace velto::setup
