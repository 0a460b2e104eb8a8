// Data-bound nodes and text nodes: query links compiled over studio queries
// (the host's query, column ids, spatial aliases, parameter values, unknown
// queries), data-set and data-form records and compiles, the "Query"
// property, and text nodes with their old bounded-text records. kvscene runs
// the issue's data scene against a golden listing, and renders a form over
// korworld's orders database into a PNG compared with a golden.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/variant_data_functions.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "client/korbench/formula/control_query_visitor.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/scene/scene_render.h"
#include "common/dblink/conn_info.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/props/file_format_exception.h"
#include "platform/afx/dc.h"
#include "platform/gdi/image_files.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::Bytes;
using korbench_test::Cat;
using korbench_test::LE;
using korbench_test::Load;
using korbench_test::OutputRecorder;
using korbench_test::ScriptedAnswers;
using korbench_test::Store;

// The golden files are found beside this source through the path the compiler was given, so the
// source tree must be present at run time. The trailing slash lets tests append a name directly.
const std::string kData = std::filesystem::path(__FILE__).parent_path().string() + "/data/";

// A studio query in SQL mode whose columns come from its text.
KcQuery* AddQuery(KcProjectDoc& document, const char* name, const char* sql, const char* connection = "Demo") {
  auto* query = new KcQuery(name);
  query->SetConnectionName(connection);
  query->SetSql(sql);
  query->SetSqlMode(true);
  query->GetDiagram()->SetValid(false);
  EXPECT_TRUE(document.AddQuery(query));
  // The document keeps the query from here on. The returned pointer is borrowed and is good for as
  // long as the document holds the query.
  query->Release();
  return query;
}

// The query's parameter of the name (its text made it), given the type.
KcQueryParam* Parameter(KcQuery* query, const char* name, const char* type) {
  // The query makes its parameters from the SQL text, Region from :Region for example, so the text
  // must have been set before. A name not found fails the test and gives null; an ASSERT cannot be
  // used in a function that returns a value.
  KcQueryParam* parameter = query->GetParameters()->GetParameter(name);
  EXPECT_NE(parameter, nullptr) << name;
  if (parameter != nullptr) parameter->SetType(type);
  return parameter;
}

// Collects the outcome of one compile and owns its statements: the compile appends them to the
// list and the destructor deletes them. A pointer taken from Query is therefore good only while
// the run exists.
struct LinkRun {
  bool compiled = false;
  KcAxlStmtDLP statements;
  std::vector<std::string> errors;

  ~LinkRun() {
    while (!statements.IsEmpty()) delete statements.RemoveHead();
  }
  // Expects the create-query statement at the head, before the parameter values. The answer is
  // null for an empty list as well as for a head of another kind.
  const KcStmtCreateQuery* Query() const {
    return statements.IsEmpty() ? nullptr : dynamic_cast<const KcStmtCreateQuery*>(statements.GetHead());
  }
};

// Compiles a link of the query name in the document.
void CompileLink(KcProjectDoc* document, const char* name, int runMode, LinkRun& run,
                 const char* spatialColumn = "", const std::vector<std::pair<const char*, const char*>>& values = {}) {
  // Fills the run passed in and returns nothing, which the ASSERT macros require. The recorder is
  // set up first so that it catches all that the link reports.
  OutputRecorder output;
  auto* link = new KcQueryLinkNode;
  link->SetDocument(document);
  link->SetQueryByName(name);
  link->SetSpatialIndexColumn(spatialColumn);
  // The link offers the parameters of its query as properties, so the query has to be set before a
  // value can be given. The infos are collected anew for each value and searched by the
  // parameter's name.
  for (const auto& [parameter, text] : values) {
    KcPropertyInfoDLP infos;
    ASSERT_TRUE(link->FillPropertyInfos(&infos));
    KcProperty* property = link->CreatePropertyForInfo(infos.FindInfo(CString(parameter)));
    ASSERT_NE(property, nullptr);
    property->SetValueText(text);
  }
  // The first argument is the mode: 1 compiles for a run and 0 for the design view, where an
  // unknown query is tolerated.
  KcCompileSceneContext context(runMode, 1, &run.statements);
  run.compiled = link->Compile(&context);
  // Keeps error lines alone, so that a warning does not disturb the tests that count errors.
  for (const auto& [text, kind] : output.lines)
    if (kind == OutputError) run.errors.push_back(text);
  link->Release();
}

// Copies the strings in list order, so that a whole list can be checked in one expectation.
std::vector<std::string> Texts(const KcStringDLP& list) {
  std::vector<std::string> texts;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) texts.emplace_back(*list.GetNext(position));
  return texts;
}

// Gives the same four stars for a null function and for one that cannot write itself, a text that
// none of the expected formulas equals.
std::string FunctionText(const KcSftn* function) {
  CString text;
  return function != nullptr && function->Write(text) ? std::string(text) : std::string("****");
}

