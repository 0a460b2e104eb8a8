/*
 * Copies, stores and reads back publish profiles, and keeps them in an owning list. Each profile
 * owns its own connection list, so copying a profile duplicates every connection info. Serialize
 * works in both directions over one byte layout: the storing and loading halves must name the
 * fields in the same order, and fields of later versions are read only when the record's version
 * has them. The list puts its own version and a count before the records and reports a bad version
 * by exception.
 */
#include "client/korbench/project/publish_profile.h"

#include "client/korbench/shell/component_info.h"
#include "client/korbench/project/record_bounds.h"
#include "platform/afx/exceptions.h"
#include "resources/korbenchres/resource.h"

KcPublishProfile::KcPublishProfile() : connections(new KcDbConnInfoDLP) {}

KcPublishProfile::KcPublishProfile(const KcPublishProfile& other) : connections(new KcDbConnInfoDLP) {
  CopyFrom(other);
}

// The connection infos are released through the list before the list object itself goes.
KcPublishProfile::~KcPublishProfile() {
  connections->DeleteAll();
  delete connections;
}

void KcPublishProfile::CopyFrom(const KcPublishProfile& other) {
  // Without this test a self-copy would empty the very list it is about to read from.
  if (this == &other) return;
  name = other.name;
  threeTier = other.threeTier;
  uploadToServer = other.uploadToServer;
  writeXmlParts = other.writeXmlParts;
  startScene = other.startScene;
  requireLogin = other.requireLogin;
  maxConnections = other.maxConnections;
  maxUserConnections = other.maxUserConnections;
  limitRows = other.limitRows;
  rowLimit = other.rowLimit;
  outputPath = other.outputPath;
  createPages = other.createPages;
  activeXPage = other.activeXPage;
  activeXTemplate = other.activeXTemplate;
  activeXPageName = other.activeXPageName;
  javaPage = other.javaPage;
  javaTemplate = other.javaTemplate;
  javaPageName = other.javaPageName;
  pageTitle = other.pageTitle;
  testAction = other.testAction;
  serverURL = other.serverURL;
  storeInRepository = other.storeInRepository;
  repositoryConnection = other.repositoryConnection;
  // Only the pointer is copied: both profiles then refer to the same database, and the destructor
  // leaves it alone.
  repositoryDbms = other.repositoryDbms;
  connections->DeleteAll();
  for (POSITION position = other.connections->GetHeadPosition(); position != nullptr;) {
    // Each info is duplicated because both profiles later delete the infos in their own lists.
    KcDbConnInfo* copy = other.connections->GetNext(position)->Copy();
    if (copy == nullptr) AfxThrowMemoryException();
    connections->AddTail(copy);
  }
}

namespace {

// A flag takes exactly one byte in the record, whatever the size of bool.
void StoreBool(CArchive& ar, bool value) { ar << static_cast<BYTE>(value ? 1 : 0); }

bool LoadBool(CArchive& ar) {
  BYTE value = 0;
  ar >> value;
  return value != 0;
}

}  // namespace

