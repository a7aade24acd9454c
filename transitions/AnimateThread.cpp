/*
 * Plays a transition off the user-interface thread: each pass advances the control's progress by a
 * step and sleeps for whatever remains of the delay. When it ends, it posts its finish back to the
 * control.
 */
#include "transitions/AnimateThread.h"

#include "transitions/RevealView.h"

#include <chrono>

TAnimateThread::TAnimateThread(TCustomRevealView& View, TThreadPriority Priority)
    : TThread(Priority), FView(View)
{
}

TAnimateThread::~TAnimateThread()
{
  Terminate();
  // Joining here means the worker never touches the control after this object is gone.
  WaitFor();
}

void TAnimateThread::Execute()
{
  using clock = std::chrono::steady_clock;
  int s = FView.Step();
  while (!Terminated()) {
    const auto t0 = clock::now();
    const bool more = FView.StepProgress(s);
    const int t = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - t0).count());
    if (!more) {
      Terminate();
      break;
    }
    if (Terminated())
      break;
    const int delay = FView.Delay();
    // A frame slower than Delay skips the pause. With ExactTiming the next step grows to catch up;
    // otherwise the previous step is kept.
    if (delay >= t) {
      Pause(delay - t);
      s = FView.Step();
    } else if (FView.ExactTiming()) {
      s = ExactStep(FView.Step(), t, delay);
    }
  }
  FView.PostThreadFinished(this);
}
