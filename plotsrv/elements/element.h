// KcElement, the base of every chart element (chart, plot area, axis, data
// set, series, point): a reference-counted property target with a name, the
// canvas it draws on, a visibility, a text and a world box, described by the
// element class object of its type (element_cls.h), which it holds with one
// reference once Init has run.
//
// Element kinds answer SetPropertyEx and GetProperty over their own dispatch
// ids; the protected helpers here give every kind the same rules: a value
// that cannot be read in the property's type, or an enumerated value that is
// not legal, is reported with ReportCannotSetValueBadType and refused
// (false); a property group cannot be assigned whole (reported with field
// type 32); an unknown id is reported with ReportUnknownProperty (false).
#pragma once

#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/property_target.h"
#include "gpk/props/string_field.h"
#include "plotsrv/elements/add_ref_impl.h"

class KcElementCls;
class KcFieldVariant;
class KcGraphicCanvas;
class KcPath;
class KcPropertyContext;

class KcElement : public KcAddRefImpl, public KcPropertyTarget {
 public:
  KcElement() = default;

  // Sets the name and the canvas and keeps the class object with a
  // reference. The class objects call it once, right after construction.
  void Init(const CString& name, KcGraphicCanvas* canvas, KcElementCls* cls);

  const CString& GetName() const { return m_name; }
  KcGraphicCanvas* GetCanvas() const { return m_canvas; }
  bool IsVisible() const { return m_visible.GetValue(); }
  const CString& GetText() const { return m_text.GetValue(); }
  const KcWBox& WorldBox() const { return m_worldBox; }
  // The fields behind Visible and Caption, which the class objects hand to
  // their property descriptions as defaults.
  KcSFBool& VisibleField() { return m_visible; }
  KcSFString& TextField() { return m_text; }

  // The class object with a reference for the caller, or null.
  KcElementCls* GetClassObject() const;
  // The class object's element type; -1 without a class object.
  virtual int GetType() const;

  // A number of a property through the property target's clipping rules
  // (GetClippedDouble flags), for the tables of the chart kinds.
  bool ClipNumber(KcPropertyContext* context, const CString& name, LONG dispId, double value,
                  UINT flags, double* result) {
    return GetClippedDouble(context, name, dispId, value, flags, result);
  }

  // The class object's class information, or null.
  KiClassInfo* GetClassInfo() override;
  // The class object's descriptions appended to the list; false without a
  // class object.
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;

  // A length in world units as twips on the path's device: times the
  // canvas's horizontal world-to-device factors, times 1440, divided by the
  // path's horizontal pixels per inch, truncated toward zero.
  int WorldDimToTwips(const KcPath* path, double length) const;
  // A world length as a device length: the canvas converts the vector
  // (length, length) from the origin and its x is taken; 0 without a canvas.
  int WorldLengthToDevice(double length) const;
  // A device point of the canvas as a world point in twips (inches times
  // 1440), and back.
  void DPtoTWIPS(const KcSPoint& device, KcWPoint& twips) const;
  void TWIPStoDP(const KcWPoint& twips, KcSPoint& device) const;

 protected:
  ~KcElement() override;

  // The rules of the element property convention (above).
  bool SetVisibleProperty(KcPropertyContext* context, const CString& name, LONG dispId,
                          KcFieldVariant& value);
  bool SetCaptionProperty(KcPropertyContext* context, const CString& name, LONG dispId,
                          KcFieldVariant& value);
  bool RefuseBadType(KcPropertyContext* context, const CString& name, LONG dispId,
                     const KcFieldVariant& value, KeFieldType expected);
  bool RefuseGroup(KcPropertyContext* context, const CString& name, LONG dispId,
                   const KcFieldVariant& value);
  bool RefuseUnknown(KcPropertyContext* context, const CString& name, LONG dispId);

  void SetWorldBox(const KcWBox& box) { m_worldBox = box; }

  KcGraphicCanvas* m_canvas = nullptr;
  CString m_name;
  KcSFString m_text;
  KcSFBool m_visible{true};
  KcWBox m_worldBox;
  KcElementCls* m_class = nullptr;
};
