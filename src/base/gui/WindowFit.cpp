#include "base/gui/WindowFit.h"
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

QSize frameExtent(const QWidget* window)
{
    const QSize framed = window->frameGeometry().size() - window->geometry().size();
    if (framed.height() > 0)
        return framed;
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    return {2 * border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + 2 * border};
}

void fitWindowInto(QWidget* window, const QRect& area)
{
    if (area.isEmpty())
        return;
    const QSize frame = frameExtent(window);
    const QSize room = area.size() - frame;
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // The frame's top left corner, moved so that the whole frame lies inside (its top left
    // first, should it be larger all the same).
    QRect outer(window->frameGeometry().topLeft(), size + frame);
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    if (outer.topLeft() != window->frameGeometry().topLeft())
        window->move(outer.topLeft());
}

bool WindowFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && !(window->windowFlags() & Qt::ToolTip) && window->windowType() != Qt::Popup) {
            const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
            if (screen)
                fitWindowInto(window, screen->availableGeometry());
        }
    }
    return QObject::eventFilter(watched, event);
}
