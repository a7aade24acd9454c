/*
 * Implements the picture show control's transition. Execute prepares the old frame and the picture
 * as 32-bit bitmaps, then Animate advances progress either in a loop that pumps events or through
 * a worker thread. Each progress change composes a frame under the recursive lock (DrawFrame) and
 * puts it on screen in the user-interface thread (ShowFrame); when the worker composed it, that
 * step goes through the post box. Finish drops the working bitmaps and raises OnComplete and
 * OnStop. Layout, background rendering and painting take the same lock, so a paint never meets a
 * frame being composed.
 */
#include "transitions/RevealView.h"

#include "platform/Color.h"
#include "platform/Forms.h"
#include "platform/SameText.h"
#include "platform/Timer.h"
#include "transitions/RevealFx.h"
#include "transitions/StretchCopy.h"

#include <algorithm>
#include <random>

using namespace cf;

// FxMulDiv scales Step by T/D. For example, Step 4 with a 100 ms frame against a 40 ms Delay gives
// 10, and the max keeps the result from dropping below Step.
int ExactStep(int Step, int T, int D)
{
  return std::max(Step, FxMulDiv(Step, T, D));
}

namespace {

uint32_t NewSeed()
{
  // Each transition draws its own seed; the process-wide generator is
  // neither used nor reseeded.
  static std::mt19937 seeds{std::random_device{}()};
  // One generator serves every control, so draws from it are serialised.
  static std::mutex guard;
  std::lock_guard<std::mutex> g(guard);
  return seeds();
}

}  // namespace

TCustomRevealView::TCustomRevealView(QWidget* Parent) : TWinControl(Parent), FFrameColor(clActiveBorder)
{
  // Frames replace every pixel of the picture rectangle; erasing first
  // would only flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Starts at 100 by 100 pixels and keeps the given position.
  SetBounds(Left(), Top(), 100, 100);
}

TCustomRevealView::~TCustomRevealView()
{
  // Set first, so Finish raises no events and frames still posted are skipped while the control is
  // torn down.
  FDestroying = true;
  Stop();
  // Resetting joins any worker still held, through its destructor's Terminate and WaitFor.
  FThread.reset();
}

// True only when called on the worker's own thread; the user-interface thread gets false even
// while a worker runs.
bool TCustomRevealView::OnWorker() const { return FThread && FThread->IsWorkerThread(); }

// ---------------------------------------------------------------- properties

void TCustomRevealView::SetPicture(const TBitmap& Picture)
{
  FPicture = Picture;
  // During destruction the picture is still stored, but no resize or OnChange follows.
  if (FDestroying)
    return;
  if (!FPicture.Empty() && FAutoSize)
    AdjustSize();
  DoChange();
}

void TCustomRevealView::SetBgPicture(const TBitmap& Picture)
{
  FBgPicture = Picture;
  // With no background shown, only the bitmap is kept.
  if (FBgMode == bmNone)
    return;
  RenderBackground();
  Invalidate();
}

void TCustomRevealView::SetBgMode(TBackgroundMode Mode)
{
  if (Mode == FBgMode)
    return;
  FBgMode = Mode;
  if (FBgPicture.Empty())
    return;
  RenderBackground();
  Invalidate();
}

void TCustomRevealView::SetFrameColor(TColor Color)
{
  if (Color == FFrameColor)
    return;
  FFrameColor = Color;
  // The colour only shows when a frame is drawn around a picture on screen.
  if (FLayout.FrameWidth != 0 && !ScreenBitmap().isNull())
    Invalidate();
}

void TCustomRevealView::SetFrameWidth(int Width)
{
  if (Width == FLayout.FrameWidth)
    return;
  {
    // Written under the lock because PaintPicture and LayOut read the layout under it.
    std::lock_guard<std::recursive_mutex> g(FLock);
    FLayout.FrameWidth = Width;
  }
  if (FAutoSize)
    AdjustSize();
  if (!ScreenBitmap().isNull()) {
    LayOut();
    Invalidate();
  }
}

void TCustomRevealView::SetCenter(bool On)
{
  if (On == FLayout.Center)
    return;
  {
    std::lock_guard<std::recursive_mutex> g(FLock);
    FLayout.Center = On;
  }
  LayOut();
  if (!ScreenBitmap().isNull())
    Invalidate();
}

