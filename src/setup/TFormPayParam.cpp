/*
 * Builds and runs the dialog that edits the company's payroll parameters. A table is opened as a
 * part: a cursor, optional rules and the controller that ties both to the widgets. The constructor
 * opens PAYPARA1 and PAYPARA before the pages, because the page builders, lookups and bank checks
 * reach them as parts_[0] and parts_[1]; other parts are found by table name through controller().
 * Bound fields are filled in one pass after the pages are built, while grids load as they are
 * made. Edits stay pending in the controllers until they are posted, and done() settles what is
 * pending before it lets the dialog close.
 */
#include "setup/TFormPayParam.h"

#include "common/session/cipher.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"
#include "setup/TFormPayBank.h"
#include "setup/company_parameters.h"
#include "setup/pay_bank.h"
#include "setup/rate_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::setup {

namespace {

using Items = QList<std::pair<const char*, const char*>>;

// One bound field of the record pages: a line edit, a check box ("T"/"F")
// or a drop-down of codes.
struct FieldSpec {
    // Also the tail of the widget's object name: "MSOMAX" becomes "FieldMSOMAX", which
    // buildProfile later searches for to wire captions and checks.
    const char* column;
    const char* caption;
    // Pairs of the code that is stored and the text that is shown. An entry with check set becomes
    // a check box even if it has items, since check is tested first.
    Items items;            // a drop-down when set
    bool check = false;
};

// Shared by the daily rate and the NPL daily rate drop-downs. The codes do not follow the list
// order: the entry at index 5 stores "7" and the one at index 8 stores "0". The code therefore
// travels as item data, and entries may be reordered but not renumbered without changing what
// stored records mean.
const Items kDayRate{{"1", "Working Days/Mth"}, {"2", "Working Days/Week"}, {"3", "Base Pay/26"}, {"4", "Base Pay/22"},
                     {"5", "Base Pay/Calendar Day"}, {"7", "Base Pay/14"}, {"8", "Base Pay/30"}, {"9", "Base Pay/16"},
                     {"0", "Base Pay/24"}, {"6", "Working Hrs PerYear"}, {"A", "Base Pay * 12/Work Code Formula"}};


// A code lookup: the rows with their columns; the chosen row, or -1.
int PickLookupRow(const LookupRows& rows, const QString& current, QWidget* parent)
{
    // The dialog lives on the stack and owns the grid and the buttons through Qt parenting, so
    // they go with it on return; the caller gets a row number and no pointer into the dialog.
    QDialog d(parent);
    d.setObjectName(QStringLiteral("FormLookup"));
    d.setWindowTitle(QStringLiteral("Lookup"));
    auto* list = new QTableWidget(int(rows.rows.size()), int(rows.headers.size()), &d);
    list->setObjectName(QStringLiteral("GridLookup"));
    list->setHorizontalHeaderLabels(rows.headers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A row with fewer cells than there are headers shows blanks, because value() yields an empty
    // string past the end where indexing would not.
    for (int r = 0; r < rows.rows.size(); ++r)
        for (int c = 0; c < rows.headers.size(); ++c) list->setItem(r, c, new QTableWidgetItem(rows.rows[r].value(c)));
    // Column 0 holds the code. The first row that matches the field's present value is
    // preselected, so pressing OK at once keeps it; with duplicate codes the later ones are not
    // looked at.
    for (int r = 0; r < rows.rows.size(); ++r)
        if (rows.rows[r].value(0) == current) {
            list->selectRow(r);
            break;
        }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // A double click accepts like OK. The first click of the pair has already made that row the
    // current one, which is what gets returned.
    QObject::connect(list, &QTableWidget::cellDoubleClicked, &d, &QDialog::accept);
    auto* l = new QVBoxLayout(&d);
    l->addWidget(list, 1);
    l->addWidget(buttons);
    if (d.exec() != QDialog::Accepted) return -1;
    // currentRow() is itself -1 when no row is current, so the caller needs a single test for both
    // that case and Cancel.
    return list->currentRow();
}

} // namespace

// Opens a table and appends it to parts_. The part joins the list last, so an exception from
// open() leaves parts_ as it was; buildServicePoints relies on this. The returned reference stays
// good while more parts are added, because the list holds pointers and the Part itself does not
// move. The order of calls matters for the first two parts, which are addressed by position.
TFormPayParam::Part& TFormPayParam::addPart(const QString& table, const QString& index, QList<ui::GridColumn> columns,
                                            std::unique_ptr<ui::RecordRules> rules)
{
    auto p = std::make_unique<Part>();
    p->table = table;
    p->cursor = std::make_unique<db::Table>(session_.database(), table);
    p->cursor->setIndex(index);
    p->cursor->open();
    p->rules = std::move(rules);
    p->controller = std::make_unique<ui::RecordController>(session_.database(), *p->cursor, prompt_, std::move(columns));
    // The controller gets a plain pointer while the Part keeps ownership, so the rules have to
    // live as long as the controller. Parts added with nullptr, such as OTCEILING, run without
    // rules.
    if (p->rules) p->controller->setRules(p->rules.get());
    parts_.push_back(std::move(p));
    return *parts_.back();
}

// Uses the rights the form was opened with. CUSTOM passes its own to the longer overload, as its
// right does not come from rights_.
QWidget* TFormPayParam::gridOf(Part& part, QWidget* parent, const char* name, bool adds)
{
    return gridOf(part, parent, name, adds, rights_);
}

// Makes the grid, attaches it to the part's controller, sets the rights and loads the rows. Since
// the load happens here, a range on the model has to be set before the call, as buildMisc does.
// The adds flag says whether rows may be added and deleted; existing rows can still be edited
// without it if the user may write.
QWidget* TFormPayParam::gridOf(Part& part, QWidget* parent, const char* name, bool adds, const ui::RecordRights& rights)
{
    auto* v = new QTableView(parent);
    v->setObjectName(QLatin1String(name));
    ui::GridKeys keys;
    // Insert adds a row only where the grid allows it and the user may write; the delete questions
    // below are set under the same condition.
    keys.insertAdds = adds && rights.write;
    if (adds && rights.write) {
        keys.f4Question = part.table == QLatin1String("OTCEILING") ? QStringLiteral("Are you sure to Delete record ?")
                                                                   : QStringLiteral("Are you sure to delete record ?");
        keys.rightClickQuestion = QStringLiteral("Are you sure to delete record ?");
    }
    part.controller->attachGrid(v, keys);
    // Works on a copy, so taking away the delete right for this grid leaves the form's own rights
    // as they are for the next one.
    ui::RecordRights r = rights;
    if (!adds) r.remove = false;
    part.controller->setRights(r);
    part.controller->reload();
    return v;
}

TFormPayParam::TFormPayParam(common::Session& session, ui::Prompt& prompt, const ui::RecordRights& rights, const PayParamUsers& users,
                             QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt), rights_(rights), users_(users)
{
    db::Database& db = session.database();
    const QString year = session.PeriodYear;
    setObjectName(QStringLiteral("FormPayParam"));
    setWindowTitle(QStringLiteral("Company Parameter"));

    // Runs before a cursor is opened, so the parts read the year's rows after they have been
    // prepared. A failure is reported but does not stop the dialog: it still opens, and later code
    // tests eof() before checking the bank of a record that may not be there.
    if (!PrepareParameterYear(db, year)) prompt_.error(QStringLiteral("Unable to locate company profile!"));

    Part& para1 = addPart(QStringLiteral("PAYPARA1"), QStringLiteral("YEAR"), {}, std::make_unique<PayPara1Rules>(db, year, session_.userContext()));
    // Lower and upper bound are the same, so the range holds a single year: with a PeriodYear of
    // "2024" the record page sees the 2024 row alone. It has to be set before reload().
    para1.controller->model().setRange({year}, {year});
    para1.controller->setRights(rights_);
    para1.controller->reload();
    // Puts the cursor on the row. The fields, the scheme captions and the bank checks read the
    // cursor directly, so it must stand on the record before they run.
    para1.controller->first();
    Part& para = addPart(QStringLiteral("PAYPARA"), QString(), {}, std::make_unique<PayParaRules>());
    // PAYPARA follows the user's write right, but its second right is off whatever the user holds.
    para.controller->setRights(ui::RecordRights{rights_.write, false});
    para.controller->reload();
    para.controller->first();

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    buildProfile(addPage("TabProfile", "Company Profile"));
    buildMisc(addPage("TabMisc", "Misc Parameter"));

    QWidget* prorate = addPage("TabProrate", "Prorate Allowance");
    buildProrate(prorate);
    QWidget* advance = addPage("TabAdvance", "Advance Setting");
    buildAdvance(advance);
    // The empty test comes first so that an unset maintenance id cannot match a session whose user
    // id is empty too.
    const bool maintenance = !users_.maintenanceUserId.isEmpty() && session_.UserId == users_.maintenanceUserId;
    // The page is hidden, not left out. The ADVANCE part exists for other users as well, so
    // loadFormula() and saveFormula() can use its controller without a null test.
    pages_->setTabVisible(pages_->indexOf(advance), maintenance);

    buildCapping(addPage("TabCapping", "OT Capping"));
    buildServicePoints();
    buildCustom(addPage("TabCustom", "Custom Setting"));

    auto* panel = new QLabel(QStringLiteral(" <F4>/<Right Click>  - Delete  code    <Ins> - Add code  "), this);
    panel->setObjectName(QStringLiteral("PanelKeys"));
    panel->setVisible(false);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    // Qt makes push buttons in a dialog auto-default, which could let Enter in a field press
    // Close; this takes the button out of that.
    close->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(panel, 1);
    bottom->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pages_, 1);
    lay->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The key hint belongs to two of the grid pages. It compares page widgets and not tab numbers,
    // so it keeps working if tabs are moved, hidden or, like the service point page, not there.
    connect(pages_, &QTabWidget::currentChanged, this, [panel, prorate, advance, this](int) {
        panel->setVisible(pages_->currentWidget() == prorate || pages_->currentWidget() == advance);
    });
    pages_->setCurrentIndex(0);
    // Fills the bound widgets from their cursors in one go. This must follow the page builders, as
    // a field bound later would stay blank, and precede the user's first edit.
    for (auto& p : parts_) p->controller->binder().load();
    oeaChanged();

