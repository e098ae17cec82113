#include "claims/forms/TFormMedical.h"

#include "leave/leave_year_text.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::claims {

namespace {

struct MedicalGridColumn {
    const char* name;
    const char* title;
};
// The columns after the optional transaction columns, always shown.
const MedicalGridColumn kMedicalGridColumns[] = {
    {"MEDICAL_CODE", "Code"},      {"MEDICAL_DATE", "Claim Date"}, {"APPROVED_DATE", "Approval Date"},
    {"CLAIM_APPROVED", "Approved"}, {"CLAIM_AMOUNT", "Claim Amount"}, {"GST_AMOUNT", "GST$"},
    {"Diagnosis", "Diagnosis"},    {"SECTOR_CODE", "Sector"},   {"ALLW_DED_CODE", "Allow/Ded. "},
    {"EMPLOYEE_AMOUNT", "EE Amt"}, {"EMPLOYER_AMOUNT", "ER Amt"}, {"SUBCLAIM", "Sub Claim"},
    {"COST_CENTRE", "Cost Centre"}, {"CST_DESC", "CST Desc"},   {"APPLY_DATE", "Apply Date"},
};

// The code of a code box's text: what was typed, or the code part of a
// listed "code  description".
QString medicalTypedCode(const QString& text)
{
    return text.trimmed().section(QStringLiteral("  "), 0, 0).trimmed().toUpper();
}

QString medicalDateText(QDate d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate medicalDateFrom(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

Money medicalMoneyFrom(const QString& text)
{
    return Money::parse(text).value_or(Money());
}

void medicalFillCodes(QComboBox* box, const QList<ClaimCode>& codes, bool blank = true)
{
    box->clear();
    if (blank)
        box->addItem(QString());
    for (const ClaimCode& c : codes)
        box->addItem(c.code + QStringLiteral("  ") + c.description, c.code);
}

void medicalSelect(QComboBox* box, const QString& code)
{
    int i = box->findData(code);
    if (i < 0 && !code.isEmpty()) {
        box->addItem(code, code);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i < 0 ? 0 : i);
}

QString medicalChosen(const QComboBox* box)
{
    return box->currentData().toString();
}

} // namespace

TFormMedical::TFormMedical(ClaimService& service, ui::Prompt& prompt, ClaimFormOptions options, QWidget* parent)
    : QDialog(parent)
    , service_(service)
    , prompt_(prompt)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("FormMedical"));
    setWindowTitle(QStringLiteral("Claim Record"));
    buildUi();
    attempt([&] {
        columns_ = service_.columns();
        buildGridColumns();
        employees_ = service_.employees();
        filling_ = true;
        for (const ClaimEmployee& e : employees_)
            empNo_->addItem(e.empNo, e.empNo);
        // The name box lists the same employees by name.
        QList<ClaimEmployee> byName = employees_;
        std::stable_sort(byName.begin(), byName.end(),
                         [](const ClaimEmployee& a, const ClaimEmployee& b) { return a.name < b.name; });
        for (const ClaimEmployee& e : byName)
            empName_->addItem(e.name, e.empNo);
        filling_ = false;
        fillLookups();
        QString first = options_.lastEmployee;
        if (first.isEmpty() || empNo_->findData(first) < 0)
            first = employees_.isEmpty() ? QString() : employees_.first().empNo;
        if (!first.isEmpty())
            selectEmployee(first);
    });
    const bool mayWrite = options_.write && !options_.viewOnly;
    for (QPushButton* b : {new_, save_, cancel_})
        b->setVisible(mayWrite);
    delete_->setVisible(mayWrite && options_.remove);
    search_->setEnabled(bool(options_.pickEmployee));
    setEditing(false);
    grid_->setFocus();
}

void TFormMedical::buildGridColumns()
{
    gridColumns_.clear();
    QStringList titles;
    if (columns_.transNo) {
        gridColumns_ << QStringLiteral("TRANS_NO") << QStringLiteral("rec_id");
        titles << QStringLiteral("TransID#") << QStringLiteral("RecID");
        if (columns_.glInterface) {
            gridColumns_ << QStringLiteral("GL_INTERFACE");
            titles << QStringLiteral("GL_Interface");
        }
    }
    for (const MedicalGridColumn& c : kMedicalGridColumns) {
        gridColumns_ << QString::fromLatin1(c.name);
        titles << QString::fromLatin1(c.title);
    }
    grid_->setColumnCount(int(gridColumns_.size()));
    grid_->setHorizontalHeaderLabels(titles);
    gstCaption_->setVisible(columns_.gstAmount);
    gst_->setVisible(columns_.gstAmount);
    glCaption_->setVisible(columns_.glCode);
    glCode_->setVisible(columns_.glCode);
}

void TFormMedical::buildUi()
{
    auto* top = new QVBoxLayout(this);
    buildEmployeePanel(top);
    createEditors();
    fillFixedLists();
    buildPages(top);
    buildGrid(top);
    QPushButton* close = buildButtons(top);
    connectEmployeeAndButtons(close);
    connectEditors();
}

void TFormMedical::buildEmployeePanel(QVBoxLayout* top)
{
    auto* panel = new QHBoxLayout;
    empNo_ = new QComboBox;
    empNo_->setObjectName(QStringLiteral("cbEmpNo"));
    empName_ = new QComboBox;
    empName_->setObjectName(QStringLiteral("cbEmpName"));
    panel->addWidget(new QLabel(QStringLiteral("Employee #")));
    panel->addWidget(empNo_);
    search_ = new QPushButton(QStringLiteral("..."));
    search_->setObjectName(QStringLiteral("btnSearch"));
    search_->setToolTip(QStringLiteral("Search employee"));
    search_->setAutoDefault(false);
    panel->addWidget(search_);
    panel->addWidget(new QLabel(QStringLiteral("Name")));
    panel->addWidget(empName_, 1);
    for (const char* name : {"First", "Prior", "Next", "Last"}) {
        auto* b = new QPushButton(QString::fromLatin1(name));
        b->setObjectName(QStringLiteral("btn") + QString::fromLatin1(name));
        b->setAutoDefault(false);
        panel->addWidget(b);
        moves_.append(b);
    }
    serviceYear_ = new QLabel;
    serviceYear_->setObjectName(QStringLiteral("lblServiceYear"));
    panel->addWidget(serviceYear_);
    top->addLayout(panel);
}

