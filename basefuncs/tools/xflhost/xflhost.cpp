// xflhost: a host of the extension-function interface on the command line.
//
//   xflhost [<library>]                            the version record, the
//                                                  categories and the signatures
//   xflhost [<library>] help <function>            the function's help
//   xflhost [<library>] eval <function> <arg>...   evaluates a function; a
//                                                  function given by its id
//                                                  (the special functions
//                                                  2000 to 2013, reached by id
//                                                  alone) takes its arguments
//                                                  as numbers when they have a
//                                                  decimal point or an
//                                                  exponent, else as integers
//   xflhost [<library>] aggregate <function> <item>...
//                                                  evaluates an aggregate over a
//                                                  series; an item is its
//                                                  arguments separated by
//                                                  commas, or "bad"
//
// The library defaults to basefuncsu.xfl beside the program; a first word
// beginning with "-" (--help) prints the usage. Exit status: 0 done, 1 the
// function failed, 2 a usage or loading error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basefuncs/tools/xflhost/extension_host.h"
#include "basefuncs/tools/xflhost/host_arguments.h"
#include "platform/kernel/codepage.h"

namespace {

using xflhost::KcExtensionHost;

// Returns the exit status as well, so that callers can end with "return Usage()".
int Usage() {
  std::fputs(
      "usage: xflhost [<library>] [help <function> | eval <function> <argument>... |\n"
      "               aggregate <function> <item>...]\n"
      "  without a command: the library's version, categories and functions\n"
      "  <function>: a name, or an id (2000 and on: the functions reached by id alone,\n"
      "              whose arguments are numbers with a \".\" or an exponent, else integers)\n"
      "  an aggregate item: its arguments separated by commas, or \"bad\"\n"
      "  the library defaults to basefuncsu.xfl beside xflhost\n",
      stderr);
  return 2;
}

// Matches the exact lower-case word. A library file named "help" has to be given with a path, such
// as "./help", to be taken as a library.
bool IsCommand(const char* word) {
  return std::strcmp(word, "help") == 0 || std::strcmp(word, "eval") == 0 || std::strcmp(word, "aggregate") == 0;
}

std::string Narrow(const char16_t* text) { return korvane::Utf16ToUtf8(text); }

// Builds a form such as "Name(number, string) -> integer" from the type codes of the signature.
std::string Signature(const KOR_FNC_SIGNATURE_INFO& function) {
  std::string text = Narrow(function.szName) + "(";
  for (uint8_t i = 0; i < function.bArgCount; ++i) {
    if (i > 0) text += ", ";
    text += xflhost::TypeName(function.abArgTypes[i]);
  }
  return text + ") -> " + xflhost::TypeName(function.bResultType);
}

// Prints what the host stored while loading. The two totals count the entries the library
// delivered, which can be fewer than it announced.
int List(const KcExtensionHost& host) {
  const KOR_EXT_VERSION_INFO& version = host.Version();
  std::printf("Library: %s\n", Narrow(version.szName).c_str());
  std::printf("Library version: %u\n", version.dwLibraryVersion);
  std::printf("Flag: %u\n", version.bFlag);
  std::printf("Text: %s\n", Narrow(version.szText).c_str());
  std::printf("Categories: %zu\n", host.Categories().size());
  for (const KOR_FNC_CATEGORY_INFO& category : host.Categories())
    std::printf("  %u %s\n", category.bCategoryId, Narrow(category.szName).c_str());
  std::printf("Functions: %zu\n", host.Signatures().size());
  for (const KOR_FNC_SIGNATURE_INFO& function : host.Signatures())
    std::printf("  %u %s  category %u%s\n", function.dwFunctionId, Signature(function).c_str(), function.bCategoryId,
                function.bAggregate ? ", aggregate" : "");
  return 0;
}

// Reports an unknown name itself, so callers only need to return status 2 on null.
const KOR_FNC_SIGNATURE_INFO* Find(const KcExtensionHost& host, const char* name) {
  const KOR_FNC_SIGNATURE_INFO* function = host.FindFunction(name);
  if (function == nullptr) std::fprintf(stderr, "Error: unknown function \"%s\"\n", name);
  return function;
}

int Help(const KcExtensionHost& host, const char* name) {
  const KOR_FNC_SIGNATURE_INFO* function = Find(host, name);
  if (function == nullptr) return 2;
  std::printf("%s\n", korvane::Utf16ToUtf8(host.Help(function->dwFunctionId)).c_str());
  return 0;
}

// Nine digits at most keep the id within 32 bits, 999999999 being the largest, and bound the name
// that SignatureOfId copies. A word of digits alone is taken as an id and never looked up as a
// name.
bool IsId(const char* word) {
  return *word != '\0' && std::strspn(word, "0123456789") == std::strlen(word) && std::strlen(word) <= 9;
}

// The signature of a function given by its id: the library's when it lists
// the id, else one that types each argument by its form.
KOR_FNC_SIGNATURE_INFO SignatureOfId(const KcExtensionHost& host, const char* id, int argc, char** argv) {
  const auto number = static_cast<uint32_t>(std::strtoul(id, nullptr, 10));
  // A listed id gets the library's own argument types, and the form of the words then has no say.
  for (const KOR_FNC_SIGNATURE_INFO& listed : host.Signatures())
    if (listed.dwFunctionId == number) return listed;
  KOR_FNC_SIGNATURE_INFO function{};
  function.dwFunctionId = number;
  const std::u16string name = korvane::Utf8ToUtf16(id);
  // Copies no terminator; the zeroed record supplies it. The name is the id's digits, so an error
  // message shows the id where a name would stand.
  std::copy(name.begin(), name.end(), function.szName);
  // Only fills the field: Eval prints the result by the type code in the result record, not by
  // this one.
  function.bResultType = KOR_TYPE_NUMBER;
  function.bArgCount = static_cast<uint8_t>(argc);
  for (int i = 0; i < function.bArgCount; ++i)
    function.abArgTypes[i] = std::strpbrk(argv[i], ".eE") != nullptr ? KOR_TYPE_NUMBER : KOR_TYPE_INTEGER;
  return function;
}

int Eval(const KcExtensionHost& host, const char* name, int argc, char** argv) {
  // Declared out here because the function pointer below may refer to it until the end of Eval.
  KOR_FNC_SIGNATURE_INFO byId{};
  if (IsId(name)) {
    // Has to come before SignatureOfId, which stores one type per argument in the signature and
    // narrows the count to eight bits.
    if (argc > KOR_FNC_MAX_ARGUMENTS) return Usage();
    byId = SignatureOfId(host, name, argc, argv);
  }
  const KOR_FNC_SIGNATURE_INFO* function = IsId(name) ? &byId : Find(host, name);
  if (function == nullptr) return 2;
  xflhost::KcArgumentList args;
  for (int i = 0; i < argc; ++i) {
    // Words beyond the declared arguments are passed on as texts, and the number of arguments is
    // not compared with the signature here; the library gets the count as given.
    const uint8_t type = i < function->bArgCount ? function->abArgTypes[i] : KOR_TYPE_STRING;
    if (!args.Parse(type, argv[i])) {
      std::fprintf(stderr, "Error: argument %d \"%s\" is no %s\n", i + 1, argv[i], xflhost::TypeName(type));
      return 2;
    }
  }
  xflhost::KcHostValue result;
  std::string message;
  if (!host.Evaluate(*function, args.Records(), result, message)) {
    // A failed function reports on standard output with status 1, where a word that cannot be
    // parsed goes to standard error with status 2.
    std::printf("%s\n", message.c_str());
    return 1;
  }
  std::printf("%s\n", xflhost::FormatValue(*result).c_str());
  return 0;
}

int Aggregate(const KcExtensionHost& host, const char* name, int argc, char** argv) {
  const KOR_FNC_SIGNATURE_INFO* function = Find(host, name);
  if (function == nullptr) return 2;
  // One list per item, all made before the first is filled. The records copied into items still
  // point at texts and points held here, so the lists must live until host.Aggregate has returned.
  std::vector<xflhost::KcArgumentList> lists(static_cast<size_t>(argc));
  std::vector<xflhost::KcSeriesItem> items;
  for (int i = 0; i < argc; ++i) {
    const std::string item = argv[i];
    if (item == "bad") {
      // An item without arguments: the host reports its position through aggregateBadItem, so it
      // still counts as a row of the series.
      items.emplace_back(std::nullopt);
      continue;
    }
    size_t from = 0;
    // The bound is "<=" so that the part after the last comma is read too. For "1,2", of size 3,
    // from goes 0, 2, 4 and yields "1" and "2". An empty item or a trailing comma gives an empty
    // part, which passes as a text but fails as a number.
    for (int at = 0; from <= item.size(); ++at) {
      // When no comma is left, find gives npos, and min brings it down to the end of the item.
      const size_t comma = std::min(item.find(',', from), item.size());
      // Parts beyond the declared arguments are read as numbers here, where Eval reads them as
      // texts.
      const uint8_t type = at < function->bArgCount ? function->abArgTypes[at] : KOR_TYPE_NUMBER;
      const std::string part = item.substr(from, comma - from);
      if (!lists[i].Parse(type, part)) {
        std::fprintf(stderr, "Error: item %d \"%s\" has an argument that is no %s\n", i + 1, argv[i],
                     xflhost::TypeName(type));
        return 2;
      }
      from = comma + 1;
    }
    items.emplace_back(lists[i].Records());
  }
  xflhost::KcHostValue result;
  std::string message;
  if (!host.Aggregate(*function, items, result, message)) {
    std::printf("%s\n", message.c_str());
    return 1;
  }
  std::printf("%s\n", xflhost::FormatValue(*result).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int at = 1;
  std::string library = "basefuncsu.xfl";
  if (at < argc && argv[at][0] == '-') return Usage();
  // A first word that is no command is taken as the library, and at moves past it; otherwise the
  // default stays and the word is read again as the command.
  if (at < argc && !IsCommand(argv[at])) library = argv[at++];
  std::string message;
  // Loading comes before the command is checked, so a library that fails to load is reported ahead
  // of a wrong command. The host unloads the library when main returns.
  std::unique_ptr<KcExtensionHost> host = KcExtensionHost::Load(library, message);
  if (!host) {
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    return 2;
  }
  if (at == argc) return List(*host);
  const std::string command = argv[at++];
  if (at == argc) return Usage();
  const char* function = argv[at++];
  if (command == "help") return at == argc ? Help(*host, function) : Usage();
  // at now stands on the first argument. For "xflhost my.xfl eval F 1 2", argc is 6 and at is 4,
  // so Eval gets two arguments. None at all is allowed too, and argc is then 0.
  if (command == "eval") return Eval(*host, function, argc - at, argv + at);
  if (command == "aggregate") return Aggregate(*host, function, argc - at, argv + at);
  return Usage();
}
