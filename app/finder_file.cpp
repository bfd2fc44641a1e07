/*
 * Sorts files handed over by the desktop by their ending and makes the title for a text window.
 * Both use the strings in ProductIdentity, so SetProductIdentity must have run.
 */
#include "app/finder_file.h"

#include <cctype>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes of non-ASCII names may have.
std::string UpperEnding(const std::string& name) {
  if (name.size() < 4) return {};
  std::string ending = name.substr(name.size() - 4);
  for (char& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ending;
}

}  // namespace

FinderFileKind ClassifyFinderFile(const std::string& fileName) {
  const std::string ending = UpperEnding(fileName);
  // Stops here so that an empty ending is never compared with the product's extensions.
  if (ending.empty()) return FinderFileKind::Other;
  if (ending == ProgramState.ProductIdentity[kListingExtension]) return FinderFileKind::Listing;
  if (ending == ProgramState.ProductIdentity[kDataExtension]) return FinderFileKind::DataFile;
  return FinderFileKind::Other;
}

std::string FinderTextWindowTitle(const std::string& fileName) {
  // Only '/' separates folders here: "/data/cell.kxd" gives "KELVRIX Text File: cell.kxd".
  const std::size_t slash = fileName.find_last_of('/');
  const std::string bare = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  return ProgramState.ProductIdentity[kProductName] + " Text File: " + bare;
}
