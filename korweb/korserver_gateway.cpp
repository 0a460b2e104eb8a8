/*
 * Carries the gateway's calls to KorServer's COM interfaces and turns their answers into standard
 * strings, file descriptors and HRESULTs. KcKorServerGateway owns the world server: Create must
 * succeed before sessions, data source tests or unloads work, and ShutDown lets the server go.
 * MakeSession wraps each new server session in a KcKorServerSession, which holds its own
 * references and does the per-session work of opening files, queries, packets and statements.
 * Interface pointers are raw, so the methods release what they were given on their way out,
 * failures included.
 */
#include "korweb/korserver_gateway.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "platform/kernel/codepage.h"
#include "platform/kernel/environment.h"
#include "platform/ole/com.h"

namespace korweb {
namespace {

// Takes ownership of the string: it is freed here, so the caller must not use it again. Null gives
// an empty string, which lets callers pass an output argument that a failed call never filled in.
// The length comes from SysStringLen, so a zero character inside the text does not cut it short.
std::string TakeText(BSTR text) {
  if (!text) return std::string();
  std::string out = korvane::Utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
  SysFreeString(text);
  return out;
}

// The world manager's answer for a world it has not loaded (STG_E_PATHNOTFOUND).
constexpr HRESULT kWorldNotLoaded = static_cast<HRESULT>(0x80030003u);

std::u16string Wide(const std::string& text) { return korvane::Utf8ToUtf16(text); }

// Takes the pointer by reference and nulls it, so a second call on the same variable does nothing.
// The clean-up blocks below rely on this, as they run whether or not a pointer was filled in or
// already released.
template <typename T>
void ReleaseNow(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Files are asked for in the binary form of this platform, uncompressed.
tagFILEFORMAT BinaryFormat() {
  tagFILEFORMAT format{};
  format.m_size = sizeof format;
  format.m_format = FORMAT_BINARY;
  format.m_platform = PLATFORM_WIN32;
  format.m_dataformat = DATAFORMAT_ROWSET;
  return format;
}

// Opens the request file's file, then lets the request file go (the open
// descriptor keeps the bytes when the server removes its file).
HRESULT OpenRequestFile(IRequestFile*& file, KcServedFile& served, std::string& error) {
  // Consumes the caller's reference on every path and leaves the pointer null. On success the
  // descriptor passes to the caller through served, and nothing here closes it; on a failed open
  // or fstat served.fd is -1.
  BSTR name = nullptr;
  HRESULT result = file->get_FileName(&name);
  // The name is taken before the result is checked, so its string is freed on failure too.
  const std::string path = TakeText(name);
  if (FAILED(result)) {
    ReleaseNow(file);
    return result;
  }
  // A packet file goes with its request file: open it first.
  served.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ReleaseNow(file);
  struct stat info;
  if (served.fd < 0 || fstat(served.fd, &info) != 0) {
    // The descriptor can be open here when only fstat failed; it is closed so that a failure never
    // hands one out.
    if (served.fd >= 0) close(served.fd);
    served.fd = -1;
    error = "the file " + path + " cannot be opened";
    return E_FAIL;
  }
  served.size = static_cast<unsigned long long>(info.st_size);
  return S_OK;
}

// A failed fetch of an item that has no file beside the world file, where
// the world data server looks for it: "not found", named without a path.
HRESULT MissingItem(HRESULT result, const std::string& world, const std::string& fileName, const char* what,
                    std::string& error) {
  // For world "/w/city.kor" and file "roads.qry" this looks at "/w/roads.qry". Only a plain ENOENT
  // turns the failure into "not found". A file that exists, a path that cannot be examined for
  // another reason, or a world name without a slash keeps the server's own result and error text.
  const size_t slash = world.rfind('/');
  struct stat info;
  // The order matters: errno is read only after stat has failed, as a successful call does not set
  // it to anything meaningful.
  if (!FAILED(result) || slash == std::string::npos ||
      stat((world.substr(0, slash + 1) + fileName).c_str(), &info) == 0 || errno != ENOENT)
    return result;
  error = std::string("No such ") + what;
  return KORWEB_E_NOT_FOUND;
}

// Must be called before the context is released, since the text is asked of the context itself. A
// null context or a failed call gives an empty string.
std::string ContextError(IRequestContext* context) {
  BSTR text = nullptr;
  if (!context || FAILED(context->GetLastError(&text))) return std::string();
  return TakeText(text);
}

// One KorServer session: the manager that made it, the session, its id and
// the client address it was made for.
class KcKorServerSession final : public KcGatewaySession {
 public:
  KcKorServerSession(ISessionManager* manager, ISession* session, std::u16string address)
      : m_manager(manager), m_session(session), m_address(std::move(address)) {
    // The session takes references of its own, so MakeSession can release its local pointers right
    // after making it.
    m_manager->AddRef();
    m_session->AddRef();
    m_session->get_SessionId(&m_id);
  }
  ~KcKorServerSession() override {
    m_session->Release();
    m_manager->Release();
  }

  // Looks the id up again and compares the object found with the one held. The reference held here
  // keeps the object's address from being reused, so an equal pointer means the same session and
  // not a later one that was given the same id.
  bool IsAlive() override {
    ISession* found = nullptr;
    if (FAILED(m_manager->GetSession(m_id, m_address.c_str(), &found)) || !found) return false;
    const bool same = found == m_session;
    // The lookup returned a reference of its own; it is dropped after the comparison, and the
    // pointer is not used again.
    found->Release();
    return same;
  }
  HRESULT Touch() override { return m_session->Touch(); }
  HRESULT UpdateRequestTime() override { return m_session->UpdateRequestTime(); }
  HRESULT End() override {
    // The id may belong to another session by now: end only this one.
    if (!IsAlive()) return S_FALSE;
    return m_manager->EndSession(m_id, m_address.c_str());
  }

  // Fetches the scene, image or library through a resource context, asks it for a file in the
  // binary format and opens that file. The three kinds share the steps after the fetch through
  // their common IFileCache base.
  HRESULT GetResourceFile(const std::string& world, KcResourceKind kind, const std::string& name,
                          const std::string& type, KcServedFile& file, std::string& error) override {
    IWorld* pWorld = nullptr;
    IRequestContext* context = nullptr;
    HRESULT result = OpenResourceContext(world, pWorld, context, error);
    // A null world means nothing was acquired, so there is nothing to release. A failed result
    // with a world goes on to the releases at the end.
    if (!pWorld) return result;
    IFileCache* cache = nullptr;
    if (SUCCEEDED(result)) {
      const std::u16string wideName = Wide(name), wideType = Wide(type);
      if (kind == KcResourceKind::Scene) {
        IScene* scene = nullptr;
        result = pWorld->GetScene(context, wideName.c_str(), &scene);
        // The reference moves to cache without an AddRef, so the single release of cache below
        // balances the fetch.
        cache = scene;
      } else if (kind == KcResourceKind::Image) {
        IStockData* stock = nullptr;
        result = pWorld->GetStockData(context, wideName.c_str(), wideType.c_str(), &stock);
        cache = stock;
      } else {
        ILibrary* library = nullptr;
        result = pWorld->GetLibrary(context, wideName.c_str(), wideType.c_str(), &library);
        cache = library;
      }
      if (FAILED(result)) {
        // The context's text comes first, because MissingItem replaces it only when the file is
        // really absent. Scene "a" is looked for as "a.scn"; the other kinds use the type as their
        // extension.
        error = ContextError(context);
        result = MissingItem(result, world, name + "." + (kind == KcResourceKind::Scene ? "scn" : type),
                             kind == KcResourceKind::Scene   ? "scene"
                             : kind == KcResourceKind::Image ? "image"
                                                             : "library",
                             error);
      }
    }
    if (SUCCEEDED(result) && cache) {
      tagFILEFORMAT format = BinaryFormat();
      IRequestFile* requestFile = nullptr;
      result = cache->GetFile(&format, &requestFile);
      if (SUCCEEDED(result) && requestFile) result = OpenRequestFile(requestFile, file, error);
      // OpenRequestFile has already nulled the pointer if it ran; this covers a GetFile that
      // failed yet filled it in.
      ReleaseNow(requestFile);
    }
    ReleaseNow(cache);
    ReleaseNow(context);
    ReleaseNow(pWorld);
    return result;
  }

  // Works with two contexts: a resource context to find the stored query, then a query context to
  // run it. The second one's request id is what the caller later passes to GetNextDataPacket and
  // CloseRequest.
  HRESULT OpenQuery(const std::string& world, const std::string& query, const std::string& arguments,
                    const KcSpatialBox* box, unsigned& requestId, std::string& error) override {
    IWorld* pWorld = nullptr;
    IRequestContext* lookup = nullptr;
    HRESULT result = OpenResourceContext(world, pWorld, lookup, error);
    if (!pWorld) return result;
    IQuery* pQuery = nullptr;
    if (SUCCEEDED(result)) {
      result = pWorld->GetQuery(lookup, Wide(query).c_str(), &pQuery);
      if (FAILED(result)) {
        error = ContextError(lookup);
        result = MissingItem(result, world, query + ".qry", "query", error);
      }
    }
    IRequestContext* context = nullptr;
    if (SUCCEEDED(result)) {
      tagFILEFORMAT format = BinaryFormat();
      const std::u16string wideArguments = Wide(arguments);
      BSTR message = nullptr;
      // With a box, the query is also limited by the four edges on the named index column; without
      // one, only the arguments apply.
      if (box) {
        result = pWorld->CreateSpatialQueryContext(m_session, pQuery, box->left, box->top, box->right, box->bottom,
                                                   Wide(box->indexColumn).c_str(), wideArguments.c_str(), -1,
                                                   &format, &context, &message);
      } else {
        result = pWorld->CreateQueryContext(m_session, pQuery, wideArguments.c_str(), -1, &format, &context,
                                            &message);
      }
      const std::string text = TakeText(message);
      // An empty message leaves an earlier error text in place, such as that of a failed lookup.
      if (!text.empty()) error = text;
    }
    if (SUCCEEDED(result) && context) {
      long id = 0;
      result = context->get_RequestId(&id);
      requestId = static_cast<unsigned>(id);
    }
    // Only the local references go here. GetNextDataPacket finds the request again by its id
    // through the session.
    ReleaseNow(context);
    ReleaseNow(pQuery);
    ReleaseNow(lookup);
    ReleaseNow(pWorld);
    return result;
  }

  HRESULT GetNextDataPacket(const std::string& world, unsigned requestId, unsigned waitMilliseconds,
                            KcServedFile& packet, std::string& error) override {
    IWorld* pWorld = nullptr;
    HRESULT result = m_session->GetWorld(Wide(world).c_str(), &pWorld);
    if (FAILED(result)) return result;
    IRequestContext* context = nullptr;
    result = m_session->GetRequestContext(static_cast<long>(requestId), &context);
    if (FAILED(result)) {
      ReleaseNow(pWorld);
      // An id the session cannot find is reported as a bad argument, whatever code the session
      // gave.
      return E_INVALIDARG;
    }
    IRequestFile* file = nullptr;
    result = pWorld->GetNextDataPacket(context, &file, waitMilliseconds);
    // Only S_OK with a file fills in the packet. Any other success code goes back to the caller
    // unchanged with the packet untouched, so callers must tell S_OK from other successes and not
    // just test for failure.
    if (result == S_OK && file)
      result = OpenRequestFile(file, packet, error);
    else if (FAILED(result))
      error = ContextError(context);
    ReleaseNow(file);
    ReleaseNow(context);
    ReleaseNow(pWorld);
    return result;
  }

  HRESULT CloseRequest(unsigned requestId) override { return m_session->CloseRequest(static_cast<long>(requestId)); }

  HRESULT ExecuteStatement(const std::string& world, const std::string& connection, const std::string& statement,
                           std::string& resultText) override {
    IWorld* pWorld = nullptr;
    HRESULT result = m_session->GetWorld(Wide(world).c_str(), &pWorld);
    if (FAILED(result)) return result;
    IRequestContext* context = nullptr;
    BSTR message = nullptr;
    result = pWorld->CreateExecuteContext(m_session, Wide(connection).c_str(), Wide(statement).c_str(), &context,
                                          &message);
    // Holds the message from creating the context, which stays as the answer if that step failed.
    // Once a context exists, the text of ExecuteRequest replaces it, even when that text is empty.
    resultText = TakeText(message);
    if (SUCCEEDED(result) && context) {
      BSTR text = nullptr;
      result = context->ExecuteRequest(&text);
      resultText = TakeText(text);
    }
    ReleaseNow(context);
    ReleaseNow(pWorld);
    return result;
  }

 private:
  // The session's world and a resource context on it (the world is null
  // when the session has none of that name).
  HRESULT OpenResourceContext(const std::string& world, IWorld*& pWorld, IRequestContext*& context,
                              std::string& error) {
    // Leaves the caller with one of three states: no world and a failure, a world with a failed
    // context, or both. Callers test the world pointer first and the result after it.
    HRESULT result = m_session->GetWorld(Wide(world).c_str(), &pWorld);
    if (FAILED(result)) {
      pWorld = nullptr;
      return result;
    }
    BSTR message = nullptr;
    result = pWorld->CreateResourceContext(m_session, &context, &message);
    // Overwrites the caller's error on success as well, so it is then whatever message came with
    // the context, often none.
    error = TakeText(message);
    return result;
  }

  // Both pointers are owned: the constructor adds a reference to each and the destructor releases
  // it.
  ISessionManager* m_manager;
  ISession* m_session;
  unsigned m_id = 0;
  // Kept because the manager's GetSession and EndSession take the address along with the id.
  std::u16string m_address;
};

}  // namespace

KcKorServerGateway::~KcKorServerGateway() { ShutDown(); }

HRESULT KcKorServerGateway::Create() {
  // A second call while a server exists changes nothing and does not start the watchdog again.
  if (m_pServer) return S_OK;
  HRESULT result = CoCreateInstance(CLSID_WorldServer, nullptr, CLSCTX_INPROC_SERVER, IID_IWorldServer,
                                    reinterpret_cast<void**>(&m_pServer));
  m_createResult = result;
  if (FAILED(result)) {
    // The other methods take a non-null pointer to mean a working server, so it is cleared after a
    // failure.
    m_pServer = nullptr;
    return result;
  }
  // The watchdog ends idle requests, sessions and worlds.
  m_pServer->StartWatchdog(WATCHDOG_DEFAULT_SETTINGS);
  return S_OK;
}

// Runs from the destructor too; after an explicit call the null pointer makes the second one
// return at once. The watchdog stops before the worlds are unloaded, and the server is released
// last because the world manager is reached through it.
void KcKorServerGateway::ShutDown() {
  if (!m_pServer) return;
  m_pServer->StopWatchdog();
  m_pServer->StopSnapshotLog();
  IWorldManager* manager = nullptr;
  if (SUCCEEDED(m_pServer->GetWorldManager(&manager)) && manager) {
    unsigned count = 0;
    manager->UnloadAllWorlds(&count);
    manager->Release();
  }
  m_pServer->Release();
  m_pServer = nullptr;
}

// The userName pointer alone chooses the kind of session. When it is set, password is dereferenced
// as well, so both must be given or neither.
HRESULT KcKorServerGateway::MakeSession(const std::string& world, const std::string& clientAddress,
                                        const std::string* userName, const std::string* password,
                                        std::shared_ptr<KcGatewaySession>& session, std::string& error) {
  // Cleared first, so no failure leaves the caller with an earlier session.
  session.reset();
  if (!m_pServer) return E_FAIL;
  ISessionManager* manager = nullptr;
  HRESULT result = m_pServer->GetSessionManager(&manager);
  if (FAILED(result)) return result;
  const std::u16string wideWorld = Wide(world), wideAddress = Wide(clientAddress);
  ISession* made = nullptr;
  if (userName)
    result = manager->CreateSession(wideWorld.c_str(), wideAddress.c_str(), Wide(*userName).c_str(),
                                    Wide(*password).c_str(), &made);
  else
    result = manager->CreateAnonymousSession(wideWorld.c_str(), wideAddress.c_str(), &made);
  if (SUCCEEDED(result) && made) session = std::make_shared<KcKorServerSession>(manager, made, wideAddress);
  if (made) made->Release();
  // A data source that did not open says why in its driver's words.
  ILoginErrorInfo* info = nullptr;
  if (FAILED(result) &&
      SUCCEEDED(manager->QueryInterface(IID_ILoginErrorInfo, reinterpret_cast<void**>(&info))) && info) {
    BSTR text = nullptr;
    if (SUCCEEDED(info->GetLastLoginError(&text))) error = TakeText(text);
    info->Release();
  }
  // Released only after the log-in error has been read, since that text is asked of the same
  // manager.
  manager->Release();
  // A success that produced no session becomes E_FAIL, so a caller that sees success can use the
  // pointer.
  return SUCCEEDED(result) && !session ? E_FAIL : result;
}

HRESULT KcKorServerGateway::CreateSession(const std::string& world, const std::string& clientAddress,
                                          const std::string& userName, const std::string& password,
                                          std::shared_ptr<KcGatewaySession>& session, std::string& error) {
  return MakeSession(world, clientAddress, &userName, &password, session, error);
}

HRESULT KcKorServerGateway::CreateAnonymousSession(const std::string& world, const std::string& clientAddress,
                                                   std::shared_ptr<KcGatewaySession>& session, std::string& error) {
  return MakeSession(world, clientAddress, nullptr, nullptr, session, error);
}

std::string KcKorServerGateway::CreateFailure() const {
  // The stored result is S_OK until Create runs, so the answer is empty before that as well.
  if (!FAILED(m_createResult)) return std::string();
  // KorServer is registered per settings folder (KORVANE_HOME), by korreg
  // from the folder of korweb's own programs.
  std::string programs = ".";
  char self[PATH_MAX];
  // readlink does not terminate the text, so its returned length is what bounds the copy. A
  // program at "/opt/k/korweb" gives "/opt/k"; if the link cannot be read, "." stands in.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    programs.assign(self, static_cast<size_t>(length));
    programs.erase(programs.rfind('/'));
  }
  char code[16];
  snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(m_createResult));
  const std::string home = korvane::SettingsFolder();
  const std::string why = m_createResult == REGDB_E_CLASSNOTREG
                              ? "KorServer is not registered in the settings folder " + home
                              : "KorServer could not be loaded from its registered module";
  return "the world data server cannot be created (" + std::string(code) + ": " + why +
         "); register it and start korweb again: KORVANE_HOME=" + home + " " + programs + "/korreg register " +
         programs + "/libkorserver.so";
}

