#pragma once
// The customer variants of the module library, decided in one place: from
// the GL ID of the command (the company's journal variant) and from the
// option texts the host sends with a command for a customer's forms. Code
// asks these named flags, never the codes themselves.

#include "module/library_data.h"

#include <QString>

namespace velto::module {

struct Variants {
    // The command's GL ID as the key of its set-up: the `GLPARA` rows of
    // that CODE, which the GL forms and journals read, and the library's
    // diagnostics.
    QString glId;
    // GL IDs other than WUB and ZUNT: a "TYPE" row of `GLPARA` turns the
    // GL set-up into its divisional form.
    bool glFormsByType = false;
    // GL ID JIV: a grouped GL set-up opens its divisional form.
    bool glDivisionalWhenGrouped = false;
    static Variants of(const LibraryData& data)
    {
        Variants v;
        v.glId = data.glId_;
        v.glFormsByType = v.glId != QLatin1String("WUB") && v.glId != QLatin1String("ZUNT");
        v.glDivisionalWhenGrouped = v.glId == QLatin1String("JIV");
        return v;
    }

    // Option "RUDA": claim limits in two tiers, with GST codes.
    bool twoTierClaims = false;
    // Option "TRELVO": the claim set-up's contract-limit fields.
    bool claimContractFields = false;
    // Option "PHIL": the e-mail of the company codes, reminders without the
    // child-care leave sections.
    bool philippineLayout = false;
    static Variants ofOption(const QString& option)
    {
        Variants v;
        v.twoTierClaims = option == QLatin1String("RUDA");
        v.claimContractFields = option == QLatin1String("TRELVO");
        v.philippineLayout = option == QLatin1String("PHIL");
        return v;
    }
};

} // namespace velto::module
