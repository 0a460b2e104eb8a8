// The files of a world project: component files, the project file, the
// workspace file and its records (publish profiles, window states, the
// navigation layout), opening damaged and older files, and saving without
// losing the files that were there.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "axl/functions/value_map_res.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "axl/world/viewer_class.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_doc_template.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/persistent_state.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/worldtree/nav_tree_info.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/blob.h"
#include "datapak/temp_file.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/objects/stock_image.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using Bytes = std::vector<unsigned char>;

// An absent file reads as an empty vector, the same as a file without bytes. Tests that depend on
// a file being there therefore check a size, a known content or std::filesystem::exists as well.
Bytes ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the bytes are
// on disk on return. An existing file is truncated first, which lets a test reuse one path. The
// folder has to exist already; the stream does not make it.
void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// What the function writes through a storing archive.
template <class Write>
Bytes Store(Write write) {
  // The archive lives in an inner scope of its own and is closed before the file is looked at.
  // CArchive buffers its output, so a length taken earlier could miss the last bytes written.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  // The length has to be read before Detach, because Detach hands over the memory and leaves the
  // file empty.
  const auto length = static_cast<UINT>(file.GetLength());
  // After Detach the buffer belongs to this function. CMemFile allocates with the C runtime, so
  // the buffer is given back with free and not with delete.
  BYTE* data = file.Detach();
  Bytes bytes(data, data + length);
  free(data);
  return bytes;
}

// Runs the reader over the bytes; false when it raised an exception.
template <class Read>
bool Load(const Bytes& bytes, Read read) {
  // CMemFile attaches to a writable buffer and does not take it over. The copy supplies that
  // buffer, keeps the caller's bytes const and has to outlive the file and the archive below.
  Bytes copy = bytes;
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  // Only exceptions thrown as CException pointers count as a refused read; another type passes
  // through and fails the test. MFC exceptions are released with Delete, which knows whether the
  // object was allocated. The object being read may be half filled after a false answer. Bytes
  // left over after a successful read are not reported.
  try {
    CArchive ar(&file, CArchive::load);
    read(ar);
    ar.Close();
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

// Adds a rectangle of that name to the scene's first level.
void AddBox(KcDrawing* scene, const char* name) {
  // The scene needs at least one level. ASSERT_TRUE returns from this helper only, so a failed
  // insertion is recorded as a failure while the calling test carries on.
  KcDrawingLevel* level = scene->GetLevelAt(0);
  auto* box = new KcRectangleNode;
  box->SetName(name);
  ASSERT_TRUE(level->InsertNode(box, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true));
  // Gives up the creator's reference; the level keeps the node, whose name BoxNames reads later.
  box->Release();
}

// The names of the nodes of the scene's first level.
std::vector<std::string> BoxNames(KcProjectDoc* document, const char* scene) {
  // A missing scene or one without levels yields an empty list, so a comparison with the expected
  // names fails instead of a null pointer being followed.
  std::vector<std::string> names;
  KcDrawing* drawing = document->FindDrawing(scene, false);
  if (drawing == nullptr || drawing->GetLevelCount() == 0) return names;
  // GetNext returns the node at the position and moves the position on, which is why the loop has
  // no step of its own. The names come out in list order, and the tests rely on that order.
  const KcDrawingNodeDLP& nodes = drawing->GetLevelAt(0)->GetChildren();
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;)
    names.emplace_back(nodes.GetNext(position)->GetName());
  return names;
}

// A world saved into a folder of the test's own, opened again as it would
// be by the studio.
class ProjectFiles : public korbench_test::ProjectFixture {
 protected:
  // The name may contain folders, as in "world/demo.kpx"; they are joined with forward slashes and
  // are not created here.
  std::string Path(const std::string& name) const { return folder.Path() + "/" + name; }

  // Saves the fixture's world as name.kpx in the folder.
  bool SaveWorld(const std::string& name = "world/demo.kpx") {
    // The parent folder is created first, so a test can save into a subfolder it has not made. For
    // "world/demo.kpx" that is the folder "world".
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    CString target = Path(name).c_str();
    return document->DoSaveAs("demo", target, false);
  }
  // A new document opened from the path; the caller deletes it.
  KcProjectDoc* Open(const std::string& path, bool* opened) {
    // The document is returned whether or not the open succeeded, so the caller deletes it in both
    // cases and reads the result from opened. OnOpenDocument is called directly, without a
    // document template.
    auto* opening = new KcProjectDoc;
    *opened = opening->OnOpenDocument(path.c_str()) != FALSE;
    return opening;
  }

  // A member of the derived fixture, so it is constructed after the base fixture and destroyed
  // before it.
  korvane::test::ScopedTestFolder folder;
};

// Pins the written bytes first, then opens the world in a second document and saves it to another
// folder. Equal files in both folders show that reading loses nothing that writing puts out.
TEST_F(ProjectFiles, ANewWorldIsWrittenByteForByteAndSavedAsAgainIdentically) {
  ASSERT_TRUE(made);
  ASSERT_TRUE(SaveWorld());
  const Bytes project = ReadBytes(Path("world/demo.kpx"));
  // Four magic bytes and the version word 0x300, low byte first, are followed by a count of one
  // and the record of Scene1. That record has the same bytes as the one pinned in
  // AComponentRecordIsNameFolderRelativePathAndFlag. Its lengths are 0x06 for "Scene1" and 0x0A
  // for the ten characters of "Scene1.kcx".
  const Bytes head = {0x27, 0x59, 0x41, 0x31, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x06, 'S', 'c', 'e', 'n',
                      'e',  '1',  0x0A, 'S',  'c',  'e',  'n',  'e',  '1',  '.',  'k',  'c',  'x',  0x01, 0x00, 0x00,
                      0x00, 0x00};
  // Guards the next line: building the range from a shorter file would run past the end of the
  // vector.
  ASSERT_GE(project.size(), head.size());
  EXPECT_EQ(Bytes(project.begin(), project.begin() + static_cast<long>(head.size())), head);
  // The workspace is compared whole, unlike the other two files. The version word 0x100 sits at
  // offset 4 and the default row limit at offset 8: E8 03 00 00 is 0xE8 + 3 * 256 = 232 + 768 =
  // 1000.
  EXPECT_EQ(ReadBytes(Path("world/demo.kwx")),
            (Bytes{0x08, 0x04, 0x02, 0x00, 0x00, 0x01, 0x01, 0x01, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                   0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00}));
  const Bytes scene = ReadBytes(Path("world/Scene1.kcx"));
  ASSERT_GE(scene.size(), 8u);
  // The header of a component file is four magic bytes, the version word 0x100 and the kind word,
  // which is 5 for a scene.
  EXPECT_EQ(Bytes(scene.begin(), scene.begin() + 8), (Bytes{0x03, 0x02, 0x01, 0x00, 0x00, 0x01, 0x05, 0x00}));
  EXPECT_FALSE(document->IsModified());

  bool opened = false;
  KcProjectDoc* again = Open(Path("world/demo.kpx"), &opened);
  ASSERT_TRUE(opened);
  EXPECT_EQ(again->GetFileVersion(), KcProjectDoc::kFileVersion);
  EXPECT_NE(again->FindDrawing("Scene1", false), nullptr);
  EXPECT_FALSE(again->IsModified());
  // The copy keeps the file names and changes only the folder. Since the project file lists its
  // components by a path relative to the folder, it can stay identical byte for byte.
  CString target = Path("copy/demo.kpx").c_str();
  std::filesystem::create_directories(Path("copy"));
  ASSERT_TRUE(again->DoSaveAs("demo", target, false));
  for (const char* file : {"demo.kpx", "demo.kwx", "Scene1.kcx"})
    EXPECT_EQ(ReadBytes(Path(std::string("copy/") + file)), ReadBytes(Path(std::string("world/") + file))) << file;
  delete again;
  // Checked at the very end, so that a message shown by any of the saves or by the open fails the
  // test.
  EXPECT_TRUE(answers.boxes.empty());
}

// Fills the world with content of many kinds, then uses the same round trip as the test before:
// save, open in a second document, save as, compare. The checks in between show that the content
// really arrived, since two files that both lack something would compare equal too.
TEST_F(ProjectFiles, AWorldOfEveryKindOfContentIsSavedAsAgainIdentically) {
  KcDrawing* plan = document->InsertNewDrawing("Plan", false);
  ASSERT_NE(plan, nullptr);
  AddBox(plan, "Wall");
  AddBox(plan, "Door");
  plan->AddNewLevel(true);
  for (const char* name : {"Conn1", "Conn2"}) {
    auto* connection = new KcDbConnInfoODBC;
    connection->SetName(name);
    connection->SetDSN(CString("Dsn") + name);
    connection->SetUserName("ann");
    // The connection is handed over without a Release, unlike the query, the image and the value
    // map below, which the test releases after adding them.
    ASSERT_TRUE(document->AddConnInfo(connection));
  }
  for (const char* name : {"Sales", "Stock"}) {
    auto* query = new KcQuery(name);
    // The two queries name different connections, so mixing up the references on reading would
    // change the bytes of the copy.
    query->SetConnectionName(std::string(name) == "Sales" ? "Conn1" : "Conn2");
    query->SetSql("SELECT 1");
    ASSERT_TRUE(document->AddQuery(query));  // with a component document of its own
    query->Release();
  }
  auto* image = new KcStockImage("Logo", nullptr);
  ASSERT_TRUE(document->AddStockData(image));
  image->Release();
  auto* colors = new KcResColorValueMap("Heat");
  ASSERT_TRUE(document->AddExecRes(colors));
  colors->Release();
  KcWorkspaceDoc* workspace = document->GetWorkspace();
  workspace->SetStartScene("Plan");
  // A value other than the default of 1000, so that 250 after the reopen can only have come from
  // the file.
  workspace->SetRowLimit(250);
  auto* profile = new KcPublishProfile;
  profile->name = "Web";
  profile->testAction = 2;
  // The profile is handed over to the list; the test does not delete it.
  workspace->GetPublishProfiles()->AddTail(profile);
  // Kinds 0 to 3 are those CreateByKind makes an object for; for kind 4 it answers null, as the
  // window state test shows.
  for (int kind = 0; kind < 4; ++kind) {
    KcPersistentStateEx* state = KcPersistentStateEx::CreateByKind(kind);
    workspace->GetWindowStates()->AddTail(state);
    state->Release();
  }
  // The path of a layout record is a list of objects, here the single step of the scene Plan. The
  // offset differs from zero, so it leaves a trace in the stored bytes.
  KcPropertyBagDLP path;
  path.AddTail(Scene("Plan"));
  workspace->GetNavTreeInfo()->CreateItemInfo(path)->SetOffset(KcWPoint(0.5, 0.25));
  ASSERT_TRUE(SaveWorld());

  bool opened = false;
  KcProjectDoc* again = Open(Path("world/demo.kpx"), &opened);
  ASSERT_TRUE(opened);
  EXPECT_EQ(again->GetQueries()->GetCount(), 2);
  EXPECT_EQ(again->GetConnections()->GetCount(), 2);
  // Looked up in another letter case than the "Logo" it was added under.
  EXPECT_NE(again->FindStockData("logo"), nullptr);
  EXPECT_NE(again->FindExecRes("Heat"), nullptr);
  EXPECT_EQ(again->GetWorkspace()->GetWindowStates()->GetCount(), 4);
  EXPECT_EQ(again->GetNavTreeInfo()->GetRecords().GetCount(), 1);
  EXPECT_EQ(again->GetDatasheetRowLimit(), 250u);
  // The expected order is that of insertion, so the file has to keep the order of the nodes as
  // well as the nodes.
  EXPECT_EQ(BoxNames(again, "Plan"), (std::vector<std::string>{"Wall", "Door"}));
  EXPECT_EQ(again->FindDrawing("Plan", false)->GetLevelCount(), 2);
  std::filesystem::create_directories(Path("copy"));
  CString target = Path("copy/demo.kpx").c_str();
  ASSERT_TRUE(again->DoSaveAs("demo", target, false));
  delete again;
  std::vector<std::string> files;
  // The names are taken from the folder rather than from a fixed list, so a file added by a new
  // kind of content is compared too.
  for (const auto& entry : std::filesystem::directory_iterator(Path("world"))) files.push_back(entry.path().filename());
  // The seven files are demo.kpx, demo.kwx, Scene1, Plan, Sales, Stock and Logo. Connections, the
  // value map, the profile and the window states have no file of their own.
  EXPECT_EQ(files.size(), 7u) << "project, workspace, two scenes, two queries and an image";
  for (const std::string& file : files)
    EXPECT_EQ(ReadBytes(Path("copy/" + file)), ReadBytes(Path("world/" + file))) << file;
}

TEST_F(ProjectFiles, DamagedProjectFilesEndTheOpenWithTheirMessages) {
  // A null message means that the open must fail but the text is left open. The six-byte case
  // holds a correct magic and version and still gets the message of an empty file. In the last
  // case the count is 0x7FFFFFFF with one byte behind it, so the reader has to stop at the end of
  // the data.
  const struct {
    const char* name;
    Bytes bytes;
    bool opens;
    const char* message;
  } cases[] = {
      {"empty", {}, false, "Error: The file is not a Korvane world file."},
      {"six bytes", {0x27, 0x59, 0x41, 0x31, 0x00, 0x03}, false, "Error: The file is not a Korvane world file."},
      {"wrong magic", {0x28, 0x59, 0x41, 0x31, 0x00, 0x03, 0x00, 0x00}, false, "Error: The file is not a Korvane world file."},
      {"version 0x301", {0x27, 0x59, 0x41, 0x31, 0x01, 0x03, 0x00, 0x00}, false, "Error: Unknown file format"},
      {"cut in the scene list", {0x27, 0x59, 0x41, 0x31, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00}, false, nullptr},
      {"a count past the end", {0x27, 0x59, 0x41, 0x31, 0x00, 0x03, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}, false, nullptr},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // Boxes pile up in the fixture's answers, so they are cleared for each case before they are
    // counted.
    answers.boxes.clear();
    // Each case gets a folder of its own, so no workspace or component file of another case can be
    // picked up.
    std::filesystem::create_directories(Path(each.name));
    const std::string path = Path(std::string(each.name) + "/w.kpx");
    WriteBytes(path, each.bytes);
    bool opened = false;
    // Deletes the document that Open returns even for a refused file.
    delete Open(path, &opened);
    EXPECT_EQ(opened, each.opens);
    if (each.message != nullptr) {
      ASSERT_EQ(answers.boxes.size(), 1u);
      EXPECT_EQ(answers.boxes[0], each.message);
    } else if (each.opens) {
      EXPECT_TRUE(answers.boxes.empty());
    }
  }
}

// A damaged workspace must not cost the user the world: the open succeeds, one box is shown and
// the settings come from the defaults.
TEST_F(ProjectFiles, AWorkspaceOfAnotherVersionIsRefusedAndTheWorldOpensWithTheDefaults) {
  ASSERT_TRUE(SaveWorld());
  // Offsets 4 and 8 are the low bytes of the version word and of the row limit. Both are altered
  // so that the test can tell a reader that stops at the version from one that goes on.
  Bytes workspace = ReadBytes(Path("world/demo.kwx"));
  workspace[8] = 0x10;  // a row limit of 16, never read
  workspace[4] = 0x01;  // version 0x101
  WriteBytes(Path("world/demo.kwx"), workspace);
  bool opened = false;
  KcProjectDoc* again = Open(Path("world/demo.kpx"), &opened);
  ASSERT_TRUE(opened);
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "Error: Reading the workspace file failed: its format is not recognised.");
  EXPECT_TRUE(again->GetWorkspace()->IsAutoCompile());
  EXPECT_TRUE(again->IsDatasheetRowLimitOn());
  // The altered limit in the file did not arrive, which shows that the reader took nothing after
  // the refused version.
  EXPECT_EQ(again->GetDatasheetRowLimit(), 1000u);
  EXPECT_TRUE(again->GetWorkspace()->IsModified()) << "the workspace is written at the next save";
  delete again;
}

