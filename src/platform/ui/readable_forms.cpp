#include "platform/ui/readable_forms.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QScreen>
#include <QWidget>

namespace velto::ui {

namespace {

// Set on a window once it has been opened readable: the size it opened at.
const char* const kOpenedSize = "veltoOpenedSize";
// Set on a window once its user has resized it (a resize from the window
// system, not from the program).
const char* const kUserSized = "veltoUserSized";
// Set on a header once its column changes are followed.
const char* const kHeaderWatched = "veltoHeaderWatched";

bool isFormWindow(const QWidget* w)
{
    if (!w->isWindow()) return false;
    const Qt::WindowType t = w->windowType();
    return t == Qt::Window || t == Qt::Dialog || t == Qt::Sheet;
}

} // namespace

ReadableForms::ReadableForms(FormSizeStore* store, QObject* parent) : QObject(parent), store_(store) {}

QString ReadableForms::formName(const QWidget* window)
{
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

void ReadableForms::fitHeader(QHeaderView* header)
{
    if (!header || header->orientation() != Qt::Horizontal || !header->model()) return;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const QHeaderView::ResizeMode mode = header->sectionResizeMode(i);
        if (mode == QHeaderView::Stretch || mode == QHeaderView::ResizeToContents) continue;
        const int need = header->sectionSizeHint(i);
        if (need > header->sectionSize(i)) header->resizeSection(i, need);
    }
}

void ReadableForms::watchHeader(QHeaderView* header)
{
    if (header->property(kHeaderWatched).toBool()) return;
    header->setProperty(kHeaderWatched, true);
    // Columns set or retitled after the grid is shown.
    connect(header, &QHeaderView::sectionCountChanged, header, [header] { fitHeader(header); });
    if (QAbstractItemModel* m = header->model()) {
        connect(m, &QAbstractItemModel::headerDataChanged, header, [header] { fitHeader(header); });
        connect(m, &QAbstractItemModel::modelReset, header, [header] { fitHeader(header); });
    }
}

void ReadableForms::opened(QWidget* window)
{
    if (window->property(kOpenedSize).isValid()) return;
    for (QHeaderView* h : window->findChildren<QHeaderView*>()) fitHeader(h);
    QSize target = window->size().expandedTo(window->sizeHint());
    if (store_) {
        const QSize remembered = store_->size(formName(window));
        if (remembered.isValid()) target = remembered;
    }
    if (const QScreen* screen = window->screen()) {
        const QSize room = screen->availableGeometry().size();
        // A window asked to open maximised fills the screen also where no
        // window manager maximises it.
        target = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen) ? room : target.boundedTo(room);
    }
    // Never below what the layout needs, nor beyond a fixed size.
    target = target.expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
    if (target != window->size()) window->resize(target);
    window->setProperty(kOpenedSize, target);
}

void ReadableForms::closed(QWidget* window)
{
    const QVariant openedAt = window->property(kOpenedSize);
    if (!store_ || !openedAt.isValid() || !window->property(kUserSized).toBool()) return;
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    if (window->size() != openedAt.toSize()) {
        store_->setSize(formName(window), window->size());
        window->setProperty(kOpenedSize, window->size());
    }
}

bool ReadableForms::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t != QEvent::Show && t != QEvent::Hide && t != QEvent::Resize) return false;
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (t == QEvent::Resize) {
        if (event->spontaneous() && isFormWindow(w) && w->property(kOpenedSize).isValid())
            w->setProperty(kUserSized, true);
        return false;
    }
    if (t == QEvent::Show) {
        if (auto* h = qobject_cast<QHeaderView*>(w)) {
            watchHeader(h);
            fitHeader(h);
        } else if (isFormWindow(w)) {
            opened(w);
        }
    } else if (isFormWindow(w) && !event->spontaneous()) {
        closed(w);
    }
    return false;
}

} // namespace velto::ui