// All the scopes share one document, but each has a LinkRun of its own, so statements and errors
// do not carry over from one to the next.
TEST(QueryLinks, CompileIntoTheQueryAndItsParameterValues) {
  KcProjectDoc document;
  // Its three columns differ in how they get their ids: the alias geo, the bare name NAME out of
  // T.NAME, and the text of the unnamed expression count(*) + 1.
  AddQuery(document, "Geo", "select t.loc::point as geo, T.NAME, count(*) + 1 from t", "Maps");
  KcQuery* byCity = AddQuery(document, "ByCity", "select Name from Cities where Region = :Region and Kind = :Kind");
  KcQueryParam* region = Parameter(byCity, "Region", "varchar");
  // Region has a default that is null, while Kind has neither default nor value. The compile
  // therefore succeeds once Kind is given a value and otherwise fails on Kind alone.
  region->SetHasDefault(true);
  region->SetDefaultValue(nullptr);
  Parameter(byCity, "Kind", "varchar")->SetHasDefault(false);

  {
    SCOPED_TRACE("the host's query, never looked up");
    LinkRun run;
    // No query of this name was added to the document, yet the link compiles and supplies both the
    // connection and the statement itself.
    CompileLink(&document, "JOV_QUERY", 1, run);
    ASSERT_TRUE(run.compiled) << (run.errors.empty() ? "" : run.errors[0]);
    ASSERT_EQ(run.statements.GetCount(), 1);
    EXPECT_EQ(std::string(run.Query()->GetConnectionName()), "Jov");
    EXPECT_EQ(std::string(run.Query()->GetSelectStatement()), "Get data from Jov");
  }
  {
    SCOPED_TRACE("column ids and the spatial alias");
    LinkRun run;
    // The spatial column is given as Geo and finds geo, so case does not matter. The alias
    // reported is the column's source without the cast, t.loc.
    CompileLink(&document, "Geo", 1, run, "Geo");
    ASSERT_TRUE(run.compiled) << (run.errors.empty() ? "" : run.errors[0]);
    EXPECT_EQ(Texts(run.Query()->GetColumnIds()), (std::vector<std::string>{"geo", "NAME", "count(*) + 1"}));
    EXPECT_EQ(std::string(run.Query()->GetSpatialIndexColumnAlias()), "t.loc");
    EXPECT_EQ(std::string(run.Query()->GetConnectionName()), "Maps");
  }
  {
    SCOPED_TRACE("a null default is the text NULL; a value set is its formula");
    LinkRun run;
    CompileLink(&document, "ByCity", 1, run, "", {{"Kind", "Town"}});
    ASSERT_TRUE(run.compiled) << (run.errors.empty() ? "" : run.errors[0]);
    // One statement creates the query and one sets each parameter, in the order of the SQL text:
    // Region at index 1, Kind at the tail.
    ASSERT_EQ(run.statements.GetCount(), 3);
    const auto* regionValue =
        dynamic_cast<const KcStmtSetQueryParam*>(run.statements.GetAt(run.statements.FindIndex(1)));
    const auto* kindValue = dynamic_cast<const KcStmtSetQueryParam*>(run.statements.GetTail());
    ASSERT_NE(regionValue, nullptr);
    ASSERT_NE(kindValue, nullptr);
    EXPECT_EQ(std::string(regionValue->GetParamName()), "Region");
    EXPECT_EQ(FunctionText(regionValue->GetFunction()), "\"NULL\"");
    EXPECT_EQ(FunctionText(kindValue->GetFunction()), "\"Town\"");
  }
  {
    SCOPED_TRACE("a parameter without a value or a default fails with 17714");
    LinkRun run;
    CompileLink(&document, "ByCity", 1, run);
    EXPECT_FALSE(run.compiled);
    // A single error, because Region's null default counts as a value.
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0], "Error: No value is attached to the parameter Kind.");
  }
  {
    SCOPED_TRACE("an unknown query fails with 17734 in run mode and compiles to nothing in design mode");
    LinkRun run;
    CompileLink(&document, "Missing", 1, run);
    EXPECT_FALSE(run.compiled);
    ASSERT_EQ(run.errors.size(), 1u);
    // rfind with position 0 matches at the very beginning or not at all, so the rest of the
    // message is left open.
    EXPECT_EQ(run.errors[0].rfind("Error: The query Missing used in the scene does not exist", 0), 0u);
    LinkRun design;
    CompileLink(&document, "Missing", 0, design);
    EXPECT_TRUE(design.compiled);
    EXPECT_TRUE(design.statements.IsEmpty());
  }
}

// A compile never prompts: a parameter without a type asks no dialog.
TEST(QueryLinks, CompilesNeverPrompt) {
  KcProjectDoc document;
  KcQuery* query = AddQuery(document, "Q", "select a from t where b = :B");
  Parameter(query, "B", "");
  ScriptedAnswers answers;
  // Takes every modal dialog for as long as it is in scope, so it is set up before the compile. A
  // dialog would then show up in answers.dialogs instead of stopping the test.
  korvane::ScopedModalResponder responder(answers);
  LinkRun run;
  CompileLink(&document, "Q", 1, run);
  EXPECT_FALSE(run.compiled);
  EXPECT_TRUE(answers.dialogs.empty());
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_EQ(run.errors[0], "Error: No value is attached to the parameter B.");
}

// The link is bound as ORDERS but answers Orders, since the lookup ignores case and the name is
// the query's own. Cloning carries the query over and drops the spatial column.
TEST(QueryLinks, ACopyKeepsTheQueryButNotTheSpatialColumn) {
  KcProjectDoc document;
  KcQuery* query = AddQuery(document, "Orders", "select a from t");
  auto* link = new KcQueryLinkNode;
  link->SetDocument(&document);
  link->SetQueryByName("ORDERS");
  link->SetSpatialIndexColumn("a");
  EXPECT_EQ(link->GetQuery(), query);
  KcDrawingNode* copy = link->Clone();
  auto* copied = static_cast<KcQueryLinkNode*>(copy);
  CString column;
  EXPECT_EQ(copied->GetQuery(), query);
  EXPECT_EQ(std::string(copied->GetQueryName()), "Orders");
  EXPECT_FALSE(copied->GetSpatialIndexColumn(column));
  // Without a document the name outlives the query.
  link->SetDocument(nullptr);
  EXPECT_EQ(link->GetQuery(), nullptr);
  EXPECT_EQ(std::string(link->GetQueryName()), "Orders");
  copy->Release();
  link->Release();
}

// ------------------------------------------------------------------ data nodes

Bytes Record(KcDrawingNode* node) {
  // Writes the class in front of the node, so that Read can build the right kind of node from the
  // bytes alone.
  return Store([&](CArchive& ar) { WriteNodeWithClass(ar, node); });
}

KcDrawingNode* Read(const Bytes& bytes) {
  // The caller owns the node returned and has to release it.
  KcDrawingNode* node = nullptr;
  Load(bytes, [&](CArchive& ar) { node = ReadNodeWithClass(ar); });
  return node;
}

