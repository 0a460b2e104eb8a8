// Locator factories: the stored recipe from which a creation statement of a
// compiled scene makes a new locator when it runs, and from which the studio
// shows a locator's default name and properties. A built-in factory makes the
// library's drawing locators by type number; an add-in factory names an
// outside class by class name and class id and makes nothing: no class named
// in a file is ever instantiated.
//
// Records: a 16-bit factory type (-1 for none), then version 0x0100 and the
// factory's own fields.
#pragma once

#include "datapak/xml_archive.h"
#include "gpk/axes/locator.h"
#include "gpk/links/add_in_class.h"

class KcGraphicCanvas;
class KcPropertyInfoDLP;

class KcLocatorFactory : public KcXMLizer {
 public:
  enum KeFactoryType { BuiltIn = 0, AddIn = 1 };

  KcLocatorFactory& operator=(const KcLocatorFactory&) = delete;
  virtual ~KcLocatorFactory() = default;

  ULONG AddRef() { return ++m_refCount; }
  // At 0: OnFinalRelease, which deletes the factory.
  ULONG Release();

  virtual void OnFinalRelease() { delete this; }
  // A new locator with its creation reference, or null.
  virtual KcLocator* CreateLocator(KcGraphicCanvas* canvas) = 0;
  virtual KcLocatorFactory* Clone() const = 0;
  virtual void Serialize(CArchive& ar) = 0;
  virtual KeFactoryType GetFactoryType() const = 0;
  // Appends the properties of the locators it makes; false when it has none.
  virtual bool GetPropertySet(KcPropertyInfoDLP* list) = 0;
  virtual CString GetDefaultName() const = 0;
  virtual bool IsDrawingLocatorFactory() const { return false; }
  virtual bool IsAxisLocatorFactory() const { return false; }

  // 0 a built-in factory, 1 an add-in factory, anything else null.
  static KcLocatorFactory* CreateFactory(int type);

 protected:
  KcLocatorFactory() = default;
  KcLocatorFactory(const KcLocatorFactory&) : KcXMLizer() {}

 private:
  ULONG m_refCount = 1;
};

// The factory type (-1 for null), then the record.
CArchive& operator<<(CArchive& ar, KcLocatorFactory* factory);
// -1 gives null; a type other than -1, 0 and 1, another version or a cut
// record raises an exception. The caller receives the creation reference.
CArchive& operator>>(CArchive& ar, KcLocatorFactory*& factory);

class KcDrawingLocatorFactory : public KcLocatorFactory {
 public:
  bool IsDrawingLocatorFactory() const override { return true; }
  KcLocator* CreateDrawingLocator(KcGraphicCanvas* canvas) { return CreateLocator(canvas); }

 protected:
  KcDrawingLocatorFactory() = default;
  KcDrawingLocatorFactory(const KcDrawingLocatorFactory& other) = default;
};

CArchive& operator<<(CArchive& ar, KcDrawingLocatorFactory* factory);
// A factory of another kind than a drawing-locator factory is refused
// (user exception).
CArchive& operator>>(CArchive& ar, KcDrawingLocatorFactory*& factory);

class KcBuiltInDLFactory : public KcDrawingLocatorFactory {
 public:
  // The type is read by Serialize.
  KcBuiltInDLFactory() = default;
  explicit KcBuiltInDLFactory(KeLocatorType type) : m_type(type) {}
  KcBuiltInDLFactory(const KcBuiltInDLFactory& other) = default;

  // The drawing locator of the type on the canvas; null for the others.
  KcLocator* CreateLocator(KcGraphicCanvas* canvas) override;
  KcLocatorFactory* Clone() const override { return new KcBuiltInDLFactory(*this); }
  // Version 0x0100, the 32-bit type.
  void Serialize(CArchive& ar) override;
  KeFactoryType GetFactoryType() const override { return BuiltIn; }
  bool GetPropertySet(KcPropertyInfoDLP* list) override;
  CString GetDefaultName() const override;
  // The member "locatorType" with the type string.
  void StoreXML(KcXMLArchive& archive) const override;

  KeLocatorType GetLocatorType() const { return m_type; }
  const char* szGetLocatorType() const;

 private:
  KeLocatorType m_type = CARTESIAN_AXIS_LOCATOR;
};

class KcAddInDLFactory : public KcDrawingLocatorFactory {
 public:
  KcAddInDLFactory() = default;
  explicit KcAddInDLFactory(const CString& className) : m_class{className, {}} {}
  explicit KcAddInDLFactory(const GUID& classId) : m_class{CString(), classId} {}
  KcAddInDLFactory(const KcAddInDLFactory& other) = default;

  // Nothing is made and no outside component is contacted: null.
  KcLocator* CreateLocator(KcGraphicCanvas*) override { return nullptr; }
  KcLocatorFactory* Clone() const override { return new KcAddInDLFactory(*this); }
  // Version 0x0100, the class name, a flag byte and the class id's 16
  // bytes when the flag is 1.
  void Serialize(CArchive& ar) override;
  KeFactoryType GetFactoryType() const override { return AddIn; }
  bool GetPropertySet(KcPropertyInfoDLP*) override { return false; }
  CString GetDefaultName() const override { return "ItemLocator"; }
  void StoreXML(KcXMLArchive& archive) const override { m_class.StoreXML(archive); }

  const CString& GetClassName() const { return m_class.className; }
  const std::optional<GUID>& GetClassId() const { return m_class.classId; }

 private:
  korvane::AddInClass m_class;
};
