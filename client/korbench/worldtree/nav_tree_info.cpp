/*
 * Keeps the stored offsets of moved boxes and finds them again by path. Each step of a record's
 * path has a kept name and perhaps a bound object; loading reads names alone, and ResolvePath,
 * which DropUnresolved runs on each record, binds the objects afterwards. Lookups compare dotted
 * path strings, by walking the list or, while a KcLookupBatch lives, through an index that grows
 * by step count. That index holds plain record pointers and list places, so removing or loading
 * records drops it first. A new record starts with one reference, which the layout gives up once
 * its list holds the record.
 */
#include "client/korbench/worldtree/nav_tree_info.h"

#include <algorithm>
#include <new>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/record_bounds.h"
#include "client/korbench/worldtree/nav_items.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/afx/utf8_case.h"
#include "resources/sharedres/resource.h"

namespace {

// Shows 15226 and ends the load.
[[noreturn]] void RefuseLayoutVersion() {
  CString text;
  text.LoadString(IDS_ERR_UNKNOWN_FILE_FORMAT);
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  // The user has seen the message by now, so the MFC user exception only unwinds the load; the
  // layout's catch block releases the half-read record on the way.
  AfxThrowUserException();
}

// Reads exactly one WORD, the type the version constants are stored with; another width would
// shift every field after it. Nothing is converted: with 0x100 expected, 0x101 is refused.
void ReadVersion(CArchive& ar, WORD expected) {
  WORD version = 0;
  ar >> version;
  if (version != expected) RefuseLayoutVersion();
}

}  // namespace

// ------------------------------------------------------------------- steps

KcNavItemInfo::KcNavPathItem::KcNavPathItem(KcPropertyBag* object) {
  // A null object gives an unbound step with an empty name.
  if (object == nullptr) return;
  object->AddRef();
  m_object = object;
  m_name = object->GetName();
}

KcNavItemInfo::KcNavPathItem::KcNavPathItem(const KcNavPathItem& other) : m_name(other.GetName()) {
  // Takes a reference of the copy's own, which its destructor gives back.
  SetObject(other.m_object);
}

KcNavItemInfo::KcNavPathItem::~KcNavPathItem() {
  if (m_object != nullptr) m_object->Release();
}

CString KcNavItemInfo::KcNavPathItem::GetName() const { return m_object != nullptr ? m_object->GetName() : m_name; }

void KcNavItemInfo::KcNavPathItem::SetObject(KcPropertyBag* object) {
  // The new reference comes before the old one is dropped: binding the same object again could
  // otherwise free it in between.
  if (object != nullptr) object->AddRef();
  if (m_object != nullptr) m_object->Release();
  m_object = object;
}

void KcNavItemInfo::KcNavPathItem::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The current name: a scene renamed while the project was open keeps
    // its layout.
    ar << kRecordVersion << GetName();
    return;
  }
  ReadVersion(ar, kRecordVersion);
  ar >> m_name;
}

// ----------------------------------------------------------------- records

KcNavItemInfo::KcNavItemInfo() : m_items(new TPtrList<KcNavItem>) {}

KcNavItemInfo::KcNavItemInfo(const KcPropertyBagDLP& path) : KcNavItemInfo() { SetPath(&path); }

KcNavItemInfo::KcNavItemInfo(const KcNavItemInfo& other) : KcNavItemInfo() { CopyFrom(other); }

KcNavItemInfo::~KcNavItemInfo() {
  // Frees the list alone. The navigation items in it are not the record's, while the path steps
  // are, so DeletePath deletes those one by one.
  delete m_items;
  DeletePath();
}

ULONG KcNavItemInfo::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcNavItemInfo::DeletePath() {
  while (!m_path.IsEmpty()) delete m_path.RemoveHead();
}

void KcNavItemInfo::SetPath(const KcPropertyBagDLP* path) {
  DeletePath();
  if (path == nullptr) return;
  for (POSITION position = path->GetHeadPosition(); position != nullptr;)
    m_path.AddTail(new KcNavPathItem(path->GetNext(position)));
}

// The reference count and the list of showing items are not copied: a copy starts with no items of
// its own.
void KcNavItemInfo::CopyFrom(const KcNavItemInfo& other) {
  // Without this test DeletePath would empty the very path about to be copied.
  if (this == &other) return;
  m_offset = other.m_offset;
  DeletePath();
  for (POSITION position = other.m_path.GetHeadPosition(); position != nullptr;)
    m_path.AddTail(new KcNavPathItem(*other.m_path.GetNext(position)));
}

