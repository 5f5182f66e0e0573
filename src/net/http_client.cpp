/*
 * Runs HTTP requests side by side on one thread's polling, through curl's multi interface, without
 * blocking the caller. Start enters a transfer in transfers_ and hands it to curl; Poll, hooked
 * into the engine, moves the transfers on, takes out the finished ones and runs their completions
 * last. A request that fails before curl, or is answered by a set answerer, waits in endedEarly_
 * for the next Poll, so a completion never runs inside Start. Curl keeps raw pointers into each
 * transfer, so a handle has to leave the multi handle before its transfer is erased. HttpAwaiter
 * puts the same path behind co_await and cancels the request if it is destroyed while waiting.
 */
#include "net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "engine/lazy_library.h"
#include "engine/log.h"
#include "net/url.h"

namespace net {

namespace {

// A larger answer is cut off as a failed transfer rather than filling memory.

// libcurl and the TLS, DNS and auth libraries under it are loaded with the first request.
struct CurlApi {
    // decltype takes only the types from curl's header, so the calls are checked against it
    // without linking to the library. A new function needs a member here and a Bind line in
    // Curl().
    decltype(&curl_global_init) globalInit;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    // Variadic, and called through a pointer it escapes the header's type checks: each argument
    // must have exactly the type the option expects, hence the 1L, 0L and curl_off_t casts below.
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
    decltype(&curl_mime_init) mimeInit;
    decltype(&curl_mime_free) mimeFree;
    decltype(&curl_mime_addpart) mimeAddpart;
    decltype(&curl_mime_name) mimeName;
    decltype(&curl_mime_data_cb) mimeDataCb;
    decltype(&curl_mime_filename) mimeFilename;
    decltype(&curl_mime_type) mimeType;
};

// Null when there is no usable libcurl (logged once).
const CurlApi* Curl() {
    // A function-local static: made at the first call and shared by every client in the process.
    static eng::LazyApi<CurlApi> api(
        "HTTP", {"libcurl.so.4", "libcurl-gnutls.so.4"},
        [](eng::LazyLibrary& l, CurlApi& a) {
            // The compiler cannot compare the quoted name with the member's type, so the two must
            // be kept matching by hand.
            l.Bind(a.globalInit, "curl_global_init");
            l.Bind(a.multiInit, "curl_multi_init");
            l.Bind(a.multiCleanup, "curl_multi_cleanup");
            l.Bind(a.multiAddHandle, "curl_multi_add_handle");
            l.Bind(a.multiRemoveHandle, "curl_multi_remove_handle");
            l.Bind(a.multiPerform, "curl_multi_perform");
            l.Bind(a.multiInfoRead, "curl_multi_info_read");
            l.Bind(a.easyInit, "curl_easy_init");
            l.Bind(a.easyCleanup, "curl_easy_cleanup");
            l.Bind(a.easySetopt, "curl_easy_setopt");
            l.Bind(a.easyGetinfo, "curl_easy_getinfo");
            l.Bind(a.easyStrerror, "curl_easy_strerror");
            l.Bind(a.slistAppend, "curl_slist_append");
            l.Bind(a.slistFreeAll, "curl_slist_free_all");
            l.Bind(a.mimeInit, "curl_mime_init");
            l.Bind(a.mimeFree, "curl_mime_free");
            l.Bind(a.mimeAddpart, "curl_mime_addpart");
            l.Bind(a.mimeName, "curl_mime_name");
            l.Bind(a.mimeDataCb, "curl_mime_data_cb");
            l.Bind(a.mimeFilename, "curl_mime_filename");
            l.Bind(a.mimeType, "curl_mime_type");
        },
        [](const CurlApi& a) {
            // Curl's global setup has to come before any handle is made, so it belongs to loading
            // the library.
            if (a.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK) return true;
            eng::Log::Error("http: curl_global_init failed");
            return false;
        });
    return api.Get();
}

// A header value from outside (a token from the server) must not be able to add headers.
std::string HeaderLine(const std::string& name, const std::string& value) {
    // With the breaks dropped, "a\r\nX: b" becomes "aX: b" and stays one header.
    std::string clean;
    clean.reserve(value.size());
    for (char c : value)
        if (c != '\r' && c != '\n') clean.push_back(c);
    // Only the name is logged, as the value may be a token.
    if (clean.size() != value.size())
        eng::Log::Warn("http: line breaks removed from header ", name);
    // "name:" alone would delete the header in curl; "name;" sends it empty.
    return clean.empty() ? name + ";" : name + ": " + clean;
}

// A form part's bytes, read by curl straight from the request (no copy of a 20 MB photo).
struct PartReader {
    // Borrowed from the transfer's form, which must outlive the reader. pos stays within 0 and the
    // data's size.
    const std::string* data = nullptr;
    std::size_t pos = 0;
};

// Curl calls this until it returns 0, the end of the part. Ten bytes through a 4-byte buffer go
// out as 4, 4, 2 and then 0. The subtraction cannot wrap, because neither this function nor
// SeekPart lets pos pass the size.
std::size_t ReadPart(char* buffer, std::size_t size, std::size_t count, void* arg) {
    auto* r = static_cast<PartReader*>(arg);
    const std::size_t n = std::min(size * count, r->data->size() - r->pos);
    std::memcpy(buffer, r->data->data() + r->pos, n);
    r->pos += n;
    return n;
}

// Lets curl rewind a part when it has to send the form again, as after a redirect that keeps the
// method.
int SeekPart(void* arg, curl_off_t offset, int origin) {
    auto* r = static_cast<PartReader*>(arg);
    curl_off_t base = origin == SEEK_CUR   ? static_cast<curl_off_t>(r->pos)
                      : origin == SEEK_END ? static_cast<curl_off_t>(r->data->size())
                                           : 0;
    const curl_off_t to = base + offset;
    // The end itself is a valid position, where the next read returns 0. A refused seek leaves pos
    // as it was.
    if (to < 0 || to > static_cast<curl_off_t>(r->data->size())) return CURL_SEEKFUNC_FAIL;
    r->pos = static_cast<std::size_t>(to);
    return CURL_SEEKFUNC_OK;
}

}  // namespace

// Everything curl needs for one request, held by pointer in transfers_ so that its address stays
// fixed: curl is given pointers to the transfer, its error buffer, its body and its readers.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string body;  // curl reads the request body from here
    std::string answer;
    std::size_t maxAnswerBytes = HttpRequest::kMaxAnswerBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse early;  // the outcome of a transfer that never reached curl
    Completion completion;
    std::vector<FormPart> form;  // curl reads the parts' bytes from here
    // Held by pointer because the vector moves its elements as it grows, while curl keeps each
    // reader's address.
    std::vector<std::unique_ptr<PartReader>> readers;
    std::function<void(std::uint64_t, std::uint64_t)> onUploadProgress;
    // Starts at a value no byte count has, so a first report of 0 bytes sent gets through.
    long long lastSent = -1;
    // For redirects followed by hand (same server only).
    HttpRequest::Redirects redirects = HttpRequest::Redirects::Answer;
    // The address and method of the current hop, not of the first request; FollowSameServer
    // updates them and judges the next redirect by them.
    std::string url;
    std::string method;
    int hops = 0;

