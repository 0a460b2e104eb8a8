// Event methods and locator-initialisation methods.
//
// An event method handles one event of an object: its name ends with the
// event's name (text before the last "." is a prefix that lookups drop), its
// statements are the actions, and it belongs to one level of detail or, with
// -1, to all. An object keeps its methods in a list and, for the level shown,
// in a dictionary by upper-cased event name, where a later method of the
// list wins over an earlier one of the same key.
//
// A locator-initialisation method is the statement list a data set performs
// once to set up its locator before rows are placed; Update lays the
// statements out again.
//
// Archive forms (little-endian):
//   event method reference  16-bit 0 (-1 none; anything else the format
//                           exception, cause 1), then the record
//   event method            version 257 (256 read), name, statement list,
//                           from 257 the 32-bit level of detail (256: -1)
//   event method list       version 256, 32-bit count, references
//   init method reference   16-bit 0 (-1 none; else the user exception)
//   init method             version 256, statement list
#pragma once

#include <atomic>

#include "axl/stmts/axl_stmt.h"
#include "datapak/ptr_list.h"
#include "datapak/string_hash_dictionary.h"
#include "datapak/string_list.h"

class KcDisplayMgr;

class KcEventMethod : public KcXMLizer {
 public:
  // Adopts the list (null gives an empty one).
  KcEventMethod(const CString& name, KcAxlStmtDLP* statements, int levelOfDetail = -1);
  KcEventMethod(const KcEventMethod& other);
  KcEventMethod& operator=(const KcEventMethod&) = delete;

  // "name", "statements", "levelOfDetail".
  void StoreXML(KcXMLArchive& archive) const override;
  virtual ~KcEventMethod();

  // A deep copy, or null when memory runs out.
  KcEventMethod* Clone() const;
  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();

  // Performs the statements; a run that changed a property refreshes the
  // context's canvas once at the end. Out of memory ends the run and is told
  // to the display manager.
  void Execute(KcAxlContext* ctx);
  // Whether an expression of the method reads the identifier.
  bool DependsOnIdentifierValue(const CString& name) const;
  bool Traverse(KcFunctionVisitor* visitor) const;
  // One line per statement, joined by "\r\n"; false when a statement has no
  // text form.
  bool Write(const CString& indent, CString& text) const;
  void Serialize(CArchive& ar);

  const CString& GetName() const { return m_name; }
  // The studio names a compiled method after its object and event.
  void SetName(const CString& name) { m_name = name; }
  // The name without the prefix up to its last ".", upper-cased.
  CString GetEventKey() const;
  KcAxlStmtDLP* GetAxlStmts() const { return m_stmts; }
  int GetLevelOfDetail() const { return m_levelOfDetail; }

 protected:
  friend CArchive& operator>>(CArchive& ar, KcEventMethod*& method);
  KcEventMethod();

 private:
  std::atomic<ULONG> m_refCount{1};
  CString m_name;
  KcAxlStmtDLP* m_stmts;
  int m_levelOfDetail = -1;
};

CArchive& operator<<(CArchive& ar, const KcEventMethod* method);
// The caller owns the one reference of what is read (null for -1).
CArchive& operator>>(CArchive& ar, KcEventMethod*& method);

class KcEventMethodDLP : public TRefPtrList<KcEventMethod>, public KcXMLizer {
 public:
  KcEventMethodDLP() : TRefPtrList<KcEventMethod>(10) {}
  // The same methods, each with a new reference.
  KcEventMethodDLP(const KcEventMethodDLP& other) = default;

  // A copy of every method; the memory exception when one cannot be made.
  KcEventMethodDLP* Clone() const;
  void Serialize(CArchive& ar) override;
  // One "method" element per method.
  void StoreXML(KcXMLArchive& archive) const override;
  bool Traverse(KcFunctionVisitor* visitor) const;
};

typedef TRefPtrListIterator<KcEventMethod> KcEventMethodDLPiter;

class KcEventMethodHDP : public TRefStringHashDictionary<KcEventMethod> {
 public:
  // Empties the dictionary, then stores the methods of the level (or of
  // every level) under their event keys; a later method replaces an earlier.
  void SetMethods(const KcEventMethodDLP* methods, int levelOfDetail);
  // The method of the key (upper-cased already), without a reference.
  KcEventMethod* Find(const CString& key) const {
    KcEventMethod* method = nullptr;
    return Lookup(key, method) ? method : nullptr;
  }
};

class KcInitLocatorMethod : public KcXMLizer {
 public:
  KcInitLocatorMethod();
  // Adopts the list (null gives an empty one).
  explicit KcInitLocatorMethod(KcAxlStmtDLP* statements);
  // Clones the list; starts uninitialised with no dependencies known.
  KcInitLocatorMethod(const KcInitLocatorMethod& other);
  KcInitLocatorMethod& operator=(const KcInitLocatorMethod&) = delete;

  // "stmts".
  void StoreXML(KcXMLArchive& archive) const override;
  virtual ~KcInitLocatorMethod();

  KcInitLocatorMethod* Clone() const;
  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();
  KcAxlStmtDLP* GetStatements() const { return m_stmts; }

  // The first time, keeps the context's display manager; always true.
  bool Init(KcAxlContext* ctx);
  // Init, then every statement performed.
  void Execute(KcAxlContext* ctx);
  // Every statement laid out.
  void Update(KcAxlContext* ctx);
  bool DependsOnCameraLocation();
  bool DependsOnIdentifierValue(const CString& name);
  // Every identifier read, and ViewerX and ViewerY for a drawing.
  bool UpdateDependencies();
  bool Traverse(KcFunctionVisitor* visitor) const;
  bool ElevationHasContent(KcAxlContext* ctx) const;
  void DeleteContents();
  // A clone of the other's statements; false without another method.
  bool Copy(const KcInitLocatorMethod* other);
  void Serialize(CArchive& ar);

  KcDisplayMgr* GetDisplayMgr() const { return m_displayMgr; }

 private:
  std::atomic<ULONG> m_refCount{1};
  KcAxlStmtDLP* m_stmts;
  KcDisplayMgr* m_displayMgr = nullptr;
  bool m_initialized = false;
  KcStringDLP* m_dependencies;
  bool m_dependenciesKnown = false;
};

CArchive& operator<<(CArchive& ar, const KcInitLocatorMethod* method);
CArchive& operator>>(CArchive& ar, KcInitLocatorMethod*& method);
