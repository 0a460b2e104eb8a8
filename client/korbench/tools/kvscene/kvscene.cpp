// kvscene: scene-list records built, printed, compiled and rewritten,
// headless. FILE is a scene-list record; its scenes join an in-memory
// project.
//
//   kvscene build SCRIPT OUT   builds the scenes of SCRIPT and writes them
//     (a word in double quotes may hold blanks; a wrong number, like a line
//     not understood, is an error naming the line, and nothing is written)
//     scene NAME                  a new scene (no level yet)
//     level [BOUND]               a level: the first one's BOUND is the top
//                                 bound, a later one's its transition point
//                                 (none without BOUND)
//     entry [AXIS[,AXIS]]         the axis entry of later top-level nodes;
//                                 alone: the entry without axes
//     param NAME [TYPE]           a parameter of the scene (field type
//                                 number, integer without it)
//     node CLASS NAME [ARG] [in PARENT]
//                                 a node of the class number; ARG a link's
//                                 kind, a wormhole's destination scene, an
//                                 info node's kind, an align node's
//                                 alignment, a cartesian axis's x or y,
//                                 a connection point's kind (23-26), a
//                                 locator node's built-in locator type, a
//                                 control's built-in type, the chart-server
//                                 element type of a chart (1002), chart
//                                 axis (1101), chart series (44), chart
//                                 point (45) or data set (1200);
//                                 into a group by its InsertChild (a
//                                 locator node becomes a locator graph's
//                                 locator, a rectangle a rectangle
//                                 graph's boundary, a chart point the
//                                 one point of a chart series)
//     pass WORMHOLE PARAM TEXT    the value a wormhole gives a parameter of
//                                 its destination (defined before)
//     refs NAME NODE...           the nodes a link joins, or a layout node's
//                                 targets (an align node's reference first)
//     set NAME PATH TEXT          a property (dispatch ids joined by ".")
//                                 set from its text; the node is told
//                                 (OnPropertyChanged)
//     link NODE QUERY             a data or control node's query link to
//                                 the query
//   A node placed "in" a data node joins its template's first level.
//   kvscene tree FILE [--props]
//       the scenes, levels, entries and nodes; --props adds a line per
//       property set: "prop PATH TEXT [| DEFAULT]" (PATH the dispatch ids
//       joined by ".", as set takes it), a tab and the property's name
//   kvscene compile FILE --run|--design [--scene S] [--level N]
//                   [--axes X,Y] [--events] [--write OUT]
//   kvscene roundtrip FILE OUT
//   kvscene edit FILE SCRIPT OUT [--hints]
//       runs each line through the project's command functions and undo
//       history, printing "ok" or "failed: TEXT" (the texts of the boxes
//       shown), then writes OUT; with --hints every update hint prints as
//       "hint N CLASS". Levels are counted from 1, nodes named in any scene:
//     insert-level SCENE [BEFORE] [copy|empty|cancel]   (the answer to the
//                                 question whether to copy the last level)
//     delete-level SCENE INDEX    bounds SCENE TEXT...  (typed per row, OK)
//     insert CLASS NAME [in PARENT]   (the first scene's first level, or the
//                                 group)
//     delete NAME...   reorder NAME [BEFORE]   rename NAME NEW
//     group NAME...    ungroup NAME...
//     set NAME PATH [TEXT]        (no text clears; NAME may be a scene)
//     method NAME EVENT   unmethod NAME EVENT   query NODE QUERY
//     drilldown NAME SCENE [PARAM...]   undo   redo
//   kvscene render FILE OUT.png [--scene S] [--size WxH] [--view X0,Y0,X1,Y1]
//                  [--connection CONN=DSN]...
//       the run-time scene (the first, or S) on a headless window canvas
//       showing that world box, its data through the studio's data-request
//       manager on the connections opened (waited for, 30 s at most)
//
// Every command takes --query NAME[@CONN]=SQL (repeated): a studio query of
// the in-memory project, in SQL mode on the connection CONN (Demo without
// it),
// and --color-sequence NAME (repeated): a colour sequence of the project
// (the default colours), as the chart factories make one.
//
// Exit status: 0 done, 1 a read failure or a counted error, 2 usage.
// Errors and warnings go to standard error as "error: " and "warning: "
// lines; message boxes are answered by default and printed the same way.
// A file written is complete or not there (it is written beside its path
// and moved over it); the listings' scratch file lies in the folder TMP
// names.
#include <cxxabi.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "axl/functions/exec_res.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/create_wormhole_stmt.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/property_stmts.h"
#include "client/korbench/nodes/data/data_node.h"
#include "gpk/axes/locator_factory.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/formula/formula_report.h"
#include "client/korbench/nodes/layout_nodes.h"
#include "client/korbench/nodes/link_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/graphs/chart_node.h"
#include "client/korbench/tools/common/tool_support.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/shell/output_sink.h"
#include "client/korbench/scene/scene_listing.h"
#include "client/korbench/scene/scene_render.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/design/lod_cmds.h"
#include "client/korbench/design/property_cmds.h"
#include "client/korbench/design/shape_cmds.h"
#include "client/korbench/nodes/property_listing.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/props/param_setting.h"
#include "gpk/props/event.h"
#include "platform/afx/docview/view.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/files.h"
#include "platform/kernel/module.h"
#include "resources/korbenchres/resource.h"
#include "winext/controls/grid_ctrl.h"
#include "datapak/xml_archive.h"
#include "axl/world/glyph_factory.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/property_path.h"
#include "platform/user/modal_responder.h"

namespace {

using korvane::studio::KcHintPrinter;
using korvane::studio::KcStderrOutput;
using korvane::studio::KsQueryOption;
using korvane::studio::QuoteWord;
using korvane::studio::ReadInteger;
using korvane::studio::ReadReal;
using korvane::studio::ReadSceneList;
using korvane::studio::SplitWords;
using korvane::studio::Str;
using korvane::studio::WriteSceneList;

constexpr DWORD kLocatorClass = 50;

int Usage() {
  std::cerr << "usage: kvscene build SCRIPT OUT\n"
               "       kvscene tree FILE [--props]\n"
               "       kvscene compile FILE --run|--design [--scene S] [--level N] [--axes X,Y] [--events] [--write "
               "OUT]\n"
               "       kvscene roundtrip FILE OUT\n"
               "       kvscene edit FILE SCRIPT OUT [--hints]\n"
               "       kvscene render FILE OUT.png [--scene S] [--size WxH] [--view X0,Y0,X1,Y1] "
               "[--connection CONN=DSN]...\n"
               "       (every command: [--query NAME[@CONN]=SQL]... [--color-sequence NAME]...)\n";
  return 2;
}

// Output lines and message boxes become "error: " and "warning: " lines on
// standard error; errors are counted.
KcStderrOutput g_output;

class KcPrintedAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    std::cerr << "error: " << box.text << "\n";
    return IDOK;
  }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override { return std::nullopt; }
};

