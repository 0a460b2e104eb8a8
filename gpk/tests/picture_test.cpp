// Pictures read from files and archives, drawn, converted and copied.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gpk/canvas/picture.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/picture_test_support.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/user/modal_responder.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::CountOf;
using gpk_test::HeldPicture;
using gpk_test::kBmp;
using gpk_test::kIco;
using gpk_test::LE;
using gpk_test::MetafileBytes;
using gpk_test::PictureCanvas;
using gpk_test::PictureFixture;
using gpk_test::PictureFolder;
using gpk_test::TwoColourMetafileFile;
using gpk_test::TwoColourMetafileRecords;

using korvane::test::kWhite;
using korvane::test::kRed;
using korvane::test::kGreen;
using korvane::test::kBlue;

// The message for bytes that were found but could not be read as a picture. The name is the full
// path for a file, and "memory picture" for one read from an open CFile.
std::string CantLoad(const std::string& name) {
  return "Unable to load the picture file " + name + ". The file may have an invalid format.";
}

// Copies the bytes the picture keeps from its source. The buffer manager is asked for its size
// only when there is data, so a picture without any gives an empty vector.
Bytes BytesOf(const KcPicture& picture) {
  const auto* data = static_cast<const BYTE*>(picture.GetDataBuffer());
  return data != nullptr ? Bytes(data, data + picture.GetGlobalBufferMgr()->GetSize()) : Bytes();
}

// The bytes the picture writes to an archive. A null picture is allowed and has a record of its
// own.
Bytes Record(const KcPicture* picture) {
  return gpk_test::Store([&](CArchive& ar) { ar << picture; });
}

// Reads one picture from the bytes. The caller owns the reference it returns, and gets null for a
// record that was refused. An archive that ends too early throws instead.
KcPicture* ReadRecord(const Bytes& bytes) {
  KcPicture* picture = nullptr;
  gpk_test::Load(bytes, [&](CArchive& ar) { ar >> picture; });
  return picture;
}

