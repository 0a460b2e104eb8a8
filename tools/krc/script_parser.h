// The statements of resource scripts.
#pragma once

#include "tools/krc/image_resources.h"
#include "tools/krc/resource_table.h"
#include "tools/krc/string_table.h"
#include "tools/krc/token_stream.h"

namespace krc {

// Reads the statements of a preprocessed script into a resource table.
//
//   STRINGTABLE [memory flags]
//   BEGIN                       (or {)
//     id [,] "text" ["more text" ...]
//   END                         (or })
//
//   id DIALOG ...               (dialog_parser.h)
//   id DIALOGEX ...
//   id MENU ... / id MENUEX ... (menu_parser.h)
//   id ACCELERATORS ...         (accelerator_parser.h)
//   id TOOLBAR ...              (image_resources.h; type 241)
//   id BITMAP "file.bmp"        (image_resources.h)
//   id ICON "file.ico"
//   id CURSOR "file.cur"
//   id VERSIONINFO ...          (version_parser.h)
//
// Ids are expressions; adjacent strings join into one text. Any other
// statement is an error.
class ScriptParser {
 public:
  explicit ScriptParser(TokenStream& tokens) : tokens_(tokens) {}

  ResourceTable Parse();
  // The image files that BITMAP, ICON and CURSOR statements read.
  const std::vector<std::filesystem::path>& FilesRead() const { return images_.FilesRead(); }

 private:
  void StringTableStatement();
  void StringTableEntry();
  void DialogStatement();
  void ResourceStatement();

  TokenStream& tokens_;
  StringTable strings_;
  ResourceTable table_;
  ImageResources images_;
};

}  // namespace krc
