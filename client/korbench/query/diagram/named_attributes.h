// Named attributes: small typed settings (a name and a value) kept in an
// attribute list. Each query ingredient of the earlier query designer
// carries one list; the query reads the texts "variable", "type", "prompt"
// and "defaultValue" and the flag "hasDefault" of its parameter ingredients.
//
// Records (the archive's encoding), each attribute's own part after the
// base's:
//   base            WORD 0x100, name
//   KcBasicAttr     WORD 0x100, int32 kind (1 text, 2 number), value text
//   KcBoolAttr      WORD 0x100, int32 value (0 or 1; read: not 0 is true)
//   KcFtnAttr       WORD 0x101 (0x100 read, without the function text),
//                   the name again, function text, the argument list
//   KcSetAttr part  WORD 0x100
//   KcBasicSetAttr  WORD 0x100, int32 kind, DWORD count, count strings
//   KcExprAttr      WORD 0x100, three texts
//   KcAttributeDLP  WORD 0x100, DWORD count, per attribute int16 type code
//                   (0, 1, 2, 32, 256) and its record
// Any other version or type code shows 15226 and raises the user exception.
#pragma once

#include "datapak/ptr_list.h"
#include "datapak/string_list.h"
#include "platform/afx/afx.h"

class KcAttributeDLP;

class KcAttribute : public CObject {
  DECLARE_DYNAMIC(KcAttribute)
 public:
  static constexpr WORD kRecordVersion = 0x100;

  enum KeType : short { BasicType = 0, BoolType = 1, FtnType = 2, BasicSetType = 32, ExprType = 256 };

  KcAttribute() = default;
  explicit KcAttribute(const CString& name) : m_name(name) {}
  KcAttribute(const KcAttribute&) = delete;
  KcAttribute& operator=(const KcAttribute&) = delete;

  virtual short GetType() const = 0;
  // The text of NewAssignmentText; false when it gives nothing.
  virtual bool GetAssignmentText(CString& text) const;
  virtual bool GetValueText(CString& text) const = 0;
  // A new list the caller owns (and deletes the strings of).
  virtual KcStringDLP* GetValueList() const;
  // A new string the caller owns: name, " = ", value text.
  virtual CString* NewAssignmentText() const;
  virtual bool GetShortText(CString&) const { return false; }
  // The base record; every attribute writes it first.
  void Serialize(CArchive& ar) override;

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }

 private:
  CString m_name;
};

class KcBasicAttr : public KcAttribute {
  DECLARE_DYNCREATE(KcBasicAttr)
 public:
  enum KeKind : int { TextKind = 1, NumberKind = 2 };

  KcBasicAttr() = default;
  KcBasicAttr(const CString& name, int kind, const CString& value) : KcAttribute(name), m_kind(kind), m_value(value) {}

  short GetType() const override { return BasicType; }
  // A text of more than one character in double quotes loses them.
  bool GetValueText(CString& text) const override;
  bool GetShortText(CString& text) const override { return GetValueText(text); }
  void Serialize(CArchive& ar) override;

  int GetKind() const { return m_kind; }
  // The value as stored (quotes kept).
  const CString& GetValue() const { return m_value; }

 private:
  int m_kind = 0;
  CString m_value;
};

class KcBoolAttr : public KcAttribute {
  DECLARE_DYNCREATE(KcBoolAttr)
 public:
  KcBoolAttr() = default;
  KcBoolAttr(const CString& name, bool value) : KcAttribute(name), m_value(value) {}

  short GetType() const override { return BoolType; }
  // "True" or "False".
  bool GetValueText(CString& text) const override;
  void Serialize(CArchive& ar) override;

  bool GetValue() const { return m_value; }

 private:
  bool m_value = false;
};

// A function and its arguments, which it owns.
class KcFtnAttr : public KcAttribute {
  DECLARE_DYNCREATE(KcFtnAttr)
 public:
  static constexpr WORD kFtnVersion = 0x101;

  KcFtnAttr();
  ~KcFtnAttr() override;

  short GetType() const override { return FtnType; }
  // The name, "( ", each argument's assignment text joined by ", ", ")".
  bool GetValueText(CString& text) const override;
  // The function text, when there is one.
  bool GetShortText(CString& text) const override;
  void Serialize(CArchive& ar) override;

  const CString& GetFunction() const { return m_function; }
  KcAttributeDLP* GetArguments() const { return m_arguments; }

 private:
  CString m_function;
  KcAttributeDLP* m_arguments;
};

class KcSetAttr : public KcAttribute {
  DECLARE_DYNAMIC(KcSetAttr)
 public:
  void Serialize(CArchive& ar) override;
};

// A set of values, which it owns.
class KcBasicSetAttr : public KcSetAttr {
  DECLARE_DYNCREATE(KcBasicSetAttr)
 public:
  KcBasicSetAttr() = default;
  ~KcBasicSetAttr() override;

  short GetType() const override { return BasicSetType; }
  // "{ ", the values as stored joined by ", ", " }".
  bool GetValueText(CString& text) const override;
  // Every value, a quoted one (more than one character) without its quotes.
  KcStringDLP* GetValueList() const override;
  void Serialize(CArchive& ar) override;

  int GetKind() const { return m_kind; }
  KcStringDLP* GetValues() const { return m_values; }

 private:
  int m_kind = 0;
  KcStringDLP* m_values = nullptr;
};

class KcExprAttr : public KcAttribute {
  DECLARE_DYNCREATE(KcExprAttr)
 public:
  short GetType() const override { return ExprType; }
  // The three texts run together.
  bool GetValueText(CString& text) const override;
  void Serialize(CArchive& ar) override;

 private:
  CString m_texts[3];
};

// The attributes of one owner, who deletes them (DeleteAll) and the list.
// Names compare with case kept; the first attribute of a name wins.
class KcAttributeDLP : public TPtrList<KcAttribute> {
 public:
  static constexpr WORD kListVersion = 0x100;

  void DeleteAll();
  KcAttribute* FindAttribute(const CString& name) const;
  // The stored text of a KcBasicAttr (quotes kept, kind ignored); else
  // false and an empty text.
  bool GetString(const CString& name, CString& value) const;
  // The value of a KcBoolAttr; else false and false.
  bool GetBoolean(const CString& name, bool& value) const;
  // Empties the list, then appends the values of a KcBasicSetAttr (the
  // attribute's own strings: the list must not delete them).
  bool GetStringList(const CString& name, KcStringDLP& values) const;
  void RemoveAttribute(const CString& name);
  // Each replaces any attribute of the name with a new one at the end.
  void SetString(const CString& name, const CString& text);
  bool SetNumber(const CString& name, double value);
  bool SetBoolean(const CString& name, bool value);
  // Reading replaces what the list held.
  void Serialize(CArchive& ar) override;
};

using KcAttributeDLPiter = TPtrListIterator<KcAttribute>;

// The flag of a KcBoolAttr of that key; otherwise false, and the flag false.
bool FindBoolAttribute(const KcAttributeDLP* attributes, const CString& key, bool& flag);
// The text of a KcBasicAttr of that key; otherwise false and an empty text.
bool FindTextAttribute(const KcAttributeDLP* attributes, const CString& key, CString& text);
