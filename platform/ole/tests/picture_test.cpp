/*
 * Loads, describes, draws and saves picture objects made from image bytes or from GDI handles.
 * Byte arrays, a fixture file and metafiles built on the spot go through Load, which wraps them in
 * a memory stream for OleLoadPicture. Describe collects what a picture reports, and Canvas gives
 * Render a white bitmap whose pixels can be read back. Sizes are in HIMETRIC, so a pixel count n
 * is expected as n * 2540 / 96, rounded. Handle ownership is checked by asking GDI whether the
 * handle still exists after the picture is released.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/old_style_metafile_builder.h"
#include "platform/kernel/memory.h"
#include "platform/ole/picture.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using Bytes = std::vector<uint8_t>;

using korvane::test::kWhite;
using korvane::test::kRed;
using korvane::test::kBlue;

// 2 x 2, 24 bits, bottom-up: top row red, green; bottom row blue, white.
const Bytes kBmp = {
    'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
    16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,
    0, 0, 0xFF, 0, 0xFF, 0, 0, 0};

// An icon of one 2 x 2 image at 24 bits whose AND mask makes the right
// column transparent: top row blue, bottom row red on the left.
const Bytes kIco = {
    0, 0, 1, 0, 1, 0,
    2, 2, 0, 0, 1, 0, 24, 0, 64, 0, 0, 0, 22, 0, 0, 0,
    40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0xFF, 0, 0, 0, 0, 0,
    0xFF, 0, 0, 0, 0, 0, 0, 0,
    0x40, 0, 0, 0, 0x40, 0, 0, 0};

// Reads the whole file in binary mode. A file that cannot be opened gives an empty vector rather
// than an error, so the failure shows up later in the test that uses the bytes.
Bytes Fixture(const char* name) {
  std::ifstream file(std::string(KORVANE_SOURCE_DIR) + "/platform/ole/tests/data/" + name,
                     std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// A metafile of a red rectangle over the left half of a 20 x 10 pixel frame,
// in its byte form.
Bytes MetafileBytes() {
  // The frame is in hundredths of a millimetre: 20 * 2540 / 96 = 529.2 and 10 * 2540 / 96 = 264.6,
  // rounded to 529 and 265.
  const RECT frame{0, 0, 529, 265};
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  HBRUSH red = CreateSolidBrush(kRed);
  // The frame is 20 pixels wide, so x 0 to 10 is its left half. The right half is never painted,
  // which is what lets the background show through.
  RECT half{0, 0, 10, 10};
  FillRect(dc, &half, red);
  DeleteObject(red);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  // The first call, without a buffer, returns the size and the second fills the vector. The bits
  // are a copy, so the metafile can be deleted before returning.
  Bytes bits(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data());
  DeleteEnhMetaFile(metafile);
  return bits;
}

// Returns the loader's result instead of asserting on it, so that tests of damaged input can use
// it too. On success the caller owns the picture and must release it.
HRESULT Load(const Bytes& bytes, IPicture** picture) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  // The empty case has nothing to copy, and a movable block of zero bytes has no memory to lock.
  if (!bytes.empty()) std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  // TRUE gives the block to the stream, which frees it on its last release; nothing here may call
  // GlobalFree.
  EXPECT_EQ(CreateStreamOnHGlobal(memory, TRUE, &stream), S_OK);
  const HRESULT hr =
      OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(picture));
  stream->Release();
  return hr;
}

// A memory DC with a 32-bit bitmap filled with white, so an untouched pixel reads as kWhite and a
// drawn one keeps its full colour.
class Canvas {
 public:
  Canvas(int width, int height) {
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    // A new memory DC holds a 1 x 1 monochrome bitmap. It is remembered so that the destructor can
    // put it back.
    m_old = SelectObject(m_dc, m_bitmap);
    RECT all{0, 0, width, height};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the old
    // one goes back first.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }
  COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

// The starting values of type, width and height are ones no tested picture reports:
// PICTYPE_UNINITIALIZED is -1, so -2 is no picture type. A getter that writes nothing therefore
// fails the comparison. Zero attributes are a valid answer, so that field gives no such warning.
struct Described {
  SHORT type = -2;
  LONG width = -1;
  LONG height = -1;
  DWORD attributes = 0;
};

Described Describe(IPicture* picture) {
  Described d;
  picture->get_Type(&d.type);
  picture->get_Width(&d.width);
  picture->get_Height(&d.height);
  picture->get_Attributes(&d.attributes);
  return d;
}

// Leaves the palette null through the zero initialisation. It says nothing of who owns the bitmap;
// that is decided by the flag passed to OleCreatePictureIndirect.
PICTDESC BitmapDescription(HBITMAP bitmap) {
  PICTDESC description{};
  description.cbSizeofstruct = sizeof description;
  description.picType = PICTYPE_BITMAP;
  description.bmp.hbitmap = bitmap;
  return description;
}

TEST(PictureLoader, ReadsEachFormatIntoItsType) {
  struct Case {
    const char* what;
    Bytes bytes;
    SHORT type;
    LONG width;  // HIMETRIC: 2540 per inch, 96 pixels per inch
    DWORD attributes;
  };
  // Widths follow from pixels: 2 * 2540 / 96 = 52.9 gives 53 for the bitmap and the icon, and 3 *
  // 2540 / 96 = 79.4 gives 79 for the PNG. The metafile reports its frame width, 529, directly.
  const Case cases[] = {
      {"bmp", kBmp, PICTYPE_BITMAP, 53, 0},
      {"png with alpha", Fixture("rgba.png"), PICTYPE_BITMAP, 79, PICTURE_TRANSPARENT},
      {"icon", kIco, PICTYPE_ICON, 53, PICTURE_TRANSPARENT},
      {"metafile", MetafileBytes(), PICTYPE_ENHMETAFILE, 529,
       PICTURE_SCALABLE | PICTURE_TRANSPARENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IPicture* picture = nullptr;
    ASSERT_EQ(Load(c.bytes, &picture), S_OK);
    const Described d = Describe(picture);
    EXPECT_EQ(d.type, c.type);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.attributes, c.attributes);
    OLE_HANDLE handle = 0;
    picture->get_Handle(&handle);
    EXPECT_NE(handle, 0u);
    picture->Release();
  }
}

TEST(PictureLoader, RefusesDamagedBytes) {
  const Bytes png = Fixture("rgba.png");
  Bytes metafile = MetafileBytes();
  // In an ENHMETAHEADER the type, the size and two rectangles come first, 4 + 4 + 16 + 16 = 40
  // bytes, so dSignature starts at offset 40.
  metafile[40] = 'X';  // the signature
  // The cuts fall inside the data, past the first signature. The bitmap keeps its 54 bytes of
  // headers and 6 of its 16 pixel bytes. The icon keeps its 6-byte directory and 16-byte entry,
  // then only 8 bytes of the 40-byte image header.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"nothing", {}},
      {"garbage", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"bmp cut", Bytes(kBmp.begin(), kBmp.begin() + 60)},
      {"png cut", Bytes(png.begin(), png.begin() + png.size() / 2)},
      {"icon cut", Bytes(kIco.begin(), kIco.begin() + 30)},
      {"metafile without its signature", metafile},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // Starts from a non-null value, so the null check below proves that the loader cleared the
    // pointer itself. The value must never be followed.
    IPicture* picture = reinterpret_cast<IPicture*>(1);
    EXPECT_EQ(Load(bytes, &picture), CTL_E_INVALIDPICTURE);
    EXPECT_EQ(picture, nullptr);
  }
}

TEST(PictureLoader, ReadsTheGivenNumberOfBytes) {
  Bytes padded = kBmp;
  // Ten marker bytes follow the 70 of the bitmap, so a loader that reads past its given size would
  // swallow them.
  padded.resize(kBmp.size() + 10, 0xEE);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, padded.size());
  std::memcpy(GlobalLock(memory), padded.data(), padded.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(memory, TRUE, &stream), S_OK);
  IPicture* picture = nullptr;
  ASSERT_EQ(OleLoadPicture(stream, static_cast<LONG>(kBmp.size()), FALSE, IID_IPicture,
                           reinterpret_cast<void**>(&picture)),
            S_OK);
  // The rest of the stream is left for its reader.
  BYTE next = 0;
  ULONG read = 0;
  EXPECT_EQ(stream->Read(&next, 1, &read), S_OK);
  EXPECT_EQ(next, 0xEE);
  picture->Release();
  // One marker byte was read above, so 9 are left where 100 are asked for.
  EXPECT_EQ(OleLoadPicture(stream, 100, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)),
            E_FAIL)
      << "fewer bytes than asked for";
  stream->Release();
}

TEST(PictureObject, RendersUprightStretchedAndTransparent) {
  IPicture* bitmap = nullptr;
  ASSERT_EQ(Load(kBmp, &bitmap), S_OK);
  Canvas canvas(8, 8);
  const Described d = Describe(bitmap);
  // The whole picture, turned the right way up: source y at the top edge
  // walking down.
  ASSERT_EQ(bitmap->Render(canvas.dc(), 0, 0, 8, 8, 0, d.height - 1, d.width, -d.height, nullptr),
            S_OK);
  // Each source pixel covers a 4 x 4 block of the canvas, so (1, 1) lies in the top left pixel,
  // (1, 6) in the bottom left and (6, 6) in the bottom right. Red above blue shows that the
  // picture is not upside down.
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(1, 6), kBlue);
  EXPECT_EQ(canvas.At(6, 6), kWhite);
  bitmap->Release();

  IPicture* png = nullptr;
  ASSERT_EQ(Load(Fixture("rgba.png"), &png), S_OK);
  Canvas under(6, 4);
  const Described p = Describe(png);
  ASSERT_EQ(png->Render(under.dc(), 0, 0, 6, 4, 0, p.height - 1, p.width, -p.height, nullptr),
            S_OK);
  // The canvas is 6 wide for a picture 3 pixels wide, so each source pixel is two across and (5,
  // 3) lies in the last one.
  EXPECT_EQ(under.At(0, 0), kRed);
  EXPECT_EQ(under.At(5, 3), kWhite) << "a transparent pixel leaves the background";
  png->Release();

  IPicture* metafile = nullptr;
  ASSERT_EQ(Load(MetafileBytes(), &metafile), S_OK);
  Canvas wide(40, 10);
  // The enhanced metafile is drawn with a positive source height from 0, unlike the bitmaps above.
  // Stretched to 40 pixels, its red half ends at x = 20, so 19 and 21 lie on either side of the
  // edge.
  ASSERT_EQ(metafile->Render(wide.dc(), 0, 0, 40, 10, 0, 0, 529, 265, nullptr), S_OK);
  EXPECT_EQ(wide.At(19, 5), kRed);
  EXPECT_EQ(wide.At(21, 5), kWhite);
  metafile->Release();
}

TEST(PictureObject, MadeFromHandlesOwnedOrNot) {
  // 4 * 2540 / 96 = 105.8 and 3 * 2540 / 96 = 79.4, hence 106 and 79 below.
  HBITMAP bitmap = CreateBitmap(4, 3, 1, 32, nullptr);
  PICTDESC description = BitmapDescription(bitmap);
  IPictureDisp* dispatch = nullptr;
  ASSERT_EQ(OleCreatePictureIndirect(&description, IID_IPictureDisp, FALSE,
                                     reinterpret_cast<void**>(&dispatch)),
            S_OK);
  IPicture* picture = nullptr;
  ASSERT_EQ(dispatch->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture)), S_OK);
  const Described d = Describe(picture);
  EXPECT_EQ(d.type, PICTYPE_BITMAP);
  EXPECT_EQ(d.width, 106);
  EXPECT_EQ(d.height, 79);
  EXPECT_EQ(d.attributes, 0u);
  IStream* none = nullptr;
  EXPECT_EQ(picture->QueryInterface(IID_IStream, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
  // The automation face reads the handle as a 32-bit integer by id 0 and
  // the size by name.
  struct Read {
    DISPID id;
    VARTYPE type;
    LONG value;
  };
  const Read reads[] = {{DISPID_PICT_HANDLE, VT_I4, static_cast<LONG>(OleHandleOf(bitmap))},
                        {DISPID_PICT_TYPE, VT_I2, PICTYPE_BITMAP},
                        {DISPID_PICT_WIDTH, VT_I4, 106},
                        {DISPID_PICT_HEIGHT, VT_I4, 79}};
  for (const Read& read : reads) {
    DISPPARAMS none_args{nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(dispatch->Invoke(read.id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none_args, &value, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(value.vt, read.type) << read.id;
    // The VARIANT's value is a union, so it is read through the member its type names: iVal for
    // VT_I2 and lVal for VT_I4.
    EXPECT_EQ(read.type == VT_I2 ? value.iVal : value.lVal, read.value) << read.id;
  }
  // Upper case on purpose of the lookup, which must ignore case. The array is a local copy because
  // GetIDsOfNames takes pointers to non-const characters.
  OLECHAR height[] = u"HEIGHT";
  LPOLESTR names[] = {height};
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, DISPID_PICT_HEIGHT);
  DISPPARAMS put{nullptr, nullptr, 0, 0};
  // The handle can be read but not set, so a put finds no such member.
  EXPECT_EQ(dispatch->Invoke(DISPID_PICT_HANDLE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  picture->Release();
  // Both interfaces belong to one object, so the picture ends only here, and the bitmap is checked
  // after that.
  dispatch->Release();
  EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "not owned: still there";

  // The same description is used again, now with ownership passed to the picture. This works only
  // because the first picture left the bitmap alive.
  ASSERT_EQ(OleCreatePictureIndirect(&description, IID_IPicture, TRUE,
                                     reinterpret_cast<void**>(&picture)),
            S_OK);
  picture->Release();
  EXPECT_EQ(GetObjectType(bitmap), 0u) << "owned: deleted with the picture";

  struct Refusal {
    const char* what;
    int type;
    UINT size;
    HRESULT result;
  };
  // The first row depends on the bitmap having been deleted with the picture above, so this table
  // has to run after that release. The last two rows vary the type and the structure size.
  const Refusal refusals[] = {
      {"a deleted bitmap", PICTYPE_BITMAP, sizeof(PICTDESC), E_INVALIDARG},
      {"a bitmap as an icon", PICTYPE_ICON, sizeof(PICTDESC), E_INVALIDARG},
      {"a bitmap as a metafile", PICTYPE_ENHMETAFILE, sizeof(PICTDESC), E_INVALIDARG},
      {"a bitmap as an old-style metafile", PICTYPE_METAFILE, sizeof(PICTDESC), E_INVALIDARG},
      {"an unknown type", 9, sizeof(PICTDESC), E_INVALIDARG},
      {"a wrong size", PICTYPE_BITMAP, 4, E_INVALIDARG},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    PICTDESC bad = description;
    bad.picType = static_cast<UINT>(r.type);
    bad.cbSizeofstruct = r.size;
    EXPECT_EQ(
        OleCreatePictureIndirect(&bad, IID_IPicture, FALSE, reinterpret_cast<void**>(&picture)),
        r.result);
  }

  // These types carry no handle, yet they make valid pictures.
  for (int type : {PICTYPE_NONE, PICTYPE_UNINITIALIZED}) {
    PICTDESC empty{};
    empty.cbSizeofstruct = sizeof empty;
    // PICTYPE_UNINITIALIZED is -1, which becomes a large UINT here and must come back from
    // get_Type as the SHORT -1.
    empty.picType = static_cast<UINT>(type);
    ASSERT_EQ(
        OleCreatePictureIndirect(&empty, IID_IPicture, TRUE, reinterpret_cast<void**>(&picture)),
        S_OK);
    SHORT got = 0;
    picture->get_Type(&got);
    EXPECT_EQ(got, type);
    picture->Release();
  }
}

TEST(PictureObject, SavesItsOriginalBytesOrABitmapFile) {
  IPicture* loaded = nullptr;
  ASSERT_EQ(Load(Fixture("rgba.png"), &loaded), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  LONG size = 0;
  ASSERT_EQ(loaded->SaveAsFile(stream, TRUE, &size), S_OK);
  // A loaded picture is saved in its own format, so the size must equal that of the file. The
  // contents are not compared.
  EXPECT_EQ(static_cast<size_t>(size), Fixture("rgba.png").size());
  loaded->Release();
  stream->Release();

  // The bitmap is made inline and owned by the picture through the TRUE below, so the test keeps
  // no handle to delete.
  PICTDESC description = BitmapDescription(CreateBitmap(3, 2, 1, 32, nullptr));
  IPicture* made = nullptr;
  ASSERT_EQ(
      OleCreatePictureIndirect(&description, IID_IPicture, TRUE, reinterpret_cast<void**>(&made)),
      S_OK);
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ASSERT_EQ(made->SaveAsFile(stream, TRUE, &size), S_OK);
  // File header, info header and six pixels of 4 bytes: 14 + 40 + 24 = 78.
  EXPECT_EQ(size, 14 + 40 + 3 * 2 * 4);
  made->Release();
  LARGE_INTEGER start{};
  // Saving left the position at the end of the stream, so it has to go back to the start before
  // loading.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  IPicture* again = nullptr;
  ASSERT_EQ(
      OleLoadPicture(stream, size, FALSE, IID_IPicture, reinterpret_cast<void**>(&again)),
      S_OK);
  EXPECT_EQ(Describe(again).width, 79);
  again->Release();
  stream->Release();
}

// A placeable old-style metafile: a box of 200 x 100 units at 400 to the
// inch (half an inch by a quarter), whose records fill its left half red.
Bytes PlaceableMetafile() {
  // Record parameters are stored in reverse order, which is why y comes before x and bottom before
  // left. Objects are selected by their order of creation: the brush is 0 and the pen is 1. The
  // null pen keeps an outline from being drawn around the red rectangle.
  korvane::gdi::test::OldStyleMetafileBuilder b;
  b.Record(0x020B, {0, 0})                 // window origin
      .Record(0x020C, {100, 200})          // window extent: y, x
      .Record(0x02FC, {0, 0x00FF, 0, 0})   // red brush
      .Record(0x012D, {0})
      .Record(0x02FA, {5, 0, 0, 0, 0})     // null pen
      .Record(0x012D, {1})
      .Record(0x041B, {100, 100, 0, 0});   // rectangle: bottom, right, top, left
  return b.PlaceableFile(0, 0, 200, 100, 400);
}

TEST(PictureObject, PlaceableMetafilesLoadAsScalableMetafilePictures) {
  const Bytes bytes = PlaceableMetafile();
  IPicture* picture = nullptr;
  ASSERT_EQ(Load(bytes, &picture), S_OK);
  // 200 units at 400 to the inch are half an inch, 2540 / 2 = 1270, and 100 units are a quarter,
  // 635.
  const Described d = Describe(picture);
  EXPECT_EQ(d.type, PICTYPE_METAFILE);
  EXPECT_EQ(d.width, 1270);
  EXPECT_EQ(d.height, 635);
  EXPECT_EQ(d.attributes, PICTURE_SCALABLE | PICTURE_TRANSPARENT);
  OLE_HANDLE handle = 0;
  picture->get_Handle(&handle);
  EXPECT_EQ(GetObjectType(HandleFromOle<HMETAFILE>(handle)),
            static_cast<DWORD>(OBJ_METAFILE));

  Canvas canvas(40, 20);
  ASSERT_EQ(picture->Render(canvas.dc(), 0, 0, 40, 20, 0, 635, 1270, -635, nullptr), S_OK);
  // The red half covers x 0 to 20 of the 40 pixels.
  EXPECT_EQ(canvas.At(5, 10), kRed);
  EXPECT_EQ(canvas.At(35, 10), kWhite);
  // A source window of the left half fills the whole destination, clipped
  // to it.
  Canvas window(60, 20);
  ASSERT_EQ(picture->Render(window.dc(), 10, 0, 40, 20, 0, 635, 635, -635, nullptr), S_OK);
  // The destination runs from x = 10 to 50. The source is 635 wide, half of 1270, so red must
  // reach from one edge to the other, and 5 and 55 lie outside.
  EXPECT_EQ(window.At(5, 10), kWhite);
  EXPECT_EQ(window.At(12, 10), kRed);
  EXPECT_EQ(window.At(47, 10), kRed);
  EXPECT_EQ(window.At(55, 10), kWhite);

  // Saved as it came; without the original, as a placeable file of the
  // same size.
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  LONG size = 0;
  ASSERT_EQ(picture->SaveAsFile(stream, TRUE, &size), S_OK);
  EXPECT_EQ(static_cast<size_t>(size), bytes.size());
  stream->Release();
  // Makes the next save write the file from the metafile itself rather than from the bytes it was
  // loaded from, so the reload below checks what was written.
  picture->put_KeepOriginalFormat(FALSE);
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ASSERT_EQ(picture->SaveAsFile(stream, TRUE, &size), S_OK);
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  IPicture* again = nullptr;
  ASSERT_EQ(OleLoadPicture(stream, size, FALSE, IID_IPicture, reinterpret_cast<void**>(&again)),
            S_OK);
  EXPECT_EQ(Describe(again).type, PICTYPE_METAFILE);
  EXPECT_EQ(Describe(again).width, 1270);
  EXPECT_EQ(Describe(again).height, 635);
  again->Release();
  stream->Release();
  picture->Release();

  // Made from a handle with its size.
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - 22), bytes.data() + 22);
  // The 22 bytes skipped are the placeable header, which SetMetaFileBitsEx does not take. The size
  // it carried is lost with it, so the description has to supply the extents in HIMETRIC.
  ASSERT_NE(metafile, nullptr);
  PICTDESC description{};
  description.cbSizeofstruct = sizeof description;
  description.picType = PICTYPE_METAFILE;
  description.wmf = {metafile, 0, 635};
  // The refusal must leave the metafile alone although ownership was offered, since the next call
  // uses the same handle.
  EXPECT_EQ(OleCreatePictureIndirect(&description, IID_IPicture, TRUE,
                                     reinterpret_cast<void**>(&picture)),
            E_INVALIDARG)
      << "no width";
  description.wmf.xExt = 1270;
  ASSERT_EQ(OleCreatePictureIndirect(&description, IID_IPicture, TRUE,
                                     reinterpret_cast<void**>(&picture)),
            S_OK);
  EXPECT_EQ(Describe(picture).width, 1270);
  picture->Release();
  EXPECT_EQ(GetObjectType(metafile), 0u) << "owned: deleted with the picture";

  // A placeable header over damaged records is no picture.
  Bytes damaged(bytes.begin(), bytes.begin() + 40);
  // 40 bytes are the 22 of the placeable header and the 18 of the METAHEADER, so no record follows
  // them.
  EXPECT_EQ(Load(damaged, &picture), CTL_E_INVALIDPICTURE);
}

}  // namespace
