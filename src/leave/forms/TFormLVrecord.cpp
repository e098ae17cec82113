#include "leave/forms/TFormLVrecord.h"

#include "common/values/format.h"
#include "leave/forms/TFormCalPopup.h"
#include "leave/forms/TFormLvBrowse.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace velto::leave {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QString recDays(Money m) { return common::formatMoney(QStringLiteral("0.00"), m); }
QString recDate(QDate d) { return d.isValid() ? d.toString(kDateFormat) : QString(); }
QDate readDate(const QLineEdit* e) { return QDate::fromString(e->text().trimmed(), kDateFormat); }
Money readAmount(const QLineEdit* e) { return Money::parse(e->text().trimmed()).value_or(Money()); }
QString showOptional(const std::optional<Money>& m) { return m ? recDays(*m) : QString(); }

QLineEdit* figure(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(QStringLiteral("0.00"), parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit* field(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// The grid's columns.
const QStringList kColumns = {QStringLiteral("Leave Code"), QStringLiteral("Start Date"), QStringLiteral("End Date"),
                              QStringLiteral("Day"),        QStringLiteral("Hour"),       QStringLiteral("Approval"),
                              QStringLiteral("AM/PM"),      QStringLiteral("Reason"),     QStringLiteral("Ref#")};

// "Panel Doctor" and "Select Leave Day" as the running program shows them.
std::optional<QString> choosePanelDoctor(QWidget* parent, const QList<std::pair<QString, QString>>& clinics)
{
    QStringList items;
    for (const auto& [code, desc] : clinics)
        items << code + QStringLiteral("  ") + desc;
    bool ok = false;
    const QString picked = QInputDialog::getItem(parent, QStringLiteral("Panel Doctor"), QStringLiteral("Clinic"), items, 0,
                                                 false, &ok);
    if (!ok)
        return std::nullopt;
    const int i = int(items.indexOf(picked));
    return i >= 0 ? std::optional<QString>(clinics[i].second) : std::nullopt;
}

} // namespace

TFormLVrecord::TFormLVrecord(LeaveRecordScreen& screen, ui::Prompt& prompt, const QString& lastEmployee, Dialogs dialogs,
                             QWidget* parent)
    : QDialog(parent), screen_(screen), prompt_(prompt), dialogs_(std::move(dialogs)), lastEmployee_(lastEmployee)
{
    setObjectName(QStringLiteral("FormLVrecord"));
    if (!dialogs_.panelDoctor)
        dialogs_.panelDoctor = [this](const QList<std::pair<QString, QString>>& c) { return choosePanelDoctor(this, c); };
    if (!dialogs_.pickDays)
        dialogs_.pickDays = [this](QDate start, std::function<QString(int, int, int)> hint)
            -> std::optional<std::pair<QDate, QDate>> {
            TFormCalPopup popup(std::move(hint), this);
            popup.setDate(start);
            popup.exec();
            if (!popup.result())
                return std::nullopt;
            return std::pair{popup.firstDay(), popup.lastDay()};
        };
    auto* layout = new QVBoxLayout(this);
    buildTop();
    buildEntry();
    buildBottom();
    layout->addWidget(findChild<QWidget*>(QStringLiteral("Panel2")));
    layout->addWidget(findChild<QWidget*>(QStringLiteral("Panel3")));
    layout->addWidget(wwDBGrid1, 1);
    layout->addWidget(findChild<QWidget*>(QStringLiteral("Panel4")));

    setWindowTitle(screen_.caption());
    btnSick->setVisible(screen_.sickLeaveShown());
    lblMessage->setVisible(screen_.sickLeaveShown());
    if (screen_.sickLeaveShown())
        lblMessage->setText(QStringLiteral("Sick leave Calculation is based on Sick Leave cycle (By Employee Join Date)."));
    if (screen_.readOnly()) {
        for (QPushButton* b : {BitBtnInsert, BitBtnEdit, BitBtnDelete, BitBtnSave, BitBtnCancel})
            b->hide();
    } else if (!screen_.removeShown()) {
        BitBtnDelete->hide();
    }
    ui::runAction(prompt_, [&] { screen_.open(lastEmployee); });
    lblCategory->setText(screen_.categoryCaption());
    showEmployee();
    resize(980, 640);
}

void TFormLVrecord::buildTop()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto* g = new QGridLayout(panel);
    wwDBLookupCombo1 = new QComboBox(panel);
    wwDBLookupCombo1->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    wwDBLookupCombo1->setEditable(true);
    wwDBLookupCombo1->setInsertPolicy(QComboBox::NoInsert);
    wwDBLookupCombo2 = new QComboBox(panel);
    wwDBLookupCombo2->setObjectName(QStringLiteral("wwDBLookupCombo2"));
    wwDBLookupCombo2->setEditable(true);
    wwDBLookupCombo2->setInsertPolicy(QComboBox::NoInsert);
    SpeedButton4 = new QPushButton(QStringLiteral("Search"), panel);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setAutoDefault(false);
    g->addWidget(new QLabel(QStringLiteral("Employee#"), panel), 0, 0);
    g->addWidget(wwDBLookupCombo1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Name"), panel), 0, 2);
    g->addWidget(wwDBLookupCombo2, 0, 3);
    g->addWidget(SpeedButton4, 0, 4);
    lblDept = label(panel, "lblDept");
    lblCategory = label(panel, "lblCategory", QStringLiteral("Category"));
    lblCategoryValue = label(panel, "lblCategoryValue");
    lblHiredCaption = label(panel, "lblHiredCaption", QStringLiteral("Hired Date"));
    lblHired = label(panel, "lblHired");
    lblResigned = label(panel, "lblResigned");
    lblConfirm = label(panel, "lblConfirm");
    lblService = label(panel, "lblService");
    g->addWidget(new QLabel(QStringLiteral("Department"), panel), 1, 0);
    g->addWidget(lblDept, 1, 1);
    g->addWidget(lblCategory, 1, 2);
    g->addWidget(lblCategoryValue, 1, 3);
    g->addWidget(lblHiredCaption, 2, 0);
    g->addWidget(lblHired, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Resign Date"), panel), 2, 2);
    g->addWidget(lblResigned, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Confirm Due"), panel), 3, 0);
    g->addWidget(lblConfirm, 3, 1);
    g->addWidget(lblService, 3, 2, 1, 2);
    wwDBLookupComboLookup = new QComboBox(panel);
    wwDBLookupComboLookup->setObjectName(QStringLiteral("wwDBLookupComboLookup"));
    wwDBLookupComboLookup->setEditable(true);
    wwDBLookupComboLookup->setInsertPolicy(QComboBox::NoInsert);
    g->addWidget(new QLabel(QStringLiteral("Lookup"), panel), 4, 0);
    g->addWidget(wwDBLookupComboLookup, 4, 1);
    lblMessage = label(panel, "lblMessage");
    g->addWidget(lblMessage, 4, 2, 1, 3);

    // The summary panel of the selected application's code.
    auto* summary = new QGroupBox(panel);
    summary->setObjectName(QStringLiteral("GroupSummary"));
    auto* s = new QGridLayout(summary);
    edtYrEntitle = figure(summary, "edtYrEntitle");
    edtEntitle = figure(summary, "edtEntitle");
    edtBF = figure(summary, "edtBF");
    edtAdjust = figure(summary, "edtAdjust");
    edtForfeit = figure(summary, "edtForfeit");
    edtTotalEntitle = figure(summary, "edtTotalEntitle");
    edtTaken = figure(summary, "edtTaken");
    edtBalance = figure(summary, "edtBalance");
    s->addWidget(new QLabel(QStringLiteral("Current"), summary), 0, 0);
    s->addWidget(new QLabel(QStringLiteral("Yr Entitle"), summary), 0, 1);
    s->addWidget(edtYrEntitle, 0, 2);
    s->addWidget(new QLabel(QStringLiteral("YTD"), summary), 1, 0);
    s->addWidget(new QLabel(QStringLiteral("Entitle"), summary), 1, 1);
    s->addWidget(edtEntitle, 1, 2);
    s->addWidget(new QLabel(QStringLiteral("B/F"), summary), 1, 3);
    s->addWidget(edtBF, 1, 4);
    s->addWidget(new QLabel(QStringLiteral("Adjust"), summary), 1, 5);
    s->addWidget(edtAdjust, 1, 6);
    s->addWidget(new QLabel(QStringLiteral("Forfeit"), summary), 1, 7);
    s->addWidget(edtForfeit, 1, 8);
    s->addWidget(new QLabel(QStringLiteral("Total"), summary), 2, 0);
    s->addWidget(new QLabel(QStringLiteral("Entitle"), summary), 2, 1);
    s->addWidget(edtTotalEntitle, 2, 2);
    s->addWidget(new QLabel(QStringLiteral("  Taken"), summary), 2, 3);
    s->addWidget(edtTaken, 2, 4);
    s->addWidget(new QLabel(QStringLiteral("Balance"), summary), 2, 5);
    s->addWidget(edtBalance, 2, 6);
    lblYearEnd = label(summary, "lblYearEnd", QStringLiteral("Leave Taken at as Prd 12 : "));
    s->addWidget(lblYearEnd, 3, 0, 1, 9);
    g->addWidget(summary, 0, 5, 5, 1);

    auto chooseTyped = [this] {
        if (filling_)
            return;
        const QString typed = wwDBLookupCombo1->currentText().trimmed();
        if (const LeaveRecordEmployee* e = screen_.employee(); e && e->empNo == typed)
            return;
        ui::runAction(prompt_, [&] { screen_.chooseEmployee(typed); });
        showEmployee();
    };
    connect(wwDBLookupCombo1->lineEdit(), &QLineEdit::editingFinished, this, chooseTyped);
    connect(wwDBLookupCombo1, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        ui::runAction(prompt_, [&] { screen_.moveTo(i); });
        showEmployee();
    });
    connect(wwDBLookupCombo2, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const int at = wwDBLookupCombo2->itemData(i).toInt();
        ui::runAction(prompt_, [&] { screen_.moveTo(at); });
        showEmployee();
    });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] {
        if (!dialogs_.searchEmployee)
            return;
        const QString picked = dialogs_.searchEmployee().trimmed();
        if (picked.isEmpty())
            return;
        ui::runAction(prompt_, [&] { screen_.chooseEmployee(picked); });
        showEmployee();
    });
    connect(wwDBLookupComboLookup->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (filling_)
            return;
        const QString typed = wwDBLookupComboLookup->currentText().trimmed();
        if (typed == screen_.quickFilter())
            return;
        if (!ui::runAction(prompt_, [&] { screen_.setQuickFilter(typed); })) {
            const QSignalBlocker block(wwDBLookupComboLookup);
            wwDBLookupComboLookup->setEditText(screen_.quickFilter());
        }
        showList();
    });
}

