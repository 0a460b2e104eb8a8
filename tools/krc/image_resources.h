// Resources made from image files that a script names: BITMAP (a .bmp file),
// ICON (a .ico file) and CURSOR (a .cur file), and the TOOLBAR statement that
// describes a tool bar's bitmap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/krc/resource_table.h"
#include "tools/krc/token_stream.h"

namespace krc {

// A file named by a statement: relative to the folder of the script that
// names it, then to the working folder.
std::filesystem::path ResolveScriptFile(const std::string& name, const SourceLocation& where);
std::vector<uint8_t> ReadScriptFile(const std::filesystem::path& path, const SourceLocation& where);

class ImageResources {
 public:
  // `id BITMAP "file.bmp"`: the file without its 14-byte file header
  // (a packed DIB, RT_BITMAP).
  void Bitmap(TokenStream& tokens, uint16_t id, ResourceTable& table);
  // `id ICON "file.ico"` and `id CURSOR "file.cur"`: each image of the file
  // becomes an RT_ICON (RT_CURSOR: its hot spot's two WORDs, then the image)
  // numbered from 1 in the order of the script, and the directory an
  // RT_GROUP_ICON (RT_GROUP_CURSOR) of that id: WORD 0, WORD 1 (2), WORD
  // count, then 14 bytes an image: width, height, colours, 0, planes, bits
  // (a cursor: WORD width, WORD height of image and mask, planes, bits), DWORD
  // size, WORD image id.
  void Icon(TokenStream& tokens, uint16_t id, bool cursor, ResourceTable& table);
  // `id TOOLBAR width, height BEGIN BUTTON id | SEPARATOR ... END`: WORD 1,
  // WORD width, WORD height, WORD count, then each button's command id (0 for
  // a separator).
  static std::vector<uint8_t> ToolBar(TokenStream& tokens);

  // `id REGISTRY "file"`, `id TYPELIB "file"`, `id AVI "file"`: the file's
  // bytes as they stand, under the named type.
  void FileResource(TokenStream& tokens, const std::string& type, uint16_t id, ResourceTable& table);

  const std::vector<std::filesystem::path>& FilesRead() const { return files_; }

 private:
  std::vector<uint8_t> ReadNamedFile(TokenStream& tokens, SourceLocation* where);

  uint16_t nextImageId_ = 1;
  std::vector<std::filesystem::path> files_;
};

}  // namespace krc
