// The files of a published world: identifiers, viewpoints, scene records,
// globals and scene files with their recognition and error texts, writing
// through a temporary file, stock images; and the loaded world's lookups,
// whole-world archive and lock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "axl/functions/add_in_core.h"
#include "axl/functions/function_library.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "axl/tests/heap_meter.h"
#include "axl/world/world_app.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/variable.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"
#include "platform/afx/mem_file.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;
using gpk_test::Load;
using gpk_test::Store;

// A file that cannot be opened gives an empty string, so a comparison with known bytes fails
// instead of throwing.
std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The stream is a temporary: it is closed, and its bytes written out, at the end of the statement,
// so the file can be read right after the call.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The list takes its own reference in AddTail, so the one from new is dropped here. The caller
// gets the list itself; MakeScene passes it to the scene and does not free it.
KcViewpointDLP* OneViewpoint(const char* name) {
  auto* list = new KcViewpointDLP;
  auto* viewpoint = new KcViewpoint(name, true);
  viewpoint->SetLocation(1.5, -2);
  viewpoint->SetElevation(50);
  list->AddTail(viewpoint);
  viewpoint->Release();
  return list;
}

// A scene with a create method, parameters and a viewpoint.
KcScene* MakeScene(const char* name, int interval = 7) {
  auto* create = new KcSimpleCGM("create", nullptr, "Root");
  auto* parameters = new KcVariableDLP;
  auto* variable = new KcVariable("Region", false, SFString);
  parameters->AddTail(variable);
  variable->Release();
  // The name is passed on as it is, with its spaces. The scene keeps its own reference to the
  // create method, whereas the two lists are handed over and not freed here.
  auto* scene = new KcScene(name, false, nullptr, create, nullptr, parameters, OneViewpoint("Home"));
  create->Release();
  scene->SetDataRefreshInterval(interval);
  return scene;
}

// Several tests count on these contents: two scene infos, three identifiers and no landscape page.
// The version test also adds up the lengths of the identifier names, so a name changed or added
// here must be changed in its sum too.
KcGlobalRes* MakeGlobals() {
  auto* globals = new KcGlobalRes;
  globals->SetWorldName("demo");
  globals->SetInitialSceneName("Scene1");
  for (const char* name : {"Scene1", "Sales Map"}) {
    auto* info = new KcSceneInfo(name, false, nullptr);
    globals->GetDirectory()->AddTail(info);
    info->Release();
    // A scene is entered twice, in the directory and as an identifier. The image below is an
    // identifier only, which is how the tests tell identifiers read from a file from those made
    // out of the directory.
    globals->AddIdentifier(name, KcGlobalRes::scene);
  }
  globals->AddIdentifier("logo.png", KcGlobalRes::image);
  for (const char* name : {"Zed", "Anonymous", "Manager", "Bee"}) {
    auto* viewerClass = new KcViewerClass(name, globals->GetViewerClasses());
    globals->GetViewerClasses()->AddClass(viewerClass);
    viewerClass->Release();
  }
  return globals;
}

TEST(WorldIdentifiers, RecordAndLookupBySpelling) {
  KcGlobalRes globals;
  globals.AddIdentifier("Sales Map", KcGlobalRes::scene);
  // Two bytes of version, the length 9, the nine characters and four bytes more: 7 bytes beyond
  // the name, the figure the version test uses for each record.
  EXPECT_EQ(Store([&](CArchive& ar) { globals.GetIdentifiers().GetHead()->Serialize(ar); }),
            (Bytes{0x00, 0x02, 0x09, 'S', 'a', 'l', 'e', 's', ' ', 'M', 'a', 'p', 0, 0, 0, 0}));
  CString found;
  EXPECT_TRUE(globals.GetIdentifier("sales map", KcGlobalRes::scene, &found));
  EXPECT_EQ(std::string(found), "Sales Map");
  // A tab stands for the space here, so the kind of white space does not matter; the kind of
  // identifier does, as the query look-up shows.
  EXPECT_TRUE(globals.GetIdentifier("SALES\tMAP", KcGlobalRes::scene, &found));
  EXPECT_FALSE(globals.GetIdentifier("sales map", KcGlobalRes::query, &found));
  // A look-up that fails still writes to the result: it holds the name asked for, in the caller's
  // spelling, and no longer the one found before.
  EXPECT_EQ(std::string(found), "sales map");
}

