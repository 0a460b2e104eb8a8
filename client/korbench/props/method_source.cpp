/*
 * Keeps the sources of a scene object's event methods and reads and writes their records. A
 * built-in method holds an action and variable settings, which it compiles into statements; a
 * user-defined one holds its name and two texts. The list writes its version and count, then each
 * entry as a kind word followed by the record that the entry's own Serialize handles. Reading
 * creates the object from the kind first and then lets it load itself. Older versions are accepted
 * on reading and turned into the present form, while storing writes the newest version only.
 */
#include "client/korbench/props/method_source.h"

#include <memory>

#include "axl/stmts/event_method.h"
#include "axl/stmts/property_stmts.h"
#include "client/korbench/actions/action.h"
#include "client/korbench/formula/world_function_visitor.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"

namespace {

constexpr WORD kBuiltInVersion = 0x0102;
constexpr WORD kUserDefinedVersion = 0x0100;
constexpr WORD kSourceListVersion = 0x0101;
constexpr WORD kNameReferenceVersion = 0x0100;
// Written as the word 0xFFFF; the reader casts it back to SHORT to get -1 again.
constexpr SHORT kNoSource = -1;

// Statements an older built-in record holds, deleted with their holder.
struct ScopedStatement {
  ~ScopedStatement() { delete statement; }
  KcAxlStmt* statement = nullptr;
};

// A setting made from a variable-setting statement of an older scene: its
// name and a value over a copy of its tree; null when no value can be made.
KcParamSetting* SettingFromStatement(const KcAxlStmt* statement) {
  // The cast also gives null for a null statement, so callers need not test for one.
  const auto* assignment = dynamic_cast<const KcStmtSetVariable*>(statement);
  if (assignment == nullptr || assignment->GetFunction() == nullptr) return nullptr;
  std::unique_ptr<KcFunction> tree(assignment->GetFunction()->CloneFunction());
  if (tree == nullptr) return nullptr;
  // Read while the tree is still held here, as the setting needs the type beside the value.
  const int type = tree->GetPropertyType();
  KcPropertyValue* value = CreatePropertyValueForFunction(tree.get());
  if (value == nullptr) return nullptr;
  // The value has the tree from here on. Released only after the value exists, so a failure above
  // still frees the copy.
  tree.release();
  return new KcParamSetting(assignment->GetName(), type, value);
}

// The names of the viewer's own events in older lists, which no longer go
// to objects.
bool IsRetiredViewerEvent(const KcMethodSource* source) {
  if (!source->IsBuiltIn()) return false;
  const CString name = source->GetName();
  return name == "ViewerMove" || name == "ViewerZoom";
}

}  // namespace

// -------------------------------------------------------------- built-in

KcBuiltInMethod::KcBuiltInMethod(const CString& name) : m_name(name) {}

KcBuiltInMethod::KcBuiltInMethod(const KcBuiltInMethod& other) : KcMethodSource(other), m_name(other.m_name) {
  if (!m_settings.Append(&other.m_settings)) {
    // A constructor that throws never reaches its own destructor, so the settings copied so far
    // are deleted here, and again below if the action cannot be cloned.
    m_settings.DeleteAll();
    AfxThrowMemoryException();
  }
  if (other.m_action != nullptr) {
    m_action = other.m_action->Clone();
    if (m_action == nullptr) {
      m_settings.DeleteAll();
      AfxThrowMemoryException();
    }
  }
}

KcBuiltInMethod::~KcBuiltInMethod() {
  m_settings.DeleteAll();
  delete m_action;
}

KcMethodSource* KcBuiltInMethod::Clone() const { return new KcBuiltInMethod(*this); }

bool KcBuiltInMethod::SetAction(KcAction* action) {
  // The method owns its action. The comparison keeps setting the same action again from deleting
  // it, and null simply removes the present one.
  if (action != m_action) delete m_action;
  m_action = action;
  return true;
}

bool KcBuiltInMethod::IsEmpty() const { return m_settings.IsEmpty() && m_action == nullptr; }

// Compiles the action first and the settings after it, so their statements run in that order in
// the list. An empty method still gives an event method, with no statements; null means that the
// settings could not be compiled.
KcEventMethod* KcBuiltInMethod::CreateEventMethod(int levelOfDetail) const {
  auto statements = std::make_unique<KcAxlStmtDLP>();
  try {
    if (m_action != nullptr) {
      if (KcAxlStmt* statement = m_action->Compile()) statements->AddTail(statement);
    }
    if (m_settings.CreateSetVariableStmts(statements.get(), true) < 0) {
      // Deleting the list object is left to the unique_ptr, but its statements are deleted
      // explicitly, here and when an exception passes through.
      statements->DeleteAll();
      return nullptr;
    }
  } catch (...) {
    statements->DeleteAll();
    throw;
  }
  return new KcEventMethod(m_name, statements.release(), levelOfDetail);
}

// Visits the method itself, then its settings, then its action, and stops at the first false.
bool KcBuiltInMethod::TraverseFunctions(KcWorldFunctionVisitor* visitor) {
  if (!visitor->VisitMethodSource(this) || !m_settings.Traverse(visitor)) return false;
  return m_action == nullptr || m_action->Traverse(visitor);
}

void KcBuiltInMethod::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kBuiltInVersion);
    ar << m_name;
    m_settings.Serialize(ar);
    WriteAction(ar, m_action);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  // Both older versions store statements where the present one stores settings and an action, so
  // they need their own reader.
  if (version == 0x0100 || version == 0x0101) {
    ReadOlderRecord(ar, version);
    return;
  }
  if (version != kBuiltInVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_name);
  m_settings.Serialize(ar);
  SetAction(ReadAction(ar));
}

