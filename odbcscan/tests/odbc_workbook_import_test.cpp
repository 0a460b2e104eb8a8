#include "odbcscan/odbc_workbook_import.h"

#include <gtest/gtest.h>

namespace {

TEST(OdbcWorkbookImportTest, Placeholder) {}

}  // namespace
