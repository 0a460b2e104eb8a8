// Field and cellset formulas over a data binding: rows read from a SQLite
// file, row numbers and their rounding, casts and their reports, cellset
// counts, captions and cells with every index checked, text forms and
// records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/variant_data_functions.h"
#include "axl/tests/refused_read.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/cellset.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

KcSftn* Text(const char* text) { return new KcSftnConstant(CString(text)); }
KcNftn* Number(double value) { return new KcNftnConstant(value); }

// A context holding the binding "Q" with three rows of a SQLite table and a
// plain glyph "Box".
class DataFormulas : public ::testing::Test {
 protected:
  void SetUp() override {
    axl_test::SqliteFile file(folder.Path() + "/rows.db",
                              {"create table t(name text, price real)", "insert into t values('a', 1.5)",
                               "insert into t values('b', 2.5)", "insert into t values('c', 'many')"});
    KcRowDLP rows;
    CString error;
    ASSERT_TRUE(axl_test::RunSelect(file.GetPath(), "select name, price from t", &rows, &error)) << error;
    binding = new KcDataBindObj("Q");
    ctx.PutGlyph("Q", binding);
    box = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 1, 1));
    ctx.PutGlyph("Box", box);
    pending = std::make_unique<KcRowDLP>();
    for (POSITION position = rows.GetHeadPosition(); position != nullptr;) pending->AddTail(rows.GetNext(position));
  }
  void TearDown() override {
    binding->Release();
    box->Release();
  }
  void Deliver() { binding->OnDataReceived(pending.get(), false, true); }
  void Deliver(KcCellset* cellset) {
    binding->OnDataReceived(cellset, false, true);
    cellset->Release();
  }

  // The node's value as text with the wanted type, or "(failed)".
  std::string Value(const KcXftn& node, KeFieldType wanted = kAnyFieldType) {
    KcFieldVariant out;
    if (!node.Evaluate(&ctx, &out, wanted)) return "(failed)";
    CString text;
    int count = 0;
    if (out.GetType() == SFInt && out.GetInt(count)) return std::to_string(count);
    out.GetString(text);
    return std::string(text);
  }

  korvane::test::ScopedTestFolder folder;
  axl_test::TestContext ctx;
  KcDataBindObj* binding = nullptr;
  gpk_test::TestBox* box = nullptr;
  std::unique_ptr<KcRowDLP> pending;
};

TEST_F(DataFormulas, FieldValuesPickTheirRow) {
  KcXftnFieldValue before(Text("Q"), Text("name"), Number(0));
  EXPECT_EQ(Value(before), "");  // before the fetch: empty, and no report
  Deliver();
  struct Case {
    double row;
    const char* field;
    const char* value;
  };
  for (const Case& c : {Case{-1, "name", "c"}, Case{0, "NAME", "a"}, Case{0.5, "name", "b"}, Case{-0.5, "name", "a"},
                        Case{3, "name", ""}, Case{1e300, "name", ""}, Case{-1e300, "name", "c"}}) {
    KcXftnFieldValue node(Text("q"), Text(c.field), Number(c.row));
    EXPECT_EQ(Value(node), c.value) << c.row;
  }
  EXPECT_TRUE(ctx.errors.empty());

  // A text that is no number names the cell in the cast report, with the
  // row count for -1.
  KcXftnFieldValue last(Text("Q"), Text("price"), Number(-1));
  EXPECT_EQ(Value(last, SFFloat), "(failed)");
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("Q.price[3]"), std::string::npos) << ctx.errors[0];

  ctx.errors.clear();
  KcXftnFieldValue missing(Text("Q"), Text("colour"), Number(0));
  EXPECT_EQ(Value(missing), "(failed)");
  KcXftnFieldValue notQuery(Text("Box"), Text("name"), Number(0));
  EXPECT_EQ(Value(notQuery), "(failed)");
  EXPECT_EQ(ctx.errors, (std::vector<std::string>{"Error: Field 'colour' not present in query 'Q'",
                                                  "Error: Unknown query 'Box' in property value"}));
}

// Axes of the given sizes; members are captioned "axis.position", cells
// hold their coordinates.
KcCellset* Cellset(std::initializer_list<int> sizes) {
  auto* cellset = new KcCellset;
  int a = 0;
  for (int size : sizes) {
    auto* axis = new KcAxis;
    for (int p = 0; p < size; ++p) {
      auto* position = new KcPosition;
      auto* member = new KcMember;
      member->SetCaption((std::to_string(a) + "." + std::to_string(p)).c_str());
      position->GetMembers()->AddTail(member);
      axis->GetPositions()->AddTail(position);
    }
    cellset->GetAxes()->AddTail(axis);
    ++a;
  }
  if (sizes.size() >= 2) {
    cellset->CalcBounds();
    for (int i = 0; i < cellset->GetCellCount(); ++i) {
      auto* cell = new KcCell;
      cell->SetValue(std::to_string(i).c_str());
      cellset->SetCellByOrdinal(cell, i);
    }
  }
  return cellset;
}

