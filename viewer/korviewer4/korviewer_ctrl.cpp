// The viewer control's life: construction, its window, the timer, its
// persisted properties, drawing for the container, keys and focus, and
// the host operations that raise its events and error reports.
#include "viewer/korviewer4/korviewer_ctrl.h"

#include "datapak/ui_utilities.h"
#include "gpk/canvas/picture.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/color_field.h"
#include "gpk/props/date_time_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/variable.h"
#include "platform/afx/dc.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/prop_exchange.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/files.h"
#include "platform/ole/property_frame.h"
#include "resources/sharedres/viewer.h"
#include "viewer/korviewer4/activex_doc_template.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/korviewer_ids.h"
#include "viewer/korviewer4/nav_view.h"
#include "viewer/korviewer4/viewer_frame.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/views/view_to_clipboard.h"

// Runs a control from construction to final release and carries traffic between its container and
// its view. Creating the window checks for the frame, starts the timer and enters the control in
// the process's list of live controls. From then on the timer does the delayed work: it opens a
// pending world, replays the parameters queued for it, follows the focus and asks for the
// container's moniker. Keys and focus that reach the control window are handed on to the view,
// while events and errors go out through FireEvent, with parameter values converted to VARIANTs on
// the way. The tick flag, the last focus handle and the function libraries are shared by all
// controls of the process.
IMPLEMENT_DYNCREATE(KcKorViewerCtrl, KcActiveXDocControl)

IMPLEMENT_OLECREATE_EX(KcKorViewerCtrl, KORVIEWER_PROGID, 0xFAACE315, 0x0959, 0x11D3, 0x8A, 0x9F, 0x00, 0xC0, 0x4F,
                       0x79, 0xB3, 0xE9)
IMPLEMENT_OLETYPELIB(KcKorViewerCtrl, LIBID_KORVIEWERLib, kKorViewerTypeLibMajor, kKorViewerTypeLibMinor)

BEGIN_PROPPAGEIDS(KcKorViewerCtrl, 1)
  PROPPAGEID(CLSID_KorViewerPropPage)
END_PROPPAGEIDS(KcKorViewerCtrl)

BEGIN_MESSAGE_MAP(KcKorViewerCtrl, KcActiveXDocControl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

// Whether a tick of any control of the process is being handled, and the
// window last seen with the focus.
bool g_bTickInProgress = false;
HWND g_hLastFocus = nullptr;

// The property set's version: 4.0.
constexpr DWORD kPropertySetVersion = MAKELONG(0, 4);

}  // namespace

// The setting is replayed on a later timer tick, when the caller's VARIANT may be gone, so a
// string value is duplicated here and freed by the destructor. VariantInit has to come first
// because VariantCopy clears its destination before writing to it.
KcParamSetting::KcParamSetting(const CString& name, const VARIANT& value) : m_strName(name) {
  VariantInit(&m_value);
  VariantCopy(&m_value, &value);
}

KcParamSetting::~KcParamSetting() { VariantClear(&m_value); }

KcKorViewerCtrl::KcKorViewerCtrl() {
  InitializeIIDs(&DIID__DKorViewer, &DIID__DKorViewerEvents);
  m_pDocTemplate = new KcActiveXDocTemplate(RUNTIME_CLASS(KcKorSceneDoc), RUNTIME_CLASS(KcViewerFrame),
                                            RUNTIME_CLASS(KcNavView));
  // Keeps the module from being unloaded while the control exists; the destructor gives back this
  // one lock.
  AfxOleLockApp();
}

// Settings that were never replayed are deleted here, and the world file written for the control
// goes with it.
KcKorViewerCtrl::~KcKorViewerCtrl() {
  DropParameters();
  RemoveInternalWorldFile();
  AfxOleUnlockApp();
}

DWORD KcKorViewerCtrl::GetControlFlags() { return COleControl::GetControlFlags() | noFlickerActivate; }

