// The pseudo-code writer's runs, prefixes and escapes, and the world's
// report: its sections, colour-map rows, viewpoint zooms, levels with
// their transitions, and the report kept per style.
#include <gtest/gtest.h>

#include <string>

#include "axl/functions/value_map_res.h"
#include "axl/tests/heap_meter.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/code_view.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_test_support.h"
#include "client/korbench/worldtree/pseudocode_visitor.h"
#include "client/korbench/worldtree/pseudocode_writer.h"
#include "platform/afx/bars/bars.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/win_app.h"

namespace {

std::string Text(KcPseudocodeWriter& writer) {
  CString text;
  if (!writer.GetText(text)) return "(none)";
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

const KcPseudocodeStyle kStyle("<NL>", "<TAB>", "<P>", "<K>", "<C>");

TEST(PseudocodeWriter, PlainTextHasNoPrefixesAndKeepsItsCharacters) {
  KcPseudocodeWriter writer(nullptr);
  EXPECT_EQ(std::string(writer.GetIndent(3).text), "\t\t\t");
  EXPECT_EQ(std::string(writer.GetIndent(0).text), "");
  writer.WritePlain({"abc"});
  EXPECT_EQ(writer.GetBytesWritten(), 3u);
  writer.WriteComment({"x", writer.GetNewline()});
  writer.WriteKeyword("Number", {"Größe {\\}"});
  writer.Write({writer.GetTab()});
  EXPECT_EQ(Text(writer), "abcx\r\nNumber Größe {\\}\t");
  EXPECT_EQ(Text(writer), "(none)");
}

TEST(PseudocodeWriter, RichTextSwitchesRunsOnlyWhenTheyChange) {
  KcPseudocodeWriter writer(&kStyle);
  EXPECT_EQ(std::string(writer.GetIndent(2).text), "<TAB><TAB>");
  writer.WritePlain({"a"});  // the first plain run always writes its prefix
  writer.WritePlain({"b"});
  writer.WriteComment({"c"});
  writer.WriteComment({"d", writer.GetNewline()});
  writer.WritePlain({"e"});
  writer.WriteKeyword("K1", {"x"});
  writer.WriteKeyword("K2", {"y"});
  EXPECT_EQ(writer.GetRun(), KcPseudocodeWriter::PlainRun);
  writer.WriteTyped(SFString, {"z"});
  EXPECT_EQ(Text(writer), "<P>ab<C>cd<NL><P>e<K>K1<P> x<K>K2<P> y<K>Text<P> z");
}

TEST(PseudocodeWriter, RichTextEscapesContentButNotMarkup) {
  struct Case {
    const char* source;
    const char* escaped;
  };
  const Case cases[] = {
      {"A~", "A~"},
      {"\x7f", "\\uc2\\u127'^"},
      {"é", "\\uc2\\u233'^"},
      {"ا", "\\uc2\\u1575'^"},
      {"\xef\xbf\xbd", "\\uc2\\u-3'^"},             // U+FFFD, signed as RTF reads it
      {"\xf0\x9f\x98\x80", "\\uc2\\u-10179'^\\uc2\\u-8704'^"},  // beyond the basic plane: two halves
      {"a\\b{c}", "a\\\\b\\{c\\}"},
      {"Größe", "Gr\\uc2\\u246'^\\uc2\\u223'^e"},
  };
  for (const Case& c : cases) {
    CString target = "old";
    EscapeRtfText(c.source, target);
    EXPECT_EQ(std::string(target), c.escaped) << c.source;
    KcPseudocodeWriter writer(&kStyle);
    writer.Write({c.source, KcPseudocodeMarkup{"\\par{}"}});
    EXPECT_EQ(Text(writer), std::string(c.escaped) + "\\par{}") << c.source;
  }
}

// A long report costs memory in proportion to its text: the writer's text
// grows geometrically (a few dozen blocks for 4 MB of small pieces, not one
// per piece or per page) and is handed out without a copy.
TEST(PseudocodeWriter, TheTextGrowsGeometricallyAndIsHandedOutInOnePiece) {
  if (!axl_test::HeapMeter::Available()) GTEST_SKIP() << "no heap hooks in this build";
  const std::string piece(62, 'x');
  constexpr int kPieces = 64 * 1024;
  CString text;
  long long allocations = 0;
  long long peak = 0;
  long long handingOut = 0;
  {
    axl_test::HeapMeter meter;
    KcPseudocodeWriter writer(nullptr);
    for (int index = 0; index < kPieces; ++index) writer.WritePlain({piece.c_str(), writer.GetNewline()});
    allocations = meter.Allocations();
    ASSERT_TRUE(writer.GetText(text));
    handingOut = meter.Allocations() - allocations;
    peak = meter.PeakBytes();
  }
  const long long bytes = 64LL * kPieces;
  ASSERT_EQ(text.GetLength(), bytes);
  EXPECT_LT(allocations, 64) << "the text grows in steps";
  EXPECT_EQ(handingOut, 0) << "the text is copied when handed out";
  EXPECT_LT(peak, 3 * bytes + bytes / 2);
}

TEST(PseudocodeVisitor, TheTransitionZoomIsTheNumberTheFormulaBeginsWith) {
  const struct {
    const char* formula;
    const char* zoom;
  } cases[] = {{"50", "200%"}, {"12.5", "800%"}, {"=100", "100%"}, {"0", "MAX"}, {"abc", "MAX"}, {"3 + 1", "3333.33%"}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(KcPseudocodeVisitor::TransitionZoomText(c.formula, "MAX")), c.zoom) << c.formula;
}

class PseudocodeReport : public korbench_test::ProjectFixture {
 protected:
  std::string Report(const KcPseudocodeStyle* style = nullptr) {
    CString text;
    EXPECT_TRUE(document->GetPseudocode(text, style));
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
  }
  void AddColorMap(const char* name, bool blended) {
    auto* map = new KcResColorValueMap(name);
    map->InsertBreakPoint(10, RGB(255, 0, 0));
    map->InsertBreakPoint(20, RGB(0, 0, 255));
    if (blended) map->SetContinuous(true);
    ASSERT_TRUE(document->AddExecRes(map));
    map->Release();
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(PseudocodeReport, SectionsRowsAndLevelsAreListed) {
  ASSERT_TRUE(made);
  AddColorMap("Stepped", false);
  AddColorMap("Blended", true);
  KcDrawing* scene = Scene("Scene1");
  ASSERT_NE(scene, nullptr);
  // A second level (beginning at 50, so at 200%) with one rectangle.
  KcDrawingLevel* second = scene->AddNewLevel(false);
  ASSERT_NE(second, nullptr);
  auto* box = new KcRectangleNode;
  ASSERT_TRUE(second->AddNode(box, nullptr, nullptr, false));
  box->Release();
  auto* half = new KcViewpoint("Half", false);
  half->SetElevation(50);
  scene->GetViewpoints()->AddTail(half);
  half->Release();
  auto* top = new KcViewpoint("Top", false);
  top->SetElevation(0);
  scene->GetViewpoints()->AddTail(top);
  top->Release();

  const std::string text = Report();
  const std::string dashes(60, '-');
  EXPECT_EQ(text.rfind("World name:\tWorld1\r\nStart scene:\tScene1\r\n" + dashes + "\r\nGlobal parameters:\r\n" + dashes, 0),
            0u)
      << text;
  // An empty section is its heading and one empty line.
  EXPECT_TRUE(Has(text, "\r\nImages\r\n" + dashes + "\r\n\r\n" + dashes + "\r\nDatabase connections")) << text;
  // Stepped: below, between, above; blended: below, each value, above.
  EXPECT_TRUE(Has(text, "Stepped\r\n\tColour breaks:\r\n\tStepped (Below 10) = h0"));
  EXPECT_TRUE(Has(text, "\tStepped (10-20) = hff (Red)\r\n\tStepped (Above 20) = hff0000 (Blue)\r\n\r\n"));
  EXPECT_TRUE(Has(text, "Blended\r\n\tContinuous (blended) colours:\r\n\tBlended (Below 10) = h0"));
  EXPECT_TRUE(Has(text, "\tBlended (10) = hff (Red)\r\n\tBlended (20) = hff0000 (Blue)\r\n\tBlended (Above 20) = h"));
  // Viewpoints: 100 is 100%, 50 is 200%, 0 the maximum.
  EXPECT_TRUE(Has(text, "\t\tViewpoint name:\tDefault Built-in\r\n")) << text;
  EXPECT_TRUE(Has(text, "\t\tZoom factor:\t100%\r\n"));
  EXPECT_TRUE(Has(text, "\t\tViewpoint name:\tHalf\r\n"));
  EXPECT_TRUE(Has(text, "\t\tZoom factor:\t200%\r\n"));
  EXPECT_TRUE(Has(text, "\t\tZoom factor:\t(Maximum)\r\n"));
  // The levels and the rectangle under the second one's name.
  EXPECT_TRUE(Has(text, "\t\tScene1.Level1\r\n\t\t\tTransition: 0%\r\n\r\n")) << text;
  EXPECT_TRUE(Has(text, "\t\tScene1.Level2\r\n\t\t\tTransition: 200%\r\n\r\n\t\tScene1.Level2.Rectangle1\r\n"
                        "\t\t\tProperties:\r\n"))
      << text;
  EXPECT_TRUE(Has(text, "\t\t\tEvents:\r\n\t\t\tNone\r\n"));
  const std::string end = "**Pseudo Code Ends Here**";
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

// The heap blocks one more rectangle costs the report (its property
// descriptions are made and released; paths, values and pieces should add
// few of their own).
TEST_F(PseudocodeReport, EachRectangleCostsTheReportFewHeapBlocks) {
  ASSERT_TRUE(made);
  if (!axl_test::HeapMeter::Available()) GTEST_SKIP() << "no heap hooks in this build";
  KcDrawing* scene = Scene("Scene1");
  ASSERT_NE(scene, nullptr);
  KcDrawingLevel* level = scene->GetLevelAt(0);
  auto blocks = [&](int rectangles) {
    while (static_cast<int>(level->GetChildren().GetCount()) < rectangles) {
      auto* box = new KcRectangleNode;
      EXPECT_TRUE(level->AddNode(box, nullptr, nullptr, false));
      box->Release();
    }
    document->SetModifiedFlag(TRUE);
    CString text;
    axl_test::HeapMeter meter;
    EXPECT_TRUE(document->GetPseudocode(text, nullptr));
    return meter.Allocations();
  };
  const long long ten = blocks(10);
  const long long fifty = blocks(50);
  // 161 when each piece copied its text and each property's path was made
  // three times over; 140 with pieces that refer to their text and one path
  // per property.
  EXPECT_LT((fifty - ten) / 40, 150) << ten << " and " << fifty;
}

// The report lists each object through its property interface: an object
// that keeps its descriptions lends them (no new ones are built), one that
// keeps none gets a set of its own and still keeps none afterwards.
TEST_F(PseudocodeReport, AnObjectsInterfaceSharesTheDescriptionsItKeeps) {
  ASSERT_TRUE(made);
  auto* kept = new KcRectangleNode;
  const KcPropertyInfoDLP* own = kept->GetPropertyInfos();
  ASSERT_NE(own, nullptr);
  ASSERT_FALSE(own->IsEmpty());
  KcPropertyInterfaceDLP interfaces;
  ASSERT_TRUE(kept->AddPropertyInterface(&interfaces, "Kept"));
  ASSERT_EQ(interfaces.GetCount(), 1);
  EXPECT_EQ(interfaces.GetHead()->GetPropertyInfos().GetHead(), own->GetHead());
  EXPECT_EQ(interfaces.GetHead()->GetPropertyInfos().GetCount(), own->GetCount());

  auto* bare = new KcRectangleNode;
  ASSERT_TRUE(bare->AddPropertyInterface(&interfaces, "Bare"));
  ASSERT_EQ(interfaces.GetCount(), 2);
  const KcPropertyInfoDLP& lent = interfaces.GetTail()->GetPropertyInfos();
  EXPECT_EQ(lent.GetCount(), own->GetCount());
  // Built for the interface: the object's own set, made now, is another.
  EXPECT_NE(bare->GetPropertyInfos()->GetHead(), lent.GetHead());
  interfaces.DeleteAll();
  kept->Release();
  bare->Release();
}

// Objects that keep their descriptions (as named and edited ones do) cost
// the report fewer heap blocks each than objects that keep none.
TEST_F(PseudocodeReport, RectanglesThatKeepTheirDescriptionsCostTheReportFewerBlocks) {
  ASSERT_TRUE(made);
  if (!axl_test::HeapMeter::Available()) GTEST_SKIP() << "no heap hooks in this build";
  KcDrawing* scene = Scene("Scene1");
  ASSERT_NE(scene, nullptr);
  KcDrawingLevel* level = scene->GetLevelAt(0);
  auto blocks = [&](int rectangles, bool keep) {
    while (static_cast<int>(level->GetChildren().GetCount()) < rectangles) {
      auto* box = new KcRectangleNode;
      if (keep) box->GetPropertyInfos();
      EXPECT_TRUE(level->AddNode(box, nullptr, nullptr, false));
      box->Release();
    }
    document->SetModifiedFlag(TRUE);
    CString text;
    axl_test::HeapMeter meter;
    EXPECT_TRUE(document->GetPseudocode(text, nullptr));
    return meter.Allocations();
  };
  const long long start = blocks(10, false);
  const long long bare = blocks(50, false) - start;
  const long long kept = blocks(90, true) - start - bare;
  EXPECT_LT(kept * 3, bare * 2) << "40 bare rectangles: " << bare << " blocks, 40 keeping theirs: " << kept;
}

TEST_F(PseudocodeReport, TheReportIsKeptPerStyleUntilTheWorldChanges) {
  ASSERT_TRUE(made);
  const KcPseudocodeStyle rich = GetRtfPseudocodeStyle();
  const std::string plain = Report();
  const std::string rtf = Report(&rich);
  EXPECT_NE(plain, rtf);
  EXPECT_EQ(rtf.rfind("\\plain\\f2\\fs20 World name:\\tab ", 0), 0u) << rtf.substr(0, 80);
  EXPECT_EQ(Report(), plain);
  EXPECT_EQ(Report(&rich), rtf);
  // A change releases both.
  ASSERT_NE(Scene("Scene1"), nullptr);
  Scene("Scene1")->SetName("Größe");
  document->SetModifiedFlag(TRUE);
  const std::string changed = Report();
  EXPECT_NE(changed.find("\r\nGröße\r\n"), std::string::npos);
  EXPECT_NE(Report(&rich).find("Gr\\uc2\\u246'^\\uc2\\u223'^e"), std::string::npos);

  // The code view shows what comes before the end marker, wrapped as a
  // rich-text document in rich mode.
  const CString shown = KcCodeView::MakeDisplayText(document, "Face{x}", true);
  const std::string display(shown.GetString(), static_cast<size_t>(shown.GetLength()));
  EXPECT_EQ(display.rfind("{\\rtf1\\ansi", 0), 0u);
  EXPECT_NE(display.find("{\\f2\\fmodern Face\\{x\\};}"), std::string::npos);
  EXPECT_EQ(display.find("Pseudo Code Ends"), std::string::npos);
  EXPECT_EQ(display.substr(display.size() - 3), "}\r\n");
  const CString plainShown = KcCodeView::MakeDisplayText(document, "Face", false);
  EXPECT_EQ(std::string(plainShown), changed.substr(0, changed.find("**Pseudo Code Ends Here**")));
}

// Writing the report tells the status bar which world it is for; a report
// already kept is handed out without a word.
TEST_F(PseudocodeReport, WritingTheReportNamesTheWorldInTheStatusBar) {
  ASSERT_TRUE(made);
  CWinApp app("korbench_tests");
  korbench_test::StatusBarFrame main(app);
  ASSERT_TRUE(main.IsMade());
  Report();
  EXPECT_EQ(main.Shown(), "Generating the pseudo code of World1...");
  main.Frame()->SetMessageText("Ready");
  Report();
  EXPECT_EQ(main.Shown(), "Ready");
}

}  // namespace
