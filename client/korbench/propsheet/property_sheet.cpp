/*
 * Shows an object's properties as an owner-drawn list of names and values and edits a value in
 * place with one editor window that is moved over the cell. SetObject flattens the property tree
 * into m_rows, parents before children, and Populate inserts only the rows not hidden by a closed
 * group. Item numbers and row indexes therefore differ; the item data leads from one to the other,
 * and m_current is an item number. The editor reports back as an observer, and selections and
 * typing go out to the document's views as hints.
 */
#include "client/korbench/propsheet/property_sheet.h"

#include <algorithm>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/formula_bar.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field.h"
#include "gpk/props/property_info.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcPropertySheet, CListCtrl)

BEGIN_MESSAGE_MAP(KcPropertySheet, CListCtrl)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_CANCELMODE()
ON_WM_DESTROY()
ON_MESSAGE(KcPropertySheet::kLayoutMessage, OnLayoutMessage)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

namespace {
namespace property_sheet {

// The pointer is cleared after the release, so a second call on the same state does nothing.
void ReleaseStateObject(KcPropertySheetItemState& state) {
  if (state.object != nullptr) state.object->Release();
  state.object = nullptr;
}

bool IsKeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

}  // namespace property_sheet
}  // namespace

KcPropertySheet::KcPropertySheet() = default;

KcPropertySheet::~KcPropertySheet() {
  if (m_editor != nullptr) {
    // The sheet stops observing before the editor window goes, so notifications sent while it is
    // destroyed do not reach a sheet that is being torn down.
    m_editor->RemoveObserver(this);
    if (m_editor->GetSafeHwnd() != nullptr) m_editor->DestroyWindow();
  }
  ReleaseRows();
  for (KcPropertySheetItemState& state : m_states) property_sheet::ReleaseStateObject(state);
}

BOOL KcPropertySheet::PreCreateWindow(CREATESTRUCT& cs) {
  // LVS_OWNERDRAWFIXED is what brings in DrawItem and the WM_MEASUREITEM that OnChildNotify
  // answers; without it the tree marks and the fixed row height are lost.
  cs.style |= WS_CHILD | WS_CLIPCHILDREN | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOLABELWRAP |
              LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER;
  return CListCtrl::PreCreateWindow(cs);
}

// The list window must exist already, because columns, styles and images are set by messages to
// it. Only a failed creation of the editor window makes this return false; without the image list
// the rows are drawn with no tree marks.
bool KcPropertySheet::Initialize(KcObjectInspectorBar* owner) {
  m_owner = owner;
  InsertColumn(0, "Name", LVCFMT_LEFT, 100);
  InsertColumn(1, "Value", LVCFMT_LEFT, 100);
  ModifyStyle(WS_HSCROLL, 0);
  if (m_treeImages.Create(IDB_PROPERTY_TREE, 22, 0, CLR_DEFAULT)) SetImageList(&m_treeImages, LVSIL_SMALL);
  m_editor = std::make_unique<KcPropertyValueEditor>(owner);
  m_editor->AddObserver(this);
  m_dropTarget.Register(this);
  // WS_VISIBLE is left out: IsEditing goes by visibility, so it stays false until the editor is
  // shown.
  if (!m_editor->Create(this, kEditorId, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, 0)) return false;
  if (CFont* font = KcUtils::GetDefaultUIFont()) {
    SetFont(font);
    m_editor->SetFont(font);
  }
  return true;
}

// ------------------------------------------------------------------ rows

bool KcPropertySheet::BuildRows(const KcPropertyInfoDLP* infos, int depth, std::vector<KcPropertySheetItem>& rows,
                                bool& treeMode) {
  // No list is a valid empty result, not a failure.
  if (infos == nullptr) return true;
  // One nested row is enough to switch the whole sheet to tree drawing, with its indents and
  // markers.
  if (depth > 0) treeMode = true;
  int last = -1;
  for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos->GetNext(position);
    if (info == nullptr || !info->IsPublic()) continue;
    const bool group = info->GetFieldType() == CFInterface;
    const bool children = info->GetChildren() != nullptr && !info->GetChildren()->IsEmpty();
    // A group without children has nothing to open or edit, so it gets no row.
    if (group && !children) continue;
    KcPropertySheetItem row;
    row.hasChildren = group && children;
    row.isChild = depth > 0;
    row.depth = depth;
    row.info = info;
    // The row holds a plain pointer; this reference belongs to it and is given back in
    // ReleaseRows.
    info->AddRef();
    // An index is kept rather than a pointer, because the recursion below grows the vector and may
    // move its elements.
    last = static_cast<int>(rows.size());
    rows.push_back(row);
    // The children follow their parent directly. A group G with children a and b, followed by c,
    // gives G, a, b, c with depths 0, 1, 1, 0, and isLast is set on b and c.
    if (row.hasChildren && !BuildRows(info->GetChildren(), depth + 1, rows, treeMode)) return false;
  }
  if (last >= 0) rows[static_cast<size_t>(last)].isLast = true;
  return true;
}

// Gives back the references taken in BuildRows and SetObject. The list items still carry row
// indexes afterwards, but RowIndexOf answers -1 for them while m_rows is empty.
void KcPropertySheet::ReleaseRows() {
  for (KcPropertySheetItem& row : m_rows)
    if (row.info != nullptr) row.info->Release();
  m_rows.clear();
  if (m_object != nullptr) m_object->Release();
  m_object = nullptr;
  m_treeMode = false;
}

