// KcAppStockItems: the program's stock images that belong to no world: the
// studio's built-in pictures (the default picture, the form and
// connection-point pictures, the graph templates' pictures and the
// placeholder of an unknown image), each registered as a stock item the
// first time a scene asks for it by name (letter case ignored).
#pragma once

#include "gpk/objects/stock_data_store.h"

class KcPicture;

class KcAppStockItems : public KcStockItemDLP {
 public:
  KcAppStockItems() = default;
  KcAppStockItems(const KcAppStockItems&) = delete;
  KcAppStockItems& operator=(const KcAppStockItems&) = delete;
  // Unregisters and deletes its items.
  ~KcAppStockItems();

  // The program's one list, made on first use and destroyed at exit.
  static KcAppStockItems& Get();
  // The bitmap of a built-in name (0 for none); `list` says whether it is
  // loaded as an image list on magenta (the graph templates' pictures).
  static UINT GetBuiltInBitmap(const CString& name, bool* list = nullptr);
  // The built-in picture of the name, with a reference for the caller;
  // null for another name or a bitmap that does not load.
  static KcPicture* GetBuiltInPicture(const CString& name);
  // The stock item id of the name: an item already registered, else the
  // built-in picture registered now; false for any other name.
  bool GetStockImageId(const CString& name, DWORD& id);
};