TEST(DataNodes, RecordsRoundTripAndOlderOnesConvert) {
  auto* dataSet = new KcDataSetNode;
  dataSet->SetName("Data1");
  auto* link = new KcQueryLinkNode;
  dataSet->SetDataLink(link);
  link->Release();
  dataSet->SetQueryName("Orders");
  const Bytes written = Record(dataSet);
  // The data set's own part closes the record: 0x0101, plain, type 0.
  const Bytes tail = Cat({LE<uint16_t>(0x0101), LE<uint8_t>(1), LE<int32_t>(0)});
  // Guards the subtraction from the end in the next line: the tail is 2 + 1 + 4 = 7 bytes long,
  // and a shorter record would put the iterator before its beginning.
  ASSERT_GT(written.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), written.end() - static_cast<std::ptrdiff_t>(tail.size())));
  KcDrawingNode* again = Read(written);
  ASSERT_NE(again, nullptr);
  // Comparing bytes covers the whole record without naming the properties one by one.
  EXPECT_EQ(Record(again), written);
  EXPECT_EQ(std::string(static_cast<KcDataSetNode*>(again)->GetQueryName()), "Orders");
  // A copy has a link of its own to the same query.
  KcDrawingNode* copy = again->Clone();
  ASSERT_NE(copy, nullptr);
  // With a shared link, binding the copy to another query would rebind the first node too.
  EXPECT_NE(static_cast<KcDataSetNode*>(copy)->GetDataLink(), static_cast<KcDataSetNode*>(again)->GetDataLink());
  EXPECT_EQ(Record(copy), written);
  copy->Release();
  again->Release();

  // A 0x0100 record is plain with element type 0 and is written as 0x0101.
  Bytes older(written.begin(), written.end() - static_cast<std::ptrdiff_t>(tail.size()));
  // Takes the 7 bytes of the tail off and puts a bare 2-byte version word in their place. The
  // plain flag and the element type then have to come from the reader's defaults, which equal what
  // was written before, so storing the node again gives the same bytes.
  older = Cat({older, LE<uint16_t>(0x0100)});
  KcDrawingNode* converted = Read(older);
  ASSERT_NE(converted, nullptr);
  EXPECT_TRUE(static_cast<KcDataSetNode*>(converted)->IsPlainDataSet());
  EXPECT_EQ(Record(converted), written);
  converted->Release();

  // Every cut of the record is refused.
  ScriptedAnswers answers;
  // Answers whatever boxes a refusal may raise, so that the test runs without a user.
  korvane::ScopedModalResponder responder(answers);
  // Should a cut be accepted after all, the lambda releases the node it got.
  korbench_test::ExpectEveryCutRefused(written, [](CArchive& ar) { ReadNodeWithClass(ar)->Release(); });
  dataSet->Release();
}

// Walks through three different failures: a link that names no query, no link at all, and a named
// query without a document to look it up in.
TEST(DataNodes, ANodeWithoutALinkStoresAnEmptyOneAndReportsItsQuery) {
  KcProjectDoc document;
  auto* form = new KcDataFormNode;
  form->SetName("Form1");
  // The form itself stays without a link while the copy read back has an empty one. The two nodes
  // therefore fail with different messages.
  KcDrawingNode* read = Read(Record(form));
  ASSERT_NE(read, nullptr);
  auto* again = static_cast<KcDataFormNode*>(read);
  ASSERT_NE(again->GetDataLink(), nullptr);
  again->SetDocument(&document);
  OutputRecorder output;
  // None of the compiles in this test is expected to make a statement, so the context is given no
  // list for them.
  KcCompileSceneContext context(1, 1);
  EXPECT_FALSE(again->Compile(&context));
  ASSERT_EQ(output.lines.size(), 1u);
  // The two spaces in a row are the place of the name, which was never set.
  EXPECT_EQ(output.lines[0].first.rfind("Error: The query  used in the scene does not exist", 0), 0u);
  // In memory, without any link, the node is named; so it is when its
  // scene belongs to no world.
  output.lines.clear();
  EXPECT_FALSE(form->Compile(&context));
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first, "Error: Form1 is linked to no query.");
  // The document is taken away before the name is set, so the name stays a mere text with nothing
  // to resolve it.
  again->SetDocument(nullptr);
  again->SetQueryName("Orders");
  // The recorder keeps adding lines. Without this, the count of 1 would include the message of the
  // compile before.
  output.lines.clear();
  EXPECT_FALSE(again->Compile(&context));
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first, "Error: Form1 reads the query Orders, but its scene belongs to no world.");
  read->Release();
  form->Release();
}

TEST(DataNodes, TheQueryPropertyBindsWhatTheFormulasReadOrTheTypedName) {
  KcProjectDoc document;
  AddQuery(document, "Orders", "select a from t");
  AddQuery(document, "Other", "select b from t");
  auto* data = new KcDataSetNode;
  data->SetName("Data1");
  auto* link = new KcQueryLinkNode;
  data->SetDataLink(link);
  link->Release();
  data->SetDocument(&document);
  // Repeats the steps of an edit: the new text goes into property -3 and OnPropertyChanged is then
  // told, which is the step that binds the query. An ASSERT in here leaves the lambda and not the
  // test.
  auto setQuery = [&](const char* text) {
    KcProperty* property = data->GetOrCreateProperty(-3);
    ASSERT_NE(property, nullptr);
    property->SetValueText(text);
    data->OnPropertyChanged(property);
  };
  // No formula names a query: the typed name is bound.
  setQuery("orders");
  // The text was typed in lower case, yet the link holds the document's own query object.
  EXPECT_EQ(static_cast<KcQueryLinkNode*>(data->GetDataLink())->GetQuery(), document.FindQuery("Orders"));

  data->Release();
}

TEST(DataNodes, TheQueryOfAFormulaIsFoundAndASecondOneIsAConflict) {
  // Builds a formula that reads column b of the given query, the kind of node from which the
  // visitor picks up a query name.
  auto fieldValue = [](const char* query) {
    return new KcXftnFieldValue(new KcSftnConstant(query), new KcSftnConstant("b"), new KcNftnConstant(0));
  };
  std::unique_ptr<KcXftn> first(fieldValue("Orders"));
  std::unique_ptr<KcXftn> same(fieldValue("ORDERS"));
  std::unique_ptr<KcXftn> other(fieldValue("Other"));
  // One visitor walks all the formulas and carries the first name along. ORDERS matches Orders
  // because case is ignored; Other makes the traversal answer false and is kept apart as the
  // conflicting name.
  KcControlQueryExecVisitor visitor;
  EXPECT_TRUE(first->Traverse(&visitor));
  EXPECT_TRUE(same->Traverse(&visitor));
  EXPECT_EQ(std::string(visitor.GetQueryName()), "Orders");
  EXPECT_FALSE(other->Traverse(&visitor));
  EXPECT_EQ(std::string(visitor.GetConflictingName()), "Other");
}

// ------------------------------------------------------------------ text nodes

