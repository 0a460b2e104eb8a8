#include "gpk/objects/stock_data_store.h"

#include <memory>
#include <new>

#include "datapak/single_lock.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/path_field.h"

namespace {

constexpr int kCookiePathLength = 6;

// The store's state, made on first use and destroyed with the library; the
// items it still holds are deleted then.
struct StoreState {
  CCriticalSection lock;
  DWORD nextCookie = 0;
  KcStockItemDLP items;

  ~StoreState() {
    while (!items.IsEmpty()) delete items.RemoveHead();
  }
};

StoreState& Store() {
  static StoreState state;
  return state;
}

// Gives back a registration made just before an allocation failed.
template <class Make>
KcStockItem* UndoOnMemoryFailure(DWORD cookie, Make make) {
  try {
    return make();
  } catch (std::bad_alloc&) {
  } catch (CMemoryException* e) {
    e->Delete();
  }
  KcStockDataStore::UnregisterData(cookie);
  return nullptr;
}

}  // namespace

KcStockItem::KcStockItem(KcStockData* data, DWORD cookie) : m_data(data), m_cookie(cookie) {
  m_data->AddRef();
}

KcStockItem::~KcStockItem() { m_data->Release(); }

bool KcStockItem::Unregister() { return KcStockDataStore::UnregisterData(m_cookie); }

KcStockItem* KcStockItemDLP::GetStockItem(const CString& name) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcStockItem* item = GetNext(position);
    if (item->GetStockData()->GetName().CompareNoCase(name) == 0) return item;
  }
  return nullptr;
}

KcStockItem* KcStockItemDLP::GetStockItem(const KcStockData* data) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcStockItem* item = GetNext(position);
    if (item->GetStockData() == data) return item;
  }
  return nullptr;
}

KcStockItem* KcStockItemDLP::GetStockItem(DWORD cookie) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcStockItem* item = GetNext(position);
    if (item->GetCookie() == cookie) return item;
  }
  return nullptr;
}

KcStockItem* KcStockItemDLP::RegisterStockData(KcStockData* data, DWORD* cookie) {
  if (data == nullptr || GetStockItem(data->GetName()) != nullptr) return nullptr;
  DWORD assigned = 0;
  if (!KcStockDataStore::RegisterData(data, &assigned)) return nullptr;
  KcStockItem* item = UndoOnMemoryFailure(assigned, [&] {
    std::unique_ptr<KcStockItem> made(new KcStockItem(data, assigned));
    AddTail(made.get());
    return made.release();
  });
  if (item != nullptr && cookie != nullptr) *cookie = assigned;
  return item;
}

KcStockItem* KcStockItemDLP::RegisterStockImage(const CString& name, KcPicture* picture,
                                                DWORD* cookie) {
  if (picture == nullptr || GetStockItem(name) != nullptr) return nullptr;
  KcStockImage* image = nullptr;
  try {
    image = new KcStockImage(name, picture);
  } catch (std::bad_alloc&) {
    return nullptr;
  }
  KcStockItem* item = RegisterStockData(image, cookie);
  image->Release();
  return item;
}

void KcStockItemDLP::UnregisterAll() {
  for (POSITION position = GetHeadPosition(); position != nullptr;) GetNext(position)->Unregister();
}

bool KcStockDataStore::RegisterData(KcStockData* data, DWORD* cookie) {
  if (data == nullptr) return false;
  StoreState& store = Store();
  KcSingleLock lock(&store.lock, true);
  std::unique_ptr<KcStockItem> item(new KcStockItem(data, store.nextCookie));
  store.items.AddTail(item.get());
  item.release();
  if (cookie != nullptr) *cookie = store.nextCookie;
  ++store.nextCookie;
  return true;
}

bool KcStockDataStore::UnregisterData(DWORD cookie) {
  StoreState& store = Store();
  KcStockItem* item = nullptr;
  {
    KcSingleLock lock(&store.lock, true);
    item = store.items.GetStockItem(cookie);
    if (item == nullptr) return false;
    store.items.Remove(item);
  }
  // The datum may go with the item; it is released outside the lock.
  delete item;
  return true;
}

KcStockData* KcStockDataStore::GetStockData(DWORD cookie) {
  StoreState& store = Store();
  KcSingleLock lock(&store.lock, true);
  const KcStockItem* item = store.items.GetStockItem(cookie);
  return item != nullptr ? item->GetStockData() : nullptr;
}

KcPicture* KcStockDataStore::GetStockImagePicture(DWORD cookie) {
  StoreState& store = Store();
  KcSingleLock lock(&store.lock, true);
  const KcStockItem* item = store.items.GetStockItem(cookie);
  KcStockData* data = item != nullptr ? item->GetStockData() : nullptr;
  if (data == nullptr || data->GetType() != KcStockData::image) return nullptr;
  KcPicture* picture = static_cast<KcStockImage*>(data)->GetImage();
  if (picture != nullptr) picture->AddRef();
  return picture;
}

bool KcStockDataStore::IsStockData(const CString& path, DWORD* cookie) {
  if (path.GetLength() != kCookiePathLength || path[0] != '\0' || path[1] != '\0') return false;
  if (cookie != nullptr) {
    DWORD value = 0;
    for (int i = kCookiePathLength - 1; i >= 2; --i)
      value = (value << 8) | static_cast<BYTE>(path[i]);
    *cookie = value;
  }
  return true;
}

bool KcStockDataStore::CookieToPath(DWORD cookie, KcSFPath& path) {
  CString text("\0\0", 2);
  for (int i = 0; i < 4; ++i) text += static_cast<char>((cookie >> (8 * i)) & 0xFF);
  path.SetValue(text);
  return true;
}
