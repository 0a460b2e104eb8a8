// The world tree: the studio's outline of every open world project, one
// top-level branch per project document (world item; General with
// Connections, Parameters, Colour maps, Colour sequences, Images and Viewer
// classes; Scenes; Queries). The tree control holds no model data: every
// tree item carries a KcWorldTreeItem (world_tree_item.h) that gives the
// label through the display callback. The tree never polls a project: the
// project's broadcasts reach OnUpdate, and the studio sends the connection
// hints straight to it.
//
// The branch of a project is built by AddDocument (categories, scenes
// through the world-tree visitors, connections, parameters, resources,
// images, queries, viewer classes) and kept in step by OnUpdate, which
// turns each hint into the smallest change of the items. The tree finds
// the item of a model object through an index from element to tree item,
// so that a hint costs no walk over the whole world. Label editing (F2)
// renames through the item; Return and a double click run the item's
// default action; keys typed while a label is edited go to its editor (the
// main frame's accelerators reach the tree's own edit commands). The tree
// keeps the expanded items of each project's branch with the project's
// workspace (a state holder of the project template).
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/korbench/shell/persistent_state.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/image_list.h"
#include "client/korbench/worldtree/world_tree_drop_target.h"

class CView;
class KcDbConnInfo;
class KcDbConnInfoDLP;
class KcDbms;
class KcDesignView;
class KcGraphicsFrame;
class KcInsertGraphChildCmd;
class KcDrawing;
class KcDrawingLevel;
class KcDrawingNodeDLP;
class KcExecResDLP;
class KcProjectDoc;
class KcQuery;
class KcQueryDLP;
class KcShapeNode;
class KcStockDataDLP;
class KcVariable;
class KcViewerClass;
class KcViewpoint;
class KcWorldTreeItem;
class KcConnectionItem;

class KcWorldTree : public CTreeCtrl, public KiPersistentStateImpl {
 public:
  static constexpr UINT kControlId = 17133;
  // The help context of an item's topic: the base plus its resource number.
  static constexpr DWORD kHelpBase = 0x20000;

  KcWorldTree() = default;
  // Leaves the project template's state holders.
  ~KcWorldTree() override;

  // The world manager bar's window: child, visible, lines, buttons, label
  // editing, selection always shown; the tree becomes a state holder of
  // the project template.
  BOOL Create(CWnd* parent, const RECT& rect);

  // Key downs: while a label is edited, Return and Escape go to the
  // editor, Delete (without Shift) is the editor's, and other keys are
  // offered to the main frame's accelerators with the tree as target;
  // without an editor, Return runs the selected item's default action.
  BOOL PreTranslateMessage(MSG* msg) override;

  // The saved expanded and selected items of a project's branch: states of
  // the world-tree kind only.
  KcPersistentStateEx* CreatePersistentState(CDocument* document) override;
  bool SaveState(KcPersistentStateEx* state) override;
  bool RestoreState(KcPersistentStateEx* state) override;

  // The help context at a client point: the item's resource number over
  // its icon, label or state icon, else the tree's own (17133), each plus
  // the help base.
  DWORD GetHelpIdAt(CPoint point) const;

  // The image index of the item's icon for the state: icons are added to
  // the image list once per resource number; -1 when there is none.
  int GetIconIndex(HTREEITEM item, UINT state);

  // A project document's change hint; nothing without a window.
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

  // --------------------------------------------------------------- lookups
  // The item object of a tree item (null for none).
  KcWorldTreeItem* GetWorldTreeItem(HTREEITEM item) const;
  KcProjectDoc* GetItemDocument(HTREEITEM item) const;
  CObject* GetItemObject(HTREEITEM item) const;
  CString GetItemLabel(HTREEITEM item) const;
  // The item, or its nearest ancestor (from the parent with `fromParent`)
  // that is not a category.
  HTREEITEM GetOwnerItem(HTREEITEM item, bool fromParent) const;
  HTREEITEM GetOwnerParent(HTREEITEM item) const { return GetOwnerItem(item, true); }
  HTREEITEM GetLastChild(HTREEITEM item) const;
  HTREEITEM GetLastSibling(HTREEITEM item) const;
  // Whether the item lies below the ancestor (at any depth).
  bool IsBelow(HTREEITEM item, HTREEITEM ancestor) const;
  // The caret item.
  HTREEITEM GetSelectedHandle() const { return GetSelectedItem(); }
  KcWorldTreeItem* GetSelectedTreeItem() const { return GetWorldTreeItem(GetSelectedHandle()); }
  // The project document of the selected item.
  KcProjectDoc* GetSelectedDocument() const { return GetItemDocument(GetSelectedHandle()); }

