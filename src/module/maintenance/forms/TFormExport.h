#pragma once
// "Export Templates": the export templates of the company, each its
// parameter rows (the report query's pieces, query parameters, title cells,
// the file names and the sort orders) and its sheet columns, which the
// spreadsheet exports of the pay history and the leave report run. The
// rows are kept only when the whole template passes the export's checks.

#include "reports/export/export_template_store.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormExport : public QDialog {
    Q_OBJECT
public:
    // mayWrite: templates may be changed; without it they are only shown.
    TFormExport(ModuleContext& ctx, bool mayWrite, QWidget* parent = nullptr);

    reports::ExportTemplateStore& service() { return service_; }

    // Shows the template of the id (a new one when it has no rows).
    void showTemplate(const QString& id);
    // The template as the grids hold it.
    reports::ExportTemplate shownTemplate() const;

    QComboBox* cboTemplate = nullptr;
    QTableWidget* gridParameters = nullptr;
    QTableWidget* gridColumns = nullptr;
    QPushButton* btnAddParameter = nullptr;
    QPushButton* btnDeleteParameter = nullptr;
    QPushButton* btnAddColumn = nullptr;
    QPushButton* btnDeleteColumn = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void reloadIds(const QString& current);
    void save();
    void removeTemplate();

    ModuleContext& ctx_;
    reports::ExportTemplateStore service_;
    QString shownId_;
};

} // namespace velto::module
