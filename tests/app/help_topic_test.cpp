/*
 * Checks by table how a resource name becomes a help page name: the first "STR_" turns into
 * "HIDD_", the rest is made lower case and ".htm" is added. STR_STR_X, for one, passes through
 * HIDD_STR_X to hidd_str_x.htm.
 */
#include "app/base/help_topic.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpTopic, NamedAfterTheResourceName) {
  struct Case { const char* resource; const char* page; };
  const Case cases[] = {
      {"STR_MACMARG", "hidd_macmarg.htm"},
      {"IMPLIST", "implist.htm"},
      {"EXPORT", "export.htm"},
      {"STR_OUTPUT_POSTSCRIPT", "hidd_output_postscript.htm"},
      {"HIDD_PRINTGRAPH", "hidd_printgraph.htm"},
      {"STR_STR_X", "hidd_str_x.htm"},        // only the first "STR_" is replaced
      {"ABC_STR_DEF", "abc_hidd_def.htm"},    // wherever it stands
      {"str_lower", "str_lower.htm"},         // the match is case-sensitive
      {"", ".htm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.page, HelpTopicFromResourceName(c.resource)) << c.resource;
  }
}

}  // namespace
