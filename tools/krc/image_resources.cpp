#include "tools/krc/image_resources.h"

#include <fstream>
#include <iterator>

#include "platform/kernel/resource_format.h"
#include "tools/krc/resource_bytes.h"
#include "tools/krc/statement_reader.h"

namespace krc {
namespace {

constexpr uint16_t kCursorType = 1;
constexpr uint16_t kBitmapType = 2;
constexpr uint16_t kIconType = 3;
constexpr uint16_t kGroupCursorType = 12;
constexpr uint16_t kGroupIconType = 14;
constexpr size_t kBitmapFileHeaderSize = 14;
constexpr size_t kBitmapInfoHeaderSize = 40;
constexpr size_t kIconDirectorySize = 6;
constexpr size_t kIconEntrySize = 16;
// Bytes of an image's BITMAPINFOHEADER: its bit count sits at offset 14.
constexpr size_t kInfoBitCountOffset = 14;

uint16_t GetU16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at) {
  return GetU16(bytes, at) | static_cast<uint32_t>(GetU16(bytes, at + 2)) << 16;
}

}  // namespace

std::filesystem::path ResolveScriptFile(const std::string& name, const SourceLocation& where) {
  std::filesystem::path path(name);
  if (path.is_relative()) {
    std::filesystem::path beside = std::filesystem::path(where.file).parent_path() / path;
    if (std::filesystem::exists(beside)) return beside;
  }
  if (std::filesystem::exists(path)) return path;
  throw CompileError(where, "cannot find file \"" + name + "\"");
}

std::vector<uint8_t> ReadScriptFile(const std::filesystem::path& path, const SourceLocation& where) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CompileError(where, "cannot read file \"" + path.string() + "\"");
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ImageResources::ReadNamedFile(TokenStream& tokens, SourceLocation* where) {
  SkipMemoryFlags(tokens);
  *where = tokens.Where();
  std::filesystem::path path = ResolveScriptFile(ReadQuoted(tokens, "file name"), *where);
  files_.push_back(path);
  return ReadScriptFile(path, *where);
}

void ImageResources::FileResource(TokenStream& tokens, const std::string& type, uint16_t id, ResourceTable& table) {
  SourceLocation where;
  std::vector<uint8_t> file = ReadNamedFile(tokens, &where);
  table.AddNamedType(type, id, 0, std::move(file), where);
}

void ImageResources::Bitmap(TokenStream& tokens, uint16_t id, ResourceTable& table) {
  SourceLocation where;
  std::vector<uint8_t> file = ReadNamedFile(tokens, &where);
  if (file.size() < kBitmapFileHeaderSize + kBitmapInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
    throw CompileError(where, "the bitmap file is no BMP file");
  table.Add(kBitmapType, id, 0, std::vector<uint8_t>(file.begin() + kBitmapFileHeaderSize, file.end()), where);
}

void ImageResources::Icon(TokenStream& tokens, uint16_t id, bool cursor, ResourceTable& table) {
  SourceLocation where;
  std::vector<uint8_t> file = ReadNamedFile(tokens, &where);
  const char* what = cursor ? "cursor" : "icon";
  if (file.size() < kIconDirectorySize || GetU16(file, 0) != 0 || GetU16(file, 2) != (cursor ? 2 : 1))
    throw CompileError(where, std::string("the ") + what + " file is no " + (cursor ? "CUR" : "ICO") + " file");
  uint16_t count = GetU16(file, 4);
  if (count == 0 || file.size() < kIconDirectorySize + count * kIconEntrySize)
    throw CompileError(where, std::string("the ") + what + " file's directory is cut short");

  ResourceBytes group;
  group.U16(0);
  group.U16(cursor ? 2 : 1);
  group.U16(count);
  for (uint16_t i = 0; i < count; ++i) {
    size_t entry = kIconDirectorySize + i * kIconEntrySize;
    uint32_t size = GetU32(file, entry + 8);
    uint32_t offset = GetU32(file, entry + 12);
    if (offset > file.size() || size > file.size() - offset || size < kBitmapInfoHeaderSize)
      throw CompileError(where, std::string("image ") + std::to_string(i + 1) + " of the " + what +
                                    " file lies outside it");
    if (nextImageId_ == 0) throw CompileError(where, "too many icon and cursor images");
    uint16_t imageId = nextImageId_++;
    std::vector<uint8_t> image(file.begin() + offset, file.begin() + offset + size);
    uint8_t width = file[entry];
    uint8_t height = file[entry + 1];
    if (cursor) {
      ResourceBytes data;
      data.U16(GetU16(file, entry + 4));  // hot spot
      data.U16(GetU16(file, entry + 6));
      data.Append(image);
      table.Add(kCursorType, imageId, 0, data.Take(), where);
      // A PNG image has no info header: its bit count is taken as 32.
      bool png = image[0] == 0x89 && image[1] == 'P';
      group.U16(width == 0 ? 256 : width);
      group.U16(static_cast<uint16_t>((height == 0 ? 256 : height) * 2));
      group.U16(1);
      group.U16(png ? 32 : GetU16(image, kInfoBitCountOffset));
      group.U32(size + 4);
    } else {
      table.Add(kIconType, imageId, 0, std::move(image), where);
      group.U8(width);
      group.U8(height);
      group.U8(file[entry + 2]);
      group.U8(0);
      group.U16(GetU16(file, entry + 4));
      group.U16(GetU16(file, entry + 6));
      group.U32(size);
    }
    group.U16(imageId);
  }
  table.Add(cursor ? kGroupCursorType : kGroupIconType, id, 0, group.Take(), where);
}

std::vector<uint8_t> ImageResources::ToolBar(TokenStream& tokens) {
  SkipMemoryFlags(tokens);
  uint16_t width = ReadWord(tokens, "button width");
  ExpectComma(tokens);
  uint16_t height = ReadWord(tokens, "button height");
  ExpectBegin(tokens, "TOOLBAR");
  std::vector<uint16_t> buttons;
  while (!AtBlockEnd(tokens, "TOOLBAR")) {
    Token keyword = tokens.Next("BUTTON or SEPARATOR");
    if (keyword.IsKeyword("SEPARATOR")) {
      buttons.push_back(0);
    } else if (keyword.IsKeyword("BUTTON")) {
      buttons.push_back(ReadWord(tokens, "button id"));
    } else {
      throw CompileError(keyword.where, "expected BUTTON or SEPARATOR but found " + keyword.Describe());
    }
    if (buttons.size() > 0xFFFF) throw CompileError(keyword.where, "a tool bar holds at most 65535 buttons");
  }
  ResourceBytes out;
  out.U16(1);
  out.U16(width);
  out.U16(height);
  out.U16(static_cast<uint16_t>(buttons.size()));
  for (uint16_t button : buttons) out.U16(button);
  return out.Take();
}

}  // namespace krc