// ----------------------------------------------------------------- queries

std::vector<KsQueryOption> g_queries;
std::vector<std::string> g_colorSequences;

// The in-memory project: the --query queries; scenes join it while a
// command works on them and leave it before it goes.
class KcScratchProject {
 public:
  KcScratchProject() {
    korvane::studio::AddQueryOptions(m_document, g_queries);
    for (const std::string& name : g_colorSequences) {
      KcResColorSequence* sequence = m_document.CreateColorSequence(name.c_str());
      if (sequence == nullptr || !m_document.AddExecRes(sequence))
        std::cerr << "error: colour sequence " << name << " cannot join the project\n";
      if (sequence != nullptr) sequence->Release();
    }
  }
  ~KcScratchProject() {
    for (KcDrawing* scene : m_scenes) m_document.RemoveDrawing(scene);
  }
  KcScratchProject(const KcScratchProject&) = delete;
  KcScratchProject& operator=(const KcScratchProject&) = delete;

  KcProjectDoc& Document() { return m_document; }
  void Join(KcDrawing* scene) {
    if (m_document.AddDrawing(scene)) m_scenes.push_back(scene);
  }
  void JoinAll(KcDrawingDLP& scenes) {
    for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) Join(scenes.GetNext(position));
  }

 private:
  KcProjectDoc m_document;
  std::vector<KcDrawing*> m_scenes;
};

// ----------------------------------------------------------------- numbers

// A property path: dispatch ids (32-bit) joined by "."; false for anything
// else.
bool ReadPath(const std::string& text, KcDispIDArray& ids) {
  std::istringstream in(text);
  for (std::string id; std::getline(in, id, '.');) {
    long long value = 0;
    if (!ReadInteger(id, INT_MIN, INT_MAX, value)) return false;
    ids.Add(static_cast<LONG>(value));
  }
  return ids.GetSize() > 0 && text.back() != '.';
}

bool ReadInt(const std::string& word, int& value) {
  long long read = 0;
  if (!ReadInteger(word, INT_MIN, INT_MAX, read)) return false;
  value = static_cast<int>(read);
  return true;
}

// ------------------------------------------------------------------- build

KcDrawingNode* FindInLevel(const KcDrawingLevel* level, const std::string& name);

// The node of the name among the nodes (found by the caller, or null), in
// the nodes' groups or in the templates of their data nodes.
KcDrawingNode* FindBelow(const KcDrawingNodeDLP& nodes, KcDrawingNode* found, const std::string& name) {
  if (found != nullptr) return found;
  KcDrawingNodeDLP all;
  CollectAllNodes(nodes, all);
  for (POSITION position = all.GetHeadPosition(); position != nullptr;) {
    auto* data = dynamic_cast<KcDataNode*>(all.GetNext(position));
    for (int i = 0; data != nullptr && i < data->GetTemplate()->GetLevelCount(); ++i)
      if (KcDrawingNode* node = FindInLevel(data->GetTemplate()->GetLevelAt(i), name)) return node;
  }
  return nullptr;
}

// The node of the name in the level at any depth (through its name index)
// or in the templates of its data nodes.
KcDrawingNode* FindInLevel(const KcDrawingLevel* level, const std::string& name) {
  return FindBelow(level->GetChildren(), level->FindNode(name.c_str(), false), name);
}

KcDrawingNode* FindNode(KcDrawing* scene, KcDrawingLevel* level, const std::string& name) {
  if (level != nullptr)
    if (KcDrawingNode* node = FindInLevel(level, name)) return node;
  if (scene == nullptr) return nullptr;
  return FindBelow(scene->GetSceneNodes(), scene->GetSceneNodes().FindByProperty(name.c_str(), false), name);
}

// The parser's site keeps the first error it reports.
class KcFirstErrorSite : public KcUnresolvedNamesSite {
 public:
  void ReportError(const CString& text) override {
    if (error.empty()) error = Str(text);
  }
  std::string error;
};

// A value as the property sheet reads typed text: a constant, or after "="
// a formula whose names are left to run time (only a control's formulas may
// run queries); null, with the parser's first error, when it does not parse.

KcPropertyValue* ParseValueText(const CString& name, KeFieldType fieldType, const std::string& text,
                                bool allowQuery, std::string* error = nullptr) {
  KcFunctionParser parser;
  KcFirstErrorSite site;
  parser.SetSite(&site);
  parser.AddStandardConstants();
  parser.AddColorConstants();
  KcPropertyValue* value = parser.ParsePropertyValue(name, text.c_str(), fieldType, true, allowQuery);
  if (value->GetType() != PropertyInvalid) return value;
  delete value;
  if (error != nullptr) *error = site.error;
  return nullptr;
}

// The text into the property: a constant through the property's own
// reading, a formula through the parser.
bool SetPropertyText(KcProperty* property, KeFieldType fieldType, const std::string& text, bool allowQuery = false) {
  if (property == nullptr) return false;
  if (text.empty() || text[0] != '=') return property->SetValueText(text.c_str());
  KcPropertyValue* value = ParseValueText(property->GetName(), fieldType, text, allowQuery);
  if (value == nullptr) return false;
  property->SetValue(value);
  return true;
}

bool SetProperty(KcPropertyBag* object, const KcDispIDArray& ids, const std::string& text) {
  const KcPropertyInfo* info = object->FindPropertyInfoByPath(ids);
  if (info == nullptr) return false;
  KcProperty* property = object->GetOrCreatePropertyByPath(ids);
  const bool control = dynamic_cast<KcControlNode*>(object) != nullptr;
  if (!SetPropertyText(property, info->GetFieldType(), text, control)) return false;
  object->OnPropertyChanged(property);
  return true;
}

