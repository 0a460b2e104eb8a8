// The class library's classes over the header, list view and tree view
// controls.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/image_list.h"
#include "platform/afx/node_blocks.h"
#include "platform/user/common_controls.h"

// The column header strip as a window object. An item keeps its index when columns are dragged
// into another sequence; the left to right order is held apart, as an array of indices.
class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)
 public:
  CHeaderCtrl() = default;
  ~CHeaderCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetItemCount() const;
  int InsertItem(int nPos, HDITEM* phdi);
  BOOL DeleteItem(int nPos);
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
  BOOL SetItem(int nPos, HDITEM* pHeaderItem);
  BOOL Layout(HDLAYOUT* pHeaderLayout);
  int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo);
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
  // Turns a display position into an item index. With three columns and the last one dragged to
  // the front, the order array is {2, 0, 1}, so position 0 gives index 2.
  int OrderToIndex(int nOrder) const;
  // The control writes one int per column, so piArray needs room for the whole item count.
  BOOL GetOrderArray(LPINT piArray, int iCount = -1);
  BOOL SetOrderArray(int iCount, LPINT piArray);
  CImageList* SetImageList(CImageList* pImageList);
  // Answers from the stored pointer without asking the control, so a list set by sending the
  // message directly does not show up here.
  CImageList* GetImageList() const { return m_pImageList; }
  // An owner-drawn item (HDF_OWNERDRAW) draws itself here.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  // Null until a list is set. It is a plain pointer, so the caller must keep the list object alive
  // while it is in use here.
  CImageList* m_pImageList = nullptr;
};

// The list view as a window object. Rows are addressed by a zero-based index that shifts on
// insertion, deletion and sorting, so use the item data to recognise a row over time. Column 0 is
// the item itself and higher subitems are the further columns.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  CListCtrl() = default;
  ~CListCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // ------------------------------------------------------------ columns
  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
  int GetColumnWidth(int nCol) const;
  // Besides a width in pixels, cx can be LVSCW_AUTOSIZE to fit the contents or
  // LVSCW_AUTOSIZE_USEHEADER to fit the heading as well.
  BOOL SetColumnWidth(int nCol, int cx);
  BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1);
  BOOL SetColumnOrderArray(int iCount, LPINT piArray);
  CHeaderCtrl* GetHeaderCtrl();

  // ------------------------------------------------------------ items
  int GetItemCount() const;
  // Use the returned index, not the one asked for: a list with a sorting style picks its own place
  // for the row.
  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, LPCTSTR lpszItem);
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                 LPARAM lParam);
  // Later rows move up by one. Deleting rows 1 and 3 in that order removes the rows first numbered
  // 1 and 4, so delete several from the highest index down.
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam);
  CString GetItemText(int nItem, int nSubItem) const;
  // nLen counts the terminating null, so a buffer of 10 receives at most 9 characters and longer
  // text is cut.
  int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  UINT GetItemState(int nItem, UINT nMask) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  BOOL SetItemState(int nItem, LVITEM* pItem);
  // The check box is a state image kept in bits 12 to 15 of the item state: image 1 is unchecked
  // and image 2 checked, so a checked row carries 0x2000 there.
  BOOL GetCheck(int nItem) const;
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
  // For an LVS_OWNERDATA list this sets how many rows exist; for an ordinary list it is just a
  // hint to reserve memory and adds no rows.
  BOOL SetItemCount(int nItems);

  // ------------------------------------------------------------ finding
  int GetNextItem(int nItem, int nFlags) const;
  // Walks the selected items: a position, then GetNextSelectedItem.
  POSITION GetFirstSelectedItemPosition() const;
  // Returns the row at pos and moves pos on to the next selected one. Loop while pos is not null,
  // and do not call it with a null position.
  int GetNextSelectedItem(POSITION& pos) const;
  UINT GetSelectedCount() const;
  int GetSelectionMark();
  int SetSelectionMark(int iIndex);
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
  int HitTest(LVHITTESTINFO* pHitTestInfo) const;
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  int SubItemHitTest(LPLVHITTESTINFO pInfo);
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  // A new image list holding the item's icon and label as drawn, for the
  // caller to delete; lpPoint receives its corner in client coordinates.
  CImageList* CreateDragImage(int nItem, LPPOINT lpPoint);
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref);
  BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const;
  BOOL SetItemPosition(int nItem, POINT pt);
  int GetStringWidth(LPCTSTR lpsz) const;
  // The icon view's cell size (-1 for the default); the size before.
  CSize SetIconSpacing(int cx, int cy);

  // ------------------------------------------------------------ view
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
  // The compare function gets the current indices of two rows here, whereas SortItems hands it
  // their item data.
  BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  BOOL Scroll(CSize size);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL Arrange(UINT nCode);
  BOOL RedrawItems(int nFirst, int nLast);
  BOOL Update(int nItem);
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  DWORD GetView() const;
  int SetView(int iView);
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF cr);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF cr);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF cr);
  // Names the state bits the application stores itself; the control asks the parent for these
  // instead of remembering them.
  UINT GetCallbackMask() const;
  BOOL SetCallbackMask(UINT nMask);
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageListType) const;

  // ------------------------------------------------------------ editing
  CEdit* EditLabel(int nItem);
  CEdit* GetEditControl() const;

  // LVS_OWNERDRAWFIXED: each row draws itself here.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  CHeaderCtrl m_header;      // over the control's own header window
  // Mutable because GetEditControl is const, yet this object has to follow whichever editor window
  // is open.
  mutable CEdit m_edit;      // over the label editor while it is open
  // The three slots match LVSIL_NORMAL (0), LVSIL_SMALL (1) and LVSIL_STATE (2).
  CImageList* m_pImageLists[3] = {nullptr, nullptr, nullptr};
};

