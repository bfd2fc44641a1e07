/*
 * Checks how the numeric field validators turn typed text into members and members into text,
 * mostly through a whole dialog. Open builds a sample dialog and shows it without a modal loop; a
 * test then types into fields, announces the message it expects to the seam and presses OK.
 * PressOk tells whether the dialog accepted its fields, and the dialog's values show what was
 * written back. Several tests bind a field a second time to replace the limits that BindAll gave
 * it. The last two tests work on a validator directly.
 */
#include "app/base/gui/number_validators.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/base/gui/validialog.h"
#include "tests/app/gui/sample_dialog.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

// The caption depends on the kind of field and not on the kind of error: integer fields use the
// first, double and float fields the second, both for unreadable text and for a value outside its
// limits.
const char* const kIntCaption = "Error retrieving integer from input box";
const char* const kRealCaption = "Error retrieving number from input box";

class NumberFieldTest : public DialogTest {
 protected:
  // A sample dialog, created, laid out and bound, shown without a modal loop.
  std::unique_ptr<SampleDialog> Open(const SampleSettings& settings = SampleSettings()) {
    auto dialog = std::make_unique<SampleDialog>();
    // The values go in before the dialog is opened, because the fields take their text from the
    // members at that moment. BindAll looks up controls that Build makes, so the order create,
    // build, bind, open has to stay.
    dialog->values = settings;
    EXPECT_TRUE(dialog->CreateValidialog(nullptr, "Sample settings", "STR_SAMPLE"));
    dialog->Build();
    dialog->BindAll();
    OpenDialog(*dialog);
    return dialog;
  }
};

TEST_F(NumberFieldTest, IntegerFieldsAcceptDigitsWithALeadingMinusOnly) {
  struct Case { const char* text; int value; };
  // Leading zeros do not switch to octal, so "007" is 7, and "-0" is plain 0.
  const Case accepted[] = {
      {"12", 12}, {"-7", -7}, {"007", 7}, {"1", 1}, {"192", 192}, {"-0", 0},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.text);
    SampleSettings s;
    s.count = 0;
    auto dialog = Open(s);
    // Range checking is switched off for this one field.
    dialog->BindInt(kCountField, &dialog->values.count, 0, 1, 192);
    SetFieldText(*dialog, kCountField, c.text);
    EXPECT_TRUE(PressOk(*dialog));
    EXPECT_EQ(c.value, dialog->values.count);
  }

  // The whole text has to be the number. "12.0" and "12 " leave characters over, "+12" has a sign
  // that is not taken, and 2147483648 is one more than a 32-bit int holds.
  const char* const refused[] = {
      "12.0", "1e3", " 12", "12 ", "+12", "5-", "-", "--5", "", "1,5", "abc", "0x10",
      "2147483648", "-2147483649", "99999999999999999999",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    auto dialog = Open();
    dialog->BindInt(kCountField, &dialog->values.count, 0, 1, 192);
    SetFieldText(*dialog, kCountField, text);
    // Announced before the press, because PressOk raises the message while it runs.
    seam.ExpectMessage(std::string("'") + text + "' is invalid", kIntCaption);
    EXPECT_FALSE(PressOk(*dialog)) << "the dialog stays open";
    // 4 is the count that SampleSettings starts with.
    EXPECT_EQ(4, dialog->values.count) << "nothing is written back";
    EXPECT_EQ(wxString(text), FieldText(*dialog, kCountField)) << "the field stays as typed";
    seam.VerifyDone();
  }
}

