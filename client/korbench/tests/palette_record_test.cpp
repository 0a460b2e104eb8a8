// The palette pages' profile record: its bytes, what a damaged record still
// gives, the factories' templates it comes from; the in-place editor's size
// steps; the number format dialog's kept templates and previews; the
// paste-special dialog's formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/design/in_place_text_edit.h"
#include "client/korbench/design/number_format_dlg.h"
#include "client/korbench/design/paste_special_dlg.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/palette_record.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/shell/persistent_state.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/mem_file.h"
#include "platform/user/clipboard.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

// The tests pin exact results for separate parts of the studio, each through that part's own
// calls. The palette tests share the record built here: templates are set on factories, collected
// into a node list and written as bytes, then read back whole or after deliberate damage. Nodes
// are reference counted, so code that makes one releases its own reference when it is finished
// with it. The remaining tests need nothing from this record and set up their own windows,
// strings, format lists or archive.
std::vector<BYTE> TwoRectangles() {
  KcShapeNodeFactoryDLP factories;
  factories.AddTail(new KcRectangleNodeFactory);
  factories.AddTail(new KcEllipseNodeFactory);  // no template: skipped
  factories.AddTail(new KcRectangleNodeFactory);
  // COLORREF keeps red in the low byte, so these are red, then blue. The array needs one entry for
  // each rectangle factory in the list.
  const COLORREF colours[] = {0x0000FF, 0xFF0000};
  int index = 0;
  for (POSITION position = factories.GetHeadPosition(); position != nullptr;) {
    KcShapeNodeFactory* factory = factories.GetNext(position);
    // The ellipse is passed over before index moves, so the second rectangle gets colours[1] and
    // not an index past the end.
    if (dynamic_cast<KcRectangleNodeFactory*>(factory) == nullptr) continue;
    KcRectangleNode* node = KcRectangleNodeFactory::CreateRectangleNode(factory, 0, 0, 1, 1, colours[index]);
    // The old value of index is compared: 0 gives "First", 1 gives "Second". The step must come
    // after the colour has been picked with the same index.
    node->SetName(index++ == 0 ? "First" : "Second");
    factory->SetTemplateNode(node);
    // This drops only the reference held here. The factory still has the node as its template,
    // which the collecting below depends on.
    node->Release();
  }
  KcDrawingNodeDLP nodes;
  CollectTemplateNodes(factories, nodes);
  return WritePaletteRecord(nodes);
}

