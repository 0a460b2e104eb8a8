// The SQL page of a query frame: KcSqlView shows the query's SQL text model
// (KcQueryEdit) in the editor kit's view, and KcQueryEditController wraps
// every edit the kit makes in an undoable query command: runs of typing
// become one KcTypeSqlCmd each (a partition character of the SQL tokenizer
// other than ":" ends a run and is a step of its own), cut, paste, delete,
// replace and drops become KcEditSqlCmd steps. After each edit the query
// re-reads its parameters and tells its other observers, so the query
// follows the text. The view's own undo manager offers only its query's
// commands.
#pragma once

#include "client/korbench/query/query_page_undo_mgr.h"
#include "client/korbench/query/query_observer.h"
#include "platform/afx/editor/syntax_edit_view.h"

class KcEditSqlCmd;
class KcQuery;
class KcQueryEdit;
class KcSqlView;
class KcTypeSqlCmd;

// The SQL page's undo manager: its own query commands are of kind 8.
class KcSqlEditorUndoMgr : public KcQueryPageUndoMgr {
 public:
  KcSqlEditorUndoMgr() : KcQueryPageUndoMgr(8) {}
};

class KcQueryEditController : public CSyntaxEditController {
  DECLARE_DYNAMIC(KcQueryEditController)
 public:
  BOOL OnDropText(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;
  // The kit's items less its last two, then Delete, Select All and the
  // three page switches.
  BOOL OnBuildContextMenu(CMenu* pMenu) override;
  void OnInsertTypedText(const CString& text) override;
  // The replace dialog (22503): the texts and the case; false on Cancel.
  bool AskReplaceTexts(CString& what, CString& with, bool& bMatchCase) override;

 protected:
  // The SQL view this controller serves, or null.
  KcSqlView* GetSqlView() const;
  afx_msg void OnEditCut();
  afx_msg void OnEditPaste();
  afx_msg void OnEditClear();
  afx_msg void OnEditBackspace();
  afx_msg void OnEditReplace();
  afx_msg void OnEditUndo();
  afx_msg void OnEditRedo();
  afx_msg BOOL OnViewSwitch(UINT nID);
  afx_msg void OnUpdateViewSwitch(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // One edit as one command named by the string: opened, done by the kit,
  // recorded when the text changed, then committed.
  template <class Edit>
  void WrappedEdit(UINT nameId, Edit edit);
};

class KcSqlView : public CSyntaxEditView, public KcQueryObserver {
  DECLARE_DYNCREATE(KcSqlView)
 public:
  // The page's help topics are numbered from here.
  static constexpr DWORD kHelpTopicBase = 0x50000;

  KcSqlView();
  ~KcSqlView() override;

  KcQuery* GetQuery() const { return m_query; }
  // Shows the query (held, observed); null shows nothing.
  void SetQuery(KcQuery* query);
  CSyntaxEdit* GetEditModel() override;
  CSyntaxEditController* CreateController() override;
  // The text model's whole text; its length.
  int GetSqlText(CString& text);

  // Edit commands: opened before a kit edit, finished after it.
  KcEditSqlCmd* BeginEditCmd(UINT nameId);
  bool FinishEditCmd(KcEditSqlCmd* command);
  // Typing runs.
  bool BeginTyping();
  KcTypeSqlCmd* GetTypingCmd();
  bool UpdateTyping();
  void EndTyping();
  bool RecordCommand(KcCommand* command);
  void Undo();
  void Redo();
  // The query re-reads its parameters (with bFlag) and hears of the change.
  bool CommitSql(bool bFlag);
  void SetUncommittedTyping() { m_uncommittedTyping = true; }
  bool HasUncommittedTyping() const { return m_uncommittedTyping; }
  void EnableScrollBars();
  KcSqlEditorUndoMgr& GetUndoMgr() { return m_undoMgr; }

  // The switcher's scroll bars.
  CScrollBar* GetScrollBarCtrl(int nBar) const override;
  void UpdateScrollBars() override;
  bool KeepsScrollBars() const override { return false; }
  void OnViewportChanged() override;
  void AdjustPrintPage(CDC* pDC, CPrintInfo* pInfo, CRect& page) override;
  void DrawPageHeader(CDC* pDC, CPrintInfo* pInfo, const CRect& page) override;
  int GetPageHeaderLines() const override { return 2; }

  // Auto-scroll while text is dragged near an edge: one line or column
  // toward it when there is more text that way; whether it could.
  BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void OnInitialUpdate() override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnDraw(CDC* pDC) override;
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  // The preview shows one page at a time.
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView) override;

  // KcQueryObserver
  void OnRemoveQueryFromDocument(KcQuery* pQuery, KcProjectDoc* pDocument) override;
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery*, const CString&) override {}
  void OnQueryModified(KcQuery* pQuery, bool bChanged) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnFilePageSetup();
  afx_msg void OnDeleteQuery();
  // Help on the page: topic 0x50000 + the window's context help id.
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ScrollLines(int lines);
  void ScrollColumns(int columns);

  KcSqlEditorUndoMgr m_undoMgr;
  bool m_textLoaded = false;
  KcQuery* m_query = nullptr;
  bool m_uncommittedTyping = false;
  CFont m_font;
  KcTypeSqlCmd* m_typingCmd = nullptr;
  CRect m_pageMargins{0, 0, 0, 0};
};
