// Property descriptions: what a class tells about one of its published
// properties (name, dispatch id, value type, automation type, default value
// and a few flags), and the lists they are published in.
//
// Descriptions form trees: a property group (field type CFInterface, such as
// a fill, line or font group) holds the descriptions of its attribute
// object's properties as children, and each child knows its group as parent.
// Descriptions are reference counted and shared between lists; the last
// Release deletes one. The count is atomic because the per-class caches hand
// the same descriptions to every caller.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"
#include "gpk/props/field_types.h"
#include "platform/afx/afx.h"
#include "platform/ole/variant_types.h"

class KcField;
class KcPropertyInfoDLP;
class KcPropertyPath;

class KcPropertyInfo : public KcXMLizer {
 public:
  // The default value is a clone of the field and the field type is the
  // field's type; the memory exception when the clone cannot be made.
  KcPropertyInfo(const CString& name, LONG dispId, const KcField& defaultValue, VARTYPE varType);
  // The default value is a new field of the type (none for a type without a
  // field, such as CFInterface).
  KcPropertyInfo(const CString& name, LONG dispId, KeFieldType fieldType, VARTYPE varType);
  // Copies everything but the tree: the copy has no parent and no children.
  KcPropertyInfo(const KcPropertyInfo& other);
  KcPropertyInfo& operator=(const KcPropertyInfo&) = delete;

  // Writes m_name, m_dispId, dataType, m_dynamicValues, m_defValue, m_public,
  // parent (the parent's name), m_children, m_isDispatchData, m_isAboutData.
  void StoreXML(KcXMLArchive& archive) const override;

  LONG AddRef();
  // Deletes the description when the count reaches 0.
  LONG Release();
  // No == of descriptions: compare their addresses or their members.
  bool operator==(const KcPropertyInfo& other) const = delete;

  const CString& GetName() const { return m_name; }
  LONG GetDispId() const { return m_dispId; }
  KeFieldType GetFieldType() const { return m_fieldType; }
  VARTYPE GetVarType() const { return m_varType; }
  // The owned default value itself, or null.
  KcField* GetDefaultValue() const { return m_defaultValue; }
  // Keeps a clone of the field (none for null).
  void SetDefaultValue(const KcField* value);
  bool IsPublic() const { return m_public; }
  void SetPublic(bool value) { m_public = value; }
  bool GetSupportDynamicValues() const { return m_dynamicValues; }
  void SetSupportDynamicValues(bool value) { m_dynamicValues = value; }
  bool IsDispatchData() const { return m_isDispatchData; }
  void SetIsDispatchData(bool value) { m_isDispatchData = value; }
  bool IsAboutData() const { return m_isAboutData; }
  void SetIsAboutData(bool value) { m_isAboutData = value; }
  KcPropertyInfo* GetParent() const { return m_parent; }
  // The children list, or null before the first AddChild.
  KcPropertyInfoDLP* GetChildren() const { return m_children; }

  // A copy without children; null when memory runs out.
  KcPropertyInfo* Clone() const;
  // A copy with copies of the whole tree below; the memory exception when
  // memory runs out.
  KcPropertyInfo* CloneDeep() const;

  // The names from the top group down to this one, joined with ".".
  CString GetPathName() const;
  // The topmost group above the description, or the description itself.
  KcPropertyInfo* GetRootPropInfo();

  // Appends the child with a reference and becomes its parent.
  void AddChild(KcPropertyInfo* child);
  // Clears the child's parent link in every case; drops it from the children
  // when it is one of them.
  void RemoveChild(KcPropertyInfo* child);
  // Detaches every child, then drops the references; the list stays.
  void RemoveAllChildren();

  // A new path with one node per description from the top group down to this
  // one; null when memory runs out.
  KcPropertyPath* CreatePropertyPath() const;

 protected:
  // Detaches and drops the children.
  virtual ~KcPropertyInfo();

 private:
  std::atomic<LONG> m_refCount{1};
  CString m_name;
  LONG m_dispId;
  KeFieldType m_fieldType;
  VARTYPE m_varType;
  bool m_dynamicValues = true;
  KcField* m_defaultValue = nullptr;
  bool m_public = true;
  KcPropertyInfo* m_parent = nullptr;
  KcPropertyInfoDLP* m_children = nullptr;
  bool m_isDispatchData = false;
  bool m_isAboutData = false;
};

// A list of descriptions holding one reference on each. Look-ups hand out
// elements without a reference.
class KcPropertyInfoDLP : public TRefPtrList<KcPropertyInfo>, public KcXMLizer {
 public:
  KcPropertyInfoDLP() = default;
  KcPropertyInfoDLP(const KcPropertyInfoDLP&) = default;
  KcPropertyInfoDLP& operator=(const KcPropertyInfoDLP&) = default;

  // The first description with the dispatch id, or null.
  KcPropertyInfo* FindInfo(LONG dispId) const;
  // The first description whose name equals the name without regard to case,
  // or null.
  KcPropertyInfo* FindInfo(const CString& name) const;
  // The first description of this list (children are not searched) whose
  // path name equals the text without regard to case, or null.
  KcPropertyInfo* FindInfoFromPath(const CString& pathName) const;
  // The first public description that is not a group and supports dynamic
  // values; descriptions that are not public are skipped with everything
  // below them, and public groups are searched only when descend is set.
  KcPropertyInfo* GetFirstDynamicProperty(bool descend) const;

  // Every description, in order, under the member name "propertyInfo".
  void StoreXML(KcXMLArchive& archive) const override;
};

class KcPropertyInfoDLPiter : public TRefPtrListIterator<KcPropertyInfo> {
 public:
  explicit KcPropertyInfoDLPiter(const KcPropertyInfoDLP* list)
      : TRefPtrListIterator<KcPropertyInfo>(list) {}
  KcPropertyInfoDLPiter(const KcPropertyInfoDLPiter&) = default;
};
