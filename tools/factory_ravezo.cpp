// Writes the RAVEZO settings file that data/ ships: the factory settings,
// through the program's own archive writer, so that a first start (with no
// settings in the configuration yet) reads it without a message.
//
//   kx_factory_ravezo FOLDER     writes FOLDER/RAVEZO
//
// data/RAVEZO is made with it (kx_factory_ravezo data); a test checks that
// the committed file is what it writes today.
#include <cstdio>
#include <string>

#include "app/factory_defaults.h"
#include "app/base/program_folder.h"
#include "app/settings_archive.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kx_factory_ravezo FOLDER\n");
    return 2;
  }
  InitImportFormats();
  SetProductIdentity();
  SetWindowAndOutputDefaults();
  SetFactoryDefaults();
  if (!StoreProgramFolder(argv[1])) return 1;
  WriteArchiveFile();
  const std::string path = std::string(argv[1]) + "/RAVEZO";
  std::FILE* written = std::fopen(path.c_str(), "r");
  if (!written) return 1;
  std::fclose(written);
  std::printf("%s written\n", path.c_str());
  return 0;
}