void TFormMedical::createEditors()
{
    auto line = [](const char* name) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [](const char* name) {
        auto* c = new QComboBox;
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto check = [](const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromLatin1(text));
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto label = [](const char* name) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    code_ = combo("cbMedicalCode");
    claimDate_ = line("edClaimDate");
    visitDate_ = line("edVisitDate");
    amount_ = line("edClaimAmount");
    erPercent_ = line("edEmployerPercent");
    erAmount_ = line("edEmployerAmount");
    eePercent_ = line("edEmployeePercent");
    eeAmount_ = line("edEmployeeAmount");
    coPayment_ = check("chkCoPayment", "Co-Payment");
    approved_ = check("chkApproved", "Approved");
    approvedDate_ = line("edApprovedDate");
    subCode_ = combo("cbSubCode");
    patientType_ = combo("cbPatientType");
    sector_ = combo("cbSector");
    dependant_ = combo("cbDependant");
    clinic_ = combo("cbClinic");
    doctor_ = line("edDoctorName");
    diagnosis_ = combo("cbDiagnosis");
    preIllness_ = check("chkPreIllness", "Pre-existing illness");
    reimbursement_ = check("chkReimbursement", "Reimbursement ?");
    allowance_ = combo("cbAllowDed");
    period_ = combo("cbPeriodToTransfer");
    cycle_ = combo("cbCycle");
    costCentre_ = combo("cbCostCentre");
    remark_ = line("edRemark");
    insuranceNo_ = line("edInsuranceNo");
    entitlement_ = label("lblEntitlement");
    ytd_ = label("lblYtdClaim");
    balance_ = label("lblBalance");
    subLimit_ = label("lblSubClaimLimit");
    fromDate_ = line("edFromDate");
    toDate_ = line("edToDate");
    billNo_ = line("edBillNo");
    reason_ = line("edReason");
    refunded_ = line("edRefundedAmount");
    batchNo_ = line("edBatchNo");
    batchNo_->setReadOnly(true);
    gst_ = line("edGstAmount");
    gstCaption_ = new QLabel(QStringLiteral("GST$"));
    cstDesc_ = label("lblCostCentreDesc");
    glCode_ = line("edGlCode");
    glCaption_ = new QLabel(QStringLiteral("GL code"));

    // Codes may be typed: a code the list lacks goes to its code set-up.
    for (QComboBox* c : {code_, diagnosis_, clinic_, allowance_, empNo_, empName_}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
}

void TFormMedical::fillFixedLists()
{
    // The dependant list shows each dependant's age at the visit date.
    dependantModel_ = new QStandardItemModel(0, 5, this);
    dependantModel_->setHorizontalHeaderLabels({QStringLiteral("DEPID#"), QStringLiteral("NAME"), QStringLiteral("DOB"),
                                                QStringLiteral("RELATION"), QStringLiteral("AGE")});
    auto* dependantView = new QTableView;
    dependantView->setObjectName(QStringLiteral("viewDependants"));
    dependantView->setSelectionBehavior(QAbstractItemView::SelectRows);
    dependantView->verticalHeader()->hide();
    dependantView->setMinimumWidth(480);
    dependant_->setModel(dependantModel_);
    dependant_->setView(dependantView);
    dependant_->setModelColumn(1);

    patientType_->addItem(QString(), QString());
    patientType_->addItem(QStringLiteral("In-Patient"), QStringLiteral("I"));
    patientType_->addItem(QStringLiteral("Out-Patient"), QStringLiteral("O"));
    patientType_->addItem(QStringLiteral("Specialist"), QStringLiteral("S"));
    const bool brelloxanOrder = !service_.variants().noDependantAgeLimit && service_.variants().pensionSchemeClaims;
    sector_->addItem(QString(), QString());
    sector_->addItem(QStringLiteral("Private Sector"), QStringLiteral("Pri"));
    sector_->addItem(QStringLiteral("Public Sector"), QStringLiteral("Pub"));
    if (brelloxanOrder) {
        sector_->addItem(QStringLiteral("Company Doctor"), QStringLiteral("Com"));
        sector_->addItem(QStringLiteral("Chinese Medical"), QStringLiteral("Chi"));
    } else {
        sector_->addItem(QStringLiteral("Chinese Medical "), QStringLiteral("Chi"));
        sector_->addItem(QStringLiteral("Company Doctor"), QStringLiteral("Com"));
    }
    cycle_->addItem(QString(), QString());
    for (const char* c : {"E", "M", "S", "1", "2", "3", "4", "5"})
        cycle_->addItem(QString::fromLatin1(c), QString::fromLatin1(c));
}

void TFormMedical::buildPages(QVBoxLayout* top)
{
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("pcClaim"));

    auto* claimPage = new QWidget;
    claimPage->setObjectName(QStringLiteral("tsClaimPanel"));
    auto* boxes = new QGridLayout(claimPage);
    int row = 0;
    auto put = [&](QGridLayout* g, const char* caption, QWidget* w, int col) {
        g->addWidget(new QLabel(QString::fromLatin1(caption)), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    put(boxes, "Claim Code", code_, 0); put(boxes, "Claim Date", claimDate_, 1); put(boxes, "Visit Date", visitDate_, 2); ++row;
    put(boxes, "Claim Amount", amount_, 0); put(boxes, "ER %", erPercent_, 1); put(boxes, "ER Amount", erAmount_, 2); ++row;
    put(boxes, "Sub Claim", subCode_, 0); put(boxes, "EE %", eePercent_, 1); put(boxes, "EE Amount", eeAmount_, 2); ++row;
    put(boxes, "Patient Type", patientType_, 0); put(boxes, "Sector", sector_, 1); put(boxes, "Dependant", dependant_, 2); ++row;
    put(boxes, "Hospital/Clinic", clinic_, 0); put(boxes, "Doctor", doctor_, 1); put(boxes, "Diagnosis", diagnosis_, 2); ++row;
    put(boxes, "Allow/Ded.", allowance_, 0); put(boxes, "Period", period_, 1); put(boxes, "Cycle", cycle_, 2); ++row;
    put(boxes, "Insurance No", insuranceNo_, 0); put(boxes, "Approval Date", approvedDate_, 1); put(boxes, "Remark", remark_, 2); ++row;
    boxes->addWidget(coPayment_, row, 0);
    boxes->addWidget(approved_, row, 1);
    boxes->addWidget(preIllness_, row, 2);
    boxes->addWidget(reimbursement_, row, 3);
    ++row;
    put(boxes, "Entitlement", entitlement_, 0); put(boxes, "YTD Claim", ytd_, 1); put(boxes, "Balance", balance_, 2); ++row;
    put(boxes, "Sub Claim Limit", subLimit_, 0);
    pages_->addTab(claimPage, QStringLiteral("Claim Panel"));

    auto* inPatientPage = new QWidget;
    inPatientPage->setObjectName(QStringLiteral("tsInPatient"));
    auto* stay = new QGridLayout(inPatientPage);
    row = 0;
    put(stay, "From", fromDate_, 0); put(stay, "To", toDate_, 1); ++row;
    put(stay, "Bill No", billNo_, 0); put(stay, "Refunded Amount", refunded_, 1); ++row;
    put(stay, "Reason", reason_, 0); ++row;
    illnesses_ = new QTableWidget(0, 3);
    illnesses_->setObjectName(QStringLiteral("gridIllness"));
    illnesses_->setHorizontalHeaderLabels({QStringLiteral("Illness"), QStringLiteral("Description"), QStringLiteral("Pre-Illness")});
    illnesses_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stay->addWidget(illnesses_, row, 0, 1, 4);
    ++row;
    viewMedicalInfo_ = new QPushButton(QStringLiteral("View Medical Info"));
    viewMedicalInfo_->setObjectName(QStringLiteral("btnViewMedicalInfo"));
    viewMedicalInfo_->setAutoDefault(false);
    stay->addWidget(viewMedicalInfo_, row, 0, 1, 2);
    pages_->addTab(inPatientPage, QStringLiteral("In-Patient"));

    auto* eclaimPage = new QWidget;
    eclaimPage->setObjectName(QStringLiteral("tsEclaim"));
    auto* eclaim = new QGridLayout(eclaimPage);
    row = 0;
    put(eclaim, "Batch No", batchNo_, 0); ++row;
    eclaim->addWidget(gstCaption_, row, 0);
    eclaim->addWidget(gst_, row, 1);
    eclaim->setRowStretch(row + 1, 1);
    pages_->addTab(eclaimPage, QStringLiteral("ECLAIM Tab"));

    auto* costPage = new QWidget;
    costPage->setObjectName(QStringLiteral("tsCostCentre"));
    auto* cost = new QGridLayout(costPage);
    row = 0;
    put(cost, "Cost Centre", costCentre_, 0); cost->addWidget(cstDesc_, row, 2); ++row;
    cost->addWidget(glCaption_, row, 0);
    cost->addWidget(glCode_, row, 1);
    cost->setRowStretch(row + 1, 1);
    pages_->addTab(costPage, QStringLiteral("Cost Centre"));
    pages_->setCurrentIndex(0);
    top->addWidget(pages_);
}

void TFormMedical::buildGrid(QVBoxLayout* top)
{
    grid_ = new QTableWidget(0, 0);
    grid_->setObjectName(QStringLiteral("gridClaims"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    top->addWidget(grid_, 1);
}

QPushButton* TFormMedical::buildButtons(QVBoxLayout* top)
{
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    new_ = button("btnNew", "&New");
    delete_ = button("btnDelete", "&Delete");
    save_ = button("btnSave", "&Save");
    cancel_ = button("btnCancel", "&Cancel");
    buttons->addStretch();
    QPushButton* close = button("btnClose", "Close");
    top->addLayout(buttons);
    return close;
}

void TFormMedical::connectEmployeeAndButtons(QPushButton* close)
{
    connect(empNo_, &QComboBox::activated, this, &TFormMedical::onEmployeeChosen);
    connect(empName_, &QComboBox::activated, this, &TFormMedical::onEmployeeChosen);
    connect(search_, &QPushButton::clicked, this, &TFormMedical::onSearchEmployee);
    for (QComboBox* c : {empNo_, empName_}) {
        const bool byName = c == empName_;
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, byName](const QString& text) {
            onEmployeeTyped(text, byName, false);
        });
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c, byName] {
            onEmployeeTyped(c->currentText(), byName, true);
        });
        connect(c->lineEdit(), &QLineEdit::returnPressed, this, [this] { code_->setFocus(); });
    }
    connect(moves_[0], &QPushButton::clicked, this, [this] { moveEmployee(0, true); });
    connect(moves_[1], &QPushButton::clicked, this, [this] { moveEmployee(-1, false); });
    connect(moves_[2], &QPushButton::clicked, this, [this] { moveEmployee(1, false); });
    connect(moves_[3], &QPushButton::clicked, this, [this] { moveEmployee(-1, true); });
    connect(grid_, &QTableWidget::itemSelectionChanged, this, &TFormMedical::onGridRow);
    connect(new_, &QPushButton::clicked, this, &TFormMedical::onNew);
    connect(save_, &QPushButton::clicked, this, &TFormMedical::onSave);
    connect(delete_, &QPushButton::clicked, this, &TFormMedical::onDelete);
    connect(cancel_, &QPushButton::clicked, this, &TFormMedical::onCancel);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(viewMedicalInfo_, &QPushButton::clicked, this, &TFormMedical::showMedicalInfo);
}

void TFormMedical::connectEditors()
{
    connect(code_, &QComboBox::activated, this, &TFormMedical::onCodeChanged);
    connect(amount_, &QLineEdit::editingFinished, this, &TFormMedical::onRecheck);
    connect(subCode_, &QComboBox::activated, this, &TFormMedical::onSubCodeChosen);
    for (QComboBox* c : {patientType_, sector_, dependant_})
        connect(c, &QComboBox::activated, this, &TFormMedical::onShareRule);
    for (QComboBox* c : {code_, diagnosis_, clinic_, allowance_})
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] { onCodeTyped(c); });
    // A new visit date gives the dependants' ages at that date.
    connect(visitDate_, &QLineEdit::editingFinished, this, [this] { rule([](Claim&) {}); });
    connect(preIllness_, &QCheckBox::toggled, this, [this] { if (!filling_) onShareRule(); });
    connect(coPayment_, &QCheckBox::toggled, this, &TFormMedical::onCoPayment);
    connect(erPercent_, &QLineEdit::editingFinished, this, [this] { onShareBox(ShareBox::EmployerPercent); });
    connect(erAmount_, &QLineEdit::editingFinished, this, [this] { onShareBox(ShareBox::EmployerAmount); });
    connect(eePercent_, &QLineEdit::editingFinished, this, [this] { onShareBox(ShareBox::EmployeePercent); });
    connect(eeAmount_, &QLineEdit::editingFinished, this, [this] { onShareBox(ShareBox::EmployeeAmount); });
    connect(clinic_, &QComboBox::activated, this, [this] {
        rule([this](Claim& c) {
            for (const ClaimCode& k : service_.clinics(sheet_.employee.empNo))
                if (k.code == c.hospClinic)
                    c.doctorName = k.description;
        });
    });
    connect(period_, &QComboBox::activated, this, [this] {
        rule([](Claim& c) {
            if (!c.periodToTransfer.isEmpty() && c.cycle.isEmpty())
                c.cycle = QStringLiteral("E");
        });
    });
    for (QLineEdit* e : {claimDate_, visitDate_, approvedDate_, doctor_, remark_, insuranceNo_, fromDate_, toDate_,
                         billNo_, reason_, refunded_, gst_, glCode_})
        connect(e, &QLineEdit::textEdited, this, [this] { beginEdit(); });
    for (QComboBox* c : {diagnosis_, allowance_, cycle_})
        connect(c, &QComboBox::activated, this, [this] { beginEdit(); });
    connect(costCentre_, &QComboBox::activated, this, [this] { rule([](Claim&) {}); });
    for (QCheckBox* c : {approved_, reimbursement_})
        connect(c, &QCheckBox::toggled, this, [this] { if (!filling_) beginEdit(); });
}

