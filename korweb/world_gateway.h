// What the web server asks of the world data server, in the order a client
// calls it: log-ins make sessions; a session's later calls fetch files, run
// queries packet by packet, run statements, close requests and end the
// session. KcKorServerGateway answers it through KorServer's interfaces in
// this process; tests answer it with an in-process fake.
//
// Results are KorServer's HRESULTs; the web server turns them into status
// codes. Texts are UTF-8.
#pragma once

#include <memory>
#include <string>

#include "platform/kernel/win_types.h"

namespace korweb {

// GetNextDataPacket's answer when its wait ran out before a packet was ready.
inline constexpr HRESULT KORWEB_S_WAIT_TIMEOUT = static_cast<HRESULT>(0x00040200);
// The server has no room for another session or request.
inline constexpr HRESULT KORWEB_RPC_E_OUT_OF_RESOURCES = static_cast<HRESULT>(0x80010101u);
// The item (a scene, image, library or query) does not exist
// (HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)).
inline constexpr HRESULT KORWEB_E_NOT_FOUND = static_cast<HRESULT>(0x80070002u);

enum class KcResourceKind { Scene, Image, Library };

struct KcSpatialBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  std::string indexColumn;
};

// A file handed to a client: an open descriptor (the server's own file may
// be gone once it is open) and its size.
struct KcServedFile {
  int fd = -1;
  unsigned long long size = 0;
};

// One KorServer session, held with its reference.
class KcGatewaySession {
 public:
  virtual ~KcGatewaySession() = default;

  // True while the server still answers this very session object for its
  // id and client address (a reused id belongs to another session).
  virtual bool IsAlive() = 0;
  virtual HRESULT Touch() = 0;
  virtual HRESULT UpdateRequestTime() = 0;
  virtual HRESULT End() = 0;

  // The world is the real path of its world file.
  virtual HRESULT GetResourceFile(const std::string& world, KcResourceKind kind, const std::string& name,
                                  const std::string& type, KcServedFile& file, std::string& error) = 0;
  // Queues a stored query; arguments in the clients' canonical form.
  virtual HRESULT OpenQuery(const std::string& world, const std::string& query, const std::string& arguments,
                            const KcSpatialBox* box, unsigned& requestId, std::string& error) = 0;
  // S_OK with the next packet, S_FALSE at the end, KORWEB_S_WAIT_TIMEOUT.
  virtual HRESULT GetNextDataPacket(const std::string& world, unsigned requestId, unsigned waitMilliseconds,
                                    KcServedFile& packet, std::string& error) = 0;
  virtual HRESULT CloseRequest(unsigned requestId) = 0;
  virtual HRESULT ExecuteStatement(const std::string& world, const std::string& connection,
                                   const std::string& statement, std::string& result) = 0;
};

class KcWorldGateway {
 public:
  virtual ~KcWorldGateway() = default;

  virtual HRESULT CreateSession(const std::string& world, const std::string& clientAddress,
                                const std::string& userName, const std::string& password,
                                std::shared_ptr<KcGatewaySession>& session, std::string& error) = 0;
  virtual HRESULT CreateAnonymousSession(const std::string& world, const std::string& clientAddress,
                                         std::shared_ptr<KcGatewaySession>& session, std::string& error) = 0;

  // Administration: "@"-separated data source names, a data source test,
  // and the unloading of worlds (so that published files are read again).
  virtual HRESULT GetRemoteDSNs(std::string& names) = 0;
  virtual HRESULT TestRemoteDSN(const std::string& dsn, const std::string& userName, const std::string& password,
                                std::string& error) = 0;
  virtual HRESULT UnloadWorld(const std::string& world) = 0;
  virtual HRESULT UnloadAllWorlds() = 0;

  // For the log of a failed log-in: what is wrong with the server's set-up
  // and the line that mends it ("" when nothing is known).
  virtual std::string Diagnose(HRESULT /*result*/, const std::string& /*error*/) const { return std::string(); }
};

}  // namespace korweb