    // Code lookups: a double click (or Alt+Down) on the field lists the codes.
    for (int part : {0, 1})
        for (const char* col : {"CBANK_CODE", "CP38_CODE", "ANNUALCODE", "TRANS_CODE1", "TRANS_CODE2", "VAR_SERVICE"})
            if (QWidget* w = parts_[part]->controller->binder().widgetOf(QLatin1String(col))) {
                // Remembers which column a watched widget stands for, so eventFilter() can go from
                // the widget to lookupField(). Both records are asked for the same names, and a
                // name without a bound widget in one of them is skipped.
                lookups_.insert(w, QLatin1String(col));
                w->installEventFilter(this);
            }
    // editingFinished comes on Enter and when the field loses focus, so the bank and branch pair
    // is checked once the user is done with the field, not at each key.
    if (auto* branch = qobject_cast<QLineEdit*>(para1.controller->binder().widgetOf(QStringLiteral("CBANK_BRANCH"))))
        connect(branch, &QLineEdit::editingFinished, this, &TFormPayParam::companyBranchChanged);
}

// Appends the page, so the order of the addPage calls is the order of the tabs. The first name is
// the object name, the second the visible title; the tab widget owns the page.
QWidget* TFormPayParam::addPage(const char* name, const char* title)
{
    auto* w = new QWidget(pages_);
    w->setObjectName(QLatin1String(name));
    pages_->addTab(w, QLatin1String(title));
    return w;
}