    ~Transfer() {
        // Returning here also keeps Curl() from loading the library just to destroy a transfer
        // that never used it.
        if (!easy && !mime && !headers) return;  // never reached curl
        const CurlApi* curl = Curl();
        // The handle goes first, since it still refers to the form and the header list. It must
        // already be out of the multi handle.
        if (easy) curl->easyCleanup(easy);
        if (mime) curl->mimeFree(mime);
        if (headers) curl->slistFreeAll(headers);
    }
};

std::size_t HttpClient::CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Catches an answer that states no length or a wrong one. With a cap of 10 and 8 bytes held, 2
    // more fit but 3 end the transfer.
    if (t->answer.size() + n > t->maxAnswerBytes) return 0;  // curl reports a write error
    t->answer.append(data, n);
    return n;
}

int HttpClient::UploadProgress(void* arg, curl_off_t, curl_off_t, curl_off_t total,
                               curl_off_t sent) {
    auto* t = static_cast<Transfer*>(arg);
    // Reported only while there is something to send, and once per change.
    if (total > 0 && t->onUploadProgress && sent != t->lastSent) {
        t->lastSent = sent;
        t->onUploadProgress(static_cast<std::uint64_t>(sent), static_cast<std::uint64_t>(total));
    }
    // Anything but 0 would make curl abort the transfer.
    return 0;
}

// The transport is made with the first request that goes out.
HttpClient::HttpClient() = default;

// Loads the library ahead of the first request, so that request does not bear the delay; false
// means there is no usable libcurl.
bool HttpClient::PreloadTransport() {
    return Curl() != nullptr;
}