TEST_F(NumberFieldTest, RealFieldsReadTheLeadingNumberAndRefuseTextWithoutOne) {
  struct Case { const char* text; double value; };
  // Leading blanks and tabs are skipped and anything after the number is ignored, so "2.5abc"
  // reads as 2.5. This is looser than the integer fields, which refuse " 12".
  const Case accepted[] = {
      {" 2.5", 2.5}, {"2.5abc", 2.5}, {"3", 3.0}, {"-1.5e2", -150.0}, {"+4", 4.0},
      {".5", 0.5}, {"\t7", 7.0}, {"1e300", 1e300}, {"12.345678", 12.345678},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.text);
    auto dialog = Open();
    // The 0 after the member switches the range check off, so the limits 0.0 and 0.0 do not stop
    // -150 or 1e300.
    dialog->BindDouble(kCellField, &dialog->values.cell, 0, 0.0, 0.0);
    SetFieldText(*dialog, kCellField, c.text);
    EXPECT_TRUE(PressOk(*dialog));
    EXPECT_DOUBLE_EQ(c.value, dialog->values.cell);
  }

  // Three groups are refused: text that does not start with a number, the names of non-finite
  // values, and numbers too large for a double, which ends near 1.8e308.
  const char* const refused[] = {"", "abc", ".", "-", "e5", "nan", "NaN", "inf", "-inf",
                                 "infinity", "1e400", "-1e400", " ", ",5"};
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    auto dialog = Open();
    dialog->BindDouble(kCellField, &dialog->values.cell, 0, 0.0, 0.0);
    SetFieldText(*dialog, kCellField, text);
    seam.ExpectMessage(std::string("'") + text + "' is invalid", kRealCaption);
    EXPECT_FALSE(PressOk(*dialog));
    EXPECT_DOUBLE_EQ(5.431, dialog->values.cell);
    seam.VerifyDone();
  }
}