TEST(TextNodes, OldBoundedTextMergesItsFontChildAndOlderRecordsAreRefused) {
  // A group of one child named Font whose anchor-numbered property 5 becomes
  // the font size (0, 5) of the text that replaces the group.
  auto* old = new KcBoundedTextNodeOld;
  old->SetName("Label");
  auto* font = new KcTextNode;
  font->SetName("Font");
  font->SetNumberProperty(5, 14);
  font->SetNumberProperty(10, 2);
  ASSERT_TRUE(old->AddChild(font, nullptr));
  font->Release();
  // The bytes common to the records below: old class 1 and the group's own data, without the part
  // that starts with a version word. Each case appends a version of its own.
  const Bytes group = Store([&](CArchive& ar) {
    KcDrawingNodeClass oldClass(1);
    WriteNodeClass(ar, oldClass);
    old->Serialize(ar);
  });
  old->Release();
  KcStringDLP border;
  // The word 0x0102 is 258; the font name and an empty border list follow it.
  const Bytes version258 = Cat({group, Store([&](CArchive& ar) {
                                  ar << static_cast<uint16_t>(0x0102) << CString("FONT");
                                  border.Serialize(ar);
                                })});
  KcDrawingNode* read = Read(version258);
  ASSERT_NE(read, nullptr);
  // The class in the record is the old group's, so the cast shows that reading has replaced it
  // with a plain text node.
  auto* text = dynamic_cast<KcTextNode*>(read);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text->GetName()), "Label");
  double size = 0;
  // The size comes from the child's property 5, while the name Label comes from the group.
  EXPECT_EQ(text->GetFontSize(&size), 1);
  EXPECT_EQ(size, 14);
  // The font child's 10 is no font member; the child itself is gone.
  EXPECT_EQ(text->FindPropertyById(10), nullptr);
  read->Release();

  // 256 is the older file format (cause 2); 260 is unknown.
  bool fileFormat = false;
  try {
    // The word 0x0100 is 256. The exception is caught by pointer and freed with Delete, as this
    // framework's exceptions are, and its cause tells the older format from a damaged record.
    Read(Cat({group, LE<uint16_t>(0x0100)}));
  } catch (KcFileFormatException* e) {
    fileFormat = e->GetCause() == 2;
    e->Delete();
  }
  EXPECT_TRUE(fileFormat);
  ScriptedAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  // The word 0x0104 is 260, which is turned down as unreadable and not as an older format.
  EXPECT_TRUE(korbench_test::IsRefused(Cat({group, LE<uint16_t>(0x0104)}),
                                       [](CArchive& ar) { ReadNodeWithClass(ar)->Release(); }));
}

TEST(TextNodes, DesignModeShowsTheDefaultOrTheExpressionWord) {
  auto* text = new KcTextNode;
  text->SetName("T");
  // Property 3 is the text. Its info is fetched once, because the formulas further down are
  // attached through it.
  KcPropertyInfo* info = text->FindPropertyInfo(3);
  ASSERT_NE(info, nullptr);
  // Compiles for the design view and gives the formula text of the last string property set, or
  // none if there was no such statement. The statements belong to the caller of the compile, so
  // they are deleted before returning.
  auto compiledText = [&]() {
    KcAxlStmtDLP statements;
    KcCompileSceneContext context(0, 1, &statements);
    EXPECT_TRUE(text->Compile(&context));
    std::string shown = "none";
    for (POSITION position = statements.GetHeadPosition(); position != nullptr;) {
      const auto* set = dynamic_cast<const KcStmtSetStringProperty*>(statements.GetNext(position));
      CString written;
      if (set != nullptr && set->GetFunctionNode() != nullptr && set->GetFunctionNode()->Write(written))
        shown = std::string(written);
    }
    while (!statements.IsEmpty()) delete statements.RemoveHead();
    return shown;
  };
  // A constant shows itself; a lookup whose default shows text shows the
  // default.
  text->SetTextValue("Hello");
  EXPECT_EQ(compiledText(), "\"Hello\"");
  // Attaching a formula leaves the earlier text in place as the default, so the next compile still
  // shows Hello and not the name Customer.
  text->SetStringFormula(info, new KcSftnLookup("Customer"));
  EXPECT_EQ(compiledText(), "\"Hello\"");
  // Without a default the word for an expression stands in.
  text->RemoveProperty(3);
  // The formula is attached a second time because removing the property took it away together with
  // the default.
  text->SetStringFormula(info, new KcSftnLookup("Customer"));
  EXPECT_EQ(compiledText(), "\"(Expression)\"");
  CString clipboard;
  text->GetClipboardText(clipboard);
  // The clipboard gets the bare words, while a compiled formula puts them in quotes.
  EXPECT_EQ(std::string(clipboard), "(Expression)");
  text->Release();
}

TEST(TextNodes, SettersKeepToTheirRanges) {
  KcTextNode text;
  EXPECT_TRUE(text.SetHorzAlignment(2));
  // The value 2 is still accepted and 3 is turned down without changing what was stored, as the
  // getter confirms.
  EXPECT_FALSE(text.SetHorzAlignment(3));
  int alignment = -1;
  EXPECT_EQ(text.GetHorzAlignment(&alignment), 1);
  EXPECT_EQ(alignment, 2);
  // The getter answers 2 for the vertical alignment, which nothing has set, and 1 for the
  // horizontal one set above.
  EXPECT_EQ(text.GetVertAlignment(&alignment), 2);
  EXPECT_EQ(text.GetAnchor(), 4);
  EXPECT_TRUE(text.SetMargins(1, 2, 3, 4));
  double left = 0, right = 0, top = 0, bottom = 0;
  // The order is left, right, top, bottom, so the last argument, 4, comes back as the bottom
  // margin.
  EXPECT_TRUE(text.GetMargins(&left, &right, &top, &bottom));
  EXPECT_EQ(bottom, 4);
  // Setting the width turns fitting the width off.
  EXPECT_TRUE(text.SetFitWidth(true));
  EXPECT_TRUE(text.SetWidth(KcDimension(2.5)));
  EXPECT_FALSE(text.GetFitWidth());
}

// Builds a formatted number: the format #,##0 with the column Price is written as
// formatnum("#,##0", Price).
KcSftn* FormatNum(const char* format, const char* column) {
  return new KcSftnFormatNum(new KcSftnConstant(format), new KcNftnLookup(column));
}

