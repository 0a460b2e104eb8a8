// KcModeButtons: a row of push buttons of which one at a time is the current
// mode, drawn 16 pixels high from the three faces of bitmap 11009 (normal,
// pressed, current). Pressing a button makes it the current mode and sends
// its command through the frame's command routing; the idle update asks the
// frame's update handlers for each button's enabled state, check (current
// mode) and text through CModeCmdUI. A right button release goes to the
// parent as the private message 0x1400 with wParam WM_RBUTTONUP.
#pragma once

#include "platform/afx/array.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/cstring.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/image_list.h"
#include "platform/afx/message_map.h"
#include "platform/afx/wnd.h"

class CFrameWnd;

// The description of a button that InsertItem takes.
struct KcButtonItem {
  UINT id = 0;
  LPCTSTR text = nullptr;
  int image = -1;
};

class KcModeButton {
 public:
  enum State { Normal = 0, Pressed = 1, Current = 2 };

  KcModeButton(UINT id, LPCTSTR text, int image)
      : m_nID(id), m_strText(text != nullptr ? text : ""), m_nImage(image) {}
  virtual ~KcModeButton() = default;

  UINT m_nID;
  CString m_strText;
  int m_nImage;
  State m_state = Normal;
  RECT m_rect = {0, 0, 0, 0};
  bool m_bEnabled = true;
};

class KcModeButtons : public CWnd {
  DECLARE_DYNAMIC(KcModeButtons)
 public:
  // Faces in bitmap 11009: 16 x 16 each, side by side.
  static constexpr int kFace = 16;
  static constexpr int kHeight = 16;

  KcModeButtons();
  ~KcModeButtons() override;

  BOOL CreateImageList(UINT bitmapId, int imageWidth, int grow, COLORREF mask);
  // A null text takes the command's string resource; FALSE without either.
  BOOL AddButton(UINT id, LPCTSTR text, int image);
  BOOL InsertItem(int index, const KcButtonItem& item);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetButtonCount() const { return static_cast<int>(m_buttons.GetSize()); }
  int GetCurMode() const { return m_nCurMode; }
  // Makes the button current (-1: none) and answers the previous mode.
  int SetCurMode(int index);
  // The three below are ignored while a press is tracked.
  void EnableButton(int index, bool enable);
  void SetButtonState(int index, int state);
  void SetButtonText(int index, LPCTSTR text);
  const KcModeButton* GetButton(int index) const;

  int PointToCtrl(CPoint point) const;
  BOOL CtrlToRect(int index, RECT* rect) const;

  static BOOL GetSansSerifTrueTypeFont(LOGFONT* font);
  // Appends a copy of each TrueType font to the CPtrList in lParam.
  static int CALLBACK AddFontCallback(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type,
                                      LPARAM lParam);

  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
  virtual void DoDraw(CDC* pDC);

 protected:
  int GetCtrlFromID(UINT id) const;
  void UpdateButtonRects();
  bool IsValid(int index) const { return index >= 0 && index < m_buttons.GetSize(); }
  void InvalidateIfVisible();
  void RepaintButton(int index);

  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnKillFocus(CWnd* newWnd);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

  CFont m_fontNormal;
  CFont m_fontBold;
  CImageList m_imageList;
  CBitmap m_bmpFaces;
  int m_nImageWidth = 0;
  CArray<KcModeButton*, KcModeButton*> m_buttons;
  int m_nCurMode = -1;
  bool m_bTracking = false;
  int m_nPressed = -1;

  DECLARE_MESSAGE_MAP()
};

// The update object of one mode button.
class CModeCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn = TRUE) override;
  void SetCheck(int nCheck = 1) override;
  void SetText(LPCTSTR lpszText) override;
};