// A bitmap of the size, filled with the colour.
HBITMAP SolidBitmap(int width, int height, COLORREF color) {
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(color);
  RECT all{0, 0, width, height};
  // A bitmap created without bits has undefined contents, so the whole area has to be painted.
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  // The bitmap must leave the device context before it is handed on, because a bitmap can be
  // selected into only one context at a time.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// Each format goes through the same CreateFromFile call and must end up with the right type, size,
// name and bytes. The bytes matter because a loaded picture's archive record is written from them.
TEST(PictureFiles, EveryFormatLoadsIntoItsType) {
  PictureFolder folder;
  struct Case {
    const char* name;
    Bytes bytes;
    KeImageType type;
    LONG pixels;  // the width on a context of 96 pixels per inch
  };
  const Case cases[] = {
      {"logo.bmp", kBmp, ImageTypeBitmap, 2},
      {"rgba.png", PictureFixture("rgba.png"), ImageTypeBitmap, 3},
      {"halves.jpg", PictureFixture("halves.jpg"), ImageTypeBitmap, 16},
      {"four.gif", PictureFixture("four.gif"), ImageTypeBitmap, 4},
      {"mark.ico", kIco, ImageTypeIcon, 2},
      {"box.emf", MetafileBytes(), ImageTypeEnhMetafile, 8},
      {"halves.wmf", TwoColourMetafileFile(8, 8), ImageTypeMetafile, 8},
  };
  PictureCanvas canvas(4, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    HeldPicture picture(new KcPicture);
    CString error;
    ASSERT_TRUE(picture->CreateFromFile(path.c_str(), &error)) << error;
    EXPECT_TRUE(picture->HasValidPicture());
    EXPECT_EQ(picture->GetImageType(), c.type);
    SIZE size{0, 0};
    ASSERT_NE(picture->GetLogicalPicSize(canvas.dc(), &size), nullptr);
    EXPECT_EQ(size.cx, c.pixels);
    CString name;
    picture->GetFileName(name);
    EXPECT_EQ(std::string(name), path);
    EXPECT_EQ(BytesOf(*picture), c.bytes) << "the original bytes are kept";
  }
}

TEST(PictureFiles, BadFilesFailWithTheirMessage) {
  PictureFolder folder;
  const Bytes png = PictureFixture("rgba.png");
  Bytes huge = kBmp;  // a bitmap header that claims 100000 x 100000 pixels
  // The width is at offset 18 and the height at offset 22, low byte first. A0 86 01 with the zero
  // byte already there reads as 0x000186A0, which is 100000.
  huge[18] = huge[22] = 0xA0;
  huge[19] = huge[23] = 0x86;
  huge[20] = huge[24] = 0x01;
  // A comment block "ADOBE:IR" before the GIF's trailer.
  Bytes adobe = PictureFixture("four.gif");
  // A GIF comment block: the introducer 0x21 0xFE, a length of 8, the eight characters and a
  // closing zero. It goes in before the last byte because the trailer ends the file.
  const Bytes comment = {0x21, 0xFE, 8, 'A', 'D', 'O', 'B', 'E', ':', 'I', 'R', 0};
  adobe.insert(adobe.end() - 1, comment.begin(), comment.end());
  struct Case {
    const char* name;
    Bytes bytes;
    std::string message;  // empty: the message names the path
  };
  const Case cases[] = {
      {"empty.bmp", {}, ""},
      {"garbage.png", Bytes(40, 0x5A), ""},
      {"cut.png", Bytes(png.begin(), png.begin() + png.size() / 2), ""},
      {"huge.bmp", huge, ""},
      {"adobe.GIF", adobe, "Error: Unknown file format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    // A new picture for each case, so nothing from an earlier one can affect the result.
    HeldPicture picture(new KcPicture);
    CString error;
    EXPECT_FALSE(picture->CreateFromFile(path.c_str(), &error));
    EXPECT_EQ(std::string(error), c.message.empty() ? CantLoad(path) : c.message);
  }
  // The block refuses only files named as GIF files.
  HeldPicture renamed(new KcPicture);
  EXPECT_TRUE(renamed->CreateFromFile(folder.Write("adobe.img", adobe).c_str()));

  HeldPicture picture(new KcPicture);
  CString error;
  const std::string missing = folder.Path("missing.bmp");
  EXPECT_FALSE(picture->CreateFromFile(missing.c_str(), &error));
  EXPECT_EQ(std::string(error), "Unable to open the picture file " + missing +
                                    ". The file may not exist, or may not be readable.");
  // A file larger than any picture is refused before it is read.
  const std::string large = folder.Path("large.bmp");
  // The file keeps the header and pixels of a valid bitmap and is only stretched to 314572800
  // bytes, so its size is the one thing left to refuse it for.
  std::filesystem::resize_file(folder.Write("large.bmp", kBmp), 300u * 1024 * 1024);
  EXPECT_FALSE(picture->CreateFromFile(large.c_str(), &error));
  EXPECT_EQ(std::string(error), "Unable to load the picture file " + large +
                                    ". The file is too large to fit in memory.");
}

TEST(PictureFiles, AFailedLoadKeepsThePictureItHad) {
  PictureFolder folder;
  HeldPicture picture(new KcPicture);
  ASSERT_TRUE(picture->CreateFromFile(folder.Write("logo.bmp", kBmp).c_str()));
  // Twelve bytes of 1 are no known format. The load has to fail before it replaces the type or the
  // bytes of the picture already there.
  EXPECT_FALSE(picture->CreateFromFile(folder.Write("bad.png", Bytes(12, 1)).c_str()));
  EXPECT_EQ(picture->GetImageType(), ImageTypeBitmap);
  EXPECT_EQ(BytesOf(*picture), kBmp);
  // Writing and reading a record uses the kept type and bytes together, so this would show a
  // failed load that had changed one but not the other.
  const Bytes record = Record(picture.get());
  HeldPicture read(ReadRecord(record));
  ASSERT_NE(read, nullptr) << "its record still reads back";
}

// Answers the file dialog with the names in turn, and message boxes with OK.
class BrowseResponder : public korvane::ModalResponder {
 public:
  std::vector<std::string> names;
  std::vector<std::string> boxes;
  size_t next = 0;
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    if (next >= names.size()) return korvane::DialogAnswer{{}, IDCANCEL};
    // The name is typed into edt1, the file name box of the common file dialog, and the dialog is
    // then closed with OK.
    return korvane::DialogAnswer{{korvane::DialogControlValue::Text(edt1, names[next++])}, IDOK};
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
};

TEST(PictureFiles, BrowsingLoadsTheChosenFileAndReportsBadOnes) {
  PictureFolder folder;
  BrowseResponder responder;
  // The responder is declared before the scope that installs it, so it is still alive when the
  // scope ends.
  korvane::ScopedModalResponder scope(responder);
  HeldPicture picture(new KcPicture);
  responder.names = {folder.Write("logo.bmp", kBmp)};
  EXPECT_TRUE(picture->OnBrowse());
  EXPECT_EQ(picture->GetImageType(), ImageTypeBitmap);

  // The first browse moved the index to 1, so the name appended here is the next one used. After
  // that the index is 2, equal to the number of names, and the last browse below is cancelled.
  responder.names.push_back(folder.Write("bad.png", Bytes(12, 1)));
  EXPECT_FALSE(picture->OnBrowse());
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_NE(responder.boxes[0].find("bad.png"), std::string::npos);
  EXPECT_EQ(BytesOf(*picture), kBmp) << "the picture it had stays";

  EXPECT_FALSE(picture->OnBrowse()) << "cancelled";
}

TEST(PictureFiles, AnOpenFileIsReadFromItsPosition) {
  PictureFolder folder;
  const std::string path = folder.Write("framed.bin", Cat({Bytes{'j', 'u', 'n', 'k'}, kBmp}));
  CFile file(path.c_str(), CFile::modeRead);
  // Skips the four junk bytes, so reading starts at the bitmap's own header. Reading from the
  // start of the file would fail, as the second half of the test shows.
  file.Seek(4, CFile::begin);
  HeldPicture picture(new KcPicture);
  ASSERT_TRUE(picture->CreateFromFile(&file));
  EXPECT_EQ(picture->GetImageType(), ImageTypeBitmap);
  CString name;
  picture->GetFileName(name);
  // An open file gives the picture no path, so it carries this fixed name instead.
  EXPECT_EQ(std::string(name), "frame");

  file.Seek(0, CFile::begin);
  CString error;
  EXPECT_FALSE(picture->CreateFromFile(&file, &error));
  EXPECT_EQ(std::string(error), CantLoad("memory picture"));
  // The cast picks the CFile overload, since a bare nullptr would also match the one that takes a
  // path.
  EXPECT_FALSE(picture->CreateFromFile(static_cast<CFile*>(nullptr), &error));
  EXPECT_EQ(std::string(error),
            "Unable to open the picture file (open file). The file may not exist, or may not be "
            "readable.");
}

TEST(PictureRecords, ALoadedFileIsWrittenWithItsOwnBytes) {
  PictureFolder folder;
  HeldPicture picture(new KcPicture);
  ASSERT_TRUE(picture->CreateFromFile(folder.Write("logo.bmp", kBmp).c_str()));
  const Bytes record = Record(picture.get());
  // The record is the type as a short, a version word, a marker word, the byte count and then the
  // file unchanged: 2 + 2 + 2 + 4 + 70 = 80 bytes.
  EXPECT_EQ(record, Cat({LE<short>(1), LE<WORD>(0x0100), LE<WORD>(0x0100), LE<LONG>(70), kBmp}));
  HeldPicture read(ReadRecord(record));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetImageType(), ImageTypeBitmap);
  EXPECT_EQ(Record(read.get()), record) << "read and written again, the same bytes";
}

// A picture made from a handle has no file bytes to write. Its record gives a byte count of 0,
// followed by the size of a metafile and the metafile itself.
TEST(PictureRecords, AHandlePictureIsWrittenAsAMetafile) {
  HeldPicture picture(new KcPicture(SolidBitmap(4, 2, kRed), nullptr, TRUE));
  ASSERT_EQ(picture->GetImageType(), ImageTypeBitmap);
  const Bytes record = Record(picture.get());
  // The fields before the metafile take 2 + 2 + 2 + 4 + 4 = 14 bytes. The check comes first
  // because the slices below would otherwise run past the end.
  ASSERT_GT(record.size(), 14u);
  EXPECT_EQ(Bytes(record.begin(), record.begin() + 10),
            Cat({LE<short>(1), LE<WORD>(0x0100), LE<WORD>(0x0100), LE<LONG>(0)}));
  EXPECT_EQ(Bytes(record.begin() + 10, record.begin() + 14),
            LE<LONG>(static_cast<LONG>(record.size() - 14)));
  EXPECT_EQ(Bytes(record.begin() + 14, record.begin() + 18), LE<DWORD>(1)) << "the metafile header";

  HeldPicture read(ReadRecord(record));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetImageType(), ImageTypeEnhMetafile);
  // The picture read back is an enhanced metafile, so its type is written as 4 where the bitmap
  // had 1. Everything after those two bytes stays the same.
  EXPECT_EQ(Record(read.get()), Cat({LE<short>(4), Bytes(record.begin() + 2, record.end())}));
  PictureCanvas canvas(8, 4);
  const CRect all(0, 0, 8, 4);
  read->Draw(canvas.dc(), &all);
  // The 4 x 2 picture is stretched to 8 x 4. Red near both opposite corners shows that it fills
  // the whole rectangle.
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(6, 3), kRed);
}

