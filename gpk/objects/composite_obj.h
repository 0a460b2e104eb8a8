// A graphic object that groups child graphic objects: it draws them in list
// order (later children on top), takes their common box as its own, moves
// them together, passes visitors down to them, finds a direct child by name
// and decides whether a click selects the group or one of its children.
//
// A new composite is visible but not selectable itself, and its children
// are selectable. Children point back to the composite as their parent
// while they are in its list.
#pragma once

#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/bool_field.h"

class KcCompositeObj : public KcGraphicObj {
 public:
  // Hit-test answers beyond the glyph's: a child was hit and takes the click.
  enum : int { HitChild = 2 };

  enum : LONG {
    VisibleDispId = 1,
    SelectableDispId = 2,
    ChildrenSelectableDispId = 3,
    BackgroundSelectableDispId = 4,
    ToolTipTextDispId = 5,
  };

  // Adopts the list (may be null): the composite owns it from now on.
  KcCompositeObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* children);

  // ------------------------------------------------------------ properties
  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // Recomputes the box from the children.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  // Visible, selectable, children selectable, background selectable and the
  // tool-tip text, with the defaults of a new composite.
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  // ----------------------------------------------------------------- glyph
  using KcGraphicObj::Traverse;
  // The composite with its links, and its children.
  bool Traverse(KcGlyphVisitor* visitor) override;
  // The direct child with the name, ignoring case, with a reference.
  bool GetChildGlyph(const CString& name, KcGlyph** child) const override;
  // 0 miss, 1 the group is hit, HitChild a child takes the click, -1 the
  // group was not drawn. `deep` searches the children also when they are
  // selectable.
  int HitTest(const KcSPoint& point, int deep) override;
  bool ChildrenSelectable() const override { return m_childrenSelectable; }
  // A composite outline of the children's outlines; none when a child has
  // none.
  KcShapeOutline* CreateShapeOutline() const override;

  // ---------------------------------------------------------- graphic obj
  // Moves the box, the reference point and every child.
  void Move(const KcWPoint* offset) override;
  // Recomputes the box from the children; 1 when one of them counted.
  int UpdateCompositeBox() override;
  // With `full`, UpdateCompositeBox; else the box of the visible, not
  // ignored children (kept when none counts) and its centre. Either way the
  // box on the screen becomes the hit-test area.
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  // The composite's links, then the children.
  void PerformDraw(KcDrawContext* context) override;

  // --------------------------------------------------------------- children
  KcGraphicObjDLP* GetObjects() const { return m_children; }
  void SetChildrenSelectable(bool value) { m_childrenSelectable = value; }
  bool BackgroundSelectable() const { return m_backgroundSelectable; }
  void SetBackgroundSelectable(bool value) { m_backgroundSelectable = value; }
  // Replaces the children by those of the list (null empties the group);
  // false when memory runs out, with the children appended so far kept.
  bool SetChildObjects(const KcGraphicObjDLP* children);
  // Sets every child's parent.
  void SetChildParent(KcGlyph* parent);

 protected:
  // Clears the children's parent and releases them.
  ~KcCompositeObj() override;

  KcGraphicObjDLP* m_children;
  KcSFBool m_childrenSelectable{true};
  KcSFBool m_backgroundSelectable{true};
};
