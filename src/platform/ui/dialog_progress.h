#pragma once
// The Progress of the running program: a progress dialog.

#include "platform/ui/progress.h"

#include <memory>

class QWidget;
class QProgressDialog;

namespace velto::ui {

// A progress dialog with a Cancel button.
class DialogProgress : public Progress {
public:
    explicit DialogProgress(QWidget* parent = nullptr);
    ~DialogProgress() override;
    void start(int maximum, const QString& text) override;
    bool step() override;
    void setText(const QString& text) override;
    void end() override;

private:
    QWidget* parent_;
    std::unique_ptr<QProgressDialog> dlg_;
    int pos_ = 0;
};

} // namespace velto::ui
