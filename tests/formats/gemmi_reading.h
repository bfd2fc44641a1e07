// A CIF file as python3-gemmi reads it, through tests/formats/gemmi_read_cif.py:
// the cell, the groups of its operators and of its Hall and H-M symbols, and
// its sites.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_output.h"

namespace cif_test {

struct GemmiSite {
  std::string label;
  double xyz[3] = {};
  double occupancy = 0.0;
  double uIso = 0.0;
  std::string type;
  double aniso[6] = {};  // U11 U22 U33 U12 U13 U23; zero where the file has none
};

struct GemmiReading {
  std::string output;  // what the script printed
  int status = -1;     // its status as pclose gives it
  double cell[6] = {};
  std::vector<std::string> ops, hallOps, hmOps;  // x,y,z triplets of each group
  std::vector<GemmiSite> sites;
};

// Runs the script on the file `path` (in the file's folder) and reads what
// it printed.
inline GemmiReading ReadWithGemmi(const std::string& path) {
  GemmiReading r;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  r.output = kxtest::RunCommand("cd '" + folder + "' && /usr/bin/python3 " +
                                    std::string(KX_SOURCE_DIR) +
                                    "/tests/formats/gemmi_read_cif.py '" + path + "'",
                                r.status);
  std::istringstream lines(r.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream w(line);
    std::string key;
    w >> key;
    if (key == "cell") {
      for (double& v : r.cell) w >> v;
    } else if (key == "op" || key == "hallop" || key == "hmop") {
      std::string t;
      w >> t;
      (key == "op" ? r.ops : key == "hallop" ? r.hallOps : r.hmOps).push_back(t);
    } else if (key == "site") {
      GemmiSite s;
      w >> s.label >> s.xyz[0] >> s.xyz[1] >> s.xyz[2] >> s.occupancy >> s.uIso >> s.type;
      r.sites.push_back(s);
    } else if (key == "aniso" && !r.sites.empty()) {
      std::string label;
      w >> label;
      for (double& v : r.sites.back().aniso) w >> v;
    }
  }
  return r;
}

}  // namespace cif_test
