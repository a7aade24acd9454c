/*
 * Tests the message dialog, the input query and their pure layout functions, then the dialogs
 * built from those layouts. Layout tests run LayoutMessageDialog and LayoutInputQuery against the
 * fixed-size FixedMeasurer and compare exact rectangles. Dialog tests build forms with
 * CreateMessageDialog or CreateInputQueryDialog and look controls up by name. Modal tests schedule
 * keys with PressKeysLater and a deadline with CloseModalsAfter before calling MessageDlg or
 * InputQuery, because those calls return only with the dialog's answer. Global dialog settings are
 * put back by LookScope when each test ends.
 */
#include "DialogTestHelpers.h"

#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/MessDlgs.h"
#include "platform/Label.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace cf;

namespace {

// Resets the global dialog look on entry and again on exit, so no test inherits or leaves behind
// another's settings. With app true it also switches to the application look, which later tests
// show as a frameless form with a silver gloss panel and gloss buttons; with false the classic
// framed look with push buttons stays.
struct LookScope {
    LookScope(bool app = true)
    {
        ResetDialogLook();
        if (app)
            SetApplicationDialogLook();
    }
    ~LookScope() { ResetDialogLook(); }
};

// ---------------------------------------------------------------- keys and results

struct KeyCase {
    const char* name;
    TMsgDlgButtons buttons;
    // Keys are pressed in this order into the open dialog; Tab moves focus one button to the
    // right.
    std::vector<int> keys;
    // The modal result MessageDlg must return for these keys.
    int expected;
};

TEST(PanelsMessageDlgKeys, ResultsPerKeyAndButtonSet)
{
    LookScope look;
    // Enter answers with the default button: the first one, except Retry for abort/retry/ignore.
    // Esc answers Cancel when there is one, No for yes/no, and OK where OK is the only button. An
    // empty set still gets an OK button. Two Tabs on yes/no wrap focus back to Yes.
    const KeyCase cases[] = {
        {"yes/no Enter", {mbYes, mbNo}, {Qt::Key_Return}, mrYes},
        {"yes/no Esc", {mbYes, mbNo}, {Qt::Key_Escape}, mrNo},
        {"yes/no Tab Enter", {mbYes, mbNo}, {Qt::Key_Tab, Qt::Key_Return}, mrNo},
        {"yes/no Tab Tab Enter", {mbYes, mbNo}, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, mrYes},
        {"ok Enter", {mbOK}, {Qt::Key_Return}, mrOk},
        {"ok Esc", {mbOK}, {Qt::Key_Escape}, mrOk},
        {"no buttons Enter", {}, {Qt::Key_Return}, mrOk},
        {"no buttons Esc", {}, {Qt::Key_Escape}, mrOk},
        {"ok/cancel Esc", mbOKCancel, {Qt::Key_Escape}, mrCancel},
        {"ok/cancel Tab Enter", mbOKCancel, {Qt::Key_Tab, Qt::Key_Return}, mrCancel},
        {"yes/no/cancel Esc", mbYesNoCancel, {Qt::Key_Escape}, mrCancel},
        {"abort/retry/ignore Enter", mbAbortRetryIgnore, {Qt::Key_Return}, mrRetry},
        {"abort/retry/ignore Tab Enter", mbAbortRetryIgnore, {Qt::Key_Tab, Qt::Key_Return}, mrIgnore},
    };
    // Each case opens a fresh dialog, so it arms its own keys and close deadline before the call.
    for (const KeyCase& c : cases) {
        PressKeysLater(c.keys);
        CloseModalsAfter(3000);
        EXPECT_EQ(MessageDlg("Question?", mtConfirmation, c.buttons), c.expected) << c.name;
    }
}

TEST(PanelsMessageDlgKeys, EscWithoutCancelButtonDoesNothing)
{
    LookScope look;
    // Esc is ignored, then Enter answers with the default Retry.
    PressKeysLater({Qt::Key_Escape, Qt::Key_Return});
    CloseModalsAfter(3000);
    EXPECT_EQ(MessageDlg("Disk?", mtWarning, mbAbortRetryIgnore), mrRetry);
}

// The classic look gives the same answers as the application-look rows of the table above.
TEST(PanelsMessageDlgKeys, ClassicLookAnswersTheSame)
{
    LookScope look(false);
    PressKeysLater({Qt::Key_Tab, Qt::Key_Return});
    CloseModalsAfter(3000);
    EXPECT_EQ(MessageDlg("Question?", mtConfirmation, {mbYes, mbNo}), mrNo);
    PressKeysLater({Qt::Key_Escape});
    CloseModalsAfter(3000);
    EXPECT_EQ(MessageDlg("Question?", mtConfirmation, {mbYes, mbNo}), mrNo);
    PressKeysLater({Qt::Key_Return});
    CloseModalsAfter(3000);
    EXPECT_EQ(MessageDlg("Question?", mtConfirmation, {mbYes, mbNo}), mrYes);
}

// Enter with the offered text untouched returns true and leaves v as it was.
TEST(PanelsInputQueryKeys, EnterEscAndTab)
{
    LookScope look;
    std::string v = "Old name";
    PressKeysLater({Qt::Key_Return});
    CloseModalsAfter(3000);
    EXPECT_TRUE(InputQuery("Rename", "Name:", v));
    EXPECT_EQ(v, "Old name");

    // The typed X is discarded on Esc: the call returns false and v keeps "Old name".
    PressKeysLater({Qt::Key_X, Qt::Key_Escape});
    CloseModalsAfter(3000);
    EXPECT_FALSE(InputQuery("Rename", "Name:", v));
    EXPECT_EQ(v, "Old name");

    // Tab to OK, Enter: OK.  Tab, Tab to Cancel, Enter: Cancel.
    PressKeysLater({Qt::Key_Tab, Qt::Key_Return});
    CloseModalsAfter(3000);
    EXPECT_TRUE(InputQuery("Rename", "Name:", v));
    PressKeysLater({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return});
    CloseModalsAfter(3000);
    EXPECT_FALSE(InputQuery("Rename", "Name:", v));

    // On cancel InputQueryDefault still writes the default into d, so "unchanged" becomes
    // "Favourites".
    std::string d = "unchanged";
    PressKeysLater({Qt::Key_Escape});
    CloseModalsAfter(3000);
    EXPECT_FALSE(InputQueryDefault("New bouquet", "Name:", "Favourites", d));
    EXPECT_EQ(d, "Favourites");
}

TEST(PanelsInputQueryKeys, TypedTextIsReturnedAndLimitedTo255)
{
    LookScope look;
    std::string v;
    // A zero-delay timer fires inside the modal dialog's event loop, so the focused widget is then
    // the dialog's edit. An ASSERT inside this lambda leaves only the lambda, not the test.
    QTimer::singleShot(0, [] {
        ActivateModal();
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr);
        e->selectAll();
        e->insert(QString(300, QChar('z')));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(e, &press);
    });
    CloseModalsAfter(3000);
    EXPECT_TRUE(InputQuery("Find", "Text:", v));
    // Of the 300 characters inserted only 255 come back: the edit's limit.
    EXPECT_EQ(v, std::string(255, 'z'));
}

