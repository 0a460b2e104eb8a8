// Panels: composites whose children the statement language builds in the
// panel's own coordinates. Before the children's statements run the panel
// takes the property context's transforms away (ClearTransforms), so the
// children are placed relative to the origin; afterwards it gives them back
// (RestoreTransforms), receives its children (SetChildren) and places them
// (PlaceChildren). A panel is never selected as a whole: only its children
// can be hit through it.
#pragma once

#include "gpk/canvas/transform_stack.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/props/point_field.h"

class KcPanelObj : public KcCompositeObj {
 public:
  // Only with the deep flag, and never the panel itself: 0 instead of 1.
  int HitTest(const KcSPoint& point, int deep) override;

  // Moves the context's transforms into the panel.
  virtual void ClearTransforms(KcPropertyContext* context);
  virtual void SetChildren(const KcGraphicObjDLP* children) { SetChildObjects(children); }
  virtual void ClearChildren() { SetChildObjects(nullptr); }
  virtual void PlaceChildren() = 0;
  // Gives the saved transforms back to the context, replacing whatever it
  // holds; without an earlier ClearTransforms the context is left with none.
  virtual void RestoreTransforms(KcPropertyContext* context);

 protected:
  // An empty group; raises the memory exception when it cannot be made.
  explicit KcPanelObj(KcGraphicCanvas* canvas);
  ~KcPanelObj() override = default;

 private:
  KcTransformDLP m_savedTransforms;
};

// The standard panel: places its children by moving each by the panel's
// location in world units. It publishes only its location.
class KcStdPanelObj : public KcPanelObj {
 public:
  enum : LONG { LocationDispId = 1 };

  explicit KcStdPanelObj(KcGraphicCanvas* canvas) : KcPanelObj(canvas) {}

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // Nothing: the children are placed by PlaceChildren.
  void OnPropertiesComplete(KcPropertyContext*) override {}
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  // Stores the location (inches) and maps it into world units through the
  // context; false when that fails. The box becomes empty at the world
  // location.
  bool SetLocation(KcPropertyContext* context, const KcWPoint* location);
  const KcWPoint* GetLocation() const { return m_location.GetValue(); }
  const KcWPoint& GetWorldLocation() const { return m_worldLocation; }
  // Moves every child by the world location, then measures the group.
  void PlaceChildren() override;

 protected:
  ~KcStdPanelObj() override = default;

 private:
  KcSFVec2 m_location;
  KcWPoint m_worldLocation;
};
