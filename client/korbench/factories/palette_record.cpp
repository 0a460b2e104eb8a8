/*
 * Saves palette template nodes to the registry and brings them back. On the way out, the templates
 * are collected from the factories, serialized into memory and stored as one binary value; on the
 * way in, the value is loaded as bytes and then parsed into nodes. The two halves meet only in a
 * byte vector, so the record format and the registry access can change separately. Writer and
 * reader must keep the same field order.
 */
#include "client/korbench/factories/palette_record.h"

#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/shape_node.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"

namespace {
namespace palette_record {

constexpr WORD kNodeListVersion = 0x0100;

}  // namespace palette_record
}  // namespace

using namespace palette_record;

void CollectTemplateNodes(const KcShapeNodeFactoryDLP& factories, KcDrawingNodeDLP& nodes) {
  for (POSITION position = factories.GetHeadPosition(); position != nullptr;)
    if (KcShapeNode* node = factories.GetNext(position)->GetTemplateNode()) nodes.AddTail(node);
}

// A list without nodes still gives six bytes, two for the version and four for the count, so a
// stored empty page differs from a missing value.
std::vector<BYTE> WritePaletteRecord(const KcDrawingNodeDLP& nodes) {
  CMemFile file(1024);
  CArchive ar(&file, CArchive::store, 4096);
  ar << kNodeListVersion << static_cast<uint32_t>(nodes.GetCount());
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) WriteNodeWithClass(ar, nodes.GetNext(position));
  // Close flushes the archive's buffer into the file; the position read next would otherwise leave
  // out buffered bytes.
  ar.Close();
  const auto length = static_cast<size_t>(file.GetPosition());
  std::vector<BYTE> bytes(length);
  file.SeekToBegin();
  if (length > 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length)
    AfxThrowArchiveException(CArchiveException::genericException);
  return bytes;
}

bool ReadPaletteRecord(const BYTE* data, size_t size, KcDrawingNodeDLP& nodes) {
  if (data == nullptr || size == 0) return false;
  // CMemFile takes a non-const buffer, so it is given a copy of the caller's data.
  std::vector<BYTE> copy(data, data + size);
  try {
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load, 4096);
    WORD version = 0;
    ar >> version;
    if (version != kNodeListVersion) return false;
    uint32_t count = 0;
    ar >> count;
    // Nodes are appended as they are read, so with a count of 5 and damage in the third, two nodes
    // stay in the list and the result is false.
    for (uint32_t i = 0; i < count; ++i) {
      KcDrawingNode* node = ReadNodeWithClass(ar);
      nodes.AddTail(node);
      node->Release();
    }
    ar.Close();
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

bool LoadPaletteValue(const CString& page, std::vector<BYTE>& bytes) {
  bytes.clear();
  CWinApp* app = AfxGetApp();
  HKEY key = app != nullptr ? app->OpenSectionKeyForReading(kPalettesSection) : nullptr;
  if (key == nullptr) return false;
  DWORD type = 0;
  DWORD size = 0;
  // The first query gets only the type and size, the second the data; the vector is then cut to
  // the size reported, or emptied on failure.
  bool read = ::RegQueryValueExA(key, page, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY &&
              size > 0;
  if (read) {
    bytes.resize(size);
    read = ::RegQueryValueExA(key, page, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS;
    bytes.resize(read ? size : 0);
  }
  ::RegCloseKey(key);
  return read && !bytes.empty();
}

bool StorePaletteValue(const CString& page, const std::vector<BYTE>& bytes) {
  CWinApp* app = AfxGetApp();
  HKEY key = app != nullptr ? app->GetSectionKey(kPalettesSection) : nullptr;
  if (key == nullptr) return false;
  const bool stored = ::RegSetValueExA(key, page, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())) ==
                      ERROR_SUCCESS;
  ::RegCloseKey(key);
  return stored;
}
