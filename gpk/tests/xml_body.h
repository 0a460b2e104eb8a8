// What an object stores between the root tags of an XML archive.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "datapak/xml_archive.h"

namespace gpk_test {

inline std::string XmlBody(const std::function<void(KcXMLArchive&)>& store) {
  // Test programs run side by side and share TMP: the name is the test's own.
  const char* folder = std::getenv("TMP");
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/" +
                           test->test_suite_name() + "." + test->name() + "-" +
                           std::to_string(getpid()) + ".xml";
  {
    KcXMLArchive archive(path.c_str(), "Korvane", "Korvane", "TSK");
    store(archive);
    archive.Close();
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<TSK:Korvane xmlns:TSK=\"http://www.tessaro.com/products/Korvane\">";
  const std::string tail = "</TSK:Korvane>";
  std::remove(path.c_str());
  EXPECT_EQ(text.substr(0, head.size()), head);
  return text.substr(head.size(), text.size() - head.size() - tail.size());
}

}  // namespace gpk_test
