/*
 * Runs the bank export dialog: it lists the bank templates, reshapes its entries for the chosen
 * one and hands everything entered to an export run. The controls are registered in controls_
 * under their object names, and a template's set-up comes back as a list of changes addressed by
 * those names. The constructor builds the controls and loads the list, the first show adds period
 * and dates, choosing a template applies its set-up, and Process collects the parameters and
 * starts the run. While the form fills itself, applying_ keeps its handlers from treating that as
 * user input.
 */
#include "bankfile/TFormOutDisk.h"
#include "bankfile/bank_format.h"

#include "bankfile/bank_export_form.h"
#include "bankfile/template_script.h"
#include "common/session/session.h"
#include "common/sql/employee_sql.h"
#include "platform/ui/boundary.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velto::bankfile {

namespace {

// Typed letters become capitals unless the set-up switched the entry to
// normal case.
void outDiskUpperCase(QLineEdit* e)
{
    // textEdited reports typing but not setText, so the setText below does not call this handler
    // again, and a value the form sets itself keeps its case. The property is read at each edit
    // because choosing a template can change it.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (e->property("normalCase").toBool())
            return;
        const QString up = t.toUpper();
        if (up != t) {
            // setText moves the cursor to the end, so its place is kept and put back. Typing "b"
            // between the letters of "AC" gives "AbC" with the cursor at 2, and then "ABC" with
            // the cursor still at 2.
            const int pos = e->cursorPosition();
            e->setText(up);
            e->setCursorPosition(pos);
        }
    });
}

void outDiskFillList(QComboBox* box, const QStringList& items)
{
    // The first item added to an empty box becomes the current one, so a refilled list starts on
    // its first entry. The blocker keeps that change silent.
    const QSignalBlocker block(box);
    box->clear();
    for (const QString& item : items) {
        // An item is "shown text, tab, value": "Amount with 2 Decimal\t0.00" shows the words and
        // keeps "0.00" as its data. Without a tab the text serves as both.
        const int tab = item.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            box->addItem(item, item);
        else
            box->addItem(item.left(tab), item.mid(tab + 1));
    }
}

// The template list: a template reached by the keyboard (arrows, page
// keys, typing its first letters) is chosen as a click chooses it, so the
// entries always belong to the template shown as current.
class OutDiskTemplateList : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Called after a key has moved the current row. It may be left empty, which the key handler
    // tests for.
    std::function<void()> chosenByKey;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // The row is compared before and after the list has handled the key, so a key that moves
        // nothing, such as Down on the last row, does not set the template up again and overwrite
        // what was entered since.
        const int before = currentRow();
        QListWidget::keyPressEvent(e);
        if (currentRow() >= 0 && currentRow() != before && chosenByKey)
            chosenByKey();
    }
};

} // namespace

// variants_ is made from ctx_ and not from the parameter, which has been moved from by then, so
// ctx_ has to be declared before variants_ in the class. The widgets come before the templates
// because loadTemplates fills the list that buildWidgets creates.
TFormOutDisk::TFormOutDisk(OutDiskContext ctx, QWidget* parent)
    : QDialog(parent), ctx_(std::move(ctx)), variants_(Variants::of(ctx_.session.customer))
{
    setObjectName(QStringLiteral("FormOutDisk"));
    setWindowTitle(QStringLiteral("Bank Export "));
    buildWidgets();
    loadTemplates();
    ui::runAction(ctx_.prompt, [this] { OutDiskFormCreate(ctx_.session.database()); });
}

