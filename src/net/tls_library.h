#pragma once
// OpenSSL is opened with the first TLS connection (wss://), not at start: the TLS layer's
// calls reach it through forwarding functions of the same names (tls_library.cpp).

namespace net {

// Opens OpenSSL if it is not open yet; false (logged once) when it cannot be loaded.
bool TlsLibraryAvailable();

}  // namespace net
