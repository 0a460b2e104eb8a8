// The registered message with which the studio announces itself to the
// host query product, and the host window of the command line.
#pragma once

#include "platform/afx/afx.h"

// Registers "JovRequestData" and answers its number.
UINT RegisterHostRequestMessage();
// The number, registered once for the whole run.
UINT GetHostRequestMessage();
// The window whose number follows "joveditlayout" (any case) in the
// command line, read as hexadecimal; null without the word or a number.
HWND ParseHostWindow(const CString& commandLine);
