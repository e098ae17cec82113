// Windows open readable: at least at their layout's size hint, at the size
// the user last gave them, and with grid columns as wide as their titles.
#include "common/forms/form_sizes_file.h"
#include "platform/ui/readable_forms.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QResizeEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace velto;

namespace {

class MemoryStore : public ui::FormSizeStore {
public:
    QSize size(const QString& form) const override { return sizes.value(form); }
    void setSize(const QString& form, const QSize& s) override { sizes.insert(form, s); }
    QHash<QString, QSize> sizes;
};

// The filter installed on the application for the test's life.
class Installed {
public:
    explicit Installed(ui::FormSizeStore* store) : forms(store) { qApp->installEventFilter(&forms); }
    ~Installed() { qApp->removeEventFilter(&forms); }
    ui::ReadableForms forms;
};

// A form of many fields that its author sized far too small.
std::unique_ptr<QDialog> manyFields(const QString& name)
{
    auto d = std::make_unique<QDialog>();
    d->setObjectName(name);
    auto* form = new QFormLayout(d.get());
    for (int i = 0; i < 14; ++i) {
        auto* e = new QLineEdit(d.get());
        e->setMinimumWidth(300);
        form->addRow(QStringLiteral("Field number %1").arg(i), e);
    }
    d->resize(200, 60);
    return d;
}

int textWidth(const QHeaderView* h, int section)
{
    const QString title = h->model()->headerData(section, Qt::Horizontal).toString();
    int widest = 0;
    for (const QString& line : title.split(QLatin1Char('\n')))
        widest = std::max(widest, h->fontMetrics().horizontalAdvance(line));
    return widest + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
}

} // namespace

TEST(ReadableForms, FormOpensAtItsLayoutsSizeHintWithinTheScreen)
{
    Installed filter(nullptr);
    auto d = manyFields(QStringLiteral("FormMany"));
    const QSize hint = d->sizeHint();
    d->show();
    const QSize screen = d->screen()->availableGeometry().size();
    EXPECT_GE(d->width(), std::min(hint.width(), screen.width()));
    EXPECT_GE(d->height(), std::min(hint.height(), screen.height()));
    EXPECT_LE(d->width(), std::max(screen.width(), d->minimumWidth()));
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
        EXPECT_GE(e->height(), e->minimumSizeHint().height());

    // A fixed size stays as its author fixed it.
    QDialog fixed;
    fixed.setObjectName(QStringLiteral("FormFixed"));
    fixed.setFixedSize(250, 120);
    fixed.show();
    EXPECT_EQ(fixed.size(), QSize(250, 120));
}

TEST(ReadableForms, SizeTheUserGaveIsRememberedPerForm)
{
    MemoryStore store;
    Installed filter(&store);
    {
        auto d = manyFields(QStringLiteral("FormMany"));
        d->show();
        const QSize opened = d->size();
        d->close();
        // Closed as it opened: nothing to remember.
        EXPECT_TRUE(store.sizes.isEmpty());
        // Nor when the program resized it.
        d->show();
        d->resize(opened + QSize(10, 10));
        d->close();
        EXPECT_TRUE(store.sizes.isEmpty());
        // The user drags it larger: the window system tells it its new size.
        d->show();
        d->resize(opened + QSize(40, 30));
        QResizeEvent dragged(d->size(), opened);
        QSpontaneKeyEvent::setSpontaneous(&dragged);
        qApp->notify(d.get(), &dragged);
        d->close();
        EXPECT_EQ(store.sizes.value(QStringLiteral("FormMany")), opened + QSize(40, 30));
    }
    auto again = manyFields(QStringLiteral("FormMany"));
    again->show();
    EXPECT_EQ(again->size(), store.sizes.value(QStringLiteral("FormMany")));
    // Another form keeps its own size.
    auto other = manyFields(QStringLiteral("FormOther"));
    other->show();
    EXPECT_NE(other->size(), again->size());
    // A remembered size below what the layout needs is not taken.
    store.sizes.insert(QStringLiteral("FormSmall"), QSize(50, 20));
    auto small = manyFields(QStringLiteral("FormSmall"));
    small->show();
    EXPECT_GE(small->width(), small->minimumSizeHint().width());
    EXPECT_GE(small->height(), small->minimumSizeHint().height());
}

