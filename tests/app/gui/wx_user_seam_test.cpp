// The seam on screen: what each request shows and how answers come back.
#include <vector>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/base/gui/wx_user_seam.h"
#include "tests/support/gui_testing.h"

namespace {

// wxTEST_DIALOG answers the dialog by code: the expectation records what the dialog was given and
// returns the pressed id as the result of ShowModal. Each row pairs a request with the wx style
// bits it must turn into and the answer that the pressed button must give back.
TEST(WxUserSeam, AMessageShowsItsTextCaptionButtonsAndIconAndGivesTheAnswer) {
  struct Case {
    kx::MessageStyle style;
    kx::MessageIcon icon;
    long buttons;
    long iconStyle;
    int pressed;
    kx::Answer answer;
  };
  const std::vector<Case> cases = {
      {kx::MessageStyle::Ok, kx::MessageIcon::None, wxOK, wxICON_NONE, wxID_OK, kx::Answer::Ok},
      {kx::MessageStyle::OkCancel, kx::MessageIcon::Information, wxOK | wxCANCEL,
       wxICON_INFORMATION, wxID_CANCEL, kx::Answer::Cancel},
      {kx::MessageStyle::YesNo, kx::MessageIcon::Question, wxYES_NO, wxICON_QUESTION, wxID_NO,
       kx::Answer::No},
      {kx::MessageStyle::YesNoCancel, kx::MessageIcon::Exclamation, wxYES_NO | wxCANCEL,
       wxICON_EXCLAMATION, wxID_YES, kx::Answer::Yes},
      {kx::MessageStyle::YesNoCancel, kx::MessageIcon::Error, wxYES_NO | wxCANCEL, wxICON_ERROR,
       wxID_CANCEL, kx::Answer::Cancel},
  };
  WxUserSeam seam;
  for (const Case& c : cases) {
    kx::MessageRequest request;
    request.text = "Limit reached for atoms: 192";
    request.caption = "Warning";
    request.style = c.style;
    request.icon = c.icon;
    kxtest::SeenMessage seen;
    kx::Answer answer = kx::Answer::Ok;
    wxTEST_DIALOG(answer = seam.ShowMessage(request), kxtest::ExpectMessageDialog(&seen, c.pressed));
    // The checks below mean nothing unless the dialog was met, so the test stops here. seen is new
    // for each case, which keeps the values of the previous one out.
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ("Limit reached for atoms: 192", seen.message);
    EXPECT_EQ("Warning", seen.caption);
    // Masked and compared as a whole, so that a button too many fails as well as a missing one:
    // YesNo must not carry wxCANCEL.
    EXPECT_EQ(c.buttons, seen.style & (wxOK | wxCANCEL | wxYES_NO));
    EXPECT_EQ(c.iconStyle, seen.style & wxICON_MASK);
    EXPECT_TRUE(seen.style & wxCENTRE);
    EXPECT_EQ(static_cast<int>(c.answer), static_cast<int>(answer));
  }
}

// A caption that leads in to its message shows in the box itself: the save
// question names the file under "Save changes to file:".
TEST(WxUserSeam, TheSaveQuestionShowsItsCaptionAndTheFileName) {
  WxUserSeam seam;
  kx::MessageRequest request;
  request.text = "/home/user/quartz.kxo";
  request.caption = "Save changes to file:";
  request.style = kx::MessageStyle::YesNoCancel;
  kxtest::SeenMessage seen;
  kx::Answer answer = kx::Answer::Ok;
  wxTEST_DIALOG(answer = seam.ShowMessage(request), kxtest::ExpectMessageDialog(&seen, wxID_NO));
  EXPECT_EQ("Save changes to file:", seen.caption);
  // The caption takes the place of the message, and the request's text moves to the extended
  // message.
  EXPECT_EQ("Save changes to file:", seen.message);
  EXPECT_EQ("/home/user/quartz.kxo", seen.extendedMessage);
  EXPECT_EQ(static_cast<int>(kx::Answer::No), static_cast<int>(answer));

  request.caption = "Warning";  // other captions keep the text as the message
  request.style = kx::MessageStyle::Ok;
  wxTEST_DIALOG(seam.ShowMessage(request), kxtest::ExpectMessageDialog(&seen, wxID_OK));
  EXPECT_EQ("/home/user/quartz.kxo", seen.message);
  // seen still held the file name here from the first dialog, so the second one must really have
  // an empty extended message.
  EXPECT_EQ("", seen.extendedMessage);
}

// wxGTK shows no title for its own default caption, "Message": the box gets
// one that looks the same and is not that default.
TEST(WxUserSeam, TheCaptionMessageIsGivenAsATitleThatTheToolkitShows) {
  WxUserSeam seam;
  kx::MessageRequest request;
  request.text = "No atoms found in import file";
  request.caption = "Message";
  kxtest::SeenMessage seen;
  wxTEST_DIALOG(seam.ShowMessage(request), kxtest::ExpectMessageDialog(&seen, wxID_OK));
  // The two checks belong together: the title must differ from the default, yet read the same once
  // the blanks at both ends are stripped.
  EXPECT_NE(wxString(wxMessageBoxCaptionStr), seen.caption);
  EXPECT_EQ("Message", seen.caption.Strip(wxString::both));
  EXPECT_EQ("No atoms found in import file", seen.message);
}

TEST(WxUserSeam, AMessageWithAParentIsShownOverItAndAccentedTextSurvives) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "parent");
  frame->Show();  // a dialog takes a parent that is on screen
  WxUserSeam seam;
  kx::MessageRequest request;
  request.text = "'1,5\xC3\xA9' is invalid";
  request.caption = "";
  request.icon = kx::MessageIcon::Exclamation;
  request.centred = false;
  request.parent = frame;
  kxtest::SeenMessage seen;
  wxWindow* parent = nullptr;
  // The same request is shown twice, since each expectation records something else: this one
  // catches the parent, the later one the text and style. OnInvoked is const, so the parent goes
  // out through a pointer.
  struct ExpectParent : wxExpectModalBase<wxMessageDialog, ExpectParent> {
    explicit ExpectParent(wxWindow** p) : p_(p) {}
    int OnInvoked(wxMessageDialog* dlg) const override {
      *p_ = dlg->GetParent();
      return wxID_OK;
    }
    wxWindow** p_;
  };
  wxTEST_DIALOG(seam.ShowMessage(request), ExpectParent(&parent));
  EXPECT_EQ(frame, parent);
  wxTEST_DIALOG(seam.ShowMessage(request), kxtest::ExpectMessageDialog(&seen, wxID_OK));
  // C3 A9 is one accented letter in UTF-8. FromUTF8 decodes the expected text explicitly, as a
  // plain literal would be converted by the current locale.
  EXPECT_EQ(wxString::FromUTF8("'1,5\xC3\xA9' is invalid"), seen.message);
  EXPECT_FALSE(seen.style & wxCENTRE);
  frame->Destroy();
}

