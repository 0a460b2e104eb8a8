#include "axl/stmts/navigation_stmts.h"

#include <memory>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/stmts/action_helpers.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/display_mgr.h"
#include "axl/world/scene_obj.h"
#include "gpk/canvas/display_list.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/props/field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/variable.h"
#include "resources/sharedres/axl_actions.h"

using korvane::axl::CloneStatement;
using korvane::axl::CloneTree;
using korvane::axl::EvaluateFlag;
using korvane::axl::EvaluateText;
using korvane::axl::StoreExpression;
using korvane::axl::TraverseTrees;
using korvane::axl::WriteCall;

namespace {

constexpr WORD kVersion256 = 0x0100;
constexpr WORD kVersion257 = 0x0101;
constexpr WORD kVersion258 = 0x0102;

// Reads a version word that must be one of those given.
WORD ReadVersion(CArchive& ar, std::initializer_list<WORD> accepted) {
  const WORD version = korvane::ReadArchiveWord(ar);
  for (WORD known : accepted)
    if (version == known) return version;
  AfxThrowUserException();
}

// A constant text function read from an old record's plain text.
KcSftn* ReadTextAsConstant(CArchive& ar) {
  CString text;
  korvane::ReadArchiveString(ar, text);
  return new KcSftnConstant(text);
}

template <class Family>
void Replace(Family*& field, Family* value) {
  delete field;
  field = value;
}

// The wormhole child of that name under the glyph table, or null.
KcWormholeObj* WormholeChild(const KcBoundedObj* bounded, const CString& name) {
  if (bounded == nullptr) return nullptr;
  return dynamic_cast<KcWormholeObj*>(bounded->GetChildObj(name));
}

KcWormholeObj* FindWormhole(KcAxlContext* ctx, const CString& name) {
  // The rows being placed, innermost first: a row's own wormhole wins.
  if (KcRowContextDLP* rows = ctx->GetRowContextStack(); rows != nullptr) {
    for (POSITION position = rows->GetTailPosition(); position != nullptr;) {
      KcRowContext* row = rows->GetPrev(position);
      if (row == nullptr) continue;
      if (KcWormholeObj* found = WormholeChild(row->GetBoundedObj(ctx->GetElevation()), name)) return found;
    }
  }
  // Then the first scene among the objects the canvas shows.
  KcGraphicCanvas* canvas = ctx->GetCanvas();
  if (canvas == nullptr || canvas->GetDisplayList() == nullptr) return nullptr;
  const KcGraphicObjDLP& objects = canvas->GetDisplayList()->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    auto* scene = dynamic_cast<KcSceneObj*>(objects.GetNext(position));
    if (scene != nullptr) return dynamic_cast<KcWormholeObj*>(scene->GetChildObj(name));
  }
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------------ Jump

KcStmtJump::KcStmtJump(KcSftn* sceneName, KcSftn* viewpointName, KcEventMethod* preJumpMethod)
    : m_sceneName(sceneName), m_viewpointName(viewpointName), m_preJumpMethod(preJumpMethod) {}

KcStmtJump::KcStmtJump(const KcStmtJump& other) : KcAxlStmt(other) {
  std::unique_ptr<KcSftn> scene(CloneTree(other.m_sceneName));
  m_viewpointName = CloneTree(other.m_viewpointName);
  m_sceneName = scene.release();
  m_preJumpMethod = other.m_preJumpMethod;
  if (m_preJumpMethod != nullptr) m_preJumpMethod->AddRef();
}

KcStmtJump::~KcStmtJump() {
  delete m_sceneName;
  delete m_viewpointName;
  if (m_preJumpMethod != nullptr) m_preJumpMethod->Release();
}

void KcStmtJump::StoreXML(KcXMLArchive& archive) const {
  StoreExpression(archive, "sceneToJump", m_sceneName);
  StoreExpression(archive, "viewpointName", m_viewpointName);
  archive.Store("m_preJumpMethod", static_cast<const KcXMLizer*>(m_preJumpMethod));
}

KcAxlStmt* KcStmtJump::Clone() const { return CloneStatement(*this); }

void KcStmtJump::Perform(KcAxlContext* ctx) {
  KcDisplayMgr* host = ctx != nullptr ? ctx->GetDisplayMgr() : nullptr;
  if (host == nullptr) return;
  CString scene;
  CString viewpoint;
  if (!EvaluateText(ctx, m_sceneName, &scene) || !EvaluateText(ctx, m_viewpointName, &viewpoint)) return;
  KcVariableDLP variables;
  try {
    if (m_preJumpMethod != nullptr && m_preJumpMethod->GetAxlStmts() != nullptr) {
      const KcAxlStmtDLP& statements = *m_preJumpMethod->GetAxlStmts();
      for (POSITION position = statements.GetHeadPosition(); position != nullptr;) {
        const KcAxlStmt* statement = statements.GetNext(position);
        if (statement == nullptr || statement->GetType() != SetVariable) return;
        const auto* assignment = static_cast<const KcStmtSetVariable*>(statement);
        KcFieldVariant value;
        if (assignment->GetFunction() == nullptr ||
            !assignment->GetFunction()->Evaluate(ctx, &value, kAnyFieldType))
          return;
        std::unique_ptr<KcField> field(value.CreateField());
        if (field == nullptr) AfxThrowMemoryException();
        auto* variable = new KcVariable(assignment->GetName(), false, value.GetType());
        variable->SetValue(field.release());
        variables.AddTail(variable);
        variable->Release();
      }
    }
  } catch (CMemoryException* e) {
    e->Delete();
    host->ReportOutOfMemory();
    return;
  }
  host->Jump(scene, viewpoint, &variables, nullptr);
}

bool KcStmtJump::Traverse(KcFunctionVisitor* visitor) const {
  if (!TraverseTrees(visitor, {m_sceneName, m_viewpointName})) return false;
  return m_preJumpMethod == nullptr || m_preJumpMethod->Traverse(visitor);
}

void KcStmtJump::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kVersion257);
    ar << static_cast<const KcFunction*>(m_sceneName) << static_cast<const KcFunction*>(m_viewpointName)
       << m_preJumpMethod;
    return;
  }
  const WORD version = ReadVersion(ar, {kVersion256, kVersion257});
  ReadFamilyMember(ar, m_sceneName);
  ReadFamilyMember(ar, m_viewpointName);
  if (version == kVersion257) {
    KcEventMethod* method = nullptr;
    ar >> method;
    if (m_preJumpMethod != nullptr) m_preJumpMethod->Release();
    m_preJumpMethod = method;
  }
}

