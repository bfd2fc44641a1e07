// Helpers of the space-group engine tests.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/sg_complete.h"
#include "model/sg_seitz.h"
#include "model/sg_xyz.h"

namespace kxtest {

// A record with its lists allocated and reset, ready to be filled.
inline SpaceGroupRecord FreshRecord() {
  SpaceGroupRecord sg;
  EXPECT_TRUE(AllocateSpaceGroupLists(sg));
  ResetSpaceGroupRecord(sg);
  return sg;
}

// The record's list as operator texts, written with the given flags.
inline std::set<std::string> ListTexts(const SpaceGroupRecord& sg, bool translationFirst,
                                       bool lowerCase) {
  std::set<std::string> texts;
  for (int i = 0; i < sg.nList; ++i)
    texts.insert(RTMx2XYZ(sg.ListSeitzMx[i], 1, STBF, false, translationFirst, lowerCase));
  return texts;
}

}  // namespace kxtest
