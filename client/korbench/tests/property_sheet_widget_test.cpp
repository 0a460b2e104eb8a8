// The property sheet of an object inspector where a script cannot look:
// text dragged onto a Value cell shows the caret and lands in the editor
// at it, data without Unicode text is refused, a drop with "=" before the
// name stores a formula through the inspector; the expansion of the last
// 16 objects is kept, a 17th drops the oldest; Tab stops at the ends; the
// Name column starts at two thirds of the first width and the divider
// stops short of the edge; the help context over rows; the tree pictures;
// a dispatch-data row shows no text; the editor's parser over columns
// given to it; the control of each field type, the enumeration list's rows,
// a formula behind leading blanks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

#include "axl/controls/control_factory.h"
#include "client/korbench/design/app_clipboard.h"
#include "client/korbench/design/command.h"
#include "client/korbench/factories/control_node_factories.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/propsheet/property_controls.h"
#include "client/korbench/propsheet/property_sheet.h"
#include "client/korbench/propsheet/property_value_editor.h"
#include "client/korbench/query/column.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/enum_value.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/ole/data_source.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/clipboard.h"
#include "platform/user/common_dialog_ids.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

// Runs the property sheet inside a real inspector bar and checks what comes out: row names and
// texts, editor contents, painted pixels and the undo list. The fixture builds a document whose
// first level holds 18 rectangles, puts the bar in a frame window and shows the first rectangle.
// Tests switch objects with Show, find rows by path with RowOf and then act through drop-target
// calls, window messages or the sheet's own methods. Row numbers hold only until the rows are
// rebuilt, so tests look a row up again after storing or collapsing. The command manager is
// global, so undo checks compare two readings within one test.
class PropertySheetWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    GetStudioCommandMgr()->AddCommand(nullptr);
    m_document = new KcProjectDoc;
    m_document->SetTitle("Sheet");
    m_document->OnNewDocument();
    // The head drawing and its level 0 are used unchecked, so OnNewDocument has to have created
    // both by now.
    m_level = m_document->GetDrawings().GetHead()->GetLevelAt(0);
    for (int index = 0; index < kNodes; ++index) {
      auto* node = new KcRectangleNode;
      CString name;
      name.Format("R%d", index);
      node->SetName(name);
      m_level->AddNode(node);
      m_nodes.push_back(node);
      // Drops the creator's reference. m_nodes keeps plain pointers, which stay good only while
      // the level holds the nodes.
      node->Release();
    }
    m_frame = new CFrameWnd;
    ASSERT_TRUE(m_frame->Create(nullptr, "sheet", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    // The tree-picture test reads pixels back through a client DC, and that needs a visible
    // window.
    m_frame->ShowWindow(SW_SHOW);
    m_bar = new KcObjectInspectorBar;
    ASSERT_TRUE(m_bar->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 36885));
    // The height matters: tests take a client y of 590 as a point inside the sheet but below its
    // last row.
    m_bar->MoveWindow(0, 0, 300, 600);
    korvane::DispatchPendingMessages();
    m_bar->SetLevel(m_document, m_level);
    m_sheet = m_bar->GetPropertySheet();
    ASSERT_NE(m_sheet, nullptr);
    Show(m_nodes[0]);
  }
  void TearDown() override {
    // The bar lets go of the document and level while both still exist. The frame goes next and
    // takes the bar's window with it as a child; a CFrameWnd deletes itself when its window is
    // destroyed, so only the bar and the document are deleted here.
    m_bar->SetLevel(nullptr, nullptr);
    m_frame->DestroyWindow();
    delete m_bar;
    delete m_document;
    GetStudioCommandMgr()->AddCommand(nullptr);
  }

  // ASSERT_TRUE returns from this helper alone: a failure marks the test as failed, but the caller
  // goes on. Pending messages are dispatched so that callers see the sheet after it has reacted to
  // the new object.
  void Show(KcPropertyBag* object) {
    ASSERT_TRUE(m_bar->ShowObject(object, 0));
    korvane::DispatchPendingMessages();
  }
  // Gives -1 for a path without a row. Children of a collapsed group have none, so the sign of the
  // result also tells whether a group is open.
  int RowOf(const char* path) const {
    for (int row = 0; row < m_sheet->GetRowCount(); ++row)
      if (m_sheet->GetRowName(row) == path) return row;
    return -1;
  }
  // A client point of the sheet in screen coordinates.
  POINTL Screen(int x, int y) const {
    CPoint point(x, y);
    // IDropTarget takes screen coordinates, while GetValueRect, DropText and the mouse messages in
    // these tests work in client coordinates.
    m_sheet->ClientToScreen(&point);
    return POINTL{point.x, point.y};
  }
  // Data offering the text in one format.
  static LPDATAOBJECT Data(UINT format, const CString& text) {
    auto* source = new COleDataSource;
    // Unicode text needs its own conversion to wide characters; for another format the bytes of
    // the string are copied as they are, so this branch suits byte text such as CF_TEXT.
    if (format == CF_UNICODETEXT) {
      source->CacheGlobalData(CF_UNICODETEXT, MakeUnicodeTextBlock(text));
    } else {
      // One byte more than the length, for the terminating zero that the copy below takes along:
      // "abc" needs 4 bytes.
      HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text.GetLength()) + 1);
      char* bytes = static_cast<char*>(::GlobalLock(block));
      std::copy(text.GetString(), text.GetString() + text.GetLength() + 1, bytes);
      ::GlobalUnlock(block);
      // The data source takes over the block, so it is not freed here.
      source->CacheGlobalData(static_cast<CLIPFORMAT>(format), block);
    }
    // TRUE adds a reference for the caller. ExternalRelease then drops the one from new, which
    // leaves the caller's Release as the last.
    LPDATAOBJECT data = source->GetIDataObject(TRUE);
    source->ExternalRelease();
    return data;
  }
  std::string EditorText() const {
    CString text;
    m_sheet->GetEditor()->GetWindowText(text);
    return text.GetString();
  }

  // The expansion test needs the first node and at least 16 others, and it clears saved states by
  // showing all 17 others. Fewer than 17 nodes would make it index past m_nodes.
  static constexpr int kNodes = 18;
  // Owned by the fixture. The level and the nodes live inside it, so they must not be used once it
  // is deleted.
  KcProjectDoc* m_document = nullptr;
  KcDrawingLevel* m_level = nullptr;
  std::vector<KcRectangleNode*> m_nodes;
  CFrameWnd* m_frame = nullptr;
  KcObjectInspectorBar* m_bar = nullptr;
  // Belongs to m_bar and is never deleted here.
  KcPropertySheet* m_sheet = nullptr;
};

