#include "gpk/axes/locator.h"

ULONG KcLocator::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcLocator::StoreXML(KcXMLArchive& archive) const { archive.Store("m_name", m_name); }

KcPropertyTarget* KcLocator::GetPropertyTarget() { return nullptr; }

KcTransform* KcLocator::GetTransform() { return nullptr; }
