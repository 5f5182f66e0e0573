#pragma once
// The app's REST client. Every request is a routine that the calling screen
// starts on its own node:
//
//   node->StartRoutine(WebServices::instance->GETRequestData(url, [](std::string serverResponse,
//                                                                   bool isError, std::string
//                                                                   error) { ... }));
//
// The callback runs exactly once, on the main thread, when the transfer ends:
// with the answer body and isError false for any HTTP status (the screen reads
// the envelope), or with "", true and the transport's error text when the
// transfer failed. When the node is destroyed first, the transfer is cancelled
// and the callback never runs.
//
// Each request carries the access token GlobalGameManager::playerToken as read
// when the routine starts. Requests and answers are logged at debug level with
// passwords, one-time passwords and tokens masked.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/picture.h"
#include "engine/routine.h"
#include "net/http_client.h"

namespace eng {
class Engine;
}
namespace ui {
class Image;
}

class WebServices {
  public:
    using Callback =
        std::function<void(std::string serverResponse, bool isError, std::string error)>;
    using PictureCallback = std::function<void(bool isError, std::string message)>;
    using PictureSink = std::function<void(std::shared_ptr<const eng::Picture>)>;
    using TintSink = std::function<void(eng::Color)>;
    // Bytes of the body sent so far and in all, while an upload goes out.
    using ProgressCallback = std::function<void(std::uint64_t sent, std::uint64_t total)>;

    struct FormFile {
        std::string name;         // form field name
        std::string fileName;     // sent as the part's file name, exactly as given
        std::string contentType;  // e.g. "image/png"; empty sends application/octet-stream
        std::string data;         // the file's bytes
    };

    static inline WebServices* instance = nullptr;

    // Create after the engine and destroy before it: the transport is polled
    // from the engine's network phase.
    WebServices();
    ~WebServices();
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;

    // GET with header "token".
    eng::Routine GETRequestData(std::string uri, Callback callbackOnFinish);
    // POST with "Content-Type: application/json" then "token"; `json` "" sends an empty body.
    eng::Routine POSTRequestData(std::string uri, std::string json, Callback callbackOnFinish);
    // PUT with "Authorization" (the bare token), "Content-Type", then "token".
    eng::Routine PUTRequestData(std::string uri, std::string json, Callback callbackOnFinish);
    // Multipart POST with header "token": the text fields in order, then the
    // files. With `httpErrorIsError` an HTTP status of 400 or more is reported
    // as a failed transfer ("", true, "HTTP <status>") instead of an answer.
    eng::Routine POSTFormData(std::string uri,
                              std::vector<std::pair<std::string, std::string>> fields,
                              std::vector<FormFile> files, Callback callbackOnFinish,
                              bool httpErrorIsError = false, ProgressCallback onProgress = nullptr);

    // Fetches a picture (plain GET, no headers) and hands it to `setPicture`,
    // then sets the tint to opaque white. Calls back (false, "Download
    // Successfull"); (true, "Download failed") when the transfer failed;
    // (true, "Error in Download") for an HTTP error status, bytes that are no
    // picture, or a failure while putting it in place. On failure the image is
    // left as it was.
    eng::Routine LoadImageFromUrl(std::string URL, PictureSink setPicture,
                                  PictureCallback callbackOnFinish);
    eng::Routine LoadImageFromUrl(std::string URL, PictureSink setPicture, TintSink setTint,
                                  PictureCallback callbackOnFinish);
    // Into an image element. Start the routine on `image` or one of its
    // ancestors, so the image cannot be gone when the picture arrives.
    eng::Routine LoadImageFromUrl(std::string URL, ui::Image* image,
                                  PictureCallback callbackOnFinish);

    // Whether the device reports any network (not whether the server answers).
    bool IsInternetAvailable();

    // Offline (a replay of a match record): nothing is sent; every request fails at once as a
    // failed transfer, and pictures as failed downloads.
    void SetOffline(bool offline) { offline_ = offline; }
    bool Offline() const { return offline_; }

    net::HttpClient& Client() { return *client_; }

  private:
    void EnsureAttached();
    std::shared_ptr<net::HttpClient> client_;
    eng::Engine* engine_ = nullptr;
    bool offline_ = false;
};
