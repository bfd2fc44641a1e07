// The validators of the dialog fields: numbers in text controls, texts,
// and the selection of choices and radio boxes.
//
// A numeric validator shows its bound member in the text control when the
// dialog opens and, on OK, checks the text (and the limits, when asked) and
// writes the number back. The member is the dialog's; the validator never
// owns it. A real field that the user did not change keeps the member's exact
// value: the shown "%g" text has only six significant digits.
#pragma once

#include <wx/textctrl.h>
#include <wx/validate.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

namespace kx {

template <typename T>
class NumberFieldValidator : public wxValidator {
 public:
  NumberFieldValidator(T* value, int checkRange, T minimum, T maximum);
  NumberFieldValidator(const NumberFieldValidator& other) : wxValidator() { CopyFrom(other); }

  bool Validate(wxWindow* parent) override;
  bool TransferToWindow() override;
  bool TransferFromWindow() override;

 protected:
  void CopyFrom(const NumberFieldValidator& other);

 private:
  wxTextCtrl* TextControl() const;
  // Reads the control into the scratch value; false when the control is not
  // an enabled text control or its text is not a number of the field's kind.
  bool ParseField();
  // The control still shows the text that TransferToWindow put there.
  bool Untouched() const;

  T* value_;
  T scratch_{};
  bool checkRange_;
  T minimum_;
  T maximum_;
  wxString shown_;
  bool hasShown_ = false;
};

extern template class NumberFieldValidator<int>;
extern template class NumberFieldValidator<float>;
extern template class NumberFieldValidator<double>;

class wxIntValidator : public NumberFieldValidator<int> {
 public:
  wxIntValidator(int* value, int checkRange, int minimum, int maximum)
      : NumberFieldValidator(value, checkRange, minimum, maximum) {}
  wxIntValidator(const wxIntValidator& other) : NumberFieldValidator(other) {}
  wxObject* Clone() const override { return new wxIntValidator(*this); }
};

class wxFltValidator : public NumberFieldValidator<float> {
 public:
  wxFltValidator(float* value, int checkRange, float minimum, float maximum)
      : NumberFieldValidator(value, checkRange, minimum, maximum) {}
  wxFltValidator(const wxFltValidator& other) : NumberFieldValidator(other) {}
  wxObject* Clone() const override { return new wxFltValidator(*this); }
};

class wxDblValidator : public NumberFieldValidator<double> {
 public:
  wxDblValidator(double* value, int checkRange, double minimum, double maximum)
      : NumberFieldValidator(value, checkRange, minimum, maximum) {}
  wxDblValidator(const wxDblValidator& other) : NumberFieldValidator(other) {}
  wxObject* Clone() const override { return new wxDblValidator(*this); }
};

// The library's text validator, except that filling the control does not
// send a text event and a refused keystroke or text is reported through the
// user seam.
class StringFieldValidator : public wxTextValidator {
 public:
  StringFieldValidator(long style, wxString* value) : wxTextValidator(style, value) { BindKeys(); }
  StringFieldValidator(const StringFieldValidator& other) : wxTextValidator(other) { BindKeys(); }
  wxObject* Clone() const override { return new StringFieldValidator(*this); }
  bool Validate(wxWindow* parent) override;
  bool TransferToWindow() override;

 private:
  void BindKeys() { Bind(wxEVT_CHAR, &StringFieldValidator::OnKey, this); }
  void OnKey(wxKeyEvent& event);
};

// The library's generic validator on the selection of a choice or radio box.
// A member index that the control does not have (a damaged setting) shows
// the first entry instead of tripping the library's index check, so that OK
// writes back an index the control has.
class SelectionValidator : public wxGenericValidator {
 public:
  explicit SelectionValidator(int* value) : wxGenericValidator(value), index_(value) {}
  SelectionValidator(const SelectionValidator& other)
      : wxGenericValidator(other), index_(other.index_) {}
  wxObject* Clone() const override { return new SelectionValidator(*this); }
  bool TransferToWindow() override;

 private:
  int* index_;
};

}  // namespace kx
