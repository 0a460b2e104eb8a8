/*
 * Finds stock images by name and registers the built-in ones when they are first asked for.
 * GetStockImageId looks among the registered items, then has GetBuiltInPicture load the bitmap
 * that GetBuiltInBitmap picks. Built-in names come from string resources, so they follow the
 * resource texts and not names fixed in the code.
 */
#include "client/korbench/design/app_stock_items.h"

#include <iterator>

#include "gpk/canvas/picture.h"
#include "gpk/props/multi_string.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/viewer.h"

namespace {
namespace app_stock_items {

constexpr COLORREF kTransparent = RGB(255, 0, 255);
// A graph template's bitmap is one image of its whole width
// (scripts/make_stock_bitmaps.py).
constexpr int kGraphPictureWidth = 64;

// The bitmaps of the entries of string 17959, in its order.
constexpr UINT kGraphBitmaps[] = {IDB_GRAPH_CLUSTER,   IDB_GRAPH_CLUSTER, IDB_GRAPH_PIE,     IDB_GRAPH_ORG,
                                  IDB_GRAPH_OLD_TABLE, IDB_GRAPH_MATRIX,  IDB_GRAPH_HORIZON, IDB_GRAPH_SPIRAL,
                                  IDB_GRAPH_TREE,      IDB_GRAPH_TABLE};

}  // namespace app_stock_items
}  // namespace

using namespace app_stock_items;

KcAppStockItems::~KcAppStockItems() {
  // The items are unregistered while they still exist, and deleted only afterwards.
  UnregisterAll();
  while (!IsEmpty()) delete RemoveHead();
}

KcAppStockItems& KcAppStockItems::Get() {
  // The store's state is made first, so that it outlives the list, which
  // unregisters its items from it at exit.
  KcStockDataStore::GetStockData(0);
  static KcAppStockItems items;
  return items;
}

UINT KcAppStockItems::GetBuiltInBitmap(const CString& name, bool* list) {
  if (list != nullptr) *list = false;
  if (name.IsEmpty()) return 0;
  struct Plain {
    UINT nameId;
    UINT bitmap;
  };
  static constexpr Plain kPlain[] = {{IDS_DEFAULT_IMAGE_NAME, IDB_STOCK_DEFAULT},
                                     {IDS_FORM_IMAGE_NAME, IDB_STOCK_FORM},
                                     {IDS_CONN_PT_IMAGE_NAME, IDB_STOCK_CONN_PT},
                                     {IDS_UNKNOWN_STOCK_IMAGE_NAME, IDB_STOCK_UNKNOWN}};
  CString text;
  for (const Plain& plain : kPlain)
    if (text.LoadString(plain.nameId) && text.CompareNoCase(name) == 0) return plain.bitmap;
  text.LoadString(IDS_LOCATOR_GRAPH_IMAGES);
  KcMultiString graphs;
  graphs.SetString(text);
  // A name and its bitmap are paired by position: the third entry gives IDB_GRAPH_PIE. Both
  // lengths bound the loop, so extra entries in the string are not found and do not read past the
  // array; reordering the string means reordering kGraphBitmaps.
  for (INT_PTR index = 0; index < graphs.GetSize() && index < static_cast<INT_PTR>(std::size(kGraphBitmaps)); ++index)
    if (graphs.GetAt(index).CompareNoCase(name) == 0) {
      if (list != nullptr) *list = true;
      return kGraphBitmaps[index];
    }
  return 0;
}

KcPicture* KcAppStockItems::GetBuiltInPicture(const CString& name) {
  bool list = false;
  const UINT bitmap = GetBuiltInBitmap(name, &list);
  if (bitmap == 0) return nullptr;
  return list ? KcPicture::LoadList(bitmap, kGraphPictureWidth, kTransparent) : KcPicture::Load(bitmap);
}

bool KcAppStockItems::GetStockImageId(const CString& name, DWORD& id) {
  if (KcStockItem* item = GetStockItem(name)) {
    id = item->GetCookie();
    return true;
  }
  KcPicture* picture = GetBuiltInPicture(name);
  // An unknown name or a failed load returns before `id` is written.
  if (picture == nullptr) return false;
  KcStockItem* item = RegisterStockImage(name, picture, &id);
  // This gives back the reference that came from GetBuiltInPicture, whether or not the
  // registration succeeded.
  picture->Release();
  return item != nullptr;
}
