/*
 * Runs script text in a Duktape heap that belongs to one JScriptEngine and carries values between
 * scripts and automation. StartHeap creates the heap with the engine itself as user data, so
 * Duktape's allocations and time checks come back to the same object. AddCode, Call and Eval go
 * from BeginCall through a protected Duktape call to Finish, which lifts the limits, records an
 * error and pops the one value left on the stack. Going in, PushVariant turns variants into script
 * values, with automation objects wrapped in proxies; coming out, ToVariant does the reverse. The
 * state set by Condemn lasts until the next BeginCall, so RecordError can still read why a run was
 * stopped.
 */
#include "platform/script/jscript_engine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "duktape.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/codepage.h"

using korvane::script::JScriptEngine;

// Duktape asks this while it runs (the execution time-out check).
extern "C" int korvane_script_timed_out(void* udata) {
  // Asking can itself condemn the run, because PastDeadline does so when it first finds the time
  // used up. Every later question in that run then gets 1 without reading the clock.
  return udata != nullptr && static_cast<JScriptEngine*>(udata)->PastDeadline() ? 1 : 0;
}

// The hooks of duktape/korvane_duktape.cpp: interrupt the running thread at
// its next instruction; hold garbage collection off and let it run again.
extern "C" void korvane_script_interrupt_now(duk_context* ctx);
extern "C" int korvane_script_hold_collection(duk_context* ctx);
extern "C" void korvane_script_release_collection(duk_context* ctx);

// Keeps Duktape's context type out of the engine's header, which just declares the struct.
struct JScriptEngine::Heap {
  duk_context* ctx = nullptr;
};

