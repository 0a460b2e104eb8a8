/*
 * Turns dialog template items that name a control class into hosted controls. ControlClassOf
 * decides which items those are. PreCreateDialog uses it to split a template, and CreateDlgControl
 * uses it again when each control is built. The work in between rests on AFX_OCC_DIALOG_INFO,
 * whose m_items must still be filled when CreateDlgControls runs, so PostCreateDialog comes last.
 * BindControls needs all sites in place, since a control may take its data from one created after
 * it.
 */
#include "platform/afx/ole/occ_manager.h"

#include <string>

#include "platform/afx/extension_module.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialog.h"
#include "platform/user/window_geometry.h"

COccManager::~COccManager() = default;

BOOL COccManager::OnEvent(CCmdTarget* pCmdTarget, UINT idCtrl, DISPID dispid, DISPPARAMS* pDispParams) {
  return pCmdTarget != nullptr ? pCmdTarget->OnEvent(idCtrl, dispid, pDispParams) : FALSE;
}

COleControlContainer* COccManager::CreateContainer(CWnd* pWnd) { return new COleControlContainer(pWnd); }

COleControlSite* COccManager::CreateSite(COleControlContainer* pCtrlCont) { return new COleControlSite(pCtrlCont); }

// Gives nothing both for a plain window class and for a "{" name that does not parse, so a caller
// that must tell these apart looks at the first character itself, as PreCreateDialog does. An
// ordinal class never names a control.
std::optional<CLSID> COccManager::ControlClassOf(const korvane::user::TemplateName& className) {
  if (className.isOrdinal || className.text.empty()) return std::nullopt;
  const std::u16string name = korvane::Utf8ToUtf16(className.text);
  CLSID clsid{};
  if (className.text[0] == '{') {
    if (FAILED(CLSIDFromString(name.c_str(), &clsid))) return std::nullopt;
    return clsid;
  }
  // A window class of that name wins over a ProgID.
  WNDCLASSA windowClass{};
  if (::GetClassInfoA(nullptr, className.text.c_str(), &windowClass)) return std::nullopt;
  if (FAILED(CLSIDFromProgID(name.c_str(), &clsid))) return std::nullopt;
  return clsid;
}

BOOL COccManager::PreCreateDialog(AFX_OCC_DIALOG_INFO* pOccDialogInfo, const korvane::user::DialogTemplate& dialog) {
  AFX_OCC_DIALOG_INFO& info = *pOccDialogInfo;
  // The copy keeps all the template's other fields; its items are then dropped and only the plain
  // ones are put back below.
  info.m_newTemplate = dialog;
  info.m_newTemplate.items.clear();
  info.m_items.clear();
  info.m_bHasControls = false;
  info.m_bDialogEx = dialog.extended;
  for (const korvane::user::DialogItem& item : dialog.items) {
    const bool namesClassId = !item.className.isOrdinal && !item.className.text.empty() &&
                              item.className.text[0] == '{';
    std::optional<CLSID> clsid = ControlClassOf(item.className);
    if (namesClassId && !clsid) return FALSE;  // a class id that does not read
    if (clsid) {
      info.m_items.emplace_back(item);
      info.m_bHasControls = true;
    } else {
      // The empty entry keeps m_items in step with the template's order. For the items edit,
      // control, button it holds empty, control, empty, while m_newTemplate gets edit and button.
      info.m_items.emplace_back(std::nullopt);
      info.m_newTemplate.items.push_back(item);
    }
  }
  return TRUE;
}

void COccManager::PostCreateDialog(AFX_OCC_DIALOG_INFO* pOccDialogInfo) {
  pOccDialogInfo->m_items.clear();
  pOccDialogInfo->m_newTemplate.items.clear();
}