// A save over several files is all or nothing. One component can be written and a later one
// cannot, so the work already done has to be undone on disk and the modified flags have to stay
// set.
TEST_F(ProjectFiles, AFailedComponentWriteKeepsEveryFileAndEveryChange) {
  ASSERT_TRUE(SaveWorld());
  bool opened = false;
  KcProjectDoc* again = Open(Path("world/demo.kpx"), &opened);
  ASSERT_TRUE(opened);
  // The first scene is written under a new name, then the second, whose
  // name is too long for a file name, cannot be written.
  KcDrawing* second = again->InsertNewDrawing("Second", false);
  ASSERT_NE(second, nullptr);
  // Three hundred characters and the extension exceed the 255-byte limit that common file systems
  // put on one name, so this failure needs no special rights or full disk.
  ASSERT_TRUE(again->RenameNode(second, CString(std::string(300, 'x').c_str())));
  KcDrawing* scene = again->FindDrawing("Scene1", false);
  ASSERT_TRUE(again->RenameNode(scene, "Plan"));
  // Set explicitly so that the renamed scene takes part in the save whatever the rename itself
  // does to the flag.
  scene->GetComponentDoc()->SetModifiedFlag(TRUE);
  // The contents are read into memory before the save, because afterwards an overwritten file
  // could not be compared with anything.
  std::vector<Bytes> before;
  for (const char* file : {"demo.kpx", "demo.kwx", "Scene1.kcx"}) before.push_back(ReadBytes(Path(std::string("world/") + file)));
  EXPECT_FALSE(again->SaveAllFiles(false));
  // The index pairs each file with its entry in before, so both loops have to name the files in
  // the same order.
  int index = 0;
  for (const char* file : {"demo.kpx", "demo.kwx", "Scene1.kcx"})
    EXPECT_EQ(ReadBytes(Path(std::string("world/") + file)), before[index++]) << file;
  // The three are demo.kpx, demo.kwx and Scene1.kcx. A Plan.kcx written before the failure would
  // make it four.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("world")), std::filesystem::directory_iterator()), 3)
      << "no new or temporary file stays behind";
  EXPECT_TRUE(again->IsModified());
  // This includes the scene that could be written. If its flag were cleared, the next save would
  // pass it over although its new file is gone.
  for (POSITION position = again->GetComponentDocs().GetHeadPosition(); position != nullptr;)
    EXPECT_TRUE(again->GetComponentDocs().GetNext(position)->IsModified());
  delete again;
}

// The successful counterpart of the test above: the old file goes once the whole save has worked.
// The third document proves that the project file on disk lists the component under its new name,
// because it has nothing but the files to go by.
TEST_F(ProjectFiles, ASavedRenameWritesTheNewFileAndDropsTheOldOne) {
  ASSERT_TRUE(SaveWorld());
  bool opened = false;
  KcProjectDoc* again = Open(Path("world/demo.kpx"), &opened);
  ASSERT_TRUE(opened);
  ASSERT_TRUE(again->RenameNode(again->FindDrawing("Scene1", false), "Plan"));
  again->FindDrawing("Plan", false)->GetComponentDoc()->SetModifiedFlag(TRUE);
  EXPECT_TRUE(again->SaveAllFiles(false));
  EXPECT_TRUE(std::filesystem::exists(Path("world/Plan.kcx")));
  EXPECT_FALSE(std::filesystem::exists(Path("world/Scene1.kcx")));
  delete again;
  KcProjectDoc* third = Open(Path("world/demo.kpx"), &opened);
  ASSERT_TRUE(opened);
  EXPECT_NE(third->FindDrawing("Plan", false), nullptr);
  delete third;
}

