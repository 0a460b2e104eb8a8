// korproj: a world project made, opened, saved and changed headless,
// through the project document's operations.
//
//   korproj new [OUT.kpx] [--dump]  makes a new world (saved as OUT.kpx with
//                                   its workspace and component files)
//   korproj open P.kpx [--dump [--nodes]]
//                                   opens a world; --nodes adds per node of
//                                   each scene, level by level (groups'
//                                   children after the group, a data set's
//                                   template nodes after the data set, their
//                                   PATH through the template's level):
//         node SCENE LEVEL PATH CLASS      (PATH the names from the level
//                                          down, joined by "/")
//         value SCENE PATH IDS TEXT        per property set (IDS the dispatch
//                                          ids joined by ".", as kvscene's
//                                          set takes them)
//         method SCENE PATH EVENT ACTIONTYPE SETTINGS
//                                          per built-in method (ACTIONTYPE 0
//                                          without an action; SETTINGS the
//                                          variables it sets, NAME=TEXT
//                                          joined by ";")
//         jump SCENE PATH EVENT TARGET SETTINGS
//                                          after a method whose action is a
//                                          jump: its scene and the settings
//                                          it carries there
//         linkvalue SCENE PATH PARAMETER TEXT
//                                          per query parameter a data set's
//                                          query link gives a value
//   korproj save P.kpx              opens a world and saves it
//   korproj saveas P.kpx OUT.kpx    opens a world and saves it elsewhere
//   korproj convert OLD OUT.kpx     opens an older project and saves it in
//                                   the current format in a new folder
//   korproj sample [--force] DIR    the sample world (sample_world.h):
//                                   its shop DIR/data/shop.sqlite (and the
//                                   same rows as SQL, DIR/data/shop.sql),
//                                   its data source KorvaneShop in
//                                   DIR/odbc/, DIR/korvane.env naming
//                                   them, and the studio project
//                                   DIR/project/demo.kpx; a project and
//                                   shop there already are kept unless
//                                   --force
//   korproj orders DIR              writes DIR/project/demo.kpx, the studio's
//                                   project of the orders world that
//                                   `korworld orders DIR` makes: the
//                                   connection Demo (data source
//                                   KorvaneDemo), the queries Orders,
//                                   OrdersByCustomer, FirstOrders and
//                                   CustomerTotals, the scenes Scene1 (a
//                                   title and a column chart of FirstOrders)
//                                   and Customers (a column chart of
//                                   CustomerTotals)
//   korproj script FILE [P.kpx] [--save OUT.kpx]
//                            runs FILE on a new world (or the world P.kpx),
//                            one operation per line, then saves it as OUT:
//       insert-scene [NAME]            delete-scene S       rename-scene S NEW
//       import-scenes FILE   (the scenes of a scene-list record, each
//                            inserted; a taken name gets the next free one)
//       insert-image NAME FILE         start-scene NAME
//       insert-viewpoint S [NAME]      delete-viewpoint S V rename-viewpoint S V NEW
//       insert-level S                 (appended, named by its place)
//       insert-shape S LEVEL rectangle|text NAME [GROUP]
//                            a rectangle, or a text showing NAME, at the
//                            level's top or in its composite GROUP
//       insert-rectangle S LEVEL NAME INCHES RRGGBB
//                            a square of that side and colour centred at
//                            the origin
//       insert-wormhole S LEVEL NAME DEST   a wormhole into the scene DEST
//       group S LEVEL NAME NODE NODE...   the level's nodes into a
//                            composite named NAME
//       insert-parameter S|- [NAME]    delete-parameter S|- P
//       rename-parameter S|- P NEW     undo   redo   repeat   dump
//       insert-query NAME [CONNECTION [DSN SQL]]   (with DSN and SQL: in SQL
//                            mode, the ODBC connection made when missing)
//       rowlimit on|off [N]            the data sheet's row limit switch
//                                      (and limit)
//       insert-color-sequence [NAME]
//       insert-colormap [NAME]
//       insert-viewer-class [NAME [PARENT]]   (with no name: through the
//                                      viewer-class dialog, as the menu does)
//       delete-viewer-class C [PARENT] rename-viewer-class C NEW
//       copy scene|query|parameter|resource|image|viewer-class NAME...
//                                      the items onto the studio clipboard
//       paste                          the clipboard into the world
//       world NAME                     the lines that follow go to the world
//                                      of that name, a new one the first time
//                                      (the script starts in world "1"; the
//                                      clipboard is the worlds' own)
//       save [OUT.kpx]                 saves the world (elsewhere: Save As)
//       host-reply OUT.bin             what command 47531 hands the host
//     S names a scene, "-" the world's global parameters. A word may be
//     written in double quotes ("" is the empty name). Empty lines and lines
//     beginning with "#" are skipped.
//
// Each operation prints, in the order they happen, "hint N CLASS" for every
// update hint the world's views get (CLASS the hint object's class, "-"
// for none), "message TEXT" for every message box, "beep" for every beep,
// and then "ok" or "failed". Dialogs and message boxes take their default
// answers. The dump:
//   world NAME
//   scene NAME levels N viewpoints V1,V2        per scene
//   parameter [SCENE.]NAME FIELDTYPE builtin|user   globals, then each scene's
//   viewerclass NAME
//   resource NAME
//   query NAME CONNECTION
//   querygroup NAME GROUP                        (a query of a group)
//   image NAME
//   connection NAME DSN USER
//   component NAME PATH                          per component document
//   workspace autocompile A rowlimit B N startscene S profiles P states W
//   modified 0|1
//
//   korproj compile P.kpx [--events]
//                            compiles the world: "output KIND TEXT" per line
//                            of the output bar, then "world NAME initial S",
//                            "scene NAME hidden H adhoc A" per scene and
//                            "identifier KIND NAME" in registration order;
//                            --events adds per event method of each scene
//                            "event SCENE OBJECT EVENT" ("-" for no object),
//                            then its statements' text indented two blanks
//   korproj publish P.kpx OUT.kor [--three-tier] [--repository CONN]
//                            compiles and publishes the world with its first
//                            publish profile made ready as the wizard does
//                            (no upload, no pages, nothing opened after);
//                            prints the output lines and "ok" or "failed"
//   korproj export-scene P.kpx SCENE OUT.xml   the scene XML export
//   korproj report P.kpx [--rtf] [OUT]
//                            the world's pseudo-code report, plain (UTF-8)
//                            or as the code view's rich text (its header,
//                            the report in its style, its end), to OUT or
//                            standard output
//
//   korproj host-chart BLOCK OUT.kpx
//                            a new world made from the host's chart data
//                            block as the studio makes one for design
//                            data of kind 1, saved as OUT.kpx; prints
//                            Scene1's nodes as kvscene's tree --props does.
//                            Exit 1, no file, for an unknown chart type or
//                            a damaged block (its message printed).
//   korproj host-reply P.kpx OUT.bin
//                            what the studio hands the host query product
//                            for command 47531: the world packed and
//                            published for the host, as design data of
//                            kind 2, written to OUT.bin; the world's own
//                            files stay as they are. Exit 1, no file, when
//                            nothing could be made.
//
//   korproj structure P.kpx  the world's navigation chart, every item
//                            opened once (a wormhole back into a scene
//                            above it stays closed), laid out as the
//                            world frame's structure view shows it, in
//                            inches (see nav_chart_listing.h)
//
// Exit status: 0 done, 1 the file cannot be read, opening, saving,
// compiling or publishing the world failed, or a line of a script failed
// (the lines after it still run), 2 usage.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "axl/functions/exec_res.h"
#include "axl/stmts/event_method.h"
#include "axl/world/viewer_class.h"
#include "axl/world/scene.h"
#include "axl/world/world_app.h"
#include "axl/world/world_res.h"
#include "client/korbench/design/command.h"
#include "client/korbench/design/shape_cmds.h"
#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/scene/scene_listing.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/property_listing.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/actions/action.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_dump.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/publish_repository.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/project/unique_name.h"
#include "client/korbench/shell/output_sink.h"
#include "datapak/layout_data.h"
#include "datapak/xml_archive.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "platform/afx/file.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/tools/common/tool_support.h"
#include "client/korbench/tools/korproj/sample_shop.h"
#include "client/korbench/tools/korproj/sample_world.h"
#include "client/korbench/worldtree/nav_chart_listing.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "client/korbench/worldtree/pseudocode_writer.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/font.h"
#include "gpk/objects/stock_data.h"
#include "platform/afx/docview/view.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"

