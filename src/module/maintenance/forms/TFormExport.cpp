#include "module/maintenance/forms/TFormExport.h"

#include "module/forms/library_form_tools.h"
#include "module/forms/module_openers.h"
#include "module/module_context.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

const QStringList kParameterColumns = {S("ID"), S("PARAMETER"), S("PARAMETER_VALUE"), S("SEQNO"), S("DESC"), S("DBTYPE")};
const QStringList kSheetColumns = {S("NO"),   S("COLUMN"),  S("DESCRIPTION"), S("FIELD_NAME"), S("TYPE"),
                                   S("FORMAT"), S("FORMULA"), S("FUNCTION"),    S("CATEGORY")};

QTableWidget* grid(const QString& name, const QStringList& headings, QWidget* parent)
{
    auto* g = new QTableWidget(0, int(headings.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(headings);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setVisible(false);
    return g;
}

QString cell(const QTableWidget& g, int row, int column)
{
    const QTableWidgetItem* i = g.item(row, column);
    return i ? i->text() : QString();
}

void addRow(QTableWidget& g, const QStringList& values)
{
    const int r = g.rowCount();
    g.insertRow(r);
    for (int c = 0; c < g.columnCount(); ++c)
        g.setItem(r, c, new QTableWidgetItem(values.value(c)));
}

// A whole number typed into a number column; anything else is refused.
int wholeNumber(const QString& text, const QString& where)
{
    bool ok = false;
    const int n = text.trimmed().isEmpty() ? 0 : text.trimmed().toInt(&ok);
    if (!text.trimmed().isEmpty() && (!ok || n < 0))
        throw InputError(where + S(": \"") + text.trimmed() + S("\" is not a whole number."));
    return n;
}

} // namespace

TFormExport::TFormExport(ModuleContext& ctx, bool mayWrite, QWidget* parent)
    : QDialog(parent), ctx_(ctx), service_(ctx.db, mayWrite)
{
    setObjectName(S("TFormExport"));
    setWindowTitle(S("Export Templates"));
    auto* top = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(S("Template:"), this));
    cboTemplate = new QComboBox(this);
    cboTemplate->setObjectName(S("cboTemplate"));
    cboTemplate->setEditable(true);
    cboTemplate->setInsertPolicy(QComboBox::NoInsert);
    cboTemplate->setMinimumContentsLength(20);
    bar->addWidget(cboTemplate, 1);
    top->addLayout(bar);

    const auto section = [&](const char* title, QTableWidget*& g, const char* name, const QStringList& headings,
                             QPushButton*& add, const char* addName, QPushButton*& del, const char* delName) {
        auto* box = new QGroupBox(QLatin1String(title), this);
        auto* v = new QVBoxLayout(box);
        g = grid(QLatin1String(name), headings, box);
        v->addWidget(g);
        auto* buttons = new QHBoxLayout;
        add = new QPushButton(S("&Add Row"), box);
        add->setObjectName(QLatin1String(addName));
        del = new QPushButton(S("Delete &Row"), box);
        del->setObjectName(QLatin1String(delName));
        buttons->addWidget(add);
        buttons->addWidget(del);
        buttons->addStretch();
        v->addLayout(buttons);
        top->addWidget(box, 1);
    };
    section("Parameters", gridParameters, "gridParameters", kParameterColumns, btnAddParameter, "btnAddParameter",
            btnDeleteParameter, "btnDeleteParameter");
    section("Sheet Columns", gridColumns, "gridColumns", kSheetColumns, btnAddColumn, "btnAddColumn", btnDeleteColumn,
            "btnDeleteColumn");

    auto* actions = new QHBoxLayout;
    btnSave = new QPushButton(S("&Save"), this);
    btnSave->setObjectName(S("btnSave"));
    btnDelete = new QPushButton(S("&Delete"), this);
    btnDelete->setObjectName(S("btnDelete"));
    actions->addStretch();
    actions->addWidget(btnSave);
    actions->addWidget(btnDelete);
    top->addLayout(actions);
    btnClose = AddCloseButton(*this, *top);
    resize(900, 640);

    connect(cboTemplate, &QComboBox::activated, this, [this](int) { showTemplate(cboTemplate->currentText()); });
    connect(cboTemplate->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (cboTemplate->currentText().trimmed() != shownId_)
            showTemplate(cboTemplate->currentText());
    });
    connect(btnAddParameter, &QPushButton::clicked, this, [this] {
        addRow(*gridParameters, {QString(), QString(), QString(), QString::number(gridParameters->rowCount() + 1)});
    });
    connect(btnAddColumn, &QPushButton::clicked, this,
            [this] { addRow(*gridColumns, {QString::number(gridColumns->rowCount() + 1)}); });
    connect(btnDeleteParameter, &QPushButton::clicked, this, [this] {
        if (gridParameters->currentRow() >= 0)
            gridParameters->removeRow(gridParameters->currentRow());
    });
    connect(btnDeleteColumn, &QPushButton::clicked, this, [this] {
        if (gridColumns->currentRow() >= 0)
            gridColumns->removeRow(gridColumns->currentRow());
    });
    connect(btnSave, &QPushButton::clicked, this, &TFormExport::save);
    connect(btnDelete, &QPushButton::clicked, this, &TFormExport::removeTemplate);

    QString first;
    ui::runAction(ctx_.prompt, [&] {
        const QStringList ids = service_.ids();
        first = ids.value(0);
    });
    reloadIds(first);
    showTemplate(first);
    if (!mayWrite) {
        SetFormReadOnly(*this, false);
        cboTemplate->setEnabled(true);
        for (QPushButton* b : {btnAddParameter, btnDeleteParameter, btnAddColumn, btnDeleteColumn, btnSave, btnDelete})
            b->setEnabled(false);
    }
}