bool KcStmtJump::Write(const CString& indent, CString& text) const {
  CString line;
  if (!WriteCall(indent, "Jump", {m_sceneName, m_viewpointName}, line)) return false;
  CString method;
  if (m_preJumpMethod != nullptr && m_preJumpMethod->Write(indent + "\t", method) && !method.IsEmpty())
    line += "\r\n" + method;
  text = line;
  return true;
}

// ------------------------------------------------------------- LaunchApp

KcStmtLaunchApp::KcStmtLaunchApp(KcSftn* commandLine, KcBftn* waitForCompletion)
    : m_commandLine(commandLine), m_waitForCompletion(waitForCompletion) {}

KcStmtLaunchApp::KcStmtLaunchApp(const KcStmtLaunchApp& other) : KcAxlStmt(other) {
  std::unique_ptr<KcSftn> command(CloneTree(other.m_commandLine));
  m_waitForCompletion = CloneTree(other.m_waitForCompletion);
  m_commandLine = command.release();
}

KcStmtLaunchApp::~KcStmtLaunchApp() {
  delete m_commandLine;
  delete m_waitForCompletion;
}

void KcStmtLaunchApp::StoreXML(KcXMLArchive& archive) const {
  StoreExpression(archive, "commandLine", m_commandLine);
  StoreExpression(archive, "waitForCompletion", m_waitForCompletion);
}

KcAxlStmt* KcStmtLaunchApp::Clone() const { return CloneStatement(*this); }

void KcStmtLaunchApp::Perform(KcAxlContext* ctx) {
  KcDisplayMgr* host = ctx != nullptr ? ctx->GetDisplayMgr() : nullptr;
  if (host == nullptr) return;
  CString command;
  bool wait = false;
  if (EvaluateText(ctx, m_commandLine, &command) && EvaluateFlag(ctx, m_waitForCompletion, &wait))
    host->LaunchApp(command, wait);
}

bool KcStmtLaunchApp::Traverse(KcFunctionVisitor* visitor) const {
  return TraverseTrees(visitor, {m_commandLine, m_waitForCompletion});
}