void TFormMedical::fillLookups()
{
    filling_ = true;
    medicalFillCodes(code_, service_.codes(QStringLiteral("MED")));
    medicalFillCodes(diagnosis_, service_.codes(QStringLiteral("DIA")));
    medicalFillCodes(allowance_, service_.allowanceCodes());
    medicalFillCodes(costCentre_, service_.codes(service_.variants().ownCostCentreList ? QStringLiteral("KU")
                                                                                                        : QStringLiteral("CST")));
    filling_ = false;
}

bool TFormMedical::attempt(const std::function<void()>& action)
{
    return ui::runAction(prompt_, action);
}

QString TFormMedical::currentEmployee() const
{
    return sheet_.employee.empNo;
}

void TFormMedical::selectEmployee(const QString& empNo)
{
    attempt([&] {
        sheet_ = service_.load(empNo);
        filling_ = true;
        empNo_->setCurrentIndex(empNo_->findData(empNo));
        empName_->setCurrentIndex(empName_->findData(empNo));
        medicalFillCodes(clinic_, service_.clinics(empNo, &panelClinicsOnly_));
        dependants_ = service_.dependants(empNo);
        period_->clear();
        period_->addItem(QString(), QString());
        for (const QString& p : sheet_.transferPeriods)
            period_->addItem(p, p);
        filling_ = false;
        serviceYear_->setText(QStringLiteral("Service Year : ")
                              + common::YearsToYearMonthText(Money::fromDouble(sheet_.serviceYearsShown)));
        fillGrid();
        current_ = sheet_.claims.isEmpty() ? Claim() : sheet_.claims.last();
        if (!sheet_.claims.isEmpty())
            grid_->selectRow(int(sheet_.claims.size()) - 1);
        showClaim();
    });
}