TEST_F(PropertySheetWidget, DraggedUnicodeTextShowsTheCaretOverAValueCellAndDropsIntoTheEditor) {
  const int row = RowOf("Width");
  ASSERT_GE(row, 0);
  const CRect cell = m_sheet->GetValueRect(row);
  // Read before the drop, because the editor is later expected to hold the dropped text followed
  // by this value.
  const std::string before = m_sheet->GetRowText(row).GetString();
  IDropTarget* target = m_sheet->GetDropTarget().GetIDropTarget();

  // Data without Unicode text is refused everywhere.
  LPDATAOBJECT plain = Data(CF_TEXT, "abc");
  // The effect goes in as what the source allows and comes back as what the target chose, so it is
  // set afresh before each call. Left at DROPEFFECT_NONE from a refusal, it would offer the next
  // call nothing.
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  ASSERT_EQ(target->DragEnter(plain, 0, Screen(cell.left + 2, cell.top + 5), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_FALSE(m_sheet->IsDropCaretShown());
  // A refused drop still returns S_OK; the refusal shows in the sheet not opening its editor.
  effect = DROPEFFECT_COPY;
  ASSERT_EQ(target->Drop(plain, 0, Screen(cell.left + 2, cell.top + 5), &effect), S_OK);
  EXPECT_FALSE(m_sheet->IsEditing());
  plain->Release();

  LPDATAOBJECT text = Data(CF_UNICODETEXT, "abc");
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  ASSERT_EQ(target->DragEnter(text, 0, Screen(cell.left + 2, cell.top + 5), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  ASSERT_TRUE(m_sheet->IsDropCaretShown());
  // At the cell's start: one pixel right of the Name column, 16 high.
  EXPECT_EQ(m_sheet->GetDropCaretRect(), CRect(cell.left + 1, cell.top + 1, cell.left + 2, cell.top + 17));
  // Over a name: no caret, no effect.
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  ASSERT_EQ(target->DragOver(0, Screen(cell.left - 20, cell.top + 5), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_FALSE(m_sheet->IsDropCaretShown());
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  ASSERT_EQ(target->DragOver(0, Screen(cell.left + 2, cell.top + 5), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  effect = DROPEFFECT_COPY;
  // Dropped at the point where the caret stood, before the first character. With a value of "120"
  // the editor would read "abc120" and the selection would run from 0 to 3.
  ASSERT_EQ(target->Drop(text, 0, Screen(cell.left + 2, cell.top + 5), &effect), S_OK);
  text->Release();
  EXPECT_FALSE(m_sheet->IsDropCaretShown());
  ASSERT_TRUE(m_sheet->IsEditing());
  EXPECT_EQ(EditorText(), "abc" + before) << "the text goes in at the caret, before the value";
  int start = -1, end = -1;
  ASSERT_TRUE(m_sheet->GetEditor()->GetSel(start, end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3) << "the dropped text is selected";
}

TEST_F(PropertySheetWidget, AVariableDroppedWithAnEqualsSignGoesIntoTheEditorOrIsStoredFromTheName) {
  const int row = RowOf("Width");
  ASSERT_GE(row, 0);
  const CRect cell = m_sheet->GetValueRect(row);
  // At the start of the Value cell: "=" before the name, into the editor.
  ASSERT_TRUE(m_sheet->DropText(cell.left + 2, cell.top + 5, "1 + 1", true, true));
  ASSERT_TRUE(m_sheet->IsEditing());
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test. The old value may follow the dropped text and is not compared.
  EXPECT_EQ(EditorText().rfind("=1 + 1", 0), 0u) << EditorText();
  // Reverted before closing, so that the half-made formula is not stored and the second part
  // starts from the original value and a steady undo count.
  m_sheet->GetEditor()->RevertIfModified();
  m_sheet->EndEdit();

  // On the row's name: "=" and the name stored at once, as one undoable
  // edit.
  const INT_PTR undo = GetStudioCommandMgr()->GetUndoList().GetCount();
  // The point lies 20 pixels left of the Value cell, in the Name column. The text has no "=" of
  // its own; the sheet puts it in front, giving "=2 * 3".
  ASSERT_TRUE(m_sheet->DropText(cell.left - 20, cell.top + 5, "2 * 3", true, false));
  EXPECT_EQ(GetStudioCommandMgr()->GetUndoList().GetCount(), undo + 1);
  const int stored = RowOf("Width");
  ASSERT_GE(stored, 0);
  EXPECT_EQ(std::string(m_sheet->GetRowText(stored)), "=2 * 3");
  // Below the rows nothing is dropped.
  EXPECT_FALSE(m_sheet->DropText(cell.left + 2, 590, "x", true, true));
}

TEST_F(PropertySheetWidget, TheExpansionOfTheLastSixteenObjectsIsKept) {
  // The first node counts as one of the 16. With 15 others shown it is still among the last 16
  // objects; with 16 others there are 17, and it is the oldest.
  const struct {
    int othersShown;
    bool stillOpen;
  } cases[] = {{15, true}, {16, false}};
  for (const auto& c : cases) {
    Show(m_nodes[0]);
    // Selecting a child's path opens its group, so no click on the box is needed.
    ASSERT_TRUE(m_sheet->SelectPath("FillStyle.ForegroundColor"));
    for (int other = 1; other <= c.othersShown; ++other) Show(m_nodes[static_cast<size_t>(other)]);
    Show(m_nodes[0]);
    EXPECT_EQ(RowOf("FillStyle.ForegroundColor") >= 0, c.stillOpen) << c.othersShown << " others shown";
    // Every saved state is dropped again for the next case.
    for (int other = 1; other <= kNodes - 1; ++other) Show(m_nodes[static_cast<size_t>(other)]);
  }
}

TEST_F(PropertySheetWidget, TabStopsAtTheEndsAndTheHelpContextIsTheInspectorsOverRows) {
  ASSERT_GT(m_sheet->GetRowCount(), 1);
  // Row 0 is open, so going back has nowhere to go: the call must return false and leave the
  // current row at 0 instead of wrapping to the end.
  ASSERT_TRUE(m_sheet->EditFirstRow());
  EXPECT_FALSE(m_sheet->EditPreviousRow());
  EXPECT_EQ(m_sheet->GetCurrentRow(), 0);
  // The last row is a group: Tab from the row before it is passed on.
  const int last = m_sheet->GetRowCount() - 1;
  // Whether the last row can be edited depends on the node's property list, so both outcomes are
  // covered. An editable row opens and has no next one; otherwise EditLastRow itself must return
  // false.
  if (m_sheet->IsRowEditable(last)) {
    ASSERT_TRUE(m_sheet->EditLastRow());
    EXPECT_FALSE(m_sheet->EditNextRow());
  } else {
    EXPECT_FALSE(m_sheet->EditLastRow());
  }
  m_sheet->EndEdit();
  EXPECT_EQ(m_sheet->GetCurrentRow(), -1);

  // Both points lie in the Name column in client coordinates: one on row 0, which must give the
  // help context, and one below the rows, which must give 0.
  const CRect cell = m_sheet->GetValueRect(0);
  EXPECT_EQ(m_sheet->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(cell.left - 10, cell.top + 3)), 0x242E6);
  EXPECT_EQ(m_sheet->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(cell.left - 10, 590)), 0);
}

TEST_F(PropertySheetWidget, TheNameColumnStartsAtTwoThirdsAndTheDividerStopsShortOfTheEdge) {
  // A sheet of its own, so that its first width is known: two thirds of 300 is 200.
  KcPropertySheet sheet;
  ASSERT_TRUE(sheet.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), m_frame, 7155));
  ASSERT_TRUE(sheet.Initialize(nullptr));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(sheet.GetNameWidth(), 200);
  ASSERT_TRUE(sheet.SetObject(m_level, m_nodes[0], m_nodes[0]->GetPropertyInfos()));
  korvane::DispatchPendingMessages();
  ASSERT_EQ(sheet.GetColumnWidth(0), 200);
  // With a first column 200 wide, x 200 is the divider, so this press starts a column drag and
  // does not select a row.
  sheet.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 5));
  // MAKELPARAM packs 16-bit halves, so -50 travels as 65486 and reads back as -50 when taken as
  // signed. This is a drag past the left edge.
  sheet.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-50), 5));
  sheet.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-50), 5));
  // The width stops at the scroll bar's width plus 2; with a scroll bar of 17 pixels that is 19,
  // not a negative width.
  EXPECT_EQ(sheet.GetColumnWidth(0), ::GetSystemMetrics(SM_CXVSCROLL) + 2);
  // The window is destroyed while the local sheet object is still whole, and before TearDown
  // destroys the parent frame.
  sheet.DestroyWindow();
}