// A node of the class number; ARG (when given) is what the class takes at
// its making: a locator node's built-in locator type, a control's
// built-in type, a connection point's kind, the chart-server element type
// of the chart classes. Null, with the reason, when ARG or the class is
// wrong.
KcDrawingNode* MakeNode(DWORD classNumber, const std::string* arg, std::string& why) {
  int number = 0;
  const bool made = arg == nullptr || ReadInt(*arg, number);
  const auto wrongArg = [&]() -> KcDrawingNode* {
    why = "not a number: " + *arg;
    return nullptr;
  };
  switch (classNumber) {
    case kLocatorClass:
      if (arg == nullptr) break;
      if (!made) return wrongArg();
      {
        auto* factory = new KcBuiltInDLFactory(static_cast<KeLocatorType>(number));
        auto* node = new KcLocatorNode(factory);
        factory->Release();
        return node;
      }
    case 65:
      if (arg == nullptr) break;
      if (!made) return wrongArg();
      {
        auto* factory = new KcBuiltInCtrlFactory(static_cast<KeControlType>(number));
        auto* node = new KcControlNode(factory);
        factory->Release();
        return node;
      }
    case 43:
      if (arg == nullptr) break;
      if (!made) return wrongArg();
      return new KcConnectionPointNode(static_cast<UINT>(number));
    case 44:
      if (arg == nullptr) break;
      if (!made) return wrongArg();
      return new KcChartSeriesNode(number);
    case 45:
      if (arg == nullptr) break;
      if (!made) return wrongArg();
      return new KcChartPointNode(number);
    case 1002:
      if (arg == nullptr) break;
      if (!made) return wrongArg();
      return new KcChartNode(number);
    case 1101:
      if (arg == nullptr) break;
      if (!made) return wrongArg();
      return new KcChartAxisNode(number);
    case 1200:
      if (arg == nullptr) break;
      if (!made) return wrongArg();
      return new KcDataSetNode(number);
    default:
      break;
  }
  KcDrawingNode* node = KcDrawingNodeClass(classNumber).CreateNode();
  if (node == nullptr) why = "no node class " + std::to_string(classNumber);
  return node;
}

// Whether MakeNode took the class's ARG.
bool TakesArgAtMaking(DWORD classNumber) {
  switch (classNumber) {
    case kLocatorClass: case 65: case 43: case 44: case 45: case 1002: case 1101: case 1200:
      return true;
    default:
      return false;
  }
}

// A node's ARG after its making: a link's kind, a wormhole's destination,
// an info node's kind, an align node's alignment, a cartesian axis's x or
// y. False, with the reason, for a wrong number.
bool ApplyNodeArg(KcDrawingNode* node, const std::string& arg, std::string& why) {
  int number = 0;
  const bool isNumber = ReadInt(arg, number);
  const bool wantsNumber = dynamic_cast<KcShapeLink*>(node) != nullptr || dynamic_cast<KcInfoNode*>(node) != nullptr ||
                           dynamic_cast<KcAlignNode*>(node) != nullptr;
  if (wantsNumber && !isNumber) {
    why = "not a number: " + arg;
    return false;
  }
  if (auto* link = dynamic_cast<KcShapeLink*>(node)) link->SetLinkKind(number);
  if (auto* wormhole = dynamic_cast<KcWormholeNode*>(node)) wormhole->SetTarget(arg.c_str());
  if (auto* info = dynamic_cast<KcInfoNode*>(node)) info->SetKind(number);
  if (auto* align = dynamic_cast<KcAlignNode*>(node)) align->SetAlignment(number);
  if (auto* axis = dynamic_cast<KcCartesianAxisNode*>(node)) axis->SetAlignment(arg == "y" ? 1 : 0);
  return true;
}

