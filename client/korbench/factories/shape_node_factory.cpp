/*
 * Gives palette items their shared behaviour: a name and bitmap from a resource, a counted
 * reference to a template node, and an id of their own. Creating a node means cloning the
 * template, so the template itself never enters a drawing through CreateNode. The list lookups
 * return the first match, which the list still owns.
 */
#include "client/korbench/factories/shape_node_factory.h"

#include "client/korbench/nodes/shape_node.h"
#include "platform/afx/extension_module.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"

namespace {

// The unique ids drawn so far, process-wide.
int g_lastUniqueId = 0;

}  // namespace

// The counter is raised before use, so the first factory gets id 1.
KcShapeNodeFactory::KcShapeNodeFactory(UINT resourceId) : m_uniqueId(++g_lastUniqueId) { SetResource(resourceId, true); }

KcShapeNodeFactory::KcShapeNodeFactory(const KcShapeNodeFactory& other)
    : m_template(other.m_template), m_uniqueId(++g_lastUniqueId) {
  if (m_template != nullptr) m_template->AddRef();
  SetResource(other.m_resourceId, true);
}

KcShapeNodeFactory::~KcShapeNodeFactory() {
  if (m_template != nullptr) m_template->Release();
  m_bitmap.DeleteObject();
}

// With id 0 the name stays and GetBitmap gives null; without load only the id changes, and the old
// name and bitmap remain.
void KcShapeNodeFactory::SetResource(UINT id, bool load) {
  m_resourceId = id;
  if (id == 0) {
    m_bitmapLoaded = false;
    return;
  }
  if (!load) return;
  m_name.LoadString(id);
  m_bitmap.DeleteObject();
  const LPCSTR resource = MAKEINTRESOURCE(id);
  HBITMAP bitmap = LoadBitmap(AfxFindResourceHandle(resource, RT_BITMAP), resource);
  m_bitmapLoaded = bitmap != nullptr && m_bitmap.Attach(bitmap);
}

CBitmap* KcShapeNodeFactory::GetBitmap() { return m_bitmapLoaded ? &m_bitmap : nullptr; }

KcDrawingNode* KcShapeNodeFactory::CreateNode(KcProjectDoc*, KcDrawingLevel*) {
  return m_template != nullptr ? m_template->Clone() : nullptr;
}

void KcShapeNodeFactory::SetTemplateNode(KcShapeNode* node) {
  // The new node is referenced before the old one is released, so setting the same node again
  // cannot destroy it.
  if (node != nullptr) node->AddRef();
  if (m_template != nullptr) m_template->Release();
  m_template = node;
}

KcShapeNodeFactory* KcShapeNodeFactoryDLP::FindByUniqueId(int id) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcShapeNodeFactory* factory = GetNext(position);
    if (factory->GetUniqueId() == id) return factory;
  }
  return nullptr;
}

KcShapeNodeFactory* KcShapeNodeFactoryDLP::FindByName(const CString& name) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcShapeNodeFactory* factory = GetNext(position);
    if (factory->GetName().CompareNoCase(name) == 0) return factory;
  }
  return nullptr;
}
