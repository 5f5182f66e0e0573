/*
 * Turns each REST call or picture download into a routine that waits for the transfer without
 * blocking the frame loop and reports through a callback. The public methods decide first whether
 * to refuse because the client is offline, then make sure the transport is attached to the engine
 * and hand over to a routine in the unnamed namespace. JSON and form calls build their request
 * differently but share one exchange step, while pictures have their own path with a size cap,
 * background decoding and sinks. The routines hold the HTTP client weakly, so a waiting one does
 * not keep it alive.
 */
#include "core/web_services.h"

#include <stdexcept>

#include "core/deployment_settings.h"
#include "core/global_game_manager.h"
#include "engine/engine.h"
#include "engine/file_load.h"
#include "engine/log.h"
#include "net/redact.h"
#include "ui/image.h"

namespace {

// The longest side of a downloaded picture as it is kept for drawing.
constexpr int kMaxPictureSide = 1024;
// A picture file larger than this is not downloaded to the end (a phone photo is a few MB).
constexpr std::size_t kMaxPictureBytes = 16u << 20;

using Headers = std::vector<std::pair<std::string, std::string>>;

std::string FormForLog(const std::vector<net::FormPart>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += ", ";
        out += p.name + "=";
        if (p.fileName)
            out += "<file " + *p.fileName + ", " + std::to_string(p.data.size()) + " bytes>";
        else
            out += net::IsSecretName(p.name) ? std::string(net::kRedacted) : p.data;
    }
    return out;
}

// One request from start to callback; runs inside the caller's routine.
eng::Routine Exchange(std::weak_ptr<net::HttpClient> client, net::HttpRequest request,
                      WebServices::Callback cb, bool httpErrorIsError) {
    // Method and address are copied because the request is moved into the awaiter below, and the
    // log lines after the wait still need them.
    const std::string method = request.method;
    const std::string url = request.url;
    // The level is checked first so that the masked copies of headers and body are built only when
    // they will be logged.
    if (eng::Log::Enabled(eng::LogLevel::Debug))
        eng::Log::Debug("http --> ", method, " ", url, " [", net::RedactHeaders(request.headers),
                        "] ",
                        request.form.empty() ? net::RedactBody(request.body.value_or(""))
                                             : FormForLog(request.form));

    net::HttpResponse r = co_await net::HttpAwaiter(client, std::move(request));

    // A transport failure is handled before the status is looked at, and each branch ends the
    // routine after its callback, so one exchange gives one answer.
    if (r.isError) {
        eng::Log::Warn("http <-- ", method, " ", url, " failed: ", r.error);
        if (cb) cb("", true, r.error);
        co_return;
    }
    eng::Log::Debug("http <-- ", r.status, " ", method, " ", url, " ", net::Redacted{r.body});
    // With the flag set, a 404 arrives as an error with the text "HTTP 404" and its body is
    // dropped; without it, the same 404 body is passed on as a normal answer.
    if (httpErrorIsError && r.status >= 400) {
        if (cb) cb("", true, "HTTP " + std::to_string(r.status));
        co_return;
    }
    if (cb) cb(std::move(r.body), false, "");
}

net::HttpRequest DataRequest(std::string method, std::string uri) {
    net::HttpRequest req;
    req.method = std::move(method);
    req.url = std::move(uri);
    req.caFile = DeploymentSettings::Get().caFile;
    // The token must not travel to another server.
    req.redirects = net::HttpRequest::Redirects::SameServer;
    return req;
}

// The parameters are taken by value because the routine outlives the call that made it; references
// to the caller's strings could be gone by the time it resumes.
eng::Routine Data(std::weak_ptr<net::HttpClient> client, std::string method, std::string uri,
                  std::optional<std::string> json, WebServices::Callback cb) {
    // The token as it is when the request starts.
    const std::string token = GlobalGameManager::playerToken;
    net::HttpRequest req = DataRequest(std::move(method), std::move(uri));
    if (req.method == "PUT") req.headers.emplace_back("Authorization", token);
    // A GET leaves the body unset, which is different from the empty body a POST or PUT with ""
    // sends.
    if (req.method != "GET") {
        req.headers.emplace_back("Content-Type", "application/json");
        // "" goes out as no content (Content-Length: 0).
        req.body = std::move(json).value_or("");
    }
    req.headers.emplace_back("token", token);
    co_await Exchange(std::move(client), std::move(req), std::move(cb), false);
}

