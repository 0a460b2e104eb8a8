/*
 * Keeps a local copy of the worlds and uploaded files that a group of servers shares through one
 * database. Start runs a first pass, and a thread then repeats it until Stop. Each pass compares
 * what the database lists with what was mirrored last, writes what is new or changed, removes what
 * is gone, and has the gateway unload the worlds concerned. Stored goes the other way and puts a
 * local file into the database. m_lock guards the connection and the record of mirrored items,
 * which a manifest file carries over a restart; m_stopLock guards only the stop flag.
 */
#include "korweb/shared_worlds.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/dblink/connect_string.h"
#include "common/dblink/large_values.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/postgres_large_values.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/blob.h"
#include "datapak/row.h"
#include "korweb/request_target.h"

namespace korweb {
namespace {

// The table of the group's uploads: an upload's store gives its row a new
// id, so a changed id is a changed file.
constexpr char kCreatePostgres[] =
    "create table if not exists korweb_files (id bigserial primary key, path varchar(1024) not null unique, "
    "content bytea not null)";
// An update alone would keep the row's id, and the other servers would not notice the new content,
// so the id is drawn from the sequence again.
constexpr char kStorePostgres[] =
    "insert into korweb_files (path, content) values (?, ?) on conflict (path) do update set content = "
    "excluded.content, id = nextval(pg_get_serial_sequence('korweb_files', 'id'))";
// With autoincrement SQLite does not reuse the id of a deleted row, so an old id cannot come to
// mean new content.
constexpr char kCreateSqlite[] =
    "create table if not exists korweb_files (id integer primary key autoincrement, path varchar(1024) not null "
    "unique, content blob not null)";
// Replacing deletes the row with the same path and inserts another, which brings the new id.
constexpr char kStoreSqlite[] = "insert or replace into korweb_files (path, content) values (?, ?)";
constexpr char kListFiles[] = "select id, path from korweb_files";
// Read by id and not by path, so the content belongs to the id that was listed; a file stored
// again since then yields no row.
constexpr char kReadFile[] = "select content from korweb_files where id = ?";

// The prefix of files being written: the uploads' own, which a server
// starting up removes when a killed one left them.
constexpr char kHiddenPrefix[] = ".korweb-upload-";
constexpr char kManifest[] = ".korweb-shared";

// The length is passed along because world files are binary and may hold zero bytes, where a plain
// C string would end.
std::string Text(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

// "a/b.kor" gives "a" and "b.kor", an empty path gives no segments, and "a//b" keeps an empty one
// in the middle. The segments are not checked here.
std::vector<std::string> Segments(const std::string& relativePath) {
  std::vector<std::string> segments;
  std::stringstream stream(relativePath);
  for (std::string segment; std::getline(stream, segment, '/');) segments.push_back(segment);
  return segments;
}

// A write may take only part of the data, so the rest is offered again. A result of zero counts as
// failure, or the loop might never end; an empty buffer succeeds without a write.
bool WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The file's bytes onto the descriptor, a piece at a time.
bool CopyFile(const std::string& source, int fd) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // One mebibyte on the heap bounds the memory used, whatever the size of the file.
  std::vector<char> piece(1 << 20);
  bool copied = true;
  for (;;) {
    const ssize_t n = read(in, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero is the end of the file; a negative result is a read error, and the copy is then
      // incomplete.
      copied = n == 0;
      break;
    }
    if (!WriteFully(fd, piece.data(), static_cast<size_t>(n))) {
      copied = false;
      break;
    }
  }
  close(in);
  return copied;
}

// The text of a database exception (or another of the class library's).
std::string ExceptionReason(CException* exception) {
  char text[512] = "";
  exception->GetErrorMessage(text, sizeof text);
  // Frees the exception, so a handler must not touch it after this call.
  exception->Delete();
  return text;
}

}  // namespace

// The folder is relative to the worlds root: with "shared", a world "sales" is kept at
// shared/sales.kor below it. Nothing is opened before Start or Stored.
KcSharedWorlds::KcSharedWorlds(KcWorldGateway& gateway, const KcWorldsFolder& worlds, std::string dsn,
                               std::string folder)
    : m_gateway(gateway), m_worlds(worlds), m_dsn(std::move(dsn)), m_folder(std::move(folder)) {}

// The thread uses this object and must be joined before the members go; destroying a joinable
// std::thread would also end the process.
KcSharedWorlds::~KcSharedWorlds() { Stop(); }

KcKorwebLog& KcSharedWorlds::Log() {
  static KcKorwebLog standardError;
  return m_log ? *m_log : standardError;
}

bool KcSharedWorlds::Start(std::string& reason) {
  LoadManifest();
  // The first pass runs on the caller's thread, so its failure reaches the caller and no thread is
  // started.
  if (!Sync(reason)) return false;
  {
    std::lock_guard<std::mutex> guard(m_stopLock);
    // Cleared before the thread exists, because Run leaves at once when it finds the flag set, as
    // it is after a Stop.
    m_stopping = false;
  }
  m_thread = std::thread([this] { Run(); });
  return true;
}

void KcSharedWorlds::Stop() {
  {
    std::lock_guard<std::mutex> guard(m_stopLock);
    // Set under the lock that Run holds between testing the flag and waiting, so the wake-up below
    // cannot fall in between and be lost.
    m_stopping = true;
  }
  m_wake.notify_all();
  // Joined before m_lock is taken: a running pass needs that lock, and waiting for the thread
  // while holding it would deadlock. Without a running thread this step is skipped, so Stop may be
  // called twice.
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> guard(m_lock);
  Disconnect();
}

void KcSharedWorlds::Run() {
  std::unique_lock<std::mutex> guard(m_stopLock);
  while (!m_stopping) {
    // Waits first, since Start has just made a pass. A spurious wake-up merely brings the next
    // pass forward.
    m_wake.wait_for(guard, std::chrono::milliseconds(kPollMilliseconds));
    if (m_stopping) break;
    // Released for the pass, so Stop can set the flag without waiting for the database.
    guard.unlock();
    std::string reason;
    if (!Sync(reason))
      Log().WriteThrottled("shared worlds", KeLogLevel::Error,
                           "the shared worlds of " + m_dsn + " cannot be read: " + reason);
    guard.lock();
  }
}

bool KcSharedWorlds::Connect(std::string& reason) {
  // The caller holds m_lock. An open connection is reused, and the steps below run only for a new
  // one.
  if (m_database && m_database->IsOpen()) return true;
  auto database = std::make_unique<KcOdbcDatabase>();
  try {
    const CString connect = "DSN=" + QuoteConnectStringValue(m_dsn.c_str()) + ";";
    // A result other than plain success is accepted when the connection is open all the same, as
    // with a driver that only adds a warning.
    if (database->CustomOpenEx(connect, CDatabase::noOdbcDialog) != SQL_SUCCESS && !database->IsOpen()) {
      reason = "the data source " + m_dsn + " cannot be opened";
      return false;
    }
    KcSchemaMgr schema(static_cast<CDatabase*>(database.get()));
    KeDBMSType type = GENERIC;
    if (!schema.GetDbmsType(type) || (type != POSTGRESQL && type != SQLITE)) {
      reason = "the data source " + m_dsn + " is no PostgreSQL (or SQLite) database";
      return false;
    }
    m_postgres = type == POSTGRESQL;
    CString ignored;
    database->ExecuteSQL(m_postgres ? kCreatePostgres : kCreateSqlite, ignored);
  } catch (CException* exception) {
    reason = ExceptionReason(exception);
    return false;
  }
  // Kept only after every step worked, so m_database is never a connection whose type is unknown
  // or whose table is missing.
  m_database = std::move(database);
  return true;
}

void KcSharedWorlds::Disconnect() {
  if (!m_database) return;
  try {
    m_database->Close();
  } catch (CException* exception) {
    // An error while closing is dropped: the object is discarded either way, and Connect makes a
    // new one.
    exception->Delete();
  }
  m_database.reset();
}

bool KcSharedWorlds::Sync(std::string& reason) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!Connect(reason)) return false;
  // Files are looked at only when the worlds went through; a failure in either ends the pass.
  const bool done = SyncWorlds(reason) && SyncFiles(reason);
  // A connection that failed is made again at the next pass.
  if (!done) Disconnect();
  return done;
}