// Decides by the error text alone and ignores the result code. Without a server it explains the
// failed creation; with one it returns advice only for an unknown data source and an empty string
// for anything else.
std::string KcKorServerGateway::Diagnose(HRESULT /*result*/, const std::string& error) const {
  if (!m_pServer) return CreateFailure();
  // A data source that the driver manager has no definition of: KorServer's
  // words, or unixODBC's (IM002).
  if (error.find("is not defined on this server") == std::string::npos && error.find("IM002") == std::string::npos &&
      error.find("Data source name not found") == std::string::npos)
    return std::string();
  // A variable that is not set shows as "unset", which tells it apart from one set to an empty
  // value.
  const auto valueOf = [](const char* name) {
    const std::optional<std::string> value = korvane::EnvironmentValue(name);
    return value ? *value : std::string("unset");
  };
  std::string text = "the world's data source is unknown to the ODBC driver manager (ODBCINI=" + valueOf("ODBCINI") +
                     ", ODBCSYSINI=" + valueOf("ODBCSYSINI") + "); ";
  if (!m_environmentFile.empty())
    return text + "start korweb with the sample's environment: source " + m_environmentFile;
  return text + "set ODBCINI and ODBCSYSINI to the files that define it before starting korweb";
}

HRESULT KcKorServerGateway::GetRemoteDSNs(std::string& names) {
  names.clear();
  if (!m_pServer) return E_FAIL;
  BSTR list = nullptr;
  const HRESULT result = m_pServer->GetRemoteDSNs(&list);
  names = TakeText(list);
  return result;
}

