// The world tree: the studio's outline of every open world project, one
// top-level branch per project document (world item; General with
// Connections, Parameters, Colour maps, Colour sequences, Images and Viewer
// classes; Scenes; Queries). The tree control holds no model data: every
// tree item carries a KcWorldTreeItem (world_tree_item.h) that gives the
// label through the display callback. The tree never polls a project: the
// project's broadcasts reach OnUpdate, and the studio sends the connection
// hints straight to it.
//
// Built so far: the branch's world item and categories with the connection
// items (a project's connections, then the open databases it does not
// list), the finders and inserters these need, and the hints of a project
// loaded (30) or closing (29), a connection removed (18) or added (21).
// Scene, parameter, resource, image, query and viewer-class items, the
// other hints, commands, label editing, context menus, drag and drop, icons
// and the saved tree state come with the world tree's own views.
#pragma once

#include "platform/afx/controls/list_controls.h"

class CView;
class KcDbConnInfo;
class KcDbms;
class KcProjectDoc;
class KcWorldTreeItem;
class KcConnectionItem;

class KcWorldTree : public CTreeCtrl {
 public:
  static constexpr UINT kControlId = 17133;

  KcWorldTree() = default;
  ~KcWorldTree() override;

  // The world manager bar's window: child, visible, lines, buttons, label
  // editing, selection always shown.
  BOOL Create(CWnd* parent, const RECT& rect);

  // A project document's change hint; nothing without a window.
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

  // --------------------------------------------------------------- lookups
  // The item object of a tree item (null for none).
  KcWorldTreeItem* GetWorldTreeItem(HTREEITEM item) const;
  KcProjectDoc* GetItemDocument(HTREEITEM item) const;
  CString GetItemLabel(HTREEITEM item) const;
  // The caret item.
  HTREEITEM GetSelectedHandle() const { return GetSelectedItem(); }
  KcWorldTreeItem* GetSelectedTreeItem() const { return GetWorldTreeItem(GetSelectedHandle()); }
  // The project document of the selected item.
  KcProjectDoc* GetSelectedDocument() const { return GetItemDocument(GetSelectedHandle()); }
  // Expands the parent, selects the item and scrolls to it.
  void SelectAndShow(HTREEITEM item);

  // The first child of the start (recursive: depth first) whose item's
  // element is the given one; a null start means the document's world item.
  HTREEITEM FindItemByObject(const void* element, KcProjectDoc* document, HTREEITEM start, bool recursive) const;
  // The world item of the project document.
  HTREEITEM FindItem(const KcProjectDoc* document) const;
  // A category item of the id; a null start means the top level.
  HTREEITEM FindCategory(UINT categoryId, HTREEITEM start, bool recursive) const;
  // The document's General/Connections category.
  HTREEITEM FindConnectionsCategory(KcProjectDoc* document) const;
  KcConnectionItem* FindConnectionItemByDbms(KcProjectDoc* document, const KcDbms* database) const;
  // First the project's items, then the others without an open database:
  // both ODBC or both Jov, the same data source (case kept), and the
  // given user empty or the item's (case ignored).
  KcConnectionItem* FindConnectionItemByDescriptor(KcProjectDoc* document, const KcDbConnInfo* connection) const;

  // ------------------------------------------------------------- inserting
  // Inserts the tree item (text and images by callback) and records it in
  // the object, which the tree then owns.
  HTREEITEM InsertItem(KcWorldTreeItem* item, HTREEITEM parent, HTREEITEM insertAfter);
  using CTreeCtrl::InsertItem;
  // One category item per id of the zero-terminated list, appended.
  void InsertCategoryItems(const UINT* categoryIds, HTREEITEM parent);
  HTREEITEM InsertConnectionItem(KcProjectDoc* document, KcConnectionItem* item, HTREEITEM parent);
  // The project's connections (with their open databases), then the open
  // databases that no item of the document holds, each sorted.
  void InsertConnectionItems(KcProjectDoc* document, HTREEITEM connections);
  // The project's branch; nothing when it has one already.
  void AddDocument(KcProjectDoc* document, bool select);

  // -------------------------------------------------------------- removing
  // Moves the selection off the item first, then deletes it with its
  // children and their objects.
  void DeleteTreeItem(HTREEITEM item);
  // The document's branch; every item for null.
  void RemoveDocument(KcProjectDoc* document);

  // Redrawing off while a visible tree changes; on again, with a full
  // repaint, at the end.
  class RedrawLock {
   public:
    explicit RedrawLock(KcWorldTree* tree);
    ~RedrawLock() { End(); }
    RedrawLock(const RedrawLock&) = delete;
    RedrawLock& operator=(const RedrawLock&) = delete;
    void Start();
    void End();

   private:
    KcWorldTree* m_tree;
    bool m_locked = false;
  };

 protected:
  afx_msg void OnGetDispInfo(NMHDR* notify, LRESULT* result);
  afx_msg void OnDeleteItem(NMHDR* notify, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void OnConnectionRemoved(KcProjectDoc* document, KcDbConnInfo* connection);
  void OnConnectionAdded(KcProjectDoc* document, KcDbConnInfo* connection, KcDbms* database);
  // The connection items under the document's Connections, in tree order.
  template <typename Visit>
  KcConnectionItem* FindConnectionItem(KcProjectDoc* document, Visit test) const;

  bool m_ownsItems = true;
};
