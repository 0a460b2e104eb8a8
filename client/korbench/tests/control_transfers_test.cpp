// The copies between a 3D control node's properties and the kit's control:
// the legend's fifteen settings each way with the texts' rules (two
// decimals, exact enumeration names, "T" for true), a store only where the
// text differs (letter case aside), each store an undoable edit; the chart's
// view, legend and series' legend type, a chart without series keeping the
// node's legend type; a control without the interface told and refused;
// the About row's box, and a description without a string state that opens
// nothing; the clock's exact names and its text, the text's font size in
// pixels on the node and in points on the control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axl/charts3d/chart_prop_ids.h"
#include "axl/controls/control_factory.h"
#include "client/korbench/design/command.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/propsheet/control_transfers.h"
#include "client/korbench/propsheet/property_controls.h"
#include "client/korbench/propsheet/property_value_editor.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_test_support.h"
#include "kit3d/kit3d.h"
#include "kit3d/kit3d_interfaces.h"
#include "kit3d/clock_control.h"
#include "kit3d/legend_control.h"
#include "kit3d/test_hooks.h"
#include "kit3d/text_control.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/font.h"
#include "platform/user/message_queue.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ole::ComPtr;

// Gives each test a new project, the first level of its first drawing, and a value editor in a
// frame window. Node() adds the control node under test and returns the editor's control, which
// the copy functions take along with the kit's control and the node.
class ControlTransfers : public ::testing::Test {
 protected:
  void SetUp() override {
    GetStudioCommandMgr()->AddCommand(nullptr);
    m_document = new KcProjectDoc;
    m_document->OnNewDocument();
    m_level = m_document->GetDrawings().GetHead()->GetLevelAt(0);
    m_frame = new CFrameWnd;
    ASSERT_TRUE(m_frame->Create(nullptr, "transfers", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    m_editor = new KcPropertyValueEditor(m_frame);
    ASSERT_TRUE(m_editor->Create(m_frame, 7401, WS_VISIBLE, 0));
    m_editor->SetLevel(m_level, true);
  }
  void TearDown() override {
    // The editor goes before the frame that is its parent, and the document goes last because the
    // editor was given its level and node. The frame gets no delete: a CFrameWnd frees itself when
    // its window is destroyed, as in MFC.
    m_editor->DestroyWindow();
    delete m_editor;
    m_frame->DestroyWindow();
    delete m_document;
    GetStudioCommandMgr()->AddCommand(nullptr);
  }

  // A node of the control type in the level, loaded into the editor on its
  // ControlData row; the editor's control for it.
  KcPropertyValueEditorCtrl* Node(KeControlType type, const char* name) {
    // Both Release calls give up the reference that came with new. From then on the node keeps the
    // factory and the level keeps the node, so m_node is a plain pointer that is good only as long
    // as the document lives.
    auto* factory = new KcBuiltInCtrlFactory(type);
    m_node = new KcControlNode(factory);
    factory->Release();
    m_node->SetName(name);
    m_level->AddNode(m_node);
    m_node->Release();
    KcPropertyInfo* data = m_node->FindPropertyInfo(100);
    // EXPECT and not ASSERT, since ASSERT cannot leave a function that returns a value. The
    // callers that go on to use the returned control check it for null themselves.
    EXPECT_NE(data, nullptr);
    EXPECT_TRUE(data != nullptr && data->IsDispatchData());
    m_editor->Edit(m_node, data);
    return m_editor->GetCurrentControl();
  }
  // Stores a text in the node through the editor's control, looking the property up by its id on
  // the node. A failed ASSERT leaves only this helper, and the test goes on.
  void Set(KcPropertyValueEditorCtrl* control, LONG id, const char* text) {
    ASSERT_TRUE(control->SetValueFromText(m_node->FindPropertyInfo(id), text)) << id << " " << text;
  }
  std::string Text(LONG id) {
    // A formula comes back as it was typed and not as its result: after "=1 + 0" is set, this
    // gives "=1 + 0" and not "1".
    return KcPropertyValueEditorCtrl::GetPropertyText(m_node, m_node->FindPropertyInfo(id), false).GetString();
  }
  // The command manager is shared by all tests, so they compare two counts taken within one test
  // and never rely on an absolute number.
  static int UndoCount() { return static_cast<int>(GetStudioCommandMgr()->GetUndoList().GetCount()); }

  KcProjectDoc* m_document = nullptr;
  KcDrawingLevel* m_level = nullptr;
  CFrameWnd* m_frame = nullptr;
  KcPropertyValueEditor* m_editor = nullptr;
  KcControlNode* m_node = nullptr;
};

// Each call makes a separate legend control, whose reference the returned ComPtr holds.
ComPtr<IDualLegend> NewLegend() {
  ComPtr<IDualLegend> legend;
  EXPECT_EQ(korvane::kit3d::CreateLegendControl(IID_IDualLegend, reinterpret_cast<void**>(&legend)), S_OK);
  return legend;
}

TEST_F(ControlTransfers, TheLegendsNodeTextsReachTheControlByTheirRules) {
  KcPropertyValueEditorCtrl* control = Node(Legend3DObj, "Legend3D1");
  ASSERT_NE(control, nullptr);
  Set(control, 22, "30");
  Set(control, 23, "12.5");
  Set(control, 25, "Orthogonal");
  Set(control, 26, "Zoom");
  Set(control, 29, "0.75");
  Set(control, 34, "3");
  Set(control, 35, "F");
  Set(control, 36, "Sphere");
  Set(control, 38, "2");
  ComPtr<IDualLegend> legend = NewLegend();
  ASSERT_TRUE(CopyNodeToLegendControl(control, legend.Get(), m_node));
  // Plain equality is fine for these floats: 30, 12.5 and 0.75 have exact binary forms, so nothing
  // is rounded on the way from the text.
  EXPECT_EQ(legend->Get3DView()->GetRotation(), 30.0f);
  EXPECT_EQ(legend->Get3DView()->GetElevation(), 12.5f);
  // The names turn into the control's numbers: "Orthogonal" is projection 1, "Zoom" is mouse mode
  // 2 and "Sphere" is mark shape 1.
  EXPECT_EQ(legend->Get3DView()->GetProjectionType(), 1);
  EXPECT_EQ(legend->GetEventManager()->GetMouseMode(), 2);
  EXPECT_EQ(legend->GetBaseDistance(), 0.75f);
  EXPECT_EQ(legend->GetColCount(), 3);
  EXPECT_EQ(legend->GetRowCount(), 2);
  EXPECT_EQ(legend->GetHasBase(), VARIANT_FALSE);
  EXPECT_EQ(legend->GetMarkShape(), 1);

  // Names compare as texts, exactly: a formula's text names no mode or
  // mark, whatever it computes, and is no "Perspective".
  legend->Get3DView()->PutProjectionType(0);
  Set(control, 25, "=0 + 0");
  Set(control, 26, "=1 + 0");
  Set(control, 36, "=0 + 0");
  // Makes sure the node really holds the formula's text; otherwise the copy below would not be
  // tested with a formula at all.
  ASSERT_EQ(Text(26), "=1 + 0");
  Set(control, 35, "T");
  ASSERT_TRUE(CopyNodeToLegendControl(control, legend.Get(), m_node));
  EXPECT_EQ(legend->Get3DView()->GetProjectionType(), 1);
  EXPECT_EQ(legend->GetEventManager()->GetMouseMode(), 2);
  EXPECT_EQ(legend->GetMarkShape(), 1);
  EXPECT_EQ(legend->GetHasBase(), VARIANT_TRUE) << "T is true";
}

TEST_F(ControlTransfers, TheLegendsSettingsComeBackAsTextsStoredWhereTheyDiffer) {
  KcPropertyValueEditorCtrl* control = Node(Legend3DObj, "Legend3D1");
  ASSERT_NE(control, nullptr);
  ComPtr<IDualLegend> legend = NewLegend();
  // The node as the control shows it, so that nothing differs.
  ASSERT_TRUE(CopyLegendControlToNode(control, legend.Get(), m_node));
  // The first copy may store much, since it brings the node's texts into the form the control's
  // values are written in. Only the second one has to leave the count alone.
  const int settled = UndoCount();
  ASSERT_TRUE(CopyLegendControlToNode(control, legend.Get(), m_node));
  EXPECT_EQ(UndoCount(), settled) << "nothing differs, nothing is stored";

  // 30 against 30.00 is stored again.
  Set(control, 22, "30");
  // The value is equal to the node's, but the texts are compared: the control's 30 is written
  // "30.00", which differs from "30".
  legend->Get3DView()->PutRotation(30);
  legend->Get3DView()->PutZoom(1.234f);
  legend->GetEventManager()->PutMouseMode(4);
  legend->PutHasBase(VARIANT_FALSE);
  legend->PutColCount(3);
  const int before = UndoCount();
  ASSERT_TRUE(CopyLegendControlToNode(control, legend.Get(), m_node));
  EXPECT_EQ(Text(22), "30.00");
  EXPECT_EQ(Text(24), "1.23");
  // The projection was not changed on the control, so this text is already the node's and adds no
  // edit to the five counted below.
  EXPECT_EQ(Text(25), "Perspective");
  EXPECT_EQ(Text(26), "Event");
  EXPECT_EQ(Text(34), "3");
  EXPECT_EQ(Text(35), "False");
  EXPECT_EQ(UndoCount(), before + 5) << "rotation, zoom, mouse mode, column count, base: one edit each";
}

// A setting the control refuses is left out of a copy either way, the
// others are copied, and the Output bar names what was left out.
TEST_F(ControlTransfers, ASettingTheControlRefusesIsNamedAndTheOthersAreCopied) {
  using korvane::kit3d::TestHooks;
  KcPropertyValueEditorCtrl* control = Node(Legend3DObj, "Legend3D1");
  ASSERT_NE(control, nullptr);
  ComPtr<IDualLegend> legend = NewLegend();
  Set(control, 29, "0.75");
  Set(control, 31, "0.5");
  Set(control, 38, "2");
  korbench_test::OutputRecorder output;
  TestHooks::FailCall("BaseWidth", 1);
  // A refused setting does not make the copy fail. False is kept for a control that lacks the
  // interface altogether.
  EXPECT_TRUE(CopyNodeToLegendControl(control, legend.Get(), m_node));
  // The hooks are cleared before the checks, so that reading the settings back is not caught by
  // them.
  TestHooks::Reset();
  EXPECT_EQ(legend->GetBaseDistance(), 0.75f);
  EXPECT_NE(legend->GetBaseWidth(), 0.5f) << "refused";
  EXPECT_EQ(legend->GetRowCount(), 2) << "the settings after the refused one are copied too";
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first,
            "The control refused its settings BaseWidth; they were left out and the others were copied.");
  EXPECT_EQ(output.lines[0].second, 2);

  legend->PutMarkSize(0.9f);
  legend->PutRowCount(4);
  // Two settings are refused in one copy. They share a single line in the Output bar, named in the
  // order in which they are copied, so the second copy adds one line and not two.
  TestHooks::FailCall("Rotation", 1);
  TestHooks::FailCall("CellWidth", 1);
  EXPECT_TRUE(CopyLegendControlToNode(control, legend.Get(), m_node));
  TestHooks::Reset();
  EXPECT_EQ(Text(37), "0.90");
  EXPECT_EQ(Text(38), "4");
  ASSERT_EQ(output.lines.size(), 2u);
  EXPECT_EQ(output.lines[1].first,
            "The control refused its settings Rotation, CellWidth; they were left out and the others were copied.");
}

TEST_F(ControlTransfers, TheChartCopiesItsViewLegendAndSeriesLegendType) {
  KcPropertyValueEditorCtrl* control = Node(Column3DObj, "Column3D1");
  ASSERT_NE(control, nullptr);
  RegisterKit3DClasses();
  ComPtr<IDualChart> chart;
  ASSERT_EQ(korvane::kit3d::CreateChartControl(IID_IDualChart, reinterpret_cast<void**>(&chart)), S_OK);
  // Chart properties are found through the node's class: GetChartPropId takes the class and the
  // chart property and gives the id to use on this node.
  const UINT nodeClass = m_node->GetDefaultNameId();
  ASSERT_EQ(nodeClass, 304u);
  // No series: the node's legend type stays.
  const std::string type = Text(GetChartPropId(nodeClass, ChartLegendType));
  chart->GetLegend()->PutPlacement(3);
  chart->GetView3D()->PutElevation(40);
  ASSERT_TRUE(CopyChartControlToNode(control, chart.Get(), m_node));
  EXPECT_EQ(Text(GetChartPropId(nodeClass, ChartLegendType)), type);
  EXPECT_EQ(Text(GetChartPropId(nodeClass, ChartLegendPlacement)), "Right");
  EXPECT_EQ(Text(GetChartPropId(nodeClass, ChartElevation)), "40.00");

  // Two series are needed to tell "every series" from "the first series": the copy to the chart is
  // checked on item 1, the second one, and the copy back reads item 0.
  chart->GetSeriesCollection()->Add(0);
  chart->GetSeriesCollection()->Add(0);
  Set(control, GetChartPropId(nodeClass, ChartLegendType), "Series");
  Set(control, GetChartPropId(nodeClass, ChartLegendMode), "Manual");
  ASSERT_TRUE(CopyNodeToChartControl(control, chart.Get(), m_node));
  EXPECT_EQ(chart->GetLegend()->GetMode(), 2);
  EXPECT_EQ(chart->GetSeriesCollection()->GetItem(1)->GetLegendType(), 1) << "to every series";
  // The formula would compute 1, which is the number of "Series". Since the text itself is
  // compared, it matches no name and the series get 0.
  Set(control, GetChartPropId(nodeClass, ChartLegendType), "=1 + 0");
  ASSERT_TRUE(CopyNodeToChartControl(control, chart.Get(), m_node));
  EXPECT_EQ(chart->GetSeriesCollection()->GetItem(0)->GetLegendType(), 0) << "an unknown name is Categories";
  // Only the first series is changed; the second keeps the 0 from the copy above. "DataItems" on
  // the node therefore shows which of the two was read.
  chart->GetSeriesCollection()->GetItem(0)->PutLegendType(2);
  ASSERT_TRUE(CopyChartControlToNode(control, chart.Get(), m_node));
  EXPECT_EQ(Text(GetChartPropId(nodeClass, ChartLegendType)), "DataItems") << "from the first series";
}

TEST_F(ControlTransfers, TheClocksNamesCompareExactlyAndItsTextTravelsAsItStands) {
  KcPropertyValueEditorCtrl* control = Node(Clock3DObj, "Clock3D1");
  ASSERT_NE(control, nullptr);
  ComPtr<IDualClock> clock;
  ASSERT_EQ(korvane::kit3d::CreateClockControl(IID_IDualClock, reinterpret_cast<void**>(&clock)), S_OK);
  Set(control, 20, "30");
  // As a number this would be 1, but the clock compares the text with its shape names and finds no
  // match.
  Set(control, 28, "=0 + 1");
  Set(control, 30, "Digital");
  Set(control, 31, "F");
  // Shape and text are put on the control beforehand to see what the copy does to each: the shape
  // must survive, the text must not.
  clock->PutBaseShape(1);
  clock->PutStaticTimeStr("kept");
  ASSERT_TRUE(CopyNodeToClockControl(control, clock.Get(), m_node));
  EXPECT_EQ(clock->Get3DView()->GetRotation(), 30.0f);
  // This differs from the legend's projection and the chart's legend type, where an unknown name
  // is replaced by a fixed value.
  EXPECT_EQ(clock->GetBaseShape(), 1) << "a text that names no shape leaves the control's";
  EXPECT_EQ(clock->GetClockMode(), 0);
  EXPECT_EQ(clock->GetHasBase(), VARIANT_FALSE);
  // The node keeps no text of its own: the control's is emptied.
  EXPECT_EQ(clock->GetStaticTimeStr(), "");

  // Back: 30 comes back with two decimals, so it is stored again; the
  // shape the control holds replaces the formula.
  const int before = UndoCount();
  clock->PutStaticTimeStr("10:08");
  ASSERT_TRUE(CopyClockControlToNode(control, clock.Get(), m_node));
  EXPECT_EQ(Text(20), "30.00");
  // Shape 1, put on the control at the start, has the name "Circle".
  EXPECT_EQ(Text(28), "Circle");
  EXPECT_EQ(Text(31), "False");
  // Only a growth is asked for here, not a number of edits, so the check does not depend on how
  // many of the clock's other texts happen to differ.
  EXPECT_GT(UndoCount(), before);
}

TEST_F(ControlTransfers, TheTextsFontSizeIsInPixelsOnTheNodeAndInPointsOnTheControl) {
  KcPropertyValueEditorCtrl* control = Node(Text3DObj, "Text3D1");
  ASSERT_NE(control, nullptr);
  // Size and bold are children of the font property. Their ids 2 and 3 are looked up among the
  // font's children and not on the node, so Set() cannot be used for them.
  KcPropertyInfo* font = m_node->FindPropertyInfo(27);
  ASSERT_TRUE(font != nullptr && font->GetChildren() != nullptr);
  KcPropertyInfo* size = font->GetChildren()->FindInfo(2);
  KcPropertyInfo* bold = font->GetChildren()->FindInfo(3);
  ASSERT_TRUE(size != nullptr && bold != nullptr);
  ASSERT_TRUE(control->SetValueFromText(size, "12"));
  ASSERT_TRUE(control->SetValueFromText(bold, "True"));
  ComPtr<IDual3dText> text;
  ASSERT_EQ(korvane::kit3d::CreateTextControl(IID_IDual3dText, reinterpret_cast<void**>(&text)), S_OK);
  ASSERT_TRUE(CopyNodeToTextControl(control, text.Get(), m_node));
  ComPtr<IFont> face;
  ASSERT_EQ(face.QueryFrom(text->GetTextFont().Get(), IID_IFont), S_OK);
  CY points{};
  ASSERT_EQ(face->get_Size(&points), S_OK);
  // CY counts in ten-thousandths: 12 pixels x 72 / 96 = 9 points, held as 90000.
  EXPECT_EQ(points.int64, 90000) << "12 pixels at 96 dots per inch are 9 points";
  BOOL isBold = FALSE;
  ASSERT_EQ(face->get_Bold(&isBold), S_OK);
  EXPECT_TRUE(isBold);

  // The way back: 180000 is 18 points, and 18 x 96 / 72 = 24 pixels. The size is put on the font
  // object obtained from the control, and the copy to the node sees it there.
  points.int64 = 180000;
  ASSERT_EQ(face->put_Size(points), S_OK);
  ASSERT_TRUE(CopyTextControlToNode(control, text.Get(), m_node));
  EXPECT_EQ(std::string(KcPropertyValueEditorCtrl::GetPropertyText(m_node, size, false)), "24");
}

TEST_F(ControlTransfers, AControlWithoutTheInterfaceIsToldAndRefused) {
  KcPropertyValueEditorCtrl* control = Node(Legend3DObj, "Legend3D1");
  ASSERT_NE(control, nullptr);
  korbench_test::ScriptedAnswers answers;
  // Answers the message boxes in place of a user and records their texts in answers.boxes, so that
  // the refused copies do not wait for a click.
  korvane::ScopedModalResponder scope(answers);
  ComPtr<IDualChart> chart;
  ASSERT_EQ(korvane::kit3d::CreateChartControl(IID_IDualChart, reinterpret_cast<void**>(&chart)), S_OK);
  const int before = UndoCount();
  // A chart is offered to both legend copies and a legend to the chart copy. Each refusal tells
  // the user once, which makes three boxes with the same text.
  EXPECT_FALSE(CopyNodeToLegendControl(control, chart.Get(), m_node));
  EXPECT_FALSE(CopyLegendControlToNode(control, chart.Get(), m_node));
  ComPtr<IDualLegend> legend = NewLegend();
  EXPECT_FALSE(CopyChartControlToNode(control, legend.Get(), m_node));
  EXPECT_EQ(answers.boxes, std::vector<std::string>(3, "Query interace failed"));
  // The interface is asked for before anything is stored, so a refused copy leaves no edit behind.
  EXPECT_EQ(UndoCount(), before);
}

TEST_F(ControlTransfers, AboutNamesTheControlAndOnlyAStringStateOpensThePages) {
  RegisterKit3DClasses();
  Node(Legend3DObj, "Legend3D1");
  // Node() has loaded the ControlData row; this moves the editor to the About row, and the current
  // control has to be fetched again after it.
  m_editor->Edit(m_node, m_node->FindPropertyInfo(99));
  // The cast gives null if the row is served by another kind of control, and the test then stops
  // at the next line.
  auto* custom = dynamic_cast<KcPropertyCustomCtrl*>(m_editor->GetCurrentControl());
  ASSERT_NE(custom, nullptr);
  korbench_test::ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  EXPECT_TRUE(custom->ShowAboutBox());
  EXPECT_EQ(answers.boxes, std::vector<std::string>{"Korvane 3D kit: the 3D Legend control."});
  // A description whose default is no string: nothing opens.
  ASSERT_TRUE(custom->Load(m_node, m_node->FindPropertyInfo(22)));
  // Load has put the same control on property 22, the legend's rotation, whose default is no
  // string. The pages must then stay closed without a message or an edit: the one recorded box is
  // still the About box from above.
  const int before = UndoCount();
  EXPECT_FALSE(custom->OpenPropertyPages());
  EXPECT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(UndoCount(), before);
}

}  // namespace KORVANE_FILE_NAMESPACE
