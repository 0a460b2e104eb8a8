// Fill images resolved into pictures (files of the world, web pictures, stock
// images) and the stock image kind with its records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gpk/canvas/picture.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/objects/stock_image.h"
#include "gpk/objects/world_image_access.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/path_field.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/picture_test_support.h"
#include "gpk/tests/xml_body.h"
#include "platform/inet/tests/support/loopback_http_server.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::CollectingContext;
using gpk_test::CountOf;
using gpk_test::HeldPicture;
using gpk_test::kBmp;
using gpk_test::LE;
using gpk_test::PictureFolder;
using Texts = std::vector<std::string>;

// Lets a unique_ptr own one reference to a datum: at the end of its scope the reference is given
// up with Release, and the object is not deleted under others that may still hold it.
struct ReleaseDatum {
  void operator()(KcStockData* data) const { data->Release(); }
};
using Datum = std::unique_ptr<KcStockData, ReleaseDatum>;

// Sets the fill's image path in one property batch of a world in the folder.
bool SetImage(KcBrushObj& fill, CollectingContext& context, const CString& path) {
  fill.OnPropertiesBegin(&context);
  KcFieldVariant value;
  value.SetPath(path);
  // The answer tells only whether the path was accepted. A picture that cannot be obtained shows
  // up in context.errors and as a null fill image once the batch is complete.
  const bool taken = fill.SetPropertyEx(&context, "Shape.Style", 108, value);
  fill.OnPropertiesComplete(&context);
  return taken;
}

// The caller receives the reference that new created, which the tests hand straight to a
// HeldPicture. A failed load is recorded as a test failure, but the picture object is still
// returned.
KcPicture* LoadedBitmap(const PictureFolder& folder) {
  KcPicture* picture = new KcPicture;
  EXPECT_TRUE(picture->CreateFromFile(folder.Write("logo.bmp", kBmp).c_str()));
  return picture;
}

TEST(FillImageResolution, AFileOfTheWorldBecomesTheCachedPicture) {
  PictureFolder folder;
  folder.Write("tile.bmp", kBmp);
  CollectingContext context;
  // The folder belongs to the context, not to the fill, and has to be set first: a relative name
  // such as tile.bmp is refused by a context without one.
  ASSERT_TRUE(KcWorldImageAccess::SetWorldFolder(&context, folder.Path("").c_str()));
  KcBrushObj fill;
  ASSERT_TRUE(SetImage(fill, context, "tile.bmp"));
  EXPECT_TRUE(context.errors.empty());
  KcPicture* image = fill.GetFillImage();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(fill.ImageFill());
  // Loading by the full path must find the picture that the fill already uses, and it adds the
  // test's own reference, which makes the count 3.
  HeldPicture cached(KcPicture::Load(folder.Path("tile.bmp").c_str()));
  EXPECT_EQ(cached.get(), image) << "the picture of the named image cache";
  EXPECT_EQ(CountOf(image), 3u) << "the cache, the fill and the test";

  {
    // Copies share the image and hold references of their own.
    KcBrushObj copy(fill);
    EXPECT_EQ(copy.GetFillImage(), image);
    KcBrushObj assigned;
    assigned = copy;
    // The 3 references from before plus one each for copy and assigned make 5; leaving the block
    // brings the count back to 3.
    EXPECT_EQ(CountOf(image), 5u);
  }
  EXPECT_EQ(CountOf(image), 3u);

  // Resolving again drops the image held before.
  ASSERT_TRUE(SetImage(fill, context, "NULL"));
  EXPECT_EQ(fill.GetFillImage(), nullptr);
  // The fill has given up its reference, which leaves the cache and the test. The count can still
  // be read through image because cached keeps the picture alive.
  EXPECT_EQ(CountOf(image), 2u);
  EXPECT_FALSE(fill.ImageFill());
}

TEST(FillImageResolution, AWebPictureIsDownloaded) {
  PictureFolder folder;
  korvane::testing::LoopbackHttpServer server;
  korvane::testing::HttpResponse response;
  response.body.assign(kBmp.begin(), kBmp.end());
  server.Serve("/fill.bmp", response);
  CollectingContext context;
  KcBrushObj fill;
  // This context has no world folder; a web address does not need one.
  ASSERT_TRUE(SetImage(fill, context, server.Url("/fill.bmp").c_str()));
  EXPECT_TRUE(context.errors.empty());
  ASSERT_NE(fill.GetFillImage(), nullptr);
  EXPECT_EQ(fill.GetFillImage()->GetImageType(), ImageTypeBitmap);

  // The server was given /fill.bmp alone, so this address is accepted as a path but yields no
  // picture. The picture of the first download is dropped rather than kept, and the single error
  // quotes the whole address.
  const std::string missing = server.Url("/missing.bmp");
  ASSERT_TRUE(SetImage(fill, context, missing.c_str()));
  EXPECT_EQ(fill.GetFillImage(), nullptr);
  EXPECT_EQ(context.errors, Texts{"Error: Invalid image for object '" + missing + "'"});
}

