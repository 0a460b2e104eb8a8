/*
 * Checks the error side of the platform layer: system message texts, message formatting with
 * inserts, the mapping from errno, and the last error of each thread. FormatMessageA takes its
 * text from the system table or from a given string, and its inserts from a va_list or an array,
 * with flags deciding which. Two helpers wrap the common calls and return strings, so most tests
 * compare whole texts.
 */
#include "platform/kernel/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/kernel/memory.h"

namespace KORVANE_FILE_NAMESPACE {

// Inserts are ignored because some texts contain %1 and no arguments are passed; without that flag
// such a message would be refused. A failed call gives length 0 and so an empty string.
std::string SystemMessage(DWORD code, DWORD flags = 0) {
  char buffer[512];
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | flags,
                                      nullptr, code, 0, buffer, sizeof(buffer), nullptr);
  // Built from the returned length, so the comparison also checks that length.
  return std::string(buffer, length);
}

// The variable arguments must match the types that the format's inserts ask for, since nothing
// checks them: a plain %1 reads a text pointer.
std::string FromString(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char buffer[512];
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_STRING, format, 0, 0, buffer, sizeof(buffer), &arguments);
  va_end(arguments);
  return std::string(buffer, length);
}

TEST(FormatMessage, GivesTheSystemTextsWithTheirLineBreak) {
  const struct {
    DWORD code;
    const char* text;
  } cases[] = {
      {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
      {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
      {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
      {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command.\r\n"},
      {ERROR_SHARING_VIOLATION,
       "The process cannot access the file because it is being used by another process.\r\n"},
      {ERROR_LOCK_VIOLATION,
       "The process cannot access the file because another process has locked a portion of the "
       "file.\r\n"},
      {ERROR_HANDLE_EOF, "Reached the end of the file.\r\n"},
      {ERROR_FILE_EXISTS, "The file exists.\r\n"},
      {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists.\r\n"},
      {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
      {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
      {ERROR_MORE_DATA, "More data is available.\r\n"},
      {ERROR_NO_MORE_ITEMS, "No more data is available.\r\n"},
      {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
      {ERROR_BAD_FORMAT, "An attempt was made to load a program with an incorrect format.\r\n"},
      {WAIT_TIMEOUT, "The wait operation timed out.\r\n"},
      {ERROR_BADDB, "The configuration registry database is corrupt.\r\n"},
      {ERROR_BAD_NETPATH, "The network path was not found.\r\n"},
      {ERROR_NOT_SUPPORTED, "The request is not supported.\r\n"},
      {ERROR_BAD_EXE_FORMAT, "%1 is not a valid Win32 application.\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemMessage(c.code), c.text) << "code " << c.code;
}

TEST(FormatMessage, JoinsTheLineBreakWithTheWidthMask) {
  // The mask turns the closing line break into a single space instead of dropping it.
  EXPECT_EQ(SystemMessage(ERROR_ACCESS_DENIED, FORMAT_MESSAGE_MAX_WIDTH_MASK), "Access is denied. ");
}

TEST(FormatMessage, FailsForCodesWithoutText) {
  char buffer[64];
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x7FFF, 0, buffer, sizeof(buffer), nullptr),
            0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

TEST(FormatMessage, RefusesABufferTooSmall) {
  // The text is 17 characters plus the line break, far more than eight bytes hold.
  char buffer[8];
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, buffer,
                           sizeof(buffer), nullptr),
            0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(FormatMessage, AllocatesABufferToReleaseWithLocalFree) {
  char* text = nullptr;
  // With the allocate flag the buffer parameter is the address of a pointer that receives the new
  // block, hence the cast. The size of 0 is then a minimum and not a capacity.
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                                      ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  // Must stop the test here, as building a string from null below is not allowed.
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), "The system cannot find the file specified.\r\n");
  // 42 characters and the two of the line break; the zero is not counted.
  EXPECT_EQ(length, 44u);
  // The caller owns the block, and null reports that it was released.
  EXPECT_EQ(LocalFree(text), nullptr);
}

TEST(FormatMessage, InsertsArgumentsFromAVaList) {
  // An insert without a specification is a text; %n writes a line break.
  EXPECT_EQ(FromString("%1 has %2!d! rows%n", "Sales", 42), "Sales has 42 rows\r\n");
  EXPECT_EQ(FromString("%2 before %1", "one", "two"), "two before one");
  EXPECT_EQ(FromString("%1!d! and %2!s!", -5, "text"), "-5 and text");
  EXPECT_EQ(FromString("[%1!5s!|%2!-4u!|%3!x!]", "ab", 7u, 255u), "[   ab|7   |ff]");
  // %0 ends the message without a line break, so the rest is dropped.
  EXPECT_EQ(FromString("100%% sure%0 never shown"), "100% sure");
}

TEST(FormatMessage, InsertsArgumentsFromAnArray) {
  // Each slot is as wide as a pointer and holds either the address of a text or the number itself;
  // the insert number is the position, counted from 1.
  const DWORD_PTR arguments[] = {reinterpret_cast<DWORD_PTR>("Orders"), 3};
  char buffer[64];
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                      "%1: %2!u! left", 0, 0, buffer, sizeof(buffer),
                                      reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(arguments)));
  EXPECT_EQ(std::string(buffer, length), "Orders: 3 left");
}

TEST(FormatMessage, LeavesInsertsAloneWhenAskedTo) {
  char buffer[64];
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      ERROR_BAD_EXE_FORMAT, 0, buffer, sizeof(buffer), nullptr);
  EXPECT_EQ(std::string(buffer, length), "%1 is not a valid Win32 application.\r\n");
  // A message with inserts and no arguments is refused rather than read from nowhere.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_STRING, "%1", 0, 0, buffer, sizeof(buffer), nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The mapping is checked one way only. EAGAIN becomes a lock violation, which is what a lock
// attempt that does not wait reports when the range is taken.
TEST(Errors, MapErrnoValues) {
  const struct {
    int errnoValue;
    DWORD code;
  } cases[] = {
      {ENOENT, ERROR_FILE_NOT_FOUND}, {EACCES, ERROR_ACCESS_DENIED}, {EEXIST, ERROR_FILE_EXISTS},
      {ENOSPC, ERROR_DISK_FULL},      {EBADF, ERROR_INVALID_HANDLE}, {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
      {EINVAL, ERROR_INVALID_PARAMETER}, {ENOTEMPTY, ERROR_DIR_NOT_EMPTY}, {EXDEV, ERROR_NOT_SAME_DEVICE},
      {EAGAIN, ERROR_LOCK_VIOLATION}, {ETIMEDOUT, ERROR_TIMEOUT},    {ENOTSUP, ERROR_NOT_SUPPORTED},
  };
  for (const auto& c : cases) EXPECT_EQ(korvane::ErrorFromErrno(c.errnoValue), c.code) << c.errnoValue;
}

TEST(Errors, LastErrorBelongsToTheThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // Starts as 1 so that the expected 0 can only have come from the thread.
  DWORD seenByOther = 1;
  std::thread([&] { seenByOther = GetLastError(); }).join();
  EXPECT_EQ(seenByOther, static_cast<DWORD>(ERROR_SUCCESS));
  // The other thread's fresh value must not have disturbed this one.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
