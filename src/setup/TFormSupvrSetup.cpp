/*
 * Edits the shared SUPVRTBL list in a grid whose supervisor cell is a drop-down of employees. The
 * candidates are read from the current company until another is selected, whose connection is then
 * held in chosen_. The delegate builds its drop-down from employees_ and hands the choice to
 * pickEmployee, which starts the edit through the grid model and lets PickSupervisor complete the
 * row. Candidates thus come from a company's database, while the rows are written to the shared
 * one.
 */
#include "setup/TFormSupvrSetup.h"

#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/record_navigator.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::setup {

namespace {

// The supervisor cell: a drop-down of the employee list by name.
class EmployeeDelegate : public QStyledItemDelegate {
public:
    // The form is the parent because a view does not take ownership of its delegate. It also
    // ensures that form_ is not used after the form is gone.
    EmployeeDelegate(TFormSupvrSetup& form, int empColumn) : QStyledItemDelegate(&form), form_(form), col_(empColumn) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& index) const override
    {
        if (index.column() != col_) return QStyledItemDelegate::createEditor(parent, o, index);
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("ComboEmployee"));
        // A name "Abc" with number "17" shows as "ABC  (17)" and carries "17" as its data. The
        // other two methods search and pass on that data, not the text. The list is read when the
        // editor opens, so a later reload does not alter an open drop-down.
        for (const SupervisorCandidate& e : form_.employees())
            box->addItem(e.name.toUpper() + QStringLiteral("  (") + e.empNo + QLatin1Char(')'), e.empNo);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = qobject_cast<QComboBox*>(editor);
        if (!box) return QStyledItemDelegate::setEditorData(editor, index);
        // A number that is not among the listed employees, for instance one from another company,
        // gives -1 and leaves the box without a selection.
        box->setCurrentIndex(box->findData(index.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = qobject_cast<QComboBox*>(editor);
        if (!box) return QStyledItemDelegate::setModelData(editor, model, index);
        // Without a selection nothing is written, so opening and leaving the cell keeps a
        // supervisor who is not in the current list. The model is not set directly because the
        // name has to change together with the number.
        if (box->currentIndex() >= 0) form_.pickEmployee(index.row(), box->currentData().toString());
    }

private:
    TFormSupvrSetup& form_;
    int col_;
};

} // namespace

TFormSupvrSetup::TFormSupvrSetup(db::Database& shared, db::Database& current, CompanyDirectory& companies,
                                 ui::Prompt& prompt, const ui::RecordRights& rights, QWidget* parent)
    : QDialog(parent), current_(current), companies_(companies), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormSupvrSetup"));
    setWindowTitle(QStringLiteral("Supervisor Setup Table"));
    table_ = std::make_unique<db::Table>(shared, QStringLiteral("SUPVRTBL"));
    table_->setIndex(QStringLiteral("EMP_NAME"));
    table_->open();
    QList<ui::GridColumn> cols{ui::GridColumn(QStringLiteral("EMP_NO"), QStringLiteral("Supervisor"), 12),
                               ui::GridColumn(QStringLiteral("EMP_NAME"), QStringLiteral("Name"), 48)};
    cols[1].readOnly = true;   // comes with the picked employee
    controller_ = std::make_unique<ui::RecordController>(shared, *table_, prompt_, cols);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Select Company"), this));
    company_ = new QComboBox(this);
    company_->setObjectName(QStringLiteral("ComboCompany"));
    for (const CompanyDirectory::Company& c : companies_.companies())
        company_->addItem(c.code + QStringLiteral(" - ") + c.name, c.code);
    // Adding items to an empty box selects the first one. That is undone here, because no company
    // has been opened yet and the list comes from current_.
    company_->setCurrentIndex(-1);
    top->addWidget(company_, 1);
    supervisorsOnly_ = new QCheckBox(QStringLiteral("Show Supervisor only ?"), this);
    supervisorsOnly_->setObjectName(QStringLiteral("CheckSupervisorOnly"));
    // Set before the signal is connected, so the employees are loaded once, by the last line of
    // the constructor.
    supervisorsOnly_->setChecked(true);
    top->addWidget(supervisorsOnly_);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Column 0 is EMP_NO in cols above, and pickEmployee writes to the same position. Moving the
    // column means changing all three places.
    grid_->setItemDelegate(new EmployeeDelegate(*this, 0));
    nav_ = new ui::RecordNavigator(this);
    nav_->setDeleteQuestion(QStringLiteral("Are you sure to delete this code ?"));

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(grid_, 1);
    lay->addWidget(nav_);

    ui::GridKeys keys;
    keys.f4Question = QStringLiteral("Are you sure to delete this code ?");
    controller_->attachGrid(grid_, keys);
    controller_->attachNavigator(nav_);
    controller_->setRights(rights);

    // activated fires for the user's choices only, so the setCurrentIndex call in selectCompany
    // does not lead back here.
    connect(company_, &QComboBox::activated, this, [this](int i) { selectCompany(company_->itemData(i).toString()); });
    connect(supervisorsOnly_, &QCheckBox::toggled, this, [this] { reloadEmployees(); });
    reloadEmployees();
}

