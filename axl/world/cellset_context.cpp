/*
 * Keeps a cellset referenced while its context lives; the bounded objects are dropped before the
 * cellset is released.
 */
#include "axl/world/cellset_context.h"

#include "datapak/cellset.h"

KcCellsetContext::KcCellsetContext(KcCellset* cellset, KcDataObj* dataObject)
    : KcPlacedContext(dataObject), m_cellset(cellset) {
  if (m_cellset != nullptr) m_cellset->AddRef();
}

KcCellsetContext::~KcCellsetContext() {
  GetBoundedObjs().RemoveAll();
  if (m_cellset != nullptr) m_cellset->Release();
}