// Creates the controls, registers them by name and lays them out. The names are a contract: other
// methods look a control up by name and cast it without a test, so renaming one or changing its
// type here means changing those places too.
void TFormOutDisk::buildWidgets()
{
    // Registers under the object name and returns the plain widget pointer, which is why the
    // callers cast back to the type they have just created.
    auto reg = [this](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        controls_.insert(w->objectName(), w);
        return w;
    };
    auto label = [&](const char* name, const char* caption) {
        return static_cast<QLabel*>(reg(new QLabel(QString::fromUtf8(caption), this), name));
    };
    auto edit = [&](const char* name, bool upper) {
        auto* e = static_cast<QLineEdit*>(reg(new QLineEdit(this), name));
        if (upper)
            outDiskUpperCase(e);
        return e;
    };
    auto combo = [&](const char* name, const QStringList& items) {
        auto* c = static_cast<QComboBox*>(reg(new QComboBox(this), name));
        outDiskFillList(c, items);
        return c;
    };
    auto date = [&](const char* name) {
        auto* d = static_cast<QDateEdit*>(reg(new QDateEdit(this), name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };

    auto* templates = new OutDiskTemplateList(this);
    templates->chosenByKey = [this] { DBLookupListBox1Click(); };
    list_ = static_cast<QListWidget*>(reg(templates, "DBLookupListBox1"));
    list_->setToolTip(QStringLiteral("<Double Click> to activate OR\r\nClick <Process> button"));
    process_ = static_cast<QPushButton*>(reg(new QPushButton(QStringLiteral("Process"), this), "BitBtn1"));
    auto* close = static_cast<QPushButton*>(reg(new QPushButton(QStringLiteral("Close"), this), "BitBtn2"));
    auto* setup = static_cast<QPushButton*>(reg(new QPushButton(QStringLiteral("Setup"), this), "SpeedButton1"));
    auto* templ = static_cast<QPushButton*>(reg(new QPushButton(QStringLiteral("Generate Template"), this), "btnTemplate"));
    auto* browse = static_cast<QPushButton*>(reg(new QPushButton(QStringLiteral("..."), this), "SpeedButton3"));

    periodGroup_ = static_cast<QGroupBox*>(reg(new QGroupBox(QStringLiteral("Select Pay Period"), this), "RadioGroupPrd"));
    periods_ = new QButtonGroup(this);
    auto* periodLayout = new QVBoxLayout(periodGroup_);
    // The position in this list is the button's id: 0 to 2 are the month choices, 3 and 4 special
    // and bonus, 5 to 9 the weeks, and 10 and 11 the claims when switched on. FormShow and
    // RadioGroupPrdClick rely on these numbers, so new choices belong at the end.
    periodItems_ = {QStringLiteral("Mid Month"), QStringLiteral("End Month"), QStringLiteral("Mid and End Month"),
                    QStringLiteral("Special Period"), QStringLiteral("Bonus Period")};
    for (int w = 1; w <= 5; ++w)
        periodItems_ << QStringLiteral("Week%1").arg(w);
    if (ctx_.claimSwitch)
        periodItems_ << QStringLiteral("1st Claim") << QStringLiteral("2st Claim");
    for (int i = 0; i < periodItems_.size(); ++i) {
        auto* b = new QRadioButton(periodItems_.at(i), periodGroup_);
        periods_->addButton(b, i);
        periodLayout->addWidget(b);
    }
    // End Month is the start value; FormShow changes it when the session's cycle is "M".
    periods_->button(1)->setChecked(true);
    auto* boxes = new QVBoxLayout;
    auto check = [&](const char* name, const char* caption) {
        auto* c = static_cast<QCheckBox*>(reg(new QCheckBox(QString::fromUtf8(caption), this), name));
        boxes->addWidget(c);
        return c;
    };
    check("SpecBox", "Special Period");
    check("BonusBox", "Bonus Period");
    // The claim boxes are created even when the claim switch is off and are just hidden, since
    // RadioGroupPrdClick and params() look them up in either case.
    check("Claim1Box", "1st Claim")->setVisible(ctx_.claimSwitch);
    check("Claim2Box", "2nd Claim")->setVisible(ctx_.claimSwitch);
    // The temporary byte arrays live until the end of the whole call, so the pointers passed to
    // check stay valid while it uses them.
    for (int w = 1; w <= 5; ++w)
        check(QStringLiteral("chkWeek%1").arg(w).toLatin1().constData(), QStringLiteral("Week%1").arg(w).toLatin1().constData());

    // Parameter rows: a label and every control that can sit on the row.
    auto* rows = new QGridLayout;
    int row = 0;
    // Controls that share a row stand side by side. A template's set-up can show or hide each of
    // them by name, and the stretch keeps those left over at the left edge.
    auto addRow = [&](QLabel* l, std::initializer_list<QWidget*> ws) {
        rows->addWidget(l, row, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* w : ws)
            h->addWidget(w);
        h->addStretch();
        rows->addLayout(h, row, 1);
        ++row;
    };
    addRow(label("Label1", " File Name "), {combo("ComboBoxDrive", ctx_.drives), edit("EditFileName", false), browse});
    addRow(label("Label2", "Transaction Date"), {date("DateEdit1")});
    addRow(label("Label3", "Transfer Date"), {date("DateEditTrf"), edit("EditPar", true)});
    addRow(label("Label5", "Company Code"), {edit("EditCoCode", true)});
    addRow(label("Label11", "Batch #"), {edit("Edit2", true)});
    addRow(label("Label4", "Sender's Convoy ID"),
           {edit("Edit4", true), combo("ComboBoxCategory", {}),
            combo("wwDBComboBox1", {QStringLiteral("By Empcode\tBy Empcode"), QStringLiteral("By Nric\tBy Nric")})});
    addRow(label("Label7", "Product Code"),
           {combo("ComboBoxMailInstruction", {}),
            combo("wwDBComboBoxProduct", {QStringLiteral("PLP\tPLP"), QStringLiteral("PLG\tPLG"), QStringLiteral("OCT\tOCT"),
                                          QStringLiteral("OPL\tOPL")})});
    // The data part of the decimal, product and date format entries is what gets stored in the
    // template's header when the list is bound to a column; the text part is for the user.
    addRow(label("Label8", "Payment Amount Format"),
           {combo("cbo1", {}), edit("Edit7", false), edit("Edit5", false),
            combo("wwDBComboBoxDecimal", {QStringLiteral("Amount W/O Decimal\t0"), QStringLiteral("Amount with 2 Decimal\t0.00")})});
    addRow(label("Label9", "Value Date Format"),
           {combo("wwDBComboBoxDateFormat", {QStringLiteral("DDMMYYYY\tDDMMYYYY"), QStringLiteral("YYYYMMDD\tYYYYMMDD"),
                                             QStringLiteral("DDMMYY\tDDMMYY"), QStringLiteral("YYMMDD\tYYMMDD")}),
            edit("Edit3", false)});
    addRow(label("Label10", "Sort by"),
           {combo("wwDBComboBoxSort", {QStringLiteral("By Empcode\tEMP_NO"), QStringLiteral("By Name\tEMP_NAME"),
                                       QStringLiteral("Default\tDefault")})});
    // Index 2 is "Default", so without a choice the sort is left at that. params() passes the
    // shown text on and not the data part.
    static_cast<QComboBox*>(controls_.value(QStringLiteral("wwDBComboBoxSort")))->setCurrentIndex(2);
    addRow(label("lblcbbLevel", "Instruction Type"), {combo("cbbLevel", {})});
    addRow(label("LabelOther", "Other"), {edit("EditOther", false)});

    auto group = [&](const char* name, const char* caption, QWidget* inner) {
        auto* g = static_cast<QGroupBox*>(reg(new QGroupBox(QString::fromUtf8(caption), this), name));
        auto* l = new QHBoxLayout(g);
        l->addWidget(inner);
        return g;
    };
    auto* groups = new QHBoxLayout;
    groups->addWidget(group("GroupBox2", "Normal /Express Service",
                            combo("ComboBoxUOB", {QStringLiteral("Normal"), QStringLiteral("Express")})));
    groups->addWidget(group("GroupBox1", "Subsidiary Identifier (optional)", combo("wwDBLookupCombo1", {})));
    groups->addWidget(group("GroupBoxFile", "Filename",
                            combo("wwDBComboBoxFile", {QStringLiteral("Standard\tStandard"), QStringLiteral("UITIddmmNN\tUITIddmmNN")})));
    groups->addWidget(group("grpDBS", "DBS option",
                            combo("cbbDBS", {QStringLiteral("DBS1"), QStringLiteral("DBS2"), QStringLiteral("NDBS1"),
                                             QStringLiteral("NDBS2")})));

    // The standing-order panel.
    auto* panel = static_cast<QFrame*>(reg(new QFrame(this), "pnlBTM"));
    auto* pl = new QGridLayout(panel);
    int pr = 0;
    // Puts two caption and control pairs on each grid row. The sixth call has pr = 5 and lands on
    // row 2, with its caption in column 2 and its control in column 3.
    auto panelRow = [&](const char* caption, QWidget* w) {
        pl->addWidget(new QLabel(QString::fromUtf8(caption), panel), pr / 2, (pr % 2) * 2);
        pl->addWidget(w, pr / 2, (pr % 2) * 2 + 1);
        ++pr;
    };
    panelRow("Department Code", combo("cboDeptCode", {}));
    panelRow("Standing Order No.", edit("edtSON", true));
    panelRow("Batch No.", edit("edtBatchNo", true));
    panelRow("Transaction Code", combo("cboTransCode", {QStringLiteral("SAL - Salary")}));
    panelRow("Charge Code", edit("edtChargeCode", true));
    panelRow("Cycle Code", combo("cboCycleCode", {QStringLiteral("M - Monthly")}));
    panelRow("G/L Code", combo("cboGLCode", {QStringLiteral("511 - Current Account")}));
    panelRow("Commence Date", date("dtCommenceDate"));
    panelRow("Expiry Date", date("dtExpireDate"));
    panelRow("Payment No.", edit("edtPaymentNo", true));
    panelRow("Reference", edit("edtReference", true));
    panelRow("Currency", edit("edtCurrency", true));
    static_cast<QLineEdit*>(controls_.value(QStringLiteral("edtBatchNo")))->setText(QStringLiteral("001"));
    static_cast<QLineEdit*>(controls_.value(QStringLiteral("edtChargeCode")))->setText(QStringLiteral("D"));
    static_cast<QLineEdit*>(controls_.value(QStringLiteral("edtPaymentNo")))->setText(QStringLiteral("001"));
    static_cast<QLineEdit*>(controls_.value(QStringLiteral("edtCurrency")))->setText(QStringLiteral("SGD"));
    // Hidden until a template's set-up makes it visible. params() reads the panel's entries all
    // the same, so the defaults above reach the run even when the panel was not shown.
    panel->hide();

    auto* ocbc = static_cast<QCheckBox*>(reg(new QCheckBox(QStringLiteral("Print Control Total Report?"), this), "chkOCBC"));
    auto* errorLog = static_cast<QCheckBox*>(
        reg(new QCheckBox(QStringLiteral("Enable Error Log Report ?"), this), "DBCheckBoxBANK_ERROR_LOG"));
    // Shown by F10 in keyPressEvent, which first loads the stored flag into it.
    errorLog->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(list_, 1);
    left->addWidget(periodGroup_);
    left->addLayout(boxes);
    auto* right = new QVBoxLayout;
    right->addLayout(rows);
    right->addLayout(groups);
    right->addWidget(panel);
    right->addWidget(ocbc);
    right->addWidget(errorLog);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(templ);
    buttons->addWidget(setup);
    buttons->addStretch();
    buttons->addWidget(process_);
    buttons->addWidget(close);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(body, 1);
    all->addLayout(buttons);

    // Connected last, because connectWidgets finds its controls by name, and so that the default
    // values set above do not set off handlers.
    connectWidgets(close, setup, browse, templ, errorLog);
    resize(900, 620);
}

// What the buttons, the period choice and the template's header controls do.
void TFormOutDisk::connectWidgets(QPushButton* close, QPushButton* setup, QPushButton* browse, QPushButton* templ,
                                  QCheckBox* errorLog)
{
    // The first click of a double click arrives here before the double click is reported, so the
    // template has been set up by the time the run below starts.
    connect(list_, &QListWidget::itemClicked, this, [this] { DBLookupListBox1Click(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { BitBtn1Click(); });
    connect(process_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // idClicked, like activated on the lists below, reports user choices alone. Code that checks a
    // button or sets an index has to call the matching method itself if it wants the effect.
    connect(periods_, &QButtonGroup::idClicked, this, [this] { RadioGroupPrdClick(); });
    connect(static_cast<QComboBox*>(controls_.value(QStringLiteral("ComboBoxUOB"))), &QComboBox::activated, this,
            [this] { ComboBoxUOBChange(); });
    connect(static_cast<QComboBox*>(controls_.value(QStringLiteral("wwDBComboBoxFile"))), &QComboBox::activated, this,
            [this] { wwDBComboBoxFileCloseUp(); });
    // Chooses a printer and prints nothing: the name is kept in the session when the dialog is
    // accepted, and cancelling leaves the former one.
    connect(setup, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted)
            ctx_.session.PrinterName = printer.printerName();
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        auto* name = static_cast<QLineEdit*>(controls_.value(QStringLiteral("EditFileName")));
        const QString chosen = QFileDialog::getSaveFileName(this, QString(), name->text(), QStringLiteral("TXT (*.TXT);;ALL (*.*)"));
        // A cancelled dialog gives an empty string and leaves the name alone. Otherwise the former
        // name goes along with the chosen one, so that its extension can be taken into account.
        if (!chosen.isEmpty())
            name->setText(KeepOldExtension(name->text(), chosen));
    });
    // Each change of the commence date overwrites the expiry date, including one already entered.
    // Whoever sets both has to set the commence date first.
    connect(static_cast<QDateEdit*>(controls_.value(QStringLiteral("dtCommenceDate"))), &QDateEdit::dateChanged, this,
            [this](QDate d) { static_cast<QDateEdit*>(controls_.value(QStringLiteral("dtExpireDate")))->setDate(d); });
    // One handler serves the date and the company code. dateChanged and textChanged also fire when
    // code sets the value, so the handler itself has to tell the form's own changes from the
    // user's.
    auto svenska = [this] { svenskaEntryChanged(); };
    connect(templ, &QPushButton::clicked, this, [this] { btnTemplateClick(); });
    connect(static_cast<QDateEdit*>(controls_.value(QStringLiteral("DateEdit1"))), &QDateEdit::dateChanged, this, svenska);
    connect(static_cast<QLineEdit*>(controls_.value(QStringLiteral("EditCoCode"))), &QLineEdit::textChanged, this, svenska);
    for (const char* name : {"wwDBComboBoxProduct", "wwDBComboBoxDecimal", "wwDBComboBoxDateFormat"}) {
        auto* box = static_cast<QComboBox*>(controls_.value(QString::fromLatin1(name)));
        // A choice in a bound list is written to the template's header at once, not when Process
        // is pressed. The column is read at that moment because each template's set-up can bind
        // the list to another column; an unbound list writes nothing.
        connect(box, &QComboBox::activated, this, [this, box] {
            const QString column = box->property("boundColumn").toString();
            if (column.isEmpty() || applying_)
                return;
            ui::runAction(ctx_.prompt, [&] {
                SetTemplateHeaderColumn(ctx_.session.database(), currentCode(), column, box->currentData().toString());
            });
        });
    }
    // toggled also fires for setChecked, so without the applying_ test loading the stored flag
    // would write it straight back.
    connect(errorLog, &QCheckBox::toggled, this, [this](bool on) {
        if (applying_)
            return;
        ui::runAction(ctx_.prompt, [&] { SetBankErrorLogFlag(ctx_.session.database(), on); });
    });
}

void TFormOutDisk::loadTemplates()
{
    list_->clear();
    const auto rows = ui::runActionAnswer(ctx_.prompt, [&] {
        for (const BankTemplateEntry& t : ListBankTemplates(ctx_.session.database(), ctx_.tag == 99, BankFormats::given(ctx_.formats))) {
            // Creating the item with the list as its parent adds it and gives the list its
            // ownership. The code kept in the user role identifies the template from here on; the
            // description is for display.
            auto* item = new QListWidgetItem(t.desc, list_);
            item->setData(Qt::UserRole, t.code);
        }
        return true;
    });
    Q_UNUSED(rows);
}

// A show event comes each time the dialog is shown again, but FormShow appends to the window title
// and resets the dates, so it runs for the first one alone.
void TFormOutDisk::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!shown_)
        FormShow();
}

void TFormOutDisk::FormShow()
{
    // Set before anything else, so that another show event arriving during the work below does not
    // start it again.
    shown_ = true;
    common::Session& s = ctx_.session;
    ui::runAction(ctx_.prompt, [&] {
        // Without a period year the first four characters of the period are used, so "202403"
        // looks for 2024. A missing row is reported and the form stays open.
        if (!CompanyParameterRowExists(s.database(), s.PeriodYear.isEmpty() ? s.EditPeriod.left(4) : s.PeriodYear))
            ctx_.prompt.info(QStringLiteral("Company parameter not found !"));
    });
    // A cycle other than "M" or "E" leaves the constructor's End Month checked.
    if (s.EditCycle == QLatin1String("M"))
        periods_->button(0)->setChecked(true);
    else if (s.EditCycle == QLatin1String("E"))
        periods_->button(1)->setChecked(true);
    const QDate today = QDate::currentDate();
    static_cast<QDateEdit*>(controls_.value(QStringLiteral("DateEdit1")))->setDate(today);
    static_cast<QDateEdit*>(controls_.value(QStringLiteral("DateEditTrf")))->setDate(today);
    // Added to the title set in the constructor: period 202403 with cycle "E" gives "Bank Export
    // -[Period:202403 - End ]". Any other cycle shows as "Mid".
    setWindowTitle(windowTitle() + QStringLiteral("-[Period:") + s.EditPeriod + QStringLiteral(" - ")
                   + (s.EditCycle == QLatin1String("E") ? QStringLiteral("End") : QStringLiteral("Mid")) + QStringLiteral(" ]"));
    // The test for an empty maintenance id matters: without it, a session with an empty user id
    // would match and see the button.
    controls_.value(QStringLiteral("btnTemplate"))->setVisible(!ctx_.maintenanceUserId.isEmpty() && s.UserId == ctx_.maintenanceUserId);
    // With tag 99 the user is not asked for a file name. The fixed name is passed to the first
    // template's set-up as the current one, and the name that set-up returns then takes its place
    // in the hidden entry.
    if (ctx_.tag == 99) {
        auto* name = static_cast<QLineEdit*>(controls_.value(QStringLiteral("EditFileName")));
        name->setText(s.WorkFolder + QStringLiteral("/OUTFILE.TXT"));
        name->hide();
        controls_.value(QStringLiteral("Label1"))->hide();
        if (list_->count() > 0) {
            list_->setCurrentRow(0);
            DBLookupListBox1Click();
        }
    }
    // The preselection above does not count as a choice. Until a template is chosen after this
    // point, params() passes an empty format code.
    formatChosen_ = false;
}

QStringList TFormOutDisk::listedCodes() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out << list_->item(i)->data(Qt::UserRole).toString();
    return out;
}

