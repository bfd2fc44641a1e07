/*
 * Drives the font chooser as a user would and checks what it shows and what it writes back to the
 * caller. Most tests go through Choose, which opens the dialog on a Font with three made-up faces
 * and runs a callback while it is open; the callback reads or changes controls and then presses OK
 * or Cancel or closes the box. The last two tests leave that path: one calls ChooseFont with an
 * empty face list, the other calls RunFontDialog on a FontRecord with the faces really installed.
 */
#include "app/base/gui/font_dialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>

#include <cstring>
#include <string>

#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

// Zero-based: the eight listed sizes take 0 to 7, so adding or removing a size moves this value.
constexpr int kOtherEntry = 8;  // the size choice's "other"
const char* const kIntCaption = "Error retrieving integer from input box";

// Known faces in a known order make list positions predictable on any machine: Beta Mono is index
// 1.
wxArrayString ThreeFaces() {
  wxArrayString faces;
  faces.Add("Alpha Mono");
  faces.Add("Beta Mono");
  faces.Add("Gamma Mono");
  return faces;
}

// A selection made as the user makes it: the control's event is sent.
void PickListEntry(wxWindow& dialog, int index) {
  auto* list = Control<wxListBox>(dialog, kFontFaceListId);
  if (!list) return;
  // In wxWidgets SetSelection sends no event, so without the one built below the dialog's handlers
  // would not hear of the choice.
  list->SetSelection(index);
  wxCommandEvent event(wxEVT_LISTBOX, kFontFaceListId);
  event.SetEventObject(list);
  event.SetInt(index);
  list->ProcessWindowEvent(event);
}

// The entry is a position in the choice, not a point size: 5 picks "24".
void PickSize(wxWindow& dialog, int entry) {
  auto* choice = Control<wxChoice>(dialog, kFontSizeChoiceId);
  if (!choice) return;
  choice->SetSelection(entry);
  wxCommandEvent event(wxEVT_CHOICE, kFontSizeChoiceId);
  event.SetEventObject(choice);
  event.SetInt(entry);
  choice->ProcessWindowEvent(event);
}

// The caller's side of the chooser: the values it starts from and, after OK, the ones written
// back. The defaults open on the entry "12" with both style boxes clear.
struct Font {
  char face[256] = {};
  int32_t size = 12;
  int32_t weight = 40;
  int32_t italic = 0;
  explicit Font(const char* name, int32_t points = 12, int32_t w = 40, int32_t i = 0)
      : size(points), weight(w), italic(i) {
    // Copies at most 255 bytes; the zeroed array keeps its terminator even for a longer name.
    std::strncpy(face, name, sizeof face - 1);
  }
};

class FontDialogTest : public DialogTest {
 protected:
  // Runs the chooser on `font` with the three test faces; `user` plays in
  // the open dialog.
  bool Choose(Font& font, const std::function<void(Cmacfntdlg&)>& user) {
    Cmacfntdlg dialog(nullptr, "Text Font");
    dialog.SetFaceLister(ThreeFaces);
    seam.ExpectRealDialog(kFontChooserName);
    // The second callback plays the user while ChooseFont is still waiting in the first, so
    // whatever it does must end by closing the dialog.
    int result = RunModal(
        dialog,
        [&] { return dialog.ChooseFont(font.face, font.size, font.weight, font.italic) ? 1 : 0; },
        [&] { user(dialog); });
    return result == 1;
  }
};