// Looks the frame up afresh on each call instead of caching it. FromHandlePermanent finds only
// windows that already have a C++ object, and the cast turns any other kind of child into null, so
// callers must be ready for null before the window exists and during teardown.
KcViewerFrame* KcKorViewerCtrl::GetFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  return dynamic_cast<KcViewerFrame*>(CWnd::FromHandlePermanent(::GetWindow(m_hWnd, GW_CHILD)));
}

KcNavView* KcKorViewerCtrl::GetView() const {
  KcViewerFrame* pFrame = GetFrame();
  return pFrame != nullptr ? pFrame->GetNavView() : nullptr;
}

// Modal states nest, and only the outermost pair reaches the container. With two dialogs open the
// depth goes 0, 1, 2, 1, 0: PreModalDialog is called on the first step and PostModalDialog on the
// last. Each call needs its matching LeaveModalState.
void KcKorViewerCtrl::EnterModalState() {
  if (m_nModalDepth++ == 0) PreModalDialog();
}

void KcKorViewerCtrl::LeaveModalState() {
  // A call at depth 0 is ignored, so the depth cannot become negative.
  if (m_nModalDepth > 0 && --m_nModalDepth == 0) PostModalDialog();
}

// The queue holds owning pointers, so the settings are deleted one by one without being applied.
void KcKorViewerCtrl::DropParameters() {
  while (!m_paramQueue.IsEmpty()) delete m_paramQueue.RemoveHead();
}

void KcKorViewerCtrl::RemoveInternalWorldFile() {
  if (m_strInternalWorldFile.IsEmpty()) return;
  ::DeleteFileA(m_strInternalWorldFile);
  // Forgetting the name makes a second call do nothing, so a file later created under the same
  // name is not deleted.
  m_strInternalWorldFile.Empty();
}

void KcKorViewerCtrl::ReplayParameters() {
  while (!m_paramQueue.IsEmpty()) {
    // The setting leaves the queue before it is applied, so code that reaches the queue from
    // within SetParameter does not meet it again. It is deleted only afterwards because
    // SetParameter is given its members by reference.
    KcParamSetting* pSetting = m_paramQueue.RemoveHead();
    SetParameter(pSetting->m_strName, pSetting->m_value);
    delete pSetting;
  }
}

// ------------------------------------------------------------------ window

int KcKorViewerCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (KcActiveXDocControl::OnCreate(lpCreateStruct) == -1) return -1;
  // Returning -1 makes window creation fail. Without a frame there would be no view to draw or to
  // receive keys.
  if (m_pFrameWnd == nullptr) return -1;
  m_sBorderStyle = 1;
  OnBorderStyleChanged();
  SetTimer(kTimerId, kTimerPeriod, nullptr);
  KcKorViewerApp::GetViewerApp()->LoadFunctionLibraries();
  KsControlInstance instance;
  instance.threadId = ::GetCurrentThreadId();
  instance.control = this;
  instance.controlWindow = m_hWnd;
  // The record is filled in after the base class has created the child windows, since GetView
  // finds the view through them. OnDraw later relies on both the view pointer and its window
  // handle.
  instance.view = GetView();
  instance.viewWindow = instance.view != nullptr ? instance.view->GetSafeHwnd() : nullptr;
  KcControlInstanceList::Add(instance);
  return 0;
}

void KcKorViewerCtrl::OnDestroy() {
  // Set before anything is torn down, so that a tick arriving during destruction returns at once.
  m_bStopped = true;
  // The record holds raw pointers to the control and the view, so it is withdrawn before the base
  // class handles the destruction.
  KcControlInstanceList::Remove(this);
  KillTimer(kTimerId);
  KcKorViewerApp::GetViewerApp()->m_pMainWnd = nullptr;
  if (m_pDocTemplate != nullptr) m_pDocTemplate->ClearDocumentModified();
  KcActiveXDocControl::OnDestroy();
  m_pFrameWnd = nullptr;
  m_bOpenPending = !m_strWorldName.IsEmpty();
}

