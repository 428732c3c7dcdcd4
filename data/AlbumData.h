#pragma once

#include <memory>
#include <string>

#include "data/WebData.h"

// One lesson of the catalogue and how much of its pack is on the device.
class AlbumData {
public:
    AlbumData(int id, std::unique_ptr<WebData> web, std::string lang);

    // The lesson's position in the menu is id - 1.
    int getId() const { return _id; }
    // Null when the lesson has nothing to download.
    const WebData* getWebData() const { return _web.get(); }
    const std::string& getLang() const { return _lang; }

    bool isDownloaded() const { return _downloaded; }
    void setDownloaded(bool downloaded) { _downloaded = downloaded; }
    // Fraction of the pack on the device, 0 to 1.
    float getProgress() const { return _progress; }
    void setProgress(float progress) { _progress = progress; }

private:
    int _id = 0;
    std::unique_ptr<WebData> _web;
    bool _downloaded = false;
    float _progress = 1.0f;
    std::string _lang;
};