// Prorate Allowance.
void TFormPayParam::buildProrate(QWidget* prorate)
{
    db::Database& db = session_.database();
    const QString year = session_.PeriodYear;
    Part& para1 = *parts_[0];
    QList<ui::GridColumn> cols{ui::GridColumn(QStringLiteral("PRORATE_CODE"), QStringLiteral("Code"), 8),
                               ui::GridColumn(QStringLiteral("IS_NPL"), QStringLiteral("NPL"), 3),
                               ui::GridColumn(QStringLiteral("IS_ABSENT"), QStringLiteral("Absent"), 3),
                               ui::GridColumn(QStringLiteral("IS_ANL"), QStringLiteral("Annual"), 3),
                               ui::GridColumn(QStringLiteral("IS_SIC"), QStringLiteral("Sick"), 3),
                               ui::GridColumn(QStringLiteral("IS_NSP"), QStringLiteral("NSP"), 3)};
    cols[0].upperCase = true;
    // Columns 1 to 5 are the yes/no ones. They are marked before the optional columns are
    // appended, so these positions do not depend on the database.
    for (int i = 1; i <= 5; ++i) cols[i].kind = ui::CellKind::Flag;
    // The OTH columns differ between databases, so the ones found are added one by one. A table
    // with OTH1 and OTH2 ends up with 6 + 2 = 8 columns, or 9 if it has LVDAYS too.
    for (int i = 1; i <= 15; ++i)
        if (db.columnExists(QStringLiteral("PPARA_PR"), QStringLiteral("OTH%1").arg(i)))
            cols << ui::GridColumn(QStringLiteral("OTH%1").arg(i), QStringLiteral("OTH%1").arg(i), 8);
    if (db.columnExists(QStringLiteral("PPARA_PR"), QStringLiteral("LVDAYS")))
        cols << ui::GridColumn(QStringLiteral("LVDAYS"), QStringLiteral("LVDAYS"), 8);
    Part& pr = addPart(QStringLiteral("PPARA_PR"), QStringLiteral("PRORATE_CODE"), cols,
                       std::make_unique<RateTableRules>(db, QStringLiteral("PPARA_PR"), year, prompt_, session_.userContext()));
    auto* form = new QFormLayout;
    auto* formula = new QComboBox(prorate);
    formula->setObjectName(QStringLiteral("ComboProrateFormula"));
    for (const auto& [v, t] : Items{{"1", "Working Day/Mths"}, {"4", "Allowance/22"}, {"3", "Allowance/26"}, {"7", "Allowance/14"},
                                    {"0", "Allowance/24"}, {"8", "Allowance/30"}, {"5", "Allowance/Calendar Day"}})
        formula->addItem(QLatin1String(t), QLatin1String(v));
    // This drop-down sits on the proration page but belongs to the PAYPARA1 record, so changing it
    // puts that part in edit and not the grid below.
    para1.controller->binder().bind(formula, QStringLiteral("PRORATE_ALLW_FMLR"));
    formula->setEnabled(rights_.write);
    // activated comes from a choice by the user and not from the binder filling the field, so
    // loading a record does not set off the change. The callback lets FollowProrateFormula put the
    // record in edit itself; its result tells whether that worked.
    connect(formula, &QComboBox::activated, this, [this, formula] {
        Part& p1 = *parts_[0];
        FollowProrateFormula(*p1.cursor, formula->currentData().toString(), [&p1] { return p1.controller->edit(); });
    });
    form->addRow(QStringLiteral("Prorate Formula"), formula);
    auto* l = new QVBoxLayout(prorate);
    l->addLayout(form);
    l->addWidget(gridOf(pr, prorate, "DBGridProrate", true), 1);
}

// Advance Setting: the allowance formulas (maintenance user only).
void TFormPayParam::buildAdvance(QWidget* advance)
{
    db::Database& db = session_.database();
    const QString year = session_.PeriodYear;
    Part& adv = addPart(QStringLiteral("ADVANCE"), QStringLiteral("ALLW_DED_CODE"),
                        {ui::GridColumn(QStringLiteral("ALLW_DED_CODE"), QStringLiteral("Code"), 8),
                         ui::GridColumn(QStringLiteral("STRING"), QStringLiteral("Description"), 30)},
                        std::make_unique<RateTableRules>(db, QStringLiteral("ADVANCE"), year, prompt_, session_.userContext()));
    // The editor is not bound to the MEMO column. Text moves between the two only through the Load
    // and Save buttons, so moving in the grid leaves the editor's text alone.
    formula_ = new QPlainTextEdit(advance);
    formula_->setObjectName(QStringLiteral("MemoFormula"));
    auto* load = new QPushButton(QStringLiteral("Load Formula"), advance);
    load->setObjectName(QStringLiteral("BtnLoadFormula"));
    auto* save = new QPushButton(QStringLiteral("Save Formula"), advance);
    save->setObjectName(QStringLiteral("BtnSaveFormula"));
    save->setEnabled(rights_.write);
    operator_ = new QComboBox(advance);
    operator_->setObjectName(QStringLiteral("ComboOperator"));
    // The spaces are part of the text that goes into the formula, because insertOperator() copies
    // the item as it stands.
    operator_->addItems({QStringLiteral(" ( "), QStringLiteral(" ) "), QStringLiteral(" + "), QStringLiteral(" - "),
                         QStringLiteral(" * "), QStringLiteral(" / ")});
    operator_->setCurrentText(QStringLiteral(" + "));
    // activated also fires when the item already shown is picked again, so the same operator can
    // be inserted twice in a row; a change signal would stay silent the second time.
    connect(operator_, &QComboBox::activated, this, &TFormPayParam::insertOperator);
    auto* l = new QVBoxLayout(advance);
    l->addWidget(gridOf(adv, advance, "DBGridAdvance", true), 1);
    auto* editor = new QHBoxLayout;
    editor->addWidget(formula_, 2);
    // The names a formula may use; read-only here.
    if (db.tableExists(QStringLiteral("FORMULA"))) {
        Part& fx = addPart(QStringLiteral("FORMULA"), QStringLiteral("FIELD"),
                           {ui::GridColumn(QStringLiteral("FIELD"), QStringLiteral("Field"), 4),
                            ui::GridColumn(QStringLiteral("DESC"), QStringLiteral("Description"), 25)},
                           nullptr);
        auto* fields = qobject_cast<QTableView*>(gridOf(fx, advance, "DBGridFormula", false));
        // Comes after gridOf(), which has just applied the form's own rights with deletion
        // removed; in the other order those would put the write right back.
        fx.controller->setRights(ui::RecordRights{false, false});
        fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The double click is free to insert a name because editing was switched off on the line
        // above; otherwise it could open the cell for editing.
        connect(fields, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { insertFormulaField(i.row()); });
        editor->addWidget(fields, 1);
    }
    l->addLayout(editor, 1);
    auto* b = new QHBoxLayout;
    b->addWidget(load);
    b->addWidget(save);
    b->addWidget(operator_);
    l->addLayout(b);
    connect(load, &QPushButton::clicked, this, &TFormPayParam::loadFormula);
    connect(save, &QPushButton::clicked, this, &TFormPayParam::saveFormula);
}

