// Property statements: they give the objects a method made their property
// values from formulas through property paths, bracket a run of settings on
// one object, and assign variables and query parameters.
//
// A typed set-property statement resolves its target (a glyph, a locator or
// the current info object by name, then the path's property groups), skips a
// property an event action has set, evaluates its formula and hands the value
// to the target, which converts and stores it. The layout pass performs the
// statements again.
//
// Archive records (after the statement's type word):
//   set-property   version 257 (256 read), object id, property path, from 257
//                  the 32-bit data type (256 reads -1); then version 256 and
//                  the formula as a member of any family
//   begin, end     version 256, object id
//   query param    version 256, query, parameter, data type text, formula
//   variable       version 256, name, formula
#pragma once

#include "axl/functions/blob_functions.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/point_set_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/vertex_functions.h"
#include "axl/stmts/axl_stmt.h"
#include "gpk/props/property_path.h"

class KcPropertyTarget;

class KcStmtSetProperty : public KcAxlStmt {
 public:
  ~KcStmtSetProperty() override;
  KcStmtSetProperty& operator=(const KcStmtSetProperty&) = delete;

  // "m_objectId", "m_propPath" and "dataType".
  void StoreXML(KcXMLArchive& archive) const override;
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  // The object holds the value: nothing to set, for an object the row made.
  bool FollowTransforms(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

  void SetObjectId(const CString& objectId) { m_objectId = objectId; }
  const CString& GetObjectId() const { return m_objectId; }
  // Adopts the path and deletes the old one; a null path is ignored.
  void SetDispId(KcPropertyPath* path);
  const KcPropertyPath* GetDispId() const { return m_propPath; }
  KeFieldType GetDataType() const { return dataType; }

 protected:
  KcStmtSetProperty() = default;
  // Adopts the path.
  KcStmtSetProperty(const CString& objectId, KcPropertyPath* path, KeFieldType type)
      : m_objectId(objectId), m_propPath(path), dataType(type) {}
  KcStmtSetProperty(const KcStmtSetProperty& other);

  virtual const KcFunction* GetFunction() const = 0;
  // Whether the property's name becomes the context's most recent action.
  virtual bool RecordsPropertyName() const { return true; }
  // Whether a negative dispId sets nothing.
  virtual bool NeedsDispId() const { return false; }
  // The type the formula's value is converted to.
  virtual KeFieldType WantedType() const { return kAnyFieldType; }
  // Last change of the value before it is set; false sets nothing.
  virtual bool AdjustValue(KcFieldVariant&) const { return true; }

 private:
  CString m_objectId;
  KcPropertyPath* m_propPath = nullptr;
  KeFieldType dataType = kAnyFieldType;
};

// One typed statement: the formula of its family and the statement number.
template <class Derived, class Family, KcAxlStmt::KeAxlStmtType Type>
class TStmtSetTypedProperty : public KcStmtSetProperty {
 public:
  TStmtSetTypedProperty() = default;
  // Adopts the path and the formula.
  TStmtSetTypedProperty(const CString& objectId, KcPropertyPath* path, KeFieldType type,
                        Family* ftn)
      : KcStmtSetProperty(objectId, path, type), m_ftn(ftn) {}
  TStmtSetTypedProperty(const TStmtSetTypedProperty& other)
      : KcStmtSetProperty(other), m_ftn(other.m_ftn != nullptr ? other.m_ftn->Clone() : nullptr) {}
  ~TStmtSetTypedProperty() override { delete m_ftn; }

  // Then "m_ftn".
  void StoreXML(KcXMLArchive& archive) const override {
    KcStmtSetProperty::StoreXML(archive);
    archive.Store("m_ftn", static_cast<const KcXMLizer*>(m_ftn));
  }
  KeAxlStmtType GetType() const override { return Type; }
  KcAxlStmt* Clone() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override {
    return m_ftn == nullptr || m_ftn->Traverse(visitor);
  }
  void Serialize(CArchive& ar) override;

