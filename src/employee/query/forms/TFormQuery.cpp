/*
 * Edits a query as a grid of condition rows, while service_ does the storing, testing and listing.
 * rows_ and Grid hold the same rows in the same order; an edit goes into rows_ at once and marks
 * its row in dirtyRow_, and postPending later writes that one row to the store. currentCode_ names
 * the open query and is empty while none is open. The form works either on named queries or on a
 * single profile, whose name and access controls are locked. Store writes run inside ui::runAction
 * or runActionAnswer, so a failure ends the step and reaches the user through prompt_.
 */
#include "employee/query/forms/TFormQuery.h"

#include "employee/query/forms/TFormCalendar.h"
#include "employee/query/forms/TFormQueryOp.h"
#include "employee/query/forms/TFormQueryRpt.h"
#include "platform/ui/boundary.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::employee {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default, so Enter in the name or description field would
    // otherwise press one of them.
    b->setAutoDefault(false);
    return b;
}

// A cell without an item reads as empty text, for instance in a row that setRowCount has just
// added.
QString cell(const QTableWidget* t, int r, int c)
{
    const QTableWidgetItem* i = t->item(r, c);
    return i ? i->text() : QString();
}

// The list a picker shows; the chosen row's value column, or nothing.
std::optional<QString> pickFromList(QWidget* parent, const QString& title, const ValueChoices& c)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("ValueLookup"));
    dlg.setWindowTitle(title);
    auto* list = new QTableWidget(int(c.rows.size()), int(c.columns.size()), &dlg);
    list->setObjectName(QStringLiteral("ValueList"));
    list->setHorizontalHeaderLabels(c.columns);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < c.rows.size(); ++r)
        for (int k = 0; k < c.rows[r].size() && k < c.columns.size(); ++k)
            list->setItem(r, k, new QTableWidgetItem(c.rows[r][k]));
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(list, &QTableWidget::cellDoubleClicked, &dlg, &QDialog::accept);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(list);
    lay->addWidget(box);
    // OK without a current row counts as a cancel. That differs from a chosen row with an empty
    // value, which returns an empty string and does replace the condition's value.
    if (dlg.exec() != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    // Read from the choices and not from the table, so the value column need not be one of those
    // shown.
    return c.rows.value(list->currentRow()).value(c.valueColumn);
}

} // namespace

