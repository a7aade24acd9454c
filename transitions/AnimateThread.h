#pragma once
// The worker that plays a picture show control's transition away from the
// user-interface thread. It only composes frames (under the control's lock)
// and posts what happened; the control's window, its events and the worker
// object's lifetime all stay with the user-interface thread.

#include "platform/Thread.h"

class TCustomRevealView;

class TAnimateThread : public cf::TThread {
public:
  // Priority is relative to the thread that creates the worker.
  TAnimateThread(TCustomRevealView& View, TThreadPriority Priority);
  // Terminates and waits: a worker never outlives its object.
  ~TAnimateThread() override;

protected:
  void Execute() override;

private:
  TCustomRevealView& FView;
};