eng::Routine Form(std::weak_ptr<net::HttpClient> client, std::string uri,
                  std::vector<std::pair<std::string, std::string>> fields,
                  std::vector<WebServices::FormFile> files, WebServices::Callback cb,
                  bool httpErrorIsError, WebServices::ProgressCallback onProgress) {
    net::HttpRequest req = DataRequest("POST", std::move(uri));
    // Replaces the default time limit with the upload one, since a form may carry whole files.
    req.timeoutMs = net::HttpRequest::kUploadTimeoutMs;
    req.onUploadProgress = std::move(onProgress);
    req.headers.emplace_back("token", GlobalGameManager::playerToken);
    // An unset file name marks a part as a text field; the file parts below always set one, even
    // if it is empty.
    for (auto& [name, value] : fields)
        req.form.push_back({std::move(name), std::move(value), std::nullopt, ""});
    for (auto& f : files)
        req.form.push_back({std::move(f.name), std::move(f.data), std::move(f.fileName),
                            std::move(f.contentType)});
    // curl sends a form with no parts as a plain POST; keep it a (empty) form request.
    if (req.form.empty()) req.body = "";
    co_await Exchange(std::move(client), std::move(req), std::move(cb), httpErrorIsError);
}

eng::Routine Picture(std::weak_ptr<net::HttpClient> client, std::string url,
                     WebServices::PictureSink setPicture, WebServices::TintSink setTint,
                     WebServices::PictureCallback cb) {
    net::HttpRequest req;
    req.url = url;
    req.caFile = DeploymentSettings::Get().caFile;
    // No headers to leak; picture hosts often redirect.
    req.redirects = net::HttpRequest::Redirects::Anywhere;
    req.maxAnswerBytes = kMaxPictureBytes;
    net::HttpResponse r = co_await net::HttpAwaiter(std::move(client), std::move(req));

    // The lambda holds the callback by reference, which works across the later wait because both
    // live in this routine's frame.
    auto finish = [&](bool isError, const char* message) {
        if (cb) cb(isError, message);
    };
    if (r.isError) {
        eng::Log::Warn("picture ", url, " failed: ", r.error);
        finish(true, "Download failed");
        co_return;
    }
    // Stricter than the data requests: only 200 to 299 counts, so a 304 or a 404 ends here and its
    // body is never decoded.
    if (r.status < 200 || r.status >= 300) {
        eng::Log::Warn("picture ", url, " answered HTTP ", r.status);
        finish(true, "Error in Download");
        co_return;
    }
    // Decoded beside the frame loop and drawn no larger than a screen needs: a player's own
    // photo can be many megabytes.
    const std::size_t size = r.body.size();
    // The body is moved into the decoder, so its size was read beforehand for the log line below.
    // The routine resumes here once decoding has ended, with a null picture if the bytes were
    // refused.
    eng::FileLoad decoded = co_await eng::DecodeInBackground(std::move(r.body), kMaxPictureSide);
    auto picture = std::move(decoded.picture);
    if (!picture) {
        eng::Log::Warn("picture ", url, ": ", size, " bytes refused: ", decoded.error);
        finish(true, "Error in Download");
        co_return;
    }
    // Covers only the sinks. The success callback runs after this block, so an exception thrown by
    // it is not reported as a failed picture.
    try {
        // A missing sink is noticed only after download and decoding, and takes the same failure
        // path as a sink that throws.
        if (!setPicture) throw std::runtime_error("no image to put it in");
        setPicture(std::move(picture));
        if (setTint) setTint(eng::Color{1, 1, 1, 1});
    } catch (const std::exception& e) {
        eng::Log::Warn("picture ", url, " could not be put in place: ", e.what());
        finish(true, "Error in Download");
        co_return;
    }
    finish(false, "Download Successfull");
}

constexpr const char* kOffline = "offline: a replay sends nothing";

eng::Routine Refused(std::string uri, WebServices::Callback cb) {
    eng::Log::Info("http: not sent (", kOffline, "): ", uri);
    co_await eng::NextFrame();  // an answer never comes before the caller has set up
    if (cb) cb("", true, kOffline);
}

