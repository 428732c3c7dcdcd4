/*
 * Stores what the catalogue parser hands over and takes ownership of the WebData.
 */
#include "data/AlbumData.h"

AlbumData::AlbumData(int id, std::unique_ptr<WebData> web, std::string lang)
    : _id(id), _web(std::move(web)), _lang(std::move(lang)) {}