// Handles the 100 ms tick. Work on the world, the focus and the moniker waits until the window is
// visible; a hidden window keeps its opening pending for a later tick.
void KcKorViewerCtrl::OnTimer(UINT_PTR) {
  // The flag covers every control of the process. If a tick runs a nested message loop, for
  // instance for a message box, further ticks of this and the other controls are dropped, not
  // queued.
  if (g_bTickInProgress || m_bStopped) return;
  g_bTickInProgress = true;
  if (IsWindowVisible()) {
    if (m_bOpenPending) {
      OnWorldNameChanged();
      // Parameters are replayed after the opening has been started, because they were set for that
      // world.
      ReplayParameters();
      m_bOpenPending = false;
    }
    const HWND focus = ::GetFocus();
    // The new handle is stored even when it lies outside this control, so an unchanged focus does
    // not ask for activation again on each tick.
    if (focus != g_hLastFocus) {
      g_hLastFocus = focus;
      if (focus != nullptr && (focus == m_hWnd || ::IsChild(m_hWnd, focus))) OnActivateInPlace(TRUE, nullptr);
    }
    CheckContainerMoniker();
  }
  g_bTickInProgress = false;
  // Stands outside the visibility test and the flag, so the child windows refresh the state of
  // their commands on hidden ticks too.
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

void KcKorViewerCtrl::OnFinalRelease() {
  // Done before the base class call, which may delete this object.
  KcKorViewerApp::GetViewerApp()->ReleaseFunctionLibraries();
  KcActiveXDocControl::OnFinalRelease();
}

// ---------------------------------------------------------------- moniker

void KcKorViewerCtrl::CheckContainerMoniker() {
  // Without a client site the check stays pending, and a later tick tries again.
  if (!m_bMonikerCheckPending || m_pClientSite == nullptr) return;
  // Cleared before the site is called, so there is a single attempt whether or not it succeeds.
  m_bMonikerCheckPending = false;
  IMoniker* pMoniker = nullptr;
  if (FAILED(m_pClientSite->GetMoniker(OLEGETMONIKER_FORCEASSIGN, OLEWHICHMK_CONTAINER, &pMoniker)) ||
      pMoniker == nullptr)
    return;
  IBindCtx* pBindCtx = nullptr;
  if (SUCCEEDED(CreateBindCtx(0, &pBindCtx))) {
    LoadFromMoniker(pMoniker, pBindCtx);
    pBindCtx->Release();
  }
  pMoniker->Release();
}

// Takes the moniker's display name as the world name if its last extension matches, letter case
// aside. A name ending in "plant.KOR" is accepted, whereas "plant.kor?x=1" is not, because
// everything after the last dot is compared.
HRESULT KcKorViewerCtrl::LoadFromMoniker(IMoniker* pMoniker, IBindCtx* pBindCtx) {
  LPOLESTR name = nullptr;
  if (pMoniker == nullptr || FAILED(pMoniker->GetDisplayName(pBindCtx, nullptr, &name)) || name == nullptr)
    return E_FAIL;
  const CString strName = korvane::Utf16ToUtf8(name).c_str();
  // GetDisplayName hands over memory that the caller must free, which can be done once the text
  // has been converted.
  CoTaskMemFree(name);
  const int dot = strName.ReverseFind('.');
  if (dot >= 0 && strName.Mid(dot).CompareNoCase(KORVIEWER_FILE_EXTENSION) == 0) SetWorldName(strName);
  // Judged by the resulting name, so a moniker naming the world already set also gives S_OK.
  return m_strWorldName == strName ? S_OK : E_FAIL;
}

// --------------------------------------------------------------- properties

void KcKorViewerCtrl::DoPropExchange(CPropExchange* pPX) {
  // The version goes first, and a stream is read back in the order it was written, so the order of
  // the exchanges below is part of the stored format.
  ExchangeVersion(pPX, kPropertySetVersion);
  KcActiveXDocControl::DoPropExchange(pPX);
  // The old values are kept so that loading runs a change handler only for a real difference.
  // Loading ShowToolBar as TRUE over the initial TRUE calls nothing; loading FALSE calls
  // OnShowToolBarChanged. Saving never calls a handler.
  const BOOL bShowToolBar = m_bShowToolBar, bShowSceneTabs = m_bShowSceneTabs, bReportErrors = m_bReportErrors;
  const CString strWorldName = m_strWorldName;
  PX_Bool(pPX, "ShowToolBar", m_bShowToolBar, TRUE);
  if (pPX->IsLoading() && bShowToolBar != m_bShowToolBar) OnShowToolBarChanged();
  PX_Bool(pPX, "ShowSceneTabs", m_bShowSceneTabs, TRUE);
  if (pPX->IsLoading() && bShowSceneTabs != m_bShowSceneTabs) OnShowSceneTabsChanged();
  PX_String(pPX, "WorldName", m_strWorldName, CString());
  if (pPX->IsLoading() && strWorldName != m_strWorldName) OnWorldNameChanged();
  PX_Bool(pPX, "ReportErrors", m_bReportErrors, TRUE);
  if (pPX->IsLoading() && bReportErrors != m_bReportErrors) OnReportErrorsChanged();
}

// ------------------------------------------------------------------ drawing

void KcKorViewerCtrl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&) {
  const KsControlInstance* pInstance = KcControlInstanceList::Find(m_hWnd);
  // The recorded handle is tested because the view's window can be gone while the record is still
  // listed; nothing is drawn then.
  if (pInstance == nullptr || pInstance->view == nullptr || !::IsWindow(pInstance->viewWindow)) return;
  KcEnhancedViewToClipBoard copier(pInstance->view, false, nullptr);
  HENHMETAFILE hMetafile = copier.ViewToEnhancedMetafile();
  if (hMetafile == nullptr) return;
  // The picture of the view fills the bounds the container asks for.
  ::PlayEnhMetaFile(pDC->GetSafeHdc(), hMetafile, &rcBounds);
  ::DeleteEnhMetaFile(hMetafile);
}

