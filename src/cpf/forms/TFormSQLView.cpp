#include "cpf/forms/TFormSQLView.h"
#include "cpf/forms/cpf_session_contexts.h"

#include "common/values/format.h"
#include "platform/db/query.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/query_grid_model.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::cpf {

namespace {

QPushButton* sqlViewButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TFormSQLView::TFormSQLView(db::Database& db, const common::Session& session, ui::Prompt& prompt,
                           const QString& exportPath, QWidget* parent)
    : QDialog(parent)
    , prompt_(prompt)
    , checks_(db, CpfCheckContextOf(session), prompt)
{
    setObjectName(QStringLiteral("FormSQLView"));
    setWindowTitle(QStringLiteral("FormSQLView"));
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    layout->addWidget(pages);

    auto* console = new QWidget(pages);
    auto* consoleLayout = new QVBoxLayout(console);
    MEMO1 = new QPlainTextEdit(console);
    MEMO1->setObjectName(QStringLiteral("MEMO1"));
    consoleLayout->addWidget(MEMO1);
    auto* consoleButtons = new QHBoxLayout;
    btnOpen = sqlViewButton(console, "btnOpen", "OPEN");
    btnUpdateSql = sqlViewButton(console, "btnUpdateSql", "UPDATE SQL");
    consoleButtons->addWidget(btnOpen);
    consoleButtons->addWidget(btnUpdateSql);
    consoleButtons->addStretch();
    consoleLayout->addLayout(consoleButtons);
    pages->addTab(console, QStringLiteral("SQL"));

    auto* grid = new QWidget(pages);
    auto* gridLayout = new QVBoxLayout(grid);
    wwDBGrid1 = new QTableView(grid);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    gridLayout->addWidget(wwDBGrid1);
    auto* exportRow = new QHBoxLayout;
    exportRow->addWidget(new QLabel(QStringLiteral("Excel Filename#"), grid));
    edt1 = new QLineEdit(exportPath, grid);
    edt1->setObjectName(QStringLiteral("edt1"));
    exportRow->addWidget(edt1, 1);
    btnExport = sqlViewButton(grid, "btnExport", "Export");
    exportRow->addWidget(btnExport);
    gridLayout->addLayout(exportRow);
    pages->addTab(grid, QStringLiteral("Result"));

    auto* checks = new QWidget(pages);
    auto* checksLayout = new QVBoxLayout(checks);
    btnCheckTables = sqlViewButton(checks, "btnCheckTables", "Check Tables");
    btnCheckYtdempl = sqlViewButton(checks, "btnCheckYtdempl", "Check  YTDEMPL");
    btnCheckOwAw = sqlViewButton(checks, "btnCheckOwAw", "Check  CPF OW && AW Distribution ");
    checksLayout->addWidget(btnCheckTables);
    checksLayout->addWidget(btnCheckYtdempl);
    checksLayout->addWidget(btnCheckOwAw);
    checksLayout->addStretch();
    pages->addTab(checks, QStringLiteral("Checks"));

    connect(btnOpen, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(btnUpdateSql, &QPushButton::clicked, this, [this] { UpdateSqlClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportClick(); });
    connect(btnCheckTables, &QPushButton::clicked, this, [this] { CheckTablesClick(); });
    connect(btnCheckYtdempl, &QPushButton::clicked, this, [this] { CheckYtdemplClick(); });
    connect(btnCheckOwAw, &QPushButton::clicked, this, [this] { CheckOwAwClick(); });
}

TFormSQLView::~TFormSQLView()
{
    // The grid reads the query: it goes first.
    wwDBGrid1->setModel(nullptr);
    model_.reset();
}

void TFormSQLView::OpenClick()
{
    ui::runAction(prompt_, [this] {
        std::unique_ptr<db::Query> q = checks_.openStatement(MEMO1->toPlainText());
        auto model = std::make_unique<ui::QueryGridModel>(*q);
        wwDBGrid1->setModel(model.get());
        model_ = std::move(model);
        query_ = std::move(q);
    });
}

void TFormSQLView::UpdateSqlClick()
{
    ui::runAction(prompt_, [this] { checks_.runStatement(MEMO1->toPlainText()); });
}

void TFormSQLView::ExportClick()
{
    ui::runAction(prompt_, [this] { checks_.exportStatement(MEMO1->toPlainText(), edt1->text().trimmed()); });
}

void TFormSQLView::CheckTablesClick()
{
    ui::runAction(prompt_, [this] { checks_.checkTables(); });
}

void TFormSQLView::CheckYtdemplClick()
{
    ui::runAction(prompt_, [this] { checks_.repairYtdempl(); });
}

void TFormSQLView::CheckOwAwClick()
{
    ui::runAction(prompt_, [this] {
        const QList<CpfConsistencyChecks::SplitDifference> rows = checks_.owAwDistribution();
        if (showLookup)
            showLookup(rows);
        else
            showLookupList(rows);
    });
}

void TFormSQLView::showLookupList(const QList<CpfConsistencyChecks::SplitDifference>& rows)
{
    QDialog lookup(this);
    lookup.setWindowTitle(QStringLiteral("Lookup"));
    auto* layout = new QVBoxLayout(&lookup);
    auto* table = new QTableWidget(int(rows.size()), 10, &lookup);
    table->setHorizontalHeaderLabels({QStringLiteral("EMPCODE"), QStringLiteral("PERIOD"), QStringLiteral("OWCPFEMPEE"),
                                      QStringLiteral("OWCPFEMPER"), QStringLiteral("AWCPFEMPEE"), QStringLiteral("AWCPFEMPER"),
                                      QStringLiteral("CPFEE"), QStringLiteral("CPFER"), QStringLiteral("EMPLOYEECPF"),
                                      QStringLiteral("EMPLOYERCPF")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const auto amount = [](Money m) { return common::formatMoney(QStringLiteral("0.00"), m); };
    for (int r = 0; r < rows.size(); ++r) {
        const CpfConsistencyChecks::SplitDifference& d = rows[r];
        const QStringList cells = {d.empCode, d.period, amount(d.owEmployee), amount(d.owEmployer), amount(d.awEmployee),
                                   amount(d.awEmployer), amount(d.owEmployee + d.awEmployee),
                                   amount(d.owEmployer + d.awEmployer), amount(d.employeeCpf), amount(d.employerCpf)};
        for (int c = 0; c < cells.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    layout->addWidget(table);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &lookup);
    connect(ok, &QDialogButtonBox::accepted, &lookup, &QDialog::accept);
    layout->addWidget(ok);
    lookup.resize(800, 400);
    lookup.exec();
}

} // namespace velto::cpf
