// The help page of a dialog, named after the dialog's resource name.
#pragma once

#include <string>

// "STR_MACMARG" -> "hidd_macmarg.htm", "IMPLIST" -> "implist.htm": the first
// "STR_" becomes "HIDD_", ".HTM" is appended and the whole name lower-cased.
std::string HelpTopicFromResourceName(const std::string& resourceName);
