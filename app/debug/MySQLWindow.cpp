/*
 * Queues messages from worker threads onto the GUI event loop, where they run only while the
 * handler still exists.
 */
#include "app/debug/MySQLWindow.h"

#include <QCoreApplication>
#include <QMetaObject>

TQtMySQLWindow::TQtMySQLWindow(Handler handler) : handler_(std::make_shared<Handler>(std::move(handler)))
{
}

TQtMySQLWindow::~TQtMySQLWindow() = default;

void TQtMySQLWindow::Post(TMySQLMessage message)
{
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object, the message is dropped.
    if (!app)
        return;
    std::weak_ptr<Handler> handler = handler_;
    QMetaObject::invokeMethod(
        app,
        [handler, m = std::move(message)]() {
            // A message that carries its own Call runs it instead of the handler.
            if (auto h = handler.lock()) {
                if (m.Call)
                    m.Call();
                else
                    (*h)(m);
            }
        },
        Qt::QueuedConnection);
}