// Keeps at most one state per object, the newest at the back. A state holds a reference on its
// object, so the address cannot be taken over by another object and match by mistake.
void KcPropertySheet::SaveState() {
  if (m_object == nullptr) return;
  for (auto state = m_states.begin(); state != m_states.end(); ++state)
    if (state->object == m_object) {
      property_sheet::ReleaseStateObject(*state);
      m_states.erase(state);
      break;
    }
  if (m_rows.empty()) return;
  KcPropertySheetItemState state;
  state.object = m_object;
  m_object->AddRef();
  // The flags go by row index over all rows, hidden ones included; SetObject relies on that order
  // when it puts them back.
  for (const KcPropertySheetItem& row : m_rows) state.expanded.push_back(row.expanded ? 1 : 0);
  m_states.push_back(std::move(state));
  if (m_states.size() > kMaxSavedStates) {
    // The front is the state saved longest ago. Its reference is released before the entry is
    // erased, since erasing alone would not do it.
    property_sheet::ReleaseStateObject(m_states.front());
    m_states.erase(m_states.begin());
  }
}

bool KcPropertySheet::SetObject(KcDrawingLevel* level, KcPropertyBag* object, const KcPropertyInfoDLP* infos) {
  // The edit is closed first, while the rows and the object it belongs to are still there.
  EndEdit();
  if (m_editor != nullptr) m_editor->SetLevel(level, true);
  // What was selected and current on the same object is found again by
  // path name after the rebuild.
  std::vector<CString> selected;
  CString currentPath;
  if (object != nullptr && object == m_object) {
    for (int item = 0; item < GetRowCount(); ++item)
      if (GetItemState(item, LVIS_SELECTED) != 0) selected.push_back(GetRowName(item));
    if (KcPropertyInfo* info = GetRowInfo(m_current)) currentPath = info->GetPathName();
  }
  // Must come before ReleaseRows, which clears the object and the rows that are saved here.
  SaveState();
  if (GetSafeHwnd() != nullptr) DeleteAllItems();
  ReleaseRows();
  m_current = -1;
  // A null object just leaves the sheet empty, which counts as success.
  if (object == nullptr) return true;
  bool treeMode = false;
  if (!BuildRows(infos, 0, m_rows, treeMode)) {
    // A failed build may have added some rows already; their references are given back here.
    ReleaseRows();
    return false;
  }
  m_treeMode = treeMode;
  // Saved flags are used only when the number of rows is the same, since they are matched by index
  // alone.
  for (const KcPropertySheetItemState& state : m_states)
    if (state.object == object && state.expanded.size() == m_rows.size())
      for (size_t index = 0; index < m_rows.size(); ++index) m_rows[index].expanded = state.expanded[index] != 0;
  object->AddRef();
  m_object = object;
  // The rows and the object are kept even when there is no window yet; only the filling of the
  // list is reported as failed.
  if (GetSafeHwnd() == nullptr || !Populate()) return false;
  for (int item = 0; item < GetRowCount(); ++item) {
    const CString path = GetRowName(item);
    if (std::find(selected.begin(), selected.end(), path) != selected.end())
      SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (!currentPath.IsEmpty() && path == currentPath) m_current = item;
  }
  return true;
}

bool KcPropertySheet::Populate() {
  if (m_object == nullptr) {
    DeleteAllItems();
    return false;
  }
  // One past the last item in view, used at the end to restore the scroll position. With top item
  // 5 and 10 rows to a page this is 15, and showing item 14 after the refill brings item 5 back to
  // the top. If only 8 items are left, the clamp picks item 7.
  const int remembered = GetTopIndex() + GetCountPerPage();
  SetRedraw(FALSE);
  DeleteAllItems();
  bool filled = true;
  int item = 0;
  for (size_t index = 0; index < m_rows.size() && filled; ++index) {
    const KcPropertySheetItem& row = m_rows[index];
    // The item data carries the index into m_rows, which is the only link from a list item to its
    // row.
    const int inserted =
        InsertItem(LVIF_TEXT | LVIF_PARAM, item, row.info->GetName(), 0, 0, 0, static_cast<LPARAM>(index));
    if (inserted < 0) {
      filled = false;
      break;
    }
    if (row.info->IsDispatchData()) {
      // The control's state is kept in the default value, where the custom
      // control reads it; the cell stays empty.
      KcPropertyInfo* leaf = nullptr;
      KcPropertyBag* holder = m_object->ResolvePath(row.info, &leaf);
      KcPropertyInfo* described = leaf != nullptr ? leaf : row.info;
      if (holder != nullptr && row.info->GetDefaultValue() != nullptr)
        if (const KcPropertyValue* value = holder->GetPropertyValue(described))
          row.info->GetDefaultValue()->SetValue(value->GetText());
      // ResolvePath hands the leaf over with a reference, which is released once the value has
      // been read.
      if (leaf != nullptr) leaf->Release();
    } else if (!SetItemText(inserted, 1, KcPropertyValueEditorCtrl::GetPropertyText(m_object, row.info, true))) {
      filled = false;
    }
    ++item;
    // Skips every deeper row after a closed group. With depths 0, 1, 2, 0 and the first row
    // closed, the next item inserted is the fourth row.
    if (row.hasChildren && !row.expanded)
      while (index + 1 < m_rows.size() && m_rows[index + 1].depth > row.depth) ++index;
  }
  LayoutColumns(m_nameWidth);
  SetRedraw(TRUE);
  Invalidate();
  const int count = GetItemCount();
  if (count > 0) EnsureVisible(std::clamp(remembered - 1, 0, count - 1), FALSE);
  return filled;
}

// Turns an item number into an index into m_rows, or -1 when either is out of range, so callers
// can pass -1 or an outdated number.
int KcPropertySheet::RowIndexOf(int item) const {
  if (item < 0 || item >= GetItemCount()) return -1;
  const auto index = static_cast<int>(GetItemData(item));
  return index >= 0 && index < static_cast<int>(m_rows.size()) ? index : -1;
}