void TFormLVrecord::buildEntry()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    auto* g = new QGridLayout(panel);
    wwDBLookupCombo3 = new QComboBox(panel);
    wwDBLookupCombo3->setObjectName(QStringLiteral("wwDBLookupCombo3"));
    wwDBLookupCombo3->setEditable(true);
    wwDBLookupCombo3->setInsertPolicy(QComboBox::NoInsert);
    DBDateEdit1 = field(panel, "DBDateEdit1");
    btnStartDlg = new QPushButton(QStringLiteral("..."), panel);
    btnStartDlg->setObjectName(QStringLiteral("btnStartDlg"));
    btnStartDlg->setAutoDefault(false);
    wwDBEdit2 = field(panel, "wwDBEdit2");
    wwDBEditNPLHR = field(panel, "wwDBEditNPLHR");
    wwDBEdit6 = field(panel, "wwDBEdit6");
    wwDBEdit10 = field(panel, "wwDBEdit10");
    wwDBCombobox1 = new QComboBox(panel);
    wwDBCombobox1->setObjectName(QStringLiteral("wwDBCombobox1"));
    for (const char* a : {"", "Y", "N", "Z", "R", "W", "A"})
        wwDBCombobox1->addItem(QLatin1String(a));
    wwDBComboBoxAMPM = new QComboBox(panel);
    wwDBComboBoxAMPM->setObjectName(QStringLiteral("wwDBComboBoxAMPM"));
    wwDBComboBoxAMPM->addItems({QString(), QStringLiteral("AM"), QStringLiteral("PM")});
    wwDBEditEndDate = field(panel, "wwDBEditEndDate");
    lblTimeIn = label(panel, "lblTimeIn", QStringLiteral("Time In"));
    lblTimeOut = label(panel, "lblTimeOut", QStringLiteral("Time Out"));
    wwDBEditTIMEIN = field(panel, "wwDBEditTIMEIN");
    wwDBEditTIMEOUT = field(panel, "wwDBEditTIMEOUT");
    wwDBLookupComboDlg1 = new QComboBox(panel);
    wwDBLookupComboDlg1->setObjectName(QStringLiteral("wwDBLookupComboDlg1"));
    wwDBLookupComboDlg1->setEditable(true);
    chkManual = new QCheckBox(QStringLiteral("Manual overide reason?"), panel);
    chkManual->setObjectName(QStringLiteral("chkManual"));

    int col = 0;
    auto add = [&](const QString& caption, QWidget* w, int row) {
        g->addWidget(new QLabel(caption, panel), row, col);
        g->addWidget(w, row, col + 1);
    };
    add(QStringLiteral("Leave Code"), wwDBLookupCombo3, 0);
    auto* start = new QHBoxLayout;
    start->addWidget(DBDateEdit1);
    start->addWidget(btnStartDlg);
    g->addWidget(new QLabel(QStringLiteral("Start Date"), panel), 1, 0);
    g->addLayout(start, 1, 1);
    add(QStringLiteral("Day"), wwDBEdit2, 2);
    add(QStringLiteral("Hour"), wwDBEditNPLHR, 3);
    col = 2;
    add(QStringLiteral("Reason"), wwDBEdit6, 0);
    add(QStringLiteral("Ref#"), wwDBEdit10, 1);
    add(QStringLiteral("Approval"), wwDBCombobox1, 2);
    add(QStringLiteral("AM/PM"), wwDBComboBoxAMPM, 3);
    col = 4;
    add(QStringLiteral("End Date"), wwDBEditEndDate, 0);
    g->addWidget(lblTimeIn, 1, 4);
    g->addWidget(wwDBEditTIMEIN, 1, 5);
    g->addWidget(lblTimeOut, 2, 4);
    g->addWidget(wwDBEditTIMEOUT, 2, 5);
    add(QStringLiteral("Dependant NRIC"), wwDBLookupComboDlg1, 3);
    g->addWidget(chkManual, 4, 0, 1, 2);
    setTabOrder(wwDBLookupCombo3, DBDateEdit1);
    setTabOrder(DBDateEdit1, wwDBEdit2);
    setTabOrder(wwDBEdit2, wwDBEditNPLHR);
    setTabOrder(wwDBEditNPLHR, wwDBEdit6);
    setTabOrder(wwDBEdit6, wwDBEdit10);
    setTabOrder(wwDBEdit10, wwDBCombobox1);
    setTabOrder(wwDBCombobox1, wwDBComboBoxAMPM);
    setTabOrder(wwDBComboBoxAMPM, wwDBEditEndDate);
    setTabOrder(wwDBEditEndDate, wwDBEditTIMEIN);
    setTabOrder(wwDBEditTIMEIN, wwDBEditTIMEOUT);
    setTabOrder(wwDBEditTIMEOUT, wwDBLookupComboDlg1);

    connect(wwDBLookupCombo3->lineEdit(), &QLineEdit::editingFinished, this, [this] { leaveCodeExit(); });
    connect(wwDBLookupCombo3, qOverload<int>(&QComboBox::activated), this, [this](int) { leaveCodeExit(); });
    connect(DBDateEdit1, &QLineEdit::editingFinished, this, [this] { startDateExit(); });
    connect(btnStartDlg, &QPushButton::clicked, this, [this] { startDateDialog(); });
    connect(wwDBEdit2, &QLineEdit::editingFinished, this, [this] { dayExit(); });
    connect(wwDBEditNPLHR, &QLineEdit::editingFinished, this, [this] { hourExit(); });
    connect(wwDBEditEndDate, &QLineEdit::editingFinished, this, [this] { endDateExit(); });
    connect(wwDBCombobox1, qOverload<int>(&QComboBox::activated), this, [this](int) { approvalExit(); });
}

