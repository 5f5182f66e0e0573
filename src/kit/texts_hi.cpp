// The app's texts in Hindi: each English text as the screens are written with it, then its Hindi.
// Plain everyday Hindi; the words players and payment apps use as they are stay so ("KYC",
// "UPI", "GST", "TDS", "OTP", "Ludo", wallet, bonus, tournament). A template keeps its "{0}"
// values; the rupee sign and the digits stay as the English has them.
#include "kit/language.h"

namespace kit {

namespace {

struct Entry {
    const char* english;
    const char* hindi;
};

constexpr Entry kCommon[] = {
    // The kit: forms, codes, messages, checks.
    {"10 digit mobile number", "10 अंकों का मोबाइल नंबर"},
    {"Enter the OTP in {0} sec", "{0} सेकंड में OTP डालें"},
    {"Enter the OTP in 60 sec", "60 सेकंड में OTP डालें"},
    {"Didn't get the OTP?", "OTP नहीं मिला?"},
    {"RESEND OTP", "OTP दोबारा भेजें"},
    {"Please enter mobile no.", "कृपया मोबाइल नंबर डालें"},
    {"Please enter 10 digit mobile no.", "कृपया 10 अंकों का मोबाइल नंबर डालें"},
    {"Please enter password", "कृपया पासवर्ड डालें"},
    {"Please enter at least 8 digit password", "कृपया कम से कम 8 अंकों का पासवर्ड डालें"},
    {"Enter otp", "OTP डालें"},
    {"Enter 6 digit otp", "6 अंकों का OTP डालें"},
    {"Enter Email", "ईमेल डालें"},
    {"Please enter amount", "कृपया राशि डालें"},
    {"Please enter valid amount", "कृपया सही राशि डालें"},
    {"Could not open the photo picker on this device", "इस फ़ोन पर फ़ोटो चुनने की सुविधा नहीं खुल सकी"},
    {"Could not read the selected photo", "चुनी गई फ़ोटो पढ़ी नहीं जा सकी"},
    {"Please select a photo of at most 25 MB", "कृपया 25 MB तक की फ़ोटो चुनें"},
    {"Please select a PNG or JPEG photo", "कृपया PNG या JPEG फ़ोटो चुनें"},
    {"Loading...", "लोड हो रहा है..."},
    {"Please wait", "कृपया रुकें"},
    {"Please wait...", "कृपया रुकें..."},
    {"Searching...", "खोज रहे हैं..."},
    {"Please try again in a moment", "कृपया थोड़ी देर में फिर कोशिश करें"},
    {"No Data", "कोई जानकारी नहीं"},
    {"No Internet", "इंटरनेट नहीं है"},
    {"RETRY", "फिर कोशिश करें"},
    {"RECONNECT", "फिर से जुड़ें"},
    {"YES", "हाँ"},
    {"NO", "नहीं"},
    {"OKAY", "ठीक है"},
    {"CLOSE", "बंद करें"},
    {"NEXT", "आगे"},
    {"NEXT \xE2\x80\xBA", "आगे \xE2\x80\xBA"},
    {"\xE2\x80\xB9 PREV", "\xE2\x80\xB9 पीछे"},
    {"\xE2\x80\xB9  BACK", "\xE2\x80\xB9  वापस"},
    {"SUBMIT", "जमा करें"},
    {"UPDATE", "अपडेट करें"},
    {"VERIFY", "वेरिफ़ाई करें"},
    {"Verify", "वेरिफ़ाई करें"},
    {"SEND", "भेजें"},
    {"SEND OTP", "OTP भेजें"},
    {"Help", "मदद"},

    // Settings.
    {"Settings", "सेटिंग्स"},
    {"Notifications", "सूचनाएँ"},
    {"Tournament and offer alerts", "टूर्नामेंट और ऑफ़र की सूचना"},
    {"Sound", "आवाज़"},
    {"Music and button sounds", "संगीत और बटन की आवाज़"},
    {"Vibration", "वाइब्रेशन"},
    {"Buzz on your turn", "आपकी बारी पर वाइब्रेट"},
    {"Language", "भाषा"},
    {"The app's texts", "ऐप की भाषा"},
    {"English", "English"},
    {"हिन्दी", "हिन्दी"},
    {"Help Desk", "हेल्प डेस्क"},
    {"About Us", "हमारे बारे में"},
    {"Privacy Policy", "प्राइवेसी पॉलिसी"},
    {"Terms & Conditions", "नियम और शर्तें"},
    {"Refund & Cancellation", "रिफ़ंड और कैंसिलेशन"},
    {"LOGOUT", "लॉगआउट"},
    {"QUIT GAME", "गेम बंद करें"},
    {"Error in logout.", "लॉगआउट नहीं हो सका।"},
    {"Error in logout!", "लॉगआउट नहीं हो सका!"},
};

}  // namespace

const ui::TextTable& HindiTexts() {
    static const ui::TextTable table = [] {
        ui::TextTable t;
        for (const Entry& e : kCommon) t.emplace(e.english, e.hindi);
        return t;
    }();
    return table;
}

}  // namespace kit
