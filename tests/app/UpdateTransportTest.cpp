// The update server's transport against a TLS server on loopback.

#include "app/UpdateTransport.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include "app/UpdateCheck.h"
#include "app/UpdateTestServer.h"

namespace {

using updatetest::TestUpdateServer;
using updatetest::TResponse;

// Gives each test a server of its own and a client already pointed at it, so answers and noted
// requests never carry over from one test to the next.
class UpdateTransportTest : public ::testing::Test {
 protected:
  UpdateTransportTest() : transport(server.Base()) {
    // Without this the client would refuse the server's certificate, as the test of the untrusted
    // certificate shows.
    transport.SetTlsConfiguration(updatetest::TrustingConfiguration());
    transport.SetTimeoutMs(5000);
  }
  // Members are built in the order of declaration: server must stand above transport, whose
  // constructor argument needs the port the server is already listening on.
  TestUpdateServer server;
  TUpdateTransport transport;
};

TEST_F(UpdateTransportTest, ReadsTheVersionListAndTheDescriptionAsPlainText) {
  ASSERT_TRUE(server.isListening());
  server.Answer("/lastversion.txt", {200, "4=1.0\r\n5=3.3.10\r\n", ""});
  // The tags must come through as plain characters, neither stripped nor interpreted.
  server.Answer("/update/get_update_descr.php?product=5", {200, "<b>Новое</b> в версии", ""});
  const TUpdateReply versions = transport.GetAndWait(kUpdateVersionListPath);
  ASSERT_TRUE(versions.Ok()) << versions.error;
  EXPECT_EQ(versions.text, "4=1.0\r\n5=3.3.10\r\n");
  const TUpdateReply description = transport.GetAndWait(UpdateDescriptionRequest());
  ASSERT_TRUE(description.Ok()) << description.error;
  EXPECT_EQ(description.text, "<b>Новое</b> в версии");
  // Targets are compared with their query and in order of arrival, so a repeated or additional
  // request would fail here too.
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>{"/lastversion.txt", "/update/get_update_descr.php?product=5"}));
}

// The server keeps its answers by target, so each case uses a target of its own; the first has
// none set.
TEST_F(UpdateTransportTest, FailuresAreFailuresAndALongAnswerIsUnreadable) {
  // 404.
  EXPECT_EQ(transport.GetAndWait("/lastversion.txt").status, TUpdateReply::Status::Failed);
  // A redirect off HTTPS is not followed.
  server.Answer("/moved", {302, "", "Location: http://127.0.0.1:" + std::to_string(server.serverPort()) + "/plain\r\n"});
  server.Answer("/plain", {200, "5=9.9.9", ""});
  EXPECT_EQ(transport.GetAndWait("/moved").status, TUpdateReply::Status::Failed);
  EXPECT_EQ(std::count(server.Requests().begin(), server.Requests().end(), "/plain"), 0);
  // A redirect to HTTPS is.
  server.Answer("/secure-move", {301, "", "Location: " + server.Base() + "/secure\r\n"});
  server.Answer("/secure", {200, "5=3.3.3", ""});
  const TUpdateReply moved = transport.GetAndWait("/secure-move");
  EXPECT_TRUE(moved.Ok()) << moved.error;
  EXPECT_EQ(moved.text, "5=3.3.3");
  // 70 KiB.
  server.Answer("/long", {200, std::string(70 * 1024, 'x'), ""});
  // 70 * 1024 = 71680 bytes exceed the limit of 65536, which has a status of its own, apart from
  // Failed.
  EXPECT_EQ(transport.GetAndWait("/long").status, TUpdateReply::Status::TooLong);
  // Exactly 64 KiB is still read.
  server.Answer("/limit", {200, std::string(kUpdateAnswerLimit, 'y'), ""});
  EXPECT_EQ(transport.GetAndWait("/limit").text.size(), static_cast<size_t>(kUpdateAnswerLimit));
}

TEST_F(UpdateTransportTest, AnUntrustedCertificateAndARefusedConnectionFail) {
  server.Answer("/lastversion.txt", {200, "5=3.3.3", ""});
  // Built without SetTlsConfiguration, so the test certificate is not among those it trusts. The
  // answer set above rules out a 404 as the cause of the failure.
  TUpdateTransport systemTrust(server.Base());
  systemTrust.SetTimeoutMs(5000);
  const TUpdateReply untrusted = systemTrust.GetAndWait("/lastversion.txt");
  EXPECT_EQ(untrusted.status, TUpdateReply::Status::Failed);
  EXPECT_FALSE(untrusted.error.empty());

  // Listening and closing again yields a port number on which nobody listens any more, so the
  // connection is refused.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  TUpdateTransport refused("https://127.0.0.1:" + std::to_string(port));
  refused.SetTlsConfiguration(updatetest::TrustingConfiguration());
  EXPECT_EQ(refused.GetAndWait("/lastversion.txt").status, TUpdateReply::Status::Failed);
}

TEST(UpdateTransport, ABaseThatIsNotHttpsIsRefusedBeforeAnyRequest) {
  TestUpdateServer server;
  // Plain http, another scheme, https without a host and an address without a scheme: each must
  // give NotHttps and not the general Failed.
  for (const std::string base : {"http://127.0.0.1:" + std::to_string(server.serverPort()), std::string("ftp://x"),
                                 std::string("https://"), std::string("127.0.0.1")}) {
    TUpdateTransport transport(base);
    EXPECT_EQ(transport.GetAndWait("/lastversion.txt").status, TUpdateReply::Status::NotHttps) << base;
  }
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
