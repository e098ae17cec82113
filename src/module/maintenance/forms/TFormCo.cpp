/*
 * Shows the codes of one type in a grid and keeps the address and message edits in step with the
 * grid's current row. FormShow sets up columns, drop-downs and pages from the service and then
 * calls reload, which copies the stored rows into rows_ and the grid. An edit in a cell or an
 * address field goes to the service as a single field, followed by another reload. The filling_
 * flag mutes the grid's signals meanwhile, and row numbers in the grid match indexes in rows_.
 */
#include "module/maintenance/forms/TFormCo.h"

#include "module/customer_variants.h"
#include "module/module_context.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

constexpr int kRid = Qt::UserRole + 1;

// A drop-down column: the items (shown text, value) to choose from, or a
// value typed in. A chosen item may fill a second column (the bank's
// branch); a typed value leaves it.
class CoChoiceDelegate : public QStyledItemDelegate {
public:
    struct Item {
        QString text, value, second;
    };
    using Items = std::function<QList<Item>()>;
    CoChoiceDelegate(QString editorName, Items items, int secondColumn, QObject* parent)
        : QStyledItemDelegate(parent), name_(std::move(editorName)), items_(std::move(items)), second_(secondColumn)
    {
    }
    // The list is asked for each time an editor opens, so it follows changes made since the last
    // one. NoInsert keeps typed text from becoming an item of the list.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(name_);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const Item& i : items_())
            box->addItem(i.text, QStringList{i.value, i.second});
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // Clearing the index also clears the edit text, so it comes before the cell's value is put
        // in. With no index set, text left untouched counts as typed and not as chosen.
        box->setCurrentIndex(-1);
        box->setEditText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // An item picked and then typed over can keep its index, so the text is compared too:
        // picking "A1  Main" and changing it to "b2" stores "B2" as a typed value.
        const bool chosen = box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == box->currentText();
        if (!chosen) {
            model->setData(index, box->currentText().trimmed().toUpper());
            return;
        }
        const QStringList v = box->currentData().toStringList();
        // Each setData that changes a cell raises cellChanged and so stores one field by itself,
        // the second column before the edited one.
        if (second_ >= 0)
            model->setData(index.siblingAtColumn(second_), v.value(1));
        model->setData(index, v.value(0));
    }

private:
    QString name_;
    Items items_;
    int second_ = -1;
};

} // namespace

TFormCo::TFormCo(ModuleContext& ctx, bool mayWrite, QWidget* parent)
    : QDialog(parent), ctx_(ctx), write_(mayWrite)
{
    setObjectName(QStringLiteral("TFormCo"));
    setWindowTitle(QStringLiteral("Company Code Setup"));
    auto* top = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto* setup = new QWidget(PageControl1);
    auto* setupLayout = new QVBoxLayout(setup);
    wwDBGrid1 = new QTableWidget(0, 0, setup);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->verticalHeader()->setVisible(false);
    wwDBGrid1->installEventFilter(this);
    setupLayout->addWidget(wwDBGrid1);
    PageControl1->addTab(setup, QStringLiteral("Setup "));

    auto* address = new QWidget(PageControl1);
    auto* form = new QFormLayout(address);
    // Object name and key in edits are both the field name, which lets rowChanged and editFinished
    // serve every edit without separate code for each.
    const auto edit = [&](const char* field) {
        auto* e = new QLineEdit(address);
        e->setObjectName(QString::fromLatin1(field));
        edits.insert(QString::fromLatin1(field), e);
        return e;
    };
    form->addRow(QStringLiteral("Address"), edit("CADDR1"));
    form->addRow(QString(), edit("CADDR2"));
    form->addRow(QString(), edit("CADDR3"));
    form->addRow(QStringLiteral("Postal code"), edit("CPOSTAL_CODE"));
    form->addRow(QStringLiteral("Phone"), edit("CTEL_NO"));
    LabelEmail = new QLabel(QStringLiteral("Email"), address);
    LabelEmail->setObjectName(QStringLiteral("LabelEmail"));
    form->addRow(LabelEmail, edit("EMAIL"));
    LabelEmail->setVisible(false);
    edits.value(QStringLiteral("EMAIL"))->setVisible(false);
    PageControl1->addTab(address, QStringLiteral("Address"));

    messagePage_ = new QWidget(PageControl1);
    messagePage_->setObjectName(QStringLiteral("TabPayMessage"));
    auto* messages = new QFormLayout(messagePage_);
    auto* m1 = new QLineEdit(messagePage_);
    m1->setObjectName(QStringLiteral("PAY_MESSAGE1"));
    auto* m2 = new QLineEdit(messagePage_);
    m2->setObjectName(QStringLiteral("PAY_MESSAGE2"));
    edits.insert(QStringLiteral("PAY_MESSAGE1"), m1);
    edits.insert(QStringLiteral("PAY_MESSAGE2"), m2);
    messages->addRow(QStringLiteral("Message1 "), m1);
    messages->addRow(QStringLiteral("Message2 "), m2);
    top->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    top->addLayout(buttons);

    for (auto it = edits.constBegin(); it != edits.constEnd(); ++it) {
        it.value()->setReadOnly(!write_);
        const QString field = it.key();
        connect(it.value(), &QLineEdit::editingFinished, this, [this, field] { editFinished(field); });
    }
    if (!write_)
        wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormCo::cellEdited);
    connect(wwDBGrid1, &QTableWidget::currentCellChanged, this, [this] { rowChanged(); });
}