// service_ is built from options_, since the options parameter has already been moved from;
// options_ must therefore stay declared before service_ in the class. The context is moved into
// service_ as well and is read back through service_.context().
TFormQuery::TFormQuery(db::Database& db, QueryEditorContext ctx, ui::Prompt& prompt, QueryFormOptions options, QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt), options_(std::move(options)),
      service_(db, std::move(ctx), options_.tables, options_.profileUserId)
{
    setObjectName(QStringLiteral("TFormQuery"));
    setWindowTitle(QStringLiteral("Query Generator"));

    FieldList = new QTableWidget(0, 2, this);
    FieldList->setObjectName(QStringLiteral("wwDBGrid2"));
    FieldList->setHorizontalHeaderLabels({QStringLiteral("NO"), QStringLiteral("HEADING")});
    FieldList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FieldList->setSelectionMode(QAbstractItemView::SingleSelection);
    FieldList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FieldList->horizontalHeader()->setStretchLastSection(true);

    CodeBox = new QComboBox(this);
    CodeBox->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    CodeBox->setEditable(true);
    // A typed name never becomes a list entry by itself; entries come only from refreshHeaders.
    CodeBox->setInsertPolicy(QComboBox::NoInsert);
    CodeBox->lineEdit()->setMaxLength(8);
    Description = new QLineEdit(this);
    Description->setObjectName(QStringLiteral("Edit1"));
    Description->setMaxLength(30);

    auto* access = new QGroupBox(QStringLiteral("Access Option"), this);
    access->setObjectName(QStringLiteral("RadioGroup1"));
    Exclusive = new QRadioButton(QStringLiteral("Exclusive"), access);
    Exclusive->setObjectName(QStringLiteral("RadioGroup1_0"));
    Shared = new QRadioButton(QStringLiteral("Shared"), access);
    Shared->setObjectName(QStringLiteral("RadioGroup1_1"));
    Shared->setChecked(true);
    auto* al = new QHBoxLayout(access);
    al->addWidget(Exclusive);
    al->addWidget(Shared);
    auto* order = new QGroupBox(QStringLiteral("Report Order by"), this);
    order->setObjectName(QStringLiteral("RadioGroup2"));
    OrderByNumber = new QRadioButton(QStringLiteral("Employee#"), order);
    OrderByNumber->setObjectName(QStringLiteral("RadioGroup2_0"));
    OrderByName = new QRadioButton(QStringLiteral("Name#"), order);
    OrderByName->setObjectName(QStringLiteral("RadioGroup2_1"));
    OrderByNumber->setChecked(true);
    auto* ol = new QHBoxLayout(order);
    ol->addWidget(OrderByNumber);
    ol->addWidget(OrderByName);

    Grid = new QTableWidget(0, ColumnCount, this);
    Grid->setObjectName(QStringLiteral("wwDBGrid1"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("("), QStringLiteral("NO"), QStringLiteral("DESCRIPTION"), QStringLiteral("OP"),
                                     QStringLiteral("VALUE"), QStringLiteral(")"), QStringLiteral("REL")});
    Grid->setToolTip(QStringLiteral("Click grid Title to select code\nDate Format  DD/MM/YYYY"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->horizontalHeader()->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
    // The filter sees F2 and F4 before the table does, which would otherwise use F2 to open its
    // cell editor.
    Grid->installEventFilter(this);
    enableGrid(false);

    BtnNew = button(this, "BtnNew", QStringLiteral("&New"));
    BtnDelete = button(this, "BtnDelete", QStringLiteral("&Delete "));
    BtnSave = button(this, "BtnSave", QStringLiteral("&Save "));
    BtnSaveAs = button(this, "BtnSaveAs", QStringLiteral("&Save As"));
    BtnCancel = button(this, "BtnCancel", QStringLiteral("&Cancel "));
    BtnPreview = button(this, "BtnPreview", QStringLiteral("Preview"));
    BtnClose = button(this, "BtnClose", QStringLiteral("&Close"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Query Name :  "), CodeBox);
    form->addRow(QStringLiteral(" Description  :"), Description);
    auto* options2 = new QHBoxLayout;
    options2->addWidget(access);
    options2->addWidget(order);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BtnNew, BtnDelete, BtnSave, BtnSaveAs, BtnCancel, BtnPreview, BtnClose})
        buttons->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(FieldList, 1);
    lay->addLayout(form);
    lay->addLayout(options2);
    lay->addWidget(Grid, 2);
    lay->addLayout(buttons);

    // The field number is read from the clicked row's cell, as sorting by a heading moves the
    // rows. A disabled grid marks a query that is not open or may not be changed, so the
    // double-click is ignored then.
    connect(FieldList, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (Grid->isEnabled())
            assignField(cell(FieldList, r, 0).toInt());
    });
    connect(FieldList->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        FieldList->sortItems(section);
    });
    connect(CodeBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { chooseQuery(CodeBox->itemText(i)); });
    // setText moves the cursor to the end, hence the saved position. It does not raise textEdited,
    // so the handler does not call itself.
    connect(CodeBox->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = CodeBox->lineEdit()->cursorPosition();
            CodeBox->lineEdit()->setText(t.toUpper());
            CodeBox->lineEdit()->setCursorPosition(pos);
        }
    });
    connect(CodeBox->lineEdit(), &QLineEdit::editingFinished, this, [this] { codeEntered(); });
    // Row and column are taken from the item before the call, because cellEdited may redraw the
    // row through showRow, which deletes that item.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) { cellEdited(i->row(), i->column()); });
    // Posts an edited row when the cursor leaves it. Moving between cells of the same row keeps
    // the edit pending. This is why a single dirtyRow_ index is enough.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (previous != row && dirtyRow_ == previous && previous >= 0)
            ui::runAction(prompt_, [&] { postPending(); });
    });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int, int c) {
        if (c == ColValue)
            PickConditionValue();
    });
    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnSaveAs, &QPushButton::clicked, this, [this] { BtnSaveAsClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { BtnPreviewClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] {
        // Pending edits are dropped; the closing checks still run.
        dirtyRow_ = -1;
        reject();
    });

    ui::runAction(prompt_, [&] {
        const QList<DictionaryField> fields = service_.fields();
        FieldList->setRowCount(int(fields.size()));
        for (int r = 0; r < fields.size(); ++r) {
            auto* no = new QTableWidgetItem;
            // Stored as a number, not as text, so that sorting puts 2 before 10.
            no->setData(Qt::DisplayRole, fields[r].no);
            FieldList->setItem(r, 0, no);
            FieldList->setItem(r, 1, new QTableWidgetItem(fields[r].heading));
        }
        if (named()) {
            refreshHeaders();
            // Adding the first item to an empty box makes it current; this returns the box to no
            // choice, so the form opens without a query.
            CodeBox->setCurrentIndex(-1);
            CodeBox->setEditText(QString());
        } else {
            // A profile is the user's own: no other query to choose.
            BtnNew->setVisible(false);
            BtnDelete->setVisible(false);
            BtnSaveAs->setVisible(false);
            service_.ensureProfileHeader();
            CodeBox->setEditText(QStringLiteral("QUERY"));
            Description->setText(QStringLiteral("QUERY"));
            CodeBox->setEnabled(false);
            Description->setEnabled(false);
            access->setEnabled(false);
            // A profile's rows are kept under the user id, while the box only shows the fixed name
            // "QUERY". With currentCode_ set here, the row functions work the same for both kinds
            // of query.
            currentCode_ = options_.profileUserId;
            loadRows();
            enableGrid(true);
        }
    });
}

