// CCmdTarget, the class library's receiver of commands and messages, with its
// message map; CCmdUI, through which command handlers tell the user
// interface whether a command is enabled, checked or labelled.
//
// A class declares a map with DECLARE_MESSAGE_MAP() and defines it with
// BEGIN_MESSAGE_MAP(theClass, baseClass) ... END_MESSAGE_MAP(); the entries
// between them (platform/afx/message_map.h) name the handlers. Lookups walk
// the class's map and then its base classes' maps, so a derived class's entry
// wins over its base's.
//
// Commands travel as OnCmdMsg(nID, nCode, pExtra, pHandlerInfo):
// - nCode CN_COMMAND: a menu command, an accelerator or a control
//   notification of WM_COMMAND (the notification code in the low word);
// - nCode CN_UPDATE_COMMAND_UI: pExtra is the CCmdUI to update;
// - nCode MAKELONG(code, WM_NOTIFY): pExtra is an AFX_NOTIFY;
// - a non-null pHandlerInfo asks only whether a handler exists: it is
//   filled in and nothing is called.
#pragma once

#include "platform/afx/object.h"
#include "platform/kernel/win_types.h"
#include "platform/ole/dispatch.h"
#include "platform/user/window_messages.h"

class CCmdTarget;
class CCmdUI;
struct AFX_DISPMAP;
struct AFX_EVENTSINKMAP;
struct AFX_INTERFACEMAP;
struct AFX_CONNECTIONMAP;
struct IConnectionPointContainer;
class CMenu;
class CWnd;

#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<UINT>(-1))

// The class library's idle-time message: windows update the user interface
// of their commands (wParam TRUE: disable items whose commands have no
// handler).
#define WM_IDLEUPDATECMDUI 0x0363

// Handler declarations are marked afx_msg; the mark means nothing.
#define afx_msg

namespace korvane::afx {

// What one message map entry is called with. Window messages fill message,
// wParam and lParam; commands fill nID, nCode and pExtra. The entry leaves
// the message's result in lResult.
struct MessageCall {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  UINT nID = 0;
  UINT nCode = 0;
  void* pExtra = nullptr;
  LRESULT lResult = 0;
};

// Calls the entry's handler on the target; FALSE when the handler declined
// (the _EX forms), TRUE otherwise.
typedef BOOL (*MessageHandler)(CCmdTarget* pTarget, MessageCall& call);

// The mark that an entry's message number is held by a variable.
constexpr UINT kRegisteredMessageEntry = 0xFFFFFFFFu;

}  // namespace korvane::afx

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;                     // the window message, or WM_COMMAND / WM_NOTIFY
  UINT nCode;                        // the notification code of a command entry (its low word)
  UINT nID;                          // the first command or control id of a command entry
  UINT nLastID;                      // the last id of its range
  korvane::afx::MessageHandler pfn;  // null ends the map
  const UINT* pnRegisteredMessage;   // ON_REGISTERED_MESSAGE: the variable with the number
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root map
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg reports when asked only to find a handler.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  const AFX_MSGMAP_ENTRY* pEntry;
};

// The extra argument of a WM_NOTIFY command.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY messageEntries[] = {
#define END_MESSAGE_MAP()                                                                      \
  { 0, 0, 0, 0, nullptr, nullptr }                                                             \
  }                                                                                            \
  ;                                                                                            \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]}; \
  return &messageMap;                                                                          \
  }

// Automation (platform/afx/ole/dispatch_map.h): a target that calls
// EnableAutomation answers IDispatch from its dispatch map. Its reference
// count starts at 1 (the creator's); the last ExternalRelease calls
// OnFinalRelease, which deletes the target. Further interfaces come from
// its interface maps (platform/afx/ole/interface_maps.h), then
// GetInterfaceHook; with EnableConnections, IConnectionPointContainer over
// its connection maps.
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;
  ~CCmdTarget() override;

  // Routes a command to this target's map (see the head of the file). TRUE
  // when a handler took it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  void EnableAutomation();
  // Lets others advise the connection points of the connection maps
  // (platform/afx/ole/interface_maps.h); after EnableAutomation.
  void EnableConnections();
  BOOL IsAutomationEnabled() const { return m_pDispatch != nullptr; }
  // The target's IDispatch (null before EnableAutomation).
  LPDISPATCH GetIDispatch(BOOL bAddRef);
  // The target behind an IDispatch that GetIDispatch gave, or null.
  static CCmdTarget* FromIDispatch(LPDISPATCH lpDispatch);

  DWORD InternalAddRef();
  DWORD InternalRelease();
  DWORD ExternalAddRef() { return InternalAddRef(); }
  DWORD ExternalRelease() { return InternalRelease(); }
  HRESULT ExternalQueryInterface(const void* iid, LPVOID* ppvObj);
  virtual void OnFinalRelease();

  // The id of the dispatch interface its maps make, for its type
  // information; FALSE (no id) here.
  virtual BOOL GetDispatchIID(IID* pIID);
  // The type information of the interface or class of the id, from a type
  // library the target carries (a reference for the caller). E_NOTIMPL here:
  // the dispatch interface's information is then made from the maps.
  virtual HRESULT GetTypeInfoOfGuid(LCID lcid, const GUID& guid, ITypeInfo** ppTypeInfo);
  // Calls the handler of the control's event in the event sink maps, with
  // the event's arguments; TRUE when one was found and ran.
  virtual BOOL OnEvent(UINT idCtrl, DISPID dispid, DISPPARAMS* pDispParams);

 protected:
  // The first entry for the window message in this class's maps, or null.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;

  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // Interfaces besides IUnknown and IDispatch, without a reference; null
  // when the target has none such.
  virtual LPUNKNOWN GetInterfaceHook(const void* iid);

 public:
  static const AFX_DISPMAP* GetThisDispatchMap();
  virtual const AFX_DISPMAP* GetDispatchMap() const;
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap();
  virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;
  static const AFX_INTERFACEMAP* GetThisInterfaceMap();
  virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;
  static const AFX_CONNECTIONMAP* GetThisConnectionMap();
  virtual const AFX_CONNECTIONMAP* GetConnectionMap() const;

 private:
  LONG m_dwRef = 1;
  IDispatch* m_pDispatch = nullptr;  // made by EnableAutomation
  IConnectionPointContainer* m_pConnections = nullptr;  // made by EnableConnections
};

// The state of one command's user interface item, updated by the command's
// ON_UPDATE_COMMAND_UI handler. The base acts on a window (m_pOther): it
// enables it, checks it (when it is a button) and sets its text; derived
// classes act on other items (tool bar buttons, menu items).
class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  CMenu* m_pParentMenu = nullptr;
  CWnd* m_pOther = nullptr;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  UINT m_nIndexMax = 0;

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 unchecked, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);
  // Lets the command go on to the next target after this handler.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Offers the update to the target; with bDisableIfNoHndler, an item
  // whose command has neither an update handler that enabled it nor a
  // command handler is disabled. TRUE when an update handler ran.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