void KcStmtLaunchApp::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kVersion258);
    ar << static_cast<const KcFunction*>(m_commandLine) << static_cast<const KcFunction*>(m_waitForCompletion);
    return;
  }
  const WORD version = ReadVersion(ar, {kVersion256, kVersion257, kVersion258});
  if (version == kVersion258) {
    ReadFamilyMember(ar, m_commandLine);
    ReadFamilyMember(ar, m_waitForCompletion);
    return;
  }
  Replace(m_commandLine, ReadTextAsConstant(ar));
  BYTE wait = 0;
  if (version == kVersion257) ar >> wait;
  Replace<KcBftn>(m_waitForCompletion, new KcBftnConstant(wait != 0));
}

bool KcStmtLaunchApp::Write(const CString& indent, CString& text) const {
  return WriteCall(indent, "ExecCommand", {m_commandLine, m_waitForCompletion}, text);
}

// -------------------------------------------------------------- ShellExc

KcStmtShellExc::KcStmtShellExc(KcSftn* commandLine, KcSftn* verbLine)
    : m_commandLine(commandLine), m_verbLine(verbLine) {}

KcStmtShellExc::KcStmtShellExc(const KcStmtShellExc& other) : KcAxlStmt(other) {
  std::unique_ptr<KcSftn> command(CloneTree(other.m_commandLine));
  m_verbLine = CloneTree(other.m_verbLine);
  m_commandLine = command.release();
}

KcStmtShellExc::~KcStmtShellExc() {
  delete m_commandLine;
  delete m_verbLine;
}

void KcStmtShellExc::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_commandLine", static_cast<const KcXMLizer*>(m_commandLine));
  archive.Store("m_verbLine", static_cast<const KcXMLizer*>(m_verbLine));
}

KcAxlStmt* KcStmtShellExc::Clone() const { return CloneStatement(*this); }

void KcStmtShellExc::Perform(KcAxlContext* ctx) {
  KcDisplayMgr* host = ctx != nullptr ? ctx->GetDisplayMgr() : nullptr;
  if (host == nullptr) return;
  CString command;
  CString verb;
  if (EvaluateText(ctx, m_commandLine, &command) && EvaluateText(ctx, m_verbLine, &verb))
    host->ShellExecute(command, verb);
}

bool KcStmtShellExc::Traverse(KcFunctionVisitor* visitor) const {
  return TraverseTrees(visitor, {m_commandLine, m_verbLine});
}

void KcStmtShellExc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kVersion258);
    ar << static_cast<const KcFunction*>(m_commandLine) << static_cast<const KcFunction*>(m_verbLine);
    return;
  }
  if (ReadVersion(ar, {kVersion256, kVersion257, kVersion258}) == kVersion258) {
    ReadFamilyMember(ar, m_commandLine);
    ReadFamilyMember(ar, m_verbLine);
    return;
  }
  Replace(m_commandLine, ReadTextAsConstant(ar));
  Replace(m_verbLine, ReadTextAsConstant(ar));
}

bool KcStmtShellExc::Write(const CString& indent, CString& text) const {
  return WriteCall(indent, "ExecCommand", {m_commandLine, m_verbLine}, text);
}

// --------------------------------------------------------- EnterWormhole

KcStmtEnterWormhole::KcStmtEnterWormhole(KcSftn* wormholeName, KcSftn* viewpointName)
    : m_wormholeName(wormholeName), m_viewpointName(viewpointName) {}

KcStmtEnterWormhole::KcStmtEnterWormhole(const KcStmtEnterWormhole& other) : KcAxlStmt(other) {
  std::unique_ptr<KcSftn> name(CloneTree(other.m_wormholeName));
  m_viewpointName = CloneTree(other.m_viewpointName);
  m_wormholeName = name.release();
}

KcStmtEnterWormhole::~KcStmtEnterWormhole() {
  delete m_wormholeName;
  delete m_viewpointName;
}

void KcStmtEnterWormhole::StoreXML(KcXMLArchive& archive) const {
  StoreExpression(archive, "wormholeName", m_wormholeName);
  StoreExpression(archive, "viewpointName", m_viewpointName);
}

KcAxlStmt* KcStmtEnterWormhole::Clone() const { return CloneStatement(*this); }

