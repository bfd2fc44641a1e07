// The reading of the settings archive from the configuration, as start-up
// reads it: over the factory settings, followed by the steps after the
// archive. The input
// edits a configuration that the program wrote with its factory settings,
// one "name=value" a line (a line of a bare name removes that key of the
// archive; lines with other names are left out). Whatever it then held,
// what was read is written to a fresh configuration and read from it again
// without a message, and the second writing matches the first.
// fuzz-seeds: settings/config-keys.txt
// fuzz-dict: settings.dict
#include <wx/fileconf.h>
#include <wx/memconf.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/base/app_config.h"
#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/settings_archive.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

bool IsKeyName(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Every entry of the archive as "name=value" lines.
std::string Entries(wxConfigBase& config) {
  config.SetExpandEnvVars(false);
  config.SetPath("/ravezo");
  std::string out;
  wxString name;
  long index = 0;
  for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index)) {
    wxString value;
    config.Read(name, &value);
    out += std::string(name.utf8_str()) + "=" + std::string(value.utf8_str()) + "\n";
  }
  config.SetPath("/");
  return out;
}

void StartUpDefaults() {
  ProgramState.PaperId = 1;
  InitImportFormats();
  SetProductIdentity();
  SetWindowAndOutputDefaults();
  SetFactoryDefaults();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  StartUpDefaults();
  auto* config = new wxMemoryConfig;
  AppConfig = config;  // the reset of the globals deletes it
  kxfuzz::Check(WriteArchiveConfig(), "the factory settings are written");
  config->SetExpandEnvVars(false);

  std::istringstream lines(input.Bytes());
  for (std::string line; std::getline(lines, line);) {
    size_t equals = line.find('=');
    std::string name = line.substr(0, equals);
    if (!IsKeyName(name)) continue;
    std::string key = "/ravezo/" + name;
    if (equals == std::string::npos) {
      config->DeleteEntry(key);
    } else {
      config->Write(key, wxString::FromUTF8(line.substr(equals + 1)));
    }
  }

  StartUpDefaults();
  ReadArchiveConfig();
  FinishDefaultsAfterArchive();

  auto* fresh = new wxMemoryConfig;
  AppConfig = fresh;
  delete config;
  WriteArchiveConfig();
  std::string first = Entries(*fresh);
  int calls = input.Seam().calls;
  kxfuzz::Check(ReadArchiveConfig(), "the fresh configuration holds the archive");
  FinishDefaultsAfterArchive();
  kxfuzz::Check(input.Seam().calls == calls, "the configuration written reads without a message");
  WriteArchiveConfig();
  kxfuzz::CheckEqual(first, Entries(*fresh), "what was read is written the same way again");
  return 0;
}
