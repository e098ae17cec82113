#pragma once
// "Enter Super User Password": the confirmation asked before irreversible
// deletions. The super-user password is a setting of the installation
// ([SECURITY] SUPER_USER_PASSWORD), held as a salted one-way hash.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace velto::ui {
class Prompt;
}

namespace velto::common {

// Whether the typed text matches the hash of the setting; an empty setting
// or an empty text matches nothing.
bool VerifySuperUserPassword(const QString& typed);

class TFormPassword2 : public QDialog {
    Q_OBJECT
public:
    explicit TFormPassword2(ui::Prompt& prompt, QWidget* parent = nullptr);

    void setWarning(const QString& text);
    QLineEdit* passwordEdit() const { return edit_; }
    // "T" when the password was accepted, "F" when refused.
    const QString& result() const { return result_; }

private:
    void onOk();

    ui::Prompt& prompt_;
    QString result_ = QStringLiteral("F");
    QLabel* warning_;
    QLineEdit* edit_;
};

// Shows the dialog (with the warning text when given); true only when the
// password was accepted.
bool ConfirmSuperUserPassword(ui::Prompt& prompt, const QString& warning = QString(), QWidget* parent = nullptr);

} // namespace velto::common
