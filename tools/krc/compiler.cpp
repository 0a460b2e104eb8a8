#include "tools/krc/compiler.h"

#include "tools/krc/preprocessor.h"
#include "tools/krc/script_parser.h"
#include "tools/krc/standard_symbols.h"

namespace krc {

CompiledScript CompileScript(const std::filesystem::path& script) {
  SymbolTable symbols;
  DefineStandardSymbols(symbols);
  Preprocessor preprocessor(symbols);
  std::vector<Token> tokens = preprocessor.Run(script);
  SourceLocation end = tokens.empty() ? SourceLocation{script.string(), 1} : tokens.back().where;
  TokenStream stream(std::move(tokens), symbols, end);
  ScriptParser parser(stream);
  CompiledScript compiled{parser.Parse().Serialize(), preprocessor.FilesRead()};
  compiled.files.insert(compiled.files.end(), parser.FilesRead().begin(), parser.FilesRead().end());
  return compiled;
}

}  // namespace krc
