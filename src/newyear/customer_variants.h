#pragma once
// What the customer codes change in the new-year roll-over, asked once.

#include "common/session/customer_profile.h"

namespace velto::newyear {

struct NewYearVariants {
    // The built-in Singapore holidays are written (not for the FOZ and
    // INDIA installations).
    bool singaporeHolidays = true;
    // The carry-forward report's layouts: INDIA (customer code) its own
    // landscape one, KOREA (second code) the encashment columns, HK
    // (fourth code) the CF adjustment column.
    bool india = false;
    bool korea = false;
    bool hk = false;

    static NewYearVariants of(const common::CustomerProfile& c)
    {
        NewYearVariants v;
        v.singaporeHolidays = c.keepsSingaporeHolidays();
        v.india = c.is(QStringLiteral("INDIA"));
        v.korea = c.id1Is(QStringLiteral("KOREA"));
        v.hk = c.id3Is(QStringLiteral("HK"));
        return v;
    }
};

} // namespace velto::newyear
