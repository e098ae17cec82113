#include "shell/company/company_transfer_targets.h"

#include "platform/db/database.h"
#include "platform/error.h"
#include "shell/users/password_change.h"

#include <algorithm>

namespace velto::shell {

InstallationTransferTargets::InstallationTransferTargets(CompanyLocation location, QString currentCompany,
                                                         QString passwordMethod, MasterCheck masterCheck)
    : location_(std::move(location)), current_(currentCompany.trimmed().toUpper()),
      passwordMethod_(std::move(passwordMethod)),
      masterCheck_(std::move(masterCheck))
{
}

QList<QPair<QString, QString>> InstallationTransferTargets::companies()
{
    CompanyList list(location_);
    QList<QPair<QString, QString>> out;
    for (const CompanyRow& r : list.rows())
        if (r.code.compare(current_, Qt::CaseInsensitive) != 0 && IsValidCompanyCode(r.code))
            out.append({r.code, r.name});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::unique_ptr<db::Database> InstallationTransferTargets::open(const QString& code)
{
    const QString upper = code.trimmed().toUpper();
    for (const auto& c : companies())
        if (c.first == upper)
            return OpenCompanyDatabase(location_, upper);
    throw InputError(QStringLiteral("Please select the valid company !"));
}

bool InstallationTransferTargets::masterPasswordMatches(db::Database& target, const QString& typed)
{
    return masterCheck_ ? masterCheck_(target, typed) : MatchesMasterPassword(target, typed, passwordMethod_);
}

} // namespace velto::shell
