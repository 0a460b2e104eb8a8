/*
 * Checks the exact bytes that KcXMLArchive puts into a file: element names, value forms, escaping,
 * nesting and what becomes of the file itself. Most tests hand their store calls to Body, which
 * writes a real archive, closes it, reads it back and cuts off the declaration and the root tags,
 * so an expectation names just what those calls produced. The last two tests open archives
 * themselves, because they are about a constructor that throws and about what is on disk when an
 * archive is not closed or cannot be written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "datapak/xml_archive.h"
#include "platform/kernel/tests/file_size_limit.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kRootStart =
    "<TSK:Korvane xmlns:TSK=\"http://www.tessaro.com/products/Korvane\">";
const std::string kRootEnd = "</TSK:Korvane>";

// Puts the running test's name into the file name, so tests do not overwrite each other's files.
// It needs a running test, since current_test_info is null outside one. Two calls of Body within
// one test reuse the same path.
std::string TempPath(const std::string& name) {
  const char* folder = std::getenv("TMP");
  return std::string(folder != nullptr ? folder : "/tmp") + "/" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
}

// Binary mode keeps "\r\n" as two bytes, which the CDATA expectations depend on. A file that
// cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Writes an archive with the publisher's namespace and prefix, lets the caller
// store into it, and returns what lies between the root tags.
std::string Body(const std::function<void(KcXMLArchive&)>& store) {
  std::string path = TempPath("body.xml");
  {
    KcXMLArchive archive(path.c_str(), "Korvane", "Korvane", "TSK");
    store(archive);
    archive.Close();
  }
  std::string bytes = ReadBytes(path);
  std::string head = kDeclaration + kRootStart;
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  EXPECT_EQ(bytes.substr(bytes.size() - kRootEnd.size()), kRootEnd);
  return bytes.substr(head.size(), bytes.size() - head.size() - kRootEnd.size());
}

// Stores its two members and no element of its own: the element around them comes from the name
// that the caller gives to Store.
struct Point : KcXMLizer {
  LONG x = 3, y = -4;
  void StoreXML(KcXMLArchive& archive) const override {
    archive.Store("m_x", x);
    archive.Store("m_y", y);
  }
};

TEST(XMLArchive, EmptyDocumentIsOneLine) {
  EXPECT_EQ(Body([](KcXMLArchive&) {}), "");
}

TEST(XMLArchive, WorkedExample) {
  std::string body = Body([](KcXMLArchive& archive) {
    archive.Store("m_landscape", static_cast<unsigned short>(1));
    archive.Store("leftMargin", 0.5);
    archive.startTag("points");
    // The cast gives the null pointer a type and so picks the overload for objects. A null object
    // becomes an empty element, <TSK:point/>.
    archive.Store("point", static_cast<const KcXMLizer*>(nullptr));
    archive.endTag();
    archive.Store("*item", CString("a<b"));
  });
  EXPECT_EQ(body,
            "<TSK:landscape>1</TSK:landscape>"
            "<TSK:leftMargin>  5.000000000e-001</TSK:leftMargin>"
            "<TSK:points><TSK:point/></TSK:points>"
            "<TSK:item>a&lt;b</TSK:item>");
}

struct ElementNameCase {
  const char* member;
  const char* element;
};

// Characters before the first letter are dropped, then a single leading "m_". So "_m_x" turns into
// "m_x" and then "x", while "m_m_x" loses one prefix and stays "m_x". An "m_" further in and a
// capital "M_" are kept.
TEST(XMLArchive, ElementNames) {
  const ElementNameCase cases[] = {
      {"m_landscape", "landscape"}, {"*item", "item"}, {"2ndPass", "ndPass"},
      {"_m_x", "x"},                {"m_m_x", "m_x"},  {"leftMargin", "leftMargin"},
      {"x_m_y", "x_m_y"},           {"M_x", "M_x"},
  };
  for (const auto& c : cases) {
    std::string body = Body([&](KcXMLArchive& archive) { archive.Store(c.member, true); });
    EXPECT_EQ(body, std::string("<TSK:") + c.element + ">true</TSK:" + c.element + ">") << c.member;
  }
}

struct ValueCase {
  std::function<void(KcXMLArchive&)> store;
  const char* value;
};

TEST(XMLArchive, ValueForms) {
  const ValueCase cases[] = {
      {[](KcXMLArchive& a) { a.Store("v", 'A'); }, "65"},
      {[](KcXMLArchive& a) { a.Store("v", static_cast<char>(0xE9)); }, "-23"},
      {[](KcXMLArchive& a) { a.Store("v", static_cast<DWORD>(4000000000u)); }, "4000000000"},
      {[](KcXMLArchive& a) { a.Store("v", static_cast<LONG>(-5)); }, "-5"},
      {[](KcXMLArchive& a) { a.Store("v", 0.1f); }, "0.1"},
      {[](KcXMLArchive& a) { a.Store("v", 1e20f); }, "1e+020"},
      {[](KcXMLArchive& a) { a.Store("v", 123456789.0f); }, "1.2345679e+008"},
      {[](KcXMLArchive& a) { a.Store("v", 1.5); }, "  1.500000000e+000"},
      {[](KcXMLArchive& a) { a.Store("v", -2.25); }, " -2.250000000e+000"},
      {[](KcXMLArchive& a) { a.Store("v", 0.0); }, "  0.000000000e+000"},
      {[](KcXMLArchive& a) { a.Store("v", false); }, "false"},
      {[](KcXMLArchive& a) { a.Store("v", CString("")); }, ""},
      {[](KcXMLArchive& a) { a.Store("v", "say \"it's\" & go"); },
       "say &quot;it&apos;s&quot; &amp; go"},
      {[](KcXMLArchive& a) { a.Store("v", CString("x]]>y")); }, "x]]&gt;y"},
      {[](KcXMLArchive& a) { a.Store("v", CString("a\rb")); }, "a\rb"},
      {[](KcXMLArchive& a) { a.Store("v", CString("caf\xC3\xA9")); }, "caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Body(c.store), std::string("<TSK:v>") + c.value + "</TSK:v>");
  }
}

// A line feed switches the text to CDATA; a lone carriage return, as in ValueForms, does not.
// "]]>" would end the section early, so it is split: "]]" closes the first section and ">" opens
// the next. A bare "\n" becomes "\r\n", and an existing "\r\n" is not doubled.
TEST(XMLArchive, TextsWithLineFeedsBecomeCDATA) {
  EXPECT_EQ(Body([](KcXMLArchive& a) { a.Store("v", CString("x]]>y\nz")); }),
            "<TSK:v><![CDATA[x]]]]><![CDATA[>y\r\nz]]></TSK:v>");
  EXPECT_EQ(Body([](KcXMLArchive& a) { a.Store("v", CString("one\r\ntwo")); }),
            "<TSK:v><![CDATA[one\r\ntwo]]></TSK:v>");
}

// An object stored by reference or by pointer gives the same form. A tag opened and ended with
// nothing inside keeps both tags, unlike the short form of a null object.
TEST(XMLArchive, ObjectsTagsAndComments) {
  Point point;
  std::string body = Body([&](KcXMLArchive& archive) {
    archive.Store("m_origin", point);
    archive.Store("m_pCorner", &point);
    archive.comment("never written");
    archive.endTag();  // nothing open: nothing written
    archive.startTag("outer");
    archive.startTag("inner");
    archive.endTag();
    archive.endTag();
    archive.endTag();
  });
  EXPECT_EQ(body,
            "<TSK:origin><TSK:x>3</TSK:x><TSK:y>-4</TSK:y></TSK:origin>"
            "<TSK:pCorner><TSK:x>3</TSK:x><TSK:y>-4</TSK:y></TSK:pCorner>"
            "<TSK:outer><TSK:inner></TSK:inner></TSK:outer>");
}

// Close still writes the root's end tag, which Body checks, but adds none for the open list.
TEST(XMLArchive, TagsLeftOpenAreNotClosed) {
  EXPECT_EQ(Body([](KcXMLArchive& archive) { archive.startTag("m_list"); }), "<TSK:list>");
}

TEST(XMLArchive, UnwritableFileThrowsFileException) {
  std::string path = TempPath("missing-folder/archive.xml");
  // Without this flag the test would also pass when the constructor throws nothing.
  bool thrown = false;
  try {
    KcXMLArchive archive(path.c_str(), "Korvane", "Korvane", "TSK");
  } catch (CFileException* e) {
    thrown = true;
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

// A full disk (files of 200 bytes at most, the signal ignored) while an
// export is written over a good one: Close throws the file exception naming
// the file and the system's reason, the good file stays byte for byte and no
// temporary file is left. An archive that goes without Close leaves the file
// as it was too; one closed puts its file in place.
TEST(XMLArchive, AnExportIsWholeOrLeavesTheOldFile) {
  const std::string folder = TempPath("whole");
  // Leftovers of an earlier run would spoil the count of directory entries at the end.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/export.xml";
  // The stream is a temporary, so the file is flushed and closed before the archive opens the same
  // path.
  std::ofstream(path, std::ios::binary) << "the good export";
  const auto store = [](KcXMLArchive& archive) {
    // Each element takes 58 bytes, so the hundred come to 5800, far beyond the limit of 200.
    for (int i = 0; i < 100; ++i) archive.Store("m_text", CString("a value long enough to pass the limit"));
  };
  {
    KcXMLArchive archive(path.c_str(), "Korvane", "Korvane", "TSK");
    store(archive);
  }
  EXPECT_EQ(ReadBytes(path), "the good export");
  std::string message;
  try {
    // Declared before the archive, so it is destroyed after it: the limit still holds while the
    // archive is cleaned up during unwinding, and is lifted before the handler runs.
    korvane::test::ScopedFileSizeLimit full(200);
    KcXMLArchive archive(path.c_str(), "Korvane", "Korvane", "TSK");
    store(archive);
    archive.Close();
  } catch (CFileException* e) {
    char text[512] = {};
    e->GetErrorMessage(text, sizeof text);
    message = text;
    e->Delete();
  }
  // If nothing was thrown the message is still empty and this fails.
  EXPECT_EQ(message, "The disk is full while accessing " + path +
                         ". The file size exceeds the limit allowed and cannot be saved.");
  EXPECT_EQ(ReadBytes(path), "the good export");
  {
    KcXMLArchive archive(path.c_str(), "Korvane", "Korvane", "TSK");
    archive.Close();
  }
  EXPECT_EQ(ReadBytes(path), kDeclaration + kRootStart + kRootEnd);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