// The poll hook goes first, as it calls into this object. Transfers still open are dropped without
// their completions being called.
HttpClient::~HttpClient() {
    Detach();
    if (multi_) {
        const CurlApi* curl = Curl();
        for (auto& [id, t] : transfers_)
            if (t->easy) curl->multiRemoveHandle(static_cast<CURLM*>(multi_), t->easy);
        // Frees the easy handles, all removed from the multi handle by now, before that handle
        // itself is cleaned up.
        transfers_.clear();
        curl->multiCleanup(static_cast<CURLM*>(multi_));
    }
}

// An earlier hook is dropped first, so attaching again does not leave the client polled twice.
void HttpClient::AttachToEngine(eng::Engine& engine) {
    Detach();
    engine_ = &engine;
    poller_ = engine.OnPoll([this] { Poll(); });
}

// While an answerer is set, Start takes each response from it and never touches libcurl.
void HttpClient::AnswerWith(Answerer answerer) {
    answerer_ = std::move(answerer);
}

// Open transfers stay in the table but stand still until something polls again.
void HttpClient::Detach() {
    poller_.Reset();
    engine_ = nullptr;
}

// Includes requests that have already ended but whose completion waits for the next Poll.
std::size_t HttpClient::ActiveCount() const {
    return transfers_.size();
}

HttpRequestId HttpClient::Start(HttpRequest request, Completion completion) {
    auto t = std::make_unique<Transfer>();
    const HttpRequestId id = nextId_++;
    t->id = id;
    t->completion = std::move(completion);
    Transfer& tr = *t;
    // Entered before anything can fail, so Poll finds the completion of an early failure too. tr
    // stays valid, because the map takes over the pointer and not the object.
    transfers_.emplace(id, std::move(t));

    auto failEarly = [&](std::string why) {
        tr.early.isError = true;
        tr.early.error = std::move(why);
        endedEarly_.push_back(id);
        return id;
    };
    if (answerer_) {
        tr.early = answerer_(request);
        // The size cap holds for these answers as well, so they fail as a transfer over the
        // network would.
        if (!tr.early.isError && tr.early.body.size() > request.maxAnswerBytes) {
            tr.early = {};
            tr.early.isError = true;
            tr.early.error =
                "answer larger than " + std::to_string(request.maxAnswerBytes) + " bytes";
        }
        endedEarly_.push_back(id);
        return id;
    }
    const CurlApi* curl = Curl();
    if (!curl) return failEarly("HTTP transport unavailable: libcurl cannot be loaded");
    // One multi handle serves all transfers and is kept until the client is destroyed.
    if (!multi_) {
        multi_ = curl->multiInit();
        if (!multi_) {
            eng::Log::Error("http: curl_multi_init failed");
            return failEarly("HTTP transport unavailable");
        }
    }
    tr.easy = curl->easyInit();
    if (!tr.easy) return failEarly("could not create HTTP transfer");

    CURL* e = tr.easy;
    // The way back from a finished curl handle to its transfer, used in Poll.
    curl->easySetopt(e, CURLOPT_PRIVATE, &tr);
    // Curl copies string options, so the request may go away when Start returns. The body set with
    // CURLOPT_POSTFIELDS is the exception.
    curl->easySetopt(e, CURLOPT_URL, request.url.c_str());
    curl->easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl->easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easySetopt(e, CURLOPT_ERRORBUFFER, tr.errorText);
    curl->easySetopt(e, CURLOPT_WRITEFUNCTION, &CollectBody);
    tr.maxAnswerBytes = request.maxAnswerBytes;
    curl->easySetopt(e, CURLOPT_WRITEDATA, &tr);
    // A stated length over the cap fails before any of the body is read.
    curl->easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxAnswerBytes));
    curl->easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl->easySetopt(e, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    if (!request.caFile.empty()) curl->easySetopt(e, CURLOPT_CAINFO, request.caFile.c_str());
    tr.redirects = request.redirects;
    tr.url = request.url;
    tr.method = request.method;
    // Only this mode lets curl follow by itself. SameServer is handled by FollowSameServer after
    // each answer, and with Answer the redirect itself is the result.
    if (request.redirects == HttpRequest::Redirects::Anywhere) {
        curl->easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl->easySetopt(e, CURLOPT_MAXREDIRS, static_cast<long>(HttpRequest::kMaxRedirects));
        curl->easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }

    if (request.onUploadProgress) {
        tr.onUploadProgress = std::move(request.onUploadProgress);
        // Curl leaves the progress callback off unless this option is set to 0.
        curl->easySetopt(e, CURLOPT_NOPROGRESS, 0L);
        curl->easySetopt(e, CURLOPT_XFERINFOFUNCTION, &UploadProgress);
        curl->easySetopt(e, CURLOPT_XFERINFODATA, &tr);
    }

    // A form takes precedence: if the request has a body too, the body is not sent.
    if (!request.form.empty()) {
        tr.mime = curl->mimeInit(e);
        // Moved into place before the loop, since the readers point at these parts; the vector
        // must not change afterwards.
        tr.form = std::move(request.form);
        for (const FormPart& p : tr.form) {
            curl_mimepart* part = curl->mimeAddpart(tr.mime);
            curl->mimeName(part, p.name.c_str());
            auto& reader = tr.readers.emplace_back(std::make_unique<PartReader>());
            reader->data = &p.data;
            // The stated size lets curl announce the length of the form. No free callback is
            // passed, because the transfer owns the reader.
            curl->mimeDataCb(part, static_cast<curl_off_t>(p.data.size()), &ReadPart, &SeekPart,
                             nullptr, reader.get());
            if (p.fileName) {
                curl->mimeFilename(part, p.fileName->c_str());
                curl->mimeType(part, p.contentType.empty() ? "application/octet-stream"
                                                           : p.contentType.c_str());
            } else if (!p.contentType.empty()) {
                curl->mimeType(part, p.contentType.c_str());
            }
        }
        curl->easySetopt(e, CURLOPT_MIMEPOST, tr.mime);
        // A form makes the request a POST; the custom verb changes only the method's name, so a
        // PUT still carries the form.
        if (request.method != "POST")
            curl->easySetopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.body) {
        // Moved to the transfer first, because curl reads the body from this memory while sending
        // and makes no copy.
        tr.body = std::move(*request.body);
        // With the size given, zero bytes inside the body do not cut it short and an empty body is
        // sent as one.
        curl->easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(tr.body.size()));
        curl->easySetopt(e, CURLOPT_POSTFIELDS, tr.body.data());
        if (request.method != "POST")
            curl->easySetopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "GET") {
        curl->easySetopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl->easySetopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    for (const auto& [name, value] : request.headers)
        tr.headers = curl->slistAppend(tr.headers, HeaderLine(name, value).c_str());
    // No "Expect: 100-continue" round trip before bodies.
    tr.headers = curl->slistAppend(tr.headers, "Expect:");
    // The list is not copied either, so it is freed only with the transfer.
    curl->easySetopt(e, CURLOPT_HTTPHEADER, tr.headers);

    if (curl->multiAddHandle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        curl->easyCleanup(tr.easy);
        // Cleared so that Cancel, the destructors and Poll do not take it for a handle curl still
        // holds.
        tr.easy = nullptr;
        return failEarly("could not start HTTP transfer");
    }
    return id;
}