  // ---------------------------------------- commands (world_tree_commands.cpp)
  // The tree's own commands first, then the selected item's project
  // document, its component document and the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // The context menu's resource of the item (17124, the background's, for
  // none).
  UINT GetMenuIdAt(HTREEITEM item) const;
  // The item's element on the clipboard; false when it has no record.
  bool CopyItemToClipboard(HTREEITEM item);
  // The label edit control while a label is edited, else null.
  CEdit* GetLabelEdit() const;
  // Expands the parent, selects the item and scrolls to it.
  void SelectAndShow(HTREEITEM item);
  void InvalidateItem(HTREEITEM item, bool repaintNow);
  // The item re-reads its label (Refresh) and the tree shows it again.
  void RelabelItem(HTREEITEM item);
  // Deletes every child of the item.
  void DeleteChildren(HTREEITEM item);
  // The index knows the item under its current elements again.
  void ReindexItem(KcWorldTreeItem* item);
  // Sorts the children by their node's position in the list (items whose
  // node is not in it go first).
  void SortChildrenByNodes(HTREEITEM parent, const KcDrawingNodeDLP* nodes);
  static int CALLBACK CompareByNodeOrder(LPARAM first, LPARAM second, LPARAM nodes);

  // The query an item stands for or shows (its own, or its data node's
  // linked one), from its owner item; null when none.
  KcQuery* GetItemQuery(HTREEITEM item) const;
  // The query's data frame, in its diagram or SQL view.
  bool OpenQueryOfItem(HTREEITEM item);
  // The scene editor on the item's drawing and level, its node selected.
  bool OpenEditorOfItem(HTREEITEM item);
  // The frame's design view when it shows the drawing, else its
  // data-template view, made the active view; null when there is none.
  static KcDesignView* ActivateEditingView(KcGraphicsFrame* frame, KcDrawing* drawing);

  // The first child of the start (recursive: depth first) whose item's
  // element is the given one; a null start means the document's world item.
  HTREEITEM FindItemByObject(const void* element, KcProjectDoc* document, HTREEITEM start, bool recursive) const;
  // The world item of the project document.
  HTREEITEM FindItem(const KcProjectDoc* document) const;
  // A category item of the id; a null start means the top level.
  HTREEITEM FindCategory(UINT categoryId, HTREEITEM start, bool recursive) const;
  // The scene item of the drawing, or the data item showing it as
  // template; a null start means the world item of the drawing's document.
  HTREEITEM FindDrawingItem(KcDrawing* drawing, HTREEITEM start, bool recursive) const;
  HTREEITEM FindLevelItem(KcDrawingLevel* level, HTREEITEM start, bool recursive) const;
  HTREEITEM FindNodeItem(KcShapeNode* node, HTREEITEM start, bool recursive) const;
  // The category under the document's General (or, for a scene, its Local).
  HTREEITEM FindGeneralCategory(KcProjectDoc* document, UINT categoryId) const;
  HTREEITEM FindSceneCategory(KcDrawing* drawing, UINT categoryId) const;
  // The document's General/Connections category.
  HTREEITEM FindConnectionsCategory(KcProjectDoc* document) const;
  KcConnectionItem* FindConnectionItemByDbms(KcProjectDoc* document, const KcDbms* database) const;
  // First the project's items, then the others without an open database:
  // both ODBC or both Jov, the same data source (case kept), and the
  // given user empty or the item's (case ignored).
  KcConnectionItem* FindConnectionItemByDescriptor(KcProjectDoc* document, const KcDbConnInfo* connection) const;