// Trimmed and in upper case, so " abc " compares equal to a stored "ABC".
QString TFormQuery::code() const { return CodeBox->currentText().trimmed().toUpper(); }

// The enabled state doubles as the permission to change rows: the field list's double-click tests
// it too.
void TFormQuery::enableGrid(bool on)
{
    Grid->setEnabled(on);
    Grid->setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TFormQuery::refreshHeaders()
{
    // Clearing the box also wipes its edit text, so the text is saved and put back. A name being
    // typed survives the refresh.
    const QString keep = CodeBox->currentText();
    const QSignalBlocker block(CodeBox);
    CodeBox->clear();
    for (const QueryHeader& h : service_.headers())
        CodeBox->addItem(h.code, h.description);
    CodeBox->setEditText(keep);
}

void TFormQuery::chooseQuery(const QString& typed)
{
    ui::runAction(prompt_, [&] {
        // Must come first, as postPending writes under currentCode_ and from rows_, both of which
        // change below. If posting fails, the step ends here and the old query stays open with its
        // edit.
        postPending();
        const auto h = service_.header(typed);
        // An unknown name closes the open query but leaves the typed text in the box, so it can be
        // corrected.
        if (!h) {
            currentCode_.clear();
            rows_.clear();
            Grid->setRowCount(0);
            enableGrid(false);
            return;
        }
        newPending_ = false;
        // From here on the stored spelling of the code counts, not the typed one.
        currentCode_ = h->code;
        CodeBox->setEditText(h->code);
        Description->setText(h->description);
        (h->exclusive() ? Exclusive : Shared)->setChecked(true);
        // Only the creator moves a query between exclusive and shared.
        Exclusive->parentWidget()->setEnabled(h->userId == service_.context().userId);
        loadRows();
        enableGrid(service_.mayChange(*h));
        BtnNew->setEnabled(true);
    });
}

void TFormQuery::codeEntered()
{
    // Closing the form takes the focus from the box, which raises editingFinished once more;
    // closing_ keeps that from opening or creating a query.
    if (!named() || closing_)
        return;
    const QString typed = code();
    if (newPending_) {
        if (typed.isEmpty())
            return;
        ui::runAction(prompt_, [&] {
            const QueryHeader h = service_.createQuery(typed);
            // Cleared only once the query exists, so after a refused name the form still waits for
            // a new one.
            newPending_ = false;
            currentCode_ = h.code;
            Description->clear();
            refreshHeaders();
            CodeBox->setEditText(h.code);
            loadRows();
            enableGrid(true);
            BtnNew->setEnabled(true);
        });
        return;
    }
    // editingFinished comes with every Enter or loss of focus. Choosing the same query again would
    // reload it and overwrite a description or access option that has not been saved yet.
    if (typed == currentCode_)
        return;
    chooseQuery(typed);
}

// Replaces rows_ and the grid with what the store holds and drops any pending edit. The rows are
// read first, so a failed read leaves the form as it was.
void TFormQuery::loadRows()
{
    rows_ = service_.rows(currentCode_);
    // Reset before the grid is resized, because removing rows can move the current cell and the
    // row-change handler would then post an old index.
    dirtyRow_ = -1;
    // Filling cells raises itemChanged just as typing does; loading_ makes cellEdited ignore it.
    loading_ = true;
    Grid->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r)
        showRow(r);
    loading_ = false;
}

