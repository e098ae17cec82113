#include "shell/TFormSysInfo.h"

#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velto::shell {

namespace {

QTableWidget* makeGrid(QWidget* parent, const char* name, const QList<std::pair<const char*, int>>& columns)
{
    auto* grid = new QTableWidget(0, int(columns.size()), parent);
    grid->setObjectName(QLatin1String(name));
    QStringList labels;
    for (const auto& c : columns)
        labels << QLatin1String(c.first);
    grid->setHorizontalHeaderLabels(labels);
    const int w = grid->fontMetrics().averageCharWidth();
    for (int i = 0; i < columns.size(); ++i)
        grid->setColumnWidth(i, std::min(columns[i].second, 40) * w);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    return grid;
}

} // namespace

TFormSysInfo::TFormSysInfo(const QString& programFile, db::Database* company, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), programFile_(programFile), company_(company), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormSysInfo"));
    setWindowTitle(QStringLiteral("System Information"));
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));

    auto* filePage = new QWidget(pages_);
    auto* fileLayout = new QVBoxLayout(filePage);
    files_ = new QTreeWidget(filePage);
    files_->setObjectName(QStringLiteral("ListFiles"));
    files_->setRootIsDecorated(false);
    files_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Time"),
                             QStringLiteral("Size"), QStringLiteral("Path"), QStringLiteral("Type"),
                             QStringLiteral("Update")});
    fileLayout->addWidget(files_);
    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Print"), filePage);
    print->setObjectName(QStringLiteral("BtnPrint"));
    auto* refresh = new QPushButton(QStringLiteral("&Refresh"), filePage);
    refresh->setObjectName(QStringLiteral("BtnRefresh"));
    auto* close = new QPushButton(QStringLiteral("&Close"), filePage);
    close->setObjectName(QStringLiteral("BtnClose"));
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(refresh);
    buttons->addWidget(close);
    fileLayout->addLayout(buttons);
    pages_->addTab(filePage, QStringLiteral("System Information"));

    auto* serverPage = new QWidget(pages_);
    auto* serverLayout = new QVBoxLayout(serverPage);
    tables_ = makeGrid(serverPage, "GridTables", {{"TableName", 106}, {"LockType", 14}, {"LockTypeValue", 12}});
    users_ = makeGrid(serverPage, "GridUsers",
                      {{"OSUserLoginName", 15}, {"TSAddress", 30}, {"UserName", 20}, {"Address", 30},
                       {"DictionaryUser", 20}, {"ApplicationID", 70}, {"ConnNumber", 10}});
    serverLayout->addWidget(tables_);
    serverLayout->addWidget(users_);
    pages_->addTab(serverPage, QStringLiteral("Advantage Server Information"));

    layout->addWidget(pages_);
    auto* status = new QStatusBar(this);
    layout->addWidget(status);
    resize(760, 420);

    connect(refresh, &QPushButton::clicked, this, &TFormSysInfo::refreshFiles);
    connect(print, &QPushButton::clicked, this, [this] { ui::runAction(prompt_, [this] { this->print(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(tables_, &QTableWidget::currentCellChanged, this, [this] { ui::runAction(prompt_, [this] { loadUsers(); }); });
}

void TFormSysInfo::refreshFiles()
{
    ui::runAction(prompt_, [this] { listFiles(); });
}

void TFormSysInfo::listFiles()
{
    files_->clear();
    const QList<SystemFile> list = SystemFileList(programFile_);
    for (const SystemFile& f : list) {
        auto* item = new QTreeWidgetItem(files_);
        item->setText(0, f.name.toUpper());
        item->setText(1, f.modified.date().toString(QStringLiteral("dd-MM-yyyy")));
        item->setText(2, f.modified.time().toString(QStringLiteral("hh:mm:ss")));
        item->setText(3, QString::number(f.size));
        item->setText(4, f.folder.toUpper());
        item->setText(5, f.type.toUpper());
        for (int c : {1, 2, 3, 5})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    printable_ = SystemInfoText(list);
}

void TFormSysInfo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    refreshFiles();
    pages_->setCurrentIndex(0);
    if (!company_ || company_->engine() != db::Engine::PostgreSQL)
        return;
    pages_->setCurrentIndex(1);
    ui::runAction(prompt_, [this] { listOpenTables(); });
}

void TFormSysInfo::listOpenTables()
{
    tables_->setRowCount(0);
    const QList<OpenTable> open = ServerOpenTables(*company_);
    tables_->setRowCount(int(open.size()));
    for (int r = 0; r < open.size(); ++r) {
        tables_->setItem(r, 0, new QTableWidgetItem(open[r].tableName));
        tables_->setItem(r, 1, new QTableWidgetItem(open[r].lockType));
        tables_->setItem(r, 2, new QTableWidgetItem(open[r].lockTypeValue));
    }
    if (!open.isEmpty())
        tables_->setCurrentCell(0, 0);
}

void TFormSysInfo::loadUsers()
{
    users_->setRowCount(0);
    const int row = tables_->currentRow();
    if (!company_ || row < 0 || !tables_->item(row, 0))
        return;
    const QList<TableUser> users = ServerTableUsers(*company_, tables_->item(row, 0)->text());
    users_->setRowCount(int(users.size()));
    for (int r = 0; r < users.size(); ++r) {
        const TableUser& u = users[r];
        const QString values[] = {u.osUserLoginName, u.tsAddress, u.userName, u.address,
                                  u.dictionaryUser, u.applicationId, u.connNumber};
        for (int c = 0; c < 7; ++c)
            users_->setItem(r, c, new QTableWidgetItem(values[c]));
    }
}

void TFormSysInfo::print()
{
    QPrinter printer;
    printer.setDocName(QStringLiteral("System Information"));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument doc;
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(12);
    doc.setDefaultFont(font);
    doc.setPlainText(printable_);
    doc.print(&printer);
}

} // namespace velto::shell