void KcPublishProfile::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << name;
    StoreBool(ar, threeTier);
    ar << startScene;
    connections->Serialize(ar);
    StoreBool(ar, requireLogin);
    ar << maxConnections << maxUserConnections;
    StoreBool(ar, limitRows);
    ar << rowLimit << outputPath << serverURL;
    StoreBool(ar, uploadToServer);
    StoreBool(ar, storeInRepository);
    // The zero byte fills the slot that loading reads into `reserved`; dropping it would shift
    // every later field.
    ar << static_cast<BYTE>(0) << repositoryConnection;
    StoreBool(ar, createPages);
    // The test action keeps its value: the world file (2) is opened again
    // after the profile was read back.
    ar << static_cast<BYTE>(testAction) << activeXPageName << pageTitle << activeXTemplate;
    StoreBool(ar, writeXmlParts);
    StoreBool(ar, activeXPage);
    StoreBool(ar, javaPage);
    ar << javaPageName << javaTemplate;
    return;
  }
  WORD version = 0;
  ar >> version;
  // The version is checked before any member changes, so a rejected record leaves the profile as
  // it was.
  if (version < 0x200 || version > kRecordVersion) AfxThrowUserException();
  ar >> name;
  threeTier = LoadBool(ar);
  ar >> startScene;
  connections->DeleteAll();
  connections->Serialize(ar);
  requireLogin = LoadBool(ar);
  ar >> maxConnections >> maxUserConnections;
  limitRows = LoadBool(ar);
  ar >> rowLimit >> outputPath >> serverURL;
  uploadToServer = LoadBool(ar);
  // The stored flag is read only to move past it. The repository choice does not survive a load:
  // the switch is turned off and, below, the connection name is emptied once read.
  LoadBool(ar);
  storeInRepository = false;
  BYTE reserved = 0;
  ar >> reserved >> repositoryConnection;
  repositoryConnection.Empty();
  createPages = LoadBool(ar);
  BYTE action = 0;
  ar >> action;
  testAction = action;
  ar >> activeXPageName >> pageTitle;
  // Fields were added at the end, so old records simply stop earlier: 0x200 ends after pageTitle,
  // 0x201 after activeXTemplate, and 0x202 goes on to the XML flag and the page fields. Fields
  // absent from an old record keep their values, except writeXmlParts, which becomes false.
  if (version >= 0x201) ar >> activeXTemplate;
  writeXmlParts = false;
  if (version >= 0x202) {
    writeXmlParts = LoadBool(ar);
    BYTE flag = 0;
    ar >> flag;
    // Only the value 1 counts as on here, unlike LoadBool, which takes every non-zero byte.
    activeXPage = flag == 1;
    ar >> flag;
    javaPage = flag == 1;
    ar >> javaPageName >> javaTemplate;
  }
}

CString KcPublishProfile::GetWorldName() const { return GetPathFileName(outputPath, true); }

// The separator follows the style of the URL: "host/worlds" becomes "host/worlds/", while
// "share\worlds", without a slash, gets a backslash. An empty URL stays empty.
CString KcPublishProfile::GetServerURL(bool withSeparator) const {
  CString url = serverURL;
  if (withSeparator && !url.IsEmpty() && url.Right(1) != "/" && url.Right(1) != "\\")
    url += url.Find('/') >= 0 ? "/" : "\\";
  return url;
}

CString KcPublishProfile::GetDefaultProfileName() {
  CString text;
  text.LoadString(IDS_DEFAULT_PROFILE_NAME);
  return text;
}

void KcPublishProfileDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kListVersion << static_cast<WORD>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) GetNext(position)->Serialize(ar);
    return;
  }
  WORD version = 0;
  WORD count = 0;
  ar >> version;
  if (version != kListVersion) AfxThrowUserException();
  ar >> count;
  // The smallest profile record: version, eight bytes of strings and flags
  // before the connections, the connection list and the fixed fields.
  CheckCountFits(ar, count, 36);
  for (WORD index = 0; index < count; ++index) {
    // The list owns a profile only after AddTail, so a record that fails to load is deleted here
    // before the exception goes on. Profiles read before it stay in the list.
    auto* profile = new KcPublishProfile;
    try {
      profile->Serialize(ar);
    } catch (...) {
      delete profile;
      throw;
    }
    AddTail(profile);
  }
}

// Case is ignored and the first match wins; the profile returned still belongs to the list.
KcPublishProfile* KcPublishProfileDLP::FindByName(const CString& profileName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcPublishProfile* profile = GetNext(position);
    if (profile->name.CompareNoCase(profileName) == 0) return profile;
  }
  return nullptr;
}

void KcPublishProfileDLP::DeleteAll() {
  while (!IsEmpty()) delete RemoveHead();
}