namespace {

using korvane::studio::SplitWords;
using korvane::studio::Str;

// The usage text to the stream; 2, the status of a command line not understood.
int PrintUsage(std::ostream& out) {
  out << "usage: korproj new [OUT.kpx] [--dump]\n"
               "       korproj sample [--force] DIR\n"
               "       korproj orders DIR\n"
               "       korproj open P.kpx [--dump [--nodes]]\n"
               "       korproj save P.kpx\n"
               "       korproj saveas P.kpx OUT.kpx\n"
               "       korproj convert OLD OUT.kpx\n"
               "       korproj structure P.kpx\n"
               "       korproj script FILE [P.kpx] [--save OUT.kpx]\n"
               "       korproj compile P.kpx [--events]\n"
               "       korproj publish P.kpx OUT.kor [--three-tier] [--repository CONN]\n"
               "       korproj export-scene P.kpx SCENE OUT.xml\n"
               "       korproj report P.kpx [--rtf] [OUT]\n"
               "       korproj host-chart BLOCK OUT.kpx\n"
               "       korproj host-reply P.kpx OUT.bin\n"
               "Exit status: 0 done; 1 a file cannot be read, opening, saving, compiling or\n"
               "publishing failed, or a line of a script failed; 2 usage.\n";
  return 2;
}

int Usage() { return PrintUsage(std::cerr); }

// Prints every hint the document broadcasts to its views (none when quiet).
class KcRecordingView : public CView {
 public:
  void SetQuiet(bool quiet) { m_quiet = quiet; }
  void OnDraw(CDC*) override {}
  void OnUpdate(CView*, LPARAM hint, CObject* hintObject) override {
    if (m_quiet) return;
    std::cout << "hint " << hint << " "
              << (hintObject != nullptr ? hintObject->GetRuntimeClass()->m_lpszClassName : "-") << "\n";
  }

 private:
  bool m_quiet = false;
};

// Prints every message box and answers each box and dialog by default.
class KcDefaultAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    std::string text = box.text;
    for (char& ch : text)
      if (ch == '\n' || ch == '\r') ch = ' ';
    std::cout << "message " << text << "\n";
    static const std::vector<std::vector<int>> kButtons = {
        {IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
    const size_t set = box.type & MB_TYPEMASK;
    if (set >= kButtons.size()) return std::nullopt;
    const size_t index = (box.type & MB_DEFMASK) >> 8;
    return kButtons[set][index < kButtons[set].size() ? index : 0];
  }
  // OK as the dialog stands; a dialog that OK left open is cancelled.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    return korvane::DialogAnswer{{}, dialog.round == 0 ? IDOK : IDCANCEL};
  }
};

// What command 47531 hands the host, written to the path; false, no file
// written, when the world could not be sent.
bool WriteHostReply(KcProjectDoc* document, const std::string& path) {
  CLayoutData layout;
  void* data = nullptr;
  LONG length = 0;
  bool sent = document->SendWorldToHost(&layout) && layout.getData(data, length) == 0;
  if (sent) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), length);
    sent = static_cast<bool>(out);
    if (!sent) std::cerr << "korproj: " << path << " cannot be written\n";
  }
  layout.release();
  return sent;
}

class KcProjectScript {
 public:
  // A new world, or the world opened from the path.
  explicit KcProjectScript(const char* path = nullptr) : m_library(LoadLibraryA("korbenchres.dll")) {
    if (m_library != nullptr) AfxSetResourceHandle(m_library);
    m_scope.emplace(m_answers);
    m_document = new KcProjectDoc;
    if (path == nullptr) {
      m_document->SetTitle("World1");
      m_made = m_document->OnNewDocument() != FALSE;
    } else {
      m_made = m_document->OnOpenDocument(path) != FALSE;
    }
    m_document->AddView(&m_view);
  }
  ~KcProjectScript() {
    m_document->RemoveView(&m_view);
    m_document->DeleteContents();
    delete m_document;
    GetStudioCommandMgr()->AddCommand(nullptr);
    m_scope.reset();
    if (m_library != nullptr) FreeLibrary(m_library);
  }
  KcProjectScript(const KcProjectScript&) = delete;
  KcProjectScript& operator=(const KcProjectScript&) = delete;

  bool IsMade() const { return m_made; }
  KcProjectDoc* GetDocument() const { return m_document; }
  // No hint lines from here on.
  void SetQuiet() { m_view.SetQuiet(true); }
  // Saves the world under the path, in a new folder.
  bool SaveAs(const char* path) {
    // The folder of the new world is made when missing.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    CString target = path;
    return m_document->DoSaveAs(m_document->GetProjectName(), target, false);
  }

  void Dump() const { DumpProject(*m_document, std::cout); }