void TCustomRevealView::SetStretch(bool On)
{
  if (On == FLayout.Stretch)
    return;
  {
    std::lock_guard<std::recursive_mutex> g(FLock);
    FLayout.Stretch = On;
  }
  LayOut();
  if (!ScreenBitmap().isNull())
    Invalidate();
}

void TCustomRevealView::SetProportional(bool On)
{
  if (On == FLayout.Proportional)
    return;
  {
    std::lock_guard<std::recursive_mutex> g(FLock);
    FLayout.Proportional = On;
  }
  LayOut();
  if (!ScreenBitmap().isNull())
    Invalidate();
}

void TCustomRevealView::SetAutoSize(bool On)
{
  FAutoSize = On;
  if (On)
    AdjustSize();
}

bool TCustomRevealView::CanAutoSize(int& NewWidth, int& NewHeight)
{
  if (FPicture.Empty() || Align() == alClient)
    return true;
  const TRect nc = FrameInsets();
  if (Align() != alTop && Align() != alBottom)
    NewWidth = FPicture.Width() + 2 * FLayout.FrameWidth + nc.Left + nc.Right;
  if (Align() != alLeft && Align() != alRight)
    NewHeight = FPicture.Height() + 2 * FLayout.FrameWidth + nc.Top + nc.Bottom;
  return true;
}

void TCustomRevealView::AdjustSize()
{
  // Guards against re-entry: SetBounds below triggers Resize, which calls AdjustSize again.
  if (FAutoSizing)
    return;
  int w = Width(), h = Height();
  if (!CanAutoSize(w, h) || (w == Width() && h == Height()))
    return;
  FAutoSizing = true;
  SetBounds(Left(), Top(), w, h);
  FAutoSizing = false;
}

void TCustomRevealView::UpdateInsets()
{
  TWinControl::UpdateInsets();
  // A border widens the non-client strip the auto size counts in.
  if (FAutoSize)
    AdjustSize();
}

void TCustomRevealView::SetManual(bool On)
{
  if (On == FManual)
    return;
  FManual = On;
  // Going Manual during a threaded run ends the worker without finishing the transition, which
  // then stays busy at its current progress.
  if (FThread)
    StopWorker();
  // When idle, progress rests at its start value. When busy and leaving Manual, the automatic run
  // resumes from the current progress.
  if (!FBusy)
    FProgress = FReverse ? 100 : 0;
  else if (!On)
    Animate();
}

void TCustomRevealView::SetStyle(TShowStyle Style)
{
  // Out-of-range styles are ignored; 0 is the custom style.
  if (Style == FStyle || Style < 0 || Style > EffectCount)
    return;
  FStyle = Style;
  // In Manual mode no further frame comes by itself, so the current progress is redrawn with the
  // new effect at once.
  if (FBusy && FManual && !FStopping) {
    DrawFrame();
    ShowFrame();
  }
}

std::string TCustomRevealView::StyleName() const
{
  return FStyle == 0 ? "Custom" : Effects[static_cast<size_t>(FStyle.load())].Name;
}

void TCustomRevealView::SetStyleName(const std::string& Name)
{
  if (SameText(Name, "Custom")) {
    SetStyle(0);
    return;
  }
  // A result of 0 leaves the style as it is, so Custom is reached only by its own name.
  if (const int style = EffectByName(Name))
    SetStyle(style);
}

void TCustomRevealView::SetStep(int Step)
{
  // Non-positive steps become 1 and steps above 100 become 99; 100 itself is kept.
  if (Step <= 0)
    Step = 1;
  else if (Step > 100)
    Step = 99;
  FStep = Step;
}

TFxBitmap TCustomRevealView::ScreenBitmap() const
{
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FScreen.copy();
}

TRect TCustomRevealView::PictureRect() const
{
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FPictureRect;
}

// ---------------------------------------------------------------- transition