int KcPropertySheet::RowFromPoint(CPoint point) const {
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) return -1;
  // The search starts at the first item in view and ends with -1 for a point below the last row.
  for (int item = std::max(0, GetTopIndex()); item < GetItemCount(); ++item) {
    CRect bounds;
    if (!GetItemRect(item, &bounds, LVIR_BOUNDS)) return -1;
    if (point.y < bounds.top) return -1;
    if (point.y < bounds.bottom) return item;
  }
  return -1;
}

// The reverse of RowIndexOf. A row inside a closed group has no item and gives -1.
int KcPropertySheet::ItemOfRowIndex(int index) const {
  for (int item = 0; item < GetItemCount(); ++item)
    if (RowIndexOf(item) == index) return item;
  return -1;
}

KcPropertyInfo* KcPropertySheet::GetRowInfo(int row) const {
  const int index = RowIndexOf(row);
  return index >= 0 ? m_rows[static_cast<size_t>(index)].info : nullptr;
}

CString KcPropertySheet::GetRowName(int row) const {
  KcPropertyInfo* info = GetRowInfo(row);
  // The path name, not the displayed name: leaves in different groups may share a displayed name,
  // and the path is what SetObject and SelectPath compare.
  return info != nullptr ? info->GetPathName() : CString();
}

bool KcPropertySheet::IsRowEditable(int row) const {
  KcPropertyInfo* info = GetRowInfo(row);
  return info != nullptr && info->GetFieldType() != CFInterface;
}

bool KcPropertySheet::IsEditing() const {
  // IsWindowVisible also looks at the parents, so while the bar around the sheet is hidden no edit
  // counts as open.
  return m_editor != nullptr && m_editor->GetSafeHwnd() != nullptr && m_editor->IsWindowVisible();
}

// ---------------------------------------------------------------- layout

void KcPropertySheet::LayoutColumns(int nameWidth) {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  int usable = client.Width();
  // When the rows overflow but the list does not show its scroll bar yet, the bar's width is set
  // aside, so the value column does not end up underneath it.
  if (GetItemCount() * kRowHeight > client.Height() && (GetStyle() & WS_VSCROLL) == 0)
    usable -= ::GetSystemMetrics(SM_CXVSCROLL);
  usable = std::max(0, usable);
  // A negative width means none has been chosen yet and splits the space in half.
  const int name = nameWidth < 0 ? usable / 2 : std::min(nameWidth, usable);
  SetColumnWidth(0, name);
  SetColumnWidth(1, usable - name);
  // The editor is a separate window and does not move with the columns, so it is placed again.
  if (IsEditing()) PlaceEditor(m_current);
  Invalidate();
}

CRect KcPropertySheet::GetValueRect(int row) const {
  CRect item;
  if (!GetItemRect(row, &item, LVIR_BOUNDS)) return CRect();
  const int name = GetColumnWidth(0);
  const int value = GetColumnWidth(1);
  return CRect(item.left + name, item.top, item.left + name + value, item.bottom);
}

void KcPropertySheet::PlaceEditor(int row) {
  CRect item;
  if (m_editor == nullptr || !GetItemRect(row, &item, LVIR_BOUNDS)) return;
  const int value = GetColumnWidth(1);
  const int left = item.left + GetColumnWidth(0) + 1;
  // The extra pixel on the left and the one less in height leave the grid lines free. The call
  // neither shows nor activates the editor.
  m_editor->SetWindowPos(nullptr, left, item.top, std::max(0, value - 1), std::max(0, item.Height() - 1),
                         SWP_NOACTIVATE | SWP_NOZORDER);
}

void KcPropertySheet::OnSize(UINT nType, int cx, int cy) {
  ModifyStyle(WS_HSCROLL, 0);
  CListCtrl::OnSize(nType, cx, cy);
  // The first real size gives the name column two thirds of the width: 300 pixels give 200. After
  // that m_nameWidth changes only through a divider drag.
  if (cx >= 2 && m_nameWidth == -1) m_nameWidth = (2 * cx) / 3;
  // Posted, not called: the columns are laid out after the list has finished with the size change
  // and its scroll bar is up to date.
  PostMessage(kLayoutMessage, 1);
}

void KcPropertySheet::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
  PostMessage(kLayoutMessage, 1);
}

LRESULT KcPropertySheet::OnLayoutMessage(WPARAM, LPARAM) {
  LayoutColumns(m_nameWidth);
  return 0;
}

// ------------------------------------------------------------------ help

DWORD KcPropertySheet::GetHelpContextAt(CPoint point) const {
  return RowFromPoint(point) >= 0 ? static_cast<DWORD>(HID_BASE_RESOURCE + IDS_OBJECT_INSPECTOR_HELP) : 0;
}

LRESULT KcPropertySheet::OnHelpHitTest(WPARAM, LPARAM lParam) {
  // The coordinates are signed; the casts through short keep negative ones, as found on a monitor
  // to the left of or above the main one, from turning into large positive numbers.
  return static_cast<LRESULT>(
      GetHelpContextAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))));
}

// -------------------------------------------------------------- painting

BOOL KcPropertySheet::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  CBrush* brush = CDC::GetHalftoneBrush();
  CBrush* before = brush != nullptr ? pDC->SelectObject(brush) : nullptr;
  const int name = GetColumnWidth(0);
  pDC->PatBlt(name - 1, client.top, 1, client.Height(), PATCOPY);
  // The lines are counted from the top of the client area, so they also fill the space below the
  // last row. They meet the rows only because the rows are exactly kRowHeight tall.
  for (int y = kRowHeight - 1; y < client.bottom; y += kRowHeight) pDC->PatBlt(client.left, y, client.Width(), 1, PATCOPY);
  if (before != nullptr) pDC->SelectObject(before);
  return TRUE;
}

