// The control container's site manager: how windows host controls made by
// class id, and how dialogs made from templates get theirs.
//
// AfxEnableControlContainer installs a manager for the process (the
// application's, or this class itself). Through it a window's container
// and its sites are made (CreateContainer, CreateSite), so that a derived
// manager can use derived containers and sites.
//
// A dialog template may name a control class by class id ("{...}") or by
// ProgID instead of a window class. Before the dialog window is made, the
// template is split (PreCreateDialog): the dialog is made from the plain
// items alone, and the controls' items are kept in the dialog information,
// one entry per item of the template (empty for a plain item). When the
// dialog window exists, CreateDlgControls walks the dialog's DLGINIT
// records: each control-state record (WM_OCC_...) takes the next control
// entry and creates that control, placed in the Z order after the plain
// items before it, with its persisted state and the data bindings of an
// extended record, which its site keeps; its events stay frozen until all
// are made, and then the controls are bound (BindControls).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/afx/app/app_services.h"
#include "platform/afx/ole/dlg_init.h"
#include "platform/kernel/win_types.h"
#include "platform/ole/dispatch.h"
#include "platform/user/dialog_template.h"

class CCmdTarget;
class CWnd;
class COleControlContainer;
class COleControlSite;

// The dialog information of a dialog being made.
struct AFX_OCC_DIALOG_INFO {
  // The template the dialog window is made from: the plain items only.
  korvane::user::DialogTemplate m_newTemplate;
  // One entry per item of the original template: the item of a control
  // made by class id, or nothing for a plain item.
  std::vector<std::optional<korvane::user::DialogItem>> m_items;
  // Whether the original template had any control item.
  bool m_bHasControls = false;
  bool m_bDialogEx = false;
};

class COccManager : public CNoTrackObject {
 public:
  COccManager() = default;
  ~COccManager() override;

  // Passes a control's event to the target's event sink map.
  virtual BOOL OnEvent(CCmdTarget* pCmdTarget, UINT idCtrl, DISPID dispid, DISPPARAMS* pDispParams);

  // The container of a window's controls, and the site of one control.
  virtual COleControlContainer* CreateContainer(CWnd* pWnd);
  virtual COleControlSite* CreateSite(COleControlContainer* pCtrlCont);

  // Splits the template into the dialog information; FALSE when an item
  // names a class id or ProgID that is not valid.
  virtual BOOL PreCreateDialog(AFX_OCC_DIALOG_INFO* pOccDialogInfo, const korvane::user::DialogTemplate& dialog);
  // Lets the dialog information go after the controls are made.
  virtual void PostCreateDialog(AFX_OCC_DIALOG_INFO* pOccDialogInfo);

  // Creates the template's controls from the DLGINIT resource of the name
  // (none: new controls without state); TRUE when all were made.
  BOOL CreateDlgControls(CWnd* pWndParent, LPCTSTR lpszResourceName, AFX_OCC_DIALOG_INFO* pOccDialogInfo);
  // The same from DLGINIT bytes. Damaged records make nothing (FALSE).
  virtual BOOL CreateDlgControls(CWnd* pWndParent, std::span<const BYTE> dlgInit,
                                 AFX_OCC_DIALOG_INFO* pOccDialogInfo);

  // Finds the data source control of each data binding of the window's
  // controls among its controls (COleControlSite::DataBinding).
  static void BindControls(CWnd* pWndParent);

  // The class id of a control class named in a template ("{...}" or a
  // registered ProgID), or nothing for a window class.
  static std::optional<CLSID> ControlClassOf(const korvane::user::TemplateName& className);

 protected:
  // Creates one control of the item, placed after hwAfter in the Z order,
  // its state from the record (message nMsg, cb bytes at lpData; nMsg 0: a
  // new control). The item's rectangle is in the parent's dialog units.
  // The control's window, or null when it cannot be made.
  virtual HWND CreateDlgControl(CWnd* pWndParent, HWND hwAfter, BOOL bDialogEx,
                                const korvane::user::DialogItem& item, WORD nMsg, const BYTE* lpData, DWORD cb);
};
