/*
 * Defines the OpenSSL functions named in one macro list under their own names, so code built
 * against the OpenSSL headers links to these forwarders and the real library is opened at run
 * time. The list is expanded three times: into a struct of function pointers, into the calls that
 * bind each pointer by name, and into the forwarders themselves. A forwarder asks Tls() for the
 * bound struct and passes its arguments through the matching pointer, or returns an empty value
 * when the struct is null. The binding state lives in one static inside Tls(), which all of them
 * share.
 */
#include "net/tls_library.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <type_traits>

#include "engine/lazy_library.h"

// The OpenSSL functions the TLS stream calls: result, name, parameters, arguments. The
// compiler checks each against OpenSSL's own declaration.
#define LUDO_TLS_FUNCTIONS(X)                                                                     \
    X(long, BIO_ctrl, (BIO * b, int cmd, long larg, void* parg), (b, cmd, larg, parg))            \
    X(size_t, BIO_ctrl_pending, (BIO * b), (b))                                                   \
    X(int, BIO_free, (BIO * b), (b))                                                              \
    X(int, BIO_new_bio_pair, (BIO * *b1, size_t w1, BIO * *b2, size_t w2), (b1, w1, b2, w2))      \
    X(int, BIO_read, (BIO * b, void* data, int len), (b, data, len))                              \
    X(int, BIO_write, (BIO * b, const void* data, int len), (b, data, len))                       \
    X(void, CRYPTO_free, (void* p, const char* file, int line), (p, file, line))                  \
    X(void, ERR_clear_error, (void), ())                                                          \
    X(unsigned long, ERR_get_error, (void), ())                                                   \
    X(const char*, ERR_lib_error_string, (unsigned long e), (e))                                  \
    X(const char*, ERR_reason_error_string, (unsigned long e), (e))                               \
    X(long, SSL_CTX_ctrl, (SSL_CTX * c, int cmd, long larg, void* parg), (c, cmd, larg, parg))    \
    X(void, SSL_CTX_free, (SSL_CTX * c), (c))                                                     \
    X(void*, SSL_CTX_get_default_passwd_cb_userdata, (SSL_CTX * c), (c))                          \
    X(void*, SSL_CTX_get_ex_data, (const SSL_CTX* c, int i), (c, i))                              \
    X(SSL_verify_cb, SSL_CTX_get_verify_callback, (const SSL_CTX* c), (c))                        \
    X(int, SSL_CTX_load_verify_locations, (SSL_CTX * c, const char* f, const char* p), (c, f, p)) \
    X(SSL_CTX*, SSL_CTX_new, (const SSL_METHOD* m), (m))                                          \
    X(void, SSL_CTX_set_default_passwd_cb_userdata, (SSL_CTX * c, void* u), (c, u))               \
    X(int, SSL_CTX_set_default_verify_paths, (SSL_CTX * c), (c))                                  \
    X(int, SSL_CTX_set_ex_data, (SSL_CTX * c, int i, void* d), (c, i, d))                         \
    X(uint64_t, SSL_CTX_set_options, (SSL_CTX * c, uint64_t o), (c, o))                           \
    X(void, SSL_CTX_set_verify, (SSL_CTX * c, int m, SSL_verify_cb cb), (c, m, cb))               \
    X(int, SSL_accept, (SSL * s), (s))                                                            \
    X(int, SSL_connect, (SSL * s), (s))                                                           \
    X(long, SSL_ctrl, (SSL * s, int cmd, long larg, void* parg), (s, cmd, larg, parg))            \
    X(void, SSL_free, (SSL * s), (s))                                                             \
    X(int, SSL_get_error, (const SSL* s, int r), (s, r))                                          \
    X(void*, SSL_get_ex_data, (const SSL* s, int i), (s, i))                                      \
    X(int, SSL_get_ex_data_X509_STORE_CTX_idx, (void), ())                                        \
    X(int, SSL_get_shutdown, (const SSL* s), (s))                                                 \
    X(int, SSL_get_verify_mode, (const SSL* s), (s))                                              \
    X(SSL*, SSL_new, (SSL_CTX * c), (c))                                                          \
    X(int, SSL_read, (SSL * s, void* buf, int n), (s, buf, n))                                    \
    X(void, SSL_set_bio, (SSL * s, BIO * r, BIO * w), (s, r, w))                                  \
    X(int, SSL_set_ex_data, (SSL * s, int i, void* d), (s, i, d))                                 \
    X(void, SSL_set_verify, (SSL * s, int m, SSL_verify_cb cb), (s, m, cb))                       \
    X(int, SSL_shutdown, (SSL * s), (s))                                                          \
    X(int, SSL_write, (SSL * s, const void* buf, int n), (s, buf, n))                             \
    X(const SSL_METHOD*, TLS_client_method, (void), ())                                           \
    X(const SSL_METHOD*, TLS_method, (void), ())                                                  \
    X(const SSL_METHOD*, TLS_server_method, (void), ())                                           \
    X(X509*, X509_STORE_CTX_get_current_cert, (const X509_STORE_CTX* c), (c))                     \
    X(int, X509_STORE_CTX_get_error_depth, (const X509_STORE_CTX* c), (c))                        \
    X(void*, X509_STORE_CTX_get_ex_data, (const X509_STORE_CTX* c, int i), (c, i))                \
    X(int, X509_check_host, (X509 * x, const char* h, size_t n, unsigned f, char** p),            \
      (x, h, n, f, p))                                                                            \
    X(int, X509_check_ip_asc, (X509 * x, const char* ip, unsigned f), (x, ip, f))

