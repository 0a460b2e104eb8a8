// The publish settings of a world, as far as its stored queries need them:
// the row-limit switch (on) and the row limit (1000) that each stored query
// carries. The rest of the profile joins with publishing.
#pragma once

#include "platform/kernel/win_types.h"

class KcPublishProfile {
 public:
  bool IsRowLimitOn() const { return m_bRowLimitOn; }
  void SetRowLimitOn(bool bOn) { m_bRowLimitOn = bOn; }
  LONG GetRowLimit() const { return m_lRowLimit; }
  void SetRowLimit(LONG lLimit) { m_lRowLimit = lLimit; }

 private:
  bool m_bRowLimitOn = true;
  LONG m_lRowLimit = 1000;
};