TEST(Viewpoints, RecordsReferencesAndXml) {
  auto* a = new KcViewpoint("A", false);
  // The last eight bytes are the double 100, low byte first: a new viewpoint has elevation 100,
  // which is zoom 1. The sixteen zero bytes before it are two doubles of 0.
  EXPECT_EQ(Store([&](CArchive& ar) { ar << a; }),
            Cat({Bytes{0x00, 0x00, 0x00, 0x01, 0x01, 'A', 0x00, 0x00}, Bytes(16, 0),
                 Bytes{0, 0, 0, 0, 0, 0, 0x59, 0x40}}));
  // A null viewpoint is stored as the two bytes FF FF and nothing more; the list with a null entry
  // below depends on it.
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcViewpoint*>(nullptr); }), (Bytes{0xFF, 0xFF}));
  const std::string zoomOne = gpk_test::XmlBody([&](KcXMLArchive& archive) { a->StoreXML(archive); });
  EXPECT_NE(zoomOne.find("<TSK:zoom>  1.000000000e+000<"), std::string::npos) << zoomOne;
  // The XML then carries the largest double as the zoom, while GetZoom answers 1e300 for the same
  // elevation.
  a->SetElevation(0);
  const std::string atZero = gpk_test::XmlBody([&](KcXMLArchive& archive) { a->StoreXML(archive); });
  EXPECT_NE(atZero.find("<TSK:zoom>  1.797693135e+308<"), std::string::npos) << atZero;
  // Copying a viewpoint onto itself is refused.
  EXPECT_FALSE(a->Copy(*a));

  // Zoom and percentage from the elevation; elevation 0 is as far in as
  // a double goes.
  struct ZoomCase {
    double elevation, zoom, percent;
  };
  // The zoom is 100 divided by the elevation and the percentage a hundred times that: 50 gives 2
  // and 200, 400 gives 0.25 and 25. For 0 both are held at 1e300 rather than divided.
  for (const ZoomCase& c : {ZoomCase{100, 1, 100}, ZoomCase{50, 2, 200}, ZoomCase{400, 0.25, 25},
                            ZoomCase{0, 1e300, 1e300}}) {
    a->SetElevation(c.elevation);
    EXPECT_DOUBLE_EQ(a->GetZoom(), c.zoom) << c.elevation;
    EXPECT_DOUBLE_EQ(a->GetZoomPct(), c.percent) << c.elevation;
  }

  // A list with a null entry reads back one viewpoint fewer.
  KcViewpointDLP list;
  list.AddTail(a);
  list.AddTail(nullptr);
  // The list has its own reference, so the viewpoint lives on in it; the pointer is not used
  // again.
  a->Release();
  const Bytes stored = Store([&](CArchive& ar) { list.Serialize(ar); });
  KcViewpointDLP read;
  Load(stored, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 1);
  // The viewpoint was named "A": the look-up ignores case.
  EXPECT_NE(read.GetViewpoint("a"), nullptr);
}

TEST(SceneRecords, VersionsAndRoundTrip) {
  KcScene* scene = MakeScene("  Sales Map ");
  // A scene's token loses only the white space at its ends. A scene info's token, made by
  // CreateTokenName, loses the inner white space too.
  EXPECT_EQ(std::string(scene->GetTokenName()), "Sales Map");
  const Bytes stored = Store([&](CArchive& ar) { scene->Serialize(ar); });
  auto* read = new KcScene;
  Load(stored, [&](CArchive& ar) { read->Serialize(ar); });
  EXPECT_EQ(std::string(read->GetName()), "  Sales Map ");
  EXPECT_EQ(std::string(read->GetTokenName()), "Sales Map");
  EXPECT_EQ(read->GetDataRefreshInterval(), 7);
  EXPECT_FALSE(read->GetAllowAdHocJumps());
  ASSERT_NE(read->GetCreateMethod(), nullptr);
  EXPECT_EQ(read->GetInitMethod(), nullptr);
  EXPECT_EQ(read->GetParamList()->GetCount(), 1);
  ASSERT_NE(read->GetViewpoint("HOME"), nullptr);
  EXPECT_DOUBLE_EQ(read->GetViewpoint("home")->GetElevation(), 50);
  // Storing the copy again compares the fields that have no check of their own above.
  EXPECT_EQ(Store([&](CArchive& ar) { read->Serialize(ar); }), stored);
  read->Release();

  // Version 257 is 258 without the ad hoc flag; 256 has no init method
  // either. A record that ends after its viewpoints has no interval.
  Bytes v257 = stored;
  // The version is the first two bytes, low byte first: 02 01 is 258, so 01 in the first place
  // makes 257.
  v257[0] = 0x01;
  // Version, length byte and the twelve characters of "  Sales Map ", spaces included: the offset
  // 15, where the init method stands. Another name needs another figure.
  const size_t nameEnd = 2 + 1 + 12;
  // The interval takes the last four bytes, so the flag is the fifth from the end.
  v257.erase(v257.end() - 5, v257.end() - 4);  // the ad hoc byte
  auto* old = new KcScene;
  // The four bytes of the interval are left out as well, which gives 0 instead of an error. With
  // no flag in the record, ad hoc jumps are allowed.
  Load(Bytes(v257.begin(), v257.end() - 4), [&](CArchive& ar) { old->Serialize(ar); });
  EXPECT_EQ(old->GetDataRefreshInterval(), 0);
  EXPECT_TRUE(old->GetAllowAdHocJumps());
  old->Release();
  // Made from the 257 bytes with their interval still in place, which is why this record reads
  // back 7.
  Bytes v256 = v257;
  v256[0] = 0x00;
  v256.erase(v256.begin() + nameEnd, v256.begin() + nameEnd + 2);  // init method: -1
  auto* oldest = new KcScene;
  Load(v256, [&](CArchive& ar) { oldest->Serialize(ar); });
  EXPECT_EQ(oldest->GetInitMethod(), nullptr);
  EXPECT_NE(oldest->GetCreateMethod(), nullptr);
  EXPECT_TRUE(oldest->GetAllowAdHocJumps());
  EXPECT_EQ(oldest->GetDataRefreshInterval(), 7);
  oldest->Release();

  // Another version is the unsupported-schema exception, without a box.
  Bytes v260 = stored;
  v260[0] = 0x04;
  bool refused = false;
  // The exception is caught by pointer and has to be deleted. The flag is needed because a load
  // that threw nothing would otherwise pass unnoticed.
  try {
    Load(v260, [&](CArchive& ar) { KcScene().Serialize(ar); });
  } catch (KcUnsupportedSchemaException* e) {
    refused = true;
    e->Delete();
  }
  EXPECT_TRUE(refused);
  scene->Release();
}

