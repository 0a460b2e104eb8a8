// KcElementCls, the element class object: one per element type, kept by the
// registry of the chart server (plotsrv_app.h) and by every element of its
// type. It tells the type number and display name, creates elements, and
// answers the class information of the type from the descriptions its
// FillPropertySet appends: the property list in table order, an id map and
// a name dictionary (names upper-cased, so they match in any letter case),
// each built at its first use and kept until ClearCache. Among two
// descriptions with the same id or the same name the later one answers.
//
// The families: axes (KcAxisCls), charts (KcChartCls, with the dispatch ids
// of the chart's Center, Width and Height: 1, 2 and 3), data sets
// (KcDataCls, with the series type they create), series (KcSeriesCls, with
// the point type) and points (KcPointCls).
//
// FillPropertySet of a publishing class builds a default element of the
// class, hands its fields to LoadChartPropertyData in the order of the
// class's static table (whose first rows are the element's, see
// ElementPropertyRows) and appends its font, fill and line groups with
// KcGraphicObj's group functions.
//
// Names: a chart element publishes its own names for four numbers that the
// graphics library names otherwise (Center for Location, Caption for
// ToolTipText, Value for Text, ReservedColor for ShadowColor). The number
// stays the key; a name lookup answers the element's name and accepts the
// library's as well.
#pragma once

#include <span>

#include "datapak/string_hash_dictionary.h"
#include "gpk/props/class_info.h"
#include "gpk/props/property_info.h"
#include "plotsrv/elements/add_ref_impl.h"

class KcElement;
class KcFieldVector;
class KcGraphicCanvas;
struct tagPROPINITDATA;

class KcElementCls : public KcAddRefImpl, public KiClassInfo {
 public:
  KcElementCls() = default;

  // The element type the class creates.
  virtual int GetElementType() const = 0;
  // The display name ("Pie Chart").
  virtual CString GetDisplayName() const = 0;
  // Appends the class's property descriptions; true unless it failed.
  virtual bool FillPropertySet(KcPropertyInfoDLP* list) = 0;
  // A new element of the class, built with its defaults and initialised with
  // the name, the canvas and this class object; it carries one reference for
  // the caller. Allocation failure raises the memory exception.
  virtual KcElement* CreateElement(const CString& name, KcGraphicCanvas* canvas) = 0;

  bool GetPropertyName(LONG dispId, CString& name) override;
  // The element's own name or the library's name of the same number.
  bool GetPropertyDispId(const CString& name, LONG* dispId) override;
  bool GetPropertySet(KcPropertyInfoDLP* list) override;
  KcPropertyInfo* GetProperyInfo(LONG dispId) override;

  // KcPropertyTarget::LoadPropertyData with the chart elements' own names.
  static bool LoadChartPropertyData(std::span<const tagPROPINITDATA> table,
                                    const KcFieldVector& defaults, KcPropertyInfoDLP* list);

 protected:
  ~KcElementCls() override;

  bool InitSet();
  bool InitIdLookup();
  bool InitNameLookup();
  // Forgets the descriptions and both lookups; the next query builds them
  // again.
  void ClearCache();

 private:
  KcPropertyInfo* FindById(LONG dispId);

  KcPropertyInfoDLP m_propertySet;
  CMap<LONG, LONG, KcPropertyInfo*, KcPropertyInfo*> m_byDispId;
  TStringHashDictionary<KcPropertyInfo> m_byName;
  bool m_setBuilt = false;
  bool m_idLookupBuilt = false;
  bool m_nameLookupBuilt = false;
};

// The class object's CreateElement, with the class library's exceptions
// caught: null when creation fails.
KcElement* CreateElementGuarded(KcElementCls* cls, const CString& name, KcGraphicCanvas* canvas);

class KcAxisCls : public KcElementCls {
 public:
  enum KeType : int { TypeValue = 0, TypeLabel = 1 };
  enum KeAlignment : int { AlignX = 0, AlignY = 1, AlignZ = 2 };

  // The element type of an axis: value axes 201 to 203 by alignment,
  // category axes 204 and 205 (X and Y only); -1 otherwise.
  static int GetAxisType(KeType type, KeAlignment alignment);

 protected:
  // Visible (10) and Caption (11) of a default axis.
  static bool FillAxisPropertySet(KcPropertyInfoDLP* list);
};

class KcChartCls : public KcElementCls {
 public:
  // The dispatch ids of the chart's Center, Width and Height (1, 2, 3),
  // stored when the pointer is not null. True.
  virtual bool GetCenterDispId(LONG* dispId) const;
  virtual bool GetWidthDispId(LONG* dispId) const;
  virtual bool GetHeightDispId(LONG* dispId) const;
};

class KcDataCls : public KcElementCls {
 public:
  // The series type the data sets of the class create.
  virtual int GetSeriesType() const = 0;
  // Data sets publish no properties: nothing is appended.
  bool FillPropertySet(KcPropertyInfoDLP* list) override;
};

class KcSeriesCls : public KcElementCls {
 public:
  // The point type the series of the class create.
  virtual int GetPointType() const = 0;
};

class KcPointCls : public KcElementCls {};
