// The worlds that the servers of a group share through one repository
// database (`--repository DSN`): every server mirrors them into its own
// worlds folder and serves them from there, so a world published once is
// served by all, each within a poll of the publish and without a restart.
//
// Two kinds of shared world come from the database:
//  - the repository's published worlds (its published-worlds table, with
//    their scenes, queries and images in the parts tables, as the studio's
//    repository publishing and `korworld publish` store them): each becomes
//    "<folder>/<name>.kor" (the world file the viewers open) and, when the
//    world has an access file of its own, "<folder>/<name>/<name>.kwa",
//    whose database storage has the world data server read the parts from
//    the repository itself;
//  - the files published to any one server of the group (uploads, the
//    studio's publishing to a web server): the server that took an upload
//    stores it in the table "korweb_files" (path relative to the worlds
//    folder, content, and an id that each store renews), and every server
//    writes it at that path.
// A poll (every 250 ms) reads each world's signature (its row id, the time
// it was last changed and the highest ids of its parts) and each upload's
// id; what changed is written beside its target under a hidden name and
// moved over it in one step, and the world it belongs to is unloaded from
// the world data server, so that its next session loads it anew. What left
// the database leaves the folder (only what the mirror wrote: a hidden
// manifest in the worlds folder lists it, also across restarts). A lost
// connection is made again at the next poll, the failure logged once a
// minute.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "korweb/dispatcher.h"
#include "korweb/korweb_log.h"
#include "korweb/world_gateway.h"
#include "korweb/worlds_folder.h"

class KcOdbcDatabase;

namespace korweb {

class KcSharedWorlds final : public KcUploadSink {
 public:
  // folder: where the repository's worlds appear, relative to the worlds
  // folder ("w": /w/<name>.kor).
  KcSharedWorlds(KcWorldGateway& gateway, const KcWorldsFolder& worlds, std::string dsn, std::string folder);
  ~KcSharedWorlds() override;
  KcSharedWorlds(const KcSharedWorlds&) = delete;
  KcSharedWorlds& operator=(const KcSharedWorlds&) = delete;

  // Where the lines go (standard error without one); set before Start.
  void SetLog(KcKorwebLog* log) { m_log = log; }
  // Connects, makes the uploads table when missing, mirrors once and
  // starts polling; false with the reason when the first pass fails.
  bool Start(std::string& reason);
  void Stop();
  // One pass: the changes read and written; false with the reason.
  bool Sync(std::string& reason);
  // An upload in place at `path` (relative: `relativePath`) goes to the
  // group; false with the reason when the database did not take it.
  bool Stored(const std::string& relativePath, const std::string& path, std::string& reason) override;

  static constexpr unsigned kPollMilliseconds = 250;

 private:
  bool Connect(std::string& reason);
  void Disconnect();
  bool SyncWorlds(std::string& reason);
  bool SyncFiles(std::string& reason);
  // Writes the bytes at the path relative to the worlds folder (its
  // folders made), under a hidden name first; false with the reason.
  bool Place(const std::string& relativePath, const std::string& bytes, std::string& reason);
  bool Place(const std::string& relativePath, const std::function<bool(int fd)>& write, std::string& reason);
  // What `write` writes into a new hidden file of the folder, moved over
  // the file of that name in one step.
  static bool WriteInPlace(const std::string& folder, const std::string& name,
                           const std::function<bool(int fd)>& write, std::string& reason);
  void Remove(const std::string& relativePath);
  // Unloads the world the relative path belongs to (a world file, or a
  // file of a world's folder).
  void UnloadWorldOf(const std::string& relativePath);
  void LoadManifest();
  void SaveManifest();
  KcKorwebLog& Log();
  void Run();

  KcWorldGateway& m_gateway;
  const KcWorldsFolder& m_worlds;
  std::string m_dsn;
  std::string m_folder;
  KcKorwebLog* m_log = nullptr;
  // The connection, the database's kind, and the mirrored state: a
  // world's signature and its files; an upload's id.
  std::mutex m_lock;
  std::unique_ptr<KcOdbcDatabase> m_database;
  bool m_postgres = false;
  struct KsMirroredWorld {
    std::string signature;
    std::vector<std::string> files;
  };
  std::map<std::string, KsMirroredWorld> m_mirroredWorlds;
  std::map<std::string, std::string> m_mirroredFiles;
  std::thread m_thread;
  std::mutex m_stopLock;
  std::condition_variable m_wake;
  bool m_stopping = false;
};

}  // namespace korweb
