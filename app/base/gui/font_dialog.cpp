/*
 * Lets the user pick a font in a modal dialog and writes the choice back into the caller's font
 * values. RunFontDialog makes the dialog and calls ChooseFont, which lists the faces, builds the
 * controls, runs the dialog through the user seam and reads the controls after OK. While the
 * dialog is open, OnControlChanged stores the sample face and size and asks for a repaint, and
 * OnPaint draws from those two. The validators carry the typed size and the two check boxes into
 * members when OK is accepted.
 */
#include "app/base/gui/font_dialog.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "app/base/field_validation.h"
#include "app/base/font_faces.h"
#include "app/base/gui/drawing_fonts.h"
#include "app/base/gui/number_validators.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/validialog.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/user_seam.h"

const char* const kFontChooserName = "FONTCHOOSER";

namespace {

// The listed sizes; the entry after them is "other".
constexpr int kListedSizes[] = {8, 9, 10, 12, 16, 24, 36, 48};
// Also the position of "other" in the size choice, because that entry is added right after the
// listed sizes.
constexpr int kListedSizeCount = sizeof kListedSizes / sizeof kListedSizes[0];
constexpr int kMinimumOtherSize = 6;
constexpr int kMaximumOtherSize = 92;

// The sample area, repainted when the face or the size changes.
const wxRect kSampleArea(wxPoint(266, 120), wxPoint(480, 300));

}  // namespace

// ---------------------------------------------------------- face enumeration

MyFontEnumerator::~MyFontEnumerator() = default;

// Returning true keeps the enumeration going; false would end it after the first face.
bool MyFontEnumerator::OnFacename(const wxString& face) {
  Faces.Add(face);
  return true;
}

// The flag true asks for fixed-width faces only. OnFacename is called back before
// EnumerateFacenames returns, so Faces is complete by then.
wxArrayString FixedWidthFaces() {
  MyFontEnumerator enumerator;
  enumerator.EnumerateFacenames(wxFONTENCODING_SYSTEM, true);
  return enumerator.Faces;
}

// ------------------------------------------------------------------- dialog

wxBEGIN_EVENT_TABLE(Cmacfntdlg, wxDialog)
  EVT_PAINT(Cmacfntdlg::OnPaint)
  EVT_CHOICE(kFontSizeChoiceId, Cmacfntdlg::OnControlChanged)
  EVT_LISTBOX(kFontFaceListId, Cmacfntdlg::OnControlChanged)
  EVT_TEXT(kOtherSizeFieldId, Cmacfntdlg::OnControlChanged)
wxEND_EVENT_TABLE()

Cmacfntdlg::Cmacfntdlg(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxPoint(20, 20), wxSize(480, 300), wxDEFAULT_DIALOG_STYLE,
               "dialog") {}

Cmacfntdlg::~Cmacfntdlg() = default;

void Cmacfntdlg::SetFaceLister(FaceLister lister) { faceLister_ = std::move(lister); }

bool Cmacfntdlg::ChooseFont(char (&face)[256], int32_t& size, int32_t& weight, int32_t& italic) {
  // strnlen stops at the end of the array, so a face that fills all 256 bytes without a
  // terminating zero is still read within bounds.
  const wxString callerFace = ToWxString(std::string(face, strnlen(face, sizeof face)));
  bold_ = weight > 50;
  italic_ = italic > 0;
  width_ = 480;
  height_ = 300;
  rowHeight_ = 20;
  listWidth_ = 260;
  listHeight_ = 200;
  // What the "Other" field shows when the caller's size is a listed one; BuildControls replaces it
  // with an unlisted size.
  otherSize_ = 11;

  faceNames_ = faceLister_ ? faceLister_() : FixedWidthFaces();
  faceCount_ = static_cast<int>(faceNames_.size());
  if (faceCount_ == 0) {
    kx::Message("Can't find any fonts", "Error");
    return false;
  }

  BuildControls(callerFace, size);
  sampleFace_ = callerFace;
  sampleSize_ = size;

  // On any result but wxID_OK the caller's four values stay as they were.
  if (kx::Seam().RunModalDialog(kFontChooserName, [this] { return ShowModal(); }) != wxID_OK) {
    return false;
  }
  wxString chosenFace;
  int chosenSize = 0;
  // The field need not be parsed here: accepting OK has run its validator, which stored the number
  // in otherSize_.
  ReadControls(chosenFace, chosenSize, false);
  sampleFace_ = chosenFace;
  sampleSize_ = chosenSize;
  weight_ = bold_ ? 70 : 40;
  italicValue_ = italic_ ? 1 : 0;

  // The face is cut to the caller's field.
  const std::string chosen = ToStdString(chosenFace);
  // Clearing the array and copying at most 255 bytes keeps the result zero-terminated, whatever
  // the length of the name.
  std::memset(face, 0, sizeof face);
  std::strncpy(face, chosen.c_str(), sizeof face - 1);
  size = chosenSize;
  weight = weight_;
  italic = italicValue_;
  return true;
}

