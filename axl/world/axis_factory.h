// Axis factories: the stored definition of one axis of a graph (name,
// direction, placement, crossover value, scale, visibility) that a
// CreateAxis statement asks for a new axis glyph each time it runs. The
// numeric factory gives every axis a clone of its linear scale; the
// date-time factory shares its own scale with every axis it makes.
//
// Archive forms (little-endian):
//   reference  16-bit scale type (0 numeric, 2 date-time), then the record;
//              any other type reports the unknown format and raises the
//              user exception
//   base       version 259, name, 16-bit alignment, 8-bit location, double
//              crossover, the scale (kind and record), 8-bit visible
//   numeric    version 258 (257 read, then 12 bytes dropped)
//   date-time  version 257
#pragma once

#include "axl/world/glyph_factory.h"
#include "gpk/axes/axis_obj.h"
#include "gpk/axes/axis_scale.h"

class KcPropertyInfoDLP;

class KcAxisFactory : public KcGraphicFactory {
 public:
  ~KcAxisFactory() override;

  // "m_name", "axisAlignment", "axisLocation", "m_crossover", "m_scale",
  // "m_visible".
  void StoreXML(KcXMLArchive& archive) const override;
  KcGlyph* CreateGlyph(KcGraphicCanvas* canvas) override { return CreateAxis(canvas); }
  KcGlyphFactory* Clone() const override { return CloneAxisFactory(); }
  void Serialize(CArchive& ar) override;

  virtual KeScaleType GetScaleType() const = 0;
  virtual void SetName(const CString& name) { m_name = name; }
  // Stores the value; 1 for X_AXIS or Y_AXIS, else 0.
  virtual int SetAlignment(KeAxisAlignment alignment);
  virtual void SetLocation(KeAxisLocation location) { m_location = location; }
  virtual void SetCrossover(double crossover) { m_crossover = crossover; }
  virtual void SetVisible(bool visible) { m_visible = visible; }
  // A new axis with one reference, oriented by the alignment (255 for one
  // other than X or Y), with the factory's scale and location.
  virtual KcAxisObj* CreateAxis(KcGraphicCanvas* canvas) = 0;
  virtual KcAxisFactory* CloneAxisFactory() const = 0;
  virtual void GetPropertySet(KcPropertyInfoDLP* list) = 0;

  const CString& GetName() const { return m_name; }
  KeAxisAlignment GetAlignment() const { return m_alignment; }
  KeAxisLocation GetLocation() const { return m_location; }
  double GetCrossover() const { return m_crossover; }
  bool IsVisible() const { return m_visible; }
  KcAxisScale* GetScale() const { return m_scale; }

  // A numeric factory for LINEAR, a date-time factory for DATETIME, else
  // null.
  static KcAxisFactory* Create(int scaleType);

 protected:
  explicit KcAxisFactory(KcAxisScale* scale) : m_scale(scale) {}
  // Takes the other's settings and a clone of its scale.
  KcAxisFactory(const KcAxisFactory& other);
  void Copy(const KcAxisFactory& other);
  // The orientation the axis glyph is made with.
  KeAxisAlignment Orientation() const;
  // The base record, then the kind's version.
  void SerializeKind(CArchive& ar, WORD written, WORD alsoRead, int droppedBytes);

 private:
  CString m_name;
  KeAxisAlignment m_alignment = X_AXIS;
  KeAxisLocation m_location = DEFAULT_LOCATION;
  double m_crossover = 0.0;
  KcAxisScale* m_scale = nullptr;
  bool m_visible = true;
};

class KcNumericAxisFactory : public KcAxisFactory {
 public:
  KcNumericAxisFactory();
  KcNumericAxisFactory(const KcNumericAxisFactory& other) = default;

  KeFactoryType GetFactoryType() const override { return NumericAxisFactory; }
  KeScaleType GetScaleType() const override { return LINEAR; }
  // The memory exception when the axis or the clone of the scale cannot be
  // made.
  KcAxisObj* CreateAxis(KcGraphicCanvas* canvas) override;
  KcAxisFactory* CloneAxisFactory() const override { return new KcNumericAxisFactory(*this); }
  void GetPropertySet(KcPropertyInfoDLP* list) override;
  void Serialize(CArchive& ar) override;
  void Copy(const KcNumericAxisFactory& other) { KcAxisFactory::Copy(other); }
};

class KcDateTimeAxisFactory : public KcAxisFactory {
 public:
  KcDateTimeAxisFactory();
  KcDateTimeAxisFactory(const KcDateTimeAxisFactory& other) = default;

  KeFactoryType GetFactoryType() const override { return DateTimeAxisFactory; }
  KeScaleType GetScaleType() const override { return DATETIME; }
  // Null when the axis cannot be made.
  KcAxisObj* CreateAxis(KcGraphicCanvas* canvas) override;
  KcAxisFactory* CloneAxisFactory() const override { return new KcDateTimeAxisFactory(*this); }
  void GetPropertySet(KcPropertyInfoDLP* list) override;
  void Serialize(CArchive& ar) override;
  void Copy(const KcDateTimeAxisFactory& other) { KcAxisFactory::Copy(other); }
};

CArchive& operator<<(CArchive& ar, const KcAxisFactory* factory);
// The caller owns the one reference of what is read.
CArchive& operator>>(CArchive& ar, KcAxisFactory*& factory);
