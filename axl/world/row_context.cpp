/*
 * Keeps the row referenced for the context's whole life, emptying the bounded objects before
 * releasing it.
 */
#include "axl/world/row_context.h"

#include "datapak/row.h"

KcRowContext::KcRowContext(KcRow* row, KcDataObj* dataObject)
    : KcPlacedContext(dataObject), m_row(row) {
  if (m_row != nullptr) m_row->AddRef();
}

KcRowContext::~KcRowContext() {
  GetBoundedObjs().RemoveAll();
  if (m_row != nullptr) m_row->Release();
}
