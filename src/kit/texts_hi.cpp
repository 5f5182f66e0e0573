// The app's texts in Hindi: each English text as the screens are written with it, then its Hindi.
// Plain everyday Hindi; the words players and payment apps use as they are stay so ("KYC",
// "UPI", "GST", "TDS", "OTP", "Ludo", wallet, bonus, tournament). A template keeps its "{0}"
// values; the rupee sign and the digits stay as the English has them. A token's yard is घर and
// the end of its way होम, throughout.
#include <span>

#include "kit/language.h"

namespace kit {

namespace {

// One row of the table: the text as a screen has it, and what stands in its place in Hindi.
// HindiTexts enters the row under its English half byte for byte, so case, punctuation, double
// spaces and line breaks are part of the key. The Hindi letters stand in the source as they are,
// while some symbols are written as UTF-8 bytes; the file therefore has to be saved and compiled
// as UTF-8, or one string would mix two encodings.
struct Entry {
    // The key. When a screen's wording changes, this half must change with it in the same way, odd
    // spellings included. "Aadhar Front photo" and "Aadhaar Front" are both spelled as their
    // screens spell them, and evening them out here alone would leave a row that no longer matches
    // its screen. Points to a string literal, so it stays valid for the whole run of the program.
    const char* english;
    // Must be given in every row. Entry is a plain aggregate, so with the comma between the two
    // halves left out the literals would join into one long English text and this pointer would be
    // null, with no compile error. HindiTexts passes it on without a check. A comma too many
    // inside a row, on the other hand, does not compile, because Entry has two fields.
    const char* hindi;
};

// "Please wait" and "Please wait..." are two keys, and so are "VERIFY" and "Verify". The OTP
// countdown has a template row with {0} and a finished row with 60, because both texts are looked
// up as they stand. The two language names map to themselves, so each is shown in its own script
// whichever language is on. Mind the blanks after the arrow bytes: a \x escape takes in every hex
// digit that follows, so without them the B, A and C of "BACK" would be read as part of the last
// byte.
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

    {"Coming soon", "जल्द आ रहा है"},
    {"Ludo is already open. Close it before you start it again.",
     "Ludo पहले से खुला है। इसे दोबारा शुरू करने से पहले बंद करें।"},

