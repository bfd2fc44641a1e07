/*
 * Keeps the program folder in a fixed buffer of ProgramState and changes the working folder of the
 * process. A folder that cannot be stored is reported to the user and gives false.
 */
#include "app/base/program_folder.h"

#include <cstring>
#include <filesystem>

#include "app/base/program_state.h"
#include "app/base/user_seam.h"

bool StoreProgramFolder(const std::string& folder) {
  constexpr std::size_t room = sizeof ProgramState.ProgramFolder;
  // One byte stays free for the terminator.
  if (folder.size() >= room || folder.find('\0') != std::string::npos) {
    kx::Message("The path of the program folder is longer than " + std::to_string(room - 1) +
                    " characters:\n" + folder + "\nMove the program to a folder with a shorter path.",
                "Error");
    return false;
  }
  // Clearing the whole buffer terminates the new path and leaves no tail of a longer earlier one.
  std::memset(ProgramState.ProgramFolder, 0, room);
  std::memcpy(ProgramState.ProgramFolder, folder.data(), folder.size());
  return true;
}

bool StoreWorkingFolderAsProgramFolder() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) {
    kx::Message("The program folder (the working folder) cannot be found: " + ec.message(),
                "Error");
    return false;
  }
  return StoreProgramFolder(folder.string());
}

void SetWorkingFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  // With the error code this does not throw when the folder cannot be entered.
  std::filesystem::current_path(folder, ec);
}
