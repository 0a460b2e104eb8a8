/*
 * Keeps a set of named classes whose inheritance is recorded as parent names rather than pointers.
 * The dictionary maps upper-cased names to classes; a class goes back to its dictionary to turn a
 * parent name into an object, and finds its subclasses by scanning every entry. A rename or
 * removal therefore has to sweep the parent names of all entries as well as change the key. Walks
 * up and down the hierarchy carry the path of classes they are in, so that a ring of parents ends.
 * Dictionary methods take m_lock and call one another while holding it, so the lock must admit its
 * own thread again.
 */
#include "axl/world/viewer_class.h"

#include <algorithm>
#include <memory>

#include "axl/functions/owned_list.h"
#include "datapak/archive_bounds.h"

namespace {

constexpr WORD kClassVersion = 0x0101;
// Accepted on reading but not written; such records carry no built-in byte, so Serialize works the
// flag out from the name.
constexpr WORD kOldClassVersion = 0x0100;
constexpr WORD kDictionaryVersion = 0x0100;

// Every lookup and store must go through this, so that "Chart" and "CHART" meet at the same entry.
CString Key(const CString& name) {
  CString key = name;
  key.MakeUpper();
  return key;
}

// Holds a reference to a dictionary for the length of a walk.
class DictionaryRef {
 public:
  explicit DictionaryRef(KcViewerClassHDP* dictionary) : m_dictionary(dictionary) {
    if (m_dictionary != nullptr) m_dictionary->AddRef();
  }
  ~DictionaryRef() {
    if (m_dictionary != nullptr) m_dictionary->Release();
  }
  // A copy would call Release a second time for a single AddRef.
  DictionaryRef(const DictionaryRef&) = delete;
  DictionaryRef& operator=(const DictionaryRef&) = delete;

 private:
  KcViewerClassHDP* m_dictionary;
};

// The path holds the classes above the current one, not all those visited, so only a true ring is
// stopped and a class with two parents can still be reached through both.
bool OnPath(const std::vector<const KcViewerClass*>& path, const KcViewerClass* viewerClass) {
  return std::find(path.begin(), path.end(), viewerClass) != path.end();
}

}  // namespace

// ---------------------------------------------------------------- class

KcViewerClass::KcViewerClass(const CString& name, KcViewerClassHDP* dictionary, bool builtIn)
    : m_dictionary(dictionary), m_name(name), m_builtIn(builtIn) {}

KcViewerClass::KcViewerClass(KcViewerClassHDP* dictionary, bool builtIn)
    : m_dictionary(dictionary), m_builtIn(builtIn) {}

KcViewerClass::KcViewerClass(const KcViewerClass& other, KcViewerClassHDP* dictionary)
    : KcXMLizer(other),
      TAxlRefCounted(other),
      m_dictionary(dictionary),
      m_name(other.m_name),
      m_parentNames(other.m_parentNames),
      m_builtIn(other.m_builtIn) {}

KcViewerClass::KcViewerClass(const KcViewerClass& other) : KcViewerClass(other, other.m_dictionary) {}

KcViewerClass& KcViewerClass::operator=(const KcViewerClass& other) {
  if (this == &other) return *this;
  m_dictionary = other.m_dictionary;
  m_name = other.m_name;
  m_parentNames = other.m_parentNames;
  m_builtIn = other.m_builtIn;
  return *this;
}

KcViewerClass::~KcViewerClass() { DeleteParentNames(); }

// The list holds pointers to strings this class owns, so they are deleted one by one before the
// list is emptied.
void KcViewerClass::DeleteParentNames() {
  for (POSITION position = m_parentNames.GetHeadPosition(); position != nullptr;)
    delete m_parentNames.GetNext(position);
  m_parentNames.RemoveAll();
}

KcViewerClass* KcViewerClass::Clone(KcViewerClassHDP* dictionary) const {
  return new KcViewerClass(*this, dictionary);
}

// Leaves m_builtIn as it is, whereas operator= takes it over too.
void KcViewerClass::Copy(const KcViewerClass& other) {
  if (this == &other) return;
  m_name = other.m_name;
  m_dictionary = other.m_dictionary;
  m_parentNames = other.m_parentNames;
}

// A change of case only, such as "Chart" to "CHART", skips the dictionary because the key stays
// the same. Any other name needs a dictionary that accepts it; without one the call fails and the
// name stays. m_name must be set last, since RenameClass reads the old name from this object.
bool KcViewerClass::SetName(const CString& name) {
  if (m_name.CompareNoCase(name) != 0) {
    if (m_dictionary == nullptr || !m_dictionary->RenameClass(this, name)) return false;
  }
  m_name = name;
  return true;
}