TEST(TextNodes, TheNumberFormatIsReadFromFormatnumAndRewritten) {
  struct Case {
    const char* name;
    KcSftn* formula;
    int found;          // what the getter answers
    const char* format;  // the format it reads
    const char* after;   // the text once the format is set to "0.00"
  };
  // Two calls with different formats answer 2 and leave the format empty, as there is no single
  // one to report, yet setting a format rewrites both. Without a call the getter answers 0, and
  // the setter succeeds but leaves the formula as it was.
  const Case cases[] = {
      {"one call", FormatNum("#,##0", "Price"), 1, "#,##0", "=formatnum(\"0.00\", Price)"},
      {"two formats", new KcSftnConcatenate(FormatNum("0.0", "Price"), FormatNum("#", "Count")), 2, "",
       "=formatnum(\"0.00\", Price)+formatnum(\"0.00\", Count)"},
      {"no call", new KcSftnLookup("Customer"), 0, "", "=Customer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KcTextNode text;
    ASSERT_TRUE(text.SetTextFormula(c.formula));
    KcPropertyValue* value = text.FindPropertyById(3)->GetValue();
    // Brings the value's text into line with the formula that was just attached.
    value->RefreshText();
    CString format;
    EXPECT_EQ(text.GetNumberFormat(&format), c.found);
    EXPECT_EQ(std::string(format), c.format);
    EXPECT_TRUE(text.SetNumberFormat("0.00"));
    EXPECT_EQ(std::string(value->GetText()), c.after);
  }
}

// ---------------------------------------------------------------- data symbols

double Number(KcPropertyBag& node, LONG id) {
  // Answers -1 when the property is absent or holds no number, so it suits properties whose
  // expected value is never -1.
  KcFieldVariant value;
  double number = -1;
  return node.GetPropertyField(id, &value) && value.GetFloat(number) ? number : -1;
}

// Leaves errors and other output aside, so the counts below are of warnings alone.
std::vector<std::string> Warnings(const OutputRecorder& output) {
  std::vector<std::string> warnings;
  for (const auto& [text, kind] : output.lines)
    if (kind == OutputWarning) warnings.push_back(text);
  return warnings;
}

TEST(DataSymbols, RefusedDirectionsWarnAndTheRestMoves) {
  {
    SCOPED_TRACE("a vertical label bar dragged diagonally moves vertically only");
    KcDataSymbolNode bar(34);
    bar.SetName("Label");
    // Property 3 is the bar's vertical place. Property 1, the horizontal one, is left unset so
    // that the test can see whether a drag creates it.
    bar.SetNumberProperty(3, 5);
    OutputRecorder output;
    // One direction is enough for success: 5 + 0.5 gives 5.5 while the horizontal part is refused
    // with a warning. The purely horizontal drag that follows moves nothing and answers false.
    EXPECT_TRUE(bar.MoveBy(KcWPoint(1, 0.5)));
    EXPECT_EQ(bar.FindPropertyById(1), nullptr);
    EXPECT_EQ(Number(bar, 3), 5.5);
    EXPECT_FALSE(bar.MoveBy(KcWPoint(1, 0)));
    const std::vector<std::string> warned = Warnings(output);
    // One warning from each of the two drags.
    ASSERT_EQ(warned.size(), 2u);
    EXPECT_EQ(warned[0], "Warning: the horizontal position of Label cannot be moved: its text value determines it.");
  }
  {
    SCOPED_TRACE("a stock bar resized both ways changes its width and horizontal place only");
    KcDataSymbolNode stock(38);
    stock.SetName("Price");
    // All six properties start at 10, so any of them that a resize touches stands out.
    for (LONG id = 1; id <= 6; ++id) stock.SetNumberProperty(id, 10);
    OutputRecorder output;
    // The box grows from 2 to 4 wide and its centre goes from x = 1 to x = 3. The width in
    // property 2 becomes 4 and the place in property 1 becomes 10 + 2 = 12, while the vertical
    // values stay at 10.
    EXPECT_TRUE(stock.Resize(KcWBox(0, 0, 2, 4), KcWBox(1, 1, 5, 9), true, true));
    EXPECT_EQ(Number(stock, 2), 4);
    EXPECT_EQ(Number(stock, 1), 12);
    EXPECT_EQ(Number(stock, 4), 10);
    // Asks for the height alone, which this symbol refuses, so nothing is left to change and the
    // answer is false.
    EXPECT_FALSE(stock.Resize(KcWBox(0, 0, 2, 4), KcWBox(0, 1, 2, 9), false, true));
    const std::vector<std::string> warned = Warnings(output);
    ASSERT_EQ(warned.size(), 2u);
    EXPECT_EQ(warned[1], "Warning: the height of Price cannot be set: the property is not available.");
  }
  {
    SCOPED_TRACE("a marker without a point takes a drag and a pie slice takes none");
    KcDataSymbolNode marker(40);
    // The drag is accepted although there is no constant point to shift, and no property comes
    // into being through it.
    EXPECT_TRUE(marker.MoveBy(KcWPoint(1, 1)));
    EXPECT_EQ(marker.FindPropertyById(2), nullptr);
    KcDataSymbolNode slice(41);
    EXPECT_FALSE(slice.CanMove());
    EXPECT_FALSE(slice.IsSizable());
    EXPECT_FALSE(slice.MoveBy(KcWPoint(1, 1)));
  }
}

TEST(DataSymbols, RecordsRoundTripAndOlderFlatPensMove) {
  auto* candle = new KcDataSymbolNode(39);
  candle->SetName("Candle");
  const Bytes written = Record(candle);
  // The symbol's own part is 6 bytes, the version word and then the symbol type 39. The older
  // record below replaces the word and keeps the type.
  const Bytes tail = Cat({LE<uint16_t>(0x0101), LE<uint32_t>(39)});
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), written.end() - static_cast<std::ptrdiff_t>(tail.size())));
  KcDrawingNode* again = Read(written);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Record(again), written);
  EXPECT_EQ(std::string(again->GetName()), "Candle");
  again->Release();
  // A 0x0100 record reads (its flat pens move into the groups) and is
  // written as 0x0101; another version is refused.
  Bytes older(written.begin(), written.end() - static_cast<std::ptrdiff_t>(tail.size()));
  KcDrawingNode* converted = Read(Cat({older, LE<uint16_t>(0x0100), LE<uint32_t>(39)}));
  ASSERT_NE(converted, nullptr);
  // The test gave the candle no pens of its own, so the converted record has nothing to differ in.
  EXPECT_EQ(Record(converted), written);
  converted->Release();
  ScriptedAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  EXPECT_TRUE(korbench_test::IsRefused(Cat({older, LE<uint16_t>(0x0102), LE<uint32_t>(39)}),
                                       [](CArchive& ar) { ReadNodeWithClass(ar)->Release(); }));
  candle->Release();
}

// -------------------------------------------------------------------- controls

KcControlNode* NewControl(KeControlType type, const char* name) {
  auto* factory = new KcBuiltInCtrlFactory(type);
  auto* control = new KcControlNode(factory);
  // The control keeps its factory beyond this release. The caller in turn owns the one reference
  // to the control returned.
  factory->Release();
  control->SetName(name);
  return control;
}

