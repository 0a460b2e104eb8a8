// Command targets as automation objects: reference counts, the IDispatch
// over the dispatch maps, event sink maps, and advising sinks.
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/interface_maps.h"
#include "platform/afx/ole/ole_exceptions.h"
#include "platform/kernel/codepage.h"
#include "platform/ole/type_library.h"

namespace {

// A C++ array cannot be empty, so each table here holds a placeholder row. The dispatch and event
// sink roots give 0 as row count; the interface and connection roots end on a null piid. None
// names a base map, so a walk up the maps stops here.
const korvane::ole::DispatchMember kNoMembers[] = {{DISPID_UNKNOWN, "", 0, VT_EMPTY, "", nullptr, 0}};
const AFX_DISPMAP kRootDispatchMap = {nullptr, kNoMembers, 0};
const AFX_EVENTSINKMAP_ENTRY kNoEvents[] = {{0, {DISPID_UNKNOWN, "", 0, VT_EMPTY, "", nullptr, 0}}};
const AFX_EVENTSINKMAP kRootEventSinkMap = {nullptr, kNoEvents, 0};
const AFX_INTERFACEMAP_ENTRY kNoInterfaces[] = {{nullptr, nullptr}};
const AFX_INTERFACEMAP kRootInterfaceMap = {nullptr, kNoInterfaces};
const AFX_CONNECTIONMAP_ENTRY kNoConnections[] = {{nullptr, nullptr}};
const AFX_CONNECTIONMAP kRootConnectionMap = {nullptr, kNoConnections};

const AFX_DISPMAP* BaseOf(const AFX_DISPMAP* map) {
  return map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr;
}

// The IDispatch of a command target: its reference count is the target's.
class TargetDispatch final : public IDispatch {
 public:
  explicit TargetDispatch(CCmdTarget* owner) : m_owner(owner) {}

  CCmdTarget* Owner() const { return m_owner; }

  HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
    return m_owner->ExternalQueryInterface(&riid, ppvObject);
  }
  ULONG AddRef() override { return m_owner->ExternalAddRef(); }
  ULONG Release() override { return m_owner->ExternalRelease(); }

  // One type: the dispatch interface of the maps, a derived class's rows
  // before its base's (a base row of the same id and kind is hidden).
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override {
    if (ppTInfo == nullptr) return E_POINTER;
    *ppTInfo = nullptr;
    if (iTInfo != 0) return DISP_E_BADINDEX;
    IID iid{};
    const BOOL hasIID = m_owner->GetDispatchIID(&iid);
    // A target with a type library describes itself from it.
    if (hasIID && SUCCEEDED(m_owner->GetTypeInfoOfGuid(lcid, iid, ppTInfo))) return S_OK;
    std::vector<korvane::ole::TypeFunction> functions;
    // The walk goes from derived to base, so the first row kept for an id and kind is the derived
    // one. With a get of id 3 in the derived map and a get and a put of id 3 in the base, the
    // derived get and the base put remain.
    for (const AFX_DISPMAP* map = m_owner->GetDispatchMap(); map != nullptr; map = BaseOf(map)) {
      for (korvane::ole::TypeFunction& row :
           korvane::ole::DescribeDispatchTable(korvane::ole::DispatchTable(map->lpEntries, map->nEntries))) {
        const bool hidden = std::any_of(functions.begin(), functions.end(), [&row](const auto& known) {
          return known.id == row.id && known.invokeKind == row.invokeKind;
        });
        if (!hidden) functions.push_back(std::move(row));
      }
    }
    return korvane::ole::CreateDispatchTypeInfo(iid, m_owner->GetRuntimeClass()->m_lpszClassName,
                                                std::move(functions), ppTInfo);
  }

  // Resolves the member's name only, not the names of its parameters. A request for three names
  // may fill rgDispId[0], but the other two stay DISPID_UNKNOWN and the answer is still
  // DISP_E_UNKNOWNNAME.
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (cNames == 0) return S_OK;
    if (rgszNames == nullptr || rgDispId == nullptr || rgszNames[0] == nullptr) return E_INVALIDARG;
    const std::string name = korvane::Utf16ToUtf8(std::u16string_view(rgszNames[0]));
    for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
    for (const AFX_DISPMAP* map = m_owner->GetDispatchMap(); map != nullptr; map = BaseOf(map)) {
      rgDispId[0] = korvane::ole::DispatchTable(map->lpEntries, map->nEntries).IdOfName(name);
      if (rgDispId[0] != DISPID_UNKNOWN) break;
    }
    return rgDispId[0] != DISPID_UNKNOWN && cNames == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }

  // Runs the member from the first map, derived before base, whose table has the id for the kind
  // of call in wFlags. A derived map without such a row does not hide the base's row.
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                 VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override {
    for (const AFX_DISPMAP* map = m_owner->GetDispatchMap(); map != nullptr; map = BaseOf(map)) {
      const korvane::ole::DispatchTable table(map->lpEntries, map->nEntries);
      if (table.Find(dispIdMember, wFlags) == nullptr) continue;
      // The target stays alive while its member runs, even if the member
      // lets the last outside reference go.
      m_owner->InternalAddRef();
      HRESULT hr;
      try {
        hr = table.Invoke(static_cast<CCmdTarget*>(m_owner), dispIdMember, riid, lcid, wFlags, pDispParams,
                          pVarResult, pExcepInfo, puArgErr);
      } catch (CException* e) {
        // The exception must not cross the COM call, so it becomes an HRESULT with its details in
        // pExcepInfo. The class library throws by pointer, hence the Delete.
        hr = korvane::afx::FillExcepInfoFrom(e, pExcepInfo);
        e->Delete();
      }
      // This may be the last release, which deletes the target and this object with it. Nothing
      // after it may touch a member; hr is a local.
      m_owner->InternalRelease();
      return hr;
    }
    return IsEqualIID(riid, IID_NULL) ? DISP_E_MEMBERNOTFOUND : DISP_E_UNKNOWNINTERFACE;
  }

 private:
  CCmdTarget* m_owner;
};

}  // namespace