bool KcViewerClass::IsOfType(const CString& name, bool deep) const {
  std::vector<const KcViewerClass*> path;
  return IsOfType(name, deep, path);
}

// A class counts as its own type whatever `deep` says. The shallow test compares the direct parent
// names alone; the deep one resolves each parent through the dictionary and asks it in turn, so a
// parent name with no class registered under it matches in the shallow test but not in the deep
// one.
bool KcViewerClass::IsOfType(const CString& name, bool deep,
                             std::vector<const KcViewerClass*>& path) const {
  if (m_name.CompareNoCase(name) == 0) return true;
  if (m_dictionary == nullptr || OnPath(path, this)) return false;
  DictionaryRef hold(m_dictionary);
  path.push_back(this);
  bool found = false;
  for (POSITION position = m_parentNames.GetHeadPosition(); position != nullptr && !found;) {
    const CString* parentName = m_parentNames.GetNext(position);
    if (parentName == nullptr) continue;
    if (!deep) {
      found = parentName->CompareNoCase(name) == 0;
      continue;
    }
    const KcViewerClass* parent = m_dictionary->GetClass(*parentName);
    found = parent != nullptr && parent->IsOfType(name, true, path);
  }
  // Taken off again so that the caller can try its next parent with the path it had before.
  path.pop_back();
  return found;
}

// Refuses the class itself and anything already among its ancestors: with C under B and B under A,
// adding A to C returns false. Only the ancestry of this class is examined, so the walks still
// need their path checks.
bool KcViewerClass::AddParentClass(const CString& name) {
  if (IsOfType(name, true)) return false;
  m_parentNames.Append(new CString(name));
  return true;
}

void KcViewerClass::RemoveParentClass(const CString& name) {
  for (POSITION position = m_parentNames.GetHeadPosition(); position != nullptr;) {
    // GetNext moves `position` on, so the element's own place is kept for RemoveAt, and the search
    // ends after the first match.
    const POSITION at = position;
    CString* parentName = m_parentNames.GetNext(position);
    if (parentName != nullptr && parentName->CompareNoCase(name) == 0) {
      m_parentNames.RemoveAt(at);
      delete parentName;
      return;
    }
  }
}

void KcViewerClass::RenameParentClass(const CString& oldName, const CString& newName) {
  for (POSITION position = m_parentNames.GetHeadPosition(); position != nullptr;) {
    CString* parentName = m_parentNames.GetNext(position);
    if (parentName != nullptr && parentName->CompareNoCase(oldName) == 0) {
      *parentName = newName;
      return;
    }
  }
}

// Appends newly allocated names that the caller must delete, as TraverseViewerClass does. With no
// dictionary nothing is appended.
void KcViewerClass::GetSubclasses(KcStringDLP& names) const {
  if (m_dictionary == nullptr) return;
  DictionaryRef hold(m_dictionary);
  TRefPtrList<KcViewerClass> classes;
  m_dictionary->GetClasses(classes);
  for (POSITION position = classes.GetHeadPosition(); position != nullptr;) {
    const KcViewerClass* other = classes.GetNext(position);
    if (other != nullptr && other->m_parentNames.Contains(m_name, false))
      names.Append(new CString(other->m_name));
  }
}

bool KcViewerClass::TraverseViewerClass(KcViewerClassVisitor* visitor) {
  std::vector<const KcViewerClass*> path;
  return TraverseViewerClass(visitor, path);
}

// Visits a class before its subclasses, with a Push and a Pop around the whole branch. A visit
// that returns false ends the entire walk, yet the Pops still run on the way out, so the visitor's
// stack stays balanced. If D has parents B and C, both under A, then D is visited twice, once with
// path A, B and once with A, C.
bool KcViewerClass::TraverseViewerClass(KcViewerClassVisitor* visitor,
                                        std::vector<const KcViewerClass*>& path) {
  if (visitor == nullptr || OnPath(path, this)) return true;
  visitor->PushViewerClass(this);
  bool result = IsRootClass() ? visitor->VisitRootClass(this) : visitor->VisitSubClass(this);
  if (result && m_dictionary != nullptr) {
    path.push_back(this);
    KcStringDLP subclasses;
    GetSubclasses(subclasses);
    for (POSITION position = subclasses.GetHeadPosition(); position != nullptr && result;) {
      const CString* name = subclasses.GetNext(position);
      KcViewerClass* subclass = m_dictionary->GetClass(*name);
      if (subclass != nullptr) result = subclass->TraverseViewerClass(visitor, path);
    }
    // Runs over the full list again because the walk above may have stopped early, and the names
    // have to be freed either way.
    for (POSITION position = subclasses.GetHeadPosition(); position != nullptr;)
      delete subclasses.GetNext(position);
    path.pop_back();
  }
  visitor->PopViewerClass();
  return result;
}

