// Linked into every test, corpus-replay and benchmark program, and into
// korscope. Fontconfig, Pango and Cairo keep their font caches for the life
// of the process; LeakSanitizer is told not to report them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\nleak:libpango-1.0.so\n"
         "leak:libpangocairo-1.0.so\nleak:libcairo.so\nleak:libharfbuzz.so\n";
}