void TFormMedical::fillGrid()
{
    filling_ = true;
    grid_->setRowCount(int(sheet_.claims.size()));
    const QList<ClaimCode> costCentres = service_.codes(QStringLiteral("CST"));
    for (int r = 0; r < sheet_.claims.size(); ++r) {
        const Claim& c = sheet_.claims.at(r);
        QString cstDesc;
        for (const ClaimCode& k : costCentres)
            if (k.code == c.costCentre)
                cstDesc = k.description;
        const QHash<QString, QString> cells{
            {QStringLiteral("TRANS_NO"), c.transNo},
            {QStringLiteral("rec_id"), c.recId},
            {QStringLiteral("GL_INTERFACE"), c.glInterface},
            {QStringLiteral("MEDICAL_CODE"), c.medicalCode},
            {QStringLiteral("MEDICAL_DATE"), medicalDateText(c.medicalDate)},
            {QStringLiteral("APPROVED_DATE"), medicalDateText(c.approvedDate)},
            {QStringLiteral("CLAIM_APPROVED"), c.approved ? QStringLiteral("T") : QStringLiteral("F")},
            {QStringLiteral("CLAIM_AMOUNT"), c.shares.claimAmount.toString(2)},
            {QStringLiteral("GST_AMOUNT"), columns_.gstAmount ? c.gstAmount.toString(2) : QString()},
            {QStringLiteral("Diagnosis"), c.diagnosis},
            {QStringLiteral("SECTOR_CODE"), c.sectorCode},
            {QStringLiteral("ALLW_DED_CODE"), c.allwDedCode},
            {QStringLiteral("EMPLOYEE_AMOUNT"), c.shares.employeeAmount.toString(2)},
            {QStringLiteral("EMPLOYER_AMOUNT"), c.shares.employerAmount.toString(2)},
            {QStringLiteral("SUBCLAIM"), c.subCode},
            {QStringLiteral("COST_CENTRE"), c.costCentre},
            {QStringLiteral("CST_DESC"), cstDesc},
            {QStringLiteral("APPLY_DATE"), medicalDateText(c.applyDate)},
        };
        for (int col = 0; col < gridColumns_.size(); ++col)
            grid_->setItem(r, col, new QTableWidgetItem(cells.value(gridColumns_.at(col))));
    }
    filling_ = false;
}