  // ------------------------------------------ drag and drop (world_tree_drop_target.cpp)
  static constexpr UINT_PTR kHoverTimerId = 1639;
  // The hover period when the system's cannot be read.
  static constexpr UINT kDefaultHoverTime = 400;
  // Binds the drop target to the window (after it is made).
  bool RegisterDropTarget();
  KcWorldTreeDropTarget* GetDropTarget() { return &m_dropTarget; }
  // Whether a drag this tree started runs.
  bool IsDragging() const { return m_dropSource != nullptr; }
  void StartHoverTimer();
  void StopHoverTimer();
  // One tick of the hover timer: a collapsed item under a cursor that
  // rested within the hover rectangle expands.
  void OnHoverTick(CPoint cursor);
  // The item of the one shape a scene editor of this studio drags.
  HTREEITEM FindDraggedShapeItem() const;
  // The right-drop menu at the screen point: copy, move (offered only when
  // the source may move) or none.
  DROPEFFECT TrackDropMenu(bool mayMove, CPoint screen);
  // Drags the item's element (TVN_BEGINDRAG, TVN_BEGINRDRAG); the effect.
  DROPEFFECT DragItem(HTREEITEM item);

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
  // A scene's item (sorted under the parent) with its Local, Parameters and
  // Viewpoints categories and their items.
  HTREEITEM InsertSceneItem(KcDrawing* drawing, HTREEITEM parent, HTREEITEM insertAfter);
  HTREEITEM InsertLevelItem(KcDrawing* drawing, KcDrawingLevel* level, HTREEITEM parent, HTREEITEM insertAfter);
  HTREEITEM InsertShapeItem(KcDrawing* drawing, KcDrawingLevel* level, KcShapeNode* node, HTREEITEM parent,
                            HTREEITEM insertAfter);
  HTREEITEM InsertDataItem(KcDrawing* drawing, KcDrawingLevel* level, KcShapeNode* node, HTREEITEM parent,
                           HTREEITEM insertAfter);
  HTREEITEM InsertWormholeItem(KcDrawing* drawing, KcDrawingLevel* level, KcShapeNode* node, HTREEITEM parent,
                               HTREEITEM insertAfter);
  HTREEITEM InsertViewpointItem(KcDrawing* drawing, KcViewpoint* viewpoint, HTREEITEM parent, HTREEITEM insertAfter);
  HTREEITEM InsertSceneVarItem(KcDrawing* drawing, KcVariable* parameter, HTREEITEM parent, HTREEITEM insertAfter);
  HTREEITEM InsertGlobalParameterItem(KcProjectDoc* document, KcVariable* parameter, HTREEITEM parent,
                                      HTREEITEM insertAfter);
  HTREEITEM InsertViewerClassItem(KcProjectDoc* document, KcViewerClass* viewerClass, HTREEITEM parent,
                                  HTREEITEM insertAfter);
  // Colour maps and colour sequences of the list under their categories of
  // General; the last inserted.
  HTREEITEM InsertResourceItems(KcProjectDoc* document, const KcExecResDLP* resources, HTREEITEM general);
  // The stock images of the list (null: the project's); the last inserted.
  HTREEITEM InsertStockImageItems(KcProjectDoc* document, const KcStockDataDLP* list, HTREEITEM images);
  void InsertGlobalParameterItems(KcProjectDoc* document, HTREEITEM parameters);
  // One query item per query under Queries, each filling its children; the
  // last inserted.
  HTREEITEM InsertQueryItems(KcProjectDoc* document, const KcQueryDLP* queries);
  // The project's branch; nothing when it has one already.
  void AddDocument(KcProjectDoc* document, bool select);

  // -------------------------------------------------------------- removing
  // Moves the selection off the item first, then deletes it with its
  // children and their objects.
  void DeleteTreeItem(HTREEITEM item);
  // The document's branch; every item for null.
  void RemoveDocument(KcProjectDoc* document);
  void RemoveQueryItems(KcProjectDoc* document, const KcQueryDLP* queries);
  // Deletes the children whose class left the dictionary or is no longer
  // a root class.
  void RemoveStaleViewerClassItems(HTREEITEM viewerClasses);
  // The Viewer classes branch in line with the dictionary; the last item
  // inserted, or null.
  HTREEITEM UpdateViewerClassItems(KcProjectDoc* document);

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

