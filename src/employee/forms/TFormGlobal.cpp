#include "employee/forms/TFormGlobal.h"

#include "common/session/session.h"
#include "employee/forms/employee_session_contexts.h"
#include "common/sql/query_condition.h"
#include "employee/employee_rules.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::employee {

namespace {

QLineEdit* gfEdit(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

Money gfMoney(const QLineEdit* e)
{
    return Money::parse(e->text().trimmed()).value_or(Money());
}

} // namespace

TFormGlobal::TFormGlobal(common::Session& session, ui::Prompt& prompt, GlobalChangeFormContext ctx, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , prompt_(prompt)
    , ctx_(std::move(ctx))
    , run_(GlobalChangeContextOf(session), ctx_.emptyRecords)
{
    setObjectName(QStringLiteral("FormGlobal"));
    setWindowTitle(QStringLiteral("Global change"));
    SeedGlobalChangeCatalogue(session_.database());
    run_.openDefinition();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    buildChangeFieldPage();
    buildAllowancePage();
    buildBankMiscCalendarAndCodePages();
    buildIncrementPage();
    buildShiftRenameAndPhotoPages();
    buildSharedControls();
    refreshWorkList();
    refreshAllowanceLines();
    PageControl1Change();
}

// The field menu, the operation and the new value.
void TFormGlobal::buildChangeFieldPage()
{
    // Change field
    pageChangeField = new QWidget;
    {
        auto* l = new QVBoxLayout(pageChangeField);
        FieldMenu = new QTableWidget(pageChangeField);
        FieldMenu->setObjectName(QStringLiteral("wwDBGrid2"));
        FieldMenu->setToolTip(QStringLiteral("Double click to select Field No# \r\n click Column Title To search"));
        FieldMenu->setColumnCount(6);
        FieldMenu->setHorizontalHeaderLabels({QStringLiteral("NO1"), QStringLiteral("DESC1"), QStringLiteral("NO2"),
                                              QStringLiteral("DESC2"), QStringLiteral("NO3"), QStringLiteral("DESC3")});
        FieldMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
        {
            int row = 0;
            for (const QStringList& line : run_.fieldMenu()) {
                FieldMenu->insertRow(row);
                for (int c = 0; c < 6; ++c)
                    FieldMenu->setItem(row, c, new QTableWidgetItem(line.value(c)));
                ++row;
            }
        }
        l->addWidget(FieldMenu);
        auto* f = new QFormLayout;
        Operation = new QComboBox(pageChangeField);
        Operation->setObjectName(QStringLiteral("Operation"));
        Operation->addItems({QStringLiteral("Change"), QStringLiteral("Insert (Career)"), QStringLiteral("Delete (Career)")});
        FieldNo = gfEdit(pageChangeField, "FieldNo");
        FieldValue = gfEdit(pageChangeField, "FieldValue");
        Mvc = gfEdit(pageChangeField, "Mvc", QStringLiteral("0.00"));
        Quantum = gfEdit(pageChangeField, "Quantum", QStringLiteral("0.00"));
        f->addRow(QStringLiteral("Operation"), Operation);
        f->addRow(QStringLiteral("Field"), FieldNo);
        FieldValueLookup = new QPushButton(QStringLiteral("..."), pageChangeField);
        FieldValueLookup->setObjectName(QStringLiteral("wwDBComboDlg1"));
        auto* valueRow = new QHBoxLayout;
        valueRow->addWidget(FieldValue);
        valueRow->addWidget(FieldValueLookup);
        f->addRow(QStringLiteral("Value"), valueRow);
        connect(FieldValueLookup, &QPushButton::clicked, this, [this] { wwDBComboDlg1CustomDlg(); });
        f->addRow(QStringLiteral("MVC%"), Mvc);
        f->addRow(QStringLiteral("Quantum"), Quantum);
        l->addLayout(f);
        connect(FieldMenu, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
            // Only the number columns pick a field.
            if (!FieldMenu->horizontalHeaderItem(col)->text().startsWith(QLatin1String("NO")))
                return;
            if (auto* item = FieldMenu->item(row, col); item && !item->text().isEmpty())
                FieldNo->setText(item->text());
        });
    }
    PageControl1->addTab(pageChangeField, QStringLiteral("Change Field"));
}

void TFormGlobal::buildAllowancePage()
{
    // Update allowance
    pageAllowance = new QWidget;
    {
        auto* l = new QVBoxLayout(pageAllowance);
        AllowanceOperation = new QComboBox(pageAllowance);
        AllowanceOperation->setObjectName(QStringLiteral("wwDBComboBoxAllwOps"));
        AllowanceOperation->addItems({QStringLiteral("None"), QStringLiteral("Update record"), QStringLiteral("Delete record")});
        l->addWidget(AllowanceOperation);
        AllowanceLines = new QTableWidget(pageAllowance);
        AllowanceLines->setObjectName(QStringLiteral("wwDBGrid3"));
        AllowanceLines->setColumnCount(6);
        AllowanceLines->setHorizontalHeaderLabels({QStringLiteral("ALLOW_CODE"), QStringLiteral("AMT"), QStringLiteral("START_MTH"),
                                                   QStringLiteral("START_YEAR"), QStringLiteral("REPAYMENT_TIMES"), QStringLiteral("TAMT")});
        AllowanceLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l->addWidget(AllowanceLines);
        auto* row = new QHBoxLayout;
        LineCode = gfEdit(pageAllowance, "LineCode");
        LineAmount = gfEdit(pageAllowance, "LineAmount");
        LineStartMonth = gfEdit(pageAllowance, "LineStartMonth");
        LineStartYear = gfEdit(pageAllowance, "LineStartYear");
        LinePayments = gfEdit(pageAllowance, "LinePayments");
        auto* add = new QPushButton(QStringLiteral("Add"), pageAllowance);
        for (QWidget* w : {static_cast<QWidget*>(LineCode), static_cast<QWidget*>(LineAmount), static_cast<QWidget*>(LineStartMonth),
                           static_cast<QWidget*>(LineStartYear), static_cast<QWidget*>(LinePayments), static_cast<QWidget*>(add)})
            row->addWidget(w);
        l->addLayout(row);
        connect(add, &QPushButton::clicked, this, [this] { addAllowanceLine(); });
    }
    PageControl1->addTab(pageAllowance, QStringLiteral("Update Allowance"));
}

// The bank, misc, calendar and allowance-code pages.
void TFormGlobal::buildBankMiscCalendarAndCodePages()
{
    // Bank
    pageBank = new QWidget;
    {
        auto* f = new QFormLayout(pageBank);
        BankCode = gfEdit(pageBank, "wwDBLookupComboBank");
        BankBranch = gfEdit(pageBank, "wwDBLookupComboBankBrh");
        f->addRow(QStringLiteral("Bank Code"), BankCode);
        f->addRow(QStringLiteral("Bank Branch"), BankBranch);
    }
    PageControl1->addTab(pageBank, QStringLiteral("Bank"));

    // Misc
    pageMisc = new QWidget;
    {
        auto* f = new QFormLayout(pageMisc);
        IncrementAllowance = gfEdit(pageMisc, "IncrementAllowance");
        f->addRow(QStringLiteral("Select Allowance available in update  Allowance for Global increment"), IncrementAllowance);
        RoundHalf = new QRadioButton(QStringLiteral("Round > 0.5 => 1 or < 0.5 => 0.5 "), pageMisc);
        RoundCents = new QRadioButton(QStringLiteral("Round up to 2 decimal place"), pageMisc);
        RoundHalf->setChecked(true);
        f->addRow(RoundHalf);
        f->addRow(RoundCents);
    }
    PageControl1->addTab(pageMisc, QStringLiteral("Misc"));

    // Global calendar
    pageCalendar = new QWidget;
    {
        auto* f = new QFormLayout(pageCalendar);
        SourceEmployee = gfEdit(pageCalendar, "SourceEmployee");
        f->addRow(QStringLiteral("Employee Calendar to be copied"), SourceEmployee);
    }
    PageControl1->addTab(pageCalendar, QStringLiteral("Global Calendar"));

    // Change allowance code
    pageCodeRename = new QWidget;
    {
        auto* f = new QFormLayout(pageCodeRename);
        OldCode = gfEdit(pageCodeRename, "OldCode");
        NewCode = gfEdit(pageCodeRename, "NewCode");
        FromPeriod = new QComboBox(pageCodeRename);
        ToPeriod = new QComboBox(pageCodeRename);
        for (QComboBox* c : {FromPeriod, ToPeriod}) {
            c->setEditable(true);
            for (int m = 1; m <= 12; ++m)
                c->addItem(session_.PeriodYear + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
            c->setCurrentIndex(-1);
        }
        auto* update = new QPushButton(QStringLiteral("Update SQL"), pageCodeRename);
        update->setObjectName(QStringLiteral("Button1"));
        f->addRow(QStringLiteral("Old Code"), OldCode);
        f->addRow(QStringLiteral("New Code"), NewCode);
        f->addRow(QStringLiteral("From Period"), FromPeriod);
        f->addRow(QStringLiteral("To Period"), ToPeriod);
        f->addRow(update);
        connect(update, &QPushButton::clicked, this, [this] { Button1Click(); });
    }
    PageControl1->addTab(pageCodeRename, QStringLiteral("Change Allowance Code"));
}

void TFormGlobal::buildIncrementPage()
{
    // Global increment
    pageIncrement = new QWidget;
    {
        auto* l = new QVBoxLayout(pageIncrement);
        auto* f = new QFormLayout;
        MvcPercentage = gfEdit(pageIncrement, "MvcPercentage", QStringLiteral("0.00"));
        IncrementPercent = gfEdit(pageIncrement, "IncrementPercent", QStringLiteral("0.00"));
        IncrementAmount = gfEdit(pageIncrement, "IncrementAmount", QStringLiteral("0.00"));
        IncrementQuantum = gfEdit(pageIncrement, "IncrementQuantum", QStringLiteral("0.00"));
        f->addRow(QStringLiteral("MVC Percentage"), MvcPercentage);
        f->addRow(QStringLiteral("Increment%"), IncrementPercent);
        f->addRow(QStringLiteral("Increment$"), IncrementAmount);
        f->addRow(QStringLiteral("Quantum "), IncrementQuantum);
        l->addLayout(f);
        auto* buttons = new QHBoxLayout;
        auto* create = new QPushButton(QStringLiteral("Create Record"), pageIncrement);
        create->setObjectName(QStringLiteral("SpeedButton2"));
        auto* clear = new QPushButton(QStringLiteral("Clear Record"), pageIncrement);
        clear->setObjectName(QStringLiteral("SpeedButton1"));
        buttons->addWidget(create);
        buttons->addWidget(clear);
        l->addLayout(buttons);
        WorkList = new QTableWidget(pageIncrement);
        WorkList->setObjectName(QStringLiteral("WorkList"));
        WorkList->setToolTip(QStringLiteral("Salary= round(Old Salary * increment%) + Quantum$  or\r\nSalary= Old Salary + increment$ + Quantum$"));
        WorkList->setColumnCount(5);
        WorkList->setHorizontalHeaderLabels({QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"), QStringLiteral("INCREMENT AMT"),
                                             QStringLiteral("QUANTUM"), QStringLiteral("INCREMENT PERCENT")});
        WorkList->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l->addWidget(WorkList);
        connect(create, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
        connect(clear, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    }
    if (ctx_.showIncrementPage)
        PageControl1->addTab(pageIncrement, QStringLiteral("Global Increment"));
}

// The shift calendar, rename and photo pages.
void TFormGlobal::buildShiftRenameAndPhotoPages()
{
    // Shift pattern
    pageShift = new QWidget;
    {
        auto* f = new QFormLayout(pageShift);
        f->addRow(new QLabel(QStringLiteral("Effective 1st Jan of the Year"), pageShift));
        for (int i = 0; i < 8; ++i) {
            Days[i] = new QComboBox(pageShift);
            Days[i]->setObjectName(QStringLiteral("DAY%1").arg(i + 1));
            Days[i]->addItems({QStringLiteral("FULL"), QStringLiteral("OFF"), QStringLiteral("HALF")});
            f->addRow(QStringLiteral("DAY%1").arg(i + 1), Days[i]);
        }
    }
    PageControl1->addTab(pageShift, QStringLiteral("Update Shift Worker Calendar"));

    // Global rename
    pageRename = new QWidget;
    {
        auto* f = new QFormLayout(pageRename);
        f->addRow(new QLabel(QStringLiteral("Column A   for  Original Employee No#"), pageRename));
        f->addRow(new QLabel(QStringLiteral("Column B   for  New Employee No#"), pageRename));
        RenameFile = gfEdit(pageRename, "RenameFile");
        f->addRow(QStringLiteral("Filename"), RenameFile);
    }
    if (ctx_.showRenamePage)
        PageControl1->addTab(pageRename, QStringLiteral("Global Rename"));

    // Photos
    pagePhotos = new QWidget;
    {
        auto* f = new QFormLayout(pagePhotos);
        f->addRow(new QLabel(QStringLiteral("The photo must be JPG format and the filename must be the employee#."), pagePhotos));
        PhotoFolder = gfEdit(pagePhotos, "PhotoFolder");
        f->addRow(QStringLiteral("Folder :"), PhotoFolder);
        auto* upload = new QPushButton(QStringLiteral("Upload "), pagePhotos);
        upload->setObjectName(QStringLiteral("btn1"));
        f->addRow(upload);
        connect(upload, &QPushButton::clicked, this, [this] { btn1Click(); });
    }
    PageControl1->addTab(pagePhotos, QStringLiteral("tsUploadPhoto"));
}

// The query, dates and buttons below the pages.
void TFormGlobal::buildSharedControls()
{
    // Shared controls
    auto* shared = new QFormLayout;
    QuerySelection = new QComboBox(this);
    QuerySelection->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    QuerySelection->addItems({QStringLiteral("ALL"), QStringLiteral("AD-HOC")});
    QuerySelection->addItems(run_.storedQueries());
    if (!session_.QueryCode.isEmpty())
        QuerySelection->setCurrentText(session_.QueryCode);
    IncludeResigned = new QCheckBox(QStringLiteral("Include Resigned staff before current year ?"), this);
    ProgressionCode = gfEdit(this, "wwDBLookupComboCareer");
    EffectiveDate = new QDateEdit(QDate::currentDate(), this);
    EffectiveDate->setObjectName(QStringLiteral("EffectiveDate"));
    PaidDate = new QDateEdit(QDate::currentDate(), this);
    PaidDate->setObjectName(QStringLiteral("PaidDate"));
    for (QDateEdit* d : {EffectiveDate, PaidDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    shared->addRow(QStringLiteral("Query  Selection"), QuerySelection);
    shared->addRow(IncludeResigned);
    shared->addRow(QStringLiteral("Progression Code "), ProgressionCode);
    shared->addRow(QStringLiteral("Effective Date"), EffectiveDate);
    shared->addRow(QStringLiteral("Paid Date"), PaidDate);

    BitBtnProcess = new QPushButton(QStringLiteral("Process"), this);
    BitBtnProcess->setObjectName(QStringLiteral("BitBtnProcess"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    BitBtnQuery = new QPushButton(QStringLiteral("Query"), this);
    BitBtnQuery->setObjectName(QStringLiteral("BitBtnQuery"));
    BitBtnQuery->setVisible(bool(ctx_.openQueryEditor));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnProcess);
    buttons->addWidget(BitBtnQuery);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(shared);
    layout->addLayout(buttons);
    connect(BitBtnProcess, &QPushButton::clicked, this, [this] { BitBtnProcessClick(); });
    connect(BitBtnQuery, &QPushButton::clicked, this, [this] { BitBtnQueryClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
}

TFormGlobal::~TFormGlobal()
{
    // The definition never outlives the form.
    ui::runAction(prompt_, [&] { run_.closeDefinition(); });
}

void TFormGlobal::PageControl1Change()
{
    QWidget* page = PageControl1->currentWidget();
    const bool own = page == pageCodeRename || page == pagePhotos || page == pageMisc;
    BitBtnProcess->setEnabled(!own);
    PaidDate->setVisible(page == pageIncrement || page == pageChangeField);
    QuerySelection->setEnabled(page != pageRename);
}

GlobalChangeDefinition TFormGlobal::definition() const
{
    GlobalChangeDefinition d;
    QWidget* page = PageControl1->currentWidget();
    d.page = page == pageAllowance   ? GlobalChangePage::UpdateAllowance
             : page == pageBank      ? GlobalChangePage::Bank
             : page == pageCalendar  ? GlobalChangePage::GlobalCalendar
             : page == pageIncrement ? GlobalChangePage::GlobalIncrement
             : page == pageShift     ? GlobalChangePage::ShiftPattern
                                     : GlobalChangePage::ChangeField;
    d.operation = Operation->currentText().section(QLatin1Char(' '), 0, 0);
    d.fieldNo = FieldNo->text().trimmed().toInt();
    d.value = FieldValue->text();
    d.mvc = gfMoney(Mvc);
    d.quantum = gfMoney(Quantum);
    d.progressionCode = ProgressionCode->text().trimmed();
    d.effectiveDate = EffectiveDate->date();
    d.paidDate = PaidDate->date();
    d.mvcPercentage = gfMoney(MvcPercentage);
    d.incrementAllowance = IncrementAllowance->text().trimmed();
    d.roundToHalf = RoundHalf->isChecked();
    d.allowanceOperation = AllowanceOperation->currentIndex() == 1   ? AllowanceOperation::Update
                           : AllowanceOperation->currentIndex() == 2 ? AllowanceOperation::Delete
                                                                      : AllowanceOperation::None;
    d.bankId = BankCode->text().trimmed();
    d.bankBranch = BankBranch->text().trimmed();
    d.sourceEmployee = SourceEmployee->text().trimmed();
    for (int i = 0; i < 8; ++i)
        d.shiftPattern[std::size_t(i)] = Days[i]->currentText().left(1);
    d.queryCode = QuerySelection->currentText();
    d.adhocSelection = session_.QuerySelectionFilter;
    d.includeResigned = IncludeResigned->isChecked();
    return d;
}

void TFormGlobal::BitBtnQueryClick()
{
    if (!ctx_.openQueryEditor)
        return;
    ui::runAction(prompt_, [&] {
        ctx_.openQueryEditor(this);
        // The editor may have added queries; the session's current one is
        // offered as the selection.
        const QSignalBlocker block(QuerySelection);
        QuerySelection->clear();
        QuerySelection->addItems({QStringLiteral("ALL"), QStringLiteral("AD-HOC")});
        QuerySelection->addItems(run_.storedQueries());
        if (!session_.QueryCode.isEmpty())
            QuerySelection->setCurrentText(session_.QueryCode);
    });
}

bool TFormGlobal::BitBtnProcessClick()
{
    return ui::runActionAnswer(prompt_, [&] {
        ui::DialogProgress progress(this);
        if (PageControl1->currentWidget() == pageRename)
            return GlobalChangeUtilities(session_.database(), ctx_.employee, ctx_.store, ctx_.calendar, ctx_.supervisorRenamed)
                .renameFromWorkbook(RenameFile->text(), prompt_, progress)
                .started;
        const GlobalChangeDefinition d = definition();
        if (d.page == GlobalChangePage::ChangeField)
            run_.saveDefinition(d);
        return run_.process(d, prompt_, progress).started;
    });
}

void TFormGlobal::SpeedButton2Click()
{
    ui::runAction(prompt_, [&] {
        run_.createWorkList({gfMoney(IncrementAmount), gfMoney(IncrementPercent), gfMoney(IncrementQuantum)}, IncludeResigned->isChecked());
        refreshWorkList();
    });
}

void TFormGlobal::SpeedButton1Click()
{
    ui::runAction(prompt_, [&] {
        if (prompt_.ask(QStringLiteral("Clear record ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Question)
            != ui::Button::Yes)
            return;
        run_.clearWorkList();
        refreshWorkList();
    });
}

void TFormGlobal::Button1Click()
{
    ui::runAction(prompt_, [&] {
        GlobalChangeUtilities(session_.database(), ctx_.employee, ctx_.store, ctx_.calendar)
            .renameAllowanceCode(OldCode->text(), NewCode->text(), FromPeriod->currentText(), ToPeriod->currentText(), prompt_,
                                 ctx_.masterPassword);
    });
}

void TFormGlobal::btn1Click()
{
    ui::runAction(prompt_, [&] {
        GlobalChangeUtilities(session_.database(), ctx_.employee, ctx_.store, ctx_.calendar).uploadPhotos(PhotoFolder->text(), prompt_);
    });
}

void TFormGlobal::addAllowanceLine()
{
    ui::runAction(prompt_, [&] {
        GlobalAllowanceLine line;
        line.allowCode = LineCode->text();
        line.amt = gfMoney(LineAmount);
        line.startMonth = LineStartMonth->text().toInt();
        line.startYear = NormaliseLineYear(LineStartYear->text().toInt());
        line.repaymentTimes = LinePayments->text().toInt();
        line.isPayMonthly = session_.EditCycle == QLatin1String("E") ? QStringLiteral("T") : QStringLiteral("F");
        ApplyRepaymentTimes(line);
        run_.postAllowanceLine(line, true);
        refreshAllowanceLines();
    });
}

void TFormGlobal::wwDBComboDlg1CustomDlg()
{
    ui::runAction(prompt_, [&] {
        const auto entry = FindGlobalChangeField(session_.database(), FieldNo->text().trimmed().toInt());
        if (!entry)
            throw EmployeeError(QStringLiteral("Invalid Field No ! "));
        const GlobalValueLookup lookup = run_.valueLookup(entry->field, IncludeResigned->isChecked());
        if (lookup.kind == GlobalValueLookup::Kind::Typed)
            return;
        QDialog dlg(this);
        dlg.setObjectName(QStringLiteral("ValueLookup"));
        dlg.setWindowTitle(entry->desc);
        auto* lay = new QVBoxLayout(&dlg);
        QCalendarWidget* calendar = nullptr;
        QString dateFormat = common::QtDateFormatOf(session_.ShortDateFormat);
        if (dateFormat.isEmpty())
            dateFormat = QStringLiteral("dd/MM/yyyy");
        QTableWidget* list = nullptr;
        if (lookup.kind == GlobalValueLookup::Kind::Calendar) {
            calendar = new QCalendarWidget(&dlg);
            calendar->setObjectName(QStringLiteral("Calendar"));
            const QDate typed = QDate::fromString(FieldValue->text().trimmed(), dateFormat);
            calendar->setSelectedDate(typed.isValid() ? typed : QDate::currentDate());
            lay->addWidget(calendar);
            connect(calendar, &QCalendarWidget::activated, &dlg, &QDialog::accept);
        } else {
            list = new QTableWidget(int(lookup.rows.size()), int(lookup.columns.size()), &dlg);
            list->setObjectName(QStringLiteral("ValueList"));
            list->setHorizontalHeaderLabels(lookup.columns);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setEditTriggers(QAbstractItemView::NoEditTriggers);
            for (int r = 0; r < lookup.rows.size(); ++r)
                for (int c = 0; c < lookup.columns.size(); ++c)
                    list->setItem(r, c, new QTableWidgetItem(lookup.rows[r].value(c)));
            lay->addWidget(list);
            connect(list, &QTableWidget::cellDoubleClicked, &dlg, &QDialog::accept);
        }
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
        connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
        lay->addWidget(box);
        if (dlg.exec() != QDialog::Accepted)
            return;
        if (calendar)
            FieldValue->setText(calendar->selectedDate().toString(dateFormat));
        else if (list->currentRow() >= 0)
            FieldValue->setText(lookup.rows[list->currentRow()].value(lookup.valueColumn));
    });
}

void TFormGlobal::refreshWorkList()
{
    WorkList->setRowCount(0);
    int row = 0;
    for (const GlobalChangeRun::WorkListLine& l : run_.workList()) {
        WorkList->insertRow(row);
        WorkList->setItem(row, 0, new QTableWidgetItem(l.empNo));
        WorkList->setItem(row, 1, new QTableWidgetItem(l.empName));
        WorkList->setItem(row, 2, new QTableWidgetItem(l.increment.toString(2)));
        WorkList->setItem(row, 3, new QTableWidgetItem(l.quantum.toString(2)));
        WorkList->setItem(row, 4, new QTableWidgetItem(l.percent.toString(2)));
        ++row;
    }
}

void TFormGlobal::refreshAllowanceLines()
{
    AllowanceLines->setRowCount(0);
    int row = 0;
    for (const GlobalAllowanceLine& l : run_.allowanceLines()) {
        AllowanceLines->insertRow(row);
        AllowanceLines->setItem(row, 0, new QTableWidgetItem(l.allowCode));
        AllowanceLines->setItem(row, 1, new QTableWidgetItem(l.amt.toString(2)));
        AllowanceLines->setItem(row, 2, new QTableWidgetItem(QString::number(l.startMonth)));
        AllowanceLines->setItem(row, 3, new QTableWidgetItem(QString::number(l.startYear)));
        AllowanceLines->setItem(row, 4, new QTableWidgetItem(QString::number(l.repaymentTimes)));
        AllowanceLines->setItem(row, 5, new QTableWidgetItem(l.totalAmt.toString(2)));
        ++row;
    }
}

} // namespace velto::employee