void TFormQuery::showRow(int r)
{
    // The former value is restored rather than set to false, because loadRows calls this with
    // loading_ already on.
    const bool was = loading_;
    loading_ = true;
    const QueryRow& row = rows_[r];
    // The order must match the grid's columns. Field number 0 shows as blank and the operator "%"
    // as "Like".
    const QStringList texts = {row.status,
                               row.fieldNo ? QString::number(row.fieldNo) : QString(),
                               row.description,
                               row.op == QLatin1String("%") ? QStringLiteral("Like") : row.op,
                               row.value,
                               row.status2,
                               row.relation};
    for (int c = 0; c < ColumnCount; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        if (c == ColDescription && named())
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        Grid->setItem(r, c, item);
    }
    loading_ = was;
}

void TFormQuery::cellEdited(int r, int c)
{
    if (loading_ || r < 0 || r >= rows_.size())
        return;
    QueryRow& row = rows_[r];
    const QString text = cell(Grid, r, c);
    switch (c) {
    case ColOpen: row.status = text.trimmed(); break;
    case ColNo: {
        // Text that is not a number becomes 0. A number the dictionary knows also fills the
        // heading, field and type, and the row is redrawn to show the heading.
        row.fieldNo = text.trimmed().toInt();
        if (auto f = service_.field(row.fieldNo)) {
            row.description = f->heading;
            row.field = f->field;
            row.type = f->type;
            showRow(r);
        }
        break;
    }
    case ColDescription: row.description = text; break;
    case ColOp: row.op = text.trimmed(); break;
    case ColValue: row.value = text; break;
    case ColClose: row.status2 = text.trimmed(); break;
    case ColRelation: row.relation = text.trimmed().toUpper(); break;
    default: break;
    }
    dirtyRow_ = r;
    // For example, "and" typed as the relation of the third and last row becomes "AND"; that row
    // is posted, a blank fourth row is added and the cursor goes to its NO cell.
    if (c == ColRelation && r == rows_.size() - 1 && !row.relation.isEmpty()) {
        // A relation on the last row asks for the row it joins.
        if (!ui::runAction(prompt_, [&] { postPending(); }))
            return;
        ui::runAction(prompt_, [&] {
            QueryRow next;
            // The new row is stored before it is shown, so it has its id from the start, and a
            // failed write adds nothing to rows_ or the grid.
            next.id = service_.postRow(currentCode_, next);
            rows_.append(next);
            Grid->setRowCount(int(rows_.size()));
            showRow(int(rows_.size()) - 1);
            Grid->setCurrentCell(int(rows_.size()) - 1, ColNo);
        });
    }
}

// Writes the one pending row and reads it back. The answer is true even with nothing to post; a
// failure leaves as an exception, so callers wrap this in a run action.
bool TFormQuery::postPending()
{
    // The upper bound matters as well: an index left over after rows_ was emptied must not be
    // posted.
    if (dirtyRow_ < 0 || dirtyRow_ >= rows_.size())
        return true;
    const int r = dirtyRow_;
    rows_[r].id = service_.postRow(currentCode_, rows_[r]);
    // Cleared only after the write, so a row that could not be posted stays pending and can be
    // tried again.
    dirtyRow_ = -1;
    // Back from the store as it keeps the row (the dictionary's heading, "%").
    for (const QueryRow& stored : service_.rows(currentCode_))
        if (stored.id == rows_[r].id)
            rows_[r] = stored;
    showRow(r);
    return true;
}

