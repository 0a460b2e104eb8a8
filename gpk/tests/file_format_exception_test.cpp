/*
 * Throws the exception through a helper that catches it and hands the pointer back, then checks
 * that repeated throws reuse one object whose cause is overwritten, and that a handler for its MFC
 * base class catches it too.
 */
#include <gtest/gtest.h>

#include "gpk/props/file_format_exception.h"

namespace KORVANE_FILE_NAMESPACE {

KcFileFormatException* Raise(int cause) {
  try {
    KcFileFormatException::Throw(cause);
  } catch (KcFileFormatException* e) {
    // The pointer outlives the handler because the instance is shared and nobody deletes it.
    return e;
  }
  return nullptr;
}

TEST(FileFormatException, OneSharedInstanceCarriesTheLatestCause) {
  KcFileFormatException* first = Raise(KcFileFormatException::oldVersion);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCause(), 2);
  KcFileFormatException* second = Raise(KcFileFormatException::unknownFormat);
  EXPECT_EQ(second, first);
  // The older pointer now reads 1 instead of 2, since the second throw rewrote the same object.
  EXPECT_EQ(first->GetCause(), 1);
  first->Delete();  // not deleted: the instance is shared
  EXPECT_EQ(Raise(2)->GetCause(), 2);
}

TEST(FileFormatException, CaughtAsTheUserException) {
  bool caught = false;
  try {
    KcFileFormatException::Throw(1);
  } catch (CUserException* e) {
    caught = e->IsKindOf(RUNTIME_CLASS(KcFileFormatException)) != FALSE;
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(KcFileFormatException().GetCause(), 1);
  EXPECT_STREQ(RUNTIME_CLASS(KcFileFormatException)->m_pBaseClass->m_lpszClassName,
               "CUserException");
}

}  // namespace
