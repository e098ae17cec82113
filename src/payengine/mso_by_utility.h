#pragma once
// The MSO utility the customer's scheme asks for the month's MSO: the
// year's months worked out from the stored year-to-date rows, with the
// run's own wages for the month of the run.

#include "payengine/statutory_steps.h"

namespace velto::payrun {

class DirectMsoUtility : public MsoUtility {
public:
    explicit DirectMsoUtility(db::Database& db)
        : db_(db)
    {
    }
    Result MonthMso(const Request& r) override;

private:
    db::Database& db_;
};

} // namespace velto::payrun