// Call this before FormShow: phil_ picks the column list that FormShow, reload and cellEdited
// index by number, and they must agree on it. An option without the layout leaves the form as
// built.
void TFormCo::ApplyOptionColumns(const QString& option)
{
    if (!Variants::ofOption(option).philippineLayout)
        return;
    phil_ = true;
    LabelEmail->setVisible(true);
    edits.value(QStringLiteral("EMAIL"))->setVisible(true);
}

// FormShow hands this service to the drop-downs as a plain pointer, so the type is set first.
void TFormCo::setType(const QString& type)
{
    type_ = type;
    service_ = std::make_unique<CompanyCodes>(ctx_.db, type_, write_);
}

// Gives -1 for a field that the current layout lacks; FormShow then sets no bank drop-down, and a
// delegate given -1 fills no second column.
int TFormCo::columnOf(const QString& field) const
{
    const QList<CompanyCodeColumn>& cols = CompanyCodeColumns(phil_);
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].field == field)
            return i;
    return -1;
}

void TFormCo::FormShow()
{
    if (!service_)
        setType(type_);
    const CompanyCodeKind& kind = service_->kind();
    setWindowTitle(kind.caption);
    const QList<CompanyCodeColumn>& cols = CompanyCodeColumns(phil_);
    wwDBGrid1->setColumnCount(int(cols.size()));
    QStringList captions;
    const int ch = fontMetrics().averageCharWidth();
    for (int i = 0; i < cols.size(); ++i) {
        captions << cols[i].caption;
        // The width is counted in characters of average size plus 16 pixels of room: 10 characters
        // of 7 pixels give 86.
        wwDBGrid1->setColumnWidth(i, cols[i].width * ch + 16);
    }
    wwDBGrid1->setHorizontalHeaderLabels(captions);
    CompanyCodes* service = service_.get();
    if (kind.codeDropDown)
        wwDBGrid1->setItemDelegateForColumn(
            columnOf(QStringLiteral("CODE")),
            new CoChoiceDelegate(QStringLiteral("wwDBLookupCombo1"),
                                 [service] {
                                     QList<CoChoiceDelegate::Item> items;
                                     for (const LibraryCode& c : service->codes())
                                         items.append({c.code + QStringLiteral("  ") + c.description, c.code, QString()});
                                     return items;
                                 },
                                 -1, wwDBGrid1));
    const int bank = columnOf(QStringLiteral("CBANK_CODE"));
    if (bank >= 0)
        wwDBGrid1->setItemDelegateForColumn(
            bank, new CoChoiceDelegate(QStringLiteral("wwDBLookupCombo2"),
                                       [service] {
                                           QList<CoChoiceDelegate::Item> items;
                                           for (const CompanyBank& b : service->banks())
                                               items.append({b.bankId + QStringLiteral("  ") + b.branch + QStringLiteral("  ") + b.name,
                                                             b.bankId, b.branch});
                                           return items;
                                       },
                                       columnOf(QStringLiteral("CBANK_BRANCH")), wwDBGrid1));
    // FormShow may run more than once, so the tab is added only when absent (indexOf gives -1) and
    // taken out only when present. removeTab does not delete the page, so it can return later.
    const bool messages = service_->showsPayMessages();
    const int at = PageControl1->indexOf(messagePage_);
    if (messages && at < 0)
        PageControl1->addTab(messagePage_, QStringLiteral("Pay Advice Message"));
    else if (!messages && at >= 0)
        PageControl1->removeTab(at);
    messagePage_->setVisible(messages);
    reload();
    if (ctx_.isMaintenanceUser())
        ctx_.prompt.info(QStringLiteral("wwTableCo passed!"));
}

