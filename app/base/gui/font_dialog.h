// The font chooser of the text windows and the pattern drawings: the
// installed fixed-width faces, a size from a list or typed, bold and italic,
// and a sample of the chosen face and size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/fontenum.h>

#include "app/base/font_record.h"

class wxCheckBox;
class wxChoice;
class wxListBox;
class wxTextCtrl;

constexpr int kFontSizeChoiceId = 18461;
constexpr int kFontFaceListId = 18463;
constexpr int kOtherSizeFieldId = 18467;
constexpr int kBoldBoxId = 18483;
constexpr int kItalicBoxId = 18499;

// The chooser runs through the user seam under this name.
extern const char* const kFontChooserName;  // "FONTCHOOSER"

// Collects the face names the font system reports, in its order.
class MyFontEnumerator : public wxFontEnumerator {
 public:
  ~MyFontEnumerator() override;
  bool OnFacename(const wxString& face) override;

  wxArrayString Faces;
};

// The installed fixed-width faces.
wxArrayString FixedWidthFaces();

class Cmacfntdlg : public wxDialog {
 public:
  // Where the chooser takes its faces from.
  using FaceLister = std::function<wxArrayString()>;

  // A dialog at (20, 20), 480 x 300, named "dialog"; the controls are built
  // by ChooseFont.
  Cmacfntdlg(wxWindow* parent, const wxString& title);
  ~Cmacfntdlg() override;

  // FixedWidthFaces unless set otherwise.
  void SetFaceLister(FaceLister lister);

  // Offers the faces with `face` selected (the first face when it is not
  // among them), `size` points, bold for a weight above 50 and italic for a
  // positive italic value. After OK writes back the chosen face, the size,
  // the weight (70 bold, 40 normal) and the italic value (1 or 0) and returns
  // true; otherwise writes nothing. With no face installed, says "Can't find
  // any fonts" and returns false.
  bool ChooseFont(char (&face)[256], int32_t& size, int32_t& weight, int32_t& italic);

  // The face and size the sample is drawn with.
  const wxString& SampleFace() const { return sampleFace_; }
  int SampleSize() const { return sampleSize_; }

 private:
  void BuildControls(const wxString& face, int size);
  // The face selected in the list and the size of the size controls; with
  // `typed`, an "other" size is read from the field as it stands.
  void ReadControls(wxString& face, int& size, bool typed) const;
  void OnControlChanged(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxArrayString faceNames_;
  int faceCount_ = 0;
  wxListBox* faceList_ = nullptr;
  wxChoice* sizeChoice_ = nullptr;
  wxTextCtrl* otherField_ = nullptr;
  int width_ = 480;
  int height_ = 300;
  int rowHeight_ = 20;
  int listWidth_ = 260;
  int listHeight_ = 200;
  int otherSize_ = 11;
  wxCheckBox* boldBox_ = nullptr;
  wxCheckBox* italicBox_ = nullptr;
  bool bold_ = false;
  bool italic_ = false;
  int weight_ = 40;
  int italicValue_ = 0;
  wxString sampleFace_;
  int sampleSize_ = 11;
  FaceLister faceLister_;

  wxDECLARE_EVENT_TABLE();
};

// Runs the chooser on a font record, titled `title`: the record's size is
// made positive first; face, size, weight and italic change only after OK.
// True after OK.
bool RunFontDialog(const wxString& title, FontRecord& record, wxWindow* parent);
