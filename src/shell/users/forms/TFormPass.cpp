#include "shell/users/forms/TFormPass.h"

#include "shell/users/forms/TFormPassParameters.h"
#include "shell/users/forms/user_session_rights.h"

#include "common/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"
#include "shell/audit/forms/TFormAudit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velto::shell {

namespace {

QComboBox* yesNo(QWidget* parent, const char* name, bool withQuery = false)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItem(QStringLiteral("Yes"), QStringLiteral("T"));
    c->addItem(QStringLiteral("No"), QStringLiteral("N"));
    if (withQuery)
        c->addItem(QStringLiteral("Query"), QStringLiteral("Q"));
    return c;
}

void setCombo(QComboBox* c, const QString& value)
{
    const int i = c->findData(value);
    c->setCurrentIndex(i < 0 ? c->findData(QStringLiteral("N")) : i);
}

QString tf(bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); }

} // namespace

namespace {

UserAdminOptions withPrinters(UserAdminOptions o)
{
    if (o.printers.isEmpty()) {
        o.printers = QPrinterInfo::availablePrinterNames();
        o.defaultPrinter = int(o.printers.indexOf(QPrinterInfo::defaultPrinterName()));
    }
    return o;
}

} // namespace

TFormPass::TFormPass(db::Database& db, common::Session& session, ui::Prompt& prompt, UserAdminOptions options,
                     QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt),
      admin_(std::make_unique<UserAdmin>(db, session.userContext(), session.periodContext(), prompt,
                                        withPrinters(std::move(options)))),
      session_(session)
{
    setObjectName(QStringLiteral("FormPass"));
    setWindowTitle(QStringLiteral("Password Setup"));
    setModal(true);
    buildUi();
    pickUser = [this](const QString& caption) -> std::optional<QString> {
        const QStringList items = UserPickList(db_);
        bool ok = false;
        const QString chosen = QInputDialog::getItem(this, caption, QStringLiteral("ID / NAME"), items, 0, false, &ok);
        if (!ok || chosen.isEmpty())
            return std::nullopt;
        return chosen.section(QLatin1Char(' '), 0, 0);
    };
    openAuditReport = [this, &session] {
        ui::DialogProgress progress(this);
        AuditReportScreenOptions o;
        o.userProfileMode = true;
        TFormAudit report(db_, session, prompt_, progress, o, this);
        report.exec();
    };
    run([this] { admin_->open(); });
    setEditing(false, false);
    loadGrid();
}

TFormPass::~TFormPass() = default;

void TFormPass::buildUi()
{
    auto* top = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    top->addWidget(pages_);
    buildProfilePage();
    buildRightsAndBatchPages();
    buildOptionalPages();
    QPushButton* close = buildButtons(top);
    connectActions(close);
}

