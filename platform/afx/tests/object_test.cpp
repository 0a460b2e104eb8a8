/*
 * Exercises run-time class information, object archiving and exception ownership on a small family
 * of test classes. The classes are declared at global scope with the class macros; the tests then
 * ask their CRuntimeClass records for kinds, names and new objects. The archive tests run objects
 * through Store and Load and compare the exact bytes, so a change to a Serialize method or a
 * schema number changes the expected tables too. The exception tests follow who deletes a thrown
 * exception.
 */
#include "platform/afx/object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/afx/archive.h"
#include "platform/afx/collections.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/tests/archive_test_support.h"

using afx_test::Bytes;
using afx_test::Load;
using afx_test::Store;

// A three-level hierarchy: a shape, a serializable circle, a versioned ring.
class TestShape : public CObject {
  DECLARE_DYNAMIC(TestShape)
};
IMPLEMENT_DYNAMIC(TestShape, CObject)

class TestCircle : public TestShape {
  DECLARE_SERIAL(TestCircle)
 public:
  // Writes the bare radius, four bytes with the low byte first, as in 07 00 00 00 for 7. Loading
  // must mirror storing, since nothing in the stream marks which member follows.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << m_radius;
    else
      ar >> m_radius;
  }
  int m_radius = 0;
};
IMPLEMENT_SERIAL(TestCircle, TestShape, 1)

class TestRing : public TestCircle {
  DECLARE_SERIAL(TestRing)
 public:
  // The base part goes first in both directions, so a ring is its radius followed by its inner
  // object.
  void Serialize(CArchive& ar) override {
    TestCircle::Serialize(ar);
    // Taken before the inner pointer is read, because that object can carry a schema of its own: a
    // circle is stored with 1, a ring with 2.
    if (ar.IsLoading()) m_loadedSchema = ar.GetObjectSchema();
    if (ar.IsStoring())
      ar << m_pInner;
    else
      ar >> m_pInner;
  }
  // Not owned: the ring has no destructor that deletes it, so whoever loads a ring must also
  // delete the inner object.
  CObject* m_pInner = nullptr;
  UINT m_loadedSchema = 0;
};
// With the versionable flag a stored schema other than 2 is accepted and left to Serialize to
// interpret. The flag itself is not written: the stream holds 02 00.
IMPLEMENT_SERIAL(TestRing, TestCircle, VERSIONABLE_SCHEMA | 2)

class TestOther : public CObject {
  DECLARE_DYNCREATE(TestOther)
};
IMPLEMENT_DYNCREATE(TestOther, CObject)

