// Info-object factories: the small persistent objects from which a
// statement makes one info object per data row. A built-in factory makes
// one of the library's own kinds by number (0: the pie-slice info object);
// an add-in factory names an outside class by class name and class id and
// makes nothing: no class named in a file is ever instantiated.
//
// Records: a 16-bit factory type (-1 for none), then version 0x0100 and the
// factory's own fields.
#pragma once

#include <optional>

#include "datapak/xml_archive.h"
#include "gpk/links/add_in_class.h"
#include "gpk/links/info_obj.h"
#include "platform/kernel/win_types.h"

class KcPropertyInfoDLP;

class KcInfoObjFactory : public KcXMLizer {
 public:
  enum KeFactoryType { BuiltIn = 0, AddIn = 1 };

  KcInfoObjFactory& operator=(const KcInfoObjFactory&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  // At 0: OnFinalRelease, which deletes the factory.
  ULONG Release();

  // A new info object with one reference, or null.
  virtual KcInfoObj* CreateInfoObj(KcGraphicCanvas* canvas) = 0;
  virtual KcInfoObjFactory* Clone() const = 0;
  virtual void Serialize(CArchive& ar) = 0;
  virtual KeFactoryType GetFactoryType() const = 0;
  // Appends the properties of the objects it makes; false when it makes none.
  virtual bool GetPropertySet(KcPropertyInfoDLP* list) = 0;
  virtual CString GetDefaultName() const = 0;
  virtual ~KcInfoObjFactory() = default;

 protected:
  KcInfoObjFactory() = default;
  KcInfoObjFactory(const KcInfoObjFactory&) : KcXMLizer() {}
  virtual void OnFinalRelease() { delete this; }
  // 0 a built-in factory, 1 an add-in factory, anything else null.
  static KcInfoObjFactory* CreateFactory(int type);

 private:
  friend CArchive& operator>>(CArchive& ar, KcInfoObjFactory*& factory);
  ULONG m_refCount = 1;
};

// The factory type (-1 for null), then the record.
CArchive& operator<<(CArchive& ar, KcInfoObjFactory* factory);
// -1 gives null; a type other than -1, 0 and 1 or a damaged record raises
// the user exception. The caller receives the creation reference.
CArchive& operator>>(CArchive& ar, KcInfoObjFactory*& factory);

class KcBuiltInInfoObjFactory : public KcInfoObjFactory {
 public:
  enum KeInfoObjType : LONG { PieSliceInfo = 0 };

  // The type is read by Serialize.
  KcBuiltInInfoObjFactory() = default;
  explicit KcBuiltInInfoObjFactory(KeInfoObjType type) : m_type(type) {}
  KcBuiltInInfoObjFactory(const KcBuiltInInfoObjFactory& other) = default;

  // Type 0: a pie-slice info object on the canvas; otherwise null.
  KcInfoObj* CreateInfoObj(KcGraphicCanvas* canvas) override;
  KcInfoObjFactory* Clone() const override { return new KcBuiltInInfoObjFactory(*this); }
  // Version 0x0100, the 32-bit type.
  void Serialize(CArchive& ar) override;
  KeFactoryType GetFactoryType() const override { return BuiltIn; }
  bool GetPropertySet(KcPropertyInfoDLP* list) override;
  // "PieSliceInfo" for type 0, "Info" otherwise.
  CString GetDefaultName() const override;
  // The member "InfoObjType" with the type's name.
  void StoreXML(KcXMLArchive& archive) const override;
  KeInfoObjType GetInfoObjType() const { return m_type; }

 private:
  KeInfoObjType m_type = PieSliceInfo;
};

class KcAddInInfoObjFactory : public KcInfoObjFactory {
 public:
  KcAddInInfoObjFactory() = default;
  explicit KcAddInInfoObjFactory(const CString& className) : m_class{className, {}} {}
  explicit KcAddInInfoObjFactory(const GUID& classId) : m_class{CString(), classId} {}
  KcAddInInfoObjFactory(const KcAddInInfoObjFactory& other) = default;

  // Nothing is made and no outside component is contacted: null.
  KcInfoObj* CreateInfoObj(KcGraphicCanvas*) override { return nullptr; }
  KcInfoObjFactory* Clone() const override { return new KcAddInInfoObjFactory(*this); }
  // Version 0x0100, the class name, a flag byte and the class id's 16
  // bytes when the flag is 1.
  void Serialize(CArchive& ar) override;
  KeFactoryType GetFactoryType() const override { return AddIn; }
  bool GetPropertySet(KcPropertyInfoDLP*) override { return false; }
  CString GetDefaultName() const override { return "Info"; }
  // The class name, and the class id in its braced text form when present.
  void StoreXML(KcXMLArchive& archive) const override;
  const CString& GetClassName() const { return m_class.className; }
  const std::optional<GUID>& GetClassId() const { return m_class.classId; }

 private:
  korvane::AddInClass m_class;
};
