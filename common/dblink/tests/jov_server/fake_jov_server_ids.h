// The class ids of the scripted Jov server of the tests: one class per
// program id, so that a test sees which one a database created.
#pragma once

#include "platform/ole/com_base.h"

inline constexpr CLSID CLSID_FakeJovWin = {
    0x4B7E3C20, 0x81A2, 0x4F0D, {0xB3, 0x5C, 0x61, 0x0E, 0x9D, 0x27, 0x4A, 0x01}};
inline constexpr CLSID CLSID_FakeTessaroTransvo = {
    0x4B7E3C21, 0x81A2, 0x4F0D, {0xB3, 0x5C, 0x61, 0x0E, 0x9D, 0x27, 0x4A, 0x01}};

// The environment variables naming the script a new server object reads and
// the file it appends each call to.
inline constexpr const char* kFakeJovScriptVariable = "KORVANE_FAKE_JOV_SCRIPT";
inline constexpr const char* kFakeJovLogVariable = "KORVANE_FAKE_JOV_LOG";
