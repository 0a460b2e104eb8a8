// korweb: the world web server. It publishes a worlds folder over http or
// https and answers the viewers' and the studio's "kserver" requests by
// driving the world data server in this process.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "korweb/dispatcher.h"
#include "korweb/korserver_gateway.h"
#include "korweb/request_target.h"
#include "korweb/server.h"
#include "korweb/shared_worlds.h"
#include "platform/ole/com.h"

namespace {

// Goes to standard output for --help and to standard error after a mistake on the command line.
// The defaults in brackets are plain text, not taken from the limits and options structures, so a
// changed default must be changed here as well.
const char kUsage[] =
    "usage: korweb --worlds DIR --listen ADDR:PORT [--tls-cert FILE --tls-key FILE]\n"
    "              [--publishers FILE] [--log-requests] [--allow-plain-login] [limits]\n"
    "              [--trusted-proxy ADDR[/BITS]]... [--proxy-protocol] [--server-id NAME]\n"
    "              [--key-file FILE] [--repository DSN [--repository-folder DIR]]\n"
    "       korweb --add-publisher FILE NAME   (reads the password from standard input)\n"
    "\n"
    "limits (defaults in brackets):\n"
    "  --max-head-bytes N        request line and headers [16384]\n"
    "  --max-form-bytes N        POST forms [65536]\n"
    "  --max-upload-bytes N      published files [268435456]\n"
    "  --sessions-per-address N  logged-in sessions of one client address [64]\n"
    "  --anonymous-sessions N    anonymous sessions kept for open queries, all addresses [256]\n"
    "  --workers N               threads that call the world data server [64]\n"
    "  --connections N           [256]\n"
    "  --connections-per-address N  from one client address [32]\n"
    "  --connections-reserved N  kept for addresses with no connection yet [32]\n"
    "  --max-parameters N        of a query or a form [256]\n"
    "  --idle-seconds N          keep-alive idle time [15]\n"
    "  --head-seconds N          a request's line and headers must come within [10]\n"
    "  --form-seconds N          a POST form must come within [60]\n"
    "  --session-idle-seconds N  a session token unused this long ends [1800]\n"
    "  --queries-per-session N   open queries; one more closes the oldest [4]\n"
    "  --queries-per-address N   open queries; one more is refused [16]\n"
    "  --query-idle-seconds N    a query nobody asks a packet of this long is closed [15]\n"
    "\n"
    "Several servers behind a load balancer (docs/scale_out.md):\n"
    "  --trusted-proxy ADDR[/BITS]  a balancer whose X-Forwarded-For names the client\n"
    "                            (its last address that is no trusted proxy); repeatable.\n"
    "                            The limits per address, the log and the sessions use\n"
    "                            that client; X-Forwarded-Proto https counts as https\n"
    "  --proxy-protocol          trusted proxies send a PROXY protocol v2 header instead\n"
    "  --server-id NAME          each answer names the server (header Korvane-Server,\n"
    "                            cookie KorvaneServer) for the balancer's stickiness\n"
    "  --key-file FILE           the key of the anonymous session tokens (32 bytes, made\n"
    "                            with mode 0600 when missing); the servers of a group\n"
    "                            share one, so that each knows the others' tokens\n"
    "                            [the settings folder's korweb/anonymous-token-key]\n"
    "  --repository DSN          the group's repository database (PostgreSQL): its\n"
    "                            published worlds are served, each world published to any\n"
    "                            server of the group is stored in it, and every server\n"
    "                            mirrors both into its worlds folder within a second\n"
    "  --repository-folder DIR   where in the worlds folder the repository's worlds\n"
    "                            appear [w]\n"
    "\n"
    "Password log-ins over plain http are refused unless the listener is a\n"
    "loopback address or --allow-plain-login is given. Publishing needs\n"
    "--publishers, https (or a trusted balancer's) and a publisher's Basic\n"
    "credentials.\n"
    "The log goes to standard error (a line per request with --log-requests);\n"
    "SIGTERM or SIGINT stops the server.\n"
    "\n"
    "korweb drives the world data server KorServer, registered in the settings\n"
    "folder (KORVANE_HOME) by korreg, and its worlds' data sources come from\n"
    "unixODBC's files (ODBCINI, ODBCSYSINI). The sample world's set-up, from the\n"
    "folder DIR that korproj sample and korproj publish wrote (scripts/run.sh\n"
    "does all of it):\n"
    "  export KORVANE_HOME=DIR/home; korreg register BIN/libkorserver.so\n"
    "  source DIR/korvane.env; korweb --worlds DIR/worlds --listen 127.0.0.1:8642\n";

// Takes the bytes unchanged, line ends included. False means that the file could not be opened; an
// empty file gives true and an empty text.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream stream;
  stream << file.rdbuf();
  text = stream.str();
  return true;
}

