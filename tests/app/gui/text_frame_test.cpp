// The text window on a real frame: what it shows, Save, Save As, the
// question before an edited window closes, Reload and the menu commands.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/base/gui/text_frame.h"
#include "app/base/program_state.h"
#include "platform/window_documents.h"
#include "tests/support/dialog_harness.h"
#include "app/base/output_settings.h"

namespace {

// Opens real text windows and drives them by menu events and window calls, then compares the
// control, the files on disk and the shared ProgramState and TextFilePath with what is expected.
// Open builds the window on the fixture's geometry_ and open_, Type edits its text and Menu runs a
// command. Files, questions and messages are answered through the seam inherited from DialogTest,
// so an answer has to be queued before the call that brings up its dialog. The window writes to
// geometry_ and open_, so both have to outlive it.
class TextFrameTest : public kxtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    oldFolder_ = std::filesystem::current_path();
    ProgramState.ProductIdentity[0] = "KELVRIX";
    // Negative on purpose: opening a window turns the shared record's -10 into 10, which the tests
    // then read as the point size.
    ProgramState.TextFontSettings.Size = -10;
    std::snprintf(ProgramState.TextFontSettings.FaceName, 256, "%s", "Monaco");
    // Left, top, client width and client height, followed by a flag that the window leaves alone.
    // These four lie inside the accepted limits, so they are used as they are.
    geometry_[0] = 30;
    geometry_[1] = 40;
    geometry_[2] = 600;
    geometry_[3] = 450;
    geometry_[4] = 1;
    report_ = dir_.Write("LISTING.KXD", "Cell transformation\n  a = 4.9134\n");
  }

  // Only open_ tells whether frame_ may still be used: the pointer is not cleared when a test
  // closes its window, and the window is deleted at the next idle pass.
  void TearDown() override {
    if (open_ && frame_) {
      // Clears the modified flag, so that closing has no edits to ask about and no question comes
      // up that the test did not queue.
      frame_->Text()->DiscardEdits();
      frame_->Close(true);
    }
    wxTheApp->ProcessIdle();  // destroys the closed windows
    std::filesystem::current_path(oldFolder_);  // Save As moves to the data folder
    DialogTest::TearDown();
  }

  // The file is loaded inside the constructor, so a message about a failed load has to be queued
  // before this call. The window has no parent and is freed by wxWidgets after it closes; a second
  // call replaces frame_, so the earlier window has to be closed first.
  TextFrame* Open(const std::string& path) {
    frame_ = new TextFrame(geometry_, &open_, path, nullptr, wxID_ANY, "KELVRIX - Transformed Data");
    return frame_;
  }

  // Dispatches the command directly instead of queueing it, so the handler and its dialogs have
  // finished when this returns.
  void Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame_);
    frame_->ProcessWindowEvent(event);
  }

  // Types at the end of the text, as the user would.
  void Type(const wxString& text) {
    frame_->Text()->SetInsertionPointEnd();
    frame_->Text()->WriteText(text);
    // wxTextCtrl may treat text written by the program as unmodified, so the flag a user's typing
    // would set is set by hand.
    frame_->Text()->MarkDirty();
  }

  std::filesystem::path oldFolder_;
  kxtest::TempDir dir_;
  int32_t geometry_[5] = {};
  bool open_ = false;
  TextFrame* frame_ = nullptr;
  std::string report_;
};

// A font record of size 0 (settings that never gave one) would draw the text
// at no size at all: the window shows it in the normal font's size.
TEST_F(TextFrameTest, ARecordWithoutASizeStillShowsTheText) {
  ProgramState.TextFontSettings.Size = 0;
  Open(report_);
  EXPECT_EQ(wxNORMAL_FONT->GetPointSize(), frame_->Text()->GetFont().GetPointSize());
  EXPECT_GT(frame_->Text()->GetFont().GetPointSize(), 0);
}

