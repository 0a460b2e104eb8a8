// Automation calls: 1,000,000 calls of a member with two 32-bit integer
// arguments and an integer result through IDispatch::Invoke by dispatch id,
// the same with GetIDsOfNames before each call, and the member called
// directly through its virtual function as the baseline; and one event fired
// to 10 sinks through a connection point.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "platform/ole/connection_point.h"
#include "platform/ole/dispatch_table.h"

namespace {

// The same addition is reached by a virtual call, by dispatch id and by name, so the differences
// between the times are the cost of packing arguments, dispatching and looking up the name. Adder
// forwards its IDispatch methods to one static table that leads back to Add. The event benchmark
// is separate: a connection point calls Invoke on sinks that add up what they are told. All
// objects live on the stack, so their reference counts free nothing.
constexpr int kCalls = 1000000;
constexpr int kSinks = 10;

struct IAdder {
  virtual LONG Add(LONG a, LONG b) = 0;

 protected:
  // Protected and not virtual: an Adder cannot be deleted through this interface.
  ~IAdder() = default;
};

class Adder final : public IDispatch, public IAdder {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // Constant counts, as the benchmark's stack frame decides the lifetime.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return Table().GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override {
    return Table().Invoke(this, id, riid, lcid, flags, params, result, excep, argErr);
  }
  LONG Add(LONG a, LONG b) override { return a + b; }

 private:
  // Built on the first call and shared by all Adders. It holds no object, which is why Invoke
  // passes this along. The entry ties id 1 and the name "Add" to a method with two VT_I4 arguments
  // and a VT_I4 result.
  static const korvane::ole::DispatchTable& Table() {
    static const korvane::ole::DispatchMember kMembers[] = {
        {1, "Add", DISPATCH_METHOD, VT_I4, VTS_I4 VTS_I4, &korvane::ole::DispatchCall<&Adder::Add>::Call},
    };
    static const korvane::ole::DispatchTable table(kMembers, 1);
    return table;
  }
};

void BM_DirectVirtualCall(benchmark::State& state) {
  Adder adder;
  IAdder* target = &adder;
  for (auto _ : state) {
    LONG sum = 0;
    for (int i = 0; i < kCalls; ++i) {
      // Makes the compiler assume that the pointer may have changed; otherwise it could see that
      // the target is an Adder, inline Add and leave no virtual call to measure.
      benchmark::DoNotOptimize(target);
      sum += target->Add(i, 1);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_DirectVirtualCall)->Unit(benchmark::kMillisecond);

// A VT_I4 variant owns no memory, so callers need no VariantClear.
VARIANT Integer(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

void BM_InvokeById(benchmark::State& state) {
  Adder adder;
  IDispatch* dispatch = &adder;
  for (auto _ : state) {
    LONG sum = 0;
    for (int i = 0; i < kCalls; ++i) {
      // DISPPARAMS holds arguments last to first, so this is Add(i, 1), the same call as in the
      // baseline. Filling the variants is part of the measured cost.
      VARIANT args[2] = {Integer(1), Integer(i)};
      DISPPARAMS params = {args, nullptr, 2, 0};
      VARIANT result;
      VariantInit(&result);
      dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
      sum += result.lVal;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_InvokeById)->Unit(benchmark::kMillisecond);

void BM_InvokeByName(benchmark::State& state) {
  Adder adder;
  IDispatch* dispatch = &adder;
  // Automation names match without regard to case, so "add" finds "Add". A u16string gives the
  // writable characters that LPOLESTR asks for.
  std::u16string name = u"add";
  for (auto _ : state) {
    LONG sum = 0;
    for (int i = 0; i < kCalls; ++i) {
      LPOLESTR names[] = {name.data()};
      // Looked up again for each call, where a client would usually keep the id; the extra time
      // over BM_InvokeById is the lookup.
      DISPID id = DISPID_UNKNOWN;
      dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
      VARIANT args[2] = {Integer(1), Integer(i)};
      DISPPARAMS params = {args, nullptr, 2, 0};
      VARIANT result;
      VariantInit(&result);
      dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
      sum += result.lVal;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_InvokeByName)->Unit(benchmark::kMillisecond);

class CountingSink final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    *ppv = static_cast<IDispatch*>(this);
    (void)riid;
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override { return --m_refs; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    // Reads the integer without checking its type or the argument count, so the event must carry a
    // VT_I4 first, as BM_EventToTenSinks does.
    told += params->rgvarg[0].lVal;
    return S_OK;
  }
  std::atomic<ULONG> m_refs{1};
  long told = 0;
};

// Serves only as the owner that the connection point is constructed with.
class EventSource final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
};

void BM_EventToTenSinks(benchmark::State& state) {
  EventSource source;
  korvane::ole::ConnectionPoint point(&source, IID_IDispatch);
  CountingSink sinks[kSinks];
  DWORD cookie = 0;
  // Each Advise overwrites the cookie; none is needed later, because UnadviseAll drops all sinks
  // at once.
  for (CountingSink& sink : sinks) point.Advise(&sink, &cookie);
  for (auto _ : state) {
    VARIANT arg = Integer(1);
    benchmark::DoNotOptimize(point.Fire(1, &arg, 1));
  }
  // The sinks are declared after the point and so destroyed before it; disconnecting here leaves
  // it no pointers to dead sinks.
  point.UnadviseAll();
  // One item is one event, delivered to all 10 sinks, not one delivery.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventToTenSinks);

}  // namespace

BENCHMARK_MAIN();
