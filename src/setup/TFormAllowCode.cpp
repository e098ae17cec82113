/*
 * Runs a modal grid over one year's allowance and deduction codes and saves one company-wide
 * setting beside it. The constructor opens ALLOWNCE, narrows it to the year and hands table, rules
 * and columns to a record controller, through which the grid, the navigator and the search box
 * then work. User rights and the period lock become read-only columns and key settings before the
 * first reload. Closing goes through done(), where pending work is saved or dropped. The two Show
 * functions work out the rights, run the form and do their follow-up once it is gone.
 */
#include "setup/TFormAllowCode.h"

#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/lookup.h"
#include "platform/ui/data/record_navigator.h"
#include "platform/ui/prompt.h"
#include "setup/company_parameters.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::setup {

namespace {

// The GL account cell: a drop-down of the general-ledger accounts (code and
// description) that still takes a code typed by hand.
class GlAccountDelegate : public QStyledItemDelegate {
public:
    // The account list is held by value, so editors open from memory; an account added later is
    // not offered until the form is built anew.
    GlAccountDelegate(QObject* parent, int column, QList<ui::LookupItem> accounts)
        : QStyledItemDelegate(parent), col_(column), accounts_(std::move(accounts))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& index) const override
    {
        if (index.column() != col_) return QStyledItemDelegate::createEditor(parent, o, index);
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("ComboGlAccount"));
        box->setEditable(true);
        // NoInsert keeps a typed code from becoming a list entry on Enter; it still reaches the
        // model through setModelData.
        box->setInsertPolicy(QComboBox::NoInsert);
        // The shown text joins code and description, while the item data is the bare code; loading
        // searches by the data, storing by the text.
        for (const ui::LookupItem& a : accounts_) box->addItem(a.code + QStringLiteral("  ") + a.description, a.code);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = qobject_cast<QComboBox*>(editor);
        if (!box) return QStyledItemDelegate::setEditorData(editor, index);
        const QString code = index.data(Qt::EditRole).toString();
        // A stored code that is not listed, or any code when the list is empty, goes into the edit
        // line as it is, so opening the cell does not lose it.
        const int i = box->findData(code);
        if (i >= 0)
            box->setCurrentIndex(i);
        else
            box->setEditText(code);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = qobject_cast<QComboBox*>(editor);
        if (!box) return QStyledItemDelegate::setModelData(editor, model, index);
        // The text decides, not the current index, since typing over a chosen item can leave the
        // index where it was. With an item "4000  Salaries", that full text gives 4000; a typed "
        // 4999 " matches no item and is stored as 4999.
        const int i = box->findText(box->currentText());
        model->setData(index, i >= 0 ? box->itemData(i).toString() : box->currentText().trimmed(), Qt::EditRole);
    }

private:
    int col_;
    QList<ui::LookupItem> accounts_;
};

} // namespace

QList<ui::LookupItem> GlAccounts(db::Database& db)
{
    // The accounts belong to the general-ledger module; a company without
    // it has no table and the cell stays a plain entry.
    if (!db.tableExists(QStringLiteral("GLCODE"))) return {};
    ui::LookupSource source(db, {QStringLiteral("GLCODE"), QStringLiteral("GLCODE"), QStringLiteral("DESC"), {}});
    return source.matching(QString(), 5000);
}