// ------------------------------------------------------------ keys, focus

BOOL KcKorViewerCtrl::PreTranslateMessage(MSG* pMsg) {
  // Offers the message to each window from its target up to, but not including, the control, so
  // the view and the frame can use their own accelerators before the base class sees it.
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr && hWnd != m_hWnd; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd != this && pWnd->PreTranslateMessage(pMsg)) return TRUE;
  }
  // The range VK_END to VK_DOWN (0x23 to 0x28) covers End, Home and the four arrow keys, but not
  // Page Up and Page Down. These keys are delivered here and reported as handled, so the container
  // cannot take them for its own navigation.
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam >= VK_END && pMsg->wParam <= VK_DOWN) {
    if (::GetFocus() == m_hWnd) {
      SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
    } else {
      ::TranslateMessage(pMsg);
      ::DispatchMessageA(pMsg);
    }
    return TRUE;
  }
  return KcActiveXDocControl::PreTranslateMessage(pMsg);
}

void KcKorViewerCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (KcNavView* pView = GetView()) {
    pView->SetFocus();
    // Rebuilds the message's lParam from its parts: the repeat count in the low word, the flags in
    // the high word.
    pView->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    return;
  }
  KcActiveXDocControl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void KcKorViewerCtrl::OnSetFocus(CWnd* pOldWnd) {
  KcActiveXDocControl::OnSetFocus(pOldWnd);
  if (KcNavView* pView = GetView()) pView->SetFocus();
}

HRESULT KcKorViewerCtrl::OnActivateInPlace(BOOL bUIActivate, LPMSG pMsg) {
  // Already fully active: a repeated request, such as one from the timer's focus check, has
  // nothing to do.
  if (m_bInPlaceActive && m_bUIActive) return S_OK;
  if (m_bInPlaceActive && m_hWnd != nullptr && m_hWndContainer != nullptr && ::GetParent(m_hWnd) == m_hWndContainer) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // Applies the remembered position again before the base class completes the activation.
    OnSetObjectRects(&m_rcPos, &m_rcPos);
  }
  return KcActiveXDocControl::OnActivateInPlace(bUIActivate, pMsg);
}

BOOL KcKorViewerCtrl::OnSetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) {
  if (m_hWnd == nullptr) {
    // Before the windows exist the position is only remembered.
    m_rcPos = *lprcPosRect;
    return TRUE;
  }
  return KcActiveXDocControl::OnSetObjectRects(lprcPosRect, lprcClipRect);
}

