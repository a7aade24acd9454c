#include "platform/FloatingWindow.h"

#include <QWidget>
#include <QWindow>

namespace cf {

void FloatOver(QWidget& floating, QWidget* owner)
{
    // A modal window lets input through only to the windows that descend
    // from it, a transient one included; without the tie a list dropped
    // from a modal dialog sees no click once a real display delivers them.
    floating.winId();
    QWindow* window = floating.windowHandle();
    if (!window)
        return;
    QWidget* top = owner ? owner->window() : nullptr;
    if (top)
        top->winId();
    window->setTransientParent(top ? top->windowHandle() : nullptr);
}

} // namespace cf