// Empty when no row is current, which the callers that need a template take as a reason to do
// nothing.
QString TFormOutDisk::currentCode() const
{
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Chooses a template as a click would. setCurrentRow raises neither the click signal nor the
// list's key hook, so the set-up is called here. A code that is not listed leaves the current
// choice as it was.
void TFormOutDisk::chooseTemplate(const QString& code)
{
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->data(Qt::UserRole).toString() == code) {
            list_->setCurrentRow(i);
            DBLookupListBox1Click();
            return;
        }
}

// Gathers what the set-up of a format needs from the session, the company's data and the present
// entries, lets SetupBankFormat work out the changes and applies them to the form. Mouse, keyboard
// and chooseTemplate all come through here.
void TFormOutDisk::DBLookupListBox1Click()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    // Set before the set-up runs, so a template whose set-up fails still counts as chosen when
    // Process is pressed.
    formatChosen_ = true;
    ui::runAction(ctx_.prompt, [&] {
        common::Session& s = ctx_.session;
        FormatSetupContext fc;
        fc.code = code;
        fc.msg1 = TemplateHeaderColumn(s.database(), code, QStringLiteral("MSG1"));
        fc.exportPeriod = s.EditPeriod;
        fc.logonPeriod = s.EditPeriod;
        fc.variants = variants_;
        // The company's data is looked up by year, the first four characters of the period,
        // together with the selected company.
        const OutDiskCompany co = LoadOutDiskCompany(s.database(), s.EditPeriod.left(4), s.SelectedCompanyCode);
        fc.companyName = co.company;
        fc.reportsCompany = reportsCompany();
        fc.cbankCode = co.cbankCode;
        fc.cbankBranch = co.cbankBranch;
        fc.cbankAccountNo = co.cbankAccountNo;
        fc.currentFileName = static_cast<QLineEdit*>(controls_.value(QStringLiteral("EditFileName")))->text();
        fc.companyId = static_cast<QLineEdit*>(controls_.value(QStringLiteral("EditCoCode")))->text();
        fc.reportsFolder = ctx_.reportsFolder;
        // This points at a member of the form, so what is recorded there is still known when the
        // next template is set up.
        fc.dbsSequenceRaised = &dbsSequenceRaised_;
        fc.formats = ctx_.formats;
        // The changes are worked out in full before the first is applied, so an error in
        // SetupBankFormat leaves the controls as they were.
        apply(SetupBankFormat(s.database(), fc));
    });
    // The applied changes may have made the name controls visible again, so they are hidden after
    // apply and not before. The focus goes back to the list so that the arrow keys go on choosing
    // templates.
    if (ctx_.tag == 99) {
        controls_.value(QStringLiteral("EditFileName"))->hide();
        controls_.value(QStringLiteral("Label1"))->hide();
        controls_.value(QStringLiteral("SpeedButton3"))->hide();
        list_->setFocus();
    }
}