void KcPropertySheet::DrawItem(LPDRAWITEMSTRUCT draw) {
  const int item = static_cast<int>(draw->itemID);
  const int index = RowIndexOf(item);
  if (index < 0) return;
  const KcPropertySheetItem& row = m_rows[static_cast<size_t>(index)];
  CDC* dc = CDC::FromHandle(draw->hDC);
  const CRect bounds = draw->rcItem;
  const int name = GetColumnWidth(0);
  const int value = GetColumnWidth(1);
  // The highlight needs the focus on the list itself and no open edit. That is why the two focus
  // handlers repaint the sheet.
  const bool highlight = ::GetFocus() == m_hWnd && !IsEditing() && GetItemState(item, LVIS_SELECTED) != 0;
  const COLORREF back = ::GetSysColor(highlight ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF text = ::GetSysColor(highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  // The text starts 11 pixels further in for each level, after 18 for the marker: depth 2 gives
  // 40. A flat sheet needs only 1.
  const int indent = m_treeMode ? 11 * row.depth + 18 : 1;
  // The name, then the tree's marks over its indent.
  CRect nameCell(bounds.left + indent, bounds.top, bounds.left + name - 1, bounds.bottom - 1);
  dc->SetBkColor(back);
  dc->SetTextColor(text);
  dc->ExtTextOut(bounds.left + indent, bounds.top + 1, ETO_CLIPPED | ETO_OPAQUE, &nameCell, row.info->GetName(),
                 nullptr);
  if (m_treeMode && m_treeImages.GetSafeHandle() != nullptr) {
    // The connectors of the ancestors that have siblings still to come,
    // then the row's own marker.
    for (int level = row.depth - 1; level >= 1; --level)
      for (int before = index - 1; before >= 0; --before) {
        // The nearest earlier row at this depth is the ancestor, since parents come before their
        // children. If it is the last of its siblings, no line runs on past this row.
        const KcPropertySheetItem& above = m_rows[static_cast<size_t>(before)];
        if (above.depth != level) continue;
        if (!above.isLast)
          m_treeImages.Draw(dc, kConnectorImage, CPoint(bounds.left + 11 * level - 7, bounds.top), ILD_TRANSPARENT);
        break;
      }
    // Picks the image: 0 for a top row, 1 for a last child, 2 for another child, plus 3 for an
    // open group or 6 for a row without children. A closed group in the middle is 2, the same
    // group open is 5, and a leaf in its place is 8.
    int marker = row.depth == 0 ? 0 : row.isLast ? 1 : 2;
    if (row.hasChildren && row.expanded) marker += 3;
    if (!row.hasChildren) marker += 6;
    m_treeImages.Draw(dc, marker, CPoint(bounds.left + 11 * row.depth - 7, bounds.top), ILD_TRANSPARENT);
  }
  CRect valueCell(bounds.left + name, bounds.top, bounds.left + name + value, bounds.bottom - 1);
  // The value keeps the window colours even in the selected row; only the name is highlighted.
  dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
  dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  dc->ExtTextOut(bounds.left + name + 1, bounds.top + 1, ETO_CLIPPED | ETO_OPAQUE, &valueCell, GetItemText(item, 1),
                 nullptr);
}

BOOL KcPropertySheet::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_MEASUREITEM) {
    // The height must be kRowHeight, because the grid lines and the overflow test in LayoutColumns
    // count in that unit.
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kRowHeight;
    if (pResult != nullptr) *pResult = TRUE;
    return TRUE;
  }
  return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

// ------------------------------------------------------- selecting, edit

void KcPropertySheet::SelectRow(int row) {
  // Choosing the current row again only repaints it and sends no hint. Callers that have refilled
  // the list set m_current to -1 first to get past this.
  if (row == m_current) {
    CRect item;
    if (GetItemRect(row, &item, LVIR_BOUNDS)) InvalidateRect(&item);
    return;
  }
  if (m_current >= 0 && m_current < GetItemCount()) SetItemState(m_current, 0, LVIS_SELECTED | LVIS_FOCUSED);
  m_current = row;
  // A row out of range, such as -1, leaves nothing selected and sends nothing.
  if (row >= 0 && row < GetItemCount()) {
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    BroadcastRowSelection();
  }
}

void KcPropertySheet::BroadcastRowSelection() {
  KcPropertyInfo* info = GetRowInfo(m_current);
  // The owner's current object goes first; the sheet's own is used only when there is no owner.
  KcPropertyBag* object = m_owner != nullptr ? m_owner->GetCurrentObject() : m_object;
  KcProjectDoc* document = object != nullptr ? object->GetDocument() : nullptr;
  if (info == nullptr || document == nullptr) return;
  KcHintPropertyValueSel hint(object, info->GetPathName());
  document->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(m_owner), HintPropertySelected, &hint);
}

// Opens the editor on an item, or returns false for a group row, an invalid number or a missing
// editor. An edit already open on the same item is left alone, with the text typed so far.
bool KcPropertySheet::BeginEdit(int row) {
  if (!IsRowEditable(row) || m_editor == nullptr) return false;
  if (IsEditing() && row == m_current) return true;
  SetRedraw(FALSE);
  // The old edit is closed before Edit loads the next property, so that an apply on loss of focus
  // still meets the property it belongs to.
  if (IsEditing()) HideEditor();
  PlaceEditor(row);
  m_editor->Edit(m_object, GetRowInfo(row));
  SelectRow(row);
  m_editor->SetFocus();
  SetRedraw(TRUE);
  Invalidate();
  return true;
}