TEST(PaletteRecord, TheRecordIsANodeListOfTheTemplatesInOrder) {
  const std::vector<BYTE> bytes = TwoRectangles();
  // Version 0x0100, two nodes, the first one's class record (0x0100, 37).
  const std::vector<BYTE> head = {0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x25, 0x00, 0x00, 0x00};
  // A shorter record must end the test here, because the next line copies twelve bytes without a
  // further check.
  ASSERT_GE(bytes.size(), head.size());
  // The numbers are little-endian: two bytes of version, four of count, then the six bytes of the
  // class record, where 0x25 is 37.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 12), head);
  KcDrawingNodeDLP nodes;
  EXPECT_TRUE(ReadPaletteRecord(bytes.data(), bytes.size(), nodes));
  ASSERT_EQ(nodes.GetCount(), 2);
  EXPECT_NE(dynamic_cast<KcRectangleNode*>(nodes.GetTail()), nullptr);
  EXPECT_EQ(nodes.GetHead()->GetName(), CString("First"));
  EXPECT_EQ(nodes.GetTail()->GetName(), CString("Second"));
  // No templates: a record of no nodes.
  KcDrawingNodeDLP none;
  EXPECT_EQ(WritePaletteRecord(none), (std::vector<BYTE>{0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
}

// A record damaged after its first node gives that node; a damaged head
// gives none.
TEST(PaletteRecord, ADamagedRecordGivesTheNodesBeforeTheDamage) {
  const std::vector<BYTE> whole = TwoRectangles();
  // The second node's start, found as the one that reads the first alone.
  std::vector<BYTE> count3 = whole;
  // The count starts at offset 2. Both real nodes are still read before the bytes run out on the
  // third.
  count3[2] = 0x03;  // a count beyond the bytes
  // Seven bytes off the end leave the first node whole and the last one incomplete.
  std::vector<BYTE> cut(whole.begin(), whole.end() - 7);
  std::vector<BYTE> badClass = whole;
  std::vector<BYTE> badVersion = whole;
  // Byte 1 is the high half of the version, so 0x0100 becomes 0x0200 and no node is read.
  badVersion[1] = 0x02;
  // The nodes field is how many nodes remain in the list although the read itself reports failure.
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    INT_PTR nodes;
  };
  // Find the second class record (00 01 25 00 00 00 after the first) and
  // give it a class the studio does not know.
  for (size_t at = 12; at + 6 <= badClass.size(); ++at)
    if (badClass[at] == 0x00 && badClass[at + 1] == 0x01 && badClass[at + 2] == 0x25 && badClass[at + 3] == 0 &&
        badClass[at + 4] == 0 && badClass[at + 5] == 0) {
      // The search starts at 12 because the first class record fills offsets 6 to 11. The class
      // goes from 37 to 0x7F7F, and the loop stops there so that later bytes stay as written.
      badClass[at + 2] = 0x7F;
      badClass[at + 3] = 0x7F;
      break;
    }
  const Case cases[] = {
      {"count beyond the bytes", count3, 2},
      {"cut in the second node", cut, 1},
      {"unknown class", badClass, 1},
      {"wrong version", badVersion, 0},
      {"garbage", std::vector<BYTE>(40, 0xEE), 0},
      {"two bytes", std::vector<BYTE>{0x00, 0x01}, 0},
  };
  for (const Case& c : cases) {
    KcDrawingNodeDLP nodes;
    EXPECT_FALSE(ReadPaletteRecord(c.bytes.data(), c.bytes.size(), nodes)) << c.name;
    EXPECT_EQ(nodes.GetCount(), c.nodes) << c.name;
  }
}

// A template is cloned as it is; a search by kind 9 finds the plain line.
TEST(PaletteRecord, FactoriesCloneTheirTemplates) {
  KcDrawingModel model;
  KcShapeNodeFactory* line = model.FindGraphicFactory(9);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetResourceId(), static_cast<UINT>(IDS_LINE_NODE_NAME));
  KcArrowNodeFactory arrow;
  KcLineNode* shaped = new KcLineNode;
  shaped->SetName("Shaped");
  arrow.SetTemplateNode(shaped);
  shaped->Release();
  KcDrawingNode* made = arrow.CreateNode(nullptr, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetName(), CString("Shaped"));
  // The name matches but the object must differ; otherwise a change to a drawn shape would also
  // change the template.
  EXPECT_NE(made, static_cast<KcDrawingNode*>(arrow.GetTemplateNode()));
  made->Release();
  // Without a template the arrow is a line that names the arrow factory.
  KcDoubleArrowNodeFactory doubleArrow;
  KcDrawingNode* drawn = doubleArrow.CreateNode(nullptr, nullptr);
  ASSERT_NE(drawn, nullptr);
  EXPECT_NE(dynamic_cast<KcLineNode*>(drawn), nullptr);
  // The default name id is the way back from a node to its factory, as the lookup that follows
  // confirms.
  EXPECT_EQ(drawn->GetDefaultNameId(), static_cast<UINT>(IDS_DOUBLE_ARROW_NODE_NAME));
  EXPECT_EQ(model.FindFactory(drawn->GetDefaultNameId())->GetResourceId(),
            static_cast<UINT>(IDS_DOUBLE_ARROW_NODE_NAME));
  drawn->Release();
}

TEST(InPlaceTextEditSizes, GrowAndShrinkFollowTheSizeTable) {
  // Growing takes the next table size strictly above the given one: 12 and 13 both give 14.
  // Anything as small as 5 jumps to 8.
  const std::pair<double, double> grow[] = {{12, 14}, {13, 14}, {72, 108}, {100, 108}, {5, 8}, {40, 48}};
  for (const auto& [from, to] : grow) EXPECT_EQ(KcInPlaceTextEdit::GrowSize(from), to) << from;
  // Shrinking takes the next size strictly below, so 60 and 72 both give 48. It goes on beneath 8,
  // where 7.5 gives 7 and 5 gives 4.
  const std::pair<double, double> shrink[] = {{12, 11}, {13, 12}, {60, 48}, {72, 48},
                                              {100, 72}, {5, 4},   {1.5, 0.75}, {7.5, 7}};
  for (const auto& [from, to] : shrink) EXPECT_EQ(KcInPlaceTextEdit::ShrinkSize(from), to) << from;
}

// The editor's undo keeps the text as the control holds it: what reads like
// RTF comes back as typed, a character beyond 16 bits whole, and at most
// 64 steps are kept.
TEST(InPlaceTextEditUndo, EachTypedCharacterIsOneStepThatComesBackAsTyped) {
  auto* parent = new CWnd;
  ASSERT_TRUE(parent->CreateEx(0, "STATIC", "typing", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  auto* node = new KcTextNode;
  node->SetFitWidth(true);
  {
    // The inner scope ends the editor's life before its parent window and its node are given up.
    KcInPlaceTextEdit edit;
    edit.SetNode(node);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, CRect(10, 10, 200, 40), parent,
                            KcInPlaceTextEdit::kControlId));
    edit.StartEditing(CString());
    const auto text = [&] {
      CString now;
      edit.GetWindowText(now);
      return std::string(now.GetString(), static_cast<size_t>(now.GetLength()));
    };
    // The cast keeps a char with its high bit set from being sign-extended into a huge WPARAM.
    for (char c : std::string("{\\rtf1 x}")) edit.SendMessage(WM_CHAR, static_cast<UCHAR>(c), 1);
    // The code point is sent as one message, not as a surrogate pair, so it counts as one undo
    // step. In the text it is the four UTF-8 bytes F0 9F 98 80.
    edit.SendMessage(WM_CHAR, 0x1F600, 1);
    edit.SendMessage(WM_CHAR, 'y', 1);
    EXPECT_EQ(text(), "{\\rtf1 x}\xF0\x9F\x98\x80y");
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(text(), "{\\rtf1 x}\xF0\x9F\x98\x80");
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(text(), "{\\rtf1 x}");
    ASSERT_TRUE(edit.Redo());
    EXPECT_EQ(text(), "{\\rtf1 x}\xF0\x9F\x98\x80");
    // Nine characters, the emoji and the y make 11 steps; two undos and one redo leave 10.
    EXPECT_EQ(edit.GetUndoCount(), 10u);
    // Sixty more would make 70 steps, which is past the limit of 64.
    for (int i = 0; i < 60; ++i) edit.SendMessage(WM_CHAR, 'a' + i % 26, 1);
    EXPECT_EQ(edit.GetUndoCount(), KcInPlaceTextEdit::kUndoLimit);
    edit.SetNode(nullptr);
    edit.DestroyWindow();
  }
  parent->DestroyWindow();
  delete parent;
  node->Release();
}

TEST(NumberFormatTemplates, CustomTemplatesAndPreviews) {
  // A bar ends a template, so "rest" without one is dropped, and empty entries such as the two
  // before x are skipped.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"A|B|", {"A", "B"}}, {"A|B|rest", {"A", "B"}}, {"", {}}, {"||x|", {"x"}}};
  for (const auto& [text, expected] : cases) {
    CStringArray templates;
    KcNumberFormatDlg::ReadCustomTemplates(text, templates);
    std::vector<std::string> read;
    for (INT_PTR i = 0; i < templates.GetSize(); ++i) read.emplace_back(templates[i].GetString());
    EXPECT_EQ(read, expected) << text;
  }
  CStringArray two;
  two.Add("#.#");
  two.Add("0.000");
  // The last template gets its closing bar too; without it, reading the string back would lose
  // "0.000".
  EXPECT_EQ(KcNumberFormatDlg::WriteCustomTemplates(two), CString("#.#|0.000|"));
  EXPECT_EQ(KcNumberFormatDlg::Preview("0.00", "1000"), CString("1000.00"));
  // Text that is not a number gives an empty preview.
  EXPECT_EQ(KcNumberFormatDlg::Preview("0.00", "many"), CString());
  EXPECT_EQ(KcNumberFormatDlg::Preview("0%", "0.5"), CString("50%"));
}

TEST(PasteSpecialFormats, TheListFollowsTheClipboard) {
  // The offered list has its own order, so CF_BITMAP precedes CF_DIB even when the clipboard names
  // them the other way round. Of the two metafile formats only CF_METAFILEPICT is offered when
  // both are present. With objects set, 1043 is added at the end and becomes the choice.
  const struct {
    std::vector<UINT> available;
    bool objects;
    std::vector<UINT> offered;
    UINT choice;
  } cases[] = {
      {{CF_UNICODETEXT, CF_ENHMETAFILE}, false, {CF_UNICODETEXT, CF_ENHMETAFILE}, CF_UNICODETEXT},
      {{CF_METAFILEPICT, CF_ENHMETAFILE}, false, {CF_METAFILEPICT}, CF_METAFILEPICT},
      {{CF_UNICODETEXT}, true, {CF_UNICODETEXT, 1043}, 1043},
      {{CF_DIB, CF_BITMAP}, false, {CF_BITMAP, CF_DIB}, CF_BITMAP},
      {{}, false, {}, 0},
  };
  for (const auto& c : cases) {
    // No case expects 99, so a choice left unwritten fails, including the empty list, which must
    // set 0.
    UINT choice = 99;
    EXPECT_EQ(KcPasteSpecialDlg::FindFormats(c.available, c.objects, &choice), c.offered);
    EXPECT_EQ(choice, c.choice);
  }
  // Both metafile formats share one text in the list.
  EXPECT_EQ(KcPasteSpecialDlg::TextIndexOf(CF_ENHMETAFILE), KcPasteSpecialDlg::TextIndexOf(CF_METAFILEPICT));
}

// Saved window states: types 0 to 3 only; a stored type 4 is refused.
TEST(SavedWindowStates, OnlyTheFourTypesAreMade) {
  for (int type = 0; type < 4; ++type) {
    KcPersistentStateEx* state = CreatePersistentState(type);
    ASSERT_NE(state, nullptr) << type;
    EXPECT_EQ(state->GetKind(), type);
    EXPECT_EQ(state->GetWindow(), nullptr);
    state->Release();
  }
  EXPECT_EQ(CreatePersistentState(4), nullptr);
  EXPECT_EQ(CreatePersistentState(-1), nullptr);
  BYTE record[] = {0x04, 0x00, 0x00, 0x02};
  // The file works directly on the array and does not own it, so the array has to outlive both
  // file and archive.
  CMemFile file(record, sizeof record);
  CArchive ar(&file, CArchive::load);
  bool refused = false;
  try {
    KcPersistentStateEx::Read(ar);
  } catch (CUserException* e) {
    // An MFC exception caught by pointer belongs to the handler, which must delete it.
    e->Delete();
    refused = true;
  }
  EXPECT_TRUE(refused);
}

}  // namespace KORVANE_FILE_NAMESPACE
