/*
 * Checks the chat notices and the HTTP routine against a real socket server on the loopback
 * interface. LoopbackServer runs on its own thread, takes one connection at a time, records the
 * request under a mutex and then sends its fixed answer. Transfers run beside the game, so the
 * tests step frames with short sleeps through FramesUntil until the log or the server shows the
 * result. The fixture cancels requests still running before the base teardown takes the scene and
 * singletons away.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "FlowFixture.h"
#include "core/CoDelegator.h"
#include "engine/net/HttpClient.h"
#include "flow/DingdingManager.h"
#include "flow/HttpManager.h"

namespace {

// A one-thread HTTP/1.1 server on 127.0.0.1 that answers every request with
// a fixed status and records what it was sent.
class LoopbackServer {
public:
    struct Seen {
        std::string method, path, contentType, body;
    };

    explicit LoopbackServer(int status, std::string answer = "{\"errcode\":0}")
        : status_(status), answer_(std::move(answer)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port, so tests running side by side do not collide;
        // getsockname reads the choice back for Url.
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        listen(fd_, 16);
        // Started last, once the socket is listening and the mutex and the list that Serve uses
        // have been constructed. A client may connect before the thread reaches accept, since the
        // backlog holds it.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        // On Linux this wakes a thread blocked in accept, which then returns a negative value and
        // ends Serve. Without it the join below could wait forever.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<Seen> seen() {
        // The copy is made under the lock because Serve may be appending at the same time.
        std::lock_guard<std::mutex> l(m_);
        return seen_;
    }

private:
    void Serve() {
        while (!stop_) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string in;
            char buf[4096];
            size_t headerEnd = std::string::npos, want = 0;
            while (true) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                // The peer closed or the read failed. Whatever arrived is recorded below only if
                // the header was complete.
                if (n <= 0) break;
                in.append(buf, static_cast<size_t>(n));
                // The search covers the whole text so far, because the four bytes that end the
                // header can be split between two reads. Once they are found, the length is not
                // parsed again.
                if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
                    auto p = Header(in.substr(0, headerEnd), "content-length");
                    want = p.empty() ? 0 : std::stoul(p);
                }
                // A header of 100 bytes with a content length of 20 is complete at 100 + 4 + 20 =
                // 124 bytes; until then the body may still be arriving in pieces.
                if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + want) break;
            }
            if (headerEnd != std::string::npos) {
                Seen s;
                std::string head = in.substr(0, headerEnd);
                s.method = head.substr(0, head.find(' '));
                size_t p0 = head.find(' ') + 1;
                s.path = head.substr(p0, head.find(' ', p0) - p0);
                s.contentType = Header(head, "content-type");
                s.body = in.substr(headerEnd + 4);
                // The request is stored before the answer is sent, so a test that has seen the
                // answer can count on finding it in seen(). The lock ends with this block and is
                // not held during the send.
                std::lock_guard<std::mutex> l(m_);
                seen_.push_back(s);
            }
            std::string out = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: " +
                              std::to_string(answer_.size()) + "\r\nConnection: close\r\n\r\n" + answer_;
            // MSG_NOSIGNAL turns a write to a connection the client has cancelled into an error
            // return instead of a SIGPIPE that would end the test process.
            send(c, out.data(), out.size(), MSG_NOSIGNAL);
            close(c);
        }
    }
    // Looks the name up in a lowercase copy, since header names ignore case, but cuts the value
    // from the original to keep its spelling. A missing header gives an empty string.
    static std::string Header(const std::string& head, const std::string& lowerName) {
        std::string lower = head;
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        size_t p = lower.find("\r\n" + lowerName + ":");
        if (p == std::string::npos) return {};
        // The 3 stands for the carriage return, line feed and colon around the name.
        p += lowerName.size() + 3;
        while (p < head.size() && head[p] == ' ') ++p;
        // The last header has no line end after it, so find gives npos; the count is then larger
        // than what remains and substr stops at the end of the text.
        return head.substr(p, head.find("\r\n", p) - p);
    }

    int fd_ = -1, port_ = 0, status_;
    std::string answer_;
    // Atomic because the destructor sets it on the test's thread while Serve reads it on its own.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex m_;
    std::vector<Seen> seen_;
};

class HttpNotifierTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Routines are started through CoDelegator, so one has to be present in the scene.
        scene->CreateObject("CoDelegator")->AddComponent<CoDelegator>();
    }
    void TearDown() override {
        engine::HttpClient::Instance().CancelAll();
        FlowTest::TearDown();
    }
    // Runs frames until `done` holds (the transfer runs beside the frames), at most ~5 s.
    template <class F>
    bool FramesUntil(F done) {
        // At most 500 rounds of 10 ms make about 5 s of real time. The sleep matters because bare
        // frames could all be over before the transfer has moved. The condition is asked once more
        // on return, so success in the last round still counts.
        for (int i = 0; i < 500 && !done(); ++i) {
            scene->Frame(kStep);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    bool Logged(const std::string& part) { return log.Contains(part); }
};

TEST_F(HttpNotifierTest, WithNoTokenTheNoticeIsOnlyLogged) {
    LoopbackServer server(200);
    auto& d = DingdingManager::Instance();
    // The address works and just the token is left unset, so an empty list at the server shows
    // that the missing token kept the notice back.
    d.sendUrl = server.Url("/robot/send?access_token=");
    d.SendDingText("abc");
    Frames(30);
    EXPECT_TRUE(Logged("发送dingding消息:"));
    EXPECT_TRUE(Logged("\"content\": \"abc\""));
    EXPECT_TRUE(Logged("\"msgtype\": \"text\""));
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(HttpNotifierTest, PostsTheRawJsonToTheRobotAddressAndNeverLogsTheToken) {
    LoopbackServer server(200, "{\"errcode\":0,\"errmsg\":\"ok\"}");
    auto& d = DingdingManager::Instance();
    d.sendUrl = server.Url("/robot/send?access_token=");
    d.token = "s3cr3t-T0KEN";
    d.SendDingText("游戏发生错误:boom");
    // The text waited for comes from the server's answer, so the whole exchange is over before the
    // request is examined.
    ASSERT_TRUE(FramesUntil([&] { return Logged("errmsg"); }));
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/robot/send?access_token=s3cr3t-T0KEN");
    EXPECT_EQ(seen[0].contentType, "application/json;charset=utf-8");
    EXPECT_EQ(seen[0].body, DingdingManager::BuildTextMessage("游戏发生错误:boom"));
    // Goes through the complete log, including lines written after the answer came in.
    for (const auto& e : log.Lines()) EXPECT_EQ(e.text.find("s3cr3t"), std::string::npos) << e.text;
}

TEST_F(HttpNotifierTest, AnHttpErrorIsLoggedAndTheGameGoesOn) {
    LoopbackServer server(500, "down");
    auto& d = DingdingManager::Instance();
    d.sendUrl = server.Url("/robot/send?access_token=");
    d.token = "tok";
    d.SendDingText("x");
    ASSERT_TRUE(FramesUntil([&] { return Logged("HTTP 500"); }));
    Frames(5);
    EXPECT_EQ(engine::HttpClient::Instance().inFlight(), 0);
}

TEST_F(HttpNotifierTest, AFailingFrameHookSendsOneNoticeAMinuteAndCountsTheRest) {
    LoopbackServer server(200);
    auto& d = DingdingManager::Instance();
    d.sendUrl = server.Url("/robot/send?access_token=");
    d.token = "tok";
    // Sixty sends one frame apart cover about one second of game time, well inside the repeat
    // window: the first goes out and 59 are held back.
    for (int i = 0; i < 60; ++i) {
        d.SendDingText("same failure");
        scene->Frame(kStep);
    }
    // A different text is not held back by the first one's window, which makes two requests in
    // total.
    d.SendDingText("another failure");
    ASSERT_TRUE(FramesUntil([&] { return server.seen().size() >= 2; }));
    EXPECT_EQ(server.seen().size(), 2u);
    EXPECT_EQ(d.heldBack(), 59);
    // Once the minute has passed the same text goes out again, with the count.
    engine::Time::realtimeSinceStartup += DingdingManager::kRepeatWindowSeconds;
    // The clock was moved by hand instead of waiting. This is the third request, after the first
    // notice and the different one.
    d.SendDingText("same failure");
    EXPECT_TRUE(Logged("59 repeated notices held back in the last minute"));
    ASSERT_TRUE(FramesUntil([&] { return server.seen().size() >= 3; }));
}

TEST_F(HttpNotifierTest, TheTokenNeverTravelsOverPlainHttpToAnotherHost) {
    auto& d = DingdingManager::Instance();
    d.sendUrl = "http://example.invalid/robot/send?access_token=";
    d.token = "tok";
    d.SendDingText("x");
    // No frame has run, so the refusal happens inside SendDingText, before a request is created.
    // The loopback addresses in the other tests are accepted over plain HTTP.
    EXPECT_TRUE(Logged("chat robot address is not HTTPS; notice not sent"));
    EXPECT_EQ(engine::HttpClient::Instance().inFlight(), 0);
}

TEST_F(HttpNotifierTest, RequestsInFlightAreBounded) {
    LoopbackServer server(200);
    std::vector<std::shared_ptr<engine::HttpRequest>> reqs;
    // Two more than the limit: the surplus requests are refused at once instead of waiting for a
    // free place.
    for (int i = 0; i < engine::HttpClient::kMaxInFlight + 2; ++i)
        reqs.push_back(engine::HttpClient::Instance().Get(server.Url("/get")));
    EXPECT_EQ(engine::HttpClient::Instance().inFlight(), engine::HttpClient::kMaxInFlight);
    // A refused request is still a usable object, already done and carrying its error, so callers
    // can treat it like one that failed on the way.
    EXPECT_TRUE(reqs.back()->isDone());
    EXPECT_EQ(reqs.back()->error(), "too many requests in flight");
    ASSERT_TRUE(FramesUntil([&] { return reqs.front()->isDone(); }));
    EXPECT_TRUE(reqs.front()->succeeded());
}

TEST_F(HttpNotifierTest, GetRequestLogsTheAnswerThroughTheRoutine) {
    LoopbackServer server(200, "pong");
    // The routine waits for the transfer across frames, so its log line appears only while
    // FramesUntil keeps stepping the scene.
    CoDelegator::Coroutine(HttpManager::Instance().GetRequest(server.Url("/ping")));
    ASSERT_TRUE(FramesUntil([&] { return Logged("[HttpManager]:pong"); }));
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(server.seen()[0].method, "GET");
    EXPECT_EQ(server.seen()[0].path, "/ping");
}

}  // namespace
