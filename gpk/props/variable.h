// Variables: named, typed values. A variable is a world or scene variable, a
// parameter of an event method or a built-in argument of an event. It has a
// declared field type, an optional current value, an optional default value,
// a description and the built-in and private flags; a value or default value
// that is set always has the declared type.
//
// Variables are reference counted with atomic counts, so references may be
// taken and dropped on any thread; everything else is unguarded. Only the
// declaration and the default value are stored, never the current value.
//
// Archive record: version word 0x0100; the name and the description in the
// archive's string form; the data type (signed 32-bit); the built-in and the
// private flag (one byte each, non-zero read as true); the default value as
// one optional field member. Optional form of a variable: a signed 16-bit
// marker, -1 for none or 0 followed by the record. Record of a list: version
// word 0x0100, the count (signed 32-bit) and that many variables in the
// optional form.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "datapak/string_hash_dictionary.h"
#include "datapak/xml_archive.h"
#include "gpk/props/field_types.h"
#include "platform/afx/afx.h"

class KcField;

class KcVariable : public KcXMLizer {
 public:
  // No value (not initialized), no default value, not built-in unless said,
  // not private, no description; the type is SFString when not given.
  KcVariable();
  KcVariable(const CString& name, bool builtIn);
  KcVariable(const CString& name, bool builtIn, KeFieldType dataType);
  KcVariable(const KcVariable&) = delete;
  // CopyValue from the other.
  KcVariable& operator=(const KcVariable& other);

  // Writes m_name, m_description, dataType, m_builtIn, m_private and
  // m_defaultValue (an empty element when there is none).
  void StoreXML(KcXMLArchive& archive) const override;

  LONG AddRef();
  // Deletes the variable when the count reaches 0.
  LONG Release();
  // The names are equal without regard to case.
  bool operator==(const KcVariable& other) const;

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  const CString& GetDescription() const { return m_description; }
  void SetDescription(const CString& description) { m_description = description; }
  bool IsPrivate() const { return m_private; }
  void SetPrivate(bool value) { m_private = value; }
  bool IsBuiltIn() const { return m_builtIn; }
  void SetBuiltIn(bool value) { m_builtIn = value; }
  KeFieldType GetDataType() const { return m_dataType; }
  // The owned fields themselves, or null.
  KcField* GetValue() const { return m_value; }
  KcField* GetDefaultValue() const { return m_defaultValue; }
  bool IsInitialized() const { return m_initialized; }

  // Marks the value unset; the value object stays.
  void ResetValue() { m_initialized = false; }
  // Drops the value and marks it unset; a default value of another type is
  // replaced by a new empty field of the new type. True.
  bool SetDataType(KeFieldType type);
  // Takes ownership of the field (null is allowed) and marks the value set;
  // false, with the field left to the caller, for a field of another type.
  bool SetValue(KcField* value);
  // The same type test; the initialized flag is not touched.
  bool SetDefaultValue(KcField* value);

  // Name, flags, type, description, initialized flag and values of the other;
  // false for the variable itself.
  bool Copy(const KcVariable& other);
  // Clones of the other's default value and value and its initialized flag;
  // nothing for the variable itself.
  void CopyValue(const KcVariable& other);
  // A new variable like this one; null when memory runs out.
  KcVariable* Clone() const;

  // Reads or writes the record. Reading another version, or a default value
  // of another type than the data type, shows the unknown format message
  // and raises the user exception; the variable read has no value.
  void Serialize(CArchive& ar);

 protected:
  virtual ~KcVariable();

 private:
  std::atomic<LONG> m_refCount{1};
  bool m_initialized = false;
  KcField* m_value = nullptr;
  CString m_name;
  KeFieldType m_dataType = SFString;
  bool m_builtIn = false;
  bool m_private = false;
  CString m_description;
  KcField* m_defaultValue = nullptr;
};

// The optional form of a variable.
CArchive& operator<<(CArchive& ar, const KcVariable* variable);
// Reads the optional form into a new variable that the caller owns (null for
// the marker -1).
CArchive& operator>>(CArchive& ar, KcVariable*& variable);

// An ordered list of variables holding one reference on each. Callers that
// share a list between threads lock its critical section around their use;
// the list's own operations do not.
class KcVariableDLP : public TRefPtrList<KcVariable>, public KcXMLizer {
 public:
  KcVariableDLP() = default;
  KcVariableDLP(const KcVariableDLP&) = delete;
  KcVariableDLP& operator=(const KcVariableDLP&) = delete;

  CCriticalSection& GetCriticalSection() { return m_lock; }

  // The first variable named so, without regard to case, or null; no
  // reference is added.
  KcVariable* GetVariable(const CString& name) const;
  // A new list holding a reference to each of the variables (empty for none):
  // the same variables, in a list of its own. The memory exception when it
  // cannot be made.
  static KcVariableDLP* Share(const KcVariableDLP* variables);
  // A new list of clones; null when a clone fails.
  KcVariableDLP* Clone() const;
  // Appends a clone of each of the other's variables; false when memory runs
  // out (what was appended stays).
  bool CopyVariables(const KcVariableDLP* other);

  // Writing stores every variable; reading appends every variable read (a
  // null one is skipped).
  void Serialize(CArchive& ar) override;
  // Every variable, in order, under the member name "parameter".
  void StoreXML(KcXMLArchive& archive) const override;

 private:
  CCriticalSection m_lock;
};

typedef TRefPtrListIterator<KcVariable> KcVariableDLPiter;

// Variables by name, holding one reference on each.
class KcVariableHDP : public TRefStringHashDictionary<KcVariable> {};
