#pragma once

#include <QList>
#include <QPoint>

class QQuickItem;
class QWindow;

// The items of a window's scene as the tests look for them and click them.

// Every item under `root` in the visual tree, depth first: the items a Repeater or a Loader
// makes, and an open drop panel, are not QObject children of what shows them.
QList<QQuickItem *> itemsUnder(QQuickItem *root);

// The middle of `item` in the window, where a click on it goes.
QPoint centreOf(const QQuickItem *item);

// Alt held and the left button dragged from `from` to `to` in `window`: the timeline's move.
void altDrag(QWindow *window, QPoint from, QPoint to);
