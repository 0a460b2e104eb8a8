// The direct regional forms of the packet reader against the conversions they
// stand in for: numbers written from the number settings read once must be
// exactly what LocalizeNumberText makes of them, and dates remembered by
// their year, month and day exactly what LocalizeDateTimeText makes of each
// text. The conversions run here in the test program's own copy of the
// helper library, reloaded for each set of regional settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "datapak/data_packet.h"
#include "datapak/local_number_format.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "datapak/tests/result_data_test_support.h"
#include "helpers/locale_settings.h"
#include "helpers/locale_text.h"
#include "platform/kernel/registry.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::InFreshProcess;

using korvane::test::WriteInternationalValues;

using datapak_test::AsString;
using Values = std::vector<std::pair<const char*, const char*>>;

// Takes its number format, currency symbol and locale id from the settings in force at the call,
// so it must run after WriteInternationalValues, and again after each change. The currency symbol
// goes in because a text that contains it has to be refused by Format.
korvane::LocalNumberFormat FormatOfTheSettings() {
  return korvane::LocalNumberFormat(korvane::LocalNumberFormat::SettingsOf(
      GetLocaleNumberFormat(), GetLocaleCurrencyFormat().lpCurrencySymbol, GetLocaleLCID()));
}

// Numbers in database form, which are written directly.
const char* const kPlainNumbers[] = {
    "0",        "-0",          "0.0",        "-0.00",     "7",          "-7",
    "1234",     "1234.5",      "-1234.5",    "1234567.125", "0.25",     "-0.25",
    ".5",       "-.5",         "5.",         "-5.",       "007",        "-000.000",
    "100000",   "999999.999999999",          "12345678901234567890",
    "-12345678901234567890.123456789",       "0.000000001", "-1000000000000.5",
};

// Texts that are left to LocalizeNumberText.
const char* const kOtherTexts[] = {
    "",     "-",      ".",        "-.",     "1.1234567890", "1E5",  "1.5E+3", "1e5",   "abc",
    "+5",   "1,5",    "12 34",    " 12",    "12 ",          "1.2.3", "--1",   "\xD9\xA1\xD9\xA2",
    "1234.50\xE2\x82\xAC",        "12345678901234567890123456789012345678901234567890123456789012345",
};

// The two lists are held to different rules: a plain number must be accepted unless it contains
// the currency symbol, while any other text may be accepted or refused, but if accepted must come
// out as the conversion writes it.
TEST(LocalNumberFormat, WritesWhatTheRegionalConversionWrites) {
  datapak_test::ScopedTestFolder folder;
  // The last two sets choose currency symbols that occur inside plain numbers. With "7", the texts
  // "-7" and "1234567.125" must be refused and "1234" accepted; with ".", "0.0" and "5." must be
  // refused and "100000" accepted.
  const std::vector<Values> settings = {
      {{"Locale", "00000409"}},
      {{"Locale", "00000407"}},
      {{"Locale", "00000409"}, {"sDecimal", ","}, {"sThousand", " "}, {"sGrouping", "32"},
       {"iNegNumber", "0"}, {"iLZero", "0"}},
      {{"Locale", "00000409"}, {"sDecimal", "\xC2\xB7"}, {"sThousand", "'"}, {"sGrouping", "30"},
       {"iNegNumber", "3"}, {"sNegativeSign", "\xE2\x88\x92"}},
      {{"Locale", "00000409"}, {"sGrouping", "0"}, {"iNegNumber", "2"}, {"iLZero", "1"}},
      {{"Locale", "00000407"}, {"sThousand", ""}, {"iNegNumber", "4"}, {"sCurrency", "7"}},
      {{"Locale", "00000409"}, {"sCurrency", "."}},
  };
  for (size_t which = 0; which < settings.size(); ++which) {
    // Written first, since the format and the symbol below are both taken from the current
    // settings and have to belong to the same set.
    WriteInternationalValues(settings[which]);
    const korvane::LocalNumberFormat format = FormatOfTheSettings();
    const CString symbol(GetLocaleCurrencyFormat().lpCurrencySymbol);
    std::string local;
    for (const char* text : kPlainNumbers) {
      // An empty symbol counts as absent. Without that check, a search for it could match every
      // text and turn each expected acceptance into a refusal.
      const bool money = !symbol.IsEmpty() && CString(text).Find(symbol) >= 0;
      ASSERT_EQ(format.Format(text, local), !money) << which << ": " << text;
      if (!money) {
        EXPECT_EQ(local, AsString(LocalizeNumberText(text))) << which << ": " << text;
      }
    }
    for (const char* text : kOtherTexts) {
      // A refusal is no failure here, and local is compared only after Format has returned true.
      if (format.Format(text, local)) {
        EXPECT_EQ(local, AsString(LocalizeNumberText(text))) << which << ": " << text;
      }
    }
  }
}

