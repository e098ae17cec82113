#include "employee/forms/EmployeeUpdatePage.h"

#include "employee/employee_page_data.h"
#include "employee/forms/identity_number_field.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::employee {

namespace {

const QString kMasked = QStringLiteral("**********");

// The photo shows a right click as the question to clear it.
class PhotoLabel : public QLabel {
public:
    PhotoLabel(QWidget* parent, std::function<void()> onRightClick) : QLabel(parent), onRightClick_(std::move(onRightClick)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton)
            onRightClick_();
        QLabel::mousePressEvent(e);
    }

private:
    std::function<void()> onRightClick_;
};

} // namespace

EmployeeUpdatePage::EmployeeUpdatePage(EmployeePageHost& host, QWidget* parent) : EmployeeFieldPage(host, parent)
{
    setObjectName(QStringLiteral("EmployeeUpdatePage"));
    const auto& c = host.context();

    FieldGrid& id = grid();
    ui::FieldBinder::Options upper;
    upper.upperCase = true;
    DBEditEmpNo = id.edit(QStringLiteral("DBEditEmpNo"), QStringLiteral("EMP_NO"), QStringLiteral("Employee #"), upper);
    id.edit(QStringLiteral("DBEditName"), QStringLiteral("EMP_NAME"), QStringLiteral("Name"));
    id.edit(QStringLiteral("DBEditSurname"), QStringLiteral("SURNAME"), QStringLiteral("Surname"));
    id.edit(QStringLiteral("DBEditAlias"), QStringLiteral("EMP_ALIAS"), QStringLiteral("Alias"));
    ui::FieldBinder::Options ic;
    ic.upperCase = true;
    QLineEdit* nric = id.edit(QStringLiteral("DBEditNRIC"), QStringLiteral("NEW_IC"), QStringLiteral("NRIC/FIN"), ic);
    // The same check as the misc page's, so neither page takes a mistyped number.
    connect(nric, &QLineEdit::editingFinished, this,
            [this, nric] { IdentityNumberLeft(this->host(), nric, this->host().identityCheckLetterOverridden()); });
    wwDBComboBox5 = id.combo(QStringLiteral("wwDBComboBox5"), QStringLiteral("SEX"), QStringLiteral("Sex"),
                             {{QStringLiteral("Male"), QStringLiteral("M")}, {QStringLiteral("Female"), QStringLiteral("F")}});
    connect(wwDBComboBox5, &QComboBox::activated, this, [this](int) { sexChosen(); });
    id.date(QStringLiteral("DBDateDOB"), QStringLiteral("DOB"), QStringLiteral("Date of Birth"));
    id.date(QStringLiteral("DBDateHired"), QStringLiteral("HIRED_DATE"), QStringLiteral("Hired Date"));
    QDateEdit* orig = id.date(QStringLiteral("DBDateOrigHired"), QStringLiteral("ORIGINAL_HIRED_DATE"),
                              QStringLiteral("Original\r\nHired Date"));
    Q_UNUSED(orig);

    FieldGrid& org = grid(QStringLiteral("Organisation"), QString(), 1);
    code(QStringLiteral("wwDBLookupComboDiv"), QStringLiteral("DIVISION_CODE"), QStringLiteral("Division"),
         QStringLiteral("DIV"), QStringLiteral("Division"), MissingCode::AddRejectNoRefresh, QStringLiteral("Edit9"));
    code(QStringLiteral("wwDBLookupComboDept"), QStringLiteral("DEPARTMENT_CODE"), QStringLiteral("Department"),
         QStringLiteral("DEP"), QStringLiteral("Department"), MissingCode::AddReject, QStringLiteral("Edit1"));
    code(QStringLiteral("wwDBLookupComboCate"), QStringLiteral("CATEGORY_CODE"), QStringLiteral("Category"),
         QStringLiteral("CAT"), QStringLiteral("Category"), MissingCode::AddReject, QStringLiteral("Edit2"));
    code(QStringLiteral("wwDBLookupComboCst"), QStringLiteral("COST_CENTRE_CODE"), QStringLiteral("Cost Centre"),
         QStringLiteral("CST"), QStringLiteral("Cost Centre"), MissingCode::AddReject, QStringLiteral("Edit3"));
    code(QStringLiteral("wwDBLookupComboOcp"), QStringLiteral("OCCUPATION_CODE"), QStringLiteral("Occupation"),
         QStringLiteral("OCU"), QStringLiteral("Occupation"), MissingCode::AddReject, QStringLiteral("Edit4"));
    code(QStringLiteral("wwDBLookupComboSect"), QStringLiteral("SECTION_CODE"), QStringLiteral("Section"),
         QStringLiteral("SEC"), QStringLiteral("Section"), MissingCode::AddReject, QStringLiteral("Edit5"));
    code(QStringLiteral("wwDBLookupCombo10"), QStringLiteral("JOB_GRADE_CODE"), QStringLiteral("Job Grade"),
         QStringLiteral("JOB"), QStringLiteral("Job"), MissingCode::AddRejectNoRefresh, QStringLiteral("Edit10"));
    code(QStringLiteral("wwDBLookupCombCom"), QStringLiteral("COMPANY_CODE"), QStringLiteral("Company"),
         QStringLiteral("COM"), QStringLiteral("Company"), MissingCode::AddKeep);
    leaveScheme_ = code(QStringLiteral("wwDBLookupComboLEAVE"), QStringLiteral("LEAVE_SCHEME"),
                        QStringLiteral("Leave Scheme"), QStringLiteral("LSC"), QStringLiteral("Leave Scheme"),
                        MissingCode::AddKeep);
    leaveScheme_->setSetupCategory(QStringLiteral("LSC"), QStringLiteral("Leave Scheme"));
    code(QStringLiteral("wwDBLookupComboBENEFIT"), QStringLiteral("BENEFIT_SCHEME"), QStringLiteral("Benefit Scheme"),
         QStringLiteral("BEN"), QStringLiteral("Benefit Scheme"), MissingCode::AddKeep);
    code(QStringLiteral("wwDBLookupCombo1"), QStringLiteral("RACE_CODE"), QStringLiteral("Race"), QStringLiteral("RAC"),
         QStringLiteral("Race"), MissingCode::Simple);
    code(QStringLiteral("wwDBLookupCombo5"), QStringLiteral("NATIONAL_CODE"), QStringLiteral("Nationality"),
         QStringLiteral("NAT"), QStringLiteral("Nationlity"), MissingCode::Simple);
    Q_UNUSED(org);

    FieldGrid& pay = grid(QStringLiteral("Pay"));
    DBLookupCombo1 = pay.combo(QStringLiteral("DBLookupCombo1"), QStringLiteral("PAY_TYPE"), QStringLiteral("Pay Type"), {});
    for (const char* code : {"SN", "SE", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "HR1", "HR2", "HR3", "HR4", "HR5"})
        DBLookupCombo1->addItem(QLatin1String(code), QLatin1String(code));
    DBLookupCombo1->addItem(QStringLiteral("Daily Rated Paid Weekly"), QStringLiteral("D1W"));
    DBLookupCombo1->addItem(QStringLiteral("Hourly Rated Paid Weekly"), QStringLiteral("HRW"));
    connect(DBLookupCombo1, &QComboBox::activated, this, [this](int i) {
        lblSalary->setText(salaryCaption(DBLookupCombo1->itemData(i).toString(), lblSalary->text()));
    });
    ui::FieldBinder::Options grp;
    grp.upperCase = true;
    DBEditPayGroup = pay.edit(QStringLiteral("DBEditPayGroup"), QStringLiteral("PAY_GROUP"), QStringLiteral("Pay Group"), grp);
    DBEditPayGroup->installEventFilter(this);
    connect(DBEditPayGroup, &QLineEdit::editingFinished, this, &EmployeeUpdatePage::payGroupFinished);
    pay.edit(QStringLiteral("DBEditDayRate"), QStringLiteral("DAYRATE_FMLR_CODE"), QStringLiteral("Daily Rate Formula"));
    pay.edit(QStringLiteral("DBEditNplRate"), QStringLiteral("NPLRATE_FMLR_CODE"), QStringLiteral("NPL Rate Formula"));
    pay.edit(QStringLiteral("DBEditDaysPerWeek"), QStringLiteral("DAY_WORK_PERWEEK"), QStringLiteral("Days/Week"));
    pay.edit(QStringLiteral("DBEditHoursPerYear"), QStringLiteral("HRS_WORK_PERYEAR"), QStringLiteral("Hours/Year"));

    auto* salaryBox = new QWidget(this);
    auto* sg = new QGridLayout(salaryBox);
    sg->setContentsMargins(0, 0, 0, 0);
    lblSalary = new QLabel(QStringLiteral("Basic Salary"), salaryBox);
    lblSalary->setObjectName(QStringLiteral("lblSalary"));
    auto amountEdit = [&](const char* name, int row, const QString& label) {
        auto* e = new QLineEdit(salaryBox);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignRight);
        sg->addWidget(label.isEmpty() ? static_cast<QWidget*>(lblSalary) : new QLabel(label, salaryBox), row, 0);
        sg->addWidget(e, row, 1);
        return e;
    };
    DBEditOldSalary = amountEdit("DBEditOldSalary", 0, QString());
    DBEditIncrement = amountEdit("DBEditIncrement", 1, QStringLiteral("Increment"));
    DBEditNewSalary = amountEdit("DBEditNewSalary", 2, QStringLiteral("New Salary"));
    DBEditGrossWage = amountEdit("DBEditGrossWage", 3, QStringLiteral("Gross Wage"));
    DBEditNewSalary->setReadOnly(true);
    DBEditGrossWage->setReadOnly(true);
    connect(DBEditOldSalary, &QLineEdit::textEdited, this, [this] { updateNewSalary(); });
    connect(DBEditIncrement, &QLineEdit::textEdited, this, [this] { updateNewSalary(); });
    pageLayout()->addWidget(salaryBox);

    FieldGrid& marks = grid();
    chkHideWage = marks.check(QStringLiteral("chkHideWage"), QStringLiteral("HIDE_WAGE"), QStringLiteral("Hide Wage Data ?"));
    // Only a user who hides wages by the employee's mark may set the mark.
    if (c.user.hideWage != QLatin1String("T"))
        chkHideWage->setEnabled(false);

    auto* photoRow = new QHBoxLayout;
    img1 = new PhotoLabel(this, [this] {
        if (this->host().prompt().confirm(QStringLiteral("Clear Picture ?")))
            clearPhoto();
    });
    img1->setObjectName(QStringLiteral("img1"));
    img1->setFixedSize(120, 140);
    img1->setFrameShape(QFrame::Box);
    img1->setScaledContents(true);
    photoRow->addWidget(img1);
    btnAddPic = new QPushButton(QStringLiteral("&Insert Photo"), this);
    btnAddPic->setObjectName(QStringLiteral("btnAddPic"));
    connect(btnAddPic, &QPushButton::clicked, this, [this] {
        const bool bmp = this->host().context().pictureType == QLatin1String("BMP");
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Employee's Photo Files"), QString(),
                                                          bmp ? QStringLiteral("Bmp (*.bmp)") : QStringLiteral("Jpg (*.Jpg *.jpg)"));
        if (!path.isEmpty())
            loadPhotoFile(path);
    });
    photoRow->addWidget(btnAddPic);
    photoRow->addStretch(1);
    pageLayout()->addLayout(photoRow);
}