int Build(const std::string& scriptPath, const std::string& outPath) {
  std::ifstream script(scriptPath);
  if (!script) {
    std::cerr << "error: " << scriptPath << " cannot be read\n";
    return 1;
  }
  KcDrawingDLP scenes;
  KcScratchProject project;
  KcDrawing* scene = nullptr;
  KcDrawingLevel* level = nullptr;
  KcAxisLocatorMap* entry = nullptr;
  int lineNumber = 0;
  int failures = 0;
  auto fail = [&](const std::string& why) {
    std::cerr << "error: line " << lineNumber << ": " << why << "\n";
    ++failures;
  };
  for (std::string line; std::getline(script, line);) {
    ++lineNumber;
    std::vector<size_t> ends;
    const std::vector<std::string> words = SplitWords(line, &ends);
    if (words.empty() || words[0][0] == '#') continue;
    // The text after the word, as it stands in the line.
    const auto restAfter = [&](size_t index) {
      const size_t at = line.find_first_not_of(" \t", ends[index]);
      return at == std::string::npos ? std::string() : line.substr(at);
    };
    const std::string& verb = words[0];
    if (verb == "scene" && words.size() == 2) {
      scene = new KcDrawing;
      scene->SetName(words[1].c_str());
      // As a scene the studio makes.
      scene->AddDefaultViewpoint();
      scenes.AddTail(scene);
      scene->Release();
      project.Join(scene);
      level = nullptr;
      entry = nullptr;
    } else if (scene == nullptr) {
      fail("no scene yet");
    } else if (verb == "level" && words.size() <= 2) {
      double bound = 0.0;
      if (words.size() == 2 && !ReadReal(words[1], bound)) {
        fail("not a number: " + words[1]);
        continue;
      }
      level = new KcDrawingLevel(scene);
      const bool first = scene->GetLevelCount() == 0;
      scene->AppendLevel(level, false);
      level->Release();
      entry = level->GetAxisMap().Find(nullptr, nullptr);
      if (words.size() == 2) {
        if (first)
          scene->SetTopBound(new KcNftnConstant(bound));
        else if (auto* transition = dynamic_cast<KcNftnConstant*>(scene->GetTransitionOfLevel(level)))
          transition->SetValue(bound);
      } else if (!first) {
        KcNftnDLP transitions;
        for (POSITION position = scene->GetTransitions().GetHeadPosition(); position != nullptr;)
          transitions.AddTail(static_cast<KcNftn*>(scene->GetTransitions().GetNext(position)->CloneFunction()));
        delete transitions.RemoveTail();
        scene->SetTransitions(&transitions);
      }
    } else if (verb == "entry" && level != nullptr) {
      CStringArray axes;
      if (words.size() > 1) {
        std::istringstream in(words[1]);
        for (std::string axis; std::getline(in, axis, ',');) axes.Add(axis.c_str());
      }
      entry = level->GetAxisMap().FindByNames(axes, true);
    } else if (verb == "node" && words.size() >= 3 && level != nullptr) {
      long long classNumber = 0;
      if (!ReadInteger(words[1], 0, UINT_MAX, classNumber)) {
        fail("not a class number: " + words[1]);
        continue;
      }
      const bool hasArg = words.size() > 3 && words[3] != "in";
      const DWORD nodeClass = static_cast<DWORD>(classNumber);
      std::string why;
      KcDrawingNode* node = MakeNode(nodeClass, hasArg && TakesArgAtMaking(nodeClass) ? &words[3] : nullptr, why);
      if (node == nullptr) {
        fail(why);
        continue;
      }
      node->SetName(words[2].c_str());
      if (hasArg && !TakesArgAtMaking(nodeClass) && !ApplyNodeArg(node, words[3], why)) {
        node->Release();
        fail(why);
        continue;
      }
      const size_t next = hasArg ? 4 : 3;
      bool placed = false;
      KcDrawingNode* parent =
          next + 1 < words.size() && words[next] == "in" ? FindNode(scene, level, words[next + 1]) : nullptr;
      if (auto* data = dynamic_cast<KcDataNode*>(parent)) {
        // The row template's first level, in its entry without axes.
        KcDrawingLevel* first = data->GetTemplate()->GetLevelAt(0);
        placed = first != nullptr &&
                 first->InsertNode(node, nullptr, first->GetAxisMap().FindByNames(CStringArray(), true), true);
      } else if (next + 1 < words.size() && words[next] == "in") {
        auto* group = dynamic_cast<KcGroupNode*>(parent);
        auto* locatorGraph = dynamic_cast<KcLocatorGraphNode*>(group);
        auto* locator = dynamic_cast<KcLocatorNode*>(node);
        auto* series = dynamic_cast<KcChartSeriesNode*>(group);
        if (locatorGraph != nullptr && locator != nullptr)
          placed = locatorGraph->SetLocator(locator);
        else if (series != nullptr)
          // A series is built with its one point, which no edit adds later.
          placed = dynamic_cast<KcChartPointNode*>(node) != nullptr && series->GetPointNode() == nullptr &&
                   series->AddChild(node);
        else
          placed = group != nullptr && group->InsertChild(node, nullptr);
      } else {
        placed = level->InsertNode(node, nullptr, node->IsLink() ? level->GetAxisMap().Find(nullptr, nullptr) : entry,
                                   true);
        // Links stand in no entry.
        if (placed && node->IsLink()) {
          KcAxisLocatorMap* holder = level->GetAxisMap().FindByNode(node);
          holder->m_nodes.Remove(node);
          if (holder->m_nodes.IsEmpty()) {
            level->GetAxisMap().Remove(holder);
            if (holder == entry) entry = nullptr;
            delete holder;
          }
        }
      }
      if (!placed) fail("node " + words[2] + " cannot be placed");
      node->Release();
    } else if (verb == "param" && (words.size() == 2 || words.size() == 3)) {
      int type = SFInt;
      if (words.size() == 3 && !ReadInt(words[2], type)) {
        fail("not a field type: " + words[2]);
        continue;
      }
      auto* parameter = new KcVariable(words[1].c_str(), false, static_cast<KeFieldType>(type));
      if (!scene->AddParameter(parameter)) fail("parameter " + words[1] + " cannot be added");
      parameter->Release();
    } else if (verb == "pass" && words.size() >= 4) {
      auto* wormhole = dynamic_cast<KcWormholeNode*>(FindNode(scene, level, words[1]));
      KcDrawing* destination = wormhole != nullptr ? scenes.FindByName(wormhole->GetTargetName()) : nullptr;
      KcVariable* parameter = destination != nullptr ? destination->GetParameter(words[2].c_str()) : nullptr;
      KcProperty* property = parameter != nullptr ? wormhole->GetSettings()->GetParameterProperty(parameter) : nullptr;
      if (!SetPropertyText(property, parameter != nullptr ? parameter->GetDataType() : SFInt, restAfter(2)))
        fail("value of " + words[2] + " not passed");
    } else if (verb == "refs" && words.size() >= 3 && level != nullptr) {
      KcDrawingNode* node = FindNode(scene, level, words[1]);
      KcDrawingNodeDLP targets;
      for (size_t i = 2; i < words.size(); ++i)
        if (KcDrawingNode* target = FindNode(scene, level, words[i])) targets.AddTail(target);
      auto* link = dynamic_cast<KcLinkNode*>(node);
      auto* layout = dynamic_cast<KcLayoutNode*>(node);
      if (targets.GetCount() + 2 != static_cast<INT_PTR>(words.size()) || (link == nullptr && layout == nullptr) ||
          (link != nullptr && targets.GetCount() != 2)) {
        fail("refs names a missing node");
      } else if (link != nullptr) {
        link->SetEnds(targets.GetHead(), targets.GetTail());
      } else {
        // The reference comes first.
        layout->SetTargets(targets);
        if (auto* align = dynamic_cast<KcAlignNode*>(layout)) align->SetReferenceName(targets.GetHead()->GetName());
      }
    } else if (verb == "set" && words.size() >= 4) {
      KcDispIDArray ids;
      if (!ReadPath(words[2], ids)) {
        fail("not a property path: " + words[2]);
        continue;
      }
      KcPropertyBag* object = scene->GetName() == words[1].c_str() ? static_cast<KcPropertyBag*>(scene)
                                                                    : FindNode(scene, level, words[1]);
      if (object == nullptr || !SetProperty(object, ids, restAfter(2))) fail("property " + words[2] + " not set");
    } else if (verb == "link" && words.size() == 3) {
      KcDrawingNode* linked = FindNode(scene, level, words[1]);
      if (auto* control = dynamic_cast<KcControlNode*>(linked)) {
        control->SetDataLinkQuery(words[2].c_str());
        continue;
      }
      auto* data = dynamic_cast<KcDataNode*>(linked);
      if (data == nullptr) {
        fail("no data node " + words[1]);
        continue;
      }
      auto* link = new KcQueryLinkNode;
      data->SetDataLink(link);
      link->Release();
      data->SetQueryName(words[2].c_str());
    } else {
      fail("not understood: " + line);
    }
  }
  if (failures > 0) return 1;
  return WriteSceneList(outPath, scenes) ? 0 : 1;
}

// -------------------------------------------------------------------- tree

std::string Quoted(const std::string& text);

std::string BoundText(const KcNftn* bound) {
  CString text;
  if (bound == nullptr || !bound->Write(text)) return "none";
  return Str(text);
}

int Tree(const std::string& path, bool props) {
  KcDrawingDLP scenes;
  if (!ReadSceneList(path, scenes)) return 1;
  for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) ListScene(scenes.GetNext(position), props, std::cout);
  return 0;
}

// ----------------------------------------------------------------- listing

// One element of a statement's XML form.
struct Element {
  std::string name;
  std::string text;
  std::vector<Element> children;
};

