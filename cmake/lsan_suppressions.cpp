// Linked into every test, corpus-replay and benchmark program, and into
// the programs tests start (korscope, korweb, the studio and its tools).
// Fontconfig, Pango and Cairo keep their font caches for the life of the
// process; LeakSanitizer is told not to report them. Nor SQLite's own
// allocations: now and then, in a program that opens SQLite data sources
// through the ODBC driver from several threads, 32 bytes allocated inside
// libsqlite3 are left at exit (the stack ends inside the library), which
// depends on the timing of the driver's threads, not on our calls.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\nleak:libpango-1.0.so\n"
         "leak:libpangocairo-1.0.so\nleak:libcairo.so\nleak:libharfbuzz.so\n"
         "leak:libsqlite3.so\n";
}
