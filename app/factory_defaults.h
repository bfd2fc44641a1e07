// Factory values of every setting, set at start-up before the persisted
// settings are read over them.
//
// Start-up calls these in this order:
//   InitImportFormats();              constants, text font, beep, import-format table
//   SetProductIdentity();             the product strings and the creator code
//   (GUI: the "window-default-variant" system option, the cursors)
//   SetWindowAndOutputDefaults();     output settings, dialog border, start window,
//                                     import panel label and the import menu order
//   SetFactoryDefaults();             keyword list and the model's settings
//   (read the persisted settings)
//   FinishDefaultsAfterArchive();     number formats, font repair, zero resolutions
//
// None of them talks to the user; all work on ProgramState and ModelState.
#pragma once

#include <cstdint>



// MathConstants, the TextFontSettings defaults, BeepEnabled and the import
// format table (display name and default extension per import type code,
// from the format table of formats/format_table.h).
void InitImportFormats();

// The eight ProductIdentity strings and CreatorCode 'KLVX'.
void SetProductIdentity();

// The output settings, DialogBorder 4, StartWindowRect, ImportPanelLabel
// and the import menu order (names, count and import type code per position:
// the start window's list of the format table).
void SetWindowAndOutputDefaults();

// The SHELX instruction keyword list and the factory values of ModelState
// (transformation, bonds, export, patterns, fonts, child window records)
// and ListFontSize.
void SetFactoryDefaults();

// Rebuilds NumberFormat and SpacedNumberFormat from Decimals d: "%<d+4>.<d>f"
// and the same after one blank (6 gives "%10.6f" and " %10.6f"). A Decimals
// outside 0..kMaxDecimals is first brought to the nearest end of that range.
constexpr int32_t kMaxDecimals = 15;
void RebuildNumberFormats();

// The steps after the persisted settings are read: number formats from
// Decimals, repair of DiffractionFont and TextFontSettings, and the printer,
// screen and plotter resolutions that are still 0.
void FinishDefaultsAfterArchive();
