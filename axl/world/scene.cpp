/*
 * Holds the definition of a scene (methods, parameters, viewpoints) and the lighter directory
 * entry for one, with the lists that look either up by name or token. A scene is the template from
 * which CreateSceneObj makes running objects. Both lists share one archive layout through
 * SerializeList, whose records are written and read by the elements themselves, so the two halves
 * of each Serialize must keep the same field order. What is derived from a name is not stored but
 * worked out again after loading.
 */
#include "axl/world/scene.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "axl/functions/add_in_core.h"
#include "axl/functions/owned_list.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "axl/world/scene_obj.h"
#include "datapak/archive_bounds.h"
#include "gpk/canvas/platform_utils.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"

namespace {

// Storing writes this version; the two bounds below limit what loading accepts.
constexpr WORD kSceneVersion = 0x0102;       // 258
constexpr WORD kOldestSceneVersion = 0x0100;  // 256: no init method, no ad hoc flag
constexpr WORD kNewestSceneVersion = 0x0103;  // 259 reads as 258
constexpr WORD kListVersion = 0x0100;

// Lets a unique_ptr hold one counted reference: it releases instead of deleting, so an element
// that a list also holds lives on.
template <class T>
struct ReleaseRef {
  void operator()(T* object) const { object->Release(); }
};

// The record of a list of scenes or scene infos: version 256, a 32-bit
// count, the records. Reading appends a new element per record; each
// record takes at least `smallest` bytes.
template <class Element, class List, class Make>
void SerializeList(CArchive& ar, List& list, ULONGLONG smallest, Make make) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kListVersion);
    ar << static_cast<int32_t>(list.GetCount());
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) list.GetNext(position)->Serialize(ar);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kListVersion);
  int32_t count = 0;
  ar >> count;
  // The count comes from the archive, so the bytes it implies are asked for before any element is
  // made: 1000 records of at least 10 bytes need 10000. The cast comes before the multiplication
  // so that the product is formed in 64 bits. A zero or negative count reads nothing.
  if (count > 0) korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(count) * smallest);
  for (int32_t i = 0; i < count; ++i) {
    // An element joins the list after it has been read whole. If Serialize throws, the guard
    // releases the half-read one and the list keeps those before it.
    std::unique_ptr<Element, ReleaseRef<Element>> element(make());
    element->Serialize(ar);
    list.AddTail(element.get());
  }
}