// OT Capping.
void TFormPayParam::buildCapping(QWidget* capping)
{
    db::Database& db = session_.database();
    QList<ui::GridColumn> cols{ui::GridColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 9)};
    cols[0].upperCase = true;
    if (db.columnExists(QStringLiteral("OTCEILING"), QStringLiteral("OTTYPE")))
        cols << ui::GridColumn(QStringLiteral("OTTYPE"), QStringLiteral("OT~Type"), 8);
    cols << ui::GridColumn(QStringLiteral("OT_CEILING_BASIC"), QStringLiteral("OT Ceiling~Formula"), 20);
    // Right after the append, last() is the ceiling formula column whether or not OTTYPE was put
    // in before it. A fixed position would point to different columns in different databases.
    cols.last().pickList = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    cols << ui::GridColumn(QStringLiteral("OT_CEILING_MIN"), QStringLiteral("OT~Ceiling Min"), 10)
         << ui::GridColumn(QStringLiteral("OT_CEILING_MAX"), QStringLiteral("OT~Ceiling Max"), 10)
         << ui::GridColumn(QStringLiteral("FIXRATE"), QStringLiteral("Fixed Rate"), 10)
         << ui::GridColumn(QStringLiteral("SALARY"), QStringLiteral("Max Basic Salary~Convert SN To SE"), 10);
    if (db.columnExists(QStringLiteral("OTCEILING"), QStringLiteral("MAX_HRS")))
        cols << ui::GridColumn(QStringLiteral("MAX_HRS"), QStringLiteral("OT Capping Hours"), 10);
    // No rules and no year range are set for this table, so its grid does not follow PeriodYear as
    // those on the Misc page do.
    Part& cap = addPart(QStringLiteral("OTCEILING"), QStringLiteral("CODE"), cols, nullptr);
    auto* l = new QVBoxLayout(capping);
    l->addWidget(gridOf(cap, capping, "DBGridCapping", true));
}

// Service PointTable: only where the company's database has the table.
void TFormPayParam::buildServicePoints()
{
    db::Database& db = session_.database();
    if (db.tableExists(QStringLiteral("amountPoint"))) {
        try {
            // The part comes before the page on purpose: if the table exists but cannot be opened,
            // the exception leaves before a tab is made, and the dialog carries on without it.
            Part& sp = addPart(QStringLiteral("amountPoint"), QString(),
                               {ui::GridColumn(QStringLiteral("FROM_DATE"), QStringLiteral("FROM_DATE"), 10),
                                ui::GridColumn(QStringLiteral("TO_DATE"), QStringLiteral("TO_DATE"), 10),
                                ui::GridColumn(QStringLiteral("POINT"), QStringLiteral("Service Point"), 10)},
                               nullptr);
            QWidget* points = addPage("TabServicePoint", "Service PointTable");
            auto* l = new QVBoxLayout(points);
            l->addWidget(gridOf(sp, points, "DBGridServicePoint", true));
        } catch (const velto::Error&) {
            // A table that does not open leaves the page out.
        }
    }
}

// Custom Setting: editable only for the users that hold its right.
void TFormPayParam::buildCustom(QWidget* custom)
{
    db::Database& db = session_.database();
    // Without the MODULE column the tab is hidden, yet the part is still built, because done() and
    // the F7 key use the CUSTOM controller without testing for null.
    const bool hasModule = db.columnExists(QStringLiteral("CUSTOM"), QStringLiteral("MODULE"));
    Part& cus = addPart(QStringLiteral("CUSTOM"), QString(),
                        {ui::GridColumn(QStringLiteral("PROGRAM"), QStringLiteral("PROGRAM"), 12),
                         ui::GridColumn(QStringLiteral("DESC"), QStringLiteral("DESCRIPTION"), 30),
                         ui::GridColumn(QStringLiteral("MODULE"), QStringLiteral("MODULE"), 12),
                         ui::GridColumn(QStringLiteral("PARAMETER"), QStringLiteral("PARAMETER"), 20),
                         ui::GridColumn(QStringLiteral("PARAMETER_VALUE"), QStringLiteral("PARAMETER_VALUE"), 20)},
                        std::make_unique<CustomRules>());
    // This right is separate from rights_: a user who may write the other pages can still find
    // this grid read-only, and the other way round.
    const bool editable = CustomSettingsEditable(session_.userContext(), users_.masterUserId, users_.maintenanceUserId);
    auto* l = new QVBoxLayout(custom);
    l->addWidget(gridOf(cus, custom, "DBGridCustom", true, ui::RecordRights{editable, editable}));
    pages_->setTabVisible(pages_->indexOf(custom), hasModule);
}

