// The rowsets of each DBMS over the replay ODBC driver, whose scripts answer
// as those drivers do: vendor types, chunked data, procedure outputs and
// diagnostics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "common/dblink/schema_mgr.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "datapak/blob.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;
using korvane::test::ScopedOdbcConfig;

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  // The bytes are taken as unsigned, or those from 0x80 up could give a negative index. 0x5a gives
  // digits 5 and 10, so "5a".
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Appends a zero byte to each character, which gives correct UTF-16 for ASCII input alone: "A"
// becomes 41 00.
std::string Utf16Le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// What a read row holds, a text per value: "<null>", the text of a string,
// "bool:<hex of its binary form>", "raw:<hex>", or
// "blob:<prefix>:<hex of the file>" with the file's prefix.
struct ReadRows {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> rows;
  std::string error;  // of the first row that failed
  bool failed = false;
};

// Script writes the answers, Connect opens the replay driver on them, Read turns a statement's
// rows into comparable text, and Log returns what the driver was sent. The script has to be
// written before connecting.
class DbmsRowsetTest : public DataSourceTest {
 protected:
  void SetUp() override {
    // Blob files go to the test's own folder, where a test can list what was left behind.
    KcTempFile::GetInstance()->SetTempFilePath(folder.File("tmp/").c_str());
    ScopedOdbcConfig::AddDriver("Replay", KORVANE_OUTPUT_DIR "/odbc-replay/libodbc_replay_driver.so");
    m_script = folder.File("script.txt");
  }
  // These values are machine-wide settings, so a time-out left behind would reach later tests.
  void TearDown() override {
    KcRegistry(HKEY_LOCAL_MACHINE).DeleteValue(kProductRegistryKey, "QueryTimeout");
    KcRegistry(HKEY_LOCAL_MACHINE).DeleteValue(kProductRegistryKey, "RookwellQueryTimeout");
  }

  // The stream is a temporary and is closed at the end of the statement, so the file is complete
  // before a connection reads it.
  void Script(const std::string& text) { std::ofstream(m_script, std::ios::trunc) << text; }
  std::string Log() { return ScopedOdbcConfig::ReadFile(m_script + ".log"); }

  // An ASSERT in a helper returns from the helper only; after a failed connect the calling test
  // goes on. With noOdbcDialog a failing connect cannot stop at a prompt.
  void Connect(KcOdbcDatabase& database) {
    ASSERT_EQ(SQL_SUCCESS,
              database.CustomOpenEx(("DRIVER={Replay};SCRIPT=" + m_script).c_str(), CDatabase::noOdbcDialog));
  }

  // The order of the checks matters: null comes first, then blobs, then booleans, which are a
  // subtype of strings, then raw bytes. What is left is described by its printable text.
  static std::string Describe(const KcColumnValue* value) {
    if (value->IsNull()) return "<null>";
    if (const KcBlob* blob = value->GetBlob()) {
      CString bytes;
      EXPECT_TRUE(blob->GetFileContents(bytes, nullptr));
      const std::string file = std::filesystem::path(std::string(blob->GetFileName())).filename();
      // File names carry a number, so what stands before the first digit is taken as the prefix:
      // "~klo12" gives "~klo". Contents are passed on with their length, so zero bytes are kept.
      return "blob:" + file.substr(0, file.find_first_of("0123456789")) + ":" +
             Hex(std::string(bytes, bytes.GetLength()));
    }
    KcColumnValue::KeStringSubType subType = KcColumnValue::eText;
    CString binary;
    if (value->GetStringSubType(&subType, &binary) && subType == KcColumnValue::eBoolean)
      return "bool:" + Hex(std::string(binary, binary.GetLength()));
    if (value->GetType() == KcColumnValue::eRawType) {
      CString bytes;
      value->GetRawData(bytes);
      return "raw:" + Hex(std::string(bytes, bytes.GetLength()));
    }
    return std::string(value->GetPrintableValue());
  }