TEST(FillImageResolution, AStockImageGivesItsPicture) {
  PictureFolder folder;
  HeldPicture picture(LoadedBitmap(folder));
  KcStockItemDLP table;
  DWORD cookie = 0;
  // Registration hands out the cookie that CookieToPath turns into a path, so a fill names a
  // registered image through the same property as a file.
  ASSERT_NE(table.RegisterStockImage("Logo", picture.get(), &cookie), nullptr);
  KcSFPath path;
  KcStockDataStore::CookieToPath(cookie, path);
  CollectingContext context;
  KcBrushObj fill;
  ASSERT_TRUE(SetImage(fill, context, path.GetValue()));
  EXPECT_TRUE(context.errors.empty());
  EXPECT_EQ(fill.GetFillImage(), picture.get());
  EXPECT_TRUE(fill.ImageFill());

  // The registrations are withdrawn first, then the loop deletes the items still in the table.
  // With both gone, the references left are those of the test and of the fill, which makes 2.
  table.UnregisterAll();
  while (!table.IsEmpty()) delete table.RemoveHead();
  EXPECT_EQ(CountOf(picture.get()), 2u) << "the fill still holds the picture";
}

TEST(FillImageResolution, AnImageWithoutAPictureIsNoImageFill) {
  PictureFolder folder;
  // The picture object exists but holds nothing, which separates two questions: GetFillImage hands
  // out the object as it is, while ImageFill also wants a valid picture in it.
  HeldPicture nothing(new KcPicture(9999, TRUE));  // no such resource
  ASSERT_FALSE(nothing->HasValidPicture());
  KcStockItemDLP table;
  DWORD cookie = 0;
  ASSERT_NE(table.RegisterStockImage("Nothing", nothing.get(), &cookie), nullptr);
  KcSFPath path;
  KcStockDataStore::CookieToPath(cookie, path);
  CollectingContext context;
  KcBrushObj fill;
  // The answer and any reported error are left unchecked, as only the state of the fill afterwards
  // matters here.
  SetImage(fill, context, path.GetValue());
  EXPECT_EQ(fill.GetFillImage(), nothing.get());
  EXPECT_FALSE(fill.ImageFill());
  table.UnregisterAll();
  while (!table.IsEmpty()) delete table.RemoveHead();
}

TEST(StockImages, RegistrationRefusesNoPictureAndTakenNames) {
  PictureFolder folder;
  HeldPicture picture(LoadedBitmap(folder));
  KcStockItemDLP table;
  // Holds 0xFFFF until registration writes it, so the comparison with the item's own cookie
  // depends on that write.
  DWORD cookie = 0xFFFF;
  KcStockItem* item = table.RegisterStockImage("Logo", picture.get(), &cookie);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetCookie(), cookie);
  EXPECT_EQ(item->GetStockData()->GetType(), KcStockData::image);
  EXPECT_EQ(static_cast<KcStockImage*>(item->GetStockData())->GetImage(), picture.get());
  EXPECT_EQ(KcStockDataStore::GetStockData(cookie), item->GetStockData());
  // Names collide regardless of letter case, so LOGO is taken once Logo is registered. Neither
  // refusal adds an item, which is why the count stays 1.
  EXPECT_EQ(table.RegisterStockImage("LOGO", picture.get(), nullptr), nullptr);
  EXPECT_EQ(table.RegisterStockImage("Other", nullptr, nullptr), nullptr);
  EXPECT_EQ(table.GetCount(), 1);
  table.UnregisterAll();
  while (!table.IsEmpty()) delete table.RemoveHead();
  EXPECT_EQ(CountOf(picture.get()), 1u) << "the image and its registrations are gone";
}

