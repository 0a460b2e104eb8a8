/*
 * Reads and writes the list of saved window states, and converts lists of the older form while
 * loading. KcPersistentStateDLP::Serialize is the entry point: storing passes each entry to
 * KcPersistentStateEx::Write, while loading goes by the list version, either to
 * KcPersistentStateEx::Read or to an archived older object whose CreateStateEx yields the current
 * state. Each derived Serialize runs its base part first, so the order of calls is the record
 * layout and must match between storing and loading. States are reference counted and start with
 * one reference, which belongs to whoever created them.
 */
#include "client/korbench/shell/persistent_state.h"

#include "client/korbench/project/record_bounds.h"
#include "gpk/props/file_format_exception.h"
#include "platform/afx/docview/document.h"
#include "platform/afx/exceptions.h"

// The archive stores these class names and the schema number with each object, and ReadObject
// finds the class by that name. Renaming a class or changing its schema would make lists of
// version 0x100 unreadable.
IMPLEMENT_SERIAL(KcPersistentState, CObject, 1)
IMPLEMENT_SERIAL(KcChildFrameState, KcPersistentState, 1)
IMPLEMENT_SERIAL(KcDataFrameState, KcChildFrameState, 1)
IMPLEMENT_SERIAL(KcGraphicsFrameState, KcChildFrameState, 1)
IMPLEMENT_SERIAL(KcWorldFrameState, KcChildFrameState, 1)
IMPLEMENT_SERIAL(KcProjectTreeCtrlState, KcPersistentState, 1)

namespace {

void ReadRecordVersion(CArchive& ar, WORD expected) {
  WORD version = 0;
  ar >> version;
  // The match is exact, so a newer record is refused just like an older one: where 0x200 is
  // expected, 0x101 raises the format exception.
  if (version != expected) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
}

// An i32 count of i32 item states (each four bytes).
void SerializeItemStates(CArchive& ar, CDWordArray& states) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(states.GetSize());
    for (INT_PTR index = 0; index < states.GetSize(); ++index) ar << static_cast<int32_t>(states[index]);
    return;
  }
  int32_t count = 0;
  ar >> count;
  if (count < 0) AfxThrowUserException();
  // Checked before SetSize, so that a damaged count is tested at four bytes per state (10 states
  // need 40 bytes) before it decides an allocation.
  CheckCountFits(ar, static_cast<ULONGLONG>(count), 4);
  states.SetSize(count);
  for (int32_t index = 0; index < count; ++index) {
    int32_t state = 0;
    ar >> state;
    states[index] = static_cast<DWORD>(state);
  }
}

}  // namespace

// Eleven four-byte fields make 44 bytes, the default of length. The rectangle goes top, bottom,
// left, right, unlike the order of a Windows RECT, so the fields can't be swapped for a RECT
// written whole.
void KsWindowPlacement::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << length << flags << showCommand << minX << minY << maxX << maxY << top << bottom << left << right;
  } else {
    ar >> length >> flags >> showCommand >> minX >> minY >> maxX >> maxY >> top >> bottom >> left >> right;
  }
}

// ----------------------------------------------------------- current family

ULONG KcPersistentStateEx::Release() {
  // The count is kept in a local because the member is gone once the object deletes itself.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcPersistentStateEx::Serialize(CArchive& ar) {
  // The pointer is taken on loading only; storing leaves the state's document as it was.
  if (ar.IsLoading()) m_document = static_cast<CDocument*>(ar.m_pDocument);
}

KcPersistentStateEx* CreatePersistentState(int type) { return KcPersistentStateEx::CreateByKind(type); }

KcPersistentStateEx* KcPersistentStateEx::CreateByKind(int kind) {
  switch (kind) {
    case QueryFrame:
      return new KcDataFrameStateEx;
    case SceneFrame:
      return new KcGraphicsFrameStateEx;
    case WorldFrame:
      return new KcWorldFrameStateEx;
    case WorldTree:
      return new KcWorldTreeStateEx;
    default:
      return nullptr;
  }
}