// Reads the name, the action's kind, the setting count, that many assignment statements, the
// action's statement and, in version 0x0101 only, the source texts. The action's kind comes long
// before its statement, so it is kept until the end.
void KcBuiltInMethod::ReadOlderRecord(CArchive& ar, WORD version) {
  korvane::ReadArchiveString(ar, m_name);
  DWORD actionKind = 0;
  DWORD settingCount = 0;
  // The count comes from the file, so it is checked against the bytes left before the loop trusts
  // it. 2ULL makes the product 64 bits wide: a count of 0x80000000 asks for 4294967296 bytes
  // instead of wrapping to 0.
  ar >> actionKind >> settingCount;
  // Every statement takes at least its two-byte type.
  korvane::RequireArchiveBytes(ar, 2ULL * settingCount);
  for (DWORD index = 0; index < settingCount; ++index) {
    ScopedStatement assignment;
    ar >> assignment.statement;
    // A statement that gives no setting is passed over. The setting holds a copy of the tree, so
    // the statement can be deleted at the end of each turn.
    if (KcParamSetting* setting = SettingFromStatement(assignment.statement)) m_settings.AddTail(setting);
  }
  ScopedStatement actionStatement;
  ar >> actionStatement.statement;
  CString sourceTexts;
  if (version == 0x0101) korvane::ReadArchiveString(ar, sourceTexts);
  std::unique_ptr<KcAction> action(CreateAction(static_cast<int>(actionKind)));
  // The action is handed over only once it has accepted the statement; otherwise the unique_ptr
  // deletes it and the method loads without it.
  if (action != nullptr && actionStatement.statement != nullptr &&
      action->InitFromStatement(actionStatement.statement, sourceTexts))
    SetAction(action.release());
}

// ----------------------------------------------------------- user-defined

bool KcUserDefinedMethod::TraverseFunctions(KcWorldFunctionVisitor* visitor) {
  return visitor->VisitMethodSource(this);
}

void KcUserDefinedMethod::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kUserDefinedVersion);
    ar << m_name << m_firstText << m_secondText;
    return;
  }
  korvane::ExpectArchiveVersion(ar, kUserDefinedVersion);
  korvane::ReadArchiveString(ar, m_name);
  korvane::ReadArchiveString(ar, m_firstText);
  korvane::ReadArchiveString(ar, m_secondText);
}

// ---------------------------------------------------------------- entries

KcMethodSource* CreateMethodSource(int kind) {
  // The kind may come straight from a file, so an unknown one gives null and the reader decides
  // what to do.
  switch (kind) {
    case KcMethodSource::BuiltIn: return new KcBuiltInMethod(CString());
    case KcMethodSource::UserDefined: return new KcUserDefinedMethod(CString());
    default: return nullptr;
  }
}

void WriteMethodSourceRecord(CArchive& ar, const KcMethodSource* source) {
  if (source == nullptr) {
    korvane::WriteArchiveWord(ar, static_cast<WORD>(kNoSource));
    return;
  }
  korvane::WriteArchiveWord(ar, static_cast<WORD>(source->GetKind()));
  // Storing changes nothing; Serialize serves both directions.
  const_cast<KcMethodSource*>(source)->Serialize(ar);
}

KcMethodSource* ReadMethodSourceRecord(CArchive& ar) {
  // The word 0xFFFF becomes -1 here and means an entry without a source, which is valid and
  // returns null.
  const SHORT kind = static_cast<SHORT>(korvane::ReadArchiveWord(ar));
  if (kind == kNoSource) return nullptr;
  std::unique_ptr<KcMethodSource> source(CreateMethodSource(kind));
  // A record carries no length, so one of unknown kind cannot be skipped and the load has to end.
  if (source == nullptr) AfxThrowUserException();
  // The unique_ptr still owns the source here, so a throw while loading deletes it.
  source->Serialize(ar);
  return source.release();
}

// ------------------------------------------------------------------- list

void KcMethodSourceDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kSourceListVersion);
    ar << static_cast<LONG>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;)
      WriteMethodSourceRecord(ar, GetNext(position));
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != 0x0100 && version != kSourceListVersion) ThrowSceneFormatError();
  LONG count = 0;
  ar >> count;
  // A negative count is read as an empty list.
  korvane::studio::AppendReadEntries(ar, count > 0 ? count : 0, *this, [version](CArchive& in) {
    std::unique_ptr<KcMethodSource> source(ReadMethodSourceRecord(in));
    // The record is read in full before it is dropped, because the archive must stand at the next
    // entry. Only lists of version 0x0100 lose these names; in a newer list a built-in ViewerMove
    // stays.
    if (source != nullptr && version == 0x0100 && IsRetiredViewerEvent(source.get())) source.reset();
    return source.release();
  });
}

// -------------------------------------------------------- name reference

void KcNameReference::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kNameReferenceVersion);
    ar << m_objectName << m_memberName;
    return;
  }
  // The version is checked before either name is read, so a refused record leaves both names as
  // they were.
  if (korvane::ReadArchiveWord(ar) != kNameReferenceVersion) ThrowSceneFormatError();
  korvane::ReadArchiveString(ar, m_objectName);
  korvane::ReadArchiveString(ar, m_memberName);
}