  // Every scene's nodes, their properties set and their built-in methods.
  void DumpNodes() const {
    const KcDrawingDLP& scenes = m_document->GetDrawings();
    for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
      const KcDrawing* scene = scenes.GetNext(position);
      for (int index = 0; index < scene->GetLevelCount(); ++index) {
        const KcDrawingLevel* level = scene->GetLevelAt(index);
        for (POSITION at = level->GetChildren().GetHeadPosition(); at != nullptr;)
          DumpNode(Str(scene->GetName()), Str(level->GetName()), level->GetChildren().GetNext(at), std::string());
      }
    }
  }

  // Runs one line; whether it was done (false also for a line it does not
  // know).
  bool Run(const std::vector<std::string>& words) {
    korvane::MessageBoxRecorder recorder;
    const bool done = RunOperation(words);
    for (size_t beep = 0; beep < recorder.Beeps().size(); ++beep) std::cout << "beep\n";
    std::cout << (done ? "ok" : "failed") << "\n";
    return done;
  }

 private:
  KcDrawing* Scene(const std::string& name) const { return m_document->FindDrawing(name.c_str(), false); }

  // "NAME=TEXT" per setting, joined by ";".
  static std::string SettingsText(const KcParamSettingDLP& list) {
    std::string settings;
    for (POSITION s = list.GetHeadPosition(); s != nullptr;) {
      const KcParamSetting* setting = list.GetNext(s);
      settings += (settings.empty() ? "" : ";") + Str(setting->GetName()) + "=" +
                  (setting->GetValue() != nullptr ? Str(setting->GetValue()->GetText()) : std::string());
    }
    return settings;
  }

  static void DumpNode(const std::string& scene, const std::string& level, KcDrawingNode* node,
                       const std::string& parentPath) {
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + Str(node->GetName());
    std::cout << "node " << scene << " " << level << " " << path << " " << Str(node->GetClassName()) << "\n";
    for (POSITION at = node->GetProperties().GetHeadPosition(); at != nullptr;) {
      const KcProperty* property = node->GetProperties().GetNext(at);
      if (property->GetValue() == nullptr) continue;
      std::cout << "value " << scene << " " << path << " " << PropertyPathText(property) << " "
                << Str(property->GetValue()->GetText()) << "\n";
    }
    // A query link's values: "linkvalue SCENE PATH PARAMETER TEXT".
    if (const auto* data = dynamic_cast<const KcDataNode*>(node))
      if (const auto* link = dynamic_cast<const KcQueryLinkNode*>(data->GetDataLink()))
        for (POSITION at = link->GetProperties().GetHeadPosition(); at != nullptr;) {
          const KcProperty* property = link->GetProperties().GetNext(at);
          if (property->GetValue() == nullptr) continue;
          std::cout << "linkvalue " << scene << " " << path << " " << Str(property->GetName()) << " "
                    << Str(property->GetValue()->GetText()) << "\n";
        }
    for (POSITION at = node->GetMethodSources().GetHeadPosition(); at != nullptr;) {
      const auto* method = dynamic_cast<const KcBuiltInMethod*>(node->GetMethodSources().GetNext(at));
      if (method == nullptr) continue;
      std::cout << "method " << scene << " " << path << " " << Str(method->GetName()) << " "
                << (method->GetAction() != nullptr ? static_cast<int>(method->GetAction()->GetType()) : 0) << " "
                << SettingsText(method->GetSettings()) << "\n";
      // A jump's target and the settings it carries to it.
      if (const auto* jump = dynamic_cast<const KcActionJump*>(method->GetAction()))
        std::cout << "jump " << scene << " " << path << " " << Str(method->GetName()) << " "
                  << (jump->GetScene() != nullptr ? Str(jump->GetScene()->GetText()) : std::string()) << " "
                  << (jump->GetSettings() != nullptr ? SettingsText(*jump->GetSettings()) : std::string()) << "\n";
    }
    if (const auto* group = dynamic_cast<const KcGroupNode*>(node))
      for (POSITION at = group->GetChildren().GetHeadPosition(); at != nullptr;)
        DumpNode(scene, level, group->GetChildren().GetNext(at), path);
    // A data set's template: each level's nodes below the data set's path
    // and the level's name.
    if (const auto* data = dynamic_cast<const KcDataNode*>(node); data != nullptr && data->GetTemplate() != nullptr)
      for (int index = 0; index < data->GetTemplate()->GetLevelCount(); ++index) {
        const KcDrawingLevel* inner = data->GetTemplate()->GetLevelAt(index);
        const std::string innerName = Str(inner->GetName());
        for (POSITION at = inner->GetChildren().GetHeadPosition(); at != nullptr;)
          DumpNode(scene, innerName, inner->GetChildren().GetNext(at), path + "/" + innerName);
      }
  }

  bool RunOperation(const std::vector<std::string>& words) {
    const std::string& op = words[0];
    const auto word = [&](size_t index) { return index < words.size() ? CString(words[index].c_str()) : CString(); };
    KcCommandMgr* history = GetStudioCommandMgr();
    KcDocUndoMgr* manager = m_document->GetUndoMgr();
    if (op == "dump") {
      Dump();
      return true;
    }
    if (op == "undo") {
      KcCommand* command = history->FindUndoCommand(manager);
      return command != nullptr && history->Undo(command);
    }
    if (op == "redo") {
      KcCommand* command = history->FindRedoCommand(manager);
      return command != nullptr && history->Redo(command);
    }
    if (op == "repeat") {
      KcCommand* command = history->FindRepeatCommand(manager);
      return command != nullptr && history->Repeat(command);
    }
    if (op == "insert-scene") return m_document->InsertNewDrawing(word(1), false) != nullptr;
    if (op == "host-reply" && words.size() == 2) return WriteHostReply(m_document, words[1]);
    if (op == "paste") return m_document->PasteClipboardData();
    if (op == "save") {
      if (words.size() == 1) return m_document->DoFileSave() != FALSE;
      return words.size() == 2 && SaveAs(words[1].c_str());
    }
    if (op == "rowlimit" && (words.size() == 2 || words.size() == 3) && (words[1] == "on" || words[1] == "off")) {
      m_document->SetDatasheetRowLimitOn(words[1] == "on");
      if (words.size() == 3) m_document->SetDatasheetRowLimit(static_cast<DWORD>(std::strtoul(words[2].c_str(), nullptr, 10)));
      return true;
    }
    if (op == "insert-color-sequence") return m_document->InsertColorSequence(word(1), false) != nullptr;
    if (op == "insert-colormap") return m_document->InsertColorMap(word(1), false) != nullptr;
    if (op == "insert-viewer-class") {
      KcViewerClass* parent = nullptr;
      if (words.size() >= 3 && (parent = m_document->GetViewerClasses()->GetClass(word(2))) == nullptr) return false;
      return m_document->InsertViewerClass(word(1), parent, words.size() < 2) != nullptr;
    }
    if (op == "import-scenes" && words.size() == 2) return ImportScenes(words[1]);
    if (op == "insert-image" && words.size() == 3) {
      auto* picture = new KcPicture;
      bool done = picture->CreateFromFile(words[2].c_str()) && picture->HasValidPicture();
      if (done) {
        auto* image = new KcStockImage(word(1), picture);
        done = m_document->InsertStockImage(image);
        image->Release();
      }
      picture->Release();
      return done;
    }
    if (op == "start-scene" && words.size() == 2) {
      m_document->GetWorkspace()->SetStartScene(word(1));
      return true;
    }
    if (words.size() < 2) return false;
    if (op == "copy") return Copy(words);
    if (op == "insert-query") {
      auto* query = new KcQuery(word(1));
      query->SetConnectionName(words.size() >= 3 ? word(2) : CString("Demo"));
      // With a data source and SQL: a query in SQL mode, on an ODBC
      // connection made when the world has none of that name.
      if (words.size() == 5) {
        if (m_document->GetConnInfo(word(2)) == nullptr)
          m_document->AddConnInfo(new KcDbConnInfoODBC(word(2), word(3), "", "", ""));
        query->SetSqlMode(true);
        query->SetSql(word(4));
        // Typed SQL is not what the (empty) diagram describes.
        if (KcQueryDiagramObj* diagram = query->GetDiagram()) diagram->SetValid(false);
      }
      const bool inserted = m_document->InsertQuery(query, false);
      query->Release();
      return inserted;
    }
    if (op == "delete-viewer-class" || op == "rename-viewer-class") {
      KcViewerClassHDP* classes = m_document->GetViewerClasses();
      KcViewerClass* viewerClass = classes->GetClass(word(1));
      if (viewerClass == nullptr || words.size() < 3) {
        return viewerClass != nullptr && op == "delete-viewer-class" &&
               m_document->DeleteViewerClass(viewerClass, nullptr);
      }
      if (op == "rename-viewer-class") return m_document->RenameViewerClass(viewerClass, word(2));
      KcViewerClass* parent = classes->GetClass(word(2));
      return parent != nullptr && m_document->DeleteViewerClass(viewerClass, parent);
    }
    KcDrawing* drawing = words[1] == "-" ? nullptr : Scene(words[1]);
    const bool global = words[1] == "-";
    if (op == "insert-parameter" && (global || drawing != nullptr))
      return m_document->InsertParameter(drawing, word(2), false) != nullptr;
    if (op == "delete-parameter" || op == "rename-parameter") {
      if (!global && drawing == nullptr) return false;
      KcVariable* parameter = drawing != nullptr ? drawing->GetParameter(word(2))
                                                 : m_document->GetGlobalParameters()->GetVariable(word(2));
      if (parameter == nullptr) return false;
      if (op == "delete-parameter") return m_document->DeleteParameter(drawing, parameter);
      return m_document->EditParameterName(drawing, parameter, word(3));
    }
    if (drawing == nullptr) return false;
    if (op == "insert-level") {
      if (m_document->NewLevel(drawing, false) == nullptr) return false;
      // The scene's file is written by the next save.
      if (CDocument* component = drawing->GetComponentDoc()) component->SetModifiedFlag(TRUE);
      return true;
    }
    if (op == "insert-shape" && (words.size() == 5 || words.size() == 6)) return InsertShape(drawing, words);
    if (op == "insert-rectangle" && words.size() == 6) return InsertRectangle(drawing, words);
    if (op == "insert-wormhole" && words.size() == 5) return InsertWormhole(drawing, words);
    if (op == "group" && words.size() >= 6) return Group(drawing, words);
    if (op == "delete-scene") return m_document->DeleteDrawing(drawing);
    if (op == "rename-scene") return words.size() >= 3 && m_document->RenameDrawing(drawing, word(2));
    if (op == "insert-viewpoint") return m_document->InsertViewpoint(drawing, word(2), false) != nullptr;
    if (op == "delete-viewpoint" || op == "rename-viewpoint") {
      KcViewpoint* viewpoint = drawing->GetViewpoint(word(2));
      if (viewpoint == nullptr) return false;
      if (op == "delete-viewpoint") return m_document->DeleteViewpoint(drawing, viewpoint);
      return m_document->RenameViewpoint(drawing, viewpoint, word(3));
    }
    return false;
  }

  // The scene's level of that name, or null.
  static KcDrawingLevel* Level(KcDrawing* drawing, const std::string& name) {
    for (int index = 0; index < drawing->GetLevelCount(); ++index) {
      KcDrawingLevel* level = drawing->GetLevelAt(index);
      if (Str(level->GetName()) == name) return level;
    }
    return nullptr;
  }

  // insert-shape S LEVEL KIND NAME [GROUP]: one undoable insert, then the
  // name (the insert names the node by its kind).
  bool InsertShape(KcDrawing* drawing, const std::vector<std::string>& words) {
    KcDrawingLevel* level = Level(drawing, words[2]);
    if (level == nullptr) return false;
    KcGroupNode* parent = nullptr;
    if (words.size() == 6 && (parent = dynamic_cast<KcGroupNode*>(level->FindChild(words[5].c_str()))) == nullptr)
      return false;
    const CString name(words[4].c_str());
    KcDrawingNode* node = nullptr;
    if (words[3] == "rectangle") {
      node = KcRectangleNodeFactory::CreateRectangleNode(nullptr, 1.0, 1.0, 1.0, 1.0, RGB(0, 0, 255));
    } else if (words[3] == "text") {
      KcBoundedTextNodeFactory* texts = GetDrawingModel()->GetBoundedTextFactory();
      if (texts != nullptr) node = KcBoundedTextNodeFactory::CreateTextNode(texts, 1.0, 2.0, name);
    }
    if (node == nullptr) return false;
    const bool inserted = m_document->InsertShape(level, node, parent, nullptr, nullptr, nullptr);
    const bool named = inserted && (node->GetName() == name || m_document->RenameShape(level, node, name));
    node->Release();
    return named;
  }

  // insert-rectangle S LEVEL NAME INCHES RRGGBB, through the undoable
  // insert of insert-shape.
  bool InsertRectangle(KcDrawing* drawing, const std::vector<std::string>& words) {
    KcDrawingLevel* level = Level(drawing, words[2]);
    const double side = std::atof(words[4].c_str());
    const unsigned long rgb = std::strtoul(words[5].c_str(), nullptr, 16);
    if (level == nullptr || side <= 0) return false;
    KcDrawingNode* node = KcRectangleNodeFactory::CreateRectangleNode(
        nullptr, 0.0, 0.0, side, side, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    return InsertNamed(level, node, CString(words[3].c_str()));
  }

  // insert-wormhole S LEVEL NAME DEST.
  bool InsertWormhole(KcDrawing* drawing, const std::vector<std::string>& words) {
    KcDrawingLevel* level = Level(drawing, words[2]);
    KcDrawing* destination = Scene(words[4]);
    if (level == nullptr || destination == nullptr) return false;
    auto* node = new KcWormholeNode(destination);
    node->SetWidth(KcDimension(3));
    node->SetHeight(KcDimension(2));
    node->SetLocation(KcDimension(-4), KcDimension(-4));
    node->SetDocument(m_document);
    return InsertNamed(level, node, CString(words[3].c_str()));
  }

  bool InsertNamed(KcDrawingLevel* level, KcDrawingNode* node, const CString& name) {
    if (node == nullptr) return false;
    const bool inserted = m_document->InsertShape(level, node, nullptr, nullptr, nullptr, nullptr);
    const bool named = inserted && (node->GetName() == name || m_document->RenameShape(level, node, name));
    node->Release();
    return named;
  }

  // group S LEVEL NAME NODE...: one undoable grouping, then the name.
  bool Group(KcDrawing* drawing, const std::vector<std::string>& words) {
    KcDrawingLevel* level = Level(drawing, words[2]);
    if (level == nullptr) return false;
    KcDrawingNodeDLP nodes;
    for (size_t index = 4; index < words.size(); ++index) {
      auto* node = dynamic_cast<KcDrawingNode*>(level->FindChild(words[index].c_str()));
      if (node == nullptr) return false;
      nodes.AddTail(node);
    }
    if (!KcGroupShapeCmd::CanGroup(level, &nodes)) return false;
    auto* command = new KcGroupShapeCmd(m_document, level, nodes);
    command->AddRef();
    KcGroupNode* composite = m_document->ExecuteCommandWaiting(command) ? command->GetComposite() : nullptr;
    command->Release();
    const CString name(words[3].c_str());
    return composite != nullptr && (composite->GetName() == name || m_document->RenameShape(level, composite, name));
  }

  // The named items of one kind onto the studio clipboard, as the world
  // tree's Copy puts them; false for an unknown kind or name.
  bool Copy(const std::vector<std::string>& words) {
    const std::string& kind = words[1];
    std::vector<CString> names;
    for (size_t i = 2; i < words.size(); ++i) names.emplace_back(words[i].c_str());
    if (names.empty()) return false;
    if (kind == "scene")
      return CopyNamed<KcDrawingDLP>(ClipboardScenes, names, [&](const CString& name) {
        return m_document->FindDrawing(name, false);
      });
    if (kind == "query")
      return CopyNamed<KcQueryDLP>(ClipboardQueries, names, [&](const CString& name) {
        return m_document->FindQuery(name);
      });
    if (kind == "parameter")
      return CopyNamed<KcVariableDLP>(ClipboardParameters, names, [&](const CString& name) {
        return m_document->GetGlobalParameters()->GetVariable(name);
      });
    if (kind == "resource") {
      // Colour maps and sequences go apart; the kind is the first item's.
      KcExecResDLP resources;
      WORD clipboardKind = 0;
      for (const CString& name : names) {
        KcExecRes* resource = m_document->FindExecRes(name);
        if (resource == nullptr) return false;
        const WORD itemKind =
            resource->GetResType() == KcExecRes::SequenceRes ? ClipboardColorSequences : ClipboardColorMaps;
        if (clipboardKind != 0 && itemKind != clipboardKind) return false;
        clipboardKind = itemKind;
        resources.AddTail(resource);
      }
      return PutOnClipboard(clipboardKind, resources);
    }
    if (kind == "image")
      return CopyNamed<KcStockDataDLP>(ClipboardStockData, names, [&](const CString& name) {
        return m_document->GetStockData()->GetStockData(name);
      });
    if (kind == "viewer-class") {
      KcViewerClassHDP classes;
      for (const CString& name : names) {
        const KcViewerClass* viewerClass = m_document->GetViewerClasses()->GetClass(name);
        if (viewerClass == nullptr) return false;
        KcViewerClass* copy = viewerClass->Clone(&classes);
        classes.AddClass(copy);
        copy->Release();
      }
      return PutOnClipboard(ClipboardViewerClasses, classes);
    }
    return false;
  }

  // The items the finder gives for the names, in a list of the kind; false
  // when a name finds none.
  template <class List, class Finder>
  static bool CopyNamed(WORD kind, const std::vector<CString>& names, const Finder& find) {
    List items;
    for (const CString& name : names) {
      auto* item = find(name);
      if (item == nullptr) return false;
      items.AddTail(item);
    }
    return PutOnClipboard(kind, items);
  }

  template <class List>
  static bool PutOnClipboard(WORD kind, List& items) {
    return PutDrawingClipboardBlock(MakeDrawingClipboardBlock(kind, [&items](CArchive& ar) { items.Serialize(ar); }));
  }

  // Each scene of the record joins through the undoable insert, under the
  // next free name when its own is taken.
  bool ImportScenes(const std::string& path) {
    KcDrawingDLP scenes;
    try {
      CFile file(path.c_str(), CFile::modeRead);
      CArchive ar(&file, CArchive::load);
      scenes.Serialize(ar);
    } catch (CException* e) {
      e->Delete();
      return false;
    }
    bool done = true;
    for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
      KcDrawing* scene = scenes.GetNext(position);
      if (m_document->FindDrawing(scene->GetName(), false) != nullptr) {
        scene->SetName(m_document->MakeUniqueDrawingName(scene->GetName()));
      }
      // A scene without its built-in viewpoint gets it, as the studio's do.
      scene->AddDefaultViewpoint();
      done = m_document->InsertDrawing(scene, false) && done;
    }
    return done;
  }

  HINSTANCE m_library;
  KcDefaultAnswers m_answers;
  std::optional<korvane::ScopedModalResponder> m_scope;
  KcRecordingView m_view;
  KcProjectDoc* m_document;
  bool m_made = false;
};