void KcPersistentStateEx::Write(CArchive& ar, KcPersistentStateEx* state) {
  // The cast fixes the kind at two bytes, which is what Read takes back. A null state is just the
  // -1, with no record after it.
  ar << static_cast<short>(state != nullptr ? state->GetKind() : -1);
  if (state != nullptr) state->Serialize(ar);
}

KcPersistentStateEx* KcPersistentStateEx::Read(CArchive& ar) {
  short kind = 0;
  ar >> kind;
  if (kind == -1) return nullptr;
  KcPersistentStateEx* state = CreatePersistentState(kind);
  // An unknown kind can't be skipped, because the entry carries no length that would tell where
  // the next one starts.
  if (state == nullptr) AfxThrowUserException();
  try {
    state->Serialize(ar);
  } catch (...) {
    // The destructor is protected, so a half-read state is given up through Release, which drops
    // its single reference and deletes it.
    state->Release();
    throw;
  }
  return state;
}

void KcChildFrameStateEx::Serialize(CArchive& ar) {
  KcPersistentStateEx::Serialize(ar);
  if (ar.IsStoring()) {
    // This version covers the child-frame part alone; the derived class writes another for its own
    // fields. In a list entry the second one follows 49 bytes: kind 2, version 2, placement 44,
    // active flag 1.
    ar << kRecordVersion;
    m_placement.Serialize(ar);
    ar << static_cast<BYTE>(m_wasActive ? 1 : 0);
    return;
  }
  ReadRecordVersion(ar, kRecordVersion);
  m_placement.Serialize(ar);
  BYTE active = 0;
  ar >> active;
  m_wasActive = active != 0;
}

void KcDataFrameStateEx::Serialize(CArchive& ar) {
  KcChildFrameStateEx::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_queryName << m_viewMode;
    return;
  }
  ReadRecordVersion(ar, kRecordVersion);
  ar >> m_queryName >> m_viewMode;
}

void KcGraphicsFrameStateEx::Serialize(CArchive& ar) {
  KcChildFrameStateEx::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_drawingPath << m_levelIndex << m_mode;
    return;
  }
  ReadRecordVersion(ar, kRecordVersion);
  ar >> m_drawingPath >> m_levelIndex >> m_mode;
}

void KcWorldFrameStateEx::Serialize(CArchive& ar) {
  KcChildFrameStateEx::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_view;
    return;
  }
  ReadRecordVersion(ar, kRecordVersion);
  ar >> m_view;
}

void KcWorldTreeStateEx::Serialize(CArchive& ar) {
  KcPersistentStateEx::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kRecordVersion;
  } else {
    ReadRecordVersion(ar, kRecordVersion);
    // The read position isn't stored; a loaded state starts again at its first item.
    m_readPosition = 0;
  }
  SerializeItemStates(ar, m_itemStates);
}

void KcPersistentStateDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The count includes null entries, since Write emits a -1 for each of them. They are dropped
    // on loading, so a list of three with one null comes back as two.
    ar << kListVersion << static_cast<int32_t>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) KcPersistentStateEx::Write(ar, GetNext(position));
    return;
  }
  WORD version = 0;
  ar >> version;
  if (version != kListVersion && version != kOlderListVersion) AfxThrowArchiveException(CArchiveException::genericException);
  int32_t count = 0;
  ar >> count;
  if (count < 0) AfxThrowUserException();
  // An entry takes at least its two-byte kind.
  CheckCountFits(ar, static_cast<ULONGLONG>(count), 2);
  for (int32_t index = 0; index < count; ++index) {
    KcPersistentStateEx* state = nullptr;
    if (version == kListVersion) {
      state = KcPersistentStateEx::Read(ar);
    } else {
      // Passing the base class makes ReadObject raise an archive exception for an object of an
      // unrelated class. A null object is possible and leaves the entry empty.
      CObject* object = ar.ReadObject(RUNTIME_CLASS(KcPersistentState));
      if (object != nullptr) {
        state = static_cast<KcPersistentState*>(object)->CreateStateEx();
        delete object;
      }
    }
    if (state == nullptr) continue;
    AddTail(state);
    // Gives back the creation reference, leaving the state to the reference held by the list.
    state->Release();
  }
}