bool KcSharedWorlds::SyncWorlds(std::string& reason) {
  KcSchemaMgr schema(static_cast<CDatabase*>(m_database.get()));
  std::map<std::string, std::string> signatures;
  // Without the table no signature is collected, and the last loop then removes the worlds
  // mirrored before.
  if (schema.IsTableInstalled(RIRIRAVIS2)) {
    // A world's signature: its row, the time of its last change and the
    // highest id of each of its parts' tables (a part stored anew has a
    // new id).
    const auto tableName = [&schema](KeKorTable table) {
      CString owner, name;
      schema.GetTableName(table, owner, name);
      return Text(owner.IsEmpty() ? name : owner + "." + name);
    };
    // Column 0 is the name; the signature is built from all columns after it, including the
    // subselects added below.
    std::string select = "select w.name, w.id, w.date_modified";
    for (KeKorTable parts : {KORSCENES2, KORQUERIES2, KORCONTENT2})
      if (schema.IsTableInstalled(parts))
        select += ", (select max(p.id) from " + tableName(parts) + " p where p.world_key = w.name_key)";
    select += " from " + tableName(RIRIRAVIS2) + " w";
    KcRowDLP rows;
    CString error;
    if (!schema.ExecSelectODBC(select.c_str(), &rows, 0, &error)) {
      reason = Text(error);
      return false;
    }
    for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
      const KcRow* row = rows.GetNext(position);
      CString value;
      row->GetColumnValue(0, value);
      // Blanks around the name would otherwise become part of the file name and of the key.
      value.Trim();
      const std::string name = Text(value);
      std::string signature;
      for (int i = 1; i < row->GetColumnCount(); ++i) {
        CString part;
        row->GetColumnValue(i, part);
        // With id 7 and highest part ids 41, 12 and 3 this gives 7, the date, 41, 12 and 3, each
        // followed by a bar; a part stored as 42 changes it. Without the bars, ids 1 and 12 would
        // read the same as 11 and 2.
        signature += Text(part) + "|";
      }
      // The name becomes a file and a folder name, so one that is not plain must not get into the
      // map.
      if (IsPlainName(name))
        signatures[name] = signature;
      else
        Log().WriteThrottled("shared world name " + name, KeLogLevel::Warning,
                             "the shared world \"" + name + "\" is not served: its name is no plain file name");
    }
    while (!rows.IsEmpty()) rows.RemoveHead()->Release();
  }
  bool changed = false;
  for (const auto& [name, signature] : signatures) {
    const auto mirrored = m_mirroredWorlds.find(name);
    if (mirrored != m_mirroredWorlds.end() && mirrored->second.signature == signature) continue;
    KcBlob* access = nullptr;
    KcBlob* world = nullptr;
    CString error;
    if (!schema.GetPublishedWorld(name.c_str(), &access, &world, &error)) {
      reason = "the world " + name + " cannot be read: " + Text(error);
      return false;
    }
    CString accessBytes, worldBytes;
    // Both contents are copied out before the blobs are released, and the release happens whether
    // or not the reading worked.
    const bool read = access->GetFileContents(accessBytes, &error) && world->GetFileContents(worldBytes, &error);
    access->Release();
    world->Release();
    if (!read) {
      reason = "the world " + name + " cannot be read: " + Text(error);
      return false;
    }
    // A world file stored in both places (kvrepo's publish) holds the whole
    // world: it has no access file of its own.
    KsMirroredWorld placed{signature, {m_folder + "/" + name + ".kor"}};
    // files[0] is the world file and files[1], if present, the access file: shared/sales.kor and
    // shared/sales/sales.kwa for the world "sales".
    if (accessBytes != worldBytes) placed.files.push_back(m_folder + "/" + name + "/" + name + ".kwa");
    // The access file goes first, so a new world file does not appear before the access file that
    // belongs to it.
    if ((placed.files.size() > 1 && !Place(placed.files[1], Text(accessBytes), reason)) ||
        !Place(placed.files[0], Text(worldBytes), reason))
      return false;
    // A world that had an access file and now comes as one whole file would otherwise keep the
    // outdated one.
    if (mirrored != m_mirroredWorlds.end())
      for (const std::string& file : mirrored->second.files)
        if (std::find(placed.files.begin(), placed.files.end(), file) == placed.files.end()) Remove(file);
    // Unloaded only once the new files are in place, so that the next opening reads them.
    UnloadWorldOf(placed.files[0]);
    // Recorded last: after a failed write the old signature remains, and the next pass tries the
    // world again.
    m_mirroredWorlds[name] = placed;
    // The iterator from before the insertion still compares correctly, because inserting into a
    // std::map invalidates none.
    Log().Write(KeLogLevel::Info, "shared world " + name + (mirrored == m_mirroredWorlds.end() ? " added" : " updated"));
    changed = true;
  }
  for (auto it = m_mirroredWorlds.begin(); it != m_mirroredWorlds.end();) {
    if (signatures.count(it->first)) {
      ++it;
      continue;
    }
    for (const std::string& file : it->second.files) Remove(file);
    // The world file's path is enough, as UnloadWorldOf derives both paths of the world from it.
    UnloadWorldOf(m_folder + "/" + it->first + ".kor");
    Log().Write(KeLogLevel::Info, "shared world " + it->first + " removed");
    it = m_mirroredWorlds.erase(it);
    changed = true;
  }
  if (changed) SaveManifest();
  return true;
}

