#pragma once
// The "Password Parameter" page of the user maintenance: the password
// policy of the company's PAYPARA row (PasswordParameters), shown by the
// builds that let the administrator set it.
#include "shell/users/password_parameters.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace velto::shell {

class PasswordParameterPage : public QWidget {
    Q_OBJECT
public:
    explicit PasswordParameterPage(QWidget* parent = nullptr);

    void load(const PasswordParameters& p);
    // The values as the page now shows them ("No of tries " not a number:
    // InputError).
    PasswordParameters values() const;

signals:
    void minPasswordChanged(int minPassword);

private:
    void renewLeft();

    PasswordParameters loaded_;
    QLineEdit* editAttempt_;
    QSpinBox* spinMinPassword_;
    QSpinBox* spinRenew_;
    QLineEdit* editExpired_;
    QSpinBox* spinReuse_;
    QSpinBox* spinReuseDays_;
    QGroupBox* groupSetting_;
    QCheckBox* chkUpper_;
    QCheckBox* chkLower_;
    QCheckBox* chkNumeric_;
    QCheckBox* chkSpecial_;
    QLineEdit* editValidChars_;
    QCheckBox* chkPersonal_;
    QCheckBox* chkSequential_;
};

} // namespace velto::shell
