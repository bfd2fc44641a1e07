/*
 * Moves values between dialog fields and the variables bound to them. TransferToWindow fills the
 * control, Validate decides whether OK may go ahead, and TransferFromWindow writes the result
 * back. The numeric template remembers the text it has shown and skips parsing while the field
 * still holds it. The validators keep plain pointers, so the bound variables must outlive them.
 */
#include "app/base/gui/number_validators.h"

#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/toplevel.h>

#include <string>

#include "app/base/field_validation.h"

namespace kx {

namespace {

// These overloads let the template pick parser, text form and caption by its number type.
bool ParseText(const std::string& text, int& value) { return ParseIntText(text, value); }
bool ParseText(const std::string& text, float& value) { return ParseFloatText(text, value); }
bool ParseText(const std::string& text, double& value) { return ParseDoubleText(text, value); }

std::string Shown(int value) { return FormatFieldValue(value); }
std::string Shown(float value) { return FormatFieldValue(static_cast<double>(value)); }
std::string Shown(double value) { return FormatFieldValue(value); }

// The argument serves only to select the overload; its value is not used.
const char* Caption(int) { return kIntegerFieldCaption; }
const char* Caption(float) { return kNumberFieldCaption; }
const char* Caption(double) { return kNumberFieldCaption; }

}  // namespace

template <typename T>
NumberFieldValidator<T>::NumberFieldValidator(T* value, int checkRange, T minimum, T maximum)
    : value_(value), checkRange_(checkRange != 0), minimum_(minimum), maximum_(maximum) {}

template <typename T>
void NumberFieldValidator<T>::CopyFrom(const NumberFieldValidator& other) {
  // The copy constructor starts from an empty wxValidator, so whatever a clone needs has to be
  // copied here, including members added later.
  wxValidator::Copy(other);
  value_ = other.value_;
  scratch_ = other.scratch_;
  checkRange_ = other.checkRange_;
  minimum_ = other.minimum_;
  maximum_ = other.maximum_;
  shown_ = other.shown_;
  hasShown_ = other.hasShown_;
}

template <typename T>
wxTextCtrl* NumberFieldValidator<T>::TextControl() const {
  // Null when the validator has no window or sits on another kind of control.
  return dynamic_cast<wxTextCtrl*>(GetWindow());
}

template <typename T>
bool NumberFieldValidator<T>::ParseField() {
  wxTextCtrl* text = TextControl();
  if (!text || !text->IsEnabled()) return false;
  return ParseText(text->GetValue().utf8_string(), scratch_);
}

template <typename T>
bool NumberFieldValidator<T>::Untouched() const {
  wxTextCtrl* text = TextControl();
  // A bound 0.12345678 is shown as 0.123457; parsing that text again would lose the last digits.
  // Text that was edited and then put back also counts as untouched.
  return hasShown_ && text && text->GetValue() == shown_;
}

template <typename T>
bool NumberFieldValidator<T>::Validate(wxWindow* parent) {
  wxTextCtrl* text = TextControl();
  // A disabled field cannot be corrected by the user: it is neither checked
  // nor written back.
  if (text && !text->IsEnabled()) return true;
  bool read;
  if (Untouched()) {
    // The limits are then checked against the exact member, not against its rounded text.
    scratch_ = *value_;
    read = true;
  } else {
    read = ParseField();
  }
  if (read) return !checkRange_ || CheckFieldLimits(scratch_, minimum_, maximum_);
  if (text) text->SetFocus();
  // The window the library passes is not the dialog itself (it may be the
  // control, or a static box around it): the message belongs to the dialog.
  wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
  ReportInvalidField(text ? text->GetValue().utf8_string() : std::string(), Caption(T{}),
                     owner ? owner : parent);
  return false;
}

template <typename T>
bool NumberFieldValidator<T>::TransferToWindow() {
  wxTextCtrl* text = TextControl();
  if (!text) return false;
  shown_ = wxString::FromUTF8(Shown(*value_));
  hasShown_ = true;
  // ChangeValue sends no text event, so filling the field does not set off change handlers.
  text->ChangeValue(shown_);
  return true;
}

template <typename T>
bool NumberFieldValidator<T>::TransferFromWindow() {
  wxTextCtrl* text = TextControl();
  if (!text) return false;
  if (!text->IsEnabled() || Untouched()) return true;
  // Parses afresh rather than relying on an earlier Validate; on failure the bound value stays
  // unchanged.
  if (!ParseField()) return false;
  *value_ = scratch_;
  return true;
}

// The template bodies are in this file, so each number type needs an instantiation here, matching
// the extern declarations in the header.
template class NumberFieldValidator<int>;
template class NumberFieldValidator<float>;
template class NumberFieldValidator<double>;

bool StringFieldValidator::Validate(wxWindow* parent) {
  wxWindow* window = GetWindow();
  if (!window || !window->IsEnabled()) return true;
  wxTextEntry* text = GetTextEntry();
  if (!text) return false;
  // IsValid returns the reason for refusing the text, or an empty string when it is accepted.
  wxString refusal = IsValid(text->GetValue());
  if (refusal.empty()) return true;
  window->SetFocus();
  wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
  Message(refusal.utf8_string(), "Validation conflict", MessageStyle::Ok, MessageIcon::Exclamation,
          false, owner ? owner : parent);
  return false;
}

bool StringFieldValidator::TransferToWindow() {
  wxTextEntry* text = GetTextEntry();
  if (!text || !m_stringValue) return false;
  text->ChangeValue(*m_stringValue);
  return true;
}

void StringFieldValidator::OnKey(wxKeyEvent& event) {
  // Skipping first lets control keys and accepted characters go on to the text control; the
  // Skip(false) at the end holds back a refused one.
  event.Skip();
  const int key = event.GetUnicodeKey();
  if (key < WXK_SPACE || key == WXK_DELETE) return;  // control keys are not filtered
  if (IsValidChar(static_cast<wxUniChar>(key))) return;
  Seam().Beep();
  event.Skip(false);
}

bool SelectionValidator::TransferToWindow() {
  auto* items = dynamic_cast<wxItemContainerImmutable*>(GetWindow());
  // With 3 entries, an index of 7 or -1 selects entry 0, and the variable keeps its value until
  // OK. The sign is tested before the cast, which would turn -1 into a huge number.
  if (!items || !index_ || (*index_ >= 0 && static_cast<unsigned>(*index_) < items->GetCount())) {
    return wxGenericValidator::TransferToWindow();
  }
  if (items->GetCount() > 0) items->SetSelection(0);
  return true;
}

}  // namespace kx
