#include "gpk/axes/item.h"

#include "gpk/canvas/transforms.h"
#include "gpk/objects/graphic_obj.h"

KcItem::~KcItem() {
  if (m_transform != nullptr) m_transform->Release();
  if (m_object != nullptr) m_object->Release();
}

ULONG KcItem::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcItem::SetTransform(KcTransform* transform) {
  if (transform != nullptr) transform->AddRef();
  if (m_transform != nullptr) m_transform->Release();
  m_transform = transform;
}

void KcItem::SetItemObj(KcGraphicObj* object) {
  if (object != nullptr) object->AddRef();
  if (m_object != nullptr) m_object->Release();
  m_object = object;
}