void TFormMedical::showClaim()
{
    filling_ = true;
    medicalSelect(code_, current_.medicalCode);
    claimDate_->setText(medicalDateText(current_.medicalDate));
    visitDate_->setText(medicalDateText(current_.visitDate));
    amount_->setText(current_.shares.claimAmount.toString(2));
    erPercent_->setText(QString::number(current_.shares.employerPercent, 'f', 2));
    erAmount_->setText(current_.shares.employerAmount.toString(2));
    eePercent_->setText(QString::number(current_.shares.employeePercent, 'f', 2));
    eeAmount_->setText(current_.shares.employeeAmount.toString(2));
    coPayment_->setChecked(current_.shares.coPayment);
    approved_->setChecked(current_.approved);
    approvedDate_->setText(medicalDateText(current_.approvedDate));
    medicalFillCodes(subCode_, service_.subClaims(sheet_.employee.benefitScheme, current_.medicalCode));
    medicalSelect(subCode_, current_.subCode);
    medicalSelect(patientType_, current_.patientType);
    medicalSelect(sector_, current_.sectorCode);
    fillDependants(current_.visitDate);
    medicalSelect(dependant_, current_.eeDep);
    medicalSelect(clinic_, current_.hospClinic);
    doctor_->setText(current_.doctorName);
    medicalSelect(diagnosis_, current_.diagnosis);
    preIllness_->setChecked(current_.preIllness == QLatin1String("T"));
    reimbursement_->setChecked(current_.isAllowance);
    medicalSelect(allowance_, current_.allwDedCode);
    medicalSelect(period_, current_.periodToTransfer);
    medicalSelect(cycle_, current_.cycle);
    medicalSelect(costCentre_, current_.costCentre);
    remark_->setText(current_.remark);
    insuranceNo_->setText(current_.insuranceNo);
    fromDate_->setText(medicalDateText(current_.fromDate));
    toDate_->setText(medicalDateText(current_.toDate));
    billNo_->setText(current_.billNo);
    reason_->setText(current_.reason);
    refunded_->setText(current_.refunded.toString(2));
    batchNo_->setText(current_.medicalNo);
    gst_->setText(current_.gstAmount.toString(2));
    glCode_->setText(current_.glCode);
    QString cstDesc;
    for (int i = 0; i < costCentre_->count(); ++i)
        if (!current_.costCentre.isEmpty() && costCentre_->itemData(i).toString() == current_.costCentre)
            cstDesc = costCentre_->itemText(i).section(QStringLiteral("  "), 1).trimmed();
    cstDesc_->setText(cstDesc);
    filling_ = false;
    fillIllnesses();
    showFigures();
    applyBoxRules();
}

void TFormMedical::applyBoxRules()
{
    const bool mayWrite = options_.write && !options_.viewOnly;
    const QString& pt = current_.patientType;
    const QString& sector = current_.sectorCode;
    const QString& scheme = sheet_.employee.benefitScheme;
    bool reimbursement = true;
    bool employerOpen = sharesUnlocked_;
    ui::runAction(prompt_, [&] {
        reimbursement = current_.medicalCode.isEmpty() || !service_.schemeNeedsEligibility(sheet_, current_);
    });
    if (service_.variants().pensionSchemeClaims) {
        employerOpen = (pt == QLatin1String("S") && sector == QLatin1String("Pri")) || scheme == QLatin1String("$PEN")
                       || sector == QLatin1String("Com")
                       || (pt == QLatin1String("I") && sector == QLatin1String("Pri") && scheme == QLatin1String("CCS"));
        if (sector == QLatin1String("Com"))
            reimbursement = true;
    }
    reimbursement_->setEnabled(mayWrite && reimbursement);
    // Only F10 opens the share boxes; the employee's boxes need co-payment.
    erPercent_->setReadOnly(!sharesUnlocked_);
    erAmount_->setReadOnly(!employerOpen);
    eePercent_->setReadOnly(!sharesUnlocked_ || !current_.shares.coPayment);
    eeAmount_->setReadOnly(!sharesUnlocked_ || !current_.shares.coPayment);
}

