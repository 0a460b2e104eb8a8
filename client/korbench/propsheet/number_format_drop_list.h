// CNumberFormatDropList: the small drop-down list of number format
// templates that the property value editor opens at its caret. It lists
// the Number, Currency, Date, Time, Percentage and Scientific templates, the
// user's own ones from the profile and last "More Formats..." (which the
// caller answers with the number format dialog), runs its own loop until a
// choice or a cancel, and answers the chosen entry's text.
//
// The pop-up (CDropWnd) holds the list (101), its scroll bar (100) and a
// size grip. A press outside it, Escape or the application losing
// activation end without a choice; moving over the list selects the entry
// under the mouse and releasing the button there chooses it.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/scroll_bar.h"
#include "platform/afx/wnd.h"

class CNumberFormatDropList : public CWnd {
 public:
  // Sent to the drop list when the choice is made: wParam is the chosen
  // index, -1 for no choice (so that the first template can be chosen).
  static constexpr UINT kEndMessage = WM_USER + 2;
  enum : UINT { kScrollBarId = 100, kListId = 101 };
  static constexpr int kWidth = 150;
  static constexpr int kShownItems = 10;

  class CDropListBox : public CListBox {
   public:
    // Keeps the scroll bar at the list's top entry when that moved.
    void SyncScrollBar(CScrollBar& bar);

   private:
    int m_lastTop = -1;
  };

  class CDropScrollBar : public CScrollBar {};

  class CDropWnd : public CWnd {
   public:
    explicit CDropWnd(CNumberFormatDropList* owner) : m_owner(owner) {}
    // The pop-up at the screen point, its list filled with the entries.
    bool CreateDrop(CPoint at, int ownerTop, const CStringArray& entries);
    CDropListBox& GetList() { return m_list; }
    // Offered every message of the loop first; true when it was handled.
    bool FilterMessage(MSG& msg);

   protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

   private:
    void Layout(int cx, int cy);
    void UpdateScrollRange();

    CNumberFormatDropList* m_owner;
    CDropListBox m_list;
    CDropScrollBar m_bar;
    CRect m_listRect;
    CRect m_barRect;
    CRect m_gripRect;
    bool m_resizing = false;
    CSize m_grabOffset;
  };

  CNumberFormatDropList() = default;
  ~CNumberFormatDropList() override;

  // Shows the list below the owner at the cursor's x, runs until a choice
  // or a cancel and answers the chosen entry's text (empty when
  // cancelled).
  CString DropDown(CWnd* owner);
  // The entries in list order: the templates, then "More Formats...".
  static void GetEntries(CStringArray& entries);
  // Ends the loop with the index (-1: no choice).
  void End(int index);
  bool IsShown() const { return m_shown; }

 protected:
  afx_msg LRESULT OnEnd(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_chosen;
  bool m_shown = false;
  bool m_running = false;
  int m_index = -1;
  CStringArray m_entries;
  CDropWnd* m_drop = nullptr;
};
