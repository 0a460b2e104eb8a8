// KcPropertyBag: the reference-counted base of every object a designer edits
// in the studio: the scene, its levels of detail, every scene node and the
// selection of several nodes. The bag keeps only the properties the
// designer set (a KcProperty is made the first time a value is set for one
// of the class's property descriptions) and the object's event method
// sources. Each class publishes its descriptions (FillPropertyInfos); the
// bag caches them, resolves properties by dispatch id, dotted path name or
// dispatch-id path, sets and reads typed values, compiles the property
// block of the object (property_block.cpp), compiles its method sources
// into event methods, and stores all of it in its record, converting older
// records.
//
// Design objects live on the user-interface thread: the reference count is
// a plain integer and nothing here takes a lock.
//
// Archive record (little-endian): u16 0x0200, the property list, the method
// source list, u32 default-name id. 0x0100 (without the id, which keeps the
// constructor's) and 0x0101 are read too; in them a built-in method whose
// action shows a tool tip gives its text to the "ToolTipText" property. An
// unknown version shows string 15226 and raises the user exception.
#pragma once

#include "client/korbench/props/method_source.h"
#include "client/korbench/props/property.h"
#include "datapak/ptr_list.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/event.h"
#include "gpk/props/property_info.h"

class KcBftn;
class KiClassInfo;
class KcCompileSceneContext;
class KcDrawingVisitor;
class KcEventMethodDLP;
class KcFieldVariant;
class KcMftn;
class KcNftn;
class KcPftn;
class KcProjectDoc;
class KcPropertyBag;
class KcPropertyInterfaceDLP;
class KcSftn;
class KcWorldFunctionVisitor;

// A list of design objects holding one reference on each.
class KcPropertyBagDLP : public TRefPtrList<KcPropertyBag> {};

class KcPropertyBag {
 public:
  // Empty, with reference count 1 and no descriptions cached.
  explicit KcPropertyBag(UINT defaultNameId = 0);
  // Copies of the other's method sources and properties and its default-name
  // id; count 1, no descriptions cached.
  KcPropertyBag(const KcPropertyBag& other);
  KcPropertyBag& operator=(const KcPropertyBag&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  // The new count; the last release runs OnFinalRelease and deletes the
  // object.
  ULONG Release();

  // -------------------------------------------------- virtual operations
  virtual CString GetName() const = 0;
  virtual UINT GetDefaultNameId() const { return m_defaultNameId; }
  // The string id of the name of the object's kind (300 to 322 for the 3D
  // chart, text, clock and legend controls): the default name's id.
  UINT GetNameStringId() const { return GetDefaultNameId(); }
  // Scene nodes may react when notify is set.
  virtual void SetDefaultNameId(UINT id, bool notify);
  // Asked before a value is committed; the bag answers true.
  virtual bool ValidateProperty(KcProperty* property, KcPropertyValue* newValue);
  // Told after a property changed; the bag does nothing.
  virtual void OnPropertyChanged(KcProperty* property);
  // The design object that holds the property described by info, and in
  // outInfo (when given) the description to use there, with a reference
  // added. The bag answers itself and info.
  virtual KcPropertyBag* ResolvePath(KcPropertyInfo* info, KcPropertyInfo** outInfo);
  // The first description that supports dynamic values (top-level ones
  // first, then inside groups) and, in ids, the dispatch ids down to it.
  virtual bool GetDynamicPropertyPath(KcDispIDArray* ids);
  virtual void Serialize(CArchive& ar);
  virtual bool Accept(KcDrawingVisitor* visitor) = 0;
  // Every property in list order, then every method source; false stops.
  virtual bool TraverseFunctions(KcWorldFunctionVisitor* visitor);
  virtual void SetDocument(KcProjectDoc* document) = 0;
  virtual KcProjectDoc* GetDocument() const = 0;
  // The owning scene, level or group.
  virtual void SetOwner(KcPropertyBag* owner) = 0;
  virtual KcPropertyBag* GetOwner() const = 0;
  // A child design object by name, or null.
  virtual KcPropertyBag* FindChild(const CString& name) const = 0;
  // Offers the object in the object inspector; the bag adds nothing and
  // answers false.
  virtual bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces);
  // Appends the class's descriptions.
  virtual bool FillPropertyInfos(KcPropertyInfoDLP* infos) = 0;
  // Appends the descriptions the object adds to its class's; the bag adds
  // none and answers whether infos is given.
  virtual bool AddOwnPropertyInfos(KcPropertyInfoDLP* infos);
  // The class whose descriptions, unchanged and with none added, are all of
  // the object's (its FillPropertyInfos copies them), or null: compiling the
  // object's properties then reads the class's own descriptions rather than
  // building the object's copies. The bag answers null.
  virtual KiClassInfo* GetDescribingClass() const { return nullptr; }
  // The cached descriptions, built on first demand (AddOwnPropertyInfos,
  // then FillPropertyInfos); null when either fails.
  virtual KcPropertyInfoDLP* GetPropertyInfos();
  // Drops the cache; the next GetPropertyInfos builds it again.
  virtual void FreePropertyInfos();
  // The object's own events; the bag has none and answers false.
  virtual bool GetEventIds(KcDispIDArray* ids);
  virtual bool GetEventName(LONG id, CString& name);
  virtual bool GetEventParameters(LONG id, KcVariableDLP* parameters);
  // The object's events, which the caller owns: its own, or the events
  // every object has when it has none of its own.
  virtual bool GetEvents(KcEventDLP* events);
  virtual ~KcPropertyBag();
  // Run by the last Release before the object is deleted.
  virtual void OnFinalRelease();

