// Event method sources: the handlers a design object keeps for its events,
// one per event, named after the event. A built-in source is an action with
// the parameter settings that go with it and compiles to an event method of
// the action language; a user-defined source holds a name and two texts and
// compiles to nothing. A compile names each method after the object and
// the event ("Rect1_Click").
//
// Archive records (little-endian):
//   source list     u16 0x0101, i32 count, entries; 0x0100 is read too, and
//                   drops built-in sources named exactly "ViewerMove" or
//                   "ViewerZoom"; another version shows string 15226 and
//                   raises the user exception
//   source entry    i16 kind (0 built-in, 1 user-defined, -1 none), record
//   built-in        u16 0x0102, name, settings list, tagged action; 0x0100
//                   and 0x0101 hold the older form: name, u32 action kind,
//                   u32 count and that many variable-setting statements,
//                   the action's statement, and (0x0101) the argument texts
//                   as a multi-string
//   user-defined    u16 0x0100, name, first text, second text
//   name reference  u16 0x0100, object name, member name (another version
//                   shows string 15226 first)
// Any other version or kind raises the user exception.
#pragma once

#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/owning_list.h"
#include "platform/afx/afx.h"

class KcAction;
class KcEventMethod;
class KcWorldFunctionVisitor;

class KcMethodSource {
 public:
  enum KeMethodKind : int { BuiltIn = 0, UserDefined = 1 };

  KcMethodSource& operator=(const KcMethodSource&) = delete;
  virtual ~KcMethodSource() = default;
  // The event's name.
  virtual CString GetName() const = 0;
  virtual void SetName(const CString& name) = 0;
  // A copy of the same class; null when memory runs out.
  virtual KcMethodSource* Clone() const = 0;
  // The compiled event method, which the caller owns, or null.
  virtual KcEventMethod* CreateEventMethod(int levelOfDetail) const = 0;
  virtual bool IsBuiltIn() const = 0;
  // Whether the source has nothing to run.
  virtual bool IsEmpty() const = 0;
  // The kind written in records.
  virtual KeMethodKind GetKind() const = 0;
  virtual bool TraverseFunctions(KcWorldFunctionVisitor* visitor) = 0;
  // The source's own record.
  virtual void Serialize(CArchive& ar) = 0;

 protected:
  KcMethodSource() = default;
  KcMethodSource(const KcMethodSource&) = default;
};

class KcBuiltInMethod : public KcMethodSource {
 public:
  // No settings, no action.
  explicit KcBuiltInMethod(const CString& name);
  // Copies of the settings and the action; the memory exception when they
  // cannot be made.
  KcBuiltInMethod(const KcBuiltInMethod& other);
  ~KcBuiltInMethod() override;

  CString GetName() const override { return m_name; }
  void SetName(const CString& name) override { m_name = name; }
  KcMethodSource* Clone() const override;
  // The action's statement when it makes one, then one set-variable
  // statement per setting; null when a setting makes none.
  KcEventMethod* CreateEventMethod(int levelOfDetail) const override;
  bool IsBuiltIn() const override { return true; }
  // No settings and no action.
  bool IsEmpty() const override;
  KeMethodKind GetKind() const override { return BuiltIn; }
  // VisitMethodSource, each setting, then the action.
  bool TraverseFunctions(KcWorldFunctionVisitor* visitor) override;
  void Serialize(CArchive& ar) override;

  // Deletes the action held and adopts the new one (null allowed); true.
  bool SetAction(KcAction* action);
  void ClearAction() { SetAction(nullptr); }
  KcAction* GetAction() const { return m_action; }
  KcParamSettingDLP& GetSettings() { return m_settings; }
  const KcParamSettingDLP& GetSettings() const { return m_settings; }

 private:
  // The older form of the record, after its version.
  void ReadOlderRecord(CArchive& ar, WORD version);

  CString m_name;
  KcParamSettingDLP m_settings;
  KcAction* m_action = nullptr;
};

class KcUserDefinedMethod : public KcMethodSource {
 public:
  // Both texts empty.
  explicit KcUserDefinedMethod(const CString& name) : m_name(name) {}
  KcUserDefinedMethod(const KcUserDefinedMethod& other) = default;

  CString GetName() const override { return m_name; }
  void SetName(const CString& name) override { m_name = name; }
  KcMethodSource* Clone() const override { return new KcUserDefinedMethod(*this); }
  // Null: such sources compile to nothing.
  KcEventMethod* CreateEventMethod(int) const override { return nullptr; }
  bool IsBuiltIn() const override { return false; }
  // Its second text is empty.
  bool IsEmpty() const override { return m_secondText.IsEmpty(); }
  KeMethodKind GetKind() const override { return UserDefined; }
  // VisitMethodSource only.
  bool TraverseFunctions(KcWorldFunctionVisitor* visitor) override;
  void Serialize(CArchive& ar) override;

  void SetFirstText(const CString& text) { m_firstText = text; }
  const CString& GetSecondText() const { return m_secondText; }
  void SetSecondText(const CString& text) { m_secondText = text; }

 private:
  CString m_name;
  CString m_firstText;
  CString m_secondText;
};

// A new empty source of the kind (named nothing), or null for another kind.
KcMethodSource* CreateMethodSource(int kind);
void WriteMethodSourceRecord(CArchive& ar, const KcMethodSource* source);
// The source of an entry (null for none), which the caller owns.
KcMethodSource* ReadMethodSourceRecord(CArchive& ar);

// The method sources of one design object; its owner deletes them
// (DeleteAll).
class KcMethodSourceDLP : public TOwningPtrList<KcMethodSource> {
 public:
  virtual ~KcMethodSourceDLP() = default;

  // Reading appends; a damaged record deletes what this read appended.
  virtual void Serialize(CArchive& ar);
};

typedef TPtrListIterator<KcMethodSource> KcMethodSourceDLPiter;

// Two names that together refer to one named item (an object and its
// member); the records of a project's named connections contain it.
class KcNameReference {
 public:
  KcNameReference() = default;
  KcNameReference(const CString& objectName, const CString& memberName)
      : m_objectName(objectName), m_memberName(memberName) {}
  virtual ~KcNameReference() = default;

  void Serialize(CArchive& ar);

  const CString& GetObjectName() const { return m_objectName; }
  const CString& GetMemberName() const { return m_memberName; }

 private:
  CString m_objectName;
  CString m_memberName;
};