// The members are held as interface pointers, so the casts name the concrete classes to delete.
// Either is null when its Enable call was never made, and deleting null does nothing.
CCmdTarget::~CCmdTarget() {
  delete static_cast<korvane::ole::ConnectionPointContainer*>(m_pConnections);
  delete static_cast<TargetDispatch*>(m_pDispatch);
}

const AFX_DISPMAP* CCmdTarget::GetThisDispatchMap() { return &kRootDispatchMap; }
const AFX_DISPMAP* CCmdTarget::GetDispatchMap() const { return GetThisDispatchMap(); }
const AFX_EVENTSINKMAP* CCmdTarget::GetThisEventSinkMap() { return &kRootEventSinkMap; }
const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const { return GetThisEventSinkMap(); }
const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap() { return &kRootInterfaceMap; }
const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const { return GetThisInterfaceMap(); }
const AFX_CONNECTIONMAP* CCmdTarget::GetThisConnectionMap() { return &kRootConnectionMap; }
const AFX_CONNECTIONMAP* CCmdTarget::GetConnectionMap() const { return GetThisConnectionMap(); }

// Gathers a connection point for each row of the connection maps, derived rows first, and puts a
// container over them. EnableAutomation has to come first: without m_pDispatch, the owner given to
// the points, this returns with nothing done. A second call changes nothing.
void CCmdTarget::EnableConnections() {
  if (m_pConnections != nullptr || m_pDispatch == nullptr) return;
  std::vector<korvane::ole::ConnectionPoint*> points;
  for (const AFX_CONNECTIONMAP* map = GetConnectionMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_CONNECTIONMAP_ENTRY* entry = map->pEntries; entry->piid != nullptr; ++entry) {
      CConnectionPoint* point = entry->pfnGetPoint(this);
      point->Connect(m_pDispatch);
      points.push_back(point->GetPoint());
    }
  }
  m_pConnections = new korvane::ole::ConnectionPointContainer(m_pDispatch, std::move(points));
}

CConnectionPoint::~CConnectionPoint() = default;

void CConnectionPoint::Connect(IUnknown* pOwner) {
  if (m_point == nullptr) m_point = std::make_unique<korvane::ole::ConnectionPoint>(pOwner, GetIID());
}

// Returns 0 while the point is not connected, so an event fired before EnableConnections reaches
// no sink.
size_t CConnectionPoint::FireEvent(DISPID dispid, VARIANT* argsRightToLeft, UINT count) {
  return m_point != nullptr ? m_point->Fire(dispid, argsRightToLeft, count) : 0;
}

// Makes the dispatch object once; later calls keep it, so pointers already handed out stay valid.
void CCmdTarget::EnableAutomation() {
  if (m_pDispatch == nullptr) m_pDispatch = new TargetDispatch(this);
}

// Gives null until EnableAutomation has run. The caller owns a reference only when bAddRef is set;
// otherwise the pointer lasts no longer than the target.
LPDISPATCH CCmdTarget::GetIDispatch(BOOL bAddRef) {
  if (m_pDispatch != nullptr && bAddRef) ExternalAddRef();
  return m_pDispatch;
}

// Recognises only the dispatch objects that EnableAutomation makes; null or another object's
// IDispatch gives null. No reference is added to the returned target.
CCmdTarget* CCmdTarget::FromIDispatch(LPDISPATCH lpDispatch) {
  auto* dispatch = dynamic_cast<TargetDispatch*>(lpDispatch);
  return dispatch != nullptr ? dispatch->Owner() : nullptr;
}

DWORD CCmdTarget::InternalAddRef() { return static_cast<DWORD>(++std::atomic_ref<LONG>(m_dwRef)); }

DWORD CCmdTarget::InternalRelease() {
  // The new count is kept in a local because OnFinalRelease may delete the target and m_dwRef with
  // it. Going from 2 to 1 just returns 1; going from 1 to 0 makes the final call.
  const LONG count = --std::atomic_ref<LONG>(m_dwRef);
  if (count == 0) OnFinalRelease();
  return static_cast<DWORD>(count);
}

