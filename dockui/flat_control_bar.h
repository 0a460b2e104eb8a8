// KcFlatControlBar: a thin caption strip of flat buttons that rise under the
// mouse: static texts, spacers that share the free width, a close button at
// the right end and combo-menu buttons (a text and a drop-down arrow that
// open a menu of choices). Its owner places it (full width, fixed height)
// and fills it; adding lays nothing out until RecalcLayout or a size change.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/bars/control_bar.h"

// The private message a bar posts to itself for a click (wParam 0, lParam
// the button), so that the action runs after the mouse handling.
#define WM_POSTACTION 0x1400

class KcFlatControlBar : public CControlBar {
 public:
  class KcButtonInfo {
   public:
    enum Kind { kStatic = 0, kSpacer = 1, kComboMenu = 2, kClose = 3 };
    enum State { kNormal = 0, kHot = 1, kPressed = 2, kMenuOpen = 3 };

    // A choice of a combo-menu button's menu.
    class KcCommand {
     public:
      KcCommand(const CString& text, UINT id) : m_text(text), m_nID(id) {}
      CString m_text;
      UINT m_nID;
    };

    KcButtonInfo(int kind, const CString& text, int width, int id)
        : m_nKind(kind), m_text(text), m_nWidth(width), m_nID(id) {}
    virtual ~KcButtonInfo();

    int m_nKind;
    CString m_text;
    int m_nWidth;
    int m_nID;
    bool m_bVisible = true;
    int m_nState = kNormal;
    CRect m_rect;
    TPtrList<KcCommand> m_menu;  // owned
  };

  // The glyph resources, in the resource chain.
  static constexpr UINT kCloseGlyph = 16001;
  static constexpr UINT kArrowGlyph = 16002;

  KcFlatControlBar();
  ~KcFlatControlBar() override;

  bool Create(CWnd* pParentWnd, UINT nID);

  KcButtonInfo* AddStaticButton(const CString& text, int minimumWidth);
  KcButtonInfo* AddSpacer(int width);
  KcButtonInfo* AddCloseButton(int commandId);
  KcButtonInfo* AddComboMenuButton(const CString& text, int commandId, int minimumWidth);
  void ResetButtons();

  int GetItemCount() const { return static_cast<int>(m_buttons.GetCount()); }
  KcButtonInfo* GetButton(int index) const;
  bool GetItemRect(int index, CRect* rect) const;
  // The first visible combo-menu or close button whose rectangle (right and
  // bottom edges included) holds the point.
  KcButtonInfo* HitTest(CPoint point) const;

  // Black pixels of the bitmap become the button-text colour, light grey ones
  // the button face.
  static void RecolorBitmap(CDC* pDC, CBitmap* pBitmap);

  virtual void RecalcLayout();
  virtual void DrawButton(CDC* pDC, KcButtonInfo* button);
  virtual void ShowMenu(KcButtonInfo* button);
  // The menu text of a choice: "&" before its first letter.
  static CString MenuItemText(const CString& text);

  int OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;

  KcButtonInfo* GetHotButton() const { return m_hot; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  KcButtonInfo* Add(KcButtonInfo* button);
  void SetState(KcButtonInfo* button, int state);
  void Redraw(KcButtonInfo* button);

  TPtrList<KcButtonInfo> m_buttons;  // owned
  CFont m_font;
  CBitmap m_closeGlyph;
  CBitmap m_arrowGlyph;
  KcButtonInfo* m_hot = nullptr;
  bool m_tracking = false;
};
