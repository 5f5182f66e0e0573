#include "net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "engine/log.h"
#include "net/url.h"

namespace net {

namespace {

// A larger answer is cut off as a failed transfer rather than filling memory.
constexpr std::size_t kMaxAnswerBytes = 64u << 20;

void GlobalInitOnce() {
    static const bool ok = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!ok) eng::Log::Error("http: curl_global_init failed");
}

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* out = static_cast<std::string*>(user);
    const std::size_t n = size * count;
    if (out->size() + n > kMaxAnswerBytes) return 0;  // curl reports a write error
    out->append(data, n);
    return n;
}

// A header value from outside (a token from the server) must not be able to add headers.
std::string HeaderLine(const std::string& name, const std::string& value) {
    std::string clean;
    clean.reserve(value.size());
    for (char c : value)
        if (c != '\r' && c != '\n') clean.push_back(c);
    if (clean.size() != value.size())
        eng::Log::Warn("http: line breaks removed from header ", name);
    // "name:" alone would delete the header in curl; "name;" sends it empty.
    return clean.empty() ? name + ";" : name + ": " + clean;
}

// A form part's bytes, read by curl straight from the request (no copy of a 20 MB photo).
struct PartReader {
    const std::string* data = nullptr;
    std::size_t pos = 0;
};

std::size_t ReadPart(char* buffer, std::size_t size, std::size_t count, void* arg) {
    auto* r = static_cast<PartReader*>(arg);
    const std::size_t n = std::min(size * count, r->data->size() - r->pos);
    std::memcpy(buffer, r->data->data() + r->pos, n);
    r->pos += n;
    return n;
}

int SeekPart(void* arg, curl_off_t offset, int origin) {
    auto* r = static_cast<PartReader*>(arg);
    curl_off_t base = origin == SEEK_CUR   ? static_cast<curl_off_t>(r->pos)
                      : origin == SEEK_END ? static_cast<curl_off_t>(r->data->size())
                                           : 0;
    const curl_off_t to = base + offset;
    if (to < 0 || to > static_cast<curl_off_t>(r->data->size())) return CURL_SEEKFUNC_FAIL;
    r->pos = static_cast<std::size_t>(to);
    return CURL_SEEKFUNC_OK;
}

}  // namespace

struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string body;  // curl reads the request body from here
    std::string answer;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse early;  // the outcome of a transfer that never reached curl
    Completion completion;
    std::vector<FormPart> form;  // curl reads the parts' bytes from here
    std::vector<std::unique_ptr<PartReader>> readers;
    std::function<void(std::uint64_t, std::uint64_t)> onUploadProgress;
    long long lastSent = -1;
    // For redirects followed by hand (same server only).
    HttpRequest::Redirects redirects = HttpRequest::Redirects::Answer;
    std::string url;
    std::string method;
    int hops = 0;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
    }
};

int HttpClient::UploadProgress(void* arg, curl_off_t, curl_off_t, curl_off_t total,
                               curl_off_t sent) {
    auto* t = static_cast<Transfer*>(arg);
    // Reported only while there is something to send, and once per change.
    if (total > 0 && t->onUploadProgress && sent != t->lastSent) {
        t->lastSent = sent;
        t->onUploadProgress(static_cast<std::uint64_t>(sent), static_cast<std::uint64_t>(total));
    }
    return 0;
}

HttpClient::HttpClient() {
    GlobalInitOnce();
    multi_ = curl_multi_init();
    if (!multi_) eng::Log::Error("http: curl_multi_init failed");
}

HttpClient::~HttpClient() {
    Detach();
    for (auto& [id, t] : transfers_)
        if (t->easy && multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::AttachToEngine(eng::Engine& engine) {
    Detach();
    engine_ = &engine;
    poller_ = engine.OnPoll([this] { Poll(); });
}

void HttpClient::AnswerWith(Answerer answerer) {
    answerer_ = std::move(answerer);
}

void HttpClient::Detach() {
    poller_.Reset();
    engine_ = nullptr;
}

std::size_t HttpClient::ActiveCount() const {
    return transfers_.size();
}

HttpRequestId HttpClient::Start(HttpRequest request, Completion completion) {
    auto t = std::make_unique<Transfer>();
    const HttpRequestId id = nextId_++;
    t->id = id;
    t->completion = std::move(completion);
    Transfer& tr = *t;
    transfers_.emplace(id, std::move(t));

    auto failEarly = [&](std::string why) {
        tr.early.isError = true;
        tr.early.error = std::move(why);
        endedEarly_.push_back(id);
        return id;
    };
    if (answerer_) {
        tr.early = answerer_(request);
        endedEarly_.push_back(id);
        return id;
    }
    if (!multi_) return failEarly("HTTP transport unavailable");
    tr.easy = curl_easy_init();
    if (!tr.easy) return failEarly("could not create HTTP transfer");

    CURL* e = tr.easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &tr);
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, tr.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &tr.answer);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    if (!request.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str());
    tr.redirects = request.redirects;
    tr.url = request.url;
    tr.method = request.method;
    if (request.redirects == HttpRequest::Redirects::Anywhere) {
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(HttpRequest::kMaxRedirects));
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }

    if (request.onUploadProgress) {
        tr.onUploadProgress = std::move(request.onUploadProgress);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &UploadProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &tr);
    }

    if (!request.form.empty()) {
        tr.mime = curl_mime_init(e);
        tr.form = std::move(request.form);
        for (const FormPart& p : tr.form) {
            curl_mimepart* part = curl_mime_addpart(tr.mime);
            curl_mime_name(part, p.name.c_str());
            auto& reader = tr.readers.emplace_back(std::make_unique<PartReader>());
            reader->data = &p.data;
            curl_mime_data_cb(part, static_cast<curl_off_t>(p.data.size()), &ReadPart, &SeekPart,
                              nullptr, reader.get());
            if (p.fileName) {
                curl_mime_filename(part, p.fileName->c_str());
                curl_mime_type(part, p.contentType.empty() ? "application/octet-stream"
                                                           : p.contentType.c_str());
            } else if (!p.contentType.empty()) {
                curl_mime_type(part, p.contentType.c_str());
            }
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, tr.mime);
        if (request.method != "POST")
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.body) {
        tr.body = std::move(*request.body);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(tr.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, tr.body.data());
        if (request.method != "POST")
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    for (const auto& [name, value] : request.headers)
        tr.headers = curl_slist_append(tr.headers, HeaderLine(name, value).c_str());
    // No "Expect: 100-continue" round trip before bodies.
    tr.headers = curl_slist_append(tr.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, tr.headers);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        curl_easy_cleanup(tr.easy);
        tr.easy = nullptr;
        return failEarly("could not start HTTP transfer");
    }
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
    std::erase(endedEarly_, id);
}