void Cmacfntdlg::BuildControls(const wxString& face, int size) {
  // A further ChooseFont call on the same dialog starts from an empty window. The pointers are
  // cleared with it, since they would otherwise refer to destroyed controls.
  DestroyChildren();
  faceList_ = nullptr;
  sizeChoice_ = nullptr;
  otherField_ = nullptr;

  new wxButton(this, wxID_OK, "OK", wxPoint(410, 10), wxSize(60, rowHeight_));
  new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(410, 40), wxSize(60, rowHeight_));
  new wxStaticText(this, wxID_ANY, "Available Typefaces", wxPoint(10, 10),
                   wxSize(listWidth_, rowHeight_), wxALIGN_CENTRE_HORIZONTAL);

  auto* list = new wxListBox(this, kFontFaceListId, wxPoint(10, 36),
                             wxSize(listWidth_, listHeight_), 0, nullptr, wxLB_SINGLE);
  list->SetFont(ProgramGui.ListFont.IsOk() ? ProgramGui.ListFont : DialogListFont());
  list->Clear();
  list->Append(faceNames_);
  // The lookup is case-sensitive. Falling back to entry 0 is valid because ChooseFont has already
  // returned when there are no faces.
  int selected = faceNames_.Index(face, true);
  list->SetSelection(selected == wxNOT_FOUND ? 0 : selected);

  new wxStaticText(this, wxID_ANY, "Size", wxPoint(280, 10), wxSize(60, rowHeight_),
                   wxALIGN_CENTRE_HORIZONTAL);
  wxArrayString sizes;
  for (int listed : kListedSizes) sizes.Add(wxString::Format("%d", listed));
  sizes.Add("other");
  // 60 x 20 pixels leave a GTK drop-down room for its arrow only; at 80
  // pixels and its own height it shows the size and still ends before OK.
  auto* choice = new wxChoice(this, kFontSizeChoiceId, wxPoint(280, 36), wxSize(80, -1),
                              sizes);
  // Starts at "other" and moves only on an exact match: size 12 gives entry 3, while size 11 stays
  // at entry 8 and goes into otherSize_.
  int entry = kListedSizeCount;
  for (int i = 0; i < kListedSizeCount; ++i) {
    if (kListedSizes[i] == size) entry = i;
  }
  if (entry == kListedSizeCount) otherSize_ = size;
  choice->SetSelection(entry);

  new wxStaticText(this, wxID_ANY, "Other:", wxPoint(280, 64), wxSize(40, rowHeight_));
  auto* other = new wxTextCtrl(this, kOtherSizeFieldId, "", wxPoint(330, 64), wxSize(40, 22));
  // SetValidator keeps a clone, which holds the address of otherSize_ and reads it when the dialog
  // opens, so the value set above is the one shown.
  other->SetValidator(kx::wxIntValidator(&otherSize_, 1, kMinimumOtherSize, kMaximumOtherSize));

  boldBox_ = new wxCheckBox(this, kBoldBoxId, "Bold", wxPoint(280, 94));
  boldBox_->SetValidator(wxGenericValidator(&bold_));
  italicBox_ = new wxCheckBox(this, kItalicBoxId, "Italic", wxPoint(280, 114));
  italicBox_->SetValidator(wxGenericValidator(&italic_));

  // Set last: the change handlers look at all three.
  faceList_ = list;
  sizeChoice_ = choice;
  otherField_ = other;
}

// Positions 0 to 7 give a listed size; "other" (8) and no selection (-1) both fall through to
// otherSize_.
void Cmacfntdlg::ReadControls(wxString& face, int& size, bool typed) const {
  const int selected = faceList_->GetSelection();
  face = selected == wxNOT_FOUND ? wxString() : faceList_->GetString(selected);
  const int entry = sizeChoice_->GetSelection();
  if (entry >= 0 && entry < kListedSizeCount) {
    size = kListedSizes[entry];
    return;
  }
  size = otherSize_;
  int typedSize = 0;
  // Text that is no number, such as an empty field during typing, leaves the size at otherSize_.
  if (typed && kx::ParseIntText(ToStdString(otherField_->GetValue()), typedSize)) size = typedSize;
}

void Cmacfntdlg::OnControlChanged(wxCommandEvent&) {
  // Events that arrive while BuildControls is still at work find a null pointer and are ignored.
  if (!faceList_ || !sizeChoice_ || !otherField_) return;
  ReadControls(sampleFace_, sampleSize_, true);
  // This only marks the area as needing a repaint; the drawing follows in OnPaint.
  RefreshRect(kSampleArea);
}

void Cmacfntdlg::OnPaint(wxPaintEvent&) {
  // A paint handler has to create this object even if it then draws nothing, so it comes before
  // the early return.
  wxPaintDC dc(this);
  // A size being typed may be far outside what the field accepts; the sample
  // stays within the accepted sizes.
  int size = sampleSize_;
  // On the way to typing 12, the single digit 1 is drawn at 6 points; 200 is drawn at 92.
  if (size < kMinimumOtherSize) size = kMinimumOtherSize;
  if (size > kMaximumOtherSize) size = kMaximumOtherSize;
  const std::string face = DrawingFace(ToStdString(sampleFace_), IsInstalledFace);
  wxFont font(wxFontInfo(size).FaceName(ToWxString(face)));
  if (!font.IsOk()) return;
  dc.SetFont(font);
  dc.SetTextForeground(*wxBLACK);
  // DrawText places the top left corner, so the ascent is taken off the baseline: with height 20
  // and descent 4, baseline 160 puts the top at 144. Both lines thus keep their baselines whatever
  // the face and size.
  auto drawOnBaseline = [&dc](const wxString& text, int x, int baseline) {
    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord descent = 0;
    dc.GetTextExtent(text, &width, &height, &descent);
    dc.DrawText(text, x, baseline - (height - descent));
  };
  drawOnBaseline("Sample characters:", 280, 160);
  drawOnBaseline("abc(1234567890)", 280, 190);
}

// ------------------------------------------------------------------ runner

bool RunFontDialog(const wxString& title, FontRecord& record, wxWindow* parent) {
  // A size of -12 becomes 12. The smallest 32-bit value has no positive counterpart and std::abs
  // would overflow on it, so it is mapped to the largest one.
  record.Size = record.Size == INT32_MIN ? INT32_MAX : std::abs(record.Size);
  Cmacfntdlg dialog(parent, title);
  return dialog.ChooseFont(record.FaceName, record.Size, record.Weight, record.Italic);
}
