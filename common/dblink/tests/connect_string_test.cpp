/*
 * Checks how connect strings are parsed into data source, user, password, server and remainder,
 * how they are rebuilt with parts left out or replaced, and how a password is cut from captured
 * text. The parsing cases go through both the ODBC and the Jov class, while the rebuilding tests
 * parse one string and compare what each method makes of it.
 */
#include "common/dblink/connect_string.h"

#include <gtest/gtest.h>

namespace KORVANE_FILE_NAMESPACE {

// separateServer decides whether the server goes to srvr or stays in the remainder. Unrecognized
// pieces are kept there in order, each closed with a semicolon even if the input had none. Keys
// ignore case and the last duplicate wins, so "dsn=a;DSN=b" gives b.
struct ParseCase {
  const char* input;
  bool separateServer;
  const char* dsn;
  const char* uid;
  const char* pwd;
  const char* srvr;
  const char* remainder;
};

TEST(ConnectStringTest, PiecesAreTakenApart) {
  const ParseCase cases[] = {
      {"DSN=Sales;UID=ann;PWD=s3cret;SRVR=db1;Timeout=30;", true, "Sales", "ann", "s3cret", "db1", "Timeout=30;"},
      {"DSN=Sales;UID=ann;PWD=s3cret;SRVR=db1;Timeout=30;", false, "Sales", "ann", "s3cret", "", "SRVR=db1;Timeout=30;"},
      {"dsn=a;DSN=b", false, "b", "", "", "", ""},
      {"Server=db1;Service=x", true, "", "", "", "db1", "Service=x;"},
      {" DSN=a", false, "", "", "", "", " DSN=a;"},
      {";;DSN=a;;", false, "a", "", "", "", ""},
      {"uid=u;pwd=p;Dsn=d", false, "d", "u", "p", "", ""},
      {"Database=x;DSNX=1;PWDX=2", false, "", "", "", "", "Database=x;DSNX=1;PWDX=2;"},
      // Brace-quoted values are one piece whatever they hold.
      {"DSN=Sales;PWD={a;b}}c};UID=ann", false, "Sales", "ann", "a;b}c", "", ""},
      {"DSN={My Sales};Opt={x;y}", false, "My Sales", "", "", "", "Opt={x;y};"},
  };
  for (const ParseCase& c : cases) {
    const KcODBCConnectString parsed(c.input, c.separateServer);
    EXPECT_EQ(c.dsn, parsed.GetDSN()) << c.input;
    EXPECT_EQ(c.uid, parsed.GetUID()) << c.input;
    EXPECT_EQ(c.pwd, parsed.GetPWD()) << c.input;
    EXPECT_EQ(c.srvr, parsed.GetSRVR()) << c.input;
    EXPECT_EQ(c.remainder, parsed.GetRemainder()) << c.input;
    const KcJovConnectString jov(c.input, c.separateServer);
    EXPECT_EQ(c.remainder, jov.GetRemainder()) << c.input;
  }
}

TEST(ConnectStringTest, StringsAreRebuiltWithPartsLeftOutOrReplaced) {
  const KcODBCConnectString parsed("DSN=Sales;UID=ann;PWD=s3cret;SRVR=db1;Timeout=30;", true);
  const KcODBCServerKeyword keyword;
  CString out;
  parsed.MakeVanillaConnectString(out);
  EXPECT_EQ("DSN=Sales;UID=ann;PWD=s3cret;", out);
  parsed.MakeConnectStringNoPassword(out, keyword);
  EXPECT_EQ("DSN=Sales;UID=ann;SRVR=db1;Timeout=30;", out);
  parsed.MakeConnectStringNoDSN(out, keyword);
  EXPECT_EQ("UID=ann;PWD=s3cret;SRVR=db1;Timeout=30;", out);
  // An empty or null argument drops its piece and does not fall back on the parsed value: here PWD
  // goes, and in the null case below UID does.
  parsed.MakeConnectStringNewUserAndPassword(out, "bob", "", keyword);
  EXPECT_EQ("DSN=Sales;UID=bob;SRVR=db1;Timeout=30;", out);
  parsed.MakeConnectStringNewUserAndPassword(out, nullptr, "x", keyword);
  EXPECT_EQ("DSN=Sales;PWD=x;SRVR=db1;Timeout=30;", out);
  EXPECT_EQ("SRVR=", keyword.ServerKeyword()) << "no application profile: the default";
}

TEST(ConnectStringTest, ValuesThatWouldAddPiecesAreBraceQuoted) {
  // Inside braces a doubled closing brace stands for one, so {a;b}}c} is read as a;b}c.
  const KcODBCConnectString parsed("DSN=Sales;UID=ann;PWD={a;b}}c};Opt=1", false);
  const KcODBCServerKeyword keyword;
  CString out;
  parsed.MakeVanillaConnectString(out);
  EXPECT_EQ("DSN=Sales;UID=ann;PWD={a;b}}c};", out);
  EXPECT_EQ("a;b}c", KcODBCConnectString(out, false).GetPWD()) << "reads back the same";
  // A new password that holds a piece of its own cannot add that piece.
  parsed.MakeConnectStringNewUserAndPassword(out, "bob", "x;DSN=Evil", keyword);
  EXPECT_EQ("DSN=Sales;UID=bob;PWD={x;DSN=Evil};Opt=1;", out);
  EXPECT_EQ("Sales", KcODBCConnectString(out, false).GetDSN());
  // Spaces at the ends and an opening brace force quoting too, while a plain bob stays bare.
  parsed.MakeConnectStringNewUserAndPassword(out, " bob ", "p{", keyword);
  EXPECT_EQ("DSN=Sales;UID={ bob };PWD={p{};Opt=1;", out);
}

TEST(ConnectStringTest, PasswordsAreCutFromCapturedStrings) {
  struct Case {
    const char* input;
    const char* output;
    bool cut;
  } cases[] = {
      {"DSN=a;PWD=x;UID=u;", "DSN=a;UID=u;", true},
      {"DSN=a; pwd = {x;y};UID=u", "DSN=a;UID=u;", true},
      {"DSN=a;PWDX=1;", "DSN=a;PWDX=1;", false},
      {"plain text", "plain text", false},
  };
  // The second case has spaces around the key and a semicolon inside the braces, yet the whole
  // piece goes. PWDX is a different key, and a result of false means the text is unchanged.
  for (const Case& c : cases) {
    CString text = c.input;
    EXPECT_EQ(c.cut, RemovePasswordFromConnectString(text)) << c.input;
    EXPECT_EQ(c.output, text) << c.input;
  }
}

}  // namespace
