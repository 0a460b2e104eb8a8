// KcDrawingSelectorTree: the tree at the left of a scene's data-template
// window. It shows one scene down through its levels of detail, the graph
// nodes on each level and the data nodes inside graphs, and under each data
// node the levels of its template drawing, and so on down. Selecting an
// entry selects a level of detail (a graph or data entry stands for its
// level), which the selection callback reports to the data-template window.
// The tree follows the scene through the project's update hints.
//
// Every entry carries one KcDrawingSelectorItem as its data, which holds
// its object with a reference; the tree deletes an entry's item when the
// entry is deleted.
#pragma once

#include <functional>
#include <vector>

#include "client/korbench/scene/drawing_visitor.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/docview/control_views.h"

class KcDrawing;
class KcDrawingLevel;
class KcDrawingSelectorTree;
class KcPropertyBag;

class KcDrawingSelectorItem {
 public:
  enum KeType { SceneItem = 0, LevelItem = 1, GraphItem = 2, DataItem = 3 };

  explicit KcDrawingSelectorItem(KcDrawingSelectorTree* tree) : m_tree(tree) {}
  KcDrawingSelectorItem(const KcDrawingSelectorItem&) = delete;
  KcDrawingSelectorItem& operator=(const KcDrawingSelectorItem&) = delete;
  virtual ~KcDrawingSelectorItem() = default;

  virtual int GetType() const = 0;
  virtual KcDrawing* GetDrawing() const = 0;
  virtual KcDrawing* GetTopDrawing() const { return GetDrawing(); }
  virtual KcDrawingLevel* GetLevel() const = 0;
  virtual KcPropertyBag* GetObject() const = 0;
  virtual CString GetText() const = 0;
  virtual bool IsItemFor(const KcPropertyBag* object) const { return object != nullptr && object == GetObject(); }
  // The object of the parent entry, or null at the top.
  KcPropertyBag* GetParent() const;

  HTREEITEM GetHandle() const { return m_handle; }
  void SetHandle(HTREEITEM handle) { m_handle = handle; }

 protected:
  KcDrawingSelectorItem* GetParentItem() const;

  KcDrawingSelectorTree* m_tree;
  HTREEITEM m_handle = nullptr;
};

class KcDrawingSelectorTree : public CTreeView {
  DECLARE_DYNCREATE(KcDrawingSelectorTree)
 public:
  // (tree, drawing of the level, level, user data)
  using SelectionCallback = std::function<void(KcDrawingSelectorTree*, KcDrawing*, KcDrawingLevel*, void*)>;

  KcDrawingSelectorTree() = default;
  ~KcDrawingSelectorTree() override;

  bool Create(CWnd* parent, UINT id, CCreateContext* context);
  // The scene shown (with a reference); filled at the next update.
  void SetRoot(KcDrawing* scene);
  KcDrawing* GetRoot() const { return m_root; }
  // The level reported as selected; after the first fill its entry is
  // selected too.
  void SetSelectedLevel(KcDrawingLevel* level);
  KcDrawingLevel* GetSelectedLevel() const { return m_selectedLevel; }
  void SetSelectionCallback(SelectionCallback callback, void* userData);
  // Deletes every entry and fills the tree from the root.
  void Fill();
  bool IsFilled() const { return m_filled; }

  // Depth first from the start (or the first top entry): the entry whose
  // item is for the object.
  HTREEITEM FindItem(const KcPropertyBag* object, HTREEITEM start = nullptr) const;
  KcDrawingSelectorItem* GetItemObject(HTREEITEM entry) const;
  KcDrawingSelectorItem* GetSelectedItem() const;
  KcDrawingSelectorItem* GetParentItem(const KcDrawingSelectorItem* item) const;
  bool IsAncestorOrSelf(HTREEITEM ancestor, HTREEITEM entry) const;
  // The item becomes the entry's data and learns its handle.
  HTREEITEM InsertItem(KcDrawingSelectorItem* item, HTREEITEM parent, HTREEITEM after = TVI_LAST);
  void SelectItem(HTREEITEM entry);
  void RepaintItemRow(HTREEITEM entry);
  // The caret moves off the entry first (next sibling, previous sibling,
  // parent) when it lies on or below it.
  void DeleteItemKeepingSelection(HTREEITEM entry);
  // The sort's comparison of two entries' items (the scene as its data):
  // the positions of their levels in the scene's list, a level it does not
  // hold before the others.
  static int CALLBACK CompareLevels(LPARAM first, LPARAM second, LPARAM scene);

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnDraw(CDC*) override {}
  // The data-template window owns the tree object.
  void PostNcDestroy() override {}

 protected:
  afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
  afx_msg void OnDeleteItem(NMHDR* header, LRESULT* result);
  afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnHandled(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  friend class KcDrawingSelectorTreeVisitor;
  // Visits the object again, reusing the entries there are.
  void Refresh(KcPropertyBag* object);
  // The children of the scene's entry in the order of its level list.
  void SortLevels(HTREEITEM sceneEntry, KcDrawing* scene);

  KcDrawing* m_root = nullptr;
  KcDrawingLevel* m_selectedLevel = nullptr;
  SelectionCallback m_callback;
  void* m_userData = nullptr;
  bool m_filled = false;
};

// Builds or refreshes the entries of what it walks.
class KcDrawingSelectorTreeVisitor : public KcDrawingVisitor {
 public:
  KcDrawingSelectorTreeVisitor(KcDrawingSelectorTree* tree, bool refresh);

  bool VisitDrawing(KcDrawing* drawing) override;
  bool VisitLevel(KcDrawingLevel* level) override;
  bool VisitGroupNode(KcShapeNode* node) override;
  bool VisitDataNode(KcShapeNode* node) override;
  void PopDrawing() override;
  void PopLevel() override;
  void PopNode() override;

 private:
  // Under the entry on top of the stack (the top of the tree without
  // one): the entry that is for the object when refreshing, else a new
  // one of the item; pushed on both stacks.
  void Enter(KcPropertyBag* object, KcDrawingSelectorItem* item);
  void LeaveIfTop(const KcPropertyBag* object);
  HTREEITEM TopEntry() const { return m_entries.empty() ? TVI_ROOT : m_entries.back(); }

  KcDrawingSelectorTree* m_tree;
  bool m_refresh;
  std::vector<const KcPropertyBag*> m_objects;
  std::vector<HTREEITEM> m_entries;
};
