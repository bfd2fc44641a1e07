/*
 * Checks the record that ties a window to its document path and modified state, and the leading
 * '*' that marks a modified document in a title. The record is keyed by the window's address, so
 * plain local variables stand for windows here.
 */
#include "platform/window_documents.h"

#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class WindowDocumentsTest : public KxTest {};

TEST_F(WindowDocumentsTest, EachWindowKeepsItsPathAndModifiedState) {
  int first = 0, second = 0;
  SetWindowDocument(&first, "/data/a.kxo");
  SetWindowDocument(&second, "/data/b.kxd");
  SetWindowDocumentModified(&first, true);
  EXPECT_EQ("/data/a.kxo", WindowDocumentPath(&first));
  EXPECT_EQ("/data/b.kxd", WindowDocumentPath(&second));
  EXPECT_TRUE(IsWindowDocumentModified(&first));
  EXPECT_FALSE(IsWindowDocumentModified(&second));

  // A new document is not modified.
  SetWindowDocument(&first, "/data/c.kxo");
  EXPECT_FALSE(IsWindowDocumentModified(&first));
  EXPECT_EQ("/data/c.kxo", WindowDocumentPath(&first));

  // Both entries are removed before the locals they are keyed by go out of scope. A forgotten
  // window reads as one with no path and no changes.
  ForgetWindowDocument(&first);
  ForgetWindowDocument(&second);
  EXPECT_EQ("", WindowDocumentPath(&first));
  EXPECT_FALSE(IsWindowDocumentModified(&first));
  SetWindowDocument(nullptr, "/x");
  EXPECT_EQ("", WindowDocumentPath(nullptr));
}

TEST_F(WindowDocumentsTest, ModifiedMarkLeadsTheTitle) {
  EXPECT_EQ("*KELVRIX [a.kxo]", TitleWithModifiedMark("KELVRIX [a.kxo]", true));
  EXPECT_EQ("KELVRIX [a.kxo]", TitleWithModifiedMark("KELVRIX [a.kxo]", false));
  // The flag, not the text, decides whether a leading '*' is removed.
  EXPECT_EQ("KELVRIX [a.kxo]", TitleWithoutModifiedMark("*KELVRIX [a.kxo]", true));
  // A title that was not marked keeps its own '*'.
  EXPECT_EQ("*notes.kxd", TitleWithoutModifiedMark("*notes.kxd", false));
  EXPECT_EQ("", TitleWithoutModifiedMark("", true));
}

}  // namespace
