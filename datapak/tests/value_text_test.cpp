// The text of a result value: short texts inside, longer ones in their own
// allocation, texts lent by the storage of a packet's rows; each keeps zero
// bytes, ends in a zero byte and survives being assigned a part of itself.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "datapak/value_text.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ValueText;

std::string Held(const ValueText& text) {
  EXPECT_EQ(text.GetString()[text.GetLength()], '\0') << "a text ends in a zero byte";
  const CString converted = text;
  EXPECT_EQ(std::string(converted.GetString(), static_cast<size_t>(converted.GetLength())),
            std::string(text.View()));
  return std::string(text.View());
}

TEST(ValueText, KeepsEveryLengthAndItsZeroBytes) {
  for (const size_t length : {0, 1, 14, 15, 16, 17, 300}) {
    SCOPED_TRACE(length);
    std::string bytes;
    for (size_t at = 0; at < length; ++at) bytes += static_cast<char>(at % 5 == 2 ? 0 : 'a' + at % 26);
    ValueText text;
    text.Assign(bytes);
    EXPECT_EQ(Held(text), bytes);
    EXPECT_EQ(text.IsEmpty(), length == 0);
    // Over a text of every other length, and back to nothing.
    text.Assign(std::string(40, 'x'));
    text.Assign(bytes);
    EXPECT_EQ(Held(text), bytes);
    text.Empty();
    EXPECT_EQ(Held(text), "");
  }
}

TEST(ValueText, TakesAPartOfItself) {
  for (const std::string& whole : {std::string("short text"), std::string(64, 'y') + "tail"}) {
    ValueText text;
    text.Assign(whole);
    text.Assign(text.View().substr(2));
    EXPECT_EQ(Held(text), whole.substr(2));
    text.Assign(text.View());
    EXPECT_EQ(Held(text), whole.substr(2));
  }
}

TEST(ValueText, LentBytesStayTheLendersUntilReplaced) {
  const std::string storage = std::string(30, 'l') + '\0';
  ValueText text;
  text.Assign(std::string(50, 'o'));  // freed when the lent bytes come
  text.Lend(storage.data(), 30);
  EXPECT_EQ(text.GetString(), storage.data());
  EXPECT_EQ(Held(text), std::string(30, 'l'));
  text.Assign(text.View().substr(0, 20));  // a copy of its own, the lender's bytes untouched
  EXPECT_NE(text.GetString(), storage.data());
  EXPECT_EQ(Held(text), std::string(20, 'l'));
  EXPECT_EQ(storage, std::string(30, 'l') + '\0');
}

}  // namespace