// Pins the order of the questions and what a No does. Components are asked about before the
// project file, and the first No ends the save.
TEST_F(ProjectFiles, ASaveOverFilesChangedOnDiskAsksFirstAndNoWritesNothing) {
  ASSERT_TRUE(SaveWorld());
  bool opened = false;
  KcProjectDoc* again = Open(Path("world/demo.kpx"), &opened);
  ASSERT_TRUE(opened);
  again->FindDrawing("Scene1", false)->GetComponentDoc()->SetModifiedFlag(TRUE);
  again->SetModifiedFlag(TRUE);
  // Only the time stamp moves and the bytes stay the same, so the change is noticed by time. A
  // step of 100 seconds is well above the resolution of any common file system.
  const auto later = std::filesystem::last_write_time(Path("world/Scene1.kcx")) + std::chrono::seconds(100);
  std::filesystem::last_write_time(Path("world/Scene1.kcx"), later);
  std::filesystem::last_write_time(Path("world/demo.kpx"), later);
  const Bytes scene = ReadBytes(Path("world/Scene1.kcx"));
  // A single answer is enough although two files were changed, because after No to the scene the
  // project file is not asked about.
  answers.boxButtons = {IDNO};
  EXPECT_FALSE(again->SaveAllFiles(false));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "The file " + Path("world/Scene1.kcx") + " was changed on disk since it was read. Write over it?");
  EXPECT_EQ(ReadBytes(Path("world/Scene1.kcx")), scene);
  // The stamp lies in the future, so a write would have replaced it with the current time. This
  // catches even a write of identical bytes.
  EXPECT_EQ(std::filesystem::last_write_time(Path("world/Scene1.kcx")), later);

  // Yes to the component, No to the project file.
  answers.boxes.clear();
  // The buttons are used in the order of the boxes: Yes lets the component through, No stops at
  // the project file.
  answers.boxButtons = {IDYES, IDNO};
  EXPECT_FALSE(again->SaveAllFiles(false));
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_EQ(answers.boxes[1], "The file " + Path("world/demo.kpx") + " was changed on disk since it was read. Write over it?");
  EXPECT_EQ(std::filesystem::last_write_time(Path("world/demo.kpx")), later);
  // The component has been agreed to, but the world as a whole is still unsaved, so its flag must
  // survive.
  EXPECT_TRUE(again->IsModified());
  delete again;
}

// Two refusals with different texts. The second folder holds a project file too, yet the message
// is the one about writing over a file, so an existing target takes precedence over a folder that
// holds a world.
TEST_F(ProjectFiles, SaveAsRefusesAFolderHoldingAWorldAndAnExistingFile) {
  std::filesystem::create_directories(Path("taken"));
  // The upper-case extension shows that the search for a world ignores letter case. The single
  // byte of content is no valid project, so the name alone decides.
  WriteBytes(Path("taken/other.KPX"), {1});
  CString target = Path("taken/demo.kpx").c_str();
  EXPECT_FALSE(document->DoSaveAs("demo", target, false));
  std::filesystem::create_directories(Path("file"));
  WriteBytes(Path("file/demo.kpx"), {1});
  target = Path("file/demo.kpx").c_str();
  EXPECT_FALSE(document->DoSaveAs("demo", target, false));
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_EQ(answers.boxes[0], "A world already exists in this folder. Enter a new location.");
  EXPECT_EQ(answers.boxes[1], "A world cannot be written over another file. Choose another name.");
  // Only other.KPX is left, so the refused save created nothing next to it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("taken")), std::filesystem::directory_iterator()), 1);
}

// The failure comes while the project file is being written, after the header could already have
// gone out. The file on disk must still be the earlier one.
TEST_F(ProjectFiles, AnAbortedStoreKeepsThePreviousProjectFile) {
  ASSERT_TRUE(SaveWorld());
  const Bytes before = ReadBytes(Path("world/demo.kpx"));
  // A scene without a saved component cannot be listed.
  KcDrawing* drawing = document->InsertNewDrawing("Unsaved", false);
  ASSERT_NE(drawing, nullptr);
  // OnSaveDocument is called directly. DoSaveAs would write the components first, and the new
  // scene would then have a file to be listed with.
  EXPECT_FALSE(document->OnSaveDocument(Path("world/demo.kpx").c_str()));
  // Two boxes are counted, but only the text of the first is pinned.
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_EQ(answers.boxes[0], "Error: The world file could not be written.");
  EXPECT_EQ(ReadBytes(Path("world/demo.kpx")), before);
}

// Follows an image through adding, look-up and removal, and checks that the stock item and the
// component holding it stay in step.
TEST_F(ProjectFiles, AnImageLivesInAComponentAndItsStockItemGoesWithIt) {
  auto* image = new KcStockImage("Logo", nullptr);
  ASSERT_TRUE(document->AddStockData(image));
  // The same object is offered a second time and refused because of its name, which also keeps the
  // world at one component for the image.
  EXPECT_FALSE(document->AddStockData(image)) << "a name in use";
  KcComponentDoc* component = nullptr;
  // The test releases this component at the end. Its reference also keeps the object readable
  // after RemoveStockData, when the flag is checked once more.
  ASSERT_TRUE(document->FindImageComponent(image, &component));
  EXPECT_EQ(component->GetComponentName(), "Logo");
  EXPECT_TRUE(component->IsInProject());
  DWORD id = 0;
  DWORD again = 0;
  // Both spellings have to lead to one id. A look-up that registered a new entry for each spelling
  // would answer two.
  ASSERT_TRUE(document->GetStockItemId("LOGO", id));
  ASSERT_TRUE(document->GetStockItemId("logo", again));
  EXPECT_EQ(id, again) << "registered once";
  EXPECT_FALSE(document->GetStockItemId("Other", again));
  ASSERT_TRUE(document->RemoveStockData(image));
  EXPECT_EQ(document->FindStockData("Logo"), nullptr);
  EXPECT_FALSE(component->IsInProject()) << "the component is set aside at the next save";
  component->Release();
  image->Release();
}

// ------------------------------------------------------------ component files

class ComponentFiles : public ProjectFiles {};

// A component without content can be written but not read back. Its kind word is 0, which the
// reader treats like any kind it does not know.
TEST_F(ComponentFiles, AnEmptyDocumentWritesTheHeaderThatReadingRefuses) {
  // The document registers the new component, so the end of the test takes two steps:
  // RemoveComponentDoc for the registration and Release for the test's own reference.
  KcComponentDoc* doc = document->CreateComponentDoc();
  ASSERT_NE(doc, nullptr);
  const std::string path = Path("empty.kcx");
  ASSERT_TRUE(doc->WriteFile(path.c_str()));
  // The same eight bytes that start a scene file, except that the kind word is 0 instead of 5.
  EXPECT_EQ(ReadBytes(path), (Bytes{0x03, 0x02, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00}));
  EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "Error: The file holds an unknown element.");

  // Kind 3 holds nothing; asked for a scene it names its own kind.
  answers.boxes.clear();
  WriteBytes(path, {0x03, 0x02, 0x01, 0x00, 0x00, 0x01, 0x03, 0x00});
  // The component information below holds the bare name "empty.kcx", so the folder has to be set
  // before LoadDrawing can find the file.
  doc->SetFolderFromPath(Path("w.kpx").c_str());
  KcDrawing* drawing = nullptr;
  EXPECT_FALSE(doc->LoadDrawing(KcComponentInfo("Plan", "empty.kcx", true), &drawing));
  ASSERT_EQ(answers.boxes.size(), 1u);
  // The message takes the name from the component information and the full path from resolving it;
  // neither is stored in the file.
  EXPECT_EQ(answers.boxes[0], "Error: Unexpected definition of Prototype 'Plan' in the file '" + path + "'.");
  document->RemoveComponentDoc(doc);
  doc->Release();
}

TEST_F(ComponentFiles, DamagedFilesShowTheirMessages) {
  // The checks run in the order magic, version, kind. With six bytes there is no kind at all and
  // the format is reported as unknown. With seven the kind is cut in half, and only the failure is
  // required, not its text.
  const struct {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"six bytes", {0x03, 0x02, 0x01, 0x00, 0x00, 0x01}, "Error: Unknown file format"},
      {"wrong magic", {0x04, 0x02, 0x01, 0x00, 0x00, 0x01, 0x05, 0x00}, "Error: Unknown file format"},
      {"version 0x101", {0x03, 0x02, 0x01, 0x00, 0x01, 0x01, 0x05, 0x00}, "Error: Unknown file format"},
      {"kind 9", {0x03, 0x02, 0x01, 0x00, 0x00, 0x01, 0x09, 0x00}, "Error: The file holds an unknown element."},
      {"seven bytes", {0x03, 0x02, 0x01, 0x00, 0x00, 0x01, 0x05}, nullptr},
      {"a cut scene", {0x03, 0x02, 0x01, 0x00, 0x00, 0x01, 0x05, 0x00, 0x02}, nullptr},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    answers.boxes.clear();
    // One path serves all cases, since WriteBytes replaces the content each time.
    const std::string path = Path("damaged.kcx");
    WriteBytes(path, each.bytes);
    // A fresh component for each case, so that the kind checked below cannot be left over from an
    // earlier one.
    KcComponentDoc* doc = document->CreateComponentDoc();
    EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
    if (each.message != nullptr) {
      ASSERT_EQ(answers.boxes.size(), 1u);
      EXPECT_EQ(answers.boxes[0], each.message);
    }
    // This holds for the cut scene as well, whose kind word 5 is complete. The kind is not kept
    // when the content behind it fails to load.
    EXPECT_EQ(doc->GetComponentKind(), KcComponentDoc::KindNone);
    document->RemoveComponentDoc(doc);
    doc->Release();
  }
}