TEST(PictureRecords, EmptyAndMissingPictures) {
  // A missing picture is just the short -1 and reads back as null. An empty picture has a full
  // record and reads back as an object of type none, so the two stay distinct.
  EXPECT_EQ(Record(nullptr), LE<short>(-1));
  EXPECT_EQ(ReadRecord(LE<short>(-1)), nullptr);
  HeldPicture empty(new KcPicture);
  const Bytes record = Record(empty.get());
  EXPECT_EQ(record, Cat({LE<short>(0), LE<WORD>(0x0100), LE<WORD>(0x0100), LE<WORD>(0), Bytes{0}}));
  HeldPicture read(ReadRecord(record));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetImageType(), ImageTypeNone);

  // The older empty form may carry a packed bitmap.
  const Bytes dib(kBmp.begin() + 14, kBmp.end());
  // The byte after the zero word tells whether a bitmap follows. With 1 there, a size and the
  // bitmap come next; the bitmap is the file without its 14-byte file header.
  HeldPicture withBitmap(ReadRecord(Cat({LE<short>(0), LE<WORD>(0x0100), LE<WORD>(0x0100),
                                         LE<WORD>(0), Bytes{1},
                                         LE<LONG>(static_cast<LONG>(dib.size())), dib})));
  ASSERT_NE(withBitmap, nullptr);
  EXPECT_EQ(withBitmap->GetImageType(), ImageTypeBitmap);
}