  ReadRows Read(KeDBMSType type, const std::string& sql) {
    ReadRows read;
    // Declared before the rowset that uses it, so that the rowset is destroyed first.
    KcOdbcDatabase database;
    Connect(database);
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(type, &database, nullptr));
    EXPECT_TRUE(rowset->Open(CRecordset::forwardOnly, sql.c_str(), CRecordset::readOnly));
    // The column description is shared by all rows and reference-counted. Read gives up its own
    // reference at the end, after the last row has been released.
    KcRowInfo* info = new KcRowInfo;
    EXPECT_TRUE(rowset->InitRowInfo(info));
    for (int i = 0; i < info->GetColumnCount(); ++i) read.names.push_back(std::string(info->GetColumnInfo(i)->GetName()));
    for (; !rowset->IsEOF(); rowset->MoveNext()) {
      KcRow* row = new KcRow;
      row->SetRowInfo(info);
      CString error;
      // A failing row does not stop the loop: it is left out of rows, and the error of the first
      // one is kept. A test should look at failed before it trusts the number of rows.
      if (rowset->InitRow(row, &error)) {
        std::vector<std::string> values;
        for (int i = 0; i < row->GetColumnCount(); ++i) values.push_back(Describe(row->GetColumnValue(i)));
        read.rows.push_back(values);
      } else if (!read.failed) {
        read.failed = true;
        read.error = error;
      }
      row->Release();
    }
    info->Release();
    return read;
  }

  std::string m_script;
};

TEST_F(DbmsRowsetTest, EachDbmsReadsItsColumnsItsOwnWay) {
  // In the expected result the 4 leading bytes and the 29 filler bytes are gone, and the stored
  // file begins at "BM".
  const std::string bitmap = std::string("\x15\x1c\x02\x00", 4) + std::string(29, 'h') + "BMpixels";
  const std::string wrapped = std::string("\x15\x1c\xfa\xff", 4) + "BMnot";  // the offset goes before the start
  // A result line names the statement it answers, column lines give name, type and size, and a
  // value after "x:" is written in hex. The SQL text has to match exactly for the answer to be
  // found.
  Script("result\tselect mssql\n"
         "column\tnote\t-10\t1073741823\n"
         "column\tname\t-9\t20\n"
         "column\tid\t-11\t36\n"
         "row\tlong text\tAnn\t6F9619FF-8B86-D011-B42D-00C04FC964FF\n"
         "result\tselect access\n"
         "column\tflag\t-7\t1\n"
         "column\tpicture\t-4\t1073741823\n"
         "row\t5\tx:" + Hex(bitmap) + "\n"
         "row\t0\tx:" + Hex(wrapped) + "\n"
         "result\tselect rookwell\n"
         "column\tsmall\t-6\t3\n"
         "column\twhen\t93\t19\n"
         "row\t200\t2001-02-03 04:05:06\n"
         "result\tselect generic\n"
         "column\t-\t4\t10\n"
         "column\tamount\t2\t10\n"
         "row\t42\t12.50\n");
  // The cases show the differences: the long text of MS_SQL goes to a file while its id stays
  // text, the Access flag 5 becomes a boolean 1, Rookwell's 200 is not read as a signed byte, and
  // a column without a name is called C0 after its index.
  struct Case {
    KeDBMSType type;
    const char* sql;
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {MS_SQL,
       "select mssql",
       {"note", "name", "id"},
       {{"blob:~kblob:" + Hex("long text"), "Ann", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}}},
      {MS_ACCESS,
       "select access",
       {"flag", "picture"},
       {{"bool:01", "blob:~kblob:" + Hex("BMpixels")}, {"bool:00", "blob:~kblob:" + Hex(wrapped)}}},
      {ROOKWELL, "select rookwell", {"small", "when"}, {{"200", "2001-02-03 04:05:06"}}},
      {GENERIC, "select generic", {"C0", "amount"}, {{"42", "12.50"}}},
  };
  for (const Case& c : cases) {
    const ReadRows read = Read(c.type, c.sql);
    EXPECT_FALSE(read.failed) << c.sql << ": " << read.error;
    EXPECT_EQ(c.names, read.names) << c.sql;
    EXPECT_EQ(c.rows, read.rows) << c.sql;
  }
}