// Drops the completion without calling it; an unknown or finished id does nothing. A completion
// that Poll has already taken out for this round still runs.
void HttpClient::Cancel(HttpRequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->easy) Curl()->multiRemoveHandle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
    std::erase(endedEarly_, id);
}

// A redirect to the same scheme, host and port continues on the same transfer
// (true); one to any other server is refused with a reason, since the request
// carries the token. Anything else is the answer as it came.
bool HttpClient::FollowSameServer(Transfer& t, long status, std::string* refusal) {
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return false;
    const CurlApi* curl = Curl();
    char* location = nullptr;
    // Curl gives the full address even for a relative Location, and null when there is none. The
    // text belongs to the handle, so it is copied before the handle is used again.
    curl->easyGetinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) return false;
    const std::string target = location;
    const ServerAddress from = ParseServerAddress(t.url);
    const ServerAddress to = ParseServerAddress(target);
    // Scheme and port count as well: going from https to http on the same host is refused.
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
    // Curl runs a finished handle again only after it has been removed and added anew; its options
    // are changed in between.
    curl->multiRemoveHandle(m, t.easy);
    // Otherwise the redirect's own body would stand before the final answer and count towards its
    // cap.
    t.answer.clear();
    t.errorText[0] = '\0';
    t.url = target;
    curl->easySetopt(t.easy, CURLOPT_URL, t.url.c_str());
    // As browsers do: after a 303, and after a 301 or 302 to a POST, a GET without body.
    if (t.method != "GET" && t.method != "HEAD" &&
        (status == 303 || ((status == 301 || status == 302) && t.method == "POST"))) {
        // Remembered for the next hop, so a later 307 repeats the GET and not the first method. A
        // 307 or 308 to a POST does not come here and keeps its method and body.
        t.method = "GET";
        curl->easySetopt(t.easy, CURLOPT_CUSTOMREQUEST, nullptr);
        curl->easySetopt(t.easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl->multiAddHandle(m, t.easy) != CURLM_OK) {
        *refusal = "could not follow a redirect";
        return false;
    }
    return true;
}