TEST(ComponentPaths, StripCopyNumber) {
  // The folder and the extension go first, with either slash as separator: "/w/a(12).kcx" becomes
  // "a(12)", then the title "a" and the number 12. A number counts only when it consists of digits
  // in parentheses at the very end, so "a()", "a(2b)" and "a(2)b" keep their text and answer -1.
  const struct {
    const char* path;
    const char* title;
    int number;
  } cases[] = {{"/w/a(12).kcx", "a", 12}, {"(2)x.kcx", "(2)x", -1}, {"a().kcx", "a()", -1},
               {"a(2b).kcx", "a(2b)", -1}, {"a(2)b.kcx", "a(2)b", -1}, {"Plan.kcx", "Plan", -1},
               {"C:\\W\\Plan(3).kcx", "Plan", 3}};
  for (const auto& each : cases) {
    // Starts at 0, a value that no case expects, so a function that left it unset would be
    // noticed.
    int number = 0;
    EXPECT_EQ(StripCopyNumber(each.path, &number), each.title) << each.path;
    EXPECT_EQ(number, each.number) << each.path;
  }
  // Each slash, backslash and control character becomes one underscore, so the length stays the
  // same. Of leading dots only the first is replaced, which turns ".." into "_.".
  EXPECT_EQ(MakeSafeFileName("a/b\\c\td"), "a_b_c_d");
  EXPECT_EQ(MakeSafeFileName(".hidden"), "_hidden");
  EXPECT_EQ(MakeSafeFileName(".."), "_.");
}

// Runs one component through the choice of its file path: first a name that is taken, then
// renames, then a file from another folder.
TEST_F(ComponentFiles, UniquePathsAvoidFilesOnDiskAndClaimedPaths) {
  KcDrawing* drawing = document->InsertNewDrawing("Plan", false);
  ASSERT_NE(drawing, nullptr);
  KcComponentDoc* doc = drawing->GetComponentDoc();
  doc->SetFolderFromPath(Path("w.kpx").c_str());
  WriteBytes(Path("Plan.kcx"), {});
  // Plan.kcx exists on disk and Plan(2).kcx is claimed without existing. Both are passed over, so
  // the first free name is Plan(3). Claimed paths matter because several components can be placed
  // before any of them is written.
  CStringList claimed;
  claimed.AddTail(Path("Plan(2).kcx").c_str());
  EXPECT_EQ(std::string(doc->BuildUniquePath(claimed)), Path("Plan(3).kcx"));

  // A file named after the scene keeps its number when only the letter case
  // of the name changed.
  ASSERT_TRUE(document->RenameNode(drawing, "plan"));
  doc->SetPathName(Path("plan(2).kcx").c_str(), FALSE);
  // Called while the path and the scene's name still agree, so that the component is known to be
  // named after its scene. After the rename the two would no longer match by spelling.
  doc->UpdatePlacementFlags();
  ASSERT_TRUE(document->RenameNode(drawing, "Plan"));
  EXPECT_EQ(std::string(doc->BuildUniquePath(CStringList())), Path("Plan(2).kcx"));
  // With a truly different name the old number means nothing, so the search starts again from the
  // plain name.
  ASSERT_TRUE(document->RenameNode(drawing, "Site"));
  EXPECT_EQ(std::string(doc->BuildUniquePath(CStringList())), Path("Site.kcx"));
  // A file outside the project folder is copied in.
  doc->SetPathName("/elsewhere/Site.kcx", FALSE);
  doc->UpdatePlacementFlags();
  EXPECT_FALSE(doc->IsInsideProjectFolder());
  // The name is kept and the folder becomes that of the project, which is what the later save
  // writes to.
  EXPECT_EQ(std::string(doc->BuildUniquePath(CStringList())), Path("Site.kcx"));

  // Backslashes are turned into slashes, and a relative path is put under the project folder:
  // "scenes\\a.kcx" becomes folder + "/scenes/a.kcx". Drive, server and rooted paths keep their
  // place. A question mark or a control character is refused, but the resolved path is filled in
  // all the same.
  const struct {
    const char* stored;
    const char* resolved;
    bool accepted;
  } paths[] = {{"scenes\\a.kcx", "scenes/a.kcx", true},
               {"D:\\x\\a.kcx", "D:/x/a.kcx", true},
               {"\\\\server\\share\\a.kcx", "//server/share/a.kcx", true},
               {"/abs/a.kcx", "/abs/a.kcx", true},
               {"a?.kcx", "a?.kcx", false},
               {"a\t.kcx", "a\t.kcx", false}};
  for (const auto& each : paths) {
    CString resolved;
    EXPECT_EQ(doc->ResolvePath(each.stored, resolved), each.accepted) << each.stored;
    // An expected path that starts with a slash or has a colon as second character is absolute and
    // is compared as it stands; the others get the folder in front. Reading the second character
    // needs entries of at least two characters.
    const std::string expected = each.resolved[0] == '/' || each.resolved[1] == ':'
                                     ? std::string(each.resolved)
                                     : folder.Path() + "/" + each.resolved;
    EXPECT_EQ(std::string(resolved), expected);
  }
}

TEST_F(ComponentFiles, AComponentRecordIsNameFolderRelativePathAndFlag) {
  const KcComponentInfo info("Scene1", "Scene1.kcx", true);
  // Serialize handles both directions and is therefore not const. The cast removes the const for a
  // call that stores.
  const Bytes bytes = Store([&](CArchive& ar) { const_cast<KcComponentInfo&>(info).Serialize(ar); });
  EXPECT_EQ(bytes, (Bytes{0x00, 0x01, 0x06, 'S', 'c', 'e', 'n', 'e', '1', 0x0A, 'S', 'c', 'e', 'n', 'e', '1', '.',
                          'k', 'c', 'x', 0x01}));
  KcComponentInfo read;
  Bytes flagged = bytes;
  // The flag is written as 1, but any other value than zero has to be read as true.
  flagged.back() = 7;
  ASSERT_TRUE(Load(flagged, [&](CArchive& ar) { read.Serialize(ar); }));
  EXPECT_TRUE(read.m_namedAfterComponent);
  // A version word 0x101, two empty strings and a flag. Apart from its version the record is
  // complete, so the version is the reason for the refusal and not missing data.
  EXPECT_FALSE(Load(Bytes{0x01, 0x01, 0x00, 0x00, 0x00}, [&](CArchive& ar) { read.Serialize(ar); }));
}

// ---------------------------------------------------------- older projects

// An older project body with no scene, query or image: the fields of the
// version in order.
// A project file of an older release: its scenes (one, "Start", with a
// rectangle on each of two levels) inline.
Bytes OlderProject(WORD version) {
  // The fields have to be in the order in which the reader takes them, as nothing in the body
  // marks where one ends. The conditions on the version decide which fields exist: a body of 0x108
  // has the connections and the two dropped parts, 0x112 lacks the connections, and 0x113 ends
  // with the publish profiles.
  return Store([&](CArchive& ar) {
    ar << KcProjectDoc::kFileMagic << version;
    // The scene is built without a document. The list keeps it after the AddTail, so the creator's
    // reference can go before the list is written.
    KcDrawingDLP scenes;
    auto* start = new KcDrawing("Start");
    AddBox(start, "Box");
    start->AddNewLevel(false);
    scenes.AddTail(start);
    start->Release();
    scenes.Serialize(ar);
    ar << CString("Start");
    ar << static_cast<WORD>(0x100) << static_cast<DWORD>(0);  // queries
    KcVariableDLP().Serialize(ar);
    KcViewerClassHDP classes;
    classes.Serialize(ar);
    KcExecResDLP().Serialize(ar);
    if (version != 0x112) KcDbConnInfoDLP().Serialize(ar);
    ar << static_cast<BYTE>(0);  // auto-compile off
    if (version < 0x113) ar << CString("dropped");
    if (version < 0x112) ar << static_cast<WORD>(0x101) << CString("a") << CString("b") << static_cast<BYTE>(1)
                            << static_cast<short>(2) << CString("c");
    KcPageSetupDLP().Serialize(ar);
    KcStockDataDLP().Serialize(ar);
    KcNavTreeInfo(nullptr).Serialize(ar);
    // The row limit exists from 0x109 on. A negative value is written so that the reader's
    // handling of the sign shows, and so that it cannot be taken for the default of 1000.
    if (version >= 0x109) ar << static_cast<BYTE>(0) << static_cast<int32_t>(-5);
    if (version >= 0x110) KcPersistentStateDLP().Serialize(ar);
    if (version == 0x112) ar << static_cast<WORD>(0x100) << static_cast<WORD>(0) << CString("gone");
    if (version == 0x113) {
      KcPublishProfileDLP profiles;
      // The list takes the new profile over. Its content does not matter; the reading test counts
      // the profiles.
      profiles.AddTail(new KcPublishProfile);
      profiles.Serialize(ar);
    }
  });
}

TEST_F(ProjectFiles, OlderBodiesOpenAndAreConvertedWhateverTheExtension) {
  // The three versions are chosen so that each condition in OlderProject is met by one of them and
  // missed by another.
  for (const WORD version : {0x108, 0x112, 0x113}) {
    SCOPED_TRACE(version);
    answers.boxes.clear();
    // The number is put out in decimal, so 0x108 gives the folder "old264", 0x112 "old274" and
    // 0x113 "old275".
    const std::string name = "old" + std::to_string(version);
    std::filesystem::create_directories(Path(name));
    WriteBytes(Path(name + "/w.kpx"), OlderProject(version));
    bool opened = false;
    KcProjectDoc* old = Open(Path(name + "/w.kpx"), &opened);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_TRUE(old->IsConverted());
    EXPECT_EQ(old->GetFileVersion(), version);
    EXPECT_EQ(old->GetWorkspace()->GetStartScene(), "Start");
    EXPECT_FALSE(old->GetWorkspace()->IsAutoCompile());
    // A body of 0x108 has no row limit, so the default applies there; the other two carry -5.
    EXPECT_EQ(old->GetWorkspace()->GetRowLimit(), version >= 0x109 ? -5 : 1000);
    EXPECT_EQ(old->GetPublishProfiles()->GetCount(), version == 0x113 ? 1 : 0);
    ASSERT_NE(old->FindDrawing("Start", false), nullptr);
    EXPECT_EQ(old->FindDrawing("Start", false)->GetLevelCount(), 2);
    EXPECT_EQ(BoxNames(old, "Start"), std::vector<std::string>{"Box"});
    // The target has to be a folder without a world in it, because a save into one that holds a
    // project file is refused.
    std::filesystem::create_directories(Path(name + "/new"));
    // Saving asks first (No writes nothing), then asks for the new folder.
    answers.boxButtons = {IDNO};
    // The answer No comes before any file dialog, so no dialog answer needs to be queued for this
    // call.
    EXPECT_FALSE(old->DoFileSave());
    EXPECT_FALSE(std::filesystem::exists(Path(name + "/new/w.kpx")));
    answers.boxButtons = {IDYES};
    // Types the path into the file name box of the common file dialog, edt1, and closes it with
    // OK.
    answers.dialogAnswers.push_back(
        korvane::DialogAnswer{{korvane::DialogControlValue::Text(edt1, Path(name + "/new/w.kpx"))}, IDOK});
    EXPECT_TRUE(old->DoFileSave());
    // The boxes were cleared at the start of the round, so the first one is the question that was
    // answered with No.
    EXPECT_EQ(answers.boxes.front(),
              "The world w was made by an earlier release. Save it in the current file format, in a folder of its own?");
    EXPECT_FALSE(old->IsConverted());
    EXPECT_EQ(std::string(old->GetPathName()), Path(name + "/new/w.kpx"));
    delete old;
    // A separate document reads the converted files, which shows that the content of the old body
    // was carried over into component and workspace files in the current format.
    KcProjectDoc* saved = Open(Path(name + "/new/w.kpx"), &opened);
    EXPECT_TRUE(opened);
    EXPECT_EQ(saved->GetFileVersion(), KcProjectDoc::kFileVersion);
    EXPECT_EQ(saved->GetWorkspace()->GetStartScene(), "Start");
    EXPECT_EQ(BoxNames(saved, "Start"), std::vector<std::string>{"Box"});
    delete saved;
  }
}