// A directory look-up answers as comparing each entry's name or token with
// the name, case ignored, would: for names with and without white space,
// of ASCII alone or not, of equal and of different lengths, and so does
// the directory read back.
TEST(SceneRecords, ADirectoryLookUpAnswersAsComparingEveryEntryWould) {
  // The names cover the ways a quick comparison could go wrong: one name that begins another,
  // accented letters in both cases, a space inside, and U+212A, the Kelvin sign, which looks like
  // K and whose lower case is k.
  const char* names[] = {"Back Office", "Sales Map", "Scene1", "Scene12", "Caf\u00e9", "\u00c9T\u00c9", "\u212a", "a b"};
  KcSceneInfoDLP infos;
  for (const char* name : names) {
    auto* info = new KcSceneInfo(name, false, nullptr);
    infos.AddTail(info);
    info->Release();
  }
  const char* queries[] = {"scene12", "SCENE1", "scene123", "backoffice", "back office", "BACK OFFICE", "caf\u00c9",
                           "\u00e9t\u00e9", "k", "K", "ab", "a b", "Scene1 ", "", "Sales  Map",
                           "backoffic", "BackOfficeS", "SALESMAP", "a", "abc"};
  const Bytes stored = Store([&](CArchive& ar) { infos.Serialize(ar); });
  KcSceneInfoDLP read;
  Load(stored, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), infos.GetCount());
  for (const char* query : queries) {
    for (const bool byToken : {true, false}) {
      KcSceneInfo* expected = nullptr;
      // The plain search that serves as the measure: from the head, the first entry that matches
      // wins, and no match leaves null.
      for (POSITION position = infos.GetHeadPosition(); position != nullptr && expected == nullptr;) {
        KcSceneInfo* info = infos.GetNext(position);
        // Only the entry's name is turned into a token, not the query. So "backoffice" by token
        // finds "Back Office", while "back office" by token finds nothing and has to be asked for
        // by name.
        const CString own = byToken ? KcSceneInfo::CreateTokenName(info->GetName()) : info->GetName();
        if (own.CompareNoCase(query) == 0) expected = info;
      }
      EXPECT_EQ(infos.GetScene(query, byToken), expected) << query << (byToken ? " by token" : " by name");
      const KcSceneInfo* again = read.GetScene(query, byToken);
      // The list read back holds objects of its own, so names are compared here and not pointers.
      // Null becomes an empty string, which none of the entries has as its name.
      EXPECT_EQ(again != nullptr ? std::string(again->GetName()) : std::string(),
                expected != nullptr ? std::string(expected->GetName()) : std::string())
          << query << (byToken ? " by token" : " by name") << ", read back";
    }
  }
  // The look-up compares in place the names it knows to be ASCII without
  // white space, and tokens of ASCII names without making them: a directory
  // of long names with white space looked up by token allocates nothing.
  for (const KcSceneInfoDLP* list : {&infos, &read})
    for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
      const KcSceneInfo* info = list->GetNext(position);
      const std::string name(info->GetName());
      // The cast matters where char is signed: the bytes of an accented letter would be negative
      // there and pass as below 0x80.
      const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != ' ' && c != '\t' && c != '\n' && c != '\r';
      });
      EXPECT_EQ(info->IsPlainAsciiName(), plain) << name;
    }
  // Without allocation counts the rest has nothing to measure; the checks above have run by then.
  if (!axl_test::HeapMeter::Available()) return;
  KcSceneInfoDLP spaced;
  for (int i = 0; i < 20; ++i) {
    auto* info = new KcSceneInfo(("Quarterly sales by region " + std::to_string(i)).c_str(), false, nullptr);
    spaced.AddTail(info);
    info->Release();
  }
  // Made before counting starts, as the string may take a block of its own. Entry 19 is the last
  // of the twenty, so the search has to pass the other nineteen.
  const CString wanted("quarterlysalesbyregion19");
  long long allocations = 0;
  {
    axl_test::HeapMeter count;
    EXPECT_EQ(spaced.GetScene(wanted, true), spaced.GetTail());
    allocations = count.Allocations();
  }
  EXPECT_EQ(allocations, 0);
}

TEST(SceneRecords, ScenesAndInfosByToken) {
  KcSceneInfoDLP infos;
  auto* hidden = new KcSceneInfo("Back Office", true, nullptr);
  auto* shown = new KcSceneInfo("Sales Map", false, nullptr);
  infos.AddTail(hidden);
  infos.AddTail(shown);
  EXPECT_EQ(infos.GetScene("salesmap", true), shown);
  // By token the query must come without its space; by name, on the next line, it must have it.
  EXPECT_EQ(infos.GetScene("sales map", true), nullptr);
  EXPECT_EQ(infos.GetScene("sales map", false), shown);
  const struct {
    // The pairs show that spaces, tabs, line feeds and carriage returns go wherever they stand. A
    // name of white space alone becomes empty, and a zero character stays: the four characters a,
    // zero, space, b become three. Those two strings need their lengths, as they would otherwise
    // end at the zero.
    CString name;
    CString token;
  } tokens[] = {{"Plain", "Plain"},        {"Sales Map", "SalesMap"}, {" a\tb\nc\r ", "abc"},
                {"", ""},                  {"   ", ""},               {CString("a\0 b", 4), CString("a\0b", 3)},
                {"Caf\u00e9 Bar", "Caf\u00e9Bar"}};
  for (const auto& t : tokens) EXPECT_EQ(KcSceneInfo::CreateTokenName(t.name), t.token) << t.name.GetString();
  KcSceneInfoDLP visible;
  // Fills the caller's list with the same objects, not copies, and leaves out those made with the
  // hidden flag.
  infos.GetVisibleScenes(visible);
  ASSERT_EQ(visible.GetCount(), 1);
  EXPECT_EQ(visible.GetHead(), shown);
  const Bytes stored = Store([&](CArchive& ar) { infos.Serialize(ar); });
  KcSceneInfoDLP read;
  Load(stored, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 2);
  // The first entry is the hidden one: both the order and the flag come through the archive.
  EXPECT_TRUE(read.GetHead()->IsHidden());
  hidden->Release();
  shown->Release();
}

