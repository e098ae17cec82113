#include "employee/forms/TFormApproval.h"

#include "common/session/session.h"
#include "employee/query/forms/TFormACQuery.h"
#include "employee/query/forms/query_session.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::employee {

namespace {
enum ApprovalColumn { ColSup, ColName, ColLevel, ColStandIn, ColModule, ColFlow, ColCategory };

QString approvalCell(const QTableWidget* grid, int r, int c)
{
    const QTableWidgetItem* item = grid->item(r, c);
    return item ? item->text().trimmed() : QString();
}
} // namespace

TFormApproval::TFormApproval(common::Session& session, db::Database& supervisors, ui::Prompt& prompt, const QString& empNo,
                             const QString& module, const QString& flow, QWidget* parent)
    : QDialog(parent)
    , service_(session.database(), session.auditTablesSource(), session.userContext(), session.periodContext(),
               supervisors)
    , prompt_(prompt)
    , empNo_(empNo)
    , module_(module)
    , flow_(flow)
    , session_(session)
    , supervisors_(supervisors)
{
    setWindowTitle(QStringLiteral("Approval Flow Dialog"));
    Grid = new QTableWidget(0, 7, this);
    Grid->setHorizontalHeaderLabels({QStringLiteral("SUP_NO"), QStringLiteral("NAME"), QStringLiteral("LEVEL"),
                                     QStringLiteral("STANDIN_LEVEL"), QStringLiteral("MODULE"), QStringLiteral("FLOW"),
                                     QStringLiteral("CATEGORY")});
    Grid->horizontalHeader()->setStretchLastSection(true);
    auto* add = new QPushButton(QStringLiteral("&New"), this);
    GlobalButton = new QPushButton(QStringLiteral("Global Update"), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(GlobalButton);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Employee# ") + empNo, this));
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);

    ui::runAction(prompt_, [&] {
        for (const auto& [no, name] : service_.supervisorList())
            names_.insert(no.trimmed(), name);
        const QList<ApprovalRow> rows = service_.approvalRows(empNo_, module_);
        Grid->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            showRow(r, rows[r]);
    });
    // A chosen module takes its own flow.
    connect(Grid, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (c == ColModule && Grid->item(r, ColFlow))
            Grid->item(r, ColFlow)->setText(approvalCell(Grid, r, ColModule).toLower());
        if (c == ColSup && Grid->item(r, ColName))
            Grid->item(r, ColName)->setText(names_.value(approvalCell(Grid, r, ColSup).toUpper()));
    });
    connect(add, &QPushButton::clicked, this, [this] { addRow(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(GlobalButton, &QPushButton::clicked, this, [this] {
        TFormGlobalApprovalFlow global(session_, supervisors_, prompt_, gridRows(), this);
        global.exec();
    });
}

void TFormApproval::showRow(int r, const ApprovalRow& row)
{
    const QStringList values{row.supNo, names_.value(row.supNo), QString::number(row.level),
                             row.standInLevel > 0 ? QString::number(row.standInLevel) : QString(), row.module, row.flow,
                             row.category};
    for (int c = 0; c < values.size(); ++c) {
        auto* item = new QTableWidgetItem(values[c]);
        if (c == ColName)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        Grid->setItem(r, c, item);
    }
}

void TFormApproval::addRow()
{
    ApprovalRow row;
    row.level = ApprovalFlows::nextLevel(gridRows());
    row.module = module_;
    row.flow = flow_;
    const int r = Grid->rowCount();
    Grid->insertRow(r);
    showRow(r, row);
    Grid->setCurrentCell(r, ColSup);
}

bool TFormApproval::deleteCurrentRow()
{
    const int r = Grid->currentRow();
    if (r < 0)
        return false;
    if (prompt_.ask(QStringLiteral("Delete record?"), {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning)
        != ui::Button::Yes)
        return false;
    Grid->removeRow(r);
    return true;
}

QList<ApprovalRow> TFormApproval::gridRows() const
{
    QList<ApprovalRow> rows;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        ApprovalRow row;
        row.supNo = approvalCell(Grid, r, ColSup).toUpper();
        row.level = approvalCell(Grid, r, ColLevel).toInt();
        row.standInLevel = approvalCell(Grid, r, ColStandIn).toInt();
        row.module = approvalCell(Grid, r, ColModule);
        row.flow = approvalCell(Grid, r, ColFlow);
        row.category = approvalCell(Grid, r, ColCategory).toUpper();
        rows.append(row);
    }
    return rows;
}

bool TFormApproval::store()
{
    return ui::runActionAnswer(prompt_, [&] {
        service_.saveApprovalRows(empNo_, module_, gridRows());
        return true;
    });
}

void TFormApproval::done(int r)
{
    if (!store())
        return;
    QDialog::done(r);
}

void TFormApproval::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4) {
        deleteCurrentRow();
        return;
    }
    QDialog::keyPressEvent(event);
}

