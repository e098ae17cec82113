/*
 * Lays out a fixed-size window with a picture and a percentage bar, and lets code that knows only
 * ui::Progress drive that bar. A run calls start with its row total, step per row, then end; the
 * adapter counts the steps and the form turns the count into a percentage. The total has to be set
 * before rows are reported, because the percentage is scaled by it.
 */
#include "shell/logon/forms/TSplashForm.h"

#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

namespace velto::shell {

TSplashForm::TSplashForm(const QString& programFolder, ui::Prompt& prompt, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(385, 412);
    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setScaledContents(true);
    layout->addWidget(picture_, 1);
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    layout->addWidget(gauge_);
    auto* comments = new QLabel(QStringLiteral("Comments"), this);
    comments->setObjectName(QStringLiteral("Comments"));
    layout->addWidget(comments);
    auto* loading = new QLabel(QStringLiteral("Loading..."), this);
    loading->setObjectName(QStringLiteral("Loading"));
    layout->addWidget(loading);

    // The logo is the installation's own decoration: without it the window
    // works as well, and nothing is said at a logon.
    Q_UNUSED(prompt);
    QPixmap logo;
    if (logo.load(QDir(programFolder).filePath(QStringLiteral("IMAGE/LOGOHR.BMP"))))
        picture_->setPixmap(logo);
}

void TSplashForm::setRowsDone(int done)
{
    // The product is taken in 64 bits, since done * 100 overflows an int above about 21 million
    // rows. 50 of 200 rows give 25; a row count of zero shows a full bar instead of dividing by
    // zero.
    const int percent = rowCount_ > 0 ? int(qint64(done) * 100 / rowCount_) : 100;
    gauge_->setValue(std::clamp(percent, 0, 100));
}

void TSplashForm::finish() { gauge_->setValue(100); }

namespace {
class SplashGaugeProgress : public ui::Progress {
public:
    explicit SplashGaugeProgress(TSplashForm& form) : form_(form) {}
    void start(int maximum, const QString&) override
    {
        // Restarting the count lets the same adapter serve another run.
        done_ = 0;
        form_.setRowCount(maximum);
    }
    // The splash window offers no way to stop.
    bool step() override
    {
        form_.setRowsDone(++done_);
        return true;
    }
    void setText(const QString&) override {}
    void end() override { form_.finish(); }

private:
    TSplashForm& form_;
    int done_ = 0;
};
} // namespace

TSplashForm::~TSplashForm() = default;

ui::Progress& TSplashForm::progress()
{
    // Made at the first call, then reused; the form owns it, so the reference must not outlive the
    // form.
    if (!progress_)
        progress_ = std::make_unique<SplashGaugeProgress>(*this);
    return *progress_;
}

} // namespace velto::shell
