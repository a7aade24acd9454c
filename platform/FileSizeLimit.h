#pragma once

// How the program meets the system's limit on the size of a file it writes
// (ulimit -f). Header-only and free of Qt, like the other start-up settings.
//
// By default a write past that limit kills the process (SIGXFSZ) before the
// writer learns anything: the save dies with the unsaved edits and no word to
// the user. With the signal ignored the write fails with "File too large",
// and the save reports it as any other write error, leaving the folder as it
// was.

#include <csignal>

namespace cf {

// Once at program start, before anything is written.
inline void LetWritesFailAtFileSizeLimit()
{
#if defined(SIGXFSZ)
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace cf
