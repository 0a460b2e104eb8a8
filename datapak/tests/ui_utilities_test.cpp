/*
 * Checks the interface helpers: request escaping, UTF-8 conversion, identifier quoting, message
 * boxes, the interface font setting and the mirroring of control images. The text tests run tables
 * of inputs and expected bytes, often in both directions. The font tests work on a registry kept
 * as files in a folder of their own, so that they can change it behind the helper's back and see
 * when it is read again. The mirroring test draws images into bitmaps and compares pixels before
 * and after the call.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "datapak/tests/result_data_test_support.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/calendar_rebar.h"
#include "platform/afx/controls/tool_bar_ctrl.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/user/message_box.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::AsString;

struct CanonicalCase {
  std::string text;
  std::string canonical;
};

// An escaped byte becomes '$' and two upper-case hex digits, so a space (0x20) gives "$20". The
// '$' is itself escaped as "$24", which keeps decoding unambiguous. Texts are held as std::string
// with a length, since one of them has zero bytes inside and at its end.
TEST(CanonicalString, EscapesEveryByteThatCouldMeanSomethingInARequest) {
  const CanonicalCase cases[] = {
      {"a b", "a$20b"},
      {"x=1&y", "x$3D1$26y"},
      {"\xC3\xA9", "$C3$A9"},
      {std::string("p\0q\0\0", 5), "p$00q$00$00"},
      {"AZaz09!()*,-./:;@[]_`", "AZaz09!()*,-./:;@[]_`"},
      {"\"#$%'+<>?\\^{|}~\x7F\t", "$22$23$24$25$27$2B$3C$3E$3F$5C$5E$7B$7C$7D$7E$7F$09"},
      {"", ""},
  };
  for (const CanonicalCase& c : cases) {
    CString canonical;
    EXPECT_TRUE(KcUtils::CanonicalizeString(CString(c.text), canonical));
    EXPECT_EQ(AsString(canonical), c.canonical);
    CString decoded;
    EXPECT_TRUE(KcUtils::DecodeCanonicalString(canonical, decoded));
    EXPECT_EQ(AsString(decoded), c.text);
  }
}

TEST(CanonicalString, DecodingReadsEitherCaseAndRefusesBrokenEscapes) {
  CString decoded;
  EXPECT_TRUE(KcUtils::DecodeCanonicalString("$4a", decoded));
  EXPECT_EQ(AsString(decoded), "J");
  EXPECT_TRUE(KcUtils::DecodeCanonicalString("a b", decoded));  // other bytes pass as they are
  EXPECT_EQ(AsString(decoded), "a b");
  // These fail in turn for a missing digit, a G that is not hex, a '$' at the end, a lone '$', and
  // a '$' where the first digit belongs.
  for (const char* broken : {"$4", "$G1", "100$", "$", "a$$20"})
    EXPECT_FALSE(KcUtils::DecodeCanonicalString(broken, decoded)) << broken;
}

TEST(CanonicalString, RawDecoderGivesAMallocBufferEndingInTwoZeros) {
  char* out = nullptr;
  int count = -1;
  ASSERT_EQ(KcUtils::DecodeCanonicalString("A$42", &out, &count), S_OK);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(count, 2);
  // Four bytes are compared: the two decoded ones and the two zeros behind them, which the count
  // leaves out. For "$00$00" below, the count is the only way to tell data from terminator.
  EXPECT_EQ(std::memcmp(out, "AB\0\0", 4), 0);
  std::free(out);

  ASSERT_EQ(KcUtils::DecodeCanonicalString("$00$00", &out, &count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::memcmp(out, "\0\0\0\0", 4), 0);
  std::free(out);

  // Any recognisable non-null address will do; it must still be there after the failure. The null
  // count is not refused as an argument, since the result is E_FAIL.
  char* untouched = reinterpret_cast<char*>(&count);
  EXPECT_EQ(KcUtils::DecodeCanonicalString("x$Z0", &untouched, nullptr), E_FAIL);
  EXPECT_EQ(untouched, reinterpret_cast<char*>(&count));
  EXPECT_EQ(KcUtils::DecodeCanonicalString(nullptr, &out, &count), E_INVALIDARG);
  EXPECT_EQ(KcUtils::DecodeCanonicalString("A", nullptr, &count), E_INVALIDARG);
}

// The byte FF cannot occur in UTF-8 and becomes the replacement character EF BF BD. Text ends at
// the first zero, so "cut\0here" gives "cut". Literals are split after some hex escapes because a
// following letter such as 'e' or 'b' would be taken as another hex digit.
TEST(Utf8Conversions, KeepUtf8TextAndReplaceWhatIsNotUtf8) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "plain"},
      {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {std::string("cut\0here", 8), "cut"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsString(KcUtils::T2UTFEIGHT(CString(c.in))), c.out);
    EXPECT_EQ(AsString(KcUtils::UTFEIGHT2T(CString(c.in))), c.out);
    EXPECT_EQ(AsString(KcUtils::UTFEIGHT2T(c.in.c_str(), -1)), c.out);
  }
}

TEST(Utf8Conversions, BufferFormHoldsTheWholeTextAndAZero) {
  int length = -1;
  auto buffer = KcUtils::T2UTFEIGHT(CString("\xC3\xA9t\xC3\xA9"), length);
  // Two bytes for each accented letter and one for the 't' make 5; the closing zero is not
  // counted.
  EXPECT_EQ(length, 5);
  EXPECT_EQ(std::memcmp(buffer.get(), "\xC3\xA9t\xC3\xA9\0", 6), 0);

  buffer = KcUtils::T2UTFEIGHT(CString(), length);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(buffer[0], '\0');
}

// One lower-case letter or digit is enough to quote the whole name, accented letters included. A
// name already in quotes does not get a second pair, and an empty one stays empty.
TEST(IdentifierQuoting, QuotesNamesWithLowerCaseLettersOrDigits) {
  struct Case {
    const char* name;
    const char* quoted;
  } cases[] = {
      {"2023", "\"2023\""},
      {"Name", "\"Name\""},
      {"NAME", "NAME"},
      {"COL_1", "\"COL_1\""},
      {"\"Mixed\"", "\"Mixed\""},
      {"STRA\xC3\x9F" "E", "STRA\xC3\x9F" "E"},  // sharp s has no upper case of its own
      {"\xC3\x89T\xC3\x89", "\xC3\x89T\xC3\x89"},
      {"\xC3\xA9T\xC3\x89", "\"\xC3\xA9T\xC3\x89\""},
      {"", ""},
  };
  for (const Case& c : cases) {
    CString name(c.name);
    KcUtils::quoteLowerCaseLetters(name);
    EXPECT_EQ(AsString(name), c.quoted) << c.name;
  }
}

TEST(MessageBoxes, ShowTextAndCaptionWithoutRightToLeftFlags) {
  // The recorder has to exist before the call: it keeps the box's text, caption and flags for the
  // checks below.
  korvane::MessageBoxRecorder recorder;
  EXPECT_EQ(KcUtils::KorMessageBox("Saved", "Korbench", MB_OKCANCEL | MB_ICONINFORMATION), IDOK);
  const auto boxes = recorder.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Saved");
  EXPECT_EQ(boxes[0].caption, "Korbench");
  EXPECT_EQ(boxes[0].type, MB_OKCANCEL | MB_ICONINFORMATION);
  EXPECT_FALSE(KcUtils::IsAppBiDiEnabled());
  EXPECT_EQ(KcUtils::GetLeftToRightMarker(), '\0');
}

// Reads the registry directly, so the tests see what was really stored and not a face the helper
// keeps in memory. A missing key gives an empty string, and so does a missing value, because the
// buffer starts zeroed.
CString StoredFontFace() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tessaro\\Korvane\\4.0", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return CString();
  char face[256] = {};
  DWORD size = sizeof face;
  RegQueryValueExA(key, "UserInterfaceFont", nullptr, nullptr, reinterpret_cast<BYTE*>(face), &size);
  RegCloseKey(key);
  return face;
}

TEST(UserInterfaceFont, FaceComesFromTheSettingOrFallsBackToTahoma) {
  datapak_test::ScopedTestFolder folder;
  EXPECT_EQ(AsString(KcUtils::GetDefaultUIFontFace()), "Tahoma");
  EXPECT_EQ(AsString(StoredFontFace()), "Tahoma");  // written back

  KcUtils::SetDefaultUIFontFace("DejaVu Sans");
  EXPECT_EQ(AsString(KcUtils::GetDefaultUIFontFace()), "DejaVu Sans");

  // Longer than a font record holds: no font can be made from it.
  KcUtils::SetDefaultUIFontFace(CString('F', 40));
  EXPECT_EQ(AsString(KcUtils::GetDefaultUIFontFace()), "Tahoma");
  EXPECT_EQ(AsString(StoredFontFace()), "Tahoma");
}

// The face is kept with the registry's stamp: a change that leaves the
// hive file's stamp as it was (rewritten in place with its size and times)
// is not read, which shows that the registry was not read again; a file
// replaced by another writer is.
TEST(UserInterfaceFont, TheFaceIsKeptUntilTheRegistryChanges) {
  datapak_test::ScopedTestFolder folder;
  KcUtils::SetDefaultUIFontFace("DejaVu Sans");
  EXPECT_EQ(AsString(KcUtils::GetDefaultUIFontFace()), "DejaVu Sans");
  const std::string hive = folder.File("HKEY_LOCAL_MACHINE.reg");
  auto readHive = [&] {
    std::ifstream in(hive, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::string text = readHive();
  const size_t at = text.find("DejaVu Sans");
  ASSERT_NE(at, std::string::npos) << text;

  struct stat before {};
  ASSERT_EQ(stat(hive.c_str(), &before), 0);
  // Both names have 11 characters, so the file keeps its size.
  text.replace(at, 11, "DejaVu Mono");
  {
    // Opening for reading and writing keeps the file and its contents in place; output alone would
    // truncate it.
    std::ofstream out(hive, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(0);
    out << text;
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, hive.c_str(), times, 0), 0);
  EXPECT_EQ(AsString(KcUtils::GetDefaultUIFontFace()), "DejaVu Sans") << "kept: the stamp is unchanged";

  text.replace(at, 11, "Verdana");
  // The new file is written beside the hive and renamed over it, so the hive changes in one step
  // and becomes a different file.
  const std::string replacement = hive + ".new";
  {
    std::ofstream out(replacement, std::ios::binary);
    out << text;
  }
  {
    // A hold keeps the face it read first, even across a change.
    KcUtils::KcUIFontFaceHold hold;
    EXPECT_EQ(AsString(KcUtils::GetDefaultUIFontFace()), "DejaVu Sans");
    ASSERT_EQ(std::rename(replacement.c_str(), hive.c_str()), 0);
    // An inner hold must not cause a fresh read while the outer one lasts; both end at the brace,
    // and the next call sees the new face.
    KcUtils::KcUIFontFaceHold nested;
    EXPECT_EQ(AsString(KcUtils::GetDefaultUIFontFace()), "DejaVu Sans") << "held";
  }
  EXPECT_EQ(AsString(KcUtils::GetDefaultUIFontFace()), "Verdana") << "the file was replaced";
  KcUtils::SetDefaultUIFontFace("DejaVu Sans");
  EXPECT_EQ(AsString(KcUtils::GetDefaultUIFontFace()), "DejaVu Sans");
}

// Runs `draw` on a memory context over a new 16 x 16 bitmap, which it
// answers.
template <class Draw>
void OnSixteenSquare(CBitmap& bitmap, Draw draw) {
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  // The bitmap is made to match the screen, because a new memory context holds a monochrome bitmap
  // and one made to match it would lose the colours.
  bitmap.CreateCompatibleBitmap(&screen, 16, 16);
  CBitmap* pOld = dc.SelectObject(&bitmap);
  draw(dc);
  // Deselecting frees the bitmap for other uses, such as being added to an image list, and gives
  // the context its own bitmap back before it is destroyed.
  dc.SelectObject(pOld);
}

// An image list of one 16 x 16 image, red on its left half and blue on its
// right; and the colours at the image's left and right edge.
struct HalfAndHalf {
  CImageList list;
  HalfAndHalf() {
    list.Create(16, 16, ILC_COLOR24, 1, 0);
    CBitmap image;
    OnSixteenSquare(image, [](CDC& dc) {
      dc.FillSolidRect(0, 0, 8, 16, RGB(255, 0, 0));
      dc.FillSolidRect(8, 0, 8, 16, RGB(0, 0, 255));
    });
    list.Add(&image, CLR_NONE);
  }
  // Samples columns 1 and 14 of the drawn image, one in each half. Mirroring moves column x to 15
  // - x, so the pair changes from red, blue to blue, red.
  std::pair<COLORREF, COLORREF> Edges() {
    std::pair<COLORREF, COLORREF> edges;
    CBitmap canvas;
    OnSixteenSquare(canvas, [&](CDC& dc) {
      list.Draw(&dc, 0, CPoint(0, 0), ILD_NORMAL);
      edges = {dc.GetPixel(1, 8), dc.GetPixel(14, 8)};
    });
    return edges;
  }
};

TEST(Mirroring, ToolBarAndRebarImageListsAreMirroredInPlace) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
  CToolBarCtrl bar;
  ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, 0, 0), &owner, 1));
  HalfAndHalf normal, hot;
  bar.SetImageList(&normal.list);
  bar.SetHotImageList(&hot.list);
  const std::pair<COLORREF, COLORREF> redThenBlue{RGB(255, 0, 0), RGB(0, 0, 255)};
  ASSERT_EQ(normal.Edges(), redThenBlue);
  KcUtils::CreateMirroredToolBarCtrl(bar);
  const std::pair<COLORREF, COLORREF> blueThenRed{RGB(0, 0, 255), RGB(255, 0, 0)};
  EXPECT_EQ(normal.Edges(), blueThenRed);
  EXPECT_EQ(hot.Edges(), blueThenRed);
  EXPECT_EQ(bar.GetImageList(), &normal.list) << "handed back to the bar";
  EXPECT_EQ(bar.GetDisabledImageList(), nullptr);

  CReBarCtrl rebar;
  ASSERT_TRUE(rebar.Create(WS_VISIBLE, CRect(0, 40, 300, 70), &owner, 2));
  HalfAndHalf bands;
  REBARINFO info{};
  info.cbSize = sizeof info;
  info.fMask = RBIM_IMAGELIST;
  info.himl = bands.list;
  ASSERT_TRUE(rebar.SetBarInfo(&info));
  KcUtils::CreateMirroredReBarCtrl(rebar);
  EXPECT_EQ(bands.Edges(), blueThenRed);
  // The windows go while the image lists they use still exist, and the two bars go before their
  // owner.
  bar.DestroyWindow();
  rebar.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