bool KcSharedWorlds::SyncFiles(std::string& reason) {
  KcSchemaMgr schema(static_cast<CDatabase*>(m_database.get()));
  KcRowDLP rows;
  CString error;
  if (!schema.ExecSelectODBC(kListFiles, &rows, 0, &error)) {
    reason = Text(error);
    return false;
  }
  std::map<std::string, std::string> ids;
  for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
    const KcRow* row = rows.GetNext(position);
    CString id, path;
    row->GetColumnValue(0, id);
    row->GetColumnValue(1, path);
    ids[Text(path)] = Text(id);
  }
  while (!rows.IsEmpty()) rows.RemoveHead()->Release();
  bool changed = false;
  std::vector<std::string> touched;
  for (const auto& [path, id] : ids) {
    const auto mirrored = m_mirroredFiles.find(path);
    // The same id means the same content, so the file is not read again.
    if (mirrored != m_mirroredFiles.end() && mirrored->second == id) continue;
    KcSqlParams params;
    params.AddInteger(static_cast<int32_t>(std::strtol(id.c_str(), nullptr, 10)));
    KcLOTempFile* file = nullptr;
    CString readError;
    const KeLargeValueRead read = ReadLargeValue(m_database.get(), m_postgres ? POSTGRESQL : SQLITE, kReadFile,
                                                 params, 0, file, &readError);
    // Stored again since the list was read: the next pass takes it.
    if (read == KeLargeValueRead::NoRow) continue;
    if (read != KeLargeValueRead::Found || file == nullptr) {
      // The temporary file is counted by reference and must be released on the failing path too,
      // if one was handed out.
      if (file) file->Release();
      reason = "the shared file " + path + " cannot be read: " + Text(readError);
      return false;
    }
    // The value's file is copied a piece at a time: an upload may be large.
    const std::string source = Text(file->GetFileName());
    const bool placed = Place(path, [&source](int fd) { return CopyFile(source, fd); }, reason);
    file->Release();
    if (!placed) return false;
    // Noted only after the file is in place, so a failed one is tried again at the next pass.
    m_mirroredFiles[path] = id;
    touched.push_back(path);
    changed = true;
  }
  for (auto it = m_mirroredFiles.begin(); it != m_mirroredFiles.end();) {
    if (ids.count(it->first)) {
      ++it;
      continue;
    }
    Remove(it->first);
    // The path is copied before the erase below destroys the key.
    touched.push_back(it->first);
    it = m_mirroredFiles.erase(it);
    changed = true;
  }
  // The worlds of the files, once all the pass's files are in place.
  for (const std::string& path : touched) UnloadWorldOf(path);
  if (changed) SaveManifest();
  return true;
}