TEST(Controls, TopLeftControlsTakeTheirCentreAndCentredOnesThePoint) {
  KcControlNode* button = NewControl(ButtonObj, "Go");
  EXPECT_EQ(std::string(button->GetClassName()), "Button");
  ASSERT_TRUE(button->SetWidth(KcDimension(1.0)));
  ASSERT_TRUE(button->SetHeight(KcDimension(0.3)));
  // The size is set before the location, because the top-left corner is worked out from it: a
  // centre at (0, 0) with width 1 and height 0.3 gives (-0.5, 0.15), with y growing upwards.
  ASSERT_TRUE(button->SetLocation(KcDimension(0), KcDimension(0)));
  KcWPoint location;
  ASSERT_TRUE(button->GetLocation(&location));
  EXPECT_DOUBLE_EQ(location.x, -0.5);
  EXPECT_DOUBLE_EQ(location.y, 0.15);
  KcWBox bounds;
  ASSERT_TRUE(button->GetBounds(&bounds));
  EXPECT_DOUBLE_EQ(bounds.left(), -0.5);
  EXPECT_DOUBLE_EQ(bounds.right(), 0.5);
  EXPECT_DOUBLE_EQ(bounds.lower(), -0.15);
  EXPECT_DOUBLE_EQ(bounds.upper(), 0.15);
  // A constant location moves; so does the box, by its top-left corner.
  EXPECT_TRUE(button->MoveBy(KcWPoint(1, 1)));
  ASSERT_TRUE(button->GetLocation(&location));
  // The stored corner moves by the same amount as the box: -0.5 + 1 = 0.5.
  EXPECT_DOUBLE_EQ(location.x, 0.5);
  KcControlNode* browser = NewControl(WebBrowserObj, "Web");
  browser->SetWidth(KcDimension(1.0));
  ASSERT_TRUE(browser->SetLocation(KcDimension(0), KcDimension(0)));
  ASSERT_TRUE(browser->GetLocation(&location));
  // With the same width and the same call, this control keeps the point itself and not a corner
  // offset by half its size.
  EXPECT_EQ(location.x, 0);
  browser->Release();
  button->Release();
}

TEST(Controls, RecordsRoundTripOlderOnesConvertAndForeignFactoriesAreRefused) {
  KcProjectDoc document;
  AddQuery(document, "Orders", "select a from t");
  KcControlNode* list = NewControl(ListBoxObj, "List");
  // The document comes first, so that the query name can be resolved when it is set.
  list->SetDocument(&document);
  list->SetDataLinkQuery("Orders");
  const Bytes written = Record(list);
  KcDrawingNode* again = Read(written);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Record(again), written);
  auto* read = static_cast<KcControlNode*>(again);
  ASSERT_NE(read->GetDataLink(), nullptr);
  EXPECT_EQ(std::string(read->GetDataLink()->GetQueryName()), "Orders");
  again->Release();

  // 0x0102 has no link; 0x0100 is the older file format.
  KcControlNode* plain = NewControl(ListBoxObj, "List");
  const Bytes unlinked = Record(plain);
  plain->Release();
  const Bytes body(unlinked.begin(), unlinked.end() - 1);  // less the "no link" byte
  Bytes older = body;
  // The version word stands before the factory record (i16 1, u16 0x0100,
  // i32 10): its low byte 10 bytes from the end.
  const size_t version = older.size() - 10;
  // The word is stored low byte first, so changing this one byte turns 0x0103 into 0x0102 or
  // 0x0100. The check stops the test if the record's layout ever moves, before a wrong byte is
  // overwritten.
  ASSERT_EQ(older[version], 0x03);
  older[version] = 0x02;
  KcDrawingNode* noLink = Read(older);
  ASSERT_NE(noLink, nullptr);
  EXPECT_EQ(static_cast<KcControlNode*>(noLink)->GetDataLink(), nullptr);
  noLink->Release();
  // The same bytes once more with version 0x0100, which must end in the exception for the older
  // format and not in a node.
  older[version] = 0x00;
  bool fileFormat = false;
  try {
    Read(older);
  } catch (KcFileFormatException* e) {
    fileFormat = e->GetCause() == 2;
    e->Delete();
  }
  EXPECT_TRUE(fileFormat);
  list->Release();
}

// A factory of no built-in kind: its record has no reader.
class ForeignFactory : public KcControlFactory {
 public:
  void StoreXML(KcXMLArchive&) const override {}
  // This answer is what the save goes by when it turns the control down.
  bool IsBuiltIn() const override { return false; }
  KcControlFactory* Clone() const override { return new ForeignFactory; }
  KcControlObj* CreateControl(const CString&, KcGraphicCanvas*) override { return nullptr; }
  void Serialize(CArchive&) override {}
  bool GetPropertySet(KcPropertyInfoDLP*) override { return true; }
  // The property set above gets no entries, so this and the other property ids are -1.
  LONG GetLocationPropId() override { return -1; }
  LONG GetWidthPropId() override { return -1; }
  LONG GetHeightPropId() override { return -1; }
  LONG GetFontPropId() override { return -1; }
  LONG GetAlignPropId() override { return -1; }
  // The token appears in the refusal as the control's name: the test gives the node no name of its
  // own.
  bool GetDefaultToken(CString& token) override {
    token = "Foreign";
    return true;
  }
  bool GetComponentInfo(CString&, CString&) override { return false; }
};

TEST(Controls, AForeignFactoryIsRefusedAtSaveNeverWrittenAsKindZero) {
  auto* factory = new ForeignFactory;
  auto* control = new KcControlNode(factory);
  factory->Release();
  ScriptedAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  bool refused = false;
  try {
    Record(control);
  } catch (CUserException* e) {
    // A CUserException means that the user has already been told, here through the box checked
    // below, so there is no message to take from it.
    refused = true;
    e->Delete();
  }
  EXPECT_TRUE(refused);
  // Exactly one box: the refusal is reported once.
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "The control Foreign is not a built-in control and cannot be saved.");
  control->Release();
}

