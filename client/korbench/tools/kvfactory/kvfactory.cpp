// kvfactory: the studio's palette factories, headless.
//
//   kvfactory list
//       one line a factory: GROUP POSITION RESOURCEID CLASS NAME, groups 1
//       to 10 in the registry's order
//   kvfactory build RESOURCEID OUT [--query NAME=SQL]... [--values a,b]
//       [--category c] [--stacked] [--no-labels] [--display c] [--static]
//       [--buttons N] [--rows r --columns c] [--NAME VALUE | --NAME]...
//       runs the factory as a palette does and writes scene Main holding
//       the node built to OUT (a scene list for kvscene). Its dialogs are
//       answered from the options: the data-binding dialog picks a static
//       list with --static, else a query; the option group has N buttons
//       (2 to 16; 3 without --buttons); the 3D charts' question is answered Yes with
//       a --query, else No. The graph wizard is stood in for: the query is
//       the first --query, and the option records are filled from the
//       options: a graph kind's records read them themselves
//       (ApplyBuildOptions: --values are the columns in the order of the
//       record's column fields; any other --NAME VALUE or flag --NAME is
//       passed on by name); the 3D controls' records take --values as a 3D
//       chart's values column, a pie's values, a bubble's X, Y and size, a
//       stock chart's date, open, high, low, close and volume, a floating
//       bar's start, end and label, and --category as a pie's label.
//       The table's and crosstab's fill question is answered Yes with a
//       --query, else No; the insert-table dialog then takes --cells RxC
//       (rows by columns). The crosstab (21314), which no palette holds,
//       is built all the same.
//       The family tree (18147), in no palette, is reached by its id too.
//
// Exit status: 0 done, 1 nothing built or a write failure, 2 usage.
#include <cxxabi.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/graphwizard/crosstab_graph.h"
#include "client/korbench/graphwizard/family_tree_graph.h"
#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/output_sink.h"
#include "client/korbench/tools/common/tool_support.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"

namespace {

using korvane::studio::KsQueryOption;
using korvane::studio::Str;

std::string ClassName(const KcShapeNodeFactory* factory) {
  int status = 0;
  const char* mangled = typeid(*factory).name();
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name != nullptr ? std::string(name.get()) : std::string(mangled);
}

int Usage() {
  std::cerr << "usage: kvfactory list\n"
               "       kvfactory build RESOURCEID OUT [--query NAME=SQL]... [--values a,b] [--category c]\n"
               "                 [--stacked] [--no-labels] [--display c] [--static] [--buttons N]\n"
               "                 [--rows r --columns c] [--NAME VALUE | --NAME]...\n";
  return 2;
}

int List() {
  KcDrawingModel* model = GetDrawingModel();
  for (int group = 0; group < KcDrawingModel::GroupCount; ++group) {
    KcShapeNodeFactoryDLP* factories = model->GetGroup(static_cast<KcDrawingModel::KeGroup>(group));
    int position = 0;
    for (POSITION at = factories->GetHeadPosition(); at != nullptr; ++position) {
      KcShapeNodeFactory* factory = factories->GetNext(at);
      std::cout << group + 1 << " " << position << " " << factory->GetResourceId() << " " << ClassName(factory)
                << " " << Str(factory->GetName()) << "\n";
    }
  }
  return 0;
}

struct BuildOptions {
  std::vector<KsQueryOption> queries;
  bool staticList = false;
  int buttons = 3;
  // What the records are filled with.
  korvane::studio::KsRecordChoices records;
};

// The entries between the commas, empty ones included wherever they stand
// ("a," is "a" and an empty entry, a table's column without texts); no
// entry for an empty text.
std::vector<CString> SplitCommas(const std::string& text) {
  std::vector<CString> parts;
  if (text.empty()) return parts;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    parts.emplace_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start).c_str());
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Answers the factories' dialogs and boxes from the options; other boxes
// are printed as errors.
class KcOptionAnswers : public korvane::ModalResponder {
 public:
  explicit KcOptionAnswers(const BuildOptions& options) : m_options(options) {}

  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    CString question;
    question.LoadString(IDS_CHART_QUERY_QUESTION);
    if (box.text == Str(question)) return m_options.queries.empty() ? IDNO : IDYES;
    question.LoadString(IDS_TABLE_FILL_QUESTION);
    if (box.text == Str(question)) return m_options.queries.empty() ? IDNO : IDYES;
    std::cerr << "error: " << box.text << "\n";
    return IDOK;
  }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    using korvane::DialogControlValue;
    if (dialog.round > 0) return korvane::DialogAnswer{{}, IDCANCEL};
    if (dialog.templateId == IDD_INSERT_CTRL_DATA_BINDING) {
      const int chosen = m_options.staticList ? IDC_BINDING_STATIC_LIST : IDC_BINDING_DATABASE_QUERY;
      return korvane::DialogAnswer{{DialogControlValue::Check(chosen, BST_CHECKED)}, IDOK};
    }
    if (dialog.templateId == IDD_INSERT_OPTION_GROUP)
      return korvane::DialogAnswer{
          {DialogControlValue::Text(IDC_OPTION_GROUP_COUNT, std::to_string(m_options.buttons))}, IDOK};
    if (dialog.templateId == IDD_INSERT_TABLE) {
      // --cells RxC: the plain table's or crosstab's rows and columns.
      const std::string cells = Str(m_options.records.records.Named("cells"));
      const size_t by = cells.find('x');
      if (by == std::string::npos) return korvane::DialogAnswer{{}, IDOK};
      return korvane::DialogAnswer{{DialogControlValue::Text(IDC_TABLE_ROWS, cells.substr(0, by)),
                                    DialogControlValue::Text(IDC_TABLE_COLUMNS, cells.substr(by + 1))},
                                   IDOK};
    }
    return std::nullopt;
  }

 private:
  const BuildOptions& m_options;
};

