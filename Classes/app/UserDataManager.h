#pragma once

#include <string>
#include <vector>

// The keys of the child's state. Nothing is kept here: every value is read from and written to the host's
// property store on each call, so what one scene writes the next one sees at once, and it survives restarts.
class UserDataManager {
public:
    static UserDataManager* it();

    std::string getDeviceLocale();
    std::vector<std::string> getSupportedLocales();
    bool isSupportedLocale(std::string locale);
    std::string getSelectedLocale();
    void setSelectedLocale(std::string locale);

    bool getTutorialPlayed(int index);
    void setTutorialPlayed(int index);

    int getSelectedCostumeIdx();
    void setSelectedCostumeIdx(int index);
    int getCostumeCnt();
    void setCostumeCnt(int count);
    bool isGotCostumeIdx(int index);
    void setGotCostumeIdx(int index);

    int getFaceIdx();
    void setFaceIdx(int slot);
    bool getFaceAvailable(int slot);
    void setFaceAvailable(int slot, bool available);
    std::string getFacePath(int slot);
    bool isCustomFace();
    int getFaceDecoIdx(std::string name, int slot);
    void setFaceDecoIdx(std::string name, int slot, int value);

    int getBodyColor(int index);
    int getNeckColor(int index);

    int getSavedPartyTheme(int slot);
    void setSavedPartyTheme(int slot, int theme);
    bool getCaptureAvailable(int slot, std::string theme);
    void setCaptureAvailable(int slot, std::string theme, bool available);
    std::string getCapturePath(int slot, std::string theme);
    std::string getCapturePathForPopup(int slot, std::string theme);
    std::string getCapturePathWithLogo(int slot, std::string theme);
    // Forgets the slot's photo and party pictures; the files stay, so nothing the child made is destroyed
    // by a mistaken tap before the files are overwritten.
    void resetCapture(int slot);

    std::string getCurrentTime();
    std::string getInstallTimeForPush();
    void setLocalPush();

    // Lessons, games and words. A lesson is known by its menu index (0 to 23); its game by the game kind
    // and the sub-index within that kind, "kind|sub-index".
    std::string returnGameIdx(int menuIndex);
    // The lesson number (menu index + 1) of "kind|sub-index"; 0 for a kind or sub-index without a lesson.
    int returnWordIdx(std::string kindAndSubIndex);
    int getCurrentWordIdxFromGame(int kind, int subIndex);
    int checkMenuIndex(int menuIndex);
    std::string getImageName(int costumeIndex);

private:
    UserDataManager() = default;

    std::string writablePathOf(const std::string& fileName);
};
