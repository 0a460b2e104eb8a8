// KcCodeView: the world frame's read-only page that shows the world's
// pseudo-code report, as rich text (coloured keywords and comments) or as
// plain text. The report is rebuilt lazily: when the world was released
// (hint 39) the text goes stale and is written again at the next idle time
// while the page is on show. The display mode is one switch for the whole
// program; every new code view sets it back to rich text.
#pragma once

#include "platform/afx/docview/control_views.h"
#include "platform/afx/gdi_objects.h"

class KcProjectDoc;

class KcCodeView : public CRichEditView {
  DECLARE_DYNCREATE(KcCodeView)
 public:
  KcCodeView();

  // Writes the report again in the current display mode and shows the
  // part before its end marker, keeping the selection and the first
  // visible line where they still exist.
  void Regenerate();
  // True while the page is not on show (its frame shows another page).
  bool IsHidden();
  int GetLinesPerPage();
  bool IsUpToDate() const { return m_upToDate; }
  // The rich-text (true) or plain-text display mode of every code view.
  static bool IsRichText() { return s_richText; }
  // The text the report gives in the current mode, as the page shows it:
  // in rich-text mode the RTF document (header, report, end); the part
  // after the end marker is cut off (nothing without the marker).
  static CString MakeDisplayText(KcProjectDoc* project, const CString& faceName, bool rich);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  afx_msg void OnShowAsText();
  afx_msg void OnShowAsRichText();
  afx_msg void OnUpdateShowAs(CCmdUI* pCmdUI);
  afx_msg void OnEditCopy();
  afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
  afx_msg void OnUpdateNeverEnabled(CCmdUI* pCmdUI);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  KcProjectDoc* GetProjectDocument();

  CFont m_font;
  bool m_upToDate = false;
  int m_lineHeight = 8;
  static bool s_richText;
};