TEST(GlobalsFiles, WriteReadWriteIsByteIdentical) {
  korvane::test::ScopedTestFolder folder;
  const std::string first = folder.Path() + "/first.gbl", second = folder.Path() + "/second.gbl";
  std::unique_ptr<KcGlobalRes> globals(MakeGlobals());
  // Set away from its default, so reading it back shows that the page setup was in the file.
  globals->GetPrintProperties()->SetLandscape(true);
  ASSERT_TRUE(globals->WriteFile(first.c_str(), KcWorldRes::binary, false));
  KcGlobalRes read;
  // Starts at a value other than binary, so the check below shows that ReadFile set it.
  KcWorldRes::KeFormat format = static_cast<KcWorldRes::KeFormat>(5);
  CString error;
  ASSERT_TRUE(read.ReadFile(first.c_str(), &format, &error)) << error.GetString();
  EXPECT_EQ(format, KcWorldRes::binary);
  EXPECT_EQ(std::string(read.GetWorldName()), "demo");
  EXPECT_EQ(read.GetDirectory()->GetCount(), 2);
  EXPECT_EQ(read.GetIdentifiers().GetCount(), 3);
  EXPECT_TRUE(read.GetPrintProperties()->IsLandscape());
  ASSERT_TRUE(read.WriteFile(second.c_str(), KcWorldRes::binary, false));
  EXPECT_EQ(ReadBytes(first), ReadBytes(second));
  // Nine letters of magic, then the version, low byte first: 02 02 is 514. The length is given so
  // that the comparison covers exactly these eleven bytes.
  EXPECT_EQ(ReadBytes(first).substr(0, 11), std::string("KORGLOBAL\x02\x02", 11));
}

TEST(GlobalsFiles, RecognitionAndOlderVersions) {
  korvane::test::ScopedTestFolder folder;
  const std::string path = folder.Path() + "/world.gbl";
  std::unique_ptr<KcGlobalRes> globals(MakeGlobals());
  // The object's archive is the file from its first byte, magic included, so damaged and older
  // files can be made by editing this string.
  const std::string whole = AsText(Store([&](CArchive& ar) { globals->Serialize(ar); }));
  // The page setup comes last in the file and the globals have the default one, so the length of a
  // default page setup tells how much to cut off the end.
  const std::string pageSetup = AsText(Store([&](CArchive& ar) { KcPageSetup().Serialize(ar); }));

  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  std::string v511 = whole, v515 = whole;
  // The version is at offsets 9 and 10, low byte first: FF 01 is 511, one below the oldest version
  // read, and 03 02 is 515, one above the newest.
  v511[9] = '\xFF', v511[10] = '\x01';
  v515[10] = '\x02', v515[9] = '\x03';
  // Only the file with the right magic and nothing after it gives a message. Those with another
  // magic or version are refused with an empty one.
  const Case refused[] = {
      {"the magic alone", "KORGLOBAL", "Unexpected file format."},
      {"shorter than the magic", "KORGLOB", ""},
      {"another magic", "KORSCENE\x02\x02", ""},
      {"version 511", v511, ""},
      {"version 515", v515, ""},
  };
  for (const Case& c : refused) {
    WriteBytes(path, c.bytes);
    KcGlobalRes read;
    // Filled beforehand, so an empty text afterwards means that ReadFile cleared it.
    CString error = "before";
    EXPECT_FALSE(read.ReadFile(path.c_str(), nullptr, &error)) << c.what;
    EXPECT_EQ(std::string(error), c.error) << c.what;
  }

  // 512 ends after the prompt-login byte: one scene identifier per scene
  // info and the default page setup. 513 keeps the file's identifiers.
  const size_t identifiers = 4 + 3 * 7 + 6 + 9 + 8;  // the count, three records
  // The identifiers stand just before the page setup, so one cut from the end removes both. Low
  // byte 0 then makes the version 512.
  std::string v512 = whole.substr(0, whole.size() - pageSetup.size() - identifiers);
  v512[9] = '\x00';
  WriteBytes(path, v512);
  KcGlobalRes old;
  CString error;
  ASSERT_TRUE(old.ReadFile(path.c_str(), nullptr, &error)) << error.GetString();
  // Two and not three: they are made from the two scene infos, so the image, which has none, is
  // gone.
  EXPECT_EQ(old.GetIdentifiers().GetCount(), 2);
  EXPECT_TRUE(old.GetIdentifier("salesmap", KcGlobalRes::scene));
  EXPECT_FALSE(old.GetIdentifier("logo.png", KcGlobalRes::image));
  // Only the page setup is cut off here, so the three identifiers come from the file.
  std::string v513 = whole.substr(0, whole.size() - pageSetup.size());
  v513[9] = '\x01';
  WriteBytes(path, v513);
  KcGlobalRes middle;
  ASSERT_TRUE(middle.ReadFile(path.c_str(), nullptr, &error)) << error.GetString();
  EXPECT_EQ(middle.GetIdentifiers().GetCount(), 3);
  EXPECT_FALSE(middle.GetPrintProperties()->IsLandscape());

  // Another format writes nothing.
  const std::string other = folder.Path() + "/other.gbl";
  EXPECT_FALSE(globals->WriteFile(other.c_str(), static_cast<KcWorldRes::KeFormat>(1), false));
  // A refused format must not leave even an empty file behind.
  EXPECT_NE(access(other.c_str(), F_OK), 0);
}