namespace {

// Every block carries its size in front, so the heap's total is known.
constexpr size_t kHeader = 16;

// Error numbers and sources as the control reports them.
constexpr long kSyntaxError = 1002;
constexpr long kUndefinedIdentifier = 5009;
// RecordError falls back to this number for whatever is neither a SyntaxError nor a
// ReferenceError, including thrown values that are not error objects.
constexpr long kUncaughtException = 5022;
constexpr long kTimedOut = 5030;
constexpr long kNoProcedure = 5006;
constexpr long kOutOfMemory = 7;

// Duktape tries an allocation once and again after each of up to ten
// garbage collections; this many refusals in a row mean it failed for good.
constexpr int kRefusalsOfAFailedAllocation = 11;
// The clock is read at every this many allocations, and at every large one.
constexpr unsigned kAllocationsPerClockCheck = 64;
// 64 << 10 is 65536 bytes; a single request of that size or more reads the clock without waiting
// for the 64th allocation.
constexpr size_t kLargeAllocation = 64u << 10;

void* DukAlloc(void* udata, duk_size_t size) { return static_cast<JScriptEngine*>(udata)->Allocate(size); }
void* DukRealloc(void* udata, void* block, duk_size_t size) {
  return static_cast<JScriptEngine*>(udata)->Reallocate(block, size);
}
void DukFree(void* udata, void* block) { static_cast<JScriptEngine*>(udata)->Free(block); }
// Duktape requires that a fatal error handler does not return, so the process ends here.
void DukFatal(void*, const char* message) {
  std::fprintf(stderr, "script engine: fatal error: %s\n", message != nullptr ? message : "");
  std::abort();
}

// Hidden symbols are keys that ordinary script property access and enumeration do not reach.
// Duktape also lets them bypass a proxy's traps, which is why DispatchOf can read the pointer
// through the proxy straight from its target.
const char kDispatchKey[] = DUK_HIDDEN_SYMBOL("dispatch");
const char kDispIdKey[] = DUK_HIDDEN_SYMBOL("dispid");
const char kTargetKey[] = DUK_HIDDEN_SYMBOL("target");

void PushVariant(duk_context* ctx, const VARIANT& value);
void PushDispatch(duk_context* ctx, IDispatch* dispatch);

// The automation object behind a value made by PushDispatch, or null.
IDispatch* DispatchOf(duk_context* ctx, duk_idx_t index) {
  if (!duk_is_object(ctx, index)) return nullptr;
  if (!duk_get_prop_string(ctx, index, kDispatchKey)) {
    duk_pop(ctx);
    return nullptr;
  }
  auto* dispatch = static_cast<IDispatch*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  return dispatch;
}

// The script value as a variant the caller clears.
void ToVariant(duk_context* ctx, duk_idx_t index, VARIANT* out) {
  // Undefined stays VT_EMPTY. Whole numbers that fit 32 bits become VT_I4 and other numbers VT_R8:
  // 3 gives the integer 3, while 2.5, 2147483648 and NaN stay doubles. An object without an
  // automation object behind it ends up as its text, so the array [1,2] becomes "1,2".
  VariantInit(out);
  if (duk_is_undefined(ctx, index)) return;
  if (duk_is_null(ctx, index)) {
    out->vt = VT_NULL;
  } else if (duk_is_boolean(ctx, index)) {
    out->vt = VT_BOOL;
    out->boolVal = duk_get_boolean(ctx, index) ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (duk_is_number(ctx, index)) {
    const double number = duk_get_number(ctx, index);
    if (std::floor(number) == number && number >= -2147483648.0 && number <= 2147483647.0) {
      out->vt = VT_I4;
      out->lVal = static_cast<LONG>(number);
    } else {
      out->vt = VT_R8;
      out->dblVal = number;
    }
  } else if (IDispatch* dispatch = DispatchOf(ctx, index); dispatch != nullptr) {
    out->vt = VT_DISPATCH;
    out->pdispVal = dispatch;
    // The variant owns a reference of its own, which VariantClear gives back; the proxy keeps the
    // one it had.
    dispatch->AddRef();
  } else {
    out->vt = VT_BSTR;
    out->bstrVal = korvane::ole::BstrFromUtf8(duk_safe_to_string(ctx, index));
  }
}

// Owns the arguments of one call. The vector zeroes its elements, and zero is VT_EMPTY, so the
// destructor can clear slots that no conversion has filled yet.
struct VariantArgs {
  explicit VariantArgs(size_t count) : values(count) {}
  ~VariantArgs() {
    for (VARIANT& value : values) VariantClear(&value);
  }
  std::vector<VARIANT> values;
};

// Invokes the member; a failure becomes a script error.
void Invoke(duk_context* ctx, IDispatch* dispatch, DISPID id, WORD kind, VariantArgs& args, VARIANT* result) {
  DISPPARAMS params{};
  DISPID named = DISPID_PROPERTYPUT;
  params.rgvarg = args.values.empty() ? nullptr : args.values.data();
  params.cArgs = static_cast<UINT>(args.values.size());
  // Automation expects the new value of a property put as an argument named DISPID_PROPERTYPUT; a
  // method call passes its arguments without names.
  if (kind == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  EXCEPINFO info{};
  UINT argError = 0;
  const HRESULT hr = dispatch->Invoke(id, IID_NULL, 0, kind, &params, result, &info, &argError);
  if (SUCCEEDED(hr)) return;
  // The text is copied out before the strings are freed, since the caller of IDispatch::Invoke
  // owns the strings in the exception information.
  std::string description = info.bstrDescription != nullptr ? korvane::ole::Utf8FromBstr(info.bstrDescription) : "";
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  if (description.empty()) description = "The object refused the call";
  duk_error(ctx, DUK_ERR_ERROR, "%s", description.c_str());
}

// Any failure of the lookup comes back as DISPID_UNKNOWN, so callers test one value instead of a
// status.
DISPID IdOf(IDispatch* dispatch, const char* name) {
  std::u16string wide = korvane::Utf8ToUtf16(name);
  LPOLESTR names[] = {wide.data()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return DISPID_UNKNOWN;
  return id;
}

// The function that ProxyGet returns for a method. It finds its object and member id in hidden
// properties of the function object itself, so it does not depend on the script's "this".
duk_ret_t CallMethod(duk_context* ctx) {
  const duk_idx_t count = duk_get_top(ctx);
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, kDispatchKey);
  auto* dispatch = static_cast<IDispatch*>(duk_get_pointer(ctx, -1));
  duk_get_prop_string(ctx, -2, kDispIdKey);
  const auto id = static_cast<DISPID>(duk_get_int(ctx, -1));
  // Removes the function, the pointer and the id, leaving the script's arguments at indexes 0 to
  // count - 1. With three arguments, the loop below puts argument 0 in slot 2 and argument 2 in
  // slot 0.
  duk_pop_3(ctx);
  VariantArgs args(static_cast<size_t>(count));
  // Automation takes its arguments right to left.
  for (duk_idx_t i = 0; i < count; ++i) ToVariant(ctx, i, &args.values[static_cast<size_t>(count - 1 - i)]);
  VARIANT result;
  VariantInit(&result);
  Invoke(ctx, dispatch, id, DISPATCH_METHOD, args, &result);
  PushVariant(ctx, result);
  VariantClear(&result);
  return 1;
}

// get(target, key, receiver): a property's value, or a function that calls
// the method of that name.
duk_ret_t ProxyGet(duk_context* ctx) {
  if (!duk_is_string(ctx, 1)) return 0;
  IDispatch* dispatch = DispatchOf(ctx, 0);
  if (dispatch == nullptr) return 0;
  const DISPID id = IdOf(dispatch, duk_get_string(ctx, 1));
  // Returning 0 gives the script undefined, so reading an unknown member raises no error, whereas
  // ProxySet raises one when writing it.
  if (id == DISPID_UNKNOWN) return 0;
  DISPPARAMS none{};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO info{};
  // The member is first tried as a property without arguments. If the object refuses, the name is
  // taken for a method and a callable function is returned; an error from a property getter
  // therefore shows up when the script calls that function.
  const HRESULT hr = dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, &info, nullptr);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  if (SUCCEEDED(hr)) {
    PushVariant(ctx, result);
    VariantClear(&result);
    return 1;
  }
  duk_push_c_function(ctx, CallMethod, DUK_VARARGS);
  duk_push_pointer(ctx, dispatch);
  duk_put_prop_string(ctx, -2, kDispatchKey);
  duk_push_int(ctx, id);
  duk_put_prop_string(ctx, -2, kDispIdKey);
  duk_dup(ctx, 0);  // keeps the object (and its reference) alive
  duk_put_prop_string(ctx, -2, kTargetKey);
  return 1;
}

// set(target, key, value, receiver): a property put.
duk_ret_t ProxySet(duk_context* ctx) {
  IDispatch* dispatch = DispatchOf(ctx, 0);
  if (dispatch == nullptr || !duk_is_string(ctx, 1)) return DUK_RET_TYPE_ERROR;
  const char* name = duk_get_string(ctx, 1);
  const DISPID id = IdOf(dispatch, name);
  if (id == DISPID_UNKNOWN) duk_error(ctx, DUK_ERR_TYPE_ERROR, "The object has no member '%s'", name);
  VariantArgs args(1);
  ToVariant(ctx, 2, &args.values[0]);
  Invoke(ctx, dispatch, id, DISPATCH_PROPERTYPUT, args, nullptr);
  // A set trap reports success by returning true.
  duk_push_true(ctx);
  return 1;
}

// Gives back the reference taken in PushDispatch when the target is collected or the heap is
// destroyed. The stored pointer is then nulled, so a second run of the finalizer releases nothing.
duk_ret_t FinalizeDispatch(duk_context* ctx) {
  if (duk_get_prop_string(ctx, 0, kDispatchKey)) {
    auto* dispatch = static_cast<IDispatch*>(duk_get_pointer(ctx, -1));
    if (dispatch != nullptr) dispatch->Release();
    duk_push_pointer(ctx, nullptr);
    duk_put_prop_string(ctx, 0, kDispatchKey);
  }
  return 0;
}

// Wraps the object in a proxy whose target holds the pointer, the reference and the finalizer, and
// whose handler holds the two traps. Each call makes a new proxy with its own reference, so the
// same object pushed twice gives two script objects.
void PushDispatch(duk_context* ctx, IDispatch* dispatch) {
  if (dispatch == nullptr) {
    duk_push_null(ctx);
    return;
  }
  duk_push_object(ctx);  // the target keeps the reference
  dispatch->AddRef();
  duk_push_pointer(ctx, dispatch);
  duk_put_prop_string(ctx, -2, kDispatchKey);
  duk_push_c_function(ctx, FinalizeDispatch, 1);
  duk_set_finalizer(ctx, -2);
  duk_push_object(ctx);
  duk_push_c_function(ctx, ProxyGet, 3);
  duk_put_prop_string(ctx, -2, "get");
  duk_push_c_function(ctx, ProxySet, 4);
  duk_put_prop_string(ctx, -2, "set");
  // Takes the handler and the target off the stack and leaves the proxy, so the function pushes
  // exactly one value, as it does for null.
  duk_push_proxy(ctx, 0);
}

// Pushes exactly one value whatever the type. Types without a case of their own are tried as a
// double, then as text, and become undefined if neither works; a VT_I4 of 7 arrives as the number
// 7.
void PushVariant(duk_context* ctx, const VARIANT& value) {
  switch (value.vt) {
    case VT_EMPTY: duk_push_undefined(ctx); return;
    case VT_NULL: duk_push_null(ctx); return;
    case VT_BOOL: duk_push_boolean(ctx, value.boolVal != VARIANT_FALSE); return;
    case VT_BSTR: duk_push_string(ctx, korvane::ole::Utf8FromBstr(value.bstrVal).c_str()); return;
    case VT_DISPATCH: PushDispatch(ctx, value.pdispVal); return;
    default: break;
  }
  VARIANT converted;
  VariantInit(&converted);
  if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_R8))) {
    duk_push_number(ctx, converted.dblVal);
  } else if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_BSTR))) {
    duk_push_string(ctx, korvane::ole::Utf8FromBstr(converted.bstrVal).c_str());
  } else {
    duk_push_undefined(ctx);
  }
  VariantClear(&converted);
}

