// Interface maps and connection maps of command targets.
//
// A command target answers further interfaces through its interface map.
// Each interface is a nested part of the class, which reaches its class's
// object through METHOD_PROLOGUE and counts references with it:
//
//   class CThing : public CCmdTarget {
//     DECLARE_INTERFACE_MAP()
//     BEGIN_INTERFACE_PART(Persist, IPersistThing)
//       HRESULT Save() override;
//     END_INTERFACE_PART(Persist)
//   };
//   BEGIN_INTERFACE_MAP(CThing, CCmdTarget)
//     INTERFACE_PART(CThing, IID_IPersistThing, Persist)
//   END_INTERFACE_MAP()
//   HRESULT CThing::XPersist::Save() { METHOD_PROLOGUE(CThing, Persist) ... pThis ... }
//
// A part's IUnknown members forward to the object (ExternalQueryInterface,
// ExternalAddRef, ExternalRelease); IMPLEMENT_INTERFACE_PART_UNKNOWN writes
// them. Lookups walk this class's map, then its base classes' maps.
//
// A target whose events others receive lists its connection points in a
// connection map and calls EnableConnections (after EnableAutomation) in its
// constructor; it then answers IConnectionPointContainer:
//
//   DECLARE_CONNECTION_MAP()
//   BEGIN_CONNECTION_PART(CThing, ThingEvents)
//     CONNECTION_IID(DIID_ThingEvents)
//   END_CONNECTION_PART(ThingEvents)
//   BEGIN_CONNECTION_MAP(CThing, CCmdTarget)
//     CONNECTION_PART(CThing, DIID_ThingEvents, ThingEvents)
//   END_CONNECTION_MAP()
//
// and fires with m_xThingEvents.FireEvent(dispid, args, count).
#pragma once

#include <memory>

#include "platform/afx/cmd_target.h"
#include "platform/ole/connection_point.h"

struct AFX_INTERFACEMAP_ENTRY {
  const IID* piid;                    // null ends the map
  IUnknown* (*pfnGetPart)(CCmdTarget*);
};

struct AFX_INTERFACEMAP {
  const AFX_INTERFACEMAP* (*pfnGetBaseMap)();  // null for the root map
  const AFX_INTERFACEMAP_ENTRY* pEntries;
};

#define DECLARE_INTERFACE_MAP()                     \
 public:                                            \
  static const AFX_INTERFACEMAP* GetThisInterfaceMap(); \
  const AFX_INTERFACEMAP* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(theClass, baseClass)                                           \
  const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); } \
  const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap() {                                \
    using TheBaseClass = baseClass;                                                        \
    static const AFX_INTERFACEMAP_ENTRY entries[] = {
#define INTERFACE_PART(theClass, iid, localClass) \
  {&iid, [](CCmdTarget* p) -> IUnknown* { return &static_cast<theClass*>(p)->m_x##localClass; }},
#define END_INTERFACE_MAP()                                                                \
  {nullptr, nullptr}                                                                       \
  }                                                                                        \
  ;                                                                                        \
  static const AFX_INTERFACEMAP interfaceMap = {&TheBaseClass::GetThisInterfaceMap, entries}; \
  return &interfaceMap;                                                                    \
  }

// A nested part: it knows the object it is part of.
#define BEGIN_INTERFACE_PART(localClass, baseClass)                     \
  class X##localClass : public baseClass {                              \
   public:                                                              \
    explicit X##localClass(CCmdTarget* pOuter) : m_pOuterTarget(pOuter) {} \
    CCmdTarget* m_pOuterTarget;                                         \
    HRESULT QueryInterface(REFIID riid, void** ppvObj) override;        \
    ULONG AddRef() override;                                            \
    ULONG Release() override;
#define END_INTERFACE_PART(localClass) \
  }                                    \
  m_x##localClass{this};               \
  friend class X##localClass;

#define METHOD_PROLOGUE(theClass, localClass) \
  theClass* pThis = static_cast<theClass*>(m_pOuterTarget);

#define IMPLEMENT_INTERFACE_PART_UNKNOWN(theClass, localClass)                  \
  HRESULT theClass::X##localClass::QueryInterface(REFIID riid, void** ppvObj) { \
    return m_pOuterTarget->ExternalQueryInterface(&riid, ppvObj);               \
  }                                                                             \
  ULONG theClass::X##localClass::AddRef() { return m_pOuterTarget->ExternalAddRef(); } \
  ULONG theClass::X##localClass::Release() { return m_pOuterTarget->ExternalRelease(); }

// One connection point of a connection map: the sinks of one outgoing
// interface, which the point's object tells of its events.
class CConnectionPoint {
 public:
  explicit CConnectionPoint(CCmdTarget* pOuter) : m_pOuterTarget(pOuter) {}
  virtual ~CConnectionPoint();
  CConnectionPoint(const CConnectionPoint&) = delete;
  CConnectionPoint& operator=(const CConnectionPoint&) = delete;

  // The outgoing interface.
  virtual REFIID GetIID() const = 0;
  // Calls the member on every sink, arguments right to left; the count of
  // sinks told (0 before EnableConnections).
  size_t FireEvent(DISPID dispid, VARIANT* argsRightToLeft, UINT count);
  // The point others advise, made by EnableConnections; null before.
  korvane::ole::ConnectionPoint* GetPoint() const { return m_point.get(); }

 private:
  friend class CCmdTarget;
  void Connect(IUnknown* pOwner);

  CCmdTarget* m_pOuterTarget;
  std::unique_ptr<korvane::ole::ConnectionPoint> m_point;
};

struct AFX_CONNECTIONMAP_ENTRY {
  const IID* piid;  // null ends the map
  CConnectionPoint* (*pfnGetPoint)(CCmdTarget*);
};

struct AFX_CONNECTIONMAP {
  const AFX_CONNECTIONMAP* (*pfnGetBaseMap)();
  const AFX_CONNECTIONMAP_ENTRY* pEntries;
};

#define DECLARE_CONNECTION_MAP()                     \
 public:                                             \
  static const AFX_CONNECTIONMAP* GetThisConnectionMap(); \
  const AFX_CONNECTIONMAP* GetConnectionMap() const override;

#define BEGIN_CONNECTION_MAP(theClass, baseClass)                                             \
  const AFX_CONNECTIONMAP* theClass::GetConnectionMap() const { return GetThisConnectionMap(); } \
  const AFX_CONNECTIONMAP* theClass::GetThisConnectionMap() {                                 \
    using TheBaseClass = baseClass;                                                           \
    static const AFX_CONNECTIONMAP_ENTRY entries[] = {
#define CONNECTION_PART(theClass, iid, localClass) \
  {&iid, [](CCmdTarget* p) -> CConnectionPoint* { return &static_cast<theClass*>(p)->m_x##localClass; }},
#define END_CONNECTION_MAP()                                                                     \
  {nullptr, nullptr}                                                                             \
  }                                                                                              \
  ;                                                                                              \
  static const AFX_CONNECTIONMAP connectionMap = {&TheBaseClass::GetThisConnectionMap, entries}; \
  return &connectionMap;                                                                         \
  }

#define BEGIN_CONNECTION_PART(theClass, localClass)                           \
  class X##localClass : public CConnectionPoint {                             \
   public:                                                                    \
    explicit X##localClass(CCmdTarget* pOuter) : CConnectionPoint(pOuter) {}
#define CONNECTION_IID(iid) \
  REFIID GetIID() const override { return iid; }
#define END_CONNECTION_PART(localClass) \
  }                                     \
  m_x##localClass{this};                \
  friend class X##localClass;