void TFormPass::buildProfilePage()
{
    auto* profile = new QWidget(pages_);
    profile->setObjectName(QStringLiteral("PagePassword"));
    auto* form = new QFormLayout(profile);
    auto* idRow = new QHBoxLayout;
    editId_ = new QLineEdit(profile);
    editId_->setObjectName(QStringLiteral("EditUserID"));
    editId_->setMaxLength(8);
    connect(editId_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = editId_->cursorPosition();
        editId_->setText(t.toUpper());
        editId_->setCursorPosition(pos);
    });
    btnLookup_ = new QToolButton(profile);
    btnLookup_->setObjectName(QStringLiteral("BtnLookup"));
    btnLookup_->setText(QStringLiteral("..."));
    idRow->addWidget(editId_);
    idRow->addWidget(btnLookup_);
    form->addRow(QStringLiteral("User ID"), idRow);
    editName_ = new QLineEdit(profile);
    editName_->setObjectName(QStringLiteral("EditUserName"));
    editName_->setMaxLength(20);
    form->addRow(QStringLiteral("User Name"), editName_);
    editPassword_ = new QLineEdit(profile);
    editPassword_->setObjectName(QStringLiteral("EditPassword"));
    editPassword_->setEchoMode(QLineEdit::Password);
    editPassword_->setMaxLength(8);
    form->addRow(QStringLiteral("Password "), editPassword_);
    comboHideWages_ = yesNo(profile, "ComboHideWages", true);
    form->addRow(QStringLiteral("Hide Wages"), comboHideWages_);
    comboQuery_ = yesNo(profile, "ComboQueryAccess");
    form->addRow(QStringLiteral("Query Access"), comboQuery_);
    comboViewData_ = yesNo(profile, "ComboViewData");
    form->addRow(QStringLiteral("View Data Only"), comboViewData_);
    comboPrinter_ = new QComboBox(profile);
    comboPrinter_->setObjectName(QStringLiteral("ComboPrinter"));
    comboPrinter_->addItems(admin_->options().printers);
    form->addRow(QStringLiteral("Select Printer"), comboPrinter_);
    editEmpId_ = new QLineEdit(profile);
    editEmpId_->setObjectName(QStringLiteral("EditEmpID"));
    editEmpId_->setMaxLength(12);
    form->addRow(QStringLiteral("Employee ID#"), editEmpId_);
    auto check = [&](QCheckBox*& box, const char* name, const char* caption) {
        box = new QCheckBox(QLatin1String(caption), profile);
        box->setObjectName(QLatin1String(name));
        form->addRow(box);
    };
    check(chkAccessLock_, "ChkAccessLock", "Restrict User's Record access ?");
    check(chkAutoReport_, "ChkAutoReport", "Enable Auto Prompting Report ? ");
    check(chkReset_, "ChkResetPassword", "Reset Password ? ");
    spinRenew_ = new QSpinBox(profile);
    spinRenew_->setObjectName(QStringLiteral("SpinRenew"));
    spinRenew_->setRange(0, admin_->options().variant.renewMonthsMax);
    spinRenew_->setSuffix(QStringLiteral(" Months"));
    form->addRow(QStringLiteral("Renew Password every "), spinRenew_);
    check(chkLockBasic_, "ChkLockBasic", "Lock Modify Basic Salary?");
    check(chkCareer_, "ChkCareer", "Disable update Salary in Career Record");
    check(chkAllowView_, "ChkAllowView", "Disable Allow/Dedu view access");
    chkAllowView_->setVisible(db_.columnExists(QStringLiteral("PASS"), QStringLiteral("ALLOW_VIEW")));
    // Columns only some databases have: their controls come with them.
    const auto hasColumn = [this](const char* c) { return db_.columnExists(QStringLiteral("PASS"), QLatin1String(c)); };
    check(chkF9_, "ChkEnableF9", "Enable F9 Function on Update Emp");
    chkF9_->setVisible(session_.MultiCompanyMode && hasColumn("ENABLEDF9"));
    check(chkIrasApi_, "ChkIrasApi", "Enable IRAS API");
    chkIrasApi_->setVisible(hasColumn("IRAS_API"));
    editMapUserId_ = new QLineEdit(profile);
    editMapUserId_->setObjectName(QStringLiteral("EditMappedUserid"));
    editMapUserId_->setMaxLength(8);
    connect(editMapUserId_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = editMapUserId_->cursorPosition();
        editMapUserId_->setText(t.toUpper());
        editMapUserId_->setCursorPosition(pos);
    });
    form->addRow(QStringLiteral("Mapped Userid"), editMapUserId_);
    const UserAdminVariant& variant = admin_->options().variant;
    hasMapUserId_ = variant.mappedUserId && hasColumn("MAP_USERID");
    if (variant.auditTrailChoice) {
        comboAudit_ = yesNo(profile, "ComboAudit");
        form->addRow(QStringLiteral("Audit trail"), comboAudit_);
    }
    if (variant.masterSetup && hasColumn("PELQUA_DEACTIVATION_DATE")) {
        editPelquaId_ = new QLineEdit(profile);
        editPelquaId_->setObjectName(QStringLiteral("EditPelquaID"));
        editPelquaId_->setMaxLength(8);
        form->addRow(QStringLiteral("PELQUA_ID"), editPelquaId_);
        datePelquaDeactivated_ = new QDateEdit(profile);
        datePelquaDeactivated_->setObjectName(QStringLiteral("DateDeactivated"));
        datePelquaDeactivated_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        datePelquaDeactivated_->setCalendarPopup(true);
        datePelquaDeactivated_->setSpecialValueText(QStringLiteral(" "));
        datePelquaDeactivated_->setMinimumDate(QDate(1900, 1, 1));
        form->addRow(QStringLiteral("Account Deactivated Date"), datePelquaDeactivated_);
    }
    labelAccessed_ = new QLabel(profile);
    labelAccessed_->setObjectName(QStringLiteral("LabelAccessed"));
    form->addRow(QStringLiteral(" Accessed Date"), labelAccessed_);
    dateEffective_ = new QDateEdit(profile);
    dateEffective_->setObjectName(QStringLiteral("DateEffective"));
    dateEffective_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dateEffective_->setCalendarPopup(true);
    form->addRow(QStringLiteral("Password Effective  Date"), dateEffective_);
    dateExpired_ = new QDateEdit(profile);
    dateExpired_->setObjectName(QStringLiteral("DateExpired"));
    dateExpired_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dateExpired_->setCalendarPopup(true);
    form->addRow(QStringLiteral("Password Expired Date"), dateExpired_);
    btnTransfer_ = new QPushButton(variant.transferCaption, profile);
    btnTransfer_->setObjectName(QStringLiteral("BtnTransfer"));
    form->addRow(btnTransfer_);
    pages_->addTab(profile, QStringLiteral("Password Setup"));
}