// Writes a component file holding the item (handed over) and answers its
// path.
template <class Item, class Setter>
std::string WriteComponent(const std::string& path, Item* item, Setter setter) {
  // Made with new rather than CreateComponentDoc, so the component belongs to no world and the
  // last Release ends it.
  KcComponentDoc* doc = new KcComponentDoc;
  (doc->*setter)(item);
  // The component holds the item from the setter on, so the reference handed over by the caller
  // can go before the file is written. The check after it is an EXPECT, since an ASSERT would need
  // a function returning void.
  item->Release();
  EXPECT_TRUE(doc->WriteFile(path.c_str()));
  doc->Release();
  return path;
}

// A CCmdUI that keeps the text its handler sets.
class ComponentMenuText : public CCmdUI {
 public:
  // Replaces the setting of a real menu item. The parameter hides the member of the same name,
  // which is why the assignment goes through this.
  void SetText(LPCTSTR text) override { this->text = text; }
  std::string text;
};

// Sends the menu commands to the component itself. Its own two are handled there, and the file
// command of the world is passed on to the document.
TEST_F(ProjectFiles, AComponentSavesItselfAndPassesTheWorldsFileCommandsOn) {
  CWinApp app("korbench_tests");  // asks for the new file name
  ASSERT_TRUE(SaveWorld());
  KcComponentDoc* component = Scene("Scene1")->GetComponentDoc();
  ASSERT_NE(component, nullptr);
  // The component's name is put into the menu text, and the ampersand marks a different access key
  // in each entry.
  for (const auto& [id, text] : {std::pair<UINT, std::string>{ID_SAVE_COMPONENT, "&Save Scene1"},
                                 std::pair<UINT, std::string>{ID_SAVE_COMPONENT_AS, "Save Scene1 &As..."}}) {
    ComponentMenuText menu;
    EXPECT_TRUE(component->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &menu, nullptr));
    EXPECT_EQ(menu.text, text);
  }

  // Saved where it is: the world stays as it was.
  ASSERT_NE(document->InsertColorMap(CString(), false), nullptr);
  document->SetModifiedFlag(FALSE);
  component->SetModifiedFlag(TRUE);
  // Cleared once more after the component was marked, so that a set flag below could only come
  // from the save command.
  document->SetModifiedFlag(FALSE);
  EXPECT_TRUE(component->OnCmdMsg(ID_SAVE_COMPONENT, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(component->IsModified());
  EXPECT_FALSE(document->IsModified());
  // The color map inserted above is there to give the world something to undo. A component saved
  // in its place must leave that history alone.
  EXPECT_NE(GetStudioCommandMgr()->FindUndoCommand(document->GetUndoMgr()), nullptr);

  // Saved under a new name: the world is modified and its history cleared.
  answers.dialogAnswers = {korvane::DialogAnswer{{korvane::DialogControlValue::Text(edt1, Path("world/Copy.kcx"))}, IDOK}};
  EXPECT_TRUE(component->OnCmdMsg(ID_SAVE_COMPONENT_AS, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(std::string(component->GetPathName()), Path("world/Copy.kcx"));
  EXPECT_TRUE(std::filesystem::exists(Path("world/Copy.kcx")));
  EXPECT_TRUE(component->IsInsideProjectFolder());
  // The project file lists the path of the component, so a new path is a change of the world.
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(GetStudioCommandMgr()->FindUndoCommand(document->GetUndoMgr()), nullptr);

  // The world's save reached from the component saves the world.
  EXPECT_TRUE(component->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr));
  // The component has no such command of its own; the cleared flag shows that the document
  // received it.
  EXPECT_FALSE(document->IsModified());
}

// Inserts files from outside the world with a matching, a mismatching and a general command. A
// refused file must leave no component behind, which is checked through the number of components.
TEST_F(ProjectFiles, ExistingComponentFilesAreInsertedByKindAndSavedInTheWorldsFolder) {
  ASSERT_TRUE(SaveWorld());
  std::filesystem::create_directories(Path("elsewhere"));
  const std::string garden = WriteComponent(Path("elsewhere/Garden.kcx"), new KcDrawing("Garden"), &KcComponentDoc::SetDrawing);
  const std::string sales = WriteComponent(Path("elsewhere/Sales.kcx"), new KcQuery("Sales"), &KcComponentDoc::SetQuery);
  // Queues the answer for one file dialog. It has to be called before each insertion, since each
  // one opens a dialog of its own.
  const auto choose = [this](const std::string& path) {
    answers.dialogAnswers.push_back(korvane::DialogAnswer{{korvane::DialogControlValue::Text(edt1, path)}, IDOK});
  };
  // The baseline for the counts below: unchanged after a refusal, one more after the scene is in.
  const INT_PTR components = document->GetComponentDocs().GetCount();

  // A scene file is no query file; nothing stays behind.
  choose(garden);
  EXPECT_FALSE(document->InsertComponentFile(ID_INSERT_EXISTING_QUERY));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "The file does not hold a query. Use Insert Component to insert it.");
  EXPECT_EQ(document->GetComponentDocs().GetCount(), components);

  // Emptied so that the numbers compared below belong to this insertion alone.
  view.hints.clear();
  choose(garden);
  ASSERT_TRUE(document->InsertComponentFile(ID_INSERT_EXISTING_SCENE));
  KcDrawing* inserted = Scene("Garden");
  ASSERT_NE(inserted, nullptr);
  // The whole list is compared, so a second update of the views would fail the test as well.
  EXPECT_EQ(view.Numbers(), std::vector<int>{8});
  ASSERT_NE(inserted->GetComponentDoc(), nullptr);
  // The path already points into the world's folder although nothing has been written there yet.
  // The modified flag checked next is what makes the following save create the file.
  EXPECT_EQ(std::string(inserted->GetComponentDoc()->GetPathName()), Path("world/Garden.kcx"));
  EXPECT_TRUE(inserted->GetComponentDoc()->IsModified());

  // The same scene again: already in the world.
  choose(garden);
  EXPECT_FALSE(document->InsertComponentFile(ID_INSERT_COMPONENT));
  EXPECT_EQ(answers.boxes.back(), "A Scene named 'Garden' is already in this world; it cannot be inserted.");
  // Still one more than at the start: the component that was read for the refused duplicate has
  // been removed again.
  EXPECT_EQ(document->GetComponentDocs().GetCount(), components + 1);

  // Insert Component takes a query file too.
  view.hints.clear();
  choose(sales);
  ASSERT_TRUE(document->InsertComponentFile(ID_INSERT_COMPONENT));
  EXPECT_NE(document->FindQuery("Sales"), nullptr);
  EXPECT_EQ(view.Numbers(), std::vector<int>{1});

  // The first save after the insertions; it turns the planned paths into files.
  ASSERT_TRUE(document->SaveAllFiles(false));
  EXPECT_TRUE(std::filesystem::exists(Path("world/Garden.kcx")));
  EXPECT_TRUE(std::filesystem::exists(Path("world/Sales.kcx")));
  EXPECT_TRUE(std::filesystem::exists(garden)) << "the file elsewhere is kept";
}

TEST_F(ProjectFiles, TheTemplateTitlesNewWorldsAndOpensProjectFilesByExtension) {
  // The number in the file name and the upper-case extension both matter below: one for the titles
  // of new worlds, the other for the choice by extension.
  ASSERT_TRUE(SaveWorld("saved/World3.KPX"));
  KcProjectDocTemplate worlds;
  worlds.LoadTemplate();
  CDocument* first = worlds.OpenDocumentFile(nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTitle(), "World1");
  // An open world titled "World3.KPX" takes the number 3 too.
  CDocument* opened = worlds.OpenDocumentFile(Path("saved/World3.KPX").c_str());
  ASSERT_NE(opened, nullptr) << "the extension's letter case does not count";
  EXPECT_EQ(opened->GetTitle(), "World3.KPX");
  std::vector<std::string> titles;
  // World1 is open and 3 is taken by the opened file, so the next free numbers are 2 and 4.
  for (int i = 0; i < 2; ++i) titles.emplace_back(worlds.OpenDocumentFile(nullptr)->GetTitle());
  EXPECT_EQ(titles, (std::vector<std::string>{"World2", "World4"}));
  // Neither file exists, but they fail for different reasons: the first has an extension the
  // template does not take, the second has the right one and cannot be read.
  EXPECT_EQ(worlds.OpenDocumentFile(Path("saved/notes.txt").c_str()), nullptr);
  EXPECT_EQ(worlds.OpenDocumentFile(Path("saved/missing.kpx").c_str()), nullptr);
  // The path comes in quotes and with a detour through the parent folder. It has to be normalised
  // before it can match the path of the open document.
  EXPECT_EQ(worlds.FindOpenDocument(("\"" + Path("saved/../saved/World3.KPX") + "\"").c_str(), nullptr), opened);
  EXPECT_EQ(worlds.FindOpenDocument(Path("saved/Other.kpx").c_str(), nullptr), nullptr);
  int open = 0;
  for (POSITION position = worlds.GetFirstDocPosition(); position != nullptr; ++open) worlds.GetNextDoc(position);
  // World1, World3.KPX, World2 and World4.
  EXPECT_EQ(open, 4) << "a failed open leaves no document";
  while (worlds.GetFirstDocPosition() != nullptr) {
    // The position is fetched again in every round, because closing removes the document from the
    // template's list and would leave an older position pointing at nothing. The loop ends only
    // through that removal.
    POSITION position = worlds.GetFirstDocPosition();
    worlds.GetNextDoc(position)->OnCloseDocument();
  }
  EXPECT_EQ(worlds.GetLastDocument(), nullptr);
}

TEST_F(ProjectFiles, PageSetupsLiveInTheWorkspaceAndTheirDialogMarksTheWorld) {
  // The first request creates the page setup and later ones answer the same object, so a caller
  // may keep the pointer.
  KcPageSetup* graphics = document->GetPageSetup(KcPageSetup::GRAPHICS);
  ASSERT_NE(graphics, nullptr);
  EXPECT_EQ(document->GetPageSetup(KcPageSetup::GRAPHICS), graphics) << "made once";
  EXPECT_EQ(graphics->GetViewType(), KcPageSetup::GRAPHICS);
  // One answer for two dialogs: the first is cancelled, and the second finds the queue used up and
  // is accepted.
  answers.dialogAnswers = {korvane::DialogAnswer{{}, IDCANCEL}};
  view.hints.clear();
  EXPECT_FALSE(document->EditPageSetup(KcPageSetup::GRAPHICS));
  EXPECT_FALSE(document->IsModified());
  EXPECT_TRUE(document->EditPageSetup(KcPageSetup::GRAPHICS));
  // The hints were cleared before the cancelled dialog, so the single entry also shows that
  // cancelling sent none.
  EXPECT_EQ(view.Numbers(), std::vector<int>{41});
  EXPECT_TRUE(document->IsModified());
  // The setup is kept in the workspace, so that has to be marked too.
  EXPECT_TRUE(document->GetWorkspace()->IsModified());
}

// A world kept in a repository database on each DBMS (SQLite, and
// PostgreSQL on a server the suite starts; a private odbc.ini): read from
// the project table, converted, named after its entry; a name the
// repository does not hold shows 17146 and changes nothing.
class ProjectRepository : public ProjectFiles, public ::testing::WithParamInterface<KeDBMSType> {
 protected:
  // Blobs are files of the test's own folder while it runs.
  ProjectRepository() : m_tempBefore(KcTempFile::GetInstance()->GetTempFilePath()) {
    // The temporary file object is shared by the whole process. The earlier path was saved in the
    // initialiser list, before this line replaces it.
    KcTempFile::GetInstance()->SetTempFilePath((folder.Path() + "/tmp/").c_str());
  }
  // The body runs before the test folder, a member of the base class, is destroyed. Without it
  // later tests would be pointed at a folder that is no longer theirs.
  ~ProjectRepository() override { KcTempFile::GetInstance()->SetTempFilePath(m_tempBefore); }
  // Runs after the last test of the suite. Deleting null is allowed, so a run without PostgreSQL
  // needs no special case, and the reset lets a repeated run start a new server.
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  // The odbc.ini entry of the repository "KorRepo".
  std::string DataSource() {
    // The SQLite repository is a file in the folder of this test, so it needs no server.
    if (GetParam() == SQLITE) return "Driver=SQLite3\nStepAPI=1\nDatabase=" + folder.Path() + "/repo.db\n";
    // Started at the first PostgreSQL test and kept for the suite. A failed start is noted in
    // s_error and a data source is answered all the same, so the caller has to look at s_error
    // before using it.
    if (s_server == nullptr) {
      s_server = new korvane::test::PostgresServer;
      if (!s_server->Start()) s_error = s_server->Error();
    }
    return s_server->SocketDataSource(korvane::test::ScopedOdbcConfig::kPostgresDriver);
  }
  static korvane::test::PostgresServer* s_server;
  static std::string s_error;
  CString m_tempBefore;
};

korvane::test::PostgresServer* ProjectRepository::s_server = nullptr;
std::string ProjectRepository::s_error;

TEST_P(ProjectRepository, AWorldOpensFromTheRepositoryAndAMissingOneSaysSo) {
  // Asked before any repository is set, when the answer has to be false.
  EXPECT_FALSE(document->OpenFromRepository("Alpha")) << "no repository database";
  korvane::test::ScopedOdbcConfig odbc{folder.Path()};
  // Called before the check of s_error, because this call starts the server and fills the error
  // in.
  const std::string source = DataSource();
  ASSERT_TRUE(s_error.empty()) << s_error;
  const char* driver = GetParam() == SQLITE ? "SQLite3" : korvane::test::ScopedOdbcConfig::kPostgresDriver;
  // A name of each DBMS's own: the driver manager keeps what it read of a
  // data source for a while.
  const std::string dsn = GetParam() == SQLITE ? "KorRepoLite" : "KorRepoPg";
  // Lists the data source and then describes it. For SQLite that gives the entry
  // KorRepoLite=SQLite3 and a section [KorRepoLite] with the lines from DataSource.
  odbc.AddUser("[ODBC Data Sources]\n" + dsn + "=" + driver + "\n\n[" + dsn + "]\n" + source);
  KcDbConnInfoODBC info("Repo", dsn.c_str(), "", "", "");
  KcDbms repository(&info);
  KcDbConnOpenOptionsODBC options(&info);
  // The dialogs of the connection are switched off, so the open runs through without a user or
  // fails.
  options.selectDataSource = false;
  options.promptForLogin = false;
  options.useOwnLoginDialog = false;
  options.callerFlag2 = true;
  options.callerFlag3 = false;
  options.canCancelConnect = false;
  ASSERT_TRUE(repository.Open(&options));
  KcSchemaMgr schema(repository.GetDbMgr());
  CString error;
  // Each run starts without the repository (the server is shared).
  if (schema.IsTableInstalled(KORPROJECTS2)) schema.DropTable(KORPROJECTS2, nullptr);
  ASSERT_TRUE(schema.CreateTable(KORPROJECTS2, &error)) << error;
  // The repository keeps the whole project as one body, so the image with its scenes inline can
  // serve as it is.
  const Bytes image = OlderProject(0x113);
  // The length is passed along because the image contains zero bytes; without it the string would
  // end at the first one.
  KcBlob* blob = KcBlob::CreateTempBlob(CString(reinterpret_cast<const char*>(image.data()), image.size()), false);
  ASSERT_NE(blob, nullptr);
  ASSERT_TRUE(schema.InsertProject("Alpha", nullptr, blob, &error)) << error;
  blob->Release();

  document->SetRepositoryDatabase(&repository);
  view.hints.clear();
  ASSERT_TRUE(document->OpenFromRepository("Alpha"));
  EXPECT_TRUE(answers.boxes.empty());
  EXPECT_TRUE(document->IsFromRepository());
  EXPECT_EQ(document->GetProjectName(), "Alpha");
  // A world from the repository goes by its entry's name and has no file path.
  EXPECT_TRUE(document->GetPathName().IsEmpty());
  EXPECT_FALSE(document->IsModified());
  EXPECT_EQ(BoxNames(document, "Start"), std::vector<std::string>{"Box"});
  EXPECT_EQ(view.Numbers(), std::vector<int>{30});

  EXPECT_FALSE(document->OpenFromRepository("Beta"));
  // The whole list is compared, so it also shows that the successful open before it put up no box.
  EXPECT_EQ(answers.boxes, std::vector<std::string>{"The world Beta could not be read from the repository."});
  EXPECT_EQ(BoxNames(document, "Start"), std::vector<std::string>{"Box"}) << "the open world stays";
  // The repository is a local variable and the fixture's document outlives it, so the pointer is
  // taken back before the database is closed.
  document->SetRepositoryDatabase(nullptr);
  repository.CloseDatabase(false);
}

// The instances carry the name of the DBMS instead of an index. GoogleTest accepts only letters,
// digits and underscores in such a name.
INSTANTIATE_TEST_SUITE_P(Dbms, ProjectRepository, ::testing::Values(SQLITE, POSTGRESQL),
                         [](const ::testing::TestParamInfo<KeDBMSType>& info) {
                           return info.param == SQLITE ? "SQLite" : "PostgreSQL";
                         });

// ------------------------------------------------------------- workspace records

TEST(PublishProfiles, StoredProfilesNeverStoreIntoARepository) {
  // Both repository fields are set, so the checks after reading show that they are dropped by the
  // record and not merely empty from the start.
  KcPublishProfile profile;
  profile.name = "Web";
  profile.storeInRepository = true;
  profile.repositoryConnection = "Repo";
  profile.testAction = 2;
  profile.activeXTemplate = "page.kht";
  profile.writeXmlParts = true;
  auto* connection = new KcDbConnInfoODBC;
  connection->SetName("Conn1");
  profile.connections->AddTail(connection);
  const Bytes bytes = Store([&](CArchive& ar) { profile.Serialize(ar); });
  KcPublishProfile read;
  ASSERT_TRUE(Load(bytes, [&](CArchive& ar) { read.Serialize(ar); }));
  EXPECT_EQ(read.name, "Web");
  EXPECT_FALSE(read.storeInRepository);
  EXPECT_TRUE(read.repositoryConnection.IsEmpty());
  EXPECT_EQ(read.testAction, 2) << "the world file stays what is opened";
  EXPECT_TRUE(read.writeXmlParts);
  // Found under another letter case than the one it was stored with.
  ASSERT_NE(read.GetConnection("conn1"), nullptr);
  // "Repo" takes a length byte and four characters, the empty name of the read profile just the
  // length byte. That makes the difference of 4, and all other fields have to keep their size.
  EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }).size(), bytes.size() - 4) << "without the connection's name";

  // Older records: 0x200 lacks the template, 0x201 has it but no XML flag.
  for (const WORD version : {0x200, 0x201}) {
    Bytes older = bytes;
    // The version word is stored low byte first and its high byte is already 0x02, so one byte is
    // enough to turn the record into an older one. The fields which that version lacks may stay
    // unread, since Load does not ask for every byte to be used.
    older[0] = static_cast<unsigned char>(version & 0xFF);
    KcPublishProfile old;
    ASSERT_TRUE(Load(older, [&](CArchive& ar) { old.Serialize(ar); }));
    EXPECT_EQ(old.activeXTemplate, version == 0x200 ? "" : "page.kht");
    EXPECT_FALSE(old.writeXmlParts);
  }
  Bytes unknown = bytes;
  // Makes the version 0x203, which the reader does not know.
  unknown[0] = 0x03;
  EXPECT_FALSE(Load(unknown, [&](CArchive& ar) { KcPublishProfile().Serialize(ar); }));
  EXPECT_FALSE(Load(Bytes{0x00, 0x01, 0xFF, 0xFF}, [&](CArchive& ar) { KcPublishProfileDLP().Serialize(ar); }));

  // A separator is added in the style of the address: a slash for a URL, a backslash for a drive
  // path. An empty address stays empty, and one that already ends in a slash gets no second one.
  const struct {
    const char* url;
    const char* shown;
  } urls[] = {{"http://host/worlds", "http://host/worlds/"}, {"C:\\worlds", "C:\\worlds\\"}, {"", ""},
              {"http://host/", "http://host/"}};
  for (const auto& each : urls) {
    profile.serverURL = each.url;
    EXPECT_EQ(profile.GetServerURL(true), each.shown);
  }
}