TEST_F(DbmsRowsetTest, OracleReadsLongColumnsInChunksAndAnEmptyOneAsNull) {
  std::string text;
  // The lines add up to 23890 characters, or 47780 bytes in UTF-16, so several chunks are needed
  // and have to be joined without loss.
  for (int i = 0; i < 2500; ++i) text += "line " + std::to_string(i) + "\n";  // over 8192 UTF-16 bytes
  // 9000 bytes also exceed one chunk of 8192, with a remainder of 808.
  const std::string raw(9000, '\x5a');
  // The body column is marked nototal and the picture column is not, so chunked reading is tested
  // both ways. The second row has an empty body, given as "x:" with no digits, beside real NULLs.
  Script("result\tselect oracle\n"
         "column\tbody\t-1\t5000\tnototal\n"
         "column\tpicture\t-4\t5000\n"
         "column\tshort\t-1\t100\n"
         "column\tratio\t8\t15\n"
         "row\tx:" + Hex(Utf16Le(text)) + "\tx:" + Hex(raw) + "\tsmall\t0.5\n"
         "row\tx:\tNULL\tNULL\tNULL\n");
  const ReadRows read = Read(ORACLE, "select oracle");
  ASSERT_FALSE(read.failed) << read.error;
  ASSERT_EQ(2u, read.rows.size());
  // Comparing inside EXPECT_TRUE keeps a failure message short; EXPECT_EQ would print the whole
  // text.
  EXPECT_TRUE(text == read.rows[0][0]) << read.rows[0][0].size();
  EXPECT_TRUE("blob:~klo:" + Hex(raw) == read.rows[0][1]) << read.rows[0][1].substr(0, 40);
  EXPECT_EQ("small", read.rows[0][2]);
  EXPECT_EQ("0.5", read.rows[0][3]);
  EXPECT_EQ((std::vector<std::string>{"<null>", "<null>", "<null>", "<null>"}), read.rows[1]);
}

TEST_F(DbmsRowsetTest, AmbraCopiesItsLargeObjectsToFiles) {
  // The text object ends up as a string value and the binary one as a file with the prefix "~klo".
  // A NULL gives a null value in both columns.
  Script("result\tselect ambra\n"
         "column\tnote\t1001\t2147483647\n"
         "column\tpicture\t1000\t2147483647\n"
         "row\tsome text\tx:0102\n"
         "row\tNULL\tNULL\n");
  const ReadRows read = Read(AMBRA, "select ambra");
  ASSERT_FALSE(read.failed) << read.error;
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"some text", "blob:~klo:0102"}, {"<null>", "<null>"}}),
            read.rows);
}

TEST_F(DbmsRowsetTest, CalveraRefusesRowColumnsAndKeepsRawValues) {
  Script("result\tselect row\n"
         "column\tid\t4\t10\n"
         "column\taddress\t-105\t4\n"
         "row\t1\tx:00000001\n"
         "result\tselect set\n"
         "column\ttags\t-107\t4\n"
         "row\tx:00000001\n"
         "result\tselect raw\n"
         "column\tcode\t-100\t8\n"
         "column\tkind\t101\t4\n"
         "row\tx:00ff\t7\n");
  const ReadRows row = Read(CALVERA, "select row");
  EXPECT_TRUE(row.failed);
  EXPECT_EQ("Error: Columns holding row values cannot be read.", row.error);
  const ReadRows set = Read(CALVERA, "select set");
  EXPECT_TRUE(set.failed);
  // Here the failure comes without a message, so a caller must go by InitRow's result and not by
  // the error text.
  EXPECT_EQ("", set.error);
  // The raw value keeps its leading zero byte: 00ff does not turn into a string that ends at once.
  const ReadRows raw = Read(CALVERA, "select raw");
  ASSERT_FALSE(raw.failed) << raw.error;
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"raw:00ff", "7"}}), raw.rows);
}

