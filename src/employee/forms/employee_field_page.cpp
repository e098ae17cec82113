#include "employee/forms/employee_field_page.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velto::employee {

EmployeeFieldPage::EmployeeFieldPage(EmployeePageHost& host, QWidget* parent) : EmployeePage(host, parent)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
}

FieldGrid& EmployeeFieldPage::grid(const QString& caption, const QString& detailTable, int pairsPerRow)
{
    QWidget* holder = this;
    QGroupBox* box = nullptr;
    if (!caption.isEmpty()) {
        box = new QGroupBox(caption, this);
        holder = box;
    }
    ui::FieldBinder& binder = detailTable.isEmpty() ? host().employeeFields() : host().detail(detailTable).binder();
    const QString table = detailTable.isEmpty() ? QStringLiteral("EMPLOYEE") : detailTable;
    grids_.push_back(std::make_unique<FieldGrid>(holder, binder, host().database(), table, pairsPerRow));
    gridTable_ = detailTable;
    if (box) {
        box->setLayout(grids_.back()->layout());
        layout_->addWidget(box);
    } else {
        layout_->addLayout(grids_.back()->layout());
    }
    return *grids_.back();
}

CodeLookup* EmployeeFieldPage::code(const QString& name, const QString& column, const QString& label,
                                    const QString& category, const QString& title, MissingCode missing,
                                    const QString& descBoxName)
{
    FieldGrid& g = *grids_.back();
    ui::LookupBox* box = g.lookup(name, column, label);
    QLineEdit* desc = descBoxName.isEmpty() ? nullptr : g.descriptionBox(descBoxName);
    std::function<QString()> read;
    std::function<void(const QString&)> write;
    if (gridTable_.isEmpty()) {
        read = [this, column] { return host().employeeValue(column).asString(); };
        write = [this, column](const QString& v) { host().setEmployeeValue(column, v); };
    } else {
        DetailRecord* d = &host().detail(gridTable_);
        read = [d, column] { return d->value(column).asString(); };
        write = [d, column](const QString& v) { d->setValue(column, v); };
    }
    auto* lookup = new CodeLookup(host(), box, desc, category, title, missing, !descBoxName.isEmpty(), read, write);
    lookups_.push_back(lookup);
    return lookup;
}

void EmployeeFieldPage::showDescriptions()
{
    for (CodeLookup* l : lookups_)
        l->showDescription();
}

} // namespace velto::employee
