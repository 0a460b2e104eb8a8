// The receiver of an axis's increments: the numeric and the date-time axes
// walk their ticks and hand each to a visitor, which draws or measures.
#pragma once

#include "platform/afx/afx.h"

class KcAxisIncrVisitor {
 public:
  virtual ~KcAxisIncrVisitor() = default;

  // A major increment that also starts a coarser unit (a year, a day): the
  // coarse text and the increment's own text. False stops the walk.
  virtual bool OnIncrement(double position, const CString& first, const CString& second) = 0;
  virtual bool OnMajorIncrement(double position, const CString& label) = 0;
  virtual bool OnMinorIncrement(double position, const CString& label) = 0;
};
