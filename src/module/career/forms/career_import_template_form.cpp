/*
 * Edits the column template of the career import as one block: the rows are read into a grid,
 * changed there and written back together by save(). Adding and deleting touch only the grid until
 * then, so closing without saving leaves the stored template as it was. The field codes must be
 * read before any row is built, because each row gets its own drop-down filled from them.
 */
#include "module/career/forms/career_import_template_form.h"

#include "module/career/career_import_template.h"
#include "module/module_context.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

TFormExcelTemplate::TFormExcelTemplate(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TFormExcelTemplate"));
    setWindowTitle(QStringLiteral("Excel Template"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Template:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboTemplate = new QComboBox(this);
    cboTemplate->setObjectName(QStringLiteral("cboTemplate"));
    // The drop-down holds a single entry and is disabled, so it shows which template is edited
    // without offering a change.
    cboTemplate->addItem(template_);
    cboTemplate->setEnabled(false);
    top->addWidget(Label1);
    top->addWidget(cboTemplate);
    top->addStretch();
    layout->addLayout(top);
    wwDBGrid1 = new QTableWidget(0, 5, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("SEQ_NO"), QStringLiteral("FIELD_CODE"), QStringLiteral("COLUMN_NO"),
                                          QStringLiteral("MAP_COLUMN_NO"), QStringLiteral("MAPDESC")});
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(wwDBGrid1);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("&Add"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnAdd, btnDelete, btnSave})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TFormExcelTemplate::appendRow);
    connect(btnDelete, &QPushButton::clicked, this, &TFormExcelTemplate::deleteCurrentRow);
    connect(btnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 420);
    ui::runAction(ctx_.prompt, [&] {
        // choices_ has to come first: load() builds the drop-downs through setFieldChoice(), which
        // copies choices_, and in the other order the loaded rows would have empty lists.
        choices_ = TemplateFieldChoices(ctx_.db, template_);
        load();
    });
}

void TFormExcelTemplate::setTemplateChooserVisible(bool visible)
{
    Label1->setVisible(visible);
    cboTemplate->setVisible(visible);
}

// Puts a drop-down of the field codes into column 1. The value is compared in upper case, so
// join_date finds JOIN_DATE. A value that is not among the choices gives index -1, which shows no
// selection and which save() reads as an empty field code.
void TFormExcelTemplate::setFieldChoice(int row, const QString& value)
{
    auto* combo = new QComboBox(wwDBGrid1);
    combo->addItems(choices_);
    combo->setCurrentIndex(int(choices_.indexOf(value.toUpper())));
    // The table takes ownership of the combo, so removing the row also disposes of it.
    wwDBGrid1->setCellWidget(row, 1, combo);
}

// Replaces the grid's rows with the stored ones; edits not yet saved are lost.
void TFormExcelTemplate::load()
{
    wwDBGrid1->setRowCount(0);
    for (const CareerTemplateColumn& c : ReadCareerTemplate(ctx_.db, template_)) {
        const int row = wwDBGrid1->rowCount();
        wwDBGrid1->insertRow(row);
        wwDBGrid1->setItem(row, 0, new QTableWidgetItem(QString::number(c.seqNo)));
        setFieldChoice(row, c.fieldCode);
        wwDBGrid1->setItem(row, 2, new QTableWidgetItem(c.columnNo));
        wwDBGrid1->setItem(row, 3, new QTableWidgetItem(c.mapColumnNo));
        wwDBGrid1->setItem(row, 4, new QTableWidgetItem(c.mapDesc));
    }
}

// The sequence number offered is the row's position, so after three rows the new one starts with
// 4. The user can overwrite it.
void TFormExcelTemplate::appendRow()
{
    const int row = wwDBGrid1->rowCount();
    wwDBGrid1->insertRow(row);
    wwDBGrid1->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    setFieldChoice(row, QString());
    for (int c = 2; c < 5; ++c)
        wwDBGrid1->setItem(row, c, new QTableWidgetItem());
    wwDBGrid1->setCurrentCell(row, 0);
}

void TFormExcelTemplate::deleteCurrentRow()
{
    const int row = wwDBGrid1->currentRow();
    // Without a current row the index is -1 and no question is asked.
    if (row >= 0 && ctx_.prompt.confirm(QStringLiteral("Delete record ?")))
        wwDBGrid1->removeRow(row);
}

// Collects the whole grid before anything is stored. A sequence text that is no whole number, such
// as "2a" or a blank, throws before SaveCareerTemplate() is reached, so the stored template is
// unchanged and the typing stays in the grid.
bool TFormExcelTemplate::save()
{
    return ui::runAction(ctx_.prompt, [&] {
        QList<CareerTemplateColumn> rows;
        const auto text = [&](int r, int c) {
            const QTableWidgetItem* item = wwDBGrid1->item(r, c);
            return item ? item->text().trimmed() : QString();
        };
        for (int r = 0; r < wwDBGrid1->rowCount(); ++r) {
            CareerTemplateColumn c;
            bool ok = false;
            c.seqNo = text(r, 0).toInt(&ok);
            if (!ok)
                throw InputError(QStringLiteral("\"%1\" is not a sequence number.").arg(text(r, 0)));
            // Column 1 holds a widget and no item, so its value has to be read from the combo.
            const auto* combo = qobject_cast<QComboBox*>(wwDBGrid1->cellWidget(r, 1));
            c.fieldCode = combo ? combo->currentText() : QString();
            c.columnNo = text(r, 2);
            c.mapColumnNo = text(r, 3);
            c.mapDesc = text(r, 4);
            rows << c;
        }
        SaveCareerTemplate(ctx_.db, template_, rows);
        load();
    });
}

} // namespace velto::module
