// The driver-manager calls of a workbook's logon, with std types only so
// that the driver manager's headers stay inside odbc_logon.cpp.
#pragma once

#include <string>

namespace korvane::workbook {

void* AllocateEnvironment();
void FreeEnvironment(void* hEnv);
// A connection made with the complete connect string (no prompt): the
// connection handle with the completed string, or null with the driver
// manager's text.
void* Connect(void* hEnv, const std::string& connectString, std::string& completed, std::string& error);
void Disconnect(void* hDbc);

}  // namespace korvane::workbook
