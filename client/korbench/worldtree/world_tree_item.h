// The objects behind the world tree's items. The tree control holds no model
// data: each of its items carries one KcWorldTreeItem, which knows the
// element it stands for (a project, a category, a connection, ...) and gives
// the tree its label, its resource number (icon, context menu and help topic
// share it) and its capabilities. The tree owns the item objects and deletes
// each with its tree item.
//
// The base, the world item (a project's branch) and the category items are
// here; the item families have a file pair each: connection_item.h,
// scene_items.h (scenes, their parameters, viewpoints, levels and nodes),
// query_items.h (global parameters, queries, their parameters and output
// columns) and resource_items.h (colour maps and sequences, images, viewer
// classes). Clipboard records, drag and drop and icons come with the
// tree's own commands.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/object.h"
#include "platform/user/list_controls.h"

class COleDataObject;
class COleDataSource;
class KcColumn;
class KcComponentDoc;
class KcDrawing;
class KcDrawingLevel;
class KcDrawingNode;
class KcExecRes;
class KcProjectDoc;
class KcQuery;
class KcQueryParam;
class KcStockData;
class KcVariable;
class KcViewerClass;
class KcViewpoint;
class COleDataObject;
class KcWorldTree;

// A counted reference an item holds on its element: one more on
// construction and on copy, one less on destruction.
template <class T>
class TItemRef {
 public:
  explicit TItemRef(T* object = nullptr) : m_object(object) {
    if (m_object != nullptr) m_object->AddRef();
  }
  TItemRef(const TItemRef& other) : TItemRef(other.m_object) {}
  TItemRef& operator=(const TItemRef&) = delete;
  ~TItemRef() { Reset(nullptr); }
  // Takes the new object (one more reference), releases the old one.
  void Reset(T* object) {
    if (object == m_object) return;
    if (object != nullptr) object->AddRef();
    T* old = m_object;
    m_object = object;
    if (old != nullptr) old->Release();
  }
  T* Get() const { return m_object; }

 private:
  T* m_object;
};

class KcWorldTreeItem : public CObject {
 public:
  KcWorldTreeItem(KcWorldTree* tree, KcProjectDoc* document, UINT resourceId)
      : m_document(document), m_tree(tree), m_resourceId(resourceId) {}
  // The copy has the same document, tree and number, and no tree item yet.
  KcWorldTreeItem(const KcWorldTreeItem& other)
      : CObject(), m_document(other.m_document), m_tree(other.m_tree), m_resourceId(other.m_resourceId) {}
  KcWorldTreeItem& operator=(const KcWorldTreeItem&) = delete;
  ~KcWorldTreeItem() override = default;

  // The element the item stands for; null in the base.
  virtual CObject* GetObject() const { return nullptr; }
  // The element by address, whatever its class: the key the tree finds
  // items by (connection descriptors, scenes, nodes ... are no CObject).
  virtual const void* GetElement() const { return GetObject(); }
  // A second element the item is found by (a data item's template scene).
  virtual const void* GetSecondElement() const { return nullptr; }
  virtual KcComponentDoc* GetComponentDoc() const { return nullptr; }
  virtual CString GetLabel() const = 0;
  virtual KcWorldTreeItem* Clone() const = 0;
  virtual CString GetEditText() const { return GetLabel(); }
  virtual UINT GetMenuId() const { return m_resourceId; }
  virtual UINT GetIconId(UINT /*state*/) const { return m_resourceId; }
  // Whether the other tree item carries an item of this item's document.
  virtual bool IsSameDocument(HTREEITEM item) const;
  virtual bool CanCopy() const { return false; }
  virtual bool CanDelete() const { return false; }
  virtual bool CanCut() const { return CanCopy() && CanDelete(); }
  virtual bool CanRename() const { return false; }
  virtual bool HasProperties() const { return false; }
  // Puts the item's element on the clipboard in the studio's format (a
  // scene, level, shape, query, query parameter, parameter, viewpoint,
  // colour map or sequence, image or viewer class); false for other items
  // (world_tree_commands.cpp).
  virtual bool WriteClipboardRecord() const;
  // The record as a global block of the studio's format (null for none).
  HGLOBAL MakeClipboardBlock() const;
  // The record on a drag's data source; false for none.
  virtual bool CopyToDataSource(COleDataSource* dataSource) const { return CopyRecordToDataSource(dataSource); }
  // The record under the studio's format (a memory or format failure says
  // so in a message box); false for none.
  bool CopyRecordToDataSource(COleDataSource* dataSource) const;
  // The label as Unicode text (CF_UNICODETEXT); false for an empty label.
  bool CopyTextToDataSource(COleDataSource* dataSource) const;
  // CanAccept of the kind the data object holds (the clipboard's without one).
  bool CanDrop(COleDataObject* dataObject) const;
  // The kinds a world takes: scenes, queries, parameters, colour maps and
  // sequences, images and viewer classes.
  static bool IsWorldKind(WORD kind);
  // Whether the clipboard (or a drop) holds what the item takes, and the
  // paste itself (before the anchor item where the item orders its
  // children); the world and its categories take the project's kinds.
  // The base: CanAccept of the kind on the clipboard.
  virtual bool CanPaste() const;
  virtual bool Paste(COleDataObject* /*dataObject*/, HTREEITEM /*anchor*/ = nullptr) { return false; }
  // Drops (world_tree_drop_target.h): the clipboard kinds the item takes,
  // whether it places them at positions among its children, whether this
  // item is a place to insert before, the last check before a move deletes
  // its source, and a reorder of one of its children.
  virtual bool CanAccept(WORD /*kind*/) const { return false; }
  virtual bool IsOrderedTarget(WORD /*kind*/) const { return false; }
  virtual bool IsInsertPoint(WORD /*kind*/) const { return false; }
  virtual bool CanAcceptData(COleDataObject* /*dataObject*/, HTREEITEM /*anchor*/) const { return true; }
  virtual bool MoveChild(HTREEITEM /*item*/, HTREEITEM /*anchor*/) { return false; }
  // Re-reads a label the item keeps.
  virtual void Refresh() {}
  virtual bool Rename(const CString& /*newName*/) { return false; }
  virtual bool Delete() { return false; }
  virtual bool DoDefaultAction() { return false; }
  virtual bool EditProperties() { return false; }

