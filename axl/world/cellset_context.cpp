#include "axl/world/cellset_context.h"

#include "gpk/axes/item.h"

KcCellsetContext::~KcCellsetContext() {
  if (m_item != nullptr) m_item->Release();
}

void KcCellsetContext::SetItem(KcItem* item) {
  if (item != nullptr) item->AddRef();
  if (m_item != nullptr) m_item->Release();
  m_item = item;
}