void KcPropertySheet::HideEditor() {
  if (m_editor == nullptr || m_editor->GetSafeHwnd() == nullptr) return;
  const HWND focus = ::GetFocus();
  // The focus is taken back to the list before the editor is hidden; otherwise keys would go on to
  // a window that cannot be seen.
  if (focus != nullptr && (focus == m_editor->GetSafeHwnd() || ::IsChild(m_editor->GetSafeHwnd(), focus))) SetFocus();
  m_editor->ShowWindow(SW_HIDE);
}

void KcPropertySheet::EndEdit() {
  if (!IsEditing()) return;
  HideEditor();
  // Unlike HideEditor, this also forgets the current row.
  m_current = -1;
}

void KcPropertySheet::StoreEditorTextInRow() {
  if (!IsEditing()) return;
  // Read before Apply, so the text goes to the row that was edited even if m_current changes
  // meanwhile. The range is checked afterwards for the same reason.
  const int row = m_current;
  CString text;
  if (m_editor->Apply())
    m_editor->GetWindowText(text);
  else
    text.LoadString(IDS_PROPERTY_VALUE_ERROR);
  if (row >= 0 && row < GetItemCount()) SetRowText(row, text);
}

void KcPropertySheet::OnRowClicked(int row, int x, int) {
  // Right of the name column a click means editing; a group row cannot be edited, so the selection
  // is dropped. A click on the name closes an open edit and only selects.
  if (x > GetColumnWidth(0)) {
    if (!BeginEdit(row)) SelectRow(-1);
    return;
  }
  if (row == m_current && !IsEditing()) return;
  SetRedraw(FALSE);
  HideEditor();
  SelectRow(row);
  SetRedraw(TRUE);
  Invalidate();
}

// With no current row (-1) the next row is item 0, while there is no previous one. A group row in
// the way makes the call fail; it is not skipped.
bool KcPropertySheet::EditNextRow() { return m_current + 1 < GetItemCount() && BeginEdit(m_current + 1); }
bool KcPropertySheet::EditPreviousRow() { return m_current > 0 && BeginEdit(m_current - 1); }
bool KcPropertySheet::EditFirstRow() { return BeginEdit(0); }
// On an empty list this asks for item -1, which BeginEdit turns down.
bool KcPropertySheet::EditLastRow() { return BeginEdit(GetItemCount() - 1); }

// Sets the item states directly instead of calling SelectRow, so no selection hint goes out from
// here. Without a match m_current stays as it was.
void KcPropertySheet::SelectRowsOfPath(const CString& pathName) {
  for (int row = 0; row < GetRowCount(); ++row) {
    const bool match = GetRowName(row).CompareNoCase(pathName) == 0;
    SetItemState(row, match ? LVIS_SELECTED : 0, LVIS_SELECTED);
    if (match) m_current = row;
  }
}

bool KcPropertySheet::SelectPath(const CString& pathName) {
  // The groups on the way open as a click on their expanders would.
  for (size_t index = 0; index < m_rows.size(); ++index) {
    const CString path = m_rows[index].info->GetPathName();
    if (path.CompareNoCase(pathName) == 0) {
      int item = ItemOfRowIndex(static_cast<int>(index));
      if (item < 0) return false;
      if (IsEditing()) HideEditor();
      SelectRow(item);
      EnsureVisible(item, FALSE);
      return true;
    }
    // The dot is part of the comparison: for "A.B.C" the group "A.B" opens, but "A.Bx" does not.
    // As parents come first, each group on the way is open before its children are reached, and
    // ToggleRow leaves the indexes in m_rows unchanged.
    if (m_rows[index].hasChildren && !m_rows[index].expanded &&
        pathName.GetLength() > path.GetLength() && pathName.Left(path.GetLength() + 1).CompareNoCase(path + ".") == 0) {
      const int item = ItemOfRowIndex(static_cast<int>(index));
      if (item < 0) return false;
      ToggleRow(item, true, false);
    }
  }
  return false;
}

// ------------------------------------------------------------ expanding

bool KcPropertySheet::OnExpander(int item, CPoint point) const {
  const int index = RowIndexOf(item);
  if (!m_treeMode || index < 0 || !m_rows[static_cast<size_t>(index)].hasChildren) return false;
  CRect bounds;
  if (!GetItemRect(item, &bounds, LVIR_BOUNDS)) return false;
  const int depth = m_rows[static_cast<size_t>(index)].depth;
  // The zone is 11 pixels wide and moves with the depth: at depth 1 and a left edge of 0 it covers
  // x from 15 to 25.
  return point.x >= bounds.left + 11 * depth + 4 && point.x < bounds.left + 11 * depth + 15 &&
         point.y >= bounds.top + 2 && point.y < bounds.bottom - 3;
}

// The two flags say which directions are allowed. Both together flip the group, as a click does;
// expand alone never closes an open group, and collapse alone never opens a closed one.
void KcPropertySheet::ToggleRow(int item, bool expand, bool collapse) {
  const int index = RowIndexOf(item);
  if (index < 0) return;
  KcPropertySheetItem& row = m_rows[static_cast<size_t>(index)];
  if (!row.hasChildren) return;
  if ((row.expanded && !collapse) || (!row.expanded && !expand)) return;
  row.expanded = !row.expanded;
  const bool current = item == m_current;
  // Only items below the toggled one come or go, so its own number still holds after the refill.
  Populate();
  OnRowStateChanged(item);
  if (current) {
    // The refill deleted the item along with its selection; with -1 here SelectRow selects it anew
    // instead of returning early.
    m_current = -1;
    SelectRow(item);
  }
}

