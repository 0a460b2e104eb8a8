// Duktape as the script engine builds it: the package's amalgamated source,
// then the hooks that need the engine's internals.
#include "duktape.c"

// Makes the running thread of the heap interrupt at its next instruction.
// The engine calls it when it condemns a run: the interrupt's time-out check
// then raises the stop at once, instead of after up to 256K more
// instructions, however long native calls between them take.
extern "C" void korvane_script_interrupt_now(duk_context* ctx) {
  duk_hthread* thread = reinterpret_cast<duk_hthread*>(ctx);
  if (thread == nullptr || thread->heap == nullptr) return;
  duk_hthread* running = thread->heap->curr_thread;
  if (running != nullptr) running->interrupt_counter = 0;
}

// Holds garbage collection off while a condemned run unwinds: each of its
// allocations fails, and Duktape would otherwise collect the whole heap up
// to ten times before giving each one up. Only outside a collection, and
// only when nothing else holds collection off; 1 when it was held off here.
extern "C" int korvane_script_hold_collection(duk_context* ctx) {
  duk_hthread* thread = reinterpret_cast<duk_hthread*>(ctx);
  if (thread == nullptr || thread->heap == nullptr) return 0;
  duk_heap* heap = thread->heap;
  if (heap->ms_running != 0 || heap->ms_prevent_count != 0) return 0;
  heap->ms_prevent_count = 1;
  return 1;
}

// Lets collection run again after korvane_script_hold_collection held it.
extern "C" void korvane_script_release_collection(duk_context* ctx) {
  duk_hthread* thread = reinterpret_cast<duk_hthread*>(ctx);
  if (thread == nullptr || thread->heap == nullptr) return;
  if (thread->heap->ms_running == 0 && thread->heap->ms_prevent_count == 1)
    thread->heap->ms_prevent_count = 0;
}
