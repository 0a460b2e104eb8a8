// The world tree's items of a project's world resources: colour maps and
// colour sequences (execution resources), stock images and viewer classes.
// Every change they start is one of the undoable world resource commands,
// run through the project document's wrapper operations; the command's
// hint then brings the tree up to date.
#pragma once

#include "client/korbench/worldtree/world_tree_item.h"

class KcExecResItem : public KcWorldTreeItem {
 public:
  KcExecResItem(KcWorldTree* tree, KcProjectDoc* document, UINT resourceId, KcExecRes* resource);
  const void* GetElement() const override { return m_resource.Get(); }
  KcExecRes* GetExecRes() const override { return m_resource.Get(); }
  CString GetLabel() const override;
  bool CanCopy() const override { return true; }
  bool CanDelete() const override { return true; }
  bool CanRename() const override { return true; }
  bool HasProperties() const override { return true; }
  bool DoDefaultAction() override;

 private:
  TItemRef<KcExecRes> m_resource;
};

class KcColorMapItem : public KcExecResItem {
 public:
  static constexpr UINT kResourceId = 17224;
  KcColorMapItem(KcWorldTree* tree, KcProjectDoc* document, KcExecRes* resource)
      : KcExecResItem(tree, document, kResourceId, resource) {}
  KcWorldTreeItem* Clone() const override { return new KcColorMapItem(*this); }
  bool Delete() override;
  bool Rename(const CString& newName) override;
  bool EditProperties() override;
};

class KcColorSequenceItem : public KcExecResItem {
 public:
  static constexpr UINT kResourceId = 21118;
  KcColorSequenceItem(KcWorldTree* tree, KcProjectDoc* document, KcExecRes* resource)
      : KcExecResItem(tree, document, kResourceId, resource) {}
  KcWorldTreeItem* Clone() const override { return new KcColorSequenceItem(*this); }
  bool Delete() override;
  bool Rename(const CString& newName) override;
  bool EditProperties() override;
};

class KcStockDataItem : public KcWorldTreeItem {
 public:
  KcStockDataItem(KcWorldTree* tree, KcProjectDoc* document, UINT resourceId, KcStockData* data);
  KcStockDataItem(const KcStockDataItem& other);
  ~KcStockDataItem() override;
  KcStockDataItem& operator=(const KcStockDataItem&) = delete;
  const void* GetElement() const override { return m_data; }
  KcStockData* GetStockData() const override { return m_data; }
  CString GetLabel() const override;

 private:
  KcStockData* m_data;  // one reference
};

class KcStockImageItem : public KcStockDataItem {
 public:
  static constexpr UINT kResourceId = 17305;
  KcStockImageItem(KcWorldTree* tree, KcProjectDoc* document, KcStockData* image)
      : KcStockDataItem(tree, document, kResourceId, image) {}
  KcWorldTreeItem* Clone() const override { return new KcStockImageItem(*this); }
  // The component document of the project that holds the image, or null.
  KcComponentDoc* GetComponentDoc() const override;
  bool CanCopy() const override { return true; }
  bool CanDelete() const override { return true; }
  bool CanRename() const override { return true; }
  bool Delete() override;
  // The undoable rename (the project asks first); the image's component
  // document is marked modified.
  bool Rename(const CString& newName) override;
};

class KcViewerClassItem : public KcWorldTreeItem {
 public:
  static constexpr UINT kResourceId = 17117;
  KcViewerClassItem(KcWorldTree* tree, KcProjectDoc* document, KcViewerClass* viewerClass);
  const void* GetElement() const override { return m_class.Get(); }
  KcViewerClass* GetViewerClass() const override { return m_class.Get(); }
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcViewerClassItem(*this); }
  bool CanCopy() const override { return true; }
  // Not a built-in class.
  bool CanDelete() const override;
  bool CanRename() const override { return CanDelete(); }
  bool HasProperties() const override { return m_class.Get() != nullptr; }
  // Deletes the link to the parent the item sits under.
  bool Delete() override;
  bool Rename(const CString& newName) override;
  bool EditProperties() override;
  bool DoDefaultAction() override;
  // The class of the parent tree item when it is a viewer class item, else
  // none.
  KcViewerClass* GetParentClass() const;

 private:
  TItemRef<KcViewerClass> m_class;
};