void KcViewerClass::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kClassVersion);
    ar << m_name << m_parentNames << static_cast<BYTE>(m_builtIn ? 1 : 0);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != kClassVersion && version != kOldClassVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_name);
  KcStringDLP* names = nullptr;
  ar >> names;
  // Owns the list object just read, but not the strings in it, which are deleted separately below.
  std::unique_ptr<KcStringDLP> read(names);
  DeleteParentNames();
  // Relies on this form of Append copying the strings, because those in `read` are deleted right
  // after. Append with a single string, as in AddParentClass, hands the pointer over instead.
  m_parentNames.Append(read.get());
  for (POSITION position = read->GetHeadPosition(); position != nullptr;)
    delete read->GetNext(position);
  if (version == kClassVersion) {
    BYTE builtIn = 0;
    ar >> builtIn;
    m_builtIn = builtIn != 0;
  } else {
    m_builtIn = m_name == "Anonymous";
  }
}

void KcViewerClass::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_name", m_name);
  archive.Store("m_parentNames", m_parentNames);
  archive.Store("m_builtIn", m_builtIn);
}

// ----------------------------------------------------------- dictionary

KcViewerClassHDP::KcViewerClassHDP(const KcViewerClassHDP& other)
    : TRefStringHashDictionary<KcViewerClass>(), KcXMLizer(other), TAxlRefCounted(other) {
  TRefPtrList<KcViewerClass> classes;
  other.GetClasses(classes);
  for (POSITION position = classes.GetHeadPosition(); position != nullptr;) {
    // Cloned for this dictionary, so that the copies resolve their parents here and not in the
    // source.
    KcViewerClass* copy = classes.GetNext(position)->Clone(this);
    SetAt(Key(copy->GetName()), copy);
    // Gives up the reference from creation; the one the dictionary took in SetAt keeps the copy
    // alive.
    copy->Release();
  }
}

KcViewerClassHDP::~KcViewerClassHDP() {
  for (POSITION position = GetStartPosition(); position != nullptr;) {
    CString key;
    KcViewerClass* viewerClass = nullptr;
    GetNextAssoc(position, key, viewerClass);
    // Called while the dictionary still holds the class, because RemoveAll below may drop the last
    // reference to it.
    if (viewerClass != nullptr) viewerClass->OnDestroyClassList();
  }
  RemoveAll();
}

// Fills a separate list under the lock, so callers can walk it without depending on positions in
// the map. The order is that of the hash table.
void KcViewerClassHDP::GetClasses(TRefPtrList<KcViewerClass>& classes) const {
  CSingleLock lock(&m_lock, TRUE);
  for (POSITION position = GetStartPosition(); position != nullptr;) {
    CString key;
    KcViewerClass* viewerClass = nullptr;
    GetNextAssoc(position, key, viewerClass);
    classes.AddTail(viewerClass);
  }
}

// Sorting by key makes the stored and XML output independent of the hash order.
void KcViewerClassHDP::GetClassesInKeyOrder(TRefPtrList<KcViewerClass>& classes) const {
  CSingleLock lock(&m_lock, TRUE);
  std::vector<std::pair<CString, KcViewerClass*>> sorted;
  for (POSITION position = GetStartPosition(); position != nullptr;) {
    CString key;
    KcViewerClass* viewerClass = nullptr;
    GetNextAssoc(position, key, viewerClass);
    sorted.emplace_back(key, viewerClass);
  }
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first.Compare(b.first) < 0; });
  for (const auto& entry : sorted) classes.AddTail(entry.second);
}

// The class already present stays when the name is taken in any case, and the result is false. The
// class's own m_dictionary is not set here, so it must have been created for this dictionary to
// find its parents in it.
bool KcViewerClassHDP::AddClass(KcViewerClass* viewerClass) {
  if (viewerClass == nullptr) return false;
  CSingleLock lock(&m_lock, TRUE);
  KcViewerClass* present = nullptr;
  if (Lookup(Key(viewerClass->GetName()), present)) return false;
  SetAt(Key(viewerClass->GetName()), viewerClass);
  return true;
}

