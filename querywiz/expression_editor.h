// The expression editor: four small bitmap buttons (cancel, accept, insert a
// column, insert a function) and a single-line edit field for a query
// expression. The column and function buttons open the choosers over the
// editor's catalogue and put the chosen text at the caret. Accepting keeps
// the edit's text as the accepted text; cancelling puts the accepted text
// back. The parent hears of both through KC_QW_NOTIFY (the editor's id and 1
// for accept, 2 for cancel) and vetoes the default action by answering
// non-zero.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "sqlmodel/query_model.h"
#include "sqlmodel/query_param.h"

// The private notification of the wizard's dialogs and pages: posted to
// themselves with a control id to act once a list has settled, and sent by
// an expression editor to its parent with its id and 1 or 2.
constexpr UINT KC_QW_NOTIFY = WM_USER + 0x1000;

class KcExpressionEditor;

// The edit field of the expression editor: Enter accepts, Escape cancels,
// a double click selects one word of the expression.
class KcExprEdit : public CEdit {
 public:
  KcExprEdit() = default;
  ~KcExprEdit() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // True for the characters that end a word of an expression: codes 0 and
  // 9, the space and ! " % & ' ( ) * + , - . / < = > [ ] ^ { | } ~.
  static bool IsPunctuation(char ch);
  // The range [start, end) a double click at the position p selects in the
  // text (start == end places the caret).
  static void GetWordSelection(const CString& text, int p, int& start, int& end);

 protected:
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  KcExpressionEditor* GetEditor() const;
};

class KcExpressionEditor : public CWnd {
 public:
  enum KeMode : int { InsertColumnsAndFunctions = 0, ChooseOperator = 1 };

  KcExpressionEditor() : KcExpressionEditor(nullptr) {}
  explicit KcExpressionEditor(KcQueryExprCatalogInfo* catalog);
  ~KcExpressionEditor() override;

  bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Takes the place of the parent's placeholder control 8038.
  bool ReplaceExistingControl(CWnd* parent, UINT id, DWORD style);

  // ---- text and selection of the edit field ----
  // Also makes the text the accepted one.
  void SetWindowTextA(LPCTSTR text);
  int GetWindowTextA(LPTSTR buffer, int size) const;
  void GetWindowTextA(CString& text) const;
  int GetWindowTextLengthA() const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  void GetSel(int& start, int& end) const;
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  KcExprEdit& GetEdit() { return m_edit; }

  // The height of the buttons; -1 before the editor exists.
  int GetNaturalHeight() const;
  virtual void LayoutControls();

  void AddReferenceableTable(const KcQueryModelTable& table);
  void AddReferenceableTables(const TPtrList<KcQueryModelTable>& tables);
  void ClearReferenceableTables();
  const TPtrList<KcQueryModelTable>& GetReferenceableTables() const { return m_tables; }
  void SetQueryParamList(const KcQueryParamDLP* params);
  void ClearQueryParamList();
  void SetCatalogInfo(KcQueryExprCatalogInfo* catalog) { m_catalog = catalog; }
  KcQueryExprCatalogInfo* GetCatalogInfo() const { return m_catalog; }
  void SetMode(int mode);
  int GetMode() const { return m_mode; }
  void Enable(bool enable);
  bool IsEnabled() const { return m_enabled; }
  const CString& GetAcceptedText() const { return m_acceptedText; }

  // The parent's veto first, then the default action.
  void OnAccept();
  void OnCancel();

  virtual void DoCancel();
  virtual void DoAccept();
  virtual void DoColumn();
  virtual void DoFunction();

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  virtual DWORD GetEditCreateStyle() const;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnSetFocus(CWnd* oldWnd);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Asks the parent; true when it lets the default action run.
  bool ParentAllows(int action);

  CBitmapButton m_cancelButton;
  CBitmapButton m_acceptButton;
  CBitmapButton m_columnButton;
  CBitmapButton m_functionButton;
  KcExprEdit m_edit;
  bool m_enabled = true;
  CString m_acceptedText;
  TPtrList<KcQueryModelTable> m_tables;
  KcQueryParamDLP* m_params;
  KcQueryExprCatalogInfo* m_catalog;
  int m_mode = InsertColumnsAndFunctions;
};
