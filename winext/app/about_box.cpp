#include "winext/app/about_box.h"

#include <algorithm>

#include "platform/user/input.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_geometry.h"
#include "resources/sharedres/winext.h"

BEGIN_MESSAGE_MAP(KcCopyrightEdit, CEdit)
ON_WM_CREATE()
ON_WM_CHAR()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

KcCopyrightEdit::~KcCopyrightEdit() = default;

LRESULT KcCopyrightEdit::OnSetText(WPARAM, LPARAM) {
  if (m_strRemembered.IsEmpty()) GetWindowText(m_strRemembered);
  return Default();
}

void KcCopyrightEdit::DoEasterEgg() {}

int KcCopyrightEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
  ModifyStyleEx(WS_EX_TRANSPARENT, 0);
  SetReadOnly(FALSE);
  return 0;
}

void KcCopyrightEdit::OnChar(UINT, UINT, UINT) {
  if (IsKeyDown(VK_CONTROL) && IsKeyDown('C')) Default();
}

void KcCopyrightEdit::OnLButtonDblClk(UINT, CPoint) {}

IMPLEMENT_DYNCREATE(KcAboutBox, CDialog)

KcAboutBox::KcAboutBox(CWnd* pParentWnd) : CDialog(IDD_ABOUT_BOX, pParentWnd) {}

KcAboutBox::~KcAboutBox() = default;

void KcAboutBox::SetShowCopyrightEdit(bool bShow) {
  if (bShow == m_bShowCopyrightEdit) return;
  m_bShowCopyrightEdit = bShow;
  if (m_editCopyright.GetSafeHwnd() != nullptr) m_editCopyright.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

INT_PTR KcAboutBox::DoModal() { return CDialog::DoModal(); }

void KcAboutBox::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ABOUT_COPYRIGHT, m_editCopyright);
}

BOOL KcAboutBox::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_wndSplash.CreateSplash(0, WS_CHILD | WS_VISIBLE, this)) return FALSE;
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);

  CRect splash;
  m_wndSplash.GetWindowRect(&splash);
  CRect frame(0, 0, splash.Width(), splash.Height());
  ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER);

  PopulateCopyrightEdit();
  // Centred over its owner at its final size.
  CenterWindow();
  return TRUE;
}

void KcAboutBox::CreateInfoStringArrays(CStringArray& labels, CStringArray& values) {
  m_wndSplash.CreateInfoStringArrays(labels, values);
  AddCopyrightNotice(labels, values);
}

void KcAboutBox::AddCopyrightNotice(CStringArray& labels, CStringArray& values) {
  m_wndSplash.AddCopyrightNotice(labels, values);
}

void KcAboutBox::FormatStringArrays(CStringArray&, CStringArray&) {}

void KcAboutBox::GetInitialCopyrightDisplayText(CString& strText) {
  CStringArray labels, values;
  CreateInfoStringArrays(labels, values);
  const INT_PTR both = std::min(labels.GetSize(), values.GetSize());
  for (INT_PTR i = 0; i < both; ++i) {
    strText += labels[i];
    if (i > 0) strText += "\t";
    strText += values[i];
    strText += "\r\n";
  }
  const CStringArray& longer = labels.GetSize() > values.GetSize() ? labels : values;
  if (longer.GetSize() > both && !strText.IsEmpty()) strText += "\r\n";
  for (INT_PTR i = both; i < longer.GetSize(); ++i) {
    strText += longer[i];
    strText += "\r\n";
  }
  FormatStringArrays(labels, values);
}

void KcAboutBox::PopulateCopyrightEdit() {
  CString text;
  GetInitialCopyrightDisplayText(text);
  m_editCopyright.SetWindowText(text);
  if (text.IsEmpty() || !m_bShowCopyrightEdit) {
    m_editCopyright.ShowWindow(SW_HIDE);
    return;
  }
  // The edit goes below the splash window, as wide as the box; the box
  // grows by the edit's height.
  CRect client, edit;
  GetClientRect(&client);
  m_editCopyright.GetWindowRect(&edit);
  CRect frame(0, 0, client.Width(), client.Height() + edit.Height());
  ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER);
  m_editCopyright.MoveWindow(0, client.Height(), client.Width(), edit.Height());
}

BOOL KcAboutBox::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && IsKeyDown(VK_CONTROL) && IsKeyDown(VK_SHIFT) && IsKeyDown('A') &&
      IsKeyDown('L')) {
    DoEasterEgg();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}