void TFormOutDisk::svenskaEntryChanged()
{
    if (currentCode() != QLatin1String("SVENSKA") || applying_)
        return;
    auto* name = static_cast<QLineEdit*>(controls_.value(QStringLiteral("EditFileName")));
    // The name follows date and company code as long as it is still the one proposed. Once the
    // user has typed another, it is kept until a template is set up again.
    if (name->text() != proposedFileName_)
        return;
    common::Session& s = ctx_.session;
    ui::runAction(ctx_.prompt, [&] {
        // Stored before it is put into the entry, so that the next change again finds entry and
        // proposal equal and can renew the name.
        proposedFileName_ = SvenskaDefaultFileName(ctx_.reportsFolder, reportsCompany(), s.EditPeriod,
                                                   static_cast<QDateEdit*>(controls_.value(QStringLiteral("DateEdit1")))->date(),
                                                   static_cast<QLineEdit*>(controls_.value(QStringLiteral("EditCoCode")))->text());
        name->setText(proposedFileName_);
    });
}

// Writes the chosen template as a script file and returns its path, or an empty string when no
// template is chosen or the writing failed. The file name is fixed, so a second call uses the same
// file.
QString TFormOutDisk::btnTemplateClick()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return {};
    QString file;
    ui::runAction(ctx_.prompt, [&] {
        const QString folder = ctx_.tempFolder.isEmpty() ? QDir::temp().filePath(QStringLiteral("VELTO")) : ctx_.tempFolder;
        QDir().mkpath(folder);
        const QString target = QDir(folder).filePath(QStringLiteral("BANKTEMPLATE.txt"));
        WriteTemplateScript(ctx_.session.database(), code, target);
        // Assigned after the script is written, so the path returned belongs to a finished file.
        file = target;
    });
    return file;
}

