// The straight run at each end of a right-angle or spline link: kept as set
// in inches and in world units of the link's canvas (-1 while unknown), and
// measured in device units at each routing.
#pragma once

#include "gpk/objects/dimension.h"
#include "platform/kernel/win_types.h"

class KcGraphicCanvas;
class KcPropertyContext;

class KcLinkStub {
 public:
  explicit KcLinkStub(double inches) : m_length(inches) {}

  // Stores the length; the world length becomes 0 for a negative length,
  // else the context's transform-to-world of it on the canvas (the plain
  // inch conversion without a context), or -1 without a canvas.
  void Set(KcPropertyContext* context, KcGraphicCanvas* canvas, const KcDimension& length);
  // The world length again from the stored inches.
  void Update(KcPropertyContext* context, KcGraphicCanvas* canvas) { Set(context, canvas, m_length); }
  const KcDimension& GetLength() const { return m_length; }
  double GetWorldLength() const { return m_world; }
  // Device units: the world length through the canvas's mapping when it is
  // known, else the inches through the inch mapping.
  LONG GetDeviceLength(KcGraphicCanvas* canvas) const;

 private:
  KcDimension m_length;
  double m_world = -1.0;
};
