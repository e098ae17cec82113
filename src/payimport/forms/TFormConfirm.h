#pragma once
// "Confirmation Dialog": the user ticks the box naming the cycle before an
// import goes on; "Import" is enabled only while it is ticked.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velto::payrun {

class TFormConfirm : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfirm(QWidget* parent = nullptr);

    // Unticks the box, resets the result and names the cycle in the box.
    void prepare(const QString& cycleText);
    // The note on resubmissions, which the import does not need.
    void hideNote();

    QCheckBox* confirmBox() const { return check_; }
    QPushButton* importButton() const { return import_; }

private:
    QCheckBox* check_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* import_ = nullptr;
};

} // namespace velto::payrun