TEST_F(PropertySheetWidget, TheTreePicturesMarkGroupsAndTheirExpansion) {
  ASSERT_TRUE(m_sheet->SelectPath("FillStyle.ForegroundColor"));
  // Forces the painting now, since the pixels below are read straight from the window.
  m_sheet->UpdateWindow();
  korvane::DispatchPendingMessages();
  const int group = RowOf("FillStyle");
  const int child = RowOf("FillStyle.ForegroundColor");
  ASSERT_GE(group, 0);
  ASSERT_GE(child, 0);
  CRect top, inner;
  ASSERT_TRUE(m_sheet->GetItemRect(group, &top, LVIR_BOUNDS));
  ASSERT_TRUE(m_sheet->GetItemRect(child, &inner, LVIR_BOUNDS));
  CClientDC dc(m_sheet);
  // The expanded group's box at x 4 to 12: a frame, a minus and no plus.
  EXPECT_EQ(dc.GetPixel(top.left + 4, top.top + 8), RGB(128, 128, 128));
  // The box's centre is dark for a minus and a plus alike. The pixel two rows higher tells them
  // apart: white now, dark once the upright stroke of the plus is there.
  EXPECT_EQ(dc.GetPixel(top.left + 8, top.top + 8), RGB(64, 64, 64));
  EXPECT_EQ(dc.GetPixel(top.left + 8, top.top + 6), RGB(255, 255, 255));
  // A child's connector comes from its parent's box.
  EXPECT_EQ(dc.GetPixel(inner.left + 8, inner.top + 8), RGB(128, 128, 128));
  // Collapsed again, the box shows a plus.
  m_sheet->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(top.left + 8, top.top + 8));
  m_sheet->UpdateWindow();
  korvane::DispatchPendingMessages();
  // Collapsing removes the children's rows altogether; they are not merely hidden.
  ASSERT_LT(RowOf("FillStyle.ForegroundColor"), 0);
  const int again = RowOf("FillStyle");
  ASSERT_TRUE(m_sheet->GetItemRect(again, &top, LVIR_BOUNDS));
  CClientDC after(m_sheet);
  EXPECT_EQ(after.GetPixel(top.left + 8, top.top + 6), RGB(64, 64, 64));
}

