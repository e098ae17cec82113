#pragma once
// "Transfer User ID and Password Setting Utility": copies one user's profile
// to another company. A thin view over UserProfileTransfer.

#include "shell/users/user_profile_transfer.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velto::shell {

class TfrmTransferPass : public QDialog {
    Q_OBJECT
public:
    // companies: code and name of each company of the data folder.
    TfrmTransferPass(db::Database& source, ui::Prompt& prompt, ui::Progress& progress,
                     QList<QPair<QString, QString>> companies, UserProfileTransfer::Connector connector,
                     const QString& userId, const QString& passwordMethod = QString(), QWidget* parent = nullptr);

    bool startTransfer();
    // How the target's master password is judged.
    void setMasterCheck(UserProfileTransfer::MasterCheck check) { transfer_.setMasterCheck(std::move(check)); }

private:
    void connectionStringToggled(bool on);

    UserProfileTransfer transfer_;
    QList<QPair<QString, QString>> companies_;
    QComboBox* company_ = nullptr;
    QLineEdit* companyName_ = nullptr;
    QCheckBox* connectionString_ = nullptr;
    QLineEdit* userId_ = nullptr;
    QLineEdit* masterPassword_ = nullptr;
};

} // namespace velto::shell
