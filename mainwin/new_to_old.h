// "Transformed to Input" (New to Old): the transformed structure becomes the
// input structure.
#pragma once

#include <functional>
#include <string>

// Asks the command's questions and, when the user goes on, copies record 1
// and the transformed atoms over the input structure, assigns its space group
// again and marks the structure modified. `save` writes the current data file
// (false when it was not written: the command then stops). After a save the
// document is "untitled.kxo" in the saved file's folder, never saved. True
// when the input structure was replaced; the caller refreshes the panel.
bool ConvertNewToOld(const std::function<bool()>& save);

// The untitled document that stands beside `savedPath`: the same folder,
// name "untitled.kxo".
std::string UntitledBeside(const std::string& savedPath);