  Family* GetFunctionNode() const { return m_ftn; }

 protected:
  const KcFunction* GetFunction() const override { return m_ftn; }

 private:
  Family* m_ftn = nullptr;
};

class KcStmtSetBooleanProperty
    : public TStmtSetTypedProperty<KcStmtSetBooleanProperty, KcBftn, KcAxlStmt::SetBooleanProperty> {
 public:
  using TStmtSetTypedProperty::TStmtSetTypedProperty;
};

class KcStmtSetNumericProperty
    : public TStmtSetTypedProperty<KcStmtSetNumericProperty, KcNftn, KcAxlStmt::SetNumericProperty> {
 public:
  using TStmtSetTypedProperty::TStmtSetTypedProperty;
};

class KcStmtSetStringProperty
    : public TStmtSetTypedProperty<KcStmtSetStringProperty, KcSftn, KcAxlStmt::SetStringProperty> {
 public:
  using TStmtSetTypedProperty::TStmtSetTypedProperty;

 protected:
  bool NeedsDispId() const override { return true; }
  KeFieldType WantedType() const override { return GetDataType(); }
  // Without a wanted type a blob value becomes its file name; a blob value
  // without a blob sets nothing.
  bool AdjustValue(KcFieldVariant& value) const override;
};

class KcStmtSetPointProperty
    : public TStmtSetTypedProperty<KcStmtSetPointProperty, KcPftn, KcAxlStmt::SetPointProperty> {
 public:
  using TStmtSetTypedProperty::TStmtSetTypedProperty;
};

class KcStmtSetVerticesProperty
    : public TStmtSetTypedProperty<KcStmtSetVerticesProperty, KcVftn, KcAxlStmt::SetVerticesProperty> {
 public:
  using TStmtSetTypedProperty::TStmtSetTypedProperty;

 protected:
  // Errors of its formula name the property of the statement before.
  bool RecordsPropertyName() const override { return false; }
};

// Evaluates its blob formula and sets the value like its sisters.
class KcStmtSetBlobProperty
    : public TStmtSetTypedProperty<KcStmtSetBlobProperty, KcBlobFtn, KcAxlStmt::SetBlobProperty> {
 public:
  using TStmtSetTypedProperty::TStmtSetTypedProperty;
};

class KcStmtSetDispatchDataProperty
    : public TStmtSetTypedProperty<KcStmtSetDispatchDataProperty, KcSftn,
                                   KcAxlStmt::SetDispatchDataProperty> {
 public:
  using TStmtSetTypedProperty::TStmtSetTypedProperty;

 protected:
  bool NeedsDispId() const override { return true; }
  KeFieldType WantedType() const override { return GetDataType(); }
};

class KcStmtSetMultiPolyProperty
    : public TStmtSetTypedProperty<KcStmtSetMultiPolyProperty, KcMftn, KcAxlStmt::SetMultiPolyProperty> {
 public:
  using TStmtSetTypedProperty::TStmtSetTypedProperty;
};

class KcStmtSetStringListProperty
    : public TStmtSetTypedProperty<KcStmtSetStringListProperty, KcLftn,
                                   KcAxlStmt::SetStringListProperty> {
 public:
  using TStmtSetTypedProperty::TStmtSetTypedProperty;
};

// Begin and end of a run of settings on one object.
template <class Derived, KcAxlStmt::KeAxlStmtType Type>
class TStmtPropertiesBracket : public KcAxlStmt {
 public:
  TStmtPropertiesBracket() = default;
  explicit TStmtPropertiesBracket(const CString& objectId) : m_objectId(objectId) {}