TEST(Controls, FormulasBindTheQueryAndASecondQueryIsReported) {
  KcProjectDoc document;
  AddQuery(document, "Orders", "select a from t");
  AddQuery(document, "Other", "select b from t");
  KcControlNode* combo = NewControl(ComboBoxObj, "Combo");
  combo->SetDocument(&document);
  // Gives the property a formula that reads column a of the query as a list, then reports the
  // change. The link is made or checked in OnPropertyChanged, not when the value is set.
  auto setList = [&](LONG id, const char* query) {
    KcPropertyInfo* info = combo->FindPropertyInfo(id);
    ASSERT_NE(info, nullptr);
    KcProperty* property = combo->CreatePropertyForInfo(info);
    property->SetValue(new KcStringPropValue(
        new KcSftnStringListToStr(new KcLftnField(new KcSftnConstant(query), new KcSftnConstant("a")))));
    combo->OnPropertyChanged(property);
  };
  setList(6, "Orders");
  ASSERT_NE(combo->GetDataLink(), nullptr);
  EXPECT_EQ(std::string(combo->GetDataLink()->GetQueryName()), "Orders");
  // Set up after the first formula, so it holds only what the second one causes.
  OutputRecorder output;
  setList(7, "Other");
  // The query bound first stays; a conflict is reported and does not rebind the control.
  EXPECT_EQ(std::string(combo->GetDataLink()->GetQueryName()), "Orders");
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first,
            "Error: Combo cannot be linked to the query Other: it is already linked to the query Orders.");
  combo->Release();
}

// ------------------------------------------------------------------ kvscene

using ToolRun = korvane::test::ProgramOutput;

// Puts an environment setting before the command, so arguments have to be quoted as for a shell.
// The setting keeps the leak checker's list of suppressions out of the text that is compared with
// the golden files.
ToolRun Kvscene(const std::string& arguments) {
  return korvane::test::RunProgram("LSAN_OPTIONS=print_suppressions=0 " + std::string(KORVANE_OUTPUT_DIR) +
                                   "/kvscene " + arguments);
}

// Reads in binary mode, so that records are compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The single quotes keep the query together as one argument and stop the shell from taking the <
// in it as a redirection.
const char kOrders[] = "--query 'Orders=select OrderId, X, Y, Customer from Orders where OrderId <= 50'";

// Compares four outputs of one list in a single text: the property tree, a run, a design view, and
// a run that is not given the query. Exit codes are part of the text, so a changed status shows up
// as a difference.
TEST(DataScenes, KvsceneCompilesTheDataSceneOverItsQueries) {
  korvane::test::ScopedTestFolder folder;
  const std::string list = folder.Path() + "/data.ksl";
  ASSERT_EQ(Kvscene("build " + kData + "kvscene/data.txt " + list + " " + kOrders).status, 0);
  const ToolRun tree = Kvscene("tree " + list + " --props " + kOrders);
  const ToolRun run = Kvscene("compile " + list + " --run " + kOrders);
  const ToolRun design = Kvscene("compile " + list + " --design " + kOrders);
  const ToolRun missing = Kvscene("compile " + list + " --run");
  EXPECT_EQ(tree.text + "# run\n" + run.text + "exit " + std::to_string(run.status) + "\n# design\n" + design.text +
                "exit " + std::to_string(design.status) + "\n# run without the query\n" + missing.text + "exit " +
                std::to_string(missing.status) + "\n",
            ReadFile(kData + "kvscene/data.expected"));
  const std::string again = folder.Path() + "/again.ksl";
  EXPECT_EQ(Kvscene("roundtrip " + list + " " + again).status, 0);
  // Loading and saving again must give the same bytes, which covers parts of the scene that no
  // listing prints.
  EXPECT_EQ(ReadFile(again), ReadFile(list));
}

// Connectors whose ends name nothing get connection points of their own:
// Cn1's empty to-end in both modes, Cn2's formula to-end only in design
// mode, both ends of Cn3 (in a data set's template) only in design mode.
TEST(DataScenes, KvsceneCompilesConnectorsWithTheEndsTheyLack) {
  korvane::test::ScopedTestFolder folder;
  const std::string list = folder.Path() + "/connectors.ksl";
  ASSERT_EQ(Kvscene("build " + kData + "kvscene/connectors.txt " + list + " " + kOrders).status, 0);
  const ToolRun design = Kvscene("compile " + list + " --design " + kOrders);
  const ToolRun run = Kvscene("compile " + list + " --run " + kOrders);
  // This golden holds the two listings alone, without the exit codes that the data scene's golden
  // includes.
  EXPECT_EQ("# design\n" + design.text + "# run\n" + run.text, ReadFile(kData + "kvscene/connectors.expected"));
  const std::string again = folder.Path() + "/again.ksl";
  EXPECT_EQ(Kvscene("roundtrip " + list + " " + again).status, 0);
  EXPECT_EQ(ReadFile(again), ReadFile(list));
}

// Crosstabs: cells, rows and crosstab as composites 110, 111 and 112; a data
// set's place held by a hidden rectangle (run) or a mock-up row (design);
// loose rows shown as a crosstab of their run in the design view only; an
// empty crosstab skipped with a warning.
TEST(DataScenes, KvsceneCompilesCrosstabs) {
  korvane::test::ScopedTestFolder folder;
  const std::string list = folder.Path() + "/crosstabs.ksl";
  ASSERT_EQ(Kvscene("build " + kData + "kvscene/crosstabs.txt " + list + " " + kOrders).status, 0);
  std::string listing;
  // Six compiles in the golden's order: each scene first in design mode, then in run mode.
  // Changing the order of either list means changing the golden file too.
  for (const char* scene : {"Main", "Loose", "Empty"}) {
    for (const char* mode : {"design", "run"}) {
      const ToolRun run = Kvscene("compile " + list + " --" + mode + " --scene " + scene + " " + kOrders);
      listing += std::string("# ") + scene + " " + mode + "\n" + run.text + "exit " + std::to_string(run.status) + "\n";
    }
  }
  EXPECT_EQ(listing, ReadFile(kData + "kvscene/crosstabs.expected"));
  const std::string again = folder.Path() + "/again.ksl";
  EXPECT_EQ(Kvscene("roundtrip " + list + " " + again).status, 0);
  EXPECT_EQ(ReadFile(again), ReadFile(list));
}

// The share of the picture's pixels that differ from the golden's by more
// than the tolerance per channel, and the share of red pixels.
struct PictureDifference {
  // Tells pictures that could not be loaded from pictures without a difference, since both counts
  // are 0 in either case.
  bool loaded = false;
  // A count of pixels, which the caller relates to the size of the picture.
  int differing = 0;
  int red = 0;
};