void TFormOutDisk::apply(const FormatSetup& setup)
{
    // The changes set texts and dates, whose signals reach svenskaEntryChanged. Without this flag
    // that handler would work with a half-filled form.
    applying_ = true;
    // The order of the changes counts. Refilling a list puts it on its first entry, so a change
    // that chooses an entry has to follow the one that fills the list.
    for (const FormChange& c : setup.changes)
        applyChange(c);
    proposedFileName_ = setup.fileName;
    // Set after the changes, so the set-up's file name wins over a text change addressed to the
    // same entry.
    static_cast<QLineEdit*>(controls_.value(QStringLiteral("EditFileName")))->setText(setup.fileName);
    // A set-up without a line count leaves the count of the earlier template in force.
    if (setup.paymentLineCount > 0)
        paymentLineCount_ = setup.paymentLineCount;
    // Done after the changes, since these decide both the bound column and the entries to search.
    for (const char* name : {"wwDBComboBoxProduct", "wwDBComboBoxDecimal", "wwDBComboBoxDateFormat"})
        syncBoundList(static_cast<QComboBox*>(controls_.value(QString::fromLatin1(name))));
    applying_ = false;
}

void TFormOutDisk::syncBoundList(QComboBox* box)
{
    const QString column = box->property("boundColumn").toString();
    if (column.isEmpty())
        return;
    // The stored value is matched against the data part: "0.00" selects "Amount with 2 Decimal". A
    // value not in the list leaves the choice as it is. Setting the index does not raise
    // activated, so nothing is written back to the template.
    const QString stored = TemplateHeaderColumn(ctx_.session.database(), currentCode(), column);
    const int at = box->findData(stored);
    if (at >= 0)
        box->setCurrentIndex(at);
}

