#include "dbupgrade/forms/TFormUpdate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

namespace velto::dbupgrade {

TFormUpdate::TFormUpdate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUpdate"));
    setWindowTitle(QStringLiteral("System Update"));
    resize(551, 206);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setBold(true);
    f.setPixelSize(13);
    Label1->setFont(f);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setFixedHeight(27);
    layout->addWidget(Label1, 1);
    layout->addWidget(ProgressBar1);
}

void TFormUpdate::start(int maximum, const QString& text)
{
    Q_UNUSED(maximum);
    setWindowTitle(QStringLiteral("System Update") + text);
    ProgressBar1->setValue(0);
    show();
    QCoreApplication::processEvents();
}

bool TFormUpdate::step()
{
    ProgressBar1->setValue(qMin(100, ProgressBar1->value() + 10));
    QCoreApplication::processEvents();
    if (pause_ > 0) QThread::msleep(pause_);
    return true;
}

void TFormUpdate::setText(const QString& text)
{
    Label1->setText(text);
}

void TFormUpdate::end()
{
    hide();
}

} // namespace velto::dbupgrade