void TFormMedical::fillDependants(QDate at)
{
    const bool was = filling_;
    filling_ = true;
    dependantModel_->removeRows(0, dependantModel_->rowCount());
    auto addRow = [&](const QString& id, const QStringList& cells) {
        QList<QStandardItem*> items;
        for (const QString& text : cells) {
            auto* item = new QStandardItem(text);
            item->setData(id, Qt::UserRole);
            items.append(item);
        }
        dependantModel_->appendRow(items);
    };
    addRow(QString(), {QString(), QString(), QString(), QString(), QString()});
    for (const ClaimDependant& d : dependants_)
        addRow(d.id, {d.id, d.name, medicalDateText(d.birth), d.relationship,
                      at.isValid() && d.birth.isValid() ? ClaimDependantAge(d.birth, at).text() : QString()});
    filling_ = was;
}

void TFormMedical::fillIllnesses()
{
    QList<ClaimIllness> list;
    if (!sheet_.employee.empNo.isEmpty())
        ui::runAction(prompt_, [&] { list = service_.illnesses(sheet_.employee.empNo, current_.eeDep); });
    illnesses_->setRowCount(int(list.size()));
    for (int r = 0; r < list.size(); ++r) {
        illnesses_->setItem(r, 0, new QTableWidgetItem(list.at(r).code));
        illnesses_->setItem(r, 1, new QTableWidgetItem(list.at(r).description));
        illnesses_->setItem(r, 2, new QTableWidgetItem(list.at(r).preIllness));
    }
}

void TFormMedical::showFigures()
{
    const ClaimFigures f = current_.medicalCode.isEmpty() ? ClaimFigures() : service_.figures(sheet_, current_);
    entitlement_->setText(f.computed ? f.maxClaim.toString(2) : QString());
    ytd_->setText(f.computed ? f.ytdClaim.toString(2) : QString());
    balance_->setText(f.computed ? f.balance.toString(2) : QString());
    balance_->setStyleSheet(f.computed && f.balance < Money() ? QStringLiteral("color: red") : QStringLiteral("color: black"));
    subLimit_->setText(f.subLimit.toString(2));
}

void TFormMedical::readBoxes(Claim& c) const
{
    c.medicalCode = medicalChosen(code_);
    c.medicalDate = medicalDateFrom(claimDate_->text());
    c.visitDate = medicalDateFrom(visitDate_->text());
    c.shares.claimAmount = medicalMoneyFrom(amount_->text());
    c.shares.employerPercent = erPercent_->text().toDouble();
    c.shares.employerAmount = medicalMoneyFrom(erAmount_->text());
    c.shares.employeePercent = eePercent_->text().toDouble();
    c.shares.employeeAmount = medicalMoneyFrom(eeAmount_->text());
    c.shares.coPayment = coPayment_->isChecked();
    c.approved = approved_->isChecked();
    c.approvedDate = medicalDateFrom(approvedDate_->text());
    c.subCode = medicalChosen(subCode_);
    c.patientType = medicalChosen(patientType_);
    c.sectorCode = medicalChosen(sector_);
    c.eeDep = medicalChosen(dependant_);
    c.hospClinic = medicalChosen(clinic_);
    c.doctorName = doctor_->text();
    c.diagnosis = medicalChosen(diagnosis_);
    c.preIllness = preIllness_->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    c.isAllowance = reimbursement_->isChecked();
    c.allwDedCode = medicalChosen(allowance_);
    c.periodToTransfer = medicalChosen(period_);
    c.cycle = medicalChosen(cycle_);
    c.costCentre = medicalChosen(costCentre_);
    c.remark = remark_->text();
    c.insuranceNo = insuranceNo_->text();
    c.fromDate = medicalDateFrom(fromDate_->text());
    c.toDate = medicalDateFrom(toDate_->text());
    c.billNo = billNo_->text();
    c.reason = reason_->text();
    c.refunded = medicalMoneyFrom(refunded_->text());
    if (columns_.gstAmount)
        c.gstAmount = medicalMoneyFrom(gst_->text());
    if (columns_.glCode)
        c.glCode = glCode_->text();
}

void TFormMedical::setEditing(bool on)
{
    editing_ = on;
    const bool mayWrite = options_.write && !options_.viewOnly;
    for (QWidget* w : std::initializer_list<QWidget*>{empNo_, empName_, grid_})
        w->setEnabled(!on);
    for (QPushButton* b : moves_)
        b->setEnabled(!on);
    search_->setEnabled(!on && bool(options_.pickEmployee));
    delete_->setEnabled(!on && options_.remove);
    save_->setEnabled(on);
    cancel_->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{code_, claimDate_, visitDate_, amount_, coPayment_, approved_,
                                                      approvedDate_, subCode_, patientType_, sector_, dependant_, clinic_,
                                                      doctor_, diagnosis_, preIllness_, reimbursement_, allowance_,
                                                      period_, cycle_, costCentre_, remark_, erPercent_, erAmount_,
                                                      eePercent_, eeAmount_, insuranceNo_, fromDate_, toDate_, billNo_,
                                                      reason_, refunded_, gst_, glCode_})
        w->setEnabled(mayWrite);
    applyBoxRules();
}

void TFormMedical::beginEdit()
{
    if (filling_ || editing_ || !options_.write || options_.viewOnly)
        return;
    if (current_.rid == 0 && sheet_.employee.empNo.isEmpty())
        return;
    if (service_.context().isLocked(sheet_.employee.empNo)) {
        prompt_.error(QStringLiteral("Update Record is denied by access control !"));
        showClaim();
        return;
    }
    originalEmployerAmount_ = current_.shares.employerAmount;
    setEditing(true);
}

void TFormMedical::rule(const std::function<void(Claim&)>& change)
{
    if (filling_)
        return;
    beginEdit();
    if (!editing_)
        return;
    Claim c = current_;
    readBoxes(c);
    if (attempt([&] { change(c); }))
        current_ = c;
    showClaim();
}