void TFormPass::buildRightsAndBatchPages()
{
    auto* rights = new QWidget(pages_);
    rights->setObjectName(QStringLiteral("PageMenuAccess"));
    auto* rl = new QVBoxLayout(rights);
    grid_ = new QTableWidget(0, 4, rights);
    grid_->setObjectName(QStringLiteral("GridRights"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("DESCRIPTION"), QStringLiteral("Read"), QStringLiteral("Write"),
                                      QStringLiteral("Delete")});
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    rl->addWidget(grid_);
    auto* setRow = new QHBoxLayout;
    btnSetRead_ = new QPushButton(QStringLiteral("Set Read"), rights);
    btnSetRead_->setObjectName(QStringLiteral("BtnSetRead"));
    btnSetWrite_ = new QPushButton(QStringLiteral("Set Write"), rights);
    btnSetWrite_->setObjectName(QStringLiteral("BtnSetWrite"));
    btnSetDelete_ = new QPushButton(QStringLiteral("Set Delete"), rights);
    btnSetDelete_->setObjectName(QStringLiteral("BtnSetDelete"));
    setRow->addWidget(btnSetRead_);
    setRow->addWidget(btnSetWrite_);
    setRow->addWidget(btnSetDelete_);
    rl->addLayout(setRow);
    pages_->addTab(rights, QStringLiteral("Menu Access"));

    auto* batch = new QWidget(pages_);
    auto* bl = new QFormLayout(batch);
    comboOt_ = yesNo(batch, "ComboBatchOT");
    comboShift_ = yesNo(batch, "ComboBatchShift");
    comboAllow_ = yesNo(batch, "ComboBatchAllowance");
    bl->addRow(QStringLiteral("Enabled Batch OT Entry"), comboOt_);
    bl->addRow(QStringLiteral("Enabled Batch Shift Entry"), comboShift_);
    bl->addRow(QStringLiteral("Enabled Batch Allowance Entry"), comboAllow_);
    pages_->addTab(batch, QStringLiteral("Batch Entry Setup"));
}

void TFormPass::buildOptionalPages()
{
    const UserAdminVariant& variant = admin_->options().variant;
    if (variant.masterSetup && admin_->hasMasterSetup()) {
        auto* master = new QWidget(pages_);
        master->setObjectName(QStringLiteral("PageMasterSetup"));
        auto* ml = new QFormLayout(master);
        editMasterAccessId_ = new QLineEdit(master);
        editMasterAccessId_->setObjectName(QStringLiteral("EditMasterPelquaID"));
        editMasterAccessId_->setMaxLength(8);
        ml->addRow(QStringLiteral("PELQUA_ID"), editMasterAccessId_);
        pages_->addTab(master, QStringLiteral("Master Setup"));
        run([this] { editMasterAccessId_->setText(admin_->masterAccessId()); });
    }

    if (admin_->options().passwordParameterPage) {
        // The policy's minimum may be above the entry's usual 8 characters.
        editPassword_->setMaxLength(20);
        editPassword_->setMinimumWidth(150);
        parameters_ = new PasswordParameterPage(pages_);
        pages_->addTab(parameters_, QStringLiteral("Password Parameter"));
        run([this] {
            const PasswordParameters p = ReadPasswordParameters(db_);
            parameters_->load(p);
            admin_->setMinPassword(p.minPassword);
        });
        connect(parameters_, &PasswordParameterPage::minPasswordChanged, this, [this](int minPassword) {
            editPassword_->setMaxLength(19);
            admin_->setMinPassword(minPassword);
        });
    }
}