TEST_F(PropertySheetWidget, AControlsStateRowShowsNoText) {
  auto* factory = new KcBuiltInCtrlFactory(Legend3DObj);
  auto* node = new KcControlNode(factory);
  factory->Release();
  node->SetName("Legend3D1");
  m_level->AddNode(node);
  node->Release();
  // The bar received the level before this node joined it, so it has to read the objects again.
  m_bar->RefreshObjects(m_level);
  Show(node);
  const int row = RowOf("ControlData");
  // The row must exist. Without this check a missing row could not be told from one with empty
  // text.
  ASSERT_GE(row, 0);
  EXPECT_EQ(std::string(m_sheet->GetRowText(row)), "");
}

TEST_F(PropertySheetWidget, TheEditorsParserOverGivenColumnsKnowsThemAndNoVariables) {
  KcPropertyValueEditor* editor = m_sheet->GetEditor();
  auto* columns = new KcColumnDLP;
  auto* sales = new KcColumn("Sales");
  columns->AddTail(sales);
  sales->Release();
  // Swaps the editor's own column and variable lists, as the two counts below show. The parser
  // stays the editor's and is not deleted here, while parsed values belong to the caller.
  KcFunctionParser* parser = editor->GetFunctionParserForColumns(columns);
  EXPECT_EQ(editor->GetColumns().GetCount(), 1);
  EXPECT_EQ(editor->GetVariables().GetCount(), 0);
  // "Sales" can be resolved only through the list just given. A parse may return a value of type
  // PropertyInvalid, so a non-null result alone does not prove success.
  std::unique_ptr<KcPropertyValue> known(parser->ParsePropertyValue("Width", "=Sales * 2", SFFloat, true, false));
  ASSERT_NE(known, nullptr);
  EXPECT_NE(known->GetType(), PropertyInvalid);
  // The objects of the level are named as before.
  std::unique_ptr<KcPropertyValue> object(parser->ParsePropertyValue("Width", "=R1.Width", SFFloat, true, false));
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->GetType(), PropertyInvalid);
  // The scene's own columns replace them again (it has none).
  editor->GetFunctionParser();
  EXPECT_EQ(editor->GetColumns().GetCount(), 0);
}