// ---------------------------------------------------------------- layout tables

struct Placed {
    TMsgDlgBtn button;
    TRect rect;
};

// In the "confirmation" row, the message starts at 14 + 32 + 18 = 64 and is 7 characters of 7 = 49
// wide. The buttons sit at 13 + 32 + 16 = 61, the second at 14 + 88 + 7 = 109. The client is 109 +
// 88 + 14 = 211 by 61 + 23 + 13 = 97. The position rounds a half pixel up: (1024 - 211) / 2 =
// 406.5 gives 407.
TEST(PanelsMessageDlgLayout, TableWithFixedCharacterSizes)
{
    // X = 7, Y = 13: margins 14 / 13, spacing 18 / 16, buttons 88 x 23 spaced 7.
    struct Case {
        const char* what;
        std::string msg;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        TSize client;
        TPoint position;
        TRect icon;
        TRect message;
        // In the "long word" row, 200 W's wrap at 73 characters (511 pixels, the most within half
        // of 1024) over three lines of 13. The lone button goes to (589 - 88) / 2 = 250.5, which
        // becomes 250.
        std::vector<Placed> placed;
    } cases[] = {
        {"confirmation", "Delete?", mtConfirmation, {mbYes, mbNo}, {211, 97}, {407, 336}, Bounds(14, 13, 32, 32),
         Bounds(64, 13, 49, 13), {{mbYes, Bounds(14, 61, 88, 23)}, {mbNo, Bounds(109, 61, 88, 23)}}},
        {"custom without buttons", "Hello", mtCustom, {}, {116, 78}, {454, 345}, TRect(), Bounds(14, 13, 35, 13),
         {{mbOK, Bounds(14, 42, 88, 23)}}},
        {"long word", std::string(200, 'W'), mtError, {mbOK}, {589, 104}, {218, 332}, Bounds(14, 13, 32, 32),
         Bounds(64, 13, 511, 39), {{mbOK, Bounds(250, 68, 88, 23)}}},
        {"four buttons", "Save changes?", mtWarning, {mbYes, mbNo, mbCancel, mbHelp}, {401, 97}, {312, 336},
         Bounds(14, 13, 32, 32), Bounds(64, 13, 91, 13),
         {{mbYes, Bounds(14, 61, 88, 23)}, {mbNo, Bounds(109, 61, 88, 23)}, {mbCancel, Bounds(204, 61, 88, 23)},
          {mbHelp, Bounds(299, 61, 88, 23)}}},
    };
    for (const Case& c : cases) {
        FixedMeasurer m;
        TMessageLayout L = LayoutMessageDialog(m, c.msg, c.type, c.buttons, {1024, 768});
        EXPECT_EQ(L.Client, c.client) << c.what;
        EXPECT_EQ(L.Position, c.position) << c.what;
        EXPECT_EQ(L.HasIcon, c.type != mtCustom) << c.what;
        EXPECT_EQ(L.Icon, c.icon) << c.what;
        EXPECT_EQ(L.Message, c.message) << c.what;
        ASSERT_EQ(L.Buttons.size(), c.placed.size()) << c.what;
        for (size_t i = 0; i < c.placed.size(); ++i) {
            EXPECT_EQ(L.Buttons[i].first, c.placed[i].button) << c.what << " " << i;
            EXPECT_EQ(L.Buttons[i].second, c.placed[i].rect) << c.what << " " << i;
        }
    }
}

