// The studio's property model, each beside a baseline in the same run:
// - a design object of 1,000 properties (a third of them formulas over a
//   query column, the rest typed number constants) written to and read from
//   its record, beside a memcpy of the record's bytes;
// - the property blocks of 5,000 objects of 10 properties compiled for a
//   design view and for run time, beside building the same statements
//   directly from the values.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "axl/stmts/property_stmts.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/tests/test_object.h"
#include "gpk/props/property_info.h"

namespace {

// A design object whose class describes `count` numeric properties, ids
// 1 to count.
class BenchObject : public korbench_test::TestObject {
 public:
  explicit BenchObject(int count) : m_count(count) {}
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override {
    for (int id = 1; id <= m_count; ++id) {
      CString name;
      name.Format("Property%d", id);
      auto* info = new KcPropertyInfo(name, id, SFFloat, VT_R8);
      infos->AddTail(info);
      info->Release();
    }
    return true;
  }

 private:
  int m_count;
};

// Every third property a formula over a column, the others constants typed
// as text.
BenchObject* MakeObject(int count) {
  auto* object = new BenchObject(count);
  for (int id = 1; id <= count; ++id) {
    if (id % 3 == 0) {
      CString column;
      column.Format("Query1.Column%d", id);
      KcProperty* property = object->SetNumberFormula(object->FindPropertyInfo(id), new KcNftnLookup(column));
      property->GetValue()->SetText("=" + column);
      property->SetDefaultValue(new KcNumericPropValue(double(id)));
    } else {
      CString text;
      text.Format("%d.5", id);
      object->SetTextProperty(id, text);
    }
  }
  return object;
}

std::vector<BYTE> RecordOf(KcPropertyBag* object) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object->Serialize(ar);
  }
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

void BM_WriteBag(benchmark::State& state) {
  BenchObject* object = MakeObject(1000);
  const size_t size = RecordOf(object).size();
  for (auto _ : state) {
    CMemFile file(static_cast<UINT>(size));
    CArchive ar(&file, CArchive::store);
    object->Serialize(ar);
    ar.Close();
    benchmark::DoNotOptimize(file.GetLength());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  object->Release();
}
BENCHMARK(BM_WriteBag)->Unit(benchmark::kMicrosecond);

void BM_ReadBag(benchmark::State& state) {
  BenchObject* source = MakeObject(1000);
  std::vector<BYTE> bytes = RecordOf(source);
  source->Release();
  for (auto _ : state) {
    auto* object = new BenchObject(1000);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object->Serialize(ar);
    benchmark::DoNotOptimize(object->GetProperties().GetCount());
    object->Release();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadBag)->Unit(benchmark::kMicrosecond);

void BM_BagBytesMemcpy(benchmark::State& state) {
  BenchObject* source = MakeObject(1000);
  const std::vector<BYTE> bytes = RecordOf(source);
  source->Release();
  std::vector<BYTE> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BagBytesMemcpy)->Unit(benchmark::kMicrosecond);

constexpr int kObjects = 5000;
constexpr int kPropertiesEach = 10;

struct Objects {
  Objects() {
    for (int index = 0; index < kObjects; ++index) {
      all.push_back(MakeObject(kPropertiesEach));
      all.back()->GetPropertyInfos();
    }
  }
  ~Objects() {
    for (BenchObject* object : all) object->Release();
  }
  std::vector<BenchObject*> all;
};

void BM_CompilePropertyBlocks(benchmark::State& state) {
  Objects objects;
  const int runMode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    KcCompileSceneContext context(runMode, 1);
    for (BenchObject* object : objects.all) object->CompilePropertyBlock("Bench", &context);
    benchmark::DoNotOptimize(context.GetStatements()->GetCount());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kObjects));
}
BENCHMARK(BM_CompilePropertyBlocks)->Arg(0)->Arg(1)->ArgName("runMode")->Unit(benchmark::kMillisecond);

// The same statements made straight from the values the blocks choose: the
// default value of a formula in a design view, the main value at run time.
void BM_BuildStatementsDirectly(benchmark::State& state) {
  Objects objects;
  const bool designView = state.range(0) == 0;
  for (auto _ : state) {
    KcAxlStmtDLP statements;
    for (BenchObject* object : objects.all) {
      statements.AddTail(new KcStmtBeginProperties("Bench"));
      POSITION info = object->GetPropertyInfos()->GetHeadPosition();
      for (POSITION position = object->GetProperties().GetHeadPosition(); position != nullptr;) {
        const KcProperty* property = object->GetProperties().GetNext(position);
        const KcPropertyInfo* description = object->GetPropertyInfos()->GetNext(info);
        const KcPropertyValue* value = designView && property->GetValue()->ContainsLookupFunction()
                                           ? property->GetDefaultValue()
                                           : property->GetValue();
        statements.AddTail(new KcStmtSetNumericProperty("Bench", description->CreatePropertyPath(), SFFloat,
                                                         static_cast<KcNftn*>(value->GetFunction())->Clone()));
      }
      statements.AddTail(new KcStmtEndProperties("Bench"));
    }
    benchmark::DoNotOptimize(statements.GetCount());
    statements.DeleteAll();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kObjects));
}
BENCHMARK(BM_BuildStatementsDirectly)->Arg(0)->Arg(1)->ArgName("runMode")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