TEST_F(DataFormulas, CellsetKindsCheckEveryIndex) {
  KcXftnCellsetAxisCount axes(Text("Q"), {});
  EXPECT_EQ(Value(axes), "(failed)");  // no cellset yet
  Deliver(Cellset({3, 4}));

  struct Case {
    std::function<KcXftn*()> node;
    const char* value;
  };
  const Case cases[] = {
      {[] { return new KcXftnCellsetAxisCount(Text("Q"), {}); }, "2"},
      {[] { return new KcXftnCellsetRowCount(Text("Q"), {}); }, "4"},
      {[] { return new KcXftnCellsetColumnCount(Text("Q"), {}); }, "3"},
      {[] { return new KcXftnCellsetPositionCount(Text("Q"), {Number(1.9)}); }, "4"},
      {[] { return new KcXftnCellsetPositionCount(Text("Q"), {Number(2)}); }, "(failed)"},
      {[] { return new KcXftnCellsetPositionCount(Text("Q"), {Number(-1)}); }, "(failed)"},
      {[] { return new KcXftnCellsetMemberCount(Text("Q"), {Number(0)}); }, "1"},
      {[] { return new KcXftnCellsetAxisDataAt(Text("Q"), {Number(1), Number(3), Number(0)}); }, "1.3"},
      {[] { return new KcXftnCellsetAxisDataAt(Text("Q"), {Number(1), Number(4), Number(0)}); }, "(failed)"},
      // Column 1 of the first axis, row 2 of the second: ordinal 1 + 2 * 3.
      {[] { return new KcXftnCellsetDataAt(Text("Q"), {Number(1), Number(2)}); }, "7"},
      {[] { return new KcXftnCellsetDataAt(Text("Q"), {Number(3), Number(0)}); }, "(failed)"},
      {[] { return new KcXftnCellsetDataAt(Text("Q"), {Number(1e12), Number(0)}); }, "(failed)"},
      {[] {
         return new KcXftnCellsetDataAtExt(Text("Q"),
                                           {Number(2), Number(3), Number(-1), Number(-1), Number(-1), Number(-1)});
       },
       "11"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<KcXftn> node(c.node());
    CString text;
    node->Write(text);
    EXPECT_EQ(Value(*node), c.value) << text;
  }
  // The text dump is made again from the binding's cellset.
  KcXftnCellsetText dump(Text("Q"), {});
  EXPECT_EQ(Value(dump).rfind("\t0.0\t0.1\t0.2\r\n1.0", 0), 0u) << Value(dump);

  // Two coordinates on three axes name no cell; three do.
  Deliver(Cellset({2, 2, 2}));
  KcXftnCellsetDataAt two(Text("Q"), {Number(1), Number(1)});
  EXPECT_EQ(Value(two), "(failed)");
  KcXftnCellsetDataAtExt three(Text("Q"), {Number(1), Number(0), Number(1), Number(-1), Number(-1), Number(-1)});
  EXPECT_EQ(Value(three), "5");
  KcXftnCellsetRowCount oneAxis(Text("Q"), {});
  Deliver(Cellset({5}));
  EXPECT_EQ(Value(oneAxis), "(failed)");
  EXPECT_TRUE(ctx.errors.empty());
}

TEST(DataFormulaRecords, TextFormsAndRecords) {
  KcXftnCellsetDataAt cell(Text("Q"), {Number(1), Number(2)});
  CString text;
  ASSERT_TRUE(cell.Write(text));
  EXPECT_EQ(std::string(text), "cellsetdataAt(\"Q\", 1, 2)");
  KcXftnFieldValue field(Text("Q"), Text("name"), Number(-1));
  ASSERT_TRUE(field.Write(text));
  EXPECT_EQ(std::string(text), "fieldvalue(\"Q\", \"name\", -1)");

  // Round trip through a string conversion node, the form they are stored in.
  KcSftnVariantToStr wrapped(field.Clone());
  const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<const KcFunction*>(&wrapped); });
  KcFunction* read = nullptr;
  Load(bytes, [&](CArchive& ar) { ar >> read; });
  std::unique_ptr<KcFunction> back(read);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Store([&](CArchive& ar) { ar << back.get(); }), bytes);
  // Cut anywhere, the record is refused without leaks.
  for (size_t cut = 1; cut < bytes.size(); cut += 3) {
    EXPECT_TRUE(axl_test::IsRefused(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)),
                                    [](CArchive& ar) {
                                      KcFunction* node = nullptr;
                                      ar >> node;
                                      delete node;
                                    }));
  }
}

}  // namespace
