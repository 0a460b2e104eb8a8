// A settings folder of the test's own: KORVANE_HOME and TMP point at a fresh
// folder while the test runs, so that its registry and profile files are its
// alone.
#pragma once

#include "platform/kernel/tests/scoped_test_folder.h"

namespace helpers_test {

using SettingsFolder = korvane::test::ScopedTestFolder;

}  // namespace helpers_test
