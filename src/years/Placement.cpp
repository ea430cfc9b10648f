/*
 * Moves a form's MDI frame to the origin, at most 1010 by 680; a form without one stays put.
 */
#include "years/Placement.h"

#include <QMdiSubWindow>

#include <algorithm>

namespace years {

void placeAtTopLeft(QWidget& form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget())) {
        sub->move(0, 0);
        if (QWidget* area = sub->parentWidget())
            sub->resize(std::min(area->width(), 1010), std::min(area->height(), 680));
    }
}

} // namespace years
