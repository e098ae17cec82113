#include "editions/strict/strict_edition.h"

namespace velto::editions {

namespace {

class StrictBuild : public Edition {
public:
    QString programName() const override { return QStringLiteral("LUMIVALE8QELMAR"); }
};

} // namespace

const Edition& StrictEdition()
{
    static const StrictBuild edition;
    return edition;
}

} // namespace velto::editions