    {"Your phone's storage is full. You stay signed in and your settings hold until the "
     "app closes: free some space to keep them.",
     "आपके फ़ोन की स्टोरेज भर गई है। ऐप बंद होने तक आप साइन इन रहेंगे और सेटिंग्स बनी रहेंगी: "
     "इन्हें बचाए रखने के लिए थोड़ी जगह खाली करें।"},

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

// The error texts come with different endings, such as "Error in Login" with none, one or two
// exclamation marks, and each form needs its own row; the Hindi repeats the ending. Several keys
// may share one Hindi text: "Forgot Password" and "Forget Password" both give the same words, so
// the English cannot be found back from the Hindi. In "Uploading {0}%" the percent sign belongs to
// the text and not to the value, so it stays directly after {0} in both halves.
constexpr Entry kAccount[] = {
    // Login, sign-up, one-time password, forgotten password.
    {"LUDO", "LUDO"},
    {"Play  \xE2\x80\xA2  Win  \xE2\x80\xA2  Repeat",
     "खेलें  \xE2\x80\xA2  जीतें  \xE2\x80\xA2  फिर खेलें"},
    {"Welcome!!", "स्वागत है!!"},
    {"Welcome Back", "फिर से स्वागत है"},
    {"Sign up with your mobile number", "अपने मोबाइल नंबर से साइन अप करें"},
    {"Login with your mobile number and password", "अपने मोबाइल नंबर और पासवर्ड से लॉगिन करें"},
    {"Mobile Number", "मोबाइल नंबर"},
    {"Email (optional)", "ईमेल (ज़रूरी नहीं)"},
    {"Password", "पासवर्ड"},
    {"Your password", "आपका पासवर्ड"},
    {"At least 8 characters", "कम से कम 8 अक्षर"},
    {"New Password", "नया पासवर्ड"},
    {"Create Account", "अकाउंट बनाएँ"},
    {"SIGN UP", "साइन अप"},
    {"LOGIN", "लॉगिन"},
    {"CONFIRM", "पक्का करें"},
    {"Already have an account?", "पहले से अकाउंट है?"},
    {"New here?", "नए हैं?"},
    {"By signing up you agree to our Terms & Conditions", "साइन अप करके आप हमारे नियम और शर्तें मानते हैं"},
    {"Forgot Password?", "पासवर्ड भूल गए?"},
    {"Forgot Password", "पासवर्ड भूल गए"},
    {"Forget Password", "पासवर्ड भूल गए"},
    {"Get an OTP on your registered number", "अपने रजिस्टर्ड नंबर पर OTP पाएँ"},
    {"Set New Password", "नया पासवर्ड बनाएँ"},
    {"Choose a new password for your account", "अपने अकाउंट के लिए नया पासवर्ड चुनें"},
    {"Enter the 6 digit OTP sent to your mobile number",
     "आपके मोबाइल नंबर पर भेजा गया 6 अंकों का OTP डालें"},
    {"We sent the code by SMS to the number you entered", "हमने आपके डाले गए नंबर पर SMS से कोड भेजा है"},
    {"\xE2\x80\xB9  Back to Login", "\xE2\x80\xB9  लॉगिन पर वापस"},
    {"Error in Registration", "रजिस्ट्रेशन नहीं हो सका"},
    {"Error in Registration!", "रजिस्ट्रेशन नहीं हो सका!"},
    {"Error in Registration!!", "रजिस्ट्रेशन नहीं हो सका!!"},
    {"Error in OTP verify", "OTP की जाँच नहीं हो सकी"},
    {"Error in OTP verify!", "OTP की जाँच नहीं हो सकी!"},
    {"Error in OTP verify!!", "OTP की जाँच नहीं हो सकी!!"},
    {"Error in Send OTP", "OTP नहीं भेजा जा सका"},
    {"Error in Send OTP!!", "OTP नहीं भेजा जा सका!!"},
    {"Error in sending OTP", "OTP भेजने में गड़बड़ी हुई"},
    {"Error in sending OTP!", "OTP भेजने में गड़बड़ी हुई!"},
    {"Error in sending OTP!!", "OTP भेजने में गड़बड़ी हुई!!"},
    {"Error in Login", "लॉगिन नहीं हो सका"},
    {"Error in Login!", "लॉगिन नहीं हो सका!"},
    {"Error in Login!!", "लॉगिन नहीं हो सका!!"},
    {"Error in Forget Password Process", "पासवर्ड बदला नहीं जा सका"},
    {"Error in Forget Password Process!", "पासवर्ड बदला नहीं जा सका!"},
    {"Error in Forget Password Process!!", "पासवर्ड बदला नहीं जा सका!!"},
    {"Error in Check User Exist", "अकाउंट की जाँच नहीं हो सकी"},
    {"Can't find your entered Mobile no.", "आपका डाला गया मोबाइल नंबर नहीं मिला।"},
    {"Can't find your entered Password", "आपका डाला गया पासवर्ड नहीं मिला"},
    {"Can't find your Mobile no.", "आपका मोबाइल नंबर नहीं मिला।"},
    {"OTP send successfully", "OTP भेज दिया गया"},
    {"Password changed successfully, Please Login", "पासवर्ड बदल गया, कृपया लॉगिन करें"},

    // Profile, name, e-mail, picture.
    {"My Profile", "मेरी प्रोफ़ाइल"},
    {"User Name", "यूज़र नेम"},
    {"Your user name", "आपका यूज़र नेम"},
    {"Name", "नाम"},
    {"Your name", "आपका नाम"},
    {"E-mail", "ईमेल"},
    {"Verify your e-mail to get updates and receipts", "अपडेट और रसीदें पाने के लिए ईमेल वेरिफ़ाई करें"},
    {"Verified", "वेरिफ़ाइड"},
    {"Send OTP", "OTP भेजें"},
    {"Verify E-mail", "ईमेल वेरिफ़ाई करें"},
    {"Enter the 6 digit code we sent to your e-mail", "आपके ईमेल पर भेजा गया 6 अंकों का कोड डालें"},
    {"Check your inbox and spam folder", "अपना इनबॉक्स और स्पैम फ़ोल्डर देखें"},
    {"KYC", "KYC"},
    {"KYC DETAILS", "KYC जानकारी"},
    {"Your KYC is pending", "आपका KYC बाकी है"},
    {"KYC complete", "KYC पूरा हुआ"},
    {"Matches", "मैच"},
    {"Wins", "जीत"},
    {"Earned", "कमाई"},
    {"Game History", "गेम हिस्ट्री"},
    {"Bank Details", "बैंक की जानकारी"},
    {"Referrals", "रेफ़रल"},
    {"Edit Name", "नाम बदलें"},
    {"Enter the new name", "नया नाम डालें"},
    {"New name", "नया नाम"},
    {"Enter Name", "नाम डालें"},
    {"Enter Username", "यूज़र नेम डालें"},
    {"Tap to add a photo", "फ़ोटो लगाने के लिए टैप करें"},
    {"Updating your picture", "आपकी फ़ोटो अपडेट हो रही है"},
    {"Uploading {0}%", "अपलोड हो रहा है {0}%"},
    {"Error in Profile Picture", "प्रोफ़ाइल फ़ोटो नहीं बदली जा सकी"},
    {"Error in Profile Picture!", "प्रोफ़ाइल फ़ोटो नहीं बदली जा सकी!"},
    {"Error in Profile Picture!!", "प्रोफ़ाइल फ़ोटो नहीं बदली जा सकी!!"},
    {"Error in Profile Picture!!!", "प्रोफ़ाइल फ़ोटो नहीं बदली जा सकी!!!"},
    {"Error in Profile Picture Link", "प्रोफ़ाइल फ़ोटो का लिंक नहीं मिला"},
    {"Error in UpdateProfilePic!", "प्रोफ़ाइल फ़ोटो अपडेट नहीं हो सकी!"},
    {"Error in Upload", "अपलोड नहीं हो सका"},
    {"Error in Send OTP to Email", "ईमेल पर OTP नहीं भेजा जा सका"},
    {"Error in Send OTP to Email.", "ईमेल पर OTP नहीं भेजा जा सका।"},
    {"Error in Send OTP to Email!", "ईमेल पर OTP नहीं भेजा जा सका!"},
    {"Error in Resend OTP to Email", "ईमेल पर OTP दोबारा नहीं भेजा जा सका"},
    {"Error in Resend OTP to Email.", "ईमेल पर OTP दोबारा नहीं भेजा जा सका।"},
    {"Error in Resend OTP to Email!", "ईमेल पर OTP दोबारा नहीं भेजा जा सका!"},
    {"Error in Verify OTP to Email.", "ईमेल का OTP जाँचा नहीं जा सका।"},
    {"Error in Verify OTP to Email!", "ईमेल का OTP जाँचा नहीं जा सका!"},
    {"Error in Update User", "प्रोफ़ाइल अपडेट नहीं हो सकी"},
    {"Error in Update User.", "प्रोफ़ाइल अपडेट नहीं हो सकी।"},
    {"Error in Update User!", "प्रोफ़ाइल अपडेट नहीं हो सकी!"},
    {"Select a PNG image", "PNG फ़ोटो चुनें"},

    // KYC.
    {"KYC Verification", "KYC वेरिफ़िकेशन"},
    {"Verify your identity to withdraw your winnings",
     "जीती हुई राशि निकालने के लिए अपनी पहचान वेरिफ़ाई करें"},
    {"Aadhaar Number", "आधार नंबर"},
    {"12 digit Aadhaar number", "12 अंकों का आधार नंबर"},
    {"Aadhaar Front", "आधार का आगे का हिस्सा"},
    {"Aadhaar Back", "आधार का पीछे का हिस्सा"},
    {"PAN Number", "PAN नंबर"},
    {"PAN Card", "PAN कार्ड"},
    {"Your documents are kept safe and used for verification only",
     "आपके दस्तावेज़ सुरक्षित रखे जाते हैं और सिर्फ़ वेरिफ़िकेशन के लिए इस्तेमाल होते हैं"},
    {"Your KYC documents are on file", "आपके KYC दस्तावेज़ हमारे पास जमा हैं"},
    {"KYC Already uploaded", "KYC पहले ही अपलोड हो चुका है"},
    {"Kyc Updated", "KYC अपडेट हो गया"},
    {"Get kyc no data", "KYC की कोई जानकारी नहीं मिली"},
    {"Please enter aadhaar number", "कृपया आधार नंबर डालें"},
    {"Please enter pan number", "कृपया PAN नंबर डालें"},
    {"Please select Aadhar Front photo", "कृपया आधार के आगे वाले हिस्से की फ़ोटो चुनें"},
    {"Please select Aadhar Back photo", "कृपया आधार के पीछे वाले हिस्से की फ़ोटो चुनें"},
    {"Please select PAN photo", "कृपया PAN कार्ड की फ़ोटो चुनें"},
    {"Could not read the Aadhar Front photo, please select it again",
     "आधार के आगे वाले हिस्से की फ़ोटो पढ़ी नहीं जा सकी, कृपया फिर से चुनें"},
    {"Could not read the Aadhar Back photo, please select it again",
     "आधार के पीछे वाले हिस्से की फ़ोटो पढ़ी नहीं जा सकी, कृपया फिर से चुनें"},
    {"Could not read the PAN photo, please select it again",
     "PAN कार्ड की फ़ोटो पढ़ी नहीं जा सकी, कृपया फिर से चुनें"},
    {"Error in upload Kyc", "KYC अपलोड नहीं हो सका"},
    {"Error in upload Kyc.", "KYC अपलोड नहीं हो सका।"},
    {"Error in upload Kyc!", "KYC अपलोड नहीं हो सका!"},
    {"Error in get kyc details.", "KYC की जानकारी नहीं मिल सकी।"},
    {"Error in get kyc details!", "KYC की जानकारी नहीं मिल सकी!"},
};

// Some rows give the sense on the screen and not the dictionary word. "DAILY", "WEEKLY" and
// "MONTHLY" become today, this week and this month, and "CANNOT PLAY" becomes "replay not
// available", so that key does not suit a screen that means something else by it. "PLAYER" and
// "PLAYERS" share one Hindi word, whose plural looks the same here. The online count has a row
// with a dash and one with {0}; both are needed, since the dash text is a key of its own and not a
// filled template.
constexpr Entry kLobby[] = {
    // Loading, dashboard, game choice, finding players, leaderboard, history.
    {"Real Ludo, real people, real prizes", "असली Ludo, असली लोग, असली इनाम"},
    {"Could not load the games", "गेम लोड नहीं हो सके"},
    {"No games are open right now", "अभी कोई गेम खुला नहीं है"},
    {"ONLINE PLAYERS : -", "ऑनलाइन खिलाड़ी : -"},
    {"ONLINE PLAYERS : {0}", "ऑनलाइन खिलाड़ी : {0}"},
    {"COMPLETE KYC", "KYC पूरा करें"},
    {"KYC VERIFIED", "KYC वेरिफ़ाइड"},
    {"GAMES", "गेम"},
    {"CLASSIC", "क्लासिक"},
    {"QUICK", "क्विक"},
    {"CLASSIC LUDO", "क्लासिक LUDO"},
    {"QUICK LUDO", "क्विक LUDO"},
    {"Classic Ludo", "क्लासिक Ludo"},
    {"Quick Ludo", "क्विक Ludo"},
    {"TOURNAMENTS", "टूर्नामेंट"},
    {"TOURNAMENT", "टूर्नामेंट"},
    {"Tournaments", "टूर्नामेंट"},
    {"KNOCK-OUT ROUNDS", "नॉकआउट राउंड"},
    {"4 GOTIS HOME", "4 गोटी होम"},
    {"2 GOTIS HOME", "2 गोटी होम"},
    {"LEADERBOARD", "लीडरबोर्ड"},
    {"Leaderboard", "लीडरबोर्ड"},
    {"Leaders", "लीडर"},
    {"HISTORY", "हिस्ट्री"},
    {"History", "हिस्ट्री"},
    {"Home", "होम"},
    {"HOME", "होम"},
    {"Refer", "रेफ़र"},
    {"Rules", "नियम"},
    {"RULES", "नियम"},
    {"Wallet", "वॉलेट"},
    {"WALLET", "वॉलेट"},
    {"Profile", "प्रोफ़ाइल"},
    {"How to play", "कैसे खेलें"},
    {"How to Play", "कैसे खेलें"},
    {"SELECT ENTRY FEE", "एंट्री फ़ीस चुनें"},
    {"SELECT YOUR COLOUR", "अपना रंग चुनें"},
    {"CHOOSE YOUR COLOUR", "अपना रंग चुनें"},
    {"ENTRY FEE", "एंट्री फ़ीस"},
    {"ENTRY", "एंट्री"},
    {"PRIZE", "इनाम"},
    {"PRIZE POOL", "कुल इनाम"},
    {"FIRST PRIZE", "पहला इनाम"},
    {"2 PLAYERS", "2 खिलाड़ी"},
    {"4 PLAYERS", "4 खिलाड़ी"},
    {"PLAYERS", "खिलाड़ी"},
    {"PLAYER", "खिलाड़ी"},
    {"PLAY", "खेलें"},
    {"CANNOT PLAY", "रीप्ले उपलब्ध नहीं"},
    {"FINDING PLAYERS", "खिलाड़ी ढूँढ रहे हैं"},
    {"GAME STARTS IN", "गेम शुरू होगा"},
    {"ROOM CODE", "रूम कोड"},
    {"ROOM CODE : {0}", "रूम कोड : {0}"},
    {"VS", "VS"},
    {"DAILY", "आज"},
    {"WEEKLY", "इस हफ़्ते"},
    {"MONTHLY", "इस महीने"},
    {"RANK", "रैंक"},
    {"WON", "जीत"},
    {"No history yet", "अभी कोई हिस्ट्री नहीं"},
    {"WATCH REPLAY", "रीप्ले देखें"},
    {"Error in game response", "गेम की जानकारी नहीं मिल सकी"},
    {"Error in game response!", "गेम की जानकारी नहीं मिल सकी!"},
    {"Error in game response!!", "गेम की जानकारी नहीं मिल सकी!!"},
    {"Error in game response!!!", "गेम की जानकारी नहीं मिल सकी!!!"},
    {"Error in game response...", "गेम की जानकारी नहीं मिल सकी..."},
    {"Download Successfull", "डाउनलोड हो गया"},
    {"Download failed", "डाउनलोड नहीं हो सका"},
    {"Error in Download", "डाउनलोड में गड़बड़ी हुई"},
};

// Rows that send the player to another screen must name it as that screen's own row does. "Change
// the account under My Profile, Bank Details" uses the Hindi that kAccount gives for "My Profile"
// and "Bank Details"; renaming one there means changing it here too. The tax rate is written into
// its label, so a new rate needs a new key and a new Hindi text together. The rupee sign is three
// UTF-8 bytes, and the character after it must not be a hex digit, which the closing bracket and
// the blank are not.
constexpr Entry kWallet[] = {
    // Wallet, deposits, withdrawals, bank details, statements.
    {"My Wallet", "मेरा वॉलेट"},
    {"Your balances", "आपका बैलेंस"},
    {"Current Balance", "मौजूदा बैलेंस"},
    {"Cash (\xE2\x82\xB9)", "कैश (\xE2\x82\xB9)"},
    {"Bonus (\xE2\x82\xB9)", "बोनस (\xE2\x82\xB9)"},
    {"TDS (\xE2\x82\xB9)", "TDS (\xE2\x82\xB9)"},
    {"Amount (\xE2\x82\xB9)", "राशि (\xE2\x82\xB9)"},
    {"Amount in \xE2\x82\xB9", "राशि \xE2\x82\xB9 में"},
    {"BONUS", "बोनस"},
    {"WINNINGS", "जीत की राशि"},
    {"REDEEMABLE WINNINGS", "निकाली जा सकने वाली जीत"},
    {"ADD CASH", "कैश जोड़ें"},
    {"Add Cash", "कैश जोड़ें"},
    {"DEPOSIT CASH", "जमा किया कैश"},
    {"Deposit Amount", "जमा राशि"},
    {"Deposit Summary", "जमा का ब्योरा"},
    {"Deposits", "जमा"},
    {"Enter Amount", "राशि डालें"},
    {"Have a coupon?", "कूपन है?"},
    {"Calculating GST\xE2\x80\xA6", "GST का हिसाब हो रहा है\xE2\x80\xA6"},
    {"Type an amount to see the GST on it", "GST देखने के लिए राशि डालें"},
    {"Govt. Tax (28% GST)", "सरकारी टैक्स (28% GST)"},
    {"Discount Points (bonus)", "डिस्काउंट पॉइंट (बोनस)"},
    {"GST is paid on top of the deposit and comes back to you as bonus",
     "GST जमा राशि के ऊपर लगता है और आपको बोनस के रूप में वापस मिलता है"},
    {"WITHDRAW", "निकालें"},
    {"Withdraw", "निकालें"},
    {"Withdraw Amount", "निकालने की राशि"},
    {"Withdraw to your bank or UPI", "बैंक या UPI में निकालें"},
    {"Withdrawals are paid from winnings", "निकासी सिर्फ़ जीत की राशि से होती है"},
    {"Winnings you can withdraw", "निकाली जा सकने वाली जीत"},
    {"Or withdraw to", "या यहाँ निकालें"},
    {"Bank Transfer", "बैंक ट्रांसफ़र"},
    {"UPI Transfer", "UPI ट्रांसफ़र"},
    {"UPI ID", "UPI ID"},
    {"The money goes to the UPI id you enter", "पैसे आपकी डाली गई UPI ID पर जाएँगे"},
    {"Bank transfers are paid to this account", "बैंक ट्रांसफ़र इसी अकाउंट में होगा"},
    {"Change the account under My Profile, Bank Details",
     "अकाउंट बदलने के लिए मेरी प्रोफ़ाइल में बैंक की जानकारी खोलें"},
    {"Account on file", "सेव किया गया अकाउंट"},
    {"Your Bank Account", "आपका बैंक अकाउंट"},
    {"Your bank", "आपका बैंक"},
    {"Account Holder Name", "खाताधारक का नाम"},
    {"AS ON YOUR PASSBOOK", "पासबुक के अनुसार"},
    {"Account Number", "अकाउंट नंबर"},
    {"Account No.", "अकाउंट नं."},
    {"9 to 18 digits", "9 से 18 अंक"},
    {"Bank Name", "बैंक का नाम"},
    {"IFSC Code", "IFSC कोड"},
    {"Branch Address", "ब्रांच का पता"},
    {"Branch and city", "ब्रांच और शहर"},
    {"Transaction History", "लेन-देन की हिस्ट्री"},
    {"Transactions", "लेन-देन"},
    {"No transactions yet", "अभी कोई लेन-देन नहीं"},
    {"Withdrawal History", "निकासी की हिस्ट्री"},
    {"Withdrawals", "निकासी"},
    {"No withdrawals yet", "अभी कोई निकासी नहीं"},
    {"Total Withdrawals", "कुल निकासी"},
    {"TDS Details", "TDS की जानकारी"},
    {"View TDS details", "TDS की जानकारी देखें"},
    {"TDS Deducted", "कटा हुआ TDS"},
    {"TDS on your net winnings this financial year", "इस वित्त वर्ष में आपकी नेट जीत पर TDS"},
    {"TDS is withheld on net winnings as the law requires",
     "कानून के अनुसार नेट जीत पर TDS काटा जाता है"},
    {"Read more about TDS", "TDS के बारे में और पढ़ें"},
    {"KYC Status", "KYC की स्थिति"},
    {"A payment that failed", "जो पेमेंट नहीं हुआ"},
    {"COMPLETED", "पूरा हुआ"},
};

// Values written into a text are part of the key here: the day of the last change, the sample code
// and the help desk's hours. When one changes on the screen, both halves of its row change, or the
// row no longer matches. The app's name maps to itself and stays in Latin letters. The Hindi for
// "Refer & Earn" is quoted again inside a message in kMessages, so the two have to be kept alike.
constexpr Entry kReferral[] = {
    // Referral code, refer and earn, help desk.
    {"Refer & Earn", "रेफ़र करें और कमाएँ"},
    {"Referral History", "रेफ़रल हिस्ट्री"},
    {"Referral code", "रेफ़रल कोड"},
    {"YOUR REFERRAL CODE", "आपका रेफ़रल कोड"},
    {"Got a referral code?", "रेफ़रल कोड है?"},
    {"YES, I HAVE ONE", "हाँ, मेरे पास है"},
    {"No, take me to the games", "नहीं, गेम पर चलें"},
    {"Enter a referral code", "रेफ़रल कोड डालें"},
    {"e.g. VEL4X2", "जैसे VEL4X2"},
    {"Each account can use one code.", "हर अकाउंट एक ही कोड इस्तेमाल कर सकता है।"},
    {"Skip for now", "अभी छोड़ें"},
    {"INVITE FRIENDS", "दोस्तों को बुलाएँ"},
    {"Invite friends, earn on every sign-up", "दोस्तों को बुलाएँ, हर साइन अप पर कमाएँ"},
    {"How it works", "यह कैसे काम करता है"},
    {"Share your code with friends", "अपना कोड दोस्तों को भेजें"},
    {"They sign up and enter it", "वे साइन अप करके कोड डालते हैं"},
    {"The bonus lands in your wallet", "बोनस आपके वॉलेट में आ जाता है"},
    {"Use it to join any game", "किसी भी गेम में इस्तेमाल करें"},
    {"You get", "आपको मिलेगा"},
    {"FRIEND", "दोस्त"},
    {"REGISTERED", "रजिस्टर्ड"},
    {"EARNED", "कमाई"},
    {"No referrals yet", "अभी कोई रेफ़रल नहीं"},
    {"Please enter referral code", "कृपया रेफ़रल कोड डालें"},
    {"Referral history no data", "रेफ़रल हिस्ट्री में कुछ नहीं है"},
    {"How can we help?", "हम आपकी क्या मदद करें?"},
    {"Talk to us", "हमसे बात करें"},
    {"Chat with us", "हमसे चैट करें"},
    {"Write to us", "हमें लिखें"},
    {"We reply every day, 9 am to 9 pm", "हम रोज़ सुबह 9 से रात 9 बजे तक जवाब देते हैं"},
    {"Common questions", "आम सवाल"},
    {"My deposit is not in my wallet", "मेरा जमा किया पैसा वॉलेट में नहीं आया"},
    {"When do I get my withdrawal?", "निकाले गए पैसे कब मिलेंगे?"},
    {"Why was TDS deducted?", "TDS क्यों कटा?"},
    {"I lost my connection in a match", "मैच के बीच मेरा कनेक्शन टूट गया"},
    {"Rate us", "हमें रेटिंग दें"},
    {"Velmora Ludo", "Velmora Ludo"},
    {"Last updated 1 December 2026", "आख़िरी बदलाव 1 दिसंबर 2026"},
    {"Tips & Tricks", "टिप्स और ट्रिक्स"},
    {"TIPS", "टिप्स"},
    {"GAMEPLAY", "गेमप्ले"},
    {"POINTS", "पॉइंट"},
    {"TOURNAMENT RULES", "टूर्नामेंट के नियम"},
};

// Short forms such as "{0}s", "x{0}" and "x1" map to themselves, which records that they are meant
// to stay as they are. Hindi word order may move a value: in "Your entry fee of {0} will be lost."
// the amount comes before the words for entry fee. "Left" is said of a player who has gone, not of
// a direction. The bytes \xC2\xA0 are a no-break space, which keeps a number or word on one line
// with the word for token; in Hindi it stands after the 1, because there the number comes directly
// before that word.
constexpr Entry kTable[] = {
    // The table, its panels, chat and the result screens.
    {"Your turn", "आपकी बारी"},
    {"SKIP TURN", "बारी छोड़ें"},
    {"No move", "चाल नहीं"},
    {"YOUR TURN", "आपकी बारी"},
    {"Back to the table", "टेबल पर वापस"},
    {"Leave Match", "मैच छोड़ें"},
    {"Do you really want to leave this match?", "क्या आप सच में यह मैच छोड़ना चाहते हैं?"},
    {"Your entry fee of {0} will be lost.", "आपकी {0} की एंट्री फ़ीस चली जाएगी।"},
    {"REPLAY", "रीप्ले"},
    {"PLAYING", "चल रहा है"},
    {"REPLAY ENDED", "रीप्ले ख़त्म"},
    {"STOPPED AT LINE {0}", "लाइन {0} पर रुका"},
    {"ROOM CODE {0}", "रूम कोड {0}"},
    {"You Won", "आप जीत गए"},
    {"You Lose", "आप हार गए"},
    {"WINNER'S PRIZE", "विजेता का इनाम"},
    {"1st", "पहला"},
    {"2nd", "दूसरा"},
    {"3rd", "तीसरा"},
    {"4th", "चौथा"},
    {"Left", "छोड़ गए"},
    {"Score {0}", "स्कोर {0}"},
    {"{0}/4 home", "{0}/4 होम"},
    {"{0} (you)", "{0} (आप)"},
    {"{0}s", "{0}s"},
    {"x{0}", "x{0}"},
    {"x1", "x1"},
    {"Invalid Move", "ग़लत चाल"},
    {"kill 1 opponent\xC2\xA0token", "विरोधी की 1\xC2\xA0गोटी काटें"},
    {"Your color is Red", "आपका रंग लाल है"},
    {"Your color is yellow", "आपका रंग पीला है"},
    {"Your color is green", "आपका रंग हरा है"},
    {"Your color is blue", "आपका रंग नीला है"},
    {"Reconnecting\xE2\x80\xA6", "फिर से जुड़ रहे हैं\xE2\x80\xA6"},
    {"Chat", "चैट"},
    {"Emoji", "इमोजी"},
    {"Quick phrases", "झटपट संदेश"},
    {"Say something nice", "कुछ अच्छा कहें"},
    {"Exit Game", "गेम छोड़ें"},
    {"Do you really want to close Ludo?", "क्या आप सच में Ludo बंद करना चाहते हैं?"},
    {"CONGRATULATIONS!", "बधाई हो!"},
    {"1 WINNER", "1 विजेता"},
    {"MULTI WIN", "कई विजेता"},
    {"BACK TO LOBBY", "लॉबी पर वापस"},
    {"PLAY AGAIN", "फिर से खेलें"},
    {"Match Completed", "मैच पूरा हुआ"},
    {"This match is over. Thanks for playing!", "यह मैच ख़त्म हो गया। खेलने के लिए धन्यवाद!"},
    {"SCORE", "स्कोर"},
    {"TIME", "समय"},
    {"TABLE", "टेबल"},
};

constexpr Entry kTournament[] = {
    // The tournament list, joining, rounds and results.
    {"JOIN NOW", "अभी जुड़ें"},
    {"JOIN TOURNAMENT", "टूर्नामेंट में जुड़ें"},
    {"UPCOMING", "आने वाले"},
    {"ALL", "सभी"},
    {"FINISHED", "ख़त्म"},
    {"Rounds", "राउंड"},
    {"Prizes", "इनाम"},
    {"WAITING ROOM", "वेटिंग रूम"},
    {"WAITING FOR ROUND", "राउंड का इंतज़ार"},
    {"NEXT ROUND STARTS SOON", "अगला राउंड जल्द शुरू होगा"},
    {"ROUND OVER", "राउंड ख़त्म"},
    {"TOURNAMENT RESULT", "टूर्नामेंट का नतीजा"},
    {"JOIN", "जुड़ें"},
    {"LATER", "बाद में"},
    {"{0} has started", "{0} शुरू हो गया है"},
    {"{0}D {1}H {2}M {3}S ", "{0} दिन {1}:{2}:{3} "},
    {"{0}H {1}M {2}S ", "{0}:{1}:{2} "},
    {"{0} PLAYERS", "{0} खिलाड़ी"},
    {"{0} PLAYER", "{0} खिलाड़ी"},
    {"ENTRY AMOUNT {0}", "एंट्री राशि {0}"},
    {"TOURNAMENT \u00B7 ROUND {0}", "टूर्नामेंट \u00B7 राउंड {0}"},
    {"Registration Success", "रजिस्ट्रेशन हो गया"},
    {"Some problem in Registration", "रजिस्ट्रेशन में कुछ गड़बड़ी हुई"},
    {"WOW!!!", "वाह!!!"},
    {"OOPS!!!", "अरे!!!"},
    {"BETTER LUCK NEXT TIME", "अगली बार के लिए शुभकामनाएँ"},
    {"YOU ARE OUT", "आप बाहर हो गए"},
    {"YOU ARE QUALIFIED", "आप क्वालीफ़ाई हो गए"},
    {"YOU ARE QUALIFIED\nTO THE NEXT ROUND", "आप अगले राउंड के लिए\nक्वालीफ़ाई हो गए"},
    {"YOU ARE DISQUALIFIED\nTO THE NEXT ROUND", "आप अगले राउंड से\nबाहर हो गए"},
    {"No upcoming tournaments", "कोई आने वाला टूर्नामेंट नहीं"},
    {"No registered tournaments yet", "अभी तक किसी टूर्नामेंट में रजिस्टर नहीं किया"},
    {"No finished tournaments yet", "अभी तक कोई टूर्नामेंट ख़त्म नहीं हुआ"},
    {"JOINED", "जुड़े"},
    {"STARTS", "शुरू होगा"},
    {"RUNNING", "चल रहा है"},
    {"ENDED", "ख़त्म"},
    {"REGISTER", "रजिस्टर करें"},
    {"FINISH", "ख़त्म"},
    {"CANCEL", "रद्द"},
    {"Winner: {0}", "विजेता: {0}"},
};

// Long texts are split over several literals that the compiler joins into one, so the key is the
// joined text. The blank at the end of a piece belongs to it: without the one after "did not" the
// key would read "did notchange" and match nothing. The pieces may be cut anywhere, and the Hindi
// is cut at other places than the English. A comma between two pieces of the same half would end
// that half early. In the invitation {0} follows the words about downloading and {1} the referral
// code; the blanks before its line breaks count as well.
constexpr Entry kMessages[] = {
    // Help desk answers, referral and wallet messages.
    {"Payments usually show within a minute. If money left your bank but the wallet did not "
     "change, write to us with the amount, the time and your payment reference.",
     "पेमेंट आम तौर पर एक मिनट में दिख जाता है। अगर पैसा आपके बैंक से कट गया पर वॉलेट में नहीं आया, "
     "तो राशि, समय और पेमेंट रेफ़रेंस के साथ हमें लिखें।"},
    {"UPI withdrawals usually arrive within a few hours, bank transfers within 1 to 3 "
     "working days. Your KYC must be complete first.",
     "UPI से निकासी आम तौर पर कुछ घंटों में आ जाती है, बैंक ट्रांसफ़र 1 से 3 कामकाजी दिनों में। "
     "इसके लिए पहले आपका KYC पूरा होना चाहिए।"},
    {"Open the app again: you go back to your table while the match is running. Turns you "
     "missed while away count as missed turns.",
     "ऐप फिर से खोलें: मैच चलते रहने तक आप अपनी टेबल पर वापस पहुँच जाते हैं। आपके दूर रहते जो "
     "बारियाँ निकल गईं, वे छूटी हुई गिनी जाती हैं।"},
    {"The Income Tax rules require TDS on net winnings. Your TDS statements are in the "
     "wallet.",
     "इनकम टैक्स के नियमों के अनुसार नेट जीत पर TDS कटता है। आपके TDS स्टेटमेंट वॉलेट में हैं।"},
    {"Live chat opens in your browser", "लाइव चैट आपके ब्राउज़र में खुलेगी"},
    {"E-mail support", "ईमेल से मदद"},
    {"Refund Policy", "रिफ़ंड पॉलिसी"},
    {"Refunds & cancellations", "रिफ़ंड और कैंसिलेशन"},
    {"Your data, your say", "आपकी जानकारी, आपकी मर्ज़ी"},
    {"Playing on Velmora Ludo", "Velmora Ludo पर खेलना"},
    {"Share your code from Refer & Earn. Friends who sign up with it show here.",
     "रेफ़र करें और कमाएँ से अपना कोड भेजें। उससे साइन अप करने वाले दोस्त यहाँ दिखेंगे।"},
    {"If a friend invited you, enter their code now and you both get a bonus.",
     "अगर किसी दोस्त ने आपको बुलाया है, तो अभी उनका कोड डालें, आप दोनों को बोनस मिलेगा।"},
    {"{0}/- for each sign-up", "हर साइन अप पर {0}/-"},
    {"Hi, \nDownload the Velmora Ludo Game from here: {0}\nand use my referral code \n{1}",
     "नमस्ते, \nVelmora Ludo गेम यहाँ से डाउनलोड करें: {0}\nऔर मेरा रेफ़रल कोड डालें \n{1}"},
    {"Invitation copied. Paste it into any chat to share.",
     "न्योता कॉपी हो गया। भेजने के लिए किसी भी चैट में पेस्ट करें।"},
    {"Error in Referral Amount.", "रेफ़रल राशि नहीं मिल सकी।"},
    {"Error in Referral Amount!", "रेफ़रल राशि नहीं मिल सकी!"},
    {"Error in submit referral", "रेफ़रल कोड जमा नहीं हो सका"},
    {"Error in submit referral!", "रेफ़रल कोड जमा नहीं हो सका!"},
    {"Error in submit referral!!", "रेफ़रल कोड जमा नहीं हो सका!!"},
    {"Error in get referral history.", "रेफ़रल हिस्ट्री नहीं मिल सकी।"},
    {"Error in get referral history!", "रेफ़रल हिस्ट्री नहीं मिल सकी!"},

    {"Part of an entry fee, on us", "एंट्री फ़ीस का कुछ हिस्सा, हमारी ओर से"},
    {"Get TDS Details error", "TDS की जानकारी नहीं मिल सकी"},
    {"Error in get TDS Details.", "TDS की जानकारी नहीं मिल सकी।"},
    {"Error in get TDS Details!", "TDS की जानकारी नहीं मिल सकी!"},
    {"Get TDS Details no data", "TDS की कोई जानकारी नहीं है"},
    {"Get GST Details error", "GST की जानकारी नहीं मिल सकी"},
    {"Error in get GST Details.", "GST की जानकारी नहीं मिल सकी।"},
    {"Error in get GST Details!", "GST की जानकारी नहीं मिल सकी!"},
    {"Get GST Details no data", "GST की कोई जानकारी नहीं है"},
    {"Error in add amount...", "राशि नहीं जोड़ी जा सकी..."},
    {"Error in add amount!", "राशि नहीं जोड़ी जा सकी!"},
    {"INCOMPLETED", "अधूरा"},
    {"Please enter account name", "कृपया खाताधारक का नाम डालें"},
    {"Please enter account no", "कृपया अकाउंट नंबर डालें"},
    {"Please enter Account No", "कृपया अकाउंट नंबर डालें"},
    {"Please enter bank name", "कृपया बैंक का नाम डालें"},
    {"Please enter IFSC code", "कृपया IFSC कोड डालें"},
    {"Please enter ifsc code", "कृपया IFSC कोड डालें"},
    {"Please enter branch address", "कृपया ब्रांच का पता डालें"},
    {"Please enter UPI", "कृपया UPI ID डालें"},
    {"Please add Bank Details from My Profile", "कृपया मेरी प्रोफ़ाइल में बैंक की जानकारी जोड़ें"},
    {"Bank details added successfully.", "बैंक की जानकारी जुड़ गई।"},
    {"Get bank details no data", "बैंक की कोई जानकारी नहीं है"},
    {"Error in get bank details.", "बैंक की जानकारी नहीं मिल सकी।"},
    {"Error in get bank details!", "बैंक की जानकारी नहीं मिल सकी!"},
    {"Error in add bank account.", "बैंक अकाउंट नहीं जुड़ सका।"},
    {"Error in add bank account!", "बैंक अकाउंट नहीं जुड़ सका!"},
    {"Error in withdraw request", "निकासी की रिक्वेस्ट नहीं भेजी जा सकी"},
    {"Error in sending Withdraw Request.", "निकासी की रिक्वेस्ट भेजने में गड़बड़ी हुई।"},
    {"Error in sending Withdraw Request!", "निकासी की रिक्वेस्ट भेजने में गड़बड़ी हुई!"},
    {"Withdraw Request sended!", "निकासी की रिक्वेस्ट भेज दी गई!"},
};
// The sample entries, such as an e-mail address or a bank code, map to themselves, because a
// translated sample would no longer show the form that has to be typed. The replay's closing text
// names the CLOSE button, so its Hindi quotes the words kCommon gives for "CLOSE"; a new label
// there must be carried over here. In the two rules texts the line break directly after the slash
// is part of the key and is kept in the Hindi.
constexpr Entry kMore[] = {
    {"IN CLASSIC LUDO, TAKE YOUR 4 GOTIS/\nPAWNS HOME",
     "क्लासिक LUDO में अपनी 4 गोटियाँ/\nप्यादे होम पहुँचाएँ"},
    {"IN QUICK LUDO, TAKE ONLY 2 GOTIS/\nPAWNS HOME", "क्विक LUDO में सिर्फ़ 2 गोटियाँ/\nप्यादे होम पहुँचाएँ"},
    {"you@example.com", "you@example.com"},
    {"name@bank", "name@bank"},
    {"SBIN0001234", "SBIN0001234"},
    {"ABCDE1234F", "ABCDE1234F"},
    {"The end of the replay.\nCLOSE at the top ends it.", "रीप्ले ख़त्म हुआ।\nऊपर बंद करें से बाहर जाएँ।"},
    {"Games played", "खेले गए गेम"},
    {"Games won", "जीते गए गेम"},
    {"Games lost", "हारे गए गेम"},
    {"The connection to the game was lost. Check your network, then reconnect to go on playing.",
     "गेम से कनेक्शन टूट गया। अपना नेटवर्क देखें, फिर खेलना जारी रखने के लिए दोबारा जुड़ें।"},
};

// Headings and paragraphs are rows of their own, so a heading can be found without its paragraph,
// and the order of the rows is only for reading. A paragraph is one key however long it is: a
// single changed letter in the English page leaves that whole paragraph without its Hindi, while
// its neighbours still match. Limits, ages, waiting times and game rules are written out in both
// halves, so a new rule means editing both. The Hindi must keep the yard and home apart, as in the
// row on a captured token in a quick match, which returns to its start cell and not to the yard.
constexpr Entry kHelp[] = {
    // The help, rules and information pages.
    {"Velmora Ludo brings the board game you grew up with to your phone, played against real "
     "people for real prizes. Every match is a fair contest of skill and planning: the dice are "
     "rolled on our servers, every move is checked there, and the same rules hold for every player "
     "at the table.",
     "Velmora Ludo आपके बचपन का बोर्ड गेम आपके फ़ोन पर लाता है, जहाँ आप असली लोगों के साथ असली इनाम के लिए "
     "खेलते हैं। हर मैच हुनर और सूझबूझ का सच्चा मुकाबला है: पासा हमारे सर्वर पर फेंका जाता है, हर चाल वहीं जाँची "
     "जाती है, और टेबल पर हर खिलाड़ी के लिए एक जैसे नियम हैं।"},
    {"What you can play", "आप क्या खेल सकते हैं"},
    {"Classic Ludo, where all four tokens must reach home; Quick Ludo, a shorter match in which "
     "two tokens home is enough; and scheduled tournaments, played round by round until one "
     "champion remains.",
     "क्लासिक Ludo, जिसमें चारों गोटियाँ होम पहुँचानी होती हैं; क्विक Ludo, एक छोटा मैच जिसमें दो गोटियाँ होम "
     "पहुँचाना काफ़ी है; और तय समय पर होने वाले टूर्नामेंट, जो राउंड दर राउंड तब तक चलते हैं जब तक एक चैंपियन न "
     "बचे।"},
    {"Your money, safely kept", "आपका पैसा, पूरी तरह सुरक्षित"},
    {"Your wallet keeps three balances: the cash you deposit, the bonus we give you, and your "
     "winnings. Deposits go through a secure payment page and winnings are paid out to your UPI id "
     "or bank account once your KYC is complete.",
     "आपके वॉलेट में तीन बैलेंस रहते हैं: आपका जमा किया कैश, हमारा दिया बोनस, और आपकी जीत की राशि। जमा एक "
     "सुरक्षित पेमेंट पेज से होता है, और KYC पूरा होने के बाद जीत की राशि आपकी UPI ID या बैंक अकाउंट में भेजी जाती "
     "है।"},
    {"Play responsibly", "ज़िम्मेदारी से खेलें"},
    {"Velmora Ludo is for players aged 18 and above. Set yourself a budget, take breaks, and never "
     "play with money you cannot afford to lose. If you feel you need a pause, our help desk can "
     "help you limit your account.",
     "Velmora Ludo 18 साल और उससे ज़्यादा उम्र के खिलाड़ियों के लिए है। अपना बजट तय करें, बीच-बीच में ब्रेक लें, और "
     "कभी भी उतने पैसे से न खेलें जिसे खोना आपके बस में न हो। अगर आपको लगे कि रुकना चाहिए, तो हमारा हेल्प डेस्क आपके "
     "अकाउंट पर सीमा लगाने में मदद कर सकता है।"},
    {"Questions, ideas or a problem with a match? Open the Help Desk from the dashboard or the "
     "settings and chat with us or write to us. We answer every message.",
     "कोई सवाल, सुझाव या मैच में कोई दिक्कत? डैशबोर्ड या सेटिंग्स से हेल्प डेस्क खोलें और हमसे चैट करें या हमें लिखें। हम "
     "हर संदेश का जवाब देते हैं।"},
    {"This policy explains what we collect when you use Velmora Ludo, why we need it, and the "
     "choices you have. By creating an account you agree to it.",
     "यह पॉलिसी बताती है कि Velmora Ludo इस्तेमाल करते समय हम क्या जानकारी लेते हैं, क्यों लेते हैं, और आपके पास "
     "क्या विकल्प हैं। अकाउंट बनाकर आप इसे मानते हैं।"},
    {"What we collect", "हम क्या जानकारी लेते हैं"},
    {"Your mobile number and password to sign you in; your name, e-mail address and profile "
     "picture if you add them; the documents you upload for KYC (Aadhaar and PAN); your wallet "
     "transactions; the matches and tournaments you play; and a device identifier that helps us "
     "keep accounts secure.",
     "आपको साइन इन कराने के लिए आपका मोबाइल नंबर और पासवर्ड; आपका नाम, ईमेल पता और प्रोफ़ाइल फ़ोटो, अगर आप "
     "जोड़ें; KYC के लिए अपलोड किए दस्तावेज़ (आधार और PAN); आपके वॉलेट के लेन-देन; आपके खेले मैच और टूर्नामेंट; और एक "
     "डिवाइस पहचान, जो अकाउंट सुरक्षित रखने में मदद करती है।"},
    {"Why we use it", "हम इसका इस्तेमाल क्यों करते हैं"},
    {"To run your account and your matches, to process deposits and withdrawals, to meet the law "
     "on identity checks and taxes (GST and TDS), to stop fraud and unfair play, and to answer you "
     "when you contact us.",
     "आपका अकाउंट और मैच चलाने के लिए, जमा और निकासी पूरी करने के लिए, पहचान की जाँच और टैक्स (GST और TDS) के "
     "कानून का पालन करने के लिए, धोखाधड़ी और बेईमानी रोकने के लिए, और आपके संपर्क करने पर जवाब देने के लिए।"},
    {"Who sees it", "इसे कौन देखता है"},
    {"We never sell your data. We share only what is needed with our payment partners, the banks "
     "that pay out your withdrawals, and authorities when the law requires it. Other players see "
     "only your name, picture and game statistics.",
     "हम आपकी जानकारी कभी नहीं बेचते। हम सिर्फ़ ज़रूरी जानकारी अपने पेमेंट पार्टनर, आपकी निकासी भेजने वाले बैंकों, "
     "और कानून के माँगने पर सरकारी अधिकारियों के साथ साझा करते हैं। दूसरे खिलाड़ी सिर्फ़ आपका नाम, फ़ोटो और गेम के "
     "आँकड़े देखते हैं।"},
    {"How we protect it", "हम इसे कैसे सुरक्षित रखते हैं"},
    {"Your data travels encrypted and is kept on secured servers. Your password is never shown to "
     "anyone, including our staff. On your phone the app keeps its data in its own private "
     "storage.",
     "आपकी जानकारी एन्क्रिप्ट होकर भेजी जाती है और सुरक्षित सर्वर पर रखी जाती है। आपका पासवर्ड कभी किसी को "
     "नहीं दिखाया जाता, हमारे स्टाफ़ को भी नहीं। आपके फ़ोन पर ऐप अपनी जानकारी अपनी निजी स्टोरेज में रखता है।"},
    {"Your choices", "आपके विकल्प"},
    {"You can update your name, e-mail and picture in your profile at any time. To close your "
     "account or to ask for a copy of your data, contact the help desk; we keep records only as "
     "long as tax and payment laws require.",
     "आप कभी भी अपनी प्रोफ़ाइल में अपना नाम, ईमेल और फ़ोटो बदल सकते हैं। अकाउंट बंद करने या अपनी जानकारी की "
     "कॉपी माँगने के लिए हेल्प डेस्क से संपर्क करें; हम रिकॉर्ड सिर्फ़ उतने समय तक रखते हैं जितना टैक्स और पेमेंट के कानून "
     "माँगते हैं।"},
    {"These terms govern your use of Velmora Ludo. Please read them before you play; by signing up "
     "you accept them.",
     "ये शर्तें Velmora Ludo के इस्तेमाल पर लागू होती हैं। कृपया खेलने से पहले इन्हें पढ़ें; साइन अप करके आप इन्हें मानते "
     "हैं।"},
    {"Who may play", "कौन खेल सकता है"},
    {"You must be at least 18 years old and a resident of India. Games for money are not offered "
     "in states whose laws forbid them; if you live in such a state you may not join paid games. "
     "One account per person.",
     "आपकी उम्र कम से कम 18 साल होनी चाहिए और आप भारत के निवासी होने चाहिए। जिन राज्यों के कानून पैसे वाले गेम "
     "की इजाज़त नहीं देते, वहाँ ये गेम उपलब्ध नहीं हैं; अगर आप ऐसे राज्य में रहते हैं तो पैसे वाले गेम में नहीं जुड़ सकते। हर "
     "व्यक्ति का एक ही अकाउंट।"},
    {"Your account", "आपका अकाउंट"},
    {"Keep your password and one-time passwords to yourself. You are responsible for what happens "
     "in your account. We may ask you to verify your identity (KYC) before a withdrawal.",
     "अपना पासवर्ड और OTP किसी को न बताएँ। आपके अकाउंट में जो भी होता है उसकी ज़िम्मेदारी आपकी है। निकासी से "
     "पहले हम आपसे पहचान (KYC) वेरिफ़ाई करने को कह सकते हैं।"},
    {"Entry fees and prizes", "एंट्री फ़ीस और इनाम"},
    {"Each paid match or tournament shows its entry fee and prize before you join. The entry fee "
     "is taken from your wallet when the match starts; the prize goes to the winner's winnings "
     "balance when the result is final. A part of an entry fee may be paid from your bonus.",
     "हर पैसे वाला मैच या टूर्नामेंट जुड़ने से पहले अपनी एंट्री फ़ीस और इनाम दिखाता है। एंट्री फ़ीस मैच शुरू होने पर आपके "
     "वॉलेट से कटती है; नतीजा पक्का होने पर इनाम विजेता की जीत की राशि में जाता है। एंट्री फ़ीस का कुछ हिस्सा "
     "आपके बोनस से भी कट सकता है।"},
    {"Taxes", "टैक्स"},
    {"GST is added to every deposit and shown before you pay. TDS is deducted from net winnings as "
     "the Income Tax rules require, and your TDS statements are available in the wallet.",
     "हर जमा पर GST जुड़ता है और पेमेंट से पहले दिखाया जाता है। इनकम टैक्स के नियमों के अनुसार नेट जीत से TDS काटा "
     "जाता है, और आपके TDS स्टेटमेंट वॉलेट में मिलते हैं।"},
    {"Fair play", "ईमानदारी से खेलें"},
    {"Playing with several accounts, sharing an account, colluding with other players or using any "
     "tool that interferes with a match is forbidden. We may void the matches concerned, hold the "
     "winnings and close the accounts involved.",
     "कई अकाउंट से खेलना, अकाउंट साझा करना, दूसरे खिलाड़ियों से मिलीभगत करना या मैच में दख़ल देने वाला कोई भी टूल "
     "इस्तेमाल करना मना है। ऐसे मामलों में हम उन मैचों को रद्द कर सकते हैं, जीत की राशि रोक सकते हैं और जुड़े अकाउंट "
     "बंद कर सकते हैं।"},
    {"Disconnections", "कनेक्शन टूटना"},
    {"If your connection drops you can rejoin the running match. Turns you miss while away count "
     "as missed turns; a player who misses too many turns leaves the match.",
     "अगर आपका कनेक्शन टूट जाए तो आप चल रहे मैच में वापस जुड़ सकते हैं। आपके दूर रहते जो बारियाँ निकल गईं, वे "
     "छूटी हुई गिनी जाती हैं; बहुत ज़्यादा बारियाँ छोड़ने वाला खिलाड़ी मैच से बाहर हो जाता है।"},
    {"Changes", "बदलाव"},
    {"We may update these terms; the new version applies from the day it is shown in the app. If "
     "you do not agree, you may close your account and withdraw your winnings.",
     "हम इन शर्तों में बदलाव कर सकते हैं; नया रूप उस दिन से लागू होगा जिस दिन वह ऐप में दिखेगा। अगर आप सहमत नहीं "
     "हैं, तो आप अपना अकाउंट बंद करके अपनी जीत की राशि निकाल सकते हैं।"},
    {"Money you add to your wallet is for playing on Velmora Ludo. A deposit that has been "
     "credited cannot be cancelled, but the deposit balance stays yours to use in any game.",
     "आप अपने वॉलेट में जो पैसा जोड़ते हैं वह Velmora Ludo पर खेलने के लिए है। वॉलेट में आ चुका जमा रद्द नहीं हो "
     "सकता, लेकिन जमा बैलेंस आपका ही रहता है और किसी भी गेम में इस्तेमाल हो सकता है।"},
    {"If money left your bank but did not reach your wallet, it is usually returned by your bank "
     "within 5 to 7 working days. If it is not, write to the help desk with the date, the amount "
     "and your payment reference, and we will trace it for you.",
     "अगर पैसा आपके बैंक से कट गया पर वॉलेट में नहीं आया, तो आम तौर पर बैंक उसे 5 से 7 कामकाजी दिनों में लौटा देता "
     "है। अगर ऐसा न हो, तो तारीख़, राशि और पेमेंट रेफ़रेंस के साथ हेल्प डेस्क को लिखें, हम उसे ढूँढ देंगे।"},
    {"Matches that do not start", "जो मैच शुरू नहीं हुए"},
    {"When a match is cancelled before it starts, or a tournament does not fill, your entry fee "
     "goes back to the wallet balance it came from.",
     "अगर कोई मैच शुरू होने से पहले रद्द हो जाए, या कोई टूर्नामेंट भर न पाए, तो आपकी एंट्री फ़ीस उसी वॉलेट बैलेंस में "
     "लौट आती है जिससे कटी थी।"},
    {"Matches that were played", "जो मैच खेले गए"},
    {"Entry fees of matches that have started are not refunded, whatever the result. If you "
     "believe a match was affected by a fault on our side, tell the help desk within 7 days and we "
     "will review it.",
     "शुरू हो चुके मैचों की एंट्री फ़ीस वापस नहीं होती, नतीजा चाहे जो हो। अगर आपको लगता है कि हमारी तरफ़ की "
     "किसी गड़बड़ी से मैच पर असर पड़ा, तो 7 दिनों के अंदर हेल्प डेस्क को बताएँ, हम उसकी जाँच करेंगे।"},
    {"A withdrawal that your bank or UPI provider rejects is credited back to your winnings. Check "
     "the withdrawal history in the wallet for the status of every request.",
     "जो निकासी आपका बैंक या UPI प्रोवाइडर लौटा दे, वह आपकी जीत की राशि में वापस जुड़ जाती है। हर निकासी की "
     "स्थिति वॉलेट में निकासी की हिस्ट्री में देखें।"},
    {"The goal", "लक्ष्य"},
    {"Move all four of your tokens from your yard, once around the board and up your home column. "
     "The first player with all four tokens home wins the prize.",
     "अपनी चारों गोटियों को अपने घर से निकालकर बोर्ड का पूरा चक्कर लगवाएँ और अपने होम वाले रास्ते से ऊपर पहुँचाएँ। "
     "जिस खिलाड़ी की चारों गोटियाँ सबसे पहले होम पहुँचें, वही इनाम जीतता है।"},
    {"When the dice appears at your panel, tap it to roll. The tokens that can move pulse; tap one "
     "to move it by the number rolled. Watch the ring around your picture: when it runs out, your "
     "turn is missed.",
     "जब पासा आपके पैनल पर आए, तो उसे टैप करके फेंकें। जो गोटियाँ चल सकती हैं वे चमकती हैं; किसी एक को टैप करें, वह "
     "पासे के अंक जितनी चलेगी। अपनी फ़ोटो के चारों ओर का घेरा देखते रहें: उसके ख़त्म होते ही आपकी बारी छूट जाती है।"},
    {"Leaving the yard", "घर से निकलना"},
    {"A token leaves the yard only on a 6. A 6 also gives you another roll.",
     "गोटी घर से सिर्फ़ 6 आने पर निकलती है। 6 आने पर आपको एक और मौका भी मिलता है।"},
    {"Capturing", "गोटी काटना"},
    {"Land exactly on an opponent's token to send it back to its yard. Cells marked with a star "
     "are safe: no token can be captured there.",
     "विरोधी की गोटी पर ठीक-ठीक पहुँचकर उसे वापस उसके घर भेज दें। स्टार वाले खाने सुरक्षित हैं: वहाँ कोई गोटी नहीं "
     "कटती।"},
    {"Reaching home", "होम पहुँचना"},
    {"A token enters home only with the exact number. If the roll is too high, move another token "
     "or let the turn pass.",
     "गोटी होम में सिर्फ़ सही अंक आने पर ही पहुँचती है। अगर अंक ज़्यादा आए, तो दूसरी गोटी चलें या बारी जाने दें।"},
    {"A faster match: the first player to bring two tokens home wins.",
     "एक तेज़ मैच: जो खिलाड़ी सबसे पहले दो गोटियाँ होम पहुँचाए, वही जीतता है।"},
    {"A head start", "आगे से शुरुआत"},
    {"Your tokens begin on your start cell instead of in the yard, so every roll counts from the "
     "first turn.",
     "आपकी गोटियाँ घर के बजाय आपके शुरुआती खाने पर से शुरू होती हैं, इसलिए पहली बारी से हर चाल गिनी जाती है।"},
    {"A captured token goes back to its start cell, not to the yard, so it is back in the race at "
     "once. Star cells are still safe.",
     "कटी हुई गोटी घर नहीं, अपने शुरुआती खाने पर लौटती है, इसलिए वह तुरंत दौड़ में वापस आ जाती है। स्टार वाले खाने "
     "अब भी सुरक्षित हैं।"},
    {"Scores", "स्कोर"},
    {"Quick matches keep a score for each player, shown on the player panels. If the match clock "
     "runs out, the highest score wins.",
     "क्विक मैच में हर खिलाड़ी का स्कोर गिना जाता है, जो खिलाड़ियों के पैनल पर दिखता है। अगर मैच का समय ख़त्म हो "
     "जाए, तो सबसे ज़्यादा स्कोर वाला जीतता है।"},
    {"Get out early", "जल्दी निकलें"},
    {"Use your first 6s to bring tokens out. More tokens on the board means more choices on every "
     "roll.",
     "शुरू के 6 से गोटियाँ बाहर निकालें। बोर्ड पर ज़्यादा गोटियाँ मतलब हर चाल पर ज़्यादा विकल्प।"},
    {"Rest on stars", "स्टार पर रुकें"},
    {"When an opponent is close behind, stop on a star cell. There your token cannot be captured.",
     "जब विरोधी ठीक पीछे हो, तो स्टार वाले खाने पर रुकें। वहाँ आपकी गोटी नहीं कट सकती।"},
    {"Count the danger", "ख़तरा गिनें"},
    {"A token one to six cells in front of an opponent can be hit on the next roll. Move it out of "
     "reach, or keep it behind them.",
     "जो गोटी विरोधी से एक से छह खाने आगे है, वह अगली चाल में कट सकती है। उसे पहुँच से दूर ले जाएँ, या उनके पीछे "
     "रखें।"},
    {"Spread your risk", "ख़तरा बाँटें"},
    {"Do not run one token alone. Keeping two tokens near each other gives you a choice when a "
     "roll would put one of them in danger.",
     "एक ही गोटी को अकेले न दौड़ाएँ। दो गोटियाँ पास-पास रखने से, जब किसी चाल से एक ख़तरे में पड़े, तो आपके पास "
     "विकल्प रहता है।"},
    {"Don't waste turns", "बारी बर्बाद न करें"},
    {"Roll before your timer ends. Missing turns costs you the match, and the dots under your name "
     "show how many you have missed.",
     "टाइमर ख़त्म होने से पहले पासा फेंकें। बारियाँ छोड़ने से मैच हाथ से निकल जाता है, और आपके नाम के नीचे के बिंदु "
     "दिखाते हैं कि आप कितनी बारियाँ छोड़ चुके हैं।"},
    {"Joining", "जुड़ना"},
    {"Pick a tournament from the list, check its entry fee, prize and start time, and join before "
     "registration closes. The entry fee is taken when you join.",
     "सूची से कोई टूर्नामेंट चुनें, उसकी एंट्री फ़ीस, इनाम और शुरू होने का समय देखें, और रजिस्ट्रेशन बंद होने से पहले जुड़ "
     "जाएँ। एंट्री फ़ीस जुड़ते समय ही कटती है।"},
    {"A tournament is played in knock-out rounds. In each round you play one match at a table with "
     "other players; the winner of the table moves on to the next round.",
     "टूर्नामेंट नॉकआउट राउंड में खेला जाता है। हर राउंड में आप दूसरे खिलाड़ियों के साथ एक टेबल पर एक मैच खेलते हैं; टेबल "
     "का विजेता अगले राउंड में जाता है।"},
    {"Be on time", "समय पर रहें"},
    {"Keep the app open when your round is due. A player who is not at the table when the round "
     "starts misses turns and can lose the match.",
     "जब आपका राउंड आने वाला हो तो ऐप खुला रखें। जो खिलाड़ी राउंड शुरू होते समय टेबल पर नहीं होता, उसकी बारियाँ "
     "छूटती हैं और वह मैच हार सकता है।"},
    {"The prize of every place is listed on the tournament card. Prizes are credited to your "
     "winnings when the tournament ends.",
     "हर स्थान का इनाम टूर्नामेंट कार्ड पर लिखा है। टूर्नामेंट ख़त्म होने पर इनाम आपकी जीत की राशि में जुड़ जाते हैं।"},
    {"Dice", "पासा"},
    {"The dice is rolled on our servers, so no player can influence it. A 6 brings a token out of "
     "the yard and gives you another roll.",
     "पासा हमारे सर्वर पर फेंका जाता है, इसलिए कोई खिलाड़ी उस पर असर नहीं डाल सकता। 6 आने पर गोटी घर से "
     "निकलती है और आपको एक और मौका मिलता है।"},
    {"Moves", "चालें"},
    {"Only the tokens that can legally move are offered to you, and they pulse on the board. If "
     "none can move, your turn passes on its own.",
     "आपको सिर्फ़ वही गोटियाँ दी जाती हैं जो नियम से चल सकती हैं, और वे बोर्ड पर चमकती हैं। अगर कोई नहीं चल "
     "सकती, तो आपकी बारी अपने आप आगे बढ़ जाती है।"},
    {"Turn timer", "बारी का टाइमर"},
    {"Each turn has a time limit shown by the ring around your picture. A turn that runs out is a "
     "missed turn; after too many missed turns you leave the match.",
     "हर बारी की एक समय-सीमा है, जो आपकी फ़ोटो के चारों ओर के घेरे से दिखती है। समय ख़त्म होने पर बारी छूट जाती "
     "है; बहुत ज़्यादा बारियाँ छूटने पर आप मैच से बाहर हो जाते हैं।"},
    {"Leaving", "मैच छोड़ना"},
    {"You can leave a match with the back button. A player who leaves loses the entry fee and "
     "cannot come back to that match.",
     "आप बैक बटन से मैच छोड़ सकते हैं। मैच छोड़ने वाला खिलाड़ी एंट्री फ़ीस गँवा देता है और उस मैच में वापस नहीं आ "
     "सकता।"},
    {"How points are counted", "पॉइंट कैसे गिने जाते हैं"},
    {"In a quick match your score is the distance your tokens have travelled: every cell a token "
     "moves adds a point. A token of yours that is captured loses the points it had gathered, so "
     "keeping tokens safe keeps your score.",
     "क्विक मैच में आपका स्कोर आपकी गोटियों की तय की गई दूरी है: गोटी जितने खाने चलती है, हर खाने का एक पॉइंट। "
     "आपकी जो गोटी कटती है, उसके जुटाए पॉइंट चले जाते हैं, इसलिए गोटियाँ सुरक्षित रखने से स्कोर बचा रहता है।"},
    {"A token that reaches home has travelled the whole way and counts its full distance.",
     "होम पहुँची गोटी पूरा रास्ता तय कर चुकी होती है और उसकी पूरी दूरी गिनी जाती है।"},
    {"When time runs out", "जब समय ख़त्म हो"},
    {"If the match clock ends before anyone brings two tokens home, the player with the highest "
     "score wins.",
     "अगर किसी के दो गोटियाँ होम पहुँचाने से पहले मैच का समय ख़त्म हो जाए, तो सबसे ज़्यादा स्कोर वाला खिलाड़ी "
     "जीतता है।"},
};

// HindiTexts reads only the arrays named here, so a new array has no effect until it is added. The
// arrays differ in length and therefore in type; a span holds a pointer and a count, which lets
// them stand in one list and be walked by one loop. A span does not own its rows, and it need not
// here: the arrays live as long as the program. The sections all end up in a single table, so the
// split is for the reader, and a text used on several screens needs a row in just one of them.
constexpr std::span<const Entry> kSections[] = {kCommon, kAccount,    kLobby,    kWallet, kReferral,
                                                kTable,  kTournament, kMessages, kMore,   kHelp};

}  // namespace

// Hands out one shared table by const reference, so callers neither copy it nor change it, and the
// reference stays good until the program's statics are torn down. The rows pass from the arrays
// through kSections into the table, keyed by the English text.
const ui::TextTable& HindiTexts() {
    // Built on the first call and kept, so an app that stays in English never pays for it, and
    // later calls only return the reference. The language guarantees that one thread builds it
    // while others arriving at the same time wait. If building throws, for example for want of
    // memory, the table counts as not built and the next call tries again. The lambda allows
    // filling a table that is const from then on.
    static const ui::TextTable table = [] {
        ui::TextTable t;
        // Goes through the sections in the order of kSections and through each from top to bottom,
        // entering every row without looking whether its English text is already there. Keep an
        // English text to one row across all the arrays, so that its Hindi does not depend on this
        // order.
        for (std::span<const Entry> section : kSections)
            for (const Entry& e : section) t.emplace(e.english, e.hindi);
        return t;
    }();
    return table;
}

}  // namespace kit