// Whatever the screen width, the message box never exceeds half of it. The client adds at most the
// 32-pixel icon, 18 of spacing and two 14-pixel margins.
TEST(PanelsMessageDlgLayout, LongTextNeverWidensBeyondHalfTheScreen)
{
    FixedMeasurer m;
    for (int screen : {640, 800, 1024, 1920}) {
        TMessageLayout L = LayoutMessageDialog(m, std::string(1000, 'x') + " tail", mtInformation, {mbOK},
                                               {screen, 1000});
        EXPECT_LE(L.Message.Width(), screen / 2) << screen;
        EXPECT_LE(L.Client.cx, screen / 2 + 32 + 18 + 2 * 14) << screen;
    }
}

// A text taller than the available area (a screen of 1024 x 768 whose
// panels leave 40 .. 600) scrolls in a box of the height left under it for
// the buttons; the window, with its frame, stays inside the area; a short
// text is laid out as before.
TEST(PanelsMessageDlgLayout, ATallTextScrollsInsideTheAvailableArea)
{
    FixedMeasurer m;
    const TRect area(0, 40, 1024, 600);
    std::string tall;
    for (int i = 0; i < 1200; ++i)
        tall += "abcdef "; // about 115 lines of 13 pixels
    for (const TSize frame : {TSize(0, 0), TSize(16, 40)}) {
        // The message is laid out inside the area rectangle with the given outer frame size.
        TMessageLayout L = LayoutMessageDialog(m, tall, mtError, {mbOK}, {1024, 768}, area, frame, 17);
        EXPECT_TRUE(L.Scrolls);
        // 560 high less the frame, the buttons (23), their spacing (16) and
        // the margins (2 x 13).
        EXPECT_EQ(L.Message.Height(), 560 - frame.cy - 23 - 16 - 26);
        // The window with its frame fills the whole 560-pixel height of the area. With frame (16,
        // 40) the message box is 560 - 40 - 23 - 16 - 26 = 455 high.
        EXPECT_EQ(L.Client.cy + frame.cy, 560);
        // The scrolling window starts at the area's top, under the 40-pixel panel.
        EXPECT_EQ(L.Position.Y, 40);
        EXPECT_GE(L.Position.X, 0);
        EXPECT_LE(L.Position.X + L.Client.cx + frame.cx, 1024);
        ASSERT_EQ(L.Buttons.size(), 1u);
        // The OK button stays below the scrolled message and inside the client area.
        EXPECT_GE(L.Buttons[0].second.Top, L.Message.Bottom);
        EXPECT_LE(L.Buttons[0].second.Bottom, L.Client.cy);
    }
    // A short text with the same area and no frame gives exactly the confirmation row of the
    // table.
    const TMessageLayout shortText = LayoutMessageDialog(m, "Delete?", mtConfirmation, {mbYes, mbNo}, {1024, 768},
                                                         area, {}, 17);
    EXPECT_FALSE(shortText.Scrolls);
    EXPECT_EQ(shortText.Client, TSize(211, 97));
    EXPECT_EQ(shortText.Position, TPoint(407, 336));
}