void TFormCo::reload()
{
    const int current = wwDBGrid1->currentRow();
    // Filling the cells raises cellChanged and may move the current cell; without the flag each
    // filled cell would be taken for an edit by the user.
    filling_ = true;
    ui::runAction(ctx_.prompt, [&] { rows_ = service_->rows(); });
    const QList<CompanyCodeColumn>& cols = CompanyCodeColumns(phil_);
    // A user with the write right gets one empty row at the end for a new code: 3 stored rows give
    // 4 grid rows, and row 3, beyond rows_, carries RID 0.
    wwDBGrid1->setRowCount(int(rows_.size()) + (write_ ? 1 : 0));
    for (int r = 0; r < wwDBGrid1->rowCount(); ++r)
        for (int c = 0; c < cols.size(); ++c) {
            auto* item = new QTableWidgetItem(r < rows_.size() ? rows_[r].value(cols[c].field) : QString());
            item->setData(kRid, r < rows_.size() ? rows_[r].rid : 0);
            wwDBGrid1->setItem(r, c, item);
        }
    filling_ = false;
    if (current >= 0 && current < wwDBGrid1->rowCount())
        wwDBGrid1->setCurrentCell(current, std::max(0, wwDBGrid1->currentColumn()));
    // Called directly because the current cell may not have moved, in which case no signal
    // refreshes the edits.
    rowChanged();
}

void TFormCo::rowChanged()
{
    if (filling_)
        return;
    const int r = wwDBGrid1->currentRow();
    for (auto it = edits.constBegin(); it != edits.constEnd(); ++it) {
        // The blocker also covers setEnabled: disabling an edit that has the focus could otherwise
        // send editingFinished in the middle of the refill.
        const QSignalBlocker block(it.value());
        it.value()->setText(r >= 0 && r < rows_.size() ? rows_[r].value(it.key()) : QString());
        it.value()->setEnabled(r >= 0 && r < rows_.size());
    }
}

void TFormCo::cellEdited(int row, int column)
{
    if (filling_)
        return;
    const QString field = CompanyCodeColumns(phil_).value(column).field;
    const QString text = wwDBGrid1->item(row, column)->text();
    // The empty last row has no entry in rows_, so the first cell filled there adds a record with
    // just that field.
    const qint64 rid = row < rows_.size() ? rows_[row].rid : 0;
    ui::runAction(ctx_.prompt, [&] {
        if (rid)
            service_->update(rid, {{field, text}});
        else
            service_->add({{field, text}});
    });
    // The reload also follows a refused change and so puts the stored value back in the cell.
    reload();
}

void TFormCo::editFinished(const QString& field)
{
    const int r = wwDBGrid1->currentRow();
    if (!write_ || r < 0 || r >= rows_.size())
        return;
    const QString text = edits.value(field)->text();
    // editingFinished comes on Enter and again on leaving the field, so an unchanged text is not
    // stored.
    if (text == rows_[r].value(field))
        return;
    ui::runAction(ctx_.prompt, [&] { service_->update(rows_[r].rid, {{field, text}}); });
    reload();
}

void TFormCo::deleteCurrentRow()
{
    const int r = wwDBGrid1->currentRow();
    // The empty last row is not in rows_, so there is nothing to delete for it.
    if (!write_ || r < 0 || r >= rows_.size())
        return;
    if (ctx_.prompt.ask(QStringLiteral("Are you sure to delete this code ?"), {ui::Button::Yes, ui::Button::No},
                        ui::Button::No, ui::Icon::Warning, QString())
        != ui::Button::Yes)
        return;
    ui::runAction(ctx_.prompt, [&] { service_->remove(rows_[r].rid); });
    reload();
}

// The editor of the cell being edited, if any.
static QWidget* openCellEditor(QTableWidget* grid)
{
    // The grid's cell editors are direct children of its viewport. The visibility test passes over
    // one that is closed but not yet destroyed.
    for (QWidget* w : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
            return w;
    return nullptr;
}

// Close ends in accept and Esc in reject, and both come through here, so an open editor raises the
// question either way.
void TFormCo::done(int result)
{
    // Emitting the delegate's commitData makes the grid take the editor's value, which runs
    // cellEdited for a changed text before the dialog closes.
    if (QWidget* editor = openCellEditor(wwDBGrid1); editor && write_) {
        if (ctx_.prompt.ask(QStringLiteral("Save record ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::Yes,
                            ui::Icon::Question, QString())
            == ui::Button::Yes)
            emit wwDBGrid1->itemDelegateForIndex(wwDBGrid1->currentIndex())->commitData(editor);
    }
    QDialog::done(result);
}

bool TFormCo::eventFilter(QObject* watched, QEvent* event)
{
    // Only the grid is watched, so F4 in the address edits deletes nothing; returning true ends
    // the key's handling here.
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        deleteCurrentRow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velto::module