void TFormOutDisk::applyChange(const FormChange& c)
{
    // A change for a name the form does not have is skipped, and so is a kind that does not fit
    // the control, because the casts below then give null. A set-up can therefore address a
    // control without asking whether it exists.
    QWidget* w = controls_.value(c.control);
    if (!w)
        return;
    using K = FormChange::Kind;
    auto* line = qobject_cast<QLineEdit*>(w);
    auto* box = qobject_cast<QComboBox*>(w);
    switch (c.kind) {
    case K::Visible:
        w->setVisible(c.value.toBool());
        break;
    case K::Caption:
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(c.value.toString());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(c.value.toString());
        break;
    case K::Text:
        if (line)
            line->setText(c.value.toString());
        else if (box) {
            // A drive entry is chosen by the letter it holds.
            for (int i = 0; i < box->count(); ++i)
                if (box->itemText(i).contains(c.value.toString())) {
                    // The first entry containing the text is taken; when none does, the current
                    // one stays.
                    box->setCurrentIndex(i);
                    break;
                }
        }
        break;
    case K::MaxLength:
        // Zero or less lifts the limit, 32767 being the default of a line edit. A shorter limit
        // cuts text already in the entry, so a longer text has to come after the change that
        // raises the limit.
        if (line)
            line->setMaxLength(c.value.toInt() > 0 ? c.value.toInt() : 32767);
        break;
    case K::Items:
        if (box)
            outDiskFillList(box, c.value.toStringList());
        break;
    case K::Chosen:
        if (box) {
            const QSignalBlocker block(box);
            // The value is a position, not a text. With -1 nothing is chosen, and chosenValue then
            // returns an empty string.
            box->setCurrentIndex(c.value.toInt());
        }
        break;
    case K::Enabled:
        w->setEnabled(c.value.toBool());
        break;
    case K::NormalCase:
        // Read by the handler in outDiskUpperCase at the next edit. Text already in the entry is
        // not changed, and entries built without that handler take no notice.
        w->setProperty("normalCase", c.value.toBool());
        break;
    case K::Width:
        w->setMinimumWidth(c.value.toInt());
        break;
    case K::Date:
        if (auto* d = qobject_cast<QDateEdit*>(w))
            d->setDate(c.value.toDate());
        break;
    case K::Bind:
        // An empty column name unbinds the list: its choices are then neither stored in the
        // template nor loaded from it.
        w->setProperty("boundColumn", c.value.toString());
        break;
    case K::Left:
        break;   // the panel sits in the layout; its place shows with its visibility
    }
}

void TFormOutDisk::ComboBoxUOBChange()
{
    auto* uob = static_cast<QComboBox*>(controls_.value(QStringLiteral("ComboBoxUOB")));
    auto* name = static_cast<QLineEdit*>(controls_.value(QStringLiteral("EditFileName")));
    const QString code = currentCode();
    name->setText(UobServiceFileName(BankFormats::given(ctx_.formats).of(code), uob->currentText(), name->text()));
    // For formats with this flag, Express fixes the product to the first entry. Going back to
    // Normal opens the list again but does not bring back the earlier product.
    if (BankFormats::given(ctx_.formats).of(code).expressLocksProduct) {
        auto* product = static_cast<QComboBox*>(controls_.value(QStringLiteral("wwDBComboBoxProduct")));
        if (uob->currentText() == QLatin1String("Express")) {
            product->setCurrentIndex(0);
            product->setEnabled(false);
        } else if (uob->currentText() == QLatin1String("Normal"))
            product->setEnabled(true);
    }
}