// The tree view as a window object. Nodes are named by handle rather than index, and a handle
// stays valid until its node is deleted, whatever is inserted or sorted around it.
class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  CTreeCtrl() = default;
  ~CTreeCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct);
  // With the defaults the node becomes the last top-level one. Insert a parent before its
  // children, since they need the handle returned for it.
  HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  // Takes the whole branch below the node with it, so handles kept for its descendants are dead
  // afterwards too.
  BOOL DeleteItem(HTREEITEM hItem);
  BOOL DeleteAllItems();
  BOOL Expand(HTREEITEM hItem, UINT nCode);

  BOOL GetItem(TVITEM* pItem) const;
  BOOL SetItem(TVITEM* pItem);
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
               UINT nStateMask, LPARAM lParam);
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
  BOOL GetCheck(HTREEITEM hItem) const;
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
  BOOL ItemHasChildren(HTREEITEM hItem) const;
  // Fails for a node that is not visible, such as one under a collapsed parent. bTextOnly limits
  // the rectangle to the label; otherwise it spans the full row.
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;

  // nCode is a TVGN_ relation. To visit a node's children, take the first child and then follow
  // next siblings until the handle is null.
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetSelectedItem() const;
  HTREEITEM GetDropHilightItem() const;
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
  // nCode decides what selecting means: TVGN_CARET moves the selection, TVGN_DROPHILITE marks a
  // drop target and TVGN_FIRSTVISIBLE scrolls the node to the top.
  BOOL Select(HTREEITEM hItem, UINT nCode);
  BOOL SelectItem(HTREEITEM hItem);
  BOOL SelectDropTarget(HTREEITEM hItem);
  BOOL SelectSetFirstVisible(HTREEITEM hItem);

  UINT GetCount() const;
  // Counts the rows that fit in the window, not the nodes that are expanded.
  UINT GetVisibleCount() const;
  UINT GetIndent() const;
  void SetIndent(UINT nIndent);
  SHORT GetItemHeight() const;
  SHORT SetItemHeight(SHORT cyHeight);
  COLORREF SetBkColor(COLORREF clr);
  COLORREF SetTextColor(COLORREF clr);
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(UINT nImageListType) const;

  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;
  BOOL EnsureVisible(HTREEITEM hItem);
  BOOL SortChildren(HTREEITEM hItem);
  BOOL SortChildrenCB(LPTVSORTCB pSort);
  // A null hItem removes the mark.
  BOOL SetInsertMark(HTREEITEM hItem, BOOL fAfter = TRUE);

  CEdit* EditLabel(HTREEITEM hItem);
  CEdit* GetEditControl() const;
  // TRUE discards what was typed and FALSE keeps it.
  BOOL EndEditLabelNow(BOOL fCancelWithoutSave);

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
 private:
  mutable CEdit m_edit;
  // TVSIL_NORMAL is 0 and TVSIL_STATE is 2, so three slots let the kind serve directly as an
  // index, with slot 1 between them.
  CImageList* m_pImageLists[3] = {nullptr, nullptr, nullptr};
};
