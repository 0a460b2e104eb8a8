// KcWorldWebClient: korscope's side of the world web server. It fetches a
// world's file, its scenes and its queries' rows from the server's "kserver"
// requests in the world's folder, keeping the session the server gives with
// the first answer (anonymous; "-1" until then) and ending it at the end.
// Every call makes its own HTTP exchange, so worker threads may ask at once.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

class KcRowDLP;

class KcWorldWebClient {
 public:
  // folder: "http://host:port/w/"; world: the world's name in it.
  KcWorldWebClient(std::string folder, std::string world, std::string scratchFolder);
  ~KcWorldWebClient();
  KcWorldWebClient(const KcWorldWebClient&) = delete;
  KcWorldWebClient& operator=(const KcWorldWebClient&) = delete;

  // The world's file ("<folder><world>.kor").
  bool FetchWorldFile(std::string& bytes, std::string& error);
  // A scene file by the scene's name.
  bool FetchScene(const std::string& sceneName, std::string& bytes, std::string& error);
  // Runs the world's query of that name to its end, appending its rows; a
  // request that waits on the server is asked again until its packets come.
  // Stops (false, error empty) when `stop` becomes true.
  bool RunQuery(const std::string& queryName, KcRowDLP& rows, std::string& error, const std::atomic<bool>& stop);
  // Ends the session, when there is one.
  void Logoff();

  std::string GetSessionId() const;

 private:
  struct Reply;
  bool Get(const std::string& url, Reply& reply, std::string& error);
  // "ReqType=<type>&..." against the world's folder.
  std::string Request(const std::string& type, const std::string& arguments) const;
  std::string Escape(const std::string& value) const;
  void KeepSession(const Reply& reply);

  std::string m_folder;
  std::string m_world;
  std::string m_scratchFolder;
  mutable std::mutex m_lock;
  std::string m_sessionId = "-1";
  std::atomic<unsigned> m_packetNumber{0};
};