// Answers every message box with the button given.
class AnswerResponder : public korvane::ModalResponder {
 public:
  explicit AnswerResponder(int answer) : m_answer(answer) {}
  // Returning a value answers the box in place of a user. The text is kept so a test can check
  // what was asked; a second box would replace it.
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    asked = box.text;
    return m_answer;
  }
  std::string asked;

 private:
  int m_answer;
};

TEST(GlobalsFiles, AFailedWriteKeepsTheOldFileAndTheObject) {
  korvane::test::ScopedTestFolder folder;
  const std::string path = folder.Path() + "/world.gbl";
  std::unique_ptr<KcGlobalRes> globals(MakeGlobals());
  // The last argument false means that no question is asked about an existing file; the write
  // below passes true to get the question.
  ASSERT_TRUE(globals->WriteFile(path.c_str(), KcWorldRes::binary, false));
  const std::string before = ReadBytes(path);

  // Declining to overwrite: false, no message, the file as it was.
  AnswerResponder no(IDNO);
  {
    korvane::ScopedModalResponder scoped(no);
    // Changed in memory first, so a write that went ahead in spite of the answer would alter the
    // file and fail the comparison below.
    globals->SetWorldName("renamed");
    CString error;
    EXPECT_FALSE(globals->WriteFile(path.c_str(), KcWorldRes::binary, true, &error));
    // Declining is the user's choice and not an error: the call returns false, but the text stays
    // empty.
    EXPECT_TRUE(error.IsEmpty());
  }
  EXPECT_NE(no.asked.find("already exists"), std::string::npos);
  EXPECT_EQ(ReadBytes(path), before);

  // A target that cannot be replaced (a folder): false with a message; the
  // globals keep their contents and page setup.
  const std::string blocked = folder.Path() + "/blocked.gbl";
  // A file cannot be put in place of a folder, so the write fails at its target while the folder
  // around it stays writable.
  ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
  CString error;
  EXPECT_FALSE(globals->WriteFile(blocked.c_str(), KcWorldRes::binary, false, &error));
  EXPECT_FALSE(error.IsEmpty());
  // Writing must only borrow the directory and the page setup, and leave both in the object when
  // it fails.
  EXPECT_EQ(globals->GetDirectory()->GetCount(), 2);
  EXPECT_NE(globals->GetPrintProperties(), nullptr);
  // No temporary file is left beside it.
  int temporary = 0;
  // Temporary files are known by a name that begins with "~k". The search is pinned to position 0,
  // so the characters further on in a name do not count.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    temporary += entry.path().filename().string().rfind("~k", 0) == 0 ? 1 : 0;
  EXPECT_EQ(temporary, 0);
}

TEST(SceneFiles, RoundTripAndRefusals) {
  korvane::test::ScopedTestFolder folder;
  const std::string path = folder.Path() + "/Scene1.scn", again = folder.Path() + "/again.scn";
  KcScene* scene = MakeScene("Scene1");
  KcSceneRes resource(scene);
  scene->Release();
  ASSERT_TRUE(resource.WriteFile(path.c_str(), KcWorldRes::binary, false));
  const std::string bytes = ReadBytes(path);
  // Eight letters of magic, the version 512 as 00 02 and four zero bytes: 14 bytes, after which
  // the scene's own record begins.
  EXPECT_EQ(bytes.substr(0, 14), std::string("KORSCENE\x00\x02\x00\x00\x00\x00", 14));
  KcSceneRes read;
  CString error;
  ASSERT_TRUE(read.ReadFile(path.c_str(), nullptr, &error)) << error.GetString();
  // This GetScene gives the caller a reference, hence the Release below. The resource keeps its
  // own, so it can still write the scene afterwards.
  KcScene* loaded = read.GetScene();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(std::string(loaded->GetName()), "Scene1");
  loaded->Release();
  ASSERT_TRUE(read.WriteFile(again.c_str(), KcWorldRes::binary, false));
  EXPECT_EQ(ReadBytes(again), bytes);

  // Version 513 of the file: silent. A scene record of another version:
  // "Unsupported Schema", and no box while reading.
  std::string v513 = bytes, badRecord = bytes;
  // Offset 8 is the low byte of the file's version, making it 513. Offset 14 is the low byte of
  // the scene record's version: 09 01 is 265, so the file is recognised and its scene refused.
  v513[8] = '\x01';
  badRecord[14] = '\x09';
  korvane::MessageBoxRecorder boxes;
  for (const auto& [damaged, expected] : {std::pair{v513, ""}, std::pair{badRecord, "Unsupported Schema"}}) {
    WriteBytes(path, damaged);
    // The resource starts out with a scene, to show that a failed read leaves it with none and not
    // with the former one.
    KcScene* held = MakeScene("x");
    KcSceneRes refused(held);
    held->Release();
    EXPECT_FALSE(refused.ReadFile(path.c_str(), nullptr, &error));
    EXPECT_EQ(std::string(error), expected);
    EXPECT_EQ(refused.GetScene(), nullptr);
  }
  EXPECT_TRUE(boxes.Boxes().empty());
  // A resource without a scene has nothing to write and says so, even though the target exists and
  // could be replaced.
  EXPECT_FALSE(KcSceneRes().WriteFile(again.c_str(), KcWorldRes::binary, false));
}

