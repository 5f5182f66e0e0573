#pragma once
// HTTP transport on libcurl's multi interface. One client drives all its
// transfers from Poll(), which the engine calls once per frame in its network
// phase, so it never blocks and every completion runs on the main thread.
//
// HTTP statuses are answers, not errors: `isError` is set only when the
// transfer itself failed (no connection, TLS failure, timeout, broken answer),
// and then `error` holds the transport's text.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/hooks.h"
#include "engine/routine.h"

namespace eng {
class Engine;
}

namespace net {

// One part of a multipart/form-data body. A part with a file name is a file.
struct FormPart {
    std::string name;
    std::string data;
    std::optional<std::string> fileName;
    std::string contentType;  // empty: none sent for text fields, octet-stream for files
};

struct HttpRequest {
    // Transport limits. Connecting gets 10 s; a whole transfer 60 s, an upload
    // 300 s (KYC photos on a slow mobile link). Past them the transfer fails
    // with curl's "Operation timed out after ..." text.
    static constexpr long kConnectTimeoutMs = 10'000;
    static constexpr long kTransferTimeoutMs = 60'000;
    static constexpr long kUploadTimeoutMs = 300'000;

    std::string method = "GET";
    std::string url;
    // Sent in this order, after the transport's own (Host, Accept, Content-Length).
    // An empty value is sent as an empty header, not dropped.
    std::vector<std::pair<std::string, std::string>> headers;
    // nullopt: no body at all; "" is an empty body with Content-Length 0.
    std::optional<std::string> body;
    // When not empty the body is a multipart form of these parts (and `body` is ignored).
    std::vector<FormPart> form;
    long connectTimeoutMs = kConnectTimeoutMs;
    long timeoutMs = kTransferTimeoutMs;
    // Extra CA bundle for https (a self-signed local backend); verification stays on.
    std::string caFile;
    // Reports the upload as it goes out (bytes sent so far, bytes in all), from Poll.
    std::function<void(std::uint64_t sent, std::uint64_t total)> onUploadProgress;
    // What a redirect answer (301, 302, 303, 307, 308 with a Location) does.
    enum class Redirects {
        Answer,      // it is the answer
        SameServer,  // followed only to the same scheme, host and port; any other
                     // target fails the transfer, so headers (the token) never leave
        Anywhere,    // followed anywhere (requests that carry nothing to leak)
    };
    Redirects redirects = Redirects::Answer;
    static constexpr int kMaxRedirects = 10;
    // An answer body larger than this fails the transfer (read no further).
    static constexpr std::size_t kMaxAnswerBytes = 64u << 20;
    std::size_t maxAnswerBytes = kMaxAnswerBytes;
};

struct HttpResponse {
    long status = 0;  // 0 when no answer arrived
    std::string body;
    bool isError = false;
    std::string error;
};

using HttpRequestId = std::uint64_t;

class HttpClient {
  public:
    using Completion = std::function<void(HttpResponse)>;

    HttpClient();
    // Ends every unfinished transfer without calling its completion.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a transfer; the completion runs once, from a later Poll(), never
    // from inside Start. Returns the id for Cancel (never 0).
    HttpRequestId Start(HttpRequest request, Completion completion);
    // Ends the transfer; its completion never runs. Unknown or finished ids are ignored.
    void Cancel(HttpRequestId id);
    // Moves every transfer as far as it can go without waiting, then runs the
    // completions of those that ended.
    void Poll();
    std::size_t ActiveCount() const;
    // Opens the transport's library ahead of the first request; may run on any thread.
    // False when it cannot be loaded.
    static bool PreloadTransport();

    // Answers every later request in-process instead of over the network (tests and
    // fuzzing): the answer completes on the next Poll, as a real one would. Null: the network.
    using Answerer = std::function<HttpResponse(const HttpRequest&)>;
    void AnswerWith(Answerer answerer);

    // Polls from the engine's network phase until Detach or destruction.
    void AttachToEngine(eng::Engine& engine);
    void Detach();

  private:
    struct Transfer;
    static std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user);
    static int UploadProgress(void* arg, std::int64_t, std::int64_t, std::int64_t total,
                              std::int64_t sent);
    bool FollowSameServer(Transfer& t, long status, std::string* refusal);
    void* multi_ = nullptr;  // CURLM*
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    // Transfers that ended before reaching curl; completed on the next Poll.
    std::vector<HttpRequestId> endedEarly_;
    std::function<HttpResponse(const HttpRequest&)> answerer_;
    HttpRequestId nextId_ = 1;
    eng::Engine* engine_ = nullptr;
    eng::Subscription poller_;
};

// Awaitable transfer for routines:
//
//   HttpResponse r = co_await HttpAwaiter(client, std::move(request));
//
// The transfer starts when the routine suspends on it. If the routine is
// stopped (its node destroyed) while waiting, the awaiter's destructor cancels
// the transfer, so nothing runs for a screen that has been closed.
class HttpAwaiter {
  public:
    HttpAwaiter(std::weak_ptr<HttpClient> client, HttpRequest request);
    ~HttpAwaiter();
    HttpAwaiter(const HttpAwaiter&) = delete;
    HttpAwaiter& operator=(const HttpAwaiter&) = delete;
    HttpAwaiter(HttpAwaiter&& other) noexcept;
    HttpAwaiter& operator=(HttpAwaiter&&) = delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<eng::Routine::promise_type> h);
    HttpResponse await_resume();

  private:
    struct State {
        bool done = false;
        HttpResponse response;
    };
    std::weak_ptr<HttpClient> client_;
    HttpRequest request_;
    std::shared_ptr<State> state_;
    HttpRequestId id_ = 0;
};

}  // namespace net