// Prompt "Name:" is 5 × 7 = 35 wide. The edit is at 13 + 13 + 10 = 36, 13 + 8 = 21 high and 315 -
// 2 × 14 = 287 wide. The buttons sit at 36 + 21 + 10 = 67, with Cancel at 67 + 88 + 6 = 161. The
// client is MulDiv(180, 7, 4) = 315 wide and 67 + 23 + 10 = 100 high. The position is (1024 - 315)
// / 2 = 354.5, rounded up to 355, and (768 - 100) / 2 = 334.
TEST(PanelsInputQueryLayout, TableWithFixedCharacterSizes)
{
    FixedMeasurer m;
    TQueryLayout L = LayoutInputQuery(m, "Name:", {1024, 768});
    EXPECT_EQ(L.Prompt, Bounds(14, 13, 35, 13));
    EXPECT_EQ(L.Edit, Bounds(14, 36, 287, 21));
    EXPECT_EQ(L.Ok, Bounds(67, 67, 88, 23));
    EXPECT_EQ(L.Cancel, Bounds(161, 67, 88, 23));
    // The client area, not the outer window, ends 10 pixels under the buttons.
    EXPECT_EQ(L.Client, TSize(315, 100));
    EXPECT_EQ(L.Position, TPoint(355, 334));
}

// ---------------------------------------------------------------- the built dialog

TEST(PanelsCreateMessageDialog, ApplicationLookAndItalianTexts)
{
    LookScope look;
    auto f = CreateMessageDialog("Cancellare R&D?", mtConfirmation, {mbYes, mbNo}, DlgLanguage);
    EXPECT_EQ(f->Caption(), "Conferma");
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f->mask().isEmpty());  // no rounded region with the panel
    // In the application look every control, including the buttons, lives on a gloss panel that
    // covers the whole form.
    auto* panel = dynamic_cast<TGlossPanel*>(f->FindComponent("ThePanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ColorScheme(), TGlossPanelScheme::csSilver);
    EXPECT_EQ(panel->geometry(), f->rect());
    auto* yes = dynamic_cast<TGlossButton*>(f->FindComponent("Yes"));
    auto* no = dynamic_cast<TGlossButton*>(f->FindComponent("No"));
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes->Caption(), "Si");
    EXPECT_EQ(no->Caption(), "No");
    EXPECT_EQ(yes->ModalResult, mrYes);
    EXPECT_EQ(no->ModalResult, mrNo);
    EXPECT_TRUE(yes->Default());
    EXPECT_TRUE(no->Cancel);
    EXPECT_EQ(yes->ColorScheme(), TGlossButtonScheme::csSilver);
    EXPECT_EQ(yes->parentWidget(), panel);
    EXPECT_EQ(f->ActiveControl, yes);
    auto* label = dynamic_cast<TLabel*>(f->FindComponent("Message"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Cancellare R&D?");
    // The ampersand in "R&D" is shown as written, not turned into an accelerator.
    EXPECT_FALSE(label->ShowAccelChar());
    EXPECT_EQ(label->Font.Name, "Tahoma");
    EXPECT_EQ(label->Font.Size, 10);
    EXPECT_EQ(label->Font.Style, unsigned(fsBold));
    EXPECT_EQ(label->Font.Color, TColor(0x626262));
    EXPECT_EQ(f->Font.Name, "Tahoma");
    EXPECT_NE(f->FindComponent("Image"), nullptr);
}

TEST(PanelsCreateMessageDialog, AmpersandIsMeasuredAsWritten)
{
    LookScope look;
    // The labels must be as wide as the raw strings, not as the strings with "&&" read as a single
    // "&".
    auto a = CreateMessageDialog("R&&D && Co", mtCustom, {mbOK}, 0);
    auto b = CreateMessageDialog("RR&&DD &&& Co", mtCustom, {mbOK}, 0);
    auto* la = dynamic_cast<TLabel*>(a->FindComponent("Message"));
    auto* lb = dynamic_cast<TLabel*>(b->FindComponent("Message"));
    ASSERT_TRUE(la && lb);
    // Each "&" takes room as a character: the label is as wide as the text
    // measured with no prefix processing at all.
    TCanvasTextMeasurer m(DlgFont, DlgFont);
    EXPECT_EQ(la->Width(), m.LineText("R&&D && Co").cx);
    EXPECT_GT(la->Width(), m.LineText("R&D & Co").cx);
    EXPECT_EQ(lb->Width(), m.LineText("RR&&DD &&& Co").cx);
}

TEST(PanelsCreateMessageDialog, ButtonsMatchTheLayoutOfTheRealFont)
{
    LookScope look;
    TFont textFont = DlgFont;
    TCanvasTextMeasurer m(DlgFont, textFont);
    // The layout is computed with the real dialog font, and the built form must match it rectangle
    // for rectangle.
    TMessageLayout L = LayoutMessageDialog(m, "Salvare?", mtConfirmation, mbYesNoCancel, DialogScreenSize());
    auto f = CreateMessageDialog("Salvare?", mtConfirmation, mbYesNoCancel, dlItalian);
    EXPECT_EQ(f->ClientWidth(), L.Client.cx);
    EXPECT_EQ(f->ClientHeight(), L.Client.cy);
    for (const auto& [b, r] : L.Buttons) {
        // Names are indexed by the button value, which covers the yes, no and cancel buttons of
        // this set.
        const char* names[] = {"Yes", "No", "OK", "Cancel"};
        QWidget* w = f->FindComponent(names[int(b)]);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), QRect(r.Left, r.Top, r.Width(), r.Height()));
    }
    EXPECT_EQ(dynamic_cast<TControl*>(f->FindComponent("Cancel"))->Caption(), "Annulla");
}

