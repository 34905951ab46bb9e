/*
 * Fetches a text over HTTPS with a size limit, a timeout and checked redirects. Get starts the
 * request and returns; its handlers share one TRequestState, in which they collect the body or
 * note why they aborted, and the finished handler turns state and reply into the result for done.
 * GetAndWait wraps this in a local event loop.
 */
#include "app/UpdateTransport.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

namespace {

// What one request has seen so far.
struct TRequestState {
  QByteArray body;
  bool tooLong = false;
  bool redirectRefused = false;
};

bool IsHttpsAddress(const std::string& address) {
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  return address.rfind("https://", 0) == 0 && url.isValid() && url.scheme() == "https" && !url.host().isEmpty();
}

TUpdateReply ReplyOf(QNetworkReply& reply, const TRequestState& state) {
  TUpdateReply result;
  // The request's own refusals come first: abort leaves a cancellation error on the reply, which
  // would hide the real reason.
  if (state.tooLong) {
    result.status = TUpdateReply::Status::TooLong;
    result.error = "the answer is longer than " + std::to_string(kUpdateAnswerLimit) + " bytes";
    return result;
  }
  if (state.redirectRefused) {
    result.error = "a redirect to an address that is not HTTPS was refused";
    return result;
  }
  if (reply.error() != QNetworkReply::NoError) {
    result.error = reply.errorString().toStdString();
    return result;
  }
  const int code = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (code != 200) {
    result.error = "HTTP " + std::to_string(code);
    return result;
  }
  result.status = TUpdateReply::Status::Ok;
  result.text = state.body.toStdString();
  return result;
}

}  // namespace

TUpdateTransport::TUpdateTransport(std::string base, QObject* parent)
    : QObject(parent), base_(std::move(base)), manager_(new QNetworkAccessManager(this)) {}

void TUpdateTransport::Get(const std::string& pathAndQuery, std::function<void(const TUpdateReply&)> done) {
  if (!IsHttpsAddress(base_)) {
    TUpdateReply refused;
    refused.status = TUpdateReply::Status::NotHttps;
    refused.error = "the update server's address is not an HTTPS one: " + base_;
    ++ended_;
    done(refused);
    return;
  }
  QNetworkRequest request(QUrl(QString::fromStdString(base_ + pathAndQuery), QUrl::StrictMode));
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // Under this policy Qt follows a redirect only once redirectAllowed is emitted, which the
  // redirected handler does for https targets.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setTransferTimeout(timeoutMs_);
  request.setRawHeader("Accept", "text/plain, */*");
  if (tls_) request.setSslConfiguration(*tls_);
  QNetworkReply* reply = manager_->get(request);
  auto state = std::make_shared<TRequestState>();
  connect(reply, &QNetworkReply::redirected, reply, [reply, state](const QUrl& target) {
    if (target.scheme() == "https") {
      emit reply->redirectAllowed();
    } else {
      state->redirectRefused = true;
      reply->abort();
    }
  });
  connect(reply, &QNetworkReply::readyRead, reply, [reply, state] {
    if (state->tooLong) return;
    // Reads at most one byte beyond the limit, enough to tell an answer that is too long from one
    // that just fits. With a limit of 1000 and 900 bytes in hand, up to 101 are read.
    state->body += reply->read(kUpdateAnswerLimit + 1 - state->body.size());
    if (state->body.size() > kUpdateAnswerLimit) {
      state->tooLong = true;
      reply->abort();
    }
  });
  // With this as context the connection ends with the transport, so done is not called after the
  // transport is gone.
  connect(reply, &QNetworkReply::finished, this, [this, reply, state, done = std::move(done)] {
    if (!state->tooLong && !state->redirectRefused && reply->error() == QNetworkReply::NoError) {
      state->body += reply->read(kUpdateAnswerLimit + 1 - state->body.size());
      if (state->body.size() > kUpdateAnswerLimit) state->tooLong = true;
    }
    const TUpdateReply result = ReplyOf(*reply, *state);
    // The reply is still emitting finished here, so it is deleted later from the event loop.
    reply->deleteLater();
    ++ended_;
    done(result);
  });
}

TUpdateReply TUpdateTransport::GetAndWait(const std::string& pathAndQuery) {
  QEventLoop loop;
  std::optional<TUpdateReply> result;
  Get(pathAndQuery, [&](const TUpdateReply& reply) {
    result = reply;
    loop.quit();
  });
  // A refused address has set the result already; its quit came before exec and would not end a
  // loop started now.
  if (!result) loop.exec(QEventLoop::ExcludeUserInputEvents);
  return *result;
}
