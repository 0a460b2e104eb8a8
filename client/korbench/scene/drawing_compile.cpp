// The scene's compile into the methods the run-time world performs: the
// init method (the scene's own properties), the create method (a simple
// method for one level, else one range per level bounded by the top bound
// and the transition points) and the event methods of the scene and its
// shapes. Any error counted in a context means no method.
#include <algorithm>
#include <memory>

#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "axl/world/scene_obj.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "resources/korbenchres/resource.h"

namespace {

// The bound a level without one of its own gets: it hides the level
// before it.
constexpr double kNoBound = 1e300;

KcNftn* CopyOf(const KcNftn* function) {
  return function != nullptr ? static_cast<KcNftn*>(function->CloneFunction()) : nullptr;
}

// Compiles the event methods of every shape under the dotted path of the
// nodes above it, in one walk over the scene's levels: a shape counts for
// the level of the scene that is current when it is reached (the scene's
// own nodes under each level in turn), and shapes of embedded scenes not
// at all.
class KcGetObjectMethodsVisitor : public KcDrawingVisitor {
 public:
  KcGetObjectMethodsVisitor(const KcDrawingLevelDLP& levels, KcEventMethodDLP* methods, KcCompileSceneContext* context)
      : KcDrawingVisitor(0), m_levels(levels), m_methods(methods), m_context(context) {
    PassPlainShapes();
  }

  bool VisitShapeNode(KcShapeNode* node) override {
    // Most shapes answer no event: their path is not made.
    if (node->GetMethodSources().IsEmpty()) return true;
    const int levelIndex = IndexOfCurrentLevel();
    if (levelIndex < 0) return true;
    CString path;
    for (KcShapeNode* above : GetNodeStack()) {
      if (!path.IsEmpty()) path += ".";
      path += above->GetObjectName();
    }
    node->CollectEventMethods(path, levelIndex, m_methods, m_context);
    return true;
  }
  bool VisitGroupNode(KcShapeNode* node) override { return VisitShapeNode(node); }
  bool VisitGraphicNode(KcShapeNode* node) override { return VisitShapeNode(node); }
  bool VisitCompositeNode(KcShapeNode* node) override { return VisitShapeNode(node); }

 protected:
  // A basic shape without events is not even walked.
  bool PassesBy(KcShapeNode* shape) override { return shape->GetMethodSources().IsEmpty(); }

 private:
  // The index of the current level among the scene's levels, or -1 for a
  // level of another scene.
  int IndexOfCurrentLevel() const {
    const KcDrawingLevel* current = GetCurrentLevel();
    int index = 0;
    for (POSITION position = m_levels.GetHeadPosition(); position != nullptr; ++index)
      if (m_levels.GetNext(position) == current) return index;
    return -1;
  }

  const KcDrawingLevelDLP& m_levels;
  KcEventMethodDLP* m_methods;
  KcCompileSceneContext* m_context;
};

// On the target scene, every scene on the stack (the scenes whose templates
// enclose it, and the target) drops its cached method, and the walk stops.
class KcSetModifiedMethodVisitor : public KcDrawingVisitor {
 public:
  explicit KcSetModifiedMethodVisitor(KcDrawing* target) : KcDrawingVisitor(1), m_target(target) {}

  bool VisitDrawing(KcDrawing* drawing) override {
    if (drawing != m_target) return true;
    for (KcDrawing* drawing : GetDrawingStack()) drawing->ReleaseCompiledMethod();
    return false;
  }

 private:
  KcDrawing* m_target;
};

}  // namespace

void KcDrawing::InvalidateCompiledMethods() {
  if (m_document == nullptr) {
    ReleaseCompiledMethod();
    return;
  }
  KcSetModifiedMethodVisitor visitor(this);
  m_document->ForEachDrawing(&visitor);
}

KcSceneObj* KcDrawing::CreateDesignSceneObj(KcGraphicCanvas* canvas, KcDrawingLevel* level,
                                            const CStringArray* axisNames) {
  KcCGMethod* init = CompileProperties(0);
  KcCGMethod* create = Compile(0, nullptr, level != nullptr ? level : GetLevelAt(0), axisNames);
  KcSceneObj* scene = nullptr;
  if (init != nullptr && create != nullptr)
    scene = new KcSceneObj(GetObjectName(), canvas, init, create, nullptr, &m_parameters, 0);
  if (init != nullptr) init->Release();
  if (create != nullptr) create->Release();
  return scene;
}

KcSceneObj* KcDrawing::CreateRuntimeSceneObj(KcGraphicCanvas* canvas) {
  KcCGMethod* init = CompileProperties(1);
  if (init == nullptr) return nullptr;
  KcCGMethod* create = GetCompiledMethod();
  if (create == nullptr) {
    init->Release();
    return nullptr;
  }
  KcEventMethodDLP* events = GetEventMethods(1);
  auto* scene = new KcSceneObj(GetObjectName(), canvas, init, create, events, &m_parameters, 0);
  init->Release();
  create->Release();
  delete events;
  return scene;
}