void TCustomRevealView::Execute()
{
  if (FPicture.Empty() || FBusy)
    return;
  FBusy = true;
  // If preparing or the synchronous run throws, the working bitmaps are dropped and Busy is
  // cleared before rethrowing, so a later Execute can start again.
  try {
    Prepare();
    if (!FManual && !FStopping)
      Animate();
  } catch (...) {
    {
      std::lock_guard<std::recursive_mutex> g(FLock);
      FPictureBits = TFxBitmap();
      FOldFrame = TFxBitmap();
    }
    FBusy = false;
    throw;
  }
}

void TCustomRevealView::Prepare()
{
  const int w = FPicture.Width(), h = FPicture.Height();
  {
    std::lock_guard<std::recursive_mutex> g(FLock);
    // The old frame is the current screen only with OverDraw and a screen of exactly the picture's
    // size. Otherwise it starts blank and LayOut renders the background into it.
    FOldFrameIsBackground = !OverDraw || FScreen.isNull() || FScreen.width() != w || FScreen.height() != h;
    FOldFrame = FOldFrameIsBackground ? FxNewBitmap(w, h) : FScreen.copy();
    FxMake32(FOldFrame);

    FPictureBits = FxNewBitmap(w, h);
    // The control's colour lies under the picture as it is drawn.
    FPictureBits.fill(ToPixel(Color));
    {
      TCanvas c(&FPictureBits);
      TBitmap graphic = FPicture;
      c.Draw(0, 0, graphic);
    }
    FxMake32(FPictureBits);
    FScreen = FxNewBitmap(w, h);
    FSourceRect = TRect(0, 0, w, h);
    // Each transition gets a fresh seed, so random effects differ between runs.
    FRandom = TFxRandom(NewSeed());
  }
  // LayOut needs FSourceRect set above, and renders any background into the old frame before the
  // screen copies it.
  LayOut();
  {
    std::lock_guard<std::recursive_mutex> g(FLock);
    FScreen = FOldFrame.copy();
  }
  FProgress = FReverse ? 100 : 0;
  // Shows the starting frame at once, before the handler or any worker runs.
  Repaint();
  // The handler gets the bitmaps the frames are made from, so that what it
  // draws into them is what the transition shows; no worker runs yet.
  std::lock_guard<std::recursive_mutex> g(FLock);
  DoStart(FPictureBits, FOldFrame);
}

void TCustomRevealView::Animate()
{
  if (FThreaded) {
    // The worker takes over from here. Animate returns at once, and Finish comes later through
    // ThreadFinished.
    FThread = std::make_unique<TAnimateThread>(*this, ThreadPriority);
    FThread->Resume();
    return;
  }
  // Synchronous loop: each pass steps progress, then waits out the rest of Delay while pumping
  // events. It ends at the last frame, or when Manual, Stop or Finish intervene.
  int s = FStep;
  for (;;) {
    const uint64_t t0 = Clock().NowMs();
    const bool more = StepProgress(s);
    const int t = static_cast<int>(Clock().NowMs() - t0);
    if (!more || FManual || FStopping || !FBusy)
      break;
    if (FDelay >= t) {
      // Events keep flowing between frames, so a Stop from a handler ends
      // the loop; user input waits until the transition is over.
      const uint64_t until = Clock().NowMs() + static_cast<uint64_t>(FDelay - t);
      while (Clock().NowMs() < until && !FManual && !FStopping && FBusy) {
        ProcessMessages();
        Clock().Sleep(1);
      }
      s = FStep;
    } else if (FExactTiming) {
      s = ExactStep(FStep, t, FDelay);
    }
  }
  // A loop left by switching to Manual keeps the transition busy; a stop or the last frame
  // finishes it.
  if (FStopping || !FManual)
    Finish();
}

bool TCustomRevealView::StepProgress(int S)
{
  const int p = FProgress;
  int next;
  if (FReverse)
    next = S >= p ? 0 : p - S;
  else
    next = p >= 100 - S ? 100 : p + S;
  SetProgress(next);
  // Read back from FProgress because SetProgress ignores changes when idle. For example, going
  // forward at 97 with step 4: 97 >= 96 gives 100, and false ends the run.
  return FReverse ? FProgress != 0 : FProgress != 100;
}