namespace KORVANE_FILE_NAMESPACE {

TEST(RuntimeClass, IsKindOfFollowsTheHierarchy) {
  TestRing ring;
  TestCircle circle;
  struct Case {
    const CObject* object;
    CRuntimeClass* pClass;
    bool expected;
  } cases[] = {
      {&ring, RUNTIME_CLASS(TestRing), true},    {&ring, RUNTIME_CLASS(TestCircle), true},
      {&ring, RUNTIME_CLASS(TestShape), true},   {&ring, RUNTIME_CLASS(CObject), true},
      {&circle, RUNTIME_CLASS(TestRing), false}, {&circle, RUNTIME_CLASS(TestShape), true},
      {&ring, RUNTIME_CLASS(TestOther), false},  {&ring, RUNTIME_CLASS(CException), false},
  };
  // IsKindOf gives a BOOL, so it is compared with FALSE to get a bool that can be matched against
  // the expectation.
  for (const Case& c : cases)
    EXPECT_EQ(c.object->IsKindOf(c.pClass) != FALSE, c.expected)
        << c.object->GetRuntimeClass()->m_lpszClassName << " of " << c.pClass->m_lpszClassName;
  EXPECT_STREQ(ring.GetRuntimeClass()->m_lpszClassName, "TestRing");
  EXPECT_EQ(RUNTIME_CLASS(TestRing)->m_pBaseClass, RUNTIME_CLASS(TestCircle));
  EXPECT_EQ(RUNTIME_CLASS(TestRing)->m_nObjectSize, static_cast<int>(sizeof(TestRing)));
  EXPECT_TRUE(ring.IsSerializable());
  EXPECT_FALSE(TestOther().IsSerializable());
}

TEST(RuntimeClass, CreatesObjectsByClassAndByName) {
  // The new object belongs to the caller, who deletes it through the CObject pointer.
  CObject* pRing = RUNTIME_CLASS(TestRing)->CreateObject();
  ASSERT_NE(pRing, nullptr);
  EXPECT_EQ(pRing->GetRuntimeClass(), RUNTIME_CLASS(TestRing));
  delete pRing;

  EXPECT_EQ(CRuntimeClass::FromName("TestOther"), RUNTIME_CLASS(TestOther));
  EXPECT_EQ(CRuntimeClass::FromName("CStringList"), RUNTIME_CLASS(CStringList));
  EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
  CObject* pOther = CRuntimeClass::CreateObject("TestOther");
  ASSERT_NE(pOther, nullptr);
  EXPECT_TRUE(pOther->IsKindOf(RUNTIME_CLASS(TestOther)));
  delete pOther;

  // A class declared only dynamic cannot be created.
  EXPECT_EQ(RUNTIME_CLASS(TestShape)->CreateObject(), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("TestShape"), nullptr);
}

TEST(RuntimeClass, DowncastsCheckTheClass) {
  TestRing ring;
  CObject* pObject = &ring;
  // The dynamic form answers null for an object of another class, so it can serve as a test; the
  // static form is for a class already known to be right.
  EXPECT_EQ(DYNAMIC_DOWNCAST(TestCircle, pObject), &ring);
  EXPECT_EQ(DYNAMIC_DOWNCAST(TestOther, pObject), nullptr);
  EXPECT_EQ(STATIC_DOWNCAST(TestShape, pObject), &ring);
}

// The class tags: a new class record the first time, a class index after that,
// an object index for an object written before, 0 for null.
TEST(ArchiveObjects, WritesClassTagsAndReadsTheGraphBack) {
  TestCircle circle;
  circle.m_radius = 7;
  TestRing ring;
  ring.m_radius = 3;
  ring.m_pInner = &circle;
  TestRing empty;
  const Bytes stored = Store(
      [&](CArchive& ar) { ar << &ring << &empty << static_cast<CObject*>(nullptr) << &circle; });
  // Classes and objects draw their indices from one counter that starts at 1, in the order they
  // are first met: class TestRing 1, ring 2, class TestCircle 3, circle 4, empty 5. A class index
  // is written with the high bit set, so class 1 becomes 0x8001, or 01 80 in the stream. Null
  // takes no index.
  const Bytes expected = {
      0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00, 'T', 'e', 's', 't', 'R', 'i', 'n', 'g',  // class 1
      0x03, 0x00, 0x00, 0x00,                                                      // ring = 2
      0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00, 'T', 'e', 's', 't', 'C', 'i', 'r', 'c',
      'l',  'e',  0x07, 0x00, 0x00, 0x00,  // circle = 4 (class 3)
      0x01, 0x80,                          // TestRing seen before
      0x00, 0x00, 0x00, 0x00,              // empty = 5
      0x00, 0x00,                          // its inner null
      0x00, 0x00,                          // null
      0x04, 0x00,                          // circle again
  };
  EXPECT_EQ(stored, expected);

  CObject* pRing = nullptr;
  CObject* pEmpty = nullptr;
  // Starts out non-null so that the check below proves that reading a null tag overwrites the
  // pointer.
  CObject* pNull = &circle;
  CObject* pCircle = nullptr;
  Load(stored, [&](CArchive& ar) { ar >> pRing >> pEmpty >> pNull >> pCircle; });
  TestRing* pLoadedRing = DYNAMIC_DOWNCAST(TestRing, pRing);
  ASSERT_NE(pLoadedRing, nullptr);
  EXPECT_EQ(pLoadedRing->m_radius, 3);
  EXPECT_EQ(pLoadedRing->m_loadedSchema, 2u);
  EXPECT_EQ(pLoadedRing->m_pInner, pCircle);  // the same object, read once
  EXPECT_EQ(static_cast<TestCircle*>(pCircle)->m_radius, 7);
  EXPECT_EQ(pNull, nullptr);
  // The ring does not delete its inner object, and that object is pCircle, so three deletes free
  // everything once.
  delete pRing;
  delete pEmpty;
  delete pCircle;
}

// Reads one object from the bytes and turns the outcome into a cause code, none if nothing was
// thrown. The cause is copied before Delete, since the exception may not be touched afterwards.
int CauseOfReadingObject(const Bytes& bytes, CRuntimeClass* pRequested) {
  try {
    Load(bytes, [&](CArchive& ar) {
      CObject* pObject = ar.ReadObject(pRequested);
      delete pObject;
    });
  } catch (CArchiveException* e) {
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return CArchiveException::none;
}

TEST(ArchiveObjects, DamagedTagsRaiseTheirCauses) {
  // A valid record: new class tag, schema 1, name length 10, the name, then radius 7.
  const Bytes circle = {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00, 'T',  'e',  's',  't',
                        'C',  'i',  'r',  'c',  'l',  'e',  0x07, 0x00, 0x00, 0x00};
  // The overlong name gives a length of 255 and no characters, yet the cause is badClass and not
  // endOfFile: the length is refused before the name is read. The cut object loses two of the four
  // radius bytes. The last row stores schema 9 for a class declared with 2, followed by radius 1
  // and a null inner object.
  struct Case {
    const char* name;
    Bytes bytes;
    CRuntimeClass* pRequested;
    int cause;
  } cases[] = {
      {"unknown class",
       {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'X', 'y', 'z'},
       nullptr,
       CArchiveException::badClass},
      {"wrong schema",
       {0xFF, 0xFF, 0x05, 0x00, 0x0A, 0x00, 'T', 'e', 's', 't', 'C', 'i', 'r', 'c', 'l', 'e'},
       nullptr,
       CArchiveException::badSchema},
      {"object index never read", {0x05, 0x00}, nullptr, CArchiveException::badIndex},
      {"class index never read", {0x01, 0x80}, nullptr, CArchiveException::badIndex},
      {"not the class asked for", circle, RUNTIME_CLASS(TestRing), CArchiveException::badClass},
      {"class name too long",
       {0xFF, 0xFF, 0x01, 0x00, 0xFF, 0x00},
       nullptr,
       CArchiveException::badClass},
      {"cut object", Bytes(circle.begin(), circle.end() - 2), nullptr,
       CArchiveException::endOfFile},
      {"versionable schema accepted",
       {0xFF, 0xFF, 0x09, 0x00, 0x08, 0x00, 'T',  'e',  's',  't',
        'R',  'i',  'n',  'g',  0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
       nullptr,
       CArchiveException::none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CauseOfReadingObject(c.bytes, c.pRequested), c.cause) << c.name;
}

TEST(Exceptions, TryCatchDeletesUnlessPassedOn) {
  int caught = 0;
  // The handlers are tried in order by run-time class, so the file handler must be passed over and
  // the archive handler reached.
  TRY { AfxThrowArchiveException(CArchiveException::badIndex, "data.kpk"); }
  CATCH(CFileException, e) {
    ADD_FAILURE() << "wrong handler";
    static_cast<void>(e);
  }
  AND_CATCH(CArchiveException, e) {
    caught = e->m_cause;
    EXPECT_EQ(e->m_strFileName, "data.kpk");
  }
  END_CATCH
  EXPECT_EQ(caught, CArchiveException::badIndex);

  CException* pPassedOn = nullptr;
  try {
    TRY { AfxThrowUserException(); }
    // Passing the exception on keeps the macros from deleting it. It then belongs to the outer
    // catch, and the test deletes it at the end.
    CATCH_ALL(e) { THROW_LAST(); }
    END_CATCH_ALL
  } catch (CException* e) {
    pPassedOn = e;
  }
  ASSERT_NE(pPassedOn, nullptr);
  EXPECT_TRUE(pPassedOn->IsKindOf(RUNTIME_CLASS(CUserException)));
  pPassedOn->Delete();
}

TEST(Exceptions, MemoryExceptionIsSharedAndNotFreed) {
  CException* pFirst = nullptr;
  CException* pSecond = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    pFirst = e;
    e->Delete();
  }
  try {
    AfxThrowMemoryException();
  } catch (CMemoryException* e) {
    pSecond = e;
    e->Delete();
  }
  // Both throws deliver the same object, which is why pSecond can still be asked for its message
  // after Delete was called on it.
  EXPECT_EQ(pFirst, pSecond);
  char message[64];
  EXPECT_TRUE(pSecond->GetErrorMessage(message, sizeof message));
  EXPECT_STREQ(message, "Out of memory.");
}

TEST(Exceptions, MessagesNameTheArchiveAndFitTheBuffer) {
  CArchiveException endOfFile(CArchiveException::endOfFile, "world.kpk");
  char message[256];
  // Starts at 99 so that the 0 checked below must have been written by the call.
  UINT help = 99;
  ASSERT_TRUE(endOfFile.GetErrorMessage(message, sizeof message, &help));
  EXPECT_NE(std::string(message).find("world.kpk"), std::string::npos) << message;
  EXPECT_EQ(help, 0u);

  // Six bytes hold five characters and the terminator. A shortened message still counts as
  // success.
  char tiny[6];
  EXPECT_TRUE(endOfFile.GetErrorMessage(tiny, sizeof tiny));
  EXPECT_EQ(std::strlen(tiny), 5u);

  // The user exception has no message of its own; neither has an archive
  // exception without a cause.
  EXPECT_FALSE(CUserException().GetErrorMessage(message, sizeof message));
  // The buffer still held the archive message from above, so an empty string shows that the
  // failing call clears it.
  EXPECT_STREQ(message, "");
  EXPECT_FALSE(CArchiveException().GetErrorMessage(message, sizeof message));
}

}  // namespace
