/*
 * Checks how a request's path and query are split, decoded and sorted into kinds. The first test
 * runs a table of paths through ParseRequestTarget and compares kind, folder and leaf. The second
 * follows parameters through the same call and through ParseParameters, CountParameters and
 * PercentDecode, including the input each of them refuses or lets through.
 */
#include "korweb/request_target.h"

#include <gtest/gtest.h>

namespace korweb {
namespace KORVANE_FILE_NAMESPACE {

// One row of the table. When ok is false, kind, folder and leaf are fillers that are not compared.
struct TargetCase {
  const char* path;
  const char* query;
  bool ok;
  KcTargetKind kind;
  std::vector<std::string> folder;
  const char* leaf;
};

// Dot names and separators are refused whether written plainly or as escapes, so "%2f" never turns
// into a new path step. A plus stays a plus in a path, unlike in a query.
TEST(RequestTarget, PathsSplitIntoPlainNamesDecodedOnce) {
  const TargetCase cases[] = {
      {"/w/kserver", "", true, KcTargetKind::Extension, {"w"}, "kserver"},
      {"/w/KSERVER", "", true, KcTargetKind::Extension, {"w"}, "KSERVER"},
      {"/w/kserver.dll", "", true, KcTargetKind::VersionProbe, {"w"}, "kserver.dll"},
      {"/a/b/demo.kor", "", true, KcTargetKind::File, {"a", "b"}, "demo.kor"},
      {"/my%20worlds/a+b.kor", "", true, KcTargetKind::File, {"my worlds"}, "a+b.kor"},
      // %252e decodes once to "%2e", a plain name.
      {"/w/%252e%252e", "", true, KcTargetKind::File, {"w"}, "%2e%2e"},
      {"/../kserver", "", false, KcTargetKind::File, {}, ""},
      {"/w/%2e%2e/kserver", "", false, KcTargetKind::File, {}, ""},
      {"/w/./kserver", "", false, KcTargetKind::File, {}, ""},
      {"/w//kserver", "", false, KcTargetKind::File, {}, ""},
      {"/w/a%2fb", "", false, KcTargetKind::File, {}, ""},
      {"/w/a%5cb", "", false, KcTargetKind::File, {}, ""},
      {"/w/a%00b", "", false, KcTargetKind::File, {}, ""},
      {"/w/a%0d%0ab", "", false, KcTargetKind::File, {}, ""},
      {"/w/a%2", "", false, KcTargetKind::File, {}, ""},
      {"/w/a%zz", "", false, KcTargetKind::File, {}, ""},
      {"w/kserver", "", false, KcTargetKind::File, {}, ""},
      {"/", "", true, KcTargetKind::Index, {}, ""},
      {"/w/", "", true, KcTargetKind::Index, {"w"}, ""},
      {"//", "", false, KcTargetKind::File, {}, ""},
      {"/w//", "", false, KcTargetKind::File, {}, ""},
      // Hidden names are no plain names.
      {"/w/.demo.kwa", "", false, KcTargetKind::File, {}, ""},
      {"/.w/demo.kor", "", false, KcTargetKind::File, {}, ""},
      {"/w/kserver", "a=%4", false, KcTargetKind::File, {}, ""},
  };
  for (const TargetCase& c : cases) {
    KcRequestTarget target;
    std::string reason;
    EXPECT_EQ(ParseRequestTarget(c.path, c.query, target, reason), c.ok) << c.path << "?" << c.query;
    // Parsing again guards the checks below against a target left by an unexpected failure. It
    // also fills the same target twice, so a parser that appended would give {"w", "w"} for
    // "/w/kserver".
    if (!c.ok || !ParseRequestTarget(c.path, c.query, target, reason)) continue;
    EXPECT_EQ(target.kind, c.kind) << c.path;
    EXPECT_EQ(target.folder, c.folder) << c.path;
    EXPECT_EQ(target.leaf, c.leaf) << c.path;
  }
}

// Queries and forms are application/x-www-form-urlencoded: "+" is a blank,
// "%2B" a plus; a zero byte in a name or value is refused.
TEST(RequestTarget, ParametersDecodeOncePlusAsBlankAndMatchNamesInAnyCase) {
  KcRequestTarget target;
  std::string reason;
  ASSERT_TRUE(ParseRequestTarget(
      "/w/kserver",
      "ReqType=Query&worldname=demo&Arguments=a$3D1$202$00$00&DSN=my%20db%261&Plus=a+b%2Bc&Twice=%2541&Flag&&Empty=",
      target, reason));
  EXPECT_EQ(target.Get("reqtype"), "Query");
  EXPECT_EQ(target.Get("WorldName"), "demo");
  EXPECT_EQ(target.Get("Arguments"), "a$3D1$202$00$00");
  // The query is split at "&" before decoding, so "%26" stays within the value.
  EXPECT_EQ(target.Get("DSN"), "my db&1");
  EXPECT_EQ(target.Get("Plus"), "a b+c");
  EXPECT_EQ(target.Get("Twice"), "%41");
  // Find tells a parameter without a value from a missing one, which gives null; the ASSERT
  // protects the dereference below.
  ASSERT_NE(target.Find("Flag"), nullptr);
  EXPECT_EQ(*target.Find("Flag"), "");
  EXPECT_EQ(target.Find("Missing"), nullptr);
  // The empty piece between the two "&" after Flag is not counted; "Empty=" is.
  EXPECT_EQ(target.params.size(), 8u);

  std::vector<std::pair<std::string, std::string>> form;
  EXPECT_TRUE(ParseParameters("UserName=ann&Password=TSKS1U00", form));
  ASSERT_EQ(form.size(), 2u);
  EXPECT_EQ(form[1].second, "TSKS1U00");
  EXPECT_FALSE(ParseParameters("a=%G0", form));
  EXPECT_TRUE(ParseParameters("Statement=INSERT+INTO+T+VALUES+(1)", form));
  // The test does not clear form between calls, so index 0 is right only if the earlier pairs are
  // dropped.
  EXPECT_EQ(form[0].second, "INSERT INTO T VALUES (1)");
  for (const char* zero : {"ImageName=logo.png%00", "Image%00Name=x", "a=%00", "a=b%00c"})
    EXPECT_FALSE(ParseParameters(zero, form)) << zero;
  EXPECT_FALSE(ParseRequestTarget("/w/kserver", "ImageName=logo.png%00", target, reason));
  EXPECT_EQ(CountParameters(""), 0u);
  EXPECT_EQ(CountParameters("a&&b=1&"), 2u);
  // Only pieces with content count: 999 separators and one name make 1.
  EXPECT_EQ(CountParameters(std::string(999, '&') + "x"), 1u);
  std::string decoded;
  // PercentDecode itself lets a zero byte through; the refusal above belongs to the parameter
  // parsing.
  EXPECT_TRUE(PercentDecode(std::string_view("%00", 3), decoded));
  EXPECT_EQ(decoded, std::string(1, '\0'));
}

}  // namespace
}  // namespace korweb