  // ------------------------------------------------------------- copying
  // Takes the other's default-name id and appends copies of its method
  // sources and properties; answers whether the properties were copied.
  // Nothing is cleared first.
  bool CopyFrom(const KcPropertyBag* other);
  // Deletes every property and every method source.
  void RemoveAllProperties();

  // -------------------------------------------------------- descriptions
  bool BuildPropertyInfos(KcPropertyInfoDLP* infos);
  // The top-level description with the dispatch id.
  KcPropertyInfo* FindPropertyInfo(LONG id);
  // The top-level description of that name, compared without regard to
  // case.
  KcPropertyInfo* FindPropertyInfoByName(const CString& name);
  // The first id among the top-level descriptions, each further one among
  // the children of the one found before.
  KcPropertyInfo* FindPropertyInfoByPath(const KcDispIDArray& ids);

  // ---------------------------------------------------------- properties
  const KcPropertyDLP& GetProperties() const { return m_properties; }
  // The first property whose path begins with the id.
  KcProperty* FindPropertyById(LONG id) const;
  // The first property of that name, case included.
  KcProperty* FindProperty(const CString& name) const;
  // Found, or made from the description with the id and appended; null
  // without such a description.
  KcProperty* GetOrCreateProperty(LONG id);
  KcProperty* GetOrCreatePropertyByPath(const KcDispIDArray& ids);
  // Made from the description and appended; null for no description or
  // when a property of its path name exists.
  KcProperty* CreatePropertyForInfo(const KcPropertyInfo* info);
  bool RemoveProperty(LONG id);
  bool RemoveProperty(const CString& name);
  KcPropertyValue* GetPropertyValue(const KcPropertyInfo* info) const;
  KcPropertyValue* GetDefaultValue(const KcPropertyInfo* info) const;

  // ------------------------------------------------------- typed setters
  // By dispatch id: the property, or null when the class has no such
  // description; a refusal of the setter is not reported.
  KcProperty* SetTextProperty(LONG id, const CString& text);
  KcProperty* SetNumberProperty(LONG id, double number);
  KcProperty* SetBooleanProperty(LONG id, bool flag);
  KcProperty* SetPointProperty(LONG id, const KcWPoint& point);
  // By description: the property when the setter succeeded, else null.
  KcProperty* SetTextPropertyByInfo(const KcPropertyInfo* info, const CString& text);
  KcProperty* SetNumberPropertyByInfo(const KcPropertyInfo* info, double number);
  KcProperty* SetBooleanPropertyByInfo(const KcPropertyInfo* info, bool flag);
  KcProperty* SetPointPropertyByInfo(const KcPropertyInfo* info, const KcWPoint& point);
  KcProperty* SetVerticesPropertyByInfo(const KcPropertyInfo* info, const KcWPointArray& points);
  KcProperty* SetMultiPolyPropertyByInfo(const KcPropertyInfo* info, const KcWPointArrayDLP& pointSets);
  // Formulas by description: the main value adopts the tree; a constant
  // tree that evaluates without error also gives the default value. Null
  // (the tree left with the caller) without description.
  KcProperty* SetStringFormula(const KcPropertyInfo* info, KcSftn* function);
  KcProperty* SetNumberFormula(const KcPropertyInfo* info, KcNftn* function);
  KcProperty* SetBooleanFormula(const KcPropertyInfo* info, KcBftn* function);
  KcProperty* SetPointFormula(const KcPropertyInfo* info, KcPftn* function);
  KcProperty* SetMultiPolyFormula(const KcPropertyInfo* info, KcMftn* function);
  // By dispatch-id path, and by a group's member.
  KcProperty* SetNumberPropertyByPath(const KcDispIDArray& ids, double number);
  KcProperty* SetBooleanPropertyByPath(const KcDispIDArray& ids, bool flag);
  KcProperty* SetSubPropertyText(LONG groupId, LONG memberId, const CString& text);
  KcProperty* SetSubPropertyNumber(LONG groupId, LONG memberId, double number);
  KcProperty* SetSubPropertyBoolean(LONG groupId, LONG memberId, bool flag);

