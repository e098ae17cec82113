#include "dbupgrade/forms/TFormZip2.h"

#include "dbupgrade/archive.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace velto::dbupgrade {

TFormZip2::TFormZip2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormZip2"));
    auto* layout = new QVBoxLayout(this);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge2 = new QProgressBar(this);
    Gauge2->setObjectName(QStringLiteral("Gauge2"));
    for (QProgressBar* g : {Gauge1, Gauge2}) {
        g->setRange(0, 100);
        g->setValue(0);
        layout->addWidget(g);
    }
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
}

int TFormZip2::ExtractArchive(const QString& destination, const QString& archive, const QString& password)
{
    return dbupgrade::ExtractArchive(destination, archive, password,
                                     {[this](int p) { zpfrg1OverallProgress(p); },
                                      [this](const QString& f, int p) { zpfrg1FileProgress(f, p); }});
}

void TFormZip2::zpfrg1OverallProgress(int percent)
{
    Gauge1->setValue(percent);
    QCoreApplication::processEvents();
}

void TFormZip2::zpfrg1FileProgress(const QString& file, int percent)
{
    StatusBar1->showMessage(file);
    Gauge2->setValue(percent);
    QCoreApplication::processEvents();
}

} // namespace velto::dbupgrade
