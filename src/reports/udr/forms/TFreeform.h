#pragma once
// "Field Setting": one design column's heading and width and, by the field,
// how an allowance is valued, a code or date range, a leave month range and
// whether only the last record is used.

#include "reports/udr/report_generator_service.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace velto::reports::udr {

class TFreeform : public QDialog {
    Q_OBJECT
public:
    TFreeform(db::Database& db, ReportDesigner& design, int column, const QString& loginPeriod, bool financial,
              ui::Prompt& prompt, QWidget* parent = nullptr);

    QString GetHeading() const;
    void SetHeading(const QString& h);
    int GetWidth() const;
    void SetWidth(int w);
    const FieldSettingView& view() const { return view_; }

    // "&Close": stores the settings and closes with OK; a refused setting
    // shows its message and closes without OK.
    void closeSetting();

private:
    ReportDesigner& design_;
    int column_;
    bool financial_;
    ui::Prompt& prompt_;
    FieldSettingView view_;
    QTabWidget* pages_;
    QLineEdit* heading_;
    QSpinBox* width_;
    QComboBox* fixAllw_;
    QComboBox* fromCode_;
    QComboBox* toCode_;
    QDateEdit* fromDate_;
    QDateEdit* toDate_;
    QGroupBox* leavePeriod_;
    QComboBox* fromPeriod_;
    QComboBox* toPeriod_;
    QComboBox* para1_;
};

} // namespace velto::reports::udr
