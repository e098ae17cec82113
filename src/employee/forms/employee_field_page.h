#pragma once
// The common ground of the pages whose fields are bound to the employee
// record or to a one-row detail table: a grid of fields and the code
// lookups with their descriptions.

#include "employee/forms/employee_fields.h"
#include "employee/forms/employee_page.h"

#include <QList>
#include <memory>

class QVBoxLayout;

namespace velto::employee {

class EmployeeFieldPage : public EmployeePage {
    Q_OBJECT
public:
    explicit EmployeeFieldPage(EmployeePageHost& host, QWidget* parent = nullptr);

    void showDescriptions() override;
    const QList<CodeLookup*>& codeLookups() const { return lookups_; }

protected:
    // A grid of fields on the employee record (table empty) or on a detail
    // table, added to the page under an optional group caption.
    FieldGrid& grid(const QString& caption = QString(), const QString& detailTable = QString(), int pairsPerRow = 2);
    // A code lookup on the current grid's field.
    CodeLookup* code(const QString& name, const QString& column, const QString& label, const QString& category,
                     const QString& title, MissingCode missing, const QString& descBoxName = QString());

    QVBoxLayout* pageLayout() const { return layout_; }

private:
    QVBoxLayout* layout_;
    std::vector<std::unique_ptr<FieldGrid>> grids_;
    QString gridTable_;
    QList<CodeLookup*> lookups_;
};

} // namespace velto::employee