TFormSupvrSetup::~TFormSupvrSetup()
{
    // Closes the table before the connections go.
    controller_.reset();
    table_.reset();
    chosen_.reset();
}

// The new connection and its list are both obtained before chosen_ is replaced. If either step
// throws, the former connection and employees stay in use.
void TFormSupvrSetup::selectCompany(const QString& code)
{
    ui::runAction(prompt_, [&] {
        std::unique_ptr<db::Database> conn = companies_.openCompany(code);
        employees_ = SupervisorCandidates(*conn, supervisorsOnly_->isChecked());
        chosen_ = std::move(conn);
        // Matters when the method is called from code rather than by the box. A code that is not
        // in the box gives -1 and clears the selection.
        const int i = company_->findData(code);
        if (i != company_->currentIndex()) company_->setCurrentIndex(i);
    });
}

void TFormSupvrSetup::reloadEmployees()
{
    ui::runAction(prompt_, [&] {
        // An empty chosen_ means that no company has been selected so far.
        employees_ = SupervisorCandidates(chosen_ ? *chosen_ : current_, supervisorsOnly_->isChecked());
    });
}

// The iterator points into employees_, so the list must not be reloaded before PickSupervisor has
// used it.
bool TFormSupvrSetup::pickEmployee(int row, const QString& empNo)
{
    auto it = std::find_if(employees_.cbegin(), employees_.cend(),
                           [&](const SupervisorCandidate& e) { return e.empNo == empNo; });
    if (it == employees_.cend()) return false;
    ui::TableGridModel& m = controller_->model();
    // The edit goes through the grid's cell so that the controller starts
    // it (rights, posting a pending row first) as for a typed value.
    if (!m.setData(m.index(row, 0), it->empNo, Qt::EditRole)) return false;
    if (!ui::runAction(prompt_, [&] {
        PickSupervisor(*table_, *it);
    }))
        return false;
    // PickSupervisor wrote to the table without going through the model, so the grid has to be
    // told to show the row again.
    m.rowChanged(row);
    return true;
}

// A single menu right decides both: whoever may write may also delete.
ui::RecordRights SupervisorSetupRights(const common::Session& session)
{
    ui::RecordRights r;
    r.write = common::CheckMenuAccess(session.database(), session.userContext(), false, QStringLiteral("Process payroll"), QStringLiteral("SupervisorSetup1"),
                                      QStringLiteral("W"));
    r.remove = r.write;
    return r;
}

// The form keeps references to the databases and the directory, so they must live until exec()
// returns.
void ShowSupervisorSetup(common::Session& session, db::Database& shared, CompanyDirectory& companies,
                         ui::Prompt& prompt, QWidget* parent)
{
    TFormSupvrSetup form(shared, session.database(), companies, prompt, SupervisorSetupRights(session), parent);
    form.exec();
}

} // namespace velto::setup