// Without the 14-byte file header the 70-byte bitmap is 56 bytes that begin with the info header.
// No file loader accepts that, so the reader falls back to a packed bitmap. It keeps the bytes as
// they were, so writing the picture gives the same record again.
TEST(PictureRecords, BytesNoLoaderReadsAreTakenAsAPackedBitmap) {
  const Bytes dib(kBmp.begin() + 14, kBmp.end());
  const Bytes record = Cat({LE<short>(1), LE<WORD>(0x0100), LE<WORD>(0x0100),
                            LE<LONG>(static_cast<LONG>(dib.size())), dib});
  HeldPicture read(ReadRecord(record));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetImageType(), ImageTypeBitmap);
  EXPECT_EQ(Record(read.get()), record);
}

TEST(PictureRecords, DamagedRecordsGiveNoPicture) {
  const Bytes head = Cat({LE<short>(1), LE<WORD>(0x0100), LE<WORD>(0x0100)});
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // In each case the fields before the named one are valid, so the reader gets as far as the
  // damage. Bad values must give null and not an exception.
  const Case cases[] = {
      {"a marker the reader does not know",
       Cat({LE<short>(1), LE<WORD>(0x0100), LE<WORD>(0x0101), LE<LONG>(0)})},
      {"bytes no loader reads", Cat({head, LE<LONG>(12), Bytes(12, 0x33)})},
      {"a negative size", Cat({head, LE<LONG>(-5)})},
      {"a metafile part that is no metafile", Cat({head, LE<LONG>(0), LE<LONG>(8), Bytes(8, 1)})},
      {"no metafile at all", Cat({head, LE<LONG>(0), LE<LONG>(0)})},
      {"an older empty form with a bad word",
       Cat({LE<short>(0), LE<WORD>(0x0100), LE<WORD>(0x0100), LE<WORD>(7), Bytes{0}})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadRecord(c.bytes), nullptr) << c.what;
  }
  // A version the reader does not know leaves the archive after the word.
  KcPicture* picture = reinterpret_cast<KcPicture*>(1);
  WORD next = 0;
  // Only the type and the version are consumed, 4 bytes in all, so the next word read from the
  // archive is 0xBEEF.
  gpk_test::Load(Cat({LE<short>(1), LE<WORD>(0x0200), LE<WORD>(0xBEEF)}), [&](CArchive& ar) {
    ar >> picture;
    ar >> next;
  });
  EXPECT_EQ(picture, nullptr);
  EXPECT_EQ(next, 0xBEEF);
  // Missing bytes end at the end of the archive.
  const auto read = [](CArchive& ar) {
    KcPicture* p = nullptr;
    ar >> p;
  };
  gpk_test::ExpectArchiveException(Cat({head, LE<LONG>(70), Bytes(10, 0)}),
                                   CArchiveException::endOfFile, read);
  // A claimed size of almost 2 GB with 4 bytes behind it must end like any short archive.
  gpk_test::ExpectArchiveException(Cat({head, LE<LONG>(0), LE<LONG>(0x7FFFFFFF), Bytes(4, 0)}),
                                   CArchiveException::endOfFile, read);
}