TEST_F(NumberFieldTest, FloatFieldsRefuseNumbersBeyondTheFloatRange) {
  struct Case { const char* text; bool accepted; float value; };
  // The largest float is about 3.403e38, so 3.4e38 still fits while 1e39 does not, although a
  // double could hold it. BindAll leaves the range check of this field off, so a refusal comes
  // from the reading alone.
  const Case cases[] = {
      {"2.5abc", true, 2.5f}, {"3.4e38", true, 3.4e38f}, {"1e39", false, 0},
      {"-1e39", false, 0},    {"nan", false, 0},         {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto dialog = Open();
    SetFieldText(*dialog, kScaleField, c.text);
    if (!c.accepted) seam.ExpectMessage(std::string("'") + c.text + "' is invalid", kRealCaption);
    EXPECT_EQ(c.accepted, PressOk(*dialog));
    // A refused case has to leave the default 1.5; the 0 in its value column is not compared.
    EXPECT_FLOAT_EQ(c.accepted ? c.value : 1.5f, dialog->values.scale);
    seam.VerifyDone();
  }
}

TEST_F(NumberFieldTest, AnUnreadableFieldIsReportedWithTheExclamationIconOnTheDialog) {
  auto dialog = Open();
  SetFieldText(*dialog, kCountField, "x1");
  seam.ExpectMessage("'x1' is invalid", kIntCaption);
  EXPECT_FALSE(PressOk(*dialog));
  // The seam keeps each message it was sent, so its style, icon and parent can be checked after
  // the press.
  ASSERT_EQ(1u, seam.messages.size());
  const kx::MessageRequest& m = seam.messages[0];
  EXPECT_EQ(kx::MessageStyle::Ok, m.style);
  EXPECT_EQ(kx::MessageIcon::Exclamation, m.icon);
  EXPECT_EQ(static_cast<kx::WindowHandle>(static_cast<wxWindow*>(dialog.get())), m.parent);
  EXPECT_FALSE(m.centred);

  // A field inside a static box reports on the dialog too, not on the box.
  SetFieldText(*dialog, kCountField, "3");
  // The count is readable again by now, so OK gets past it and reaches the boxed field. Its direct
  // parent is the static box, yet the message has to name the dialog.
  SetFieldText(*dialog, kBoxedField, "right");
  seam.ExpectMessage("'right' is invalid", kRealCaption);
  EXPECT_FALSE(PressOk(*dialog));
  ASSERT_EQ(2u, seam.messages.size());
  EXPECT_EQ(static_cast<kx::WindowHandle>(static_cast<wxWindow*>(dialog.get())),
            seam.messages[1].parent);
}

TEST_F(NumberFieldTest, LimitsAreInclusiveAndAValueOutsideIsReportedCentredWithoutParent) {
  struct Case {
    int field;
    const char* text;
    const char* message;  // empty: accepted
    const char* caption;
  };
  // count: 1 to 192; cell: 0.1 to 1000; gamma (inside the static box): 1 to 179.
  const Case cases[] = {
      {kCountField, "1", "", ""},
      {kCountField, "192", "", ""},
      {kCountField, "0", "Value of 0 is lower than limit of 1", kIntCaption},
      {kCountField, "193", "Value of 193 is higher than limit of 192", kIntCaption},
      {kCountField, "-5", "Value of -5 is lower than limit of 1", kIntCaption},
      {kCellField, "0.1", "", ""},
      {kCellField, "1000", "", ""},
      {kCellField, "0.05", "Value of 0.05 is lower than limit of 0.1", kRealCaption},
      {kCellField, "1000.5", "Value of 1000.5 is higher than limit of 1000", kRealCaption},
      {kCellField, "1e6", "Value of 1e+06 is higher than limit of 1000", kRealCaption},
      {kCellField, "0.00002", "Value of 2e-05 is lower than limit of 0.1", kRealCaption},
      {kBoxedField, "179", "", ""},
      {kBoxedField, "180", "Value of 180 is higher than limit of 179", kRealCaption},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Drops the messages of the case before, so index 0 below belongs to this case.
    seam.Clear();
    auto dialog = Open();
    SetFieldText(*dialog, c.field, c.text);
    const bool refused = *c.message != '\0';
    // Numbers in the message have up to six significant digits, as with %g: 1e6 appears as 1e+06
    // and 0.00002 as 2e-05.
    if (refused) seam.ExpectMessage(c.message, c.caption);
    EXPECT_EQ(!refused, PressOk(*dialog));
    if (refused) {
      ASSERT_EQ(1u, seam.messages.size());
      EXPECT_EQ(kx::MessageStyle::Ok, seam.messages[0].style);
      // A limit message differs from one about unreadable text, which sits on the dialog,
      // uncentred and with an exclamation icon.
      EXPECT_TRUE(seam.messages[0].centred);
      EXPECT_EQ(nullptr, seam.messages[0].parent);
      EXPECT_EQ(kx::MessageIcon::None, seam.messages[0].icon);
    }
    seam.VerifyDone();
  }
}

TEST_F(NumberFieldTest, FloatLimitsAreComparedAsFloats) {
  // 0.1 read into a float equals the float limit 0.1f exactly; compared as
  // doubles it would fall below it.
  auto dialog = Open();
  dialog->BindFloat(kScaleField, &dialog->values.scale, 1, 0.1f, 0.3f);
  SetFieldText(*dialog, kScaleField, "0.1");
  EXPECT_TRUE(PressOk(*dialog));
  EXPECT_FLOAT_EQ(0.1f, dialog->values.scale);

  // The same at the upper end: "0.3" read into a float equals 0.3f and is still inside, while 0.31
  // is the first value tried beyond it.
  auto again = Open();
  again->BindFloat(kScaleField, &again->values.scale, 1, 0.1f, 0.3f);
  SetFieldText(*again, kScaleField, "0.3");
  EXPECT_TRUE(PressOk(*again));
  // The accepted OK has closed the dialog, so it is shown again before the next press.
  again->Show();
  SetFieldText(*again, kScaleField, "0.31");
  seam.ExpectMessage("Value of 0.31 is higher than limit of 0.3", kRealCaption);
  EXPECT_FALSE(PressOk(*again));
}

TEST_F(NumberFieldTest, WithRangeCheckingOffAnyReadableValuePasses) {
  auto dialog = Open();
  // The limits are still passed in but the 0 before them turns them off: -1000 lies below 1 and
  // 1e9 above 1000, and both are stored.
  dialog->BindInt(kCountField, &dialog->values.count, 0, 1, 192);
  dialog->BindDouble(kCellField, &dialog->values.cell, 0, 0.1, 1000.0);
  SetFieldText(*dialog, kCountField, "-1000");
  SetFieldText(*dialog, kCellField, "1e9");
  EXPECT_TRUE(PressOk(*dialog));
  EXPECT_EQ(-1000, dialog->values.count);
  EXPECT_DOUBLE_EQ(1e9, dialog->values.cell);
}

TEST_F(NumberFieldTest, EachOkShowsOneMessageForTheFirstBadField) {
  auto dialog = Open();
  // All three fields are bad at once. They are checked in the order count, cell, boxed, and the
  // check stops at the first bad one, so each round repairs the field just reported to bring up
  // the next.
  SetFieldText(*dialog, kCountField, "many");
  SetFieldText(*dialog, kCellField, "wide");
  SetFieldText(*dialog, kBoxedField, "500");

  seam.ExpectMessage("'many' is invalid", kIntCaption);
  EXPECT_FALSE(PressOk(*dialog));
  seam.VerifyDone();

  SetFieldText(*dialog, kCountField, "8");
  seam.ExpectMessage("'wide' is invalid", kRealCaption);
  EXPECT_FALSE(PressOk(*dialog));
  seam.VerifyDone();

  SetFieldText(*dialog, kCellField, "6.5");
  seam.ExpectMessage("Value of 500 is higher than limit of 179", kRealCaption);
  EXPECT_FALSE(PressOk(*dialog));
  seam.VerifyDone();
  EXPECT_EQ(4, dialog->values.count) << "a refused OK writes nothing back";

  SetFieldText(*dialog, kBoxedField, "120");
  EXPECT_TRUE(PressOk(*dialog));
  // The 8 was typed two rounds earlier but is stored only now, when every field passes in the same
  // OK.
  EXPECT_EQ(8, dialog->values.count);
  EXPECT_DOUBLE_EQ(6.5, dialog->values.cell);
  EXPECT_DOUBLE_EQ(120.0, dialog->values.boxed);
  // One message for each of the three refused presses and none for the accepted one.
  EXPECT_EQ(3u, seam.messages.size());
}

TEST_F(NumberFieldTest, FieldsShowTheirMembersWithoutTextEvents) {
  struct Case { double value; const char* shown; };
  // Real members are shown with six significant digits. 0.0001234567 is cut to 0.000123457, and
  // below 0.0001 or from 1e6 on the exponent form appears.
  const Case cases[] = {
      {1.5418, "1.5418"}, {0.0001234567, "0.000123457"}, {0.00002, "2e-05"},
      {1e6, "1e+06"},     {-3.0, "-3"},                  {12.345678, "12.3457"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Open is not used here, because the event handler has to be bound and the placeholder read
    // before the dialog is shown.
    auto dialog = std::make_unique<SampleDialog>();
    dialog->values.cell = c.value;
    dialog->values.count = -7;
    ASSERT_TRUE(dialog->CreateValidialog(nullptr, "Sample settings", "STR_SAMPLE"));
    dialog->Build();
    dialog->BindAll();
    int textEvents = 0;
    // wxEVT_TEXT is a command event and travels from a field up to its dialog, so one handler
    // there sees the changes of all the text fields.
    dialog->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++textEvents; });
    EXPECT_EQ("IDC_CELL", FieldText(*dialog, kCellField)) << "the placeholder until shown";
    OpenDialog(*dialog);
    EXPECT_EQ(c.shown, FieldText(*dialog, kCellField));
    EXPECT_EQ("-7", FieldText(*dialog, kCountField));
    EXPECT_EQ("silicon", FieldText(*dialog, kTitleField));
    EXPECT_EQ(0, textEvents);
  }
}

