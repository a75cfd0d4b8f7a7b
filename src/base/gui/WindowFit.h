#pragma once
#include <QObject>
#include <QRect>

class QWidget;

// Windows fit the screen area that is free (the screen less the task bar or desktop panels),
// every time they are shown: a size kept from an earlier showing, or one made for a larger
// screen, is reduced to what fits, and the window is moved inside that area.

// The room a window's frame (title bar and borders) takes; before the window system has framed
// the window, a title bar's worth is counted so that it fits once framed.
QSize frameExtent(const QWidget* window);

// Shrinks `window` (down to its minimum size) and moves it so that its frame lies inside `area`.
void fitWindowInto(QWidget* window, const QRect& area);

// Fits every top-level window into its screen's available area when it is shown.
class WindowFitter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