// The fixed columns come first. Those that a database may lack are appended after a check of
// ALLOWNCE, so the grid does not name a field the table has not got.
QList<ui::GridColumn> AllowanceColumns(db::Database& db)
{
    auto col = [](const char* f, const char* t, int w) { return ui::GridColumn(QLatin1String(f), QLatin1String(t), w); };
    auto flag = [&](const char* f, const char* t) {
        ui::GridColumn c = col(f, t, 4);
        c.kind = ui::CellKind::Flag;
        return c;
    };
    QList<ui::GridColumn> cols{col("ALLOW_CODE", "Code", 8), col("DESC", "Description", 30), col("IS_FUND", "CPF?", 4),
                               col("IS_TAX", "Tax", 4), flag("IS_VOL", "SDF?"), flag("IS_SICK_LV", "Community~Fund?"),
                               col("BFIELD", "Benefit ~InKind", 20), flag("IS_OT", "OT"), flag("IS_NSP", "NSP"),
                               flag("IS_GRP", "GRP?"), flag("IS_NPL", "NPL"), col("IS_GROSS_RATEPAY", "GRP Formula", 6),
                               col("IS_GROSS", "Grosswage", 4), flag("IS_PCB", "MSO"), flag("IS_PRORATE", "Union?"),
                               col("GLCODE", "GL Account#", 12), flag("IS_RECURRING", "GL items ~(Credit)"),
                               col("GL_IDENTIFIER", "GL Default ~Identfier", 4), col("GROUPCODE", "Payslip~Group Code", 8),
                               col("RPTCODE", "Custom Report ~Group Code", 8), col("BACK_ALLOW", "BackPay~Allowance", 8)};
    // These positions count from 0 in the list above: 2 is IS_FUND, 11 is IS_GROSS_RATEPAY and 12
    // is IS_GROSS. A column inserted before them would put the pick lists on the wrong fields
    // unless the numbers move too. The optional columns are appended later and do not disturb
    // them.
    cols[0].upperCase = true;
    cols[2].pickList = {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("A")};
    cols[11].pickList = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("4"),
                         QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("6"), QString(),
                         QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    cols[12].pickList = {QStringLiteral("A"), QStringLiteral("D"), QString()};
    for (const auto& [f, t] : {std::pair{"DEDUCTION_CODE", "Pay Deduction~Code"}, std::pair{"RETRO_DEDUCTION_CODE", "RetroPay Deduction~Code"},
                               std::pair{"RETRO_REFUND_CODE", "RetroPay Refund~Code"}})
        if (db.columnExists(QStringLiteral("ALLOWNCE"), QLatin1String(f))) cols << col(f, t, 8);
    cols << col("IS_ABSENT", "Non-Payroll~item", 4) << flag("IS_ANL", "Custom");
    if (db.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("IS_ACTIVE"))) cols << flag("IS_ACTIVE", "Active");
    if (db.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("IS_AVE_SHIFT"))) cols << flag("IS_AVE_SHIFT", "Average~Shift");
    if (db.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("ALLOWANCE_TYPE"))) {
        cols << col("ALLOWANCE_TYPE", "Allowance~Type", 4);
        cols.last().pickList = {QString(), QStringLiteral("O"), QStringLiteral("A")};
    }
    if (db.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("OT_FACTOR"))) cols << col("OT_FACTOR", "OT~Factor", 6);
    return cols;
}

TFormAllowCode::TFormAllowCode(common::Session& session, ui::Prompt& prompt, AllowanceUsage& usage, const ui::RecordRights& rights,
                               bool periodLocked, const QString& presetCode, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt)
{
    db::Database& db = session.database();
    setObjectName(QStringLiteral("FormAllowCode"));
    setWindowTitle(QStringLiteral("Allowance / Deduction Code Maintenance"));
    const AllowanceContext ctx = ReadAllowanceContext(db, session.PeriodYear, session.customer);
    // An undefined year is only reported; the form is still built and opens on that year.
    if (!CompanyYearDefined(db, ctx.year))
        prompt_.error(QStringLiteral("Company Setup undefined !"));

    // Table and rules are made before the controller that works on them. The members are destroyed
    // in reverse order of declaration, so the controller goes first.
    table_ = std::make_unique<db::Table>(db, QStringLiteral("ALLOWNCE"));
    table_->setIndex(QStringLiteral("YEAR"));
    table_->open();
    rules_ = std::make_unique<AllowanceRules>(db, ctx, usage, prompt_, session_.userContext());
    QList<ui::GridColumn> cols = AllowanceColumns(db);
    if (periodLocked) {
        // The lock works by field name, not by position. Columns not named here, such as GLCODE,
        // stay open to users with the write right even in a locked period.
        static const QStringList locked{"ALLOW_CODE", "DESC", "IS_FUND", "IS_TAX", "IS_OT", "IS_NSP", "IS_SHIFT",
                                        "IS_NPL", "IS_GRP", "IS_PCB", "IS_GROSS_RATEPAY", "GROUPCODE"};
        for (ui::GridColumn& c : cols)
            if (locked.contains(c.field)) c.readOnly = true;
    }
    controller_ = std::make_unique<ui::RecordController>(db, *table_, prompt_, cols);
    controller_->setRules(rules_.get());
    controller_->model().setRange({ctx.year}, {ctx.year});

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Search Code :"), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("EditSearch"));
    label->setBuddy(search_);
    gross_ = new QComboBox(this);
    gross_->setObjectName(QStringLiteral("ComboGrossWage"));
    gross_->addItem(QStringLiteral("STD"), QString());
    gross_->addItem(QStringLiteral("Tax Grosswage"), QStringLiteral("1"));
    gross_->addItem(QStringLiteral("Gross Wage"), QStringLiteral("G"));
    // The value read is kept so that done() can tell whether the user changed it. findData gives
    // -1 for a setting that is not in the list, and qMax turns that into index 0, STD.
    grossLoaded_ = ctx.grossSetting;
    gross_->setCurrentIndex(qMax(0, gross_->findData(grossLoaded_)));
    gross_->setEnabled(rights.write);
    top->addWidget(label);
    top->addWidget(search_, 1);
    top->addWidget(new QLabel(QStringLiteral("GrossWage"), this));
    top->addWidget(gross_);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    auto* nav = new ui::RecordNavigator(this);
    nav->setDeleteQuestion(QStringLiteral("Are you sure to delete record ?"));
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
    // Adding needs both the write right and an open period. The same flag governs the grid keys
    // here and the preset code at the end.
    const bool adds = rights.write && !periodLocked;
    if (adds) {
        keys.f4Question = QStringLiteral("Are you sure to delete record ?");
        keys.rightClickQuestion = QStringLiteral("Are you sure to delete record ?");
    }
    keys.insertAdds = adds;
    keys.doubleClickAdds = adds;
    controller_->attachGrid(grid_, keys);
    controller_->attachNavigator(nav);
    const int glColumn = controller_->model().columnOf(QStringLiteral("GLCODE"));
    // A view does not take ownership of a column delegate, so the grid is made its parent and
    // deletes it.
    if (glColumn >= 0) grid_->setItemDelegateForColumn(glColumn, new GlAccountDelegate(grid_, glColumn, GlAccounts(db)));
    ui::RecordRights r = rights;
    // The lock takes away deletion but leaves the write right, so the unlocked columns can still
    // be edited.
    if (periodLocked) r.remove = false;
    controller_->setRights(r);
    controller_->reload();

    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The year is copied into the handler because ctx ends with the constructor. The search key is
    // the year, then the code in upper case: typing "ab" seeks (year, "AB").
    connect(search_, &QLineEdit::textEdited, this, [this, year = ctx.year](const QString& t) {
        controller_->findNearest({db::Value(year), db::Value(t.toUpper())});
    });

    // The preset code needs a new row, so it is dropped when adding is not allowed or the append
    // is refused.
    if (!presetCode.isEmpty() && adds && controller_->append()) {
        table_->setValue(QStringLiteral("ALLOW_CODE"), presetCode.toUpper());
        // The value went straight into the table, so the model has to be told that the row
        // changed.
        controller_->model().rowChanged(controller_->currentRow());
    }
}

