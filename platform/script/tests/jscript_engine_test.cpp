// The JScript engine: procedures added and run, objects reached through
// automation in any letter case, errors with their line, the time limit on
// the process clock and the heap cap.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/script/jscript_engine.h"
#include "platform/script/tests/test_object.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::script::JScriptEngine;

TEST(JScriptEngine, ScriptsReachTheirObjectsThroughAutomation) {
  script_test::TestObject object;
  {
    JScriptEngine engine;
    ASSERT_TRUE(engine.AddObject("Button", &object));
    ASSERT_TRUE(engine.AddCode("function Go()\r\n{\r\n"
                               "  Button.caption = 'was ' + Button.CAPTION;\r\n"
                               "  Button.count = Button.add(2, 3.5);\r\n"
                               "  Button.Visible = !Button.visible;\r\n}"));
    ASSERT_TRUE(engine.Run("Go")) << engine.GetError().description;
    EXPECT_EQ(object.caption, "was start");
    EXPECT_EQ(object.count, 5.5);
    EXPECT_TRUE(object.visible);

    // Nothing outside the engine is offered to scripts.
    VARIANT kinds;
    ASSERT_TRUE(engine.Eval("typeof require + typeof print + typeof process + typeof XMLHttpRequest", &kinds));
    EXPECT_EQ(korvane::ole::Utf8FromBstr(kinds.bstrVal), "undefinedundefinedundefinedundefined");
    VariantClear(&kinds);
    EXPECT_FALSE(engine.Run("NoSuchProcedure"));
  }
  // The engine's references go with it.
  EXPECT_EQ(object.refs, 1u);
}

TEST(JScriptEngine, ErrorsNameTheirLine) {
  JScriptEngine engine;
  EXPECT_FALSE(engine.AddCode("function F()\n{\n  var x = ;\n}"));
  EXPECT_EQ(engine.GetError().number, 1002);
  EXPECT_EQ(engine.GetError().line, 3);
  EXPECT_EQ(engine.GetError().text, "  var x = ;");

  ASSERT_TRUE(engine.AddCode("function G()\n{\n  missing.call();\n}"));
  EXPECT_FALSE(engine.Run("G"));
  EXPECT_EQ(engine.GetError().number, 5009);
  EXPECT_EQ(engine.GetError().line, 3);
  EXPECT_FALSE(engine.TimedOut());
}

TEST(JScriptEngine, EndlessLoopsStopAtTheTimeLimit) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  JScriptEngine engine;
  engine.SetTimeout(1000);
  ASSERT_TRUE(engine.AddCode("function Spin() { for (;;) {} }"));
  // The clock moves on while the script spins; the run ends once the limit
  // has passed since it began.
  std::atomic<bool> done{false};
  std::thread mover([&] {
    while (!done) {
      clock->Advance(100);
      std::this_thread::yield();
    }
  });
  EXPECT_FALSE(engine.Run("Spin"));
  done = true;
  mover.join();
  korvane::SetClock(nullptr);
  EXPECT_TRUE(engine.TimedOut());
  // The engine stays usable.
  ASSERT_TRUE(engine.AddCode("function Quick() { return 1; }"));
  EXPECT_TRUE(engine.Run("Quick"));
}

// A run that reaches the cap ends with "Out of memory", also when the script
// catches every failure; the engine stays usable.
TEST(JScriptEngine, TheHeapIsCapped) {
  for (const char* grow : {"function Grow() { var a = []; for (var i = 0; i < 1e8; ++i) a.push('x' + i); }",
                           "function Grow() { var a = []; for (;;) { try { a.push('x' + a.length); } catch (e) {} } }"}) {
    JScriptEngine engine;
    engine.SetHeapLimit(4u << 20);
    ASSERT_TRUE(engine.AddCode(grow));
    EXPECT_FALSE(engine.Run("Grow"));
    EXPECT_FALSE(engine.TimedOut());
    EXPECT_EQ(engine.GetError().number, 7);
    EXPECT_EQ(engine.GetError().description, "Out of memory");
    EXPECT_EQ(engine.GetError().source, "JScript runtime error");
    ASSERT_TRUE(engine.AddCode("function Quick() { return 1; }"));
    EXPECT_TRUE(engine.Run("Quick"));
  }
}

}  // namespace