// A row value of a Calvera column: described and fetched field by field
// through the server's row procedures, a nested row value included.
TEST_F(DbmsRowsetTest, CalveraRowValuesAreReadThroughTheRowProcedures) {
  // Calls are answered by their exact text, spaces included. The row's own create and free calls
  // are spelled differently from those for the nested value, which lets the script and the log
  // tell them apart.
  const std::string describe = "call\t{ call clv_rc_describe( ?, ?, ?, ?, ?, ?, ?, ?, ? ) }\tSUCCESS";
  const std::string fetch = "call\t{ ? = call clv_rc_fetch( ?, ?, ? ) }\tSUCCESS";
  // Answers to the same call are used in the order written, and "3=street" sets parameter 3. The
  // first count is 1024, which is 4 * 256 and means four fields; the nested value answers a plain
  // 1 and has one field.
  Script("result\tselect addr\ncolumn\tid\t4\t10\ncolumn\taddress\t-105\t4\nrow\t1\tx:0000002a\n"
         "call\t{? = call clv_rc_create(?)}\tSUCCESS\t1=x:00000001\n"
         // Four fields, counted in the high byte.
         "call\t{ ? = call clv_rc_count( ? ) }\tSUCCESS\t1=1024\n" +
         describe + "\t3=street\t4=12\t5=40\n" + describe + "\t3=number\t4=4\t5=4\n" + describe +
         "\t3=built\t4=93\t5=19\n" + describe + "\t3=owner\t4=-105\t5=4\n" + fetch + "\t1=Main Street\n" + fetch +
         "\t1=NULL\n" + fetch + "\t1=2001-02-03 04:05:06\n" +
         "call\t{ ? = call clv_rc_create(?) }\tSUCCESS\t1=x:00000002\n" + fetch + "\t1=x:00000063\n" +
         "call\t{ ? = call clv_rc_count( ? ) }\tSUCCESS\t1=1\n" + describe + "\t3=name\t4=-9\t5=30\n" + fetch +
         "\t1=Ann\n"
         "call\t{ call clv_rc_free(?) }\tSUCCESS\n"
         "call\t{call clv_rc_free(?)}\tSUCCESS\n");
  KcOdbcDatabase database;
  Connect(database);
  std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(CALVERA, &database, nullptr));
  ASSERT_TRUE(rowset->Open(CRecordset::forwardOnly, "select addr", CRecordset::readOnly));
  // The cast gives access to GetRowtypeFieldValue, which is called on the Calvera rowset directly.
  // It is valid because the rowset was created for CALVERA.
  auto* calvera = static_cast<KcOdbcCalveraRowset*>(rowset.get());
  // The row starts without a column description; the call has to supply one along with the values.
  KcRow* row = new KcRow;
  calvera->GetRowtypeFieldValue(1, row);
  ASSERT_NE(row->GetRowInfo(), nullptr);
  std::vector<std::string> names, values;
  for (int i = 0; i < row->GetColumnCount(); ++i) {
    names.push_back(std::string(row->GetRowInfo()->GetColumnInfo(i)->GetName()));
    values.push_back(Describe(row->GetColumnValue(i)));
  }
  EXPECT_EQ((std::vector<std::string>{"street", "number", "built", "owner"}), names);
  EXPECT_EQ("Main Street", values[0]);
  EXPECT_EQ("<null>", values[1]);
  EXPECT_NE(std::string::npos, values[2].find("2001")) << values[2];
  // The size is what the describe call returned in parameter 5.
  EXPECT_EQ(40, row->GetRowInfo()->GetColumnInfo(0)->GetSize());
  const KcRow* owner = row->GetColumnValue(3)->GetRow();
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ("Ann", Describe(owner->GetColumnValue(0)));
  row->Release();
  // The column's own handle is described and fetched; each handle is freed.
  const std::string log = Log();
  // The log shows parameters as bytes, so the handle appears just as the row line of the script
  // gave it.
  EXPECT_NE(std::string::npos, log.find("{ ? = call clv_rc_count( ? ) } 2=0000002a")) << log;
  EXPECT_NE(std::string::npos, log.find("{ ? = call clv_rc_fetch( ?, ?, ? ) } 2=0000002a 3=05000000 4=03000000"))
      << log;
  EXPECT_NE(std::string::npos, log.find("{ ? = call clv_rc_count( ? ) } 2=00000063")) << log;
  // The nested handle and the outer one are freed by separate calls; losing either would leave a
  // row value open on the server.
  EXPECT_NE(std::string::npos, log.find("{ call clv_rc_free(?) } 1=00000063")) << log;
  EXPECT_NE(std::string::npos, log.find("{call clv_rc_free(?)} 1=0000002a")) << log;
}

