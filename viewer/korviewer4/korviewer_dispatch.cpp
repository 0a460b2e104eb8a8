// The viewer control's dispatch interface _DKorViewer: its hidden
// properties, methods and stock members, and the opening of a world when
// its name changes.
#include <fcntl.h>
#include <unistd.h>

#include "axl/world/axl_context.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewer_state.h"
#include "datapak/kor_data.h"
#include "datapak/layout_data.h"
#include "datapak/temp_file.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/variable.h"
#include "platform/afx/dialog.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/kernel/files.h"
#include "resources/sharedres/viewer.h"
#include "viewer/korviewer4/activex_doc_template.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/korviewer_ctrl.h"
#include "viewer/korviewer4/korviewer_ids.h"
#include "viewer/korviewer4/nav_view.h"
#include "viewer/korviewer4/viewer_frame.h"
#include "viewer/korviewer4/web_request_mgr.h"

// Binds the names and ids that automation callers use to the control's member functions. The
// argument list in an entry must agree with the C++ signature, because the framework builds the
// call from it at run time. Tool bar, scene tabs, error reporting and world name each have a
// property, which acts on every assignment, and a Set method, which first compares with the
// current value. NavigationMode uses one pair of functions for both forms. Operations on the scene
// start from GetView, which may give null, and then return a neutral result, do nothing or throw.
BEGIN_DISPATCH_MAP(KcKorViewerCtrl, KcActiveXDocControl)
  DISP_PROPERTY_EX_ID(KcKorViewerCtrl, "ShowToolBar", dispidShowToolBar, GetShowToolBarProperty,
                      SetShowToolBarProperty, VT_BOOL)
  DISP_PROPERTY_EX_ID(KcKorViewerCtrl, "ShowSceneTabs", dispidShowSceneTabs, GetShowSceneTabsProperty,
                      SetShowSceneTabsProperty, VT_BOOL)
  DISP_PROPERTY_EX_ID(KcKorViewerCtrl, "WorldName", dispidWorldName, GetWorldNameProperty, SetWorldNameProperty,
                      VT_BSTR)
  DISP_PROPERTY_EX_ID(KcKorViewerCtrl, "ReportErrors", dispidReportErrors, GetReportErrorsProperty,
                      SetReportErrorsProperty, VT_BOOL)
  DISP_PROPERTY_EX_ID(KcKorViewerCtrl, "NavigationMode", dispidNavigationMode, GetNavigationMode, SetNavigationMode,
                      VT_I2)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "SetParameter", dispidSetParameter, SetParameter, VT_BOOL, VTS_BSTR VTS_VARIANT)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GetParameter", dispidGetParameter, GetParameter, VT_BOOL, VTS_BSTR VTS_PVARIANT)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "Stop", dispidStop, Stop, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "Busy", dispidBusy, Busy, VT_BOOL, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "Navigate", dispidNavigate, Navigate, VT_BOOL,
                   VTS_BSTR VTS_R8 VTS_R8 VTS_R8)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "RuntimeSettingsBox", dispidRuntimeSettingsBox, RuntimeSettingsBox, VT_EMPTY,
                   VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "ViewpointsBox", dispidViewpointsBox, ViewpointsBox, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GetViewpoint", dispidGetViewpoint, GetViewpoint, VT_BOOL,
                   VTS_PBSTR VTS_PR8 VTS_PR8 VTS_PR8)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "AttachScrollBars", dispidAttachScrollBars, AttachScrollBars, VT_BOOL,
                   VTS_I4 VTS_I4)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "DetachScrollBars", dispidDetachScrollBars, DetachScrollBars, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "ScrollScene", dispidScrollScene, ScrollScene, VT_BOOL,
                   VTS_I2 VTS_I2 VTS_I4 VTS_BOOL)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "RestoreZoom", dispidRestoreZoom, RestoreZoom, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "CanEnterWormhole", dispidCanEnterWormhole, CanEnterWormhole, VT_BOOL, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "CanGoBack", dispidCanGoBack, CanGoBack, VT_BOOL, VTS_PI2)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "CanGoForward", dispidCanGoForward, CanGoForward, VT_BOOL, VTS_PI2)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GoBack", dispidGoBack, GoBack, VT_BOOL, VTS_I2)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GoForward", dispidGoForward, GoForward, VT_BOOL, VTS_I2)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GetReportErrors", dispidGetReportErrors, GetReportErrors, VT_BOOL, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "SetReportErrors", dispidSetReportErrors, SetReportErrors, VT_EMPTY, VTS_BOOL)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GetShowToolBar", dispidGetShowToolBar, GetShowToolBar, VT_BOOL, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "SetShowToolBar", dispidSetShowToolBar, SetShowToolBar, VT_EMPTY, VTS_BOOL)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GetShowSceneTabs", dispidGetShowSceneTabs, GetShowSceneTabs, VT_BOOL, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "SetShowSceneTabs", dispidSetShowSceneTabs, SetShowSceneTabs, VT_EMPTY, VTS_BOOL)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GetWorldName", dispidGetWorldName, GetWorldName, VT_BSTR, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "SetWorldName", dispidSetWorldName, SetWorldName, VT_EMPTY, VTS_BSTR)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GetNavigationMode", dispidGetNavigationMode, GetNavigationMode, VT_I2, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "SetNavigationMode", dispidSetNavigationMode, SetNavigationMode, VT_EMPTY, VTS_I2)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GetBorderStyle", dispidGetBorderStyle, GetBorderStyleMethod, VT_I2, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "SetBorderStyle", dispidSetBorderStyle, SetBorderStyleMethod, VT_I2, VTS_I2)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "ActiveSelection", dispidActiveSelection, ActiveSelection, VT_BOOL, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "CopyScene", dispidCopyScene, CopyScene, VT_BOOL, VTS_I4)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "PrintScene", dispidPrintScene, PrintScene, VT_BOOL, VTS_I4)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "PrintPreview", dispidPrintPreview, PrintPreview, VT_BOOL, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "GetWormholeStackEntry", dispidGetWormholeStackEntry, GetWormholeStackEntry,
                   VT_BOOL, VTS_I2 VTS_PBSTR)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "DisplayWorld", dispidDisplayWorld, DisplayWorld, VT_BOOL, VTS_PI4)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "AttachDataProvider", dispidAttachDataProvider, AttachDataProvider, VT_BOOL,
                   VTS_VARIANT VTS_I4 VTS_BSTR)
  DISP_STOCKPROP_BORDERSTYLE()
  DISP_FUNCTION_ID(KcKorViewerCtrl, "Refresh", DISPID_REFRESH, RefreshScene, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(KcKorViewerCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

namespace {

// White space at both ends goes; then a pair of double or of single quotes
// around the rest (more than one character) and the white space inside.
void TrimWorldName(CString& name) {
  // The outer white space has to go first, or the quotes would not stand at the ends. The name [ "
  // a.kor " ] becomes [" a.kor "], then [ a.kor ] without its quotes, and the second Trim leaves
  // [a.kor].
  name.Trim();
  const int length = name.GetLength();
  // The length test keeps a lone quote from counting as both ends of a pair. Two quotes with
  // nothing between give Mid(1, 0), an empty name, which OnWorldNameChanged takes as no world.
  // Mixed quotes stay, and one pair at most is removed.
  if (length > 1 && ((name[0] == '"' && name[length - 1] == '"') || (name[0] == '\'' && name[length - 1] == '\''))) {
    name = name.Mid(1, length - 2);
    name.Trim();
  }
}

}  // namespace

// ------------------------------------------------------------ the opening

void KcKorViewerCtrl::OnWorldNameChanged() {
  // Callers store the raw name in m_strWorldName before they call, so names from the property,
  // from SetWorldName and from DisplayWorld are all cleaned here.
  TrimWorldName(m_strWorldName);
  // An empty name cancels a waiting opening but leaves the current document as it is, and returns
  // before the control is marked as modified.
  if (m_strWorldName.IsEmpty()) {
    m_bOpenPending = false;
    return;
  }
  // A world is opened at once only when the control has a visible window. Otherwise the name is
  // kept and the opening waits.
  if (m_hWnd != nullptr && IsWindowVisible()) {
    UpdateWindow();
    // This has to come before the opening and before DisplayWorld records its new file, so that
    // what is removed is the file of an earlier DisplayWorld call.
    RemoveInternalWorldFile();
    // SetWorldName puts this marker in front of the name when bidirectional text is enabled. It is
    // not part of the path and must be off before the name reaches OpenDocumentFile. Index 0
    // exists because the empty name has already returned.
    const TCHAR marker = KcUtils::GetLeftToRightMarker();
    if (KcUtils::IsAppBiDiEnabled() && marker != 0 && m_strWorldName[0] == marker)
      m_strWorldName = m_strWorldName.Mid(1);
    // Cleared before the document opens, so that a SetParameter call arriving from here on goes to
    // the document and not to the queue.
    m_bOpenPending = false;
    // A reference to the application's own pointer, so the assignments below change what the
    // framework sees as the main window. The control's frame takes that place during the opening,
    // and the previous window is put back at the end.
    CWnd*& mainWnd = KcKorViewerApp::GetViewerApp()->m_pMainWnd;
    CWnd* pPreviousMain = mainWnd;
    mainWnd = m_pFrameWnd;
    KcNavView* pView = GetView();
    // A copy of the name, needed because m_strWorldName is emptied on failure while the error text
    // still has to show what was asked for.
    const CString strName = m_strWorldName;
    // The result is null when nothing was opened and also when the document is of another class;
    // both are handled as a failed load.
    m_pDocument = dynamic_cast<KcKorSceneDoc*>(m_pDocTemplate->OpenDocumentFile(strName, TRUE));
    if (m_pDocument == nullptr) {
      // After a failure WorldName reads as empty, and with m_pDocument null SetParameter reports
      // that no world is loaded.
      m_strWorldName.Empty();
      // The document is empty now: so are the view's tabs and canvas.
      if (pView != nullptr) pView->SendMessage(WM_INITIALUPDATE);
      // The download failure text, when there is one, selects the longer message that includes the
      // cause.
      const CString& reason = m_pDocTemplate->GetDownloadFailure();
      ReportControlError(11, reason.IsEmpty() ? FormatViewerString(IDS_WORLD_FAILED_TO_LOAD, strName)
                                              : FormatViewerString2(IDS_WORLD_FAILED_TO_LOAD_BECAUSE, strName, reason));
    }
    // Runs after success and failure alike: history entries and completed requests belong to the
    // world that was shown before.
    if (pView != nullptr) {
      pView->ClearHistory();
      pView->GetWebRequestMgr()->ClearCompletedRequests();
    }
    mainWnd = pPreviousMain;
  } else {
    // From here SetParameter queues its settings instead of applying them, until an opening or an
    // empty name clears the flag.
    m_bOpenPending = true;
    DropParameters();
  }
  SetModifiedFlag();
}

// Without a frame only the stored value changes. The control is marked as modified either way.
void KcKorViewerCtrl::OnShowToolBarChanged() {
  if (KcViewerFrame* pFrame = GetFrame()) pFrame->ShowToolBar(m_bShowToolBar != FALSE);
  SetModifiedFlag();
}

void KcKorViewerCtrl::OnShowSceneTabsChanged() {
  if (KcViewerFrame* pFrame = GetFrame()) pFrame->ShowSceneTabs(m_bShowSceneTabs != FALSE);
  SetModifiedFlag();
}

void KcKorViewerCtrl::OnReportErrorsChanged() { SetModifiedFlag(); }

// -------------------------------------------------------- hidden properties

BOOL KcKorViewerCtrl::GetShowToolBarProperty() { return m_bShowToolBar; }
// The property form stores and notifies without comparing, so assigning the current value still
// reaches the frame and marks the control as modified. SetShowToolBar filters such calls out.
void KcKorViewerCtrl::SetShowToolBarProperty(BOOL bValue) {
  m_bShowToolBar = bValue;
  OnShowToolBarChanged();
}
BOOL KcKorViewerCtrl::GetShowSceneTabsProperty() { return m_bShowSceneTabs; }
void KcKorViewerCtrl::SetShowSceneTabsProperty(BOOL bValue) {
  m_bShowSceneTabs = bValue;
  OnShowSceneTabsChanged();
}
CString KcKorViewerCtrl::GetWorldNameProperty() { return m_strWorldName; }
// Assigning the same name again through the property opens the world again, whereas SetWorldName
// returns early for an equal name.
void KcKorViewerCtrl::SetWorldNameProperty(LPCTSTR lpszValue) {
  m_strWorldName = lpszValue;
  OnWorldNameChanged();
}
BOOL KcKorViewerCtrl::GetReportErrorsProperty() { return m_bReportErrors; }
void KcKorViewerCtrl::SetReportErrorsProperty(BOOL bValue) {
  m_bReportErrors = bValue;
  OnReportErrorsChanged();
}

BOOL KcKorViewerCtrl::GetReportErrors() { return m_bReportErrors; }
// Goes through the property setter, so a real change has the same effects as an assignment to the
// property, and an equal value has none.
void KcKorViewerCtrl::SetReportErrors(BOOL bReportErrors) {
  if (bReportErrors != m_bReportErrors) SetReportErrorsProperty(bReportErrors);
}
BOOL KcKorViewerCtrl::GetShowToolBar() { return m_bShowToolBar; }
void KcKorViewerCtrl::SetShowToolBar(BOOL bShowToolBar) {
  if (bShowToolBar != m_bShowToolBar) SetShowToolBarProperty(bShowToolBar);
}
BOOL KcKorViewerCtrl::GetShowSceneTabs() { return m_bShowSceneTabs; }
void KcKorViewerCtrl::SetShowSceneTabs(BOOL bShowSceneTabs) {
  if (bShowSceneTabs != m_bShowSceneTabs) SetShowSceneTabsProperty(bShowSceneTabs);
}
CString KcKorViewerCtrl::GetWorldName() { return m_strWorldName; }

void KcKorViewerCtrl::SetWorldName(LPCTSTR worldName) {
  // A null name counts as an empty string.
  CString name = worldName != nullptr ? worldName : "";
  const TCHAR marker = KcUtils::GetLeftToRightMarker();
  // The marker is added before the comparison, so the comparison is made on the marked form.
  // OnWorldNameChanged takes the marker off when it opens the world.
  if (KcUtils::IsAppBiDiEnabled() && marker != 0) name = CString(marker) + name;
  if (name == m_strWorldName) return;
  m_strWorldName = name;
  OnWorldNameChanged();
}

short KcKorViewerCtrl::GetBorderStyleMethod() { return GetBorderStyle(); }

// Returns the style read back after setting it, so the caller learns what the control now holds
// and not merely what was passed.
short KcKorViewerCtrl::SetBorderStyleMethod(short showBorder) {
  SetBorderStyle(showBorder);
  return GetBorderStyle();
}

// -------------------------------------------------------------- parameters

BOOL KcKorViewerCtrl::SetParameter(LPCTSTR paramName, const VARIANT& value) {
  // While an opening waits there is no document for the new name, so the setting is queued. TRUE
  // then means accepted for later: neither the name nor the value has been checked yet.
  if (m_bOpenPending) {
    m_paramQueue.AddTail(new KcParamSetting(paramName, value));
    return TRUE;
  }
  if (m_pDocument != nullptr) {
    KcFieldVariant field;
    KcNavView* pView = GetView();
    // A value that cannot be converted, or a missing view or canvas, gives FALSE without firing an
    // error. The error below is for the case of no document.
    if (!VariantToFieldVariant(value, field) || pView == nullptr || pView->GetCanvas() == nullptr) return FALSE;
    try {
      // The context serves this one assignment and is deleted before the result is returned.
      KcAxlContext* pContext = pView->CreateAxlContext(pView->GetCanvas());
      if (pContext == nullptr) return FALSE;
      const bool ok = pContext->SetIdentifierValue(paramName, &field);
      delete pContext;
      return ok ? TRUE : FALSE;
    } catch (CMemoryException* e) {
      // The exception is freed first because ThrowError leaves by throwing its own, which carries
      // the out-of-memory code to the automation caller.
      e->Delete();
      ThrowError(E_OUTOFMEMORY);
    }
  }
  // Reached when no opening is pending and no document is loaded. With error reporting off, FALSE
  // is the only sign.
  if (m_bReportErrors) FireError(CTL_E_ILLEGALFUNCTIONCALL, LoadViewerString(IDS_NO_WORLD_LOADED));
  return FALSE;
}

BOOL KcKorViewerCtrl::GetParameter(LPCTSTR paramName, VARIANT* pvalue) {
  KcNavView* pView = GetView();
  // Only the view's state is read, so a setting that SetParameter has merely queued does not show
  // here.
  if (m_pDocument == nullptr || pView == nullptr || pView->GetViewerState() == nullptr || pvalue == nullptr)
    return FALSE;
  KcVariable* pVariable = pView->GetViewerState()->GetVariable(paramName);
  if (pVariable == nullptr) return FALSE;
  // A variable without a value yet answers with its default. FALSE follows if that is missing too.
  const KcField* pField = pVariable->IsInitialized() ? pVariable->GetValue() : pVariable->GetDefaultValue();
  if (pField == nullptr) return FALSE;
  // VariantInit does not release earlier contents, so the caller must pass a variant that owns
  // nothing. On the failures above it is left untouched.
  VariantInit(pvalue);
  return FieldToVariant(pField, *pvalue) ? TRUE : FALSE;
}

// ------------------------------------------------------- view operations

void KcKorViewerCtrl::Stop() {
  // The flag is set even when there is no view whose requests could be cancelled.
  m_bStopped = true;
  if (KcNavView* pView = GetView()) pView->CancelAllRequests();
}

BOOL KcKorViewerCtrl::Busy() {
  KcNavView* pView = GetView();
  return pView != nullptr && pView->IsBusy() ? TRUE : FALSE;
}

BOOL KcKorViewerCtrl::Navigate(LPCTSTR sceneName, double xinches, double yinches, double zoomFactor) {
  KcNavView* pView = GetView();
  return pView != nullptr && pView->Navigate(sceneName, xinches, yinches, zoomFactor) ? TRUE : FALSE;
}

void KcKorViewerCtrl::RuntimeSettingsBox() {
  KcNavView* pView = GetView();
  // ThrowError throws, so the null view is not used below. The message is sent and not posted: the
  // command has been handled when the method returns.
  if (pView == nullptr || pView->GetSceneObj() == nullptr || pView->GetViewerState() == nullptr)
    ThrowError(E_UNEXPECTED);
  pView->SendMessage(WM_COMMAND, ID_VIEWER_SETTINGS);
}

void KcKorViewerCtrl::ViewpointsBox() {
  KcNavView* pView = GetView();
  // Needs a scene but, unlike RuntimeSettingsBox, no viewer state.
  if (pView == nullptr || pView->GetSceneObj() == nullptr) ThrowError(E_UNEXPECTED);
  pView->SendMessage(WM_COMMAND, ID_VIEWER_JUMP_TO);
}

// Each output may be null and is then skipped. Nothing is written when FALSE is returned. The
// scene name is a newly allocated BSTR that the caller must free, and a string already in that
// place is not released.
BOOL KcKorViewerCtrl::GetViewpoint(BSTR* sceneName, double* xinches, double* yinches, double* zoomFactor) {
  KcNavView* pView = GetView();
  if (pView == nullptr || pView->GetSceneObj() == nullptr || pView->GetViewerState() == nullptr) return FALSE;
  if (sceneName != nullptr) {
    const CString name = pView->GetSceneObj()->GetName();
    *sceneName = korvane::ole::BstrFromUtf8(std::string_view(name.GetString(), static_cast<size_t>(name.GetLength())));
  }
  // Starting values, top left of nothing scrolled and unit zoom, that stand if the state leaves
  // them unchanged.
  double x = 0, y = 0, zoom = 1;
  pView->GetViewerState()->GetLocationFromParams(x, y, zoom);
  if (xinches != nullptr) *xinches = x;
  if (yinches != nullptr) *yinches = y;
  if (zoomFactor != nullptr) *zoomFactor = zoom;
  return TRUE;
}

BOOL KcKorViewerCtrl::AttachScrollBars(LONG horzScrollBar, LONG vertScrollBar) {
  KcViewerFrame* pFrame = GetFrame();
  // Automation passes the window handles as 32-bit numbers. The step through intptr_t widens them
  // with their sign, so on a 64-bit build 0x80000000 becomes 0xFFFFFFFF80000000.
  const HWND horizontal = reinterpret_cast<HWND>(static_cast<intptr_t>(horzScrollBar));
  const HWND vertical = reinterpret_cast<HWND>(static_cast<intptr_t>(vertScrollBar));
  // Both handles must name existing windows; one bar alone is refused, and the frame is not
  // touched.
  if (pFrame == nullptr || horizontal == nullptr || vertical == nullptr || !::IsWindow(horizontal) ||
      !::IsWindow(vertical))
    return FALSE;
  pFrame->AttachScrollBars(horizontal, vertical);
  return TRUE;
}

void KcKorViewerCtrl::DetachScrollBars() {
  if (KcViewerFrame* pFrame = GetFrame()) pFrame->DetachScrollBars();
}

BOOL KcKorViewerCtrl::ScrollScene(short horzScrollCode, short vertScrollCode, LONG thumbScrollPos, BOOL forceUpdate) {
  KcNavView* pView = GetView();
  if (pView == nullptr) return FALSE;
  // Packs both scroll codes into one number, horizontal in the low byte and vertical in the next.
  // Codes 1 and 3 give 1 | (3 << 8) = 0x0301. LOBYTE keeps a negative short from spilling its sign
  // bits into the other half.
  const UINT code = static_cast<UINT>(LOBYTE(horzScrollCode)) | (static_cast<UINT>(LOBYTE(vertScrollCode)) << 8);
  pView->OnScroll(code, static_cast<UINT>(thumbScrollPos), forceUpdate);
  return TRUE;
}

void KcKorViewerCtrl::RestoreZoom() {
  KcNavView* pView = GetView();
  if (pView == nullptr) ThrowError(E_UNEXPECTED);
  pView->RestoreZoom();
}

BOOL KcKorViewerCtrl::CanEnterWormhole() {
  KcNavView* pView = GetView();
  if (pView == nullptr) ThrowError(E_UNEXPECTED);
  return pView->HasWormholeWindow() ? TRUE : FALSE;
}

BOOL KcKorViewerCtrl::CanGoBack(short* maxSteps) {
  KcNavView* pView = GetView();
  if (pView == nullptr) ThrowError(E_UNEXPECTED);
  // The count is also the largest step GoBack accepts: with three entries maxSteps is 3, GoBack(3)
  // runs and GoBack(4) returns FALSE.
  const int count = pView->GetHistoryCount();
  if (maxSteps != nullptr) *maxSteps = static_cast<short>(count);
  return count > 0 ? TRUE : FALSE;
}

// Reports no forward steps whatever the history, which matches GoForward, where the step is not
// implemented.
BOOL KcKorViewerCtrl::CanGoForward(short* maxSteps) {
  if (GetView() == nullptr) ThrowError(E_UNEXPECTED);
  if (maxSteps != nullptr) *maxSteps = 0;
  return FALSE;
}

BOOL KcKorViewerCtrl::GoBack(short steps) {
  KcNavView* pView = GetView();
  if (pView == nullptr) ThrowError(E_UNEXPECTED);
  // Zero and negative steps are a caller's error and throw, while too many steps merely return
  // FALSE and leave the view where it is.
  if (steps < 1) ThrowError(E_INVALIDARG);
  if (pView->GetHistoryCount() < steps) return FALSE;
  pView->GoBack(steps);
  return TRUE;
}

BOOL KcKorViewerCtrl::GoForward(short) {
  if (GetView() == nullptr) ThrowError(E_UNEXPECTED);
  // Throws, which is why no return value follows.
  ThrowError(E_NOTIMPL);
}

short KcKorViewerCtrl::GetNavigationMode() {
  KcNavView* pView = GetView();
  // Without a view the answer is 0, which is also a valid mode, so a caller cannot tell the two
  // apart. The setter throws in that case.
  return pView != nullptr ? static_cast<short>(pView->GetNavigationMode()) : 0;
}

void KcKorViewerCtrl::SetNavigationMode(short newMode) {
  KcNavView* pView = GetView();
  if (pView == nullptr) ThrowError(E_UNEXPECTED);
  // Modes 0 to 6 are accepted; -1 and 7 throw before the view is changed.
  if (newMode < 0 || newMode > 6) ThrowError(E_INVALIDARG);
  pView->SetNavigationMode(newMode);
}

BOOL KcKorViewerCtrl::ActiveSelection() {
  KcNavView* pView = GetView();
  return pView != nullptr && pView->HasSelection() ? TRUE : FALSE;
}

BOOL KcKorViewerCtrl::CopyScene(LONG copyWhat) {
  KcNavView* pView = GetView();
  if (pView == nullptr) return FALSE;
  // The view's copy command runs for 1 only with a selection, for 0 and 2
  // only without one.
  const bool selected = pView->HasSelection();
  // Any other value of copyWhat ends as false, with or without a selection, and no command is
  // sent.
  const bool run = copyWhat == 1 ? selected : (copyWhat == 0 || copyWhat == 2) && !selected;
  if (run) pView->SendMessage(WM_COMMAND, ID_VIEWER_COPY);
  return run ? TRUE : FALSE;
}

BOOL KcKorViewerCtrl::PrintScene(LONG printWhat) {
  KcNavView* pView = GetView();
  KcStdCanvas* pCanvas = pView != nullptr ? pView->GetCanvas() : nullptr;
  if (pCanvas == nullptr) return FALSE;
  // SendMessage returns only after the print command has been handled. Case 2 depends on this: a
  // posted message would be handled after the selection had been put back.
  const auto print = [pView] { pView->SendMessage(WM_COMMAND, ID_FILE_PRINT); };
  switch (printWhat) {
    case 0:
    case 1:
      // With a selection, 0 and 1 both print with it in place. Without one, 1 is refused, while 0
      // falls through to the whole scene.
      if (pView->HasSelection()) {
        print();
        return TRUE;
      }
      if (printWhat == 1) return FALSE;
      [[fallthrough]];
    case 2: {
      // The whole scene: the selection is taken out while printing and put
      // back after.
      const TRefPtrList<KcGlyph> selection(*pCanvas->GetSelectionList());
      // The copy above must be made before this call, since it is what AddSelection gets back
      // after printing.
      pCanvas->ClearSelectionList();
      print();
      pCanvas->AddSelection(&selection);
      return TRUE;
    }
    // Prints with the selection left as it stands, whether or not there is one.
    case 3:
      print();
      return TRUE;
    case 4:
      pView->SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL KcKorViewerCtrl::PrintPreview() {
  KcNavView* pView = GetView();
  if (pView == nullptr) return FALSE;
  pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
  return TRUE;
}

BOOL KcKorViewerCtrl::GetWormholeStackEntry(short nEntry, BSTR* pbstrName) {
  KcNavView* pView = GetView();
  // Entries count from 0: with three in the history the last is 2, and 3 returns FALSE.
  if (pView == nullptr || pView->GetHistoryCount() == 0 || nEntry > pView->GetHistoryCount() - 1) return FALSE;
  CString name;
  if (!pView->GetHistoryEntryName(nEntry, name)) return FALSE;
  if (pbstrName != nullptr)
    *pbstrName = korvane::ole::BstrFromUtf8(std::string_view(name.GetString(), static_cast<size_t>(name.GetLength())));
  return TRUE;
}

BOOL KcKorViewerCtrl::DisplayWorld(LONG* lpLayoutData) {
  // The automation type is only a carrier: the pointer must be the address of a CLayoutData
  // object.
  auto* pLayout = reinterpret_cast<CLayoutData*>(lpLayoutData);
  void* pData = nullptr;
  LONG lLength = 0;
  // No layout, a failed read or empty data counts as nothing to display: the result is TRUE and
  // the current world stays.
  if (pLayout == nullptr || pLayout->getData(pData, lLength) != 0 || pData == nullptr || lLength == 0) return TRUE;
  CKorData holder;
  void* pPublished = nullptr;
  LONG lPublished = 0;
  // The published bytes are obtained from holder, which stays in scope until they have been
  // written.
  if (!holder.SetData(pData, lLength) || !holder.GetPublishedData(pPublished, lPublished)) return FALSE;
  // The world goes to a file of its own, made exclusively and readable by
  // the user alone; it is removed at the next opening or the control's end.
  // The unique name the temporary folder gives is kept while its ".kor"
  // twin is made, exclusively too.
  CString reserved;
  const int reservedFd = KcTempFile::GetInstance()->CreateTempFile("korinternal", reserved);
  if (reservedFd < 0) AfxThrowFileException(CFileException::genericException);
  const CString path = reserved + KORVIEWER_FILE_EXTENSION;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ::close(reservedFd);
  ::DeleteFileA(reserved);
  // Tested only after the reserved file is closed and deleted, so that file is gone whether or not
  // its twin could be made.
  if (fd < 0) AfxThrowFileException(CFileException::genericException);
  bool ok = true;
  const char* bytes = static_cast<const char*>(pPublished);
  // A write may take fewer bytes than asked. Of 10000 bytes, a write of 4096 moves the pointer on
  // and leaves 5904 for the next pass. A result of zero or less ends the loop as a failure.
  for (LONG left = lPublished; ok && left > 0;) {
    const ssize_t written = ::write(fd, bytes, static_cast<size_t>(left));
    ok = written > 0;
    if (ok) {
      bytes += written;
      left -= static_cast<LONG>(written);
    }
  }
  ::close(fd);
  // The incomplete file is deleted before the throw, and the world name is still the old one.
  if (!ok) {
    ::DeleteFileA(path);
    AfxThrowFileException(CFileException::diskFull);
  }
  // Opened once, whatever name the control held before.
  m_strWorldName = path;
  OnWorldNameChanged();
  // Recorded only after the opening, because OnWorldNameChanged calls RemoveInternalWorldFile, and
  // an earlier assignment would give it the new file.
  m_strInternalWorldFile = path;
  return TRUE;
}

BOOL KcKorViewerCtrl::AttachDataProvider(const VARIANT& provider, LONG lType, LPCTSTR strProviderName) {
  KcNavView* pView = GetView();
  if (pView == nullptr) return FALSE;
  const CString name = strProviderName != nullptr ? strProviderName : "";
  // The type is tested before punkVal is read, because the field shares its storage with the other
  // value kinds. It serves VT_DISPATCH too, as IDispatch derives from IUnknown.
  const bool isComponent = (provider.vt == VT_UNKNOWN || provider.vt == VT_DISPATCH) && provider.punkVal != nullptr;
  const bool isNull = provider.vt == VT_EMPTY || provider.vt == VT_NULL ||
                      ((provider.vt == VT_UNKNOWN || provider.vt == VT_DISPATCH) && provider.punkVal == nullptr);
  // This name turns pop-ups off whatever the provider holds, so it has to be tested before the
  // provider is judged.
  if ((isNull && lType == 21) || name == "NOPOPUPS") {
    pView->SetNoPopups(true);
    return TRUE;
  }
  // A provider is a component with the provider interface; a number holds
  // no object and is refused.
  if (!isComponent) return isNull ? TRUE : FALSE;
  // Accepted without being attached, so the request manager keeps the provider it has.
  if (name == "Default Provider") return TRUE;
  return pView->GetWebRequestMgr()->SetDataProvider(provider.punkVal) ? TRUE : FALSE;
}

void KcKorViewerCtrl::RefreshScene() {
  if (KcNavView* pView = GetView()) pView->RefreshScene();
}

void KcKorViewerCtrl::AboutBox() {
  // The dialog is run through the modal wrapper, which is given the control, and not by its own
  // DoModal.
  auto* pDialog = new CDialog(IDD_ABOUTBOX_KORVIEWER, this);
  KcModalControlDialog modal(this, pDialog, true);
  modal.DoModal();
}