void TFormQuery::assignField(int fieldNo)
{
    ui::runAction(prompt_, [&] {
        const auto f = service_.field(fieldNo);
        // A named form without an open query takes no fields, which includes a new query whose
        // name has not been entered yet.
        if (!f || (currentCode_.isEmpty() && named()))
            return;
        int r = Grid->currentRow();
        // Without a current row a new one is appended: with three rows it gets index 3. On an
        // existing row only the field is exchanged, and the operator and value stay.
        if (r < 0 || r >= rows_.size()) {
            rows_.append(QueryRow());
            r = int(rows_.size()) - 1;
            Grid->setRowCount(int(rows_.size()));
        }
        rows_[r].fieldNo = f->no;
        rows_[r].description = f->heading;
        rows_[r].field = f->field;
        rows_[r].type = f->type;
        dirtyRow_ = r;
        showRow(r);
        postPending();
        Grid->setCurrentCell(r, ColOp);
    });
}

void TFormQuery::PickConditionValue()
{
    const int r = Grid->currentRow();
    if (r < 0 || r >= rows_.size())
        return;
    ui::runAction(prompt_, [&] {
        const ValueChoices c = service_.valueChoices(rows_[r], prompt_);
        std::optional<QString> value;
        if (c.kind == ValueChoices::Kind::Calendar) {
            TFormCalendar calendar(this);
            calendar.exec();
            if (calendar.picked())
                value = calendar.date().toString(service_.context().condition.dateFormat);
        } else if (c.kind == ValueChoices::Kind::List) {
            value = pickFromList(this, rows_[r].description, c);
        }
        // A cancelled picker, or a field that offers neither calendar nor list, leaves the value
        // as it was.
        if (!value)
            return;
        rows_[r].value = *value;
        // showRow suppresses cellEdited, so the row has to be marked by hand. It is written when
        // the cursor leaves it or by the next action that posts.
        dirtyRow_ = r;
        showRow(r);
    });
}

void TFormQuery::deleteCurrentRow()
{
    const int r = Grid->currentRow();
    if (r < 0 || r >= rows_.size() || currentCode_.isEmpty())
        return;
    if (!prompt_.confirm(QStringLiteral("Are you sure to delete this Line ?")))
        return;
    ui::runAction(prompt_, [&] {
        // Only a row the store knows has an id above 0. One that was never posted simply
        // disappears when loadRows reads the rows again.
        if (rows_[r].id > 0)
            service_.deleteRow(currentCode_, rows_[r].id);
        if (dirtyRow_ == r)
            dirtyRow_ = -1;
        loadRows();
    });
}

void TFormQuery::BtnNewClick()
{
    ui::runAction(prompt_, [&] { postPending(); });
    // Nothing is stored yet; codeEntered creates the query once a name is given. BtnNew stays
    // disabled until then, or until the new query is given up.
    newPending_ = true;
    currentCode_.clear();
    // rows_ is emptied before the grid, so a cell change raised by setRowCount(0) finds no row to
    // post under the now empty code.
    rows_.clear();
    Grid->setRowCount(0);
    CodeBox->setEditText(QString());
    Description->clear();
    Exclusive->setChecked(true);
    Exclusive->parentWidget()->setEnabled(true);
    enableGrid(true);
    BtnNew->setEnabled(false);
    CodeBox->setFocus();
}

void TFormQuery::BtnDeleteClick()
{
    const QString typed = code();
    // Looked up before asking, so an empty or unknown name brings no question.
    if (typed.isEmpty() || !service_.header(typed))
        return;
    if (!prompt_.confirm(QStringLiteral("Are you sure to delete Query ") + typed + QStringLiteral(" ?")))
        return;
    ui::runAction(prompt_, [&] {
        service_.deleteQuery(typed);
        newPending_ = false;
        currentCode_.clear();
        rows_.clear();
        Grid->setRowCount(0);
        refreshHeaders();
        CodeBox->setEditText(QString());
        Description->clear();
        BtnNew->setEnabled(true);
        enableGrid(false);
    });
}