void EmployeeUpdatePage::prepare()
{
    // The leave scheme lists what the leave year groups employees by.
    QString category = QStringLiteral("JOB");
    const QString c = LatestLeaveGrouping(host().database());
    if (c == QLatin1String("C"))
        category = QStringLiteral("CAT");
    else if (c == QLatin1String("L"))
        category = QStringLiteral("LSC");
    leaveScheme_->setCategory(category);
}

QString EmployeeUpdatePage::salaryCaption(const QString& payType, const QString& current)
{
    if (payType.startsWith(QLatin1Char('D')))
        return QStringLiteral("Daily rate");
    if (payType.startsWith(QLatin1Char('S')))
        return QStringLiteral("Basic Salary");
    if (payType.startsWith(QLatin1Char('H')))
        return QStringLiteral("Hourly Rate");
    return current;
}

void EmployeeUpdatePage::sexChosen()
{
    if (!host().employeeValue(QStringLiteral("SEX_TITLE")).asString().trimmed().isEmpty())
        return;
    host().setEmployeeValue(QStringLiteral("SEX_TITLE"), wwDBComboBox5->currentText() == QLatin1String("Male")
                                                             ? QStringLiteral("Mr")
                                                             : QStringLiteral("Miss"));
}

QString EmployeeUpdatePage::payGroupShown() const
{
    return host().employeeValue(QStringLiteral("PAY_GROUP")).asString().trimmed();
}