CString KcNavItemInfo::GetPathString() const {
  CString path;
  // A flag, not a test for an empty string, so that a first step with an empty name is still
  // followed by its dot.
  bool first = true;
  for (POSITION position = m_path.GetHeadPosition(); position != nullptr; first = false) {
    if (!first) path += '.';
    path += m_path.GetNext(position)->GetName();
  }
  return path;
}

void KcNavItemInfo::StoreOffset(KcNavItem* item) {
  if (item == nullptr) return;
  m_offset = item->GetOffset();
  for (POSITION position = m_items->GetHeadPosition(); position != nullptr;) {
    KcNavItem* other = m_items->GetNext(position);
    if (other != item) other->SetOffset(m_offset, false);
  }
}

// For the steps Hall and Door, Hall is looked up among the project's drawings and Door among
// Hall's children. A null document fails at the first step; a path without steps resolves even
// then.
bool KcNavItemInfo::ResolvePath(KcProjectDoc* document) {
  KcPropertyBag* previous = nullptr;
  for (POSITION position = m_path.GetHeadPosition(); position != nullptr;) {
    KcNavPathItem* step = m_path.GetNext(position);
    KcPropertyBag* found = previous == nullptr ? (document != nullptr ? document->FindDrawing(step->GetName(), false)
                                                                      : nullptr)
                                               : previous->FindChild(step->GetName());
    if (found == nullptr) return false;
    step->SetObject(found);
    previous = found;
  }
  return true;
}

bool KcNavItemInfo::GetPathObjects(KcPropertyBagDLP* objects) const {
  // A pass of its own before anything is added, so a false result leaves the caller's list
  // untouched.
  for (POSITION position = m_path.GetHeadPosition(); position != nullptr;)
    if (m_path.GetNext(position)->GetObject() == nullptr) return false;
  if (objects != nullptr)
    for (POSITION position = m_path.GetHeadPosition(); position != nullptr;)
      objects->AddTail(m_path.GetNext(position)->GetObject());
  return true;
}

void KcNavItemInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << static_cast<DWORD>(m_path.GetCount());
    for (POSITION position = m_path.GetHeadPosition(); position != nullptr;) m_path.GetNext(position)->Serialize(ar);
    m_offset.Serialize(ar);
    return;
  }
  ReadVersion(ar, kRecordVersion);
  DWORD count = 0;
  ar >> count;
  // A step takes at least its version and an empty name.
  CheckCountFits(ar, count, 3);
  for (DWORD index = 0; index < count; ++index) {
    auto* step = new KcNavPathItem;
    // The step joins the path before it is read: if reading throws, the record's destructor still
    // deletes it.
    m_path.AddTail(step);
    step->Serialize(ar);
  }
  m_offset.Serialize(ar);
}

// ------------------------------------------------------------------ layout

KcNavTreeInfo::KcNavTreeInfo(KcProjectDoc* document)
    : m_document(document), m_records(new TRefPtrList<KcNavItemInfo>) {}

KcNavTreeInfo::~KcNavTreeInfo() { delete m_records; }

KcNavTreeInfo::KcLookupBatch::KcLookupBatch(KcNavTreeInfo* layout) : m_layout(layout) {
  if (m_layout != nullptr) ++m_layout->m_batches;
}

KcNavTreeInfo::KcLookupBatch::~KcLookupBatch() {
  // An inner batch only lowers the count; the index goes when the outermost one ends.
  if (m_layout != nullptr && --m_layout->m_batches == 0) m_layout->DropIndex();
}

void KcNavTreeInfo::AppendIndexKey(std::string& key, const CString& text) {
  const std::string_view part(text.GetString(), static_cast<size_t>(text.GetLength()));
  // Paths are mostly ASCII, whose lower-case form changes A to Z alone:
  // lowered here in place rather than mapped one character at a time.
  if (std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    // One byte of 0x80 or above sends the whole name through the UTF-8 mapping, as its characters
    // can span several bytes.
    key += korvane::Utf8ToLower(part);
    return;
  }
  const size_t start = key.size();
  key += part;
  for (size_t at = start; at < key.size(); ++at)
    if (key[at] >= 'A' && key[at] <= 'Z') key[at] = static_cast<char>(key[at] + ('a' - 'A'));
}

std::string KcNavTreeInfo::IndexKey(const KcPropertyBagDLP& path) {
  // The key of the objects' names joined with ".", made without the joined
  // string: each name is lowered on its own, as the lower-case form maps
  // character by character and the dot stays.
  std::string key;
  for (POSITION position = path.GetHeadPosition(); position != nullptr;) {
    if (!key.empty()) key += '.';
    AppendIndexKey(key, path.GetNext(position)->GetName());
  }
  return key;
}

