// A loopback HTTP relay for the viewer's tests, standing in front of a
// server: each request goes on over a connection of its own (one request a
// connection, both ends told to close) and its reply comes back unchanged,
// but the reply to the n-th request whose target holds a given text is held
// until the test releases it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korviewer4_test {

class HoldingGateway {
 public:
  // `server` is "http://127.0.0.1:PORT".
  HoldingGateway(const std::string& server, std::string heldText, int heldOrdinal)
      : m_serverPort(std::atoi(server.substr(server.rfind(':') + 1).c_str())),
        m_heldText(std::move(heldText)),
        m_heldOrdinal(heldOrdinal) {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { Accept(); });
  }
  ~HoldingGateway() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_changed.notify_all();
    if (m_acceptor.joinable()) m_acceptor.join();
    for (std::thread& relay : m_relays) relay.join();
    if (m_listener >= 0) close(m_listener);
  }
  HoldingGateway(const HoldingGateway&) = delete;
  HoldingGateway& operator=(const HoldingGateway&) = delete;

  // "http://127.0.0.1:PORT", empty when the relay could not listen.
  std::string Origin() const { return m_port == 0 ? "" : "http://127.0.0.1:" + std::to_string(m_port); }
  // True while the chosen reply has come from the server and waits here.
  bool Holding() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_holding;
  }
  // The requests relayed whose target holds the text, the held one included.
  int Matched() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_matched;
  }
  // Lets the held reply (and any later one) go.
  void Release() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_released = true;
    }
    m_changed.notify_all();
  }

 private:
  bool Stopping() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopping;
  }
  void Accept() {
    while (!Stopping()) {
      pollfd waiting{m_listener, POLLIN, 0};
      if (poll(&waiting, 1, 100) <= 0) continue;
      const int client = accept(m_listener, nullptr, nullptr);
      if (client >= 0) m_relays.emplace_back([this, client] { Relay(client); });
    }
  }
  // Reads what comes within the time-out until `done` says the message is
  // whole or the peer closes; false on silence or an error.
  template <class Done>
  static bool ReadMessage(int socket, std::string& message, Done done) {
    char buffer[16384];
    while (!done(message)) {
      pollfd waiting{socket, POLLIN, 0};
      if (poll(&waiting, 1, 30000) <= 0) return false;
      const ssize_t read = recv(socket, buffer, sizeof buffer, 0);
      if (read < 0) return false;
      if (read == 0) return true;
      message.append(buffer, static_cast<size_t>(read));
    }
    return true;
  }
  static void SendAll(int socket, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      const ssize_t wrote = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (wrote <= 0) return;
      sent += static_cast<size_t>(wrote);
    }
  }
  // The head with its Connection and Keep-Alive lines replaced by
  // "Connection: close".
  static std::string Closing(const std::string& head) {
    std::string out;
    for (size_t at = 0; at < head.size();) {
      size_t end = head.find("\r\n", at);
      if (end == std::string::npos) end = head.size();
      std::string line = head.substr(at, end - at);
      std::string lower = line;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      if (!line.empty() && lower.rfind("connection:", 0) != 0 && lower.rfind("keep-alive:", 0) != 0)
        out += line + "\r\n";
      at = end + 2;
    }
    return out + "Connection: close\r\n\r\n";
  }
  void Relay(int client) {
    // The request: its head, then as many body bytes as it announces.
    std::string request;
    const auto whole = [](const std::string& bytes) {
      const size_t head = bytes.find("\r\n\r\n");
      if (head == std::string::npos) return false;
      std::string lower = bytes.substr(0, head);
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      const size_t field = lower.find("\r\ncontent-length:");
      const size_t body = field == std::string::npos ? 0 : std::strtoul(lower.c_str() + field + 17, nullptr, 10);
      return bytes.size() >= head + 4 + body;
    };
    std::string reply;
    if (ReadMessage(client, request, whole) && whole(request)) {
      const size_t head = request.find("\r\n\r\n");
      const std::string target = request.substr(0, request.find("\r\n"));
      const int server = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<uint16_t>(m_serverPort));
      if (server >= 0 && connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        SendAll(server, Closing(request.substr(0, head)) + request.substr(head + 4));
        ReadMessage(server, reply, [](const std::string&) { return false; });
      }
      if (server >= 0) close(server);
      std::unique_lock<std::mutex> lock(m_mutex);
      if (target.find(m_heldText) != std::string::npos && ++m_matched == m_heldOrdinal) {
        m_holding = true;
        m_changed.wait(lock, [this] { return m_released || m_stopping; });
        m_holding = false;
      }
    }
    const size_t head = reply.find("\r\n\r\n");
    if (head != std::string::npos) SendAll(client, Closing(reply.substr(0, head)) + reply.substr(head + 4));
    close(client);
  }

  int m_serverPort;
  std::string m_heldText;
  int m_heldOrdinal;
  int m_listener = -1;
  int m_port = 0;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_stopping = false;
  bool m_released = false;
  bool m_holding = false;
  int m_matched = 0;
  std::thread m_acceptor;
  std::vector<std::thread> m_relays;  // only the acceptor adds, joined after it
};

}  // namespace korviewer4_test
