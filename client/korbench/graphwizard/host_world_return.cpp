// The world return to the host query product: the world is saved as a copy
// into a private folder and packed, then published with the host's query
// and both go to the host as design data of kind 2. The open world is left
// as it was: its paths, modified flags and undo history do not change, and
// the host's query comes and goes without marking it.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "axl/world/world_app.h"
#include "client/korbench/graphwizard/host_chart_exchange.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/host_layout.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/file.h"
#include "datapak/kor_data.h"
#include "datapak/layout_data.h"
#include "datapak/temp_file.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace host_world_return {

namespace fs = std::filesystem;

// The plain files of the folder whose names match "*.k*", by name.
void ListExchangeFiles(const CString& folder, CStringList& names) {
  std::vector<std::string> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(static_cast<LPCSTR>(folder), error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot + 1 < name.size() && name[dot + 1] == 'k') found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  for (const std::string& name : found) names.AddTail(name.c_str());
}

// A folder of this process alone under the temporary folder, removed with
// everything in it when the object goes.
class KcPrivateFolder {
 public:
  KcPrivateFolder() {
    std::string pattern = static_cast<LPCSTR>(KcTempFile::GetInstance()->GetTempFilePath());
    pattern += "KorTempDirXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr) m_path = buffer.data();
  }
  ~KcPrivateFolder() {
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
  }
  KcPrivateFolder(const KcPrivateFolder&) = delete;
  KcPrivateFolder& operator=(const KcPrivateFolder&) = delete;
  bool IsMade() const { return !m_path.empty(); }
  // With a trailing "/".
  CString GetPath() const { return (m_path + "/").c_str(); }

 private:
  std::string m_path;
};

std::vector<BYTE> ReadWholeFile(const CString& path, bool& read) {
  std::ifstream in(static_cast<LPCSTR>(path), std::ios::binary);
  read = static_cast<bool>(in);
  return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace host_world_return
}  // namespace

bool KcProjectDoc::SaveCopyForHost(const CString& folder, const CString& projectName) {
  CSingleLock lock(&m_componentLock, TRUE);
  CString base = folder;
  if (!base.IsEmpty() && base.Right(1) != "/") base += "/";
  // Each component of the world under its own name in the folder.
  std::vector<std::unique_ptr<KcComponentInfo>> infos;
  std::vector<std::pair<const KcComponentDoc*, KcComponentInfo*>> entries;
  CStringList claimed;
  for (POSITION position = m_componentDocs.GetHeadPosition(); position != nullptr;) {
    KcComponentDoc* doc = m_componentDocs.GetNext(position);
    if (!doc->IsInProject()) continue;
    const CString name = MakeSafeFileName(doc->GetComponentName());
    CString file;
    for (int attempt = 1; file.IsEmpty(); ++attempt) {
      CString candidate = name;
      if (attempt > 1) candidate += korvane::CrtFormat("(%d)", attempt).c_str();
      candidate += CString(".") + KcComponentDoc::kExtension;
      bool taken = false;
      for (POSITION at = claimed.GetHeadPosition(); at != nullptr && !taken;)
        taken = claimed.GetNext(at).CompareNoCase(candidate) == 0;
      if (!taken) file = candidate;
    }
    claimed.AddTail(file);
    if (!doc->WriteFile(base + file)) return false;
    infos.push_back(std::make_unique<KcComponentInfo>(doc->GetComponentName(), file, true));
    entries.emplace_back(doc, infos.back().get());
  }
  // The workspace beside the project file, then the project file naming
  // the copies.
  const CString target = base + projectName;
  if (!korvane::afx::WriteDocumentFile(*m_workspace, MakeWorkspacePath(target))) return false;
  m_copyEntries = &entries;
  const bool written = korvane::afx::WriteDocumentFile(*this, target);
  m_copyEntries = nullptr;
  return written;
}

bool KcProjectDoc::PackWorldForHost(const CString& folder, BYTE*& data, DWORD& length) {
  data = nullptr;
  length = 0;
  DeleteExchangeFiles(folder);
  if (!SaveCopyForHost(folder, "temp.kpx")) return false;
  CStringList names;
  host_world_return::ListExchangeFiles(folder, names);
  data = PackHostLayout(folder, names, length);
  return data != nullptr;
}

bool KcProjectDoc::SendWorldToHost(CLayoutData* layout) {
  const auto refuse = [] {
    CString text;
    text.LoadString(IDS_HOST_WORLD_NOT_SENT);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  };
  host_world_return::KcPrivateFolder folder;
  if (!folder.IsMade() || layout == nullptr) return refuse();
  BYTE* packed = nullptr;
  DWORD packedLength = 0;
  if (!PackWorldForHost(folder.GetPath(), packed, packedLength)) return refuse();
  std::unique_ptr<BYTE[]> package(packed);

  // The host's query joins for the publish only (a world that has one of
  // that name already publishes with its own).
  const BOOL wasModified = IsModified();
  KcQuery* query = nullptr;
  KcComponentDoc* queryDoc = nullptr;
  if (FindQuery("JOV_QUERY") == nullptr) {
    query = new KcQuery("JOV_QUERY");
    query->SetConnectionName("JOV");
    query->SetSql("JOV_QUERY");
    query->SetSqlMode(true);
    if (AddQuery(query))
      queryDoc = static_cast<KcComponentDoc*>(query->GetComponentDoc());
    else
      query = (query->Release(), nullptr);
  }
  bool published = false;
  CString worldPath = folder.GetPath() + "JOV_KOR1.kor";
  if (KcWorldApp* world = CompileWorld(true)) {
    world->SetInitialScene("Scene1");
    KcPublishProfile profile;
    KcPublishProfileDLP* profiles = GetPublishProfiles();
    if (!profiles->IsEmpty()) profile.CopyFrom(*profiles->GetHead());
    else profile.name = KcPublishProfile::GetDefaultProfileName();
    PreparePublishProfile(&profile);
    profile.SetOutputPath(worldPath);
    profile.startScene = "Scene1";
    profile.threeTier = false;
    profile.uploadToServer = false;
    profile.writeXmlParts = false;
    profile.storeInRepository = false;
    profile.createPages = false;
    profile.activeXPage = false;
    profile.javaPage = false;
    profile.testAction = 0;
    published = PublishWorld(&profile, world);
    worldPath = profile.GetOutputPath();
    world->Release();
  }
  if (query != nullptr) {
    RemoveQuery(query);
    if (queryDoc != nullptr) RemoveComponentDoc(queryDoc);
    query->Release();
  }
  SetModifiedFlag(wasModified);
  if (!published) return refuse();

  bool read = false;
  std::vector<BYTE> world = host_world_return::ReadWholeFile(worldPath, read);
  if (!read) return refuse();
  CKorData data;
  void* buffer = nullptr;
  LONG bufferLength = 0;
  if (!data.SetData(2, package.get(), static_cast<LONG>(packedLength), world.data(), static_cast<LONG>(world.size())) ||
      !data.GetDataBuffer(buffer, bufferLength))
    return refuse();
  layout->attachData(buffer, bufferLength);
  try {
    CFile::Remove(worldPath);
  } catch (CFileException* e) {
    e->ReportError();
    e->Delete();
  }
  return true;
}

int PrepareHostReply(KcProjectDoc* document, CLayoutData* layout) {
  return document != nullptr && document->SendWorldToHost(layout) ? 1 : 0;
}