TEST_F(DbmsRowsetTest, CalveraRowValuesThatCannotBeReadAreRefused) {
  // The free call is scripted for every case, so that cleaning up after a failure has an answer.
  const std::string head =
      "result\tselect addr\ncolumn\taddress\t-105\t4\nrow\tx:0000002a\n"
      "call\t{? = call clv_rc_create(?)}\tSUCCESS\t1=x:00000001\n"
      "call\t{call clv_rc_free(?)}\tSUCCESS\n";
  struct Case {
    std::string calls;
    bool memory;  // out of memory, else the database error 1026
    // The result has one column, numbered 0, so asking for column 1 is out of range and ends in
    // the database error.
    short column;
  } cases[] = {
      {"call\t{ ? = call clv_rc_count( ? ) }\tERROR\n", true, 0},
      // A binary field cannot be fetched.
      {"call\t{ ? = call clv_rc_count( ? ) }\tSUCCESS\t1=1\n"
       "call\t{ call clv_rc_describe( ?, ?, ?, ?, ?, ?, ?, ?, ? ) }\tSUCCESS\t3=photo\t4=-3\t5=10\n",
       true, 0},
      {"", false, 1},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(m_script + ".log");
    Script(head + c.calls);
    KcOdbcDatabase database;
    Connect(database);
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(CALVERA, &database, nullptr));
    ASSERT_TRUE(rowset->Open(CRecordset::forwardOnly, "select addr", CRecordset::readOnly));
    KcRow* row = new KcRow;
    try {
      static_cast<KcOdbcCalveraRowset*>(rowset.get())->GetRowtypeFieldValue(c.column, row);
      // ADD_FAILURE does not leave the test, so the row is still released below.
      ADD_FAILURE() << "no exception";
    } catch (CMemoryException* e) {
      EXPECT_TRUE(c.memory);
      // These exceptions are thrown as pointers, and the handler has to delete them.
      e->Delete();
    } catch (CDBException* e) {
      EXPECT_FALSE(c.memory);
      EXPECT_EQ(1026, e->m_nRetCode);
      e->Delete();
    }
    row->Release();
    // Once a handle has been read it must be freed even though the count or a field failed. With
    // the column out of range there is no handle to look for.
    if (c.memory) {
      EXPECT_NE(std::string::npos, Log().find("{call clv_rc_free(?)} 1=0000002a")) << Log();
    }
  }
}