// -------------------------------------------------------- host operations

void KcKorViewerCtrl::FireViewpointChange(double x, double y, double zoom) {
  FireEvent(eventidViewpointChange, reinterpret_cast<const BYTE*>(VTS_R8 VTS_R8 VTS_R8), x, y, zoom);
}

BOOL KcKorViewerCtrl::FireBeginNavigate(LPCTSTR lpszScene, double x, double y, double zoom) {
  // Starts as FALSE, so navigation proceeds when no handler of the event changes it. The result is
  // the inverse: TRUE means go on.
  BOOL bCancel = FALSE;
  FireEvent(eventidBeginNavigate, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_PBOOL), lpszScene, x,
            y, zoom, &bCancel);
  return bCancel ? FALSE : TRUE;
}

void KcKorViewerCtrl::FireNavigateComplete(LPCTSTR lpszScene, double x, double y, double zoom) {
  FireEvent(eventidNavigateComplete, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), lpszScene, x, y,
            zoom);
}

void KcKorViewerCtrl::FireParameterChange(KcVariable* variable) {
  if (variable == nullptr) return;
  // A variable that has not been given a value reports its default; if there is no field at all,
  // no event is raised.
  const KcField* pField = variable->IsInitialized() ? variable->GetValue() : variable->GetDefaultValue();
  if (pField == nullptr) return;
  VARIANT value;
  VariantInit(&value);
  if (FieldToVariant(pField, value))
    FireEvent(eventidParameterChange, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_VARIANT),
              variable->GetName().GetString(), &value);
  // Frees the string that FieldToVariant may have allocated; a VARIANT left empty by a failed
  // conversion is harmless here.
  VariantClear(&value);
}

void KcKorViewerCtrl::ReportControlError(int nCode, LPCTSTR lpszText) {
  // Showing the box or running the container's handler can lead to another error. Such nested
  // reports are dropped until the first has finished, which prevents a chain of boxes or events.
  if (!m_bErrorReportGate) return;
  m_bErrorReportGate = false;
  // An error takes one of two routes: a message box, which leaves out the code, or the event,
  // which carries the code cut to 16 bits. A code of 70000 would arrive as 4464.
  if (m_bReportErrors)
    ControlMessageBox(nullptr, lpszText, MB_ICONWARNING);
  else
    FireEvent(eventidExecError, reinterpret_cast<const BYTE*>(VTS_I2 VTS_BSTR), static_cast<int>(static_cast<short>(nCode)),
              lpszText);
  m_bErrorReportGate = true;
}

void KcKorViewerCtrl::FireStatusEvent(int nKind, LPCTSTR lpszText) {
  static constexpr DISPID kEvents[] = {eventidIssueQuery, eventidQueryCanceled, eventidQueryProcessed,
                                       eventidControlStatusChange};
  // The kind is used directly as an index into the four events, so anything outside 0 to 3 is
  // ignored.
  if (nKind < 0 || nKind > 3) return;
  FireEvent(kEvents[nKind], reinterpret_cast<const BYTE*>(VTS_BSTR), lpszText);
}

void KcKorViewerCtrl::FireQueryRowsReturned(long nCount, LPCTSTR lpszText) {
  FireEvent(eventidQueryRowsReturned, reinterpret_cast<const BYTE*>(VTS_I4 VTS_BSTR), static_cast<LONG>(nCount),
            lpszText);
}

void KcKorViewerCtrl::FireDataItemsDisplayed(long nCount, LPCTSTR lpszText) {
  FireEvent(eventidDataItemsDisplayed, reinterpret_cast<const BYTE*>(VTS_I4 VTS_BSTR), static_cast<LONG>(nCount),
            lpszText);
}

// ---------------------------------------------------------- conversions

