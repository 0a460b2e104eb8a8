/*
 * Ties one row's transform, bounded object and box in inches together under a reference count, and
 * finds the row's named glyphs and connection points. The glyphs live in a table on the bounded
 * object, created by the first AddObj, so the bounded object must be set before glyphs are added.
 * Adding, finding and removing go through the same upper-case key, so names that differ only in
 * ASCII case mean the same glyph.
 */
#include "gpk/axes/item.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gpk/canvas/transforms.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/graphic_obj.h"

namespace {

// The table's key of a name: its upper-case form. A short ASCII name (the
// glyph names "box", "ttl", a tree's button) is upper-cased into a buffer of
// its own rather than into a new string, as a look-up per glyph per layout
// asks for it.
class LookupKey {
 public:
  explicit LookupKey(const CString& name) : LookupKey(name.GetString(), name.GetLength()) {}
  // A name given as characters is read without a string of its own.
  explicit LookupKey(const char* name) : LookupKey(name, static_cast<int>(std::strlen(name))) {}
  LookupKey(const char* text, int length) {
    // At most 31 characters fit, which leaves room for the terminator. A longer name, or one with
    // a byte of 0x80 or above, takes the CString path.
    if (length < kShort &&
        std::none_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      for (int i = 0; i < length; ++i)
        m_short[i] = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - ('a' - 'A')) : text[i];
      m_short[length] = '\0';
      m_key = m_short;
    } else {
      m_long = CString(text, length);
      m_long.MakeUpper();
      m_key = m_long.GetString();
    }
  }
  // m_key may point into the object's own buffer, so a member-wise copy would point into the
  // original.
  LookupKey(const LookupKey&) = delete;
  LookupKey& operator=(const LookupKey&) = delete;

  // The pointer is valid only as long as the key object. A temporary key passed as an argument
  // lasts until that call returns.
  operator LPCTSTR() const { return m_key; }

 private:
  static constexpr int kShort = 32;
  char m_short[kShort];
  CString m_long;
  LPCTSTR m_key = nullptr;
};

}  // namespace

KcItem::~KcItem() {
  if (m_transform != nullptr) m_transform->Release();
  if (m_bounded != nullptr) m_bounded->Release();
}

ULONG KcItem::Release() {
  // The count comes from the decrement itself, not from a second read, so exactly one caller sees
  // 0 and deletes the item.
  const ULONG count = --m_refCount;
  if (count == 0) {
    // Runs before the delete, while the derived part still exists and its override can be reached.
    OnFinalRelease();
    delete this;
  }
  return count;
}

void KcItem::SetTransform(KcTransform* transform) {
  // The new reference is taken before the old one is released, so setting the same transform again
  // cannot destroy it.
  if (transform != nullptr) transform->AddRef();
  if (m_transform != nullptr) m_transform->Release();
  m_transform = transform;
}

void KcItem::SetBoundedObj(KcBoundedObj* bounded) {
  // The same order as in SetTransform, for the same reason.
  if (bounded != nullptr) bounded->AddRef();
  if (m_bounded != nullptr) m_bounded->Release();
  m_bounded = bounded;
}

KcGraphicObj* KcItem::GetItemObj() const {
  return m_bounded != nullptr ? m_bounded->GetObject() : nullptr;
}

void KcItem::UpdateBoundingBox(KcPropertyContext*) {
  KcGraphicObj* object = GetItemObj();
  if (object == nullptr || object->GetCanvas() == nullptr) {
    m_boxInches = KcWBox();
    return;
  }
  const KcWBox& box = object->get_bbox();
  KcWPoint topLeft(box.left(), box.top());
  KcWPoint bottomRight(box.right(), box.bottom());
  object->GetCanvas()->WorldPointToInches(&topLeft, &topLeft, false);
  object->GetCanvas()->WorldPointToInches(&bottomRight, &bottomRight, false);
  m_boxInches = KcWBox(&topLeft, &bottomRight);
}

// The first pass looks for a point that does not create links itself. Only when there is none, and
// own is given, does the position of own in this item's list decide.
KcConnectionPointObj* KcItem::GetConnectionObj(const KcItem* other,
                                               const KcConnectionPointObj* own) const {
  if (other == nullptr || other->m_bounded == nullptr) return nullptr;
  const KcConnectionPointObjDLP* theirs = other->m_bounded->GetConnectionPointList();
  if (theirs == nullptr || theirs->IsEmpty()) return nullptr;
  for (POSITION position = theirs->GetHeadPosition(); position != nullptr;) {
    KcConnectionPointObj* point = theirs->GetNext(position);
    if (point != nullptr && !point->CanCreateLink()) return point;
  }
  if (own == nullptr || m_bounded == nullptr) return nullptr;
  const KcConnectionPointObjDLP* mine = m_bounded->GetConnectionPointList();
  if (mine == nullptr) return nullptr;
  int index = 0;
  bool found = false;
  for (POSITION position = mine->GetHeadPosition(); position != nullptr; ++index) {
    if (mine->GetNext(position) == own) {
      found = true;
      break;
    }
  }
  // A point that is not in this item's list has no position to carry over.
  if (!found) return nullptr;
  const int last = static_cast<int>(theirs->GetCount()) - 1;
  // If own is the fourth point (index 3) and the other item has two, its last point (index 1) is
  // taken.
  if (index > last) index = last;
  POSITION position = theirs->FindIndex(index);
  return position != nullptr ? theirs->GetAt(position) : nullptr;
}

bool KcItem::AddObj(const CString& name, KcGraphicObj* object) {
  if (m_bounded == nullptr) return false;
  KcGlyphHDP* table = m_bounded->GetLookupTable();
  if (table == nullptr) {
    table = new (std::nothrow) KcGlyphHDP;
    if (table == nullptr) return false;
    table->InitHashTable(10);
    m_bounded->SetLookupTable(table);
  }
  if (object != nullptr) object->SetGlyphName(name);
  // The glyph keeps the name as written; only the key is upper-cased. A null object is stored too,
  // and look-ups then answer null as for an unknown name.
  table->SetAt(LookupKey(name), object);
  return true;
}

KcGraphicObj* KcItem::GetObj(const CString& name) const {
  if (m_bounded == nullptr || m_bounded->GetLookupTable() == nullptr) return nullptr;
  return FindObj(LookupKey(name));
}

KcGraphicObj* KcItem::GetObj(const char* name) const {
  if (m_bounded == nullptr || m_bounded->GetLookupTable() == nullptr || name == nullptr) return nullptr;
  return FindObj(LookupKey(name));
}

// Callers must have checked the bounded object and its table, and must pass a key that is already
// upper-case.
KcGraphicObj* KcItem::FindObj(LPCTSTR key) const {
  KcGlyph* glyph = nullptr;
  if (!m_bounded->GetLookupTable()->Lookup(key, glyph) || glyph == nullptr) return nullptr;
  return glyph->AsGraphicObj();
}

void KcItem::RemoveObj(const CString& name) {
  if (m_bounded == nullptr || m_bounded->GetLookupTable() == nullptr) return;
  m_bounded->GetLookupTable()->RemoveKey(LookupKey(name));
}