// Waits a frame like the refused data request, and gives the message of a failed transfer, so
// callers need no separate offline case.
eng::Routine RefusedPicture(std::string url, WebServices::PictureCallback cb) {
    eng::Log::Info("picture: not fetched (", kOffline, "): ", url);
    co_await eng::NextFrame();
    if (cb) cb(true, "Download failed");
}

}  // namespace

WebServices::WebServices() : client_(std::make_shared<net::HttpClient>()) {
    instance = this;
    EnsureAttached();
}

// Clears the global pointer only if it still names this object; a newer instance that has taken it
// over stays registered.
WebServices::~WebServices() {
    if (instance == this) instance = nullptr;
}

// Called by the constructor and again before each online request, so a client made while no engine
// existed is attached later. A set engine_ means it is done, which keeps the client from being
// attached twice.
void WebServices::EnsureAttached() {
    if (engine_) return;
    if (auto* e = eng::Engine::TryGet()) {
        client_->AttachToEngine(*e);
        engine_ = e;
    }
}

// The offline flag is read when this method is called, not when the routine runs, so switching it
// later does not affect a routine already made. The same holds for the other request methods.
eng::Routine WebServices::GETRequestData(std::string uri, Callback callbackOnFinish) {
    if (offline_) return Refused(std::move(uri), std::move(callbackOnFinish));
    EnsureAttached();
    return Data(client_, "GET", std::move(uri), std::nullopt, std::move(callbackOnFinish));
}

eng::Routine WebServices::POSTRequestData(std::string uri, std::string json,
                                          Callback callbackOnFinish) {
    if (offline_) return Refused(std::move(uri), std::move(callbackOnFinish));
    EnsureAttached();
    return Data(client_, "POST", std::move(uri), std::move(json), std::move(callbackOnFinish));
}

eng::Routine WebServices::PUTRequestData(std::string uri, std::string json,
                                         Callback callbackOnFinish) {
    if (offline_) return Refused(std::move(uri), std::move(callbackOnFinish));
    EnsureAttached();
    return Data(client_, "PUT", std::move(uri), std::move(json), std::move(callbackOnFinish));
}

eng::Routine WebServices::POSTFormData(std::string uri,
                                       std::vector<std::pair<std::string, std::string>> fields,
                                       std::vector<FormFile> files, Callback callbackOnFinish,
                                       bool httpErrorIsError, ProgressCallback onProgress) {
    if (offline_) return Refused(std::move(uri), std::move(callbackOnFinish));
    EnsureAttached();
    return Form(client_, std::move(uri), std::move(fields), std::move(files),
                std::move(callbackOnFinish), httpErrorIsError, std::move(onProgress));
}

// Passes no tint sink, so the picture is delivered and no colour is changed.
eng::Routine WebServices::LoadImageFromUrl(std::string URL, PictureSink setPicture,
                                           PictureCallback callbackOnFinish) {
    return LoadImageFromUrl(std::move(URL), std::move(setPicture), nullptr,
                            std::move(callbackOnFinish));
}

eng::Routine WebServices::LoadImageFromUrl(std::string URL, PictureSink setPicture,
                                           TintSink setTint, PictureCallback callbackOnFinish) {
    if (offline_) return RefusedPicture(std::move(URL), std::move(callbackOnFinish));
    EnsureAttached();
    return Picture(client_, std::move(URL), std::move(setPicture), std::move(setTint),
                   std::move(callbackOnFinish));
}

eng::Routine WebServices::LoadImageFromUrl(std::string URL, ui::Image* image,
                                           PictureCallback callbackOnFinish) {
    PictureSink setPicture;
    TintSink setTint;
    // With a null image both sinks stay empty, and an online download then ends with "Error in
    // Download" instead of touching the pointer.
    if (image) {
        setPicture = [image](std::shared_ptr<const eng::Picture> p) {
            image->SetPicture(std::move(p));
        };
        setTint = [image](eng::Color c) { image->SetColor(c); };
    }
    return LoadImageFromUrl(std::move(URL), std::move(setPicture), std::move(setTint),
                            std::move(callbackOnFinish));
}

// Answers false when there is no engine to ask.
bool WebServices::IsInternetAvailable() {
    auto* e = eng::Engine::TryGet();
    return e && e->device().IsReachable();
}
