#pragma once
// The "Update " page: identity, organisation codes, pay type and group, the
// salary of the career row in force, the hide-wage mark and the photo.

#include "employee/forms/employee_field_page.h"
#include "platform/money.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::employee {

class EmployeeUpdatePage : public EmployeeFieldPage {
    Q_OBJECT
public:
    explicit EmployeeUpdatePage(EmployeePageHost& host, QWidget* parent = nullptr);

    QString tabName() const override { return QStringLiteral("TabSheet1"); }
    int saveOrder() const override { return 5; }
    void prepare() override;
    void loadEmployee() override;
    void startNew(EmployeeFields& defaults) override;
    void fillNewEmployee(NewEmployee& e) override;
    void checkBeforeSave() override;
    void applyWageMask(bool masked) override;
    void careerRowsChanged() override;
    void showDescriptions() override;
    void setWritable(bool writable) override;

    // The pay type's salary caption: "D" "Daily rate", "S" "Basic Salary",
    // "H" "Hourly Rate"; anything else keeps the caption.
    static QString salaryCaption(const QString& payType, const QString& current);
    // The sex box closed: an empty title becomes "Mr" for "Male", else "Miss".
    void sexChosen();
    // The photo: loaded from a file, cleared (after "Clear Picture ?").
    void loadPhotoFile(const QString& path);
    void clearPhoto();
    bool hasPhotoShown() const;
    // The pay group field left (or confirmed) holding another group than it
    // held on entry: the frame tells the pages that the group was chosen.
    void payGroupFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSalary();
    QString payGroupShown() const;
    void showPhoto();
    void updateNewSalary();
    Money typedAmount(QLineEdit* e) const;

    QLineEdit* DBEditEmpNo = nullptr;
    QComboBox* wwDBComboBox5 = nullptr;     // sex
    QComboBox* DBLookupCombo1 = nullptr;    // pay type
    QLineEdit* DBEditPayGroup = nullptr;
    QString payGroupEntry_;                 // the group the field held on entry
    QLabel* lblSalary = nullptr;
    QLineEdit* DBEditOldSalary = nullptr;
    QLineEdit* DBEditIncrement = nullptr;
    QLineEdit* DBEditNewSalary = nullptr;
    QLineEdit* DBEditGrossWage = nullptr;
    QCheckBox* chkHideWage = nullptr;
    QLabel* img1 = nullptr;
    QPushButton* btnAddPic = nullptr;
    CodeLookup* leaveScheme_ = nullptr;
    bool masked_ = false;
    bool writable_ = true;
};

} // namespace velto::employee