void TFormMedical::onEmployeeChosen(int index)
{
    QComboBox* box = qobject_cast<QComboBox*>(sender());
    if (filling_ || !box || index < 0)
        return;
    selectEmployee(box->itemData(index).toString());
}

void TFormMedical::moveEmployee(int step, bool absolute)
{
    if (employees_.isEmpty())
        return;
    int i = empNo_->currentIndex();
    if (absolute)
        i = step < 0 ? int(employees_.size()) - 1 : 0;
    else
        i = qBound(0, i + step, int(employees_.size()) - 1);
    selectEmployee(employees_.at(i).empNo);
}

void TFormMedical::onGridRow()
{
    if (filling_ || editing_)
        return;
    const int r = grid_->currentRow();
    if (r < 0 || r >= sheet_.claims.size())
        return;
    current_ = sheet_.claims.at(r);
    showClaim();
}

void TFormMedical::onNew()
{
    if (sheet_.employee.empNo.isEmpty())
        return;
    if (service_.context().isLocked(sheet_.employee.empNo)) {
        prompt_.error(QStringLiteral("Update Record is denied by access control !"));
        return;
    }
    current_ = service_.newClaim(sheet_);
    originalEmployerAmount_ = Money();
    setEditing(true);
    showClaim();
}

void TFormMedical::onSave()
{
    if (!editing_)
        return;
    Claim c = current_;
    readBoxes(c);
    bool saved = false;
    attempt([&] { saved = service_.save(sheet_, c, originalEmployerAmount_).saved; });
    current_ = c;
    if (!saved) {
        showClaim();
        return;
    }
    setEditing(false);
    const qint64 rid = c.rid;
    attempt([&] { sheet_ = service_.load(sheet_.employee.empNo); });
    fillGrid();
    for (int r = 0; r < sheet_.claims.size(); ++r)
        if (sheet_.claims.at(r).rid == rid)
            grid_->selectRow(r);
    showClaim();
}

void TFormMedical::onDelete()
{
    if (editing_ || current_.rid == 0)
        return;
    if (!prompt_.confirm(QStringLiteral("Delete Claim Record ?")))
        return;
    if (!attempt([&] { service_.remove(current_); }))
        return;
    selectEmployee(sheet_.employee.empNo);
}

void TFormMedical::onCancel()
{
    setEditing(false);
    const int r = grid_->currentRow();
    current_ = r >= 0 && r < sheet_.claims.size() ? sheet_.claims.at(r) : Claim();
    showClaim();
}

void TFormMedical::onCodeChanged()
{
    rule([this](Claim& c) {
        const QString code = c.medicalCode;
        ClaimCode row;
        bool known = false;
        for (const ClaimCode& k : service_.codes(QStringLiteral("MED")))
            if (k.code == code) {
                row = k;
                known = true;
            }
        if (known && !row.mapField.isEmpty() && !c.allwDedCode.isEmpty() && c.allwDedCode != row.mapField
            && !prompt_.confirm(QStringLiteral("Do you wish to update Allowance/Deduction code ?")))
            row.mapField = c.allwDedCode;
        if (service_.schemeRow(sheet_.employee.benefitScheme, code, c.subCode)) {
            if (c.patientType.isEmpty())
                c.patientType = QStringLiteral("O");
            if (c.sectorCode.isEmpty())
                c.sectorCode = QStringLiteral("Pub");
            service_.applySchemeShares(sheet_, c, originalEmployerAmount_);
        } else {
            prompt_.info(QStringLiteral("Claim Entitlement is undefined !"));
        }
        if (known)
            c.allwDedCode = row.mapField;
        if (!c.allwDedCode.isEmpty()) {
            if (c.periodToTransfer.isEmpty())
                c.periodToTransfer = service_.context().period.editPeriod;
            if (c.cycle.isEmpty())
                c.cycle = QStringLiteral("E");
        }
    });
}

void TFormMedical::onRecheck()
{
    rule([this](Claim& c) {
        if (service_.schemeRow(sheet_.employee.benefitScheme, c.medicalCode, c.subCode))
            service_.applySchemeShares(sheet_, c, originalEmployerAmount_);
        else
            prompt_.info(QStringLiteral("Undefined Scheme Code !"));
    });
}

void TFormMedical::onShareRule()
{
    rule([this](Claim& c) { service_.applySchemeShares(sheet_, c, originalEmployerAmount_); });
}

void TFormMedical::onShareBox(ShareBox box)
{
    rule([box](Claim& c) { RecomputeShares(c.shares, box); });
}

void TFormMedical::onCoPayment(bool on)
{
    if (filling_)
        return;
    rule([on](Claim& c) {
        if (!on)
            EmployeePaysAll(c.shares);
    });
}

void TFormMedical::onSubCodeChosen()
{
    rule([this](Claim& c) {
        service_.applySubClaimCode(c);
        if (service_.schemeRow(sheet_.employee.benefitScheme, c.medicalCode, c.subCode))
            service_.applySchemeShares(sheet_, c, originalEmployerAmount_);
        else
            prompt_.info(QStringLiteral("Undefined Scheme Code !"));
    });
}

void TFormMedical::onCodeTyped(QComboBox* box)
{
    if (filling_)
        return;
    const int current = box->currentIndex();
    if (current >= 0 && box->itemText(current) == box->currentText())
        return;
    const QString code = medicalTypedCode(box->currentText());
    int i = code.isEmpty() ? 0 : box->findData(code);
    if (i < 0 && acceptNewCode(box, code))
        i = box->findData(code);
    if (i < 0) {
        // Refused: the box shows its code again.
        box->setEditText(current >= 0 ? box->itemText(current) : QString());
        return;
    }
    box->setCurrentIndex(i);
    emit box->activated(i);
}

