#include "employee/forms/EmpAllowancePage.h"
#include "employee/customer_variants.h"

#include "common/values/rounding.h"
#include "employee/allowance_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/prompt.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::employee {

namespace {

AllowanceRow rowOf(const db::Table& t)
{
    AllowanceRow r;
    r.allowCode = t.text(QStringLiteral("ALLOW_CODE")).trimmed();
    r.amt = t.money(QStringLiteral("AMT"));
    r.isPayMonthly = t.text(QStringLiteral("IS_PAY_MONTHLY"));
    r.startMth = int(t.integer(QStringLiteral("START_MTH")));
    r.startYear = int(t.integer(QStringLiteral("START_YEAR")));
    r.endMth = int(t.integer(QStringLiteral("END_MTH")));
    r.endYear = int(t.integer(QStringLiteral("END_YEAR")));
    r.repaymentTimes = int(t.integer(QStringLiteral("REPAYMENT_TIMES")));
    r.tamt = t.money(QStringLiteral("TAMT"));
    return r;
}

void writePeriod(db::Table& t, const AllowanceRow& r)
{
    t.setValue(QStringLiteral("START_MTH"), r.startMth);
    t.setValue(QStringLiteral("START_YEAR"), r.startYear);
    t.setValue(QStringLiteral("END_MTH"), r.endMth);
    t.setValue(QStringLiteral("END_YEAR"), r.endYear);
    t.setValue(QStringLiteral("REPAYMENT_TIMES"), r.repaymentTimes);
    t.setValue(QStringLiteral("TAMT"), r.tamt);
}

} // namespace

EmpAllowancePage::EmpAllowancePage(EmployeePageHost& host, PaySetupContext ctx)
    : EmployeePage(host), ctx_(std::move(ctx))
{
    setObjectName(QStringLiteral("EmpAllowancePage"));
    db::Database& db = host.database();
    table_ = std::make_unique<db::Table>(db, QStringLiteral("EMP_ALW"));
    table_->setIndex(QStringLiteral("EMPALW2"));
    table_->open();
    rules_ = std::make_unique<AllowanceRecordRules>(db, ctx_);

    auto col = [](const char* f, const char* t, int w) { return ui::GridColumn(QLatin1String(f), QLatin1String(t), w); };
    QList<ui::GridColumn> cols;
    cols << col("ALLOW_CODE", "Code", 10);
    cols.last().upperCase = true;
    ui::GridColumn desc(QString(), QStringLiteral("Description"), 25);
    desc.readOnly = true;
    AllowanceRecordRules* rules = rules_.get();
    desc.calculate = [rules](const ui::RowValues& row) -> db::Value {
        const auto info = rules->code(row.value(QStringLiteral("ALLOW_CODE")).asString());
        return info ? db::Value(info->desc) : db::Value(QString());
    };
    cols << desc;
    cols << col("IS_PCB", "Type", 5);
    cols.last().pickList = {QStringLiteral("R"), QStringLiteral("A")};
    const Variants customer = Variants::of(host.context().customer);
    if (customer.allowanceReferenceNo)
        cols << col("REF_NO", "Reference No#", 10);
    if (customer.allowanceRateAndFrequency)
        cols << col("RATE", " Rate", 10) << col("FREQ", " Freq", 10);
    if (db.columnExists(QStringLiteral("EMP_ALW"), QStringLiteral("OLD_AMT")))
        cols << col("OLD_AMT", "Old~Amount", 10) << col("INCREMENT_AMT", "Increment~Amount", 10);
    cols << col("AMT", " Amount", 10) << col("STARTDATE", "Effective ~Date", 10) << col("EFFDATE", "Payment ~Date", 10)
         << col("ENDDATE", "End ~Date", 10) << col("START_MTH", "Start~Mth", 4) << col("START_YEAR", "Year", 4)
         << col("REPAYMENT_TIMES", "Times", 5);
    cols << col("IS_PAY_MONTHLY", "M/E ", 8);
    cols.last().pickList = {QStringLiteral("F"), QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("0"),
                            QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                            QStringLiteral("5")};
    cols << col("END_MTH", "End~Mth", 4) << col("END_YEAR", "Year", 4) << col("TAMT", "Total Amt", 10);
    cols.last().readOnly = true;
    cols << col("IS_NSP", "Effected by ~Last Payment Date", 20);
    cols.last().kind = ui::CellKind::Flag;
    if (db.columnExists(QStringLiteral("EMP_ALW"), QStringLiteral("MANUAL_ENTRY"))) {
        cols << col("MANUAL_ENTRY", "MANUAL_ENTRY", 5);
        cols.last().kind = ui::CellKind::Flag;
    }
    controller_ = std::make_unique<ui::RecordController>(db, *table_, host.prompt(), cols);
    controller_->setRules(rules_.get());
    controller_->setEditGate([this] { return this->host().employeeRowsEditAllowed(); });
    controller_->model().setRange({QString()}, {QString()});

    wwDBGridAllowance = new QTableView(this);
    wwDBGridAllowance->setObjectName(QStringLiteral("wwDBGridAllowance"));
    wwDBGridAllowance->setToolTip(QStringLiteral("F4 - Delete record\r\nDouble click - Add record"));
    ui::GridKeys keys;
    keys.insertAdds = false;
    controller_->attachGrid(wwDBGridAllowance, keys);
    wwDBGridAllowance->installEventFilter(this);
    wwDBGridAllowance->setContextMenuPolicy(Qt::DefaultContextMenu);
    wwDBGridAllowance->viewport()->installEventFilter(this);
    connect(&controller_->model(), &ui::TableGridModel::cellEdited, this, &EmpAllowancePage::cellEdited);
    controller_->model().setRoleHook([this](int row, int col, int role) { return cellLook(row, col, role); });

    btnINS = new QPushButton(QStringLiteral("&New"), this);
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnDelete = new QPushButton(QStringLiteral("&Remove"), this);
    btnCN = new QPushButton(QStringLiteral("&Cancel"), this);
    btnINS->setObjectName(QStringLiteral("btnINS"));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnCN->setObjectName(QStringLiteral("btnCN"));
    connect(btnINS, &QPushButton::clicked, this, &EmpAllowancePage::btnINSClick);
    connect(btnSave, &QPushButton::clicked, this, &EmpAllowancePage::btnSaveClick);
    connect(btnDelete, &QPushButton::clicked, this, &EmpAllowancePage::btnDeleteClick);
    connect(btnCN, &QPushButton::clicked, this, &EmpAllowancePage::btnCNClick);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnINS, btnSave, btnDelete, btnCN})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(wwDBGridAllowance, 1);
    lay->addLayout(buttons);
}