HRESULT KcKorServerGateway::TestRemoteDSN(const std::string& dsn, const std::string& userName,
                                          const std::string& password, std::string& error) {
  error.clear();
  if (!m_pServer) return E_FAIL;
  BSTR text = nullptr;
  const HRESULT result =
      m_pServer->TestRemoteDSN(Wide(dsn).c_str(), Wide(userName).c_str(), Wide(password).c_str(), &text);
  // Taken on success and failure alike, so the string is freed and any text the server gave
  // reaches the caller.
  error = TakeText(text);
  return result;
}

HRESULT KcKorServerGateway::UnloadWorld(const std::string& world) {
  if (!m_pServer) return E_FAIL;
  IWorldManager* manager = nullptr;
  HRESULT result = m_pServer->GetWorldManager(&manager);
  if (FAILED(result)) return result;
  result = manager->UnloadWorld(Wide(world).c_str());
  manager->Release();
  // A world not loaded has nothing to unload.
  return result == kWorldNotLoaded ? S_OK : result;
}

HRESULT KcKorServerGateway::UnloadAllWorlds() {
  if (!m_pServer) return E_FAIL;
  IWorldManager* manager = nullptr;
  HRESULT result = m_pServer->GetWorldManager(&manager);
  if (FAILED(result)) return result;
  unsigned count = 0;
  result = manager->UnloadAllWorlds(&count);
  manager->Release();
  return result;
}

}  // namespace korweb