std::string Unescape(const std::string& text) {
  if (text.rfind("<![CDATA[", 0) == 0 && text.size() >= 12) return text.substr(9, text.size() - 12);
  static const std::pair<const char*, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities) {
      const size_t length = std::char_traits<char>::length(entity);
      if (text.compare(i, length, entity) == 0) {
        out += c;
        i += length;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// Parses the elements from `at` up to the end tag of their parent.
std::vector<Element> ParseElements(const std::string& xml, size_t& at) {
  std::vector<Element> elements;
  while (at < xml.size() && xml.compare(at, 2, "</") != 0) {
    if (xml[at] != '<') {
      ++at;
      continue;
    }
    const size_t close = xml.find('>', at);
    if (close == std::string::npos) break;
    Element element;
    const bool empty = xml[close - 1] == '/';
    element.name = xml.substr(at + 1, close - at - (empty ? 2 : 1));
    at = close + 1;
    if (!empty) {
      if (xml.compare(at, 9, "<![CDATA[") == 0) {
        const size_t end = xml.find("]]>", at);
        element.text = xml.substr(at, end + 3 - at);
        at = end + 3;
      } else if (xml[at] == '<' && xml.compare(at, 2, "</") != 0) {
        element.children = ParseElements(xml, at);
      } else {
        const size_t end = xml.find('<', at);
        element.text = xml.substr(at, end - at);
        at = end;
      }
      at = xml.find('>', at) + 1;
    }
    elements.push_back(element);
  }
  return elements;
}

std::string Quoted(const std::string& text) {
  if (text.empty() || text.find_first_of(" \t") != std::string::npos) return "\"" + text + "\"";
  return text;
}

// The number of a factory's glyph type name.
std::string GlyphTypeNumber(const std::string& name) {
  for (int type = 0; type < 1000; ++type)
    if (Str(KcObjectFactory::szGetType(type)) == name) return std::to_string(type);
  return name;
}

// The statement's class name less "KcStmt".
std::string StatementName(const KcAxlStmt* statement) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(*statement).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : Str(statement->sGetType());
  std::free(demangled);
  if (name.rfind("KcStmt", 0) == 0) name = name.substr(6);
  return name;
}

std::string FunctionText(const KcFunction* function) {
  CString text;
  if (function == nullptr || !function->Write(text)) return "****";
  return Str(text);
}

const KcFunction* StatementFunction(const KcAxlStmt* statement) {
  if (auto* s = dynamic_cast<const KcStmtSetBooleanProperty*>(statement)) return s->GetFunctionNode();
  if (auto* s = dynamic_cast<const KcStmtSetNumericProperty*>(statement)) return s->GetFunctionNode();
  if (auto* s = dynamic_cast<const KcStmtSetStringProperty*>(statement)) return s->GetFunctionNode();
  if (auto* s = dynamic_cast<const KcStmtSetPointProperty*>(statement)) return s->GetFunctionNode();
  if (auto* s = dynamic_cast<const KcStmtSetVerticesProperty*>(statement)) return s->GetFunctionNode();
  if (auto* s = dynamic_cast<const KcStmtSetMultiPolyProperty*>(statement)) return s->GetFunctionNode();
  if (auto* s = dynamic_cast<const KcStmtSetStringListProperty*>(statement)) return s->GetFunctionNode();
  if (auto* s = dynamic_cast<const KcStmtSetVariable*>(statement)) return s->GetFunction();
  return nullptr;
}

// A member as the listing shows it.
std::string MemberText(const Element& element, const KcFunction* function) {
  if (element.children.empty()) {
    if (element.text.empty() && element.name.size() >= 3 && element.name.compare(element.name.size() - 3, 3, "Ids") == 0)
      return "()";
    std::string text = Unescape(element.text);
    const size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos && first > 0) text = text.substr(first);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (!text.empty() && end != nullptr && *end == '\0' && text.find('e') != std::string::npos) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%g", number);
      return buffer;
    }
    return Quoted(text);
  }
  const std::string& first = element.children.front().name;
  if (first == "item") {
    std::string list = "(";
    for (size_t i = 0; i < element.children.size(); ++i)
      list += (i > 0 ? "," : "") + Unescape(element.children[i].text);
    return list + ")";
  }
  if (first == "dispId") {
    std::string path;
    for (size_t i = 0; i < element.children.size(); ++i) path += (i > 0 ? "." : "") + element.children[i].text;
    return path;
  }
  if (first == "glyphType") return GlyphTypeNumber(Unescape(element.children.front().text));
  // A control's factory: the number of its control type.
  if (first == "ControlType") {
    const std::string name = Unescape(element.children.front().text);
    for (int type = 0; type <= AnimatedGIFObj; ++type)
      if (Str(KcBuiltInCtrlFactory::szGetControlType(type)) == name) return std::to_string(type);
    return Quoted(name);
  }
  // Another factory: its type as it names it.
  if (first == "InfoObjType") return Quoted(Unescape(element.children.front().text));
  return FunctionText(function);
}

void ListStatements(const KcAxlStmtDLP* statements, const std::string& indent);
void ListMethod(const KcCGMethod* method, const std::string& indent = std::string());

// The file each statement's XML form is written to and read back from: one
// for the run, made in the temporary folder (TMP) and removed at its end.
class KcListingScratch {
 public:
  KcListingScratch() = default;
  KcListingScratch(const KcListingScratch&) = delete;
  KcListingScratch& operator=(const KcListingScratch&) = delete;
  ~KcListingScratch() {
    if (!m_path.empty()) std::remove(m_path.c_str());
  }
  // Empty when no file can be made.
  const std::string& Path() {
    if (m_path.empty()) {
      char folder[MAX_PATH] = {};
      char name[MAX_PATH] = {};
      if (GetTempPathA(MAX_PATH, folder) != 0 && GetTempFileNameA(folder, "kvs", 0, name) != 0) m_path = name;
    }
    return m_path;
  }

 private:
  std::string m_path;
};

KcListingScratch g_listingScratch;

void ListStatement(const KcAxlStmt* statement, const std::string& indent) {
  const std::string& scratch = g_listingScratch.Path();
  if (scratch.empty()) {
    std::cerr << "error: no scratch file can be made in the temporary folder\n";
    g_output.CountError();
    return;
  }
  {
    KcXMLArchive archive(scratch.c_str(), "kvscene", "stmt", "");
    statement->StoreXML(archive);
    archive.Close();
  }
  std::ifstream in(scratch, std::ios::binary);
  const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = xml.find("<stmt");
  at = at == std::string::npos ? xml.size() : xml.find('>', at) + 1;
  std::cout << indent << StatementName(statement);
  // A statement's event method shows as {NAME}, its statements following.
  const auto* wormhole = dynamic_cast<const KcStmtCreateWormhole*>(statement);
  const KcEventMethod* method = wormhole != nullptr ? wormhole->GetCreateEvent() : nullptr;
  // A data set's or form's create method likewise.
  const KcCGMethod* template_ = nullptr;
  if (const auto* dataSet = dynamic_cast<const KcStmtCreateDataSet*>(statement)) template_ = dataSet->GetMethod();
  if (const auto* form = dynamic_cast<const KcStmtCreateForm*>(statement)) template_ = form->GetMethod();
  for (const Element& member : ParseElements(xml, at)) {
    if (member.name == "dataType") continue;
    if (method != nullptr && member.name == "createEvent")
      std::cout << " {" << Quoted(Str(method->GetName())) << "}";
    else if (template_ != nullptr && member.name == "method")
      std::cout << " {" << Quoted(Str(template_->GetName())) << "}";
    else
      std::cout << " " << MemberText(member, StatementFunction(statement));
  }
  std::cout << "\n";
  if (method != nullptr) ListStatements(method->GetAxlStmts(), indent + "  ");
  if (template_ != nullptr) ListMethod(template_, indent + "  ");
}