void KcPropertySheet::ExpandDeep(int item) {
  const int first = RowIndexOf(item);
  if (first < 0) return;
  bool changed = false;
  const int depth = m_rows[static_cast<size_t>(first)].depth;
  for (size_t index = static_cast<size_t>(first); index < m_rows.size(); ++index) {
    // The first row that is not deeper ends the subtree.
    if (index != static_cast<size_t>(first) && m_rows[index].depth <= depth) break;
    if (m_rows[index].hasChildren && !m_rows[index].expanded) {
      m_rows[index].expanded = true;
      changed = true;
    }
  }
  if (!changed) return;
  // All groups are opened first and the list is filled once, not once for each group.
  Populate();
  m_current = -1;
  SelectRow(item);
}

// ----------------------------------------------------------------- mouse

void KcPropertySheet::InvertDivider(int x) {
  CClientDC dc(this);
  CRect client;
  GetClientRect(&client);
  CBrush* brush = CDC::GetHalftoneBrush();
  CBrush* before = brush != nullptr ? dc.SelectObject(brush) : nullptr;
  // PATINVERT is an exclusive or: drawing again at the same x removes the line. Each call that
  // shows it therefore needs a second one at the same place, which is why m_dragX is changed only
  // between two calls.
  dc.PatBlt(x - 2, client.top, 4, client.Height(), PATINVERT);
  if (before != nullptr) dc.SelectObject(before);
}

void KcPropertySheet::EndDividerDrag(bool apply) {
  if (!m_dragging) return;
  // Cleared before the capture is released, so that nothing triggered by the release ends the drag
  // again and draws a stray line.
  m_dragging = false;
  InvertDivider(m_dragX);
  if (GetCapture() == this) ::ReleaseCapture();
  if (apply && m_dragX != m_dragStart) {
    // The width changes by the distance dragged: a column of 100 pulled from 100 to 130 becomes
    // 130.
    m_nameWidth = std::max(0, GetColumnWidth(0) + m_dragX - m_dragStart);
    LayoutColumns(m_nameWidth);
  }
}

void KcPropertySheet::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_dragging) return;
  if (m_owner != nullptr)
    if (KcMainFrame* main = GetStudioMainFrame()) main->SetActiveBar(m_owner);
  const int name = GetColumnWidth(0);
  // The divider is caught within four pixels, from two left of the column edge to one right of it.
  // OnSetCursor uses the same range for the sizing cursor.
  if (point.x >= name - 2 && point.x <= name + 1) {
    CRect client;
    GetClientRect(&client);
    const int margin = ::GetSystemMetrics(SM_CXVSCROLL) + 2;
    m_dragMin = client.left + margin;
    // In a sheet too narrow for both margins the upper limit is raised to the lower one, because
    // std::clamp in OnMouseMove needs its limits in order.
    m_dragMax = std::max(m_dragMin, client.right - margin);
    m_dragStart = m_dragX = name;
    m_dragging = true;
    SetCapture();
    InvertDivider(m_dragX);
    return;
  }
  const int item = RowFromPoint(point);
  if (item >= 0 && OnExpander(item, point)) {
    // The text is applied and stored while the item numbers still hold; ToggleRow refills the
    // list.
    StoreEditorTextInRow();
    HideEditor();
    ToggleRow(item, true, true);
    return;
  }
  if (item < 0) {
    CListCtrl::OnLButtonDown(nFlags, point);
    return;
  }
  if (::GetFocus() != m_hWnd && !IsEditing()) SetFocus();
  OnRowClicked(item, point.x, point.y);
  if (IsEditing()) {
    // The click lands in the editing control at once.
    CPoint screen = point;
    ClientToScreen(&screen);
    const HWND under = ::WindowFromPoint(screen);
    // The click is passed on only to a window inside the sheet, not to one that happens to lie
    // over it. One click thus opens the edit and also places the caret or presses a button.
    if (under != nullptr && under != m_hWnd && ::IsChild(m_hWnd, under)) {
      CPoint local = screen;
      ::ScreenToClient(under, &local);
      ::SendMessageA(under, WM_LBUTTONDOWN, nFlags, MAKELPARAM(local.x, local.y));
    }
  }
}

void KcPropertySheet::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_dragging) {
    // Something else took the capture: the line is removed and the column keeps its old width.
    if (GetCapture() != this) {
      m_dragging = false;
      InvertDivider(m_dragX);
      return;
    }
    const int x = std::clamp(static_cast<int>(point.x), m_dragMin, m_dragMax);
    if (x != m_dragX) {
      InvertDivider(m_dragX);
      m_dragX = x;
      InvertDivider(m_dragX);
    }
    return;
  }
  CListCtrl::OnMouseMove(nFlags, point);
}

void KcPropertySheet::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_dragging) {
    EndDividerDrag(true);
    return;
  }
  CListCtrl::OnLButtonUp(nFlags, point);
}

void KcPropertySheet::OnDestroy() {
  // The image list is the sheet's own: the list does not destroy it.
  SetImageList(nullptr, LVSIL_SMALL);
  // The drop target is revoked while the window it was registered for still exists.
  m_dropTarget.Revoke();
  CListCtrl::OnDestroy();
}

void KcPropertySheet::OnCancelMode() {
  // A cancelled mode, for instance when a dialog opens, removes the line without changing the
  // width.
  EndDividerDrag(false);
  CListCtrl::OnCancelMode();
}