// Searches the built-in dispatch and connection container first, then the interface maps from
// derived to base, then GetInterfaceHook. IUnknown is answered with m_pDispatch once it exists, so
// it is the same pointer at each query, as COM identity demands.
HRESULT CCmdTarget::ExternalQueryInterface(const void* iid, LPVOID* ppvObj) {
  if (ppvObj == nullptr) return E_POINTER;
  *ppvObj = nullptr;
  const IID& riid = *static_cast<const IID*>(iid);
  IUnknown* found = nullptr;
  if (m_pDispatch != nullptr && (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)))
    found = m_pDispatch;
  else if (m_pConnections != nullptr && IsEqualIID(riid, IID_IConnectionPointContainer))
    found = m_pConnections;
  for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); found == nullptr && map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_INTERFACEMAP_ENTRY* entry = map->pEntries; entry->piid != nullptr; ++entry) {
      if (IsEqualIID(riid, *entry->piid)) {
        found = entry->pfnGetPart(this);
        break;
      }
    }
  }
  if (found == nullptr) found = GetInterfaceHook(iid);
  if (found == nullptr) return E_NOINTERFACE;
  ExternalAddRef();
  *ppvObj = found;
  return S_OK;
}

// The default expects a target made with new. One that lives on the stack or inside another object
// needs an override if its count can reach zero.
void CCmdTarget::OnFinalRelease() { delete this; }

LPUNKNOWN CCmdTarget::GetInterfaceHook(const void*) { return nullptr; }

BOOL CCmdTarget::GetDispatchIID(IID*) { return FALSE; }

HRESULT CCmdTarget::GetTypeInfoOfGuid(LCID, const GUID&, ITypeInfo** ppTypeInfo) {
  if (ppTypeInfo != nullptr) *ppTypeInfo = nullptr;
  return E_NOTIMPL;
}

// Invokes the handler row for the control id and event id through a table of that one row. The
// first match ends the search, so a derived class's handler replaces its base's. FALSE means that
// there was no handler or that its call failed.
BOOL CCmdTarget::OnEvent(UINT idCtrl, DISPID dispid, DISPPARAMS* pDispParams) {
  for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (size_t i = 0; i < map->nEntries; ++i) {
      const AFX_EVENTSINKMAP_ENTRY& entry = map->lpEntries[i];
      if (entry.nCtlID != idCtrl || entry.member.id != dispid) continue;
      const korvane::ole::DispatchTable table(&entry.member, 1);
      const HRESULT hr = table.Invoke(static_cast<CCmdTarget*>(this), dispid, IID_NULL, 0, DISPATCH_METHOD,
                                      pDispParams, nullptr, nullptr, nullptr);
      return SUCCEEDED(hr) ? TRUE : FALSE;
    }
  }
  return FALSE;
}

namespace {

// The source's connection point for the interface, with a reference; null
// when it has none.
IConnectionPoint* ConnectionPointOf(LPUNKNOWN pUnkSrc, REFIID iid) {
  IConnectionPointContainer* container = nullptr;
  if (FAILED(pUnkSrc->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
    return nullptr;
  IConnectionPoint* point = nullptr;
  // The result is not tested, since point stays null when the source has no such point. The
  // container can go at once because the point carries its own reference.
  container->FindConnectionPoint(iid, &point);
  container->Release();
  return point;
}

}  // namespace

// AfxConnectionUnadvise needs the cookie written here together with the same iid and bRefCount.
// With bRefCount false, a sink at count 1 goes to 2 in Advise and back to 1 below.
BOOL AfxConnectionAdvise(LPUNKNOWN pUnkSrc, REFIID iid, LPUNKNOWN pUnkSink, BOOL bRefCount, DWORD* pdwCookie) {
  if (pUnkSrc == nullptr || pUnkSink == nullptr || pdwCookie == nullptr) return FALSE;
  IConnectionPoint* point = ConnectionPointOf(pUnkSrc, iid);
  if (point == nullptr) return FALSE;
  const HRESULT hr = point->Advise(pUnkSink, pdwCookie);
  point->Release();
  if (FAILED(hr)) return FALSE;
  // The connection's reference of the sink is given back: the sink's owner
  // keeps it alive and unadvises first.
  if (!bRefCount) pUnkSink->Release();
  return TRUE;
}

BOOL AfxConnectionUnadvise(LPUNKNOWN pUnkSrc, REFIID iid, LPUNKNOWN pUnkSink, BOOL bRefCount, DWORD dwCookie) {
  if (pUnkSrc == nullptr || pUnkSink == nullptr) return FALSE;
  IConnectionPoint* point = ConnectionPointOf(pUnkSrc, iid);
  if (point == nullptr) return FALSE;
  // The reference the connection lets go is taken again first.
  if (!bRefCount) pUnkSink->AddRef();
  const HRESULT hr = point->Unadvise(dwCookie);
  point->Release();
  // A failed Unadvise let nothing go, so the extra reference is undone here: a sink at 1 went to 2
  // above and returns to 1.
  if (FAILED(hr) && !bRefCount) pUnkSink->Release();
  return SUCCEEDED(hr) ? TRUE : FALSE;
}
