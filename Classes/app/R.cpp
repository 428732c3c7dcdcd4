/*
 * Gives fixed string table entries named accessors, so a misspelt name fails to compile instead of
 * failing at lookup. They share one lookup, R::text.
 */
#include "Classes/app/R.h"

#include "Classes/app/ZelkLocalizedString.h"
#include "base/Log.h"

// A missing key is logged and gives an empty string, so callers can use the result without a null
// check.
const char* R::text(const char* key) {
    const char* found = ZelkLocalizedString::sharedInstance()->getString(key);
    if (found == nullptr) {
        glanport::log(glanport::LogPriority::Error, "R", "string table has no \"%s\"", key);
        return "";
    }
    return found;
}

// Spelling the key from the accessor's name keeps the two from drifting apart.
#define R_TEXT(key)        \
    const char* R::key() { \
        return text(#key); \
    }

// This line expands to R::alert_title_info() returning text("alert_title_info"), so renaming an
// accessor also changes its key.
R_TEXT(alert_title_info)
R_TEXT(threeg_download_alert)
R_TEXT(yes)
R_TEXT(no)
R_TEXT(network_not_connected)
R_TEXT(btn_ok)
R_TEXT(exit_program)
R_TEXT(play_noti_first_song)
R_TEXT(play_noti_last_song)
R_TEXT(localpush_1day_msg)
R_TEXT(localpush_2day_msg)
R_TEXT(localpush_3day_msg)
R_TEXT(localpush_7day_msg)
R_TEXT(localpush_14day_msg)
R_TEXT(title_confirm)
R_TEXT(network_not_good)
R_TEXT(external_storage_exceed_for_download)
R_TEXT(download_data)
R_TEXT(download_data_hold)
R_TEXT(camera_access_denied)
R_TEXT(camera_permission_denied_for_aos)
R_TEXT(remove_photo)
R_TEXT(cancel)
R_TEXT(photo_not_saved)

#undef R_TEXT
