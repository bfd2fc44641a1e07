// The help book laid out with the program: every page the program asks for
// is in the book.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "tests/support/kx_test.h"

namespace {

const std::string kBookFolder = std::string(KX_SOURCE_DIR) + "/data/html";

// The page of a dialog: its resource name with the first "STR_" made
// "HIDD_", ".htm" appended, all lower case.
std::string PageOfResource(std::string name) {
  // Replaced before the name is made lower case, since the search is for capitals. Only the first
  // match changes, and a name without one, such as EXPORT, just gets the ending: export.htm.
  const std::size_t at = name.find("STR_");
  if (at != std::string::npos) name.replace(at, 4, "HIDD_");
  name += ".HTM";
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// The lines of the project's [FILES] section, in their order and without the empty ones. Any other
// line that starts with a bracket ends the section.
std::vector<std::string> BookFiles(const std::string& project) {
  std::istringstream in(kxtest::ReadWholeFile(project));
  std::vector<std::string> files;
  std::string line;
  bool inFiles = false;
  while (std::getline(in, line)) {
    // getline leaves the CR of a CRLF line end in place; with it, "[FILES]" would not match and
    // the page names would not be found.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("[", 0) == 0) {
      inFiles = line == "[FILES]";
      continue;
    }
    if (inFiles && !line.empty()) files.push_back(line);
  }
  return files;
}

class HelpBookTest : public kxtest::KxTest {};

TEST_F(HelpBookTest, EveryPageTheProgramShowsIsInTheBook) {
  // Comes before ProductIdentity is read, as the name of the project file is taken from there.
  SetProductIdentity();
  const std::string project = kBookFolder + "/" + ProgramState.ProductIdentity[2];
  ASSERT_TRUE(std::filesystem::exists(project)) << project;
  const std::vector<std::string> files = BookFiles(project);

  std::vector<std::string> pages = {"index.htm", "main_index.htm", "control.htm"};
  for (const char* resource :
       {"CIF_LIST", "CONVERT", "COORD", "EXPAND", "EXPORT", "IMPGEN", "IMPLIST", "INPUTAT",
        "POWDER", "PRECESSION", "SPACEGROUP", "SUBAT", "SYMCUSTOM", "SYMMETRY", "TITLEAXES",
        "ZMATRIX", "HIDD_PRINTGRAPH", "STR_MACMARG", "STR_OUTPUT_POSTSCRIPT", "STR_OUTPUT_PSSET",
        "STR_OUTPUT_PICT", "STR_OUTPUT_RASTER", "STR_TRANSFER", "STR_SETTINGSFILES",
        "STR_OUTPUT_PENPLOT", "STR_PPSETTINGS", "STR_PPCOMMAND"}) {
    pages.push_back(PageOfResource(resource));
  }
  EXPECT_EQ("hidd_macmarg.htm", PageOfResource("STR_MACMARG"));
  for (const std::string& page : pages) {
    EXPECT_TRUE(std::filesystem::exists(kBookFolder + "/" + page)) << page;
    // The comparison is exact, so the project must list its pages in lower case too.
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), page)) << page << " not in the book";
  }
  // The other direction: a file that the book lists must exist even when no page above asks for
  // it.
  for (const std::string& file : files) {
    EXPECT_TRUE(std::filesystem::exists(kBookFolder + "/" + file)) << file << " listed but missing";
  }
}

TEST(StartPicture, ThePictureIsAPngFile) {
  const std::string picture = kxtest::ReadWholeFile(std::string(KX_SOURCE_DIR) + "/data/DEFAULT.PNG");
  ASSERT_GT(picture.size(), 8u);
  // The PNG signature holds a CR LF pair and a lone LF, so this also fails for a picture whose
  // line ends were converted as if it were text.
  EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), picture.substr(0, 8));
}

}  // namespace