struct SeenFileDialog {
  wxString message, wildcard;
  // -1 is no filter index, so a dialog that was never met cannot pass for one with the first
  // filter.
  int filterIndex = -1;
  long style = 0;
};

// Plays the user of a file dialog: notes how the seam set it up, then picks a path and a filter
// and closes with the given id. An empty path leaves the dialog's own path alone.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
 public:
  ExpectFileDialog(SeenFileDialog* seen, const wxString& path, int id, int filterIndex)
      : seen_(seen), path_(path), id_(id), filterIndex_(filterIndex) {}

 protected:
  int OnInvoked(wxFileDialog* dlg) const override {
    // Recorded before anything is set, because SetFilterIndex below changes one of these values:
    // in the save test the requested index 1 is noted, then 0 is chosen.
    seen_->message = dlg->GetMessage();
    seen_->wildcard = dlg->GetWildcard();
    seen_->filterIndex = dlg->GetFilterIndex();
    seen_->style = dlg->GetWindowStyle();
    if (!path_.empty()) dlg->SetPath(path_);
    dlg->SetFilterIndex(filterIndex_);
    return id_;
  }

 private:
  SeenFileDialog* seen_;
  wxString path_;
  int id_;
  int filterIndex_;
};

TEST(WxUserSeam, FileDialogsTakeTheRequestAndReturnTheChoice) {
  WxUserSeam seam;
  kx::FileRequest save;
  save.save = true;
  save.title = "Save SHELX file";
  save.folder = "/tmp";
  save.defaultName = "untitled.ins";
  save.filter = "SHELX files|*.ins;*.INS|All files|*";
  save.filterIndex = 1;
  save.overwritePrompt = true;
  SeenFileDialog seen;
  kx::FileAnswer answer;
  // The choice differs from the request, quartz.ins for untitled.ins and filter 0 for 1, so an
  // answer copied from the request would fail.
  wxTEST_DIALOG(answer = seam.ChooseFile(save),
                ExpectFileDialog(&seen, "/tmp/quartz.ins", wxID_OK, 0));
  EXPECT_EQ("Save SHELX file", seen.message);
  EXPECT_EQ("SHELX files|*.ins;*.INS|All files|*", seen.wildcard);
  EXPECT_EQ(1, seen.filterIndex);
  EXPECT_TRUE(seen.style & wxFD_SAVE);
  EXPECT_TRUE(seen.style & wxFD_OVERWRITE_PROMPT);
  EXPECT_TRUE(answer.chosen);
  EXPECT_EQ("/tmp/quartz.ins", answer.path);
  EXPECT_EQ(0, answer.filterIndex);

  kx::FileRequest open;
  open.title = "Open data file";
  open.filter = "KELVRIX files|*.kxo";
  // answer still holds the path chosen above, so a cancel must give back an empty path and not
  // just leave the old one. save is not set in this request, which must make it an open dialog.
  wxTEST_DIALOG(answer = seam.ChooseFile(open), ExpectFileDialog(&seen, "", wxID_CANCEL, 0));
  EXPECT_TRUE(seen.style & wxFD_OPEN);
  EXPECT_FALSE(seen.style & wxFD_OVERWRITE_PROMPT);
  EXPECT_FALSE(answer.chosen);
  EXPECT_EQ("", answer.path);
}

TEST(WxUserSeam, BusyCursorBeepHelpAndModalRuns) {
  WxUserSeam seam;
  // The busy state belongs to the whole application and not to the seam, so it must be off when
  // the test starts, and the test leaves it off.
  seam.SetBusyCursor(true);
  EXPECT_TRUE(wxIsBusy());
  seam.SetBusyCursor(false);
  EXPECT_FALSE(wxIsBusy());
  seam.SetBusyCursor(false);  // one more end is harmless
  EXPECT_FALSE(wxIsBusy());
  seam.Beep();
  EXPECT_FALSE(seam.ShowHelpPage("index.htm")) << "no help controller yet";
  std::string asked;
  // Once set, this function gets the page name unchanged and its result becomes that of
  // ShowHelpPage. The check without it has to come first.
  seam.helpPageShower = [&](const std::string& page) {
    asked = page;
    return true;
  };
  EXPECT_TRUE(seam.ShowHelpPage("hidd_macmarg.htm"));
  EXPECT_EQ("hidd_macmarg.htm", asked);
  EXPECT_EQ(5100, seam.RunModalDialog("EXPORT", [] { return 5100; }));
  // An empty function gives 0 instead of being called.
  EXPECT_EQ(0, seam.RunModalDialog("EXPORT", {}));
}

}  // namespace
