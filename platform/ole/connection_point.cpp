// Connection points, their container and the enumerators over them.
#include "platform/ole/connection_point.h"

#include "platform/ole/com_object.h"

namespace korvane::ole {

namespace {

// An enumerator over a copy of the items, each held with one reference.
// Item is CONNECTDATA (its pUnk held) or an interface pointer.
template <class Interface, class Item, const IID& kIid>
class Enumerator final : public SingleInterfaceObject<Interface, kIid> {
 public:
  // Each stored item gets its own reference here, and the destructor gives it back. Since a
  // connection point forwards AddRef to its owner, an enumerator of points keeps the whole object
  // alive.
  explicit Enumerator(std::vector<Item> items, size_t position = 0)
      : m_items(std::move(items)), m_position(position) {
    for (Item& item : m_items) Object(item)->AddRef();
  }

  HRESULT Next(ULONG count, Item* out, ULONG* fetched) override {
    // Only a caller asking for at most one item may leave out `fetched`, because the return code
    // alone then tells whether it came.
    if (out == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
    ULONG given = 0;
    while (given < count && m_position < m_items.size()) {
      out[given] = m_items[m_position++];
      // The caller owns this reference, apart from the one the enumerator keeps.
      Object(out[given])->AddRef();
      ++given;
    }
    if (fetched != nullptr) *fetched = given;
    // With three items and the position at 2, Next(2) gives one item, sets `fetched` to 1 and
    // returns S_FALSE.
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // Comparing with what is left avoids an overflowing sum. With three items at position 1,
    // Skip(2) succeeds, while Skip(3) stops at the end with S_FALSE.
    const size_t left = m_items.size() - m_position;
    if (count > left) {
      m_position = m_items.size();
      return S_FALSE;
    }
    m_position += count;
    return S_OK;
  }
  HRESULT Reset() override {
    m_position = 0;
    return S_OK;
  }
  // The copy starts at the current position, and its constructor takes a second set of references,
  // so both enumerators can go in any order.
  HRESULT Clone(Interface** ppEnum) override {
    if (ppEnum == nullptr) return E_POINTER;
    *ppEnum = new Enumerator(m_items, m_position);
    return S_OK;
  }

 private:
  ~Enumerator() override {
    for (Item& item : m_items) Object(item)->Release();
  }
  static IUnknown* Object(const CONNECTDATA& data) { return data.pUnk; }
  static IUnknown* Object(IUnknown* object) { return object; }

  std::vector<Item> m_items;
  size_t m_position;
};

using ConnectionEnumerator = Enumerator<IEnumConnections, CONNECTDATA, IID_IEnumConnections>;
using PointEnumerator = Enumerator<IEnumConnectionPoints, IConnectionPoint*, IID_IEnumConnectionPoints>;

}  // namespace

ConnectionPoint::~ConnectionPoint() { UnadviseAll(); }

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  // The point answers for itself only; other interfaces of the owner are not reachable from here,
  // though the reference count is shared.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPoint)) {
    *ppvObject = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* pIID) {
  if (pIID == nullptr) return E_POINTER;
  *pIID = m_iid;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
  if (ppCPC == nullptr) return E_POINTER;
  return m_owner->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(ppCPC));
}

HRESULT ConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
  if (pdwCookie == nullptr) return E_POINTER;
  *pdwCookie = 0;
  if (pUnkSink == nullptr) return E_POINTER;
  void* sink = nullptr;
  // The reference QueryInterface returns is the one the point keeps, so no AddRef follows. The
  // sink is asked before the lock is taken, as its code may call back into the point.
  if (FAILED(pUnkSink->QueryInterface(m_iid, &sink)) &&
      FAILED(pUnkSink->QueryInterface(IID_IDispatch, &sink)))
    return CONNECT_E_CANNOTCONNECT;
  // Cookies are counted up before use, so the first is 1 and the 0 written above stands for no
  // connection.
  std::lock_guard<std::mutex> lock(m_mutex);
  *pdwCookie = ++m_lastCookie;
  m_sinks[*pdwCookie] = static_cast<IDispatch*>(sink);
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD dwCookie) {
  IDispatch* sink = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_sinks.find(dwCookie);
    if (found == m_sinks.end()) return CONNECT_E_NOCONNECTION;
    sink = found->second;
    m_sinks.erase(found);
  }
  sink->Release();  // outside the lock: the sink may call back
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** ppEnum) {
  if (ppEnum == nullptr) return E_POINTER;
  std::vector<CONNECTDATA> items;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [cookie, sink] : m_sinks) items.push_back(CONNECTDATA{sink, cookie});
    // The enumerator takes its references while the sinks are still held.
    *ppEnum = new ConnectionEnumerator(std::move(items));
  }
  return S_OK;
}

size_t ConnectionPoint::Fire(DISPID id, VARIANT* argsRightToLeft, UINT count) {
  std::vector<DWORD> cookies;
  {
    // Only cookies are copied, so a sink that leaves before its turn is found missing below, and
    // one advised during the event is not in the list.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_sinks) cookies.push_back(entry.first);
  }
  size_t told = 0;
  for (DWORD cookie : cookies) {
    IDispatch* sink = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto found = m_sinks.find(cookie);
      if (found == m_sinks.end()) continue;  // unadvised meanwhile
      sink = found->second;
      // This reference keeps the sink alive through Invoke even if it unadvises itself there. The
      // call runs unlocked because std::mutex is not recursive and the sink may use the point.
      sink->AddRef();
    }
    DISPPARAMS params = {argsRightToLeft, nullptr, count, 0};
    sink->Invoke(id, IID_NULL, 0x0400 /* the user's locale */, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    sink->Release();
    // A sink counts as told whatever Invoke returned.
    ++told;
  }
  return told;
}

void ConnectionPoint::UnadviseAll() {
  std::map<DWORD, IDispatch*> sinks;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Swapping empties the map under the lock and leaves the releases for after it. `m_lastCookie`
    // is kept, so an old cookie does not match a sink advised later.
    sinks.swap(m_sinks);
  }
  for (auto& [cookie, sink] : sinks) sink->Release();
}

HRESULT ConnectionPointContainer::QueryInterface(REFIID riid, void** ppvObject) {
  // Queries go to the owner, so the container shares its identity.
  return m_owner->QueryInterface(riid, ppvObject);
}

HRESULT ConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
  if (ppEnum == nullptr) return E_POINTER;
  std::vector<IConnectionPoint*> points(m_points.begin(), m_points.end());
  *ppEnum = new PointEnumerator(std::move(points));
  return S_OK;
}

HRESULT ConnectionPointContainer::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
  if (ppCP == nullptr) return E_POINTER;
  *ppCP = nullptr;
  for (ConnectionPoint* point : m_points) {
    if (IsEqualIID(point->Interface(), riid)) {
      // This counts on the owner, as the point has no count of its own.
      point->AddRef();
      *ppCP = point;
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

}  // namespace korvane::ole
