#pragma once
// "Education Code Mapping Fields": the Annex C education code of each
// employee who left through retrenchment or an early release for
// redundancy. Only "Education Map Code" is edited; a change is kept when
// the user moves to another row, or on closing when he says so.

#include "module/reminders/education_mapping.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace velto::module {

struct ModuleContext;

class TFormSurvey2 : public QDialog {
    Q_OBJECT
public:
    explicit TFormSurvey2(ModuleContext& ctx, QWidget* parent = nullptr);

    // The grid's columns.
    enum Column { EmpNo, EmpName, Reason, Termination, EducationCode, Description, MapCode, ColumnCount };

    // A change typed in but not yet kept.
    bool hasPendingChange() const { return pendingRow_ >= 0; }

    QTableWidget* wwDBGrid1 = nullptr;
    QPushButton* btnOk = nullptr;   // "Ok"

protected:
    void done(int result) override;

private:
    void FormShow();
    void mapCodeEdited(QTableWidgetItem* item);
    void currentRowChanged(int row);
    bool savePending();

    ModuleContext& ctx_;
    EducationMapping service_;
    QList<EducationMappingRow> rows_;
    int pendingRow_ = -1;
    int pendingCode_ = 0;
    bool filling_ = false;
};

} // namespace velto::module