void ReleaseMethod(KcCGMethod*& method) {
  if (method != nullptr) method->Release();
  method = nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(KcUnsupportedSchemaException, CUserException)

// ---------------------------------------------------------------- scene

KcScene::KcScene()
    : m_eventMethods(new KcEventMethodDLP), m_parameters(new KcVariableDLP), m_viewpoints(new KcViewpointDLP) {}

// Ownership differs by argument: the methods are shared and get a reference here, while the three
// lists are taken over and deleted by the destructor, so the caller must not delete them. A null
// list becomes an empty one, which lets the other methods use the lists without a test.
KcScene::KcScene(const CString& name, bool allowAdHocJumps, KcCGMethod* initMethod, KcCGMethod* createMethod,
                 KcEventMethodDLP* eventMethods, KcVariableDLP* parameters, KcViewpointDLP* viewpoints)
    : m_name(name),
      m_tokenName(CreateTokenName(name)),
      m_initMethod(initMethod),
      m_createMethod(createMethod),
      m_eventMethods(eventMethods != nullptr ? eventMethods : new KcEventMethodDLP),
      m_parameters(parameters != nullptr ? parameters : new KcVariableDLP),
      m_viewpoints(viewpoints != nullptr ? viewpoints : new KcViewpointDLP),
      m_allowAdHocJumps(allowAdHocJumps) {
  if (m_initMethod != nullptr) m_initMethod->AddRef();
  if (m_createMethod != nullptr) m_createMethod->AddRef();
}

KcScene::~KcScene() {
  ReleaseMethod(m_initMethod);
  ReleaseMethod(m_createMethod);
  delete m_eventMethods;
  delete m_parameters;
  delete m_viewpoints;
}

ULONG KcScene::Release() {
  // The count is kept in a local because the member is gone after the delete. OnFinalRelease runs
  // while the object is still whole.
  const ULONG count = --m_refCount;
  if (count == 0) {
    OnFinalRelease();
    delete this;
  }
  return count;
}

CString KcScene::CreateTokenName(const CString& name) { return RemoveWhiteSpace(name); }

void KcScene::SetName(const CString& name) {
  CSingleLock lock(&m_lock, TRUE);
  m_name = name;
  m_tokenName = CreateTokenName(name);
}

// Returns a string by value, made under the lock, so the caller does not read m_name while SetName
// replaces it.
CString KcScene::GetName() const {
  CSingleLock lock(&m_lock, TRUE);
  return m_name;
}

CString KcScene::GetTokenName() const {
  CSingleLock lock(&m_lock, TRUE);
  return m_tokenName;
}

KcSceneObj* KcScene::CreateSceneObj(KcGraphicCanvas* canvas) {
  CSingleLock lock(&m_lock, TRUE);
  // A scene without a create method cannot be run and gives null. The running object goes by the
  // token, not the name.
  if (m_createMethod == nullptr) return nullptr;
  return new KcSceneObj(m_tokenName, canvas, m_initMethod, m_createMethod, m_eventMethods, m_parameters,
                        m_dataRefreshInterval);
}

// Visits the init method, the create method, then the event methods; the first false ends the walk
// and is passed on.
bool KcScene::Traverse(KcFunctionVisitor* visitor) const {
  if (m_initMethod != nullptr && !m_initMethod->Traverse(visitor)) return false;
  if (m_createMethod != nullptr && !m_createMethod->Traverse(visitor)) return false;
  return m_eventMethods->Traverse(visitor);
}

bool KcScene::GetRequiredLibraries(KcStringDLP& libraries) const { return GetRequiredLibrariesEx(libraries, nullptr); }

bool KcScene::GetRequiredLibrariesEx(KcStringDLP& libraries, CMapStringToString* versions) const {
  // The visitor adds straight to the caller's list, so names already in it stay and are not added
  // a second time.
  KcScanForLibrariesVisitor visitor(libraries, versions);
  Traverse(&visitor);
  return true;
}

void KcScene::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kSceneVersion);
    ar << m_name << m_initMethod << m_createMethod;
    m_eventMethods->Serialize(ar);
    m_parameters->Serialize(ar);
    m_viewpoints->Serialize(ar);
    ar << static_cast<BYTE>(m_allowAdHocJumps ? 1 : 0) << static_cast<int32_t>(m_dataRefreshInterval);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  // The version is checked before any member changes, so a refused record leaves the scene as it
  // was. The exception is thrown as a pointer, as MFC does, and whoever catches it deletes it.
  if (version < kOldestSceneVersion || version > kNewestSceneVersion) throw new KcUnsupportedSchemaException;
  korvane::ReadArchiveString(ar, m_name);
  // Reading overwrites the pointers, so the references they hold are dropped first. A version 256
  // record has no init method, and the null left here then stands; otherwise a reloaded scene
  // would keep its former one.
  ReleaseMethod(m_initMethod);
  ReleaseMethod(m_createMethod);
  if (version >= 0x0101) ar >> m_initMethod;
  ar >> m_createMethod;
  m_eventMethods->Serialize(ar);
  m_parameters->Serialize(ar);
  m_viewpoints->Serialize(ar);
  // Set before the version test because older records lack the flag: a 257 record brings an init
  // method but no flag, and so allows the jumps.
  m_allowAdHocJumps = true;
  if (version >= 0x0102) {
    BYTE allow = 1;
    ar >> allow;
    m_allowAdHocJumps = allow != 0;
  }
  // Reset first, so a record that ends early leaves 0 and not the interval from before loading.
  m_dataRefreshInterval = 0;
  try {
    int32_t interval = 0;
    ar >> interval;
    m_dataRefreshInterval = interval;
  } catch (CArchiveException* e) {
    // A record that ends before its interval has none.
    const bool ended = e->m_cause == CArchiveException::endOfFile;
    // The bare throw passes on the same exception object, so it must not be deleted on this path.
    if (!ended) throw;
    e->Delete();
  }
  CSingleLock lock(&m_lock, TRUE);
  // The record holds no token, so it is made again from the name just read.
  m_tokenName = CreateTokenName(m_name);
}