EmpAllowancePage::~EmpAllowancePage() = default;

void EmpAllowancePage::loadEmployee()
{
    if (controller_->isEditing())
        controller_->cancel();
    const QString empNo = host().currentEmployeeNo();
    rules_->setEmployee(empNo);
    colourCodes_ = ReadAllowanceColourCodes(host().database(), ctx_.loginYear());
    controller_->model().setRange({empNo}, {empNo});
    controller_->reload();
}

QVariant EmpAllowancePage::cellLook(int row, int col, int role)
{
    ui::TableGridModel& m = controller_->model();
    AllowanceColourRow r;
    r.allowCode = m.valueAt(row, QStringLiteral("ALLOW_CODE")).asString();
    r.repaymentTimes = int(m.valueAt(row, QStringLiteral("REPAYMENT_TIMES")).asInt());
    r.nsp = m.valueAt(row, QStringLiteral("IS_NSP")).asString().trimmed() == QLatin1String("T");
    if (role == Qt::ForegroundRole)
        return r.nsp ? QVariant(QColor(Qt::black)) : QVariant();
    const QString field = m.column(col).field;
    const AllowanceCell cell = field == QLatin1String("ALLOW_CODE")       ? AllowanceCell::Code
                               : field == QLatin1String("IS_PAY_MONTHLY") ? AllowanceCell::PayRun
                                                                           : AllowanceCell::Other;
    switch (AllowanceCellColour(cell, r, colourCodes_)) {
    case AllowanceColour::Lime: return QColor(0x00, 0xFF, 0x00);
    case AllowanceColour::Aqua: return QColor(0x00, 0xFF, 0xFF);
    case AllowanceColour::Yellow: return QColor(0xFF, 0xFF, 0x00);
    case AllowanceColour::Red: return QColor(0xFF, 0x00, 0x00);
    case AllowanceColour::Default: break;
    }
    return {};
}

bool EmpAllowancePage::isModified() const
{
    return controller_->isEditing();
}