void TFormPayParam::buildProfile(QWidget* page)
{
    Part& p1 = *parts_[0];
    db::Database& db = session_.database();
    auto* scroll = new QScrollArea(page);
    auto* inner = new QWidget(scroll);
    auto* form = new QFormLayout(inner);
    // Makes, names and binds one widget for each spec whose column exists in the part's table. The
    // kind follows from the spec: check first, then items, else a line edit. It serves both the
    // company fields and the system group, which differ in layout and part.
    auto bindAll = [&](QFormLayout* f, Part& part, const QList<FieldSpec>& specs) {
        for (const FieldSpec& s : specs) {
            const QString col = QLatin1String(s.column);
            // A skipped field has no widget at all, so code further down that looks for one by
            // name has to cope with null.
            if (!db.columnExists(part.table, col)) continue;   // a column only some databases have
            QWidget* w = nullptr;
            ui::FieldBinder::Options o;
            if (s.check) {
                auto* c = new QCheckBox(QLatin1String(s.caption), inner);
                o.kind = ui::CellKind::Flag;
                w = c;
                f->addRow(c);
            } else if (!s.items.isEmpty()) {
                auto* c = new QComboBox(inner);
                for (const auto& [v, t] : s.items) c->addItem(QLatin1String(t), QLatin1String(v));
                w = c;
                f->addRow(QLatin1String(s.caption), c);
            } else {
                auto* e = new QLineEdit(inner);
                w = e;
                f->addRow(QLatin1String(s.caption), e);
            }
            w->setObjectName(QStringLiteral("Field") + col);
            // The bank branch and account number are bound as upper case, while CFUND_NO is set to
            // false explicitly; other fields keep the binder's default.
            if (col == QLatin1String("CBANK_BRANCH") || col == QLatin1String("CBANK_ACCOUNT_NO") || col == QLatin1String("CFUND_NO"))
                o.upperCase = col != QLatin1String("CFUND_NO");
            part.controller->binder().bind(w, col, o);
            w->setEnabled(rights_.write);
        }
    };
    // The first string in a pair is what the record stores. Codes for the same answer differ
    // between fields: "No" is "N" in LINK_LEAVE but "F" in LINK_CLAIM, so a list cannot be shared
    // or copied on its captions alone. HIRE_TERMINATE_PRORATE also has "B" and "C", which kDayRate
    // lacks.
    bindAll(form, p1,
            {{"COMPANY", "Company", {}}, {"CADDR1", "Address", {}}, {"CADDR2", "", {}}, {"CADDR3", "", {}},
             {"CO_REG", "Co Registration No", {}}, {"CPOSTAL_CODE", "Postal ", {}}, {"CTEL_NO", "Phone", {}}, {"CFAX_NO", "Fax", {}},
             {"CEMAIL_NO", "Email", {}}, {"CHOMEPAGE_URL", "Home Page URL", {}}, {"CFUND_NO", "CPF A/C#", {}},
             {"CSOCSO_NO", "MSO A/C#", {}}, {"CINCOME_TAX_NO", "Income Tax A/C#", {}}, {"OTH_ACCT_NO2", "CPF Voluntary A/C#", {}},
             {"RETIRE_AGE", "Retired Age", {}}, {"CBANK_CODE", "Company Bank-ID", {}}, {"CBANK_BRANCH", "Branch", {}},
             {"CBANK_ACCOUNT_NO", "Bank-AC#", {}}, {"SWIFT_CODE", "SWIFT Code#", {}}, {"CP38_CODE", "NSP Code", {}},
             {"OEA_IRA", "MSO/PMBS Scheme", {{"1", "MSO Round to nearest Dollar"}, {"2", "MSO Round up"}, {"3", "PMBS"}, {"0", "Not Applicable"}}},
             {"MSOMAX", "MSO  Max$", {}}, {"MSOADDMAX", "MSO  Add.Max$", {}},
             {"MVC", "MVC Scheme", {{"1", "Scheme 1 (AC)"}, {"3", "Scheme 1 (AC) Round "}, {"2", "Scheme 2 (SI) "}, {"4", "Scheme 2 (SI) Round"},
                                    {"5", "VIZ Scheme"}, {"6", "Scheme 3 (Salary/(MVC%+100)*100"}, {"0", "Not Applicable"}}},
             {"NVCCAP", "MVC Max", {}},
             {"NVCROUND", "MVC  ", {{"1", "Round1"}, {"3", "Round2"}, {"4", "Round3"}, {"2", "None"}, {"5", "Round Quaterly"}}},
             {"DEF_MVCP", "Def  MVC", {}},
             {"CODE9", "MVC% Method", {{"", "Accumulated MVC percentage"}, {"M", "Accumulated MVC$/New Salary$"}, {"F", "Flat MVC - (AI)"},
                                       {"T", "Flat MVC - (MVC+AI)"}}},
             {"IS_MALAYSIA_PAYROLL", "CPFMAX Formula", {{"T", "Auto  Capping (Shortfalls Only)"}, {"S", "Auto  Capping (CPF excess / Shortfalls)"},
                                                        {"F", "Last Year Max"}, {"N", "No Capping"}}},
             {"AUTO_CONFIRMATION", "Enable Auto Prompting Report ?", {}, true},
             {"AUTO_BAOT", "Disable Auto Calculate Back Pay OT (BAOT)?", {}, true},
             {"G_DATEFORMAT", "Date Format", {{"DD/MM/YYYY", "DD/MM/YYYY"}, {"MM/DD/YYYY", "MM/DD/YYYY"}}},
             {"LINK_LEAVE", "Link Leave To\r\nModify Record ?", {{"T", "Yes"}, {"N", "No"}}},
             {"LINK_CLAIM", "Link Claim To\r\nModify Record ?", {{"T", "Yes"}, {"F", "No"}}},
             {"PROBATION_PRD", "Probation Period", {}}, {"PAY_MESSAGE1", "Payslip Message", {}}, {"PAY_MESSAGE2", "", {}},
             {"DEDUCT_MID_CPF", "Mid Month Pay Subject to CPF", {}, true},
             {"IS_HIRE_TRMT_PRORATE", "Prorate for newly hired or terminate employee ?", {}, true},
             {"HIRE_TERMINATE_PRORATE", "Formula", {{"1", "Working Day/Mths"}, {"2", "Working Day/Week"}, {"3", "Base Pay/26"}, {"4", "Base Pay/22"},
                                                    {"0", "Base Pay/24"}, {"7", "Base Pay/14"}, {"8", "Base Pay/30"}, {"5", "Base Pay/Calendar Day"},
                                                    {"6", "Working Hrs PerYear"}, {"A", "Base Pay * 12/Work Code Formula"}, {"B", "Base Pay/20"},
                                                    {"C", "Base Pay/10"}}},
             {"CODE7", "Rounding Formula", {{"1", "No Rounding"}, {"2", "Round down to integer"}, {"3", "(>= 0.5 := 1 or < 0.5 := 0) "},
                                            {"4", "<0.25=0,>= 0.25&<=0.74=0.5,>0.74=1"}}},
             {"CODE4", "Auto Deduct FWL Levy if NPL && Absent?", {}, true},
             {"ADDFUND", "Add additional community fund on top the  contribution amount?", {}, true},
             {"CODE10", "Encash Method", {{"F", "No encashment"}, {"T", "Encash all staff "}, {"Z", "Encash confirmed staff only"}}}});
    // Shown with F10 only; "2" when ticked, "1" when not.
    midMonthFactor_ = new QCheckBox(QStringLiteral("Mid Month CPFwage *  factor 2"), inner);
    midMonthFactor_->setObjectName(QStringLiteral("CheckMidMonthFactor"));
    midMonthFactor_->setVisible(false);
    // Set by hand from the cursor, as this box is not bound. A value other than "2", blank
    // included, shows as unticked.
    midMonthFactor_->setChecked(p1.cursor->text(QStringLiteral("ISINCPREFIXS")) == QLatin1String("2"));
    midMonthFactor_->setEnabled(rights_.write);
    // clicked is sent for the user's clicks and not for setChecked(), so showing the stored value
    // does not put the record in edit.
    connect(midMonthFactor_, &QCheckBox::clicked, this, [this](bool on) {
        Part& p = *parts_[0];
        SetMidMonthFactor(*p.cursor, on, [&p] { return p.controller->edit(); });
    });
    form->addRow(midMonthFactor_);
    auto* system = new QGroupBox(QStringLiteral("System Setting"), inner);
    auto* sf = new QFormLayout(system);
    // These fields belong to PAYPARA, the second part. They sit in the same scroll area but are
    // saved apart from the fields above.
    bindAll(sf, *parts_[1],
            {{"ANNUALCODE", "Encashment Code", {}}, {"TRANS_CODE1", "Public Holiday", {}}, {"TRANS_CODE2", "RestDay", {}},
             {"DOC_FOLDER", "Document Folder ", {}}, {"BACKUP_RESTORE", "Disable Backup/Restore Function ", {}, true},
             {"TEMPLATE_FILE3", "E.Module Directory", {}},
             {"CHILDCARE_MTH", "Calculation cut off method'", {{"Y", "Calendar Year"}, {"D", "Calendar Day"}, {"M", "Calendar Month"}}},
             {"VAR_SERVICE", "Variable Service Code", {}}});
    form->addRow(system);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    auto* l = new QVBoxLayout(page);
    l->addWidget(scroll);
    // The labels are kept because their wording changes with the scheme in oeaChanged(). They are
    // found through the field's object name, so renaming the column or the "Field" prefix would
    // silently cut this link.
    msoMax_ = qobject_cast<QLabel*>(form->labelForField(inner->findChild<QWidget*>(QStringLiteral("FieldMSOMAX"))));
    msoAddMax_ = qobject_cast<QLabel*>(form->labelForField(inner->findChild<QWidget*>(QStringLiteral("FieldMSOADDMAX"))));
    msoAccount_ = qobject_cast<QLabel*>(form->labelForField(inner->findChild<QWidget*>(QStringLiteral("FieldCSOCSO_NO"))));
    if (auto* oea = inner->findChild<QComboBox*>(QStringLiteral("FieldOEA_IRA")))
        connect(oea, &QComboBox::currentIndexChanged, this, &TFormPayParam::oeaChanged);
    // The account number is checked as it is typed.
    if (auto* cpf = inner->findChild<QLineEdit*>(QStringLiteral("FieldCFUND_NO")))
        connect(cpf, &QLineEdit::textEdited, this, [this](const QString& t) {
            // textEdited is sent for typing and not for setText(), so a stored number is not
            // checked while the record is being loaded.
            ui::runAction(prompt_, [&] {
                CheckCpfAccountNo(t);
            });
        });
}

