#include "setup/TFormPayGroup.h"

#include "common/session/session.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/row_pager.h"
#include "platform/ui/prompt.h"
#include "setup/pay_groups.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::setup {

TFormPayGroup::TFormPayGroup(common::Session& session, ui::Prompt& prompt, const QString& payGroup, int year, QDate start,
                             const ui::RecordRights& rights, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt), group_(payGroup), year_(year)
{
    setObjectName(QStringLiteral("FormPayGroup"));
    setWindowTitle(QStringLiteral("Employee's Calendar"));
    table_ = std::make_unique<db::Table>(session.database(), QStringLiteral("TEMPPAYGROUP"));
    table_->setIndex(QStringLiteral("PAYGROUP"));
    table_->open();
    ui::GridColumn month(QString(), QStringLiteral("MTH"), 9);
    month.calculate = [](const ui::RowValues& r) {
        const int m = int(r.value(QStringLiteral("MONTH")).asInt());
        if (r.value(QStringLiteral("TYPE")).asString() != QLatin1String("1") || m < 1 || m > 12) return db::Value();
        return db::Value(r.value(QStringLiteral("YEAR")).asString() + QLatin1Char(' ') + QLocale::c().monthName(m, QLocale::ShortFormat));
    };
    QList<ui::GridColumn> cols{month};
    for (int d = 1; d <= 31; ++d) {
        ui::GridColumn c(QString::number(d), QString::number(d), 2);
        c.pickList = {QStringLiteral("F"), QStringLiteral("H"), QStringLiteral("O")};
        cols << c;
    }
    controller_ = std::make_unique<ui::RecordController>(session.database(), *table_, prompt_, cols);

    auto* code = new QLineEdit(payGroup, this);
    code->setObjectName(QStringLiteral("EditPayGroup"));
    code->setEnabled(false);
    auto* yearBox = new QLineEdit(QString::number(year), this);
    yearBox->setObjectName(QStringLiteral("EditYear"));
    yearBox->setEnabled(false);
    auto* startBox = new QLineEdit(start.toString(QStringLiteral("dd/MM/yyyy")), this);
    startBox->setObjectName(QStringLiteral("EditStartDate"));
    startBox->setEnabled(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Pay Group"), code);
    form->addRow(QStringLiteral("Year"), yearBox);
    form->addRow(QStringLiteral("Start Date"), startBox);
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    auto* regen = new QPushButton(QStringLiteral("Re&Generate"), this);
    regen->setObjectName(QStringLiteral("BtnReGenerate"));
    auto* remove = new QPushButton(QStringLiteral("Remove Pattern"), this);
    remove->setObjectName(QStringLiteral("BtnRemovePattern"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    for (QPushButton* b : {regen, remove}) b->setVisible(rights.write);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(regen);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(grid, 1);
    lay->addLayout(buttons);

    ui::GridKeys keys;
    keys.insertAdds = false;
    controller_->attachGrid(grid, keys);
    controller_->setRights(ui::RecordRights{rights.write, false});
    reload();
    if (!PayGroupExists(session.database(), payGroup, year))
        prompt_.error(QStringLiteral("Unable to locate Pay group : ") + payGroup);

    connect(regen, &QPushButton::clicked, this, [this, regen] {
        regen->setEnabled(false);
        regenerate();
        regen->setEnabled(true);
    });
    connect(remove, &QPushButton::clicked, this, &TFormPayGroup::removePattern);
    connect(controller_.get(), &ui::RecordController::currentChanged, this, &TFormPayGroup::captionDays);
    captionDays(controller_->currentRow());
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

TFormPayGroup::~TFormPayGroup() = default;

void TFormPayGroup::reload()
{
    ui::RowFilter f;
    f.add(QStringLiteral("YEAR"), QStringLiteral(">="), QString::number(year_ - 1));
    f.add(QStringLiteral("YEAR"), QStringLiteral("<="), QString::number(year_));
    controller_->model().setRange({group_}, {group_});
    controller_->model().setFilter(f);
    controller_->reload();
}

void TFormPayGroup::captionDays(int row)
{
    ui::TableGridModel& m = controller_->model();
    if (row < 0 || row >= m.rowCount() || m.valueAt(row, QStringLiteral("TYPE")).asString() != QLatin1String("1")) return;
    const int month = int(m.valueAt(row, QStringLiteral("MONTH")).asInt());
    const int year = m.valueAt(row, QStringLiteral("YEAR")).asString().toInt();
    const QDate first(year, month, 1);
    if (!first.isValid()) return;
    // Days the month does not have keep their last caption.
    for (int d = 1; d <= first.daysInMonth(); ++d)
        m.setColumnTitle(d, QLocale::c().dayName(first.addDays(d - 1).dayOfWeek(), QLocale::ShortFormat) + QLatin1Char('~') +
                                QString::number(d));
}

void TFormPayGroup::regenerate()
{
    if (controller_->isEditing() && !controller_->post()) return;
    ui::runAction(prompt_, [&] {
        RegenerateGroupGrid(session_.database(), group_, year_, session_.PeriodYear);
    });
    reload();
}

void TFormPayGroup::removePattern()
{
    if (!prompt_.confirm(QStringLiteral("Delete Working Pattern?"))) return;
    controller_->cancel();
    ui::runAction(prompt_, [&] {
        RemoveGroupGrid(session_.database(), group_, year_);
    });
    reload();
}

void TFormPayGroup::done(int r)
{
    if (controller_->isEditing() && !controller_->post()) controller_->cancel();
    QDialog::done(r);
}

} // namespace velto::setup