bool EmployeeUpdatePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBEditPayGroup && event->type() == QEvent::FocusIn)
        payGroupEntry_ = payGroupShown();
    return EmployeeFieldPage::eventFilter(watched, event);
}

void EmployeeUpdatePage::payGroupFinished()
{
    // Return and the focus leaving both finish the edit: the second finds
    // nothing new.
    const QString group = payGroupShown();
    if (DBEditPayGroup->isReadOnly() || group == payGroupEntry_)
        return;
    payGroupEntry_ = group;
    host().fieldChosen(QStringLiteral("PAY_GROUP"));
}

void EmployeeUpdatePage::loadEmployee()
{
    payGroupEntry_ = payGroupShown();
    DBEditEmpNo->setReadOnly(true);
    lblSalary->setText(salaryCaption(host().employeeValue(QStringLiteral("PAY_TYPE")).asString(), lblSalary->text()));
    showSalary();
    showPhoto();
}

void EmployeeUpdatePage::startNew(EmployeeFields&)
{
    payGroupEntry_ = payGroupShown();
    DBEditEmpNo->setReadOnly(false);
    DBEditEmpNo->setFocus();
    for (QLineEdit* e : {DBEditOldSalary, DBEditIncrement, DBEditNewSalary, DBEditGrossWage})
        e->setText(QStringLiteral("0.00"));
    DBEditOldSalary->setReadOnly(false);
    DBEditIncrement->setReadOnly(false);
    lblSalary->setText(salaryCaption(host().employeeValue(QStringLiteral("PAY_TYPE")).asString(), lblSalary->text()));
    img1->clear();
}

