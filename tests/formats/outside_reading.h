// A written file as the outside programs read it, through the scripts of the
// writer tests: tests/formats/gemmi_read_cif.py (python3-gemmi, CIF) and
// tests/formats/cctbx_read_shelx.py (python3-cctbx, SHELX). Both print the
// cell, the groups of operators and the sites, one per line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_output.h"

namespace cif_test {

struct OutsideSite {
  std::string label;
  double xyz[3] = {};
  double occupancy = 0.0;
  double uIso = 0.0;     // gemmi's only
  std::string type;      // the type symbol, or cctbx's scattering type
  double aniso[6] = {};  // U11 U22 U33 U12 U13 U23; zero where the file has none
};

struct OutsideReading {
  std::string output;  // what the script printed
  int status = -1;     // its status as pclose gives it
  double cell[6] = {};
  // x,y,z triplets of the group of the file's operators, of its Hall symbol
  // and of its H-M symbol (the last two gemmi's only).
  std::vector<std::string> ops, hallOps, hmOps;
  std::vector<OutsideSite> sites;
};

// Runs tests/formats/`script` on the file `path`, in the file's folder, and
// reads what it printed; `sitesCarryU`: its site lines hold the U before the
// type (gemmi's).
inline OutsideReading RunOutsideReader(const std::string& script, const std::string& path,
                                       bool sitesCarryU) {
  OutsideReading r;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  r.output = kxtest::RunCommand("cd '" + folder + "' && /usr/bin/python3 " +
                                    std::string(KX_SOURCE_DIR) + "/tests/formats/" + script +
                                    " '" + path + "'",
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
      OutsideSite s;
      w >> s.label >> s.xyz[0] >> s.xyz[1] >> s.xyz[2] >> s.occupancy;
      if (sitesCarryU) w >> s.uIso;
      w >> s.type;
      r.sites.push_back(s);
    } else if (key == "aniso" && !r.sites.empty()) {
      std::string label;
      w >> label;
      for (double& v : r.sites.back().aniso) w >> v;
    }
  }
  return r;
}

// A CIF file as python3-gemmi reads it.
inline OutsideReading ReadWithGemmi(const std::string& path) {
  return RunOutsideReader("gemmi_read_cif.py", path, true);
}

// A SHELX file as python3-cctbx reads it.
inline OutsideReading ReadWithCctbx(const std::string& path) {
  return RunOutsideReader("cctbx_read_shelx.py", path, false);
}

}  // namespace cif_test