void TFormExport::reloadIds(const QString& current)
{
    QStringList ids;
    ui::runAction(ctx_.prompt, [&] { ids = service_.ids(); });
    const QSignalBlocker block(cboTemplate);
    cboTemplate->clear();
    cboTemplate->addItems(ids);
    cboTemplate->setEditText(current);
}

void TFormExport::showTemplate(const QString& id)
{
    reports::ExportTemplate t;
    if (!ui::runAction(ctx_.prompt, [&] { t = service_.load(id); }))
        return;
    shownId_ = t.id;
    gridParameters->setRowCount(0);
    for (const reports::ExportParameter& p : std::as_const(t.parameters))
        addRow(*gridParameters, {p.id, p.parameter, p.value, QString::number(p.seqNo), p.desc, p.dbType});
    gridColumns->setRowCount(0);
    for (const reports::ExportColumn& c : std::as_const(t.columns))
        addRow(*gridColumns, {QString::number(c.no), c.column, c.description, c.fieldName, c.type, c.format, c.formula,
                              c.function, c.category});
}

reports::ExportTemplate TFormExport::shownTemplate() const
{
    reports::ExportTemplate t;
    t.id = cboTemplate->currentText().trimmed();
    for (int r = 0; r < gridParameters->rowCount(); ++r) {
        reports::ExportParameter p;
        p.id = cell(*gridParameters, r, 0).trimmed();
        p.parameter = cell(*gridParameters, r, 1).trimmed();
        p.value = cell(*gridParameters, r, 2);
        p.seqNo = wholeNumber(cell(*gridParameters, r, 3), S("Parameter row %1").arg(r + 1));
        p.desc = cell(*gridParameters, r, 4);
        p.dbType = cell(*gridParameters, r, 5).trimmed();
        p.hasDbType = true;
        t.parameters.append(p);
    }
    for (int r = 0; r < gridColumns->rowCount(); ++r) {
        reports::ExportColumn c;
        c.no = wholeNumber(cell(*gridColumns, r, 0), S("Column row %1").arg(r + 1));
        c.column = cell(*gridColumns, r, 1).trimmed();
        c.description = cell(*gridColumns, r, 2);
        c.fieldName = cell(*gridColumns, r, 3).trimmed();
        c.type = cell(*gridColumns, r, 4).trimmed();
        c.format = cell(*gridColumns, r, 5);
        c.formula = cell(*gridColumns, r, 6);
        c.function = cell(*gridColumns, r, 7).trimmed();
        c.category = cell(*gridColumns, r, 8).trimmed();
        t.columns.append(c);
    }
    return t;
}

void TFormExport::save()
{
    if (ui::runAction(ctx_.prompt, [&] {
            const reports::ExportTemplate t = shownTemplate();
            service_.save(t);
            shownId_ = t.id;
        })) {
        reloadIds(shownId_);
        showTemplate(shownId_);
        ctx_.prompt.info(S("Template ") + shownId_ + S(" saved."));
    }
}

void TFormExport::removeTemplate()
{
    const QString id = cboTemplate->currentText().trimmed();
    if (id.isEmpty())
        return;
    if (ctx_.prompt.ask(S("Delete template ") + id + S(" ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::No,
                        ui::Icon::Warning)
        != ui::Button::Yes)
        return;
    if (ui::runAction(ctx_.prompt, [&] { service_.remove(id); })) {
        reloadIds(QString());
        showTemplate(QString());
    }
}

} // namespace velto::module