// A redirect to the same scheme, host and port continues on the same transfer
// (true); one to any other server is refused with a reason, since the request
// carries the token. Anything else is the answer as it came.
bool HttpClient::FollowSameServer(Transfer& t, long status, std::string* refusal) {
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return false;
    char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) return false;
    const std::string target = location;
    const ServerAddress from = ParseServerAddress(t.url);
    const ServerAddress to = ParseServerAddress(target);
    if (!to.valid || to.scheme != from.scheme || to.host != from.host || to.port != from.port) {
        *refusal = "redirect to another server refused (" +
                   (to.valid ? to.scheme + "://" + to.host + ":" + to.port : "unreadable address") +
                   ")";
        return false;
    }
    if (t.hops >= HttpRequest::kMaxRedirects) {
        *refusal = "too many redirects";
        return false;
    }
    ++t.hops;
    auto* m = static_cast<CURLM*>(multi_);
    curl_multi_remove_handle(m, t.easy);
    t.answer.clear();
    t.errorText[0] = '\0';
    t.url = target;
    curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
    // As browsers do: after a 303, and after a 301 or 302 to a POST, a GET without body.
    if (t.method != "GET" && t.method != "HEAD" &&
        (status == 303 || ((status == 301 || status == 302) && t.method == "POST"))) {
        t.method = "GET";
        curl_easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(m, t.easy) != CURLM_OK) {
        *refusal = "could not follow a redirect";
        return false;
    }
    return true;
}

void HttpClient::Poll() {
    std::vector<std::pair<Completion, HttpResponse>> ready;

    for (HttpRequestId id : endedEarly_) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        ready.emplace_back(std::move(it->second->completion), std::move(it->second->early));
        transfers_.erase(it);
    }
    endedEarly_.clear();

    if (multi_ && !transfers_.empty()) {
        auto* m = static_cast<CURLM*>(multi_);
        int running = 0;
        curl_multi_perform(m, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            const CURLcode rc = msg->data.result;
            if (!t) continue;
            HttpResponse r;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
            std::string refusal;
            if (rc == CURLE_OK && t->redirects == HttpRequest::Redirects::SameServer &&
                FollowSameServer(*t, r.status, &refusal))
                continue;  // the same transfer goes on
            if (!refusal.empty()) {
                eng::Log::Warn("http: ", refusal);
                r.isError = true;
                r.error = std::move(refusal);
            } else if (rc == CURLE_OK) {
                r.body = std::move(t->answer);
            } else {
                r.isError = true;
                r.error = t->errorText[0] ? std::string(t->errorText)
                                          : std::string(curl_easy_strerror(rc));
            }
            curl_multi_remove_handle(m, t->easy);
            auto it = transfers_.find(t->id);
            ready.emplace_back(std::move(t->completion), std::move(r));
            if (it != transfers_.end()) transfers_.erase(it);
        }
    }

    // Completions run last: they may start or cancel other transfers.
    for (auto& [completion, response] : ready)
        if (completion) completion(std::move(response));
}

HttpAwaiter::HttpAwaiter(std::weak_ptr<HttpClient> client, HttpRequest request)
    : client_(std::move(client)), request_(std::move(request)), state_(std::make_shared<State>()) {}

HttpAwaiter::HttpAwaiter(HttpAwaiter&& other) noexcept
    : client_(std::move(other.client_)),
      request_(std::move(other.request_)),
      state_(std::move(other.state_)),
      id_(std::exchange(other.id_, 0)) {}

HttpAwaiter::~HttpAwaiter() {
    if (id_ == 0 || !state_ || state_->done) return;
    if (auto c = client_.lock()) c->Cancel(id_);
}

void HttpAwaiter::await_suspend(std::coroutine_handle<eng::Routine::promise_type> h) {
    if (auto c = client_.lock()) {
        id_ = c->Start(std::move(request_), [st = state_](HttpResponse r) {
            st->response = std::move(r);
            st->done = true;
        });
    } else {
        state_->response.isError = true;
        state_->response.error = "HTTP client is gone";
        state_->done = true;
    }
    eng::PredicateAwaiter{[st = state_] { return st->done; }}.await_suspend(h);
}

HttpResponse HttpAwaiter::await_resume() {
    id_ = 0;
    return std::move(state_->response);
}

}  // namespace net
