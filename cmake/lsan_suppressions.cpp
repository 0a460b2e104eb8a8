// Linked into every test, corpus-replay and benchmark program, and into
// the programs tests start (korscope, korweb, the studio and its tools).
// Fontconfig, Pango and Cairo keep their font caches for the life of the
// process; LeakSanitizer is told not to report them. Nor allocations made
// inside SQLite: now and then, in a program that opens SQLite data sources
// through the ODBC driver, 32 bytes allocated in libsqlite3 are reported at
// exit. The stack ends inside the library (it keeps no frame pointers), so
// the caller is not known; the report comes and goes with the timing of a
// run, the same program and test passing on the next. The price: a SQLite
// handle we failed to close would not be reported either.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\nleak:libpango-1.0.so\n"
         "leak:libpangocairo-1.0.so\nleak:libcairo.so\nleak:libharfbuzz.so\n"
         "leak:libsqlite3.so\n";
}

// LeakSanitizer does not follow the dynamic thread-local blocks that
// __tls_get_addr hands out: with this glibc the block list it keeps for a
// thread can hold a stale entry for a library unloaded earlier (an ODBC
// driver, a control's library), and the scan at exit then faults in its
// tracer ("Tracer caught signal 11"), failing a run whose program had no
// leak. The price: memory reachable only from such a block would be
// reported as a leak, never hidden.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