// ---------------------------------------------------------------- orders

struct OrdersQuery {
  const char* name;
  const char* sql;
};

// The queries of korworld's orders world, as korworld serves them.
constexpr OrdersQuery kOrdersQueries[] = {
    {"Orders", "SELECT OrderId, Customer, Amount, X, Y FROM Orders"},
    {"OrdersByCustomer", "SELECT OrderId, Amount FROM Orders WHERE Customer = :Customer"},
    {"FirstOrders", "SELECT OrderId, Customer, Amount FROM Orders ORDER BY OrderId LIMIT 20"},
    {"CustomerTotals",
     "SELECT Customer, COUNT(*) AS Orders, SUM(Amount) AS Total FROM Orders GROUP BY Customer ORDER BY Customer"},
};

// A column chart of the query's value column by its category column in the
// scene's first level.
bool AddColumnChart(KcProjectDoc* document, KcDrawing* scene, const char* query, const char* value,
                    const char* category) {
  KcColumnChartFactory factory;
  KcScriptedGraphWizardMaker wizard(query, [&](KcShapeNodeFactory*, KcGrWizOptionDLP& records) {
    for (POSITION position = records.GetHeadPosition(); position != nullptr;) {
      KcGrWizOption* record = records.GetNext(position);
      if (auto* values = dynamic_cast<KcColumnChartOption1*>(record)) {
        while (!values->m_valueColumns.IsEmpty()) delete values->m_valueColumns.RemoveHead();
        values->m_valueColumns.AddTail(new CString(value));
      } else if (auto* categories = dynamic_cast<KcColumnChartOption2*>(record)) {
        categories->m_categoryColumn = category;
      }
    }
  });
  KcDrawingLevel* level = scene->GetLevelAt(0);
  KcDrawingNode* node = factory.CreateNode(document, level);
  if (node == nullptr) return false;
  const bool added = level->AddNode(node);
  if (added) factory.OnNodeInserted(document, node);
  node->Release();
  return added;
}

