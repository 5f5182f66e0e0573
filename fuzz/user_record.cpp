// The stored user record read from any text: no crash, and a record that was
// read is written and read back with the same members.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/prefs_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto record = PrefsManager::FromJson(text);
    if (!record) return 0;
    auto again = PrefsManager::FromJson(PrefsManager::ToJson(*record));
    if (!again) std::abort();
    const OptText PlayerGameDetails::*members[] = {
        &PlayerGameDetails::userId,          &PlayerGameDetails::mobileNo,
        &PlayerGameDetails::emailId,         &PlayerGameDetails::name,
        &PlayerGameDetails::token,           &PlayerGameDetails::avatarURL,
        &PlayerGameDetails::wallet,          &PlayerGameDetails::bonus,
        &PlayerGameDetails::winning,         &PlayerGameDetails::kyc,
        &PlayerGameDetails::registrationType};
    for (auto m : members)
        if (TextOf((*record).*m) != TextOf((*again).*m)) std::abort();
    return 0;
}