void HttpClient::Poll() {
    std::vector<std::pair<Completion, HttpResponse>> ready;

    for (HttpRequestId id : endedEarly_) {
        auto it = transfers_.find(id);
        // Already cancelled.
        if (it == transfers_.end()) continue;
        ready.emplace_back(std::move(it->second->completion), std::move(it->second->early));
        transfers_.erase(it);
    }
    endedEarly_.clear();

    if (multi_ && !transfers_.empty()) {
        const CurlApi* curl = Curl();
        auto* m = static_cast<CURLM*>(multi_);
        int running = 0;
        // Does what can be done now and returns without waiting for the network.
        curl->multiPerform(m, &running);
        int left = 0;
        while (CURLMsg* msg = curl->multiInfoRead(m, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // Copied now, because the message is no longer valid once its handle is removed.
            const CURLcode rc = msg->data.result;
            if (!t) continue;
            HttpResponse r;
            // Stays 0 if the connection failed before any status line came.
            curl->easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
            // Tells the two false results of FollowSameServer apart: empty means an ordinary
            // answer, a text means the redirect failed.
            std::string refusal;
            if (rc == CURLE_OK && t->redirects == HttpRequest::Redirects::SameServer &&
                FollowSameServer(*t, r.status, &refusal))
                continue;  // the same transfer goes on
            if (!refusal.empty()) {
                eng::Log::Warn("http: ", refusal);
                r.isError = true;
                r.error = std::move(refusal);
            } else if (rc == CURLE_OK) {
                // Any HTTP status comes through here, so a 404 or 500 is not marked as an error;
                // the caller has to look at status.
                r.body = std::move(t->answer);
            } else {
                r.isError = true;
                // The buffer holds the details of this failure; curl's general text for the code
                // stands in when it is empty.
                r.error = t->errorText[0] ? std::string(t->errorText)
                                          : std::string(curl->easyStrerror(rc));
            }
            curl->multiRemoveHandle(m, t->easy);
            auto it = transfers_.find(t->id);
            // The completion is moved out before the erase below destroys the transfer that holds
            // it.
            ready.emplace_back(std::move(t->completion), std::move(r));
            if (it != transfers_.end()) transfers_.erase(it);
        }
    }

    // Completions run last: they may start or cancel other transfers.
    for (auto& [completion, response] : ready)
        if (completion) completion(std::move(response));
}

// Only stores the request; nothing is sent until the awaiter is awaited.
HttpAwaiter::HttpAwaiter(std::weak_ptr<HttpClient> client, HttpRequest request)
    : client_(std::move(client)), request_(std::move(request)), state_(std::make_shared<State>()) {}

// The source's id becomes 0, so its destructor does not cancel the request that now belongs to the
// new awaiter.
HttpAwaiter::HttpAwaiter(HttpAwaiter&& other) noexcept
    : client_(std::move(other.client_)),
      request_(std::move(other.request_)),
      state_(std::move(other.state_)),
      id_(std::exchange(other.id_, 0)) {}

// Still unanswered here means the waiting coroutine was destroyed, so the request is cancelled
// instead of running on for nobody.
HttpAwaiter::~HttpAwaiter() {
    if (id_ == 0 || !state_ || state_->done) return;
    if (auto c = client_.lock()) c->Cancel(id_);
}

void HttpAwaiter::await_suspend(std::coroutine_handle<eng::Routine::promise_type> h) {
    if (auto c = client_.lock()) {
        // The completion holds the shared state and not the awaiter, so an answer that comes after
        // the awaiter is gone still has somewhere to go.
        id_ = c->Start(std::move(request_), [st = state_](HttpResponse r) {
            st->response = std::move(r);
            st->done = true;
        });
    } else {
        // With no client the wait ends at once with an error response, so the coroutine does not
        // hang.
        state_->response.isError = true;
        state_->response.error = "HTTP client is gone";
        state_->done = true;
    }
    // The completion only stores the answer; resuming the coroutine is left to this wait on done.
    eng::PredicateAwaiter{[st = state_] { return st->done; }}.await_suspend(h);
}

HttpResponse HttpAwaiter::await_resume() {
    id_ = 0;
    // Moved out, so the response can be taken only once.
    return std::move(state_->response);
}

}  // namespace net
