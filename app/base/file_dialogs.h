// Choosing the files to open and to write.
//
// The dialogs themselves are the user seam's (kx::Seam().ChooseFile); these
// functions build the request (title, start folder, default name, filters)
// and take the answer. Filters match their extension in any case: x.cif,
// X.CIF and x.Cif all show under "CIF Files (*.cif)".
#pragma once

#include <cstddef>
#include <string>

// Filter of the open dialog that the user picked last: 0 the caller's format,
// 1 all text files, 2 all files. Kept for the whole run; the next open dialog
// starts with it.
extern int NavFilterChoice;

// Mode 0 (or 3) opens, any other mode saves. `extension` comes without its
// point ("cif"), `typeLabel` names the kind of file ("CIF Files"). On success
// the chosen full path is put into `outPath` and the result is true; a cancel
// returns false and leaves `outPath` as it was. A successful choice puts back
// the output working values of GraphicsOutputSettings as they were before.
bool ChooseFileName(int mode, const std::string& prompt, const std::string& extension,
                    const std::string& typeLabel, std::string& outPath);

// The open dialog. It starts in DataFolder; when that folder is gone, the
// "samples" folder of the program folder becomes DataFolder and DialogPath.
// The data folder is left as the working directory.
bool NavOpenFile(const std::string& prompt, const std::string& extension,
                 const std::string& popupLabel, std::string& outPath);

// The save dialog of the picture files: starts in `folder` with `defaultName`
// and asks before an existing file is replaced.
bool NavSaveFile(const std::string& prompt, const std::string& folder,
                 const std::string& defaultName, std::string& outPath);

// "cif" -> "*.cif;*.[cC][iI][fF]": a pattern list that matches the extension in
// any case. The plain lower-case pattern comes first so that a file name typed
// without extension gets it appended.
std::string AnyCasePatterns(const std::string& extension);

// Copies a path into a fixed text field of `size` bytes. A path that does not
// fit is refused with a message and the field is left as it was.
bool StorePathInField(char* field, std::size_t size, const std::string& path);
