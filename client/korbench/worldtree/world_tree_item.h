// The objects behind the world tree's items. The tree control holds no model
// data: each of its items carries one KcWorldTreeItem, which knows the
// element it stands for (a project, a category, a connection, ...) and gives
// the tree its label, its resource number (icon, context menu and help topic
// share it) and its capabilities. The tree owns the item objects and deletes
// each with its tree item.
//
// Built so far: the base, the world item (a project's branch), the category
// items and the connection item (connection_item.h). The scene, parameter,
// query, resource and viewer-class items, clipboard records, drag and drop
// and icons come with the world tree's own commands and views.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/object.h"
#include "platform/user/list_controls.h"

class KcComponentDoc;
class KcProjectDoc;
class KcWorldTree;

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
  // Elements that are no CObject (connection descriptors) answer here.
  virtual const void* GetElement() const { return GetObject(); }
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
  // Re-reads a label the item keeps.
  virtual void Refresh() {}
  virtual bool Rename(const CString& /*newName*/) { return false; }
  virtual bool Delete() { return false; }
  virtual bool DoDefaultAction() { return false; }
  virtual bool EditProperties() { return false; }

  KcProjectDoc* GetDocument() const { return m_document; }
  KcWorldTree* GetTree() const { return m_tree; }
  UINT GetResourceId() const { return m_resourceId; }
  void SetResourceId(UINT resourceId) { m_resourceId = resourceId; }
  void SetTreeItem(HTREEITEM item) { m_treeItem = item; }

 private:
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
  // The document's title.
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcWorldItem(*this); }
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

 private:
  UINT m_categoryId;
  CString m_label;
};