// A container that writes a scene's bytes at once is handed them where the
// archive made them: the same bytes as GetFileBytes, without the heap block
// of a copy.
TEST(SceneFiles, BytesArePassedWhereTheyAreMadeWithoutACopy) {
  KcScene* scene = MakeScene("Scene1");
  KcSceneRes resource(scene);
  scene->Release();
  std::vector<BYTE> copied;
  std::vector<BYTE> passed;
  long long copyBlocks = 0;
  long long passBlocks = 0;
  {
    axl_test::HeapMeter meter;
    CString bytes;
    ASSERT_TRUE(resource.GetFileBytes("Scene1.scn", bytes, nullptr));
    // Read before the bytes are copied to the vector, whose own block would otherwise be counted.
    copyBlocks = meter.Allocations();
    copied.assign(bytes.GetString(), bytes.GetString() + bytes.GetLength());
  }
  // Made before counting starts: the taker's own block is not the pass's.
  const axl_test::HeapMeter* running = nullptr;
  // Takes the count first, because the assign after it allocates. The meter is reached through a
  // pointer since it is made only after this function object, and it must be running before the
  // pass begins.
  const KcWorldRes::KcBytesTaker take = [&](const void* data, UINT size) {
    passBlocks = running->Allocations();
    passed.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    return true;
  };
  {
    axl_test::HeapMeter meter;
    running = &meter;
    ASSERT_TRUE(resource.PassFileBytes("Scene1.scn", nullptr, take));
  }
  EXPECT_EQ(passed, copied);
  EXPECT_GT(copied.size(), 16u);  // longer than a short string holds in place
  if (axl_test::HeapMeter::Available()) {
    // Exactly one block fewer: the string that GetFileBytes fills. An equal count would mean that
    // the pass made a copy as well.
    EXPECT_EQ(passBlocks, copyBlocks - 1);
  }
  // A taker that cannot use the bytes fails the pass.
  EXPECT_FALSE(resource.PassFileBytes("Scene1.scn", nullptr, [](const void*, UINT) { return false; }));
}

TEST(StockImageFiles, OnlyRegularFilesOfAtMost32MiB) {
  korvane::test::ScopedTestFolder folder;
  const std::string png = folder.Path() + "/logo.png";
  WriteBytes(png, ReadBytes(std::string(KORVANE_SOURCE_DIR) + "/axl/tests/data/axl_scene.png"));
  KcStockDataRes resource;
  CString extension;
  // The extension belongs to the data, so there is none before a file has been read.
  EXPECT_FALSE(resource.GetFileExtension(extension));
  // The second argument is the kind of data; 1 is refused even though the file itself is good.
  EXPECT_FALSE(resource.ReadFile(png.c_str(), 1));
  CString loadError;
  ASSERT_TRUE(resource.ReadFile(png.c_str(), KcStockData::image, nullptr, &loadError)) << loadError.GetString();
  ASSERT_TRUE(resource.GetFileExtension(extension));
  // The extension follows the kind of data and not the name read: the file was a .png.
  EXPECT_EQ(std::string(extension), ".img");
  const std::string copy = folder.Path() + "/copy.img";
  ASSERT_TRUE(resource.WriteFile(copy.c_str(), KcWorldRes::binary, false));
  // The image is written back byte for byte as it was read, not encoded again.
  EXPECT_EQ(ReadBytes(copy), ReadBytes(png));

  const std::string huge = folder.Path() + "/huge.png";
  {
    std::ofstream(huge, std::ios::binary) << ReadBytes(png);
  }
  // Lengthens the file to one byte above the limit. It still begins with the bytes of the good
  // image, so its size is the only thing that differs.
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(KcStockDataRes::kMaxImageFileSize) + 1), 0);
  // The folder stands for a path that exists but is not a regular file.
  for (const std::string& refused : {huge, folder.Path()}) {
    KcStockDataRes other;
    CString error;
    EXPECT_FALSE(other.ReadFile(refused.c_str(), KcStockData::image, nullptr, &error)) << refused;
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(other.GetStockData(), nullptr);
  }
}

// ------------------------------------------------------------ loaded world

