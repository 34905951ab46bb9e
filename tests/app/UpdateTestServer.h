#pragma once
// An update server on loopback for the update tests: a TCP server that hands each connection to
// a TLS socket with the test-only certificate under tests/app/tls, reads one HTTP request, notes
// its target and answers with the response set for that target (404 for any other). The client
// side trusts that certificate only through TrustingConfiguration().

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <map>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace updatetest {

inline QByteArray ReadTlsFile(const char* name) {
  QFile file(QString::fromStdString((testsupport::SourceDir() / "tests/app/tls" / name).string()));
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

inline QSslCertificate ServerCertificate() {
  return QSslCertificate(ReadTlsFile("update-server.crt"), QSsl::Pem);
}

// The client's TLS settings that trust the test server's certificate and nothing else.
inline QSslConfiguration TrustingConfiguration() {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setCaCertificates({ServerCertificate()});
  return configuration;
}

struct TResponse {
  int status = 200;
  std::string body;
  // Extra header lines, each ending in "\r\n".
  std::string headers;
};

class TestUpdateServer : public QTcpServer {
 public:
  TestUpdateServer() {
    key_ = QSslKey(ReadTlsFile("update-server.key"), QSsl::Rsa, QSsl::Pem);
    listen(QHostAddress::LocalHost);
  }

  // "https://127.0.0.1:<port>".
  std::string Base() const { return "https://127.0.0.1:" + std::to_string(serverPort()); }
  void Answer(const std::string& target, TResponse response) { responses_[target] = std::move(response); }
  // The request targets received, in order.
  const std::vector<std::string>& Requests() const { return requests_; }

 protected:
  void incomingConnection(qintptr descriptor) override {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
      delete socket;
      return;
    }
    socket->setLocalCertificate(ServerCertificate());
    socket->setPrivateKey(key_);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket] { Serve(*socket); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // A client that refuses the certificate drops the connection during the handshake.
    connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->ignoreSslErrors(); });
    socket->startServerEncryption();
  }

 private:
  void Serve(QSslSocket& socket) {
    QByteArray& buffer = buffers_[&socket];
    buffer += socket.readAll();
    if (!buffer.contains("\r\n\r\n")) return;
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    const std::string target = requestLine.size() > 1 ? requestLine[1].toStdString() : std::string();
    requests_.push_back(target);
    TResponse response{404, "not found", ""};
    if (const auto it = responses_.find(target); it != responses_.end()) response = it->second;
    const std::string head = "HTTP/1.1 " + std::to_string(response.status) + " X\r\nContent-Type: text/plain; charset=utf-8\r\n"
                             "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n" +
                             response.headers + "\r\n";
    socket.write(QByteArray::fromStdString(head + response.body));
    socket.disconnectFromHost();
  }

  QSslKey key_;
  std::map<std::string, TResponse> responses_;
  std::map<QSslSocket*, QByteArray> buffers_;
  std::vector<std::string> requests_;
};

}  // namespace updatetest