TEST(LocalNumberFormat, SettingsTheConversionRefusesAreLeftToIt) {
  InFreshProcess([] {
    datapak_test::ScopedTestFolder folder;
    // With this iNegNumber value both sides decline: Format returns false, and LocalizeNumberText
    // hands the text back unchanged.
    WriteInternationalValues({{"Locale", "00000409"}, {"iNegNumber", "9"}});
    std::string local;
    EXPECT_FALSE(FormatOfTheSettings().Format("-1234.5", local));
    EXPECT_EQ(LocalizeNumberText("-1234.5"), "-1234.5");
  });
}

// Packets read with local formatting rewrite each number and date text as the
// conversions do. The packet reader's own copy of the regional settings is
// read once per process, so this test, like the packet tests, uses the German
// settings.
TEST(LocalTextRewriting, PacketTextsAreWhatTheConversionsMake) {
  InFreshProcess([] {
    datapak_test::ScopedTestFolder folder;
    ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(folder.Path().c_str()));
    // Must come before the packet is written or read: settings that are read once per process
    // would not pick up a later change.
    WriteInternationalValues({{"Locale", "00000407"}});

    std::vector<std::string> numbers(std::begin(kPlainNumbers), std::end(kPlainNumbers));
    numbers.insert(numbers.end(), std::begin(kOtherTexts), std::end(kOtherTexts));
    // Many of these share the day 2005-05-03 and differ only in what follows it, so a result
    // remembered for the day must not be given to a text whose tail changes the outcome.
    const std::vector<std::string> dates = {
        "2005-05-03",          "2005-05-03 14:07:09", "2005-05-03 00:00:00", "2005-05-03-01",
        "2005-05-03.5",        "2005-05-03:7",        "2005-13-45",          "2005-13-45 10:00:00",
        "2005-00-00",          "0099-05-03",          "0000-01-01",          "9999-12-31 23:59:59",
        "2005-05-031",         "2005-05-03x",         "2005-05-03T10:00",    "2005-5-3",
        "20050503",            "not a date",          "",                    "2004-02-29",
        "2005-02-29",          "2005-05-03 14:07:09.123",
    };
    KcRowInfo* layout = new KcRowInfo();
    layout->SetColumnCount(3);
    // Column 0 is checked against the number conversion and columns 1 and 2 against the date
    // conversion, so these types have to agree with the texts stored below.
    layout->GetColumnInfo(0)->SetColumnType(3);
    layout->GetColumnInfo(1)->SetColumnType(9);
    layout->GetColumnInfo(2)->SetColumnType(11);
    KcRowDLP written;
    // The longer list sets the row count and the shorter one wraps around. With 43 numbers and 22
    // dates there are 43 rows, and row 30 takes dates[8] and dates[11].
    const size_t rows = std::max(numbers.size(), dates.size());
    for (size_t index = 0; index < rows; ++index) {
      KcRow* row = new KcRow();
      row->SetRowInfo(layout);
      row->GetColumnValue(0)->SetStringValue(numbers[index % numbers.size()].c_str());
      row->GetColumnValue(1)->SetStringValue(dates[index % dates.size()].c_str());
      row->GetColumnValue(2)->SetStringValue(dates[(index + 3) % dates.size()].c_str());
      written.AddTail(row);
      // The list holds its own reference after AddTail, so the one from new is given up here; the
      // layout's is given up once the last row has been made.
      row->Release();
    }
    layout->Release();
    KcDataPacket writer(&written);
    // Set on the writer alone: the reader gets no such call, yet is expected to return localized
    // texts.
    writer.AllowLocalFormatting(true);
    const std::string path = folder.File("texts.pkt");
    ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));

    KcRowDLP read;
    KcDataPacket reader(&read);
    ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
    // Checked before the loop, which would otherwise pass unnoticed over missing rows.
    ASSERT_EQ(read.GetCount(), static_cast<INT_PTR>(rows));
    KcRowDLPiter iter(&read);
    size_t index = 0;
    while (KcRow* row = iter()) {
      CString text;
      const std::string& number = numbers[index % numbers.size()];
      ASSERT_TRUE(row->GetColumnValue(0)->GetValue(text));
      EXPECT_EQ(AsString(text), AsString(LocalizeNumberText(number.c_str()))) << number;
      for (int column = 1; column <= 2; ++column) {
        // Repeats the offset of 3 used when column 2 was filled; the two must change together, as
        // must the row order that index relies on.
        const std::string& date = dates[(index + (column == 2 ? 3 : 0)) % dates.size()];
        ASSERT_TRUE(row->GetColumnValue(column)->GetValue(text));
        EXPECT_EQ(AsString(text), AsString(LocalizeDateTimeText(date.c_str(), 1, 3, FALSE))) << date;
      }
      ++index;
    }
  });
}

}  // namespace