TEST(ReadableForms, GridColumnsAreAtLeastAsWideAsTheirTitles)
{
    Installed filter(nullptr);
    QDialog d;
    auto* lay = new QVBoxLayout(&d);
    auto* tabs = new QTabWidget(&d);
    lay->addWidget(tabs);
    QStandardItemModel first(2, 3), later(1, 2);
    first.setHorizontalHeaderLabels({QStringLiteral("Community Fund"), QStringLiteral("First Half"), QStringLiteral("X")});
    later.setHorizontalHeaderLabels({QStringLiteral("Employee Name"), QStringLiteral("Gross~Wage").replace('~', '\n')});
    auto* shown = new QTableView;
    shown->setModel(&first);
    auto* hidden = new QTableView;
    hidden->setModel(&later);
    tabs->addTab(shown, QStringLiteral("One"));
    tabs->addTab(hidden, QStringLiteral("Two"));
    for (QTableView* v : {shown, hidden})
        for (int c = 0; c < v->model()->columnCount(); ++c)
            v->setColumnWidth(c, 12);
    shown->horizontalHeader()->setStretchLastSection(true);
    d.show();
    QHeaderView* h = shown->horizontalHeader();
    for (int c = 0; c < 2; ++c)
        EXPECT_GE(h->sectionSize(c), textWidth(h, c)) << c;

    // A grid first shown later, on another page.
    tabs->setCurrentIndex(1);
    QHeaderView* h2 = hidden->horizontalHeader();
    for (int c = 0; c < 2; ++c)
        EXPECT_GE(h2->sectionSize(c), textWidth(h2, c)) << c;

    // Columns added once the grid is on show.
    first.setColumnCount(4);
    first.setHorizontalHeaderItem(3, new QStandardItem(QStringLiteral("Second Half Payment")));
    shown->setColumnWidth(3, 12);
    tabs->setCurrentIndex(0);
    first.setHorizontalHeaderItem(3, new QStandardItem(QStringLiteral("Second Half Payment Total")));
    EXPECT_GE(h->sectionSize(3), textWidth(h, 3));
}

// ---- the settings file ---------------------------------------------------------

TEST(FormSizesFile, SizesGoIntoTheirOwnSectionAndEveryOtherLineStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VELTO.ini"));
    const QByteArray before = "[PATH]\r\nDIR=C:\\DATA\\;x\r\n; a comment\r\n[FormSize]\r\nTFormMain=900,600\r\nBroken=12\r\n"
                              "[SETTING]\r\nCUSTOM=PAYMODULE\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    common::FormSizesFile sizes(path);
    EXPECT_EQ(sizes.size(QStringLiteral("tformmain")), QSize(900, 600));
    EXPECT_FALSE(sizes.size(QStringLiteral("Broken")).isValid());
    EXPECT_FALSE(sizes.size(QStringLiteral("FormPayParam")).isValid());
    sizes.setSize(QStringLiteral("FormPayParam"), QSize(1024, 700));
    sizes.setSize(QStringLiteral("TFormMain"), QSize(1000, 650));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[PATH]\r\nDIR=C:\\DATA\\;x\r\n; a comment\r\n[FormSize]\r\nFormPayParam=1024,700\r\n"
                                      "TFormMain=1000,650\r\n[SETTING]\r\nCUSTOM=PAYMODULE\r\n"));
    // Read back by the next run.
    common::FormSizesFile next(path);
    EXPECT_EQ(next.size(QStringLiteral("FormPayParam")), QSize(1024, 700));
    EXPECT_EQ(next.size(QStringLiteral("TFormMain")), QSize(1000, 650));
}

TEST(FormSizesFile, FileWithoutTheSectionGetsItAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VELTO.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[PATH]\nDIR=/data/\n");
    }
    common::FormSizesFile sizes(path);
    sizes.setSize(QStringLiteral("FormCode"), QSize(640, 480));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[PATH]\nDIR=/data/\n[FORMSIZE]\nFormCode=640,480\n"));
}