bool KcKorViewerCtrl::VariantToFieldVariant(const VARIANT& value, KcFieldVariant& field) {
  const VARTYPE vt = value.vt;
  const bool byRef = (vt & VT_BYREF) != 0;
  // One test serves all the by-reference cases, since their pointers share the same union member.
  if (byRef && value.byref == nullptr) return false;
  // Only the by-reference bit is masked off, so VT_BYREF | VT_R4 (0x4004) is handled as VT_R4. The
  // array bit stays, which sends arrays to the default case, where the field is left untouched.
  switch (vt & ~VT_BYREF) {
    case VT_I2: field.SetInt(byRef ? *value.piVal : value.iVal); return true;
    case VT_I4: field.SetInt(byRef ? *value.plVal : value.lVal); return true;
    case VT_UI1: field.SetInt(byRef ? *value.pbVal : value.bVal); return true;
    case VT_R4: field.SetFloat(byRef ? *value.pfltVal : value.fltVal); return true;
    case VT_R8: field.SetFloat(byRef ? *value.pdblVal : value.dblVal); return true;
    case VT_DATE: field.SetDateTime(COleDateTime(byRef ? *value.pdate : value.date)); return true;
    case VT_BOOL: field.SetBoolean((byRef ? *value.pboolVal : value.boolVal) != VARIANT_FALSE); return true;
    case VT_BSTR: {
      const BSTR text = byRef ? *value.pbstrVal : value.bstrVal;
      // A null BSTR is refused, while an allocated one of length zero is accepted as an empty
      // text.
      if (text == nullptr) return false;
      field.SetString(CString(korvane::ole::Utf8FromBstr(text).c_str()));
      return true;
    }
    case VT_VARIANT:
      // A VARIANT inside a VARIANT exists only by reference; the recursion unwraps it until a
      // plain value or an unsupported type is found.
      return byRef && value.pvarVal != nullptr && VariantToFieldVariant(*value.pvarVal, field);
    default:
      return false;
  }
}

bool KcKorViewerCtrl::FieldToVariant(const KcField* field, VARIANT& value) {
  // The caller must pass an initialised VARIANT, because its old content is released here. On
  // failure it is left empty.
  VariantClear(&value);
  if (const auto* flag = dynamic_cast<const KcSFBool*>(field)) {
    value.vt = VT_BOOL;
    value.boolVal = flag->GetValue() ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (const auto* colour = dynamic_cast<const KcSFColor*>(field)) {
    // Colours travel as plain integers, so VariantToFieldVariant would turn the result into an
    // integer and not a colour.
    value.vt = VT_I4;
    value.lVal = static_cast<LONG>(colour->GetValue());
  } else if (const auto* number = dynamic_cast<const KcSFFloat*>(field)) {
    value.vt = VT_R8;
    value.dblVal = number->GetValue();
  } else if (const auto* integer = dynamic_cast<const KcSFInt*>(field)) {
    value.vt = VT_I4;
    value.lVal = integer->GetValue();
  } else if (const auto* date = dynamic_cast<const KcSFDateTime*>(field)) {
    value.vt = VT_DATE;
    value.date = date->GetValue().m_dt;
  } else {
    CString text;
    // A null field fails every cast above and ends up here. Any other field type is passed as its
    // text, in a BSTR that the receiver of the VARIANT must free.
    if (field == nullptr || !field->GetValue(text)) return false;
    value.vt = VT_BSTR;
    value.bstrVal = korvane::ole::BstrFromUtf8(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
  }
  return true;
}

// ------------------------------------------------------- properties verb

BOOL KcKorViewerCtrl::OnProperties(LPMSG, HWND hWndParent, LPCRECT) {
  // The control's one property page, in the platform's property frame,
  // bracketed as a modal dialog of the control.
  IUnknown* pUnknown = GetIDispatch(FALSE);
  CLSID page = CLSID_KorViewerPropPage;
  const std::u16string caption = korvane::Utf8ToUtf16(LoadViewerString(IDS_KORVIEWER).GetString());
  EnterModalState();
  const HRESULT hr = OleCreatePropertyFrame(hWndParent, 0, 0, caption.c_str(), 1,
                                            &pUnknown, 1, &page, 0, 0, nullptr);
  LeaveModalState();
  return SUCCEEDED(hr) ? TRUE : FALSE;
}