// A Calvera large object of the handle 72 bytes long, copied through the
// server's procedures by driver version.
TEST_F(DbmsRowsetTest, CalveraLargeObjectsFollowTheDriverVersion) {
  const std::string handle(72, '\x11');
  // A full chunk of 8192 bytes, answered WITH_INFO, makes the reader ask again; the shorter tail
  // with SUCCESS ends the loop.
  const std::string chunk(8192, 'c');
  const std::string tail = "the end";
  const std::string chunkedCalls =
      "call\t{ ? = call clv_lo_open(?, ?) }\tSUCCESS\t1=7\n"
      "call\t{ call clv_lo_read(?, ?) }\tWITH_INFO\t2=x:" + Hex(chunk) + "\n"
      "call\t{ call clv_lo_read(?, ?) }\tSUCCESS\t2=x:" + Hex(tail) + "\n"
      "call\t{ call clv_lo_close(?) }\tSUCCESS\n";
  // In this form the size is asked for first and the whole object is then read in one call.
  auto wholeCalls = [&](const std::string& size) {
    return "call\t{ ? = call clv_lo_open(?, ?) }\tSUCCESS\t1=7\n"
           "call\t{ call clv_lo_stat(?, ?) }\tSUCCESS\t2=x:abcd\n"
           "call\t{ call clv_lo_stat_size(?, ?) }\tSUCCESS\t2=" + size + "\n"
           "call\t{ call clv_lo_read(?, ?) }\tSUCCESS\t2=x:" + Hex(tail) + "\n"
           "call\t{ call clv_lo_close(?) }\tSUCCESS\n";
  };
  const std::string result = "result\tselect lob\ncolumn\tpicture\t-102\t72\nrow\tx:" + Hex(handle) + "\n";
  const std::string key = Hex(handle);
  // Versions 03.20 and 04.10 read in chunks, 03.31 and 03.32 in one piece, so the choice does not
  // simply follow a rising version. A size of 1048576, exactly 1024 * 1024, is already refused.
  struct Case {
    const char* version;
    std::string calls;
    std::string value;  // or the error when it begins with "!"
  } cases[] = {
      {"03.20.0000", chunkedCalls, "blob:~klo:" + Hex(chunk + tail)},
      {"04.10.0000", chunkedCalls, "blob:~klo:" + Hex(chunk + tail)},
      {"03.32.0000", wholeCalls("7"), "blob:~klo:" + Hex(tail)},
      {"03.31.0000", wholeCalls("1048576"), "!A blob field greater then 1Mb"},
  };
  for (const Case& c : cases) {
    // The log is removed before each case so that a match below comes from this case.
    std::filesystem::remove(m_script + ".log");
    Script(std::string("info\t7\t") + c.version + "\ninfonum\t2252\t2\n" + result + c.calls);
    const ReadRows read = Read(CALVERA, "select lob");
    if (c.value[0] == '!') {
      EXPECT_TRUE(read.failed) << c.version;
      EXPECT_EQ(0, read.error.find(c.value.substr(1))) << c.version << ": " << read.error;
    } else {
      ASSERT_FALSE(read.failed) << c.version << ": " << read.error;
      ASSERT_EQ(1u, read.rows.size());
      EXPECT_TRUE(c.value == read.rows[0][0]) << c.version << " " << read.rows[0][0].substr(0, 60);
    }
    // The handle's bytes reach the open call as a binary parameter.
    EXPECT_NE(std::string::npos, Log().find("{ ? = call clv_lo_open(?, ?) } 2=" + key + " 3=00000000")) << Log();
  }
}

TEST_F(DbmsRowsetTest, CalveraTextObjectsBecomeText) {
  Script("info\t7\t03.20.0000\n"
         "result\tselect clob\ncolumn\tnote\t-103\t72\nrow\tx:0102\n"
         "call\t{ ? = call clv_lo_open(?, ?) }\tSUCCESS\t1=7\n"
         "call\t{ call clv_lo_read(?, ?) }\tSUCCESS\t2=a long text\n"
         "call\t{ call clv_lo_close(?) }\tSUCCESS\n");
  const ReadRows read = Read(CALVERA, "select clob");
  ASSERT_FALSE(read.failed) << read.error;
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"a long text"}}), read.rows);
  // A failed read leaves no file behind and fails the row.
  Script("info\t7\t03.20.0000\n"
         "result\tselect clob\ncolumn\tnote\t-103\t72\nrow\tx:0102\n"
         "call\t{ ? = call clv_lo_open(?, ?) }\tSUCCESS\t1=7\n"
         "call\t{ call clv_lo_read(?, ?) }\tERROR\n"
         "call\t{ call clv_lo_close(?) }\tSUCCESS\n");
  const ReadRows failed = Read(CALVERA, "select clob");
  EXPECT_TRUE(failed.failed);
  EXPECT_EQ("Error: Unabled to read large object", failed.error);
  // Both reads of this test are covered: the text that was read and the read that failed must each
  // leave no large-object file in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("tmp")))
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find("~klo")) << entry.path();
}