void TFormPayParam::buildMisc(QWidget* page)
{
    db::Database& db = session_.database();
    const QString year = session_.PeriodYear;
    auto* l = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    Part& p1 = *parts_[0];
    const QList<FieldSpec> specs{
        {"HRS_WRK_PERYR", "Hours Worked per year", {}}, {"DAYRATE_FMLR_CODE", "Daily Rate By", kDayRate},
        {"NPLRATE_FMLR_CODE", "NPL Daily Rate By", kDayRate},
        {"OTRATE_FMLR_CODE", "OT-Rate By", {{"1", "Hours/Year"}, {"2", "44 Hours/Week"}, {"3", "48 Hours/Week"}, {"4", "40 Hours (5 days * 8 hours)"}}},
        {"ON_NPL", "Enable NPL  entry ?", {}, true}, {"ON_NPLHOUR", "Enable NPL Hour entry ?", {}, true},
        {"ON_ABSENT", "Enable Absent entry ?", {}, true}, {"ON_OT", "Enable OT entry ?", {}, true},
        {"ON_SHF", "Enable Shift entry ?", {}, true}, {"ON_RESTDAY", "Enable Rest day entry ?", {}, true},
        {"OT_HRS_CEILING", "OT Hours Ceiling", {}}};
    // Unlike the profile page, this loop does not ask whether the column exists, so a column that
    // just some databases have does not belong in this list without such a test.
    for (const FieldSpec& s : specs) {
        QWidget* w;
        ui::FieldBinder::Options o;
        if (s.check) {
            w = new QCheckBox(QLatin1String(s.caption), page);
            o.kind = ui::CellKind::Flag;
            form->addRow(w);
        } else if (!s.items.isEmpty()) {
            auto* c = new QComboBox(page);
            for (const auto& [v, t] : s.items) c->addItem(QLatin1String(t), QLatin1String(v));
            w = c;
            form->addRow(QLatin1String(s.caption), c);
        } else {
            w = new QLineEdit(page);
            form->addRow(QLatin1String(s.caption), w);
        }
        w->setObjectName(QStringLiteral("Field") + QLatin1String(s.column));
        p1.controller->binder().bind(w, QLatin1String(s.column), o);
        w->setEnabled(rights_.write);
    }
    l->addLayout(form);

    // Opens one table of the year and puts its grid in a titled box. The range goes in before
    // gridOf() because that call loads the rows. The boxes stack up in the order of the calls.
    auto grid = [&](const char* table, const char* index, const char* name, const char* title, QList<ui::GridColumn> cols, bool adds) {
        Part& part = addPart(QLatin1String(table), QLatin1String(index), std::move(cols),
                             std::make_unique<RateTableRules>(db, QLatin1String(table), year, prompt_, session_.userContext()));
        part.controller->model().setRange({year}, {year});
        auto* box = new QGroupBox(QLatin1String(title), page);
        auto* bl = new QVBoxLayout(box);
        bl->addWidget(gridOf(part, box, name, adds));
        l->addWidget(box);
    };
    auto col = [](const char* f, const char* t, int w) { return ui::GridColumn(QLatin1String(f), QLatin1String(t), w); };
    QList<ui::GridColumn> dr{col("DAY_DESC", "Desc", 10), col("DAILY_HOUR", "Hour", 6)};
    // With adds false in the call below, rows can be neither added nor deleted here and the
    // description is fixed, which leaves the hours as the value to edit.
    dr[0].readOnly = true;
    grid("PPARA_DR", "YEAR", "DBGridDailyHours", "Hours/Day", dr, false);
    QList<ui::GridColumn> ot{col("OTTYPE", "OT Type", 4),   col("OT_DESC", "Description", 10), col("OT_RATE", "Factor", 6),
                             col("IS_TAX", "Tax", 4),       col("OT_STATUS", "Status", 4),     col("IS_FUND", "CPF", 4),
                             col("IS_SOCSO", "MSO", 3),     col("IS_NPL", "NPL", 3),           col("IS_GRP", "GRP", 3),
                             col("SDF_MIN", "Min.OT.Rate", 8), col("DESCRIPTION", "Payslip Description", 30)};
    // Position 5 is IS_FUND, counted from 0. The optional OTGROUP column is appended at the end so
    // this index holds in either case; a column put in earlier would move the list of choices to
    // the wrong field.
    ot[5].pickList = {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("A")};
    if (db.columnExists(QStringLiteral("PPARA_OT"), QStringLiteral("OTGROUP"))) ot << col("OTGROUP", "OTGROUP", 10);
    grid("PPARA_OT", "YEAR", "DBGridOvertime", "OT Rate Setup", ot, true);
    QList<ui::GridColumn> sf{col("SHIFT_STATUS", "Shift", 4), col("SHIFT_DESC", "Description", 10), col("RATE", "Rate", 6),
                             col("IS_FUND", "CPF?", 4),       col("IS_TAX", "Tax?", 4),          col("IS_OT", "OT?", 3),
                             col("IS_GRP", "GRP?", 3),        col("IS_NPL", "NPL?", 3),          col("IS_SOCSO", "MSO", 3)};
    // Position 3 is this table's IS_FUND. It takes the same three codes as in the overtime grid
    // but sits elsewhere, so the indexes cannot be copied between the grids.
    sf[3].pickList = {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("A")};
    grid("PPARA_SF", "YEAR", "DBGridShift", "Shift Setup", sf, true);
    QList<ui::GridColumn> rd{col("RD_STATUS", "Status", 4),       col("RESTDAY_TYPE", "Type", 10),   col("RESTDAY_DESC", "RESTDAY", 20),
                             col("RD_DESC", "Description", 20),   col("RESTDAY_FUND", "CPF?", 4),    col("RESTDAY_TAX", "Tax", 4),
                             col("RESTDAY_NPL", "NPL", 3),        col("RESTDAY_OT", "OT", 3),        col("RESTDAY_MSO", "MSO", 3),
                             col("RESTDAY_SALARY_TYPE", "Rest Day~Rate", 4)};
    // Positions 4 and 9 are RESTDAY_FUND and RESTDAY_SALARY_TYPE; adding or moving a column before
    // them means changing these numbers too.
    rd[4].pickList = {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("A")};
    rd[9].pickList = {QStringLiteral("G"), QStringLiteral("B")};
    grid("PPARA_RD", "YEAR", "DBGridRestDay", "RestDay/Public Holiday Setup", rd, true);
}