// Builds one state of each kind, pins the bytes of one and sends all four through a store, a load
// and a second store.
TEST(WindowStates, RecordsOfEveryKindReadBack) {
  KcPersistentStateDLP states;
  // The casts in this test rest on the numbering of the kinds: 2 world frame, 1 graphics frame, 0
  // data frame, 3 world tree. CreateByKind answers the base type, so a changed number would make a
  // cast wrong without a message.
  auto* world = static_cast<KcWorldFrameStateEx*>(KcPersistentStateEx::CreateByKind(2));
  world->m_view = 3;
  world->m_wasActive = true;
  states.AddTail(world);
  world->Release();
  auto* scene = static_cast<KcGraphicsFrameStateEx*>(KcPersistentStateEx::CreateByKind(1));
  scene->m_drawingPath = "Scene1";
  scene->m_levelIndex = 1;
  states.AddTail(scene);
  scene->Release();
  auto* query = static_cast<KcDataFrameStateEx*>(KcPersistentStateEx::CreateByKind(0));
  query->m_queryName = "Sales";
  query->m_viewMode = 2;
  states.AddTail(query);
  query->Release();
  auto* tree = static_cast<KcWorldTreeStateEx*>(KcPersistentStateEx::CreateByKind(3));
  tree->m_itemStates.Add(0x22);
  states.AddTail(tree);
  tree->Release();
  EXPECT_EQ(KcPersistentStateEx::CreateByKind(4), nullptr);

  KcPersistentStateDLP one;
  one.AddTail(states.GetHead());
  const Bytes bytes = Store([&](CArchive& ar) { one.Serialize(ar); });
  // List 0x101, one entry of kind 2: the child-frame part (placement 44
  // bytes long, show command 1, the rest 0, was active), then the view.
  Bytes expected = {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x02, 44, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  // The placement is 44 bytes long. Its length, flags and show command take the first 12, so 32
  // zero bytes remain for two points of 8 bytes and a rectangle of 16.
  expected.resize(expected.size() + 32, 0);
  // The active flag, the word 0x200 and the view 3 as a four-byte number. With the 22 bytes listed
  // and the 32 zeros this makes a record of 61 bytes.
  for (const unsigned char byte : {0x01, 0x00, 0x02, 0x03, 0x00, 0x00, 0x00}) expected.push_back(byte);
  EXPECT_EQ(bytes, expected);

  const Bytes all = Store([&](CArchive& ar) { states.Serialize(ar); });
  KcPersistentStateDLP read;
  ASSERT_TRUE(Load(all, [&](CArchive& ar) { read.Serialize(ar); }));
  ASSERT_EQ(read.GetCount(), 4);
  // Storing again covers the fields that are not looked at one by one: a value lost on reading
  // would change the bytes.
  EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), all);

  // The third case has a valid kind 2 with a record version it does not know. In the last, the
  // count is 0x7FFFFFFF and a single empty entry follows, so the reader meets the end of the data
  // at the second one.
  const struct {
    const char* name;
    Bytes bytes;
  } damaged[] = {{"list version 0x102", {0x02, 0x01, 0x00, 0x00, 0x00, 0x00}},
                 {"kind 4", {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00}},
                 {"record version 0x201", {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x02}},
                 {"a count past the end", {0x01, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF}}};
  for (const auto& each : damaged) {
    KcPersistentStateDLP list;
    EXPECT_FALSE(Load(each.bytes, [&](CArchive& ar) { list.Serialize(ar); })) << each.name;
  }
  // Empty entries are skipped.
  KcPersistentStateDLP skipped;
  // The count is one and the kind word is FF FF, which stands for an empty entry. The load
  // succeeds and the list stays empty, so the count in the file may be larger than that of the
  // list.
  ASSERT_TRUE(Load(Bytes{0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF}, [&](CArchive& ar) { skipped.Serialize(ar); }));
  EXPECT_EQ(skipped.GetCount(), 0);
}

