#include "axl/stmts/event_method.h"

#include <memory>

#include "axl/functions/function.h"
#include "axl/stmts/statement_walks.h"
#include "axl/world/axl_context.h"
#include "axl/world/display_mgr.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/file_format_exception.h"

using axl_walks::CanvasHold;
using axl_walks::KcGetDependenciesVisitor;
using axl_walks::PerformAll;
using axl_walks::TraverseAll;

namespace {

constexpr WORD kEventMethodVersion = 0x0101;

void DeleteList(KcAxlStmtDLP*& statements) {
  if (statements == nullptr) return;
  statements->DeleteAll();
  delete statements;
  statements = nullptr;
}

// Stops at the first expression that reads the name.
class KcCheckDependencyVisitor : public KcFunctionVisitor {
 public:
  explicit KcCheckDependencyVisitor(const CString& name) : m_name(name) {}
  bool VisitLookup(const CString& identifier) override {
    if (identifier.CompareNoCase(m_name) != 0) return true;
    m_found = true;
    return false;
  }
  bool Found() const { return m_found; }

 private:
  CString m_name;
  bool m_found = false;
};

}  // namespace

// ----------------------------------------------------------- event method

KcEventMethod::KcEventMethod() : m_stmts(new KcAxlStmtDLP) {}

KcEventMethod::KcEventMethod(const CString& name, KcAxlStmtDLP* statements, int levelOfDetail)
    : m_name(name),
      m_stmts(statements != nullptr ? statements : new KcAxlStmtDLP),
      m_levelOfDetail(levelOfDetail) {}

KcEventMethod::KcEventMethod(const KcEventMethod& other)
    : KcXMLizer(),
      m_name(other.m_name),
      m_stmts(other.m_stmts != nullptr ? other.m_stmts->Clone() : new KcAxlStmtDLP),
      m_levelOfDetail(other.m_levelOfDetail) {
  if (m_stmts == nullptr) AfxThrowMemoryException();
}

KcEventMethod::~KcEventMethod() { DeleteList(m_stmts); }

KcEventMethod* KcEventMethod::Clone() const {
  try {
    return new KcEventMethod(*this);
  } catch (CMemoryException* e) {
    e->Delete();
    return nullptr;
  }
}

ULONG KcEventMethod::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

CString KcEventMethod::GetEventKey() const {
  CString key = m_name.Mid(m_name.ReverseFind('.') + 1);
  key.MakeUpper();
  return key;
}

void KcEventMethod::Execute(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcDisplayMgr* displayMgr = ctx->GetDisplayMgr();
  try {
    PerformAll(m_stmts, ctx, false);
    if (ctx->CanvasNeedsUpdate() && displayMgr != nullptr)
      displayMgr->RefreshCanvas(ctx->GetCanvas(), true);
  } catch (CMemoryException* e) {
    e->Delete();
    if (displayMgr != nullptr) displayMgr->ReportOutOfMemory();
  }
}

bool KcEventMethod::DependsOnIdentifierValue(const CString& name) const {
  KcCheckDependencyVisitor visitor(name);
  Traverse(&visitor);
  return visitor.Found();
}

bool KcEventMethod::Traverse(KcFunctionVisitor* visitor) const {
  if (visitor == nullptr || !visitor->VisitEventMethod(this)) return false;
  return TraverseAll(m_stmts, visitor);
}

bool KcEventMethod::Write(const CString& indent, CString& text) const {
  CString lines;
  bool first = true;
  for (POSITION position = m_stmts->GetHeadPosition(); position != nullptr;) {
    const KcAxlStmt* statement = m_stmts->GetNext(position);
    if (statement == nullptr) break;
    CString line;
    if (!statement->Write(indent, line)) return false;
    if (!first) lines += "\r\n";
    first = false;
    lines += line;
  }
  text += lines;
  return true;
}

void KcEventMethod::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kEventMethodVersion);
    ar << m_name;
    m_stmts->Serialize(ar);
    ar << static_cast<int32_t>(m_levelOfDetail);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != kAxlStoredVersion && version != kEventMethodVersion)
    KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  korvane::ReadArchiveString(ar, m_name);
  m_stmts->DeleteAll();
  m_stmts->Serialize(ar);
  int32_t level = -1;
  if (version == kEventMethodVersion) ar >> level;
  m_levelOfDetail = level;
}

void KcEventMethod::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_name", m_name);
  archive.Store("statements", static_cast<const KcXMLizer*>(m_stmts));
  archive.Store("m_levelOfDetail", static_cast<LONG>(m_levelOfDetail));
}

CArchive& operator<<(CArchive& ar, const KcEventMethod* method) {
  ar << static_cast<short>(method != nullptr ? 0 : -1);
  if (method != nullptr) const_cast<KcEventMethod*>(method)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcEventMethod*& method) {
  method = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  if (kind != 0) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  std::unique_ptr<KcEventMethod, void (*)(KcEventMethod*)> read(new KcEventMethod,
                                                                [](KcEventMethod* m) { m->Release(); });
  read->Serialize(ar);
  method = read.release();
  return ar;
}

// ------------------------------------------------------------------ lists

KcEventMethodDLP* KcEventMethodDLP::Clone() const {
  auto copy = std::make_unique<KcEventMethodDLP>();
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcEventMethod* method = GetNext(position);
    if (method == nullptr) continue;
    KcEventMethod* clone = method->Clone();
    if (clone == nullptr) AfxThrowMemoryException();
    copy->AddTail(clone);
    clone->Release();
  }
  return copy.release();
}

void KcEventMethodDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << static_cast<int32_t>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) ar << GetNext(position);
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kAxlStoredVersion)
    KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  int32_t count = 0;
  ar >> count;
  if (count <= 0) return;
  // Every reference takes at least its two bytes.
  korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(count) * 2);
  for (int32_t i = 0; i < count; ++i) {
    KcEventMethod* method = nullptr;
    ar >> method;
    if (method == nullptr) continue;
    AddTail(method);
    method->Release();
  }
}

void KcEventMethodDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcEventMethod* method = GetNext(position);
    if (method != nullptr) archive.Store("method", *method);
  }
}

bool KcEventMethodDLP::Traverse(KcFunctionVisitor* visitor) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcEventMethod* method = GetNext(position);
    if (method != nullptr && !method->Traverse(visitor)) return false;
  }
  return true;
}

void KcEventMethodHDP::SetMethods(const KcEventMethodDLP* methods, int levelOfDetail) {
  RemoveAll();
  if (methods == nullptr) return;
  for (POSITION position = methods->GetHeadPosition(); position != nullptr;) {
    KcEventMethod* method = methods->GetNext(position);
    if (method == nullptr) continue;
    const int level = method->GetLevelOfDetail();
    if (level == -1 || level == levelOfDetail) SetAt(method->GetEventKey(), method);
  }
}

// --------------------------------------------------- locator initialisation

KcInitLocatorMethod::KcInitLocatorMethod()
    : m_stmts(new KcAxlStmtDLP), m_dependencies(new KcStringDLP) {}

KcInitLocatorMethod::KcInitLocatorMethod(KcAxlStmtDLP* statements)
    : m_stmts(statements != nullptr ? statements : new KcAxlStmtDLP), m_dependencies(new KcStringDLP) {}

KcInitLocatorMethod::KcInitLocatorMethod(const KcInitLocatorMethod& other)
    : KcXMLizer(),
      m_stmts(other.m_stmts != nullptr ? other.m_stmts->Clone() : new KcAxlStmtDLP),
      m_dependencies(new KcStringDLP) {
  if (m_stmts == nullptr) {
    delete m_dependencies;
    AfxThrowMemoryException();
  }
}

KcInitLocatorMethod::~KcInitLocatorMethod() {
  DeleteList(m_stmts);
  korvane::DeleteStrings(*m_dependencies);
  delete m_dependencies;
}

KcInitLocatorMethod* KcInitLocatorMethod::Clone() const {
  try {
    return new KcInitLocatorMethod(*this);
  } catch (CMemoryException* e) {
    e->Delete();
    return nullptr;
  }
}

ULONG KcInitLocatorMethod::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

bool KcInitLocatorMethod::Init(KcAxlContext* ctx) {
  if (!m_initialized) {
    m_initialized = true;
    m_displayMgr = ctx != nullptr ? ctx->GetDisplayMgr() : nullptr;
  }
  return true;
}

void KcInitLocatorMethod::Execute(KcAxlContext* ctx) {
  CanvasHold hold(ctx);
  if (Init(ctx)) PerformAll(m_stmts, ctx, false);
}

void KcInitLocatorMethod::Update(KcAxlContext* ctx) {
  CanvasHold hold(ctx);
  PerformAll(m_stmts, ctx, true);
}

bool KcInitLocatorMethod::UpdateDependencies() {
  korvane::DeleteStrings(*m_dependencies);
  KcGetDependenciesVisitor visitor(m_dependencies);
  Traverse(&visitor);
  m_dependenciesKnown = true;
  return true;
}

bool KcInitLocatorMethod::DependsOnIdentifierValue(const CString& name) {
  if (!m_dependenciesKnown) UpdateDependencies();
  return KcGetDependenciesVisitor(m_dependencies).Holds(name);
}

bool KcInitLocatorMethod::DependsOnCameraLocation() {
  return DependsOnIdentifierValue("ViewerX") || DependsOnIdentifierValue("ViewerY") ||
         DependsOnIdentifierValue("ViewerZoom");
}

bool KcInitLocatorMethod::Traverse(KcFunctionVisitor* visitor) const {
  if (visitor == nullptr || !visitor->VisitInitLocatorMethod(this)) return false;
  return TraverseAll(m_stmts, visitor);
}

bool KcInitLocatorMethod::ElevationHasContent(KcAxlContext*) const {
  return axl_walks::HoldsCreation(m_stmts);
}

void KcInitLocatorMethod::DeleteContents() { m_stmts->DeleteAll(); }

bool KcInitLocatorMethod::Copy(const KcInitLocatorMethod* other) {
  if (other == nullptr) return false;
  if (other == this) return true;
  KcAxlStmtDLP* statements = other->m_stmts != nullptr ? other->m_stmts->Clone() : new KcAxlStmtDLP;
  if (statements == nullptr) return false;
  DeleteList(m_stmts);
  m_stmts = statements;
  korvane::DeleteStrings(*m_dependencies);
  m_dependenciesKnown = false;
  return true;
}

void KcInitLocatorMethod::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    m_stmts->Serialize(ar);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  m_stmts->DeleteAll();
  m_stmts->Serialize(ar);
}

void KcInitLocatorMethod::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_stmts", static_cast<const KcXMLizer*>(m_stmts));
}

CArchive& operator<<(CArchive& ar, const KcInitLocatorMethod* method) {
  ar << static_cast<short>(method != nullptr ? 0 : -1);
  if (method != nullptr) const_cast<KcInitLocatorMethod*>(method)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcInitLocatorMethod*& method) {
  method = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  if (kind != 0) AfxThrowUserException();
  std::unique_ptr<KcInitLocatorMethod, void (*)(KcInitLocatorMethod*)> read(
      new KcInitLocatorMethod, [](KcInitLocatorMethod* m) { m->Release(); });
  read->Serialize(ar);
  method = read.release();
  return ar;
}