KcCGMethod* KcDrawing::CompileProperties(int runMode, KcCompileSceneContext* parent) {
  KcCompileSceneContext context(runMode, 0);
  if (parent != nullptr) context.AttachParent(parent);
  const CString objectName = GetObjectName();
  if (!CompilePropertyBlock(objectName, &context) || context.GetErrorCount() > 0) return nullptr;
  return new KcSimpleCGM(objectName, context.TakeStatements(), objectName);
}

KcCGMethod* KcDrawing::CompileLevel(int runMode, KcCompileSceneContext* parent, KcDrawingLevel* level,
                                    const CStringArray* axisNames) {
  // A level compiles to a few statements per node: its list takes its nodes
  // from the heap in blocks sized to the level, not ten at a time.
  const INT_PTR nodes = level->GetChildren().GetCount();
  const int blockSize = static_cast<int>(std::clamp<INT_PTR>(3 * nodes + 4, 10, 256));
  const auto dropStatements = [](KcAxlStmtDLP* list) {
    list->DeleteAll();
    delete list;
  };
  std::unique_ptr<KcAxlStmtDLP, decltype(dropStatements)> statements(new KcAxlStmtDLP(blockSize), dropStatements);
  KcCompileSceneContext context(runMode, 1, statements.get());
  if (parent != nullptr) context.AttachParent(parent);
  const CStringArray none;
  if (!level->CompileAxes(&context, axisNames != nullptr ? *axisNames : none) || context.GetErrorCount() > 0)
    return nullptr;
  context.TakeStatements();
  return new KcSimpleCGM(GetObjectName(), statements.release(), level->GetLastCompositeName());
}

KcCGMethod* KcDrawing::Compile(int runMode, KcCompileSceneContext* parent, KcDrawingLevel* level,
                               const CStringArray* axisNames) {
  if (level != nullptr) return CompileLevel(runMode, parent, level, axisNames);
  if (GetLevelCount() == 1) return CompileLevel(runMode, parent, GetLevelAt(0), axisNames);
  auto* method = new KcComplexCGM(GetObjectName(), new KcRangeStmtDLP, CopyOf(m_downTo));
  KcCompileSceneContext context(runMode, 1);
  if (parent != nullptr) context.AttachParent(parent);
  const CStringArray none;
  int index = 0;
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr; ++index) {
    KcDrawingLevel* each = m_levels.GetNext(position);
    std::unique_ptr<KcNftn> bound;
    if (index == 0) {
      bound.reset(CopyOf(m_topBound));
    } else {
      const POSITION transition = m_transitions.FindIndex(index - 1);
      bound.reset(CopyOf(transition != nullptr ? m_transitions.GetAt(transition) : nullptr));
      if (bound == nullptr) {
        // The level has no bound of its own: the range before it can never
        // be chosen. Said, so that a designer sees why a level is missing.
        bound.reset(new KcNftnConstant(kNoBound));
        CString warning;
        AfxFormatString1(warning, IDS_WARN_LEVEL_HIDDEN, each->GetName());
        context.ReportWarning(warning);
      }
    }
    context.EnsureStatementList();
    if (!each->CompileAxes(&context, axisNames != nullptr ? *axisNames : none) || context.GetErrorCount() > 0) {
      method->Release();
      return nullptr;
    }
    method->GetSegments()->AddTail(new KcRangeStmt(bound.release(), context.TakeStatements(), each->GetLastCompositeName()));
  }
  return method;
}

KcCGMethod* KcDrawing::GetCompiledMethod() {
  if (m_compiledMethod == nullptr) m_compiledMethod = Compile(1, nullptr, nullptr);
  if (m_compiledMethod != nullptr) m_compiledMethod->AddRef();
  return m_compiledMethod;
}

ULONG KcDrawing::ReleaseCompiledMethod() {
  if (m_compiledMethod == nullptr) return 0;
  KcCGMethod* method = m_compiledMethod;
  m_compiledMethod = nullptr;
  return method->Release();
}

KcEventMethodDLP* KcDrawing::GetEventMethods(int runMode, KcCompileSceneContext* parent) {
  if (runMode == 0) return nullptr;
  auto* methods = new KcEventMethodDLP;
  KcCompileSceneContext context(runMode, 1);
  if (parent != nullptr) context.AttachParent(parent);
  CollectEventMethods(GetObjectName(), -1, methods, &context);
  KcGetObjectMethodsVisitor visitor(m_levels, methods, &context);
  if (!Accept(&visitor)) {
    delete methods;
    return nullptr;
  }
  return methods;
}
