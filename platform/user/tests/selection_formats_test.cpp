// What other programs' selections become on the clipboard, and what this
// process offers them: text faults replaced, pictures through the bounded
// PNG reader.
#include "platform/user/display/selection_formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/user/clipboard.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

// A 2 by 1 PNG: red, then blue (8-bit RGB, filter none).
const std::vector<uint8_t> kRedBluePng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7B, 0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0x00, 0x04, 0xFF, 0x01, 0x07, 0x00, 0x01, 0xFF,
    0xE2, 0x23, 0x9E, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

std::vector<BYTE> Utf16Bytes(const std::u16string& text) {
  std::vector<BYTE> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

TEST(SelectionFormats, TextBecomesUnicodeTextWithFaultsReplaced) {
  struct Case {
    std::string given;
    std::u16string held;
  };
  const Case cases[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e", u"Grüße"},
      {"a\xFF" "b", u"a\uFFFDb"},      // not UTF-8
      {"cut \xC3", u"cut \uFFFD"},     // a sequence cut short
      {std::string("nul\0in", 6), std::u16string(u"nul\0in", 6)},
  };
  for (const Case& c : cases) {
    ClipboardContents contents = ContentsFromSelection(c.given, std::nullopt);
    ASSERT_EQ(contents.formats.size(), 1u);
    EXPECT_EQ(contents.formats[0].first, static_cast<UINT>(CF_UNICODETEXT));
    EXPECT_EQ(contents.formats[0].second, Utf16Bytes(c.held));
  }
  ClipboardContents back = ContentsFromSelection("Gr\xC3\xBC\xC3\x9F" "e", std::nullopt);
  EXPECT_EQ(SelectionText(back), "Gr\xC3\xBC\xC3\x9F" "e");
}

TEST(SelectionFormats, PicturesGoThroughTheBoundedReader) {
  ClipboardContents contents = ContentsFromSelection(std::nullopt, kRedBluePng);
  ASSERT_EQ(contents.formats.size(), 1u);
  ASSERT_EQ(contents.formats[0].first, static_cast<UINT>(CF_DIB));
  const std::vector<BYTE>& dib = contents.formats[0].second;
  BITMAPINFOHEADER header;
  ASSERT_GE(dib.size(), sizeof header + 8);
  std::memcpy(&header, dib.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 2);
  EXPECT_EQ(header.biHeight, 1);
  EXPECT_EQ(header.biBitCount, 32);
  uint32_t pixels[2];
  std::memcpy(pixels, dib.data() + sizeof header, sizeof pixels);
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(pixels[1] & 0xFFFFFF, 0x0000FFu);
  // And back out as a PNG of the same pixels.
  std::optional<std::vector<uint8_t>> png = SelectionPng(contents);
  ASSERT_TRUE(png);
  ClipboardContents again = ContentsFromSelection(std::nullopt, *png);
  ASSERT_EQ(again.formats.size(), 1u);
  EXPECT_EQ(again.formats[0].second, dib);

  // Damaged pictures give nothing at all.
  std::vector<uint8_t> cut(kRedBluePng.begin(), kRedBluePng.begin() + 40);
  std::vector<uint8_t> garbage(kRedBluePng.size(), 0x5A);
  std::vector<uint8_t> huge = kRedBluePng;
  huge[16] = 0x7F;  // a width of 2 billion pixels
  for (const auto& damaged : {cut, garbage, huge}) {
    EXPECT_TRUE(ContentsFromSelection(std::nullopt, damaged).formats.empty());
  }
}

TEST(SelectionFormats, OversizedSelectionsAreDropped) {
  std::string tooLong(kMostSelectionBytes + 1, 'x');
  EXPECT_TRUE(ContentsFromSelection(tooLong, std::nullopt).formats.empty());
}

}  // namespace KORVANE_FILE_NAMESPACE
}  // namespace korvane::user::test