TEST_F(FontDialogTest, TheDialogHasItsFixedBoxAndControls) {
  // This instance is not shown: name, title, place and size must already be right after
  // construction.
  Cmacfntdlg dialog(nullptr, "powder diagram");
  EXPECT_EQ("dialog", dialog.GetName());
  EXPECT_EQ("powder diagram", dialog.GetTitle());
  EXPECT_EQ(wxPoint(20, 20), dialog.GetPosition());
  EXPECT_EQ(wxSize(480, 300), dialog.GetSize());

  Font font("Beta Mono");
  Choose(font, [](Cmacfntdlg& d) {
    auto* list = Control<wxListBox>(d, kFontFaceListId);
    ASSERT_TRUE(list);
    ASSERT_EQ(3u, list->GetCount());
    EXPECT_EQ("Alpha Mono", list->GetString(0));
    EXPECT_EQ("Gamma Mono", list->GetString(2));
    // The list opens on the caller's face, "Beta Mono", the second of three.
    EXPECT_EQ(1, list->GetSelection());
    EXPECT_EQ(wxPoint(10, 36), list->GetPosition());
    auto* sizes = Control<wxChoice>(d, kFontSizeChoiceId);
    ASSERT_TRUE(sizes);
    ASSERT_EQ(9u, sizes->GetCount());
    const char* entries[] = {"8", "9", "10", "12", "16", "24", "36", "48", "other"};
    for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(entries[i], sizes->GetString(i));
    EXPECT_EQ(wxPoint(280, 36), sizes->GetPosition());
    // No exact width is demanded of the choice, only that it ends left of the OK button.
    EXPECT_LT(sizes->GetRect().GetRight(), d.FindWindow(wxID_OK)->GetPosition().x);
    EXPECT_EQ(wxPoint(330, 64), d.FindWindow(kOtherSizeFieldId)->GetPosition());
    EXPECT_EQ(wxPoint(280, 94), d.FindWindow(kBoldBoxId)->GetPosition());
    EXPECT_EQ(wxPoint(280, 114), d.FindWindow(kItalicBoxId)->GetPosition());
    PressCancel(d);
  });
}

