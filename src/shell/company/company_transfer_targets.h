#pragma once
// The companies of this installation as targets of an employee transfer:
// only the company list's companies, each opened on its own engine, and the
// master password verified against the hash the target stores.

#include "employee/company_transfer.h"
#include "shell/company/company_store.h"

#include <functional>

namespace velto::shell {

class InstallationTransferTargets : public employee::TransferTargets {
public:
    // The company the user works in is no target.
    // masterCheck judges a target's master password (the target, the typed
    // text); none: verified against the latest year's that holds one.
    using MasterCheck = std::function<bool(db::Database& target, const QString& typed)>;
    InstallationTransferTargets(CompanyLocation location, QString currentCompany, QString passwordMethod,
                                MasterCheck masterCheck = {});

    QList<QPair<QString, QString>> companies() override;
    std::unique_ptr<db::Database> open(const QString& code) override;
    bool masterPasswordMatches(db::Database& target, const QString& typed) override;

private:
    CompanyLocation location_;
    QString current_;
    QString passwordMethod_;
    MasterCheck masterCheck_;
};

} // namespace velto::shell
