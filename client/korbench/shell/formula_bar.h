// The formula bar (control id 36888): the studio's one-line editor of
// property values and formulas. In property mode its picker (7400) lists
// the scene and every object of the level shown in the active scene
// editor, each followed by its properties, and its value edit (7401) edits
// the picked property's value or "=" formula: Return stores it as an
// undoable edit, Escape puts the stored text back. Picking a property tells
// the other views (hint 44's partner, hint 45); the bar follows the
// project's hints so that what it shows stays current. In query mode the
// query formula edit (7406) takes the value edit's place; inactive, nothing
// can be edited. Tab moves between the picker and the value edit.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/query/diagram/query_grid_formula_edit.h"
#include "platform/afx/bars/bars.h"
#include "datapak/ptr_list.h"
#include "platform/afx/controls/standard_controls.h"

class CView;
class KcColumnDLP;
class KcDrawingLevel;
class KcFormulaBar;
class KcProjectDoc;
class KcPropertyBag;
class KcPropertyInfo;
class KcQuery;
class KcQueryGridView;
class KcShapeNode;
class KcVariableDLP;

// The picker: one item per object, then one per property of it (named
// "Object.Property.Path"), in the order of the level. It keeps an index of its objects' items by
// name, so finding an object (a selection in the scene editor) takes no
// walk over the items.
class KcFormulaBarPicker : public CComboBox {
 public:
  struct Item {
    KcPropertyInterface* object = nullptr;  // not owned
    KcPropertyInfo* property = nullptr;     // null for the object's own item
  };

  // Empties the list and lists the interfaces; false when an item could not
  // be added.
  bool Fill(const KcPropertyInterfaceDLP& interfaces);
  // Appends an object with its properties as the last items.
  bool AddObject(KcPropertyInterface* object);
  // Removes an object's items.
  void RemoveObject(const CString& name);
  // The object's items take its new name (the interface's, already set),
  // in place; false when the old name is not listed.
  bool RenameObject(KcPropertyInterface* object, const CString& oldName);
  void Empty();
  // The object's first property (or its own item when it has none);
  // false when the object is not listed.
  bool SelectObject(const CString& name);
  // The object's property of that path (case ignored).
  bool SelectProperty(const CString& name, const CString& pathName);
  // The selected item, or an empty one.
  Item GetSelectedItem() const;
  // The index of an object's own item, or -1.
  int FindObject(const CString& name) const;
  int GetItemTotal() const { return static_cast<int>(m_items.size()); }

 private:
  bool AddItems(KcPropertyInterface* object, const KcPropertyInfoDLP& infos);
  void Reindex(int from);
  static std::string Key(const CString& name);

  std::vector<Item> m_items;
  std::unordered_map<std::string, int> m_objectItems;
};

// The value edit: Return applies, Escape cancels.
class KcFormulaValueEdit : public CEdit {
 public:
  explicit KcFormulaValueEdit(KcFormulaBar* bar) : m_bar(bar) {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  KcFormulaBar* m_bar;
};

class KcFormulaBar : public CToolBar, public KcFunctionParserSite {
  DECLARE_DYNAMIC(KcFormulaBar)
 public:
  enum KeMode { PropertyMode = 0, QueryMode = 1, InactiveMode = 2 };
  // Its band keeps this width.
  static constexpr int kFixedWidth = 400;
  static constexpr int kPickerWidth = 170;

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
  KcQueryGridFormulaEditCtrl& GetQueryEdit() { return m_queryEdit; }
  KcDrawingLevel* GetLevel() const { return m_level; }
  int GetMode() const { return m_mode; }
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

  // The picked property to the value edit; with notify, hint 45.
  void OnPropertySelected(bool notify);
  // Lists the level's objects again, keeping the picked property.
  void Refresh(KcDrawingLevel* level);
  // Renamed nodes of the level take their new names in the picker, without
  // listing the level again (a node the picker lacks refreshes it).
  void OnNodesRenamed(KcDrawingLevel* level, const TRefPtrList<KcShapeNode>& nodes);
  // Stores the edit's text for the picked property (command 47468).
  bool ApplyEdit();
  // Puts the stored text back (command 47467).
  void CancelEdit();
  // Tab: from the picker to the value edit and back, in property mode.
  bool MoveFocus();

  KcFormulaBarPicker& GetPicker() { return m_picker; }
  // How many times the bar has told the views which property it picked.
  int GetSelectionBroadcasts() const { return m_selectionBroadcasts; }
  CEdit& GetValueEdit() { return m_valueEdit; }

  // ------------------------------------------------- parser site
  bool GetParseOptions(DWORD& options) override;
  bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) override;
  void ReportError(const CString& text) override;
  void BeginParse() override {}
  void EndParse() override {}

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnCancelEdit();
  afx_msg void OnApplyEdit();
  afx_msg void OnUpdateEditCommands(CCmdUI* pCmdUI);
  afx_msg void OnFocusEditor();
  DECLARE_MESSAGE_MAP()

 private:
  bool FillPicker();
  void ClearObjects();
  // The stored text of the picked property.
  CString GetStoredText() const;
  void LayoutControls();

  int m_mode = InactiveMode;
  KcProjectDoc* m_document = nullptr;
  KcDrawingLevel* m_level = nullptr;
  KcQuery* m_query = nullptr;
  KcPropertyInterfaceDLP m_interfaces;
  // The "(Selection)" pseudo-object's interface, apart from the list.
  std::unique_ptr<KcPropertyInterface> m_selection;
  std::unique_ptr<KcVariableDLP> m_variables;
  std::unique_ptr<KcColumnDLP> m_columns;
  KcFormulaBarPicker m_picker;
  KcFormulaValueEdit m_valueEdit;
  KcQueryGridFormulaEditCtrl m_queryEdit;
  bool m_created = false;
  bool m_editable = false;
  int m_selectionBroadcasts = 0;
};
