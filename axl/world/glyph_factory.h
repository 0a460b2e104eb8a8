// Glyph factories: what the statements that create graphic objects and
// composites hold instead of a class. The object factory knows one glyph
// type, makes a new object of it on a canvas, describes its properties and
// events, and gives a new composite or connection point its children. Types
// whose classes this build does not have make no object.
//
// Archive forms (little-endian):
//   factory reference  16-bit factory type (-1 none, 0 object factory), then
//                      the record; any other type raises the user exception
//   object factory     version 256, 32-bit glyph type
#pragma once

#include <atomic>

#include "datapak/xml_archive.h"
#include "gpk/canvas/glyph.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/variable.h"

class KcGraphicObj;

class KcGlyphFactory : public KcXMLizer {
 public:
  enum KeFactoryType : short {
    NoFactory = -1,
    ObjectFactory = 0,
    NumericAxisFactory = 1,
    DateTimeAxisFactory = 2,
  };

  KcGlyphFactory& operator=(const KcGlyphFactory&) = delete;

  void StoreXML(KcXMLArchive&) const override {}
  // A new glyph with one reference, or null.
  virtual KcGlyph* CreateGlyph(KcGraphicCanvas* canvas) = 0;
  virtual KcGlyphFactory* Clone() const = 0;
  virtual void Serialize(CArchive& ar) = 0;
  virtual KeFactoryType GetFactoryType() const = 0;
  // Stores the factory's reference: its type, then its record (what
  // operator<< writes).
  virtual void Store(CArchive& ar) const;
  // Asked of a glyph made for the purpose without a canvas; false when the
  // factory makes none.
  virtual bool GetEventDispIds(CDWordArray& dispIds);
  virtual bool GetEventName(LONG dispId, CString& name);
  virtual bool GetEventParams(LONG dispId, KcVariableDLP* params);
  virtual ~KcGlyphFactory() = default;

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();

  // Type 0 gives an object factory whose glyph type is read next; null for
  // any other type.
  static KcGlyphFactory* CreateFactory(int factoryType);

 protected:
  KcGlyphFactory() = default;
  KcGlyphFactory(const KcGlyphFactory& other) : KcXMLizer(other) {}
  virtual void OnFinalRelease() { delete this; }

 private:
  std::atomic<ULONG> m_refCount{1};
};

class KcGraphicFactory : public KcGlyphFactory {
 protected:
  KcGraphicFactory() = default;
  KcGraphicFactory(const KcGraphicFactory& other) = default;
};

class KcObjectFactory final : public KcGraphicFactory {
 public:
  KcObjectFactory() = default;
  explicit KcObjectFactory(KeGlyphType type) : m_glyphType(type) {}
  KcObjectFactory(const KcObjectFactory& other) = default;

  // The factory of the type that the statements a compile makes share, with
  // one reference for the caller: a factory is never changed once made (a
  // factory read from an archive is a new one), and its record is its type
  // alone, so each statement writes the bytes its own factory would.
  static KcObjectFactory* Shared(KeGlyphType type);

  // "glyphType", then the type's "properties" and "events" when it makes an
  // object.
  void StoreXML(KcXMLArchive& archive) const override;
  KcGlyph* CreateGlyph(KcGraphicCanvas* canvas) override;
  KcGlyphFactory* Clone() const override { return new KcObjectFactory(*this); }
  void Serialize(CArchive& ar) override;
  KeFactoryType GetFactoryType() const override { return ObjectFactory; }
  // Its type, version and glyph type written at once: every creation
  // statement stores one.
  void Store(CArchive& ar) const override;
  // A composite type takes the list as the object's children; a straight or
  // right-angle connection point takes it as its link label (one child as
  // itself, several in a new composite). False for the other types.
  virtual bool SetChildObjects(KcGraphicObj* object, const KcGraphicObjDLP* children);

  KeGlyphType GetGlyphType() const { return m_glyphType; }
  CString szGetType() const { return szGetType(m_glyphType); }
  // "RectangleObj" ..., or "!!! error !!! invalid KeGlyphType value".
  static CString szGetType(int type);

 private:
  KeGlyphType m_glyphType = static_cast<KeGlyphType>(-1);
};

CArchive& operator<<(CArchive& ar, const KcGlyphFactory* factory);
// The caller owns the one reference of what is read (null for -1).
CArchive& operator>>(CArchive& ar, KcGlyphFactory*& factory);