  // "m_objectId".
  void StoreXML(KcXMLArchive& archive) const override { archive.Store("m_objectId", m_objectId); }
  KeAxlStmtType GetType() const override { return Type; }
  KcAxlStmt* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
  // Tells the object, or reports it missing.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  // The end places the row's object again on the transforms, the begin
  // does nothing (the object's values stay as they are).
  bool FollowTransforms(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

  const CString& GetObjectId() const { return m_objectId; }

 private:
  CString m_objectId;
};

class KcStmtBeginProperties
    : public TStmtPropertiesBracket<KcStmtBeginProperties, KcAxlStmt::BeginProperties> {
 public:
  using TStmtPropertiesBracket::TStmtPropertiesBracket;
};

class KcStmtEndProperties
    : public TStmtPropertiesBracket<KcStmtEndProperties, KcAxlStmt::EndProperties> {
 public:
  using TStmtPropertiesBracket::TStmtPropertiesBracket;
};

class KcStmtSetQueryParam : public KcAxlStmt {
 public:
  KcStmtSetQueryParam() = default;
  // Adopts the formula.
  KcStmtSetQueryParam(const CString& queryName, const CString& paramName,
                      const CString& paramDataType, KcSftn* sftn)
      : m_queryName(queryName), m_paramName(paramName), m_paramDataType(paramDataType), m_sftn(sftn) {}
  KcStmtSetQueryParam(const KcStmtSetQueryParam& other);
  KcStmtSetQueryParam& operator=(const KcStmtSetQueryParam&) = delete;
  ~KcStmtSetQueryParam() override { delete m_sftn; }

  // "m_queryName", "m_paramName", "m_paramDataType", "m_sftn".
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return SetQueryParam; }
  KcAxlStmt* Clone() const override { return new KcStmtSetQueryParam(*this); }
  // Records the text for the parameter on the named query; nothing when
  // there is no such query.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;

  const CString& GetParamName() const { return m_paramName; }
  const KcSftn* GetFunction() const { return m_sftn; }

 private:
  CString m_queryName;
  CString m_paramName;
  CString m_paramDataType;
  KcSftn* m_sftn = nullptr;
};

class KcStmtSetVariable : public KcAxlStmt {
 public:
  KcStmtSetVariable() = default;
  // Adopts the formula, of any family.
  KcStmtSetVariable(const CString& name, KcFunction* ftn) : name(name), m_ftn(ftn) {}
  KcStmtSetVariable(const KcStmtSetVariable& other);
  KcStmtSetVariable& operator=(const KcStmtSetVariable&) = delete;
  ~KcStmtSetVariable() override { delete m_ftn; }

  // "name", then "expression" holding the formula under its function name.
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return SetVariable; }
  KcAxlStmt* Clone() const override { return new KcStmtSetVariable(*this); }
  // Assigns the value through the context's SetIdentifierValue.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // "name = formula", or "name = ****" without a formula text.
  bool Write(const CString& indent, CString& text) const override;

  const CString& GetName() const { return name; }
  const KcFunction* GetFunction() const { return m_ftn; }

 private:
  CString name;
  KcFunction* m_ftn = nullptr;
};

// Reads a member of any family that must be of `Family`; another family
// raises the user exception. Replaces (and deletes) what `node` held.
template <class Family>
void ReadFamilyMember(CArchive& ar, Family*& node) {
  KcFunction* read = nullptr;
  ar >> read;
  if (read != nullptr && read->GetDataType() != Family::kDataType) {
    delete read;
    AfxThrowUserException();
  }
  delete node;
  node = static_cast<Family*>(read);
}

template <class Derived, class Family, KcAxlStmt::KeAxlStmtType Type>
KcAxlStmt* TStmtSetTypedProperty<Derived, Family, Type>::Clone() const {
  auto* copy = new Derived(static_cast<const Derived&>(*this));
  if (m_ftn != nullptr && copy->GetFunctionNode() == nullptr) {
    delete copy;
    return nullptr;
  }
  return copy;
}

template <class Derived, class Family, KcAxlStmt::KeAxlStmtType Type>
void TStmtSetTypedProperty<Derived, Family, Type>::Serialize(CArchive& ar) {
  KcStmtSetProperty::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<const KcFunction*>(m_ftn);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  ReadFamilyMember(ar, m_ftn);
}
