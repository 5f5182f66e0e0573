#pragma once
// App-wide manager. Fleshed out with the app frame; the REST client only needs the token.
#include <string>

class GlobalGameManager {
public:
    // The signed-in user's access token, sent with every REST request.
    static inline std::string playerToken;
};