// The studio's project of korworld's orders world (korworld orders DIR).
int RunOrders(const std::string& folder) {
  KcProjectScript script;
  script.SetQuiet();
  KcProjectDoc* document = script.GetDocument();
  document->SetTitle("demo");
  document->AddConnInfo(new KcDbConnInfoODBC("Demo", "KorvaneDemo", "", "", ""));
  for (const OrdersQuery& sample : kOrdersQueries) {
    auto* query = new KcQuery(sample.name);
    query->SetConnectionName("Demo");
    query->SetSql(sample.sql);
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    const bool added = document->AddQuery(query);
    query->Release();
    if (!added) {
      std::cerr << "korproj: the query " << sample.name << " cannot join the world\n";
      return 1;
    }
  }
  KcDrawing* first = document->FindDrawing("Scene1", false);
  KcDrawing* customers = document->CreateDrawing("Customers");
  const bool scenes = first != nullptr && customers != nullptr && document->AddDrawing(customers);
  if (customers != nullptr) customers->Release();
  if (!scenes) {
    std::cerr << "korproj: the scenes cannot be made\n";
    return 1;
  }
  // Scene1: the title above the chart.
  KcBoundedTextNodeFactory* textFactory = GetDrawingModel()->GetBoundedTextFactory();
  KcTextNode* title = textFactory != nullptr ? KcBoundedTextNodeFactory::CreateTextNode(textFactory, 0, 2.5, "First orders")
                                             : nullptr;
  if (title != nullptr) {
    first->GetLevelAt(0)->AddNode(title);
    title->Release();
  }
  if (!AddColumnChart(document, first, "FirstOrders", "Amount", "OrderId") ||
      !AddColumnChart(document, customers, "CustomerTotals", "Total", "Customer")) {
    std::cerr << "korproj: the charts cannot be made\n";
    return 1;
  }
  const std::string path = folder + "/project/demo.kpx";
  std::error_code ignored;
  std::filesystem::remove_all(folder + "/project", ignored);
  if (!script.SaveAs(path.c_str())) {
    std::cerr << "korproj: " << path << " cannot be written\n";
    return 1;
  }
  std::cout << path << "\n";
  return 0;
}

