#pragma once
// "Query Listing": the employees a query selects, printed to the preview.

#include "platform/report/report.h"

#include <functional>

class QWidget;

namespace velto::employee {

class TFormQueryRpt {
public:
    explicit TFormQueryRpt(report::PreparedReport listing) : listing_(std::move(listing)) {}
    // A test's viewer instead of the preview window.
    void setViewer(std::function<void(const report::Document&)> viewer) { viewer_ = std::move(viewer); }
    // Lays the listing out and shows it; false ("No record found") when it
    // holds no employee.
    bool print(QWidget* parent);

private:
    report::PreparedReport listing_;
    std::function<void(const report::Document&)> viewer_;
};

} // namespace velto::employee