bool TFormQuery::BtnSaveClick()
{
    return ui::runActionAnswer(prompt_, [&] {
        const QString typed = named() ? code() : QStringLiteral("QUERY");
        if (typed.isEmpty())
            throw QueryError(QStringLiteral("Empty Query Name not allowed !"));
        // Alt+S saves without taking the focus from the name box, so a new name may not have been
        // handled yet; the query is created here in that case.
        if (named() && newPending_)
            codeEntered();
        // saveQuery and testQuery get only the code and not rows_, so an unposted row would be
        // missing from the test.
        postPending();
        service_.saveQuery(named() ? currentCode_ : typed, Description->text(), Exclusive->isChecked());
        refreshHeaders();
        // The query stays saved when its test fails; the message says why.
        return service_.testQuery(currentCode_);
    });
}

void TFormQuery::BtnSaveAsClick()
{
    if (!named() || currentCode_.isEmpty())
        return;
    const auto answer = prompt_.askText(QStringLiteral("Input Box"), QStringLiteral("Query Code"));
    if (!answer)
        return;
    ui::runAction(prompt_, [&] {
        postPending();
        service_.saveQueryAs(currentCode_, *answer);
        refreshHeaders();
        // The form stays on the original query; the copy is only added to the list.
        CodeBox->setEditText(currentCode_);
    });
}

// Drops only the edit that is still pending; rows posted earlier stay in the store. A profile is
// read again, whereas a named query is closed.
void TFormQuery::BtnCancelClick()
{
    dirtyRow_ = -1;
    if (!named()) {
        ui::runAction(prompt_, [&] { loadRows(); });
        return;
    }
    newPending_ = false;
    currentCode_.clear();
    rows_.clear();
    Grid->setRowCount(0);
    CodeBox->setEditText(QString());
    Description->clear();
    BtnNew->setEnabled(true);
    enableGrid(false);
}

bool TFormQuery::BtnPreviewClick()
{
    return ui::runActionAnswer(prompt_, [&] {
        postPending();
        if (currentCode_.isEmpty() || !service_.testQuery(currentCode_))
            return false;
        BtnPreview->setEnabled(false);
        // Enables the button again on every way out of the block, including an exception from the
        // listing or the print.
        struct Enable {
            QPushButton* b;
            ~Enable() { b->setEnabled(true); }
        } enable{BtnPreview};
        QString sql;
        const QList<QueryListedEmployee> list = service_.listing(currentCode_, OrderByName->isChecked(), prompt_, &sql);
        if (!options_.sqlCopyPath.isEmpty()) {
            QFile f(options_.sqlCopyPath);
            // The copy of the SQL text is optional: if the file cannot be opened, the preview goes
            // on without it.
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(sql.toUtf8());
        }
        TFormQueryRpt listing(QueryListingReport(list, options_.companyName,
                                                 QStringLiteral("Query Listing : ") + Description->text(),
                                                 service_.context().condition.dateFormat));
        listing.setViewer(viewer_);
        return listing.print(this);
    });
}

// Accepting and rejecting both end here, so the checks run however the form is closed. Returning
// without calling QDialog::done keeps it open, as happens when the pending row cannot be posted or
// the test action fails.
void TFormQuery::done(int r)
{
    if (closing_)
        return QDialog::done(r);
    if (dirtyRow_ >= 0) {
        if (prompt_.confirm(QStringLiteral("Do you want Save Query ?"))) {
            if (!ui::runAction(prompt_, [&] { postPending(); }))
                return;
        } else {
            dirtyRow_ = -1;
        }
    }
    const QString typed = named() ? code() : currentCode_;
    if (!typed.isEmpty() && !currentCode_.isEmpty()) {
        if (!ui::runAction(prompt_, [&] { service_.testQuery(currentCode_); }))
            return;
        // Only a named query can be put to use on closing; the outcome is kept in activation_. The
        // form closes whatever is chosen.
        if (named()) {
            TFormQueryOp op(this);
            op.exec();
            if (op.useQuery())
                ui::runAction(prompt_, [&] { activation_ = service_.useQuery(currentCode_, Description->text()); });
        }
    }
    // Set before the form hides, so that codeEntered ignores the loss of focus that follows.
    closing_ = true;
    QDialog::done(r);
}

bool TFormQuery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4) {
            deleteCurrentRow();
            // Returning true keeps the key from the table. F2 is taken over only in the VALUE
            // column and opens the cell editor as usual elsewhere.
            return true;
        }
        if (key->key() == Qt::Key_F2 && Grid->currentColumn() == ColValue) {
            PickConditionValue();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velto::employee
