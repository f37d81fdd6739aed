/*
 * Sends real HTTP and HTTPS requests to servers on the loopback address and checks what comes
 * back: bodies, statuses, form encodings, error texts and transport failures. The fixture
 * registers the routes, starts the server and owns the engine and the net system. A test creates a
 * request, which starts its transfer, then pumps until it is done and reads the result. Limits and
 * the CA file come from Settings, which is shared by the process and is therefore cleared before
 * and after each fixture test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/net/Forms.h"
#include "platform/net/NetSystem.h"
#include "platform/net/WebRequest.h"
#include "tests/support/Certificate.h"
#include "tests/support/LocalServer.h"

using namespace vv;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    WebRequestTest() {
        Settings::clear();
        // The handler stores what it saw before the reply goes out, so tests may read these
        // members once finish() has returned.
        server.routes().Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            seenBody = req.body;
            seenType = req.get_header_value("Content-Type");
            seenExpect = req.has_header("Expect");
            res.set_content("got " + std::to_string(req.body.size()), "text/plain");
        });
        server.routes().Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            seenType = req.get_header_value("Content-Type");
            std::string fields;
            // Both containers are sorted by name, so the fields come back in name order and not in
            // the order they were sent.
            for (const auto& [name, value] : req.params) fields += "[" + name + "=" + value + "]";
            for (const auto& [name, file] : req.files)
                fields += "[" + name + ":" + file.filename + ":" + file.content_type + ":" + file.content + "]";
            res.set_content(fields, "text/plain");
        });
        server.routes().Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.routes().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("<html>oops</html>", "text/html");
        });
        server.routes().Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(server.url("/text"));
        });
        server.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server.routes().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the one second timeout set in one test, and far longer than three frames
            // take in another.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server.start();
    }
    ~WebRequestTest() override { Settings::clear(); }

    // Pumps as the frames would until the request ends.
    void finish(const std::shared_ptr<WebRequest>& request) {
        // Passing true waits for the transfers to end. A failed ASSERT below leaves only this
        // helper, so the calling test carries on.
        net.pump(true);
        ASSERT_TRUE(request->isDone());
    }

    test::LocalServer server;
    Engine engine;
    // Built from the engine, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    NetSystem net{engine};
    std::string seenBody, seenType;
    // Starts as true, so the check for false passes only if the handler really ran and saw no such
    // header.
    bool seenExpect = true;
};

TEST_F(WebRequestTest, PostSendsTheRawBodyWithItsHeaderAndNoExpect) {
    const std::string body(200000, 'b'); // large enough that curl would ask for 100-continue
    auto request = WebRequest::post(server.url("/echo"), body, {{"Content-Type", "application/json"}});
    EXPECT_FALSE(request->isDone()) << "a request finishes only when the transfers are pumped";
    finish(request);
    EXPECT_TRUE(request->arrived());
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "got 200000");
    EXPECT_EQ(seenBody, body);
    EXPECT_EQ(seenType, "application/json");
    EXPECT_FALSE(seenExpect);
}

TEST_F(WebRequestTest, RepliesOfEveryStatusArriveAndRedirectsAreNotFollowed) {
    struct Case {
        const char* path;
        long status;
        const char* text;
    };
    // A 500 still counts as arrived, because the server did answer. Following the redirect would
    // show up as 200 and "hello" instead of 302 and an empty body.
    for (const Case& c : {Case{"/text", 200, "hello"}, Case{"/broken", 500, "<html>oops</html>"}, Case{"/moved", 302, ""}}) {
        auto request = WebRequest::get(server.url(c.path));
        finish(request);
        EXPECT_TRUE(request->arrived()) << c.path << ": " << request->transportError();
        EXPECT_EQ(request->status(), c.status) << c.path;
        EXPECT_EQ(request->text(), c.text) << c.path;
    }
}

TEST_F(WebRequestTest, FormsArriveFieldForFieldWhateverTheyHold) {
    // Sent raw, the & would start a new field, the + would turn into a space and the % would begin
    // an escape.
    const std::string awkward = "a b&c=d%e+f\n\"g\"\xff\x00h";
    auto form = WebRequest::postForm(server.url("/form"), {{"name", "CustomLevel42.json"}, {"Data", awkward}});
    finish(form);
    EXPECT_TRUE(form->succeeded()) << form->errorText();
    EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
    // "Data" comes before "name" although it was sent second, since capitals sort before small
    // letters.
    EXPECT_EQ(form->text(), "[Data=" + awkward + "][name=CustomLevel42.json]");

    // The picture's bytes hold the first boundary tried: another one is chosen.
    const std::string jpeg = std::string("\xff\xd8--vvform\r\n\x00", 12) + std::string(3000, 'j') + "\xff\xd9";
    auto parts = WebRequest::postMultipart(server.url("/form"), {}, {{"myimage", "CustomLevel42.jpg", "image/jpg", jpeg}});
    finish(parts);
    EXPECT_TRUE(parts->succeeded()) << parts->errorText();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The boundary itself is left open because it depends on the content.
    EXPECT_EQ(seenType.rfind("multipart/form-data; boundary=", 0), 0u) << seenType;
    EXPECT_EQ(parts->text(), "[myimage:CustomLevel42.jpg:image/jpg:" + jpeg + "]");
}

TEST_F(WebRequestTest, ErrorTextsSayTheStatusAndTheBodysFirstLine) {
    server.routes().Get("/refused", [](const httplib::Request&, httplib::Response& res) {
        res.status = 422;
        res.set_content("no finish module\nsecond line", "text/plain");
    });
    struct Case {
        const char* path;
        bool succeeded;
        const char* error;
        const char* type;
    };
    // arrived() is about the transport, succeeded() also about the status. For 422 the text stops
    // at the first line break, so "second line" is left out.
    for (const Case& c : {Case{"/text", true, "", "text/plain"}, Case{"/refused", false, "HTTP 422: no finish module", "text/plain"},
                          Case{"/broken", false, "HTTP 500: <html>oops</html>", "text/html"}}) {
        auto request = WebRequest::get(server.url(c.path));
        finish(request);
        EXPECT_EQ(request->succeeded(), c.succeeded) << c.path;
        EXPECT_EQ(request->errorText(), c.error) << c.path;
        EXPECT_EQ(request->contentType(), c.type) << c.path;
    }
    // The second argument caps this one request without any setting: the 5000 byte reply passes
    // 100, and the error names the cap.
    auto capped = WebRequest::get(server.url("/big"), 100);
    finish(capped);
    EXPECT_EQ(capped->errorText(), "reply larger than 100 bytes");
}

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(percentEncode("CustomLevel1.json"), "CustomLevel1.json");
    // Dots are unreserved and stay, but each slash becomes %2F, so the name remains a single path
    // segment.
    EXPECT_EQ(percentEncode("../a b/%?#"), "..%2Fa%20b%2F%25%3F%23");
    // The length is given because a plain literal would end at its leading zero byte.
    EXPECT_EQ(percentEncode(std::string("\x00\xff\r", 3)), "%00%FF%0D");
    // Names and values are encoded separately, so only the joining = and & stay raw. An empty
    // value keeps its equals sign.
    EXPECT_EQ(formBody({{"a b", "c&d"}, {"e", ""}}), "a%20b=c%26d&e=");
}

TEST_F(WebRequestTest, TransportFailuresCarryTheirReason) {
    // The net system already exists here, so these limits take effect only if they are read after
    // its construction.
    Settings::parse("net.max_reply_bytes = 1000\nnet.timeout_seconds = 1\n", "test.conf");
    struct Case {
        std::string url;
        std::string reasonHas;
    };
    // In turn: 5000 bytes against a limit of 1000, a reply after 1.5 s against a timeout of 1 s, a
    // port where no server is expected, a scheme that is not accepted, and TLS spoken to a server
    // that answers in plain HTTP.
    const Case cases[] = {
        {server.url("/big"), "reply larger than 1000 bytes"},
        {server.url("/slow"), "timed out"},
        {"http://127.0.0.1:1/nothing", "127.0.0.1"},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/x", "ftp"},
        {server.url("/text", "https"), "SSL"},
    };
    for (const Case& c : cases) {
        auto request = WebRequest::get(c.url);
        finish(request);
        EXPECT_FALSE(request->arrived()) << c.url;
        // Looks for a fragment only, so the rest of the wording may vary.
        EXPECT_NE(request->transportError().find(c.reasonHas), std::string::npos) << c.url << ": " << request->transportError();
    }
}

// Lockstep: a reply takes the same frames however long the server needs.
class Fetcher : public Behaviour<Fetcher> {
public:
    std::string url;
    std::string reply;
    int doneAtFrame = -1;

    void start() override { startRoutine(fetch()); }
    // Asks for the url, sleeps until the request is done, then notes the reply and the frame it
    // woke in. The url must be set before the first frame runs start().
    Routine fetch() {
        auto request = WebRequest::get(url);
        // The raw pointer stays valid because the coroutine's own shared_ptr keeps the request
        // alive across the wait.
        co_await until([r = request.get()] { return r->isDone(); });
        reply = request->text();
        doneAtFrame = static_cast<int>(engine().time().frameCount);
    }
};

TEST(WebRequestWithoutNet, FailsAtOnceInsteadOfWaitingForEver) {
    // Uses no fixture, so there is no net system to pump. Left pending, the request would keep a
    // routine that waits for isDone() suspended for good.
    auto request = WebRequest::get("http://127.0.0.1:1/");
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->arrived());
    EXPECT_EQ(request->transportError(), "no network in this run");
}

TEST_F(WebRequestTest, LockstepFramesWaitForTheRequestsInFlight) {
    for (bool lockstep : {true, false}) {
        net.setLockstep(lockstep);
        auto& fetcher = engine.createObject(lockstep ? "lockstep" : "free").addComponent<Fetcher>();
        fetcher.url = server.url("/slow");
        // In lockstep these three frames take at least the server's 1.5 s, yet the routine still
        // wakes in frame 2. Otherwise they run through and the request stays pending.
        engine.runFrames(3);
        if (lockstep) {
            EXPECT_EQ(fetcher.reply, "late");
            EXPECT_EQ(fetcher.doneAtFrame, 2) << "started in frame 1, finished before frame 2 began";
        } else {
            EXPECT_EQ(fetcher.doneAtFrame, -1) << "three frames do not wait 1.5 s";
            // Drains the slow request so the count below reaches zero. No frame follows, so the
            // routine itself does not resume.
            net.pump(true);
        }
        EXPECT_EQ(net.inFlight(), 0);
    }
}

TEST_F(WebRequestTest, TlsIsVerifiedAndTheConfiguredCaIsTrusted) {
    test::Certificate certificate;
    ASSERT_TRUE(certificate.made);
    test::BasicLocalServer<httplib::SSLServer> tls(certificate.cert.c_str(), certificate.key.c_str());
    tls.routes().Get("/secret", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    tls.start();

    auto untrusted = WebRequest::get(tls.url("/secret", "https"));
    finish(untrusted);
    EXPECT_FALSE(untrusted->arrived()) << "a self-signed certificate is refused";

    // The self-signed certificate acts as its own CA. It is set only now, since the request above
    // has to be refused without it.
    Settings::parse("net.ca_file = " + certificate.cert + "\n", "test.conf");
    // On a loaded machine the test server now and then drops a fresh connection before the
    // handshake ("getpeername() failed"); an untrusted CA would fail every attempt.
    std::shared_ptr<WebRequest> trusted;
    // The null check lets the first pass run, and the loop ends at the first reply that arrives.
    for (int attempt = 0; attempt < 3 && !(trusted && trusted->arrived()); ++attempt) {
        trusted = WebRequest::get(tls.url("/secret", "https"));
        finish(trusted);
    }
    EXPECT_TRUE(trusted->arrived()) << trusted->transportError();
    EXPECT_EQ(trusted->text(), "ok");
}

} // namespace