void TFormOutDisk::wwDBComboBoxFileCloseUp()
{
    auto* box = static_cast<QComboBox*>(controls_.value(QStringLiteral("wwDBComboBoxFile")));
    const QWidget* group = controls_.value(QStringLiteral("GroupBoxFile"));
    // The second naming counts while its group is shown; a choice left in a hidden group falls
    // back to the standard, 0. isHidden looks at the group's own state, so the answer does not
    // depend on the dialog being on screen.
    const int chosen = box->currentIndex() == 1 && !group->isHidden() ? 1 : 0;
    static_cast<QLineEdit*>(controls_.value(QStringLiteral("EditFileName")))->setText(FileChoiceFileName(BankFormats::given(ctx_.formats).of(currentCode()), chosen));
}

void TFormOutDisk::RadioGroupPrdClick()
{
    // The extra boxes can be combined with the three month choices, ids 0 to 2. With Week1, id 5,
    // they are disabled; their ticks stay visible, but params() ignores them.
    const bool periodRuns = periods_->checkedId() >= 0 && periods_->checkedId() < 3;
    for (const char* name : {"SpecBox", "BonusBox", "Claim1Box", "Claim2Box"})
        controls_.value(QString::fromLatin1(name))->setEnabled(periodRuns);
    for (int w = 1; w <= 5; ++w)
        controls_.value(QStringLiteral("chkWeek%1").arg(w))->setEnabled(periodRuns);
}

QString TFormOutDisk::reportsCompany() const
{
    // The company's own folder under the reports root: its name as the
    // bank files carry it, else the logon's, else its code.
    const common::Session& s = ctx_.session;
    // This reads the database on each call, so the callers in this class make it inside
    // ui::runAction.
    const QString name = LoadOutDiskCompany(s.database(), s.EditPeriod.left(4), s.SelectedCompanyCode).company.trimmed();
    if (!name.isEmpty())
        return name;
    return s.CompanyName.trimmed().isEmpty() ? s.CompanyCode : s.CompanyName;
}

QString TFormOutDisk::periodChoice() const
{
    // Returns the button's caption, so a changed caption also changes what the run receives. With
    // no button checked the id is -1 and the result is empty.
    return periodItems_.value(periods_->checkedId());
}

QString TFormOutDisk::chosenValue(const QComboBox* box) const
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

// Takes one snapshot of form and session for a run and changes nothing in the form. Hidden
// controls are read too; for those whose visibility matters, a separate field tells whether they
// were shown.
BankExportParams TFormOutDisk::params() const
{
    const common::Session& s = ctx_.session;
    auto text = [this](const char* name) { return static_cast<QLineEdit*>(controls_.value(QString::fromLatin1(name)))->text(); };
    auto box = [this](const char* name) { return static_cast<QComboBox*>(controls_.value(QString::fromLatin1(name))); };
    auto date = [this](const char* name) { return static_cast<QDateEdit*>(controls_.value(QString::fromLatin1(name)))->date(); };
    auto ticked = [this](const char* name) {
        auto* c = static_cast<QCheckBox*>(controls_.value(QString::fromLatin1(name)));
        // A disabled box does not count even when ticked: Special Period ticked and Week2 chosen
        // afterwards gives false.
        return c->isChecked() && c->isEnabled();
    };
    // Tests the control's own hidden state. A control inside a hidden parent still counts as shown
    // unless it was hidden itself.
    auto shown = [this](const char* name) { return !controls_.value(QString::fromLatin1(name))->isHidden(); };

    BankExportParams p;
    // Empty until a template has been chosen, even if the list already shows a current row.
    p.formatCode = formatChosen_ ? currentCode() : QString();
    p.mode = ctx_.mode;
    p.period = s.EditPeriod;
    p.cycle = s.EditCycle;
    p.userId = s.UserId;
    p.userRole = s.UserRole;
    p.maintenanceUserId = ctx_.maintenanceUserId;
    p.rightKey = BankExportMenuKey(ctx_.mode, ctx_.tag);
    // The three filters are joined with nothing between them, so each part has to bring along
    // whatever connects it to the one before.
    p.logonFilter = s.EmployeeFilter + s.QueryProfileFilter + common::HideWageFilter(s.HideWage, s.HideWageCondition);
    p.periodChoice = periodChoice();
    p.specialPeriod = ticked("SpecBox");
    p.bonusPeriod = ticked("BonusBox");
    p.firstClaim = ticked("Claim1Box") && ctx_.claimSwitch;
    p.secondClaim = ticked("Claim2Box") && ctx_.claimSwitch;
    // The weeks come out in ascending order without duplicates: ticks on Week3 and Week1 give 1,
    // 3.
    for (int w = 1; w <= 5; ++w)
        if (ticked(QStringLiteral("chkWeek%1").arg(w).toLatin1().constData()))
            p.weeks << w;
    p.sort = box("wwDBComboBoxSort")->currentText();
    p.sortVisible = shown("wwDBComboBoxSort");
    p.dbsGroup = box("cbbDBS")->currentText();
    p.valueDate = date("DateEdit1");
    p.transferDate = date("DateEditTrf");
    p.now = QDateTime::currentDateTime();
    p.formats = ctx_.formats;
    p.particulars = text("EditPar");
    p.companyId = text("EditCoCode");
    p.batchId = text("Edit2");
    p.paymentCode = text("Edit3");
    p.senderReference = text("Edit4");
    p.customerReference = text("Edit5");
    p.additionalInfo = text("Edit7");
    p.otherEntry = text("EditOther");
    // A name on a drive of the original platform ("A:\\IBGGROUP" of the
    // service choice) or a relative one goes to the period's reports folder,
    // a path typed lands where it points, and one that climbs with ".." is
    // refused.
    p.reportsFolder = ctx_.reportsFolder;
    p.reportsCompany = reportsCompany();
    p.fileName = ReportFolderName(text("EditFileName"), ctx_.reportsFolder, p.reportsCompany, s.EditPeriod);
    p.driveVisible = shown("ComboBoxDrive");
    p.outputFolder = box("ComboBoxDrive")->currentText();
    p.workFolder = s.WorkFolder;
    p.comboUob = box("ComboBoxUOB")->currentText();
    p.comboUobIndex = box("ComboBoxUOB")->currentIndex();
    p.productText = box("wwDBComboBoxProduct")->currentText();
    p.productValue = chosenValue(box("wwDBComboBoxProduct"));
    // Counted from one: 1 for "By Empcode", 2 for "By Nric", 0 when nothing is chosen.
    p.transactionItem = box("wwDBComboBox1")->currentIndex() + 1;
    p.transactionText = box("wwDBComboBox1")->currentText();
    p.levelValue = chosenValue(box("cbbLevel"));
    p.levelText = box("cbbLevel")->currentText();
    p.mailInstruction = box("ComboBoxMailInstruction")->currentText();
    p.mailInstructionVisible = shown("ComboBoxMailInstruction");
    p.category = box("ComboBoxCategory")->currentText();
    p.cbo1 = box("cbo1")->currentText();
    p.cbo1Index = box("cbo1")->currentIndex();
    p.cbo1Visible = shown("cbo1");
    p.dateFormatChoice = box("wwDBComboBoxDateFormat")->currentText();
    p.subsidiary = box("wwDBLookupCombo1")->currentText();
    p.deptCode = box("cboDeptCode")->currentText();
    p.standingOrderNo = text("edtSON");
    p.batchNo = text("edtBatchNo");
    p.transCode = box("cboTransCode")->currentText();
    p.chargeCode = text("edtChargeCode");
    p.cycleCode = box("cboCycleCode")->currentText();
    p.glCode = box("cboGLCode")->currentText();
    p.commenceDate = date("dtCommenceDate");
    p.expireDate = date("dtExpireDate");
    p.paymentNo = text("edtPaymentNo");
    p.reference = text("edtReference");
    p.currency = text("edtCurrency");
    // A template's set-up can change these captions, so the run gets them as they stand now, next
    // to the entries they describe.
    for (const char* l : {"Label3", "Label4", "Label5", "Label11"})
        p.labelCaptions.insert(QString::fromLatin1(l), static_cast<QLabel*>(controls_.value(QString::fromLatin1(l)))->text());
    p.fileNameChoice = box("wwDBComboBoxFile")->currentText();
    p.fileNameChoiceIndex = box("wwDBComboBoxFile")->currentIndex();
    p.fileNameChoiceVisible = shown("GroupBoxFile");
    // A tick left over from an earlier template does not count once the box is hidden.
    p.printControlReport = shown("chkOCBC") && ticked("chkOCBC");
    p.variants = variants_;
    p.maintenanceUser = !ctx_.maintenanceUserId.isEmpty() && s.UserId == ctx_.maintenanceUserId;
    p.companyCode = s.SelectedCompanyCode;
    return p;
}