// The line of the code (counted from 1), or empty.
std::string LineOf(const std::string& code, long line) {
  size_t start = 0;
  for (long i = 1; i < line; ++i) {
    start = code.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  size_t end = code.find('\n', start);
  std::string text = code.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace

namespace korvane::script {

JScriptEngine::JScriptEngine() = default;

// Reset has to run while the members are still alive, because destroying the heap calls back into
// Free on this object.
JScriptEngine::~JScriptEngine() { Reset(); }

void JScriptEngine::Reset() {
  // Destroying the heap runs the finalizers, which release the automation objects the scripts
  // held. The time-out and the heap limit stay as set.
  if (m_heap != nullptr && m_heap->ctx != nullptr) duk_destroy_heap(m_heap->ctx);
  m_heap.reset();
  m_code.clear();
}

bool JScriptEngine::StartHeap() {
  if (m_heap != nullptr) return true;
  auto heap = std::make_unique<Heap>();
  // The address of this engine becomes the heap's user data, so the engine must stay where it is
  // while the heap lives. m_heap is still null during creation, which is why Condemn and
  // MayAllocate test it.
  heap->ctx = duk_create_heap(DukAlloc, DukRealloc, DukFree, this, DukFatal);
  if (heap->ctx == nullptr) {
    m_error = ScriptError();
    m_error.number = kUncaughtException;
    m_error.source = "JScript runtime error";
    m_error.description = "Out of memory";
    return false;
  }
  m_heap = std::move(heap);
  return true;
}

bool JScriptEngine::PastDeadline() {
  // Outside a call there is no deadline, so finalizers run by Reset are not stopped.
  if (!m_inCall) return false;
  if (m_condemned != Condemned::No) return true;
  // With a start at tick 5000 and a time-out of 10000, tick 14999 is still within the limit and
  // tick 15000 condemns the run.
  if (korvane::CurrentClock()->TickCount() - m_callStart < m_timeoutMs) return false;
  Condemn(Condemned::TimedOut);
  return true;
}

void JScriptEngine::Condemn(Condemned why) {
  m_condemned = why;
  m_timedOut = why == Condemned::TimedOut;
  if (m_heap != nullptr && m_heap->ctx != nullptr) korvane_script_interrupt_now(m_heap->ctx);
}

bool JScriptEngine::MayAllocate(size_t size, size_t freed) {
  if (m_inCall) {
    if (m_condemned != Condemned::No) {
      // Each refusal would cost Duktape ten collections of the whole heap.
      if (!m_holdingCollection && m_heap != nullptr)
        m_holdingCollection = korvane_script_hold_collection(m_heap->ctx) != 0;
      return false;
    }
    // Native work (joining, copying) runs no instructions, so the clock is
    // read here too: a run that allocates is stopped at its deadline even
    // between two of the interpreter's checks.
    if (++m_allocationsSinceCheck >= kAllocationsPerClockCheck || size >= kLargeAllocation) {
      m_allocationsSinceCheck = 0;
      if (PastDeadline()) return false;
    }
  }
  // The block being resized is already part of m_heapBytes, so its old size is taken off first.
  // Reaching the limit exactly is allowed: with 100 bytes left, a request for 100 passes and one
  // for 101 is refused. Sizes are counted without the headers.
  if (m_heapBytes - freed + size <= m_heapLimit) {
    // Any granted request ends the streak, so the count reaches 11 only when refusals follow one
    // another without a success.
    m_refusals = 0;
    return true;
  }
  // Duktape collects before it asks again, which takes long on a full heap:
  // the deadline is read at every refusal.
  if (m_inCall && !PastDeadline() && ++m_refusals >= kRefusalsOfAFailedAllocation)
    Condemn(Condemned::OutOfMemory);
  return false;
}

// Returns the address after the header; Reallocate and Free step back by kHeader to find the size
// and the block that malloc gave.
void* JScriptEngine::Allocate(size_t size) {
  if (!MayAllocate(size, 0)) return nullptr;
  auto* raw = static_cast<char*>(std::malloc(size + kHeader));
  if (raw == nullptr) return nullptr;
  std::memcpy(raw, &size, sizeof size);
  m_heapBytes += size;
  return raw + kHeader;
}

void* JScriptEngine::Reallocate(void* block, size_t size) {
  if (block == nullptr) return Allocate(size);
  char* raw = static_cast<char*>(block) - kHeader;
  size_t old = 0;
  std::memcpy(&old, raw, sizeof old);
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  // Shrinking skips the check, so it is not refused at the cap or in a condemned run.
  if (size > old && !MayAllocate(size, old)) return nullptr;
  auto* grown = static_cast<char*>(std::realloc(raw, size + kHeader));
  // A failed realloc leaves the old block valid, so the total stays unchanged until the new block
  // exists.
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, &size, sizeof size);
  m_heapBytes = m_heapBytes - old + size;
  return grown + kHeader;
}

void JScriptEngine::Free(void* block) {
  if (block == nullptr) return;
  char* raw = static_cast<char*>(block) - kHeader;
  size_t old = 0;
  std::memcpy(&old, raw, sizeof old);
  m_heapBytes -= old;
  std::free(raw);
}

// Starts a limited stretch and wipes the previous error, so a caller that wants to keep that error
// must copy it first. Each way out has to pass through EndCall, or the limits would stay in force
// between calls.
void JScriptEngine::BeginCall() {
  m_error = ScriptError();
  m_timedOut = false;
  m_condemned = Condemned::No;
  m_refusals = 0;
  m_allocationsSinceCheck = 0;
  m_callStart = korvane::CurrentClock()->TickCount();
  m_inCall = true;
}

// Expects the thrown value on top of the stack and leaves it there for Finish to pop. A condemned
// run is reported from m_condemned alone, since the thrown value then only reflects how the run
// was stopped.
void JScriptEngine::RecordError(const std::string& code) {
  duk_context* ctx = m_heap->ctx;
  m_error = ScriptError();
  if (m_condemned == Condemned::TimedOut) {
    m_error.number = kTimedOut;
    m_error.source = "JScript runtime error";
    m_error.description = "The script ran past its time limit";
    return;
  }
  if (m_condemned == Condemned::OutOfMemory) {
    m_error.number = kOutOfMemory;
    m_error.source = "JScript runtime error";
    m_error.description = "Out of memory";
    return;
  }
  std::string name;
  if (duk_is_error(ctx, -1)) {
    duk_get_prop_string(ctx, -1, "name");
    name = duk_safe_to_string(ctx, -1);
    duk_pop(ctx);
    duk_get_prop_string(ctx, -1, "message");
    m_error.description = duk_safe_to_string(ctx, -1);
    duk_pop(ctx);
    duk_get_prop_string(ctx, -1, "lineNumber");
    m_error.line = duk_is_number(ctx, -1) ? static_cast<long>(duk_get_number(ctx, -1)) : 0;
    duk_pop(ctx);
  } else {
    m_error.description = duk_safe_to_string(ctx, -1);
  }
  const bool syntax = name == "SyntaxError";
  // A SyntaxError gives 1002, a ReferenceError 5009, and a thrown plain string 5022 with that
  // string as the description.
  m_error.number = syntax ? kSyntaxError : name == "ReferenceError" ? kUndefinedIdentifier : kUncaughtException;
  m_error.source = syntax ? "JScript compilation error" : "JScript runtime error";
  m_error.text = LineOf(code, m_error.line);
}

void JScriptEngine::EndCall() {
  m_inCall = false;
  if (m_holdingCollection) {
    korvane_script_release_collection(m_heap->ctx);
    m_holdingCollection = false;
  }
}

bool JScriptEngine::Finish(int rc, const std::string& code) {
  // EndCall comes first because reading the error's properties may allocate, and a condemned run
  // is refused every allocation while m_inCall is set.
  EndCall();
  if (rc != 0) RecordError(code);
  duk_pop(m_heap->ctx);
  return rc == 0;
}

bool JScriptEngine::AddCode(const std::string& code) {
  if (!StartHeap()) return false;
  duk_context* ctx = m_heap->ctx;
  m_code = code;
  BeginCall();
  duk_push_lstring(ctx, code.data(), code.size());
  duk_push_string(ctx, "script");
  // A failed compilation leaves its error on the stack just as a failed run does, so both go
  // through Finish.
  if (duk_pcompile(ctx, 0) != 0) return Finish(1, code);
  return Finish(duk_pcall(ctx, 0), code);
}

bool JScriptEngine::Run(const std::string& procedure) { return Call(procedure, nullptr, 0, nullptr); }

bool JScriptEngine::Call(const std::string& procedure, const VARIANT* args, size_t count, VARIANT* result) {
  if (!StartHeap()) return false;
  duk_context* ctx = m_heap->ctx;
  BeginCall();
  duk_get_global_lstring(ctx, procedure.data(), procedure.size());
  if (!duk_is_function(ctx, -1)) {
    // Nothing was thrown here, so the error is filled in by hand and only the looked-up value is
    // popped.
    EndCall();
    duk_pop(ctx);
    m_error.number = kNoProcedure;
    m_error.source = "JScript runtime error";
    m_error.description = "There is no procedure named '" + procedure + "'";
    return false;
  }
  // The arguments arrive last first, so counting down restores the script's order: for f(1, 2)
  // args is {2, 1}, and 1 is pushed before 2.
  for (size_t i = count; i-- > 0;) PushVariant(ctx, args[i]);
  const int rc = duk_pcall(ctx, static_cast<duk_idx_t>(count));
  // The result must be converted before Finish pops it.
  if (rc == 0 && result != nullptr) ToVariant(ctx, -1, result);
  return Finish(rc, m_code);
}

namespace {

// Lists the global object's own enumerable functions (those that code
// declared; the built-in ones are not enumerable).
duk_ret_t ListProcedures(duk_context* ctx, void* udata) {
  auto* list = static_cast<std::vector<korvane::script::ScriptProcedure>*>(udata);
  duk_push_global_object(ctx);
  duk_enum(ctx, -1, DUK_ENUM_OWN_PROPERTIES_ONLY);
  while (duk_next(ctx, -1, 1)) {
    if (duk_is_function(ctx, -1)) {
      duk_get_prop_string(ctx, -1, "length");
      // The stack holds the key at -3, the function at -2 and its length at -1, so function add(a,
      // b) is listed as "add" with 2 arguments.
      list->push_back({duk_safe_to_string(ctx, -3), static_cast<long>(duk_get_int(ctx, -1))});
      duk_pop(ctx);
    }
    duk_pop_2(ctx);
  }
  duk_pop_2(ctx);
  return 0;
}

}  // namespace

std::vector<korvane::script::ScriptProcedure> JScriptEngine::GetProcedures() {
  std::vector<ScriptProcedure> list;
  if (m_heap == nullptr) return list;
  BeginCall();  // a getter on the global object runs under the time limit
  const int rc = duk_safe_call(m_heap->ctx, ListProcedures, &list, 0, 1);
  EndCall();
  duk_pop(m_heap->ctx);
  // A list cut short by an error is dropped whole, not returned in part.
  if (rc != 0) list.clear();
  return list;
}

namespace {

struct GlobalRead {
  const std::string* name;
  VARIANT* result;
  bool found = false;
};

// Reads a global (a getter may run, so under protection).
duk_ret_t ReadGlobal(duk_context* ctx, void* udata) {
  auto* read = static_cast<GlobalRead*>(udata);
  duk_push_global_object(ctx);
  read->found = duk_has_prop_lstring(ctx, -1, read->name->data(), read->name->size()) != 0;
  // With a null result the property's existence is tested without reading it, so no getter runs.
  if (read->found && read->result != nullptr) {
    duk_get_prop_lstring(ctx, -1, read->name->data(), read->name->size());
    ToVariant(ctx, -1, read->result);
    duk_pop(ctx);
  }
  duk_pop(ctx);
  return 0;
}

}  // namespace

bool JScriptEngine::GetGlobal(const std::string& name, VARIANT* result) {
  if (m_heap == nullptr) return false;
  GlobalRead read{&name, result};
  BeginCall();
  const int rc = duk_safe_call(m_heap->ctx, ReadGlobal, &read, 0, 1);
  EndCall();
  duk_pop(m_heap->ctx);
  // The getter may throw before ToVariant has initialised the variant, so the caller must pass one
  // that is already initialised.
  if (rc != 0 && result != nullptr) VariantClear(result);
  return rc == 0 && read.found;
}

bool JScriptEngine::SetGlobal(const std::string& name, const VARIANT& value) {
  if (!StartHeap()) return false;
  duk_context* ctx = m_heap->ctx;
  PushVariant(ctx, value);
  duk_put_global_lstring(ctx, name.data(), name.size());
  return true;
}

bool JScriptEngine::Eval(const std::string& expression, VARIANT* result) {
  if (!StartHeap()) return false;
  duk_context* ctx = m_heap->ctx;
  BeginCall();
  // The expression also serves as the source text from which Finish takes the line at fault.
  const int rc = duk_peval_lstring(ctx, expression.data(), expression.size());
  if (rc == 0 && result != nullptr) ToVariant(ctx, -1, result);
  return Finish(rc, expression);
}

bool JScriptEngine::AddObject(const std::string& name, IDispatch* object) {
  if (object == nullptr || !StartHeap()) return false;
  duk_context* ctx = m_heap->ctx;
  // The proxy's reference is released by its finalizer, after the global has been replaced and
  // collected or when the heap is destroyed.
  PushDispatch(ctx, object);
  duk_put_global_lstring(ctx, name.data(), name.size());
  return true;
}

}  // namespace korvane::script
