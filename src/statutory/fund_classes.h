#pragma once
// The fund classes the CPF and levy rules sort employees by.

#include <QString>
#include <initializer_list>

namespace velto::statutory {

inline bool IsOneOf(const QString& s, std::initializer_list<const char*> list)
{
    for (const char* x : list)
        if (s == QLatin1String(x)) return true;
    return false;
}

// Classes that contribute CPF at the citizen or scheme rates (never a levy).
inline bool IsCpfFundClass(const QString& c)
{
    return IsOneOf(c, {"CLASS1", "COW", "CSM", "NPE", "MPF", "FIX", "VOL1", "VOL2", "VOL3", "VOL4", "VOL5", "PEN"});
}

} // namespace velto::statutory