  // ------------------------------------------------------------- reading
  // The property's constant, else the description's default field; false
  // without description or default field, and for a property whose values
  // are not constants.
  bool GetPropertyField(LONG id, KcFieldVariant* variant);
  bool GetPropertyFieldByInfo(const KcPropertyInfo* info, KcFieldVariant* variant);
  bool GetPropertyFieldByPath(const KcDispIDArray& ids, KcFieldVariant* variant);
  // A boolean property as 0 (false), 1 (true) or 2 (not a constant); false
  // when neither the property nor the description's default is boolean.
  bool GetBooleanState(const KcPropertyInfo* info, int* state);
  // No property with the id, or a constant one.
  bool IsPropertyConstant(LONG id) const;

  // ------------------------------------ conversions of older node records
  // The property takes the current path name of its description; false when
  // either is missing or another property bears that name.
  bool SyncPropertyName(LONG id);
  // A numeric property's values divided by 100 moved to another property.
  bool MovePercentProperty(LONG from, LONG to);
  // The property's values moved to the property described by info, when the
  // types agree.
  void MovePropertyTo(LONG from, const KcPropertyInfo* info);
  void MoveIntoFontGroup(LONG a, LONG b, LONG c, LONG d, LONG e, LONG f, LONG groupId);
  void MoveIntoLineStyleGroup(LONG a, LONG b, LONG c, LONG groupId);
  void MoveIntoFillStyleGroup(LONG a, LONG b, LONG c, LONG d, LONG e, LONG groupId);

  // ------------------------------------------- inspector and object names
  // A new property interface of the object named `name` holding its
  // descriptions, when it has any. Always true.
  bool AddPropertyInterface(KcPropertyInterfaceDLP* interfaces, const CString& name);
  // The objects' names joined by "."; withoutBlanks removes white space
  // from each.
  static CString MakeObjectPath(const KcPropertyBagDLP& objects, bool withoutBlanks);
  // The name without its trailing decimal digits.
  static CString StripTrailingDigits(const CString& name);
  // The design objects on the way from the scene down to this object, found
  // by a path visitor over every scene of the project (each with a
  // reference); false without a document or when the object is not found.
  bool TraversePath(KcPropertyBagDLP* objects);

  // ------------------------------------------------------ XML axis names
  // The names of the X and Y axes whose locator places the object, set by
  // its level before the scene is exported as XML (empty: no axis). Not
  // stored in the record and not copied.
  const CString& GetXAxisName() const { return m_xAxisName; }
  const CString& GetYAxisName() const { return m_yAxisName; }
  void SetXAxisName(const CString& name) { m_xAxisName = name; }
  void SetYAxisName(const CString& name) { m_yAxisName = name; }

  // ------------------------------------------------------- property block
  // Appends the object's property block to the context: begin-properties,
  // a set-property statement per usable value, end-properties. False only
  // when the object has no descriptions.
  bool CompilePropertyBlock(const CString& objectName, KcCompileSceneContext* context);
  bool CompilePropertyStatements(const CString& objectName, const KcPropertyInfoDLP* descriptions,
                                 KcCompileSceneContext* context);

  // ------------------------------------------------------ method sources
  const KcMethodSourceDLP& GetMethodSources() const { return m_methodSources; }
  // The first source of that name, compared without regard to case.
  KcMethodSource* FindBuiltInMethod(const CString& name) const;
  // Appends the source, which the object owns from then on; false, leaving
  // it with the caller, when a source of its name exists.
  bool AddMethodSource(KcMethodSource* source);
  void RemoveMethodSource(const CString& name);
  // Compiles every source that is not empty into an event method named
  // objectName + "_" + the event and appends it to the list (which holds
  // its reference). A source that compiles to nothing is reported to the
  // context as a warning; empty sources stay as they are.
  bool CollectEventMethods(const CString& objectName, int levelOfDetail, KcEventMethodDLP* eventMethods,
                           KcCompileSceneContext* context);

 protected:
  // The node kinds whose tool tips no property shows (data-symbol, axis,
  // control and connection-point nodes) answer true: older records keep
  // their tool-tip actions.
  virtual bool KeepsToolTipActions() const { return false; }

 private:
  // The property named by the description, found or made.
  KcProperty* FindOrCreateProperty(const KcPropertyInfo* info);
  template <class Value, class Family>
  KcProperty* SetFormula(const KcPropertyInfo* info, Family* function);
  // Gives the text of older built-in tool-tip actions to "ToolTipText".
  void ConvertToolTipActions();
  void MoveIntoGroup(LONG groupId, const LONG* from, const LONG* members, int count);

  KcMethodSourceDLP m_methodSources;
  ULONG m_refCount = 1;
  UINT m_defaultNameId;
  KcPropertyDLP m_properties;
  KcPropertyInfoDLP* m_propertyInfos = nullptr;
  CString m_xAxisName;
  CString m_yAxisName;
};
