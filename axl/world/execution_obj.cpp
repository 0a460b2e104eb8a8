#include "axl/world/execution_obj.h"

#include <algorithm>

bool KcExecutionObj::IsPropertySetByAction(const KcPropertyTarget* target, LONG dispId) const {
  return std::find(m_setByAction.begin(), m_setByAction.end(), std::make_pair(target, dispId)) !=
         m_setByAction.end();
}

void KcExecutionObj::OnPropertySetByAction(const KcPropertyTarget* target, LONG dispId) {
  if (!IsPropertySetByAction(target, dispId)) m_setByAction.emplace_back(target, dispId);
}