TEST_F(TextFrameTest, AWindowShowsItsFileInThePositiveTextFontWithItsMenus) {
  Open(report_);
  ASSERT_TRUE(open_);
  EXPECT_TRUE(frame_->IsShown());
  EXPECT_EQ("KELVRIX - Transformed Data", frame_->GetTitle());
  EXPECT_EQ("frame", frame_->GetName());
  EXPECT_EQ("Cell transformation\n  a = 4.9134\n", frame_->Text()->GetValue());
  EXPECT_FALSE(frame_->Text()->IsModified());
  EXPECT_EQ(0, frame_->Text()->GetInsertionPoint());
  EXPECT_EQ("text", frame_->Text()->GetName());
  EXPECT_TRUE(frame_->Text()->IsMultiLine());
  EXPECT_EQ(report_, TextFilePath);
  EXPECT_EQ(report_, frame_->FilePath());

  EXPECT_EQ(10, ProgramState.TextFontSettings.Size) << "the size is made positive in the record";
  EXPECT_EQ(10, frame_->Text()->GetFont().GetPointSize());

  // "Monaco" is drawn with an installed fixed-pitch face: the columns of a
  // listing line up.
  EXPECT_TRUE(frame_->Text()->GetFont().IsFixedWidth()) << frame_->Text()->GetFont().GetFaceName();

  wxMenuBar* bar = frame_->GetMenuBar();
  ASSERT_NE(nullptr, bar);
  ASSERT_EQ(4u, bar->GetMenuCount());
  EXPECT_EQ("&File", bar->GetMenuLabel(0));
  EXPECT_EQ("&Edit", bar->GetMenuLabel(1));
  EXPECT_EQ("&Window", bar->GetMenuLabel(2));
  EXPECT_EQ("&Help", bar->GetMenuLabel(3));
  struct Item {
    int id;
    const char* label;
  };
  const std::vector<Item> items = {
      {18449, "&Close"},          {18450, "&Save"},          {18451, "&Save As"},
      {18444, "&Print..."},       {18441, "&Page Set&up"},   {18442, "Page Margins"},
      {18445, "Cu&t\tCtrl+X"},     {18446, "&Copy\tCtrl+C"},   {18447, "&Paste\tCtrl+V"},
      {18448, "Select A&ll\tCtrl+A"}, {18439, "&Help Topics...\tCtrl+H"},
      {24561, "&About KELVRIX..."}, {18455, "&Font..."},      {18804, "&Main Window"},
      {18809, "&Bonds and Angles Text Window - New Atoms"},
  };
  for (const Item& item : items) {
    wxMenuItem* found = bar->FindItem(item.id);
    ASSERT_NE(nullptr, found) << item.id;
    EXPECT_EQ(item.label, found->GetItemLabel()) << item.id;
  }
}

// Each value is judged on its own. A position below 0 becomes 0 and one too large becomes 20; a
// width or height out of range becomes 500 or 400. So {-5, 2000, 50, 5000} opens at 0, 20 with 500
// by 400, while the limits themselves, such as 1000, 4000 and 100 in the third case, are kept.
TEST_F(TextFrameTest, TheSavedGeometryIsClampedWhenTheWindowOpens) {
  struct Case {
    int32_t rect[4];
    wxRect expected;
  };
  const std::vector<Case> cases = {
      {{-5, 2000, 50, 5000}, wxRect(0, 20, 500, 400)},
      {{30, 40, 600, 450}, wxRect(30, 40, 600, 450)},
      {{1000, 0, 4000, 100}, wxRect(1000, 0, 4000, 100)},
      {{1001, -1, 99, 4001}, wxRect(20, 0, 500, 400)},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) geometry_[i] = c.rect[i];
    Open(report_);
    EXPECT_EQ(c.expected.GetPosition(), frame_->GetPosition()) << c.rect[0] << "," << c.rect[1];
    // The stored size is that of the client area; the outer size would also depend on the window
    // manager's borders.
    EXPECT_EQ(c.expected.GetSize(), frame_->GetClientSize()) << c.rect[2] << "x" << c.rect[3];
    frame_->Close(true);
    EXPECT_FALSE(open_);
    wxTheApp->ProcessIdle();
  }
}

// No question is queued, since nothing was edited. Closing writes the moved position and client
// size back into the caller's array, and the file keeps its text.
TEST_F(TextFrameTest, ClosingAnUneditedWindowAsksNothingAndKeepsItsPlace) {
  Open(report_);
  frame_->Move(50, 60);
  frame_->SetClientSize(520, 410);
  Menu(kTextCloseId);
  EXPECT_FALSE(open_);
  EXPECT_EQ(50, geometry_[0]);
  EXPECT_EQ(60, geometry_[1]);
  EXPECT_EQ(520, geometry_[2]);
  EXPECT_EQ(410, geometry_[3]);
  EXPECT_EQ(1, geometry_[4]) << "the flag is the caller's";
  EXPECT_EQ("Cell transformation\n  a = 4.9134\n", kxtest::ReadWholeFile(report_));
}

TEST_F(TextFrameTest, AnEditedWindowAsksBeforeItClosesAndYesSavesTheEdits) {
  struct Case {
    kx::Answer answer;
    std::string file;
  };
  const std::vector<Case> cases = {
      {kx::Answer::Yes, "Cell transformation\n  a = 4.9134\nchecked\n"},
      {kx::Answer::No, "Cell transformation\n  a = 4.9134\n"},
  };
  for (const Case& c : cases) {
    // A new folder for each pass, so that the text saved by the Yes case cannot reach the No case.
    kxtest::TempDir dir;
    const std::string path = dir.Write("LISTING.KXD", "Cell transformation\n  a = 4.9134\n");
    Open(path);
    Type("checked\n");
    seam.ExpectQuestion(path, "Save changes to file:", kx::MessageStyle::YesNo, c.answer);
    frame_->Close();  // the close box
    EXPECT_FALSE(open_);
    EXPECT_EQ(c.file, kxtest::ReadWholeFile(path));
    wxTheApp->ProcessIdle();
    seam.VerifyDone();
  }
}

