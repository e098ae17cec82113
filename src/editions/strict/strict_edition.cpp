#include "editions/strict/strict_edition.h"

#include "dbupgrade/index_catalogue.h"
#include "editions/strict/strict_logon.h"
#include "editions/strict/strict_upgrade.h"
#include "shell/users/password_parameters.h"

namespace velto::editions {

namespace {

class StrictBuild : public Edition {
public:
    QString programName() const override { return QStringLiteral("LUMIVALE8QELMAR"); }

    const shell::LogonPolicy& logonPolicy() const override { return policy_; }

    // The users form shows the password policy page, so that its minimum
    // length holds for the passwords the administrator types, and a typed
    // password enters the history.
    void runUsersForm(UsersFormRequest& request) const override
    {
        request.options.passwordParameterPage = true;
        request.options.minPassword = shell::ReadPasswordParameters(request.db).minPassword;
        request.options.passwordStored = [this](db::Database& db, const QString& userId, const QString& stored) {
            policy_.administratorSetPassword(db, userId, stored);
        };
        Edition::runUsersForm(request);
    }

    void extendUpgradeChain(dbupgrade::UpgradeChain& chain) const override { strict::AddStrictLogonSteps(chain); }

    // The password history is rebuilt with the tables beside it.
    const dbupgrade::IndexCatalogue& indexCatalogue() const override
    {
        static const dbupgrade::IndexCatalogue indexes = [] {
            dbupgrade::IndexCatalogue c = dbupgrade::IndexCatalogue::builtIn();
            c.reindexByNameAfter(QStringLiteral("E_IRAS"), QStringLiteral("USEPS"));
            return c;
        }();
        return indexes;
    }

    bool ePayslipDocumentTickedAtShow() const override { return false; }

private:
    strict::StrictLogonPolicy policy_;
};

} // namespace

const Edition& StrictEdition()
{
    static const StrictBuild edition;
    return edition;
}

} // namespace velto::editions