void TFormLVrecord::buildBottom()
{
    wwDBGrid1 = new QTableWidget(0, int(kColumns.size()), this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels(kColumns);
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(wwDBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!filling_)
            selectRow(row);
    });

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel4"));
    auto* h = new QHBoxLayout(panel);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, panel);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        h->addWidget(b);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", QStringLiteral("Detailed Record"));
    btnSick = button("btnSick", QStringLiteral("Sick Leave"));
    h->addStretch();
    BitBtnInsert = button("BitBtnInsert", QStringLiteral("&New"));
    BitBtnEdit = button("BitBtnEdit", QStringLiteral("&Edit"));
    BitBtnDelete = button("BitBtnDelete", QStringLiteral("&Remove"));
    BitBtnSave = button("BitBtnSave", QStringLiteral("&Save"));
    BitBtnCancel = button("BitBtnCancel", QStringLiteral("&Cancel"));
    h->addStretch();
    BitBtnFirst = button("BitBtnFirst", QStringLiteral("|<"));
    BitBtnPrev = button("BitBtnPrev", QStringLiteral("<"));
    BitBtnNext = button("BitBtnNext", QStringLiteral(">"));
    BitBtnLast = button("BitBtnLast", QStringLiteral(">|"));
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { detailClick(); });
    connect(btnSick, &QPushButton::clicked, this, [this] { sickClick(); });
    connect(BitBtnInsert, &QPushButton::clicked, this, [this] { newClick(); });
    connect(BitBtnEdit, &QPushButton::clicked, this, [this] { editClick(); });
    connect(BitBtnDelete, &QPushButton::clicked, this, [this] { removeClick(); });
    connect(BitBtnSave, &QPushButton::clicked, this, [this] { saveClick(); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { cancelClick(); });
    auto nav = [this](int step) {
        const int last = int(screen_.employees().size()) - 1;
        const int at = step == -2 ? 0 : step == 2 ? last : screen_.employeeIndex() + step;
        ui::runAction(prompt_, [&] { screen_.moveTo(at); });
        showEmployee();
    };
    connect(BitBtnFirst, &QPushButton::clicked, this, [nav] { nav(-2); });
    connect(BitBtnPrev, &QPushButton::clicked, this, [nav] { nav(-1); });
    connect(BitBtnNext, &QPushButton::clicked, this, [nav] { nav(1); });
    connect(BitBtnLast, &QPushButton::clicked, this, [nav] { nav(2); });
}