bool KcSharedWorlds::Stored(const std::string& relativePath, const std::string& path, std::string& reason) {
  // A relative path equal to the full one means that no worlds folder was stripped from it; such a
  // file is not stored.
  if (relativePath == path || relativePath.empty()) {
    reason = "the file lies outside the worlds folder";
    return false;
  }
  std::lock_guard<std::mutex> guard(m_lock);
  if (!Connect(reason)) return false;
  try {
    KcSqlParams params;
    params.AddText(relativePath.c_str());
    params.AddFile(path.c_str());
    const CString statement = m_postgres ? kStorePostgres : kStoreSqlite;
    // The database is given the address of a local object. Unbind clears it on every way out,
    // exceptions included, and being declared after params it runs before they are destroyed.
    m_database->SetParams(&params);
    struct Unbind {
      KcOdbcDatabase* database;
      ~Unbind() { database->SetParams(nullptr); }
    } unbind{m_database.get()};
    // psqlODBC would hold the file whole: it goes in pieces.
    CString ignored;
    if (m_postgres)
      KcPostgresLargeValues::Execute(m_database.get(), statement, params);
    else
      m_database->ExecuteSQL(statement, ignored);
  } catch (CException* exception) {
    reason = ExceptionReason(exception);
    // Unbind has already run when the handler is entered, so the connection still existed for it.
    // The next Connect opens a new one.
    Disconnect();
    return false;
  }
  // The next pass finds the file as this server has it; its id is taken
  // then (written once more, the same bytes).
  return true;
}

