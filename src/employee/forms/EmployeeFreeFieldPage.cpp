#include "employee/forms/EmployeeFreeFieldPage.h"
#include "employee/customer_variants.h"

#include "employee/approval_settings.h"
#include "employee/employee_page_data.h"
#include "employee/forms/employee_fields.h"
#include "common/session/stored_settings.h"
#include "employee/employee_command_hooks.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/data/lookup.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::employee {

namespace {

// The free-field combos: FD1 to FD9, then F10 to F15.
QString textComboName(int i) { return i < 10 ? QStringLiteral("FD%1").arg(i) : QStringLiteral("F%1").arg(i); }

} // namespace

EmployeeFreeFieldPage::EmployeeFreeFieldPage(EmployeePageHost& host, QWidget* parent) : EmployeeFieldPage(host, parent)
{
    setObjectName(QStringLiteral("EmployeeFreeFieldPage"));
    const QString t = QStringLiteral("EMPMISC");
    DetailRecord& misc = host.detail(t);
    FieldGrid& texts = grid(QStringLiteral("Description && Indicator"), t);
    // CHAR51 to CHAR55 take the place of CHAR11 to CHAR15 where they exist.
    const bool fifties = misc.hasColumn(QStringLiteral("CHAR51"));
    for (int i = 1; i <= 15; ++i) {
        auto* c = new QComboBox(this);
        c->setObjectName(textComboName(i));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        const QString column = fifties && i > 10 ? QStringLiteral("CHAR%1").arg(i + 40) : QStringLiteral("CHAR%1").arg(i);
        const bool shown = misc.hasColumn(column);
        if (shown) {
            ui::FieldBinder::Options o;
            o.kind = ui::CellKind::Text;
            misc.binder().bind(c, column, o);
        }
        c->setProperty("freeColumn", column);
        texts.place(c, QStringLiteral("Field %1").arg(i));
        texts.lastLabel()->setObjectName(QStringLiteral("FIELD%1").arg(i));
        c->setVisible(shown);
        texts.lastLabel()->setVisible(shown);
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] { freeTextFinished(c); });
        c->installEventFilter(this);
        texts_.push_back(c);
    }
    BitBtn3 = new QPushButton(QStringLiteral("Setup"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setToolTip(QStringLiteral("Click the button  to setup FREE Field Description"));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { setupDescriptions(); });
    pageLayout()->addWidget(BitBtn3, 0, Qt::AlignLeft);
    SpeedButtonEclaim = new QPushButton(QStringLiteral("Claim Approver"), this);
    SpeedButtonEclaim->setObjectName(QStringLiteral("SpeedButtonEclaim"));
    SpeedButtonEclaim->setVisible(false);
    connect(SpeedButtonEclaim, &QPushButton::clicked, this, [this] { SpeedButtonEclaimClick(); });
    pageLayout()->addWidget(SpeedButtonEclaim, 0, Qt::AlignLeft);

    FieldGrid& marks = grid(QString(), t, 5);
    for (int i = 1; i <= 13; ++i)
        marks.check(QStringLiteral("BOOL%1").arg(i), QStringLiteral("BOOLEAN%1").arg(i), QStringLiteral("Indicator %1").arg(i));

    FieldGrid& nums = grid(QStringLiteral("Numeric/Date"), t, 3);
    for (int i = 1; i <= 10; ++i) {
        nums.edit(QStringLiteral("DBEditNUM%1").arg(i), QStringLiteral("NUMERIC%1").arg(i), QStringLiteral("Numeric %1").arg(i));
        nums.lastLabel()->setObjectName(QStringLiteral("NUM%1").arg(i));
        nums.date(QStringLiteral("DBDateDATE%1").arg(i), QStringLiteral("DATE%1").arg(i), QStringLiteral("Date %1").arg(i));
        nums.lastLabel()->setObjectName(QStringLiteral("DATE%1").arg(i));
        nums.check(QStringLiteral("CHECKFLAG%1").arg(i), QStringLiteral("CHECKFLAG%1").arg(i), QStringLiteral("Exclude"));
    }
}

void EmployeeFreeFieldPage::prepare()
{
    for (int n : FreeTextFieldsWithCodes(host().database()))
        coded_.insert(textComboName(n));
    for (QComboBox* c : std::as_const(texts_))
        if (coded_.contains(c->objectName()))
            fillCodes(c);
    LoadFreeFieldCaptions();
    ui::runAction(host().prompt(), [&] { SpeedButtonEclaim->setVisible(ClaimApproverButtonShown(host().database())); });
}

