#include "axl/world/row_context.h"

#include "datapak/row.h"
#include "gpk/axes/item.h"
#include "gpk/objects/graphic_obj.h"

KcRowContext::KcRowContext(KcRow* row, KcDataObj* dataObject)
    : m_row(row), m_dataObject(dataObject) {
  if (m_row != nullptr) m_row->AddRef();
}

KcRowContext::~KcRowContext() {
  m_boundedObjects.RemoveAll();
  if (m_item != nullptr) m_item->Release();
  if (m_row != nullptr) m_row->Release();
}

void KcRowContext::SetItem(KcItem* item) {
  if (item != nullptr) item->AddRef();
  if (m_item != nullptr) m_item->Release();
  m_item = item;
}

KcBoundedObj* KcRowContext::GetBoundedObj(double elevation) const {
  return m_boundedObjects.GetBoundedObj(elevation);
}

KcBoundedObj* KcRowContext::FindBoundedObj(const KcGlyph* glyph) const {
  for (POSITION position = m_boundedObjects.GetHeadPosition(); position != nullptr;) {
    KcBoundedObj* bounded = m_boundedObjects.GetNext(position);
    if (bounded == nullptr) return nullptr;
    const KcGlyph* object = bounded->GetObject();
    if (object == nullptr) continue;
    for (const KcGlyph* walk = glyph; walk != nullptr; walk = walk->GetParent())
      if (walk == object) return bounded;
  }
  return nullptr;
}

KcRowContext* KcRowContextDLP::FindRowContext(const KcGlyph* glyph, KcBoundedObj** bounded) const {
  if (glyph == nullptr) return nullptr;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcRowContext* context = GetNext(position);
    if (context == nullptr) return nullptr;
    if (KcBoundedObj* found = context->FindBoundedObj(glyph)) {
      if (bounded != nullptr) *bounded = found;
      return context;
    }
  }
  return nullptr;
}