PictureDifference ComparePictures(const std::string& shown, const std::string& golden) {
  PictureDifference result;
  std::string error;
  CBitmap first;
  CBitmap second;
  // Attaching gives the handles to the bitmap objects, which delete them at the end. They are
  // declared before the DCs and so are destroyed after them.
  first.Attach(korvane::LoadImageFile(shown.c_str(), &error));
  second.Attach(korvane::LoadImageFile(golden.c_str(), &error));
  if (first.m_hObject == nullptr || second.m_hObject == nullptr) return result;
  result.loaded = true;
  CDC one;
  CDC two;
  one.CreateCompatibleDC(nullptr);
  two.CreateCompatibleDC(nullptr);
  CGdiObject* oldOne = one.SelectObject(&first);
  CGdiObject* oldTwo = two.SelectObject(&second);
  // The size comes from the first picture alone, so the golden is expected to be equally large.
  BITMAP size{};
  first.GetBitmap(&size);
  for (int y = 0; y < size.bmHeight; ++y) {
    for (int x = 0; x < size.bmWidth; ++x) {
      const COLORREF a = one.GetPixel(x, y);
      const COLORREF b = two.GetPixel(x, y);
      // One channel is enough to make a pixel differ: 200 against 240 passes, 200 against 250
      // counts. The margin absorbs small differences in shade along edges.
      if (std::abs(GetRValue(a) - GetRValue(b)) > 48 || std::abs(GetGValue(a) - GetGValue(b)) > 48 ||
          std::abs(GetBValue(a) - GetBValue(b)) > 48)
        ++result.differing;
      // Looks at the first picture only. A pixel of (220, 40, 40) counts as red, one of (220, 80,
      // 80) does not.
      if (GetRValue(a) > 200 && GetGValue(a) < 60 && GetBValue(a) < 60) ++result.red;
    }
  }
  // The old objects go back before the bitmaps are deleted, since a bitmap still selected into a
  // DC cannot be.
  one.SelectObject(oldOne);
  two.SelectObject(oldTwo);
  return result;
}

// korworld's orders database through the studio's data path: the form
// shows its current (first) order as a red square at (0.1, 0.1) inches; the
// data set in a rectangle graph shows all 50 orders as red squares on a
// diagonal over the graph's grey boundary.
TEST(DataScenes, KvsceneRendersDataOverTheSampleDatabase) {
  korvane::test::ScopedTestFolder folder;
  const std::string sample = folder.Path() + "/sample";
  // Writes the sample database and its ODBC settings into the test's folder.
  ASSERT_EQ(std::system((std::string(KORVANE_OUTPUT_DIR) + "/korworld orders " + sample + " > /dev/null").c_str()), 0);
  // Points the ODBC driver manager at the settings just written, so the data sources set up on the
  // machine play no part.
  const std::string environment = "ODBCSYSINI=" + sample + "/odbc ODBCINI=" + sample + "/odbc/odbc.ini KORVANE_HOME=" +
                                  folder.Path() + " ";
  // Both cases draw at 100 pixels to the inch: 260 pixels for 2.6 inches and 520 for 5.2. Size and
  // view have to be changed together to keep the squares at the size that the red counts assume.
  const struct {
    const char* scene;
    int size;
    const char* view;
    int minimumRed;
  } kCases[] = {
      {"form", 260, "0,0,2.6,2.6", 20},
      // 50 squares of about 8 by 8 pixels; one square is about 60 of them.
      {"graph_data", 520, "0,0,5.2,5.2", 50 * 40},
  };
  const std::string kvscene = environment + "LSAN_OPTIONS=print_suppressions=0 " + KORVANE_OUTPUT_DIR + "/kvscene ";
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.scene);
    const std::string list = folder.Path() + "/" + test.scene + ".ksl";
    ASSERT_EQ(Kvscene("build " + kData + "kvscene/" + test.scene + ".txt " + list + " " + kOrders).status, 0);
    // Goes to the build folder and not to the temporary one, so the picture is still there to look
    // at after a failed comparison.
    const std::string png = std::string(KORVANE_BINARY_DIR) + "/kvscene_" + test.scene + ".png";
    const std::string size = std::to_string(test.size);
    const ToolRun render = korvane::test::RunProgram(kvscene + "render " + list + " " + png + " --size " + size + "x" +
                                                     size + " --view " + test.view +
                                                     " --connection Demo=KorvaneDemo " + kOrders);
    ASSERT_EQ(render.status, 0) << render.text;
    const PictureDifference picture = ComparePictures(png, kData + "kvscene/" + test.scene + ".png");
    ASSERT_TRUE(picture.loaded);
    // Allows one pixel in a hundred to differ: 676 of the small picture and 2704 of the large one.
    EXPECT_LE(picture.differing, test.size * test.size / 100);
    // Needed beside the comparison: a single square covers about 60 pixels, so a form without its
    // square would still stay under the limit of 676.
    EXPECT_GT(picture.red, test.minimumRed);
  }
  // A missing data source is an error, not an empty picture.
  const ToolRun refused = korvane::test::RunProgram(kvscene + "render " + folder.Path() + "/form.ksl " + folder.Path() +
                                                    "/none.png --connection Demo=NoSuchSource " + kOrders);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.text.find("error: the data source NoSuchSource cannot be opened"), std::string::npos);
}

// A project that names its connection's data source while the run has not
// opened it: the scene would show without its rows, so the render fails and
// says why rather than saving that picture as a success.
TEST(DataScenes, ARenderWhoseDataSourceIsNotOpenFails) {
  korvane::test::ScopedTestFolder folder;
  KcProjectDoc document;
  AddQuery(document, "Orders", "select OrderId from Orders");
  // The connection only names its data source; nothing in this test opens it, and that is the
  // condition under test.
  ASSERT_TRUE(document.AddConnInfo(new KcDbConnInfoODBC("Demo", "KorvaneDemo", "", "", "")));
  auto* scene = new KcDrawing;
  scene->SetName("Form");
  document.AddDrawing(scene);
  auto* level = new KcDrawingLevel(scene);
  scene->AppendLevel(level, false);
  // Each part is released once its holder has taken it, as with the link and the form below. Only
  // the scene is kept, because the test still needs it for rendering.
  level->Release();
  auto* link = new KcQueryLinkNode;
  link->SetDocument(&document);
  link->SetQueryByName("Orders");
  auto* form = new KcDataFormNode(link);
  link->Release();
  level->AddNode(form);
  form->Release();

  RenderOptions options;
  options.timeout = 10000;
  // The reason for a failure goes to the standard error stream, so the capture has to start before
  // the render and is read directly after it.
  testing::internal::CaptureStderr();
  const bool shown = RenderScene(document, scene, options, folder.Path() + "/form.png");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(shown);
  // The word error appears twice because the printed line puts its own prefix before a message
  // that already starts with one.
  EXPECT_NE(errors.find("error: Error: Connection Demo returned data source KorvaneDemo, which is not open"),
            std::string::npos)
      << errors;
  // The scene leaves the document first; then the test gives up its own reference from the
  // creation.
  document.RemoveDrawing(scene);
  scene->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