void ListStatements(const KcAxlStmtDLP* statements, const std::string& indent) {
  if (statements == nullptr) return;
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;)
    ListStatement(statements->GetNext(position), indent);
}

void ListMethod(const KcCGMethod* method, const std::string& indent) {
  if (auto* simple = dynamic_cast<const KcSimpleCGM*>(method)) {
    std::cout << indent << "method " << Str(simple->GetName()) << " " << Str(simple->GetReturnObjectId()) << "\n";
    ListStatements(simple->GetStatements(), indent + "  ");
  } else if (auto* complex = dynamic_cast<const KcComplexCGM*>(method)) {
    for (POSITION position = complex->GetSegments()->GetHeadPosition(); position != nullptr;) {
      const KcRangeStmt* range = complex->GetSegments()->GetNext(position);
      std::cout << indent << "range"
                << (range->GetBound() != nullptr ? " " + BoundText(range->GetBound()) : std::string()) << " "
                << Str(range->GetReturnObjectId()) << "\n";
      ListStatements(range->GetStatements(), indent + "  ");
    }
  }
}

// ----------------------------------------------------------------- compile

struct CompileOptions {
  int runMode = -1;
  std::string scene;
  int level = 0;
  std::vector<std::string> axes;
  bool events = false;
  std::string write;
};

int Compile(const std::string& path, const CompileOptions& options) {
  KcDrawingDLP scenes;
  if (!ReadSceneList(path, scenes)) return 1;
  KcScratchProject project;
  project.JoinAll(scenes);
  for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
    KcDrawing* scene = scenes.GetNext(position);
    if (!options.scene.empty() && Str(scene->GetName()) != options.scene) continue;
    CStringArray axes;
    for (const std::string& axis : options.axes) axes.Add(axis.c_str());
    KcDrawingLevel* level = options.level > 0 ? scene->GetLevelAt(options.level - 1) : nullptr;
    if (options.level > 0 && level == nullptr) {
      std::cerr << "error: " << Str(scene->GetName()) << " has no level " << options.level << "\n";
      g_output.CountError();
      continue;
    }
    if (options.runMode == 0 && level == nullptr) level = scene->GetLevelAt(0);
    KcCGMethod* method = scene->Compile(options.runMode, nullptr, level, &axes);
    if (method != nullptr) {
      ListMethod(method);
      method->Release();
    } else {
      std::cerr << "error: " << Str(scene->GetName()) << " does not compile\n";
      g_output.CountError();
    }
    if (options.events) {
      KcEventMethodDLP* events = scene->GetEventMethods(options.runMode);
      if (events != nullptr) {
        std::cout << "events [" << events->GetCount() << "]\n";
        for (POSITION at = events->GetHeadPosition(); at != nullptr;) {
          KcEventMethod* event = events->GetNext(at);
          std::cout << "event " << Str(event->GetName()) << " " << event->GetLevelOfDetail() << "\n";
          ListStatements(event->GetAxlStmts(), "  ");
        }
        delete events;
      }
    }
  }
  int status = g_output.GetErrorCount() > 0 ? 1 : 0;
  if (!options.write.empty() && !WriteSceneList(options.write, scenes)) status = 1;
  return status;
}

int Render(const std::vector<std::string>& args) {
  RenderOptions options;
  std::string sceneName;
  for (size_t i = 3; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) return Usage();
    const std::string& value = args[++i];
    if (option == "--scene") {
      sceneName = value;
    } else if (option == "--size") {
      if (std::sscanf(value.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
          options.height <= 0)
        return Usage();
    } else if (option == "--view") {
      double* view = options.view;
      if (std::sscanf(value.c_str(), "%lf,%lf,%lf,%lf", &view[0], &view[1], &view[2], &view[3]) != 4 ||
          !(view[2] > view[0]) || !(view[3] > view[1]))
        return Usage();
    } else if (option == "--connection") {
      const size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0) return Usage();
      options.connections.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else {
      return Usage();
    }
  }
  KcDrawingDLP scenes;
  if (!ReadSceneList(args[1], scenes)) return 1;
  KcScratchProject project;
  project.JoinAll(scenes);
  KcDrawing* scene = sceneName.empty() ? (scenes.IsEmpty() ? nullptr : scenes.GetHead())
                                       : scenes.FindByName(sceneName.c_str());
  if (scene == nullptr) {
    std::cerr << "error: no scene " << sceneName << "\n";
    return 1;
  }
  const bool shown = RenderScene(project.Document(), scene, options, args[2]);
  return shown && g_output.GetErrorCount() == 0 ? 0 : 1;
}

// -------------------------------------------------------------------- edit

// Answers the boxes and the level-of-detail editor of one script line: the
// next scripted button for a box (else OK or its default), the scripted texts
// typed row by row into the editor's grid, then OK; a dialog that stays
// open is cancelled. The texts of the boxes shown are kept for the line.
class KcEditAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    shown.push_back(box.text);
    // OK for a box that has it, else its default button.
    const int answer = button.value_or(IDOK);
    button.reset();
    return answer;
  }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    if (dialog.templateId != IDD_LOD_EDITOR || dialog.round > 0) return korvane::DialogAnswer{{}, IDCANCEL};
    auto* grid = dynamic_cast<KcGridCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog.window, IDC_LOD_GRID)));
    for (size_t row = 0; grid != nullptr && row < bounds.size(); ++row) {
      if (!grid->ActivateCell(static_cast<int>(row), 1, false) || grid->GetCurrentCellCtrl() == nullptr) break;
      grid->GetCurrentCellCtrl()->SetText(bounds[row].c_str());
    }
    return korvane::DialogAnswer{{}, IDOK};
  }

  std::optional<int> button;
  std::vector<std::string> bounds;
  std::vector<std::string> shown;
};