TFormPayParam::~TFormPayParam() = default;

// Finds a part by its exact table name, case included, so "amountPoint" has to be spelled as it
// was added. Null means the part was not built, as happens with FORMULA in a database without that
// table, so callers test the result for optional tables.
ui::RecordController* TFormPayParam::controller(const QString& table) const
{
    for (const auto& p : parts_)
        if (p->table == table) return p->controller.get();
    return nullptr;
}

// Rewords three labels on the profile page to suit the scheme. It reads OEA_IRA from the record,
// not from the drop-down, and is called once after the first load and then on each change of the
// drop-down. A label is null if its field was not built, hence the tests.
void TFormPayParam::oeaChanged()
{
    const SchemeCaptions c = SchemeCaptionsFor(parts_[0]->cursor->text(QStringLiteral("OEA_IRA")));
    if (msoMax_) msoMax_->setText(c.max);
    if (msoAddMax_) msoAddMax_->setText(c.addMax);
    if (msoAccount_) msoAccount_->setText(c.account);
}

void TFormPayParam::loadFormula()
{
    ui::RecordController* c = controller(QStringLiteral("ADVANCE"));
    formula_->clear();
    // A row being inserted, or an empty table, has no stored formula to show, so the editor gets
    // the starting text instead. Whatever was typed and not saved is replaced.
    formula_->setPlainText(c->isInserting() || c->rowCount() == 0 ? NewFormulaText() : c->cursor().text(QStringLiteral("MEMO")));
}

void TFormPayParam::saveFormula()
{
    ui::RecordController* c = controller(QStringLiteral("ADVANCE"));
    // Nothing is written if the row cannot be put in edit. If it is in edit already, post() stores
    // the pending changes of its other columns together with the formula.
    if (!c->isEditing() && !c->edit()) return;
    c->cursor().setValue(QStringLiteral("MEMO"), formula_->toPlainText());
    c->post();
}

void TFormPayParam::insertFormulaField(int row)
{
    ui::RecordController* c = controller(QStringLiteral("FORMULA"));
    // The FORMULA part may be missing, and the row has to become the cursor's row before FIELD is
    // read from it.
    if (!c || !c->gotoRow(row)) return;
    // A field named "BASIC" goes in as "BASIC.value" at the text cursor, replacing a selection if
    // there is one. The focus then returns to the editor so typing can go on.
    formula_->insertPlainText(c->cursor().text(QStringLiteral("FIELD")) + QStringLiteral(".value"));
    formula_->setFocus();
}

void TFormPayParam::insertOperator(int index)
{
    formula_->insertPlainText(operator_->itemText(index));
    formula_->setFocus();
}

// Lets the user pick a code for a field and writes it to the record, still pending until posted.
// Returns true when a value was set, and false without the write right, on Cancel or when the
// record cannot be put in edit.
bool TFormPayParam::lookupField(const QString& column)
{
    if (!rights_.write) return false;
    db::Database& db = session_.database();
    // The first two names are columns of PAYPARA1, the others of PAYPARA. This must agree with the
    // spec lists in buildProfile(); a lookup column added to the company record has to be named
    // here too, or the wrong record would be changed.
    Part& part = *parts_[column == QLatin1String("CBANK_CODE") || column == QLatin1String("CP38_CODE") ? 0 : 1];
    return ui::runActionAnswer(prompt_, [&] {
        const LookupRows rows = column == QLatin1String("CBANK_CODE")
                                    ? CompanyBankLookup(db)
                                    : AllowanceCodeLookup(db, session_.PeriodYear, column == QLatin1String("CP38_CODE"));
        const int r = PickLookupRow(rows, part.cursor->text(column), this);
        // The record goes into edit after the pick, so a cancelled lookup leaves no pending change
        // that done() would ask about.
        if (r < 0 || !part.controller->edit()) return false;
        part.cursor->setValue(column, rows.rows[r].value(0));
        // A bank is a bank and branch: the branch comes with the pick.
        if (column == QLatin1String("CBANK_CODE")) part.cursor->setValue(QStringLiteral("CBANK_BRANCH"), rows.rows[r].value(1));
        // The values were set on the cursor behind the widgets' backs; loading again makes the
        // code, and the branch with it, appear in the fields.
        part.controller->binder().load();
        return true;
    });
}