KcViewerClass* KcViewerClassHDP::GetClass(const CString& name) const {
  CSingleLock lock(&m_lock, TRUE);
  KcViewerClass* found = nullptr;
  return Lookup(Key(name), found) ? found : nullptr;
}

void KcViewerClassHDP::RemoveClass(const CString& name) {
  CSingleLock lock(&m_lock, TRUE);
  // Strips the name from the parents of every class first, so no entry goes on naming a class that
  // is gone. This happens even if no class of that name is registered.
  for (POSITION position = GetStartPosition(); position != nullptr;) {
    CString key;
    KcViewerClass* viewerClass = nullptr;
    GetNextAssoc(position, key, viewerClass);
    if (viewerClass != nullptr) viewerClass->RemoveParentClass(name);
  }
  KcViewerClass* removed = nullptr;
  if (Lookup(Key(name), removed) && removed != nullptr) removed->OnDestroyClassList();
  RemoveKey(Key(name));
}

// Changes the key and the parent names of other classes but not the name of the class itself,
// which SetName assigns after success.
bool KcViewerClassHDP::RenameClass(KcViewerClass* viewerClass, const CString& newName) {
  if (viewerClass == nullptr) return false;
  CSingleLock lock(&m_lock, TRUE);
  KcViewerClass* taken = GetClass(newName);
  // Finding the class itself under the new name is no clash: the two names then differ in case at
  // most.
  if (taken != nullptr && taken != viewerClass) return false;
  const CString oldName = viewerClass->GetName();
  for (POSITION position = GetStartPosition(); position != nullptr;) {
    CString key;
    KcViewerClass* other = nullptr;
    GetNextAssoc(position, key, other);
    if (other != nullptr) other->RenameParentClass(oldName, newName);
  }
  const CString oldKey = Key(oldName);
  const CString newKey = Key(newName);
  KcViewerClass* stored = nullptr;
  if (oldKey != newKey && Lookup(oldKey, stored)) {
    // Stored under the new key before the old one goes, so the dictionary holds a reference
    // throughout and the class cannot be freed in between.
    SetAt(newKey, viewerClass);
    RemoveKey(oldKey);
  }
  return true;
}

// Starts from root classes only, so a class that no root leads to is not visited. The lock stays
// held during all visitor calls, and the first false result ends the walk.
bool KcViewerClassHDP::TraverseViewerClass(KcViewerClassVisitor* visitor) {
  CSingleLock lock(&m_lock, TRUE);
  TRefPtrList<KcViewerClass> classes;
  GetClasses(classes);
  for (POSITION position = classes.GetHeadPosition(); position != nullptr;) {
    KcViewerClass* viewerClass = classes.GetNext(position);
    if (viewerClass->IsRootClass() && !viewerClass->TraverseViewerClass(visitor)) return false;
  }
  return true;
}

void KcViewerClassHDP::Serialize(CArchive& ar) {
  CSingleLock lock(&m_lock, TRUE);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kDictionaryVersion);
    TRefPtrList<KcViewerClass> classes;
    GetClassesInKeyOrder(classes);
    ar << static_cast<WORD>(classes.GetCount());
    for (POSITION position = classes.GetHeadPosition(); position != nullptr;)
      classes.GetNext(position)->Serialize(ar);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kDictionaryVersion);
  short count = 0;
  // The count is checked against the archive's remaining size before any class is created: a count
  // of 3 asks for 21 bytes.
  ar >> count;
  // A class record takes at least its version, name and list count.
  if (count > 0) korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(count) * 7);
  for (short i = 0; i < count; ++i) {
    // Release as the deleter frees the half-read class if Serialize throws, for instance on an
    // unknown version. On success it drops the creation reference and leaves the dictionary's own.
    std::unique_ptr<KcViewerClass, void (*)(KcViewerClass*)> read(
        new KcViewerClass(this), [](KcViewerClass* c) { c->Release(); });
    read->Serialize(ar);
    // Loading adds to the classes already held rather than clearing them, and a record whose name
    // is present takes the place of that class.
    KcViewerClass* replaced = nullptr;
    if (Lookup(Key(read->GetName()), replaced) && replaced != nullptr) replaced->OnDestroyClassList();
    SetAt(Key(read->GetName()), read.get());
  }
}

void KcViewerClassHDP::StoreXML(KcXMLArchive& archive) const {
  TRefPtrList<KcViewerClass> classes;
  GetClassesInKeyOrder(classes);
  for (POSITION position = classes.GetHeadPosition(); position != nullptr;)
    archive.Store("viewer", *classes.GetNext(position));
}