BOOL KcPropertySheet::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTCLIENT) {
    // The message does not carry the position, so it is asked for and converted to client
    // coordinates.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const int name = GetColumnWidth(0);
    if (m_dragging || (point.x >= name - 2 && point.x <= name + 1)) {
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
      return TRUE;
    }
    const int item = RowFromPoint(point);
    if (item >= 0 && point.x > name && IsRowEditable(item) && m_editor != nullptr &&
        m_editor->GetControlWindow(GetRowInfo(item)) != nullptr) {
      ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
      return TRUE;
    }
  }
  return CListCtrl::OnSetCursor(pWnd, nHitTest, message);
}

// -------------------------------------------------------------- keyboard

BOOL KcPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    const bool fromSheet = pMsg->hwnd == m_hWnd;
    // Keys typed into the editor go to one of its child windows, so the test is for descendants of
    // the editor and not for the editor itself.
    const bool fromEditor =
        m_editor != nullptr && m_editor->GetSafeHwnd() != nullptr && ::IsChild(m_editor->GetSafeHwnd(), pMsg->hwnd);
    if (fromSheet || fromEditor) {
      switch (pMsg->wParam) {
        case VK_TAB: {
          const bool moved = property_sheet::IsKeyDown(VK_SHIFT) ? EditPreviousRow() : EditNextRow();
          // When there is no editable row in that direction, Tab goes on to the base class.
          if (moved) return TRUE;
          break;
        }
        case VK_LEFT:
        case VK_SUBTRACT:
        case VK_RIGHT:
        case VK_ADD:
        case VK_MULTIPLY:
          // These keys work on the tree only when they come from the list with no edit open;
          // inside an edit the arrows must move the caret and the signs must be typed.
          if (fromSheet && m_current >= 0 && !IsEditing()) {
            if (pMsg->wParam == VK_MULTIPLY)
              ExpandDeep(m_current);
            else
              ToggleRow(m_current, pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_ADD,
                        pMsg->wParam == VK_LEFT || pMsg->wParam == VK_SUBTRACT);
            return TRUE;
          }
          break;
        case VK_F2:
          if (!property_sheet::IsKeyDown(VK_SHIFT) && !property_sheet::IsKeyDown(VK_CONTROL) &&
              !property_sheet::IsKeyDown(VK_MENU) && EditInFormulaBar())
            return TRUE;
          break;
        case VK_INSERT:
        case VK_DELETE:
          // Never the frame's accelerators (they insert and delete shapes).
          ::TranslateMessage(pMsg);
          ::DispatchMessage(pMsg);
          return TRUE;
        default:
          break;
      }
    }
  }
  return CListCtrl::PreTranslateMessage(pMsg);
}

void KcPropertySheet::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // While the divider is dragged Enter accepts the width, Escape drops it, and other keys are
  // swallowed.
  if (m_dragging) {
    if (nChar == VK_RETURN) EndDividerDrag(true);
    if (nChar == VK_ESCAPE) EndDividerDrag(false);
    return;
  }
  // The list moves its selection first; the comparison below then notices the new row.
  CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
  const int selected = GetNextItem(-1, LVNI_SELECTED);
  if (selected >= 0 && selected != m_current) {
    // Must run before m_current changes, because it writes the editor's text to the row that
    // m_current names.
    StoreEditorTextInRow();
    HideEditor();
    m_current = selected;
    BroadcastRowSelection();
  }
}

void KcPropertySheet::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!IsEditing() && nChar >= 32 && IsRowEditable(m_current)) {
    // Two pixels past the name column counts as a click on the value, which opens the editor.
    OnRowClicked(m_current, GetColumnWidth(0) + 2, 0);
    if (IsEditing()) {
      CString text;
      text.Format("%c", static_cast<char>(nChar));
      // The typed character replaces the whole value, and the caret is put behind it so that
      // typing can go on.
      m_editor->SetWindowText(text);
      if (CEdit* edit = m_editor->GetEditWindow(); edit != nullptr && text.GetLength() == 1) edit->SetSel(1, 1);
      if (m_editor->GetCurrentControl() != nullptr) m_editor->GetCurrentControl()->OnControlChange();
      return;
    }
  }
  CListCtrl::OnChar(nChar, nRepCnt, nFlags);
}

void KcPropertySheet::OnSetFocus(CWnd* pOldWnd) {
  CListCtrl::OnSetFocus(pOldWnd);
  // The highlight depends on the focus, so the selected row has to be drawn again.
  Invalidate();
}

void KcPropertySheet::OnKillFocus(CWnd* pNewWnd) {
  CListCtrl::OnKillFocus(pNewWnd);
  Invalidate();
}

bool KcPropertySheet::EditInFormulaBar() {
  KcMainFrame* main = GetStudioMainFrame();
  KcFormulaBar* bar = main != nullptr ? main->GetFormulaBar() : nullptr;
  // Without a visible formula bar F2 is not used up here and goes on to the base class.
  if (bar == nullptr || bar->GetSafeHwnd() == nullptr || !bar->IsWindowVisible()) return false;
  // The edit in the sheet is closed before the bar takes over, so the value is not open in both
  // places.
  EndEdit();
  // Straight to the bar: a command sent to a bar goes on to its frame,
  // which routes it through every bar, this sheet's among them.
  bar->OnCmdMsg(ID_EDIT_FORMULA, CN_COMMAND, nullptr, nullptr);
  return true;
}