QPushButton* TFormPass::buildButtons(QVBoxLayout* top)
{
    const UserAdminVariant& variant = admin_->options().variant;
    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(btnNew_, "BtnNew", "&New");
    button(btnDelete_, "BtnDelete", "&Delete");
    button(btnSave_, "BtnSave", "&Save");
    button(btnCancel_, "BtnCancel", "&Cancel");
    button(btnChangeId_, "BtnChangeID", "&Change ID");
    button(btnCopy_, "BtnCopyProfile", "&Copy Profile From");
    btnCopy_->setText(variant.copyCaption);
    button(btnAudit_, "BtnPrintAudit", "Print Audit Trail");
    QPushButton* close = nullptr;
    button(close, "BtnClose", "Close");
    top->addLayout(buttons);
    return close;
}

void TFormPass::connectActions(QPushButton* close)
{
    if (parameters_)
        // The record buttons act on a user; the policy page is not one.
        connect(pages_, &QTabWidget::currentChanged, this, [this](int) {
            const bool onPolicy = pages_->currentWidget() == parameters_;
            for (QPushButton* b : {btnNew_, btnDelete_, btnSave_, btnCancel_, btnChangeId_})
                b->setVisible(!onPolicy);
        });
    connect(btnLookup_, &QToolButton::clicked, this, [this] { run([this] { onLookup(); }); });
    connect(btnNew_, &QPushButton::clicked, this, [this] { run([this] { onNew(); }); });
    connect(btnSave_, &QPushButton::clicked, this, [this] { run([this] { onSave(); }); });
    connect(btnDelete_, &QPushButton::clicked, this, [this] { run([this] { onDelete(); }); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { run([this] { onCancel(); }); });
    connect(btnChangeId_, &QPushButton::clicked, this, [this] { run([this] { onChangeId(); }); });
    connect(btnCopy_, &QPushButton::clicked, this, [this] { run([this] { onCopyProfile(); }); });
    connect(chkReset_, &QCheckBox::toggled, this, [this](bool on) { run([this, on] { onReset(on); }); });
    connect(btnAudit_, &QPushButton::clicked, this, [this] {
        if (openAuditReport)
            openAuditReport();
    });
    connect(btnTransfer_, &QPushButton::clicked, this, [this] {
        if (editId_->text().trimmed().isEmpty()) {
            prompt_.warning(QStringLiteral("Please select a User profile to start transfer."));
            return;
        }
        if (prompt_.ask(QStringLiteral("Transfer current User ID and Password setting to another database?"),
                        {ui::Button::Yes, ui::Button::No}) != ui::Button::No && openTransfer)
            openTransfer(editId_->text().trimmed());
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // "Yes" in "Query Access" or "Query" in "Hide Wages" edits the loaded
    // user's profile of that kind.
    const auto queryProfile = [this](QComboBox* box, const char* value, bool hideWage) {
        connect(box, &QComboBox::activated, this, [this, box, value, hideWage](int i) {
            if (box->itemData(i).toString() != QLatin1String(value) || !profile_ || !openQueryProfile)
                return;
            const QString id = profile_->value(QStringLiteral("ID")).asString().trimmed();
            if (!id.isEmpty())
                openQueryProfile(id, hideWage);
        });
    };
    queryProfile(comboQuery_, "T", false);
    queryProfile(comboHideWages_, "Q", true);
    // The printer chosen here becomes the session's current printer.
    connect(comboPrinter_, &QComboBox::activated, this, [this](int i) { ApplySessionPrinter(session_, admin_->sessionPrinter(i)); });
    connect(btnSetRead_, &QPushButton::clicked, this,
            [this] { run([this] { onSetAll(RightKind::Read, btnSetRead_, "Set Read", "Clear Read"); }); });
    connect(btnSetWrite_, &QPushButton::clicked, this,
            [this] { run([this] { onSetAll(RightKind::Write, btnSetWrite_, "Set Write", "Clear Write"); }); });
    connect(btnSetDelete_, &QPushButton::clicked, this,
            [this] { run([this] { onSetAll(RightKind::Delete, btnSetDelete_, "Set Delete", "Clear Delete"); }); });
    connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) { run([this, r, c] { onGridChanged(r, c); }); });
    auto expiry = [this] {
        if (!profile_ || !dateEffective_->isEnabled())
            return;
        collectIntoProfile();
        UserAdmin::updateExpiry(*profile_);
        dateExpired_->setDate(profile_->value(QStringLiteral("EXPIRED_DATE")).asDate());
    };
    connect(spinRenew_, &QSpinBox::valueChanged, this, expiry);
    connect(dateEffective_, &QDateEdit::editingFinished, this, expiry);
}

void TFormPass::run(const std::function<void()>& action)
{
    ui::runAction(prompt_, [&] {
        action();
    });
}

void TFormPass::setEditing(bool on, bool inserting)
{
    for (QWidget* w : std::initializer_list<QWidget*>{editName_, editPassword_, comboHideWages_, comboQuery_, comboViewData_,
                                                      comboPrinter_, editEmpId_, chkAccessLock_, chkAutoReport_, spinRenew_,
                                                      chkLockBasic_, chkCareer_, chkAllowView_, dateEffective_, dateExpired_,
                                                      comboOt_, comboShift_, comboAllow_, chkF9_, chkIrasApi_,
                                                      editMapUserId_})
        w->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{editPelquaId_, datePelquaDeactivated_, comboAudit_})
        if (w)
            w->setEnabled(on);
    // "Mapped Userid" shows only with a user on the screen.
    editMapUserId_->setVisible(on && hasMapUserId_);
    if (QWidget* label = qobject_cast<QFormLayout*>(editMapUserId_->parentWidget()->layout())->labelForField(editMapUserId_))
        label->setVisible(on && hasMapUserId_);
    grid_->setEnabled(on);
    btnSave_->setEnabled(on);
    chkReset_->setVisible(on && !inserting);
    editId_->setReadOnly(!inserting);
    btnLookup_->setVisible(!inserting);
    if (!on) {
        btnChangeId_->setEnabled(false);
        editPassword_->clear();
    }
}

