// KcWorldWebClient: korscope's side of the world web server before a scene
// runs. It fetches a world's file and its initial scene from the server's
// "kserver" requests in the world's folder, keeping the session the server
// gives with the first answer (anonymous; "-1" until then) and ending it at
// the end. The scene's queries go through the viewer's web request manager
// in that same session.
#pragma once

#include <mutex>
#include <string>

class KcWorldWebClient {
 public:
  // folder: "http://host:port/w/"; world: the world's name in it.
  KcWorldWebClient(std::string folder, std::string world);
  ~KcWorldWebClient();
  KcWorldWebClient(const KcWorldWebClient&) = delete;
  KcWorldWebClient& operator=(const KcWorldWebClient&) = delete;

  // The world's file ("<folder><world>.kor").
  bool FetchWorldFile(std::string& bytes, std::string& error);
  // A scene file by the scene's name.
  bool FetchScene(const std::string& sceneName, std::string& bytes, std::string& error);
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
  mutable std::mutex m_lock;
  std::string m_sessionId = "-1";
};