TEST_F(NumberFieldTest, AnUntouchedRealFieldKeepsTheExactMember) {
  SampleSettings s;
  s.cell = 12.345678;   // shown as 12.3457
  s.scale = 1.2345678f; // shown as 1.23457
  s.boxed = 0.0001234567;
  auto dialog = Open(s);
  // The limits 1 to 179 from BindAll would refuse 0.0001234567, so the field is bound again with
  // the check off. The transfer that follows lets the new validator fill the field itself.
  dialog->BindDouble(kBoxedField, &dialog->values.boxed, 0, 0.0, 0.0);
  dialog->TransferDataToWindow();
  EXPECT_EQ("12.3457", FieldText(*dialog, kCellField));
  EXPECT_EQ("0.000123457", FieldText(*dialog, kBoxedField));
  EXPECT_TRUE(PressOk(*dialog));
  // Compared exactly: had OK read the shown 12.3457 back, the member would have lost its last
  // digits.
  EXPECT_EQ(12.345678, dialog->values.cell);
  EXPECT_EQ(1.2345678f, dialog->values.scale);
  EXPECT_EQ(0.0001234567, dialog->values.boxed);

  // A changed field is read and stored as typed.
  s.boxed = 90.0;
  auto changed = Open(s);
  // The first text equals the one already shown; only the second differs from it, and OK has to
  // store that one.
  SetFieldText(*changed, kCellField, "12.3457");
  SetFieldText(*changed, kCellField, "12.34571");
  EXPECT_TRUE(PressOk(*changed));
  EXPECT_EQ(12.34571, changed->values.cell);
}