Money EmployeeUpdatePage::typedAmount(QLineEdit* e) const
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return {};
    const auto m = Money::parse(t);
    if (!m)
        throw InputError(QStringLiteral("'%1' is not a valid amount").arg(t));
    return *m;
}

void EmployeeUpdatePage::updateNewSalary()
{
    try {
        DBEditNewSalary->setText((typedAmount(DBEditOldSalary) + typedAmount(DBEditIncrement)).toString(2));
    } catch (const velto::Error&) {
        // Shown when the record is saved.
    }
}

void EmployeeUpdatePage::checkBeforeSave()
{
    if (host().isNewRecord()) {
        typedAmount(DBEditOldSalary);
        typedAmount(DBEditIncrement);
    }
}

void EmployeeUpdatePage::fillNewEmployee(NewEmployee& e)
{
    e.oldSalary = typedAmount(DBEditOldSalary);
    e.incrementAmt = typedAmount(DBEditIncrement);
}

void EmployeeUpdatePage::showSalary()
{
    DBEditOldSalary->setReadOnly(true);
    DBEditIncrement->setReadOnly(true);
    const QString empNo = host().currentEmployeeNo();
    CareerSalary salary;
    if (!empNo.isEmpty()) {
        // The row the career page stands on: one salary on both pages.
        const EmployeeFormContext& c = host().context();
        salary = CareerSalaryForPeriod(host().database(), empNo,
                                       host().employeeValue(QStringLiteral("PAY_GROUP")).asString().trimmed(),
                                       c.loginYear().toInt(), c.loginPeriod(), c.period.editCycle);
    }
    if (masked_) {
        for (QLineEdit* e : {DBEditOldSalary, DBEditIncrement, DBEditNewSalary, DBEditGrossWage})
            e->setText(kMasked);
        return;
    }
    DBEditOldSalary->setText(salary.oldSalary.toString(2));
    DBEditIncrement->setText(salary.increment.toString(2));
    DBEditNewSalary->setText(salary.newSalary.toString(2));
    DBEditGrossWage->setText(salary.gross.toString(2));
}

void EmployeeUpdatePage::careerRowsChanged()
{
    if (!host().isNewRecord())
        showSalary();
}

void EmployeeUpdatePage::applyWageMask(bool masked)
{
    if (masked == masked_ && !masked)
        return;
    masked_ = masked;
    if (!host().isNewRecord())
        showSalary();
}

void EmployeeUpdatePage::showDescriptions()
{
    EmployeeFieldPage::showDescriptions();
    lblSalary->setText(salaryCaption(host().employeeValue(QStringLiteral("PAY_TYPE")).asString(), lblSalary->text()));
}

void EmployeeUpdatePage::setWritable(bool writable)
{
    writable_ = writable;
    setEnabled(writable);
}

void EmployeeUpdatePage::showPhoto()
{
    img1->clear();
    const QByteArray bytes = host().employeeValue(QStringLiteral("PHOTO_ID")).asBlob();
    if (bytes.isEmpty())
        return;
    QPixmap pix;
    if (!pix.loadFromData(bytes))
        host().prompt().error(QStringLiteral("Unknown picture format") + QStringLiteral(" load picture error!"));
    else
        img1->setPixmap(pix);
}

bool EmployeeUpdatePage::hasPhotoShown() const { return !img1->pixmap().isNull(); }

void EmployeeUpdatePage::loadPhotoFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        host().prompt().error(f.errorString());
        return;
    }
    const QByteArray bytes = f.readAll();
    host().setEmployeeValue(QStringLiteral("PHOTO_ID"), db::Value::blob(bytes));
    QPixmap pix;
    if (pix.loadFromData(bytes))
        img1->setPixmap(pix);
}

void EmployeeUpdatePage::clearPhoto()
{
    host().setEmployeeValue(QStringLiteral("PHOTO_ID"), db::Value());
    img1->clear();
}

} // namespace velto::employee
