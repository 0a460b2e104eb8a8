/*
 * Passes delete, rename and edit requests made on world tree items to the project document, and
 * reads labels straight from the resource an item holds. The tree itself is not changed here; an
 * item only starts the project operation. Without a document these requests return false. Colour
 * maps and colour sequences share one base and differ only in the project operations they call,
 * while a viewer class item also looks up its tree parent, because the same class can sit under
 * several parents.
 */
#include "client/korbench/worldtree/resource_items.h"

#include "axl/functions/exec_res.h"
#include "axl/world/viewer_class.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/worldtree/world_tree.h"
#include "gpk/objects/stock_image.h"

// ------------------------------------------------------ execution resources

KcExecResItem::KcExecResItem(KcWorldTree* tree, KcProjectDoc* document, UINT resourceId, KcExecRes* resource)
    : KcWorldTreeItem(tree, document, resourceId), m_resource(resource) {}

CString KcExecResItem::GetLabel() const { return m_resource.Get() != nullptr ? m_resource.Get()->GetName() : CString(); }

// EditProperties is virtual, so the colour map or colour sequence item opens its own dialog. The
// result is true even when the edit reports false, as on Cancel.
bool KcExecResItem::DoDefaultAction() {
  if (HasProperties()) EditProperties();
  return true;
}

bool KcColorMapItem::Delete() { return GetDocument() != nullptr && GetDocument()->DeleteColorMap(GetExecRes()); }

bool KcColorMapItem::Rename(const CString& newName) {
  return GetDocument() != nullptr && GetDocument()->RenameColorMap(GetExecRes(), newName);
}

bool KcColorMapItem::EditProperties() { return GetDocument() != nullptr && GetDocument()->EditColorMap(GetExecRes()); }

bool KcColorSequenceItem::Delete() {
  return GetDocument() != nullptr && GetDocument()->DeleteColorSequence(GetExecRes());
}

bool KcColorSequenceItem::Rename(const CString& newName) {
  return GetDocument() != nullptr && GetDocument()->RenameColorSequence(GetExecRes(), newName);
}

bool KcColorSequenceItem::EditProperties() {
  return GetDocument() != nullptr && GetDocument()->EditColorSequence(GetExecRes());
}

// ------------------------------------------------------------- stock images

KcStockDataItem::KcStockDataItem(KcWorldTree* tree, KcProjectDoc* document, UINT resourceId, KcStockData* data)
    : KcWorldTreeItem(tree, document, resourceId), m_data(data) {
  if (m_data != nullptr) m_data->AddRef();
}

// Clone comes through here. The copy takes its own reference because each item's destructor
// releases one; sharing a single reference would release the image twice.
KcStockDataItem::KcStockDataItem(const KcStockDataItem& other) : KcWorldTreeItem(other), m_data(other.m_data) {
  if (m_data != nullptr) m_data->AddRef();
}

KcStockDataItem::~KcStockDataItem() {
  if (m_data != nullptr) m_data->Release();
}

CString KcStockDataItem::GetLabel() const { return m_data != nullptr ? m_data->GetName() : CString(); }

KcComponentDoc* KcStockImageItem::GetComponentDoc() const {
  auto* image = dynamic_cast<KcStockImage*>(GetStockData());
  KcComponentDoc* componentDoc = nullptr;
  // The document pointer counts only when the project reports a find. Null data, or stock data
  // that is not an image, fails the cast and also gives null.
  if (image == nullptr || GetDocument() == nullptr || !GetDocument()->FindImageComponent(image, &componentDoc))
    return nullptr;
  return componentDoc;
}

bool KcStockImageItem::Delete() { return GetDocument() != nullptr && GetDocument()->DeleteStockImage(GetStockData()); }

bool KcStockImageItem::Rename(const CString& newName) {
  if (GetDocument() == nullptr || !GetDocument()->RenameStockImage(GetStockData(), newName)) return false;
  // Marked only after the rename succeeded, so a refused one leaves the component document's
  // modified state alone. An image outside any component skips this.
  if (KcComponentDoc* componentDoc = GetComponentDoc()) componentDoc->SetModifiedFlag(TRUE);
  return true;
}

// ------------------------------------------------------------ viewer classes

KcViewerClassItem::KcViewerClassItem(KcWorldTree* tree, KcProjectDoc* document, KcViewerClass* viewerClass)
    : KcWorldTreeItem(tree, document, kResourceId), m_class(viewerClass) {}

CString KcViewerClassItem::GetLabel() const { return m_class.Get() != nullptr ? m_class.Get()->GetName() : CString(); }

bool KcViewerClassItem::CanDelete() const { return m_class.Get() != nullptr && !m_class.Get()->IsBuiltIn(); }

// The parent is read from the item's current place in the tree. For a class shown under both A and
// B, the item below A gives A, so deleting it removes only that link; a null parent means every
// parent to the delete command.
KcViewerClass* KcViewerClassItem::GetParentClass() const {
  if (GetTree() == nullptr || GetTreeItem() == nullptr) return nullptr;
  const KcWorldTreeItem* parent = GetTree()->GetWorldTreeItem(GetTree()->GetParentItem(GetTreeItem()));
  return parent != nullptr ? parent->GetViewerClass() : nullptr;
}

bool KcViewerClassItem::Delete() {
  if (!CanDelete() || GetDocument() == nullptr) return false;
  GetDocument()->DeleteViewerClass(m_class.Get(), GetParentClass());
  // True means the request was handed to the project; the operation's own outcome is not passed
  // back. Rename does the same.
  return true;
}

bool KcViewerClassItem::Rename(const CString& newName) {
  if (!CanRename() || GetDocument() == nullptr) return false;
  GetDocument()->RenameViewerClass(m_class.Get(), newName);
  return true;
}

// Asks only for a class, not CanDelete, so the dialog opens for built-in classes too, although
// they refuse delete and rename.
bool KcViewerClassItem::EditProperties() {
  return HasProperties() && GetDocument() != nullptr &&
         GetDocument()->EditViewerClass(m_class.Get(), GetParentClass());
}

bool KcViewerClassItem::DoDefaultAction() {
  if (!HasProperties()) return false;
  EditProperties();
  return true;
}