TEST(PictureCopies, CloneAndCopyMakePicturesOfTheirOwn) {
  PictureFolder folder;
  HeldPicture loaded(new KcPicture);
  ASSERT_TRUE(loaded->CreateFromFile(folder.Write("rgba.png", PictureFixture("rgba.png")).c_str()));
  HeldPicture clone(loaded->Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone.get(), loaded.get());
  // A count of 1 means the clone belongs to the caller alone and is not the loaded picture with
  // one more reference.
  EXPECT_EQ(CountOf(clone.get()), 1u);
  EXPECT_EQ(clone->GetImageType(), ImageTypeBitmap);
  EXPECT_EQ(BytesOf(*clone), BytesOf(*loaded));

  HeldPicture drawn(new KcPicture(SolidBitmap(3, 3, kBlue), nullptr, TRUE));
  HeldPicture copy(new KcPicture);
  // A picture made from a handle has no file bytes to copy, so the copy is an enhanced metafile,
  // while the clone of a loaded file above stays a bitmap.
  EXPECT_TRUE(copy->Copy(drawn.get()));
  EXPECT_EQ(copy->GetImageType(), ImageTypeEnhMetafile);
  EXPECT_FALSE(copy->Copy(nullptr));
}

TEST(PictureFiles, PictureFilesKeepTheRecord) {
  PictureFolder folder;
  HeldPicture picture(new KcPicture);
  ASSERT_TRUE(picture->CreateFromFile(folder.Write("mark.ico", kIco).c_str()));
  const std::string saved = folder.Path("mark.kpic");
  ASSERT_TRUE(picture->SavePicture(saved.c_str()));
  HeldPicture opened(new KcPicture);
  ASSERT_TRUE(opened->OpenFromArchiveFile(saved.c_str()));
  EXPECT_EQ(opened->GetImageType(), ImageTypeIcon);
  EXPECT_EQ(BytesOf(*opened), kIco);

  CString error;
  const std::string nowhere = folder.Path("no/such/folder/mark.kpic");
  EXPECT_FALSE(picture->SavePicture(nowhere.c_str(), &error));
  EXPECT_EQ(std::string(error), "Unable to open the picture file " + nowhere +
                                    ". The file may not exist, or may not be readable.");
  // Three bytes hold the type and half of the version word. The archive ends too early, and the
  // call reports that as FALSE and lets no exception out.
  EXPECT_FALSE(opened->OpenFromArchiveFile(folder.Write("damaged.kpic", Bytes{1, 0, 0}).c_str()));
}

