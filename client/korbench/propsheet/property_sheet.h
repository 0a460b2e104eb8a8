// KcPropertySheet: the object inspector's list of the shown object's
// properties. One owner-drawn row of 17 pixels per public property, a Name
// and a Value column split by a divider that can be dragged, property groups
// as rows that expand and collapse (their expansion remembered for the last
// 16 objects). A click in a Value cell, a typed character or Tab opens the
// property value editor (control 7401) over the cell; the editor parses and
// stores what was typed. The sheet itself never changes a property: it
// shows, selects, opens the editor and mirrors the editor's text through
// update hints 45 and 46.
#pragma once

#include <memory>
#include <vector>

#include "client/korbench/propsheet/prop_list_drop_target.h"
#include "client/korbench/propsheet/property_value_editor.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/image_list.h"

class KcDrawingLevel;
class KcObjectInspectorBar;
class KcPropertyBag;
class KcPropertyInfo;
class KcPropertyInfoDLP;

struct KcPropertySheetItem {
  bool expanded = false;
  bool hasChildren = false;
  bool isChild = false;
  bool isLast = false;
  int depth = 0;
  KcPropertyInfo* info = nullptr;  // one reference held by the sheet
};

// The expansion of one object's rows, kept while other objects are shown.
struct KcPropertySheetItemState {
  KcPropertyBag* object = nullptr;  // one reference held by the sheet
  std::vector<unsigned char> expanded;
};

class KcPropertySheet : public CListCtrl, public KiPropertyValueEditorObserver {
  DECLARE_DYNAMIC(KcPropertySheet)
 public:
  static constexpr int kRowHeight = 17;
  static constexpr UINT kEditorId = 7401;
  static constexpr size_t kMaxSavedStates = 16;
  // The private message that lays the columns out again.
  static constexpr UINT kLayoutMessage = 0x1400;
  // The tree pictures' vertical connector (0 to 8 are the row markers).
  static constexpr int kConnectorImage = 9;

  KcPropertySheet();
  ~KcPropertySheet() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The columns, the editor and the font; false without the editor.
  bool Initialize(KcObjectInspectorBar* owner);
  bool SetObject(KcDrawingLevel* level, KcPropertyBag* object, const KcPropertyInfoDLP* infos);
  void Clear() { SetObject(nullptr, nullptr, nullptr); }
  KcPropertyBag* GetObject() const { return m_object; }

  // The list's rows (the shown ones).
  int GetRowCount() const { return GetItemCount(); }
  KcPropertyInfo* GetRowInfo(int row) const;
  // The row's property by its path (groups joined by ".").
  CString GetRowName(int row) const;
  CString GetRowText(int row) const { return GetItemText(row, 1); }
  void SetRowText(int row, const CString& text) { SetItemText(row, 1, text); }
  // The Value cell of a shown row in client pixels.
  CRect GetValueRect(int row) const;
  int GetCurrentRow() const { return m_current; }
  int GetNameWidth() const { return m_nameWidth; }
  // Selects the rows of that path (case ignored) and only those.
  void SelectRowsOfPath(const CString& pathName);
  // Selects the row of the path, expanding the groups on its way; false
  // when the object has no such row.
  bool SelectPath(const CString& pathName);
  KcPropertyValueEditor* GetEditor() const { return m_editor.get(); }
  bool IsEditing() const;

  virtual bool EditNextRow();
  virtual bool EditPreviousRow();
  virtual bool EditFirstRow();
  virtual bool EditLastRow();
  virtual void EndEdit();
  virtual void OnRowStateChanged(int) {}
  virtual void OnRowClicked(int row, int x, int y);
  bool BeginEdit(int row);
  void SelectRow(int row);
  bool IsRowEditable(int row) const;
  // Drops a text on the row under the client point.
  bool DropText(int x, int y, const CString& text, bool prefixEquals, bool intoEditor);
  // The number of characters of the row's text that fit left of x, or -1
  // when x is not right of the Name column.
  int CharPosFromPoint(int row, int x);
  // The insertion caret of a drag (a line 1 pixel wide and 16 high, drawn
  // by inverting) where a text dropped at the client point would go; false,
  // with no caret, when the point is on no Value cell.
  bool ShowDropCaret(CPoint point);
  void HideDropCaret();
  bool IsDropCaretShown() const { return m_caretShown; }
  CRect GetDropCaretRect() const { return m_caretRect; }
  KcPropListDropTarget& GetDropTarget() { return m_dropTarget; }
  // The help context of the row under a client point (the object
  // inspector's), 0 off the rows.
  DWORD GetHelpContextAt(CPoint point) const;
  // F2 (the formula bar's command 47126): the editing ends and the formula
  // bar, when it is shown, takes the focus into its editor; false when
  // there is none shown.
  bool EditInFormulaBar();

  // ------------------------------------------------- editor observer
  void OnEditorSetFocus(KcPropertyValueEditor*) override {}
  void OnEditorKillFocus(KcPropertyValueEditor* editor) override;
  void OnEditorChange(KcPropertyValueEditor* editor) override;
  void OnEditorApply(KcPropertyValueEditor*) override {}

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // The rows of the infos as the sheet builds them (tests read the tree).
  static bool BuildRows(const KcPropertyInfoDLP* infos, int depth, std::vector<KcPropertySheetItem>& rows,
                        bool& treeMode);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnCancelMode();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnLayoutMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool Populate();
  void ReleaseRows();
  void SaveState();
  void LayoutColumns(int nameWidth);
  void PlaceEditor(int row);
  void HideEditor();
  void StoreEditorTextInRow();
  void BroadcastRowSelection();
  // The index into m_rows of a shown row, or -1.
  int RowIndexOf(int item) const;
  int ItemOfRowIndex(int index) const;
  // The shown row under a client point (any column), or -1.
  int RowFromPoint(CPoint point) const;
  bool OnExpander(int item, CPoint point) const;
  void ToggleRow(int item, bool expand, bool collapse);
  void ExpandDeep(int item);
  void InvertDivider(int x);
  // The characters of the row's text that fit into the Value cell left of
  // x and their width, or -1 when x is not right of the Name column.
  int FitText(int row, int x, int& width);
  void InvertCaret();
  void EndDividerDrag(bool apply);

  KcObjectInspectorBar* m_owner = nullptr;
  std::unique_ptr<KcPropertyValueEditor> m_editor;
  KcPropertyBag* m_object = nullptr;
  std::vector<KcPropertySheetItem> m_rows;
  std::vector<KcPropertySheetItemState> m_states;
  bool m_treeMode = false;
  int m_current = -1;
  int m_nameWidth = -1;
  bool m_dragging = false;
  int m_dragStart = 0;
  int m_dragX = 0;
  int m_dragMin = 0;
  int m_dragMax = 0;
  CImageList m_treeImages;
  KcPropListDropTarget m_dropTarget{this};
  bool m_caretShown = false;
  CRect m_caretRect;
};
