// The property sheet of the object inspector's tray, in the small form the
// inspector needs until the full property sheet replaces it.
//
// KcPropertySheet is a report list of one row per published property of
// the object shown: the property's dotted path name and the text of its
// value (its formula or constant as typed, else its default's text).
// Beside the list, the value edit (its own control number) takes a new
// text for the selected row; Return in it hands the text to the
// inspector's EditValue.
#pragma once

#include <vector>

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/controls/standard_controls.h"

class KcObjectInspectorBar;
class KcPropertyBag;
class KcPropertyInfo;
class KcPropertyInfoDLP;

class KcPropertySheet : public CListCtrl {
  DECLARE_DYNAMIC(KcPropertySheet)
 public:
  // The value edit's height under the list.
  static constexpr int kEditHeight = 20;

  KcPropertySheet() = default;
  ~KcPropertySheet() override;

  // The list (report view, one selected row) and the value edit, both
  // children of the parent.
  bool CreateSheet(CWnd* parent, UINT id, UINT editId, DWORD style);
  void InitSheet(KcObjectInspectorBar* bar) { m_bar = bar; }
  // The rows of the object's published descriptions, depth first; the
  // sheet keeps the object and the descriptions with a reference each.
  bool ShowObject(KcPropertyBag* object, const KcPropertyInfoDLP* infos);
  // Deletes every row.
  void Clear();
  // The list over the area less the edit's height, the edit under it.
  void Place(const CRect& area, bool show);

  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  KcPropertyInfo* GetRowInfo(int row) const;
  CString GetRowName(int row) const { return GetItemText(row, 0); }
  CString GetRowText(int row) const { return GetItemText(row, 1); }
  void SetRowText(int row, const CString& text) { SetItemText(row, 1, text); }
  // The first selected row, or -1.
  int GetSelectedRow() const;
  // Selects the rows of that path (case ignored) and only those.
  void SelectRowsOfPath(const CString& pathName);

  CEdit& GetValueEdit() { return m_edit; }
  // Return in the value edit: the selected row's description and the
  // edit's text go to the inspector; false without a row.
  bool CommitEdit();
  // The selected row's text into the edit.
  void LoadEdit();

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  void AddRows(const KcPropertyInfoDLP& infos);
  void ReleaseRows();

  KcObjectInspectorBar* m_bar = nullptr;
  KcPropertyBag* m_object = nullptr;
  std::vector<KcPropertyInfo*> m_rows;
  CEdit m_edit;
};