TEST(PanelsCreateMessageDialog, LongPathWrapsWithinHalfTheScreen)
{
    LookScope look;
    // A path with a 300-character run and no spaces must still wrap so that the label stays within
    // half the screen.
    std::string path = "/media/hdd/settings/" + std::string(300, 'q') + "/lamedb";
    auto f = CreateMessageDialog(path, mtError, {mbOK}, 0);
    int half = DialogScreenSize().cx / 2;
    auto* label = dynamic_cast<TLabel*>(f->FindComponent("Message"));
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->Width(), half);
    EXPECT_GT(label->Height(), 3 * 13);  // several lines
    EXPECT_LE(f->ClientWidth(), half + 32 + 200);
}

TEST(PanelsCreateMessageDialog, CustomTypeHasNoIconAndTheApplicationTitle)
{
    LookScope look;
    // A custom-type dialog has no icon and takes its caption from the application display name.
    QGuiApplication::setApplicationDisplayName("Chanforge");
    auto f = CreateMessageDialog("x", mtCustom, {mbOK}, dlItalian);
    EXPECT_EQ(f->Caption(), "Chanforge");
    EXPECT_EQ(f->FindComponent("Image"), nullptr);
}

TEST(PanelsCreateMessageDialog, ClassicLookHasFrameAndPushButtons)
{
    LookScope look(false);
    auto f = CreateMessageDialog("x", mtInformation, {mbOK}, DlgLanguage);
    EXPECT_EQ(f->Caption(), "Information");
    EXPECT_FALSE(f->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f->FindComponent("ThePanel"), nullptr);
    EXPECT_NE(dynamic_cast<TCfButton*>(f->FindComponent("OK")), nullptr);
}

TEST(PanelsCreateMessageDialog, RoundedRegionOnlyWithoutThePanel)
{
    LookScope look(false);
    // The rounded region is applied only in the classic look, where there is no panel; it makes
    // the form frameless.
    DlgRounded = true;
    DlgRoundRadius = 40;
    auto f = CreateMessageDialog("x", mtInformation, {mbOK}, 0);
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    QRegion m = f->mask();
    ASSERT_FALSE(m.isEmpty());
    // At radius 40 the corner pixel falls outside the region while the centre stays inside.
    EXPECT_FALSE(m.contains(QPoint(0, 0)));
    EXPECT_TRUE(m.contains(QPoint(f->width() / 2, f->height() / 2)));
}

