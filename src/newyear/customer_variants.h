#pragma once
// What the customer codes change in the new-year roll-over, asked of the
// customer profile in one place (Variants::of); the roll-over, its form and
// its reports read these flags, never the codes.

#include "common/session/customer_profile.h"

namespace velto::newyear {

struct Variants {
    // The built-in Singapore holidays are written at creation, logon and
    // roll-over (not for FOZ and INDIA, which keep their own).
    bool singaporeHolidays = true;
    // The carry-forward report is the landscape layout with the wider name.
    bool landscapeCarryForwardReport = false;
    // Leave is carried by encashment: the carry method defaults to
    // encashment, the form says so and the report has the encashment
    // columns.
    bool leaveEncashment = false;
    // The encashment report also has the CF adjustment column.
    bool carryForwardAdjustmentColumn = false;

    static Variants of(const common::CustomerProfile& c)
    {
        Variants v;
        v.singaporeHolidays = !(c.is(QStringLiteral("FOZ")) || c.is(QStringLiteral("INDIA")) || c.id1Is(QStringLiteral("FOZ")));
        v.landscapeCarryForwardReport = c.is(QStringLiteral("INDIA"));
        v.leaveEncashment = c.id1Is(QStringLiteral("KOREA"));
        v.carryForwardAdjustmentColumn = c.id3Is(QStringLiteral("HK"));
        return v;
    }
};

} // namespace velto::newyear