TEST_F(NumberFieldTest, AnUntouchedFieldIsCheckedWithTheMembersOwnValue) {
  // The member sits exactly on the limit; its shown text rounds above it.
  auto dialog = Open();
  dialog->values.cell = 12.345678;
  // Reading the shown 12.3457 back would give a number above the limit 12.345678. The OK can pass
  // only if the member itself is compared.
  dialog->BindDouble(kCellField, &dialog->values.cell, 1, 0.1, 12.345678);
  dialog->TransferDataToWindow();
  EXPECT_EQ("12.3457", FieldText(*dialog, kCellField));
  EXPECT_TRUE(PressOk(*dialog));
  EXPECT_EQ(12.345678, dialog->values.cell);

  // An integer member outside its limits is refused until it is changed.
  SampleSettings s;
  s.count = 500;
  auto outside = Open(s);
  // The field was not edited, yet the check still runs on the member's 500.
  seam.ExpectMessage("Value of 500 is higher than limit of 192", kIntCaption);
  EXPECT_FALSE(PressOk(*outside));
  seam.VerifyDone();
  SetFieldText(*outside, kCountField, "92");
  EXPECT_TRUE(PressOk(*outside));
  EXPECT_EQ(92, outside->values.count);
}

TEST_F(NumberFieldTest, CancelWritesNothingBack) {
  auto dialog = Open();
  SetFieldText(*dialog, kCountField, "9");
  // This text would stop an OK. No message is announced, so Cancel has to close the dialog without
  // checking the fields.
  SetFieldText(*dialog, kCellField, "not a number");
  SetFieldText(*dialog, kTitleField, "quartz");
  SelectChoice(*dialog, kKindChoice, 2);
  SetCheck(*dialog, kShowCheck, true);
  EXPECT_TRUE(PressCancel(*dialog));
  // A fresh SampleSettings holds the same defaults the dialog was opened with.
  const SampleSettings untouched;
  EXPECT_EQ(untouched.count, dialog->values.count);
  EXPECT_EQ(untouched.cell, dialog->values.cell);
  EXPECT_EQ(untouched.title, dialog->values.title);
  EXPECT_EQ(untouched.kind, dialog->values.kind);
  EXPECT_EQ(untouched.show, dialog->values.show);
}

TEST_F(NumberFieldTest, ADisabledFieldIsNeitherCheckedNorWrittenBack) {
  auto dialog = Open();
  SetFieldText(*dialog, kCountField, "garbage");
  // Enabled, "garbage" would bring a message and a refused OK. Disabling the field takes it out of
  // both the check and the write-back, so the count stays 4.
  dialog->FindWindow(kCountField)->Disable();
  EXPECT_TRUE(PressOk(*dialog));
  EXPECT_EQ(4, dialog->values.count);
}

TEST_F(NumberFieldTest, AClonedValidatorKeepsItsBindingAndLimits) {
  int value = 3;
  kx::wxIntValidator original(&value, 1, 2, 5);
  // wxWidgets gives a window a clone of the validator passed to SetValidator, so in a dialog it is
  // the copy that works. It has to carry the pointer to the member, the check flag and both
  // limits. The caller owns what Clone returns.
  std::unique_ptr<wxObject> copy(original.Clone());
  auto* clone = dynamic_cast<kx::wxIntValidator*>(copy.get());
  ASSERT_NE(nullptr, clone);
  wxDialog host(nullptr, wxID_ANY, "host");
  // The host window owns the control and deletes it.
  auto* text = new wxTextCtrl(&host, wxID_ANY, "x");
  clone->SetWindow(text);
  EXPECT_TRUE(clone->TransferToWindow());
  EXPECT_EQ("3", text->GetValue());
  text->SetValue("6");
  seam.ExpectMessage("Value of 6 is higher than limit of 5", kIntCaption);
  EXPECT_FALSE(clone->Validate(&host));
  text->SetValue("5");
  EXPECT_TRUE(clone->Validate(&host));
  EXPECT_TRUE(clone->TransferFromWindow());
  EXPECT_EQ(5, value);
}

TEST_F(NumberFieldTest, ANumericValidatorOnAnotherControlFailsItsTransfers) {
  int value = 3;
  wxDialog host(nullptr, wxID_ANY, "host");
  auto* box = new wxCheckBox(&host, wxID_ANY, "box");
  kx::wxIntValidator validator(&value, 0, 0, 0);
  // The validator needs a text control. On a check box both transfers return false and the bound
  // value stays 3.
  validator.SetWindow(box);
  EXPECT_FALSE(validator.TransferToWindow());
  EXPECT_FALSE(validator.TransferFromWindow());
  EXPECT_EQ(3, value);
}

}  // namespace
