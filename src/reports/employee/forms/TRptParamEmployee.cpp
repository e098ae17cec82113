/*
 * Runs one parameter dialog for two reports, the employee profile and the allowance detail, with
 * the mode fixed at construction. The constructor fills all the range boxes and then hides what
 * the mode does not use. Preview turns the current state of the widgets into the matching
 * parameter struct, has the report built and laid out, and shows it. The report session is derived
 * once when the dialog opens and serves the employee list, the reports and the footer editor's
 * rights check.
 */
#include "reports/employee/forms/TRptParamEmployee.h"
#include "reports/forms/report_session_contexts.h"

#include "common/session/command_right.h"
#include "common/session/session.h"
#include "common/session/stored_settings.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "reports/employee/employee_report_common.h"
#include "reports/employee/forms/TFormRptFooter.h"
#include "shell/main/allowance_listing.h"
#include "shell/main/code_listing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::reports {

namespace {
QString q(const char* s) { return QString::fromLatin1(s); }

// The caller adds entries with the label as text and the key as item data. The activated signal
// comes only from a user's choice, so the defaults set later by code do not pass through this
// handler.
QComboBox* rangeBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(q(name));
    box->setEditable(true);
    // The box holds the number or code itself; the list shows it with its name.
    QObject::connect(box, qOverload<int>(&QComboBox::activated), box,
                     [box](int i) { box->setEditText(box->itemData(i).toString()); });
    return box;
}

QCheckBox* option(QGroupBox* group, QVBoxLayout* layout, const char* name, const char* caption, bool checked = true)
{
    auto* box = new QCheckBox(q(caption), group);
    box->setObjectName(q(name));
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

// Right click on a box opens the footer editor.
class RightClick : public QObject {
public:
    // Belongs to the box it watches and is deleted with it. It needs no Q_OBJECT, as it only
    // overrides a virtual method and has no signals or slots.
    RightClick(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The event type is tested first because the cast to QMouseEvent is valid only for mouse
        // events.
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            action_();
            // Consumes the right press so the checkbox never sees it; other events return false
            // and go on as usual, so a left click still toggles the box.
            return true;
        }
        return false;
    }

private:
    std::function<void()> action_;
};
} // namespace

TRptParamEmployee::TRptParamEmployee(db::Database& db, common::Session& session, ui::Prompt& prompt, Mode mode,
                                     QWidget* parent)
    : QDialog(parent), db_(db), session_(session), prompt_(prompt), mode_(mode), reportSession_(ReportSessionOf(session))
{
    setObjectName(q("RptParamEmployee"));
    setWindowTitle(q("Print Employee Detail"));

    auto* ranges = new QFormLayout;
    empFrom_ = rangeBox(this, "EmpFrom");
    empTo_ = rangeBox(this, "EmpTo");
    // Sorted by number, so the first and last entries used as defaults below span every employee
    // the user may see.
    const QList<EmployeeChoice> employees = VisibleEmployees(db, reportSession_, q("EMP_NO"));
    for (const EmployeeChoice& e : employees)
        for (QComboBox* box : {empFrom_, empTo_})
            box->addItem(e.empNo + QLatin1Char(' ') + e.name, e.empNo);
    empFrom_->setEditText(employees.isEmpty() ? QString() : employees.first().empNo);
    empTo_->setEditText(employees.isEmpty() ? QString() : employees.last().empNo);
    auto* empRow = new QHBoxLayout;
    empRow->addWidget(empFrom_);
    empRow->addWidget(new QLabel(q("To"), this));
    empRow->addWidget(empTo_);
    ranges->addRow(q("Employee Range"), empRow);

    codeFrom_ = rangeBox(this, "CodeFrom");
    codeTo_ = rangeBox(this, "CodeTo");
    // The first four characters of the edit period are the year whose codes are offered. The boxes
    // are filled in both modes, though only the allowance report reads them.
    const QList<shell::CategoryCode> codes = shell::YearAllowanceCodes(db, session.EditPeriod.left(4));
    for (const shell::CategoryCode& c : codes)
        for (QComboBox* box : {codeFrom_, codeTo_})
            box->addItem(c.code + QLatin1Char(' ') + c.description, c.code);
    codeFrom_->setEditText(codes.isEmpty() ? QString() : codes.first().code);
    codeTo_->setEditText(codes.isEmpty() ? QString() : codes.last().code);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(codeFrom_);
    auto* codeToLabel = new QLabel(q("To"), this);
    codeRow->addWidget(codeToLabel);
    codeRow->addWidget(codeTo_);
    auto* codeLabel = new QLabel(q("Code Range"), this);
    ranges->addRow(codeLabel, codeRow);
    const bool allowance = mode == Mode::AllowanceDetail;
    // The labels are hidden along with the boxes, because the row is a plain layout and does not
    // hide its own label.
    for (QWidget* w : std::initializer_list<QWidget*>{codeFrom_, codeTo_, codeToLabel, codeLabel})
        w->setVisible(allowance);

    group1_ = new QComboBox(this);
    group1_->setObjectName(q("Group1"));
    // The position chosen here is cast straight to EmployeeGroupBy, so this order must match the
    // enum's values: Cost Centre is 1 and NA is 3. Inserting or moving an entry changes the
    // grouping unless the enum changes with it.
    group1_->addItems({q("Department"), q("Cost Centre"), q("Company"), q("NA")});
    group2_ = new QComboBox(this);
    group2_->setObjectName(q("Group2"));
    // Only index 1 means order by name; any other index falls back to the employee number.
    group2_->addItems({q("Employee No#"), q("Employee Name")});
    ranges->addRow(q("1st Group by"), group1_);
    ranges->addRow(q("2nd Group by"), group2_);

    options_ = new QGroupBox(q("Option"), this);
    options_->setObjectName(q("Option"));
    auto* ol = new QVBoxLayout(options_);
    payroll_ = option(options_, ol, "Payroll", "Print Payroll General Setting?");
    progression_ = option(options_, ol, "Progression", "Progression Data ?");
    workingDays_ = option(options_, ol, "WorkingDays", "Working Days/Hours/IC/CPF/FWL ?");
    jobPersonal_ = option(options_, ol, "JobPersonal", "Print Job Identity/Personal/Foreigner/Passport detail ?");
    confirmation_ = option(options_, ol, "Confirmation", "Print confirm/termination detail ?");
    contact_ = option(options_, ol, "Contact", "Print Contact/Address detail ?");
    bank_ = option(options_, ol, "Bank", "Main Bank Info ?");
    spouse_ = option(options_, ol, "Spouse", "Print Spouse's detail ?");
    // The one option that starts unticked; the rest rely on the default of true.
    footer_ = option(options_, ol, "CheckBoxFooter", "Print Messages Footer ? (Right click to edit Footer Msg)", false);
    mask_ = option(options_, ol, "MaskNric", "Mask NRIC?");
    footer_->setVisible(ProfileFooterAvailable(db));
    // The filter sits on the mask box as well, which stays on screen when the footer box is
    // hidden.
    for (QCheckBox* box : {footer_, mask_})
        box->installEventFilter(new RightClick(box, [this] { editFooter(); }));
    // Hides the checkboxes as a group in the allowance form, whose parameters carry no sections,
    // mask or footer.
    options_->setVisible(!allowance);

    auto* preview = new QPushButton(q("Preview"), this);
    preview->setObjectName(q("Button1"));
    preview->setDefault(true);
    auto* close = new QPushButton(q("Close"), this);
    close->setObjectName(q("Close"));
    connect(preview, &QPushButton::clicked, this, &TRptParamEmployee::preview);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(preview);
    buttons->addWidget(close);

    auto* top = new QVBoxLayout(this);
    top->addLayout(ranges);
    top->addWidget(options_);
    top->addLayout(buttons);
    if (allowance)
        resize(width(), 230);
}