void TCustomRevealView::SetProgress(int P)
{
  if (P > 100)
    P = 100;
  if (P < 0)
    P = 0;
  // Idle or unchanged progress composes nothing, so repeated values cause no extra frames.
  if (!FBusy || P == FProgress)
    return;
  FProgress = P;
  DrawFrame();
  // From the worker, the frame is composed here but shown and reported later on the user-interface
  // thread; the posted call is skipped once destruction has begun.
  if (OnWorker()) {
    FPost.Post([this] {
      if (FDestroying)
        return;
      ShowFrame();
      DoProgress();
    });
    return;
  }
  ShowFrame();
  DoProgress();
}

void TCustomRevealView::DrawFrame()
{
  std::lock_guard<std::recursive_mutex> g(FLock);
  // A missing bitmap, before Prepare or after Finish, leaves nothing to compose.
  if (FScreen.isNull() || FOldFrame.isNull() || FPictureBits.isNull())
    return;
  const int w = FSourceRect.Width(), h = FSourceRect.Height();
  // Each frame starts from a fresh copy of the old frame, so effects draw the picture over it for
  // the current progress rather than accumulating.
  CopyBlock(FScreen, 0, 0, FOldFrame, 0, 0, w, h);
  DoBeforeNewFrame(FPictureBits, FScreen);
  const int p = FProgress;
  // Progress 100 is the whole picture and 0 is the bare old frame; only values in between reach
  // the effect or the custom handler.
  if (p == 100)
    CopyBlock(FScreen, 0, 0, FPictureBits, 0, 0, w, h);
  else if (p == 0)
    ;
  else if (FStyle == 0)
    DoCustomDraw(FPictureBits, FScreen);
  else
    DrawEffect(FStyle, FScreen, FPictureBits, p, FRandom);
  DoAfterNewFrame(FPictureBits, FScreen);
}

void TCustomRevealView::Finish()
{
  if (!FBusy)
    return;
  // Busy is cleared first, so the loop, the worker's end and Stop together finish only once.
  FBusy = false;
  {
    std::lock_guard<std::recursive_mutex> g(FLock);
    FPictureBits = TFxBitmap();
    FOldFrame = TFxBitmap();
  }
  if (FDestroying)
    return;
  // A stopped transition reports only OnStop; a completed one reports OnComplete, then OnStop.
  if (!FStopping)
    DoComplete();
  DoStop();
}

void TCustomRevealView::Stop()
{
  if (!FBusy || FStopping)
    return;
  FStopping = true;
  if (OnWorker()) {
    // Asked from a frame event: the worker cannot wait for itself. It ends
    // after this frame and the user-interface thread finishes the stop.
    FThread->Terminate();
    return;
  }
  // Without a worker the stop finishes right here; a synchronous loop still pumping events sees
  // Busy cleared and leaves.
  if (FManual || !FThread)
    Finish();
  else
    StopWorker();
  FStopping = false;
}

void TCustomRevealView::StopWorker()
{
  TAnimateThread* worker = FThread.get();
  worker->Terminate();
  worker->WaitFor();
  // What the worker posted (its last frames, then its end) is handled now,
  // in order, so nothing of this transition arrives after OnStop.
  FPost.Deliver();
  // Delivered calls may already have run ThreadFinished for this worker and reset FThread; this
  // check keeps it from running twice.
  if (FThread.get() == worker)
    ThreadFinished(worker);
}

void TCustomRevealView::PostThreadFinished(TAnimateThread* Worker)
{
  // The pointer only identifies the worker; it is compared against FThread on the user-interface
  // thread before anything is done with it.
  FPost.Post([this, Worker] { ThreadFinished(Worker); });
}

void TCustomRevealView::ThreadFinished(TAnimateThread* Worker)
{
  // A notice from a worker already replaced or reset is ignored.
  if (!FThread || FThread.get() != Worker)
    return;
  FThread->WaitFor();
  FThread.reset();
  // Only a stop or an automatic run finishes; a worker ended by switching to Manual leaves the
  // transition busy.
  if (FStopping || !FManual)
    Finish();
  // A stop asked by a frame event ends here.
  FStopping = false;
}

void TCustomRevealView::Clear()
{
  // A running transition keeps its screen.
  if (FBusy)
    return;
  {
    std::lock_guard<std::recursive_mutex> g(FLock);
    if (FScreen.isNull())
      return;
    FScreen = TFxBitmap();
    FSourceRect = TRect();
    FPictureRect = TRect();
  }
  Invalidate();
}