int Build(UINT resourceId, const std::string& outPath, const BuildOptions& options) {
  KcDrawingModel* model = GetDrawingModel();
  KcShapeNodeFactory* factory = model->FindFactory(resourceId);
  if (factory == nullptr) factory = model->FindFactory(resourceId, model->GetGraphFactories());
  // The crosstab and the family tree stand in no palette.
  std::unique_ptr<KcShapeNodeFactory> outsidePalette;
  if (factory == nullptr && resourceId == IDS_CROSSTAB_NODE_NAME) outsidePalette = std::make_unique<KcCrosstabFactory>();
  if (factory == nullptr && resourceId == IDS_FAMILY_TREE_FACTORY) outsidePalette = std::make_unique<KcFamilyTreeFactory>();
  if (outsidePalette) factory = outsidePalette.get();
  if (factory == nullptr) {
    std::cerr << "error: no factory has the resource id " << resourceId << "\n";
    return 1;
  }
  KcProjectDoc document;
  korvane::studio::AddQueryOptions(document, options.queries);
  KcScriptedGraphWizardMaker wizard(options.queries.empty() ? CString() : CString(options.queries[0].name.c_str()),
                                    [&options](KcShapeNodeFactory*, KcGrWizOptionDLP& records) {
                                      korvane::studio::FillWizardRecords(options.records, records);
                                    });
  KcOptionAnswers answers(options);
  korvane::ScopedModalResponder responder(answers);

  KcDrawingDLP scenes;
  auto* scene = new KcDrawing;
  scene->SetName("Main");
  scenes.AddTail(scene);
  scene->Release();
  document.AddDrawing(scene);
  auto* level = new KcDrawingLevel(scene);
  scene->AppendLevel(level, false);
  level->Release();

  KcDrawingNode* node = factory->CreateNode(&document, level);
  int status = 0;
  if (node == nullptr) {
    std::cerr << "error: the factory built nothing\n";
    status = 1;
  } else {
    if (!level->AddNode(node)) {
      std::cerr << "error: the node cannot join the scene\n";
      status = 1;
    } else {
      factory->OnNodeInserted(&document, node);
    }
    node->Release();
  }
  if (status == 0 && !korvane::studio::WriteSceneList(outPath, scenes)) status = 1;
  document.RemoveDrawing(scene);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  korvane::studio::KcStderrOutput output(true);
  korvane::studio::SetOutputListener(&output);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "list") return List();
  if (args.size() < 3 || args[0] != "build") return Usage();
  char* end = nullptr;
  const unsigned long resourceId = std::strtoul(args[1].c_str(), &end, 10);
  if (end == nullptr || *end != '\0') return Usage();
  BuildOptions options;
  for (size_t i = 3; i < args.size(); ++i) {
    const std::string& option = args[i];
    const bool hasValue = i + 1 < args.size();
    if (option == "--query" && hasValue) {
      KsQueryOption query;
      if (!korvane::studio::ParseQueryOption(args[++i], query)) return Usage();
      options.queries.push_back(query);
    } else if (option == "--values" && hasValue) {
      options.records.records.values = SplitCommas(args[++i]);
    } else if (option == "--display" && hasValue) {
      options.records.display = args[++i];
    } else if (option == "--rows" && hasValue) {
      options.records.rows = args[++i];
    } else if (option == "--columns" && hasValue) {
      options.records.columns = args[++i];
    } else if (option == "--buttons" && hasValue) {
      options.buttons = std::atoi(args[++i].c_str());
    } else if (option == "--static") {
      options.staticList = true;
    } else if (option.size() > 2 && option.compare(0, 2, "--") == 0) {
      // A kind's own option: a value unless the next word is an option too.
      const std::string name = option.substr(2);
      if (hasValue && args[i + 1].compare(0, 2, "--") != 0)
        options.records.records.named[name] = args[++i].c_str();
      else
        options.records.records.flags.push_back(name);
    } else {
      return Usage();
    }
  }
  return Build(static_cast<UINT>(resourceId), args[2], options);
}