TEST(WindowStates, OlderListsConvertTheirObjects) {
  // A version 0x100 list with one older world frame state: a new class
  // record, then the older child-frame record with a four-byte flag.
  const Bytes older = Store([](CArchive& ar) {
    ar << static_cast<WORD>(0x100) << static_cast<int32_t>(1);
    // The way MFC introduces a class in an archive: the tag 0xFFFF, the schema number and the
    // length of the class name, followed by its characters without a terminating zero.
    // "KcWorldFrameState" has 17 letters.
    ar << static_cast<WORD>(0xFFFF) << static_cast<WORD>(1) << static_cast<WORD>(17);
    ar.Write("KcWorldFrameState", 17);
    ar << static_cast<WORD>(0x101);
    KsWindowPlacement().Serialize(ar);
    // The active flag takes four bytes here, while the current record uses one. The record version
    // 0x101 and the view 5 follow.
    ar << static_cast<int32_t>(1) << static_cast<WORD>(0x101) << static_cast<int32_t>(5);
  });
  KcPersistentStateDLP read;
  ASSERT_TRUE(Load(older, [&](CArchive& ar) { read.Serialize(ar); }));
  ASSERT_EQ(read.GetCount(), 1);
  // The archive names the older class without Ex, but the list holds the converted object, so the
  // cast goes to the current type.
  const auto* state = static_cast<KcWorldFrameStateEx*>(read.GetHead());
  EXPECT_EQ(state->GetKind(), KcPersistentStateEx::WorldFrame);
  EXPECT_EQ(state->m_view, 5);
  EXPECT_TRUE(state->m_wasActive);
}

// Tests of the navigation layout need the fixture's world but no files.
class NavLayout : public korbench_test::ProjectFixture {};

// In a batch the records are found through an index made at the first
// look-up; it answers as the walk over the records does (the first record of
// a path, letter case ignored, records made in the batch too) and goes with
// the batch, so names changed afterwards are read again.
TEST_F(NavLayout, ABatchFindsWhatTheWalkFindsAndForgetsItsIndexAtItsEnd) {
  // A layout of the test's own, bound to the fixture's document so that its paths can be resolved
  // there.
  KcNavTreeInfo layout(document);
  KcPropertyBagDLP scene;
  scene.AddTail(Scene("Scene1"));
  KcNavItemInfo* first = layout.CreateItemInfo(scene);
  // A second record for the same path is allowed. It is there to show that look-ups answer the
  // earlier one.
  KcNavItemInfo* second = layout.CreateItemInfo(scene);
  ASSERT_NE(first, second);
  KcPropertyBagDLP lower;
  lower.AddTail(Scene("scene1"));
  for (bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "in a batch" : "walked");
    // The optional starts the batch in the second round only and ends it with the round. Both
    // rounds run the same expectations, so the index has to agree with the plain walk.
    std::optional<KcNavTreeInfo::KcLookupBatch> batch;
    if (batched) batch.emplace(&layout);
    EXPECT_EQ(layout.FindItemInfo(scene), first);
    EXPECT_EQ(layout.FindItemInfo(lower), first) << "letter case is ignored";
    EXPECT_EQ(layout.FindItemInfo(KcPropertyBagDLP()), nullptr);
    KcNavItemInfo* general = layout.CreateItemInfo(KcPropertyBagDLP());
    EXPECT_EQ(layout.FindItemInfo(KcPropertyBagDLP()), general) << "a record made after the first look-up";
    layout.CreateItemInfo(KcPropertyBagDLP());
    EXPECT_EQ(layout.FindItemInfo(KcPropertyBagDLP()), general) << "the first record of the path";
    // In the second round this happens inside the batch, so the index has to be emptied together
    // with the records; otherwise it would lead to records that are gone.
    layout.RemoveAll();
    EXPECT_EQ(layout.FindItemInfo(scene), nullptr) << "emptied";
    // Puts the pair of records back for the next round and for the checks after the loop.
    first = layout.CreateItemInfo(scene);
    second = layout.CreateItemInfo(scene);
  }
  {
    // The scope closes the batch before the rename below. Its look-up has built an index with the
    // old name, which must not outlive it.
    KcNavTreeInfo::KcLookupBatch outer(&layout);
    EXPECT_EQ(layout.FindItemInfo(scene), first);
  }
  // Renamed between batches: found under the new name only.
  ASSERT_TRUE(document->RenameNode(Scene("Scene1"), "Plan"));
  KcNavTreeInfo::KcLookupBatch outer(&layout);
  {
    // A batch inside another one. It ends while the outer one goes on, and the look-ups after it
    // still have to answer correctly.
    KcNavTreeInfo::KcLookupBatch inner(&layout);
    EXPECT_EQ(layout.FindItemInfo(scene), first);
  }
  KcPropertyBagDLP other;
  other.AddTail(Scene("Plan"));
  EXPECT_EQ(layout.FindItemInfo(other), first);
  // A drawing outside the world that happens to have the old name. Looking it up asks for that
  // name alone, without the renamed scene being involved.
  auto* named = new KcDrawing("Scene1");
  KcPropertyBagDLP unrelated;
  unrelated.AddTail(named);
  named->Release();
  EXPECT_EQ(layout.FindItemInfo(unrelated), nullptr) << "the old name no longer leads to the record";
}

