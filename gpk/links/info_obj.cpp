#include "gpk/links/info_obj.h"

ULONG KcInfoObj::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}