TEST(PanelsInputQueryDialog, ClientSizedAndEditLimited)
{
    LookScope look;
    auto f = CreateInputQueryDialog("Rinomina", "Nome:", "abc", dlItalian);
    // The control set's own edit (framed like every other), not a bare line edit.
    auto* edit = dynamic_cast<TCfEdit*>(f->FindComponent("Edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->MaxLength(), 255);
    EXPECT_EQ(edit->Text(), "abc");
    // The offered text starts out fully selected.
    EXPECT_EQ(edit->SelText(), "abc");
    EXPECT_EQ(edit->BorderStyle(), TBorderStyle::bsSingle);
    EXPECT_EQ(edit->Font, f->Font);
    QWidget* cancel = f->FindComponent("Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(dynamic_cast<TControl*>(cancel)->Caption(), "Annulla");
    EXPECT_EQ(dynamic_cast<TControl*>(f->FindComponent("OK"))->Caption(), "OK");
    // Client height ends 10 pixels under the buttons.
    EXPECT_EQ(f->ClientHeight(), cancel->geometry().bottom() + 1 + 10);
    TCanvasTextMeasurer m(f->Font, f->Font);
    auto* prompt = dynamic_cast<TLabel*>(f->FindComponent("Prompt"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Width(), m.LineText("Nome:").cx);
    EXPECT_EQ(prompt->Font, f->Font);
}

TEST(PanelsMessageService, DialogServiceShowsTheRealDialog)
{
    LookScope look;
    // Routes Messages() to the real dialog. The Tab moves focus to the second button, so Confirm
    // answers false. The service is cleared afterwards so later tests do not inherit it.
    UseDialogMessages();
    PressKeysLater({Qt::Key_Tab, Qt::Key_Return});
    CloseModalsAfter(3000);
    EXPECT_FALSE(Messages().Confirm("Sovrascrivere?"));
    SetMessageService(nullptr);
}

} // namespace

namespace {

// Runs show with a zero-delay timer that records the position of the active modal widget, then
// lets Enter close the dialog. The result stays at (-1000, -1000) if no modal widget was active
// when the timer fired. The capture of at by reference holds because show returns only after the
// dialog closes.
QPoint ShownPosition(std::function<int()> show)
{
    QPoint at(-1000, -1000);
    QTimer::singleShot(0, [&at] {
        if (QWidget* w = QApplication::activeModalWidget())
            at = w->pos();
    });
    PressKeysLater({Qt::Key_Return});
    CloseModalsAfter(3000);
    show();
    return at;
}

TEST(PanelsMessageDlgPosition, GivenPointCentredOverAControlOrCentredOnTheScreen)
{
    LookScope look;
    // Non-negative coordinates are used exactly as given for the dialog's top-left corner.
    EXPECT_EQ(ShownPosition([] { return MessageDlgPosHelp("x", mtInformation, {mbOK}, 0, 10, 20, 0); }),
              QPoint(10, 20));
    auto f = CreateMessageDialog("x", mtInformation, {mbOK}, 0);
    TSize screen = DialogScreenSize();
    // A dialog with the same content yields the size that screen centring must use, with integer
    // halves.
    QPoint centred(screen.cx / 2 - f->Width() / 2, screen.cy / 2 - f->Height() / 2);
    EXPECT_EQ(ShownPosition([] { return MessageDlgPosHelp("x", mtInformation, {mbOK}, 0, -1, -1, 0); }), centred);
    // Only the negative coordinate keeps the centred value.
    EXPECT_EQ(ShownPosition([] { return MessageDlgPosHelp("x", mtInformation, {mbOK}, 0, 10, -1, 0); }),
              QPoint(10, centred.y()));

    TForm over;
    over.SetBounds(100, 100, 200, 100);
    // Over a control, the dialog is centred on that control's middle, (200, 150), less half its
    // own size.
    QPoint expected(100 + 100 - f->Width() / 2, 100 + 50 - f->Height() / 2);
    EXPECT_EQ(ShownPosition([&] { return MessageDlg("x", mtInformation, {mbOK}, 0, &over); }), expected);
    EXPECT_EQ(DlgCenterOver, &over);  // kept until the next call
    // A later call without a control centres on the screen again, even though DlgCenterOver still
    // holds the old form.
    EXPECT_EQ(ShownPosition([] { return MessageDlg("x", mtInformation, {mbOK}); }), centred);

    // A control destroyed after centring a dialog is forgotten, not read.
    auto gone = std::make_unique<TForm>();
    gone->SetBounds(0, 0, 50, 50);
    // While the form lives the dialog is centred over it. After reset, the next dialog falls back
    // to screen centring.
    EXPECT_NE(ShownPosition([&] { return MessageDlg("x", mtInformation, {mbOK}, 0, gone.get()); }), centred);
    gone.reset();
    EXPECT_EQ(ShownPosition([] { return MessageDlgLang("x", mtInformation, {mbOK}, 0, 0); }), centred);
}

TEST(PanelsMessageDlgHelp, HelpButtonAsksForTheTopicAndLeavesTheDialogOpen)
{
    LookScope look;
    int topic = -1;
    DlgHelpHandler = [&](int t) { topic = t; };
    QTimer::singleShot(0, [] {
        auto* help = dynamic_cast<TGlossButton*>(QApplication::activeModalWidget()->findChild<QWidget*>("Help"));
        ASSERT_NE(help, nullptr);
        // Clicking Help passes the help context to DlgHelpHandler without closing the dialog. Esc
        // then answers OK, since there is no Cancel button.
        help->Click();
        EXPECT_NE(QApplication::activeModalWidget(), nullptr);  // Help closes nothing
        PressKeysLater({Qt::Key_Escape});
    });
    CloseModalsAfter(3000);
    EXPECT_EQ(MessageDlg("x", mtInformation, {mbOK, mbHelp}, 42), mrOk);
    EXPECT_EQ(topic, 42);
    DlgHelpHandler = nullptr;
}

} // namespace

namespace {

TEST(PanelsMessageForm, GradientBackgroundWithoutThePanel)
{
    LookScope look(false);
    // Only the classic look, without the panel, paints this gradient.
    DlgGradient = true;
    DlgGradientFrom = clNavy;
    DlgGradientTo = clBlack;
    auto f = CreateMessageDialog("x", mtCustom, {mbOK}, 0);
    f->Render();
    const QImage& img = f->BackBuffer();
    // Top to bottom from navy to black, one colour per row.
    EXPECT_EQ(FromPixel(ReadPixel(img, 2, 0)), clNavy);
    TColor last = FromPixel(ReadPixel(img, 2, img.height() - 1));
    EXPECT_LE(GetBValue(last), 4);
    TColor mid = FromPixel(ReadPixel(img, 2, img.height() / 2));
    // Halfway down, navy's blue of 128 has fallen to about 64, and red stays 0.
    EXPECT_NEAR(GetBValue(mid), 64, 4);
    EXPECT_EQ(GetRValue(mid), 0);
}

} // namespace

namespace {

// Index 5 is empty in every language, and every other index is non-empty in every language.
// Entries 6 to 16 are the button captions. An unknown language number reads the English row.
TEST(PanelsMessageDlgTexts, LanguageRows)
{
    const std::vector<std::string> english = {"Cancel", "Warning", "Error", "Information", "Confirm", "",
                                              "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All",
                                              "No to all", "Yes to all", "Help"};
    const std::vector<std::string> italian = {"Annulla", "Attenzione", "Errore", "Informazione", "Conferma", "",
                                              "Si", "No", "OK", "Annulla", "Termina", "Riprova", "Ignora",
                                              "Tutti", "No a tutti", "Si a tutti", "Aiuto!"};
    for (int i = 0; i < DlgTextCount; ++i) {
        EXPECT_EQ(DlgText(dlEnglish, i), english[size_t(i)]) << i;
        EXPECT_EQ(DlgText(dlItalian, i), italian[size_t(i)]) << i;
    }
    EXPECT_STREQ(DlgText(dlGerman, 4), "Bestätigung");
    EXPECT_STREQ(DlgText(dlGerman, 14), "Nein zu allen");
    EXPECT_STREQ(DlgText(dlFrench, 11), "Réessayer");
    EXPECT_STREQ(DlgText(dlSpanish, 1), "Precaución");
    EXPECT_STREQ(DlgText(dlDutch, 16), "?");
    for (int lang = 0; lang < DlgLanguageCount; ++lang) {
        EXPECT_STREQ(DlgText(lang, 5), "") << lang;
        for (int i = 0; i < DlgTextCount; ++i)
            if (i != 5) {
                EXPECT_STRNE(DlgText(lang, i), "") << lang << " " << i;
            }
    }
    EXPECT_STREQ(DlgText(99, 6), "Yes");  // an unknown language reads English
}

TEST(PanelsMessageDlgTexts, ButtonCaptionsFollowTheLanguage)
{
    LookScope look(false);
    // The French captions cover both the window caption and the five buttons of this set.
    auto f = CreateMessageDialog("x", mtWarning, mbYesAllNoAllCancel, dlFrench);
    EXPECT_EQ(f->Caption(), "Avertissement");
    const std::pair<const char*, const char*> expected[] = {
        {"Yes", "Oui"}, {"No", "Non"}, {"Cancel", "Annuler"}, {"NoToAll", "Non pour tous"}, {"YesToAll", "Oui pour tous"}};
    for (const auto& [name, caption] : expected) {
        auto* b = dynamic_cast<TControl*>(f->FindComponent(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->Caption(), caption);
    }
    // Left to right in the order of the button table.
    EXPECT_LT(f->FindComponent("No")->x(), f->FindComponent("Cancel")->x());
    EXPECT_LT(f->FindComponent("Cancel")->x(), f->FindComponent("NoToAll")->x());
    EXPECT_LT(f->FindComponent("NoToAll")->x(), f->FindComponent("YesToAll")->x());
}

} // namespace

namespace {

TEST(PanelsInputQueryKeys, ALongerOfferedValueComesBackWhole)
{
    LookScope look;
    // A value longer than the 255 limit, accepted without editing, comes back whole, unlike the
    // typed text in TypedTextIsReturnedAndLimitedTo255.
    std::string v(300, 'n');
    PressKeysLater({Qt::Key_Return});
    CloseModalsAfter(3000);
    EXPECT_TRUE(InputQuery("Rename", "Name:", v));
    EXPECT_EQ(v, std::string(300, 'n'));
}

TEST(PanelsCreateMessageDialog, TabsAreMeasuredAsTheyAreDrawn)
{
    LookScope look;
    auto f = CreateMessageDialog("Name\tValue", mtCustom, {mbOK}, 0);
    auto* label = dynamic_cast<TLabel*>(f->FindComponent("Message"));
    ASSERT_NE(label, nullptr);
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas c(&scratch);
    c.Font = label->Font;
    // DT_CALCRECT writes the measured width into Right, starting from a 1000-wide, zero-high box.
    // Using the label's own draw flags makes tab expansion count exactly as it does when drawn.
    TRect r(0, 0, 1000, 0);
    DrawText(c, "Name\tValue", r, DT_CALCRECT | label->DrawFlags());
    EXPECT_EQ(label->Width(), r.Right);
}

} // namespace

namespace {

TEST(PanelsInputQueryDialog, ControlsWhereTheLayoutPutsThem)
{
    LookScope look;
    TFont font = DlgFont;
    TCanvasTextMeasurer m(font, font);
    TQueryLayout L = LayoutInputQuery(m, "Nome del bouquet:", DialogScreenSize());
    auto f = CreateInputQueryDialog("Nuovo", "Nome del bouquet:", "", dlItalian);
    auto rectOf = [&](const char* name) {
        QRect g = f->FindComponent(name)->geometry();
        return Bounds(g.x(), g.y(), g.width(), g.height());
    };
    EXPECT_EQ(rectOf("Prompt"), L.Prompt);
    EXPECT_EQ(rectOf("Edit"), L.Edit);
    EXPECT_EQ(rectOf("OK"), L.Ok);
    EXPECT_EQ(rectOf("Cancel"), L.Cancel);
    EXPECT_EQ(TSize(f->ClientWidth(), f->ClientHeight()), L.Client);
    EXPECT_EQ(TPoint(f->x(), f->y()), L.Position);
    // With Tahoma 10 bold: X and Y from the alphabet, the edit box 8 pixels
    // taller than a line of text.
    EXPECT_EQ(L.Edit.Height(), L.Units.Y + 8);
    // The client width is 180 quarter-character units: with the fixed X of 7 that is 315, as in
    // the input query layout table.
    EXPECT_EQ(L.Client.cx, MulDiv(180, L.Units.X, 4));
}

} // namespace