// ---------------------------------------------------------------- sample

// The SQLite ODBC driver's file where Debian installs it.
std::string SqliteDriverFile() {
  for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"}) {
    const std::string path = std::string(folder) + "/libsqlite3odbc.so";
    if (std::filesystem::exists(path)) return path;
  }
  return "libsqlite3odbc.so";
}

// The sample world in DIR: its shop (DIR/data/shop.sqlite, and the same
// rows as SQL in DIR/data/shop.sql), its data source in DIR/odbc/, the
// environment that names them (DIR/korvane.env) and the studio project
// DIR/project/demo.kpx. A project and database there already are kept
// (with what a person changed in them) unless `force`.
int RunSample(const std::string& folderText, bool force) {
  std::error_code failed;
  std::filesystem::create_directories(folderText + "/data", failed);
  std::filesystem::create_directories(folderText + "/odbc", failed);
  if (failed) {
    std::cerr << "korproj: cannot make " << folderText << ": " << failed.message() << "\n";
    return 1;
  }
  const std::string folder = std::filesystem::canonical(folderText).string();
  const std::string database = folder + "/data/shop.sqlite";
  const std::string project = folder + "/project/demo.kpx";
  std::ofstream(folder + "/odbc/odbcinst.ini", std::ios::trunc)
      << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << SqliteDriverFile() << "\n";
  std::ofstream(folder + "/odbc/odbc.ini", std::ios::trunc)
      << "[ODBC Data Sources]\n" << korvane::sample::kDataSource << "=SQLite3\n\n[" << korvane::sample::kDataSource
      << "]\nDriver=SQLite3\nDescription=The Korvane sample's shop\nDatabase=" << database << "\nStepAPI=1\n";
  std::ofstream(folder + "/korvane.env", std::ios::trunc)
      << "export ODBCSYSINI=" << folder << "/odbc\nexport ODBCINI=" << folder << "/odbc/odbc.ini\n";
  if (!force && std::filesystem::exists(database) && std::filesystem::exists(project)) {
    std::cout << "korproj: keeping the sample in " << folder << " (korproj sample --force " << folder
              << " writes it anew)\n" << project << "\n";
    return 0;
  }
  std::string error;
  std::ofstream(folder + "/data/shop.sql", std::ios::trunc) << korvane::sample::ShopSql();
  if (!korvane::sample::WriteShopDatabase(database, error)) {
    std::cerr << "korproj: " << error << "\n";
    return 1;
  }
  // The project's data source is the one just written, for this process.
  setenv("ODBCSYSINI", (folder + "/odbc").c_str(), 1);
  setenv("ODBCINI", (folder + "/odbc/odbc.ini").c_str(), 1);
  KcProjectScript script;
  script.SetQuiet();
  KcProjectDoc* document = script.GetDocument();
  document->SetTitle("demo");
  if (!korvane::sample::BuildSampleWorld(document, error)) {
    std::cerr << "korproj: the sample cannot be made: " << error << "\n";
    return 1;
  }
  std::filesystem::remove_all(folder + "/project", failed);
  if (!script.SaveAs(project.c_str())) {
    std::cerr << "korproj: " << project << " cannot be written\n";
    return 1;
  }
  std::cout << project << "\n";
  return 0;
}

}  // namespace

