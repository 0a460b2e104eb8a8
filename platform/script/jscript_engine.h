// A JScript engine over Duktape, as the script control runs it.
//
// Code added is run at global level, so its functions become procedures that
// Run calls by name. Automation objects added by name appear to scripts as
// objects whose members (in any letter case) read, write and call through
// IDispatch; numbers, texts, booleans and objects are converted both ways.
//
// Limits: every run stops once the process clock's tick count has moved past
// the time limit since the call began (10 s unless set), and the engine's
// heap never grows past its cap (64 MiB unless set). A run that reaches its
// deadline, or an allocation that still fails at the cap after the garbage
// collections, condemns the run: from then on every allocation fails and
// every instruction raises the stop, so no try, catch or finally of the
// script keeps it going. Scripts reach no file, process, module or network:
// the engine offers none.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ole/dispatch.h"

namespace korvane::script {

// What the last failure was, in the fields the control's error object has.
struct ScriptError {
  long number = 0;
  std::string source;
  std::string description;
  std::string text;  // the line of code at fault
  long line = 0;
  long column = 0;
};

// A function that code defined at global level.
struct ScriptProcedure {
  std::string name;
  long numArgs = 0;
};

class JScriptEngine {
 public:
  static constexpr unsigned long kDefaultTimeoutMs = 10000;
  static constexpr size_t kDefaultHeapBytes = 64u << 20;

  JScriptEngine();
  ~JScriptEngine();
  JScriptEngine(const JScriptEngine&) = delete;
  JScriptEngine& operator=(const JScriptEngine&) = delete;

  void SetTimeout(unsigned long milliseconds) { m_timeoutMs = milliseconds; }
  unsigned long GetTimeout() const { return m_timeoutMs; }
  void SetHeapLimit(size_t bytes) { m_heapLimit = bytes; }

  // Compiles and runs the code at global level; false with the error set.
  bool AddCode(const std::string& code);
  // Calls the global function without arguments; false with the error set.
  bool Run(const std::string& procedure);
  // Calls the global function with the arguments, given in automation's
  // order (the last first); the result (when asked) is a variant the caller
  // clears. False with the error set.
  bool Call(const std::string& procedure, const VARIANT* args, size_t count, VARIANT* result);
  // The global functions, in the order the engine lists them.
  std::vector<ScriptProcedure> GetProcedures();
  // A global's value (the caller clears it); false when there is none.
  bool GetGlobal(const std::string& name, VARIANT* result);
  // Sets a global; false when the engine cannot start.
  bool SetGlobal(const std::string& name, const VARIANT& value);
  // The value of an expression as a variant (the caller clears it).
  bool Eval(const std::string& expression, VARIANT* result);
  // Makes the object a global of that name; the engine keeps a reference
  // until it is reset.
  bool AddObject(const std::string& name, IDispatch* object);
  // Forgets all code and objects.
  void Reset();

  const ScriptError& GetError() const { return m_error; }
  void ClearError() { m_error = ScriptError(); }
  // The last failure was the time limit (a run stopped at the heap cap
  // fails with "Out of memory" instead).
  bool TimedOut() const { return m_timedOut; }

  // Duktape's hooks; not for callers.
  struct Heap;
  bool PastDeadline();
  void* Allocate(size_t size);
  void* Reallocate(void* block, size_t size);
  void Free(void* block);

 private:
  enum class Condemned { No, TimedOut, OutOfMemory };

  // Stops the run for good.
  void Condemn(Condemned why);
  // Whether the heap may grow by size - freed bytes; reads the clock now and
  // then, counts refusals at the cap and condemns the run as they say.
  bool MayAllocate(size_t size, size_t freed);
  bool StartHeap();
  // Runs the compiled function on top of the stack, or fails with the error
  // on top; records the failure.
  bool Finish(int rc, const std::string& code);
  void RecordError(const std::string& code);
  void BeginCall();
  // The run is over: the limits no longer apply, collection runs again.
  void EndCall();

  std::unique_ptr<Heap> m_heap;
  unsigned long m_timeoutMs = kDefaultTimeoutMs;
  size_t m_heapLimit = kDefaultHeapBytes;
  size_t m_heapBytes = 0;
  unsigned long long m_callStart = 0;
  bool m_inCall = false;
  bool m_timedOut = false;
  Condemned m_condemned = Condemned::No;
  int m_refusals = 0;
  bool m_holdingCollection = false;
  unsigned m_allocationsSinceCheck = 0;
  std::string m_code;  // all code added, for the text of an error's line
  ScriptError m_error;
};

}  // namespace korvane::script