// The level (of any scene of the project, data templates included) whose
// nodes hold the named node.
KcDrawingLevel* FindLevelOfNode(KcDrawing* scene, const std::string& name, KcDrawingNode** node) {
  for (int i = 0; i < scene->GetLevelCount(); ++i) {
    KcDrawingLevel* level = scene->GetLevelAt(i);
    if ((*node = level->FindNode(name.c_str(), false)) != nullptr) return level;
    KcDrawingNodeDLP all;
    CollectAllNodes(level->GetChildren(), all);
    for (POSITION position = all.GetHeadPosition(); position != nullptr;)
      if (auto* data = dynamic_cast<KcDataNode*>(all.GetNext(position)))
        if (KcDrawingLevel* found = FindLevelOfNode(data->GetTemplate(), name, node)) return found;
  }
  *node = nullptr;
  return nullptr;
}

KcDrawingLevel* FindLevelOfNode(KcProjectDoc& document, const std::string& name, KcDrawingNode** node) {
  for (POSITION position = document.GetDrawings().GetHeadPosition(); position != nullptr;)
    if (KcDrawingLevel* level = FindLevelOfNode(document.GetDrawings().GetNext(position), name, node)) return level;
  return nullptr;
}

// A level of the scene counted from 1, as the level names count.
KcDrawingLevel* LevelByNumber(KcDrawing* scene, const std::string& number) {
  int index = 0;
  return scene != nullptr && ReadInt(number, index) && index >= 1 ? scene->GetLevelAt(index - 1) : nullptr;
}

// The query chooser's answer: a new link to the query named.
class KcNamedQueryChooser : public KiQueryLinkChooser {
 public:
  explicit KcNamedQueryChooser(std::string query) : m_query(std::move(query)) {}
  KcDrawingNode* ChooseQueryLink(KcProjectDoc*, KcQueryLinkNode*, CWnd*) override {
    auto* link = new KcQueryLinkNode;
    link->SetQueryByName(m_query.c_str());
    return link;
  }

 private:
  std::string m_query;
};

// The drill-down wizard's answers: jump to the scene (made when missing)
// with string parameters of the names given.
class KcScriptedDrilldown : public KiDrilldownAnswers {
 public:
  KcScriptedDrilldown(KcProjectDoc& document, const std::vector<std::string>& words) : m_document(document) {
    m_target = words[2];
    for (size_t i = 3; i < words.size(); ++i)
      m_settings.AddTail(new KcParamSetting(words[i].c_str(), PropertyText, nullptr));
  }
  ~KcScriptedDrilldown() override { m_settings.DeleteAll(); }
  KcScriptedDrilldown(const KcScriptedDrilldown&) = delete;
  KcScriptedDrilldown& operator=(const KcScriptedDrilldown&) = delete;

  CString GetTargetSceneName() const override { return m_target.c_str(); }
  KcDrawing* GetExistingTarget() const override { return m_document.FindDrawing(m_target.c_str(), true); }
  KcActionJump* GetJumpAction() const override { return &m_jump; }
  const KcParamSettingDLP* GetNewParameterSettings() const override { return &m_settings; }

 private:
  KcProjectDoc& m_document;
  std::string m_target;
  mutable KcActionJump m_jump;
  KcParamSettingDLP m_settings;
};

// One line of an edit script through the project's operations; false when
// the line failed (or was not understood: `why` says so).
bool RunEditLine(KcProjectDoc& document, KcEditAnswers& answers, const std::vector<std::string>& words,
                 std::string& why) {
  const std::string& verb = words[0];
  const size_t count = words.size();
  KcCommandMgr* history = GetStudioCommandMgr();
  if (verb == "undo" && count == 1) {
    KcCommand* command = history->FindUndoCommand(document.GetUndoMgr());
    return command != nullptr && history->Undo(command);
  }
  if (verb == "redo" && count == 1) {
    KcCommand* command = history->FindRedoCommand(document.GetUndoMgr());
    return command != nullptr && history->Redo(command);
  }
  KcDrawing* scene = count >= 2 ? document.FindDrawing(words[1].c_str(), true) : nullptr;
  if (verb == "insert-level" && scene != nullptr && count <= 4) {
    std::string answer = "copy";
    KcDrawingLevel* before = nullptr;
    for (size_t i = 2; i < count; ++i) {
      if (words[i] == "copy" || words[i] == "empty" || words[i] == "cancel")
        answer = words[i];
      else if ((before = LevelByNumber(scene, words[i])) == nullptr)
        return false;
    }
    answers.button = answer == "copy" ? IDYES : answer == "empty" ? IDNO : IDCANCEL;
    return document.ExecuteCommand(new KcInsertLODCmd(&document, scene, nullptr, before, true));
  }
  if (verb == "delete-level" && scene != nullptr && count == 3) {
    KcDrawingLevel* level = LevelByNumber(scene, words[2]);
    return level != nullptr && document.DeleteLOD(scene, level);
  }
  if (verb == "bounds" && scene != nullptr && count >= 3) {
    answers.bounds.assign(words.begin() + 2, words.end());
    return document.EditLODTransitions(scene, true);
  }
  if (verb == "insert" && (count == 3 || (count == 5 && words[3] == "in"))) {
    long long classNumber = 0;
    if (!ReadInteger(words[1], 0, UINT_MAX, classNumber)) {
      why = "not a class number: " + words[1];
      return false;
    }
    KcDrawingNode* node = MakeNode(static_cast<DWORD>(classNumber), nullptr, why);
    if (node == nullptr) return false;
    node->SetName(words[2].c_str());
    KcDrawingNode* parent = nullptr;
    KcDrawingLevel* level = nullptr;
    if (count == 5) {
      level = FindLevelOfNode(document, words[4], &parent);
    } else if (!document.GetDrawings().IsEmpty()) {
      level = document.GetDrawings().GetHead()->GetLevelAt(0);
    }
    auto* group = dynamic_cast<KcGroupNode*>(parent);
    const bool done = level != nullptr && (count == 3 || group != nullptr) &&
                      document.InsertShape(level, node, group, nullptr, nullptr, nullptr);
    node->Release();
    return done;
  }
  // The node commands: every node named must be in one level.
  KcDrawingNode* node = nullptr;
  KcDrawingLevel* level = count >= 2 ? FindLevelOfNode(document, words[1], &node) : nullptr;
  KcDrawingNodeDLP nodes;
  for (size_t i = 1; level != nullptr && i < count; ++i) {
    KcDrawingNode* named = nullptr;
    if (FindLevelOfNode(document, words[i], &named) != level) break;
    nodes.AddTail(named);
  }
  const bool allNodes = level != nullptr && nodes.GetCount() + 1 == static_cast<INT_PTR>(count);
  if (verb == "delete" && allNodes) return document.DeleteShapes(level, nodes);
  if (verb == "group" && allNodes) {
    auto* command = new KcGroupShapeCmd(&document, level, nodes);
    const bool done = command->GroupNodes(nullptr) && document.RecordCommand(command);
    command->Release();
    return done;
  }
  if (verb == "ungroup" && allNodes) {
    auto* command = new KcUnGroupShapeCmd(&document, level, nodes);
    const bool done = command->UngroupNodes(nullptr) && document.RecordCommand(command);
    command->Release();
    return done;
  }
  // The scene itself or a node.
  KcPropertyBag* object = node != nullptr ? static_cast<KcPropertyBag*>(node) : scene;
  if (verb == "reorder" && node != nullptr && (count == 2 || count == 3)) {
    KcDrawingNode* before = nullptr;
    if (count == 3 && FindLevelOfNode(document, words[2], &before) != level) return false;
    return document.ReorderShape(level, node, before);
  }
  if (verb == "rename" && node != nullptr && count == 3) return document.RenameShape(level, node, words[2].c_str());
  if (verb == "set" && object != nullptr && count >= 3) {
    KcDispIDArray ids;
    if (!ReadPath(words[2], ids)) {
      why = "not a property path: " + words[2];
      return false;
    }
    const KcPropertyInfo* info = object->FindPropertyInfoByPath(ids);
    if (info == nullptr) {
      why = "no property " + words[2];
      return false;
    }
    KcPropertyValue* value = nullptr;
    if (count > 3) {
      std::string text = words[3];
      for (size_t i = 4; i < count; ++i) text += " " + words[i];
      if ((value = ParseValueText(info->GetName(), info->GetFieldType(), text, false, &why)) == nullptr) return false;
    }
    const bool done = document.EditProperty(level, object, info, value, 0);
    delete value;
    return done;
  }
  if (verb == "method" && object != nullptr && count == 3) {
    KcEvent event(words[2].c_str(), CustomEvent, 0, nullptr);
    return document.ExecuteCommand(new KcInsertMethodSourceCmd(&document, level, object, &event, true, true));
  }
  if (verb == "unmethod" && object != nullptr && count == 3) {
    const KcMethodSource* method = object->FindBuiltInMethod(words[2].c_str());
    return method != nullptr && document.DeleteMethodSource(object, level, method);
  }
  if (verb == "query" && dynamic_cast<KcDataNode*>(node) != nullptr && count == 3) {
    KcNamedQueryChooser chooser(words[2]);
    return document.ExecuteCommand(new KcChangeQueryCmd(&document, level, static_cast<KcDataNode*>(node), &chooser));
  }
  if (verb == "drilldown" && object != nullptr && count >= 3) {
    KcScriptedDrilldown wizard(document, words);
    return document.InsertDrilldown(&wizard, object, level);
  }
  why = "not understood";
  return false;
}