  // The model objects behind the item; null unless the item has one.
  virtual KcDrawing* GetDrawing() const { return nullptr; }
  // The drawing that holds the item's content and opens for editing.
  virtual KcDrawing* GetEditDrawing() const { return GetDrawing(); }
  virtual KcDrawingLevel* GetLevel() const { return nullptr; }
  virtual KcDrawingLevel* GetEditLevel() const { return GetLevel(); }
  virtual KcDrawingNode* GetNode() const { return nullptr; }
  virtual KcViewpoint* GetViewpoint() const { return nullptr; }
  virtual KcVariable* GetVariable() const { return nullptr; }
  virtual KcQuery* GetQuery() const { return nullptr; }
  virtual KcQueryParam* GetQueryParam() const { return nullptr; }
  virtual KcColumn* GetColumn() const { return nullptr; }
  virtual KcStockData* GetStockData() const { return nullptr; }
  virtual KcExecRes* GetExecRes() const { return nullptr; }
  virtual KcViewerClass* GetViewerClass() const { return nullptr; }
  // The icon GetIconId gives for the state, 16 pixels square, from the
  // studio's resources (shared: not destroyed); null when there is none.
  virtual HICON LoadSmallIcon(UINT state) const;
  // The same icon at 48 and at 32 pixels square (a new icon the caller
  // destroys); null when there is none.
  virtual HICON LoadLargeIcon(UINT state) const;
  virtual HICON LoadMediumIcon(UINT state) const;

  KcProjectDoc* GetDocument() const { return m_document; }
  KcWorldTree* GetTree() const { return m_tree; }
  UINT GetResourceId() const { return m_resourceId; }
  void SetResourceId(UINT resourceId) { m_resourceId = resourceId; }
  void SetTreeItem(HTREEITEM item) { m_treeItem = item; }
  HTREEITEM GetTreeItem() const { return m_treeItem; }

 private:
  // The studio's icon `id` at size by size pixels.
  static HICON LoadSizedIcon(UINT id, int size);

  KcProjectDoc* m_document;
  KcWorldTree* m_tree;
  UINT m_resourceId;
  HTREEITEM m_treeItem = nullptr;
};

// The top of a project's branch; its element is the project document.
class KcWorldItem : public KcWorldTreeItem {
 public:
  static constexpr UINT kResourceId = 105;
  KcWorldItem(KcWorldTree* tree, KcProjectDoc* document) : KcWorldTreeItem(tree, document, kResourceId) {}
  CObject* GetObject() const override;
  // The document's title, with its location where the "WorldNameDisplay"
  // option asks for it.
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcWorldItem(*this); }
  // Opens or activates the world frame.
  bool DoDefaultAction() override;
  bool CanPaste() const override;
  bool Paste(COleDataObject* dataObject, HTREEITEM anchor = nullptr) override;
  // The project's clipboard kinds.
  bool CanAccept(WORD kind) const override;
};

// A grouping item showing the string of its category id.
class KcNodeCategoryItem : public KcWorldTreeItem {
 public:
  // The categories and their titles' string ids.
  enum KeCategory : UINT {
    CategoryGeneral = 19100,
    CategoryScenes = 19101,
    CategoryQueries = 19102,
    CategoryLocal = 19103,
    CategoryViewpoints = 19104,
    CategoryParameters = 19105,
    CategoryImages = 19106,
    CategoryColorMaps = 19107,
    CategoryColorSequences = 19108,
    CategoryViewerClasses = 19109,
    CategoryWorkbooks = 19110,
    CategoryQueryParameters = 19111,
    CategoryOutputColumns = 19112,
    CategoryConnections = 19113,
  };

  KcNodeCategoryItem(KcWorldTree* tree, KcProjectDoc* document, UINT categoryId);
  CString GetLabel() const override { return m_label; }
  KcWorldTreeItem* Clone() const override { return new KcNodeCategoryItem(*this); }
  UINT GetMenuId() const override { return m_categoryId; }
  virtual UINT GetCategoryId() const { return m_categoryId; }
  // The collapsed and expanded pictures of the category.
  UINT GetIconId(UINT state) const override;
  // The world's categories take what the world pastes.
  bool CanPaste() const override;
  bool Paste(COleDataObject* dataObject, HTREEITEM anchor = nullptr) override;
  // Each category its kind; General and Local through their categories.
  bool CanAccept(WORD kind) const override;

 private:
  UINT m_categoryId;
  CString m_label;
};