// A description of the type with its default; one reference for the caller.
KcPropertyInfo* Info(KeFieldType type) { return new KcPropertyInfo("P", 7, type, VT_EMPTY); }

// The caller gets one reference and must release it. EnumInfo(3) offers V0, V1 and V2 with the
// values 0, 1 and 2.
KcPropertyInfo* EnumInfo(int values) {
  KcSFEnum field;
  for (int value = 0; value < values; ++value) {
    CString name;
    name.Format("V%d", value);
    field.AddLegalValue(new KcEnumValue(name, value));
  }
  return new KcPropertyInfo("Kind", 7, field, VT_I4);
}

TEST_F(PropertySheetWidget, EachFieldTypeOpensItsControlAndAnEnumerationListShowsAtMostEightRows) {
  KcPropertyValueEditor* editor = m_sheet->GetEditor();
  // The numbers are the controls' window ids. Types with the same id share a kind of control, as
  // SFBool and SFFontName do with 515.
  const struct {
    KeFieldType type;
    int control;  // 0: none
  } cases[] = {{SFBool, 515},  {SFFontName, 515}, {SFColor, 257},  {SFTime, 256},      {SFPath, 258},
               {MFString, 259}, {SFFloat, 514},    {SFString, 514}, {CFInterface, 0}, {SFDispatchData, 260}};
  for (const auto& c : cases) {
    KcPropertyInfo* info = Info(c.type);
    KcPropertyValueEditorCtrl* control = editor->GetControlForInfo(info);
    // A type without a control yields null, which is turned into 0 to match the table.
    EXPECT_EQ(control != nullptr ? control->GetControlWnd()->GetDlgCtrlID() : 0, c.control) << c.type;
    info->Release();
  }
  const struct {
    int values;
    int rows;
  } lists[] = {{20, 8}, {3, 3}};
  for (const auto& l : lists) {
    KcPropertyInfo* info = EnumInfo(l.values);
    auto* list = dynamic_cast<KcPropertyEnumCtrl*>(editor->GetControlForInfo(info));
    ASSERT_NE(list, nullptr) << l.values;
    // The list is filled from the description's legal values by Load, so the counts mean nothing
    // before it.
    ASSERT_TRUE(list->Load(m_nodes[0], info));
    // GetCount counts the entries and GetRowCount the rows visible at once: 20 values keep all 20
    // entries but show 8, while 3 values show 3.
    EXPECT_EQ(list->GetDropDownList()->GetCount(), l.values);
    EXPECT_EQ(list->GetDropDownList()->GetRowCount(), l.rows) << l.values;
    info->Release();
  }
}