TEST_F(TextFrameTest, SaveWritesTheEditsToTheWindowsFile) {
  Open(report_);
  EXPECT_EQ(report_, WindowDocumentPath(frame_));
  Type("b = 5.4052\n");
  EXPECT_EQ("*KELVRIX - Transformed Data", frame_->GetTitle()) << "edited, as the desktop shows it";
  Menu(kTextSaveId);
  EXPECT_EQ("KELVRIX - Transformed Data", frame_->GetTitle());
  EXPECT_EQ("Cell transformation\n  a = 4.9134\nb = 5.4052\n", kxtest::ReadWholeFile(report_));
  EXPECT_FALSE(frame_->Text()->IsModified());
}

TEST_F(TextFrameTest, SaveAsSavesToTheChosenFileRetitlesAndLaterSavesGoThere) {
  ProgramState.DialogPath = dir_.path();
  std::snprintf(ProgramState.DataFolder, sizeof ProgramState.DataFolder, "%s", dir_.path().c_str());
  Open(report_);
  Type("edited\n");
  const std::string copy = dir_.File("report.txt");
  seam.ExpectSaveFile(copy);
  Menu(kTextSaveAsId);
  ASSERT_EQ(1u, seam.fileRequests.size());
  const kx::FileRequest& request = seam.fileRequests[0];
  EXPECT_TRUE(request.save);
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_EQ("Save a Text File", request.title);
  EXPECT_EQ(dir_.path(), request.folder);
  // The suggested name is that of the current file without its extension: LISTING.KXD gives
  // LISTING.
  EXPECT_EQ("LISTING", request.defaultName);
  EXPECT_EQ("Text files (*.txt)|*.txt;*.TXT", request.filter);
  EXPECT_EQ(nullptr, request.parent);

  EXPECT_EQ("Text file [report.txt]", frame_->GetTitle());
  EXPECT_EQ(copy, WindowDocumentPath(frame_));
  EXPECT_EQ("Cell transformation\n  a = 4.9134\nedited\n", kxtest::ReadWholeFile(copy));
  EXPECT_EQ("Cell transformation\n  a = 4.9134\n", kxtest::ReadWholeFile(report_));
  EXPECT_EQ(report_, TextFilePath) << "Print still names the file loaded last";
  EXPECT_EQ(dir_.path(), ProgramState.DialogPath);
  EXPECT_EQ(std::filesystem::path(dir_.path()), std::filesystem::current_path())
      << "the data folder becomes the working folder";

  // The second edit shows which path the window now holds: a plain Save adds it to the copy and
  // leaves the first file alone.
  Type("again\n");
  Menu(kTextSaveId);
  EXPECT_EQ("Cell transformation\n  a = 4.9134\nedited\nagain\n", kxtest::ReadWholeFile(copy));
  EXPECT_EQ("Cell transformation\n  a = 4.9134\n", kxtest::ReadWholeFile(report_));
}

// The window stays tied to its first file and its edits stay unsaved, which the star in the title
// still shows.
TEST_F(TextFrameTest, ACancelledSaveAsChangesNothing) {
  Open(report_);
  Type("edited\n");
  seam.ExpectSaveFile("");
  Menu(kTextSaveAsId);
  EXPECT_EQ("*KELVRIX - Transformed Data", frame_->GetTitle());
  EXPECT_EQ(report_, frame_->FilePath());
  EXPECT_TRUE(frame_->Text()->IsModified());
}

// No question is queued although the text was edited: reloading drops the edits, writes nothing to
// the old file and moves both the window's path and TextFilePath to the new one.
TEST_F(TextFrameTest, ReloadReplacesEvenEditedTextWithoutAskingAndKeepsTheTitle) {
  Open(report_);
  Type("edited\n");
  const std::string next = dir_.Write("BONDS.KXD", "Bond lengths\n");
  ReloadTextFrame(frame_, next);
  EXPECT_EQ("Bond lengths\n", frame_->Text()->GetValue());
  EXPECT_FALSE(frame_->Text()->IsModified());
  EXPECT_EQ(next, frame_->FilePath());
  EXPECT_EQ(next, TextFilePath);
  EXPECT_EQ("KELVRIX - Transformed Data", frame_->GetTitle());
  EXPECT_EQ("Cell transformation\n  a = 4.9134\n", kxtest::ReadWholeFile(report_));
}