void EmpAllowancePage::save(const QString&)
{
    if (controller_->isEditing() && !controller_->post())
        throw EmployeeError(QStringLiteral("Allowance record not saved"));
}

void EmpAllowancePage::cancel()
{
    controller_->cancel();
}

void EmpAllowancePage::setWritable(bool writable)
{
    // A view-only user, or one without the write right of the page's menu
    // item, sees the rows only; removing needs the delete right too.
    writable_ = writable && !ctx_.viewOnly;
    ui::RecordRights r;
    r.write = writable_;
    r.remove = writable_ && mayDelete_;
    controller_->setRights(r);
    controller_->model().setReadOnly(!writable_);
    btnINS->setEnabled(writable_);
    btnSave->setEnabled(writable_);
    btnCN->setEnabled(writable_);
    btnDelete->setEnabled(r.remove);
}

void EmpAllowancePage::btnINSClick()
{
    controller_->append();
}

void EmpAllowancePage::btnSaveClick()
{
    if (controller_->isEditing())
        controller_->post();
}

void EmpAllowancePage::btnCNClick()
{
    controller_->cancel();
}

void EmpAllowancePage::btnDeleteClick()
{
    if (controller_->rowCount() == 0 || !writable_)
        return;
    if (controller_->isInserting()) {
        controller_->cancel();
        return;
    }
    if (controller_->isEditing())
        controller_->cancel();
    const QString code = table_->text(QStringLiteral("ALLOW_CODE")).trimmed();
    controller_->remove(QStringLiteral("Are you sure to delete this code? ") + code + QStringLiteral(" ?"));
}

bool EmpAllowancePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDBGridAllowance && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        if (writable_)
            btnDeleteClick();
        return true;
    }
    if (watched == wwDBGridAllowance->viewport() && event->type() == QEvent::ContextMenu) {
        btnDeleteClick();
        return true;
    }
    if (watched == wwDBGridAllowance->viewport() && event->type() == QEvent::MouseButtonDblClick)
        return true;   // a double click adds nothing
    return EmployeePage::eventFilter(watched, event);
}

void EmpAllowancePage::cellEdited(int row, const QString& field)
{
    if (adjusting_ || !controller_->isEditing())
        return;
    adjusting_ = true;
    if (!ui::runAction(host().prompt(), [&] {
        AllowanceRow r = rowOf(*table_);
        if (field == QLatin1String("ALLOW_CODE")) {
            const QString code = r.allowCode.toUpper();
            if (!code.isEmpty())
                rules_->checkCode(code);
        } else if (field == QLatin1String("START_MTH") || field == QLatin1String("END_MTH")) {
            checkMonth(field == QLatin1String("START_MTH") ? r.startMth : r.endMth);
            if (field == QLatin1String("START_MTH")) {
                if (r.startMth != 0 && r.repaymentTimes != 0)
                    applyRepaymentTimes(r);
            } else {
                applyEndPeriod(r);
            }
            writePeriod(*table_, r);
        } else if (field == QLatin1String("START_YEAR") || field == QLatin1String("END_YEAR")) {
            r.startYear = expandTwoDigitYear(r.startYear, ctx_.loginYear());
            r.endYear = expandTwoDigitYear(r.endYear, ctx_.loginYear());
            if (field == QLatin1String("START_YEAR") && r.startMth != 0 && r.repaymentTimes != 0)
                applyRepaymentTimes(r);
            else if (field == QLatin1String("END_YEAR"))
                applyEndPeriod(r);
            writePeriod(*table_, r);
        } else if (field == QLatin1String("REPAYMENT_TIMES")) {
            applyRepaymentTimes(r);
            writePeriod(*table_, r);
        } else if (field == QLatin1String("OLD_AMT") || field == QLatin1String("INCREMENT_AMT")) {
            table_->setValue(QStringLiteral("AMT"), common::RoundDec(2, table_->money(QStringLiteral("OLD_AMT")))
                                                        + common::RoundDec(2, table_->money(QStringLiteral("INCREMENT_AMT"))));
        }
    })) {
        // A refused code is not kept on the row.
        if (field == QLatin1String("ALLOW_CODE"))
            table_->setValue(QStringLiteral("ALLOW_CODE"), QString());
    }
    controller_->model().rowChanged(row);
    adjusting_ = false;
}

} // namespace velto::employee
