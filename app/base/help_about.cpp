/*
 * Shows help pages and the About box through the user seam, with the folder and texts taken from
 * ProgramState.
 */
#include "app/base/help_about.h"

#include "app/base/program_folder.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"

namespace {
constexpr const char* kNoticeLine = "Crystal structures: import, transformation and diffraction patterns.";
}  // namespace

void ShowHelpTopic(const char* page) {
  SetWorkingFolder(ProgramState.ProgramFolder);
  // A null page becomes an empty name, since a std::string must not be built from null.
  kx::Seam().ShowHelpPage(page ? page : "");
}

void OnAbout() {
  const std::string& product = ProgramState.ProductIdentity[kProductName];
  kx::Message(ProgramState.ProductIdentity[kVersionText] + "\n" + kNoticeLine, "About " + product,
              kx::MessageStyle::Ok, kx::MessageIcon::Information);
}