BOOL COccManager::CreateDlgControls(CWnd* pWndParent, LPCTSTR lpszResourceName, AFX_OCC_DIALOG_INFO* pOccDialogInfo) {
  std::span<const BYTE> data;
  if (lpszResourceName != nullptr) {
    HINSTANCE hInstance = AfxFindResourceHandle(lpszResourceName, RT_DLGINIT);
    HRSRC hResource = ::FindResourceA(hInstance, lpszResourceName, RT_DLGINIT);
    // Without a DLGINIT resource the span stays empty and the controls are still created, each as
    // a new one.
    if (hResource != nullptr) {
      const void* bytes = ::LockResource(::LoadResource(hInstance, hResource));
      if (bytes == nullptr) return FALSE;
      data = std::span<const BYTE>(static_cast<const BYTE*>(bytes), ::SizeofResource(hInstance, hResource));
    }
  }
  return CreateDlgControls(pWndParent, data, pOccDialogInfo);
}

namespace {

bool IsControlState(WORD message) {
  return message == WM_OCC_LOADFROMSTREAM || message == WM_OCC_LOADFROMSTORAGE || message == WM_OCC_INITNEW ||
         message == WM_OCC_LOADFROMSTREAM_EX || message == WM_OCC_LOADFROMSTORAGE_EX;
}

// The window after hwAfter among the parent's children (the first child
// after none).
HWND NextChild(HWND hWndParent, HWND hwAfter) {
  return hwAfter == nullptr ? ::GetWindow(hWndParent, GW_CHILD) : ::GetWindow(hwAfter, GW_HWNDNEXT);
}

}  // namespace

BOOL COccManager::CreateDlgControls(CWnd* pWndParent, std::span<const BYTE> dlgInit,
                                    AFX_OCC_DIALOG_INFO* pOccDialogInfo) {
  // A dialog without control items succeeds here, before the parent window or the bytes are looked
  // at.
  if (pOccDialogInfo == nullptr || !pOccDialogInfo->m_bHasControls) return TRUE;
  if (pWndParent == nullptr || pWndParent->GetSafeHwnd() == nullptr) return FALSE;
  std::vector<korvane::afx::DlgInitRecord> records;
  if (!dlgInit.empty() && !korvane::afx::ReadDlgInit(dlgInit, records, nullptr)) return FALSE;

  const HWND hWndParent = pWndParent->GetSafeHwnd();
  const auto& items = pOccDialogInfo->m_items;
  size_t next = 0;
  HWND hwAfter = nullptr;
  // Each state record takes the next control item; the plain items before
  // it move the place in the Z order along.
  auto createNext = [&](WORD message, const BYTE* data, DWORD size) {
    // Example: for the items plain, control, plain, control, the first record steps hwAfter to the
    // first child and creates the control behind it. The second record steps from that control to
    // the next plain window and creates the other control there.
    while (next < items.size() && !items[next]) {
      hwAfter = NextChild(hWndParent, hwAfter);
      ++next;
    }
    if (next == items.size()) return false;  // more records than controls
    HWND hWnd = CreateDlgControl(pWndParent, hwAfter, pOccDialogInfo->m_bDialogEx, *items[next], message, data,
                                 size);
    if (hWnd == nullptr) return false;
    // A control window with another parent is not among the dialog's children, so NextChild could
    // not go on from it; the place then stays where it was.
    if (::GetParent(hWnd) == hWndParent) hwAfter = hWnd;
    ++next;
    return true;
  };
  bool ok = true;
  for (const korvane::afx::DlgInitRecord& record : records) {
    // Records with other messages are passed over without using up a control item, so the matching
    // of records to controls does not shift.
    if (!IsControlState(record.message)) continue;
    if (!createNext(record.message, record.data.data(), static_cast<DWORD>(record.data.size()))) {
      ok = false;
      break;
    }
  }
  // Controls that no record names start new rather than go missing.
  while (ok && next < items.size()) {
    if (!items[next]) {
      hwAfter = NextChild(hWndParent, hwAfter);
      ++next;
      continue;
    }
    // items[next] is known to be a control here, so createNext skips nothing, creates exactly this
    // one and moves next on. Message 0 with no data asks for a new control.
    ok = createNext(0, nullptr, 0);
  }
  // Runs on failure too, so that controls made before the failing one do not keep their events
  // frozen.
  if (pWndParent->m_pCtrlCont != nullptr) pWndParent->m_pCtrlCont->FreezeAllEvents(FALSE);
  if (!ok) return FALSE;
  BindControls(pWndParent);
  return TRUE;
}