int Edit(const std::string& path, const std::string& scriptPath, const std::string& outPath, bool hints) {
  std::ifstream script(scriptPath);
  if (!script) {
    std::cerr << "error: " << scriptPath << " cannot be read\n";
    return 1;
  }
  KcDrawingDLP scenes;
  if (!ReadSceneList(path, scenes)) return 1;
  HINSTANCE resources = LoadLibraryA("korbenchres.dll");
  if (resources != nullptr) AfxSetResourceHandle(resources);
  KcEditAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  KcScratchProject project;
  project.JoinAll(scenes);
  KcProjectDoc& document = project.Document();
  KcHintPrinter printer;
  if (hints) document.AddView(&printer);
  for (std::string line; std::getline(script, line);) {
    // A word in double quotes may hold blanks.
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    answers.shown.clear();
    answers.bounds.clear();
    answers.button.reset();
    std::string why;
    if (RunEditLine(document, answers, words, why)) {
      std::cout << "ok\n";
      continue;
    }
    for (const std::string& text : answers.shown) why += (why.empty() ? "" : " ") + text;
    for (char& ch : why)
      if (ch == '\n' || ch == '\r') ch = ' ';
    std::cout << "failed: " << why << "\n";
  }
  if (hints) document.RemoveView(&printer);
  // The scenes as the project holds them now (a drill-down may have added
  // one).
  KcDrawingDLP written = document.GetDrawings();
  const bool saved = WriteSceneList(outPath, written);
  GetStudioCommandMgr()->AddCommand(nullptr);
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  korvane::studio::SetOutputListener(&g_output);
  KcPrintedAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--color-sequence") {
      if (i + 1 >= argc) return Usage();
      g_colorSequences.push_back(argv[++i]);
      continue;
    }
    if (std::string(argv[i]) != "--query") {
      args.push_back(argv[i]);
      continue;
    }
    KsQueryOption option;
    if (i + 1 >= argc || !korvane::studio::ParseQueryOption(argv[++i], option)) return Usage();
    g_queries.push_back(option);
  }
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  if (command == "build" && args.size() == 3) return Build(args[1], args[2]);
  if (command == "tree" && (args.size() == 2 || (args.size() == 3 && args[2] == "--props")))
    return Tree(args[1], args.size() == 3);
  if (command == "roundtrip" && args.size() == 3) {
    KcDrawingDLP scenes;
    if (!ReadSceneList(args[1], scenes)) return 1;
    return WriteSceneList(args[2], scenes) ? 0 : 1;
  }
  if (command == "render" && args.size() >= 3) return Render(args);
  if (command == "edit" && (args.size() == 4 || (args.size() == 5 && args[4] == "--hints")))
    return Edit(args[1], args[2], args[3], args.size() == 5);
  if (command == "compile" && args.size() >= 3) {
    CompileOptions options;
    for (size_t i = 2; i < args.size(); ++i) {
      const std::string& option = args[i];
      const bool hasValue = i + 1 < args.size();
      if (option == "--run") {
        options.runMode = 1;
      } else if (option == "--design") {
        options.runMode = 0;
      } else if (option == "--events") {
        options.events = true;
      } else if (option == "--scene" && hasValue) {
        options.scene = args[++i];
      } else if (option == "--level" && hasValue) {
        if (!ReadInt(args[++i], options.level) || options.level < 1) return Usage();
      } else if (option == "--write" && hasValue) {
        options.write = args[++i];
      } else if (option == "--axes" && hasValue) {
        std::istringstream in(args[++i]);
        for (std::string axis; std::getline(in, axis, ',');) options.axes.push_back(axis);
      } else {
        return Usage();
      }
    }
    if (options.runMode < 0) return Usage();
    return Compile(args[1], options);
  }
  return Usage();
}