// ---------------------------------------------------------------- layout and painting

void TCustomRevealView::LayOut()
{
  std::lock_guard<std::recursive_mutex> g(FLock);
  // Places the source size in the client area according to FLayout.
  FPictureRect = RevealPictureRect(FLayout, ClientWidth(), ClientHeight(), FSourceRect.Width(),
                                   FSourceRect.Height());
  // A background old frame depends on where the picture lies, so it is re-rendered on each layout.
  // In Manual mode the current frame is recomposed from it, since no next frame comes by itself.
  if (FOldFrameIsBackground && !FOldFrame.isNull()) {
    RenderBackground();
    if (FBusy && FManual && !FStopping)
      DrawFrame();
  }
}

void TCustomRevealView::RenderBackground()
{
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (!FOldFrameIsBackground || FOldFrame.isNull())
    return;
  const TRect r = FPictureRect;
  // An empty picture rectangle has no background under it, so the control's colour is used.
  if (r.IsEmpty()) {
    FOldFrame.fill(ToPixel(Color));
    return;
  }
  // Paint the client background as it lies under the picture rectangle,
  // then fit it to the picture's own size.
  TFxBitmap under = FxNewBitmap(r.Width(), r.Height());
  {
    TCanvas c(&under);
    // Shifting the origin by the rectangle's top-left paints the client background into the small
    // bitmap as it lies at that place.
    c.SetOrigin(TPoint(-r.Left, -r.Top));
    PaintBackground(c, ClientRect());
  }
  // Scaled to the source size because frames are composed at picture size and are stretched to the
  // rectangle only when blitted.
  StretchCopy(FOldFrame, 0, 0, FSourceRect.Width(), FSourceRect.Height(), under, 0, 0, r.Width(), r.Height());
}

void TCustomRevealView::BlitScreen(TCanvas& Canvas) const
{
  if (FScreen.isNull() || FPictureRect.IsEmpty())
    return;
  QImage& target = Canvas.Image();
  // Only 32-bit targets are drawn into; other formats are left untouched.
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
    return;
  // The canvas origin is added so the copy lands where the picture rectangle lies on this canvas.
  const TPoint o = Canvas.Origin();
  StretchCopy(target, FPictureRect.Left + o.X, FPictureRect.Top + o.Y, FPictureRect.Width(),
              FPictureRect.Height(), FScreen, FSourceRect.Left, FSourceRect.Top, FSourceRect.Width(),
              FSourceRect.Height());
}

void TCustomRevealView::ShowFrame()
{
  TRect r;
  {
    std::lock_guard<std::recursive_mutex> g(FLock);
    // The frame is blitted into the control's canvas under the lock; afterwards only the picture
    // rectangle is repainted.
    BlitScreen(Canvas());
    r = FPictureRect;
  }
  // Put on screen now, as a copy to the window would: the caller may block
  // right after (the splash holds its full picture inside OnProgress).
  const TPoint o = ClientOffset();
  repaint(r.Left + o.X, r.Top + o.Y, r.Width(), r.Height());
}

void TCustomRevealView::Paint(TCanvas& Canvas)
{
  std::lock_guard<std::recursive_mutex> g(FLock);
  PaintPicture(Canvas);
}

void TCustomRevealView::PaintPicture(TCanvas& Canvas)
{
  std::lock_guard<std::recursive_mutex> g(FLock);
  // With no screen yet, the whole client area shows the background.
  if (FScreen.isNull()) {
    PaintBackground(Canvas, ClientRect());
    return;
  }
  BlitScreen(Canvas);
  TRect framed = FPictureRect;
  // For example, a picture rectangle (10,10,110,60) with frame width 2 grows to (8,8,112,62). The
  // top and bottom bands span the full width; the side bands fill only between them.
  if (const int fw = FLayout.FrameWidth) {
    framed = TRect(framed.Left - fw, framed.Top - fw, framed.Right + fw, framed.Bottom + fw);
    // An inside-frame pen of width fw around the grown rectangle covers
    // exactly these four bands.
    const TColor c = FFrameColor;
    Canvas.FillRect(TRect(framed.Left, framed.Top, framed.Right, framed.Top + fw), c);
    Canvas.FillRect(TRect(framed.Left, framed.Bottom - fw, framed.Right, framed.Bottom), c);
    Canvas.FillRect(TRect(framed.Left, framed.Top + fw, framed.Left + fw, framed.Bottom - fw), c);
    Canvas.FillRect(TRect(framed.Right - fw, framed.Top + fw, framed.Right, framed.Bottom - fw), c);
  }
  const int saved = Canvas.SaveState();
  // The background is painted everywhere except the framed picture, so neither the picture nor the
  // frame is overdrawn.
  Canvas.ExcludeClipRect(framed);
  PaintBackground(Canvas, ClientRect());
  Canvas.RestoreState(saved);
}