bool KcSharedWorlds::Place(const std::string& relativePath, const std::string& bytes, std::string& reason) {
  return Place(relativePath, [&bytes](int fd) { return WriteFully(fd, bytes.data(), bytes.size()); }, reason);
}

bool KcSharedWorlds::Place(const std::string& relativePath, const std::function<bool(int)>& write,
                           std::string& reason) {
  const std::vector<std::string> segments = Segments(relativePath);
  if (segments.empty()) {
    reason = "an empty path";
    return false;
  }
  std::string folder = m_worlds.Root();
  for (size_t i = 0; i < segments.size(); ++i) {
    if (!IsPlainName(segments[i])) {
      reason = "not a path inside the worlds folder: " + relativePath;
      return false;
    }
    // The last segment is the file's own name: it is checked like the others but not made a
    // folder.
    if (i + 1 == segments.size()) break;
    folder += "/" + segments[i];
    // A folder on the way must be a real folder, never a link.
    struct stat info;
    // lstat looks at the entry itself, where stat would follow a link and report the folder behind
    // it.
    if (lstat(folder.c_str(), &info) != 0) {
      // EEXIST means that someone made the name between the two calls, which is not counted as a
      // failure.
      if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        reason = "cannot make " + folder + ": " + strerror(errno);
        return false;
      }
    } else if (!S_ISDIR(info.st_mode)) {
      reason = folder + " is no folder";
      return false;
    }
  }
  const std::string target = folder + "/" + segments.back();
  struct stat info;
  // A missing target is fine, and a regular file is replaced; a folder, link or device of that
  // name is refused.
  if (lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    reason = target + " is no file";
    return false;
  }
  return WriteInPlace(folder, segments.back(), write, reason);
}