void TFormLVrecord::showEmployee()
{
    filling_ = true;
    {
        const QSignalBlocker b1(wwDBLookupCombo1), b2(wwDBLookupCombo2), b3(wwDBLookupComboLookup);
        wwDBLookupCombo1->clear();
        wwDBLookupCombo2->clear();
        // The name lookup lists by name; each item keeps its place in the
        // employee list.
        std::vector<int> byName;
        for (int i = 0; i < int(screen_.employees().size()); ++i) {
            wwDBLookupCombo1->addItem(screen_.employees()[size_t(i)].empNo);
            byName.push_back(i);
        }
        std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) {
            return screen_.employees()[size_t(a)].name.compare(screen_.employees()[size_t(b)].name, Qt::CaseInsensitive) < 0;
        });
        for (int i : byName)
            wwDBLookupCombo2->addItem(screen_.employees()[size_t(i)].name, i);
        wwDBLookupCombo1->setCurrentIndex(screen_.employeeIndex());
        wwDBLookupCombo2->setCurrentIndex(wwDBLookupCombo2->findData(screen_.employeeIndex()));
        wwDBLookupComboLookup->clear();
        wwDBLookupComboLookup->addItem(QString());
        for (const auto& [code, desc] : screen_.leaveCodes())
            wwDBLookupComboLookup->addItem(code);
        wwDBLookupComboLookup->setEditText(screen_.quickFilter());
        wwDBLookupCombo3->clear();
        for (const auto& [code, desc] : screen_.leaveCodes())
            wwDBLookupCombo3->addItem(code);
        const QSignalBlocker b4(wwDBLookupComboDlg1);
        wwDBLookupComboDlg1->clear();
        if (screen_.employee())
            ui::runAction(prompt_, [&] { wwDBLookupComboDlg1->addItems(screen_.dependantNrics()); });
    }
    filling_ = false;
    if (const LeaveRecordEmployee* e = screen_.employee()) {
        lastEmployee_ = e->empNo;
        lblDept->setText(screen_.departmentDescription(*e));
        lblCategoryValue->setText(screen_.categoryValue(*e) + QStringLiteral("  ") + screen_.categoryDescription(*e));
        lblHiredCaption->setText(screen_.hireDateCaption());
        lblHired->setText(recDate(screen_.hireDateShown()));
        lblResigned->setText(recDate(e->terminationDate));
        lblResigned->setStyleSheet(e->terminationDate.isValid() ? QStringLiteral("color: red") : QStringLiteral("color: black"));
        lblConfirm->setText(recDate(e->confirmDueDate));
        lblService->setText(screen_.serviceCaption());
    }
    showList();
}