  // The viewpoint Go to viewpoint shows for the item: its own, else the one
  // of its scene named "Default"; null without either.
  static KcViewpoint* GetViewpointToShow(const KcWorldTreeItem* item);

 protected:
  afx_msg void OnGetDispInfo(NMHDR* notify, LRESULT* result);
  afx_msg void OnDeleteItem(NMHDR* notify, LRESULT* result);
  afx_msg void OnBeginLabelEdit(NMHDR* notify, LRESULT* result);
  afx_msg void OnEndLabelEdit(NMHDR* notify, LRESULT* result);
  afx_msg void OnDefaultAction(NMHDR* notify, LRESULT* result);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnBeginDrag(NMHDR* notify, LRESULT* result);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  afx_msg void OnEditCut();
  afx_msg void OnEditCopy();
  afx_msg void OnEditClear();
  afx_msg void OnEditPaste();
  afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
  afx_msg void OnRename();
  afx_msg void OnUpdateRename(CCmdUI* pCmdUI);
  afx_msg void OnProperties();
  afx_msg void OnUpdateProperties(CCmdUI* pCmdUI);
  afx_msg void OnOpen();
  afx_msg void OnUpdateOpen(CCmdUI* pCmdUI);
  afx_msg void OnOpenQuery();
  afx_msg void OnUpdateOpenQuery(CCmdUI* pCmdUI);
  afx_msg void OnAddSubclass();
  afx_msg void OnUpdateAddSubclass(CCmdUI* pCmdUI);
  afx_msg void OnNewViewpoint();
  afx_msg void OnUpdateNewViewpoint(CCmdUI* pCmdUI);
  afx_msg void OnNewParameter();
  afx_msg void OnUpdateNewParameter(CCmdUI* pCmdUI);
  // Undo and redo of the label being edited (world_tree_commands.cpp).
  afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
  afx_msg BOOL OnEditUndoRedo(UINT nID);
  // Scene, level, node, viewpoint, query and class commands.
  afx_msg void OnInsertLevel();
  afx_msg void OnUpdateInsertLevel(CCmdUI* pCmdUI);
  afx_msg void OnEditWormhole();
  afx_msg void OnOpenWormhole();
  afx_msg void OnUpdateWormhole(CCmdUI* pCmdUI);
  afx_msg void OnOpenMasterElement();
  afx_msg void OnAddToCustomPalette();
  afx_msg void OnUpdateAddToCustomPalette(CCmdUI* pCmdUI);
  afx_msg void OnSetAsDefault();
  afx_msg void OnUpdateSetAsDefault(CCmdUI* pCmdUI);
  afx_msg void OnChangeQuery();
  // New data set (47026) and New axis (47111) under the selected graph,
  // as the scene editor inserts them (one undo step each).
  afx_msg void OnNewDataSet();
  afx_msg void OnUpdateNewDataSet(CCmdUI* pCmdUI);
  afx_msg void OnNewAxis();
  afx_msg void OnUpdateNewAxis(CCmdUI* pCmdUI);
  void RunInsertGraphChild(KcInsertGraphChildCmd* command);
  afx_msg void OnUpdateDataNode(CCmdUI* pCmdUI);
  afx_msg void OnGoToViewpoint();
  afx_msg void OnUpdateGoToViewpoint(CCmdUI* pCmdUI);
  afx_msg void OnUpdateViewpoint();
  afx_msg void OnUpdateUpdateViewpoint(CCmdUI* pCmdUI);
  afx_msg void OnEditTransitions();
  afx_msg void OnUpdateEditTransitions(CCmdUI* pCmdUI);
  afx_msg void OnInsertQueryParameter();
  afx_msg void OnRemoveParentClass();
  afx_msg void OnUpdateRemoveParentClass(CCmdUI* pCmdUI);
  // Connection commands (world_tree_connections.cpp).
  afx_msg void OnOpenConnections();
  afx_msg void OnUpdateOpenConnections(CCmdUI* pCmdUI);
  afx_msg void OnCloseConnections();
  afx_msg void OnUpdateCloseConnections(CCmdUI* pCmdUI);
  afx_msg void OnInsertConnection();
  afx_msg void OnEditConnections();
  afx_msg void OnUpdateEditConnections(CCmdUI* pCmdUI);
  afx_msg void OnOpenConnection();
  afx_msg void OnUpdateOpenConnection(CCmdUI* pCmdUI);
  afx_msg void OnCloseConnection();
  afx_msg void OnUpdateCloseConnection(CCmdUI* pCmdUI);
  afx_msg void OnRenameConnection();
  afx_msg void OnUpdateRenameConnection(CCmdUI* pCmdUI);
  afx_msg void OnDeleteConnection();
  afx_msg void OnEditConnection();
  afx_msg void OnUpdateEditConnection(CCmdUI* pCmdUI);
  afx_msg void OnAttachWorkbook();
  DECLARE_MESSAGE_MAP()

