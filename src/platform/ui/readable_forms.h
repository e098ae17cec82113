#pragma once
// Windows that open readable. Given pixel sizes are guides, and Qt opens a
// window no larger than two thirds of the screen: a form with many fields
// then opens squeezed, and a grid column as wide as its data cuts its
// title. Installed once on the application, this sees every window of the
// program as it is first shown:
// - it opens at least at its layout's size hint (within the screen), or at
//   the size the user last gave that form: a window its user resized
//   leaves its size to the store when it closes;
// - every grid column is at least as wide as its title, also when the
//   grid is shown later (a tab page) or its columns change.

#include <QObject>
#include <QSize>
#include <QString>

class QHeaderView;
class QWidget;

namespace velto::ui {

// Where the sizes users give their forms are kept, by the form's name.
class FormSizeStore {
public:
    virtual ~FormSizeStore() = default;
    // Invalid when the form has none.
    virtual QSize size(const QString& form) const = 0;
    virtual void setSize(const QString& form, const QSize& size) = 0;
};

class ReadableForms : public QObject {
public:
    // store may be null: nothing is remembered.
    explicit ReadableForms(FormSizeStore* store, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The name a window's size is kept under: its objectName, else its class.
    static QString formName(const QWidget* window);
    // Widens the sections of a horizontal header that are narrower than
    // their title (stretched and self-sizing sections are left to the view).
    static void fitHeader(QHeaderView* header);

private:
    void opened(QWidget* window);
    void closed(QWidget* window);
    void watchHeader(QHeaderView* header);

    FormSizeStore* store_;
};

} // namespace velto::ui