void TFormLVrecord::showList(qint64 selectAutoInc)
{
    filling_ = true;
    const QList<LeaveApplication>& apps = screen_.applications();
    wwDBGrid1->setRowCount(int(apps.size()));
    int select = apps.isEmpty() ? -1 : 0;
    for (int r = 0; r < int(apps.size()); ++r) {
        const LeaveApplication& a = apps[r];
        if (selectAutoInc && a.autoInc == selectAutoInc)
            select = r;
        const QString cells[] = {a.leaveCode, recDate(a.startDate), recDate(a.endDate), recDays(a.day), recDays(a.hour),
                                 ApprovalText(a.approved), a.ampm, a.remarks, a.reference};
        for (int c = 0; c < int(kColumns.size()); ++c)
            wwDBGrid1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    filling_ = false;
    if (select >= 0)
        wwDBGrid1->setCurrentCell(select, 0);
    selectRow(select);
}

void TFormLVrecord::selectRow(int row)
{
    if (editing())
        return;
    const QList<LeaveApplication>& apps = screen_.applications();
    current_ = row >= 0 && row < int(apps.size()) ? apps[row] : LeaveApplication{};
    showCurrent();
    if (!current_.leaveCode.isEmpty() && !screen_.isLeaveCode(current_.leaveCode))
        prompt_.warning(QStringLiteral("Employee#") + current_.empCode + QStringLiteral(" Unable to locate leave Code! ")
                        + current_.leaveCode);
    showSummary();
}

void TFormLVrecord::showCurrent()
{
    filling_ = true;
    const QSignalBlocker b1(wwDBLookupCombo3), b2(wwDBCombobox1), b3(wwDBComboBoxAMPM), b4(wwDBLookupComboDlg1);
    wwDBLookupCombo3->setEditText(current_.leaveCode);
    DBDateEdit1->setText(recDate(current_.startDate));
    wwDBEdit2->setText(recDays(current_.day));
    wwDBEditNPLHR->setText(recDays(current_.hour));
    wwDBEdit6->setText(current_.remarks);
    wwDBEdit10->setText(current_.reference);
    wwDBCombobox1->setCurrentText(current_.approved);
    wwDBComboBoxAMPM->setCurrentText(current_.ampm);
    wwDBEditEndDate->setText(recDate(current_.endDate));
    wwDBEditTIMEIN->setText(current_.timeIn.isValid() ? current_.timeIn.toString(QStringLiteral("HH:mm")) : QString());
    wwDBEditTIMEOUT->setText(current_.timeOut.isValid() ? current_.timeOut.toString(QStringLiteral("HH:mm")) : QString());
    wwDBLookupComboDlg1->setEditText(current_.mate);
    filling_ = false;
    applyState();
}

void TFormLVrecord::showSummary()
{
    if (!screen_.employee())
        return;
    const QString code = current_.leaveCode.isEmpty() ? QStringLiteral("ANNU") : current_.leaveCode;
    ui::runAction(prompt_, [&] {
        const LeaveSummary s = screen_.summary(code);
        edtYrEntitle->setText(showOptional(s.yrEntitle));
        edtBF->setText(s.bf ? s.bf->toString(4) : QString());
        edtAdjust->setText(showOptional(s.adjust));
        edtForfeit->setText(showOptional(s.forfeit));
        edtEntitle->setText(showOptional(s.ytdEntitle));
        edtTotalEntitle->setText(showOptional(s.totalEntitle));
        edtTaken->setText(s.taken);
        edtBalance->setText(showOptional(s.balance));
        lblYearEnd->setText(s.yearEndLine);
    });
}

void TFormLVrecord::applyState()
{
    const bool ed = editing();
    const bool browsing = !ed;
    for (QWidget* w : std::initializer_list<QWidget*>{wwDBLookupCombo3, DBDateEdit1, btnStartDlg, wwDBEditEndDate,
                                                      wwDBEditTIMEIN, wwDBEditTIMEOUT, wwDBEdit6, wwDBEdit10,
                                                      wwDBCombobox1, wwDBComboBoxAMPM, chkManual})
        w->setEnabled(ed);
    for (QWidget* w : std::initializer_list<QWidget*>{wwDBGrid1, BitBtnEdit, BitBtnDelete, BitBtnInsert, wwDBLookupCombo1,
                                                      wwDBLookupCombo2, SpeedButton4, BitBtnFirst, BitBtnPrev,
                                                      BitBtnNext, BitBtnLast, SpeedButton1})
        w->setEnabled(browsing);
    BitBtnSave->setEnabled(ed);
    BitBtnCancel->setEnabled(ed);
    BitBtnEdit->setEnabled(browsing && current_.autoInc != 0);
    BitBtnDelete->setEnabled(browsing && current_.autoInc != 0);
    SpeedButton1->setEnabled(browsing && current_.autoInc != 0);
    // By the leave code.
    const QString& code = current_.leaveCode;
    wwDBLookupComboLookup->setEnabled(browsing);
    wwDBLookupComboDlg1->setEnabled(ed && TakesDependant(code));
    wwDBEdit2->setEnabled(ed && code != QLatin1String("NPLHOUR"));
    wwDBEditNPLHR->setEnabled(ed);
    chkManual->setVisible(IsLieuCode(code));
    const bool ns = code == screen_.context().nsLeaveCode;
    for (QWidget* w : std::initializer_list<QWidget*>{lblTimeIn, lblTimeOut, wwDBEditTIMEIN, wwDBEditTIMEOUT})
        w->setVisible(ns);
    const bool tesquilo = screen_.context().variants().hourLeavePerWorkingDay;
    if (tesquilo && LeaveCode::load(screen_.context(), code).hours()) {
        wwDBEditNPLHR->setEnabled(ed);
        wwDBEdit2->setEnabled(false);
    }
}

void TFormLVrecord::readEntry()
{
    current_.leaveCode = wwDBLookupCombo3->currentText().trimmed().toUpper();
    current_.startDate = readDate(DBDateEdit1);
    current_.day = readAmount(wwDBEdit2);
    current_.hour = readAmount(wwDBEditNPLHR);
    current_.remarks = wwDBEdit6->text().trimmed();
    current_.reference = wwDBEdit10->text().trimmed();
    current_.approved = wwDBCombobox1->currentText();
    current_.ampm = wwDBComboBoxAMPM->currentText();
    current_.endDate = readDate(wwDBEditEndDate);
    current_.timeIn = QTime::fromString(wwDBEditTIMEIN->text().trimmed(), QStringLiteral("HH:mm"));
    current_.timeOut = QTime::fromString(wwDBEditTIMEOUT->text().trimmed(), QStringLiteral("HH:mm"));
    current_.mate = wwDBLookupComboDlg1->currentText().trimmed();
}

// ---- the entry group -------------------------------------------------------------

void TFormLVrecord::leaveCodeExit()
{
    if (filling_ || !editing())
        return;
    const QString before = current_.leaveCode;
    readEntry();
    ui::runAction(prompt_, [&] {
        if (current_.leaveCode != before)
            screen_.entry().leaveCodeSet(current_, chkManual->isChecked());
        if (current_.leaveCode == QLatin1String("SICK") && current_.leaveCode != before) {
            const auto clinics = screen_.panelClinics();
            if (!clinics.isEmpty())
                if (const auto chosen = dialogs_.panelDoctor(clinics))
                    current_.remarks = *chosen;
            // Closing without a choice keeps the entry as it is: nothing is
            // stored before "&Save".
        }
    });
    showCurrent();
    showSummary();
}

void TFormLVrecord::startDateExit()
{
    if (filling_ || !editing())
        return;
    const QDate before = current_.startDate;
    readEntry();
    const bool ok = ui::runAction(prompt_, [&] {
        if (current_.startDate != before)
            screen_.entry().startDateSet(current_, chkManual->isChecked());
        screen_.entry().startDateExit(current_);
    });
    showCurrent();
    if (!ok)
        DBDateEdit1->setFocus();
}

void TFormLVrecord::startDateDialog()
{
    if (!editing()) {
        if (current_.autoInc == 0 || screen_.readOnly())
            return;
        editClick();
        if (!editing())
            return;
    }
    readEntry();
    const auto range = dialogs_.pickDays(current_.startDate.isValid() ? current_.startDate : QDate::currentDate(),
                                         [this](int y, int m, int d) { return screen_.calendarHint(y, m, d); });
    if (!range)
        return;
    ui::runAction(prompt_, [&] { screen_.entry().rangePicked(current_, range->first, range->second); });
    showCurrent();
}

void TFormLVrecord::dayExit()
{
    if (filling_ || !editing())
        return;
    const Money before = current_.day;
    readEntry();
    const bool ok = ui::runAction(prompt_, [&] {
        if (current_.day != before)
            screen_.entry().dayChanged(current_);
        if (screen_.entry().dayExit(current_) && DBDateEdit1->isEnabled())
            DBDateEdit1->setFocus();
    });
    showCurrent();
    if (!ok)
        wwDBEdit2->setFocus();
}

void TFormLVrecord::hourExit()
{
    if (filling_ || !editing())
        return;
    readEntry();
    ui::runAction(prompt_, [&] {
        if (screen_.entry().hourExit(current_) && DBDateEdit1->isEnabled())
            DBDateEdit1->setFocus();
    });
    showCurrent();
}

void TFormLVrecord::endDateExit()
{
    if (filling_ || !editing())
        return;
    const QDate before = current_.endDate;
    const QDate typed = readDate(wwDBEditEndDate);
    readEntry();
    if (typed == before)
        return;
    ui::runAction(prompt_, [&] { screen_.entry().endDateTyped(current_, typed); });
    showCurrent();
}

void TFormLVrecord::approvalExit()
{
    if (filling_ || !editing())
        return;
    const QString before = current_.approved;
    readEntry();
    if (!ui::runAction(prompt_, [&] { LeaveEntry::checkApproval(current_.approved); })) {
        current_.approved = before;
        showCurrent();
        wwDBCombobox1->setFocus();
    }
}

// ---- buttons ----------------------------------------------------------------------

void TFormLVrecord::newClick()
{
    const LeaveRecordEmployee* e = screen_.employee();
    if (!e || editing() || screen_.readOnly())
        return;
    ui::runAction(prompt_, [&] {
        LeaveApplication a = screen_.service().newApplication(e->empNo, screen_.quickFilter());
        a.year = screen_.windowYear();
        // A provisional number until the first save gives the row its AUTOINC.
        a.id = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLongLong()
               + QRandomGenerator::global()->bounded(10000);
        edit_ = screen_.service().startNew();
        current_ = a;
        mode_ = Mode::Insert;
    });
    showCurrent();
    if (editing())
        wwDBLookupCombo3->setFocus();
}

void TFormLVrecord::editClick()
{
    if (editing() || current_.autoInc == 0 || screen_.readOnly())
        return;
    ui::runAction(prompt_, [&] {
        const LeaveApplication stored = screen_.service().load(current_.autoInc);
        edit_ = screen_.service().startEdit(stored);
        current_ = stored;
        mode_ = Mode::Edit;
    });
    showCurrent();
    if (editing())
        wwDBLookupCombo3->setFocus();
}

void TFormLVrecord::saveClick()
{
    // From the Day box (by the short-cut key) "&Save" waits until the box is
    // left, so that the end date always follows the days before a save.
    if (!editing() || (wwDBEdit2->hasFocus() && QApplication::focusWidget() == wwDBEdit2))
        return;
    readEntry();
    bool saved = false;
    ui::runAction(prompt_, [&] { saved = screen_.service().save(current_, edit_) == LeaveSaveResult::Saved; });
    if (!saved)
        return;
    mode_ = Mode::Browse;
    const qint64 autoInc = current_.autoInc;
    ui::runAction(prompt_, [&] { screen_.reloadApplications(); });
    showList(autoInc);
}

void TFormLVrecord::cancelClick()
{
    if (!editing())
        return;
    mode_ = Mode::Browse;
    showList(current_.autoInc);
}

void TFormLVrecord::removeClick()
{
    if (editing() || current_.autoInc == 0 || !screen_.removeShown())
        return;
    const LeaveRecordEmployee* e = screen_.employee();
    bool removed = false;
    ui::runAction(prompt_, [&] { removed = screen_.service().remove(current_, e ? e->empNo : QString()); });
    if (!removed)
        return;
    ui::runAction(prompt_, [&] { screen_.reloadApplications(); });
    showList();
}

void TFormLVrecord::detailClick()
{
    if (editing() || current_.autoInc == 0)
        return;
    ui::runAction(prompt_, [&] {
        const auto rows = screen_.dayRowsOf(current_);
        if (!rows)
            return;
        TFormLvBrowse::Editable editable;
        editable.day = screen_.dayEditable();
        editable.rows = !screen_.readOnly();
        editable.hour = screen_.hourEditable(current_);
        TFormLvBrowse browse(*rows, editable, screen_.payPeriods(), editable.hour ? screen_.shiftHours() : QStringList(),
                             prompt_, this);
        browse.exec();
        if (browse.changed())
            screen_.storeDayRows(current_, browse.rows());
    });
    const qint64 autoInc = current_.autoInc;
    ui::runAction(prompt_, [&] { screen_.reloadApplications(); });
    showList(autoInc);
}

void TFormLVrecord::sickClick()
{
    ui::runAction(prompt_, [&] {
        TFormRecord window(screen_.sickLeaveRows(), this);
        window.exec();
    });
}

// ---- closing ----------------------------------------------------------------------

bool TFormLVrecord::finish()
{
    if (finished_)
        return true;
    finished_ = true;
    if (editing()) {
        if (prompt_.ask(QStringLiteral("Save record ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::Yes,
                        ui::Icon::Information)
            == ui::Button::Yes)
            saveClick();
        // The window closes also when the save failed: the edit is lost.
        mode_ = Mode::Browse;
    }
    if (const LeaveRecordEmployee* e = screen_.employee())
        lastEmployee_ = e->empNo;
    return true;
}

void TFormLVrecord::closeEvent(QCloseEvent* e)
{
    finish();
    e->accept();
    QDialog::closeEvent(e);
}

void TFormLVrecord::reject()
{
    finish();
    QDialog::reject();
}

void TFormLVrecord::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10 && dialogs_.periodConversion && screen_.context().isMaintenanceUser()) {
        ui::runAction(prompt_, [&] { dialogs_.periodConversion(); });
        return;
    }
    // Enter moves to the next control, as in the rest of the program.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == wwDBCombobox1 || focusWidget() == wwDBComboBoxAMPM) {
            if (BitBtnEdit->isEnabled() && BitBtnEdit->isVisible())
                BitBtnEdit->setFocus();
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace velto::leave