// Checks the bank and branch pair after the branch was edited, and offers to add it if it is
// unknown. While done() runs, closing_ makes this return at once, as it does without the write
// right or without a record to check.
void TFormPayParam::companyBranchChanged()
{
    Part& p1 = *parts_[0];
    if (closing_ || !rights_.write || p1.cursor->eof()) return;
    QString bank = p1.cursor->text(QStringLiteral("CBANK_CODE"));
    QString branch = p1.cursor->text(QStringLiteral("CBANK_BRANCH"));
    db::Database& db = session_.database();
    ui::runAction(prompt_, [&] {
        if (IsValidCompanyBank(db, bank, branch)) return;
        EmployeeBankUsage usage(db);
        TFormPayBank add(db, prompt_, usage, &session_, rights_, this);
        // A pair that was not added leaves the record as it is, and done() will test it again.
        // After a successful add the local values are written back as they stand after the dialog,
        // and both columns are set so that they stay a matching pair.
        if (add.AddBankCode(bank, branch) && p1.controller->edit()) {
            p1.cursor->setValue(QStringLiteral("CBANK_CODE"), bank);
            p1.cursor->setValue(QStringLiteral("CBANK_BRANCH"), branch);
            p1.controller->binder().load();
        }
        if (ui::RecordController* banks = controller(QStringLiteral("PAY_BANK"))) banks->reload();
    });
}

// Turns a double click or Alt+Down on a lookup field into a pick list. The event counts as handled
// even if the user may not write or cancels, so a double click does not also select a word in the
// field. Events of other widgets go on to the base class.
bool TFormPayParam::eventFilter(QObject* watched, QEvent* event)
{
    const auto it = lookups_.constFind(watched);
    if (it != lookups_.constEnd()) {
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        bool altDown = false;
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // The modifiers are tested as a bit mask, so Alt+Shift+Down opens the list as well; a
            // plain Down is left to the field.
            altDown = k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier);
        }
        if (dbl || altDown) {
            lookupField(it.value());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPayParam::keyPressEvent(QKeyEvent* e)
{
    // Reveals the box for as long as the dialog is open; pressing the key again does not hide it.
    // Both function keys return without calling the base class.
    if (e->key() == Qt::Key_F10) {
        midMonthFactor_->setVisible(true);
        return;
    }
    if (e->key() == Qt::Key_F7) {
        // The custom settings open only to the users that hold their right.
        if (CustomSettingsEditable(session_.userContext(), users_.masterUserId, users_.maintenanceUserId)) {
            // Changes the rights of the CUSTOM controller alone; the other parts keep what they
            // were given when the dialog was built.
            controller(QStringLiteral("CUSTOM"))->setRights(ui::RecordRights{true, true});
            prompt_.info(QStringLiteral("Custom setting is Enabled!"));
        }
        return;
    }
    // The base class has to see the remaining keys: it is what closes the dialog on Esc, which
    // then comes through done() like the Close button.
    QDialog::keyPressEvent(e);
}

// The way out of the dialog, for Close and Esc alike. An early return skips QDialog::done(), and
// that is what keeps the dialog open. The order is: post CUSTOM, check the bank, ask about pending
// edits, post or cancel them, prepare the year again.
void TFormPayParam::done(int r)
{
    // Leaving the branch field on the way out asks nothing: the bank check
    // below refuses the close instead.
    closing_ = true;
    // Resets the flag on every way out of this method, the refused closes and exceptions included.
    // Otherwise the branch check would stay silent after a close that was turned down.
    const auto reopen = qScopeGuard([this] { closing_ = false; });
    Part& p1 = *parts_[0];
    ui::RecordController* custom = controller(QStringLiteral("CUSTOM"));
    // Custom settings are posted without a question, before the others are looked at, and a post
    // that fails keeps the dialog open.
    if (custom->isEditing() && !custom->post()) return;
    const QString bank = p1.cursor->text(QStringLiteral("CBANK_CODE"));
    const QString branch = p1.cursor->text(QStringLiteral("CBANK_BRANCH"));
    // Reads the cursor, so a bank typed but not yet posted is judged too, and before the save
    // question is asked. Without a PAYPARA1 record there is no pair to check and the close goes
    // on.
    if (!p1.cursor->eof() && !IsValidCompanyBank(session_.database(), bank, branch)) {
        prompt_.error(QStringLiteral("Invalid Bank Code !"));
        return;
    }
    bool editing = false;
    for (const auto& p : parts_)
        if (p->controller->isEditing()) editing = true;
    if (editing) {
        const ui::Button b = prompt_.ask(QStringLiteral("Data Change ,Save?"), {ui::Button::Yes, ui::Button::No}, ui::Button::Yes,
                                         ui::Icon::Information);
        // The capping and proration grids first, then the records.
        static const QStringList order{"OTCEILING", "PPARA_PR", "PAYPARA1", "PPARA_SF", "PPARA_OT", "PPARA_DR", "PPARA_RD", "ADVANCE", "PAYPARA"};
        // Tables that were not built or have nothing pending are passed over, so the list can name
        // them without harm.
        for (const QString& t : order) {
            ui::RecordController* c = controller(t);
            if (!c || !c->isEditing()) continue;
            if (b == ui::Button::Yes) {
                // Posts are stored one by one. If OTCEILING goes through and PAYPARA1 then fails,
                // the capping row stays saved and the dialog stays open; the next close takes up
                // just the tables still in edit.
                if (!c->post()) return;
            } else {
                c->cancel();
            }
        }
    }
    // Runs again after the posts and cancels, so it works on the parameters as they were finally
    // left. As at the start, a failure is shown but does not hold up the close.
    if (!PrepareParameterYear(session_.database(), session_.PeriodYear)) prompt_.error(QStringLiteral("Unable to locate company profile!"));
    QDialog::done(r);
}

ui::RecordRights CompanyParameterFormRights(const common::Session& session)
{
    return CompanyParameterRights(session.database(), session.userContext());
}

void ShowCompanySetup(common::Session& session, ui::Prompt& prompt, QWidget* parent)
{
    // The company's own master user keeps its custom settings, beside the
    // installation's maintenance user.
    const QString maintenance = common::StoredMaintenanceUserId(common::settings());
    // The rights are worked out once, as the form is built, so a change to them shows the next
    // time it is opened. The form keeps working with the session and prompt passed in, which is
    // fine here because exec() blocks until the dialog is closed.
    TFormPayParam form(session, prompt, CompanyParameterFormRights(session), PayParamUsers{QStringLiteral("MASTER"), maintenance},
                       parent);
    form.exec();
}

} // namespace velto::setup