void TCustomRevealView::PaintBackground(TCanvas& Canvas, const TRect& Rect)
{
  const TRect clip = Canvas.ClipRect();
  const TRect visible = IntersectRect(clip, Rect);
  if (visible.IsEmpty())
    return;
  // Any mode other than none needs a background picture; without one, the colour fills.
  const TBackgroundMode mode = FBgPicture.Empty() ? bmNone : FBgMode;
  const int bw = FBgPicture.Width(), bh = FBgPicture.Height();
  switch (mode) {
  case bmNone:
    Canvas.FillRect(Rect, Color);
    break;
  case bmTiled: {
    // Only the tiles that meet the clip box, from the one holding its corner.
    const int x0 = Rect.Left + (visible.Left - Rect.Left) / bw * bw;
    const int y0 = Rect.Top + (visible.Top - Rect.Top) / bh * bh;
    for (int y = y0; y < visible.Bottom && y < Rect.Bottom; y += bh)
      for (int x = x0; x < visible.Right && x < Rect.Right; x += bw)
        Canvas.Draw(x, y, FBgPicture);
    break;
  }
  case bmStretched:
    Canvas.StretchDraw(Rect, FBgPicture);
    break;
  case bmCentered: {
    const int x = Rect.Left + (Rect.Width() - bw) / 2, y = Rect.Top + (Rect.Height() - bh) / 2;
    const int saved = Canvas.SaveState();
    // The colour is filled only around the picture, so the picture area is painted once.
    Canvas.ExcludeClipRect(Bounds(x, y, bw, bh));
    Canvas.FillRect(Rect, Color);
    Canvas.RestoreState(saved);
    Canvas.Draw(x, y, FBgPicture);
    break;
  }
  }
}

void TCustomRevealView::Resize()
{
  if (FAutoSize)
    AdjustSize();
  TWinControl::Resize();
  // Recomputed after any auto size, from the final client size.
  LayOut();
  if (!ScreenBitmap().isNull())
    Invalidate();
}

// ---------------------------------------------------------------- events

void TCustomRevealView::DoChange()
{
  // Each Do method raises its event only when a handler is assigned; a descendant can override it
  // instead.
  if (OnChange)
    OnChange(this);
}
void TCustomRevealView::DoProgress()
{
  if (OnProgress)
    OnProgress(this);
}
void TCustomRevealView::DoCustomDraw(TFxBitmap& Picture, TFxBitmap& Screen)
{
  // With no handler, a style 0 frame shows the old frame unchanged.
  if (OnCustomDraw)
    OnCustomDraw(this, Picture, Screen);
}
void TCustomRevealView::DoBeforeNewFrame(TFxBitmap& Picture, TFxBitmap& Screen)
{
  if (OnBeforeNewFrame)
    OnBeforeNewFrame(this, Picture, Screen);
}
void TCustomRevealView::DoAfterNewFrame(TFxBitmap& Picture, TFxBitmap& Screen)
{
  if (OnAfterNewFrame)
    OnAfterNewFrame(this, Picture, Screen);
}
void TCustomRevealView::DoComplete()
{
  if (OnComplete)
    OnComplete(this);
}
void TCustomRevealView::DoStart(TFxBitmap& Picture, TFxBitmap& Screen)
{
  if (OnStart)
    OnStart(this, Picture, Screen);
}
void TCustomRevealView::DoStop()
{
  if (OnStop)
    OnStop(this);
}
