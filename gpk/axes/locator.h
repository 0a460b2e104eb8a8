// The base of locators: the named layout objects of data-driven graphs that
// decide where the item of each data row appears and how large it is.
//
// A locator holds a name, a translation and a scaling, and the plot area its
// graph gives it; the run-time world tells it, in passes, when it initialises
// the rows, creates their objects, updates them and drops them. Two families
// derive from it: axis locators, which map data values through axis scales,
// and drawing locators, which are graphic objects and lay out the rows'
// objects themselves. Each family supplies the reference count.
#pragma once

#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/objects/dimension.h"
#include "platform/afx/afx.h"

class KcAxisObj;
class KcGraphicCanvas;
class KcInfoObj;
class KcItem;
class KcPropertyContext;
class KcPropertyTarget;
class KcTransform;

// The type numbers of the concrete locators; archives store them.
enum KeLocatorType {
  CARTESIAN_AXIS_LOCATOR = 0,
  CLUSTER_LOCATOR = 10,
  ORG_LOCATOR = 11,
  INHERITANCE_LOCATOR = 12,
  PIE_SLICE_LOCATOR = 20,
  TABLE_LOCATOR = 21,
  MATRIX_LOCATOR = 22,
  HORIZON_LOCATOR = 23,
  SPIRAL_LOCATOR = 24,
};

class KcLocator : public KcXMLizer {
 public:
  KcLocator& operator=(const KcLocator& other);
  virtual ~KcLocator() = default;

  // Writes the name, the translations and the scalings.
  void StoreXML(KcXMLArchive& archive) const override;
  virtual ULONG AddRef() = 0;
  // The last release destroys the locator.
  virtual ULONG Release() = 0;
  virtual bool IsDrawingLocator() const { return false; }
  virtual bool IsAxisLocator() const { return false; }
  virtual bool IsTreeLocator() const { return false; }
  virtual bool IsListLocator() const { return false; }

  // The notifications of the run-time world's passes over a batch of rows:
  // initialisation, creation of the rows' objects, their update, and the
  // dropping of the items. The base does nothing.
  virtual void OnClearChildItems() {}
  virtual void OnBeginInit() {}
  virtual void OnNewInfoObj(KcInfoObj* info, KcPropertyContext* context);
  virtual void OnCompleteInit(KcPropertyContext* context);
  virtual void OnBeginChildCreation(KcPropertyContext* context, double elevation);
  virtual void OnNewChild(KcPropertyContext* context, KcItem* item);
  virtual void OnCompleteChildCreation(KcPropertyContext* context, double elevation);
  virtual void OnBeginChildUpdate(KcPropertyContext* context, double elevation);
  virtual void OnUpdateChild(KcPropertyContext* context, KcItem* item);
  virtual void OnCompleteChildUpdate(KcPropertyContext* context, double elevation);

  // The plot area: its centre as the graph gives it (a null point is
  // ignored), its size, and the same area in world units.
  virtual void SetPlotAreaCenter(KcPropertyContext* context, const KcWPoint* center);
  virtual void SetPlotAreaDimensions(KcPropertyContext* context, const KcDimension& width,
                                     const KcDimension& height);
  // A null box is ignored.
  virtual void SetPlotAreaWorld(const KcWBox* box);
  // Moves the world box; the centre stays.
  virtual void OnMovePlotArea(const KcWPoint* displacement);
  virtual KcDimension GetPlotWidth() { return m_plotWidth; }
  virtual KcDimension GetPlotHeight() { return m_plotHeight; }
  // Copies the world box when the pointer is not null; always true.
  virtual bool GetPlotAreaWorld(KcWBox* box) const;

  virtual void SetXTranslation(KcDimension translation) { m_xTranslation = translation; }
  virtual void SetYTranslation(KcDimension translation) { m_yTranslation = translation; }
  virtual void SetXScaling(double scaling) { m_xScaling = scaling; }
  virtual void SetYScaling(double scaling) { m_yScaling = scaling; }

  // Binds the locator to the graph's axes; false when it cannot.
  virtual bool SetAxisScales(const TRefPtrList<KcAxisObj>* axes) = 0;
  virtual void OnRenameAxisScale(const CString& newName, const CString& oldName) = 0;
  // The token under which a graph lists the locator (upper-cased there).
  virtual CString GetTokenName() = 0;
  // The object whose properties stand for the locator's, or null.
  virtual KcPropertyTarget* GetPropertyTarget() = 0;
  // The transform through which the locator maps points, or null.
  virtual KcTransform* GetTransform() = 0;
  virtual KcLocator* CloneLocator() const = 0;
  virtual KeLocatorType GetType() = 0;
  // The common record: version 0x101, the translations and scalings, the
  // name. Reads 0x100 (without the name) and 0x101; any other version
  // raises the user exception.
  virtual void Serialize(CArchive& ar);

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  KcDimension GetXTranslation() const { return m_xTranslation; }
  KcDimension GetYTranslation() const { return m_yTranslation; }
  double GetXScaling() const { return m_xScaling; }
  double GetYScaling() const { return m_yScaling; }
  const KcWPoint& GetPlotAreaCenter() const { return m_plotCenter; }
  // The same object.
  bool operator==(const KcLocator& other) const { return this == &other; }

  // A new locator of the type: the Cartesian axis locator for its type, a
  // drawing locator without a canvas for theirs; null for every other type
  // and for a failed allocation.
  static KcLocator* CreateObject(KeLocatorType type);
  // A new drawing locator of the type on the canvas (which may be null);
  // null for a type that names no drawing locator.
  static KcLocator* CreateDrawingLocator(KeLocatorType type, KcGraphicCanvas* canvas);

 protected:
  KcLocator() = default;
  KcLocator(const KcLocator& other) = default;

 private:
  CString m_name;
  KcDimension m_xTranslation;
  KcDimension m_yTranslation;
  double m_xScaling = 1.0;
  double m_yScaling = 1.0;
  KcWPoint m_plotCenter;
  KcDimension m_plotWidth;
  KcDimension m_plotHeight;
  KcWBox m_plotWorld;
};

// Writes the 16-bit type number (-1 for a null locator), then the record.
CArchive& operator<<(CArchive& ar, KcLocator* locator);
// Reads a locator written by operator<<: -1 gives null; an unknown type
// raises the user exception. The caller receives the creation reference.
CArchive& operator>>(CArchive& ar, KcLocator*& locator);

// Locators holding one reference each.
class KcLocatorDLP : public TRefPtrList<KcLocator>, public KcXMLizer {
 public:
  // Version 0x100, a 16-bit count, each locator through operator<<. Reading
  // appends the locators that are not null; a count past the bytes left or
  // another version raises an exception.
  void Serialize(CArchive& ar);
  // Each locator as an element "locator".
  void StoreXML(KcXMLArchive& archive) const override;
};

using KcLocatorDLPiter = TRefPtrListIterator<KcLocator>;
