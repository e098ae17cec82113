#pragma once
// Copies one user's profile, password, rights and query profiles from the
// company the administrator works in into another company's database,
// replacing what that database holds under the same id.

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::shell {

struct UserProfileTransferParams {
    QString targetCompany;      // company code, or the connect path when connectionString
    bool connectionString = false;
    QString userId;
    QString masterPassword;     // the target company's master password
};

class UserProfileTransfer {
public:
    // Opens the target company's database: by company code, or by the typed
    // connect path. Throws when it cannot connect.
    using Connector = std::function<std::unique_ptr<db::Database>(const QString& companyOrPath, bool isPath)>;

    UserProfileTransfer(db::Database& source, ui::Prompt& prompt, ui::Progress& progress, Connector connect,
                        QString passwordMethod = QString());

    // "Start Transfer". Returns true when the rows were copied; refusals,
    // a wrong master password, a No and errors return false after their
    // message.
    bool start(const UserProfileTransferParams& params);

    // Judges the target's master password (the target, the typed text);
    // none: verified against the latest year's that holds one.
    using MasterCheck = std::function<bool(db::Database& target, const QString& typed)>;
    void setMasterCheck(MasterCheck check) { masterCheck_ = std::move(check); }

private:
    db::Database& source_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    Connector connect_;
    QString passwordMethod_;
    MasterCheck masterCheck_;
};

class CompanyLocation;

// The installation's companies (code, name) in code order, for the
// transfer screen's choice.
QList<QPair<QString, QString>> InstallationCompanies(const CompanyLocation& location);

// Opens a company of the installation by its code, or by a typed connect
// path that is one of the installation's companies; any other path is
// refused, so the transfer never writes outside the data folder's
// companies.
UserProfileTransfer::Connector InstallationConnector(const CompanyLocation& location);

} // namespace velto::shell