 private:
  // The first candidate of the element below the start (direct children
  // only unless recursive) that passes the test, in tree order.
  template <typename Test>
  HTREEITEM FindIndexed(const void* element, HTREEITEM start, bool recursive, Test test) const;
  void Index(HTREEITEM item, KcWorldTreeItem* object);
  void Unindex(HTREEITEM item);
  void Unindex(const std::unordered_set<HTREEITEM>& items);
  void OnHintDrawings(LPARAM hint, CObject* hintObject);
  void OnHintLevelsOrShapes(LPARAM hint, CObject* hintObject);
  void OnHintParameters(LPARAM hint, CObject* hintObject);
  void OnHintViewpoints(LPARAM hint, CObject* hintObject);
  void OnHintResources(LPARAM hint, CObject* hintObject);
  void OnHintDatabase(LPARAM hint, CObject* hintObject);
  // Refresh and relabel each item of the objects (hints 3, 11).
  void RelabelItems(HTREEITEM item);
  void OnConnectionRemoved(KcProjectDoc* document, KcDbConnInfo* connection);
  void OnConnectionAdded(KcProjectDoc* document, KcDbConnInfo* connection, KcDbms* database);
  // Hint 20, the lists walked in step: an item whose data source stayed
  // takes its new descriptor; one whose data source changed closes the old
  // database, takes the new descriptor and opens it.
  void OnConnectionsReplaced(KcProjectDoc* document, const KcDbConnInfoDLP* oldList, const KcDbConnInfoDLP* newList);
  // The connection items under the document's Connections, in tree order.
  template <typename Visit>
  KcConnectionItem* FindConnectionItem(KcProjectDoc* document, Visit test) const;

  // Undoes (or, a second time, redoes) the label edit; false when no label
  // is edited.
  bool UndoLabelEdit();
  KcConnectionItem* GetSelectedConnectionItem() const;
  // The tree item of the document's connection item holding the descriptor.
  HTREEITEM FindConnectionHandle(KcProjectDoc* document, const KcDbConnInfo* connection) const;

  // Selects the item's next sibling, else the previous one, else the
  // parent's next sibling, else the parent (before the item goes).
  void SelectNeighbourOf(HTREEITEM item);

  KcWorldTreeDropTarget m_dropTarget;
  // Exists while a drag the tree started runs.
  COleDropSource* m_dropSource = nullptr;
  CPoint m_hoverPoint;
  bool m_ownsItems = true;
  std::unordered_map<UINT, int> m_iconCache;
  CImageList m_smallImages;
  CImageList m_stateImages;
  // Element (and second element) to the tree items that stand for it.
  std::unordered_multimap<const void*, HTREEITEM> m_index;
  // Each indexed item's keys, and its object as its item data holds it, so
  // that a walk over the tree asks the control for none; the object is
  // forgotten as soon as the control deletes the item.
  struct Indexed {
    KcWorldTreeItem* object;
    std::pair<const void*, const void*> keys;
  };
  std::unordered_map<HTREEITEM, Indexed> m_indexed;
  // While a world's items go: they leave the index together at the end.
  std::unordered_set<HTREEITEM>* m_removedItems = nullptr;
  // A rejected name's retry: the text, the item and whether one is pending.
  CString m_retryText;
  HTREEITEM m_retryItem = nullptr;
  bool m_retryPending = false;
};
