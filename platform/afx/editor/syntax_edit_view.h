// CSyntaxEditView: the viewport of the editor kit, a view that paints its
// model's lines in the language's colours (the rest in the window text
// colour) on the window colour, with the selection highlighted and a caret
// while it has the focus. The viewport's origin is in pixels, a whole number
// of lines down and of character widths across; the text starts after a
// left margin. Its window messages go to its controller first (created
// through CreateController), and drops of text go to the controller's drop
// hook. Printing lays the lines out on pages of the printer's size, less
// what the print-page hook takes off, below the page header's lines.
#pragma once

#include <memory>

#include "platform/afx/docview/view.h"
#include "platform/afx/editor/syntax_edit.h"
#include "platform/afx/editor/syntax_edit_controller.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/ole/drop_target.h"

class CSyntaxEditView : public CView, public MvcViewport, public MvcModelObserver {
  DECLARE_DYNAMIC(CSyntaxEditView)
 public:
  CSyntaxEditView();
  ~CSyntaxEditView() override;

  // The model shown; by default the one set with SetEditModel.
  virtual CSyntaxEdit* GetEditModel();
  // Shows the model (observed while shown); null shows nothing.
  void SetEditModel(CSyntaxEdit* pModel);
  // The controller the viewport owns, made at creation.
  virtual CSyntaxEditController* CreateController();
  CSyntaxEditController* GetController() const { return m_controller.get(); }

  // Text metrics of the viewport's font.
  virtual int GetLineHeight();
  virtual int GetCharWidth();
  int GetLeftMargin() const { return m_leftMargin; }
  void SetLeftMargin(int margin) { m_leftMargin = margin; }
  // The font the text is drawn in (not owned); null: the model's face at
  // 10 points.
  void SetEditFont(CFont* pFont);
  CFont* GetEditFont();

  // MvcViewport: the client area; a move of the origin redraws the window.
  CSize GetViewportSize() const override;
  void SetViewportOrigin(CPoint origin) override;
  HWND GetViewportWindow() const override { return GetSafeHwnd(); }
  // The whole text's height (lines × line height) and width (the longest
  // line in character widths), in pixels.
  int GetTextHeight();
  int GetTextWidth();
  // The text position under a client point and the client point of a
  // position (its top left).
  CTextPos HitTest(CPoint point);
  CPoint PointOf(CTextPos pos);
  // Scrolls so that the caret is in view.
  void EnsureCaretVisible();
  // Redraws every line.
  void RedrawAll();

  // The scroll bars follow the text and the origin; by default the view's
  // own bars.
  virtual void UpdateScrollBars();
  // Whether the kit keeps the bars itself on every change (default true).
  virtual bool KeepsScrollBars() const { return true; }
  // The origin or the size changed: the scroll bars follow.
  void OnViewportChanged() override;

  // Print hooks: the page rectangle before the lines are laid out, and the
  // page header drawn above them in the header's lines.
  virtual void AdjustPrintPage(CDC* pDC, CPrintInfo* pInfo, CRect& page);
  virtual void DrawPageHeader(CDC* pDC, CPrintInfo* pInfo, const CRect& page);
  virtual int GetPageHeaderLines() const { return 0; }

  // Draws the lines from first to last with their top left at (x, y).
  void DrawLines(CDC* pDC, int first, int last, int x, int y, bool bSelection);

  // MvcModelObserver
  void OnModelChanged(MvcModel* pModel, bool bTextChanged) override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void OnDraw(CDC* pDC) override;
  DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave() override;
  BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;

 protected:
  // Registers the drop target for the window.
  virtual void RegisterDropTarget();
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

  COleDropTarget m_dropTarget;

 private:
  // The page's lines and the lines per page of a printer context.
  int LinesPerPage(CDC* pDC, CPrintInfo* pInfo, CRect& body);

  CSyntaxEdit* m_pModel = nullptr;
  std::unique_ptr<CSyntaxEditController> m_controller;
  CFont* m_pFont = nullptr;
  CFont m_defaultFont;
  CFont m_printFont;
  int m_leftMargin = 4;
  bool m_focused = false;
};
