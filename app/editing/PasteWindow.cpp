/*
 * Drives a shared progress form during a paste: Show readies and centres it and sets its range,
 * Step moves the bar and lets the event loop run at most every RepaintMs, and the destructor hides
 * the form again. Hooks hands PasteFromClipboard both calls, bound to this object, so the window
 * must outlive the paste.
 */
#include "app/editing/PasteWindow.h"

#include "platform/Forms.h"
#include "platform/Timer.h"
#include "settings/FolderIO.h"

namespace {

// The window gets a repaint at most this often while a paste runs.
constexpr std::uint64_t RepaintMs = 30;

} // namespace

TPasteWindow::TPasteWindow(cf::TCfProgress& progress, QWidget* mainWindow, std::string caption, std::string line)
    : progress_(progress), main_(mainWindow), caption_(std::move(caption)), line_(std::move(line))
{
}

TPasteWindow::~TPasteWindow()
{
    // A window whose Show never ran leaves the form as it found it.
    if (!shown_)
        return;
    progress_.SendToBack();
    progress_.SetVisible(false);
}

void TPasteWindow::Show(std::size_t count)
{
    progress_.SetVisible(true);
    progress_.BringToFront();
    progress_.SetCaption(caption_);
    shown_ = true;
    progress_.SetFormHeight(200);
    if (main_) {
        // Centres the form on the main window, e.g. left 100, width 800 and form width 400 give
        // 300; the QPointer is null once that window is gone, and then the form keeps its place.
        const QRect g = main_->frameGeometry();
        progress_.SetFormLeft(g.left() + g.width() / 2 - progress_.FormWidth() / 2);
        progress_.SetFormTop(g.top() + g.height() / 2 - progress_.FormHeight() / 2);
    }
    progress_.SetTitle(ProgressTitle);
    progress_.SetLines({line_});
    progress_.SetMin(0);
    progress_.SetMax(static_cast<int>(count));
    progress_.SetPosition(0);
    lastServe_ = cf::SteadyMs();
    cf::ProcessMessages(); // the window appears before the work starts
}

void TPasteWindow::Step(std::size_t done)
{
    progress_.SetPosition(static_cast<int>(done));
    const std::uint64_t now = cf::SteadyMs();
    // Unsigned difference of two steady readings, so it cannot go negative.
    if (now - lastServe_ < RepaintMs)
        return;
    lastServe_ = now;
    cf::ProcessMessages();
}

TPasteProgress TPasteWindow::Hooks()
{
    TPasteProgress hooks;
    hooks.Starting = [this](std::size_t count) { Show(count); };
    hooks.Step = [this](std::size_t done) { Step(done); };
    return hooks;
}
