// Execution objects own the methods of a scene object and answer its events.
// The class starts with what the execution context calls: the count, the
// level of detail and the record of the properties that actions set, so that
// a later re-layout leaves them alone.
#pragma once

#include <utility>
#include <vector>

#include "axl/world/ref_count.h"
#include "platform/afx/afx.h"

class KcPropertyTarget;

class KcExecutionObj : public TAxlRefCounted<KcExecutionObj> {
 public:
  KcExecutionObj() = default;
  KcExecutionObj(const KcExecutionObj&) = delete;
  KcExecutionObj& operator=(const KcExecutionObj&) = delete;
  virtual ~KcExecutionObj() = default;

  int GetLevelOfDetail() const { return m_levelOfDetail; }
  virtual void SetLevelOfDetail(int level) { m_levelOfDetail = level; }
  // Whether an action set the property of the target.
  virtual bool IsPropertySetByAction(const KcPropertyTarget* target, LONG dispId) const;
  // Notes that an action set the property of the target.
  virtual void OnPropertySetByAction(const KcPropertyTarget* target, LONG dispId);

 private:
  int m_levelOfDetail = 0;
  std::vector<std::pair<const KcPropertyTarget*, LONG>> m_setByAction;
};
