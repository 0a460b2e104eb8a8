// What the control classes share: sending a message to the control with
// pointer arguments, and making the control's window as a child.
#pragma once

#include "platform/afx/wnd.h"

namespace korvane::afx {

inline LRESULT SendToControl(const CWnd* pWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageA(pWnd->m_hWnd, message, wParam, lParam);
}

template <class T>
LPARAM AddressOf(T* p) {
  return reinterpret_cast<LPARAM>(p);
}

// The control's window, of the window system's class lpszClass, as a child.
inline BOOL CreateControlWindow(CWnd* pWnd, LPCTSTR lpszClass, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                                UINT nID) {
  return pWnd->CreateEx(0, lpszClass, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

}  // namespace korvane::afx