void KcScene::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_name", m_name);
  KcPropertyInfoDLP properties;
  KcSceneObj::GetPropertySet(&properties);
  archive.Store("properties", properties);
  archive.Store("m_initMethod", m_initMethod);
  archive.Store("m_createMethod", m_createMethod);
  archive.Store("m_eventMethodList", m_eventMethods);
  archive.Store("m_variableList", m_parameters);
  archive.Store("m_viewpointList", m_viewpoints);
  archive.Store("m_allowAdHocJumps", m_allowAdHocJumps);
  archive.Store("m_dataRefreshInterval", static_cast<LONG>(m_dataRefreshInterval));
}

// ----------------------------------------------------------- scene info

namespace {

bool SceneNameIsAscii(const CString& text) {
  const char* bytes = text.GetString();
  for (int i = 0, length = text.GetLength(); i < length; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
  return true;
}

// Changes A to Z alone, whatever the locale: 'Q' is 81, and 81 - 65 + 97 = 113 is 'q'.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the ASCII name equals the entry's name without its white space,
// case ignored, compared in place; empty when the entry's name holds a byte
// outside ASCII before the answer is known.
std::optional<bool> TokenEqualsAscii(const CString& own, const CString& name) {
  const char* text = own.GetString();
  const char* other = name.GetString();
  const int length = own.GetLength();
  const int otherLength = name.GetLength();
  int at = 0;
  // Blanks are skipped in the entry's name alone. "Main Hall" against "mainhall" matches eight
  // letters and ends with at equal to otherLength; against "mainha" the next letter finds the name
  // used up and fails. A name asked for as "main hall" fails too, since its blank meets the 'H'.
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    if (IsBlank(c)) continue;
    if (at == otherLength || LowerAscii(c) != LowerAscii(other[at])) return false;
    ++at;
  }
  return at == otherLength;
}

// Whether the entry's name, or its token (its name without white space),
// equals the name without regard to case. A directory look-up passes every
// entry, so ASCII texts are compared in place, byte by byte in lower case:
// an entry whose name is ASCII without white space (its own token, as the
// entry notes when its name is set) against an ASCII name only when their
// lengths agree, and a token without being made.
bool SceneInfoMatches(const KcSceneInfo& info, const CString& name, bool nameAscii, bool byToken) {
  const CString& own = info.GetName();
  if (nameAscii && info.IsPlainAsciiName()) {
    const int length = own.GetLength();
    if (length != name.GetLength()) return false;
    const char* text = own.GetString();
    const char* other = name.GetString();
    for (int i = 0; i < length; ++i)
      if (LowerAscii(text[i]) != LowerAscii(other[i])) return false;
    return true;
  }
  // By token, an entry with a blank in its name answers to the token alone: "Main Hall" is found
  // as "MainHall", not as "Main Hall". An empty answer from the comparison in place falls through
  // to making the token.
  if (byToken && std::any_of(own.GetString(), own.GetString() + own.GetLength(), IsBlank)) {
    if (nameAscii)
      if (const std::optional<bool> equal = TokenEqualsAscii(own, name)) return *equal;
    return info.GetTokenName().CompareNoCase(name) == 0;
  }
  return own.CompareNoCase(name) == 0;
}

}  // namespace

KcSceneInfo::KcSceneInfo(const CString& name, bool hidden, const KcViewpointDLP* viewpoints)
    : m_name(name), m_hidden(hidden) {
  NoteName();
  UpdateViewpointList(viewpoints);
}

// Must run after every change of m_name: a stale flag would send SceneInfoMatches down the wrong
// comparison.
void KcSceneInfo::NoteName() {
  const char* text = m_name.GetString();
  m_plainAsciiName = SceneNameIsAscii(m_name) && std::none_of(text, text + m_name.GetLength(), IsBlank);
}

// A name without white space is its own token; any other is copied once.
CString KcSceneInfo::CreateTokenName(const CString& name) {
  const char* text = name.GetString();
  const int length = name.GetLength();
  int kept = 0;
  for (int i = 0; i < length; ++i)
    if (!IsBlank(text[i])) ++kept;
  // For "Main Hall" kept is 8 of 9, so a copy is made; for "Lobby" it is 5 of 5 and the name
  // itself is returned.
  if (kept == length) return name;
  std::string token;
  token.reserve(static_cast<size_t>(kept));
  for (int i = 0; i < length; ++i)
    if (!IsBlank(text[i])) token += text[i];
  return CString(token.data(), static_cast<int>(token.size()));
}

