#include "shell/audit/forms/TFormAudit2.h"

#include "common/values/date_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"
#include "shell/audit/field_change_audit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::shell {

namespace {

QComboBox* picker(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->addItems(items);
    return c;
}

} // namespace

TFormAudit2::TFormAudit2(db::Database& db, const common::Session& session, ui::Prompt& prompt,
                         AuditTrailScreenOptions options, QWidget* parent)
    : QDialog(parent), db_(db), session_(session), prompt_(prompt), options_(std::move(options)),
      trail_(db, session.userContext(), session.periodContext(), session.filterContext(), prompt)
{
    setObjectName(QStringLiteral("FormAudit2"));
    setWindowTitle(QStringLiteral("Audit Trail Dialog"));
    setModal(true);
    if (!options_.today.isValid())
        options_.today = QDate::currentDate();
    showReport = [this](const report::Document& d) { report::preview(d, this); };
    askExportFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QStringLiteral("AUDIT.XLSX"), QStringLiteral("XLSX (*.XLSX);;XLS (*.XLS)"));
    };

    auto* top = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Parameters"), this);
    auto* form = new QFormLayout(group);
    dateFrom_ = new QDateEdit(group);
    dateFrom_->setObjectName(QStringLiteral("DateFrom"));
    dateTo_ = new QDateEdit(group);
    dateTo_->setObjectName(QStringLiteral("DateTo"));
    for (QDateEdit* d : {dateFrom_, dateTo_}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    const QStringList ids = AuditUserIds(db_);
    const QStringList emps = AuditEmployeeNos(db_);
    fromId_ = picker(group, "ComboFromID", ids);
    toId_ = picker(group, "ComboToID", ids);
    fromEmp_ = picker(group, "ComboFromEmp", emps);
    toEmp_ = picker(group, "ComboToEmp", emps);
    byEmployee_ = new QCheckBox(QStringLiteral("Audited by Employee#"), group);
    byEmployee_->setObjectName(QStringLiteral("ChkByEmployee"));
    excludeLogin_ = new QCheckBox(QStringLiteral("Exclude Login/Logout message?"), group);
    excludeLogin_->setObjectName(QStringLiteral("ChkExcludeLogin"));
    auto* apply = new QPushButton(QStringLiteral("Apply Selection"), group);
    apply->setObjectName(QStringLiteral("BtnApply"));
    form->addRow(QStringLiteral("From Date"), dateFrom_);
    form->addRow(QStringLiteral("To Date"), dateTo_);
    form->addRow(QStringLiteral("From ID"), fromId_);
    form->addRow(QStringLiteral("To ID "), toId_);
    form->addRow(QStringLiteral("From Employee#"), fromEmp_);
    form->addRow(QStringLiteral("To Employee#"), toEmp_);
    form->addRow(byEmployee_);
    form->addRow(excludeLogin_);
    form->addRow(apply);
    top->addWidget(group);

    grid_ = new QTableWidget(0, 7, this);
    grid_->setObjectName(QStringLiteral("GridAudit"));
    grid_->setHorizontalHeaderLabels({"USERID", "DATE", "TIME", "EMPCODE", "OPERATION", "PERIOD", "CYCLE"});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    top->addWidget(grid_);
    details_ = new QTableWidget(0, 3, this);
    details_->setObjectName(QStringLiteral("GridDetails"));
    details_->setHorizontalHeaderLabels({"FIELD", "OLD_VALUE", "NEW_VALUE"});
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(details_);

    auto* bottom = new QHBoxLayout;
    orderBy_ = new QComboBox(this);
    orderBy_->setObjectName(QStringLiteral("ComboOrderBy"));
    orderBy_->addItems({QStringLiteral("Userid,Datetime"), QStringLiteral("Datetime")});
    orderBy_->setCurrentIndex(1);
    exportXls_ = new QCheckBox(QStringLiteral("Export to XLS file?"), this);
    exportXls_->setObjectName(QStringLiteral("ChkExportXls"));
    orderBy_->setVisible(options_.auditSetting);
    exportXls_->setVisible(options_.auditSetting);
    clearAudit_ = new QPushButton(QStringLiteral("&Clear Audit"), this);
    clearAudit_->setObjectName(QStringLiteral("BtnClearAudit"));
    clearAudit_->setVisible(false);
    auto* previewButton = new QPushButton(QStringLiteral("&Preview"), this);
    previewButton->setObjectName(QStringLiteral("BtnPreview"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    for (QWidget* w : std::initializer_list<QWidget*>{orderBy_, exportXls_, clearAudit_, previewButton, close})
        bottom->addWidget(w);
    top->addLayout(bottom);

    connect(apply, &QPushButton::clicked, this, [this] { run([this] { applySelection(); }); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { run([this] { showDetails(); }); });
    connect(byEmployee_, &QCheckBox::toggled, this, [this] { run([this] { showDetails(); }); });
    connect(fromId_->lineEdit(), &QLineEdit::editingFinished, this, [this] { checkIdRange(); });
    connect(previewButton, &QPushButton::clicked, this, [this] {
        run([this] {
            const ActionAuditParams p = params();
            if (options_.auditSetting && exportXls_->isChecked()) {
                const QString file = askExportFile ? askExportFile() : QString();
                if (!file.isEmpty())
                    trail_.exportWorkbook(p, file);
                return;
            }
            if (showReport)
                showReport(report::layout(trail_.preview(p)));
        });
    });
    connect(clearAudit_, &QPushButton::clicked, this, [this] {
        run([this] {
            trail_.purge(params(), options_.guardMenuKey);
            applySelection();
        });
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Presets: every employee and user, this month to today.
    fromEmp_->setCurrentIndex(0);
    toEmp_->setCurrentIndex(toEmp_->count() - 1);
    fromId_->setCurrentIndex(0);
    toId_->setCurrentIndex(toId_->count() - 1);
    dateFrom_->setDate(QDate(options_.today.year(), options_.today.month(), 1));
    dateTo_->setDate(options_.today);
    run([this] { applySelection(); });
}

void TFormAudit2::run(const std::function<void()>& action)
{
    ui::runAction(prompt_, [&] {
        action();
    });
}

ActionAuditParams TFormAudit2::params() const
{
    ActionAuditParams p;
    p.from = dateFrom_->date();
    p.to = dateTo_->date();
    p.userFrom = fromId_->currentText().trimmed();
    p.userTo = toId_->currentText().trimmed();
    p.empFrom = fromEmp_->currentText().trimmed();
    p.empTo = toEmp_->currentText().trimmed();
    p.byEmployee = byEmployee_->isChecked();
    p.excludeLogin = excludeLogin_->isChecked();
    p.orderByDateTime = options_.auditSetting && orderBy_->currentIndex() == 1;
    return p;
}

void TFormAudit2::applySelection()
{
    lines_ = trail_.list(params());
    grid_->setRowCount(int(lines_.size()));
    for (int r = 0; r < lines_.size(); ++r) {
        const ActionLine& l = lines_[r];
        const QStringList cells{l.userId, l.date.toString(QStringLiteral("dd/MM/yyyy")), l.time.toString(QStringLiteral("HH:mm:ss")),
                                l.empCode, l.operation, l.period, l.cycle};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (!lines_.isEmpty())
        grid_->setCurrentCell(0, 0);
    showDetails();
}

void TFormAudit2::showDetails()
{
    const int r = grid_->currentRow();
    if (r < 0 || r >= lines_.size()) {
        details_->setRowCount(0);
        return;
    }
    const QList<ActionDetail> rows = trail_.details(lines_[r], byEmployee_->isChecked());
    details_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        details_->setItem(i, 0, new QTableWidgetItem(rows[i].field));
        details_->setItem(i, 1, new QTableWidgetItem(rows[i].oldValue));
        details_->setItem(i, 2, new QTableWidgetItem(rows[i].newValue));
    }
}

void TFormAudit2::checkIdRange()
{
    const QString from = fromId_->currentText().trimmed(), to = toId_->currentText().trimmed();
    if (from != QLatin1String("MASTER") && to != QLatin1String("MASTER") && from > to)
        prompt_.warning(QStringLiteral("Invalid ID range "));
}

void TFormAudit2::authorise()
{
    const std::optional<QString> typed =
        prompt_.askText(QStringLiteral("Input Box"), QStringLiteral("Password"), QString(), true);
    if (typed && ActionAuditTrail::authorised(*typed, options_.today, options_.purgeWord))
        clearAudit_->setVisible(true);
}

void TFormAudit2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        authorise();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace velto::shell
