#pragma once
// The update server over HTTPS: GET requests of short UTF-8 texts (the version list, the update
// description). A base address that is not "https://" is refused before any request; requests
// bypass the cache, verify the server's certificate, follow redirects only to HTTPS addresses,
// give up after a time without progress, and stop reading an answer longer than 64 KiB (such an
// answer counts as unreadable). Answers are plain text, never rendered.

#include <QObject>
#include <QSslConfiguration>
#include <functional>
#include <optional>
#include <string>

class QNetworkAccessManager;

// The longest answer read, bytes.
inline constexpr qint64 kUpdateAnswerLimit = 64 * 1024;
// The time without progress after which a request is given up, ms.
inline constexpr int kUpdateTimeoutMs = 15000;

struct TUpdateReply {
  enum class Status {
    Ok,
    NotHttps,  // the base address is not an HTTPS one: nothing was asked
    Failed,    // no connection, a refused certificate, an HTTP error, a redirect off HTTPS, time out
    TooLong,   // the answer ran past kUpdateAnswerLimit
  };
  Status status = Status::Failed;
  // The answer's text when Ok.
  std::string text;
  // What went wrong, for the log.
  std::string error;
  bool Ok() const { return status == Status::Ok; }
};

class TUpdateTransport : public QObject {
  Q_OBJECT

 public:
  explicit TUpdateTransport(std::string base, QObject* parent = nullptr);

  const std::string& Base() const { return base_; }
  // The TLS settings of the requests (tests trust their own certificate only); the system's
  // defaults otherwise.
  void SetTlsConfiguration(const QSslConfiguration& configuration) { tls_ = configuration; }
  void SetTimeoutMs(int ms) { timeoutMs_ = ms; }

  // Starts the GET of the path (with its query) under the base; done runs once with the reply,
  // on the UI thread, also for a refused base.
  void Get(const std::string& pathAndQuery, std::function<void(const TUpdateReply&)> done);
  // The same, waited for while window events run.
  TUpdateReply GetAndWait(const std::string& pathAndQuery);
  // How many requests have ended (their done has run or is running).
  int Ended() const { return ended_; }

 private:
  std::string base_;
  std::optional<QSslConfiguration> tls_;
  int timeoutMs_ = kUpdateTimeoutMs;
  int ended_ = 0;
  QNetworkAccessManager* manager_;
};
