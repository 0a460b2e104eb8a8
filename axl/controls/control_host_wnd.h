// The host window of a control object: a child of the canvas window that
// holds one real control, a window of the system or a component made from a
// dialog template. Each kind of control has its own host class, which makes
// its control and turns the control's notifications and events into scene
// events.
//
// The host is the control object's canvas control: the view creates and
// removes it through KcCanvasCtrl. Events travel as the posted message 0x2400
// with a record the host keeps until the message arrives, so they reach the
// owning execution object after the control's own message is done; records
// still waiting when the window goes are freed then, and a message whose
// record the host does not know is dropped. Tab and Shift+Tab move the focus
// between the host windows of a canvas, Escape gives it back to the canvas
// window. The canvas sees every message of the host first. For printing the
// host paints its control into a printer or metafile context: a window of the
// system through WM_PRINT with the device-context object and PRF_OWNED, a
// component through its view.
#pragma once

#include <vector>

#include "axl/controls/control_hook.h"
#include "datapak/ptr_list.h"
#include "gpk/canvas/canvas_ctrl.h"
#include "gpk/props/event_type.h"
#include "platform/afx/message_map.h"
#include "platform/afx/wnd.h"

class CDC;
class KcControlObj;
class KcEventData;
class KcExecutionObj;
class KcGlyph;
class KcOleControlSite;
class KcWPoint;

class KcControlHostWnd : public CWnd, public KcCanvasCtrl {
 public:
  // The private message that carries an event record.
  static constexpr UINT kControlEventMessage = 0x2400;

  // The template's components are made when the window is (0: none).
  KcControlHostWnd(KcControlObj* site, UINT dialogResourceId);
  KcControlHostWnd(const KcControlHostWnd&) = delete;
  KcControlHostWnd& operator=(const KcControlHostWnd&) = delete;
  ~KcControlHostWnd() override;

  // ----------------------------------------------------- canvas control
  ULONG AddRef() override;
  ULONG Release() override;
  void GetWindowCanvasRect(KcWBox* box) const override;
  bool CreateCanvasControl() override;
  // Destroys the window while it lives.
  void RemoveCanvasControl() override;
  void CreationDenied() override;

  // ------------------------------------------------------------ the kinds
  // The window of the real control.
  virtual CWnd* GetControlWnd() const = 0;
  // Runs once the window is made; the kinds make or load their content.
  virtual void OnInitialUpdate() {}
  // Visible, with a control window that takes input.
  virtual bool IsTabStop() const;
  // A component of the host is about to be activated.
  virtual void OnPreActivateOleObject(KcOleControlSite*) {}
  // Posts the event to the event owner; without one the data is deleted.
  virtual void GenerateEvent(KeEventType type, LONG dispId, KcEventData* data);
  // Draws the control window into the context for printing.
  virtual void PaintChildWindows(HWND window, CDC* dc, CPoint point);
  virtual KcControlObj* GetSiteObj() const { return m_site; }
  // The site's OnPropertyChange.
  virtual void OnChildPropertyChange(LONG dispId);
  // The control hook hands the window's input to the canvas; false for a
  // window without a handle.
  virtual bool InstallHook(CWnd* window);
  virtual void UninstallHook();
  // The template's components could not be made: 12029.
  virtual void OnFailToLoadControls();

  // ------------------------------------------------------------ accessors
  KcControlHook* GetControlHook() { return &m_hook; }
  KcExecutionObj* GetEventOwner() const { return m_eventOwner; }
  // The execution object that hears the events; not counted.
  void SetEventOwner(KcExecutionObj* owner) { m_eventOwner = owner; }
  UINT GetDlgResID() const { return m_dialogResourceId; }
  int GetLastMouseButton() const { return m_lastMouseButton; }
  // The window is live.
  bool IsLive() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
  // Event records posted and not yet handled.
  size_t GetPendingEventCount() const { return m_pendingEvents.size(); }

  // ---------------------------------------------------------------- events
  // The point (host client coordinates) in inches on the owner's canvas;
  // false without an owner with a canvas.
  bool GetMousePointInches(LONG x, LONG y, KcWPoint& point) const;
  void GenerateCustomMouseEvent(LONG dispId, short button, short shift, LONG x, LONG y);
  void GenerateStockMouseEvent(KeEventType type, short button, short shift, LONG x, LONG y);
  // With a dispatch id, as the custom event of that id; else the stock event.
  void GenerateMouseDownEvent(short button, short shift, LONG x, LONG y, LONG dispId);
  void GenerateMouseMoveEvent(short button, short shift, LONG x, LONG y, LONG dispId);
  void GenerateMouseUpEvent(short button, short shift, LONG x, LONG y, LONG dispId);
  void GenerateClickEvent(LONG dispId, short button);
  void GenerateDblClickEvent(LONG dispId);

  // ------------------------------------------------------------ navigation
  // Tab, Shift+Tab and Escape; true for those keys.
  bool FilterNavigationMessage(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The parent's host windows that are tab stops, in the order they were
  // made (from the top of the Z order down).
  static void GetTabStopWindowList(CWnd* parent, TPtrList<KcControlHostWnd>* list);

  // Input handed from one window to another: keys with (flags << 16 |
  // repeat count), mouse messages with the point mapped from the source's
  // client coordinates to the target's.
  static void PassKeyDownToWnd(CWnd* from, CWnd* to, UINT key, UINT repeat, UINT flags);
  static void PassKeyUpToWnd(CWnd* from, CWnd* to, UINT key, UINT repeat, UINT flags);
  static void PassLButtonDownToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point);
  static void PassLButtonUpToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point);
  static void PassLButtonDblClkToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point);
  static void PassMButtonDownToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point);
  static void PassMButtonUpToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point);
  static void PassMButtonDblClkToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point);
  static void PassRButtonDownToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point);
  static void PassRButtonUpToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point);
  static void PassRButtonDblClkToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point);
  static void PassMouseMoveToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point);

 protected:
  // One event on its way to the owner.
  struct KsControlEvent {
    TRefPtrList<KcGlyph>* path = nullptr;
    KeEventType type = CustomEvent;
    LONG dispId = 0;
    KcEventData* data = nullptr;
  };

  // Makes the components of the dialog template as children; false when
  // the template, the manager or a component cannot be had.
  bool InitHostWnd(UINT resourceId);
  bool LoadControls(LPCTSTR resourceName, const void* dialogTemplate, size_t size);
  // 12030 with the path, and " - " and the description when there is one,
  // through the site's error report.
  void ReportFailedContentLoad(const CString& path, const CString* description);
  void PostControlEvent(KeEventType type, LONG dispId, KcEventData* data);
  // Frees the records of events posted and not yet handled.
  void FreePendingEvents();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnControlEvent(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  static void PassMouse(CWnd* from, CWnd* to, UINT message, UINT flags, CPoint point);

  UINT m_dialogResourceId;
  KcControlObj* m_site;
  KcControlHook m_hook;
  KcExecutionObj* m_eventOwner = nullptr;
  int m_lastMouseButton = 0;
  std::vector<KsControlEvent*> m_pendingEvents;
};

// The device-context object a WM_PRINT message carries: the host's CDC
// object itself with PRF_OWNED, else the class library's object of the
// handle.
CDC* PrintDCFromMessage(WPARAM wParam, LPARAM lParam);
