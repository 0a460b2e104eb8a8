// A second studio process for the clipboard tests. With "lock" it opens the
// clipboard through the studio's clipboard lock, with "bare" through the
// clipboard alone (another program); it writes "open" (or "failed") and
// waits for a line on its standard input, then closes the clipboard, writes
// "closed" and ends.
#include <cstdio>
#include <cstring>

#include "platform/user/clipboard.h"
#include "winext/app/interprocess_clipboard.h"

int main(int argc, char** argv) {
  const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
  const bool opened = bare ? ::OpenClipboard(nullptr) != FALSE : GetInterprocessClipboard()->Open() != 0;
  std::printf("%s\n", opened ? "open" : "failed");
  std::fflush(stdout);
  if (!opened) return 1;
  char line[16];
  if (std::fgets(line, sizeof line, stdin) == nullptr) return 2;
  if (bare)
    ::CloseClipboard();
  else
    GetInterprocessClipboard()->Close();
  std::printf("closed\n");
  std::fflush(stdout);
  return 0;
}