TEST_F(DbmsRowsetTest, QueryTimeOuts) {
  Script("result\tselect 1\ncolumn\tone\t4\t10\nrow\t1\n");
  struct Case {
    KeDBMSType type;
    const char* queryTimeout;  // registry values, "" for none
    const char* rookwellTimeout;
    const char* logged;        // "" for no time-out set
  } cases[] = {
      {GENERIC, "", "", ""},
      {GENERIC, "9", "", "timeout=9"},
      {ROOKWELL, "", "", "timeout=60"},
      {ROOKWELL, "9", "5", "timeout=5"},
  };
  const KcRegistry machine(HKEY_LOCAL_MACHINE);
  for (const Case& c : cases) {
    // Both values are cleared first, because a setting from the previous case would otherwise
    // still apply where the table has "".
    machine.DeleteValue(kProductRegistryKey, "QueryTimeout");
    machine.DeleteValue(kProductRegistryKey, "RookwellQueryTimeout");
    if (*c.queryTimeout) machine.SetIntValue(kProductRegistryKey, "QueryTimeout", std::stoul(c.queryTimeout));
    if (*c.rookwellTimeout)
      machine.SetIntValue(kProductRegistryKey, "RookwellQueryTimeout", std::stoul(c.rookwellTimeout));
    std::filesystem::remove(m_script + ".log");
    const ReadRows read = Read(c.type, "select 1");
    EXPECT_EQ(1u, read.rows.size());
    const std::string log = Log();
    if (*c.logged)
      EXPECT_NE(std::string::npos, log.find(c.logged)) << log;
    else
      EXPECT_EQ(std::string::npos, log.find("timeout=")) << log;
  }
}

TEST_F(DbmsRowsetTest, DriverDiagnosticsCarryTheirOdbcTwoStates) {
  // The driver reports the ODBC 3 state HYC00, and the exception is expected to carry its ODBC 2
  // form S1C00, so code that tests states must look for the older one.
  Script("error\tselect locked\tHYC00\t42\tOptional feature not implemented\n");
  KcOdbcDatabase database;
  Connect(database);
  std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(GENERIC, &database, nullptr));
  try {
    rowset->Open(CRecordset::forwardOnly, "select locked", CRecordset::readOnly);
    FAIL() << "opened";
  } catch (CDBException* e) {
    EXPECT_EQ("Optional feature not implemented\n", e->m_strError);
    EXPECT_EQ("State:S1C00,Native:42,Origin:[Replay]\n", e->m_strStateNativeOrigin);
    e->Delete();
  }
}

TEST_F(DbmsRowsetTest, GetDbmsInfoTellsAUniversalCalveraServer) {
  struct Case {
    const char* version;
    bool newer;
  } cases[] = {{"9.30.UC1", true}, {"7.31", false}, {"10", false}};
  // The plain "10" gives false although it is the larger number, so exceeding 9.30 as a number is
  // not enough to set the flag.
  for (const Case& c : cases) {
    Script(std::string("info\t17\tCalvera Dynamic Server\ninfo\t18\t") + c.version + "\n");
    KcOdbcDatabase database;
    Connect(database);
    CString name, version;
    KeDBMSType type = GENERIC;
    // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
    // fails the test.
    bool newer = !c.newer;
    ASSERT_TRUE(KcSchemaMgr::GetDbmsInfo(&database, name, version, type, &newer));
    EXPECT_EQ("Calvera Dynamic Server", name);
    EXPECT_EQ(c.version, version);
    EXPECT_EQ(CALVERA, type);
    EXPECT_EQ(c.newer, newer) << c.version;
  }
  // A server that reports an empty name cannot be identified, and the call returns false.
  Script("info\t17\t\n");
  KcOdbcDatabase database;
  Connect(database);
  CString name, version;
  KeDBMSType type = GENERIC;
  EXPECT_FALSE(KcSchemaMgr::GetDbmsInfo(&database, name, version, type, nullptr));
}

}  // namespace
