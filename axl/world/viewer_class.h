// Viewer classes: named viewer roles in an inheritance graph. Each class
// lists the names of its parents, which are resolved in the dictionary the
// class belongs to, so a class is of type X when it is X or one of its
// ancestors is. Names compare without regard to case everywhere.
//
// Archive forms (little-endian):
//   class        version 257 (256 read), name, parent names (string list),
//                from 257 a byte: built in
//   dictionary   version 256, 16-bit count, the classes in the order of
//                their upper-cased names
// In a version-256 record the class named exactly "Anonymous" is built in.
// A parent link that would close a cycle is never followed twice: the deep
// type test and the graph walk stop at a class already on their path.
#pragma once

#include <vector>

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "datapak/string_hash_dictionary.h"
#include "datapak/string_list.h"
#include "datapak/xml_archive.h"
#include "platform/afx/afx.h"
#include "platform/afx/sync_objects.h"

class KcViewerClassHDP;
class KcViewerClassVisitor;

class KcViewerClass : public KcXMLizer, public TAxlRefCounted<KcViewerClass> {
 public:
  KcViewerClass(const CString& name, KcViewerClassHDP* dictionary = nullptr, bool builtIn = false);
  explicit KcViewerClass(KcViewerClassHDP* dictionary, bool builtIn = false);
  // Name, flag and parent names of the other, belonging to `dictionary`.
  KcViewerClass(const KcViewerClass& other, KcViewerClassHDP* dictionary);
  KcViewerClass(const KcViewerClass& other);
  KcViewerClass& operator=(const KcViewerClass& other);
  virtual ~KcViewerClass();

  // "m_name", "m_parentNames" and "m_builtIn".
  void StoreXML(KcXMLArchive& archive) const override;
  void Serialize(CArchive& ar);

  KcViewerClass* Clone(KcViewerClassHDP* dictionary) const;
  // Takes over the other's name, dictionary and parent names.
  void Copy(const KcViewerClass& other);
  void SetClassList(KcViewerClassHDP* dictionary) { m_dictionary = dictionary; }
  KcViewerClassHDP* GetClassList() const { return m_dictionary; }
  void OnDestroyClassList() { m_dictionary = nullptr; }
  void SetBuiltIn(bool builtIn) { m_builtIn = builtIn; }
  bool IsBuiltIn() const { return m_builtIn; }

  const CString& GetName() const { return m_name; }
  // A new name other than in case needs the dictionary to rename the class;
  // false, with nothing changed, when it cannot.
  bool SetName(const CString& name);
  const KcStringDLP& GetParentNames() const { return m_parentNames; }

  // The class's own name, or (deep) an ancestor's, or (not deep) a parent's.
  bool IsOfType(const CString& name, bool deep = true) const;
  bool IsRootClass() const { return m_parentNames.IsEmpty(); }
  bool HasMultipleBaseClasses() const { return m_parentNames.GetCount() > 1; }
  // False, adding nothing, when the class already is of that type.
  bool AddParentClass(const CString& name);
  void RemoveParentClass(const CString& name);
  void RenameParentClass(const CString& oldName, const CString& newName);
  // Appends the names of the dictionary's classes that list this one as a
  // parent.
  void GetSubclasses(KcStringDLP& names) const;
  bool TraverseViewerClass(KcViewerClassVisitor* visitor);

  // Names equal without regard to case.
  bool operator==(const KcViewerClass& other) const { return m_name.CompareNoCase(other.m_name) == 0; }

 private:
  bool IsOfType(const CString& name, bool deep, std::vector<const KcViewerClass*>& path) const;
  bool TraverseViewerClass(KcViewerClassVisitor* visitor, std::vector<const KcViewerClass*>& path);
  void DeleteParentNames();

  KcViewerClassHDP* m_dictionary = nullptr;
  CString m_name;
  KcStringDLP m_parentNames;
  bool m_builtIn = false;
};

// The world's viewer classes under their upper-cased names, one reference
// each. Every operation takes the dictionary's (re-entrant) lock.
class KcViewerClassHDP : public TRefStringHashDictionary<KcViewerClass>,
                         public KcXMLizer,
                         public TAxlRefCounted<KcViewerClassHDP> {
 public:
  KcViewerClassHDP() = default;
  // A copy of every class, belonging to the new dictionary.
  KcViewerClassHDP(const KcViewerClassHDP& other);
  KcViewerClassHDP& operator=(const KcViewerClassHDP&) = delete;
  // Every class forgets the dictionary before it is released.
  ~KcViewerClassHDP() override;

  // One "viewer" element per class.
  void StoreXML(KcXMLArchive& archive) const override;
  // Reading adds every class read, replacing one of the same name.
  void Serialize(CArchive& ar) override;
  KcViewerClassHDP* Clone() const { return new KcViewerClassHDP(*this); }

  CCriticalSection& GetCriticalSection() const { return m_lock; }
  // False when a class of that name is already stored.
  bool AddClass(KcViewerClass* viewerClass);
  // No reference is added.
  KcViewerClass* GetClass(const CString& name) const;
  // Takes the name out of every parent list, then removes the class.
  void RemoveClass(const CString& name);
  void RemoveClass(const KcViewerClass* viewerClass) { RemoveClass(viewerClass->GetName()); }
  // Renames the parent entries and the key; false when the new name is
  // taken by another class.
  bool RenameClass(KcViewerClass* viewerClass, const CString& newName);
  // Walks the graph from every root class.
  bool TraverseViewerClass(KcViewerClassVisitor* visitor);
  // Every class, in the dictionary's order, with a reference each.
  void GetClasses(TRefPtrList<KcViewerClass>& classes) const;
  // The same in the order of their keys, as files hold them, so that a
  // dictionary written, read and written again gives the same bytes.
  void GetClassesInKeyOrder(TRefPtrList<KcViewerClass>& classes) const;

 private:
  mutable CCriticalSection m_lock;
};

typedef TRefPtrHashDictionaryIterator<KcViewerClass> KcViewerClassHDPiter;

// Walks the class graph: each class is pushed, visited as a root or a
// subclass, its subclasses walked, and popped.
class KcViewerClassVisitor {
 public:
  virtual ~KcViewerClassVisitor() = default;
  virtual bool VisitViewerClass(KcViewerClass*) { return true; }
  virtual bool VisitRootClass(KcViewerClass* viewerClass) { return VisitViewerClass(viewerClass); }
  virtual bool VisitSubClass(KcViewerClass* viewerClass) { return VisitViewerClass(viewerClass); }
  virtual KcViewerClass* GetCurrentViewerClass() const {
    return m_stack.IsEmpty() ? nullptr : m_stack.GetTail();
  }
  virtual void PushViewerClass(KcViewerClass* viewerClass) { m_stack.AddTail(viewerClass); }
  virtual void PopViewerClass() {
    if (!m_stack.IsEmpty()) m_stack.Remove(m_stack.GetTail());
  }
  TRefPtrList<KcViewerClass>* GetViewerClassStack() { return &m_stack; }

 private:
  TRefPtrList<KcViewerClass> m_stack;
};