TEST(LoadedWorld, ScenesInfosAndIndexes) {
  auto* world = new KcWorldApp;
  // The world takes the globals over; nothing in these tests frees them afterwards.
  world->SetGlobalRes(MakeGlobals());
  KcScene* sales = MakeScene("Sales");
  KcScene* other = MakeScene("Other");
  EXPECT_TRUE(world->AddScene(sales));
  EXPECT_TRUE(world->AddScene(other));
  KcScene* twin = MakeScene(" Sales");
  // " Sales" without its leading space is the name of a scene already there, so the world refuses
  // it and the caller still has to release it.
  EXPECT_FALSE(world->AddScene(twin));
  EXPECT_EQ(world->GetScene(" Sales "), sales);
  // For scenes only the white space at the ends is ignored, but scene infos, on the next line,
  // ignore the inner white space too: "Sa les Map" finds "Sales Map".
  EXPECT_EQ(world->GetScene("Sa les"), nullptr);
  EXPECT_NE(world->GetSceneInfo("Sa les Map"), nullptr);
  EXPECT_EQ(world->GetSceneIndex("other"), 1);
  // A name never added gives -2. The cut-file test treats a negative index as missing.
  EXPECT_EQ(world->GetSceneIndex("missing"), -2);
  world->RemoveScene(sales);
  EXPECT_EQ(world->GetScene("Sales"), nullptr);
  // Removing a scene takes it out of the look-up but keeps its place, so the other scenes' indexes
  // do not move. Adding it again puts it back at 0.
  EXPECT_EQ(world->GetSceneIndex("Sales"), 0);
  EXPECT_TRUE(world->AddScene(sales));
  EXPECT_EQ(world->GetSceneIndex("Sales"), 0);
  auto* info = new KcSceneInfo("Sales  Map", false, nullptr);
  // Two spaces instead of one give the same token as the published "Sales Map", so this is a
  // duplicate.
  EXPECT_FALSE(world->AddSceneInfo(info));
  info->Release();
  EXPECT_EQ(std::string(world->GetInitialSceneToken()), "Scene1");
  for (KcScene* scene : {sales, other, twin}) scene->Release();

  // Images: only those the globals name, under their published spelling.
  KcPicture* picture = new KcPicture;
  auto* unnamed = new KcStockImage("other.png", picture);
  // MakeGlobals names only logo.png as an image, so this one is refused.
  EXPECT_FALSE(world->AddStockImage(unnamed));
  auto* logo = new KcStockImage("LOGO.PNG", picture);
  EXPECT_TRUE(world->AddStockImage(logo));
  // Adding the image renames the caller's own object to the spelling in the globals.
  EXPECT_EQ(std::string(logo->GetName()), "logo.png");
  EXPECT_EQ(world->GetStockImage("logo.png"), picture);
  DWORD cookie = 0, again = 1;
  EXPECT_TRUE(world->GetStockImageCookie("logo.png", &cookie));
  EXPECT_TRUE(world->GetStockImageCookie("LOGO.png", &again));
  // Both spellings lead to the same image and so to the same cookie. The variables start out
  // different, so they cannot agree by having been left alone.
  EXPECT_EQ(cookie, again);
  for (KcStockImage* image : {unnamed, logo}) image->Release();
  picture->Release();
  world->Release();
}

TEST(LoadedWorld, WholeWorldArchiveVersions) {
  auto* world = new KcWorldApp;
  world->SetGlobalRes(MakeGlobals());
  KcScene* scene = MakeScene("Sales");
  world->AddScene(scene);
  scene->Release();
  const Bytes stored = Store([&](CArchive& ar) { world->Serialize(ar); });
  // Four fixed bytes, then the version, low byte first: 07 01 is 263. The loop below overwrites
  // the bytes at offsets 4 and 5.
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 6), (Bytes{0x18, 0x28, 0x18, 0x27, 0x07, 0x01}));
  auto* read = new KcWorldApp;
  Load(stored, [&](CArchive& ar) { read->Serialize(ar); });
  EXPECT_EQ(std::string(read->GetName()), "demo");
  EXPECT_EQ(read->GetSceneIndex("sales"), 0);
  EXPECT_EQ(read->GetAllSceneList().GetCount(), 1);
  EXPECT_EQ(Store([&](CArchive& ar) { read->Serialize(ar); }), stored);
  read->Release();

  // The versions on either side of 263: 262, as 06 01, is refused with a text, and 264, as 08 01,
  // without one.
  for (const auto& [version, message] : {std::pair<WORD, const char*>{262, "Error: Old file version no longer supported"},
                                         std::pair<WORD, const char*>{264, ""}}) {
    Bytes old = stored;
    old[4] = static_cast<BYTE>(version & 0xFF);
    old[5] = static_cast<BYTE>(version >> 8);
    CString text;
    auto* target = new KcWorldApp;
    try {
      Load(old, [&](CArchive& ar) { target->Serialize(ar); });
      // Reached only if the load threw nothing. It records the failure without leaving the loop,
      // so the target is still released.
      ADD_FAILURE() << version;
    } catch (CException* e) {
      // The text is made while the exception still exists, hence before the Delete. When no
      // message can be made, the text is emptied for the comparison.
      if (!KcWorldRes::CreateErrorMessage("world", e, false, text)) text.Empty();
      // The format exception is one shared instance, never deleted.
      if (dynamic_cast<KcFileFormatException*>(e) == nullptr) e->Delete();
    }
    target->Release();
    EXPECT_EQ(std::string(text), message) << version;
  }
  world->Release();
}

// A world read from a file cut anywhere throws, and what it then holds is
// in step: every scene it holds (those read before the cut too) is found
// under its name, and every scene its look-ups answer is one of its lists'
// own, under its name, at its position.
TEST(LoadedWorld, ACutWorldFileLeavesLookUpsInStepWithTheScenesRead) {
  auto* world = new KcWorldApp;
  world->SetGlobalRes(MakeGlobals());
  for (const char* name : {"Sales", "Costs", "Sales Map"}) {
    KcScene* scene = MakeScene(name);
    world->AddScene(scene);
    scene->Release();
  }
  const Bytes stored = Store([&](CArchive& ar) { world->Serialize(ar); });
  world->Release();
  // Starts just past the six bytes of header and version, and goes on to the end in steps of
  // three.
  for (size_t cut = 7; cut < stored.size(); cut += 3) {
    auto* read = new KcWorldApp;
    KcScene* old = MakeScene("Old");
    // A scene held before the load: whatever the failed read does with it, the list and the
    // look-up must agree about it.
    read->AddScene(old);
    old->Release();
    try {
      Load(Bytes(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(cut)),
           [&](CArchive& ar) { read->Serialize(ar); });
      ADD_FAILURE() << "a world cut at " << cut << " was read";
    } catch (CException* e) {
      if (dynamic_cast<KcFileFormatException*>(e) == nullptr) e->Delete();
    }
    // Every scene the world holds is found under its name.
    const KcSceneDLP& held = read->GetCachedSceneList();
    for (POSITION position = held.GetHeadPosition(); position != nullptr;) {
      KcScene* scene = held.GetNext(position);
      EXPECT_EQ(read->GetScene(scene->GetName()), scene) << scene->GetName().GetString() << " at " << cut;
    }
    for (const char* name : {"Old", "Sales", "Costs", "Sales Map"}) {
      // Not finding a scene is allowed, as the cut may come before it. What is checked is that a
      // scene found has the right name and is in the list.
      if (KcScene* found = read->GetScene(name)) {
        EXPECT_EQ(std::string(found->GetName()), name) << cut;
        EXPECT_NE(read->GetCachedSceneList().Find(found), nullptr) << name << " at " << cut;
      }
      const int index = read->GetSceneIndex(name);
      if (index >= 0) {
        const POSITION position = read->GetAllSceneList().FindIndex(index);
        // Must stop on failure, because GetAt below needs a valid position.
        ASSERT_NE(position, nullptr) << name << " at " << cut;
        EXPECT_EQ(std::string(read->GetAllSceneList().GetAt(position)->GetName()), name) << cut;
      }
    }
    read->Release();
  }
}