// new [OUT] [--dump], open P [--dump], save P, saveas P OUT, convert OLD OUT.
int RunFileCommand(const std::string& command, std::vector<std::string> words) {
  bool dump = false;
  bool nodes = false;
  if (command == "open" && words.size() >= 2 && words.back() == "--nodes" && words[words.size() - 2] == "--dump") {
    nodes = true;
    words.pop_back();
  }
  if (!words.empty() && words.back() == "--dump" && (command == "new" || command == "open")) {
    dump = true;
    words.pop_back();
  }
  const size_t wanted = command == "new" ? (words.size() <= 1 ? words.size() : 99)
                        : command == "open" || command == "save" ? 1
                                                                 : 2;
  if (words.size() != wanted) return Usage();
  std::optional<KcProjectScript> script;
  if (command == "new")
    script.emplace();
  else
    script.emplace(words[0].c_str());
  bool done = script->IsMade();
  if (done && command == "new" && words.size() == 1) done = script->SaveAs(words[0].c_str());
  if (done && command == "save") done = script->GetDocument()->DoFileSave() != FALSE;
  if (done && (command == "saveas" || command == "convert")) done = script->SaveAs(words[1].c_str());
  if (done && dump) script->Dump();
  if (done && nodes) script->DumpNodes();
  // Flushed at once: a program timing the open watches for this line.
  std::cout << (done ? "ok" : "failed") << std::endl;
  return done ? 0 : 1;
}

// Prints every line of the output bar as "output KIND TEXT".
class KcPrintedOutput : public korvane::studio::KcScopedOutputListener {
 public:
  void OnOutputMessage(const CString& text, int kind) override {
    std::cout << "output " << kind << " " << Str(text) << "\n";
  }
};

// The event methods of each compiled scene and their statements' text.
void PrintEvents(KcWorldApp* world) {
  const KcSceneDLP& scenes = world->GetAllSceneList();
  for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
    const KcScene* scene = scenes.GetNext(position);
    const KcEventMethodDLP* events = scene->GetEventMethods();
    if (events == nullptr) continue;
    for (POSITION at = events->GetHeadPosition(); at != nullptr;) {
      const KcEventMethod* event = events->GetNext(at);
      // The object's name, then "_" (or a prefix's ".") and the event's.
      const std::string name = Str(event->GetName());
      const size_t dot = name.find_last_of("._");
      std::cout << "event " << Str(scene->GetName()) << " " << (dot == std::string::npos ? "-" : name.substr(0, dot))
                << " " << (dot == std::string::npos ? name : name.substr(dot + 1)) << "\n";
      CString text;
      if (!event->Write("  ", text)) text = "  (no text form)";
      std::string lines = Str(text);
      lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
      if (!lines.empty()) std::cout << lines << "\n";
    }
  }
}

int Compile(const std::string& path, bool events) {
  KcProjectScript script(path.c_str());
  if (!script.IsMade()) return 1;
  KcPrintedOutput output;
  KcWorldApp* world = script.GetDocument()->CompileWorld(false);
  if (world == nullptr) return 1;
  std::cout << "world " << Str(world->GetName()) << " initial " << Str(world->GetInitialSceneToken()) << "\n";
  const KcSceneDLP& scenes = world->GetAllSceneList();
  KcSceneInfoDLP* infos = world->GetSceneInfoList();
  for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
    const KcScene* scene = scenes.GetNext(position);
    bool hidden = false;
    for (POSITION at = infos->GetHeadPosition(); at != nullptr;) {
      const KcSceneInfo* info = infos->GetNext(at);
      if (info->GetName() == scene->GetName()) hidden = info->IsHidden();
    }
    std::cout << "scene " << Str(scene->GetName()) << " hidden " << hidden << " adhoc "
              << scene->GetAllowAdHocJumps() << "\n";
  }
  const auto& identifiers = world->GetGlobalRes()->GetIdentifiers();
  for (POSITION position = identifiers.GetHeadPosition(); position != nullptr;) {
    const KcGlobalRes::KcIdentifier* identifier = identifiers.GetNext(position);
    std::cout << "identifier " << identifier->GetType() << " " << Str(identifier->GetName()) << "\n";
  }
  if (events) PrintEvents(world);
  world->Release();
  return 0;
}

// The first publish profile (a new one without), made ready as the wizard
// makes it, then the choices of the command line.
int Publish(const std::vector<std::string>& words) {
  if (words.size() < 2) return Usage();
  bool threeTier = false;
  std::string repository;
  for (size_t i = 2; i < words.size(); ++i) {
    if (words[i] == "--three-tier") {
      threeTier = true;
    } else if (words[i] == "--repository" && i + 1 < words.size()) {
      repository = words[++i];
      threeTier = true;
    } else {
      return Usage();
    }
  }
  KcProjectScript script(words[0].c_str());
  if (!script.IsMade()) return 1;
  KcPrintedOutput output;
  KcProjectDoc* document = script.GetDocument();
  KcPublishProfileDLP* profiles = document->GetPublishProfiles();
  KcPublishProfile profile;
  if (!profiles->IsEmpty()) profile.CopyFrom(*profiles->GetHead());
  else profile.name = KcPublishProfile::GetDefaultProfileName();
  std::error_code ignored;
  const std::filesystem::path target = std::filesystem::absolute(words[1], ignored);
  // The folder is made as the wizard makes it when the designer agrees.
  std::filesystem::create_directories(target.parent_path(), ignored);
  profile.SetOutputPath(target.string().c_str());
  document->PreparePublishProfile(&profile);
  profile.threeTier = threeTier;
  profile.uploadToServer = false;
  profile.createPages = false;
  profile.testAction = 0;
  profile.serverURL = threeTier ? CString((target.parent_path().string() + "/").c_str()) : CString();
  // The repository's database is opened and its tables checked (missing
  // ones made, the question answered by default) as the wizard's page does.
  std::unique_ptr<KcDbms> repositoryDatabase;
  if (!repository.empty()) {
    profile.storeInRepository = true;
    if (!PrepareRepositoryDatabase(profile, repository.c_str(), &repositoryDatabase)) {
      std::cout << "failed\n";
      return 1;
    }
  }
  const bool done = document->CompileAndPublish(&profile);
  if (repositoryDatabase != nullptr) repositoryDatabase->CloseDatabase(false);
  std::cout << (done ? "ok" : "failed") << "\n";
  return done ? 0 : 1;
}

int ExportScene(const std::vector<std::string>& words) {
  if (words.size() != 3) return Usage();
  KcProjectScript script(words[0].c_str());
  if (!script.IsMade()) return 1;
  KcDrawing* scene = script.GetDocument()->FindDrawing(words[1].c_str(), false);
  if (scene == nullptr) {
    std::cerr << "korproj: no scene " << words[1] << "\n";
    return 1;
  }
  // The export takes the file's place only when it is whole; the message
  // names the file and the system's reason.
  try {
    KcXMLArchive archive(words[2].c_str(), "KorvaneScene", "KorvaneScene", "TSKS");
    script.GetDocument()->StoreSceneXML(scene, archive);
    archive.Close();
  } catch (CException* e) {
    char reason[1024] = {};
    const bool told = e->GetErrorMessage(reason, sizeof reason) != FALSE;
    e->Delete();
    std::cerr << "korproj: " << (told ? std::string(reason) : words[2] + " cannot be written") << "\n";
    return 1;
  }
  return 0;
}

