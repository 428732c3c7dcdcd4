#pragma once

// The UI texts of the shared string table, one accessor per key; each key is the accessor's own name.
// A key missing from the table gives "" (and an error log line naming it) so no caller is handed null.
class R {
public:
    static const char* alert_title_info();
    static const char* threeg_download_alert();
    static const char* yes();
    static const char* no();
    static const char* network_not_connected();
    static const char* btn_ok();
    static const char* exit_program();
    static const char* play_noti_first_song();
    static const char* play_noti_last_song();
    static const char* localpush_1day_msg();
    static const char* localpush_2day_msg();
    static const char* localpush_3day_msg();
    static const char* localpush_7day_msg();
    static const char* localpush_14day_msg();
    static const char* title_confirm();
    static const char* network_not_good();
    static const char* external_storage_exceed_for_download();
    static const char* download_data();
    static const char* download_data_hold();
    static const char* camera_access_denied();
    static const char* camera_permission_denied_for_aos();
    static const char* remove_photo();
    static const char* cancel();
    static const char* photo_not_saved();

private:
    static const char* text(const char* key);
};