void TFormPass::fillFromProfile()
{
    const common::EditedRecord& p = *profile_;
    auto text = [&](const char* c) { return p.value(QLatin1String(c)).asString(); };
    editName_->setText(text("PASS_NAME"));
    editPassword_->clear();   // never shows a stored password
    editPassword_->setReadOnly(text("APPLYPWD") == QLatin1String("T"));
    setCombo(comboHideWages_, text("HIDEWAGE"));
    setCombo(comboQuery_, text("QUERY"));
    setCombo(comboViewData_, text("VIEWDATA"));
    if (comboAudit_)
        setCombo(comboAudit_, text("AUDIT"));
    bool ok = false;
    const int printer = text("PRINTER").toInt(&ok);
    if (ok && printer < comboPrinter_->count())
        comboPrinter_->setCurrentIndex(printer);
    editEmpId_->setText(text("EMPID"));
    chkAccessLock_->setChecked(text("ACCESS_LOCK") == QLatin1String("T"));
    chkAutoReport_->setChecked(text("ENABLED_AUTO") == QLatin1String("T"));
    spinRenew_->blockSignals(true);
    spinRenew_->setValue(int(p.value(QStringLiteral("RENEW_PERIOD")).asInt()));
    spinRenew_->blockSignals(false);
    chkLockBasic_->setChecked(text("LOCK_BASIC") == QLatin1String("T"));
    chkCareer_->setChecked(text("ENABLED_CAREER") == QLatin1String("T"));
    chkAllowView_->setChecked(text("ALLOW_VIEW") == QLatin1String("T"));
    const QDate accessed = p.value(QStringLiteral("ACCESS_DATE")).asDate();
    labelAccessed_->setText(accessed.isValid() ? accessed.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    dateEffective_->setDate(p.value(QStringLiteral("EFF_DATE")).asDate());
    dateExpired_->setDate(p.value(QStringLiteral("EXPIRED_DATE")).asDate());
    chkF9_->setChecked(text("ENABLEDF9") == QLatin1String("T"));
    chkIrasApi_->setChecked(text("IRAS_API") == QLatin1String("T"));
    editMapUserId_->setText(text("MAP_USERID"));
    if (editPelquaId_) {
        editPelquaId_->setText(text("PELQUA_ID"));
        const QDate off = p.value(QStringLiteral("PELQUA_DEACTIVATION_DATE")).asDate();
        datePelquaDeactivated_->setDate(off.isValid() ? off : datePelquaDeactivated_->minimumDate());
    }
    setCombo(comboOt_, text("ENABLED_OT"));
    setCombo(comboShift_, text("ENABLED_SHIFT"));
    setCombo(comboAllow_, text("ENABLED_ALLOW"));
}

void TFormPass::collectIntoProfile()
{
    common::EditedRecord& p = *profile_;
    auto set = [&](const char* c, const db::Value& v) {
        if (p.field(QLatin1String(c)))
            p.set(QLatin1String(c), v);
    };
    set("PASS_NAME", editName_->text());
    set("HIDEWAGE", comboHideWages_->currentData().toString());
    set("QUERY", comboQuery_->currentData().toString());
    set("VIEWDATA", comboViewData_->currentData().toString());
    if (comboAudit_)
        set("AUDIT", comboAudit_->currentData().toString());
    if (comboPrinter_->currentIndex() >= 0 && comboPrinter_->currentIndex() <= 9)
        set("PRINTER", QString::number(comboPrinter_->currentIndex()));
    set("EMPID", editEmpId_->text().toUpper());
    set("ACCESS_LOCK", tf(chkAccessLock_->isChecked()));
    set("ENABLED_AUTO", tf(chkAutoReport_->isChecked()));
    set("RENEW_PERIOD", spinRenew_->value());
    set("LOCK_BASIC", tf(chkLockBasic_->isChecked()));
    set("ENABLED_CAREER", tf(chkCareer_->isChecked()));
    set("ALLOW_VIEW", tf(chkAllowView_->isChecked()));
    set("EFF_DATE", dateEffective_->date());
    set("EXPIRED_DATE", dateExpired_->date());
    if (!chkF9_->isHidden())
        set("ENABLEDF9", tf(chkF9_->isChecked()));
    if (!chkIrasApi_->isHidden())
        set("IRAS_API", tf(chkIrasApi_->isChecked()));
    if (hasMapUserId_)
        set("MAP_USERID", editMapUserId_->text().toUpper());
    if (editPelquaId_) {
        set("PELQUA_ID", editPelquaId_->text());
        const QDate off = datePelquaDeactivated_->date();
        set("PELQUA_DEACTIVATION_DATE", off == datePelquaDeactivated_->minimumDate() ? db::Value() : db::Value(off));
    }
    set("ENABLED_OT", comboOt_->currentData().toString());
    set("ENABLED_SHIFT", comboShift_->currentData().toString());
    set("ENABLED_ALLOW", comboAllow_->currentData().toString());
}

void TFormPass::loadGrid()
{
    loadingGrid_ = true;
    const QList<WorkRight> rows = admin_->workRights();
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const WorkRight& w = rows[r];
        auto* desc = new QTableWidgetItem(w.description);
        desc->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        desc->setData(Qt::UserRole, w.menu);
        if (!w.description.startsWith(QLatin1Char('-'))) {
            desc->setBackground(Qt::yellow);
            desc->setForeground(Qt::black);
        }
        grid_->setItem(r, 0, desc);
        auto box = [&](int col, bool on, bool offered) {
            auto* item = new QTableWidgetItem;
            item->setFlags(offered ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            if (!offered)
                item->setBackground(Qt::lightGray);
            grid_->setItem(r, col, item);
        };
        box(1, w.read, true);
        box(2, w.writeMode == QLatin1String("Y"), w.writeFlag == QLatin1String("Y"));
        box(3, w.deleteMode == QLatin1String("Y"), w.deleteFlag == QLatin1String("Y"));
    }
    loadingGrid_ = false;
}

void TFormPass::onGridChanged(int row, int column)
{
    if (loadingGrid_ || column < 1)
        return;
    const QString menu = grid_->item(row, 0)->data(Qt::UserRole).toString();
    const bool on = grid_->item(row, column)->checkState() == Qt::Checked;
    admin_->setRight(menu, column == 1 ? RightKind::Read : column == 2 ? RightKind::Write : RightKind::Delete, on);
}

void TFormPass::onLookup()
{
    profile_.reset();
    editId_->setEnabled(true);
    btnChangeId_->setEnabled(true);
    const std::optional<QString> id = pickUser ? pickUser(QStringLiteral("ID / NAME")) : std::nullopt;
    if (!id)
        return;
    editId_->setText(*id);
    profile_ = admin_->loadUser(*id);
    if (!profile_)
        return;
    setEditing(true, false);
    btnChangeId_->setEnabled(true);
    fillFromProfile();
    loadGrid();
}

void TFormPass::loadTypedUser()
{
    const QString id = editId_->text().trimmed().toUpper();
    if (id.isEmpty())
        return;
    profile_.reset();
    profile_ = admin_->loadUser(id);
    if (!profile_) {
        setEditing(false, false);
        return;
    }
    editId_->setText(id);
    setEditing(true, false);
    btnChangeId_->setEnabled(true);
    fillFromProfile();
    loadGrid();
}

void TFormPass::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == editId_) {
            const bool inserting = profile_ && editId_->isReadOnly() == false && btnLookup_->isHidden();
            if (inserting)
                profile_->set(QStringLiteral("ID"), editId_->text().trimmed().toUpper());
            else
                run([this] { loadTypedUser(); });
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFormPass::onNew()
{
    pages_->setCurrentIndex(0);
    editId_->clear();
    const int printer = admin_->options().defaultPrinter >= 0 ? admin_->options().defaultPrinter
                                                              : (comboPrinter_->count() > 0 ? 0 : -1);
    profile_ = admin_->newUser(printer);
    ApplySessionPrinter(session_, admin_->sessionPrinter(printer));
    setEditing(true, true);
    fillFromProfile();
    editPassword_->setReadOnly(false);
    loadGrid();
    editId_->setFocus();
}

void TFormPass::onSave()
{
    if (!profile_)
        return;
    collectIntoProfile();
    admin_->save(*profile_, editId_->text(), editPassword_->text(), comboPrinter_->currentText());
    if (editMasterAccessId_)
        admin_->setMasterAccessId(editMasterAccessId_->text());
    profile_.reset();
    setEditing(false, false);
    editId_->clear();
    loadGrid();
}

void TFormPass::onDelete()
{
    if (admin_->deleteUser(editId_->text())) {
        profile_.reset();
        setEditing(false, false);
        editId_->clear();
        loadGrid();
    }
}

void TFormPass::onCancel()
{
    profile_.reset();
    editId_->clear();
    admin_->clearRights();
    setEditing(false, false);
    loadGrid();
}

void TFormPass::onChangeId()
{
    const QString id = editId_->text();
    profile_.reset();
    admin_->changeId(id);
    editId_->clear();
    setEditing(false, false);
    loadGrid();
}

void TFormPass::onCopyProfile()
{
    const UserAdminVariant& variant = admin_->options().variant;
    if (!prompt_.confirm(variant.copyQuestion))
        return;
    if (profile_ && profile_->inserting()) {
        prompt_.info(QStringLiteral("Please saves the User profile in order to perform the Copy profile function!"));
        return;
    }
    const QString target = editId_->text().trimmed();
    if (!profile_ || target.isEmpty())
        throw InputError(QStringLiteral("Invalid Userid !"));
    const std::optional<QString> source =
        pickUser ? pickUser(variant.namedCopyPicker ? QStringLiteral("Copy current profile from Userid Profile to ") + target
                                                    : QString())
                 : std::nullopt;
    if (!source)
        return;
    admin_->copyProfile(*source, target);
    profile_ = admin_->loadUser(target);
    if (profile_)
        fillFromProfile();
    loadGrid();
}

void TFormPass::onReset(bool checked)
{
    if (!checked || !profile_)
        return;
    admin_->resetPassword(*profile_);
    chkReset_->blockSignals(true);
    chkReset_->setChecked(false);
    chkReset_->blockSignals(false);
    editPassword_->clear();
    editPassword_->setReadOnly(false);
    labelAccessed_->clear();
}

void TFormPass::onSetAll(RightKind kind, QPushButton* button, const QString& setText, const QString& clearText)
{
    const bool set = button->text() == setText;
    admin_->setAll(kind, set);
    button->setText(set ? clearText : setText);
    loadGrid();
}

void TFormPass::done(int r)
{
    // Closing in any state discards an unsaved profile.
    profile_.reset();
    if (parameters_) {
        // The policy is kept as the page shows it; a value it refuses keeps
        // the screen open on the page.
        try {
            WritePasswordParameters(db_, parameters_->values());
        } catch (const velto::Error& e) {
            prompt_.error(e.message());
            pages_->setCurrentWidget(parameters_);
            return;
        }
    }
    ui::runAction(prompt_, [&] {
        ApplyLoggedOnUserRights(session_, admin_->close(session_.UserId));
    });
    QDialog::done(r);
}

} // namespace velto::shell