int Report(std::vector<std::string> words) {
  const auto rtf = std::find(words.begin(), words.end(), "--rtf");
  const bool rich = rtf != words.end();
  if (rich) words.erase(rtf);
  if (words.empty() || words.size() > 2) return Usage();
  KcProjectScript script(words[0].c_str());
  if (!script.IsMade()) return 1;
  CString text;
  const KcPseudocodeStyle style = GetRtfPseudocodeStyle();
  if (!script.GetDocument()->GetPseudocode(text, rich ? &style : nullptr)) {
    std::cerr << "korproj: " << Str(text) << "\n";
    return 1;
  }
  if (rich) text = MakeRtfPseudocodeHeader(KcFont::GetDefaultSansSerifFaceName(), false) + text + kRtfPseudocodeEnd;
  if (words.size() == 1) {
    std::cout.write(text.GetString(), text.GetLength());
    return 0;
  }
  std::ofstream out(words[1], std::ios::binary);
  out.write(text.GetString(), text.GetLength());
  if (!out) {
    std::cerr << "korproj: " << words[1] << " cannot be written\n";
    return 1;
  }
  return 0;
}

int Structure(const std::vector<std::string>& words) {
  if (words.size() != 1) return Usage();
  KcProjectScript script(words[0].c_str());
  if (!script.IsMade()) return 1;
  // A canvas of no window at the screen's resolution: the chart's
  // geometry is in inches and needs no drawing.
  auto* canvas = new KcGraphicCanvas(nullptr);
  canvas->SetViewWidth(960);
  canvas->SetViewHeight(720);
  const KcWPoint topLeft(0, 720);
  canvas->SetKorscopepoint(&topLeft);
  auto* tree = new KcNavTree(canvas, script.GetDocument());
  const bool built = tree->Build(script.GetDocument());
  korvane::nav::OpenEveryItemOnce(tree);
  std::cout << korvane::nav::ListChart(tree, korvane::nav::InchesText);
  tree->Release();
  canvas->Release();
  return built ? 0 : 1;
}

// The chart import: a new world from the block, saved, and its Scene1.
int HostChart(const std::vector<std::string>& words) {
  if (words.size() != 2) return Usage();
  std::ifstream in(words[0], std::ios::binary);
  if (!in) {
    std::cerr << "korproj: " << words[0] << " cannot be read\n";
    return 1;
  }
  const std::vector<BYTE> block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  KcProjectScript script;
  if (!script.IsMade()) return 1;
  script.SetQuiet();
  KcProjectDoc* document = script.GetDocument();
  bool done = document->ImportHostChart(block.data(), static_cast<DWORD>(block.size())) &&
              script.SaveAs(words[1].c_str());
  KcDrawing* scene = done ? document->FindDrawing("Scene1", false) : nullptr;
  if (scene != nullptr) ListScene(scene, true, std::cout);
  done = done && scene != nullptr;
  std::cout << (done ? "ok" : "failed") << "\n";
  return done ? 0 : 1;
}

// The world return: the layout data the host would get, to a file.
int HostReply(const std::vector<std::string>& words) {
  if (words.size() != 2) return Usage();
  KcProjectScript script(words[0].c_str());
  if (!script.IsMade()) return 1;
  script.SetQuiet();
  KcPrintedOutput output;
  const bool sent = WriteHostReply(script.GetDocument(), words[1]);
  std::cout << (sent ? "ok" : "failed") << "\n";
  return sent ? 0 : 1;
}

int RunScript(std::vector<std::string> words) {
  std::string save;
  if (words.size() >= 2 && words[words.size() - 2] == "--save") {
    save = words.back();
    words.resize(words.size() - 2);
  }
  if (words.empty() || words.size() > 2) return Usage();
  std::ifstream file(words[0]);
  if (!file) {
    std::cerr << "korproj: cannot read " << words[0] << "\n";
    return 1;
  }
  // The worlds by name, in the order they were made: they end in the
  // opposite order. The first is P.kpx when one is named, else a new world.
  std::vector<std::pair<std::string, std::unique_ptr<KcProjectScript>>> worlds;
  worlds.emplace_back("1", std::make_unique<KcProjectScript>(words.size() == 2 ? words[1].c_str() : nullptr));
  if (!worlds.back().second->IsMade()) return 1;
  KcProjectScript* script = worlds.back().second.get();
  bool allDone = true;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> lineWords = SplitWords(line);
    if (lineWords.empty() || lineWords[0][0] == '#') continue;
    if (lineWords.size() == 2 && lineWords[0] == "world") {
      const auto found =
          std::find_if(worlds.begin(), worlds.end(), [&](const auto& world) { return world.first == lineWords[1]; });
      if (found != worlds.end()) {
        script = found->second.get();
      } else {
        worlds.emplace_back(lineWords[1], std::make_unique<KcProjectScript>());
        script = worlds.back().second.get();
      }
      std::cout << (script->IsMade() ? "ok" : "failed") << "\n";
      allDone = allDone && script->IsMade();
      continue;
    }
    allDone = script->Run(lineWords) && allDone;
  }
  const bool saved = save.empty() || worlds.front().second->SaveAs(save.c_str());
  while (!worlds.empty()) worlds.pop_back();
  return saved && allDone ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    PrintUsage(std::cout);
    return 0;
  }
  const std::vector<std::string> words(argv + 2, argv + argc);
  if (command == "new" || command == "open" || command == "save" || command == "saveas" || command == "convert")
    return RunFileCommand(command, words);
  if (command == "sample") {
    const bool force = !words.empty() && words[0] == "--force";
    return words.size() == (force ? 2u : 1u) ? RunSample(words.back(), force) : Usage();
  }
  if (command == "orders") return words.size() == 1 ? RunOrders(words[0]) : Usage();
  if (command == "compile") {
    const bool events = words.size() == 2 && words[1] == "--events";
    return words.size() == 1 || events ? Compile(words[0], events) : Usage();
  }
  if (command == "publish") return Publish(words);
  if (command == "export-scene") return ExportScene(words);
  if (command == "script") return RunScript(words);
  if (command == "report") return Report(words);
  if (command == "structure") return Structure(words);
  if (command == "host-reply") return HostReply(words);
  if (command == "host-chart") return HostChart(words);
  return Usage();
}