namespace {

// Holds one pointer per list entry under the function's own name, so the forwarder for SSL_new
// calls tls->SSL_new.
struct TlsApi {
// The type is read from OpenSSL's declaration without needing the symbol at link time. The leading
// :: picks the global function, since the field being declared has the same name. SSL_free thus
// becomes a field of type void (*)(SSL*).
#define LUDO_TLS_FIELD(result, name, params, args) decltype(&::name) name;
    LUDO_TLS_FUNCTIONS(LUDO_TLS_FIELD)
#undef LUDO_TLS_FIELD
};

// The static is built on the first call, and C++ makes that happen once even if two threads arrive
// together. The forwarders and TlsLibraryAvailable all come through here, so whichever runs first
// starts the loading. Callers must be ready for a null result.
const TlsApi* Tls() {
    // libssl brings libcrypto, whose functions it finds as well.
    static eng::LazyApi<TlsApi> api("TLS", {"libssl.so.3"}, [](eng::LazyLibrary& l, TlsApi& a) {
// Stringizing the entry gives the symbol to look up, as in l.Bind(a.SSL_read, "SSL_read"). Field
// and string come from the same token, so a pointer cannot be paired with another function's name.
#define LUDO_TLS_BIND(result, name, params, args) l.Bind(a.name, #name);
        LUDO_TLS_FUNCTIONS(LUDO_TLS_BIND)
#undef LUDO_TLS_BIND
    });
    return api.Get();
}

// What a call answers without the library: nothing, so the TLS layer sees a failure.
template <class R>
R Nothing() {
    // A void R discards the return altogether. For other types R{} is the zero value: 0 for the
    // int of SSL_write, null for the SSL* of SSL_new.
    if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace

namespace net {

// Uses the same lookup as the forwarders, so asking here can itself be what opens the library.
bool TlsLibraryAvailable() {
    return Tls() != nullptr;
}

}  // namespace net

// C linkage gives the plain symbol name that callers of the OpenSSL headers refer to. The params
// and args entries bring their own parentheses, so none are added here: SSL_read ends in
// tls->SSL_read (s, buf, n). Nothing<void>() lets void functions share the same conditional, as
// both of its branches are then void.
#define LUDO_TLS_FORWARD(result, name, params, args)     \
    extern "C" result name params {                      \
        const TlsApi* tls = Tls();                       \
        return tls ? tls->name args : Nothing<result>(); \
    }
// Must stay at global scope, so that each definition matches the header's declaration and a wrong
// signature stops the build. If the TLS layer starts calling another OpenSSL function, that
// function needs a list entry, or nothing here defines its symbol.
LUDO_TLS_FUNCTIONS(LUDO_TLS_FORWARD)
#undef LUDO_TLS_FORWARD