TEST(PictureDrawing, StretchedAtNaturalSizeAndUpright) {
  PictureFolder folder;
  HeldPicture picture(new KcPicture);
  ASSERT_TRUE(picture->CreateFromFile(folder.Write("logo.bmp", kBmp).c_str()));
  PictureCanvas canvas(16, 8);
  const CRect stretched(0, 0, 8, 8);
  // Each of the 2 x 2 pixels becomes a 4 x 4 block. Bitmap files usually store the bottom row
  // first, so a picture drawn upside down would swap red and blue here.
  picture->Draw(canvas.dc(), &stretched);
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(6, 1), kGreen);
  EXPECT_EQ(canvas.At(1, 6), kBlue);
  const CPoint at(10, 1);
  picture->Draw(canvas.dc(), &at);
  EXPECT_EQ(canvas.At(10, 1), kRed);
  EXPECT_EQ(canvas.At(11, 2), kWhite);
  EXPECT_EQ(canvas.At(10, 2), kBlue);
  EXPECT_EQ(canvas.At(12, 1), kWhite) << "natural size: two pixels wide";

  CRect rect(5, 5, 0, 0);
  picture->GetDrawRect(canvas.dc(), &rect);
  // Only the top-left corner of the rectangle is used. The right and bottom edges are set from the
  // size of 2 x 2 pixels, and without a device context the whole rectangle becomes zero.
  EXPECT_EQ(rect, CRect(5, 5, 7, 7));
  picture->GetDrawRect(nullptr, &rect);
  EXPECT_EQ(rect, CRect(0, 0, 0, 0));

  // Transparent pixels leave what lies below.
  HeldPicture png(new KcPicture);
  ASSERT_TRUE(png->CreateFromFile(folder.Write("rgba.png", PictureFixture("rgba.png")).c_str()));
  EXPECT_TRUE(png->IsTransparent());
  PictureCanvas under(3, 2);
  const CPoint origin(0, 0);
  png->Draw(under.dc(), &origin);
  EXPECT_EQ(under.At(0, 0), kRed);
  EXPECT_EQ(under.At(2, 1), kWhite);
}

TEST(PictureDrawing, AspectRatioIsPreserved) {
  PictureFolder folder;
  HeldPicture square(new KcPicture);
  ASSERT_TRUE(square->CreateFromFile(folder.Write("box.emf", MetafileBytes()).c_str()));
  struct Case {
    CRect rect;
    CRect result;
  };
  const Case cases[] = {
      {CRect(0, 0, 200, 100), CRect(50, 0, 150, 100)},   // the sides shrink by 50 each
      {CRect(0, 0, 100, 201), CRect(0, 51, 100, 150)},   // top and bottom by (201 - 100 + 1) / 2
      {CRect(10, 10, 10, 50), CRect(10, 10, 10, 50)},    // no width: unchanged
  };
  // The longer side loses (difference + 1) / 2 at both ends, in whole numbers. For 200 x 100 that
  // is 101 / 2 = 50, an exact square. For 100 x 201 it is 51, which leaves a height of 99, one
  // less than the width.
  for (const Case& c : cases) {
    CRect result;
    square->GetPreservedAspectRatioDrawRect(nullptr, c.rect, result);
    EXPECT_EQ(result, c.result);
  }
}

TEST(PictureDrawing, TransparentColourIconsAndMetafiles) {
  PictureFolder folder;
  HeldPicture bitmap(new KcPicture);
  ASSERT_TRUE(bitmap->CreateFromFile(folder.Write("logo.bmp", kBmp).c_str()));
  PictureCanvas canvas(8, 8);
  // A yellow ground, because on a white canvas a skipped white pixel would look the same as a
  // drawn one.
  canvas.dc()->FillSolidRect(0, 0, 8, 8, RGB(255, 255, 0));
  const CRect corner(2, 2, 4, 4);
  bitmap->BmpDraw(canvas.dc(), &corner, kWhite);
  EXPECT_EQ(canvas.At(2, 2), kRed);
  EXPECT_EQ(canvas.At(3, 2), kGreen);
  EXPECT_EQ(canvas.At(2, 3), kBlue);
  EXPECT_EQ(canvas.At(3, 3), RGB(255, 255, 0)) << "the white pixel is left out";

  HeldPicture icon(new KcPicture);
  ASSERT_TRUE(icon->CreateFromFile(folder.Write("mark.ico", kIco).c_str()));
  PictureCanvas iconCanvas(4, 4);
  const CRect all(0, 0, 4, 4);
  icon->DrawIcon(iconCanvas.dc(), &all);
  EXPECT_EQ(iconCanvas.At(0, 0), kBlue);
  // The icon is 2 pixels wide and drawn 4 wide, so column 3 shows its second column. That one is
  // masked and leaves the white canvas visible.
  EXPECT_EQ(iconCanvas.At(3, 0), kWhite) << "the masked column";

  HeldPicture metafile(new KcPicture);
  ASSERT_TRUE(metafile->CreateFromFile(folder.Write("box.emf", MetafileBytes()).c_str()));
  EXPECT_TRUE(metafile->IsScalable());
  PictureCanvas printed(16, 16);
  const CRect page(0, 0, 16, 16);
  metafile->Print(printed.dc(), &page);
  // The 8 x 8 metafile is printed at twice its size and must reach the last pixel of the
  // rectangle.
  EXPECT_EQ(printed.At(15, 15), kRed);
}