BankRunResult TFormOutDisk::BitBtn1Click()
{
    // Cleared first, so a run that fails returns an empty result and not that of the run before.
    lastResult_ = {};
    // Disabled for the length of the run, so the button cannot start a second one while the first
    // is still busy.
    process_->setEnabled(false);
    ui::runAction(ctx_.prompt, [&] {
        // Collected inside the action because params() reads the database, and once, so later
        // changes in the form do not reach this run.
        const BankExportParams p = params();
        // Takes its parameters as an argument so that cycleLock can run the export itself, more
        // than once or with altered parameters if it needs to.
        auto run = [&](const BankExportParams& with) {
            return BankExportRun(ctx_.session.database(), with, ctx_.prompt, ctx_.progress, ctx_.steps).run();
        };
        // The database is asked about the lock when a handler for it was supplied; without one the
        // export runs directly.
        if (ctx_.cycleLock && OutDiskCycleLockInForce(ctx_.session.database()))
            lastResult_ = ctx_.cycleLock(p, run);
        else
            lastResult_ = run(p);
        // Where the file went, in full: the name in the box may be a default that was moved.
        if (lastResult_.written)
            for (const QString& f : lastResult_.files)
                ctx_.prompt.info(QStringLiteral("Bank Filename : ") + QDir::toNativeSeparators(QFileInfo(f).absoluteFilePath())
                                 + QStringLiteral(" is generated!"));
    });
    process_->setEnabled(true);
    return lastResult_;
}

void TFormOutDisk::keyPressEvent(QKeyEvent* e)
{
    // Enter moves to the next entry, as Tab does. Passed on to QDialog, it would press the default
    // button instead.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_F10) {
        const QString& user = ctx_.session.UserId;
        if ((!ctx_.maintenanceUserId.isEmpty() && user == ctx_.maintenanceUserId) || user == QLatin1String("MASTER")) {
            auto* box = static_cast<QCheckBox*>(controls_.value(QStringLiteral("DBCheckBoxBANK_ERROR_LOG")));
            // Loading the stored flag must not count as the user's click, so the toggled handler
            // is held off until the box shows the value.
            applying_ = true;
            ui::runAction(ctx_.prompt, [&] { box->setChecked(BankErrorLogFlag(ctx_.session.database())); });
            applying_ = false;
            box->show();
        }
        // F10 ends here for other users too: nothing appears, and the key is not passed on.
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace velto::bankfile