void KcStmtEnterWormhole::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  CString name;
  CString viewpoint;
  if (!EvaluateText(ctx, m_wormholeName, &name) || !EvaluateText(ctx, m_viewpointName, &viewpoint)) return;
  KcWormholeObj* wormhole = FindWormhole(ctx, name);
  if (wormhole == nullptr) {
    CString message;
    message.Format(LoadAxlString(IDS_ERR_UNKNOWN_WORMHOLE), static_cast<LPCTSTR>(name));
    ctx->ReportError(message);
    return;
  }
  if (KcDisplayMgr* host = ctx->GetDisplayMgr(); host != nullptr) host->EnterWormhole(ctx, wormhole, viewpoint);
}

bool KcStmtEnterWormhole::Traverse(KcFunctionVisitor* visitor) const {
  return TraverseTrees(visitor, {m_wormholeName, m_viewpointName});
}

void KcStmtEnterWormhole::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kVersion256);
    ar << static_cast<const KcFunction*>(m_wormholeName) << static_cast<const KcFunction*>(m_viewpointName);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kVersion256);
  ReadFamilyMember(ar, m_wormholeName);
  ReadFamilyMember(ar, m_viewpointName);
}

bool KcStmtEnterWormhole::Write(const CString& indent, CString& text) const {
  return WriteCall(indent, "EnterWormhole", {m_wormholeName, m_viewpointName}, text);
}

// ------------------------------------------ ExitWormhole and PrintScene

template <KcAxlStmt::KeAxlStmtType Type>
KcAxlStmt* TStmtHostCall<Type>::Clone() const {
  return new (std::nothrow) TStmtHostCall<Type>;
}

template <KcAxlStmt::KeAxlStmtType Type>
void TStmtHostCall<Type>::Perform(KcAxlContext* ctx) {
  KcDisplayMgr* host = ctx != nullptr ? ctx->GetDisplayMgr() : nullptr;
  if (host == nullptr) return;
  if constexpr (Type == ExitWormhole)
    host->ExitWormhole(ctx);
  else
    host->PrintScene(ctx);
}

template <KcAxlStmt::KeAxlStmtType Type>
void TStmtHostCall<Type>::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    korvane::WriteArchiveWord(ar, kVersion256);
  else
    korvane::ExpectArchiveVersion(ar, kVersion256);
}

template <KcAxlStmt::KeAxlStmtType Type>
bool TStmtHostCall<Type>::Write(const CString& indent, CString& text) const {
  text = indent + (Type == ExitWormhole ? "ExitWormhole()" : "PrintScene()");
  return true;
}

template class TStmtHostCall<KcAxlStmt::ExitWormhole>;
template class TStmtHostCall<KcAxlStmt::PrintScene>;

// -------------------------------------------------------- DisplayToolTip

KcStmtDisplayToolTip::KcStmtDisplayToolTip(const CString& objectId, KcSftn* tipText)
    : m_objectId(objectId), m_tipText(tipText) {}

KcStmtDisplayToolTip::KcStmtDisplayToolTip(const KcStmtDisplayToolTip& other)
    : KcAxlStmt(other), m_objectId(other.m_objectId), m_tipText(CloneTree(other.m_tipText)) {}

KcStmtDisplayToolTip::~KcStmtDisplayToolTip() { delete m_tipText; }

void KcStmtDisplayToolTip::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_objectId", m_objectId);
  archive.Store("m_tipText", static_cast<const KcXMLizer*>(m_tipText));
}

KcAxlStmt* KcStmtDisplayToolTip::Clone() const { return CloneStatement(*this); }

void KcStmtDisplayToolTip::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcGlyph* glyph = ctx->GetGlyph(m_objectId);
  if (glyph == nullptr) {
    ctx->ReportMissingObject(m_objectId);
    return;
  }
  CString tip;
  if (EvaluateText(ctx, m_tipText, &tip)) glyph->SetToolTipText(tip);
}

bool KcStmtDisplayToolTip::Traverse(KcFunctionVisitor* visitor) const {
  return TraverseTrees(visitor, {m_tipText});
}

void KcStmtDisplayToolTip::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kVersion256);
    ar << m_objectId << static_cast<const KcFunction*>(m_tipText);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kVersion256);
  korvane::ReadArchiveString(ar, m_objectId);
  ReadFamilyMember(ar, m_tipText);
}

bool KcStmtDisplayToolTip::Write(const CString& indent, CString& text) const {
  CString tip;
  if (m_tipText == nullptr || !m_tipText->Write(tip)) return false;
  text = indent + "DisplayToolTip(" + m_objectId + ", " + tip + ")";
  return true;
}