// A server id goes into a header and a cookie as it is.
bool IsServerId(const char* text) {
  // strspn measures the leading run of listed characters, so it equals the whole length only when
  // no other character occurs. That keeps out spaces, semicolons and line breaks, which would end
  // a cookie's value or a header line. A name of 64 characters passes, one of 65 does not.
  const size_t length = strlen(text);
  return length > 0 && length <= 64 && strspn(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") == length;
}

// Refuses a missing or empty text, zero and trailing characters: "64" gives 64, while "64k" stops
// at the k and "0" fails the last test. value may be overwritten even when the result is false, so
// it counts only after true.
bool ParseCount(const char* text, unsigned long long& value) {
  char* end = nullptr;
  if (!text || !*text) return false;
  value = strtoull(text, &end, 10);
  return *end == '\0' && value > 0;
}

// The password is the first line of standard input. The prompt appears only on a terminal, so a
// script can pipe the password in without it. A carriage return left by a CRLF line end is
// dropped, or it would become part of the password. Input that ends at once leaves the password
// empty, which KcPublishers::AddPublisher refuses with a reason.
int AddPublisher(const std::string& path, const std::string& name) {
  std::string password;
  if (isatty(STDIN_FILENO)) fprintf(stderr, "Password for %s: ", name.c_str());
  std::getline(std::cin, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  std::string reason;
  if (!korweb::KcPublishers::AddPublisher(path, name, password, reason)) {
    fprintf(stderr, "korweb: %s\n", reason.c_str());
    return 1;
  }
  fprintf(stderr, "korweb: publisher %s written to %s\n", name.c_str(), path.c_str());
  return 0;
}

}  // namespace

// Reads the options, opens the folder and files they name, then sets up the gateway, dispatcher,
// shared worlds and web server in that order and waits for a stop signal. Returns 0 after a normal
// stop, --help or an added publisher, 2 for a mistake on the command line and 1 when a file, the
// folder or a start fails.
int main(int argc, char** argv) {
  std::string worlds, listen, certificateFile, keyFile, publishersFile, repository, repositoryFolder = "w";
  korweb::KcServerLimits limits;
  limits.logRequests = false;
  korweb::KcKorwebOptions options;
  korweb::KcProxySettings proxies;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long long number = 0;
    if (option == "--help" || option == "-h") {
      fputs(kUsage, stdout);
      return 0;
    }
    if (option == "--log-requests" || option == "--allow-plain-login") {
      (option == "--log-requests" ? limits.logRequests : limits.allowPlainLogin) = true;
      continue;
    }
    if (option == "--proxy-protocol") {
      proxies.proxyProtocol = true;
      continue;
    }
    // Ends the program at once, so what earlier options set is not used and arguments after the
    // name are not read. Two arguments must follow: with i = 1, argc has to be at least 4.
    if (option == "--add-publisher") {
      if (i + 2 >= argc) {
        fputs(kUsage, stderr);
        return 2;
      }
      return AddPublisher(argv[i + 1], argv[i + 2]);
    }
    // The options handled above take no value or read argv themselves; from here on each one
    // consumes the argument after it. An unknown option in last place is also reported here, as
    // lacking a value.
    if (!value) {
      fprintf(stderr, "korweb: %s needs a value\n%s", option.c_str(), kUsage);
      return 2;
    }
    ++i;
    // A value that fails the check in its condition matches no later branch either and ends in the
    // last else as a bad value. ParseCount rewrites number at each test with the same result, and
    // number is used only in the branch whose option matches.
    if (option == "--worlds") worlds = value;
    else if (option == "--listen") listen = value;
    else if (option == "--tls-cert") certificateFile = value;
    else if (option == "--tls-key") keyFile = value;
    else if (option == "--publishers") publishersFile = value;
    else if (option == "--key-file") options.anonymousKeyFile = value;
    else if (option == "--repository") repository = value;
    else if (option == "--repository-folder" && korweb::IsPlainName(value)) repositoryFolder = value;
    else if (option == "--server-id" && IsServerId(value)) proxies.serverId = value;
    else if (option == "--trusted-proxy") {
      std::string reason;
      if (!proxies.trusted.Add(value, reason)) {
        fprintf(stderr, "korweb: --trusted-proxy: %s\n", reason.c_str());
        return 2;
      }
    }
    else if (ParseCount(value, number) && option == "--max-head-bytes") limits.maxRequestHeadBytes = number;
    else if (ParseCount(value, number) && option == "--max-form-bytes") limits.maxFormBytes = number;
    else if (ParseCount(value, number) && option == "--max-upload-bytes") limits.maxUploadBytes = number;
    else if (ParseCount(value, number) && option == "--sessions-per-address") options.sessionsPerAddress = number;
    else if (ParseCount(value, number) && option == "--anonymous-sessions") options.anonymousSessions = number;
    else if (ParseCount(value, number) && option == "--connections-reserved") limits.connectionsReserved = number;
    else if (ParseCount(value, number) && option == "--max-parameters") limits.maxParameters = number;
    else if (ParseCount(value, number) && option == "--workers") limits.workers = number;
    else if (ParseCount(value, number) && option == "--connections") limits.connections = number;
    else if (ParseCount(value, number) && option == "--connections-per-address") limits.connectionsPerAddress = number;
    else if (ParseCount(value, number) && option == "--idle-seconds") limits.idleSeconds = static_cast<unsigned>(number);
    else if (ParseCount(value, number) && option == "--head-seconds") limits.headSeconds = static_cast<unsigned>(number);
    else if (ParseCount(value, number) && option == "--form-seconds") limits.formSeconds = static_cast<unsigned>(number);
    else if (ParseCount(value, number) && option == "--queries-per-session") options.queriesPerSession = number;
    else if (ParseCount(value, number) && option == "--queries-per-address") options.queriesPerAddress = number;
    else if (ParseCount(value, number) && option == "--query-idle-seconds")
      options.queryIdleMilliseconds = number * 1000;
    else if (ParseCount(value, number) && option == "--session-idle-seconds")
      options.sessionIdleMilliseconds = number * 1000;
    else {
      fprintf(stderr, "korweb: unknown option or bad value: %s %s\n%s", option.c_str(), value, kUsage);
      return 2;
    }
  }
  korweb::KcServerEndpoint endpoint;
  // ParseListenAddress fills the endpoint's address and port in passing. The two emptiness tests
  // differ only when exactly one of certificate and key is given, so they must come together or
  // not at all.
  if (worlds.empty() || listen.empty() || !korweb::ParseListenAddress(listen, endpoint.address, endpoint.port) ||
      certificateFile.empty() != keyFile.empty()) {
    fputs(kUsage, stderr);
    return 2;
  }
  korweb::KcWorldsFolder folder;
  if (!folder.Open(worlds)) {
    fprintf(stderr, "korweb: %s is no folder\n", worlds.c_str());
    return 1;
  }
  // Uploads that a killed server left half-written.
  if (const size_t removed = folder.RemoveLeftoverUploads())
    fprintf(stderr, "korweb: removed %zu unfinished upload%s\n", removed, removed == 1 ? "" : "s");
  if (proxies.proxyProtocol && proxies.trusted.Empty()) {
    fprintf(stderr, "korweb: --proxy-protocol needs --trusted-proxy\n");
    return 2;
  }
  if (!certificateFile.empty() &&
      (!ReadFile(certificateFile, endpoint.certificatePem) || !ReadFile(keyFile, endpoint.keyPem))) {
    fprintf(stderr, "korweb: cannot read the certificate or its key\n");
    return 1;
  }
  // Stays empty without --publishers. The dispatcher then gets a null pointer instead of this
  // object, which keeps "no publishers file" distinct from a file that lists nobody.
  korweb::KcPublishers publishers;
  if (!publishersFile.empty()) {
    std::string reason;
    if (!publishers.Load(publishersFile, reason)) {
      fprintf(stderr, "korweb: %s\n", reason.c_str());
      return 1;
    }
  }

  // Connections, the refusals held and served files take descriptors: the
  // process may open as many as its hard limit allows.
  rlimit files{};
  // Only the soft limit is raised, which needs no privilege up to the hard limit. A failure is not
  // fatal: the process goes on with the limit it had.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  // The signals are taken by sigwait below, never by a handler; every thread
  // started from here on inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Blocked signals stay pending, so a SIGTERM that arrives during start-up is not lost: sigwait
  // takes it once it is reached. The mask must be set before the gateway and the server are made,
  // because a thread without it could receive the signal and end the process by its default
  // action.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A write to a connection that the client has closed then fails with EPIPE instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  // Paired with CoUninitialize on each way out of main from here on; a new early return needs
  // gateway.ShutDown and CoUninitialize too.
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  korweb::KcKorServerGateway gateway;
  // The sample's data sources are defined by the environment file beside
  // its worlds folder.
  const std::string environmentFile = folder.Root().substr(0, folder.Root().rfind('/')) + "/korvane.env";
  // For a worlds folder /data/demo/worlds the name is /data/demo/korvane.env. A file that is
  // missing or unreadable is passed over without a message.
  if (access(environmentFile.c_str(), R_OK) == 0) gateway.SetEnvironmentFile(environmentFile);
  if (FAILED(gateway.Create()))
    fprintf(stderr, "korweb: error: %s; until then only files are served\n", gateway.CreateFailure().c_str());
  {
    // The inner block ends these objects before gateway.ShutDown on the normal way out. They are
    // destroyed in reverse order, so the shared worlds go before the server whose log they were
    // given, and the server before its dispatcher.
    korweb::KcKorwebDispatcher dispatcher(gateway, folder, publishersFile.empty() ? nullptr : &publishers, options);
    // A key named for a group must serve: a server with a key of its own
    // would refuse the tokens of the others.
    if (!options.anonymousKeyFile.empty() && !dispatcher.Tokens().KeyProblem().empty()) {
      fprintf(stderr, "korweb: --key-file: %s\n", dispatcher.Tokens().KeyProblem().c_str());
      gateway.ShutDown();
      CoUninitialize();
      return 1;
    }
    korweb::KcKorwebServer server(dispatcher, limits);
    server.SetProxySettings(proxies);
    // The group's shared worlds are in place before the first request.
    std::unique_ptr<korweb::KcSharedWorlds> shared;
    if (!repository.empty()) {
      shared = std::make_unique<korweb::KcSharedWorlds>(gateway, folder, repository, repositoryFolder);
      shared->SetLog(&server.Log());
      std::string reason;
      // Unlike a failed gateway, a repository that cannot be started ends the program. The
      // dispatcher gets the upload sink only after Start has succeeded.
      if (!shared->Start(reason)) {
        fprintf(stderr, "korweb: --repository %s: %s\n", repository.c_str(), reason.c_str());
        gateway.ShutDown();
        CoUninitialize();
        return 1;
      }
      dispatcher.SetUploadSink(shared.get());
    }
    server.SetUploadFolder(folder.Root());
    std::string reason;
    // Start comes after the proxy settings, the upload sink and the upload folder, so the first
    // request already meets the complete set-up.
    if (!server.Start(endpoint, reason)) {
      fprintf(stderr, "korweb: %s\n", reason.c_str());
      gateway.ShutDown();
      CoUninitialize();
      return 1;
    }
    fprintf(stderr, "korweb: serving %s on %s://%s:%d/\n", folder.Root().c_str(), server.Secure() ? "https" : "http",
            endpoint.address.c_str(), server.Port());
    int received = 0;
    sigwait(&stopSignals, &received);
    fprintf(stderr, "korweb: stopping (%s)\n", received == SIGTERM ? "SIGTERM" : "SIGINT");
    // The server stops before the shared worlds, because its dispatcher has them as upload sink
    // and they in turn were given its log.
    server.Stop();
    if (shared) shared->Stop();
  }
  gateway.ShutDown();
  CoUninitialize();
  fprintf(stderr, "korweb: stopped\n");
  return 0;
}