BOOL KcPropertySheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // An open editor is offered commands before the list.
  if (IsEditing() && m_editor->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CListCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// -------------------------------------------------------- editor events

void KcPropertySheet::OnEditorKillFocus(KcPropertyValueEditor* editor) {
  // With the editor hidden first, IsEditing is already false while Apply runs, and a refresh set
  // off by it finds no open edit.
  HideEditor();
  editor->Apply();
}

// Sends the unfinished text to the views as a hint while the user types; nothing is stored here.
// The hint names the object that really holds the property, which ResolvePath finds and which may
// differ from the object shown.
void KcPropertySheet::OnEditorChange(KcPropertyValueEditor* editor) {
  KcPropertyInfo* info = GetRowInfo(m_current);
  if (info == nullptr || m_object == nullptr) return;
  CString text;
  editor->GetWindowText(text);
  KcPropertyInfo* leaf = nullptr;
  KcPropertyBag* node = m_object->ResolvePath(info, &leaf);
  KcPropertyInfo* described = leaf != nullptr ? leaf : info;
  KcProjectDoc* document = node != nullptr ? node->GetDocument() : nullptr;
  if (document == nullptr) document = editor->GetDocument();
  if (node != nullptr && document != nullptr) {
    KcHintPropertyValueEdit hint(node, described->GetPathName(), text);
    document->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(m_owner), HintPropertyEditing, &hint);
  }
  // This reference came from ResolvePath; every path after that call ends here.
  if (leaf != nullptr) leaf->Release();
}

// ----------------------------------------------------------------- drops

int KcPropertySheet::FitText(int row, int x, int& width) {
  // Returns how many characters of the value lie fully left of x, with their width, or -1 when x
  // is not in the value column. With characters 7 pixels wide and 20 pixels of room the result is
  // 2, and width is 14.
  width = 0;
  CRect item;
  const int name = GetColumnWidth(0);
  if (!GetItemRect(row, &item, LVIR_BOUNDS) || x <= item.left + name) return -1;
  CString text;
  if (row == m_current && IsEditing())
    m_editor->GetWindowText(text);
  else
    text = GetRowText(row);
  CClientDC dc(this);
  // A new device context starts with the system font; measuring needs the list's own font to match
  // what is drawn.
  CFont* before = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
  const int room = x - (item.left + name) - 1;
  int fit = 0;
  while (fit < text.GetLength()) {
    const int extent = dc.GetTextExtent(text.Left(fit + 1)).cx;
    if (extent > room) break;
    width = extent;
    ++fit;
  }
  if (before != nullptr) dc.SelectObject(before);
  return fit;
}

int KcPropertySheet::CharPosFromPoint(int row, int x) {
  int width = 0;
  return FitText(row, x, width);
}

void KcPropertySheet::InvertCaret() {
  // Inverting the same rectangle twice restores the pixels, so showing and hiding the caret use
  // the same call.
  CClientDC dc(this);
  dc.PatBlt(m_caretRect.left, m_caretRect.top, m_caretRect.Width(), m_caretRect.Height(), DSTINVERT);
}

bool KcPropertySheet::ShowDropCaret(CPoint point) {
  const int row = RowFromPoint(point);
  int width = 0;
  CRect item;
  if (row < 0 || FitText(row, point.x, width) < 0 || !GetItemRect(row, &item, LVIR_BOUNDS)) {
    HideDropCaret();
    return false;
  }
  const int x = item.left + GetColumnWidth(0) + 1 + width;
  const CRect caret(x, item.top + 1, x + 1, item.top + 17);
  // While the pointer stays on the same character the caret is left as it is and does not flicker.
  if (m_caretShown && caret == m_caretRect) return true;
  // The old caret is removed before m_caretRect is overwritten, since that rectangle says where to
  // invert.
  HideDropCaret();
  m_caretRect = caret;
  m_caretShown = true;
  InvertCaret();
  return true;
}

void KcPropertySheet::HideDropCaret() {
  if (!m_caretShown) return;
  InvertCaret();
  m_caretShown = false;
}

bool KcPropertySheet::DropText(int x, int y, const CString& text, bool prefixEquals, bool intoEditor) {
  const int row = RowFromPoint(CPoint(x, y));
  if (row < 0) return false;
  if (intoEditor) {
    // Measured against the text on display before the click below opens the editor and may change
    // it.
    const int position = CharPosFromPoint(row, x);
    CString dropped = text;
    // The equals sign makes sense only at the front, so text dropped further in gets none.
    if (prefixEquals && position <= 0) dropped = "=" + dropped;
    OnRowClicked(row, x, y);
    CEdit* edit = IsEditing() ? m_editor->GetEditWindow() : nullptr;
    if (edit == nullptr || !edit->IsWindowVisible()) return false;
    CString current;
    edit->GetWindowText(current);
    // The editor's text may be shorter than the cell's; a position past its end becomes its end.
    const int at = position >= 0 && position <= current.GetLength() ? position : current.GetLength();
    edit->SetSel(at, at);
    edit->ReplaceSel(dropped, TRUE);
    // The inserted text stays selected, so typing replaces it.
    edit->SetSel(at, at + dropped.GetLength());
    return true;
  }
  CString value = prefixEquals ? "=" + text : text;
  // Text equal to what the cell shows already is not stored again.
  if (value != GetRowText(row) && m_owner != nullptr) {
    KcPropertyInfo* info = GetRowInfo(row);
    // The reference keeps the description alive through EditValue, even if the rows are rebuilt
    // during the call.
    if (info != nullptr) info->AddRef();
    const bool stored = info != nullptr && m_owner->EditValue(info, value);
    if (info != nullptr) info->Release();
    if (!stored) value.LoadString(IDS_PROPERTY_VALUE_ERROR);
  }
  // The number of rows is checked again after the store. A value that was refused shows the error
  // text in the cell, and the drop still counts as handled.
  if (row < GetRowCount()) SetRowText(row, value);
  return true;
}