// A file browsed for an animated GIF's picture that does not load as a GIF
// is refused with the control's message and stores nothing; a GIF is
// stored into the property at once, as one undoable edit.
TEST_F(PropertySheetWidget, ABrowsedFileForAnAnimatedGifIsTakenOnlyWhenItLoadsAsAGif) {
  // The process id keeps the file names of test runs going on at the same time apart.
  const std::string base = std::string(std::getenv("TMP")) + "/sheet_gif_" + std::to_string(::getpid());
  const std::string gif = base + ".gif";
  const std::string text = base + ".txt";
  // One 1 x 1 frame.
  const unsigned char frame[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
                                 0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0,
                                 0x3B};
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the control reads it. Binary mode keeps the bytes unchanged.
  std::ofstream(gif, std::ios::binary).write(reinterpret_cast<const char*>(frame), sizeof frame);
  std::ofstream(text) << "no picture\n";
  KcAnimatedGIFNodeFactory factory;
  auto* node = static_cast<KcControlNode*>(factory.CreateNode(m_document, m_level));
  ASSERT_NE(node, nullptr);
  m_level->AddNode(node);
  Show(node);
  KcPropertyInfoDLP infos;
  ASSERT_TRUE(node->BuildPropertyInfos(&infos));
  // Borrowed from infos without a reference of its own, so infos has to live as long as this
  // pointer is used.
  KcPropertyInfo* file = nullptr;
  // GetNext moves the position on, so the loop header has no step.
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos.GetNext(position);
    if (info->GetDispId() == 1) file = info;
  }
  ASSERT_NE(file, nullptr);
  auto* path = dynamic_cast<KcPropertyPathCtrl*>(m_sheet->GetEditor()->GetControlForInfo(file));
  ASSERT_NE(path, nullptr);
  // Ties the control to this node and property; Browse later stores into them.
  ASSERT_TRUE(path->Load(node, file));

  // Stands in for the user: the file dialog is answered with OK and the path in chosen, and
  // message boxes are recorded and confirmed. Without it Browse would wait on a modal dialog.
  struct Responder : korvane::ModalResponder {
    std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(edt1, chosen)}, IDOK};
    }
    std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
      boxes.push_back(box.text);
      return IDOK;
    }
    std::string chosen;
    std::vector<std::string> boxes;
  } responder;
  // Declared after the responder, so it is uninstalled before the responder goes away.
  korvane::ScopedModalResponder installed(responder);
  const auto commands = GetStudioCommandMgr()->GetUndoList().GetCount();
  const CString before = KcPropertyValueEditorCtrl::GetPropertyText(node, file, false);
  responder.chosen = text;
  EXPECT_FALSE(path->Browse());
  // Comparing the whole list proves that exactly one message appeared, and with this wording.
  EXPECT_EQ(responder.boxes, std::vector<std::string>{"Error: Failed to load \"" + text + "\""});
  EXPECT_EQ(KcPropertyValueEditorCtrl::GetPropertyText(node, file, false), before);
  EXPECT_EQ(GetStudioCommandMgr()->GetUndoList().GetCount(), commands);
  responder.chosen = gif;
  EXPECT_TRUE(path->Browse());
  EXPECT_EQ(std::string(KcPropertyValueEditorCtrl::GetPropertyText(node, file, false)), gif);
  EXPECT_EQ(GetStudioCommandMgr()->GetUndoList().GetCount(), commands + 1);
  // Still the single message from the text file: taking the GIF raised none.
  EXPECT_EQ(responder.boxes.size(), 1u);
  // The reference from CreateNode is kept until here because the node is still read after Browse.
  node->Release();
  std::remove(gif.c_str());
  std::remove(text.c_str());
}

TEST_F(PropertySheetWidget, AnEqualsSignBehindLeadingBlanksStillMakesAFormula) {
  const int row = RowOf("Width");
  ASSERT_GE(row, 0);
  ASSERT_TRUE(m_sheet->BeginEdit(row));
  // Three blanks come before the "=", so a check of the first character alone would take this for
  // a plain value.
  m_sheet->GetEditor()->SetWindowText("   =1 + 2");
  ASSERT_TRUE(m_sheet->GetEditor()->Apply());
  KcPropertyInfo* leaf = nullptr;
  // A row may describe a property of a nested object. ResolvePath returns the object that holds
  // the value and may set leaf to the description to use there; if leaf stays null, the row's own
  // description serves.
  KcPropertyBag* holder = m_nodes[0]->ResolvePath(m_sheet->GetRowInfo(row), &leaf);
  ASSERT_NE(holder, nullptr);
  const KcPropertyValue* value = holder->GetPropertyValue(leaf != nullptr ? leaf : m_sheet->GetRowInfo(row));
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(value->IsFormula());
  // A leaf that was set carries a reference for the caller.
  if (leaf != nullptr) leaf->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