void KcSceneInfo::UpdateViewpointList(const KcViewpointDLP* viewpoints) {
  // Given its own list, the entry would empty it in the next line and have nothing left to copy. A
  // null list just clears the viewpoints.
  if (viewpoints == &m_viewpoints) return;
  m_viewpoints.RemoveAll();
  if (viewpoints == nullptr) return;
  for (POSITION position = viewpoints->GetHeadPosition(); position != nullptr;)
    m_viewpoints.AddTail(viewpoints->GetNext(position));
}

void KcSceneInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kListVersion);
    ar << m_name << static_cast<BYTE>(m_hidden ? 1 : 0);
    m_viewpoints.Serialize(ar);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kListVersion);
  korvane::ReadArchiveString(ar, m_name);
  NoteName();
  BYTE hidden = 0;
  ar >> hidden;
  m_hidden = hidden != 0;
  m_viewpoints.Serialize(ar);
}

void KcSceneInfo::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_name", m_name);
  archive.Store("m_hidden", m_hidden);
  archive.Store("viewpoints", m_viewpoints);
}

// ---------------------------------------------------------------- lists

KcScene* KcSceneDLP::GetScene(const CString& name, bool byToken) const {
  const int index = GetSceneIndex(name, byToken);
  if (index < 0) return nullptr;
  return GetAt(FindIndex(index));
}

// Null entries are passed over but still counted, so the index stays a true list position that
// GetScene can give to FindIndex. No match gives -2, so callers should test for a negative result
// and not for -1.
int KcSceneDLP::GetSceneIndex(const CString& name, bool byToken) const {
  int index = 0;
  for (POSITION position = GetHeadPosition(); position != nullptr; ++index) {
    const KcScene* scene = GetNext(position);
    if (scene == nullptr) continue;
    const CString own = byToken ? scene->GetTokenName() : scene->GetName();
    if (own.CompareNoCase(name) == 0) return index;
  }
  return -2;
}

void KcSceneDLP::Serialize(CArchive& ar) {
  // A scene record takes at least its version, a name and a create method.
  SerializeList<KcScene>(ar, *this, 5, [] { return new KcScene; });
}

KcSceneInfo* KcSceneInfoDLP::GetScene(const CString& name, bool byToken) const {
  // Worked out once for the whole search, not per entry. If several entries match, the first in
  // list order is returned.
  const bool nameAscii = SceneNameIsAscii(name);
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcSceneInfo* info = GetNext(position);
    if (info != nullptr && SceneInfoMatches(*info, name, nameAscii, byToken)) return info;
  }
  return nullptr;
}

void KcSceneInfoDLP::GetVisibleScenes(KcSceneInfoDLP& visible) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcSceneInfo* info = GetNext(position);
    // Adds the entries themselves, not copies, after whatever the caller's list already holds.
    if (info != nullptr && !info->IsHidden()) visible.AddTail(info);
  }
}

void KcSceneInfoDLP::Serialize(CArchive& ar) {
  // A scene-info record takes at least its version, a name, the flag and an
  // empty viewpoint list.
  SerializeList<KcSceneInfo>(ar, *this, 10, [] { return new KcSceneInfo; });
}

void KcSceneInfoDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcSceneInfo* info = GetNext(position);
    if (info != nullptr) archive.Store("sceneInfo", *info);
  }
}

// -------------------------------------------------------------- visitor

bool KcScanForLibrariesVisitor::VisitAddInFunction(const KcFunction*, const KcAddInCore* core) {
  // A function without a core names no library; true lets the walk go on.
  if (core == nullptr) return true;
  const CString& name = core->GetLibName();
  if (!m_libraries.Contains(name, false)) m_libraries.AddTail(new CString(name));
  // Set at every visit, so a library met through several functions is listed once, with the
  // version of the last one visited.
  if (m_versions != nullptr) m_versions->SetAt(name, core->GetLibVersion());
  return true;
}
