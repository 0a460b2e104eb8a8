/*
 * Checks how query parameters are stored in an archive, read back, copied and looked up. Expected
 * archives are put together byte by byte, so a change in field order or width fails here even if
 * writing and reading still agree with each other. The parameter list does not own its elements:
 * stack objects are added to it, and the tests delete what it reads or clones.
 */
#include "sqlmodel/query_param.h"

#include <gtest/gtest.h>

#include "gpk/props/file_format_exception.h"
#include "platform/afx/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Bytes;
using korvane::test::Cat;
using korvane::test::LE;
using korvane::test::Load;
using korvane::test::Store;
using korvane::test::Text;

// One length byte and then the characters, the MFC archive form for short strings; it suits only
// texts under 255 bytes.
Bytes Str(const char* text) { return Cat({Bytes{static_cast<BYTE>(std::strlen(text))}, Text(text)}); }

// Gives the cause of the format exception raised while loading, or 0 when loading succeeds. Other
// exception types pass through to the caller.
int ThrownCause(const Bytes& bytes) {
  try {
    Load(bytes, [](CArchive& ar) {
      KcQueryParamDLP list;
      list.Serialize(ar);
      while (!list.IsEmpty()) delete list.RemoveHead();
    });
  } catch (KcFileFormatException* e) {
    const int cause = e->GetCause();
    // MFC exceptions are caught by pointer and released with Delete, so the cause is read out
    // beforehand.
    e->Delete();
    return cause;
  }
  return 0;
}

TEST(QueryParamTest, RecordBytesAndRoundTrip) {
  KcQueryParam param("Amount", "Number", true);
  param.SetDescription("least amount");
  param.SetHasDefault(true);
  const CString value("10");
  param.SetDefaultValue(&value);
  KcQueryParamDLP list;
  list.AddTail(&param);
  const Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
  // List version, count, then the record: its own version, name, type, description, the
  // has-default flag, a byte saying that a value follows, the value, and the explicitly-defined
  // flag.
  EXPECT_EQ(bytes, Cat({LE<WORD>(0x0100), LE<DWORD>(1), LE<WORD>(0x0102), Str("Amount"), Str("Number"),
                        Str("least amount"), Bytes{1, 1}, Str("10"), Bytes{1}}));

  KcQueryParamDLP loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_EQ(loaded.GetCount(), 1);
  KcQueryParam* pRead = loaded.GetHead();
  EXPECT_STREQ(pRead->GetName(), "Amount");
  EXPECT_STREQ(pRead->GetDescription(), "least amount");
  ASSERT_NE(pRead->GetDefaultValue(), nullptr);
  EXPECT_STREQ(*pRead->GetDefaultValue(), "10");
  EXPECT_TRUE(pRead->IsExplicitlyDefined());
  EXPECT_FALSE(*pRead == param);  // equal fields, different objects
  delete pRead;
}

TEST(QueryParamTest, OlderRecordsAndRefusedVersions) {
  KcQueryParamDLP loaded;
  // Record versions may differ within one list. A 0x0100 record ends after the type; 0x0101 adds
  // the description and default fields but no explicitly-defined flag, which then reads as false.
  // The byte 7 shows that any non-zero flag counts as true, and the 0 after it means no value
  // follows.
  Load(Cat({LE<WORD>(0x0100), LE<DWORD>(2), LE<WORD>(0x0100), Str("p"), Str("Text"), LE<WORD>(0x0101), Str("q"),
            Str("Integer"), Str("d"), Bytes{7, 0}}),
       [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_EQ(loaded.GetCount(), 2);
  EXPECT_STREQ(loaded.GetHead()->GetDescription(), "");
  EXPECT_FALSE(loaded.GetHead()->HasDefault());
  EXPECT_TRUE(loaded.GetTail()->HasDefault());
  EXPECT_EQ(loaded.GetTail()->GetDefaultValue(), nullptr);
  EXPECT_FALSE(loaded.GetTail()->IsExplicitlyDefined());
  while (!loaded.IsEmpty()) delete loaded.RemoveHead();

  EXPECT_EQ(ThrownCause(Cat({LE<WORD>(0x0100), LE<DWORD>(1), LE<WORD>(0x0103), Str("p"), Str("t")})), 1);
  // The list version is checked even when the count is zero.
  EXPECT_EQ(ThrownCause(Cat({LE<WORD>(0x0101), LE<DWORD>(0)})), 1);
  // A count beyond the bytes left is refused before anything is made.
  try {
    Load(Cat({LE<WORD>(0x0100), LE<DWORD>(0xFFFFFFFF)}), [](CArchive& ar) { KcQueryParamDLP().Serialize(ar); });
    FAIL() << "a count of 2^32-1 was read";
  } catch (CArchiveException* e) {
    e->Delete();
  }
}

TEST(QueryParamTest, DefaultsCopiesAndLookups) {
  KcQueryParam param(" Amount ", "varchar", false);
  CString text;
  param.SetHasDefault(true);
  param.GetFormattedDefaultValue(text);
  // A default that is switched on but has no value formats as NULL; a value whose flag is off
  // formats as empty text.
  EXPECT_STREQ(text, "NULL");
  const CString value("5");
  param.SetDefaultValue(&value);
  param.SetHasDefault(false);
  param.GetFormattedDefaultValue(text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(param.GetDataType(), SFString);
  param.SetType("Number");
  EXPECT_EQ(param.GetDataType(), SFFloat);

  KcQueryParamDLP list;
  list.AddTail(&param);
  EXPECT_EQ(list.GetParameter("amount"), &param);
  // Blanks around the parameter's own name do not matter, but those in the searched name do.
  EXPECT_EQ(list.GetParameter(" amount"), nullptr);

  KcQueryParamDLP copies;
  copies.CopyParams(&list);
  // A null source adds nothing, so the count stays at one.
  copies.CopyParams(nullptr);
  ASSERT_EQ(copies.GetCount(), 1);
  KcQueryParam* pClone = copies.GetHead();
  EXPECT_NE(pClone, &param);
  // The clone needs its own default value, or changing or deleting one parameter would affect the
  // other.
  EXPECT_NE(pClone->GetDefaultValue(), param.GetDefaultValue());
  EXPECT_STREQ(*pClone->GetDefaultValue(), "5");
  delete pClone;
}

TEST(QueryParamTest, NamesAndTypes) {
  struct Case {
    const char* text;
    bool validName;
    bool validType;
  };
  // A name may start with an underscore but not a digit, and cannot be empty. Types follow the
  // same pattern here, except that "(literal)" is accepted in any case, while other parentheses,
  // as in CHAR(10), are refused.
  for (const Case& c : {Case{"_x1", true, true}, Case{"1x", false, false}, Case{"a-b", false, false},
                        Case{"", false, false}, Case{"(literal)", false, true}, Case{"(LITERAL)", false, true},
                        Case{"Number", true, true}, Case{"CHAR(10)", false, false}}) {
    EXPECT_EQ(KcQueryParam::IsValidName(c.text), c.validName) << c.text;
    EXPECT_EQ(KcQueryParam::IsValidType(c.text), c.validType) << c.text;
  }
}

}  // namespace