// Adding a scene looks its name up instead of reading every earlier scene's
// name: names longer than a short string take a heap block each time they
// are read, so a check against every earlier scene would make thousands.
TEST(LoadedWorld, AddingASceneReadsNoEarlierScenesName) {
  if (!axl_test::HeapMeter::Available()) GTEST_SKIP() << "no allocation hooks in this build";
  auto* world = new KcWorldApp;
  world->SetGlobalRes(MakeGlobals());
  constexpr int kScenes = 300;
  std::vector<KcScene*> scenes;
  // Made before counting starts, so the blocks of the scenes themselves are not charged to
  // AddScene.
  for (int i = 0; i < kScenes; ++i) scenes.push_back(MakeScene(("Quarterly sales by region " + std::to_string(i)).c_str()));
  // The name of scene 7 in capitals: a duplicate to the world, which ignores case.
  KcScene* twin = MakeScene("QUARTERLY SALES BY REGION 7");
  long long allocations = 0;
  {
    axl_test::HeapMeter count;
    for (KcScene* scene : scenes) EXPECT_TRUE(world->AddScene(scene));
    EXPECT_FALSE(world->AddScene(twin));
    allocations = count.Allocations();
  }
  // A bound of 20 blocks a scene, 6000 altogether. Reading the names of the earlier scenes at each
  // add would be 300 * 299 / 2 = 44850 reads.
  EXPECT_LT(allocations, 20 * kScenes);
  EXPECT_EQ(world->GetScene("quarterly sales by region 7"), scenes[7]);
  EXPECT_EQ(world->GetSceneIndex("Quarterly sales by region 299"), kScenes - 1);
  world->RemoveScene(scenes[7]);
  EXPECT_EQ(world->GetScene("Quarterly sales by region 7"), nullptr);
  EXPECT_TRUE(world->AddScene(twin));
  EXPECT_EQ(world->GetScene("Quarterly sales by region 7"), twin);
  // The twin takes the place that scene 7 left, not a new one at the end, although its name is
  // spelled differently.
  EXPECT_EQ(world->GetSceneIndex("Quarterly sales by region 7"), 7);
  for (KcScene* scene : scenes) scene->Release();
  twin->Release();
  world->Release();
}

// Fetch threads add scenes and images while another thread reads.
TEST(LoadedWorld, AddsFromTwoThreadsWhileAThirdReads) {
  auto* world = new KcWorldApp;
  auto* globals = new KcGlobalRes;
  // The world accepts only images that the globals name, so the thousand names are entered before
  // the threads start.
  for (int i = 0; i < 1000; ++i) globals->AddIdentifier(("image" + std::to_string(i)).c_str(), KcGlobalRes::image);
  world->SetGlobalRes(globals);
  KcPicture* picture = new KcPicture;
  std::atomic<bool> done{false};
  // Steps of two from 0 or 1: one thread adds the even numbers and the other the odd ones, so no
  // name is added twice and none may be refused.
  auto adder = [&](int first) {
    for (int i = first; i < 1000; i += 2) {
      KcScene* scene = MakeScene(("scene" + std::to_string(i)).c_str());
      world->AddScene(scene);
      scene->Release();
      auto* image = new KcStockImage(("image" + std::to_string(i)).c_str(), picture);
      world->AddStockImage(image);
      image->Release();
    }
  };
  // The answers are not looked at, since they depend on how far the adders are. The point is that
  // look-ups run while the lists grow.
  std::thread reader([&] {
    for (int pass = 0; !done.load(); ++pass) {
      world->GetScene("scene500");
      world->GetSceneIndex("scene999");
      world->GetSceneInfo("scene1");
      world->GetStockImage("image7");
      world->GetIdentifier("image3", KcGlobalRes::image);
      // Storing walks the whole world and takes far longer than a look-up, so it is done on one
      // pass in 64, beginning with the first.
      if (pass % 64 == 0) Store([&](CArchive& ar) { world->Serialize(ar); });
    }
  });
  std::thread even(adder, 0), odd(adder, 1);
  even.join();
  odd.join();
  // Set only after both adders have ended, so the reader is not stopped while scenes are still
  // being added.
  done = true;
  reader.join();
  // Exactly a thousand of each: an add lost between the two threads would show here.
  EXPECT_EQ(world->GetCachedSceneList().GetCount(), 1000);
  EXPECT_EQ(world->GetStockDataList().GetCount(), 1000);
  picture->Release();
  world->Release();
}

}  // namespace
