/*
 * Checks where KcDataLocale gets its symbols, how it formats and parses numbers with them, and how
 * it stores them. A locale holds two sets side by side, the data's and the user's own;
 * SetToEnglish or a loaded record changes the data's set alone. Tests that depend on regional
 * settings write them inside a fresh ScopedTestFolder and then build the Locale, so that it starts
 * from those values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datapak/data_locale.h"
#include "datapak/tests/result_data_test_support.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/profile.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::WriteInternationalValues;

using datapak_test::Bytes;

// The user's regional settings, as "Control Panel\International" holds them.
// A locale built now, released when the test ends.
struct Locale {
  // The destructor gives back the reference that new leaves here, so a Locale is handed on as its
  // raw pointer and not copied.
  Locale() : locale(new KcDataLocale()) {}
  ~Locale() { locale->Release(); }
  KcDataLocale* operator->() const { return locale; }
  KcDataLocale* locale;
};

// Decimal symbol, list separator and grouping symbol of the data, a bar, then the same three of
// the user's settings.
std::string Symbols(const KcDataLocale* locale) {
  return {locale->GetDecimalSymbol(), locale->GetListSeparator(), locale->GetDigitGrouping(), '|',
          locale->GetLocalDecimalSymbol(), locale->GetLocalListSeparator(),
          locale->GetLocalDigitGrouping()};
}

TEST(DataLocale, LocalSymbolsComeFromTheUsersSettings) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> values;
    std::string symbols;
  } cases[] = {
      {{}, ".,,|.,,"},
      {{{"sDecimal", ","}, {"sList", ";"}, {"sThousand", "."}}, ",;.|,;."},
      {{{"sDecimal", ","}, {"sList", ","}}, ",;,|,;,"},   // list and decimal may not be one symbol
      {{{"sDecimal", ";"}, {"sList", ";"}}, ";,,|;,,"},
      {{{"sDecimal", ""}, {"sThousand", "\xC2\xA0"}}, "., |., "},  // empty: the default
      {{{"Locale", "00000407"}}, ",;.|,;."},  // no values: the locale's own settings
      {{{"Locale", "00000407"}, {"sDecimal", "."}}, ".;.|.;."},
  };
  // A new locale takes the user's symbols for its data too, so both halves agree. When the list
  // separator equals the decimal symbol, the separator gives way: two commas give ",;" and two
  // semicolons give ";,". The two bytes of a UTF-8 no-break space come out as one plain space.
  for (const Case& c : cases) {
    datapak_test::ScopedTestFolder folder;
    WriteInternationalValues(c.values);
    Locale locale;
    EXPECT_EQ(Symbols(locale.locale), c.symbols);
  }
}

TEST(DataLocale, FormatsWithTheDataDecimalSymbol) {
  datapak_test::ScopedTestFolder folder;
  WriteInternationalValues({{"sDecimal", ","}, {"sThousand", "."}, {"sList", ";"}});
  Locale local;
  Locale english;
  english->SetToEnglish();
  EXPECT_EQ(std::string(english->FormatDouble(1.5)), "1.5");
  EXPECT_EQ(std::string(local->FormatDouble(1.5)), "1,5");
  // Six significant digits are kept, so 1234567 rounds to 1,23457 with a three-digit exponent, and
  // no grouping symbol is put in.
  EXPECT_EQ(std::string(local->FormatDouble(1234567.0)), "1,23457e+006");
  EXPECT_EQ(std::string(english->FormatDouble(1e20)), "1e+020");
  EXPECT_EQ(std::string(english->FormatDouble(-0.1)), "-0.1");
}

struct ParseCase {
  const char* text;
  bool read;
  double value;
  // Offset from the start of the text to where parsing stopped, skipped characters included; 0
  // when no number was read.
  int end;
};

void ExpectParses(const KcDataLocale* locale, const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    const char* end = nullptr;
    // Starts at -1 so that a failed parse is seen to store 0.
    double value = -1;
    EXPECT_EQ(locale->ParseDouble(c.text, &end, &value), c.read) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    EXPECT_EQ(end - c.text, c.end) << c.text;
  }
}

TEST(DataLocale, ParsesOneNumberAtTheStartOfAText) {
  datapak_test::ScopedTestFolder folder;
  Locale english;
  // Blanks, list separators and closing brackets before the number are skipped: ",)\t\n-3" ends at
  // 6, four characters skipped and two read. An opening bracket is not skipped. D serves as an
  // exponent letter, so 2D2 is 200, while an e without digits is left unread and "1e" ends at 1.
  ExpectParses(english.locale, {
                                   {"12.5", true, 12.5, 4},
                                   {"12.5)", true, 12.5, 4},
                                   {"12.5,", true, 12.5, 4},
                                   {"12.5x", true, 12.5, 4},
                                   {"  7", true, 7, 3},
                                   {",)\t\n-3", true, -3, 6},
                                   {"-1.5e3 ", true, -1500, 6},
                                   {"2D2", true, 200, 3},
                                   {"1e", true, 1, 1},
                                   {".5", true, 0.5, 2},
                                   {"", false, 0, 0},
                                   {"   ", false, 0, 0},
                                   {"abc", false, 0, 0},
                                   {"(1.5", false, 0, 0},
                                   {"-", false, 0, 0},
                                   {"inf", false, 0, 0},
                               });
  EXPECT_FALSE(english->ParseDouble(nullptr, nullptr, nullptr));
}

TEST(DataLocale, ReadsNumbersOfOtherMachinesWithADecimalComma) {
  datapak_test::ScopedTestFolder folder;
  WriteInternationalValues({{"sDecimal", ","}, {"sThousand", "."}, {"sList", ";"}});
  Locale english;
  english->SetToEnglish();
  // The comma that the English decimal point becomes here must not end the
  // number.
  ExpectParses(english.locale, {
                                   {"1.5", true, 1.5, 3},
                                   {"1.5, 2.5)", true, 1.5, 3},
                                   {", 2.5)", true, 2.5, 5},
                                   {"1,234.5", true, 1, 1},
                                   {".5", true, 0.5, 2},
                                   {", .5)", true, 0.5, 4},
                               });
  Locale local;
  // Here the comma is the data's decimal symbol, so "1.5" stops at the point with 1, just as
  // "1,234.5" stops at the comma in English data.
  ExpectParses(local.locale, {
                                 {"1,5", true, 1.5, 3},
                                 {"1,5; 2", true, 1.5, 3},
                                 {"; 2)", true, 2, 3},
                                 {"1.5", true, 1, 1},
                             });
}

// A number costs its own characters: the text after it is never measured,
// here a buffer with no terminator after "2.5 x", with the data's symbols as
// the machine's and mapped onto a machine with a decimal comma.
TEST(DataLocale, ReadsOnlyTheCharactersOfTheNumber) {
  for (const bool comma : {false, true}) {
    datapak_test::ScopedTestFolder folder;
    if (comma) WriteInternationalValues({{"sDecimal", ","}, {"sThousand", "."}, {"sList", ";"}});
    Locale english;
    english->SetToEnglish();
    const std::string text = ", 2.5 x";
    // A heap block of exactly seven bytes, so that a read past the x leaves the allocation, where
    // AddressSanitizer can report it.
    const auto buffer = std::make_unique<char[]>(text.size());
    std::memcpy(buffer.get(), text.data(), text.size());
    const char* end = nullptr;
    double value = 0;
    EXPECT_TRUE(english->ParseDouble(buffer.get(), &end, &value)) << comma;
    EXPECT_EQ(value, 2.5) << comma;
    EXPECT_EQ(end - buffer.get(), 5) << comma;
  }
}

TEST(DataLocale, RecordHoldsTheThreeDataSymbols) {
  datapak_test::ScopedTestFolder folder;
  WriteInternationalValues({{"sDecimal", ","}, {"sThousand", " "}, {"sList", ";"}});
  Locale locale;
  locale->SetToEnglish();
  EXPECT_EQ(datapak_test::Store([&](CArchive& ar) { locale->Serialize(ar); }),
            (Bytes{0x01, '.', ',', ','}));

  // The bytes after the leading 1 are comma, semicolon and point. They replace the data's half
  // only; the local half keeps the space from the settings.
  datapak_test::Load({0x01, 0x2C, 0x3B, 0x2E}, [&](CArchive& ar) { locale->Serialize(ar); });
  EXPECT_EQ(Symbols(locale.locale), ",;.|,; ");
  // A record that starts with 0 carries no symbols, and the data's set returns to the local one:
  // the grouping point just loaded becomes a space again.
  datapak_test::Load({0x00}, [&](CArchive& ar) { locale->Serialize(ar); });
  EXPECT_EQ(Symbols(locale.locale), ",; |,; ");

  bool cut = false;
  try {
    datapak_test::Load({0x01, 0x2C}, [&](CArchive& ar) { locale->Serialize(ar); });
  } catch (CArchiveException* e) {
    cut = e->m_cause == CArchiveException::endOfFile;
    // The class library throws its exceptions as heap objects, which the catcher must Delete.
    e->Delete();
  }
  EXPECT_TRUE(cut);
}

TEST(DataLocale, ProcessWideLocalesLiveForTheProcess) {
  KcDataLocale* english = KcDataLocale::GetEnglishDataLocale();
  // The same pointer comes back from each call, and no Release follows, because the caller gets no
  // reference to give back.
  EXPECT_EQ(english, KcDataLocale::GetEnglishDataLocale());
  EXPECT_EQ(english->GetDecimalSymbol(), '.');
  EXPECT_EQ(english->GetListSeparator(), ',');
  EXPECT_EQ(english->GetDigitGrouping(), ',');
  KcDataLocale* local = KcDataLocale::GetLocalDataLocale();
  EXPECT_EQ(local, KcDataLocale::GetLocalDataLocale());
  EXPECT_NE(local, english);
}

TEST(DataLocale, InternationalSettingsFallBackToTheProfile) {
  datapak_test::ScopedTestFolder folder;
  // Starts at 0, so the E_FAIL expected below can only come from the call.
  LONG result = 0;
  EXPECT_EQ(std::string(KcDataLocale::GetInternationalProfileString("sDecimal", "?", &result)), "?");
  EXPECT_EQ(result, static_cast<LONG>(E_FAIL));  // no key: the code stays as it was set

  WriteProfileStringA("intl", "sDecimal", ",");
  EXPECT_EQ(std::string(KcDataLocale::GetInternationalProfileString("sDecimal", "?", &result)), ",");

  WriteInternationalValues({{"sList", ";"}});
  const HKEY key = KcDataLocale::GetInternationalRegistryKey();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(std::string(KcDataLocale::GetInternationalProfileString(key, "sList", "?", &result)), ";");
  EXPECT_EQ(result, ERROR_SUCCESS);
  // The profile still holds a comma for sDecimal, but the form that takes a key looks in that key
  // alone, so the default comes back.
  EXPECT_EQ(std::string(KcDataLocale::GetInternationalProfileString(key, "sDecimal", "?", &result)),
            "?");
  EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
  // The caller owns the handle from GetInternationalRegistryKey and has to close it.
  RegCloseKey(key);
}

}  // namespace