void EmployeeFreeFieldPage::SpeedButtonEclaimClick()
{
    ui::runAction(host().prompt(), [&] {
        DetailRecord& misc = host().detail(QStringLiteral("EMPMISC"));
        db::Table& row = misc.cursor();
        if (host().currentEmployeeNo().isEmpty() || row.rid() == 0)
            return;
        std::optional<QString> chosen = host().hooks() ? host().hooks()->pickEmployeeNo(QString(), this) : std::nullopt;
        if (!chosen) {
            ui::LookupSource employees(host().database(), ui::LookupDef::employees());
            const auto picked = ui::LookupDialog::pick(employees, this, QStringLiteral("Employee Search"), true);
            chosen = picked ? picked->code : QString();
        }
        if (chosen->trimmed().isEmpty())
            return;
        if (row.state() == db::Table::State::Browse)
            row.edit();
        row.setValue(QStringLiteral("CHAR1"), chosen->trimmed());
        row.post();
        misc.binder().load();
    });
}

void EmployeeFreeFieldPage::fillCodes(QComboBox* combo)
{
    const QString keep = combo->currentText();
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(CodesOfCategory(host().database(), combo->objectName()));
    combo->setEditText(keep);
}

void EmployeeFreeFieldPage::LoadFreeFieldCaptions()
{
    try {
        const QList<FreeFieldCaption> captions = FreeFieldCaptions(host().database());
        if (captions.isEmpty())
            return;
        const bool fifties = host().detail(QStringLiteral("EMPMISC")).hasColumn(QStringLiteral("CHAR51"));
        for (const FreeFieldCaption& c : captions) {
            const QString& ctl = c.control;
            QString target = ctl;
            if (ctl.startsWith(QLatin1String("FIELD"))) {
                const int n = ctl.mid(5).toInt();
                if (n >= 51 && n <= 55)
                    target = QStringLiteral("FIELD%1").arg(n - 40);
                else if (n >= 31 && n <= 50)
                    target = QStringLiteral("lblFIELD%1").arg(n);
                else if (n >= 11 && n <= 15 && fifties)
                    continue;
            }
            if (auto* label = findChild<QLabel*>(target))
                label->setText(c.caption);
            else if (auto* box = findChild<QCheckBox*>(target))
                box->setText(c.caption);
        }
    } catch (const velto::Error& e) {
        // The captions are optional set-up: the message names the table
        // they come from, and the page opens with its own captions.
        host().prompt().error(e.message() + QStringLiteral(" TableName : ") + QStringLiteral("FREEFIELD"));
    }
}

void EmployeeFreeFieldPage::setupDescriptions()
{
    ui::runAction(host().prompt(), [&] {
        if (EmployeeCommandHooks* h = host().hooks())
            h->callModule(QStringLiteral("KIV8DLL1"), QStringLiteral("FREE"), window());
        LoadFreeFieldCaptions();
        StoreFreeFieldReportHeadings(host().database());
    });
}

QString EmployeeFreeFieldPage::columnOf(const QComboBox* combo) const { return combo->property("freeColumn").toString(); }

void EmployeeFreeFieldPage::freeTextFinished(QComboBox* combo)
{
    if (!coded_.contains(combo->objectName()))
        return;
    const QString typed = combo->currentText().trimmed();
    if (typed.isEmpty() || typed.size() > 8 || combo->findText(typed) >= 0)
        return;
    CodeSetupResult r = CodeSetupResult::Denied;
    if (EmployeeCommandHooks* h = host().hooks())
        r = h->addMissingCode(combo->objectName(), QStringLiteral("Free Field ") + combo->objectName(), typed, window());
    DetailRecord& misc = host().detail(QStringLiteral("EMPMISC"));
    if (r == CodeSetupResult::Added) {
        misc.setValue(columnOf(combo), typed);
        fillCodes(combo);
        return;
    }
    misc.setValue(columnOf(combo), entry_.value(combo));
    const QSignalBlocker block(combo);
    combo->setEditText(entry_.value(combo));
}

bool EmployeeFreeFieldPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* c = qobject_cast<QComboBox*>(watched); c && texts_.contains(c))
            entry_.insert(c, host().detail(QStringLiteral("EMPMISC")).value(columnOf(c)).asString());
    return EmployeeFieldPage::eventFilter(watched, event);
}

void EmployeeFreeFieldPage::startNew(EmployeeFields&)
{
    host().detail(QStringLiteral("EMPMISC")).startNew(newMiscDefaults());
}

EmployeeFields EmployeeFreeFieldPage::newMiscDefaults() const
{
    EmployeeFields f;
    for (int i = 1; i <= 10; ++i) {
        f.insert(QStringLiteral("BOOLEAN%1").arg(i), QStringLiteral("F"));
        f.insert(QStringLiteral("NUMERIC%1").arg(i), 0.0);
    }
    db::Database& db = host().database();
    if (common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("MARQUELDON")) == QLatin1String("MARQUELDON")) {
        f.insert(QStringLiteral("NUMERIC1"), common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("DRATE")).toDouble());
        f.insert(QStringLiteral("NUMERIC2"), common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("MRATE")).toDouble());
    }
    if (Variants::of(host().context().customer).freeFieldBoolean11Ticked)
        f.insert(QStringLiteral("BOOLEAN11"), QStringLiteral("T"));
    return f;
}

} // namespace velto::employee
