// The report fetch against a real HTTPS server on loopback, with a test certificate authority.
#include "MetaFixture.h"
#include "TestPki.h"
#include "engine/core/GameObject.h"
#include "engine/platform/WebRequest.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Timer.h"
#include "services/report/DDOLCameraUI.h"
#include "services/report/GTil.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Serves the report file with whatever status and body the test sets.
class LoopbackServer {
public:
    // The handler runs on the server's own threads while the test thread calls Reply() and hits(),
    // so status_, body_ and hits_ are touched only under mutex_.
    explicit LoopbackServer(const TestPki& pki) : server_(pki.certFile.c_str(), pki.keyFile.c_str()) {
        server_.Get(GTil::kPath, [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            ++hits_;
            res.status = status_;
            res.set_content(body_, "text/plain");
        });
        // Binding happens here, before the thread starts, so port_ is fixed and host() usable once
        // the constructor returns. The system picks the port, which lets several runs share a
        // machine.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost and leave the thread listening for ever.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind() return, which lets join() finish. A std::thread destroyed
    // while still joinable would end the whole process.
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    // Status and body change under one lock, so a request sees either the old pair or the new one,
    // never a mix.
    void Reply(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    // Counts requests that reached the handler. A connection given up during the TLS handshake
    // adds nothing.
    int hits() {
        std::lock_guard lock(mutex_);
        return hits_;
    }
    // Covers both ways the setup can fail: a certificate or key that did not load, and a bind that
    // gave no port (-1).
    bool ok() const { return server_.is_valid() && port_ > 0; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    httplib::SSLServer server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    int hits_ = 0;
};

// A loopback port nobody listens on.
int ClosedPort() {
    // The zeroed sin_port asks the system for a free port and getsockname() reads back which one
    // it gave. The socket never listens, and closing it leaves the number with nothing behind it.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

struct FetchOwner : engine::Component {};

class ReportFetchTest : public MetaTest {
protected:
    // The base SetUp runs first because dir_ and engine_ are used right after it. The test
    // authority goes into the service's defaults, so requests without options of their own accept
    // the loopback server's certificate.
    void SetUp() override {
        MetaTest::SetUp();
        pki_ = MakeTestPki(dir_);
        server_ = std::make_unique<LoopbackServer>(pki_);
        ASSERT_TRUE(server_->ok());
        Web().defaults.caBundlePath = pki_.caFile.string();
        owner_ = engine_->CreateObject("Fetch")->AddComponent<FetchOwner>();
    }
    void TearDown() override {
        server_.reset();
        MetaTest::TearDown();
    }

    engine::WebRequestService& Web() { return engine_->Service<engine::WebRequestService>(); }
    // The host must be one ReportUrl() accepts: the result is dereferenced unchecked, and an empty
    // or malformed host gives nullopt.
    std::string Url(const std::string& host) { return *GTil::ReportUrl(host); }
    // Lets the transfers end on their threads, then the frames that hand the results back.
    void Finish() {
        // A failed ASSERT here returns from Finish() only; the calling test carries on with its
        // own checks.
        ASSERT_TRUE(Web().WaitForTransfers(30));
        clock_->Step();
        clock_->Step();
    }
    void Fetch(const std::string& url) {
        engine::StartRoutine(owner_, GTil::PushInfo(url));
        Finish();
    }
    static std::string Ri() { return engine::PlayerPrefs::GetString(GTil::kReportIdKey, "<none>"); }

    TestPki pki_;
    std::unique_ptr<LoopbackServer> server_;
    FetchOwner* owner_ = nullptr;
};

TEST_F(ReportFetchTest, AReplyWithAReportIdStoresItAndALaterReplyWithoutOneLeavesIt) {
    server_->Reply(200, R"({"reportId":"r-2026-17", "other":1})");
    Fetch(Url(server_->host()));
    EXPECT_EQ(server_->hits(), 1);
    EXPECT_EQ(Ri(), "r-2026-17");

    server_->Reply(200, R"({"other":"x"})");
    Fetch(Url(server_->host()));
    EXPECT_EQ(server_->hits(), 2);
    EXPECT_EQ(Ri(), "r-2026-17");

    // An identifier given as a JSON number is stored as its text, 42 becoming "42".
    server_->Reply(200, R"({"reportId":42})");
    Fetch(Url(server_->host()));
    EXPECT_EQ(Ri(), "42");
}

TEST_F(ReportFetchTest, FailedRepliesLeaveTheStoredIdentifier) {
    struct Case {
        int status;
        const char* body;
    };
    // The first two bodies hold a usable identifier, so only the status can rule them out. The
    // other four arrive with 200 and fail on the body: empty, not JSON, an array instead of an
    // object, and a null identifier.
    const Case cases[] = {{500, R"({"reportId":"from-an-error-page"})"},
                          {404, R"({"reportId":"missing"})"},
                          {200, ""},
                          {200, "not json"},
                          {200, R"(["reportId"])"},
                          {200, R"({"reportId":null})"}};
    engine::PlayerPrefs::SetString(GTil::kReportIdKey, "keep");
    for (const auto& c : cases) {
        server_->Reply(c.status, c.body);
        Fetch(Url(server_->host()));
        EXPECT_EQ(Ri(), "keep") << c.status << " " << c.body;
    }
    // Proves that all six replies were really asked for, so "keep" did not survive merely because
    // no request went out.
    EXPECT_EQ(server_->hits(), static_cast<int>(std::size(cases)));
}

TEST_F(ReportFetchTest, AServerTheCertificateAuthoritiesDoNotVouchForIsRefused) {
    server_->Reply(200, R"({"reportId":"untrusted"})");
    std::filesystem::create_directory(dir_ / "other");
    // The server keeps the certificate from SetUp; only the authority the client checks against
    // changes.
    Web().defaults.caBundlePath = MakeTestPki(dir_ / "other").caFile.string();  // an unrelated authority
    auto request = Web().Get(Url(server_->host()));
    Finish();
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->error().empty());
    EXPECT_TRUE(request->text().empty());

    Fetch(Url(server_->host()));
    EXPECT_EQ(Ri(), "<none>");
}

TEST_F(ReportFetchTest, AnUnreachableHostChangesNothingAndTheGameGoesOn) {
    engine::PlayerPrefs::SetString(GTil::kReportIdKey, "keep");
    int ticks = 0;
    // The timer shares the fetch's owner, so its single tick shows that frames and the owner's
    // other work continue while the connection fails.
    engine::Timer::Schedule(owner_, 0.05, [&] { ++ticks; });
    engine::StartRoutine(owner_, GTil::PushInfo(Url("127.0.0.1:" + std::to_string(ClosedPort()))));
    for (int i = 0; i < 10; ++i) clock_->Step();
    Finish();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Ri(), "keep");
    EXPECT_EQ(Web().Pending(), 0);
}

TEST_F(ReportFetchTest, RequestsOnlyHttpsAndBoundTheReply) {
    auto plain = Web().Get("http://" + server_->host() + GTil::kPath);
    server_->Reply(200, std::string(4096, 'x'));
    engine::WebRequestOptions small;
    // These options stand in for the defaults, so the authority is named again; without it the
    // request could fail on the certificate before reaching the size limit.
    small.caBundlePath = pki_.caFile.string();
    small.maxBodyBytes = 100;
    auto big = Web().Get(Url(server_->host()), small);
    Finish();
    ASSERT_TRUE(plain->isDone());
    EXPECT_EQ(plain->error(), "only https addresses are fetched");
    ASSERT_TRUE(big->isDone());
    EXPECT_EQ(big->error(), "reply larger than 100 bytes");
    // The one hit is the https request, whose 4096 bytes exceed its limit of 100. The http address
    // was refused without contacting the server.
    EXPECT_EQ(server_->hits(), 1);
}

TEST_F(ReportFetchTest, AFetchWhoseOwnerDiesEndsWithIt) {
    server_->Reply(200, R"({"reportId":"too-late"})");
    engine::StartRoutine(owner_, GTil::PushInfo(Url(server_->host())));
    // The owner goes before Finish() runs the frames that hand results back, so the valid reply
    // finds no routine left to store it.
    engine_->Destroy(owner_->gameObject());
    Finish();
    EXPECT_EQ(Ri(), "<none>");
}

TEST(ReportUrl, OnlyAPlainHostWithAnOptionalPortMakesAnAddress) {
    EXPECT_EQ(GTil::ReportUrl("reports.example.com"), "https://reports.example.com/v2games/glide_marble_analytic.txt");
    EXPECT_EQ(GTil::ReportUrl("127.0.0.1:8443"), "https://127.0.0.1:8443/v2games/glide_marble_analytic.txt");
    // Checked before the capture starts, so the six error lines counted below come from the six
    // bad hosts alone.
    EXPECT_EQ(GTil::ReportUrl(""), std::nullopt);
    engine::LogCapture log;
    for (const char* bad : {"evil.example/x", "user@host", "a b", "host?q", "host#f", "h\n"})
        EXPECT_EQ(GTil::ReportUrl(bad), std::nullopt) << bad;
    EXPECT_EQ(LogCount(log, engine::LogLevel::Error, "no host name"), 6);
}

TEST_F(ReportFetchTest, ThePersistentCanvasFetchesOncePerRunFromTheHostSetting) {
    server_->Reply(200, R"({"reportId":"from-canvas"})");
    auto settings = MetaTestSettings();
    settings["reportHost"] = server_->host();
    GameSettings::Set(settings);
    engine::GameObject* canvas = DDOLCameraUI::Create(*engine_);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->name(), "DDOLCameraUI");
    EXPECT_TRUE(canvas->dontDestroyOnLoad());
    // A second Create() returns the existing canvas, and the single hit below shows that it starts
    // no second fetch.
    EXPECT_EQ(DDOLCameraUI::Create(*engine_), canvas);
    clock_->Step();
    Finish();
    EXPECT_EQ(Ri(), "from-canvas");
    EXPECT_EQ(server_->hits(), 1);
}

TEST_F(ReportFetchTest, WithoutAHostNothingIsFetched) {
    server_->Reply(200, R"({"reportId":"never"})");
    DDOLCameraUI::Create(*engine_);
    clock_->Step();
    // Nothing pending after a frame means no transfer was begun, which the hit count alone could
    // not tell from one that failed on its way.
    EXPECT_EQ(Web().Pending(), 0);
    Finish();
    EXPECT_EQ(server_->hits(), 0);
    EXPECT_EQ(Ri(), "<none>");
}

}  // namespace