bool KcSharedWorlds::WriteInPlace(const std::string& folder, const std::string& name,
                                  const std::function<bool(int)>& write, std::string& reason) {
  const std::string target = folder + "/" + name;
  // mkostemp replaces the six X's in this string. The file lies in the target's own folder, so the
  // rename stays within one file system.
  std::string hidden = folder + "/" + kHiddenPrefix + "XXXXXX";
  const int fd = mkostemp(hidden.data(), O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot write in " + folder + ": " + strerror(errno);
    return false;
  }
  // mkostemp creates the file for its owner alone; the mode is widened so that other accounts can
  // read the mirrored file.
  bool written = fchmod(fd, 0644) == 0 && write(fd);
  // Saved at once, since close may overwrite errno.
  const int error = errno;
  if (close(fd) != 0) written = false;
  // The rename swaps the file in one step, so a reader sees the old content or the new, not a
  // half-written file. After a failure the temporary file is removed and the target stays as it
  // was.
  if (!written || rename(hidden.c_str(), target.c_str()) != 0) {
    reason = "cannot write " + target + ": " + strerror(written ? errno : error);
    unlink(hidden.c_str());
    return false;
  }
  return true;
}

void KcSharedWorlds::Remove(const std::string& relativePath) {
  const std::vector<std::string> segments = Segments(relativePath);
  // A path that does not resolve, such as a file already gone, is passed over without an error.
  if (!m_worlds.ResolveFile(segments)) return;
  std::string path = m_worlds.Root();
  for (const std::string& segment : segments) path += "/" + segment;
  unlink(path.c_str());
}

void KcSharedWorlds::UnloadWorldOf(const std::string& relativePath) {
  std::vector<std::string> segments = Segments(relativePath);
  if (segments.empty()) return;
  std::string name = segments.back();
  segments.pop_back();
  // Both "shared/sales.kor" and "shared/sales/logo.png" lead to the world "sales" in "shared": the
  // first by cutting the ending, the second by taking the file's folder. The ending matches in any
  // case, and ".kor" alone is no world name.
  if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".kor") == 0) {
    name.resize(name.size() - 4);
  } else {
    // A file of a world's folder.
    if (segments.empty()) return;
    name = segments.back();
    segments.pop_back();
  }
  // The world data server keys a world by the real path it was opened
  // at: its access file, or its world file.
  std::string base = m_worlds.Root();
  for (const std::string& segment : segments) base += "/" + segment;
  for (const std::string& path : {base + "/" + name + "/" + name + ".kwa", base + "/" + name + ".kor"}) {
    char real[PATH_MAX];
    // realpath fails for a file that was just removed; the path as built is then used, so the
    // world is still unloaded.
    m_gateway.UnloadWorld(realpath(path.c_str(), real) ? std::string(real) : path);
  }
}

// With the remembered signatures a restart skips unchanged content, and the first pass can still
// remove what left the database while the server was down. A missing manifest gives no lines, and
// everything is mirrored again.
void KcSharedWorlds::LoadManifest() {
  std::lock_guard<std::mutex> guard(m_lock);
  std::ifstream manifest(m_worlds.Root() + "/" + kManifest);
  for (std::string line; std::getline(manifest, line);) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    // A world line holds the word, name, signature and then its files, separated by tabs; a file
    // line has exactly three fields. Lines of another shape are ignored.
    if (fields.size() >= 3 && fields[0] == "world") {
      m_mirroredWorlds[fields[1]] = KsMirroredWorld{fields[2], std::vector<std::string>(fields.begin() + 3, fields.end())};
    } else if (fields.size() == 3 && fields[0] == "file") {
      m_mirroredFiles[fields[1]] = fields[2];
    }
  }
}

// Called with m_lock held, as it reads both maps. The whole list is written anew each time, and a
// failure is only logged, because the running server works from the maps.
void KcSharedWorlds::SaveManifest() {
  std::string text;
  for (const auto& [name, world] : m_mirroredWorlds) {
    text += "world\t" + name + "\t" + world.signature;
    for (const std::string& file : world.files) text += "\t" + file;
    text += "\n";
  }
  for (const auto& [path, id] : m_mirroredFiles) text += "file\t" + path + "\t" + id + "\n";
  std::string reason;
  const auto writeText = [&text](int fd) { return WriteFully(fd, text.data(), text.size()); };
  if (!WriteInPlace(m_worlds.Root(), kManifest, writeText, reason))
    Log().WriteThrottled("shared manifest", KeLogLevel::Warning, "the list of shared worlds cannot be kept: " + reason);
}

}  // namespace korweb
