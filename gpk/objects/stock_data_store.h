// The process-wide store of stock data: every registration of a datum gets a
// cookie, a number that only grows within the process, and a cookie path lets
// any path property refer to the datum.
//
// Cookie path: exactly six bytes, two zero bytes and then the cookie as a
// 32-bit little-endian number. It is never written by a user and means
// nothing in another process.
//
// The store's counter and items are guarded by one lock, so registration,
// unregistration and lookup may come from any thread. GetStockData adds no
// reference: the caller keeps the registration alive while it uses the datum;
// GetStockImagePicture hands out a held reference instead.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/objects/stock_data.h"
#include "platform/afx/afx.h"

class KcPicture;
class KcSFPath;

// One registration of a datum, in the store or in an owner's table; holds one
// reference on the datum. Made only by registration and never copied.
class KcStockItem {
 public:
  KcStockItem(const KcStockItem&) = delete;
  KcStockItem& operator=(const KcStockItem&) = delete;
  ~KcStockItem();

  KcStockData* GetStockData() const { return m_data; }
  DWORD GetCookie() const { return m_cookie; }
  // Unregisters the item's cookie from the store.
  bool Unregister();

 private:
  friend class KcStockDataStore;
  friend class KcStockItemDLP;
  KcStockItem(KcStockData* data, DWORD cookie);

  KcStockData* m_data;
  DWORD m_cookie;
};

// A table of registrations. It does not delete its items: its owner tears it
// down by UnregisterAll, then deletes every item and empties the list.
class KcStockItemDLP : public TPtrList<KcStockItem> {
 public:
  KcStockItemDLP() = default;

  // The first item whose datum's name equals the name without regard to
  // case, that holds the datum, or that has the cookie; null when none does.
  KcStockItem* GetStockItem(const CString& name) const;
  KcStockItem* GetStockItem(const KcStockData* data) const;
  KcStockItem* GetStockItem(DWORD cookie) const;

  // Registers the caller's datum (which keeps its own reference) under the
  // datum's name and appends an item for it; the cookie is stored when asked.
  // Null, and nothing registered, for a null datum or a name already in the
  // table.
  KcStockItem* RegisterStockData(KcStockData* data, DWORD* cookie);
  // Registers a new stock image of the name holding the picture (with a
  // reference of its own) as RegisterStockData does. Null, and nothing
  // registered, for a null picture or a name already in the table.
  KcStockItem* RegisterStockImage(const CString& name, KcPicture* picture, DWORD* cookie);
  // Unregisters every item; the items stay in the list with their datums.
  void UnregisterAll();
};

using KcStockItemDLPiter = TPtrListIterator<KcStockItem>;

class KcStockDataStore {
 public:
  KcStockDataStore() = delete;

  // Gives the datum the next cookie and holds a reference on it; the cookie
  // is stored when asked. False for a null datum.
  static bool RegisterData(KcStockData* data, DWORD* cookie);
  // False when no registration has the cookie.
  static bool UnregisterData(DWORD cookie);
  // The datum registered under the cookie (no reference added), or null.
  static KcStockData* GetStockData(DWORD cookie);
  // The picture of the stock image registered under the cookie, with a
  // reference for the caller taken under the store's lock, so another
  // thread's unregistration cannot free it before the caller uses it; null
  // for an unknown cookie, another kind of datum or an image without one.
  static KcPicture* GetStockImagePicture(DWORD cookie);

  // Whether the text is a cookie path; the cookie is stored when asked.
  static bool IsStockData(const CString& path, DWORD* cookie);
  // Sets the field to the cookie path of the cookie; true.
  static bool CookieToPath(DWORD cookie, KcSFPath& path);
};