TEST_F(TextFrameTest, AFileThatCannotBeLoadedLeavesTheWindowEmpty) {
  seam.ExpectMessage("File couldn't be loaded.", "Error");
  Open(dir_.File("missing.KXD"));
  EXPECT_TRUE(open_);
  EXPECT_TRUE(frame_->Text()->IsEmpty());
}

// The question has no Cancel; a save that fails keeps the window and its
// edits instead of dropping them.
TEST_F(TextFrameTest, AFailedSaveOnClosingKeepsTheWindowAndItsEdits) {
  Open(report_);
  Type("edited\n");
  // Drops the first edit, so that only the line typed next is left at the end.
  ReloadTextFrame(frame_, report_);
  Type("kept\n");
  // The folder does not exist, so writing the file fails.
  const std::string gone = dir_.File("no such folder/LISTING.KXD");
  // The window's file is now one that cannot be written.
  seam.ExpectSaveFile(gone);
  seam.ExpectMessage("The text couldn't be saved.", "Error");
  Menu(kTextSaveAsId);
  // The question names the path just chosen: the window keeps it even though saving there failed,
  // so Yes fails again with a second message.
  seam.ExpectQuestion(gone, "Save changes to file:", kx::MessageStyle::YesNo, kx::Answer::Yes);
  seam.ExpectMessage("The text couldn't be saved.", "Error");
  // Not forced, which lets the window refuse to close when the save fails.
  frame_->Close();
  EXPECT_TRUE(open_);
  EXPECT_TRUE(frame_->IsShown());
  EXPECT_TRUE(frame_->Text()->IsModified());
  EXPECT_EQ("Cell transformation\n  a = 4.9134\nkept\n", frame_->Text()->GetValue());
}

TEST_F(TextFrameTest, TheMenuCommandsReachTheirServices) {
  Open(report_);
  OutputSettings.ShowPrintDialog = 0;
  // Print: the first print's Page Setup, then the print dialog in any case.
  seam.ExpectDialog("PAGESETUP", 128);
  seam.ExpectDialog("PRINT", 128);
  Menu(kTextPrintId);
  EXPECT_EQ(0, OutputSettings.ShowPrintDialog) << "put back after printing";

  seam.ExpectHelpPage("main_index.htm");
  Menu(kTextHelpTopicsId);

  seam.ExpectMessage("KELVRIX 1.0\nCrystal structures: import, transformation and diffraction patterns.",
                     "About KELVRIX");
  ProgramState.ProductIdentity[5] = "KELVRIX 1.0";
  Menu(kTextAboutId);

  seam.ExpectDialog("STR_MACMARG", wxID_CANCEL);
  Menu(kTextPageMarginsId);
  seam.ExpectDialog("PAGESETUP", 128);
  Menu(kTextPageSetupId);

  // The font chooser: whatever the answer, the record's font is put on the
  // whole text.
  seam.ExpectDialog("FONTCHOOSER", wxID_CANCEL);
  // The chooser is cancelled, so the 14 can only come from the record; the window was opened with
  // 10.
  ProgramState.TextFontSettings.Size = 14;
  Menu(kTextFontId);
  EXPECT_EQ(14, frame_->Text()->GetFont().GetPointSize());
  wxTextAttr style;
  // Position 3 lies in text loaded before the change, so this shows that existing characters were
  // restyled and not just the default for new ones.
  ASSERT_TRUE(frame_->Text()->GetStyle(3, style));
  EXPECT_EQ(14, style.GetFont().GetPointSize());

  Menu(kTextSelectAllId);
  long from = -1, to = -1;
  frame_->Text()->GetSelection(&from, &to);
  EXPECT_EQ(0, from);
  EXPECT_EQ(frame_->Text()->GetLastPosition(), to);
  EXPECT_FALSE(frame_->Text()->IsModified());
}

TEST_F(TextFrameTest, ClosingTheTextWindowsAsksAboutEachEditedOne) {
  Open(report_);
  TextFrame* first = frame_;
  bool secondOpen = false;
  int32_t secondGeometry[5] = {0, 0, 500, 400, 0};
  const std::string other = dir_.Write("POWDER.KXD", "Powder\n");
  auto* second = new TextFrame(secondGeometry, &secondOpen, other, nullptr, wxID_ANY, "Powder");
  (void)second;
  frame_ = first;
  Type("edited\n");
  // One question for two windows: the second was not edited and closes without asking.
  seam.ExpectQuestion(report_, "Save changes to file:", kx::MessageStyle::YesNo, kx::Answer::Yes);
  EXPECT_TRUE(CloseTextWindows());
  EXPECT_FALSE(open_);
  EXPECT_FALSE(secondOpen);
  EXPECT_EQ("Cell transformation\n  a = 4.9134\nedited\n", kxtest::ReadWholeFile(report_));
  wxTheApp->ProcessIdle();  // the second window goes before its flag
}

}  // namespace