TEST(StockImages, RecordsCarryThePicture) {
  PictureFolder folder;
  HeldPicture picture(LoadedBitmap(folder));
  const Datum image(new KcStockImage("Logo", picture.get()));
  const Bytes record = gpk_test::Store([&](CArchive& ar) { ar << image.get(); });
  // Byte layout of a record: a short 0 and the word 0x0100, the name after a one-byte length (4
  // for Logo), then the version word of the image part, and last the picture, which begins with a
  // short 1 and ends with the length 70 and the bitmap bytes. Stored records depend on this order,
  // so a change here breaks reading them.
  EXPECT_EQ(record, Cat({LE<short>(0), LE<WORD>(0x0100), Bytes{4, 'L', 'o', 'g', 'o'},
                         LE<WORD>(0x0100), LE<short>(1), LE<WORD>(0x0100), LE<WORD>(0x0100),
                         LE<LONG>(70), kBmp}));
  KcStockData* read = nullptr;
  gpk_test::Load(record, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  // Extraction created a new object; held owns it from here on, and read remains a plain view of
  // it.
  const Datum held(read);
  EXPECT_EQ(std::string(read->GetName()), "Logo");
  ASSERT_NE(static_cast<KcStockImage*>(read)->GetImage(), nullptr);
  EXPECT_EQ(static_cast<KcStockImage*>(read)->GetImage()->GetImageType(), ImageTypeBitmap);

  // A list skips an image whose record holds no picture.
  KcStockDataDLP list;
  // The list record is the word 0x0100, the count 2 and the two datum records. The second, named
  // No, has -1 where the first has 1 before its picture. It is read without an exception but not
  // kept, so the loaded list can be shorter than the stored count.
  gpk_test::Load(Cat({LE<WORD>(0x0100), LE<DWORD>(2), record,
                      Cat({LE<short>(0), LE<WORD>(0x0100), Bytes{2, 'N', 'o'}, LE<WORD>(0x0100),
                           LE<short>(-1)})}),
                 [&](CArchive& ar) { list.Serialize(ar); });
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(std::string(list.GetHead()->GetName()), "Logo");

  // A version the image part does not know.
  bool user = false;
  try {
    // The name part is the usual one and only the image part carries 0x0200 in place of 0x0100, so
    // the exception comes from the version check of the image part.
    gpk_test::Load(Cat({LE<short>(0), LE<WORD>(0x0100), Bytes{1, 'X'}, LE<WORD>(0x0200)}),
                   [&](CArchive& ar) {
                     KcStockData* data = nullptr;
                     ar >> data;
                   });
  } catch (CUserException* e) {
    user = true;
    // MFC exceptions caught by pointer are given back with Delete, not with the delete operator.
    e->Delete();
  }
  EXPECT_TRUE(user);
}

TEST(StockImages, CopiesCloneThePicture) {
  PictureFolder folder;
  HeldPicture picture(LoadedBitmap(folder));
  const Datum image(new KcStockImage("Logo", picture.get()));
  const Datum clone(image->Clone());
  // A clone has a picture object of its own, unlike copies of a fill, which share one picture by
  // reference.
  KcPicture* cloned = static_cast<KcStockImage*>(clone.get())->GetImage();
  ASSERT_NE(cloned, nullptr);
  EXPECT_NE(cloned, picture.get());
  EXPECT_EQ(cloned->GetImageType(), ImageTypeBitmap);
  EXPECT_EQ(std::string(clone->GetName()), "Logo");

  const Datum other(new KcStockImage);
  auto* copied = static_cast<KcStockImage*>(other.get());
  // Copy works on an existing, still empty image and brings over both the name and a picture.
  EXPECT_TRUE(copied->Copy(*static_cast<KcStockImage*>(image.get())));
  EXPECT_EQ(std::string(other->GetName()), "Logo");
  EXPECT_NE(copied->GetImage(), nullptr);
  // In XML the image element is written empty although the datum has a picture, so the picture is
  // not carried along as it is in the binary record.
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { image->StoreXML(archive); }),
            "<TSK:name>Logo</TSK:name><TSK:image></TSK:image>");
  const Datum made(KcStockData::CreateObject(KcStockData::image));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetType(), KcStockData::image);
}

// What a compiled world takes: new datums of the same names holding the same
// pictures, so that nothing is copied or decoded again; a plain clone of the
// list still copies each picture.
TEST(StockImages, ASharingCloneOfAListHoldsTheSamePictures) {
  PictureFolder folder;
  HeldPicture picture(LoadedBitmap(folder));
  KcStockDataDLP list;
  const Datum image(new KcStockImage("Logo", picture.get()));
  list.AddTail(image.get());
  // The caller owns the returned list, hence the unique_ptr; the same goes for Clone below.
  const std::unique_ptr<KcStockDataDLP> shared(list.CloneSharing());
  ASSERT_EQ(shared->GetCount(), 1);
  KcStockData* copy = shared->GetHead();
  EXPECT_NE(copy, image.get());
  EXPECT_EQ(std::string(copy->GetName()), "Logo");
  EXPECT_EQ(static_cast<KcStockImage*>(copy)->GetImage(), picture.get());
  const std::unique_ptr<KcStockDataDLP> cloned(list.Clone());
  EXPECT_NE(static_cast<KcStockImage*>(cloned->GetHead())->GetImage(), picture.get());
}

}  // namespace