TFormAllowCode::~TFormAllowCode() = default;

// Close button, Escape and the window's own close all arrive here through QDialog. One question
// covers both the open row and the GrossWage setting.
void TFormAllowCode::done(int r)
{
    const QString gross = gross_->currentData().toString();
    const bool grossChanged = gross != grossLoaded_;
    if (controller_->isEditing() || grossChanged) {
        const ui::Button b = prompt_.ask(QStringLiteral("Code Table Changed, Save ?"), {ui::Button::Yes, ui::Button::No},
                                         ui::Button::Yes, ui::Icon::Information);
        if (b == ui::Button::Yes) {
            // A row that cannot be posted is cancelled, so the dialog closes in either case and
            // the setting below is still handled.
            if (controller_->isEditing() && !controller_->post()) controller_->cancel();
            if (grossChanged) {
                ui::runAction(prompt_, [&] {
                    SetCompanyGrossSetting(session_.database(), session_.userContext(), session_.PeriodYear, gross);
                });
            }
        } else {
            controller_->cancel();
        }
    }
    QDialog::done(r);
}

// A view-only session is refused before the menu right is looked up. Deletion follows the write
// right; the form narrows it further for a locked period.
ui::RecordRights AllowanceCodeRights(const common::Session& session)
{
    ui::RecordRights r;
    r.write = session.ViewOnly != QLatin1String("T")
              && common::CheckMenuAccess(session.database(), session.userContext(), false, QStringLiteral("Allowance"), QStringLiteral("AllowanceDeductionTable1"), QStringLiteral("W"));
    r.remove = r.write;
    return r;
}

void ShowAllowanceCodes(common::Session& session, ui::Prompt& prompt, QWidget* parent, bool periodLocked)
{
    // The form's rules use this object, so it is declared outside the block and outlives the form.
    // The block ends the form before the audit row is written.
    PayDetailUsage usage(session.database());
    {
        TFormAllowCode form(session, prompt, usage, AllowanceCodeRights(session), periodLocked, QString(), parent);
        form.exec();
    }
    common::AppendAuditDet(session.auditTables().TableAuditHD, session.userContext(), session.periodContext(), QStringLiteral("Allowance/Deduction Log in"), QString());
}

bool ShowAllowanceCodeSetup(common::Session& session, ui::Prompt& prompt, const QString& code, QWidget* parent)
{
    PayDetailUsage usage(session.database());
    {
        TFormAllowCode form(session, prompt, usage, AllowanceCodeRights(session), false, code, parent);
        form.exec();
    }
    // The answer comes from the table, not from how the dialog was closed: a cancelled entry gives
    // false, and a code that was already there gives true.
    return AllowanceCodeExists(session.database(), session.PeriodYear, code);
}

} // namespace velto::setup