// ------------------------------------------------------------ older family

void KcChildFrameState::Serialize(CArchive& ar) {
  // The older family can only be read. The derived frame states call this first, so the refusal
  // covers them before they touch the archive.
  if (ar.IsStoring()) AfxThrowNotSupportedException();
  ReadRecordVersion(ar, kOlderVersion);
  m_placement.Serialize(ar);
  // Four bytes here, against the single byte of the current record; CopyInto turns any nonzero
  // value into true.
  ar >> m_wasActive;
}

void KcChildFrameState::CopyInto(KcChildFrameStateEx* state) const {
  state->m_placement = m_placement;
  state->m_wasActive = m_wasActive != 0;
}

void KcDataFrameState::Serialize(CArchive& ar) {
  KcChildFrameState::Serialize(ar);
  ReadRecordVersion(ar, kOlderVersion);
  ar >> m_queryName >> m_viewMode;
}

KcPersistentStateEx* KcDataFrameState::CreateStateEx() const {
  auto* state = new KcDataFrameStateEx;
  CopyInto(state);
  state->m_queryName = m_queryName;
  state->m_viewMode = m_viewMode;
  return state;
}

void KcGraphicsFrameState::Serialize(CArchive& ar) {
  KcChildFrameState::Serialize(ar);
  ReadRecordVersion(ar, kOlderVersion);
  ar >> m_drawingPath >> m_levelIndex >> m_mode;
}

KcPersistentStateEx* KcGraphicsFrameState::CreateStateEx() const {
  auto* state = new KcGraphicsFrameStateEx;
  CopyInto(state);
  state->m_drawingPath = m_drawingPath;
  state->m_levelIndex = m_levelIndex;
  state->m_mode = m_mode;
  return state;
}

void KcWorldFrameState::Serialize(CArchive& ar) {
  KcChildFrameState::Serialize(ar);
  ReadRecordVersion(ar, kOlderVersion);
  ar >> m_view;
}

KcPersistentStateEx* KcWorldFrameState::CreateStateEx() const {
  auto* state = new KcWorldFrameStateEx;
  CopyInto(state);
  state->m_view = m_view;
  return state;
}

void KcProjectTreeCtrlState::Serialize(CArchive& ar) {
  if (ar.IsStoring()) AfxThrowNotSupportedException();
  WORD version = 0;
  ar >> version;
  if (version != 0x101 && version != 0x102) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  if (version == 0x102) {
    // Version 0x102 already holds the states in the current layout, a count and four bytes each,
    // so the shared reader serves both.
    SerializeItemStates(ar, m_itemStates);
    return;
  }
  // Version 0x101 kept 16-bit states that no longer mean anything: every
  // item state becomes 0.
  int32_t count = 0;
  ar >> count;
  if (count < 0) AfxThrowUserException();
  CheckCountFits(ar, static_cast<ULONGLONG>(count), 2);
  m_itemStates.SetSize(count);
  for (int32_t index = 0; index < count; ++index) {
    WORD dropped = 0;
    // The old words must still be consumed to leave the archive at the next entry: three items
    // take six bytes and give three zeros. The item count survives, but nothing is recorded as
    // selected, bold or expanded.
    ar >> dropped;
    m_itemStates[index] = 0;
  }
}

KcPersistentStateEx* KcProjectTreeCtrlState::CreateStateEx() const {
  auto* state = new KcWorldTreeStateEx;
  // A real copy is needed, because the list loader deletes this older object right after the
  // conversion.
  state->m_itemStates.Copy(m_itemStates);
  return state;
}