TFormGlobalApprovalFlow::TFormGlobalApprovalFlow(common::Session& session, db::Database& supervisors, ui::Prompt& prompt,
                                                 QList<ApprovalRow> rows, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , service_(session.database(), session.auditTablesSource(), session.userContext(), session.periodContext(),
               supervisors)
    , prompt_(prompt)
    , rows_(std::move(rows))
{
    setWindowTitle(QStringLiteral("Global Approval Flow Update"));
    auto* flow = new QTableWidget(int(rows_.size()), 3, this);
    flow->setHorizontalHeaderLabels({QStringLiteral("SUP_NO"), QStringLiteral("LEVEL"), QStringLiteral("STANDIN_LEVEL")});
    for (int r = 0; r < rows_.size(); ++r) {
        flow->setItem(r, 0, new QTableWidgetItem(rows_[r].supNo));
        flow->setItem(r, 1, new QTableWidgetItem(QString::number(rows_[r].level)));
        flow->setItem(r, 2, new QTableWidgetItem(rows_[r].standInLevel > 0 ? QString::number(rows_[r].standInLevel) : QString()));
    }
    flow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Employees = new QTableWidget(0, 2, this);
    Employees->setHorizontalHeaderLabels({QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME")});
    Employees->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Log = new QPlainTextEdit(this);
    Log->setReadOnly(true);
    SelectButton = new QPushButton(QStringLiteral("1-> Select Query"), this);
    ConfirmButton = new QPushButton(QStringLiteral("2-> Confirm Query"), this);
    ProcessButton = new QPushButton(QStringLiteral("3-> Process Query"), this);
    ConfirmButton->setEnabled(false);
    ProcessButton->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SelectButton, ConfirmButton, ProcessButton})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Supervisor in Approval Flow"), this));
    layout->addWidget(flow);
    layout->addWidget(new QLabel(QStringLiteral("Selected Employee listing"), this));
    layout->addWidget(Employees);
    layout->addWidget(new QLabel(QStringLiteral("Updated Emloyee"), this));
    layout->addWidget(Log);
    layout->addLayout(buttons);
    connect(SelectButton, &QPushButton::clicked, this, [this] { selectQuery(); });
    connect(ConfirmButton, &QPushButton::clicked, this, [this] { confirmQuery(); });
    connect(ProcessButton, &QPushButton::clicked, this, [this] { processQuery(); });
}

bool TFormGlobalApprovalFlow::selectQuery()
{
    return ui::runActionAnswer(prompt_, [&] {
        // The employees come from an ad-hoc pick, which becomes the
        // session's query as well.
        TFormACQuery pick(session_.database(),
                          AdhocListContext{session_.UserId, session_.PeriodYear, session_.QueryProfileFilter}, prompt_,
                          QStringLiteral("CFG"), this);
        pick.exec();
        if (pick.pick().isEmpty())
            return false;
        ApplyAdhocSelection(session_, pick.pick(), true);
        const auto employees = service_.queryEmployees(session_.filterContext());
        listed_.clear();
        Employees->setRowCount(int(employees.size()));
        for (int r = 0; r < employees.size(); ++r) {
            listed_ << employees[r].first;
            Employees->setItem(r, 0, new QTableWidgetItem(employees[r].first));
            Employees->setItem(r, 1, new QTableWidgetItem(employees[r].second));
        }
        ConfirmButton->setEnabled(!listed_.isEmpty());
        ProcessButton->setEnabled(false);
        return !listed_.isEmpty();
    });
}

bool TFormGlobalApprovalFlow::confirmQuery()
{
    if (!prompt_.confirm(QStringLiteral("Total %1 records will be processed.").arg(listed_.size())
                         + QStringLiteral(" Do you want to perform the Global Approval Update?")))
        return false;
    ProcessButton->setEnabled(true);
    return true;
}

bool TFormGlobalApprovalFlow::processQuery()
{
    Log->clear();
    return ui::runActionAnswer(prompt_, [&] {
        for (const QString& line : service_.copyApprovalFlow(rows_, listed_))
            Log->appendPlainText(line);
        ProcessButton->setEnabled(false);
        ConfirmButton->setEnabled(true);
        return true;
    });
}

} // namespace velto::employee