bool TFormMedical::acceptNewCode(QComboBox* box, const QString& code)
{
    if (!options_.write || options_.viewOnly)
        return false;
    bool accepted = false;
    attempt([&] {
        if (box == allowance_) {
            if (!options_.openAllowanceSetup || !options_.openAllowanceSetup(code))
                return;
            filling_ = true;
            medicalFillCodes(allowance_, service_.allowanceCodes());
            filling_ = false;
            accepted = allowance_->findData(code) >= 0;
            return;
        }
        // A panel clinic list is the employee's own: no clinic is added there.
        if (box == clinic_ && panelClinicsOnly_)
            return;
        const QString category = box == code_ ? QStringLiteral("MED") : box == diagnosis_ ? QStringLiteral("DIA") : QStringLiteral("HOS");
        const QString title = box == code_ ? QStringLiteral("Medical")
                              : box == diagnosis_ ? QStringLiteral("Diagnosis")
                                                  : QStringLiteral("Hospital/Clinic");
        if (!options_.openCodeSetup || !options_.openCodeSetup(category, title, code)
            || !service_.codeExists(category, code))
            return;
        filling_ = true;
        if (box == clinic_)
            medicalFillCodes(clinic_, service_.clinics(sheet_.employee.empNo, &panelClinicsOnly_));
        else
            medicalFillCodes(box, service_.codes(category));
        filling_ = false;
        accepted = true;
    });
    filling_ = false;
    return accepted;
}

const ClaimEmployee* TFormMedical::employeeTyped(const QString& typed, bool byName) const
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return nullptr;
    auto field = [byName](const ClaimEmployee& e) { return byName ? e.name : e.empNo; };
    for (const ClaimEmployee& e : employees_)
        if (field(e).compare(text, Qt::CaseInsensitive) == 0)
            return &e;
    // Otherwise the first in the box's own order that starts so.
    const QComboBox* box = byName ? empName_ : empNo_;
    for (int i = 0; i < box->count(); ++i) {
        const QString empNo = box->itemData(i).toString();
        for (const ClaimEmployee& e : employees_)
            if (e.empNo == empNo && field(e).startsWith(text, Qt::CaseInsensitive))
                return &e;
    }
    return nullptr;
}

void TFormMedical::onEmployeeTyped(const QString& text, bool byName, bool left)
{
    if (filling_ || editing_)
        return;
    const ClaimEmployee* e = employeeTyped(text, byName);
    QComboBox* box = byName ? empName_ : empNo_;
    QComboBox* other = byName ? empNo_ : empName_;
    if (!left) {
        // While typing, the other box shows whom the text stands for.
        filling_ = true;
        const int i = e ? other->findData(e->empNo) : -1;
        if (i >= 0)
            other->setCurrentIndex(i);
        filling_ = false;
        return;
    }
    if (e && e->empNo != sheet_.employee.empNo) {
        selectEmployee(e->empNo);
        grid_->setFocus();
        return;
    }
    // Nobody by that text: both boxes show the employee shown.
    filling_ = true;
    box->setCurrentIndex(box->findData(sheet_.employee.empNo));
    other->setCurrentIndex(other->findData(sheet_.employee.empNo));
    filling_ = false;
}

void TFormMedical::onSearchEmployee()
{
    if (editing_ || !options_.pickEmployee)
        return;
    const QString empNo = options_.pickEmployee();
    if (empNo.isEmpty() || empNo_->findData(empNo) < 0)
        return;
    selectEmployee(empNo);
}

void TFormMedical::showMedicalInfo()
{
    attempt([&] {
        const QList<std::pair<QString, QString>> fields = service_.medicalInfo(sheet_.employee.empNo, medicalChosen(dependant_));
        if (fields.isEmpty()) {
            prompt_.info(QStringLiteral("Record not found !"));
            return;
        }
        QStringList lines;
        for (const auto& [column, value] : fields)
            lines << column + QStringLiteral(" : ") + value;
        prompt_.info(lines.join(QLatin1Char('\n')), QStringLiteral("Medical Info"));
    });
}

void TFormMedical::listWithoutApproval()
{
    attempt([&] {
        const QList<UnapprovedClaim> rows = service_.claimsWithoutApproval();
        if (rows.isEmpty()) {
            prompt_.info(QStringLiteral("No record found!"));
            return;
        }
        QStringList lines;
        for (const UnapprovedClaim& r : rows)
            lines << r.empCode + QLatin1Char('\t') + r.medicalCode + QLatin1Char('\t') + medicalDateText(r.medicalDate)
                         + QLatin1Char('\t') + r.claimAmount.toString(2);
        prompt_.info(lines.join(QLatin1Char('\n')), QStringLiteral("Claim records with null approval "));
    });
}

void TFormMedical::listYearToDate()
{
    QStringList lines;
    for (const ClaimYtdRow& r : sheet_.ytdRows)
        lines << (r.approved ? QStringLiteral("T") : QStringLiteral("F")) + QLatin1Char('\t') + r.employerAmount.toString(2)
                     + QLatin1Char('\t') + sheet_.employee.empNo + QLatin1Char('\t') + r.medicalCode + QLatin1Char('\t')
                     + medicalDateText(r.medicalDate) + QLatin1Char('\t') + QString::number(r.serial);
    prompt_.info(lines.isEmpty() ? QStringLiteral("No record found!") : lines.join(QLatin1Char('\n')));
}

void TFormMedical::keyPressEvent(QKeyEvent* e)
{
    // The employee boxes keep their own keys.
    const QWidget* focus = focusWidget();
    if (focus && (focus == empNo_ || focus == empName_ || empNo_->isAncestorOf(focus) || empName_->isAncestorOf(focus))) {
        QDialog::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F8:
        listWithoutApproval();
        return;
    case Qt::Key_F9:
        listYearToDate();
        return;
    case Qt::Key_F10:
        sharesUnlocked_ = true;
        showClaim();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

} // namespace velto::claims