EmployeeProfileParams TRptParamEmployee::profileParams() const
{
    EmployeeProfileParams p;
    // The boxes are editable, so this is the typed or picked key and need not be one of the listed
    // entries.
    p.empFrom = empFrom_->currentText().trimmed();
    p.empTo = empTo_->currentText().trimmed();
    p.groupBy = EmployeeGroupBy(group1_->currentIndex());
    p.orderBy = group2_->currentIndex() == 1 ? EmployeeOrderBy::Name : EmployeeOrderBy::Number;
    // Filled by position, so each checkbox must stand where its section stands in the struct;
    // swapping two would compile and print the wrong sections.
    p.sections = {payroll_->isChecked(), progression_->isChecked(), workingDays_->isChecked(), jobPersonal_->isChecked(),
                  confirmation_->isChecked(), contact_->isChecked(), bank_->isChecked(), spouse_->isChecked()};
    p.maskNric = mask_->isChecked();
    // A hidden footer box counts as unticked. isVisible() also needs the dialog itself to be on
    // screen, so parameters read before it is shown ask for no footer.
    p.printFooter = footer_->isVisible() && footer_->isChecked();
    // Only an exact "Y" turns this on; a missing or different setting leaves it off.
    p.supervisorFromApproval = common::GetCustomSetting(db_, q("ELEAVE"), q("CFG_APPROVAL")) == QLatin1String("Y");
    // Surrounding spaces and letter case do not matter here, so "bmp " counts as BMP.
    p.photoAtOwnSize = session_.PictureType.trimmed().compare(q("BMP"), Qt::CaseInsensitive) == 0;
    return p;
}

AllowanceDetailParams TRptParamEmployee::allowanceParams() const
{
    AllowanceDetailParams p;
    p.empFrom = empFrom_->currentText().trimmed();
    p.empTo = empTo_->currentText().trimmed();
    p.codeFrom = codeFrom_->currentText().trimmed();
    p.codeTo = codeTo_->currentText().trimmed();
    p.groupBy = EmployeeGroupBy(group1_->currentIndex());
    p.orderBy = group2_->currentIndex() == 1 ? EmployeeOrderBy::Name : EmployeeOrderBy::Number;
    return p;
}

void TRptParamEmployee::preview()
{
    // The parameters are collected and the report is built within the action, so a failure in
    // either is shown to the user and no preview opens.
    ui::runAction(prompt_, [&] {
        const report::Document doc =
            report::layout(mode_ == Mode::Profile ? EmployeeProfileReport(db_, reportSession_, profileParams())
                                                  : AllowanceDetailReport(db_, reportSession_, allowanceParams()));
        if (viewer_) {
            viewer_(doc);
            return;
        }
        const auto dlg = report::makePreview(doc, this);
        dlg->setObjectName(mode_ == Mode::Profile ? q("EmployeeProfilePreview") : q("AllowanceDetailPreview"));
        dlg->showMaximized();
        // Modal, so the button's handler does not return until the preview is closed and the
        // dialog is usable again.
        dlg->exec();
    });
}

void TRptParamEmployee::editFooter()
{
    // Needed although the footer box is hidden in this case, because a right click on the mask box
    // leads here too.
    if (!ProfileFooterAvailable(db_))
        return;
    const common::Actor actor = common::Actor::of(reportSession_.user);
    // Without this right the editor still opens, but read only and with Save disabled.
    const bool mayWrite = common::HoldsRight(
        db_, actor, common::MenuRight::write(q("MainInformation"), q("Report Footer's Message")));
    TFormRptFooter form(db_, actor, mayWrite, prompt_, this);
    form.exec();
}

} // namespace velto::reports
