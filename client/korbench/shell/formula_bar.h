// The formula bar (control id 36888): the studio's one-line editor of
// property values and formulas, tool bar 21129. In property mode its picker
// (7400, a KcFormulaComboBoxTree) lists the scene and every object of
// the level shown in the active scene editor, each with its properties, and
// its value editor (7401, a KcPropertyValueEditor) edits the picked
// property's value or "=" formula with the control of its type: Return or
// Enter (47468) stores it as an undoable edit, Escape or Cancel (47467)
// puts the stored text back, and the insert commands put a variable
// (47469), a function (47470) or a number format (47493) into it. Picking a
// property tells the other views (hint 45); the bar follows the project's
// hints so that what it shows stays current. In query mode the query
// formula edit (7406) takes the editor's place; inactive, nothing can be
// edited. Tab moves between the picker and the editor.
//
// The picker is filled for the level last handed in, and only when it is
// needed (the next idle pass, a hint that must find an object, a command):
// restoring many scene frames fills it once, for the active one.
//
// The queries that the listed query-link objects use are watched while
// they are listed: their columns are properties of those objects, so a
// changed query lists the level again, and a query leaving its document
// is let go.
#pragma once

#include <memory>
#include <vector>

#include "client/korbench/propsheet/property_value_editor.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/query/diagram/query_grid_formula_edit.h"
#include "client/korbench/query/query_observer.h"
#include "client/korbench/shell/formula_combo_box_tree.h"
#include "datapak/ptr_list.h"
#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/standard_controls.h"

class CView;
class KcDrawingLevel;
class KcProjectDoc;
class KcPropertyBag;
class KcQuery;
class KcQueryGridView;
class KcShapeNode;

class KcFormulaBar : public CToolBar, public KcQueryObserver {
  DECLARE_DYNAMIC(KcFormulaBar)
 public:
  enum KeMode { PropertyMode = 0, QueryMode = 1, InactiveMode = 2 };
  // The picker's and the editors' separators.
  static constexpr int kControlWidth = 300;

  KcFormulaBar();
  ~KcFormulaBar() override;

  BOOL Create(CWnd* pParentWnd, UINT nID);
  // A change broadcast of the project document.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  // The level whose objects the bar edits (none for null).
  void SetLevel(KcProjectDoc* document, KcDrawingLevel* level);
  // Query mode on the query (inactive for null); a level shown is dropped.
  void SetQueryContext(KcProjectDoc* document, KcQuery* query);
  // The query designer's grid view whose current cell the query field
  // edits, in query mode on its query (null: unbound, inactive).
  void SetQueryGridView(KcQueryGridView* view);
  KcDrawingLevel* GetLevel() const { return m_level; }
  int GetMode() const { return m_mode; }
  // As wide as the parent frame's client area.
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

  // Fills the picker for the level when it waits to be filled.
  void EnsurePicker();
  // The picked property to the value editor; with notify, hint 45.
  void OnPropertySelected(bool notify);
  // Lists the level's objects again, keeping the picked property.
  void Refresh(KcDrawingLevel* level);
  // Renamed nodes of the level take their new names in the picker, without
  // listing the level again (a node the picker lacks refreshes it).
  void OnNodesRenamed(KcDrawingLevel* level, const TRefPtrList<KcShapeNode>& nodes);
  // Stores the editor's text for the picked property (command 47468).
  bool ApplyEdit();
  // Puts the stored text back (command 47467).
  void CancelEdit();
  // Tab: from the picker to the value editor and back, in property mode.
  bool MoveFocus();

  KcFormulaComboBoxTree& GetPicker() { return m_picker; }
  KcPropertyValueEditor& GetValueEditor() { return m_editor; }
  KcQueryGridFormulaEditCtrl& GetQueryEdit() { return m_queryEdit; }
  // How many times the bar has told the views which property it picked.
  int GetSelectionBroadcasts() const { return m_selectionBroadcasts; }
  // Whether the picker waits to be filled for the level.
  bool IsPickerPending() const { return m_pickerPending; }

  // The queries watched for the listed query-link objects.
  const std::vector<KcQuery*>& GetObservedQueries() const { return m_observedQueries; }

  void OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc* document) override;
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery*, const CString&) override {}
  // The level shown is listed again.
  void OnQueryModified(KcQuery* query, bool changed) override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnCancelEdit();
  afx_msg void OnApplyEdit();
  afx_msg void OnUpdateEditCommands(CCmdUI* pCmdUI);
  afx_msg void OnInsertVariable();
  afx_msg void OnInsertFunction();
  afx_msg void OnInsertNumberFormat();
  afx_msg void OnUpdateInsertCommands(CCmdUI* pCmdUI);
  afx_msg void OnFocusEditor();
  DECLARE_MESSAGE_MAP()

 private:
  bool FillPicker();
  // Watches the query of every listed query-link object, once each.
  void ObserveLinkedQueries();
  void StopObservingQueries();
  // The picker and the editor forget the level's objects.
  void ClearObjects();
  // The object's interface takes its current descriptions and its items
  // follow them.
  void RefreshObject(KcPropertyBag* object);
  void SelectObjectOf(KcPropertyBag* object);
  // A selection asked for while the picker waits to be filled.
  void SetPending(KcPropertyBag* object, const CString& pathName);
  // Whether the editor is storing a value now (its hints reach the bar).
  bool IsEditorStoring() const;
  void LayoutControls();

  int m_mode = InactiveMode;
  KcProjectDoc* m_document = nullptr;
  KcDrawingLevel* m_level = nullptr;
  KcQuery* m_query = nullptr;
  // The "(Selection)" pseudo-object's interface, apart from the editor's.
  std::unique_ptr<KcPropertyInterface> m_selection;
  KcFormulaComboBoxTree m_picker;
  KcPropertyValueEditor m_editor;
  KcQueryGridFormulaEditCtrl m_queryEdit;
  bool m_created = false;
  bool m_editable = false;
  bool m_pickerPending = false;
  KcPropertyBag* m_pendingObject = nullptr;
  CString m_pendingPath;
  int m_selectionBroadcasts = 0;
  // Each with a reference and the bar among its observers.
  std::vector<KcQuery*> m_observedQueries;
};
