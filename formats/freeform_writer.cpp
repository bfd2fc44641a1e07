#include "formats/freeform_writer.h"

#include <cctype>
#include <cstring>

#include "app/base/c_locale.h"
#include "app/base/file_dialogs.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/export_framework.h"
#include "formats/export_symmetry.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

WriterSteps FreeFormSteps() {
  WriterSteps steps;
  steps.Title = "Write a Free-Form data file";
  steps.Extension = "inp";
  steps.Label = "Free-Form (.inp) files";
  steps.NeedsReciprocalCell = true;
  return steps;
}


// Converts the temperature factor of atom `index` to the form the export
// options choose, then into the family the FIELDS line announces (U or
// B/beta), so that the file reads back to the same values. The result type.
int32_t ConvertForFile(int32_t index, bool uForm) {
  int32_t type = ConvertTempFactor(-1, index);
  if (type < 0) return type;
  const int32_t wanted = IsIsotropicTempType(type) ? (uForm ? kIsoU : kIsoB) : (uForm ? kAnisoU : kAnisoBeta);
  if (wanted != type) type = ConvertTempFactor(wanted, index);
  return type;
}

// Whether the symbol the file carries (the Hall symbol when it is written,
// else the H-M symbol) gives the group of the structure's lines, as our
// reader reads it back (in upper case, Vol A). When it does not, the file
// carries the lines as well.
bool SymbolGivesGroup(const StructureRecord& s) {
  const ExportGroup group = GroupOfStructure(s);
  if (!group.readable) return true;  // the lines tell no more than the symbol
  std::string symbol;
  int kind = 0;
  if (s.SymmetryOption == 1 && s.SymbolKind == 1) {
    symbol = FieldText(s.HallSymbol);
    kind = 1;
  } else {
    symbol = FreeFormSymbol(s.HMSymbol, sizeof s.HMSymbol);
    for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return SymbolNamesGroup(symbol, kind, 0, group.Set());
}

}  // namespace

std::string FreeFormSymbol(const char* hmSymbol, std::size_t size) {
  std::string text = FieldText(hmSymbol, size);
  const std::size_t equals = text.find(" = ");
  if (equals != std::string::npos) {
    std::string suffix;
    const std::size_t colon = text.rfind(':');
    if (colon != std::string::npos && colon > equals) suffix = text.substr(colon);
    text = text.substr(0, equals) + suffix;
  }
  for (char& c : text)
    if (c == '_') c = ' ';
  return text;
}

namespace {

// The lines of the file (W4); runs inside the writer steps, which put the
// model back afterwards.
void WriteFreeFormLines(std::FILE* out) {
  kx::CLocaleScope numbers;

  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  StructureRecord& s = Structures[set];
  const InputAtom* atoms = inat[set];
  int32_t count = set == 1 ? ModelState.TransformedAtomCount : ModelState.InputAtomCount;
  if (!atoms) count = 0;
  const double degToRad = ExportDegToRad();

  std::fprintf(out, "TITL %s\n", FieldText(ModelState.Title).c_str());
  std::fprintf(out, "CELL %f %f %f %f %f %f \n", s.Cell[0], s.Cell[1], s.Cell[2], s.Cell[3] / degToRad,
               s.Cell[4] / degToRad, s.Cell[5] / degToRad);
  std::fprintf(out, "SPGP %s\n", FreeFormSymbol(s.HMSymbol, sizeof s.HMSymbol).c_str());
  if (s.SymmetryOption == 1 && s.SymbolKind == 1) {
    std::string hall = FieldText(s.HallSymbol);
    for (char& c : hall)
      if (c == ' ') c = '_';
    std::fprintf(out, "HALL %s\n", hall.c_str());
  }
  if (s.SymmetryOption == 4 || !SymbolGivesGroup(s)) {
    const int32_t lines = s.LineCount < 0 ? 0 : (s.LineCount > kMaxOperatorLines ? kMaxOperatorLines : s.LineCount);
    for (int32_t i = 0; i < lines; ++i) {
      std::string line = FieldText(s.OperatorLines[i]);
      for (char& c : line)
        if (c == ';') c = ' ';
      std::fprintf(out, "SYMM  %s\n", line.c_str());
    }
    if (FieldText(s.LatticeLetter).empty()) {
      const std::string hm = FieldText(s.HMSymbol);
      const char letter[2] = {hm.empty() ? 'P' : hm[0], '\0'};
      kx::CopyToField(s.LatticeLetter, letter);
    }
    std::fprintf(out, "LATT %s %d\n", FieldText(s.LatticeLetter).c_str(), static_cast<int>(s.CentreOption));
  }

  const bool drawing = ModelState.DrawingFieldsCode == 10;
  std::fputs(drawing ? "FIELDS LAB TYP COO RAD RMC FLC RMP FLP PEN" : "FIELDS LAB TYP COO", out);
  const ExportOptionsRecord& options = ModelState.ExportOptions;
  const bool factors = ModelState.TempFactorContent >= 1;
  const bool uForm = (ModelState.InputAnisoKind == 1 && options.ConvertMode == 0) ||
                     (options.AnisoPreference == 0 && options.ConvertMode != 0);
  std::fputs(!factors ? "\n" : uForm ? " TFU\n" : " TFB\n", out);

  // U goes with U and B with beta while the atoms are written.
  ModelState.ExportOptions.IsoPreference = options.AnisoPreference;

  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& atom = atoms[i];
    std::fprintf(out, "%s %d", StarIfBlank(FieldText(atom.Label)).c_str(), static_cast<int>(atom.TypeNumber));
    std::fputs("  ", out);
    for (double x : atom.Position) std::fprintf(out, " %f", x);
    if (drawing) {
      std::fprintf(out, " %f", atom.Radius);
      for (int32_t a : atom.DrawingAttributes) std::fprintf(out, " %d", static_cast<int>(a));
    }
    std::fputs("\n", out);
    if (!factors) continue;

    const int32_t type = ConvertForFile(i, uForm);
    if (type == kAnisoBeta || type == kAnisoU) {
      const double* t = ModelState.ConvertedAniso;
      std::fprintf(out, " %f %f %f %f %f %f\n", t[0], t[1], t[2], t[3], t[4], t[5]);
    } else if (type == kIsoB || type == kIsoU) {
      std::fprintf(out, " %f 0.0 0.0 0.0 0.0 0.0\n", ModelState.ConvertedIso);
    } else {
      std::fputs(" 0.0 0.0 0.0 0.0 0.0 0.0\n", out);
    }
  }
}

}  // namespace

void WriteFreeFormStream(std::FILE* out) { WriteExportToStream(FreeFormSteps(), WriteFreeFormLines, out); }

const char* const kFreeFormNoAtomsRefusal = "No atoms in the structure - no free-form file is written";

void WriteFreeFormFile() {
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  const int32_t count = set == 1 ? ModelState.TransformedAtomCount : ModelState.InputAtomCount;
  if (count <= 0 || !inat[set]) {
    kx::Message(kFreeFormNoAtomsRefusal, "Message");
    return;
  }
  RunWriterProtocol(FreeFormSteps(), WriteFreeFormLines);
}
