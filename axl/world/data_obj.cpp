#include "axl/world/data_obj.h"

#include "axl/world/query_obj.h"

KcDataObj::KcDataObj(const CString& name, KcQueryObj* query) : m_name(name), m_query(query) {
  if (m_query != nullptr) m_query->AddRef();
}

KcDataObj::~KcDataObj() {
  if (m_query != nullptr) m_query->Release();
}