void COccManager::BindControls(CWnd* pWndParent) {
  COleControlContainer* pContainer = pWndParent != nullptr ? pWndParent->m_pCtrlCont : nullptr;
  if (pContainer == nullptr) return;
  for (COleControlSite* pSite : pContainer->m_sites) {
    std::vector<COleControlSite::DataBinding> bindings = pSite->GetDataBindings();
    for (COleControlSite::DataBinding& binding : bindings) {
      COleControlSite* pSource = pContainer->FindItem(binding.nDataSourceID);
      // A control that names itself as its data source gets no source, as does one whose source id
      // is not found.
      binding.pDataSourceSite = pSource != pSite ? pSource : nullptr;
    }
    pSite->SetDataBindings(std::move(bindings));
  }
}

HWND COccManager::CreateDlgControl(CWnd* pWndParent, HWND hwAfter, BOOL /*bDialogEx*/,
                                   const korvane::user::DialogItem& item, WORD nMsg, const BYTE* lpData, DWORD cb) {
  // Resolved again because m_items keeps the template item and not its class id.
  const std::optional<CLSID> clsid = ControlClassOf(item.className);
  if (!clsid || !pWndParent->InitControlContainer()) return nullptr;
  // The right and bottom edges are summed in dialog units before mapping. With x 10, cx 50 and a
  // dialog font whose base width is 8 pixels, the edges 10 and 60 become 20 and 120.
  RECT rect = {item.x, item.y, item.x + item.cx, item.y + item.cy};
  ::MapDialogRect(pWndParent->GetSafeHwnd(), &rect);

  korvane::afx::DlgInitRecord record;
  record.message = nMsg;
  if (lpData != nullptr) record.data.assign(lpData, lpData + cb);
  std::vector<korvane::afx::DlgDataBinding> bindings;
  if (!korvane::afx::ReadDataBindings(record, bindings)) return nullptr;  // a damaged header
  std::span<const BYTE> stream;
  const bool hasStream = korvane::afx::PersistedStream(record, stream);
  // Only these three messages insist on a stream. For the others, and for message 0, a missing
  // stream means that the control is created without state.
  if (!hasStream && (nMsg == WM_OCC_LOADFROMSTREAM_EX || nMsg == WM_OCC_LOADFROMSTORAGE ||
                     nMsg == WM_OCC_LOADFROMSTORAGE_EX))
    return nullptr;  // a damaged header, or state in a storage, which no control here keeps
  CMemFile file(const_cast<BYTE*>(stream.data()), static_cast<UINT>(stream.size()));

  COleControlSite* pSite = nullptr;
  const std::string title = item.title.isOrdinal ? std::string() : item.title.text;
  if (!pWndParent->m_pCtrlCont->CreateControl(nullptr, *clsid, title.c_str(), item.style, rect, item.id,
                                              hasStream ? &file : nullptr, FALSE, nullptr, &pSite))
    return nullptr;
  // The dialog sees no event before all its controls are there.
  pSite->FreezeEvents(TRUE);
  std::vector<COleControlSite::DataBinding> siteBindings;
  // The source site stays null until BindControls looks it up by id, because the source control
  // may not exist yet.
  for (const korvane::afx::DlgDataBinding& binding : bindings)
    siteBindings.push_back({binding.dispid, binding.dataSourceId, CString(binding.field), nullptr});
  pSite->SetDataBindings(std::move(siteBindings));
  const HWND hWnd = pSite->GetControlWindow();
  // A control without a window cannot be placed in the Z order; the null returned for it makes
  // createNext fail.
  if (hWnd != nullptr)
    ::SetWindowPos(hWnd, hwAfter == nullptr ? HWND_TOP : hwAfter, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return hWnd;
}