TEST(PictureConversions, BitmapAndMetafile) {
  PictureFolder folder;
  HeldPicture picture(new KcPicture);
  ASSERT_TRUE(picture->CreateFromFile(folder.Write("logo.bmp", kBmp).c_str()));
  // The caller owns the returned bitmap. The same holds for the metafile handle below, which is
  // deleted at the end.
  std::unique_ptr<CBitmap> bitmap(picture->PicToBitmap());
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  bitmap->GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);

  HENHMETAFILE metafile = picture->PicToEnhancedMetafile();
  ASSERT_NE(metafile, nullptr);
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  // At 96 pixels per inch, 2 pixels are 2 * 2540 / 96 = 52.9 hundredths of a millimetre. The
  // tolerance of 1 allows for rounding.
  EXPECT_NEAR(header.rclFrame.right, 53, 1) << "two pixels in hundredths of a millimetre";
  PictureCanvas canvas(4, 4);
  const RECT all{0, 0, 4, 4};
  PlayEnhMetaFile(canvas.dc()->GetSafeHdc(), metafile, &all);
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(0, 3), kBlue);
  DeleteEnhMetaFile(metafile);
}

TEST(PictureConversions, OldStyleMetafiles) {
  const Bytes records = TwoColourMetafileRecords(8, 8);
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(records.size()), records.data());
  ASSERT_NE(metafile, nullptr);
  {
    // 212 HIMETRIC units are 8 pixels at 96 per inch.
    HeldPicture picture(new KcPicture(metafile, 212, 212));
    EXPECT_EQ(picture->GetImageType(), ImageTypeMetafile);
    EXPECT_EQ(picture->GetWidth(), 212);
    PictureCanvas canvas(8, 8);
    const CRect all(0, 0, 8, 8);
    picture->Print(canvas.dc(), &all);
    EXPECT_EQ(canvas.At(1, 4), kRed);
    EXPECT_EQ(canvas.At(6, 4), kBlue);
  }
  // The picture was released at the end of the block above, so this checks that it did not delete
  // a metafile it had only been lent.
  EXPECT_EQ(GetObjectType(metafile), static_cast<DWORD>(OBJ_METAFILE)) << "still the caller's";

  HENHMETAFILE forScreen = KcPicture::MetaFileToEnhMetaFile(metafile);
  EXPECT_NE(forScreen, nullptr);
  DeleteEnhMetaFile(forScreen);
  // The extents of this record and the frame in the enhanced header are both in hundredths of a
  // millimetre, so 1000 x 500 must come through unchanged.
  const METAFILEPICT record{MM_ANISOTROPIC, 1000, 500, metafile};
  HENHMETAFILE sized = KcPicture::MetaFileToEnhMetaFile(&record);
  ASSERT_NE(sized, nullptr);
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(sized, sizeof header, &header);
  EXPECT_EQ(header.rclFrame.right, 1000);
  EXPECT_EQ(header.rclFrame.bottom, 500);
  DeleteEnhMetaFile(sized);
  const METAFILEPICT noMetafile{MM_ANISOTROPIC, 1000, 500, nullptr};
  EXPECT_EQ(KcPicture::MetaFileToEnhMetaFile(&noMetafile), nullptr);
  EXPECT_EQ(KcPicture::MetaFileToEnhMetaFile(static_cast<const METAFILEPICT*>(nullptr)), nullptr);
  // This has to be the last step, since the conversions above still need the handle. A stale
  // handle must give null, just as a missing one does.
  DeleteMetaFile(metafile);
  EXPECT_EQ(KcPicture::MetaFileToEnhMetaFile(metafile), nullptr) << "deleted";
}

}  // namespace