std::string KcNavTreeInfo::IndexKey(const KcNavItemInfo& record) {
  std::string key;
  bool first = true;
  record.ForEachStepName([&](const CString& name) {
    if (!first) key += '.';
    first = false;
    AppendIndexKey(key, name);
  });
  return key;
}

void KcNavTreeInfo::DropIndex() {
  m_index.clear();
  // -1 rather than 0, so that the next ExtendIndex also takes in records without steps.
  m_indexedSteps = -1;
}

void KcNavTreeInfo::ExtendIndex(int steps) const {
  if (steps <= m_indexedSteps) return;
  size_t place = 0;
  for (POSITION position = m_records->GetHeadPosition(); position != nullptr; ++place) {
    KcNavItemInfo* record = m_records->GetNext(position);
    const int count = record->GetStepCount();
    // Skips what an earlier call indexed and what is still too long. Growing from 1 to 3 reads
    // only the records of 2 or 3 steps.
    if (count <= m_indexedSteps || count > steps) continue;
    const auto [found, added] = m_index.try_emplace(IndexKey(*record), IndexEntry{place, record});
    // Growth does not follow list order, so a later call can meet an earlier record. If place 3
    // holds the single step "A.B" and place 0 the steps A and B, growing to 1 indexes place 3 and
    // growing to 2 replaces it with place 0, the one a walk of the list would find.
    if (!added && found->second.place > place) found->second = IndexEntry{place, record};
  }
  m_indexedSteps = steps;
}

void KcNavTreeInfo::RemoveAll() {
  DropIndex();
  m_records->RemoveAll();
}

void KcNavTreeInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kLayoutVersion << static_cast<DWORD>(m_records->GetCount());
    for (POSITION position = m_records->GetHeadPosition(); position != nullptr;)
      m_records->GetNext(position)->Serialize(ar);
    return;
  }
  // The records read below are not added to the index; a lookup later in the same batch builds it
  // anew.
  DropIndex();
  ReadVersion(ar, kLayoutVersion);
  DWORD count = 0;
  ar >> count;
  // A record takes at least its version, a count and a point record.
  CheckCountFits(ar, count, 24);
  for (DWORD index = 0; index < count; ++index) {
    auto* record = new KcNavItemInfo;
    try {
      record->Serialize(ar);
    } catch (...) {
      // Drops the only reference, which frees the record and the steps read so far.
      record->Release();
      throw;
    }
    m_records->AddTail(record);
    record->Release();
  }
}

void KcNavTreeInfo::DropUnresolved() {
  DropIndex();
  // Collected first and removed afterwards, so the walk never stands on an entry that is being
  // taken out.
  TRefPtrList<KcNavItemInfo> unresolved;
  for (POSITION position = m_records->GetHeadPosition(); position != nullptr;) {
    KcNavItemInfo* record = m_records->GetNext(position);
    if (!record->ResolvePath(m_document)) unresolved.AddTail(record);
  }
  for (POSITION position = unresolved.GetHeadPosition(); position != nullptr;)
    m_records->Remove(unresolved.GetNext(position));
}

KcNavItemInfo* KcNavTreeInfo::FindItemInfo(const KcPropertyBagDLP& path) const {
  if (m_batches > 0) {
    const std::string key = IndexKey(path);
    // Each step but the first adds a dot; names may hold more.
    ExtendIndex(static_cast<int>(std::count(key.begin(), key.end(), '.')) + 1);
    const auto found = m_index.find(key);
    return found != m_index.end() ? found->second.record : nullptr;
  }
  const CString wanted = KcPropertyBag::MakeObjectPath(path, false);
  // List order decides between records of equal path: the earliest answers.
  for (POSITION position = m_records->GetHeadPosition(); position != nullptr;) {
    KcNavItemInfo* record = m_records->GetNext(position);
    if (record->GetPathString().CompareNoCase(wanted) == 0) return record;
  }
  return nullptr;
}

KcNavItemInfo* KcNavTreeInfo::CreateItemInfo(const KcPropertyBagDLP& path) {
  try {
    auto* record = new KcNavItemInfo(path);
    m_records->AddTail(record);
    // The list's reference keeps the record alive, so the pointer stays usable below and for the
    // caller while the record is in the list.
    record->Release();
    // A later record of the same path stays behind the first, as in the
    // list; a record longer than the index holds is read when it grows.
    if (record->GetStepCount() <= m_indexedSteps)
      m_index.try_emplace(IndexKey(*record),
                          IndexEntry{static_cast<size_t>(m_records->GetCount()) - 1, record});
    return record;
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryMessage();
    return nullptr;
  }
}