// The batch's index folds letter case as the walk's comparison does, for
// ASCII names and for names beyond it.
TEST_F(NavLayout, ABatchFoldsTheLetterCaseOfEveryNameAsTheWalkDoes) {
  // The signs @, [, ` and { lie directly next to the letters in ASCII. @ and ` differ by 0x20, the
  // same distance as between upper and lower case, so folding by that bit alone would wrongly make
  // them equal. Accents count as differences, while their letter case does not.
  const struct {
    const char* recorded;
    const char* sought;
    bool found;
  } cases[] = {
      {"Data_9", "DATA_9", true},      {"Zeta", "zeta", true},          {"@[`{", "@[`{", true},
      {"@", "`", false},               {"ÄRGER", "ärger", true},        {"Éclair.Été", "éCLAIR.éTÉ", true},
      {"Ärger", "Arger", false},       {"Plan", "Plän", false},         {"Ωμέγα", "ΩΜΈΓΑ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.recorded) + " / " + c.sought);
    KcNavTreeInfo layout(document);
    auto* recorded = new KcDrawing(c.recorded);
    auto* sought = new KcDrawing(c.sought);
    KcPropertyBagDLP recordedPath;
    recordedPath.AddTail(recorded);
    KcPropertyBagDLP soughtPath;
    soughtPath.AddTail(sought);
    recorded->Release();
    sought->Release();
    KcNavItemInfo* record = layout.CreateItemInfo(recordedPath);
    // Looked up before the batch exists, so this is the answer of the walk. It is compared with
    // the table and the batch with it.
    KcNavItemInfo* walked = layout.FindItemInfo(soughtPath);
    KcNavTreeInfo::KcLookupBatch batch(&layout);
    EXPECT_EQ(layout.FindItemInfo(soughtPath), walked);
    EXPECT_EQ(walked, c.found ? record : nullptr);
  }
}

// The index reads only the records a look-up can match: a path of d dots
// matches records of at most d + 1 steps (names may hold dots), and when
// it grows the first record of a path in list order still wins.
TEST_F(NavLayout, ABatchIndexesOnlyTheRecordsShortEnoughToMatch) {
  // Builds a path from new drawings that belong to no world; the returned list keeps them alive.
  // Matching can therefore only go by names.
  auto path = [](std::initializer_list<const char*> names) {
    KcPropertyBagDLP objects;
    for (const char* name : names) {
      auto* scene = new KcDrawing(name);
      objects.AddTail(scene);
      scene->Release();
    }
    return objects;
  };
  KcNavTreeInfo layout(document);
  // The first two records have the same path text, "Plan.B", one in two steps and one as a single
  // name with a dot. The two-step record comes first in the list and has to win.
  KcNavItemInfo* twoSteps = layout.CreateItemInfo(path({"Plan", "B"}));
  KcNavItemInfo* dotted = layout.CreateItemInfo(path({"Plan.B"}));
  KcNavItemInfo* scene = layout.CreateItemInfo(path({"Plan"}));
  layout.CreateItemInfo(path({"Plan", "B", "C"}));
  for (bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "in a batch" : "walked");
    std::optional<KcNavTreeInfo::KcLookupBatch> batch;
    if (batched) batch.emplace(&layout);
    EXPECT_EQ(layout.FindItemInfo(path({"plan"})), scene);
    // "plan" has no dot, so one step is the most a match can have. The index then holds "Plan.B"
    // as a single name and "Plan", while the longer records are left out. Outside a batch there is
    // no index and the answer is -1.
    EXPECT_EQ(layout.GetIndexedSteps(), batched ? 1 : -1) << "a scene's look-up reads no longer record";
    // One dot allows two steps, so the index grows. It already leads from "Plan.B" to the
    // single-name record, which has to give way to the two-step record that stands earlier in the
    // list.
    EXPECT_EQ(layout.FindItemInfo(path({"PLAN.b"})), twoSteps) << "the first of the path in the list";
    EXPECT_EQ(layout.FindItemInfo(path({"Plan", "B"})), twoSteps);
    EXPECT_EQ(layout.GetIndexedSteps(), batched ? 2 : -1);
    // The layout is kept for both rounds, so each round needs a name of its own; otherwise the
    // second would find the record of the first.
    const char* made = batched ? "Y" : "X";
    KcNavItemInfo* near = layout.CreateItemInfo(path({"Plan", made}));
    EXPECT_EQ(layout.FindItemInfo(path({"Plan", made})), near) << "made after the index";
    // Four steps, more than the index covers when the record is made. The look-up for "Plan.B.C.Y"
    // has three dots and has to extend the index to find it.
    KcNavItemInfo* deep = layout.CreateItemInfo(path({"Plan", "B", "C", made}));
    EXPECT_EQ(layout.FindItemInfo(path({"Plan", "B", "C", made})), deep) << "made after it, longer than it reads";
    EXPECT_EQ(layout.GetIndexedSteps(), batched ? 4 : -1);
    // Asked once more after the index has grown to four steps, so growing must not change which
    // record wins.
    EXPECT_EQ(layout.FindItemInfo(path({"Plan.B"})), twoSteps) << "not the later one-step record";
    EXPECT_NE(dotted, twoSteps);
  }
}

// Follows a record through storing, reading and renames. Records in memory are tied to the scene
// itself, while stored ones hold names that have to be resolved again.
TEST_F(NavLayout, RecordsStoreNamesAndOffsetsAndDropWhatNoLongerResolves) {
  KcNavTreeInfo layout(document);
  // An empty layout is the version word 0x100 and a four-byte count of zero.
  EXPECT_EQ(Store([&](CArchive& ar) { layout.Serialize(ar); }), (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
  KcNavItemInfo* empty = layout.CreateItemInfo(KcPropertyBagDLP());
  const Bytes emptyRecord = Store([&](CArchive& ar) { empty->Serialize(ar); });
  // The smallest record: no steps and no offset set, so all that varies is zero.
  Bytes expected = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
  expected.resize(expected.size() + 16, 0);
  EXPECT_EQ(emptyRecord, expected);
  layout.RemoveAll();

  KcPropertyBagDLP path;
  path.AddTail(Scene("Scene1"));
  KcNavItemInfo* record = layout.CreateItemInfo(path);
  ASSERT_NE(record, nullptr);
  record->SetOffset(KcWPoint(1.5, -2));
  EXPECT_EQ(record->GetPathString(), "Scene1");
  EXPECT_EQ(layout.FindItemInfo(path), record);
  // A scene renamed while the project is open keeps its layout: the step
  // is written with the scene's current name.
  ASSERT_TRUE(document->RenameNode(Scene("Scene1"), "Plan"));
  const Bytes stored = Store([&](CArchive& ar) { layout.Serialize(ar); });
  KcNavTreeInfo read(document);
  ASSERT_TRUE(Load(stored, [&](CArchive& ar) { read.Serialize(ar); }));
  ASSERT_EQ(read.GetRecords().GetCount(), 1);
  EXPECT_EQ(read.GetRecords().GetHead()->GetPathString(), "Plan");
  EXPECT_EQ(read.GetRecords().GetHead()->GetOffset().x, 1.5);
  // Resolves the steps by name while a scene called Plan exists. From here on the record is bound
  // to that scene, which the next rename relies on.
  read.DropUnresolved();
  EXPECT_EQ(read.GetRecords().GetCount(), 1);
  ASSERT_TRUE(document->RenameNode(Scene("Plan"), "Other"));
  read.DropUnresolved();
  EXPECT_EQ(read.GetRecords().GetCount(), 1) << "bound to the scene, the record follows its name";
  // Reads the same bytes as before but after the rename. The stored name Plan finds no scene to
  // bind to, so this record is dropped where the one bound earlier was kept.
  KcNavTreeInfo unbound(document);
  ASSERT_TRUE(Load(stored, [&](CArchive& ar) { unbound.Serialize(ar); }));
  unbound.DropUnresolved();
  EXPECT_EQ(unbound.GetRecords().GetCount(), 0) << "no scene is named Plan any more";

  KcPropertyBagDLP other;
  other.AddTail(Scene("other"));
  EXPECT_EQ(layout.FindItemInfo(other), record) << "letter case is ignored";

  // Only the version differs from bytes that were read without trouble above, so the refusal and
  // its box come from the version check.
  Bytes wrong = stored;
  wrong[0] = 0x01;  // version 0x101
  answers.boxes.clear();
  KcNavTreeInfo refused(document);
  EXPECT_FALSE(Load(wrong, [&](CArchive& ar) { refused.Serialize(ar); }));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "Error: Unknown file format");
  // The version is right, but the count is FF FF FF FF and no record follows, so the load has to
  // fail.
  EXPECT_FALSE(Load(Bytes{0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}, [&](CArchive& ar) { refused.Serialize(ar); }));
}

}  // namespace KORVANE_FILE_NAMESPACE