TEST_F(FontDialogTest, TheCallersSizeSelectsItsEntryOrOther) {
  // otherText is what the "other" field shows on opening. A listed size such as 12 leaves it at
  // "11"; an unlisted one such as 14 selects "other" and appears in the field.
  struct Case { int32_t size; int entry; const char* otherText; };
  const Case cases[] = {
      {8, 0, "11"}, {12, 3, "11"}, {48, 7, "11"}, {14, kOtherEntry, "14"}, {6, kOtherEntry, "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Font font("Alpha Mono", c.size);
    int entry = -1;
    wxString other;
    EXPECT_TRUE(Choose(font, [&](Cmacfntdlg& d) {
      entry = Control<wxChoice>(d, kFontSizeChoiceId)->GetSelection();
      other = FieldText(d, kOtherSizeFieldId);
      PressOk(d);
    }));
    EXPECT_EQ(c.entry, entry);
    EXPECT_EQ(c.otherText, other);
    EXPECT_EQ(c.size, font.size);  // OK without changes keeps the size
    seam.VerifyDone();
  }
}

TEST_F(FontDialogTest, TheChosenSizeIsTheEntryOrTheTypedOtherSize) {
  // A null typed leaves the field alone. In the last case 7 lies within the accepted range, yet
  // entry 2 is chosen, so the result is that entry's 10.
  struct Case { int32_t start; int entry; const char* typed; int32_t expected; };
  const Case cases[] = {
      {14, 0, nullptr, 8},            // picking "8"
      {12, 5, nullptr, 24},
      {8, kOtherEntry, "20", 20},
      {14, kOtherEntry, "92", 92},    // the highest accepted
      {12, 2, "7", 10},               // a typed size counts only with "other"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Font font("Alpha Mono", c.start);
    EXPECT_TRUE(Choose(font, [&](Cmacfntdlg& d) {
      PickSize(d, c.entry);
      if (c.typed) SetFieldText(d, kOtherSizeFieldId, c.typed);
      PressOk(d);
    }));
    EXPECT_EQ(c.expected, font.size);
    seam.VerifyDone();
  }
}

TEST_F(FontDialogTest, AnOtherSizeOutsideSixToNinetyTwoRefusesOk) {
  // With a null typed the caller's own size is refused: 100 is not listed, so it lands in the
  // "other" field and exceeds 92.
  struct Case { int32_t start; const char* typed; const char* message; };
  const Case cases[] = {
      {100, nullptr, "Value of 100 is higher than limit of 92"},
      {14, "5", "Value of 5 is lower than limit of 6"},
      {14, "12.5", "'12.5' is invalid"},
      // Refused even while a listed size is chosen.
      {9, "93", "Value of 93 is higher than limit of 92"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Font font("Beta Mono", c.start, 70, 1);
    bool refused = false;
    EXPECT_TRUE(Choose(font, [&](Cmacfntdlg& d) {
      if (c.typed) SetFieldText(d, kOtherSizeFieldId, c.typed);
      // Announced before the press, because the message comes up while OK is being handled.
      seam.ExpectMessage(c.message, kIntCaption);
      refused = !PressOk(d);
      // The refusal leaves the dialog open, so the same run can correct the field and press OK
      // again.
      SetFieldText(d, kOtherSizeFieldId, "30");
      PressOk(d);
    }));
    EXPECT_TRUE(refused);
    // 9 has its own entry, so the corrected 30 is not used there; the starts 100 and 14 open on
    // "other" and end as 30.
    EXPECT_EQ(c.start == 9 ? 9 : 30, font.size);
    seam.VerifyDone();
  }
}

TEST_F(FontDialogTest, BoldAndItalicGiveTheWeightAndItalicValue) {
  // Only two values of each kind come back: 51 and 2 return as 70 and 1 although both boxes stay
  // ticked, and 50 returns as 40.
  struct Case { int32_t weight, italic; bool bold, slanted; int32_t newWeight, newItalic; };
  const Case cases[] = {
      {40, 0, true, false, 70, 0},
      {70, 1, false, true, 40, 1},
      {51, 2, true, true, 70, 1},  // above 50 is bold, above 0 italic
      {50, 0, false, false, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    Font font("Alpha Mono", 12, c.weight, c.italic);
    bool shownBold = false;
    bool shownItalic = false;
    EXPECT_TRUE(Choose(font, [&](Cmacfntdlg& d) {
      // Read before SetCheck below overwrites the state that came from the caller's values.
      shownBold = Control<wxCheckBox>(d, kBoldBoxId)->GetValue();
      shownItalic = Control<wxCheckBox>(d, kItalicBoxId)->GetValue();
      SetCheck(d, kBoldBoxId, c.bold);
      SetCheck(d, kItalicBoxId, c.slanted);
      PressOk(d);
    }));
    EXPECT_EQ(c.weight > 50, shownBold);
    EXPECT_EQ(c.italic > 0, shownItalic);
    EXPECT_EQ(c.newWeight, font.weight);
    EXPECT_EQ(c.newItalic, font.italic);
    seam.VerifyDone();
  }
}

TEST_F(FontDialogTest, AFaceNotAmongTheFixedWidthFacesSelectsTheFirst) {
  // OK alone writes the selected face back, so a caller holding "Monaco" ends up with "Alpha Mono"
  // without having picked anything.
  struct Case { const char* face; const char* chosen; };
  const Case cases[] = {
      {"Monaco", "Alpha Mono"},
      {"gamma mono", "Alpha Mono"},  // the comparison is exact
      {"", "Alpha Mono"},
      {"Gamma Mono", "Gamma Mono"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Font font(c.face);
    EXPECT_TRUE(Choose(font, [](Cmacfntdlg& d) { PressOk(d); }));
    EXPECT_STREQ(c.chosen, font.face);
    seam.VerifyDone();
  }
  // The first face is only a starting point; a pick made afterwards replaces it.
  Font font("Monaco");
  EXPECT_TRUE(Choose(font, [](Cmacfntdlg& d) {
    PickListEntry(d, 1);
    PressOk(d);
  }));
  EXPECT_STREQ("Beta Mono", font.face);
}

TEST_F(FontDialogTest, CancelAndTheCloseBoxWriteNothing) {
  const std::function<void(Cmacfntdlg&)> leave[] = {
      [](Cmacfntdlg& d) { PressCancel(d); },
      [](Cmacfntdlg& d) { d.Close(); },
  };
  for (const auto& how : leave) {
    Font font("Monaco", 14, 40, 0);
    EXPECT_FALSE(Choose(font, [&](Cmacfntdlg& d) {
      // Face, size and bold are all changed first, so anything written before OK would show below.
      // Even the move from the unlisted "Monaco" to the first face has to stay inside the dialog.
      PickListEntry(d, 2);
      PickSize(d, 0);
      SetCheck(d, kBoldBoxId, true);
      how(d);
    }));
    EXPECT_STREQ("Monaco", font.face);
    EXPECT_EQ(14, font.size);
    EXPECT_EQ(40, font.weight);
    EXPECT_EQ(0, font.italic);
    seam.VerifyDone();
  }
}

TEST_F(FontDialogTest, TheSampleFollowsTheFaceAndSizeButNotTheStyle) {
  Font font("Alpha Mono", 12);
  // Captured while the dialog is open and compared afterwards, since the dialog lives only inside
  // Choose.
  wxString faceAfterPick;
  int sizeAfterPick = 0;
  int sizeAfterTyping = 0;
  int sizeAfterBold = 0;
  EXPECT_FALSE(Choose(font, [&](Cmacfntdlg& d) {
    EXPECT_EQ("Alpha Mono", d.SampleFace());
    EXPECT_EQ(12, d.SampleSize());
    PickListEntry(d, 2);
    PickSize(d, 6);
    faceAfterPick = d.SampleFace();
    sizeAfterPick = d.SampleSize();
    // "other" has to be selected for the typed 40 to count; the entry before it was "36".
    PickSize(d, kOtherEntry);
    SetFieldText(d, kOtherSizeFieldId, "40");
    sizeAfterTyping = d.SampleSize();
    SetCheck(d, kBoldBoxId, true);
    sizeAfterBold = d.SampleSize();
    // Update repaints invalidated areas at once, so the painting happens before Cancel closes the
    // dialog.
    d.Update();  // paints the sample
    PressCancel(d);
  }));
  EXPECT_EQ("Gamma Mono", faceAfterPick);
  EXPECT_EQ(36, sizeAfterPick);
  EXPECT_EQ(40, sizeAfterTyping);
  EXPECT_EQ(40, sizeAfterBold);
  EXPECT_STREQ("Alpha Mono", font.face);  // the caller's font is untouched
  EXPECT_EQ(12, font.size);
}

TEST_F(FontDialogTest, NoFixedWidthFaceSaysSoAndKeepsTheFont) {
  Cmacfntdlg dialog(nullptr, "Text Font");
  dialog.SetFaceLister([] { return wxArrayString(); });
  Font font("Monaco", 9, 70, 1);
  seam.ExpectMessage("Can't find any fonts", "Error");
  // Called directly, without RunModal: the message is the whole exchange, and there is no open
  // dialog for a callback to close.
  EXPECT_FALSE(dialog.ChooseFont(font.face, font.size, font.weight, font.italic));
  // A wrong count must stop the test here, as the next lines index the first message.
  ASSERT_EQ(1u, seam.messages.size());
  EXPECT_TRUE(seam.messages[0].centred);
  EXPECT_EQ(kx::MessageStyle::Ok, seam.messages[0].style);
  EXPECT_STREQ("Monaco", font.face);
  EXPECT_EQ(9, font.size);
  EXPECT_EQ(70, font.weight);
  EXPECT_EQ(1, font.italic);
}

TEST_F(FontDialogTest, RunFontDialogChoosesAmongTheInstalledFixedWidthFaces) {
  const wxArrayString installed = FixedWidthFaces();
  ASSERT_FALSE(installed.empty()) << "the test needs an installed fixed-width font";

  // The second face and the colour are not part of the choice; their values are there to show that
  // an accepted choice leaves them alone.
  FontRecord record{};
  std::strcpy(record.FaceName, "Monaco");
  std::strcpy(record.SecondFaceName, "Times");
  record.Size = -14;
  record.Weight = 40;
  record.Italic = 1;
  record.Colour = 123;
  // The answer is fixed in advance here instead of being played by a callback.
  seam.ExpectDialog(kFontChooserName, wxID_CANCEL);
  EXPECT_FALSE(RunFontDialog("Text Font", record, nullptr));
  EXPECT_EQ(14, record.Size);  // made positive whatever the answer
  EXPECT_STREQ("Monaco", record.FaceName);
  EXPECT_EQ(1, record.Italic);

  // OK in the dialog as it opens: the first installed face, size 14 as "other".
  seam.ExpectDialog(kFontChooserName, wxID_OK);
  // Works on the record as the cancelled call left it, so the size is already 14 rather than -14.
  EXPECT_TRUE(RunFontDialog("Text Font", record, nullptr));
  // The record holds the face name as UTF-8, which matters for names outside ASCII.
  EXPECT_EQ(installed[0].utf8_string(), record.FaceName);
  EXPECT_EQ(14, record.Size);
  EXPECT_EQ(40, record.Weight);
  EXPECT_EQ(1, record.Italic);
  EXPECT_STREQ("Times", record.SecondFaceName);
  EXPECT_EQ(123, record.Colour);
}

}  // namespace
