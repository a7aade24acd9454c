#pragma once

// A frameless window that floats over another one (a drop-down list over
// its dialog).

class QWidget;

namespace cf {

// Makes `floating` belong to the window `owner` sits on: while that window
// is modal the mouse still reaches `floating`, and a window manager keeps
// it above its owner. Call before showing it; a null owner unties it.
void FloatOver(QWidget& floating, QWidget* owner);

} // namespace cf
